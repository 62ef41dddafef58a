/*
 * Keeps the running device's render lists in step with which components are enabled, and gives a
 * mesh renderer its own material the first time one is asked for.
 */
#include "engine/render/Renderers.h"

#include "engine/base/Device.h"

RenderWorld& RenderWorld::Current() { return Device::Current().Extension<RenderWorld>(); }

::Material& MeshRenderer::Material() {
    // With no shared material, the renderer's own starts from a default one instead of
    // dereferencing null.
    if (!instanced_) {
        sharedMaterial = std::make_shared<::Material>(sharedMaterial ? *sharedMaterial : ::Material());
        instanced_ = true;
    }
    return *sharedMaterial;
}

void MeshRenderer::OnEnable() { RenderWorld::Current().renderers.emplace_back(this); }
void MeshRenderer::OnDisable() { RenderWorld::Remove(RenderWorld::Current().renderers, this); }
void Light::OnEnable() { RenderWorld::Current().lights.emplace_back(this); }
void Light::OnDisable() { RenderWorld::Remove(RenderWorld::Current().lights, this); }
void PostProcessVolume::OnEnable() { RenderWorld::Current().volumes.emplace_back(this); }
void PostProcessVolume::OnDisable() { RenderWorld::Remove(RenderWorld::Current().volumes, this); }
