// Whole seeded runs of the campaign's first scenes on their shipped levels, with the shipped dialog file:
// the intro's fall in INTRO asks for the training ground; the burned town in GAIAR_burned shows its
// title, talks, fades and asks for the bazaar; on the champion's ground CHAMPION the two grunts come, then
// the champion, and the harness wins both fights. A run ends at the request of a level the game does not
// ship yet.
#include "../support/no_errors.h"
#include "../support/player_hand.h"
#include "../support/run_reads.h"
#include "../support/scene_harness.h"

#include "actors/npc.h"
#include "core/dialog_lines.h"
#include "core/kernel.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "ui/dm.h"
#include "ui/overlays.h"
#include "ui/replica.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace intro_runs_test {

using test_support::SceneHarness;

using test_support::record;

namespace {

// The texts of the text boxes in the world now.
std::vector<std::string> shown_texts() {
    std::vector<std::string> texts;
    if (!g_sg) return texts;
    for (Node* n : g_sg->world()->m_children)
        if (Replica* r = dynamic_cast<Replica*>(n)) texts.push_back(r->m_text);
    return texts;
}

std::string dialog_line(int dialog, int line) {
    std::string text;
    if (DM* dm = DM::instance()) dm->get_text(text, line, dialog);
    return text;
}

// Ends the run in the frame that asks for another level than `own`; that level is kept.
void stop_at_request(SceneHarness& h, const std::string& own, std::string& asked) {
    if (asked.empty() && !CORE_LOAD_LEVEL.empty() && CORE_LOAD_LEVEL != own) {
        asked = CORE_LOAD_LEVEL;
        h.stop();
    }
}

// The gold machine falls through its steps (captions, crumble, the slowed fall, the explosion), then the
// intro asks for the training ground by itself.
TEST(IntroRuns, TheIntroFallsExplodesAndAsksForTheTrainingGround) {
    SceneHarness game({.level = "INTRO.seria", .seed = 3, .frames = 6000});
    std::vector<int> steps;
    std::string asked;
    ASSERT_EQ(game.run([&](SceneHarness& h, int) {
        if (Script_ID* r = record(10); r && (steps.empty() || steps.back() != r->m_step))
            steps.push_back(r->m_step);
        stop_at_request(h, "INTRO.seria", asked);
    }),
              0);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(asked, "GAIAR_training.seria");
    ASSERT_EQ(game.loads().size(), 1u) << "the training ground is not shipped: the run ends before it";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

// What the burned town showed, by step.
struct BurnedSeen {
    std::vector<int> steps;
    bool title = false;         // the title text on the black screen in step 0
    size_t people = 0;          // pilot, survivor and guard once the talk begins
    int guard_faction = -1;     // the guard's
    std::set<std::string> talk; // the speech texts of step 1
    float veil_first = -1;      // the fade's veil at the first frame of step 2
    float veil_last = -1;       // and at the request
    bool sounds = false;        // the town's fire and its music are among the game's sounds
};

TEST(IntroRuns, TheBurnedTownShowsItsTitleTalksFadesAndAsksForTheBazaar) {
    SceneHarness game({.level = "GAIAR_burned.seria", .seed = 3, .frames = 3000});
    BurnedSeen seen;
    std::string asked;
    std::string title;
    std::vector<std::string> lines; // of the talk, from the dialog file
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        Script_ID* r = record(11);
        if (!r) return;
        if (seen.steps.empty() || seen.steps.back() != r->m_step) {
            seen.steps.push_back(r->m_step);
            if (r->m_step == 1) {
                seen.people = LIST6.size();
                if (NPC* guard = LIST6.size() > 2 ? dynamic_cast<NPC*>(LIST6[2].get()) : nullptr)
                    seen.guard_faction = guard->m_belongs;
            }
        }
        if (title.empty()) {
            title = dialog_text(dialog_lines::BURNED_TITLE, 0);
            seen.sounds =
                g_resources && g_resources->get_effect("fire_04") && g_resources->get_effect("burned");
        }
        if (lines.empty())
            for (int line = 0; line < 8; ++line) lines.push_back(dialog_line(48, line));
        for (const std::string& text : shown_texts()) {
            if (r->m_step == 0 && !title.empty() && text.find(title) != std::string::npos) seen.title = true;
            if (r->m_step == 1) seen.talk.insert(text);
        }
        if (r->m_step == 2)
            if (Body* veil = as_body(g_glass_overlay[0].get())) {
                if (seen.veil_first < 0) seen.veil_first = veil->m_opacity;
                seen.veil_last = veil->m_opacity;
            }
        // The player clicks each speech box on.
        if (frame % 25 == 0) h.click();
        stop_at_request(h, "GAIAR_burned.seria", asked);
    }),
              0);
    EXPECT_EQ(seen.steps, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(seen.sounds);
    EXPECT_TRUE(seen.title);
    EXPECT_EQ(seen.people, 3u);
    EXPECT_EQ(seen.guard_faction, 3);
    // Every line of the talk (dialog 48, lines 0 to 7) was shown.
    ASSERT_EQ(lines.size(), 8u);
    for (int line = 0; line < 8; ++line) {
        const std::string& text = lines[size_t(line)];
        ASSERT_FALSE(text.empty()) << "line " << line;
        bool shown = false;
        for (const std::string& t : seen.talk) shown = shown || t.find(text) != std::string::npos;
        EXPECT_TRUE(shown) << "line " << line << ": " << text;
    }
    EXPECT_LT(seen.veil_first, 0.1f);
    EXPECT_EQ(seen.veil_last, 1.0f);
    EXPECT_EQ(asked, "MELKA_bazaar.seria");
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

// The champion's ground with the default profile: after the title the two grunts come (step 1); once the
// harness has destroyed them the champion comes (step 2); once he is destroyed the clock runs (step 3).
TEST(ChampionRun, TheGruntsThenTheChampionAreBeaten) {
    SceneHarness game({.level = "CHAMPION.seria", .seed = 3, .frames = 1500});
    std::vector<int> steps;
    int grunts = 0, champions = 0;
    size_t champion_list = 0;
    ASSERT_EQ(game.run([&](SceneHarness& h, int frame) {
        Script_ID* r = record(113);
        if (!r) return;
        if (steps.empty() || steps.back() != r->m_step) steps.push_back(r->m_step);
        if (frame % 25 == 0) h.click();
        // The fighters stand until their dialog has passed; then they fall.
        if (frame % 30 != 0 || INT1 != 1) return;
        if (r->m_step == 1) grunts += test_support::win_fight();
        if (r->m_step == 2) {
            champion_list = LIST5.size();
            champions += test_support::win_fight();
        }
        if (r->m_step == 3) h.stop();
    }),
              0);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(grunts, 2);
    EXPECT_EQ(champions, 1);
    EXPECT_EQ(champion_list, 1u) << "the champion alone";
    EXPECT_TRUE(test_support::no_error_line(game.error_log()));
}

} // namespace

} // namespace intro_runs_test
