// Weapon firing: each weapon kind (m_arm 96..116) launches its projectile as a new body of the world
// layer, with its muzzle effects, sound, light flash and recoil, and then starts the reload timing.
#include "physics/body.h"
#include "physics/hooks.h"

#include "core/class_codes.h"
#include "core/kernel.h"
#include "core/profiler.h"
#include "physics/body_random.h"
#include "physics/replayer.h"
#include "physics/scene_access.h"
#include "scene/fx.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"
#include "scene/video_task.h"

#include <cmath>

// Spends one shot of the firing body: fire looks up a Recipe by m_arm, aims and places a new body
// made from it, lets dress fill in the kind's own fields and, once the scene has accepted the
// body, runs muzzle and flash for the effects. A kind without a recipe launches nothing but still
// uses up the shot and its timing. The barrel counter is one for the whole program, not one per
// weapon, so each shot first brings it into the range of the weapon that fires.
int g_barrel_index = 0;

namespace {

constexpr float PI_F = 3.14159265358979f;

// What a kind's projectile is made of and how it leaves.
struct Recipe {
    // Null marks a kind that fires nothing; recipe_of relies on it. The name "empty" is a real
    // entry for projectiles seen through their particles.
    const char* sprite;
    float width, height, density, density2;
    int vertices; // -1 box, 1 point, n an n-gon
    // The same material bits that break_up tests when the projectile is destroyed.
    int meta;
    float speed;  // K, units per second
    // Largest random change to each component of the direction; it also varies the speed.
    float spread; // 0: none
    // With extra barrels, fan turns the direction from barrel to barrel and row shifts the muzzle
    // sideways; spins starts the projectile turning.
    bool fan, row, spins;
    int place; // 0 SG::add at the back, 1 SG::insert before the firing body, 2 after it
};

// The kinds that launch a projectile, by m_arm - 96; kinds 99 and 102 fire nothing.
const Recipe* recipe_of(int arm) {
    static const Recipe BULLET{"shrap", 7, 7, 200, 0, 1, 0x804, 2000, 0, true, false, false, 1};
    // The position in the table is the kind, so each entry, even an empty one, has to keep its
    // place.
    static const Recipe TABLE[21] = {
        /*96*/ {"oilcan_01", 4, 13, 70, 0, -1, 4, 300, 0.1f, true, false, true, 0},
        /*97*/ BULLET,
        /*98*/ BULLET,
        /*99*/ {},
        /*100*/ {"mortar_ball", 13, 13, 200, 200, 6, 4, 1500, 0, false, false, false, 1},
        /*101*/ {"empty", 15, 7, 200, 0, -1, 0x2000000, 0, 0, false, false, false, 2},
        /*102*/ {},
        /*103*/ {"empty", 15, 7, 200, 0, -1, 0x2000000, 0, 0, true, false, false, 0},
        /*104*/ {"shrap", 7, 7, 200, 0, 1, 0x804, 2000, 0.2f, true, false, false, 0},
        /*105*/ {"oilcan_01", 20, 28, 70, 0, -1, 4, 50, 0, false, false, false, 1},
        /*106*/ {"empty", 10, 10, 50, 50, 3, 8, 500, 0.15f, false, true, false, 0},
        /*107*/ {"oilcan_01", 10, 14, 70, 0, -1, 4, 200, 0, false, false, false, 1},
        /*108*/ {"shrap", 7, 7, 200, 0, 1, 0x804, 2000, 0, false, false, false, 1},
        /*109*/ {"shrap", 7, 7, 200, 0, 1, 0x804, 2000, 0.2f, true, false, false, 1},
        /*110*/ {"shrap", 7, 7, 200, 0, 1, 0x804, 2000, 0, false, false, false, 0},
        /*111*/ {"shrap", 7, 7, 80, 0, 1, 0x804, 4000, 0.1f, false, false, false, 0},
        /*112*/ {"dynamite_s", 4, 13, 70, 0, -1, 4, 300, 0.1f, false, false, true, 0},
        /*113*/ {"dynamite_s", 4, 13, 70, 0, -1, 4, 300, 0.1f, false, false, true, 0},
        /*114*/ {"shrap", 7, 7, 200, 0, 1, 0x804, 2000, 0.35f, false, false, false, 0},
        /*115*/ {"shrap", 10, 10, 10, 10, 3, 0x400404, 1000, 0.15f, false, true, false, 0},
        /*116*/ {"empty", 7, 7, 30, 0, 1, 0x4000000, 400, 0, false, false, false, 1},
    };
    // The range check must come before the lookup, since m_arm may hold a kind outside the table.
    if (arm < 96 || arm > 116) return nullptr;
    const Recipe* r = &TABLE[arm - 96];
    return r->sprite ? r : nullptr;
}

// With y growing downward a positive angle turns clockwise on the screen: (1, 0) turned by a
// quarter becomes (0, 1), which points down.
Vec2 turned(const Vec2& v, float a) {
    float c = std::cos(a), s = std::sin(a);
    return Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

// The body's rotation applied to a local vector.
Vec2 rotated(const Body* b, const Vec2& v) {
    const Mat22& m = b->m_rotation;
    return Vec2(m.m0 * v.x + m.m1 * v.y, m.m2 * v.x + m.m3 * v.y);
}

// Rounds down, so small counts can vanish: 10 particles at factor 0.5 are 5, but below 0.1 there
// are none.
int perf_count(int n) {
    return int(float(n) * g_perf_factor);
}

// Returns -1 when there is no sound system, otherwise what play_at returns.
float play(int category, const char* name, Node* source, float volume, float pitch, bool loop = false) {
    SX* sx = SX::instance();
    if (!sx) return -1;
    return sx->play_at(category, name, source, volume, pitch, nullptr, nullptr, &g_effect_volume, loop,
                       false);
}

void play_shot(Node* source, float volume, float pitch) {
    if (SX* sx = SX::instance()) sx->play_shot(source, volume, pitch);
}

// Fires an effect channel at a world point on a body (in its frame), following `anchor` when given.
void fx_at(Body* body, int id, const Vec2& world, int count, Body* anchor = nullptr) {
    FX* fx = FX::instance();
    if (!fx) return;
    // The caller gives a world point, but the effect is hosted by the body and wants the point in
    // that body's frame.
    Vec2 p = world;
    body->world_to_local(p);
    fx->fire(body, id, p.x, p.y, perf_count(count), 0.1f, nullptr, anchor, anchor ? 1.0f : 0.0f);
}

// Fires an effect channel on a body at a local point.
void fx_on(Body* body, int id, const Vec2& local, int count, float lifetime = 0.1f) {
    if (FX* fx = FX::instance()) fx->fire(body, id, local.x, local.y, perf_count(count), lifetime);
}

void attach(Body* body, const char* path, const char* sprite, int count, float lifetime) {
    body->add_fx(
        {.path = path, .sprite = sprite, .count = perf_count(count), .lifetime = lifetime, .anchor = body});
}

// The kind's own fields of the projectile.
void dress(Body* self, Body* p, int arm) {
    // Sets the health, power, timer and type of a charge together; the type later picks the
    // shrapnel in explode.
    auto explosive = [p](float health, float power, float timer, int type) {
        p->set_max_health(health);
        p->m_explosive = power;
        p->m_explosive_timer = timer;
        p->m_explosive_type = type;
    };
    switch (arm) {
    case 96:
        p->m_layer = 1;
        p->m_scale_x = p->m_scale_y = 0.5f;
        // Takes type 113, not 96, and so shares the burning shrapnel of kind 113: power 2000 makes
        // four pieces.
        explosive(10, 2000, 2, 113);
        break;
    case 97:
    case 98:
        p->m_layer = 3;
        p->m_collisions = 2;
        p->m_sharpness = random_float(0, 4);
        // Only the type is set, with no power; explode does nothing for a body whose m_explosive
        // is 0.
        p->m_explosive_type = 98;
        p->m_desowning_time = 0.5f;
        break;
    case 100:
        p->m_layer = 3;
        p->m_collisions = 10;
        p->m_ttl = 30;
        p->m_sharpness = 2;
        p->m_desowning_time = 0.3f;
        p->m_z = self->m_z;
        break;
    case 101:
    case 103:
        p->m_layer = 1;
        // Both rockets leave with recipe speed 0, so their motion has to come from somewhere other
        // than the launch step.
        explosive(arm == 101 ? 5 : 1, 1700, 30, arm == 101 ? 4 : 103);
        p->m_brightness = 500;
        p->m_recoil_time = arm == 101 ? 0.1f : random_float(-10, 10);
        p->m_dump = 5 * p->m_mass;
        if (arm == 101) p->m_z = self->m_z;
        break;
    case 104:
    case 109:
        p->m_layer = 3;
        p->m_collisions = 5;
        p->m_sharpness = arm == 104 ? 3.5f : 7;
        p->m_desowning_time = 0.5f;
        if (arm == 109) p->m_z = self->m_z;
        break;
    case 105:
        p->m_layer = 1;
        // Type 112 with power 10000: metal splinters in all directions, five puffs and the deepest
        // blast sound.
        explosive(30, 10000, 4, 112);
        break;
    case 106:
        p->m_energy = p->m_ec = 40000;
        p->m_impact_emmission = 40;
        p->m_layer = 1;
        p->m_collisions = 3;
        p->m_ttl = 0.75f;
        p->m_sharpness = 0.5f;
        break;
    case 107:
        p->m_layer = 1;
        p->m_scale_x = p->m_scale_y = 0.5f;
        p->set_max_health(30);
        p->m_ambient = 0.5f;
        p->m_explosive = 2000;
        p->m_explosive_timer = 2;
        p->m_desowning_time = 0.5f;
        break;
    case 108:
        p->m_layer = 3;
        p->m_collisions = 2;
        p->m_sharpness = 7;
        p->m_explosive_type = 108;
        p->m_desowning_time = 0.5f;
        p->m_z = self->m_z;
        break;
    case 110:
        p->m_layer = 3;
        p->m_collisions = 4;
        p->m_sharpness = 10;
        p->m_desowning_time = 0.5f;
        break;
    case 111:
        p->m_layer = 1;
        p->m_collisions = 5;
        p->m_sharpness = 2;
        break;
    case 112:
    case 113:
        p->m_layer = 1;
        explosive(10, 2000, 2, arm);
        break;
    case 114:
        p->m_layer = 3;
        p->m_collisions = 5;
        p->m_sharpness = 5;
        p->m_desowning_time = 0.5f;
        break;
    case 115: {
        p->m_sharpness = 0.5f;
        p->m_layer = 1;
        p->m_dump = 5 * p->m_mass;
        p->m_ttl = random_float(5, 15);
        p->m_halogen = random_float(0.5f, 1.5f);
        // The glow swings a quarter to either side of a random middle of 30 to 50: a middle of 40
        // gives 30 to 50.
        float g = 30 + 20 * random_float(0, 1);
        p->m_glow = g;
        p->m_glow_min = 0.75f * g;
        p->m_glow_max = 1.25f * g;
        p->m_glowdensity = 3;
        // The value is too large for a signed int; the cast keeps its bits.
        p->m_glowcolor = int(0x968053FFu);
        p->m_glowcounter = 999999;
        break;
    }
    case 116:
        p->m_layer = 3;
        p->m_ttl = 2.3f;
        break;
    }
}

// The kind's muzzle effects and sounds, once the projectile stands in the world.
void muzzle(Body* self, Body* p, int arm, const Vec2& m) {
    switch (arm) {
    case 96:
        attach(self, "Media/Particles/cloud_shleif.psi", "smoke_cloud", 30, 0.3f);
        fx_at(self, 3, m, 20);
        fx_on(p, 1, Vec2(0, -6), 10, 2);
        // Looped, and tied to the projectile rather than to the weapon, so the fuse is heard from
        // where the charge is.
        play(15, "shashka", p, 100, 1.0f, true);
        break;
    case 97:
    case 98:
    case 108:
        fx_at(self, 18, m, 10);
        fx_at(self, 3, m, 20);
        fx_on(p, 21, Vec2(), 10);
        // The volume is divided by the firing body's m_z, so 100 at m_z 2 is heard at 50; m_z must
        // not be 0 for these kinds.
        play(3, "shoot_03", self, random_float(75, 100) / self->m_z, random_float(0.8f, 1.2f));
        break;
    case 100:
        fx_on(p, 21, Vec2(), 10);
        fx_at(self, 24, m, 20, self);
        fx_at(self, 3, m, 20);
        fx_at(self, 31, m, 20);
        play_shot(self, 100 / self->m_z, random_float(0.5f, 0.75f));
        break;
    case 101:
    case 103:
        fx_on(p, 22, Vec2(), 10);
        attach(p, "Media/Particles/fire_rocket.psi", "fire", 100, 999);
        play(15, "shashka", p, arm == 101 ? 100 / self->m_z : 100, random_float(0.7f, 1.0f), true);
        break;
    case 104:
    case 109:
        fx_on(p, 21, Vec2(), 10);
        fx_at(self, 25, m, 20, self);
        fx_at(self, 3, m, 20);
        fx_at(self, 32, m, 20);
        play_shot(self, 100 / self->m_z, 1.0f);
        break;
    case 105:
    case 107: {
        // Just past the end of the box: half of the height 28 is 14 against 16 here, and half of
        // 14 is 7 against 8.
        float fuse = arm == 105 ? -16.0f : -8.0f;
        fx_at(self, 18, m, 10);
        fx_on(p, 7, Vec2(0, fuse), 10);
        fx_on(p, 1, Vec2(0, fuse), 10, 2);
        play(3, "bombomet", self, 100, 1.0f);
        play(15, "shashka", p, 100, 1.0f, true);
        break;
    }
    case 106: {
        attach(p, "Media/Particles/smoke.psi", "smoke", 30, 0.75f);
        attach(p, "Media/Particles/fire.psi", "fire", 50, 0.75f);
        attach(p, "Media/Particles/fire_large.psi", "ice_breath", 30, 0.75f);
        attach(p, "Media/Particles/fire_fast.psi", "fire", 30, 0.75f);
        attach(p, "Media/Particles/sparcles3.psi", "sparcle", 20, 0.75f);
        attach(self, "Media/Particles/smoke.psi", "smoke", 10, 0.2f);
        // One random number sets both volume and pitch, so a louder burst is also a higher one.
        float r = random_float(0.7f, 1.2f);
        play(3, "psh", self, 50 * r, r);
        play(3, "burn_out_01", self, 100 * r, r);
        break;
    }
    case 110:
        fx_at(self, 18, m, 10);
        fx_at(self, 3, m, 20);
        fx_on(p, 21, Vec2(), 10);
        play_shot(self, 75 / self->m_z, random_float(0.75f, 1.25f));
        break;
    case 111:
        fx_at(self, 18, m, 10);
        fx_at(self, 3, m, 20);
        fx_at(self, 29, m, 20);
        play(3, "shoot_01", self, 100, random_float(0.9f, 1.1f));
        break;
    case 112:
    case 113:
        fx_on(p, 1, Vec2(0, -6), 10, 2);
        play(15, "shashka", p, 100, 1.0f, true);
        break;
    case 114:
        fx_on(p, 22, Vec2(), 10);
        fx_at(self, 18, m, 10);
        fx_at(self, 3, m, 20);
        fx_at(self, 29, m, 20);
        play_shot(self, 100, 1.0f);
        break;
    case 115: {
        attach(p, "Media/Particles/energy.psi", "energy", 50, 999);
        float r = random_float(0.7f, 1.2f);
        play(3, "halo_out", self, 50 * r, r);
        break;
    }
    case 116:
        attach(p, "Media/Particles/blood_green.psi", "sophit_splash", 30, 0.1f);
        attach(p, "Media/Particles/smoke_green.psi", "smoke", 20, 0.2f);
        play(3, "splash", self, random_float(75, 100), random_float(0.9f, 1.0f));
        break;
    }
}

// The firing body's light flash (and kind 115's glow in its place).
void flash(Body* self, int arm) {
    if (arm == 116) return;
    if (arm == 115) {
        float g = 100 + 200 * random_float(0, 1);
        self->m_glow = g;
        self->m_glow_min = 0.75f * g;
        self->m_glow_max = 1.25f * g;
        self->m_glowdensity = 6;
        self->m_glowcolor = int(0x968053FFu);
        self->m_glowcounter = 2;
        return;
    }
    float brightness = 15000;
    if (arm == 100 || arm == 101 || arm == 103) brightness = 25000;
    if (arm == 106) brightness = 30000;
    self->m_brightness = brightness;
    self->m_lightcolor = Color4::from_argb(arm == 106 ? 0xFFFFB759u : 0xFFFFFBD2u);
    self->m_brightshift = arm == 100 ? 100000.0f : 50000.0f;
}

// For these kinds fire pushes the shooter back with mass * step / dt². As step is speed * dt, that
// force acting for one step gives a momentum of mass * speed, the same as the projectile carries
// off before its spread.
bool has_recoil(int arm) {
    return arm == 100 || arm == 104 || arm == 109;
}

} // namespace

void Body::fire(const Vec2& dir_in, float shift_x, float shift_y) {
    // The timer has to be exactly 0, so whatever counts it down must stop there; a value below 0
    // blocks the weapon just as one above does. A refused call changes nothing.
    if (m_shot_timer != 0 || m_shots_left <= 0) return;
    const float dt = g_game_dt;
    const Recipe* r = recipe_of(m_arm);
    const float radius = mesh_radius();
    // Expected to be of length 1, since both the muzzle distance and the launch speed are
    // multiples of it.
    Vec2 dir = dir_in;
    // Ten units outside the body's radius, moved on by one step of the body's own motion.
    Vec2 m = position() + dir * (radius + 10) + velocity() * dt;
    // Valid values run from 0 to m_extra_stvol inclusive, the main barrel and the extra ones.
    // Another weapon may have left a higher value behind.
    if (g_barrel_index > m_extra_stvol) g_barrel_index = 0;

    if (r) {
        // Distance covered in one step, the form in which the speed is handed over below.
        const float step = dt * r->speed;
        const int n = m_extra_stvol;
        // Spreads the barrels evenly over 60 degrees: with two extra ones the turns are -30, 0 and
        // 30. The test for n also prevents a division by zero.
        if (n > 0 && r->fan) dir = turned(dir, float(g_barrel_index) * (PI_F / 3) / float(n) - PI_F / 6);
        // Barrels sit 26 apart across the body, the first at -13 and the second at 13, turned
        // along with the body.
        if (n > 0 && r->row) m += rotated(this, Vec2(0, float(g_barrel_index) * 26 - 13));
        // Steps of 30 degrees whatever the number of barrels: -30, 0 and 30 for the first three.
        if (m_arm == 114) dir = turned(dir, float(g_barrel_index) * PI_F / 6 - PI_F / 6);

        // Where the projectile appears; m stays the point for the muzzle effects and the camera
        // distance. The caller's shift counts only for kinds 96 to 98.
        Vec2 at = m;
        if (m_arm >= 96 && m_arm <= 98)
            at = position() + dir * (1.2f * radius) + rotated(this, Vec2(shift_x, shift_y)) +
                 velocity() * (2 * dt);
        else if (m_arm == 103)
            at = m + dir * 20;
        else if (m_arm == 111)
            at = m + dir * 30;
        else if (m_arm == 116)
            at = m + dir * (0.5f * radius);

        Body* p =
            (m_arm == 100 && g_actor_hooks.make_mortar_ball) ? g_actor_hooks.make_mortar_ball() : new Body();
        // The shape comes first because it gives the mass that dress and the recoil use.
        p->set_shape(at.x, at.y, r->width, r->height, r->density, r->density2, r->vertices);
        p->m_meta = r->meta;
        p->m_savable = false;
        // A weapon passes its own owner on, so the shot is credited to the holder; a body without
        // an owner becomes the owner itself.
        Node* owner = m_owner.get();
        p->m_owner.set(owner ? owner : this);
        dress(this, p, m_arm);
        // The sign of y is turned because y grows downward, so a shot straight up gets an angle of
        // +90 degrees.
        if (m_arm == 101 || m_arm == 103) p->angle() = p->old_angle() = std::atan2(-dir.y, dir.x);

        Vec2 launch = dir * step;
        if (r->spread > 0) {
            // Drawn in two statements, which fixes the order of the random numbers; as arguments
            // of one call their order could differ.
            float r1 = random_float(-r->spread, r->spread);
            float r2 = random_float(-r->spread, r->spread);
            // The x change also sets the speed: 0.1 makes the shot 10 percent slower, -0.1 makes
            // it 10 percent faster.
            launch = Vec2(dir.x + r1, dir.y + r2) * (step * (1 - r1));
        }
        // The lag behind the position is what gives the projectile its speed.
        p->old_position() = p->position() - launch;
        // Half a radian behind, so it starts turning by that much per step.
        if (r->spins) p->old_angle() = p->angle() - 0.5f;
        p->update_rotation();

        bool placed = r->place == 0 ? sg_add(p, 0) : sg_insert(p, this, r->place == 2);
        // A shot that is lost here still advances the barrel, the shot count and the timer below.
        if (!placed) {
            // No level to hold it: the shot is lost.
            delete p;
        } else {
            // The name must be set before load; a projectile refused by the scene never gets this
            // far.
            p->m_spritename = r->sprite;
            p->load();
            muzzle(this, p, m_arm, m);
            flash(this, m_arm);
            // A zero step (the game stands) gives no momentum to hand over.
            if (has_recoil(m_arm) && dt > 0) add_force(dir * (-p->m_mass * step / (dt * dt)));
            // Has to come before the timer is set below, which takes this value as the pause after
            // the last shot.
            if (m_arm == 110) m_recoil_time = random_float(0.5f, 2);
        }
    }

    float d = (g_camera - m).length();
    // Strongest, at 5, within 1.25 units of the camera and only 0.0625 at distance 100; the test
    // avoids a division by zero.
    float k = d > 0 ? clamp(6.25f / d, 0, 5) : 5.0f;
    g_blast_time += k;
    g_flash += k;
    // May run past the last barrel; the next shot sets it back to 0.
    ++g_barrel_index;
    --m_shots_left;
    // Shots within a burst follow each other after 0.1, and only the last one starts the full
    // reload.
    m_shot_timer = m_shots_left > 0 ? 0.1f : m_recoil_time;
    // Adds the flag to the newest recorded event without losing its others; the check for an empty
    // list is needed because back() on one is undefined.
    if (is_recording() && !m_replayer->m_events.empty()) m_replayer->m_events.back() |= Replayer::EVENT_FIRE;
}
