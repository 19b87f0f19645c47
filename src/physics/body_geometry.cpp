// Shape, mass, frames, children and the geometric questions asked of a body.
#include "physics/body.h"

#include "core/kernel.h"
#include "core/log.h"
#include "scene/sky.h"
#include "physics/collide.h"
#include "physics/replayer.h"
#include "physics/scene_access.h"
#include "physics/body_random.h"
#include "physics/hooks.h"

#include <algorithm>
#include <cmath>

namespace {

// With a at a quarter turn, (1, 0) becomes (0, -1). world_to_local uses the opposite signs to undo
// this, so the two must change together.
Vec2 rotate_local(const Vec2& p, float a) {
    float c = std::cos(a), s = std::sin(a);
    return Vec2(p.x * c + p.y * s, -p.x * s + p.y * c);
}

} // namespace

// An n of -1 asks for a box: 0.707 is half the root of 2, so a corner at 45 degrees on that
// ellipse lies at half the width and half the height.
bool Body::set_shape(float x, float y, float width, float height, float density, float density2, int n) {
    setup(x, y, "");
    delete m_mesh;
    m_mesh = new Mesh();
    if (n == -1)
        m_mesh->make_ellipse(4, 0.707f * width, 0.707f * height);
    else
        m_mesh->make_ellipse(n, 0.5f * width, 0.5f * height);
    m_fDensity = density;
    m_fDensity2 = density2;
    return post_load();
}

// All mass values are cleared first, so density 0 or an empty mesh leaves a body that forces
// cannot move in integrate. sleep_check relies on this after saving the real density in
// m_fDensity2.
void Body::set_density(float density) {
    m_fDensity = density;
    m_mass = m_inertia = m_inv_mass = m_inv_inertia = 0;
    if (density <= 0 || !m_mesh || m_mesh->m_size <= 0) return;
    const Vec2* v = m_mesh->m_vertices.data();
    int n = m_mesh->m_size;
    m_mass = polygon_mass(v, n, density);
    m_inertia = polygon_inertia(v, n, m_mass);
    m_inv_mass = m_mass > 0 ? 1.0f / m_mass : 0.0f;
    m_inv_inertia = m_inertia > 0 ? 1.0f / m_inertia : 0.0f;
}

// A sleeping body has m_fDensity 0, so the saved m_fDensity2 stands in: without m_ec or bit 8, a
// 20 by 10 mesh of density 2 gives 401 awake or asleep.
float Body::energy_capacity() const {
    if (m_ec != 0) return m_ec;
    float w = m_mesh ? m_mesh->m_width : 0, h = m_mesh ? m_mesh->m_height : 0;
    if (m_meta & 8) return w * h * 100;
    float d = m_fDensity != 0 ? m_fDensity : m_fDensity2;
    return d * w * h + 1;
}

// Derives the density that keeps the old mass: 6000 on a mesh 20 by 30 gives 10. m_fDensity2 must
// be compared before set_density overwrites the old density.
void Body::resize_box(float width, float height, int n) {
    if (!m_mesh) return;
    float mass = m_mass;
    m_mesh->make_ellipse(n, 0.707f * width, 0.707f * height);
    float area = m_mesh->m_width * m_mesh->m_height;
    float density = area != 0 ? mass / area : 0.0f;
    if (m_fDensity2 == m_fDensity) m_fDensity2 = density;
    set_density(density);
}

namespace {

// The body whose frame this body's pose is given in: its host while it has one, else its master body.
Body* frame_above(Body* b) {
    if (Body* host = as_body(b->m_host.get())) return host;
    return as_body(b->m_master.get());
}

} // namespace

// Each pass takes the point out of one frame into the next one up, innermost first. Without turns,
// (1, 0) in a body at (10, 0) under a master at (100, 0) becomes (111, 0). The depth limit ends
// the climb even if the links form a ring.
void Body::local_to_world(Vec2& point) {
    Body* b = this;
    for (int depth = 0; b && depth < MAX_MASTER_DEPTH; ++depth, b = frame_above(b))
        point = b->position() + rotate_local(point, b->angle());
}

void Body::local_to_world_angle(float& a) {
    Body* b = this;
    for (int depth = 0; b && depth < MAX_MASTER_DEPTH; ++depth, b = frame_above(b)) a += b->angle();
}

// Undoes only this body's own shift and turn, without climbing, so the point must be in the frame
// the body's pose is given in.
void Body::world_to_local(Vec2& point) {
    Vec2 d = point - position();
    float c = std::cos(angle()), s = std::sin(angle());
    point = Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
}

void Body::world_to_local_angle(float& a) {
    a -= angle();
}

// Current and previous pose are converted alike, because integrate takes the speed from their
// difference.
void Body::to_local_frame(Body* other) {
    world_to_local(other->position());
    world_to_local(other->old_position());
    world_to_local_angle(other->angle());
    world_to_local_angle(other->old_angle());
    other->update_rotation();
}

void Body::to_world_frame(Body* other) {
    local_to_world(other->position());
    local_to_world(other->old_position());
    local_to_world_angle(other->angle());
    local_to_world_angle(other->old_angle());
    other->update_rotation();
}

// The child's pose is rewritten into this body's frame, so a caller holding a local pose sets it
// after the call, as wood_piece does.
bool Body::add(Node* child, int where) {
    Body* body = as_body(child);
    if (!body) {
        Log::write(0, 3, "ERROR: Body::add failed, with %s, m_iId = %i.",
                   child ? child->m_classname.c_str() : "", child ? int(child->m_iId) : 0);
        return false;
    }
    body->set_active(2);
    to_local_frame(body);
    return Graphics::add(child, where);
}

// The child must really hang on this body: its pose is converted without a check that it was
// local.
Node* Body::remove(Node* child) {
    Body* body = as_body(child);
    if (!body) {
        Log::write(0, 3, "ERROR: Body::remove failed, with %s, m_iId = %i.",
                   child ? child->m_classname.c_str() : "", child ? int(child->m_iId) : 0);
        return nullptr;
    }
    to_world_frame(body);
    return Graphics::remove(child);
}

Node* Body::hit_test(const Vec2& point, bool from_screen, bool only_with_help) {
    if (only_with_help && m_help_index == 0) return nullptr;
    if (!m_mesh || m_mesh->m_size <= 0) return nullptr;
    Vec2 p = point;
    if (from_screen) screen_to_world(p);
    world_to_local(p);
    float hw = m_mesh->m_width * 0.5f, hh = m_mesh->m_height * 0.5f;
    if (hw == 0 && hh == 0) hw = hh = 3;
    if (-hw < p.x && p.x < hw && -hh < p.y && p.y < hh) return this;
    return nullptr;
}

// Tests the body's centre, not its extent. The corners may come in either order, and the false
// keeps a query from moving the body.
void Body::query(const Vec2& a, const Vec2& b, std::vector<Node*>& out) {
    if (!m_mesh || m_mesh->m_size <= 0) return;
    Vec2 centre = (a + b) * 0.5f;
    if (in_sim_rect(centre, std::fabs(a.x - b.x), std::fabs(a.y - b.y), false)) out.push_back(this);
}

bool Body::in_sim_rect(const Vec2& centre, float width, float height, bool move) {
    if (is_a(this, REPLICA_CODE) && !m_owner.is_null()) return true;
    Vec2 p = position();
    if (m_gui) p += g_camera;
    Vec2 d = p - centre;
    if (std::fabs(d.x) < width / 2 && std::fabs(d.y) < height / 2) return true;
    if (!ROUND_WORLD) return false;
    Vec2 wrapped = d;
    wrapped.wrap(WORLD_RADIUS);
    if (!(std::fabs(wrapped.x) < width / 2 && std::fabs(wrapped.y) < height / 2)) return false;
    if (move) {
        // The camera offset cancels out of this difference. Current and previous position move
        // together, so the jump round the world adds no speed.
        Vec2 shift = wrapped - d;
        position() += shift;
        old_position() += shift;
        m_state->m_spare += shift;
    }
    return true;
}

Vec2 Body::random_local_point() {
    float w = m_mesh ? m_mesh->m_width : 0, h = m_mesh ? m_mesh->m_height : 0;
    float y = random_float(-h / 2, h / 2);
    float x = random_float(-w / 2, w / 2);
    return Vec2(x, y);
}

Vec2 Body::random_point(float scale) {
    Vec2 p = random_local_point() * scale;
    local_to_world(p);
    return p;
}

// With keep, m_fDensity2 stays nonzero, which stops sleep_check from putting the body to sleep
// again; without it the saved density is cleared and sleep is possible once more.
void Body::wake(bool keep) {
    if (!is_static()) return;
    if (keep && m_fDensity2 == 0) m_fDensity2 = 30;
    set_density(m_fDensity2);
    if (!keep) m_fDensity2 = 0;
    Node* master = m_master.get();
    if (is_a(master, FRAME_CODE)) {
        static_cast<Body*>(master)->remove(this);
        sg_insert(this, nullptr, false);
    }
}

void Body::set_max_health(float value) {
    health = m_max_health = value;
    if (health_low > value) health_low = value * 0.5f;
}

void Body::auto_shadensity() {
    m_shadensity = std::clamp(mesh_radius() * 0.01f * 0.5f, 0.0f, 0.25f);
}

void Body::auto_shadensity_ambient() {
    m_shadensity_ambient = std::clamp(mesh_radius() * 0.01f * 0.5f, 0.0f, 0.25f);
}

float Body::attack_room(float n) const {
    // With n 4 and a counter of 3 the result is 0.25; a counter above n gives 0.
    return n != 0 ? std::clamp((n - float(m_actor_counter)) / n, 0.0f, 1.0f) : 0.0f;
}

float Body::health_fraction(float value) const {
    return value != 0 ? value / m_max_health : health / m_max_health;
}

bool Body::is_critically_shocked() {
    // A null hook counts as inside, where the limit is 0.9 of CRITICAL_SHOCK; outside it is 0.3.
    float t = (!g_arena_hooks.in_arena || g_arena_hooks.in_arena(this, false)) ? 1.0f : 0.0f;
    float critical = CRITICAL_SHOCK;
    return m_shock > (0.3f + 0.6f * t) * critical;
}

bool Body::is_recording() const {
    return m_replayer && m_replayer->m_record;
}
bool Body::is_replaying() const {
    return m_replayer && m_replayer->frame() >= 0;
}

void Body::replay_rewind() {
    Replayer* r = m_replayer;
    if (!r) return;
    r->set_frame(0);
    r->m_clock = 0;
    r->m_start = float(g_game_clock);
    // A replay needs at least two frames. Both poses take frame 0 so that no speed is left over;
    // otherwise frame -1 makes is_replaying false.
    if (r->m_count > 1) {
        position() = old_position() = r->m_positions[0];
        angle() = old_angle() = r->m_angles[0];
    } else {
        r->set_frame(-1);
        r->m_clock = 0;
        r->m_start = 0;
    }
}
