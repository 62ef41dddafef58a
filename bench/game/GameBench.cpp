// The host's frame in a fight of 100 and of 400 enemies, what the host sends one client while 30 enemies
// move, and the heap that each menu–level–menu round keeps. Prints one "name value" line a figure.

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/Transport.h"
#include "game/Fight.h"
#include "progression/save/CloudSaveManager.h"
#include "session/ui/QuitToMenuButton.h"

namespace {

using Steady = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

/// Two firing players holding off a fight of a set size, the host's frames timed.
class HeldFight {
public:
    HeldFight(int enemies, unsigned order) : fight_(order), enemies_(enemies) {
        fight_.Add();
        fight_.Add();
        if (!fight_.Start()) {
            std::fprintf(stderr, "the devices never reached Level 1\n");
            std::exit(1);
        }
    }
    ~HeldFight() {
        const auto living = fight_.players.front()->app->In([] { return ScriptedPlayer::Enemies().size(); });
        std::fprintf(stderr, "host frames with %d enemies held: %zu living at the end\n", enemies_, living);
    }

    /// Plays `count` frames; with `timed`, the host's, in milliseconds, go into `times`.
    void Play(int count, bool timed, std::vector<double>& times) {
        const TestApp* host = fight_.players.front()->app;
        for (int frame = 0; frame < count; ++frame) {
            fight_.Hold(enemies_);
            fight_.Play();
            for (auto& t : fight_.rig.apps) {
                const auto start = Steady::now();
                t->Frame();
                if (timed && t.get() == host)
                    times.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
            }
        }
    }

private:
    Fight fight_;
    int enemies_;
};

/// A transport that counts what its device sends.
class CountingTransport : public Transport {
public:
    CountingTransport(std::unique_ptr<Transport> inner, std::uint64_t& sent) : inner_(std::move(inner)), sent_(sent) {}
    bool StartServer(const std::string& address, std::uint16_t port) override {
        return inner_->StartServer(address, port);
    }
    bool StartClient(const std::string& address, std::uint16_t port, double connectTimeout) override {
        return inner_->StartClient(address, port, connectTimeout);
    }
    void Send(LinkId link, Delivery delivery, std::span<const std::uint8_t> bytes) override {
        sent_ += bytes.size();
        inner_->Send(link, delivery, bytes);
    }
    void Disconnect(LinkId link) override { inner_->Disconnect(link); }
    bool Poll(TransportEvent& event) override { return inner_->Poll(event); }
    void Flush() override { inner_->Flush(); }
    void Shutdown() override { inner_->Shutdown(); }
    std::string Failure() const override { return inner_->Failure(); }

private:
    std::unique_ptr<Transport> inner_;
    std::uint64_t& sent_;
};

/// Kilobytes a second that the host sends its one client while 30 enemies chase two players who stand and
/// hold their fire, so that the enemies keep moving.
double ClientKilobytesPerSecond() {
    std::uint64_t sent = 0;
    Fight fight;
    fight.Add([&sent](TestApp& t) {
        auto& devices = NetworkDevices::Of(t.app());
        devices.makeTransport = [make = devices.makeTransport, &sent] {
            return std::make_unique<CountingTransport>(make(), sent);
        };
    });
    fight.Add();
    if (!fight.Start()) {
        std::fprintf(stderr, "the devices never reached Level 1\n");
        std::exit(1);
    }
    for (auto& p : fight.players) p->bot.fights = p->bot.moves = false;
    constexpr double seconds = 20;
    for (int frame = -3 * 60; frame < seconds * 60; ++frame) {
        if (frame == 0) sent = 0;
        fight.Hold(30);
        fight.Play();
        fight.rig.Frames(1);
    }
    return static_cast<double>(sent) / 1024 / seconds;
}

/// Heap kilobytes in use that each round of menu, Level 1 and back to the menu leaves behind, over 50 rounds
/// after a few to settle. The device's captured log keeps every line it was given; that is the rig's, not the
/// game's, so it is emptied after every round: kept over the rounds, its growing list alone would read as
/// kilobytes a round.
double LeakKilobytesPerRound() {
    Fight fight;
    Fight::Player& p = fight.Add();
    // A round that did not reach the level or come back would measure nothing: it ends the program.
    auto expect = [&](const char* scene) {
        if (Fight::Scene(p) == scene) return;
        std::fprintf(stderr, "a round did not reach %s\n", scene);
        std::exit(1);
    };
    auto round = [&] {
        p.app->In([] {
            CloudSaveManager::Instance()->AddEnergy(CloudSaveManager::EnergyPerPlay);
            FindObjectOfType<UI::Network::NetworkUI>()->hostButton->onClick.Raise();
        });
        fight.rig.RunFor(3);
        expect("Level 1");
        p.app->In([] { FindObjectOfType<UI::QuitToMenuButton>()->GetComponent<Button>()->onClick.Raise(); });
        fight.rig.RunFor(3);
        expect("Main Menu");
        p.app->log().Clear();
    };
    auto inUse = [&] {
        malloc_trim(0);
        return static_cast<double>(mallinfo2().uordblks);
    };
    for (int i = 0; i < 5; ++i) round();
    const double before = inUse();
    constexpr int rounds = 50;
    for (int i = 0; i < rounds; ++i) round();
    return (inUse() - before) / 1024 / rounds;
}

}  // namespace

/// With an argument, only the figures whose names start with it (for profiling one of them).
int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    auto wanted = [&](const char* name) { return std::string(name).rfind(only, 0) == 0; };
    if (wanted("frame_100") || wanted("growth")) {
        // Three fights of each size, their enemies dropping in in other orders, so that the figures are the
        // game's and not one fight's: each twenty seconds with 100 enemies and ten with 400, after three
        // seconds to drop in and close up. A fight of each size is held at once and the two are played in
        // turns, a third of a second of the one, a sixth of the other, so that the machine's speed, which
        // drifts from one second to the next, weighs on both alike and not on their ratio.
        std::vector<double> hundreds, fours;
        for (unsigned order = 0; order < 3; ++order) {
            HeldFight hundred(100, order);
            std::optional<HeldFight> four;
            if (wanted("growth")) four.emplace(400, order);
            hundred.Play(3 * 60, false, hundreds);
            if (four) four->Play(3 * 60, false, fours);
            for (int turn = 0; turn < 60; ++turn) {
                hundred.Play(20, true, hundreds);
                if (four) four->Play(10, true, fours);
            }
        }
        const double median = Percentile(hundreds, 0.5);
        std::printf("frame_100_ms %.3f\n", median);
        std::printf("frame_100_p99_ms %.3f\n", Percentile(hundreds, 0.99));
        if (!fours.empty()) std::printf("growth_400_over_100 %.2f\n", Percentile(fours, 0.5) / median);
        std::fflush(stdout);
    }
    if (wanted("client")) std::printf("client_kb_per_s %.2f\n", ClientKilobytesPerSecond());
    std::fflush(stdout);
    if (wanted("leak")) std::printf("leak_kb_per_round %.2f\n", LeakKilobytesPerRound());
    return 0;
}
