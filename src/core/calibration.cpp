/*
 * Measures how far a mouse moves, turns the average into a dpi estimate and keeps a matching speed
 * under the device's name in the config. Each accepted sample adds to a global sum and count; once
 * 200 are in, the next call finishes the run, which saves the speed, clears the shared state,
 * reports through the stage hook and deactivates the device. Saved speeds are found again by
 * device name.
 */
#include "core/calibration.h"

#include "core/config.h"
#include "core/hooks.h"
#include "core/input_device.h"

#include <cmath>
#include <string>

bool g_calibration = false;
int g_calibration_device = 0;
float g_calibration_sum = 0;
int g_calibration_count = 0;

namespace {
constexpr int PAIRS = 5;

// Names and speeds are paired by index, so both tables must keep the same order, and n must be
// from 0 to PAIRS - 1.
std::string* pair_name(int n) {
    static std::string* const names[PAIRS] = {&CORE_MOUSE0, &CORE_MOUSE1, &CORE_MOUSE2, &CORE_MOUSE3,
                                              &CORE_MOUSE4};
    return names[n];
}

float* pair_speed(int n) {
    static float* const speeds[PAIRS] = {&CORE_MOUSE_SPEED0, &CORE_MOUSE_SPEED1, &CORE_MOUSE_SPEED2,
                                         &CORE_MOUSE_SPEED3, &CORE_MOUSE_SPEED4};
    return speeds[n];
}

int find_pair(const char* name) {
    for (int n = 0; n < PAIRS; ++n)
        if (*pair_name(n) == name) return n;
    return -1;
}

bool is_simple(const InputDevice& device) {
    return device.m_devname == "Simple";
}

// A setting of 10 gives 1.0 and 20 gives 2.0. Results are divided by this, so the setting must not
// be 0.
float system_speed_scale() {
    return float(g_system_mouse_speed) * 0.1f;
}
} // namespace

bool calibration_lookup(const char* name, float& speed) {
    int n = find_pair(name ? name : "");
    if (n < 0) return false;
    speed = *pair_speed(n);
    return true;
}

float calibration_device_speed(const InputDevice& device, float factor) {
    // The fallback mouse still moves by the system's pointer speed.
    return is_simple(device) ? factor / system_speed_scale() : factor;
}

void calibration_sample(InputDevice* device) {
    if (!device) return;
    if (device->m_absolute) device->m_motion = device->m_motion - input_screen_center();
    if (g_calibration_count < 200) {
        float l = device->m_motion.length();
        // Lengths outside 80 to 2000 are ignored, except for devices of kind 2, where every length
        // counts.
        if ((l > 80 && l < 2000) || device->m_kind == 2) {
            g_calibration_sum += l;
            g_calibration_count += 1;
        }
    } else {
        finish_calibration(device);
    }
}

// Scales the average, rounds it to hundreds and snaps it down to a step. For a = 200, v is 7.88, d
// becomes 800, and the first limit above it, 900, gives 800. The clamp keeps d at 100 or more, so
// the result can be divided by; from 2250 up, d is returned as it is.
int calibration_dpi(float a) {
    float k = a > 480 ? 4.3f : a > 300 ? 4.48f : a > 170 ? 3.94f : 3.53f;
    float v = a * k * 0.01f;
    if (v < 1) v = 1;
    if (v > 100) v = 100;
    int n = int(v);
    if (v - float(n) > 0.5f) n += 1;
    int d = n * 100;
    static const int STEPS[][2] = {{350, 300},   {500, 400},   {700, 600},   {900, 800},  {1100, 1000},
                                   {1400, 1200}, {1700, 1600}, {1900, 1800}, {2250, 2000}};
    for (const auto& step : STEPS)
        if (d < step[0]) return step[1];
    return d;
}

void finish_calibration(InputDevice* device) {
    if (!device || g_calibration_count == 0) return;
    float a = g_calibration_sum / float(g_calibration_count);
    int d = calibration_dpi(a);
    float f = 2120.0f / float(d);
    int shown = is_simple(*device) ? int(float(d) / system_speed_scale()) : d;

    int n = find_pair(device->m_devname.c_str());
    if (n < 0) {
        // A known device keeps its slot; a new one overwrites the slot at CORE_MOUSE_LAST, which
        // then advances and wraps from 4 to 0.
        n = CORE_MOUSE_LAST >= 0 && CORE_MOUSE_LAST < PAIRS ? CORE_MOUSE_LAST : 0;
        CORE_MOUSE_LAST = n + 1 >= PAIRS ? 0 : n + 1;
    }
    *pair_name(n) = device->m_devname;
    *pair_speed(n) = f;
    device->m_speed = calibration_device_speed(*device, f);

    g_calibration_sum = 0;
    g_calibration_count = 0;
    g_calibration_device = 0;
    g_calibration = false;
    if (g_stage_hooks.calibration_done) g_stage_hooks.calibration_done(shown, device->m_speed);
    device->deactivate();
}
