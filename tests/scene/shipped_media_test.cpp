#include "scene/font.h"
#include "scene/resource_manager.h"
#include "scene/sprite.h"
#include "scene_support.h"

#include <filesystem>

using namespace scene_test;

// The game's own "media.script" parses without an error line and every entry can be made.
TEST(ShippedMedia, ParsesAndEveryEntryLoads) {
    HeadlessEngineScope engine;
    GameDir logs; // the engine log goes here; the data folder is only read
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
    std::filesystem::current_path(logs.path);
    EXPECT_EQ(log.lines(false), std::vector<std::string>{});
}
