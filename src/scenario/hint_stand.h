// The booster demo stand of the shop scenes: in a loop it plays a recorded flight of a machine with a
// weapon the player holds, while its speaker's sign offers the two lines that introduce it, and a hint box
// tells the player about the stand while they are away from it.
#pragma once

#include "core/hook_table.h"

#include <string>

class Node;

// ---- scenario <- app: loading a recorded assembly ----
struct StandHooks {
    // Loads the assembly file before the sibling, staged at the depth; its player pilot or null.
    Node* (*load_demo)(const char* path, Node* sibling, float depth) = nullptr;
};
// clang-format off
#define STAND_HOOK_ENTRIES(X) X(load_demo)
// clang-format on
HOOK_TABLE_LISTS_EVERY_ENTRY(StandHooks, STAND_HOOK_ENTRIES);
extern StandHooks g_stand_hooks;

// What the stand keeps between calls and across level loads: the recording of the showing and the first of
// its two lines in the demo dialog (0: none).
struct StandShowing {
    std::string file;
    int line = 0;
};
extern StandShowing g_stand_showing;

// The stand's recordings in "Demo/", each showing one weapon: the only files a showing loads.
inline constexpr const char* STAND_RECORDINGS[] = {"Demo/booster_blade_mace.seria",
                                                   "Demo/booster_morningstar.seria"};

// The player within this distance of the stand pauses the loop and hides the hint box.
constexpr float STAND_NEAR = 700;
// Seconds of waiting before a showing and of cooling down after it.
constexpr float STAND_PAUSE = 3.0f;
// The name of the hint box, by which the menus answer its closing.
constexpr const char* STAND_HINT_NAME = "HINT_BOOSTER";

// One frame of the stand (HINT_STEP 0 wait, 1 start, 2 play, 3 remove, 4 cool down; any other step idles);
// the demo machine is loaded before `parent`. Always false.
bool hint_stand_step(Node* parent);

// Chooses the recording for the creature by the weapons it holds, at random among the recordings when it
// holds none of theirs: the file in "Demo/" and the first of its two lines in the demo dialog (0 and an
// empty file when there is no recording). Rewinds the demo dialog.
void pick_demo_recording(Node* creature, std::string& file, int& line);
