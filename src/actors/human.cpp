// The walking figure: its animation states, surface walking, the look for ground ahead and its
// behaviours.
#include "actors/human.h"

#include "actors/ai_scratch.h"
#include "actors/engine_services.h"
#include "actors/item_hooks.h"
#include "core/character.h"
#include "core/config.h"
#include "core/cp1251.h"
#include "core/frame_buffers.h"
#include "core/property.h"
#include "physics/physics_world.h"
#include "scene/fx.h"
#include "scene/sg.h"

#include <cmath>
#include <vector>

namespace {

constexpr float TWO_PI = 6.2831853f;

bool is_zero(const Vec2& v) {
    return v.x == 0 && v.y == 0;
}

// The family prefix chosen by the first letter of an animation name; null for another letter.
const char* family_of(const std::string& name) {
    // An empty name is read as '\0' and gives null like an unknown letter; set_anim_state then
    // leaves the pending animation as it was.
    switch (name.empty() ? '\0' : name[0]) {
    case 'h':
        return "human_";
    case 'm':
        return "master_";
    case 'p':
        return "plush_";
    case 's':
        return "soldier_";
    }
    return nullptr;
}

// A line of the crowd, said when the draw r exceeds its threshold.
struct Shout {
    float above;
    const char* text;
};

// Says the first line whose threshold the draw exceeds, so the nine must stand in falling order. A
// draw of 0.99965 fails the first three and says the fourth. Each line has about one chance in
// 10,000 per call, and without a line the figure idles.
bool shout(Human* h, const Shout (&lines)[9]) {
    const float r = random_float(0, 1);
    for (const Shout& s : lines)
        if (r > s.above) {
            h->say(utf8_to_cp1251(s.text).c_str(), 1, true);
            return true;
        }
    h->idle_if_standing();
    return true;
}

} // namespace

// The frame for each of 24 aim directions, 15 degrees apart, counted from straight along positive
// x. Slots 0 to 5 mirror slots 11 to 6, because attack flips the figure for the other side and can
// use the same frames.
const int Human::AIM_FRAMES[24] = {3, 4, 5, 6, 7, 8, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2};

Human* as_human(Node* node) {
    return is_a(node, HUMAN_CODE) ? static_cast<Human*>(node) : nullptr;
}

Human::Human() {
    construct();
    m_layer = 17;
    m_priority = 0;
    m_meta = 32;
    m_voice = "war";
    set_max_health(5);
    m_irate = 1;
    m_avoid = false;
    // Zero stands for no state, so the first request in set_anim_state is not taken for a repeat.
    m_anim_state = m_pending_state = 0;
}

Human::Human(const Human& other) : Creature(other) {
    // The properties hold the addresses of this object's own fields, so the copy must declare its
    // own set.
    construct();
    m_resp_x = other.m_resp_x;
    m_resp_y = other.m_resp_y;
    m_arm = other.m_arm;
    m_humantype = other.m_humantype;
}

Human::~Human() = default;

void Human::construct() {
    Human::declare_properties();
}

void Human::declare_properties() {
    m_classname = "Human";
    m_code = CODE;
    add_property(new FloatProperty("m_resp_x", &m_resp_x));
    add_property(new FloatProperty("m_resp_y", &m_resp_y));
    add_property(new IntProperty("m_humantype", &m_humantype));
}

// ---- animation ----

void Human::set_anim_state(int s) {
    // A request for the pending state is dropped; otherwise a figure told to idle on each step
    // would draw a new idle animation each time.
    if (m_pending_state != 0 && m_pending_state == s) return;
    if (s == HUMAN_FLY) m_animation_speed = 0;
    // A landed figure gets up before anything else.
    const int v = m_anim_state == HUMAN_FLY && s != HUMAN_FLY ? HUMAN_STANDING : s;
    if (const char* family = family_of(m_animationname)) {
        std::string name = family;
        switch (v) {
        case HUMAN_IDLE: {
            // Of the 15 draws, three give idle2, one idle3, three idle4 and the other eight idle1.
            const int draw = random_int(1, 15);
            name += draw <= 3 ? "idle2" : draw == 4 ? "idle3" : draw <= 7 ? "idle4" : "idle1";
            break;
        }
        case HUMAN_WALK:
            name += "walk";
            break;
        case HUMAN_SOVER:
            name += "sover";
            break;
        case HUMAN_STANDING:
            name += "standing";
            break;
        case HUMAN_FLY:
            name += "fly";
            break;
        case HUMAN_GREET:
            name += "greet";
            break;
        case HUMAN_SHOOT:
            name += "shoot";
            break;
        }
        // The name is left as a request here, and m_anim_state is not changed. This is why the
        // callers check the pending state and the running state separately.
        m_pending_animation = name;
    }
    m_pending_state = v;
}

// Standing means a contact whose normal has a positive y, or a body at rest, whose mass is below
// STATIC_MASS.
bool Human::is_standing() {
    return (m_contact_timer != 0 && m_contact_normal.y > 0) || m_mass < STATIC_MASS;
}

void Human::idle_if_standing() {
    if (is_standing()) set_anim_state(HUMAN_IDLE);
}

// ---- the step ----

void Human::apply_forces(const StepContext& step) {
    const bool wants_to_move = !is_zero(steering);
    // The figure is woken before the mass test below, which would otherwise send a resting figure
    // that wants to walk to the plain body step.
    if (wants_to_move && m_mass < STATIC_MASS) wake(true);
    if (health <= 0 || m_mass < STATIC_MASS) {
        Body::apply_forces(step);
        return;
    }
    if (is_standing()) {
        // With a contact of strength 3 or more the figure is neither set upright nor moved by its
        // steering.
        if (m_contact_strength < 3) {
            angle() = old_angle() = 0;
            if (m_humantype == 0) old_position() = position();
            // Walking moves the figure along the surface without giving it speed.
            if (m_contact_timer == 0.5f && wants_to_move) {
                // The steering is a speed here: 20 at a step of 0.02 s moves the figure 0.4 units.
                // The timer is compared exactly, so with any other value than 0.5 no walking step
                // is made.
                const Vec2 move = steering * step.dt;
                position() += move;
                old_position() += move;
            }
            add_force(velocity() * -80000.0f);
            // Landing takes two requests. While the figure flies, asking for idle gives the
            // standing-up animation; once that is the running state, the next request gives idle
            // itself.
            if (m_anim_state == HUMAN_FLY || m_anim_state == HUMAN_STANDING) set_anim_state(HUMAN_IDLE);
        }
    } else if (m_pending_state != HUMAN_FLY) {
        // Reached only while flight is not yet pending, so the animation is asked for once per
        // fall.
        m_animation_speed = 0;
        set_anim_state(HUMAN_FLY);
    }
    Body::apply_forces(step);
}

// Figures pass through one another, so a crowd does not jam.
bool Human::accepts_collision(Body* other) {
    return !is_a(other, HUMAN_CODE);
}

// ---- walking ----

bool Human::ground_ahead(float lookahead) {
    // With a steering of length 1 and a lookahead of 1 the point lies 150 units ahead. The
    // steering must therefore still be the wanted direction, before walk scales it.
    const Vec2 q = position() + steering * (150 * lookahead);
    const float own_y = position().y;
    const bool skip_layer0 = (m_layer & 1) != 0;
    constexpr float REACH = 50;
    // Only bodies whose reach meets the box around the point can be within their radius + 50 of it.
    static std::vector<int> near;
    // The list is static and keeps its memory between calls, so this method must not run on two
    // threads at once.
    g_physics_world.bodies_in_box(q.x - REACH - 1, q.x + REACH + 1, q.y - REACH - 1, q.y + REACH + 1, near);
    for (int i : near) {
        Body* b = g_physics_bodies[i];
        if (!b || !b->is_active()) continue;
        if (skip_layer0 && b->m_layer == 0) continue;
        // A centre more than 10 units towards smaller y is no ground: for a figure at 200, a body
        // at 185 is passed over.
        if (b->position().y < own_y - 10) continue;
        const Vec2 d = b->position() - q;
        const float r = b->mesh_radius() + REACH;
        // A body of radius 30 counts when its centre is within 80 of the point; comparing squares
        // saves the root.
        if (d.x * d.x + d.y * d.y <= r * r) return true;
    }
    return false;
}

// Takes the wanted direction in steering and replaces it with the motion apply_forces uses.
// Without ground ahead it stops and returns false. Otherwise it first asks for the walk animation,
// waits with no steering while that is pending, and moves once it runs.
bool Human::walk(float lookahead) {
    if (!ground_ahead(lookahead)) {
        if (is_standing()) set_anim_state(HUMAN_IDLE);
        steering = Vec2();
        return false;
    }
    if (m_anim_state == HUMAN_WALK) {
        if (m_mass >= STATIC_MASS) {
            // Along the surface, on the side of the wanted motion.
            const Vec2 n = m_contact_normal;
            // The sign tells which of the two directions along the surface agrees with the
            // steering. With normal (0, 1), steering (1, 0) gives 1 and keeps (1, 0), while (-1,
            // 0) gives -1 and takes (-1, 0).
            if (n.y * steering.x - n.x * steering.y > 0)
                steering = Vec2(n.y, -n.x);
            else
                steering = Vec2(-n.y, n.x);
        }
        const float speed = random_float(0.5f, 1.5f) * lookahead * 15;
        // The same random speed drives the legs and the motion, so they stay in step: 16 on the
        // animation gives a steering factor of 20.
        steering = steering * (1.25f * speed);
        m_animation_speed = speed;
        m_scale_x = steering.x < 0 ? -1.0f : 1.0f;
        return true;
    }
    if (m_pending_state == HUMAN_WALK) {
        steering = Vec2();
        return true;
    }
    set_anim_state(HUMAN_WALK);
    steering = Vec2();
    return true;
}

// ---- behaviours ----

bool Human::approach() {
    const Vec2 to_goal = goal - position();
    // The added 1 keeps the divisions below from dividing by zero when the figure stands on its
    // goal.
    const float d = to_goal.length() + 1;
    const float r = float(current_order.param);
    // A positive parameter is a distance to close: with 200 the figure walks from 250 and, at 150,
    // idles and returns false. A negative one is a distance to keep: with -200 it backs away from
    // 150.
    if (r > 0) {
        if (d > r) {
            steering = to_goal * (1 / d);
            walk(1);
            return true;
        }
        idle_if_standing();
        return false;
    }
    if (d < -r) steering = (position() - goal) * (1 / d);
    walk(1);
    return true;
}

bool Human::flee() {
    const Vec2 v = position() - goal;
    // The flight ends once the gap in x exceeds 600; the height does not count.
    if (std::fabs(v.x) > 600) return false;
    steering = unit_or_zero(v);
    walk(1.3f);
    return true;
}

bool Human::idle() {
    Node* parent = m_master.get();
    if (!parent) return true;
    // The figure wanders only when its master is the scene's world; under any other parent it is
    // left alone.
    if (g_sg && parent == g_sg->world()) {
        if (m_humantype == 1) {
            // This type walks away from the simulation's centre, to whichever side it is already
            // on.
            steering = position().x > g_sim_centre.x ? Vec2(1, 0) : Vec2(-1, 0);
            walk(0.8f);
        } else if (const float home = m_resp_x - position().x; home > 50 && home < 500) {
            steering = unit_or_zero(Vec2(m_resp_x, m_resp_y) - position());
            walk(0.5f);
        } else {
            idle_if_standing();
        }
    }
    return true;
}

bool Human::attack() {
    // An attack needs a target, an arm and a fresh order. The first call asks for the shooting
    // animation, the calls until it runs just wait, and those after it aim and fire.
    if (target.is_null() || m_arm == 0 || !current_order.fresh) return false;
    if (m_anim_state == HUMAN_SHOOT) {
        // Beyond one screen width the figure keeps its shooting stance without firing.
        if (g_ai_scratch.goal_distance >= float(GFX_SCREEN_WIDTH)) return true;
        const Vec2 u = unit_or_zero(goal - position());
        float a = std::atan2(-u.y, u.x);
        // atan2 gives negative angles for half the circle; the shift brings them into the range
        // the slots are counted from.
        if (a < 0) a += TWO_PI;
        fire(u, 10 * u.x, 10 * u.y - 10);
        // An angle of a quarter turn gives slot 6 and frame 8. The clamp matters when rounding
        // brings the angle to a full turn, which would give slot 24, one past the table.
        const int slot = int(std::clamp(a * 24 / TWO_PI, 0.0f, 23.0f));
        m_animation_pos = float(AIM_FRAMES[slot]);
        // The angles between a quarter and three quarters of a turn face left; fabs keeps the size
        // while the sign is chosen.
        const bool left = a > TWO_PI / 4 && a < 3 * TWO_PI / 4;
        m_scale_x = left ? -std::fabs(m_scale_x) : std::fabs(m_scale_x);
        return true;
    }
    if (m_pending_state == HUMAN_SHOOT) return true;
    set_anim_state(HUMAN_SHOOT);
    return true;
}

bool Human::wave(bool animate) {
    if (animate && m_pending_state != HUMAN_GREET) set_anim_state(HUMAN_GREET);
    // A speed of exactly 10 is replaced by one between 7 and 15, so that figures waving together
    // fall out of step.
    if (m_animation_speed == 10) m_animation_speed = 10 + random_float(-3, 5);
    steering = Vec2();
    return true;
}

bool Human::salute() {
    // In the air it returns at once and keeps its steering, whereas greet clears the steering and
    // leaves out just the animation.
    if (!is_standing() && m_mass >= STATIC_MASS) return true;
    return wave(true);
}

bool Human::greet() {
    return wave(is_standing() || m_mass < STATIC_MASS);
}

bool Human::hold() {
    steering = Vec2();
    return true;
}

bool Human::celebrate() {
    const float r = random_float(0, 1);
    // The rarer event is tested first, or the lower threshold would swallow it: about 2 calls in
    // 10,000 give the crowd sound and 8 the burst.
    if (r > 0.9998f) {
        item_sound(5, "crowd_arena_win_01", this, 100, 1);
    } else if (r > 0.999f) {
        if (FX* fx = FX::instance()) fx->fire(this, 51, 0, 0, 30, 1);
        item_sound(2, "explo_01", this, 100, 1);
    }
    return true;
}

bool Human::hail_prior() {
    static const Shout lines[9] = {{0.9999f, "Казир абн фэй!@_"}, {0.9998f, "Аве приор!@_"},
                                   {0.9997f, "Приор!@_"},         {0.9996f, "Аве Кадишь, Аве приор!@_"},
                                   {0.9995f, "Приору честь!@_"},  {0.9994f, "Честный бой!@_"},
                                   {0.9993f, "Это он!@_"},        {0.9992f, "Кто это?@_"},
                                   {0.9991f, "Моя ставка!@_"}};
    return shout(this, lines);
}

bool Human::cheer_fighter() {
    static const Shout lines[9] = {{0.9999f, "Казир абн фэй!@_"}, {0.9998f, "Дион-але, аве дион!@_"},
                                   {0.9997f, "Дион!@_"},          {0.9996f, "Я ставил на тебя!@_"},
                                   {0.9995f, "Вперед!@_"},        {0.9994f, "Честный бой!@_"},
                                   {0.9993f, "Ты видел?@_"},      {0.9992f, "Cтавки!@_"},
                                   {0.9991f, "Я его знаю!@_"}};
    return shout(this, lines);
}

bool Human::react_to_hit(Body* other, float d) {
    // The creature's own reaction goes first, and if it takes the hit nothing here is tried.
    if (Creature::react_to_hit(other, d)) return true;
    if (!other) return false;
    // A body at the very same place counts as one unit away, so the flight's weight stays a number.
    const float near = std::max(d, 1.0f);
    // Flight needs a shared layer bit, a distance under 50 and a speed over 80. At 25 units the
    // order weighs 4000, and it is tested before the greeting, so a friendly machine rushing past
    // is fled from.
    if (d < 50 && (m_layer & other->m_layer) && other->velocity().length() > 80) {
        give_order(Order(ORDER_FLEE, 100000 / near, 0, other, nullptr, 0, 0));
        return true;
    }
    if (is_a(other, FLOATER_CODE) && relation(other) >= 50 && d < 200) {
        give_order(Order(ORDER_GREET, other->m_priority * 0.01f / near, 0, other, nullptr, 0, 0));
        return true;
    }
    return false;
}

// ---- the record ----

void Human::set_character(Character* c) {
    if (!c) return;
    m_animationname = c->m_human;
    m_genre = c->m_genre;
    m_coloring = c->m_color;
    character = c;
    m_belongs = c->m_belongs;
    m_name = c->m_name;
    m_prefix = c->m_prefix;
    m_portray = c->m_portray;
    m_sign = c->m_sign;
    m_voice = c->m_voice;
    m_tembr = c->m_tembr;
    // The facing stays: a figure looking left keeps looking left at its new size.
    const float sx = m_scale_x < 0 ? -c->m_scale_x : c->m_scale_x;
    const float sy = m_scale_y < 0 ? -c->m_scale_y : c->m_scale_y;
    // The mesh is scaled by the ratio of new to old, so this must come before the fields are
    // overwritten. A figure at -1 given size 1.2 becomes -1.2, and the positive ratio of 1.2 does
    // not mirror the mesh. The zero tests guard the divisions.
    if (m_mesh && m_scale_x != 0 && m_scale_y != 0) m_mesh->scale(sx / m_scale_x, sy / m_scale_y);
    m_scale_x = sx;
    m_scale_y = sy;
    load();
    m_level = float(c->m_level);
}
