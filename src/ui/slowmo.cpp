/*
 * Holds the single slow-motion timer, zero until some code sets it.
 */
#include "ui/slowmo.h"

float g_slowmo_timer = 0;
