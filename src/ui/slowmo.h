// Slow motion: the timer the fight reactions set lives with the frame's drawing that reads it.
#pragma once

#include "scene/render_state.h"
