// The scenes of the scenario: which scene a record's ID runs and how many parts (branches chosen by the
// record's m_state) it has. Each scene lives in a file of its own and takes one line of the table.
#pragma once

#include <cstdint>
#include <span>

class Script_ID;

// One scene: its ID, its number of parts (m_state runs from 0 to parts - 1), one frame of it, and the
// ids of the level objects it looks up (its chapter's constants, which its level rows place).
struct SceneEntry {
    int id = 0;
    int parts = 1;
    void (*run)(Script_ID& record) = nullptr;
    std::span<const int64_t> objects = {};
    // The sounds the scene plays of itself (its themes and cries), decoded while its level loads.
    std::span<const char* const> sounds = {};
    // The scene waits on the time of day, so its level's day must run (DAY_SPEED above 0).
    bool waits_on_day = false;
};

// The scene an ID runs, or null for an ID without a built scene (which then does nothing).
const SceneEntry* find_scene(int id);

// ---- the scenes ----
// 3: the main menu: its title pages, options, profile slots and mode selector.
void scene_menu(Script_ID& record);
// 4: sends the game on to the start-up splash ("PRESCREEN.seria").
void scene_to_prescreen(Script_ID& record);
// 5: the start-up splash: two logos and a caption on a white veil, then the main menu; opens joining.
void scene_prescreen(Script_ID& record);
// 10: the intro: the gold machine falls past two captions and explodes; then the training ground.
void scene_intro(Script_ID& record);
// 11: the burned town: a talk in front of the burning town, then the bazaar.
void scene_burned(Script_ID& record);
// 204: the worm escort: the worm arrives, then two runs across the plain against the furies.
void scene_escort(Script_ID& record);
// 207: the sophit's night: the worm sets out at nightfall, then the sophit is fought while the rider lives.
void scene_sophit(Script_ID& record);
// 206: GAIAR's meadow, by the record's part: the opening and the sparring, the duel and the crossroad,
// the companion's farewell.
void scene_interlude(Script_ID& record);
// 203: the worm waves of GAIAR's shaft with the companion: the upper wave, then the lower one.
void scene_worm_waves(Script_ID& record);
// 113: the main road's first fight: two grunts, then the champion, then the clock and the score screen.
void scene_champion(Script_ID& record);
// 170, 172, 174: the arena booth fights of one player: the host's arena, the garden arena and the sun
// arena; waves of opponents until the round's quota is beaten, then the round goes into the profile.
void scene_booth_host(Script_ID& record);
void scene_booth_garden(Script_ID& record);
void scene_booth_sun(Script_ID& record);
// 171, 173, 175: the same arenas' free-for-all: one machine for every active slot, the last one standing
// wins, and the game returns to the menu.
void scene_booth_host_multy(Script_ID& record);
void scene_booth_garden_multy(Script_ID& record);
void scene_booth_sun_multy(Script_ID& record);
// 205: the burned post held until the crowd's meter is full, then the three newcomers turn on it.
void scene_burned_post(Script_ID& record);
// 500: four worms with carts at their posts against twelve copter saws; then a structure of the bay falls.
void scene_carts(Script_ID& record);
// 501: the caravan defence: five worms make for their goal, six armoured worms and copter saws follow.
void scene_caravan_defence(Script_ID& record);
// 202: the duel ground: the talk with the duel master and one duel, then the score screen and the same
// ground again for the tournament of five duels, which a raid ends; then the bay.
void scene_duels(Script_ID& record);
// 214: MELKA's dusk terrace: the first visit's titles and talk, then the pit master's bout; later, the host
// asks: the night pit or the training ground.
void scene_dusk(Script_ID& record);
// 219: MELKA's last night: titles, the player takes leave of the guide, then KADISH's first competition.
void scene_departure(Script_ID& record);
// 400: the supply stop: the shop at once; when it closes, the profile's level or the main menu.
void scene_supply(Script_ID& record);
// 201: MELKA's training bouts before the commentator's booth, one per visit: the talk, the announcer,
// the wave, the score screen.
void scene_training(Script_ID& record);
// 218: MELKA's night pit: the tethered player against beasts released as the night goes on, or against
// one large beast.
void scene_night_pit(Script_ID& record);
// 220: MELKA's wide pit: the endurance bout against the champion, tethered, then the scum bout.
void scene_pit_bouts(Script_ID& record);
// 221: MELKA's coin pit: two titles, the coin fight against three scum machines, then the champion.
void scene_coin_pit(Script_ID& record);
// 200: MELKA's bazaar, by the record's part: the first arrival, four visits between the training bouts
// (the weapon of the day, the shelves, the shop and the exit to the training ground), the farewell with
// the crossroad.
void scene_bazaar(Script_ID& record);
// 111: the merchants' yard, laid out as the bazaar: one visit with the weapon of the day and the shop,
// then the campaign's level or the main menu.
void scene_merchant_yard(Script_ID& record);
// 226: AZID's gates held with an ally through the evening against waves of worms and furies.
void scene_gates(Script_ID& record);
// 227: AZID's cave hall held for eighty seconds against worms, furies and scum carts.
void scene_cave_stand(Script_ID& record);
// 228: AZID's gallery: three sections cleared of worms one after another, moving right.
void scene_gallery(Script_ID& record);
// 229: AZID's dead end: the night stood beside a thug against worms until half past six.
void scene_dead_end(Script_ID& record);
// 900: a test level played with the machines it brings (the duel fixture and the tests' levels).
void scene_fixture_machines(Script_ID& record);
