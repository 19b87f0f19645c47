#include "core/config.h"

#include "core/factory.h"
#include "core/log.h"
#include "core/property.h"
#include "core/seria.h"
#include "platform/game_path.h"

#include <fstream>
#include <sstream>
#include <string_view>

#define CONFIG_DEFINE(kind, name, value) Config##kind name = value;
CONFIG_KEYS(CONFIG_DEFINE)
#undef CONFIG_DEFINE

const ConfigKey g_config_keys[] = {
#define CONFIG_ENTRY(kind, name, value) {#name, ConfigKind::kind, &name},
    CONFIG_KEYS(CONFIG_ENTRY)
#undef CONFIG_ENTRY
};
const int g_config_key_count = int(sizeof(g_config_keys) / sizeof(g_config_keys[0]));

void config_reset_defaults() {
#define CONFIG_RESET(kind, name, value) name = value;
    CONFIG_KEYS(CONFIG_RESET)
#undef CONFIG_RESET
}

void config_set_shipped_switches() {
    for (int i = 0; i < g_config_key_count; ++i) {
        const ConfigKey& k = g_config_keys[i];
        if (k.kind == ConfigKind::Bool && std::string_view(k.key).starts_with("DBG_RENDER_"))
            *static_cast<bool*>(k.value) = true;
    }
    DBG_SOUND = true;
}

void declare_config_properties(ISerializable& owner) {
    for (int i = 0; i < g_config_key_count; ++i) {
        const ConfigKey& k = g_config_keys[i];
        switch (k.kind) {
        case ConfigKind::Int:
            owner.add_property(new IntProperty(k.key, static_cast<int*>(k.value)));
            break;
        case ConfigKind::Float:
            owner.add_property(new FloatProperty(k.key, static_cast<float*>(k.value)));
            break;
        case ConfigKind::Bool:
            owner.add_property(new BoolProperty(k.key, static_cast<bool*>(k.value)));
            break;
        case ConfigKind::String:
            owner.add_property(new StringProperty(k.key, static_cast<std::string*>(k.value)));
            break;
        }
    }
}

namespace {

// Whether a line of the file sets a number key to text that is not a number, or to an integer that
// an int cannot hold (the reader would stop there), or a bool key to anything but "true" or "false";
// strings take any text.
bool bad_value_line(const std::string& line, const ConfigKey** bad_key, std::string* bad_value,
                    ValueParse* why) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    const std::string_view key(line.data(), eq);
    std::string value = line.substr(eq + 1);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    for (int i = 0; i < g_config_key_count; ++i) {
        const ConfigKey& k = g_config_keys[i];
        if (key != k.key) continue;
        int int_value = 0;
        float float_value = 0;
        ValueParse r = ValueParse::Ok;
        if (k.kind == ConfigKind::Int) {
            r = parse_int32(value, int_value);
            // The upper half of the unsigned range reads as a negative bit pattern: no key means that.
            if (r == ValueParse::Ok && value.find('-') == std::string::npos && int_value < 0)
                r = ValueParse::OutOfRange;
        } else if (k.kind == ConfigKind::Float) {
            r = parse_float(value, float_value);
        } else if (k.kind == ConfigKind::Bool) {
            bool flag = false;
            if (!parse_bool(value, flag)) r = ValueParse::Junk;
        }
        if (r == ValueParse::Ok) return false;
        *bad_key = &k;
        *bad_value = value;
        *why = r;
        return true;
    }
    return false;
}

} // namespace

bool config_read(ISerializable& owner, const char* path) {
    note_file_open(path);
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    // A line with a bad number is left out, so its key keeps the value it had and the rest is read.
    std::string text, line;
    long number = 0;
    while (std::getline(in, line)) {
        ++number;
        const ConfigKey* key = nullptr;
        std::string value;
        ValueParse why = ValueParse::Ok;
        if (bad_value_line(line, &key, &value, &why)) {
            if (key->kind == ConfigKind::Bool)
                Log::write(0, 3,
                           "ERROR: %s, line %ld: %s=%.40s is neither true nor false; %s keeps its value.",
                           path, number, key->key, value.c_str(), key->key);
            else
                Log::write(0, 3, "ERROR: %s: %s=%.40s is %s; %s keeps its value.", path, key->key,
                           value.c_str(), why == ValueParse::OutOfRange ? "out of range" : "not a number",
                           key->key);
            continue;
        }
        text += line;
        if (!in.eof()) text += '\n';
    }
    std::istringstream kept(text, std::ios::binary);
    owner.Deser(kept);
    return true;
}

bool config_write(ISerializable& owner, const char* path) {
    return save_object(&owner, path);
}
