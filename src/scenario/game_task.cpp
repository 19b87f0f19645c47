#include "scenario/game_task.h"

#include "actors/floater.h"
#include "core/config.h"
#include "core/cp1251.h"
#include "core/dialog_lines.h"
#include "core/hooks.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/pm.h"
#include "core/profiler.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "scenario/crowd.h"
#include "scenario/scenario_input.h"
#include "scenario/scenario_script.h"
#include "scenario/scene_table.h"
#include "scenario/script_dialogs.h"
#include "scenario/sequences.h"
#include "scenario/stage.h"
#include "scene/hooks.h"
#include "scene/level_keys.h"
#include "scene/render_state.h"
#include "scene/sg.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"
#include "ui/dialog_panel.h"
#include "ui/dm.h"
#include "ui/replica.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

float& g_slowmo_from = g_scenario_level.slowmo_from;
int g_death_count = 0;
Link& g_death_text = g_message_box;
Link& g_hall_text = g_prompt_box;

namespace {

// The frame's phase lines go to the client log at depth 3; below that nothing is formatted.
void trace(const char* text) {
    if (DBG_LOG_DEPTH >= 3) Log::write(3, 2, "%s", text);
}

// The Russian phase lines, in the game's code page.
struct PhaseLines {
    std::string dialogs = "\t1." + utf8_to_cp1251("ПРОИГРЫШЬ АКТИВНЫХ ДИАЛОГОВ");
    std::string scripts = "\t3." + utf8_to_cp1251("УРОВНЕВЫЕ СКРИПТЫ");
    std::string hilable = "\t5." + utf8_to_cp1251("ОБРАБОТКА HILABLE");
};

const PhaseLines& phase_lines() {
    static const PhaseLines lines;
    return lines;
}

Node* world_layer() {
    return g_sg ? g_sg->world() : nullptr;
}

// A player whose creature is gone or destroyed is no longer a player.
void prune_players() {
    std::erase_if(g_players, [](const PlayerRow& row) {
        Node* creature = row.m_creature.get();
        if (!creature) return true;
        const Body* body = as_body(creature);
        return body && body->health <= 0;
    });
}

Profile* first_profile() {
    PM* pm = PM::instance();
    return pm ? pm->get_profile(0) : nullptr;
}

// One death-screen text box: line `line` of dialog 0 at the point, on the world layer.
void show_death_text(Link& link, int line, const Vec2& at) {
    std::string text;
    if (DM* dm = DM::instance()) dm->get_text(text, line, 0);
    Replica* box = new Replica();
    box->attach(nullptr, 0, text.c_str(), 9999);
    box->position() = at;
    box->old_position() = at;
    box->m_backname.clear();
    box->m_z = 0;
    box->set_density(0);
    box->m_ambient = 1;
    box->m_align = 2;
    box->load();
    if (g_sg && g_sg->add(box, 0))
        link.set(box);
    else
        delete box;
}

// The continue after a death: the purse and the fame are lost, and the retry target loads with the
// first record moved on (by STATE_SKIP, or by one on a retry of the same level) once per continue and
// never past its scene's last part.
void continue_after_death() {
    Profile* profile = first_profile();
    if (profile) {
        profile->m_scores = 0;
        profile->m_coins.clear();
    }
    g_death_count = 0;
    if (!NEXT_LEVEL.empty()) {
        if (!is_bare_level_name(NEXT_LEVEL)) {
            Log::write(0, 3, "ERROR: GameTask::player_death: the retry target \"%s\" is no level file name.",
                       NEXT_LEVEL.c_str());
            CORE_LOAD_LEVEL = "MENUE.seria";
        } else {
            Script_ID* first = g_running_scripts.empty() ? nullptr : g_running_scripts[0];
            int raise = 0;
            if (STATE_SKIP != 0) {
                raise = STATE_SKIP;
                STATE_SKIP = 0;
            } else if (g_application_hooks.current_level &&
                       NEXT_LEVEL == g_application_hooks.current_level()) {
                raise = 1;
            }
            if (first && raise != 0 && !g_scenario_level.continue_done) {
                int state = first->m_state + raise;
                // Past the scene's last part there is no branch to play.
                const SceneEntry* scene = find_scene(first->ID);
                if (scene && state > scene->parts - 1) state = std::max(first->m_state, scene->parts - 1);
                first->m_state = state;
            }
            g_scenario_level.continue_done = true;
            if (profile) profile->m_level_file = NEXT_LEVEL;
            CORE_LOAD_LEVEL = NEXT_LEVEL;
        }
    }
    g_music_volume = SFX_VOLUME_MUSIC;
    g_engine_sound_level = 1.0f;
    Log::write(1, 2, "GameTask::player_death continue for %s.", NEXT_LEVEL.c_str());
}

} // namespace

GameTask::GameTask() {
    m_classname = "CGameTask";
    m_channel = Profiler::register_channel("GameTask");
    Log::write(1, 2, "GameTask created successful.");
}

GameTask::~GameTask() = default;

void GameTask::update() {
    TaskUpdateScope scope(this, m_channel);
    // While the level is being edited its scripts and the game's phases stand still.
    if (g_editor_on) return;

    trace(phase_lines().dialogs.c_str());
    if (DM* dm = DM::instance()) dm->update();

    trace("\t2.PLAYER DEATH");
    prune_players();
    // A stage once scored stays won: a machine lost under the score screen (a burning wreck, a late blow)
    // does not put the death screen over it, and the score screen, which keeps STATE too, goes on.
    const bool scored = g_scenario_level.score.credited;
    if (!scored && ((g_players.empty() && PLAYER_DEATH) || STAGE_FAILED)) {
        player_death();
    } else {
        trace(phase_lines().scripts.c_str());
        run_level_scripts([](Script_ID* record) { scenario_script(record, g_sg); });
    }

    trace("\t4.CROWD SOUNDS");
    play_applause();

    trace(phase_lines().hilable.c_str());
    update_hilable();

    excitement_step(g_game_dt);

    // A time scale above 1 is reported once for each value it takes.
    if (CORE_TIMEWRAP > 1) {
        if (CORE_TIMEWRAP != m_reported_timewrap)
            Log::write(0, 3, "ERROR: core timewrap = %2.2f", double(CORE_TIMEWRAP));
        m_reported_timewrap = CORE_TIMEWRAP;
    } else {
        m_reported_timewrap = 1;
    }

    trace("\t6.UPDATE_BURN");
    update_burn(g_game_dt);

    trace("\t7.TIMEWRAP");
    slowmo_step(g_game_dt);

    trace("\t8.DEBLACK");
    teleport_ring_step();
    trace("\t9.UPDATE DECOR");
    update_dialog_panel();
}

void GameTask::player_death() {
    if (g_effect_volume > 0) g_effect_volume = std::max(0.0f, g_effect_volume - 0.25f * g_real_dt);
    CORE_TIMEWRAP = 0.3f;
    g_slowmo_timer = 10;
    g_slowmo_from = 0;
    if (g_transition_hooks.overlay_fade_step) g_transition_hooks.overlay_fade_step(3, "black");

    Profile* profile = first_profile();
    switch (STATE) {
    case 0:
        if (!NEXT_LEVEL.empty() && NEXT_LEVEL != "MENUE.seria") {
            if (g_death_count >= 2 && profile && profile->m_coins.size() > 10) {
                STATE = 2;
                return;
            }
            g_death_count += 1;
        }
        // The input no longer drives the players' creatures.
        if (PM* pm = PM::instance())
            for (int i = 0; i < pm->active_slot_count(); ++i)
                if (Profile* p = pm->get_profile(i)) p->m_pilot.set(nullptr);
        STATE = 1;
        break;
    case 1:
        if (g_death_text.is_null()) {
            show_death_text(g_death_text, dialog_lines::DEATH_TEXT.line(GAME_MODE == 0 ? 0 : 4), Vec2(0, 0));
            if (profile && (profile->m_mode_lock & 16) && g_hall_text.is_null())
                show_death_text(g_hall_text, dialog_lines::HALL_PROMPT.line(0), Vec2(0, 40));
        }
        break;
    case 2: {
        const int answer =
            ask_dialog_at(dialog_lines::DEATH_QUESTION.dialog, Vec2(0, -21),
                          dialog_lines::DEATH_QUESTION.first, dialog_lines::DEATH_QUESTION.end);
        if (answer == 2 || answer == 4)
            STATE = 1;
        else if (g_key_enter)
            STATE = 3;
        // The question is drawn above the black.
        if (Body* bubble = as_body(g_speech_bubble.get())) bubble->m_superlay = true;
        break;
    }
    case 3:
        continue_after_death();
        break;
    case 99:
        // Without a level of its own the profile goes back to the menu, as the supply stop does.
        CORE_LOAD_LEVEL = GAME_MODE == 0 && profile && !profile->m_level_file.empty() ? profile->m_level_file
                                                                                      : "MENUE.seria";
        break;
    case 101:
        CORE_LOAD_LEVEL = "HALL.seria";
        break;
    default:
        break;
    }
}

void slowmo_step(float dt) {
    float& t = g_slowmo_timer;
    float& from = g_slowmo_from;
    if (t == 0) {
        CORE_TIMEWRAP = 1;
        from = 0;
        return;
    }
    if (CORE_TIMEWRAP > 0) t -= dt / CORE_TIMEWRAP;
    if (from == 0) {
        if (t <= 0) {
            from = CORE_TIMEWRAP;
            t = 2;
        }
        return;
    }
    if (t > 0) {
        CORE_TIMEWRAP = (2 - (1 - from) * t) / 2;
    } else {
        t = 0;
        from = 0;
    }
}

void excitement_step(float dt) {
    const float t = g_excitement + dt * g_excitement_rise;
    if (t <= 0)
        g_excitement = 0;
    else if (t <= 100)
        g_excitement = t - dt;
    else
        g_excitement = 100 - dt;
    g_excitement_rise *= 0.98f;
}

std::vector<CrowdSound> applause_sounds(float applause, const std::string& crowd, int variant) {
    std::vector<CrowdSound> out;
    if (applause > 0) {
        out.push_back({crowd + "_win_0" + std::to_string(std::clamp(variant, 1, 5)), applause * 3});
        if (applause > 30) out.push_back({"aplause_01", applause * 3});
    } else if (applause < 0) {
        out.push_back({crowd + "_loose", -applause * 5});
        if (applause < -20) out.push_back({"aplause_02", -applause * 5});
    }
    return out;
}

void play_applause() {
    if (APPLAUSE == 0 || CROWD_SOUND.empty()) return;
    const int variant = g_engine ? g_engine->random_int(1, 5) : 1;
    if (SX* sx = SX::instance())
        for (const CrowdSound& sound : applause_sounds(APPLAUSE, CROWD_SOUND, variant))
            sx->play_at(5, sound.name.c_str(), world_layer(), sound.volume, 1, nullptr, nullptr,
                        &g_effect_volume, false, false);
    APPLAUSE = 0;
}

bool update_burn(float dt) {
    int i = 0;
    for (auto it = g_burn_list.begin(); it != g_burn_list.end(); ++i) {
        Body* body = as_body(it->get());
        if (!body || body->m_burn.value <= 0) {
            it = g_burn_list.erase(it);
            continue;
        }
        if (i == BURN) {
            const float r = body->mesh_radius();
            const float size = std::clamp(2 * r, 60.0f, 1000.0f);
            const float intensity = std::clamp(200 * r, 2000.0f, 15000.0f);
            body->radiate_energy(intensity * float(g_burn_list.size()) * dt, size, true);
        }
        ++it;
    }
    BURN += 1;
    if (BURN >= int(g_burn_list.size())) BURN = 0;
    return true;
}

void run_level_scripts(const std::function<void(Script_ID*)>& run) {
    const std::vector<Script_ID*> walked = g_running_scripts;
    for (size_t i = 0; i < walked.size(); ++i) {
        if (g_running_scripts != walked) return;
        run(walked[i]);
    }
}

int active_player_count() {
    PM* pm = PM::instance();
    return pm ? pm->active_slot_count() : 0;
}
