// The scenes' lines, questions and remarks: per-frame steps over the dialog playback. Each is called
// every frame by a scene step with the same dialog and lines until it reports that the lines have passed;
// the progress lives in the dialog itself (playing state, line, answer, pause).
#pragma once

#include "core/maths.h"

class Body;
class Dialog;
class Node;

// Plays lines first..last-1 of the dialog as the speaker's speech; true once they have passed, and at
// once for a missing dialog or speaker. With `camera` the camera follows the speaker meanwhile and goes
// back to the first player afterwards.
bool play_line_on(Dialog* dialog, Node* speaker, int first, int last, bool camera, int portrait = 0,
                  int background = 0, int mono = 0);
// The same for dialog `index` of the dialog store; an index the file lacks or left empty plays as an
// empty dialog, true at once (with one "ERROR: " line for that index in the level; with no dialog file
// read at all it stays false), and so does a missing speaker.
bool play_dialog_on(int index, Node* speaker, int first, int last, bool camera, int portrait = 0,
                    int background = 0, int mono = 0);
// Lines shown as boxes at a world point; true once passed, and at once for a missing dialog or index.
bool play_line_at(Dialog* dialog, const Vec2& point, int first, int last, int ignored, int portrait,
                  int background, int mono);
bool play_dialog_at(int index, const Vec2& point, int first, int last, int ignored, int portrait,
                    int background, int mono);
// Starts the lines at the point unless the dialog already plays; nothing is waited for.
void start_dialog_at(int index, const Vec2& point, int first, int last, int ignored, int portrait,
                     int background);

// Questions: 0 while the lines play, then once the answer (2 yes or OK, 4 no or cancel), which is then
// cleared; 4 at once for an index the file lacks (with the "ERROR: " line of play_dialog_on). A missing
// speaker asks at the point (0, -21), as the death question does, so a scene never waits for a speaker that
// is not there.
int ask_dialog_on(int index, Node* speaker, int first, int last, bool camera);
int ask_dialog_at(int index, const Vec2& point, int first, int last, int portrait = 0, int background = 0);

// Lines spoken by the commentator's booth with its portrait; true without a booth, else once passed.
bool booth_play_line(Dialog* dialog, int first, int last);
bool booth_play_dialog(int index, int first, int last);

// While the creature's health is low the remark factor decays; a critically shocked creature then has
// the speaker (without a bubble of its own) say one of the ten pain remarks: true. Anything else puts
// the factor back to 1: false.
bool pain_remark(Node* creature, Node* speaker);

// The player the signs and prompts measure from: the first player's creature while it is active, else
// the pointer of the first device that joined; null when there is neither.
Node* sign_player();
// Dialog `index` of the store when it can be played (it exists and has lines), else null.
Dialog* script_dialog(int index);
