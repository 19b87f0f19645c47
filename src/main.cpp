// The program: reads the options (--headless, --frames N, --screenshot FILE, --seed N, --help), then runs
// the game in the working folder.
#include "app/entry.h"
#include "engine/engine_backend.h"
#include "engine/engine_draws.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (!engine_parse_options(argc, argv)) return 2;
    // Nothing reads the drawing calls of the program's own headless run.
    engine_keep_headless_calls(false);
    if (engine_options().help) {
        std::fputs(ENGINE_USAGE, stdout);
        return 0;
    }
    int status = zarvoleth_main();
    // A picture that was asked for and not made is a failure, whatever else went right.
    const EngineOptions& options = engine_options();
    if (status == 0 && !options.screenshot.empty() && !options.screenshot_written) {
        std::fprintf(stderr, "zarvoleth: the screenshot \"%s\" was not written (see engine.log).\n",
                     options.screenshot.c_str());
        status = 1;
    }
    return status;
}
