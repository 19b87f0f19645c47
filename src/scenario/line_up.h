// The fight's line-up: the players and a number of extra fighters placed on a circle around the arena's
// centre, each on a spot marker, with the team lamps, and the stage's fighter lists filled.
#pragma once

#include <string>
#include <vector>

class Body;
class Link;
class Node;

// The stage lists the line-up fills: every fighter, the two teams and the spot markers.
std::vector<Link>& stage_fighters();
std::vector<Link>& stage_team_a();
std::vector<Link>& stage_team_b();
std::vector<Link>& stage_spots();

// The team lamps' colours (ARGB): the first side amber, the second green.
constexpr unsigned LAMP_FIRST_SIDE = 0x96ffcc00u;
constexpr unsigned LAMP_SECOND_SIDE = 0x96209720u;

// Places the active profiles' players (their saved machines, or fresh ones) and `extra` fighters of the
// kind (0 pilots of the pilot kind, 1 vorgal machines, any other none) on a circle of the radius around
// the centre (the origin without one); the players come first, the extra fighters after the middle place
// stand on the second side. With teams each player gets a lamp of its side's colour. Then INT3 is set and
// the dialog panel shown.
void line_up_fighters(Body* centre, float radius, Node* sibling, bool saved_players, bool teams, int extra,
                      int level, int extra_kind, int faction, int weapon_id, int plate_id, int plate_count,
                      const std::string& pilot_kind, bool numbered_players);
