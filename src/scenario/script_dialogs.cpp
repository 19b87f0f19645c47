#include "scenario/script_dialogs.h"

int g_given_answer = 0;

// Stand-in until the script dialogs and prompts land: the question is not shown, and only a given answer
// answers it.
int ask_dialog_at(int, const Vec2&, int, int) {
    return g_given_answer;
}
