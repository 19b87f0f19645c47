// A joining device gets its remembered motion factor, or is calibrated.
#include "app/app.h"

#include "core/calibration.h"
#include "core/input_task.h"
#include "core/log.h"
#include "ui/menus.h"

bool APP::set_calibration(InputDevice* device) {
    if (!device) {
        Log::write(0, 3, "ERROR: APP::set_calibration failed with %s", "no device");
        return false;
    }
    float factor = 0;
    // The lookup key is the device name alone, so two devices with the same name share one
    // remembered factor.
    if (calibration_lookup(device->m_devname.c_str(), factor)) {
        device->m_speed = calibration_device_speed(*device, factor);
        return true;
    }
    // False from here on means that calibration has started, but a null device returns false too,
    // without touching these globals.
    g_calibration = true;
    g_calibration_device = device->m_serial;
    show_calibration_page();
    return false;
}
