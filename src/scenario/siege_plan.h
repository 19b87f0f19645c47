// The siege plan that MELKA's first two siege days share: townsfolk and soldiers crossing the ground in
// four streams between the fixed anchors, and the second wave's two grunts coming in at the side entry.
#pragma once

#include "core/link.h"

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
// Whether the machine `i` of the list has arrived: inside the arena, or never made, or destroyed on the
// way (so the title card is not waited for in vain).
bool siege_machine_arrived(const std::vector<Link>& machines, size_t i);
