/*
 * Turns a profile's newest type 3 and 4 entries into a standing, works out from the round alone
 * how the fight is sized and rewarded, and writes a win back as new entries. Computing a win
 * touches no profile: booth_round_won returns a changed copy, so a caller keeps the old standing
 * and hands both to booth_record_round, which compares them. Nothing is kept here between calls;
 * the place cursor belongs to the caller.
 */
#include "scenario/booth.h"

#include "actors/bonus.h"
#include "content/items.h"
#include "core/character.h"
#include "core/dialog_lines.h"
#include "core/profile.h"
#include "physics/scene_access.h"
#include "ui/hud.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {
constexpr int QUOTAS[20] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 8};
constexpr int TOP_LEAGUE = 10;
// The weapons of rounds 17..20.
constexpr int PRIZES[4] = {238, 237, 224, 216};
constexpr int FIRST_PRIZE = 238;

int entry_value(const Profile* profile, int type) {
    Biography* entry = profile ? profile->last_biography(type, 0) : nullptr;
    return entry ? entry->m_param1 : 0;
}
} // namespace

BoothStanding booth_standing(const Profile* profile) {
    BoothStanding s;
    s.league = std::clamp(entry_value(profile, 3), 0, TOP_LEAGUE);
    s.round = std::max(entry_value(profile, 4), 0);
    s.round = std::max(s.round, 2 * s.league - 1);
    return s;
}

int booth_round_quota(int round) {
    round = std::max(round, 0);
    return round < 20 ? QUOTAS[round] : round - 11;
}

int booth_wave_size(int round) {
    // The halving is integer division, so size changes only on even rounds: 13 gives 1.8, cut to
    // 1; 14 gives 2.1, so 2; from 20 on it is 3.
    const float size = std::clamp(0.3f * float(std::max(round, 0) / 2), 1.0f, 3.0f);
    return int(size);
}

BoothStanding booth_round_won(BoothStanding s) {
    s.round += 1;
    // One win adds at most one league: league 2 at round 5 becomes round 6, and 6 / 2 = 3 lifts it
    // to 3.
    if (s.league < s.round / 2 && (s.league < 9 || (s.league == 9 && s.round > 19))) s.league += 1;
    return s;
}

int booth_prize_item(int round) {
    return round >= 17 && round <= 20 ? PRIZES[round - 17] : 0;
}

void booth_record_round(Profile& profile, BoothStanding now, BoothStanding before) {
    if (now.league != before.league)
        profile.add_biography(3, now.league, dialog_text(dialog_lines::RANK_BIOGRAPHY, 2 * now.league),
                              dialog_text(dialog_lines::RANK_BIOGRAPHY, 2 * now.league + 1));
    if (now.round != before.round) {
        std::string text;
        digits_markup(text, now.round);
        text += "@" + dialog_text(dialog_lines::BOOTH_ROUNDS_HEAD, 0) + "@10" +
                dialog_text(dialog_lines::BOOTH_ROUND_LINES, 0);
        if (now.round < 21)
            text += dialog_text(dialog_lines::BOOTH_ROUND_LINES, 1) +
                    dialog_text(dialog_lines::BOOTH_ROUND_LINES, now.round + 3) +
                    dialog_text(dialog_lines::BOOTH_ROUND_LINES, 2);
        profile.add_biography(4, now.round, text, "");
    }
    const int item = booth_prize_item(now.round);
    // Bit 0 stands for item 198, so item 238 is bit 40 and needs the 64-bit shift; testing for 0
    // first avoids a negative shift.
    if (!item || (profile.m_weapon_lock & (uint64_t(1) << (item - 198)))) return;
    Bonus* weapon = create_item(Vec2{0, 0}, item, nullptr, 1.0f);
    profile.note_weapon(weapon);
    if (item == FIRST_PRIZE)
        profile.add_biography(5, 12, dialog_text(dialog_lines::BOOTH_PRIZE, 0),
                              dialog_text(dialog_lines::BOOTH_PRIZE, 1));
    if (weapon) sg_kill(weapon);
}

int booth_next_place(int& cursor) {
    const int place = 3 + cursor;
    cursor = cursor >= 2 ? 0 : cursor + 1;
    return place;
}
