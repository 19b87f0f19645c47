/*
 * Holds the one pointer random_float and random_int check before each draw.
 */
#include "physics/body_random.h"

RandomScript* g_random_script = nullptr;
