// What the input task needs of bodies: the pointer entering and leaving one.
#pragma once

// Fills the physics entries of the input hooks.
void install_physics_input_hooks();
