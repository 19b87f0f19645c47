/*
 * Holds the hunt's tuning as plain functions of day, round and draw, and books a won day into the
 * profiles. A draw below hunt_draw_top is turned into a kind by hunt_creature_of, and the kind
 * into a delay by hunt_creature_delay. Only hunt_day_won changes state, through the profiles of
 * the PM.
 */
#include "scenario/hunt.h"

#include "actors/bonus.h"
#include "content/items.h"
#include "core/dialog_lines.h"
#include "core/pm.h"
#include "core/profile.h"
#include "scenario/game_task.h"

#include <algorithm>

namespace {
// The reward of the hunt days: weapon 225, noted in bit 225 - 198 of the weapon lock.
constexpr int REWARD_WEAPON = 225;
constexpr uint64_t REWARD_WEAPON_BIT = uint64_t(1) << (REWARD_WEAPON - 198);
// The hall mode's bit of the mode lock.
constexpr int HALL_MODE_BIT = 1 << 4;
} // namespace

float hunt_quota(int round, int day) {
    // Day 1 asks for 15 in the first round, the same as later rounds; day 3 asks for 25.
    return round <= 1 ? 5.0f * float(day) + 10.0f : 15.0f;
}

float hunt_spawn_pace(int day, int round) {
    // Day 5 in round 2 gives 2.0 * 0.5 * 3 = 3.
    return std::clamp(1.0f + 0.2f * float(day), 1.0f, 2.5f) * 0.5f * float(round + 1);
}

float hunt_draw_top(int round) {
    // The lower bound lifts round 1 from 0.244 to 0.25, which keeps its draws to worm and fury2;
    // big_sophit, above 0.7, first comes within reach in round 3.
    return std::clamp(0.244f * float(round), 0.25f, 0.7333f);
}

HuntCreature hunt_creature_of(float r) {
    // Bands are tested from the top with strict comparisons, so a draw of exactly 0.25 gives
    // fury2, not fury.
    if (r > 0.7f) return HuntCreature::big_sophit;
    if (r > 0.5833f) return HuntCreature::armored_worm;
    if (r > 0.5f) return HuntCreature::mid_sophit;
    if (r > 0.4166f) return HuntCreature::small_sophit;
    if (r > 0.3333f) return HuntCreature::fury3;
    if (r > 0.25f) return HuntCreature::fury;
    if (r > 0.16666f) return HuntCreature::fury2;
    return HuntCreature::worm;
}

float hunt_creature_delay(HuntCreature kind) {
    switch (kind) {
    case HuntCreature::big_sophit:
        return 20;
    case HuntCreature::armored_worm:
        return 5;
    case HuntCreature::mid_sophit:
        return 6;
    case HuntCreature::small_sophit:
        return 4;
    default:
        return 3;
    }
}

int hunt_day_won(int day) {
    const int won = day + 1;
    PM* pm = PM::instance();
    if (!pm) return won;
    const int players = active_player_count();
    for (int i = 0; i < players; ++i)
        if (Profile* profile = pm->get_profile(i); profile && profile->m_huntday < won)
            profile->m_huntday = won;
    Profile* profile = pm->get_profile(0);
    if (players != 1 || !profile) return won;
    // Rewards go by the day stored in the profile, which may be later than the day just won.
    const int d = profile->m_huntday;
    if (d != 5 && d != 10 && d != 15) return won;
    if (!(profile->m_weapon_lock & REWARD_WEAPON_BIT)) {
        profile->note_weapon(create_item(Vec2(0, 0), REWARD_WEAPON, nullptr, 1.0f));
        profile->add_biography(5, 10, dialog_text(dialog_lines::HUNT_BIOGRAPHY, 0),
                               dialog_text(dialog_lines::HUNT_BIOGRAPHY, 1));
    }
    // Tested apart from the weapon, so a profile that already has the weapon can still open the
    // mode.
    if (!(profile->m_mode_lock & HALL_MODE_BIT)) {
        profile->m_mode_lock |= HALL_MODE_BIT;
        profile->add_biography(7, 1, dialog_text(dialog_lines::HUNT_HALL_BIOGRAPHY, 3),
                               dialog_text(dialog_lines::HUNT_HALL_BIOGRAPHY, 0));
    }
    return won;
}
