/*
 * Simulates an arena crowd whose loop swells and fades with a beat. start_crowd must run first;
 * crowd_rhythm then turns excitement into a mood, the mood into volume and beat length, and a
 * running phase from 0 to 10 into drum strokes, which in turn cue the music. All state is in
 * shared globals, and clear_crowd puts them back for the next start.
 */
#include "scenario/crowd.h"

#include "scene/sound_levels.h"
#include "core/config.h"
#include "core/kernel.h"
#include "engine/engine.h"
#include "physics/scene_access.h"
#include "scene/sg.h"
#include "scene/sx.h"
#include "scenario/stage.h"
#include "ui/hud.h"
#include "ui/replica.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
Node* world_layer() {
    return g_sg ? g_sg->world() : nullptr;
}
} // namespace

bool start_crowd(int quiet) {
    if (CROWD_STARTED) return true;
    CROWD_BEAT = 1;
    CROWD_VOLUME = 0;
    CROWD_STARTED = 1;
    CROWD_PHASE = quiet ? 0.0f : 1.0f;
    SX* sx = SX::instance();
    // The loop gets the address of CROWD_VOLUME, the variable crowd_rhythm rewrites on each call.
    if (sx && !CROWD_SOUND.empty())
        sx->play_at(17, CROWD_SOUND.c_str(), world_layer(), 100, 1, &CROWD_VOLUME, nullptr, &g_effect_volume,
                    true, false);
    return true;
}

void crowd_rhythm(float excitement) {
    if (!CROWD_STARTED) return;
    // Rounded up: excitement 0 gives mood 0, 30 gives 1 and 60 gives 2. The clamp below then
    // yields 0.2 for mood 0 and 0.6 from mood 1 on.
    CROWD_MOOD = int(std::ceil(excitement * 0.02f));
    const float a = std::clamp(float(CROWD_MOOD) * 0.625f, 0.2f, 0.6f);
    const float p = CROWD_PHASE;
    // The bracket is 0.25 at phase 0, peaks near phase 1 at about 1.1 and sinks to about 0.37 at
    // phase 9.
    CROWD_VOLUME = a * REMARK_FACTOR * (4 / (p + 1) - 4 / ((p + 1) * (p + 1)) + 1 / ((p + 2) * (p + 2)));
    // A jump from above 9 to below 1 means the phase has wrapped, which is one drum stroke.
    if (CROWD_LAST_PHASE > 9 && p > 0 && p < 1) drum_beat();
    CROWD_LAST_PHASE = p;
    CROWD_PHASE += CORE_TIMEWRAP * g_real_dt / CROWD_BEAT * 10;
    if (CROWD_PHASE > 10) CROWD_PHASE -= 10;
    const float t = 60 / CROWD_BPM;
    // At 120 BPM t is 0.5 s, so mood 1 strokes every second and higher moods every half second;
    // for mood 0 the beat is so long that the phase practically stands still.
    CROWD_BEAT = CROWD_MOOD == 0 ? t * 1e9f : CROWD_MOOD == 1 ? 2 * t : t;
}

void drum_beat() {
    if (CROWD_BAR == 1) crowd_drum_cue();
    SX* sx = SX::instance();
    if (sx && !CROWD_SOUND.empty())
        sx->play_at(8, "drum_01", world_layer(), 30, std::clamp(float(CROWD_MOOD) * 0.5f, 0.8f, 1.0f),
                    nullptr, nullptr, &g_effect_volume, false, false);
    // Bars count 1 to 4 and start over, so music is cued on every fourth stroke.
    CROWD_BAR = CROWD_BAR >= 4 ? 1 : CROWD_BAR + 1;
}

void crowd_drum_cue() {
    SX* sx = SX::instance();
    // Music already playing is left alone, so a changed mood is heard only at a cue after it has
    // ended.
    if (!sx || sx->is_music_playing() || CROWD_MOOD == 0 || CROWD_MUSIC.empty()) return;
    const std::string name = CROWD_MUSIC + (CROWD_MOOD == 1 ? "_01" : "_02");
    sx->play_music(name.c_str(), 100, CROWD_MOOD);
}

void crowd_cheer(float amount) {
    if (SX* sx = SX::instance()) {
        const float pitch = g_engine ? g_engine->random_float(0.85f, 1.15f) : 1.0f;
        sx->play_at(5, "crowd_arena_win_01", world_layer(), amount * 100, pitch, nullptr, nullptr,
                    &g_effect_volume, false, false);
    }
    g_excitement_rise += amount;
    REMARK_FACTOR = 1;
}

void calm_crowd(bool reset_mood) {
    // The fall is per call, not per second: 100 calls leave about 37 percent, until a cheer
    // restores 1.
    REMARK_FACTOR *= 0.99f;
    if (reset_mood) CROWD_MOOD = 0;
}

bool update_hilable() {
    Node* n = g_highlight_text.get();
    Replica* text = n && n->m_active >= 0 ? dynamic_cast<Replica*>(n) : nullptr;
    // The glare the gong text starts with is its delay: it fades once the renderer has run it out.
    if (!text || text->m_glare != 0) return false;
    text->m_opacity -= g_game_dt;
    if (text->m_opacity > 0) return false;
    text->m_opacity = 0;
    sg_kill(text);
    g_highlight_text.set(nullptr);
    return true;
}

void clear_crowd() {
    // Without this reset start_crowd would return early and never start the loop again.
    CROWD_STARTED = 0;
    CROWD_BEAT = 1;
    CROWD_PHASE = CROWD_LAST_PHASE = 0;
    CROWD_VOLUME = 0;
    CROWD_BAR = 1;
    CROWD_MOOD = 0;
    REMARK_FACTOR = 1;
    g_excitement = 0;
    g_music_intensity = 0;
}
