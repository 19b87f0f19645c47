/*
 * Writes and reads a scenario record as a braced text block, and lists it for running. ID and NAME
 * sit in a fixed framed header handled by hand, while the other saved fields go through the
 * descriptors made in declare_properties. Ser writes those in property order; Deser looks each one
 * up by its key, so a file may leave keys out.
 */
#include "core/script_id.h"

#include "core/log.h"
#include "core/property.h"
#include "core/seria.h"

#include <istream>
#include <ostream>

std::vector<Script_ID*> g_running_scripts;

namespace {
const char* const FRAME_LINE = "=====================================";
}

Script_ID::Script_ID() {
    declare_class(this);
}

Script_ID::~Script_ID() = default;

void Script_ID::declare_properties() {
    m_classname = "Script_ID";
    m_code = CODE;
    add_property(new IntProperty("m_master_id", &m_master_id));
    add_property(new IntProperty("m_level_id", &m_level_id));
    add_property(new IntProperty("m_state", &m_state));
    add_property(new IntProperty("m_param1", &m_param1));
}

bool Script_ID::Ser(std::ostream& out) {
    if (!out.good()) return false;
    bool ok = write_line(out, "{") && write_line(out, FRAME_LINE) &&
              write_line(out, "ID=" + std::to_string(ID)) && write_line(out, "NAME=" + NAME) &&
              write_line(out, FRAME_LINE);
    for (const Property* p : properties()) {
        if (!ok) break;
        ok = p->write(out, this);
    }
    return ok && write_line(out, "}");
}

bool Script_ID::Deser(std::istream& in) {
    // Points into NAME's own buffer, so it serves only until NAME is assigned below; the later
    // messages ask NAME.c_str() again.
    const char* name = NAME.c_str();
    Log::write(2, 2, "Deser starts for object %s", name);
    if (!in.good() || !in.rdbuf()) return false;

    std::string line, value;
    auto ends_incorrect = [&] {
        Log::write(0, 3, "ERROR: Deser of %s failed, script ends incorrect.", NAME.c_str());
        return false;
    };
    auto wrong_order = [&] {
        Log::write(0, 3, "ERROR: Deser of %s failed, incorrect data order.", NAME.c_str());
        return false;
    };
    if (read_line(in, line) != LineRead::Ok || line != "{") {
        Log::write(0, 3, "Deser of %s failed, corrupted script.", name);
        return false;
    }
    // Passes over the upper frame line without comparing its text; the next read fetches the ID
    // line.
    if (read_line(in, line) != LineRead::Ok) return ends_incorrect();
    if (read_line(in, line) != LineRead::Ok) return ends_incorrect();
    if (!split_key_value(line, '=', value) || line != "ID") return wrong_order();
    if (parse_int32(value, ID) != ValueParse::Ok) {
        Log::write(0, 3, "ERROR: Deser of %s failed, ID=%.40s is not a number.", NAME.c_str(), value.c_str());
        return false;
    }
    if (read_line(in, line) != LineRead::Ok) return ends_incorrect();
    if (!split_key_value(line, '=', value) || line != "NAME") return wrong_order();
    NAME = value;
    if (read_line(in, line) != LineRead::Ok) return ends_incorrect();

    for (;;) {
        if (read_line(in, line) != LineRead::Ok) return ends_incorrect();
        // A line without "=" stays whole, which is how "}" reaches the test that ends the loop. A
        // key with no descriptor is skipped.
        split_key_value(line, '=', value);
        if (const Property* p = find_property(line)) {
            if (!p->parse(value, in, this)) {
                Log::write(0, 3, "ERROR: Deser of %s failed, property deser error.", NAME.c_str());
                return false;
            }
        }
        if (line == "}") break;
    }
    Log::write(2, 2, "Deser successful for object %s", NAME.c_str());
    return true;
}

bool Script_ID::activate(int current_level_id) {
    // Looks for no earlier entry, so a second call for the same level lists the record twice. The
    // result is true whether or not the record was added.
    if (m_level_id != 0 && m_level_id == current_level_id) g_running_scripts.push_back(this);
    return true;
}
