// Set while the help (Alt held down) or the quit menu is up; the lighting of bodies then shows the
// help view, in which bodies with help text stand out.
#pragma once

extern bool g_quit_requested;
