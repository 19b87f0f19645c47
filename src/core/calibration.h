// Mouse calibration: each mouse gets its own motion factor, remembered by device name in the
// configuration (CORE_MOUSE0..4 with CORE_MOUSE_SPEED0..4). A mouse without one is measured while the
// player moves it in broad strokes: the typical length of one frame's motion gives its resolution.
#pragma once

struct InputDevice;

extern bool g_calibration;
extern int g_calibration_device; // m_serial of the device being calibrated; 0 none
extern float g_calibration_sum;
extern int g_calibration_count;

// The remembered factor of a device name: true and the factor when a key pair holds the name.
bool calibration_lookup(const char* name, float& speed);
// The factor of a device from a configuration factor ("Simple" is scaled by the system pointer speed).
float calibration_device_speed(const InputDevice& device, float factor);
// Takes one frame's motion of the device under calibration; the 200th sample finishes.
void calibration_sample(InputDevice* device);
// Ends the calibration with the samples gathered so far (nothing while there are none).
void finish_calibration(InputDevice* device);

// The resolution measured from an average sample length, in dots per inch snapped to a common one.
int calibration_dpi(float average);
