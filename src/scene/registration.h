// The scene's part of start-up: its classes joined to the class factory and the hooks through which
// nodes and links reach the level's scene graph.
#pragma once

// Drawables (Graphics), physics states (phState), the scene-graph hooks and the scene's part of the
// level state. Called at start-up by the application; calling it again changes nothing.
void register_scene_classes();
