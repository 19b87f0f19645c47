// The level state: everything that belongs to the level now being played. Each folder keeps its
// per-level values in one struct of its own and adds it here when it registers; a level load puts every
// struct back in place with one call, lowest folder first, so a folder's reset may rely on the folders
// below it being reset already. The global names the game uses (STAGE_RESULT, g_camera, ...) refer into
// those structs, so resetting a struct resets them all and none can be forgotten.
//
// What changes with the level and stays outside, and why:
// - the level keys (LEVEL_KEYS, scene/level_keys.h): the level file's own values, like configuration
//   keys of the level; the scene's part gives those a file may leave out their defaults, the others keep
//   the last level's on purpose, and DAY_TIME runs on with the sky;
// - the physics world (g_physics_world and its names): one object of its own, emptied by the level load
//   around the file, with the old tree;
// - the sky (g_sky): its sprites and stars are the video task's; the scene's part empties its rays and
//   clouds and its begin makes the new level's clouds;
// - the frame's lists (core/frame_buffers.h): rebuilt every frame; the core's part frees them;
// - the running scenario records (g_running_scripts): the profiles' records, chosen again by the profile
//   load that follows the level file;
// - g_current_level: the level's name, set by the load itself once the level stands;
// - the quit menu (g_quit_menu, g_quit_menu_up) and the menu mode (g_menu_mode): closed by their own
//   operations, which also resume the tasks the menu holds; a load clears only the quit request;
// - g_key_space: the load clears the other key flags; Space stays as the key is;
// - g_meter_mesh: the mesh of the HUD's meter, which the HUD will own and set with its meter;
// - the sounds and effects playing (SX, FX): the level load lets them go before the reset.
// Values that only live for a frame or a hit (g_ai_scratch, g_ai_events, g_impact_point, g_ambient_color)
// and values of the whole run (g_barrel_index, g_speed_record, g_blackout_angle) are not level state.
#pragma once

#include "core/players.h"
#include "core/stage.h"

// The folders that keep a part of the level state, in the order their parts are reset.
enum class LevelFolder { core, scene, physics, actors, content, ui, scenario, editor, app };

// What a reset is for: a level load (the stage keeps what it keeps across levels), or a run starting
// afresh (every value back to its start, as a test wants it).
enum class LevelReset { load, fresh };

// A folder's part of the level state.
struct LevelPart {
    LevelFolder folder = LevelFolder::core;
    // Puts the folder's struct back in place. A level load runs it before the new level's file is read.
    void (*reset)(LevelReset how) = nullptr;
    // What the folder starts from the new level's own values, once its file has been read; may be null.
    void (*begin)() = nullptr;
};

class LevelState {
  public:
    static constexpr int MOST_PARTS = 12;

    // Adds a folder's part in the folders' order; a folder that adds its part again replaces it, so
    // registration may run twice.
    void add(const LevelPart& part);
    // Every part's reset, lowest folder first.
    void reset(LevelReset how = LevelReset::load);
    // Every part's begin, lowest folder first.
    void begin();

    int size() const { return m_count; }
    const LevelPart& part(int index) const { return m_parts[index]; }

  private:
    LevelPart m_parts[MOST_PARTS] = {};
    int m_count = 0;
};

// The game's level state. It needs no code to start (constinit), so a registration that runs while the
// program starts may already add its part.
extern LevelState g_level;

// The core's per-level values beside the stage.
struct CoreLevel {
    // The players of the level (core/players.h).
    std::vector<PlayerRow> players;
    // The smoothed crowd excitement, 0 to just below 100: the crowd level that the improvements charge
    // from and that picks the metal of the coins a struck body drops.
    float excitement = 0;
    // Key states of the keyboard handler that a level starts without.
    bool key_shift = false, key_ctrl = false, key_alt = false, key_enter = false, key_escape = false;
    bool key_left = false, key_up = false, key_right = false, key_down = false;
    // Pointers push the camera; the scenario and the shop switch it.
    bool cursor_scroll = true;
    // The help or the quit menu is asked for.
    bool quit_requested = false;
};

// The core's level state: the stage and the values above.
extern StageState g_stage;
extern CoreLevel g_core_level;

// The smoothed crowd excitement (also named g_crowd_excitement: the crowd level).
extern float& g_excitement;
extern float& g_crowd_excitement;

// Adds the core's part: the stage (STAGE::clear), the values above, CORE_TIMEWRAP back to 1 and the
// frame's lists of bodies freed.
void add_core_level_part();
