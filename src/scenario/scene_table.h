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
    // The files the scene loads objects from in play (the stand's recordings), read while its level
    // loads: a showing then decodes from memory and opens no file inside the frame.
    std::span<const char* const> files = {};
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
// 208: MELKA's siege, the first day: 0 the arrival and the talk, 1 the siege; two waves, then the score.
void scene_siege_arrival(Script_ID& record);
// 209: the siege's second day: a thug, then two grunts; in the arena mode for several players a line-up.
void scene_siege_second_day(Script_ID& record);
// 210: the siege's bombardment: a minute of falling pieces and saw copters, then the score screen.
void scene_bombardment(Script_ID& record);
// 211: the champion of the walls: 0 the titles and the talk, 1 the fight against him and a grunt.
void scene_siege_champion(Script_ID& record);
// 212: the red robot: 0 its arrival at home, 1 the fight of its gathering and charging cycle.
void scene_red_robot(Script_ID& record);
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
// 230: KADISH's field: the first visit's interlude among the flowers, then the mace thrown at seven
// targets before the judge; then the basket court.
void scene_throwing(Script_ID& record);
// 231: KADISH's basket court: tethered to the post, the player smashes the baskets thrown at the machine
// until the crowd's fame reaches the goal; then the hammer-ball stadium.
void scene_baskets(Script_ID& record);
// 250: KADISH's tournament in the small ring, one bout a visit: with an ally against two waves, alone
// against two waves, then against the two champions; then the great hall.
void scene_tournament(Script_ID& record);
// 240: KADISH's rotor arena, one duel a visit among five spinning rotors, with the commentator's booth.
void scene_rotors(Script_ID& record);
// 255: KADISH's white hall: one fight against a wheeled war machine, whose trophy the player keeps; then
// the great hall.
void scene_white_hall(Script_ID& record);
// KELETE, the companion's road.
// 353: the tunnel fight with the companion and two knights, the half-minute stand; parts 1 and 2 are texts
// on black reached by a continue in the tunnel, part 3 keeps only the fighters' pairing.
void scene_tunnel_fight(Script_ID& record);
// 352: the smog climb: three sections of saw copters with the companion, the way on shown by an arrow.
void scene_smog_gauntlet(Script_ID& record);
// 351: the factory: the boss malefik at its post under the companion's oil cans, then a last stream.
void scene_factory_boss(Script_ID& record);
// 340: the mill's three cyclon robots talk with the player, then fight while cannon creatures roll down.
void scene_mill_robots(Script_ID& record);
// KADISH's hammer-ball series, the hall, the senehirim duel and the departure.
// 245: three hammer-ball matches, one a load; the third opens the mode and leads to the white hall.
void scene_hammerball_series(Script_ID& record);
// 260: the great hall's challenges by part: the first challenge, the knights, a talk, the final challenge.
void scene_hall(Script_ID& record);
// 270: the dawn terrace: the arrival, then the duel with the hall's notable, taunts and the falling cage.
void scene_senehirim_duel(Script_ID& record);
// 280: the departure's long talk and the question: the road to KELETE together or alone.
void scene_kadish_departure(Script_ID& record);
// KELETE after the roads meet.
// 315: the duel at the mill's gate against the black wheeled robot; its launcher is noted.
void scene_gate_duel(Script_ID& record);
// 320: the clockwork: eight machines out of the turning wheels, the gate rises, the clock is set fast, and
// the key's vortex stone opens the way once the key rests.
void scene_clockwork(Script_ID& record);
// 345: 80 s among three turning gears with their side plates against vorgal vehicles.
void scene_gears(Script_ID& record);
// 346: the last stand: two minutes on a turning world against vehicles and saw copters from every side.
void scene_last_stand(Script_ID& record);
// 350: the finale: the pinned machine boss; the companion's road goes straight to the fight, the other
// hears the boss out and answers its question: yes ends without a fight, no fights; then the titles.
void scene_finale(Script_ID& record);
// 360: the titles of the won fight: the player's machine hovers while the logo and the title lines fade in.
void scene_titles(Script_ID& record);
// 361: the titles of the peaceful ending: two figures talk, three machines fly past under the title lines.
void scene_titles_peace(Script_ID& record);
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
// 300: KELETE's yard: the arrival with a new machine and the figures' talk, then the waves from the rift,
// the carrier of the key-stone and the vortex; with several players, their line-up.
void scene_yard(Script_ID& record);
// 310: KELETE's rift: a shaft of three sections climbed alone against vorgal machines and vortex blasts, a
// vorgal robot in the last.
void scene_rift(Script_ID& record);
// 330: the mill over the rift: two vorgal vehicles while cannon creatures roll down the two ramps.
void scene_rift2(Script_ID& record);
