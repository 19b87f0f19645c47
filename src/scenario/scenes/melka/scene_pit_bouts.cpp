#include "scenario/scene_interface.h"
#include "scenario/campaign/melka.h"

// The wide pit, before the crowd, in a fresh machine. First the endurance bout: tethered to the post, the
// player lasts out fifty seconds against the pit's champion, whose blade is sharpened and who grows
// stronger as the clock runs down; a single heavy hit loses. Won, the score screen brings the player back
// for the second bout: a wooden hammer against one scum machine, then on to the night pit. In the mode of
// several players the pit is an arena where the players fight each other.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST8: anchors 0 (the champion's start), 1 (the player's start) and 2 (the scum's start).
std::vector<Link>& anchors = LIST8;
// LIST9: the post.
std::vector<Link>& post = LIST9;
// LIST11: the two points an opponent who leaves the arena is put back at.
std::vector<Link>& return_points = LIST11;
// LIST4: the pit master, then the host.
std::vector<Link>& speakers = LIST4;
// LIST5: the opponent.
std::vector<Link>& opponents = LIST5;
// FLOAT1: the player's health fraction after the last hit that counted (1 at the start).
float& health_mark = FLOAT1;

constexpr int TALK = 126, HOST_TALK = 187;
constexpr const char* OWN_LEVEL = "MELKA_pit2.seria";
constexpr const char* NIGHT_PIT = "MELKA_pit.seria";
// The endurance bout's clock, and the largest fall of health below the mark that does not lose it.
constexpr float BOUT_SECONDS = 50, HEAVY_HIT = 0.2f;
constexpr int CLOCK_COLOUR = int(0xFF74CD24);
// The scum bout's weapon, the wooden hammer.
constexpr int HAMMER = 200;

Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}

Node* pit_master() {
    return entry(speakers, 0).get();
}
Node* host() {
    return entry(speakers, 1).get();
}

void build(const Script_ID& r) {
    using namespace pit_bouts;
    for (int64_t id : {CENTRE, PLAYER_START, SCUM_START}) anchors.emplace_back(level_object(id));
    post.emplace_back(level_object(POST));
    for (int64_t id : RETURN_POINTS) return_points.emplace_back(level_object(id));
    speakers.emplace_back(find_human_set_character(PIT_MASTER, PIT_MASTER_CHARACTER));
    speakers.emplace_back(find_human_set_character(HOST, HOST_CHARACTER));
    if (GAME_MODE == 2) {
        line_up_fighters(as_body(anchors[0].get()), 200, nullptr, true, false, 0, 1, 0, 7, 0, 0, 0,
                         "copter_grunt", true);
    } else {
        PC* player = Create_player(link_position(anchors[1]), first_profile(), r.m_state <= 0 ? 0 : HAMMER, 0,
                                   0, nullptr, 1, 0, 1);
        NPC* opponent = nullptr;
        if (r.m_state == 0) {
            PM* pm = PM::instance();
            opponent =
                spawn_character(link_position(anchors[0]),
                                pm ? pm->find_character(CHAMPION_CHARACTER) : nullptr, true, nullptr, false);
        } else {
            opponent = spawn_npc(link_position(anchors[2]), 2, 200, 0, 0, 1, "copter_scum", nullptr, false);
        }
        if (opponent) {
            opponent->m_belongs = 3;
            opponent->set_max_health(200);
            opponent->m_level = 3;
        }
        if (r.m_state == 0) {
            // Tethered to the post: the player cannot fly away from the champion.
            if (Body* at = as_body(post[0].get()); player && at)
                player->create_joint(player, at, 3, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 999, true, 1000000.0f,
                                     false, "", false);
            if (opponent && !opponent->m_weapons.empty())
                if (Body* blade = as_body(opponent->m_weapons.back().get())) blade->m_sharpness += 1.5f;
            STAGE_SCORE += 6;
            FAME_EFFECT = 2.5f;
        }
        if (player) g_players.push_back(PlayerRow{Link(player)});
        opponents.emplace_back(opponent);
        show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    }
    g_camera = link_position(anchors[0]);
    health_mark = 1;
    start_crowd(0);
    if (Profile* p = first_profile()) p->start_stage();
    LEVEL_INIT = true;
}

bool caption(int line) {
    const bool shown = veiled_caption(dialog_text(dialog_lines::PIT_CAPTIONS, line));
    return shown;
}

bool victory_show() {
    show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
    return victory_step();
}

// The opponent waits at its start: the champion at anchor 0, the scum at anchor 2.
void wait_tail(int anchor) {
    group_approach(opponents, entry(anchors, size_t(anchor)), 30, 5, nullptr);
}

// Whether the player's machine took a heavy hit: health fallen by more than HEAVY_HIT below the mark
// through a blow. A smaller fall lowers the mark; healing never raises it.
bool heavy_hit() {
    Body* machine = as_body(first_player().get());
    if (!machine) return false;
    const float h = machine->health_fraction(0);
    if (h >= health_mark || machine->m_attacker.is_null()) return false;
    if (health_mark - h > HEAVY_HIT) return true;
    health_mark = h;
    return false;
}

void endurance_bout(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (caption(0)) r.m_step = 1;
        break;
    case 1:
        wait_tail(0);
        if (!play_dialog_on(TALK, pit_master(), 0, 3, true, 0, 0, 0)) break;
        NEXT_LEVEL = OWN_LEVEL;
        release_players(true);
        r.m_step = 2;
        break;
    case 2: {
        const bool time_out = show_clock(BOUT_SECONDS, dialog_text(dialog_lines::PIT_CLOCK, 0), CLOCK_COLOUR);
        const bool beaten = !prune_wave(opponents, first_player(), true, 100, false);
        if (time_out || beaten) {
            freeze_players(0.6f, true);
            r.m_step = 3;
        }
        g_excitement = std::max(g_excitement, BOUT_SECONDS - TIMER);
        if (Body* last = opponents.empty() ? nullptr : as_body(opponents.back().get()))
            last->m_level = std::clamp(4 - 0.1f * TIMER, 1.0f, 4.0f);
        if (heavy_hit()) {
            // Lost, even when the clock ran out or the champion fell in the same frame.
            if (r.m_step != 3) freeze_players(0.6f, true);
            r.m_step = 4;
        }
        wait_tail(0);
        break;
    }
    case 3:
        group_approach(opponents, entry(anchors, 0), 30, 1000, nullptr);
        if (!play_dialog_on(TALK, pit_master(), 7, 9, true, 0, 0, 0) || !victory_show()) break;
        if (score_it(OWN_LEVEL, 5.0f)) r.m_state = 1;
        break;
    case 4:
        group_approach(opponents, entry(anchors, 0), 30, 1000, nullptr);
        if (!play_dialog_on(TALK, pit_master(), 4, 6, true, 0, 0, 0)) break;
        // The host consoles the first lost bout of the program's run only.
        if (PIT_FIRST_LOSS && !play_dialog_on(HOST_TALK, host(), 0, 5, true, 0, 0, 0)) break;
        if (!overlay_fade_step(3.0f, "black")) break;
        set_level_to_load(OWN_LEVEL);
        PIT_FIRST_LOSS = false;
        break;
    default:
        break;
    }
}

void scum_bout(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (!caption(1)) break;
        NEXT_LEVEL = NIGHT_PIT;
        r.m_step = 1;
        break;
    case 1:
        wait_tail(2);
        if (!play_dialog_on(TALK, pit_master(), 10, 12, true, 0, 0, 0)) break;
        NEXT_LEVEL = NIGHT_PIT;
        release_players(true);
        r.m_step = 2;
        break;
    case 2: {
        return_strays(opponents, return_points, 1);
        const bool beaten = !prune_wave(opponents, first_player(), true, 100, false);
        wait_tail(2);
        if (!beaten) break;
        freeze_players(0.6f, true);
        r.m_step = 3;
        break;
    }
    case 3:
        if (!victory_show() || !play_dialog_on(TALK, pit_master(), 13, 16, true, 0, 0, 0) ||
            !play_dialog_on(HOST_TALK, host(), 6, -1, true, 0, 0, 0))
            break;
        score_it(NIGHT_PIT, 5.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_pit_bouts(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    order_approach(first_player(), entry(anchors, 1), 30, 5, nullptr);
    crowd_rhythm(g_excitement);
    if (GAME_MODE == 2) {
        if (g_players.size() > 1) exit_to_menu_sequence(record, entry(speakers, 0));
        return;
    }
    switch (record.m_state) {
    case 0:
        endurance_bout(record);
        break;
    case 1:
        scum_bout(record);
        break;
    default:
        // A part the scene does not have: the pit is built and nothing more happens.
        break;
    }
}
