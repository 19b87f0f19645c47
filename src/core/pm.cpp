#include "core/pm.h"

#include "core/config.h"
#include "core/factory.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/script_id.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

const char* const PM::DEFAULT_PROFILE = "Saves/default_profile.seria";

namespace {
const char* const SAVES_FOLDER = "Saves";

bool file_exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The suffix of a save file that could not be read: ".broken-" and the local date and time, so the
// player sees what it is and when it was found.
std::string broken_suffix() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "unknown";
    if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return std::string(".broken-") + text;
}

// Renames a file to path + suffix, or to path + suffix + "-k" when that name is taken; the new name,
// or "" (with the reason) when the rename failed.
std::string rename_aside(const std::string& path, const std::string& suffix, std::string* reason) {
    for (int k = 1; k < 1000; ++k) {
        std::string aside = path + suffix + (k > 1 ? "-" + std::to_string(k) : "");
        if (file_exists(aside)) continue;
        if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
        *reason = std::strerror(errno);
        return "";
    }
    *reason = "every name is taken";
    return "";
}

bool holds(const std::vector<int>& list, int n) {
    return std::find(list.begin(), list.end(), n) != list.end();
}

void take_out(std::vector<int>& list, int n) {
    list.erase(std::remove(list.begin(), list.end(), n), list.end());
}
} // namespace

void PM::install_relations() const {
    // Bodies read their relations from the current player's table.
    Profile* current = get_profile(0);
    if (g_body_hooks.relations_changed)
        g_body_hooks.relations_changed(current ? current->m_relations : nullptr);
}

PM::PM() {
    Log::write(1, 2, "PM created successful.");
}

PM::~PM() {
    clear();
}

void PM::clear() {
    // The running scripts are records of these profiles: they go with them.
    g_running_scripts.clear();
    for (auto it = m_profiles.rbegin(); it != m_profiles.rend(); ++it) {
        delete *it;
        *it = nullptr;
    }
    m_profiles.clear();
    m_active.clear();
    m_new.clear();
    m_told_slots.clear();
    install_relations();
}

std::string PM::profile_path(int slot_number) {
    return "Saves/profile_0" + std::to_string(slot_number) + ".seria";
}

std::string PM::player_path(int slot_number) {
    return "Saves/player_0" + std::to_string(slot_number) + ".seria";
}

namespace {

// A slot's files renamed aside with one suffix: the names they got (empty where nothing was renamed)
// and, when one could not be renamed, why.
struct SetAside {
    std::string profile, player, reason;
    bool failed = false;
};

SetAside rename_slot_aside(const std::string& profile, const std::string& player) {
    SetAside aside;
    const std::string suffix = broken_suffix();
    aside.profile = rename_aside(profile, suffix, &aside.reason);
    // The machine belongs to the profile that is set aside: it goes with it, so that the fresh profile
    // of the slot never writes over it.
    if (!aside.profile.empty() && file_exists(player))
        aside.player = rename_aside(player, suffix, &aside.reason);
    aside.failed = aside.profile.empty() || (file_exists(player) && aside.player.empty());
    return aside;
}

} // namespace

bool PM::set_aside(int slot_number) {
    const std::string profile = profile_path(slot_number);
    const SetAside aside = rename_slot_aside(profile, player_path(slot_number));
    const std::string &profile_aside = aside.profile, &player_aside = aside.player, &reason = aside.reason;
    if (aside.failed) {
        Log::write(0, 3,
                   "ERROR: %s could not be read and could not be set aside (%s): slot %i starts from the "
                   "default profile and is not saved.",
                   profile.c_str(), reason.c_str(), slot_number);
        return false;
    }
    if (player_aside.empty())
        Log::write(0, 3, "ERROR: %s could not be read: kept as %s, slot %i starts from the default profile.",
                   profile.c_str(), profile_aside.c_str(), slot_number);
    else
        Log::write(0, 3,
                   "ERROR: %s could not be read: kept as %s and its machine as %s, slot %i starts from the "
                   "default profile.",
                   profile.c_str(), profile_aside.c_str(), player_aside.c_str(), slot_number);
    return true;
}

bool PM::set_aside_doubtful(int slot_number) {
    const std::string profile = profile_path(slot_number);
    const SetAside aside = rename_slot_aside(profile, player_path(slot_number));
    const std::string &profile_aside = aside.profile, &player_aside = aside.player, &reason = aside.reason;
    if (aside.failed) {
        Log::write(0, 3,
                   "ERROR: %s held values that could not be read and could not be set aside (%s): slot %i "
                   "is not saved.",
                   profile.c_str(), reason.c_str(), slot_number);
        return false;
    }
    Log::write(0, 3, "ERROR: %s held values that could not be read: kept as %s%s%s before slot %i is saved.",
               profile.c_str(), profile_aside.c_str(), player_aside.empty() ? "" : " and its machine as ",
               player_aside.c_str(), slot_number);
    return true;
}

void PM::drop_slot_files(int index) {
    const int n = index + 1;
    if (n < 1 || n > SLOTS || holds(m_kept_slots, n)) return;
    if (holds(m_resting_slots, n)) {
        Log::write(1, 2, "PM: slot %i is in no game; its files stay as they are.", n);
        return;
    }
    if (holds(m_doubtful_slots, n)) {
        if (set_aside_doubtful(n))
            take_out(m_doubtful_slots, n);
        else
            m_kept_slots.push_back(n);
        return;
    }
    std::error_code ec;
    std::filesystem::remove(profile_path(n), ec);
    std::filesystem::remove(player_path(n), ec);
}

bool PM::load() {
    Log::write(1, 2, "PM::load initiated.");
    std::vector<Profile*> fresh;
    std::vector<int> kept, resting, doubtful;
    int unlocks = g_mode_unlocks, record = g_stage_record;
    for (int n = 1; n <= SLOTS; ++n) {
        Profile* profile = new Profile();
        const std::string path = profile_path(n);
        int passed_over = 0;
        const bool told = holds(m_told_slots, n);
        if (load_object(profile, path, &passed_over, told)) {
            unlocks |= profile->m_mode_lock;
            record = std::max(record, profile->m_stage_count);
            if (passed_over > 0) doubtful.push_back(n);
            if (!profile->m_active) {
                // The game writes only profiles in a game: this one was changed by hand or cut, and
                // its files are kept whatever its flag says.
                resting.push_back(n);
                if (passed_over == 0 && !told)
                    Log::write(0, 3,
                               "ERROR: %s does not say m_active=true: slot %i shows as empty and its "
                               "files stay as they are.",
                               path.c_str(), n);
            }
            if ((passed_over > 0 || !profile->m_active) && !told) m_told_slots.push_back(n);
        } else {
            // A file that is there and cannot be read is the player's: it is never deleted or written
            // over, but set aside, and the slot starts afresh. One that cannot be set aside keeps the
            // slot from being saved.
            if (file_exists(path) && !set_aside(n)) kept.push_back(n);
            // A failed read leaves a half-filled profile: the default goes into a new one.
            delete profile;
            profile = new Profile();
            if (!load_object(profile, DEFAULT_PROFILE)) {
                // Neither file: the slot is dropped and the later profiles move up one place.
                delete profile;
                continue;
            }
        }
        fresh.push_back(profile);
    }
    if (fresh.empty()) {
        Log::write(0, 3, "ERROR: PM load failed, no profiles been loaded");
        return false;
    }
    for (size_t i = m_profiles.size(); i-- > 0;) delete m_profiles[i];
    m_profiles = std::move(fresh);
    m_kept_slots = std::move(kept);
    m_resting_slots = std::move(resting);
    m_doubtful_slots = std::move(doubtful);
    m_new.clear();
    g_mode_unlocks = unlocks;
    g_stage_record = record;
    install_relations();

    g_running_scripts.clear();
    Profile* current = get_profile(0);
    if (!current || !current->activate_scripts()) return false;
    Log::write(1, 2, "PM::load finished successful.");
    return true;
}

bool PM::save() {
    Log::write(1, 2, "PM::save initiated.");
    // A profile made in the menu is the player's before its first game: it is kept as the active ones.
    std::vector<int> slots = m_active;
    for (int index : m_new)
        if (!holds(slots, index)) slots.push_back(index);
    for (int index : slots) {
        Profile* profile = slot_profile(index);
        if (!profile) continue;
        int n = index + 1;
        const std::string player = player_path(n), path = profile_path(n);
        if (std::find(m_kept_slots.begin(), m_kept_slots.end(), n) != m_kept_slots.end()) {
            // Its files could not be read and are still in their places: they stay untouched.
            Log::write(0, 3, "ERROR: profile[%i] not saved: %s could not be read and stays as it is.", n,
                       path.c_str());
            continue;
        }
        if (profile->m_active) {
            if (holds(m_doubtful_slots, n)) {
                if (!set_aside_doubtful(n)) {
                    m_kept_slots.push_back(n);
                    continue;
                }
                take_out(m_doubtful_slots, n);
            }
            std::error_code ec;
            std::filesystem::create_directories(SAVES_FOLDER, ec);
            profile->m_player_file = player;
            // The profile and its machine are replaced together, once both are written: a profile
            // never names a machine file that a failed write left out.
            AtomicBatch pair;
            if (!save_object(profile, path)) {
                Log::write(0, 3, "ERROR: profile[%i] saving failed", n);
                return false;
            }
            Node* pilot = profile->m_pilot.get();
            if (pilot && g_application_hooks.save_machine &&
                !g_application_hooks.save_machine(pilot, player)) {
                Log::write(0, 3, "ERROR: player saving failed in profile[%i]", n);
                return false;
            }
            if (!pair.commit()) {
                Log::write(0, 3, "ERROR: %s", pair.error().c_str());
                Log::write(0, 3, "ERROR: profile[%i] saving failed", n);
                return false;
            }
            take_out(m_resting_slots, n);
        } else {
            drop_slot_files(index);
        }
    }
    Log::write(1, 2, "PM::save finished successful.");
    return true;
}

Profile* PM::slot_profile(int index) const {
    return index >= 0 && size_t(index) < m_profiles.size() ? m_profiles[size_t(index)] : nullptr;
}

void PM::set_slot(int index, Profile* profile) {
    if (index < 0 || index >= SLOTS) {
        delete profile;
        return;
    }
    if (size_t(index) >= m_profiles.size()) m_profiles.resize(size_t(index) + 1, nullptr);
    Profile* old = m_profiles[size_t(index)];
    if (old && old != profile) {
        // Its running scripts go with it.
        for (Script_ID* script : old->m_scripts)
            g_running_scripts.erase(std::remove(g_running_scripts.begin(), g_running_scripts.end(), script),
                                    g_running_scripts.end());
        delete old;
    }
    m_profiles[size_t(index)] = profile;
    install_relations();
}

int PM::slot_of(const Profile* profile) const {
    if (!profile) return -1;
    for (size_t i = 0; i < m_profiles.size(); ++i)
        if (m_profiles[i] == profile) return int(i);
    return -1;
}

Profile* PM::get_profile(int i) const {
    if (i >= 0 && size_t(i) < m_active.size())
        if (Profile* p = slot_profile(m_active[size_t(i)])) return p;
    for (Profile* p : m_profiles)
        if (p) return p;
    return nullptr;
}

void PM::activate_slot(int index, int* out) {
    if (out) *out = index;
    if (index < 0 || index >= SLOTS) {
        Log::write(0, 3, "ERROR: PM::activate_slot failed, %i is no profile slot.", index);
        return;
    }
    if (std::find(m_active.begin(), m_active.end(), index) == m_active.end()) m_active.push_back(index);
    install_relations();
}

void PM::keep_new_profile(int index) {
    if (index >= 0 && index < SLOTS && !holds(m_new, index)) m_new.push_back(index);
}

void PM::remove_active_slot(int index) {
    m_active.erase(std::remove(m_active.begin(), m_active.end(), index), m_active.end());
    install_relations();
}

Character* PM::find_character(int id) const {
    Profile* p = get_profile(0);
    return p ? p->find_character(id) : nullptr;
}

void PM::forget_level(const std::string& level_file) {
    for (Profile* profile : m_profiles)
        if (profile && profile->m_level_file == level_file)
            profile->m_level_file = profile->m_read_level_file;
}

void set_level_to_load(const std::string& file_name) {
    if (GAME_MODE == 0)
        if (PM* pm = PM::instance())
            if (Profile* profile = pm->get_profile(0)) profile->m_level_file = file_name;
    CORE_LOAD_LEVEL = file_name;
}
