/*
 * Walks the physics bodies and calls think() on live creatures whose m_ai is set, including those
 * sitting directly inside a layer 0 frame. A body without positive health is skipped together with
 * its children.
 */
#include "actors/ai_task.h"

#include "actors/ai_scratch.h"
#include "actors/creature.h"
#include "core/frame_buffers.h"
#include "physics/physics_world.h"
#include "core/log.h"
#include "core/profiler.h"

AITask::AITask() {
    m_classname = "AITask";
    m_channel = Profiler::register_channel("AITask");
    Log::write(1, 2, "AITask created successful.");
}

AITask::~AITask() = default;

void AITask::update() {
    TaskUpdateScope scope(this, m_channel);
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || !b->is_active() || !(b->health > 0)) continue;
        if (Creature* c = as_creature(b)) {
            if (c->m_ai) c->think();
        } else if (is_a(b, FRAME_CODE) && b->m_layer == 0) {
            for (Node* n : b->m_children) {
                Creature* child = as_creature(n);
                if (child && child->m_ai) child->think();
            }
        }
    }
    // Emptied only after the whole walk, so creatures late in the list still find this frame's
    // orders.
    g_ai_events.clear();
}
