// Writes the shipped default profile, "Saves/default_profile.seria", the profile every empty slot starts
// from: its faction relations, one scenario record for each scene of the campaign table (and the shop
// flag record, which no level activates) and the character records the scenes spawn.
// With --at-escort it writes instead the profile of a player whose campaign stands at the worm escort on
// the road by the shaft: the default profile in a game (named "Escort") whose level is the escort; the
// whole-run tests of the escort start from it as a saved slot. With --bazaar it writes the tests' campaign
// standing at MELKA's bazaar instead: the default profile of a player named "Ilmar" who came through GAIAR
// with 30 coins in the purse. The other forms write the same player's campaign standing further on, at
// the level the table below names for each: --siege at the first day of MELKA's siege (the road the
// bazaar's farewell chose), --kadish at KADISH's first competition, the throwing field, --kadish-series
// and --kadish-hall at KADISH's hammer-ball series and its great hall, --kadish-wind at its dawn terrace
// (the elder's duel), --kadish-court at its second competition, the basket court (the throwing contest
// won), --kadish-stadium at the stadium's altitude game that the basket court's win leads to (both
// competitions won), --kadish-small at the tournament's first bout in the small ring (the crossroad after the
// competitions taken to it), --kadish-large at the rotor arena's first duel (the tournament's first two
// bouts won), --kadish-third-duel at its third duel (the road of a paid continue in the tournament's
// second bout: both duels and that bout fought again), --kadish-whitehall at the white hall's machine (the
// hammer-ball series won),
// --kelete-entrance at KELETE's
// tunnel on the companion's road (the question before KADISH's last fight answered yes), --kelete-yard at
// KELETE's yard, the start of the road without the companion (answered no), --finale at the finale's hall
// having left KADISH without the companion and --finale-companion with him, --azid at the AZID road's
// gates, where the farewell's crossroad at the bazaar leads by its second way (--bazaar-farewell: at the
// bazaar's last chapter, the farewell before that crossroad), --azid-stand at the road's
// cave hall and --azid-caves at its gallery, as the gates' and the cave hall's score screens left it (the
// KADISH hall's first challenge opened). --kelete-climb stands at KELETE's smog climb on the companion's
// road, as the tunnel's score screen left it; like every form but one it names no machine file, so the menu
// gives the slot a fresh machine and saves it with the profile when the game is continued. --kelete-mill
// stands at the duel at the mill's gate, where the two roads meet, on the road without the companion,
// --kelete-gate at the clockwork behind that gate on the same road, --kelete-gears at the gears' hall
// after the clockwork on the companion's road, and --kelete-last-stand at the last stand before the
// finale on the road without him. --kelete-entrance-armoured stands at KELETE's tunnel as
// --kelete-entrance does, but its slot names its machine (the slot's "Saves/player_01.seria"), the one
// --kelete-entrance-machine writes: the fresh machine with the six iron plates a player has bought in the
// shop screen by then (3 coins each), saved as the game saves a pilot's machine; that form takes the game
// folder as a third argument (default: data).
// The siege's later days, as the score screen of the day before leaves the campaign: --siege-second-day
// at its second day, --siege-bombardment at the bombardment, --siege-champion at the champion of the
// walls and --siege-robot at the red robot; --azid-deadend at the AZID road's dead end, after the gallery.
// GAIAR's and MELKA's places a road comes back to: --gaiar-farewell at the meadow's third visit (the
// shaft's waves behind it; --hunter stands there too, with the hunt mode the waves opened, on the hunt's
// first day), --escort-second-run at the escort's second run (the first one won),
// --melka-dusk-question at the dusk terrace's question (the pit master's bout behind it),
// --melka-night-pit at the night pit's nightfall (the wide pit's two bouts behind it) and
// --melka-large-beast at the night pit's large beast (the terrace's question answered yes);
// --melka-second-visit, --melka-third-visit and --melka-fourth-visit at the training ground's hub on
// its second, third and fourth visits, each followed by the next training bout (the bouts before it won).
// Usage: tool_make_profile [--at-escort | --bazaar | --siege | --kadish | --kadish-series | --kadish-hall |
//                           --kadish-wind | --kadish-court | --kadish-stadium | --kadish-small |
//                           --kadish-large |
//                           --kadish-third-duel | --kadish-whitehall | --kelete-entrance | --kelete-yard |
//                           --kelete-entrance-armoured | --kelete-entrance-machine |
//                           --finale |
//                           --finale-companion | --azid | --bazaar-farewell | --azid-stand | --azid-caves |
//                           --gaiar-farewell | --hunter | --escort-second-run | --melka-dusk-question |
//                           --melka-night-pit | --melka-large-beast | --melka-second-visit |
//                           --melka-third-visit | --melka-fourth-visit | --kelete-climb |
//                           --kelete-mill | --kelete-gate | --kelete-gears | --kelete-last-stand |
//                           --siege-second-day | --siege-bombardment | --siege-champion |
//                           --siege-robot | --azid-deadend]
//        [output file]
//        (default: data/Saves/default_profile.seria)

#include "actors/bonus.h"
#include "actors/pc.h"
#include "app/assembly.h"
#include "app/registration.h"
#include "content/items.h"
#include "core/character.h"
#include "core/cp1251.h"
#include "core/factory.h"
#include "core/maths.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "engine/engine.h"
#include "scenario/campaign_table.h"
#include "scenario/create_player.h"
#include "scene/sg.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The factions: 7 is the players', 0 the arena's own people; 1..6 the clans the fights are against.
// Every faction stands by itself; the clans are hostile to the players and the players to them; the
// arena's people are neutral to all and the clans are wary of one another.
float relation(int a, int b) {
    if (a == b) return 100;
    if (a == 0 || b == 0) return 0;
    if (a == 7 || b == 7) return -100;
    return -20;
}

// The plates a player who came to KELETE has bought in the shop screen by then: six (all a machine
// carries) of the iron ones, 3 coins each.
constexpr int BOUGHT_PLATE = 190;
constexpr int BOUGHT_PLATES = 6;

// The machine of the tunnel's armoured standing: the fresh machine the menu makes (the hammer), with the
// bought plates on it, saved as the game saves a pilot's machine. Built from the game folder's object
// files, so the tool works from there.
int write_machine(const std::filesystem::path& out, const char* game_folder) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(out, ec);
    std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::current_path(game_folder, ec);
    if (ec) {
        std::fprintf(stderr, "make_profile: no game folder %s\n", game_folder);
        return 1;
    }
    sqrt_cash_create();
    Engine* engine = engine_create(0x152);
    if (engine) engine->random_seed(45);
    SG sg;
    Node* world = new Node();
    world->set_id(2);
    sg.add_to_root(world);
    Profile profile;
    profile.m_name = "Ilmar";
    PC* pc = Create_player(Vec2(0, 0), &profile, 199, 0, 0, nullptr, 0, 1, 0);
    if (!pc) {
        std::fprintf(stderr, "make_profile: the machine cannot be built\n");
        return 1;
    }
    pc->set_id(1000);
    pc->m_savable = true;
    for (int i = 0; i < BOUGHT_PLATES; ++i)
        if (Bonus* plate = create_item(pc->position(), BOUGHT_PLATE, nullptr, 1.0f)) pc->pickup(plate, false);
    if (int(pc->m_armour.size()) != BOUGHT_PLATES) {
        std::fprintf(stderr, "make_profile: the machine carries %zu plates\n", pc->m_armour.size());
        return 1;
    }
    profile.m_pilot.set(nullptr);
    const bool ok = save_assembly(pc, path.string(), true);
    if (engine) engine->release();
    if (!ok) {
        std::fprintf(stderr, "make_profile: can't write %s\n", path.string().c_str());
        return 1;
    }
    std::printf("%s\n", path.string().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    register_game();
    const std::string form = argc > 1 ? argv[1] : "";
    if (form == "--kelete-entrance-machine")
        return write_machine(argc > 2 ? argv[2] : "data/Saves/player_01.seria", argc > 3 ? argv[3] : "data");
    const bool at_escort = form == "--at-escort";
    // The tests' campaign of the player "Ilmar", by where it stands.
    struct Standing {
        const char* form;
        const char* level;
        int stage_count;
        // Scene records the road to there left in another part than their first: id and part of each. The
        // companion's road stands with the departure's record (280) at part 1: its yes answer writes that
        // part before it asks for KELETE's entrance, and the KELETE scenes read it for the road taken.
        int record = 0, part = 0;
        int record2 = 0, part2 = 0;
        // The game modes the road opened (the profile's mode bits); 0 leaves the new campaign's.
        int mode_lock = 0;
    };
    static const Standing STANDINGS[] = {
        {"--bazaar", "MELKA_bazaar.seria", 0},
        {"--siege", "MELKA_assault1.seria", 0},
        {"--kadish", "KADISH_comp1.seria", 12},
        {"--kelete-entrance", "KELETE_entrance.seria", 16, 280, 1},
        // The same standing whose slot names its machine, the one --kelete-entrance-machine writes.
        {"--kelete-entrance-armoured", "KELETE_entrance.seria", 16, 280, 1},
        // The departure's no answer leaves the count where the duel before it raised it.
        {"--kelete-yard", "KELETE_yard.seria", 16},
        {"--kadish-series", "KADISH_hammerball.seria", 0},
        {"--kadish-hall", "KADISH_hall.seria", 0},
        {"--kadish-wind", "KADISH_wind.seria", 0}, // the dawn terrace, its first part
        {"--kadish-court", "KADISH_comp2.seria", 12, 230, 1},
        {"--kadish-stadium", "HAMMERBALL.seria", 12, 230, 1, 231, 1},
        {"--kadish-small", "KADISH_small.seria", 12, 230, 1},
        {"--kadish-large", "KADISH_large.seria", 13, 230, 1, 250, 2},
        {"--kadish-third-duel", "KADISH_large.seria", 14, 240, 2, 250, 2},
        {"--kadish-whitehall", "KADISH_whitehall.seria", 12, 230, 1},
        {"--finale", "KELETE_finitae.seria", 0},
        {"--finale-companion", "KELETE_finitae.seria", 0, 280, 1},
        {"--azid", "AZID_gates.seria", 0, 200, 5},
        {"--gaiar-farewell", "GAIAR_training.seria", 0, 206, 2},
        // The same standing, with the hunt the shaft's worm waves opened (bit 16) on its first day.
        {"--hunter", "GAIAR_training.seria", 0, 206, 2, 0, 0, 2 | 16},
        {"--escort-second-run", "GAIAR_escort.seria", 0, 204, 2},
        {"--melka-dusk-question", "MELKA_training_humid.seria", 0, 214, 1},
        {"--melka-night-pit", "MELKA_pit.seria", 0},
        {"--melka-large-beast", "MELKA_pit.seria", 0, 218, 1},
        {"--bazaar-farewell", "MELKA_bazaar.seria", 0, 200, 5},
        // The training ground's visits after the first bout (its win opened the hall mode, bit 4); the
        // third bout's win opened the arena of several players (bit 8) before the fourth visit.
        {"--melka-second-visit", "MELKA_training.seria", 0, 200, 2, 0, 0, 2 | 4},
        {"--melka-third-visit", "MELKA_training.seria", 0, 200, 3, 201, 1, 2 | 4},
        {"--melka-fourth-visit", "MELKA_training.seria", 0, 200, 4, 201, 2, 2 | 4 | 8},
        {"--azid-stand", "AZID_stand.seria", 8, 200, 5, 260, 1},
        {"--azid-caves", "AZID_caves.seria", 9, 200, 5, 260, 1},
        // The smog climb, where the tunnel's score screen leads on the companion's road.
        {"--kelete-climb", "KELETE_tunnel.seria", 17, 280, 1},
        // The mill's gate, where both roads meet; this one came without the companion.
        {"--kelete-mill", "KELETE_mill.seria", 18},
        // The clockwork behind the mill's gate, as the duel's score screen left it, without the companion.
        {"--kelete-gate", "KELETE_gate.seria", 18},
        // The gears' hall, as the clockwork's score screen left it (which raised the count to 20), with
        // the companion.
        {"--kelete-gears", "KELETE_clock2.seria", 20, 280, 1},
        // The last stand on the turning world, before the finale, without the companion.
        {"--kelete-last-stand", "KELETE_clock3.seria", 21},
        // The siege's later days, each as the day before's score screen left it: the arrival played (its
        // record at the siege part), and from the robot's day on the champion's talk behind it too.
        {"--siege-second-day", "MELKA_assault2.seria", 8, 208, 1},
        {"--siege-bombardment", "MELKA_assault3.seria", 9, 208, 1},
        {"--siege-champion", "MELKA_assault4.seria", 10, 208, 1},
        {"--siege-robot", "MELKA_assault5.seria", 11, 208, 1, 211, 1},
        // The AZID road's dead end, as the gallery's score screen left it.
        {"--azid-deadend", "AZID_deadend.seria", 10, 200, 5, 260, 1},
    };
    const Standing* standing = nullptr;
    for (const Standing& s : STANDINGS)
        if (form == s.form) standing = &s;
    const std::filesystem::path path =
        argc > (at_escort || standing ? 2 : 1) ? argv[argc - 1] : "data/Saves/default_profile.seria";
    Profile profile;
    // A new campaign starts with the intro, in the solo mode.
    profile.m_level_file = "INTRO.seria";
    profile.m_mode_lock = 2;
    if (at_escort) {
        profile.m_active = true;
        profile.m_name = "Escort";
        profile.m_level_file = "GAIAR_escort.seria";
    }
    for (int a = 0; a < Profile::FACTIONS; ++a)
        for (int b = 0; b < Profile::FACTIONS; ++b) profile.m_relations[a][b] = relation(a, b);
    // The scene of a record runs while a level of its LEVEL_ID is loaded.
    for (const CampaignRecord& row : campaign_records()) {
        Script_ID* record = new Script_ID();
        record->ID = row.id;
        record->NAME = row.name;
        record->m_level_id = row.level_id;
        record->m_state = row.state;
        profile.m_scripts.push_back(record);
    }
    // Who each one is, and what those the scenes spawn as machines fight with; the looks are the
    // record's defaults.
    for (const CampaignCharacter& row : campaign_character_records()) {
        Character* character = new Character();
        character->m_id = row.id;
        character->m_name = utf8_to_cp1251(row.name);
        character->m_weap1 = row.weap1;
        character->m_weap2 = row.weap2;
        character->m_weap3 = row.weap3;
        character->m_plates = row.plates;
        character->m_plates_type = row.plates_type;
        character->m_level = row.level;
        profile.m_characters.push_back(character);
    }
    if (standing) {
        profile.m_active = true;
        profile.m_name = "Ilmar";
        profile.m_level_file = standing->level;
        profile.m_coins = std::string(30, 'A');
        if (standing->stage_count) profile.m_stage_count = standing->stage_count;
        if (form == "--kelete-entrance-armoured") profile.m_player_file = "Saves/player_01.seria";
        if (standing->mode_lock) profile.m_mode_lock = standing->mode_lock;
        for (Script_ID* record : profile.m_scripts) {
            if (standing->record && record->ID == standing->record) record->m_state = standing->part;
            if (standing->record2 && record->ID == standing->record2) record->m_state = standing->part2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!save_object(&profile, path.string())) {
        std::fprintf(stderr, "make_profile: can't write %s\n", path.string().c_str());
        return 1;
    }
    std::printf("%s\n", path.string().c_str());
    return 0;
}
