// Writes the shipped "Config.ini" (default: data/Config.ini): every key at its built-in value, except
// that the render switches and the sound are on. Run from the repository root after a key changes.
#include "core/config.h"
#include "core/config_file.h"
#include "core/factory.h"

#include <cstdio>

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "data/Config.ini";
    config_reset_defaults();
    config_set_shipped_switches();
    ConfigFile file;
    if (!config_write(file, path)) {
        std::fprintf(stderr, "make_config: cannot write %s\n", path);
        return 1;
    }
    std::printf("make_config: wrote %s\n", path);
    return 0;
}
