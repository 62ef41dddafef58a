// One device of a two-device test on a real network: hosts and announces itself, or finds a host by its
// announcement and joins it. Prints one line per event on standard output.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/net/NetworkController.h"
#include "session/network/NetworkDiscovery.h"

namespace {
// A signal handler may write this type, so the handler only raises the flag and the main loop
// reads it between steps.
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }
void Say(const char* what) {
    std::printf("%s\n", what);
    // Output to a pipe is buffered in blocks; without the flush a reader would see events late,
    // and a killed process would lose its last lines.
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "host") != 0 && std::strcmp(argv[1], "join") != 0)) {
        std::fprintf(stderr, "usage: %s host|join\n", argv[0]);
        return 2;
    }
    const bool host = std::strcmp(argv[1], "host") == 0;
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);

    Application app(ApplicationSetup{});
    {
        Device::Scope scope(app);
        SceneObject& object = app.CreateObject("NetworkManager");
        auto& net = object.AddComponent<NetworkController>();
        auto& discovery = object.AddComponent<UI::Network::NetworkDiscovery>();
        // On the host an id equal to its own local client prints nothing, so the line stands for
        // another device.
        net.OnClientConnected.Add(&net, [&net](ClientId id) {
            if (net.IsServer() && id != net.LocalClientId()) Say("client connected");
            if (!net.IsServer()) Say("connected");
        });
        net.OnClientDisconnected.Add(&net, [&net](ClientId) {
            if (net.IsServer()) Say("client disconnected");
        });
        net.OnServerStopped.Add(&net, [](bool wasHost) {
            if (!wasHost) Say("server stopped");
        });
        if (host) {
            net.SetConnection("0.0.0.0", UI::Network::NetworkDiscovery::GamePort);
            // Failing here ends the program before the broadcast starts, so a host that did not
            // start is never announced.
            if (!net.StartHost()) return 1;
            discovery.StartBroadcast();
            Say("hosting");
        } else {
            discovery.StartListening([&net](const std::string& address, std::int32_t port) {
                net.SetConnection(address, static_cast<std::uint16_t>(port));
                Say(net.StartClient() ? "joining" : "cannot join");
            });
        }
    }
    constexpr auto frame = std::chrono::microseconds(16667);
    // The sleep comes on top of the time a step takes, so this makes at most about 60 steps a
    // second.
    while (!stopRequested) {
        app.Step();
        std::this_thread::sleep_for(frame);
    }
    return 0;
}
