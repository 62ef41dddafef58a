// Writes the fuzz targets' first inputs into FOLDER/<target>/: the packets each side of a real two-player
// fight sent (one a file, and a few runs of them), announcements of a host, and saved texts.
// Usage: fuzz-seeds FOLDER
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LiveGame.h"
#include "Packets.h"
#include "game/ScriptedPlayer.h"
#include "platform/LocalCloudStore.h"
#include "platform/Preferences.h"
#include "progression/save/GameData.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& folder, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Text(std::uint8_t selector, const std::string& text) {
    std::vector<std::uint8_t> bytes(text.size() + 1, selector);
    std::copy(text.begin(), text.end(), bytes.begin() + 1);
    return bytes;
}

/// Each side's packets from a fight between two scripted players, as fuzz inputs: every distinct packet
/// (at most `cap` a side, the first of each message type and size first), and runs of four in a row.
void SessionSeeds(const fs::path& out) {
    auto game = LiveGame::HostAndJoin();
    if (!game->ready) {
        std::fputs("fuzz-seeds: the client never arrived in the level\n", stderr);
        std::exit(1);
    }
    ScriptedPlayer host, client;
    host.route = client.route = Level1Route();
    game->record = true;
    game->Frames(40 * 60, [&](LiveGame::Side side) { (side == LiveGame::Side::Host ? host : client).Play(); });
    game->record = false;

    constexpr std::size_t cap = 400;
    std::map<LiveGame::Side, std::vector<const LiveGame::Sent*>> bySide;
    for (const auto& sent : game->recorded) bySide[sent.from].push_back(&sent);
    for (auto& [side, packets] : bySide) {
        // Packets the client sends feed the host's target, and the other way round.
        const fs::path folder = out / (side == LiveGame::Side::Client ? "host" : "client");
        std::set<std::vector<std::uint8_t>> seen;
        std::set<std::pair<std::uint8_t, std::size_t>> shapes;
        std::size_t written = 0;
        for (int pass = 0; pass < 2; ++pass)
            for (const auto* sent : packets) {
                if (written >= cap || sent->bytes.empty()) break;
                const auto shape = std::pair{sent->bytes.front(), sent->bytes.size()};
                if (pass == 0 && shapes.contains(shape)) continue;
                if (!seen.insert(sent->bytes).second) continue;
                shapes.insert(shape);
                std::vector<std::uint8_t> input;
                FuzzPackets::Append(input, sent->delivery, sent->bytes);
                Write(folder, "packet-" + std::to_string(written++), input);
            }
        for (std::size_t at = 0, run = 0; at + 4 <= packets.size() && run < 20; at += packets.size() / 20, ++run) {
            std::vector<std::uint8_t> input;
            for (std::size_t i = at; i < at + 4; ++i)
                FuzzPackets::Append(input, packets[i]->delivery, packets[i]->bytes);
            Write(folder, "run-" + std::to_string(run), input);
        }
        std::printf("%s target: %zu packets recorded, %zu seeds\n", folder.filename().c_str(), packets.size(), written);
    }
}

void DiscoverySeeds(const fs::path& out) {
    const std::vector<std::string> texts{"NGO_DISCOVERY:7777", "NGO_DISCOVERY:1", "NGO_DISCOVERY:65535",
                                         "NGO_DISCOVERY: +7777 ", "x:7777"};
    for (std::size_t i = 0; i < texts.size(); ++i)
        Write(out / "discovery", "announcement-" + std::to_string(i), {texts[i].begin(), texts[i].end()});
}

void SavedTextSeeds(const fs::path& out) {
    GameData fresh;
    GameData played;
    played.currentLevel = 3;
    played.kills = 120;
    played.playerName = "Ünal the Quick";
    played.ownedSkinIds.push_back("second skin");
    played.lastEnergyUpdateTime = "2026-12-30T09:00:00Z";
    played.money = 123456;
    played.diamonds = 40;
    const fs::path folder = out / "saved-text";
    Write(folder, "game-fresh", Text(0, fresh.ToJson()));
    Write(folder, "game-played", Text(0, played.ToJson()));
    Write(folder, "cloud", Text(1, LocalCloudStore::Format({{"player", played.ToJson()}, {"empty", ""}})));
    Write(folder, "mirror", Text(2, LocalPreferences::Format({{"MoneyMirror", 5}, {"Level", -3}})));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: fuzz-seeds FOLDER\n", stderr);
        return 2;
    }
    const fs::path out(argv[1]);
    SavedTextSeeds(out);
    DiscoverySeeds(out);
    SessionSeeds(out);
    return 0;
}
