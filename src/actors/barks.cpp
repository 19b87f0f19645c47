/*
 * Defines a bark callback pointer that stays null until assigned.
 */
#include "actors/barks.h"

void (*g_bark)(Body* creature, int kind, float volume) = nullptr;
