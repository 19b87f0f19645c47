// What the input task needs of the scene: picking under a pointer, placing pointer bodies, killing
// nodes and the camera.
#pragma once

// Fills the scene's entries of the input hooks.
void install_scene_input_hooks();
