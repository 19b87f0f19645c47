#include "core/pm.h"

#include "core/log.h"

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
    return 1;
}

Profile* PM::get_profile(int slot) const {
    return (slot >= 0 && size_t(slot) < m_profiles.size()) ? m_profiles[size_t(slot)] : nullptr;
}
