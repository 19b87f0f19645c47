// SG: the level scene graph. It holds the scene tree under the root node (id 1), whose first child is
// the world layer, and offers the tree operations the rest of the game uses by object.
#pragma once

#include "core/singleton.h"

#include <cstdint>
#include <vector>

class Node;

// Id of the current level; scenario records of this level id are run.
extern int LEVEL_ID;

class SG : public Singleton<SG> {
  public:
    SG();
    ~SG() override;

    // Into the world layer (where 0 back, 1 front); false for a null object or without a world layer.
    bool add(Node* object, int where = 0);
    // Into the world layer next to a sibling (before it, or after it when `after`); no sibling: back.
    bool insert(Node* object, Node* sibling, bool after);
    // Directly under the root.
    bool add_to_root(Node* object);
    // The world layer's children owned by the owner id (and what owned weapons own).
    int take_owned(int64_t owner_id, std::vector<Node*>& out);
    // The root for id 1, else the node of that id under the root, or null.
    Node* find(int64_t id);
    Node* root() const { return m_root; }
    // The root's first child, or null.
    Node* world() const;

    // Takes a node out of its parent; with `deactivate` it is left idle. Refused for the root and
    // for a node without a parent.
    bool remove(Node* node, bool deactivate);
    // Marks a node dead; the next purge destroys it. Refused for the root and a node without a parent.
    bool kill(Node* node);
    // Drops every buffered joint between the ids (0 = any); true when one was dropped.
    bool remove_joints(int64_t id_a, int64_t id_b);

  private:
    Node* m_root = nullptr;
};

// The one SG, set by its constructor and cleared by its destructor.
extern SG* g_sg;
