/*
 * Defines the one stun gauge, which starts at zero.
 */
#include "actors/stun.h"

float g_stun_gauge = 0;
