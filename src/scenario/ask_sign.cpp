/*
 * Hangs a sign over an object and starts its dialog when the player comes near. Both step
 * functions are meant to run every frame: they check first whether the dialog has finished, then
 * place the sign, run the quiet time down by g_game_dt and start the dialog only while no speech
 * bubble is up. ask_sign_step counts in g_scenario_level.sign_fade, one value for its signs
 * together, while prompt_near_object uses the dialog's own pause timer.
 */
#include "scenario/ask_sign.h"

#include "core/kernel.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scenario/script_dialogs.h"
#include "scenario/stage.h"
#include "ui/dm.h"
#include "ui/replica.h"

#include <algorithm>

namespace {

// How long the sign stays away after its lines, the last second fading in.
constexpr float SIGN_FADE = 20.0f;

// The sign over the body, made when the marker holds none and placed every call; null when it could
// not be added to the level.
Body* place_sign(Body* object, Link& marker, const std::string& animation) {
    // The y axis points down, so subtracting lifts the sign: a body of radius 30 has it 50 above
    // its centre.
    const Vec2 at(object->position().x, object->position().y - (object->mesh_radius() + 20));
    Body* sign = as_body(marker.get());
    if (!sign) {
        sign = new Body();
        sign->set_shape(at.x, at.y, 10, 10, 0, 0, -1);
        sign->m_animationname = animation;
        sign->m_layer = 0; // it touches nothing
        sign->m_ambient = 1;
        sign->load();
        if (!sg_add(sign, 0)) {
            delete sign;
            return nullptr;
        }
        // The marker is set only after the level took the sign, so a failed call tries afresh next
        // time.
        marker.set(sign);
    }
    sign->position() = sign->old_position() = at;
    // Full opacity is the starting point of each call; the callers lower it afterwards.
    sign->m_opacity = 1;
    return sign;
}

bool within(Node* player, const Vec2& at, float range) {
    Body* body = as_body(player);
    if (!body) return false;
    const Vec2 d(body->position().x - at.x, body->position().y - at.y);
    return d.x * d.x + d.y * d.y < range * range;
}

} // namespace

bool ask_sign_step(Node* object, int index, int first, int last, Link& marker, float range) {
    Body* body = as_body(object);
    if (!body) return true;
    Node* player = sign_player();
    // Without a player the step keeps waiting, whereas a missing object or dialog ends it so the
    // script can go on.
    if (!player) return false;
    Dialog* dialog = script_dialog(index);
    if (!dialog) return true;
    if (dialog->has_passed(last)) {
        g_scenario_level.sign_fade = SIGN_FADE;
        return true;
    }
    Body* sign = place_sign(body, marker, "ask_sign");
    float& fade = g_scenario_level.sign_fade;
    if (fade > 0) {
        fade -= g_game_dt;
        // At 20 the value is -19 and clamps to hidden; at 0.25 it is 0.75. The countdown holds
        // back only the sign, not the dialog below.
        if (sign) sign->m_opacity = std::clamp(1 - fade, 0.0f, 1.0f);
    }
    if (fade < 0) fade = 0;
    if (dialog->m_play_state == 1) {
        if (sign) sign->m_opacity = 0;
        return false;
    }
    if (!g_speech_bubble.get() && within(player, body->position(), range))
        dialog->play_on(body, first, last, 0, 0, false);
    return false;
}

int prompt_near_object(Node* object, int index, int first, Link& marker, float range,
                       const std::string& animation) {
    Body* body = as_body(object);
    Dialog* dialog = script_dialog(index);
    Node* player = sign_player();
    if (!body || !dialog || !player) return 0;
    if (dialog->has_passed(-1)) {
        const int answer = dialog->m_result;
        // Cleared so that one answer is reported only once. Results other than 2 and 4 fall
        // through to the quiet time.
        dialog->m_result = 0;
        if (answer == 2 || answer == 4) return answer;
    }
    Body* sign = place_sign(body, marker, animation);
    if (dialog->m_pause_timer != 0) {
        dialog->m_pause_timer -= g_game_dt;
        if (dialog->m_pause_timer < 0) {
            // When the pause runs out the dialog goes back to its first line, ready for the next
            // question.
            dialog->m_pause_timer = 0;
            dialog->m_line = 0;
        }
        if (sign) sign->m_opacity = std::clamp(1 - dialog->m_pause_timer, 0.0f, 1.0f);
        return 0;
    }
    if (dialog->m_play_state == 1) {
        if (sign) sign->m_opacity = 0;
        return 1;
    }
    if (g_speech_bubble.get()) return 0;
    if (within(player, body->position(), range)) dialog->play_on(body, first, -1, 0, 0, false);
    return 1;
}
