#include "scene/sx.h"

#include "core/log.h"

SX::SX() {
    Log::write(1, 2, "SX created successful.");
}

SX::~SX() = default;
void SX::mute_all() {}

// Nothing is played until the sound manager's channels exist.
float SX::play_at(int, const char*, Node*, float, float, float*, float*, float, bool, bool) {
    return -1.0f;
}
