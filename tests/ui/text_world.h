// A small world for the rich-text tests: a headless engine in a temporary folder, two fonts as the
// font table (font 0: glyphs 10 pixels wide and "i" 6, lines 12 high; font 1 the same on another
// texture, 16 high, the one scaled copies take), and a resource manager holding a sprite "gem" (32 x 40,
// hot spot in the middle), an animation "spin" (4 frames of 16 x 16 at 10 per second) and a 4 x 4
// distortion mesh "panel", and the portrait pieces "face", "face_back" and "back" (8 frames).
// Everything is put back when it ends.
#pragma once

#include "core/kernel.h"
#include "engine/engine_backend.h"
#include "scene/font.h"
#include "scene/font_table.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sprite.h"
#include "ui/button.h"
#include "../support/frame_calls.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ui_test {

// The description of a test font: codes 32..126 have glyphs 40 wide ("i" 24), 10 and 6 pixels at the
// quarter scale the text uses.
inline std::string font_description(const char* texture, int height) {
    std::string d = std::string(texture) + " " + std::to_string(height) + " -32";
    for (int c = 32; c < 127; ++c) d += c == 'i' ? " 24" : " 40";
    return d;
}

struct TextWorld {
    HeadlessEngineScope engine;
    test_support::TempGameDir dir{test_support::TempGameDir::with_game_log};
    std::unique_ptr<Font> font0, font1;
    std::unique_ptr<ResourceManager> resources;
    std::vector<Font*> saved_fonts = CORE_FONTS;
    ResourceManager* saved_resources = g_resources;
    float saved_dt = g_real_dt;

    TextWorld() {
        dir.png("a.png", 1024, 256);
        dir.png("b.png", 1024, 512);
        dir.png("t.png", 128, 128);
        dir.write("a.fnt", font_description("a.png", 48));
        dir.write("b.fnt", font_description("b.png", 64));
        font0 = std::make_unique<Font>("a.fnt");
        font1 = std::make_unique<Font>("b.fnt");
        CORE_FONTS = {font0.get(), font1.get()};
        dir.write("test.script",
                  "Texture \"t\" { filename = \"t.png\" }\n"
                  "Sprite \"gem\" { texture = \"t\" rect = 0, 0, 32, 40 hotspot = 16, 20 }\n"
                  "Animation \"spin\" { texture = \"t\" rect = 0, 64, 16, 16 frames = 4 fps = 10 "
                  "mode = LOOP }\n"
                  "Distortion \"panel\" { texture = \"t\" rect = 0, 0, 48, 48 mesh = 4, 4 }\n"
                  "Sprite \"face\" { texture = \"t\" rect = 0, 0, 128, 128 }\n"
                  "Sprite \"face_back\" { texture = \"t\" rect = 0, 0, 16, 16 hotspot = 8, 8 }\n"
                  "Animation \"back\" { texture = \"t\" rect = 0, 96, 8, 8 frames = 8 fps = 1 }\n");
        resources = std::make_unique<ResourceManager>("test.script");
        g_resources = resources.get();
    }
    ~TextWorld() {
        CORE_FONTS = saved_fonts;
        g_resources = saved_resources;
        g_real_dt = saved_dt;
    }

    // The quads drawn by `draw` on one screen scene.
    template <class F> std::vector<EngineCall> quads(F&& draw) {
        return test_support::draw_quads(engine.get(), std::forward<F>(draw));
    }
};

// A scene with its world layer, the one the game's objects are added to.
struct Scene {
    SG sg;
    Scene() { sg.add_to_root(new Node()); }
};

// The bytes of a line header.
inline std::string header(int width, int rise, int align, int gap, int spaces, int extra) {
    const int biased = extra + 32000;
    return std::string{'~',         char(1),   char(width >> 8), char(width & 255), char(rise),
                       char(align), char(gap), char(spaces),     char(biased >> 8), char(biased & 255)};
}

// A quad's left edge.
inline float left_of(const EngineCall& q) {
    return q.v[0].x;
}

} // namespace ui_test
