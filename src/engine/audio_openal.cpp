/*
 * Logs the silence and returns null, so system_initiate installs a plain AudioDriver.
 */
#include "engine/engine_impl.h"

std::unique_ptr<AudioDriver> make_openal_audio(EngineImpl& e, int loopback_rate) {
    e.system_log("no sound device: running silent.");
    return nullptr;
}
