/*
 * Writes, reads, copies and resets objects from a list of property descriptors instead of code per
 * class. Constructors run from base to derived, and a class that declares properties copies its
 * base's table, appends its own descriptors and shares the result with later objects. While
 * g_build is set for an object, add_property fills that class table; otherwise it fills a list
 * private to the object. Ser, Deser, copy_properties and reset_properties then work on whichever
 * of the two lists the object uses.
 */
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

// Counts one read for as long as it lives, so each return path of Deser gives its level back. A
// copy would lower the count twice for one raise.
struct DepthGuard {
    DepthGuard() { ++g_read_depth; }
    ~DepthGuard() { --g_read_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    bool too_deep() const { return g_read_depth > SERIA_MAX_DEPTH; }
};

// The class table being made: the object its class declares on and that object's extent. Objects
// are made on one thread, and no declaration makes another object.
struct TableBuild {
    PropertyTable* table = nullptr;
    const ISerializable* owner = nullptr;
    // The same object as owner, but at the address of the declaring class; the two differ when
    // ISerializable does not sit at that class's start.
    const void* object = nullptr;
    std::size_t size = 0;
} g_build;

} // namespace

// Deletes just what this table added. m_entries also lists inherited descriptors, which belong to
// another table and would otherwise be deleted twice.
PropertyTable::~PropertyTable() {
    for (Property* p : m_own) delete p;
}

void PropertyTable::append(const Property* property) {
    m_entries.push_back(property);
    // emplace leaves an existing key alone, so with duplicates the first descriptor wins the
    // lookup. The map holds views: the key's characters must outlive the entry.
    m_by_key.emplace(property->key(), property);
}

const Property* PropertyTable::find(std::string_view key) const {
    auto it = m_by_key.find(key);
    return it == m_by_key.end() ? nullptr : it->second;
}

ISerializable::ISerializable() {
    m_classname = "ISerializable";
    m_code = SERIALIZABLE_CODE;
    take_identity();
}

ISerializable::ISerializable(const ISerializable& other) : IObject(other) {
    take_identity();
}

ISerializable& ISerializable::operator=(const ISerializable& other) {
    IObject::operator=(other);
    return *this;
}

ISerializable::~ISerializable() = default;

void ISerializable::take_identity() {
    // Never destroyed: objects with static lifetime may still read it at exit.
    static PropertyTable* table = nullptr;
    if (!table) {
        table = new PropertyTable();
        // Must be set before add_property is called: m_table is still null here, and the
        // per-object path reads it.
        g_build = TableBuild{table, this, this, sizeof(ISerializable)};
        add_property(new ClassNameProperty("m_classname", &m_classname));
        add_property(new ClassCodeProperty("m_code", &m_code));
        table->m_first_own = 0;
        table->m_classname = "ISerializable";
        table->m_code = SERIALIZABLE_CODE;
        table->m_ready = true;
        g_build = TableBuild{};
    }
    m_table = table;
}

void ISerializable::take_table(const PropertyTable& table) {
    m_table = &table;
    m_classname = table.m_classname;
    m_code = table.m_code;
    refresh_instance();
}

// m_table is still the table of the nearest base that declared one, so its descriptors come first.
// With 2 inherited and 3 added, first_own is 2 and the table ends with 5 entries.
void ISerializable::begin_table(PropertyTable& table, const void* object, std::size_t size) {
    table.m_entries = m_table->m_entries;
    table.m_by_key = m_table->m_by_key;
    table.m_first_own = table.m_entries.size();
    g_build = TableBuild{&table, this, object, size};
}

void ISerializable::end_table(PropertyTable& table) {
    g_build = TableBuild{};
    table.m_classname = m_classname;
    table.m_code = m_code;
    table.m_ready = true;
    m_table = &table;
    refresh_instance();
}

// A private list contains a copy of the class's descriptors. When a further derived constructor
// changes m_table, that copy is retaken and the object's own descriptors are appended behind it
// again.
void ISerializable::refresh_instance() {
    if (!m_instance) return;
    m_instance->m_entries = m_table->m_entries;
    m_instance->m_by_key = m_table->m_by_key;
    for (const Property* p : m_instance->m_own) m_instance->append(p);
}

void ISerializable::on_attach(ISerializable*) {}

bool ISerializable::post_load() {
    return true;
}

void ISerializable::declare_properties() {}

bool ISerializable::assign_from(const ISerializable& other) {
    return copy_properties(other);
}

bool ISerializable::add_property(Property* property) {
    if (g_build.table && g_build.owner == this) {
        // The descriptor was made from a field of this first object but will serve others, so it
        // is given the object's start and size.
        property->bind_to_class(g_build.object, g_build.size, this);
        g_build.table->m_own.push_back(property);
        g_build.table->append(property);
        return true;
    }
    // A descriptor of this object alone keeps the address it was made with.
    if (!m_instance) {
        m_instance = std::make_unique<PropertyTable>();
        m_instance->m_entries = m_table->m_entries;
        m_instance->m_by_key = m_table->m_by_key;
        m_instance->m_first_own = m_instance->m_entries.size();
    }
    m_instance->m_own.push_back(property);
    m_instance->append(property);
    return true;
}

const std::vector<const Property*>& ISerializable::properties() const {
    return m_instance ? m_instance->entries() : m_table->entries();
}

const Property* ISerializable::find_property(std::string_view key) const {
    return m_instance ? m_instance->find(key) : m_table->find(key);
}

void ISerializable::reset_properties() {
    for (const Property* p : properties()) p->reset(this);
}

bool ISerializable::copy_properties(const ISerializable& from) {
    const std::vector<const Property*>& mine = properties();
    const std::vector<const Property*>& theirs = from.properties();
    if (from.m_code != m_code || theirs.size() != mine.size()) return false;
    // Objects without descriptors of their own share one class table, so identical lists need no
    // comparison. Otherwise all keys and kinds are checked before the first copy, which leaves
    // this object untouched on a mismatch.
    if (&mine != &theirs)
        for (std::size_t i = 0; i < mine.size(); ++i)
            if (mine[i]->key() != theirs[i]->key() || mine[i]->kind() != theirs[i]->kind()) return false;
    bool ok = true;
    // copy_value stands before ok so that it still runs after a failure: if the second of three
    // fails, the third is copied and the result is false.
    for (std::size_t i = 0; i < mine.size(); ++i) ok = mine[i]->copy_value(*theirs[i], &from, this) && ok;
    return ok;
}

bool ISerializable::copy_table_part(const ISerializable& from, const PropertyTable& table,
                                    std::string_view except) {
    bool ok = true;
    const std::vector<const Property*>& entries = table.entries();
    for (std::size_t i = table.first_own(); i < entries.size(); ++i) {
        const Property* p = entries[i];
        if (p->key() != except) ok = p->copy_value(*p, &from, this) && ok;
    }
    return ok;
}

bool ISerializable::Ser(std::ostream& out) {
    Log::write(2, 2, "Ser starts for object");
    Log::write(2, 2, "Ser starts for object %s", m_classname.c_str());
    if (!out.good()) return false;
    bool ok = write_line(out, "{");
    // List order is file order. m_classname is the first descriptor, and Deser insists on finding
    // it right after the opening brace.
    for (const Property* p : properties()) {
        if (!ok) break;
        ok = p->write(out, this);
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
    // Comes after the depth check, so a refused object keeps its values. A property missing from
    // the text stays as this reset leaves it.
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
        // Keys with no descriptor are passed over. parse also gets the stream, so a property can
        // read lines beyond its own, and the loop goes on from where it stopped.
        if (const Property* p = find_property(line)) {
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
