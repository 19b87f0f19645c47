#include "core/quit_request.h"

bool g_quit_requested = false;
