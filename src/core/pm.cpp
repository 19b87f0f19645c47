#include "core/pm.h"

#include "core/log.h"

#include <algorithm>

PM::PM() {
    Log::write(1, 2, "PM created successful.");
}

PM::~PM() {
    for (auto it = m_profiles.rbegin(); it != m_profiles.rend(); ++it) delete *it;
}
bool PM::load() {
    return true;
}

bool PM::save() {
    return true;
}

int PM::active_slot_count() const {
    return int(m_active.size());
}

Profile* PM::get_profile(int slot) const {
    if (m_profiles.empty()) return nullptr;
    if (slot >= 0 && size_t(slot) < m_active.size()) {
        int index = m_active[size_t(slot)];
        if (index >= 0 && size_t(index) < m_profiles.size()) return m_profiles[size_t(index)];
    }
    return m_profiles.front();
}

void PM::activate_slot(int index, int* out) {
    if (out) *out = index;
    if (std::find(m_active.begin(), m_active.end(), index) == m_active.end()) m_active.push_back(index);
}

void PM::remove_active_slot(int index) {
    m_active.erase(std::remove(m_active.begin(), m_active.end(), index), m_active.end());
}
