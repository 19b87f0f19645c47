/*
 * Turns the fields of a serializable object into script text and back. A property pairs a key with
 * a place in memory; the owner passed to each call says which object's field is meant. Writing
 * gives one key=value line, except that a float table puts its cells on lines of their own after
 * the key. Parsing receives the text of the value and returns false where loading must fail, after
 * logging the reason. The free functions at the end handle objects held by other objects: a class
 * code creates the object, and its own serialization fills, writes or copies it.
 */
#include "core/property.h"

#include "core/factory.h"
#include "core/log.h"

#include <cinttypes>
#include <cstdio>

// Replaces an absolute address by an offset when the field lies inside the object, so the property
// no longer depends on the one object it was declared with. The offset counts from the
// ISerializable base, not from the start of the object, because owners are passed as ISerializable
// pointers and the two can differ. With object and base at 1000 and a size of 64, a field at 1024
// gets offset 24.
void Property::bind_to_class(const void* object, std::size_t size, const ISerializable* base) {
    const auto at = reinterpret_cast<std::uintptr_t>(m_address);
    const auto start = reinterpret_cast<std::uintptr_t>(object);
    // The end is exclusive: in that example address 1064 is already outside. Such a field, a
    // global for instance, keeps its absolute address.
    if (at < start || at >= start + size) return;
    m_offset = static_cast<const char*>(m_address) - reinterpret_cast<const char*>(base);
    m_in_object = true;
    m_address = nullptr;
}

bool Property::write_pair(std::ostream& out, const std::string& text) const {
    std::string line;
    line.reserve(m_key.size() + 1 + text.size());
    line += m_key;
    line += '=';
    line += text;
    return write_line(out, line);
}

// Only logs; the caller still has to return false. At most 40 characters of the value are quoted,
// and a null owner is shown as "?".
void Property::report_bad_value(const std::string& value, ValueParse why, const ISerializable* owner) const {
    const char* name = owner ? owner->m_classname.c_str() : "?";
    if (why == ValueParse::NotFinite)
        Log::write(0, 3, "ERROR: Deser of %s failed, %s=%.40s is not a finite number.", name, m_key.c_str(),
                   value.c_str());
    else if (why == ValueParse::OutOfRange)
        Log::write(0, 3, "ERROR: Deser of %s failed, %s=%.40s is out of range.", name, m_key.c_str(),
                   value.c_str());
    else
        Log::write(0, 3, "ERROR: Deser of %s failed, %s=%.40s is not a number.", name, m_key.c_str(),
                   value.c_str());
}

bool IntProperty::write(std::ostream& out, const ISerializable* owner) const {
    return write_pair(out, std::to_string(*value(owner)));
}

bool IntProperty::parse(const std::string& text, std::istream&, ISerializable* owner) const {
    ValueParse r = parse_int32(text, *value(owner));
    if (r == ValueParse::Ok) return true;
    report_bad_value(text, r, owner);
    return false;
}

bool Int64Property::write(std::ostream& out, const ISerializable* owner) const {
    return write_pair(out, std::to_string(*value(owner)));
}

bool Int64Property::parse(const std::string& text, std::istream&, ISerializable* owner) const {
    ValueParse r = parse_int64(text, *value(owner));
    if (r == ValueParse::Ok) return true;
    report_bad_value(text, r, owner);
    return false;
}

// The mask is written as an unsigned decimal and must be read back unsigned: bit 63 alone is
// 9223372036854775808, which does not fit a signed 64-bit number.
bool BitMaskProperty::write(std::ostream& out, const ISerializable* owner) const {
    return write_pair(out, std::to_string(*value(owner)));
}

bool BitMaskProperty::parse(const std::string& text, std::istream&, ISerializable* owner) const {
    ValueParse r = parse_uint64(text, *value(owner));
    if (r == ValueParse::Ok) return true;
    report_bad_value(text, r, owner);
    return false;
}

bool BoolProperty::write(std::ostream& out, const ISerializable* owner) const {
    return write_pair(out, *value(owner) ? "true" : "false");
}

bool BoolProperty::parse(const std::string& text, std::istream& in, ISerializable* owner) const {
    // Any other spelling keeps the field's value: reading "True" as false once turned a player's
    // profile inactive, and an inactive profile's files are dropped.
    if (!parse_bool(text, *value(owner)))
        report_passed_over(in, m_key, text, "neither true nor false",
                           owner ? owner->m_classname.c_str() : "?");
    // Success even after a bad spelling, unlike the number properties, so one odd flag does not
    // fail the whole object.
    return true;
}

bool FloatProperty::write(std::ostream& out, const ISerializable* owner) const {
    return write_pair(out, format_float(*value(owner)));
}

bool FloatProperty::parse(const std::string& text, std::istream&, ISerializable* owner) const {
    ValueParse r = parse_float(text, *value(owner));
    if (r == ValueParse::Ok) return true;
    report_bad_value(text, r, owner);
    return false;
}

bool StringProperty::write(std::ostream& out, const ISerializable* owner) const {
    return write_pair(out, *value(owner));
}

bool StringProperty::parse(const std::string& text, std::istream&, ISerializable* owner) const {
    *value(owner) = text;
    return true;
}

// Compares only and never stores: a different name is logged, yet the load goes on.
bool ClassNameProperty::parse(const std::string& text, std::istream&, ISerializable* owner) const {
    const std::string& name = *value(owner);
    if (text != name)
        Log::write(0, 3, "ERROR: Deser of %s: the script names the class %.40s; the object keeps its class.",
                   name.c_str(), text.c_str());
    return true;
}

bool ClassCodeProperty::parse(const std::string& text, std::istream&, ISerializable* owner) const {
    // Parsed into a local so that the script cannot change the object's code. Text that is no
    // number fails the load, while a valid but different code is only logged.
    int code = 0;
    ValueParse r = parse_int32(text, code);
    if (r != ValueParse::Ok) {
        report_bad_value(text, r, owner);
        return false;
    }
    if (code != *value(owner))
        Log::write(0, 3, "ERROR: Deser of %s: the script gives m_code %d, the class code %d is kept.",
                   owner ? owner->m_classname.c_str() : "?", code, *value(owner));
    return true;
}

bool LinkProperty::write(std::ostream& out, const ISerializable* owner) const {
    return write_pair(out, std::to_string(field<Link>(owner)->id()));
}

// Fills in the id alone; no node is looked up here.
bool LinkProperty::parse(const std::string& text, std::istream&, ISerializable* owner) const {
    ValueParse r = parse_int64(text, *field<Link>(owner)->id_field());
    if (r == ValueParse::Ok) return true;
    report_bad_value(text, r, owner);
    return false;
}

// Returns false when the other property is not a link. Each side is resolved against its own
// owner.
bool LinkProperty::copy_value(const Property& from, const ISerializable* from_owner,
                              ISerializable* owner) const {
    auto* other = dynamic_cast<const LinkProperty*>(&from);
    if (!other) return false;
    *field<Link>(owner) = *other->field<Link>(from_owner);
    return true;
}

// For a table reached through a float** field of the owner, whose rows are separate allocations.
// The other constructor takes the first cell of one contiguous block.
FloatTableProperty::FloatTableProperty(const char* key, int rows, int columns, float*** table)
    : Property(key, 3, table), m_rows(rows), m_columns(columns), m_rowed(true) {}

FloatTableProperty::FloatTableProperty(const char* key, int rows, int columns, float* cells)
    : Property(key, 3, cells), m_rows(rows), m_columns(columns), m_rowed(false) {}

// Null means that the table or this row is not allocated, which can only happen in the rowed form.
// Indices are not checked. In a contiguous table of 3 columns, row 2, column 1 is float 2 * 3 + 1
// = 7.
float* FloatTableProperty::cell(const ISerializable* owner, int row, int column) const {
    if (!m_rowed)
        return field<float>(owner) + std::size_t(row) * std::size_t(m_columns) + std::size_t(column);
    float** rows = *field<float**>(owner);
    if (!rows || !rows[row]) return nullptr;
    return &rows[row][column];
}

bool FloatTableProperty::write(std::ostream& out, const ISerializable* owner) const {
    // An unallocated table leaves no trace in the script, not even its key, and that is no error.
    if (m_rowed && !*field<float**>(owner)) return bool(out);
    if (!write_line(out, m_key)) return false;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            float* v = cell(owner, r, c);
            // A missing row is written as zeros, because parse expects exactly rows * columns
            // words: 46 rows of 3 need 138.
            if (!write_line(out, format_float(v ? *v : 0.0f))) return false;
        }
    return true;
}

bool FloatTableProperty::parse(const std::string&, std::istream& in, ISerializable* owner) const {
    std::string word;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            LineRead got = read_word(in, word);
            if (got != LineRead::Ok) {
                Log::write(0, 3, "ERROR: Deser failed, script ends incorrect (array cut).");
                return false;
            }
            // Read into a local first, so a bad word leaves its cell alone; cells read before it
            // keep their new values.
            float value = 0.0f;
            ValueParse v = parse_float(word, value);
            if (v != ValueParse::Ok) {
                report_bad_value(word, v, owner);
                return false;
            }
            // A table the object has not allocated takes no cells, but its text is still consumed.
            if (float* dst = cell(owner, r, c)) *dst = value;
        }
    return true;
}

// Copies numbers, never row pointers, so two objects do not end up sharing rows. The dimensions
// must match exactly; cells missing on either side are skipped and the result is still true.
bool FloatTableProperty::copy_value(const Property& from, const ISerializable* from_owner,
                                    ISerializable* owner) const {
    auto* other = dynamic_cast<const FloatTableProperty*>(&from);
    if (!other || other->m_rows != m_rows || other->m_columns != m_columns) return false;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            float* src = other->cell(from_owner, r, c);
            float* dst = cell(owner, r, c);
            if (src && dst) *dst = *src;
        }
    return true;
}

// The caller owns the returned object, which has not read its fields yet. Null means a malformed
// or unknown code, already logged.
ISerializable* make_object_for(const Property& property, const std::string& value, ISerializable* owner) {
    const char* name = owner ? owner->m_classname.c_str() : "?";
    int code = 0;
    if (parse_int32(value, code) != ValueParse::Ok) {
        Log::write(0, 3, "ERROR: Deser of %s failed, %s=%.40s is not a class code.", name,
                   property.key().c_str(), value.c_str());
        return nullptr;
    }
    ISerializable* object = create_object(code);
    if (!object)
        Log::write(0, 3, "ERROR: Deser of %s failed, %s names the unknown class code %u.", name,
                   property.key().c_str(), unsigned(code));
    return object;
}

// The code goes first because a reader must create the object before it can read the fields that
// follow. The object must not be null.
bool write_owned_object(std::ostream& out, const std::string& key, ISerializable* object) {
    std::string line = key + "=" + std::to_string(std::uint32_t(object->m_code));
    return write_line(out, line) && object->Ser(out);
}

void report_wrong_class(const Property& property, const ISerializable* object, const ISerializable* owner) {
    Log::write(0, 3, "ERROR: Deser of %s failed, %s cannot hold an object of class %s.",
               owner ? owner->m_classname.c_str() : "?", property.key().c_str(), object->m_classname.c_str());
}

// The caller owns the copy. Null comes back both for a null source and for a failure, so a caller
// that needs to tell them apart must check the source.
ISerializable* copy_owned_object(const ISerializable* from) {
    if (!from) return nullptr;
    ISerializable* copy = create_object(from->m_code);
    if (!copy) {
        Log::write(0, 3, "ERROR: copy_object failed, for %s", from->m_classname.c_str());
        return nullptr;
    }
    if (!copy->assign_from(*from)) {
        Log::write(0, 3, "ERROR: copy_object failed, for %s", from->m_classname.c_str());
        // A copy that was only partly assigned is deleted here, so it neither leaks nor reaches
        // the caller.
        delete copy;
        return nullptr;
    }
    return copy;
}
