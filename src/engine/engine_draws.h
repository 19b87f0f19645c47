// Whether the engine's drawing calls go anywhere. A headless engine keeps each frame's calls for the
// tests that look at what is drawn; a headless run that nobody looks at (the program's own, a
// whole-game test) drops them as they come, and the game then skips the drawing work that changes
// nothing it keeps: animation frames, status effects and emitters still advance as when drawn.
#pragma once

// False while the running engine is headless and keeps no calls, or skips its drawing; true with no
// engine.
bool engine_draws();

// Whether the sdl-gl engine skips the drawing of its frames, the running one from the next call on and
// the next one started (false until set): a test that takes one picture at the end of a long run draws
// only the frames just before it. The game's state does not depend on whether a frame was drawn.
void engine_skip_drawing(bool skip);
bool engine_skips_drawing();

// Whether the next headless engine started keeps its drawing calls (true until set).
void engine_keep_headless_calls(bool keep);
bool engine_keeps_headless_calls();
