// The in-fight HUD: the values of the HUD meter live with the drawing of objects, which reads them.
#pragma once

#include "scene/render_state.h"
