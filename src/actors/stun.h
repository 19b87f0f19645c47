// The local pilot's stun gauge: it lives with the frame's drawing, whose stun overlay reads it.
#pragma once

#include "scene/render_state.h"
