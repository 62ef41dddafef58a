#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <tuple>

#include "characters/states/ReviveState.h"
#include "engine/base/Random.h"
#include "engine/input/Screen.h"
#include "engine/net/NetworkController.h"
#include "game/PlayThrough.h"

// The real game under faults: many seeds and frame rates over a slow, lossy link, random presses on every
// screen, and a peer lost at each stage of a game.

namespace {

/// 150 to 200 ms one way, and one sending in ten lost.
constexpr LinkConditions SlowLossyLink{0.15, 0.05, 0.1};

/// How many seeds the seeded games play: two by default, and as many as EZ_FAULT_SEEDS says (scripts/faults).
int SeedCount() {
    const char* count = std::getenv("EZ_FAULT_SEEDS");
    return count ? std::max(1, std::atoi(count)) : 2;
}

/// The device's saved game, read back as the game loads it, holds the record in play (the energy clock's stamp
/// aside, which moves on every count and is written with the next save).
void ExpectSaved(PlayThrough::Player& p) {
    ASSERT_TRUE(p.account->stored) << "nothing was saved";
    std::string error;
    auto saved = GameData::FromJson(*p.account->stored, error);
    ASSERT_TRUE(saved) << error;
    GameData held = PlayThrough::Record(p);
    saved->lastEnergyUpdateTime = held.lastEnergyUpdateTime = "";
    EXPECT_EQ(saved->ToJson(), held.ToJson()) << "the saved game lags behind";
}

/// Runs the devices until the device's save manager has no save running, queued or scheduled.
bool SavesSettle(PlayThrough& game, PlayThrough::Player& p) {
    return game.PlayUntil(10, [&] { return p.app->In([] { return CloudSaveManager::Instance()->IsSafeToLoad(); }); });
}

/// Energy for a few more games, as a refill would give.
void Refill(PlayThrough::Player& p) {
    p.app->In([] { CloudSaveManager::Instance()->AddEnergy(CloudSaveManager::MaxEnergy); });
}

NetworkController& Net(PlayThrough::Player& p) {
    return *p.app->In([] { return NetworkController::Instance(); });
}

/// Presses the debug key that fells this device's own player.
void Fall(PlayThrough::Player& p) {
    p.app->In([] {
        InputSystem::Current().Feed(InputEvent::KeyDown(Key::K));
        InputSystem::Current().Feed(InputEvent::KeyUp(Key::K));
    });
}

/// Brings the device from wherever it is back to the menu's play tab, as a player would: it quits a level (or
/// waits out the return that has begun), opens the tab and ends a session or search that runs there.
bool BackToMenu(PlayThrough& game, PlayThrough::Player& p) {
    if (PlayThrough::Scene(p) == "Level 1") Quit(p);
    if (!game.PlayUntil(20, [&] { return PlayThrough::Scene(p) == "Main Menu"; })) return false;
    p.app->In([] {
        SceneObject* tab = Application::Current().FindObject("Main Panel")->Find("Play");
        tab->GetComponent<Button>()->onClick.Raise();
        auto* ui = FindObjectOfType<UI::Network::NetworkUI>();
        if (ui->disconnectButton->Object().ActiveInHierarchy()) ui->disconnectButton->onClick.Raise();
    });
    game.rig.RunFor(1);
    return true;
}

// Seeded games ------------------------------------------------------------------------------------------------

/// Two bots play the whole game with the random draws of one seed, at one frame rate; even seeds over the
/// slow, lossy link.
class SeededGame : public PlayThrough, public ::testing::WithParamInterface<std::tuple<int, int>> {
public:
    SeededGame() {
        rig.deviceSeedBase = static_cast<std::uint64_t>(Seed()) * 100;
        frameSeconds = 1.0 / std::get<1>(GetParam());
        if (Lossy()) rig.network.SetConditions(SlowLossyLink);
    }
    static int Seed() { return std::get<0>(GetParam()); }
    static bool Lossy() { return Seed() % 2 == 0; }
};

TEST_P(SeededGame, TwoBotsPlayToTheEndAndBothComeBackWithTheirRecordsSaved) {
    const auto started = std::chrono::steady_clock::now();
    Player& host = AddPlayer();
    Player& client = AddPlayer();
    ASSERT_TRUE(HostAndJoin(host, client)) << "the client never arrived";
    bool won = false, over = false;
    host.app->In([&] {
        auto game = Managers::GameManager::Instance();
        game->OnGameVictory.Add(&*game, [&] { won = true; });
        game->OnGameOver.Add(&*game, [&] { over = true; });
    });
    const double begun = host.app->clock().Now();
    const bool ended = PlayUntil(8 * 60, [&] { return won || over; });
    ASSERT_TRUE(ended) << "neither victory nor game over in 8 minutes";
    const double played = host.app->clock().Now() - begun;
    EXPECT_TRUE(PlayUntil(10, [&] { return Scene(host) == "Main Menu" && Scene(client) == "Main Menu"; }))
        << "not both back in the menu";
    for (Player* p : {&host, &client}) {
        EXPECT_TRUE(SavesSettle(*this, *p)) << "a save never ends";
        const GameData record = Record(*p);
        EXPECT_EQ(record.totalGamesPlayed, 1);
        EXPECT_LT(record.currentEnergy, CloudSaveManager::MaxEnergy) << "a game's energy was spent";
        if (over) {
            EXPECT_GE(record.deaths, 1) << "game over with a player standing";
        }
        ExpectSaved(*p);
    }
    EXPECT_EQ(Record(host).wins, won ? 1 : 0);
    EXPECT_EQ(Record(host).currentLevel, won ? 2 : 1);
    const double ran = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("[ faults ] seed %d at %d fps%s: %s after %.0f s of play, %.1f s to run\n", Seed(),
                std::get<1>(GetParam()), Lossy() ? ", slow lossy link" : "", won ? "victory" : "game over", played,
                ran);
    RecordProperty("outcome", won ? "victory" : "game over");
}

INSTANTIATE_TEST_SUITE_P(Faults, SeededGame,
                         ::testing::Combine(::testing::Range(1, SeedCount() + 1), ::testing::Values(20, 60, 144)),
                         [](const auto& test) {
                             return "Seed" + std::to_string(std::get<0>(test.param)) + "At" +
                                    std::to_string(std::get<1>(test.param)) + "Fps";
                         });

// Random presses -----------------------------------------------------------------------------------------------

/// Presses whatever comes to hand, a few times a second: keys, gamepad buttons and sticks, and clicks,
/// drags and touches anywhere on the screen. Call `Play` once a frame with its device running.
class Monkey {
public:
    explicit Monkey(std::uint64_t seed) : random_(seed) {}

    void Play() {
        auto& input = InputSystem::Current();
        if (pointerDown_ && random_.Value() < 0.3f) {
            input.Feed(touch_ ? InputEvent::Touch(InputEvent::Kind::TouchUp, 0, Anywhere())
                              : InputEvent::Mouse(InputEvent::Kind::MouseUp, pointer_));
            pointerDown_ = false;
        }
        if (keyDown_ && random_.Value() < 0.2f) {
            input.Feed(InputEvent::KeyUp(key_));
            keyDown_ = false;
        }
        if (random_.Value() > 0.25f) return;
        switch (random_.Range(0, 5)) {
            case 0:
                if (keyDown_) break;
                key_ = static_cast<Key>(random_.Range(1, static_cast<int>(Key::Count)));
                input.Feed(InputEvent::KeyDown(key_));
                keyDown_ = true;
                break;
            case 1: {
                const auto button =
                    static_cast<GamepadButton>(random_.Range(0, static_cast<int>(GamepadButton::Count)));
                input.Feed(InputEvent::Pad(InputEvent::Kind::GamepadDown, button));
                input.Feed(InputEvent::Pad(InputEvent::Kind::GamepadUp, button));
                break;
            }
            case 2:
                input.Feed(InputEvent::Stick(random_.Value() < 0.5f ? GamepadStick::Left : GamepadStick::Right,
                                             {random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)}));
                break;
            default:
                if (pointerDown_) {
                    pointer_ = Anywhere();
                    input.Feed(touch_ ? InputEvent::Touch(InputEvent::Kind::TouchMove, 0, pointer_)
                                      : InputEvent::Mouse(InputEvent::Kind::MouseMove, pointer_));
                    break;
                }
                touch_ = random_.Value() < 0.5f;
                pointer_ = Anywhere();
                input.Feed(touch_ ? InputEvent::Touch(InputEvent::Kind::TouchDown, 0, pointer_)
                                  : InputEvent::Mouse(InputEvent::Kind::MouseDown, pointer_));
                pointerDown_ = true;
        }
    }

private:
    Vector2 Anywhere() {
        return {random_.Range(0.0f, static_cast<float>(Screen::Width())),
                random_.Range(0.0f, static_cast<float>(Screen::Height()))};
    }

    RandomSource random_;
    Vector2 pointer_{0, 0};
    bool pointerDown_ = false, touch_ = false, keyDown_ = false;
    Key key_ = Key::A;
};

/// Expects the errors that random presses may rightly cause, as often as they came: a bare client start (the
/// debug key C) or a JOIN that finds no host or no way to start, and a purchase on a device without a store.
void ForgiveRightfulErrors(LogExpectations& log) {
    const char* rightful[] = {"[Network] Could not reach a host", "[NetworkUI] Transport failure detected!",
                              "[NetworkUI] StartClient() failed!", "IAP not initialized. Purchase failed."};
    for (const auto& line : log.Lines())
        for (const char* text : rightful)
            if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) log.ExpectError(text);
}

class RandomPresses : public PlayThrough, public ::testing::WithParamInterface<int> {
public:
    RandomPresses() { rig.deviceSeedBase = static_cast<std::uint64_t>(GetParam()) * 100; }

    /// Both monkeys press for `seconds`; the bots stand by.
    void Press(double seconds, Monkey& a, Monkey& b) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            players[0]->app->In([&] { a.Play(); });
            players[1]->app->In([&] { b.Play(); });
            rig.Frames(1);
        }
    }
};

TEST_P(RandomPresses, OnEveryScreenLeaveTheGameWorkingAndAbleToHost) {
    Player& a = AddPlayer();
    Player& b = AddPlayer();
    for (Player* p : {&a, &b}) p->app->log().AllowWarnings();  // refusals, such as a press with too little energy
    Monkey monkeyA(GetParam() * 2 + 1), monkeyB(GetParam() * 2 + 2);
    // The menu's tabs and windows, and wherever the presses lead from there.
    Press(90, monkeyA, monkeyB);
    for (Player* p : {&a, &b}) ASSERT_TRUE(BackToMenu(*this, *p)) << "stuck in " << Scene(*p);
    rig.RunFor(12);  // a search for a host that the presses began runs out
    // In the level, falling and on the second-chance offer (the debug key fells a player).
    for (Player* p : {&a, &b}) Refill(*p);
    ASSERT_TRUE(HostAndJoin(a, b));
    Press(60, monkeyA, monkeyB);
    for (Player* p : {&a, &b}) ASSERT_TRUE(BackToMenu(*this, *p)) << "stuck in " << Scene(*p);
    rig.RunFor(12);
    // Still a working game: the two play together again and come back.
    for (Player* p : {&a, &b}) Refill(*p);
    ASSERT_TRUE(HostAndJoin(a, b)) << "no game after the presses";
    EXPECT_TRUE(PlayUntil(3, [&] { return b.app->In([] { return ScriptedPlayer::Own() != nullptr; }); }));
    Quit(a);
    EXPECT_TRUE(PlayUntil(3, [&] { return Scene(a) == "Main Menu" && Scene(b) == "Main Menu"; }));
    for (Player* p : {&a, &b}) {
        EXPECT_TRUE(SavesSettle(*this, *p)) << "a save never ends";
        ExpectSaved(*p);
        ForgiveRightfulErrors(p->app->log());
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, RandomPresses, ::testing::Range(1, SeedCount() + 1),
                         [](const auto& test) { return "Seed" + std::to_string(test.param); });

// A peer lost ---------------------------------------------------------------------------------------------------

enum class Stage { Connecting, Loading, Fighting, Reviving, Offer, Return };
enum class Loss { Killed, CutOff };

struct LossCase {
    std::string name;
    Stage stage;
    Loss loss;
    bool hostLost;
};

void PrintTo(const LossCase& c, std::ostream* out) { *out << c.name; }

class PeerLost : public PlayThrough, public ::testing::WithParamInterface<LossCase> {
public:
    /// Steps every device until `reached` holds after a frame; the bots play only from the fight on.
    bool StepUntil(double seconds, bool bots, const std::function<bool()>& reached) {
        if (bots) return PlayUntil(seconds, reached);
        for (int frame = 0; frame < seconds * 60; ++frame) {
            rig.Frames(1);
            if (reached()) return true;
        }
        return false;
    }

    /// Plays until the stage is under way; the host has hosted and the client has pressed JOIN.
    bool Reach(Stage stage, Player& host, Player& client) {
        Host(host);
        rig.RunFor(2);
        Join(client);
        switch (stage) {
            case Stage::Connecting:
                return StepUntil(5, false,
                                 [&] { return Net(client).IsListening() && !Net(client).IsConnectedClient(); });
            case Stage::Loading:
                return StepUntil(5, false, [&] {
                    return Net(client).IsConnectedClient() && !client.app->In([] { return ScriptedPlayer::Own(); });
                });
            default: break;
        }
        if (!PlayUntil(10, [&] { return client.app->In([] { return ScriptedPlayer::Own() != nullptr; }); }))
            return false;
        switch (stage) {
            case Stage::Fighting:
                return PlayUntil(30, [&] {
                    return host.app->clock().Now() > 15 &&
                           !host.app->In([] { return ScriptedPlayer::Enemies(); }).empty();
                });
            case Stage::Reviving:
                Fall(client);
                return PlayUntil(60, [&] {
                    return host.app->In([] {
                        auto* self = ScriptedPlayer::Own();
                        return self && std::dynamic_pointer_cast<Character::States::ReviveState>(self->CurrentState());
                    });
                });
            case Stage::Offer:  // offered once every player is down
                Fall(host);
                Fall(client);
                return PlayUntil(5, [&] { return OfferShown(host) && OfferShown(client); });
            case Stage::Return: {
                bool over = false;
                host.app->In([&] {
                    auto game = Managers::GameManager::Instance();
                    game->OnGameOver.Add(&*game, [&] { over = true; });
                });
                Fall(host);
                Fall(client);
                return PlayUntil(20, [&] { return over; });
            }
            default: return false;
        }
    }
};

TEST_P(PeerLost, TheOtherEndsInAWorkingMenuOrPlaysOn) {
    const LossCase c = GetParam();
    Player& host = AddPlayer();
    Player& client = AddPlayer();
    Player& lost = c.hostLost ? host : client;
    Player& other = c.hostLost ? client : host;
    ASSERT_TRUE(Reach(c.stage, host, client)) << "the stage never came";
    if (c.loss == Loss::Killed) {
        rig.Kill(*lost.app);
    } else {
        rig.CutOff(*lost.app);
    }
    // Long enough for the silence to be noticed (5–8 s), the panel's search to run out (10 s) and a game over.
    checkTheDead = false;
    PlayUntil(25, [] { return false; });
    checkTheDead = true;
    // A client whose attempt found no host gives up after the panel's 10 s, with the error that says so.
    if (c.stage == Stage::Connecting && client.app->log().Contains("[NetworkUI] Connection timeout", LogLevel::Error))
        client.app->log().ExpectError("[NetworkUI] Connection timeout after 10 seconds");

    const std::string where = Scene(other);
    if (where == "Level 1") {
        EXPECT_FALSE(c.hostLost) << "a client plays on without its host";
        EXPECT_NE(other.app->In([] { return ScriptedPlayer::Own(); }), nullptr)
            << "the host plays on without its player";
        EXPECT_LE(Net(other).ConnectedClients().size(), 1u) << "the lost client is still counted";
    } else {
        EXPECT_EQ(where, "Main Menu");
    }
    if (c.stage != Stage::Return && c.stage != Stage::Offer && !c.hostLost) {
        EXPECT_EQ(where, "Level 1") << "the host gave up a game it could play alone";
    }
    if (c.loss == Loss::CutOff && !c.hostLost) {
        EXPECT_EQ(Scene(lost), "Main Menu") << "the cut-off client waits on";
    }

    // The survivor's menu works: it hosts again and a newcomer finds it and joins.
    ASSERT_TRUE(BackToMenu(*this, other));
    Refill(other);
    Host(other);
    rig.RunFor(2);
    ASSERT_EQ(Scene(other), "Level 1") << "the survivor cannot host again";
    Player& newcomer = AddPlayer();
    Join(newcomer);
    EXPECT_TRUE(PlayUntil(15, [&] { return Scene(newcomer) == "Level 1"; })) << "nobody can join the survivor";

    Quit(other);
    EXPECT_TRUE(PlayUntil(3, [&] { return Scene(other) == "Main Menu" && Scene(newcomer) == "Main Menu"; }));
    EXPECT_TRUE(SavesSettle(*this, other)) << "a save never ends";
    ExpectSaved(other);
}

std::vector<LossCase> LossCases() {
    std::vector<LossCase> cases;
    const std::pair<Stage, const char*> stages[] = {{Stage::Connecting, "Connecting"}, {Stage::Loading, "Loading"},
                                                    {Stage::Fighting, "Fighting"},     {Stage::Reviving, "Reviving"},
                                                    {Stage::Offer, "Offer"},           {Stage::Return, "Return"}};
    for (const auto& [stage, stageName] : stages)
        for (Loss loss : {Loss::Killed, Loss::CutOff})
            for (bool hostLost : {true, false})
                cases.push_back({std::string(hostLost ? "Host" : "Client") +
                                     (loss == Loss::Killed ? "KilledWhile" : "CutOffWhile") + stageName,
                                 stage, loss, hostLost});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Faults, PeerLost, ::testing::ValuesIn(LossCases()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
