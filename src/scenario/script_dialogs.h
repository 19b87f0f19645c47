// The scenes' questions and prompts.
#pragma once

#include "core/maths.h"

// Asks the question of lines first..last of the dialog at the point; the answer once given (2 yes or OK,
// 4 no or cancel), else 0 while it is still open.
int ask_dialog_at(int dialog, const Vec2& point, int first, int last);

// The answer a hand other than the player's (a test, a demo) gives every question at once: 2 or 4, or 0
// to leave the questions to the player.
extern int g_given_answer;
