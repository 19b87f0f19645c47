#include "scenario/scene_interface.h"
#include "scenario/campaign/kelete.h"

// The titles of the won fight: a caption on black, the player's own machine hovering and bobbing in the
// middle of the screen says its last line, the game's logo fades in with the march, the title lines'
// bubbles fade in one by one, and the screen goes black before the main menu. The record's part never
// changes: a later load plays the titles again.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST10: [0] the logo.
std::vector<Link>& logo_list = LIST10;
// FLOAT1: the level of the march.
float& march_level = FLOAT1;

constexpr int CAPTION_TAIL = 46, PLAYER_LINE = 110, TITLE_LINES = 109;
constexpr float LOGO_Y = -240, LOGO_MOST = 0.5f, BUBBLE_MOST = 0.75f;
constexpr float HOVER_THRUST = 1.61f;

Link logo() {
    return logo_list.empty() ? Link() : logo_list.front();
}
Link player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}

void build() {
    logo_list.clear();
    if (Node* machine = g_fighter_hooks.load_player
                            ? g_fighter_hooks.load_player(Vec2(0, 0), first_profile(), nullptr, true, true, 1)
                            : nullptr) {
        g_players.push_back(PlayerRow{Link(machine)});
        g_camera_watch[0].set(machine);
    }
    if (SX* sx = SX::instance())
        sx->play_at(17, "dungeon", scene_root_first(), 30, 1.0f, nullptr, nullptr, &g_effect_volume, true,
                    false);
    LEVEL_INIT = true;
}

// The machine hovers about the middle and bobs with the clock.
void hover() {
    Body* machine = as_body(player().get());
    if (!machine) return;
    const Vec2 p = machine->position();
    const float t = float(g_game_clock);
    Vec2 at(0, -0.2f);
    machine->local_to_world(at);
    const Vec2 force = hover_force(Vec2(p.x, -3 * (std::sin(t) - 0.5f)), HOVER_THRUST * PH_THRUST_NPC);
    if (force.x != 0 || force.y != 0) machine->add_force_at(force, at);
}

} // namespace

void scene_titles(Script_ID& record) {
    if (!LEVEL_INIT) build();
    hover();
    if (record.m_state != 0) return;
    switch (record.m_step) {
    case 0:
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (overlay_text_step(dialog_text(dialog_lines::TITLES_CAPTION, 0).c_str(), 3.0f, "black", true)) {
            make_title_logo(LOGO_Y, logo_list);
            record.m_step = 1;
        }
        break;
    case 1:
        if (play_dialog_on(PLAYER_LINE, player().get(), 0, -1, true, 0, 0, 0)) {
            start_title_march(march_level);
            record.m_step = 2;
        }
        break;
    case 2:
        raise_title_march(march_level, g_game_dt);
        fade_in_logo(logo(), LOGO_MOST, g_game_dt);
        fade_in_title_bubble(logo(), BUBBLE_MOST, false, g_game_dt);
        if (play_dialog_at(TITLE_LINES, Vec2(0, -185), 0, 6, 0, 0, 0, 0)) record.m_step = 3;
        break;
    case 3:
        end_titles_step(logo(), g_game_dt);
        break;
    default:
        break;
    }
}
