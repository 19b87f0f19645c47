// The four text fonts of the loaded resources (g_resources) in the font table, as the game puts them
// there at start, for a test that draws with the game's media; the old table comes back at the end.
#pragma once

#include "scene/font_table.h"

#include <vector>

namespace test_support {

class TextFonts {
  public:
    TextFonts() : m_saved(CORE_FONTS) {
        CORE_FONTS.clear();
        add_text_fonts();
    }
    ~TextFonts() { CORE_FONTS = m_saved; }
    TextFonts(const TextFonts&) = delete;
    TextFonts& operator=(const TextFonts&) = delete;

  private:
    std::vector<Font*> m_saved;
};

} // namespace test_support
