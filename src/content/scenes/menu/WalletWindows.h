#pragma once

#include <memory>

#include "content/ui/Wallet.h"

struct Texture;

namespace Content::Menu {

/// A head and shoulders on the interface's colours, for a player without a picture.
std::shared_ptr<Texture> AvatarPlaceholder();

/// The profile window with the saved statistics, and the confirmation that deletes the saved game.
struct ProfileWindows {
    Wallet::Modal profile;
    Wallet::Modal confirmDelete;
};
ProfileWindows ProfileWindow(SceneObject& canvas);

/// The free-energy window: its ad slot and the refill for diamonds.
Wallet::Modal FreeEnergyWindow(SceneObject& canvas);

/// The offer shown on returning with earnings: the earnings, its ad slot and the bonus for diamonds.
Wallet::Modal BonusCoinWindow(SceneObject& canvas);

}  // namespace Content::Menu
