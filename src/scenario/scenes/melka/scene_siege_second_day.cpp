#include "scenario/scene_interface.h"
#include "scenario/campaign/melka.h"

// MELKA's siege, the second day: after the caption one thug machine comes off its post while townsfolk
// cross the ground in four streams; then a second wave of two grunts comes in at the side entry, the
// title card stands while they fight, and their defeat brings the victory and the score screen. The
// scene keeps no part of its own. In the arena mode for several players the same ground lines the
// players up against each other.
namespace {

using namespace siege_second_day;

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the anchors A0 to A9 in their order; a missing one keeps its place, empty.
std::vector<Link>& anchors = LIST9;
// LIST5, LIST7, LIST4, LIST2: the figures of streams A, B, C and D.
std::vector<Link>& stream_a = LIST5;
std::vector<Link>& stream_b = LIST7;
std::vector<Link>& stream_c = LIST4;
std::vector<Link>& stream_d = LIST2;
// LIST6: the machines to beat: the thug, then the second wave.
std::vector<Link>& machines = LIST6;
// LIST8: the line-up's places (the first its centre); LIST14: a mark of the ground, kept.
std::vector<Link>& line_up = LIST8;
std::vector<Link>& kept = LIST14;
// LINK11: the level object the machines are placed beside in the draw order.
Link& neighbour = LINK11;

enum Anchor { A0, A1, A2, A3, A4, A5, A6, A7, A8, A9 };
constexpr int CAMPAIGN = 0, ARENA_MODE = 2;
constexpr int CAPTION = 1; // 209's line of the siege captions
constexpr const char* NEXT = "MELKA_assault3.seria";
// The step after the score screen was asked for, which asks it again every frame.
constexpr int SCORED = 6;

Link anchor(Anchor a) {
    return siege_entry(anchors, a);
}

void build() {
    for (int64_t id : ANCHORS) anchors.emplace_back(level_object(id));
    line_up.clear();
    for (int64_t id : LINE_UP) line_up.emplace_back(level_object(id));
    kept.assign(1, Link(level_object(KEPT)));
    neighbour.set(level_object(DRAW_NEIGHBOUR));
    if (GAME_MODE == CAMPAIGN) {
        machines.emplace_back(spawn_thug(link_position(anchor(A4)), 3, 3, neighbour.get(), true, 104));
        g_camera = link_position(anchor(A0));
        show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
        siege_load_player(g_camera, neighbour.get());
    } else if (GAME_MODE == ARENA_MODE) {
        line_up_fighters(as_body(siege_entry(line_up, 0).get()), 200, nullptr, true, false, 0, 1, 0, 7, 0, 0,
                         0, "copter_grunt", true);
    }
    start_crowd(0);
    spawn_clouds();
    siege_open_stage(9);
    DAY_TIME = 13;
    NEXT_LEVEL = NEXT;
    LEVEL_INIT = true;
}

bool wave_beaten() {
    return !prune_wave(machines, siege_player(), true, 100, false);
}

void steps(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (siege_veil(CAPTION)) r.m_step = 1;
        break;
    case 1:
        release_players(true);
        order_approach(siege_entry(machines, 0), anchor(A4), 30, 100, nullptr);
        r.m_step = 2;
        break;
    case 2:
        siege_streams(anchors, stream_a, stream_b, stream_c, stream_d);
        if (wave_beaten()) {
            siege_second_wave(anchors, machines, neighbour.get());
            r.m_step = 3;
        }
        break;
    case 3:
        group_go_for(machines, anchor(A2), 50, 2);
        if (siege_machine_arrived(machines, 0) && siege_machine_arrived(machines, 1)) r.m_step = 4;
        break;
    case 4:
        show_title_card(dialog_text(dialog_lines::TRAINING_FIGHT_CARD, 0), Vec2(0, -180), 1.7f);
        if (wave_beaten()) r.m_step = 5;
        break;
    case 5:
        if (siege_victory(anchor(A1))) r.m_step = SCORED;
        break;
    case SCORED:
        score_it(NEXT, 5.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_siege_second_day(Script_ID& record) {
    if (!LEVEL_INIT) build();
    confine_fighter(siege_player().get(), true);
    crowd_rhythm(g_excitement);
    if (GAME_MODE == ARENA_MODE) {
        // The players fight each other, then the main menu.
        if (g_players.size() > 1) exit_to_menu_sequence(record, Link());
        return;
    }
    if (GAME_MODE != CAMPAIGN) return;
    steps(record);
}
