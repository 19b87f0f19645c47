// ISerializable: an IObject with an ordered list of property descriptors, from which the generic
// .seria writer (Ser), reader (Deser), copy and reset work without any per-class code.
#pragma once

#include "core/object.h"

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Property;
class ISerializable;

// The descriptors of one class: those of its bases first, then its own. Made once, on the first
// object of the class, and shared by every object of it; it keeps the class's name and code.
class PropertyTable {
  public:
    PropertyTable() = default;
    PropertyTable(const PropertyTable&) = delete;
    PropertyTable& operator=(const PropertyTable&) = delete;
    ~PropertyTable();

    const std::vector<const Property*>& entries() const { return m_entries; }
    // The first descriptor with exactly this key, or null.
    const Property* find(std::string_view key) const;
    // Where the class's own descriptors start in entries().
    std::size_t first_own() const { return m_first_own; }
    bool ready() const { return m_ready; }

  private:
    friend class ISerializable;
    void append(const Property* property);

    std::vector<const Property*> m_entries;
    // Each key's first descriptor, so a read finds a key's descriptor without walking the list.
    std::unordered_map<std::string_view, const Property*> m_by_key;
    std::vector<Property*> m_own;
    std::size_t m_first_own = 0;
    bool m_ready = false;
    std::string m_classname;
    int m_code = 0;
};

class ISerializable : public IObject {
  public:
    // Sets the name "ISerializable" and code 3 and declares m_classname and m_code first.
    ISerializable();
    // Copies the name and the class code; the copy takes the descriptors of its own class as its
    // constructors declare them. Every derived class with properties defines its copy constructor
    // (building its part and declaring its class last) or deletes it: an implicit one would lack them.
    ISerializable(const ISerializable& other);
    // Copies the name and the class code; the descriptors stay those of this object.
    ISerializable& operator=(const ISerializable& other);
    // Deletes the descriptors this object added for itself alone; never the values they bind.
    ~ISerializable() override;

    // Called on an object just read as an element of a child list, with the list's owner.
    virtual void on_attach(ISerializable* owner);
    // Writes the object's block; false when the stream fails (nothing more is promised of the output).
    virtual bool Ser(std::ostream& out);
    // Reads one block into this object; false with an "ERROR: " line when the text is broken. After a
    // failure the object holds a partial read and must not be used by the caller.
    virtual bool Deser(std::istream& in);
    // Called after a successful read; its result is the read's result.
    virtual bool post_load();
    // Each class sets its name and class code here and appends its own properties. It runs once per
    // class, on the class's first object, through declare_class (see below).
    virtual void declare_properties();
    // Makes this object hold the values of another of the same class, as a copy made through the
    // class factory does: by default copy_properties; a class that saves itself by its own code
    // (no properties) copies itself here.
    virtual bool assign_from(const ISerializable& other);

    // Appends a descriptor made with new. While the class table is being made it joins the table;
    // otherwise it joins this object alone (bound to this object's fields). Always true.
    bool add_property(Property* property);
    const std::vector<const Property*>& properties() const;
    // The first descriptor with exactly this key, or null.
    const Property* find_property(std::string_view key) const;
    // Resets every property, as the reader does before a read: owned objects and lists are emptied.
    void reset_properties();
    // Copies every property value of an object of the same class (same code and key list); owned
    // objects are copied deeply through the class factory. False, and nothing copied, on a mismatch.
    bool copy_properties(const ISerializable& from);
    // Copies the values of the descriptors class C declares itself (not its bases'), but the one keyed
    // `except`; both objects are of class C or derive from it.
    template <class C> bool copy_own_properties(const C& from, std::string_view except) {
        return copy_table_part(from, class_table<C>(), except);
    }

  protected:
    // Gives this object the descriptors of class C: its bases' (already taken by their constructors)
    // and its own. On the first object of C, C::declare_properties runs on it and makes C's table;
    // later objects take the table with the class's name and code. Each constructor of a class with
    // properties calls it as its last step.
    template <class C> void declare_class(C* self) {
        PropertyTable& table = class_table<C>();
        if (table.ready()) {
            take_table(table);
            return;
        }
        begin_table(table, self, sizeof(C));
        self->C::declare_properties();
        end_table(table);
    }

  private:
    template <class C> static PropertyTable& class_table() {
        // Never destroyed: objects with static lifetime may still read it at exit.
        static PropertyTable* table = new PropertyTable();
        return *table;
    }
    void take_identity();
    void take_table(const PropertyTable& table);
    void refresh_instance();
    void begin_table(PropertyTable& table, const void* object, std::size_t size);
    void end_table(PropertyTable& table);
    bool copy_table_part(const ISerializable& from, const PropertyTable& table, std::string_view except);

    // The class's shared table.
    const PropertyTable* m_table = nullptr;
    // The descriptors of this object when it added some of its own (the class's first), else null.
    std::unique_ptr<PropertyTable> m_instance;
};
