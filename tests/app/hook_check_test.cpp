// The hook tables after start-up: every entry set but the few awaited ones, and what the hooks installed
// for the quit menu and the player's pilot do in the game.
#include "app/hook_check.h"
#include "app/registration.h"

#include "../physics/physics_world.h"
#include "../support/hook_tables.h"
#include "actors/creature.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "core/stage.h"
#include "scene/distortion_mesh.h"
#include "scene/screen_effects.h"
#include "scene/sprite.h"
#include "ui/menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace hook_check_test {

namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

bool mentions(const std::vector<std::string>& lines, const std::string& piece) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(piece) == 0; });
}

TEST(HookCheck, AfterStartUpEveryEntryIsSetButTheAwaitedOnes) {
    register_game();
    const std::vector<std::string> problems = hook_problems();
    EXPECT_TRUE(problems.empty()) << joined(problems);
    // Every awaited entry says what will fill it.
    for (const AwaitedHook& a : awaited_hooks()) EXPECT_GT(std::string(a.feature).size(), 5u) << a.name;
}

// No entry is awaited any more: the level script's event codes and the teleport ring's are filled.
TEST(HookCheck, NoEntryIsAwaited) {
    std::vector<std::string> names;
    for (const AwaitedHook& a : awaited_hooks()) names.push_back(a.name);
    EXPECT_EQ(names, std::vector<std::string>{});
}

// The key-stone's power leaves its code where the level's script waits for it.
TEST(InstalledHooks, AnItemsEventCodeReachesTheStage) {
    test_support::HookTablesScope saved;
    register_game();
    INT5 = 0;
    ASSERT_TRUE(g_fight_hooks.set_event_code);
    g_fight_hooks.set_event_code(1);
    EXPECT_EQ(INT5, 1);
    INT5 = 0;
}

TEST(HookCheck, NamesEachNullEntry) {
    test_support::HookTablesScope saved;
    register_game();
    g_arena_hooks.in_arena = nullptr;
    g_body_hooks.new_joint = nullptr;
    const std::vector<std::string> problems = hook_problems();
    EXPECT_EQ(problems.size(), 2u) << joined(problems);
    EXPECT_TRUE(mentions(problems, "g_arena_hooks.in_arena is null")) << joined(problems);
    EXPECT_TRUE(mentions(problems, "g_body_hooks.new_joint is null")) << joined(problems);
    // The walk sees every table: as many entries as the tables hold pointers.
    size_t pointers = 0;
#define HOOK_TEST_COUNT(global, ENTRIES) pointers += sizeof(global) / sizeof(void (*)());
    HOOK_TABLES(HOOK_TEST_COUNT)
#undef HOOK_TEST_COUNT
    EXPECT_EQ(hook_entries().size(), pointers);
}

// The quit menu holds the game for the screen effects and the bodies too: a vortex keeps turning on the
// real frame time, a spasm stands, and a swallowing vortex puts the game into the menu mode.
TEST(InstalledHooks, TheMenuModeReachesTheScreenEffectsAndTheSpasms) {
    physics_test::World world;
    enter_menu("QUIT");
    EXPECT_TRUE(in_menu_mode());
    Body* body = world.add(0, 0, 20, 20, 1);
    body->m_spasmtype = 0x2;
    const Vec2 t(1, 0);
    EXPECT_EQ(body->spasm(0x2, 10, &t, nullptr), 1.0f);
    EXPECT_EQ(body->m_force.length(), 0);
    leave_menu("QUIT");
    EXPECT_FALSE(in_menu_mode());

    DistortionMesh mesh(40, 30);
    EffectRecord swallow;
    swallow.kind = 5;
    swallow.position = Vec2(400, 300);
    swallow.remaining = 10;
    swallow.age = 1.5f;
    screen_effects(swallow, &mesh);
    EXPECT_TRUE(g_menu_mode);
    EXPECT_TRUE(g_menu_name.empty());
    leave_menu(nullptr);
    EXPECT_FALSE(g_menu_mode);
}

// A blow dealt with a player's blade adds to the pilot's hit tally, and the pilot's engine runs at full
// power again.
TEST(InstalledHooks, APlayersBlowAddsToItsTallyAndRefillsItsEngine) {
    physics_test::World world;
    Sprite picture(0, 0, 0, 20, 20);
    PC* pilot = new PC();
    pilot->set_shape(-200, 0, 40, 30, 1, 0, -1);
    ASSERT_TRUE(world.world()->add(pilot, 0));
    pilot->m_engine_power = 0.25f;
    Weapon* blade = new Weapon();
    blade->set_shape(-100, 0, 40, 5, 1, 0, -1);
    ASSERT_TRUE(world.world()->add(blade, 0));
    blade->m_owner.set(pilot);
    blade->m_meta |= 0x800;
    Body* target = world.add(0, 0, 20, 20, 10);
    target->m_sprite = &picture;
    target->m_importent = true;
    target->set_max_health(1000);
    target->set_active(1); // in this frame's simulation
    const Vec2 up(0, -1);
    target->on_hit(100, blade, &up, 1.0f);
    EXPECT_LT(target->health, 1000);
    EXPECT_EQ(target->m_attacker.get(), pilot);
    EXPECT_FLOAT_EQ(pilot->m_hit_tally, 1000 - target->health);
    EXPECT_FLOAT_EQ(pilot->m_engine_power, 1.0f);
    target->m_sprite = nullptr;
}

// A creature cries out in its own voice when it is hit.
TEST(InstalledHooks, ACreaturesImpactSoundFollowsItsGenre) {
    physics_test::World world;
    Creature* creature = new Creature();
    creature->set_shape(0, 0, 20, 20, 1, 0, -1);
    ASSERT_TRUE(world.world()->add(creature, 0));
    creature->m_meta = 0x20;
    Graphics* drawn = creature;
    std::string sound;
    float volume = 0, pitch = 0;
    creature->m_genre = 0;
    ASSERT_TRUE(drawn->impact_sound(50, sound, volume, pitch));
    EXPECT_EQ(sound.rfind("manhit_", 0), 0u) << sound;
    creature->m_genre = 1;
    ASSERT_TRUE(drawn->impact_sound(50, sound, volume, pitch));
    EXPECT_EQ(sound.rfind("girlhit_", 0), 0u) << sound;
}

} // namespace

} // namespace hook_check_test
