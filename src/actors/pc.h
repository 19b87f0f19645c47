// PC: the player's pilot, the machine a profile flies.
#pragma once

#include "actors/floater.h"
#include "core/maths.h"

class Profile;

// Stand-in until the actors subsystem builds the pilot: the values the profile and the level loading
// hand to it.
class PC : public Floater {
  public:
    static constexpr int CODE = PC_CODE;
    PC();
    void declare_properties() override;

    Profile* m_profile = nullptr;
    float m_stage_factor = 1.0f;
    Vec2 m_steer;
    int m_input_kind = 1; // 1 mouse, 2 gamepad
    bool m_brake = false;
};
