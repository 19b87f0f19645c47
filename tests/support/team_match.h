// The hand at a team match (the line-up's two sides): the other side is the players' enemy whatever the
// factions say, for the line-up can put both sides in one faction and set them apart by team alone, as
// the lamps and the field show the player. `win_fight()` goes by the factions; these go by the sides.
#pragma once

#include "player_hand.h"

#include "actors/creature.h"
#include "scenario/line_up.h"

#include <vector>

namespace test_support {

// The living fighters of the side the first player's machine does not stand on; none when the machine
// stands on neither side (no team match).
inline std::vector<Creature*> other_side() {
    std::vector<Creature*> out;
    const Node* player = player_creature();
    if (!player) return out;
    const bool first = listed(stage_team_a(), player);
    if (!first && !listed(stage_team_b(), player)) return out;
    for (const Link& l : first ? stage_team_b() : stage_team_a())
        if (Creature* c = as_creature(l.get()); c && c->health > 0 && !is_player_machine(c)) out.push_back(c);
    return out;
}

// The team fight won: every living fighter of the other side destroyed by the game's own destroy; the
// number.
inline int win_team_fight() {
    const std::vector<Creature*> foes = other_side();
    for (Creature* c : foes) c->destroy();
    return int(foes.size());
}

} // namespace test_support
