#include "actors/bonus.h"
#include "actors/human.h"
#include "actors/pc.h"
#include "content/bonus_catalogue.h"
#include "content/items.h"
#include "core/dialog_lines.h"
#include "core/kernel.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "physics/scene_access.h"
#include "scenario/create_player.h"
#include "scenario/crowd.h"
#include "scenario/announcer.h"
#include "scenario/fight_steps.h"
#include "scenario/game_task.h"
#include "scenario/orders.h"
#include "scenario/hammerball.h"
#include "scenario/hammerball_team.h"
#include "scenario/line_up.h"
#include "scenario/arena.h"
#include "scenario/script_dialogs.h"
#include "scenario/players.h"
#include "scenario/cutscenes.h"
#include "scenario/score_screen.h"
#include "scenario/stage.h"
#include "scenario/transition_steps.h"
#include "scene/camera.h"
#include "scene/fx.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"
#include "ui/dm.h"
#include "ui/hud.h"
#include "ui/reactions.h"

#include <algorithm>
#include <string>

namespace {

constexpr int64_t ANCHORS[] = {0x38155711,
                               int64_t(0xFFFFFFFF93D7F172),
                               int64_t(0xFFFFFFFF88E745AE),
                               0x06D190C9,
                               int64_t(0xFFFFFFFFB50DFE5F),
                               int64_t(0xFFFFFFFF98AAE546),
                               int64_t(0xFFFFFFFFE58388D3),
                               int64_t(0xFFFFFFFF94DCEEC9),
                               int64_t(0xFFFFFFFFC2E1A295)};
constexpr int64_t TEAM_A_DIGITS[] = {0x1253E7D4, 0x1E62A012};
constexpr int64_t TEAM_B_DIGITS[] = {int64_t(0xFFFFFFFFD969BEBB), int64_t(0xFFFFFFFFA653227E)};
constexpr int ANNOUNCER_CHARACTER = 16;
constexpr uint32_t CLOCK_COLOUR = 0xFF74CD24;
constexpr int GOLDEN_HAMMER = 206;

void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_play_state = 0;
}

Node* anchor(size_t i) {
    return i < LIST9.size() ? LIST9[i].get() : nullptr;
}
Body* announcer() {
    return as_body(anchor(2));
}
bool say(int dialog, int first, int last, int camera) {
    return play_dialog_on(dialog, announcer(), first, last, camera, 0, 0, 0);
}
void freeze() {
    freeze_players(0.6f, true);
}
void release() {
    release_players(true);
}
void sound_at(const char* name, Node* source, float volume) {
    if (SX* sx = SX::instance())
        sx->play_at(8, name, source, volume, 1.0f, nullptr, nullptr, &g_effect_volume, false, false);
}

bool one_player() {
    return active_player_count() < 2;
}

void build() {
    for (int64_t id : ANCHORS) LIST9.emplace_back(sg_find(id));
    for (int64_t id : TEAM_A_DIGITS) LIST5.emplace_back(sg_find(id));
    for (int64_t id : TEAM_B_DIGITS) LIST4.emplace_back(sg_find(id));
    find_human_set_character(ANCHORS[2], ANNOUNCER_CHARACTER);

    Body* centre = as_body(anchor(0));
    if (one_player()) {
        // The series: one more vorgal machine a round, and the last of them stronger.
        struct Round {
            int count, level;
            float time;
        };
        constexpr Round ROUNDS[] = {{1, 1, 60}, {2, 1, 120}, {3, 2, 120}};
        if (MODE_ROUND >= 0 && MODE_ROUND < 3) {
            const Round& r = ROUNDS[MODE_ROUND];
            line_up_fighters(centre, 200, nullptr, false, true, r.count, r.level, 1, 7, 0, 0, 0,
                             "copter_grunt", false);
            FLOAT1 = r.time;
        }
    } else {
        line_up_fighters(centre, 200, nullptr, false, true, 0, 1, 0, 7, 0, 0, 0, "copter_grunt", false);
        FLOAT1 = 120;
    }
    if (one_player())
        if (PM* pm = PM::instance(); pm && pm->get_profile(0)) pm->get_profile(0)->start_stage();

    // The golden hammer hangs over the field from its two hangers.
    if (Bonus* hammer = create_item(link_position(LIST9[3]), GOLDEN_HAMMER, anchor(4), 1.0f)) {
        attach_to_object(hammer, ANCHORS[3], -2.0f, 10.0f);
        hammer->m_layer = 0;
        LINK7.set(hammer);
        hammer->create_joint(hammer, anchor(5), 1, 5.0f, 0, 1.0f, -15, 0, 0, 0, 0, 0, 0, 1, true, 1000000,
                             false, "", false);
        hammer->create_joint(hammer, anchor(6), 1, 5.0f, 0, 1.0f, 15, 0, 0, 0, 0, 0, 0, 1, true, 1000000,
                             false, "", false);
    }
    INT1 = 0;
    INT2 = 0;
    LINK3 = LIST9[0];
    start_crowd(0);
    LEVEL_INIT = true;
}

void put_ball_into_play() {
    const float r = random_float(0, team_ball_range(INT1 + INT2));
    const Vec2 p = link_position(LIST9[1]);
    Node* mark = anchor(4);
    Body* ball = nullptr;
    const BallKind kind = team_ball_kind(r);
    switch (kind) {
    case BallKind::gold: {
        const float health = std::clamp(0.25f * float(LIST1.size() + LIST12.size()), 0.6f, 1.6f);
        ball = make_gold_ball(p, mark, health, LINK12);
        INT4 = 1;
        break;
    }
    case BallKind::glitch:
        ball = make_glitch_ball(p, mark);
        break;
    case BallKind::hotpot:
        ball = make_hotpot_ball(p, mark);
        break;
    case BallKind::stone:
        ball = make_stone_ball(p, mark);
        break;
    }
    RALLY_TARGET.set(ball);
    rewind(142);
    say(142, 0, -1, 1);
    if (kind == BallKind::gold)
        show_gong_text(dialog_text(dialog_lines::HAMMER_GOLD_BALL, 0), int(CLOCK_COLOUR), 6.0f);
}

// Removes the ball; the gold ball goes with the robot that carries it.
void remove_ball(Body* ball) {
    Node* holder = ball->holder();
    if (Body* carrier = as_body(holder); carrier && holder != (g_sg ? g_sg->world() : nullptr)) {
        sg_kill(carrier);
        return;
    }
    sg_kill(ball);
}

bool listed(const std::vector<Link>& list, int64_t id) {
    for (const Link& l : list)
        if (l.id() == id) return true;
    return false;
}

void goal(Body* ball, std::vector<Link>& scorers, std::vector<Link>& digits, float extra, uint32_t colour,
          int& score) {
    if (Node* attacker = ball->m_attacker.get(); attacker && listed(scorers, attacker->m_iId))
        react('s', attacker, ball, float(ball->m_scores), extra);
    for (Link& l : digits)
        if (Body* digit = as_body(l.get())) {
            digit->m_brightness = 3000;
            digit->m_brightshift = 500;
            digit->m_lightcolor = Color4::from_argb(colour);
        }
    score += ball->m_scores;
    if (INT4) TIMER = 0;
    remove_ball(ball);
}

void play(Script_ID& r) {
    if (INT4 && !LINK12.is_null()) {
        prune_wave(LIST1, LINK12, true, 100, false);
    } else {
        for (size_t i = 0; i < LIST1.size(); ++i) {
            if (i < LIST1.size() / 2)
                fighter_rally_step(LIST1[i], LIST9[8], true, 100, false);
            else
                for (Link& opponent : LIST12) duel_step(LIST1[i], opponent, true, 75, false);
        }
    }
    prune_team(LIST12);
    prune_team(LIST1);
    if (LINK12.is_null() && (LIST12.empty() || LIST1.empty())) {
        r.m_step = 8;
        return;
    }
    // The end of the time holds the frame in step 10, even when a goal falls in the same frame.
    bool time_up = false;
    if (!INT4 && show_clock(FLOAT1, dialog_text(dialog_lines::HAMMER_CLOCK, 0), int(CLOCK_COLOUR))) {
        r.m_step = 10;
        time_up = true;
    }
    Body* ball = as_body(RALLY_TARGET.get());
    if (!ball) {
        if (!time_up) r.m_step = 5;
        return;
    }
    g_camera_watch[0].set(ball);
    Vec2 origin(0, 0);
    ball->local_to_world(origin);
    if (origin.x > GOAL_B_X) {
        goal(ball, LIST1, LIST4, 2.0f, LAMP_SECOND_SIDE, INT2);
    } else if (origin.x < GOAL_A_X) {
        goal(ball, LIST12, LIST5, 1.0f, LAMP_FIRST_SIDE, INT1);
    } else {
        return;
    }
    if (!time_up) r.m_step = 5;
}

// The lamp of a player made again, in its team's colour, hung over its machine.
void add_lamp(Body* machine, const Vec2& at, int team) {
    Body* lamp = create_bonus(at, 177);
    if (!lamp) return;
    const uint32_t colour = team == 0 ? LAMP_FIRST_SIDE : LAMP_SECOND_SIDE;
    lamp->m_glowcolor = int(colour);
    lamp->m_lightcolor = Color4::from_argb(colour);
    lamp->m_layer = 0;
    lamp->m_brightness = 1000;
    if (!sg_add(lamp, 0)) {
        delete lamp;
        return;
    }
    lamp->m_owner.set(machine);
    machine->create_joint(machine, lamp, 5, 5.0f, 1.0f, 1.0f, 0, 18, 0, -14, 0, 0, 0.5f, 1, true, 1000000,
                          false, "", false);
}

void remake_players() {
    PM* pm = PM::instance();
    if (!pm) return;
    const int players = active_player_count();
    for (int i = 0; i < players; ++i) {
        Profile* profile = pm->get_profile(i);
        if (!profile || profile->m_pilot.get()) continue;
        const Vec2 p = size_t(i) < LIST3.size() ? link_position(LIST3[size_t(i)]) : Vec2(0, 0);
        PC* machine = Create_player(p, profile, 200, 0, 0, nullptr, 1, 0, 1);
        if (!machine) continue;
        const int team = team_of_player(i, players);
        add_lamp(machine, p, team);
        g_players.push_back(PlayerRow{Link(machine)});
        (team == 0 ? LIST12 : LIST1).emplace_back(machine);
        if (size_t(i) < LIST6.size())
            LIST6[size_t(i)].set(machine);
        else
            LIST6.emplace_back(machine);
    }
}

void match_over(Script_ID& r) {
    if (Body* ball = as_body(RALLY_TARGET.get())) remove_ball(ball);
    const int w = INT1 == INT2 ? 0 : INT1 > INT2 ? 1 : 2;
    freeze();
    if (!say(145, 0, 2, 1) || !say(145, w + 1, w + 2, 1)) return;
    if (LIST12.empty() || LIST1.empty()) {
        r.m_step = 11;
        return;
    }
    const Vec2 box(0, -90);
    if (w == 0) {
        if (one_player()) {
            g_camera_watch[0] = LIST12.front();
            if (!play_dialog_at(145, box, 4, 5, 0, 11, STD_BACKGROUND, 0)) return;
            for (PlayerRow& row : g_players)
                if (Body* machine = as_body(row.m_creature.get())) machine->destroy();
            g_players.clear();
            r.m_step = 11;
        } else {
            if (!say(145, 5, 9, 1)) return;
            release();
            r.m_step = 8;
        }
        return;
    }
    std::vector<Link>& losers = w == 1 ? LIST1 : LIST12;
    g_camera_watch[0] = losers.front();
    if (!play_dialog_at(145, box, 4, 5, 0, 11, STD_BACKGROUND, 0)) return;
    for (Link& l : losers) sg_kill(l.get());
    r.m_step = 11;
}

void drop_hammer(Script_ID& r) {
    Bonus* hammer = dynamic_cast<Bonus*>(LINK7.get());
    if (!hammer) {
        r.m_step = 13;
        return;
    }
    if (!say(143, 0, -1, 1)) return;
    if (FX* fx = FX::instance())
        for (size_t i : {3, 5, 6})
            if (Graphics* object = dynamic_cast<Graphics*>(anchor(i)))
                fx->fire(object, 9, 0, 0, 250, 0.1f, nullptr, nullptr, 1.0f);
    sound_at("metall_03", hammer, 100);
    sound_at("gold_01", hammer, 100);
    if (g_sg) g_sg->remove_joints(0, hammer->m_iId);
    sg_kill(anchor(5));
    sg_kill(anchor(6));
    hammer->m_owner.set(nullptr);
    hammer->m_layer = 11;
    camera_clear_watch();
    g_camera_watch[0].set(hammer);
    r.m_step = 12;
}

void reward(Script_ID& r) {
    if (!INT5) {
        if (!one_player()) {
            r.m_step = 14;
            return;
        }
        INT5 = 1;
        if (!player_creature()) {
            r.m_step = 14;
            return;
        }
        pay_round(MODE_ROUND);
        MODE_ROUND += 1;
        if (MODE_ROUND < 3) {
            r.m_step = 13;
            return;
        }
    }
    drop_hammer(r);
}

void step(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (overlay_text_step(dialog_text(dialog_lines::HAMMER_ROUNDS, MODE_ROUND).c_str(), 3.0f, "black",
                              true))
            r.m_step = 1;
        play_dialog_at(46, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        break;
    case 1:
        freeze();
        r.m_step = 2;
        break;
    case 2:
        if (say(140, 0, 2, 1)) r.m_step = 3;
        break;
    case 3:
        put_ball_into_play();
        release();
        camera_clear_watch();
        g_camera_watch[0] = RALLY_TARGET;
        r.m_step = 4;
        break;
    case 4:
        play(r);
        break;
    case 5:
        groups_pair_approach(LIST6, LIST3, 50, 1000, nullptr);
        if (TIMER != 0) remake_players();
        r.m_step = 6;
        break;
    case 6:
        if (TIMER == 0 || INT1 >= 10 || INT2 >= 10) {
            r.m_step = 10;
            break;
        }
        if (!say(141, 0, 1, 0)) break;
        freeze();
        if (!say(141, 1, 2, 1)) break;
        rewind(141);
        r.m_step = 1;
        break;
    case 8:
        if (prune_wave_all(LIST12, LIST1, true, 100, false)) break;
        freeze();
        INT1 = int(LIST12.size());
        INT2 = int(LIST1.size());
        {
            const int w = INT1 <= INT2 ? 2 : 1;
            if (say(146, w + 1, w + 2, 1)) r.m_step = 11;
        }
        break;
    case 10:
        match_over(r);
        break;
    case 11:
        reward(r);
        break;
    case 12: {
        Bonus* hammer = dynamic_cast<Bonus*>(LINK7.get());
        if (!hammer) {
            r.m_step = 13;
            break;
        }
        if (!play_dialog_at(144, Vec2(0, -90), 0, -1, 0, 11, STD_BACKGROUND, 0)) break;
        release();
        if (!hammer->m_owner.is_null()) {
            if (SX* sx = SX::instance())
                sx->play_at(8, "crowd_arena_win_01", g_sg ? g_sg->world() : nullptr, 200, 1.0f, nullptr,
                            nullptr, &g_effect_volume, false, false);
            r.m_step = 13;
        }
        break;
    }
    case 13:
        if (score_it(nullptr, 5.0f))
            set_level_to_load(MODE_ROUND < 3 ? "HAMMERBALL_MULTY.seria" : "MENUE.seria");
        break;
    case 14:
        if (overlay_fade_step(3.0f, "black")) set_level_to_load("MENUE.seria");
        break;
    default:
        break;
    }
}

} // namespace

void scene_hammerball_team(Script_ID& record) {
    if (!LEVEL_INIT) build();
    if (record.m_step != 8) {
        const float rate = INT4 ? 0.0f : 20.0f;
        regen_fighters(LIST12, rate);
        regen_fighters(LIST1, rate);
    }
    crowd_rhythm(g_excitement);
    confine_fighters(LIST6, true);
    groups_pair_approach(LIST6, LIST3, 50, 40, nullptr);
    digit_roll(INT1, LIST5, true);
    digit_roll(INT2, LIST4, true);
    step(record);
}
