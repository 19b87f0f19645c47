#include "ui/menus.h"

#include "core/kernel.h"
#include "ui/slowmo.h"

bool g_menu_mode = false;
std::string g_menu_name;
std::string g_cursor_name;
Link g_speech_bubble;
bool g_help_allowed = true;
float g_dialog_panel[3] = {0, 0, 0};
std::string g_dialog_panel_text;
float g_title_card_timer = 0;
float g_big_letters_timer = 0;
std::vector<Link> g_health_panels;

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

void set_cursor(int, float, bool, const char*, const char* name) {
    if (name) g_cursor_name = name;
}

void clear_cursor(const char* name) {
    if (name && g_cursor_name == name) g_cursor_name.clear();
}

void close_help() {
    if (g_menu_name == "HELP") leave_menu("HELP");
}

void show_calibration_page() {}

void ui_level_reset() {
    g_dialog_panel[0] = g_dialog_panel[1] = g_dialog_panel[2] = 0;
    g_dialog_panel_text.clear();
    g_help_allowed = true;
    g_menu_name.clear();
    g_cursor_name.clear();
    g_slowmo_timer = 0;
    g_title_card_timer = 0;
    g_big_letters_timer = 0;
    g_health_panels.clear();
}
