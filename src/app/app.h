// The application object APP: holds the seven tasks, carries the configuration keys as its
// properties (so "Config.ini" is APP in .seria text), and runs start-up, the frame loop and shutdown.
#pragma once

#include "core/language.h"
#include "core/managed.h"
#include "core/singleton.h"
#include "core/task.h"

#include <string>
#include <vector>

class Engine;
class Link;
class Node;
class PC;
class Profile;
class ResourceManager;
struct InputDevice;
struct Vec2;

class APP : public Singleton<APP> {
  public:
    APP();
    // Releases the task pointers, pre task first and video task last.
    ~APP() override;

    // Names the object "APP" and declares the configuration keys.
    void declare_properties() override;

    // Start-up, the engine's frame loop, shutdown.
    void run();
    // Creates and sets up the engine; true when it started.
    bool init_engine();
    // Ends the game on a failure that leaves nothing to play (a start-up step or a level that cannot
    // be loaded): one line on stderr, where the player sees it, and the program's exit code 1. Only
    // the first failure is told.
    static void report_failure(const std::string& what);
    // The players' progress could not be saved: said once on stderr and in "error.log" with the folder
    // it was to go to, and the program's exit code 3 unless a failure has set 1 before.
    static void report_unsaved();
    // The program's exit code: 0, 1 after a failure, 3 when the progress could not be saved.
    int exit_status() const { return m_exit_status; }
    // Leaves the game: saves the profiles and the configuration, empties "SG_out.txt" and asks every
    // task to end, so the loop ends after this frame.
    static void exit_game();
    // Replaces the running level by "Data/Levels/<name>" (a bare file name): saves the profiles, puts
    // back the level-scoped state, reads the level, the profiles and the dialogs. False when the
    // profiles cannot be saved (nothing changed) or a load fails (the game is then asked to end).
    static bool reload_sg(const std::string& name);
    // Builds the profile's saved machine into the running level before the sibling, moved by the
    // position; the pilot, or null (with an error line) when the profile has no machine.
    static PC* load_player(const Vec2& position, Profile* profile, Node* sibling, bool insignia,
                           bool stage_factor, int lamp_color);
    // Applies the remembered motion factor of a joining device (true) or starts its calibration.
    static bool set_calibration(InputDevice* device);
    // Loads an object or assembly file into the world layer, each top-level part just before the
    // sibling (at the end without one), relinked and loaded; the parts are appended to out when given.
    // With a text, that text is read in place of the file's (path then only names it in the log).
    static void load_creature(const std::string& path, std::vector<Node*>* out, Node* sibling,
                              const std::string* text = nullptr);

    ManagedPtr<Task> m_video_task;
    ManagedPtr<Task> m_input_task;
    ManagedPtr<Task> m_sound_task;
    ManagedPtr<Task> m_physic_task;
    ManagedPtr<Task> m_game_task;
    ManagedPtr<Task> m_ai_task;
    ManagedPtr<Task> m_pre_task;

  private:
    int m_exit_status = 0;
    bool m_unsaved_told = false;
};

// The file name (without folder) of the level last loaded.
extern std::string g_current_level;
// Escape: shows the four quit buttons (or, in the title scenes, leaves the game); false when the menu
// is already up, so that the same key closes it.
bool open_quit_menu();
// Removes the quit buttons and lets the game run again.
void close_quit_menu();
// Drop, keeping the order, every link without a target and every link whose target has no health
// (zero) or is a twin or dying body (nonzero).
void prune_links_zero(std::vector<Link>& links);
void prune_links_nonzero(std::vector<Link>& links);

// The window title and first log line: "ZARVOLETH v.1.004".
const char* build_title();
// set_level_to_load: core/pm.h; localized_name: core/language.h.
// One of the three arenas, the multi-player variant when more than one profile slot is active.
std::string random_arena_name();

struct ClipRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

extern ClipRect g_saved_clip; // the cursor clip in force when the program started

// Fills the square-root table; replaced in tests to make the allocation fail.
extern bool (*g_sqrt_cash_create)();
