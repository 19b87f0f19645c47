#include "ui/registration.h"

#include "actors/creature.h"
#include "physics/body_hooks.h"
#include "ui/reactions.h"
#include "ui/replica.h"
#include "ui/ui_input.h"

namespace {

// A creature's speech bubble: centred text beside its portrait, on its background.
void dress_speech_bubble(Body* bubble, int portray, int background) {
    if (!is_a(bubble, REPLICA_CODE)) return;
    Replica* r = static_cast<Replica*>(bubble);
    r->m_centered = true;
    r->m_maxlength = 190;
    r->m_portray = portray;
    r->m_background = background;
}

// A body's speech bubble: closed by a click, lines of at most 190.
Body* new_speech_bubble(Body* speaker, const char* text, float lifetime) {
    Replica* bubble = new Replica();
    bubble->attach(speaker, 0, text, lifetime);
    bubble->m_maxlength = 190;
    bubble->m_close_on_click = true;
    bubble->load();
    return bubble;
}

} // namespace

void register_ui_classes() {
    // Stand-in: nothing of this folder is made by class code yet; Button, Replica, Lable, Slider and Dialog
    // join here as they are built.
    install_ui_input_hooks();
    g_dress_speech_bubble = dress_speech_bubble;
    g_body_hooks.react = react;
    g_body_hooks.new_speech_bubble = new_speech_bubble;
}
