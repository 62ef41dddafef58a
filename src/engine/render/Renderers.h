#pragma once

#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PostProcessing.h"
#include "engine/scene/Component.h"

class SceneObject;

/// Draws a mesh with its object's pose. Its material is shared until Material() is first asked for; from
/// then on the renderer has an instance of its own, so that changing it changes no other.
class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<::Material> sharedMaterial = std::make_shared<::Material>();
    bool castShadows = true;

    /// This renderer's own material, copied from the shared one on first use.
    ::Material& Material();
    const ::Material& DrawnMaterial() const { return *sharedMaterial; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool instanced_ = false;
};

/// A mesh bent by bones: each vertex follows up to four bones by its weights. The mesh may be swapped at any
/// time (a character's skin) as long as its bones are the same.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    std::shared_ptr<Mesh>& SharedMesh() { return mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> value) { mesh = std::move(value); }
    /// The bones in the order of the mesh's bind poses.
    std::vector<Ref<SceneObject>> bones;
};

/// A light: the sun (directional, along its object's forward) or a point light such as a muzzle flash.
class Light : public Component {
public:
    enum class Type { Directional, Point };
    Type type = Type::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;      ///< point lights
    bool shadows = false;  ///< directional lights
    /// The sun's: the light that reaches what it leaves in shade, from the sky above and bounced off the
    /// ground below; a surface gets the mix its facing gives.
    Color skyAmbient = Color::Rgb(0x525766);
    Color groundAmbient = Color::Rgb(0x525766);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// What the renderer draws from: every enabled renderer, light, camera and volume of the running device.
class ParticleSystem;
class TrailRenderer;
class Camera;

struct RenderWorld {
    std::vector<Ref<MeshRenderer>> renderers;
    std::vector<Ref<ParticleSystem>> particles;
    std::vector<Ref<TrailRenderer>> trails;
    std::vector<Ref<Light>> lights;
    std::vector<Ref<PostProcessVolume>> volumes;
    std::vector<Ref<Camera>> cameras;
    static RenderWorld& Current();

    template <class T>
    static void Remove(std::vector<Ref<T>>& list, const T* item) {
        std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Get() == item; });
    }
};
