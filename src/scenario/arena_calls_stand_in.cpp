/*
 * Answers the arena scripts with fixed results, except that waves lose members and cheers go to a
 * hook if set.
 */
#include "scenario/arena_calls_stand_in.h"

#include "physics/body.h"
#include "ui/hooks.h"

bool groups_pair_approach(std::vector<Link>&, std::vector<Link>&, float, float, const Vec2*) {
    return false;
}

bool prune_wave(std::vector<Link>& wave, Link, bool, float, bool) {
    for (size_t i = 0; i < wave.size(); ++i) {
        Body* member = as_body(wave[i].get());
        if (!member || member->is_critically_shocked()) {
            // Returns at once because erasing shifts the later indices. Dropping the last member
            // still gives true; the next call gives false.
            wave.erase(wave.begin() + long(i));
            return true;
        }
    }
    return !wave.empty();
}

void release_players(bool) {}

void crowd_cheer(float strength) {
    if (g_crowd_hooks.crowd_cheer) g_crowd_hooks.crowd_cheer(strength);
}

bool victory_step() {
    return true;
}
