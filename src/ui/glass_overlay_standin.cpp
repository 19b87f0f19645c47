/*
 * Shows a single full-screen veil held in slot 0, and leaves it alone while it lives.
 */
#include "ui/glass_overlay_standin.h"

#include "physics/body.h"
#include "physics/scene_access.h"
#include "ui/menus.h"

// Stand-in until the glass overlay (the overlays' full-screen overlays) lands: a bare veil body.
namespace {
Link s_glass_overlay[10];
}
Link (&g_glass_overlay)[10] = s_glass_overlay;

bool show_glass_overlay(const std::string&, const std::string& sprite, float opacity, float, bool) {
    if (g_glass_overlay[0].get()) return true;
    Body* veil = new Body();
    veil->set_shape(0, 0, 800, 600, 0, 0, -1);
    veil->m_gui = true;
    veil->m_z = 0;
    veil->m_spritename = sprite;
    veil->m_opacity = opacity;
    veil->load();
    if (!sg_add(veil, 0)) {
        delete veil;
        return true;
    }
    // Linked only after the scene has taken the veil, so a refused one leaves the slot empty for
    // the next call.
    g_glass_overlay[0].set(veil);
    if (opacity > 0) enter_menu(nullptr);
    return true;
}
