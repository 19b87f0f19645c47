// The score screen: the board's height and the rating by the stage's coins, a whole run from the set-up
// to the fame counter with its icon lines, the credit that goes to the profile once, the continue and the
// supply draw, and the click and the quit key that move the finished board on.
#include "scenario/score_screen.h"

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "core/config.h"
#include "core/input_device.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/profiler.h"
#include "core/stage.h"
#include "physics/body_random.h"
#include "scenario/stage.h"
#include "core/character.h"
#include "core/cp1251.h"
#include "scenario/game_task.h"
#include "scene/fx.h"
#include "scene/resource_manager.h"
#include "ui/dialog_panel.h"
#include "ui/dm.h"
#include "ui/overlays.h"
#include "ui/menus.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace score_screen_test {

namespace {

// Every draw gives the high end but the last: the supply draw wins.
class HighDraws : public RandomScript {
  public:
    int next_int(int, int hi) override { return hi; }
    float next_float(float, float hi) override { return hi * 0.99f; }
};

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

} // namespace

class ScoreScreenTest : public content_test::ContentTest {
  protected:
    ScoreScreenTest() {
        g_real_dt = 0.05f;
        player();
        m_profile->m_scores = 100;
    }
    ~ScoreScreenTest() override {
        g_random_script = nullptr;
        g_real_dt = m_real_dt;
        leave_menu(nullptr);
        for (Link& l : g_glass_overlay) l.set(nullptr);
    }
    // Runs the screen until the state is reached and its work done (at most 60 s of frames).
    bool run_to(int state) {
        for (int frame = 0; frame < 1200; ++frame) {
            if (STATE == state && SCORE_TIMEOUT <= 0 && g_scenario_level.score.fame_gain == 0) return true;
            if (score_it(nullptr, 2.0f)) return false;
        }
        return false;
    }
    std::string all_board_text() {
        std::string out;
        for (Node* n : layer())
            if (Replica* r = dynamic_cast<Replica*>(n)) out += r->m_text + "|";
        return out;
    }
    float m_real_dt = g_real_dt;
    test_support::FreshLevel m_fresh;
};

TEST_F(ScoreScreenTest, TheBoardsHeightAndTheRatingFollowTheStagesTallies) {
    EXPECT_EQ(score_panel_height(0, 0, 0, 0, 0), 240);
    EXPECT_EQ(score_panel_height(12, 13, 240, 0, 0), 240 + 26 + 22 + 14);
    struct Case {
        int gold, silver, copper, rating;
    };
    for (const Case& c : {Case{0, 6, 0, 2}, Case{0, 60, 0, 2}, Case{0, 0, 3, 1}, Case{5, 0, 0, 3},
                          Case{0, 0, 0, 0}, Case{3, 2, 2, 0}, Case{30, 0, 0, 3}, Case{10, 6, 3, 2}})
        EXPECT_EQ(score_rating(c.gold, c.silver, c.copper), c.rating)
            << c.gold << " " << c.silver << " " << c.copper;
}

TEST_F(ScoreScreenTest, AStateThatIsNotTheScreensEndsItAtOnce) {
    for (int state : {50, -1, 10, 100}) {
        STATE = state;
        EXPECT_TRUE(score_it(nullptr, 2.0f)) << state;
        EXPECT_EQ(STATE, state);
    }
}

TEST_F(ScoreScreenTest, ARunShowsTheTalliesAndCreditsTheProfileOnce) {
    STAGE_SCORE = 13;
    STAGE_KILLS[0] = 40; // gold: one icon (40 > 20, then 20 is not)
    STAGE_STATS[7] = 13; // humans: a line of 12, then one
    STAGE_COINS = "AB";
    STAGE_WEAPON_BITS = 0x10;
    // Fame: 40 coin value x rating 3 + 10 x 13.
    const int gain = 40 * 3 + 130;
    EXPECT_FALSE(score_it("NEXT.seria", 2.0f));
    EXPECT_EQ(STATE, 1);
    EXPECT_EQ(m_profile->m_scores, 100 + gain);
    EXPECT_EQ(m_profile->m_coins, "AB");
    EXPECT_EQ(m_profile->m_weapon_lock & 0x10, 0x10u);
    EXPECT_EQ(m_profile->m_level_file, "NEXT.seria");
    EXPECT_EQ(NEXT_LEVEL, "NEXT.seria");
    EXPECT_EQ(STAGE_RESULT, 2);
    // Losing the backdrop in state 1 sets the screen up again, without a second credit.
    sg_kill(g_scenario_level.score.backdrop.get());
    world()->purge_dead();
    EXPECT_FALSE(score_it("NEXT.seria", 2.0f));
    EXPECT_EQ(STATE, 0);
    EXPECT_FALSE(score_it("NEXT.seria", 2.0f));
    EXPECT_EQ(STATE, 1);
    EXPECT_EQ(m_profile->m_scores, 100 + gain);
    EXPECT_EQ(m_profile->m_coins, "AB");

    ASSERT_TRUE(run_to(9));
    const std::string text = all_board_text();
    EXPECT_EQ(count_of(text, "{sprite=icon_killed_human}"), 13);
    EXPECT_EQ(count_of(text, "{sprite=icon_killed_human}@{sprite=icon_killed_human}"), 1)
        << "kill icons run 12 to a line";
    EXPECT_EQ(count_of(text, "{sprite=fame}"), 13);
    EXPECT_NE(text.find("{sprite=fame}@"), std::string::npos) << "the 13th fame icon ends its line";
    EXPECT_EQ(count_of(text, "{sprite=fame}@"), 1);
    EXPECT_EQ(count_of(text, "{sprite=gold}"), 1);
    EXPECT_NE(text.find("{sprite=raiting_gold}"), std::string::npos);
    EXPECT_NE(text.find("{scale=4}{color=4293941820}" + std::to_string(100 + gain)), std::string::npos)
        << "the counter has counted the fame up";

    STATE = 99;
    EXPECT_TRUE(score_it("NEXT.seria", 2.0f));
    EXPECT_EQ(std::string(CORE_LOAD_LEVEL), "NEXT.seria");
    EXPECT_EQ(m_profile->m_scores, 100 + gain) << "credited once";
    STATE = 99;
    EXPECT_TRUE(score_it(nullptr, 2.0f));
    EXPECT_EQ(std::string(CORE_LOAD_LEVEL), "MENUE.seria");
}

// The set-up darkens the scene beneath the letterbox, so the board's panel stays in sight, and forgets
// the deaths of the stage; losing the panel (or the backdrop) before the board is up sets it up again.
TEST_F(ScoreScreenTest, TheBackdropGoesBeneathThePanelAndEitherLostSetsTheScreenUpAgain) {
    g_death_count = 2;
    EXPECT_FALSE(score_it(nullptr, 2.0f));
    EXPECT_EQ(g_death_count, 0);
    Node* backdrop = g_scenario_level.score.backdrop.get();
    Body* panel = dialog_panel_first_piece();
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(panel, nullptr);
    const std::vector<Node*> order = layer();
    const auto at = [&](Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_LT(at(backdrop), at(panel)) << "the backdrop is drawn before the panel";
    for (int lost = 0; lost < 2; ++lost) {
        SCOPED_TRACE(lost == 0 ? "panel" : "backdrop");
        ASSERT_EQ(STATE, 1);
        if (lost == 0)
            kill_dialog_panel();
        else
            sg_kill(g_scenario_level.score.backdrop.get());
        world()->purge_dead();
        EXPECT_FALSE(score_it(nullptr, 2.0f));
        EXPECT_EQ(STATE, 0);
        EXPECT_FALSE(score_it(nullptr, 2.0f));
    }
    EXPECT_NE(dialog_panel_first_piece(), nullptr);
}

// Roses rain on the board, more often the further it has come: each is six petals of the roses'
// particles, from a point on the top edge.
TEST_F(ScoreScreenTest, RosesFallOnTheBackdrop) {
    class LowDraws : public RandomScript {
      public:
        int next_int(int lo, int) override { return lo; }
        float next_float(float lo, float) override { return lo; }
    } draws;
    ASSERT_TRUE(m_dir.copy_shipped({"Media/Sprites", "Media/Particles", "media.script"}));
    ResourceManager* saved = g_resources;
    auto resources = std::make_unique<ResourceManager>("media.script");
    g_resources = resources.get();
    DBG_RENDER_BODY_FX = true;
    const float perf = g_perf_factor;
    g_perf_factor = 1; // a machine fast enough for every petal
    EXPECT_FALSE(score_it(nullptr, 2.0f));
    Body* backdrop = as_body(g_scenario_level.score.backdrop.get());
    ASSERT_NE(backdrop, nullptr);
    backdrop->m_on_screen = true; // as the renderer finds it
    EXPECT_TRUE(backdrop->m_fx.empty()) << "no roses before the screen runs";
    g_random_script = &draws;
    EXPECT_FALSE(score_it(nullptr, 2.0f));
    g_random_script = nullptr;
    ASSERT_EQ(backdrop->m_fx.size(), 1u);
    const FXEmitter* roses = backdrop->m_fx.front();
    EXPECT_EQ(roses->m_path, "Media/Particles/roses_dance.psi");
    EXPECT_EQ(roses->m_position, Vec2(-400, -300)) << "at the top edge, from a random x";
    EXPECT_FLOAT_EQ(roses->m_system->info.lifetime, 0.1f);
    EXPECT_EQ(roses->m_color_mode, 1) << "in their own white";
    backdrop->release_effects();
    g_resources = saved;
    g_perf_factor = perf;
}

TEST_F(ScoreScreenTest, ASupplyVisitFadesToBlackBeforeTheSupplyLevel) {
    HighDraws draws;
    g_random_script = &draws;
    SUPPLY_STAGE = true;
    m_profile->m_mode_lock = 8;
    m_profile->m_coins = std::string(12, 'A'); // worth 12
    EXPECT_FALSE(score_it("NEXT.seria", 2.0f));
    EXPECT_TRUE(g_scenario_level.score.supply_visit);
    STATE = 99;
    int frames = 0;
    while (!score_it("NEXT.seria", 2.0f) && frames < 200) ++frames;
    EXPECT_GE(frames, 40) << "two seconds of fade at 0.05 s a frame";
    EXPECT_EQ(std::string(CORE_LOAD_LEVEL), "supply.seria");
    EXPECT_EQ(m_profile->m_level_file, "NEXT.seria");

    // Without the mode unlocked there is no visit.
    test_support::FreshLevel::renew();
    SUPPLY_STAGE = true;
    m_profile->m_mode_lock = 2;
    score_it("NEXT.seria", 2.0f);
    EXPECT_FALSE(g_scenario_level.score.supply_visit);
}

TEST_F(ScoreScreenTest, ThePlayersTextsCannotOpenTagsOnTheBoard) {
    m_profile->m_name = "Vo{scale=9}lk~";
    STAGE_NEW_ENTRIES.push_back(new Biography(6, 0, "{x}day", "wo}n {big~"));
    for (int frame = 0; frame < 600 && !stage_dialog(); ++frame) score_it(nullptr, 2.0f);
    ASSERT_TRUE(stage_dialog());
    ASSERT_EQ(stage_dialog()->m_lines.size(), 1u);
    const std::string& line = stage_dialog()->m_lines[0];
    EXPECT_NE(line.find("Voscale=9lk xday"), std::string::npos) << line;
    EXPECT_NE(line.find("won big"), std::string::npos) << line;
    EXPECT_EQ(line.find("{scale=9}"), std::string::npos);
}

// The player's hand on the board: a left click moves it on once its continue prompt is shown, but not
// before, and not while a history entry's bubble is up (the click is the bubble's); the quit key ends
// the game from it, as the board holds the game still.
TEST_F(ScoreScreenTest, TheClickContinuesTheShownBoardAndTheQuitKeyEndsTheGame) {
    InputDevice mouse(1, "mouse", InputDevice::MOUSE);
    STAGE_NEW_ENTRIES.push_back(new Biography(4, 0, "day", "won"));
    EXPECT_FALSE(score_it("NEXT.seria", 2.0f));
    mouse.button_up(1);
    EXPECT_EQ(STATE, 1) << "no prompt yet";
    for (int frame = 0; frame < 600 && !g_speech_bubble.get(); ++frame) {
        score_it("NEXT.seria", 2.0f);
        // The dialogs' turn of the frame: the entry's line comes up as its bubble.
        if (Dialog* entry = stage_dialog()) entry->update();
    }
    ASSERT_NE(g_speech_bubble.get(), nullptr);
    EXPECT_EQ(STATE, 4);
    mouse.button_up(1);
    EXPECT_EQ(STATE, 4) << "the click went to the entry's bubble";
    ASSERT_TRUE(run_to(9));
    mouse.button_up(1);
    EXPECT_EQ(STATE, 99);
    EXPECT_TRUE(score_it("NEXT.seria", 2.0f));
    EXPECT_EQ(std::string(CORE_LOAD_LEVEL), "NEXT.seria");

    test_support::FreshLevel::renew();
    CORE_LOAD_LEVEL.clear();
    ASSERT_TRUE(run_to(5));
    const float game_dt = g_game_dt;
    g_game_dt = 0; // the board's menu mode holds the physics
    InputEvent escape;
    escape.type = INPUT_KEYUP;
    escape.key = 0x1B;
    InputTask::key_up(escape);
    g_game_dt = game_dt;
    EXPECT_EQ(STATE, 999);
    EXPECT_TRUE(score_it("NEXT.seria", 2.0f));
    EXPECT_EQ(std::string(CORE_LOAD_LEVEL), "exit");
    EXPECT_EQ(m_profile->m_level_file, "NEXT.seria");
}

namespace {

// What a box reads, in UTF-8: its markup's tags left out, each line trimmed, the empty lines dropped, the
// rest joined by " | ".
std::string box_reads(const std::string& game_text) {
    const std::string markup = cp1251_to_utf8(game_text);
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] == '{') {
            const size_t end = markup.find('}', i);
            if (end == std::string::npos) break;
            i = end;
        } else if (markup[i] == '@') {
            while (i + 1 < markup.size() && std::isdigit(static_cast<unsigned char>(markup[i + 1]))) ++i;
            lines.emplace_back();
        } else {
            lines.back() += markup[i];
        }
    }
    std::string out;
    for (std::string& line : lines) {
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        line = line.substr(first, line.find_last_not_of(' ') - first + 1);
        out += (out.empty() ? "" : " | ") + line;
    }
    return out;
}

// An entry as the game writes it (its two texts, a shipped dialog line each or as given) and what its box
// reads.
struct HistoryCase {
    const char* what;
    int type, param1;
    int param2_table, param2_line; // -1: the text below
    const char* param2;
    int text_table, text_line; // -1: the text below
    const char* text;
    const char* reads;
};

const HistoryCase HISTORY_CASES[] = {
    {"the weapon carried into the first fight", 8, 199, 129, 15, "", 1, 22, "",
     "Оружие в арсенале: | Каменная булава"},
    {"the first win's trophy, the gold blade", 5, 12, 1, 62, "", 1, 63, "",
     "Достижение: | Трофей арены. | Золотой клинок теперь твой."},
    {"the hammer-ball record's gold hammer", 5, 8, 1, 58, "", 1, 59, "",
     "Достижение: | Победа над мастером. | Золотой молот теперь твой."},
    {"the hunt's gold axe", 5, 10, 1, 60, "", 1, 61, "",
     "Достижение: | Турнир выигран. | Золотой топор теперь твой."},
    {"a deed without a prize", 5, 2, 1, 54, "", 1, 55, "", "Достижение: | Чемпион учебного поля повержен."},
    {"a rank", 3, 2, 1, 28, "", 1, 29, "", "Повышение! | Получено звание: Боец"},
    {"a mode opened", 7, 3, 1, 82, "", 1, 80, "",
     "Новый режим! | Открыт режим: мрачный. | Режим ждёт тебя в главном меню."},
    {"a title", 6, 1, -1, 0, "Смелый выскочка!", -1, 0, "Великодушный",
     "Новый титул: | Ragnar Смелый выскочка! | Великодушный"},
    {"the arena's best round", 4, 3, -1, 0, "Дошёл до раунда 3 арены.", -1, 0, "",
     "Рекорд арены: | Дошёл до раунда 3 арены."},
};

// The screen with the shipped dialog texts.
class ScoreScreenShippedTest : public ScoreScreenTest {
  protected:
    ScoreScreenShippedTest() { m_dialogs_loaded = use_shipped_dialogs(m_dm); }
    DM m_dm;
    bool m_dialogs_loaded = false;
};

class ScoreScreenHistoryTest : public ScoreScreenShippedTest,
                               public ::testing::WithParamInterface<HistoryCase> {};

} // namespace

// Each kind of history entry the game writes reads as whole sentences: its head on a line of its own,
// the entry's texts and its prize each on theirs, nothing run together.
TEST_P(ScoreScreenHistoryTest, AnEntrysBoxReadsAsItsHeadAndItsSentences) {
    ASSERT_TRUE(m_dialogs_loaded);
    const HistoryCase& c = GetParam();
    auto text_of = [](int table, int line, const char* given) {
        return table < 0 ? utf8_to_cp1251(given) : content_test::shipped_dialog_text(table, line);
    };
    m_profile->m_name = "Ragnar";
    STAGE_NEW_ENTRIES.push_back(new Biography(c.type, c.param1,
                                              text_of(c.param2_table, c.param2_line, c.param2).c_str(),
                                              text_of(c.text_table, c.text_line, c.text).c_str()));
    for (int frame = 0; frame < 600 && !stage_dialog(); ++frame) score_it(nullptr, 2.0f);
    ASSERT_TRUE(stage_dialog()) << c.what;
    ASSERT_EQ(stage_dialog()->m_lines.size(), 1u);
    EXPECT_EQ(box_reads(stage_dialog()->m_lines[0]), c.reads) << c.what << ": " << stage_dialog()->m_lines[0];
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScoreScreenHistoryTest, ::testing::ValuesIn(HISTORY_CASES));

// The fight's figures and the big counter under them are told apart: the fame line is what the crowd gave
// in this fight (none here), and the counter, named on the line above it, is the pilot's whole fame,
// which the coins raised too.
TEST_F(ScoreScreenShippedTest, TheCounterIsNamedThePilotsFameApartFromTheCrowdsFameOfTheFight) {
    ASSERT_TRUE(m_dialogs_loaded);
    m_profile->m_scores = 0;
    STAGE_SCORE = 0;
    STAGE_KILLS[2] = 26; // copper: rating 1
    ASSERT_TRUE(run_to(9));
    ScoreScreen& screen = g_scenario_level.score;
    Replica* counter = dynamic_cast<Replica*>(screen.counter.get());
    Replica* above = dynamic_cast<Replica*>(screen.board.get());
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(above, nullptr);
    EXPECT_EQ(box_reads(counter->m_text), "26");
    EXPECT_NE(all_board_text().find(content_test::shipped_dialog_text(0, 110) + "0@8"), std::string::npos);
    EXPECT_EQ(box_reads(content_test::shipped_dialog_text(0, 110)), "Слава от толпы:");
    EXPECT_EQ(box_reads(above->m_text), "Слава пилота:") << above->m_text;
}

} // namespace score_screen_test
