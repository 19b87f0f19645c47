#include "scenario/scene_interface.h"

// The intro: a gold flying machine falls from the sky in slow motion past two captions, breaks apart and
// explodes on the ground; then the screen goes black and the first training ground loads.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST6: entry 0: the gold machine that falls.
std::vector<Link>& falling_machine = LIST6;

constexpr float FALL_SPEED_X = -200, FALL_SPEED_Y = 480, SPIN = 24;

Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}

void build() {
    g_camera = Vec2(3274, -8000);
    g_camera_follow = 0.5f;
    Body* machine = new Body();
    machine->m_meta = 0x44;
    machine->set_shape(g_camera.x, g_camera.y, 15, 24, DBG_DENSITY_HAMMER, DBG_DENSITY_HAMMER, -1);
    machine->m_animationname = "copter_gold_01";
    machine->m_spritename_glare = "copter_gold_01_gl";
    machine->m_animation_speed = 100;
    machine->load();
    machine->set_max_health(10);
    if (!sg_add(machine, 0)) {
        delete machine;
        machine = nullptr;
    }
    if (machine) {
        machine->add_overlay("copter_gold_01");
        machine->m_energy = 100000;
        machine->m_explosive = 20000;
        machine->m_explosive_timer = 9999;
        const float w = machine->m_mesh ? machine->m_mesh->m_width : 15;
        const float h = machine->m_mesh ? machine->m_mesh->m_height : 24;
        if (FX* fx = FX::instance())
            for (int i = 0; i < 3; ++i) {
                const float x = random_float(-0.6f * w, 0.6f * w), y = random_float(-0.6f * h, 0.6f * h);
                fx->fire(machine, 7, x, y, 400, 30.0f, nullptr, nullptr, 1.0f);
                fx->fire(machine, 2, x, y, 200, 30.0f, nullptr, nullptr, 1.0f);
            }
        if (SX* sx = SX::instance())
            sx->play_at(17, "wind_02", scene_root_first(), 100, 3.0f, nullptr, nullptr, &g_effect_volume,
                        true, false);
        falling_machine.emplace_back(machine);
    }
    DAY_TIME = 5;
    spawn_clouds();
    LEVEL_INIT = true;
}

void slow_motion(float scale) {
    CORE_TIMEWRAP = scale;
    g_slowmo_timer = 3;
}

void caption_dialog() {
    play_dialog_at(46, Vec2(320, 240), 0, -1, 0, 0, 0, 0);
}

// A caption on black, the effects half as loud meanwhile; true once it has been shown.
bool caption(int line, float seconds) {
    g_effect_volume = 0.5f * SFX_VOLUME;
    const std::string text =
        line < 0 ? std::string("{time=0.25} ") : dialog_text(dialog_lines::INTRO_CAPTIONS, line);
    const bool done = overlay_text_step(text.c_str(), seconds, "black", false);
    caption_dialog();
    return done;
}

} // namespace

void scene_intro(Script_ID& record) {
    if (!LEVEL_INIT) build();
    Body* machine = falling_machine.empty() ? nullptr : as_body(falling_machine[0].get());
    if (!machine) record.m_step = std::max(record.m_step, 6);
    const float y = machine ? machine->position().y : 0;
    auto follow = [&] { g_camera_watch[0].set(machine); };
    switch (record.m_step) {
    case 0:
        if (overlay_text_step("{time=0.25} ", 3.0f, "black", false)) record.m_step = 1;
        caption_dialog();
        break;
    case 1:
        if (y <= -5500) {
            g_effect_volume = SFX_VOLUME;
            slow_motion(0.3f);
            follow();
        } else {
            if (caption(0, 1.0f)) record.m_step = 2;
            follow();
        }
        break;
    case 2:
        if (y > -5000) {
            machine->crumble();
            record.m_step = 3;
        }
        follow();
        slow_motion(0.3f);
        break;
    case 3:
        if (y <= -3000) {
            g_effect_volume = SFX_VOLUME;
            slow_motion(0.3f);
            follow();
        } else {
            if (caption(1, 1.0f)) record.m_step = 4;
            follow();
        }
        break;
    case 4:
        if (y > -600) record.m_step = 5;
        follow();
        slow_motion(0.3f);
        break;
    case 5:
        if (y > 0) {
            machine->destroy();
            if (SX* sx = SX::instance())
                sx->play_at(2, "explo_01", scene_root_first(), 100, 1.0f, nullptr, nullptr, &g_effect_volume,
                            false, false);
            record.m_step = 6;
        }
        follow();
        slow_motion(0.1f);
        break;
    case 6:
        CORE_TIMEWRAP = 1;
        g_slowmo_timer = 0;
        // The intro leads on by itself: two seconds on the wreck, then black, then the training ground.
        TIMER += g_real_dt;
        if (TIMER >= 2 && overlay_fade_step(3.0f, "black")) set_level_to_load("GAIAR_training.seria");
        break;
    default:
        break;
    }
    machine = falling_machine.empty() ? nullptr : as_body(falling_machine[0].get());
    if (machine) {
        machine->old_position() = machine->position() - Vec2(FALL_SPEED_X, FALL_SPEED_Y) * g_game_dt;
        machine->old_angle() = machine->angle() - SPIN * g_game_dt;
    }
}
