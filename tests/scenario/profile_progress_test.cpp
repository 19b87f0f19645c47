// The profile's progress: history entries, ranks, titles, the coin purse, gems and the end of a stage.
#include "core/character.h"
#include "actors/bonus.h"
#include "actors/weapon.h"
#include "actors/pc.h"
#include "core/config.h"
#include "core/profile.h"
#include "scenario/stage.h"

#include "../support/fresh_level.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace profile_progress_test {

namespace {

class ProfileProgress : public ::testing::Test {
  protected:
    // Each test starts with no stage open.
    void TearDown() override { config_reset_defaults(); }
    void history(std::initializer_list<std::pair<int, int>> entries) {
        for (auto [type, param] : entries) p.m_biography.push_back(new Biography(type, param, "", ""));
    }
    test_support::FreshLevel level;
    test_support::TempGameDir dir;
    Profile p;
};

TEST_F(ProfileProgress, HistoryKeepsOneEntryPerNumberAndText) {
    EXPECT_TRUE(p.add_biography(8, 205, "Axe", "weapon"));
    EXPECT_TRUE(p.add_biography(4, 205, "Axe", "other kind, same entry"));
    EXPECT_TRUE(p.add_biography(8, 205, "Axe II", ""));
    ASSERT_EQ(p.m_biography.size(), 2u);
    EXPECT_EQ(STAGE_NEW_ENTRIES.size(), 2u);
    EXPECT_TRUE(p.has_weapon_entry(205));
    EXPECT_FALSE(p.has_weapon_entry(206));
}

TEST_F(ProfileProgress, LastEntryOfAKindIsCountedFromTheEnd) {
    history({{3, 1}, {3, 2}});
    ASSERT_NE(p.last_biography(3, 1), nullptr);
    EXPECT_EQ(p.last_biography(3, 1)->m_param1, 1);
    EXPECT_EQ(p.last_biography(3, 0)->m_param1, 2);
    EXPECT_EQ(p.last_biography(3, 2), nullptr);
    Profile q;
    q.m_biography.push_back(new Biography(3, 1, "", ""));
    q.m_biography.push_back(new Biography(4, 0, "", ""));
    ASSERT_NE(q.last_biography(3, 1), nullptr);
    EXPECT_EQ(q.last_biography(3, 1)->m_param1, 1);
    EXPECT_EQ(q.last_biography(9, 0), nullptr);
    Profile one;
    one.m_biography.push_back(new Biography(3, 1, "", ""));
    EXPECT_EQ(one.last_biography(3, 1), nullptr);
}

TEST_F(ProfileProgress, RanksWriteOnlyTheHighestReached) {
    struct Case {
        int scores;
        int recorded; // 0: none
        int written;  // 0: nothing new
    } cases[] = {{2500, 0, 3}, {2000, 2, 0}, {2001, 2, 3}, {100000, 0, 8}, {100000, 8, 0}, {400, 0, 0}};
    for (const Case& c : cases) {
        Profile q;
        q.m_scores = c.scores;
        if (c.recorded) q.m_biography.push_back(new Biography(3, c.recorded, "", ""));
        size_t before = q.m_biography.size();
        q.check_rank();
        if (c.written == 0) {
            EXPECT_EQ(q.m_biography.size(), before) << c.scores;
        } else {
            ASSERT_EQ(q.m_biography.size(), before + 1) << c.scores;
            EXPECT_EQ(q.m_biography.back()->m_type, 3);
            EXPECT_EQ(q.m_biography.back()->m_param1, c.written) << c.scores;
        }
    }
}

TEST_F(ProfileProgress, TitlesChangeOnlyWhenBeatenByFifteenPercent) {
    // BLOODY = KH / (DEF + 1) x SP; HONEST = (KH + DEF) / (DESHONORS + 1) x SP is kept low.
    p.STAGES_PLAYED = 1;
    p.DESHONORS = 9;
    p.KILLED_HUMANS = 5; // the best score is below 6: nothing changes
    p.update_title();
    EXPECT_EQ(p.m_taunt_type, 0);
    EXPECT_FLOAT_EQ(p.BLOODY, 5);
    EXPECT_TRUE(STAGE_NEW_ENTRIES.empty());

    p.KILLED_HUMANS = 10;
    p.update_title();
    EXPECT_EQ(p.m_taunt_type, 8);
    ASSERT_EQ(STAGE_NEW_ENTRIES.size(), 1u);
    EXPECT_EQ(STAGE_NEW_ENTRIES.back()->m_type, 6);
    EXPECT_EQ(STAGE_NEW_ENTRIES.back()->m_param1, 8);
    EXPECT_TRUE(p.m_biography.empty()); // titles go to the stage's list only

    // The current title MIGHTY at 9 against BLOODY 10 stays (10 - 9 < 1.5); at 8 it is replaced.
    for (auto [mighty, expected] : {std::pair<float, int>{9, 4}, {8, 8}}) {
        Profile q;
        q.STAGES_PLAYED = 1;
        q.DESHONORS = 9;
        q.KILLED_HUMANS = 10;
        q.m_taunt_type = 4;
        q.SMASHES = mighty * 4 * 11; // MIGHTY = SMASHES x R x 0.25 with R = 1 / 11
        q.update_title();
        EXPECT_NEAR(q.MIGHTY, mighty, 1e-4);
        EXPECT_EQ(q.m_taunt_type, expected) << mighty;
    }
}

// GREED and IRON divide without "+ 1": gold collected with none deployed, or armour kept with no stage
// won, is an unbounded score that takes the title once; nothing over nothing never wins; the file keeps
// the unbounded score as 0 and the title it won.
TEST_F(ProfileProgress, TitlesWithoutDivisorWinUnbounded) {
    p.STAGES_PLAYED = 3;
    p.update_title();
    EXPECT_TRUE(std::isnan(p.GREED)) << "no gold either way";
    EXPECT_TRUE(std::isnan(p.IRON));
    EXPECT_EQ(p.m_taunt_type, 0);
    EXPECT_TRUE(STAGE_NEW_ENTRIES.empty());

    p.GOLD_COLLECTED = 50;
    p.update_title();
    EXPECT_EQ(p.GREED, INFINITY);
    EXPECT_EQ(p.m_taunt_type, 7);
    ASSERT_EQ(STAGE_NEW_ENTRIES.size(), 1u);
    EXPECT_EQ(STAGE_NEW_ENTRIES.back()->m_param1, 7);
    p.update_title();
    EXPECT_EQ(p.m_taunt_type, 7);
    EXPECT_EQ(STAGE_NEW_ENTRIES.size(), 1u) << "a title held is not announced again";

    Profile back;
    ASSERT_TRUE(test_support::from_text(back, test_support::to_text(p)));
    EXPECT_EQ(back.GREED, 0);
    EXPECT_EQ(back.m_taunt_type, 7);

    p.GOLD_DEPLOYED = 10;
    p.update_title();
    EXPECT_FLOAT_EQ(p.GREED, 45);
    EXPECT_EQ(p.m_taunt_type, 7);

    Profile q;
    q.STAGES_PLAYED = 2;
    q.MIDDLE_ARMOR = 4; // no stage won
    q.update_title();
    EXPECT_EQ(q.IRON, INFINITY);
    EXPECT_EQ(q.m_taunt_type, 10);
    q.STAGES_WON = 1;
    q.update_title();
    EXPECT_FLOAT_EQ(q.IRON, 8);
}

TEST_F(ProfileProgress, CommittingAStageAddsItsCountersOnce) {
    p.m_coins = "NAB";
    STAGE_COMMIT = true;
    STAGE_RESULT = 2;
    for (int i = 0; i < 11; ++i) STAGE_STATS[i] = i + 1;
    STAGE_GOLD = 7;
    STAGE_KILLS[0] = 1;
    STAGE_KILLS[2] = 2;
    STAGE_START_ARMOR = 3.7f;
    p.commit_stage();
    EXPECT_EQ(p.FUNS, 1);
    EXPECT_EQ(p.SHOOTS, 7);
    EXPECT_EQ(p.DEFEATED, 11);
    EXPECT_EQ(p.STAGES_WON, 1);
    EXPECT_EQ(p.GOLD_DEPLOYED, 7);
    EXPECT_EQ(p.GOLD_COLLECTED, 3);
    EXPECT_EQ(p.MIDDLE_ARMOR, 3); // no pilot: the start armour, truncated
    EXPECT_EQ(p.m_coins, "BAN");
    EXPECT_FALSE(STAGE_COMMIT);

    std::string before = test_support::to_text(p);
    p.commit_stage();
    EXPECT_EQ(test_support::to_text(p), before);
}

TEST_F(ProfileProgress, ThePurseIsOrderedAndKeepsItsValue) {
    const char* cases[][2] = {{"NAB", "BAN"}, {"", ""}, {"MN", "MN"}, {"ZA", "AZ"}, {"A!M", "AM!"}};
    for (auto& c : cases) {
        Profile q;
        q.m_coins = c[0];
        float value = purse_value(q.m_coins);
        STAGE_COMMIT = true;
        q.commit_stage();
        EXPECT_EQ(q.m_coins, c[1]) << c[0];
        EXPECT_FLOAT_EQ(purse_value(q.m_coins), value);
    }
    EXPECT_FLOAT_EQ(purse_value("A!MZ"), 1 + 1 + 0.25f + 0.125f);
}

TEST_F(ProfileProgress, AStageStartsOnlyWithAPilot) {
    p.start_stage();
    EXPECT_EQ(STAGE_RESULT, -1);
    EXPECT_FALSE(STAGE_COMMIT);
}

TEST_F(ProfileProgress, GemsAndCarriedWeapons) {
    test_support::TempGameDir scene_dir;
    PC pilot;
    Weapon* axe = new Weapon();
    axe->m_itemcode = 243;
    axe->m_type = 64;
    axe->m_lockbit = uint64_t(1) << (243 - 198);
    for (int id : {70, 71, 72, 73}) {
        Bonus* gem = new Bonus();
        gem->m_type = 16;
        gem->m_itemcode = id;
        axe->add(gem, 0);
    }
    Bonus* plain = new Bonus();
    plain->m_itemcode = 99;
    axe->add(plain, 1);
    pilot.m_weapons.emplace_back(axe);
    p.m_pilot.set(&pilot);
    p.m_stones[3][0] = 5; // weapon 202, not carried: cleared
    p.m_stones[7][0] = 6; // weapon 206 keeps its gems
    p.sync_items();
    EXPECT_EQ(p.m_stones[44][0], 70);
    EXPECT_EQ(p.m_stones[44][1], 71);
    EXPECT_EQ(p.m_stones[44][2], 72); // a fourth gem is not kept
    EXPECT_EQ(p.m_stones[3][0], 0);
    EXPECT_EQ(p.m_stones[7][0], 6);
    EXPECT_EQ(p.m_weapon_lock, uint64_t(1) << 45);
    EXPECT_TRUE(p.has_weapon_entry(243));
    p.m_pilot.set(nullptr);
    delete axe;
}

} // namespace

} // namespace profile_progress_test
