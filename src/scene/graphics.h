// Graphics: the drawable scene object. A Node that owns its physics state (phState), names the
// sprites and animations that show it, turns its world position into a screen position and draws
// itself in layers (shadow, image, fade, colour, glares, wheel cap, streak, frost). Body derives from it.
#pragma once

#include "core/class_codes.h"
#include "core/maths.h"
#include "core/node.h"
#include "scene/ph_state.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

class Sprite;
class Animation;
class SLink;

// One frost spot on an object, placed in the object's frame; the indices name entries of the frost
// sprite table (0 "ice_fx", 1 "ice_fx_gl", 2 "ice_fx_gl2").
struct FrostSpot {
    float offset_x = 0, offset_y = 0;
    float angle = 0;
    float width_scale = 1, height_scale = 1;
    float factor = 1;
    int sprite = 0;
    int lit_sprite = 0;
    int dark_sprite = 0;
};

// The HUD draws body icons with the wheel cap switched off.
extern bool g_wheel_cap_on;

// True when |v| > limit (the table length below 100).
bool vector_longer_than(const Vec2& v, float limit);
// Subtracts period from v while v >= period.
float float_wrap_down(float v, float period);

class Graphics : public Node {
  public:
    Graphics();
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics& other);
    ~Graphics() override;

    void declare_properties() override;
    // After a read: not loaded, the rotation rebuilt from the state's angle.
    bool post_load() override { return reset_rotation(); }
    bool reset_rotation();

    // Resolves every named sprite and animation through the resource manager (a missing one is
    // logged and left null), then loads the children; the result is the loaded flag.
    bool load() override;
    // Drops the main and colour images and unloads the children (only when loaded). It stands in the
    // place of Node::unload; a Graphics is emptied of its nodes only through Node::clear.
    void clear();
    void unload() override { clear(); }
    bool render() override;
    bool relink() override;
    // True for an object drawn as a window onto the level's back pictures (a body of that kind).
    virtual bool is_back_window() const { return false; }
    // The sound this object makes in a collision of the impulse: its name, volume and pitch; false when it
    // makes none. Bodies sound by their material.
    virtual bool impact_sound(float impulse, std::string& sound, float& volume, float& pitch) {
        return false;
    }
    // True for an object whose collisions ring out at a twentieth of the usual impulse (gold).
    virtual bool rings_on_impact() const { return false; }

    void set_angle(float a);
    void update_rotation();
    float total_spin() const;
    // The joint passes' proposals become the pose.
    void apply_accumulated();
    void randomize_spot_scale(float base, float spread);
    // A fresh state at (x, y) at rest, scale and opacity 1, the sprite name; used by builders.
    void setup(float x, float y, const char* sprite_name);
    // Switches to the pending animation, if one is named.
    bool switch_animation();
    // Steps the animation by the real frame time; once per drawn frame.
    void update_animation();

    void world_to_screen(Vec2& p) const;
    void screen_to_world(Vec2& p) const;
    // Draws every layer at a screen point and angle; always true.
    bool draw(Vec2 p, float a);
    // Cuts m_endcutter pixels off the sprite's left edge; called again with the result, undoes it.
    float cut_sprite_end(Sprite* sprite, float restore = 0);

    // Accumulators of the joint passes.
    Vec2 m_pos_sum;
    float m_angle_sum = 0;
    int m_pos_count = 0;
    int m_angle_count = 0;

    float m_z = 1.0f;
    bool m_gui = false;
    int m_width = 0, m_height = 0;
    float m_scale_x = 1.0f, m_scale_y = 1.0f, m_scale_icon = 1.0f;
    bool m_dance = false;
    bool m_notaproximate = false;
    int m_endcutter = 0;
    bool m_wheelsprite = false;
    float m_opacity = 1.0f;
    float m_shading = 1.0f;
    int m_coloring = int(0xFFFFFFFFu);
    float m_brightness = 0;
    Sprite* m_glowsprite = nullptr;
    std::string m_glowsprite_name;
    float m_glare_ex = 0, m_glare_timeout = 0, m_glare_axis = 0, m_glare_dens = 0.1f;
    float m_fxwidth = 0, m_fxwidth_opacity = 1.0f;
    float m_animation_speed = 0;
    float m_animation_pos = 0;
    std::string m_pending_animation;
    int m_anim_state = 0, m_pending_state = 0;
    Vec2 m_streak;

    std::string m_spritename;
    std::string m_spritename2;
    Sprite* m_sprite2 = nullptr;
    std::string m_spritename_icon;
    std::string m_spritename_glare;
    Sprite* m_sprite_glare = nullptr;
    Sprite* m_sprite_glare2 = nullptr;
    Vec2 m_light_dir;
    std::string m_animationname;
    Animation* m_animation_color = nullptr;
    std::string m_animationname_glare;
    Animation* m_animation_glare = nullptr;
    Animation* m_animation_glare2 = nullptr;
    std::string m_spritename_fade;
    Sprite* m_sprite_fade = nullptr;
    Sprite* m_sprite_icon = nullptr;
    int m_color_fade = 0;
    std::string m_overlayname;
    std::vector<FrostSpot> m_spots;
    std::vector<SLink*> m_routs;
    int m_actor_counter = 0;
    bool m_loaded = false;
    // What the physics step reads of every object (the pictures tell a collision whether it shows
    // effects, the glares go into the motion-blur history) is kept at the end, next to the physics
    // values of a body.
    Sprite* m_sprite = nullptr;
    Animation* m_animation = nullptr;
    float m_glare1 = 0, m_glare2 = 0;
    Mat22 m_rotation;
    // The angle m_rotation was built from, so that a pose whose angle did not change keeps its rotation
    // instead of computing the same sine and cosine again.
    float m_rotation_angle = 0;
    phState* m_state = nullptr;

    // True when m_rotation is the rotation of exactly this angle (same bits).
    bool rotation_is_of(float a) const {
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(m_rotation_angle);
    }
};
