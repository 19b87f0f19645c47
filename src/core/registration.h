// The core's part of start-up: its classes joined to the class factory and its part of the level state.
#pragma once

// Links (SLink), nodes, scenario records (Script_ID) and meshes, and the stage with the core's
// per-level values. Called at start-up by the application; calling it again changes nothing.
void register_core_classes();
