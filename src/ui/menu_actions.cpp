#include "ui/menu_actions.h"

#include "ui/button.h"
#include "ui/replica.h"

// Stand-in until the menu actions are built: of the names only "MENUE_DIALOG" acts (the OK and Cancel
// buttons of a box close it with their m_action); the rest do nothing.
void menu_click(Button* widget, InputDevice*) {
    if (!widget || widget->m_name != "MENUE_DIALOG") return;
    if (is_a(widget->m_master.get(), REPLICA_CODE))
        static_cast<Replica*>(widget->m_master.get())->close(widget->m_action);
}

void menu_focus(Button*, InputDevice*) {}
void menu_free(Button*) {}
void menu_apply_value(Button*, InputDevice*) {}
void menu_show_value(Button*) {}
void menu_dialog_result(Button*, int) {}
void name_entry_accept(Button*) {}
void name_entry_cancel(Button*) {}
