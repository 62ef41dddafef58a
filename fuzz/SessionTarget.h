#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

#include "LiveGame.h"
#include "Packets.h"

/// One live session kept across inputs, rebuilt when an input ended it: each input's packets go from
/// `from`'s link into the other device, and both run a frame, which hands them over.
inline void FeedSession(LiveGame::Side from, std::span<const std::uint8_t> input) {
    static std::unique_ptr<LiveGame> game;
    static int sessions = 0;
    if (!game || !game->InSession()) {
        game.reset();
        std::fprintf(stderr, "fuzz: session %d starts\n", ++sessions);
        game = LiveGame::HostAndJoin();
        if (!game->ready) {
            std::fputs("fuzz: the client never arrived in the level\n", stderr);
            std::abort();
        }
    }
    for (const auto& packet : FuzzPackets::Split(input)) game->Send(from, packet.delivery, packet.bytes);
    game->Frames(1);
}
