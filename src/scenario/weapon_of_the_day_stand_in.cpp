/*
 * Draws a weapon for the first profile with the random_int generator, so repeated calls can give
 * different weapons, and leaves the result in INT2, INT10 and the caller's text.
 */
#include "scenario/weapon_of_the_day_stand_in.h"

#include "content/item_build.h"
#include "core/character.h"
#include "core/dialog_lines.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/stage.h"
#include "physics/body_random.h"
#include "scenario/shop.h"
#include "scenario/stage.h"

Body* make_weapon_of_the_day(std::string& offer_text) {
    PM* pm = PM::instance();
    const Profile* p = pm ? pm->get_profile(0) : nullptr;
    const Biography* bio = p ? p->last_biography(3, 0) : nullptr;
    const int rank = bio ? bio->m_param1 : 0;
    int id = g_offer_pool[0];
    for (int draw = 0, patience = 30; draw < 100 && patience > 0; ++draw) {
        id = g_offer_pool[size_t(random_int(0, int(g_offer_pool.size()) - 1))];
        // An unlocked weapon is drawn again without costing patience; a rank too low costs one of
        // 30.
        if (p && (p->m_weapon_lock & weapon_lock_bit(id))) continue;
        if (rank >= weapon_min_rank(id - 199)) break;
        --patience;
    }
    INT2 = id - 199;
    const int price = g_shop_prices[size_t(id - 199)];
    const bool locked = p && (p->m_weapon_lock & weapon_lock_bit(id));
    // The missing profile is tested before the purse, because the coins are read through that
    // pointer. A purse equal to the price is enough.
    INT10 =
        locked || rank < weapon_min_rank(id - 199) || !p || purse_value(p->m_coins) < float(price) ? 1 : 0;
    offer_text =
        dialog_text(dialog_lines::WEAPON_NAMES, id - 184) + "@" + std::to_string(price) + "{sprite=gold}";
    return nullptr;
}
