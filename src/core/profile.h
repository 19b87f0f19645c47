// One player's saved state.
#pragma once

#include <string>

class Profile {
  public:
    virtual ~Profile() = default;
    std::string m_name;
    // The level file the campaign continues with.
    std::string m_level_file;
};
