/*
 * Suspends the physics and AI tasks while a menu is up and builds the pieces shown with it:
 * pointers, help lines, the calibration page, the mouse status and the history page. A new piece
 * is configured, handed to the scene and, once accepted, remembered in a link; a refused one is
 * deleted on the spot. Menu mode and cursors each have an owner name, and a call under another
 * name cannot end them. The help popup opens and closes both under one name.
 */
#include "ui/menus.h"

#include "actors/creature.h"
#include "core/dialog_lines.h"
#include "core/hooks.h"
#include "core/input_device.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/players.h"
#include "core/stage.h"
#include "physics/body.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"
#include "ui/replica.h"
#include "ui/slider.h"
#include "ui/ui_level.h"

#include <algorithm>
#include <cstring>

bool g_menu_mode = false;
// The references here and below reach into g_ui_level, so a reset of that structure changes them
// without any call in this code.
std::string& g_menu_name = g_ui_level.menu_name;
std::string& g_cursor_name = g_ui_level.cursor_name;
bool& g_help_allowed = g_ui_level.help_allowed;
std::string& g_dialog_panel_text = g_ui_level.dialog_panel_text;
std::vector<Link>& g_health_panels = g_ui_level.health_panels;
std::vector<Link>& g_help_items = g_ui_level.help_items;
Link (&g_calibration_page)[3] = g_ui_level.calibration_page;
Link g_menu_links[MENU_LINK_COUNT];
int g_menu_return_page = 0;
Link g_slot_links[SLOT_LINK_ROWS][SLOT_LINK_COUNT];

namespace {
// The calibration page's bar stands at the centre; its text keeps this far above it.
constexpr float CALIBRATION_BAR_HEIGHT = 15;
constexpr float CALIBRATION_GAP = 10;

// The tasks a menu holds: the physics and the AI.
bool held_by_menus(const Task* task) {
    return task && (task->m_classname == "CPhysicTask" || task->m_classname == "AITask");
}

void kill_object(Node* node) {
    if (!node) return;
    if (SG* sg = SG::instance()) sg->kill(node);
}

const char* current_level() {
    // A missing hook and a null result both become an empty string, so in_main_menu can pass the
    // result straight to strcmp.
    const char* level = g_application_hooks.current_level ? g_application_hooks.current_level() : nullptr;
    return level ? level : "";
}

bool in_main_menu() {
    return std::strcmp(current_level(), "MENUE.seria") == 0;
}

// The particle trails of a cursor body, at the tip of the arrow.
void add_cursor_trail(Body* cursor) {
    struct Trail {
        const char* path;
        const char* channel;
        int count;
    };
    static const Trail trails[] = {{"Media/Particles/fire2.psi", "fire", 300},
                                   {"Media/Particles/smoke.psi", "smoke", 100},
                                   {"Media/Particles/firework.psi", "energy", 100},
                                   {"Media/Particles/shepa.psi", "shepa", 100}};
    for (const Trail& t : trails) {
        BodyFx fx;
        fx.path = t.path;
        fx.sprite = t.channel;
        fx.position = Vec2(8, 8);
        fx.count = t.count;
        fx.lifetime = 9999;
        cursor->add_fx(fx);
    }
}

// A text box of the help popup: unattached, centred at its position, on the screen.
Replica* help_box(int line) {
    Replica* box = new Replica();
    box->attach(nullptr, 0, dialog_text(dialog_lines::HELP_POPUP, line).c_str(), 999);
    box->set_density(0);
    box->m_layer = 0;
    box->m_gui = true;
    box->m_ambient = 1;
    box->m_centered = 1;
    box->load();
    return box;
}

void place(Body* body, float x, float y) {
    body->position() = Vec2(x, y);
    body->old_position() = Vec2(x, y);
}

// Takes over the box: on false it has been deleted, and the caller must not touch it again.
bool add_help_item(Replica* box) {
    SG* sg = SG::instance();
    if (!sg || !sg->add(box, 0)) {
        delete box;
        return false;
    }
    g_help_items.push_back(Link(box));
    return true;
}

// A column of help lines [first, end) with its left edge at x, from y = -150 down, 15 apart.
void help_column(int first, int end, float left) {
    float y = -150;
    for (int line = first; line < end; ++line) {
        Replica* box = help_box(line);
        const float w = float(box->m_text_width), h = float(box->m_text_height);
        place(box, left + w / 2, y);
        if (add_help_item(box)) y += h + 15;
    }
}
} // namespace

void enter_menu(const char* name) {
    if (Kernel* kernel = Kernel::instance()) {
        // The tasks are gathered first and suspended afterwards, so the kernel's list is not
        // changed while it is being walked.
        std::vector<Task*> held;
        for (const auto& t : kernel->active_tasks())
            if (held_by_menus(t.get())) held.push_back(t.get());
        for (Task* t : held) kernel->suspend_task(t);
    }
    g_menu_mode = true;
    // With a null name the mode is entered but stays unowned, and a later call can still claim it.
    if (name && g_menu_name.empty()) g_menu_name = name;
}

void leave_menu(const char* name) {
    // A given name also fails to match while no owner is stored, so a mode that nobody has claimed
    // is ended by null alone.
    if (name && g_menu_name != name) return;
    if (Kernel* kernel = Kernel::instance()) {
        std::vector<Task*> held;
        for (const auto& t : kernel->suspended_tasks())
            if (held_by_menus(t.get())) held.push_back(t.get());
        for (Task* t : held) kernel->resume_task(t);
    }
    g_menu_mode = false;
    g_menu_name.clear();
}

void set_cursor(int, float ambient, bool glint, const char* sprite, const char* owner) {
    SG* sg = SG::instance();
    Body* last_made = nullptr;
    if (sg && sprite) {
        for (size_t i = 0; i < g_active_devices.size(); ++i) {
            InputDevice* d = g_active_devices[i];
            if (!d) continue;
            // The number is the place in the active list: with the base name "cursor_help" the
            // second device shows "cursor_help_1". If a device's place changes, the next call
            // reloads its sprite.
            const std::string wanted = std::string(sprite) + "_" + std::to_string(i);
            if (Body* cursor = dynamic_cast<Body*>(d->m_cursor.get())) {
                if (cursor->m_spritename != wanted) {
                    cursor->m_spritename = wanted;
                    cursor->load();
                }
                continue;
            }
            Body* pointer = new Body();
            pointer->m_spritename = wanted;
            pointer->m_layer = 0;
            pointer->m_ambient = ambient;
            pointer->m_help_index = 1;
            pointer->m_savable = false;
            pointer->set_density(0);
            place(pointer, g_camera.x, g_camera.y);
            if (!sg->add(pointer, 0)) {
                delete pointer;
                continue;
            }
            pointer->load();
            add_cursor_trail(pointer);
            if (glint) {
                pointer->m_fxwidth = 3;
                pointer->m_fxwidth_opacity = 0.2f;
            }
            d->m_cursor.set(pointer);
            // The device's position has to agree with where the pointer was just placed, or the
            // two would start apart.
            d->m_pos = g_camera;
            last_made = pointer;
        }
    }
    // One sound is played however many pointers were made, and none when just the sprites changed.
    if (last_made)
        if (SX* sx = SX::instance())
            sx->play_at(2, "explo_02", last_made, 20, 1.0f, nullptr, nullptr, &g_effect_volume2, false,
                        false);
    if (owner && g_cursor_name.empty()) g_cursor_name = owner;
}

void clear_cursor(const char* name) {
    if (name && g_cursor_name != name) return;
    // This walks the full device list and not the active one, so a device that went inactive while
    // holding a pointer loses it too.
    for (InputDevice& d : g_input_devices) {
        d.m_hover.set(nullptr);
        if (Node* cursor = d.m_cursor.get()) kill_object(cursor);
        d.m_cursor.set(nullptr);
    }
    g_cursor_name.clear();
}

void show_mouse_status() {
    if (!g_ri_ready) return;
    Button* status = dynamic_cast<Button*>(g_menu_links[7].get());
    Button* label = dynamic_cast<Button*>(g_menu_links[31].get());
    if (!status || !label) return;
    std::string text;
    for (const InputDevice& d : g_input_devices)
        if (d.m_kind == InputDevice::MOUSE)
            text += d.m_is_active ? "{sprite=mouse_on}" : "{sprite=mouse_off}";
    status->m_text = text;
    place(status, 360, 260);
    status->load();
    label->m_text = dialog_text(dialog_lines::MENU_TEXTS, 7);
    label->load();
    // Puts the label's right edge 12 left of the status, both being centred on their positions.
    // With a status 60 wide and a label 100 wide, x is 268: the label ends at 318 and the status
    // begins at 330. Both widths are read after load, which lays out the text.
    const float x = 360 - float(status->m_text_width) / 2 - float(label->m_text_width) / 2 - 12;
    place(label, x, 260);
}

bool show_help_popup() {
    Creature* player = dynamic_cast<Creature*>(player_creature());
    // This test must come before enter_menu below, which sets g_menu_mode. A second call while the
    // popup is up therefore adds no second set of texts.
    if (g_help_allowed && !g_menu_mode && player && !player->m_ai) {
        Replica* title = help_box(0);
        place(title, 0, -200);
        add_help_item(title);
        help_column(1, 7, -170);
        help_column(7, 10, 30);
    }
    if (!in_main_menu()) set_cursor(0, 0.5f, true, "cursor_help", "HELP");
    enter_menu("HELP");
    return true;
}

void close_help() {
    for (Link& l : g_help_items) kill_object(l.get());
    g_help_items.clear();
    if (!in_main_menu()) clear_cursor("HELP");
    // If another menu already owned the mode when the popup opened, this has no effect and that
    // menu keeps holding the game.
    leave_menu("HELP");
}

bool show_calibration_page() {
    SG* sg = SG::instance();
    Replica* text = new Replica();
    text->attach(nullptr, 0, dialog_text(dialog_lines::CALIBRATION_PAGE, 0).c_str(), 999);
    place(text, 0, -50);
    text->m_z = 1.0f;
    text->m_gui = true;
    text->load();
    // The box hangs down from its place, its frame 12 pixels about the text; the text says how to
    // calibrate in a few lines, so a taller box is raised until it ends clear above the bar.
    const float frame = text->m_back_mesh ? 12.0f : 0.0f;
    const float box_height = float(text->m_text_height) + 2 * frame;
    // A box up to 32.5 high stays at -50. One of 84 (text 60, frame 12 twice) is raised to -101.5,
    // so it ends at -17.5, which is 10 above the bar's top edge at -7.5.
    const float top = std::min(-50.0f, -CALIBRATION_BAR_HEIGHT / 2 - CALIBRATION_GAP - box_height);
    place(text, 0, top);
    if (sg && sg->add(text, 0))
        g_calibration_page[0].set(text);
    else
        delete text;

    Slider* count = new Slider();
    count->setup(0, 0, 96, CALIBRATION_BAR_HEIGHT, "slider1_free", "slider1_focus", "slider1_click", 2, 1.0f,
                 "MENUE_CALIBRATION_COUNT", "");
    count->m_spritename_slider = "slider1_slider";
    count->m_z = 1.0f;
    count->m_gui = true;
    count->m_min = 0;
    count->m_max = 200;
    count->m_overmax = 200;
    count->m_value = 0;
    count->m_color = 0x333333;
    count->m_shift_x = -100;
    count->load();
    if (sg && sg->add(count, 0))
        g_calibration_page[1].set(count);
    else
        delete count;
    clear_cursor(nullptr);
    return true;
}

// Progress 1 to 5 opens one page, 6 to 12 two, 13 to 17 three, and 18 or more four.
int history_page_count(int stages_max) {
    if (stages_max >= 18) return 4;
    if (stages_max > 12) return 3;
    if (stages_max > 5) return 2;
    if (stages_max > 0) return 1;
    return 0;
}

void show_history_page(int page) {
    kill_object(g_menu_links[19].get());
    g_menu_links[19].set(nullptr);
    const int n = history_page_count(g_stage_record);
    if (n <= 0) return;
    // A single step of wrapping, enough for pages from -n to 2n - 1: with three pages, 3 becomes 0
    // and -1 becomes 2.
    if (page > n - 1) page -= n;
    if (page < 0) page += n;
    SG* sg = SG::instance();
    Replica* text = new Replica();
    text->attach(nullptr, 2, dialog_text(dialog_lines::HISTORY_PAGES, page).c_str(), 999);
    place(text, 0, -100);
    text->m_backname.clear();
    text->m_align = 2;
    text->m_gui = false;
    text->m_opacity = 0;
    text->load();
    if (sg && sg->add(text, 0))
        g_menu_links[19].set(text);
    else
        delete text;
    if (n <= 1) return;
    // An existing button is kept and just given the next page. That number may equal n, which the
    // wrap above turns back into page 0.
    if (Button* button = dynamic_cast<Button*>(g_menu_links[11].get())) {
        button->m_action = page + 1;
        return;
    }
    Button* button = new Button();
    button->setup(0, 159, 68, 25, "button3_free", "button3_focus", "button3_click", 2, 1.0f, "MENUE_HISTORY",
                  dialog_text(dialog_lines::MENU_TEXTS, 94).c_str());
    button->m_action = page + 1;
    button->m_color = 0xFFFFFF; // white letters: black ones are lost on the purple picture
    button->m_z = 1.0f;
    button->m_gui = false;
    button->m_opacity = 0;
    button->load();
    if (sg && sg->add(button, 0))
        g_menu_links[11].set(button);
    else
        delete button;
}
