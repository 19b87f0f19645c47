// Floater: the flying machine of the pilots, with its armour, weapons, items and gripper.
#pragma once

#include "actors/creature.h"
#include "core/link.h"

#include <vector>

class Bonus;

// Stand-in until the actors subsystem builds the machine: its equipment lists, the gripper flag and
// a pickup that only files the item by its kind.
class Floater : public Creature {
  public:
    static constexpr int CODE = FLOATER_CODE;
    Floater();
    Floater(const Floater& other) : Creature(other) { Floater::declare_properties(); }
    void declare_properties() override;

    // Closes the gripper on the gripped object.
    virtual void close_grip(bool sound);
    // Opens the gripper (hold false) or keeps it closed (hold true).
    virtual void set_grip(bool sound, bool animation, bool hold);
    // Takes a loose item into the equipment by its kind; 0 when refused.
    virtual int pickup(Bonus* item, bool flag);

    std::vector<Link> m_armour;
    std::vector<Link> m_weapons;
    std::vector<Link> m_items;
    bool m_grip = false;
};
