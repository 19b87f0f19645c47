// The core's part of start-up: its classes joined to the class factory.
#pragma once

// Links (SLink), nodes, scenario records (Script_ID) and meshes. Called at start-up by the
// application; calling it again changes nothing.
void register_core_classes();
