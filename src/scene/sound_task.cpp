#include "scene/sound_task.h"

#include "scene/sound_levels.h"
#include "core/config.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/profiler.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <algorithm>

SoundTask::SoundTask() {
    m_classname = "CSoundTask";
    m_channel = Profiler::register_channel("SoundTask");
    Log::write(1, 2, "SoundTask created successful.");
}

SoundTask::~SoundTask() = default;

void SoundTask::update() {
    TaskUpdateScope scope(this, m_channel);
    if (SX* sx = SX::instance()) sx->update();
    update_blast();
}

void update_blast() {
    if (g_blast_time == 0) return;
    g_blast_time -= g_game_dt;
    if (g_blast_time <= 0) g_blast_time = 0;
    g_blast_level = std::clamp(g_blast_time / 3.0f, 0.0f, 1.0f);
    g_blast_shown = g_blast_level;
    // The ringing grows with the blast whatever the lowered effect volume; with the effects
    // switched off (volume 0) it stays silent instead of dividing by zero.
    g_ring_level = g_effect_volume > 0 ? g_blast_level / g_effect_volume * 0.75f : 0.0f;
    g_effect_volume = std::clamp(SFX_VOLUME * (1 - g_blast_level), std::min(SFX_VOLUME, 0.05f), SFX_VOLUME);
    g_music_volume = std::clamp(SFX_VOLUME_MUSIC * (1 - g_blast_level), std::min(SFX_VOLUME_MUSIC, 0.05f),
                                SFX_VOLUME_MUSIC);
}
