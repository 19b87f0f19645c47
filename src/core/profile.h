// Profile: one player's saved state: name, fame, money as a coin purse, unlocked weapons and modes,
// statistics and titles, the history, the named fighters met, the scenario records, the faction
// relations, the gems set in weapons and the key bindings. Saved as .seria text under "Saves/".
#pragma once

#include "core/link.h"
#include "core/maths.h"
#include "core/serializable.h"

#include <cstdint>
#include <string>
#include <vector>

class Biography;
class Character;
class Keybind;
class Script_ID;
class Node;

// The main menu's level, where a profile whose level cannot be loaded goes back to.
constexpr const char* MENU_LEVEL = "MENUE.seria";

// True for a plain file name ("ARIA.seria"): no folder step, no drive, not "." or "..".
bool is_bare_level_name(const std::string& name);

class Profile : public ISerializable {
  public:
    static constexpr int CODE = 3;
    static constexpr int FACTIONS = 8;
    // One row of gems per weapon item id 199..244.
    static constexpr int STONE_ROWS = 46;
    // The rows the first gem key holds; the rest go under a second key.
    static constexpr int STONE_ROWS_FIRST = 43;
    static constexpr int TITLES = 11;

    Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;
    ~Profile() override;

    void declare_properties() override;
    // Never writes a number that cannot be read back: a non-finite statistic is written as 0.
    bool Ser(std::ostream& out) override;
    // Checks what a file may break: a title out of range, a level name that is no bare file name.
    bool post_load() override;

    // Draws a new random id, unlike the id of every profile PM holds, and keeps it.
    uint64_t new_id();
    // The fame needed for a rank: 1 -> 500 ... 10 -> 30000; 0 for any other rank.
    static int fame_for_rank(int rank);

    // ---- lookups and history ----
    Character* find_character(int id) const;
    // Activates every scenario record in order; false as soon as one fails.
    bool activate_scripts();
    Script_ID* find_script(int id) const;
    // Appends a history entry unless an equal one exists; a new entry is also noted for the stage.
    bool add_biography(int type, int param1, const std::string& param2, const std::string& text);
    bool has_weapon_entry(int itemcode) const;
    // The n-th newest entry of a type counted from the end (n = 0: from the newest), or null.
    Biography* last_biography(int type, int n) const;

    // ---- progress ----
    void check_rank();
    void update_title();
    void note_weapon(Node* weapon);
    void note_stones(Node* weapon);
    void sync_items();
    void start_stage();
    void commit_stage();

    // ---- input, from the device bound to this profile's slot ----
    // The device's motion this frame (kind: the device kind).
    virtual void steer(const Vec2& motion, int kind);
    // Buttons: 1 left, 3 right pressed and held; released 1 / 2 short / long left, 3 / 4 right.
    virtual void button_down(int action);
    virtual void button_held(int action);
    virtual void button_up(int action);
    virtual void wheel(float amount);
    virtual void key_down(int keycode);
    virtual void key_up(int keycode);
    int key_for_item(int itemcode) const;

    // The relation of faction a to faction b; 0 out of range.
    float relation(int a, int b) const;

    // ---- saved ----
    uint64_t m_id = 0;
    bool m_active = false;
    std::string m_name;
    std::string m_player_file;
    std::string m_level_file;
    // Not saved: the level the file named when it was read. A level that turns out not to load is
    // replaced by it, so the profile is never written pointing at a level that is not there.
    std::string m_read_level_file;
    std::string m_episode;
    int m_scores = 0;
    std::string m_coins;
    uint64_t m_weapon_lock = 0;
    int m_bonus_lock = 0;
    int m_mode_lock = 2;
    int m_stage_count = 0;
    int m_huntday = 1;
    int m_fruts = 0;
    std::string m_taunt;
    int m_taunt_type = 0;
    // Statistics.
    float FUNS = 0, SMASHES = 0, PERFECTS = 0, OVERKILLS = 0, AVOIDS = 0, DESHONORS = 0, SHOOTS = 0,
          KILLED_HUMANS = 0, KILLED_VORGALS = 0, KILLED_BEASTS = 0, DEFEATED = 0, STAGES_PLAYED = 0,
          STAGES_WON = 0, STAGES_LOST = 0, MIDDLE_ARMOR = 0, GOLD_DEPLOYED = 0, GOLD_COLLECTED = 0;
    // Title scores.
    float GRACIOUS = 0, HONEST = 0, INVINCIBLE = 0, MIGHTY = 0, CRAFT = 0, SHARPSHOOTER = 0, GREED = 0,
          BLOODY = 0, FUNNY = 0, IRON = 0;
    std::vector<Character*> m_characters;
    int m_hs = 0;
    std::vector<Biography*> m_biography;
    float m_relations[FACTIONS][FACTIONS] = {};
    float m_stones[STONE_ROWS][3] = {};
    std::vector<Script_ID*> m_scripts;
    std::vector<Keybind*> m_keybinds;

    // ---- not saved ----
    Link m_pilot; // the PC this profile flies
    Link m_panel; // its item panel (Barometer)
    bool m_left_pressed = false;
    bool m_right_pressed = false;
    uint64_t m_carried_weapons = 0;

  private:
    // Walks the bindings of the key, dropping void ones; every binding of the key uses its item.
    void use_bound_items(int keycode, bool release);
};
