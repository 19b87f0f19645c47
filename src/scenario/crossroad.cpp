/*
 * Drives the choice screen as a small state machine that is called once per frame and keeps its
 * place in CROSSROAD_STEP. The widgets and the hover flags live in g_scenario_level and are
 * reached through the two references below, so they last from frame to frame. set_up fills them
 * once when the fade is done, step 1 animates them and watches the pointer, and close_crossroad
 * empties them. Step 1 holds until the counter is changed from outside crossroad_step. A widget
 * the scene refused leaves a null link, which the per-frame code tolerates.
 */
#include "scenario/crossroad.h"

#include "core/dialog_lines.h"
#include "core/hooks.h"
#include "core/input_device.h"
#include "core/kernel.h"
#include "core/language.h"
#include "core/stage.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scenario/cutscenes.h"
#include "scenario/stage.h"
#include "scenario/transition_steps.h"
#include "scene/sound_levels.h"
#include "scene/sprite.h"
#include "scene/sx.h"
#include "ui/button.h"
#include "ui/menus.h"
#include "ui/replica.h"

#include <algorithm>

namespace {

// Indexes into pieces. The hover flags run in another order: button 1, caption 1, button 2,
// caption 2.
enum { TITLE, BUTTON1, BUTTON2, CAPTION1, CAPTION2 };

Link (&pieces)[5] = g_scenario_level.crossroad;
bool (&hover)[4] = g_scenario_level.crossroad_hover;

Body* piece(int i) {
    return as_body(pieces[i].get());
}

void grow(int i, float by) {
    if (Body* b = piece(i)) b->m_opacity = std::min(1.0f, b->m_opacity + by);
}

// A note of the screen, from the world layer: heard at full volume wherever the camera is.
void note(const char* name) {
    if (SX* sx = SX::instance())
        sx->play_at(8, name, g_sg ? g_sg->world() : nullptr, 100, 1.0f, nullptr, nullptr, &g_effect_volume,
                    false, false);
}

// The first device present decides alone, even when it hovers over nothing.
Node* under_pointer() {
    for (InputDevice* d : g_active_devices)
        if (d) return d->m_hover.get();
    return nullptr;
}

Button* make_button(int set, int choice, const std::string& level) {
    Button* b = new Button();
    // Choice first, then set: choice 1 of set 2 uses "CROSS_12".
    const std::string sprite = "CROSS_" + std::to_string(choice) + std::to_string(set);
    b->setup(0, choice == 1 ? -30.0f : 30.0f, 150, 170, sprite.c_str(), "", "", 0, 1.0f, "CROSS", "");
    b->m_gui = true;
    b->m_opacity = 0;
    b->m_ambient = 1;
    b->m_param3 = level;
    b->load();
    // The size is known only after load(). Taking the position as the centre, choice 1 has its
    // right edge at x = 5 and its top at -130, while choice 2 has its left edge at -5 and its
    // bottom at 190. Without a sprite the place given to setup() stays.
    if (b->m_sprite) {
        const float w = b->m_sprite->width(), h = b->m_sprite->height();
        const Vec2 at = choice == 1 ? Vec2(5 - w / 2, h / 2 - 130) : Vec2(w / 2 - 5, 190 - h / 2);
        b->position() = b->old_position() = at;
    }
    if (!sg_add(b, 0)) {
        delete b;
        return nullptr;
    }
    return b;
}

Replica* make_caption(int set, int choice, const std::string& level) {
    Replica* r = new Replica();
    const std::string text = dialog_text(dialog_lines::CROSSROAD_CHOICES, 2 * set + choice - 1);
    r->attach(nullptr, 0, text.c_str(), 9999);
    r->m_name = "CROSS";
    r->m_param3 = level;
    r->m_opacity = 0;
    r->m_gui = true;
    r->load();
    // The text width is read after load(). A caption 120 wide is centred at x = 60 for choice 1
    // and at -60 for choice 2, so both meet the middle line.
    const float half = float(r->m_text_width) / 2;
    const Vec2 at = choice == 1 ? Vec2(half, -90) : Vec2(-half, 130);
    r->position() = r->old_position() = at;
    if (!sg_add(r, 0)) {
        delete r;
        return nullptr;
    }
    return r;
}

void set_up(const std::string& choice1, const std::string& choice2) {
    g_help_allowed = false;
    freeze_players(0, false);
    set_cursor(1, 1.0f, true, "cursor_editor", "CROSSROAD");
    // A missing hook and a null name both end as an empty string, which selects set 0.
    const char* level = g_application_hooks.current_level ? g_application_hooks.current_level() : "";
    const int set = crossroad_set(level ? level : "");

    Body* title = new Body();
    title->set_shape(0, -165, 200, 34, 0, 0, -1);
    title->m_spritename = localized_name("what_next");
    title->m_opacity = 0;
    title->m_ambient = 1;
    title->m_gui = true;
    title->load();
    if (sg_add(title, 0))
        pieces[TITLE].set(title);
    else
        delete title;
    pieces[BUTTON1].set(make_button(set, 1, choice1));
    pieces[BUTTON2].set(make_button(set, 2, choice2));
    pieces[CAPTION1].set(make_caption(set, 1, choice1));
    pieces[CAPTION2].set(make_caption(set, 2, choice2));
    // True means the pointer was not there in the last frame, so the first arrival already sounds.
    for (bool& h : hover) h = true;
}

// A choice's note when the pointer arrives on its button or caption, and its caption's glare.
void hover_choice(Node* h, int button, int caption, bool& button_flag, bool& caption_flag,
                  const char* sound) {
    Node* b = pieces[button].get();
    Node* c = pieces[caption].get();
    if (b) {
        if (h == b && button_flag) note(sound);
        // The flags are updated after the test, so a note plays once per arrival and not in every
        // frame.
        button_flag = h != b;
    }
    if (Body* cap = as_body(c)) {
        if (h == c && caption_flag) note(sound);
        // Being on the button also clears the caption's flag: moving from button to caption is
        // silent, while moving from caption to button plays the note again.
        caption_flag = h != b && h != c;
        cap->m_glare1 = (h == b || h == c) ? 1.0f : 0.0f;
    }
}

} // namespace

int crossroad_set(const std::string& level_file) {
    // MELKA's crossroad is met at the bazaar's farewell.
    if (level_file == "MELKA_training_humid.seria" || level_file == "MELKA_bazaar.seria") return 1;
    if (level_file == "HAMMERBALL.seria") return 2;
    return 0; // GAIAR_training.seria and any other
}

bool crossroad_step(const std::string& choice1, const std::string& choice2) {
    switch (CROSSROAD_STEP) {
    case 0:
        // The counter moves on in the same branch, so set_up runs once, in the frame the fade
        // reports that it is done.
        if (overlay_fade_step(1.0f, "black")) {
            set_up(choice1, choice2);
            CROSSROAD_STEP = 1;
        }
        return false;
    case 1: {
        // In real time the title takes 3 seconds to appear, the captions 4 and the buttons 5.
        grow(TITLE, g_real_dt / 3);
        grow(BUTTON1, g_real_dt * 0.2f);
        grow(BUTTON2, g_real_dt * 0.2f);
        grow(CAPTION1, g_real_dt * 0.25f);
        grow(CAPTION2, g_real_dt * 0.25f);
        Node* h = under_pointer();
        hover_choice(h, BUTTON1, CAPTION1, hover[0], hover[1], "note_01");
        hover_choice(h, BUTTON2, CAPTION2, hover[2], hover[3], "note_02");
        return false;
    }
    case 99:
        // The counter is left at 99, so the caller has to act on this first true.
        close_crossroad();
        return true;
    default:
        return false;
    }
}

void close_crossroad() {
    for (Link& l : pieces) {
        sg_kill(l.get());
        l.set(nullptr);
    }
}
