// The whole game, seeded and headless, on files a player or a cut copy broke: a profile whose flag is
// misspelt, a dialog file with records cut out or sharing one ID, and a profile standing at a level the
// game does not ship. Each run is driven by the player's hand only.
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "ui/dm.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace broken_files_run_test {

using test_support::SceneHarness;

using test_support::record;

namespace {

constexpr int VK_ESCAPE = 0x1B;

// The records of the dialog file ("m_dialogs=..." with its block), and the text around them.
struct DialogFile {
    std::string head, tail;
    std::vector<std::string> records;
    explicit DialogFile(const std::string& text) {
        const std::string key = "m_dialogs=";
        size_t at = text.find(key);
        head = text.substr(0, at);
        while (at != std::string::npos) {
            const size_t next = text.find(key, at + key.size());
            const size_t end = next == std::string::npos ? text.rfind("}\r\n") : next;
            records.push_back(text.substr(at, end - at));
            at = next;
            if (next == std::string::npos) tail = text.substr(end);
        }
    }
    std::string text() const {
        std::string s = head;
        for (const std::string& r : records) s += r;
        return s + tail;
    }
};

int count_of(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

} // namespace

// A hand-edited "m_active=True" in the first slot: the game starts, shows the slot as empty on the menu
// and is left with Escape. The profile and its machine were deleted then; now both stay as they were,
// and one line names the file, the line and the key.
TEST(BrokenFilesRun, AMisspeltActiveFlagLeavesThePlayersFilesInPlace) {
    SceneHarness game({.level = "LANGSELECT.seria", .seed = 2, .frames = 2000});
    std::string profile = game.dir().read("Saves/default_profile.seria");
    profile = std::regex_replace(profile, std::regex("m_active=false"), "m_active=True");
    profile = std::regex_replace(profile, std::regex("\nm_name=[^\r\n]*"), "\nm_name=Ragnar");
    game.dir().write("Saves/profile_01.seria", profile);
    game.dir().write("Saves/player_01.seria", "Ragnar's machine\r\n");
    int menu = 0;
    bool left = false;
    ASSERT_EQ(game.run([&](SceneHarness&, int frame) {
        if (g_current_level != "MENUE.seria") return;
        if (!menu) menu = frame;
        // The menu has shown its slots: the player leaves.
        if (frame == menu + 60) {
            SceneHarness::key_down(VK_ESCAPE);
            SceneHarness::key_up(VK_ESCAPE);
            left = true;
        }
    }),
              0);
    ASSERT_TRUE(left);
    EXPECT_NE(game.client_log().find("APP::exit_game initiated."), std::string::npos);
    EXPECT_EQ(game.dir().read("Saves/profile_01.seria"), profile);
    EXPECT_EQ(game.dir().read("Saves/player_01.seria"), "Ragnar's machine\r\n");
    const std::string errors = test_support::error_lines(game.error_log());
    EXPECT_EQ(count_of(errors, "ERROR"), 1) << errors;
    EXPECT_NE(errors.find("ERROR: Saves/profile_01.seria, line 5: m_active=True is neither true nor false; "
                          "m_active keeps its value."),
              std::string::npos)
        << errors;
}

// The champion's ground with a dialog file that lost records 2-12, or whose records all say ID=1000:
// the dialogs were taken by their place, every later one shifted, and the scene waited for ever. Now
// the dialogs keep their numbers (the lost ones empty), the waits on the lost ones end, and the hand's
// fight reaches the score screen.
TEST(BrokenFilesRun, TheChampionsGroundReachesTheScoreScreenWithABrokenDialogFile) {
    struct Case {
        const char* what;
        std::string expected_error;
    } cases[] = {
        {"records 2-12 cut",
         "ERROR: Data/Dialogs/russian.seria has no dialog ID=1002..1012: those dialogs are empty."},
        {"every ID 1000", "dialog records repeat an ID given before (the first ID=1000); each is left out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneHarness game({.level = "CHAMPION.seria", .seed = 3, .frames = 4000});
        DialogFile file(game.dir().read(DIALOG_FILE));
        ASSERT_GT(file.records.size(), 100u);
        if (c.what == std::string("records 2-12 cut")) {
            file.records.erase(file.records.begin() + 2, file.records.begin() + 13);
        } else {
            for (std::string& r : file.records)
                r = std::regex_replace(r, std::regex("\nID=[0-9]+\n"), "\nID=1000\n");
        }
        game.dir().write(DIALOG_FILE, file.text());
        std::vector<int> steps;
        int score_screen = 0;
        ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
            Script_ID* r = record(113);
            if (!r || g_current_level != "CHAMPION.seria") return;
            if (steps.empty() || steps.back() != r->m_step) steps.push_back(r->m_step);
            if (frame % 25 == 0) h.click();
            if (frame % 30 == 0 && INT1 == 1 && (r->m_step == 1 || r->m_step == 2)) test_support::win_fight();
            if (r->m_step == 4 && (STATE == 9 || STATE == 99) && !score_screen) {
                score_screen = frame;
                h.stop();
            }
        }),
                  0);
        EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_NE(score_screen, 0) << "the scene never reached the score screen";
        EXPECT_NE(game.error_log().find(c.expected_error), std::string::npos) << game.error_log();
    }
}

// The default profile stands at a level the game does not ship: the profile goes back to the menu's
// level with one line, so that the next continue loads the menu instead of ending the game.
TEST(BrokenFilesRun, AProfileAtALevelTheGameDoesNotShipGoesBackToTheMenu) {
    SceneHarness game({.level = "MENUE.seria", .seed = 4, .frames = 30, .level_file = "NOSUCH.seria"});
    std::string level;
    ASSERT_EQ(game.run([&](SceneHarness&, int) {
        if (PM* pm = PM::instance())
            if (Profile* p = pm->slot_profile(0)) level = p->m_level_file;
    }),
              0);
    EXPECT_EQ(level, "MENUE.seria");
    const std::string errors = test_support::error_lines(game.error_log());
    EXPECT_NE(errors.find("names the level NOSUCH.seria, which the game does not ship; it goes back to "
                          "MENUE.seria."),
              std::string::npos)
        << errors;
}

} // namespace broken_files_run_test
