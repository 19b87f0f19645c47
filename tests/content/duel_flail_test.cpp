// The shipped duel arena with the player's machine armed from the catalogue: the flail 207 is built before
// the machine and handed to it, and the player's pushed mouse flies the machine at a computer pilot and
// swings the flail into it.
#include "../actors/creature_world.h"
#include "../support/temp_game_dir.h"

#include "actors/pc.h"
#include "actors/weapon.h"
#include "content/items.h"
#include "core/config.h"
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

namespace {
constexpr int64_t DUEL_PLAYER_ID = 200;
constexpr int64_t DUEL_PLAYER_BLADE_ID = 201;
constexpr int64_t DUEL_NPC_ID = 300; // and 310; their blades have the next ids

// Whether the body is the flail or one of its parts.
bool of_flail(Node* body, Bonus* flail) {
    return body && (body == flail || body->m_owner.get() == flail);
}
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
    ResourceManager* saved = g_resources;
    g_resources = &resources;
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
        Link target(pilots[0]);

        InputDevice mouse(1, "test mouse", InputDevice::MOUSE);
        mouse.m_slot = 0;
        mouse.m_absolute = false;

        float flail_damage = 0;
        int frames = 0;
        for (int frame = 0; frame < 1500 && flail_damage <= 0; ++frame, ++frames) {
            Body* pilot = as_body(target.get());
            if (!pilot) break;
            // At the pilot, weaving across the line to it so that the flail swings.
            Vec2 to = pilot->position() - pc->position();
            const float d = std::max(to.length(), 1.0f);
            to = to * (1.0f / d);
            const float weave = (frame / 12) % 2 ? 1.0f : -1.0f;
            const float push = std::min(d * 0.05f, 10.0f);
            mouse.m_motion = Vec2(to.x * push - to.y * 9 * weave, to.y * push + to.x * 9 * weave);
            mouse.move();
            const float health = pilot->health;
            world.think();
            world.step();
            g_sg->render();
            sx.update();
            if (Body* now = as_body(target.get());
                now && now->health < health && of_flail(now->m_attacker.get(), flail))
                flail_damage += health - now->health;
        }
        EXPECT_GT(flail_damage, 0) << "after " << frames << " frames";
        EXPECT_EQ(flail->m_owner.get(), pc) << "the machine still holds the flail";
        const std::string errors = dir.errors();
        EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
    }
    g_resources = saved;
    config_reset_defaults();
    sg_reset_level_defaults();
}
