// Human: the walking figure — spectators in the stands, masters, soldiers and plush figures. It does not
// push itself with forces: while it stands on something it is moved along the surface it touches and
// kept upright, and it shows itself through named animations of a family ("human_", "master_",
// "plush_", "soldier_"). Its behaviours turn orders into walking, fleeing, greeting, cheering and
// shooting; a Character record can give it a look, a voice and a name.
#pragma once

#include "actors/creature.h"

class Character;

// The figure's animation states.
enum HumanAnimState : int {
    HUMAN_IDLE = 0,
    HUMAN_WALK = 1,
    HUMAN_SOVER = 2,
    HUMAN_STANDING = 3,
    HUMAN_FLY = 4,
    HUMAN_GREET = 5,
    HUMAN_SHOOT = 7,
};

class Human : public Creature {
  public:
    static constexpr int CODE = HUMAN_CODE;

    Human();
    Human(const Human& other);
    Human& operator=(const Human&) = delete;
    ~Human() override;

    void declare_properties() override;

    // Requests the animation of a state from the figure's family; it shows when the current cycle ends.
    // A figure lying after a flight first gets up ("standing").
    void set_anim_state(int state);
    // Walks the way of the steering along the surface; false (standing still) with no ground ahead.
    bool walk(float lookahead);
    // Something to stand on near the point the steering leads to.
    bool ground_ahead(float lookahead);
    bool is_standing();
    void idle_if_standing();
    // Dresses the figure as the record's fighter: look, voice, name, faction and size.
    void set_character(Character* c);

    // ---- Body ----
    void apply_forces(const StepContext& step) override;
    // Figures pass through each other.
    bool accepts_collision(Body* other) override;

    // ---- behaviours ----
    bool attack() override;
    bool approach() override;
    bool flee() override;
    bool salute() override;
    bool idle() override;
    bool greet() override;
    bool hold() override;
    bool celebrate() override;
    bool hail_prior() override;
    bool cheer_fighter() override;
    bool react_to_hit(Body* other, float distance) override;

    // The animation frame of each 15 degrees of aim, counter-clockwise from the right.
    static const int AIM_FRAMES[24];

    // ===== saved =====
    float m_resp_x = 0;
    float m_resp_y = 0;
    // 0: an ordinary figure (it stops sliding when it stands); 1: a wanderer that keeps sliding and,
    // idle in the world layer, walks away from the middle of the play area.
    int m_humantype = 0;

  private:
    void construct();
    // The salute and the greeting: the greet animation (when `animate`), the greeting's speed, no steps.
    bool wave(bool animate);
};

Human* as_human(Node* node);
