// The shipped object files of the ROCKS and CONSTR palettes: each loads as its class, names a sprite of
// the resource script and has convex pieces the collision test takes.
#include "core/factory.h"
#include "core/mesh.h"
#include "editor/editor.h"
#include "editor/pallets.h"
#include "physics/frame.h"

#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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
