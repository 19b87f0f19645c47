#include "physics/physics_world.h"

#include "core/frame_buffers.h"

#include "core/config.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/profiler.h"
#include "physics/body.h"
#include "physics/body_sounds.h"
#include "physics/frame.h"
#include "physics/joint.h"
#include "physics/physic_task.h"
#include "physics/replayer.h"
#include "physics/scene_access.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include <emmintrin.h>
#include <immintrin.h>

PhysicsWorld g_physics_world;

Body* (&g_physics_bodies)[PHYSICS_BUFFER_SIZE] = g_physics_world.m_bodies;
int& g_physics_body_count = g_physics_world.m_body_count;
Joint* (&g_physics_joints)[PHYSICS_BUFFER_SIZE] = g_physics_world.m_joints;
int& g_physics_joint_count = g_physics_world.m_joint_count;
uint32_t& g_collision_pairs = g_physics_world.m_collision_pairs;
PhysicsStepStats& g_physics_stats = g_physics_world.m_stats;
ContactSettling& g_contact_settling = g_physics_world.m_settling;
int& g_awake_count = g_physics_world.m_awake_count;

StepContext StepContext::of_game_clock() {
    return StepContext(g_game_dt, g_prev_game_dt);
}

bool physics_buffer_append(Body* body) {
    return g_physics_world.append_body(body);
}

// ---- the ray index ----

void RayIndex::build(Body* const* bodies, int count, bool every_body) {
    narrow.clear();
    wide.clear();
    places.assign(size_t(std::max(count, 0)), Place{nullptr, 0, 0, 0, false});
    max_width = 0;
    for (int i = 0; i < count; ++i) {
        Body* b = bodies[i];
        if (!b || (b->m_layer == 0 && !every_body)) continue;
        float r = b->mesh_radius() + 1;
        float x = b->position().x, y = b->position().y;
        places[size_t(i)] = {b, x, y, r, true};
        if (!(r < 500) || !std::isfinite(x) || !std::isfinite(y)) {
            places[size_t(i)].listed = false;
            wide.push_back(i);
            continue;
        }
        narrow.push_back({x - r, x + r, y - r, y + r, i});
        max_width = std::max(max_width, 2 * r);
    }
    std::sort(narrow.begin(), narrow.end(), [](const Entry& a, const Entry& b) { return a.lo < b.lo; });
}

bool RayIndex::Place::stands(const Body* b) const {
    // Bit for bit: any move, however small, can bring the body into a box its entry misses.
    return b == body && b->position().x == x && b->position().y == y && b->mesh_radius() + 1 == r;
}

void RayIndex::note(int i, const Body* body) {
    if (size_t(i) >= places.size()) return;
    Place& p = places[size_t(i)];
    if (p.listed && !p.stands(body)) {
        p.listed = false;
        p.body = body;
        wide.push_back(i);
    }
}

void RayIndex::note_all(Body* const* bodies, int count) {
    const int n = std::min(count, int(places.size()));
    for (int i = 0; i < n; ++i) {
        if (i + 8 < n)
            if (const Body* ahead = places[size_t(i) + 8].body) __builtin_prefetch(&ahead->m_state);
        if (i + 4 < n)
            if (const Body* ahead = places[size_t(i) + 4].body) __builtin_prefetch(ahead->m_state);
        Place& p = places[size_t(i)];
        if (bodies[i] == p.body) {
            if (p.listed && !p.stands(p.body)) note(i, p.body);
        } else if (p.listed) {
            note(i, bodies[i]);
        } else if (bodies[i]) {
            // A body put into a slot the index left empty: looked at by every query from now on.
            p.body = bodies[i];
            wide.push_back(i);
        }
    }
}

void RayIndex::query(float lo, float hi, float lo_y, float hi_y, std::vector<int>& out) const {
    out.assign(wide.begin(), wide.end());
    auto first = std::lower_bound(narrow.begin(), narrow.end(), lo - max_width,
                                  [](const Entry& e, float v) { return e.lo < v; });
    for (auto it = first; it != narrow.end() && it->lo <= hi; ++it)
        if (it->hi >= lo && it->hi_y >= lo_y && it->lo_y <= hi_y) out.push_back(it->index);
}

void RayIndex::clear() {
    narrow.clear();
    wide.clear();
    places.clear();
    max_width = 0;
    in_use = false;
    ready = false;
}

// ---- the world ----

void PhysicsWorld::keep_fallen(bool keep) {
    m_keep_fallen = keep;
    if (!keep) free_fallen(SIZE_MAX);
}

void PhysicsWorld::free_fallen(size_t most) {
    for (; most > 0 && m_fallen_freed < m_fallen.size(); --most) delete m_fallen[m_fallen_freed++];
    if (m_fallen_freed == m_fallen.size()) {
        m_fallen.clear();
        m_fallen_freed = 0;
    }
}

void PhysicsWorld::clear() {
    // The kept pieces go with the level that made them.
    free_fallen(SIZE_MAX);
    std::fill(std::begin(m_bodies), std::end(m_bodies), nullptr);
    std::fill(std::begin(m_joints), std::end(m_joints), nullptr);
    m_body_count = 0;
    m_joint_count = 0;
    m_fill_trail.clear();
    m_broad_phase.clear();
    m_ray_index.clear();
    m_place_index.clear();
    m_settling.clear();
    m_islands.kept = false;
    m_collision_pairs = 0;
    m_stats = PhysicsStepStats();
    m_awake_count = 0;
    m_purge_due = true;
    // The frame's lists name the same bodies, which may be gone too.
    g_bright_bodies.clear();
    g_target_candidates.clear();
    // The nodes the world named may be gone and their ids taken by others.
    Node::mark_index_stale();
}

bool PhysicsWorld::append_body(Body* body) {
    if (!body || m_body_count >= PHYSICS_BUFFER_SIZE) return false;
    m_bodies[m_body_count++] = body;
    m_place_index.ready = false;
    return true;
}

void PhysicsWorld::bodies_in_box(float lo_x, float hi_x, float lo_y, float hi_y, std::vector<int>& out) {
    // A buffer emptied or refilled behind the world's back is caught by its count.
    if (!m_place_index.ready || m_place_count != m_body_count) {
        m_place_index.build(m_bodies, m_body_count, true);
        m_place_index.ready = true;
        m_place_count = m_body_count;
    }
    m_place_index.query(lo_x, hi_x, lo_y, hi_y, out);
    std::sort(out.begin(), out.end());
    // A body that moved since the index was made is handed out once, though its old entry may meet too.
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

namespace {

class ChannelScope {
  public:
    explicit ChannelScope(int id) : m_channel(id >= 0 ? Profiler::find_channel(id) : nullptr) {
        if (m_channel) m_channel->start();
    }
    ~ChannelScope() { stop(); }
    void stop() {
        if (m_channel) m_channel->stop();
        m_channel = nullptr;
    }

  private:
    Profiler_Channel* m_channel;
};

bool is_body(Body* b) {
    return b && is_a(b, BODY_CODE);
}

// The step's walks over the buffer read a few lines of each body, far apart in the object and in its
// physics state, and the bodies lie far apart in memory: the lines a walk will read are asked for some
// bodies ahead of it, so that they arrive while it works on the bodies before. What a walk reads of
// the object is named by `lines` (the body -> the addresses to ask for); the physics state's pose is
// asked for nearer, once the object's line holding its address has come.
constexpr int kAheadObject = 8;
constexpr int kAheadState = 4;
// A walk that does next to nothing at most bodies asks further ahead.
constexpr int kAheadLight = 24;

inline void ask(const void* p) {
    __builtin_prefetch(p, 1, 3);
}

template <class Lines> inline void ask_ahead(Body* const* bodies, int i, int count, Lines lines) {
    if (i + kAheadObject < count)
        if (Body* b = bodies[i + kAheadObject]) lines(b);
    if (i + kAheadState < count)
        if (Body* b = bodies[i + kAheadState])
            if (phState* s = b->m_state) {
                // The pose, from the place to the turning speed, may cross into a second line.
                ask(&s->m_pos);
                ask(&s->m_ang_vel);
            }
}

} // namespace

void PhysicsWorld::phase_forces(const StepContext& step) {
    // The frames are noted on the way, for the framing phase (bodies keep their class).
    m_frames.clear();
    auto lines = [](Body* b) {
        ask(b);
        ask(&b->m_active);
        ask(&b->m_ttl);
        ask(&b->m_mass);
        ask(&b->m_meta);
        ask(&b->m_dump);
        ask(&b->m_halogen);
        ask(&b->m_wheel_link);
        ask(&b->m_whoosh_volume);
    };
    // Rays and place queries of the forces (a pilot's look ahead, its avoidance) use the place index that
    // thinking made: what moved since, and what a body's forces move (a walker's stride), is noted, so
    // they find what a walk over the buffer would.
    RayIndex& places = m_place_index;
    if (places.ready && m_place_count == m_body_count) places.note_all(m_bodies, m_body_count);
    for (int i = 0; i < m_body_count; ++i) {
        ask_ahead(m_bodies, i, m_body_count, lines);
        Body* b = m_bodies[i];
        if (!b) continue;
        if (is_a(b, FRAME_CODE)) m_frames.push_back(i);
        if (b->is_active() && is_body(b)) {
            b->apply_forces(step);
            if (places.ready) places.note(i, b);
        }
    }
    m_frames_seen = m_body_count;
}

void PhysicsWorld::phase_integrate(const StepContext& step) {
    // From here on the bodies move: the place index is made again at its next query.
    m_place_index.ready = false;
    float dt = step.step(), dt_prev = step.previous_step();
    auto lines = [](Body* b) {
        ask(b);
        ask(&b->m_active);
        ask(&b->m_replayer);
        ask(&b->m_mass);
        ask(&b->m_sleep_count);
        ask(&b->m_stuck);
        ask(&b->m_layer);
        ask(&b->m_contact_strength);
    };
    for (int i = 0; i < m_body_count; ++i) {
        ask_ahead(m_bodies, i, m_body_count, lines);
        // The recorder, which every body's integration looks at first, once the line holding its address
        // has come: whether it records, then (a line of its own, far from that one) whether it plays.
        if (i + kAheadState < m_body_count)
            if (Body* b = m_bodies[i + kAheadState]; b && b->m_replayer) {
                ask(&b->m_replayer->m_record);
                ask(b->m_replayer->state_line());
            }
        Body* b = m_bodies[i];
        if (b && b->is_active()) b->integrate(dt, dt_prev);
    }
}

void PhysicsWorld::drop_buffered_joint(int slot) {
    Joint* joint = m_joints[slot];
    if (!joint) return;
    if (Node* owner = joint->m_a.get())
        owner->drop_joint(joint);
    else
        joint->m_state = -1;
    m_joints[slot] = nullptr;
    note_death();
}

void PhysicsWorld::joint_pass(int pass, const StepContext& step) {
    for (int i = 0; i < m_joint_count; ++i) {
        Joint* joint = m_joints[i];
        if (!joint || joint->m_necess < pass) continue;
        ++m_stats.joint_updates;
        if (!joint->update(step)) drop_buffered_joint(i);
    }
    for (int i = 0; i < m_body_count; ++i) {
        Body* body = m_bodies[i];
        if (body && body->is_active()) body->apply_accumulated();
    }
}

namespace {

int find_root(std::vector<int>& parent, int x) {
    while (parent[size_t(x)] != x) {
        int up = parent[size_t(parent[size_t(x)])];
        parent[size_t(x)] = up;
        x = up;
    }
    return x;
}

void join_roots(std::vector<int>& parent, int x, int y) {
    x = find_root(parent, x);
    y = find_root(parent, y);
    // The lower root stays, so that islands come out the same whatever order the joins came in.
    if (x < y)
        parent[size_t(y)] = x;
    else if (y < x)
        parent[size_t(x)] = y;
}

} // namespace

void PhysicsWorld::build_joint_islands() {
    JointIslands& is = m_islands;
    is.node_body.clear();
    is.parent.clear();
    is.joint_node.assign(size_t(m_joint_count), -1);
    is.joint_a.assign(size_t(m_joint_count), nullptr);
    is.joint_b.assign(size_t(m_joint_count), nullptr);
    uint32_t mark = m_step_mark;
    auto node_of = [&](Body* b) {
        if (b->m_joint_mark != mark) {
            b->m_joint_mark = mark;
            b->m_joint_slot = int(is.node_body.size());
            is.node_body.push_back(b);
            is.parent.push_back(b->m_joint_slot);
        }
        return b->m_joint_slot;
    };
    // A joint reads its bodies' poses through their hosts and masters: those join the island too.
    is.framed = false;
    auto node_with_frames = [&](Body* b) {
        int n = node_of(b);
        if (as_body(b->m_host.get()) || as_body(b->m_master.get())) is.framed = true;
        for (int depth = 0; depth < 16; ++depth) {
            Body* up = as_body(b->m_host.get());
            if (!up) up = as_body(b->m_master.get());
            if (!up) break;
            join_roots(is.parent, n, node_of(up));
            b = up;
        }
        return n;
    };
    for (int i = 0; i < m_joint_count; ++i) {
        Joint* joint = m_joints[i];
        if (!joint) continue;
        Body* a = joint->body_a();
        Body* b = joint->body_b();
        is.joint_a[size_t(i)] = a;
        is.joint_b[size_t(i)] = b;
        int na = a ? node_with_frames(a) : -1;
        int nb = b ? node_with_frames(b) : -1;
        if (na >= 0 && nb >= 0) join_roots(is.parent, na, nb);
        if (na < 0 && nb < 0) {
            // No body: the joint only wears out or goes; an island of its own.
            na = int(is.node_body.size());
            is.node_body.push_back(nullptr);
            is.parent.push_back(na);
        }
        is.joint_node[size_t(i)] = na >= 0 ? na : nb;
    }
    // Islands numbered in the order of their first joint; joints and bodies grouped by island.
    size_t nodes = is.node_body.size();
    is.island_of.assign(nodes, -1);
    int islands = 0;
    std::vector<int>& start = is.joint_start;
    start.assign(1, 0);
    for (int i = 0; i < m_joint_count; ++i) {
        if (is.joint_node[size_t(i)] < 0) continue;
        int root = find_root(is.parent, is.joint_node[size_t(i)]);
        int& island = is.island_of[size_t(root)];
        if (island < 0) {
            island = islands++;
            start.push_back(0);
        }
        ++start[size_t(island) + 1];
        is.joint_node[size_t(i)] = island; // from here on: the joint's island
    }
    for (int k = 0; k < islands; ++k) start[size_t(k) + 1] += start[size_t(k)];
    is.joints.assign(size_t(start[size_t(islands)]), 0);
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int i = 0; i < m_joint_count; ++i)
        if (m_joints[i]) is.joints[size_t(fill[size_t(is.joint_node[size_t(i)])]++)] = i;

    is.body_start.assign(size_t(islands) + 1, 0);
    is.node_active.assign(nodes, 0);
    for (size_t n = 0; n < nodes; ++n)
        if (Body* b = is.node_body[n]) is.node_active[n] = b->is_active();
    auto posed = [&](size_t n) {
        Body* b = is.node_body[n];
        return b && b->m_buffer_mark == mark && is.node_active[n];
    };
    for (size_t n = 0; n < nodes; ++n)
        if (posed(n)) ++is.body_start[size_t(is.island_of[size_t(find_root(is.parent, int(n)))]) + 1];
    for (int k = 0; k < islands; ++k) is.body_start[size_t(k) + 1] += is.body_start[size_t(k)];
    is.bodies.assign(size_t(is.body_start[size_t(islands)]), nullptr);
    fill.assign(is.body_start.begin(), is.body_start.end() - 1);
    for (size_t n = 0; n < nodes; ++n)
        if (posed(n))
            is.bodies[size_t(fill[size_t(is.island_of[size_t(find_root(is.parent, int(n)))])]++)] =
                is.node_body[n];
    is.made_joints.assign(m_joints, m_joints + m_joint_count);
    is.made_bodies.assign(m_bodies, m_bodies + m_body_count);
    is.kept = true;
}

bool PhysicsWorld::joint_islands_hold() const {
    const JointIslands& is = m_islands;
    if (!is.kept || is.framed) return false;
    if (size_t(m_joint_count) != is.made_joints.size() || size_t(m_body_count) != is.made_bodies.size())
        return false;
    if (!std::equal(m_joints, m_joints + m_joint_count, is.made_joints.begin()) ||
        !std::equal(m_bodies, m_bodies + m_body_count, is.made_bodies.begin()))
        return false;
    for (int i = 0; i < m_joint_count; ++i) {
        const Joint* joint = m_joints[i];
        if (joint && (joint->body_a() != is.joint_a[size_t(i)] || joint->body_b() != is.joint_b[size_t(i)]))
            return false;
    }
    const size_t nodes = is.node_body.size();
    for (size_t n = 0; n < nodes; ++n) {
        if (n + kAheadLight < nodes)
            if (Body* b = is.node_body[n + kAheadLight]) {
                ask(b);
                ask(&b->m_active);
                ask(&b->m_master);
                ask(&b->m_host);
            }
        Body* b = is.node_body[n];
        if (b && (as_body(b->m_host.get()) || as_body(b->m_master.get()) ||
                  b->is_active() != bool(is.node_active[n])))
            return false;
    }
    return true;
}

// Reads an island into flat arrays when every joint of it has a flat form; false otherwise.
bool PhysicsWorld::prepare_flat_island(int island, JointIslands::Scratch& sc) {
    JointIslands& is = m_islands;
    sc.joints.clear();
    sc.slots.clear();
    sc.bodies.clear();
    sc.owners.clear();
    sc.updates = 0;
    uint32_t mark = m_step_mark;
    auto slot_of = [&](Body* b) {
        if (b->m_joint_mark != mark + 1u) {
            if (b->m_pos_count != 0) return -1;
            b->m_joint_mark = mark + 1u;
            b->m_joint_slot = int(sc.bodies.size());
            JointIslands::FlatBody f;
            f.pos = b->position();
            f.angle = b->angle();
            f.rot = b->rotation_is_of(f.angle) ? b->m_rotation : Mat22::from_angle(f.angle);
            f.sum = b->m_angle_sum;
            f.count = b->m_angle_count;
            f.posed = false;
            f.applied = false;
            sc.bodies.push_back(f);
            sc.owners.push_back(b);
        }
        return b->m_joint_slot;
    };
    const int* first = is.joints.data() + is.joint_start[size_t(island)];
    const int* last = is.joints.data() + is.joint_start[size_t(island) + 1];
    bool flat = true;
    for (const int* j = first; j != last; ++j) {
        if (last - j > 6)
            if (Joint* ahead = m_joints[j[6]]) ask(ahead);
        if (last - j > 3)
            if (Joint* ahead = m_joints[j[3]])
                if (Body* b = ahead->body_b()) {
                    ask(b);
                    ask(&b->m_mass);
                    ask(&b->m_master);
                    ask(&b->m_host);
                    ask(&b->m_meta);
                    ask(&b->m_angle_sum);
                }
        FlatJoint f;
        if (!m_joints[*j]->flat_form(f)) {
            flat = false;
            break;
        }
        f.a = slot_of(m_joints[*j]->body_a());
        f.b = slot_of(m_joints[*j]->body_b());
        // A joint from a body to itself moves it twice in one update: the joint's own path.
        if (f.a < 0 || f.b < 0 || f.a == f.b) {
            flat = false;
            break;
        }
        sc.joints.push_back(f);
        sc.slots.push_back(*j);
    }
    // The bodies are marked with the step's mark + 1 while the island is read; the marks go back, but
    // the slots stay until the next island or step.
    for (Body* b : sc.owners) b->m_joint_mark = mark;
    if (!flat) return false;
    // Every posed body of a flat island is one of its joints' bodies (none has a host or master).
    for (Body* const* b = is.bodies.data() + is.body_start[size_t(island)];
         b != is.bodies.data() + is.body_start[size_t(island) + 1]; ++b)
        sc.bodies[size_t((*b)->m_joint_slot)].posed = true;
    return true;
}

// The passes of several flat islands, interleaved joint by joint so that the processor works on the
// islands' independent chains of arithmetic at once. Each island sees exactly the operations of
// `Joint::update` and `apply_accumulated`, in the same order, so the result is the same to the bit.
void PhysicsWorld::run_flat_islands(JointIslands::Scratch* sets, int count, int worker) {
    const bool wrap = ROUND_WORLD;
    const float world = WORLD_RADIUS;
    std::vector<JointIslands::Clank>& clanks = m_islands.clanks[size_t(worker)];
    size_t longest = 0;
    for (int t = 0; t < count; ++t) longest = std::max(longest, sets[t].joints.size());
    bool any[kJointGroup];
    for (int pass = 0; pass < PH_JOINT_ITTERATIONS; ++pass) {
        for (int t = 0; t < count; ++t) any[t] = false;
        for (size_t q = 0; q < longest; ++q) {
            for (int t = 0; t < count; ++t) {
                JointIslands::Scratch& sc = sets[t];
                if (q >= sc.joints.size()) continue;
                const FlatJoint& j = sc.joints[q];
                if (j.necess < pass) continue;
                any[t] = true;
                ++sc.updates;
                if (j.idle) continue;
                JointIslands::FlatBody& A = sc.bodies[size_t(j.a)];
                JointIslands::FlatBody& B = sc.bodies[size_t(j.b)];
                Vec2 pa = A.pos + Vec2(j.shift_a.x * A.rot.m0 + j.shift_a.y * A.rot.m1,
                                       j.shift_a.x * A.rot.m2 + j.shift_a.y * A.rot.m3);
                Vec2 pb = B.pos + Vec2(j.shift_b.x * B.rot.m0 + j.shift_b.y * B.rot.m1,
                                       j.shift_b.x * B.rot.m2 + j.shift_b.y * B.rot.m3);
                Vec2 d = pb - pa;
                if (wrap) d.wrap(world);
                float len = std::sqrt(d.x * d.x + d.y * d.y);
                if (len == 0) len = 0.01f;
                float k = 1;
                if (j.rope) {
                    k = clamp(1 - (j.radius - len), 0, 1);
                    if (k == 0) continue;
                }
                float angle_a = A.angle;
                float angle_b = B.angle;
                if (!(j.rope && len <= j.radius)) {
                    Vec2 c = d * (1 - j.radius / len);
                    A.pos += c * (j.pull_a * k);
                    B.pos -= c * (j.pull_b * k);
                }
                if (j.clank) clanks.push_back({pass, sc.slots[q], m_joints[sc.slots[q]]->body_b()});
                A.sum += angle_a;
                A.count += 1;
                B.sum += angle_b;
                B.count += 1;
            }
        }
        for (int t = 0; t < count; ++t) {
            // A pass in which no joint of the island took part proposes nothing (the first pass still
            // poses, for what earlier steps left proposed).
            if (!any[t] && pass > 0) continue;
            for (JointIslands::FlatBody& f : sets[t].bodies) {
                if (!f.posed || f.count == 0) continue;
                float angle = f.sum / float(f.count);
                if (std::bit_cast<uint32_t>(angle) != std::bit_cast<uint32_t>(f.angle))
                    f.rot = Mat22::from_angle(angle);
                f.angle = angle;
                f.sum = 0;
                f.count = 0;
                f.applied = true;
            }
        }
    }
}

namespace {

// Four lanes chosen by a mask: `yes` where the mask is set, else `no`.
inline __m128 pick(__m128 mask, __m128 yes, __m128 no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

// The x and the y of four points, each read as one pair.
inline void gather(const Vec2* p, const int* at, __m128& x, __m128& y) {
    static_assert(sizeof(Vec2) == 8, "a point is read as one pair of floats");
    auto pair = [p](int i) { return reinterpret_cast<const __m64*>(p + i); };
    __m128 lo = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), pair(at[0])), pair(at[1]));
    __m128 hi = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), pair(at[2])), pair(at[3]));
    x = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
    y = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
}

inline void scatter(Vec2* p, const int* at, __m128 x, __m128 y) {
    __m128 lo = _mm_unpacklo_ps(x, y);
    __m128 hi = _mm_unpackhi_ps(x, y);
    _mm_storel_pi(reinterpret_cast<__m64*>(p + at[0]), lo);
    _mm_storeh_pi(reinterpret_cast<__m64*>(p + at[1]), lo);
    _mm_storel_pi(reinterpret_cast<__m64*>(p + at[2]), hi);
    _mm_storeh_pi(reinterpret_cast<__m64*>(p + at[3]), hi);
}

} // namespace

// The passes of up to kJointGroup flat islands, four islands to a vector: lane t of a row takes the
// joint of island t at that place in its order, so each island sees exactly the operations of the
// scalar passes, in the same order (the vector square root and division round as the scalar ones), and
// the result is the same to the bit. Within a pass a body's proposed angle is the angle it had when the
// pass began, so only the number of proposals is counted, and the sum is made at the end of the pass
// by the same additions in the same order.
void PhysicsWorld::run_flat_lanes(JointIslands::Scratch* sets, int count, int worker) {
    JointIslands::Lanes& L = m_islands.lanes[size_t(worker)];
    std::vector<JointIslands::Clank>& clanks = m_islands.clanks[size_t(worker)];
    constexpr int W = kJointGroup;
    const int passes = PH_JOINT_ITTERATIONS;
    size_t rows = 0;
    int bodies = 0;
    L.first.assign(W, 0);
    int last_pass[W]; // the last pass in which a joint of the island takes part
    // Islands of rods that take every pass and never clank may turn out steady: when the first pass
    // leaves every body's angle as it was and no body has more than two joints, every later pass does
    // too, and their proposals need not be counted at all.
    bool may_steady[W];
    for (int t = 0; t < W; ++t) {
        last_pass[t] = -1;
        may_steady[t] = t < count;
        if (t >= count) continue;
        rows = std::max(rows, sets[t].joints.size());
        L.first[size_t(t)] = bodies;
        bodies += int(sets[t].bodies.size());
    }
    L.pos.resize(size_t(bodies + W));
    L.hits.assign(size_t(bodies + W), 0);
    for (int t = 0; t < count; ++t)
        for (size_t i = 0; i < sets[t].bodies.size(); ++i)
            L.pos[size_t(L.first[size_t(t)]) + i] = sets[t].bodies[i].pos;
    for (int t = 0; t < W; ++t) L.pos[size_t(bodies + t)] = Vec2();
    const size_t cells = rows * W;
    for (auto* v : {&L.a, &L.b, &L.necess, &L.rope, &L.clank}) v->resize(cells);
    for (auto* v : {&L.off_ax, &L.off_ay, &L.off_bx, &L.off_by, &L.radius, &L.pull_a, &L.pull_b})
        v->resize(cells);
    for (size_t q = 0; q < rows; ++q) {
        for (int t = 0; t < W; ++t) {
            size_t c = q * W + size_t(t);
            if (t < count && q < sets[t].joints.size()) {
                const FlatJoint& j = sets[t].joints[q];
                int first = L.first[size_t(t)];
                L.a[c] = first + j.a;
                L.b[c] = first + j.b;
                // A joint between two static bodies takes part but changes nothing.
                L.necess[c] = j.idle ? -1 : j.necess;
                last_pass[t] = std::max(last_pass[t], j.necess);
                L.rope[c] = j.rope ? -1 : 0;
                L.clank[c] = j.clank ? sets[t].slots[q] : -1;
                L.radius[c] = j.radius;
                L.pull_a[c] = j.pull_a;
                L.pull_b[c] = j.pull_b;
                if (j.rope || j.clank || (!j.idle && j.necess < passes - 1)) may_steady[t] = false;
                int took = j.necess < 0 || passes <= 0 ? 0 : std::min(j.necess, passes - 1) + 1;
                sets[t].updates += uint64_t(took);
            } else {
                L.a[c] = L.b[c] = bodies + t;
                L.necess[c] = -1;
                L.rope[c] = 0;
                L.clank[c] = -1;
                L.radius[c] = L.pull_a[c] = L.pull_b[c] = 0;
            }
        }
    }
    // The islands that the end of the first pass will find steady, and the bodies it will mark posed by
    // the shortcut there.
    uint32_t steady_from_start = count > 0 ? (1u << count) - 1u : 0u;
    std::vector<uint8_t>& took_shortcut = L.shortcut;
    took_shortcut.assign(size_t(bodies), 0);
    for (int t = 0; t < count; ++t) {
        if (!may_steady[t]) {
            steady_from_start &= ~(1u << t);
            continue;
        }
        int* degree = L.hits.data() + L.first[size_t(t)];
        for (const FlatJoint& j : sets[t].joints) {
            if (j.idle) continue;
            ++degree[j.a];
            ++degree[j.b];
        }
        for (size_t i = 0; i < sets[t].bodies.size(); ++i) {
            if (degree[i] > 2 || !sets[t].bodies[i].posed) may_steady[t] = false;
            // What the first pass's end will find (see there), known before it: the number of
            // proposals is the body's degree, and its angle, sum and count are the ones it has now.
            const JointIslands::FlatBody& f = sets[t].bodies[i];
            if (f.count != 0 || (degree[i] != 0 && (std::bit_cast<uint32_t>(f.sum) != 0 ||
                                                    std::bit_cast<uint32_t>(f.angle) == 0x80000000u ||
                                                    !(std::fabs(f.angle) < 1e38f))))
                steady_from_start &= ~(1u << t);
            else if (degree[i] != 0)
                took_shortcut[size_t(L.first[size_t(t)]) + i] = 1;
            degree[i] = 0;
        }
        if (may_steady[t]) continue;
        steady_from_start &= ~(1u << t);
    }
    uint32_t steady = 0;    // islands known steady from the second pass on (bit per island)
    uint32_t counted = ~0u; // islands whose proposals are counted in this pass
    // The anchors turned with their bodies, made again whenever a body of the group turned.
    auto turn_anchors = [&] {
        for (size_t q = 0; q < rows; ++q) {
            for (int t = 0; t < count; ++t) {
                if (q >= sets[t].joints.size()) continue;
                const FlatJoint& j = sets[t].joints[q];
                const Mat22& ra = sets[t].bodies[size_t(j.a)].rot;
                const Mat22& rb = sets[t].bodies[size_t(j.b)].rot;
                size_t c = q * W + size_t(t);
                L.off_ax[c] = j.shift_a.x * ra.m0 + j.shift_a.y * ra.m1;
                L.off_ay[c] = j.shift_a.x * ra.m2 + j.shift_a.y * ra.m3;
                L.off_bx[c] = j.shift_b.x * rb.m0 + j.shift_b.y * rb.m1;
                L.off_by[c] = j.shift_b.x * rb.m2 + j.shift_b.y * rb.m3;
            }
        }
    };
    L.chained.assign(rows * (W / 4), 0);
    L.plain.assign(rows * (W / 4), 0);
    for (size_t q = 0; q < rows; ++q)
        for (int v = 0; v < W; v += 4) {
            bool same = q + 1 < rows, plain = true;
            for (int l = 0; l < 4; ++l) {
                size_t c = q * W + size_t(v + l);
                same = same && L.a[c + W] == L.b[c];
                plain = plain && L.necess[c] >= passes - 1 && L.rope[c] == 0;
            }
            L.chained[q * (W / 4) + size_t(v / 4)] = same;
            L.plain[q * (W / 4) + size_t(v / 4)] = plain;
        }
    // When every island of the group is steady from the start, the passes only move the bodies, each
    // joint as the rods' form below. A joint's next pass then waits only for the later joints of this
    // pass that move one of its bodies: when those are always fewer than `lag` rows on, row q of a pass
    // can be taken beside row q + lag of the pass before, and the passes run overlapped, `lag` rows
    // apart. Every body still sees the same moves in the same order, so the result is the same to the
    // bit, but the processor has many independent joints at hand instead of one per vector.
    int lag = 0; // 0: the passes run one after the other
    L.every.assign(rows * (W / 4), 0);
    if (count > 0 && passes > 1) {
        bool overlap = true;
        L.first_row.assign(size_t(bodies), -1);
        int reach = 0;
        for (size_t q = 0; q < rows; ++q)
            for (int t = 0; t < count; ++t) {
                if (q >= sets[t].joints.size()) continue;
                size_t c = q * W + size_t(t);
                int necess = L.necess[c];
                // A joint that takes some of the later passes but not all has no place in the overlap.
                if (necess >= 0 && necess < passes - 1) overlap = false;
                if (necess >= passes - 1) L.every[q * (W / 4) + size_t(t / 4)] |= uint8_t(1u << (t % 4));
                for (int body : {L.a[c], L.b[c]}) {
                    int& first = L.first_row[size_t(body)];
                    if (first < 0) first = int(q);
                    reach = std::max(reach, int(q) - first);
                }
            }
        // The overlapped passes keep each vector's four islands side by side, a body of each at the
        // same place: the lanes of every vector's row must join the bodies at the same places of their
        // islands (as the links of equal chains do).
        L.at_a.assign(rows * (W / 4), 0);
        L.at_b.assign(rows * (W / 4), 0);
        for (size_t q = 0; q < rows && overlap; ++q)
            for (int v = 0; v < W; v += 4) {
                size_t cv = q * (W / 4) + size_t(v / 4);
                bool seen = false;
                for (int l = 0; l < 4; ++l) {
                    if (!(L.every[cv] & (1u << l))) continue;
                    size_t c = q * W + size_t(v + l);
                    int first = L.first[size_t(v + l)];
                    int at_a = L.a[c] - first, at_b = L.b[c] - first;
                    if (seen && (at_a != L.at_a[cv] || at_b != L.at_b[cv])) overlap = false;
                    L.at_a[cv] = at_a;
                    L.at_b[cv] = at_b;
                    seen = true;
                }
            }
        lag = reach + 1;
        if (!overlap || size_t(lag) >= rows) lag = 0;
    }
    bool turned = true;
    int passes_done = 0;
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), hundredth = _mm_set1_ps(0.01f);
    // The B bodies of the last row held in registers for the next row of a chain, per vector.
    __m128 held_x[W / 4], held_y[W / 4];
    const int* held_at[W / 4] = {};
    Vec2* pos = L.pos.data();
    int* hits = L.hits.data();
    // One vector of joints: both ends (A from the registers when the last row of a chain left it there),
    // the line between the anchors and its length (0 taken as 0.01).
    struct Lanes {
        __m128 ax, ay, bx, by, dx, dy, len;
    };
    auto measure = [&](size_t c, int vi, const int* ia, const int* ib) {
        Lanes r;
        if (held_at[vi]) {
            r.ax = held_x[vi];
            r.ay = held_y[vi];
        } else {
            gather(pos, ia, r.ax, r.ay);
        }
        gather(pos, ib, r.bx, r.by);
        r.dx = _mm_sub_ps(_mm_add_ps(r.bx, _mm_loadu_ps(&L.off_bx[c])),
                          _mm_add_ps(r.ax, _mm_loadu_ps(&L.off_ax[c])));
        r.dy = _mm_sub_ps(_mm_add_ps(r.by, _mm_loadu_ps(&L.off_by[c])),
                          _mm_add_ps(r.ay, _mm_loadu_ps(&L.off_ay[c])));
        r.len = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(r.dx, r.dx), _mm_mul_ps(r.dy, r.dy)));
        r.len = pick(_mm_cmpeq_ps(r.len, zero), hundredth, r.len);
        return r;
    };
    // A goes back to the bodies; B too, unless the next row of the chain takes it from the registers.
    auto store = [&](size_t q, int vi, const int* ia, const int* ib, const Lanes& r) {
        scatter(pos, ia, r.ax, r.ay);
        if (L.chained[q * (W / 4) + size_t(vi)]) {
            held_x[vi] = r.bx;
            held_y[vi] = r.by;
            held_at[vi] = ib;
        } else {
            scatter(pos, ib, r.bx, r.by);
            held_at[vi] = nullptr;
        }
    };
    // The angle proposals of the lanes that took part, and their clanks.
    auto count_hits = [&](int mask, size_t c, const int* ia, const int* ib, int pass) {
        for (int m = mask; m != 0; m &= m - 1) {
            int l = __builtin_ctz(unsigned(m));
            ++hits[ia[l]];
            ++hits[ib[l]];
            if (int slot = L.clank[c + size_t(l)]; slot >= 0)
                clanks.push_back({pass, slot, m_joints[slot]->body_b()});
        }
    };
    if (lag > 0 && count > 0 && steady_from_start == (1u << count) - 1u) {
        // Every island steady from the start: every pass overlapped, and the first pass's end only marks
        // the bodies that took the shortcut there.
        turn_anchors();
        for (int t = 0; t < count; ++t)
            for (size_t i = 0; i < sets[t].bodies.size(); ++i)
                if (took_shortcut[size_t(L.first[size_t(t)]) + i]) sets[t].bodies[i].applied = true;
        overlapped_passes(L, sets, count, int(rows), passes, lag);
        passes_done = passes;
    }
    for (int pass = passes_done; pass < passes; ++pass) {
        if (turned) turn_anchors();
        turned = false;
        const __m128i before = _mm_set1_epi32(pass - 1);
        for (size_t q = 0; q < rows; ++q) {
            for (int v = 0; v < W; v += 4) {
                const size_t c = q * W + size_t(v);
                const int vi = v / 4;
                if (L.plain[q * (W / 4) + size_t(vi)]) {
                    // Four rods that take every pass: the general form below with every lane taking
                    // part and k = 1, which it multiplies by exactly.
                    const int* ia = &L.a[c];
                    const int* ib = &L.b[c];
                    Lanes r = measure(c, vi, ia, ib);
                    __m128 f = _mm_sub_ps(one, _mm_div_ps(_mm_loadu_ps(&L.radius[c]), r.len));
                    __m128 cx = _mm_mul_ps(r.dx, f), cy = _mm_mul_ps(r.dy, f);
                    __m128 wa = _mm_loadu_ps(&L.pull_a[c]);
                    __m128 wb = _mm_loadu_ps(&L.pull_b[c]);
                    r.ax = _mm_add_ps(r.ax, _mm_mul_ps(cx, wa));
                    r.ay = _mm_add_ps(r.ay, _mm_mul_ps(cy, wa));
                    r.bx = _mm_sub_ps(r.bx, _mm_mul_ps(cx, wb));
                    r.by = _mm_sub_ps(r.by, _mm_mul_ps(cy, wb));
                    store(q, vi, ia, ib, r);
                    count_hits(0xf & int(counted >> v), c, ia, ib, pass);
                    continue;
                }
                __m128 took = _mm_castsi128_ps(
                    _mm_cmpgt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&L.necess[c])), before));
                if (_mm_movemask_ps(took) == 0) {
                    if (held_at[vi]) scatter(pos, held_at[vi], held_x[vi], held_y[vi]);
                    held_at[vi] = nullptr;
                    continue;
                }
                const int* ia = &L.a[c];
                const int* ib = &L.b[c];
                Lanes r = measure(c, vi, ia, ib);
                const __m128 len = r.len;
                const __m128 radius = _mm_loadu_ps(&L.radius[c]);
                const __m128 rope =
                    _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&L.rope[c])));
                // k = clamp(1 - (radius - len), 0, 1) for ropes, 1 for rods.
                __m128 k = _mm_sub_ps(one, _mm_sub_ps(radius, len));
                k = pick(_mm_cmplt_ps(k, zero), zero, pick(_mm_cmpgt_ps(k, one), one, k));
                k = pick(rope, k, one);
                // A slack rope does nothing at all; a rope no longer than its length only turns.
                const __m128 go = _mm_andnot_ps(_mm_and_ps(rope, _mm_cmpeq_ps(k, zero)), took);
                const __m128 move = _mm_andnot_ps(_mm_and_ps(rope, _mm_cmple_ps(len, radius)), go);
                __m128 f = _mm_sub_ps(one, _mm_div_ps(radius, len));
                __m128 cx = _mm_mul_ps(r.dx, f), cy = _mm_mul_ps(r.dy, f);
                __m128 wa = _mm_mul_ps(_mm_loadu_ps(&L.pull_a[c]), k);
                __m128 wb = _mm_mul_ps(_mm_loadu_ps(&L.pull_b[c]), k);
                r.ax = pick(move, _mm_add_ps(r.ax, _mm_mul_ps(cx, wa)), r.ax);
                r.ay = pick(move, _mm_add_ps(r.ay, _mm_mul_ps(cy, wa)), r.ay);
                r.bx = pick(move, _mm_sub_ps(r.bx, _mm_mul_ps(cx, wb)), r.bx);
                r.by = pick(move, _mm_sub_ps(r.by, _mm_mul_ps(cy, wb)), r.by);
                store(q, vi, ia, ib, r);
                count_hits(_mm_movemask_ps(go) & int(counted >> v), c, ia, ib, pass);
            }
        }
        for (int t = 0; t < count; ++t) {
            // A pass in which no joint of the island took part proposes nothing (the first pass still
            // poses, for what earlier steps left proposed).
            if (pass > last_pass[t] && pass > 0) continue;
            if (steady & (1u << t)) continue;
            bool plain = true; // every body kept its angle by the shortcut below
            int* h = hits + L.first[size_t(t)];
            for (JointIslands::FlatBody& f : sets[t].bodies) {
                int n = *h;
                *h++ = 0;
                // Nothing proposed, and nothing left proposed to pose a body by.
                if (n == 0 && (f.count == 0 || !f.posed)) continue;
                // One or two proposals of its own angle from nothing leave a body's angle as it is
                // (a + a is exact, and so is halving it), unless the sum would overflow or the angle is
                // a negative zero (0 + -0 is +0).
                const uint32_t bits = std::bit_cast<uint32_t>(f.angle);
                if (f.posed && f.count == 0 && n <= 2 && std::bit_cast<uint32_t>(f.sum) == 0 &&
                    bits != 0x80000000u && std::fabs(f.angle) < 1e38f) {
                    f.applied = true;
                    continue;
                }
                plain = false;
                float sum = f.sum;
                for (int k = 0; k < n; ++k) sum += f.angle;
                int proposals = f.count + n;
                if (!f.posed || proposals == 0) {
                    f.sum = sum;
                    f.count = proposals;
                    continue;
                }
                float angle = sum / float(proposals);
                if (std::bit_cast<uint32_t>(angle) != bits) {
                    f.rot = Mat22::from_angle(angle);
                    turned = true;
                }
                f.angle = angle;
                f.sum = 0;
                f.count = 0;
                f.applied = true;
            }
            if (pass == 0 && plain && may_steady[t]) steady |= 1u << t;
        }
        counted = ~steady;
    }
    for (int t = 0; t < count; ++t)
        for (size_t i = 0; i < sets[t].bodies.size(); ++i)
            sets[t].bodies[i].pos = L.pos[size_t(L.first[size_t(t)]) + i];
}

namespace {

// The overlapped passes' view of a group: its rows in vectors of four lanes, and the places of each
// vector's islands side by side (see overlapped_passes).
struct SideRows {
    static constexpr int W = 16; // lanes per row
    static constexpr int V = W / 4;
    size_t base[V + 1]; // per vector: where its places begin
    float* xs;
    float* ys;
    const uint8_t* every;
    const int *at_a, *at_b;
    const float *off_ax, *off_ay, *off_bx, *off_by, *radius, *pull_a, *pull_b;
    int rows, passes, lag;

    // The rows taken at this turn, from the earliest pass.
    int first_pass(int turn) const { return turn < rows ? 0 : (turn - rows + lag) / lag; }
    int last_pass(int turn) const { return std::min(passes - 1, turn / lag); }
};

// One vector of row q: the rods' form of run_flat_lanes, on the lanes set in `lanes`; the others write
// back what they read.
inline __attribute__((always_inline)) void side_row4(const SideRows& s, size_t q, int vi, int lanes) {
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), hundredth = _mm_set1_ps(0.01f);
    const size_t cv = q * SideRows::V + size_t(vi);
    const size_t c = q * SideRows::W + size_t(vi) * 4;
    const size_t ia = s.base[vi] + 4 * size_t(s.at_a[cv]);
    const size_t ib = s.base[vi] + 4 * size_t(s.at_b[cv]);
    const __m128 ax = _mm_loadu_ps(s.xs + ia), ay = _mm_loadu_ps(s.ys + ia);
    const __m128 bx = _mm_loadu_ps(s.xs + ib), by = _mm_loadu_ps(s.ys + ib);
    __m128 dx =
        _mm_sub_ps(_mm_add_ps(bx, _mm_loadu_ps(s.off_bx + c)), _mm_add_ps(ax, _mm_loadu_ps(s.off_ax + c)));
    __m128 dy =
        _mm_sub_ps(_mm_add_ps(by, _mm_loadu_ps(s.off_by + c)), _mm_add_ps(ay, _mm_loadu_ps(s.off_ay + c)));
    __m128 len = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
    len = pick(_mm_cmpeq_ps(len, zero), hundredth, len);
    __m128 f = _mm_sub_ps(one, _mm_div_ps(_mm_loadu_ps(s.radius + c), len));
    __m128 cx = _mm_mul_ps(dx, f), cy = _mm_mul_ps(dy, f);
    __m128 wa = _mm_loadu_ps(s.pull_a + c);
    __m128 wb = _mm_loadu_ps(s.pull_b + c);
    __m128 nax = _mm_add_ps(ax, _mm_mul_ps(cx, wa));
    __m128 nay = _mm_add_ps(ay, _mm_mul_ps(cy, wa));
    __m128 nbx = _mm_sub_ps(bx, _mm_mul_ps(cx, wb));
    __m128 nby = _mm_sub_ps(by, _mm_mul_ps(cy, wb));
    if (lanes != 0xf) {
        const __m128 took = _mm_castsi128_ps(
            _mm_set_epi32(-((lanes >> 3) & 1), -((lanes >> 2) & 1), -((lanes >> 1) & 1), -(lanes & 1)));
        nax = pick(took, nax, ax);
        nay = pick(took, nay, ay);
        nbx = pick(took, nbx, bx);
        nby = pick(took, nby, by);
    }
    _mm_storeu_ps(s.xs + ia, nax);
    _mm_storeu_ps(s.ys + ia, nay);
    _mm_storeu_ps(s.xs + ib, nbx);
    _mm_storeu_ps(s.ys + ib, nby);
}

void side_turns(const SideRows& s) {
    const int turns = s.rows + s.lag * (s.passes - 1);
    for (int turn = 0; turn < turns; ++turn)
        for (int k = s.first_pass(turn), last = s.last_pass(turn); k <= last; ++k) {
            const size_t q = size_t(turn - s.lag * k);
            for (int vi = 0; vi < SideRows::V; ++vi)
                if (int lanes = s.every[q * SideRows::V + size_t(vi)]) side_row4(s, q, vi, lanes);
        }
}

#define ZV_AVX __attribute__((target("avx"), always_inline)) inline
ZV_AVX __m256 pick8(__m256 mask, __m256 yes, __m256 no) {
    return _mm256_or_ps(_mm256_and_ps(mask, yes), _mm256_andnot_ps(mask, no));
}
ZV_AVX __m256 load2(const float* lo, const float* hi) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(lo)), _mm_loadu_ps(hi), 1);
}
ZV_AVX void store2(float* lo, float* hi, __m256 v) {
    _mm_storeu_ps(lo, _mm256_castps256_ps128(v));
    _mm_storeu_ps(hi, _mm256_extractf128_ps(v, 1));
}
#undef ZV_AVX

// The same with two vectors in one eight-wide vector where the processor has them. The eight-wide
// square root and division round each lane as the four-wide ones do, and no step is fused, so the
// result is the same to the bit.
__attribute__((target("avx"))) void side_turns_avx(const SideRows& s) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), hundredth = _mm256_set1_ps(0.01f);
    const int turns = s.rows + s.lag * (s.passes - 1);
    for (int turn = 0; turn < turns; ++turn)
        for (int k = s.first_pass(turn), last = s.last_pass(turn); k <= last; ++k) {
            const size_t q = size_t(turn - s.lag * k);
            for (int vi = 0; vi < SideRows::V; vi += 2) {
                const size_t cv = q * SideRows::V + size_t(vi);
                const int lanes_lo = s.every[cv], lanes_hi = s.every[cv + 1];
                if (lanes_lo == 0 || lanes_hi == 0) {
                    if (lanes_lo) side_row4(s, q, vi, lanes_lo);
                    if (lanes_hi) side_row4(s, q, vi + 1, lanes_hi);
                    continue;
                }
                const size_t c = q * SideRows::W + size_t(vi) * 4;
                const size_t ia_lo = s.base[vi] + 4 * size_t(s.at_a[cv]);
                const size_t ib_lo = s.base[vi] + 4 * size_t(s.at_b[cv]);
                const size_t ia_hi = s.base[vi + 1] + 4 * size_t(s.at_a[cv + 1]);
                const size_t ib_hi = s.base[vi + 1] + 4 * size_t(s.at_b[cv + 1]);
                const __m256 ax = load2(s.xs + ia_lo, s.xs + ia_hi), ay = load2(s.ys + ia_lo, s.ys + ia_hi);
                const __m256 bx = load2(s.xs + ib_lo, s.xs + ib_hi), by = load2(s.ys + ib_lo, s.ys + ib_hi);
                __m256 dx = _mm256_sub_ps(_mm256_add_ps(bx, _mm256_loadu_ps(s.off_bx + c)),
                                          _mm256_add_ps(ax, _mm256_loadu_ps(s.off_ax + c)));
                __m256 dy = _mm256_sub_ps(_mm256_add_ps(by, _mm256_loadu_ps(s.off_by + c)),
                                          _mm256_add_ps(ay, _mm256_loadu_ps(s.off_ay + c)));
                __m256 len = _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)));
                len = pick8(_mm256_cmp_ps(len, zero, _CMP_EQ_OQ), hundredth, len);
                __m256 f = _mm256_sub_ps(one, _mm256_div_ps(_mm256_loadu_ps(s.radius + c), len));
                __m256 cx = _mm256_mul_ps(dx, f), cy = _mm256_mul_ps(dy, f);
                __m256 wa = _mm256_loadu_ps(s.pull_a + c);
                __m256 wb = _mm256_loadu_ps(s.pull_b + c);
                __m256 nax = _mm256_add_ps(ax, _mm256_mul_ps(cx, wa));
                __m256 nay = _mm256_add_ps(ay, _mm256_mul_ps(cy, wa));
                __m256 nbx = _mm256_sub_ps(bx, _mm256_mul_ps(cx, wb));
                __m256 nby = _mm256_sub_ps(by, _mm256_mul_ps(cy, wb));
                if ((lanes_lo & lanes_hi) != 0xf) {
                    const int lanes = lanes_lo | (lanes_hi << 4);
                    const __m256 took = _mm256_castsi256_ps(_mm256_set_epi32(
                        -((lanes >> 7) & 1), -((lanes >> 6) & 1), -((lanes >> 5) & 1), -((lanes >> 4) & 1),
                        -((lanes >> 3) & 1), -((lanes >> 2) & 1), -((lanes >> 1) & 1), -(lanes & 1)));
                    nax = pick8(took, nax, ax);
                    nay = pick8(took, nay, ay);
                    nbx = pick8(took, nbx, bx);
                    nby = pick8(took, nby, by);
                }
                store2(s.xs + ia_lo, s.xs + ia_hi, nax);
                store2(s.ys + ia_lo, s.ys + ia_hi, nay);
                store2(s.xs + ib_lo, s.xs + ib_hi, nbx);
                store2(s.ys + ib_lo, s.ys + ib_hi, nby);
            }
        }
}

} // namespace

// The passes of a group steady from the start (see run_flat_lanes): pass k's row q is taken at turn
// q + lag * k, beside the rows of the other passes that fall on that turn, which share no body with it.
// The bodies are laid out by vector, the four islands' bodies at each place side by side, so that a row
// reads and writes its four A and four B bodies as whole vectors.
void PhysicsWorld::overlapped_passes(JointIslands::Lanes& L, const JointIslands::Scratch* sets, int count,
                                     int rows, int passes, int lag) const {
    static_assert(SideRows::W == kJointGroup, "the overlapped passes take the groups' rows");
    constexpr int V = SideRows::V;
    SideRows s;
    s.base[0] = 0;
    for (int vi = 0; vi < V; ++vi) {
        size_t places = 0;
        for (int l = 0; l < 4; ++l)
            if (int t = vi * 4 + l; t < count) places = std::max(places, sets[t].bodies.size());
        s.base[vi + 1] = s.base[vi] + 4 * places;
    }
    L.side_x.assign(s.base[V], 0.0f);
    L.side_y.assign(s.base[V], 0.0f);
    for (int t = 0; t < count; ++t) {
        const Vec2* from = L.pos.data() + L.first[size_t(t)];
        size_t at = s.base[t / 4] + size_t(t % 4);
        for (size_t i = 0; i < sets[t].bodies.size(); ++i, at += 4) {
            L.side_x[at] = from[i].x;
            L.side_y[at] = from[i].y;
        }
    }
    s.xs = L.side_x.data();
    s.ys = L.side_y.data();
    s.every = L.every.data();
    s.at_a = L.at_a.data();
    s.at_b = L.at_b.data();
    s.off_ax = L.off_ax.data();
    s.off_ay = L.off_ay.data();
    s.off_bx = L.off_bx.data();
    s.off_by = L.off_by.data();
    s.radius = L.radius.data();
    s.pull_a = L.pull_a.data();
    s.pull_b = L.pull_b.data();
    s.rows = rows;
    s.passes = passes;
    s.lag = lag;
    if (m_wide_lanes)
        side_turns_avx(s);
    else
        side_turns(s);
    for (int t = 0; t < count; ++t) {
        Vec2* to = L.pos.data() + L.first[size_t(t)];
        size_t at = s.base[t / 4] + size_t(t % 4);
        for (size_t i = 0; i < sets[t].bodies.size(); ++i, at += 4) to[i] = Vec2(L.side_x[at], L.side_y[at]);
    }
}

bool PhysicsWorld::wide_lanes_available() {
    return __builtin_cpu_supports("avx");
}

void PhysicsWorld::finish_flat_island(JointIslands::Scratch& sc, int worker) {
    for (size_t k = 0; k < sc.owners.size(); ++k) {
        Body* b = sc.owners[k];
        const JointIslands::FlatBody& f = sc.bodies[k];
        b->position() = f.pos;
        b->angle() = f.angle;
        b->m_angle_sum = f.sum;
        b->m_angle_count = f.count;
        if (f.applied && !b->rotation_is_of(f.angle)) {
            b->m_rotation = f.rot;
            b->m_rotation_angle = f.angle;
        }
    }
    m_islands.updates[size_t(worker)] += sc.updates;
}

void PhysicsWorld::run_joint_group(int group, int worker, const StepContext& step) {
    JointIslands::Scratch* sets = m_islands.scratch.data() + size_t(worker) * kJointGroup;
    int ready = 0;
    int end = std::min(m_islands.count(), (group + 1) * kJointGroup);
    for (int island = group * kJointGroup; island < end; ++island) {
        if (m_flat_joints && prepare_flat_island(island, sets[ready]))
            ++ready;
        else
            run_joint_island(island, worker, step);
    }
    if (ROUND_WORLD)
        run_flat_islands(sets, ready, worker);
    else
        run_flat_lanes(sets, ready, worker);
    for (int t = 0; t < ready; ++t) finish_flat_island(sets[t], worker);
}

void PhysicsWorld::run_joint_island(int island, int worker, const StepContext& step) {
    JointIslands& is = m_islands;
    const int* first = is.joints.data() + is.joint_start[size_t(island)];
    const int* last = is.joints.data() + is.joint_start[size_t(island) + 1];
    Body* const* posed = is.bodies.data() + is.body_start[size_t(island)];
    Body* const* posed_end = is.bodies.data() + is.body_start[size_t(island) + 1];
    uint64_t updates = 0;
    std::vector<JointIslands::Clank>& clanks = is.clanks[size_t(worker)];
    for (int pass = 0; pass < PH_JOINT_ITTERATIONS; ++pass) {
        bool any = false;
        for (const int* j = first; j != last; ++j) {
            Joint* joint = m_joints[*j];
            if (!joint || joint->m_necess < pass) continue;
            any = true;
            ++updates;
            bool clank = false;
            if (!joint->update(step, &clank)) drop_buffered_joint(*j);
            if (clank) clanks.push_back({pass, *j, joint->body_b()});
        }
        // A pass in which no joint of the island took part proposes nothing (the first pass still
        // poses, for what earlier steps left proposed).
        if (!any && pass > 0) continue;
        for (Body* const* b = posed; b != posed_end; ++b) (*b)->apply_accumulated();
    }
    is.updates[size_t(worker)] += updates;
}

void PhysicsWorld::phase_joints(const StepContext& step) {
    float dt = step.step();
    if (m_joint_count > 0) {
        if (!joint_islands_hold()) {
            ++m_step_mark;
            if (m_step_mark == 0) ++m_step_mark;
            for (int i = 0; i < m_body_count; ++i)
                if (Body* b = m_bodies[i]) b->m_buffer_mark = m_step_mark;
            build_joint_islands();
        }
        JointIslands& is = m_islands;
        int workers = m_workers.threads();
        is.clanks.resize(size_t(workers));
        is.scratch.resize(size_t(workers) * kJointGroup);
        is.lanes.resize(size_t(workers));
        is.updates.assign(size_t(workers), 0);
        for (auto& c : is.clanks) c.clear();
        // Small sets of joints are not worth waking the threads for; the result is the same.
        int groups = (is.count() + kJointGroup - 1) / kJointGroup;
        if (is.joints.size() < 256) {
            for (int g = 0; g < groups; ++g) run_joint_group(g, 0, step);
        } else {
            m_workers.run(groups, [this, &step](int g, int worker) { run_joint_group(g, worker, step); });
        }
        for (uint64_t u : is.updates) m_stats.joint_updates += u;
        // The chains' clanks sound in the order the joints were taken in one pass after another.
        std::vector<JointIslands::Clank>& all = is.clanks[0];
        for (size_t w = 1; w < is.clanks.size(); ++w)
            all.insert(all.end(), is.clanks[w].begin(), is.clanks[w].end());
        std::sort(all.begin(), all.end(), [](const JointIslands::Clank& x, const JointIslands::Clank& y) {
            return x.pass != y.pass ? x.pass < y.pass : x.joint < y.joint;
        });
        for (const JointIslands::Clank& c : all)
            if (c.body) play_chain_clank(c.body);
    }
    // Bodies no joint reaches: what an earlier step left proposed becomes their pose, as the first
    // pass would have made it.
    // Then every body's velocity is its move in this step (each body's own pose alone goes into it, so
    // one walk over the buffer does both), and the same walk notes the bodies fast enough to need the
    // ray below (a ray moves only its own body, so no later velocity depends on it).
    std::vector<int>& fast = m_fast_bodies;
    fast.clear();
    auto lines = [](Body* b) {
        ask(b);
        ask(&b->m_active);
        ask(&b->m_angle_count);
        ask(&b->m_state);
        ask(&b->m_mesh);
        ask(&b->m_layer);
    };
    for (int i = 0; i < m_body_count; ++i) {
        ask_ahead(m_bodies, i, m_body_count, lines);
        Body* b = m_bodies[i];
        if (!b || !b->is_active()) continue;
        if (b->m_angle_count != 0 || b->m_pos_count != 0) b->apply_accumulated();
        if (is_body(b)) b->update_velocity(dt);
        if (b->m_layer == 0 || !b->m_mesh) continue;
        Vec2 moved = b->velocity() * dt;
        const float moved2 = moved.x * moved.x + moved.y * moved.y;
        // The limit is never below 22, so a body that moved less needs no look at its mesh (a line
        // of its own, far from the body's).
        if (!(moved2 > 22.0f * 22.0f)) continue;
        float limit = clamp(2 * b->m_mesh->m_radius, 22, 999);
        if (moved2 > limit * limit) fast.push_back(i);
    }
    // A body so fast that it would pass right through a thin wall in one step is put back where its
    // path leaves the wall, so that this step's collision phase finds the blow.
    m_stats.rays += fast.size();
    m_ray_index.ready = false;
    m_ray_index.in_use = g_physics_broad_phase && m_body_count > 64;
    for (int i : fast) {
        Body* b = m_bodies[i];
        Vec2 before = b->position();
        cast_ray(b, b->old_position(), b->position());
        if (m_ray_index.ready && !(b->position() == before)) m_ray_index.wide.push_back(i);
    }
    m_ray_index.in_use = false;
    m_ray_index.ready = false;
}

// One pair of the collision phase, as the all-pairs loop hands it over: false when body a is no longer
// active, which ends its row. `touched` tells whether anything may have moved, woken or reshaped the
// two bodies: a pair that collided, or one that may have picked something up.
inline bool PhysicsWorld::collide_pair(Body* a, int j, const StepContext& step, bool& touched) {
    touched = false;
    if (!a->is_active()) return false;
    Body* b = m_bodies[j];
    if (!b || !b->is_active() || b->m_layer == 0) return true;
    ++m_stats.pairs_considered;
    float dt = step.step();
    // Items may be picked up, by the filter or on contact, and a body of a machine may pick one up.
    touched = ((a->m_meta | b->m_meta) & META_ITEM) != 0 || !a->m_owner.is_null() || !b->m_owner.is_null();
    if (!a->collision_filter(b, dt)) return true;
    bool hit;
    if (uint32_t(a->m_code) > uint32_t(b->m_code))
        hit = a->collide(b, step);
    else
        hit = b->collide(a, step);
    if (hit) {
        ++m_stats.contacts;
        touched = true;
    }
    return true;
}

void PhysicsWorld::collide_all_pairs(const StepContext& step) {
    for (int i = 0; i < m_body_count; ++i) {
        Body* a = m_bodies[i];
        if (!a || !a->is_active() || a->m_layer == 0) continue;
        bool touched;
        for (int j = i + 1; j < m_body_count; ++j)
            if (!collide_pair(a, j, step, touched)) break;
    }
}

void PhysicsWorld::collide_broad_phase(const StepContext& step) {
    BroadPhase& bp = m_broad_phase;
    bp.update(m_bodies, m_body_count);
    int built_at = 0;
    // The lines the filter and the narrow phase read of a body: the flags, the mass and the pose's
    // address, the layer and the mesh's, then the pose and the mesh once those addresses have come.
    auto lines = [](Body* b) {
        ask(b);
        ask(&b->m_active);
        ask(&b->m_joints);
        ask(&b->m_sprite);
        ask(&b->m_rotation);
        ask(&b->m_mass);
        ask(&b->m_cur_fCoR);
        ask(&b->m_meta);
        ask(&b->m_layer);
        ask(&b->m_fury);
        ask(&b->m_contact_normal);
    };
    auto far_lines = [](Body* b) {
        if (phState* s = b->m_state) ask(&s->m_pos);
        if (const Mesh* m = b->m_mesh) ask(m);
    };
    // A row's own body and the candidates it will be handed; rows of loose bodies are left to come.
    auto ask_row = [this, &bp](int r, auto what) {
        if (r >= m_body_count) return;
        if (Body* b = m_bodies[r]) what(b);
        if (r >= bp.built_count() || bp.is_loose(r)) return;
        for (const int* c = bp.row_begin(r); c != bp.row_end(r); ++c)
            if (*c < m_body_count && !bp.likely_far(r, *c))
                if (Body* b = m_bodies[*c]) what(b);
    };
    for (int i = 0; i < m_body_count; ++i) {
        ask_row(i + kAheadObject, lines);
        ask_row(i + kAheadState, far_lines);
        // Bodies pushed far by earlier contacts are tested against every later body; when many are,
        // the pairs are made again from where the bodies are now (rows already done stay done), at
        // most once per eighth of the rows.
        int loose = int(bp.loose().size()) + (m_body_count - bp.built_count());
        if (loose > 32 && loose * 16 > m_body_count && (i - built_at) * 8 > m_body_count) {
            bp.build(m_bodies, m_body_count);
            built_at = i;
        }
        Body* a = m_bodies[i];
        if (!a || !a->is_active() || a->m_layer == 0) continue;
        int j = i;
        bool full = bp.is_loose(i);
        const int* c = full ? nullptr : bp.row_begin(i);
        const int* ce = full ? nullptr : bp.row_end(i);
        bool row_open = true;
        while (row_open) {
            int next;
            if (full) {
                next = j + 1;
            } else {
                while (c < ce && *c <= j) ++c;
                next = c < ce ? *c : INT_MAX;
                const std::vector<int>& loose = bp.loose();
                auto l = std::upper_bound(loose.begin(), loose.end(), j);
                if (l != loose.end()) next = std::min(next, *l);
                next = std::min(next, std::max(j + 1, bp.built_count()));
            }
            if (next >= m_body_count) break;
            j = next;
            // A loose body's row is tested against every later body, but not against those whose box
            // lies surely apart from it.
            if (full && bp.surely_apart(a, j)) continue;
            // A candidate now surely out of the filter's reach is passed over without reading it (body
            // a as the pairs before left it); the far ones are not fetched ahead either.
            if (!full && !(a->m_meta & META_ITEM) && bp.surely_far(j, a->position(), a->mesh_radius()))
                continue;
            bool touched;
            row_open = collide_pair(a, j, step, touched);
            if (touched) {
                bp.check_moved(i);
                bp.check_moved(j);
            }
            if (!full && bp.is_loose(i)) full = true;
        }
    }
}

void PhysicsWorld::phase_framing() {
    // The frames noted by the forces phase, then those among the bodies added since.
    for (int i : m_frames)
        if (Body* b = m_bodies[i]) static_cast<Frame*>(b)->framing();
    for (int i = m_frames_seen; i < m_body_count; ++i) {
        Body* b = m_bodies[i];
        if (b && is_a(b, FRAME_CODE)) static_cast<Frame*>(b)->framing();
    }
    auto lines = [](Body* b) {
        ask(b);
        ask(&b->m_owner);
        ask(&b->m_glare1);
        ask(&b->m_state);
        ask(&b->m_motionblured);
        ask(&b->m_fury);
    };
    for (int i = 0; i < m_body_count; ++i) {
        ask_ahead(m_bodies, i, m_body_count, lines);
        // The history's place is read nearer still, from a line asked for here.
        if (i + kAheadState < m_body_count)
            if (Body* b = m_bodies[i + kAheadState])
                if (phState* s = b->m_state) ask(&s->m_history_index);
        if (i + 2 < m_body_count)
            if (Body* b = m_bodies[i + 2])
                if (phState* s = b->m_state) ask(&s->m_history[s->m_history_index]);
        Body* b = m_bodies[i];
        if (b && is_body(b)) b->update_motion_blur();
    }
}

void PhysicsWorld::step(const StepContext& step, int update_channel, int joints_channel,
                        int collide_channel) {
    if (m_body_count == 0) return;
    m_stats = PhysicsStepStats();
    {
        ChannelScope update(update_channel);
        Log::write(3, 2, "\t1.Common forces");
        phase_forces(step);
        Log::write(3, 2, "\t2.Integrate");
        phase_integrate(step);
    }
    Log::write(3, 2, "\t3.Update joints");
    {
        ChannelScope joints(joints_channel);
        phase_joints(step);
    }
    m_collision_pairs = 0;
    Log::write(3, 2, "\t4.Collisions");
    {
        ChannelScope collide(collide_channel);
        if (m_settle) m_settling.open();
        if (g_physics_broad_phase)
            collide_broad_phase(step);
        else
            collide_all_pairs(step);
        m_settling.close();
        if (m_settle) m_settling.settle(kContactSettlePasses, step);
    }
    Log::write(3, 2, "\t5.Framing");
    phase_framing();
    m_place_index.ready = false;
}
