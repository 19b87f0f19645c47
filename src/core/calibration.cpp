#include "core/calibration.h"

#include "core/input_device.h"

bool g_calibration = false;
int g_calibration_device = 0;

void calibration_sample(InputDevice*) {}

void finish_calibration(InputDevice* device) {
    g_calibration = false;
    g_calibration_device = 0;
    if (device) device->deactivate();
}
