// Mouse calibration: measures a joining mouse's motion and keeps its factor in the configuration.
#pragma once

struct InputDevice;

// A calibration runs, for the device with this serial.
extern bool g_calibration;
extern int g_calibration_device;

// Stand-in until the mouse calibration is built: a sample is dropped, and finishing ends the
// calibration and lets the device join again.
void calibration_sample(InputDevice* device);
void finish_calibration(InputDevice* device);
