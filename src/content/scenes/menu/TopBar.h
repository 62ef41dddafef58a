#pragma once

#include <vector>

#include "content/ui/BackKey.h"
#include "engine/scene/SceneObject.h"

class PlayGamesAuthenticator;
namespace UI::Network {
class NetworkUI;
}

namespace Content::Menu {

/// The empty boxes, one in each offer window, where the window's ad button goes; the button hides its
/// window (the slot's parent's parent) once the reward is granted.
inline constexpr const char* FreeEnergyAdSlot = "Free Energy Ad Slot";
inline constexpr const char* BonusCoinAdSlot = "Bonus Coin Ad Slot";

/// The menu's top right: energy with its countdown, money, diamonds and upgrade tokens, and the sign-in button
/// or the player's banner; with the windows they open: the profile, which also deletes the saved game, the
/// free-energy window and the bonus-coin offer. Returns the back key's entries for those windows, topmost
/// first.
std::vector<BackKey::Window> TopBar(SceneObject& safeArea, SceneObject& canvas, PlayGamesAuthenticator& signIn,
                                    UI::Network::NetworkUI& network);

}  // namespace Content::Menu
