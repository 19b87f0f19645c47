#include "actors/ai_scratch.h"
#include "actors/creature.h"
#include "actors/hooks.h"
#include "actors/engine_services.h"
#include "actors/floater.h"
#include "core/frame_buffers.h"
#include "core/level_state.h"
#include "core/players.h"
#include "physics/physics_world.h"
#include "core/kernel.h"
#include "core/serializable.h"
#include "physics/body_render.h"
#include "physics/frame.h"

#include <algorithm>
#include <cmath>

AIScratch g_ai_scratch;
std::vector<Order> g_ai_events;

namespace {

constexpr float SCREEN_WIDTH = 800;
constexpr float SCREEN_HEIGHT = 600;
constexpr float UNSEEN_LIMIT = 7;

// Squared distance from p to the segment a-b.
float segment_distance2(const Vec2& a, const Vec2& b, const Vec2& p) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    Vec2 q = a + ab * t - p;
    return q.x * q.x + q.y * q.y;
}

// Room left around a box query for rounding: the box may only grow what it returns.
constexpr float BOX_MARGIN = 1;

// Length of the pieces in which a line of sight asks for the bodies around it.
constexpr float SIGHT_PIECE = 96;
constexpr int MAX_SIGHT_PIECES = 256;

// Whether the body stands between the looker and its target on the line from..to. Creatures and items
// never block the sight, nor what the two own, nor bodies on layers the mask does not name.
bool cuts_sight(Body* b, Creature* looker, Body* t, int mask, const Vec2& from, const Vec2& to) {
    if (!b || !b->is_active() || b == looker || b == t) return false;
    if (b->m_iId == looker->m_iId || b->m_iId == t->m_iId) return false;
    int64_t owner = b->m_owner.id();
    if (owner != 0 && (owner == looker->m_iId || owner == t->m_iId)) return false;
    if (b->m_layer == 0 || is_a(b, BONUS_CODE) || is_a(b, CREATURE_CODE) || !(b->m_layer & mask))
        return false;
    // A ray only for the bodies whose reach meets the line.
    float r = b->mesh_radius() + 1;
    if (segment_distance2(from, to, b->position()) > r * r) return false;
    float t_hit = 1;
    return b->raycast(from, to, 1.0f, nullptr, &t_hit, 0);
}

void fill_goal_scratch(Creature* c) {
    g_ai_scratch.to_goal = c->goal - c->position();
    float d = g_ai_scratch.to_goal.length();
    g_ai_scratch.goal_distance = d != 0 ? d : 1;
}

void fill_attack_scratch(Creature* c, Body* target) {
    fill_goal_scratch(c);
    g_ai_scratch.target = target;
    g_ai_scratch.weapon = mounted_weapon(target);
    if (Body* w = g_ai_scratch.weapon) {
        g_ai_scratch.weapon_velocity = w->velocity();
        g_ai_scratch.weapon_speed = g_ai_scratch.weapon_velocity.length();
        g_ai_scratch.to_weapon = world_origin(w) - c->position();
        g_ai_scratch.weapon_distance = g_ai_scratch.to_weapon.length();
    } else {
        g_ai_scratch.weapon_velocity = g_ai_scratch.to_weapon = Vec2();
        g_ai_scratch.weapon_speed = g_ai_scratch.weapon_distance = 0;
    }
}

// Whether a player's row holds the creature.
bool on_player_row(const Creature* c) {
    for (const PlayerRow& row : g_players)
        if (row.m_creature.get() == c) return true;
    return false;
}

} // namespace

// The last entry of the machine's weapon list that still holds one.
Body* mounted_weapon(Body* target) {
    Floater* machine = is_a(target, FLOATER_CODE) ? dynamic_cast<Floater*>(target) : nullptr;
    if (!machine) return nullptr;
    for (auto it = machine->m_weapons.rbegin(); it != machine->m_weapons.rend(); ++it)
        if (Body* w = as_body(it->get())) return w;
    return nullptr;
}

void Creature::think() {
    steering = Vec2();
    if (m_owner.is_null()) {
        steering = Vec2(0, 1);
        return;
    }
    // Held by its input lock, a creature that no player drives does not act: it neither looks for
    // enemies nor moves, strikes or fires. A player's machine under the lock is the scene's to fly.
    if (input_lock != 0 && !on_player_row(this)) return;
    // Knocked out: no thinking; a beaten computer pilot talks instead, unless its kind forbids it.
    if (m_shock > m_mass * 0.00008f) {
        if (health <= health_low && is_a(this, NPC_CODE) && !(m_type & 0x100)) knocked_out_talk();
        return;
    }
    // A legged creature drives its chain of parts; when nothing of the chain is left alive, it dies.
    if (is_a(this, POLYPOD_CODE)) {
        m_spasm = spasm(0x110, 0, &goal, nullptr);
        if (m_spasm == 0) {
            destroy();
            return;
        }
    }
    float dt = g_game_dt;
    if (!g_arena_hooks.in_arena || g_arena_hooks.in_arena(this, true))
        outside_time = 0;
    else
        outside_time += dt;
    for (const Order& e : g_ai_events) give_order(e);
    // A player's machine thinks only while a scene holds it (a talk, a walk to a mark): it follows the
    // scene's orders and picks no fight of its own, or it strays from where the scene set it.
    if ((m_fDensity != 0 || m_fDensity2 != 0) && !is_a(this, PC_CODE)) scan_threats();

    current_order = Order();
    int chosen = 0;
    for (size_t i = 0; i < orders.size(); ++i) {
        if (orders[i].weight > current_order.weight) {
            current_order = orders[i];
            chosen = int(i);
        }
    }
    if (!current_order.same_as(previous_order)) {
        target.set(nullptr);
        route_history[0] = route_history[1] = 0;
        goal = position();
        if (current_order.type == ORDER_ATTACK) {
            if (Body* t = as_body(current_order.target.get())) ++t->m_actor_counter;
            attack_phase = 0;
        }
        if (previous_order.type == ORDER_ATTACK)
            if (Body* t = as_body(previous_order.target.get())) --t->m_actor_counter;
    }

    auto fill_target = [&] {
        if (target.is_null() && current_order.target.get()) target = current_order.target;
        return as_body(target.get());
    };
    bool keep = true;
    bool dispatched = true;
    switch (current_order.type) {
    case ORDER_ATTACK: {
        Body* t = fill_target();
        if (!t) {
            dispatched = false;
            break;
        }
        bool seen = can_see(t, is_a(this, HUMAN_CODE) ? 1 : m_layer);
        current_order.fresh = seen;
        bool dropped = false;
        if (seen) {
            goal = world_origin(t);
            unseen_time = 0;
        } else if (is_a(this, POLYPOD_CODE)) {
            dropped = true;
        } else {
            unseen_time += dt;
            if (unseen_time > UNSEEN_LIMIT) {
                unseen_time = 0;
                dropped = true;
            }
        }
        if (dropped) {
            keep = false;
            break;
        }
        fill_attack_scratch(this, t);
        keep = attack();
        break;
    }
    case ORDER_RALLY: {
        if (target.is_null())
            if (Node* r = RALLY_TARGET.get()) target.set(r);
        if (target.is_null() && current_order.target.get()) target = current_order.target;
        Body* t = as_body(target.get());
        if (!t) {
            dispatched = false;
            break;
        }
        bool seen = can_see(t, m_layer);
        current_order.fresh = seen;
        if (seen) goal = world_origin(t);
        fill_goal_scratch(this);
        g_ai_scratch.target = as_body(current_order.target.get());
        keep = rally();
        break;
    }
    case ORDER_ROUTE:
        if (follow_route(current_order.target, current_order.param, 1.0f)) current_order.weight = 0;
        break;
    case ORDER_APPROACH:
        if (Body* t = fill_target())
            if (can_see(t, 0)) goal = world_origin(t);
        keep = approach();
        break;
    case ORDER_FLEE:
        if (Body* t = fill_target()) goal = world_origin(t);
        keep = flee();
        break;
    case ORDER_IDLE:
        keep = idle();
        break;
    case ORDER_SEEK:
        if (Body* t = fill_target())
            if (current_order.fresh) goal = t->position();
        fill_goal_scratch(this);
        keep = seek();
        break;
    case ORDER_GREET:
        keep = greet();
        break;
    case ORDER_CELEBRATE:
        keep = celebrate();
        break;
    case ORDER_HOLD:
        keep = hold();
        break;
    case ORDER_SALUTE:
        fill_target();
        keep = salute();
        break;
    default:
        dispatched = false;
        break;
    }
    (void)dispatched;
    // The default idle order is no list entry: only a chosen order is removed.
    if (!keep && !orders.empty() && orders[size_t(chosen)].same_as(current_order)) remove_order(chosen);
    previous_order = current_order;

    for (size_t i = 0; i < orders.size();) {
        Order& o = orders[i];
        o.weight -= o.weight * dt * 0.5f;
        o.weight -= dt * 10;
        o.fresh = 0;
        if (o.weight < 0.5f)
            remove_order(int(i)); // the last order moves here and is decayed in turn
        else
            ++i;
    }
}

bool Creature::scan_threats() {
    for (Body* b : g_target_candidates) {
        if (!b || b->m_iId == m_iId) continue;
        Vec2 v = b->position() - position();
        float d2 = v.x * v.x + v.y * v.y;
        if (d2 >= SCREEN_HEIGHT * SCREEN_HEIGHT) continue;
        react_to_hit(b, table_length(d2));
    }
    return true;
}

bool Creature::react_to_hit(Body* other, float distance) {
    if (!other || !is_enemy(other)) return false;
    if (other->m_shock >= 50) return false;
    float closeness = std::clamp(1 - (distance / SCREEN_WIDTH) * 0.5f, 0.0f, 1.0f);
    float weight = other->attack_room(2) * other->m_priority * closeness;
    if (weight != 0) give_order(Order(ORDER_ATTACK, weight, 0, other, nullptr, 0, 0));
    return true;
}

bool Creature::can_see(Body* t, int mask) {
    if (!t) return false;
    if (mask == 0) mask = m_layer;
    Vec2 from = position(), to = t->position();
    // Only bodies whose reach meets the line of sight can cut it, and the rest get no ray: the line is
    // walked from the creature in short pieces, each asking the world for the bodies around it, so that
    // a near wall ends the search early and a long line does not gather half the level at once.
    Vec2 span = to - from;
    float length = std::sqrt(span.x * span.x + span.y * span.y);
    if (!std::isfinite(length)) {
        // No box holds a line without an end: every body is asked.
        for (int i = 0; i < g_physics_body_count; ++i)
            if (cuts_sight(g_physics_bodies[i], this, t, mask, from, to)) return false;
        return true;
    }
    int pieces = std::clamp(int(length / SIGHT_PIECE) + 1, 1, MAX_SIGHT_PIECES);
    static std::vector<int> near;
    for (int piece = 0; piece < pieces; ++piece) {
        Vec2 a = from + span * (float(piece) / float(pieces));
        Vec2 b = piece + 1 == pieces ? to : from + span * (float(piece + 1) / float(pieces));
        g_physics_world.bodies_in_box(std::min(a.x, b.x) - BOX_MARGIN, std::max(a.x, b.x) + BOX_MARGIN,
                                      std::min(a.y, b.y) - BOX_MARGIN, std::max(a.y, b.y) + BOX_MARGIN, near);
        for (int i : near)
            if (cuts_sight(g_physics_bodies[i], this, t, mask, from, to)) return false;
    }
    return true;
}

bool Creature::approach() {
    Vec2 v = goal + current_order.point - position();
    float d = v.length();
    if (d == 0) d = 1;
    float r = current_order.param != 0 ? float(current_order.param) : 1.0f;
    float e = d - r;
    float s = std::clamp(r, 30.0f, 100.0f);
    float k = std::clamp(e / s, -1.0f, 1.0f);
    Vec2 u(v.x / d, v.y / d);
    if (r < 0) {
        if (d < -r) steering = u * -1.3f;
    } else if (e > 5 * r) {
        steering = u * 1.7f;
    } else if (e > 2 * r) {
        steering = u * 1.3f;
    } else {
        steering = u * k;
    }
    return true;
}

bool Creature::rally() {
    if (target.is_null()) {
        steering = Vec2();
        return true;
    }
    return rally_steer();
}

bool Creature::rally_steer() {
    Vec2 B = unit_or_zero(g_ai_scratch.to_goal);
    // A rally without a body of the order's own (the stage's rally target): head for the resolved
    // target, or straight for the goal.
    if (!g_ai_scratch.target) {
        Body* t = as_body(target.get());
        steering = t ? unit_or_zero(world_origin(t) - position()) : B;
        return true;
    }
    Vec2 A = unit_or_zero(world_origin(g_ai_scratch.target) - goal);
    float g = g_ai_scratch.goal_distance;
    float dot = A.x * B.x + A.y * B.y;
    float cross = A.x * B.y - A.y * B.x;
    float theta = std::clamp(std::atan2(cross, dot), -float(M_PI) / 2, float(M_PI) / 2);
    float s = dot > 0 ? 1.0f : -1.0f;
    float w = std::clamp(300 / g, 0.0f, 2.0f);
    Vec2 R = A;
    R.rotate(2 * s * theta);
    steering = R * w + B * (2 - w);
    return true;
}

bool Creature::seek() {
    steering = unit_or_zero(goal - position());
    return true;
}

bool Creature::flee() {
    steering = unit_or_zero(position() - goal);
    return true;
}

bool Creature::idle() {
    steering = Vec2();
    return true;
}
bool Creature::greet() {
    steering = Vec2();
    return true;
}
bool Creature::hold() {
    steering = Vec2();
    return false;
}
bool Creature::celebrate() {
    steering = Vec2();
    return false;
}
bool Creature::hail_prior() {
    steering = Vec2();
    return true;
}
bool Creature::cheer_fighter() {
    steering = Vec2();
    return true;
}

bool Creature::follow_route(const Link& destination, int mask, float factor) {
    if (Body* dest = as_body(destination.get())) {
        Vec2 v = world_origin(dest) - position();
        float d = v.length();
        if (d < 150) {
            steering = d >= 80 ? unit_or_zero(v) * factor : Vec2();
            return true;
        }
    }
    if (route_point.is_null() && mask != 0)
        if (Body* p = nearest_route_point(mask)) route_point.set(p);
    Body* point = as_body(route_point.get());
    if (!point) {
        steering = Vec2();
        return false;
    }
    Vec2 v = world_origin(point) - position();
    steering = unit_or_zero(v);
    if (v.x * v.x + v.y * v.y < 30 * 30) {
        route_history[1] = route_history[0];
        route_history[0] = point->m_iId;
        route_point.set(nullptr);
        Node* next = nullptr;
        int64_t dest_id = destination.id();
        for (SLink* s : point->m_routs)
            if (s && dest_id != 0 && s->m_link.id() == dest_id) {
                next = s->m_link.get();
                break;
            }
        if (!next)
            for (SLink* s : point->m_routs)
                if (s && (s->m_rout & mask)) {
                    next = s->m_link.get();
                    break;
                }
        route_point.set(next);
    }
    Body* now = as_body(route_point.get());
    goal = now ? world_origin(now) : Vec2();
    return false;
}

Body* Creature::nearest_route_point(int mask) {
    struct Candidate {
        Body* body;
        float d2;
    };
    constexpr size_t MOST = 50;
    std::vector<Candidate> found;
    for (int i = 0; i < g_physics_body_count && found.size() < MOST; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || !b->is_active() || b->m_routs.empty()) continue;
        if (b->m_iId == route_history[0] || b->m_iId == route_history[1]) continue;
        Vec2 v = b->position() - position();
        float d2 = v.x * v.x + v.y * v.y;
        for (SLink* s : b->m_routs)
            if (s && (s->m_rout & mask) && found.size() < MOST) found.push_back({b, d2});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate& a, const Candidate& b) { return a.d2 < b.d2; });
    for (const Candidate& c : found)
        if (can_see(c.body, 0)) return c.body;
    return nullptr;
}

bool Creature::avoid(float radius) {
    avoidance = Vec2();
    avoidance_radius = radius;
    float own_r = mesh_radius();
    // Whether the body counts and is within reach: v is the push direction, d2 its squared length.
    auto within_reach = [&](Body* b, const Vec2& own_centre, const Vec2& its_centre, Vec2& v, float& d2) {
        if (b == this || b->m_owner.get() == this || !(b->m_layer & m_layer) || b == target.get())
            return false;
        v = own_centre - its_centre;
        float reach = b->mesh_radius() + own_r + radius;
        d2 = v.x * v.x + v.y * v.y;
        return reach >= 0 && d2 <= reach * reach;
    };
    auto push = [&](const Vec2& v, float d2) {
        float d = std::max(table_length(d2), 1.0f);
        float w = radius != 0 ? std::clamp(1 - d / radius, 0.0f, 1.0f) : 0.0f;
        if (w != 0) avoidance += v * (w / d);
    };
    // Only the bodies whose reach meets the box around the creature can be within reach; they come in
    // table order, so the sum is made in the same order as over the whole table.
    static std::vector<int> near;
    Vec2 c = position();
    float half = std::max(own_r + radius, 0.0f) + BOX_MARGIN;
    g_physics_world.bodies_in_box(c.x - half, c.x + half, c.y - half, c.y + half, near);
    for (int i : near) {
        Body* b = g_physics_bodies[i];
        if (!b || !b->is_active() || is_a(b, BONUS_CODE) || is_a(b, HUMAN_CODE)) continue;
        Vec2 v;
        float d2 = 0;
        if (!within_reach(b, c, b->position(), v, d2)) continue;
        if (is_a(b, FRAME_CODE)) {
            // A compound frame within reach: the bodies it holds, in its own coordinates.
            Vec2 local = c;
            b->world_to_local(local);
            for (Node* n : b->m_children) {
                Body* child = as_body(n);
                if (child && !is_a(child, BONUS_CODE) && !is_a(child, HUMAN_CODE) &&
                    within_reach(child, local, child->position(), v, d2))
                    push(v, d2);
            }
            continue;
        }
        push(v, d2);
    }
    if (avoidance.x == 0 && avoidance.y == 0) return false;
    float len = std::sqrt(avoidance.x * avoidance.x + avoidance.y * avoidance.y);
    if (len > 1) avoidance = avoidance * (1 / len);
    return true;
}

void Creature::render_debug(const Vec2& s, const Mat22& R) {
    if (g_creature_debug) {
        gfx_render_line(s.x, s.y, s.x + steering.x * 50, s.y + steering.y * 50, 0xaace1a1a, 0.5f);
        gfx_render_line(s.x, s.y, s.x + avoidance.x * 50, s.y + avoidance.y * 50, 0xaabffd00, 0.5f);
        constexpr int SEGMENTS = 16;
        for (int i = 0; i < SEGMENTS; ++i) {
            float a0 = 2 * float(M_PI) * float(i) / SEGMENTS, a1 = 2 * float(M_PI) * float(i + 1) / SEGMENTS;
            gfx_render_line(s.x + std::cos(a0) * avoidance_radius, s.y + std::sin(a0) * avoidance_radius,
                            s.x + std::cos(a1) * avoidance_radius, s.y + std::sin(a1) * avoidance_radius,
                            0x99bffd00, 0.5f);
        }
    }
    Body::render_debug(s, R);
}
