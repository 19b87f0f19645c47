#include "scenario/scene_interface.h"
#include "scenario/campaign/azid.h"

// AZID's gallery, a dead end of three sections: each is closed on its right until its worms, which come
// out of its two holes by turns, are all dead; then the way on opens and an arrow shows it. Past the third
// section the player flies to the far end and the score screen leads on to the night cave.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the player's post (A0), then the two worm holes of each section (A1 to A6).
std::vector<Link>& places = LIST9;
// LIST8: the worms' target in each section (C0 to C2), the far end (C3).
std::vector<Link>& targets = LIST8;
// LINK11: the object the player's machine and the worms are drawn beside.
Link& neighbour = LINK11;
// LIST6: the player's row.
std::vector<Link>& defenders = LIST6;
// LIST10: the worms.
std::vector<Link>& worms = LIST10;
// FLOAT1: seconds to the next worm; FLOAT3: the right border of the section just cleared.
float& worm_timer = FLOAT1;
float& cleared_border = FLOAT3;
// INT1: the section (0 to 2, 3 once all are passed); INT2: its worms still to come; INT3: which of its two
// holes is next.
int& section = INT1;
int& worms_to_come = INT2;
int& next_hole = INT3;

constexpr int WORM_ROUTES = 2;
// A worm below this height fell out of the gallery.
constexpr float FALLEN = 600;
constexpr const char* NEXT = "AZID_deadend.seria";

// The three sections: their left and right borders, their worms and the seconds between two of them.
struct Section {
    float low_x, hight_x;
    int worms;
    float interval;
};
constexpr Section SECTIONS[3] = {
    {azid_caves::LEFT_END, azid_caves::SECTION_ENDS[0], 4, 5},
    {azid_caves::SECTION_ENDS[0], azid_caves::SECTION_ENDS[1], 8, 3},
    {azid_caves::SECTION_ENDS[1], azid_caves::SECTION_ENDS[2], 4, 5},
};

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Link player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Body* player_body() {
    return as_body(player().get());
}

void build() {
    places.emplace_back(level_object(azid_caves::PLAYER_POST));
    for (int64_t id : azid_caves::WORM_HOLES) places.emplace_back(level_object(id));
    for (int64_t id : azid_caves::TARGETS) targets.emplace_back(level_object(id));
    neighbour.set(level_object(azid_caves::NEIGHBOUR));
    g_camera = link_position(places[0]);
    if (Node* machine =
            g_fighter_hooks.load_player
                ? g_fighter_hooks.load_player(g_camera, first_profile(), neighbour.get(), true, true, 1)
                : nullptr)
        g_players.push_back(PlayerRow{Link(machine)});
    defenders.emplace_back(player());
    DAY_TIME = 0;
    NEXT_LEVEL = NEXT;
    if (Profile* p = first_profile()) {
        p->m_stage_count = std::max(p->m_stage_count, 10);
        p->start_stage();
    }
    LEVEL_INIT = true;
}

// Opens the section: its borders and its worms. Past the third nothing changes.
void open_section() {
    if (section < 0 || section > 2) return;
    const Section& s = SECTIONS[section];
    g_arena_bounds[2] = s.low_x;
    g_arena_bounds[0] = s.hight_x;
    worms_to_come = s.worms;
}

// One frame of a section's fight; true once all its worms have come and died.
bool section_fight() {
    confine_fighter(player().get(), true);
    worm_timer -= g_game_dt;
    if (worms_to_come != 0 && worm_timer < 0 && section >= 0 && section <= 2) {
        worms.emplace_back(make_worm(link_position(entry(places, size_t(2 * section + next_hole + 1))),
                                     random_float(0.5f, 0.66f), 1.4f, 1, neighbour.get()));
        worm_timer = SECTIONS[section].interval;
        next_hole = 1 - next_hole;
        worms_to_come -= 1;
    }
    prune_group(worms);
    group_go_for(worms, entry(targets, size_t(std::clamp(section, 0, 3))), 10, WORM_ROUTES);
    for (Link& l : worms)
        if (Body* b = as_body(l.get()); b && b->position().y > FALLEN) sg_kill(b);
    return worms_to_come == 0 && worms.empty();
}

void steps(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool shown = veiled_caption(dialog_text(dialog_lines::AZID_CAPTIONS, 2));
        if (shown) r.m_step = 1;
        break;
    }
    case 1:
        groups_pair_approach(defenders, places, 10, 2, nullptr);
        release_players(true);
        start_crowd(0);
        r.m_step = 2;
        break;
    case 2:
        open_section();
        next_hole = 0;
        r.m_step = 3;
        break;
    case 3:
        if (section_fight()) {
            cleared_border = g_arena_bounds[0];
            g_arena_bounds[0] = azid_caves::WAY_OUT;
            g_camera_watch[0].set(player().get());
            r.m_step = 4;
        }
        break;
    case 4:
        if (section > 2) {
            g_arena_bounds[0] = azid_caves::WAY_OUT;
            freeze_players(0.6f, true);
            r.m_step = 5;
            break;
        }
        transarrow(0);
        if (Body* p = player_body(); p && p->position().x > cleared_border) {
            remove_transarrow();
            section += 1;
            r.m_step = 2;
        }
        break;
    case 5:
        order_approach(player(), entry(targets, 3), 50, 1000, nullptr);
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step()) score_it(NEXT, 5.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_gallery(Script_ID& record) {
    if (!LEVEL_INIT) build();
    crowd_rhythm(g_excitement);
    if (record.m_state == 0) steps(record);
}
