#include "ui/hooks.h"

CrowdHooks g_crowd_hooks;
