// Keeps configuration values inside sane ranges after "Config.ini" is read: every number key has a
// range, so that no factor, force or count of the file can stall the game or overflow a step.
#pragma once

// The range of one number key of "Config.ini".
struct ConfigRange {
    const char* key;
    double low, high;
};

// The key's range, or null for a key that is no number.
const ConfigRange* config_range(const char* key);

// Brings every number key into its range (see config_limits.cpp): a value outside it takes the
// nearest bound, a float that is no finite number takes its built-in value. Each change writes one
// "ERROR: " line.
void config_clamp();
