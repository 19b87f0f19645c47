// What the bodies need of the folders above the physics, one table per folder; each is filled by that
// folder's registration function. An entry left null does nothing and answers 0, false or null, as noted
// at each: the start-up check (app/hook_check) names every entry the game leaves null that is not on its
// list of the unbuilt.
#pragma once

#include "core/hook_table.h"
#include "core/maths.h"

class Body;
class Node;

// ---- physics <- actors: the creatures' and items' own values ----
struct ActorHooks {
    // The creature's friendly-fire rule for a hit from the hitter (null: no friendly fire).
    bool (*is_friendly_fire)(Body* creature, Body* hitter) = nullptr;
    // True when the creature's current order is of the given type and aimed at the target.
    bool (*order_aims_at)(Body* creature, int type, Body* target) = nullptr;
    // The m_type of a creature or an item (0 for other bodies), and an item's catalogue code (0 else).
    int (*type_of)(Body* body) = nullptr;
    int (*item_code)(Body* body) = nullptr;
    // A player's pilot scored a blow with a dealing weapon: its hit tally grows by the damage.
    void (*add_hit_score)(Body* pilot, int amount) = nullptr;
    // A blow of a player's pilot took health off a body: its engine runs at full power again.
    void (*pilot_struck)(Body* pilot) = nullptr;
    // The hit-time effects of an item's improvements.
    float (*improvement_sum)(Body* item, Body* struck, int damage) = nullptr;
    // The voice pitch of a creature that lets go of what it holds (null: 1).
    float (*voice_pitch)(Body* creature) = nullptr;
    // A replayed flip event turns the weapon over; false when it could not.
    bool (*weapon_flip)(Body* weapon) = nullptr;
    // The mortar ball of weapon kind 100, an item (null: a plain body).
    Body* (*make_mortar_ball)() = nullptr;
};
// clang-format off
#define ACTOR_HOOK_ENTRIES(X) \
    X(is_friendly_fire) X(order_aims_at) X(type_of) X(item_code) X(add_hit_score) X(pilot_struck) \
    X(improvement_sum) X(voice_pitch) X(weapon_flip) X(make_mortar_ball)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(ActorHooks, ACTOR_HOOK_ENTRIES);
extern ActorHooks g_actor_hooks;

// ---- physics <- content: the builders ----
struct BuilderHooks {
    // A rag doll of seven jointed parts at the point, coloured and moving with the velocity.
    void (*make_rag_doll)(const Vec2& point, int colour, const Vec2& velocity, float scale) = nullptr;
    // A small holder on the body, jointed at the anchor, carrying a feather (0), a chain of feathers (1)
    // or the flag item 173.
    void (*attach_crest)(Body* item, const Vec2& anchor, int type) = nullptr;
    // A random variant of the body's sprite family (the level editor's skins; food debris uses it).
    void (*random_skin)(Body* body) = nullptr;
};
// clang-format off
#define BUILDER_HOOK_ENTRIES(X) \
    X(make_rag_doll) X(attach_crest) X(random_skin)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(BuilderHooks, BUILDER_HOOK_ENTRIES);
extern BuilderHooks g_builder_hooks;

// ---- physics <- ui: what a fight shows and says ----
struct FeedbackHooks {
    // Reports a fight reaction (null: nothing reacts).
    void (*react)(int kind, Node* subject, Node* object, float value1, float value2) = nullptr;
    // A new speech bubble attached to the speaker, with the text and lifetime, loaded and ready to join the
    // level (null: bodies say nothing).
    Body* (*new_speech_bubble)(Body* speaker, const char* text, float lifetime) = nullptr;
    // A help bubble over the body with line `help_index` of the help texts, loaded and ready to join the
    // interface layer (null: no help is shown).
    Body* (*new_help_bubble)(Body* body, int help_index) = nullptr;
    // A floating number over the body (kind 1 damage, 3 poison).
    void (*popup_number)(int kind, int value, Body* body, const Vec2& velocity) = nullptr;
    // A creature's "oh" when hurt.
    void (*bark_oh)(Body* creature, float volume) = nullptr;
    // The health gauge of the pilot's panel after its blow took the struck body from one health fraction to
    // another (red: a computer pilot brought low).
    void (*pilot_health_bar)(Body* pilot, float old_fraction, float new_fraction, bool red) = nullptr;
};
// clang-format off
#define FEEDBACK_HOOK_ENTRIES(X) \
    X(react) X(new_speech_bubble) X(new_help_bubble) X(popup_number) X(bark_oh) X(pilot_health_bar)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(FeedbackHooks, FEEDBACK_HOOK_ENTRIES);
extern FeedbackHooks g_feedback_hooks;

// ---- physics <- scenario: the arena ----
// The local player, the stage's purse, the crowd level and the burn list are the level state's
// (core/level_state.h), which the bodies read directly.
struct ArenaHooks {
    // Whether the body is inside the arena bounds (computer pilots with a margin); null: everywhere.
    bool (*in_arena)(const Body* body, bool npc_margin) = nullptr;
    // Scatters money of the tier around the point; the amount dropped.
    int (*drop_coins)(const Vec2& point, const Vec2& velocity, int amount, int a, float spread, float b,
                      int c, int d, int tier) = nullptr;
};
// clang-format off
#define ARENA_HOOK_ENTRIES(X) \
    X(in_arena) X(drop_coins)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(ArenaHooks, ARENA_HOOK_ENTRIES);
extern ArenaHooks g_arena_hooks;
