#include "scenario/scene_interface.h"
#include "scenario/campaign/modes.h"

// The main road's first fight: two grunts, then the champion whose blade carries a stone, then twenty
// seconds to pick up the spoils before the stage is scored and the game goes back to the menu.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// INT2: the record's part, copied at the build: 0 the line-up only, 1 the fight.
int& branch = INT2;
// INT1: 0 until the opponents of the current step are made, then 1.
int& opponents_made = INT1;
// LIST8: the players' start, the first grunt's spot and the second grunt's.
std::vector<Link>& spots = LIST8;
// LIST9: the champion's spot.
std::vector<Link>& champion_spot = LIST9;
// LIST14: the champion's spot again, kept beside the first.
std::vector<Link>& champion_spot_kept = LIST14;
// LIST5: the grunts, then the champion.
std::vector<Link>& opponents = LIST5;
// LINK12: the champion's last weapon, the one with the stone.
Link& champion_weapon = LINK12;

constexpr int CHAMPION_CHARACTER = 20;
constexpr int CHAMPION_STONE = 29;
constexpr uint32_t CLOCK_COLOUR = 0xFF18347C;
// The gold blade, weapon 238: its bit in the weapon lock.
constexpr uint64_t GOLD_BLADE_BIT = uint64_t(1) << (238 - 198);

Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}

void build(Script_ID& r) {
    for (int64_t id :
         {champion_ground::START, champion_ground::FIRST_GRUNT_SPOT, champion_ground::SECOND_GRUNT_SPOT})
        spots.emplace_back(level_object(id));
    champion_spot_kept.emplace_back(level_object(champion_ground::CHAMPION_SPOT));
    champion_spot.emplace_back(level_object(champion_ground::CHAMPION_SPOT));
    branch = r.m_state;
    const Vec2 start = link_position(spots[0]);
    if (branch == 0) {
        line_up_fighters(as_body(spots[0].get()), 200, nullptr, true, false, 0, 1, 0, 7, 0, 0, 0,
                         "copter_grunt", true);
    } else {
        Node* player = g_fighter_hooks.load_player
                           ? g_fighter_hooks.load_player(start, first_profile(), nullptr, true, true, 1)
                           : nullptr;
        if (player) g_players.push_back(PlayerRow{Link(player)});
        show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    }
    g_camera = start;
    start_crowd(0);
    if (Profile* p = first_profile()) p->start_stage();
    LEVEL_INIT = true;
}

void release() {
    release_players(true);
}
void freeze() {
    freeze_players(0.6f, true);
}

void grunts(Script_ID& r) {
    if (opponents_made == 0) {
        for (size_t spot : {1, 2})
            if (NPC* grunt = spawn_grunt(link_position(spots[spot]), 3, 5, nullptr, true))
                opponents.emplace_back(grunt);
        opponents_made = 1;
    } else if (play_dialog_at(100, Vec2(0, -100), 3, 12, 0, 20, 4, 0)) {
        release();
        if (!prune_wave(opponents, first_player(), true, 100, false)) {
            r.m_step += 1;
            freeze();
            opponents_made = 0;
        }
    }
    // Each grunt keeps to its spot.
    if (opponents.size() > 0) order_approach(opponents[0], spots[1], 30, 5, nullptr);
    if (opponents.size() > 1) order_approach(opponents[1], spots[2], 30, 5, nullptr);
}

void champion(Script_ID& r) {
    if (opponents_made == 0) {
        PM* pm = PM::instance();
        NPC* champ =
            spawn_character(link_position(champion_spot[0]),
                            pm ? pm->find_character(CHAMPION_CHARACTER) : nullptr, true, nullptr, true);
        if (champ) {
            Weapon* blade =
                champ->m_weapons.empty() ? nullptr : dynamic_cast<Weapon*>(champ->m_weapons.back().get());
            if (blade) {
                Body* stone = create_bonus(Vec2(0, 0), CHAMPION_STONE);
                if (!blade->set_stone(as_bonus(stone))) delete stone; // a stone nobody holds
            }
            champion_weapon.set(blade);
            opponents.emplace_back(champ);
            opponents_made = 1;
        }
    } else if (play_dialog_on(100, opponents.empty() ? nullptr : opponents[0].get(), 13, 16, true, 0, 0, 0)) {
        release();
        if (!prune_wave(opponents, first_player(), true, 100, false)) {
            r.m_step += 1;
            opponents_made = 0;
            crowd_cheer(1.0f);
            // The champion's blade lights up for the winner to take.
            if (Body* blade = as_body(champion_weapon.get())) blade->m_brightness = 4000;
        }
    }
    group_approach(opponents, spots[1], 30, 5, nullptr);
}

void reward() {
    Profile* p = first_profile();
    if (!p) return;
    if (p->m_stage_count < 23) p->m_stage_count = 23;
    if (!(p->m_weapon_lock & GOLD_BLADE_BIT)) {
        p->m_weapon_lock |= GOLD_BLADE_BIT;
        p->add_biography(5, 12, dialog_text(dialog_lines::CHAMPION_BIOGRAPHY, 0),
                         dialog_text(dialog_lines::CHAMPION_BIOGRAPHY, 1));
    } else {
        give_random_reward(3, p);
    }
}

void fight(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool shown =
            overlay_text_step(dialog_text(dialog_lines::MENU_TEXTS, 74).c_str(), 3.0f, "black", true);
        play_dialog_at(46, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (shown) r.m_step = 1;
        break;
    }
    case 1:
        grunts(r);
        break;
    case 2:
        champion(r);
        break;
    case 3:
        if (show_clock(20.0f, dialog_text(dialog_lines::CHAMPION_CLOCK, 0), int(CLOCK_COLOUR))) {
            reward();
            r.m_step = 4;
        }
        break;
    case 4:
        if (score_it(nullptr, 5.0f)) CORE_LOAD_LEVEL = "MENUE.seria";
        break;
    default:
        break;
    }
}

} // namespace

void scene_champion(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    order_approach(first_player(), spots[0], 30, 5, nullptr);
    crowd_rhythm(g_excitement);
    if (branch == 0) {
        if (g_players.size() > 1) exit_to_menu_sequence(record, Link());
    } else if (branch == 1) {
        fight(record);
    }
}
