#include "scenario/scene_interface.h"
#include "scenario/campaign/kelete.h"

// The titles of the peaceful ending: a caption on black, two figures of the level talk, the game's logo
// fades in with the march while three vorgal machines fly past in a wavering line and the light of the
// level rises, the title lines' bubbles fade in one by one, and the screen goes black before the main
// menu. The record's part never changes: a later load plays the titles again.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST4: [0] the first speaker, [1] the second speaker (a figure dressed as character 4).
std::vector<Link>& speakers = LIST4;
// LIST9: [0] where the three machines appear.
std::vector<Link>& places = LIST9;
// LIST6: the three flying machines.
std::vector<Link>& flyers = LIST6;
// LIST10: [0] the logo.
std::vector<Link>& logo_list = LIST10;
// FLOAT1: the level of the march.
float& march_level = FLOAT1;

constexpr int CAPTION_TAIL = 46, TALK = 107, TITLE_LINES = 109;
constexpr float LOGO_Y = -230, LOGO_MOST = 0.3f, BUBBLE_MOST = 0.85f;
constexpr float THRUST = 1.61f, GAP = 80, WEAVE = 50;
constexpr int MACHINE_TIER = 2, MACHINE_FACTION = 2;
constexpr float MACHINE_HEALTH = 0.4f;

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}

void build() {
    speakers.clear();
    places.clear();
    flyers.clear();
    logo_list.clear();
    speakers.emplace_back(level_object(end_titles_peace::FIRST_SPEAKER));
    speakers.emplace_back(find_human_set_character(end_titles_peace::SECOND_SPEAKER,
                                                   end_titles_peace::SECOND_SPEAKER_CHARACTER));
    places.emplace_back(level_object(end_titles_peace::MACHINES_START));
    g_camera_watch[0] = entry(speakers, 0);
    DAY_TIME = 12;
    spawn_clouds();
    show_dialog_panel(320.0f / float(LOGICAL_HEIGHT), false, 1.0f, "decor_strip_01", nullptr);
    LEVEL_INIT = true;
}

// The machines weave past: the first pulls ahead, each other keeps about 80 behind the one before it.
void flight() {
    if (AMBIENT_LIGHT < 1) AMBIENT_LIGHT += 0.1f * g_game_dt;
    DAY_SPEED = 0.2f;
    if (g_game_dt == 0) return;
    const float s = 1.5f * std::sin(float(g_game_clock));
    float before_x = 0;
    for (size_t i = 0; i < flyers.size(); ++i) {
        Body* machine = as_body(flyers[i].get());
        if (!machine) continue;
        const Vec2 p = machine->position();
        const Vec2 v =
            i == 0 ? Vec2(5, (s - 0.9f) * p.y) : Vec2(before_x - p.x - GAP + WEAVE * s, (s - 0.9f) * p.y);
        before_x = p.x;
        Vec2 at(0, -0.3f);
        machine->local_to_world(at);
        const Vec2 d = v.unit();
        if (d.x != 0 || d.y != 0) machine->add_force_at(d * (THRUST * PH_THRUST_NPC), at);
    }
}

} // namespace

void scene_titles_peace(Script_ID& record) {
    if (!LEVEL_INIT) build();
    if (record.m_state != 0) return;
    switch (record.m_step) {
    case 0:
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (overlay_text_step(dialog_text(dialog_lines::TITLES_CAPTION, 0).c_str(), 3.0f, "black", true)) {
            g_bloom_opacity = 0.4f;
            record.m_step = 1;
        }
        break;
    case 1:
        if (play_dialog_on(TALK, entry(speakers, 1).get(), 0, 3, true, 0, 0, 0) &&
            play_dialog_on(TALK, entry(speakers, 0).get(), 3, -1, true, 0, 0, 0)) {
            start_title_march(march_level);
            record.m_step = 2;
        }
        break;
    case 2: {
        const Vec2 q = link_position(entry(places, 0));
        for (const Vec2& at : {q, q - Vec2(100, 20), q - Vec2(200, -10)})
            flyers.emplace_back(
                spawn_vorgal_machine(at, MACHINE_TIER, MACHINE_FACTION, nullptr, MACHINE_HEALTH));
        make_title_logo(LOGO_Y, logo_list);
        g_camera_watch[0] = entry(flyers, 0);
        record.m_step = 3;
        break;
    }
    case 3: {
        raise_title_march(march_level, g_game_dt);
        fade_in_logo(entry(logo_list, 0), LOGO_MOST, g_game_dt);
        fade_in_title_bubble(entry(logo_list, 0), BUBBLE_MOST, true, g_game_dt);
        const bool passed = play_dialog_at(TITLE_LINES, Vec2(0, 190), 7, 13, 0, 0, 0, 0);
        flight();
        if (passed) record.m_step = 4;
        break;
    }
    case 4:
        end_titles_step(entry(logo_list, 0), g_game_dt);
        break;
    default:
        break;
    }
}
