// The game task: once a frame it plays the queued dialogs, runs the player's death sequence or the
// level's scenario scripts, turns the crowd's applause into sound, smooths the excitement, feeds the
// burning bodies and drives slow motion and its return to normal speed.
#pragma once

#include "core/link.h"
#include "core/task.h"

class Script_ID;

#include <functional>
#include <string>
#include <vector>

class GameTask : public Task {
  public:
    GameTask();
    ~GameTask() override;
    int size() override { return int(sizeof(GameTask)); }
    void update() override;
    // One frame of the death sequence: fade to black at a third of the speed, the death text, the
    // question of a retry, the continue or the way back, by STATE.
    void player_death();

  private:
    int m_channel = -1;
    // The time scale last reported as too high, so the report comes once per change of value.
    float m_reported_timewrap = 1;
};

// Seconds of slow motion left (scene/render_state.h: g_slowmo_timer) and the time scale at which the
// return ramp started, 0 while no ramp runs; a level load clears both.
extern float& g_slowmo_from;
// Deaths in a row on a level with a retry target (kept across level loads).
extern int g_death_count;
// The death screen's text box and the second one for the hall (the input's message and prompt boxes).
extern Link& g_death_text;
extern Link& g_hall_text;

// The slow-motion step: with no slow motion the time scale is 1; a running slow motion counts down in
// real time, then the scale ramps back to 1 over 2 s.
void slowmo_step(float dt);
// The excitement step: the rise pushes the excitement (0 .. 100 - dt), which sinks by dt a frame;
// the rise fades by 2% a frame.
void excitement_step(float dt);
// One crowd sound the applause asks for, at its volume (0..100 and above).
struct CrowdSound {
    std::string name;
    float volume = 0;
};
// The cheer (variant 1..5 of the crowd's "_win" sound, with "aplause_01" above 30) or the boos ("_loose",
// with "aplause_02" below -20) that an applause value asks for: three times it for a cheer, five times
// its size for boos.
std::vector<CrowdSound> applause_sounds(float applause, const std::string& crowd, int variant);
// The applause phase: cheers or boos at the applause's strength, then the applause is spent; nothing
// (and the applause keeps) while the level has no crowd sound.
void play_applause();
// The game task's burning phase: drops from the burn list the bodies gone or no longer burning, and
// feeds one burning body a frame, in turn, the fire of all of them, so every burning body gets the same
// fire per second however many burn. Returns true.
bool update_burn(float dt);
// Runs each record of the level's scripts (g_running_scripts) in the profile's order. A slot change may
// rebuild the list under the walk, freeing the records it named: the walk ends there, and the new list
// runs from the next frame.
void run_level_scripts(const std::function<void(Script_ID*)>& run);
// The players taking part: the active profile slots.
int active_player_count();
