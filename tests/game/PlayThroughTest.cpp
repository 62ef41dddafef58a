#include <gtest/gtest.h>

#include <cstdio>
#include <map>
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
#include "session/network/NetworkUI.h"
#include "support/NetworkRig.h"

namespace {

/// The way through Level 1, from the yard past each gate to the exit pad.
std::vector<Vector3> Level1Route() {
    return {{0, 0, 12},   {0, 0, 22},    {0, 0, 29},  {-1, 0, 35},  {0.5f, 0, 42}, {1.2f, 0, 49.5f},
            {0, 0, 54},   {0, 0, 60},    {0, 0, 65},  {-5, 0, 70},  {-4, 0, 76},   {0, 0, 84},
            {0, 0, 92},   {3.8f, 0, 98}, {3.8f, 0, 104}, {0.8f, 0, 108}, {0.5f, 0, 114}, {0, 0, 119},
            {0, 0, 123}};
}

/// Devices that run the real game, menu and Level 1, with local stand-ins for the outside services; each
/// plays through the gamepad only.
class PlayThrough : public ::testing::Test {
public:
    struct Player {
        TestApp* app;
        std::shared_ptr<ScriptedAccount> account = std::make_shared<ScriptedAccount>();
        std::shared_ptr<ScriptedCloudStore> cloud = std::make_shared<ScriptedCloudStore>();
        ScriptedPlayer bot;
    };

    Player& AddPlayer() {
        players.push_back(std::make_unique<Player>());
        Player& p = *players.back();
        p.account->signedIn = true;
        p.account->displayName = "Player " + std::to_string(players.size());
        TestApp& t = rig.Add(Content::BuildList(), [&p](TestApp&) {
            auto& services = PlatformServices::Current();
            services.account = p.account;
            services.cloud = p.cloud;
        });
        p.app = &t;
        p.bot.route = Level1Route();
        rig.RunFor(1);
        return p;
    }

    static void Host(Player& p) {
        p.app->In([] {
            auto* ui = FindObjectOfType<UI::Network::NetworkUI>();
            ui->hostButton->onClick.Raise();
        });
    }
    static void Join(Player& p) {
        p.app->In([] {
            auto* ui = FindObjectOfType<UI::Network::NetworkUI>();
            ui->clientButton->onClick.Raise();
        });
    }
    static std::string Scene(Player& p) {
        return p.app->In([] { return Application::Current().ActiveScene().Name(); });
    }
    static GameData Record(Player& p) {
        return p.app->In([] { return CloudSaveManager::Instance()->GetCurrentGameData(); });
    }

    /// Runs every device, each bot playing, until `done` holds or `seconds` of game time have passed;
    /// every few seconds checks that each living enemy stands where a shot can reach it.
    bool PlayUntil(double seconds, const std::function<bool()>& done) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            for (auto& p : players) p->app->In([&] { p->bot.Play(); });
            rig.Frames(1);
            if (frame % 180 == 0) CheckEnemiesReachable();
            if (frame % 60 == 0 && getenv("EZ_TRACE"))
                for (auto& p : players)
                    p->app->In([&] {
                        auto* self = ScriptedPlayer::Own();
                        if (!self) {
                            printf("t=%d %s no character\n", frame / 60, Application::Current().ActiveScene().Name().c_str());
                            return;
                        }
                        auto at = self->Object().Position();
                        auto* h = self->GetComponent<Character::HealthSystem>();
                        printf("t=%d at %.1f,%.1f,%.1f hp %d enemies %zu state %s\n", frame / 60, at.x, at.y, at.z,
                               h->NetworkCurrentHealth(), ScriptedPlayer::Enemies().size(),
                               typeid(*self->CurrentState()).name());
                    });
            if (done()) return true;
        }
        return false;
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
                        << enemy->Object().Name() << " stands off the ground at " << at.x << "," << at.y << ","
                        << at.z;
                }
            });
    }

    NetworkRig rig;
    std::vector<std::unique_ptr<Player>> players;
};

TEST_F(PlayThrough, AlonePlayerWinsLevelOneAndComesBackRicher) {
    Player& p = AddPlayer();
    const GameData before = Record(p);
    Host(p);
    rig.RunFor(2);
    ASSERT_EQ(Scene(p), "Level 1");
    bool won = false;
    p.app->In([&] {
        Managers::GameManager::Instance()->OnGameVictory.Add(&*Managers::GameManager::Instance(), [&] { won = true; });
    });
    EXPECT_TRUE(PlayUntil(6 * 60, [&] { return won; })) << "no victory";
    EXPECT_TRUE(PlayUntil(5, [&] { return Scene(p) == "Main Menu"; }));
    const GameData after = Record(p);
    EXPECT_EQ(after.wins, before.wins + 1);
    EXPECT_EQ(after.currentLevel, 2);
    EXPECT_EQ(after.totalGamesPlayed, before.totalGamesPlayed + 1);
    EXPECT_GT(after.money, before.money);
    EXPECT_LT(after.currentEnergy, before.currentEnergy);
    EXPECT_GE(after.kills, 40);
}

}  // namespace
