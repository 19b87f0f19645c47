// The physics' part of start-up: its classes joined to the class factory and its hooks installed.
#pragma once

// Bodies, frames, joints and replays, and the simulated-rectangle test of the frame's body buffer.
// Called at start-up by the application; calling it again changes nothing.
void register_physics_classes();
