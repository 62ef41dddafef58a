// Any datagram on the discovery port reaches a live menu that is searching for hosts.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "LiveGame.h"
#include "session/network/NetworkDiscovery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<LiveGame> game;
    if (!game) {
        game = LiveGame::Searching();
        if (!game->ready) {
            std::fputs("fuzz: the menu never started searching\n", stderr);
            std::abort();
        }
    }
    game->SendDatagram(UI::Network::NetworkDiscovery::DiscoveryPort, {data, size});
    game->Frames(2);
    if (!game->StillSearching()) game->SearchAgain();
    return 0;
}
