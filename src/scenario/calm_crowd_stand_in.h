// Quieting the arena crowd, at its final name.
#pragma once

// Stand-in until the crowd lands: the crowd keeps its mood.
void calm_crowd(bool reset_mood);
