// Keeps configuration values that the frame loop divides by or scales time with inside sane
// ranges after "Config.ini" is read.
#pragma once

// GFX_FRAMERATE to 10..500 (the step cap and the performance factor divide by it and by it - 4),
// CORE_TIMEWRAP to 0..10; a value that is not a number takes its built-in value. Each change
// writes an "ERROR: " line.
void config_clamp();
