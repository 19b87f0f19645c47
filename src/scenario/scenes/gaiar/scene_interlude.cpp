#include "scenario/scene_interface.h"
#include "scenario/campaign/gaiar.h"

// GAIAR's meadow, visited three times (the record's part): the opening over a field of flowers, the talk
// and the sparring with the companion; the duel in the iris ring, the evening talk and the crossroad; and
// the farewell, where the newly armed companion flies off and the escort follows.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the four places: the centre, the companion's start, the ring, the point it flies off to.
std::vector<Link>& places = LIST9;
// LIST5: entry 0 the mentor; entry 1 (first and second visit) the second figure.
std::vector<Link>& figures = LIST5;
// LIST6: entry 0 the companion.
std::vector<Link>& companions = LIST6;
// LINK7, LINK6: the two flower decors of the opening.
Link& first_decor = LINK7;
Link& second_decor = LINK6;
// FLOAT1: the level of the first visit's music.
float& opening_music = FLOAT1;
// EXTRA_VOLUME: the level of the quiet theme of the second and third visits.
float& quiet_music = EXTRA_VOLUME;
// INT1: the farewell: 1 once the companion has come near the centre and the farewell talk has begun.
int& farewell_begun = INT1;

constexpr int COMPANION = 3, MENTOR = 6, SECOND_FIGURE = 1;
constexpr int FAREWELL = 29, TALK = 30, HINT = 177;
// The companion's arms at the farewell: what it sets out with, then what it keeps in the profile.
constexpr int FAREWELL_WEAPON = 70, KEPT_WEAPON = 82, KEPT_PLATES = 3;
// The health of the sparring's and the duel's machines, on the scale of their remarks and of the duel's
// threshold (a player's machine loaded for a fight has as much).
constexpr float FIGHTING_HEALTH = 100;

Character* character(int id) {
    PM* pm = PM::instance();
    return pm ? pm->find_character(id) : nullptr;
}
Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Node* mentor() {
    return entry(figures, 0).get();
}
Node* second_figure() {
    return entry(figures, 1).get();
}
Node* companion() {
    return entry(companions, 0).get();
}
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}
std::string caption(const DialogLines& lines, int line) {
    return dialog_text(lines, line - lines.first);
}
void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_line = 0;
}
void play_quiet_theme(float* volume_factor) {
    if (SX* sx = SX::instance())
        sx->play_at(15, gaiar_training::QUIET_MUSIC, scene_root_first(), 100, 1.0f, &quiet_music, nullptr,
                    volume_factor, true, true);
}

// The player's fresh machine at the centre, kept with the player's file.
void make_player() {
    PC* player = Create_player(g_camera, first_profile(), 199, 0, 0, nullptr, 1, 1, 1);
    if (!player) return;
    player->m_savable = true;
    // A fighting machine as every player's machine loaded for a fight: the builder leaves it at a
    // creature's bare starting health, below what the duel counts as beaten.
    player->set_max_health(FIGHTING_HEALTH);
    g_players.push_back(PlayerRow{Link(player)});
}

void build(Script_ID& r) {
    for (int64_t id : {gaiar_training::CENTRE, gaiar_training::COMPANION_START, gaiar_training::RING,
                       gaiar_training::FLY_OFF})
        places.emplace_back(level_object(id));
    g_camera = link_position(places[0]);
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    spawn_clouds();
    figures.emplace_back(find_human_set_character(gaiar_training::MENTOR, MENTOR));
    DAY_TIME = 11;
    if (r.m_state == 0 || r.m_state == 1) {
        make_player();
        const bool first_visit = r.m_state == 0;
        NPC* c = spawn_character(link_position(places[first_visit ? 1 : 2]), character(COMPANION), true,
                                 nullptr, first_visit);
        if (c) {
            companions.emplace_back(c);
            if (first_visit) c->m_belongs = 0;
            // The sparring and the duel measure the companion against a fighting machine's health.
            c->set_max_health(FIGHTING_HEALTH);
        }
        figures.emplace_back(find_human_set_character(gaiar_training::SECOND_FIGURE, SECOND_FIGURE));
        if (first_visit) {
            if (SX* sx = SX::instance())
                sx->play_at(17, gaiar_training::FIRST_MUSIC, scene_root_first(), 75, 1.0f, &opening_music,
                            nullptr, &g_effect_volume2, true, false);
            opening_music = 0.01f;
        }
    } else {
        // The companion sets out on its new road with the sword it leaves with; the profile keeps it armed
        // as it will be met again.
        if (Character* record = character(COMPANION)) {
            record->m_weap1 = FAREWELL_WEAPON;
            record->m_plates = 0;
            if (NPC* c = spawn_character(link_position(places[1]), record, true, nullptr, true))
                companions.emplace_back(c);
            record->m_weap1 = KEPT_WEAPON;
            record->m_plates = KEPT_PLATES;
        }
        if (Node* gone = level_object(gaiar_training::SECOND_FIGURE)) sg_kill(gone);
    }
    if (Profile* p = first_profile()) {
        p->m_episode = dialog_text(dialog_lines::GAIAR_EPISODE, 0);
        if (p->m_stage_count < 1) p->m_stage_count = 1;
    }
    LEVEL_INIT = true;
}

void hint() {
    play_dialog_at(HINT, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
}

// The mentor's remark on the companion's health in the sparring; true when the sparring is over.
bool sparring() {
    Body* c = as_body(companion());
    if (!c) {
        freeze_players(0.6f, true);
        return true;
    }
    if (!has_weapon(c)) {
        if (!play_dialog_on(TALK, mentor(), 11, 13, true)) return false;
        freeze_players(0.6f, true);
        return true;
    }
    const float health = c->health;
    if (health < 60) {
        freeze_players(0.6f, true);
        return play_dialog_on(TALK, mentor(), 11, 13, true);
    }
    if (health < 70)
        play_dialog_on(TALK, mentor(), 10, 11, true);
    else if (health < 80)
        play_dialog_on(TALK, mentor(), 9, 10, true);
    else if (health < 90)
        play_dialog_on(TALK, mentor(), 8, 9, true);
    else if (health < 100)
        play_dialog_on(TALK, mentor(), 7, 8, true);
    return false;
}

void first_visit(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        hint();
        const bool shown =
            overlay_text_step(caption(dialog_lines::INTERLUDE_VEILS, 190).c_str(), 3.0f, "black", false);
        if (first_decor.is_null())
            make_caption_decor(first_decor);
        else
            rose_shower(first_decor);
        if (shown) {
            rewind(HINT);
            r.m_step = 1;
        }
        break;
    }
    case 1:
        hint();
        rose_shower(first_decor);
        if (second_decor.is_null()) make_caption_decor(second_decor);
        if (overlay_text_step(caption(dialog_lines::INTERLUDE_VEILS, 191).c_str(), 3.0f, "black", false)) {
            rewind(HINT);
            for (Link* decor : {&first_decor, &second_decor})
                if (Node* d = decor->get()) sg_kill(d);
            r.m_step = 2;
        }
        break;
    case 2: {
        const bool shown =
            overlay_text_step(caption(dialog_lines::INTERLUDE_TITLES, 21).c_str(), 3.0f, "black", true);
        play_dialog_at(TALK, Vec2(0, -45), 0, 1, 0, 6, 0, 0);
        if (shown) r.m_step = 3;
        break;
    }
    case 3:
        group_go_for(companions, places[2], 5, 1);
        if (play_dialog_on(TALK, mentor(), 1, 2, true) && play_dialog_on(TALK, companion(), 2, 3, true) &&
            play_dialog_on(TALK, mentor(), 3, 7, true)) {
            start_crowd(0);
            release_players(true);
            r.m_step = 4;
        }
        break;
    case 4:
        group_approach(companions, places[2], 50, 300, nullptr);
        confine_fighters(companions, true);
        if (sparring()) r.m_step = 5;
        break;
    case 5:
        group_approach(companions, places[2], 20, 10000, nullptr);
        if (overlay_fade_step(3.0f, "black")) {
            r.m_state = 1;
            set_level_to_load("GAIAR_training.seria");
        }
        break;
    default:
        break;
    }
    // The opening's music fades in over five seconds under the veils and out over the talk and sparring.
    if (r.m_step <= 1) {
        if (opening_music < 1) opening_music = std::min(1.0f, opening_music + 0.2f * g_real_dt);
    } else if (r.m_step <= 4) {
        if (opening_music > 0) opening_music = std::max(0.0f, opening_music - g_real_dt);
    }
}

// The evening talk after the won duel, speech after speech.
bool evening_talk() {
    if (!play_dialog_on(TALK, mentor(), 23, 24, true)) return false;
    if (!play_dialog_at(TALK, Vec2(0, -100), 24, 25, 0, 7, 1, 0)) return false;
    struct Turn {
        bool mentor;
        int first, last;
    };
    constexpr Turn TURNS[] = {{true, 25, 27},  {true, 27, 28},  {false, 28, 29},
                              {true, 29, 31},  {false, 31, 36}, {true, 36, 37},
                              {false, 37, 38}, {true, 38, 39},  {false, 39, 40}};
    for (const Turn& t : TURNS)
        if (!play_dialog_on(TALK, t.mentor ? mentor() : second_figure(), t.first, t.last, true)) return false;
    return true;
}

void second_visit(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool shown =
            overlay_text_step(caption(dialog_lines::INTERLUDE_TITLES, 22).c_str(), 3.0f, "black", true);
        play_dialog_at(TALK, Vec2(0, -45), 13, 14, 0, 6, 0, 0);
        if (shown) r.m_step = 1;
        break;
    }
    case 1:
        if (!play_dialog_on(TALK, mentor(), 14, 20, true)) {
            group_go_for(companions, places[2], 5, 1);
            break;
        }
        camera_iris(link_position(places[0]) + Vec2(100, 30), 0.75f);
        release_players(true);
        start_crowd(0);
        r.m_step = 2;
        break;
    case 2: {
        const int outcome = prune_wave_2(companions, first_player(), 30, true);
        if (outcome == 1 || outcome == 2) {
            close_round_arena();
            freeze_players(0.6f, true);
            if (outcome == 1) {
                r.m_step = 3;
            } else {
                r.m_step = 4;
                play_quiet_theme(&g_effect_volume2);
            }
        }
        if (!companions.empty()) confine_fighter(companions.back().get(), true);
        break;
    }
    case 3:
        order_approach(entry(companions, 0), places[2], 20, 10000, nullptr);
        // The duel is lost: the meadow again, still at the duel.
        if (play_dialog_on(TALK, mentor(), 21, 23, true)) set_level_to_load("GAIAR_training.seria");
        break;
    case 4:
        g_excitement = 0;
        approach_up(quiet_music, 1, 0.1f, g_real_dt);
        order_approach(entry(companions, 0), places[2], 20, 10000, nullptr);
        if (!evening_talk()) break;
        approach_down(quiet_music, 0, 0.5f, g_real_dt);
        // The crossroad writes the pick into NEXT_LEVEL; the score screen then loads it.
        if (!crossroad_step("GAIAR_post.seria", "GAIAR_saiady.seria")) break;
        if (score_it(NEXT_LEVEL.c_str(), 5.0f)) r.m_state = 2;
        break;
    default:
        break;
    }
}

void third_visit(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        hint();
        if (overlay_text_step(caption(dialog_lines::INTERLUDE_VEILS, 185).c_str(), 3.0f, "black", false)) {
            rewind(HINT);
            for (float& bound : g_arena_bounds) bound = 0;
            if (mentor()) g_camera = link_position(entry(figures, 0)) + Vec2(100, 0);
            kill_dialog_panel();
            show_dialog_panel(0.76f, true, 0, "decor_strip_01", nullptr);
            play_quiet_theme(&g_effect_volume);
            r.m_step = 1;
        }
        break;
    case 1:
        approach_up(quiet_music, 1, 0.1f, g_game_dt);
        group_go_for(companions, places[3], 10, 2);
        // The talk begins as the companion passes the centre and is played to its end, though the
        // companion flies on meanwhile.
        if (creature_distance(companion(), places[0].get()) < 100) farewell_begun = 1;
        if (farewell_begun && play_dialog_on(FAREWELL, companion(), 0, 1, true) &&
            play_dialog_on(FAREWELL, mentor(), 1, 2, true) &&
            play_dialog_on(FAREWELL, companion(), 2, 6, true))
            r.m_step = 2;
        break;
    case 2:
        approach_down(quiet_music, 0, 0.35f, g_game_dt);
        if (overlay_fade_step(3.0f, "black")) set_level_to_load("GAIAR_escort.seria");
        break;
    default:
        break;
    }
}

} // namespace

void scene_interlude(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    crowd_rhythm(g_excitement);
    confine_fighter(first_player().get(), true);
    if (record.m_state == 0 || record.m_state == 1) order_approach(first_player(), places[0], 10, 5, nullptr);
    switch (record.m_state) {
    case 0:
        first_visit(record);
        break;
    case 1:
        second_visit(record);
        break;
    case 2:
        third_visit(record);
        break;
    default:
        break;
    }
}
