// Pictures of Level 1 as a player sees it, for judging the look by eye: the real game on two devices of one
// in-memory network, the host drawn offscreen at 1280×720. Its player is put down in each area in turn, with
// enemies held around it, and fights where it stands; a picture is written a few times a stop. Then each of
// the own character's effects is pictured while it shows: a dash, a hit, the automatic's glow with its
// muzzle flashes and the camera's light shake, the explosive shot with its hard shake, a fall and a revive.
// Usage: look-shots OUT-FOLDER

#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "characters/health/HealthSystem.h"
#include "characters/weapons/ProjectileSpawner.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "game/Fight.h"
#include "support/Offscreen.h"

namespace {

struct Stop {
    const char* name;
    Vector3 at;
    int enemies;
    int every;  ///< frames between pictures
};

// The yard is pictured often, so that the dashes, special shots, akimbo and hits of its fight are caught.
constexpr Stop Stops[] = {{"yard", {0, 0, 8}, 6, 15},
                          {"alley", {0, 0, 42}, 6, 90},
                          {"quarry", {-4, 0, 68}, 6, 90},
                          {"sawmill", {0, 0, 96}, 6, 90},
                          {"exit", {0, 0, 119}, 0, 90}};

bool Write(const Display& display, const std::string& path) {
    const int w = display.Width(), h = display.Height();
    std::vector<std::uint8_t> pixels = display.ReadPixels();
    stbi_flip_vertically_on_write(1);
    const bool ok = stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4) != 0;
    std::printf("%s %s\n", ok ? "took" : "could not write", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: look-shots OUT-FOLDER\n");
        return 2;
    }
    const std::string out = argv[1];
    Fight fight;
    Fight::Player* drawn = fight.AddDrawn(1280, 720);
    if (!drawn) return 1;
    Fight::Player& host = *drawn;
    Display& display = *fight.display;
    fight.rig.RunFor(1);
    Write(display, out + "/menu.png");
    fight.Add();
    if (!fight.Start()) {
        std::fprintf(stderr, "the devices never reached Level 1\n");
        return 1;
    }
    for (auto& p : fight.players) p->bot.moves = false;
    for (const Stop& stop : Stops) {
        host.app->In([&] {
            if (auto* self = ScriptedPlayer::Own()) self->Object().SetPosition(stop.at);
        });
        for (int frame = 0; frame < 4 * 60; ++frame) {
            fight.Hold(stop.enemies);
            fight.Play();
            fight.rig.Frames(1);
            if (frame % stop.every == stop.every - 1)
                Write(display, out + "/" + stop.name + "-" + std::to_string(frame) + ".png");
        }
    }

    // The effects, in the yard with nobody about, the bots standing still.
    for (auto& p : fight.players) p->bot.fights = false;
    const auto self = [&] { return ScriptedPlayer::Own(); };
    const auto hold = [&](Key key, bool down) {
        host.app->In([&] { InputSystem::Current().Feed(down ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key)); });
    };
    const auto press = [&](Key key, int frames) {
        hold(key, true);
        fight.rig.Frames(frames);
        hold(key, false);
    };
    // Each effect picture also says how the camera stands, so a shake shows as a turn between pictures of a
    // player who stands still.
    const auto picture = [&](const char* name, int frames) {
        fight.rig.Frames(frames);
        Write(display, out + "/effect-" + name + ".png");
        host.app->In([&] {
            if (Camera* camera = Camera::Main()) {
                const Vector3 turn = Math::EulerAngles(camera->Object().Rotation());
                const Vector3 at = camera->Object().Position();
                std::printf("  camera at (%.3f, %.3f, %.3f) turned (%.3f, %.3f, %.3f)\n", at.x, at.y, at.z, turn.x,
                            turn.y, turn.z);
            }
        });
    };
    host.app->In([&] {
        if (auto* me = self()) me->Object().SetPosition({0, 0, 8});
    });
    fight.Hold(0);
    fight.rig.RunFor(2);
    // A dash and the special shot start from a run.
    hold(Key::D, true);
    fight.rig.Frames(20);
    press(Key::Space, 1);
    picture("dash", 4);
    hold(Key::D, false);
    fight.rig.RunFor(2);
    host.app->In([&] {
        if (auto* me = self())
            me->HealthSystem()->RequestTakeDamageServerRpc(5, {0, 0, 1}, 0, Character::WeaponType::Pistol);
    });
    picture("hit", 2);
    fight.rig.RunFor(1);
    // The automatic and the special shot need the points that damage earns; the pictures want them now.
    host.app->In([&] {
        if (auto* spawner = self() ? self()->ProjectileSpawner() : nullptr)
            for (int i = 0; i < 200; ++i) spawner->TriggerOnDamageDealt(10);
    });
    press(Key::Q, 1);
    picture("standing", 30);
    hold(Key::Right, true);
    picture("akimbo-firing", 20);
    picture("akimbo-firing-2", 7);
    picture("akimbo-firing-3", 1);
    hold(Key::Right, false);
    fight.rig.RunFor(1);
    hold(Key::A, true);
    fight.rig.Frames(45);  // a special shot needs half a second of running
    press(Key::LeftShift, 1);
    for (int i = 0; i < 6; ++i) picture(("special-" + std::to_string(i)).c_str(), 8);
    for (int i = 0; i < 12; ++i) picture(("burst-" + std::to_string(i)).c_str(), 2);
    hold(Key::A, false);
    fight.rig.RunFor(2);
    press(Key::K, 1);
    picture("fallen", 90);
    host.app->In([&] {
        if (auto* me = self()) me->HealthSystem()->RequestReviveServerRpc(1.0f);
    });
    picture("revived", 8);
    return 0;
}
