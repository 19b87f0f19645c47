// Creature: the body that acts on its own. It carries a list of weighted orders; once a frame it takes
// the heaviest and runs the behaviour of its type, which leaves a steering vector that the force code of
// the subclasses (legged cores, walking figures, machines and their pilots) turns into motion.
//
// One name for each thing that other texts name differently: Body::flare = Body::spasm;
// Graphics::to_local = world_to_screen; g_noticed_bodies = g_target_candidates; the body's attacker
// count = Graphics::m_actor_counter.
#pragma once

#include "core/class_codes.h"
#include "core/link.h"
#include "core/maths.h"
#include "physics/body.h"

#include <cstdint>
#include <string>
#include <vector>

class Character;

// Kinds of order.
enum OrderType : int {
    ORDER_ATTACK = 0,
    ORDER_RALLY = 1,
    ORDER_OCCUPY = 2,
    ORDER_ROUTE = 3,
    ORDER_APPROACH = 4,
    ORDER_FLEE = 5,
    ORDER_IDLE = 6,
    ORDER_SEEK = 10,
    ORDER_GREET = 11,
    ORDER_CELEBRATE = 12,
    ORDER_HOLD = 13,
    ORDER_SALUTE = 14,
};

// One weighted order of a creature, held by value.
struct Order {
    Order() = default;
    Order(int type, float weight, int param, Body* target, const Vec2* point, int faction, uint8_t fresh);
    Order(int type, float weight, int param, const Link& target, int faction, uint8_t fresh);

    // Same kind of order on the same body: type, parameter and the target's id.
    bool same_as(const Order& other) const;

    int type = ORDER_IDLE;
    float weight = 0;
    // Column of the relation table used when the order is given (0..7).
    int faction = 0;
    // Keep radius for an approach, route-kind mask for a route.
    int param = 0;
    Link target;
    // Offset added to the goal by the approach behaviour.
    Vec2 point;
    // Set by the giver, cleared by each think; in the current order, the last sight test.
    uint8_t fresh = 0;
};

// The relation between two factions of the current profile's table, each index clamped to 0..7.
float faction_relation_clamped(int row, int column);

class Creature : public Body {
  public:
    static constexpr int CODE = CREATURE_CODE;

    Creature();
    Creature(const Creature& other);
    Creature& operator=(const Creature&) = delete;
    ~Creature() override;

    void declare_properties() override;
    // Copies the creature's own settings; the orders, route and timers start empty.
    void copy_from(const Creature& other);

    // ---- orders ----
    // A repeat of an order (same type, parameter and target) adds its weight scaled by the relation to
    // the order's faction; a new order goes in unscaled.
    void give_order(const Order& order);
    // Moves the last order into the freed place; an index past the end does nothing.
    void remove_order(int index);
    bool is_friendly_fire(Body* hitter);
    bool is_down() const { return health <= health_low; }

    // ---- behaviours: true keeps the order ----
    virtual void think();
    virtual bool attack() { return true; }
    virtual bool rally();
    virtual bool rally_steer();
    virtual bool seek();
    virtual bool approach();
    virtual bool flee();
    virtual bool salute() { return false; }
    virtual bool idle();
    virtual bool greet();
    virtual bool hold();
    virtual bool celebrate();
    virtual bool hail_prior();
    virtual bool cheer_fighter();
    virtual bool react_to_hit(Body* other, float distance);
    // What a computer pilot says while it lies knocked out, in place of thinking; nothing by default.
    virtual void knocked_out_talk() {}

    // ---- shared by the behaviours ----
    // Lets each noticed body within a screen height call react_to_hit. Always true.
    bool scan_threats();
    // No wall between the two centres; a mask of 0 means the creature's own layers. Creatures and
    // items never block the sight.
    bool can_see(Body* target, int layer_mask);
    // True while within 150 of the destination (standing still inside 80); else heads along the
    // route of the kind mask and gives false.
    bool follow_route(const Link& destination, int kind_mask, float factor);
    // The nearest visible route point of the kind, passing over the two reached last.
    Body* nearest_route_point(int kind_mask);
    // Sums the push away from the bodies within the radius into the avoidance vector (length at most
    // 1); false when nothing pushes.
    bool avoid(float radius);

    // ---- Body ----
    void destroy() override;
    int voice_genre() const override { return m_genre; }
    float get_level() override;
    void say(const char* text, float duration, bool force) override;
    // With the creature debug switch on: the steering, the avoidance and its radius, then the outline.
    void render_debug(const Vec2& s, const Mat22& R) override;

    Character* character = nullptr;
    int m_type = 0;
    int m_tactics = 0;
    float gait_factor = 0;
    std::string m_name;
    std::string m_prefix;
    std::string m_sign;
    int m_portray = 0;
    int m_genre = 0;
    float m_tembr = 1;
    float m_volume = 1;
    std::string m_voice;
    ShadowedFloat voice_level;
    float voice_level_extra = -1;
    float outside_time = 0;
    // Set once the creature has entered the arena; from then on the arena keeps it in.
    bool arena_flag = false;
    // While set the creature takes no input from its player (a cut-scene holds it).
    uint8_t input_lock = 0;
    std::vector<Order> orders;
    Order previous_order;
    Order current_order;
    int64_t route_history[2] = {0, 0};
    Vec2 steering;
    Vec2 goal;
    Link target;
    Link route_point;
    Link anchor;
    int attack_phase = 0;
    int strike_side = 0;
    float attack_timer = 0;
    bool m_ai = true;
    bool m_avoid = false;
    Vec2 avoidance;
    float avoidance_radius = 0;
    float unseen_time = 0;
    float taunt_level = 0;
    float joke_charge = 0;
    uint8_t pilot_flag = 0;

  private:
    void construct();
};

// The creature behind a node pointer, or null when the node is no creature.
Creature* as_creature(Node* node);
