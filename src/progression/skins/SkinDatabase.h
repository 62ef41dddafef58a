#pragma once

#include <memory>
#include <string>
#include <vector>

struct Mesh;

namespace General {

/// An authored asset: the skins a player character can wear, each an id (as the save record and the
/// network name it) and the mesh it puts on the character. Entry 0 is the default skin.
class SkinDatabase {
public:
    struct SkinEntry {
        std::string skinId;
        std::shared_ptr<Mesh> mesh;
    };

    std::vector<SkinEntry> skins;

    /// The mesh of the first entry with exactly this id; none, with a warning, when there is no such entry.
    std::shared_ptr<Mesh> GetMeshById(const std::string& skinId) const;
    /// The id of the first entry that wears this mesh; empty for no mesh or an unknown one.
    std::string GetIdByMesh(const std::shared_ptr<Mesh>& mesh) const;
    /// Entry 0's mesh; none, with an error, when the list is empty or that entry has no mesh.
    std::shared_ptr<Mesh> GetDefaultMesh() const;
};

}  // namespace General
