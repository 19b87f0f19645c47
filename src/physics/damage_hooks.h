// What the damage, status and destruction of bodies need of the folders above the physics: the
// creatures' and items' own values, the fight reactions and number popups, coins and rag dolls. Each
// folder fills its entries when it registers; an entry left null does nothing and answers 0, false or
// null. The stage's purse, the burn list, the crowd level and the players are the level state's
// (core/level_state.h).
#pragma once

#include "core/maths.h"

class Body;
class Node;

struct DamageHooks {
    // ---- actors ----
    // The creature's friendly-fire rule for a hit from the hitter.
    bool (*is_friendly_fire)(Body* creature, Body* hitter) = nullptr;
    // True when the creature's current order is of the given type and aimed at the target.
    bool (*order_aims_at)(Body* creature, int type, Body* target) = nullptr;
    // The m_type of a creature or an item (0 for other bodies) and an item's m_itemcode.
    int (*type_of)(Body* body) = nullptr;
    int (*item_code)(Body* body) = nullptr;
    // A player pilot's hit tally, and its health gauge and engine power after a blow it dealt.
    void (*add_hit_score)(Body* pilot, int amount) = nullptr;
    void (*pilot_struck)(Body* pilot, float old_fraction, float new_fraction, bool red) = nullptr;
    // The hit-time effects of an item's improvements.
    float (*improvement_sum)(Body* item, Body* struck, int damage) = nullptr;
    // ---- content ----
    void (*make_rag_doll)(const Vec2& point, int colour, const Vec2& velocity, float scale) = nullptr;
    // ---- user interface (the fight reactions are the bodies' own hook, g_body_hooks.react) ----
    void (*popup_number)(int kind, int value, Body* body, const Vec2& velocity) = nullptr;
    void (*bark_oh)(Body* creature, float volume) = nullptr;
    // ---- scenario ----
    int (*drop_coins)(const Vec2& point, const Vec2& velocity, int amount, int a, float spread, float b,
                      int c, int d, int tier) = nullptr;
};
extern DamageHooks g_damage_hooks;
