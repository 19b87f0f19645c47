// What a body does when the collision response reports a touch: the impact sound, poison smoke, the
// particles of the materials, the camera kick, the hit, the collision countdown, heat exchange, what
// becomes of a projectile, the dents and splinters a weapon leaves in wood, and blades that stick.
#include "physics/body.h"
#include "physics/hooks.h"

#include "core/config.h"
#include "core/level_state.h"
#include "physics/body_random.h"
#include "physics/contact.h"
#include "physics/joint.h"
#include "scene/fx.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <algorithm>
#include <cmath>

// Holds a point in the struck body's own frame while on_impact runs. It is reset to the default at
// both ends, so it means nothing between impacts.
Vec2 g_impact_point;

namespace {

// The poison smoke on a body at a point of its frame, and the hiss.
void poison_smoke(Body* b, const Vec2& point, float volume) {
    b->add_fx({.path = "Media/Particles/smoke_poison.psi",
               .sprite = "smoke",
               .position = point,
               .count = int(random_float(20, 40)),
               .lifetime = random_float(1, 3)});
    if (SX* sx = SX::instance())
        sx->play_at(8, "poison", b, volume, random_float(0.6f, 1.0f), nullptr, nullptr, &g_effect_volume,
                    false, false);
}

// The particles of a blow by the materials of the two bodies, at the impact point of this body.
void material_effects(Body* self, Body* other, float strength) {
    // The blow is scaled by the blade factor: factor 1 and strength 6 give 12, just enough for
    // effects, while a factor of 0 gives none at any finite strength.
    float s = 2 * self->m_blade_factor;
    if (self->m_effect_type == 7) s *= 10;
    s *= strength;
    if (!(s > 10)) return; // a blow of no number makes no dust either
    const int a = self->m_meta, b = other->m_meta;
    auto either = [a, b](int bit) { return ((a | b) & bit) != 0; };
    const Vec2 p = g_impact_point;
    FX* fx = FX::instance();
    // The dust count follows the blow, the material and the smoke switch.
    const float smoke = GFX_RENDER_SMOKE ? 1.0f : 0.2f;
    auto dust = [&](float factor, float lifetime) {
        if (fx)
            fx->fire(self, 16, p.x, p.y, int(std::min(s * factor * smoke, 1e6f)), lifetime, nullptr, nullptr,
                     0, 0, 0, 1.0f);
    };
    // The cap keeps the conversion to int in range, since a float too large for an int has no
    // defined result.
    const int n = int(std::min(s, 1e6f));
    if (fx && (a & 0x5) && (b & 0x5)) fx->fire(self, 9, p.x, p.y, 2 * n, 0.1f, nullptr, nullptr, 1.0f);
    if (either(0x1)) dust(1, 0.3f);
    if (either(0x100)) dust(5, 0.5f);
    if (either(0x2)) {
        dust(0.3f, 0.2f);
        if (fx) fx->fire(self, 43, p.x, p.y, n, 0.1f, nullptr, nullptr, 1.0f);
    }
    if (either(0x200)) dust(1, 0.2f);
    if (s > 60) {
        if (either(0x2))
            self->add_fx({.path = "Media/Particles/shepka.psi",
                          .sprite = "rem_shepka_1",
                          .position = p,
                          .count = n,
                          .lifetime = 0.05f});
        if (either(0x1))
            self->add_fx({.path = "Media/Particles/skol.psi",
                          .sprite = "stone_part",
                          .position = p,
                          .count = int(float(n) * 0.25f),
                          .lifetime = 0.05f});
        if (either(0x200)) {
            // The body that carries bit 0x200 must itself be larger than 30; the size of its
            // partner does not count.
            const bool big =
                ((a & 0x200) && self->mesh_radius() > 30) || ((b & 0x200) && other->mesh_radius() > 30);
            self->add_fx({.path = big ? "Media/Particles/skol.psi" : "Media/Particles/small_worms.psi",
                          .sprite = "rem_hermit_3",
                          .position = p,
                          .count = n,
                          .lifetime = 0.01f});
        }
    }
}

// A 20 x 20 decoration of the struck body: a dent or a splinter.
Body* wood_piece(Body* other, const char* sprite, float sx, float sy, const Vec2& at, float angle,
                 bool container) {
    Body* piece = new Body();
    piece->set_shape(0, 0, 20, 20, 1, 0, -1);
    piece->m_layer = 0;
    piece->m_spritename = sprite;
    piece->m_scale_x = sx;
    piece->m_scale_y = sy;
    piece->load();
    piece->m_decoy = 1;
    piece->m_container = container;
    other->add(piece, 0);
    // add has just converted the pose from world values, and at is already in the struck body's
    // frame, so the pose is written after it. Setting the old pose too leaves no speed.
    piece->position() = piece->old_position() = at;
    piece->angle() = piece->old_angle() = angle;
    piece->set_angle(angle);
    return piece;
}

// Before each new piece an old one goes when the struck body holds more than its area allows.
void make_room(Body* other, float area) {
    // An area of 5000 allows 50 pieces, and the oldest goes once there are more. An empty list
    // returns here too, so front always has an element.
    if (float(other->m_decoyes.size()) <= area * 0.01f) return;
    Node* oldest = other->m_decoyes.front();
    // If the level is absent or does not remove the piece, it is unlinked directly through Node,
    // which skips the pose conversion in Body::remove. It must be unlinked before the delete.
    if (!(g_sg && g_sg->remove(oldest, false))) other->Node::remove(oldest);
    delete oldest;
}

void wooden_dents(Body* self, Body* other, const Contact& contact, float strength) {
    const float w = other->m_mesh ? other->m_mesh->m_width : 0,
                h = other->m_mesh ? other->m_mesh->m_height : 0;
    const float area = w * h;
    // The mark is picked at random from two kinds unless the blade meets this normal, which forces
    // the third. Its size grows with the smaller side of the body and with the blow: strength 45
    // gives q 0.75, and full size comes at 60.
    int kind = random_int(0, 1);
    if (self->get_bladeable(&contact.m_normal) != 0) kind = 2;
    const float q = clamp(strength / 60, 0, 1);
    const float b = std::max(0.0f, std::min(w, h) / 30);
    const float r = random_float(0.7f * b, b);
    const char* sprite = "wood_gross_01";
    float bw = 30, bh = 30, sx = 1, sy = 1;
    if (kind == 0) {
        sx = random_float(0.7f * b, b);
        sy = random_float(0.5f, 1.0f);
    } else if (kind == 1) {
        sprite = "wood_gross_02";
        bw = 25;
        bh = 20;
        sx = random_float(0.7f * b, b);
        sy = random_float(0.7f * b, b);
    } else {
        sprite = "wood_gross_03";
        bw = 35;
        bh = 10;
        sx = r;
        sy = random_float(0.5f, 0.75f);
    }
    sx = std::min(sx, 1.0f) * q;
    sy = std::min(sy, 1.0f) * q;

    Vec2 p = contact.m_count > 0 ? contact.m_pairs[0][0] : Vec2();
    other->world_to_local(p);
    const float a = std::atan2(-p.y, p.x) - 1.57f;
    const float W = bw * sx, H = bh * sy;
    // Half extents of the turned piece, used to keep it within the body's edges. For a contact at
    // (10, 0) the angle is about a quarter turn back, so ex is about H / 2 and ey about W / 2.
    const float ex = (std::fabs(W * std::cos(a)) + std::fabs(H * std::sin(a))) / 2;
    const float ey = (std::fabs(W * std::sin(a)) + std::fabs(H * std::cos(a))) / 2;
    // A piece larger than the body would give a negative limit, and std::clamp needs its low end
    // no higher than its high end; 0 centres the piece instead.
    auto bound = [](float v) { return std::max(v, 0.0f); };
    const Vec2 s(std::clamp(p.x, -bound(w / 2 - ex), bound(w / 2 - ex)),
                 std::clamp(p.y, -bound(h / 2 - ey), bound(h / 2 - ey)));
    const Vec2 t(std::clamp(p.x, -bound(w / 2 - 7), bound(w / 2 - 7)),
                 std::clamp(p.y, -bound(h / 2 - 7), bound(h / 2 - 7)));

    make_room(other, area);
    const float dent = clamp(1.2f * r, 0, 1) * q;
    wood_piece(other, "wood_gross_04", dent, dent, t, a, false);
    // Larger bodies get only the dent. Room is made again because the dent has just been added.
    if (area < 30000) {
        make_room(other, area);
        wood_piece(other, sprite, sx, sy, s, a, true);
    }
}

// An anchor of a stuck blade: the contact point in the body's frame, inside its half extents, pulled
// toward the origin by 10.
Vec2 stuck_anchor(Body* b, const Vec2& world_point) {
    Vec2 p = world_point;
    b->world_to_local(p);
    const float hw = b->m_mesh ? b->m_mesh->m_width / 2 : 0, hh = b->m_mesh ? b->m_mesh->m_height / 2 : 0;
    p = Vec2(std::clamp(p.x, -hw, hw), std::clamp(p.y, -hh, hh));
    // The 1 avoids a division by zero at the origin. For (30, 40) d is 51 and the factor 41 / 51,
    // which gives about (24, 32); points closer than 9 to the origin collapse onto it.
    const float d = std::sqrt(p.x * p.x + p.y * p.y) + 1;
    return p * (clamp(d - 10, 0, d) / d);
}

void stick_blade(Body* self, Body* other, const Contact& contact) {
    const Vec2 v = self->velocity();
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    const Vec2 u = v * (1 / (speed + 1));
    const Vec2& n = contact.m_normal;
    const float k = self->get_spikeable(&n) * (speed + 1);
    // The blade sticks only when it flies nearly along the normal and k exceeds 300. With a spike
    // value of 1, a speed of 399 gives k 400 and a life of 2.
    if (std::fabs(u.x * n.y - u.y * n.x) >= 0.2f || k <= 300) return;
    // The layer is saved before it is cleared. On layer 0 sleep_check returns at once, so the
    // blade does not fall asleep while stuck.
    self->m_saved_layer = self->m_layer;
    self->m_layer = 0;
    const Vec2 point = contact.m_count > 0 ? contact.m_pairs[0][0] : self->position();
    const Vec2 a = stuck_anchor(self, point), b = stuck_anchor(other, point);
    const float life = 0.005f * k;
    self->create_joint(self, other, 4, 5, 0, 1.0f, a.x, a.y, b.x, b.y, 0, 0, 0, 3, false, life, true, "",
                       false);
    pull_bodies(self, other, 5, a, b, false, true);
    if (other->m_mesh && other->m_mesh->m_width > 20 && other->m_mesh->m_height > 20) {
        // A body over 20 on both sides also gets a joint between the two origins, with their
        // present distance plus 5 as its radius.
        Vec2 pa, pb;
        self->local_to_world(pa);
        other->local_to_world(pb);
        const float radius = (pb - pa).length() + 5;
        self->create_joint(self, other, 0, radius, 0, 1.0f, 0, 0, 0, 0, 0, 0, 0, 1, false, life, false, "",
                           false);
        pull_bodies(self, other, radius, Vec2(), Vec2(), false, false);
    }
}

} // namespace

// Handles the touch from this body's side. The effects are optional, but the hit, the countdown
// and what follows run without them, and other may be null throughout.
bool Body::on_impact(Body* other, const Contact& contact, float strength, bool with_effects) {
    if (!is_active()) return true;
    g_impact_point = Vec2();
    if (contact.m_count > 0) {
        g_impact_point = contact.m_pairs[0][0];
        world_to_local(g_impact_point);
    }
    if (with_effects && other) {
        if (SX* sx = SX::instance()) sx->play_impact(this, other, strength);
        if (other->m_meta & 0x4000000) poison_smoke(this, g_impact_point, random_float(20, 52));
        if ((m_meta & 0x4000000) && contact.m_count > 0) {
            Vec2 p = contact.m_pairs[0][0];
            other->world_to_local(p);
            poison_smoke(other, p, random_float(25, 52));
        }
        material_effects(this, other, strength);
        // The camera kicks at a blow near it.
        Node* player = player_creature();
        if (player) {
            Vec2 p = g_impact_point;
            local_to_world(p);
            // Strength 60 at distance 99 gives k 0.6 and a kick of 14.4; at distance 199, k is 0.3
            // and its square is too small to kick.
            const float k = clamp(strength / ((p - g_camera).length() + 1), 0, 1);
            if (GFX_RENDER_SHAKE && k * k > 0.2f) g_shake.x += 40 * k * k;
        }
    }
    on_hit(strength, other, &contact.m_normal, 1.0f);
    // A count of 0 means no countdown is running. When the last counted touch is used up, only
    // layer bit 8 survives.
    if (m_collisions > 0) {
        --m_collisions;
        if (m_collisions == 0) m_layer &= 8;
    }
    if (other && !is_fixed() && !other->is_fixed()) {
        // Only this body's energy changes here: 100 against 20 with a share of 0.25 becomes 80. If
        // it then radiates, that uses the 80, and 60 remains.
        const float c = std::max(m_heat_transfer, other->m_heat_transfer);
        m_energy += (other->m_energy - m_energy) * c;
        if (m_impact_emmission != 0) {
            radiate_energy(m_energy, m_impact_emmission, true);
            m_energy *= 0.75f;
        }
    }
    if (other && (other->m_meta & 0x800)) {
        if (other->m_meta & 0x4) {
            const int n = strength * 5 > 0 ? int(std::min(strength * 5, 1e6f)) : 0;
            if (FX* fx = FX::instance()) {
                fx->fire(other, 9, 0, 0, n, 0, nullptr, nullptr, 1.0f);
                fx->fire(other, 16, 0, 0, n, 0.2f, nullptr, nullptr, 0, 0, 0, 1.0f);
            }
            if (SX* sx = SX::instance())
                sx->play_at(8, sx->pick_variant("ricochet_01").c_str(), other, strength * 1.5f,
                            random_float(0.8f, 1.2f), nullptr, nullptr, &g_effect_volume, false, false);
        }
        if (!(m_meta & 0x800)) {
            // A body without bits 0x5 takes in the projectile's energy and removes it. The lines
            // below still use other after kill, so they depend on the object outliving that call.
            if (!(m_meta & 0x5)) {
                m_energy += other->m_energy;
                if (g_sg) g_sg->kill(other);
            } else if (other->velocity().length() < 200) {
                if (g_sg) g_sg->kill(other);
            } else {
                // Moving the previous position to the midpoint halves the speed that integrate
                // will read: a step from 0 to 8 becomes one from 4 to 8.
                other->old_position() = (other->old_position() + other->position()) * 0.5f;
            }
            other->m_sharpness = 1.0f;
        }
    }
    if (other && DBG_DECOYES && strength > 30 && is_a(this, WEAPON_CODE) && (other->m_meta & 0x2) &&
        other->m_mesh && other->m_mesh->m_width * other->m_mesh->m_height > 650)
        wooden_dents(this, other, contact, strength);
    // The mass is read after on_hit, and a body that is still asleep has mass 0, so no blade
    // sticks in it.
    if (other && is_a(this, BONUS_CODE) && (other->m_meta & 0x2) && other->m_mass > 34000)
        stick_blade(this, other, contact);
    g_impact_point = Vec2();
    return true;
}
