/*
 * Turns a date into one weapon, its text and a flag telling whether it can be bought.
 * make_weapon_of_the_day seeds a generator from the date, draws the weapon with it, builds the
 * item briefly to learn its icon, and then writes the text with the same generator. The draws
 * therefore have a fixed order: the weapon first, the coin faces after it.
 */
#include "scenario/weapon_of_the_day.h"

#include "actors/bonus.h"
#include "actors/weapon.h"
#include "content/item_build.h"
#include "content/items.h"
#include "core/character.h"
#include "core/dialog_lines.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/stage.h"
#include "physics/scene_access.h"
#include "scenario/shop.h"
#include "scenario/stage.h"

#include <cmath>
#include <ctime>
#include <optional>
#include <random>

namespace {
// While set, it replaces the clock in offer_today.
std::optional<OfferDate> g_held_date;
} // namespace

void offer_date_hold(const OfferDate& date) {
    g_held_date = date;
}
void offer_date_release() {
    g_held_date.reset();
}

OfferDate offer_today() {
    if (g_held_date) return *g_held_date;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the local time cannot be had, the default date, day 1 of month 1, is used.
    if (!localtime_r(&now, &local)) return {};
    return {.day = local.tm_mday, .month = local.tm_mon + 1};
}

OfferDraw offer_generator(const OfferDate& date) {
    // Only the sum counts, so 3 May and 5 March both seed 8. The engine is held by a shared
    // pointer, so copies of the returned function continue one sequence instead of each starting
    // again.
    auto engine = std::make_shared<std::mt19937>(uint32_t(date.day + date.month));
    // A count of zero or less returns 0 without a draw, which avoids a modulo by zero.
    return [engine](int n) { return n > 0 ? int((*engine)() % uint32_t(n)) : 0; };
}

int player_rank(const Profile* profile) {
    const Biography* bio = profile ? profile->last_biography(3, 0) : nullptr;
    return bio ? bio->m_param1 : 0;
}

namespace {

bool unlocked(const Profile* profile, int id) {
    return profile && (profile->m_weapon_lock & weapon_lock_bit(id));
}

const char* const INSIGNIA[] = {"prefix_empty",     "prefix_hunter",        "prefix_nuker",
                                "prefix_gaush",     "prefix_obergaush",     "prefix_gaush_gaiadjava",
                                "prefix_leitenant", "prefix_oberleitenant", "prefix_noyon",
                                "prefix_seneshal",  "prefix_immortal"};

std::string offer_line(int line) {
    return dialog_text(dialog_lines::OFFER_TEXTS, line - dialog_lines::OFFER_TEXTS.first);
}

} // namespace

const char* rank_insignia(int rank) {
    constexpr int LAST = int(std::size(INSIGNIA)) - 1;
    // Ranks outside the table are clamped: -2 gives the first insignia and 14 the last, index 10.
    return INSIGNIA[rank < 0 ? 0 : rank > LAST ? LAST : rank];
}

int draw_offer(const Profile* profile, int rank, const OfferDraw& draw) {
    const int pool = int(g_offer_pool.size());
    int id = g_offer_pool[0];
    // Two limits end the search. If every draw needs a higher rank, patience runs out after 30
    // draws and the thirtieth weapon is offered, though blocked.
    for (int n = 0, patience = 30; n < 100 && patience > 0; ++n) {
        int index = draw(pool);
        if (index < 0 || index >= pool) index = 0;
        id = g_offer_pool[size_t(index)];
        // Skips the patience count, so an unlocked weapon uses up only one of the 100 draws.
        if (unlocked(profile, id)) continue;
        if (rank >= weapon_min_rank(id - 199)) break;
        --patience;
    }
    return id;
}

std::string offer_coins(int count, const OfferDraw& draw) {
    std::string row;
    for (int coin = 1; coin <= count; ++coin) {
        // A draw of 0 to 9 becomes a face from 1 to 10, padded to two digits: au_01 up to au_10.
        const int face = draw(10) + 1;
        row += std::string("{sprite=au_") + (face < 10 ? "0" : "") + std::to_string(face) + "}";
        if (coin % 16 == 0) row += "@";
    }
    return row;
}

WeaponOffer offer_text(const Profile* profile, int rank, int id, const std::string& icon_sprite,
                       const OfferDraw& draw) {
    // The offer starts out blocked, and only the branch where the purse covers the price clears
    // that, so the early returns below leave it blocked.
    WeaponOffer offer{.id = id};
    // Without an icon the offer names the weapon in words.
    const std::string name = icon_sprite.empty() ? dialog_text(dialog_lines::WEAPON_NAMES, id - 184)
                                                 : "{sprite=" + icon_sprite + "}";
    std::string& text = offer.text;
    text = offer_line(10) + name + "@" + "{max=220}{align=0}{color=4285222964}{font=2}" +
           dialog_text(dialog_lines::OFFER_DESCRIPTIONS, id - 184) + "@15";
    const int needed = weapon_min_rank(id - 199);
    // Tested before the rank, so an owned weapon gets its own line even when the rank is too low
    // for it.
    if (unlocked(profile, id)) {
        text += offer_line(14);
        return offer;
    }
    if (needed > rank) {
        text += "@10{max=0}" + offer_line(7) + "@8{sprite=" + rank_insignia(needed) + "}";
        return offer;
    }
    const int i = id - 199;
    const int price = i >= 0 && i < int(g_shop_prices.size()) ? g_shop_prices[size_t(i)] : 0;
    text += "{align=2}{obj_scale=0.5}{track=-5}" + offer_coins(price, draw) + "@10{obj_scale=1.0}{track=0}";
    const float purse = profile ? purse_value(profile->m_coins) : 0.0f;
    if (float(price) <= purse) {
        text += offer_line(13);
        offer.blocked = false;
    } else {
        // The shortfall is rounded down to whole coins: a price of 10 with a purse of 7.75 shows
        // 2.
        text +=
            offer_line(9) + std::to_string(int(std::floor(float(price) - purse))) + offer_line(12) + "@10";
    }
    return offer;
}

std::string make_weapon_of_the_day() {
    PM* pm = PM::instance();
    const Profile* profile = pm ? pm->get_profile(0) : nullptr;
    const int rank = player_rank(profile);
    const OfferDraw draw = offer_generator(offer_today());
    const int id = draw_offer(profile, rank, draw);
    // The weapon is built for its icon's name and taken down at once, with every part joined to it.
    std::string icon;
    // When nothing is built the icon stays empty, and offer_text then names the weapon in words.
    if (Bonus* built = create_item(Vec2(0, 0), id, nullptr, 1.0f)) {
        // Copied before the item is taken down, because the text needs it afterwards.
        icon = built->m_spritename_icon;
        Weapon* weapon = as_weapon(built);
        // The joined parts are removed through the m_para partner when there is one, otherwise
        // through the item itself. The comparison below keeps the item from being killed twice.
        Node* pair = weapon && weapon->m_para.get() ? weapon->m_para.get() : built;
        pair->kill_connected(true);
        if (pair != built) sg_kill(pair);
        sg_kill(built);
    }
    const WeaponOffer offer = offer_text(profile, rank, id, icon, draw);
    INT2 = id - 199;
    INT10 = offer.blocked ? 1 : 0;
    return offer.text;
}
