// The merchant's weapon of the day: drawn once a day from the offer pool with a generator of its own,
// seeded with the day of the month plus the month, so the offer is the same all day and on every load of
// that day, while the game's shared generator is left as it was; and its offer text for the framed panel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class Profile;

// A calendar date as the offer reads it.
struct OfferDate {
    int day = 1;   // of the month, 1..31
    int month = 1; // 1..12
};
// The date the offer is drawn for: the local date, unless a date is held (a test's fixed day) until
// released.
OfferDate offer_today();
void offer_date_hold(const OfferDate& date);
void offer_date_release();

// A draw of an index below n; the offer's own generator in the game, a script in tests.
using OfferDraw = std::function<int(int n)>;
// The offer's generator for the date: day plus month seeds it.
OfferDraw offer_generator(const OfferDate& date);

// The player's rank as the bazaar compares with it: m_param1 of the profile's newest biography entry
// of type 3, 0 without one (or without a profile).
int player_rank(const Profile* profile);

// Draws the offer: up to 100 draws from the pool, with 30 tries of patience for a rank too low; a weapon
// already unlocked is drawn again. The last weapon drawn is the offer, whatever stopped the draws.
int draw_offer(const Profile* profile, int rank, const OfferDraw& draw);

struct WeaponOffer {
    int id = 0;
    std::string text;    // rich-text markup of the framed panel
    bool blocked = true; // already unlocked, rank too low or too few coins
};
// The offer text of weapon `id` for the profile: its name (the weapon's icon when `icon_sprite` is not
// empty), description, and either the "come back tomorrow" line, the rank it needs with its insignia, or
// its price in coins with what the purse lacks. Coin pictures are drawn from `draw`.
WeaponOffer offer_text(const Profile* profile, int rank, int id, const std::string& icon_sprite,
                       const OfferDraw& draw);
// A row of `count` coin pictures of random faces, a line break after every 16.
std::string offer_coins(int count, const OfferDraw& draw);
// The insignia sprite of a rank, 0..10 (the last for anything above).
const char* rank_insignia(int rank);

// The weapon of the day of the first profile for today: drawn, its icon found by building the weapon
// and taking it down again, its text made; INT2 := id - 199, INT10 := 1 when it cannot be bought now.
std::string make_weapon_of_the_day();
