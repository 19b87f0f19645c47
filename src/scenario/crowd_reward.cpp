#include "scenario/crowd_reward.h"

#include "actors/pc.h"
#include "core/config.h"
#include "core/level_state.h"
#include "core/stage.h"
#include "scenario/stage.h"
#include "scene/render_state.h"
#include "scene/sg.h"
#include "ui/hud.h"

void crowd_reward(int kind, float amount, Body* creature) {
    PC* pc = is_a(creature, PC_CODE) ? static_cast<PC*>(creature) : nullptr;
    if (kind == 0) {
        const float r = amount * 0.05f * FAME_EFFECT;
        // A fine calms the crowd one for one; what it liked excites it by the level's reaction.
        g_excitement_rise += amount > 0 ? amount * CROWD_REACT : amount;
        STAGE_SCORE = int(float(STAGE_SCORE) + r);
        if (amount > 0) g_fame_glow += amount * 0.1f;
        STAGE_REWARD += amount * 0.05f;
        if (r > 0 && pc) pc->add_money(int(r));
        APPLAUSE += r;
    } else if (kind == 1) {
        // The dishonours counter is the profile's DESHONORS statistic.
        int& dishonours = STAGE_STATS[5];
        dishonours = int(float(dishonours) + amount);
        if (pc) {
            pc->push_emoticon(32);
            pc->add_money(int(-amount));
        }
    }
}
