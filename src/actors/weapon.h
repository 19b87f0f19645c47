// Weapon: an item that hangs on its holder (a machine or a creature) through physics joints, so that
// every blow is the outcome of the physics step: blades, hammers, maces on chains, guns, the bow and
// armour plates (and, through Flag, banners). Two parts pair on one holder, launchers string their
// ammunition on a chain, a weapon flips upside down, and its edge factors depend on the striking side.
#pragma once

#include "actors/bonus.h"

#include <string>
#include <vector>

class Weapon : public Bonus {
  public:
    static constexpr int CODE = WEAPON_CODE;

    Weapon();
    Weapon(const Weapon& other);
    Weapon& operator=(const Weapon&) = delete;
    ~Weapon() override;

    void declare_properties() override;
    // The joint settings, partner, lock bit, sizes and edge factors; not the joineers, the ammunition
    // limit or the chain.
    void copy_from(const Weapon& other);
    bool relink() override;

    // ---- holder joints (weapon.cpp) ----
    // Joins the joineer to the holder with the weapon's joint settings at the radius, and pulls the two
    // to that distance at once.
    void join_holder(Body* holder, Body* joineer, float radius);
    // Pairs this part with another part on the same holder: shortened holder joints, the lighter part
    // lightened, a rigid joint between them. False, with nothing changed, when it cannot be done.
    bool add_part(Weapon* other);
    // Separates a pair: each part hangs alone on the holder again. True when there is nothing to do.
    bool rejoin();
    // Strings an ammunition part on the weapon's chain; false when the chain is full.
    bool load_ammo(Body* part);
    // Turns the weapon upside down when it hangs by itself. Always true.
    bool flip();
    float get_sharpness(const Vec2* direction) override;
    float get_bladeable(const Vec2* direction) override;
    float get_spikeable(const Vec2* direction) override;
    void destroy() override;
    // A computer pilot cannot catch a weapon flying faster than 200.
    bool try_pickup(Body* toucher) override;

    // ---- forces, items, texts (weapon_info.cpp) ----
    void apply_forces(const StepContext& step) override;
    bool accept_item(Bonus* item) override;
    // Sets a gem into the first free socket of the weapon that takes its size: the gem becomes the
    // weapon's child for good, its sparkle stops, its improvements act through the weapon, and a player's
    // weapon records its gems in the profile. False, with nothing changed, when no socket takes it (the
    // gem then stays the caller's).
    bool set_stone(Bonus* stone);
    void describe(std::string& out, std::string& indent, int palette, bool with_description) override;
    // One grade line of dialog 130 each.
    void sharpness_text(std::string& out);
    void weight_text(std::string& out);
    // The tooltip with the description always included; null when one is open.
    virtual Body* show_info(int palette);

    Weapon* partner() const;
    Body* joineer1() const { return as_body(m_joineer1.get()); }
    Body* joineer2() const { return as_body(m_joineer2.get()); }
    Body* holder() const { return as_body(m_owner.get()); }

    // ===== saved, in file order =====
    Link m_joineer1; // saved as m_joineer1 (its id)
    Link m_joineer2;
    int m_jtype = 5;
    int m_jitter = 999;
    Link m_para; // the partner, saved as m_para_id
    int m_max_ammo = 0;
    float m_jrad_x = 10;
    float m_jrad_y = 0;
    float m_overkill = 1;
    int m_wheelsize = 20;
    float m_sharpness_u = 1;
    float m_sharpness_d = 1;
    float m_bladeable_u = 1;
    float m_bladeable_d = 1;
    float m_spikeable_u = 1;
    float m_spikeable_d = 1;

    // ===== not saved =====
    // The ammunition strung on the chain, first to last.
    std::vector<Link> m_ammo;
    // The poison emitter's marker (-1: none runs).
    float m_poison_fx = -1;

  private:
    void construct();
    // The pull-in of the part for pairing.
    float pull_in() const;
    // Whether the direction, turned into the weapon's frame, points to its upper side.
    bool upper_side(const Vec2* direction) const;
};

Weapon* as_weapon(Node* node);
