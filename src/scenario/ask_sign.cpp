#include "scenario/ask_sign.h"

// Stand-in until the script dialogs, prompts and signs land: no sign is shown yet.
bool ask_sign_step(Node*, int, int, int, Link&, float) {
    return false;
}
