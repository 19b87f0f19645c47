// ISerializable: an IObject with an ordered list of property descriptors, from which the generic
// .seria writer (Ser), reader (Deser), copy and reset work without any per-class code.
#pragma once

#include "core/object.h"

#include <iosfwd>
#include <string_view>
#include <vector>

class Property;

class ISerializable : public IObject {
  public:
    // Sets the name "ISerializable" and code 3 and declares m_classname and m_code first.
    ISerializable();
    // Copies the name and the class code; the copy declares descriptors of its own, bound to its own
    // fields. Every derived class with properties defines its copy constructor (building its part and
    // calling its declare_properties last) or deletes it: an implicit one would lack its descriptors.
    ISerializable(const ISerializable& other);
    // Copies the name and the class code; the descriptors stay those of this object.
    ISerializable& operator=(const ISerializable& other);
    // Deletes every descriptor, front to back; never the values they bind.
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
    // Each class sets its name and class code here and appends its own properties; its constructor
    // calls it (directly) as its last step.
    virtual void declare_properties();

    // Appends a descriptor made with new; the list owns it from then on. Always true.
    bool add_property(Property* property);
    const std::vector<Property*>& properties() const { return m_properties; }
    // The first descriptor with exactly this key, or null.
    Property* find_property(std::string_view key) const;
    // Resets every property, as the reader does before a read: owned objects and lists are emptied.
    void reset_properties();
    // Copies every property value of an object of the same class (same code and key list); owned
    // objects are copied deeply through the class factory. False, and nothing copied, on a mismatch.
    bool copy_properties(const ISerializable& from);

  private:
    std::vector<Property*> m_properties;
};
