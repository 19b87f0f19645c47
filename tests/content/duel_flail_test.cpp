// The shipped duel arena with the player's machine armed from the catalogue: the flail 207 is built before
// the machine and handed to it, and the player's pushed mouse flies the machine at a computer pilot and
// swings the flail into it.
#include "../actors/creature_world.h"
#include "../support/hook_tables.h"
#include "../support/temp_game_dir.h"
#include "../support/text_fonts.h"

#include "actors/pc.h"
#include "actors/weapon.h"
#include "content/items.h"
#include "core/config.h"
#include "physics/hooks.h"
#include "core/input_device.h"
#include "core/pm.h"
#include "core/profile.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace duel_flail_test {

namespace {
constexpr int64_t DUEL_PLAYER_ID = 200;
constexpr int64_t DUEL_PLAYER_BLADE_ID = 201;
constexpr int64_t DUEL_NPC_ID = 300; // and 310; their blades have the next ids

// The blows the flail or one of its parts dealt to the pilot, as the fight's reactions hear of them.
Node* s_flail = nullptr;
Node* s_pilot = nullptr;
float s_flail_damage = 0;
void (*s_react)(int, Node*, Node*, float, float) = nullptr;

void hear_blow(int kind, Node* striker, Node* struck, float power, float damage) {
    if (kind == 0 && struck == s_pilot && striker &&
        (striker == s_flail || striker->m_owner.get() == s_flail))
        s_flail_damage += damage;
    if (s_react) s_react(kind, striker, struck, power, damage);
}

// Gives back the resources and the configuration however the test ends, a failed assertion included.
struct DuelScope {
    ResourceManager* saved = g_resources;
    ~DuelScope() {
        g_resources = saved;
        config_reset_defaults();
        sg_reset_level_defaults();
    }
};
} // namespace

TEST(DuelFlail, ThePlayerSwingsTheCataloguesFlailIntoAPilot) {
    test_support::TempGameDir dir;
    const std::filesystem::path data(ZARVOLETH_DATA);
    std::filesystem::copy_file(data / "media.script", "media.script");
    std::filesystem::copy(data / "Media", "Media", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories("Data/Levels");
    std::filesystem::copy_file(data / "Data/Levels/DUEL.seria", "Data/Levels/DUEL.seria");

    actors_test::CreatureWorld world;
    g_engine->random_seed(11);
    ResourceManager resources("media.script");
    DuelScope scope;
    g_resources = &resources;
    test_support::TextFonts fonts; // the bodies' debug texts are drawn
    DBG_RENDER_BODY = DBG_RENDER_GRAPHICS = true;
    {
        SX sx;
        PM pm;
        ASSERT_TRUE(sg_read_level("DUEL.seria"));
        ASSERT_TRUE(g_sg->load());
        PC* pc = dynamic_cast<PC*>(g_sg->find(DUEL_PLAYER_ID));
        ASSERT_TRUE(pc);
        // The level's blade goes: the machine fights with the flail alone.
        ASSERT_TRUE(g_sg->kill(g_sg->find(DUEL_PLAYER_BLADE_ID)));

        Profile* profile = new Profile();
        profile->m_relations[7][7] = profile->m_relations[1][1] = 100;
        profile->m_relations[7][1] = profile->m_relations[1][7] = -100;
        pm.set_slot(0, profile);
        pm.activate_slot(0, nullptr);
        profile->m_pilot.set(pc);
        pc->m_profile = profile;
        pc->m_owner.set(pc);
        pc->m_ai = false;

        Bonus* flail = create_item(pc->position(), 207, pc, 1.0f);
        ASSERT_TRUE(flail);
        ASSERT_TRUE(pc->pickup(flail, false));
        EXPECT_EQ(flail->m_owner.get(), pc);

        Floater* pilots[2] = {};
        for (int i = 0; i < 2; ++i) {
            pilots[i] = as_floater(g_sg->find(DUEL_NPC_ID + 10 * i));
            ASSERT_TRUE(pilots[i] && is_a(pilots[i], NPC_CODE));
            pilots[i]->m_weapons.emplace_back(g_sg->find(DUEL_NPC_ID + 10 * i + 1));
        }
        Link targets[2] = {Link(pilots[0]), Link(pilots[1])};
        const float start_health[2] = {pilots[0]->health, pilots[1]->health};
        Link player(pc);
        test_support::HookTablesScope hooks;
        s_flail = flail;
        s_pilot = nullptr;
        s_flail_damage = 0;
        s_react = g_feedback_hooks.react;
        g_feedback_hooks.react = hear_blow;
        // The player's machine outlives the pilots' blades: the run is about the flail's blows.
        DBG_DOGMODE = true;

        InputDevice mouse(1, "test mouse", InputDevice::MOUSE);
        mouse.m_slot = 0;
        mouse.m_absolute = false;

        float flail_damage = 0;
        int frames = 0;
        for (int frame = 0; frame < 1500 && flail_damage <= 0; ++frame, ++frames) {
            // The first pilot, or the second once the first is gone.
            Body* pilot = as_body(targets[0].get()) ? as_body(targets[0].get()) : as_body(targets[1].get());
            s_pilot = pilot;
            pc = dynamic_cast<PC*>(player.get());
            if (!pilot || !pc) break;
            // The machine is steered so that the flail's head makes for the pilot, weaving across so that it
            // swings.
            const float weave = (frame / 20) % 2 ? 8.0f : -8.0f;
            Vec2 to = pilot->position() - flail->position();
            const float d = std::max(to.length(), 1.0f);
            mouse.m_motion = to * (std::min(d * 0.1f, 14.0f) / d) + Vec2(weave, 0);
            mouse.move();
            world.think();
            world.step();
            g_sg->render();
            sx.update();
            flail_damage = s_flail_damage;
        }
        EXPECT_GT(flail_damage, 0) << "after " << frames << " frames";
        // The blow is felt: a pilot has less health than it began with, or is gone.
        bool hurt = false;
        for (int i = 0; i < 2; ++i) {
            Body* pilot = as_body(targets[i].get());
            hurt = hurt || !pilot || pilot->health < start_health[i];
        }
        EXPECT_TRUE(hurt);
        ASSERT_TRUE(player.get());
        EXPECT_EQ(flail->m_owner.get(), player.get()) << "the machine still holds the flail";
        const std::string errors = dir.errors();
        EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
    }
}

} // namespace duel_flail_test
