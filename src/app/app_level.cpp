// Changing the level: the level file is read into the scene graph in place of the old level.
#include "app/app.h"

#include "core/config.h"
#include "core/factory.h"
#include "core/frame_buffers.h"
#include "core/game_file.h"
#include "core/log.h"
#include "physics/physics_world.h"
#include "scene/sg.h"
#include "scene/video_task.h"

bool APP::reload_sg(const std::string& name) {
    std::string path;
    bool ok = g_sg && resolve_game_file("Data/Levels/" + name, path);
    // The old level's bodies go with the old tree: nothing may walk them any more, and what the world
    // kept of them goes too.
    g_physics_world.clear();
    if (ok) {
        sg_reset_level_omissions();
        ok = load_object(g_sg, path);
        g_physics_world.clear();
    }
    if (!ok) {
        Log::write(0, 3, "ERROR: reload_sg failed, for %s", path.empty() ? name.c_str() : path.c_str());
        CORE_LOAD_LEVEL.clear();
        exit_game();
        return false;
    }
    Log::write(1, 2, "SG reload successful with %s.", path.c_str());
    g_sg->load();
    render_level_reset();
    Log::write(1, 2, "APP::reload_sg finished successfull with %s.", name.c_str());
    Log::write(1, 2, "@");
    return true;
}
