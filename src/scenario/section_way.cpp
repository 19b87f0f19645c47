/*
 * Hands out a section's spawn points by turns, thins its enemy list and tests the way on. It keeps
 * no state: the turn and the list belong to the caller.
 */
#include "scenario/section_way.h"

#include "physics/body.h"
#include "scenario/announcer.h"

#include <algorithm>

// With `first` 10 and section 2 the calls give 14, 15, 14; a negative index becomes 0 before the
// unsigned cast.
size_t next_spawn_point(int& turn, int section, int first) {
    const int index = first + 2 * section + turn;
    turn = 1 - turn;
    return size_t(std::max(index, 0));
}

int drop_gone(std::vector<Link>& enemies) {
    const size_t before = enemies.size();
    enemies.erase(std::remove_if(enemies.begin(), enemies.end(),
                                 [](const Link& l) {
                                     // A node that is no Body stays in the list.
                                     Node* n = l.get();
                                     const Body* b = as_body(n);
                                     return !n || (b && b->m_fx_host_state != 0);
                                 }),
                  enemies.end());
    return int(before - enemies.size());
}

bool section_cleared(int to_come, const std::vector<Link>& enemies) {
    return to_come == 0 && enemies.empty();
}

bool way_on_step(Node* player, int direction, float old_bound) {
    transarrow(direction);
    const Body* b = as_body(player);
    if (!b) return false;
    return direction == 2 ? b->position().x < old_bound : b->position().y < old_bound;
}
