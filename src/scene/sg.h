// SG: the level scene graph. It holds the scene tree under the root node (id 1), whose first child is
// the world layer, and the level-environment values a level file sets; a level file is SG in .seria
// text. It offers the tree operations by object, drives the joint passes and draws the frame's bodies.
#pragma once

#include "core/link.h"
#include "core/maths.h"
#include "core/serializable.h"
#include "core/singleton.h"
#include "scene/level_keys.h"

#include <cstdint>
#include <string>
#include <vector>

class Graphics;
class Node;
class Sprite;

// Level-environment values, bound to SG's properties; every part of the game reads them directly.
using LevelInt = int;
using LevelFloat = float;
using LevelBool = bool;
using LevelString = std::string;
#define LEVEL_DECLARE(kind, key, name, value, when) extern Level##kind name;
LEVEL_KEYS(LEVEL_DECLARE)
#undef LEVEL_DECLARE

// Set by SG::load: the three background sprites and the flee point (the object with id 100). The
// level slot of the after-explosion ring is g_ring_level (scene/sound_levels.h).
extern Sprite*& g_background1;
extern Sprite*& g_background2;
extern Sprite*& g_background3;
extern Link& g_flee_point;

// The arena bounds hight_x, hight_y, low_x, low_y copied from the level by SG::load; 0 leaves a side
// open.
extern float (&g_arena_bounds)[4];

// The 41 level keys in declaration order (the order of a level file).
extern const char* const SG_LEVEL_KEYS[41];

// The folder of the level files.
constexpr const char* LEVEL_FOLDER = "Data/Levels/";

// Reads the level file of that name from the level folder into SG: first the values a file may leave
// out get their defaults, then the file is read and its links resolved. The name stays inside the game
// folder; false with an "ERROR: " line when it leaves it, and false when the file cannot be read.
bool sg_read_level(const std::string& name);

// Puts every level key back to its value before any level is loaded.
void sg_reset_level_defaults();
// The values a level file may leave out, set before each level is read: the arena bounds 0, the sky
// on, the day speed 0.01 and the crowd factors 1.
void sg_reset_level_omissions();

class SG : public Singleton<SG> {
  public:
    SG();
    ~SG() override;

    // After a level file is read: the links of the whole tree are resolved by id.
    bool post_load() override;
    bool relink() { return post_load(); }

    // The level's after-load work: backgrounds, the tree's resources, ambience and wind loops, arena
    // bounds, the ring loop and the flee point.
    bool load();

    // Into the world layer (where 0 back, 1 front); false for a null object or without a world layer.
    bool add(Node* object, int where = 0);
    // Into the world layer next to a sibling (before it, or after it when `after`); no sibling: back.
    bool insert(Node* object, Node* sibling, bool after);
    // Directly under the root.
    bool add_to_root(Node* object);
    // The world layer's children owned by the owner id (and what owned weapons own), or nothing.
    int take_owned(int64_t owner_id, std::vector<Node*>& out);
    // The root for id 1, else the node of that id under the root, or null.
    Node* find(int64_t id);
    // The object hit at the point, or null.
    Node* pick(const Vec2& point, bool from_screen, bool only_with_help);
    // The objects inside the rectangle between two corners, appended to the list.
    void select_in_rect(const Vec2& corner_a, const Vec2& corner_b, std::vector<Node*>& out);
    Node* root() const { return m_root; }
    // The root's first child, or null.
    Node* world() const;

    // Takes a node out of its parent; with `deactivate` it is left idle. Refused for the root and
    // for a node without a parent.
    bool remove(Node* node, bool deactivate);
    // Marks a node dead; the next purge destroys it. Refused for the root and a node without a parent.
    bool kill(Node* node);

    // One relaxation pass over the frame's joints, then the accumulated poses of the active bodies.
    bool update_joints(int pass);
    // Drops every buffered joint between the ids (0 = any); true when one was dropped.
    bool remove_joints(int64_t id_a, int64_t id_b);

    // Draws the frame's bodies, sorting the GUI and superlay ones aside.
    bool render();
    bool render_gui();
    bool render_superlay();

    const std::vector<Node*>& gui_list() const { return m_gui; }
    const std::vector<Node*>& superlay_list() const { return m_superlay; }

  private:
    Node* m_root = nullptr;
    std::vector<Node*> m_gui;
    std::vector<Node*> m_superlay;
};

// The one SG, set by its constructor and cleared by its destructor.
extern SG* g_sg;
// Raised whenever a level scene is made, loaded or dropped: what was learnt about the bodies of the old
// scene does not carry over, even where a reloaded level gives its bodies the same ids.
extern uint32_t g_sg_generation;
