// Keeps configuration values inside sane ranges after "Config.ini" is read: those the frame loop
// divides by or scales time with, and every count and size (a huge joint pass count, mesh size or
// window would stall or exhaust the game at start).
#pragma once

// GFX_FRAMERATE to 10..500 (the step cap and the performance factor divide by it and by it - 4),
// CORE_TIMEWRAP to 0..10, and each count or size to its range (see config_limits.cpp); a float that
// is not a number takes its built-in value. Each change writes an "ERROR: " line.
void config_clamp();
