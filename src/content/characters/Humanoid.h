#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/scene/SceneObject.h"

class Material;
class MeshRenderer;
class Rig;
class SkinnedMeshRenderer;
struct Texture;

/// The game's people: one low-polygon body on a shared skeleton, told apart by colours, build and gear.
namespace Content::Characters {

/// What a character carries in its right hand.
enum class HandItem { Pistol, Pipe, Blade, Detonator };
/// What sits on its head.
enum class Headgear { None, Helmet, Hood, Crest };

/// The look of one kind of character.
struct HumanoidLook {
    Color skin = Color::Rgb(0xe0b48a);
    Color shirt = Color::Rgb(0x3d7bd9);
    Color sleeves = Color::Rgb(0x3d7bd9);
    Color pants = Color::Rgb(0x2b3a55);
    Color shoes = Color::Rgb(0x1e222b);
    Color gear = Color::Rgb(0x5a4632);    ///< belt, backpack, straps
    Color accent = Color::Rgb(0xff7a1a);  ///< helmet, crest, hood
    Color eyes = Color::Rgb(0x14161c);
    float height = 1;    ///< 1 stands about 1.8 tall
    float bulk = 1;      ///< width of shoulders, hips and limbs
    float belly = 1;     ///< girth of the middle
    float legs = 1;      ///< length of the legs
    float arms = 1;      ///< length of the arms
    float head = 1.15f;  ///< size of the head
    Headgear headgear = Headgear::None;
    bool backpack = false;
    HandItem item = HandItem::Pistol;
    /// Canisters on the back that glow in this colour; none when its alpha is 0.
    Color charges = Color::Clear();
};

/// The bones, in the order of the skinned mesh's bind poses.
enum Bone {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    UpperArmL,
    LowerArmL,
    HandL,
    UpperArmR,
    LowerArmR,
    HandR,
    UpperLegL,
    LowerLegL,
    FootL,
    UpperLegR,
    LowerLegR,
    FootR,
    BoneCount
};
/// The bone's path below the character's object, as clips and ragdolls name it.
const std::string& BonePath(Bone bone);

/// Where the skeleton's joints stand at rest for a look, relative to the character's feet.
struct Skeleton {
    explicit Skeleton(const HumanoidLook& look);
    Vector3 offset[BoneCount];  ///< from the parent bone
    Vector3 model[BoneCount];   ///< from the character's object
    float upperArm, foreArm, thigh, shin;
};

/// The parts of a built body that templates wire up.
struct Humanoid {
    Ref<SceneObject> bones[BoneCount];
    Ref<SkinnedMeshRenderer> body;
    Ref<MeshRenderer> item;
    /// The end of the gun's barrel, or the striking end of a melee item.
    Ref<SceneObject> muzzle;
};

/// Bodies of one build in several colourings and gear, drawn with one material: a character's skins.
struct BodySet {
    std::vector<std::shared_ptr<Mesh>> meshes;  ///< one a look, in the looks' order
    std::shared_ptr<::Material> material;
};
/// The looks must share their build (height, bulk, limbs), since their meshes share the skeleton.
BodySet MakeBodySet(const std::vector<HumanoidLook>& looks);

/// Builds the skeleton below `root`, the skinned body on a child "Body" wearing the set's first mesh, the
/// hand item and, on every major bone, a ragdoll body and collider on `ragdollLayer` that stay inactive
/// until the ragdoll is switched on.
Humanoid BuildHumanoid(SceneObject& root, const HumanoidLook& look, int ragdollLayer, const BodySet& bodies);

/// The rig that points the gun arm, and with it the item's end, at `target`; its weight blends it in.
Rig& AimRig(SceneObject& root, const Humanoid& body, SceneObject& target);

/// The skinned mesh of a look in its rest pose, with its bind poses and weights, coloured from block `block`
/// of a palette of `blocks` looks.
std::shared_ptr<Mesh> BodyMesh(const HumanoidLook& look, int block = 0, int blocks = 1);

}  // namespace Content::Characters
