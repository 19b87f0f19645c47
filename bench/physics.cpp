// The physics step on four headless scenes at several sizes, beside Box2D on the same scenes:
// (a) boxes raining onto a floor, (b) a pyramid settling, (c) hanging chains of 20 links, (d) bullets
// fired at thin walls. Prints step times (mean, 95th percentile), work counts and quality figures.
// Box2D runs twice: with its continuous collision (time of impact for every moving body against the
// static ones, and for bullets against everything) and without it. The game's own continuous collision
// is the anti-tunnelling ray cast by a body that moves more than its size in a step: like a Box2D
// bullet, but chosen by speed, and with no time-of-impact sub-steps. It never fails: it only prints.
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

struct Result {
    double mean_ms = 0, p95_ms = 0;
    // The awake phase (until nine tenths of the game's moving bodies sleep) and the resting phase after.
    double awake_mean = 0, awake_p95 = 0, rest_mean = 0, rest_p95 = 0;
    int awake_steps = 0;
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

void mean_p95(std::vector<double> t, double& mean, double& p95) {
    mean = p95 = 0;
    if (t.empty()) return;
    double sum = 0;
    for (double x : t) sum += x;
    mean = sum / t.size();
    std::sort(t.begin(), t.end());
    p95 = t[std::min(t.size() - 1, size_t(t.size() * 0.95))];
}

// Times of the whole run and of its two phases; `awake_steps` splits them.
void finish_times(const std::vector<double>& t, Result& r, int awake_steps) {
    r.awake_steps = std::min(awake_steps, int(t.size()));
    mean_p95(t, r.mean_ms, r.p95_ms);
    mean_p95(std::vector<double>(t.begin(), t.begin() + r.awake_steps), r.awake_mean, r.awake_p95);
    mean_p95(std::vector<double>(t.begin() + r.awake_steps, t.end()), r.rest_mean, r.rest_p95);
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

// ---- the game's engine ----

Result run_game(const Scene& s, bool broad_phase = true) {
    Result r;
    g_physics_broad_phase = broad_phase;
    auto sg = std::make_unique<SG>();
    Node* world = new Node();
    sg->add_to_root(world);
    auto pre = std::make_unique<PreTask>();
    auto physics = std::make_unique<PhysicTask>();
    LOW_ATITUDE = 100000;
    g_awake_count = 0;
    std::vector<Body*> bodies;
    for (const Shape& sh : s.shapes) {
        Body* b = new Body();
        b->setup(sh.pos.x, sh.pos.y, "");
        for (const Vec2& v : sh.verts) b->m_mesh->add_vertex(v);
        b->m_fDensity = sh.density;
        b->post_load();
        b->old_position() = sh.pos - sh.vel * DT;
        if (!sh.collides) b->m_layer = 0;
        sg->add(b, 0);
        bodies.push_back(b);
    }
    for (const Rod& rod : s.rods)
        bodies[rod.a]->create_joint(bodies[rod.a], bodies[rod.b], 0, rod.length, 0, 1.0f, 0, 0, 0, 0, 0, 0, 0,
                                    999, true, Joint::FOREVER, false, "", false);
    auto poses = [&] {
        std::vector<Pose> p;
        for (Body* b : bodies) p.push_back({b->position(), b->angle()});
        return p;
    };
    std::vector<Pose> start = poses();
    std::vector<double> times;
    g_game_dt = g_prev_game_dt = DT;
    int moving = 0;
    for (const Shape& sh : s.shapes) moving += sh.is_static ? 0 : 1;
    r.awake_steps = s.steps;
    for (int i = 0; i < s.steps; ++i) {
        pre->update();
        auto t0 = std::chrono::steady_clock::now();
        physics->update();
        auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (r.awake_steps == s.steps) {
            int awake = 0;
            for (size_t k = 0; k < bodies.size(); ++k)
                awake += !s.shapes[k].is_static && !bodies[k]->is_static();
            if (awake * 10 < moving) r.awake_steps = i + 1;
        }
        r.pairs += g_physics_stats.pairs_considered;
        r.near += g_collision_pairs;
        r.contacts += g_physics_stats.contacts;
        r.joint_updates += g_physics_stats.joint_updates;
        r.ccd += g_physics_stats.rays;
    }
    r.pairs /= s.steps;
    r.near /= s.steps;
    r.contacts /= s.steps;
    r.joint_updates /= s.steps;
    r.ccd /= s.steps;
    finish_times(times, r, r.awake_steps);
    quality(s, start, poses(), r);
    r.state = hash_poses(poses());
    physics.reset();
    pre.reset();
    sg.reset();
    g_physics_world.clear();
    g_physics_broad_phase = true;
    return r;
}

// ---- Box2D ----

#ifdef ZARVOLETH_WITH_BOX2D
Result run_box2d(const Scene& s, int awake_steps, bool continuous) {
    Result r;
    b2World world(b2Vec2(0, PH_G * SCALE));
    world.SetContinuousPhysics(continuous);
    std::vector<b2Body*> bodies;
    for (const Shape& sh : s.shapes) {
        b2BodyDef bd;
        bd.type = sh.is_static ? b2_staticBody : b2_dynamicBody;
        bd.position.Set(sh.pos.x * SCALE, sh.pos.y * SCALE);
        bd.linearVelocity.Set(sh.vel.x * SCALE, sh.vel.y * SCALE);
        bd.bullet = sh.bullet;
        b2Body* body = world.CreateBody(&bd);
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
        bodies.push_back(body);
    }
    for (const Rod& rod : s.rods) {
        b2DistanceJointDef jd;
        jd.Initialize(bodies[rod.a], bodies[rod.b], bodies[rod.a]->GetPosition(),
                      bodies[rod.b]->GetPosition());
        jd.length = jd.minLength = jd.maxLength = rod.length * SCALE;
        jd.collideConnected = false;
        world.CreateJoint(&jd);
    }
    auto poses = [&] {
        std::vector<Pose> p;
        for (b2Body* b : bodies) {
            // The game's angle turns the other way: its rotation is (cos, sin, -sin, cos).
            p.push_back({Vec2(b->GetPosition().x / SCALE, b->GetPosition().y / SCALE), -b->GetAngle()});
        }
        return p;
    };
    std::vector<Pose> start = poses();
    std::vector<double> times;
    const int velocity_iterations = 8, position_iterations = 3;
    for (int i = 0; i < s.steps; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        world.Step(DT, velocity_iterations, position_iterations);
        auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        int touching = 0;
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching()) ++touching;
        r.pairs += world.GetContactCount(); // pairs whose boxes overlap, each tested every step
        r.contacts += touching;
        r.joint_updates += double(world.GetJointCount()) * (velocity_iterations + position_iterations);
        r.ccd += world.GetProfile().solveTOI;
    }
    r.pairs /= s.steps;
    r.contacts /= s.steps;
    r.joint_updates /= s.steps;
    r.ccd /= s.steps;
    finish_times(times, r, awake_steps);
    quality(s, start, poses(), r);
    return r;
}
#endif

void print_row(const char* engine, SceneKind kind, int n, const Result& r) {
    std::printf(
        "%-10s %-8s %5d | %8.3f %8.3f | %4d %7.3f %7.3f | %7.3f %7.3f | %9.0f %7.0f %8.0f %9.0f %7.2f | "
        "%7.2f %7.2f %6.3f %5d | %08x\n",
        scene_name(kind), engine, n, r.mean_ms, r.p95_ms, r.awake_steps, r.awake_mean, r.awake_p95,
        r.rest_mean, r.rest_p95, r.pairs, r.near, r.contacts, r.joint_updates, r.ccd, r.penetration, r.drift,
        r.stretch, r.passed, r.state);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    // Arguments: sizes, and scene letters (a..d) to run only those scenes.
    std::vector<int> sizes;
    std::string scenes;
    bool cold = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cold") == 0)
            cold = true;
        else if (argv[i][0] >= 'a' && argv[i][0] <= 'd')
            scenes += argv[i];
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty()) sizes = {100, 500, 1000, 2000, 4000, 6000};
    // ZARVOLETH_JOINT_THREADS=1 runs the joint islands on one thread.
    if (const char* t = std::getenv("ZARVOLETH_JOINT_THREADS"))
        g_physics_world.m_workers.set_threads(std::atoi(t));
    if (scenes.empty()) scenes = "abcd";
    sqrt_cash_create();
    if (engine_create(0x152)) g_engine->random_seed(1);
    DBG_LOG_DEPTH = -1; // keep the step's trace lines out of the timing

    std::printf(
        "%-10s %-8s %5s | %8s %8s | %4s %7s %7s | %7s %7s | %9s %7s %8s %9s %7s | %7s %7s %6s %5s | %8s\n",
        "scene", "engine", "N", "mean ms", "p95 ms", "wake", "awake", "a p95", "rest", "r p95", "pairs",
        "near", "contacts", "joint upd", "ccd", "pen", "drift", "stretch", "pass", "state");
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
            int total = int(s.shapes.size());
            // Both engines first run a few steps of the scene untimed: the first step of a cold process
            // pays for the first touch of every working buffer (the game keeps them from level to level),
            // which would otherwise be most of a short phase's 95th percentile. --cold leaves it out.
            if (!cold) {
                Scene warm = s;
                warm.steps = 3;
                run_game(warm);
#ifdef ZARVOLETH_WITH_BOX2D
                run_box2d(warm, warm.steps, true);
                run_box2d(warm, warm.steps, false);
#endif
            }
            Result game = run_game(s);
            print_row("game", kind, total, game);
            // The plain all-pairs loop, for scale, where it still finishes in reasonable time.
            if (n <= 2000 && (kind == RAIN || kind == BULLETS))
                print_row("all-pair", kind, total, run_game(s, false));
#ifdef ZARVOLETH_WITH_BOX2D
            // Box2D with its continuous collision, then without; a ratio row against each.
            auto ratio = [](double g, double b) { return b > 0 ? g / b : 0.0; };
            auto print_ratio = [&](const char* name, const Result& box2d) {
                std::printf("%-10s %-8s %5d | %8.2f %8.2f | %4s %7.2f %7.2f | %7.2f %7.2f |\n",
                            scene_name(kind), name, total, ratio(game.mean_ms, box2d.mean_ms),
                            ratio(game.p95_ms, box2d.p95_ms), "", ratio(game.awake_mean, box2d.awake_mean),
                            ratio(game.awake_p95, box2d.awake_p95), ratio(game.rest_mean, box2d.rest_mean),
                            ratio(game.rest_p95, box2d.rest_p95));
            };
            Result box2d = run_box2d(s, game.awake_steps, true);
            print_row("box2d", kind, total, box2d);
            Result discrete = run_box2d(s, game.awake_steps, false);
            print_row("box2d dc", kind, total, discrete);
            print_ratio("ratio", box2d);
            print_ratio("ratio dc", discrete);
#endif
        }
    }
    std::printf(
        "wake: steps of the awake phase (until fewer than a tenth of the game's moving bodies are awake;\n"
        "Box2D's times are split at the same step); awake, a p95: mean and 95th percentile ms of those\n"
        "steps; rest, r p95: of the resting steps after. ratio: game / Box2D. state: a hash of the final\n"
        "poses (equal hashes: the same result bit for bit). box2d: Box2D with its continuous collision\n"
        "(time of impact for moving bodies against static ones, bullets against all); box2d dc: without\n"
        "it (discrete steps only); ratio, ratio dc: the game against each. ccd: the game's continuous\n"
        "collision, anti-tunnelling rays cast per step by bodies moving more than their size; Box2D's,\n"
        "ms per step in its time-of-impact pass. The game's rays match Box2D's bullets (the d scene,\n"
        "where every shot is both); elsewhere the game casts few rays or none, so box2d dc is the\n"
        "like-for-like baseline there.\n"
        "pen: largest overlap of two shapes at the end (units); drift: top of the pyramid after 10 s\n"
        "(units, + is down); stretch: largest relative length error of a chain link; pass: bullets\n"
        "beyond the wall. pairs: pairs handed to the collision filter per step (Box2D: contacts kept\n"
        "by its broad phase); near: of those, pairs within the filter's reach (both radii + 5), the\n"
        "least a broad phase of the game's could hand over; joint upd: joint solver updates per step.\n"
        "all-pair: the game's step with the plain all-pairs loop instead of the sort-and-sweep (same\n"
        "results bit for bit). N counts\n"
        "every body, static ones included, up to the frame buffer's 6000. Each engine first runs three\n"
        "untimed steps of every scene (--cold: not).\n");
    if (g_engine) g_engine->release();
    return 0;
}
