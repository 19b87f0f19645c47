// What reaches the engine while nothing is drawn: a headless run that keeps no calls drops every line,
// triple and quad it is handed, so the game should build none of them. Tests and benchmarks read the count.
#pragma once

#include <cstdint>

// The lines, triples and quads handed to the running engine while it drew nothing, since it was made
// (0 with no engine).
uint64_t engine_unseen_calls();
