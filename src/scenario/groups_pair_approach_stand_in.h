// The fighters' orders the team scenes give, at their final names.
#pragma once

#include "core/link.h"
#include "core/maths.h"

#include <vector>

// Stand-ins until the orders and fighter groups land: no order is given; each prunes what it is given
// as the orders will (entries whose object is gone), and the wave steps report whether the wave still
// has fighters.
bool groups_pair_approach(std::vector<Link>& group_a, std::vector<Link>& group_b, float range, float weight,
                          const Vec2* point);
bool fighter_rally_step(Link& fighter, Link& target, bool confine, float weight, bool remove_outside);
bool duel_step(Link& fighter, Link& opponent, bool confine, float weight, bool remove_outside);
bool prune_wave(std::vector<Link>& wave, Link& opponent, bool confine, float weight, bool remove_outside);
bool prune_wave_all(std::vector<Link>& wave, std::vector<Link>& opponents, bool confine, float weight,
                    bool remove_outside);
bool attach_to_object(Node* creature, int object_id, float dx, float dy);
