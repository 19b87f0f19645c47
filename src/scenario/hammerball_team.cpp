#include "scenario/hammerball_team.h"

#include "actors/polypod.h"
#include "content/bosses.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "physics/scene_access.h"
#include "scenario/stage.h"
#include "scene/fx.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <algorithm>
#include <string>

namespace {

Body* place(Body* ball, Node* mark, int scores) {
    ball->m_importent = true;
    ball->m_scores = scores;
    ball->load();
    if (!sg_insert(ball, mark, false)) {
        delete ball;
        return nullptr;
    }
    return ball;
}

// A small link of the hot pot's burning fuse, added at the end of the world.
Body* fuse_link(const Vec2& at) {
    Body* link = new Body();
    link->set_shape(at.x, at.y, 3, 3, 30, 30, 3);
    link->m_ambient = 0.3f;
    link->m_layer = 0;
    if (!sg_add(link, 0)) {
        delete link;
        return nullptr;
    }
    return link;
}

void spin(Body* ball) {
    ball->old_angle() -= random_float(-0.3f, 0.3f);
}

} // namespace

BallKind team_ball_kind(float r) {
    if (r > 0.92f) return BallKind::gold;
    if (r > 0.78f) return BallKind::glitch;
    if (r > 0.5f) return BallKind::hotpot;
    return BallKind::stone;
}

float team_ball_range(int total_goals) {
    return std::clamp(0.2f * float(total_goals), 0.6f, 1.0f);
}

Body* make_stone_ball(const Vec2& p, Node* mark) {
    Body* ball = new Body();
    ball->set_shape(p.x, p.y, 36, 36, 35, 35, 12);
    ball->m_layer = 3;
    ball->m_spritename = "ball_stone_large";
    ball->m_sharpness = 4.0f;
    ball->m_fxwidth = 14;
    ball->m_fxwidth_opacity = 0.5f;
    spin(ball);
    return place(ball, mark, int(BallKind::stone));
}

Body* make_hotpot_ball(const Vec2& p, Node* mark) {
    Body* pot = new Body();
    pot->set_shape(p.x, p.y, 37, 37, 27, 27, 12);
    pot->m_layer = 3;
    pot->m_spritename = "ball_hotpot";
    pot->m_sharpness = 4.0f;
    pot->m_fxwidth = 14;
    pot->m_fxwidth_opacity = 0.5f;
    pot->m_explosive = 3000;
    pot->m_explosive_timer = 9999;
    spin(pot);
    pot = place(pot, mark, int(BallKind::hotpot));
    if (!pot) return nullptr;
    // The fuse hangs under the pot, its burning tip lowest.
    Body* previous = fuse_link(p + Vec2(0, 50));
    if (!previous) return pot;
    previous->m_meta = 0x4000;
    previous->set_max_health(30);
    previous->m_energy += 10000;
    for (float dy : {40.0f, 30.0f, 20.0f, 10.0f, 0.0f}) {
        Body* link = fuse_link(p + Vec2(0, dy));
        if (!link) return pot;
        link->m_meta = 8;
        link->set_max_health(40);
        link->create_joint(previous, link, 0x101, 10.0f, 0, 1.0f, 0, 0, 0, 0, 0, 0, 0.75f, 1, true, 1000000,
                           false, "", false);
        previous = link;
    }
    pot->create_joint(previous, pot, 0x101, 5.0f, 0, 1.0f, 0, 0, 0, 0, 0, 0, 1.0f, 1, true, 1000000, false,
                      "", false);
    return pot;
}

Body* make_glitch_ball(const Vec2& p, Node* mark) {
    Polypod* glitch = new Polypod();
    glitch->set_shape(p.x, p.y, 25, 25, 30, 30, 8);
    glitch->m_meta = 0x44;
    glitch->m_type = 0x120;
    glitch->m_spasmtype = 10;
    glitch->m_tactics = 0x4400;
    glitch->m_belongs = 7;
    glitch->m_spasm_vitality = 0.9f;
    glitch->m_spasm_dump = 6.0f;
    glitch->m_spasm_shock = 1.5f;
    glitch->set_max_health(20000);
    glitch->m_layer = 3;
    glitch->m_sharpness = 6.0f;
    glitch->m_animationname = "ball_glitch";
    glitch->m_animation_speed = 30;
    glitch->m_fxwidth = 14;
    glitch->m_fxwidth_opacity = 0.5f;
    glitch->m_voice = "vorgal";
    glitch->m_tembr = 1.5f;
    glitch->m_glow = 50;
    glitch->m_glow_max = 75;
    glitch->m_glow_min = 25;
    glitch->m_glowdensity = 15;
    glitch->m_glowcolor = int(0xFF2E8D00u);
    glitch->m_glowcounter = 99;
    if (!place(glitch, mark, int(BallKind::glitch))) return nullptr;
    if (SX* sx = SX::instance())
        glitch->m_sound_level = sx->play_at(15, "zzz_01", glitch, 100, 1.0f, &glitch->m_sound_level,
                                            &glitch->m_sound_level, &g_effect_volume, true, false);
    // Its saw blade spins beside it.
    Body* blade = new Body();
    blade->set_shape(p.x, p.y, 24, 24, 30, 0, 6);
    blade->m_spasmtype = 16;
    if (!sg_insert(blade, glitch, false)) {
        delete blade;
        return glitch;
    }
    blade->set_active(2);
    blade->m_owner.set(glitch);
    blade->m_sharpness = 2.0f;
    blade->m_spritename = "copter_saw_blade";
    blade->m_spritename_glare = "copter_saw_blade_gl";
    blade->m_collisions = 10;
    blade->load();
    blade->m_scale_x = blade->m_scale_y = 0.8f;
    glitch->create_joint(glitch, blade, 0, 0.5f, 0, 1.0f, 0, 0, 0, 0, 0, 0, 0, 5, true, 1000000, false, "",
                         false);
    return glitch;
}

Body* make_gold_ball(const Vec2& p, Node* mark, float robot_health, Link& carrier) {
    Polypod* robot = make_vorgal_robot(p, 1, mark, robot_health, 1.0f, true, true);
    Body* ball = new Body();
    ball->set_shape(p.x, p.y, 20, 20, 70, 70, 8);
    ball->m_meta = 4;
    ball->m_layer = 3;
    ball->m_sharpness = 4.0f;
    ball->m_spritename = ball->m_spritename_glare = "ball_gold";
    ball->m_fxwidth = 18;
    ball->m_fxwidth_opacity = 0.5f;
    ball->m_glow = 150;
    ball->m_glow_max = 210;
    ball->m_glow_min = 90;
    ball->m_glowdensity = 5;
    ball->m_glowcolor = int(0x94FFE557u);
    ball->m_glowcounter = 99;
    ball->m_importent = true;
    ball->m_scores = int(BallKind::gold);
    spin(ball);
    ball->load();
    if (!robot) {
        // No robot to carry it: the ball lies in the field alone.
        if (!sg_insert(ball, mark, false)) {
            delete ball;
            return nullptr;
        }
    } else {
        robot->add(ball, 0);
        ball->take_active();
        carrier.set(robot);
    }
    if (FX* fx = FX::instance()) fx->fire(ball, 41, 0, 0, 50, 9999.0f, nullptr, nullptr, 1.0f);
    return ball;
}

int team_of_player(int index, int players) {
    if (players < 2) return 0;
    return index < players / 2 ? 0 : 1;
}

int round_pay(int round) {
    return 5 * round * round + 5;
}

void pay_round(int round) {
    const int n = round_pay(round);
    STAGE_COINS.append(size_t(n), 'L');
    STAGE_GOLD += 20 * n;
    STAGE_KILLS[0] += 20 * n;
}

void prune_team(std::vector<Link>& team) {
    std::erase_if(team, [](const Link& l) {
        Body* body = as_body(l.get());
        return !body || body->health == 0;
    });
}
