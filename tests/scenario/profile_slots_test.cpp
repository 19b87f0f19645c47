// The main menu's profile slots and mode selector: the card's markup, the purse's coins, the modes the
// joined devices allow, the start of play, and slot numbers out of range, which must touch no file.
#include "scenario/profile_slots.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "core/config.h"
#include "core/factory.h"
#include "core/input_device.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/game_task.h"
#include "scene/resource_manager.h"
#include "ui/button.h"
#include "ui/menus.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace profile_slots_test {

namespace {
// The card with its random icon numbers masked.
std::string masked(const std::string& text) {
    // $1 puts back the matched word, so large_skull_03 becomes large_skull_0#. The size of the
    // skull is still compared, and just the random digit drops out.
    return std::regex_replace(text, std::regex("(skull|star)_0[0-9]"), "$1_0#");
}
// The search resumes one character after each hit, so overlapping hits count as well: "aa" is
// found twice in "aaa".
int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
} // namespace

// Swaps the global resource manager and device list for test ones and fills slots 0 to 4 with
// blank profiles. The tests read what the menu code leaves in g_slot_links, g_menu_links,
// g_mode_unlocks and CORE_LOAD_LEVEL.
class ProfileSlotsTest : public content_test::ContentTest {
  protected:
    // The picture and the script must be on disk before the ResourceManager is made, because it is
    // given only the script's name. The two sprites are there for the purse's coins.
    ProfileSlotsTest() {
        m_dir.png("coins.png", 32, 32);
        m_dir.write("media.script", "Texture \"coins_t\" { filename = \"coins.png\" }\n"
                                    "Sprite \"au_00\" { texture = \"coins_t\" rect = 0, 0, 12, 12 }\n"
                                    "Sprite \"ar_01\" { texture = \"coins_t\" rect = 0, 0, 10, 10 }\n");
        m_resources = std::make_unique<ResourceManager>("media.script");
        m_saved_resources = g_resources;
        g_resources = m_resources.get();
        for (int i = 0; i < 5; ++i) m_pm.set_slot(i, new Profile());
        m_saved_devices = g_active_devices;
        g_active_devices.clear();
    }
    // Runs before the members are destroyed, so g_resources stops pointing at m_resources while
    // that manager still exists. The script list holds plain pointers to the tests' records, and
    // the links are nulled so that the next test finds none set.
    ~ProfileSlotsTest() override {
        g_active_devices = m_saved_devices;
        g_running_scripts.clear();
        for (auto& row : g_slot_links)
            for (Link& l : row) l.set(nullptr);
        for (Link& l : g_menu_links) l.set(nullptr);
        g_resources = m_saved_resources;
    }
    // Looks the profile up at each call, so a test sees whatever the slot holds now, even after a
    // new game has been set up in it. The index must be 0 to 4.
    Profile* slot(int i) { return m_pm.profiles()[size_t(i)]; }
    test_support::FreshLevel m_fresh;
    std::unique_ptr<ResourceManager> m_resources;
    // The manager that was global before the test. It is only borrowed here, to be put back.
    ResourceManager* m_saved_resources = nullptr;
    std::vector<InputDevice*> m_saved_devices;
};

TEST_F(ProfileSlotsTest, TheCardWritesRankNameTitleEpisodeFameAndTheIconRows) {
    Profile* p = slot(0);
    p->m_name = "Ragnar";
    p->m_taunt_type = 1;
    p->m_taunt = "Ho!";
    p->m_episode = "Melka";
    p->m_scores = 42;
    // The type 3 entry is the rank: the card takes the sprite prefix_nuker and the word Gaush from
    // it.
    p->m_biography.push_back(new Biography(3, 2, "Gaush", "x"));
    // 25 kills are drawn as one large skull worth ten and 15 small ones. The first row closes
    // after 13 icons, the large one and 12 small, which leaves three for the second row.
    p->KILLED_HUMANS = 25;
    p->DEFEATED = 3;
    Replica* card = profile_card_text(p, Vec2(-400, -103));
    ASSERT_TRUE(card);
    const std::string small = "{sprite=small_skull_0#}";
    std::string row1 = "{sprite=large_skull_0#}";
    for (int i = 0; i < 12; ++i) row1 += small;
    const std::string expected =
        "{align=2}{auto=0.0}{sprite=prefix_nuker}@{color=2868900414}{scale=2}Ragnar Ho!" +
        content_test::text_of(124, 31) + "Gaush" + content_test::text_of(124, 32) +
        "@{color=2859859774}{scale=1.3}Melka" + content_test::text_of(124, 33) +
        "@{color=2868897373}{scale=4}42" + content_test::text_of(124, 34) + "{scale=2}" + row1 + "@" + small +
        small + small + "@" + "{sprite=icon_defeated}{sprite=icon_defeated}{sprite=icon_defeated}@";
    // The skull digits are drawn at random, so the raw text could differ from run to run; only the
    // masked text can be compared whole.
    EXPECT_EQ(masked(card->m_text), expected);
    EXPECT_EQ(card->position().x, -400);
    EXPECT_EQ(card->m_backname, "");
    EXPECT_EQ(card->m_align, 2);
    EXPECT_FALSE(card->m_gui);
}

// Kill counts are floats, so a profile can hold NaN, infinity or huge values. The card must
// neither loop over them nor grow without limit.
TEST_F(ProfileSlotsTest, BrokenKillCountsGiveNoIconsOrAtMostFiveRows) {
    struct Case {
        float kills, defeated;
        int max_rows;
    };
    // The limit of 10 is five rows of skulls plus five rows of defeat icons. The first two cases
    // pair NaN with a negative count and a negative count with infinity, and expect no icon at
    // all.
    for (const Case& c : {Case{std::nanf(""), -3, 0}, Case{-1e9f, std::numeric_limits<float>::infinity(), 0},
                          Case{1e9f, 1e9f, 10}}) {
        Profile* p = slot(1);
        p->KILLED_HUMANS = c.kills;
        p->DEFEATED = c.defeated;
        Replica* card = profile_card_text(p, Vec2(0, 0));
        ASSERT_TRUE(card);
        // The tag {scale=2} also stands before the name, so the search runs from the end. Adding
        // 9, the length of the tag, leaves just the icon rows.
        const std::string icons = card->m_text.substr(card->m_text.rfind("{scale=2}") + 9);
        // Each icon row ends in "@", so counting that sign counts the rows.
        EXPECT_LE(count_of(icons, "@"), c.max_rows) << c.kills;
        if (c.max_rows == 0) {
            EXPECT_EQ(icons, "");
        }
    }
    // A rank past the table names no sprite; its title stays. No rank: the default title.
    slot(2)->m_biography.push_back(new Biography(3, 11, "Beyond", "x"));
    EXPECT_EQ(profile_card_text(slot(2), Vec2(0, 0))->m_text.find("{sprite=prefix"), std::string::npos);
    EXPECT_NE(profile_card_text(slot(2), Vec2(0, 0))->m_text.find("Beyond"), std::string::npos);
    EXPECT_NE(profile_card_text(slot(3), Vec2(0, 0))->m_text.find(content_test::text_of(124, 30)),
              std::string::npos);
}

TEST_F(ProfileSlotsTest, APurseShowsTheFirstTwoHundredCoinsAndASlotKeepsOnePurse) {
    // 250 coins in all, 50 more than the purse may show.
    slot(0)->m_coins = std::string(240, 'A') + std::string(10, 'M');
    show_profile_slot(0, "Nadir");
    EXPECT_TRUE(slot(0)->m_active);
    EXPECT_EQ(slot(0)->m_name, "Nadir");
    Body* purse = as_body(g_slot_links[0][7].get());
    ASSERT_TRUE(purse);
    EXPECT_EQ(purse->m_decoyes.size(), 200u);
    Body* first = as_body(purse->m_decoyes.front());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->m_spritename == "au_00");
    EXPECT_EQ(first->m_spritename_glare.substr(0, 5), "au_00");

    const auto before = layer();
    show_profile_slot(0, "");
    show_profile_slot(0, "");
    EXPECT_EQ(slot(0)->m_name, "Nadir") << "an empty name keeps the pilot's";
    int purses = 0;
    // The purse is recognised by its 200 decoyes. A body with a negative m_active adds nothing, so
    // a replaced purse that still sits in the list does not count as a second one.
    for (Node* n : world()->m_children)
        if (Body* b = as_body(n); b && b->m_decoyes.size() == 200) purses += b->m_active >= 0;
    EXPECT_EQ(purses, 1);
    EXPECT_NE(g_slot_links[0][0].get(), nullptr);
    EXPECT_EQ(dynamic_cast<Button*>(g_slot_links[0][0].get())->m_name, "MENUE_CONTINUE");
    EXPECT_EQ(dynamic_cast<Button*>(g_slot_links[0][1].get())->m_name, "MENUE_CLEARGAME");
    EXPECT_EQ(dynamic_cast<Button*>(g_slot_links[0][0].get())->m_action, 0);
    (void)before;
}

TEST_F(ProfileSlotsTest, SlotsOutOfRangeTouchNoProfileAndNoFile) {
    std::filesystem::create_directories("Saves");
    // File numbers run one above slot numbers, so slots 0 to 4 own files 1 to 5. Files 0 and 6 are
    // the ones that slots -1 and 5 would reach if the range check were missing.
    for (int n = 0; n <= 6; ++n) {
        m_dir.write(PM::profile_path(n), "x");
        m_dir.write(PM::player_path(n), "x");
    }
    for (const int bad : {-1, 5, 6, -100}) {
        show_new_game_slot(bad);
        show_profile_slot(bad, "Bad");
        start_game(bad);
    }
    for (int n = 0; n <= 6; ++n) {
        EXPECT_TRUE(std::filesystem::exists(PM::profile_path(n))) << n;
        EXPECT_TRUE(std::filesystem::exists(PM::player_path(n))) << n;
    }
    for (int i = 0; i < 5; ++i) EXPECT_NE(slot(i)->m_name, "Bad");
    for (auto& row : g_slot_links)
        for (Link& l : row) EXPECT_TRUE(l.is_null());
}

TEST_F(ProfileSlotsTest, ANewGameSlotDeletesItsFilesAndStartsFromTheDefaultProfile) {
    std::filesystem::create_directories("Saves");
    Profile model;
    model.m_name = "Fresh";
    Script_ID* menu = new Script_ID();
    menu->ID = 3;
    menu->m_level_id = 3;
    model.m_scripts.push_back(menu);
    // The new game reads its profile from this path, so the model has to be saved before
    // show_new_game_slot is called.
    ASSERT_TRUE(save_object(&model, PM::DEFAULT_PROFILE));
    // Slot 1 owns the files numbered 2.
    m_dir.write(PM::profile_path(2), "x");
    m_dir.write(PM::player_path(2), "x");
    // Set to true so that the later check proves the flag was reset, not merely never set.
    slot(1)->m_active = true;
    show_new_game_slot(1);
    EXPECT_FALSE(std::filesystem::exists(PM::profile_path(2)));
    EXPECT_FALSE(std::filesystem::exists(PM::player_path(2)));
    EXPECT_EQ(slot(1)->m_name, "Fresh");
    EXPECT_FALSE(slot(1)->m_active);
    EXPECT_EQ(dynamic_cast<Button*>(g_slot_links[1][3].get())->m_name, "MENUE_NEWGAME");
    EXPECT_EQ(as_body(g_slot_links[1][6].get())->m_spritename.substr(0, 8), "new_game");
}

// The callback rebuilds g_running_scripts while run_level_scripts is still walking it. The walk
// must then stop, since its position belongs to the old list.
TEST_F(ProfileSlotsTest, ANewGameInSlotZeroUnderTheRunningMenuRecordEndsTheWalk) {
    std::filesystem::create_directories("Saves");
    Profile model;
    for (int id : {3, 30}) {
        Script_ID* record = new Script_ID();
        record->ID = id;
        record->m_level_id = 3;
        model.m_scripts.push_back(record);
    }
    ASSERT_TRUE(save_object(&model, PM::DEFAULT_PROFILE));
    // The same record pointers go into the slot's profile and into the running list, which is how
    // the list stands while a menu is running.
    for (int id : {3, 30}) {
        Script_ID* record = new Script_ID();
        record->ID = id;
        record->m_level_id = 3;
        slot(0)->m_scripts.push_back(record);
        g_running_scripts.push_back(record);
    }
    const auto level_id = g_scene_graph_hooks.level_id;
    // Both records carry level 3, so the hook has to report 3 for them to be due. Record 30 would
    // make runs 2 if the walk went on.
    g_scene_graph_hooks.level_id = [] { return 3; };
    int runs = 0;
    run_level_scripts([&](Script_ID* record) {
        ++runs;
        EXPECT_EQ(record->ID, 3);
        show_new_game_slot(0);
    });
    g_scene_graph_hooks.level_id = level_id;
    EXPECT_EQ(runs, 1) << "the walk stops once the list is rebuilt";
    ASSERT_EQ(g_running_scripts.size(), 2u);
    // Compares pointers, not ids: the old and the fresh records share the ids 3 and 30, so equal
    // ids would prove nothing.
    EXPECT_EQ(g_running_scripts[0], slot(0)->m_scripts[0]) << "the fresh profile's records run";
}

TEST_F(ProfileSlotsTest, TheModeMenuOffersWhatTheJoinedDevicesAllow) {
    // g_active_devices holds plain pointers to these locals. The fixture restores the saved list
    // only after they are gone, so nothing may use the list in between.
    InputDevice a(1, "a", InputDevice::MOUSE), b(2, "b", InputDevice::MOUSE);
    // One device, only the solo mode: no arrows.
    g_active_devices = {&a};
    // Mode m is bit 1 << (m + 1): solo, mode 0, is 2 and hall, mode 1, is 4. Starting from 0 shows
    // that the menu itself grants solo to a single device.
    g_mode_unlocks = 0;
    GAME_MODE = 0;
    show_mode_menu(GAME_MODE);
    EXPECT_EQ(GAME_MODE, 0);
    EXPECT_EQ(g_mode_unlocks, 2);
    EXPECT_EQ(as_body(g_menu_links[16].get())->m_spritename, "ico_solo");
    EXPECT_EQ(dynamic_cast<Button*>(g_menu_links[12].get())->m_text, content_test::text_of(2, 0));
    EXPECT_TRUE(g_menu_links[13].is_null() && g_menu_links[14].is_null());

    // Hall unlocked too: the arrows step between solo and hall.
    g_mode_unlocks |= 4;
    // Asks for mode 1, as a press on the forward arrow would. Its bit is now set, so the request
    // is taken as it stands.
    show_mode_menu(GAME_MODE + 1);
    EXPECT_EQ(GAME_MODE, 1);
    EXPECT_EQ(as_body(g_menu_links[16].get())->m_spritename, "ico_hall");
    ASSERT_FALSE(g_menu_links[13].is_null() || g_menu_links[14].is_null());
    EXPECT_EQ(dynamic_cast<Button*>(g_menu_links[13].get())->m_action, -1);
    EXPECT_EQ(dynamic_cast<Button*>(g_menu_links[14].get())->m_action, 1);

    // Two devices: solo and hall go, the duel comes; asked for the current mode it searches forward.
    g_active_devices = {&a, &b};
    // Mode 1 has just lost its bit because two devices are joined, so the search moves on to mode
    // 2.
    show_mode_menu(GAME_MODE);
    EXPECT_EQ(GAME_MODE, 2);
    EXPECT_EQ(g_mode_unlocks & (2 | 4), 0);
    EXPECT_EQ(as_body(g_menu_links[16].get())->m_spritename, "ico_duel");
    EXPECT_EQ(dynamic_cast<Button*>(g_menu_links[12].get())->m_text, content_test::text_of(2, 1));
}

TEST_F(ProfileSlotsTest, StartGameLoadsTheModesLevelAndTheMultiModesOnlyWhenEveryDevicePlays) {
    InputDevice a(1, "a", InputDevice::MOUSE), b(2, "b", InputDevice::MOUSE);
    g_active_devices = {&a, &b};
    // Only the first device has a slot so far; the second is joined but not playing, which keeps
    // modes 2 to 4 from loading a level.
    m_pm.activate_slot(0, &a.m_slot);
    slot(0)->m_level_file = "CHAMPION.seria";
    struct Case {
        int mode;
        const char* level;
    };
    for (const Case& c :
         {Case{0, "CHAMPION.seria"}, Case{1, "HALL.seria"}, Case{2, ""}, Case{3, ""}, Case{4, ""}}) {
        // Cleared for each case, so an empty result means that start_game set no level, not that
        // an earlier one was left over.
        CORE_LOAD_LEVEL.clear();
        GAME_MODE = c.mode;
        start_game(0);
        EXPECT_EQ(CORE_LOAD_LEVEL, c.level) << c.mode;
    }
    // Now both devices have a slot, and the modes 3 and 4 that were held back above load their
    // levels.
    m_pm.activate_slot(1, &b.m_slot);
    for (const Case& c : {Case{3, "GRIM.seria"}, Case{4, "HAMMERBALL_MULTY.seria"}}) {
        GAME_MODE = c.mode;
        start_game(0);
        EXPECT_EQ(CORE_LOAD_LEVEL, c.level) << c.mode;
    }
    EXPECT_EQ(dynamic_cast<Button*>(g_slot_links[0][4].get())->m_text, content_test::text_of(2, 10));
    // A campaign profile without a level of its own goes to the menu, not to a level without a name.
    GAME_MODE = 0;
    slot(0)->m_level_file.clear();
    CORE_LOAD_LEVEL.clear();
    start_game(0);
    EXPECT_EQ(CORE_LOAD_LEVEL, "MENUE.seria");
}

} // namespace profile_slots_test
