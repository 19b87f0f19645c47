// Creature: the base of every living fighter.
#pragma once

#include "physics/body.h"

// Stand-in until the actors subsystem builds the creature: its class and its AI switch only.
class Creature : public Body {
  public:
    static constexpr int CODE = CREATURE_CODE;
    Creature();
    Creature(const Creature& other) : Body(other), m_ai(other.m_ai) { Creature::declare_properties(); }
    void declare_properties() override;

    // The AI or a script steers; the player's motion is not passed on.
    bool m_ai = false;
};
