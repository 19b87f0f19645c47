// The player's pilot's bubble of emoticons and coins, its hit tally and its mouse taunt.
#include "creature_world.h"

#include "actors/item_hooks.h"
#include "actors/pc.h"
#include "actors/hooks.h"
#include "physics/hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pc_bubble_test {

namespace {

// Dialog lines that name their table and line, and the reactions and bubbles sent, kept for the test;
// the game's hooks come back afterwards.
class PilotBubble : public ::testing::Test {
  protected:
    void SetUp() override {
        s_reactions.clear();
        s_bubbles.clear();
        m_text = g_widget_hooks.dialog_text;
        m_react = g_feedback_hooks.react;
        m_bubble = g_interface_hooks.new_floating_bubble;
        g_widget_hooks.dialog_text = [](int table, int line) {
            return "<" + std::to_string(table) + ":" + std::to_string(line) + ">";
        };
        g_feedback_hooks.react = [](int kind, Node* a, Node* b, float v1, float) {
            s_reactions.push_back({kind, a, b, v1});
        };
        g_interface_hooks.new_floating_bubble = [](const std::string& text, float* height) -> Body* {
            s_bubbles.push_back(text);
            *height = 20;
            Body* b = new Body();
            b->set_shape(0, 0, 10, 10, 1, 0, -1);
            return b;
        };
    }
    void TearDown() override {
        g_widget_hooks.dialog_text = m_text;
        g_feedback_hooks.react = m_react;
        g_interface_hooks.new_floating_bubble = m_bubble;
    }

    struct Reaction {
        int kind;
        Node* a;
        Node* b;
        float value;
    };
    static inline std::vector<Reaction> s_reactions;
    static inline std::vector<std::string> s_bubbles;

    std::string compose(PC& pc) {
        std::string out;
        pc.compose_bubble(out);
        return out;
    }

  private:
    std::string (*m_text)(int, int) = nullptr;
    void (*m_react)(int, Node*, Node*, float, float) = nullptr;
    Body* (*m_bubble)(const std::string&, float*) = nullptr;
};

const std::string COINS = "{scale=0.5} @{scale=1.5}{color=4294171009}+";
const std::string SMILE = "{sprite=emoticon_smile}";

TEST_F(PilotBubble, ComposesWordsPicturesCoinsAndNote) {
    struct Case {
        std::vector<int> codes;
        int money;
        std::string note;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // A word and a picture, each alone in its group, show the line after theirs too.
        {{8, 26}, 0, "", "<116:8><116:9>@{obj_scale=0.75}<116:26><116:27>{obj_scale=1.0}@"},
        // Two words: each followed by a blank.
        {{2, 4}, 0, "", "<116:2> <116:4> @"},
        // Out of range codes are dropped; 23 is the last word, 24 the first picture.
        {{60, -1, 23}, 0, "", "<116:23><116:24>@"},
        {{24}, 0, "", "{obj_scale=0.75}<116:24><116:25>{obj_scale=1.0}@"},
        // Twelve coins: two smiles of five, two coins of one.
        {{}, 12, "", COINS + SMILE + SMILE + "\x80\x80<1:0>@"},
        // Three spent: three empty coins and the spending line.
        {{}, -3, "", COINS + "\x7F\x7F\x7F<1:0>@<116:33>@"},
        {{}, 0, "hello", " @hello"},
        {{}, 0, "", ""},
    };
    for (const Case& c : cases) {
        PC pc;
        for (int code : c.codes) pc.push_emoticon(code);
        pc.add_money(c.money);
        pc.m_bubble_note = c.note;
        EXPECT_EQ(compose(pc), c.expected) << c.expected;
        // Everything used is cleared.
        EXPECT_TRUE(pc.m_emoticons.empty());
        EXPECT_EQ(pc.m_coins_gained, 0);
        EXPECT_EQ(pc.m_coins_spent, 0);
        EXPECT_EQ(pc.m_emoticon_timer, 0);
        EXPECT_EQ(compose(pc), "");
    }
}

TEST_F(PilotBubble, MoneyOutsideTheRangeIsIgnoredAndAFortuneShowsBoundedSymbols) {
    PC pc;
    pc.add_money(0);
    pc.add_money(1000000000);
    pc.add_money(-1000000000);
    EXPECT_EQ(pc.m_coins_gained, 0);
    EXPECT_EQ(pc.m_coins_spent, 0);

    // The largest amounts accepted still make a bubble of a few dozen symbols.
    pc.add_money(999999999);
    pc.add_money(-999999999);
    std::string text = compose(pc);
    size_t smiles = 0;
    for (size_t at = text.find(SMILE); at != std::string::npos; at = text.find(SMILE, at + 1)) ++smiles;
    EXPECT_EQ(smiles, size_t(PC::MAX_COIN_SYMBOLS));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\x7F'), PC::MAX_COIN_SYMBOLS);
    EXPECT_LT(text.size(), 2000u);

    // Just under the cap nothing is cut: 39 coins of one are 7 smiles and 4 coins.
    pc.add_money(39);
    EXPECT_EQ(compose(pc),
              COINS + SMILE + SMILE + SMILE + SMILE + SMILE + SMILE + SMILE + "\x80\x80\x80\x80<1:0>@");
}

TEST_F(PilotBubble, TheBubbleWaitsAFifthOfARealSecondThenRises) {
    actors_test::CreatureWorld world;
    PC* pc = new PC();
    pc->set_shape(100, 200, 20, 20, 1, 0, -1);
    sg_add(pc, 0);
    g_game_dt = 0.02f;
    g_real_dt = 0.1f;
    pc->push_emoticon(8);
    pc->update_status();
    EXPECT_FLOAT_EQ(pc->m_emoticon_timer, 0.1f);
    pc->push_emoticon(10); // joins the window, does not restart it
    pc->add_money(3);
    EXPECT_TRUE(s_bubbles.empty());
    pc->update_status();
    ASSERT_EQ(s_bubbles.size(), 1u);
    EXPECT_EQ(s_bubbles[0], "<116:8> <116:10> @" + COINS + "\x80\x80\x80<1:0>@");
    EXPECT_EQ(pc->m_emoticon_timer, 0);
    pc->update_status();
    EXPECT_EQ(s_bubbles.size(), 1u);
}

TEST_F(PilotBubble, ABurstOfHitsIsOneReaction) {
    PC pc;
    pc.add_hit_score(0); // opens the window without adding
    EXPECT_FLOAT_EQ(pc.m_hit_timer, 0.5f);
    pc.flush_hit_tally(0.3f);
    pc.add_hit_score(4);
    pc.add_hit_score(-2);
    pc.add_hit_score(6);
    EXPECT_FLOAT_EQ(pc.m_hit_timer, 0.2f);
    EXPECT_TRUE(s_reactions.empty());
    pc.flush_hit_tally(0.2f);
    ASSERT_EQ(s_reactions.size(), 1u);
    EXPECT_EQ(s_reactions[0].kind, 'q');
    EXPECT_EQ(s_reactions[0].a, &pc);
    EXPECT_EQ(s_reactions[0].b, &pc);
    EXPECT_FLOAT_EQ(s_reactions[0].value, 10);
    EXPECT_EQ(pc.m_hit_timer, 0);
    EXPECT_EQ(pc.m_hit_tally, 0);
    pc.flush_hit_tally(1.0f); // idle
    EXPECT_EQ(s_reactions.size(), 1u);

    // A window with nothing in it still reports, with 0.
    pc.add_hit_score(0);
    pc.flush_hit_tally(0.5f);
    ASSERT_EQ(s_reactions.size(), 2u);
    EXPECT_EQ(s_reactions[1].value, 0);
}

TEST_F(PilotBubble, TheTauntHoldsTheChargeRaisesTheLevelAndEbbs) {
    actors_test::CreatureWorld world;
    PC* pc = new PC();
    pc->set_shape(0, 0, 20, 20, 1, 0, -1);
    sg_add(pc, 0);
    g_game_dt = 0.1f;
    g_real_dt = 0.1f;
    pc->joke_charge = 0.8f; // two reversals
    pc->update_status();
    // Held at 0.5, then falls by dt; the level rose by 10 dt and ebbed by 0.5 dt.
    EXPECT_FLOAT_EQ(pc->joke_charge, 0.4f);
    EXPECT_NEAR(pc->taunt_level, 1.0f - 0.05f, 1e-5f);
    for (int i = 0; i < 4; ++i) pc->update_status();
    EXPECT_NEAR(pc->joke_charge, 0.0f, 1e-5f);
    pc->update_status();
    pc->update_status();
    EXPECT_EQ(pc->joke_charge, 0.0f); // below 0 it became 0
    // The level never passes 2.
    pc->taunt_level = 0;
    for (int i = 0; i < 10; ++i) {
        pc->joke_charge = 0.9f;
        pc->update_status();
    }
    EXPECT_LE(pc->taunt_level, 2.0f);
    EXPECT_GT(pc->taunt_level, 1.9f);
}

} // namespace

} // namespace pc_bubble_test
