// The shipped sprites and the four text fonts, loaded from data/ as a test that draws wants them, with
// the view at the screen's middle (camera at the origin, 60 frames a second) and the graphics and bodies
// drawn. Everything it changes comes back at the end; the working folder stays where it was.
#pragma once

#include "core/config.h"
#include "core/kernel.h"
#include "core/maths.h"
#include "scene/font.h"
#include "scene/font_table.h"
#include "scene/render_state.h"
#include "scene/resource_manager.h"
#include "scene/sky.h"

#include <filesystem>
#include <vector>

namespace test_support {

class ShippedMediaScreen {
  public:
    ShippedMediaScreen()
        : m_resources(g_resources), m_fonts(CORE_FONTS), m_camera(g_camera),
          m_translation(g_camera_translation), m_centre(g_screen_center), m_view(g_view_center),
          m_real_dt(g_real_dt), m_game_dt(g_game_dt), m_graphics(DBG_RENDER_GRAPHICS),
          m_body(DBG_RENDER_BODY) {
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(ZARVOLETH_DATA);
        g_resources = new ResourceManager("media.script");
        precached = g_resources->precache(3);
        CORE_FONTS.clear();
        for (const char* name : {"font_text4", "font_text4_blur", "font_small4", "font_small4_blur"})
            CORE_FONTS.push_back(g_resources->get_font(name));
        std::filesystem::current_path(here);
        g_camera = Vec2(0, 0);
        g_screen_center = g_view_center = Vec2(400, 300);
        g_real_dt = g_game_dt = 1.0f / 60;
        DBG_RENDER_GRAPHICS = DBG_RENDER_BODY = true;
    }
    ~ShippedMediaScreen() {
        delete g_resources;
        g_resources = m_resources;
        CORE_FONTS = m_fonts;
        g_camera = m_camera;
        g_camera_translation = m_translation;
        g_screen_center = m_centre;
        g_view_center = m_view;
        g_real_dt = m_real_dt;
        g_game_dt = m_game_dt;
        DBG_RENDER_GRAPHICS = m_graphics;
        DBG_RENDER_BODY = m_body;
    }
    ShippedMediaScreen(const ShippedMediaScreen&) = delete;
    ShippedMediaScreen& operator=(const ShippedMediaScreen&) = delete;

    // The shipped fonts were all read.
    bool precached = false;

  private:
    ResourceManager* m_resources;
    std::vector<Font*> m_fonts;
    Vec2 m_camera, m_translation, m_centre, m_view;
    float m_real_dt, m_game_dt;
    bool m_graphics, m_body;
};

} // namespace test_support
