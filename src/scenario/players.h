// The players of the running level live in the level state (core/players.h).
#pragma once

#include "core/players.h"
