// What the network layer costs: a frame of a host and three clients with sixty moving objects, each
// writing a replicated value every frame, over a slow and lossy in-memory link.

#include <benchmark/benchmark.h>

#include "engine/net/Replicated.h"
#include "engine/net/TransformSync.h"
#include "support/NetworkRig.h"

namespace {

// Times one frame of a whole in-memory session, server and client work together, with replicated
// state changing under it. Every device loads the same one-scene list, whose controller knows the
// networked template; the host starts first, the clients join, and only then does the host spawn
// the bodies. The timed loop changes those bodies on the host and then advances the rig by a
// frame.
class Aimer : public NetworkedComponent {
public:
    Replicated<float> weight{this, 0.0f, WrittenBy::Owner};
    Replicated<std::int32_t> health{this, 100};
};

// The static is built on the first call, so the scenes' template list and the host's spawns all
// copy one Template.
Template Body() {
    static Template body("Body", [](SceneObject& root) {
        root.AddComponent<NetworkedObject>();
        root.AddComponent<TransformSync>();
        root.AddComponent<Aimer>();
    });
    return body;
}

std::vector<SceneDefinition> Scenes() {
    return {{"Level", [](Scene& scene) {
                 scene.AddObject("NetworkManager").AddComponent<NetworkController>().networkTemplates = {Body()};
             }}};
}

void HostAndThreeClientsFrame(benchmark::State& state) {
    NetworkRig rig;
    rig.network.SetConditions({0.1, 0.02, 0.1});
    TestApp& host = rig.Add(Scenes());
    std::vector<TestApp*> clients;
    for (int i = 0; i < 3; ++i) clients.push_back(&rig.Add(Scenes()));
    NetworkRig::Net(host, [](NetworkController& n) { return n.StartHost(); });
    for (TestApp* c : clients) NetworkRig::Net(*c, [](NetworkController& n) { return n.StartClient(); });
    rig.RunFor(1);
    std::vector<Aimer*> bodies;
    host.In([&] {
        for (int i = 0; i < 60; ++i) {
            SceneObject& body = Instantiate(Body());
            body.GetComponent<NetworkedObject>()->Spawn();
            bodies.push_back(body.GetComponent<Aimer>());
        }
    });
    // Runs the spawns' first second here, outside the timed loop, so their initial traffic weighs
    // less on the figure.
    rig.RunFor(1);
    int frame = 0;
    for (auto _ : state) {
        host.In([&] {
            for (Aimer* body : bodies) {
                // Consecutive frames always differ, so there is a fresh position to sync each
                // time: frame 250 gives x = 5.0, and after 9.9 it jumps back to 0.
                body->Object().SetPosition(Vector3(static_cast<float>(frame % 100) * 0.1f, 0, 0));
                body->weight = static_cast<float>(frame % 10) * 0.1f;
                // Changes rarely, unlike the weight: frame 0 takes it from 100 to 99, frame 30 to
                // 98.
                if (frame % 30 == 0) body->health = body->health - 1;
            }
        });
        rig.Frames(1);
        ++frame;
    }
}
BENCHMARK(HostAndThreeClientsFrame)->Unit(benchmark::kMillisecond);

}  // namespace
