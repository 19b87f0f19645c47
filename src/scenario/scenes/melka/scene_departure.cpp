#include "scenario/scene_interface.h"
#include "scenario/campaign/melka.h"

// MELKA's last night: at midnight, under the siege's walls, the player takes leave of the guide and sets
// out for KADISH's first competition. Coming from the AZID road (the record's part 1) three titles pass
// first; from the siege (part 0) only the last.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: 0 the camera's spot and the player's start.
std::vector<Link>& spots = LIST9;
// LIST5: 0 the guide.
std::vector<Link>& guides = LIST5;

constexpr int GUIDE = 8;
constexpr int TALK = dialog_lines::DEPARTURE_TALK.dialog, HINT = 177;
// The step after the next level has been asked for, which does nothing (a step is not saved).
constexpr int LEFT = 9;

Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Node* guide() {
    return guides.empty() ? nullptr : guides[0].get();
}

void build() {
    spots.emplace_back(level_object(melka_departure::CAMERA_SPOT));
    guides.emplace_back(find_human_set_character(melka_departure::GUIDE, GUIDE));
    g_camera = link_position(spots[0]);
    // The player's own machine from the player's file.
    if (Node* player = g_fighter_hooks.load_player
                           ? g_fighter_hooks.load_player(g_camera, first_profile(), nullptr, true, true, 1)
                           : nullptr)
        g_players.push_back(PlayerRow{Link(player)});
    DAY_TIME = 0;
    show_dialog_panel(0.76f, true, 0, "decor_strip_01", nullptr);
    LEVEL_INIT = true;
}

// One title over the veil with the hint under it; true once shown, and the hint can play again.
bool title(int line) {
    play_dialog_at(HINT, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
    if (!overlay_text_step(dialog_text(dialog_lines::DEPARTURE_TITLES, line - 159).c_str(), 3.0f, "black",
                           false))
        return false;
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(HINT) : nullptr) d->m_line = 0;
    return true;
}

// The player says goodbye, the guide answers; true once the last line has passed.
bool talk() {
    return play_dialog_on(TALK, first_player().get(), 0, 2, true) &&
           play_dialog_on(TALK, guide(), 2, -1, true);
}

void leave(Script_ID& r) {
    if (!overlay_fade_step(3.0f, "black")) return;
    set_level_to_load("KADISH_comp1.seria");
    r.m_step = LEFT;
}

} // namespace

void scene_departure(Script_ID& record) {
    if (!LEVEL_INIT) build();
    order_approach(first_player(), guides.empty() ? Link() : guides[0], 60, 5, nullptr);
    if (record.m_state == 1) {
        switch (record.m_step) {
        case 0:
        case 1:
        case 2:
            if (title(159 + record.m_step)) ++record.m_step;
            break;
        case 3:
            if (talk()) record.m_step = 4;
            break;
        case 4:
            leave(record);
            break;
        default:
            break;
        }
    } else if (record.m_state == 0) {
        switch (record.m_step) {
        case 0:
            if (title(161)) record.m_step = 1;
            break;
        case 1:
            if (talk()) record.m_step = 2;
            break;
        case 2:
            leave(record);
            break;
        default:
            break;
        }
    }
}
