#include "scenario/scene_interface.h"
#include "scenario/campaign/kelete.h"

// The mill over the rift, on the road without the companion: after the caption and a word about the mill,
// the player fights two vorgal vehicles while cannon creatures roll down the mill's two ramps in turn, at
// most nine and never more than two at once. When both vehicles are beaten the cannons still about are
// destroyed, and the victory and the score screen lead on to the mill itself.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the player's start, the vehicles' starts, two more places of the mill, the objects the cannons'
// bodies and wheels are put before.
std::vector<Link>& places = LIST9;
// LIST8: the two ramps' tops, the subject of the camera during the talk.
std::vector<Link>& anchors = LIST8;
// LIST6: the two vehicles, the wave.
std::vector<Link>& vehicles = LIST6;
// LIST5: the cannon creatures.
std::vector<Link>& cannons = LIST5;
// INT2: the cannons come so far, plus one.
int& cannons_come = INT2;
// INT3: the ramp the next cannon comes down, 0 or 1.
int& ramp = INT3;
// INT4: the portrait of the talk's boxes.
int& portrait = INT4;
// FLOAT1: seconds to the next cannon.
float& cannon_timer = FLOAT1;

constexpr int CAPTION_TAIL = 46, MILL_TALK = 75;
constexpr int ROAD_QUESTION = 280, COMPANION_PORTRAIT = 21, VOICE_PORTRAIT = 10, BACKGROUND = 3;
constexpr float CANNON_PAUSE = 5;

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}

void build() {
    using namespace kelete_rift2;
    for (int64_t id : {PLAYER_START, VEHICLE_STARTS[0], VEHICLE_STARTS[1], THIRD_START, THIRD_POST,
                       CANNON_NEIGHBOUR, WHEEL_NEIGHBOUR})
        places.emplace_back(level_object(id));
    for (int64_t id : {RAMP_TOPS[0], RAMP_TOPS[1], CAMERA_SUBJECT}) anchors.emplace_back(level_object(id));
    const Vec2 start = link_position(entry(places, 0));
    g_camera = start;
    if (Node* player = g_fighter_hooks.load_player
                           ? g_fighter_hooks.load_player(start, first_profile(), nullptr, true, true, 1)
                           : nullptr)
        g_players.push_back(PlayerRow{Link(player)});
    for (size_t i : {size_t(1), size_t(2)})
        if (NPC* vehicle = spawn_vorgal_booster(link_position(entry(places, i)), 3, 5, nullptr))
            vehicles.emplace_back(vehicle);
    portrait = VOICE_PORTRAIT;
    // On the companion's road the talk's boxes show the companion.
    if (Profile* p = first_profile())
        if (const Script_ID* question = p->find_script(ROAD_QUESTION))
            portrait = question->m_state != 0 ? COMPANION_PORTRAIT : VOICE_PORTRAIT;
    cannons_come = 1;
    if (SX* sx = SX::instance())
        sx->play_at(17, SOUNDS[0], scene_root_first(), 60, 1.0f, nullptr, nullptr, &g_effect_volume, true,
                    false);
    if (Profile* p = first_profile()) {
        p->start_stage();
        p->m_stage_count = std::max(p->m_stage_count, 19);
    }
    NEXT_LEVEL = "KELETE_mill.seria";
    LEVEL_INIT = true;
}

// A cannon creature down the next ramp once the last has had its time, while fewer than two are about
// and fewer than nine have come. The gone are dropped first: the count is of those still about.
void cannon_spawning() {
    prune_group(cannons);
    if (cannons_come >= kelete_rift2::MOST_CANNONS + 1 || cannon_timer > 0 ||
        int(cannons.size()) >= kelete_rift2::CANNONS_AT_ONCE)
        return;
    if (Polypod* cannon = build_canon_creature(link_position(entry(anchors, size_t(ramp))), 1,
                                               entry(places, 5).get(), entry(places, 6).get()))
        cannons.emplace_back(cannon);
    ramp = 1 - ramp;
    cannons_come += 1;
    cannon_timer = CANNON_PAUSE;
}

// The fight begins: a vehicle that is gone by now is left out.
void start_fight() {
    cannon_timer = CANNON_PAUSE;
    start_crowd(0);
    for (const Link& l : vehicles)
        if (Body* vehicle = as_body(l.get())) vehicle->m_belongs = 1;
    release_players(true);
}

void mill(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        const std::string caption = dialog_text(dialog_lines::RIFT2_CAPTION, 0);
        if (overlay_text_step(caption.c_str(), 3.0f, "black", true)) r.m_step = 1;
        break;
    }
    case 1:
        g_camera_watch[0] = entry(anchors, 2);
        order_approach(first_player(), entry(places, 0), 30, 5, nullptr);
        order_approach(entry(vehicles, 0), entry(places, 1), 30, 5, nullptr);
        order_approach(entry(vehicles, 1), entry(places, 2), 30, 5, nullptr);
        if (play_dialog_at(MILL_TALK, Vec2(0, -200), 0, 2, 1, portrait, BACKGROUND, 0)) {
            start_fight();
            r.m_step = 2;
        }
        break;
    case 2:
        g_excitement = 100;
        cannon_spawning();
        if (!prune_wave(vehicles, first_player(), true, 100, false)) {
            for (const Link& l : cannons)
                if (Body* cannon = as_body(l.get())) cannon->destroy();
            freeze_players(0.6f, true);
            r.m_step = 3;
        }
        cannon_timer -= g_game_dt;
        break;
    case 3:
        order_approach(first_player(), entry(places, 1), 30, 5, nullptr);
        if (play_dialog_at(MILL_TALK, Vec2(0, -150), 2, -1, 1, portrait, BACKGROUND, 0)) r.m_step = 4;
        break;
    case 4:
        order_approach(first_player(), entry(places, 1), 30, 5, nullptr);
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step()) score_it("KELETE_mill.seria", 5.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_rift2(Script_ID& record) {
    if (!LEVEL_INIT) build();
    confine_fighter(first_player().get(), true);
    crowd_rhythm(g_excitement);
    // Only the first part plays: a continue that raised it finds the mill built and nothing more.
    if (record.m_state == 0) mill(record);
}
