#include "scenario/crowd_reward.h"

#include "actors/pc.h"
#include "core/config.h"
#include "core/stage.h"
#include "scene/render_state.h"
#include "scene/sg.h"

void crowd_reward(int kind, float amount, Body* creature) {
    PC* pc = is_a(creature, PC_CODE) ? static_cast<PC*>(creature) : nullptr;
    if (kind == 0) {
        // Stand-in until the crowd's excitement impulse and the fame meter's glow are built: the crowd's
        // liking reaches the stage's score, reward, applause and the player's coins only.
        const float r = amount * 0.05f * FAME_EFFECT;
        STAGE_SCORE = int(float(STAGE_SCORE) + r);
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
