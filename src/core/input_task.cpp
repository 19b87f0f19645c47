/*
 * Gathers each frame's input from the mice read apart, the gamepad and the engine's event queue,
 * in that order, and passes it to the device records, the profiles and the hook tables. After the
 * three sources, update reports held buttons, puts the engine's pointer back to the centre and
 * lets the pointers push the camera. While g_ri_ready is set, dispatch drops the engine's mouse
 * events, so that no mouse counts twice. Otherwise record 0 of g_input_devices is the engine-fed
 * mouse, which the constructor therefore adds before any gamepad record.
 */
#include "core/input_task.h"

#include "core/calibration.h"
#include "core/config.h"
#include "core/hooks.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "core/log.h"
#include "core/node.h"
#include "core/pm.h"
#include "core/profiler.h"
#include "core/quit_request.h"
#include "engine/engine.h"
#include "platform/evdev_mice.h"
#include "platform/gamepad.h"
#include "platform/window_grab.h"

#include <cmath>

// The key flags are other names for fields of g_core_level, except g_key_space, which has its own
// storage.
bool& g_key_shift = g_core_level.key_shift;
bool& g_key_ctrl = g_core_level.key_ctrl;
bool& g_key_alt = g_core_level.key_alt;
bool& g_key_enter = g_core_level.key_enter;
bool& g_key_escape = g_core_level.key_escape;
bool g_key_space = false;
bool& g_key_left = g_core_level.key_left;
bool& g_key_up = g_core_level.key_up;
bool& g_key_right = g_core_level.key_right;
bool& g_key_down = g_core_level.key_down;
bool g_ri_ready = false;
int g_ri_mouse_count = 0;

namespace {
enum : int {
    VK_ENTER = 0x0D,
    VK_SHIFT = 0x10,
    VK_CTRL = 0x11,
    VK_ALT = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_F9 = 0x78
};
enum : int { VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28 };

// The widget that holds the keyboard, when it is one.
Node* edit_widget() {
    // While this returns a widget, key_down and key_up hand it the key and return, so neither the
    // flags nor the profiles see it.
    Node* n = g_widget_hooks.edit_focus ? g_widget_hooks.edit_focus() : nullptr;
    return is_a(n, BUTTON_CODE) ? n : nullptr;
}

bool main_menu() {
    const char* level = g_application_hooks.current_level ? g_application_hooks.current_level() : nullptr;
    return level && std::string(level) == "MENUE.seria";
}

// A device's motion this frame: a calibration sample when this is the device under calibration.
void deliver_motion(InputDevice& d) {
    // Matched by serial, not by address. A sample does not reach move, so a device under
    // calibration neither steers nor shifts its pointer.
    if (g_calibration && g_calibration_device == d.m_serial)
        calibration_sample(&d);
    else
        d.move();
}

// A press of a device that has not joined joins it in the main menu; the flag keeps a held button
// from pressing twice.
void press_button(InputDevice& d, int button) {
    bool& flag = button == 1 ? d.m_left_down : d.m_right_down;
    if (flag) return;
    // activate can refuse, for instance while joining is locked; the press goes on to button_down
    // either way.
    if (!d.m_is_active && main_menu()) d.activate();
    d.button_down(button);
    flag = true;
}

void release_button(InputDevice& d, int button) {
    bool& flag = button == 1 ? d.m_left_down : d.m_right_down;
    // A release without a noted press is ignored, which lets poll_gamepads call this on every
    // frame that a button is up. The flag falls only after button_up has run.
    if (flag) d.button_up(button);
    flag = false;
}

int window_id() {
    return g_engine ? g_engine->system_get_state(ENGINE_HWND) : 0;
}
} // namespace

InputTask::InputTask() {
    m_classname = "CInputTask";
    m_channel = Profiler::register_channel("InputTask");
    capture_mouse();
    std::string reason;
    if (!initRI(false, false, true, reason)) {
        // One line says why the mice are not read apart.
        Log::write(1, 2, "InputTask: not using RI. %s", reason.c_str());
        InputDevice simple(0, "Simple", InputDevice::MOUSE);
        // The speed is divided by the system setting relative to its middle: 10 gives 3.2 / 1.0 =
        // 3.2, and 20 gives 3.2 / 2.0 = 1.6.
        simple.m_speed = 3.2f / (float(g_system_mouse_speed) * 0.1f);
        g_input_devices.push_back(simple);
    }
    m_pad = new Gamepad();
    std::string pad_reason;
    if (!m_pad->open(pad_reason)) Log::write(1, 2, "InputTask: no gamepad support. %s", pad_reason.c_str());
    // A pad that is already plugged in gets its record here, before the first frame.
    poll_gamepads();
    Log::write(1, 2, "InputTask created successful.");
}

InputTask::~InputTask() {
    delete m_pad;
    m_pad = nullptr;
    g_evdev_mice.close_all();
    release_mouse();
    // The active list points into g_input_devices, so it is emptied first.
    g_active_devices.clear();
    g_input_devices.clear();
    // Without this reset a later InputTask could not set up its mice, since initRI refuses while
    // the flag is set.
    g_ri_ready = false;
    g_ri_mouse_count = 0;
}

// update measures the first motion from the centre, so the pointer has to start there.
bool InputTask::start() {
    if (g_engine) {
        Vec2 c = input_screen_center();
        g_engine->input_set_mouse_pos(c.x, c.y);
    }
    return true;
}

// Opens the mouse folder and adds a record for each mouse it lists. Records are added only after
// every failing exit is passed, so on false the device list is unchanged and the constructor can
// add its engine-fed mouse. On success g_ri_ready switches getRI on and the engine's mouse events
// off.
bool InputTask::initRI(bool include_system, bool include_rdp, bool include_individual, std::string& reason) {
    if (!CORE_INIT_RI) {
        reason = "CORE_INIT_RI is off.";
        return false;
    }
    Log::write(1, 2, "initRI initiated.");
    if (g_ri_ready) return false;
    m_include_individual = include_individual;
    g_ri_mouse_count = 0;
    std::string failure;
    if (!g_evdev_mice.open_folder(g_evdev_folder, failure)) {
        g_evdev_mice.close_all();
        reason = "Mice cannot be read apart: " + failure + ".";
        return false;
    }
    const std::vector<int> mice = g_evdev_mice.ids();
    // The mice listed above get their records below; if they were still reported as new,
    // attach_new_mice would handle them a second time.
    g_evdev_mice.take_new();
    if (mice.empty()) {
        // Nothing was added, so record 0 stays the engine-fed mouse.
        std::string failures = g_evdev_mice.open_failures();
        reason =
            "No mouse can be read in " + g_evdev_folder + (failures.empty() ? "." : ": " + failures + ".");
        g_evdev_mice.close_all();
        return false;
    }
    if (include_system) {
        g_ri_mouse_count++;
        g_input_devices.push_back(InputDevice());
    }
    for (int id : mice) {
        g_ri_mouse_count++;
        // The id becomes the record's handle, by which getRI later reads the mouse and asks
        // whether it is alive.
        g_input_devices.push_back(InputDevice(uint32_t(id), g_evdev_mice.name(id), InputDevice::MOUSE));
    }
    for (size_t i = 0; i < g_input_devices.size(); ++i)
        Log::write(1, 2, "\t%i.%s", int(i), g_input_devices[i].m_devname.c_str());
    Log::write(1, 2, "initRI finished successful with %i devices.", g_ri_mouse_count);
    g_ri_ready = true;
    return true;
}

void InputTask::attach_new_mice() {
    // A record is reused only if its own mouse is gone and the cut names match, so with two mice
    // of one name the connected one keeps its record. Reuse preserves the speed and the serial;
    // only the handle changes.
    for (int id : g_evdev_mice.take_new()) {
        std::string name = g_evdev_mice.name(id);
        InputDevice* record = nullptr;
        // A mouse plugged in again takes back its old record.
        for (InputDevice& d : g_input_devices)
            if (d.m_kind == InputDevice::MOUSE && !g_evdev_mice.alive(int(d.m_handle)) &&
                d.m_devname == (name.size() > 26 ? name.substr(0, 25) : name)) {
                record = &d;
                break;
            }
        if (!record) {
            g_input_devices.push_back(InputDevice(uint32_t(id), name, InputDevice::MOUSE));
            record = &g_input_devices.back();
        }
        record->m_handle = uint32_t(id);
        g_ri_mouse_count++;
        Log::write(1, 2, "\t%i.%s", int(record - &g_input_devices.front()), record->m_devname.c_str());
    }
}

void InputTask::getRI() {
    // Also clears the gamepad's and the engine-fed record, and does so even when no mice are read
    // apart. Without it a wheel step left by poll_gamepads in the last frame would be scrolled
    // again by the loop further down.
    for (InputDevice& d : g_input_devices) {
        d.m_motion = Vec2();
        d.m_wheel = 0;
    }
    if (!g_ri_ready) return;
    attach_new_mice();
    std::vector<InputDevice*> unplugged;
    std::vector<MousePacket> packets;
    for (InputDevice& d : g_input_devices) {
        if (d.m_kind != InputDevice::MOUSE || !g_evdev_mice.alive(int(d.m_handle))) continue;
        packets.clear();
        // A failed read marks the mouse as unplugged, but its packets are still handled and its
        // motion delivered before it is deactivated at the end.
        if (!g_evdev_mice.read(int(d.m_handle), packets)) unplugged.push_back(&d);
        if (!m_include_individual) continue;
        for (const MousePacket& p : packets) {
            // Each packet is read by its own absolute flag.
            d.m_absolute = p.absolute;
            // Relative packets add up, so (3, 0) and (2, 1) give (5, 1); an absolute packet
            // replaces what was gathered, so the last place wins.
            if (p.absolute)
                d.m_motion = Vec2(p.x, p.y);
            else
                d.m_motion += Vec2(p.x, p.y);
            // Buttons act at once while motion is only summed, so a press comes before the
            // delivery of the same frame's motion. Down is tested before up, so a packet with both
            // makes a full click.
            if (p.buttons & MousePacket::LEFT_DOWN) press_button(d, 1);
            if (p.buttons & MousePacket::LEFT_UP) release_button(d, 1);
            if (p.buttons & MousePacket::RIGHT_DOWN) press_button(d, 2);
            if (p.buttons & MousePacket::RIGHT_UP) release_button(d, 2);
            // Only the sign of the packet's wheel counts: each packet adds or takes one
            // CORE_MOUSE_WHEEL.
            if (p.wheel > 0) d.m_wheel += CORE_MOUSE_WHEEL;
            if (p.wheel < 0) d.m_wheel -= CORE_MOUSE_WHEEL;
        }
    }
    for (InputDevice& d : g_input_devices) {
        if (d.m_motion.x != 0 || d.m_motion.y != 0) deliver_motion(d);
        if (d.m_wheel != 0) d.scroll();
    }
    for (InputDevice* d : unplugged) {
        Log::write(1, 2, "InputTask: %s unplugged.", d->m_devname.c_str());
        // Cleared directly, without button_up, so that unplugging causes no click and the next
        // press after plugging in again is not taken for a held button.
        d->m_left_down = d->m_right_down = false;
        if (d->m_is_active) d->deactivate();
    }
}

// Keeps one gamepad record, made when a pad is first attached and reused afterwards, with m_pad
// telling whether the pad is there now. Attaching and detaching are handled once, when that flag
// and update's answer differ; the rest runs on every frame with a pad.
void InputTask::poll_gamepads() {
    if (!m_pad) return;
    InputDevice* record = nullptr;
    for (InputDevice& d : g_input_devices)
        if (d.m_kind == InputDevice::GAMEPAD) record = &d;
    bool attached = m_pad->update();
    if (attached && !(record && record->m_pad)) {
        if (!record) {
            InputDevice pad(0, "GAMEPAD", InputDevice::GAMEPAD);
            // The stick already gives a motion, so move must not take the screen centre off it.
            pad.m_absolute = false;
            g_input_devices.push_back(pad);
            record = &g_input_devices.back();
        }
        record->m_pad = true;
        Log::write(1, 2, "InputTask: gamepad \"%s\" attached.", m_pad->name().c_str());
    } else if (!attached && record && record->m_pad) {
        record->m_pad = false;
        // As for an unplugged mouse, the held states are dropped without a release being sent.
        record->m_left_down = record->m_right_down = false;
        record->m_pad_wheel_up = record->m_pad_wheel_down = false;
        Log::write(1, 2, "InputTask: gamepad unplugged.");
        if (record->m_is_active) record->deactivate();
    }
    if (!attached || !record) return;

    InputDevice& d = *record;
    const PadState s = m_pad->read();
    float k = d.m_cursor.get() ? 5.0f : GAME_SENSITY_PAD;
    // Cubing makes small deflections fine and keeps the sign. With a pointer body k is 5, so an
    // axis value of 1000 gives 5, 500 gives 0.625 and -500 gives -0.625.
    auto curve = [k](int v) {
        float f = float(v) * 0.001f;
        return f * f * f * k;
    };
    d.m_motion = Vec2(curve(s.axis[0]), curve(s.axis[1]));
    // The stick is a state, not a step: held over, it delivers a motion on every frame.
    if (d.m_motion.x != 0 || d.m_motion.y != 0) deliver_motion(d);
    // Two buttons step the wheel once per press.
    if (s.button[3] && !d.m_pad_wheel_up) {
        d.m_pad_wheel_up = true;
        d.m_wheel = 1;
        d.scroll();
    } else if (!s.button[3]) {
        d.m_pad_wheel_up = false;
    }
    if (s.button[1] && !d.m_pad_wheel_down) {
        d.m_pad_wheel_down = true;
        d.m_wheel = -1;
        d.scroll();
    } else if (!s.button[1]) {
        d.m_pad_wheel_down = false;
    }
    // The current state is passed on each frame; the flags in press_button and release_button turn
    // it into single presses and releases.
    if (s.button[0])
        press_button(d, 1);
    else
        release_button(d, 1);
    if (s.button[2])
        press_button(d, 2);
    else
        release_button(d, 2);
}

void InputTask::update() {
    TaskUpdateScope scope(this, m_channel);
    // Has to come first, because it clears the motion and wheel that the gamepad and the engine's
    // events then fill in.
    getRI();
    poll_gamepads();
    InputEvent event;
    // Every motion event carries the pointer's place, moved from where the game put it at the last
    // frame's end by all the motion of this frame so far. A frame slower than the mouse gets several:
    // their steps join into one motion, as a mouse read apart gives its frame's packets, delivered before
    // the next button or key and at the end, so a click lands where the pointer was moved first.
    const Vec2 centre = input_screen_center();
    Vec2 last = centre, pending;
    bool moved = false;
    // Hands over the gathered steps as one event placed about the centre. With the centre at x =
    // 400, events at 405 and 412 gather 5 + 7 = 12 and are sent as 412. If a click follows and
    // then an event at 415, only the 3 new units are sent, as 403, since last stays at 412.
    auto deliver_pending = [&] {
        if (!moved) return;
        InputEvent motion;
        motion.type = INPUT_MOUSEMOVE;
        motion.x = centre.x + pending.x;
        motion.y = centre.y + pending.y;
        dispatch(motion);
        pending = Vec2();
        moved = false;
    };
    while (g_engine && g_engine->input_get_event(&event)) {
        if (event.type == INPUT_MOUSEMOVE) {
            const Vec2 at(event.x, event.y);
            pending += at - last;
            last = at;
            moved = true;
            continue;
        }
        deliver_pending();
        dispatch(event);
    }
    // Motion after the last button or key would otherwise be lost, as pending lives only for this
    // call.
    deliver_pending();

    for (InputDevice* d : g_active_devices) {
        if (!d) continue;
        bool bubble = g_widget_hooks.speech_bubble && g_widget_hooks.speech_bubble();
        PM* pm = PM::instance();
        Profile* profile = (pm && d->m_slot >= 0 && size_t(d->m_slot) < pm->profiles().size())
                               ? pm->profiles()[size_t(d->m_slot)]
                               : nullptr;
        // The same conditions as for a press: no held button reaches the profile while a bubble is
        // open or game time stands still.
        if (bubble || !profile || g_game_dt == 0) continue;
        if (d->m_left_down) profile->button_held(1);
        if (d->m_right_down) profile->button_held(3);
    }
    if (g_engine) {
        Vec2 c = input_screen_center();
        // Done once the queue is drained, so that the next frame can again count its motion from
        // the centre.
        g_engine->input_set_mouse_pos(c.x, c.y);
    }
    // Runs last, so the camera follows the places the pointers reached in this frame.
    scroll_view_by_cursors();
}

void InputTask::dispatch(const InputEvent& e) {
    if (e.type == INPUT_KEYDOWN) {
        key_down(e);
        return;
    }
    if (e.type == INPUT_KEYUP) {
        key_up(e);
        return;
    }
    // The engine's mouse events come from the same mice that are read apart, when they are.
    if (g_ri_ready || g_input_devices.empty()) return;
    InputDevice& d = g_input_devices.front();
    switch (e.type) {
    case INPUT_MBUTTONDOWN:
        // Any engine button other than 1 is treated as the right one.
        press_button(d, e.key == 1 ? 1 : 2);
        break;
    case INPUT_MBUTTONUP:
        release_button(d, e.key == 1 ? 1 : 2);
        break;
    case INPUT_MOUSEMOVE:
        // This is a place, not a step: the record's m_absolute is true by default, and move takes
        // the centre off.
        d.m_motion = Vec2(e.x, e.y);
        deliver_motion(d);
        break;
    case INPUT_MOUSEWHEEL:
        d.m_wheel = float(e.wheel) * CORE_MOUSE_WHEEL;
        d.scroll();
        break;
    default:
        break;
    }
}

void InputTask::capture_mouse() {
    window_grab(window_id(), true);
}

void InputTask::release_mouse() {
    window_grab(window_id(), false);
}

void InputTask::key_down(const InputEvent& e) {
    if (Node* edit = edit_widget()) {
        if (g_widget_hooks.edit_char) g_widget_hooks.edit_char(edit, e);
        return;
    }
    switch (e.key) {
    case VK_ENTER:
        g_key_enter = true;
        break;
    case VK_SHIFT:
        g_key_shift = true;
        break;
    case VK_CTRL:
        g_key_ctrl = true;
        break;
    case VK_ALT:
        // g_quit_requested serves as a latch here: it is set on the first Alt press and cleared on
        // release, so repeated key-down events do not call show_help_popup again.
        if (!g_quit_requested && !input_editor_on() && g_widget_hooks.show_help_popup)
            g_widget_hooks.show_help_popup();
        g_quit_requested = true;
        g_key_alt = true;
        break;
    case VK_ESCAPE:
        g_key_escape = true;
        break;
    case VK_SPACE:
        g_key_space = true;
        break;
    default:
        break;
    }
    // The key goes to the profile of every active slot, not only to one player's.
    if (PM* pm = PM::instance())
        for (int i = 0; i < pm->active_slot_count(); ++i)
            if (Profile* profile = pm->get_profile(i)) profile->key_down(e.key);
}

void InputTask::key_up(const InputEvent& e) {
    if (Node* edit = edit_widget()) {
        if (g_widget_hooks.edit_key) g_widget_hooks.edit_key(edit, e);
        return;
    }
    // The release of any key clears these flags, and the switch then sets an arrow's flag on its
    // own release. After LEFT is let go g_key_left is true, and letting go of SHIFT next clears
    // it. Shift, Ctrl and Alt are left out, as each falls only with its own key.
    g_key_left = g_key_right = g_key_up = g_key_down = false;
    g_key_enter = g_key_space = g_key_escape = false;
    switch (e.key) {
    case VK_ENTER:
        // Enter answers a prompt box on release; with no box open STATE is left alone.
        if (g_stage_hooks.prompt_box && g_stage_hooks.prompt_box()) STATE = 101;
        break;
    case VK_SHIFT:
        g_key_shift = false;
        break;
    case VK_CTRL:
        g_key_ctrl = false;
        break;
    case VK_ALT:
        // Closes help under the same latch that opened it, so the latch must be cleared after this
        // test.
        if (g_quit_requested && !input_editor_on() && g_widget_hooks.close_help) g_widget_hooks.close_help();
        g_key_alt = false;
        g_quit_requested = false;
        break;
    case VK_ESCAPE:
        // open_pause returns false when the menu was already open, so the same key closes it.
        if (g_application_hooks.open_pause && !g_application_hooks.open_pause() &&
            g_application_hooks.close_pause)
            g_application_hooks.close_pause();
        break;
    case VK_SPACE: {
        Node* hint = g_stage_hooks.hint_box ? g_stage_hooks.hint_box() : nullptr;
        Node* overlay = g_stage_hooks.screen_overlay ? g_stage_hooks.screen_overlay() : nullptr;
        // Space closes the hint with a true result, but not while a screen overlay is up.
        if (hint && !overlay && g_widget_hooks.close_replica) g_widget_hooks.close_replica(hint, true);
        break;
    }
    case VK_LEFT:
        g_key_left = true;
        break;
    case VK_UP:
        g_key_up = true;
        break;
    case VK_RIGHT:
        g_key_right = true;
        break;
    case VK_DOWN:
        g_key_down = true;
        break;
    default:
        break;
    }
    // The editor's switch, for level building: only while the configuration allows it.
    if (e.key == VK_F9 && DBG_EDITOR && g_tool_layer_hooks.flip) {
        g_tool_layer_hooks.flip();
        // The editor acts through mouse 0: in a level started directly no mouse has joined yet (joining
        // opens in the menu), so the first one joins now.
        if (input_editor_on() && g_active_devices.empty() && !g_input_devices.empty())
            g_input_devices.front().activate(true);
        // The switch key itself reaches neither the tool layer nor the profiles.
        return;
    }
    // While the editor is on it takes the release in place of the profiles; the flags above have
    // been updated in either case.
    if (input_editor_on()) {
        if (g_tool_layer_hooks.key) g_tool_layer_hooks.key(e.key);
        return;
    }
    if (PM* pm = PM::instance())
        for (int i = 0; i < pm->active_slot_count(); ++i)
            if (Profile* profile = pm->get_profile(i)) profile->key_up(e.key);
}
