// IObject: the root of the game's named objects, a class name and the class code by which the
// factory builds objects and the whole program tests an object's class.
#pragma once

#include <string>

class IObject {
  public:
    IObject() = default;
    IObject(const IObject&) = default;
    IObject& operator=(const IObject&) = default;
    virtual ~IObject() = default;

    // The class name; written and read as the key "m_classname".
    std::string m_classname = "IObject";
    // The class code: each class sets its base's bits plus bits of its own, so a class test is a mask test.
    int m_code = 1;
};

// True when the object is of the class with this code or of a class derived from it.
inline bool is_a(const IObject* object, int mask) {
    return object && (unsigned(object->m_code) & unsigned(mask)) == unsigned(mask);
}
