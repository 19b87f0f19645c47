// Writes the booster stand's recordings into "Demo/": for each weapon the stand shows, a player's machine
// carrying it flies a short scripted loop in an empty world while every part's replayer records it, and the
// machine is saved with its parts as an assembly, as the game saves a pilot's machine.
// Usage: tool_make_demos [output folder] [game folder]   (default: data/Demo, data)
// The weapons are built from the game folder's object files, so the tool works from there.

#include "actors/pc.h"
#include "actors/weapon.h"
#include "app/assembly.h"
#include "app/pre_task.h"
#include "app/registration.h"
#include "content/items.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "core/maths.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "physics/physic_task.h"
#include "physics/physics_world.h"
#include "physics/replayer.h"
#include "platform/clock.h"
#include "scene/sg.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Demo {
    int weapon;
    const char* file;
    float sweep; // how far the loop swings the machine to the sides
};

// The stand's table names the same files.
const Demo DEMOS[] = {
    {210, "booster_blade_mace.seria", 160},
    {212, "booster_morningstar.seria", 190},
};

constexpr float DT = 0.02f;
constexpr int FRAMES = 200; // four seconds

// One frame of the two tasks, as the game runs them.
void frame(PreTask& pre, PhysicTask& physics) {
    g_prev_game_dt = g_game_dt;
    g_game_dt = DT;
    g_game_clock += DT;
    pre.update();
    physics.update();
}

bool record(const Demo& demo, const std::filesystem::path& folder) {
    g_physics_world.clear();
    SG sg;
    Node* world = new Node();
    world->set_id(2);
    sg.add_to_root(world);
    PreTask pre;
    PhysicTask physics;

    PC* pc = new PC();
    pc->set_shape(0, 0, 40, 30, 1, 0, -1);
    pc->m_spritename = "copter_grunt";
    pc->m_ai = false;
    pc->set_max_health(100);
    pc->set_id(1000);
    sg.add(pc, 0);
    pc->m_owner.set(pc);
    Bonus* weapon = create_item(Vec2(0, 40), demo.weapon, nullptr, 1.0f);
    if (!weapon) {
        std::fprintf(stderr, "make_demos: weapon %d cannot be built\n", demo.weapon);
        return false;
    }
    // The demo machine flies for nobody's profile: it carries the weapon as any machine does.
    if (!pc->Floater::take_weapon(weapon, false)) {
        std::fprintf(stderr, "make_demos: weapon %d cannot be carried\n", demo.weapon);
        return false;
    }
    // As on the stand, nothing of the demo takes damage: the machine's own weapon strikes it in the loops.
    for (Node* n : world->m_children)
        if (Body* b = as_body(n)) b->m_invulnerable = true;
    // Let the weapon settle on its joint before the recording starts.
    for (int i = 0; i < 25; ++i) {
        pc->position() = pc->old_position() = Vec2(0, 0);
        frame(pre, physics);
    }

    // Parts may go during the flight (an effect's twin): they are followed by links.
    std::vector<Link> parts;
    for (Node* n : world->m_children)
        if (Body* b = as_body(n); b && b->m_replayer) {
            b->m_replayer->clear();
            b->m_replayer->m_record = true;
            parts.emplace_back(b);
        }
    Link machine(pc);
    // A figure of eight: the machine swings the weapon out to both sides and back.
    for (int i = 0; i < FRAMES; ++i) {
        const float t = float(i) / float(FRAMES) * 2 * 3.14159265f;
        const Vec2 to(demo.sweep * std::sin(t), 60 * std::sin(2 * t));
        if (!machine.get()) break;
        pc->old_position() = pc->position();
        pc->position() = to;
        pc->angle() = 0.35f * std::cos(t);
        frame(pre, physics);
    }
    for (const Link& l : parts)
        if (Body* b = as_body(l.get())) b->m_replayer->m_record = false;
    if (!machine.get() || pc->m_weapons.empty()) {
        std::fprintf(stderr, "make_demos: weapon %d was lost in the flight\n", demo.weapon);
        return false;
    }

    const std::filesystem::path path = folder / demo.file;
    const bool ok = save_assembly(pc, path.string(), false);
    if (!ok)
        std::fprintf(stderr, "make_demos: can't write %s\n", path.string().c_str());
    else
        std::printf("%s\n", path.string().c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    clock_hold(100.0);
    sqrt_cash_create();
    Engine* engine = engine_create(0x152);
    if (engine) engine->random_seed(45);
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(argc > 1 ? argv[1] : "data/Demo", ec);
    std::filesystem::create_directories(folder, ec);
    std::filesystem::current_path(argc > 2 ? argv[2] : "data", ec);
    if (ec) {
        std::fprintf(stderr, "make_demos: no game folder %s\n", argc > 2 ? argv[2] : "data");
        return 1;
    }
    bool ok = true;
    for (const Demo& demo : DEMOS) {
        g_level.reset(LevelReset::fresh);
        ok = record(demo, folder) && ok;
    }
    if (engine) engine->release();
    return ok ? 0 : 1;
}
