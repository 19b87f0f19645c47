// Barometer: the player's item panel, held by the profile: it selects, uses and binds carried items.
#pragma once

#include "core/link.h"
#include "physics/body.h"

#include <vector>

// Stand-in until the interface subsystem builds the panel: the operations the profile calls, doing
// nothing, the selected item and the coins flying toward it.
class Barometer : public Body {
  public:
    Barometer();
    void declare_properties() override;

    virtual void activate(int kind) {}
    virtual void push_item(int kind) {}
    virtual void apply_action(int kind) {}
    virtual void scroll(float delta) {}
    virtual void use_item_code(int itemcode, bool release) {}
    virtual void bind_key(int itemcode, int keycode) {}
    virtual void unbind_key(int keycode) {}
    // Offers an item the machine has just taken.
    virtual void set_held(Node* object) {}
    // The number of items in the panel's list.
    virtual int item_count() const { return 0; }

    // A coin picked up by the panel's pilot, flying up on the screen toward the panel.
    void add_incoming_coin(Body* coin) { m_incoming_coins.emplace_back(coin); }

    Link m_selected;
    std::vector<Link> m_incoming_coins;
};
