// The player's control law: the device motion of the frame becomes a force at a point of the hull, the
// hull turns toward it, drag and the speed cap keep the machine in hand; and what the machine takes.
#include "actors/bonus.h"
#include "actors/pc.h"
#include "core/level_state.h"
#include "physics/body_random.h"
#include "actors/hooks.h"
#include "core/config.h"
#include "core/profile.h"
#include "engine/engine.h"
#include "physics/physics_world.h"
#include "scene/render_state.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float FORCE_CAP = 8000000.0f;
constexpr float PI_F = 3.14159265358979f;

// Fewer than two players: the gauge belongs to the one at this screen.
bool single_player() {
    return g_players.size() < 2;
}
} // namespace

float PC::time_factor(float timewrap) {
    if (!(timewrap > 0)) return 4.0f;
    return std::clamp(1.0f / timewrap, 1.0f, 4.0f);
}

Vec2 PC::cap_force(const Vec2& force, float T, float dt) {
    const float limit = FORCE_CAP * T;
    const float length = std::sqrt(force.x * force.x + force.y * force.y);
    if (dt <= 0 || length * dt <= limit) return force;
    return force.scaled(limit / dt / length);
}

float PC::speed_clip(int device) {
    return device == 1 ? GAME_SPEEDCLIP_MOUSE : GAME_SPEEDCLIP_PAD;
}

Vec2 PC::drag_force(const Vec2& velocity, float speed_cap, float resist, float inv_mass, float dt) {
    const float speed = velocity.length();
    if (!(speed > 0)) return Vec2();
    const float carried = std::min(speed, speed_cap);
    float drag = resist * carried * carried;
    if (dt > 0 && inv_mass > 0) drag = std::min(drag, carried / (inv_mass * dt));
    return velocity.scaled(-drag / speed);
}

bool PC::is_reversal(const Vec2& previous, const Vec2& current) {
    if (!(std::fabs(current.y) < 200)) return false;
    return (previous.x >= 10 && current.x < -10) || (previous.x <= -10 && current.x > 10);
}

void PC::apply_forces(const StepContext& step) {
    Floater::apply_forces(step);
    const float dt = step.dt;
    const float T = time_factor(CORE_TIMEWRAP);

    if ((!m_ai || g_stun_gauge != 0) && single_player()) g_stun_gauge = std::clamp(m_shock, 0.0f, 1.0f);
    if (m_shock > 1) m_shock = 1;

    if (health > 0 && m_shock == 0) {
        bool steer = true;
        if (m_bow_mode) {
            aim_arrow(m_mouse_delta);
            steer = false;
        }
        if (steer) {
            if (!m_host.is_null()) {
                if (update_host_layer())
                    steering = Vec2(0, -0.8f);
                else
                    leave_host();
            }
            release_arrow();
            Vec2 at(0, -0.2f);
            local_to_world(at);
            if (m_ai) {
                Vec2 force = steering.scaled(1.61f * (m_level * 0.25f + 0.75f) * PH_THRUST_NPC);
                add_force_at(force, at);
            } else {
                steering = m_mouse_delta.unit();
                Vec2 force = m_mouse_delta.scaled(m_thrust * m_thrust_factor * T * m_engine_power * 1.2f);
                if (m_repel) force = force.scaled(0.5f);
                force = cap_force(force, T, dt);
                const float push = std::sqrt(force.x * force.x + force.y * force.y) * dt;
                if (push > g_speed_record) g_speed_record = push;
                add_force_at(force, at);
                // Set the hull toward the force without spinning it: angle and previous angle move
                // together, so the integrator's angular velocity stays.
                if (push > 0) {
                    float theta = std::atan2(-force.x, -force.y);
                    if (theta < 0) theta += 2 * PI_F;
                    const float w = std::clamp(push * 0.00000003f, 0.0f, 1.0f);
                    float d = std::remainder(theta - angle(), 2 * PI_F);
                    angle() += d * w;
                    old_angle() += d * w;
                }
            }
            // Drag, quadratic in the speed the step will carry, that is the capped speed, and at most
            // what stops that motion within the step. Taken from the uncapped speed, or left to exceed
            // the motion, one strong push makes a drag that throws the machine backwards faster than it
            // went, and each step's swing is wider than the last until the numbers give out.
            add_force(drag_force(velocity(), speed_clip(m_device) * T, PH_RESIST_PC, m_inv_mass, dt));
        }
    }

    // The speed cap: the next step's velocity is exactly the cap.
    const float cap = speed_clip(m_device) * T * dt;
    const float speed = velocity().length();
    if (speed * dt > cap && speed > 0) old_position() = position().minus(velocity().scaled(cap / speed));

    if (m_burn.value > 0) {
        if (voice_level.shadow[3] == -1) {
            if (SX* sx = SX::instance()) {
                std::string cry = sx->pick_variant(m_voice + "_ah_01");
                float volume = random_float(75, 100);
                sx->play_at(8, cry.c_str(), this, volume, 1.0f, &voice_level.shadow[3], &m_tembr,
                            &g_effect_volume, false, false);
            }
            voice_level.set(1.0f);
        }
        if (!m_ai && single_player()) g_stun_gauge = std::clamp(m_burn.value, 0.0f, 1.0f);
    } else if (GAME_JOKER && is_reversal(m_prev_mouse_delta, m_mouse_delta)) {
        joke_charge += 0.4f;
    }

    m_prev_mouse_delta = m_mouse_delta;
    m_mouse_delta = Vec2();
}

namespace {
// The key bound to the item's code becomes its hotkey.
void bind_hotkey(Profile* profile, Body* item) {
    if (Bonus* b = as_bonus(item)) b->m_hotkey = profile->key_for_item(b->m_itemcode);
}
} // namespace

bool PC::take_item(Body* item, bool flag) {
    if (!m_profile || (flag && !m_grip)) return false;
    if (!Floater::take_item(item, false)) return false;
    bind_hotkey(m_profile, item);
    set_grip(true, false, true);
    if (g_interface_hooks.offer_to_panel) g_interface_hooks.offer_to_panel(m_profile, item);
    return true;
}

bool PC::take_weapon(Body* weapon, bool flag) {
    if (!m_profile || (flag && !m_grip)) return false;
    if (!Floater::take_weapon(weapon, false)) return false;
    bind_hotkey(m_profile, weapon);
    set_grip(true, false, true);
    if (g_interface_hooks.offer_to_panel) g_interface_hooks.offer_to_panel(m_profile, weapon);
    return true;
}

bool PC::take_armor(Body* plate, bool flag) {
    if (!m_profile || (flag && !m_grip)) return false;
    if (!Floater::take_armor(plate, false)) return false;
    bind_hotkey(m_profile, plate);
    return true;
}

int PC::item_count() {
    return m_profile && g_interface_hooks.panel_item_count ? g_interface_hooks.panel_item_count(m_profile)
                                                           : 0;
}

void PC::update_engine() {
    engine_effects(m_mouse_delta.length() * 0.002f);
}
