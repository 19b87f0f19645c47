#include "scenario/scene_interface.h"
#include "scenario/campaign/kelete.h"

// The duel at the mill's gate: a black wheeled robot guards it. Beating it makes its launcher known to
// the profile; the score screen then sends the player on to the gate.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: [0] the player's start and post, [1] the robot's start and post.
std::vector<Link>& places = LIST9;
// LIST6: the wheeled robot.
std::vector<Link>& robots = LIST6;
// INT4: the portrait of the scene's boxes: the companion's on his road, else the narrator's.
int& portrait = INT4;

constexpr int SENEHIRIM_SCENE = 280;
constexpr int COMPANION_PORTRAIT = 21, NARRATOR_PORTRAIT = 10;
constexpr int TALK = 133, LAUNCHER = 243;
constexpr const char* GATE_LEVEL = "KELETE_gate.seria";

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Link player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}

void build() {
    places.clear();
    robots.clear();
    places.emplace_back(level_object(kelete_mill::PLAYER_START));
    places.emplace_back(level_object(kelete_mill::ROBOT_START));
    robots.emplace_back(make_wheeled_robot(link_position(entry(places, 1)), 1, 0.65f, 1.0f, true, nullptr));
    if (Node* machine = g_fighter_hooks.load_player
                            ? g_fighter_hooks.load_player(link_position(entry(places, 0)), first_profile(),
                                                          nullptr, true, true, 1)
                            : nullptr)
        g_players.push_back(PlayerRow{Link(machine)});
    portrait = NARRATOR_PORTRAIT;
    Profile* profile = first_profile();
    if (const Script_ID* senehirim = profile ? profile->find_script(SENEHIRIM_SCENE) : nullptr)
        portrait = senehirim->m_state != 0 ? COMPANION_PORTRAIT : NARRATOR_PORTRAIT;
    if (SX* sx = SX::instance())
        sx->play_at(17, kelete_mill::SOUNDS[0], scene_root_first(), 60, 1.0f, nullptr, nullptr,
                    &g_effect_volume, true, false);
    NEXT_LEVEL = GATE_LEVEL;
    if (profile) profile->start_stage();
    LEVEL_INIT = true;
}

// The robot beaten: its launcher is met once, and the item never stays in the level.
void note_the_launcher() {
    Bonus* launcher = create_item(Vec2(0, 0), LAUNCHER, nullptr, 1.0f);
    if (!launcher) return;
    if (Profile* profile = first_profile()) profile->note_weapon(launcher);
    sg_kill(launcher);
}

} // namespace

void scene_gate_duel(Script_ID& record) {
    if (!LEVEL_INIT) build();
    crowd_rhythm(g_excitement);
    order_approach(player(), entry(places, 0), 30, 5, nullptr);
    order_approach(entry(robots, 0), entry(places, 1), 30, 5, nullptr);
    if (record.m_state != 0) return;
    switch (record.m_step) {
    case 0:
        play_dialog_at(TALK, Vec2(0, -60), 0, 1, 0, portrait, 4, 0);
        if (overlay_text_step(dialog_text(dialog_lines::GATE_CAPTION, 0).c_str(), 3.0f, "black", true)) {
            start_crowd(0);
            g_excitement = 100;
            release_players(true);
            record.m_step = 1;
        }
        break;
    case 1:
        g_excitement = 100;
        if (!prune_wave(robots, player(), true, 100, false)) {
            note_the_launcher();
            record.m_step = 2;
        }
        break;
    case 2:
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step() && play_dialog_at(TALK, Vec2(0, -200), 1, 2, 0, portrait, 4, 0))
            score_it(GATE_LEVEL, 5.0f);
        break;
    default:
        break;
    }
}
