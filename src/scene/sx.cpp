#include "scene/sx.h"

#include "core/log.h"

SX::SX() {
    Log::write(1, 2, "SX created successful.");
}

SX::~SX() = default;
void SX::mute_all() {}
