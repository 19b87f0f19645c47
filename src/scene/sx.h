// The sound manager: every sound effect of the game and one music track, played for a source object
// in the scene, in 18 categories with a fixed number of channel slots each. Loudness falls with the
// source's distance from the listener, pan follows its horizontal offset and pitch the game's time
// scale. SoundTask updates the playing sounds once per frame.
#pragma once

#include "core/link.h"
#include "core/maths.h"
#include "core/singleton.h"
#include "engine/engine.h"

#include <set>
#include <string>
#include <vector>

class Graphics;
class Node;

// Deafness after explosions: explosions and firing add to the blast time, which SoundTask runs down;
// the blast level (0..1) lowers every volume and drives the ringing loop (g_ring_level).
extern float& g_blast_time;
extern float& g_blast_level;
extern float& g_blast_shown;

// The stage's music intensity (0 none, 1 or 2 while crowd or scripted music runs), kept by the
// scenario; the music fades out while it is below the music's threshold.
extern int& g_music_intensity;

// One playing sound.
class SoundChannel {
  public:
    SoundChannel(const std::string& name, int category, HCHANNEL channel, Node* source, float base_volume,
                 float volume, float pitch, bool loop, float* level, float* pitch_scale, float* volume_scale);
    // Stops the engine channel while it plays and writes -1 into the level slot while the source lives.
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    // Sets the engine channel's volume, pan and pitch; false when the sound is over.
    bool update();
    // The caller's slots are read only while the source lives (or for a sound that never had one):
    // a gone source may have taken the slots with it.
    bool slots_readable() const { return !m_had_source || !m_source.is_null(); }

    std::string m_name;
    int m_category = 0;
    HCHANNEL m_channel = 0;
    float m_base_volume = 0; // the caller's volume x 0.5
    float m_volume = 0;      // the loudness as last worked out; the weight against new sounds
    float m_pitch = 1;
    Link m_source;
    bool m_had_source = false;
    float* m_level = nullptr;
    float* m_pitch_scale = nullptr;
    bool m_loop = false;
    float* m_volume_scale = nullptr; // null: 1.0

  private:
    Engine* m_engine = nullptr;
};

class SX : public Singleton<SX> {
  public:
    static constexpr int CATEGORIES = 18;
    struct Category {
        int slots;
        float hold;  // seconds the category keeps its louder sounds after one starts; -1 for ever
        float range; // heard up to range x 800 pixels away
    };
    static const Category CATEGORY[CATEGORIES];

    SX();
    ~SX() override;
    bool post_load() override { return true; }

    // The main entry: see the header comment. volume 0..100; the result is -1 when nothing was
    // played, else the level slot's value or 1.
    float play_at(int category, const char* name, Node* source, float volume, float pitch, float* level,
                  float* pitch_scale, float* volume_scale, bool loop, bool force);
    // Starts the named effect at volume 0; the engine channel or 0.
    HCHANNEL play(const char* name, float pan, float pitch, bool loop);
    void play_music(const char* name, float volume, int threshold);
    bool is_music_playing() const { return m_music != nullptr; }
    // A random numbered variant of a sound family ("war_attack_05" -> "war_attack_01".."_08").
    std::string pick_variant(const std::string& name);
    // The looping burning sound (category 9).
    bool play_fire(Node* source, float volume, float* level);
    bool play_shot(Node* source, float volume, float pitch);
    // The collision sounds of two objects (each its own, Graphics::impact_sound), unless the impulse is too
    // soft for the machine's speed and the load of playing sounds; false without both objects.
    bool play_impact(Graphics* a, Graphics* b, float impulse);

    void update();
    int channel_count() const { return m_playing; }
    int load_average() const { return m_load_average; }
    void mute_all();
    void unlock_all();

    // What the tests read.
    SoundChannel* slot(int category, int index) const { return m_slots[category][index]; }
    const std::vector<SoundChannel*>& overflow() const { return m_overflow; }
    SoundChannel* music() const { return m_music; }
    float category_delay(int category) const { return m_delay[category]; }
    float music_level() const { return m_music_level; }

    // Loudness at a distance: full at the source, half at half the range, nothing beyond it.
    static float attenuation(int category, float volume, float distance);
    // The listener: the camera, or the one player's creature.
    static Vec2 listener();

  private:
    // A free slot for a new sound of this weight, or -1.
    int choose_slot(int category, float weight, bool force);
    void to_overflow(SoundChannel* channel);

    Engine* m_engine = nullptr;
    std::vector<SoundChannel*> m_slots[CATEGORIES];
    float m_delay[CATEGORIES] = {};
    std::vector<SoundChannel*> m_overflow;
    int m_playing = 0;
    int m_load_ring[20] = {};
    int m_load_pos = 0;
    int m_load_average = 0;
    SoundChannel* m_music = nullptr;
    float m_music_level = 0;
    int m_music_threshold = 1;
    // Names whose effect could not be had: their error line is written once.
    std::set<std::string> m_missing;
};
