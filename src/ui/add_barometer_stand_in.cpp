#include "ui/add_barometer_stand_in.h"

// Stand-in until the player panel (Barometer) lands: no panel is built.
bool add_barometer(Body*, float) {
    return false;
}
