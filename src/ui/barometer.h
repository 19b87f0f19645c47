// Barometer: the player's round instrument panel in a screen corner. A pressure dial with a needle shows
// the machine's health, a pin blinks when it runs low, five rolling wheels count the stage's coins, a ring
// of up to 12 item icons turns the selected item under a yellow frame, a label names what the buttons do
// with it, and a thin bar shows the health of the body the player last struck. The panel also carries out
// the player's item actions and hotkeys. It is a world body with m_gui set, built from 14 plain bodies.
#pragma once

#include "core/link.h"
#include "physics/body.h"

#include <vector>

class Profile;

class Barometer : public Body {
  public:
    // The child bodies, by their index in m_parts.
    enum Part {
        DIAL = 0,
        NEEDLE = 1,
        PIN = 2,
        WHEEL0 = 3, // .. WHEEL0 + 4
        FRAME = 8,
        LABEL = 9,
        SCALE = 10,
        BAR_BACK = 11,
        BAR_FRONT = 12,
        HOTKEY = 13,
        PART_COUNT = 14
    };
    static constexpr int MAX_ITEMS = 12;

    Barometer();
    // Kills the 14 child bodies.
    ~Barometer() override;
    void declare_properties() override;

    // Per-frame update: arrow keys, the ring's turn, the coins flying in, the needle and pin, the wheels.
    void apply_forces(const StepContext& step) override;
    // Draws the ring, then refreshes the item list and draws the frame, icons, counts, key names and the
    // labels and the last blow's bar.
    bool render() override;

    // Builds the 14 child bodies around the centre (add_barometer calls it).
    void build();
    // Appends a carried item to the list (merged by item code); false only when 12 codes are listed.
    bool add_item(Node* item);
    // Rebuilds the list from the machine: weapons, armour plates, other items, sorted; keeps the selection.
    void refresh_items();
    // The health bar of a blow that took the struck body from `value` to `target` (fractions).
    void set_bar(float value, float target, bool red);
    // Kills the tooltip of every listed item.
    void clear_tooltips();
    // The selected item's tooltip pinned at the upper left; built beside the item on the first call.
    virtual Body* show_item_tip(int flag);

    virtual void activate(int kind);
    virtual void push_item(int kind);
    virtual void apply_action(int kind);
    virtual void scroll(float delta);
    virtual void use_item_code(int itemcode, bool release);
    virtual void bind_key(int itemcode, int keycode);
    virtual void unbind_key(int keycode);
    // Offers an item the machine has just taken.
    virtual void set_held(Node* object);
    // The number of items in the panel's list.
    virtual int item_count() const { return int(m_items.size()); }

    // A coin picked up by the panel's pilot, flying up on the screen toward the panel.
    void add_incoming_coin(Body* coin) { m_incoming_coins.emplace_back(coin); }

    // The machine of the profile (null without one).
    Body* creature() const;
    // The centre on the screen.
    Vec2 centre() const { return m_centre; }
    Body* part(int i) const;
    // The wheel animation that shows the digit (z90 for 0, z01 .. z89 for 1..9), and the next one along
    // the odometer's cycle.
    static const char* wheel_animation(int digit);
    static const char* next_wheel_animation(const std::string& current);

    Profile* m_profile = nullptr;
    int m_slot = 0;
    std::vector<Link> m_items;
    std::vector<Link> m_incoming_coins;
    std::vector<int> m_counts;
    Link m_selected;
    Link m_held_stone;
    float m_pin_timer = 0;
    int m_digits[5] = {0, 0, 0, 0, 0};
    bool m_action_held = false;
    float m_bar_value = 0;
    float m_bar_target = 0;
    float m_bar_display = 0;
    float m_H = -1;
    float m_V = 1;
    float m_K = 1;
    Link m_parts[PART_COUNT];
    // The tilt of the panel in its corner.
    float m_tilt = 0;
    Vec2 m_centre;
};

// Builds the panel of the creature's player in the next free corner; false (nothing built) when the
// creature has no profile.
bool add_barometer(Body* creature, float scale);
// The panel of the profile, or null.
Barometer* panel_of(Profile* profile);
