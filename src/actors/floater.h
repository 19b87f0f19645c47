// Floater: the flying machine of the pilots. A creature that hovers instead of falling, carries
// weapons, armour plates, flags, arrows and consumable items on joints or as children, takes loose
// items over by their kind, closes its gripper and draws its bow, runs its engine with its sounds and
// smoke, and can fly inside a large host body. The player's pilot (PC) and the computer pilot (NPC)
// derive from it.
#pragma once

#include "actors/creature.h"
#include "core/link.h"
#include "core/maths.h"

#include <cstdint>
#include <string>
#include <vector>

class Bonus;
class Contact;
class Weapon;
struct StepContext;

// Scales every machine's engine levels: the score screen fades it to 0, some scenes lower it, a level
// load and the player's continue set it back to 1.
extern float& g_engine_sound_level;

class Floater : public Creature {
  public:
    static constexpr int CODE = FLOATER_CODE;

    // Most arrows on the chain, flags on the machine and consumables a pilot's panel shows.
    static constexpr int MAX_ARROWS = 30;
    static constexpr int MAX_FLAGS = 6;
    static constexpr int MAX_ITEMS = 12;

    Floater();
    Floater(const Floater& other);
    Floater& operator=(const Floater&) = delete;
    // Lets go of every link; the carried bodies stay in the world.
    ~Floater() override;

    void declare_properties() override;
    // The creature's settings, the thrust and the two capacities (shared with the pilots' copies).
    void copy_from(const Floater& other);

    // ---- Body ----
    using Body::add;
    // A worn item keeps its wear point in the machine's frame and is not updated on its own.
    bool add(Node* child, int where) override;
    // Also finds the gripped object again by its id.
    bool relink() override;
    // Hover, upright correction, spin damping, plate repel and steam; a dead or stunned machine falls.
    void apply_forces(const StepContext& step) override;
    // Notes how the pilot fell, then drops every weapon, plate and flag and breaks the banner.
    void destroy() override;
    // A strong charge hurts the machine instead of destroying it outright.
    void kill() override;
    bool on_impact(Body* other, const Contact& contact, float strength, bool with_effects) override;

    // ---- mounting (the pilots run their own checks first) ----
    // A consumable into the item list, worn as a child.
    virtual bool take_item(Body* item, bool flag);
    // An arrow onto the chain (at most 30), each joined to the machine and to the chain's first arrow.
    virtual bool attach_chain(Body* arrow, bool flag);
    // A weapon hung by its joineers, up to the weapon capacity.
    virtual bool take_weapon(Body* weapon, bool flag);
    // An armour plate; a full armour list drops its oldest plate first.
    virtual bool take_armor(Body* plate, bool flag);
    // A bow-type weapon into one of the two held links.
    virtual bool grab(Body* item, bool flag);
    // The consumables the pilot's panel counts; a bare machine counts none.
    virtual int item_count() { return 0; }
    // The engine's power and levels for this step, then its sounds and particles.
    virtual void update_engine();

    // A flag on two joints, at most six.
    bool take_flag(Body* flag, bool unused);

    // ---- releasing ----
    // Lets the item go by its kind; then it is woken and its owner-release countdown restarts.
    bool drop(Body* item);
    bool drop_bow(Body* item);
    bool drop_blade(Body* item);
    bool drop_armor(Body* item);
    bool drop_flag(Body* item);
    // The last arrow of the chain, unjoined, or null.
    Body* drop_arrow();
    bool drop_consumable(Body* item);
    // Takes the item out of the item list (dead entries go too); false when it is not there.
    bool remove_item(Body* item);
    // Lets every flag go into the world (the flag list stays). True.
    bool release_parts();

    // ---- host body ----
    void enter_host(Body* host);
    // Each step inside a host: the layers by the host's top line; false when there is no host or the
    // machine rose more than 100 above it.
    bool update_host_layer();
    void leave_host();

    // ---- pickup, gripper, bow ----
    // A loose item taken over by its kind; false when refused.
    bool pickup(Body* item, bool flag);
    // A coin: its sparkle and sound, and for the player's pilot its letter in the purse. True.
    bool collect_bonus(Body* coin, bool flag);
    void close_grip(bool sound);
    void set_grip(bool sound, bool gentle, bool hold);
    // Nocks an arrow from the chain, then pulls it with the pointer's motion.
    void aim_arrow(const Vec2& motion);
    // Shoots the nocked arrow, or puts it back on the chain when it was hardly pulled.
    void release_arrow();

    // ---- engine ----
    // The engine's sounds, smoke, exhaust, fire, backfire and propeller spin for the load.
    void engine_effects(float load);

    // ===== saved, after the creature's =====
    float m_thrust = 400000.0f;
    // The gripper: the object the claw pieces belong to, saved as its id.
    Link m_zahvat;

    // ===== not saved =====
    float m_thrust_factor = 1.0f;
    float m_engine_power = 0.5f;
    uint8_t m_repel = 0;
    uint8_t m_bow_mode = 0;
    Vec2 m_aim;
    // -1 idle; from 0 it counts up to 10 (the reactions read it).
    float m_disarm_timer = -1.0f;
    std::vector<Link> m_items;
    // Oldest first.
    std::vector<Link> m_armour;
    std::vector<Link> m_weapons;
    // Oldest first.
    std::vector<Link> m_arrows;
    std::vector<Link> m_flags;
    int m_weapon_capacity = 1;
    int m_armour_capacity = 6;
    // The arrow being aimed; a link, so an arrow that goes away leaves nothing dangling.
    Link m_nocked;
    uint8_t m_grip = 0;
    Link m_banner;
    // The two halves of a held bow.
    Link m_held[2];
    Link m_host;
    ShadowedFloat m_prop_level;
    ShadowedFloat m_damage_level;
    ShadowedFloat m_engine_level;
    ShadowedFloat m_steam_level;
    // The speed factor every machine sound takes as its pitch.
    float m_engine_pitch = 1.0f;

  private:
    void construct();
    // Forgets the plates and weapons that are gone or on their way out.
    void prune_equipment();
    // The shared body of drop_blade and drop_armor on their own list.
    bool drop_mounted(Body* item, std::vector<Link>& list, const char* operation);
};

// The letter a coin of the item code puts into the purse (counter: 0 gold, 1 silver, 2 copper, -1 none),
// and the picture of a purse letter.
char coin_letter(int itemcode, int& counter);
std::string coin_sprite_name(char letter);

// The machine behind a node pointer, or null when the node is no machine.
Floater* as_floater(Node* node);
