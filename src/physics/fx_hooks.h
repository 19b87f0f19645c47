// What the particle effects need of bodies (visibility, colour, a random point), handed to the scene's
// effect manager at start-up.
#pragma once

// Fills g_fx_body_hooks with the bodies' operations.
void install_body_effect_hooks();
