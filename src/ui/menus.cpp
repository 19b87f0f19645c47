#include "ui/menus.h"

#include "core/input_device.h"
#include "core/kernel.h"
#include "physics/body.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/render_state.h"
#include "ui/ui_level.h"

bool g_menu_mode = false;
std::string& g_menu_name = g_ui_level.menu_name;
std::string& g_cursor_name = g_ui_level.cursor_name;
bool& g_help_allowed = g_ui_level.help_allowed;
std::string& g_dialog_panel_text = g_ui_level.dialog_panel_text;
std::vector<Link>& g_health_panels = g_ui_level.health_panels;

namespace {
// The tasks a menu holds: the physics and the AI.
bool held_by_menus(const Task* task) {
    return task && (task->m_classname == "CPhysicTask" || task->m_classname == "AITask");
}
} // namespace

void enter_menu(const char* name) {
    if (g_menu_mode) return;
    if (Kernel* kernel = Kernel::instance()) {
        std::vector<Task*> held;
        for (const auto& t : kernel->active_tasks())
            if (held_by_menus(t.get())) held.push_back(t.get());
        for (Task* t : held) kernel->suspend_task(t);
    }
    g_menu_mode = true;
    g_menu_name = name ? name : "";
}

void leave_menu(const char* name) {
    if (!g_menu_name.empty() && (!name || g_menu_name != name)) return;
    if (Kernel* kernel = Kernel::instance()) {
        std::vector<Task*> held;
        for (const auto& t : kernel->suspended_tasks())
            if (held_by_menus(t.get())) held.push_back(t.get());
        for (Task* t : held) kernel->resume_task(t);
    }
    g_menu_mode = false;
    g_menu_name.clear();
}

// Stand-in until the menus are built: plain pointer bodies without trail or sound.
void set_cursor(int, float ambient, bool, const char* sprite, const char* owner) {
    if (owner) g_cursor_name = owner;
    SG* sg = g_sg;
    if (!sg || !sprite) return;
    for (size_t i = 0; i < g_active_devices.size(); ++i) {
        InputDevice* d = g_active_devices[i];
        if (!d || d->m_cursor.get()) continue;
        Body* pointer = new Body();
        pointer->m_spritename = std::string(sprite) + "_" + std::to_string(i);
        pointer->m_ambient = ambient;
        pointer->m_help_index = 1;
        pointer->m_layer = 0;
        pointer->m_savable = false;
        if (pointer->m_state) pointer->m_state->m_pos = pointer->m_state->m_prev_pos = g_camera;
        if (!sg->add(pointer)) {
            delete pointer;
            continue;
        }
        pointer->load();
        d->m_cursor.set(pointer);
        d->m_pos = g_camera;
    }
}

void clear_cursor(const char* name) {
    if (name && g_cursor_name == name) g_cursor_name.clear();
}

// Stand-in until the menus are built: the status text and the help box show nothing yet.
void show_mouse_status() {}
void show_help_popup() {}

void close_help() {
    if (g_menu_name == "HELP") leave_menu("HELP");
}

void show_calibration_page() {}
