#include "core/serializable.h"

#include "core/class_codes.h"
#include "core/log.h"
#include "core/property.h"
#include "core/seria.h"

#include <istream>
#include <ostream>
#include <string>

namespace {
// Nesting depth of the reads in progress: a file of endlessly nested blocks must not exhaust the stack.
int g_read_depth = 0;

struct DepthGuard {
    DepthGuard() { ++g_read_depth; }
    ~DepthGuard() { --g_read_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    bool too_deep() const { return g_read_depth > SERIA_MAX_DEPTH; }
};

void declare_identity(ISerializable& object) {
    object.add_property(new ClassNameProperty("m_classname", &object.m_classname));
    object.add_property(new ClassCodeProperty("m_code", &object.m_code));
}
} // namespace

ISerializable::ISerializable() {
    m_classname = "ISerializable";
    m_code = SERIALIZABLE_CODE;
    declare_identity(*this);
}

ISerializable::ISerializable(const ISerializable& other) : IObject(other) {
    declare_identity(*this);
}

ISerializable& ISerializable::operator=(const ISerializable& other) {
    IObject::operator=(other);
    return *this;
}

ISerializable::~ISerializable() {
    for (Property* p : m_properties) delete p;
    m_properties.clear();
}

void ISerializable::on_attach(ISerializable*) {}

bool ISerializable::post_load() {
    return true;
}

void ISerializable::declare_properties() {}

bool ISerializable::add_property(Property* property) {
    m_properties.push_back(property);
    return true;
}

Property* ISerializable::find_property(std::string_view key) const {
    for (Property* p : m_properties)
        if (p->key() == key) return p;
    return nullptr;
}

void ISerializable::reset_properties() {
    for (Property* p : m_properties) p->reset();
}

bool ISerializable::copy_properties(const ISerializable& from) {
    if (from.m_code != m_code || from.m_properties.size() != m_properties.size()) return false;
    for (std::size_t i = 0; i < m_properties.size(); ++i)
        if (m_properties[i]->key() != from.m_properties[i]->key() ||
            m_properties[i]->kind() != from.m_properties[i]->kind())
            return false;
    bool ok = true;
    for (std::size_t i = 0; i < m_properties.size(); ++i)
        ok = m_properties[i]->copy_value(*from.m_properties[i], this) && ok;
    return ok;
}

bool ISerializable::Ser(std::ostream& out) {
    Log::write(2, 2, "Ser starts for object");
    Log::write(2, 2, "Ser starts for object %s", m_classname.c_str());
    if (!out.good()) return false;
    bool ok = write_line(out, "{");
    for (Property* p : m_properties) {
        if (!ok) break;
        ok = p->write(out);
    }
    ok = ok && write_line(out, "}");
    if (!ok || !out.good()) {
        Log::write(0, 3, "ERROR: Ser of %s failed, the text could not be written.", m_classname.c_str());
        return false;
    }
    Log::write(2, 2, "Ser successful for object %s", m_classname.c_str());
    return true;
}

bool ISerializable::Deser(std::istream& in) {
    const char* name = m_classname.c_str();
    Log::write(2, 2, "Deser starts for object %s", name);
    if (!in.good() || !in.rdbuf()) return false;
    DepthGuard depth;
    if (depth.too_deep()) {
        Log::write(0, 3, "ERROR: Deser of %s failed, objects nested deeper than %d.", name, SERIA_MAX_DEPTH);
        return false;
    }
    reset_properties();

    std::string line;
    auto too_long = [&] {
        Log::write(0, 3, "ERROR: Deser of %s failed, line longer than %zu bytes.", name, SERIA_MAX_LINE);
        return false;
    };

    LineRead r = read_line(in, line);
    if (r == LineRead::TooLong) return too_long();
    if (r != LineRead::Ok || line != "{") {
        Log::write(0, 3, "ERROR: Deser of %s failed, corrupted script.", name);
        return false;
    }

    std::string value;
    r = read_line(in, line);
    if (r == LineRead::TooLong) return too_long();
    if (r != LineRead::Ok || !split_key_value(line, '=', value) || line != "m_classname" ||
        value != m_classname) {
        Log::write(0, 3, "ERROR: Deser of %s failed, script suppose different classname.", name);
        return false;
    }

    for (;;) {
        r = read_line(in, line);
        if (r == LineRead::TooLong) return too_long();
        if (r != LineRead::Ok) {
            Log::write(0, 3, "ERROR: Deser of %s failed, script ends incorrect.", name);
            return false;
        }
        // A line without "=" is all key; the value keeps what the last line with "=" gave it.
        split_key_value(line, '=', value);
        if (Property* p = find_property(line)) {
            if (!p->parse(value, in, this)) {
                Log::write(0, 3, "ERROR: Deser of %s failed, property deser error.", name);
                return false;
            }
        }
        if (line == "}") break;
    }
    Log::write(2, 2, "Deser successful for object %s", name);
    return post_load();
}
