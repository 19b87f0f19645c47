// The game's font table lives with the fonts and the video task that fills it.
#pragma once

#include "scene/font_table.h"
