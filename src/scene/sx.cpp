/*
 * Plays the game's sounds within a fixed number of slots per category. play_at weighs a sound by
 * its distance from the listener, choose_slot finds or clears a slot, play starts the engine
 * channel, and a SoundChannel then owns it. SX::update must run regularly: it refreshes volume,
 * pan and pitch, deletes what has ended, fades displaced sounds in the overflow list and handles
 * the single piece of music. Music stands outside the slots and is not counted in m_playing.
 */
#include "scene/sx.h"

#include "scene/hooks.h"

#include "scene/sound_levels.h"
#include "core/profiler.h"
#include "scene/graphics.h"
#include "core/class_codes.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/node.h"
#include "core/players.h"
#include "scene/resource_manager.h"
#include "scene/scene_level.h"
#include "scene/sg.h"
#include "scene/sky.h"

#include <algorithm>
#include <cmath>
#include <cstring>

float& g_blast_time = g_scene_level.blast_time;
float& g_blast_level = g_scene_level.blast_level;
float& g_blast_shown = g_scene_level.blast_shown;
int& g_music_intensity = g_scene_level.music_intensity;

namespace {

// Not-a-number becomes 0 and the rest is limited to 2.0e9 either way, because converting a float
// outside the int range is undefined.
int to_int(float v) {
    if (!(v == v)) return 0;
    return int(std::clamp(v, -2.0e9f, 2.0e9f));
}
} // namespace

// A hold of 0 lets each new sound push in as the newest. A positive hold makes later sounds
// compete by volume until it has run down, and -1 never runs down. A range of 0.5 reaches 400
// units.
const SX::Category SX::CATEGORY[SX::CATEGORIES] = {
    {99, 0, 1.0f},   {8, 0, 1.0f},    {5, 0.2f, 1.0f},  {3, 0.2f, 1.0f}, {5, 1.0f, 1.0f}, {3, 1.0f, 1.0f},
    {4, 1.2f, 1.0f}, {4, 1.2f, 1.0f}, {10, 1.2f, 1.0f}, {3, -1, 0.5f},   {3, -1, 0.5f},   {3, -1, 0.5f},
    {3, -1, 0.5f},   {3, -1, 0.5f},   {5, -1, 1.0f},    {7, -1, 0.5f},   {10, -1, 1.0f},  {20, -1, 1.0f},
};

// ---- SoundChannel -----------------------------------------------------------------------------

SoundChannel::SoundChannel(const std::string& name, int category, HCHANNEL channel, Node* source,
                           float base_volume, float volume, float pitch, bool loop, float* level,
                           float* pitch_scale, float* volume_scale)
    : m_name(name), m_category(category), m_channel(channel), m_base_volume(base_volume), m_volume(volume),
      m_pitch(pitch), m_source(source), m_had_source(source != nullptr), m_level(level),
      m_pitch_scale(pitch_scale), m_loop(loop), m_volume_scale(volume_scale) {
    m_engine = engine_create(ENGINE_VERSION);
}

SoundChannel::~SoundChannel() {
    if (m_engine) {
        if (m_channel && m_engine->channel_is_playing(m_channel)) m_engine->channel_stop(m_channel);
        m_engine->release();
    }
    // -1 tells the owner of the level that nothing plays on it any more. It is written only while
    // the source still exists, since the level may live inside it.
    if (m_level && !m_source.is_null()) *m_level = -1.0f;
}

// Returns false when the sound is over, and the caller then deletes it. A loop also ends when its
// source is gone or its level is negative; a one-shot sound plays on without its source, centred
// and without distance loss.
bool SoundChannel::update() {
    Engine* e = m_engine;
    if (!m_channel || !e || !e->channel_is_playing(m_channel)) return false;
    Node* source = m_source.get();
    if (m_loop) {
        if (!source) return false;
        if (m_level && *m_level < 0) return false;
    }
    float v = (m_volume_scale ? *m_volume_scale : 1.0f) * m_base_volume;
    float p = CORE_TIMEWRAP * m_pitch;
    float pan = 0;
    // m_volume is what choose_slot compares, so it leaves out the level slot applied further down.
    m_volume = v;
    if (source && is_a(source, BODY_CODE)) {
        Vec2 d = world_origin(source) - SX::listener();
        v = SX::attenuation(m_category, v, d.length());
        // The tripling affects only the competition for slots, not the volume heard: a PC_CODE
        // source at 20 counts as 60 and yields only to a weight above 80.
        m_volume = is_a(source, PC_CODE) ? v * 3 : v;
        pan = std::clamp(d.x * 0.3f, -100.0f, 100.0f);
    }
    if (slots_readable()) {
        if (m_level) v *= *m_level;
        if (m_pitch_scale) p *= *m_pitch_scale;
    }
    e->channel_set_volume(m_channel, to_int(v));
    e->channel_set_panning(m_channel, to_int(pan));
    e->channel_set_pitch(m_channel, p);
    return true;
}

// ---- SX ---------------------------------------------------------------------------------------

SX::SX() {
    m_engine = engine_create(ENGINE_VERSION);
    for (int c = 0; c < CATEGORIES; ++c) m_slots[c].assign(size_t(CATEGORY[c].slots), nullptr);
    Log::write(1, 2, "SX created successful.");
}

SX::~SX() {
    unlock_all();
    if (m_engine) m_engine->release();
}

// A cosine falloff: full volume at distance 0, half at half the range, 0 at its end. Past the
// range the cosine would rise again, hence the early return.
float SX::attenuation(int category, float volume, float distance) {
    float range = CATEGORY[category].range * 800.0f;
    if (distance > range) return 0;
    return volume * 0.5f * (1.0f + std::cos(float(M_PI) * distance / range));
}

Vec2 SX::listener() {
    // With exactly one player, its creature listens; otherwise the camera does.
    Vec2 p = g_camera;
    // If that creature no longer exists, p keeps the camera position.
    if (g_players.size() == 1)
        if (Node* creature = g_players.front().m_creature.get()) {
            p = Vec2();
            creature->local_to_world(p);
        }
    return p;
}

// Returns -1 when nothing was started, otherwise the level, or 1 without one. The channel receives
// base rather than the weighted volume, because its update applies scale and distance again each
// time.
float SX::play_at(int category, const char* name, Node* source, float volume, float pitch, float* level,
                  float* pitch_scale, float* volume_scale, bool loop, bool force) {
    if (!DBG_SOUND || !source || !name || category < 0 || category >= CATEGORIES) return -1.0f;
    // 100 is full: a louder call is played at full, never above it.
    float base = std::clamp(volume, 0.0f, 100.0f) * 0.5f;
    float weight = (volume_scale ? *volume_scale : 1.0f) * base;
    float pan = 0;
    if (is_a(source, BODY_CODE)) {
        Vec2 d = world_origin(source) - listener();
        weight = attenuation(category, weight, d.length());
        if (is_a(source, PC_CODE)) weight *= 3;
        pan = std::clamp(d.x * 0.3f, -100.0f, 100.0f);
    }
    int slot = choose_slot(category, weight, force);
    if (slot < 0) return -1.0f;
    HCHANNEL channel = play(name, pan, pitch, loop);
    if (!channel) return -1.0f;
    // A level still at the idle mark -1 is raised to a silent 0; left negative, it would end a
    // loop at its first update.
    if (level && *level == -1.0f) *level = 0;
    // The slot from choose_slot is empty by now, so no live channel is overwritten.
    m_slots[category][size_t(slot)] = new SoundChannel(name, category, channel, source, base, weight, pitch,
                                                       loop, level, pitch_scale, volume_scale);
    ++m_playing;
    m_delay[category] = CATEGORY[category].hold;
    return level ? *level : 1.0f;
}

HCHANNEL SX::play(const char* name, float pan, float pitch, bool loop) {
    if (!name || !m_engine) return 0;
    HEFFECT effect = 0;
    if (!m_missing.count(name)) effect = g_resources ? g_resources->get_effect(name) : 0;
    if (!effect) {
        // A name that failed is remembered, so it is logged once and not looked up at each further
        // call.
        if (m_missing.insert(name).second)
            Log::write(0, 3, "ERROR: SX::play failed to get effect = %s", name);
        return 0;
    }
    return m_engine->effect_play_ex(effect, 0, to_int(pan), pitch * CORE_TIMEWRAP, loop);
}

// The list takes over the channel, which still counts in m_playing until update has faded it out.
void SX::to_overflow(SoundChannel* channel) {
    m_overflow.push_back(channel);
}

// Returns the index of a slot that is now empty, or -1 when the sound has to be dropped.
int SX::choose_slot(int category, float weight, bool force) {
    std::vector<SoundChannel*>& slots = m_slots[category];
    float delay = force ? 0 : m_delay[category];
    // The exact comparison works because update sets a run-down delay to 0 and leaves negative
    // ones alone.
    if (delay == 0) {
        // Newest first: every sound moves one slot up until a free slot takes the moved one; the
        // last one fades out when every slot was taken.
        SoundChannel* moving = slots[0];
        slots[0] = nullptr;
        // Slots A, B, empty, C become empty, A, B, C, and nothing is pushed out.
        for (size_t i = 1; moving && i < slots.size(); ++i) std::swap(moving, slots[i]);
        if (moving) to_overflow(moving);
        return 0;
    }
    // Quietest yields.
    for (int i = int(slots.size()) - 1; i >= 0; --i) {
        SoundChannel*& s = slots[size_t(i)];
        if (!s) return i;
        // The new sound must be over a third louder: a weight of 80 displaces anything below 60.
        // The search runs from the last slot down and takes the first that qualifies.
        if (s->m_volume < 0.75f * weight) {
            to_overflow(s);
            s = nullptr;
            return i;
        }
    }
    return -1;
}

void SX::update() {
    // Keeps the sound counts of the last 20 updates; play_impact reads their average.
    m_load_ring[m_load_pos] = m_playing;
    m_load_pos = (m_load_pos + 1) % 20;
    int sum = 0;
    for (int v : m_load_ring) sum += v;
    m_load_average = sum / 20;

    for (int c = 0; c < CATEGORIES; ++c) {
        std::vector<SoundChannel*>& slots = m_slots[c];
        for (SoundChannel*& s : slots) {
            if (s && !s->update()) {
                delete s;
                s = nullptr;
                --m_playing;
            }
        }
        if (m_delay[c] > 0) {
            m_delay[c] -= g_real_dt;
            if (m_delay[c] < 0) m_delay[c] = 0;
        }
        // Packing: the sounds close up towards slot 0 in their order.
        size_t target = slots.size();
        for (size_t i = 0; i < slots.size(); ++i) {
            if (!slots[i]) {
                if (target == slots.size()) target = i;
            } else if (target != slots.size()) {
                slots[target] = slots[i];
                slots[i] = nullptr;
                ++target;
            }
        }
    }

    for (size_t i = 0; i < m_overflow.size();) {
        SoundChannel* s = m_overflow[i];
        // The base starts at 50 at most, so the fade lasts no longer than 1 unit of g_real_dt.
        // After an erase the index stays, as the next sound has moved into it.
        s->m_base_volume -= g_real_dt * 50;
        if (!(s->m_base_volume > 0) || !s->update()) {
            delete s;
            m_overflow.erase(m_overflow.begin() + long(i));
            --m_playing;
        } else {
            ++i;
        }
    }

    if (m_music) {
        if (!m_music->update()) {
            delete m_music;
            m_music = nullptr;
        } else if (g_music_intensity < m_music_threshold) {
            // The channel reads m_music_level as its level slot, so lowering it fades the music,
            // from 1 to 0 in 4 units of g_real_dt. If the intensity recovers, the fade halts but
            // the level does not climb back.
            m_music_level -= g_real_dt * 0.25f;
            if (!(m_music_level > 0)) {
                delete m_music;
                m_music = nullptr;
                m_music_level = 0;
            }
        }
    }
}

void SX::play_music(const char* name, float volume, int threshold) {
    float base = volume * 0.5f;
    HCHANNEL channel = play(name, 0, 1.0f, false);
    // The old music is deleted only after the new one has started, so a missing effect leaves it
    // playing.
    if (!channel) return;
    delete m_music;
    Node* layer = g_sg ? g_sg->world() : nullptr;
    m_music = new SoundChannel(name, 0, channel, layer, base, base, 1.0f, false, &m_music_level, nullptr,
                               &g_music_volume);
    // Must follow the delete above, because the old channel's destructor can write -1 into this
    // same level.
    m_music_level = 1.0f;
    m_music_threshold = threshold;
}

// Swaps the last three characters for a random number of the same family: "fire_01" gives the stem
// "fire" and then "_01" to "_03". Names of an unlisted family, or of three characters or fewer,
// come back unchanged.
std::string SX::pick_variant(const std::string& name) {
    static const struct {
        const char* family;
        int count;
    } families[] = {
        {"bladaway", 2},        {"fire", 3},
        {"ricochet", 3},        {"war_attack", 8},
        {"war_engage", 8},      {"war_oh", 3},
        {"war_ah", 5},          {"war_ha", 5},
        {"haha", 10},           {"war_hey", 1},
        {"manhit", 6},          {"worm_attack", 3},
        {"worm_oh", 3},         {"saw_attack", 3},
        {"saw_oh", 3},          {"bee_attack", 3},
        {"bee_oh", 3},          {"sophit_attack", 3},
        {"sophit_oh", 3},       {"robot_oh", 6},
        {"Vorgal_attack", 5},   {"girlhit", 3},
        {"Vorgal_engage", 5},   {"Vorgal_oh", 5},
        {"Vorgal_ah", 5},       {"crowd_medium_win", 5},
        {"voice_alert", 5},     {"voice_fame", 5},
        {"ice_break", 3},       {"fury_hit", 3},
        {"met_armor_break", 3}, {"wod_armor_break", 2},
    };
    if (name.size() <= 3) return name;
    const std::string stem = name.substr(0, name.size() - 3);
    for (const auto& f : families) {
        if (stem != f.family) continue;
        int n = m_engine ? m_engine->random_int(1, f.count) : 1;
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "_%02d", n);
        return stem + suffix;
    }
    return name;
}

// The fire loops until its source is gone, the caller makes the level negative or a louder sound
// takes its slot.
bool SX::play_fire(Node* source, float volume, float* level) {
    return play_at(9, pick_variant("fire_01").c_str(), source, volume, 1.0f, level, nullptr, &g_effect_volume,
                   true, false) != 0;
}

// Category 3 has three slots and a hold of 0.2, so in rapid fire a shot has to find a free slot or
// outweigh a playing one.
bool SX::play_shot(Node* source, float volume, float pitch) {
    return play_at(3, "shoot_02", source, volume, pitch, nullptr, nullptr, &g_effect_volume, false, false) !=
           0;
}

// The channels keep running, and the next SX::update gives them their volumes back.
void SX::mute_all() {
    if (!m_engine) return;
    for (auto& slots : m_slots)
        for (SoundChannel* s : slots)
            if (s) m_engine->channel_set_volume(s->m_channel, 0);
    if (m_music) m_engine->channel_set_volume(m_music->m_channel, 0);
}

void SX::unlock_all() {
    for (auto& slots : m_slots)
        for (SoundChannel*& s : slots) {
            delete s;
            s = nullptr;
        }
    for (SoundChannel* s : m_overflow) delete s;
    m_overflow.clear();
    m_playing = 0;
    if (m_music) {
        delete m_music;
        m_music = nullptr;
        // Set after the delete, whose destructor may have left -1 here.
        m_music_level = 0;
        m_music_threshold = 0;
    }
    Log::write(1, 2, "SX::unlock_all successful.");
}

bool SX::play_impact(Graphics* a, Graphics* b, float impulse) {
    if (!a || !b) return false;
    // The impulse needed to be heard: about 9.9 at a performance factor of 1, about 38 at 0.5. The
    // 0.01 keeps a factor of 0 from dividing by zero.
    float t = 10 / (g_perf_factor * g_perf_factor + 0.01f);
    if (a->rings_on_impact() || b->rings_on_impact()) t *= 0.05f;
    // Integer division gives 0 for any average above 35 (36 gives 5 / 6), and an impact is then
    // skipped whatever its impulse.
    int busy = m_load_average <= 35 ? 1 : std::clamp(5 / (m_load_average - 30), 0, 1);
    if (float(busy) * impulse < t) return true;
    int category = 6;
    for (Graphics* g : {a, b}) {
        std::string sound;
        float volume = 0, pitch = 1;
        if (g->impact_sound(impulse, sound, volume, pitch))
            play_at(category, sound.c_str(), g, volume, pitch, nullptr, nullptr, &g_effect_volume, false,
                    false);
        // The second object uses category 7, so the two sounds of one impact do not compete for
        // the same slots.
        category = 7;
    }
    return true;
}
