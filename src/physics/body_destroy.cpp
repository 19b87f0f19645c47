// Destruction: the kill report and coins, shattering ice, the explosion, the children let go, the husk
// of a burning body, and the break-up of the body by its material into debris, particles and sounds.
// Explosions: push, damage, shrapnel and the blast.
#include "physics/body.h"
#include "physics/hooks.h"

#include "core/config.h"
#include "core/kernel.h"
#include "core/profiler.h"
#include "physics/body_random.h"
#include "physics/joint.h"
#include "physics/physics_world.h"
#include "physics/remains.h"
#include "physics/scene_access.h"
#include "scene/fx.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "scene/sprite.h"
#include "scene/sx.h"
#include "scene/video_task.h"

#include <algorithm>
#include <cmath>

namespace {

// Takes a dying body apart: destroy measures it while its images are still there, hands out score
// and coins, sets off a charge, lets the children go, then leaves a husk or kills the body, and
// last runs one row of material effects. The break-up works from the Measures taken at the start,
// because the husk path clears the sprite and the animation before it. An explosion spends
// m_explosive, hits the listed bodies and throws shrapnel. New pieces get their speed by having
// old_position set one step of travel behind position.
constexpr float PI = 3.14159265f;

// What the break-up measures of the breaking body.
struct Measures {
    // World position of the image's middle, which differs from the body's position when the
    // hotspot is off centre; without an image it is the body's own origin.
    Vec2 centre;
    // The area is simply w times h, not the area of the outline; r is the mesh radius.
    float w = 0, h = 0, area = 0, r = 0;
};

// The size is the mean of the scaled image and the mesh: an image 40 wide at scale 0.5 over a mesh
// 30 wide gives (20 + 30) / 2 = 25. Without an image the mesh size stands alone, and with neither
// the area is 0, so the formulas fed from here have to bear a zero.
Measures measure(Body* b) {
    Measures m;
    const float mw = b->m_mesh ? b->m_mesh->m_width : 0, mh = b->m_mesh ? b->m_mesh->m_height : 0;
    m.w = mw;
    m.h = mh;
    // The animation wins when a body has both.
    Sprite* image = b->m_animation ? static_cast<Sprite*>(b->m_animation) : b->m_sprite;
    if (image) {
        m.centre = Vec2(image->width() / 2 - image->hotspot_x(), image->height() / 2 - image->hotspot_y());
        m.w = (std::fabs(b->m_scale_x) * image->width() + mw) / 2;
        m.h = (std::fabs(b->m_scale_y) * image->height() + mh) / 2;
    }
    b->local_to_world(m.centre);
    m.area = m.w * m.h;
    m.r = b->mesh_radius();
    return m;
}

FX* fx() {
    return FX::instance();
}

// An effect at a world point.
void fire_at(const Vec2& c, int channel, float count, float lifetime = 0, Body* anchor = nullptr,
             float anchor_scale = 1.0f, float emission_fade = 0) {
    // The clamp has to come before the cast, since converting a float outside the range of int is
    // undefined.
    if (FX* f = fx())
        f->fire(nullptr, channel, c.x, c.y, int(std::clamp(count, 0.0f, 1e6f)), lifetime, nullptr, anchor,
                anchor_scale, 0, 0, emission_fade);
}

void play(int category, const std::string& name, Node* source, float volume, float pitch,
          float* level = nullptr) {
    if (SX* sx = SX::instance())
        sx->play_at(category, name.c_str(), source, volume, pitch, level, nullptr, &g_effect_volume, false,
                    false);
}

std::string variant(const char* name) {
    SX* sx = SX::instance();
    return sx ? sx->pick_variant(name) : std::string(name);
}

// Without the hook the result is 0, so the bit tests made on it fail and no item counts as
// special.
int type_of(Body* b) {
    return g_actor_hooks.type_of ? g_actor_hooks.type_of(b) : 0;
}

// The cry belongs to the owner of the broken body; a body without one adds no cry.
void bark(Body* b) {
    Body* owner = as_body(b->m_owner.get());
    if (owner && g_feedback_hooks.bark_oh) g_feedback_hooks.bark_oh(owner, 100);
}

void blast_sound(Body* b, float k, float area) {
    // Bigger bodies sound lower: area 3248 gives pitch 1, area 1000 is held at 2 and area 6000 at
    // 0.7. The random part is added after the clamp, so the final pitch lies between 0.5 and 2.2.
    // The + 1 keeps a zero area from dividing by zero.
    play(2, "explo_03", b, 30 * k, clamp(3249 / (area + 1), 0.7f, 2) + random_float(-0.2f, 0.2f));
}

// Volume and pitch both follow the area: 500 gives 0.2 * 500 = 100 and a pitch of about 1, while
// 2000 stays at volume 100 and drops to pitch 0.5. The pitch has no upper bound, and a zero area
// takes pitch 1 to avoid the division.
void armour_sound(Body* b, const char* name, float area) {
    play(1, variant(name), b, clamp(float(int(0.2f * area)), 20, 100),
         area > 0 ? 22.36f / std::sqrt(area) : 1.0f);
}

// The look of a plank or plate blowing apart.
void blast_look(Body* b, const Measures& m, float k, bool planks) {
    fire_at(m.centre, 20, 600, 0.2f, b);
    fire_at(m.centre, 27, 50 * k);
    if (planks) fire_at(m.centre, 61, 100 * k);
    // One burst per 500 units of area, at least one and at most 1000: area 5000 gives 10. The
    // limit is applied before the cast, so a huge area cannot overflow the int.
    const int n = std::max(1, int(std::min(0.002f * m.area, 1000.0f)));
    for (int i = 0; i < n; ++i) {
        // These offsets are in the body's own frame, since the body is passed as the effect's
        // host, and cover the inner nine tenths of its measured size.
        const float x = random_float(-0.45f * m.w, 0.45f * m.w);
        const float y = random_float(-0.45f * m.h, 0.45f * m.h);
        if (FX* f = fx()) f->fire(b, 5, x, y, 50, 0.1f, nullptr, b, 1.0f);
    }
}

// The effect is fired on the body at the m_b end of each joint, not on the breaking one, and its
// count grows with that other body's radius. Empty joints and ends that are not bodies are
// skipped.
void joint_blood(Body* b, int channel, float per_radius) {
    for (Joint* j : b->m_joints)
        if (Body* other = j ? as_body(j->m_b.get()) : nullptr)
            if (FX* f = fx())
                f->fire(other, channel, 0, 0, int(per_radius * other->mesh_radius()), 0.2f, nullptr, nullptr,
                        1.0f);
}

// A new small body of a flask's break, inserted into the world layer before the flask.
Body* flask_piece(Body* flask, const Vec2& at, float w, float h, float density2, int n, const char* sprite) {
    Body* piece = new Body();
    piece->set_shape(at.x, at.y, w, h, 30, density2, n);
    piece->m_spritename = sprite;
    // Until the insertion succeeds the piece belongs to this function, so a refused one is deleted
    // here; callers must be ready for null.
    if (!sg_insert(piece, flask, false)) {
        delete piece;
        return nullptr;
    }
    return piece;
}

// Breaks the flask into one remains body that carries the smoke, a ring of invisible drops that
// trail particles, and a ring of glass shards. If the remains cannot be made nothing else follows,
// because the rings are centred on them. The green kind also gives its pieces an owner, the red
// kind gives its drops a lifetime instead.
void break_flask(Body* b, bool green) {
    Body* remains = make_remains(b, 37, 208, 1, 2, false);
    if (!remains) return;
    Node* world = b->first_scene_object();
    if (green) {
        remains->m_owner.set(world);
        remains->m_desowning_left = 4;
    }
    remains->add_fx({.path = "Media/Particles/oskolki.psi", .sprite = "oskolok_02", .count = 300});
    if (green)
        remains->add_fx({.path = "Media/Particles/smoke_green.psi", .sprite = "smoke", .count = 500});
    else
        remains->add_fx({.path = "Media/Particles/smoke_red.psi", .sprite = "smoke", .count = 1000});
    // One random turn of up to 45 degrees either way, shared by both rings, so that breaks do not
    // look alike.
    const float turn = random_float(-0.785398f, 0.785398f);
    auto dir = [turn](int i, float step) {
        Vec2 u(0, 1);
        u.rotate(float(i) * step + turn);
        return u;
    };
    // The count and the step angle belong together: 30 * 0.20944, 10 * 0.628319 and, for the green
    // shards below, 5 * 1.25664 each make a full circle. Changing one without the other leaves a
    // gap or an overlap.
    const int drops = green ? 30 : 10;
    for (int i = 0; i < drops; ++i) {
        const Vec2 u = dir(i, green ? 0.20944f : 0.628319f);
        Body* drop = flask_piece(b, remains->position() + u, 7, 7, 0, 1, "empty");
        if (!drop) continue;
        drop->load();
        drop->m_layer = 3;
        if (green) {
            drop->m_owner.set(world);
            drop->m_collisions = 1;
        } else {
            drop->m_ttl = 6;
        }
        // Placing the old position behind along u makes the drop fly outward at 100 units per
        // second, whatever the step length; the shards below get 200.
        drop->old_position() = drop->position() - u * (100 * g_game_dt);
        const int count = int((green ? 100 : 300) * g_perf_factor);
        const float life = green ? random_float(1, 2) : random_float(1, 3);
        drop->add_fx({.path = green ? "Media/Particles/blood_green.psi" : "Media/Particles/lequid_red.psi",
                      .sprite = "sophit_splash",
                      .count = count,
                      .lifetime = life,
                      .emission_fade = 1.0f});
        drop->add_fx({.path = green ? "Media/Particles/smoke_green.psi" : "Media/Particles/smoke_red.psi",
                      .sprite = "smoke",
                      .count = count,
                      .lifetime = green ? random_float(1, 2) : random_float(1, 3),
                      .emission_fade = 1.0f});
    }
    play(8, "ice_break_01", remains, 100, random_float(1.3f, 1.5f));
    const int shards = green ? 5 : 10;
    for (int i = 0; i < shards; ++i) {
        const Vec2 u = dir(i, green ? 1.25664f : 0.628319f);
        // One factor sizes both the shape and the picture, so they stay matched: 0.5 gives a shard
        // of 23 by 9.5.
        const float s = random_float(0.1f, 0.5f);
        Body* shard = flask_piece(b, remains->position() + u, 46 * s, 19 * s, 30, -1, "oskolok_02");
        if (!shard) continue;
        shard->m_meta = 0x10;
        shard->m_spritename_glare = "oskolok_02";
        shard->m_scale_x = shard->m_scale_y = s;
        shard->m_glare_ex = 2;
        shard->load();
        shard->m_layer = 3;
        shard->m_sharpness = 6;
        shard->m_ttl = random_float(10, 20);
        shard->old_position() = shard->position() - u * (200 * g_game_dt);
        if (green) {
            shard->m_owner.set(world);
            shard->m_desowning_left = 4;
        }
    }
}

// The break-up of a body by its material: the first row that holds.
void break_up(Body* b, const Measures& m) {
    // The order of the rows decides the outcome when several bits are set: the 0x40 rows come
    // first, so an explosive plank never reaches the plain 0x2 row further down.
    const int meta = b->m_meta;
    const float A = m.area;
    // At low effect quality the rows that test this flag do not hold at all, so the body falls
    // through to a later row that fits its other bits, or to none.
    const bool fx_rich = CORE_FX >= 0.5f;
    auto rem = [b](int kind, float area, float kick, bool growth, int layer = 2) {
        make_remains(b, kind, area, kick, layer, growth);
    };
    if ((meta & 0x40) && (meta & (0x80 | 0x2))) {
        if (!b->m_isoverlay) rem(11, 0.8f * A, 0, false);
        rem(7, 0.25f * A, 2, false);
        rem(8, 0.25f * A, 2, false);
        rem(8, 0.25f * A, 2, false);
        if (A > 400) rem(7, 0.25f * A, 2, false);
        rem(7, 0.25f * A, 2, false);
        rem(8, 0.3f * A, 2, false);
        if (A > 900) rem(7, 0.25f * A, 2, false);
        rem(7, 0.25f * A, 2, false);
        // The blast strength is 1 at an area of about 1457 and stops growing near 4371, where it
        // reaches 3.
        const float k = clamp(0.000686342f * A, 0.5f, 3);
        blast_look(b, m, k, true);
        blast_sound(b, k, A);
        bark(b);
    } else if ((meta & 0x40) && (meta & 0x4)) {
        // The same three pieces are made once for layer 2 and once for layer 0, six in all.
        for (int layer : {2, 0}) {
            rem(34, 0.5f * A, 3, false, layer);
            rem(34, 0.3f * A, 3, false, layer);
            rem(34, 0.25f * A, 3, false, layer);
        }
        if (A > 900 && !b->m_isoverlay) {
            rem(34, 0.25f * A, 3, false);
            rem(35, 0.4f * A, 3, false);
            if (A > 1600) {
                rem(35, 0.25f * A, 3, false);
                rem(36, 0.4f * A, 3, false);
            }
        }
        // Here strength 1 needs an area of 3249, so the same size of body blows up more weakly
        // than in the row above.
        const float k = clamp(0.000307787f * A, 0.5f, 3);
        blast_look(b, m, k, false);
        blast_sound(b, k, A);
        bark(b);
    } else if (meta & 0x40) {
        bark(b);
    } else if ((meta & 0x100200) == 0x100200 && fx_rich) {
        joint_blood(b, 55, 20);
        fire_at(m.centre, 59, m.r);
    } else if ((meta & 0x200) && fx_rich) {
        rem(21, 0.5f * A, 1, false);
        if (A > 900) rem(19, 0.75f * A, 1, false);
        if (A > 1600) rem(20, 0.75f * A, 1, false);
        if (A > 2500) rem(18, 0.75f * A, 1, false);
        // Bit 0x200 is already known to be set, so this really asks for 0x1000000.
        const bool yellow = (meta & 0x1000200) == 0x1000200;
        joint_blood(b, yellow ? 55 : 54, 40);
        fire_at(m.centre, 59, 3 * float(int(m.r)));
        if (!yellow && m.r > 15)
            b->add_fx({.path = "Media/Particles/skol.psi",
                       .sprite = "rem_hermit_3",
                       .count = int(10 * m.r),
                       .lifetime = 0.01f,
                       .anchor = b});
    } else if (meta & 0x20) {
        if (g_builder_hooks.make_rag_doll)
            g_builder_hooks.make_rag_doll(m.centre, b->m_coloring,
                                          b->m_contact_normal * b->m_contact_strength, 1.0f);
    } else if (meta & 0x20000) {
        // One piece per 250 units of area, at most 100; a body smaller than 250 leaves only the
        // effects and the sound.
        const int n = int(std::min(0.004f * A, 100.0f));
        for (int i = 0; i < n; ++i) rem(33, A, 1, false);
        fire_at(m.centre, 61, 100, 0.1f);
        fire_at(m.centre, 16, 400, 0.1f, nullptr, 0, 1.0f);
        play(2, "box_break_01", b, 2 * m.r, 1.0f);
    } else if (meta & 0x2000) {
        // Reaches 1 at an area of 690, so the tests against 0.6 and 1 mean areas above about 414
        // and 690.
        const float k = 0.00144928f * A;
        if (fx_rich && (meta & 0x40000)) {
            rem(29, A, 1, false);
            if (k > 0.6f) rem(29, A, 1, false);
            if (k > 1) rem(29, A, 1, false);
        }
        if (meta & 0x2) {
            const float q = clamp(0.7f * k, 0.2f, 1);
            rem(7, 0.3f * A, 1, false);
            rem(7, 0.3f * A, 1, false);
            fire_at(m.centre, 61, 100 * k);
            if (k > 0.6f) rem(7, 0.3f * A, 1, false);
            if (k > 1) rem(7, 0.3f * A, 1, false);
            fire_at(m.centre, 16, 400 * q, 0.1f, nullptr, 0, 1.0f);
        }
    } else if (is_a(b, BONUS_CODE) && (type_of(b) & 0x2) && g_actor_hooks.item_code &&
               (g_actor_hooks.item_code(b) == 44 || g_actor_hooks.item_code(b) == 46)) {
        break_flask(b, g_actor_hooks.item_code(b) == 46);
    } else if ((meta & 0x2) && fx_rich && b->m_heat > 90) {
        // The area steps used from here on are squares of 20, 30, 40 and 55, so a larger body adds
        // pieces to those of a smaller one.
        if (A > 400) rem(26, 0.4f * A, 0, true);
        if (A > 900) rem(26, 0.2f * A, 0, true);
        if (A > 1600) rem(27, 0.2f * A, 0, true);
        if (A > 3025) rem(28, 0.2f * A, 0, true);
    } else if (meta & 0x2) {
        const bool weapon = is_a(b, WEAPON_CODE);
        // A weapon counts as 0.7 of its area, which can drop it below a step: 500 becomes 350 and
        // yields no large pieces.
        const float a = weapon ? 0.7f * A : A;
        if (a > 400) {
            rem(30, 0.45f * a, 1, true);
            rem(31, 0.3f * a, 1, true);
        }
        if (fx_rich) {
            if (a > 900) rem(32, 0.2f * a, 1, true);
            if (a > 1600) rem(30, 0.2f * a, 1, true);
            if (a > 3025) rem(31, 0.2f * a, 1, true);
        }
        armour_sound(b, "wod_armor_break_01", a);
        const float n = clamp(a / 3, 50, 800);
        fire_at(m.centre, 43, n, 0.1f);
        fire_at(m.centre, 16, n, 0.3f, nullptr, 0, 1.0f);
        if (weapon) fire_at(m.centre, 61, a / 6);
    } else if (meta & 0x4) {
        const float a = (b->m_explosive_type != 0 || is_a(b, WEAPON_CODE)) ? 0.7f * A : A;
        if (a > 400) {
            rem(3, 0.25f * a, 1, true);
            rem(4, 0.45f * a, 1, true);
        }
        if (a > 900) {
            rem(5, 0.35f * a, 1, true);
            if (fx_rich) {
                rem(3, 0.25f * a, 2, true, 0);
                rem(3, 0.2f * a, 2, true, 0);
                rem(6, 0.25f * a, 2, true, 0);
                rem(6, 0.2f * a, 1, true, 0);
            }
        }
        if (a > 1600) rem(5, 0.2f * a, 1, true);
        if (a > 3025) rem(6, 0.2f * a, 1, true);
        armour_sound(b, "met_armor_break_01", a);
        fire_at(m.centre, 11, clamp(a / 3, 50, 400), 0.1f);
    }
}

// Lets go of every child: the ones without a layer (and items that go with their holder) die, the rest
// fall free into the world layer.
void release_children(Body* b, float r) {
    // Each pass takes one child off the back, so the loop ends. It also stops at a child that is
    // not a body or that remove refuses, since trying the same one again would never finish.
    while (!b->m_children.empty()) {
        Node* n = b->m_children.back();
        Body* c = as_body(n);
        if (!c) break;
        // Decided while the child is still held, before it changes its place in the scene.
        const bool goes = c->m_layer == 0 || (is_a(c, BONUS_CODE) && (type_of(c) & 0x40000));
        if (!b->remove(c)) break;
        // After remove nobody holds the child, so one that the world does not accept has to be
        // deleted here.
        if (!sg_add(c, 0)) {
            delete c;
            continue;
        }
        if (goes) {
            sg_kill(c);
            continue;
        }
        c->set_active(1);
        if (c->is_static()) {
            // m_fDensity2 keeps the density a static child takes once free; it must be read before
            // it is zeroed.
            c->set_density(c->m_fDensity2);
            c->m_fDensity2 = 0;
        }
        if (is_a(c, BONUS_CODE) || c->m_importent) {
            // Y grows downward, so this lifts the item clear of the body; the old position, 6 to 8
            // units lower, then tosses it upward.
            c->position().y -= r + 2;
            c->old_position() =
                Vec2(c->position().x + random_float(-0.7f, 0.7f), c->position().y + random_float(-1, 1) + 7);
            // Adds the dying body's own motion to the toss.
            c->old_position() -= b->velocity() * g_game_dt;
        } else if (random_float(0, 1) < clamp(4 - 3.75f * g_perf_factor, 0, 1)) {
            c->m_layer = 0;
        }
    }
}

// The hit of an explosion on one body at distance d.
void blast_hit(Body* self, Body* x, float power, float d) {
    if (x->m_layer == 0) return;
    const float factor = (self->m_explosive_type & 0x4) ? x->m_blast_factor_alt : x->m_blast_factor;
    // Damage falls with the square of the distance but is flat within 50 units, as 0.0004 is 1 /
    // 2500. With power 2000 and factor 1 that is 24 up close and 6 at distance 100.
    const float damage = clamp(1 / (d * d), 0, 0.0004f) * factor * power * 30;
    if (damage != 0) {
        // A body that still holds a charge loses no health here, though it takes the shock and the
        // hit.
        if (x->m_explosive == 0) x->set_health(x->health - damage);
        x->m_shock += 0.1f * damage;
    }
    const Vec2 up(0, -1);
    x->on_hit(power / d, self, &up, factor);
}

// A shrapnel body at the centre flying off at the speed along the angle's direction (sin a, -cos a).
Body* shrapnel(const Vec2& centre, float size, float density2, int n, int meta, float angle, float speed) {
    Body* s = new Body();
    s->set_shape(centre.x, centre.y, size, size, 50, density2, n);
    s->m_meta = meta;
    // The body is owned by this function until the scene takes it; on null the callers stop making
    // more.
    if (!sg_add(s, 0)) {
        delete s;
        return nullptr;
    }
    s->m_spritename = "shrap";
    s->load();
    s->m_layer = 1;
    const Vec2 v = Vec2(std::sin(angle), -std::cos(angle)) * speed;
    s->old_position() = s->position() - v * g_game_dt;
    return s;
}

} // namespace

void Body::destroy() {
    health = 0;
    // Must come before the husk branch, which clears the images this reads.
    const Measures m = measure(this);
    Body* attacker = as_body(m_attacker.get());
    if (m_importent && m_scores != 0 && attacker && g_feedback_hooks.react)
        g_feedback_hooks.react(107, this, attacker, float(m_scores), 0);
    if (!is_a(this, HUMAN_CODE) && g_arena_hooks.drop_coins)
        g_arena_hooks.drop_coins(m.centre, Vec2(0, 4), m_scores, 0, 0.3f, 0.5f, 0, 0, 0);

    // Ice shatters.
    if (m_frost_level > 0.4f) {
        // Heavier bodies crack lower: mass 10000 gives pitch 1, 20000 or more gives 0.5. A body
        // without mass takes the highest pitch rather than dividing by zero.
        const float k = m_mass > 0 ? clamp(10000 / m_mass, 0.5f, 2) : 2.0f;
        fire_at(m.centre, 39, float(int(m.r) * 30), 0.1f, this);
        fire_at(m.centre, 40, float(int(m.r) * 10), 0.1f, this);
        play(2, variant("ice_break_01"), this, m.r, k);
    }

    // Runs while the body still has its place and frame, from which explode works out its centre.
    if (m_explosive != 0) explode();
    release_children(this, m.r);
    if (Node* smile = m_smile.get()) sg_kill(smile);

    // A burning body leaves a husk until its smoke has ended.
    if (m_burn.value > 0 && !m_twin.get() && !m_fx.empty()) {
        // The husk is not killed here: it loses its density, images and joints and stays on only
        // as host of the effects that are running out.
        m_layer = 0;
        m_fDensity2 = 0;
        set_density(0);
        m_spritename.clear();
        m_animationname.clear();
        Graphics::clear();
        m_sprite = nullptr;
        m_animation = nullptr;
        remove_all_joints();
        expire_effects();
        m_fx_host_state = 2;
    } else {
        sg_kill(this);
    }
    // Comes last on both paths and still reads the body, so it relies on sg_kill leaving the
    // object allocated until this returns.
    break_up(this, m);
}

bool Body::explode() {
    const float power = m_explosive;
    if (power == 0) return false;
    // Cleared before anyone is hit, so a call that comes back to this body during the blast
    // returns at the test above.
    m_explosive = 0;
    Vec2 centre;
    local_to_world(centre);

    // Push and damage.
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || !b->is_active() || !is_a(b, BODY_CODE) || b->m_wheel_link.get()) continue;
        if (is_a(b, FRAME_CODE)) {
            // Children of a frame are placed in the frame's coordinates, so the centre is moved
            // into them; the children take the blast one by one and the frame itself takes none.
            Vec2 local = centre;
            b->world_to_local(local);
            for (Node* n : b->m_children) {
                Body* c = as_body(n);
                if (!c) continue;
                Vec2 delta = c->position() - local;
                // The + 1 keeps the distance at 1 or more for a body right at the centre; it is
                // taken before normalize, which destroys the length.
                const float d = delta.length() + 1;
                delta.normalize();
                blast_hit(this, c, power, d);
                c->add_force(delta * (2000000 * power / d));
            }
        } else if (b->m_sprite || b->m_animation) {
            const Vec2 delta = b->position() - centre;
            const float d = delta.length() + 1;
            blast_hit(this, b, power, d);
            b->add_force(delta.normalized() * (2000000 * power / d));
        }
    }

    // Shrapnel.
    if (m_explosive_type == 96 || m_explosive_type == 113) {
        radiate_energy(100000, 80, true);
        // Power 2000 gives four burning pieces, and the cap of 200 guards against huge values. The
        // angles reach 2 radians to either side of straight up, so none fly steeply down.
        const int n = int(std::clamp(power * 0.002f, 0.0f, 200.0f));
        for (int i = 0; i < n; ++i) {
            Body* s = shrapnel(centre, 10, 50, 3, 2, random_float(-2, 2), 300);
            if (!s) break;
            s->m_energy = 100000;
            s->m_impact_emmission = 30;
            s->m_collisions = 10;
            if (FX* f = fx()) f->fire(s, 2, 0, 0, 200, 0.2f, nullptr, nullptr, 1.0f);
            s->add_fx(
                {.path = "Media/Particles/smoke.psi", .sprite = "smoke", .count = 40, .lifetime = 0.2f});
            s->add_fx({.path = "Media/Particles/fire.psi", .sprite = "fire", .count = 50, .lifetime = 1.4f});
        }
    } else if (m_explosive_type == 112) {
        // Twenty pieces at full performance, ten at half, in all directions at 2000 to 6000 units
        // per second.
        for (int i = 0; float(i) < g_perf_factor * 20; ++i) {
            const float a = random_float(-2 * PI, 2 * PI);
            Body* s = shrapnel(centre, 7, 0, 1, 0x804, a, random_float(0.5f, 1.5f) * 4000);
            if (!s) break;
            s->m_sharpness = 4;
        }
    }

    // The blast. A huge power from a data file shows at most a bounded number of puffs.
    const float f = 0.0005f * power;
    const float q = clamp(f, 0.3f, 1.3f), v = clamp(75 * f, 50, 100);
    for (int i = 0; float(i) < f && i < 64; ++i) {
        const float spread = f * f;
        const Vec2 p = centre + Vec2(random_float(-spread, spread), random_float(-spread, spread));
        fire_at(p, 23, random_float(0.7f, 1.3f) * q * g_perf_factor * 700, random_float(0.1f, 0.3f), nullptr,
                0);
        fire_at(p, 28, q * g_perf_factor * 700);
        fire_at(p, 27, v * g_perf_factor * 500);
    }
    play(2, "explo_02", this, v, clamp(1.5f / f, 0.5f, 1.5f) * random_float(0.8f, 1.2f), &g_ring_level);

    // Deafness and the flash, by the distance from the camera.
    const float d = std::max((g_camera - centre).length(), 1.0f);
    // Power 2000 gives 2 at distance 100 and the full 5 within 40 units. The amounts are added, so
    // blasts close together pile up.
    const float deaf = clamp(0.1f * power / d, 0, 5);
    g_blast_time += deaf;
    g_flash += deaf;
    return true;
}
