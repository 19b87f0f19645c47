// Property descriptors: each binds one key of the .seria text to one field of its owning object and
// knows how to write the field, parse it back, reset it before a read and copy it from another object.
// A descriptor is made once per class (see PropertyTable) and reaches the field of the object it is
// given: a field inside the object is kept as its place in the object, so every object of the class
// shares the descriptor; anything else (a global) is kept as its address.
#pragma once

#include "core/link.h"
#include "core/seria.h"
#include "core/serializable.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <list>
#include <ostream>
#include <string>
#include <vector>

class Property {
  public:
    // `field` is the address of the bound field on the object being declared (or of a global).
    Property(const char* key, int kind, void* field) : m_key(key), m_kind(kind), m_address(field) {}
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;
    virtual ~Property() = default;

    // Writes the owner's field as its line or lines; false when the stream has failed.
    virtual bool write(std::ostream& out, const ISerializable* owner) const = 0;
    // Sets the owner's field from the value text (the text after the first "=" of the key's line);
    // kinds that own nested blocks or tables go on reading from the stream. False with an "ERROR: "
    // line.
    virtual bool parse(const std::string& value, std::istream& in, ISerializable* owner) const = 0;
    // Prepares the owner's field for a new read: scalars keep their value, owned objects and lists are
    // emptied.
    virtual void reset(ISerializable* owner) const { (void)owner; }
    // Copies into the owner's field the value that a descriptor of the same kind and key binds on
    // another object.
    virtual bool copy_value(const Property& from, const ISerializable* from_owner,
                            ISerializable* owner) const = 0;

    const std::string& key() const { return m_key; }
    int kind() const { return m_kind; }

    // Keeps the field as its place in an object of `size` bytes at `object` whose serialisable part
    // is `base`, when the field lies inside it; a field outside (a global) keeps its address.
    void bind_to_class(const void* object, std::size_t size, const ISerializable* base);

  protected:
    // The bound field of the owner.
    void* address(const ISerializable* owner) const {
        if (m_in_object) return const_cast<char*>(reinterpret_cast<const char*>(owner)) + m_offset;
        return m_address;
    }
    template <class T> T* field(const ISerializable* owner) const { return static_cast<T*>(address(owner)); }

    // Writes "key=text".
    bool write_pair(std::ostream& out, const std::string& text) const;
    // Logs the "ERROR: " line of a value that is no usable number.
    void report_bad_value(const std::string& value, ValueParse why, const ISerializable* owner) const;

    std::string m_key;
    int m_kind;

  private:
    void* m_address = nullptr;
    std::ptrdiff_t m_offset = 0;
    bool m_in_object = false;
};

// Scalar kinds: one line "key=value"; a reset keeps the value, so a key the file leaves out keeps the
// value set by the constructor or an earlier read.
template <class T, int Kind> class ScalarProperty : public Property {
  public:
    ScalarProperty(const char* key, T* field) : Property(key, Kind, field) {}
    bool copy_value(const Property& from, const ISerializable* from_owner,
                    ISerializable* owner) const override {
        auto* other = dynamic_cast<const ScalarProperty*>(&from);
        if (!other) return false;
        *value(owner) = *other->value(from_owner);
        return true;
    }
    T* value(const ISerializable* owner) const { return field<T>(owner); }
};

class IntProperty : public ScalarProperty<int, 0> {
  public:
    using ScalarProperty::ScalarProperty;
    bool write(std::ostream& out, const ISerializable* owner) const override;
    bool parse(const std::string& value, std::istream& in, ISerializable* owner) const override;
};

class Int64Property : public ScalarProperty<std::int64_t, 0> {
  public:
    using ScalarProperty::ScalarProperty;
    bool write(std::ostream& out, const ISerializable* owner) const override;
    bool parse(const std::string& value, std::istream& in, ISerializable* owner) const override;
};

class BitMaskProperty : public ScalarProperty<std::uint64_t, 0> {
  public:
    using ScalarProperty::ScalarProperty;
    bool write(std::ostream& out, const ISerializable* owner) const override;
    bool parse(const std::string& value, std::istream& in, ISerializable* owner) const override;
};

class BoolProperty : public ScalarProperty<bool, 0> {
  public:
    using ScalarProperty::ScalarProperty;
    bool write(std::ostream& out, const ISerializable* owner) const override;
    bool parse(const std::string& value, std::istream& in, ISerializable* owner) const override;
};

class FloatProperty : public ScalarProperty<float, 1> {
  public:
    using ScalarProperty::ScalarProperty;
    bool write(std::ostream& out, const ISerializable* owner) const override;
    bool parse(const std::string& value, std::istream& in, ISerializable* owner) const override;
};

class StringProperty : public ScalarProperty<std::string, 2> {
  public:
    using ScalarProperty::ScalarProperty;
    bool write(std::ostream& out, const ISerializable* owner) const override;
    bool parse(const std::string& value, std::istream& in, ISerializable* owner) const override;
};

// The two identity lines every object writes first. The object's class name and code are fixed by its
// constructor: a file that names other values is logged and the constructed ones are kept, so class
// tests and casts never trust the file.
class ClassNameProperty : public StringProperty {
  public:
    using StringProperty::StringProperty;
    bool parse(const std::string& value, std::istream& in, ISerializable* owner) const override;
    bool copy_value(const Property&, const ISerializable*, ISerializable*) const override { return true; }
};

class ClassCodeProperty : public IntProperty {
  public:
    using IntProperty::IntProperty;
    bool parse(const std::string& value, std::istream& in, ISerializable* owner) const override;
    bool copy_value(const Property&, const ISerializable*, ISerializable*) const override { return true; }
};

// A link saved as the id of its node, like an Int64Property; a copy takes the whole link (node and
// id), as assigning the link does.
class LinkProperty : public Property {
  public:
    LinkProperty(const char* key, Link* field) : Property(key, 0, field) {}
    bool write(std::ostream& out, const ISerializable* owner) const override;
    bool parse(const std::string& value, std::istream& in, ISerializable* owner) const override;
    bool copy_value(const Property& from, const ISerializable* from_owner,
                    ISerializable* owner) const override;
};

// A 2-D float table of fixed size: the key alone on a line, then one cell per line, row by row.
// Binds either a pointer to an array of row pointers (no table: nothing written) or a flat array.
class FloatTableProperty : public Property {
  public:
    FloatTableProperty(const char* key, int rows, int columns, float*** table);
    FloatTableProperty(const char* key, int rows, int columns, float* cells);
    bool write(std::ostream& out, const ISerializable* owner) const override;
    bool parse(const std::string& value, std::istream& in, ISerializable* owner) const override;
    bool copy_value(const Property& from, const ISerializable* from_owner,
                    ISerializable* owner) const override;
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }

  private:
    float* cell(const ISerializable* owner, int row, int column) const;

    int m_rows;
    int m_columns;
    // Bound to a pointer to row pointers (true) or to a flat array of cells.
    bool m_rowed;
};

// Shared by the object kinds: the object named by the class code of a key line, made by the class
// factory, or null with an "ERROR: " line.
ISerializable* make_object_for(const Property& property, const std::string& value, ISerializable* owner);
// Writes "key=code" with the object's class code unsigned, then the object's own block.
bool write_owned_object(std::ostream& out, const std::string& key, ISerializable* object);
// Logs an object of another class than the field holds; used before the object is dropped.
void report_wrong_class(const Property& property, const ISerializable* object, const ISerializable* owner);
// A deep copy of an owned object through the class factory and copy_properties, or null.
ISerializable* copy_owned_object(const ISerializable* from);

namespace seria_detail {
// The new object as the element type, or null (and the object deleted) when it is of another class.
template <class T> T* adopt(ISerializable* object, const Property& property, ISerializable* owner) {
    if (!object) return nullptr;
    T* typed = dynamic_cast<T*>(object);
    if (!typed) {
        report_wrong_class(property, object, owner);
        delete object;
    }
    return typed;
}
} // namespace seria_detail

// An owned object, possibly null: "key=code" and the object's block. A reset deletes it. A copy of an
// object of the same class as the one held goes into the held one.
template <class T = ISerializable> class ObjectProperty : public Property {
  public:
    ObjectProperty(const char* key, T** field) : Property(key, 3, field) {}
    bool write(std::ostream& out, const ISerializable* owner) const override {
        T* object = *slot(owner);
        if (!object) return bool(out);
        return write_owned_object(out, m_key, object);
    }
    bool parse(const std::string& value, std::istream& in, ISerializable* owner) const override {
        reset(owner);
        T* object = seria_detail::adopt<T>(make_object_for(*this, value, owner), *this, owner);
        if (!object) return false;
        *slot(owner) = object;
        if (object->Deser(in)) return true;
        // A half-read object is never left in the field.
        reset(owner);
        return false;
    }
    void reset(ISerializable* owner) const override {
        T** field = slot(owner);
        ISerializable* old = *field;
        *field = nullptr;
        delete old;
    }
    bool copy_value(const Property& from, const ISerializable* from_owner,
                    ISerializable* owner) const override {
        auto* other = dynamic_cast<const ObjectProperty*>(&from);
        if (!other) return false;
        const T* source = *other->slot(from_owner);
        T** field = slot(owner);
        if (source && *field && (*field)->m_code == source->m_code) return (*field)->assign_from(*source);
        reset(owner);
        if (!source) return true;
        *field = seria_detail::adopt<T>(copy_owned_object(source), *this, nullptr);
        return *field != nullptr;
    }

  private:
    T** slot(const ISerializable* owner) const { return field<T*>(owner); }
};

// A container of owned objects, each written as "key=code" and its block, in container order. A read
// appends each new element before it reads itself; a failed element is taken out of the container
// again and then deleted, so its destructor must not look for itself in the container.
template <class Container, int Kind, bool Attach> class OwnedContainerProperty : public Property {
  public:
    using Element = std::remove_pointer_t<typename Container::value_type>;
    OwnedContainerProperty(const char* key, Container* field) : Property(key, Kind, field) {}
    bool write(std::ostream& out, const ISerializable* owner) const override {
        for (Element* e : *list(owner))
            if (e && !write_owned_object(out, m_key, e)) return false;
        return bool(out);
    }
    bool parse(const std::string& value, std::istream& in, ISerializable* owner) const override {
        Element* object = seria_detail::adopt<Element>(make_object_for(*this, value, owner), *this, owner);
        if (!object) return false;
        Container* elements = list(owner);
        elements->push_back(object);
        if constexpr (Attach) object->on_attach(owner);
        if (object->Deser(in)) return true;
        elements->pop_back();
        delete static_cast<ISerializable*>(object);
        return false;
    }
    void reset(ISerializable* owner) const override {
        Container* elements = list(owner);
        if constexpr (Kind == 5) {
            while (!elements->empty()) {
                Element* e = elements->back();
                elements->pop_back();
                delete static_cast<ISerializable*>(e);
            }
        } else {
            while (!elements->empty()) {
                Element* e = elements->front();
                elements->pop_front();
                delete static_cast<ISerializable*>(e);
            }
        }
    }
    bool copy_value(const Property& from, const ISerializable* from_owner,
                    ISerializable* owner) const override {
        auto* other = dynamic_cast<const OwnedContainerProperty*>(&from);
        if (!other) return false;
        reset(owner);
        Container* elements = list(owner);
        for (const Element* e : *other->list(from_owner)) {
            if (!e) continue;
            Element* copy = seria_detail::adopt<Element>(copy_owned_object(e), *this, owner);
            if (!copy) return false;
            elements->push_back(copy);
            if constexpr (Attach) copy->on_attach(owner);
        }
        return true;
    }

  private:
    Container* list(const ISerializable* owner) const { return field<Container>(owner); }
};

class NodeJoint;
class Node;

// A vector of owned objects (routes, improvements, key bindings, ...); a reset deletes from the back.
template <class T = ISerializable>
using ObjectVectorProperty = OwnedContainerProperty<std::vector<T*>, 5, false>;
// The joints a node owns; a reset deletes from the front.
using JointListProperty = OwnedContainerProperty<std::list<NodeJoint*>, 4, false>;
// The child nodes of a node; each element read is told its owner through on_attach before it reads.
using ChildListProperty = OwnedContainerProperty<std::list<Node*>, 6, true>;
