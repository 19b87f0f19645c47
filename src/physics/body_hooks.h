// What the bodies need of the folders above the physics: each folder installs its part in its
// registration function. While a hook is null the bodies go without it, as noted at each.
#pragma once

class Body;
class Node;

struct BodyHooks {
    // Reports a fight reaction (the ui's reactions); null: nothing reacts.
    void (*react)(int kind, Node* subject, Node* object, float value1, float value2) = nullptr;
    // A new speech bubble attached to the speaker, with the text and lifetime, loaded and ready to
    // join the level (the ui's text box); null: bodies say nothing.
    Body* (*new_speech_bubble)(Body* speaker, const char* text, float lifetime) = nullptr;
    // A help bubble over the body with line `help_index` of the help texts, loaded and ready to join the
    // interface layer (the ui's text box); null: no help is shown.
    Body* (*new_help_bubble)(Body* body, int help_index) = nullptr;
};
extern BodyHooks g_body_hooks;

// Whether a body stands inside the arena, with the computer pilot's margin (the scenario installs it);
// null: everything is inside.
extern bool (*g_in_arena)(const Body* body, bool npc_margin);
