// The level-environment keys, each once, in the order of a level file: the kind, the key in the file,
// the global every part of the game reads, its default, and whether a level file may leave it out
// (Omittable: it takes its default before every load; Level: it keeps the last level's value). The
// declarations, the definitions, the resets and SG's properties are all made from this one list.
#pragma once

// X(kind, key, GLOBAL, default, Omittable or Level), kind one of Int, Float, Bool, String.
// Notes on some of them: m_size, PLAYER_ID and FAKE_WORLD are stored only; LEVEL_ID names the scenario
// records that run; SIM_HEIGHT and SIM_WIDTH are the size of the simulation rectangle, which USE_RECT
// turns on; ROUND_WORLD wraps the world at +-WORLD_RADIUS; bodies below LOW_ATITUDE fall out of the
// world; CLOUDS and CLOUDS_WIND count clouds (CLOUDS_ALPHA is read, the clouds do not use it);
// DAY_TIME is in hours; without RENDER_SKY the frame is cleared to m_backcolor; ENV_EXTERNAL marks an
// outdoor level; hight_x, hight_y, low_x, low_y bound the arena (0 leaves a side open);
// m_backfilename1..3 name the background sprites.
#define LEVEL_KEYS(X)                                                                                        \
    X(Int, m_size, LEVEL_SIZE, 0, Level)                                                                     \
    X(Int, LEVEL_ID, LEVEL_ID, 0, Level)                                                                     \
    X(Int, PLAYER_ID, PLAYER_ID, 0, Level)                                                                   \
    X(Float, SIM_HEIGHT, SIM_HEIGHT, 1000, Level)                                                            \
    X(Float, SIM_WIDTH, SIM_WIDTH, 1000, Level)                                                              \
    X(Float, DAY_TIME, DAY_TIME, 8.0f, Level)                                                                \
    X(Bool, RENDER_SKY, RENDER_SKY, true, Omittable)                                                         \
    X(Int, CLOUDS, CLOUDS, 100, Level)                                                                       \
    X(Int, CLOUDS_WIND, CLOUDS_WIND, 100, Level)                                                             \
    X(Int, CLOUDS_TYPE, CLOUDS_TYPE, 0, Level)                                                               \
    X(Float, CLOUDS_ATITUDE, CLOUDS_ATITUDE, 0.85f, Level)                                                   \
    X(Float, CLOUDS_SPRED, CLOUDS_SPRED, 60, Level)                                                          \
    X(Float, CLOUDS_ALPHA, CLOUDS_ALPHA, 1.0f, Level)                                                        \
    X(Bool, USE_RECT, USE_RECT, false, Level)                                                                \
    X(Bool, ROUND_WORLD, ROUND_WORLD, false, Level)                                                          \
    X(Bool, FAKE_WORLD, FAKE_WORLD, false, Level)                                                            \
    X(Float, WORLD_RADIUS, WORLD_RADIUS, 2000, Level)                                                        \
    X(Float, LOW_ATITUDE, LOW_ATITUDE, 1000, Level)                                                          \
    X(Float, WIND_FORCE, WIND_FORCE, 15000, Level)                                                           \
    X(Float, AMBIENT_LIGHT, AMBIENT_LIGHT, 0, Level)                                                         \
    X(Bool, AMBIENT_COLOR_TOP, AMBIENT_COLOR_TOP, true, Level)                                               \
    X(Float, DAY_SPEED, DAY_SPEED, 0.01f, Omittable)                                                         \
    X(Bool, ENV_EXTERNAL, ENV_EXTERNAL, false, Level)                                                        \
    X(Float, CRITICAL_SHOCK, CRITICAL_SHOCK, 100, Level)                                                     \
    X(Float, FAME_EFFECT, FAME_EFFECT, 1.0f, Omittable)                                                      \
    X(Float, CROWD_REACT, CROWD_REACT, 1.0f, Omittable)                                                      \
    X(Float, hight_x, LEVEL_HIGHT_X, 0, Omittable)                                                           \
    X(Float, hight_y, LEVEL_HIGHT_Y, 0, Omittable)                                                           \
    X(Float, low_x, LEVEL_LOW_X, 0, Omittable)                                                               \
    X(Float, low_y, LEVEL_LOW_Y, 0, Omittable)                                                               \
    X(Int, m_backcolor, LEVEL_BACKCOLOR, 0, Level)                                                           \
    X(String, m_backfilename1, LEVEL_BACKFILENAME1, "", Level)                                               \
    X(String, m_backfilename2, LEVEL_BACKFILENAME2, "", Level)                                               \
    X(String, m_backfilename3, LEVEL_BACKFILENAME3, "", Level)                                               \
    X(String, AMBIENT_NAME_01, AMBIENT_NAME_01, "", Level)                                                   \
    X(String, AMBIENT_NAME_02, AMBIENT_NAME_02, "", Level)                                                   \
    X(String, CROWD_SOUND, CROWD_SOUND, "", Level)                                                           \
    X(String, CROWD_MUSIC, CROWD_MUSIC, "", Level)                                                           \
    X(Float, CROWD_BPM, CROWD_BPM, 131.176f, Level)                                                          \
    X(Int, STD_BACKGROUND, STD_BACKGROUND, 0, Level)
