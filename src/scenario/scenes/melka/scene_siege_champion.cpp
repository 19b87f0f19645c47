#include "scenario/scene_interface.h"
#include "scenario/campaign/melka.h"

// MELKA's siege, the champion of the walls. The first visit (part 0): a title and the caption, then the
// player flies to its post while the champion (character 18) and a grunt machine keep theirs; the
// champion, the herald and the player exchange a few lines, the wall's lamp is lit and the fight starts.
// A later visit (part 1) starts the fight after the caption. Two streams of townsfolk cross the ground
// (the herald joins the first) while the player fights the champion and the grunt; their defeat brings
// the victory and the score screen.
namespace {

using namespace siege_champion;

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the anchors A0 to A11 in their order; a missing one keeps its place, empty.
std::vector<Link>& anchors = LIST9;
// LIST5: the herald, then the figures of stream A, whom he joins when the fight starts.
std::vector<Link>& stream_a = LIST5;
// LIST4: the figures of stream C.
std::vector<Link>& stream_c = LIST4;
// LIST6: the champion, then the grunt.
std::vector<Link>& fighters = LIST6;

enum Anchor { A0, A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, A11 };
constexpr int TALKS = 0, FIGHT = 1;
constexpr int TALK = dialog_lines::SIEGE_CHAMPION_TALK.dialog;
constexpr int CAPTION = 3; // 211's line of the siege captions
constexpr int TITLE = 0;   // 211's line of the siege titles
constexpr const char* NEXT = "MELKA_assault5.seria";
// The items a fighter carries for show when the effects are set high.
constexpr int SHOW_ITEMS[] = {152, 158};
constexpr float SHOW_ITEMS_FX = 0.7f;
// The lamp's energy while the fight is on.
constexpr float LAMP_ENERGY = 10000;
constexpr int SCORED = 5;

Link anchor(Anchor a) {
    return siege_entry(anchors, a);
}
Node* herald() {
    return siege_entry(stream_a, 0).get();
}
Node* champion() {
    return siege_entry(fighters, 0).get();
}

// The fighter at its post, carrying the show items when the effects are set high; a fighter not made
// leaves an empty entry.
void post_fighter(NPC* fighter, Anchor post) {
    if (fighter && CORE_FX > SHOW_ITEMS_FX)
        for (int id : SHOW_ITEMS)
            if (Bonus* item = create_item(link_position(anchor(post)), id, nullptr, 1.0f))
                fighter->pickup(item, false);
    fighters.emplace_back(fighter);
}

void build() {
    for (int64_t id : ANCHORS) anchors.emplace_back(level_object(id));
    stream_a.assign(1, Link(level_object(SPEAKER)));
    PM* pm = PM::instance();
    post_fighter(spawn_character(link_position(anchor(A4)),
                                 pm ? pm->find_character(CHAMPION_CHARACTER) : nullptr, true, nullptr, true),
                 A4);
    post_fighter(spawn_npc(link_position(anchor(A9)), 3, 220, 2, 190, 2, "copter_grunt", nullptr, true), A9);
    g_camera = link_position(anchor(A0));
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    start_crowd(0);
    siege_load_player(g_camera, nullptr);
    DAY_TIME = 17;
    siege_open_stage(11);
    NEXT_LEVEL = NEXT;
    LEVEL_INIT = true;
}

void light_lamp() {
    if (Body* lamp = as_body(anchor(A11).get())) lamp->m_energy = LAMP_ENERGY;
}
// The fight starts: the lamp lit, the machine in the player's hands, the herald walks off with the
// townsfolk.
void start_fight() {
    light_lamp();
    release_players(true);
    if (Body* b = as_body(herald())) b->m_arm = 111;
}

bool says(Node* who, int first, int last) {
    return play_dialog_on(TALK, who, first, last, true, 0, 0, 0);
}

// One figure of a stream at its start: it walks as a townsman and gives way.
void grow(std::vector<Link>& stream, Anchor start, int tier) {
    if (float(stream.size()) >= 5 * g_perf_factor || random_float(0, 1) <= 0.99f) return;
    siege_figure(stream, anchor(start), tier);
}

void talks(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (siege_title(TITLE)) r.m_step = 1;
        break;
    case 1:
        if (siege_veil(CAPTION)) r.m_step = 2;
        break;
    case 2:
        order_approach(siege_player(), anchor(A0), 10, 5, nullptr);
        order_approach(siege_entry(fighters, 0), anchor(A4), 10, 5, nullptr);
        order_approach(siege_entry(fighters, 1), anchor(A9), 10, 5, nullptr);
        if (says(champion(), 0, 1) && says(herald(), 1, 2) && says(siege_player().get(), 2, 3)) {
            light_lamp();
            if (says(champion(), 3, 4)) {
                start_fight();
                r.m_state = FIGHT;
                r.m_step = 3;
            }
        }
        break;
    default:
        break;
    }
}

void fight(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (siege_veil(CAPTION)) {
            start_fight();
            r.m_step = 3;
        }
        break;
    case 3:
        grow(stream_a, A5, TOWNSFOLK);
        grow(stream_c, A6, SOLDIERS);
        group_approach(stream_a, anchor(A6), 30, 5, nullptr);
        group_approach(stream_c, anchor(A5), 30, 5, nullptr);
        if (!prune_wave(fighters, siege_player(), true, 100, false)) r.m_step = 4;
        break;
    case 4:
        if (siege_victory(anchor(A0))) r.m_step = SCORED;
        break;
    case SCORED:
        score_it(NEXT, 5.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_siege_champion(Script_ID& record) {
    if (!LEVEL_INIT) build();
    crowd_rhythm(g_excitement);
    if (record.m_state == TALKS)
        talks(record);
    else if (record.m_state == FIGHT)
        fight(record);
}
