// The condition of a body, advanced once a frame after it is drawn: the effects attached to it, heat,
// burning, frost, shock, poison, the emoticon, the twin and ghost mode; the permanent effects of
// decorative bodies and the help bubble.
#include "physics/body.h"
#include "physics/hooks.h"

#include "core/config.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "core/profiler.h"
#include "physics/body_random.h"
#include "physics/joint.h"
#include "physics/scene_access.h"
#include "scene/fx.h"
#include "scene/particle_system.h"
#include "scene/resource_manager.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <algorithm>
#include <cmath>

namespace {

// A row applies when all bits of its mask are set. The ignition is compared with m_heat, and
// cold_resist is the value m_cold_resist drifts towards.
struct HeatClass {
    int mask;
    float ignition;
    float cold_resist;
};

// The heat class of a material, the first row that matches.
const HeatClass HEAT_CLASSES[] = {
    {0x1, 20000, 0.12f},      {0x10, 1000000, 1.0f}, {0x8, 1000000, 0.08f}, {0x6, 300, 0.08f},
    {0x2, 100, 0.08f},        {0x4, 1000000, 0.1f},  {0x80, 50, 0.05f},     {0x20, 300, 0.05f},
    {0x1000200, 1000, 0.05f}, {0x200, 100, 0.05f},   {0x4000, 50, 0.05f},
};

Body* master_body(Body* b) {
    return as_body(b->m_master.get());
}

// Plays at the source with the effect volume and no pitch slot; without an SX it does nothing.
void play(int category, const char* name, Node* source, float volume, float pitch, float* level, bool loop) {
    if (SX* sx = SX::instance())
        sx->play_at(category, name, source, volume, pitch, level, nullptr, &g_effect_volume, loop, false);
}

float smoke_share() {
    return GFX_RENDER_SMOKE ? 1.0f : 0.2f;
}

} // namespace

// ---- attached effects ----

bool Body::add_fx(const BodyFx& fx) {
    // State 2 marks a body that lives on only until its effects have ended (see the end of
    // update_status), so it takes no new ones.
    if (!DBG_RENDER_BODY_FX || m_fx_host_state == 2) return false;
    Sprite* sprite = g_resources && fx.sprite ? g_resources->get_sprite(fx.sprite) : nullptr;
    if (!sprite) return false;
    int count = fx.count;
    // Unless exact is set, the count may be cut to save time. Short effects off screen are
    // dropped, and at a low g_perf_factor distance thins the rest: 20 particles at distance 399
    // become 10, and no distance takes more than 70 percent. Fewer than 3 are not worth an
    // emitter.
    if (fx.exact == 0) {
        if (!m_on_screen && fx.lifetime < 10) return false;
        if (g_perf_factor < 0.75f) {
            Vec2 p = fx.position;
            local_to_world(p);
            const int d = int((p - g_camera).length());
            count = int(float(count) * clamp(200.0f / float(d + 1), 0.3f, 1.0f));
        }
        if (count < 3) return false;
    }
    FXEmitter* e =
        new FXEmitter(fx.path ? fx.path : "", sprite, this, fx.position, count, fx.lifetime, fx.level_slot,
                      fx.anchor, fx.anchor_scale, fx.color, fx.life_max, fx.life_min, 0, fx.emission_fade,
                      fx.size_fade, fx.alpha_fade, fx.pulse, fx.spare, fx.move_particles);
    // Whether the particle file loaded is known only after construction, so a failed emitter is
    // deleted here before the body takes it over.
    if (!e->m_system || !e->m_system->loaded()) {
        delete e;
        return false;
    }
    // From here the body owns the emitter; render_effects or release_effects deletes it.
    m_fx.push_back(e);
    // A slot at -1 says that nothing is attached yet. Setting it to 0 marks it as taken, while a
    // slot that already holds a level keeps it.
    if (fx.level_slot && *fx.level_slot == -1.0f) *fx.level_slot = 0;
    return true;
}

bool Body::render_effects() {
    if (!DBG_RENDER_BODY_FX) return true;
    // The live ones close up in their order as the walk goes: a burning body's thousands of emitters
    // ending together are not shifted down once for each.
    size_t kept = 0;
    for (size_t i = 0; i < m_fx.size(); ++i) {
        FXEmitter* e = m_fx[i];
        // An emitter whose update gives false has finished. Its old pointer is either overwritten
        // by a later live one or cut off by the resize, so nothing deleted stays in the list.
        if (e->update())
            m_fx[kept++] = e;
        else
            delete e;
    }
    m_fx.resize(kept);
    return true;
}

void Body::release_effects() {
    // Ends the effects at once, with no fading; the list is cleared so that no deleted pointer is
    // left in it.
    for (FXEmitter* e : m_fx) delete e;
    m_fx.clear();
}

void Body::expire_effects() {
    // Long effects are shortened rather than deleted, so they run out through render_effects. The
    // test is strict: those started with a lifetime of exactly 99, such as the shock effect, keep
    // it.
    for (FXEmitter* e : m_fx)
        if (e->m_system && e->m_system->info.lifetime > 99) e->m_system->info.lifetime = 0.1f;
}

// ---- the per-frame simulation ----

void Body::update_status() {
    // Each condition below is a countdown or a drift scaled by the frame time. The reset of
    // m_spasm comes after the shock step that reads m_spasmtype, and the check for a finished
    // effect host comes last, because it may kill the body.
    const float dt = g_game_dt;

    // Heat class of the material.
    float target = 0.12f;
    bool matched = false;
    // The first full match wins, so rows with more bits must stand before those they contain: 0x6
    // gives ignition 300, while 0x2 alone goes on to its own row and gives 100.
    for (const HeatClass& c : HEAT_CLASSES) {
        if ((m_meta & c.mask) != c.mask) continue;
        m_ignition = c.ignition;
        target = c.cold_resist;
        matched = true;
        break;
    }
    // A material without a row keeps the ignition, impact heat and heat transfer it had; only the
    // resistance target falls back to 0.12.
    if (matched) {
        m_impact_heat = 0.005f;
        m_heat_transfer = 0.02f;
    }
    // This bit overrides whatever the table gave.
    if (m_meta & 0x4000000) {
        m_ignition = 1000000;
        target = 0.05f;
        m_impact_heat = 0.005f;
        m_heat_transfer = 0.02f;
    }
    // Raises a low ignition only: 0x40 together with 0x2 goes from 100 to 300, and higher values
    // stay.
    if ((m_meta & 0x40) && m_ignition < 300) m_ignition = 300;
    // The strongest protection counts: a part with 0.08 whose owner has 0.3 aims for 0.3. A body
    // that is its own owner is left out.
    target = std::max(target, m_freeze_resist);
    Body* owner = as_body(m_owner.get());
    if (owner && owner != this) target = std::max(target, owner->m_cold_resist);
    if (Body* master = master_body(this)) target = std::max(target, master->m_cold_resist);
    // Resistance moves by 0.5 a second, so going from 0.05 to 0.3 takes half a second. The min and
    // max below stop it at the target instead of swinging around it.
    const float step = 0.5f * dt;
    if (m_cold_resist < target)
        m_cold_resist = std::min(m_cold_resist + step, target);
    else
        m_cold_resist = std::max(m_cold_resist - step, target);
    m_cold_resist = clamp(m_cold_resist, 0, 1);

    // Any other value of m_fury lasts only until this line runs again.
    m_fury = 1.0f;

    // Reload.
    if (m_shot_timer > 0) {
        m_shot_timer -= dt;
        if (m_shot_timer <= 0) {
            m_shot_timer = 0;
            // The clip is refilled when the timer runs out, and only if it is empty; after a shot
            // that left some rounds the count stays.
            if (m_shots_left == 0) m_shots_left = m_ammoclip_size;
        }
    }

    // A charge of 5 leaks away in 20 seconds if nothing renews it.
    if (m_charge != 0) m_charge = std::max(0.0f, m_charge - 0.25f * dt);

    // Shock.
    if (m_shock != 0) {
        set_smile("shock_stars");
        // m_shock_fx doubles as the "already attached" flag and as the level the effects follow.
        // It is set before the effect is added, which also keeps the next branch from adding a
        // second set.
        if (m_shock_fx == 0 && is_a(this, FLOATER_CODE)) {
            m_shock_fx = 1;
            add_fx({.path = "Media/Particles/shock.psi",
                    .sprite = "shock",
                    .count = 5,
                    .lifetime = 99,
                    .level_slot = &m_shock_fx,
                    .anchor = this,
                    .anchor_scale = 1.5f,
                    .exact = 1});
        }
        if (m_shock_fx == 0 && m_spasmtype != 0 && (m_meta & 0x4)) {
            m_shock_fx = 1;
            if (FX* fx = FX::instance()) {
                fx->fire(this, 9, 0, 0, 5, 99, &m_shock_fx, this, 1.5f);
                fx->fire(this, 7, 0, 0, 10, 99, &m_shock_fx, this, 1.5f);
            }
        }
        // Higher levels recover faster: at level 3 the shock falls by 2 a second, so a shock of 4
        // lasts 2 seconds.
        m_shock -= (get_level() + 1) * dt * 0.5f;
        if (m_shock < 0) {
            m_shock = 0;
            // The stars give way to the body's usual emoticon family once the shock is over.
            set_smile(m_smile_family.c_str());
        }
        // The level falls with the shock and reaches 0 together with it, which allows the next
        // shock to attach its effects again.
        m_shock_fx = clamp(m_shock, 0, 4);
    }

    // Poison.
    if (m_poison.value > 0) {
        if (m_poison.value > 100) m_poison.set(100);
        // Damage comes in doses about a second apart, each 40 percent of the poison left: 50 costs
        // 20 health. Between doses only the tick counts down.
        if (m_poison_tick <= 0) {
            const float d = 0.4f * m_poison.value;
            set_health(health - d);
            m_poison_tick = 1.0f;
            if (m_importent && d >= 1 && g_feedback_hooks.popup_number)
                g_feedback_hooks.popup_number(3, int(d), this, Vec2(0, -100));
        } else {
            m_poison_tick -= dt;
        }
        // Poison wears off by 1 a second, and by 2 for a body without an owner.
        m_poison.sub(dt);
        if (!m_owner.get()) m_poison.sub(dt);
        if (m_poison.value < 0) {
            m_poison.set(0);
        } else if (m_poison.shadow[0] == -1) {
            // Taking the slot away from -1 keeps the smoke from being attached again on the next
            // frame. Creatures ask for 20 to 40 particles, other bodies for 5 to 10.
            m_poison.shadow[0] = m_poison.value;
            const float f = is_a(this, CREATURE_CODE) ? 2.0f : 0.5f;
            add_fx({.path = "Media/Particles/smoke_poison.psi",
                    .sprite = "smoke",
                    .count = int(random_float(10, 20) * f),
                    .lifetime = 999,
                    .level_slot = &m_poison.shadow[0],
                    .anchor = this,
                    .anchor_scale = 2.0f});
        }
    }

    // Owner release.
    if (m_desowning_left != 0) {
        // The owner link is kept until this delay has run out. Body::spark reads the same
        // countdown and spares the owner while it runs.
        m_desowning_left -= dt;
        if (m_desowning_left <= 0) {
            m_desowning_left = 0;
            m_owner.set(nullptr);
        }
    }

    // Body::spasm sets this to 1 again when it next drives the body.
    m_spasm = 0;

    // The emoticon above the body.
    if (Body* smile = as_body(m_smile.get())) {
        const Vec2 point = position() - Vec2(0, mesh_radius() + 25);
        float opacity = 1;
        Node* player = player_creature();
        if (!is_a(this, PC_CODE) && player) {
            Vec2 where;
            player->local_to_world(where);
            const float d = (where - position()).length() + 1;
            const float w = float(GFX_SCREEN_WIDTH);
            // Opacity swings with the distance to the player: with a screen width of 1024 it is
            // full near 256, gone near 512 and full again near 768. The player's own emoticon
            // skips this and stays opaque.
            if (w > 0) opacity = (std::sin(d / (w * 0.25f * 0.31831f) - 1.5708f) + 1) * 0.5f;
        }
        smile->m_scale_x = smile->m_scale_y = 1;
        smile->m_opacity = opacity;
        // Old and new position are set together, so the jump doesn't count as speed.
        smile->position() = smile->old_position() = point;
        // Bodies jointed to the emoticon fade along with it.
        for (Joint* j : smile->m_joints)
            if (Body* other = j ? as_body(j->m_b.get()) : nullptr) other->m_opacity = opacity;
        m_smile_ttl -= dt;
        if (m_smile_ttl <= 0) {
            m_smile_ttl = 0;
            sg_kill(smile);
        }
    }

    // The twin follows the body.
    if (Body* twin = as_body(m_twin.get())) {
        // The previous pose is copied as well as the present one, so the twin also takes over the
        // body's speed and spin.
        twin->position() = position();
        twin->old_position() = old_position();
        twin->angle() = angle();
        twin->old_angle() = old_angle();
        twin->set_angle(angle());
    }

    // A body kept only as a host for its effects goes once the last of them has ended.
    if (m_fx_host_state == 2 && m_fx.empty()) sg_kill(this);
}

void Body::update_effects() {
    if (!is_active()) return;
    const float dt = g_game_dt;
    Body* master = master_body(this);
    // Heat is energy per thousandth of capacity, with the master's energy counted in: 500 at a
    // capacity of 1000 gives 500. A capacity of 0 is read as 1 to avoid dividing by zero, and a
    // fixed body stays at 0, so it cannot catch fire.
    const float capacity = energy_capacity();
    if (is_fixed())
        m_heat = 0;
    else
        m_heat = (m_energy + (master ? master->m_energy : 0)) / (0.001f * (capacity != 0 ? capacity : 1));

    if (m_energy != 0) {
        const float w = m_mesh ? m_mesh->m_width : 0, h = m_mesh ? m_mesh->m_height : 0;
        const float ignition = m_ignition != 0 ? m_ignition : 1;
        // Burning.
        if (m_heat > 1.1f * m_ignition) {
            // The sign of m_burn.value is the state: 0 or more is burning, below 0 is not. A
            // burning body gains 100 energy a second, which makes up for the base cooling further
            // down, so a hot body at rest can keep its fire going.
            if (m_burn.value >= 0) {
                if (m_burn.shadow[3] == -1)
                    if (SX* sx = SX::instance()) sx->play_fire(this, 30, &m_burn.shadow[3]);
                set_health(health - 10 * m_fire_resist * dt);
                m_energy += 100 * dt;
            } else {
                // Catching fire takes more than entering this branch: with an ignition of 100 the
                // branch opens above 110, but x passes 0.5 only above 150.
                const float x = clamp(m_heat / ignition - 1, 0, 3);
                // Owned, important, 0x4000 and uncapped bodies get a limit a hundred times higher.
                // With GFX_MAXBURN at 20 and g_perf_factor at 0.5 the others stop at 10 burning
                // bodies.
                const bool uncapped = m_owner.get() || m_importent || (m_meta & 0x4000) || !m_burn_capped;
                const int cap = int(float(GFX_MAXBURN) * g_perf_factor * (uncapped ? 100 : 1));
                if (x > 0.5f && int(g_burn_list.size()) < cap) {
                    m_burn.set(x);
                    // One burning point for each 100 square units of mesh: 60 by 40 gives 24, and
                    // 72 for a floater. Even the smallest body gets one.
                    int n = std::max(1, int(w * h * 0.01f));
                    float g = 1;
                    if (is_a(this, FLOATER_CODE)) {
                        g = 2;
                        n = int(3.0f * float(n));
                    }
                    const bool magic = m_meta & 0x4000;
                    // Each point gets smoke, fire and sparkles. All smoke shares one level slot,
                    // all fire another and all sparkles a third, so a whole layer can be steered
                    // through one number.
                    for (int i = 0; i < n; ++i) {
                        const Vec2 p(random_float(-0.45f * w, 0.45f * w),
                                     random_float(-0.45f * h, 0.45f * h));
                        const float r = random_float(0.6f, 1.4f);
                        add_fx({.path = "Media/Particles/smoke.psi",
                                .sprite = "smoke",
                                .position = p,
                                .count = int((magic ? 10 : 3) * g),
                                .lifetime = 999,
                                .level_slot = &m_burn.shadow[0]});
                        add_fx({.path = "Media/Particles/fire.psi",
                                .sprite = "fire",
                                .position = p,
                                .count = int((magic ? 10 : 20) * r * g),
                                .lifetime = 999,
                                .level_slot = &m_burn.shadow[1]});
                        if (magic)
                            add_fx({.path = "Media/Particles/flash.psi",
                                    .sprite = "sparcle",
                                    .position = p,
                                    .count = int(40 * r),
                                    .lifetime = 999,
                                    .level_slot = &m_burn.shadow[2]});
                        else
                            add_fx({.path = "Media/Particles/sparcles2.psi",
                                    .sprite = "energy",
                                    .position = p,
                                    .count = int(5 * r),
                                    .lifetime = 999,
                                    .level_slot = &m_burn.shadow[2]});
                    }
                    if (n > 3) play(1, "burn_out_01", this, float(10 * n), float(6 / n), nullptr, false);
                    // Very high health would outlast any fire, so it drops to 200 when the body
                    // catches light.
                    if (health > 10000) set_health(200);
                    if (m_burn_capped) add_burning(this);
                } else {
                    m_burn.set(-1);
                }
            }
        }

        // Frost.
        const float f = clamp(m_energy * -0.00025f * (1 - m_cold_resist), 0, 1);
        if (!is_fixed()) {
            if (f > 0.1f) {
                // A level of 0 means that frost is just setting in, so spots and effects are made
                // once. The spots number one for each 50 square units: 60 by 40 gives 48.
                if (m_frost_level == 0) {
                    const size_t want = size_t(std::max(1, int(w * h * 0.02f)));
                    while (m_spots.size() < want) {
                        FrostSpot s;
                        const Vec2 o = random_local_point() * 0.75f;
                        s.offset_x = o.x;
                        s.offset_y = o.y;
                        s.angle = -std::atan2(o.x, o.y);
                        s.width_scale = s.height_scale = random_float(0.5f, 1.0f);
                        s.factor = 1;
                        s.sprite = 0;
                        s.lit_sprite = 1;
                        s.dark_sprite = 2;
                        m_spots.push_back(s);
                    }
                    // Bodies with a radius up to 11.25 get spots but no effects. A radius of 30
                    // makes t = 2, with counts of 16 and 6.
                    const float t = mesh_radius() / 15;
                    if (t > 0.75f)
                        if (FX* fx = FX::instance()) {
                            fx->fire(this, 8, 0, 0, int(8 * t), 99, &m_frost_level, this, 1.0f);
                            fx->fire(this, 38, 0, 0, int(3 * t), 99, &m_frost_level, this, 1.0f);
                        }
                }
                // The effects started above follow this level, and while it isn't 0 impact_family
                // answers with "ice".
                m_frost_level = g_perf_factor * f;
                randomize_spot_scale(f, 0);
            } else {
                m_spots.clear();
                m_frost_level = 0;
            }
        }

        // Burn level.
        if (m_burn.value > 0) {
            // The fire weakens as the body cools: at full g_perf_factor a heat of 250 over an
            // ignition of 100 gives 1.5. At a factor of 0.8 it goes out already at 1.25 times the
            // ignition. The -1 lets the body catch fire again later.
            m_burn.set(clamp(m_heat / ignition * g_perf_factor - 1, 0, 3));
            if (m_burn.value <= 0) m_burn.set(-1);
        }

        // Energy bounds and the exchange with the master.
        const float c = capacity;
        m_energy = clamp(m_energy, -c, c);
        if (master) {
            // What the body gains the master loses, so their sum is kept: with 0 here, 1000 in the
            // master and a transfer of 0.02, one call leaves 20 and 980. Clamping before the
            // subtraction keeps that true at the bounds.
            const float n = clamp(m_energy + (master->m_energy - m_energy) * m_heat_transfer, -c, c);
            master->m_energy -= n - m_energy;
            m_energy = n;
        }

        // Cooling.
        if (m_energy > 0) {
            // b is the loss per second at rest and k the extra loss per unit of speed: by default
            // a body moving at 50 loses 300 a second. The first matching test decides, and 0x4000
            // doesn't cool at all. The max and min keep energy from crossing 0.
            float b = 100, k = 4;
            if (m_meta & 0x80)
                k = 0;
            else if (m_meta & 0x200)
                k = 0;
            else if (m_meta & 0x4000)
                k = b = 0;
            else if (m_meta & 0x8)
                k = 12;
            else if (is_a(this, PC_CODE))
                k = 40;
            else if (m_meta & 0x40)
                k = 12;
            m_energy = std::max(0.0f, m_energy - (b + velocity().length() * k) * dt);
        } else if (m_energy < 0) {
            m_energy = std::min(0.0f, m_energy + 100 * dt);
        }
    }

    // Ghost mode.
    if (master) {
        // A body with a master copies its ghost state each time, before any of the tests below
        // read it.
        m_ghost = master->m_ghost;
        m_ghost_time = master->m_ghost_time;
    }
    // The layer test makes this happen once per ghosting; without it the second pass would save 16
    // as the layer to return to.
    if (m_ghost_time != 0 && m_ghost != 0 && m_layer != 16) {
        m_saved_layer = m_layer;
        m_layer = 16;
        if (is_a(this, CREATURE_CODE))
            play(1, "ghost_on", this, 100, random_float(1.0f, 2.5f), nullptr, false);
    }
    auto end_ghost = [this]() {
        m_ghost = 0;
        m_ghost_fade = 0;
        m_opacity = 1;
    };
    // The fade loses 2 a second here and gains 4 below while ghost time remains, so it rises by 2
    // a second in all. Once the time is used up only the loss is left, and a fully faded body is
    // back after half a second.
    if (m_ghost_fade != 0) {
        m_opacity = 1 - m_ghost_fade;
        m_ghost_fade -= 2 * dt;
        if (m_ghost_fade <= 0) end_ghost();
    }
    if (m_ghost == 0) {
        // Runs in the same call in which end_ghost clears m_ghost. A body on some other layer is
        // left alone.
        if (m_layer == 16) m_layer = m_saved_layer;
        return;
    }
    if (m_ghost_fade < 1 && m_ghost_time > 0) {
        m_ghost_fade = std::min(1.0f, m_ghost_fade + 4 * dt);
        // Ghost time runs at four times the clock, so 8 units last about 2 seconds.
        m_ghost_time -= 4 * dt;
        if (m_ghost_fade <= 0) end_ghost();
    }
}

// ---- permanent effects ----

bool Body::init_effects() {
    // Mean scale times effect value; most counts and light strengths below are multiples of it. A
    // scale of 2 by 2 with a value of 0.5 gives 1.
    const float s = (m_scale_x + m_scale_y) * 0.5f * m_effect_value;
    const Vec2 p(m_effect_x, m_effect_y);
    const Vec2 p_up(m_effect_x, m_effect_y - 10);
    FX* fx = FX::instance();
    // The shared part of the two open fires, types 3 and 10: sparkles for the larger ones, a
    // looping sound and the light.
    auto fire_light = [&]() {
        if (s > 0.5f)
            add_fx({.path = "Media/Particles/sparcles2.psi",
                    .sprite = "energy",
                    .position = p,
                    .count = int(2 * s),
                    .lifetime = 9999});
        if (SX* sx = SX::instance())
            sx->play_at(15, sx->pick_variant("fire_01").c_str(), this, 2 * s, 1.0f, nullptr, nullptr,
                        &g_effect_volume, true, false);
        m_lighttype = 1;
        m_brightness = 3000 * s;
    };
    // Sets colours and glow density but neither brightness nor glow strength, which types 6 and 8
    // set themselves before calling it.
    auto lamp = [&]() {
        m_lighttype = 1;
        m_glowdensity = int(clamp(5 * s, 3, 10));
        m_glowcounter = 999999;
        m_glowcolor = int(0x96FF4925u);
        m_lightcolor = Color4::from_argb(0xFFFF4925u);
    };
    switch (m_effect_type) {
    case 2:
        if (m_effect_subtype == 1) {
            add_fx({.path = "Media/Particles/flash.psi",
                    .sprite = "sparke",
                    .position = p,
                    .count = int(clamp(50 * s, 30, 100)),
                    .lifetime = 999});
            m_brightness = 1000 * s;
            m_lighttype = 1;
            m_glow = clamp(100 * s, 0, 200);
            m_glowdensity = int(clamp(3 * s, 0, 5));
            m_glowcounter = 999999;
            m_glowcolor = int(0x64FFF9B5u);
        } else if (m_effect_subtype == 2) {
            add_fx({.path = "Media/Particles/sparcles3.psi",
                    .sprite = "sparcle",
                    .position = p,
                    .count = int(5 * s),
                    .lifetime = 999,
                    .anchor = this});
            m_brightness = 1000 * s;
            m_lighttype = 1;
            m_glow = clamp(75 * s, 0, 200);
            m_glowdensity = int(clamp(5 * s, 0, 10));
            m_glowcolor = int(0x96FF4925u);
            m_glowcounter = 999999;
            m_lightcolor = Color4::from_argb(0x96FF670Bu);
        } else if (m_effect_subtype == 3) {
            add_fx({.path = "Media/Particles/flash.psi",
                    .sprite = "sparke",
                    .position = p,
                    .count = int(clamp(50 * s, 30, 100)),
                    .lifetime = 999});
            m_brightness = 0;
            m_lighttype = 0;
            m_glow = clamp(75 * s, 0, 200);
            m_glowdensity = int(clamp(5 * s, 0, 10));
            m_glowcounter = 999999;
            m_glowcolor = int(0x64FFF9B5u);
        }
        break;
    case 3:
        add_fx({.path = "Media/Particles/smoke.psi",
                .sprite = "smoke",
                .position = p_up,
                .count = int(8 * s),
                .lifetime = 9999});
        add_fx({.path = "Media/Particles/fire2.psi",
                .sprite = "fire",
                .position = p,
                .count = int(40 * s),
                .lifetime = 9999});
        fire_light();
        break;
    case 4:
        // The smoke and sparkles of a lamp: full with the smoke switch on, a fifth with it off.
        if (fx) {
            fx->fire(this, 7, p.x, p.y, int(5 * s * smoke_share()), 9999, nullptr, nullptr, 1.0f);
            fx->fire(this, 10, p.x, p.y, int(10 * s * smoke_share()), 9999, nullptr, nullptr, 1.0f);
        }
        m_brightness = 5000 * s;
        m_glow = clamp(120 * s, 0, 300);
        m_glowdensity = int(clamp(5 * s, 0, 7));
        m_lighttype = 1;
        m_glowcolor = int(0x84FFF9B5u);
        m_glowcounter = 999999;
        break;
    case 6:
        if (fx) {
            fx->fire(this, 7, p.x, p.y, int(5 * s * smoke_share()), 9999, nullptr, nullptr, 1.0f);
            fx->fire(this, 10, p.x, p.y, int(2 * s), 9999, nullptr, nullptr, 1.0f);
        }
        m_brightness = 1000 * s;
        m_glow = clamp(200 * s, 0, 400);
        lamp();
        break;
    case 7:
        // Volume and pitch come from the effect value alone, whatever the body's scale: 0.5 gives
        // volume 25 and the lowest pitch, 0.7.
        if (SX* sx = SX::instance())
            sx->play_at(15, "saw", this, 50 * m_effect_value, clamp(m_effect_value, 0.7f, 1.0f),
                        &m_sound_level, nullptr, &g_effect_volume, true, false);
        break;
    case 8:
        m_brightness = 2000 * s;
        m_glow = clamp(100 * s, 0, 400);
        lamp();
        break;
    case 9:
        add_fx({.path = "Media/Particles/smoke_back.psi",
                .sprite = "smoke",
                .position = p,
                .count = 75,
                .lifetime = 9999,
                .anchor = this,
                .life_max = 7,
                .life_min = 6});
        break;
    case 10:
        add_fx({.path = "Media/Particles/smoke_orange.psi",
                .sprite = "smoke",
                .position = p_up,
                .count = int(30 * s),
                .lifetime = 9999,
                .life_max = 8,
                .life_min = 0.1f,
                .pulse = 1,
                .spare = 1});
        add_fx({.path = "Media/Particles/fire2.psi",
                .sprite = "fire",
                .position = p,
                .count = int(40 * s),
                .lifetime = 9999,
                .pulse = 2});
        fire_light();
        break;
    case 11:
        add_fx({.path = "Media/Particles/floats.psi",
                .sprite = "sophit_splash",
                .position = p,
                .count = 15,
                .lifetime = 9999,
                .anchor = this,
                .life_max = 7,
                .life_min = 3});
        break;
    default:
        break;
    }
    return true;
}

// ---- help ----

Node* Body::show_help(int, bool) {
    // One bubble at a time: while the link still gives a body no second one is made. An index of 1
    // or less means there is no help to show.
    if (m_help_bubble.get() || m_help_index <= 1) return nullptr;
    Body* bubble =
        g_feedback_hooks.new_help_bubble ? g_feedback_hooks.new_help_bubble(this, m_help_index) : nullptr;
    if (!bubble) return nullptr;
    // A bubble that the scene refuses has no other holder, so it is deleted here, and the link is
    // set only after it has been accepted.
    if (!sg_add(bubble, 1)) {
        delete bubble;
        return nullptr;
    }
    m_help_bubble.set(bubble);
    return bubble;
}
