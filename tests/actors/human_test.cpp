// Walking figures: the animation states and their families, standing and flying, walking along the
// ground and stopping at its edge, the aim frames, greeting, fleeing and passing through each other.
#include "creature_world.h"

#include "actors/ai_scratch.h"
#include "actors/engine_services.h"
#include "actors/floater.h"
#include "actors/human.h"
#include "core/character.h"
#include "core/cp1251.h"
#include "core/factory.h"
#include "physics/hooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace human_test {

using actors_test::CreatureWorld;

namespace {

// A figure of the human family's size at (x, y), standing on nothing yet.
Human* figure(float x, float y, const char* anim = "human_idle1") {
    // The figure is 15 wide and 30 high, so at y = 74 its feet are at 89, one unit above the top
    // of a wall 20 high centred on y = 100. It goes into the level through sg_add, and the tests
    // use the returned pointer without deleting it.
    Human* h = new Human();
    h->set_shape(x, y, 15, 30, 30, 0, 8);
    h->m_resp_x = x;
    h->m_resp_y = y;
    h->m_animationname = anim;
    sg_add(h, 0);
    return h;
}

} // namespace

TEST(Human, DefaultsAndCopy) {
    Human h;
    EXPECT_EQ(h.m_code, HUMAN_CODE);
    EXPECT_EQ(h.m_classname, "Human");
    EXPECT_EQ(h.m_layer, 17);
    EXPECT_EQ(h.m_priority, 0);
    EXPECT_EQ(h.m_meta, 32);
    EXPECT_EQ(h.m_voice, "war");
    EXPECT_EQ(h.health, 5);
    EXPECT_EQ(h.m_max_health, 5);
    EXPECT_EQ(h.m_irate, 1);
    EXPECT_FALSE(h.m_avoid);
    h.m_resp_x = 7;
    h.m_humantype = 1;
    h.m_arm = 98;
    std::unique_ptr<ISerializable> copied(copy_object(&h));
    // The cast yields a pointer into the object that copied still owns, so copy must not be
    // deleted and is good only while copied lives.
    Human* copy = as_human(static_cast<Node*>(copied.get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_resp_x, 7);
    EXPECT_EQ(copy->m_humantype, 1);
    EXPECT_EQ(copy->m_arm, 98);
    EXPECT_FALSE(h.accepts_collision(copy)) << "figures pass through each other";
    Body wall;
    EXPECT_TRUE(h.accepts_collision(&wall));
}

TEST(Human, IdleDrawsPickTheIdleAnimationOfTheFamily) {
    physics_test::World world;
    struct Case {
        int draw;
        const char* name;
    };
    // The draws sit at the edges of the ranges: 1 and 3 give idle2, 4 alone gives idle3, 5 and 7
    // give idle4, and from 8 on the plain idle1 is taken. The low draws are thus the rarer poses.
    for (const Case& c : {Case{1, "idle2"}, Case{3, "idle2"}, Case{4, "idle3"}, Case{5, "idle4"},
                          Case{7, "idle4"}, Case{8, "idle1"}, Case{15, "idle1"}}) {
        // The walk name only supplies the prefix. The family is taken from the animation the
        // figure has now, and the new suffix is put behind it.
        for (const char* family : {"human_", "master_", "plush_", "soldier_"}) {
            Human h;
            h.m_animationname = std::string(family) + "walk";
            ScriptedDraws draws;
            draws.push(c.draw);
            h.set_anim_state(HUMAN_IDLE);
            EXPECT_EQ(h.m_pending_animation, std::string(family) + c.name) << c.draw;
            EXPECT_EQ(h.m_pending_state, HUMAN_IDLE);
        }
    }
    Human h;
    h.m_animationname = "soldier_idle1";
    for (auto [state, suffix] :
         {std::pair{1, "walk"}, {2, "sover"}, {3, "standing"}, {5, "greet"}, {7, "shoot"}}) {
        // The pending state is cleared so that each call counts as a new request and is not
        // weighed against the one before it.
        h.m_pending_state = 0;
        h.set_anim_state(state);
        EXPECT_EQ(h.m_pending_animation, std::string("soldier_") + suffix);
    }
    // Another first letter keeps the pending name; the state is still requested.
    Human other;
    other.m_animationname = "xeno_idle1";
    other.m_pending_animation = "kept";
    other.set_anim_state(HUMAN_WALK);
    EXPECT_EQ(other.m_pending_animation, "kept");
    EXPECT_EQ(other.m_pending_state, HUMAN_WALK);
    // The same pending request twice does nothing.
    other.m_pending_animation = "";
    // The family is a known one again, so a second request could fill in the name. That it stays
    // empty shows the call stopped early, because HUMAN_WALK was already pending.
    other.m_animationname = "human_walk";
    other.set_anim_state(HUMAN_WALK);
    EXPECT_EQ(other.m_pending_animation, "");
}

TEST(Human, AFigureThatFlewGetsUpBeforeItIdles) {
    physics_test::World world;
    Human h;
    h.m_animationname = "human_fly";
    // The current state decides here, not the requested one: while it is HUMAN_FLY, a request for
    // idling or walking is turned into HUMAN_STANDING. A request to fly passes unchanged and also
    // sets the animation speed from 12 to 0.
    h.m_anim_state = HUMAN_FLY;
    h.m_animation_speed = 12;
    h.set_anim_state(HUMAN_IDLE);
    EXPECT_EQ(h.m_pending_animation, "human_standing");
    EXPECT_EQ(h.m_pending_state, HUMAN_STANDING);
    h.set_anim_state(HUMAN_WALK);
    EXPECT_EQ(h.m_pending_animation, "human_standing");
    h.m_pending_state = 0;
    h.set_anim_state(HUMAN_FLY);
    EXPECT_EQ(h.m_pending_animation, "human_fly");
    EXPECT_EQ(h.m_animation_speed, 0);
}

TEST(Human, KnockedIntoTheAirItFliesAndOnLandingStandsBeforeIdling) {
    CreatureWorld world;
    world.wall(0, 100, 600, 20);
    Human* h = figure(0, 74);
    h->m_ai = false;
    world.step(30);
    ASSERT_TRUE(h->is_standing());
    // switch_animation turns the pending request into the current state. Until it is called the
    // old state stays, which is why the test calls it after every change it wants to build on.
    h->switch_animation();
    // A blow throws it high up; once the contact has run out it flies.
    h->position() += Vec2(0, -200);
    // The old position moves along with the new one, so the lift of 200 leaves no displacement
    // between the two.
    h->old_position() = h->position();
    world.step(30);
    EXPECT_FALSE(h->is_standing());
    EXPECT_EQ(h->m_pending_animation, "human_fly");
    h->switch_animation();
    EXPECT_EQ(h->m_anim_state, HUMAN_FLY);
    int steps = 0;
    // The limit of 200 steps makes a figure that never lands fail at the check below instead of
    // hanging the test.
    while (!h->is_standing() && steps < 200) {
        world.step();
        ++steps;
    }
    ASSERT_TRUE(h->is_standing());
    world.step(2);
    EXPECT_EQ(h->m_pending_animation, "human_standing");
    // Idling is requested only after the standing animation has become current. Without this
    // switch the figure would still be in HUMAN_FLY and would go on asking to stand.
    h->switch_animation();
    world.step(2);
    EXPECT_EQ(h->m_pending_state, HUMAN_IDLE);
    EXPECT_NEAR(h->angle(), 0, 1e-6) << "it stays upright";
}

TEST(Human, WalksToTheGoalAndTheApproachEndsWithinItsRadius) {
    CreatureWorld world;
    world.wall(0, 100, 1200, 20);
    Human* h = figure(-300, 74);
    world.step(30);
    Body* mark = world.add(0, 74, 4, 4, 0);
    // Without layer bits the mark does not count as ground for the figure, so it serves as a goal
    // and nothing else.
    mark->m_layer = 0;
    h->give_order(Order(ORDER_APPROACH, 1e9f, 40, mark, nullptr, 0, 0));
    bool ended = false;
    for (int i = 0; i < 2000 && !ended; ++i) {
        world.think();
        // The queue is looked at right after think and before the step, so an order that ends
        // there is noticed in the same round.
        if (h->orders.empty()) ended = true;
        world.step();
        if (h->m_pending_animation.size()) h->switch_animation();
    }
    EXPECT_TRUE(ended);
    // The order carries a radius of 40, and one unit is allowed on top. The lower bound of 20
    // catches a figure that walks on towards the mark although its order should have ended.
    EXPECT_LT(std::fabs(h->position().x), 41);
    EXPECT_GT(std::fabs(h->position().x), 20) << "it stopped at the radius";
    // The ground's top is at 100 - 10 = 90 and half the figure is 15, so its middle rests near 75,
    // inside the allowed 73 to 79.
    EXPECT_NEAR(h->position().y, 76, 3) << "it walked on the ground";
}

TEST(Human, StopsAtTheEdgeOfTheGround) {
    CreatureWorld world;
    world.wall(0, 100, 400, 20); // the ground ends at x = 200
    Human* h = figure(100, 74);
    h->m_humantype = 1; // a wanderer walks away from the middle of the play area
    // With the middle far to the left, walking away from it means walking right, from x = 100
    // towards the edge at 200.
    g_sim_centre = Vec2(-1000, 0);
    world.step(30);
    float furthest = h->position().x;
    for (int i = 0; i < 1500; ++i) {
        world.think();
        world.step();
        if (h->m_pending_animation.size()) h->switch_animation();
        // The furthest point is kept because the final position alone would not show a figure that
        // walked out and then turned back.
        furthest = std::max(furthest, h->position().x);
    }
    EXPECT_GT(furthest, 130) << "it walked";
    EXPECT_LT(h->position().x, 260) << "it did not walk off";
    // y grows downward, so a figure that had gone over the edge would have a much larger y. This
    // check and the limit on x together show that it is still on the ground.
    EXPECT_NEAR(h->position().y, 76, 3);
    EXPECT_TRUE(h->is_standing());
    EXPECT_EQ(h->steering, Vec2()) << "no ground ahead: it stands";
    // The centre is a global and would otherwise carry over into the tests that follow.
    g_sim_centre = Vec2();
}

TEST(Human, GroundAheadLooksNearThePointTheSteeringLeadsTo) {
    CreatureWorld world;
    Human* h = figure(0, 0);
    Body* floor = world.wall(0, 30, 100, 10);
    world.step();
    h->steering = Vec2(1, 0);
    // The argument scales a reach of 150: 0.5 looks 75 ahead and 2 looks 300 ahead. The floor ends
    // at x = 50, so the first point is 25 past it and still accepted, while the second is 250 past
    // it.
    EXPECT_TRUE(h->ground_ahead(0.5f)) << "75 ahead lies within the floor's reach";
    EXPECT_FALSE(h->ground_ahead(2)) << "300 ahead nothing";
    // A body far above the figure is no ground.
    floor->position() = Vec2(150, -40);
    // The floor was moved by hand and not by a step, so the physics world has to be told before it
    // is asked for bodies again.
    g_physics_world.places_changed();
    EXPECT_FALSE(h->ground_ahead(1));
    // A body without layers is no ground for a figure on layer bit 0.
    floor->position() = Vec2(150, 30);
    floor->m_layer = 0;
    g_physics_world.places_changed();
    EXPECT_FALSE(h->ground_ahead(1));
    // The default layer 17 has bit 0 set and 16 does not. The same layerless body at the same
    // place now counts as ground, so the layer rule binds only figures with that bit.
    h->m_layer = 16;
    EXPECT_TRUE(h->ground_ahead(1));
}

TEST(Human, AimFramesAndFacing) {
    CreatureWorld world;
    Human* h = figure(0, 0);
    Body* t = world.add(100, 0, 10, 10, 0);
    h->m_arm = 98;
    h->target.set(t);
    // attack goes on only while the order is marked fresh, the figure has an arm and the goal is
    // in range. No think runs in this test, so the flag and the distance in g_ai_scratch are set
    // by hand.
    h->current_order.fresh = 1;
    h->m_anim_state = HUMAN_SHOOT;
    g_ai_scratch.goal_distance = 100;
    struct Case {
        Vec2 dir;
        int frame;
        bool left;
    };
    // y grows downward: up is (0, -1).
    for (const Case& c : {Case{Vec2(0, -1), 8, false}, Case{Vec2(0, 1), 0, false}, Case{Vec2(-1, 0), 2, true},
                          Case{Vec2(1, 0), 3, false}, Case{Vec2(1, -1), 6, false}}) {
        h->goal = h->position() + c.dir * 100;
        EXPECT_TRUE(h->attack());
        EXPECT_EQ(int(h->m_animation_pos), c.frame) << c.dir.x << "," << c.dir.y;
        EXPECT_EQ(h->m_scale_x < 0, c.left) << c.dir.x << "," << c.dir.y;
    }
    // Out of range: nothing changes; no arm or no sight: the order ends.
    g_ai_scratch.goal_distance = 800;
    // No case above gives frame 5, so finding it again shows that attack left the aim alone. It
    // still returns true, which keeps the order alive while the target is too far away.
    h->m_animation_pos = 5;
    EXPECT_TRUE(h->attack());
    EXPECT_EQ(h->m_animation_pos, 5);
    h->current_order.fresh = 0;
    EXPECT_FALSE(h->attack());
    h->current_order.fresh = 1;
    h->m_arm = 0;
    EXPECT_FALSE(h->attack());
    // Not yet shooting: the shoot animation is requested first.
    h->m_arm = 98;
    h->m_anim_state = HUMAN_IDLE;
    EXPECT_TRUE(h->attack());
    EXPECT_EQ(h->m_pending_animation, "human_shoot");
    g_ai_scratch = AIScratch();
}

TEST(Human, GreetingSpeedAndMachinesThatAreGreeted) {
    CreatureWorld world;
    world.relation(0, 0, 100);
    Human* h = figure(0, 0);
    h->m_animation_speed = 10;
    {
        ScriptedDraws draws;
        // The draw is added to the speed: 10 + 4 = 14.
        draws.push(4.0);
        EXPECT_TRUE(h->greet());
    }
    EXPECT_FLOAT_EQ(h->m_animation_speed, 14);
    EXPECT_EQ(h->m_pending_state, HUMAN_IDLE) << "in the air it asks for no animation";
    // A running contact timer with this normal makes the figure count as standing, without any
    // wall in the world.
    h->m_contact_timer = 0.5f;
    h->m_contact_normal = Vec2(0, 1);
    h->m_animation_speed = 12;
    EXPECT_TRUE(h->greet());
    EXPECT_EQ(h->m_animation_speed, 12);
    EXPECT_EQ(h->m_pending_animation, "human_greet");

    // A friendly machine near by is greeted; a figure at the very place of a fast body flees with a
    // weight that stays a number.
    Floater* machine = new Floater();
    machine->set_shape(0, -100, 40, 20, 0, 0, -1);
    machine->m_priority = 3000;
    sg_add(machine, 0);
    EXPECT_TRUE(h->react_to_hit(machine, 100));
    ASSERT_FALSE(h->orders.empty());
    EXPECT_EQ(h->orders.back().type, ORDER_GREET);
    // The weight is the priority times 0.01 divided by the distance: 3000 * 0.01 / 100 = 0.3, so a
    // nearer machine weighs more.
    EXPECT_FLOAT_EQ(h->orders.back().weight, 3000 * 0.01f / 100);
    Body* rock = world.add(0, 0, 10, 10, 1);
    rock->m_layer = 1;
    rock->velocity() = Vec2(200, 0);
    // The distance is 0 here, and a plain division by it would give an infinite weight.
    EXPECT_TRUE(h->react_to_hit(rock, 0));
    EXPECT_EQ(h->orders.back().type, ORDER_FLEE);
    EXPECT_TRUE(std::isfinite(h->orders.back().weight));
}

TEST(Human, FleesUntilFarEnough) {
    CreatureWorld world;
    world.wall(0, 100, 3000, 20);
    Human* h = figure(0, 74);
    world.step(30);
    // For flee the goal is the place to get away from. At 100 units on the left the figure steers
    // right; at 700 it is far enough, and false ends the order.
    h->goal = Vec2(-100, 70);
    h->m_anim_state = HUMAN_WALK;
    EXPECT_TRUE(h->flee());
    EXPECT_GT(h->steering.x, 0);
    h->goal = Vec2(-700, 70);
    EXPECT_FALSE(h->flee());
}

namespace {
// The hook below captures nothing, so the spoken line is passed out through this variable.
std::string g_said;
} // namespace

TEST(Human, CrowdLinesByTheDrawAndIdlingBelowThem) {
    physics_test::World world;
    const FeedbackHooks saved = g_feedback_hooks;
    g_feedback_hooks.new_speech_bubble = [](Body*, const char* text, float) -> Body* {
        g_said = text;
        return nullptr;
    };
    Human* h = figure(0, 0);
    struct Case {
        double draw;
        const char* hail;
        const char* cheer;
    };
    for (const Case& c : {Case{0.99995, "Казир абн фэй!@_", "Казир абн фэй!@_"},
                          Case{0.99985, "Аве приор!@_", "Дион-але, аве дион!@_"},
                          Case{0.99915, "Моя ставка!@_", "Я его знаю!@_"}}) {
        // Both calls say the same line in the first case, so a line left from an earlier call
        // could hide a silent one.
        g_said.clear();
        {
            ScriptedDraws draws;
            draws.push(c.draw);
            EXPECT_TRUE(h->hail_prior());
        }
        // The expected lines are written in UTF-8 here, while the figure speaks in code page 1251.
        EXPECT_EQ(g_said, utf8_to_cp1251(c.hail));
        g_said.clear();
        {
            ScriptedDraws draws;
            draws.push(c.draw);
            EXPECT_TRUE(h->cheer_fighter());
        }
        EXPECT_EQ(g_said, utf8_to_cp1251(c.cheer));
    }
    g_said.clear();
    h->m_contact_timer = 0.5f;
    h->m_contact_normal = Vec2(0, 1);
    {
        ScriptedDraws draws;
        draws.push(0.5);
        EXPECT_TRUE(h->cheer_fighter());
    }
    EXPECT_EQ(g_said, "");
    EXPECT_EQ(h->m_pending_state, HUMAN_IDLE);
    // rfind from position 0 tests for a prefix. The number of the idle pose is left open, because
    // a draw of its own chooses it.
    EXPECT_EQ(h->m_pending_animation.rfind("human_idle", 0), 0u);
    g_feedback_hooks = saved;
}

TEST(Human, ACharacterGivesItsLookAndSizeAndKeepsTheFacing) {
    physics_test::World world;
    Human* h = figure(0, 0);
    h->m_scale_x = -1;
    // The size is taken beforehand, because set_character rescales the mesh itself along with the
    // drawn scale.
    const float width = h->m_mesh->m_width, height = h->m_mesh->m_height;
    Character c;
    c.m_human = "master_idle1";
    c.m_name = "Kadish";
    c.m_belongs = 3;
    c.m_voice = "sophit";
    c.m_scale_x = 1.5f;
    c.m_scale_y = 2;
    c.m_level = 4;
    h->set_character(&c);
    EXPECT_EQ(h->m_animationname, "master_idle1");
    EXPECT_EQ(h->m_name, "Kadish");
    EXPECT_EQ(h->m_belongs, 3);
    EXPECT_EQ(h->m_voice, "sophit");
    EXPECT_EQ(h->character, &c);
    EXPECT_EQ(h->m_level, 4);
    EXPECT_EQ(h->m_scale_x, -1.5f) << "it still looks left";
    EXPECT_EQ(h->m_scale_y, 2);
    EXPECT_NEAR(h->m_mesh->m_width, width * 1.5f, 1e-3);
    EXPECT_NEAR(h->m_mesh->m_height, height * 2, 1e-3);
    h->set_character(nullptr);
    EXPECT_EQ(h->character, &c);
    // The figure stays in the level, and c, declared after world, is destroyed before it. The
    // pointer is dropped so that it cannot dangle.
    h->character = nullptr;
}

} // namespace human_test
