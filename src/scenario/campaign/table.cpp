// The table as one: the chapters' level rows joined in their order (scenario/campaign/), the fixture
// levels, the default profile's records and its characters.
#include "scenario/campaign_table.h"

#include "scenario/campaign/chapters.h"

#include <array>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// The duel: a closed room where the player's machine meets two computer pilots; the tool builds its
// machines, which the test levels' scene 900 hands to the first player.
const CampaignLevel FIXTURES[] = {
    {.file = "DUEL.seria",
     .level_id = FIXTURE_SCENE_DUEL,
     .shipped = true,
     .external = false,
     .bounds = {700, 250, -700, -450},
     .crowd_sound = "crowd_arena",
     .crowd_music = "crowd_music",
     .ambient_light = 0.6f},
};

// One per scene, named after the level that runs it. The champion of the main road fights at once.
const CampaignRecord RECORDS[] = {
    {3, 3, "MENUE"},
    {4, 4, "LANGSELECT"},
    {5, 5, "PRESCREEN"},
    {10, 10, "INTRO"},
    {11, 11, "GAIAR_burned"},
    {52, 52, "HAMMERBALL"},
    {53, 53, "HAMMERBALL_MULTY"},
    {111, 111, "HALL"},
    {112, 112, "GRIM"},
    {113, 113, "CHAMPION", 1},
    {114, 114, "GRIM_keep"},
    {170, 170, "ARIA"},
    {171, 171, "ARIA_multy"},
    {172, 172, "ARIA2"},
    {173, 173, "ARIA2_multy"},
    {174, 174, "ARIA3"},
    {175, 175, "ARIA3_multy"},
    {SHOP_FLAG_RECORD, 0, "shop"},
    {200, 200, "MELKA_bazaar"},
    {201, 201, "MELKA_fight1"},
    {202, 202, "GAIAR_saiady"},
    {203, 203, "GAIAR_post"},
    {204, 204, "GAIAR_escort"},
    {205, 205, "GAIAR_invasion"},
    {206, 206, "GAIAR_training"},
    {207, 207, "GAIAR_sophit"},
    {208, 208, "MELKA_assault1"},
    {209, 209, "MELKA_assault2"},
    {210, 210, "MELKA_assault3"},
    {211, 211, "MELKA_assault4"},
    {212, 212, "MELKA_assault5"},
    {214, 214, "MELKA_training_humid"},
    {218, 218, "MELKA_pit"},
    {219, 219, "MELKA_assault5_humid"},
    {220, 220, "MELKA_pit2"},
    {221, 221, "MELKA_pit3"},
    {226, 226, "AZID_gates"},
    {227, 227, "AZID_stand"},
    {228, 228, "AZID_caves"},
    {229, 229, "AZID_deadend"},
    {230, 230, "KADISH_comp1"},
    {231, 231, "KADISH_comp2"},
    {240, 240, "KADISH_large"},
    {245, 245, "KADISH_hammerball"},
    {250, 250, "KADISH_small"},
    {255, 255, "KADISH_whitehall"},
    {260, 260, "KADISH_hall"},
    {270, 270, "KADISH_wind"},
    {280, 280, "KADISH_senehirim"},
    {300, 300, "KELETE_yard"},
    {310, 310, "KELETE_rift"},
    {315, 315, "KELETE_mill"},
    {320, 320, "KELETE_gate"},
    {330, 330, "KELETE_rift2"},
    {340, 340, "KELETE_fabrica"},
    {345, 345, "KELETE_clock2"},
    {346, 346, "KELETE_clock3"},
    {350, 350, "KELETE_finitae"},
    {351, 351, "KELETE_firewall"},
    {352, 352, "KELETE_tunnel"},
    {353, 353, "KELETE_entrance"},
    {360, 360, "TITRI1"},
    {361, 361, "TITRI2"},
    {400, 400, "supply"},
    {500, 500, "GAIAR_bay"},
    {501, 501, "GAIAR_caravan"},
    {FIXTURE_SCENE_DUEL, FIXTURE_SCENE_DUEL, "DUEL"},
};
// clang-format on

// Companions, champions, hosts, judges and speakers of the scenes. A champion's last weapon has the
// socket his scene sets a stone into: 20's blade takes the medium stone 29 (scene 113), 9's the medium
// stone 30 (scene 211).
// clang-format off
constexpr CampaignCharacter CHARACTER_RECORDS[] = {
    {.id = 1, .name = "Орлан", .role = "a speaker of the hub and of the ending"},
    {.id = 2, .name = "Вега", .role = "a speaker"},
    {.id = 3, .name = "Тарх", .role = "the companion: spars and duels with a wooden hammer; the farewell arms him anew",
     .weap1 = 200},
    {.id = 4, .name = "Ильма", .role = "the rider of scene 205 and of the ending"},
    {.id = 5, .name = "Гедор", .role = "a speaker"},
    {.id = 6, .name = "Сабир", .role = "a speaker"},
    {.id = 7, .name = "Мастер Клавдий", .role = "the bazaar's host"},
    {.id = 8, .name = "Ярота", .role = "the guide"},
    {.id = 9, .name = "Бранко", .role = "the burned town's pilot, later the training champion",
     .weap1 = 229, .plates = 1, .plates_type = 189, .level = 2},
    {.id = 10, .name = "Ружан", .role = "a speaker"},
    {.id = 11, .name = "Омар", .role = "the tournament's ally in its first bout", .weap1 = 229, .plates = 1,
     .plates_type = 189, .level = 2},
    {.id = 12, .name = "Лейла", .role = "the hall's elder, who fights the dawn duel", .weap1 = 224, .plates = 2,
     .plates_type = 190, .level = 4},
    {.id = 13, .name = "Кадыр", .role = "a speaker of KADISH's departure"},
    {.id = 14, .name = "Фесса", .role = "a figure of the second arena; the hall's master, two gems in the blade",
     .weap1 = 232, .plates = 1, .plates_type = 190, .level = 3},
    {.id = 15, .name = "Дамир", .role = "the ally at AZID's gates, the hall's first challenger", .weap1 = 217, .level = 2},
    {.id = 16, .name = "Глашатай Бором", .role = "the announcer"},
    {.id = 17, .name = "Зоран", .role = "the tournament's champion, twice in its last bout", .weap1 = 212,
     .plates = 1, .plates_type = 190, .level = 3},
    {.id = 18, .name = "Весна", .role = "the burned town's survivor", .weap1 = 200},
    {.id = 19, .name = "Рустан", .role = "a figure of the second arena"},
    {.id = 20, .name = "Чемпион Кхарр", .role = "the champion of the first road",
     .weap1 = 230, .plates = 1, .plates_type = 190, .level = 2},
    {.id = 21, .name = "Мирон", .role = "a speaker of KADISH's departure"},
    {.id = 26, .name = "Тамаз", .role = "a speaker"},
    {.id = 27, .name = "Сухраб", .role = "the shopkeeper"},
    {.id = 28, .name = "Смотритель Гор", .role = "the pit master"},
    {.id = 29, .name = "Драг, чемпион ямы", .role = "the champion of the coin pit", .weap1 = 202, .level = 5},
};
// clang-format on
constexpr auto CHARACTERS = [] {
    // The array takes its length from CHARACTER_RECORDS, so a new character row brings its id
    // along with no second list to edit. The lambda runs at compile time, and the result lives as
    // long as the program, which lets campaign_characters() hand out a view of it.
    std::array<int, std::size(CHARACTER_RECORDS)> ids{};
    // Ids are copied by position, so entry i belongs to record i. Position and id are different
    // things: entry 0 holds id 1, and because the ids jump from 21 to 26, entry 21 holds id 26.
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = CHARACTER_RECORDS[i].id;
    return ids;
}();

} // namespace

// The chapters are joined on the first call and the result is kept. Later calls return a view of
// the same vector, and the language makes that first initialisation happen once even if several
// threads arrive together.
std::span<const CampaignLevel> campaign_levels() {
    static const std::vector<CampaignLevel> levels = [] {
        std::vector<CampaignLevel> all;
        // The order of this list is the order of the joined table. It also decides duplicates:
        // find_campaign_level() returns the first match, so a file name present in two chapters
        // resolves to the earlier one. Rows are copied, so the joined table has its own addresses,
        // apart from the chapters' rows.
        for (const auto chapter : {menus_levels(), modes_levels(), gaiar_levels(), melka_levels(),
                                   azid_levels(), kadish_levels(), kelete_levels()})
            all.insert(all.end(), chapter.begin(), chapter.end());
        return all;
    }();
    // The vector is const once built, so it never reallocates, and views of it and pointers to its
    // rows stay valid until the statics are destroyed at program exit.
    return levels;
}
// Fixture levels are kept out of campaign_levels(), so code that walks the campaign does not meet
// the duel through this table. find_campaign_level() searches both.
std::span<const CampaignLevel> fixture_levels() {
    return FIXTURES;
}
// A record's first two numbers are equal except in the shop row, whose second is 0. Names carry no
// file suffix: the record is "DUEL" while the level's file is "DUEL.seria", so a record name
// cannot be passed to find_campaign_level() as it stands.
std::span<const CampaignRecord> campaign_records() {
    return RECORDS;
}
std::span<const int> campaign_characters() {
    return CHARACTERS;
}
// Rows set just the fields they need, and the others take the struct's defaults. Search by the id
// field, since the gap after 21 makes indexing by id wrong.
std::span<const CampaignCharacter> campaign_character_records() {
    return CHARACTER_RECORDS;
}

// The match is exact, including case and suffix: "DUEL.seria" finds the fixture row, "duel.seria"
// does not match it. The returned row belongs to the table and must not be freed.
const CampaignLevel* find_campaign_level(const char* file) {
    // strcmp has undefined behaviour on a null pointer, so a null name is answered as not found.
    if (!file) return nullptr;
    // Campaign rows are tried first and win over a fixture of the same name. The list copies the
    // two spans, not their rows, and the inner loop binds by reference, so the address returned is
    // that of the stored row and outlives the call.
    for (const auto list : {campaign_levels(), fixture_levels()})
        for (const CampaignLevel& level : list)
            if (std::strcmp(level.file, file) == 0) return &level;
    return nullptr;
}
