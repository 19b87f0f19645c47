#include "actors/pc.h"
#include "content/rewards.h"
#include "core/config.h"
#include "core/dialog_lines.h"
#include "core/kernel.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "physics/scene_access.h"
#include "scenario/script_dialogs.h"
#include "scenario/create_player.h"
#include "scenario/crossroad.h"
#include "scenario/crowd.h"
#include "scenario/announcer.h"
#include "scenario/coins.h"
#include "scenario/fight_steps.h"
#include "scenario/game_task.h"
#include "scenario/hammerball.h"
#include "scenario/arena.h"
#include "scenario/players.h"
#include "scenario/cutscenes.h"
#include "scenario/score_screen.h"
#include "scenario/stage.h"
#include "scenario/transition_steps.h"
#include "scene/camera.h"
#include "scene/level_keys.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"
#include "ui/button.h"
#include "ui/dm.h"
#include "ui/overlays.h"

#include <algorithm>
#include <string>

float BALL_TIMER = 0;

namespace {

// The level's places, found by id.
constexpr int64_t BALLS_LEFT_PLACE = int64_t(0xFFFFFFFFB726218F);
constexpr int64_t START_SPOT = int64_t(0xFFFFFFFF890A713B);
constexpr int64_t SCORE_PLACES[] = {0x3D2E3A34, int64_t(0xFFFFFFFF8EB8B198), int64_t(0xFFFFFFFFB076E395),
                                    0x09BC0ACC};
constexpr int64_t TARGET_PLACES[] = {0x472AE946, 0x16C21DDA, 0x62E9F422, int64_t(0xFFFFFFFFB6E82A52)};
constexpr int64_t BALL_SPOT = int64_t(0xFFFFFFFFB11FAAAD);

void sound(const char* name) {
    Node* source = g_sg ? g_sg->world() : nullptr;
    if (SX* sx = SX::instance())
        sx->play_at(5, name, source, 100, 1.0f, nullptr, nullptr, &g_effect_volume, false, false);
}

// Waits for lines first..last of the dialog as boxes at the point, with the host's portrait.
bool comment(int dialog, const Vec2& at, int first, int last) {
    return play_dialog_at(dialog, at, first, last, 0, 11, 3, 0);
}

void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_play_state = 0;
}

void find_into(std::vector<Link>& list, int64_t id) {
    list.emplace_back(sg_find(id));
}

void build(int mode) {
    INT2 = 9;
    INT3 = 5;
    find_into(LIST4, BALLS_LEFT_PLACE);
    find_into(LIST8, START_SPOT);
    for (int64_t id : SCORE_PLACES) find_into(LIST13, id);
    for (int64_t id : TARGET_PLACES) find_into(LIST7, id);
    find_into(LIST9, BALL_SPOT);

    PM* pm = PM::instance();
    const Vec2 start = link_position(LIST8[0]);
    if (mode == 0) {
        INT4 = random_int(3000, 3700);
        if (PC* pc = Create_player(start, pm ? pm->get_profile(0) : nullptr, 200, 0, 0, nullptr, 1, 1, 1))
            g_players.push_back(PlayerRow{Link(pc)});
        NEXT_LEVEL = "KADISH_small.seria";
    } else if (mode == 4) {
        INT4 = GAME_HAMMER_SCORE;
        if (pm)
            for (Profile* p : pm->profiles())
                if (p) INT4 = std::max(INT4, p->m_hs);
        // Each player flies a machine of its own profile, so that every one stays bound to its input.
        for (int i = 0; i < active_player_count(); ++i)
            if (PC* pc = Create_player(start, pm ? pm->get_profile(i) : nullptr, 200, 0, 0, nullptr, 1, 1, 1))
                g_players.push_back(PlayerRow{Link(pc)});
    }
    FLOAT2 = 210;
    spawn_clouds();
    DAY_TIME = 12;
    start_crowd(0);
    LEVEL_INIT = true;
}

void settle(Script_ID& r) {
    r.m_step = 1;
    BALL_TIMER = 3;
}

// Step 3: the ball lies waiting for the strike.
void ball_waiting(Script_ID& r) {
    Body* ball = as_body(LINK12.get());
    if (!ball) return settle(r);
    const float y = ball->position().y, vy = ball->velocity().y;
    if (y > 349 && (ball->m_layer & 8)) ball->m_layer &= ~8;
    if (y > 514 && vy < -20) {
        r.m_step = 4;
        BALL_TIMER = 20;
        FLOAT1 = y;
        sound("crowd_arena_win_01");
    } else if (y > 799) {
        settle(r);
        sound("crowd_arena_loose");
    } else if (BALL_TIMER < 0) {
        settle(r);
    }
}

// Step 4: the ball flies; its height counts at the top of the flight or where it leaves the field.
void ball_flying(Script_ID& r) {
    Body* ball = as_body(LINK12.get());
    if (!ball) return settle(r);
    g_camera_watch[0].set(ball);
    if (!g_players.empty())
        if (Body* machine = as_body(g_players.front().m_creature.get()))
            machine->position() = machine->old_position();
    const float y = ball->position().y;
    if (LINK7.is_null()) {
        Button* readout = new Button();
        readout->setup(300, 200, 10, 10, nullptr, nullptr, nullptr, 2, 6.0f, "ALTITUDE", "ALT");
        readout->m_color = 0xB51105;
        readout->m_fontblend = 0;
        readout->load();
        if (sg_add(readout, 0))
            LINK7.set(readout);
        else
            delete readout;
    } else if (Button* readout = dynamic_cast<Button*>(LINK7.get())) {
        readout->m_text = std::to_string(int(FLOAT1 - y));
    }
    const bool past_top = ball->velocity().y > 0;
    const bool outside = ball->position().x > LEVEL_HIGHT_X || ball->position().x < LEVEL_LOW_X;
    if (past_top || outside) {
        settle(r);
        g_camera_watch[0].set(g_players.empty() ? nullptr : g_players.front().m_creature.get());
        FLOAT1 = FLOAT1 - y;
    }
}

void new_ball(Script_ID& r) {
    hammerball_new_ball(link_position(LIST9.empty() ? Link() : LIST9.back()));
    r.m_step = 3;
    BALL_TIMER = 15;
}

void loot() {
    drop_loot(Vec2(180, 850), -9, 200, 0, 0.3f, 0);
    INT3 -= 1;
    BALL_TIMER = 4;
}

void campaign_step(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool done =
            overlay_text_step(dialog_text(dialog_lines::HAMMER_CAPTION, 0).c_str(), 3, "black", true);
        if (done) {
            release_players(true);
            r.m_step += 2;
        }
        play_dialog_at(62, Vec2(0, -50), 0, 3, 0, 11, 3, 0);
        break;
    }
    case 1:
        INT1 = int(float(INT1) + FLOAT1);
        FLOAT2 = FLOAT1;
        FLOAT1 = 0;
        r.m_step = INT1 >= INT4 ? 5 : INT2 > 0 ? 2 : 7;
        BALL_TIMER = 3;
        break;
    case 2:
        if (!comment(62, Vec2(0, -120), 3, -1)) break;
        if (FLOAT2 > 1000 && !comment(101, Vec2(0, -120), 0, 1)) break;
        if (FLOAT2 > 200 && FLOAT2 <= 1000 && !comment(102, Vec2(0, -120), 0, 1)) break;
        if (BALL_TIMER >= 0) break;
        new_ball(r);
        break;
    case 3:
        ball_waiting(r);
        break;
    case 4:
        ball_flying(r);
        break;
    case 5:
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        victory_step();
        if (!comment(103, Vec2(0, -120), 0, 1) || BALL_TIMER >= 0) break;
        if (INT3 > 0) {
            loot();
        } else {
            BALL_TIMER = 10;
            INT1 = 0;
            r.m_step = 6;
        }
        break;
    case 6:
        calm_crowd(true);
        if (!play_dialog_at(63, Vec2(0, -50), 2, 3, 0, 11, 3, 0)) break;
        if (INT1 == 0) {
            Node* source = g_sg ? g_sg->world() : nullptr;
            if (SX* sx = SX::instance())
                sx->play_at(5, "aplause_01", source, 100, 1.0f, nullptr, nullptr, &g_effect_volume, false,
                            false);
            INT1 = 1;
        }
        if (crossroad_step("KADISH_small.seria", "KADISH_hammerball.seria"))
            score_it(NEXT_LEVEL.c_str(), 5.0f);
        break;
    case 7:
        if (!play_dialog_at(63, Vec2(0, -50), INT1 > 2000 ? 1 : 0, INT1 > 2000 ? 2 : 1, 0, 11, 3, 0)) break;
        if (Body* machine = as_body(player_creature())) machine->destroy();
        break;
    default:
        break;
    }
}

void mode_step(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool done =
            overlay_text_step(dialog_text(dialog_lines::HAMMER_MODE_CAPTION, 0).c_str(), 3, "black", true);
        if (done) {
            release_players(true);
            r.m_step += 2;
        }
        play_dialog_at(46, Vec2(320, 240), 0, -1, 0, 0, 0, 0);
        break;
    }
    case 1:
        INT1 = int(float(INT1) + FLOAT1);
        FLOAT2 = FLOAT1;
        FLOAT1 = 0;
        if (INT2 > 0) {
            if (INT1 >= INT4 && !comment(103, Vec2(0, -120), 0, 1)) break;
            r.m_step = 2;
        } else {
            r.m_step = INT1 >= INT4 ? 5 : 7;
        }
        BALL_TIMER = 3;
        break;
    case 2:
        if (FLOAT2 > 1000) {
            if (!comment(101, Vec2(0, -120), 0, 1)) break;
        } else if (FLOAT2 > 200) {
            if (!comment(102, Vec2(0, -120), 0, 1)) break;
        } else if (!comment(62, Vec2(0, -120), 4, -1)) {
            break;
        }
        if (BALL_TIMER >= 0) break;
        new_ball(r);
        break;
    case 3:
        ball_waiting(r);
        break;
    case 4:
        ball_flying(r);
        break;
    case 5:
        if (!comment(104, Vec2(0, -120), 0, 1) || BALL_TIMER >= 0) break;
        if (INT3 > 0) {
            loot();
        } else {
            PM* pm = PM::instance();
            hammerball_record(pm ? pm->get_profile(0) : nullptr, INT1);
            r.m_step = 6;
            BALL_TIMER = 10;
        }
        break;
    case 6:
        if (score_it(nullptr, 5.0f)) set_level_to_load("MENUE.seria");
        break;
    case 7:
        if (overlay_fade_step(3, "black")) set_level_to_load("MENUE.seria");
        break;
    default:
        break;
    }
}

} // namespace

Body* hammerball_new_ball(const Vec2& at) {
    Body* ball = new Body();
    ball->set_shape(at.x, at.y, 18, 18, 50, 50, 8);
    ball->m_layer = 9;
    ball->m_sharpness = 10;
    ball->old_position().x += 4;
    ball->old_angle() -= 0.5f;
    ball->m_spritename = "ball_stone";
    ball->load();
    if (!sg_add(ball, 0)) {
        delete ball;
        return nullptr;
    }
    LINK12.set(ball);
    INT2 -= 1;
    rewind(101);
    rewind(102);
    return ball;
}

void hammerball_record(Profile* profile, int score) {
    if (!profile) return;
    if (profile->m_hs < score) profile->m_hs = score;
    if (score > GAME_HAMMER_SCORE) {
        if (!(profile->m_weapon_lock & 0x100)) {
            profile->add_biography(5, 8, dialog_text(dialog_lines::HAMMER_RECORD, 2),
                                   dialog_text(dialog_lines::HAMMER_RECORD, 3));
            profile->m_weapon_lock |= 0x100;
        } else {
            give_random_reward(3, profile);
        }
    } else if (float(score) > 0.75f * float(GAME_HAMMER_SCORE)) {
        profile->add_biography(5, 7, dialog_text(dialog_lines::HAMMER_RECORD, 0),
                               dialog_text(dialog_lines::HAMMER_RECORD, 1));
    }
}

void scene_hammerball(Script_ID& record) {
    if (!LEVEL_INIT) build(GAME_MODE);
    if (GAME_MODE == 0)
        campaign_step(record);
    else if (GAME_MODE == 4)
        mode_step(record);
    BALL_TIMER -= g_game_dt;
    digit_roll(INT1, LIST13, true);
    digit_roll(INT4, LIST7, true);
    digit_roll(INT2, LIST4, false);
    crowd_rhythm(g_excitement);
    std::vector<Link> machines;
    for (const PlayerRow& row : g_players) machines.push_back(row.m_creature);
    confine_fighters(machines, true);
}
