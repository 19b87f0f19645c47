// A small world for the screen-furniture tests: the text world's engine and fonts, a scene with its world
// layer, a fresh level, and a resource manager whose letter sprites "bl_A" .. "bl_H" are 60 pixels wide
// and "bl_W" 120 (no other character has one), with the booth's and the panel's sprites.
#pragma once

#include "core/kernel.h"
#include "scene/resource_manager.h"
#include "text_world.h"
#include "../support/fresh_level.h"

#include <memory>
#include <string>

namespace ui_test {

struct OverlayWorld {
    TextWorld text;
    test_support::FreshLevel level;
    Scene scene;
    std::unique_ptr<ResourceManager> resources;
    float saved_game_dt = g_game_dt;

    OverlayWorld() {
        std::string script = "Texture \"t\" { filename = \"t.png\" }\n";
        for (char c = 'A'; c <= 'H'; ++c)
            script += std::string("Sprite \"bl_") + c +
                      "\" { texture = \"t\" rect = 0, 0, 60, 60 hotspot = 30, 30 }\n";
        script += "Sprite \"bl_W\" { texture = \"t\" rect = 0, 0, 120, 60 hotspot = 60, 30 }\n";
        for (const char* name : {"brown", "korona", "korona_back_06", "kart_kolodka", "black_ring", "empty"})
            script += std::string("Sprite \"") + name + "\" { texture = \"t\" rect = 0, 0, 32, 32 }\n";
        text.dir.write("overlays.script", script);
        resources = std::make_unique<ResourceManager>("overlays.script");
        g_resources = resources.get();
    }
    ~OverlayWorld() {
        g_resources = text.saved_resources;
        g_game_dt = saved_game_dt;
    }

    // The world layer's children.
    int world_count() const { return int(scene.sg.world()->m_children.size()); }
};

// The mesh width a letter sprite of that width gets: a four-point ellipse of 0.65 of the sprite.
inline float letter_width(float sprite_width) {
    return 2 * 0.65f * sprite_width * 0.70710678f;
}

} // namespace ui_test
