// Seconds of slow motion left: set by the fight reactions, read by the motion blur and the
// slow-motion highlight of bodies; a level load sets it to 0.
#pragma once

extern float g_slowmo_timer;
