/*
 * Builds screen furniture from plain bodies and keeps each piece in a numbered link slot, so that
 * a later call can move, replace or remove it. The dialog panel has an animated opening:
 * show_dialog_panel stores target, start, current value and strip name, and update_dialog_panel
 * steps the value and calls it again with the result. Live bars and strips are then moved, while
 * missing pieces are created. The framed panel is instead removed and rebuilt as a whole, and the
 * coin purse is a single text box handed to the caller.
 */
#include "ui/dialog_panel.h"

#include "core/dialog_lines.h"
#include "core/kernel.h"
#include "physics/body.h"
#include "physics/physics_world.h"
#include "scene/sg.h"
#include "scene/sky_math.h"
#include "ui/replica.h"
#include "ui/screen_pieces.h"
#include "ui/ui_level.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

Link (&g_dialog_panel)[13] = g_ui_level.overlays.dialog_panel;
float& g_dialog_panel_target = g_ui_level.overlays.panel_target;
float& g_dialog_panel_value = g_ui_level.overlays.panel_value;
float& g_dialog_panel_start = g_ui_level.overlays.panel_start;
std::string& g_dialog_panel_strip = g_ui_level.overlays.panel_strip;
Link (&g_framed_panel)[12] = g_ui_level.overlays.framed_panel;

namespace {

constexpr float W = float(LOGICAL_WIDTH);
constexpr float H = float(LOGICAL_HEIGHT);
// Slots 0 and 1 are the curtains, 2 and 3 the fills, 4 the carved centre, 5 and 6 the bars, 7 to 9
// the top strips and 10 to 12 the bottom strips.
constexpr int TOP_BAR = 5, BOTTOM_BAR = 6, TOP_STRIP = 7, BOTTOM_STRIP = 10;

// A plain screen piece: no mass, no collisions, lit by itself, drawn in screen coordinates.
Body* make_piece(const char* sprite, float x, float y, float w, float h, float sx = 1, float sy = 1) {
    Body* b = new Body();
    b->set_shape(x, y, w, h, 0, 0, -1);
    b->old_position() = b->position();
    b->m_spritename = sprite;
    b->m_layer = 0;
    b->m_z = 0;
    b->m_gui = true;
    b->m_ambient = 1;
    b->m_scale_x = sx;
    b->m_scale_y = sy;
    b->m_savable = false;
    return b;
}

void move_piece(Body* b, float x, float y) {
    // Old and new position are set together, so that the jump leaves no difference between them.
    b->position() = b->old_position() = Vec2(x, y);
}

// Into the world layer before the booth's backdrop, so the commentator stays above the panel.
void insert_piece(Link& slot, Body* b) {
    b->load();
    SG* sg = SG::instance();
    Node* backdrop = g_ui_level.overlays.booth_backdrop.get();
    // A backdrop with a negative m_active cannot serve as the place to insert at; the piece then
    // goes to the end.
    if (backdrop && backdrop->m_active < 0) backdrop = nullptr;
    // The slot is set only after the scene has taken the piece, so it never points to a deleted
    // one.
    if (!sg || !sg->insert(b, backdrop, false)) {
        delete b;
        return;
    }
    slot.set(b);
}

float strip_x(int k) {
    // Centres lie 385 apart, the width of a strip, so the three join end to end. The first centre
    // is 143 from the left edge, which starts the row 49.5 units outside the screen.
    return 193.0f + 385.0f * float(k) - W / 2 - 50;
}

} // namespace

bool show_dialog_panel(float t, bool side, float s, const std::string& strip, const char* strip2) {
    g_dialog_panel_target = t;
    g_dialog_panel_start = s;
    g_dialog_panel_strip = strip;
    // A start of 0 means no animation: the panel takes the target opening at once.
    const float c = s != 0 ? s : t;
    g_dialog_panel_value = c;
    if (live_piece(g_dialog_panel[TOP_BAR]) && s == t) return true;

    // A is the height of one bar. With c = 0.5 it is H / 4, which leaves H / 2 open between the
    // two bars.
    const float A = (1 - c) * H / 2;
    const float B = H - A;
    // The height left above and below the 370-unit centre, never negative. B = 570 gives 100; B of
    // 370 or less gives 0.
    const float f = std::clamp((B - 370) / 2, 0.0f, B);

    if (side) {
        // The curtain runs from 182.5 to W / 2 + 2.5, so it overlaps the centre's edge at 185 and
        // reaches a little past the screen's edge.
        const float curtain_x = (W / 2 - 185) / 2 + 185;
        if (!live_piece(g_dialog_panel[0]))
            insert_piece(g_dialog_panel[0],
                         make_piece("brown", curtain_x, 0, (W - 360) / 2, B, 6.875f, (B + 0.1f) / 32));
        if (!live_piece(g_dialog_panel[1]))
            insert_piece(g_dialog_panel[1],
                         make_piece("brown", -curtain_x, 0, (W - 360) / 2, B, 6.875f, (B + 0.1f) / 32));
        for (int i = 2; i <= 3; ++i) {
            if (live_piece(g_dialog_panel[i])) continue;
            const float y = (i == 2 ? 1 : -1) * (f / 2 + 185);
            Body* fill = make_piece("brown", 0, y, W, f + 10, float(int(W / 32)), (f + 10) / 32);
            // The fill is 10 units higher than f to overlap its neighbours, so at f = 0 it would
            // still show; zero opacity hides it while the slot stays filled.
            fill->m_opacity = f == 0 ? 0.0f : 1.0f;
            insert_piece(g_dialog_panel[i], fill);
        }
        if (!live_piece(g_dialog_panel[4])) {
            Body* decor = make_piece("dialog_decor", 0, 0, 370, 370);
            for (int k = 0; k < 2; ++k) {
                Body* stucco = make_piece("dialog_stucco", 0, 0, 394, 423, k == 0 ? 1.0f : -1.0f);
                // insert_piece calls load on the parent alone, so the two mirrored children are
                // loaded here.
                stucco->load();
                decor->add(stucco, 0);
            }
            insert_piece(g_dialog_panel[4], decor);
        }
    } else {
        for (int i = 0; i <= 4; ++i) kill_piece(g_dialog_panel[i]);
    }

    // The drawn bar is scaled for 30 units more than its height A. Live bars get a new scale and
    // place, not a new shape.
    const float bar_scale_y = (A + 30) / 32;
    const float bar_y[2] = {A / 2 - H / 2, H / 2 - A / 2};
    for (int k = 0; k < 2; ++k) {
        Link& slot = g_dialog_panel[TOP_BAR + k];
        if (Body* bar = live_piece(slot)) {
            move_piece(bar, 0, bar_y[k]);
            bar->m_scale_y = bar_scale_y;
        } else {
            insert_piece(slot, make_piece("brown", 0, bar_y[k], W, A, W / 32, bar_scale_y));
        }
    }

    for (int k = 0; k < 3; ++k) {
        const float x = strip_x(k);
        for (int bottom = 0; bottom < 2; ++bottom) {
            Link& slot = g_dialog_panel[(bottom ? BOTTOM_STRIP : TOP_STRIP) + k];
            // Strips follow the inner edges of the bars: with c = 0.5 they lie at -H / 4 and H /
            // 4.
            const float y = bottom ? H / 2 - A : A - H / 2;
            if (Body* piece = live_piece(slot)) {
                move_piece(piece, x, y);
                // A live strip is only moved. New sprite names, or a null strip2 from the frame
                // step, have no effect on it until the panel is killed and built again.
                continue;
            }
            Body* piece = make_piece(strip.c_str(), x, y, 385, 30);
            if (!bottom) {
                piece->m_fxwidth = 4;
                piece->m_fxwidth_opacity = 0.2f;
            }
            if (strip2) {
                Body* second = make_piece(strip2, x, bottom ? y + 26 : y - 26, 385, 30);
                if (bottom) second->m_scale_y = -second->m_scale_y;
                second->load();
                piece->add(second, 0);
            }
            insert_piece(slot, piece);
        }
    }

    // The pieces take part in this frame already.
    for (Link& slot : g_dialog_panel) {
        Body* piece = live_piece(slot);
        // The check for active pieces keeps a piece from being appended to the physics buffer
        // twice when the panel is shown again.
        if (!piece || piece->is_active()) continue;
        piece->set_active(1);
        physics_buffer_append(piece);
    }
    return true;
}

void kill_dialog_panel() {
    for (Link& slot : g_dialog_panel) kill_piece(slot);
    g_dialog_panel_target = g_dialog_panel_value = g_dialog_panel_start = 0;
    g_dialog_panel_strip.clear();
}

Body* dialog_panel_first_piece() {
    // Every piece goes in at the same place, one after the other in the order of the slots.
    for (Link& slot : g_dialog_panel)
        if (Body* piece = live_piece(slot)) return piece;
    return nullptr;
}

void update_dialog_panel() {
    const float t = g_dialog_panel_target, c = g_dialog_panel_value;
    // A start of 0 marks a panel that was shown at once or killed; there is nothing to animate.
    if (g_dialog_panel_start == 0) return;
    if ((c == 1 && t == 0) || (c == 0 && t != 0)) return;
    const float d = t > c ? 1.0f : -1.0f;
    float next = c + g_game_dt * d * 0.3f;
    // Overshoot is cut to the target. This also covers rest: with t equal to c the direction is
    // -1, the step goes just below t and is set back to it.
    if ((next - t) * d > 0) next = t;
    // The live left curtain tells whether the panel was built with its sides. The strip passed is
    // the stored string itself, and assigning it to itself is harmless.
    show_dialog_panel(t, live_piece(g_dialog_panel[0]) != nullptr, next, g_dialog_panel_strip, nullptr);
}

std::string coin_sprite(char coin) {
    const int code = int(static_cast<unsigned char>(coin)) - int(static_cast<unsigned char>('A'));
    const char* stem = "au_";
    // The first group counts from 0 and the other two from 1: 'A' gives au_00, 'L' au_11, 'M'
    // ar_01, 'V' ar_10 and 'W' ae_01.
    int number = code;
    if (code >= 22) {
        stem = "ae_";
        number = code - 21;
    } else if (code >= 12) {
        stem = "ar_";
        number = code - 11;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%02d", stem, number);
    return buffer;
}

Replica* show_coin_purse(const Vec2& position, float, const std::string& coins, bool gui, bool superlay,
                         Node* sibling) {
    std::string text =
        "{obj_scale=0.5f}{align=2}{back=}" + dialog_text(dialog_lines::PURSE_HEAD, 0) + "@10{track=-5}";
    const int n = std::min(int(coins.size()), 100);
    for (int j = 1; j <= n; ++j) {
        // Coins are listed backwards, the last one first. Of more than 100 the first 100
        // characters are used, from index 99 down to 0.
        text += "{sprite=" + coin_sprite(coins[size_t(n - j)]) + "}";
        if (j % 16 == 0) text += "@";
    }
    text += "@10{track=-1}" + dialog_text(dialog_lines::PURSE_TAIL, 0);

    Replica* box = new Replica();
    box->attach(nullptr, 0, text.c_str(), 9999);
    box->position() = box->old_position() = position;
    box->m_z = 1;
    box->m_ambient = 1;
    box->m_gui = gui;
    box->m_layer = 0;
    box->m_superlay = superlay;
    box->m_help_index = 1;
    box->m_savable = false;
    box->load();
    SG* sg = SG::instance();
    if (sibling && sibling->m_active < 0) sibling = nullptr;
    if (!sg || !sg->insert(box, sibling, false)) {
        delete box;
        return nullptr;
    }
    return box;
}

Replica* show_framed_panel(const Vec2& a, const Vec2& b, const char* text, bool strips, bool superlay) {
    // The old panel goes first, because finish overwrites the links that would be needed to remove
    // it.
    if (live_piece(g_framed_panel[0])) kill_framed_panel();
    const float w = b.x - a.x, h = b.y - a.y;
    const Vec2 centre((a.x + b.x) / 2, (a.y + b.y) / 2);
    SG* sg = SG::instance();
    if (!sg) return nullptr;

    auto finish = [&](Body* piece, Link* slot) {
        piece->m_superlay = superlay;
        piece->m_z = 1;
        piece->m_help_index = 1;
        piece->load();
        if (!sg->add(piece)) {
            delete piece;
            return;
        }
        if (slot) slot->set(piece);
    };
    finish(make_piece("brown_me", centre.x, centre.y, w, h, w / 32, h / 32), &g_framed_panel[0]);
    Replica* heading = nullptr;
    if (text) {
        heading = new Replica();
        heading->attach(nullptr, 0, text, 9999);
        heading->position() = heading->old_position() = Vec2(centre.x, a.y);
        heading->m_layer = 0;
        heading->m_gui = true;
        heading->m_ambient = 1;
        heading->m_savable = false;
        finish(heading, &g_framed_panel[1]);
        // finish deletes a heading that the scene refuses. The slot shows whether the pointer may
        // still be returned.
        if (g_framed_panel[1].get() != heading) heading = nullptr;
    }
    // Each side leaves 39 units at both ends for the corners and stretches a 93-unit sprite over
    // the rest: w = 264 gives (264 - 78) / 93 = 2.
    const float sx = (w - 78) / 93, sy = (h - 78) / 93;
    finish(make_piece("main_side", a.x + 39, a.y, 93, 10, sx, 1), &g_framed_panel[2]);
    finish(make_piece("main_side", a.x + 39, b.y, 93, 10, sx, 1), &g_framed_panel[3]);
    finish(make_piece("main_side_v", a.x, a.y + 39, 10, 93, 1, sy), &g_framed_panel[4]);
    finish(make_piece("main_side_v", b.x, a.y + 39, 10, 93, 1, sy), &g_framed_panel[5]);
    finish(make_piece("main_corner", a.x, a.y, 48, 48, 1, 1), &g_framed_panel[6]);
    // Negative scales mirror the one corner sprite into the other three corners.
    finish(make_piece("main_corner", b.x, a.y, 48, 48, -1, 1), &g_framed_panel[7]);
    finish(make_piece("main_corner", a.x, b.y, 48, 48, 1, -1), &g_framed_panel[8]);
    finish(make_piece("main_corner", b.x, b.y, 48, 48, -1, -1), &g_framed_panel[9]);
    if (strips) {
        Node* top_bar = live_piece(g_dialog_panel[TOP_BAR]);
        const float xs[2] = {a.x - 20, b.x + 20};
        for (int k = 0; k < 2; ++k) {
            Body* strip = make_piece("decor_strip_01", xs[k], centre.y, 385, 30);
            strip->set_angle(std::numbers::pi_v<float> / 2);
            strip->old_angle() = strip->angle();
            strip->m_z = 1;
            strip->m_help_index = 1;
            strip->load();
            // Placed before the panel's top bar, the upright strip is drawn beneath it; without a
            // live bar it goes to the end. A refusal costs only this strip.
            if (!sg->insert(strip, top_bar, false)) {
                delete strip;
                continue;
            }
            g_framed_panel[10 + k].set(strip);
        }
    }
    return heading;
}

void kill_framed_panel() {
    for (Link& slot : g_framed_panel) kill_piece(slot);
}

void at_to_newline(std::string& text) {
    // The search may resume at the same index, since the character there is no longer an "@".
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) text[at] = '\n';
}
