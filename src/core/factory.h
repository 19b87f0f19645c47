// The class factory: new default-built objects by class code, and the functions that tie one object
// (with the objects it owns) to a .seria file.
#pragma once

#include <string>

class ISerializable;

// A new object of the class with exactly this code, or null for a code no class has. The caller owns it.
ISerializable* create_object(int code);

// Makes a class known to create_object. Each folder registers its own classes in its registration
// function (register_core_classes, register_scene_classes, ...), which the application calls at
// start-up; tools and tests may add classes of their own. False when the code already names a class.
using ObjectMaker = ISerializable* (*)();
bool register_object_class(int code, ObjectMaker make);

// A clone of a game object made with the copy constructor of its exact class (children and decoys
// copied, ids new), or null with an "ERROR: " line for a class that cannot be copied (the player pilot
// and the records never are).
ISerializable* copy_object(const ISerializable* object);
// Makes a class copyable by copy_object, as register_object_class does for making. False when the
// code already has a copier.
using ObjectCopier = ISerializable* (*)(const ISerializable& object);
bool register_object_copier(int code, ObjectCopier copy);

// Makes and copies objects of class T under its code: the two registrations most classes need.
template <class T> void register_copyable_class(int code) {
    register_object_class(code, [] { return static_cast<ISerializable*>(new T()); });
    register_object_copier(code, [](const ISerializable& object) -> ISerializable* {
        const T* typed = dynamic_cast<const T*>(&object);
        return typed ? new T(*typed) : nullptr;
    });
}
template <class T> void register_class(int code) {
    register_object_class(code, [] { return static_cast<ISerializable*>(new T()); });
}

// Reads the object from a file; false, silently and with the object untouched, when the file cannot be
// opened, else the result of the object's Deser. `passed_over`, when given, gets the number of values
// the file held that could not be read (each logged, unless `quiet`, its field kept).
bool load_object(ISerializable* object, const std::string& path, int* passed_over = nullptr,
                 bool quiet = false);
// As load_object, from the file's whole text read before (`path` names it in the log lines).
bool load_object_from_text(ISerializable* object, const std::string& text, const std::string& path,
                           int* passed_over = nullptr, bool quiet = false);
// The file's whole content; false when it cannot be opened or read.
bool read_file_text(const std::string& path, std::string& text);
// Writes the object to a temporary file beside the path and renames it over the old file, so a failed
// write never destroys the old one. False with an "ERROR: " line on any failure (the writer's own
// failure included: nothing is written then).
bool save_object(ISerializable* object, const std::string& path);
