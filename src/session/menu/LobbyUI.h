#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class Button;
class Image;
class Label;
class PlayGamesAuthenticator;
struct PlayerPicture;
struct Texture;

namespace UI {

/// The menu's sign-in button or, once signed in, the player's banner with the saved name; the banner opens
/// the profile window.
class LobbyUI : public Component {
public:
    Ref<PlayGamesAuthenticator> playGamesAuthenticator;
    Ref<Button> signInButton;
    Ref<Button> playerProfileBanner;
    Ref<Label> playerNameInBanner;
    Ref<SceneObject> playerProfilePopup;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void ShowSignedIn(bool signedIn);
    void ShowPlayerName();
};

/// Fills the profile window with the saved statistics each time it is shown.
class PlayerProfileStatsProvider : public Component {
public:
    Ref<Image> playerAvatar;
    Ref<Label> playerName;
    Ref<Label> kills;
    Ref<Label> deaths;
    Ref<Label> highestLevel;
    Ref<Label> wins;
    Ref<Label> gamesPlayed;
    Ref<Label> revives;

protected:
    void OnEnable() override;

private:
    void ShowAvatar(const std::shared_ptr<const PlayerPicture>& picture);

    /// The picture last shown, and its rectangle cut out for the image.
    std::shared_ptr<const PlayerPicture> _shownPicture;
    std::shared_ptr<Texture> _avatar;
};

}  // namespace UI
