#include "scenario/scene_interface.h"
#include "scenario/campaign/kelete.h"

// The clockwork: the clock and a second wheel turn, and a force drives the key body, which carries a
// vortex stone, about the level. Eight vorgal machines come out of the clockwork and are fought off; then
// the gate rises, the clock is set fast, and once the key body has come to rest and the player has made
// the stone's vortex power fire, a vortex opens and the score screen follows.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: [0] the player's start and post, [1] the companion's, [2] and [3] the spawn points.
std::vector<Link>& places = LIST9;
// LIST6: the player, then the companion.
std::vector<Link>& side = LIST6;
// LIST5: the vorgal machines.
std::vector<Link>& machines = LIST5;
// LIST10: the key body, which carries the vortex stone.
std::vector<Link>& keys = LIST10;
// LIST8: two objects of the level, looked up only.
std::vector<Link>& looked_up = LIST8;
// LINK12: the clock; LINK9: the second wheel; LINK10: the gate (emptied once it has risen).
Link& clock_link = LINK12;
Link& wheel = LINK9;
Link& gate = LINK10;
// LINK7: the machines' host and draw-order neighbour; LINK5: the player's and the companion's.
Link& host = LINK7;
Link& neighbour = LINK5;
// LINK6 and LINK11: an object of the level, kept.
Link& kept = LINK6;
Link& kept_copy = LINK11;
// INT1: 1 once the clock has been found movable in the ending; INT2: machines still to come; INT3: the
// next spawn point; INT4: the boxes' portrait; INT5: 1 once the vortex power has fired.
int& clock_movable = INT1;
int& to_come = INT2;
int& next_spawn = INT3;
int& portrait = INT4;
int& vortex_fired = INT5;
// FLOAT1: the spawn timer, then the gate's remaining travel, then the end timer.
float& timer = FLOAT1;

constexpr int SENEHIRIM_SCENE = 280, COMPANION_CHARACTER = 21;
constexpr int COMPANION_PORTRAIT = 21, NARRATOR_PORTRAIT = 10;
constexpr int CAPTION_TAIL = 46, TALK = 74, VORTEX_STONE = 41, MACHINES = 8;
constexpr float KEY_FORCE = 80000000.0f, KEY_TURN = -0.3f;
constexpr float GATE_TRAVEL = 20, GATE_SPEED = 5, SPAWN_SECONDS = 8, STRAY = 470;
constexpr uint32_t COUNTER_COLOUR = 0xFF74CD24;
constexpr const char* NEXT = "KELETE_clock2.seria";

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Link player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Body* body(const Link& l) {
    return as_body(l.get());
}
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}

void build() {
    for (std::vector<Link>* list : {&places, &side, &machines, &keys, &looked_up}) list->clear();
    for (int64_t id : {kelete_gate::PLAYER_START, kelete_gate::COMPANION_START, kelete_gate::SPAWN_A,
                       kelete_gate::SPAWN_B})
        places.emplace_back(level_object(id));
    clock_link.set(level_object(kelete_gate::CLOCK));
    host.set(level_object(kelete_gate::HOST));
    kept.set(level_object(kelete_gate::KEPT));
    gate.set(level_object(kelete_gate::GATE));
    wheel.set(level_object(kelete_gate::SECOND_WHEEL));
    neighbour.set(level_object(kelete_gate::NEIGHBOUR));
    kept_copy = kept;
    keys.emplace_back(level_object(kelete_gate::KEY));
    for (int64_t id : kelete_gate::LOOKED_UP) looked_up.emplace_back(level_object(id));
    // The gate starts 20 lower, to rise once the machines are beaten.
    if (Body* g = body(gate)) g->position() = g->old_position() = g->position() + Vec2(0, GATE_TRAVEL);
    if (Body* c = body(clock_link)) {
        c->m_shading = 0.5f;
        c->m_layer = 0;
    }
    for (const Link& l : keys)
        if (Body* key = body(l))
            if (Body* stone = create_bonus(key->position() + Vec2(4, 2), VORTEX_STONE)) {
                stone->m_owner.set(key);
                key->add(stone, 0);
            }
    if (Node* machine = g_fighter_hooks.load_player
                            ? g_fighter_hooks.load_player(link_position(entry(places, 0)), first_profile(),
                                                          neighbour.get(), true, true, 1)
                            : nullptr) {
        g_players.push_back(PlayerRow{Link(machine)});
        side.push_back(g_players.front().m_creature);
    }
    portrait = NARRATOR_PORTRAIT;
    Profile* profile = first_profile();
    if (const Script_ID* senehirim = profile ? profile->find_script(SENEHIRIM_SCENE) : nullptr) {
        portrait = senehirim->m_state != 0 ? COMPANION_PORTRAIT : NARRATOR_PORTRAIT;
        PM* pm = PM::instance();
        if (senehirim->m_state != 0)
            if (NPC* friend_ = spawn_character(link_position(entry(places, 1)),
                                               pm ? pm->find_character(COMPANION_CHARACTER) : nullptr, true,
                                               neighbour.get(), true)) {
                friend_->set_max_health(350);
                stand_with_players(friend_);
                side.emplace_back(friend_);
            }
    }
    to_come = 1;
    NEXT_LEVEL = NEXT;
    if (profile) {
        profile->start_stage();
        profile->m_stage_count = std::max(profile->m_stage_count, 20);
    }
    LEVEL_INIT = true;
}

// The key drive: each key body is pushed round the world's origin. A key at the origin has no direction
// to be pushed in and gets no force.
void key_drive() {
    for (const Link& l : keys) {
        Body* key = body(l);
        if (!key) continue;
        Vec2 d = key->position();
        if (d.x == 0 && d.y == 0) continue;
        d = d.unit();
        d.rotate(KEY_TURN);
        key->add_force(d * KEY_FORCE);
    }
}

void turn_wheels() {
    Body* c = body(clock_link);
    if (!c) return;
    if (std::fabs(c->angular_velocity()) < 1) c->old_angle() += 0.25f * g_game_dt;
    if (Body* w = body(wheel); w && std::fabs(c->angular_velocity()) < 2) w->old_angle() -= 0.25f * g_game_dt;
}

// The clockwork fight; true in the frame the eighth machine's fight is over.
bool clockwork_fight() {
    g_excitement = 100;
    if (g_menu_mode) {
        g_excitement = 0;
    } else {
        key_drive();
        turn_wheels();
    }
    const bool all_came = show_counter_small(STAGE_SCORE + to_come, "", int(COUNTER_COLOUR));
    if (!all_came && timer <= 0 && machines.size() < 2) {
        NPC* m = spawn_vorgal_machine(link_position(entry(places, size_t(2 + next_spawn))), 2, 1, host.get(),
                                      0.4f);
        machines.emplace_back(m);
        if (m) m->enter_host(body(host));
        to_come -= 1;
        next_spawn = 1 - next_spawn;
        timer = SPAWN_SECONDS;
    }
    Node* c = clock_link.get();
    for (const Link& l : machines) {
        Body* m = body(l);
        if (m && (!is_in_arena(m, true) || (c && creature_distance(m, c) > STRAY))) m->destroy();
    }
    if (prune_wave_all(machines, side, true, 100, false)) {
        timer -= g_game_dt;
        return false;
    }
    if (to_come > 0) {
        timer = 0;
        timer -= g_game_dt;
        return false;
    }
    return true;
}

// The gate rises 20 units at 5 a second while the clock brightens; true once it has been let go.
bool gate_rises() {
    g_excitement = 100;
    Body* g = body(gate);
    if (!g) return true;
    const float s = std::min(GATE_SPEED * g_game_dt, timer);
    g->position().y -= s;
    g->old_position().y -= s;
    timer -= s;
    if (timer <= 0) gate.set(nullptr);
    if (Body* c = body(clock_link)) c->m_shading = 1 - timer * 0.025f;
    return gate.is_null();
}

// The clock set fast: moved two places on in the world layer (to the end when fewer follow it), made
// static and put on the front layer.
void set_clock_fast() {
    Body* c = body(clock_link);
    Node* layer = g_sg ? g_sg->world() : nullptr;
    if (!c || !layer) return;
    const auto& children = layer->m_children;
    auto at = std::find(children.begin(), children.end(), c);
    if (at != children.end() && std::next(at) != children.end()) {
        auto two_on = std::next(at);
        if (std::next(two_on) != children.end()) ++two_on;
        Node* after = *two_on;
        g_sg->remove(c, false);
        g_sg->insert(c, after, true);
    }
    c->set_density(0);
    c->m_stuck = false;
    c->m_layer = 11;
}

// The ending; true once the key rests, the closing lines have passed and the vortex power has fired.
bool ending() {
    g_excitement = 0;
    Body* c = body(clock_link);
    if (clock_movable == 0 && c && !c->is_static()) {
        if (Body* w = body(wheel)) {
            w->m_stuck = false;
            w->m_layer = 11;
            w->m_fxwidth /= 2;
            w->m_fxwidth_opacity /= 2;
        }
        clock_movable = 1;
    }
    if (clock_movable == 1) {
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        victory_step();
        if (c && c->is_static()) {
            freeze_players(0.9f, true);
            g_camera_watch[0] = entry(keys, 0);
        }
    }
    // A key knocked out of the world never comes to rest, and the stone it holds never fires: the ending
    // goes on without them rather than waiting for them for ever.
    Body* key = body(entry(keys, 0));
    if (key && !key->is_static()) return false;
    if (!play_dialog_on(TALK, player().get(), 4, 5, true, 0, 0, 0) ||
        !play_dialog_at(TALK, Vec2(0, -200), 5, 6, 0, portrait, 3, 0))
        return false;
    g_camera_watch[0] = entry(keys, 0);
    g_excitement = 100;
    return vortex_fired == 1 || !key;
}

} // namespace

void scene_clockwork(Script_ID& record) {
    if (!LEVEL_INIT) build();
    confine_fighters(side, true);
    crowd_rhythm(g_excitement);
    groups_pair_approach(side, places, 30, 5, nullptr);
    if (record.m_state != 0) return;
    switch (record.m_step) {
    case 0:
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (overlay_text_step(dialog_text(dialog_lines::CLOCKWORK_CAPTION, 0).c_str(), 3.0f, "black", true))
            record.m_step = 1;
        break;
    case 1:
        key_drive();
        if (play_dialog_at(TALK, Vec2(0, -200), 0, 2, 0, portrait, 4, 0)) {
            release_players(true);
            start_crowd(0);
            to_come = MACHINES;
            record.m_step = 2;
        }
        break;
    case 2:
        if (clockwork_fight()) {
            freeze_players(0.6f, true);
            g_camera_watch[0] = clock_link;
            timer = GATE_TRAVEL;
            if (SX* sx = SX::instance())
                sx->play_at(2, kelete_gate::SOUNDS[0], scene_root_first(), 100, 1.0f, nullptr, nullptr,
                            &g_effect_volume, false, false);
            timer -= g_game_dt;
            record.m_step = 3;
        }
        break;
    case 3:
        if (gate_rises()) {
            set_clock_fast();
            record.m_step = 4;
        }
        break;
    case 4:
        g_excitement = 100;
        if (play_dialog_at(TALK, Vec2(0, -200), 2, 4, 0, portrait, 3, 0)) {
            vortex_fired = 0;
            timer = 5;
            release_players(true);
            record.m_step = 5;
        }
        break;
    case 5:
        if (ending()) {
            // Asked for at 200 where 100 is full: the sound layer plays it at full.
            if (SX* sx = SX::instance())
                sx->play_at(1, kelete_gate::SOUNDS[1], scene_root_first(), 200, 1.0f, nullptr, nullptr,
                            &g_effect_volume2, false, false);
            g_screen_effects.emplace_back(link_position(entry(keys, 0)), 5, 0.0f, 4.0f, 0.0f, 60.0f);
            timer = 5;
            record.m_step = 6;
        }
        break;
    case 6:
        if (timer > 0) {
            timer -= g_real_dt;
            if (timer <= 0) g_screen_effects.clear();
        }
        if (timer <= 0) score_it(NEXT, 5.0f);
        break;
    default:
        break;
    }
}
