#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>

#include "engine/net/NetworkedComponent.h"

/// The session's wire protocol, shared by the parts of the network controller.
namespace Protocol {

/// Message types. Each message is framed as its type, its packed length, then its body.
enum Msg : std::uint8_t {
    Hello = 1,   // client: magic, protocol version
    Welcome,     // host: protocol version, the client's id, the connected clients
    Refuse,      // host: why
    Joined,      // host: a client id
    Left,        // host: a client id
    Load,        // host: scene name, load number
    Loaded,      // client: scene name, load number
    Spawn,       // host: object, owner, flags, source, pose, values
    Despawn,     // host: object, whether to destroy it
    Value,       // object, component, value, change
    Call,        // object, component, call, payload
    Stop,        // host: the session ends
    Ping,        // either, unreliable: still here
    Unreliable,  // object, component, bytes
    Synced       // host: every object of the scene that still lives has been spawned
};

inline constexpr std::uint32_t Magic = 0x45'5a'4e'31;  // "EZN1"
inline constexpr std::size_t PacketTarget = 64 * 1024;
inline constexpr std::size_t UnreliablePacket = 1200;
inline constexpr std::size_t DespawnedMemory = 4096;
inline constexpr std::uint64_t MaxClients = 1024;
inline constexpr double PingInterval = 0.5;
inline constexpr int RejectsPerSecond = 5;

enum SpawnFlags : std::uint8_t { PlayerObject = 1, DestroyWithScene = 2 };

inline std::string Who(ClientId id) { return id == 0 ? "the host" : fmt::format("client {}", id); }

}  // namespace Protocol
