// What a whole run reads of the game as it goes: the first profile's records, whether the player's
// machine is free of the scenes' hold, the levels loaded, and the wall time a run took (for its log
// line only; no run waits on it).
#pragma once

#include "scene_harness.h"

#include "actors/pc.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"

#include <chrono>
#include <string>
#include <vector>

namespace test_support {

// The first profile's record of the scene `id`; null without a profile or a record.
inline Script_ID* record(int id) {
    PM* pm = PM::instance();
    Profile* p = pm ? pm->get_profile(0) : nullptr;
    return p ? p->find_script(id) : nullptr;
}

// Whether the first player's machine is there and no scene holds it.
inline bool players_free() {
    const PC* pc = dynamic_cast<const PC*>(player_creature());
    return pc && !pc->m_ai;
}

// The levels the run loaded, in their order.
inline std::vector<std::string> loaded(const SceneHarness& game) {
    std::vector<std::string> levels;
    for (const auto& l : game.loads()) levels.push_back(l.level);
    return levels;
}

inline double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace test_support
