#include "scenario/scene_interface.h"
#include "scenario/campaign/gaiar.h"

#include <cmath>

// GAIAR's shaft: the player and the companion hold out against worms that crawl in from fixed holes while
// a clock runs down. Part 0, in the upper chamber, goes on to part 1 without a score screen, keeping the
// stage's score; part 1, in the lower chamber, ends with the companion's praise and the score screen.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the four places: the upper anchor, the upper hole, the lower anchor (the meeting point) and the
// companion's post.
std::vector<Link>& places = LIST9;
// LIST10: the start point of the machines.
std::vector<Link>& start = LIST10;
// LIST8: the worm holes of the part.
std::vector<Link>& holes = LIST8;
// LIST13: the two markers the machines pair up with.
std::vector<Link>& markers = LIST13;
// LIST6: entry 0 the player, entry 1 the companion.
std::vector<Link>& machines = LIST6;
// LIST5: the worms.
std::vector<Link>& worms = LIST5;
// LINK3: the anchor of the part.
Link& anchor = LINK3;
// LINK11: part 1: the object the machines and worms are put before.
Link& parent = LINK11;
// INT3: the hole the next worm comes from.
int& next_hole = INT3;
// INT4, INT5: part 0: the upper wave's lower and upper vertical bounds while still to be set (INT4 0 once
// set).
int& pending_bottom = INT4;
int& pending_top = INT5;
// INT6: part 0: 1 once the missing companion has been told.
int& missing_companion_told = INT6;
// INT7: part 1: 1 once the victory's harp has played; the score screen runs from then on.
int& victory_played = INT7;
// FLOAT1: part 1: seconds left for the companion to come near.
float& companion_wait = FLOAT1;
// FLOAT2: seconds to the next worm.
float& worm_timer = FLOAT2;
// FLOAT3: the clock's seconds.
float& clock_seconds = FLOAT3;

constexpr int COMPANION = 1;
constexpr int LAMP = 179;
constexpr int WORMS_INTRO = 25, WORMS_TALK = 27;
constexpr int CLOCK_COLOUR = int(0xFF74CD24u);
// The grim mode's bit in the mode lock.
constexpr int GRIM_MODE_BIT = 0x10;

Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Node* companion() {
    return entry(machines, 1).get();
}
bool upper(const Script_ID& r) {
    return r.m_state == 0;
}

void build(Script_ID& r) {
    for (int64_t id : {gaiar_post::UPPER_ANCHOR, gaiar_post::UPPER_HOLE, gaiar_post::LOWER_ANCHOR,
                       gaiar_post::COMPANION_POST})
        places.emplace_back(level_object(id));
    if (upper(r)) {
        start.emplace_back(level_object(gaiar_post::UPPER_START));
        holes.emplace_back(level_object(gaiar_post::UPPER_HOLE));
        pending_bottom = 12;
        pending_top = -980;
        anchor.set(level_object(gaiar_post::UPPER_ANCHOR));
        clock_seconds = 60;
    } else {
        for (int64_t id : gaiar_post::LOWER_HOLES) holes.emplace_back(level_object(id));
        start.emplace_back(level_object(gaiar_post::LOWER_START));
        g_arena_bounds[3] = 12;
        g_arena_bounds[1] = 1643;
        anchor.set(level_object(gaiar_post::LOWER_ANCHOR));
        parent.set(level_object(gaiar_post::LOWER_PARENT));
        clock_seconds = 120;
    }
    companion_wait = 0;
    g_camera = link_position(anchor);
    for (int k = 0; k < 2; ++k) {
        const Vec2 v = k == 0 ? Vec2(100, 0) : Vec2(-100, 0);
        Body* marker = new Body();
        const Vec2 at = link_position(anchor) + v;
        marker->set_shape(at.x, at.y, 10, 10, 0, 0, -1);
        marker->m_layer = 0;
        if (sg_add(marker, 0))
            markers.emplace_back(marker);
        else
            delete marker;
        const Vec2 q = link_position(entry(start, 0)) + v;
        Node* machine = nullptr;
        if (k == 0) {
            if (g_fighter_hooks.load_player)
                machine = g_fighter_hooks.load_player(q, first_profile(), parent.get(), true, true, 0);
        } else {
            PM* pm = PM::instance();
            machine =
                spawn_character(q, pm ? pm->find_character(COMPANION) : nullptr, true, parent.get(), false);
        }
        if (!machine) continue;
        machines.emplace_back(machine);
        if (!is_a(machine, PC_CODE)) {
            // The companion stands the whole wave, on the players' side.
            if (Body* b = stand_with_players(machine)) {
                b->set_max_health(1e9f);
            }
            continue;
        }
        g_players.push_back(PlayerRow{Link(machine)});
        Body* player = as_body(machine);
        Body* lamp = create_bonus(player->position() + Vec2(0, 20), LAMP);
        if (!lamp) continue;
        if (!sg_add(lamp, 0)) {
            delete lamp;
            continue;
        }
        lamp->m_owner.set(first_player().get());
        player->create_joint(player, lamp, 5, 8, 1.0f, 1.0f, 0, 18, 0, -14, 0, 0, 0.5f, 10, true, 1e6f, false,
                             "", false);
    }
    show_dialog_panel(0.75f, false, 1.0f, "decor_strip_01", nullptr);
    if (Profile* p = first_profile()) {
        if (p->m_stage_count < 2) p->m_stage_count = 2;
        p->start_stage();
    }
    LEVEL_INIT = true;
}

// Whether the worm has left the part's field.
bool left_field(const Script_ID& r, const Vec2& p) {
    const float bottom = g_arena_bounds[1], top = g_arena_bounds[3];
    if (upper(r)) return p.y > bottom + 800 || p.y < top || p.x > 1248 || p.x < 365;
    return p.y > bottom + 800 || p.y < top - 800 || p.x > 1400 || p.x < 365;
}

// One frame of the wave; true once the clock has run out.
bool worm_wave(const Script_ID& r) {
    const bool lower = !upper(r);
    bool spawn = true;
    if (lower) {
        group_go_for(worms, places[2], 10, 2);
        spawn = worms.size() < 5;
    }
    if (worm_timer > 0) {
        worm_timer -= (lower ? 0.75f : 0.6f) * g_game_dt;
    } else if (spawn && !holes.empty()) {
        if (next_hole >= int(holes.size())) next_hole = 0;
        Vec2 point = link_position(holes[size_t(next_hole)]);
        if (!lower) {
            const float a = random_float(0, 3.14159265f);
            point += Vec2(200 * std::cos(a), 200 * std::sin(a));
        }
        next_hole += 1;
        Polypod* worm = lower ? make_worm(point, random_float(0.55f, 0.7f), 1.4f, 1.0f, parent.get())
                              : make_worm(point, random_float(0.4f, 0.65f), 1.2f, 1.0f, nullptr);
        if (worm) worms.emplace_back(worm);
        worm_timer = 3;
    }
    for (const Link& w : worms)
        if (Body* b = as_body(w.get()); b && left_field(r, b->position())) sg_kill(b);
    prune_wave_all(worms, machines, false, 100, false);
    const DialogLines& labels = dialog_lines::WORM_CLOCKS;
    return show_clock(clock_seconds, dialog_text(labels, lower ? 15 - labels.first : 19 - labels.first),
                      CLOCK_COLOUR);
}

// Part 0's vertical bounds, once the camera has come down into the upper wave: every fighter enters the
// new arena afresh.
void narrow_upper_bounds() {
    if (pending_bottom == 0 || g_camera.y <= float(pending_top) + 100) return;
    g_arena_bounds[3] = float(pending_top);
    g_arena_bounds[1] = float(pending_bottom);
    pending_top = pending_bottom;
    pending_bottom = 0;
    for (const std::vector<Link>* list : {&machines, &worms})
        for (const Link& l : *list)
            if (Creature* c = as_creature(l.get())) c->arena_flag = false;
}

void upper_wave(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const std::string title = dialog_text(dialog_lines::WORM_WAVES_TITLE, 0);
        const bool shown = overlay_text_step(title.c_str(), 3.0f, "black", true);
        play_dialog_at(WORMS_INTRO, Vec2(0, -45), 0, 3, 0, 5, 0, 0);
        if (shown) r.m_step = 1;
        break;
    }
    case 1:
        groups_pair_approach(machines, markers, 10, 2, nullptr);
        if (play_dialog_on(WORMS_TALK, first_player().get(), 0, 1, true) &&
            play_dialog_on(WORMS_TALK, companion(), 1, 3, true)) {
            NEXT_LEVEL = "GAIAR_post.seria";
            release_players(true);
            start_crowd(0);
            r.m_step = 2;
        }
        break;
    case 2:
        order_approach(entry(machines, 1), places[3], 30, 5 * creature_distance(companion(), places[3].get()),
                       nullptr);
        narrow_upper_bounds();
        if (worm_wave(r)) {
            freeze_players(0.6f, true);
            r.m_step = 3;
        }
        break;
    case 3: {
        group_approach(worms, first_player(), -600, 10000, nullptr);
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        victory_step();
        // A companion that is gone counts as come back: nobody is left to wait for.
        Node* c = companion();
        if (!c && !missing_companion_told) {
            missing_companion_told = 1;
            Log::write(0, 3,
                       "ERROR: scene 203: no companion comes back to the player; the wave ends without it.");
        }
        if (c && creature_distance(c, first_player().get()) > 300) {
            order_approach(entry(machines, 1), first_player(), 100, 500, nullptr);
            order_approach(entry(machines, 0), places[0], 100, 500, nullptr);
            break;
        }
        group_approach(machines, places[2], 30, 500, nullptr);
        if (overlay_fade_step(3.0f, "black")) {
            r.m_state += 1;
            KEEP_STAGE_SCORE = true;
            CORE_LOAD_LEVEL = "GAIAR_post.seria";
        }
        break;
    }
    default:
        break;
    }
}

// The companion's praise on the profile, and the grim mode opened the first time.
void praise() {
    Profile* p = first_profile();
    if (!p) return;
    const DialogLines& head = dialog_lines::WORM_BIOGRAPHY;
    p->add_biography(5, 0, dialog_text(head, 0), dialog_text(head, 1));
    if (p->m_mode_lock & GRIM_MODE_BIT) return;
    p->m_mode_lock |= GRIM_MODE_BIT;
    const DialogLines& mode = dialog_lines::WORM_MODE_BIOGRAPHY;
    p->add_biography(7, 3, dialog_text(mode, 82 - mode.first), dialog_text(mode, 80 - mode.first));
}

void lower_wave(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (overlay_text_step("", 3.0f, "black", false)) r.m_step = 1;
        break;
    case 1:
        group_approach(machines, places[2], 50, 10, nullptr);
        if (creature_distance(first_player().get(), places[2].get()) < 100) {
            NEXT_LEVEL = "GAIAR_training.seria";
            release_players(true);
            start_crowd(0);
            r.m_step = 2;
        }
        break;
    case 2:
        if (worm_wave(r)) {
            freeze_players(0, false);
            companion_wait = 10;
            r.m_step = 3;
        }
        break;
    case 3: {
        group_approach(worms, first_player(), -30000, 10000, nullptr);
        groups_pair_approach(machines, markers, 50, 10000, nullptr);
        Node* c = companion();
        if (machines.size() < 2 || !c) {
            r.m_step = 4;
        } else if (creature_distance(c, first_player().get()) < 270) {
            companion_wait = 10;
            if (play_dialog_on(WORMS_TALK, c, 3, 9, true)) {
                praise();
                r.m_step = 4;
            }
        } else {
            companion_wait -= g_game_dt;
            if (companion_wait < 0) r.m_step = 4;
        }
        break;
    }
    case 4:
        group_approach(machines, places[1], 30, 10000, nullptr);
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (!victory_played && victory_step()) victory_played = 1;
        // The score screen counts both waves when the upper one was played before in this run.
        if (victory_played) score_it("GAIAR_training.seria", 5.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_worm_waves(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    confine_fighters(machines, true);
    crowd_rhythm(g_excitement);
    if (record.m_step != 4)
        for (const Link& f : machines)
            order_approach(f, anchor, 30, 0.2f * creature_distance(f.get(), anchor.get()), nullptr);
    if (upper(record))
        upper_wave(record);
    else
        lower_wave(record);
}
