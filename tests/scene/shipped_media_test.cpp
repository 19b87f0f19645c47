#include "scene/font.h"
#include "scene/particle_system.h"
#include "scene/resource_manager.h"
#include "scene/sprite.h"
#include "scene_support.h"
#include "../support/read_png.h"

#include <cmath>
#include <filesystem>
#include <set>

namespace shipped_media_test {

using namespace scene_test;

// The game's own "media.script" parses without an error line and every entry can be made.
TEST(ShippedMedia, ParsesAndEveryEntryLoads) {
    HeadlessEngineScope engine;
    TempGameDir logs{TempGameDir::without_game_log}; // the engine log goes here; the data folder is only read
    EngineLog log(engine.get(), logs.file("engine.log"));
    std::filesystem::current_path(ZARVOLETH_DATA);
    {
        ResourceManager rm("media.script");
        EXPECT_TRUE(rm.precache(3));
        EXPECT_TRUE(rm.precache(0));
        int entries = 0;
        for (int kind = RES_RESOURCE; kind < RES_KINDS; ++kind)
            for (ResourceEntry* e = rm.first(kind); e; e = e->next, ++entries)
                EXPECT_NE(e->handle, 0u) << e->name;
        EXPECT_GT(entries, 100);

        for (const char* name : {"font_text4", "font_text4_blur", "font_small4", "font_small4_blur"}) {
            Font* f = rm.get_font(name);
            ASSERT_NE(f, nullptr) << name;
            EXPECT_NE(f->texture(), 0u) << name;
            EXPECT_GT(f->height(), 0) << name;
            // Every Latin and Cyrillic letter of Windows-1251 has its glyph.
            for (int c = 'A'; c <= 'Z'; ++c)
                EXPECT_NE(f->glyph((unsigned char)c), nullptr) << name << " " << c;
            for (int c = 0xC0; c <= 0xFF; ++c)
                EXPECT_NE(f->glyph((unsigned char)c), nullptr) << name << " " << c;
            EXPECT_NE(f->glyph(0xA8), nullptr) << name; // Ё
            // The coin symbols of the pilots' bubbles: a coin won and a coin spent.
            EXPECT_NE(f->glyph(0x80), nullptr) << name;
            EXPECT_NE(f->glyph(0x7F), nullptr) << name;
        }
        // Sprites sit inside their textures.
        for (ResourceEntry* e = rm.first(RES_SPRITE); e; e = e->next) {
            Sprite* s = rm.get_sprite(e->name.c_str());
            ASSERT_NE(s, nullptr) << e->name;
            EXPECT_NE(s->texture(), 0u) << e->name;
            EXPECT_LE(s->x() + s->width(), s->texture_width()) << e->name;
            EXPECT_LE(s->y() + s->height(), s->texture_height()) << e->name;
        }
    }
    std::filesystem::current_path(logs.dir());
    EXPECT_EQ(log.lines(false), std::vector<std::string>{});
}

// The sprites and animations of the start-up and level groups sit on one atlas page, so a level
// frame draws them without changing texture; only the editor's palettes have a page of their own. On
// each page every rectangle keeps a transparent ring of a pixel and no two rings overlap, so filtering
// at an edge never reaches a neighbour.
TEST(ShippedMedia, SpritesShareOnePageWithClearGaps) {
    HeadlessEngineScope engine;
    TempGameDir logs{TempGameDir::without_game_log};
    std::filesystem::current_path(ZARVOLETH_DATA);
    struct Page {
        const char* texture;
        const char* file;
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
    };
    Page pages[] = {{"shared", "Media/Sprites/shared.png"}, {"palettes", "Media/Sprites/palettes.png"}};
    for (Page& p : pages) ASSERT_TRUE(test_support::read_png(p.file, p.w, p.h, p.rgba)) << p.file;
    {
        ResourceManager rm("media.script");
        ASSERT_TRUE(rm.precache(0));
        struct Box {
            int x0, y0, x1, y1; // the rectangle with its ring, ends excluded
            std::string name;
        };
        std::vector<Box> boxes[2];
        const HTEXTURE handles[2] = {rm.get_texture("shared"), rm.get_texture("palettes")};
        auto take = [&](const std::string& name, const Sprite* s, int frames) {
            const int page = s->texture() == handles[1] ? 1 : 0;
            EXPECT_EQ(s->texture(), handles[page]) << name;
            EXPECT_EQ(s->texture_width(), float(pages[page].w)) << name;
            EXPECT_EQ(s->texture_height(), float(pages[page].h)) << name;
            const int x = int(std::lround(s->x())), y = int(std::lround(s->y()));
            const int rw = int(std::lround(s->width())) * frames, rh = int(std::lround(s->height()));
            boxes[page].push_back({x - 1, y - 1, x + rw + 1, y + rh + 1, name});
        };
        for (ResourceEntry* e = rm.first(RES_SPRITE); e; e = e->next)
            take(e->name, rm.get_sprite(e->name.c_str()), 1);
        for (ResourceEntry* e = rm.first(RES_ANIMATION); e; e = e->next) {
            Animation* a = rm.get_animation(e->name.c_str());
            a->set_frame(0);
            take(e->name, a, a->frames());
        }
        for (int page = 0; page < 2; ++page) {
            const Page& p = pages[page];
            EXPECT_FALSE(boxes[page].empty()) << p.file;
            for (const Box& b : boxes[page]) {
                for (int y = b.y0; y < b.y1; ++y)
                    for (int x = b.x0; x < b.x1; ++x) {
                        const bool ring = x == b.x0 || y == b.y0 || x == b.x1 - 1 || y == b.y1 - 1;
                        if (!ring || x < 0 || y < 0 || x >= p.w || y >= p.h) continue;
                        ASSERT_EQ(p.rgba[(size_t(y) * size_t(p.w) + size_t(x)) * 4 + 3], 0)
                            << b.name << " at " << x << "," << y;
                    }
                for (const Box& o : boxes[page]) {
                    if (&o == &b) continue;
                    EXPECT_FALSE(b.x0 + 1 < o.x1 - 1 && o.x0 + 1 < b.x1 - 1 && b.y0 + 1 < o.y1 - 1 &&
                                 o.y0 + 1 < b.y1 - 1)
                        << b.name << " overlaps " << o.name;
                }
            }
        }
    }
    std::filesystem::current_path(logs.dir());
}

// Every particle file of the effect channels is there and reads as an emitter info.
TEST(ShippedMedia, ParticleFilesOfTheEffectChannels) {
    HeadlessEngineScope engine;
    TempGameDir logs{TempGameDir::without_game_log};
    std::filesystem::current_path(ZARVOLETH_DATA);
    const char* files[] = {
        "dust",
        "smoke",
        "smoke_gun",
        "smoke_blast",
        "smoke_explo",
        "smoke_bullet",
        "smoke_yani",
        "cloud_black",
        "cloud_blast",
        "cloud_pishal",
        "cloud_rocket",
        "sparcles_blast",
        "fire_blast",
        "fire_explo",
        "ice_breath",
        "fire",
        "fire2",
        "fire_fast",
        "vertigo",
        "sparcles",
        "sparcles2",
        "sparcles4",
        "sparcles_green",
        "warp",
        "sparcles_halo",
        "blood",
        "fire_gun",
        "blast",
        "blast_mortar",
        "blast_pishal",
        "magic",
        "magic_blast",
        "soul2",
        "ice",
        "snowfall",
        "ice_sparcles",
        "ice_blow",
        "ice_blow2",
        "goldy",
        "shock",
        "shepa",
        "console",
        "energy",
        "fury",
        "fury_blast",
        "green_blast",
        "combo",
        "flyes",
        "roses_dance",
        "firework",
        "fire_large",
        "blood_green",
        "blood_yellow",
        "blood_red",
        "blood_spray_red",
        "impact_dust",
        "plancs",
        "sophit_parts",
        "rifle_post_effect",
        "flash",
    };
    EXPECT_EQ(sizeof files / sizeof files[0], 60u);
    for (const char* name : files) {
        std::string path = std::string("Media/Particles/") + name + ".psi";
        uint32_t size = 0;
        void* data = engine->resource_load(path.c_str(), &size);
        ASSERT_NE(data, nullptr) << path;
        EXPECT_EQ(size, 128u) << path;
        ParticleSystemInfo info;
        EXPECT_TRUE(decode_psi(data, size, info)) << path;
        EXPECT_GT(info.particle_life_max, 0) << path;
        EXPECT_GE(info.particle_life_max, info.particle_life_min) << path;
        engine->resource_free(data);
    }
    std::filesystem::current_path(logs.dir());
}

// The particle files and sprites that bodies start their own effects with (a flare, burning, smoke,
// sparks, splinters) are all shipped: a missing one leaves the effect unseen with an error line.
TEST(ShippedMedia, TheBodiesOwnEffectsFindTheirFilesAndSprites) {
    HeadlessEngineScope engine;
    TempGameDir logs{TempGameDir::without_game_log};
    std::filesystem::current_path(ZARVOLETH_DATA);
    const char* effects[][2] = {
        {"flare", "flare"},
        {"flare_sparcles", "sparcle"},
        {"vortex", "glare_ignus"},
        {"vortex_mini", "glare_ignus"},
        {"rage", "z"},
        {"oskolki", "oskolok_02"},
        {"fire", "fire"},
        {"smoke", "smoke"},
        {"sparcles", "sparcle"},
        {"flash", "sparke"},
        {"shock", "shock"},
        {"lifeup_01", "energy"},
        {"skol", "stone_part"},
        {"impact_dust", "rem_shepka_1"},
    };
    {
        ResourceManager rm("media.script");
        ASSERT_TRUE(rm.precache(3));
        ASSERT_TRUE(rm.precache(1));
        for (auto& e : effects) {
            const std::string path = std::string("Media/Particles/") + e[0] + ".psi";
            uint32_t size = 0;
            void* data = engine->resource_load(path.c_str(), &size);
            EXPECT_NE(data, nullptr) << path;
            if (data) engine->resource_free(data);
            EXPECT_NE(rm.get_sprite(e[1]), nullptr) << e[1];
        }
    }
    std::filesystem::current_path(logs.dir());
}

} // namespace shipped_media_test
