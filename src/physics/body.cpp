/*
 * Builds, loads, copies and destroys the game's physical objects, and gives them small services
 * such as speech, emblems, overlays and faction checks. Construction allocates the owned mesh and
 * recorder, then runs the same post_load() that resets the working values after loading, so new
 * and loaded bodies start alike. Values registered as properties are also the ones copy_from()
 * copies by name; unregistered state has to be copied there by hand. Companion nodes such as the
 * bubble, the emblem and the twin are held through links that can be empty, so each use asks the
 * link first.
 */
#include "physics/body.h"

#include "core/config.h"
#include "core/frame_buffers.h"
#include "physics/physics_world.h"
#include "core/log.h"
#include "core/property.h"
#include "physics/faction.h"
#include "physics/replayer.h"
#include "scene/resource_manager.h"
#include "physics/scene_access.h"
#include "physics/hooks.h"

#include <cstring>

namespace {

// Maps anything outside 0..7 to faction 0, not to the nearest valid one: 7 stays 7, while 8 and -1
// both become 0. This keeps every index into the 8 x 8 relation table in range.
int clamp_faction(int f) {
    return (f < 0 || f >= FACTION_COUNT) ? 0 : f;
}

} // namespace

Body::Body() {
    construct();
}

void Body::construct() {
    // The mesh and the recorder must exist before post_load() runs. The calls below name Body's
    // own versions, since the derived part of an object is not yet built while this constructor
    // runs.
    m_mesh = new Mesh();
    m_replayer = new Replayer();
    // Replaces the member's default of 200.
    m_irate = CORE_IRATE;
    Body::update_status();
    Body::post_load();
    declare_class(this);
}

// Delegating to the default constructor gives the copy its own mesh and recorder and its own
// registered properties before copy_from() fills in the values.
Body::Body(const Body& other) : Body() {
    copy_from(other);
}

Body::~Body() {
    // Only a body still marked as counted gives its place back, and clearing the mark keeps it
    // from being subtracted twice.
    if (!is_static() && m_awake_counted) {
        --g_awake_count;
        m_awake_counted = false;
    }
    release_effects();
    // The emblem goes with its machine; when the level is unloaded whole its layer is already letting go
    // of it (no master left) and deletes it anyway.
    if (Node* smile = m_smile.get(); smile && !smile->m_master.is_null()) sg_kill(smile);
    // The body owns both objects, which is why each body needs its own and two must never hold the
    // same pointer.
    delete m_mesh;
    m_mesh = nullptr;
    delete m_replayer;
    m_replayer = nullptr;
    // The twin is a separate node and is not killed here. Its effects are told to expire and its
    // state becomes 2, dying.
    if (Body* twin = as_body(m_twin.get())) {
        twin->expire_effects();
        twin->m_fx_host_state = 2;
    }
}

// Each property keeps the name and the address of a member. A member left out of this list is
// neither saved nor copied by copy_own_properties().
void Body::declare_properties() {
    m_classname = "Body";
    m_code = BODY_CODE;
    add_property(new IntProperty("m_meta", &m_meta));
    add_property(new IntProperty("m_scores", &m_scores));
    add_property(new ObjectProperty<Mesh>("m_mesh", &m_mesh));
    add_property(new FloatProperty("health", &health));
    add_property(new FloatProperty("health_low", &health_low));
    add_property(new IntProperty("m_belongs", &m_belongs));
    add_property(new FloatProperty("m_priority", &m_priority));
    // Only red, green and blue are registered, so copy_from() copies the alpha itself.
    add_property(new FloatProperty("m_lightcolor.r", &m_lightcolor.r));
    add_property(new FloatProperty("m_lightcolor.g", &m_lightcolor.g));
    add_property(new FloatProperty("m_lightcolor.b", &m_lightcolor.b));
    add_property(new IntProperty("m_lighttype", &m_lighttype));
    add_property(new FloatProperty("m_brightshift", &m_brightshift));
    add_property(new FloatProperty("m_ambient", &m_ambient));
    add_property(new FloatProperty("m_fDensity", &m_fDensity));
    add_property(new FloatProperty("m_fDensity2", &m_fDensity2));
    add_property(new FloatProperty("m_dump", &m_dump));
    add_property(new FloatProperty("m_winded", &m_winded));
    add_property(new FloatProperty("m_aero", &m_aero));
    add_property(new FloatProperty("m_fCoF", &m_fCoF));
    add_property(new FloatProperty("m_fCoR", &m_fCoR));
    add_property(new FloatProperty("m_glow", &m_glow));
    add_property(new FloatProperty("m_glow_min", &m_glow_min));
    add_property(new FloatProperty("m_glow_max", &m_glow_max));
    add_property(new IntProperty("m_glowdensity", &m_glowdensity));
    add_property(new IntProperty("m_glowcolor", &m_glowcolor));
    add_property(new FloatProperty("m_glowcounter", &m_glowcounter));
    add_property(new FloatProperty("m_energy", &m_energy));
    add_property(new FloatProperty("m_ec", &m_ec));
    add_property(new FloatProperty("m_impact_emmission", &m_impact_emmission));
    add_property(new IntProperty("m_layer", &m_layer));
    add_property(new FloatProperty("m_shadensity", &m_shadensity));
    add_property(new FloatProperty("m_shadensity_ambient", &m_shadensity_ambient));
    add_property(new FloatProperty("m_irate", &m_irate));
    add_property(new FloatProperty("m_sharpness", &m_sharpness));
    add_property(new FloatProperty("m_bladeable", &m_bladeable));
    add_property(new FloatProperty("m_spikeable", &m_spikeable));
    add_property(new FloatProperty("m_extra_shock", &m_extra_shock));
    add_property(new FloatProperty("m_jaws", &m_jaws));
    add_property(new FloatProperty("m_explosive", &m_explosive));
    add_property(new FloatProperty("m_explosive_timer", &m_explosive_timer));
    add_property(new IntProperty("m_explosive_type", &m_explosive_type));
    add_property(new IntProperty("m_explode_type", &m_explode_type));
    add_property(new IntProperty("m_spasmtype", &m_spasmtype));
    add_property(new FloatProperty("m_spasm", &m_spasm));
    add_property(new FloatProperty("m_spasm_vitality", &m_spasm_vitality));
    add_property(new FloatProperty("m_spasm_dump", &m_spasm_dump));
    add_property(new FloatProperty("m_spasm_moto", &m_spasm_moto));
    add_property(new FloatProperty("m_spasm_firestab", &m_spasm_firestab));
    add_property(new FloatProperty("m_spasm_shock", &m_spasm_shock));
    add_property(new BoolProperty("m_stuck", &m_stuck));
    add_property(new FloatProperty("m_wheeling", &m_wheeling));
    add_property(new IntProperty("m_collisions", &m_collisions));
    add_property(new FloatProperty("m_ttl", &m_ttl));
    add_property(new FloatProperty("m_ttl_desolvetime", &m_ttl_desolvetime));
    add_property(new BoolProperty("m_salute", &m_salute));
    add_property(new IntProperty("m_effect_type", &m_effect_type));
    add_property(new IntProperty("m_effect_subtype", &m_effect_subtype));
    add_property(new FloatProperty("m_effect_x", &m_effect_x));
    add_property(new FloatProperty("m_effect_y", &m_effect_y));
    add_property(new FloatProperty("m_effect_value", &m_effect_value));
    add_property(new FloatProperty("m_motionblured", &m_motionblured));
    add_property(new FloatProperty("m_collision_effect", &m_collision_effect));
    add_property(new FloatProperty("m_freeze_resist", &m_freeze_resist));
    add_property(new FloatProperty("m_fire_resist", &m_fire_resist));
    add_property(new IntProperty("m_arm", &m_arm));
    add_property(new IntProperty("m_arm_level", &m_arm_level));
    add_property(new IntProperty("m_arm_axis", &m_arm_axis));
    add_property(new IntProperty("m_extra_stvol", &m_extra_stvol));
    add_property(new FloatProperty("m_recoil_time", &m_recoil_time));
    add_property(new IntProperty("m_ammoclip_size", &m_ammoclip_size));
    add_property(new FloatProperty("m_stvolshift_x", &m_stvolshift_x));
    add_property(new FloatProperty("m_stvolshift_y", &m_stvolshift_y));
    add_property(new FloatProperty("m_level", &m_level));
    add_property(new BoolProperty("m_importent", &m_importent));
    add_property(new FloatProperty("m_shock_value", &m_shock_value));
    add_property(new BoolProperty("m_isoverlay", &m_isoverlay));
    add_property(new FloatProperty("m_halo_harm", &m_halo_harm));
    add_property(new FloatProperty("m_halogen", &m_halogen));
    add_property(new IntProperty("m_help_index", &m_help_index));
    // The property name differs from the member: the link is saved as m_wheel and resolved again
    // in relink().
    add_property(new LinkProperty("m_wheel", &m_wheel_link));
    add_property(new FloatProperty("m_wheel_angle", &m_wheel_angle));
    add_property(new FloatProperty("m_wheel_radius", &m_wheel_radius));
    add_property(new StringProperty("m_smile_family", &m_smile_family));
    add_property(new FloatProperty("m_smile_ttl", &m_smile_ttl));
    // copy_from() excludes the recorder by this exact name, so the two strings have to change
    // together.
    add_property(new ObjectProperty<Replayer>("m_replayer", &m_replayer));
}

bool Body::Deser(std::istream& in) {
    m_belongs = clamp_faction(m_belongs);
    return Graphics::Deser(in);
}

// Resets what is never saved and starts the effects. When the base part fails, nothing below runs
// and the working values stay as they were.
bool Body::post_load() {
    if (!Graphics::post_load()) return false;
    // The physics works with these current values; the saved friction and restitution remain the
    // source they are reset from.
    m_cur_fCoR = m_fCoR;
    m_cur_fCoF = m_fCoF;
    set_density(m_fDensity);
    m_force = Vec2();
    m_torque = 0;
    m_sleep_shift = Vec2();
    m_sleep_count = 0;
    // The sleep accumulators start from the pose just loaded, so no movement from before counts.
    m_sleep_pos = position();
    m_belongs = clamp_faction(m_belongs);
    // Loading may leave no recorder, and this makes sure there is one afterwards.
    if (!m_replayer) m_replayer = new Replayer();
    init_effects();
    return true;
}

// The wheel link is resolved even if the base part failed, and the result is true only when both
// succeed.
bool Body::relink() {
    bool ok = Graphics::relink();
    if (!m_wheel_link.relink()) {
        Log::write(0, 3, "ERROR: Node::relink failed with m_wheel.");
        return false;
    }
    return ok;
}

// Copies in layers: the base part, the registered properties, then selected unsaved state. Burn,
// frost, shock and poison levels are not among the values copied, so this body keeps its own.
void Body::copy_from(const Body& other) {
    Graphics::operator=(other);
    // Every saved value but the recorder, which stays this body's own.
    copy_own_properties<Body>(other, "m_replayer");
    m_lightcolor.a = other.m_lightcolor.a;

    // The cast picks out the BodyMotion part, so mass, gathered forces and sleep accumulators are
    // taken over in one assignment.
    static_cast<BodyMotion&>(*this) = other;
    m_max_health = other.m_max_health;
    m_invulnerable = other.m_invulnerable;
    m_fx_host_state = other.m_fx_host_state;
    m_heat = other.m_heat;
    m_ignition = other.m_ignition;
    m_charge = other.m_charge;
    m_bonus_factor = other.m_bonus_factor;
    m_blast_factor = other.m_blast_factor;
    m_blast_factor_alt = other.m_blast_factor_alt;
    m_ghost = other.m_ghost;
    m_ghost_fade = other.m_ghost_fade;
    m_ghost_time = other.m_ghost_time;
    m_superlay = other.m_superlay;
    m_marker = other.m_marker;
    m_marker_scale = other.m_marker_scale;
    m_highlight = other.m_highlight;
    m_highlight_color = other.m_highlight_color;
    // Comes last, once the effect type and the other values it may depend on have been copied.
    init_effects();
}

// ---- material, faction ----

float Body::get_sharpness(const Vec2*) {
    // The direction is ignored here, so the value is the same from every side; the same holds for
    // the two getters below.
    return m_sharpness;
}
float Body::get_bladeable(const Vec2*) {
    return m_bladeable;
}
float Body::get_spikeable(const Vec2*) {
    return m_spikeable;
}

float Body::relation(const Body* other) {
    // No other body counts as neutral, so it is neither enemy nor friend.
    if (!other) return 0;
    return faction_relation(clamp_faction(m_belongs), clamp_faction(other->m_belongs));
}
bool Body::is_enemy(const Body* other) {
    // The limits are not symmetric: -50 is still neutral and -51 is an enemy, while exactly 50 is
    // already a friend.
    return relation(other) < -50;
}
bool Body::is_friend(const Body* other) {
    return relation(other) >= 50;
}

// ---- life ----

void Body::kill() {
    destroy();
}

void Body::set_attacker(Body* attacker, Body*, float) {
    // Only the attacker is remembered; the victim and the damage are not used here.
    m_attacker.set(attacker);
}

void Body::focus(InputDevice*) {
    show_help(0, true);
}

void Body::unfocus(InputDevice*) {
    if (Node* bubble = m_help_bubble.get()) sg_kill(bubble);
}

bool Body::try_pickup(Body* other) {
    Node* owner = m_owner.get();
    // A body that is not itself a bonus passes the request to its owner when that is one, so
    // touching a part of a bonus can pick up the whole. Anything else refuses.
    if (is_a(owner, BONUS_CODE)) return static_cast<Body*>(owner)->try_pickup(other);
    return false;
}

void Body::say(const char* text, float lifetime, bool force) {
    // Without force a bubble still showing wins and the new text is dropped; with force the old
    // one is removed first.
    if (!force && m_bubble.get()) return;
    if (Node* old = m_bubble.get()) sg_kill(old);
    if (!text) text = "";
    // A lifetime of 0 or less is worked out from the length of the text. With CORE_SUBTEXT_TIMEOUT
    // at 1, 40 characters give 1 + 0.05 x 40 = 3. The text was made non-null above because strlen
    // needs it.
    if (lifetime <= 0) lifetime = 1 + 0.05f * CORE_SUBTEXT_TIMEOUT * float(std::strlen(text));
    Body* bubble = g_feedback_hooks.new_speech_bubble
                       ? g_feedback_hooks.new_speech_bubble(this, text, lifetime)
                       : nullptr;
    if (!bubble) return;
    // Until the scene accepts the bubble it belongs to this method, which must delete it on
    // refusal. Afterwards only the link is kept.
    if (!sg_add(bubble, 0)) {
        delete bubble;
        return;
    }
    m_bubble.set(bubble);
}

bool Body::set_smile(const char* name) {
    if (!name) return false;
    Body* smile = as_body(m_smile.get());
    if (!smile) return false;
    // The emblem already shows this animation, so it is not loaded again and m_smile_ttl is left
    // alone.
    if (smile->m_animationname == name) return true;
    smile->m_animationname = name;
    smile->load();
    m_smile_ttl = 9999;
    return true;
}

// Lays another sprite over the body, using a stripped copy of the body as a child. The sprite is
// looked up first, so an unknown name fails before anything is allocated.
bool Body::add_overlay(const char* sprite_name) {
    if (!sprite_name || !(g_resources && g_resources->get_sprite(sprite_name))) return false;
    Body* copy = new Body(*this);
    copy->Node::clear();
    copy->Graphics::clear();
    // The names have to be set before load(), and the animation name is emptied so that the one
    // copied from this body does not remain.
    copy->m_spritename = sprite_name;
    copy->m_animationname.clear();
    copy->m_owner.set(nullptr);
    copy->m_layer = 0;
    copy->m_isoverlay = true;
    copy->load();
    add(copy, 0);
    copy->set_active(2);
    return true;
}

// Returns the existing twin or makes one beside the sibling. With a null sibling it is a pure
// lookup that never creates anything.
Body* Body::get_twin(Node* sibling, bool after) {
    if (Body* twin = as_body(m_twin.get())) return twin;
    if (!sibling) return nullptr;
    // Reached only when the link holds a node that is not a body, which is removed before a new
    // twin takes its place.
    if (Node* stray = m_twin.get()) sg_kill(stray);
    m_twin.set(nullptr);
    Body* twin = new Body();
    float w = m_mesh ? m_mesh->m_width : 10.0f;
    float h = m_mesh ? m_mesh->m_height : 10.0f;
    // Takes this body's present position and the size of its mesh, or 10 x 10 without one. Both
    // densities are 0, which is what is_fixed() tests for.
    twin->set_shape(position().x, position().y, w, h, 0, 0, -1);
    twin->m_layer = 0;
    twin->m_fx_host_state = 1;
    // The link is set only after the insertion succeeds, so a refused twin can be deleted without
    // leaving anything pointing to it.
    if (!sg_insert(twin, sibling, after)) {
        delete twin;
        return nullptr;
    }
    m_twin.set(twin);
    return twin;
}

// Gives the root's first child, or null when there is no scene, no root or nothing under it.
Node* Body::first_scene_object() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    if (!root || root->m_children.empty()) return nullptr;
    return root->m_children.front();
}
