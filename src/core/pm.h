// The player profiles: five slots, loaded at start-up and saved on leaving.
#pragma once

#include "core/profile.h"
#include "core/singleton.h"

#include <vector>

class PM : public Singleton<PM> {
  public:
    PM();
    ~PM() override;

    // Reads the profiles; false ends start-up.
    bool load();
    // Writes the profiles.
    bool save();
    // How many profile slots are bound to a device.
    int active_slot_count() const;
    // The profile of active entry i; the first profile when i is outside the active list; null
    // without profiles.
    Profile* get_profile(int slot) const;
    // Stand-in until the profile manager is built: binds a profile index to a player (writing it to
    // out when given) and lets it go again; the profile list itself.
    void activate_slot(int index, int* out);
    void remove_active_slot(int index);
    std::vector<Profile*>& profiles() { return m_profiles; }

  private:
    std::vector<Profile*> m_profiles;
    std::vector<int> m_active;
};
