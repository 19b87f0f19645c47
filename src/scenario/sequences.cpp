/*
 * Runs the teleport rings as a state machine on g_ring_state, one step per frame: 0 shrinks the
 * rings and closes the cover, 1 holds while text or speech is up, 2 grows the rings out again, and
 * later values fade the veil and close the overlay. The pieces sit in g_glass_overlay and are
 * looked up afresh on every step, so one that has gone counts as done instead of stalling the
 * sequence. The delays and the busy flag live in the level, the fade and volumes in globals.
 */
#include "scenario/sequences.h"

#include "core/config.h"
#include "core/kernel.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scenario/stage.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"
#include "ui/overlays.h"
#include "ui/replica.h"

#include <algorithm>

namespace {

// The glass overlay's pieces that the ring uses.
enum RingPiece { GLASS = 0, TEXT = 1, FIRST_RING = 2, SECOND_RING = 3, THIRD_RING = 4, COVER = 5 };
// The size each ring shrinks to, and the rate (a second of real time) it shrinks at.
constexpr float RING_TARGET[3] = {1.0f, 0.75f, 0.5f};
constexpr float RING_RATE[3] = {2.0f, 2.0f, 3.0f};
constexpr float RING_PITCH[3] = {1.0f, 0.98f, 0.96f};

// A piece that is there and not on its way out.
Body* piece(int i) {
    Node* n = g_glass_overlay[i].get();
    return n && n->m_active >= 0 ? as_body(n) : nullptr;
}

void kill_piece(int i) {
    if (Node* n = g_glass_overlay[i].get()) sg_kill(n);
    g_glass_overlay[i].set(nullptr);
}

// The cover fades by 1 a second of real time and goes at 0.
void fade_cover(float dt) {
    Body* cover = piece(COVER);
    if (!cover) return;
    cover->m_opacity -= dt;
    if (cover->m_opacity <= 0) kill_piece(COVER);
}

void ring_sound(const char* name, float volume, float pitch) {
    if (SX* sx = SX::instance())
        sx->play_at(8, name, g_sg ? g_sg->world() : nullptr, volume, pitch, nullptr, nullptr,
                    &g_effect_volume, false, false);
}

// Scales a ring group to the new size.
void resize(Body* ring, float size) {
    // The body takes a factor, not a size, hence the ratio; a size of 0 or less is skipped to
    // avoid dividing by it.
    const float old = ring->m_scale_x;
    if (old > 0 && size > 0) ring->scale(size / old, size / old);
}

// The rings shrink in turn; true once all three have arrived.
bool rings_in(float dt) {
    float& delay = g_scenario_level.ring_in_delay;
    for (int i = 0; i < 3; ++i) {
        Body* ring = piece(FIRST_RING + i);
        if (!ring) continue;
        const float target = RING_TARGET[i];
        const float size = ring->m_scale_x;
        if (size <= target) continue;
        // The upper bound makes an oversized ring jump to ten times its target first: the third
        // ring starts its shrinking from 5 at most.
        const float next = std::clamp(size - RING_RATE[i] * dt, target, 10 * target);
        resize(ring, next);
        if (next <= target) {
            ring_sound("telering_in", 40, RING_PITCH[i]);
            if (i == 0) delay = 0;
        }
        // Leaving after the one ring that moved makes the next wait until this one has reached its
        // target.
        return false;
    }
    return true;
}

// The speech bubble shown while the ring holds, if any.
Replica* speech() {
    return dynamic_cast<Replica*>(g_speech_bubble.get());
}

} // namespace

float teleport_ring_timer() {
    return piece(GLASS) ? g_overlay_fade : 0.0f;
}

bool teleport_ring_step() {
    bool& busy = g_scenario_level.ring_busy;
    const float dt = g_real_dt;
    switch (g_ring_state) {
    case 0: {
        // Busy only while there are rings to move: a veil without rings holds no talk.
        busy = piece(FIRST_RING) != nullptr;
        if (!busy) {
            g_ring_state = 1;
            return false;
        }
        float& delay = g_scenario_level.ring_in_delay;
        if (delay > 0) {
            delay -= dt;
            return false;
        }
        if (!rings_in(dt)) return false;
        // The cover closes only after all rings are in, in a third of a second from clear; without
        // a cover the state moves on at once.
        if (Body* cover = piece(COVER)) {
            cover->m_opacity = std::min(cover->m_opacity + 3 * dt, 1.0f);
            if (cover->m_opacity < 1) return false;
        }
        g_ring_state = 1;
        return false;
    }
    case 1: {
        busy = false;
        if (Body* text = piece(TEXT)) {
            Replica* bubble = speech();
            // The bubble's lifetime is set afresh every frame, so it outlasts the text. Without a
            // bubble the text's own lifetime is cut to 1 at most.
            if (bubble)
                bubble->m_lifetime = 2;
            else if (Replica* line = dynamic_cast<Replica*>(text); line && line->m_lifetime > 1)
                line->m_lifetime = 1;
            if (!bubble) fade_cover(dt);
            return false;
        }
        if (!speech()) fade_cover(dt);
        // The rings may not open before the cover has gone, and the cover does not fade while a
        // bubble is up.
        if (piece(COVER)) return false;
        if (piece(FIRST_RING)) ring_sound("telering_out", 60, 1);
        g_ring_state = 2;
        return false;
    }
    case 2: {
        busy = piece(FIRST_RING) != nullptr;
        Body* a = piece(FIRST_RING);
        Body* b = piece(SECOND_RING);
        Body* c = piece(THIRD_RING);
        if (!a) {
            g_ring_state = 3;
            return false;
        }
        float& delay = g_scenario_level.ring_out_delay;
        if (delay > 0) {
            delay -= dt;
            return false;
        }
        // A missing ring takes the size of the next one out, so its stage below is skipped.
        const float sa = a->m_scale_x, sb = b ? b->m_scale_x : sa, sc = c ? c->m_scale_x : sb;
        // The rings open from the inside: from 0.5, 0.75 and 1 the third takes 0.25 s to reach the
        // second, both then about 0.17 s to reach the first, and all three 0.5 s to reach 2.
        if (c && sc < sb) {
            resize(c, sc + dt);
        } else if (b && sb < sa) {
            const float k = (sb + 1.5f * dt) / sb;
            resize(b, sb * k);
            if (c) resize(c, sc * k);
        } else if (sa < 2 * RING_TARGET[0]) {
            const float k = (sa + 2 * dt) / sa;
            resize(a, sa * k);
            if (b) resize(b, sb * k);
            if (c) resize(c, sc * k);
        } else {
            kill_piece(FIRST_RING);
            g_ring_state = 3;
        }
        return false;
    }
    default: {
        busy = false;
        if (g_overlay_fade == 0) return true;
        Body* glass = piece(GLASS);
        // The veil lasts 3 seconds: with 1.5 left its opacity is 0.5 and the volumes are back to
        // 0.5, capped by the configured ones.
        if (glass) {
            glass->m_opacity = g_overlay_fade / 3;
            g_effect_volume = std::clamp(1 - g_overlay_fade / 3, 0.0f, float(SFX_VOLUME));
            g_music_volume = std::clamp(1 - g_overlay_fade / 3, 0.0f, float(SFX_VOLUME_MUSIC));
            g_overlay_fade = std::max(g_overlay_fade - dt, 0.0f);
            if (g_overlay_fade > 0) return false;
        }
        close_glass_overlay();
        return true;
    }
    }
}
