// Pictures of Level 1 as a player sees it, for judging the look by eye: the real game on two devices of one
// in-memory network, the host drawn offscreen at 1280×720. Its player is put down in each area in turn, with
// enemies held around it, and fights where it stands; a picture is written a few times a stop.
// Usage: look-shots OUT-FOLDER

#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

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
    Tracked drawing;
    std::unique_ptr<Display> display;
    std::string error;
    Fight::Player& host = fight.Add([&](TestApp& t) { display = OpenOffscreen(t, drawing, 1280, 720, error); });
    if (!display) {
        std::fprintf(stderr, "no display: %s\n", error.c_str());
        return 1;
    }
    fight.rig.RunFor(1);
    Write(*display, out + "/menu.png");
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
                Write(*display, out + "/" + stop.name + "-" + std::to_string(frame) + ".png");
        }
    }
    return 0;
}
