/*
 * Plays whole games of Level 1 on one or more devices stepped by a shared rig, with a scripted bot
 * at each player's controls, and judges them by the scene, the stored record and the game's own
 * events. A test adds its players, hosts or joins, and lets some time run so that the level and
 * its characters exist before it looks them up or attaches callbacks. It then plays until a
 * condition holds or a limit in seconds runs out. Object lookups go through the current
 * application, so they are made inside `app->In` of the device being asked.
 */
#include "game/PlayThrough.h"

#include <gtest/gtest.h>

#include <set>

#include "characters/weapons/ProjectileSpawner.h"
#include "characters/weapons/WeaponSelector.h"
#include "progression/ads/WatchAdButton.h"

namespace {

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
    // Two or three wins buy the first skin (18,000).
    EXPECT_GE((after.money - before.money) * 3, 18000);
    // The upper bound: a single win must not pay for the skin by itself.
    EXPECT_LT(after.money - before.money, 18000);
    EXPECT_LT(after.currentEnergy, before.currentEnergy);
    EXPECT_GE(after.kills, 40);
    const auto [offered, earnings] = BonusOffer(p);
    EXPECT_TRUE(offered) << "the win's earnings are offered tripled";
    // The offered earnings account for the whole gain, so the record holds them once and the
    // tripling is not yet credited.
    EXPECT_EQ(after.money, before.money + earnings);
}

TEST_F(PlayThrough, TwoPlayersFindEachOtherFightThroughTogetherAndBothComeBack) {
    Player& host = AddPlayer();
    // `host` stays in use after this call, so adding a player must leave references to earlier
    // ones valid.
    Player& client = AddPlayer();
    ASSERT_TRUE(HostAndJoin(host, client)) << "the client never arrived";
    rig.RunFor(1);
    // Both see both players, and the enemies of the first area.
    for (Player* p : {&host, &client}) {
        p->app->In([&] {
            int count = 0;
            for (auto* c : FindObjectsOfType<Character::CharacterBasic>())
                count += c->characterType == Character::CharacterType::Player;
            EXPECT_EQ(count, 2);
            // Each device marks its own player only.
            int marked = 0;
            for (SceneObject* o : Application::Current().FindObjectsWithTag("Player"))
                if (SceneObject* ring = o->Find("Own Marker"); ring && ring->ActiveSelf()) {
                    ++marked;
                    // Checks whose character carries the ring, but does not run when no ring is
                    // lit; the count after the loop catches that case.
                    EXPECT_EQ(o->GetComponent<Character::CharacterBasic>(), ScriptedPlayer::Own());
                }
            EXPECT_EQ(marked, 1);
        });
    }
    // What the client's player does, as the client sees it: dashes, and shots in each weapon mode.
    int dashes = 0;
    std::set<Character::WeaponType> modes;
    // Declared after `dashes` and `modes`, so it is destroyed before the variables its callbacks
    // write to, and outside the lambda, so it outlives the call that subscribes.
    Tracked listener;
    client.app->In([&] {
        Character::CharacterBasic* self = ScriptedPlayer::Own();
        // A failed assertion returns from this lambda only. It keeps the lines below from using a
        // null character, while the test body goes on without the subscriptions.
        ASSERT_NE(self, nullptr);
        self->OnDashStart.Add(&listener, [&] { ++dashes; });
        auto* spawner = self->GetComponent<Pooling::Spawners::ProjectileSpawner>();
        auto* selector = self->GetComponent<Character::WeaponSelector>();
        // The weapon is read at the moment of each shot. `selector` is captured by value because
        // the local pointer is gone once the enclosing lambda returns, whereas `modes` belongs to
        // the test body.
        spawner->OnProjectileSpawned.Add(&listener, [&modes, selector] { modes.insert(selector->CurrentWeapon()); });
        spawner->OnSpecialAttackProjectileSpawned.Add(&listener,
                                                      [&modes] { modes.insert(Character::WeaponType::Explosive); });
    });
    // The order in which the gates drop on the client.
    std::vector<std::string> dropped;
    // Called again and again during play, it appends each gate the first time it is seen down.
    // Gates that drop between two calls are added in the order of the list below.
    auto watchGates = [&] {
        client.app->In([&] {
            for (const char* gate : {"Yard Gate", "Alley Gate", "Quarry Gate", "Sawmill Gate"}) {
                SceneObject* o = Application::Current().FindObject(gate);
                // A gate that is missing counts as down just like an inactive one, so the watch
                // may start only once the client is in the level.
                const bool down = !o || !o->ActiveSelf();
                if (down && std::find(dropped.begin(), dropped.end(), gate) == dropped.end()) dropped.push_back(gate);
            }
        });
    };
    bool won = false;
    host.app->In([&] {
        auto game = Managers::GameManager::Instance();
        game->OnGameVictory.Add(&*game, [&] { won = true; });
    });
    // The gates are polled before `won` is returned, so the evaluation that ends the game still
    // notes a gate that has just dropped.
    EXPECT_TRUE(PlayUntil(6 * 60, [&] {
        watchGates();
        return won;
    })) << "no victory";
    EXPECT_EQ(dropped, (std::vector<std::string>{"Yard Gate", "Alley Gate", "Quarry Gate", "Sawmill Gate"}));
    EXPECT_GT(dashes, 0);
    // The three digits in the message stand for the modes in the order named: 101 means that no
    // automatic shot was seen.
    EXPECT_EQ(modes.size(), 3u) << "pistol, automatic and explosive shots; seen "
                                << modes.count(Character::WeaponType::Pistol) << modes.count(Character::WeaponType::Smg)
                                << modes.count(Character::WeaponType::Explosive);
    // No enemy is standing on either peer when the players reach the exit.
    for (Player* p : {&host, &client}) EXPECT_TRUE(p->app->In([] { return ScriptedPlayer::Enemies().empty(); }));
    EXPECT_TRUE(PlayUntil(6, [&] { return Scene(host) == "Main Menu" && Scene(client) == "Main Menu"; }));
    for (Player* p : {&host, &client}) {
        // These checks use absolute values instead of a record taken beforehand, so they rely on
        // both players starting with no games played.
        const GameData record = Record(*p);
        EXPECT_EQ(record.totalGamesPlayed, 1);
        EXPECT_LT(record.currentEnergy, 30) << "a game's energy was spent";
        const auto [offered, earnings] = BonusOffer(*p);
        // Compares two truth values, so it fails both when earnings bring no offer and when an
        // offer appears for zero earnings.
        EXPECT_EQ(offered, earnings > 0) << "the bonus is offered to whoever earned";
    }
    // Victory is the host's: only it wins and moves on a level.
    EXPECT_EQ(Record(host).wins, 1);
    EXPECT_EQ(Record(host).currentLevel, 2);
    EXPECT_GT(Record(host).kills + Record(client).kills, 40);
    EXPECT_GT(Record(client).kills, 0);
    EXPECT_GT(Record(client).money, 0) << "the client earns by the damage it deals";
}

TEST_F(PlayThrough, APlayerWhoStandsStillFallsIsOfferedASecondChanceAndLosesWhenItRunsOut) {
    Player& p = AddPlayer();
    // With `fights` off the bot picks no enemy and so neither aims nor attacks; with `moves` off
    // its walking stick stays centred. Set before hosting, so it holds from the first frame of the
    // game.
    p.bot.moves = p.bot.fights = false;
    Host(p);
    rig.RunFor(2);
    ASSERT_TRUE(PlayUntil(60, [&] { return OfferShown(p); })) << "still standing after a minute";
    // Here running out of time is the success: the offer must still stand after 9.5 s. The next
    // line allows one more second, so it has to vanish between 9.5 and 10.5 s after it was first
    // seen.
    EXPECT_TRUE(PlayUntil(9.5, [&] { return !OfferShown(p); }) == false) << "the offer lasts 10 s";
    EXPECT_TRUE(PlayUntil(1, [&] { return !OfferShown(p); }));
    EXPECT_TRUE(PlayUntil(4, [&] { return Scene(p) == "Main Menu"; })) << "game over brings the player back";
    const GameData record = Record(p);
    EXPECT_EQ(record.deaths, 1);
    EXPECT_EQ(record.wins, 0);
    EXPECT_EQ(record.currentLevel, 1);
    EXPECT_LT(record.currentEnergy, 30) << "a game's energy was spent";
}

TEST_F(PlayThrough, TheSecondChanceBoughtWithDiamondsRaisesThePlayerOnceAndCostsFive) {
    GameData rich;
    // Seven less the price of five leaves two, so the balance checked below tells a single charge
    // from none.
    rich.diamonds = 7;
    Player& p = AddPlayer([&](Player& fresh) { fresh.account->stored = rich.ToJson(); });
    // Confirms that the prepared record was really loaded before the rest of the test depends on
    // it.
    ASSERT_EQ(Record(p).diamonds, 7);
    p.bot.moves = p.bot.fights = false;
    Host(p);
    rig.RunFor(2);
    ASSERT_TRUE(PlayUntil(60, [&] { return OfferShown(p); }));
    p.app->In([] { FindObjectOfType<UI::PlayerHUD::SecondChanceOffer>()->reviveWithDiamondButton->onClick.Raise(); });
    rig.RunFor(0.5);
    EXPECT_FALSE(OfferShown(p));
    EXPECT_EQ(Record(p).diamonds, 2);
    EXPECT_TRUE(
        p.app->In([] { return !ScriptedPlayer::Own()->GetComponent<Character::HealthSystem>()->NetworkIsDead(); }));
    // Down again, with the chance spent: no offer, and the game is over.
    ASSERT_TRUE(PlayUntil(60, [&] { return Scene(p) == "Main Menu"; }));
    EXPECT_EQ(Record(p).diamonds, 2);
    // The fall that was bought back counts as a death too, hence two.
    EXPECT_EQ(Record(p).deaths, 2);
}

TEST_F(PlayThrough, AFallenTeamMateIsRevivedOnceTheWayIsClear) {
    Player& host = AddPlayer();
    Player& client = AddPlayer();
    ASSERT_TRUE(HostAndJoin(host, client));
    // Asks the client's own device. Having no character gives false, the same as standing, so the
    // `revives` count at the end is what proves a revival.
    auto down = [&] {
        return client.app->In([] {
            auto* self = ScriptedPlayer::Own();
            return self && self->GetComponent<Character::HealthSystem>()->NetworkIsDead();
        });
    };
    rig.RunFor(1);
    // The client's player gives up (the debug key K deals it a deadly blow).
    client.app->In([] {
        InputSystem::Current().Feed(InputEvent::KeyDown(Key::K));
        InputSystem::Current().Feed(InputEvent::KeyUp(Key::K));
    });
    ASSERT_TRUE(PlayUntil(2, down)) << "the client never fell";
    // The limit is generous because the host's bot goes to a fallen team-mate only while it has no
    // enemy in sight, and then has to walk there and hold the revive button.
    EXPECT_TRUE(PlayUntil(90, [&] { return !down(); })) << "nobody revived the client";
    EXPECT_EQ(Record(host).revives, 1);
    EXPECT_EQ(Record(client).revives, 0);
}

TEST_F(PlayThrough, AClientThatQuitsLeavesTheHostPlayingAndALateJoinerFindsTheClearedGatesOpen) {
    Player& host = AddPlayer();
    Player& leaver = AddPlayer();
    ASSERT_TRUE(HostAndJoin(host, leaver));
    // Two of the four gates are down by then. The comparison is `<=` so that it also holds if more
    // than one drops between two checks.
    ASSERT_TRUE(PlayUntil(120, [&] { return StandingGates(host).size() <= 2; })) << "two areas not cleared";
    Quit(leaver);
    ASSERT_TRUE(PlayUntil(2, [&] { return Scene(leaver) == "Main Menu"; }));
    EXPECT_EQ(Scene(host), "Level 1");
    EXPECT_TRUE(host.app->log().Contains("[Disconnect] Resumed broadcasting for new clients", LogLevel::Info));

    Player& late = AddPlayer();
    Join(late);
    ASSERT_TRUE(PlayUntil(15, [&] { return Scene(late) == "Level 1"; })) << "the late joiner never arrived";
    rig.RunFor(2);
    // Compared with the host's gates as they are now, not with a fixed number, because more may
    // have dropped while the newcomer was joining.
    EXPECT_EQ(StandingGates(late), StandingGates(host));
    EXPECT_NE(late.app->In([] { return ScriptedPlayer::Own(); }), nullptr) << "the late joiner has a character";
}

TEST_F(PlayThrough, WhenTheHostQuitsOrVanishesTheClientIsBackInAWorkingMenu) {
    Player& host = AddPlayer();
    Player& client = AddPlayer();
    ASSERT_TRUE(HostAndJoin(host, client));
    Quit(host);
    EXPECT_TRUE(PlayUntil(2, [&] { return Scene(host) == "Main Menu" && Scene(client) == "Main Menu"; }));

    // A second game in the same run; this time the host's device goes silent in the middle of it.
    ASSERT_TRUE(HostAndJoin(host, client)) << "no second game";
    // The client must have its character first, so that the silence falls in a running game and
    // not during the join.
    EXPECT_TRUE(PlayUntil(3, [&] { return client.app->In([] { return ScriptedPlayer::Own() != nullptr; }); }));
    // Up to 480 single frames of a sixtieth of a second, eight seconds in all, with the host's
    // device left out of each. The scene is checked before every frame, so the loop ends as soon
    // as the menu is back.
    for (int i = 0; i < 60 * 8 && Scene(client) != "Main Menu"; ++i) rig.Frames(1, 1.0 / 60, host.app);
    EXPECT_EQ(Scene(client), "Main Menu") << "the client waits for a host that is gone";
    client.app->In([] {
        auto* ui = FindObjectOfType<UI::Network::NetworkUI>();
        EXPECT_TRUE(ui->hostButton->Object().ActiveSelf());
    });
}

TEST_F(PlayThrough, TheSecondChanceTakenByAnAdvertRaisesThePlayerAndTheGameGoesOn) {
    Player& p = AddPlayer([](Player& fresh) { fresh.localAds = true; });
    p.bot.moves = p.bot.fights = false;
    Host(p);
    rig.RunFor(2);
    ASSERT_TRUE(PlayUntil(60, [&] { return OfferShown(p); }));
    rig.RunFor(2);  // the advert has loaded by now
    p.app->In([] {
        // Other advert buttons may exist in the scene, so the right one is chosen by its placement
        // name.
        for (auto* button : FindObjectsOfType<General::WatchAdButton>())
            if (button->placementName == "SecondChance") button->watchAdButton->onClick.Raise();
    });
    rig.RunFor(4);  // the card's three seconds, on the clock that does not stand still
    EXPECT_TRUE(
        p.app->In([] { return !ScriptedPlayer::Own()->GetComponent<Character::HealthSystem>()->NetworkIsDead(); }));
    // Longer than the four seconds the standing-still test allows for the return to the menu, so a
    // game over already under way would show in the scene check.
    rig.RunFor(5);
    EXPECT_EQ(Scene(p), "Level 1") << "the game ended although the player got back up";
}

}  // namespace
