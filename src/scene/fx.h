// The particle-effect manager: a fixed table of effect channels, each naming a sprite and a ".psi"
// particle file. Game code starts an effect by channel id with FX::fire; the channel keeps one
// emitter (a live particle system placed in the world, maybe following an object) until it has died
// out. The render pipeline updates and draws every channel's emitters once per frame.
#pragma once

#include "core/link.h"
#include "core/maths.h"
#include "core/singleton.h"
#include "scene/particle_system.h"

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class Graphics;
class Node;
class Sprite;

// One live effect: a particle system placed at a point or following an object.
class FXEmitter {
  public:
    // count and lifetime set the emission and how long it lasts; life_max, life_min and direction
    // replace the file's values when given (non-zero); the fades run emission, size and alpha down
    // over the lifetime; pulse makes the emission beat with the clock.
    FXEmitter(std::string_view path, Sprite* sprite, Graphics* object, const Vec2& position, int count,
              float lifetime, float* level, Graphics* anchor, float anchor_scale, uint32_t color,
              float life_max, float life_min, float direction, float emission_fade, float size_fade,
              float alpha_fade, float pulse, float spare, bool move_particles);
    // Writes -1 into the level slot while the followed object still exists.
    ~FXEmitter();
    FXEmitter(const FXEmitter&) = delete;
    FXEmitter& operator=(const FXEmitter&) = delete;

    // Advances and draws the emitter; false once it has died out. The offset is not used: the
    // emitter works out its own drawing offset.
    bool update(const Vec2& offset = Vec2());

    int m_id = 0;
    // The emitter's own system, made in the emitter's own memory: a burst of emitters (a large body
    // catching fire) makes thousands in one frame, each with one allocation rather than two.
    std::optional<ParticleSystem> m_own_system;
    ParticleSystem* m_system = nullptr;
    // The particle file's path: the manager's own copy of it when the manager has read the file (a
    // burst of emitters on one file copies no name), else the emitter's.
    std::string_view m_path;
    std::string m_own_path;
    Link m_object;
    float m_depth = 1.0f;
    bool m_gui = false;
    Vec2 m_position;
    Vec2 m_start;
    Link m_anchor;
    float m_anchor_scale = 0;
    float* m_level = nullptr;
    Color4 m_color;
    int m_color_mode = 0; // 0 ambient light, 1 given colour, 2 the followed body's colour
    float m_emission_fade = 0, m_size_fade = 0, m_alpha_fade = 0;
    float m_pulse = 0;
    float m_spare = 0;
    bool m_move_particles = false;
};

// One effect kind: a sprite, a particle file and the live emitters.
class FXChannel {
  public:
    FXChannel(int id, const std::string& sprite_name, const std::string& path);
    // Copies the names, id, sprite and loaded flag; the copy starts with no emitters.
    FXChannel(const FXChannel& other);
    FXChannel& operator=(const FXChannel&) = delete;
    ~FXChannel();

    // Finds the sprite and tries the particle file; false (with an error line) when either fails.
    bool load();
    bool spawn(Graphics* object, float x, float y, int count, float lifetime, float* level, Graphics* anchor,
               float anchor_scale, uint32_t color, float direction, float emission_fade, float size_fade,
               float alpha_fade, bool move_particles);
    void update();
    void clear();

    std::list<FXEmitter*> m_emitters;
    Sprite* m_sprite = nullptr;
    std::string m_sprite_name;
    std::string m_path;
    int m_id = 0;
    bool m_loaded = false;
};

class FX : public Singleton<FX> {
  public:
    // Builds and loads the sixty channels; a channel whose sprite or file is missing is left out.
    FX();
    ~FX() override;
    bool post_load() override { return true; }

    bool add_channel(const FXChannel& channel);
    // Starts an effect on a channel: at (x, y) in the object's frame when an object is given, else in
    // the world. Without the exact flag, short effects of off-screen objects, far effects on a slow
    // machine and effects under 3 particles are not started. False when nothing was started.
    bool fire(Graphics* object, int id, float x, float y, int count, float lifetime = 0,
              float* level = nullptr, Graphics* anchor = nullptr, float anchor_scale = 0, uint32_t color = 0,
              float direction = 0, float emission_fade = 0, float size_fade = 0, float alpha_fade = 0,
              bool exact = false, bool move_particles = false);
    // Steps and draws every channel's emitters; once per frame from the render pipeline.
    void update();
    // Ends every emitter (a level is loaded).
    void unlock_all();

    FXChannel* channel(int id);
    const std::list<FXChannel>& channels() const { return m_channels; }

    // The decoded ".psi" file at that path, read on its first use and shared by every emitter after;
    // null when it cannot be read (it is tried again next time). `stored_path`, when given, is set to
    // the manager's copy of the path, which lasts as long as the manager.
    const ParticleSystemInfo* particle_file(std::string_view path, std::string_view* stored_path = nullptr);
    // Reads every particle file of the game's particle folder not read yet, so that an effect first
    // started in play finds its file decoded (a level load calls it: the files are small).
    void read_particle_files();

  private:
    std::list<FXChannel> m_channels;
    std::map<std::string, ParticleSystemInfo, std::less<>> m_particle_files;
};
