#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <typeinfo>

#include "characters/spawning/NetworkEnemySpawner.h"
#include "characters/states/IState.h"
#include "content/Scenes.h"
#include "core/flow/GameManager.h"
#include "engine/navigation/Navigation.h"
#include "engine/ui/Controls.h"
#include "game/ScriptedPlayer.h"
#include "progression/ScriptedPlatform.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/wallet/Offers.h"
#include "session/hud/HUDWidgets.h"
#include "session/network/NetworkUI.h"
#include "session/ui/QuitToMenuButton.h"
#include "support/NetworkRig.h"

/// Devices that run the real game, menu and Level 1, with local stand-ins for the outside services; each
/// plays through the gamepad only.
class PlayThrough : public ::testing::Test {
public:
    /// EZ_PLAY_SEED plays the same games with other random draws (where enemies land, idle variants).
    PlayThrough() {
        if (const char* seed = std::getenv("EZ_PLAY_SEED")) {
            rig.deviceSeedBase = std::strtoull(seed, nullptr, 10) * 100;
        }
    }

    using Fallen = std::map<const Character::CharacterBasic*, std::pair<Ref<Character::CharacterBasic>, double>>;
    struct Player {
        TestApp* app;
        std::shared_ptr<ScriptedAccount> account = std::make_shared<ScriptedAccount>();
        std::shared_ptr<ScriptedCloudStore> cloud = std::make_shared<ScriptedCloudStore>();
        ScriptedPlayer bot;
        /// The dead enemies it shows, since when; the handle tells a character from a later one at its address.
        Fallen fallen;
        bool localAds = false;  ///< it shows the game's own advert cards
    };

    /// A device on the menu, signed in; `prepare` can fill its saved game first.
    Player& AddPlayer(const std::function<void(Player&)>& prepare = {}) {
        players.push_back(std::make_unique<Player>());
        Player& p = *players.back();
        if (prepare) prepare(p);
        p.account->signedIn = true;
        p.account->displayName = "Player " + std::to_string(players.size());
        TestApp& t = rig.Add(Content::BuildList(), [&p](TestApp&) {
            auto& services = PlatformServices::Current();
            services.account = p.account;
            services.cloud = p.cloud;
            if (p.localAds) services.ads = PlatformServices::Local().ads;
        });
        p.app = &t;
        p.bot.route = Level1Route();
        rig.RunFor(1);
        return p;
    }

    /// Whether the menu's bonus-coin offer is up, and the earnings it offers to triple.
    static std::pair<bool, std::int64_t> BonusOffer(Player& p) {
        return p.app->In([] {
            auto* offer = FindObjectOfType<General::BonusCoinOffer>(true);
            return std::pair{offer && offer->Object().ActiveInHierarchy(),
                             CloudSaveManager::Instance()->GetSessionEarnings()};
        });
    }
    static void Host(Player& p) { Press(p, &UI::Network::NetworkUI::hostButton); }
    static void Join(Player& p) { Press(p, &UI::Network::NetworkUI::clientButton); }
    /// Presses a button of the menu's host-and-join panel; a failure when the device is not on the menu.
    static void Press(Player& p, Ref<Button> UI::Network::NetworkUI::*button) {
        p.app->In([&] {
            auto* ui = FindObjectOfType<UI::Network::NetworkUI>();
            if (!ui) {
                ADD_FAILURE() << p.account->displayName << " is not on the menu but in "
                              << Application::Current().ActiveScene().Name();
                return;
            }
            ((*ui).*button)->onClick.Raise();
        });
    }
    /// One device hosts, the other joins by the menu's buttons; whether the joiner arrived in the level.
    bool HostAndJoin(Player& host, Player& joiner) {
        Host(host);
        rig.RunFor(2);
        Join(joiner);
        return PlayUntil(10, [&] { return Scene(joiner) == "Level 1"; });
    }
    static std::string Scene(Player& p) {
        return p.app->In([] { return Application::Current().ActiveScene().Name(); });
    }
    static GameData Record(Player& p) {
        return p.app->In([] { return CloudSaveManager::Instance()->GetCurrentGameData(); });
    }

    /// Runs every device, each bot playing, frames of `frameSeconds`, until `done` holds or `seconds` of game
    /// time have passed; every few seconds checks that each living enemy stands where a shot can reach it.
    bool PlayUntil(double seconds, const std::function<bool()>& done) {
        const int frames = static_cast<int>(seconds / frameSeconds + 0.5);
        const int perSecond = std::max(1, static_cast<int>(1 / frameSeconds + 0.5));
        for (int frame = 0; frame < frames; ++frame) {
            for (auto& p : players) p->app->In([&] { p->bot.Play(); });
            rig.Frames(1, frameSeconds);
            if (frame % (3 * perSecond) == 0) CheckEnemiesReachable();
            if (frame % std::max(1, perSecond / 2) == 0 && checkTheDead) CheckTheDeadAreRemoved();
            if (frame % perSecond == 0 && getenv("EZ_TRACE")) Trace();
            if (done()) return true;
        }
        return false;
    }

    /// Where each device's own player is, how it stands, and how many enemies it sees.
    void Trace() {
        for (auto& p : players)
            p->app->In([&] {
                const int t = static_cast<int>(p->app->clock().Now());
                auto* self = ScriptedPlayer::Own();
                if (!self) {
                    printf("t=%d %s no character\n", t, Application::Current().ActiveScene().Name().c_str());
                    return;
                }
                auto at = self->Object().Position();
                auto* h = self->GetComponent<Character::HealthSystem>();
                const auto enemies = ScriptedPlayer::Enemies();
                printf("t=%d at %.1f,%.1f,%.1f hp %d enemies %zu state %s", t, at.x, at.y, at.z,
                       h->NetworkCurrentHealth(), enemies.size(), typeid(*self->CurrentState()).name());
                if (enemies.size() <= 3)
                    for (auto* e : enemies)
                        printf(" %s@%.1f,%.1f,%.1f hp %d", e->Object().Name().c_str(), e->Object().Position().x,
                               e->Object().Position().y, e->Object().Position().z,
                               e->GetComponent<Character::HealthSystem>()->NetworkCurrentHealth());
                printf("\n");
            });
    }

    void CheckEnemiesReachable() {
        for (auto& p : players)
            p->app->In([&] {
                if (!Navigation::HasMesh()) return;
                for (auto* enemy : ScriptedPlayer::Enemies()) {
                    const Vector3 at = enemy->Object().Position();
                    if (at.y > 1.5f) continue;  // still dropping in
                    Vector3 onMesh;
                    EXPECT_TRUE(Navigation::SamplePosition(at, onMesh, 1.5f))
                        << enemy->Object().Name() << " stands off the ground at " << at.x << "," << at.y << "," << at.z;
                }
            });
    }

    /// A fallen enemy is removed from every peer some seconds after its death.
    void CheckTheDeadAreRemoved() {
        for (auto& p : players)
            p->app->In([&] {
                const double now = p->app->clock().Now();
                Fallen stillThere;
                for (auto* c : FindObjectsOfType<Character::CharacterBasic>()) {
                    auto* h = c->GetComponent<Character::HealthSystem>();
                    if (c->characterType == Character::CharacterType::Player || !h || !h->NetworkIsDead()) continue;
                    const auto seen = p->fallen.find(c);
                    const double since =
                        seen != p->fallen.end() && seen->second.first.Get() == c ? seen->second.second : now;
                    EXPECT_LT(now - since, 9)
                        << c->Object().Name() << " lies there for good";  // 5 s in its ragdoll, then 3
                    stillThere[c] = {Ref<Character::CharacterBasic>(c), since};
                }
                p->fallen = std::move(stillThere);
            });
    }

    NetworkRig rig;
    std::vector<std::unique_ptr<Player>> players;
    /// The length of one frame while the bots play.
    double frameSeconds = 1.0 / 60;
    /// Whether the dead must be gone in time; a peer that has lost its host keeps them until it notices.
    bool checkTheDead = true;
};

/// Whether the second-chance panel is up on this device.
inline bool OfferShown(PlayThrough::Player& p) {
    return p.app->In([] {
        auto* offer = FindObjectOfType<UI::PlayerHUD::SecondChanceOffer>(true);
        return offer && offer->secondChanceUI && offer->secondChanceUI->ActiveInHierarchy();
    });
}

/// Presses the in-level quit button on this device.
inline void Quit(PlayThrough::Player& p) {
    p.app->In([] { FindObjectOfType<UI::QuitToMenuButton>()->GetComponent<Button>()->onClick.Raise(); });
}

/// The gates standing on this device.
inline std::vector<std::string> StandingGates(PlayThrough::Player& p) {
    return p.app->In([] {
        std::vector<std::string> standing;
        for (const char* gate : {"Yard Gate", "Alley Gate", "Quarry Gate", "Sawmill Gate"})
            if (SceneObject* o = Application::Current().FindObject(gate); o && o->ActiveSelf())
                standing.push_back(gate);
        return standing;
    });
}
