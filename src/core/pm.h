// PM, the profile manager: the five profile slots, loaded at start-up and at every level change, the
// list of active slots (the players taking part, in the order they joined) and their saving.
#pragma once

#include "core/profile.h"
#include "core/singleton.h"
#include "core/stage.h"

#include <string>
#include <vector>

class Character;

class PM : public Singleton<PM> {
  public:
    static constexpr int SLOTS = 5;

    PM();
    // Deletes every profile, from the last to the first.
    ~PM() override;

    // Reads the five slots, each from its own file or else from the default profile; a slot with
    // neither is dropped and the later profiles move up one place. A slot file that is there and cannot
    // be read is set aside with its machine file (renamed to "<name>.broken-<date>-<time>", one
    // "ERROR: " line naming it). False with an "ERROR: " line when no slot could be read; the profiles
    // held before stay then.
    bool load();
    // Writes the profiles of the active slots and of the slots whose profile was made since the last
    // load (keep_new_profile), each with its machine (both files are written, then
    // both replaced); a slot whose profile is not in a game loses its two files (drop_slot_files). A
    // slot whose file could not be read nor set aside is left untouched; one whose file held values that
    // could not be read is set aside before it is written over. False at the first failure.
    bool save();
    // Removes the two files of slot index 0..4, whose game was left; except where the slot's own file
    // was read with its profile in no game (the file is the player's, and what it says is no reason to
    // drop it), and where its file held values that could not be read (set aside instead).
    void drop_slot_files(int index);
    // The profile of active entry i; the first profile for a negative i, an i past the active list or no
    // active list. Null only while no profile is loaded.
    Profile* get_profile(int i) const;
    // Writes the index to the out int when given, then appends it to the active list unless it is there.
    void activate_slot(int index, int* out);
    void remove_active_slot(int index);
    // Slot index 0..4 holds a profile made in this menu (a name taken for an empty slot): it is saved
    // with the active slots, though no game of it has started yet, until the profiles are read again.
    void keep_new_profile(int index);
    // The named fighter of the current player.
    Character* find_character(int id) const;
    // How many profile slots are bound to a device.
    int active_slot_count() const { return int(m_active.size()); }
    // The profile of slot index 0..4 (slot 1..5), or null.
    Profile* slot_profile(int index) const;
    // The slot index (0..4) of a profile PM holds, or -1.
    int slot_of(const Profile* profile) const;
    // The loaded profiles by index (at most five); an entry is null only where set_slot left a gap.
    const std::vector<Profile*>& profiles() const { return m_profiles; }
    const std::vector<int>& active_slots() const { return m_active; }
    // Puts a profile in slot index 0..4, deleting the one there; PM owns it. Out of range it is deleted.
    // A slot past the end of the list makes it longer, with empty entries between.
    void set_slot(int index, Profile* profile);
    // Every profile pointed at the level, which could not be loaded, points again at the level its
    // file named when it was read.
    void forget_level(const std::string& level_file);
    // Drops every profile and the active list, and forgets which slot files were told about.
    void clear();

    static std::string profile_path(int slot_number);
    static std::string player_path(int slot_number);
    static const char* const DEFAULT_PROFILE;

  private:
    void install_relations() const;
    // Sets slot n's unreadable profile file and its machine file aside; false (with the "ERROR: "
    // line) when they could not be renamed.
    bool set_aside(int slot_number);
    // Sets aside the file of a slot whose file held values that could not be read, before anything
    // replaces or removes it; false (with the "ERROR: " line) when it could not be renamed.
    bool set_aside_doubtful(int slot_number);

    std::vector<Profile*> m_profiles;
    std::vector<int> m_active;
    // Slot indexes (0..4) of the profiles made since the profiles were last read.
    std::vector<int> m_new;
    // Slot numbers (1..5) whose unreadable files are still in their places: never saved over.
    std::vector<int> m_kept_slots;
    // Slot numbers whose own file was read with the profile in no game: their files stay until the
    // slot is saved in a game.
    std::vector<int> m_resting_slots;
    // Slot numbers whose own file held values that could not be read (each logged when read).
    std::vector<int> m_doubtful_slots;
    // Slot numbers whose resting or doubtful file was told about: the loads at later level changes
    // read it again without saying it again. Kept for the whole run.
    std::vector<int> m_told_slots;
};

// The OR of the mode unlocks and the best stage count of the profiles read from their own slot files are
// the stage's g_mode_unlocks and g_stage_record (core/stage.h): a level load clears them and the profile
// load that follows fills them again.

// Sets the level the pre task switches to at the start of the next frame; in the campaign (GAME_MODE 0)
// the first profile remembers it too.
void set_level_to_load(const std::string& file_name);
