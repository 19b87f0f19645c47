// The physics world: the frame's body and joint buffers with everything the physics step keeps between
// steps (the broad phase, the ray index, the settling stage's contact memory, the counters and the awake
// count), and the step context its phases receive. The game has one world, `g_physics_world`; the names
// the rest of the game uses (`g_physics_bodies`, `g_awake_count`...) refer into it.
#pragma once

#include "core/maths.h"
#include "core/node.h"
#include "physics/body_buffers.h"
#include "physics/broad_phase.h"
#include "physics/contact.h"
#include "physics/joint.h"
#include "physics/worker_pool.h"

#include <atomic>
#include <cstdint>
#include <vector>

class Body;
class Joint;

// The length of one physics step, handed down the step's phases.
struct StepContext {
    // What the step counts as when the game clock gives a zero step (a stopped game still settles).
    static constexpr float ZERO_STEP_FALLBACK = 0.02f;

    float dt = 0;      // this step, as the game clock gives it (0 while the game stands)
    float dt_prev = 0; // the step before it

    StepContext() = default;
    // A step of that length after one of the same length.
    StepContext(float step) : dt(step), dt_prev(step) {}
    StepContext(float step, float previous) : dt(step), dt_prev(previous) {}

    // The step that moves the bodies: a zero step counts as the fallback.
    float step() const { return dt != 0 ? dt : ZERO_STEP_FALLBACK; }
    float previous_step() const { return dt_prev != 0 ? dt_prev : ZERO_STEP_FALLBACK; }

    // This frame's step of the game clock.
    static StepContext of_game_clock();
};

// Counters of the last step, for benchmarks and tests.
struct PhysicsStepStats {
    uint64_t pairs_considered = 0; // pairs handed to the collision filter
    uint64_t contacts = 0;         // pairs that collided and were resolved
    uint64_t joint_updates = 0;    // joint relaxation updates
    uint64_t rays = 0;             // fast bodies that cast the anti-tunnelling ray
};

// The bodies that rays can hit this step, sorted by the left end of their reach along x, so that a ray
// looks only at the bodies near it. Very wide bodies (floors, long walls) are always looked at, and so is
// a body that moved after the index was made.
struct RayIndex {
    struct Entry {
        float lo, hi, lo_y, hi_y;
        int index;
    };
    // Per buffer slot: the body and the place (centre, reach) its entry was made for.
    struct Place {
        const Body* body;
        float x, y, r;
        bool listed; // in `narrow`; otherwise in `wide`, or not in the index at all
        // The body still stands where its entry says, with the same reach.
        bool stands(const Body* b) const;
    };
    std::vector<Entry> narrow;
    std::vector<int> wide;
    std::vector<Place> places;
    float max_width = 0;
    // Used only by the anti-tunnelling pass, which builds it once; a body that pass moves is looked at
    // by every later ray.
    bool in_use = false;
    bool ready = false;

    // `every_body`: bodies without a collision layer too (for place queries, not rays).
    void build(Body* const* bodies, int count, bool every_body = false);
    // The indices of the bodies whose reach overlaps the box lo..hi, lo_y..hi_y (and the wide ones).
    void query(float lo, float hi, float lo_y, float hi_y, std::vector<int>& out) const;
    // Body `body`, now in slot i, no longer where its entry stands (moved, grown, or another body):
    // from now on it is looked at by every query.
    void note(int i, const Body* body);
    // Notes every body of the buffer that no longer stands where its entry says.
    void note_all(Body* const* bodies, int count);
    void clear();
};

// The joints of one step grouped into islands// The joints of one step grouped into islands: parts of the
// joint graph that share no body (a body whose pose a joint reads through its host or master counts as
// joined), so that each island's passes can run on its own, on any thread, with the same result as all the
// joints taken in buffer order.
struct JointIslands {
    struct Clank {
        int pass, joint;
        Body* body;
    };
    std::vector<Body*> node_body; // the bodies the joints reach, each once
    std::vector<int> parent;      // union-find over node_body
    std::vector<int> joint_node;  // per joint slot: a node of its island (-1: an empty slot)
    std::vector<int> island_of;   // per node root: its island
    std::vector<int> joints;      // joint slots, island by island, in buffer order
    std::vector<int> joint_start; // island -> offset into joints (islands + 1 entries)
    std::vector<Body*> bodies;    // the bodies each island poses after every pass (in the buffer, active)
    std::vector<int> body_start;
    // What the islands were made from, to keep them from step to step while it stays the same: the two
    // buffers, each joint's bodies, and whether each body was active. Islands that a host or master
    // joins are made again every step.
    bool kept = false;
    bool framed = false;
    std::vector<Joint*> made_joints;
    std::vector<Body*> made_bodies;
    std::vector<Body*> joint_a, joint_b; // per joint slot
    std::vector<uint8_t> node_active;    // per node
    // A body as the flat passes see it.
    struct FlatBody {
        Vec2 pos;
        float angle;
        Mat22 rot; // the rotation of angle
        float sum;
        int count;
        bool posed;
        bool applied; // took a mean of proposals
    };
    struct Scratch {
        uint64_t updates = 0;
        std::vector<FlatJoint> joints;
        std::vector<int> slots; // joint buffer slot of each flat joint
        std::vector<FlatBody> bodies;
        std::vector<Body*> owners;
    };
    // Flat islands laid side by side for the four-wide passes: the bodies of every island one after
    // another (then one spare per lane for lanes without a joint), and per row the joint that each lane
    // takes at that place in its island's order.
    struct Lanes {
        std::vector<Vec2> pos;
        std::vector<int> hits;  // angle proposals each body had in this pass
        std::vector<int> first; // lane -> its island's first body
        std::vector<int> a, b, necess, rope, clank;
        // Per row and vector: the next row's A bodies are this row's B bodies (a chain), so they are
        // handed on in registers.
        std::vector<uint8_t> chained;
        // Per row and vector: four rods that take every pass (no lane needs the general form).
        std::vector<uint8_t> plain;
        std::vector<float> off_ax, off_ay, off_bx, off_by; // anchors turned with the bodies
        std::vector<float> radius, pull_a, pull_b;
        // Per row and vector: the lanes that take every pass (the overlapped passes of steady groups).
        std::vector<uint8_t> every;
        std::vector<int> first_row;  // per body: the first row that moves it
        std::vector<int> at_a, at_b; // per row and vector: the places of its lanes' bodies in their islands
        std::vector<float> side_x, side_y; // per vector, per place: its four islands' bodies side by side
        std::vector<uint8_t> shortcut;     // per body: the first pass will keep its angle by the shortcut
    };
    std::vector<Scratch> scratch;           // kJointGroup per worker
    std::vector<Lanes> lanes;               // per worker
    std::vector<std::vector<Clank>> clanks; // per worker, replayed in pass and joint order
    std::vector<uint64_t> updates;          // per worker

    int count() const { return int(joint_start.size()) - 1; }
};

class PhysicsWorld {
  public:
    // The frame's buffers: the bodies of the level's world layer and their joints, rebuilt by the
    // pre-physics task every frame and walked by the physics step, the AI and the drawing.
    Body* m_bodies[PHYSICS_BUFFER_SIZE] = {};
    int m_body_count = 0;
    Joint* m_joints[PHYSICS_BUFFER_SIZE] = {};
    int m_joint_count = 0;
    // Where the last filling of the body buffer went through the world layer's children.
    ChildTrail m_fill_trail;

    BroadPhase m_broad_phase;
    RayIndex m_ray_index;
    ContactSettling m_settling;
    // Off: the collision phase's one pass over the pairs alone resolves the contacts (for comparisons).
    bool m_settle = true;
    // Off: every joint takes its own update, none the flat passes (for comparisons; the same result).
    bool m_flat_joints = true;
    // Off: the overlapped joint passes take four lanes at a time even where the processor could take
    // eight (for comparisons; the same result).
    bool m_wide_lanes = wide_lanes_available();
    // Whether the processor takes eight floats in one vector.
    static bool wide_lanes_available();
    // The threads that run the joint islands (1: all on the caller). Any count gives the same result.
    WorkerPool m_workers{WorkerPool::default_threads()};
    JointIslands m_islands;
    // Counts the steps, to mark the bodies of this step's buffer.
    uint32_t m_step_mark = 0;

    // Pairs let through the collision filter's distance test in this step's collision phase.
    uint32_t m_collision_pairs = 0;
    PhysicsStepStats m_stats;
    // Bodies woken from sleep by a hit and still counted (capped by GFX_MAXMOVABLE).
    int m_awake_count = 0;

    // Empties the world: no body or joint is named any more, nothing is remembered of them, and the
    // node id index is made again at its next lookup.
    void clear();

    // Appends a body made during the frame while there is room; false when the buffer is full.
    bool append_body(Body* body);

    // The buffer indices, in increasing order, of the bodies whose reach (place +- radius) meets the box.
    // The index behind it is made from the buffer at the first query after the buffer was filled or the
    // bodies moved, so it serves the tasks that run before the step (thinking) and after it (drawing).
    // Callers test the real distance: this only rejects what is surely too far.
    void bodies_in_box(float lo_x, float hi_x, float lo_y, float hi_y, std::vector<int>& out);
    // Call after the buffer was filled again or bodies were moved outside the step.
    void places_changed() { m_place_index.ready = false; }

    // One physics step over the buffers.
    void step(const StepContext& step, int update_channel = -1, int joints_channel = -1,
              int collide_channel = -1);
    // One joint pass: every joint that takes part in pass `pass` relaxes once; a joint that fails is
    // dropped by its first body and its buffer entry cleared; then every active body takes the mean of
    // the angles its joints proposed.
    void joint_pass(int pass, const StepContext& step);
    // Takes the joint in buffer slot `slot` out of the step: its first body drops it (it is only marked
    // dead when that body is gone), its slot is cleared, and the purge is due.
    void drop_buffered_joint(int slot);

    // Something in the level may have died since the last purge of dead nodes (see Node::note_death);
    // safe from the threads that run the joint islands.
    void note_death() { m_purge_due.store(true, std::memory_order_relaxed); }
    // Whether the frame's purge is due; the call takes the mark back.
    bool take_purge_due() { return m_purge_due.exchange(false, std::memory_order_relaxed); }

    // The recorders playing back now, anywhere (each recorder counts itself in and out as it starts
    // and stops). While none plays, the frame need not look at every body's recorder. It follows the
    // recorders' own lives, so emptying the world leaves it alone.
    void note_playback(int change) { m_playing_recorders.fetch_add(change, std::memory_order_relaxed); }
    bool any_playback() const { return m_playing_recorders.load(std::memory_order_relaxed) != 0; }

    // The pieces of a decoration that died whole (a vine decor's hundreds of segments and leaves) are
    // freed a few a frame instead of all in the frame it died. Such a piece has left every list, and no
    // link, joint or effect names it: freeing it later changes nothing but the frame that pays for it.
    // Only while the game's frames run (the pre-physics task keeps them); else a decor frees its pieces
    // at once. Turning it off frees every piece kept.
    void keep_fallen(bool keep);
    bool keeps_fallen() const { return m_keep_fallen; }
    void add_fallen(Node* piece) { m_fallen.push_back(piece); }
    // Frees the oldest `most` pieces kept.
    void free_fallen(size_t most);
    size_t fallen_count() const { return m_fallen.size() - m_fallen_freed; }

  private:
    void phase_forces(const StepContext& step);
    void phase_integrate(const StepContext& step);
    void phase_joints(const StepContext& step);
    void build_joint_islands();
    // The islands of the last step still hold: same buffers, same bodies on each joint, no host or
    // master, every joined body as active as it was.
    bool joint_islands_hold() const;
    // Islands are taken in groups of kJointGroup; the flat ones of a group run interleaved.
    static constexpr int kJointGroup = 16;
    void run_joint_group(int group, int worker, const StepContext& step);
    void run_joint_island(int island, int worker, const StepContext& step);
    bool prepare_flat_island(int island, JointIslands::Scratch& sc);
    void run_flat_islands(JointIslands::Scratch* sets, int count, int worker);
    void run_flat_lanes(JointIslands::Scratch* sets, int count, int worker);
    void overlapped_passes(JointIslands::Lanes& lanes, const JointIslands::Scratch* sets, int count, int rows,
                           int passes, int lag) const;
    void finish_flat_island(JointIslands::Scratch& sc, int worker);
    void collide_all_pairs(const StepContext& step);
    void collide_broad_phase(const StepContext& step);
    bool collide_pair(Body* a, int j, const StepContext& step, bool& touched);
    void phase_framing();

    RayIndex m_place_index;
    std::vector<int> m_fast_bodies; // the step's bodies that cast the anti-tunnelling ray
    std::vector<int> m_frames;      // the buffer's frames, as the forces phase found them
    int m_frames_seen = 0;          // the bodies the forces phase looked at
    int m_place_count = 0;
    // Up after every death; a new world, and one emptied, has everything to purge.
    std::atomic<bool> m_purge_due{true};
    std::atomic<int> m_playing_recorders{0};
    // The pieces kept to be freed; those before m_fallen_freed are freed already.
    std::vector<Node*> m_fallen;
    size_t m_fallen_freed = 0;
    bool m_keep_fallen = false;
};

// The game's one world.
extern PhysicsWorld g_physics_world;

// The game world's parts under the names the rest of the game knows them by.
extern Body* (&g_physics_bodies)[PHYSICS_BUFFER_SIZE];
extern int& g_physics_body_count;
extern Joint* (&g_physics_joints)[PHYSICS_BUFFER_SIZE];
extern int& g_physics_joint_count;
extern uint32_t& g_collision_pairs;
extern PhysicsStepStats& g_physics_stats;
extern ContactSettling& g_contact_settling;
extern int& g_awake_count;

// Appends a body to the game world's buffer while there is room; false when it is full.
bool physics_buffer_append(Body* body);
