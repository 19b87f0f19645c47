// Large pages of sprites are decoded only as far down as something shows them. The sprites made from a
// page tell the engine which rows they show, so those rows are ready once the sprite is (at a level's
// load, for the level's sprites); drawing a row that nobody asked for makes it ready then.
#pragma once

#include "engine/engine.h"

// Makes the rows of the texture down to `rows` ready (all of them past its height). Nothing for a
// texture that is ready whole, or headless.
void engine_texture_rows_needed(HTEXTURE tex, int rows);
