// PC: the flying machine a player steers. Once a physics step it turns the mouse or gamepad motion that
// the input task handed over into a force at a point of the hull, turns the hull toward it, adds drag
// and caps the speed; it keeps the stun gauge, counts the taunting mouse reversals, reports what it
// takes to the HUD panel, shows the pilot's bubble of emoticons and coins, and flies itself under the
// creature AI during cut-scenes (the autopilot).
#pragma once

#include "actors/floater.h"
#include "core/maths.h"

#include <cstdint>
#include <string>
#include <vector>

class Profile;

// The largest |force| x step any player's machine has reached.
extern float g_speed_record;

class PC : public Floater {
  public:
    static constexpr int CODE = PC_CODE;

    // Emoticon codes: 0..23 are words, 24..50 pictures; anything else is not shown.
    static constexpr int WORDS_LAST = 23;
    static constexpr int PICTURES_LAST = 50;
    // At most this many coin symbols of each sign in one bubble, whatever the amount.
    static constexpr int MAX_COIN_SYMBOLS = 40;

    PC();
    ~PC() override;
    void declare_properties() override;

    // ---- control law (pc_control.cpp) ----
    // The time factor of the force and the speed cap: 1 / CORE_TIMEWRAP within 1..4.
    static float time_factor(float timewrap);
    // The force cut to 8e6 x T / dt when |F| x dt exceeds 8e6 x T.
    static Vec2 cap_force(const Vec2& force, float T, float dt);
    // The speed cap in units a second before the time factor: the mouse's or else the pad's.
    static float speed_clip(int device);
    // The machine's drag: -resist x s^2 along the velocity, s its speed held to the cap, and never more
    // than stops the motion s within a step of dt for a body of inverse mass inv_mass.
    static Vec2 drag_force(const Vec2& velocity, float speed_cap, float resist, float inv_mass, float dt);
    // A quick sideways reversal of the mouse between two frames (the taunt gesture).
    static bool is_reversal(const Vec2& previous, const Vec2& current);

    void apply_forces(const StepContext& step) override;
    bool take_item(Body* item, bool flag) override;
    bool take_weapon(Body* weapon, bool flag) override;
    bool take_armor(Body* plate, bool flag) override;
    int item_count() override;
    void update_engine() override;

    // ---- life and death (pc.cpp) ----
    bool is_friend(const Body* other) override;
    void destroy() override;
    void set_health(float value) override;
    bool on_impact(Body* other, const Contact& contact, float strength, bool with_effects) override;
    // The explosion, fire and smoke of a player's machine that dies; changes no game state.
    void death_blast();

    // ---- bubble, coins, hit tally and taunt (pc_bubble.cpp) ----
    void update_status() override;
    void push_emoticon(int code);
    void add_money(int delta);
    void add_hit_score(float amount);
    // Appends the bubble's rich text to out and clears what it used.
    void compose_bubble(std::string& out);
    // Counts the tally window down by the game step; reports the burst when it runs out.
    void flush_hit_tally(float dt);

    // ---- autopilot (pc_autopilot.cpp) ----
    bool attack() override;
    bool flee() override;
    void circle_target(float a);
    bool engage(float a);
    bool press_attack(float a);
    void swing_weapon(float a);
    bool dodge_threat(float a);
    bool seek_loose_weapon();
    bool burn_panic();

    Profile* m_profile = nullptr;
    std::vector<int32_t> m_emoticons;
    std::string m_bubble_note;
    float m_coins_gained = 0;
    float m_coins_spent = 0;
    float m_emoticon_timer = 0;
    float m_hit_tally = 0;
    float m_hit_timer = 0;
    // This frame's input motion in screen units, written by the profile's input and cleared by the
    // force step; and the previous frame's.
    Vec2 m_mouse_delta;
    Vec2 m_prev_mouse_delta;
    // The bound input device: 1 mouse, 2 gamepad, 0 none yet.
    int m_device = 0;
    float m_swing_phase = 1.0f;
    float m_swing_step = -0.02f;
    // The level record of the laugh: its fourth slot is the laugh's sound.
    ShadowedFloat m_hull_level;
};
