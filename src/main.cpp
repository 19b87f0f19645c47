// The program: reads the engine's options (--headless, --frames N, --screenshot FILE), then runs the
// game in the working folder.
#include "app/entry.h"
#include "engine/engine_backend.h"

int main(int argc, char** argv) {
    if (!engine_parse_options(argc, argv)) return 2;
    return zarvoleth_main();
}
