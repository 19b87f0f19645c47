// Polypod: the legged or self-propelled core that thinks for creatures, robots, machines and bosses. It
// pushes itself with its chain's spasm forces and with direct forces in the physics step, and fights in
// three phases: charge and strike, retreat, charge again. Its builder chooses the movements and strikes
// by the bits of m_type and m_tactics.
#pragma once

#include "actors/creature.h"

class Polypod : public Creature {
  public:
    static constexpr int CODE = POLYPOD_CODE;

    // m_type bits.
    static constexpr int THRUST = 0x2;
    static constexpr int PLAIN_THRUST = 0x10;
    static constexpr int LEGS = 0x20;
    static constexpr int SILENT = 0x100;

    // m_tactics bits.
    static constexpr int RANGE_MID = 0x2;
    static constexpr int RANGE_FAR = 0x4;
    static constexpr int FURIOUS = 0x8;
    static constexpr int LUNGE = 0x10;
    static constexpr int PULSE_LUNGE = 0x20;
    static constexpr int HIT_AND_RUN = 0x40;
    static constexpr int AIM = 0x80;
    static constexpr int AIM_HARD = 0x100;
    static constexpr int MAGIC = 0x200;
    static constexpr int SPIN = 0x400;
    static constexpr int SPIN_TO_GOAL = 0x800;
    static constexpr int KEEP_DISTANCE = 0x1000;
    static constexpr int PULSE_GAIT = 0x2000;
    static constexpr int HOVER = 0x4000;

    // The attack phases (Creature::attack_phase).
    static constexpr int ORDERED = 0;
    static constexpr int RETREATING = 1;
    static constexpr int CHARGING = 3;

    // The glow of a hovering Polypod, and of one stunned.
    static constexpr uint32_t HOVER_GLOW = 0xff2e8d00u;
    static constexpr uint32_t STUNNED_GLOW = 0xffb71600u;

    Polypod();
    // The Polypod's defaults, then the other's body and creature settings.
    Polypod(const Polypod& other);
    ~Polypod() override;

    void declare_properties() override;

    // Thrust, legs, hover and spin by the kind and tactic bits, then the common forces; a stunned
    // Polypod falls back into the retreat and gets only the common forces.
    void apply_forces(const StepContext& step) override;
    // A hit above 8 on an important Polypod in retreat sends it straight back to the charge.
    void set_attacker(Body* attacker, Body* victim, float damage) override;
    // Charge and strike (phase 3), retreat (phase 1) until the timer runs out. Always true.
    bool attack() override;
    // The creature's rally, and a lunge at the goal when a thruster comes close with the goal ahead.
    bool rally_steer() override;

    // Steers at the goal; false when a hit-and-run Polypod is close enough to turn back.
    bool charge(float strength);
    // Backs off and circles the goal while the retreat timer runs, then charges again with a cry.
    void retreat(float strength);

  private:
    void construct();
    // The factor of the thrust and legs: cold slows a Polypod that does not resist it.
    float vigour() const;
    void hover(float t);
};

// The Polypod behind a node pointer, or null.
Polypod* as_polypod(Node* node);
