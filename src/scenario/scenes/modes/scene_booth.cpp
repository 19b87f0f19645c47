// The arena booth fights of one player (scenes 170, 172 and 174): a caption names the round, the booth's
// commentator introduces the pilot, waves of arena opponents come until the round's quota is beaten, and
// the round is written into the profile before the score screen.
#include "scenario/scene_interface.h"
#include "scenario/campaign/modes.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// INT1: the arena league; the free-for-all counts the players entered in it.
int& league = INT1;
// INT2: the arena round.
int& round = INT2;
// INT3: the opponents to defeat in this round.
int& quota = INT3;
// INT5: the league at the build, to tell what changed.
int& league_at_build = INT5;
// INT6: the round at the build.
int& round_at_build = INT6;
// INT7: the host's arena: the entry place next in turn, 0 to 2.
int& entry_cursor = INT7;
// LINK3: the camera anchor.
Link& camera_anchor = LINK3;
// LINK7: the host's arena: the enclosure the machines rise out of; the sun's arena: the sun.
Link& host_or_sun = LINK7;
// LINK11: the host's arena: the item container; the others: the parent of the machines.
Link& machines_parent = LINK11;
// LIST5: the opponents of this wave and the waves before.
std::vector<Link>& opponents = LIST5;
// LIST6: every fighter: the players and every opponent.
std::vector<Link>& fighters = LIST6;
// LIST8: the targets the fighters are sent to.
std::vector<Link>& targets = LIST8;
// LIST9: the speakers and the entry points.
std::vector<Link>& places = LIST9;
// LIST11: the anchors that fighters leaving the arena are sent back to.
std::vector<Link>& return_anchors = LIST11;

constexpr int INTRO = 149;
constexpr int CLOSE = 150;
constexpr int CAPTION_TAIL = 46;
// Where the booth stands, with the 800-wide logical screen: high, middle and away.
const Vec2 BOOTH_HIGH(0, 180 - 400);
const Vec2 BOOTH_MIDDLE(0, 120 - 400);
const Vec2 BOOTH_AWAY(0, -500);
// The colour the round's quota of opponents is counted in.
constexpr int QUOTA_COLOUR = int(0xFF74CD24);
// Opponents fallen this far below scene 174's sun platform are gone.
constexpr float VOID_Y = 613;

enum class Arena { Host, Garden, Sun };

struct Layout {
    Arena arena;
    int64_t camera;
    std::vector<int64_t> targets;
    std::vector<int64_t> anchors;
    int64_t parent;
    int64_t host;
    const char* backdrop;
    int portrait;
};

const Layout& layout(int scene) {
    static const Layout HOST{Arena::Host,
                             host_arena::CAMERA,
                             {host_arena::FIRST_TARGET, host_arena::SECOND_TARGET},
                             {std::begin(host_arena::RETURN_ANCHORS), std::end(host_arena::RETURN_ANCHORS)},
                             host_arena::ITEM_CONTAINER,
                             host_arena::HOST_ENCLOSURE,
                             "korona_back_06",
                             11};
    static const Layout GARDEN{
        Arena::Garden,
        garden_arena::CAMERA,
        {garden_arena::FIRST_TARGET, garden_arena::SECOND_TARGET},
        {std::begin(garden_arena::RETURN_ANCHORS), std::end(garden_arena::RETURN_ANCHORS)},
        garden_arena::MACHINES_PARENT,
        0,
        "korona_back_07",
        13};
    static const Layout SUN{Arena::Sun,
                            sun_arena::CAMERA,
                            {sun_arena::FIRST_TARGET, sun_arena::SECOND_TARGET},
                            {},
                            0,
                            sun_arena::SUN,
                            "korona_back_06",
                            11};
    return scene == 172 ? GARDEN : scene == 174 ? SUN : HOST;
}

float draw(float lo, float hi) {
    return random_float(lo, hi);
}

Node* place(size_t i) {
    return i < places.size() ? places[i].get() : nullptr;
}
Node* first_player() {
    return g_players.empty() ? nullptr : g_players[0].m_creature.get();
}
bool in_host(Node* machine) {
    Floater* f = as_floater(machine);
    return f && f->m_host.get();
}

// Where the next machine enters: scene 170's places in turn, the others a spread around their one
// entry point.
Vec2 entry_point(const Layout& l) {
    switch (l.arena) {
    case Arena::Host:
        return link_position(places[size_t(booth_next_place(entry_cursor))]);
    case Arena::Garden:
        return link_position(places[2]) + Vec2(draw(-300, 300), 300);
    case Arena::Sun:
        break;
    }
    return link_position(places[0]) + Vec2(draw(-100, 100), -100);
}
Vec2 wave_point(const Layout& l) {
    if (l.arena == Arena::Sun) return link_position(places[0]) + Vec2(draw(-300, 300), 300);
    return entry_point(l);
}

// One arena opponent: into the opponents' lists, and into scene 170's host.
Node* opponent(const Layout& l, const Vec2& point, Node* parent, int faction_now) {
    Node* node = spawn_arena_opponent(point, 1, parent, 0);
    Link link;
    link.set(node);
    opponents.push_back(link);
    fighters.push_back(link);
    if (Body* b = as_body(node)) {
        if (faction_now) b->m_belongs = faction_now;
        if (Floater* f = as_floater(node); f && host_or_sun.get() && l.arena == Arena::Host)
            f->enter_host(as_body(host_or_sun.get()));
    }
    return node;
}

void build(int scene) {
    const Layout& l = layout(scene);
    camera_anchor.set(level_object(l.camera));
    switch (l.arena) {
    case Arena::Host:
        for (int64_t id :
             {host_arena::SPEAKER, host_arena::SPEAKER, host_arena::FIRST_TARGET, host_arena::ENTRY_PLACES[0],
              host_arena::ENTRY_PLACES[1], host_arena::ENTRY_PLACES[2]})
            places.emplace_back(level_object(id));
        break;
    case Arena::Garden:
        places.emplace_back(find_human_set_character(garden_arena::FIRST_FIGURE, 19));
        places.emplace_back(find_human_set_character(garden_arena::SECOND_FIGURE, 14));
        places.emplace_back(level_object(garden_arena::ENTRY_POINT));
        break;
    case Arena::Sun:
        places.emplace_back(level_object(sun_arena::ENTRY_POINT));
        break;
    }
    for (int64_t id : l.targets) targets.emplace_back(level_object(id));
    for (int64_t id : l.anchors) return_anchors.emplace_back(level_object(id));
    if (l.parent) machines_parent.set(level_object(l.parent));
    if (l.host) host_or_sun.set(level_object(l.host));
    g_camera = link_position(camera_anchor);

    Profile* profile = PM::instance() ? PM::instance()->get_profile(0) : nullptr;
    const BoothStanding s = booth_standing(profile);
    league = league_at_build = s.league;
    round = round_at_build = s.round;

    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    if (l.arena == Arena::Garden) spawn_clouds();
    // The sun's arena is lit from the sun's side, not from the sky's top.
    if (l.arena == Arena::Sun) AMBIENT_COLOR_TOP = false;
    start_crowd(0);
    if (l.arena == Arena::Sun) spawn_clouds();
    LEVEL_INIT = true;
}

// The sun's arena glows more and more while the fight lasts, at `rate` a second, and the glow settles
// back to the configured bloom once the show closes.
void sun_bloom(bool closing, float rate) {
    if (!closing) {
        if (g_bloom_opacity < 0.7f) g_bloom_opacity += rate * g_game_dt;
    } else if (g_bloom_opacity > GFX_BLOOM_OPACITY) {
        g_bloom_opacity = std::max(g_bloom_opacity - rate * g_real_dt, float(GFX_BLOOM_OPACITY));
    }
}

// The sun body stands over the sky's sun on screen, brightest at midday.
void sun_over_sky() {
    Body* sun = as_body(host_or_sun.get());
    if (!sun) return;
    sun->m_gui = true;
    sun->m_z = 1.0f;
    sun->position() = sun->old_position() = g_sky.sun - g_screen_center;
    sun->m_brightness = (std::sin((DAY_TIME - 9) / 12 * std::numbers::pi_v<float>) + 1.15f) * 50000;
}

void record_round() {
    Profile* profile = PM::instance() ? PM::instance()->get_profile(0) : nullptr;
    if (profile) booth_record_round(*profile, {league, round}, {league_at_build, round_at_build});
}

void step(const Layout& l, Script_ID& record) {
    switch (record.m_step) {
    case 0: {
        if (STAGE_CAPTION.empty()) {
            STAGE_CAPTION = dialog_text(dialog_lines::MENU_TEXTS, 71) + "@10";
            digits_markup(STAGE_CAPTION, round_at_build + 1);
            STAGE_CAPTION += "{" + localized_name("sprite=ziber_arena") + "}";
        }
        if (overlay_text_step(STAGE_CAPTION.c_str(), 3.0f, "black", true)) {
            if (l.arena != Arena::Host) show_commentator_booth(l.backdrop, l.portrait, 4);
            announce_player(0, true);
            if (l.arena == Arena::Host) show_commentator_booth(l.backdrop, l.portrait, 4);
            STAGE_POINT = BOOTH_HIGH;
            record.m_step = 1;
        }
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        break;
    }
    case 1: {
        const bool spoken = l.arena == Arena::Sun ? booth_play_dialog(INTRO, 0, 5)
                                                  : play_dialog_on(INTRO, place(0), 0, 5, true, 0, 0, 0);
        if (!spoken) break;
        Profile* profile = PM::instance() ? PM::instance()->get_profile(0) : nullptr;
        Node* parent = l.arena == Arena::Host ? host_or_sun.get() : machines_parent.get();
        const Vec2 point = entry_point(l);
        Node* machine = profile && g_fighter_hooks.load_player
                            ? g_fighter_hooks.load_player(point, profile, parent, true, true, 1)
                            : nullptr;
        PlayerRow row;
        row.m_creature.set(machine);
        g_players.push_back(row);
        fighters.push_back(row.m_creature);
        if (l.arena == Arena::Host)
            if (Floater* f = as_floater(machine); f && host_or_sun.get())
                f->enter_host(as_body(host_or_sun.get()));
        if (profile) profile->start_stage();
        record.m_step = 2;
        break;
    }
    case 2: {
        if (l.arena != Arena::Sun) g_camera_watch[0].set(first_player());
        if (!booth_play_line(stage_dialog(), 0, -1)) break;
        Node* parent = l.arena == Arena::Host ? (in_host(first_player()) ? first_player() : host_or_sun.get())
                                              : machines_parent.get();
        opponent(l, entry_point(l), parent, l.arena == Arena::Host ? 0 : 7);
        record.m_step = 3;
        break;
    }
    case 3:
        if (l.arena != Arena::Sun && !opponents.empty()) g_camera_watch[0] = opponents[0];
        if (booth_play_dialog(INTRO, 5, -1)) record.m_step = 4;
        break;
    case 4:
        quota = booth_round_quota(round);
        STAGE_DEFEATED = 0;
        if (l.arena == Arena::Host) {
            for (const PlayerRow& row : g_players)
                if (in_host(row.m_creature.get())) return;
            release_players(true);
            STAGE_POINT = BOOTH_MIDDLE;
        } else {
            if (!fighters.empty())
                if (Body* b = as_body(fighters.back().get())) b->m_belongs = 3;
            STAGE_POINT = BOOTH_MIDDLE;
            release_players(true);
        }
        record.m_step = 5;
        break;
    case 5: {
        if (show_opponent_coins(quota, dialog_text(dialog_lines::BOOTH_LEFT, 0), QUOTA_COLOUR)) {
            record.m_step = 6;
            break;
        }
        if (l.arena == Arena::Sun)
            for (Link& link : opponents)
                if (Node* n = link.get(); n && link_position(link).y > VOID_Y) sg_kill(n);
        Link player;
        player.set(first_player());
        bool spawned = false;
        if (STAGE_DEFEATED < quota && !prune_wave(opponents, player, true, 100, false)) {
            for (int i = booth_wave_size(round); i > 0; --i)
                opponent(l, wave_point(l), l.arena == Arena::Host ? host_or_sun.get() : nullptr,
                         l.arena == Arena::Host ? 0 : 7);
            spawned = true;
        }
        if (l.arena == Arena::Host || (l.arena == Arena::Garden && spawned))
            return_strays(opponents, return_anchors, 1);
        break;
    }
    case 6: {
        const BoothStanding won = booth_round_won({league, round});
        league = won.league;
        round = won.round;
        record.m_step = 7;
        break;
    }
    case 7:
        if (booth_play_dialog(CLOSE, 0, -1)) {
            record_round();
            STAGE_POINT = BOOTH_AWAY;
            record.m_step = 8;
        }
        break;
    case 8:
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step() && score_it(nullptr, 5.0f)) CORE_LOAD_LEVEL = "MENUE.seria";
        break;
    default:
        break;
    }
}

void run(int scene, Script_ID& record) {
    const Layout& l = layout(scene);
    if (!LEVEL_INIT) build(scene);
    if (l.arena == Arena::Sun) {
        groups_pair_approach(fighters, targets, 30, 5, nullptr);
        crowd_rhythm(g_excitement);
        sun_bloom(record.m_step >= 7, 0.06f);
        sun_over_sky();
        booth_follow(STAGE_POINT);
    } else {
        groups_pair_go_for(fighters, targets, 50, 2);
        booth_follow(STAGE_POINT);
        crowd_rhythm(g_excitement);
    }
    step(l, record);
}

// ---- the free-for-all of several players (scenes 171, 173, 175) ----

constexpr int FFA_TARGET_WEIGHT = 5;
constexpr float FFA_HEALTH = 200;

// The number of players entered so far. A machine that failed to load leaves an empty row that the
// game task prunes, so the size of the players' list cannot tell which player comes next.
int& entered_players() {
    return league;
}

void build_free_for_all(int scene) {
    const Layout& l = layout(scene - 1);
    switch (l.arena) {
    case Arena::Host: {
        Node* figure = find_human_set_character(host_arena::SPEAKER, 16);
        places.emplace_back(figure);
        places.emplace_back(figure);
        for (int64_t id : {host_arena::FIRST_TARGET, host_arena::ENTRY_PLACES[1], host_arena::ENTRY_PLACES[2],
                           host_arena::ENTRY_PLACES[0]})
            places.emplace_back(level_object(id));
        for (int64_t id : {host_arena::FIRST_TARGET, host_arena::SECOND_TARGET, host_arena::THIRD_TARGET,
                           host_arena::FOURTH_TARGET})
            targets.emplace_back(level_object(id));
        machines_parent.set(level_object(l.host));
        break;
    }
    case Arena::Garden:
        places.emplace_back(find_human_set_character(garden_arena::FIRST_FIGURE, 19));
        places.emplace_back(find_human_set_character(garden_arena::SECOND_FIGURE, 14));
        places.emplace_back(level_object(garden_arena::ENTRY_POINT));
        for (int64_t id : {garden_arena::FIRST_TARGET, garden_arena::SECOND_TARGET,
                           garden_arena::THIRD_TARGET, garden_arena::FOURTH_TARGET})
            targets.emplace_back(level_object(id));
        machines_parent.set(level_object(l.parent));
        break;
    case Arena::Sun:
        places.emplace_back(level_object(sun_arena::ENTRY_POINT));
        for (int64_t id : l.targets) targets.emplace_back(level_object(id));
        host_or_sun.set(level_object(l.host));
        break;
    }
    camera_anchor.set(level_object(l.camera));
    g_camera = link_position(camera_anchor);
    auto intro = std::make_unique<Dialog>();
    if (DM* dm = DM::instance())
        if (Dialog* lines = dm->get_dialog(INTRO))
            for (size_t i = 0; i < lines->m_lines.size() && i < 5; ++i)
                intro->m_lines.push_back(lines->m_lines[i]);
    STAGE_DIALOG = std::move(intro);
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    if (l.arena == Arena::Sun) AMBIENT_COLOR_TOP = false;
    start_crowd(0);
    LEVEL_INIT = true;
}

// Player n enters: its machine, its announcement and its stage record.
void enter_player(const Layout& l) {
    const int n = entered_players();
    Vec2 point;
    Node* parent = machines_parent.get();
    switch (l.arena) {
    case Arena::Host: {
        point = link_position(places[size_t(booth_next_place(entry_cursor))]);
        Node* last = g_players.empty() ? nullptr : g_players.back().m_creature.get();
        if (in_host(last)) parent = last;
        break;
    }
    case Arena::Garden:
        point = link_position(places[2]) + Vec2(draw(-200, 200), 300);
        break;
    case Arena::Sun:
        point = link_position(places[0]) + Vec2(draw(-100, 100), -100);
        break;
    }
    Profile* profile = PM::instance() ? PM::instance()->get_profile(n) : nullptr;
    Node* machine = profile && g_fighter_hooks.load_player
                        ? g_fighter_hooks.load_player(point, profile, parent, true, false, n + 1)
                        : nullptr;
    if (Body* b = as_body(machine)) b->set_max_health(FFA_HEALTH);
    if (l.arena == Arena::Sun)
        camera_watch(machine);
    else
        g_camera_watch[0].set(machine);
    PlayerRow row;
    row.m_creature.set(machine);
    g_players.push_back(row);
    fighters.push_back(row.m_creature);
    if (l.arena == Arena::Host)
        if (Floater* f = as_floater(machine); f && machines_parent.get())
            f->enter_host(as_body(machines_parent.get()));
    announce_player(n, true);
    if (profile) profile->start_stage();
    entered_players() = n + 1;
}

void step_free_for_all(const Layout& l, Script_ID& record) {
    switch (record.m_step) {
    case 0:
        if (overlay_text_step(dialog_text(dialog_lines::MENU_TEXTS, 71).c_str(), 3.0f, "black", true)) {
            show_commentator_booth(l.backdrop, l.portrait, 4);
            STAGE_POINT = BOOTH_HIGH;
            record.m_step = 1;
        }
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        break;
    case 1:
        if (!booth_play_line(stage_dialog(), 0, -1)) break;
        enter_player(l);
        record.m_step = entered_players() >= active_player_count() ? 2 : 1;
        break;
    case 2:
        if (booth_play_line(stage_dialog(), 0, -1) && booth_play_dialog(INTRO, 6, -1)) record.m_step = 3;
        break;
    case 3:
        if (l.arena == Arena::Host)
            for (const PlayerRow& row : g_players)
                if (in_host(row.m_creature.get())) return;
        STAGE_POINT = BOOTH_MIDDLE;
        release_players(true);
        record.m_step = 4;
        break;
    case 4:
        if (l.arena == Arena::Sun)
            for (Link& link : fighters)
                if (Body* b = as_body(link.get()); b && link_position(link).y > VOID_Y) b->destroy();
        if (drop_defeated(fighters, true, false)) break;
        clear_hud();
        show_dialog_panel(0.7f, false, 1.0f, "decor_strip_01", nullptr);
        if (!fighters.empty()) {
            add_barometer(as_body(fighters.back().get()), 1.0f);
            g_camera_watch[0] = fighters.back();
        }
        STAGE_POINT = BOOTH_HIGH;
        record.m_step = 5;
        break;
    case 5:
        announce_fight(fighters.empty() ? nullptr : fighters.front().get(), false);
        record.m_step = 6;
        break;
    case 6:
        if (booth_play_dialog(CLOSE, 0, 1) && booth_play_line(stage_dialog(), 0, -1) &&
            booth_play_dialog(CLOSE, 1, -1)) {
            STAGE_POINT = BOOTH_AWAY;
            record.m_step = 7;
        }
        break;
    case 7:
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step() && overlay_fade_step(3.0f, "black")) CORE_LOAD_LEVEL = "MENUE.seria";
        break;
    default:
        break;
    }
}

void run_free_for_all(int scene, Script_ID& record) {
    const Layout& l = layout(scene - 1);
    if (!LEVEL_INIT) build_free_for_all(scene);
    if (l.arena == Arena::Sun) {
        groups_pair_approach(fighters, targets, 30, 5, nullptr);
        crowd_rhythm(g_excitement);
        // The free-for-all closes in step 7 and glows a little faster.
        sun_bloom(record.m_step >= 7, 0.07f);
        sun_over_sky();
    } else {
        groups_pair_go_for(fighters, targets, FFA_TARGET_WEIGHT, 2);
        crowd_rhythm(g_excitement);
    }
    booth_follow(STAGE_POINT);
    step_free_for_all(l, record);
}

} // namespace

void scene_booth_host_multy(Script_ID& record) {
    run_free_for_all(171, record);
}
void scene_booth_garden_multy(Script_ID& record) {
    run_free_for_all(173, record);
}
void scene_booth_sun_multy(Script_ID& record) {
    run_free_for_all(175, record);
}

void scene_booth_host(Script_ID& record) {
    run(170, record);
}
void scene_booth_garden(Script_ID& record) {
    run(172, record);
}
void scene_booth_sun(Script_ID& record) {
    run(174, record);
}
