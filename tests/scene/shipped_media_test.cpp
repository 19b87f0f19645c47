#include "scene/font.h"
#include "scene/particle_system.h"
#include "scene/resource_manager.h"
#include "scene/sprite.h"
#include "scene_support.h"

#include <filesystem>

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
