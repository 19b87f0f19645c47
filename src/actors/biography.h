// Biography: one entry of a player's history (a rank reached, an item won, a mode unlocked, ...),
// kept in the profile and shown by the score screen.
#pragma once

#include "core/serializable.h"

#include <string>

class Biography : public ISerializable {
  public:
    static constexpr int CODE = int(0x80000003u);

    Biography();
    Biography(int type, int param1, const char* param2, const char* text);
    Biography(const Biography&) = delete;
    Biography& operator=(const Biography&) = delete;

    void declare_properties() override;
    // Same class, same number and same entry text; the kind and the free text are not compared.
    bool equals(const Biography& other) const;

    int m_type = 0;
    std::string m_text;
    int m_param1 = 0;
    std::string m_param2;
};
