// Writes the shipped level files with the game's own classes: each level is SG in .seria text, a
// root (id 1) whose first child is the world layer (id 2) holding the level's bodies.
// Usage: tool_make_levels [output folder]   (default: data/Data/Levels)

#include "core/factory.h"
#include "core/log.h"
#include "core/node.h"
#include "scene/graphics.h"
#include "scene/sg.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// One body of a level: id, position and the sprite that shows it (empty: none yet).
struct BodySpec {
    int64_t id;
    float x, y;
    const char* sprite;
};

// One level: its file, id and environment, and its bodies.
struct LevelSpec {
    const char* file;
    int level_id;
    float day_time;
    bool render_sky;
    bool external;
    float arena[4]; // hight_x, hight_y, low_x, low_y
    std::vector<BodySpec> bodies;
};

// The ids of the title scenes are below 10; arenas start at 10.
const LevelSpec LEVELS[] = {
    {"LANGSELECT.seria",
     1,
     12.0f,
     true,
     false,
     {0, 0, 0, 0},
     {{100, 0, 0, ""}, {101, -200, 120, ""}, {102, 200, 120, ""}}},
    {"PRESCREEN.seria", 2, 18.5f, true, true, {0, 0, 0, 0}, {{100, 0, 200, ""}, {101, -250, 150, ""}}},
    {"MENUE.seria",
     3,
     20.0f,
     true,
     true,
     {0, 0, 0, 0},
     {{100, 0, 250, ""}, {101, -300, 200, ""}, {102, 300, 200, ""}}},
    {"ARIA.seria",
     10,
     14.0f,
     true,
     true,
     {1200, 600, -1200, -600},
     {{100, 0, 500, ""},
      {101, -600, 300, ""},
      {102, 600, 300, ""},
      {103, -250, 420, ""},
      {104, 250, 420, ""}}},
};

bool write_level(const LevelSpec& spec, const std::filesystem::path& folder) {
    sg_reset_level_defaults();
    SG sg;
    Node* world = new Node();
    world->set_id(2);
    sg.add_to_root(world);
    for (const BodySpec& b : spec.bodies) {
        Graphics* g = new Graphics();
        g->setup(b.x, b.y, b.sprite);
        g->set_id(b.id);
        sg.add(g);
    }
    LEVEL_ID = spec.level_id;
    DAY_TIME = spec.day_time;
    RENDER_SKY = spec.render_sky;
    ENV_EXTERNAL = spec.external;
    LEVEL_HIGHT_X = spec.arena[0];
    LEVEL_HIGHT_Y = spec.arena[1];
    LEVEL_LOW_X = spec.arena[2];
    LEVEL_LOW_Y = spec.arena[3];
    const std::string path = (folder / spec.file).string();
    if (!save_object(&sg, path)) {
        std::fprintf(stderr, "make_levels: can't write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "data/Data/Levels";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool ok = true;
    for (const LevelSpec& spec : LEVELS) ok = write_level(spec, folder) && ok;
    return ok ? 0 : 1;
}
