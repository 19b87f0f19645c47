// Whether the engine's drawing calls go anywhere. A headless engine keeps each frame's calls for the
// tests that look at what is drawn; a headless run that nobody looks at (the program's own, a
// whole-game test) drops them as they come, and the game then skips the drawing work that changes
// nothing it keeps: animation frames, status effects and emitters still advance as when drawn.
#pragma once

// False while the running engine is headless and keeps no calls; true with no engine.
bool engine_draws();

// Whether the next headless engine started keeps its drawing calls (true until set).
void engine_keep_headless_calls(bool keep);
bool engine_keeps_headless_calls();
