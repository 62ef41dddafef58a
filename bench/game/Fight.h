#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "characters/health/HealthSystem.h"
#include "content/Scenes.h"
#include "content/characters/CharacterTemplates.h"
#include "engine/navigation/Navigation.h"
#include "engine/net/NetworkedObject.h"
#include "engine/ui/Controls.h"
#include "game/ScriptedPlayer.h"
#include "progression/ScriptedPlatform.h"
#include "session/network/NetworkUI.h"
#include "support/NetworkRig.h"
#include "support/Offscreen.h"

/// The real game, menu and Level 1, on devices of one in-memory network, each played by a scripted gamepad,
/// with the means to hold a fight of a chosen size around the players.
class Fight {
public:
    /// `order` picks where in their round order the enemies start dropping in: fights of other orders play out
    /// otherwise.
    explicit Fight(unsigned order = 0) : next_(order) {}

    struct Player {
        TestApp* app = nullptr;
        std::shared_ptr<ScriptedAccount> account = std::make_shared<ScriptedAccount>();
        std::shared_ptr<ScriptedCloudStore> cloud = std::make_shared<ScriptedCloudStore>();
        ScriptedPlayer bot;
    };

    /// The first device, drawn offscreen at `width`×`height` into `display`; none, with the reason on standard
    /// error, where no display opens.
    Player* AddDrawn(int width, int height) {
        std::string error;
        Player& p = Add([&](TestApp& t) { display = OpenOffscreen(t, drawing_, width, height, error); });
        if (display) return &p;
        std::fprintf(stderr, "no display: %s\n", error.c_str());
        return nullptr;
    }

    /// A signed-in device on the menu; `prepare` runs with it before its first frame.
    Player& Add(const std::function<void(TestApp&)>& prepare = {}) {
        players.push_back(std::make_unique<Player>());
        Player& p = *players.back();
        p.account->signedIn = true;
        p.account->displayName = "Player " + std::to_string(players.size());
        p.app = &rig.Add(Content::BuildList(), [&p, &prepare](TestApp& t) {
            auto& services = PlatformServices::Current();
            services.account = p.account;
            services.cloud = p.cloud;
            if (prepare) prepare(t);
        });
        p.bot.route = Level1Route();
        rig.RunFor(1);
        return p;
    }

    /// The first device hosts and the others join; true once every one of them is in Level 1.
    bool Start() {
        Press(*players.front(), true);
        rig.RunFor(2);
        for (std::size_t i = 1; i < players.size(); ++i) Press(*players[i], false);
        for (int frame = 0; frame < 10 * 60; ++frame) {
            rig.Frames(1);
            if (std::all_of(players.begin(), players.end(), [](auto& p) { return Scene(*p) == "Level 1"; })) {
                rig.RunFor(1);
                return true;
            }
        }
        return false;
    }

    static std::string Scene(Player& p) {
        return p.app->In([] { return Application::Current().ActiveScene().Name(); });
    }

    /// Every bot plays its frame.
    void Play() {
        for (auto& p : players) p->app->In([&] { p->bot.Play(); });
    }

    /// On the host: tops the living enemies up to `count`, walkers and runners dropped in a ring around the
    /// host's player, and keeps every player standing, so that the fight keeps its size.
    void Hold(int count) {
        players.front()->app->In([&] {
            for (auto* c : FindObjectsOfType<Character::CharacterBasic>()) {
                if (c->characterType != Character::CharacterType::Player) continue;
                auto* health = c->GetComponent<Character::HealthSystem>();
                if (!health) continue;
                if (health->NetworkIsDead()) health->Revive(1);
                health->Heal(1000);
            }
            auto* self = ScriptedPlayer::Own();
            if (!self) return;
            const Vector3 centre = self->Object().Position();
            int living = static_cast<int>(ScriptedPlayer::Enemies().size());
            for (int tries = 0; living < count && tries < 4 * count; ++tries) {
                const double angle = 2 * std::numbers::pi * static_cast<double>(next_ % 97) / 97.0;
                const float radius = 7 + static_cast<float>(next_ % 9);
                ++next_;
                const Vector3 wanted = centre + Vector3(static_cast<float>(std::cos(angle)) * radius, 0,
                                                        static_cast<float>(std::sin(angle)) * radius);
                Vector3 ground;
                if (!Navigation::SamplePosition(wanted, ground, 3)) continue;
                const Template& kind = next_ % 3 == 0 ? Content::Characters::Runner() : Content::Characters::Walker();
                SceneObject& enemy = Instantiate(kind, ground);
                enemy.GetComponent<NetworkedObject>()->Spawn(true);
                ++living;
            }
        });
    }

    NetworkRig rig;
    std::vector<std::unique_ptr<Player>> players;
    /// What `AddDrawn` draws into; it ends before the devices.
    std::unique_ptr<Display> display;

private:
    Tracked drawing_;

    static void Press(Player& p, bool host) {
        p.app->In([host] {
            auto* ui = FindObjectOfType<UI::Network::NetworkUI>();
            (host ? ui->hostButton : ui->clientButton)->onClick.Raise();
        });
    }

    unsigned next_;
};
