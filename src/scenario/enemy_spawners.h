// The scenes' enemy spawners: a machine of a kind and tier 1..3 whose hand weapon, plates and armour are
// drawn from the kind's tables, built by the general pilot builder, then decorated and given a voice and
// a manner; the wheeled vorgal machines; and the arena booth's opponent chosen by the player's progress.
#pragma once

#include "core/maths.h"

#include <span>
#include <vector>

class Node;
class NPC;
class Polypod;

// One spawner's loadout tables: per tier (1..3) the draw ranges of the weapon index, the plate count and
// the armour index, and the lists the indexes pick from.
struct SpawnRange {
    int lo, hi;
};
struct SpawnTier {
    SpawnRange weapon, plates, armour;
};
struct SpawnTable {
    const char* kind;
    SpawnTier tiers[3];
    std::span<const int> weapons;
    std::span<const int> armour;
};
// What a draw gave: the weapon item (0: none), the plate count and the armour item.
struct SpawnLoadout {
    int weapon = 0;
    int plates = 0;
    int armour = 0;
};

// The level clamped to a tier 1..3.
int spawn_tier(int level);
// Draws the loadout of the tier from the table (weapon, then plates, then armour); without `armed` the
// weapon is drawn but none is given.
SpawnLoadout draw_loadout(const SpawnTable& table, int tier, bool armed);
// The decoration items a spawner gives a machine of the tier and faction at the effects detail, in
// pick-up order. `kind` is the table's kind.
std::vector<int> spawn_decorations(const char* kind, int tier, int faction, float fx);

// The tables, one per pilot spawner.
extern const SpawnTable SCUM_TABLE, GUNNER_TABLE, GRUNT_TABLE, KNIGHT_TABLE, THUG_TABLE, VORGAL_TABLE;

NPC* spawn_scum(const Vec2& point, int level, int faction, bool armed, Node* neighbour, bool last);
NPC* spawn_gunner(const Vec2& point, int level, int faction, Node* neighbour);
NPC* spawn_grunt(const Vec2& point, int level, int faction, Node* neighbour, bool last);
NPC* spawn_knight(const Vec2& point, int level, int faction, Node* neighbour);
// With a shoulder cannon firing the projectile kind; without `armed` the pilot has no hand weapon and the
// cannon is quicker.
NPC* spawn_thug(const Vec2& point, int level, int faction, Node* neighbour, bool armed, int projectile);
NPC* spawn_vorgal_machine(const Vec2& point, int level, int faction, Node* neighbour, float health_factor);
// A vorgal on a booster with wheels.
NPC* spawn_vorgal_booster(const Vec2& point, int level, int faction, Node* neighbour);

// A vorgal wheel-copter with a fire can on a chain of five links; the level is kept as given.
Polypod* spawn_vorgal_firecan(const Vec2& point, int level, Node* neighbour);
// A wheeled cannon creature: the cannon before the first neighbour, its wheel before the second.
Polypod* build_canon_creature(const Vec2& point, int level, Node* neighbour_cannon, Node* neighbour_wheel);

// The arena booth's opponent: kind and tier by the arena round the first profile reached and a draw.
NPC* spawn_arena_opponent(const Vec2& point, int ignored, Node* neighbour, int faction);
// The opponent rule for round band r (ceil(round / 2), 1 without a round) and the draw x: which spawner
// (0 scum, 1 gunner, 2 grunt, 3 knight, 4 thug) and tier; a tier of 0 is drawn when the spawner runs.
struct OpponentChoice {
    int spawner;
    int tier;
    int tier_hi = 0; // a drawn tier: tier..tier_hi
};
OpponentChoice arena_opponent_choice(int r, float x);
