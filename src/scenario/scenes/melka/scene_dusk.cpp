#include "scenario/scene_interface.h"
#include "scenario/campaign/melka.h"

// MELKA's dusk terrace at the seventeenth hour, a quiet scene with no fight. The first visit: the titles
// among falling roses, the talk that sends the player to the pit master's bout, and the view rising into
// the dark. A later visit: the host and the pit master talk, and the host asks whether the player goes
// down into the night pit or back to the training ground.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST5: 0 the first speaker, 1 the second speaker (the pit master in a later visit), 2 (a later visit)
// the host, a figure made beside the first speaker.
std::vector<Link>& speakers = LIST5;
// LIST9: 0 the camera's spot, where the first speaker walks to.
std::vector<Link>& spots = LIST9;
// LINK7, LINK6: the two flower decors of the titles.
Link& first_decor = LINK7;
Link& second_decor = LINK6;
// FLOAT1: the level of the first visit's music.
float& first_music = FLOAT1;
// EXTRA_VOLUME: the level of the quiet theme, up while characters talk.
float& quiet_music = EXTRA_VOLUME;
// CAMERA_LIFT: how fast the view rises at the end of the first visit.
float& lift = CAMERA_LIFT;

constexpr int HOST = 7, PIT_MASTER = 28;
constexpr int FIRST_TALK = dialog_lines::DUSK_TALK.dialog, QUESTION = dialog_lines::PIT_QUESTION.dialog;
constexpr int HINT = 177;
// The pit's record: a yes to the question sends the player to its next bout.
constexpr int PIT_SCENE = 218;
constexpr int YES = 2, NO = 4;
// The step after a level has been asked for, which does nothing (a step is not saved).
constexpr int LEFT = 4;

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Node* speaker(size_t i) {
    return entry(speakers, i).get();
}
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}
void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_line = 0;
}

void build(const Script_ID& r) {
    speakers.emplace_back(level_object(melka_dusk::FIRST_SPEAKER));
    spots.emplace_back(level_object(melka_dusk::CAMERA_SPOT));
    g_camera = link_position(spots[0]);
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    DAY_TIME = 17;
    if (r.m_state == 1) {
        speakers.emplace_back(find_human_set_character(melka_dusk::SECOND_SPEAKER, PIT_MASTER));
        if (Human* host = make_human_figure(link_position(speakers[0]) - Vec2(150, 0), 0, 0)) {
            host->m_layer = 17;
            set_character_on(host, HOST);
            speakers.emplace_back(host);
        }
    } else {
        speakers.emplace_back(level_object(melka_dusk::SECOND_SPEAKER));
        if (SX* sx = SX::instance())
            sx->play_at(17, melka_dusk::FIRST_MUSIC, scene_root_first(), 75, 1.0f, &first_music, nullptr,
                        &g_effect_volume2, true, false);
        first_music = 0.01f;
    }
    if (SX* sx = SX::instance())
        sx->play_at(15, melka_dusk::QUIET_MUSIC, scene_root_first(), 60, 1.0f, &quiet_music, nullptr,
                    &g_effect_volume, true, true);
    if (Profile* p = first_profile()) p->m_episode = dialog_text(dialog_lines::MELKA_EPISODE, 0);
    LEVEL_INIT = true;
}

void hint() {
    play_dialog_at(HINT, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
}
// One of the titles over the veil, the hint running under it; true once it has been shown.
bool title(int line) {
    hint();
    return overlay_text_step(dialog_text(dialog_lines::MELKA_DUSK_TITLES, line).c_str(), 3.0f, "black",
                             false);
}

void first_visit(Script_ID& r) {
    const int step = r.m_step;
    switch (step) {
    case 0: {
        const bool shown = title(0);
        if (!shown) {
            if (first_decor.is_null())
                make_caption_decor(first_decor);
            else
                rose_shower(first_decor);
        }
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
        if (overlay_text_step(dialog_text(dialog_lines::MELKA_DUSK_TITLES, 1).c_str(), 3.0f, "black",
                              false)) {
            rewind(HINT);
            for (Link* decor : {&first_decor, &second_decor})
                if (Node* d = decor->get()) sg_kill(d);
            r.m_step = 2;
        }
        break;
    case 2:
        approach_up(quiet_music, 1, 0.25f, g_game_dt);
        if (!play_dialog_on(FIRST_TALK, speaker(1), 0, 3, true)) break;
        if (!play_dialog_on(FIRST_TALK, speaker(0), 3, 10, true)) break;
        order_approach(entry(speakers, 0), entry(spots, 0), 40, 10000, nullptr);
        // A first speaker the level lacks cannot walk: its lines pass at once.
        if (speaker(0) && creature_distance(speaker(0), entry(spots, 0).get()) >= 50) break;
        if (!play_dialog_on(FIRST_TALK, speaker(0), 10, 17, true)) break;
        camera_clear_watch();
        lift = 0;
        r.m_step = 3;
        break;
    case 3:
        approach_down(quiet_music, 0, 0.25f, g_game_dt);
        if (overlay_fade_step(5.0f, "black")) {
            r.m_state = 1;
            set_level_to_load("MELKA_pit2.seria");
            // The level is asked once: the frames until it loads do nothing.
            r.m_step = LEFT;
            break;
        }
        // The view rises ever faster into the dark.
        g_camera.y -= lift * g_game_dt;
        lift += 100 * g_game_dt;
        break;
    default:
        break;
    }
    // The music fades in over five seconds under the titles and out over half a second with the talk.
    if (step <= 1) {
        if (first_music < 1) first_music = std::min(1.0f, first_music + 0.2f * g_real_dt);
    } else if (first_music > 0) {
        first_music = std::max(0.0f, first_music - 2 * g_real_dt);
    }
}

// The host and the pit master talk, turn by turn; true once the last turn has passed.
bool pit_talk() {
    struct Turn {
        bool host;
        int first, last;
    };
    constexpr Turn TURNS[] = {{true, 0, 1},   {false, 1, 3},   {true, 3, 5},   {false, 5, 6},
                              {true, 6, 7},   {false, 7, 11},  {true, 11, 13}, {false, 13, 14},
                              {true, 14, 15}, {false, 15, 26}, {true, 26, 28}};
    for (const Turn& t : TURNS)
        if (!play_dialog_on(QUESTION, speaker(t.host ? 2 : 1), t.first, t.last, true)) return false;
    return true;
}

void later_visit(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (overlay_text_step(" ", 3.0f, "black", false)) r.m_step = 1;
        break;
    case 1: {
        approach_up(quiet_music, 1, 0.25f, g_game_dt);
        order_approach(entry(speakers, 2), entry(spots, 0), 10, 100, nullptr);
        if (!pit_talk()) break;
        const int answer = ask_dialog_on(QUESTION, speaker(2), 28, -1, true);
        if (answer == YES) r.m_step = 2;
        if (answer == NO) r.m_step = 3;
        break;
    }
    case 2:
    case 3:
        approach_down(quiet_music, 0, 0.35f, g_game_dt);
        if (!overlay_fade_step(3.0f, "black")) break;
        if (r.m_step == 2) {
            Profile* p = first_profile();
            if (Script_ID* pit = p ? p->find_script(PIT_SCENE) : nullptr) ++pit->m_state;
            set_level_to_load("MELKA_pit.seria");
        } else {
            set_level_to_load("MELKA_training.seria");
        }
        r.m_step = LEFT;
        break;
    default:
        break;
    }
}

} // namespace

void scene_dusk(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    switch (record.m_state) {
    case 0:
        first_visit(record);
        break;
    case 1:
        later_visit(record);
        break;
    default:
        break;
    }
}
