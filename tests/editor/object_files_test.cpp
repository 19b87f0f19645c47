// The shipped object files of the ROCKS and CONSTR palettes: each loads as its class, names a sprite of
// the resource script and has convex pieces the collision test takes.
#include "core/factory.h"
#include "core/mesh.h"
#include "editor/editor.h"
#include "editor/pallet_tables.h"
#include "editor/pallets.h"
#include "physics/frame.h"

#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace object_files_test {

namespace {

std::string shipped(const std::string& name) {
    return (std::filesystem::path(ZARVOLETH_DATA) / name).string();
}

std::string media_script() {
    std::ifstream in(shipped("media.script"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void expect_piece(const Body& b, const std::string& script) {
    EXPECT_FALSE(b.m_spritename.empty());
    EXPECT_NE(script.find("Sprite \"" + b.m_spritename + "\""), std::string::npos) << b.m_spritename;
    ASSERT_NE(b.m_mesh, nullptr);
    const int n = b.m_mesh->m_size;
    EXPECT_GE(n, 3);
    EXPECT_LE(n, MESHING_MAX_VERTICES);
    // Convex: every turn goes the same way.
    int sign = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2 a = b.m_mesh->m_vertices[size_t(i)], c = b.m_mesh->m_vertices[size_t((i + 1) % n)],
                   d = b.m_mesh->m_vertices[size_t((i + 2) % n)];
        const float cross = (c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x);
        if (std::abs(cross) < 1e-4f) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        EXPECT_EQ(s, sign) << "corner " << i;
    }
}

} // namespace

TEST(ObjectFiles, EveryRockAndConstructionLoadsAsItsClassWithASpriteAndConvexPieces) {
    const std::string script = media_script();
    ASSERT_FALSE(script.empty());
    for (const char* name : ROCK_FILES) {
        SCOPED_TRACE(name);
        Body rock;
        ASSERT_TRUE(load_object(&rock, shipped(std::string(ROCK_FOLDER) + name + ".seria")));
        expect_piece(rock, script);
    }
    for (const char* name : CONSTRUCTION_FILES) {
        SCOPED_TRACE(name);
        Frame frame;
        ASSERT_TRUE(load_object(&frame, shipped(std::string(CONSTRUCTION_FOLDER) + name + ".seria")));
        ASSERT_FALSE(frame.m_children.empty());
        for (Node* child : frame.m_children) {
            auto* b = dynamic_cast<Body*>(child);
            ASSERT_NE(b, nullptr);
            expect_piece(*b, script);
        }
    }
}

// The BUILDS and ROCKS palettes draw sprites of the resource script; those on the editor's own page are
// drawn at the size of their entry's shape, so a prototype shows exactly what it collides with.
TEST(ObjectFiles, EverySpriteOfTheBuildsAndRocksPalettesIsDeclaredAtItsShapesSize) {
    const std::string script = media_script();
    ASSERT_FALSE(script.empty());
    auto expect_sprite = [&](const char* name, int width, int height) {
        SCOPED_TRACE(name);
        const size_t at = script.find(std::string("Sprite \"") + name + "\" {");
        ASSERT_NE(at, std::string::npos);
        char texture[32] = {};
        int x = 0, y = 0, w = 0, h = 0;
        ASSERT_EQ(std::sscanf(script.c_str() + at + std::strlen(name) + 11,
                              " texture = \"%31[a-z]\" rect = %d, %d, %d, %d", texture, &x, &y, &w, &h),
                  5);
        if (std::string(texture) == "palettes") {
            EXPECT_EQ(w, width);
            EXPECT_EQ(h, height);
        }
    };
    int on_own_page = 0;
    for (const BuildsEntry& e : BUILDS_ENTRIES)
        if (e.sprite) expect_sprite(e.sprite, e.width, e.height);
    for (const SpriteRock& r : SPRITE_ROCKS) expect_sprite(r.sprite, r.width, r.height);
    for (size_t at = 0; (at = script.find("texture = \"palettes\"", at)) != std::string::npos; ++at)
        ++on_own_page;
    // The page holds the palettes' sprites, not a handful.
    EXPECT_GT(on_own_page, 150);
    EXPECT_NE(script.find("Texture \"palettes\" { filename = \"Media/Sprites/palettes.png\""),
              std::string::npos);
}

} // namespace object_files_test
