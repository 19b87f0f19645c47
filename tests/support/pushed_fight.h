// The player's hand in a whole-run fight: the engine mouse pushed at the nearest live grunt of the fight
// list, in runs of 40 frames with 30 to 50 counts a frame and 20 frames back, with a flick at the end of
// a run; and what such a run looks at (the fight list's grunts, every body's place a number).
#pragma once

#include "actors/npc.h"
#include "actors/pc.h"
#include "core/config.h"
#include "core/input_device.h"
#include "core/link.h"
#include "core/pm.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "scenario/line_up.h"
#include "scene/sg.h"
#include "pushed_input.h"

#include <algorithm>
#include <cmath>

namespace test_support {

// Every mouse drives the first profile, as a level's own machine is given to the player.
inline void mice_drive_first_profile() {
    if (PM* pm = PM::instance())
        for (InputDevice& device : g_input_devices)
            if (device.m_slot < 0) pm->activate_slot(0, &device.m_slot);
}

// The fresh machine a line-up gives a profile without a saved one is a bare hull: dressed as the grunts'
// machine it is drawn and struck like one, and the player flies it.
inline void dress_fresh_player(PC* pc) {
    pc->m_spritename = "copter_grunt";
    pc->load();
    pc->m_ai = false;
}

// Every body of the world layer at a place that is a number.
inline bool world_finite() {
    for (Node* n : g_sg->world()->m_children)
        if (Body* b = as_body(n))
            if (!std::isfinite(b->position().x) || !std::isfinite(b->position().y)) return false;
    return true;
}

// The live computer pilot of the fight list nearest to the player, or null.
inline NPC* nearest_grunt(const PC* player) {
    NPC* best = nullptr;
    float best_d = 0;
    for (const Link& l : stage_fighters()) {
        NPC* npc = dynamic_cast<NPC*>(l.get());
        if (!npc || npc->health <= 0) continue;
        const float d = (npc->position() - player->position()).length();
        if (!best || d < best_d) best = npc, best_d = d;
    }
    return best;
}

// The mouse moved so that the engine's mouse (the first device) reads `counts` of motion along the
// direction: whole counts through the window's translation, as every pushed motion goes.
inline void push_motion(const Vec2& direction, float counts) {
    if (g_input_devices.empty()) return;
    const InputDevice& d = g_input_devices.front();
    const float scale = CORE_MOUSE_OVERALL * d.m_speed;
    push_mouse_counts(direction.x * counts / scale, direction.y * counts / scale);
}

// The player's machine flown toward a point by the mouse, as a player steers it to where it is wanted: a
// quarter of the way a frame, at most 40 counts; still once within 20.
inline void fly_toward(const Body* player, const Vec2& point) {
    if (!player) return;
    const Vec2 to = point - player->position();
    if (to.length() > 20) push_motion(to.unit(), std::min(40.0f, to.length() / 4));
}

// One frame of the hand: at the grunt for 40 frames with 30 to 50 counts, back for 20. At the end of a
// run it flicks the mouse (3000 counts): the law's force cap makes of it one step's push of about the
// speed cap again, the hardest blow a machine's hull can deal; one flick a run. `flicked_at` keeps the
// frame of the last one.
inline void push_at_grunt(PC* player, Body* grunt, int frame, int& flicked_at) {
    const Vec2 to = grunt->position() - player->position();
    if (!(to.length() > 0)) return;
    const bool back = frame % 60 >= 40;
    const float run = 30 + float(frame % 3) * 10;
    // The pointer comes back to the screen's centre once a frame, so a frame's motion is one push: a
    // flick is the run's counts and the flick's together.
    if (!back && to.length() < 90 && frame - flicked_at > 40) {
        flicked_at = frame;
        push_motion(to.unit(), run + 3000);
        return;
    }
    push_motion(back ? to.unit() * -1.0f : to.unit(), run);
}

} // namespace test_support
