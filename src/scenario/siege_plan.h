// The siege plan that MELKA's siege days share: townsfolk and soldiers crossing the ground in four
// streams between the fixed anchors, the second wave's two grunts coming in at the side entry, and the
// pieces every assault plays alike: the caption and the title over the veil, the player's machine loaded
// at its post, the stage opened and the victory show.
#pragma once

#include "core/link.h"
#include "core/maths.h"

#include <cstddef>
#include <vector>

class Node;

// The streams' ends among the siege's anchors (A0 to A9, in their order) and the side entry.
enum SiegeAnchor { SIEGE_A1 = 1, SIEGE_A5 = 5, SIEGE_A6 = 6, SIEGE_A7 = 7, SIEGE_A8 = 8 };

// One figure of a stream at its start (the anchor `start`): it walks as a townsman and gives way.
void siege_figure(std::vector<Link>& stream, const Link& start, int tier);
// One frame of the four streams: now and then a figure at each stream's start (while the machine can
// afford it), and every figure walking to its stream's other end. Streams a and b are townsfolk, c and d
// soldiers.
void siege_streams(const std::vector<Link>& anchors, std::vector<Link>& a, std::vector<Link>& b,
                   std::vector<Link>& c, std::vector<Link>& d);
// The second wave: two grunts at the side entry, one above the other, put into `machines`.
void siege_second_wave(const std::vector<Link>& anchors, std::vector<Link>& machines, Node* neighbour);
// The entry `i` of a list; empty past its end, as for a missing anchor or a machine not made.
Link siege_entry(const std::vector<Link>& list, size_t i);
// The first player's machine; empty without one.
Link siege_player();
// The player's machine loaded at a point, beside `neighbour` in the draw order, put in the players' row.
void siege_load_player(const Vec2& at, Node* neighbour);
// The stage opened on the first profile, its stage count raised to the assault's place on the road.
void siege_open_stage(int stage_count);
// The siege caption `line` over the veil with the road's tail under it; true once it has passed.
bool siege_veil(int line);
// The siege title `line` over the veil with the hint under it; true once shown, and the hint rewound so
// that it can play again.
bool siege_title(int line);
// The victory show: the player's machine flies to `post` under the big letters; true once it has played.
bool siege_victory(const Link& post);
// Whether the machine `i` of the list has arrived: inside the arena, or never made, or destroyed on the
// way (so the title card is not waited for in vain).
bool siege_machine_arrived(const std::vector<Link>& machines, size_t i);
