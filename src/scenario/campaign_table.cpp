#include "scenario/campaign_table.h"

#include "core/class_codes.h"

#include <array>
#include <cstring>
#include <iterator>

namespace {

constexpr int B = BODY_CODE;

// The objects of a level's other form (an arena's form for several players): the arena's own list with
// the form's changes applied, an object of the same id replaced, the others added at the end. One list
// is kept per arena, so that both files place what they share alike.
template <std::size_t N> struct ObjectList {
    std::array<CampaignObject, N> items{};
    std::size_t size = 0;
    constexpr std::span<const CampaignObject> view() const { return {items.data(), size}; }
};
template <std::size_t B_SIZE, std::size_t C_SIZE>
constexpr ObjectList<B_SIZE + C_SIZE> with_changes(const CampaignObject (&base)[B_SIZE],
                                                   const CampaignObject (&changes)[C_SIZE]) {
    ObjectList<B_SIZE + C_SIZE> out;
    for (const CampaignObject& object : base) {
        CampaignObject kept = object;
        for (const CampaignObject& change : changes)
            if (change.id == object.id) kept = change;
        out.items[out.size++] = kept;
    }
    for (const CampaignObject& change : changes) {
        bool replaces = false;
        for (const CampaignObject& object : base) replaces = replaces || object.id == change.id;
        if (!replaces) out.items[out.size++] = change;
    }
    return out;
}

// The main menu: backdrop, curtain and shade the size of the screen at the origin; the card places of
// the five profile slots in a row, the spots their machines fly to above them and the slot objects
// below; and the anchor of the game-mode picture.
constexpr CampaignObject MENUE_OBJECTS[] = {
    {.id = 0x1E34C40B,
     .class_code = B,
     .x = 0,
     .y = 0,
     .width = 800,
     .height = 600,
     .sprite = "glare",
     .opacity = 0,
     .role = "backdrop"},
    {.id = level_object_id(0xFFFFFFFFE505A35D),
     .class_code = B,
     .x = 0,
     .y = 0,
     .width = 800,
     .height = 600,
     .sprite = "blackout",
     .opacity = 0,
     .role = "curtain"},
    {.id = level_object_id(0xFFFFFFFFE0276652),
     .class_code = B,
     .x = 0,
     .y = 0,
     .width = 800,
     .height = 600,
     .sprite = "blackout",
     .opacity = 0,
     .role = "shade"},
    {.id = 100, .class_code = B, .x = -400, .y = -60, .role = "spot of slot 0"},
    {.id = 101, .class_code = B, .x = -200, .y = -60, .role = "spot of slot 1"},
    {.id = 102, .class_code = B, .x = 0, .y = -60, .role = "spot of slot 2"},
    {.id = 103, .class_code = B, .x = 200, .y = -60, .role = "spot of slot 3"},
    {.id = 104, .class_code = B, .x = 400, .y = -60, .role = "spot of slot 4"},
    {.id = 1000, .class_code = B, .x = -400, .y = 0, .role = "card place of slot 0"},
    {.id = 1001, .class_code = B, .x = -200, .y = 0, .role = "card place of slot 1"},
    {.id = 1002, .class_code = B, .x = 0, .y = 0, .role = "card place of slot 2"},
    {.id = 1003, .class_code = B, .x = 200, .y = 0, .role = "card place of slot 3"},
    {.id = 1004, .class_code = B, .x = 400, .y = 0, .role = "card place of slot 4"},
    {.id = 0x5D03ED6B, .class_code = B, .x = -400, .y = 60, .role = "slot object 0"},
    {.id = level_object_id(0xFFFFFFFF946B6BE8), .class_code = B, .x = -200, .y = 60, .role = "slot object 1"},
    {.id = level_object_id(0xFFFFFFFFBF0591B4), .class_code = B, .x = 0, .y = 60, .role = "slot object 2"},
    {.id = 0x235B3375, .class_code = B, .x = 200, .y = 60, .role = "slot object 3"},
    {.id = level_object_id(0xFFFFFFFFE416ECAA), .class_code = B, .x = 400, .y = 60, .role = "slot object 4"},
    {.id = 0x57F0A6C, .class_code = B, .x = 545, .y = 36, .role = "game-mode anchor"},
};

// The booth arena of one player: the host enclosure the machines rise out of (a pit whose top line lies
// above its three entry places), two targets the fighters are sent to, return anchors beyond the walls
// and the container that takes what machines release.
constexpr CampaignObject ARIA_OBJECTS[] = {
    {.id = 0x07D4E424, .class_code = B, .x = 0, .y = -100, .role = "camera anchor"},
    {.id = 0x4207A9D1,
     .class_code = B,
     .x = -560,
     .y = 200,
     .width = 16,
     .height = 16,
     .sprite = "rem_metall_04",
     .role = "speaker of the introduction"},
    {.id = level_object_id(0xFFFFFFFFB3EC24A0),
     .class_code = B,
     .x = -400,
     .y = -150,
     .role = "first target"},
    {.id = level_object_id(0xFFFFFFFFF82982DB), .class_code = B, .x = -80, .y = 180, .role = "entry place 0"},
    {.id = 0x76FEE9AB, .class_code = B, .x = 0, .y = 180, .role = "entry place 1"},
    {.id = 0x4D7814A9, .class_code = B, .x = 80, .y = 180, .role = "entry place 2"},
    {.id = level_object_id(0xFFFFFFFFAA02F69A),
     .class_code = B,
     .x = 400,
     .y = -150,
     .role = "second target"},
    {.id = 0x00F9625E97A3F060, .class_code = B, .x = -900, .y = -200, .role = "return anchor 0"},
    {.id = 0x2DAA15660D67ECC1, .class_code = B, .x = 900, .y = -200, .role = "return anchor 1"},
    {.id = level_object_id(0xFFFFFFFFC445A9FA), .class_code = B, .x = 0, .y = 0, .role = "item container"},
    {.id = 0x278C3325,
     .class_code = B,
     .x = 0,
     .y = 190,
     .width = 320,
     .height = 120,
     .sprite = "rem_metall_03",
     .role = "host enclosure"},
};

// The MELKA hub (the bazaar, the training ground and the merchants' yard of the hall mode): a market
// street with four spawn points at its centre, the host, the guide and the shopkeeper, the cast of the
// farewell chapter, two bystanders, the hint stand, and 46 weapon shelves in a row, of which 1042 is
// also the merchant of the weapon of the day.
constexpr int HUB_SHELVES = 46;
constexpr auto make_hub_objects() {
    constexpr CampaignObject FIXED[] = {
        {.id = 0x2031A91F, .class_code = B, .x = -90, .y = 300, .role = "spawn point 0"},
        {.id = 0x70B28A25, .class_code = B, .x = -30, .y = 300, .role = "spawn point 1"},
        {.id = 0x0CC82554, .class_code = B, .x = 30, .y = 300, .role = "spawn point 2"},
        {.id = level_object_id(0xFFFFFFFF8E0FE219),
         .class_code = B,
         .x = 90,
         .y = 300,
         .role = "spawn point 3"},
        {.id = level_object_id(0xFFFFFFFF9CF0ADB4),
         .class_code = HUMAN_CODE,
         .x = -400,
         .y = 350,
         .width = 20,
         .height = 40,
         .character = 7,
         .role = "host"},
        {.id = level_object_id(0xFFFFFFFFD96D443D),
         .class_code = HUMAN_CODE,
         .x = -250,
         .y = 350,
         .width = 20,
         .height = 40,
         .character = 8,
         .role = "guide"},
        {.id = 0x3931F2E7, .class_code = B, .x = 0, .y = 0, .role = "cast entry 2, the evening camera spot"},
        {.id = level_object_id(0xFFFFFFFF9B837B67),
         .class_code = B,
         .x = -600,
         .y = 100,
         .role = "cast entry 3"},
        {.id = 0x3170610D, .class_code = B, .x = -300, .y = 100, .role = "cast entry 4"},
        {.id = level_object_id(0xFFFFFFFFC3F4292A),
         .class_code = B,
         .x = 300,
         .y = 100,
         .role = "cast entry 5"},
        {.id = 0x633CE345, .class_code = B, .x = 600, .y = 100, .role = "cast entry 6"},
        {.id = level_object_id(0xFFFFFFFFDB8CA49C),
         .class_code = B,
         .x = 900,
         .y = 100,
         .role = "cast entry 7"},
        {.id = level_object_id(0xFFFFFFFFAE37CE2E),
         .class_code = HUMAN_CODE,
         .x = 1250,
         .y = 350,
         .width = 20,
         .height = 40,
         .character = 27,
         .role = "shopkeeper"},
        {.id = 0x5A2302573919A7D6, .class_code = B, .x = -1300, .y = 350, .role = "bystander 0"},
        {.id = level_object_id(0xCA8C5CCB6393EFEEull),
         .class_code = B,
         .x = 1350,
         .y = 350,
         .role = "bystander 1"},
        {.id = level_object_id(0xFFFFFFFFF29E7353),
         .class_code = B,
         .x = -700,
         .y = 340,
         .role = "hint stand"},
        {.id = level_object_id(0xE0C439962BC8EC8Aull),
         .class_code = B,
         .x = -800,
         .y = 340,
         .role = "invulnerable object"},
    };
    std::array<CampaignObject, std::size(FIXED) + HUB_SHELVES> all{};
    std::size_t n = 0;
    for (const CampaignObject& object : FIXED) all[n++] = object;
    for (int i = 0; i < HUB_SHELVES; ++i)
        all[n++] = {.id = 1000 + i,
                    .class_code = B,
                    .x = -1150 + 50.0f * float(i),
                    .y = 250,
                    .role = i == 42 ? "shelf 42, the merchant" : "weapon shelf"};
    return all;
}
constexpr auto HUB_OBJECTS = make_hub_objects();

// The champion's ground: the players' start, the two grunts' spots and the champion's.
constexpr CampaignObject CHAMPION_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFF998D4184),
     .class_code = B,
     .x = -400,
     .y = 200,
     .role = "players' start"},
    {.id = 0x44C02EA9, .class_code = B, .x = 200, .y = 150, .role = "first grunt's spot"},
    {.id = level_object_id(0xFFFFFFFF9C1AFC5E),
     .class_code = B,
     .x = 400,
     .y = 150,
     .role = "second grunt's spot"},
    {.id = level_object_id(0xFFFFFFFF96919834), .class_code = B, .x = 0, .y = 100, .role = "champion's spot"},
};

// The supply stop: the shop spot, where the camera and the player stand.
constexpr CampaignObject SUPPLY_OBJECTS[] = {
    {.id = 0x07D4E424, .class_code = B, .x = 0, .y = 200, .role = "shop spot"},
};

// The booth arena of several players: ARIA's ground, its speaker a figure dressed as the host (16),
// two more targets.
constexpr CampaignObject ARIA_MULTY_CHANGES[] = {
    {.id = 0x4207A9D1,
     .class_code = HUMAN_CODE,
     .x = -560,
     .y = 200,
     .width = 20,
     .height = 40,
     .character = 16,
     .role = "speaker"},
    {.id = level_object_id(0xFFFFFFFFFDE522C2),
     .class_code = B,
     .x = -200,
     .y = -350,
     .role = "third target"},
    {.id = level_object_id(0xBDC9CFDB68B94254ull),
     .class_code = B,
     .x = 200,
     .y = -350,
     .role = "fourth target"},
};
constexpr auto ARIA_MULTY_OBJECTS = with_changes(ARIA_OBJECTS, ARIA_MULTY_CHANGES);

// The second arena: two figures (characters 19 and 14), one entry point, the parent of the machines and
// return anchors beyond its sides.
constexpr CampaignObject ARIA2_OBJECTS[] = {
    {.id = 0x061160E0, .class_code = B, .x = 0, .y = -100, .role = "camera anchor"},
    {.id = level_object_id(0xFFFFFFFFE8F2EEDD),
     .class_code = HUMAN_CODE,
     .x = -500,
     .y = 200,
     .width = 20,
     .height = 40,
     .character = 19,
     .role = "first figure"},
    {.id = level_object_id(0xFFFFFFFFC74D05C7),
     .class_code = HUMAN_CODE,
     .x = 500,
     .y = 200,
     .width = 20,
     .height = 40,
     .character = 14,
     .role = "second figure"},
    // The machines come in 300 below it, above the floor.
    {.id = 0x41F90009, .class_code = B, .x = 0, .y = -150, .role = "entry point"},
    {.id = level_object_id(0x8A42599C244AB972ull),
     .class_code = B,
     .x = -400,
     .y = -150,
     .role = "first target"},
    {.id = level_object_id(0xBFB8D28CB05FB4FBull),
     .class_code = B,
     .x = 400,
     .y = -150,
     .role = "second target"},
    {.id = level_object_id(0x8C8B13F68BB32A5Full),
     .class_code = B,
     .x = 0,
     .y = 0,
     .role = "parent of the machines"},
    {.id = level_object_id(0xBF5F56E4D0E2467Cull),
     .class_code = B,
     .x = -900,
     .y = -200,
     .role = "return anchor 0"},
    {.id = 0x690260CEDB944399, .class_code = B, .x = 900, .y = -200, .role = "return anchor 1"},
    {.id = level_object_id(0xACA47438A5D57DABull),
     .class_code = B,
     .x = -900,
     .y = -500,
     .role = "return anchor 2"},
    {.id = level_object_id(0xB380032C4968FBEAull),
     .class_code = B,
     .x = 900,
     .y = -500,
     .role = "return anchor 3"},
    {.id = level_object_id(0xF445DA8ADD06F8BAull),
     .class_code = B,
     .x = 0,
     .y = -700,
     .role = "return anchor 4"},
};
// Its form for several players: two more targets.
constexpr CampaignObject ARIA2_MULTY_CHANGES[] = {
    {.id = 0x0068CB994866EB8F, .class_code = B, .x = -200, .y = -350, .role = "third target"},
    {.id = 0x49352B448A186D27, .class_code = B, .x = 200, .y = -350, .role = "fourth target"},
};
constexpr auto ARIA2_MULTY_OBJECTS = with_changes(ARIA2_OBJECTS, ARIA2_MULTY_CHANGES);

// The third arena: a platform over the void below y 613, lit by a sun body that the scene keeps over the
// sky's sun. The machines enter above the platform's middle; the waves drop onto it from 300 below that.
constexpr CampaignObject ARIA3_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFFF82A45C), .class_code = B, .x = 0, .y = 250, .role = "camera anchor"},
    {.id = 0x0F56D106, .class_code = B, .x = 0, .y = 150, .role = "entry point"},
    {.id = level_object_id(0xFFFFFFFFFFF67976), .class_code = B, .x = -400, .y = 300, .role = "first target"},
    {.id = level_object_id(0xFFFFFFFFFFFA9AD2), .class_code = B, .x = 400, .y = 300, .role = "second target"},
    {.id = 0x41F90009,
     .class_code = B,
     .x = 300,
     .y = -600,
     .width = 120,
     .height = 120,
     .sprite = "glare",
     .role = "sun"},
};

// The burning town: its picture, a large body that slides, and three spots on a ground strip.
constexpr CampaignObject GAIAR_BURNED_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFB86D41D0),
     .class_code = B,
     .x = 0,
     .y = 0,
     .width = 1600,
     .height = 600,
     .sprite = "blackout",
     .opacity = 0.6f,
     .role = "town picture"},
    {.id = level_object_id(0xFFFFFFFFE3795642), .class_code = B, .x = -300, .y = 250, .role = "spot A"},
    {.id = 0x49E8E315, .class_code = B, .x = 0, .y = 250, .role = "spot B"},
    {.id = 0x384534FD, .class_code = B, .x = 300, .y = 250, .role = "spot C"},
};

// The hunt: GAIAR_post's shaft with the start ring, the home markers, the way to the keep and six
// spawn spots in the lower chamber.
constexpr CampaignObject GRIM_OBJECTS[] = {
    {.id = 0x607C436C, .class_code = B, .x = 900, .y = 500, .role = "start ring"},
    {.id = level_object_id(0xB0E9AC15CFB46E5Dull),
     .class_code = B,
     .x = 900,
     .y = 800,
     .role = "home markers"},
    {.id = level_object_id(0xB4E911733A8C08A6ull),
     .class_code = B,
     .x = 1600,
     .y = 1500,
     .role = "way to the keep"},
    {.id = 0x6A1B4FC54B95ADE1, .class_code = B, .x = 200, .y = 400, .role = "spawn spot 0"},
    {.id = 0x08EC0B08149731E5, .class_code = B, .x = 1600, .y = 400, .role = "spawn spot 1"},
    {.id = level_object_id(0xB5C65BCC55F1C495ull),
     .class_code = B,
     .x = 200,
     .y = 1000,
     .role = "spawn spot 2"},
    {.id = level_object_id(0x8E2CC91022C04157ull),
     .class_code = B,
     .x = 1600,
     .y = 1000,
     .role = "spawn spot 3"},
    {.id = level_object_id(0xFFFFFFFFFE7A11FB), .class_code = B, .x = 200, .y = 1500, .role = "spawn spot 4"},
    {.id = level_object_id(0xFFFFFFFFDF14D756),
     .class_code = B,
     .x = 1600,
     .y = 1500,
     .role = "spawn spot 5"},
};

// The keep: the start ring, the home markers and the boss spot. The fighters come into the keep held and
// are led to their home places; the boss wakes once the first player is more than 700 from the start
// ring, so the ring of home places (radius 100) lies more than 800 from it.
constexpr CampaignObject GRIM_KEEP_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFB7AA63C6), .class_code = B, .x = -600, .y = 200, .role = "start ring"},
    {.id = level_object_id(0xFFFFFFFFFE7A11FB), .class_code = B, .x = 250, .y = 350, .role = "home markers"},
    {.id = 0x35281683, .class_code = B, .x = 600, .y = 100, .role = "boss spot"},
};

// The titles of the "yes" ending: a speaker, a figure dressed as character 4, the machines' start.
constexpr CampaignObject TITRI2_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFC79D2DA7),
     .class_code = B,
     .x = -200,
     .y = 200,
     .role = "first speaker"},
    {.id = level_object_id(0xFFFFFFFFE41C88A7),
     .class_code = HUMAN_CODE,
     .x = 200,
     .y = 200,
     .width = 20,
     .height = 40,
     .character = 4,
     .role = "second speaker"},
    {.id = level_object_id(0xFFFFFFFFABDBB2AF),
     .class_code = B,
     .x = 0,
     .y = -300,
     .role = "machines' start"},
};

// A digit wheel of a scoreboard: a box the size of the editor's wheel piece, showing "s90" (a 0) until
// the scene rolls it. Entry 0 of a counter is its units, so a counter's places run right to left.
constexpr CampaignObject digit_wheel(int64_t id, float x, float y, const char* role) {
    return {.id = id,
            .class_code = B,
            .x = x,
            .y = y,
            .width = 24,
            .height = 32,
            .animation = "s90",
            .role = role};
}

// The hammer-ball stadium: the scoreboard's digit wheels high over the field (balls left, four of the
// score, four of the target), the players' start and the ball's spawn spot.
constexpr CampaignObject HAMMERBALL_OBJECTS[] = {
    digit_wheel(level_object_id(0xFFFFFFFFB726218F), -400, -400, "balls-left digit"),
    {.id = level_object_id(0xFFFFFFFF890A713B), .class_code = B, .x = 0, .y = 700, .role = "players' start"},
    digit_wheel(0x3D2E3A34, -60, -400, "score digit 0"),
    digit_wheel(level_object_id(0xFFFFFFFF8EB8B198), -90, -400, "score digit 1"),
    digit_wheel(level_object_id(0xFFFFFFFFB076E395), -120, -400, "score digit 2"),
    digit_wheel(0x09BC0ACC, -150, -400, "score digit 3"),
    digit_wheel(0x472AE946, 150, -400, "target digit 0"),
    digit_wheel(0x16C21DDA, 120, -400, "target digit 1"),
    digit_wheel(0x62E9F422, 90, -400, "target digit 2"),
    digit_wheel(level_object_id(0xFFFFFFFFB6E82A52), 60, -400, "target digit 3"),
    {.id = level_object_id(0xFFFFFFFFB11FAAAD), .class_code = B, .x = 0, .y = 300, .role = "ball spawn spot"},
};

// The hammer-ball team field (the match of several players and KADISH's series): the line-up circle,
// the ball's spawn, the announcer (a figure dressed as the host, 16), the golden hammer's place and
// its two hangers, the layer mark, the rally target and the two teams' score wheels.
constexpr CampaignObject HAMMERBALL_TEAM_OBJECTS[] = {
    {.id = 0x38155711, .class_code = B, .x = 0, .y = 300, .role = "line-up circle"},
    {.id = level_object_id(0xFFFFFFFF93D7F172),
     .class_code = B,
     .x = 0,
     .y = -200,
     .role = "ball spawn spot"},
    {.id = level_object_id(0xFFFFFFFF88E745AE),
     .class_code = HUMAN_CODE,
     .x = -300,
     .y = 580,
     .width = 20,
     .height = 40,
     .character = 16,
     .role = "announcer"},
    {.id = 0x06D190C9, .class_code = B, .x = 0, .y = -450, .role = "golden hammer's place"},
    {.id = level_object_id(0xFFFFFFFFB50DFE5F), .class_code = B, .x = 0, .y = 0, .role = "layer mark"},
    // The hammer hangs head down from its place; its two ropes (5 long, from 15 either side of its middle
    // along it) end on the hangers, which sit at the rope ends so that the ropes hang slack: ropes pulled
    // taut against the place's rod twist the hammer and fling it off when the hangers go.
    {.id = level_object_id(0xFFFFFFFF98AAE546), .class_code = B, .x = -2, .y = -437, .role = "left hanger"},
    {.id = level_object_id(0xFFFFFFFFE58388D3), .class_code = B, .x = -2, .y = -407, .role = "right hanger"},
    {.id = level_object_id(0xFFFFFFFF94DCEEC9), .class_code = B, .x = 0, .y = 380, .role = "unused mark"},
    {.id = level_object_id(0xFFFFFFFFC2E1A295), .class_code = B, .x = -500, .y = 200, .role = "rally target"},
    digit_wheel(0x1253E7D4, -400, -400, "team A digit 0"),
    digit_wheel(0x1E62A012, -430, -400, "team A digit 1"),
    digit_wheel(level_object_id(0xFFFFFFFFD969BEBB), 430, -400, "team B digit 0"),
    digit_wheel(level_object_id(0xFFFFFFFFA653227E), 400, -400, "team B digit 1"),
};

// The GAIAR meadow: the player's place at the centre, the companion's two starts beside it, the point it
// flies off to, and the mentor (6) and the second figure (1) left of the centre.
constexpr CampaignObject GAIAR_TRAINING_OBJECTS[] = {
    {.id = 0x3939F6AF, .class_code = B, .x = 0, .y = 300, .role = "place 0"},
    {.id = level_object_id(0xFFFFFFFFFBC34845), .class_code = B, .x = -300, .y = 300, .role = "place 1"},
    {.id = level_object_id(0xFFFFFFFF9ADBEAB5), .class_code = B, .x = 300, .y = 300, .role = "place 2"},
    {.id = level_object_id(0xFFFFFFFFFA20375C), .class_code = B, .x = 1500, .y = -200, .role = "place 3"},
    {.id = 0x21466D10,
     .class_code = HUMAN_CODE,
     .x = -600,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 6,
     .role = "mentor"},
    {.id = level_object_id(0xFFFFFFFFA933D92B),
     .class_code = HUMAN_CODE,
     .x = -500,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 1,
     .role = "second figure"},
};

// MELKA's training round: the guide (8) and the second speaker (9) at the rim, the approach point at the
// centre and two anchors above it.
constexpr CampaignObject MELKA_FIGHT1_OBJECTS[] = {
    {.id = 0x5E7FB002,
     .class_code = HUMAN_CODE,
     .x = 950,
     .y = 260,
     .width = 20,
     .height = 40,
     .character = 8,
     .role = "guide"},
    {.id = 0x2669F1B7,
     .class_code = HUMAN_CODE,
     .x = 1800,
     .y = 260,
     .width = 20,
     .height = 40,
     .character = 9,
     .role = "second speaker"},
    {.id = 0x122AE7AC, .class_code = B, .x = 1367, .y = 250, .role = "anchor 0"},
    {.id = level_object_id(0xFFFFFFFFBC27C330), .class_code = B, .x = 1238, .y = -140, .role = "anchor 1"},
    {.id = level_object_id(0xFFFFFFFF942B66BC), .class_code = B, .x = 1482, .y = -140, .role = "anchor 2"},
    {.id = level_object_id(0xFFFFFFFFF1265A69), .class_code = B, .x = 1367, .y = -300, .role = "list mark"},
};

// The tight pit: the post 100 from the centre where the beasts are released, and a second anchor.
constexpr CampaignObject MELKA_PIT_OBJECTS[] = {
    {.id = 0x374A710D, .class_code = B, .x = 100, .y = 200, .role = "post"},
    {.id = 0x1F318B28, .class_code = B, .x = -200, .y = 200, .role = "second anchor"},
    {.id = 0x499C7816, .class_code = B, .x = 0, .y = 200, .role = "release centre"},
};

// KADISH's small ring: the player's post at the centre, the opponents' and the ally's posts, the second
// waves' spawn points at the rim, and the host (16).
constexpr CampaignObject KADISH_SMALL_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFC7BD4692), .class_code = B, .x = 0, .y = 250, .role = "A0"},
    {.id = level_object_id(0xFFFFFFFFB17E35C1), .class_code = B, .x = -400, .y = 200, .role = "A1"},
    {.id = level_object_id(0xFFFFFFFF9566ADB0), .class_code = B, .x = -200, .y = 250, .role = "A2"},
    {.id = level_object_id(0xFFFFFFFFAB930F6A), .class_code = B, .x = 400, .y = 200, .role = "A3"},
    {.id = 0x29DF3EC8, .class_code = B, .x = 0, .y = -200, .role = "A4"},
    {.id = level_object_id(0xFFFFFFFFF245D98B), .class_code = B, .x = -750, .y = -300, .role = "B0"},
    {.id = 0x2FD89126, .class_code = B, .x = 0, .y = -550, .role = "B1"},
    {.id = level_object_id(0xFFFFFFFFB9CDD196), .class_code = B, .x = 750, .y = -300, .role = "B2"},
    {.id = level_object_id(0xFFFFFFFF8E606DCF),
     .class_code = HUMAN_CODE,
     .x = -700,
     .y = 360,
     .width = 20,
     .height = 40,
     .character = 16,
     .role = "host"},
};

// KADISH's white hall: the player's post, the machine's spawn point, the host (16) and the draw-order
// neighbour.
constexpr CampaignObject KADISH_WHITEHALL_OBJECTS[] = {
    {.id = 0x2929F46A, .class_code = B, .x = -300, .y = 250, .role = "A0"},
    {.id = level_object_id(0xFFFFFFFFB036CF34), .class_code = B, .x = 300, .y = 200, .role = "A1"},
    {.id = 0x74AE119C,
     .class_code = HUMAN_CODE,
     .x = -700,
     .y = 360,
     .width = 20,
     .height = 40,
     .character = 16,
     .role = "host"},
    {.id = level_object_id(0xFFFFFFFF95D9CACF),
     .class_code = B,
     .x = 0,
     .y = 0,
     .role = "draw-order neighbour"},
};

// KADISH's throwing contest: the player's post, the judge (19) and seven targets to the right that the
// mace can knock down and destroy.
constexpr CampaignObject KADISH_COMP1_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFC7BD4692), .class_code = B, .x = 0, .y = 100, .role = "A0"},
    {.id = level_object_id(0xFFFFFFFF8E606DCF),
     .class_code = HUMAN_CODE,
     .x = -300,
     .y = 360,
     .width = 20,
     .height = 40,
     .character = 19,
     .role = "judge"},
    {.id = 0x29767CBF,
     .class_code = B,
     .x = 300,
     .y = 350,
     .width = 24,
     .height = 40,
     .density = 5,
     .layer = 3,
     .sprite = "wood_gross_01",
     .role = "target 0"},
    {.id = level_object_id(0xFFFFFFFFD8095458),
     .class_code = B,
     .x = 400,
     .y = 350,
     .width = 24,
     .height = 40,
     .density = 5,
     .layer = 3,
     .sprite = "wood_gross_01",
     .role = "target 1"},
    {.id = 0x260AC2FB,
     .class_code = B,
     .x = 500,
     .y = 350,
     .width = 24,
     .height = 40,
     .density = 5,
     .layer = 3,
     .sprite = "wood_gross_01",
     .role = "target 2"},
    {.id = 0x2C45FDB0,
     .class_code = B,
     .x = 600,
     .y = 350,
     .width = 24,
     .height = 40,
     .density = 5,
     .layer = 3,
     .sprite = "wood_gross_01",
     .role = "target 3"},
    {.id = level_object_id(0xFFFFFFFFAF3A5213),
     .class_code = B,
     .x = 700,
     .y = 350,
     .width = 24,
     .height = 40,
     .density = 5,
     .layer = 3,
     .sprite = "wood_gross_01",
     .role = "target 4"},
    {.id = 0x6ADE51A4,
     .class_code = B,
     .x = 800,
     .y = 350,
     .width = 24,
     .height = 40,
     .density = 5,
     .layer = 3,
     .sprite = "wood_gross_01",
     .role = "target 5"},
    {.id = level_object_id(0xFFFFFFFFB8960225),
     .class_code = B,
     .x = 900,
     .y = 350,
     .width = 24,
     .height = 40,
     .density = 5,
     .layer = 3,
     .sprite = "wood_gross_01",
     .role = "target 6"},
};

// KADISH's basket court: the post the player's machine is tethered to.
constexpr CampaignObject KADISH_COMP2_OBJECTS[] = {
    {.id = 0x2DD98087, .class_code = B, .x = 0, .y = 200, .role = "A0, the post"},
};

// KADISH's dawn terrace: four posts, a speaker and four figures that take orders.
constexpr CampaignObject KADISH_WIND_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFA6BE2E52), .class_code = B, .x = -300, .y = 250, .role = "A0"},
    {.id = 0x0F52F948, .class_code = B, .x = 300, .y = 250, .role = "A1"},
    {.id = level_object_id(0xFFFFFFFF8981CA57), .class_code = B, .x = -600, .y = 300, .role = "A2"},
    {.id = 0x41DAAE93, .class_code = B, .x = 600, .y = 300, .role = "A3"},
    {.id = 0x239F4511,
     .class_code = B,
     .x = -800,
     .y = 340,
     .width = 16,
     .height = 16,
     .sprite = "rem_metall_04",
     .role = "speaker"},
    {.id = level_object_id(0xFFFFFFFF96A41DE5),
     .class_code = CREATURE_CODE,
     .x = -700,
     .y = 340,
     .width = 20,
     .height = 40,
     .role = "figure 0"},
    {.id = 0x0AFED165,
     .class_code = CREATURE_CODE,
     .x = -650,
     .y = 340,
     .width = 20,
     .height = 40,
     .role = "figure 1"},
    {.id = level_object_id(0xFFFFFFFFC16E17B6),
     .class_code = CREATURE_CODE,
     .x = 650,
     .y = 340,
     .width = 20,
     .height = 40,
     .role = "figure 2"},
    {.id = level_object_id(0xFFFFFFFFB26380B0),
     .class_code = CREATURE_CODE,
     .x = 700,
     .y = 340,
     .width = 20,
     .height = 40,
     .role = "figure 3"},
};

// The AZID road. The gates: the player's post, the ally's, a filler, the defended gate behind the post
// and the centre of the wave ring 700 in front of it.
constexpr CampaignObject AZID_GATES_OBJECTS[] = {
    {.id = 0x3F34285E, .class_code = B, .x = 0, .y = 600, .role = "A0"},
    {.id = level_object_id(0xFFFFFFFF8AC03FF0), .class_code = B, .x = -150, .y = 600, .role = "A1"},
    {.id = level_object_id(0xFFFFFFFFCDD79AD7), .class_code = B, .x = 150, .y = 600, .role = "A2"},
    {.id = level_object_id(0xFFFFFFFFEC678A77), .class_code = B, .x = -400, .y = 650, .role = "A3, the gate"},
    {.id = level_object_id(0xFFFFFFFFDAE377AC),
     .class_code = B,
     .x = 700,
     .y = 500,
     .role = "A4, the wave ring"},
};

// The stand: the player's post, the point worms and furies close in on (A1, also A5), a filler, the worm
// hole, the furies' entry, the carts' ramp from A6 up to A7, and the draw-order neighbour.
constexpr CampaignObject AZID_STAND_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFD893FD21), .class_code = B, .x = 0, .y = 400, .role = "A0"},
    {.id = 0x13C3077A, .class_code = B, .x = 200, .y = 450, .role = "A1 and A5"},
    {.id = level_object_id(0xFFFFFFFF8D516AB4), .class_code = B, .x = -200, .y = 450, .role = "A2"},
    {.id = 0x261DF5DC, .class_code = B, .x = 900, .y = 550, .role = "A3, the worm hole"},
    {.id = 0x3C258E98, .class_code = B, .x = -900, .y = -300, .role = "A4, the furies' entry"},
    {.id = level_object_id(0xFFFFFFFF95A40EB3),
     .class_code = B,
     .x = -1200,
     .y = 500,
     .role = "A6, the carts' start"},
    {.id = level_object_id(0xFFFFFFFFF4ED2918),
     .class_code = B,
     .x = 1200,
     .y = -1250,
     .role = "A7, the carts' goal"},
    {.id = 0x4E395122, .class_code = B, .x = 0, .y = 0, .role = "draw-order neighbour"},
};

// The caves: a gallery in three sections, a pair of worm holes in each, the worms' targets, the point
// the player flies to at the victory and the draw-order neighbour.
constexpr CampaignObject AZID_CAVES_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFF9FDD31C9), .class_code = B, .x = -3700, .y = 300, .role = "A0"},
    {.id = level_object_id(0xFFFFFFFFEC07CE58), .class_code = B, .x = -3500, .y = 500, .role = "A1"},
    {.id = level_object_id(0xBA9F667A70CE2854ull), .class_code = B, .x = -2700, .y = 500, .role = "A2"},
    {.id = 0x2B80D606, .class_code = B, .x = -2400, .y = 500, .role = "A3"},
    {.id = 0x53BF6448, .class_code = B, .x = -1600, .y = 500, .role = "A4"},
    {.id = 0x475C4E93, .class_code = B, .x = -1300, .y = 500, .role = "A5"},
    {.id = level_object_id(0xFFFFFFFF9A332F9A), .class_code = B, .x = -500, .y = 500, .role = "A6"},
    {.id = level_object_id(0xFF9A8847F5BB007Full), .class_code = B, .x = -3100, .y = 300, .role = "C0"},
    {.id = level_object_id(0xFFFFFFFF94C4C0E1), .class_code = B, .x = -2000, .y = 300, .role = "C1"},
    {.id = 0x72D5F7DD, .class_code = B, .x = -900, .y = 300, .role = "C2"},
    {.id = level_object_id(0xFFFFFFFF8ADDFDB9), .class_code = B, .x = -300, .y = 200, .role = "C3"},
    {.id = level_object_id(0xFFFFFFFF954244FA),
     .class_code = B,
     .x = -2000,
     .y = 0,
     .role = "draw-order neighbour"},
};

// The dead end: the player's post, the thug's post (the worms' goal), the worm hole, the camera's and
// the player's start, and the draw-order neighbour.
constexpr CampaignObject AZID_DEADEND_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFE03D463A), .class_code = B, .x = -200, .y = 400, .role = "A0"},
    {.id = level_object_id(0xFFFFFFFF988C65D8), .class_code = B, .x = 300, .y = 400, .role = "A1"},
    {.id = level_object_id(0xFFFFFFFFC8F43A47),
     .class_code = B,
     .x = 800,
     .y = 500,
     .role = "A2, the worm hole"},
    {.id = level_object_id(0xFFFFFFFFE12F508F), .class_code = B, .x = -600, .y = 200, .role = "A3"},
    {.id = level_object_id(0xFFFFFFFFA1F7A933),
     .class_code = B,
     .x = 0,
     .y = 0,
     .role = "draw-order neighbour"},
};

// The MELKA pits. The wide pit: three anchors, the tether post, two return points outside the rim, and
// on a gallery the pit master (28) and the host (7).
constexpr CampaignObject MELKA_PIT2_OBJECTS[] = {
    {.id = 0x4A01CA7D, .class_code = B, .x = 0, .y = 200, .role = "anchor 0"},
    {.id = level_object_id(0xFFFFFFFF93A5F311), .class_code = B, .x = -300, .y = 250, .role = "anchor 1"},
    {.id = level_object_id(0xCCD6CBE9A4A41B42ull), .class_code = B, .x = 300, .y = 250, .role = "anchor 2"},
    {.id = 0x254B8A10, .class_code = B, .x = 0, .y = 350, .role = "post"},
    {.id = level_object_id(0xECE40E53BEDB2157ull),
     .class_code = B,
     .x = -800,
     .y = -200,
     .role = "return point 0"},
    {.id = level_object_id(0x97C7578DB68111A8ull),
     .class_code = B,
     .x = 800,
     .y = -200,
     .role = "return point 1"},
    {.id = 0x41661541,
     .class_code = HUMAN_CODE,
     .x = -500,
     .y = -300,
     .width = 20,
     .height = 40,
     .character = 28,
     .role = "pit master"},
    {.id = 0x3B018038,
     .class_code = HUMAN_CODE,
     .x = 500,
     .y = -300,
     .width = 20,
     .height = 40,
     .character = 7,
     .role = "host"},
};

// The coin pit (and the champion's ground, a copy of it): the opponents' three starts, the player's
// start, a marker, the pit master (28) and the post.
constexpr CampaignObject MELKA_PIT3_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFF9C1AFC5E), .class_code = B, .x = 400, .y = 150, .role = "anchor 0"},
    {.id = level_object_id(0xFFFFFFFFE3FD3597), .class_code = B, .x = 200, .y = 150, .role = "anchor 1"},
    {.id = level_object_id(0xFFFFFFFF998D4184), .class_code = B, .x = -400, .y = 200, .role = "anchor 2"},
    {.id = 0x44C02EA9, .class_code = B, .x = -200, .y = 200, .role = "anchor 3"},
    {.id = level_object_id(0xFFFFFFFF96919834), .class_code = B, .x = 0, .y = 100, .role = "marker"},
    {.id = 0x212B3CF8,
     .class_code = HUMAN_CODE,
     .x = -600,
     .y = -300,
     .width = 20,
     .height = 40,
     .character = 28,
     .role = "pit master"},
    {.id = level_object_id(0xFFFFFFFFB7150546), .class_code = B, .x = 0, .y = 350, .role = "post"},
};

// The dusk terrace: two speakers (the second one a figure dressed as 28) and the camera's spot.
constexpr CampaignObject MELKA_TRAINING_HUMID_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFF89EED4C0),
     .class_code = B,
     .x = -200,
     .y = 300,
     .width = 16,
     .height = 16,
     .sprite = "rem_metall_04",
     .role = "first speaker"},
    {.id = 0x1DA0B377,
     .class_code = HUMAN_CODE,
     .x = 200,
     .y = 300,
     .width = 20,
     .height = 40,
     .character = 28,
     .role = "second speaker"},
    {.id = level_object_id(0xFFFFFFFF9C516393), .class_code = B, .x = 0, .y = 200, .role = "camera spot"},
};

// The robot's siege: the player's start, its approach point (also the camera spot of the night copy),
// the robot's start and home, and the speaker (10).
constexpr CampaignObject MELKA_ASSAULT5_OBJECTS[] = {
    {.id = 0x499C7816, .class_code = B, .x = -600, .y = 300, .role = "A0"},
    {.id = level_object_id(0xFFFFFFFFFFC62F68), .class_code = B, .x = -300, .y = 300, .role = "A1"},
    {.id = level_object_id(0xFFFFFFFFFC803616), .class_code = B, .x = 600, .y = 300, .role = "A2"},
    {.id = 0x652ED038, .class_code = B, .x = 1000, .y = 300, .role = "A3, the robot's home"},
    {.id = 0x645EDF33,
     .class_code = HUMAN_CODE,
     .x = -800,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 10,
     .role = "speaker"},
};

// The night copy of the siege: the camera spot (the assault's A1) and the guide (8).
constexpr CampaignObject MELKA_ASSAULT5_HUMID_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFFFC62F68), .class_code = B, .x = -300, .y = 300, .role = "camera spot"},
    {.id = level_object_id(0xFFFFFFFF953158B7),
     .class_code = HUMAN_CODE,
     .x = -500,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 8,
     .role = "guide"},
};

// GAIAR's caravan: the caravan forms behind place 0, makes for its goal (place 1) and passes two places
// the scene only looks up.
constexpr CampaignObject GAIAR_CARAVAN_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFF65306D9), .class_code = B, .x = 0, .y = 300, .role = "place 0"},
    {.id = level_object_id(0xFFFFFFFFAB29EDDA),
     .class_code = B,
     .x = 2500,
     .y = 300,
     .role = "place 1, the goal"},
    {.id = 0x1D4235F8, .class_code = B, .x = -3000, .y = 300, .role = "place 2"},
    {.id = 0x24739C33, .class_code = B, .x = -6000, .y = 300, .role = "place 3"},
};

// The worm escort: the worm starts at place 2 between the companion's and the player's posts; its goal
// lies 8000 to the left.
constexpr CampaignObject GAIAR_ESCORT_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFF93CDD47B), .class_code = B, .x = -200, .y = 300, .role = "place 0"},
    {.id = 0x4FDA3495, .class_code = B, .x = 200, .y = 300, .role = "place 1"},
    {.id = level_object_id(0xFFFFFFFFA665AF1F), .class_code = B, .x = 0, .y = 350, .role = "place 2"},
    {.id = 0x5FD74D0F, .class_code = B, .x = -8000, .y = 300, .role = "goal"},
};

// The night plain where the roads meet: where worm and rider are made, the worm's destinations, the
// player's starts, three figures (4, 1 and 6) and two speakers near the centre.
constexpr CampaignObject GAIAR_SOPHIT_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFDCF7038D), .class_code = B, .x = 0, .y = 300, .role = "place 0"},
    {.id = 0x1A80F7F2, .class_code = B, .x = 1000, .y = 300, .role = "place 1"},
    {.id = level_object_id(0xFFFFFFFFDA8C598F), .class_code = B, .x = -1500, .y = 300, .role = "place 2"},
    {.id = 0x014D707F, .class_code = B, .x = -1200, .y = 200, .role = "place 3"},
    {.id = 0x3EA79582,
     .class_code = HUMAN_CODE,
     .x = -150,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 4,
     .role = "figure 0"},
    {.id = level_object_id(0xFFFFFFFFC8FB0924),
     .class_code = HUMAN_CODE,
     .x = -250,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 1,
     .role = "figure 1"},
    {.id = 0x11F65AB8,
     .class_code = HUMAN_CODE,
     .x = -350,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 6,
     .role = "figure 2"},
    {.id = 0x19BB11F8,
     .class_code = B,
     .x = 150,
     .y = 330,
     .width = 16,
     .height = 16,
     .sprite = "rem_metall_04",
     .role = "speaker 0"},
    {.id = level_object_id(0xFFFFFFFFF9D692B4),
     .class_code = B,
     .x = 250,
     .y = 330,
     .width = 16,
     .height = 16,
     .sprite = "rem_metall_04",
     .role = "speaker 1"},
};

// The burned post on its hill: the ring centre 300 from the player's post (place 2, as on the night
// plain), the allies' starts, and the posts of the newcomers and of the player's side.
constexpr CampaignObject GAIAR_INVASION_OBJECTS[] = {
    {.id = 0x5E9CC4DA, .class_code = B, .x = 300, .y = 500, .role = "place 0, the ring centre"},
    {.id = 0x1A80F7F2, .class_code = B, .x = 1000, .y = 500, .role = "place 1"},
    {.id = level_object_id(0xFFFFFFFFDA8C598F),
     .class_code = B,
     .x = 0,
     .y = 550,
     .role = "place 2, the post"},
    {.id = level_object_id(0xFFFFFFFF9559A28D), .class_code = B, .x = -300, .y = 550, .role = "place 3"},
    {.id = level_object_id(0xFFFFFFFF8BA1EA91), .class_code = B, .x = -400, .y = 550, .role = "place 4"},
    {.id = 0x10E416F4, .class_code = B, .x = -500, .y = 550, .role = "place 5"},
    {.id = 0x41316A32, .class_code = B, .x = 150, .y = 550, .role = "newcomer post 0"},
    {.id = 0x0BD213B4, .class_code = B, .x = 250, .y = 550, .role = "newcomer post 1"},
    {.id = level_object_id(0xFFFFFFFFA48DBA70),
     .class_code = B,
     .x = 350,
     .y = 550,
     .role = "newcomer post 2"},
    {.id = level_object_id(0xFFFFFFFFF7A36512), .class_code = B, .x = -150, .y = 550, .role = "side post 0"},
    {.id = level_object_id(0xFFFFFFFF917693DE), .class_code = B, .x = -250, .y = 550, .role = "side post 1"},
};

// KADISH's departure: three figures (13, 8 and 21) and two objects that speak with them; no player.
constexpr CampaignObject KADISH_SENEHIRIM_OBJECTS[] = {
    {.id = level_object_id(0xFFFFFFFFC79D2DA7),
     .class_code = HUMAN_CODE,
     .x = -200,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 13,
     .role = "main speaker"},
    {.id = level_object_id(0xFFFFFFFFE41C88A7),
     .class_code = B,
     .x = -100,
     .y = 330,
     .width = 16,
     .height = 16,
     .sprite = "rem_metall_04",
     .role = "second speaker"},
    {.id = level_object_id(0xFFFFFFFF93FC3DCB),
     .class_code = HUMAN_CODE,
     .x = 0,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 8,
     .role = "guide"},
    {.id = 0x2A0B124E,
     .class_code = B,
     .x = 100,
     .y = 330,
     .width = 16,
     .height = 16,
     .sprite = "rem_metall_04",
     .role = "fourth speaker"},
    {.id = level_object_id(0xFFFFFFFFD2147402),
     .class_code = HUMAN_CODE,
     .x = 200,
     .y = 340,
     .width = 20,
     .height = 40,
     .character = 21,
     .role = "companion"},
};

constexpr const char* ARENA = "crowd_arena";
constexpr const char* MEDIUM = "crowd_medium";

// clang-format off
const CampaignLevel LEVELS[] = {
    // Start-up and the menu.
    {.file = "LANGSELECT.seria", .level_id = 4, .shipped = true, .day_time = 12.0f, .external = false},
    {.file = "PRESCREEN.seria", .level_id = 5, .shipped = true, .day_time = 18.5f, .ambient = "intro"},
    {.file = "MENUE.seria", .level_id = 3, .shipped = true, .day_time = 20.0f, .ambient = "menue",
     .objects = MENUE_OBJECTS},
    // The game modes.
    {.file = "HALL.seria", .level_id = 111, .objects = HUB_OBJECTS},
    // The floor lies in view of the camera's start at (0, 0) until the scene steers the camera. The booth
    // arenas and their forms for several players share their ground, crowd and light.
    {.file = "ARIA.seria", .level_id = 170, .shipped = true, .bounds = {1200, 300, -1200, -900},
     .crowd_sound = "crowd_arena", .crowd_music = "crowd_music", .ambient_light = 0.6f, .objects = ARIA_OBJECTS},
    {.file = "ARIA_multy.seria", .level_id = 171, .shipped = true, .bounds = {1200, 300, -1200, -900},
     .crowd_sound = ARENA, .crowd_music = "crowd_music", .ambient_light = 0.6f, .objects = ARIA_MULTY_OBJECTS.view()},
    {.file = "ARIA2.seria", .level_id = 172, .shipped = true, .day_time = 17.0f, .bounds = {1200, 300, -1200, -900},
     .crowd_sound = ARENA, .crowd_music = "crowd_music", .ambient_light = 0.6f, .objects = ARIA2_OBJECTS},
    {.file = "ARIA2_multy.seria", .level_id = 173, .shipped = true, .day_time = 17.0f,
     .bounds = {1200, 300, -1200, -900}, .crowd_sound = ARENA, .crowd_music = "crowd_music", .ambient_light = 0.6f,
     .objects = ARIA2_MULTY_OBJECTS.view()},
    // The sun's arena: a platform over the void, open below (what falls past y 613 is gone) and above.
    {.file = "ARIA3.seria", .level_id = 174, .shipped = true, .day_time = 12.0f, .bounds = {1200, 0, -1200, 0},
     .crowd_sound = ARENA, .crowd_music = "crowd_music", .ambient_color_top = false, .ambient_light = 0.6f,
     .objects = ARIA3_OBJECTS},
    {.file = "ARIA3_multy.seria", .level_id = 175, .shipped = true, .day_time = 12.0f, .bounds = {1200, 0, -1200, 0},
     .crowd_sound = ARENA, .crowd_music = "crowd_music", .ambient_color_top = false, .ambient_light = 0.6f,
     .objects = ARIA3_OBJECTS},
    {.file = "GRIM.seria", .level_id = 112, .shipped = true, .world_radius = 3000, .low_atitude = 2500, .crowd_sound = MEDIUM,
     .objects = GRIM_OBJECTS},
    {.file = "GRIM_keep.seria", .level_id = 114, .shipped = true, .bounds = {1100, 500, -1100, -900}, .crowd_sound = MEDIUM,
     .objects = GRIM_KEEP_OBJECTS},
    {.file = "HAMMERBALL_MULTY.seria", .level_id = 53, .shipped = true, .bounds = {700, 0, -700, 0}, .crowd_sound = ARENA,
     .std_background = 1, .objects = HAMMERBALL_TEAM_OBJECTS},
    {.file = "supply.seria", .level_id = 400, .objects = SUPPLY_OBJECTS},
    {.file = "CHAMPION.seria", .level_id = 113, .shipped = true, .bounds = {700, 400, -700, -600}, .crowd_sound = ARENA,
     .objects = CHAMPION_OBJECTS},
    // GAIAR.
    {.file = "INTRO.seria", .level_id = 10, .shipped = true, .world_radius = 9000, .low_atitude = 1000},
    {.file = "GAIAR_burned.seria", .level_id = 11, .shipped = true, .day_time = 21.0f, .objects = GAIAR_BURNED_OBJECTS},
    {.file = "GAIAR_training.seria", .level_id = 206, .bounds = {1150, 400, -1150, -600}, .crowd_sound = MEDIUM,
     .objects = GAIAR_TRAINING_OBJECTS},
    {.file = "GAIAR_post.seria", .level_id = 203, .world_radius = 3000, .low_atitude = 2500, .crowd_sound = MEDIUM},
    {.file = "GAIAR_saiady.seria", .level_id = 202, .bounds = {1000, 400, -1000, -600}, .crowd_sound = MEDIUM},
    {.file = "GAIAR_bay.seria", .level_id = 500, .crowd_sound = MEDIUM},
    {.file = "GAIAR_caravan.seria", .level_id = 501, .world_radius = 8000, .bounds = {3000, 500, -6500, -900},
     .crowd_sound = MEDIUM, .objects = GAIAR_CARAVAN_OBJECTS},
    {.file = "GAIAR_escort.seria", .level_id = 204, .world_radius = 10000, .bounds = {9500, 500, -8500, -1200},
     .crowd_sound = MEDIUM, .objects = GAIAR_ESCORT_OBJECTS},
    {.file = "GAIAR_sophit.seria", .level_id = 207, .day_time = 22.0f, .world_radius = 3000,
     .bounds = {2000, 500, -2000, -900},
     .crowd_sound = MEDIUM, .objects = GAIAR_SOPHIT_OBJECTS},
    {.file = "GAIAR_invasion.seria", .level_id = 205, .bounds = {1500, 600, -1500, -800}, .crowd_sound = MEDIUM,
     .objects = GAIAR_INVASION_OBJECTS},
    // MELKA.
    {.file = "MELKA_bazaar.seria", .level_id = 200, .objects = HUB_OBJECTS},
    {.file = "MELKA_training.seria", .level_id = 200, .objects = HUB_OBJECTS},
    {.file = "MELKA_fight1.seria", .level_id = 201, .bounds = {1850, 300, 900, -600}, .crowd_sound = ARENA,
     .objects = MELKA_FIGHT1_OBJECTS},
    {.file = "MELKA_training_humid.seria", .level_id = 214, .day_time = 17.0f,
     .objects = MELKA_TRAINING_HUMID_OBJECTS},
    {.file = "MELKA_pit2.seria", .level_id = 220, .bounds = {700, 400, -700, -600}, .crowd_sound = ARENA,
     .objects = MELKA_PIT2_OBJECTS},
    {.file = "MELKA_pit.seria", .level_id = 218, .bounds = {400, 400, -400, -400}, .crowd_sound = ARENA,
     .objects = MELKA_PIT_OBJECTS},
    {.file = "MELKA_pit3.seria", .level_id = 221, .bounds = {700, 400, -700, -600}, .crowd_sound = ARENA,
     .objects = MELKA_PIT3_OBJECTS},
    {.file = "MELKA_assault1.seria", .level_id = 208, .bounds = {1500, 500, -1500, -900}, .crowd_sound = MEDIUM},
    {.file = "MELKA_assault2.seria", .level_id = 209, .bounds = {1500, 500, -1500, -900}, .crowd_sound = MEDIUM},
    {.file = "MELKA_assault3.seria", .level_id = 210, .crowd_sound = MEDIUM},
    {.file = "MELKA_assault4.seria", .level_id = 211, .crowd_sound = MEDIUM},
    {.file = "MELKA_assault5.seria", .level_id = 212, .bounds = {1500, 500, -1500, -900}, .crowd_sound = MEDIUM,
     .objects = MELKA_ASSAULT5_OBJECTS},
    {.file = "MELKA_assault5_humid.seria", .level_id = 219, .day_time = 23.0f,
     .objects = MELKA_ASSAULT5_HUMID_OBJECTS},
    // AZID: the road runs from the evening through the night to the dawn.
    {.file = "AZID_gates.seria", .level_id = 226, .day_time = 18.5f, .day_speed = 0.03f,
     .bounds = {1500, 800, -1500, -900}, .crowd_sound = MEDIUM, .objects = AZID_GATES_OBJECTS},
    {.file = "AZID_stand.seria", .level_id = 227, .day_time = 0.0f, .bounds = {1500, 600, -1500, -1300},
     .crowd_sound = MEDIUM, .objects = AZID_STAND_OBJECTS},
    {.file = "AZID_caves.seria", .level_id = 228, .day_time = 0.0f, .world_radius = 4500, .crowd_sound = MEDIUM,
     .objects = AZID_CAVES_OBJECTS},
    {.file = "AZID_deadend.seria", .level_id = 229, .day_time = 3.5f, .day_speed = 0.03f,
     .bounds = {1000, 600, -1000, -800}, .crowd_sound = MEDIUM, .objects = AZID_DEADEND_OBJECTS},
    // KADISH.
    {.file = "KADISH_comp1.seria", .level_id = 230, .bounds = {1200, 600, -600, -300}, .crowd_sound = ARENA,
     .objects = KADISH_COMP1_OBJECTS},
    {.file = "KADISH_comp2.seria", .level_id = 231, .bounds = {800, 400, -800, -600}, .crowd_sound = ARENA,
     .objects = KADISH_COMP2_OBJECTS},
    {.file = "HAMMERBALL.seria", .level_id = 52, .shipped = true, .world_radius = 4000, .bounds = {700, 0, -700, 0},
     .crowd_sound = ARENA, .objects = HAMMERBALL_OBJECTS},
    {.file = "KADISH_small.seria", .level_id = 250, .bounds = {800, 400, -800, -600}, .crowd_sound = ARENA,
     .objects = KADISH_SMALL_OBJECTS},
    {.file = "KADISH_large.seria", .level_id = 240, .bounds = {1200, 400, -1200, -800}, .crowd_sound = ARENA},
    {.file = "KADISH_hammerball.seria", .level_id = 245, .bounds = {640, 0, -700, 0}, .crowd_sound = ARENA,
     .std_background = 1, .objects = HAMMERBALL_TEAM_OBJECTS},
    {.file = "KADISH_whitehall.seria", .level_id = 255, .external = false, .bounds = {900, 400, -900, -600},
     .crowd_sound = ARENA, .objects = KADISH_WHITEHALL_OBJECTS},
    {.file = "KADISH_hall.seria", .level_id = 260, .external = false, .bounds = {900, 400, -900, -600},
     .crowd_sound = ARENA},
    {.file = "KADISH_wind.seria", .level_id = 270, .day_time = 6.0f, .bounds = {1000, 400, -1000, -700},
     .crowd_sound = ARENA, .objects = KADISH_WIND_OBJECTS},
    {.file = "KADISH_senehirim.seria", .level_id = 280, .day_time = 6.5f, .objects = KADISH_SENEHIRIM_OBJECTS},
    // KELETE.
    {.file = "KELETE_entrance.seria", .level_id = 353, .external = false, .bounds = {1500, 400, -1500, -600},
     .crowd_sound = MEDIUM},
    {.file = "KELETE_yard.seria", .level_id = 300, .bounds = {1200, 400, -1200, -700}, .crowd_sound = MEDIUM},
    {.file = "KELETE_tunnel.seria", .level_id = 352, .external = false, .world_radius = 4000, .low_atitude = 3700,
     .crowd_sound = MEDIUM},
    {.file = "KELETE_rift.seria", .level_id = 310, .crowd_sound = MEDIUM},
    {.file = "KELETE_firewall.seria", .level_id = 351, .external = false, .bounds = {1200, 400, -1200, -900},
     .crowd_sound = MEDIUM},
    {.file = "KELETE_fabrica.seria", .level_id = 340, .external = false, .bounds = {1200, 400, -1200, -800},
     .crowd_sound = MEDIUM},
    {.file = "KELETE_rift2.seria", .level_id = 330, .bounds = {1200, 400, -1200, -800}, .crowd_sound = MEDIUM},
    {.file = "KELETE_mill.seria", .level_id = 315, .bounds = {1200, 400, -1200, -800}, .crowd_sound = MEDIUM},
    {.file = "KELETE_gate.seria", .level_id = 320, .bounds = {1200, 400, -1200, -900}, .crowd_sound = MEDIUM},
    {.file = "KELETE_clock2.seria", .level_id = 345, .external = false, .bounds = {1000, 400, -1000, -800},
     .crowd_sound = MEDIUM},
    {.file = "KELETE_clock3.seria", .level_id = 346, .external = false, .bounds = {1200, 400, -1200, -900},
     .crowd_sound = MEDIUM},
    {.file = "KELETE_finitae.seria", .level_id = 350, .bounds = {1200, 400, -1200, -900}},
    {.file = "TITRI1.seria", .level_id = 360, .render_sky = false, .external = false},
    {.file = "TITRI2.seria", .level_id = 361, .render_sky = false, .external = false, .objects = TITRI2_OBJECTS},
};

// The duel: a closed room where the player's machine meets two computer pilots; the tool builds its
// machines, which the stand-in scene hands to the first player.
const CampaignLevel FIXTURES[] = {
    {.file = "DUEL.seria", .level_id = FIXTURE_SCENE_DUEL, .shipped = true, .external = false,
     .bounds = {700, 250, -700, -450}, .crowd_sound = "crowd_arena", .crowd_music = "crowd_music",
     .ambient_light = 0.6f},
};

// One per scene, named after the level that runs it. The champion of the main road fights at once.
const CampaignRecord RECORDS[] = {
    {3, 3, "MENUE"}, {4, 4, "LANGSELECT"}, {5, 5, "PRESCREEN"}, {10, 10, "INTRO"}, {11, 11, "GAIAR_burned"},
    {52, 52, "HAMMERBALL"}, {53, 53, "HAMMERBALL_MULTY"}, {111, 111, "HALL"}, {112, 112, "GRIM"},
    {113, 113, "CHAMPION", 1}, {114, 114, "GRIM_keep"}, {170, 170, "ARIA"}, {171, 171, "ARIA_multy"},
    {172, 172, "ARIA2"}, {173, 173, "ARIA2_multy"}, {174, 174, "ARIA3"}, {175, 175, "ARIA3_multy"},
    {SHOP_FLAG_RECORD, 0, "shop"},
    {200, 200, "MELKA_bazaar"}, {201, 201, "MELKA_fight1"}, {202, 202, "GAIAR_saiady"}, {203, 203, "GAIAR_post"},
    {204, 204, "GAIAR_escort"}, {205, 205, "GAIAR_invasion"}, {206, 206, "GAIAR_training"},
    {207, 207, "GAIAR_sophit"}, {208, 208, "MELKA_assault1"}, {209, 209, "MELKA_assault2"},
    {210, 210, "MELKA_assault3"}, {211, 211, "MELKA_assault4"}, {212, 212, "MELKA_assault5"},
    {214, 214, "MELKA_training_humid"}, {218, 218, "MELKA_pit"}, {219, 219, "MELKA_assault5_humid"},
    {220, 220, "MELKA_pit2"}, {221, 221, "MELKA_pit3"}, {226, 226, "AZID_gates"}, {227, 227, "AZID_stand"},
    {228, 228, "AZID_caves"}, {229, 229, "AZID_deadend"}, {230, 230, "KADISH_comp1"}, {231, 231, "KADISH_comp2"},
    {240, 240, "KADISH_large"}, {245, 245, "KADISH_hammerball"}, {250, 250, "KADISH_small"},
    {255, 255, "KADISH_whitehall"}, {260, 260, "KADISH_hall"}, {270, 270, "KADISH_wind"},
    {280, 280, "KADISH_senehirim"}, {300, 300, "KELETE_yard"}, {310, 310, "KELETE_rift"},
    {315, 315, "KELETE_mill"}, {320, 320, "KELETE_gate"}, {330, 330, "KELETE_rift2"},
    {340, 340, "KELETE_fabrica"}, {345, 345, "KELETE_clock2"}, {346, 346, "KELETE_clock3"},
    {350, 350, "KELETE_finitae"}, {351, 351, "KELETE_firewall"}, {352, 352, "KELETE_tunnel"},
    {353, 353, "KELETE_entrance"}, {360, 360, "TITRI1"}, {361, 361, "TITRI2"}, {400, 400, "supply"},
    {500, 500, "GAIAR_bay"}, {501, 501, "GAIAR_caravan"},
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
    {.id = 3, .name = "Тарх", .role = "the companion; his scene gives him his weapons"},
    {.id = 4, .name = "Ильма", .role = "the rider of scene 205 and of the ending"},
    {.id = 5, .name = "Гедор", .role = "a speaker"},
    {.id = 6, .name = "Сабир", .role = "a speaker"},
    {.id = 7, .name = "Мастер Клавдий", .role = "the bazaar's host"},
    {.id = 8, .name = "Ярота", .role = "the guide"},
    {.id = 9, .name = "Бранко", .role = "the burned town's pilot, later the training champion",
     .weap1 = 229, .plates = 1, .plates_type = 189, .level = 2},
    {.id = 10, .name = "Ружан", .role = "a speaker"},
    {.id = 11, .name = "Омар", .role = "a speaker"},
    {.id = 12, .name = "Лейла", .role = "a speaker"},
    {.id = 13, .name = "Кадыр", .role = "a speaker of KADISH's departure"},
    {.id = 14, .name = "Фесса", .role = "a figure of the second arena"},
    {.id = 15, .name = "Дамир", .role = "a speaker"},
    {.id = 16, .name = "Глашатай Бором", .role = "the announcer"},
    {.id = 17, .name = "Зоран", .role = "a speaker"},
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
    std::array<int, std::size(CHARACTER_RECORDS)> ids{};
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = CHARACTER_RECORDS[i].id;
    return ids;
}();

} // namespace

std::span<const CampaignLevel> campaign_levels() {
    return LEVELS;
}
std::span<const CampaignLevel> fixture_levels() {
    return FIXTURES;
}
std::span<const CampaignRecord> campaign_records() {
    return RECORDS;
}
std::span<const int> campaign_characters() {
    return CHARACTERS;
}
std::span<const CampaignCharacter> campaign_character_records() {
    return CHARACTER_RECORDS;
}

const CampaignLevel* find_campaign_level(const char* file) {
    if (!file) return nullptr;
    for (const auto list : {campaign_levels(), fixture_levels()})
        for (const CampaignLevel& level : list)
            if (std::strcmp(level.file, file) == 0) return &level;
    return nullptr;
}
