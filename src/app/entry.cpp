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

#include <cstdio>
#include <filesystem>
#include <string>

namespace {
// One line on stderr for a start that ends before the game runs: the player started the program and
// sees nothing else.
void missing_file(const char* name) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    std::fprintf(stderr, "zarvoleth: \"%s\" is missing in \"%s\": start the game in its own folder.\n", name,
                 ec ? "." : folder.c_str());
}
} // namespace

int zarvoleth_main() {
    // A second copy ends at once, before it touches any file.
    LockRefusal refusal;
    if (!instance_lock_acquire("Zarvoleth_Run", &refusal)) {
        std::fprintf(stderr, "zarvoleth: %s.\n", refusal.reason.c_str());
        return refusal.held_elsewhere ? 0 : 1;
    }
    register_game();
    g_saved_clip = ClipRect{};
    crash_handler_install(crash_filter);

    new APP();
    new Log();
    if (!Log::instance()->init(build_title())) {
        missing_file("strings.txt");
        return 1;
    }

    // Reads every key the file names; without the file nothing starts.
    if (!config_read(*APP::instance(), "Config.ini")) {
        missing_file("Config.ini");
        delete Log::instance();
        delete APP::instance();
        ManagedObject::shutdown_sweep();
        return 1;
    }
    config_clamp();

    APP::instance()->run();
    const int status = APP::instance()->exit_status();

    delete Log::instance();
    delete APP::instance();
    ManagedObject::shutdown_sweep();
    return status;
}
