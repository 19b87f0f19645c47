// A cut-scene's record run frame by frame in a fresh content world at sixteen frames a second; the
// clocks, the camera's follow, the time warp, the menu and the glass overlay are put back afterwards.
#pragma once

#include "../content/content_world.h"
#include "../support/fresh_level.h"

#include "core/config.h"
#include "core/script_id.h"
#include "scene/camera.h"
#include "scene/render_state.h"
#include "ui/dm.h"
#include "ui/menus.h"
#include "ui/overlays.h"

class CutSceneTest : public content_test::ContentTest {
  protected:
    explicit CutSceneTest(int scene_id) {
        g_real_dt = g_game_dt = 1.0f / 16;
        m_record.ID = scene_id;
    }
    ~CutSceneTest() override {
        g_real_dt = m_real_dt;
        g_game_dt = m_game_dt;
        g_camera_follow = m_camera_follow;
        CORE_TIMEWRAP = 1;
        leave_menu(nullptr);
        for (Link& l : g_glass_overlay) l.set(nullptr);
    }
    // Every dialog now playing runs through, as the players would click them away.
    static void click_through() {
        for (Dialog* d : DM::dialogs())
            for (int guard = 0; d->m_play_state == 1 && guard < 20; ++guard) {
                if (d->m_line_timer <= 0 && !d->show_line()) break;
                d->next(true);
            }
    }

    float m_real_dt = g_real_dt, m_game_dt = g_game_dt, m_camera_follow = g_camera_follow;
    Script_ID m_record;
    test_support::FreshLevel m_fresh;
};
