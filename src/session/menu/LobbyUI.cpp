/*
 * Switches the menu between its signed-out and signed-in look and fills the profile window.
 * LobbyUI forwards button presses and reacts to events from the authenticator and the save
 * manager. PlayerProfileStatsProvider listens to nothing: it reads the save record whenever it is
 * enabled, so values that change while the window is open appear at the next opening. Its avatar
 * is cut from a larger texture once and then reused until a different picture object arrives.
 */
#include "session/menu/LobbyUI.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/save/PlayGamesAuthenticator.h"
#include "progression/save/PlayerPicture.h"

namespace UI {

void LobbyUI::OnCreate() {
    if (!signInButton)
        Log::Warning("[LobbyUI] Sign-in button is missing.");
    else
        signInButton->onClick.Add(this, [this] {
            // Checked at the press rather than at wiring, so the button is wired even when no
            // authenticator is assigned.
            if (playGamesAuthenticator) playGamesAuthenticator->OnSignInButtonClicked();
        });
    if (!playerProfileBanner)
        Log::Warning("[LobbyUI] Profile banner button is not assigned.");
    else
        playerProfileBanner->onClick.Add(this, [this] {
            if (playerProfilePopup) playerProfilePopup->SetActive(true);
        });
}

void LobbyUI::OnFirstFrame() {
    if (playGamesAuthenticator) {
        playGamesAuthenticator->OnSignInSuccess.Add(this, [this] { ShowSignedIn(true); });
        playGamesAuthenticator->OnSignInFailure.Add(this, [this] { ShowSignedIn(false); });
    }
    // The name follows the loading of the cloud record, not the sign-in, so the banner can become
    // visible before its text is updated.
    if (auto save = CloudSaveManager::Instance()) save->OnCloudLoaded.Add(this, &LobbyUI::ShowPlayerName);
}

// The two objects get opposite states, so the banner and the sign-in button are not shown together
// once a result has arrived.
void LobbyUI::ShowSignedIn(bool signedIn) {
    if (playerProfileBanner) playerProfileBanner->Object().SetActive(signedIn);
    if (signInButton) signInButton->Object().SetActive(!signedIn);
}

void LobbyUI::ShowPlayerName() {
    auto save = CloudSaveManager::Instance();
    if (save && playerNameInBanner) playerNameInBanner->SetText(save->GetCurrentGameData().playerName);
}

void PlayerProfileStatsProvider::OnEnable() {
    auto save = CloudSaveManager::Instance();
    if (!save) return;
    const GameData& data = save->GetCurrentGameData();
    ShowAvatar(data.playerAvatar);
    if (playerName) playerName->SetText(data.playerName);
    // Pairs each label with its number so that one loop handles them all and skips unassigned
    // labels. The labels are held by reference, so the table must not outlive this call.
    const std::pair<Ref<Label>&, std::int32_t> numbers[] = {{kills, data.kills},
                                                            {deaths, data.deaths},
                                                            {highestLevel, data.currentLevel},
                                                            {wins, data.wins},
                                                            {gamesPlayed, data.totalGamesPlayed},
                                                            {revives, data.revives}};
    for (const auto& [label, value] : numbers)
        if (label) label->SetText(std::to_string(value));
}

void PlayerProfileStatsProvider::ShowAvatar(const std::shared_ptr<const PlayerPicture>& picture) {
    if (!playerAvatar) return;
    // Compares the pointers, not the pixels: the same picture object keeps its finished cut-out,
    // while a new one is cut again even if it looks identical.
    if (picture != _shownPicture) {
        _shownPicture = picture;
        // Dropped before the checks below, so a missing or unusable picture does not leave the
        // previous player's cut-out in place.
        _avatar.reset();
        // The image draws a whole texture: cut the picture's rectangle out of the one it lies in.
        if (picture && picture->texture && picture->width > 0 && picture->height > 0) {
            const Texture& from = *picture->texture;
            // Keeps the start inside the source texture. If that is 100 wide, a picture at x 80
            // with width 40 is cut to 20 columns; at x 120 the start becomes 100, the width 0, and
            // nothing is copied.
            const int x = std::clamp(picture->x, 0, from.width), y = std::clamp(picture->y, 0, from.height);
            const int w = std::min(picture->width, from.width - x), h = std::min(picture->height, from.height - y);
            if (w > 0 && h > 0) {
                _avatar = std::make_shared<Texture>(w, h);
                // Rows are copied singly because those of the source are from.width pixels apart
                // and those of the copy only w. With four entries per pixel, a source width of
                // 100, x 80, y 2 and w 20, row 1 is read from (3 * 100 + 80) * 4 = 1520 and
                // written at 80.
                for (int row = 0; row < h; ++row)
                    std::memcpy(&_avatar->pixels[static_cast<std::size_t>(row) * w * 4],
                                &from.pixels[(static_cast<std::size_t>(y + row) * from.width + x) * 4],
                                static_cast<std::size_t>(w) * 4);
            }
        }
    }
    if (_avatar) playerAvatar->sprite = _avatar;  // else the picture the scene gives it
}

}  // namespace UI
