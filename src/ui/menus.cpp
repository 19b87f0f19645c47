#include "ui/menus.h"

#include "core/input_device.h"
#include "physics/body.h"
#include "scene/sg.h"
#include "scene/sky.h"

#include <string>

// Stand-in until the menus are built: plain pointer bodies without trail or sound.
void set_cursor(int, float ambient, bool, const char* sprite, const char*) {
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

// Stand-in until the menus are built: the status text, help box and its removal do nothing yet.
void show_mouse_status() {}
void show_help_popup() {}
void close_help() {}
