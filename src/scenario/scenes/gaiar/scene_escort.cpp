#include "scenario/scene_interface.h"
#include "scenario/campaign/gaiar.h"

// The worm escort: a great wooden worm, steered by its rider, crawls across the plain toward its goal
// while furies swarm at it; the companion and the player guard it. The first visit watches the worm come
// from far away and goes straight on to the first run; the second load is the second, harder run. A
// rider lost ends the run (the player goes down with it); the worm near its goal wins it.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the companion's post, the player's post and the worm's start.
std::vector<Link>& places = LIST9;
// LIST8: one entry: the worm's goal.
std::vector<Link>& goal = LIST8;
// LIST5: entry 0: the rider.
std::vector<Link>& rider_list = LIST5;
// LIST13: entry 0: the worm.
std::vector<Link>& worm_list = LIST13;
// LIST6: the companion, then the player.
std::vector<Link>& guards = LIST6;
// LIST10: the furies.
std::vector<Link>& furies = LIST10;
// INT1: 1 once the worm has been made (a worm gone after that was lost in play, not missing).
int& worm_made = INT1;
// INT2: 1 once the missing worm or goal has been told.
int& missing_told = INT2;

constexpr int COMPANION_CHARACTER = 2, RIDER_CHARACTER = 4;
constexpr int ESCORT_DIALOG = 28, HINT_DIALOG = 29, CAPTION_DIALOG = 46;
const Vec2 FAR_POINT(9000, -500);
// The worm's distance to its goal below which the first run is won, and the second; the swarm's far
// stretch ends at 6000.
constexpr float FIRST_RUN_WON = 5700, SECOND_RUN_WON = 5800, NEAR_STRETCH = 6000;

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}

Node* first_player() {
    return g_players.empty() ? nullptr : g_players.front().m_creature.get();
}
Node* rider() {
    return entry(rider_list, 0).get();
}
Node* worm() {
    return entry(worm_list, 0).get();
}
Node* companion() {
    return entry(guards, 0).get();
}
float worm_distance() {
    return creature_distance(worm(), entry(goal, 0).get());
}

bool speak(Node* speaker, int first, int last, bool camera = true) {
    return play_dialog_on(ESCORT_DIALOG, speaker, first, last, camera, 0, 0, 0);
}

void build(Script_ID& r) {
    for (int64_t id : {worm_escort::COMPANION_POST, worm_escort::PLAYER_POST, worm_escort::WORM_START})
        places.emplace_back(level_object(id));
    goal.emplace_back(level_object(worm_escort::GOAL));
    const bool escorting = r.m_state > 0;
    // The first visit sees the worm come from far away; the runs start it at its place.
    const Vec2 start = escorting ? link_position(places[2]) : FAR_POINT;
    // The worm and its rider stand on the players' side, so the players' weapons and the enemies' orders
    // treat them as the players' own.
    if (Human* figure = make_human_figure(start, 0, 0)) {
        set_character_on(figure, RIDER_CHARACTER);
        figure->m_belongs = PLAYERS_FACTION;
        figure->m_arm = 111;
        figure->set_max_health(20);
        rider_list.emplace_back(figure);
    }
    Polypod* made = make_wooden_worm_boss(start, PLAYERS_FACTION, 10.0f, as_human(rider()), nullptr, 111, 111,
                                          0, 0, 177, 5, -1);
    worm_list.emplace_back(made);
    worm_made = made ? 1 : 0;
    PM* pm = PM::instance();
    if (NPC* mate =
            spawn_character(link_position(places[0]), pm ? pm->find_character(COMPANION_CHARACTER) : nullptr,
                            true, nullptr, false)) {
        mate->set_max_health(escorting ? 500 : 1000);
        guards.emplace_back(mate);
    }
    if (PC* player = Create_player(link_position(places[1]), first_profile(), 227, 0, 0, nullptr, 1, 1, 1)) {
        g_players.push_back(PlayerRow{Link(player)});
        // This machine is the player's own from now on: it is kept in the player file.
        player->m_savable = true;
        guards.emplace_back(player);
    }
    if (escorting) {
        release_players(true);
        start_crowd(0);
        g_camera_watch[0].set(first_player());
        DAY_TIME = 20;
    } else {
        show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
        g_camera_watch[0].set(companion());
        DAY_TIME = 19;
    }
    NEXT_LEVEL = "GAIAR_sophit.seria";
    spawn_clouds();
    if (Profile* p = first_profile()) {
        p->start_stage();
        p->m_stage_count = std::max(p->m_stage_count, 3);
    }
    LEVEL_INIT = true;
}

// ---- the first visit: the worm arrives ----

void arrival(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool shown =
            overlay_text_step(dialog_text(dialog_lines::ESCORT_TITLES, 0).c_str(), 3.0f, "black", true);
        play_dialog_at(HINT_DIALOG, Vec2(0, -50), dialog_lines::ESCORT_HINT.first, -1, 0, 6, 0, 0);
        if (shown) r.m_step = 1;
        break;
    }
    case 1: {
        groups_pair_approach(guards, places, 20, 2, nullptr);
        groups_pair_go_for(worm_list, goal, 5, 1);
        const bool greeted =
            speak(companion(), 0, 1) && speak(first_player(), 1, 2) && speak(companion(), 2, 3);
        (void)greeted; // the arrival does not wait for the greeting
        // A companion or worm that is not there counts as arrived: the run then decides.
        const float apart = companion() && worm() ? creature_distance(companion(), worm()) : 0;
        if (apart < 500) speak(first_player(), 3, 5);
        if (apart < 300 && speak(companion(), 5, 6) && speak(rider(), 6, 7)) {
            start_crowd(0);
            r.m_step = 2;
        }
        break;
    }
    case 2:
        group_approach(guards, entry(worm_list, 0), 300, 10, nullptr);
        order_go_for(entry(worm_list, 0), entry(goal, 0), 5, 1);
        g_excitement = 70;
        if (speak(first_player(), 7, 8) && speak(companion(), 8, 9)) {
            release_players(true);
            r.m_state = 1;
            r.m_step = 3;
        }
        break;
    default:
        break;
    }
}

// ---- the runs ----

int fury_count() {
    int n = 0;
    for (const Link& l : furies) n += l.get() != nullptr;
    return n;
}

// A fury comes from above the camera, at a slant. The first run's are small fury2s; the second run's are
// fury3s when a draw is above `fury3_above`, else fury2s of any size up to 1.
constexpr float FIRST_RUN_FURIES = 1;
void add_fury(float height, float fury3_above) {
    Vec2 v(0, -height);
    v.rotate(random_float(-1.0f, 0.5f));
    const Vec2 at = g_camera + v;
    Polypod* fury = nullptr;
    if (fury3_above >= FIRST_RUN_FURIES)
        fury = make_fury2(at, random_float(0.5f, 0.7f));
    else if (random_float(0, 1) > fury3_above)
        fury = make_fury3(at, random_float(0.75f, 1.0f));
    else
        fury = make_fury2(at, random_float(0.5f, 1.0f));
    if (fury) furies.emplace_back(fury);
}

void swarm_at_worm() {
    group_close_in(furies, guards, entry(worm_list, 0), 600);
    group_approach(furies, entry(worm_list, 0), 80, 2, nullptr);
}

void run_lost() {
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    CROWD_STARTED = 0;
    freeze_players(0.6f, true);
}

// One frame of a run; part 1 or part 2. The steps are assigned in order, so a later one wins: a rider
// lost in the frame the worm arrives still wins the run.
void escort_run(Script_ID& r, int part) {
    confine_fighters(guards, true);
    // Without its worm (or a goal to reach) the run cannot end by arriving: it ends as a lost rider does.
    const bool no_worm = !worm() || !entry(goal, 0).get();
    if (no_worm && !worm_made && !missing_told) {
        Log::write(0, 3, "ERROR: scene %d: the worm is missing; the escort ends as with the rider lost.",
                   r.ID);
        missing_told = 1;
    }
    if (!rider() || no_worm) {
        run_lost();
        r.m_step = 6;
    }
    const float distance = worm_distance();
    if (part == 1) {
        if (distance > NEAR_STRETCH) {
            const float allowed = (DAY_TIME - 19) * 6 + 4;
            if (float(fury_count()) < allowed && random_float(0, 1) > 0.98f) add_fury(900, FIRST_RUN_FURIES);
            swarm_at_worm();
            if (Body* player = as_body(first_player())) {
                const float h = player->health;
                player->set_health(h + (100 - h) * 0.03f * g_game_dt);
            }
        }
        order_go_for(entry(worm_list, 0), entry(goal, 0), 1000, 1);
        if (distance < FIRST_RUN_WON) r.m_step = 5;
        return;
    }
    if (distance > NEAR_STRETCH) {
        if (float(fury_count()) < (DAY_TIME - 20) * 3 + 4) add_fury(1500, 0.85f);
        swarm_at_worm();
    } else {
        if (fury_count() < 7) add_fury(1500, 0.7f);
        if (creature_distance(first_player(), rider()) < 300) speak(rider(), 13, 14, false);
        if (distance < SECOND_RUN_WON) {
            show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
            freeze_players(0.6f, true);
            r.m_step = 5;
        }
    }
    order_go_for(entry(worm_list, 0), entry(goal, 0), 1000, 1);
    group_approach(guards, entry(worm_list, 0), 300, 2, nullptr);
}

// The run won: the swarm keeps away, the guards stay by the worm, the victory shows; after the speech
// the score screen leads on.
void run_won(Script_ID& r, int part) {
    group_approach(guards, entry(worm_list, 0), 200, 100, nullptr);
    group_approach(furies, entry(worm_list, 0), -10000, 100, nullptr);
    order_go_for(entry(worm_list, 0), entry(goal, 0), 1000, 1);
    show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
    victory_step();
    if (part == 1) {
        if (speak(companion(), 9, 11) && score_it("GAIAR_escort.seria", 5.0f)) r.m_state = 2;
    } else if (speak(rider(), 16, 18)) {
        score_it("GAIAR_sophit.seria", 5.0f);
    }
}

// The rider is lost: the worm crawls on, the player says so, the screen goes black and the player goes
// down with the rider, which starts the death sequence.
void rider_lost() {
    order_go_for(entry(worm_list, 0), entry(goal, 0), 1000, 1);
    if (!speak(first_player(), 14, 16)) return;
    if (!overlay_fade_step(3.0f, "black")) return;
    if (Body* player = as_body(first_player())) player->destroy();
}

void escort(Script_ID& r, int part) {
    switch (r.m_step) {
    case 0: {
        const bool shown = overlay_text_step(dialog_text(dialog_lines::ESCORT_TITLES, part - 1).c_str(), 3.0f,
                                             "black", true);
        if (part == 1)
            play_dialog_at(CAPTION_DIALOG, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        else
            play_dialog_at(ESCORT_DIALOG, Vec2(0, -50), 11, 13, 0, 4, 1, 0);
        if (!shown) break;
        if (part == 1) {
            start_crowd(0);
            release_players(true);
        }
        r.m_step = part == 1 ? 3 : 4;
        break;
    }
    case 3:
    case 4:
        if (r.m_step == (part == 1 ? 3 : 4)) escort_run(r, part);
        break;
    case 5:
        run_won(r, part);
        break;
    case 6:
        rider_lost();
        break;
    default:
        break;
    }
}

} // namespace

void scene_escort(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    crowd_rhythm(g_excitement);
    switch (record.m_state) {
    case 0:
        arrival(record);
        break;
    case 1:
        escort(record, 1);
        break;
    case 2:
        escort(record, 2);
        break;
    default:
        break;
    }
}
