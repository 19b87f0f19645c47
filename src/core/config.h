// The game's settings: one global per "Config.ini" key, with its built-in value.
// APP declares each of them as a property, so the file is APP in .seria text.
#pragma once

#include "core/config_keys.h"

#include <string>

// The kinds of the keys and the types of their globals.
using ConfigInt = int;
using ConfigFloat = float;
using ConfigBool = bool;
using ConfigString = std::string;

#define CONFIG_DECLARE(kind, name, value) extern Config##kind name;
CONFIG_KEYS(CONFIG_DECLARE)
#undef CONFIG_DECLARE

enum class ConfigKind { Int, Float, Bool, String };

// One configuration key in declaration order, bound to its global.
struct ConfigKey {
    const char* key;
    ConfigKind kind;
    void* value;
};

// The 92 keys in the order they are declared and written.
extern const ConfigKey g_config_keys[];
extern const int g_config_key_count;

// Puts every key back to its built-in value.
void config_reset_defaults();
// Switches on what the shipped "Config.ini" switches on: every DBG_RENDER_ key and DBG_SOUND.
void config_set_shipped_switches();

class ISerializable;

// Declares the 92 keys, in table order, as properties of the owner bound to their globals. APP calls
// it from its declare_properties; the owner then writes and reads "Config.ini" in .seria text.
void declare_config_properties(ISerializable& owner);

// Reads the configuration file into the owner. False only when the file cannot be opened; a broken
// file logs its "ERROR: " line and leaves the keys read before the fault set, the others unchanged.
bool config_read(ISerializable& owner, const char* path);
// Writes the owner's configuration to the file through a temporary file renamed over the old one.
bool config_write(ISerializable& owner, const char* path);
