// What the equipment builders share: one build of one item id, which keeps every body it makes so that
// a build that cannot finish takes all of them back, and the steps every item goes through.
#pragma once

#include "core/maths.h"

#include <cstdint>
#include <vector>

class Body;
class Bonus;
class Node;
class Weapon;

// A socket on a weapon: its size class (ITEM_SMALL, ITEM_MEDIUM, ITEM_LARGE) and its place in the
// weapon's frame.
struct SocketSpec {
    int size;
    float x, y;
};

class ItemBuild {
  public:
    ItemBuild(const Vec2& pos, int id, Node* sibling, float shading)
        : pos(pos), id(id), sibling(sibling), shading(shading) {}
    // A build that was not finished takes back what it made.
    ~ItemBuild();
    ItemBuild(const ItemBuild&) = delete;
    ItemBuild& operator=(const ItemBuild&) = delete;

    // A new body of the class, kept as a part of this build.
    template <class T> T* make() {
        T* body = new T();
        m_parts.push_back(body);
        return body;
    }
    // Keeps a body that the build did not make with make() (a banner's cloth knots).
    void keep(Body* body) { m_parts.push_back(body); }

    // Puts the part into the world layer before `before` (null: at the end of the layer). A refusal
    // fails the whole build.
    bool insert(Body* part, Node* before);
    // Puts the part before the call's sibling.
    bool insert(Body* part) { return insert(part, sibling); }

    // The identity every catalogue item carries: its id, and for the weapons 199..245 the lock bit and
    // the name of text table 129.
    void identity(Bonus* item, bool weapon_name) const;
    // Writes the sockets, in the order given.
    void sockets(Body* item, const std::vector<SocketSpec>& list) const;
    // A joint made on a (its first body) to b with the catalogue's fixed values.
    static void join(Body* a, Body* b, int type, float radius, Vec2 shift_a = Vec2(), Vec2 shift_b = Vec2(),
                     int necess = 999);
    // The step that ends every build: the shadow from the final mesh, the ambient light, the icon
    // sprite. The build keeps what it made from then on; the item is returned.
    Bonus* finish(Bonus* item);
    // Takes back every part made so far; null, for the caller to return.
    Bonus* fail();

    const Vec2 pos;
    const int id;
    Node* const sibling;
    const float shading;

  private:
    std::vector<Body*> m_parts;
    bool m_done = false;
};

// The bit of a weapon in the profile's mask of unlocked weapons: ids 199..245 own bits 1..47.
uint64_t weapon_lock_bit(int id);

// The families' builders; each returns the item or null.
Bonus* build_one_piece_weapon(ItemBuild& build);
Bonus* build_chained_weapon(ItemBuild& build);
Bonus* build_cyclon_blade(ItemBuild& build);
