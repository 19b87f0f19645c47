// The objects of MELKA's levels that their scenes find by role; the campaign table's rows (melka.cpp)
// place them under these same ids.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

// MELKA_bazaar.seria and MELKA_training.seria (scene 200), and the merchants' yard HALL.seria (scene 111),
// which is laid out as the bazaar: four spawn points, the host, the guide under the exit sign, the cast of
// the farewell, the shopkeeper under the shop sign, two bystanders, the merchant of the weapon of the day,
// the booster hint stand and 46 weapon shelves; and the shop spot of the supply stop.
namespace melka_bazaar {
inline constexpr const char* MUSIC = "quiet_theme";
inline constexpr const char* SOUNDS[] = {MUSIC};
inline constexpr int64_t SPAWN_POINTS[4] = {0x2031A91F, 0x70B28A25, 0x0CC82554,
                                            int64_t(0xFFFFFFFF8E0FE219ull)};
inline constexpr int64_t HOST = int64_t(0xFFFFFFFF9CF0ADB4ull);
inline constexpr int64_t GUIDE = int64_t(0xFFFFFFFFD96D443Dull);
// Cast entry 2 is the evening camera's spot; entries 3 to 7 fill the list.
inline constexpr int64_t CAST[6] = {0x3931F2E7, int64_t(0xFFFFFFFF9B837B67ull),
                                    0x3170610D, int64_t(0xFFFFFFFFC3F4292Aull),
                                    0x633CE345, int64_t(0xFFFFFFFFDB8CA49Cull)};
inline constexpr int64_t SHOPKEEPER = int64_t(0xFFFFFFFFAE37CE2Eull);
inline constexpr int64_t BYSTANDERS[2] = {0x5A2302573919A7D6, int64_t(0xCA8C5CCB6393EFEEull)};
// The merchant is also shelf 1042: the weapon 241 hangs on it.
inline constexpr int64_t MERCHANT = 1042;
inline constexpr int64_t HINT_STAND = int64_t(0xFFFFFFFFF29E7353ull);
inline constexpr int64_t GUARDED = int64_t(0xE0C439962BC8EC8Aull);
// Shelf FIRST_SHELF + i holds the weapon 199 + i.
inline constexpr int64_t FIRST_SHELF = 1000;
inline constexpr int SHELVES = 46;
// The host, guide and shopkeeper are dressed as these characters of the first profile.
inline constexpr int HOST_CHARACTER = 7, GUIDE_CHARACTER = 8, SHOPKEEPER_CHARACTER = 27;
// What scenes 200 and 111 look up: the 18 above and the shelves.
inline constexpr auto FOUND = [] {
    constexpr int64_t FIXED[] = {
        SPAWN_POINTS[0], SPAWN_POINTS[1], SPAWN_POINTS[2], SPAWN_POINTS[3], HOST,       GUIDE,
        CAST[0],         CAST[1],         CAST[2],         CAST[3],         CAST[4],    CAST[5],
        SHOPKEEPER,      BYSTANDERS[0],   BYSTANDERS[1],   MERCHANT,        HINT_STAND, GUARDED};
    std::array<int64_t, std::size(FIXED) + SHELVES - 1> all{};
    size_t n = 0;
    for (int64_t id : FIXED) all[n++] = id;
    // The merchant is shelf 1042 already.
    for (int i = 0; i < SHELVES; ++i)
        if (FIRST_SHELF + i != MERCHANT) all[n++] = FIRST_SHELF + i;
    return all;
}();
} // namespace melka_bazaar
