#include "core/pm.h"

#include "core/factory.h"
#include "core/log.h"
#include "core/script_id.h"

#include <algorithm>
#include <filesystem>

bool (*g_save_machine)(Node* pilot, const std::string& path) = nullptr;

const char* const PM::DEFAULT_PROFILE = "Saves/default_profile.seria";

namespace {
const char* const SAVES_FOLDER = "Saves";
}

void (*g_relations_changed)(float (*table)[Profile::FACTIONS]) = nullptr;

void PM::install_relations() const {
    // Bodies read their relations from the current player's table.
    Profile* current = get_profile(0);
    if (g_relations_changed) g_relations_changed(current ? current->m_relations : nullptr);
}

PM::PM() : m_profiles(SLOTS, nullptr) {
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
    m_active.clear();
    install_relations();
}

std::string PM::profile_path(int slot_number) {
    return "Saves/profile_0" + std::to_string(slot_number) + ".seria";
}

std::string PM::player_path(int slot_number) {
    return "Saves/player_0" + std::to_string(slot_number) + ".seria";
}

bool PM::load() {
    Log::write(1, 2, "PM::load initiated.");
    // The slots keep their places: a slot that cannot be read stays empty, so the files, the active
    // indexes and the devices bound to slots keep naming the same players.
    std::vector<Profile*> fresh(SLOTS, nullptr);
    int unlocks = g_mode_unlocks, record = g_stage_record;
    bool any = false;
    for (int n = 1; n <= SLOTS; ++n) {
        Profile* profile = new Profile();
        if (load_object(profile, profile_path(n))) {
            unlocks |= profile->m_mode_lock;
            record = std::max(record, profile->m_stage_count);
        } else {
            // A failed read leaves a half-filled profile: the default goes into a new one.
            delete profile;
            profile = new Profile();
            if (!load_object(profile, DEFAULT_PROFILE)) {
                delete profile;
                profile = nullptr;
            }
        }
        fresh[size_t(n - 1)] = profile;
        any = any || profile;
    }
    if (!any) {
        Log::write(0, 3, "ERROR: PM load failed, no profiles been loaded");
        return false;
    }
    for (size_t i = m_profiles.size(); i-- > 0;) delete m_profiles[i];
    m_profiles = std::move(fresh);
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
    for (int index : m_active) {
        Profile* profile = slot_profile(index);
        if (!profile) continue;
        int n = index + 1;
        const std::string player = player_path(n), path = profile_path(n);
        if (profile->m_active) {
            std::error_code ec;
            std::filesystem::create_directories(SAVES_FOLDER, ec);
            profile->m_player_file = player;
            if (!save_object(profile, path)) {
                Log::write(0, 3, "ERROR: profile[%i] saving failed", n);
                return false;
            }
            Node* pilot = profile->m_pilot.get();
            if (pilot && g_save_machine && !g_save_machine(pilot, player)) {
                Log::write(0, 3, "ERROR: player saving failed in profile[%i]", n);
                return false;
            }
        } else {
            std::error_code ec;
            std::filesystem::remove(path, ec);
            std::filesystem::remove(player, ec);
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

void PM::remove_active_slot(int index) {
    m_active.erase(std::remove(m_active.begin(), m_active.end(), index), m_active.end());
    install_relations();
}

Character* PM::find_character(int id) const {
    Profile* p = get_profile(0);
    return p ? p->find_character(id) : nullptr;
}
