// A level readies what its fights can play while it loads: seeded headless runs of shipped levels, the
// player's hand pushing the machine at the nearest grunt, read no sound and no particle file in any frame
// after the frame that loaded the level (a file first read in play is a decode inside the frame).
#include "../support/pushed_fight.h"
#include "../support/scene_harness.h"

#include "actors/npc.h"
#include "actors/pc.h"
#include "core/players.h"
#include "platform/game_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace first_use_run_test {

using test_support::SceneHarness;

namespace {

bool sound_or_particle_file(const std::string& name) {
    for (const char* ext : {".ogg", ".wav", ".psi"})
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ext) == 0) return true;
    return false;
}

// The live computer pilot of the level nearest to the player, or null.
NPC* nearest_pilot(const PC* player) {
    NPC* best = nullptr;
    float best_d = 0;
    for (Node* n : g_sg->world()->m_children) {
        NPC* npc = dynamic_cast<NPC*>(n);
        if (!npc || npc->health <= 0) continue;
        const float d = (npc->position() - player->position()).length();
        if (!best || d < best_d) best = npc, best_d = d;
    }
    return best;
}

struct FirstUseCase {
    const char* level;
    uint32_t seed;
    int frames;
};

class FirstUse : public ::testing::TestWithParam<FirstUseCase> {};

TEST_P(FirstUse, NoSoundOrParticleFileIsReadAfterTheLevelLoads) {
    const FirstUseCase& c = GetParam();
    // The duel plays its own machines, the first one the player's (the test levels' scene).
    SceneHarness game({.level = c.level, .seed = c.seed, .frames = c.frames, .scenes = {{"DUEL", 900}}});
    std::vector<std::string> reads, late;
    int loaded_at = 0, fought = 0, flicked_at = 0;
    watch_file_opens(&reads);
    const int status = game.run([&](SceneHarness& h, int frame) {
        if (!h.loads().empty() && h.loads().back().frame == frame) {
            // The frame that loaded a level: what it read is the load's.
            loaded_at = frame;
            reads.clear();
            test_support::mice_drive_first_profile();
            return;
        }
        if (loaded_at == 0 || g_current_level != c.level) return;
        for (const std::string& name : reads)
            if (sound_or_particle_file(name)) late.push_back(name + " in frame " + std::to_string(frame));
        reads.clear();
        PC* player = dynamic_cast<PC*>(player_creature());
        if (!player) return;
        if (NPC* grunt = nearest_pilot(player)) {
            test_support::push_at_grunt(player, grunt, frame, flicked_at);
            ++fought;
        }
    });
    watch_file_opens(nullptr);
    ASSERT_EQ(status, 0);
    ASSERT_NE(loaded_at, 0) << c.level << " was not loaded";
    std::string listed;
    for (const std::string& l : late) listed += "\n  " + l;
    EXPECT_TRUE(late.empty()) << c.level << " read in play:" << listed;
    if (std::string(c.level) == "DUEL.seria") {
        EXPECT_GT(fought, 100) << "the hand flew at the duel's pilots";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, FirstUse,
                         ::testing::Values(FirstUseCase{"DUEL.seria", 5, 600},
                                           FirstUseCase{"ARIA.seria", 5, 400},
                                           FirstUseCase{"GRIM.seria", 5, 600}),
                         [](const auto& info) {
                             std::string name = info.param.level;
                             return name.substr(0, name.find('.'));
                         });

} // namespace

} // namespace first_use_run_test
