// Feeds arbitrary text to the level reader: SG with its tree of nodes, drawables and their physics
// states. Reading and relinking must never crash, and the text an accepted level writes, when it reads
// back, writes the same text again. Then the world steps a few frames, as the game does after a load:
// bodies that are their own masters, joints to nowhere and numbers past any level are met there.
// Kept fast: nothing of the level's media is loaded (no engine files are read per input); a few
// kilobytes of level text (see scripts/fuzz) hold every kind of object.
#include "app/pre_task.h"
#include "app/registration.h"
#include "core/kernel.h"
#include "core/maths.h"
#include "engine/engine_backend.h"
#include "physics/physic_task.h"
#include "physics/physics_world.h"
#include "scene/sg.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {
// The frames stepped after each accepted level.
constexpr int STEPS = 4;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    register_game();
    sqrt_cash_create();
    static HeadlessEngineScope* engine = new HeadlessEngineScope(1);
    (void)engine;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SG* sg = new SG();
    static PreTask* pre = new PreTask();
    static PhysicTask* physics = new PhysicTask();
    sg_reset_level_defaults();
    // The world may still name the last input's bodies: it is emptied before their tree goes.
    g_physics_world.clear();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    if (!sg->Deser(in)) return 0;
    std::ostringstream first(std::ios::binary);
    sg->Ser(first);
    g_physics_world.clear();
    std::istringstream again(first.str(), std::ios::binary);
    if (!sg->Deser(again)) return 0;
    std::ostringstream second(std::ios::binary);
    sg->Ser(second);
    if (first.str() != second.str()) __builtin_trap();

    g_engine->random_seed(1);
    g_game_dt = g_prev_game_dt = 0.02f;
    for (int i = 0; i < STEPS; ++i) {
        g_game_clock += g_game_dt;
        pre->update();
        physics->update();
    }
    return 0;
}
