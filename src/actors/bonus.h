// Bonus: the item class. Everything a flying machine can pick up, carry, wear, use or throw is a Bonus
// or derives from it (Weapon, Flag): coins, potions, throwing stars, gems, the key-stone, sockets. An
// item owns a list of Improvement records that give it magic effects; it draws the magic-stone and coin
// effects and describes itself in a rich-text tooltip.
#pragma once

#include "actors/improvement.h"
#include "core/class_codes.h"
#include "core/link.h"
#include "physics/body.h"

#include <cstdint>
#include <string>
#include <vector>

// Item kinds: the low 18 bits of m_type are the kind, the higher bits modify it.
constexpr int ITEM_MONEY = 0x1;
constexpr int ITEM_CONSUMABLE = 0x2;
constexpr int ITEM_AMMO = 0x4;
constexpr int ITEM_ARROW = 0x8;
constexpr int ITEM_GEM = 0x10;
constexpr int ITEM_ARMOUR = 0x20;
constexpr int ITEM_GUN = 0x40;
constexpr int ITEM_WEAPON = 0x80;
constexpr int ITEM_FLAG = 0x100;
constexpr int ITEM_BOW = 0x200;
constexpr int ITEM_SOCKET = 0x800;
constexpr int ITEM_KIND_MASK = 0x3ffff;
constexpr int ITEM_THROWABLE = 0x40000;
constexpr int ITEM_SMALL = 0x80000;
constexpr int ITEM_MEDIUM = 0x100000;
constexpr int ITEM_LARGE = 0x200000;
constexpr int ITEM_SIZE_MASK = 0x780000;
constexpr int ITEM_WORN_IMPROVEMENTS = 0x800000;

// Use-action codes (m_action) that the holder's item keys dispatch on.
constexpr int ACTION_NONE = 0;
constexpr int ACTION_CONSUME = 1;
constexpr int ACTION_DEFAULT = 3;
constexpr int ACTION_FIRE = 4;
constexpr int ACTION_BRAKE = 7;
constexpr int ACTION_SCENARIO = 8;
constexpr int ACTION_KEYSTONE_WEAPON = 9;

class Bonus : public Body {
  public:
    static constexpr int CODE = BONUS_CODE;

    Bonus();
    Bonus(const Bonus& other);
    Bonus& operator=(const Bonus&) = delete;
    // Deletes the improvements, last first.
    ~Bonus() override;

    void declare_properties() override;
    bool relink() override;
    // Copies the item's own values and deep-copies its improvements; the hotkey slot stays.
    void copy_from(const Bonus& other);
    // Writing the item clears m_new.
    bool Ser(std::ostream& out) override;

    // The magic-stone and coin effects, the drawing, then the improvements.
    bool render() override;
    // Opens the item's tooltip (see make_tooltip).
    Node* show_help(int palette, bool with_description) override;
    // The tooltip box, or null when one is open already or none could be made.
    Body* make_tooltip(int palette, bool with_description);

    // ---- operations items add ----
    // Runs every improvement's frame while the item is carried; false when it is loose or idle, or an
    // improvement stopped the loop.
    virtual bool update_improvements();
    // Applies another item to this one; a plain item takes nothing.
    virtual bool accept_item(Bonus* item) { return false; }
    // The item's info text: its name as the first text (what the profile's history records).
    virtual void info_text(std::string& first, std::string& second, bool, bool);
    // Appends the item's tooltip text to out, with its improvements and the items set in it.
    virtual void describe(std::string& out, std::string& indent, int palette, bool with_description);

    // ---- use, pick-up and impact (bonus_use.cpp) ----
    // The item's action for its owner when its key goes down (release false) and up (release true).
    void use(bool release);
    // A machine (or what it carries) touched the item: the machine takes it when it may.
    bool try_pickup(Body* toucher) override;
    // An item flung into another carried body tells of the blow.
    bool on_impact(Body* other, const Contact& contact, float strength, bool with_effects) override;

    // What the item's improvements (and those of the items set in it) add to the reaction of a hit.
    float improvement_sum(Body* victim, float damage);
    // The body the improvements act on: the owner for worn improvements, else the item.
    Body* improvement_holder();

    int kind() const { return m_type & ITEM_KIND_MASK; }

    // ===== saved, in file order =====
    int m_type = ITEM_MONEY;
    int m_itemcode = 0;
    Link m_next; // saved as m_next_id
    int m_action = ACTION_NONE;
    float m_wear_x = 0;
    float m_wear_y = 0;
    std::string m_name = "n/a";
    uint64_t m_lockbit = 0;
    bool m_new = true;
    std::vector<Improvement*> m_improvements;

    // ===== not saved =====
    // The hotkey slot the item takes on its holder (0: none).
    int m_hotkey = 0;
    // The magic stone's emitter and hum, and the ramp of its glow (-1: off).
    float m_stone_fx = -1;
    float m_stone_sound = -1;
    float m_glow_ramp = -1;
    // The phase of a gem's glow pulse.
    float m_glow_phase = 0;

  private:
    void construct();
};

Bonus* as_bonus(Node* node);
