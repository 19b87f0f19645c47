// The physics step on four headless scenes at several sizes, beside Box2D on the same scenes:
// (a) boxes raining onto a floor, (b) a pyramid settling, (c) hanging chains of 20 links, (d) bullets
// fired at thin walls. The engines run side by side, step by step (which goes first alternates), so
// that the load of a shared machine falls on both alike; the game's step is timed with the filling of
// its frame buffers, as the game runs it. Each scene runs several times (5 by default) and prints the
// median and the range of the runs' mean step times and of their ratios, then work counts and quality.
// Box2D runs without its continuous collision everywhere, and with it on the bullets: the game's own
// continuous collision is the anti-tunnelling ray cast by a body that moves more than its size in a
// step: like a Box2D bullet, but chosen by speed, and with no time-of-impact sub-steps. The pyramid's
// figure counts only the steps on which every body of both engines is awake. It never fails: it only
// prints.
#include "app/registration.h"
#include "app/app.h"
#include "core/config.h"
#include "core/frame_buffers.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/maths.h"
#include "core/mesh.h"
#include "core/node.h"
#include "app/pre_task.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "physics/collide.h"
#include "physics/joint.h"
#include "physics/physic_task.h"
#include "physics/physics_world.h"
#include "scene/sg.h"

#ifdef ZARVOLETH_WITH_BOX2D
#include <box2d/box2d.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float DT = 0.02f;
// Box2D works in metres: 20 game units are one metre. Both worlds keep y downward (gravity +y).
constexpr float SCALE = 1.0f / 20.0f;

enum SceneKind { RAIN, PYRAMID, CHAINS, BULLETS };
const char* scene_name(SceneKind k) {
    static const char* names[] = {"a rain", "b pyramid", "c chains", "d bullets"};
    return names[k];
}

// A scene as both engines build it: polygons in local frames, poses, velocities and joints.
struct Shape {
    std::vector<Vec2> verts;
    Vec2 pos;
    Vec2 vel;
    float density = 1;
    bool is_static = false;
    bool bullet = false;
    bool collides = true;
    bool point = false; // one vertex: the game's bullets
};
struct Rod {
    int a, b;
    float length;
};
struct Scene {
    std::vector<Shape> shapes;
    std::vector<Rod> rods;
    int steps = 250;
    float wall_x = 0;         // bullets: the walls' x
    std::vector<int> watched; // pyramid: top body; bullets: the bullets
};

std::vector<Vec2> box_verts(float w, float h) {
    Mesh m;
    m.make_ellipse(4, 0.707f * w, 0.707f * h);
    return m.m_vertices;
}

uint32_t g_seed = 12345;
float rnd(float lo, float hi) {
    g_seed = g_seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(g_seed >> 8) / float(1u << 24);
}

Scene make_scene(SceneKind kind, int n) {
    Scene s;
    g_seed = 12345;
    auto wall = [&](float x, float y, float w, float h) {
        Shape f;
        f.verts = box_verts(w, h);
        f.pos = Vec2(x, y);
        f.is_static = true;
        f.density = 0;
        s.shapes.push_back(f);
    };
    switch (kind) {
    case RAIN: {
        float width = std::max(800.0f, std::sqrt(float(n)) * 60);
        wall(0, 1000, width + 200, 40);
        for (int i = 0; i < n; ++i) {
            Shape b;
            b.verts = box_verts(rnd(12, 24), rnd(12, 24));
            b.pos = Vec2(rnd(-width / 2, width / 2), rnd(-2000, 900));
            b.vel = Vec2(0, rnd(0, 100));
            s.shapes.push_back(b);
        }
        break;
    }
    case PYRAMID: {
        int rows = 1;
        while (rows * (rows + 1) / 2 < n) ++rows;
        float size = 20;
        wall(0, 1000, rows * size * 1.2f + 200, 40);
        int made = 0;
        for (int r = 0; r < rows && made < n; ++r) {
            int count = rows - r;
            for (int c = 0; c < count && made < n; ++c, ++made) {
                Shape b;
                b.verts = box_verts(size, size);
                b.pos = Vec2((c - (count - 1) * 0.5f) * size * 1.05f, 1000 - 20 - size * 0.5f - r * size);
                s.shapes.push_back(b);
                s.watched = {int(s.shapes.size()) - 1};
            }
        }
        s.steps = 500; // ten seconds
        break;
    }
    case CHAINS: {
        int chains = std::max(1, n / 20);
        for (int c = 0; c < chains; ++c) {
            float x = (c - chains / 2) * 30.0f;
            wall(x, 0, 8, 8);
            int prev = int(s.shapes.size()) - 1;
            for (int l = 0; l < 20; ++l) {
                Shape b;
                b.verts = box_verts(6, 6);
                b.pos = Vec2(x + 10.0f * (l + 1), 0); // laid out sideways: they fall and swing
                b.collides = false;
                s.shapes.push_back(b);
                int cur = int(s.shapes.size()) - 1;
                s.rods.push_back({prev, cur, 10});
                prev = cur;
            }
        }
        break;
    }
    case BULLETS: {
        s.wall_x = 400;
        float height = std::max(400.0f, n * 8.0f);
        for (int w = 0; w < 4; ++w) wall(s.wall_x, -height / 2 + height * (w + 0.5f) / 4, 4, height / 4);
        for (int i = 0; i < n; ++i) {
            Shape b;
            b.verts = {Vec2(0, 0)}; // the guns fire points
            b.point = true;
            b.pos = Vec2(rnd(-400, 0), -height / 2 + height * (i + 0.5f) / n);
            b.vel = Vec2(rnd(1500, 4000), 0);
            b.density = 200;
            b.bullet = true;
            s.shapes.push_back(b);
            s.watched.push_back(int(s.shapes.size()) - 1);
        }
        s.steps = 50;
        break;
    }
    }
    return s;
}

struct Pose {
    Vec2 pos;
    float angle;
};

// Work counts and quality figures of one run of one engine.
struct Result {
    double pairs = 0, near = 0, contacts = 0, joint_updates = 0; // per step
    // Per step: the game's anti-tunnelling rays; Box2D's time-of-impact pass in ms.
    double ccd = 0;
    float penetration = 0;
    float drift = 0;
    float stretch = 0;
    int passed = 0;
    uint32_t state =
        0; // a hash of every final pose, to see at a glance that a change left the step as it was
};

uint32_t hash_poses(const std::vector<Pose>& poses) {
    uint32_t h = 2166136261u;
    for (const Pose& p : poses)
        for (float f : {p.pos.x, p.pos.y, p.angle}) {
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            for (int k = 0; k < 4; ++k) h = (h ^ ((bits >> (8 * k)) & 0xffu)) * 16777619u;
        }
    return h;
}

// Largest overlap of any two colliding shapes at their final poses, in game units.
float max_penetration(const Scene& s, const std::vector<Pose>& poses) {
    struct Item {
        float lo, hi;
        int i;
    };
    std::vector<Item> items;
    std::vector<float> radius(s.shapes.size());
    for (size_t i = 0; i < s.shapes.size(); ++i) {
        if (!s.shapes[i].collides) continue;
        float r = 0;
        for (const Vec2& v : s.shapes[i].verts) r = std::max(r, std::sqrt(v.x * v.x + v.y * v.y));
        radius[i] = r;
        items.push_back({poses[i].pos.x - r, poses[i].pos.x + r, int(i)});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.lo < b.lo; });
    float worst = 0;
    for (size_t a = 0; a < items.size(); ++a)
        for (size_t b = a + 1; b < items.size() && items[b].lo <= items[a].hi; ++b) {
            int i = items[a].i, j = items[b].i;
            if (s.shapes[i].is_static && s.shapes[j].is_static) continue;
            Vec2 d = poses[i].pos - poses[j].pos;
            float rr = radius[i] + radius[j];
            if (d.x * d.x + d.y * d.y > rr * rr) continue;
            Vec2 normal;
            float t = 0;
            Mat22 ri = Mat22::from_angle(poses[i].angle), rj = Mat22::from_angle(poses[j].angle);
            if (collide_polygons(s.shapes[i].verts.data(), int(s.shapes[i].verts.size()), poses[i].pos,
                                 Vec2(), ri, s.shapes[j].verts.data(), int(s.shapes[j].verts.size()),
                                 poses[j].pos, Vec2(), rj, normal, t) &&
                t <= 0)
                worst = std::max(worst, -t);
        }
    return worst;
}

void quality(const Scene& s, const std::vector<Pose>& start, const std::vector<Pose>& end, Result& r) {
    r.penetration = max_penetration(s, end);
    if (!s.watched.empty() && s.wall_x == 0) r.drift = end[s.watched[0]].pos.y - start[s.watched[0]].pos.y;
    for (const Rod& rod : s.rods) {
        Vec2 d = end[rod.b].pos - end[rod.a].pos;
        r.stretch =
            std::max(r.stretch, std::fabs(std::sqrt(d.x * d.x + d.y * d.y) - rod.length) / rod.length);
    }
    if (s.wall_x != 0)
        for (int i : s.watched)
            if (end[i].pos.x > s.wall_x) ++r.passed;
}

double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

int moving_count(const Scene& s) {
    int moving = 0;
    for (const Shape& sh : s.shapes) moving += sh.is_static ? 0 : 1;
    return moving;
}

// ---- the game's engine ----

// The game's world holding one scene, stepped as the game steps it: the pre-physics task fills the
// frame's buffers, then the physics task steps them. The game has one world: one of these at a time.
class GameRun {
  public:
    explicit GameRun(const Scene& s) : m_scene(s), m_moving(moving_count(s)) {
        g_physics_broad_phase = true;
        m_sg = std::make_unique<SG>();
        Node* world = new Node();
        m_sg->add_to_root(world);
        m_pre = std::make_unique<PreTask>();
        m_physics = std::make_unique<PhysicTask>();
        LOW_ATITUDE = 100000;
        g_awake_count = 0;
        for (const Shape& sh : s.shapes) {
            Body* b = new Body();
            b->setup(sh.pos.x, sh.pos.y, "");
            for (const Vec2& v : sh.verts) b->m_mesh->add_vertex(v);
            b->m_fDensity = sh.density;
            b->post_load();
            b->old_position() = sh.pos - sh.vel * DT;
            if (!sh.collides) b->m_layer = 0;
            m_sg->add(b, 0);
            m_bodies.push_back(b);
        }
        for (const Rod& rod : s.rods)
            m_bodies[rod.a]->create_joint(m_bodies[rod.a], m_bodies[rod.b], 0, rod.length, 0, 1.0f, 0, 0, 0,
                                          0, 0, 0, 0, 999, true, Joint::FOREVER, false, "", false);
        m_start = poses();
        g_game_dt = g_prev_game_dt = DT;
    }
    ~GameRun() {
        m_physics.reset();
        m_pre.reset();
        m_sg.reset();
        g_physics_world.clear();
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // One step, buffer fill included; its time in ms.
    double step() {
        auto t0 = std::chrono::steady_clock::now();
        m_pre->update();
        m_physics->update();
        double ms = ms_since(t0);
        m_result.pairs += g_physics_stats.pairs_considered;
        m_result.near += g_collision_pairs;
        m_result.contacts += g_physics_stats.contacts;
        m_result.joint_updates += g_physics_stats.joint_updates;
        m_result.ccd += g_physics_stats.rays;
        ++m_steps;
        return ms;
    }
    bool all_awake() const {
        int awake = 0;
        for (size_t k = 0; k < m_bodies.size(); ++k)
            awake += !m_scene.shapes[k].is_static && !m_bodies[k]->is_static();
        return awake == m_moving;
    }
    Result finish() {
        Result r = m_result;
        double n = std::max(1, m_steps);
        r.pairs /= n;
        r.near /= n;
        r.contacts /= n;
        r.joint_updates /= n;
        r.ccd /= n;
        std::vector<Pose> end = poses();
        quality(m_scene, m_start, end, r);
        r.state = hash_poses(end);
        return r;
    }

  private:
    std::vector<Pose> poses() const {
        std::vector<Pose> p;
        for (Body* b : m_bodies) p.push_back({b->position(), b->angle()});
        return p;
    }
    const Scene& m_scene;
    int m_moving;
    std::unique_ptr<SG> m_sg;
    std::unique_ptr<PreTask> m_pre;
    std::unique_ptr<PhysicTask> m_physics;
    std::vector<Body*> m_bodies;
    std::vector<Pose> m_start;
    Result m_result;
    int m_steps = 0;
};

// ---- Box2D ----

#ifdef ZARVOLETH_WITH_BOX2D
class Box2DRun {
  public:
    static constexpr int VELOCITY_ITERATIONS = 8, POSITION_ITERATIONS = 3;

    Box2DRun(const Scene& s, bool continuous) : m_scene(s) {
        m_world = std::make_unique<b2World>(b2Vec2(0, PH_G * SCALE));
        m_world->SetContinuousPhysics(continuous);
        for (const Shape& sh : s.shapes) {
            b2BodyDef bd;
            bd.type = sh.is_static ? b2_staticBody : b2_dynamicBody;
            bd.position.Set(sh.pos.x * SCALE, sh.pos.y * SCALE);
            bd.linearVelocity.Set(sh.vel.x * SCALE, sh.vel.y * SCALE);
            bd.bullet = sh.bullet;
            b2Body* body = m_world->CreateBody(&bd);
            b2PolygonShape shape;
            b2CircleShape dot; // Box2D has no point shapes: the smallest circle it keeps stable
            dot.m_radius = 1.0f * SCALE;
            b2FixtureDef fd;
            if (sh.point) {
                fd.shape = &dot;
            } else {
                std::vector<b2Vec2> pts;
                for (const Vec2& v : sh.verts) pts.push_back(b2Vec2(v.x * SCALE, v.y * SCALE));
                shape.Set(pts.data(), int32(pts.size()));
                fd.shape = &shape;
            }
            fd.density = sh.is_static ? 0 : sh.density;
            // Equal materials on both sides, so the two engines' mixing rules give the same values.
            fd.friction = 0.2f;
            fd.restitution = 0.3f;
            if (!sh.collides) fd.filter.maskBits = 0;
            body->CreateFixture(&fd);
            m_bodies.push_back(body);
        }
        for (const Rod& rod : s.rods) {
            b2DistanceJointDef jd;
            jd.Initialize(m_bodies[rod.a], m_bodies[rod.b], m_bodies[rod.a]->GetPosition(),
                          m_bodies[rod.b]->GetPosition());
            jd.length = jd.minLength = jd.maxLength = rod.length * SCALE;
            jd.collideConnected = false;
            m_world->CreateJoint(&jd);
        }
        m_start = poses();
    }

    double step() {
        auto t0 = std::chrono::steady_clock::now();
        m_world->Step(DT, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
        double ms = ms_since(t0);
        int touching = 0;
        for (b2Contact* c = m_world->GetContactList(); c; c = c->GetNext())
            if (c->IsTouching()) ++touching;
        m_result.pairs += m_world->GetContactCount(); // pairs whose boxes overlap, each tested every step
        m_result.contacts += touching;
        m_result.joint_updates +=
            double(m_world->GetJointCount()) * (VELOCITY_ITERATIONS + POSITION_ITERATIONS);
        m_result.ccd += m_world->GetProfile().solveTOI;
        ++m_steps;
        return ms;
    }
    bool all_awake() const {
        for (size_t k = 0; k < m_bodies.size(); ++k)
            if (!m_scene.shapes[k].is_static && !m_bodies[k]->IsAwake()) return false;
        return true;
    }
    Result finish() {
        Result r = m_result;
        double n = std::max(1, m_steps);
        r.pairs /= n;
        r.contacts /= n;
        r.joint_updates /= n;
        r.ccd /= n;
        quality(m_scene, m_start, poses(), r);
        return r;
    }

  private:
    std::vector<Pose> poses() const {
        std::vector<Pose> p;
        // The game's angle turns the other way: its rotation is (cos, sin, -sin, cos).
        for (b2Body* b : m_bodies)
            p.push_back({Vec2(b->GetPosition().x / SCALE, b->GetPosition().y / SCALE), -b->GetAngle()});
        return p;
    }
    const Scene& m_scene;
    std::unique_ptr<b2World> m_world;
    std::vector<b2Body*> m_bodies;
    std::vector<Pose> m_start;
    Result m_result;
    int m_steps = 0;
};
#endif

// The engines compared: the game, Box2D without continuous collision, Box2D with it (bullets only).
enum Engine { GAME, BOX2D_DC, BOX2D_CCD, ENGINES };

// One run of a scene: every engine's step times and work, and which steps count.
struct Run {
    std::vector<double> times[ENGINES];
    std::vector<bool> counted; // the pyramid: every body of every engine awake; elsewhere every step
    Result results[ENGINES];
    bool ran[ENGINES] = {};
    double mean(Engine e) const {
        double sum = 0;
        int n = 0;
        for (size_t i = 0; i < times[e].size(); ++i)
            if (counted[i]) {
                sum += times[e][i];
                ++n;
            }
        return n > 0 ? sum / n : 0;
    }
    int counted_steps() const { return int(std::count(counted.begin(), counted.end(), true)); }
};

Run run_scene(SceneKind kind, const Scene& s) {
    Run run;
    bool ccd = kind == BULLETS;
    GameRun game(s);
    run.ran[GAME] = true;
#ifdef ZARVOLETH_WITH_BOX2D
    Box2DRun discrete(s, false);
    std::unique_ptr<Box2DRun> continuous;
    if (ccd) continuous = std::make_unique<Box2DRun>(s, true);
    run.ran[BOX2D_DC] = true;
    run.ran[BOX2D_CCD] = ccd;
#endif
    for (int i = 0; i < s.steps; ++i) {
        // Which engine steps first alternates, so that neither always finds the caches as the other
        // left them.
        double t[ENGINES] = {};
        auto step_game = [&] { t[GAME] = game.step(); };
        auto step_box2d = [&] {
#ifdef ZARVOLETH_WITH_BOX2D
            t[BOX2D_DC] = discrete.step();
            if (continuous) t[BOX2D_CCD] = continuous->step();
#endif
        };
        if (i % 2 == 0) {
            step_game();
            step_box2d();
        } else {
            step_box2d();
            step_game();
        }
        for (int e = 0; e < ENGINES; ++e) run.times[e].push_back(t[e]);
        bool counted = true;
        if (kind == PYRAMID) {
            counted = game.all_awake();
#ifdef ZARVOLETH_WITH_BOX2D
            counted = counted && discrete.all_awake();
#endif
        }
        run.counted.push_back(counted);
    }
    run.results[GAME] = game.finish();
#ifdef ZARVOLETH_WITH_BOX2D
    run.results[BOX2D_DC] = discrete.finish();
    if (continuous) run.results[BOX2D_CCD] = continuous->finish();
#endif
    return run;
}

// The median and the range of a few figures.
struct Spread {
    double median = 0, lo = 0, hi = 0;
};
Spread spread(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.lo = v.front();
    s.hi = v.back();
    return s;
}

const char* engine_name(Engine e) {
    static const char* names[] = {"game", "box2d dc", "box2d ccd"};
    return names[e];
}

void print_scene(SceneKind kind, int total, const std::vector<Run>& runs) {
    auto per_run = [&](auto f) {
        std::vector<double> v;
        for (const Run& r : runs) v.push_back(f(r));
        return spread(v);
    };
    Spread steps = per_run([](const Run& r) { return double(r.counted_steps()); });
    char counted[32];
    std::snprintf(counted, sizeof counted, "%.0f/%zu", steps.median, runs[0].counted.size());
    Spread game = per_run([](const Run& r) { return r.mean(GAME); });
    std::printf("%-10s %5d %-9s | %-9s %8.3f %8.3f %8.3f |\n", scene_name(kind), total, counted,
                engine_name(GAME), game.median, game.lo, game.hi);
    for (Engine e : {BOX2D_DC, BOX2D_CCD}) {
        if (!runs[0].ran[e]) continue;
        Spread box = per_run([e](const Run& r) { return r.mean(e); });
        Spread ratio = per_run([e](const Run& r) {
            double b = r.mean(e);
            return b > 0 ? r.mean(GAME) / b : 0.0;
        });
        std::printf("%-10s %5d %-9s | %-9s %8.3f %8.3f %8.3f | %6.2f %6.2f %6.2f\n", scene_name(kind), total,
                    counted, engine_name(e), box.median, box.lo, box.hi, ratio.median, ratio.lo, ratio.hi);
    }
    std::fflush(stdout);
}

void print_work(SceneKind kind, int total, const std::vector<Run>& runs) {
    for (int e = 0; e < ENGINES; ++e) {
        if (!runs[0].ran[e]) continue;
        const Result& r = runs[0].results[e];
        // The game's result is the same in every run; a mark says when it is not.
        bool same = true;
        for (const Run& other : runs) same = same && other.results[e].state == r.state;
        char state[16] = "";
        if (e == GAME) std::snprintf(state, sizeof state, "%08x%s", r.state, same ? "" : "*");
        std::printf("%-10s %5d %-9s | %9.0f %7.0f %8.0f %9.0f %7.2f | %7.2f %7.2f %6.3f %5d | %s\n",
                    scene_name(kind), total, engine_name(Engine(e)), r.pairs, r.near, r.contacts,
                    r.joint_updates, r.ccd, r.penetration, r.drift, r.stretch, r.passed, state);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    // Arguments: sizes, scene letters (a..d) to run only those scenes, --runs N.
    std::vector<int> sizes;
    std::string scenes;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (argv[i][0] >= 'a' && argv[i][0] <= 'd')
            scenes += argv[i];
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty()) sizes = {1000, 3000, 6000};
    // ZARVOLETH_JOINT_THREADS=1 runs the joint islands on one thread.
    if (const char* t = std::getenv("ZARVOLETH_JOINT_THREADS"))
        g_physics_world.m_workers.set_threads(std::atoi(t));
    if (scenes.empty()) scenes = "abcd";
    sqrt_cash_create();
    if (engine_create(0x152)) g_engine->random_seed(1);
    DBG_LOG_DEPTH = -1; // keep the step's trace lines out of the timing

    std::vector<std::pair<SceneKind, int>> cases;
    std::vector<Scene> built;
    for (SceneKind kind : {RAIN, PYRAMID, CHAINS, BULLETS}) {
        if (scenes.find(char('a' + int(kind))) == std::string::npos) continue;
        for (int n : sizes) {
            // The frame's buffer holds 6000 bodies: floors, walls and anchors count too.
            int dynamic = n;
            Scene s = make_scene(kind, dynamic);
            while (int(s.shapes.size()) > PHYSICS_BUFFER_SIZE && dynamic > 0) {
                dynamic -= int(s.shapes.size()) - PHYSICS_BUFFER_SIZE;
                if (kind == CHAINS) dynamic -= dynamic % 20;
                s = make_scene(kind, dynamic);
            }
            cases.push_back({kind, n});
            built.push_back(std::move(s));
        }
    }
    std::vector<std::vector<Run>> results(cases.size());
    std::printf("%d runs of each scene, the engines stepped in turn\n\n", runs);
    std::printf("%-10s %5s %-9s | %-9s %8s %8s %8s | %6s %6s %6s\n", "scene", "N", "steps", "engine", "ms",
                "lo", "hi", "ratio", "lo", "hi");
    for (size_t c = 0; c < cases.size(); ++c) {
        for (int r = 0; r < runs; ++r) results[c].push_back(run_scene(cases[c].first, built[c]));
        print_scene(cases[c].first, int(built[c].shapes.size()), results[c]);
    }
    std::printf("\n%-10s %5s %-9s | %9s %7s %8s %9s %7s | %7s %7s %6s %5s | %s\n", "scene", "N", "engine",
                "pairs", "near", "contacts", "joint upd", "ccd", "pen", "drift", "stretch", "pass", "state");
    for (size_t c = 0; c < cases.size(); ++c)
        print_work(cases[c].first, int(built[c].shapes.size()), results[c]);
    std::printf(
        "\n"
        "ms: the median of the runs' mean step time (lo, hi: the range over the runs); the game's step\n"
        "includes the filling of its frame buffers. ratio: game / Box2D, per run, then its median and\n"
        "range. steps: the steps counted (the median over the runs) of the steps run: all, except in\n"
        "the pyramid, where only the steps on which every body of both engines is awake count (Box2D's\n"
        "whole pyramid is one island that sleeps at once). box2d dc: Box2D without its continuous\n"
        "collision, the like-for-like baseline where the game casts few rays or none; box2d ccd: with\n"
        "it (time of impact for moving bodies against static ones, bullets against all), run on the\n"
        "bullets, where every shot is both a Box2D bullet and a game body that casts its ray.\n"
        "Second table (first run): pairs: pairs handed to the collision filter per step (Box2D:\n"
        "contacts kept by its broad phase); near: of those, pairs within the filter's reach (both\n"
        "radii + 5), the least a broad phase of the game's could hand over; joint upd: joint solver\n"
        "updates per step; ccd: the game's anti-tunnelling rays per step, Box2D's ms per step in its\n"
        "time-of-impact pass. pen: largest overlap of two shapes at the end (units); drift: top of the\n"
        "pyramid after 10 s (units, + is down); stretch: largest relative length error of a chain\n"
        "link; pass: bullets beyond the wall. state: a hash of the game's final poses (equal hashes:\n"
        "the same result bit for bit; * when the runs differ). N counts every body, static ones\n"
        "included, up to the frame buffer's 6000. Arguments: sizes (default 1000 3000 6000), scene\n"
        "letters a-d, --runs N.\n");
    if (g_engine) g_engine->release();
    return 0;
}
