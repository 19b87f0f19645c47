// The editor part of start-up: its classes joined to the class factory and its hooks installed.
#pragma once

// Called at start-up by the application; calling it again changes nothing.
void register_editor_classes();
