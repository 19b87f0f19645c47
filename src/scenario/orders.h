// The scenes' orders to their fighters and the per-frame bookkeeping of a fight: one fighter or a whole
// group sent at a target, two groups paired against each other, a wave of enemies checked for who is
// beaten, fled or too long outside the arena, a creature fastened to a level object, and a decorative
// part added to a machine. A group is a stage list of links; the AI turns the orders into motion.
#pragma once

#include "core/link.h"
#include "core/maths.h"

#include <cstdint>
#include <string>
#include <vector>

class Body;
class Node;

// A wave member spending longer than this outside the arena is removed.
constexpr float WAVE_OUTSIDE_LIMIT = 10.0f;

// Removes the links whose object is gone or dying.
void prune_group(std::vector<Link>& group);

// A go-for order (type 3, faction 0) on the target when the two are farther apart than 80. False unless
// the first is a creature and the target a body.
bool order_go_for(const Link& creature, const Link& target, float weight, int param);
// An approach order (type 4, param the range) on the target: with a positive range while farther than
// it, with a negative one while nearer than its size, never with 0. Same checks as order_go_for.
bool order_approach(const Link& creature, const Link& target, float range, float weight, const Vec2* point);
// The single order for every member of the pruned group; false without a target or at the first failure.
bool group_go_for(std::vector<Link>& group, const Link& target, float weight, int param);
bool group_approach(std::vector<Link>& group, const Link& target, float range, float weight,
                    const Vec2* point);
// Pairs the members of A with those of B in turn (B wrapping round): three against two gives 1-1, 2-2,
// 3-1. A member of A without an object does not use up a member of B.
bool groups_pair_go_for(std::vector<Link>& a, std::vector<Link>& b, float weight, int param);
bool groups_pair_approach(std::vector<Link>& a, std::vector<Link>& b, float range, float weight,
                          const Vec2* point);
// Every member farther than the range from the target gets a heavy approach order on it; all are kept
// in the arena. The list to prune is pruned with the group.
bool group_close_in(std::vector<Link>& prune_list, std::vector<Link>& group, const Link& target, float range);
// A fighter rallying to a target: a beaten or fled fighter is let go (link cleared, reaction); else a
// rally order. With remove_outside a fighter outside the arena is removed. Result: whether the target
// exists (true also when the fighter was let go).
bool fighter_rally_step(Link& fighter, const Link& target, bool confine, float weight, bool remove_outside);
// One frame of a duel: the fighter and a scripted opponent attack each other; the beaten or fled
// fighter is let go. False without an opponent.
bool duel_step(Link& fighter, const Link& opponent, bool confine, float weight, bool remove_outside);
// One frame of a wave against an opponent; removes at most one member a call (counted in
// STAGE_DEFEATED). With an opponent: true while the wave has members; without one: false when fewer
// than two members are left.
bool prune_wave(std::vector<Link>& wave, const Link& opponent, bool confine, float weight,
                bool remove_outside);
// prune_wave against every opponent of the group that still has health; false when none is left or at
// the first false.
bool prune_wave_all(std::vector<Link>& wave, std::vector<Link>& opponents, bool confine, float weight,
                    bool remove_outside);
// A duel until one side is beaten: 1 when the opponent is beaten (or missing), 2 when the wave is empty,
// 0 while the fight goes on. Beaten: health below the threshold, shock above 150, or a machine without a
// weapon.
int prune_wave_2(std::vector<Link>& wave, const Link& opponent, float threshold, bool confine);
// Fastens the creature (or any body, such as a weapon on its shelf) upright onto the object of the id at the
// offset (turned with the object) with a joint to it. False for id 0, no body or no such object.
bool attach_to_object(Node* creature, int64_t object_id, float dx, float dy);
// A decorative part of the parent, owned by it; null without a parent.
Body* add_part(Node* parent, float dx, float dy, float width, float height, float scale,
               const std::string& sprite, const std::string& glare_sprite, float ambient, float wheeling,
               float fx_width, float glare_extent);
// The machine carries a weapon.
bool has_weapon(Node* machine);
