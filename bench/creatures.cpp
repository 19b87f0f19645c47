// Creatures thinking among many bodies: 6000 bodies (walls, loose boxes, route points and 30 creatures in
// two camps), timing per frame the AI task plus the creatures' force step, beside the same scene with the
// creatures' thinking switched off (the floor). The force step stands in for the pilots' force code: the
// body's forces and, for a thinking creature that avoids, its avoidance at a speed-sized radius.
// A second scene puts 100 walking people (wanderers on a long stand) and 10 machines with banners among
// the same bodies, timing the thinking, the whole physics step, and the people's look for ground ahead
// through the world's box query beside a walk over the whole table.
// Then the same for computer pilots fighting: 30 armed pilots in two camps among the same bodies, some of
// them loot and loose weapons, timing the AI task plus the pilots' own force law (avoidance, look-ahead
// ray, damping), beside the same scene with nobody at the controls; and the pilots' search for loot on
// the way, walking the whole table with a sight ray per candidate beside rejecting by distance first;
// and one look-ahead ray per pilot through the world's place index beside the same ray walking every body
// (the same end point expected), between the physics steps where thinking and the force law cast them.
// Then the fight reactions: each pilot's blade reports a hit on the next pilot once a frame, timed with
// the reactions on beside the hook left empty.
// Then the line-up of a fight: 4 players and 12 grunts of rank 10 spawned around an arena's centre (a
// spawned pilot is 100 to 250 bodies with its parts, gripper, banner, weapon and plates), timing the
// line-up itself, then each frame's AI and physics step, with the bodies it made.
// Then the fighting pilots with the physics step and the damage popups: every blow's number is a label body
// that the physics step moves and that the frame's drawing counts down, with DBG_LABLES on and off, timing
// the whole frame (thinking, forces, physics, the labels' frame) and counting the world's bodies at the end.
// Last the bosses: a polyp boss on its spawn body, a machine boss and a pair of gear rims with their wheel
// plates, timing the whole frame (thinking and the physics step) beside the same arena empty.
// It never fails: it only prints. Arguments: bodies (6000), creatures (30), frames (300).
#include "actors/ai_task.h"
#include "actors/creature.h"
#include "actors/flag.h"
#include "actors/floater.h"
#include "actors/human.h"
#include "actors/bonus.h"
#include "actors/npc.h"
#include "actors/weapon.h"
#include "app/pre_task.h"
#include "app/registration.h"
#include "content/bosses.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "scenario/line_up.h"
#include "core/config.h"
#include "physics/hooks.h"
#include "ui/lable.h"
#include "core/frame_buffers.h"
#include "core/kernel.h"
#include "core/link.h"
#include "core/log.h"
#include "core/maths.h"
#include "physics/hooks.h"
#include "core/node.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "physics/faction.h"
#include "physics/physic_task.h"
#include "physics/physics_world.h"
#include "scene/sg.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr float DT = 0.02f;
constexpr float FIELD = 1500;    // bodies lie within +-FIELD
constexpr float CAMP = 500;      // creatures lie within +-CAMP, so the camps meet
constexpr int ROUTE_POINTS = 80; // a ring of route points

uint32_t g_seed = 777;
float rnd(float lo, float hi) {
    g_seed = g_seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * float(g_seed >> 8) / float(1u << 24);
}

struct Figures {
    double think_ms = 0; // mean AITask::update per frame
    double force_ms = 0; // mean force step of the creatures per frame
    double p95_ms = 0;   // 95th percentile of the two together
    int attacks = 0;     // attack orders held at the end
    int routes = 0;      // creatures heading for a route point at the end
};

// Hangs the weapon on the pilot's machine.
void arm_pilot(NPC* n, Weapon* w) {
    if (!n->take_weapon(w, false)) std::fprintf(stderr, "a pilot refused its weapon\n");
}

Figures run(int bodies, int creatures, int frames, bool thinking) {
    g_seed = 777;
    float table[8][8] = {};
    table[0][1] = table[1][0] = -100;
    g_faction_table = table;
    g_physics_world.clear();
    auto sg = std::make_unique<SG>();
    Node* world = new Node();
    sg->add_to_root(world);
    auto pre = std::make_unique<PreTask>();
    AITask ai;
    std::vector<Creature*> crowd;
    for (int i = 0; i < creatures; ++i) {
        Creature* c = new Creature();
        c->set_shape(rnd(-CAMP, CAMP), rnd(-CAMP, CAMP), 20, 20, 1, 0, -1);
        c->m_belongs = i % 2;
        c->m_ai = thinking;
        c->m_avoid = true;
        sg->add(c, 0);
        crowd.push_back(c);
    }
    std::vector<Body*> ring;
    for (int i = 0; i < ROUTE_POINTS; ++i) {
        float a = 2 * float(M_PI) * float(i) / ROUTE_POINTS;
        Body* p = new Body();
        p->set_shape(std::cos(a) * 900, std::sin(a) * 900, 4, 4, 0, 0, -1);
        p->m_layer = 0;
        sg->add(p, 0);
        ring.push_back(p);
    }
    for (int i = 0; i < ROUTE_POINTS; ++i) {
        ring[size_t(i)]->m_routs.push_back(new SLink(ring[size_t((i + 1) % ROUTE_POINTS)]));
        ring[size_t(i)]->m_routs.back()->m_rout = 1;
    }
    for (int i = creatures + ROUTE_POINTS; i < bodies; ++i) {
        bool wall = i % 4 == 0;
        Body* b = new Body();
        b->set_shape(rnd(-FIELD, FIELD), rnd(-FIELD, FIELD), wall ? 60 : 12, wall ? 8 : 12, wall ? 0 : 1, 0,
                     -1);
        sg->add(b, 0);
    }
    // A third of the crowd also walks the ring, more weakly than it fights.
    for (int i = 0; i < creatures; i += 3)
        crowd[size_t(i)]->give_order(Order(ORDER_ROUTE, 1e4f, 1, nullptr, nullptr, 0, 0));

    std::vector<double> think_times, force_times, totals;
    g_game_dt = g_prev_game_dt = DT;
    StepContext step(DT);
    for (int f = 0; f < frames; ++f) {
        pre->update();
        auto t0 = std::chrono::steady_clock::now();
        ai.update();
        auto t1 = std::chrono::steady_clock::now();
        for (Creature* c : crowd) {
            if (c->m_ai && c->m_avoid) c->avoid(120);
            c->apply_forces(step);
        }
        auto t2 = std::chrono::steady_clock::now();
        think_times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        force_times.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        totals.push_back(think_times.back() + force_times.back());
    }
    Figures out;
    for (double t : think_times) out.think_ms += t;
    for (double t : force_times) out.force_ms += t;
    out.think_ms /= double(frames);
    out.force_ms /= double(frames);
    std::sort(totals.begin(), totals.end());
    out.p95_ms = totals[size_t(double(totals.size()) * 0.95)];
    for (Creature* c : crowd) {
        for (const Order& o : c->orders) out.attacks += o.type == ORDER_ATTACK;
        out.routes += c->route_point.get() != nullptr;
    }
    sg.reset();
    g_physics_world.clear();
    g_faction_table = nullptr;
    return out;
}

// The look for ground ahead as a walk over the whole table, for comparison with the box query.
bool ground_ahead_by_table(Human* h, float lookahead) {
    const Vec2 q = h->position() + h->steering * (150 * lookahead);
    const bool skip_layer0 = (h->m_layer & 1) != 0;
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || !b->is_active()) continue;
        if (skip_layer0 && b->m_layer == 0) continue;
        if (b->position().y < h->position().y - 10) continue;
        const Vec2 d = b->position() - q;
        const float r = b->mesh_radius() + 50;
        if (d.x * d.x + d.y * d.y <= r * r) return true;
    }
    return false;
}

// The stand lies below the field of loose bodies, as a level's stands lie apart from its arena, so
// that a person's look ahead finds only the stand and the people on it.
constexpr float STAND_Y = FIELD + 300;

struct CrowdFigures {
    double think_ms = 0; // mean AITask::update per frame (the people think and walk)
    double step_ms = 0;  // mean physics step of the whole world per frame
    double index_ms = 0; // making the world's place index once, per frame
    double box_ms = 0;   // one ground look per person through the box query, per frame
    double table_ms = 0; // the same looks over the whole table, per frame
    int disagreements = 0;
    int walking = 0; // people with a walking request or walk at the end
};

CrowdFigures run_crowd(int bodies, int people, int machines, int frames) {
    g_seed = 778;
    float table[8][8] = {};
    g_faction_table = table;
    g_physics_world.clear();
    auto sg = std::make_unique<SG>();
    Node* world = new Node();
    sg->add_to_root(world);
    auto pre = std::make_unique<PreTask>();
    AITask ai;
    int made = 0;
    // The people, spread along the stand they walk on (put last, so a walk over the table meets it last).
    ++made;
    std::vector<Human*> crowd;
    for (int i = 0; i < people; ++i) {
        Human* h = new Human();
        h->set_shape(rnd(-FIELD + 100, FIELD - 100), STAND_Y - 34, 15, 30, 30, 0, 8);
        h->m_animationname = "human_idle1";
        h->m_humantype = 1;
        sg->add(h, 0);
        crowd.push_back(h);
        ++made;
    }
    std::vector<Flag*> flags;
    for (int i = 0; i < machines; ++i) {
        Floater* m = new Floater();
        const float x = rnd(-FIELD, FIELD), y = rnd(-FIELD, 0);
        m->set_shape(x, y, 40, 18, 0, 0, -1);
        m->m_ai = false;
        sg->add(m, 0);
        Flag* f = new Flag();
        f->build(x, y + 20, 45, 51, 5, 5, "flag_gaiadjava", "flag_pole_01", m);
        sg->insert(f, m, false);
        f->m_owner.set(m);
        f->join_holder(m, f, 17);
        flags.push_back(f);
        made += 2 + 25;
    }
    for (int i = made; i < bodies; ++i) {
        bool wall = i % 4 == 0;
        Body* b = new Body();
        b->set_shape(rnd(-FIELD, FIELD), rnd(-FIELD, FIELD), wall ? 60 : 12, wall ? 8 : 12, wall ? 0 : 1, 0,
                     -1);
        sg->add(b, 0);
    }
    Body* stand = new Body();
    stand->set_shape(0, STAND_Y, 2 * FIELD, 40, 0, 0, -1);
    sg->add(stand, 0);
    std::vector<double> think_times, force_times, index_times, box_times, table_times;
    g_game_dt = g_prev_game_dt = DT;
    g_sim_centre = Vec2(0, 0);
    StepContext step(DT);
    CrowdFigures out;
    for (int f = 0; f < frames; ++f) {
        pre->update();
        auto t0 = std::chrono::steady_clock::now();
        ai.update();
        auto t1 = std::chrono::steady_clock::now();
        // The world's place index, made once a frame at its first query and shared by every look.
        g_physics_world.places_changed();
        static std::vector<int> none;
        g_physics_world.bodies_in_box(0, 0, 0, 0, none);
        auto t2 = std::chrono::steady_clock::now();
        int found_box = 0, found_table = 0;
        std::vector<Vec2> kept;
        for (Human* h : crowd) {
            kept.push_back(h->steering);
            h->steering = Vec2(h->position().x > 0 ? 1.0f : -1.0f, 0);
            found_box += h->ground_ahead(0.8f);
        }
        auto t3 = std::chrono::steady_clock::now();
        for (Human* h : crowd) found_table += ground_ahead_by_table(h, 0.8f);
        auto t4 = std::chrono::steady_clock::now();
        for (size_t i = 0; i < crowd.size(); ++i) crowd[i]->steering = kept[i];
        g_physics_world.step(step);
        auto t5 = std::chrono::steady_clock::now();
        out.disagreements += found_box != found_table;
        think_times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        index_times.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        box_times.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
        table_times.push_back(std::chrono::duration<double, std::milli>(t4 - t3).count());
        force_times.push_back(std::chrono::duration<double, std::milli>(t5 - t4).count());
    }
    auto mean = [&](const std::vector<double>& v) {
        double sum = 0;
        for (double t : v) sum += t;
        return sum / double(frames);
    };
    out.think_ms = mean(think_times);
    out.step_ms = mean(force_times);
    out.index_ms = mean(index_times);
    out.box_ms = mean(box_times);
    out.table_ms = mean(table_times);
    for (Human* h : crowd) out.walking += h->m_pending_state == HUMAN_WALK || h->m_anim_state == HUMAN_WALK;
    sg.reset();
    g_physics_world.clear();
    g_faction_table = nullptr;
    return out;
}

struct LineUpFigures {
    double line_up_ms = 0; // building the whole line-up once
    double frame_ms = 0;   // mean AI task plus physics step per frame
    double p95_ms = 0;
    int bodies = 0;   // bodies in the level after the line-up, parts included
    int buffered = 0; // bodies in the physics step's buffer at the end
    int fighters = 0;
};

int count_bodies(Node* node) {
    int n = as_body(node) ? 1 : 0;
    for (Node* child : node->m_children) n += count_bodies(child);
    return n;
}

LineUpFigures run_line_up(int players, int grunts, int rank, int frames) {
    float table[8][8] = {};
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b) table[a][b] = a == b ? 100.0f : -100.0f;
    g_faction_table = table;
    g_physics_world.clear();
    auto sg = std::make_unique<SG>();
    Node* world = new Node();
    sg->add_to_root(world);
    auto pre = std::make_unique<PreTask>();
    AITask ai;
    LineUpFigures out;
    // The pilots' weapons are read from the game's weapon files: run where the data set is.
    const std::filesystem::path here = std::filesystem::current_path();
    std::error_code ec;
    if (std::filesystem::exists("data/Objects")) std::filesystem::current_path("data", ec);
    {
        PM pm;
        for (int i = 0; i < players; ++i) {
            pm.set_slot(i, new Profile());
            pm.activate_slot(i, nullptr);
        }
        auto t0 = std::chrono::steady_clock::now();
        line_up_fighters(nullptr, 400, nullptr, false, true, grunts, rank, 0, 3, 205, 190, 4, "copter_grunt",
                         true);
        auto t1 = std::chrono::steady_clock::now();
        out.line_up_ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        out.bodies = count_bodies(world);
        out.fighters = int(stage_fighters().size());
        StepContext step(DT);
        std::vector<double> times;
        for (int f = 0; f < frames; ++f) {
            pre->update();
            auto a = std::chrono::steady_clock::now();
            ai.update();
            g_physics_world.step(step);
            auto b = std::chrono::steady_clock::now();
            times.push_back(std::chrono::duration<double, std::milli>(b - a).count());
        }
        double sum = 0;
        for (double t : times) sum += t;
        out.frame_ms = sum / double(frames);
        std::sort(times.begin(), times.end());
        out.p95_ms = times[size_t(double(times.size() - 1) * 0.95)];
        out.buffered = g_physics_body_count;
        stage_fighters().clear();
        stage_team_a().clear();
        stage_team_b().clear();
        stage_spots().clear();
        g_players.clear();
        for (int i = 0; i < players; ++i)
            if (Profile* p = pm.get_profile(i)) p->m_pilot.set(nullptr);
        sg.reset();
    }
    std::filesystem::current_path(here, ec);
    g_physics_world.clear();
    g_faction_table = nullptr;
    return out;
}

// The pilots' loot search as a walk of the whole table with a sight ray for every body of a loot
// kind, the distance tested after the ray: the yardstick for NPC::seek_pickup.
bool seek_pickup_by_table(NPC* n) {
    struct Kind {
        int kind;
        float reach, speed;
    };
    static const Kind kinds[] = {{1, 150, 500}, {2, 300, 10}, {32, 200, 100}};
    for (int i = 0; i < g_physics_body_count; ++i) {
        Body* b = g_physics_bodies[i];
        if (!b || !b->is_active() || !is_a(b, BONUS_CODE) || !b->m_owner.is_null()) continue;
        const int kind = static_cast<Bonus*>(b)->m_type & 0x3ffff;
        const Kind* k = nullptr;
        for (const Kind& c : kinds)
            if (c.kind == kind) k = &c;
        if (!k || !n->can_see(b, 0)) continue;
        const Vec2 d = b->position() - n->position();
        if (d.length() >= k->reach || b->velocity().length() > k->speed) continue;
        n->steering = d * (2 / d.length());
        return true;
    }
    return false;
}

struct PilotFigures {
    double think_ms = 0, force_ms = 0, p95_ms = 0;
    double seek_box_ms = 0, seek_table_ms = 0; // all pilots' loot search once, per frame
    double ray_index_ms = 0, ray_walk_ms = 0;  // one look-ahead ray per pilot, per frame
    int attacks = 0, found_box = 0, found_table = 0;
    int rays = 0, ray_diff = 0; // rays cast both ways, and those that ended apart
    // Every pilot's blade striking the next pilot once a frame as the collision phase reports a hit:
    // the fight reactions' time, and the same with reactions off (the hook left empty).
    double react_ms = 0, react_off_ms = 0;
};

// One reported hit per pilot, its blade on the next pilot, through the reaction hook as the body's hit
// handling sends it; ms for all of them.
double report_hits(const std::vector<NPC*>& crowd, const std::vector<Weapon*>& blades) {
    auto t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < crowd.size(); ++i)
        if (g_feedback_hooks.react)
            g_feedback_hooks.react(0, blades[i], crowd[(i + 1) % crowd.size()], 40, 4);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A look ahead from every pilot (along its steering, or down when it has none), through the place index
// or walking every body; the end points are kept to compare.
void cast_look_ahead(const std::vector<NPC*>& crowd, bool index, std::vector<Vec2>& ends) {
    const bool kept = g_physics_broad_phase;
    g_physics_broad_phase = index;
    ends.clear();
    for (NPC* n : crowd) {
        const Vec2 from = n->position();
        const Vec2 dir = n->steering.length() > 0 ? n->steering.unit() : Vec2(0, 1);
        Vec2 to = from + dir * 300;
        cast_ray(n, from, to);
        ends.push_back(to);
    }
    g_physics_broad_phase = kept;
}

PilotFigures run_pilots(int bodies, int pilots, int frames, bool piloted) {
    g_seed = 999;
    float table[8][8] = {};
    table[0][1] = table[1][0] = -100;
    g_faction_table = table;
    g_physics_world.clear();
    auto sg = std::make_unique<SG>();
    Node* world = new Node();
    sg->add_to_root(world);
    auto pre = std::make_unique<PreTask>();
    AITask ai;
    std::vector<NPC*> crowd;
    std::vector<Weapon*> blades;
    for (int i = 0; i < pilots; ++i) {
        NPC* n = new NPC();
        n->set_shape(rnd(-CAMP, CAMP), rnd(-CAMP, CAMP), 30, 30, 1, 0, -1);
        n->m_belongs = i % 2;
        n->m_ai = piloted;
        n->m_thrust = PH_THRUST_NPC;
        sg->add(n, 0);
        Weapon* w = new Weapon();
        w->m_type = 0x40;
        w->set_shape(n->position().x + 40, n->position().y, 40, 8, 1, 0, -1);
        sg->add(w, 0);
        w->m_joineer1.set(w);
        arm_pilot(n, w);
        crowd.push_back(n);
        blades.push_back(w);
    }
    int made = 2 * pilots;
    for (int i = made; i < bodies; ++i) {
        const int pick = i % 20;
        Body* b = nullptr;
        if (pick < 2) {
            // Loot: coins and consumables.
            Bonus* loot = new Bonus();
            loot->m_type = pick == 0 ? 1 : 2;
            b = loot;
            b->set_shape(rnd(-FIELD, FIELD), rnd(-FIELD, FIELD), 10, 10, 1, 0, -1);
        } else if (pick == 2 && i % 40 == 2) {
            Weapon* loose = new Weapon();
            loose->m_type = 0x40;
            b = loose;
            b->set_shape(rnd(-FIELD, FIELD), rnd(-FIELD, FIELD), 40, 8, 1, 0, -1);
        } else {
            const bool wall = i % 4 == 0;
            b = new Body();
            b->set_shape(rnd(-FIELD, FIELD), rnd(-FIELD, FIELD), wall ? 60 : 12, wall ? 8 : 12, wall ? 0 : 1,
                         0, -1);
            if (wall) b->m_layer = 11;
        }
        sg->add(b, 0);
    }

    std::vector<double> think_times, force_times, totals;
    PilotFigures out;
    g_game_dt = g_prev_game_dt = DT;
    StepContext step(DT);
    for (int f = 0; f < frames; ++f) {
        pre->update();
        auto t0 = std::chrono::steady_clock::now();
        ai.update();
        auto t1 = std::chrono::steady_clock::now();
        for (NPC* n : crowd) n->apply_forces(step);
        auto t2 = std::chrono::steady_clock::now();
        think_times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        force_times.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        totals.push_back(think_times.back() + force_times.back());
        if (piloted && f % 10 == 0) {
            const Vec2 kept[2] = {crowd[0]->steering, crowd[1]->steering};
            auto s0 = std::chrono::steady_clock::now();
            for (NPC* n : crowd) out.found_box += n->seek_pickup();
            auto s1 = std::chrono::steady_clock::now();
            for (NPC* n : crowd) out.found_table += seek_pickup_by_table(n);
            auto s2 = std::chrono::steady_clock::now();
            out.seek_box_ms += std::chrono::duration<double, std::milli>(s1 - s0).count();
            out.seek_table_ms += std::chrono::duration<double, std::milli>(s2 - s1).count();
            crowd[0]->steering = kept[0];
            crowd[1]->steering = kept[1];
        }
        if (piloted) {
            out.react_ms += report_hits(crowd, blades);
            const auto hook = g_feedback_hooks.react;
            g_feedback_hooks.react = nullptr;
            out.react_off_ms += report_hits(crowd, blades);
            g_feedback_hooks.react = hook;
        }
        static std::vector<Vec2> by_index, by_walk;
        auto r0 = std::chrono::steady_clock::now();
        cast_look_ahead(crowd, true, by_index);
        auto r1 = std::chrono::steady_clock::now();
        cast_look_ahead(crowd, false, by_walk);
        auto r2 = std::chrono::steady_clock::now();
        out.ray_index_ms += std::chrono::duration<double, std::milli>(r1 - r0).count();
        out.ray_walk_ms += std::chrono::duration<double, std::milli>(r2 - r1).count();
        for (size_t k = 0; k < by_index.size(); ++k) {
            ++out.rays;
            out.ray_diff += !(by_index[k] == by_walk[k]);
        }
    }
    for (double t : think_times) out.think_ms += t;
    for (double t : force_times) out.force_ms += t;
    out.think_ms /= double(frames);
    out.force_ms /= double(frames);
    out.ray_index_ms /= double(frames);
    out.ray_walk_ms /= double(frames);
    out.react_ms /= double(frames);
    out.react_off_ms /= double(frames);
    const int searches = (frames + 9) / 10;
    out.seek_box_ms /= double(searches);
    out.seek_table_ms /= double(searches);
    std::sort(totals.begin(), totals.end());
    out.p95_ms = totals[size_t(double(totals.size()) * 0.95)];
    for (NPC* n : crowd)
        for (const Order& o : n->orders) out.attacks += o.type == ORDER_ATTACK;
    sg.reset();
    g_physics_world.clear();
    g_faction_table = nullptr;
    return out;
}

struct PopupFigures {
    double frame_ms = 0, p95_ms = 0;
    int popups = 0, labels = 0, bodies = 0;
};

// The fighting pilots through whole frames with the physics step. Every 5th frame each pilot also takes a
// blow's number (as a hit of 10 would show), so the labels' cost shows however the fight goes.
PopupFigures run_popup_fight(int bodies, int pilots, int frames, bool labels_on) {
    g_seed = 999;
    DBG_LABLES = labels_on;
    float table[8][8] = {};
    table[0][1] = table[1][0] = -100;
    g_faction_table = table;
    g_physics_world.clear();
    auto sg = std::make_unique<SG>();
    Node* world = new Node();
    sg->add_to_root(world);
    auto pre = std::make_unique<PreTask>();
    auto physics = std::make_unique<PhysicTask>();
    AITask ai;
    std::vector<NPC*> crowd;
    for (int i = 0; i < pilots; ++i) {
        NPC* n = new NPC();
        n->set_shape(rnd(-CAMP, CAMP), rnd(-CAMP, CAMP), 30, 30, 1, 0, -1);
        n->m_belongs = i % 2;
        n->m_ai = true;
        n->m_thrust = PH_THRUST_NPC;
        sg->add(n, 0);
        Weapon* w = new Weapon();
        w->m_type = 0x40;
        w->set_shape(n->position().x + 40, n->position().y, 40, 8, 1, 0, -1);
        sg->add(w, 0);
        w->m_joineer1.set(w);
        arm_pilot(n, w);
        crowd.push_back(n);
    }
    for (int i = 2 * pilots; i < bodies; ++i) {
        const bool wall = i % 4 == 0;
        Body* b = new Body();
        b->set_shape(rnd(-FIELD, FIELD), rnd(-FIELD, FIELD), wall ? 60 : 12, wall ? 8 : 12, wall ? 0 : 1, 0,
                     -1);
        if (wall) b->m_layer = 11;
        sg->add(b, 0);
    }
    PopupFigures out;
    std::vector<double> times;
    g_game_dt = g_prev_game_dt = g_real_dt = DT;
    StepContext step(DT);
    for (int f = 0; f < frames; ++f) {
        auto t0 = std::chrono::steady_clock::now();
        pre->update();
        ai.update();
        for (NPC* n : crowd) n->apply_forces(step);
        physics->update();
        if (f % 5 == 0 && g_feedback_hooks.popup_number)
            for (NPC* n : crowd) {
                g_feedback_hooks.popup_number(1, 10, n, Vec2(rnd(-3000, 3000), -20000));
                ++out.popups;
            }
        // The labels' part of the frame's drawing: they count down and leave (the next frame's pre-physics
        // sweep takes them out).
        for (Node* child : world->m_children)
            if (Lable* l = dynamic_cast<Lable*>(child); l && l->m_active != -1) l->render();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    for (double t : times) out.frame_ms += t;
    out.frame_ms /= double(frames);
    std::sort(times.begin(), times.end());
    out.p95_ms = times[size_t(double(times.size()) * 0.95)];
    for (Node* child : world->m_children) {
        ++out.bodies;
        out.labels += dynamic_cast<Lable*>(child) != nullptr;
    }
    physics.reset();
    sg.reset();
    g_physics_world.clear();
    g_faction_table = nullptr;
    DBG_LABLES = true;
    return out;
}

} // namespace

struct BossFigures {
    double frame_ms = 0; // mean of thinking plus the physics step per frame
    double p95_ms = 0;
    int bodies = 0; // bodies of the scene, rim plates (the hubs' children) included
};

// The arena: a floor and two walls; with bosses, the polyp on a spawn post, the machine boss and two rims
// beside two wheels carrying ten plates each.
BossFigures run_bosses(int frames, bool bosses) {
    g_physics_world.clear();
    auto sg = std::make_unique<SG>();
    Node* world = new Node();
    sg->add_to_root(world);
    auto pre = std::make_unique<PreTask>();
    auto physics = std::make_unique<PhysicTask>();
    AITask ai;
    auto fixed = [&](float x, float y, float w, float h) {
        Body* b = new Body();
        b->set_shape(x, y, w, h, 0, 0, -1);
        sg->add(b, 0);
        return b;
    };
    fixed(0, 600, 4000, 40);
    fixed(-2000, 0, 40, 1200);
    fixed(2000, 0, 40, 1200);
    if (bosses) {
        Body* spawn = fixed(-600, 560, 40, 40);
        make_polyp_boss(spawn, 1, nullptr, 1, 1);
        make_machine_boss(Vec2(300, 100), 1, 1, 1, 1);
        for (float x : {-1200.0f, 1200.0f}) {
            Body* wheel = new Body();
            wheel->set_shape(x, -200, 300, 300, 1, 0, 12);
            wheel->m_layer = 4;
            sg->add(wheel, 0);
            attach_side_ring(Vec2(x, -550), 1, true, nullptr);
            for (int i = 0; i < 5; ++i) {
                attach_side_plate(wheel, float(i) * 1.256637f, 0, 0.5f, 1, nullptr);
                attach_side_plate(wheel, float(i) * 1.256637f, 0, 1.0f, 2, nullptr);
            }
        }
    }
    BossFigures out;
    for (Node* n : world->m_children) {
        ++out.bodies;
        out.bodies += int(n->m_children.size());
    }
    std::vector<double> times;
    g_game_dt = g_prev_game_dt = DT;
    for (int f = 0; f < frames; ++f) {
        g_game_clock += DT;
        auto t0 = std::chrono::steady_clock::now();
        pre->update();
        ai.update();
        physics->update();
        auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    for (double t : times) out.frame_ms += t;
    out.frame_ms /= double(frames);
    std::sort(times.begin(), times.end());
    out.p95_ms = times[size_t(double(times.size()) * 0.95)];
    physics.reset();
    sg.reset();
    g_physics_world.clear();
    return out;
}

int main(int argc, char** argv) {
    register_game();
    int bodies = argc > 1 ? std::atoi(argv[1]) : PHYSICS_BUFFER_SIZE;
    int creatures = argc > 2 ? std::atoi(argv[2]) : 30;
    int frames = argc > 3 ? std::atoi(argv[3]) : 300;
    bodies = std::clamp(bodies, creatures + ROUTE_POINTS, PHYSICS_BUFFER_SIZE);
    frames = std::max(frames, 1);
    sqrt_cash_create();
    if (engine_create(0x152)) g_engine->random_seed(1);
    DBG_LOG_DEPTH = -1;
    std::printf("%-14s %6s %5s | %9s %9s %9s %9s | %7s %6s\n", "scene", "bodies", "crtrs", "think ms",
                "force ms", "total ms", "p95 ms", "attacks", "routes");
    for (bool thinking : {false, true}) {
        Figures f = run(bodies, creatures, frames, thinking);
        std::printf("%-14s %6d %5d | %9.3f %9.3f %9.3f %9.3f | %7d %6d\n",
                    thinking ? "thinking" : "floor (no AI)", bodies, creatures, f.think_ms, f.force_ms,
                    f.think_ms + f.force_ms, f.p95_ms, f.attacks, f.routes);
    }
    std::printf("\n%-14s %6s %6s %5s | %9s %9s | %9s %11s %13s | %5s %7s\n", "scene", "bodies", "people",
                "flags", "think ms", "step ms", "index ms", "ground: box", "ground: table", "diff",
                "walking");
    CrowdFigures c = run_crowd(bodies, 100, 10, frames);
    std::printf("%-14s %6d %6d %5d | %9.3f %9.3f | %9.3f %11.3f %13.3f | %5d %7d\n", "crowd+banners", bodies,
                100, 10, c.think_ms, c.step_ms, c.index_ms, c.box_ms, c.table_ms, c.disagreements, c.walking);
    std::printf("\n%-14s %6s %5s | %9s %9s %9s %9s | %7s | %11s %11s %5s | %9s %9s %9s\n", "scene", "bodies",
                "pilots", "AI ms", "force ms", "total ms", "p95 ms", "attacks", "seek box ms", "seek tbl ms",
                "found", "ray index", "ray walk", "ray diff");
    for (bool piloted : {false, true}) {
        PilotFigures f = run_pilots(bodies, creatures, frames, piloted);
        std::printf("%-14s %6d %5d | %9.3f %9.3f %9.3f %9.3f | %7d | %11.3f %11.3f %2d/%2d | %9.3f %9.3f "
                    "%4d/%4d\n",
                    piloted ? "pilots fight" : "no pilots", bodies, creatures, f.think_ms, f.force_ms,
                    f.think_ms + f.force_ms, f.p95_ms, f.attacks, f.seek_box_ms, f.seek_table_ms, f.found_box,
                    f.found_table, f.ray_index_ms, f.ray_walk_ms, f.ray_diff, f.rays);
    }
    std::printf("ray index, ray walk: ms per frame of one 300-unit look ahead per pilot through the place\n"
                "index and walking every body; ray diff: rays whose end points differ / rays cast.\n");
    {
        PilotFigures f = run_pilots(bodies, creatures, frames, true);
        std::printf("\nreactions: %d reported hits a frame (each pilot's blade on the next pilot)\n"
                    "  react on  %9.4f ms per frame\n  react off %9.4f ms per frame\n",
                    creatures, f.react_ms, f.react_off_ms);
    }
    std::printf("\n%-14s %7s %6s | %11s %9s %9s | %6s %8s\n", "scene", "players", "grunts", "line-up ms",
                "frame ms", "p95 ms", "bodies", "buffered");
    LineUpFigures l = run_line_up(4, 12, 10, frames);
    std::printf("%-14s %7d %6d | %11.3f %9.3f %9.3f | %6d %8d\n", "line-up r10", 4, l.fighters - 4,
                l.line_up_ms, l.frame_ms, l.p95_ms, l.bodies, l.buffered);
    std::printf("\n%-14s %6s %5s | %9s %9s | %7s %7s %7s\n", "scene", "bodies", "pilots", "frame ms",
                "p95 ms", "popups", "labels", "bodies");
    for (bool labels_on : {false, true}) {
        PopupFigures f = run_popup_fight(bodies, creatures, frames, labels_on);
        std::printf("%-14s %6d %5d | %9.3f %9.3f | %7d %7d %7d\n", labels_on ? "popups on" : "DBG_LABLES off",
                    bodies, creatures, f.frame_ms, f.p95_ms, f.popups, f.labels, f.bodies);
    }
    std::printf(
        "popups: numbers asked for; labels, bodies: label bodies and all bodies of the world at the end.\n");
    std::printf("\n%-14s %6s | %9s %9s\n", "scene", "bodies", "frame ms", "p95 ms");
    for (bool bosses : {false, true}) {
        BossFigures b = run_bosses(frames, bosses);
        std::printf("%-14s %6d | %9.3f %9.3f\n", bosses ? "bosses+rims" : "empty arena", b.bodies, b.frame_ms,
                    b.p95_ms);
    }
    if (g_engine) g_engine->release();
    return 0;
}
