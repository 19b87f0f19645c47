// The whole campaign in one seeded headless run from a new game, by the player's hand alone: the mouse
// joined as the menu asks, a new game made in the first slot, then every level the game asks for is
// followed, chapter by chapter, each played by its road's hand (campaign_hand.h, azid_hand.h, kadish_hand.h,
// kelete_hand.h), until the titles give the menu back. Each run takes its own ways at the crossroads:
// MELKA's farewell to the siege or to the AZID road, the stadium's to KADISH's tournament or to its
// hammer-ball series, KADISH's departure said yes (the companion's road) or no (the yard's), and on the
// yard's road the finale's question said no (to its fight) or yes (to the peaceful titles). What the run
// checks: no "ERROR" line in the log, and no part of a scene (its record's part) played twice but after
// the player's machine was lost. A run ends at one level whose fight no hand wins yet, at a level the game
// does not ship, or at the menu after the titles. It prints the levels, the frames and the wall time of
// each chapter. $ZARVOLETH_CAMPAIGN_FROM may name a saved game of tests/fixtures (a profile, or a directory
// of Saves files) to start from in place of a new game.
#include "../support/azid_hand.h"
#include "../support/basket_hand.h"
#include "../support/campaign_hand.h"
#include "../support/kadish_hand.h"
#include "../support/kelete_hand.h"
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace whole_campaign_test {

using test_support::SceneHarness;

namespace {

// The chapter a level belongs to; empty for the front end and the supply stop.
std::string chapter_of(const std::string& level) {
    for (const char* prefix : {"INTRO", "GAIAR", "MELKA", "AZID", "KADISH", "HAMMERBALL", "KELETE", "TITRI"})
        if (level.rfind(prefix, 0) == 0) {
            const std::string p = prefix;
            if (p == "INTRO") return "GAIAR";
            if (p == "AZID") return "MELKA";
            if (p == "HAMMERBALL") return "KADISH";
            if (p == "TITRI") return "titles";
            return p;
        }
    return "";
}

// The levels whose fight no hand wins yet. A run stops at the first request of one of them.
const std::vector<std::string> UNWON = {};

// The retries of one part after which the run gives up: the hand does not win it.
constexpr int MOST_RETRIES = 60;

struct Ways {
    const char* name;
    const char* gaiar;       // the meadow's crossroad
    const char* melka;       // the bazaar's farewell crossroad
    bool kelete_companion;   // the departure's question
    const char* kadish;      // the stadium's crossroad
    bool finale_yes = false; // the finale's question on the road without the companion
    uint32_t seed = 11;      // the run's seed
};

struct Campaign {
    explicit Campaign(const Ways& w)
        : ways(w), gaiar(w.gaiar), melka(true, w.melka), kadish(w.kadish, w.kelete_companion),
          kelete(w.finale_yes) {}
    Ways ways;
    test_support::NewGame start;
    // From a saved game of the tests' campaign instead (a by-hand run of the road's later part).
    bool from_saved = false;
    // $ZARVOLETH_CAMPAIGN_TRY_UNWON set: the run plays on into the fights no hand wins yet, the death
    // screen's retries included, as far as the hand gets.
    bool try_unwon = false;
    // The chapter at whose first request the run ends; empty: the run goes on to the titles
    // ($ZARVOLETH_CAMPAIGN_STOP may name it).
    std::string stop_chapter;
    test_support::MenuStart menu{0, 0};
    test_support::GaiarHand gaiar;
    test_support::EscortHand escort;
    test_support::MelkaHand melka;
    test_support::AzidHand azid;
    test_support::ThrowingHand throwing;
    test_support::BasketHand baskets;
    test_support::KadishHand kadish;
    test_support::KeleteHand kelete;
    std::string end; // the level asked for where the run ended
    int frames = 0;
    // The chapters as they came: name, first frame, wall time at its start.
    struct Chapter {
        std::string name;
        int frame = 0;
        std::chrono::steady_clock::time_point at;
    };
    std::vector<Chapter> chapters;
    // The parts played, at each load: (scene, part); and those played again not after a loss.
    std::vector<std::pair<int, int>> parts;
    std::vector<std::string> replayed;
    bool lost = false; // the player's machine was lost since the last load
    int deaths = 0;
    bool part_noted = false;
    int retries = 0; // the loads in a row that play again a part the hand lost
    int loads_seen = 0;
    std::vector<std::string> levels;
};

// The ways out of the fights no road's hand plays are the generic hand's: the lines clicked on, the
// shown question answered as the run is for, and the living enemies of a fight destroyed once the
// machine is in the hand.
void generic_step(Campaign& c, SceneHarness& h, int frame) {
    if (frame % 5 == 0) test_support::answer_shown(c.ways.kelete_companion);
    if (frame % 12 == 0 && (c.ways.kelete_companion || !g_speech_bubble.get())) h.click();
    if (frame % 30 == 0 && test_support::players_free()) test_support::win_fight();
}

SceneHarness::Frame play(Campaign& c) {
    return [&c](SceneHarness& h, int frame) {
        c.frames = frame;
        if (!(c.from_saved ? c.menu.step(frame) : c.start.step(frame))) return;
        const std::string level = g_current_level;
        // A load: its chapter, and the part its record plays.
        if (int(h.loads().size()) != c.loads_seen) {
            c.loads_seen = int(h.loads().size());
            c.levels.push_back(level);
            c.part_noted = false;
            const std::string chapter = chapter_of(level);
            if (!chapter.empty() && (c.chapters.empty() || c.chapters.back().name != chapter))
                c.chapters.push_back({chapter, frame, std::chrono::steady_clock::now()});
        }
        // The part each load plays, once its build has set it up (a build may raise it).
        if (LEVEL_INIT && !c.part_noted)
            if (const Script_ID* r = test_support::running_record()) {
                c.part_noted = true;
                const std::pair<int, int> part{r->ID, r->m_state};
                const bool again = std::find(c.parts.begin(), c.parts.end(), part) != c.parts.end();
                // The supply stop is one stop that the road passes more than once (between the rotor
                // arena's duels), not a part played again.
                if (again && !c.lost && level != "supply.seria")
                    c.replayed.push_back(level + " " + std::to_string(part.first) + ":" +
                                         std::to_string(part.second) + " at frame " + std::to_string(frame));
                c.retries = again && c.lost ? c.retries + 1 : 0;
                c.parts.push_back(part);
                c.lost = false;
                if (c.retries > MOST_RETRIES) {
                    c.end = "the hand lost " + level + " " + std::to_string(MOST_RETRIES + 1) + " times";
                    h.stop();
                    return;
                }
            }
        if (PLAYER_DEATH && !c.lost) ++c.deaths;
        if (PLAYER_DEATH) c.lost = true;
        // The death screen: its paid continue would skip the stage, so the hand says no to it, and clicks
        // the screen on, which plays the stage again.
        if (PLAYER_DEATH) {
            if (STATE == 2 && frame % 10 == 0) test_support::answer_shown(false);
            if (STATE != 2 && frame % 25 == 0) h.click();
            return;
        }
        if (level == "supply.seria") {
            if (STATE == 3) test_support::click_widget("MINI_EXIT");
        } else if (level == "GAIAR_escort.seria" || level == "GAIAR_sophit.seria") {
            c.escort.step(frame);
        } else if (level == "INTRO.seria" || level.rfind("GAIAR", 0) == 0) {
            c.gaiar.step(frame);
        } else if (level.rfind("MELKA", 0) == 0) {
            c.melka.step(frame);
        } else if (level.rfind("AZID", 0) == 0) {
            c.azid.step(frame);
        } else if (level == "KADISH_comp1.seria") {
            c.throwing.step(frame);
        } else if (level == "KADISH_comp2.seria") {
            // The basket court: its rules clicked on, then the baskets met while the game runs.
            const Script_ID* r = test_support::running_record();
            if (r && r->m_state == 1 && r->m_step == 2 && test_support::players_free())
                c.baskets.step();
            else if (frame % 12 == 0)
                h.click();
        } else if (test_support::KadishHand::plays(level)) {
            c.kadish.step(frame);
        } else if (level.rfind("KELETE", 0) == 0 || level.rfind("TITRI", 0) == 0) {
            c.kelete.step(frame);
        } else {
            generic_step(c, h, frame);
        }
        const std::string asked = CORE_LOAD_LEVEL;
        if (asked.empty()) return;
        const bool shipped = std::filesystem::exists(h.dir().file("Data/Levels/" + asked));
        const bool unwon = !c.try_unwon && std::find(UNWON.begin(), UNWON.end(), asked) != UNWON.end();
        const bool home = asked == "MENUE.seria" && chapter_of(level) == "titles";
        const bool stop = !c.stop_chapter.empty() && chapter_of(asked) == c.stop_chapter;
        if (!shipped || unwon || home || stop) {
            c.end = asked;
            h.stop();
        }
    };
}

// The items in their order, a run of the same one written once with its count.
std::string runs(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size();) {
        size_t j = i;
        while (j < items.size() && items[j] == items[i]) ++j;
        out += " " + items[i] + (j - i > 1 ? " x" + std::to_string(j - i) : "");
        i = j;
    }
    return out;
}

// Plays the campaign `c` from a new game, or from the saved game `from` of tests/fixtures (a profile, or a
// directory of Saves files), with the seed, and prints how it went: the frames and wall time, each
// chapter's, the levels and the parts. The game's log, for the error lines.
std::string play_campaign(Campaign& c, const char* from, uint32_t seed) {
    c.from_saved = from && *from;
    SceneHarness game(
        {.level = c.from_saved ? "PRESCREEN.seria" : "LANGSELECT.seria", .seed = seed, .frames = 400000});
    if (c.from_saved) {
        // A directory: a saved game's files, each put in the game's Saves.
        const std::filesystem::path saved = std::filesystem::path(ZARVOLETH_FIXTURES) / from;
        if (std::filesystem::is_directory(saved)) {
            for (const auto& f : std::filesystem::directory_iterator(saved))
                game.dir().write("Saves/" + f.path().filename().string(),
                                 test_support::TempGameDir::file_text(f.path()));
        } else {
            game.dir().write("Saves/profile_01.seria", test_support::TempGameDir::file_text(saved));
        }
    }
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(game.run(play(c)), 0);
    const auto ended = std::chrono::steady_clock::now();
    std::cout << "[ whole campaign, " << c.ways.name << " ] " << c.frames << " frames in "
              << std::chrono::duration<double>(ended - began).count() << " s, ended at " << c.end
              << ", the machine lost " << c.deaths << " times\n";
    for (size_t i = 0; i < c.chapters.size(); ++i) {
        const bool last = i + 1 == c.chapters.size();
        const int frames = (last ? c.frames : c.chapters[i + 1].frame) - c.chapters[i].frame;
        const double seconds =
            std::chrono::duration<double>((last ? ended : c.chapters[i + 1].at) - c.chapters[i].at).count();
        std::cout << "  " << c.chapters[i].name << ": " << frames << " frames, " << seconds << " s\n";
    }
    std::vector<std::string> parts;
    for (const auto& [scene, part] : c.parts)
        parts.push_back(std::to_string(scene) + ":" + std::to_string(part));
    std::cout << "  levels:" << runs(c.levels) << "\n  parts:" << runs(parts) << "\n";
    return game.error_log();
}

class WholeCampaign : public ::testing::TestWithParam<Ways> {};

// Disabled for its length (the whole campaign is hours of game time): run it by hand in the Release
// build, --gtest_also_run_disabled_tests --gtest_filter='*WholeCampaign*'.
// How far it gets (Release): every way from a new game to the titles and the menu, each loss played
// again from the death screen, no "ERROR" line. The first way (seed 11): the intro, the meadow, the duel
// ground, the bay, the caravan, the sophit's night, the burned post (won in its 56th life), the burned
// town, MELKA's first half, the farewell, the five assaults, KADISH's competitions, the tournament and the
// rotor arena, the hall, the dawn terrace, the departure's yes, KELETE's companion road, the mill, the
// clockwork, the gears, the last stand, the finale's fight and the won titles (158379 frames, 102 s, 67
// losses). The second (seed 14): GAIAR by the shaft (the post won in its third life), MELKA's first half,
// the farewell and the AZID road, KADISH by the series and the white hall, the departure's no, KELETE's
// yard road, the end (the clockwork's key knocked out of the world, its ending without the stone's burst),
// the finale's fight and the won titles (169519 frames, 172 s, 12 losses); the third, the same with the
// finale's yes and the peaceful titles (169682 frames, 186 s). From the saved games of tests/fixtures the
// later parts run alone: KADISH_STADIUM_PROFILE.seria to the menu by all three ways (45000 to 50000
// frames, 5 to 7 s), KELETE_ENTRANCE_PROFILE.seria and KELETE_YARD_PROFILE.seria (43904 and 27469 frames).
TEST_P(WholeCampaign, DISABLED_ANewGameIsPlayedToTheTitlesAndTheMenu) {
    Campaign c(GetParam());
    c.try_unwon = std::getenv("ZARVOLETH_CAMPAIGN_TRY_UNWON") != nullptr;
    if (const char* stop = std::getenv("ZARVOLETH_CAMPAIGN_STOP")) c.stop_chapter = stop;
    // $ZARVOLETH_CAMPAIGN_FROM may name a profile of tests/fixtures to start from in place of a new game;
    // $ZARVOLETH_CAMPAIGN_SEED may give the run's seed in place of the way's own.
    const char* seed = std::getenv("ZARVOLETH_CAMPAIGN_SEED");
    const std::string log = play_campaign(c, std::getenv("ZARVOLETH_CAMPAIGN_FROM"),
                                          seed && *seed ? uint32_t(std::atoi(seed)) : c.ways.seed);
    EXPECT_EQ(c.end, "MENUE.seria") << "the run stopped where the game asked for " << c.end;
    EXPECT_TRUE(c.replayed.empty()) << ::testing::PrintToString(c.replayed);
    EXPECT_TRUE(test_support::no_error_line(log)) << log;
}

// GAIAR whole from a new game by each way of the meadow's crossroad, until the bazaar is asked for: the
// intro and the meadow; the shaft's two worm waves, the escort's two runs and the sophit's night, or the
// duel ground, the bay and the caravan and the sophit's night; then the burned post and the burned town.
// The post's machine (5 health against five attackers of 60) is lost again and again, each loss played
// again from the death screen, until a life fills the crowd's meter: at these seeds in the third life by
// the shaft's way and in the 56th by the duel ground's.
TEST(GaiarWhole, ANewGameByEitherWayReachesTheBazaar) {
    const struct {
        Ways ways;
        uint32_t seed;
    } cases[] = {
        {{"shaft", "GAIAR_post.seria", "AZID_gates.seria", false, "KADISH_hammerball.seria"}, 14},
        {{"duel_ground", "GAIAR_saiady.seria", "MELKA_assault1.seria", true, "KADISH_small.seria"}, 11},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.ways.name);
        Campaign c(row.ways);
        c.stop_chapter = "MELKA";
        const std::string log = play_campaign(c, nullptr, row.seed);
        EXPECT_EQ(c.end, "MELKA_bazaar.seria");
        ASSERT_FALSE(c.levels.empty());
        EXPECT_EQ(c.levels.back(), "GAIAR_burned.seria");
        EXPECT_TRUE(c.replayed.empty()) << ::testing::PrintToString(c.replayed);
        EXPECT_TRUE(test_support::no_error_line(log)) << log;
    }
}

// KADISH whole, from the saved game standing at its first competition: the throwing contest, the basket
// court (lost three times at this seed, each loss played again from the death screen), the stadium and
// its crossroad (the tournament and the rotor arena, or the hammer-ball series and the white hall), the
// hall, the dawn terrace and the departure's question, which asks for KELETE's entrance (yes) or its
// yard (no).
TEST(KadishWhole, FromTheCompetitionsBothWaysOfTheStadiumLeadToKelete) {
    const struct {
        Ways ways;
        const char* kelete;
    } cases[] = {
        {{"tournament_yes", "GAIAR_saiady.seria", "MELKA_assault1.seria", true, "KADISH_small.seria"},
         "KELETE_entrance.seria"},
        {{"series_no", "GAIAR_post.seria", "AZID_gates.seria", false, "KADISH_hammerball.seria"},
         "KELETE_yard.seria"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.ways.name);
        Campaign c(row.ways);
        c.stop_chapter = "KELETE";
        const std::string log = play_campaign(c, "KADISH_PROFILE.seria", 15);
        EXPECT_EQ(c.end, row.kelete);
        EXPECT_EQ(chapter_of(c.levels.empty() ? "" : c.levels.back()), "KADISH");
        EXPECT_TRUE(c.replayed.empty()) << ::testing::PrintToString(c.replayed);
        EXPECT_TRUE(test_support::no_error_line(log)) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(BothRoads, WholeCampaign,
                         ::testing::Values(Ways{"siege_companion", "GAIAR_saiady.seria",
                                                "MELKA_assault1.seria", true, "KADISH_small.seria"},
                                           Ways{"azid_yard", "GAIAR_post.seria", "AZID_gates.seria", false,
                                                "KADISH_hammerball.seria", false, 14},
                                           Ways{"azid_yard_peace", "GAIAR_post.seria", "AZID_gates.seria",
                                                false, "KADISH_hammerball.seria", true, 14}),
                         [](const ::testing::TestParamInfo<Ways>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

} // namespace whole_campaign_test
