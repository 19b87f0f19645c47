/*
 * Holds a scene object's pose and its sprites, moves points between world and screen, and draws
 * the object in layers. Names come first: load() turns them into borrowed sprite and animation
 * pointers, and an assignment copies the names and loads again. Each frame render() takes the pose
 * through a body master into the world, then through world_to_screen() to draw(). The cached
 * rotation must follow the state's angle, so code that writes the angle directly has to call
 * update_rotation(). Glare strengths and the streak point last for one draw and must be set again,
 * while update_animation() picks the frame and swaps in a pending animation at fitting moments.
 */
#include "scene/graphics.h"

#include "core/class_codes.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/property.h"
#include "engine/engine.h"
#include "platform/clock.h"
#include "scene/distortion_mesh.h"
#include "scene/draw_context.h"
#include "scene/render_state.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sprite.h"
#include "scene/video_task.h"

#include <algorithm>
#include <cmath>

// Switches the wheel cap step of Graphics::draw on or off for every object at once.
bool g_wheel_cap_on = true;

bool vector_longer_than(const Vec2& v, float limit) {
    return v.length() > limit;
}

// Brings v below the period by repeated subtraction: 7.5 with period 3 goes to 4.5, then 1.5.
// Negative values come back unchanged, and so does v when the period is zero, negative or not a
// number, which would otherwise keep the loop from ending.
float float_wrap_down(float v, float period) {
    if (!(period > 0)) return v;
    // Far out of range a subtraction no longer changes the value; fold it at once.
    if (v >= period * 1000000.0f) v = std::fmod(v, period);
    while (v >= period) v -= period;
    return v;
}

namespace {

bool is_body(const Node* n) {
    return is_a(n, BODY_CODE);
}
bool is_graphics(const Node* n) {
    return is_a(n, GRAPHICS_CODE);
}

// Gives null for an empty name or while there is no resource manager, so callers must test the
// result.
Sprite* find_sprite(const std::string& name) {
    return g_resources && !name.empty() ? g_resources->get_sprite(name.c_str()) : nullptr;
}
Animation* find_animation(const std::string& name) {
    return g_resources && !name.empty() ? g_resources->get_animation(name.c_str()) : nullptr;
}

uint32_t with_alpha(uint32_t rgb, float alpha255) {
    return (uint32_t(clamp(alpha255, 0.0f, 255.0f)) << 24) | (rgb & 0xFFFFFFu);
}

// An index outside the table gives null instead of reading past its end; a slot inside it may hold
// null too.
Sprite* frost_sprite(int index) {
    return index >= 0 && index < int(g_frost_sprites.size()) ? g_frost_sprites[size_t(index)] : nullptr;
}

// Without an engine there is no random source and the low bound is returned, so callers still get
// a value within their range.
float random_float(float lo, float hi) {
    return g_engine ? g_engine->random_float(lo, hi) : lo;
}

} // namespace

// The state is made first because reset_rotation() reads the angle from it.
Graphics::Graphics() {
    m_state = new phState();
    reset_rotation();
    declare_class(this);
}

// Builds a complete fresh object before assigning. The declared properties hold addresses of this
// object's own members, so they have to be declared anew and cannot be taken from the other
// object.
Graphics::Graphics(const Graphics& other) : Node() {
    m_state = new phState();
    reset_rotation();
    declare_class(this);
    *this = other;
}

// Copies names and settings, then looks the resources up again through load() instead of copying
// the pointers. The routes are not copied: they are deleted by the object that holds them, and
// sharing them would free them twice.
Graphics& Graphics::operator=(const Graphics& other) {
    if (this == &other) return *this;
    unload();
    Node::operator=(other);
    m_loaded = other.m_loaded;
    m_rotation = other.m_rotation;
    m_rotation_angle = other.m_rotation_angle;
    m_z = other.m_z;
    m_gui = other.m_gui;
    m_scale_x = other.m_scale_x;
    m_scale_y = other.m_scale_y;
    m_dance = other.m_dance;
    m_notaproximate = other.m_notaproximate;
    m_endcutter = other.m_endcutter;
    m_wheelsprite = other.m_wheelsprite;
    m_fxwidth = other.m_fxwidth;
    m_fxwidth_opacity = other.m_fxwidth_opacity;
    m_opacity = other.m_opacity;
    m_shading = other.m_shading;
    m_glare_ex = other.m_glare_ex;
    m_glare_timeout = other.m_glare_timeout;
    m_glare_axis = other.m_glare_axis;
    m_glare_dens = other.m_glare_dens;
    m_coloring = other.m_coloring;
    m_brightness = other.m_brightness;
    m_spritename = other.m_spritename;
    m_spritename2 = other.m_spritename2;
    m_spritename_icon = other.m_spritename_icon;
    m_spritename_glare = other.m_spritename_glare;
    m_spritename_fade = other.m_spritename_fade;
    m_animationname = other.m_animationname;
    m_animation_speed = other.m_animation_speed;
    m_color_fade = other.m_color_fade;
    m_overlayname = other.m_overlayname;
    if (!m_state) m_state = new phState();
    if (other.m_state) {
        // The values are copied into this object's own state. Copying the pointer would leave two
        // objects deleting the same phState.
        m_state->m_pos = other.m_state->m_pos;
        m_state->m_prev_pos = other.m_state->m_prev_pos;
        m_state->m_vel = other.m_state->m_vel;
        m_state->m_angle = other.m_state->m_angle;
        m_state->m_prev_angle = other.m_state->m_prev_angle;
        m_state->m_ang_vel = other.m_state->m_ang_vel;
    }
    m_actor_counter = other.m_actor_counter;
    // Runs after the names are in place. When an animation is found, load() also restarts it at
    // position 0 and replaces the speed copied above with the animation's own.
    load();
    return *this;
}

// The routes and the state are owned and freed here; sprites and animations are borrowed from the
// resource manager and left alone.
Graphics::~Graphics() {
    for (SLink* r : m_routs) delete r;
    m_routs.clear();
    delete m_state;
    m_state = nullptr;
}

// Registers members by address under their saved names. For m_state it is the address of the
// pointer, so the property still reaches the right state after setup() has replaced the object.
void Graphics::declare_properties() {
    m_classname = "Graphics";
    m_code = GRAPHICS_CODE;
    add_property(new ObjectProperty<phState>("m_state", &m_state));
    add_property(new StringProperty("m_animationname", &m_animationname));
    add_property(new StringProperty("m_animationname_glare", &m_animationname_glare));
    add_property(new StringProperty("m_spritename", &m_spritename));
    add_property(new StringProperty("m_spritename2", &m_spritename2));
    add_property(new StringProperty("m_spritename_icon", &m_spritename_icon));
    add_property(new StringProperty("m_spritename_glare", &m_spritename_glare));
    add_property(new StringProperty("m_spritename_fade", &m_spritename_fade));
    add_property(new IntProperty("m_color_fade", &m_color_fade));
    add_property(new StringProperty("m_overlayname", &m_overlayname));
    add_property(new FloatProperty("m_z", &m_z));
    add_property(new BoolProperty("m_gui", &m_gui));
    add_property(new FloatProperty("m_scale_x", &m_scale_x));
    add_property(new FloatProperty("m_scale_y", &m_scale_y));
    add_property(new FloatProperty("m_scale_icon", &m_scale_icon));
    add_property(new BoolProperty("m_dance", &m_dance));
    add_property(new BoolProperty("m_notaproximate", &m_notaproximate));
    add_property(new IntProperty("m_endcutter", &m_endcutter));
    add_property(new BoolProperty("m_wheelsprite", &m_wheelsprite));
    add_property(new FloatProperty("m_opacity", &m_opacity));
    add_property(new FloatProperty("m_shading", &m_shading));
    add_property(new FloatProperty("m_glare_ex", &m_glare_ex));
    add_property(new FloatProperty("m_glare_timeout", &m_glare_timeout));
    add_property(new FloatProperty("m_glare_axis", &m_glare_axis));
    add_property(new FloatProperty("m_glare_dens", &m_glare_dens));
    add_property(new IntProperty("m_coloring", &m_coloring));
    add_property(new FloatProperty("m_brightness", &m_brightness));
    add_property(new FloatProperty("m_fxwidth", &m_fxwidth));
    add_property(new FloatProperty("m_fxwidth_opacity", &m_fxwidth_opacity));
    add_property(new FloatProperty("m_animation_speed", &m_animation_speed));
    add_property(new ObjectVectorProperty<SLink>("m_routs", &m_routs));
}

bool Graphics::reset_rotation() {
    // A file that leaves out m_state would leave the object without a pose; give it one at rest.
    if (!m_state) m_state = new phState();
    // Marks the object as not loaded, so clear() does nothing until load() has run again.
    m_loaded = false;
    update_rotation();
    return true;
}

// Writes the angle and both cached values together, so that the matrix, which places the frost
// spots, cannot lag behind the angle.
void Graphics::set_angle(float a) {
    m_state->m_angle = a;
    m_rotation = Mat22::from_angle(a);
    m_rotation_angle = a;
}

void Graphics::update_rotation() {
    m_rotation = Mat22::from_angle(m_state->m_angle);
    m_rotation_angle = m_state->m_angle;
}

// Adds the absolute spins of this object and the graphics masters above it, so opposite turns do
// not cancel: 0.02 and -0.04 give 0.06, which is over the 0.05 limit draw() uses for whole-pixel
// placement.
float Graphics::total_spin() const {
    // Summed from the top master down, as the spins of the frames above are added to a body's own.
    float spins[MAX_MASTER_DEPTH];
    int count = 0;
    // The depth limit keeps the writes inside the array and also ends the walk if masters form a
    // ring.
    for (const Node* n = this; is_graphics(n) && count < MAX_MASTER_DEPTH; n = n->m_master.get())
        spins[count++] = std::fabs(static_cast<const Graphics*>(n)->m_state->m_ang_vel);
    float s = 0;
    for (int i = count - 1; i >= 0; --i) s = spins[i] + s;
    return s;
}

// Replaces the pose by the mean of the positions and angles gathered since the last call: three
// positions summing to (30, 6) give (10, 2). Position and angle are counted apart, and a count of
// zero leaves that part of the pose untouched and avoids a division by zero.
void Graphics::apply_accumulated() {
    if (m_pos_count != 0) {
        m_state->m_pos = m_pos_sum.scaled(1.0f / float(m_pos_count));
        m_pos_sum.set(0, 0);
        m_pos_count = 0;
    }
    if (m_angle_count != 0) {
        m_state->m_angle = m_angle_sum / float(m_angle_count);
        // The matrix is rebuilt only when the cached one does not belong to the new angle, which
        // spares the work for objects that did not turn.
        if (!rotation_is_of(m_state->m_angle)) update_rotation();
        m_angle_sum = 0;
        m_angle_count = 0;
    }
}

// Goes on after a failure so that each route gets its chance to link and each bad one is logged. A
// null entry counts as a failure.
bool Graphics::relink() {
    bool ok = Node::relink();
    for (size_t i = 0; i < m_routs.size(); ++i) {
        if (m_routs[i] && m_routs[i]->relink()) continue;
        Log::write(0, 3, "ERROR: Graphics::relink failed with m_routs #%i.", int(i));
        ok = false;
    }
    return ok;
}

// Each spot gets its own factor around the base: base 2 with spread 0.25 gives 1.5 to 2.5. A
// spread of 0 takes no random numbers, so it leaves the engine's sequence where it was.
void Graphics::randomize_spot_scale(float base, float spread) {
    for (FrostSpot& s : m_spots) s.factor = spread == 0 ? base : base * (1 + spread * random_float(-1, 1));
}

// Gives the object a new state at rest and stores the sprite's name only; the sprite itself is
// looked up by the next load(). Pointers to the old state are dead after this call.
void Graphics::setup(float x, float y, const char* sprite_name) {
    delete m_state;
    m_state = new phState(x, y, 0, 0, 0, 0);
    m_scale_x = m_scale_y = m_opacity = 1.0f;
    m_spritename = sprite_name ? sprite_name : "";
    reset_rotation();
}

// Makes the pending animation current and returns true, or returns false when none is waiting.
// load() starts a found animation at position 0 with its own speed, so callers must set position
// and speed before this call, not after it.
bool Graphics::switch_animation() {
    if (m_pending_animation.empty()) return false;
    m_animationname = m_pending_animation;
    load();
    m_pending_animation.clear();
    m_anim_state = m_pending_state;
    return true;
}

// Looks up each resource that has a name; an empty name leaves its pointer as it was. A missing
// resource is logged but does not fail the load, since the result is that of Node::load() alone.
// When both an animation and a sprite are found, the sprite's size wins because it is set second.
bool Graphics::load() {
    if (!m_animationname.empty()) {
        m_animation = find_animation(m_animationname);
        if (m_animation) {
            m_width = int(m_animation->width());
            m_height = int(m_animation->height());
            m_animation_pos = 0;
            // The reciprocal turns time per frame into frames per unit of time: 0.04 becomes 25.
            // Zero or a negative value gives 0, which update_animation() treats as stopped.
            m_animation_speed = m_animation->speed() > 0 ? 1.0f / m_animation->speed() : 0;
            // The colour layer is optional, so its absence is not logged; the "_2" glares below
            // are handled the same way.
            m_animation_color = find_animation(m_animationname + "_color");
        } else {
            Log::write(0, 3, "ERROR: Graphics::load can't get m_animation = %s", m_animationname.c_str());
        }
    }
    if (!m_spritename.empty()) {
        m_sprite = find_sprite(m_spritename);
        if (m_sprite) {
            m_width = int(m_sprite->width());
            m_height = int(m_sprite->height());
        } else {
            Log::write(0, 3, "ERROR: Graphics::load can't get m_sprite = %s", m_spritename.c_str());
        }
    }
    if (!m_spritename2.empty()) {
        m_sprite2 = find_sprite(m_spritename2);
        if (!m_sprite2)
            Log::write(0, 3, "ERROR: Graphics::load can't get m_sprite2 = %s", m_spritename2.c_str());
    }
    if (!m_animationname_glare.empty()) {
        m_animation_glare = find_animation(m_animationname_glare);
        if (!m_animation_glare)
            Log::write(0, 3, "ERROR: Graphics::load can't get m_animation_glare = %s",
                       m_animationname_glare.c_str());
        m_animation_glare2 = find_animation(m_animationname_glare + "_2");
    }
    if (!m_spritename_glare.empty()) {
        m_sprite_glare = find_sprite(m_spritename_glare);
        if (!m_sprite_glare)
            Log::write(0, 3, "ERROR: Graphics::load can't get m_sprite_glare = %s",
                       m_spritename_glare.c_str());
        m_sprite_glare2 = find_sprite(m_spritename_glare + "_2");
    }
    if (!m_spritename_icon.empty()) m_sprite_icon = find_sprite(m_spritename_icon);
    if (!m_glowsprite_name.empty()) {
        m_glowsprite = find_sprite(m_glowsprite_name);
        if (!m_glowsprite)
            Log::write(0, 3, "ERROR: Graphics::load can't get m_glowsprite = %s", m_glowsprite_name.c_str());
    }
    if (!m_spritename_fade.empty()) {
        m_sprite_fade = find_sprite(m_spritename_fade);
        if (!m_sprite_fade)
            Log::write(0, 3, "ERROR: Graphics::load can't get m_spritename_fade = %s",
                       m_spritename_fade.c_str());
    }
    if (!m_overlayname.empty()) {
        // Only checks that the mesh can be had; the pointer is not kept here.
        if (!g_resources || !g_resources->get_distortion_mesh(m_overlayname.c_str()))
            Log::write(0, 3, "ERROR: Graphics::load can't get m_isoverlay = %s", m_overlayname.c_str());
    }
    m_loaded = Node::load();
    return m_loaded;
}

// Drops borrowed pointers without deleting what they point to. A second call in a row does
// nothing, because the loaded flag is cleared.
void Graphics::clear() {
    if (!m_loaded) return;
    m_sprite = nullptr;
    m_sprite2 = nullptr;
    m_animation = nullptr;
    m_animation_color = nullptr;
    Node::unload();
    m_loaded = false;
}

// Works on copies, so the stored pose stays in the master's frame. Only a body master moves and
// turns the object; with any other master the pose is taken as world coordinates already.
bool Graphics::render() {
    Vec2 p = m_state->m_pos;
    float a = m_state->m_angle;
    Node* master = m_master.get();
    if (is_body(master)) {
        master->local_to_world(p);
        master->local_to_world_angle(a);
    }
    world_to_screen(p);
    return draw(p, a);
}

// Applies camera, depth, shake and screen centre in that order; screen_to_world() undoes them in
// reverse, so the two must be changed together. Without a master, camera and depth are skipped.
void Graphics::world_to_screen(Vec2& p) const {
    const Node* master = m_master.get();
    if (master) {
        const bool master_body = is_body(master);
        // Under a body the master's flag decides about the camera, while shake and centre below go
        // by this object's own flag.
        const bool g = master_body ? static_cast<const Graphics*>(master)->m_gui : m_gui;
        if (!g) p.sub(g_camera);
        if (master_body) {
            const float mz = static_cast<const Graphics*>(master)->m_z;
            if (mz > 1) {
                const Vec2 c = m_state->m_pos;
                // Draws the point in toward m_pos instead of the origin: with m_pos.x 10, p.x 50
                // and a master depth of 4 the result is 10 + 40 / 4 = 20.
                p = c + (p - c).scaled(1.0f / mz);
            }
        } else if (m_z != 0) {
            // Greater depth pulls the point toward the view centre, which is added later: at depth
            // 2, (100, 40) becomes (50, 20). The test above keeps a zero depth from dividing.
            p = p.scaled(1.0f / m_z);
        }
    }
    if (!m_gui) p.sub(g_shake);
    p.add(m_gui ? g_screen_center : g_view_center);
}

// The inverse of world_to_screen(), with its steps in reverse order. Depth must be undone before
// the camera is added, since the camera was taken off before the scaling.
void Graphics::screen_to_world(Vec2& p) const {
    p.sub(m_gui ? g_screen_center : g_view_center);
    if (!m_gui) p.add(g_shake);
    const Node* master = m_master.get();
    if (!master) return;
    const bool master_body = is_body(master);
    if (master_body) {
        const float mz = static_cast<const Graphics*>(master)->m_z;
        if (mz > 1) {
            const Vec2 c = m_state->m_pos;
            // The same fixed point as in the other direction, so 20 with m_pos.x 10 and depth 4
            // returns to 10 + 10 * 4 = 50.
            p = c + (p - c).scaled(mz);
        }
    } else if (m_z != 0) {
        p = p.scaled(m_z);
    }
    const bool g = master_body ? static_cast<const Graphics*>(master)->m_gui : m_gui;
    if (!g) p.add(g_camera);
}

// Trims m_endcutter pixels from the sprite's left edge and moves the hotspot by as much, so the
// rest stays in place. The result is the value to pass back as restore after drawing. With a cut
// of 4, width 64 and hotspot 32 become 60 and 28 and -4 is returned; passing -4 brings 64 and 32
// back. Sprites are looked up by name and can serve several objects, so a cut must not outlive the
// draw.
float Graphics::cut_sprite_end(Sprite* sprite, float restore) {
    if (!sprite) return 0;
    if (restore != 0) {
        const float e = -restore;
        sprite->set_texture_rect(sprite->x() - e, sprite->y(), sprite->width() + e, sprite->height());
        sprite->set_hotspot(sprite->hotspot_x() + e, sprite->hotspot_y());
        return 0;
    }
    const float e = float(m_endcutter);
    // A cut as wide as the sprite is refused. When 0 was returned and is passed back, this same
    // test fails again, so the second call changes nothing either.
    if (m_endcutter == 0 || !(sprite->width() > e)) return 0;
    sprite->set_texture_rect(sprite->x() + e, sprite->y(), sprite->width() - e, sprite->height());
    sprite->set_hotspot(sprite->hotspot_x() - e, sprite->hotspot_y());
    return -e;
}

// Draws the layers from back to front at screen point p, turned by angle a. The order of the steps
// is the order of overlap, and later steps rely on the vertex colours read before the shadow
// recolours the sprite.
bool Graphics::draw(Vec2 p, float a) {
    if (!DBG_RENDER_GRAPHICS) return true;

    // Slowly turning objects are placed on whole pixels; faster ones keep their fractions unless
    // GFX_APROXIMATION is set. m_notaproximate exempts an object from both.
    if ((GFX_APROXIMATION || total_spin() < 0.05f) && !m_notaproximate) {
        p.x = std::trunc(p.x);
        p.y = std::trunc(p.y);
    }

    float sx = m_scale_x, sy = m_scale_y;
    if (m_dance) {
        // The scale swings between 0.9 and 1.1, once in about 1.26 seconds (2 * pi / 5).
        const float pulse = 1 + 0.1f * std::sin(float(clock_millis()) * 0.001f * 5);
        sx *= pulse;
        sy *= pulse;
    }

    Sprite* M = m_animation ? static_cast<Sprite*>(m_animation) : m_sprite;
    if (!M) return true;
    if (!DrawScope::draws()) {
        // Nothing drawn is seen: only what drawing changes in the graphics' own state. The streak
        // still takes its random number, so that a run draws the same numbers whether it is seen.
        m_glare1 = m_glare2 = 0;
        // The test and the span repeat those of the streak step near the end of this method. If
        // one changes without the other, seen and unseen runs take different random numbers.
        if (g_render_sprites.spark && !(m_streak.x == 0 && m_streak.y == 0)) {
            const float span = 1.5f * (m_streak - m_state->m_pos).length() * 0.009434f;
            (void)random_float(-span, span);
            m_streak.set(0, 0);
            m_brightness = 0;
        }
        return true;
    }
    // Kept because the shadow overwrites them. The first also gives the alpha A and the base for
    // the colour layer, and the third colours the wheel cap.
    uint32_t colors[4];
    for (int i = 0; i < 4; ++i) colors[i] = M->color(i);
    const float A = float(colors[0] >> 24) / 255.0f;

    // Drop shadow.
    if (m_fxwidth != 0 && CORE_FX >= 0.1f && M->blend_mode() == 2) {
        M->set_color(with_alpha(0, 255.0f * clamp(m_fxwidth_opacity * m_opacity, 0, 1)), -1);
        M->render_ex(p.x + m_fxwidth, p.y + m_fxwidth, -a, sx, sy);
        // Puts the four vertex colours back one by one, or the main image would be drawn as black
        // as its shadow.
        for (int i = 0; i < 4; ++i) M->set_color(colors[i], i);
    }

    // Background window of the level's back pictures.
    if (is_back_window() && g_background3 && g_background2) {
        const float w = sx * M->width() * 0.95f, h = sy * M->height() * 0.95f;
        g_background3->set_texture_rect(p.x, p.y, w, h);
        g_background3->set_hotspot(w / 2, h / 2);
        g_background3->render(p.x, p.y);
        // The window into this picture moves at half the object's speed, while the one above moves
        // at full speed: 10 pixels of travel shift them by 5 and 10, which makes the two pictures
        // seem to lie at different depths.
        g_background2->set_texture_rect(p.x / 2, p.y / 2, w, h);
        g_background2->set_hotspot(w / 2, h / 2);
        g_background2->render(p.x, p.y);
    }

    // Halo of the HUD meter's object.
    const bool metered = !g_meter_target.is_null() && g_meter_target.id() == m_iId;
    if (metered && g_meter_flash != 0) {
        if (Sprite* halo = g_render_sprites.monometer_glare) {
            halo->set_color(with_alpha(0xFFFFFF, 255.0f * clamp(g_meter_flash, 0, 1)), -1);
            const float T = now_seconds();
            for (int i = 0; i < 6; ++i) {
                // Six copies swing up to one radian either way, each with its own phase, and every
                // other one is reversed, so the halo shimmers instead of turning as one.
                float rot = std::sin(float(i) + T);
                if (i % 2 == 0) rot = -rot;
                halo->render_ex(p.x, p.y, rot, 1, 1);
            }
        }
    }

    float cut = cut_sprite_end(M);
    M->render_ex(p.x, p.y, -a, sx, sy);
    cut_sprite_end(M, cut);

    // Fade layer.
    if (m_sprite_fade) {
        uint32_t rgb = uint32_t(m_color_fade);
        // Values above 0xFFFFFF mean the ambient colour; a negative m_color_fade lands here too,
        // as it becomes a large unsigned number.
        if (rgb > 0xFFFFFFu) rgb = g_ambient_color.to_argb();
        float f = m_opacity;
        Node* master = m_master.get();
        if (is_graphics(master)) {
            const Graphics* gm = static_cast<Graphics*>(master);
            rgb = uint32_t(gm->m_color_fade);
            f *= gm->m_opacity;
        }
        // The layer grows stronger as opacity falls. Own opacity 0.5 under a master of 0.8 gives f
        // = 0.4 and an alpha of 0.6 * 255 = 153.
        m_sprite_fade->set_color(with_alpha(rgb, (1 - f) * 255.0f), -1);
        cut = cut_sprite_end(m_sprite_fade);
        m_sprite_fade->render_ex(p.x, p.y, -a, sx, sy);
        cut_sprite_end(m_sprite_fade, cut);
    }

    if (metered && g_meter_mesh) g_meter_mesh->render(p.x - 56, p.y - 55);

    // Colour layer, tinted by the main image's first vertex.
    Sprite* C = m_animation_color ? static_cast<Sprite*>(m_animation_color) : m_sprite2;
    if (C) {
        C->set_blend_mode(M->blend_mode());
        const uint32_t tint = uint32_t(m_coloring), base = colors[0];
        // Multiplies one byte of the tint by the same byte of the main image taken as a fraction,
        // then shifts it back into place: 200 with 128 gives 100. Alpha is taken from the tint
        // unscaled.
        auto channel = [&](int shift) {
            const float t = float((tint >> shift) & 0xFF), b = float((base >> shift) & 0xFF) / 255.0f;
            return uint32_t(clamp(t * b, 0, 255)) << shift;
        };
        C->set_color((tint & 0xFF000000u) | channel(16) | channel(8) | channel(0), -1);
        cut = cut_sprite_end(C);
        C->render_ex(p.x, p.y, -a, sx, sy);
        cut_sprite_end(C, cut);
    }

    // Glares.
    for (int j = 0; j < 2; ++j) {
        Sprite* G = j == 0
                        ? (m_animation_glare ? static_cast<Sprite*>(m_animation_glare) : m_sprite_glare)
                        : (m_animation_glare2 ? static_cast<Sprite*>(m_animation_glare2) : m_sprite_glare2);
        const float g = j == 0 ? m_glare1 : m_glare2;
        if (!G || g == 0 || CORE_FX < 0.3f) continue;
        // Squaring makes weak glares fade quickly, and the cap of 0.9 keeps decay at or below
        // 0.5625, so each further copy is fainter. With g = 0.5 and m_glare_ex = 4, k is 0.25 and
        // n is int(3 + 1) = 4 copies.
        const float k = clamp(g * g, 0, 0.9f);
        const float step = m_glare_dens * m_glare_ex * k;
        const int n = int(3 * m_glare_ex * k + 1);
        const float decay = k / 1.6f;
        float alpha = clamp(A * k, 0, m_shading);
        float q = 1;
        const int blend = G->blend_mode();
        G->set_blend_mode(1);
        for (int i = 0; i < n; ++i) {
            G->set_color(with_alpha(0, clamp(255.0f * alpha, 0, 200)), -1);
            G->render_ex(p.x, p.y, -a, q * sx, q * sy);
            // Each copy is larger and fainter than the last. The cap of 0.5 makes the first drop
            // steeper: with k = 0.8 an alpha of 0.8 goes to 0.25, then 0.125.
            alpha = std::min(alpha, 0.5f) * decay;
            q += step;
        }
        // The blend mode belongs to the sprite, not to this draw, so it is put back for its next
        // user.
        G->set_blend_mode(blend);
    }
    m_glare1 = m_glare2 = 0;

    // Wheel cap at the owner.
    Node* owner = m_owner.get();
    // The cap sits at the owner's position but turns with this object. It needs m_sprite, so an
    // object with only an animation gets none.
    if (g_wheel_cap_on && m_wheelsprite && is_graphics(owner) && m_sprite) {
        if (Sprite* cap = g_render_sprites.blade_wheel) {
            const Graphics* go = static_cast<Graphics*>(owner);
            Vec2 at = go->m_state->m_pos;
            go->world_to_screen(at);
            cap->set_color(colors[2], -1);
            cap->render_ex(at.x, at.y, -a, 1, 1);
        }
    }

    // Speed streak toward the streak point.
    Sprite* spark = g_render_sprites.spark;
    // A streak point of (0, 0) stands for no streak, which is why the point is set to zero once
    // drawn.
    if (spark && !(m_streak.x == 0 && m_streak.y == 0)) {
        const Vec2 d = m_streak - m_state->m_pos;
        const float L = d.length();
        const Vec2 u = d.normalized();
        const float beta = std::atan2(-u.y, u.x);
        const float span = 1.5f * L * 0.009434f;
        float r = random_float(-span, span);
        // Keeps the random thickness from becoming a hairline while leaving its sign. At a length
        // of 50 the span is about 0.71, so any non-zero draw ends up as 0.75 or -0.75.
        if (r > 0 && r < 0.75f) r = 0.75f;
        if (r < 0 && r > -0.75f) r = -0.75f;
        spark->render_ex(p.x, p.y, -beta, L * 0.009434f, r);
        m_streak.set(0, 0);
        m_brightness = 0;
    }

    // Frost spots.
    if (CORE_FX >= 0.5f) {
        for (const FrostSpot& s : m_spots) {
            Sprite* spot = frost_sprite(s.sprite);
            if (!spot) continue;
            // Turns the spot's offset by the cached matrix, so the spot stays fixed to the same
            // place on the object; a stale matrix would make it slip.
            const Vec2 at(p.x + m_rotation.m0 * s.offset_x + m_rotation.m1 * s.offset_y,
                          p.y + m_rotation.m2 * s.offset_x + m_rotation.m3 * s.offset_y);
            const float turn = s.angle + m_state->m_angle;
            const float wx = s.width_scale * s.factor, wy = s.height_scale * s.factor;
            spot->set_color(with_alpha(0xFFFFFF, 255.0f * A), -1);
            spot->render_ex(at.x, at.y, -turn, wx, wy);
            // Index 0 means no shading pair here, although it is a valid index for the spot's own
            // sprite.
            if (s.lit_sprite == 0 || s.dark_sprite == 0) continue;
            Sprite* lit = frost_sprite(s.lit_sprite);
            Sprite* dark = frost_sprite(s.dark_sprite);
            if (!lit || !dark) continue;
            const Vec2 v(std::cos(turn), std::sin(turn));
            const Vec2 l = m_light_dir.normalized();
            // The cross product of the spot's direction and the light: its sign picks the lit or
            // the dark sprite and its size the strength. At turn 0, light (0, -1) gives 1 and the
            // lit sprite at full strength, (0, 1) gives -1 and the dark one, and light along the
            // spot gives 0.
            const float c = v.y * l.x - v.x * l.y;
            Sprite* side = c > 0 ? lit : dark;
            side->set_color(with_alpha(0, 255.0f * std::fabs(c) * A), -1);
            side->render_ex(at.x, at.y, -turn, wx, wy);
        }
    }
    return true;
}

// Shows the current frame first and advances afterwards, so a new animation's frame 0 is seen. A
// negative speed plays backwards. The loop flag is tested before the others and wins when several
// are set.
void Graphics::update_animation() {
    if (!m_animation) return;
    const int frame = int(m_animation_pos);
    m_animation->set_frame(frame);
    if (m_animation_color) m_animation_color->set_frame(frame);
    if (m_animation_glare) m_animation_glare->set_frame(frame);
    if (m_animation_glare2) m_animation_glare2->set_frame(frame);
    if (m_animation_speed == 0) {
        // A stopped animation has no end to wait for, so a pending one is taken at once.
        switch_animation();
        return;
    }
    float pos = m_animation_pos + CORE_TIMEWRAP * g_real_dt * m_animation_speed;
    m_animation_pos = pos;
    const float F = float(m_animation->frames());
    const int mode = m_animation->mode();
    if (m_animation_speed > 0 && pos >= F) {
        if (mode & ANIM_LOOP) {
            // Keeps the overshoot so the pace stays even: 10.4 of 10 frames goes on at 0.4. The
            // switch comes after, so that a new animation's start at 0 is not overwritten.
            m_animation_pos = float_wrap_down(pos, F);
            switch_animation();
        } else if (mode & (ANIM_PINGPONG | 0x10)) {
            m_animation_pos = F - 1;
            m_animation_speed = -m_animation_speed;
        } else {
            m_animation_speed = 0;
            m_animation_pos = F - 1;
            // The run is over, so the one-time flag is removed from the animation itself, where
            // other users of the same animation see it too.
            if (mode & 0x20) m_animation->set_mode(mode & ~0x20);
        }
    } else if (m_animation_speed < 0 && pos < 0) {
        if (mode & ANIM_LOOP) {
            // Wraps backward play to the end: -0.3 of 10 frames goes on at 9.7.
            m_animation_pos = F + pos;
            switch_animation();
        } else {
            m_animation_pos = 0;
            if (mode & ANIM_PINGPONG) {
                m_animation_speed = -m_animation_speed;
                // A ping-pong animation gives way only here, back at the first frame, not at the
                // far end. The speed is reversed first because load() sets a new one for the
                // pending animation.
                switch_animation();
            } else if (mode & 0x20) {
                m_animation_speed = -m_animation_speed;
            } else {
                m_animation_speed = 0;
                // With 0x10 the animation runs up and back once; the flag is cleared on stopping
                // at frame 0.
                if (mode & 0x10) m_animation->set_mode(mode & ~0x10);
            }
        }
    }
}
