#include "scenario/scene_interface.h"
#include "scenario/campaign/kelete.h"

// The stand among the gears: three gears turn, two of them carrying rings of side plates under a ring
// hub each; the player (with the companion on his road) holds out for 80 s while vorgal vehicles come
// from two spawn points. When the clock runs out the vehicles still there are destroyed and the score
// screen sends the player on to the last stand.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: [0] the player's start, [1..3] the three gears, [4] the plates' anchor, [5] and [6] the spawn
// points.
std::vector<Link>& places = LIST9;
// LIST8: the posts of the player and the companion.
std::vector<Link>& posts = LIST8;
// LIST6: the player, then the companion.
std::vector<Link>& side = LIST6;
// LIST5: the vorgal vehicles.
std::vector<Link>& vehicles = LIST5;
// LINK12: the ring hub above the first gear, replaced by the companion when he comes: the vehicles'
// draw-order neighbour.
Link& neighbour = LINK12;
// LINK7: the ring hub below the second gear.
Link& lower_hub = LINK7;
// INT4: 1 on the companion's road.
int& with_companion = INT4;
// INT3: which spawn point comes next.
int& next_spawn = INT3;
// FLOAT1: the spawn timer.
float& spawn_timer = FLOAT1;

constexpr int SENEHIRIM_SCENE = 280, COMPANION_CHARACTER = 21;
constexpr int CAPTION_TAIL = 46, TALK = 172;
constexpr int START = 0, PLATE_ANCHOR = 4, FIRST_SPAWN = 5;
constexpr float HUB_OFFSET = 350, PLATE_STEP = 1.256637f, FIRST_TURN = 0.001f;
constexpr size_t MOST_VEHICLES = 4, CROWDED = 3;
constexpr float SOON = 3, LATER = 10;
constexpr float STAND_SECONDS = 80;
constexpr uint32_t CLOCK_COLOUR = 0xFF74CD24;
constexpr float COMPANION_HEALTH = 350;
constexpr const char* NEXT = "KELETE_clock3.seria";

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Link player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}

// Five plates of each kind, 2 pi / 5 apart, and a first turn.
void plate(Body* gear) {
    if (!gear) return;
    Node* anchor = entry(places, PLATE_ANCHOR).get();
    for (int i = 0; i < 5; ++i) attach_side_plate(gear, float(i) * PLATE_STEP, 0, 0.5f, 1, anchor);
    for (int i = 0; i < 5; ++i) attach_side_plate(gear, float(i) * PLATE_STEP, 0, 1.0f, 2, anchor);
    gear->old_angle() -= FIRST_TURN;
}

void build() {
    places.clear();
    posts.clear();
    side.clear();
    vehicles.clear();
    for (int64_t id :
         {kelete_gears::PLAYER_START, kelete_gears::GEARS[0], kelete_gears::GEARS[1], kelete_gears::GEARS[2],
          kelete_gears::PLATE_ANCHOR, kelete_gears::SPAWN_A, kelete_gears::SPAWN_B})
        places.emplace_back(level_object(id));
    for (int64_t id : {kelete_gears::PLAYER_START, kelete_gears::COMPANION_START})
        posts.emplace_back(level_object(id));
    neighbour.set(
        attach_side_ring(link_position(entry(places, 1)) + Vec2(0, -HUB_OFFSET), 1.0f, true, nullptr));
    lower_hub.set(
        attach_side_ring(link_position(entry(places, 2)) + Vec2(0, HUB_OFFSET), 1.0f, true, nullptr));
    plate(as_body(entry(places, 1).get()));
    plate(as_body(entry(places, 2).get()));
    if (Body* third = as_body(entry(places, 3).get())) third->old_angle() -= FIRST_TURN;
    if (Node* machine = g_fighter_hooks.load_player
                            ? g_fighter_hooks.load_player(link_position(entry(places, START)),
                                                          first_profile(), neighbour.get(), true, true, 1)
                            : nullptr) {
        g_players.push_back(PlayerRow{Link(machine)});
        side.emplace_back(machine);
    }
    Profile* profile = first_profile();
    if (const Script_ID* senehirim = profile ? profile->find_script(SENEHIRIM_SCENE) : nullptr)
        with_companion = senehirim->m_state != 0 ? 1 : 0;
    if (with_companion == 1) {
        PM* pm = PM::instance();
        if (NPC* friend_ = spawn_character(link_position(entry(posts, 1)),
                                           pm ? pm->find_character(COMPANION_CHARACTER) : nullptr, true,
                                           neighbour.get(), true)) {
            friend_->set_max_health(COMPANION_HEALTH);
            neighbour.set(friend_);
            stand_with_players(friend_);
            side.emplace_back(friend_);
        }
    }
    NEXT_LEVEL = NEXT;
    if (profile) profile->start_stage();
    LEVEL_INIT = true;
}

// One vehicle at the next spawn point: two in three a vorgal machine, else a fire-can copter.
void spawn() {
    const Vec2 at = link_position(entry(places, size_t(FIRST_SPAWN + next_spawn)));
    Node* made = nullptr;
    if (random_int(0, 2) < 2)
        made = spawn_vorgal_machine(at, random_int(1, 3), 1, neighbour.get(), 0.4f);
    else
        made = spawn_vorgal_firecan(at, random_int(1, 3), neighbour.get());
    vehicles.emplace_back(made);
    next_spawn = 1 - next_spawn;
    spawn_timer = vehicles.size() >= CROWDED ? LATER : SOON;
}

// The stand: true in the frame the clock runs out.
bool stand() {
    if (spawn_timer <= 0 && vehicles.size() < MOST_VEHICLES) spawn();
    prune_wave(vehicles, player(), true, 100, false);
    const bool over = show_clock(STAND_SECONDS, dialog_text(dialog_lines::GEARS_CLOCK, 0), int(CLOCK_COLOUR));
    spawn_timer -= g_game_dt;
    return over;
}

} // namespace

void scene_gears(Script_ID& record) {
    if (!LEVEL_INIT) build();
    confine_fighter(player().get(), true);
    crowd_rhythm(g_excitement);
    groups_pair_approach(side, posts, 30, 5, nullptr);
    if (record.m_state != 0) return;
    switch (record.m_step) {
    case 0:
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (overlay_text_step(dialog_text(dialog_lines::GEARS_CAPTION, 0).c_str(), 3.0f, "black", true)) {
            start_crowd(0);
            record.m_step = 1;
        }
        break;
    case 1: {
        g_excitement = 100;
        const bool said = with_companion == 1 ? play_dialog_on(TALK, neighbour.get(), 0, -1, true, 0, 0, 0)
                                              : play_dialog_at(TALK, Vec2(0, -200), 0, -1, 0, 10, 4, 0);
        if (said) {
            release_players(true);
            record.m_step = 2;
        }
        break;
    }
    case 2:
        if (stand()) {
            for (Link& l : vehicles)
                if (Body* b = as_body(l.get())) b->destroy();
            record.m_step = 3;
        }
        break;
    case 3:
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step()) score_it(NEXT, 5.0f);
        break;
    default:
        break;
    }
}
