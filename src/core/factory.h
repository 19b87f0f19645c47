// The class factory: new default-built objects by class code, and the functions that tie one object
// (with the objects it owns) to a .seria file.
#pragma once

#include <string>

class ISerializable;

// A new object of the class with exactly this code, or null for a code no class has. The caller owns it.
ISerializable* create_object(int code);

// Makes a class known to create_object beyond the game's own classes (tools and tests use it).
// False when the code already names a class.
using ObjectMaker = ISerializable* (*)();
bool register_object_class(int code, ObjectMaker make);

// Reads the object from a file; false, silently and with the object untouched, when the file cannot be
// opened, else the result of the object's Deser.
bool load_object(ISerializable* object, const std::string& path);
// Writes the object to a temporary file beside the path and renames it over the old file, so a failed
// write never destroys the old one. False with an "ERROR: " line on any failure (the writer's own
// failure included: nothing is written then).
bool save_object(ISerializable* object, const std::string& path);
