// The creature, machine and plant prefabs the level script and the editor place: each builder assembles
// its bodies from a core and jointed parts and returns the core (the root for plants and the rag doll).
#pragma once

#include "core/maths.h"

class Body;
class Human;
class Node;
class Polypod;

// A many-legged crawler: its size sets its tactics, score, pitch and how many tail legs it grows.
Polypod* make_sophit(const Vec2& position, float size, float health, float tail_vitality, float jaws,
                     float collision);
// The seven-piece doll a breaking body with meta bit 0x20 leaves: a torso with head, arms and trousers,
// two legs on the trousers. The pieces start moving against the push; scale sizes all but the torso.
Body* make_rag_doll(const Vec2& position, int colour, const Vec2& push, float scale);

// A console carried by two propeller boosters, with a cabin, a claw arm, a flame-gun arm and oil cans.
// The first one built on a level is the one the stage links point at.
Polypod* make_red_robot(const Vec2& position, int faction, float scale, float health, float collision);
// A single booster with a cabin and two arms swinging cyclon blades.
Polypod* make_cyclon_robot(const Vec2& position, int faction, float scale, float health);

// Flying insects of faction 1; they differ in their wings, firing and buzz.
Polypod* make_fury(const Vec2& position, float size);
Polypod* make_fury2(const Vec2& position, float size);
Polypod* make_fury3(const Vec2& position, float size);
// Crawling chains of faction 1: a head and body segments, then a tail that narrows to half the size.
Polypod* make_worm(const Vec2& position, float size, float vitality, float health, Node* sibling);
Polypod* make_armored_worm(const Vec2& position, float size, float vitality, float health);

// Swaying plants on an invisible static root; n counts their segments.
Body* make_weed_fern(float x, float y, int n);
Body* make_weed_green(float x, float y, int n);
Body* make_weed_elfwood(float x, float y, int n);

// A chain of light links strung between an anchor on each body (points in the body's frame): 0 small
// chain, 1 rope, 2 lamps, 3 coloured lamps, 4 pennants, 5 large chain, 6 large chain hung differently.
// False, with nothing made, for a missing body or a kind outside 0..6.
bool make_garland(Body* first, const Vec2& first_anchor, Body* second, const Vec2& second_anchor, int kind);
// A walking figure of the type (0 human, 1 plush, 2 master, 3 soldier, 4 slave) with a random size and a
// tint that decides its faction: tier 0 any of the twenty, 2..6 one of that faction's four.
Human* make_human_figure(const Vec2& position, int type, int tier);
// A small flying saw: a core carrying a spinning blade, with its loop sound, sparks and smoke.
Polypod* make_copter_saw(const Vec2& position, int faction, float scale, float spasm_dump, float smoke,
                         float health, Node* sibling);
