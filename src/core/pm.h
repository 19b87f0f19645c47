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
    // The profile of that slot, or null.
    Profile* get_profile(int slot) const;

  private:
    std::vector<Profile*> m_profiles;
};
