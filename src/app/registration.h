// Start-up wiring: every folder's classes joined to the class factory and every hook installed, the
// application's own (the kernel's and the assembly files') included.
#pragma once

// Called first thing at start-up (and by the tools and tests that load game objects as the game
// does); calling it again changes nothing.
void register_game();
