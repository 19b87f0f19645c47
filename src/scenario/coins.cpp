/*
 * Takes payment out of the purse string and turns amounts of money into coin bodies on the field.
 * drop_coins and drop_loot run the same loop: they draw a budget, create a bonus near the point,
 * subtract its m_scores, give it a velocity through its old position and hand it to the scene,
 * until the budget or the coin cap runs out. Only drop_coins adds what it scattered to STAGE_GOLD.
 * pit_coin touches no scene state and just looks up a row of its table.
 */
#include "scenario/coins.h"

#include "content/bonus_catalogue.h"
#include "core/stage.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scenario/stage.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <algorithm>
#include <cmath>

namespace {

// The coins from the smallest copper to the large gold, as a random draw picks them.
constexpr int RANDOM_COINS[6] = {125, 124, 122, 121, 119, 118};
constexpr float TWO_PI = 6.28318530718f;
// A coin the drop throws off its owner keeps it this long (no pickup by the hit machine at once).
constexpr float DROP_OWNER_TIME = 0.3f;
constexpr float POP_OUT_SCALE = 0.66f;

// Without an engine the lower bound comes back, so every draw still yields a valid value.
float random_float(float a, float b) {
    return g_engine ? g_engine->random_float(a, b) : a;
}

int random_int(int a, int b) {
    return g_engine ? g_engine->random_int(a, b) : a;
}

// The coin of the mode that fits the budget, or 0 when none does.
int coin_for(int mode, float budget) {
    // Mode 0 ignores the budget, so its last coin may be worth more than what is left. The other
    // modes try the larger coin first: in mode 2 a budget of 3 gives 122, and one of 1.5 gives 0,
    // which ends the drop.
    switch (mode) {
    case 0:
        return RANDOM_COINS[random_int(0, 5)];
    case 1:
        return budget >= 1 ? 124 : budget >= 0.5f ? 125 : 0;
    case 2:
        return budget >= 4 ? 121 : budget >= 2 ? 122 : 0;
    case 3:
        return budget >= 20 ? 118 : budget >= 10 ? 119 : 0;
    default:
        return 0;
    }
}

Node* world_layer() {
    return g_sg ? g_sg->world() : nullptr;
}

void pop_out(Body* coin) {
    coin->m_salute = true;
    coin->m_layer = 0;
    coin->m_scale_x *= POP_OUT_SCALE;
    coin->m_scale_y *= POP_OUT_SCALE;
}

void play(int category, const char* name) {
    if (SX* sx = SX::instance())
        sx->play_at(category, name, world_layer(), 100, 1.0f, nullptr, nullptr, &g_effect_volume, false,
                    false);
}

} // namespace

bool purse_pay(std::string& coins, float price) {
    // Tested before the price, so an empty purse fails even when the price is 0.
    if (coins.empty()) return false;
    if (price <= 0) return true;
    double sum = 0;
    for (size_t i = 0; i < coins.size(); ++i) {
        sum += purse_value(coins.substr(i, 1));
        // Erasing waits until the sum reaches the price, so a purse that falls short stays whole.
        // No change is given: two coins worth 10 each both go for a price of 15.
        if (sum >= price) {
            coins.erase(0, i + 1);
            return true;
        }
    }
    return false;
}

int drop_coins(const Vec2& point, const Vec2& direction, float amount, float spread, float angle_spread,
               float speed_spread, float randomness, bool pop, int mode) {
    float budget = (1 + random_float(0, randomness)) * amount;
    float total = 0;
    for (int n = 0; budget > 0 && n < DROP_COIN_CAP; ++n) {
        const Vec2 p = point + Vec2(random_float(-spread, spread), random_float(-spread, spread));
        const Vec2 d = direction.scaled(1 + random_float(-speed_spread, speed_spread));
        const float a = random_float(-angle_spread, angle_spread) * TWO_PI;
        // The direction turned by the angle a. The spread is a fraction of a full turn, so 0.25
        // reaches a quarter turn to either side.
        const Vec2 v(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
        const int id = coin_for(mode, budget);
        if (id == 0) break;
        Body* coin = create_bonus(p, id);
        if (!coin) break;
        budget -= float(coin->m_scores);
        total += float(coin->m_scores);
        coin->old_position() = coin->position() - v;
        if (pop) {
            pop_out(coin);
        } else {
            coin->m_owner.set(world_layer());
            coin->m_desowning_left = DROP_OWNER_TIME;
        }
        if (!sg_add(coin, 0)) delete coin;
    }
    STAGE_GOLD = int(float(STAGE_GOLD) + total);
    return int(total);
}

void drop_loot(const Vec2& point, float speed, int amount, float spread, float speed_spread,
               float randomness) {
    float budget = (1 + random_float(0, randomness)) * float(amount);
    for (int n = 0; budget > 0 && n < LOOT_COIN_CAP; ++n) {
        const Vec2 p = point + Vec2(random_float(-spread, spread), random_float(-spread, spread));
        const float s = (1 + random_float(-speed_spread, speed_spread)) * speed;
        Body* coin = create_bonus(p, RANDOM_COINS[random_int(0, 5)]);
        if (!coin) break;
        budget -= float(coin->m_scores);
        pop_out(coin);
        // The step from the old position to the new one is the velocity: up to 1 sideways and s
        // along y, so the sign of the speed decides which way the shower goes.
        coin->old_position() = coin->position() - Vec2(random_float(-1, 1), s);
        if (!sg_add(coin, 0)) delete coin;
    }
    play(2, "explo_01");
    play(5, "crowd_arena_win_01");
}

PitCoin pit_coin(int band, int n) {
    struct Band {
        const char* family;
        int first; // the number of the family's first coin
        int counter, value;
    };
    static constexpr Band BANDS[6] = {{"au_", 1, 0, 20}, {"au_", 1, 0, 10}, {"ar_", 12, 1, 4},
                                      {"ar_", 12, 1, 2}, {"ae_", 22, 2, 1}, {"ae_", 22, -1, 0}};
    const Band& b = BANDS[std::clamp(band, 0, 5)];
    PitCoin coin;
    coin.letter = char('A' + n);
    // Numbers within the family start at 1, and the clamp keeps them to the two digits written
    // below. Band 2 with n = 12 gives k = 1, hence "ar_01" and the letter 'M'.
    const int k = std::clamp(n - b.first + 1, 0, 99);
    coin.sprite = std::string(b.family) + char('0' + (k / 10) % 10) + char('0' + k % 10);
    coin.counter = b.counter;
    coin.value = b.value;
    return coin;
}
