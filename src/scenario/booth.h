// The arena booth fights' bookkeeping: where a pilot stands in the arena league and rounds, how many
// opponents a round asks for and how many come at once, what a won round changes, and the history
// entries and weapon prize it writes into the profile.
#pragma once

class Profile;

// The profile's arena league and round, as a booth fight starts from them.
struct BoothStanding {
    int league = 0;
    int round = 0;
    bool operator==(const BoothStanding&) const = default;
};

// The standing read from the newest history entries of type 3 (league) and 4 (round); 0 for a missing
// entry or profile. The history is file data, so the league is kept to 0..10 and the round to 0 and up
// (it indexes the quota table); a league of L lifts the round to at least 2L - 1.
BoothStanding booth_standing(const Profile* profile);
// The opponents to defeat in a round: 1, 1, 1, 2, 2, 2 ... 7, 8 for rounds 0..19, round - 11 from 20 on.
int booth_round_quota(int round);
// Opponents in one wave: 1 to 3, growing with the round.
int booth_wave_size(int round);
// The standing after a won round: the round rises by one; the league follows half the round, but past
// 9 only once the round is above 19, and never past 10.
BoothStanding booth_round_won(BoothStanding standing);
// The weapon a round's win gives (rounds 17..20), or 0.
int booth_prize_item(int round);
// Writes a won round into the profile: the new league's and round's history entries (only what changed
// from `before`), then the round's weapon prize unless the profile already holds that weapon. The item is
// made, recorded and removed again; the first prize also adds its history entry.
void booth_record_round(Profile& profile, BoothStanding now, BoothStanding before);
// The next of scene 170's three entry places (place entries 3, 4, 5 in turn); advances the cursor.
int booth_next_place(int& cursor);
