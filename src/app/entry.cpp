#include "app/entry.h"

#include "app/app.h"
#include "app/crash_filter.h"
#include "app/registration.h"
#include "core/config.h"
#include "core/config_limits.h"
#include "core/log.h"
#include "core/managed.h"
#include "platform/crash_handler.h"
#include "platform/instance_lock.h"

int zarvoleth_main() {
    // A second copy ends at once and silently, before it touches any file.
    if (!instance_lock_acquire("Zarvoleth_Run")) return 0;
    register_game();
    g_saved_clip = ClipRect{};
    crash_handler_install(crash_filter);

    new APP();
    new Log();
    if (!Log::instance()->init(build_title())) return 0;

    // Reads every key the file names; a missing file ends the program silently.
    if (!config_read(*APP::instance(), "Config.ini")) {
        delete Log::instance();
        delete APP::instance();
        ManagedObject::shutdown_sweep();
        return 0;
    }
    config_clamp();

    APP::instance()->run();

    delete Log::instance();
    delete APP::instance();
    ManagedObject::shutdown_sweep();
    return 0;
}
