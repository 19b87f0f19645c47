// The level editor: made at start-up with its LEVEL palette, fed with input and drawn only while
// g_editor_on is set. Mouse 0 (the first active device) is its hand: the object it carries is the
// cursor, the tool (by sprite name) and the prototype being placed.
#pragma once

#include "core/link.h"
#include "core/maths.h"
#include "core/node.h"
#include "core/singleton.h"
#include "scene/render_state.h"

#include <list>
#include <string>
#include <vector>

class Body;
class Graphics;
class Mesh;
struct InputDevice;

// The tool sprite names: the held object's whole name picks the tool.
constexpr const char* SELECT_POINTER = "cursor_editor_0";
constexpr const char* MESHING_POINTER = "cursor_meshing";
constexpr const char* JOINING_POINTER = "cursor_joining";
constexpr const char* ROUTING_POINTER = "cursor_routing";
constexpr const char* GARLAND_POINTER = "cursor_gerliand";
constexpr const char* MASTER_POINTER = "cursor_master";

// The palette categories.
constexpr const char* PALLET_CATEGORIES[] = {"LEVEL", "BONUSES", "ROCKS", "ITEMS", "CONSTR", "BUILDS"};

// A mesh built by clicks stops growing here: two polygons of more vertices than this overflow the
// collision test's fixed tables.
constexpr int MESHING_MAX_VERTICES = 61;

// Overlay colours (ARGB) and depth.
constexpr uint32_t SELECTION_COLOR = 0x88FFFFFF;
constexpr uint32_t PENDING_COLOR = 0x99FFF000;
constexpr uint32_t MASTER_COLOR = 0x88FFFF00;
constexpr float OVERLAY_DEPTH = 0.5f;

class Editor : public Singleton<Editor> {
  public:
    Editor();
    ~Editor() override;
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // ---- palette ----
    // Rebuilds the palette with the category's prototypes; an unknown category changes nothing.
    void set_pallet(const char* category);
    // The prototype at m_pallet_index, or null outside the palette.
    Node* pallet_item();

    // ---- entry points (only while the editor is on) ----
    // A released key's command (a Windows virtual-key number); keys without one do nothing.
    void on_key(int key);
    void on_mouse_down(int button);
    void on_mouse_up(int button);
    void on_wheel(int delta);
    void on_mouse_move() {}
    // The overlay; draws only while the editor is on.
    bool render();

    // ---- the held object ----
    // Puts a copy of the prototype (the select pointer without one) on mouse 0 under the master and
    // points the camera. A prototype that cannot be copied changes nothing.
    void put_on_cursor(Node* prototype);
    void kill_held();
    void follow_held();
    void follow_selection();
    void set_master_cursor();
    // Scales the held body's polygon and sprite; a negative factor mirrors that axis.
    void scale_held(float sx, float sy);
    // A random variant of the object's sprite family; a name of no family is left as it is.
    static void random_skin(Graphics* object);

    // ---- mouse tools ----
    void toggle_selected(Node* object);
    void start_meshing();
    void join_click();
    void route_click();
    void garland_click();
    void master_click();
    void select_release();
    void meshing_click();

    // ---- selection operations ----
    void selection_to_bottom();
    void selection_to_top();
    void toggle_selection_static();
    void kill_selection();
    void group_selection();
    void ungroup_selection();

    // ---- the selection ----
    // Drops the entries whose object is gone or marked dead; every reader calls it first.
    void prune_selection();
    // The live selected objects, first selected first.
    std::vector<Node*> selection();
    Node* last_selected();
    Node* first_selected();
    void select(Node* object);
    void clear_selection() { m_selection.clear(); }

    Node m_pallet;
    // Pending picks and the master: links, so that a killed and freed object reads as none.
    Link m_join_first;
    Link m_master;
    Vec2 m_join_anchor;
    Link m_route_first;
    int m_route_kind = 1;
    // Starts at the origin: a release without a press is a click there.
    Vec2 m_press{0, 0};
    bool m_box_select = false;
    int m_new_layer = 1;
    std::list<Link> m_selection;
    int m_pallet_index = 0;

  private:
    // The body being meshed and the mesh it had; put back when the tool ends before the first click.
    void end_meshing();
    Link m_meshing;
    Mesh* m_mesh_before = nullptr;
};

// The world layer's first and last child, or null.
Node* first_world_object();
Node* last_world_object();

// Flips the mask's bits of a body's layer; a frame passes its new layer to its body children.
void toggle_layer_bits(Node* object, unsigned mask);
// Puts a frame's children back into the world layer and kills the frame; stops (and logs) at a child
// that refuses to leave, keeping the frame.
void ungroup_frame(Node* object);
// The frame of a body with a mesh of at least one vertex, in the colour.
void draw_frame(Node* object, uint32_t color);

// Mouse 0 (the first active device), or null.
InputDevice* editor_mouse();
// Mouse 0's held object, the object under it and its world point ((0, 0) without a mouse).
Node* editor_held();
Node* editor_under();
Vec2 editor_point();
// The held object's sprite name, empty when nothing drawable is held.
std::string editor_tool();
