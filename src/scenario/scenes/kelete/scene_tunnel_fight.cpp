#include "scenario/scene_interface.h"
#include "scenario/campaign/kelete.h"

// KELETE's tunnel. Part 0: the player, the companion and two knights fight their way through a tunnel
// against vorgal machines, then hold out half a minute against a stream of reinforcements; the victory
// goes to the score screen. A death continued in the tunnel's own file raises the part: parts 1 and 2 are
// two text sequences on black (the first under petals and roses), and part 3 keeps only the fighters'
// pairing and the crowd.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the nine places: the four starts of the player's side, reinforcement points A and B, the rally
// point, the flee point and the meeting point.
std::vector<Link>& places = LIST9;
// LIST8: the starts of the three enemy machines, the first-wave machine's first.
std::vector<Link>& machine_starts = LIST8;
// LIST6: the player's side: the player, the companion, the two knights.
std::vector<Link>& side = LIST6;
// LIST5: the enemy machines, the first wave and the reinforcements.
std::vector<Link>& machines = LIST5;
// LIST4: the first-wave machine (also in LIST5).
std::vector<Link>& first_wave = LIST4;
// LINK11: empty: every spawn is put at the end of the world layer.
Link& neighbour = LINK11;
// LINK7, LINK6: the two petal decorations of part 1.
Link& first_petals = LINK7;
Link& second_petals = LINK6;
// FLOAT1: the interlude's live volume, then the level of the texts' fade.
float& music = FLOAT1;
// FLOAT2: seconds to the next reinforcement.
float& reinforcement_timer = FLOAT2;
// INT2: the reinforcement point that comes next (0: A, 1: B).
int& next_point = INT2;

constexpr int COMPANION = 21;
constexpr int CAPTION_TAIL = 46, TUNNEL_TALK = 169, TAUNTS = 200, TITLE_TAIL = 177;
constexpr const char* OWN_LEVEL = "KELETE_tunnel.seria";
constexpr int STAGE = 17;
constexpr float MEETING_RANGE = 150;
constexpr float STAND_SECONDS = 30;
// The vorgal machines' faction, the first wave's and the reinforcements'.
constexpr int MACHINE_FACTION = 2;

Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}
void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_line = 0;
}
// A fighter of the player's side, made or not. The companion and the knights stand in the players'
// faction: the vorgal machines' faction 2 is one of the clans', friendly to machines of its own and
// hostile to the players.
void join(std::vector<Link>& list, Node* fighter, float max_health) {
    Body* b = stand_with_players(fighter);
    if (!b) return;
    if (max_health > 0) b->set_max_health(max_health);
    list.emplace_back(b);
}

void build(const Script_ID& r) {
    places.clear();
    machine_starts.clear();
    for (int64_t id : kelete_entrance::PLACES) places.emplace_back(level_object(id));
    for (int64_t id : kelete_entrance::MACHINE_STARTS) machine_starts.emplace_back(level_object(id));
    neighbour.set(nullptr);
    if (g_fighter_hooks.load_player)
        if (Node* player = g_fighter_hooks.load_player(link_position(places[0]), first_profile(), nullptr,
                                                       true, true, 1)) {
            g_players.push_back(PlayerRow{Link(player)});
            side.push_back(g_players.front().m_creature);
        }
    PM* pm = PM::instance();
    join(side,
         spawn_character(link_position(places[1]), pm ? pm->find_character(COMPANION) : nullptr, true,
                         nullptr, true),
         1000);
    for (size_t k : {size_t(2), size_t(3)})
        join(side, spawn_knight(link_position(places[k]), 2, 5, nullptr), 0);
    if (NPC* first = spawn_vorgal_booster(link_position(machine_starts[0]), 1, 5, nullptr)) {
        first->m_belongs = MACHINE_FACTION;
        first->m_level = 3.0f;
        first->set_max_health(65);
        machines.emplace_back(first);
        first_wave.emplace_back(first);
    }
    for (size_t k : {size_t(1), size_t(2)})
        if (NPC* m = spawn_vorgal_machine(link_position(machine_starts[k]), 2, 5, nullptr, 0.4f)) {
            m->m_belongs = MACHINE_FACTION;
            machines.emplace_back(m);
        }
    if (r.m_state == 0) {
        if (SX* sx = SX::instance())
            sx->play_at(17, "interlude", scene_root_first(), 75, 1.0f, &music, nullptr, &g_effect_volume2,
                        true, false);
        music = 0.01f;
    }
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    NEXT_LEVEL = OWN_LEVEL;
    if (Profile* p = first_profile()) {
        p->m_stage_count = std::max(p->m_stage_count, STAGE);
        p->start_stage();
        p->m_episode = dialog_text(dialog_lines::KELETE_EPISODE, 0);
    }
    LEVEL_INIT = true;
}

void fade_music() {
    if (music > 0) music = std::max(0.0f, music - 2 * g_real_dt);
}

// The first-wave machine's taunts while it fights: the last two exchanges only once it is half beaten.
void taunts() {
    Node* s = first_wave.back().get();
    Node* player = first_player().get();
    if (!play_dialog_on(TAUNTS, s, 0, 4, true) || !play_dialog_on(TAUNTS, player, 4, 6, true)) return;
    Body* b = as_body(s);
    if (!b || b->health_fraction(0) >= 0.5f) return;
    if (play_dialog_on(TAUNTS, s, 6, 8, true) && play_dialog_on(TAUNTS, player, 8, 10, true))
        play_dialog_on(TAUNTS, s, 10, -1, true);
}

// The stand: reinforcements from A and B in turn while the meter fills; strays go back to the rally
// point.
void stand(bool meter_full) {
    if (!meter_full) {
        if (reinforcement_timer > 0) {
            reinforcement_timer -= g_game_dt;
        } else {
            if (NPC* m = spawn_vorgal_machine(link_position(entry(places, size_t(4 + next_point))),
                                              random_int(1, 3), MACHINE_FACTION, neighbour.get(), 0.4f))
                machines.emplace_back(m);
            next_point = 1 - next_point;
            reinforcement_timer = 5;
        }
    }
    for (const Link& m : machines)
        if (Body* b = as_body(m.get()); b && !is_in_arena(b, true)) order_go_for(m, places[6], 5, 2);
    prune_wave_all(machines, side, true, 100, false);
}

void tunnel_fight(Script_ID& r) {
    Node* player = first_player().get();
    switch (r.m_step) {
    case 0:
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 0, 0, 0, 0);
        fade_music();
        if (overlay_text_step(dialog_text(dialog_lines::KELETE_TUNNEL_CAPTION, 0).c_str(), 3.0f, "black",
                              true))
            r.m_step = 1;
        break;
    case 1:
        fade_music();
        if (play_dialog_on(TUNNEL_TALK, entry(side, 1).get(), 0, 2, true) &&
            play_dialog_on(TUNNEL_TALK, entry(machines, 0).get(), 3, 5, true) &&
            play_dialog_on(TUNNEL_TALK, entry(side, 1).get(), 6, 8, true)) {
            start_crowd(0);
            r.m_step = 2;
        }
        break;
    case 2:
        order_approach(first_player(), places[8], 30, 20, nullptr);
        group_approach(first_wave, places[8], 30, 20, nullptr);
        if (player && creature_distance(player, places[8].get()) < MEETING_RANGE) {
            camera_iris(link_position(places[8]), 0.75f);
            release_players(true);
            start_crowd(0);
            r.m_step = 3;
        }
        break;
    case 3:
        show_title_card(dialog_text(dialog_lines::KELETE_TUNNEL_CARD, 0), Vec2(0, -180), 1.7f);
        if (prune_wave(first_wave, first_player(), true, 100, false)) {
            if (!first_wave.empty() && player) taunts();
            break;
        }
        close_round_arena();
        if (play_dialog_at(TUNNEL_TALK, Vec2(0, -150), 8, -1, 0, COMPANION, 1, 0)) {
            if (SX* sx = SX::instance())
                sx->play_at(1, "horn_01", scene_root_first(), 100, 1.0f, nullptr, nullptr, nullptr, false,
                            false);
            reinforcement_timer = 10;
            r.m_step = 4;
        }
        break;
    case 4: {
        g_excitement = 100;
        const bool full = show_meter(STAND_SECONDS, "monometer_solo");
        stand(full);
        if (full) r.m_step = 5;
        break;
    }
    case 5:
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step()) score_it(OWN_LEVEL, 5.0f);
        break;
    default:
        break;
    }
}

void petals(Link& kept) {
    if (kept.get()) return;
    make_caption_decor(kept);
}

void rise_music() {
    if (music < 1) music = std::min(1.0f, music + 0.2f * g_real_dt);
}

// Part 1: two titles on black, petals falling, roses on the first decoration.
void first_texts(Script_ID& r) {
    const DialogLines& texts = dialog_lines::KELETE_TUNNEL_PETAL_TEXTS;
    play_dialog_at(TITLE_TAIL, Vec2(320, 240), 0, -1, 0, 0, 0, 0);
    if (r.m_step == 0) {
        if (overlay_text_step(dialog_text(texts, 0).c_str(), 3.0f, "black", false)) {
            rewind(TITLE_TAIL);
            r.m_step = 1;
        } else if (first_petals.get()) {
            rose_shower(first_petals);
        } else {
            petals(first_petals);
        }
    } else {
        rose_shower(first_petals);
        petals(second_petals);
        if (overlay_text_step(dialog_text(texts, 1).c_str(), 3.0f, "black", false)) {
            rewind(TITLE_TAIL);
            sg_kill(first_petals.get());
            sg_kill(second_petals.get());
            first_petals.set(nullptr);
            second_petals.set(nullptr);
            r.m_step = 0;
            r.m_state = 2;
        }
    }
    rise_music();
}

// Part 2: two more titles on black; then part 3.
void second_texts(Script_ID& r) {
    const DialogLines& texts = dialog_lines::KELETE_TUNNEL_LAST_TEXTS;
    play_dialog_at(TITLE_TAIL, Vec2(320, 240), 0, -1, 0, 0, 0, 0);
    if (!overlay_text_step(dialog_text(texts, r.m_step).c_str(), 3.0f, "black", false)) return;
    rewind(TITLE_TAIL);
    if (r.m_step == 0) {
        r.m_step = 1;
    } else {
        r.m_state = 3;
        r.m_step = 0;
    }
}

} // namespace

void scene_tunnel_fight(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    // The pairing works on copies: the places keep their order even when the level lacks one of them.
    std::vector<Link> posts = places, starts = machine_starts;
    groups_pair_approach(side, posts, 50, 5, nullptr);
    groups_pair_approach(machines, starts, 50, 5, nullptr);
    crowd_rhythm(g_excitement);
    switch (record.m_state) {
    case 0:
        tunnel_fight(record);
        break;
    case 1:
        first_texts(record);
        break;
    case 2:
        second_texts(record);
        break;
    default:
        break;
    }
}
