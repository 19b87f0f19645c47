// The shipped data of the screen furniture: every sprite, animation and sound the panels, overlays, title
// card, booth and day captions name is declared, and every byte of the title and victory lines has its big
// letter.
#include "core/dialog_lines.h"
#include "engine/engine_backend.h"
#include "scene/resource_manager.h"
#include "scene/sprite.h"
#include "ui/dm.h"
#include "ui/overlays.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

namespace overlays_data_test {

// The shipped media.script and Media folder are copied into a temporary game directory and loaded
// through the real resource manager. A missing declaration shows up either as a null lookup below
// or as an ERROR line in error.log, which is searched last.
TEST(OverlaysData, EveryPieceAndEveryLetterOfTheTitleAndVictoryLinesIsShipped) {
    HeadlessEngineScope engine;
    test_support::TempGameDir dir;
    ASSERT_TRUE(dir.copy_shipped({"media.script", "Media", "Data/Dialogs/russian.seria"}));
    // The log's length before loading marks where this test's own messages begin, so an earlier
    // ERROR is not counted at the end.
    const size_t log_before = dir.read("error.log").size();
    ResourceManager resources("media.script");
    ResourceManager* saved = g_resources;
    g_resources = &resources;
    DM dm;
    ASSERT_TRUE(dm.load());

    for (const char* name :
         {"brown",          "brown_me",       "brown_li2",      "brown_da",       "dialog_decor",
          "dialog_stucco",  "decor_strip_01", "decor_strip_02", "decor_strip_03", "decor_strip_04",
          "decor_strip_05", "decor_strip_06", "main_side",      "main_side_v",    "main_corner",
          "korona",         "korona_back_04", "korona_back_06", "korona_back_07", "kart_kolodka",
          "kart_katushka",  "kart_koronka",   "kart_venok",     "imperia_blade",  "victory_ray_01",
          "victory_ray_02", "victory_ray_03", "black_ring",     "tele_ring",      "glass",
          "glass_01",       "glass_02",       "empty",          "ziber_grim",     "ziber_arena"})
        EXPECT_NE(resources.get_sprite(name), nullptr) << name;
    EXPECT_NE(resources.get_animation("korona_doors"), nullptr);

    for (const DialogLines* entry : {&dialog_lines::ARENA_TITLE, &dialog_lines::VICTORY_LETTERS}) {
        const std::string text = dialog_text(*entry, 0);
        // An empty text would let the loop below pass without looking up a single letter.
        ASSERT_FALSE(text.empty()) << entry->name;
        for (char c : text) {
            Sprite* letter = resources.get_sprite(letter_sprite(c).c_str());
            // A missing letter ends the test here, because the next check reads its width through
            // the pointer. The cast to unsigned char prints a Cyrillic byte such as 0xC0 as 192,
            // where a signed char would give -64.
            ASSERT_NE(letter, nullptr) << entry->name << ": no letter for byte " << int((unsigned char)c);
            EXPECT_GT(letter->width(), 0) << entry->name << ": byte " << int((unsigned char)c);
        }
    }
    EXPECT_EQ(dir.read("error.log").find("ERROR", log_before), std::string::npos) << dir.read("error.log");
    g_resources = saved;
}

} // namespace overlays_data_test
