#include "physics/body_sounds.h"

#include "physics/body.h"
#include "physics/body_random.h"

// Until the sound manager runs in this build, the physics step is silent: no channel is started, so
// every whoosh is retried on the next step, as when a channel could not be had.
float play_whoosh(Body*, const char*, float) {
    return -1;
}

void play_blade_away(Body*, float, float) {}

void play_chain_clank(Body* body) {
    // The draw is kept so that the random sequence of a run does not depend on the sound device.
    int r = random_int(1, 20);
    (void)r;
    (void)body;
}
