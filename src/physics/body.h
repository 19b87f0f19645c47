// Body: the physical game object, a rigid convex polygon with mass, material bits, a faction, health,
// status values and weapon settings. Nearly every object of the game is a Body or derives from one.
#pragma once

#include "core/class_codes.h"
#include "core/link.h"
#include "core/maths.h"
#include "core/mesh.h"
#include "scene/graphics.h"

#include <string>
#include <vector>

class Body;
class Contact;
struct DrawContext;
class FXEmitter;
class Replayer;
struct StepContext;

// Material and behaviour bits of m_meta used by the physics.
constexpr int META_STONE = 0x1;
constexpr int META_WOOD = 0x2;
constexpr int META_METAL = 0x4;
constexpr int META_PROJECTILE = 0x800;
constexpr int META_LIFT = 0x8000;
constexpr int META_ITEM = 0x10000;
constexpr int META_CLANK = 0x80000;
constexpr int META_HALOGEN = 0x400400;
constexpr int META_PROPELLED = 0x2000000;

// A body whose mass is below this is static.
constexpr float STATIC_MASS = 0.0001f;
// The faction table is 8 × 8.
constexpr int FACTION_COUNT = 8;

// Bodies woken from sleep by a hit and still counted (capped by GFX_MAXMOVABLE); kept by the world.
extern int& g_awake_count;
// The point of the current impact in the struck body's frame; (0, 0) outside an impact.
extern Vec2 g_impact_point;

// One particle effect that Body::add_fx attaches to a body, in the terms of the FXEmitter it makes.
// Fields left out are 0 or null, except the anchor scale, which is 1.
struct BodyFx {
    // The .psi particle file and the name of the particle sprite in the resource manager.
    const char* path = nullptr;
    const char* sprite = nullptr;
    // Where the effect starts, in the body's frame.
    Vec2 position;
    // Particles to emit, before the scaling for speed and distance.
    int count = 0;
    // Seconds of emission; 0 or less gives 0.1.
    float lifetime = 0;
    // The intensity the body feeds the effect: one holding -1 is set to 0 once the effect is made, the
    // emission follows it and stops for good at 0 or below, and the effect writes -1 when it ends.
    float* level_slot = nullptr;
    // A body whose random points the particles spring from, spread by the scale (Body::random_point).
    Body* anchor = nullptr;
    float anchor_scale = 1;
    // ARGB tint; 0 takes the body's own colour.
    uint32_t color = 0;
    // Bounds of a particle's life, each used when above 0.
    float life_max = 0;
    float life_min = 0;
    // Rates at which the emission, the size and the alpha fade over the lifetime; 0 is off.
    float emission_fade = 0;
    float size_fade = 0;
    float alpha_fade = 0;
    // Amplitude of the emission's pulse on the clock; 0 is off.
    float pulse = 0;
    // Kept by the emitter, never read.
    float spare = 0;
    // Not 0: the effect is made as asked, neither refused off screen nor thinned with distance.
    float exact = 0;
    // The live particles move with the emitter.
    bool move_particles = false;
};

// What the physics step keeps of a body between steps: mass values, the forces gathered for the next
// step, the materials the contact solver reads and the sleep accumulators. Never saved; a copy of a
// body takes it whole.
struct BodyMotion {
    float m_mass = 0;
    float m_inertia = 0;
    float m_inv_mass = 0;
    float m_inv_inertia = 0;
    Vec2 m_force;
    float m_torque = 0;
    float m_cur_fCoF = 0.2f;
    float m_cur_fCoR = 0.3f;
    Vec2 m_sleep_shift;
    Vec2 m_sleep_pos;
    int m_sleep_count = 0;
};

// The condition of a body that its status simulation runs: health bound, heat, burning, frost, shock,
// poison, charge, ghost mode and the state of its attached effects. Never saved.
struct BodyStatus {
    float m_max_health = 1e8f;
    bool m_invulnerable = false;
    float m_fx_host_state = 0; // 0 ordinary, 1 twin, 2 dying
    float m_heat = 0;
    float m_ignition = 20000;
    float m_cold_resist = 1;
    float m_impact_heat = 0.005f;
    float m_heat_transfer = 0.02f;
    ShadowedFloat m_burn;
    bool m_burn_capped = true;
    float m_frost_level = 0;
    float m_shock = 0;
    float m_shock_fx = 0;
    ShadowedFloat m_poison;
    ShadowedFloat m_venom;
    float m_poison_tick = 0;
    float m_charge = 0;
    float m_bonus_factor = 1;
    float m_sound_level = -1;
    int m_ghost = 0;
    float m_ghost_fade = 0;
    float m_ghost_time = 0;
    // The share of explosion damage the body takes, and the share when the blast has bit 0x4.
    float m_blast_factor = 1;
    float m_blast_factor_alt = 1;
    // Two shadowed status levels whose slots the effects of a hull follow: a machine's black smoke
    // (slot 0 of the first), its exhaust and its fire (slots 1 and 2 of the second).
    ShadowedFloat m_status_levels[2];
};

// What the drawing of a body keeps from frame to frame: visibility, the light flicker, the off-screen
// arrow, the slow-motion highlight and the light received. Never saved.
struct BodyDrawing {
    bool m_on_screen = true;
    bool m_superlay = false;
    float m_flicker_step = 0;
    bool m_marker = false;
    float m_marker_scale = 1;
    float m_marker_alpha = 0;
    float m_highlight = 0;
    int m_highlight_color = 0;
    float m_received_light = 0;
    Color4 m_lit_color{1, 1, 1, 1};
};

class Body : public Graphics, public BodyMotion, public BodyStatus, public BodyDrawing {
  public:
    static constexpr int CODE = BODY_CODE;

    Body();
    Body(const Body& other);
    Body& operator=(const Body&) = delete;
    ~Body() override;

    // ---- loading, copying ----
    bool Deser(std::istream& in) override;
    bool post_load() override;
    void declare_properties() override;
    bool relink() override;
    // Copies the other body's drawable part, its saved values (not its recorder) and its mass values.
    void copy_from(const Body& other);

    // ---- scene ----
    using Node::add;
    bool add(Node* child, int where) override;
    Node* remove(Node* child) override;
    void query(const Vec2& a, const Vec2& b, std::vector<Node*>& out) override;
    Node* hit_test(const Vec2& point, bool from_screen, bool only_with_help) override;
    void local_to_world_angle(float& angle) override;
    void local_to_world(Vec2& point) override;
    void world_to_local_angle(float& angle) override;
    void world_to_local(Vec2& point) override;

    // ---- physics step ----
    virtual void apply_forces(const StepContext& step);
    virtual bool collide(Body* other, const StepContext& step);
    virtual bool raycast(const Vec2& from, const Vec2& to, float t_max, Vec2* normal_out, float* t_out,
                         int flag);
    // Where the segment from-to enters the body's polygon (0..1; 1 when it does not).
    virtual float ray_entry(const Vec2& from, const Vec2& to);
    virtual void integrate(float dt, float dt_prev);
    virtual void update_effects();
    virtual void add_force_at(const Vec2& force, const Vec2& point);
    virtual void add_force(const Vec2& force);
    virtual void update_status();

    // ---- material, faction ----
    virtual float get_sharpness(const Vec2* other_dir);
    virtual float get_bladeable(const Vec2* other_dir);
    virtual float get_spikeable(const Vec2* other_dir);
    virtual float relation(const Body* other);
    virtual bool is_enemy(const Body* other);
    virtual bool is_friend(const Body* other);

    // ---- life ----
    virtual void destroy();
    virtual void kill();
    // Drives the body by the behaviours its m_spasmtype allows and the mask asks for, then every body
    // joined to it (each once); returns the cost, mass x m_spasm_vitality summed over the chain.
    // The target is a direction for bit 0x2 and a world point for 0x40 and 0x400; bit 1 of the
    // result flags is set when the weapon was ready to fire.
    virtual float spasm(int mask, float power, const Vec2* target, int* flags);
    virtual float get_level() { return m_level; }
    // Shows the body's help bubble (the arguments are not used); the bubble, or null.
    virtual Node* show_help(int index, bool force);
    // The pointer of an input device entered or left the body.
    virtual void focus(InputDevice* device);
    virtual void unfocus(InputDevice* device);
    virtual void set_attacker(Body* attacker, Body* victim, float damage);
    virtual void say(const char* text, float lifetime, bool force);
    virtual void set_health(float value);
    virtual void on_hit(float power, Body* attacker, const Vec2* direction, float factor);
    virtual bool accepts_collision(Body* other) { return true; }
    virtual bool on_impact(Body* other, const Contact& contact, float strength, bool with_effects);
    virtual bool try_pickup(Body* other);

    // ---- damage (body_damage.cpp) ----
    // Breaks off the last overlay plate when the health fraction calls for it.
    void crumble();
    // Pushes and hurts the bodies around; always true.
    bool blast(float power, bool only_if_movable);
    // Heat (amount > 0) or cold (< 0) to the bodies within the radius.
    void radiate_energy(float amount, float radius, bool keep_burn_cap);
    // This body and every body joined to it become falling debris.
    void make_debris();
    void scale(float sx, float sy);
    // ---- destruction (body_destroy.cpp) ----
    // Goes off once: push, damage, shrapnel, the blast; false without m_explosive.
    bool explode();

    // ---- geometry (body_geometry.cpp) ----
    bool set_shape(float x, float y, float width, float height, float density, float density2, int n);
    void set_density(float density);
    bool is_static() const { return m_mass < STATIC_MASS; }
    bool is_fixed() const { return m_fDensity == 0 && m_fDensity2 == 0; }
    float energy_capacity() const;
    void resize_box(float width, float height, int n);
    void to_local_frame(Body* other);
    void to_world_frame(Body* other);
    bool in_sim_rect(const Vec2& centre, float width, float height, bool move);
    Vec2 random_local_point();
    Vec2 random_point(float scale);
    void wake(bool keep);
    void set_max_health(float value);
    // The strength of the shadow the body casts, from its size: the mesh radius x 0.005, within 0..0.25.
    void auto_shadensity();
    // The same strength as the shadow of the ambient light (m_shadensity_ambient).
    void auto_shadensity_ambient();
    float health_fraction(float value) const;
    // Room for one more attacker when n may attack at once: (n - attackers this frame) / n in 0..1.
    float attack_room(float n) const;
    bool is_critically_shocked();
    float mesh_radius() const { return m_mesh ? m_mesh->m_radius : 0.0f; }

    // The pose lives in the state; these are read in every inner loop of the step.
    Vec2& position() { return m_state->m_pos; }
    Vec2& old_position() { return m_state->m_prev_pos; }
    Vec2& velocity() { return m_state->m_vel; }
    float& angle() { return m_state->m_angle; }
    float& old_angle() { return m_state->m_prev_angle; }
    float& angular_velocity() { return m_state->m_ang_vel; }
    const Vec2& position() const { return m_state->m_pos; }

    bool is_recording() const;
    bool is_replaying() const;
    void replay_rewind();
    void replay_step();

    // ---- motion (body_motion.cpp) ----
    void update_velocity(float dt);
    void sleep_check();
    void update_motion_blur();

    // ---- collision (body_collision.cpp) ----
    bool collision_filter(Body* other, float dt);
    // Fills `out` and returns true when the two meet within dt. On a miss, `apart` (when given) tells
    // whether the two lie surely too far apart for find_near_contact to find them near.
    bool find_contact(Body* other, float dt, Contact& out, bool* apart = nullptr);
    // Records for the settling passes a body lying close to this one without touching it.
    void find_near_contact(Body* other);
    Vec2 contact_impulse(Body* other, const Contact& c, const StepContext& step);
    float blade_factor(Body* other, const Contact* c, float strength);

    // ---- small services ----
    bool set_smile(const char* name);
    bool add_overlay(const char* sprite_name);
    Body* get_twin(Node* sibling, bool after);
    Node* first_scene_object();

    // ---- status (body_status.cpp) ----
    // Attaches one particle effect to the body (see FXEmitter); false when none was made.
    bool add_fx(const BodyFx& fx);
    bool render_effects() override;
    // Starts the permanent effects of m_effect_type; always true.
    bool init_effects();
    void release_effects();
    void expire_effects();
    // Discharges into the nearest conductive body within reach.
    void spark(float reach, float power);
    // Launches the projectile of the body's weapon kind along dir.
    void fire(const Vec2& dir, float shift_x, float shift_y);

    // The weapon aims at the target and fires when it points there (spasm bit 0x400).
    void aim_and_fire(float power, const Vec2& target, int* flags);
    // The magic pulse that glows up and down and flares once a period (spasm bit 0x1000).
    void pulse_flare();
    // The charge that builds up and sparks away (spasm bit 0x2000).
    void charge_vortex();
    // Lets a child go into the world layer with the holder's motion (the first child when null); false
    // when there was nothing to drop or its master would not give it up.
    bool drop_child(Node* child);

    // ---- drawing (body_render.cpp) ----
    // Once per frame from the scene walk, in the frame's drawing context: the state advanced before
    // drawing (bomb, flicker), the joints (their fuses and pictures), the drawing itself (lighting,
    // the pictures, highlight, arrows), then the status simulation. Always true.
    bool render() override;
    // The bomb's count-down (false when it went off: nothing more is done this frame) and the glow
    // and light flicker.
    bool advance_before_drawing(const DrawContext& ctx);
    // Each joint's per-frame render: shared ghost state, carried bodies, fuses, the joint's pictures.
    void render_joints();
    // The pose on screen, visibility, and what the body shows: lit pictures, trails, glow, heat,
    // highlight, debug outlines, a carried body, or the off-screen arrow and its fading.
    void draw_frame(const DrawContext& ctx);
    // The per-frame effect and status updates.
    void advance_after_drawing();
    bool is_back_window() const override { return m_meta == 0x400; }
    // The collision sound of the body's material (ice, floater, gold, metal, stone, wood, glass, flesh or a
    // creature's cry); none for other materials.
    bool impact_sound(float impulse, std::string& sound, float& volume, float& pitch) override;
    bool rings_on_impact() const override;
    // The voice a creature cries out in when hit: 0 male, otherwise female.
    virtual int voice_genre() const { return 0; }
    void render_graphics(const Vec2& s, float a);
    virtual void render_debug(const Vec2& s, const Mat22& R);
    // Lights the image's corners from the frame's lights, casts shadows and sets the glare.
    void apply_lights(const Vec2& p, const Mat22& R);
    void cast_shadow(const Vec2& q, const Vec2& d, float strength, const Vec2& s, const Mat22& R);
    void draw_glow(const Vec2& s, float f);
    Color4 heat_color(float f);
    void draw_heat(const Vec2& s, float a, float f);
    void draw_outline_glow(const Vec2& s, float a, uint32_t colour, float strength);
    void draw_motion_trail(const Vec2& s, float a, float f);
    void draw_color_trail(const Vec2& s, float a, float f);

    // ===== what the physics step reads of every body =====
    // Kept together, ahead of the rest, so that the collision walk, the forces and the integration read
    // a few adjacent cache lines of each body (with the end of Graphics and BodyMotion) instead of a dozen
    // scattered ones. Saved ones are saved in the property order all the same; the order here is only
    // where they lie in the object.
    int m_meta = 1;
    Mesh* m_mesh = nullptr;
    int m_layer = 3;
    float m_fDensity = 1;
    float m_fDensity2 = 0;
    float m_dump = 0;
    float m_winded = 0;
    float m_ttl = 0;
    float m_ttl_desolvetime = 2;
    int m_collisions = -1;
    float m_bladeable = 0;
    float m_sharpness = 1;
    float m_energy = 0;
    float m_impact_emmission = 0;
    int m_effect_type = 0;
    float m_halogen = 0;
    float m_motionblured = 0;
    bool m_stuck = false;
    bool m_importent = false;
    float m_fury = 1;
    float m_blade_factor = 1;
    float m_contact_strength = 0;
    float m_contact_timer = 0;
    Vec2 m_contact_normal;
    float m_whoosh_volume = -1;
    float m_whoosh_pitch = 0;
    bool m_awake_counted = false;
    // The physics step's marks: the step whose buffer holds the body, and the step and slot of the
    // body among the joint phase's and the settling stage's bodies.
    uint32_t m_buffer_mark = 0;
    uint32_t m_joint_mark = 0;
    int m_joint_slot = -1;
    uint32_t m_settle_mark = 0;
    int m_settle_slot = -1;
    Replayer* m_replayer = nullptr;
    Link m_wheel_link; // saved as m_wheel (its id)

    // ===== the other saved properties, in file order =====
    int m_scores = 0;
    float health = 1e8f;
    float health_low = 12;
    int m_belongs = 0;
    float m_priority = 0;
    Color4 m_lightcolor{1, 1, 1, 1};
    int m_lighttype = 0;
    float m_brightshift = 0;
    float m_ambient = 0;
    float m_aero = 0;
    float m_fCoF = 0.2f;
    float m_fCoR = 0.3f;
    float m_glow = 0;
    float m_glow_min = 0;
    float m_glow_max = 0;
    int m_glowdensity = 1;
    int m_glowcolor = -1;
    float m_glowcounter = 0;
    float m_ec = 0;
    float m_shadensity = 0;
    float m_shadensity_ambient = 0;
    float m_irate = 200;
    float m_spikeable = 0;
    float m_extra_shock = 1;
    float m_jaws = 0;
    float m_explosive = 0;
    float m_explosive_timer = 0;
    int m_explosive_type = 0;
    int m_explode_type = 0;
    int m_spasmtype = 0;
    float m_spasm = 0;
    float m_spasm_vitality = 0;
    float m_spasm_dump = 0;
    float m_spasm_moto = 1;
    float m_spasm_firestab = 0;
    float m_spasm_shock = 0;
    float m_wheeling = 0;
    bool m_salute = false;
    int m_effect_subtype = 0;
    float m_effect_x = 0;
    float m_effect_y = 0;
    float m_effect_value = 1;
    float m_collision_effect = 1;
    float m_freeze_resist = 0;
    float m_fire_resist = 1;
    int m_arm = 0;
    int m_arm_level = 1;
    int m_arm_axis = 0;
    int m_extra_stvol = 0;
    float m_recoil_time = 2;
    int m_ammoclip_size = 1;
    float m_stvolshift_x = 0;
    float m_stvolshift_y = 0;
    float m_level = 1;
    float m_shock_value = 0;
    bool m_isoverlay = false;
    float m_halo_harm = 1;
    int m_help_index = 0;
    float m_wheel_angle = 0;
    float m_wheel_radius = 0;
    std::string m_smile_family;
    float m_smile_ttl = 0;

    // ===== not saved (the grouped values are in BodyMotion, BodyStatus and BodyDrawing) =====
    Link m_host;
    Link m_bubble;
    Link m_twin;
    Link m_draw_once;
    Link m_attacker;
    Link m_help_bubble;
    Link m_smile;
    std::vector<FXEmitter*> m_fx;

    bool m_savable = true;

    // Weapon timing.
    float m_shot_timer = 2;
    int m_shots_left = 0;
    float m_aim_threshold = 0.98f;
    int m_saved_layer = 0;

  private:
    void construct();
};

// The barrel that fires next, shared by every weapon.
extern int g_barrel_index;
// The body behind a node pointer, or null when the node is no body.
inline Body* as_body(Node* node) {
    return is_a(node, BODY_CODE) ? static_cast<Body*>(node) : nullptr;
}
