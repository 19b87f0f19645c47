// The scenario part of start-up: its classes joined to the class factory and its hooks installed.
#pragma once

// Called at start-up by the application; calling it again changes nothing.
void register_scenario_classes();

// Where a worn item's power that the level's script waits for (the key-stone's) leaves its code: INT5.
void set_stage_event_code(int code);
