// The objects of the start-up and menu levels that their scenes find by role; the campaign table's rows
// (menus.cpp) place them under these same ids.
#pragma once

#include <cstdint>

// MENUE.seria (scene 3): backdrop, curtain and shade; the five profile slots' spots, card places and slot
// objects; the anchor of the game-mode picture.
namespace main_menu {
// The title pages' theme and the menu's music, which the scene plays.
inline constexpr const char* THEME = "intro";
inline constexpr const char* MUSIC = "menue";
inline constexpr const char* SOUNDS[] = {THEME, MUSIC};
inline constexpr int64_t BACKDROP = 0x1E34C40B;
inline constexpr int64_t CURTAIN = int64_t(0xFFFFFFFFE505A35Dull);
inline constexpr int64_t SHADE = int64_t(0xFFFFFFFFE0276652ull);
inline constexpr int64_t SLOT_SPOTS[5] = {100, 101, 102, 103, 104};
inline constexpr int64_t CARD_PLACES[5] = {1000, 1001, 1002, 1003, 1004};
inline constexpr int64_t SLOT_OBJECTS[5] = {0x5D03ED6B, int64_t(0xFFFFFFFF946B6BE8ull),
                                            int64_t(0xFFFFFFFFBF0591B4ull), 0x235B3375,
                                            int64_t(0xFFFFFFFFE416ECAAull)};
inline constexpr int64_t GAME_MODE_ANCHOR = 0x57F0A6C;
// What scene 3 looks up, the game-mode anchor of its mode page with the rest.
inline constexpr int64_t FOUND[] = {BACKDROP,        CURTAIN,         SHADE,           SLOT_SPOTS[0],
                                    SLOT_SPOTS[1],   SLOT_SPOTS[2],   SLOT_SPOTS[3],   SLOT_SPOTS[4],
                                    CARD_PLACES[0],  CARD_PLACES[1],  CARD_PLACES[2],  CARD_PLACES[3],
                                    CARD_PLACES[4],  SLOT_OBJECTS[0], SLOT_OBJECTS[1], SLOT_OBJECTS[2],
                                    SLOT_OBJECTS[3], SLOT_OBJECTS[4], GAME_MODE_ANCHOR};
} // namespace main_menu
