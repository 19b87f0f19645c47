// The screen furniture: the dialog panel's opening and geometry, the coin purse, the framed panel, the
// big letters, the title card, the round arena and the glass overlay.
#include "actors/engine_services.h"
#include "core/config.h"
#include "core/kernel.h"
#include "physics/body.h"
#include "physics/physics_world.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "ui/dialog_panel.h"
#include "ui/menus.h"
#include "ui/overlays.h"
#include "ui/replica.h"
#include "ui/ui_level.h"
#include "overlays_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace overlays_test {

using namespace ui_test;

namespace {

// An empty slot and a slot whose node has a negative m_active both give null, so the tests see a
// removed piece just like one that was never built.
Body* piece(int i) {
    Node* n = g_dialog_panel[i].get();
    return n && n->m_active >= 0 ? as_body(n) : nullptr;
}

// The bar thickness A from the top bar's centre (A/2 - H/2).
float thickness() {
    // The screen is 600 high with its centre at 0 and y growing downwards, so the top edge is at
    // -300. A bar centred at -285 is 2 * 15 = 30 thick.
    return 2 * (piece(5)->position().y + 300);
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// One frame of real time for the letters: the overlay's step, then the bodies' life runs down as the
// physics step would run it.
bool letters_frame(bool title, float dt) {
    g_real_dt = dt;
    // The overlay runs before the bodies age, so a letter whose life ends in this frame is noticed
    // by the overlay only on the next call. The timing checks in the letter tests depend on this
    // order.
    const bool done =
        title ? show_title_card("ABC", Vec2(0, 0), 4.5f) : show_big_letters("AB", Vec2(0, 0), 4.5f, false);
    // Both tables are walked whichever overlay is shown; empty slots and letters already gone are
    // passed over.
    for (Link* table : {g_big_letters, g_title_letters})
        for (int i = 0; i < OVERLAY_LETTERS; ++i)
            if (Body* b = as_body(table[i].get()); b && b->m_active >= 0)
                b->apply_forces(StepContext(dt, dt));
    return done;
}

} // namespace

// The panel's value falls from 1 towards the first argument, here 0.6, by 0.3 per second of game
// time. The bar thickness follows it as 300 * (1 - value), so 0.9 gives 30 and 0.6 gives 120.
TEST(DialogPanel, OpensAtThreeTenthsASecondAndStaysOpen) {
    OverlayWorld w;
    ASSERT_TRUE(show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr));
    ASSERT_NE(piece(5), nullptr);
    ASSERT_NE(piece(6), nullptr);
    EXPECT_NEAR(thickness(), 0, 1e-3) << "the bars start closed";
    EXPECT_EQ(piece(0), nullptr) << "no side frame without the option";
    g_game_dt = 1.0f / 30;
    for (int i = 0; i < 10; ++i) update_dialog_panel();
    // Ten frames of 1/30 s make 1/3 s, and 0.3 * 1/3 takes 0.1 off the starting 1.0.
    EXPECT_NEAR(g_dialog_panel_value, 0.9f, 1e-4);
    EXPECT_NEAR(thickness(), 30, 0.05f);
    EXPECT_NEAR(piece(6)->position().y, 300 - 15, 0.05f) << "the bottom bar mirrors the top";
    EXPECT_NEAR(piece(5)->m_scale_y, 60.0f / 32, 1e-3);
    EXPECT_NEAR(piece(7)->position().y, 30 - 300, 0.05f) << "the strips edge the bars";
    // The count goes on from 10, so 40 frames have run by the end: 4/3 s * 0.3 = 0.4, just enough
    // to reach 0.6.
    for (int i = 10; i < 40; ++i) update_dialog_panel();
    EXPECT_NEAR(g_dialog_panel_value, 0.6f, 1e-5) << "4/3 s";
    EXPECT_NEAR(thickness(), 120, 1e-2);
    // The pointer is kept to show that later updates leave the same body in place instead of
    // building a new bar.
    Body* bar = piece(5);
    for (int i = 0; i < 30; ++i) update_dialog_panel();
    // The comparison is exact on purpose: the value must be held at the target itself, where
    // merely adding up steps would drift past it.
    EXPECT_EQ(g_dialog_panel_value, 0.6f) << "the opening stops at its target";
    EXPECT_NEAR(thickness(), 120, 1e-3) << "and stays there";
    EXPECT_EQ(piece(5), bar);
    // The game stands still in a menu: the opening too.
    kill_dialog_panel();
    EXPECT_EQ(piece(5), nullptr);
    EXPECT_EQ(g_dialog_panel_start, 0);
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    // With no game time passing, an update must take nothing off the value, which the new opening
    // has put back to 1.
    g_game_dt = 0;
    update_dialog_panel();
    EXPECT_EQ(g_dialog_panel_value, 1.0f);
}

TEST(DialogPanel, AtOnceSideFillsAndRepeats) {
    OverlayWorld w;
    show_dialog_panel(0.95f, false, 0, "decor_strip_01", nullptr);
    EXPECT_NEAR(thickness(), 15, 1e-3) << "s = 0 opens at once";
    g_game_dt = 0.1f;
    update_dialog_panel();
    EXPECT_NEAR(thickness(), 15, 1e-3) << "and the update leaves it";
    // The number of bodies in the world exposes pieces built twice, which the slots alone would
    // not show because they hold just the latest one.
    const int pieces = w.world_count();
    Body* bar = piece(5);
    show_dialog_panel(0.95f, false, 0, "decor_strip_01", nullptr);
    EXPECT_EQ(w.world_count(), pieces) << "a repeat call builds nothing";
    EXPECT_EQ(piece(5), bar);
    EXPECT_NEAR(thickness(), 15, 1e-3);

    // B is the inner edge of the lower bar, 300 + 300 * c, and f = (B - 370) / 2, not below 0. The
    // fill is f + 10 high and centred at 185 + f / 2. For c = 0.6, B = 480 and f = 55, which gives
    // a height of 65 and a centre of 212.5. For c = 0.2, f stops at 0, leaving a height of 10 at
    // 185 that is hidden by opacity 0.
    struct Case {
        float c;
        float fill_y, fill_height, opacity;
    } cases[] = {
        {0.6f, 212.5f, 65, 1},                // B = 480, f = 55
        {0.95f, 107.5f / 2 + 185, 117.5f, 1}, // B = 585, f = 107.5
        {0.2f, 185, 10, 0},                   // B = 360 < 370: no fill
    };
    for (const Case& c : cases) {
        // The panel is removed first so that each case is built afresh with its own target, not
        // carried over from the case before.
        kill_dialog_panel();
        show_dialog_panel(c.c, true, 0, "decor_strip_01", "decor_strip_04");
        for (int i = 0; i <= 12; ++i) ASSERT_NE(piece(i), nullptr) << i;
        Body* lower = piece(2);
        EXPECT_NEAR(lower->position().y, c.fill_y, 1e-3) << c.c;
        EXPECT_NEAR(lower->m_mesh->m_height, c.fill_height, 0.1f) << c.c;
        EXPECT_NEAR(lower->m_scale_y, c.fill_height / 32, 1e-4) << c.c;
        EXPECT_EQ(lower->m_opacity, c.opacity) << c.c;
        EXPECT_NEAR(piece(3)->position().y, -c.fill_y, 1e-3) << "the upper fill mirrors it";
        EXPECT_EQ(piece(2)->m_scale_x, 25);
        EXPECT_NEAR(piece(0)->position().x, 292.5f, 1e-3) << "the right curtain";
        EXPECT_NEAR(piece(1)->position().x, -292.5f, 1e-3);
        EXPECT_EQ(piece(4)->m_children.size(), 2u) << "the centre carries its two stucco halves";
        EXPECT_EQ(piece(10)->m_children.size(), 1u) << "each strip carries the second strip";
        for (int i = 0; i <= 12; ++i) EXPECT_TRUE(piece(i)->is_active()) << "active this frame: " << i;
    }
    // Switching the side option off takes the frame away and keeps the bars.
    show_dialog_panel(0.7f, false, 0, "decor_strip_01", nullptr);
    // The panel was not killed before this call, so the frame pieces 0 to 4 must be removed from a
    // standing panel while its bars move to 300 * (1 - 0.7) = 90.
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(piece(i), nullptr) << i;
    EXPECT_NEAR(thickness(), 90, 1e-3);
    EXPECT_NEAR(piece(7)->position().x, -257, 1e-3);
    EXPECT_NEAR(piece(9)->position().x, 513, 1e-3);
}

TEST(CoinPurse, SixteenToALineNewestFirstAtMostAHundred) {
    OverlayWorld w;
    EXPECT_EQ(coin_sprite('B'), "au_01");
    EXPECT_EQ(coin_sprite('K'), "au_10");
    EXPECT_EQ(coin_sprite('M'), "ar_01");
    EXPECT_EQ(coin_sprite('V'), "ar_10");
    EXPECT_EQ(coin_sprite('W'), "ae_01");
    EXPECT_EQ(coin_sprite('_'), "ae_09");

    struct Case {
        int coins;
        int sprites, breaks;
    } cases[] = {{16, 16, 1}, {17, 17, 1}, {32, 32, 2}, {150, 100, 6}};
    // The purse text carries one sprite tag per coin shown, so counting tags gives the coins: 150
    // coins are cut to 100, the smaller numbers pass whole.
    for (const Case& c : cases) {
        Replica* box =
            show_coin_purse(Vec2(10, 20), 180, std::string(size_t(c.coins), 'B'), true, false, nullptr);
        ASSERT_NE(box, nullptr);
        const std::string& t = box->m_text;
        EXPECT_EQ(count_of(t, "{sprite=au_01}"), c.sprites) << c.coins;
        // Line breaks between the coins: every sixteenth coin ends a line.
        const size_t first = t.find("{sprite="), last = t.rfind("{sprite=");
        // Only the text from the first coin up to the last is searched, so an "@" before or after
        // the coins is left out. A break that follows the last coin does not count either, hence
        // the minus one: 16 coins give 0, 17 give 1 and 100 give 6.
        EXPECT_EQ(count_of(t.substr(first, last - first), "@"), (c.sprites - 1) / 16) << c.coins;
        EXPECT_EQ(count_of(t, "@10{track=-1}"), 1);
        EXPECT_EQ(box->position().x, 10);
        EXPECT_TRUE(box->m_gui);
        EXPECT_EQ(box->m_lifetime, 9999);
    }
    // This call swaps the two flags of the calls above, and the box is then expected in the
    // superlay where those were in the gui.
    Replica* box = show_coin_purse(Vec2(0, 0), 180, "BW", false, true, nullptr);
    const std::string& t = box->m_text;
    EXPECT_LT(t.find("ae_01"), t.find("au_01")) << "the last coin comes first";
    EXPECT_TRUE(box->m_superlay);
}

TEST(FramedPanel, GeometryStripsAndReplacement) {
    OverlayWorld w;
    // Without a heading there is no text box to return, so the result is null even though the
    // panel is built; its pieces are reached through g_framed_panel.
    EXPECT_EQ(show_framed_panel(Vec2(120, -270), Vec2(400, 270), nullptr, false, false), nullptr);
    Body* back = as_body(g_framed_panel[0].get());
    ASSERT_NE(back, nullptr);
    // The corners (120, -270) and (400, 270) give a centre of (260, 0) and a size of 280 by 540.
    EXPECT_EQ(back->position().x, 260);
    EXPECT_EQ(back->position().y, 0);
    EXPECT_NEAR(back->m_mesh->m_width, 280, 0.1f);
    EXPECT_NEAR(back->m_mesh->m_height, 540, 0.1f);
    EXPECT_FLOAT_EQ(back->m_scale_x, 280.0f / 32);
    // The edge pieces are 78 shorter than the panel's side, which leaves 39 at each corner: 280 -
    // 78 = 202 across and 540 - 78 = 462 down. Both are stretched from a length of 93.
    EXPECT_FLOAT_EQ(as_body(g_framed_panel[2].get())->m_scale_x, 202.0f / 93);
    EXPECT_FLOAT_EQ(as_body(g_framed_panel[3].get())->position().y, 270);
    EXPECT_FLOAT_EQ(as_body(g_framed_panel[4].get())->m_scale_y, 462.0f / 93);
    EXPECT_FLOAT_EQ(as_body(g_framed_panel[5].get())->position().x, 400);
    // A scale of -1 on both axes turns the corner picture half round, so the same sprite can serve
    // the opposite corner.
    EXPECT_EQ(as_body(g_framed_panel[9].get())->m_scale_x, -1);
    EXPECT_EQ(as_body(g_framed_panel[9].get())->m_scale_y, -1);
    EXPECT_EQ(g_framed_panel[1].get(), nullptr);
    EXPECT_EQ(g_framed_panel[10].get(), nullptr);
    const int pieces = w.world_count();

    // The second panel is shown without killing the first, so the call itself has to clear the old
    // pieces before filling the slots again.
    Replica* heading = show_framed_panel(Vec2(-100, -50), Vec2(100, 50), "Offer", true, true);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->position().y, -50);
    EXPECT_TRUE(as_body(g_framed_panel[2].get())->m_superlay);
    EXPECT_FALSE(as_body(g_framed_panel[10].get())->m_superlay) << "the strips stay below the superlay";
    EXPECT_NEAR(as_body(g_framed_panel[11].get())->position().x, 120, 1e-4);
    EXPECT_EQ(back->m_active, -1) << "the old panel is removed";
    kill_framed_panel();
    for (Link& l : g_framed_panel) EXPECT_EQ(l.get(), nullptr);
    EXPECT_GT(pieces, 0);

    std::string s = "a@b@";
    // The string is changed in place, and an "@" at the very end is replaced as well.
    at_to_newline(s);
    EXPECT_EQ(s, "a\nb\n");
}

TEST(BigLetters, LineUpLifeAndTheEnd) {
    OverlayWorld w;
    ScriptedDraws draws;
    draws.push(0);   // letter A lives 4.5 s
    draws.push(1.0); // letter B lives 5.5 s (the draw is clamped to 0.2222222 T)
    // A camera away from zero tells a world position from a screen position; with the camera at 0
    // both would read the same.
    g_camera = Vec2(1000, 0);
    ASSERT_FALSE(letters_frame(false, 0.05f));
    Body* a = as_body(g_big_letters[0].get());
    Body* b = as_body(g_big_letters[1].get());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(g_big_letters[2].get(), nullptr);
    // One frame of 0.05 s has already been taken off by letters_frame, so the lives read 4.45 and
    // 5.45.
    EXPECT_NEAR(a->m_ttl, 4.5f - 0.05f, 1e-4);
    EXPECT_NEAR(b->m_ttl, 5.5f - 0.05f, 1e-4);
    EXPECT_EQ(a->position().x, 1000) << "the letters start at the camera + the point";

    float t = 0;
    float last_move = 0, gone_a = 0, gone_b = 0, done_at = 0;
    // The 7 s bound lies well beyond the longest life of 5.5 s, so the loop ends even if the
    // overlay never reports that it is done.
    while (t < 7 && done_at == 0) {
        const float before = b->m_active >= 0 ? b->position().x : 0;
        const bool done = letters_frame(false, 0.05f);
        t += 0.05f;
        // A letter in its place no longer moves at all, so the last frame with any change of x
        // marks the end of the line-up.
        if (b->m_active >= 0 && b->position().x != before) last_move = t;
        if (a->m_active < 0 && gone_a == 0) gone_a = t;
        if (b->m_active < 0 && gone_b == 0) gone_b = t;
        if (done) done_at = t;
    }
    // 0.7777778 * 4.5 = 3.5 s. The rest of T, 0.2222222 * 4.5 = 1 s, is also the most that a draw
    // can add to a letter's life.
    EXPECT_NEAR(last_move, 3.5f, 0.06f) << "the letters line up for 0.7777778 T";
    const float w_letter = letter_width(60);
    // Two letters of equal width meet at the centre of the line, so the middle of B lies half a
    // width to its right.
    EXPECT_NEAR(b->position().x - 1000, w_letter / 2, 1) << "B right of the centre, A left";
    EXPECT_NEAR(gone_a, 4.5f, 0.06f);
    EXPECT_NEAR(gone_b, 5.5f, 0.06f);
    // B runs out at about 5.5 s, the overlay finds it gone one frame later at 5.55, and the call
    // after that returns true at 5.6.
    EXPECT_NEAR(done_at, gone_b + 0.1f, 0.06f) << "true the frame after the last letter is seen gone";
    EXPECT_EQ(g_big_letters_state, 2);
    clear_big_letters();
    EXPECT_EQ(g_big_letters_state, 0);
    g_camera = Vec2(0, 0);
}

TEST(BigLetters, ThirtyAtMostRaysAndTheCameraShift) {
    OverlayWorld w;
    g_real_dt = 0.05f;
    show_big_letters(std::string(31, 'A'), Vec2(0, 0), 4.5f, true);
    int letters = 0;
    for (Link& l : g_big_letters) letters += l.get() != nullptr;
    EXPECT_EQ(letters, 30);
    int rays = 0;
    for (Link& l : g_victory_rays) rays += l.get() != nullptr;
    EXPECT_EQ(rays, 100);
    Body* ray = as_body(g_victory_rays[25].get());
    // A hundred rays share the full circle, so ray 25 stands at a quarter turn: 2 * pi * 25 / 100
    // = pi / 2.
    EXPECT_NEAR(ray->angle(), 3.14159265f / 2, 1e-4);
    EXPECT_GE(ray->m_scale_y, 7);
    // The camera moves 50 to the right: every letter and ray moves with it.
    Body* letter = as_body(g_big_letters[0].get());
    const float x = letter->position().x, ray_x = ray->position().x;
    // g_camera_motion has the opposite sign to the shift of the pieces: -50 moves them by +50.
    // Real time is set to 0 for this call so that the letters' own travel adds nothing to it.
    g_camera_motion = Vec2(-50, 0);
    g_real_dt = 0;
    show_big_letters(std::string(31, 'A'), Vec2(0, 0), 4.5f, true);
    g_camera_motion = Vec2(0, 0);
    EXPECT_FLOAT_EQ(letter->position().x, x + 50);
    // The old position has to move by the same 50. Otherwise the distance between the two would
    // look like movement of the letter itself.
    EXPECT_FLOAT_EQ(letter->old_position().x, x + 50);
    EXPECT_FLOAT_EQ(ray->position().x, ray_x + 50);
    // A character without a sprite takes no room.
    clear_big_letters();
    show_big_letters("A?", Vec2(0, 0), 4.5f, false);
    // The unknown character still takes a slot and gets a body, but its mesh has no width, so it
    // adds nothing to the line.
    EXPECT_EQ(as_body(g_big_letters[1].get())->m_mesh->m_width, 0);
    clear_big_letters();
}

TEST(TitleCard, ScaleScrollAndFade) {
    OverlayWorld w;
    // Eight letters of 60 make a line of 480 (after the ellipse): more than 350, so the scale drops to
    // the card's largest step, 0.32, not to 350 / S.
    g_real_dt = 0.05f;
    show_title_card("ABCDEFGH", Vec2(0, -180), 1.7f);
    show_title_card("ABCDEFGH", Vec2(0, -180), 1.7f);
    Body* letter = as_body(g_title_letters[0].get());
    ASSERT_NE(letter, nullptr);
    // Fitting the line exactly would give 350 / 480, about 0.73; the check tells that apart from
    // the fixed 0.32.
    EXPECT_FLOAT_EQ(letter->m_scale_x, 0.32f);
    close_title_card();
    show_title_card("AB", Vec2(0, -180), 1.7f);
    show_title_card("AB", Vec2(0, -180), 1.7f);
    EXPECT_FLOAT_EQ(as_body(g_title_letters[0].get())->m_scale_x, 1.0f) << "a short title keeps its size";
    Body* scroll = as_body(g_title_pieces[0].get());
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->m_scale_x, 0) << "the scroll unrolls";
    close_title_card();

    // A whole card: it runs, fades out once the letters are gone, and ends.
    ScriptedDraws draws;
    // The limit of 400 frames, 20 s, stops a card that never ends. A full card needs about 4.5 +
    // 2.25 = 6.75 s, or 135 frames, and the tolerance of 0.2 s allows four frames either way.
    int frames = 0;
    while (!letters_frame(true, 0.05f) && frames < 400) ++frames;
    EXPECT_EQ(g_title_state, 3);
    EXPECT_NEAR(frames * 0.05f, 4.5f + 0.5f * 4.5f, 0.2f) << "letters for T, then the fade for T/2";
    // The finished card keeps its 27 pieces in their slots at opacity 0; they leave the slots only
    // when the card is closed below.
    for (int i = 0; i < 27; ++i) {
        Body* p = as_body(g_title_pieces[i].get());
        ASSERT_NE(p, nullptr) << "piece " << i;
        EXPECT_EQ(p->m_opacity, 0) << "faded: " << i;
    }
    close_title_card();
    for (Link& l : g_title_pieces) EXPECT_EQ(l.get(), nullptr);
    EXPECT_EQ(g_title_state, 0);
}

TEST(RoundArenaAndGlass, IrisKeepsTheFirstAndTheOverlayHoldsTheGameOnlyWhenSeen) {
    OverlayWorld w;
    // The bounds start far wider than the iris will set them, so both the narrowing and the later
    // return to the old values can be seen.
    g_arena_bounds[0] = 3000;
    g_arena_bounds[2] = -3000;
    EXPECT_TRUE(camera_iris(Vec2(100, 50), 0.75f));
    Node* first = g_ui_level.overlays.round_arena.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_children.size(), 2u);
    EXPECT_FLOAT_EQ(as_body(first->m_children.front())->m_scale_x, 2);
    EXPECT_FLOAT_EQ(as_body(first->m_children.back())->m_scale_x, -2);
    // The new bounds are the iris centre (100, 50) plus and minus half a screen of 800 by 600. In
    // slot order that is 100 + 400, 50 + 300, 100 - 400 and 50 - 300.
    EXPECT_FLOAT_EQ(g_arena_bounds[0], 500);
    EXPECT_FLOAT_EQ(g_arena_bounds[1], 350);
    EXPECT_FLOAT_EQ(g_arena_bounds[2], -300);
    EXPECT_FLOAT_EQ(g_arena_bounds[3], -250);
    // Had this centre been taken, the first bound would be 900 + 400 = 1300. The call still
    // returns true while changing nothing.
    EXPECT_TRUE(camera_iris(Vec2(900, 0), 0.75f));
    EXPECT_EQ(g_ui_level.overlays.round_arena.get(), first) << "a second iris keeps the first";
    EXPECT_FLOAT_EQ(g_arena_bounds[0], 500);
    close_round_arena();
    EXPECT_FLOAT_EQ(g_arena_bounds[0], 3000) << "the bounds come back";
    EXPECT_FLOAT_EQ(g_arena_bounds[2], -3000);
    // The bounds are global, so they are set to 0 here and do not reach the tests that run
    // afterwards.
    g_arena_bounds[0] = g_arena_bounds[2] = 0;

    // Both volumes start above 0 so that the muting by the visible overlay further down can be
    // told from silence that was there before.
    g_effect_volume = 0.8f;
    g_music_volume = 0.7f;
    show_glass_overlay("", "black", 0, 3, false);
    EXPECT_FALSE(g_menu_mode) << "a fade step at opacity 0 holds nothing";
    EXPECT_FLOAT_EQ(g_effect_volume, 0.8f);
    EXPECT_FLOAT_EQ(g_overlay_fade, 0);
    Body* veil = as_body(g_glass_overlay[0].get());
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->m_scale_x, 27);
    EXPECT_EQ(veil->m_scale_y, 20);
    // The overlay is shown again without closing the first one. At opacity 1 it switches menu mode
    // on and mutes both volumes, but it must reuse the veil already standing.
    show_glass_overlay("Caption", "black", 1, 2, true);
    EXPECT_TRUE(g_menu_mode);
    EXPECT_EQ(g_effect_volume, 0);
    EXPECT_EQ(g_music_volume, 0);
    EXPECT_EQ(g_overlay_fade, 2);
    EXPECT_EQ(g_glass_overlay[0].get(), veil) << "one veil";
    EXPECT_EQ(veil->m_opacity, 1);
    ASSERT_NE(g_glass_overlay[1].get(), nullptr);
    for (int i = 2; i <= 5; ++i) EXPECT_NE(g_glass_overlay[i].get(), nullptr) << i;
    EXPECT_EQ(g_glass_overlay[2]->m_children.size(), 9u) << "four rings, four bars and the glass";
    close_glass_overlay();
    leave_menu(nullptr);
    for (Link& l : g_glass_overlay) EXPECT_EQ(l.get(), nullptr);
    // The volume is compared with the SFX_VOLUME setting, not with the 0.8 written at the start of
    // this part.
    EXPECT_EQ(g_effect_volume, SFX_VOLUME);
}

// The overlay's caption stands centred on the screen: its middle, not its first line, at the centre, so
// a caption of several lines reaches as far above the centre as below.
TEST(RoundArenaAndGlass, TheCaptionIsCentredByItsTextsHeight) {
    OverlayWorld w;
    // "@" separates the lines, so the second caption has three and a taller text than the first.
    for (const char* caption : {"One", "One@Two@Three"}) {
        SCOPED_TRACE(caption);
        show_glass_overlay(caption, "black", 0, 2, false);
        Replica* box = dynamic_cast<Replica*>(g_glass_overlay[1].get());
        ASSERT_NE(box, nullptr);
        // A height of 0 would make the next check expect y = 0, which an uncentred caption could
        // meet as well.
        ASSERT_GT(box->m_text_height, 0);
        // The box's y is the top of its text, so raising it by half the height puts the middle at
        // 0: a text 60 high starts at -30 and ends at 30.
        EXPECT_FLOAT_EQ(box->position().y, -float(box->m_text_height) / 2);
        close_glass_overlay();
    }
    leave_menu(nullptr);
}

} // namespace overlays_test
