// Keybind: one key of the keyboard bound to a carried item by its item code; kept in the profile.
// A binding with either value 0 is void and is dropped when the key walks meet it.
#pragma once

#include "core/serializable.h"

class Keybind : public ISerializable {
  public:
    static constexpr int CODE = 0x2000003;

    Keybind();
    Keybind(int keycode, int itemcode);
    Keybind(const Keybind& other);
    Keybind& operator=(const Keybind&) = delete;
    ~Keybind() override;

    void declare_properties() override;
    bool is_void() const { return m_keycode == 0 || m_itemcode == 0; }

    int m_keycode = 0;
    int m_itemcode = 0;
};
