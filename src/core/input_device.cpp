/*
 * Turns one device's raw motion, buttons and wheel into calls on whatever listens: the profile in
 * its slot, the hovered object, an open speech bubble and the tool layer. Callers fill m_motion or
 * m_wheel first and then call move or scroll; activate and deactivate keep g_active_devices and
 * m_is_active in step. Services of the upper folders are reached through hook tables, so each
 * entry is tested before its call. Once the pointers have moved, scroll_view_by_cursors shifts the
 * camera after them.
 */
#include "core/input_device.h"

#include "core/calibration.h"
#include "core/config.h"
#include "core/hooks.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "core/log.h"
#include "core/node.h"
#include "core/pm.h"
#include "engine/engine.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>

std::deque<InputDevice> g_input_devices;
std::vector<InputDevice*> g_active_devices;
bool g_join_locked = true;
// Another name for the level state's own field, so a write through either is seen by both.
bool& g_cursor_scroll = g_core_level.cursor_scroll;
int g_system_mouse_speed = 10;

namespace {
// Records made while there is no engine share serial 0.
int draw_serial() {
    return g_engine ? g_engine->random_int(-2000000000, 2000000000) : 0;
}

Node* speech_bubble() {
    return g_widget_hooks.speech_bubble ? g_widget_hooks.speech_bubble() : nullptr;
}

// The profile the device drives: its slot indexes PM's profile list.
Profile* device_profile(const InputDevice& d) {
    PM* pm = PM::instance();
    if (!pm || d.m_slot < 0 || size_t(d.m_slot) >= pm->profiles().size()) return nullptr;
    return pm->profiles()[size_t(d.m_slot)];
}

// A zero game step means that game time stands still. Buttons and the wheel are then kept from the
// profile, but move still steers it.
bool game_runs() {
    return g_game_dt != 0;
}
} // namespace

Vec2 input_screen_center() {
    if (g_scene_graph_hooks.screen_center) return g_scene_graph_hooks.screen_center();
    return Vec2(float(GFX_SCREEN_WIDTH) * 0.5f, float(GFX_SCREEN_HEIGHT) * 0.5f);
}

bool input_editor_on() {
    return g_tool_layer_hooks.active && g_tool_layer_hooks.active();
}

float input_time() {
    return float(double(clock_millis()) * 0.001);
}

InputDevice::InputDevice() : m_serial(draw_serial()) {}

// attach_new_mice cuts names by the same rule before comparing them, so the two must change
// together. A name of 26 characters stays whole, one of 27 becomes 25.
InputDevice::InputDevice(uint32_t handle, const std::string& name, int kind)
    : m_handle(handle), m_devname(name.size() > 26 ? name.substr(0, 25) : name), m_kind(kind),
      m_serial(draw_serial()) {}

void InputDevice::move() {
    // An absolute event carries a place, so the centre is taken off to get a step: with the centre
    // at 400, an event at 410 is a motion of 10.
    if (m_absolute) m_motion -= input_screen_center();
    m_motion = m_motion * (CORE_MOUSE_OVERALL * m_speed);
    Node* pointer = m_cursor.get();
    // With a pointer body the motion is damped further: at the default m_speed of 3.2, a step of
    // 10 becomes 32 and then 9.6, before CORE_MOUSE_OVERALL is counted in.
    if (pointer) m_motion = m_motion * 0.3f;
    m_pos += m_motion;
    // The profile gets the whole motion; the clamp below limits only the pointer's place.
    if (Profile* profile = device_profile(*this)) profile->steer(m_motion, m_kind);
    clamp_pointer(this);
    if (pointer) {
        if (g_scene_graph_hooks.place_pointer) g_scene_graph_hooks.place_pointer(pointer, m_pos);
        Link old = m_hover;
        // Outside the editor only objects with a help text can be hovered; in the editor the
        // restriction is lifted.
        m_hover.set(g_scene_graph_hooks.pick ? g_scene_graph_hooks.pick(m_pos, !input_editor_on()) : nullptr);
        Node* now = m_hover.get();
        Node* before = old.get();
        // Focus calls are made only when the hovered id changes, and the new object gains focus
        // before the old one loses it.
        if (now) {
            if (!before || before->m_iId != now->m_iId) {
                if (g_body_hooks.focus) g_body_hooks.focus(now, this);
                if (before && g_body_hooks.unfocus) g_body_hooks.unfocus(before, this);
            }
        } else if (before && g_body_hooks.unfocus) {
            g_body_hooks.unfocus(before, this);
        }
    }
    if (input_editor_on() && g_tool_layer_hooks.mouse_move) g_tool_layer_hooks.mouse_move();
    Node* hover = m_hover.get();
    // Runs on each motion while the left button is held, so dragging keeps updating the button's
    // value.
    if (m_left_down && is_a(hover, BUTTON_CODE) && g_widget_hooks.apply_value)
        g_widget_hooks.apply_value(hover, m_pos, this);
}

// A bound of 0 means no limit on that side. With b[0] = 500 an x of 520 becomes 500; with b[0] = 0
// it stays 520. The editor's pointer is not limited.
void clamp_pointer(InputDevice* d) {
    if (!d || input_editor_on() || !g_stage_hooks.arena_bounds) return;
    const float* b = g_stage_hooks.arena_bounds();
    if (!b) return;
    if (b[0] != 0) d->m_pos.x = std::min(d->m_pos.x, b[0]);
    if (b[1] != 0) d->m_pos.y = std::min(d->m_pos.y, b[1]);
    if (b[2] != 0) d->m_pos.x = std::max(d->m_pos.x, b[2]);
    if (b[3] != 0) d->m_pos.y = std::max(d->m_pos.y, b[3]);
}

void InputDevice::button_down(int button) {
    (button == 1 ? m_left_pressed_at : m_right_pressed_at) = input_time();
    // An open bubble keeps the press from the profile, which knows the left button as 1 and the
    // right as 3.
    if (!speech_bubble() && game_runs())
        if (Profile* profile = device_profile(*this)) profile->button_down(button == 1 ? 1 : 3);
    if (input_editor_on() && g_tool_layer_hooks.mouse_down) g_tool_layer_hooks.mouse_down(button);
}

void InputDevice::button_up(int button) {
    // A press held longer than this is a long click.
    constexpr float long_click = 0.3f;
    float now = input_time();
    // The right button's release goes to the first taker: a running calibration, then a bubble,
    // then the profile. The profile gets 3 for a short click and 4 for a long one, so a press at
    // 10.0 s let go at 10.5 s sends 4.
    if (button == 2) {
        if (g_calibration) {
            finish_calibration(this);
        } else if (Node* bubble = speech_bubble()) {
            bubble->click(false, this);
        } else if (game_runs()) {
            if (Profile* profile = device_profile(*this))
                profile->button_up(now - m_right_pressed_at > long_click ? 4 : 3);
        }
        m_right_pressed_at = 0;
    } else {
        // While a bubble is shown the click is its own: the profile does not get it too.
        if (Node* bubble = speech_bubble()) {
            bubble->click(true, this);
        } else {
            // Stands outside the game_runs test, so a message box can be answered while game time
            // stands still.
            if (g_stage_hooks.message_box && g_stage_hooks.message_box()) STATE = 99;
            if (game_runs())
                if (Profile* profile = device_profile(*this))
                    profile->button_up(now - m_left_pressed_at > long_click ? 2 : 1);
        }
        m_left_pressed_at = 0;
    }
    if (input_editor_on() && g_tool_layer_hooks.mouse_up) g_tool_layer_hooks.mouse_up(button);
    Node* hover = m_hover.get();
    // Both branches reach this, so a hovered button is clicked even when a bubble or the
    // calibration took the release above.
    if (is_a(hover, BUTTON_CODE)) hover->click(true, this);
}

void InputDevice::scroll() {
    if (game_runs())
        if (Profile* profile = device_profile(*this)) profile->wheel(m_wheel);
    if (input_editor_on() && g_tool_layer_hooks.wheel) g_tool_layer_hooks.wheel(int(m_wheel));
}

void InputDevice::activate(bool for_editor) {
    if (g_calibration || (g_join_locked && !for_editor) || m_is_active) return;
    g_active_devices.push_back(this);
    // When set_calibration returns false, the device still joins below, but gets no cursor here
    // and opens no mode menu. Without the hook its factor counts as known.
    const bool known =
        for_editor || !g_application_hooks.set_calibration || g_application_hooks.set_calibration(this);
    if (known) {
        if (g_widget_hooks.set_cursor) g_widget_hooks.set_cursor(1, 0.4f, true, "cursor_editor", nullptr);
        if (g_active_devices.size() == 2 && g_stage_hooks.mode_menu) g_stage_hooks.mode_menu(GAME_MODE);
    }
    m_is_active = true;
    if (g_widget_hooks.show_mouse_status) g_widget_hooks.show_mouse_status();
    Log::write(1, 2, "HIDS_ACTIVE %s activated.", m_devname.c_str());
}

void InputDevice::deactivate() {
    // By identity: the engine-fed mouse, the system record and the gamepad all have handle 0.
    auto it = std::find(g_active_devices.begin(), g_active_devices.end(), this);
    if (it != g_active_devices.end()) g_active_devices.erase(it);
    // The slot number is handed back before it is overwritten with -1.
    if (PM* pm = PM::instance()) pm->remove_active_slot(m_slot);
    m_slot = -1;
    if (Node* pointer = m_cursor.get())
        if (g_scene_graph_hooks.kill) g_scene_graph_hooks.kill(pointer);
    m_hover.set(nullptr);
    m_is_active = false;
    Log::write(1, 2, "HIDS_ACTIVE %s deactivated.", m_devname.c_str());
}

// Frees only the profile slot: the device stays in the active list and keeps its pointer.
void InputDevice::unbind_slot() {
    if (m_slot < 0) return;
    if (PM* pm = PM::instance()) pm->remove_active_slot(m_slot);
    m_slot = -1;
}

void scroll_view_by_cursors() {
    if (!g_cursor_scroll || !g_scene_graph_hooks.camera) return;
    if (g_scene_graph_hooks.camera_watched && g_scene_graph_hooks.camera_watched()) return;
    Vec2* camera = g_scene_graph_hooks.camera();
    if (!camera) return;
    const Vec2 h = input_screen_center();
    // How far a pointer stands outside the visible rectangle, per axis.
    auto outside = [](float r, float half) {
        // Signed excess over the half size: with half 400, r = -430 gives -30 and r = 390 gives 0.
        if (std::fabs(r) <= half) return 0.0f;
        return r > 0 ? r - half : r + half;
    };
    Vec2 push, drift;
    bool alone = g_active_devices.size() == 1 && !g_key_alt && !input_editor_on();
    for (InputDevice* d : g_active_devices) {
        if (!d || !d->m_cursor.get()) continue;
        Vec2 r = d->m_pos - *camera;
        if (alone) {
            Vec2 v = r * 0.03f;
            // A lone pointer draws the camera along even inside the view, once the scaled offset
            // is longer than 5: 200 units away gives 6 and moves it, 100 gives 3 and does not.
            if (std::sqrt(v.x * v.x + v.y * v.y) > 5) drift += v;
        }
        push += Vec2(outside(r.x, h.x), outside(r.y, h.y));
    }
    *camera += drift + push;
    // Pushes of several pointers can cancel out, so each is measured again from the moved camera
    // and pulled back to the edge. With half 400 and pointers at +430 and -430 the pushes sum to
    // 0, and both end at 400 from the camera.
    for (InputDevice* d : g_active_devices) {
        if (!d || !d->m_cursor.get()) continue;
        Vec2 r = d->m_pos - *camera;
        d->m_pos -= Vec2(outside(r.x, h.x), outside(r.y, h.y));
    }
}
