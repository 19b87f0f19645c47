// Linked into every test binary: the tests run in a program that started as the game does, with
// every folder's classes known to the class factory and every hook installed before the first test.
#include "app/registration.h"

namespace {
const bool g_game_registered = (register_game(), true);
} // namespace
