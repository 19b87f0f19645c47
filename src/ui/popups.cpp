/*
 * Puts short-lived text into the running scene: a number thrown off a body, or a bubble at a
 * speaker. Both paths turn the body's local origin into a world point, build the object on the
 * heap and offer it to the SG. A refused object is deleted here, so ownership passes on only when
 * the SG accepts it. The phrase counter picks the bubble's line and is the state kept between
 * calls.
 */
#include "ui/popups.h"

#include "core/config.h"
#include "core/dialog_lines.h"
#include "core/mesh.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "scene/sg.h"
#include "ui/lable.h"
#include "ui/replica.h"

#include <algorithm>
#include <string>

int g_phrase_counter = 0;

unsigned popup_color(int kind, bool on_player) {
    switch (kind) {
    case 2:
        return on_player ? 0x3C78B6u : 0xD878F4u;
    case 3:
        return on_player ? 0x36D945u : 0x9DD936u;
    default:
        return on_player ? 0x3C78B6u : 0xB50000u;
    }
}

float popup_max_scale(int kind) {
    return kind == 2 ? 5.0f : 4.0f;
}

void popup_number(int kind, int value, Body* body, const Vec2& force) {
    if (!DBG_LABLES || value == 0 || !body || !body->m_state) return;
    SG* sg = SG::instance();
    if (!sg) return;
    Vec2 p(0, 0);
    body->local_to_world(p);
    const float jitter = g_engine ? g_engine->random_float(-3, 3) : 0.0f;
    // A third of the value, held between 1 and the kind's cap: 9 gives 3, while 30 gives 5 for
    // kind 2 and 4 for the others.
    const float scale = std::clamp(float(value) / 3.0f, 1.0f, popup_max_scale(kind));
    Lable* label = new Lable();
    label->setup(p.x + jitter, p.y, 2, scale, std::to_string(value).c_str(), 5.0f,
                 popup_color(kind, is_a(body, PC_CODE)), 0);
    label->load();
    label->m_gui = false;
    label->m_dump = label->m_mass;
    label->add_force(force);
    if (!sg->add(label, 0)) delete label;
}

void say_phrase(Body* speaker) {
    if (!speaker || !speaker->m_state) return;
    SG* sg = SG::instance();
    Vec2 p(0, 0);
    speaker->local_to_world(p);
    Replica* bubble = new Replica();
    bubble->attach(nullptr, 0, dialog_text(dialog_lines::SMALL_TALK, g_phrase_counter).c_str(), 999);
    bubble->set_density(0);
    bubble->m_layer = 0;
    bubble->m_gui = false;
    bubble->m_z = speaker->m_z;
    bubble->m_ambient = speaker->m_ambient;
    bubble->m_spritename = "empty";
    bubble->m_centered = 1;
    bubble->load();
    if (bubble->m_mesh)
        bubble->m_mesh->make_ellipse(4, float(bubble->m_text_width) * 0.75f,
                                     float(bubble->m_text_height) * 0.75f);
    if (!sg || !sg->insert(bubble, speaker, true)) {
        delete bubble;
    } else {
        // Both positions get the same point, so the placement itself leaves no difference between
        // them.
        bubble->position() = p;
        bubble->old_position() = p;
    }
    // The step is taken even when the bubble was refused, so the next call moves on to another
    // line.
    g_phrase_counter += g_engine ? g_engine->random_int(1, 3) : 1;
    // From 8 the largest step gives 11, which wraps to 3; 8 itself is kept, and a wrap lands on 1
    // to 3.
    if (g_phrase_counter > PHRASE_WRAP) g_phrase_counter -= PHRASE_WRAP;
}
