/*
 * Answers each lookup by walking the authored list or reading its front, so there is no index to
 * keep in step when the list changes.
 */
#include "progression/skins/SkinDatabase.h"

#include "engine/base/Log.h"
#include "engine/render/Mesh.h"

namespace General {

std::shared_ptr<Mesh> SkinDatabase::GetMeshById(const std::string& skinId) const {
    // A matching entry whose mesh is null ends the walk and returns null without the warning
    // below.
    for (const SkinEntry& entry : skins)
        if (entry.skinId == skinId) return entry.mesh;
    Log::Warning("[SkinDatabase] Skin with ID '{}' not found!", skinId);
    return nullptr;
}

std::string SkinDatabase::GetIdByMesh(const std::shared_ptr<Mesh>& mesh) const {
    if (!mesh) return {};
    // Meshes match by pointer, not by content.
    for (const SkinEntry& entry : skins)
        if (entry.mesh == mesh) return entry.skinId;
    return {};
}

std::shared_ptr<Mesh> SkinDatabase::GetDefaultMesh() const {
    if (!skins.empty() && skins.front().mesh) return skins.front().mesh;
    Log::Error("[SkinDatabase] No default skin available!");
    return nullptr;
}

}  // namespace General
