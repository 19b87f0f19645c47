// NPC: the flying machine flown by the computer. The creature AI writes a steering vector once a frame
// through the fighting behaviours below; once a physics step the control law turns it into thrust with
// a look-ahead ray, damps the motion and handles the pilot being knocked out.
#pragma once

#include "actors/floater.h"
#include "core/maths.h"

#include <cmath>

class Bonus;
class Weapon;

// One value for every pilot: after a pilot turns its weapon's sharp side forward, nobody flips for a
// second.
extern float& g_weapon_flip_cooldown;

// v divided by its length as the tables give it; the zero vector gives the zero vector.
inline Vec2 unit(const Vec2& v) {
    const float d = v.length();
    return d > 0 ? Vec2(v.x / d, v.y / d) : Vec2();
}

// The attack phases of a computer pilot.
enum NpcPhase : int {
    NPC_START = 0,
    NPC_CIRCLE = 1,
    NPC_CHARGE = 2,
    NPC_ENGAGE = 3,
    NPC_PRESS = 4,
    NPC_RETREAT = 7,
    NPC_THROW_ITEM = 9,
};

// The shock level at which a pilot stops thinking and lies knocked out, per unit of its mass.
constexpr float KNOCKOUT_SHOCK_PER_MASS = 0.00008f;

class NPC : public Floater {
  public:
    static constexpr int CODE = NPC_CODE;

    NPC();
    NPC(const NPC& other);
    void declare_properties() override;

    // ---- force law (npc.cpp) ----
    void apply_forces(const StepContext& step) override;
    // Spoken while the pilot lies stunned and the player comes near with a weapon.
    void knocked_out_talk() override;
    // A victim of this pilot's blow: a laugh when the factions are on speaking terms.
    void laugh_at(Body* other);

    // ---- fighting (npc_fight.cpp) ----
    bool attack() override;
    bool rally() override;
    bool flee() override;

    void circle_target(float a);
    bool engage(float a);
    bool press_attack(float a);
    bool use_item(float a);
    // Swings the last weapon by flying across it; the weapon's speed relative to the machine.
    float swing_weapon(float a, float spin, bool reverse);
    bool dodge_threat(float a);
    bool seek_pickup();
    bool seek_loose_weapon();
    bool burn_panic();

    // The far and near reach of an engagement with the first weapon: (500, 100), or (550, 150) for
    // the long-reach weapons known by their lock bits.
    static void reach_of(Body* weapon, float& far_reach, float& near_reach);
    // The first live weapon, the last live weapon and the first carried item of the lists; null when
    // none.
    Body* first_weapon() const;
    Body* last_weapon() const;
    Bonus* first_item() const;
    bool armed() const;

    // ===== saved =====
    int m_recoil = 60;
    int m_mantype = 0;
    float m_talkative = 0.99f;

    // ===== not saved =====
    float m_swing_phase = 1.0f;
    float m_swing_step = -0.02f;
    float m_ghost_left = 0;
    int m_talk_group = 2;
    float m_spin_limit = 6.0f;
    float m_windup_phase = float(M_PI);
    float m_windup_sine = -2.0f;
    float m_item_stamp = 0;

  private:
    void construct();
    // A fresh strike: engage with a side yet to choose, for 4..6 seconds.
    void fresh_strike();
    // Back off: circle the target for 2..3 seconds.
    void back_off();
    // The engage bark on a change of order.
    void bark_on_new_order();
};

// The pilot's last mounted weapon flies straight at the target fast enough: let go of it and hurl it
// on. Shared by both pilots; false when the throw does not line up.
bool throw_last_weapon(Floater* pilot);

// The look-ahead of the control law: with thrust M the machine looks M / 300000 times its steering
// ahead; the ray from `from` to that point, shortened at the first body hit (`end_after_ray` is the
// end point cast_ray left), gives the steering in proportion to the free distance. Without thrust
// there is nothing to look ahead with and the steering stays.
Vec2 look_ahead_steering(const Vec2& steering, float thrust, const Vec2& from, const Vec2& end_after_ray);
// Where the look-ahead ray ends before it is cast; `from` when the thrust is 0.
Vec2 look_ahead_end(const Vec2& steering, float thrust, const Vec2& from);
