/*
 * Builds and runs large effects over the game: a line of big letters with rays, a title card, a
 * round black frame, and a glass veil with text and rings. The letters and the card are state
 * machines stepped once per frame: state 0 builds the pieces, later calls move them by g_real_dt,
 * and true is returned once the run has ended. They stay ended until the matching clear or close
 * call sets the state to 0 again. The bodies belong to the scene and are reached through links, so
 * a step checks that a piece is still alive before using it.
 */
#include "ui/overlays.h"

#include "core/config.h"
#include "core/kernel.h"
#include "core/language.h"
#include "core/players.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "physics/physics_world.h"
#include "platform/clock.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "scene/sprite.h"
#include "scene/sx.h"
#include "ui/menus.h"
#include "ui/replica.h"
#include "ui/screen_pieces.h"
#include "ui/ui_level.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

Link (&g_big_letters)[30] = g_ui_level.overlays.big_letters;
Link (&g_victory_rays)[100] = g_ui_level.overlays.victory_rays;
int& g_big_letters_state = g_ui_level.overlays.big_letters_state;
float& g_big_letters_time = g_ui_level.overlays.big_letters_time;
Link (&g_title_letters)[30] = g_ui_level.overlays.title_letters;
Link (&g_title_pieces)[30] = g_ui_level.overlays.title_pieces;
int& g_title_state = g_ui_level.overlays.title_state;
float& g_title_time = g_ui_level.overlays.title_time;
Link (&g_glass_overlay)[10] = g_ui_level.overlays.glass_overlay;
int& g_ring_state = g_ui_level.overlays.ring_state;
float& g_overlay_fade = g_ui_level.overlays.overlay_fade;

namespace {

constexpr float W = float(LOGICAL_WIDTH);
constexpr float H = float(LOGICAL_HEIGHT);
constexpr float PI = std::numbers::pi_v<float>;
// The share of the duration in which the letters line up.
constexpr float LINE_UP = 0.7777778f;

// The first player's machine, which the effects are drawn just behind.
Node* first_player() {
    Node* n = player_creature();
    // A player whose m_active is negative counts as absent, and the effects are then inserted
    // without a neighbour.
    return n && n->m_active >= 0 ? n : nullptr;
}

// Takes over the body in either case: on false it has been deleted and must not be used again.
bool insert_before_player(Body* b) {
    SG* sg = SG::instance();
    if (!sg || !sg->insert(b, first_player(), false)) {
        delete b;
        return false;
    }
    return true;
}

Body* make_body(const std::string& sprite, const Vec2& p, float w, float h) {
    Body* b = new Body();
    b->set_shape(p.x, p.y, w, h, 0, 0, -1);
    // Current and old position start equal, leaving no difference that could pass for motion. The
    // body is not loaded here, so the caller can set its opacity and scale first.
    b->old_position() = b->position();
    b->m_spritename = sprite;
    b->m_layer = 0;
    b->m_ambient = 1;
    b->m_savable = false;
    return b;
}

void follow_camera(Body* b) {
    // Both positions shift by the same amount, so the piece keeps its place in the view and the
    // difference between the two is unchanged.
    b->position() -= g_camera_motion;
    b->old_position() -= g_camera_motion;
}

// One letter of a line, dissolving after T seconds and a little more.
Body* make_letter(char c, const Vec2& p, float T, float dissolve) {
    Body* b = make_body(letter_sprite(c), p, 100, 100);
    // The random part makes the letters go one by one: with T = 4.5 a lifetime lies between 4.5
    // and 5.5 seconds.
    b->m_ttl = T + random_float(0, 0.2222222f * T);
    b->m_ttl_desolvetime = dissolve;
    b->m_opacity = 0;
    b->load();
    // Without a sprite the letter has no mesh and takes no room in the line.
    if (b->m_mesh) {
        // line_up takes the mesh's width as the room of a letter, so the 0.65 here sets the
        // letters closer together than their full sprites would stand.
        if (b->m_sprite)
            b->m_mesh->make_ellipse(4, 0.65f * b->m_sprite->width(), 0.65f * b->m_sprite->height());
        else
            b->m_mesh->m_width = 0;
    }
    return insert_before_player(b) ? b : nullptr;
}

void build_letters(Link (&letters)[30], const std::string& text, const Vec2& p, float T, float dissolve) {
    const int n = std::min(int(text.size()), OVERLAY_LETTERS);
    // The letters start on one common point and line_up spreads them afterwards. Text longer than
    // OVERLAY_LETTERS is cut off.
    for (int i = 0; i < n; ++i) {
        kill_piece(letters[i]);
        letters[i].set(make_letter(text[size_t(i)], p, T, dissolve));
    }
}

bool any_letter(const Link (&letters)[30]) {
    for (const Link& l : letters)
        if (live_piece(l)) return true;
    return false;
}

// Lays the letters out in one line centred on the camera at the scale, each flying toward its place.
void line_up(Link (&letters)[30], float f_of_sum(float), float T, float fade_in) {
    // The first pass sums the widths, because the scale and the left end of the line depend on the
    // total; the second hands out the places. Three letters 60 wide at scale 1 give S = 180, so x
    // starts at -90 and the targets are -60, 0 and 60.
    float S = 0;
    for (const Link& l : letters)
        if (Body* b = live_piece(l)) S += b->m_mesh ? b->m_mesh->m_width : 0;
    const float f = f_of_sum(S);
    float x = -S * f / 2;
    // The share of the remaining distance covered in this frame. At 60 frames a second and T = 4.5
    // it is 1/30, so letters slow down as they arrive; half the T doubles the speed.
    const float pull = 2 * g_real_dt * (4.5f / T);
    for (const Link& l : letters) {
        Body* b = live_piece(l);
        if (!b) continue;
        const float w = b->m_mesh ? b->m_mesh->m_width : 0;
        const float target = x + f * w / 2;
        const float dx = pull * (target - (b->position().x - g_camera.x));
        b->position().x += dx;
        b->old_position().x += dx;
        b->m_scale_x = b->m_scale_y = f;
        x += f * w;
        b->m_opacity = std::min(1.0f, b->m_opacity + fade_in * g_real_dt);
    }
}

void flicker(const Link (&letters)[30]) {
    // The steps are per call and not scaled by the frame time. A letter below full opacity climbs
    // by up to 0.3, and one at full drops by up to 0.15, so after first reaching 1 it wavers
    // between 0.85 and 1.
    for (const Link& l : letters) {
        Body* b = live_piece(l);
        if (!b) continue;
        if (b->m_opacity < 1)
            b->m_opacity = std::min(1.0f, b->m_opacity + random_float(0, 0.3f));
        else
            b->m_opacity -= random_float(0, 0.15f);
    }
}

float big_scale(float S) {
    // A line wider than 95 % of the screen shrinks to exactly that width: one twice as wide as
    // allowed gets scale 0.5.
    return S > 0.95f * W ? 0.95f * W / S : 1.0f;
}

float title_scale(float S) {
    // Up to 350 the title keeps its size. Beyond that the scale is at most 0.32: a total of 1400
    // gives 0.25, and from 3500 on it stays at 0.1.
    return S <= 350 ? 1.0f : std::clamp(350 / S, 0.1f, 0.32f);
}

void play_blade_sound(const char* name) {
    SX* sx = SX::instance();
    SG* sg = SG::instance();
    if (!sx || !sg) return;
    Node* world = sg->world();
    sx->play_at(8, name, world, random_float(30, 50), random_float(0.65f, 1.0f), &g_effect_volume2, nullptr,
                nullptr, false, false);
}

// ---- the title card's pieces ----
enum TitlePiece { SCROLL = 0, ROLL_LEFT = 1, ROLL_RIGHT = 2, CROWN = 3, WREATH = 4, BLADES = 5 };
// Blades 5..8 start at 0.15, 9..12 at 0.20, 13..16 and the two sliding blades 17, 18 at 0.25, the four
// swinging pairs 19..26 at 0.30, 0.35, 0.40 and 0.45.
constexpr int SLIDING = 17, SWINGING = 19, TITLE_PIECES_USED = 27;
static_assert(TITLE_PIECES_USED <= int(std::size(g_title_pieces)), "the level state holds every title piece");

// Makes the piece when it is missing, just before the crown (at the end of the world without one).
Body* title_piece(int slot, const char* sprite, float w, float h, const Vec2& at) {
    // A living piece is returned as it is, so this can be called each frame. The size and position
    // arguments count just when the piece is made.
    if (Body* b = live_piece(g_title_pieces[slot])) return b;
    Body* b = make_body(sprite, at, w, h);
    b->m_opacity = 0;
    b->load();
    SG* sg = SG::instance();
    Node* crown = live_piece(g_title_pieces[CROWN]);
    if (!sg || !sg->insert(b, crown, false)) {
        delete b;
        return nullptr;
    }
    g_title_pieces[slot].set(b);
    return b;
}

void place(Body* b, const Vec2& p, float angle, float opacity) {
    // A null body is accepted, so the crown and the wreath can be passed on even when they could
    // not be made.
    if (!b) return;
    b->position() = b->old_position() = p;
    b->set_angle(angle);
    b->old_angle() = b->angle();
    b->m_opacity = opacity;
}

// The pieces of the card follow the scroll with the opacity `fade` (1 while running).
void title_pieces_step(float u, float fade) {
    Body* scroll = live_piece(g_title_pieces[SCROLL]);
    // The other pieces are placed relative to the scroll, so without it nothing is moved or
    // created.
    if (!scroll) return;
    const Vec2 s = scroll->position();
    // Each movement takes a tenth of the duration: a piece starting at 0.15 is halfway at u = 0.20
    // and done at 0.25.
    auto progress = [&](float start) { return std::clamp((u - start) * 10, 0.0f, 1.0f); };
    auto started = [&](float start) { return u >= start || g_title_state == 2; };

    if (started(0.10f)) {
        const float v = progress(0.10f);
        // The crown has to be made before the wreath and the blades, since title_piece inserts
        // them just before it.
        Body* crown = title_piece(CROWN, "kart_koronka", 49, 54, s);
        Body* wreath = title_piece(WREATH, "kart_venok", 134, 106, s + Vec2(0, 3));
        if (wreath) {
            wreath->m_fxwidth = 10;
            wreath->m_fxwidth_opacity = 0.5f;
        }
        place(crown, s + Vec2(0, -22 * v), 0, v * fade);
        place(wreath, s + Vec2(0, 3), 0, v * fade);
    }
    // The upright blades: four at x ± dx, two rising and two sinking by `rise`.
    const float upright_dx[3] = {11, 31, 51}, upright_rise[3] = {74, 48, 32},
                upright_start[3] = {0.15f, 0.20f, 0.25f};
    for (int g = 0; g < 3; ++g) {
        if (!started(upright_start[g])) continue;
        const float v = progress(upright_start[g]);
        for (int i = 0; i < 4; ++i) {
            const int slot = BLADES + 4 * g + i;
            // Has to be read before title_piece fills the slot. It limits the mirroring and the
            // sound to the frame in which the blade appears, with one sound for a group of four.
            const bool fresh = !live_piece(g_title_pieces[slot]);
            // The blades run upper left, upper right, lower left, lower right for i = 0 to 3. The
            // first group ends 11 to either side and 74 above or below the scroll.
            const float side = i % 2 ? 1.0f : -1.0f, up = i < 2 ? -1.0f : 1.0f;
            Body* b = title_piece(slot, "imperia_blade", 105, 20, s + Vec2(side * upright_dx[g], 0));
            if (!b) continue;
            if (fresh) {
                b->m_scale_x = side;
                if (i == 0) play_blade_sound("bladaway_01");
            }
            place(b, s + Vec2(side * upright_dx[g], up * upright_rise[g] * v), up * PI / 2, v * fade);
        }
    }
    if (started(0.25f)) {
        const float v = progress(0.25f);
        for (int i = 0; i < 2; ++i) {
            const float side = i ? 1.0f : -1.0f;
            // The pair gets no sound of its own; it starts together with the third upright group,
            // which plays one.
            Body* b = title_piece(SLIDING + i, "imperia_blade", 105, 20, s + Vec2(0, -10));
            if (!b) continue;
            b->m_scale_x = side;
            place(b, s + Vec2(side * 220 * v, -10), 0, v * fade);
        }
    }
    // The swinging pairs about the scroll's ends, each a little later than the one before.
    const float offset_x[4] = {198, 165, 132, 110}, offset_y[4] = {-9, -7.5f, -6, -5};
    const float swing[4] = {0.1047198f, 0.1780236f, 0.3026401f, 0.5144882f};
    for (int p = 0; p < 4; ++p) {
        const float start = 0.30f + 0.05f * float(p);
        if (!started(start)) continue;
        const float v = progress(start);
        for (int i = 0; i < 2; ++i) {
            const int slot = SWINGING + 2 * p + i;
            const bool fresh = !live_piece(g_title_pieces[slot]);
            const float side = i ? 1.0f : -1.0f;
            Body* b = title_piece(slot, "imperia_blade", 105, 20, s + Vec2(side * 220, 10));
            if (!b) continue;
            if (fresh) {
                b->m_scale_x = side;
                if (i == 0) play_blade_sound("bladaway_01");
            }
            // The offset is turned about the scroll's centre by a, while the blade itself turns by
            // -a. The first right blade at v = 1 has a = 0.105, which carries its offset from
            // (198, -9) to about (197.9, 11.7). The left blade mirrors it because side flips both
            // the offset and the angle.
            const float a = side * v * swing[p];
            const Vec2 o(side * offset_x[p], offset_y[p]);
            const Vec2 turned(o.x * std::cos(a) - o.y * std::sin(a), o.x * std::sin(a) + o.y * std::cos(a));
            place(b, s + turned, -a, v * fade);
        }
    }
}

// The scroll opens to `open` (0 rolled up .. 1) with the rolls at its ends.
void scroll_rolls(float open) {
    Body* scroll = live_piece(g_title_pieces[SCROLL]);
    if (!scroll) return;
    scroll->m_scale_x = open;
    // Half the scroll's width of 380, scaled with it: at 0.5 the rolls stand 95 to either side,
    // right on the visible ends.
    const float ends[2] = {-190 * open, 190 * open};
    for (int i = 0; i < 2; ++i)
        if (Body* roll = live_piece(g_title_pieces[ROLL_LEFT + i])) {
            roll->position().x = roll->old_position().x = scroll->position().x + ends[i];
            roll->position().y = roll->old_position().y = scroll->position().y;
        }
}

// Glass overlay pieces.
Body* gui_body(const char* sprite, const Vec2& p, float w, float h) {
    Body* b = make_body(sprite, p, w, h);
    b->m_gui = true;
    b->m_z = 0;
    return b;
}

void activate(Body* b) {
    // The check keeps an already active body from being appended to the physics buffer a second
    // time.
    if (!b || b->is_active()) return;
    b->set_active(1);
    physics_buffer_append(b);
}

} // namespace

std::string letter_sprite(char c) {
    return localized_name(std::string("bl_") + c);
}

bool show_big_letters(const std::string& text, const Vec2& point, float T, bool rays) {
    if (g_big_letters_state == 0) {
        // The player is made invulnerable when the letters are built; clear_big_letters does not
        // change that.
        if (Body* player = as_body(first_player())) player->m_invulnerable = true;
        const Vec2 p = g_camera + point;
        if (rays) {
            for (int i = 0; i < 100; ++i) {
                kill_piece(g_victory_rays[i]);
                static const char* const names[3] = {"victory_ray_01", "victory_ray_02", "victory_ray_03"};
                Body* ray = make_body(names[random_int(1, 3) - 1], p, 37, 37);
                // Rays last between 0.78 T and T, so their time is up by the moment the first
                // letters may begin to dissolve.
                ray->m_ttl = LINE_UP * T + random_float(0, 0.2222222f * T);
                ray->m_opacity = 0;
                ray->load();
                ray->m_scale_x = random_float(0.5f, 2);
                ray->m_scale_y = random_float(7, 10);
                // Health serves as storage for the ray's base length, which the running state
                // reads back to make the length swing. The value replaces the random m_scale_y set
                // above from the first running frame on.
                ray->set_health(random_float(7, 10));
                // A hundred rays share the full circle, 3.6 degrees apart; ray 25 stands at 90
                // degrees.
                ray->set_angle(float(i) * 2 * PI / 100);
                ray->old_angle() = ray->angle();
                if (ray->m_sprite && ray->m_mesh)
                    ray->m_mesh->make_ellipse(4, 18 * ray->m_scale_x, 18 * ray->m_scale_y);
                if (insert_before_player(ray)) g_victory_rays[i].set(ray);
            }
        }
        build_letters(g_big_letters, text, p, T, 1.0f);
        g_big_letters_state = 1;
        g_big_letters_time = 0;
        return false;
    }
    if (g_big_letters_state == 1) {
        g_big_letters_time += g_real_dt;
        for (Link& l : g_big_letters)
            if (Body* b = live_piece(l)) follow_camera(b);
        for (Link& l : g_victory_rays)
            if (Body* b = live_piece(l)) follow_camera(b);
        // The state changes here but this call still returns false; the caller gets true on the
        // next one.
        if (!any_letter(g_big_letters)) g_big_letters_state = 2;
        if (g_big_letters_time < LINE_UP * T) {
            line_up(g_big_letters, big_scale, T, 0.25f);
            // The rays stay faint: at 0.2 per second they reach their limit of 0.15 after 0.75
            // seconds.
            for (Link& l : g_victory_rays)
                if (Body* b = live_piece(l)) b->m_opacity = std::min(0.15f, b->m_opacity + 0.2f * g_real_dt);
        }
        flicker(g_big_letters);
        // Adds between -1 and 1 to the base length of 7 to 10, in step for the whole fan, with a
        // period of about 3.1 seconds.
        const float breath = std::sin(2 * float(clock_seconds()));
        for (Link& l : g_victory_rays) {
            Body* b = live_piece(l);
            if (!b) continue;
            // Wider rays turn faster: a width scale of 0.5 gives 0.05 radians a second and 2 gives
            // 0.2, so the even spacing slowly breaks up.
            b->set_angle(b->angle() + g_real_dt * b->m_scale_x * 0.1f);
            b->m_scale_y = b->health + breath;
        }
        return false;
    }
    return g_big_letters_state == 2;
}

void clear_big_letters() {
    for (Link& l : g_big_letters) kill_piece(l);
    for (Link& l : g_victory_rays) kill_piece(l);
    // State 0 makes the next show_big_letters build a new line; without this call it would keep
    // returning true.
    g_big_letters_state = 0;
    g_big_letters_time = 0;
}

bool show_title_card(const std::string& text, const Vec2& point, float T) {
    // Taken before the time is advanced, so it lags one frame behind. A T of zero or less gives 1,
    // which also skips the line-up step and its division by T.
    const float u = T > 0 ? g_title_time / T : 1.0f;
    switch (g_title_state) {
    case 0: {
        const Vec2 p = g_camera + point;
        for (int i = 0; i < 3; ++i) kill_piece(g_title_pieces[i]);
        Body* scroll = make_body("kart_kolodka", p, 380, 54);
        // Zero width is the rolled-up scroll; the running state opens it.
        scroll->m_scale_x = 0;
        scroll->load();
        if (insert_before_player(scroll)) g_title_pieces[SCROLL].set(scroll);
        for (int i = 0; i < 2; ++i) {
            Body* roll = make_body("kart_katushka", p + Vec2(i ? 16.0f : -16.0f, 0), 33, 73);
            if (i) roll->m_scale_x = -1;
            roll->load();
            if (insert_before_player(roll)) g_title_pieces[ROLL_LEFT + i].set(roll);
        }
        build_letters(g_title_letters, text, p, T, 0.5f);
        g_title_state = 1;
        g_title_time = 0;
        return false;
    }
    case 1: {
        g_title_time += g_real_dt;
        for (Link& l : g_title_letters)
            if (Body* b = live_piece(l)) follow_camera(b);
        for (Link& l : g_title_pieces)
            if (Body* b = live_piece(l)) follow_camera(b);
        if (!any_letter(g_title_letters)) {
            g_title_state = 2;
            // The clock restarts because the fade is measured from the moment the last letter is
            // gone and not from the start of the card.
            g_title_time = 0;
            play_blade_sound("bladaway_03");
            return false;
        }
        if (u < LINE_UP) {
            line_up(g_title_letters, title_scale, T, 1.0f);
            // Opens with the same easing as the letters, covering a share of what is left in each
            // frame. The min keeps a long frame from stretching it past full width.
            if (Body* scroll = live_piece(g_title_pieces[SCROLL]))
                scroll_rolls(
                    std::min(1.0f, scroll->m_scale_x + 2 * g_real_dt * (4.5f / T) * (1 - scroll->m_scale_x)));
        }
        flicker(g_title_letters);
        title_pieces_step(u, 1);
        return false;
    }
    case 2: {
        g_title_time += g_real_dt;
        // Falls from 1 to 0 over half of T: with T = 4.5 the fade takes 2.25 seconds and g is 0.5
        // after 1.125.
        const float g = std::clamp(1 - g_title_time / (0.5f * T), 0.0f, 1.0f);
        if (g == 0) g_title_state = 3;
        for (Link& l : g_title_pieces)
            if (Body* b = live_piece(l)) follow_camera(b);
        if (Body* scroll = live_piece(g_title_pieces[SCROLL])) {
            // The smaller value wins, so a scroll that had not opened fully waits for g to fall to
            // its width and never widens again.
            scroll_rolls(std::min(scroll->m_scale_x, g));
            scroll->m_opacity = g;
            for (int i = 0; i < 2; ++i)
                if (Body* roll = live_piece(g_title_pieces[ROLL_LEFT + i])) roll->m_opacity = g;
        }
        // Passing 1 holds the pieces at the end of their movements while g fades them. It also
        // keeps them counted as started in the last frame, when the state is already 3.
        title_pieces_step(1, g);
        return false;
    }
    default:
        // The faded pieces remain in the scene with opacity 0 until close_title_card kills them.
        return g_title_state == 3;
    }
}

void close_title_card() {
    for (Link& l : g_title_letters) kill_piece(l);
    for (Link& l : g_title_pieces) kill_piece(l);
    g_title_state = 0;
    g_title_time = 0;
}

bool camera_iris(const Vec2& centre, float opacity) {
    // With a frame already up, the new centre and opacity are ignored. Going on would overwrite
    // saved_bounds with the narrowed bounds and lose the original ones.
    if (live_piece(g_ui_level.overlays.round_arena)) return true;
    SG* sg = SG::instance();
    if (!sg) return true;
    Body* core = make_body("", centre, W, H);
    core->m_opacity = opacity;
    if (!sg->add(core)) {
        delete core;
        return true;
    }
    g_ui_level.overlays.round_arena.set(core);
    // Two rings make up the frame, the second mirrored by its negative horizontal scale. Both hang
    // under the core, so a single link stands for the whole frame.
    for (int i = 0; i < 2; ++i) {
        Body* ring = make_body("black_ring", centre, W, H);
        ring->m_opacity = opacity;
        ring->load();
        ring->m_scale_x = (i ? -1.0f : 1.0f) * W * 0.0025f;
        ring->m_scale_y = H * 0.0033333f;
        core->add(ring, 0);
    }
    OverlayState& o = g_ui_level.overlays;
    // The bounds must be saved before they are replaced below with a screen-sized area around the
    // centre, stored as right, bottom, left, top.
    std::copy(std::begin(g_arena_bounds), std::end(g_arena_bounds), o.saved_bounds);
    o.round_centre = centre;
    g_arena_bounds[0] = centre.x + W / 2;
    g_arena_bounds[1] = centre.y + H / 2;
    g_arena_bounds[2] = centre.x - W / 2;
    g_arena_bounds[3] = centre.y - H / 2;
    return true;
}

void close_round_arena() {
    // The bounds are put back just while the frame exists. A second call, or one after a level
    // load has emptied the link, leaves the current bounds alone.
    if (g_ui_level.overlays.round_arena.get()) {
        kill_piece(g_ui_level.overlays.round_arena);
        std::copy(std::begin(g_ui_level.overlays.saved_bounds), std::end(g_ui_level.overlays.saved_bounds),
                  g_arena_bounds);
    }
}

bool show_glass_overlay(const std::string& text, const std::string& sprite, float opacity, float fade,
                        bool ring) {
    g_ring_state = 0;
    SG* sg = SG::instance();
    if (!sg) return true;
    // These remember what this call created, so that reused pieces are not activated again at the
    // end.
    Body* made_veil = nullptr;
    Body* made_text = nullptr;
    if (!live_piece(g_glass_overlay[0])) {
        Body* veil = gui_body(sprite.c_str(), Vec2(0, 0), W, H);
        veil->m_opacity = opacity;
        veil->m_help_index = 1;
        veil->load();
        veil->m_scale_x = float(int(W / 29));
        veil->m_scale_y = float(int(H / 29));
        if (sg->add(veil)) {
            g_glass_overlay[0].set(veil);
            made_veil = veil;
        } else {
            delete veil;
        }
    }
    if (!text.empty()) {
        Replica* box = new Replica();
        box->attach(nullptr, 2, text.c_str(), 2.0f);
        box->m_backname.clear();
        box->m_fDensity = box->m_fDensity2 = 0;
        box->m_z = 0;
        box->m_ambient = 1;
        box->m_align = 2;
        box->m_layer = 0;
        box->m_savable = false;
        box->load();
        // Centred by the laid-out text, whatever the box it was attached with.
        const float height = float(box->m_text_height);
        // The box hangs down from its position, so half the height is subtracted: a text 80 high
        // starts at -40 and ends at 40.
        box->position() = box->old_position() = Vec2(0, -height / 2);
        if (sg->add(box)) {
            // The old text is removed after the new one has been accepted, so a failed add leaves
            // the previous text on the screen.
            kill_piece(g_glass_overlay[1]);
            g_glass_overlay[1].set(box);
            made_text = box;
        } else {
            delete box;
        }
    }
    if (ring) {
        if (!live_piece(g_glass_overlay[5])) {
            Body* back = gui_body("brown_li2", Vec2(0, 0), 1, 1);
            back->m_opacity = 0;
            back->load();
            back->m_scale_x = back->m_scale_y = 15;
            // Inserted just before the text, if there is one, so the backdrop does not come after
            // it in the drawing order.
            if (sg->insert(back, live_piece(g_glass_overlay[1]), false))
                g_glass_overlay[5].set(back);
            else
                delete back;
        }
        const float s = 1.3f;
        for (int g = 0; g < 3; ++g) {
            // Groups that are still alive are kept, so repeated calls fill gaps without doubling
            // the rings.
            if (live_piece(g_glass_overlay[2 + g])) continue;
            Body* centre = gui_body("empty", Vec2(0, 0), 1, 1);
            centre->m_superlay = true;
            centre->m_scale_x = centre->m_scale_y = s;
            centre->load();
            if (!sg->add(centre)) {
                delete centre;
                continue;
            }
            g_glass_overlay[2 + g].set(centre);
            for (int j = 0; j < 4; ++j) {
                const float a = float(j) * PI / 2;
                Body* tele = gui_body("tele_ring", Vec2(0, 0), 1, 1);
                tele->set_angle(a);
                tele->m_scale_x = tele->m_scale_y = s;
                tele->load();
                centre->add(tele, 0);
                // With s = 1.3 this is 713, the distance at which the four bars stand to the
                // right, below, to the left and above the centre, each turned by the same angle as
                // its place.
                const float r = 510 * s + 50;
                Body* bar = gui_body("brown_da", Vec2(r * std::cos(a), r * std::sin(a)), 1, 1);
                bar->set_angle(a);
                bar->m_scale_x = 3.125f * s;
                bar->m_scale_y = 31.875f * s * s;
                bar->load();
                centre->add(bar, 0);
            }
            Body* glass = gui_body(g == 0 ? "glass_01" : "glass_02", Vec2(0, 0), 1, 1);
            glass->m_scale_x = glass->m_scale_y = 4 * s;
            glass->load();
            centre->add(glass, 0);
        }
    }
    // With opacity 0 the pieces are put up without holding the game or muting the sound, and a
    // veil that already exists keeps its opacity.
    if (opacity != 0) {
        if (Body* veil = live_piece(g_glass_overlay[0])) veil->m_opacity = opacity;
        // Null holds the game without naming an owner, so a menu that is already named keeps the
        // mode and a later one can still claim it.
        enter_menu(nullptr);
        g_effect_volume = 0;
        g_music_volume = 0;
        g_overlay_fade = fade;
    }
    activate(made_veil);
    activate(made_text);
    return true;
}

bool glass_overlay_shown() {
    return live_piece(g_glass_overlay[0]) != nullptr;
}

void close_glass_overlay() {
    for (Link& l : g_glass_overlay) kill_piece(l);
    // The volumes return to the configured settings, not to what they were before the overlay. The
    // menu mode is not left here; that takes a separate leave_menu call.
    g_effect_volume = SFX_VOLUME;
    g_music_volume = SFX_VOLUME_MUSIC;
    g_overlay_fade = 0;
}
