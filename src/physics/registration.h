// The physics' part of start-up: its classes joined to the class factory and its hooks installed.
#pragma once

// Bodies, frames, joints and replays; fills what the core needs of bodies (g_body_hooks) and what the scene
// needs of the world (g_world_hooks). Called at start-up by the application; calling it again changes
// nothing.
void register_physics_classes();
