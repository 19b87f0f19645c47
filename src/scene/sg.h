// SG: the level scene graph. It holds the scene tree under the root node (id 1), whose first child is
// the world layer, and the level-environment values a level file sets; a level file is SG in .seria
// text. It offers the tree operations by object, drives the joint passes and draws the frame's bodies.
#pragma once

#include "core/link.h"
#include "core/maths.h"
#include "core/serializable.h"
#include "core/singleton.h"

#include <cstdint>
#include <string>
#include <vector>

class Node;
class Sprite;

// Level-environment values, bound to SG's properties; every part of the game reads them directly.
extern int LEVEL_SIZE;       // key m_size; stored only
extern int LEVEL_ID;         // scenario records of this level id are run
extern int PLAYER_ID;        // stored only
extern float SIM_HEIGHT;     // size of the simulation rectangle
extern float SIM_WIDTH;      //
extern float DAY_TIME;       // hours
extern bool RENDER_SKY;      // off: the frame is cleared to LEVEL_BACKCOLOR
extern int CLOUDS;           // cloud count
extern int CLOUDS_WIND;      // wind-driven clouds
extern int CLOUDS_TYPE;      //
extern float CLOUDS_ATITUDE; //
extern float CLOUDS_SPRED;   //
extern float CLOUDS_ALPHA;   // read with the level, not used by the clouds
extern bool USE_RECT;        // simulate only bodies inside the simulation rectangle
extern bool ROUND_WORLD;     // the world wraps at +-WORLD_RADIUS
extern bool FAKE_WORLD;      // stored only
extern float WORLD_RADIUS;   // half width of the round world
extern float LOW_ATITUDE;    // bodies below it fall out of the world
extern float WIND_FORCE;     //
extern float AMBIENT_LIGHT;  //
extern bool AMBIENT_COLOR_TOP;
extern float DAY_SPEED;
extern bool ENV_EXTERNAL; // outdoor level
extern float CRITICAL_SHOCK;
extern float FAME_EFFECT;
extern float CROWD_REACT;
extern float LEVEL_HIGHT_X; // keys hight_x, hight_y, low_x, low_y: arena bounds, 0 = open side
extern float LEVEL_HIGHT_Y;
extern float LEVEL_LOW_X;
extern float LEVEL_LOW_Y;
extern int LEVEL_BACKCOLOR;             // key m_backcolor: clear colour when the sky is off
extern std::string LEVEL_BACKFILENAME1; // keys m_backfilename1..3: sprite names of the backgrounds
extern std::string LEVEL_BACKFILENAME2;
extern std::string LEVEL_BACKFILENAME3;
extern std::string AMBIENT_NAME_01;
extern std::string AMBIENT_NAME_02;
extern std::string CROWD_SOUND;
extern std::string CROWD_MUSIC;
extern float CROWD_BPM;
extern int STD_BACKGROUND;

// Set by SG::load: the three background sprites and the flee point (the object with id 100). The
// level slot of the after-explosion ring is g_ring_level (scene/sound_levels.h).
extern Sprite* g_background1;
extern Sprite* g_background2;
extern Sprite* g_background3;
extern Link g_flee_point;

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
