#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/characters/CharacterClips.h"
#include "content/characters/Humanoid.h"
#include "engine/scene/Scene.h"

namespace General {
class SkinDatabase;
}

/// The networked characters of a level and the player's camera.
namespace Content::Characters {

enum class Kind { Player, Walker, Runner, Exploder };

/// The speed at which a player runs without upgrades.
inline constexpr float PlayerRunSpeed = 5;

/// How each kind looks and moves: the player in blue with a helmet and a pistol, the walker broad and green
/// with a pipe, the runner lean and purple with a crest and a blade, the exploding enemy short and round
/// in hazard yellow with glowing charges on its back.
HumanoidLook LookOf(Kind kind);
MotionStyle StyleOf(Kind kind);
/// The animation controller of a kind, shared by all its characters.
std::shared_ptr<const AnimatorController> ControllerOf(Kind kind);

/// A player's skin: its id, as the save record and the network name it, and its colours and gear. Every
/// skin keeps the helmet, so that a player never reads as an enemy.
struct Skin {
    std::string id;
    HumanoidLook look;
};
/// The skins, the default first.
const std::vector<Skin>& PlayerSkins();
/// Their bodies, one mesh a skin in the same order, with the one material they share.
const BodySet& PlayerBodies();
/// The bodies of a kind, built once and worn by all its characters: for the player, its skins'.
const BodySet& BodiesOf(Kind kind);
/// The skins by id, for the characters and the shop.
std::shared_ptr<const General::SkinDatabase> PlayerSkinDatabase();

const Template& PlayerCharacter();
const Template& Walker();
const Template& Runner();
const Template& Exploder();
/// The camera each device makes for its own player: it follows, and shakes on shots and bursts.
const Template& PlayerCamera();

/// The templates the network spawns, for the network manager's list.
std::vector<Template> NetworkTemplates();

}  // namespace Content::Characters
