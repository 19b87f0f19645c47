/*
 * Keeps one player's record: the constructor ties each saved field to its key, and reading and
 * writing go through those properties. Ser cleans the numbers before they are written, while
 * post_load repairs a title or level name that the game could not use. PM owns the loaded
 * profiles; it starts the scripts of the current one through activate_scripts, and new_id compares
 * against its list. The lookups walk the lists in the profile, skip null entries and give null, 0
 * or false when nothing matches.
 */
#include "core/profile.h"

#include "core/character.h"
#include "core/hooks.h"
#include "core/keybind.h"
#include "core/log.h"
#include "core/pm.h"
#include "core/property.h"
#include "core/script_id.h"
#include "engine/engine.h"
#include "platform/clock.h"

#include <cmath>

Profile::Profile() {
    Profile::declare_properties();
}

// The lists are members and still exist in this body; by the time a base destructor runs they are
// gone, so the records have to be released here.
Profile::~Profile() {
    // The records of the four lists belong to the profile.
    reset_properties();
}

// Each property gets the address of its field, so the fields must stay where they are while the
// properties live. A renamed key no longer matches the files already saved.
void Profile::declare_properties() {
    m_classname = "Profile";
    m_code = CODE;
    add_property(new BitMaskProperty("m_id", &m_id));
    add_property(new BoolProperty("m_active", &m_active));
    add_property(new StringProperty("m_name", &m_name));
    add_property(new StringProperty("m_player_file", &m_player_file));
    add_property(new StringProperty("m_level_file", &m_level_file));
    add_property(new StringProperty("m_episode", &m_episode));
    add_property(new IntProperty("m_scores", &m_scores));
    add_property(new StringProperty("m_coins", &m_coins));
    add_property(new BitMaskProperty("m_weapon_lock", &m_weapon_lock));
    add_property(new IntProperty("m_bonus_lock", &m_bonus_lock));
    add_property(new IntProperty("m_mode_lock", &m_mode_lock));
    add_property(new IntProperty("m_stage_count", &m_stage_count));
    add_property(new IntProperty("m_huntday", &m_huntday));
    add_property(new IntProperty("m_fruts", &m_fruts));
    add_property(new StringProperty("m_taunt", &m_taunt));
    add_property(new IntProperty("m_taunt_type", &m_taunt_type));
    add_property(new FloatProperty("FUNS", &FUNS));
    add_property(new FloatProperty("SMASHES", &SMASHES));
    add_property(new FloatProperty("PERFECTS", &PERFECTS));
    add_property(new FloatProperty("OVERKILLS", &OVERKILLS));
    add_property(new FloatProperty("AVOIDS", &AVOIDS));
    add_property(new FloatProperty("DESHONORS", &DESHONORS));
    add_property(new FloatProperty("SHOOTS", &SHOOTS));
    add_property(new FloatProperty("KILLED_HUMANS", &KILLED_HUMANS));
    add_property(new FloatProperty("KILLED_VORGALS", &KILLED_VORGALS));
    add_property(new FloatProperty("KILLED_BEASTS", &KILLED_BEASTS));
    add_property(new FloatProperty("DEFEATED", &DEFEATED));
    add_property(new FloatProperty("STAGES_PLAYED", &STAGES_PLAYED));
    add_property(new FloatProperty("STAGES_WON", &STAGES_WON));
    add_property(new FloatProperty("STAGES_LOST", &STAGES_LOST));
    add_property(new FloatProperty("MIDDLE_ARMOR", &MIDDLE_ARMOR));
    add_property(new FloatProperty("GOLD_DEPLOYED", &GOLD_DEPLOYED));
    add_property(new FloatProperty("GOLD_COLLECTED", &GOLD_COLLECTED));
    add_property(new FloatProperty("GRACIOUS", &GRACIOUS));
    add_property(new FloatProperty("HONEST", &HONEST));
    add_property(new FloatProperty("INVINCIBLE", &INVINCIBLE));
    add_property(new FloatProperty("MIGHTY", &MIGHTY));
    add_property(new FloatProperty("CRAFT", &CRAFT));
    add_property(new FloatProperty("SHARPSHOOTER", &SHARPSHOOTER));
    add_property(new FloatProperty("GREED", &GREED));
    add_property(new FloatProperty("BLOODY", &BLOODY));
    add_property(new FloatProperty("FUNNY", &FUNNY));
    add_property(new FloatProperty("IRON", &IRON));
    add_property(new ObjectVectorProperty<Character>("m_characters", &m_characters));
    add_property(new IntProperty("m_hs", &m_hs));
    add_property(new ObjectVectorProperty<Biography>("m_biography", &m_biography));
    add_property(new FloatTableProperty("m_relations", FACTIONS, FACTIONS, &m_relations[0][0]));
    // This key covers rows 0 to STONE_ROWS_FIRST - 1, and m_stones_last starts at the very next
    // row, so the two together cover the table once without overlap.
    add_property(new FloatTableProperty("m_stones", STONE_ROWS_FIRST, 3, &m_stones[0][0]));
    add_property(new ObjectVectorProperty<Script_ID>("m_scripts", &m_scripts));
    add_property(new ObjectVectorProperty<Keybind>("m_keybinds", &m_keybinds));
    // The gems of the last weapons (242..244), which the first key has no rows for; a file without
    // this key leaves them empty.
    add_property(new FloatTableProperty("m_stones_last", STONE_ROWS - STONE_ROWS_FIRST, 3,
                                        &m_stones[STONE_ROWS_FIRST][0]));
}

namespace {
void make_finite(float& value) {
    if (!std::isfinite(value)) value = 0;
}
} // namespace

// Changes the profile itself, not a copy: a NaN or infinite value is 0 in memory too after a save.
// A new float field has to be added to this list as well as to declare_properties, or it is
// written unchecked.
bool Profile::Ser(std::ostream& out) {
    for (float* v : {&FUNS,           &SMASHES,       &PERFECTS,     &OVERKILLS,
                     &AVOIDS,         &DESHONORS,     &SHOOTS,       &KILLED_HUMANS,
                     &KILLED_VORGALS, &KILLED_BEASTS, &DEFEATED,     &STAGES_PLAYED,
                     &STAGES_WON,     &STAGES_LOST,   &MIDDLE_ARMOR, &GOLD_DEPLOYED,
                     &GOLD_COLLECTED, &GRACIOUS,      &HONEST,       &INVINCIBLE,
                     &MIGHTY,         &CRAFT,         &SHARPSHOOTER, &GREED,
                     &BLOODY,         &FUNNY,         &IRON})
        make_finite(*v);
    for (auto& row : m_relations)
        for (float& v : row) make_finite(v);
    for (auto& row : m_stones)
        for (float& v : row) make_finite(v);
    return ISerializable::Ser(out);
}

// Accepts a plain file name such as "a.seria" and refuses "../a", "dir/a" and "c:a", so a name
// from a save file cannot lead to another folder.
bool is_bare_level_name(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\:") == std::string::npos;
}

// Bad values are replaced and logged, and the result is true in every case, so one wrong field
// does not cost the player the whole profile. The bare name test comes before the shipped test, so
// the hook is never asked about a path.
bool Profile::post_load() {
    if (m_taunt_type < 0 || m_taunt_type >= TITLES) {
        Log::write(0, 3, "ERROR: Profile %s has the title %i, which is no title; it is set to 0.",
                   m_name.c_str(), m_taunt_type);
        m_taunt_type = 0;
    }
    if (!m_level_file.empty() && !is_bare_level_name(m_level_file)) {
        Log::write(0, 3,
                   "ERROR: Profile %s names the level %.80s, which is no level file name; it is dropped.",
                   m_name.c_str(), m_level_file.c_str());
        m_level_file.clear();
    }
    // A continue at a level the game cannot load would end the game: the profile goes back to the menu.
    if (!m_level_file.empty() && g_application_hooks.level_shipped &&
        !g_application_hooks.level_shipped(m_level_file)) {
        Log::write(
            0, 3,
            "ERROR: Profile %s names the level %.80s, which the game does not ship; it goes back to %s.",
            m_name.c_str(), m_level_file.c_str(), MENU_LEVEL);
        m_level_file = MENU_LEVEL;
    }
    // Taken after the repairs, since PM::forget_level falls back to this name when a level cannot
    // be loaded.
    m_read_level_file = m_level_file;
    return true;
}

// Joins two draws into 64 bits. The casts to unsigned keep a negative draw from spreading into the
// other half: high 1 and low -1 give 0x00000001FFFFFFFF. An id of 0 counts as taken.
uint64_t Profile::new_id() {
    if (g_engine) g_engine->random_seed(int(clock_millis() / 1000));
    for (int tries = 0;; ++tries) {
        uint32_t low = 0, high = 0;
        if (g_engine) {
            low = uint32_t(g_engine->random_int(-2000000000, 2000000000));
            high = uint32_t(g_engine->random_int(-2000000000, 2000000000));
        }
        uint64_t id = (uint64_t(high) << 32) | low;
        bool taken = id == 0;
        if (PM* pm = PM::instance())
            for (Profile* other : pm->profiles())
                if (other && other != this && other->m_id == id) taken = true;
        // Seeded with whole seconds, two profiles made in one second draw the same numbers: the next
        // draw of the same sequence differs.
        if (!taken || tries > 64) {
            // Ends the search at tries 65. With no engine every draw is 0, so the id becomes 0 +
            // 65 + 1 = 66.
            if (taken) id += uint64_t(tries) + 1;
            m_id = id;
            return id;
        }
    }
}

// Ranks count from 1: rank 1 gives 500, rank 10 gives 30000, and 0 or 11 gives 0.
int Profile::fame_for_rank(int rank) {
    static const int FAME[] = {500, 1000, 2000, 3000, 4000, 6000, 9000, 12000, 16000, 30000};
    return rank >= 1 && rank <= 10 ? FAME[rank - 1] : 0;
}

Character* Profile::find_character(int id) const {
    for (Character* c : m_characters)
        if (c && c->m_id == id) return c;
    return nullptr;
}

// Stops at the first script that fails, leaving the earlier ones activated; PM::load then returns
// false although the new profiles are already in place. Without the hook the level is 0.
bool Profile::activate_scripts() {
    const int level = g_scene_graph_hooks.level_id ? g_scene_graph_hooks.level_id() : 0;
    for (Script_ID* s : m_scripts)
        if (s && !s->activate(level)) return false;
    return true;
}

Script_ID* Profile::find_script(int id) const {
    for (Script_ID* s : m_scripts)
        if (s && s->ID == id) return s;
    return nullptr;
}

bool Profile::has_weapon_entry(int itemcode) const {
    for (Biography* b : m_biography)
        if (b && b->m_type == 8 && b->m_param1 == itemcode) return true;
    return false;
}

// Searches from the newest record back, after passing over n records of whatever type. With 5
// records and n = 1 it starts at index 3; with n = 5 the start is -1 and the result is null. The
// signed type allows that negative start. n must not be negative.
Biography* Profile::last_biography(int type, int n) const {
    long start = long(m_biography.size()) - long(n) - 1;
    for (long i = start; i >= 0; --i) {
        Biography* b = m_biography[size_t(i)];
        if (b && b->m_type == type) return b;
    }
    return nullptr;
}

// The first binding in list order wins, and 0 stands for an item without a key.
int Profile::key_for_item(int itemcode) const {
    for (Keybind* k : m_keybinds)
        if (k && k->m_itemcode == itemcode) return k->m_keycode;
    return 0;
}

// Row a, column b: relation(1, 2) and relation(2, 1) are separate cells and may differ.
float Profile::relation(int a, int b) const {
    if (a < 0 || a >= FACTIONS || b < 0 || b >= FACTIONS) return 0;
    return m_relations[a][b];
}
