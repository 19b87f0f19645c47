/*
 * Runs the particle effects. The manager builds its channels from a table, each channel pairing a
 * sprite with a particle file; fire filters and thins a request, finds the channel by id and has
 * it spawn an emitter. Once per update the manager walks the channels and they walk their
 * emitters, which follow their object, apply fades, draw, and are deleted when they report that
 * they are finished. Particle files are read once into a map shared by the emitters.
 */
#include "scene/fx.h"

#include "scene/hooks.h"

#include "core/class_codes.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/node.h"
#include "core/profiler.h"
#include "engine/engine.h"
#include "platform/clock.h"
#include "scene/graphics.h"
#include "scene/particle_system.h"
#include "scene/resource_manager.h"
#include "scene/sky.h"
#include "scene/sprite.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

namespace {

struct ChannelRow {
    int id;
    const char* sprite;
    const char* file;
};

// Channels are looked up by id, not by position, so the rows may stand in any order. Ids have to
// stay unique, since the lookup stops at the first match.
const ChannelRow k_channels[] = {
    {16, "smoke", "dust.psi"},
    {7, "smoke", "smoke.psi"},
    {18, "smoke", "smoke_gun.psi"},
    {19, "smoke", "smoke_blast.psi"},
    {20, "smoke", "smoke_explo.psi"},
    {21, "smoke", "smoke_bullet.psi"},
    {22, "smoke", "smoke_yani.psi"},
    {23, "smoke_cloud", "cloud_black.psi"},
    {24, "smoke_cloud", "cloud_blast.psi"},
    {25, "smoke_cloud", "cloud_pishal.psi"},
    {26, "smoke_cloud", "cloud_rocket.psi"},
    {27, "fire", "sparcles_blast.psi"},
    {28, "fire", "fire_blast.psi"},
    {5, "fire", "fire_explo.psi"},
    {8, "ice_breath", "ice_breath.psi"},
    {0, "fire", "fire.psi"},
    {1, "fire", "fire2.psi"},
    {64, "fire", "fire_fast.psi"},
    {47, "fire", "vertigo.psi"},
    {9, "sparcle", "sparcles.psi"},
    {10, "energy", "sparcles2.psi"},
    {11, "sparcle", "sparcles4.psi"},
    {63, "firestar", "sparcles_green.psi"},
    {65, "biofire", "warp.psi"},
    {13, "sparcle", "sparcles_halo.psi"},
    {53, "blood", "blood.psi"},
    {3, "fire", "fire_gun.psi"},
    {30, "blast", "blast.psi"},
    {31, "blast", "blast_mortar.psi"},
    {32, "blast", "blast_pishal.psi"},
    {33, "blood", "magic.psi"},
    {34, "energy", "magic_blast.psi"},
    {17, "smoke", "soul2.psi"},
    {35, "ice_sparcle", "ice.psi"},
    {36, "snow", "snowfall.psi"},
    {38, "ice_sparcle", "ice_sparcles.psi"},
    {39, "ice", "ice_blow.psi"},
    {40, "ice", "ice_blow2.psi"},
    {41, "ice_sparcle", "goldy.psi"},
    {42, "shock", "shock.psi"},
    {43, "shepa", "shepa.psi"},
    {62, "console", "console.psi"},
    {44, "energy", "energy.psi"},
    {45, "fury", "fury.psi"},
    {46, "biofire", "fury_blast.psi"},
    {48, "fury", "green_blast.psi"},
    {60, "blow", "combo.psi"},
    {49, "fly", "flyes.psi"},
    {50, "rose", "roses_dance.psi"},
    {51, "energy", "firework.psi"},
    {2, "ice_breath", "fire_large.psi"},
    {54, "sophit_splash", "blood_green.psi"},
    {55, "sophit_splash", "blood_yellow.psi"},
    {56, "sophit_splash", "blood_red.psi"},
    {58, "blood", "blood_spray_red.psi"},
    {52, "rem_shepka_1", "impact_dust.psi"},
    {61, "planc", "plancs.psi"},
    {59, "sophit_part", "sophit_parts.psi"},
    {29, "sparcle", "rifle_post_effect.psi"},
    {6, "sparcle", "flash.psi"},
};

// The matrix is stored row by row: m0 and m1 give x, m2 and m3 give y.
Vec2 rotated(const Mat22& m, const Vec2& v) {
    return Vec2(m.m0 * v.x + m.m1 * v.y, m.m2 * v.x + m.m3 * v.y);
}

// A point divided by a depth; a depth of 0 leaves it as it is.
Vec2 by_depth(const Vec2& p, float depth) {
    return depth != 0 ? p.scaled(1.0f / depth) : p;
}

// White stands in when the object is not a body or no colour hook is installed.
Color4 body_color(Graphics* object) {
    if (is_a(object, BODY_CODE) && g_world_hooks.color) return g_world_hooks.color(object);
    return Color4{1, 1, 1, 1};
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

int random_id() {
    Engine* e = engine_create(ENGINE_VERSION);
    if (!e) return 0;
    // The reference taken here is given back at once; without an engine the id is 0.
    int id = e->random_int(-2000000000, 2000000000);
    e->release();
    return id;
}
} // namespace

// ---- FXEmitter --------------------------------------------------------------------------------

FXEmitter::FXEmitter(std::string_view path, Sprite* sprite, Graphics* object, const Vec2& position, int count,
                     float lifetime, float* level, Graphics* anchor, float anchor_scale, uint32_t color,
                     float life_max, float life_min, float direction, float emission_fade, float size_fade,
                     float alpha_fade, float pulse, float spare, bool move_particles) {
    m_id = random_id();
    // Scales the particle count and the given particle lives between a half and full. At a
    // performance factor of 0.3 or less a count of 40 becomes 20; from 0.8 up it stays 40.
    const float f = std::clamp(g_perf_factor + 0.2f, 0.5f, 1.0f);
    // The file is read once for all the emitters on it.
    const ParticleSystemInfo* file = FX::instance() ? FX::instance()->particle_file(path, &m_path) : nullptr;
    if (!file) {
        // m_path only views its text: the manager's stored key when the file was found, else this
        // emitter's own copy, which must be filled before the view is taken.
        m_own_path.assign(path);
        m_path = m_own_path;
    }
    // Three cases: build from the shared file; with a manager that could not read it, pass no
    // path, so the failed read is not repeated; with no manager, read the file by its path. The
    // channel checks the outcome through loaded().
    m_system = file             ? &m_own_system.emplace(*file, sprite, 0)
               : FX::instance() ? &m_own_system.emplace(nullptr, sprite, 0)
                                : &m_own_system.emplace(m_own_path.c_str(), sprite, 0);
    ParticleSystemInfo& info = m_system->info;
    info.emission = int(float(count) * f);
    // update divides by the lifetime in its fades, so zero and negative values become 0.1.
    info.lifetime = lifetime > 0 ? lifetime : 0.1f;
    if (life_max > 0) info.particle_life_max = f * life_max;
    if (life_min > 0) info.particle_life_min = f * life_min;
    if (direction != 0) info.direction = direction;

    m_object.set(object);
    if (object) {
        m_depth = object->m_z;
        m_gui = object->m_gui;
    }
    m_position = m_start = position;
    m_level = level;
    m_anchor.set(anchor);
    m_anchor_scale = anchor_scale;
    m_emission_fade = emission_fade;
    m_size_fade = size_fade;
    m_alpha_fade = alpha_fade;
    m_pulse = pulse;
    m_spare = spare;
    m_move_particles = move_particles;

    // Mode 1 is a colour given by the caller, mode 2 the body's colour, which update may refresh,
    // and mode 0 the ambient colour at the time of creation.
    if (color != 0) {
        m_color = Color4::from_argb(color);
        m_color_mode = 1;
    } else if (object) {
        m_color = body_color(object);
        m_color_mode = 2;
    } else {
        m_color = g_ambient_color;
        m_color_mode = 0;
    }

    Vec2 at = position;
    // The object's place is divided by its depth but the offset is only rotated: an object at
    // (200, 100) with depth 2 and an offset of (10, 0), unrotated, starts at (110, 50).
    if (object) at = by_depth(world_origin(object), object->m_z) + rotated(object->m_rotation, position);
    m_system->fire_at(at.x, at.y);
}

FXEmitter::~FXEmitter() {
    // -1 marks the slot as having no emitter; spawn looks for that value. The slot belongs to the
    // followed object, so it is written only while the object still exists.
    if (m_level && !m_object.is_null()) *m_level = -1.0f;
}

bool FXEmitter::update(const Vec2&) {
    ParticleSystem* ps = m_system;
    if (!ps || !ps->loaded()) return false;
    ParticleSystemInfo& info = ps->info;
    // An emitter with emission off lives on until its last particle has died.
    if (info.emission == 0 && ps->particles_alive() == 0) return false;

    Graphics* object = static_cast<Graphics*>(m_object.get());
    // The level slot lives in the followed object: it is read only while the object does.
    if ((object && m_level && *m_level <= 0) || ps->age() == -2 || (!object && std::fabs(info.lifetime) > 1))
        info.emission = 0;

    // The changes below last for one frame. Working from saved values each time keeps the fades
    // from compounding; this copy is taken after emission may have been switched off, so that
    // change persists.
    const int saved_emission = info.emission;
    const float saved_size_start = info.size_start, saved_size_end = info.size_end;
    const float saved_speed_max = info.speed_max;
    float saved_color[4];
    std::copy(info.color_start, info.color_start + 4, saved_color);

    float e = float(info.emission);
    float speed_factor = 1, size_factor = 1;
    // Both factors swing with the clock over about 2.1 seconds. With a pulse of 0.5, emission runs
    // between 0.5 and 2.5 times its value and speed between 0.5 and 1 times.
    if (m_pulse != 0) {
        e *= 0.5f + 2 * m_pulse * (1 + std::sin(0.003f * float(clock_millis())));
        speed_factor = ((1 + std::sin(0.003f * float(clock_millis()))) * m_pulse + 1) * 0.5f;
    }

    if (object) {
        if (m_level) e *= *m_level > 0 ? *m_level : 0;
        // An anchor takes over position, depth, rotation and the interface flag, while the object
        // still decides the level and how long emission lasts.
        Graphics* anchor = static_cast<Graphics*>(m_anchor.get());
        Graphics* reference = anchor ? anchor : object;
        m_depth = reference->m_z;
        m_gui = reference->m_gui;
        Vec2 point;
        if (anchor)
            point = g_world_hooks.random_point && is_a(anchor, BODY_CODE)
                        ? g_world_hooks.random_point(anchor, m_anchor_scale)
                        : world_origin(anchor);
        else
            point = world_origin(object);
        point = by_depth(point, m_depth) + rotated(reference->m_rotation, m_position);
        ps->move_to(point.x, point.y, m_move_particles);
        m_start = point;
    }

    // Interface effects ignore the camera. For others the camera's shift is divided by depth: a
    // camera at (100, 0) moves an effect at depth 2 by (-50, 0).
    Vec2 o = m_gui ? Vec2() : g_camera.scaled(-1);
    Vec2 offset = g_view_center + g_shake + by_depth(o, m_depth);

    const float T = info.lifetime, a = ps->age();
    // A fade value is the speed of the fade relative to the lifetime. With T = 10 at age 5, a fade
    // of 1 leaves half and a fade of 2 has already reached zero; the clamp holds it there.
    if (m_emission_fade != 0) e *= clamp01((T - a * m_emission_fade) / T);
    if (m_size_fade != 0) size_factor = clamp01((T - a * m_size_fade) / T);
    if (m_alpha_fade != 0) info.color_start[3] *= clamp01((T - a * m_alpha_fade) / T);

    if (m_color.a != 0 && info.sprite && (info.sprite->blend_mode() & 2)) {
        // Only effects with a lifetime above 10 follow later changes of the body's colour; shorter
        // ones keep the colour they started with.
        if (m_color_mode == 2 && object && is_a(object, BODY_CODE) && T > 10) m_color = body_color(object);
        // Moves each colour channel halfway to the stored colour, but never brighter than the
        // file's value: 1.0 with a stored 0.5 becomes 0.75, while 0.4 with a stored 1.0 stays 0.4.
        const float stored[3] = {m_color.r, m_color.g, m_color.b};
        for (int c = 0; c < 3; ++c)
            info.color_start[c] = std::min(info.color_start[c], (info.color_start[c] + stored[c]) * 0.5f);
    }

    // The faded rate is cut to a whole number, so a rate below 1 emits as 0 for this frame.
    info.emission = int(e);
    info.size_start *= size_factor;
    info.size_end *= size_factor;
    info.speed_max *= speed_factor;
    ps->update(g_real_dt);
    ps->set_offset(offset.x, offset.y);
    ps->render();

    // Emission switched off above stays off; otherwise the file's values come back.
    info.emission = saved_emission;
    std::copy(saved_color, saved_color + 4, info.color_start);
    info.size_start = saved_size_start;
    info.size_end = saved_size_end;
    info.speed_max = saved_speed_max;
    return true;
}

// ---- FXChannel --------------------------------------------------------------------------------

FXChannel::FXChannel(int id, const std::string& sprite_name, const std::string& path)
    : m_sprite_name(sprite_name), m_path(path), m_id(id) {}

// Emitters are left out of the copy: each channel deletes the ones it holds, and sharing them
// would delete them twice.
FXChannel::FXChannel(const FXChannel& other)
    : m_sprite(other.m_sprite), m_sprite_name(other.m_sprite_name), m_path(other.m_path), m_id(other.m_id),
      m_loaded(other.m_loaded) {}

FXChannel::~FXChannel() {
    clear();
}

bool FXChannel::load() {
    m_sprite = g_resources ? g_resources->get_sprite(m_sprite_name.c_str()) : nullptr;
    if (!m_sprite) {
        Log::write(0, 3, "ERROR: FXChannel::load failed, can't get m_sprite = %s", m_sprite_name.c_str());
        return false;
    }
    // Read through the manager's shared files when there is one, so the emitters find it read.
    FX* fx = FX::instance();
    const bool readable =
        fx ? fx->particle_file(m_path) != nullptr : ParticleSystem(m_path.c_str(), m_sprite, 0).loaded();
    if (!readable) {
        Log::write(0, 3, "ERROR: FXChannel::load failed, can't get ps_test = %s", m_path.c_str());
        return false;
    }
    // Set only once both the sprite and the particle file are there; spawn refuses to work without
    // it.
    m_loaded = true;
    return true;
}

bool FXChannel::spawn(Graphics* object, float x, float y, int count, float lifetime, float* level,
                      Graphics* anchor, float anchor_scale, uint32_t color, float direction,
                      float emission_fade, float size_fade, float alpha_fade, bool move_particles) {
    if (!m_loaded) return false;
    FXEmitter* e =
        new FXEmitter(m_path, m_sprite, object, Vec2(x, y), count, lifetime, level, anchor, anchor_scale,
                      color, 0, 0, direction, emission_fade, size_fade, alpha_fade, 0, 0, move_particles);
    // Deleting the failed emitter also sets the level slot to -1 when there is an object, so the
    // slot does not claim a running effect.
    if (!e->m_system || !e->m_system->loaded()) {
        delete e;
        return false;
    }
    m_emitters.push_back(e);
    // Takes the slot out of its "no emitter" state. The owner has to raise it above 0 before the
    // next update, which otherwise switches emission off for good.
    if (level && *level == -1.0f) *level = 0;
    return true;
}

void FXChannel::update() {
    for (auto it = m_emitters.begin(); it != m_emitters.end();) {
        if ((*it)->update()) {
            ++it;
        } else {
            delete *it;
            // erase returns the emitter after the removed one, so the loop must not advance as
            // well.
            it = m_emitters.erase(it);
        }
    }
}

// Drops the emitters with their live particles at once; their destructors mark the level slots of
// objects that still exist.
void FXChannel::clear() {
    for (FXEmitter* e : m_emitters) delete e;
    m_emitters.clear();
}

// ---- FX ---------------------------------------------------------------------------------------

FX::FX() {
    // A row whose sprite or file cannot be loaded is logged and left out, and the rest still load;
    // fire on its id then returns false.
    for (const ChannelRow& row : k_channels)
        add_channel(FXChannel(row.id, row.sprite, std::string("Media/Particles/") + row.file));
    Log::write(1, 2, "FX created successful.");
}

FX::~FX() = default;

bool FX::add_channel(const FXChannel& channel) {
    m_channels.push_back(channel);
    // Loading runs on the stored copy, since the argument is const; a copy that fails is taken out
    // again.
    if (m_channels.back().load()) return true;
    m_channels.pop_back();
    return false;
}

// A failed read is not remembered, so the next request for that path tries again. Emitters keep
// the view of the stored key as their path, so an entry must stay in place while they live.
const ParticleSystemInfo* FX::particle_file(std::string_view path, std::string_view* stored_path) {
    auto it = m_particle_files.find(path);
    if (it == m_particle_files.end()) {
        const std::string name(path);
        ParticleSystem read(name.c_str(), nullptr, 0);
        if (!read.loaded()) return nullptr;
        it = m_particle_files.emplace(name, read.info).first;
    }
    if (stored_path) *stored_path = it->first;
    return &it->second;
}

// Fills the shared map ahead of use, so that later emitters find their files read. The folder is
// relative to the working directory; an error while listing it ends the listing, and the names
// found so far are still read.
void FX::read_particle_files() {
    std::error_code ec;
    std::vector<std::string> paths;
    for (std::filesystem::directory_iterator it("Media/Particles", ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().extension() == ".psi")
            paths.push_back("Media/Particles/" + it->path().filename().string());
    // In name order, so that a run reads them as the last one did.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) particle_file(path);
}

FXChannel* FX::channel(int id) {
    for (FXChannel& c : m_channels)
        if (c.m_id == id) return &c;
    return nullptr;
}

bool FX::fire(Graphics* object, int id, float x, float y, int count, float lifetime, float* level,
              Graphics* anchor, float anchor_scale, uint32_t color, float direction, float emission_fade,
              float size_fade, float alpha_fade, bool exact, bool move_particles) {
    if (!DBG_RENDER_FX) return false;
    // An exact request skips the screen test, the thinning and the minimum count.
    if (!exact) {
        // A body off the screen gets no effect with a lifetime under 10; longer ones are still
        // spawned.
        if (object && is_a(object, BODY_CODE) && g_world_hooks.on_screen &&
            !g_world_hooks.on_screen(object) && lifetime < 10)
            return false;
        if (g_perf_factor < 0.75f) {
            Vec2 p(x, y);
            if (object) object->local_to_world(p);
            float L = (p - g_camera).length();
            // Thins by distance from the camera: full count up to 199 units, half at 399, and no
            // less than 0.3 from about 666 on. The emitter's constructor then applies its own
            // performance factor on top.
            float k = std::clamp(200 / (L + 1), 0.3f, 1.0f);
            count = int(float(count) * k);
        }
        // Checked after thinning: a request for 9 far from the camera becomes 2 at the 0.3 floor
        // and is dropped.
        if (count < 3) return false;
    }
    FXChannel* c = channel(id);
    if (!c) return false;
    return c->spawn(object, x, y, count, lifetime, level, anchor, anchor_scale, color, direction,
                    emission_fade, size_fade, alpha_fade, move_particles);
}

void FX::update() {
    for (FXChannel& c : m_channels) c.update();
}

// Empties the channels but keeps them loaded, so effects can be fired again straight afterwards.
void FX::unlock_all() {
    for (FXChannel& c : m_channels) c.clear();
    Log::write(1, 2, "FX::unlock_all successful.");
}
