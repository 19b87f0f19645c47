// The program's options and the choice of backend: what the command line, ZARVOLETH_BACKEND or a
// test asks of the next engine.
#include "engine/engine_backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Parsing writes straight into this object, field by field, so values accepted before a bad
// argument stay set even when engine_parse_options() returns false.
EngineOptions g_options;
// Once set it stays set for the rest of the process: a later engine_select_backend() can change
// the forced backend but cannot withdraw the forcing.
bool g_backend_forced = false;
EngineBackend g_forced_backend = EngineBackend::SdlGl;
// What the command line and the environment ask for, whatever a test forced.
bool asks_headless() {
    const char* env = std::getenv("ZARVOLETH_BACKEND");
    return g_options.headless || (env && std::strcmp(env, "headless") == 0);
}
} // namespace

// Hands out the one shared object itself, so a write through the reference already counts in the
// next engine_selected_backend() call.
EngineOptions& engine_options() {
    return g_options;
}

const char* const ENGINE_USAGE =
    "Usage: zarvoleth [options]\n"
    "Runs the game in the current folder (it reads \"Config.ini\", \"strings.txt\" and the data beside\n"
    "them, and writes the logs and \"Saves/\" there).\n"
    "\n"
    "  --headless         no window and no sound device (draws nothing; for tests and checks)\n"
    "  --frames N         end the game after N frames (0: no limit)\n"
    "  --screenshot FILE  write the last frame to FILE as PNG (not with the headless backend)\n"
    "  --seed N           fix the random numbers to seed N\n"
    "  --help             print this text and end\n"
    "\n"
    "ZARVOLETH_BACKEND=headless or sdl-gl chooses the backend; --headless wins.\n";

// Goes on after a bad argument, so one run reports every mistake. When an option is repeated, the
// last accepted value wins.
bool engine_parse_options(int argc, char** argv) {
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument whatever it looks like and moves i past it, so the loop
        // does not read it as an option: "--screenshot --headless" names a file "--headless". As
        // the last argument, an option has no value and yields null.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zarvoleth: %s needs %s\n", a.c_str(), what);
                ok = false;
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            g_options.headless = true;
        } else if (a == "--frames") {
            if (const char* v = value("a number of frames")) {
                char* end = nullptr;
                long n = std::strtol(v, &end, 10);
                // Text left after the digits, as in "12x", is refused. The upper bound also
                // catches strtol's overflow result and keeps the cast to int exact.
                if (*end || n < 0 || n > 100000000) {
                    std::fprintf(stderr, "zarvoleth: --frames needs a number of frames, not \"%s\"\n", v);
                    ok = false;
                } else {
                    g_options.frames = int(n);
                }
            }
        } else if (a == "--screenshot") {
            if (const char* v = value("a file name")) g_options.screenshot = v;
        } else if (a == "--seed") {
            if (const char* v = value("a number")) {
                char* end = nullptr;
                unsigned long long n = std::strtoull(v, &end, 10);
                // For an empty argument end already points at the terminator, so only the test of
                // *v refuses it.
                if (*end || !*v) {
                    std::fprintf(stderr, "zarvoleth: --seed needs a number, not \"%s\"\n", v);
                    ok = false;
                } else {
                    g_options.seed_fixed = true;
                    // Only the low 32 bits are kept: 4294967297 gives seed 1. seed_fixed is what
                    // tells a chosen seed 0 from no seed.
                    g_options.seed = uint32_t(n);
                }
            }
        } else if (a == "--help" || a == "-h") {
            g_options.help = true;
        } else {
            std::fprintf(stderr, "zarvoleth: unknown option \"%s\" (--help lists the options)\n", a.c_str());
            ok = false;
        }
    }
    const char* env = std::getenv("ZARVOLETH_BACKEND");
    if (env && *env && std::strcmp(env, "headless") != 0 && std::strcmp(env, "sdl-gl") != 0) {
        std::fprintf(stderr, "zarvoleth: ZARVOLETH_BACKEND must be \"headless\" or \"sdl-gl\", not \"%s\"\n",
                     env);
        ok = false;
    }
    // Waits until all arguments are read, because --headless may follow --screenshot.
    if (ok && !g_options.help && !g_options.screenshot.empty() && asks_headless()) {
        std::fprintf(stderr,
                     "zarvoleth: --screenshot needs the sdl-gl backend: the headless backend draws no "
                     "picture\n");
        ok = false;
    }
    return ok;
}

// The first match decides: forced backend, --headless, environment, then SdlGl. An unknown
// environment value also ends at SdlGl here; only the parser reports it.
EngineBackend engine_selected_backend() {
    if (g_backend_forced) return g_forced_backend;
    if (g_options.headless) return EngineBackend::Headless;
    const char* env = std::getenv("ZARVOLETH_BACKEND");
    if (env && std::strcmp(env, "headless") == 0) return EngineBackend::Headless;
    return EngineBackend::SdlGl;
}

void engine_select_backend(EngineBackend backend) {
    g_backend_forced = true;
    g_forced_backend = backend;
}
