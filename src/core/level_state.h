// The level state: everything that belongs to the level now being played. Each folder keeps its
// per-level values in one struct of its own and adds it here when it registers; a level load puts every
// struct back in place with one call, lowest folder first, so a folder's reset may rely on the folders
// below it being reset already. The global names the game uses (STAGE_RESULT, g_camera, ...) refer into
// those structs, so resetting a struct resets them all and none can be forgotten.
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
