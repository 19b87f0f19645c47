// The shapes of the editor's rock object files and the sprites their pieces draw, shared by the level
// tool (which writes the files) and the media tool (which draws each sprite at its piece's size).
#pragma once

#include <string>

struct RockSpec {
    float width;
    float height;
    int sides; // -1 a box
    float density2;
};

// Rocks, urchin, floors, columns, tops and road stones stand still and collide; stones fall when woken.
inline RockSpec rock_spec(const std::string& name, int index) {
    const float k = float(index % 6);
    if (name.rfind("rock", 0) == 0) return {70 + 8 * k, 50 + 6 * k, 5 + index % 4, 0};
    if (name == "urchin1") return {48, 48, 8, 0};
    if (name.rfind("floor", 0) == 0) return {180 + 20 * k, 28, -1, 0};
    if (name.rfind("column", 0) == 0) return {36, 150 + 20 * k, -1, 0};
    if (name.rfind("top", 0) == 0) return {110 + 10 * k, 36, 6, 0};
    if (name.rfind("road_stone", 0) == 0) return {96, 22, -1, 0};
    return {18 + 3 * k, 14 + 2 * k, 5 + index % 4, 50}; // stone1..17
}

// Each rock file draws a sprite of its own name, drawn at the rock's size.
inline std::string rock_sprite(const std::string& name) {
    return "obj_" + name;
}

// The constructions' planks: boards lie along x, posts stand along y; a plank scales the one that
// matches its lie to its own size.
constexpr int CONSTR_PLANK_VARIANTS = 3;
constexpr float CONSTR_BOARD_W = 64, CONSTR_BOARD_H = 16;
constexpr float CONSTR_POST_W = 16, CONSTR_POST_H = 64;
inline std::string constr_plank_sprite(bool board, int variant) {
    return std::string(board ? "constr_board_0" : "constr_post_0") +
           char('1' + variant % CONSTR_PLANK_VARIANTS);
}
