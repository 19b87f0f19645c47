// A fixture arena's game folder: the shipped media and objects and the named fixture level copied into the
// working folder, the sprites of groups 3 and 1 and the four text fonts loaded. The resources, the fonts,
// the configuration and the level's values come back at the end.
#pragma once

#include "core/config.h"
#include "scene/font.h"
#include "scene/font_table.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

class FixtureArenaMedia {
  public:
    explicit FixtureArenaMedia(const std::string& level) : m_saved(g_resources), m_fonts(CORE_FONTS) {
        const std::filesystem::path data(ZARVOLETH_DATA);
        std::filesystem::copy_file(data / "media.script", "media.script");
        std::filesystem::copy(data / "Media", "Media", std::filesystem::copy_options::recursive);
        std::filesystem::copy(data / "Objects", "Objects", std::filesystem::copy_options::recursive);
        std::filesystem::create_directories("Data/Levels");
        std::filesystem::copy_file(std::filesystem::path(ZARVOLETH_FIXTURES) / level, "Data/Levels/" + level);
        g_resources = new ResourceManager("media.script");
        precached = g_resources->precache(3) && g_resources->precache(1);
        // The text boxes' fonts, as the video task names them.
        CORE_FONTS.clear();
        for (const char* name : {"font_text4", "font_text4_blur", "font_small4", "font_small4_blur"})
            CORE_FONTS.push_back(g_resources->get_font(name));
    }
    ~FixtureArenaMedia() {
        CORE_FONTS = m_fonts;
        delete g_resources;
        g_resources = m_saved;
        config_reset_defaults();
        sg_reset_level_defaults();
    }
    FixtureArenaMedia(const FixtureArenaMedia&) = delete;
    FixtureArenaMedia& operator=(const FixtureArenaMedia&) = delete;

    // Both sprite groups were read.
    bool precached = false;

  private:
    ResourceManager* m_saved;
    std::vector<Font*> m_fonts;
};

} // namespace test_support
