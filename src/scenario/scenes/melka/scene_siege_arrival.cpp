#include "scenario/scene_interface.h"
#include "scenario/campaign/melka.h"

// MELKA's siege, the first day. The first visit (part 0) is the arrival: the player flies to the meeting
// point before the wall while two grunt machines hold their posts, two townsmen tell of the siege, and
// an explosion and the horn open the fight. A later visit (part 1) starts with the caption and the player
// at the meeting point. While the first wave is fought, townsfolk cross the ground in four streams; then
// a second wave of two grunts comes in at the side entry, the title card stands while they fight, and
// their defeat brings the victory and the score screen.
namespace {

using namespace siege_arrival;

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the anchors A0 to A9 in their order; a missing one keeps its place, empty.
std::vector<Link>& anchors = LIST9;
// LIST4: the two speakers, then the figures of stream C, who walk with them.
std::vector<Link>& stream_c = LIST4;
// LIST5, LIST7, LIST2: the figures of streams A, B and D.
std::vector<Link>& stream_a = LIST5;
std::vector<Link>& stream_b = LIST7;
std::vector<Link>& stream_d = LIST2;
// LIST6: the machines to beat: the first wave, then the second.
std::vector<Link>& machines = LIST6;
// LINK11: the level object the machines are placed beside in the draw order.
Link& neighbour = LINK11;

// The anchors' places in LIST9.
enum Anchor { A0, A1, A2, A3, A4, A5, A6, A7, A8, A9 };
constexpr int ARRIVAL = 0, SIEGE = 1;
constexpr int TALK = dialog_lines::SIEGE_ARRIVAL_TALK.dialog;
constexpr int CAPTION = 0; // 208's line of the siege captions
constexpr const char* NEXT = "MELKA_assault2.seria";
// The arena's upper bound is lowered by this much until the fight opens.
constexpr float HELD_BOUND = 50;
// The step after the score screen was asked for, which asks it again every frame.
constexpr int SCORED = 6;

Link anchor(Anchor a) {
    return siege_entry(anchors, a);
}
Node* speaker(int i) {
    return siege_entry(stream_c, size_t(i)).get();
}

void build(const Script_ID& r) {
    anchors.clear();
    stream_a.clear();
    for (int64_t id : ANCHORS) anchors.emplace_back(level_object(id));
    stream_c.clear();
    for (int64_t id : SPEAKERS) stream_c.emplace_back(level_object(id));
    neighbour.set(level_object(DRAW_NEIGHBOUR));
    // The first wave: a grunt at each post; one the spawner did not make leaves an empty entry.
    machines.emplace_back(spawn_grunt(link_position(anchor(A4)), 2, 3, neighbour.get(), true));
    machines.emplace_back(spawn_grunt(link_position(anchor(A9)), 1, 3, neighbour.get(), true));
    g_camera = link_position(anchor(A0));
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    g_arena_bounds[3] -= HELD_BOUND;
    if (r.m_state == ARRIVAL) siege_load_player(g_camera, neighbour.get());
    spawn_clouds();
    DAY_TIME = 11;
    siege_open_stage(8);
    NEXT_LEVEL = NEXT;
    LEVEL_INIT = true;
}

void crowd_tail() {
    crowd_rhythm(g_excitement);
}
bool says(int who, int first, int last) {
    return play_dialog_on(TALK, speaker(who), first, last, true, 0, 0, 0);
}

void play_everywhere(const char* sound) {
    Node* root = g_sg ? g_sg->root() : nullptr;
    Node* source = root && !root->m_children.empty() ? root->m_children.front() : nullptr;
    if (SX* sx = SX::instance())
        sx->play_at(2, sound, source, 100, 1.0f, nullptr, nullptr, &g_effect_volume, false, false);
}
// The fight opens: the bound back, the machine in the player's hands, the blast, the horn, the crowd.
void opening() {
    g_arena_bounds[3] += HELD_BOUND;
    release_players(true);
    play_everywhere(SOUNDS[0]);
    play_everywhere(SOUNDS[1]);
    start_crowd(0);
}

bool wave_beaten() {
    return !prune_wave(machines, siege_player(), true, 100, false);
}

void arrival(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (siege_veil(CAPTION)) r.m_step = 1;
        break;
    case 1: {
        Node* player = siege_player().get();
        if (creature_distance(player, anchor(A2).get()) > 100) g_camera_watch[0].set(player);
        order_approach(siege_player(), anchor(A2), 10, 5, nullptr);
        order_approach(siege_entry(machines, 0), anchor(A4), 10, 5, nullptr);
        order_approach(siege_entry(machines, 1), anchor(A9), 10, 5, nullptr);
        if (creature_distance(player, anchor(A2).get()) < 30 && says(0, 0, 2) && says(1, 2, 3) &&
            says(0, 3, 5) && says(1, 5, 6)) {
            opening();
            r.m_state = SIEGE;
            r.m_step = 2;
        }
        break;
    }
    default:
        break;
    }
}

void siege(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (siege_veil(CAPTION)) {
            siege_load_player(link_position(anchor(A2)), neighbour.get());
            opening();
            r.m_step = 2;
        }
        break;
    case 2:
        siege_streams(anchors, stream_a, stream_b, stream_c, stream_d);
        // The first wave keeps to its post while the speaker points at it, then fights freely.
        if (!says(0, 6, 8)) {
            group_approach(machines, anchor(A4), 30, 100, nullptr);
        } else if (says(0, 8, -1) && wave_beaten()) {
            siege_second_wave(anchors, machines, neighbour.get());
            r.m_step = 3;
        }
        break;
    case 3:
        confine_fighter(siege_player().get(), true);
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

void scene_siege_arrival(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    if (record.m_state == ARRIVAL)
        arrival(record);
    else if (record.m_state == SIEGE)
        siege(record);
    crowd_tail();
}
