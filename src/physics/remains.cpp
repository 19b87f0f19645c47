/*
 * Builds one piece of debris from a breaking body. The kind first picks a row of sprite, size and
 * material; the new body is shaped and dressed from it, added to the world layer, and only then
 * scaled to the wanted area. After that it takes over the source's place, motion and heat, with an
 * optional random kick. Layer and owner are settled last, so a slow machine can still override the
 * layer asked for.
 */
#include "physics/remains.h"

#include "core/config.h"
#include "core/kernel.h"
#include "core/profiler.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "physics/hooks.h"
#include "scene/fx.h"
#include "scene/sg.h"

#include <algorithm>
#include <cmath>

namespace {

// One kind's look: sprite, whether the sprite is also the glare, shape and material.
struct Look {
    const char* sprite;
    bool glare;
    float width, height, density;
    int meta;
    int sides = -1; // -1 a box, 5 a pentagon
    // A glare picture of its own; it is applied after the flag above and so wins over it.
    const char* glare_sprite = nullptr;
};

// Without an effects system the debris simply goes undressed.
void fire(Body* b, int channel, float x, float y, int count, float lifetime) {
    if (FX* fx = FX::instance()) fx->fire(b, channel, x, y, count, lifetime);
}

// The look of a kind; false for an unknown kind. Kinds with a choice of pictures draw it here.
bool look_of(int kind, Look& out) {
    switch (kind) {
    case 3:
        // The values follow the field order: 6 wide, 30 high, density 60, material 4. Fields left
        // out go back to their defaults, so the debris is a box without a separate glare picture.
        out = {"rem_metall_01", true, 6, 30, 60, 4};
        return true;
    case 4:
        out = {"rem_metall_02", true, 28, 18, 50, 4};
        return true;
    case 5:
        out = {"rem_metall_03", true, 40, 18, 45, 4};
        return true;
    case 6:
        out = {"rem_metall_04", true, 19, 16, 60, 4};
        return true;
    // Both kinds look the same; they differ in dress, where only kind 8 is given effects.
    case 7:
    case 8:
        out = {"rem_desk_1", false, 5, 25, 30, 2};
        return true;
    case 11: {
        static const char* const ROTORS[] = {"rem_rotor_02", "rem_rotor_03", "rem_rotor_04"};
        // The draw runs from 1 to 3 and the array from 0, so a 3 picks the last name. The clamp
        // keeps the index inside the array whatever is drawn.
        out = {ROTORS[std::clamp(random_int(1, 3), 1, 3) - 1], false, 26, 35, 50, 4};
        return true;
    }
    case 12:
        out = {"rem_propeller_1", false, 3, 32, 50, 4};
        return true;
    case 14:
        out = {"rem_ring_1", false, 25, 25, 30, 4};
        return true;
    case 15:
        out = {"rem_ring_2", false, 20, 20, 30, 4};
        return true;
    case 18:
        out = {"rem_hermit_1", false, 25, 25, 30, 0x200, 5};
        return true;
    case 19:
        out = {"rem_hermit_2", false, 17, 17, 30, 0x200, 5};
        return true;
    case 20:
        out = {"rem_hermit_3", false, 26, 17, 30, 0x200};
        return true;
    case 21:
        out = {"rem_hermit_4", false, 40, 8, 30, 0x200};
        return true;
    case 26:
        out = {"rem_fire_1", false, 5, 20, 10, 8};
        return true;
    case 27:
        out = {"rem_fire_2", false, 5, 24, 10, 8};
        return true;
    case 28:
        out = {"rem_fire_3", false, 10, 19, 10, 8};
        return true;
    case 29:
        out = {"food_01", false, 10, 10, 30, 0x80};
        return true;
    case 30:
        out = {"rem_shepka_1", false, 5, 23, 30, 2};
        return true;
    case 31:
        out = {"rem_shepka_2", false, 6, 23, 30, 2};
        return true;
    case 32:
        out = {"rem_shepka_3", false, 7, 26, 30, 2};
        return true;
    case 33:
        out = {"basket_01", false, 22, 20, 30, 0x2002};
        return true;
    case 34:
        switch (random_int(1, 4)) {
        case 1:
            out = {"rem_robot_01", false, 14, 14, 50, 4};
            break;
        case 2:
            out = {"rem_robot_02", false, 28, 5, 50, 4};
            break;
        case 3:
            out = {"rem_robot_03", false, 11, 16, 50, 4};
            break;
        default:
            // The -1 repeats the default box shape only because the glare picture comes after it
            // in the field order.
            out = {"rem_robot_04", false, 5, 5, 100, 4, -1, "rem_robot_04_gl"};
            break;
        }
        return true;
    case 35:
        if (random_int(1, 2) == 1)
            out = {"rem_robot_05", false, 11, 10, 50, 4};
        else
            out = {"rem_robot_06", false, 32, 17, 50, 4};
        return true;
    case 36:
        switch (random_int(1, 3)) {
        case 1:
            out = {"rem_robot_07", false, 15, 31, 50, 4};
            break;
        case 2:
            out = {"rem_robot_08", false, 13, 39, 50, 4};
            break;
        default:
            out = {"rem_robot_09", false, 31, 27, 50, 4};
            break;
        }
        return true;
    case 37:
        out = {"oskolok_01", true, 13, 16, 50, 0x10};
        return true;
    default:
        return false;
    }
}

// The kind's effects, started on the new debris.
void dress(Body* b, int kind, Body* source) {
    // Kinds not listed here get no effects and keep the health they were made with.
    switch (kind) {
    case 8:
        fire(b, 0, 0, 3, 60, 6);
        fire(b, 7, 0, GFX_RENDER_SMOKE ? 1.0f : 0.2f, 20, 6);
        break;
    case 11:
        // A source at -50 or colder sheds its rotor without fire.
        if (source->m_heat > -50) {
            fire(b, 0, 0, 0, 60, 8);
            const float a = random_float(-5, 5);
            // One draw sets both count and lifetime, so they grow together: -5 gives 10 and 5,
            // while 5 gives 110 and 15.
            fire(b, 0, 5, 5, int(60 + 10 * a), 10 + a);
        }
        break;
    case 20:
    case 21:
        fire(b, 53, 0, 0, 200, 0);
        break;
    case 33:
        b->set_max_health(20);
        break;
    case 34: {
        // Both effects share one random point, up to three quarters of the mesh radius away along
        // each axis. The radius is that of the full-size mesh, because scaling comes later.
        const float r = 0.75f * b->mesh_radius();
        const float x = random_float(-r, r);
        const float y = random_float(-r, r);
        fire(b, 0, x, y, 40, 5);
        fire(b, 10, x, y, 10, 3);
        break;
    }
    default:
        break;
    }
}

} // namespace

Body* make_remains(Body* source, int kind, float area, float kick, int layer, bool allow_growth) {
    Look look;
    // Both early exits come before the body is allocated, so a refused request leaves nothing to
    // free.
    if (!source || !look_of(kind, look)) return nullptr;
    Node* world = g_sg ? g_sg->world() : nullptr;
    if (!world) return nullptr;
    Body* b = new Body();
    b->set_shape(0, 0, look.width, look.height, look.density, 0, look.sides);
    b->m_meta = look.meta;
    b->m_spritename = look.sprite;
    if (look.glare) b->m_spritename_glare = look.sprite;
    if (look.glare_sprite) b->m_spritename_glare = look.glare_sprite;
    // Food is named by its first variant; which of them falls is drawn here.
    if (kind == 29 && g_builder_hooks.random_skin) g_builder_hooks.random_skin(b);
    dress(b, kind, source);
    world->add(b, 0);

    // Size.
    const float mesh_area = b->m_mesh->m_width * b->m_mesh->m_height;
    // Both sides are multiplied by s, so the area changes with its square, hence the root. For a
    // 25 by 25 mesh (625), an area of 156.25 gives 0.5; an area of 2500 gives 2, cut to 1 unless
    // growth is allowed. An area of zero or less gives 0, even with growth.
    float s = mesh_area > 0 && area > 0 ? std::sqrt(area / mesh_area) : 0;
    if (!allow_growth) s = std::clamp(s, 0.0f, 1.0f);
    b->m_mesh->scale(s, s);
    b->m_scale_x *= s;
    b->m_scale_y *= s;
    b->set_density(b->m_fDensity);
    b->load();

    // Motion: on with the source.
    Vec2 p;
    source->local_to_world(p);
    Vec2 v = source->velocity();
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    // Caps the speed at 200 and keeps the direction: (300, 400) has speed 500 and becomes (120,
    // 160).
    if (speed > 200) v = v * (200 / speed);
    b->position() = p;
    // Velocity is held as the gap between the old and the present position. At 100 units a second
    // and a step of 0.02, the old place lies 2 units behind.
    b->old_position() = p - v * g_game_dt;
    const float w = std::clamp(source->angular_velocity(), -3.14f, 3.14f);
    b->angle() = source->angle();
    b->old_angle() = source->old_angle() - w * g_game_dt;
    b->set_angle(b->angle());

    b->m_layer = layer;
    b->m_heat = source->m_heat;
    // The push goes in a random direction and grows with kick: 0.5 gives a force of 10000000 and
    // shifts the old angle by up to 0.1 either way. This must follow the motion set above, which
    // would overwrite the angle shift.
    if (kick != 0) {
        const float a = random_float(-3.14f, 3.14f);
        b->add_force(Vec2(20000000 * std::cos(a), 20000000 * std::sin(a)) * kick);
        b->old_angle() += random_float(-0.2f * kick, 0.2f * kick);
    }

    // On a slow machine more debris flies through everything.
    const float q = 4 - 3.75f * g_perf_factor;
    // The chance falls as the performance factor rises: at 0.8 or below practically every piece
    // goes to layer 0, at 0.9 about 62 percent, at 1 a quarter, and from about 1.07 none.
    if (q > 0 && random_float(0, 1) < std::min(q, 1.0f)) b->m_layer = 0;

    // The owner comes from the source's master, not from the source itself; without a master, or
    // with one nobody owns, the debris is left as it was made.
    Body* master = as_body(source->m_master.get());
    if (master && master->m_owner.get()) {
        b->m_owner.set(master->m_owner.get());
        b->m_desowning_left = 2;
    }
    return b;
}
