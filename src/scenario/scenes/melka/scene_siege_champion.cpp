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
constexpr int TALK = dialog_lines::SIEGE_CHAMPION_TALK.dialog, CAPTION_TAIL = 46, TITLE_TAIL = 177;
constexpr int CAPTION = 3; // 211's line of the siege captions
constexpr int TITLE = 0;   // 211's line of the siege titles
constexpr const char* NEXT = "MELKA_assault5.seria";
// The items a fighter carries for show when the effects are set high.
constexpr int SHOW_ITEMS[] = {152, 158};
constexpr float SHOW_ITEMS_FX = 0.7f;
// The lamp's energy while the fight is on.
constexpr float LAMP_ENERGY = 10000;
constexpr int SCORED = 5;

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Link anchor(Anchor a) {
    return entry(anchors, a);
}
Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Node* herald() {
    return entry(stream_a, 0).get();
}
Node* champion() {
    return entry(fighters, 0).get();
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
    Node* player = g_fighter_hooks.load_player
                       ? g_fighter_hooks.load_player(g_camera, first_profile(), nullptr, true, true, 1)
                       : nullptr;
    if (player) g_players.push_back(PlayerRow{Link(player)});
    DAY_TIME = 17;
    if (Profile* p = first_profile()) {
        p->start_stage();
        p->m_stage_count = std::max(p->m_stage_count, 11);
    }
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

bool veil() {
    const bool shown =
        overlay_text_step(dialog_text(dialog_lines::SIEGE_CAPTIONS, CAPTION).c_str(), 3.0f, "black", true);
    play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
    return shown;
}
// The title over the veil with the hint under it; true once shown, and the hint can play again.
bool title() {
    play_dialog_at(TITLE_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
    if (!overlay_text_step(dialog_text(dialog_lines::SIEGE_TITLES, TITLE).c_str(), 3.0f, "black", false))
        return false;
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(TITLE_TAIL) : nullptr) d->m_line = 0;
    return true;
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
        if (title()) r.m_step = 1;
        break;
    case 1:
        if (veil()) r.m_step = 2;
        break;
    case 2:
        order_approach(first_player(), anchor(A0), 10, 5, nullptr);
        order_approach(entry(fighters, 0), anchor(A4), 10, 5, nullptr);
        order_approach(entry(fighters, 1), anchor(A9), 10, 5, nullptr);
        if (says(champion(), 0, 1) && says(herald(), 1, 2) && says(first_player().get(), 2, 3)) {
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
        if (veil()) {
            start_fight();
            r.m_step = 3;
        }
        break;
    case 3:
        grow(stream_a, A5, TOWNSFOLK);
        grow(stream_c, A6, SOLDIERS);
        group_approach(stream_a, anchor(A6), 30, 5, nullptr);
        group_approach(stream_c, anchor(A5), 30, 5, nullptr);
        if (!prune_wave(fighters, first_player(), true, 100, false)) r.m_step = 4;
        break;
    case 4:
        order_approach(first_player(), anchor(A0), 50, 1000, nullptr);
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step()) r.m_step = SCORED;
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
