/*
 * Runs a contest in which stone balls are struck upward and the heights they gain add up against a
 * target score. scene_hammerball builds the level once, then hands each frame to campaign_step in
 * mode 0 or mode_step in mode 4. Both keep their place in m_step and share a loop: 2 comments and
 * puts out a ball, 3 waits for the strike, 4 follows the flight, 1 scores it and picks the next
 * step. Step 5 is reached by a win and 7 by a loss. Results pass between the steps through the
 * stage slots and BALL_TIMER.
 */
#include "scenario/scene_interface.h"
#include "scenario/campaign/modes.h"

#include <algorithm>
#include <string>

// Seconds left of the current wait. scene_hammerball takes the frame time off it whatever the
// step, and it runs on below zero, so a step sets it once and later tests for a value under 0.
float& BALL_TIMER = g_scenario_level.ball_timer;

namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// INT1: the score: the sum of the heights; in the campaign's step 6 a flag that the applause played.
int& score = INT1;
// INT2: balls left.
int& balls_left = INT2;
// INT3: loot drops left.
int& loot_left = INT3;
// INT4: the target score.
int& target_score = INT4;
// FLOAT1: the height the ball was struck at; at the top of its flight the height gained.
float& strike_height = FLOAT1;
// FLOAT2: the height the last ball gained, which picks the comment.
float& height_gained = FLOAT2;
// LIST4: entry 0: the place of the balls-left digits.
std::vector<Link>& balls_left_digits = LIST4;
// LIST8: entry 0: the players' start.
std::vector<Link>& start_spots = LIST8;
// LIST13: the places of the score digits, units first.
std::vector<Link>& score_digits = LIST13;
// LIST7: the places of the target digits, units first.
std::vector<Link>& target_digits = LIST7;
// LIST9: the ball's spawn spot (its last entry is used).
std::vector<Link>& ball_spots = LIST9;
// LINK12: the ball in play.
Link& ball_link = LINK12;
// LINK7: the altitude readout.
Link& readout_link = LINK7;

// The level's places, found by id.

void sound(const char* name) {
    Node* source = g_sg ? g_sg->world() : nullptr;
    if (SX* sx = SX::instance())
        sx->play_at(5, name, source, 100, 1.0f, nullptr, nullptr, &g_effect_volume, false, false);
}

// Waits for lines first..last of the dialog as boxes at the point, with the host's portrait.
bool comment(int dialog, const Vec2& at, int first, int last) {
    return play_dialog_at(dialog, at, first, last, 0, 11, 3, 0);
}

// Puts the dialog's play state back to 0 so that it can be played again; a dialog that is not
// found is passed over.
void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_play_state = 0;
}

void find_into(std::vector<Link>& list, int64_t id) {
    list.emplace_back(level_object(id));
}

// Mode 0 makes one machine and mode 4 one for each active player; another mode gets neither
// players nor a target here.
void build(int mode) {
    balls_left = 9;
    loot_left = 5;
    find_into(balls_left_digits, hammerball_stadium::BALLS_LEFT_DIGIT);
    find_into(start_spots, hammerball_stadium::START);
    for (int64_t id : hammerball_stadium::SCORE_DIGITS) find_into(score_digits, id);
    for (int64_t id : hammerball_stadium::TARGET_DIGITS) find_into(target_digits, id);
    find_into(ball_spots, hammerball_stadium::BALL_SPOT);

    PM* pm = PM::instance();
    const Vec2 start = link_position(start_spots[0]);
    if (mode == 0) {
        // With nine balls, a target of 3000 to 3700 asks for an average of about 333 to 411 a
        // ball.
        target_score = random_int(3000, 3700);
        if (PC* pc = Create_player(start, pm ? pm->get_profile(0) : nullptr, 200, 0, 0, nullptr, 1, 1, 1))
            g_players.push_back(PlayerRow{Link(pc)});
        NEXT_LEVEL = "KADISH_small.seria";
    } else if (mode == 4) {
        // The mark is the highest of the built-in score and the profiles' saved bests: a built-in
        // 4000 with bests of 0 and 5200 would give 5200.
        target_score = GAME_HAMMER_SCORE;
        if (pm)
            for (Profile* p : pm->profiles())
                if (p) target_score = std::max(target_score, p->m_hs);
        // Each player flies a machine of its own profile, so that every one stays bound to its input.
        for (int i = 0; i < active_player_count(); ++i)
            if (PC* pc = Create_player(start, pm ? pm->get_profile(i) : nullptr, 200, 0, 0, nullptr, 1, 1, 1))
                g_players.push_back(PlayerRow{Link(pc)});
    }
    // No ball has flown yet; 210 lies in the band over 200 and up to 1000, so the first pass
    // through step 2 plays dialog 102.
    height_gained = 210;
    spawn_clouds();
    DAY_TIME = 12;
    start_crowd(0);
    LEVEL_INIT = true;
}

// Ends the current ball, struck or not. The scoring itself happens in step 1 on the next frame.
void settle(Script_ID& r) {
    r.m_step = 1;
    BALL_TIMER = 3;
}

// Step 3: the ball lies waiting for the strike.
void ball_waiting(Script_ID& r) {
    Body* ball = as_body(ball_link.get());
    if (!ball) return settle(r);
    const float y = ball->position().y, vy = ball->velocity().y;
    // The ball is made with layer 9 (8 and 1) and drops the 8 once it is below y 349; y grows
    // downward.
    if (y > 349 && (ball->m_layer & 8)) ball->m_layer &= ~8;
    // A ball low on the field that rises faster than 20 counts as struck. This comes before the
    // check for a lost ball, so one hit upward from below 799 still flies.
    if (y > 514 && vy < -20) {
        r.m_step = 4;
        BALL_TIMER = 20;
        strike_height = y;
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
    Body* ball = as_body(ball_link.get());
    if (!ball) return settle(r);
    g_camera_watch[0].set(ball);
    // Putting the first player's machine back to its previous position each frame holds it in
    // place while the camera follows the ball.
    if (!g_players.empty())
        if (Body* machine = as_body(g_players.front().m_creature.get()))
            machine->position() = machine->old_position();
    const float y = ball->position().y;
    if (readout_link.is_null()) {
        Button* readout = new Button();
        readout->setup(300, 200, 10, 10, nullptr, nullptr, nullptr, 2, 6.0f, "ALTITUDE", "ALT");
        readout->m_color = 0xB51105;
        readout->m_fontblend = 0;
        readout->load();
        // A readout the graph does not take is deleted here; the link stays null, so the next
        // frame tries again.
        if (sg_add(readout, 0))
            readout_link.set(readout);
        else
            delete readout;
    } else if (Button* readout = dynamic_cast<Button*>(readout_link.get())) {
        readout->m_text = std::to_string(int(strike_height - y));
    }
    const bool past_top = ball->velocity().y > 0;
    const bool outside = ball->position().x > LEVEL_HIGHT_X || ball->position().x < LEVEL_LOW_X;
    if (past_top || outside) {
        settle(r);
        g_camera_watch[0].set(g_players.empty() ? nullptr : g_players.front().m_creature.get());
        // The slot changes meaning here, from a place to a height: struck at 600 and turning at
        // 150 gives 450, which step 1 adds to the score.
        strike_height = strike_height - y;
    }
}

void new_ball(Script_ID& r) {
    hammerball_new_ball(link_position(ball_spots.empty() ? Link() : ball_spots.back()));
    r.m_step = 3;
    BALL_TIMER = 15;
}

// Called from step 5 whenever the timer has run out, so the five drops come about four seconds
// apart.
void loot() {
    drop_loot(Vec2(180, 850), -9, 200, 0, 0.3f, 0);
    loot_left -= 1;
    BALL_TIMER = 4;
}

void campaign_step(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool done =
            overlay_text_step(dialog_text(dialog_lines::HAMMER_CAPTION, 0).c_str(), 3, "black", true);
        if (done) {
            release_players(true);
            // Goes straight to step 2, since there is no ball to score before the first one is put
            // out.
            r.m_step += 2;
        }
        play_dialog_at(62, Vec2(0, -50), 0, 3, 0, 11, 3, 0);
        break;
    }
    case 1:
        score = int(float(score) + strike_height);
        height_gained = strike_height;
        // Cleared so that a next ball which is never struck adds nothing.
        strike_height = 0;
        // Reaching the target wins at once, even with balls left; the loss needs both a short
        // score and no balls.
        r.m_step = score >= target_score ? 5 : balls_left > 0 ? 2 : 7;
        BALL_TIMER = 3;
        break;
    case 2:
        // Each line waits for its dialog to finish, so the remarks follow one another over many
        // frames. A gain of 200 or less gets no remark of its own.
        if (!comment(62, Vec2(0, -120), 3, -1)) break;
        if (height_gained > 1000 && !comment(101, Vec2(0, -120), 0, 1)) break;
        if (height_gained > 200 && height_gained <= 1000 && !comment(102, Vec2(0, -120), 0, 1)) break;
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
        if (loot_left > 0) {
            loot();
        } else {
            BALL_TIMER = 10;
            score = 0;
            r.m_step = 6;
        }
        break;
    case 6:
        calm_crowd(true);
        if (!play_dialog_at(63, Vec2(0, -50), 2, 3, 0, 11, 3, 0)) break;
        if (score == 0) {
            Node* source = g_sg ? g_sg->world() : nullptr;
            if (SX* sx = SX::instance())
                sx->play_at(5, "aplause_01", source, 100, 1.0f, nullptr, nullptr, &g_effect_volume, false,
                            false);
            score = 1;
        }
        if (crossroad_step("KADISH_small.seria", "KADISH_hammerball.seria"))
            score_it(NEXT_LEVEL.c_str(), 5.0f);
        break;
    case 7:
        if (!play_dialog_at(63, Vec2(0, -50), score > 2000 ? 1 : 0, score > 2000 ? 2 : 1, 0, 11, 3, 0)) break;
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
        score = int(float(score) + strike_height);
        height_gained = strike_height;
        // Step 1 can run for several frames while dialog 103 plays; without this each of them
        // would add the height again.
        strike_height = 0;
        // Unlike the campaign, this mode plays all the balls even after the target is reached, and
        // decides between win and loss only after the last.
        if (balls_left > 0) {
            if (score >= target_score && !comment(103, Vec2(0, -120), 0, 1)) break;
            r.m_step = 2;
        } else {
            r.m_step = score >= target_score ? 5 : 7;
        }
        BALL_TIMER = 3;
        break;
    case 2:
        if (height_gained > 1000) {
            if (!comment(101, Vec2(0, -120), 0, 1)) break;
        } else if (height_gained > 200) {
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
        if (loot_left > 0) {
            loot();
        } else {
            PM* pm = PM::instance();
            // The step changes in the same frame, so the record and its rewards are handed out
            // once, to the first profile only.
            hammerball_record(pm ? pm->get_profile(0) : nullptr, score);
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
    // Moving the old position and angle, not the current ones, gives the ball a starting drift to
    // the left and a spin.
    ball->old_position().x += 4;
    ball->old_angle() -= 0.5f;
    ball->m_spritename = "ball_stone";
    ball->load();
    // A ball the graph refuses is deleted and costs the player none of the balls left.
    if (!sg_add(ball, 0)) {
        delete ball;
        return nullptr;
    }
    ball_link.set(ball);
    balls_left -= 1;
    // Dialogs 101 and 102 are the remarks on height; they must be ready to play again after this
    // ball.
    rewind(101);
    rewind(102);
    return ball;
}

void hammerball_record(Profile* profile, int score) {
    if (!profile) return;
    if (profile->m_hs < score) profile->m_hs = score;
    // Were the built-in score 4000, 4001 would earn the unlock, while 3001 to 4000 would bring
    // only the lesser biography entry below.
    if (score > GAME_HAMMER_SCORE) {
        // The bit marks the unlock as given, so a later score this high brings a random reward
        // instead.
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
    // Counted down after the step, so a wait set in this frame already loses this frame's time.
    BALL_TIMER -= g_game_dt;
    digit_roll(score, score_digits, true);
    digit_roll(target_score, target_digits, true);
    digit_roll(balls_left, balls_left_digits, false);
    crowd_rhythm(g_excitement);
    std::vector<Link> machines;
    for (const PlayerRow& row : g_players) machines.push_back(row.m_creature);
    confine_fighters(machines, true);
}
