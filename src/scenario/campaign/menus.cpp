// The campaign table's first chapter: the start-up levels and the main menu.
#include "scenario/campaign/chapters.h"
#include "scenario/campaign/menus.h"

using namespace campaign_rows;

namespace {

// The main menu: backdrop, curtain and shade the size of the screen at the origin; the card places of
// the five profile slots in a row, the spots their machines fly to above them and the slot objects
// below; and the anchor of the game-mode picture. The slots stand 160 apart, so that all five cards
// (about 155 wide) lie whole inside the 800-wide view about the origin.
constexpr CampaignObject MENUE_OBJECTS[] = {
    {.id = main_menu::BACKDROP,
     .class_code = B,
     .x = 0,
     .y = 0,
     .width = 800,
     .height = 600,
     .sprite = "glare",
     .opacity = 0,
     .role = "backdrop"},
    {.id = main_menu::CURTAIN,
     .class_code = B,
     .x = 0,
     .y = 0,
     .width = 800,
     .height = 600,
     .sprite = "blackout",
     .opacity = 0,
     .role = "curtain"},
    {.id = main_menu::SHADE,
     .class_code = B,
     .x = 0,
     .y = 0,
     .width = 800,
     .height = 600,
     .sprite = "blackout",
     .opacity = 0,
     .role = "shade"},
    {.id = main_menu::SLOT_SPOTS[0], .class_code = B, .x = -320, .y = -60, .role = "spot of slot 0"},
    {.id = main_menu::SLOT_SPOTS[1], .class_code = B, .x = -160, .y = -60, .role = "spot of slot 1"},
    {.id = main_menu::SLOT_SPOTS[2], .class_code = B, .x = 0, .y = -60, .role = "spot of slot 2"},
    {.id = main_menu::SLOT_SPOTS[3], .class_code = B, .x = 160, .y = -60, .role = "spot of slot 3"},
    {.id = main_menu::SLOT_SPOTS[4], .class_code = B, .x = 320, .y = -60, .role = "spot of slot 4"},
    {.id = main_menu::CARD_PLACES[0], .class_code = B, .x = -320, .y = 0, .role = "card place of slot 0"},
    {.id = main_menu::CARD_PLACES[1], .class_code = B, .x = -160, .y = 0, .role = "card place of slot 1"},
    {.id = main_menu::CARD_PLACES[2], .class_code = B, .x = 0, .y = 0, .role = "card place of slot 2"},
    {.id = main_menu::CARD_PLACES[3], .class_code = B, .x = 160, .y = 0, .role = "card place of slot 3"},
    {.id = main_menu::CARD_PLACES[4], .class_code = B, .x = 320, .y = 0, .role = "card place of slot 4"},
    {.id = main_menu::SLOT_OBJECTS[0], .class_code = B, .x = -320, .y = 60, .role = "slot object 0"},
    {.id = main_menu::SLOT_OBJECTS[1], .class_code = B, .x = -160, .y = 60, .role = "slot object 1"},
    {.id = main_menu::SLOT_OBJECTS[2], .class_code = B, .x = 0, .y = 60, .role = "slot object 2"},
    {.id = main_menu::SLOT_OBJECTS[3], .class_code = B, .x = 160, .y = 60, .role = "slot object 3"},
    {.id = main_menu::SLOT_OBJECTS[4], .class_code = B, .x = 320, .y = 60, .role = "slot object 4"},
    {.id = main_menu::GAME_MODE_ANCHOR, .class_code = B, .x = 545, .y = 36, .role = "game-mode anchor"},
};

// clang-format off
const CampaignLevel LEVELS[] = {
    // Start-up and the menu.
    {.file = "LANGSELECT.seria", .level_id = 4, .shipped = true, .day_time = 12.0f, .external = false},
    {.file = "PRESCREEN.seria", .level_id = 5, .shipped = true, .day_time = 18.5f, .ambient = "intro"},
    {.file = "MENUE.seria", .level_id = 3, .shipped = true, .day_time = 20.0f, .ambient = "menue",
     .objects = MENUE_OBJECTS},
};
// clang-format on

} // namespace

std::span<const CampaignLevel> menus_levels() {
    return LEVELS;
}
