// Bonus: a loose or carried item (armour, weapon, flask, gem, ...), and Weapon, the items that fire.
#pragma once

#include "physics/body.h"

#include <cstdint>
#include <string>

// Stand-in until the actors subsystem builds the items: the fields the profile reads.
class Bonus : public Body {
  public:
    static constexpr int CODE = BONUS_CODE;
    Bonus();
    Bonus(const Bonus& other);
    void declare_properties() override;

    // The item's name as the first text of its info text.
    virtual void info_text(std::string& first, std::string& second, bool, bool);

    int m_type = 0;
    int m_itemcode = 0;
    uint64_t m_lockbit = 0;
    bool m_new = false;
};

// Stand-in until the actors subsystem builds the weapons.
class Weapon : public Bonus {
  public:
    static constexpr int CODE = WEAPON_CODE;
    Weapon();
    Weapon(const Weapon& other) : Bonus(other) { Weapon::declare_properties(); }
    void declare_properties() override;
};
