#include "ui/registration.h"

#include "actors/creature.h"
#include "actors/item_hooks.h"
#include "physics/scene_access.h"
#include "ui/dm.h"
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

std::string dialog_text(int table, int line) {
    std::string out;
    if (DM* dm = DM::instance()) dm->get_text(out, line, table);
    return out;
}

// An item's tooltip: a text box that follows the item.
Body* open_tooltip(Body* item, const std::string& text) {
    Replica* box = new Replica();
    box->attach(item, 0, text.c_str(), 999999.0f);
    box->m_maxlength = 165;
    box->load();
    if (!sg_add(box, 0)) {
        delete box;
        return nullptr;
    }
    return box;
}

void item_react(Body* a, Body* b, int code, float amount, float extra) {
    react(code, a, b, amount, extra);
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

// A body's help: line `help_index` of the help texts, kept until closed.
Body* new_help_bubble(Body* body, int help_index) {
    Replica* bubble = new Replica();
    std::string text;
    if (DM* dm = DM::instance()) dm->get_text(text, help_index, 124);
    bubble->attach(body, 2, text.c_str(), 999999);
    bubble->load();
    return bubble;
}

} // namespace

void register_ui_classes() {
    // Stand-in: nothing of this folder is made by class code yet; Button, Replica, Lable, Slider and Dialog
    // join here as they are built.
    install_ui_input_hooks();
    g_dress_speech_bubble = dress_speech_bubble;
    g_item_hooks.text = dialog_text;
    g_item_hooks.open_tooltip = open_tooltip;
    g_item_hooks.react = item_react;
    g_body_hooks.react = react;
    g_body_hooks.new_speech_bubble = new_speech_bubble;
    g_body_hooks.new_help_bubble = new_help_bubble;
}
