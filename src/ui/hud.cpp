/*
 * Builds and animates the counters, countdown clock, reward meter, gong text and extra hp bar as
 * bodies in the scene. The counter, clock and meter functions are meant to be called repeatedly: a
 * call that finds its main piece missing creates it, later calls update it, and true means the
 * count or goal is finished. The links and shown values live in g_ui_level. All counter forms
 * share g_hud_counter, and clock and meter share the decor and ring slots, so one form can meet
 * pieces left by another. Coordinates start at the screen's centre with y growing downwards, which
 * puts the top edge at -H / 2.
 */
#include "ui/hud.h"

#include "core/config.h"
#include "core/kernel.h"
#include "core/stage.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "platform/clock.h"
#include "scene/distortion_mesh.h"
#include "scene/render_state.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "scene/sprite.h"
#include "scene/sx.h"
#include "ui/replica.h"
#include "ui/screen_pieces.h"
#include "ui/ui_level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

// These names are references into g_ui_level, so a change made through either one is seen through
// the other.
std::vector<Link>& g_hud_list = g_ui_level.hud.list;
Link& g_hud_counter = g_ui_level.hud.counter;
Link& g_highlight_text = g_ui_level.hud.highlight_text;
Link (&g_hud_gauge)[10] = g_ui_level.hud.gauge;
float& g_meter_level = g_ui_level.hud.meter_level;
int& g_counter_last = g_ui_level.hud.counter_last;
int& g_score_counter_last = g_ui_level.hud.score_counter_last;
float& g_clock_tick_volume = g_ui_level.hud.clock_tick_volume;
float& g_clock_tick_pitch = g_ui_level.hud.clock_tick_pitch;
Link (&g_extra_hp_bar)[4] = g_ui_level.hud.extra_hp_bar;
float (&g_extra_hp_shown)[4] = g_ui_level.hud.extra_hp_shown;
// The fame meter's glow is the halo the renderer draws around the meter body.
float& g_fame_glow = g_meter_flash;

namespace {

constexpr float H = float(LOGICAL_HEIGHT);
constexpr float PI = std::numbers::pi_v<float>;
// The slide-in speed of the gauge pieces, units per second of game time.
constexpr float SLIDE = 90;
// The white of the counters' icons.
const std::string ICON_COLOUR = "{color=4294171009}";

// Indices into g_hud_gauge. The clock uses every slot but METER; the meter uses METER, DECOR and
// the two rings.
enum Gauge { METER = 0, DECOR = 1, MINUTE_RING = 2, SECOND_RING = 3, MINUTE_HAND = 4, SECOND_HAND = 5 };

Node* first_object() {
    SG* sg = SG::instance();
    Node* root = sg ? sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}

float seconds() {
    return float(clock_seconds());
}

// Takes over the body: when it returns false the body is already deleted and the caller must not
// touch it. Without a neighbour the body is added to the scene graph directly instead of being
// inserted relative to one.
bool add_or_drop(Body* b, Node* before) {
    SG* sg = SG::instance();
    const bool ok = sg && (before ? sg->insert(b, before, false) : sg->add(b));
    if (!ok) delete b;
    return ok;
}

// A HUD text box, compiled, at the point: no backdrop or font blend, weightless, in front, centred,
// lit by itself and never saved.
Replica* hud_text_box(const std::string& text, const Vec2& at) {
    Replica* box = new Replica();
    box->attach(nullptr, 2, text.c_str(), 999);
    box->m_backname.clear();
    box->m_fontblend = 0;
    box->set_density(0);
    box->m_z = 0;
    box->m_ambient = 1;
    box->m_align = 2;
    box->m_layer = 0;
    box->m_savable = false;
    box->position() = box->old_position() = at;
    box->load();
    return box;
}

// The counter line's text box with the settings every counter form shares, at the end of the world.
Replica* make_counter_line(const std::string& text, const Vec2& at, float opacity) {
    Replica* box = hud_text_box(text, at);
    box->m_opacity = opacity;
    box->m_glare = 0.2f;
    box->m_glare_ex = 20;
    if (!add_or_drop(box, nullptr)) return nullptr;
    g_hud_counter.set(box);
    return box;
}

// Shows the text on the counter line, making it when missing; compiles only a text that changed.
void counter_text(const std::string& text, const Vec2& at) {
    if (Replica* box = dynamic_cast<Replica*>(live_piece(g_hud_counter))) {
        // A count that changes costs two loads: the frame of the change adds glare tags to the
        // text, and the next frame's text lacks them and differs again. After that the texts match
        // and nothing is compiled.
        if (box->m_text == text) return;
        box->m_text = text;
        box->load();
        return;
    }
    make_counter_line(text, at, 0.5f);
}

// Returns true so that a counter can remove its line and report the end in one statement.
bool counter_done() {
    kill_piece(g_hud_counter);
    return true;
}

std::string icon_row(int n, const std::string& icon, int colour, const std::string& label) {
    std::string text = "@5{scale=1.0}" + ICON_COLOUR;
    for (int i = 0; i < n; ++i) text += icon;
    return text + "{color=" + std::to_string(colour) + "}@5" + label;
}

// Moves the piece down toward its mark at the slide speed, stopping there.
void slide_to(Body* b, float y) {
    if (!b) return;
    // From -350 toward -300 with a frame of 0.1 s the step is min(9, 50) = 9; from -303 it is
    // min(9, 3) = 3, which lands on the mark. A piece already below its mark gets a step of 0 and
    // is not pulled back.
    const float step = std::min(SLIDE * g_game_dt, std::max(0.0f, y - b->position().y));
    b->position().y += step;
    // Both positions move by the same step, so the difference between them is unchanged.
    b->old_position().y += step;
}

Body* gauge_piece(Gauge slot, const char* sprite, const Vec2& at, float w, float h, Node* before) {
    // Whatever held the slot goes first, so a clock or meter built after another gauge does not
    // leave doubles on the screen.
    kill_piece(g_hud_gauge[slot]);
    Body* b = gui_piece(sprite, at, w, h);
    // The gauges hang at the screen's top edge, where the level's lamps seldom reach: lit by themselves,
    // they read in a level without ambient light as in any other.
    b->m_ambient = 1;
    if (slot == MINUTE_RING) {
        b->m_fxwidth = 5;
        b->m_fxwidth_opacity = 0.5f;
    }
    b->load();
    if (!add_or_drop(b, before)) return nullptr;
    g_hud_gauge[slot].set(b);
    return b;
}

// Makes one clock hand, ties it to its ring with a joint and hangs a glowing gem on it. The hand
// is not turned directly: show_clock pushes it with a force on each call. Null means the hand was
// refused; a missing ring or gem still leaves a usable hand.
Body* clock_hand(Gauge slot, const char* sprite, float y, float opacity, Node* before, Body* ring,
                 float radius, float gem_x, bool mirrored) {
    kill_piece(g_hud_gauge[slot]);
    Body* hand = gui_piece(sprite, Vec2(0, y), 112, 40);
    hand->set_shape(0, y, 112, 40, 10, 10, -1);
    hand->old_position() = hand->position();
    hand->m_dump = 3 * hand->m_mass;
    hand->m_fxwidth = 5;
    hand->m_fxwidth_opacity = opacity;
    hand->m_notaproximate = true;
    hand->m_ambient = 1;
    hand->load();
    if (!add_or_drop(hand, before)) return nullptr;
    g_hud_gauge[slot].set(hand);
    // SG::instance() needs no check here, because add_or_drop has just succeeded through it.
    if (ring)
        if (Node* world = SG::instance()->world())
            world->create_joint(ring, hand, 2, radius, 1.0f, 1.0f, 0, 0, 0, 0, 0, 0, 0, 1, false, 1000000,
                                false, nullptr, false);
    Body* gem = gui_piece("clock_gem", Vec2(0, 0), 15, 11);
    gem->set_shape(0, 0, 15, 11, 0, 30, -1);
    gem->m_layer = hand->m_layer;
    gem->m_ambient = 1;
    gem->m_glow = 100;
    gem->m_glowdensity = 5;
    gem->m_glowcolor = int(0x96FF4925u);
    gem->m_glowcounter = 999999;
    if (mirrored) gem->m_scale_x = -gem->m_scale_x;
    gem->load();
    if (hand->add(gem, 0)) {
        gem->position() = gem->old_position() = Vec2(gem_x, 0);
    } else {
        delete gem;
    }
    return hand;
}

// Level and pitch are passed as pointers. For the looping tick show_clock gives the addresses of
// two long-lived globals and goes on changing them; a local variable would not do there.
void play(int category, const char* name, float* level, float* pitch, bool loop) {
    if (SX* sx = SX::instance())
        sx->play_at(category, name, first_object(), 100, 1.0f, level, pitch, &g_effect_volume, loop, false);
}

} // namespace

void clear_hud() {
    while (!g_hud_list.empty()) {
        kill_piece(g_hud_list.back());
        g_hud_list.pop_back();
    }
}

// Appends one sprite tag per digit to the text; a negative number appends nothing.
void digits_markup(std::string& text, int n) {
    if (n < 0) return;
    if (n == 0) {
        text += "{sprite=ziber_0}";
        return;
    }
    // From the millions down: a place the number reaches is written when it holds one digit, so the
    // millions of a number of ten million or more are left out.
    int r = n;
    for (int e = 6, p = 1000000; e >= 0; --e, p /= 10) {
        // The test uses the whole number, not the remainder, so inner zeros are kept: 305 skips
        // every place above the hundreds, then writes 3, 0 and 5.
        if (n < p) continue;
        const int d = r / p;
        r -= d * p;
        // For 12345678 the millions give d = 12, which is not written, but r has already dropped
        // to 345678, so the lower six digits still come out right.
        if (d <= 9) text += "{sprite=ziber_" + std::to_string(d) + "}";
    }
}

// The first call makes a row of dim coins, one for each opponent still to beat, and later calls
// only brighten them. The number of coins is fixed when the row is made.
bool show_opponent_coins(int goal, const std::string& label, int /*colour*/) {
    const int r = goal - STAGE_DEFEATED;
    if (r <= 0) return counter_done();
    Body* box = live_piece(g_hud_counter);
    if (!box) {
        box = make_counter_line("@5{scale=1.0}" + ICON_COLOUR + "@10" + label, Vec2(0, H / 2 - 70), 1.0f);
        if (!box) return false;
        static const char* const KINDS[3] = {"au_", "ar_", "ae_"};
        float x = 0;
        for (int i = 0; i < r; ++i) {
            const int kind = random_int(0, 2);
            // The third kind is limited to numbers 1 to 5, the others go up to 10. The number is
            // padded to two digits, as in au_07.
            const int number = random_int(1, kind == 2 ? 5 : 10);
            char name[16];
            std::snprintf(name, sizeof name, "%s%02d", KINDS[kind], number);
            Body* coin = new Body();
            coin->set_shape(0, 0, 30, 30, 0, 0, 6);
            coin->m_spritename = name;
            coin->m_meta = 0x10000;
            coin->m_layer = 0;
            coin->m_shading = 0.3f;
            coin->m_savable = false;
            coin->load();
            if (!box->add(coin, 1)) {
                delete coin;
                continue;
            }
            const float w = (coin->m_sprite ? coin->m_sprite->width() : 30.0f) * 0.8f;
            // A child's position is in its holder's frame.
            coin->position() = coin->old_position() = Vec2(x + w / 2, 0);
            x += w;
        }
        // The coins were laid out from 0 to the right; shifting by half the total centres them.
        // Three coins 30 wide take 24 each and stand at 12, 36 and 60; with x = 72 they move to
        // -24, 0 and 24.
        for (Node* child : box->m_children)
            if (Body* c = as_body(child)) {
                c->position().x -= x / 2;
                c->old_position().x -= x / 2;
            }
        return false;
    }
    // With two defeated, the first two children are brightened. This is repeated on each call and
    // does no harm to coins already lit.
    int lit = STAGE_DEFEATED;
    for (Node* child : box->m_children) {
        if (lit-- <= 0) break;
        if (Body* c = as_body(child)) c->m_shading = 1.0f;
    }
    return false;
}

bool show_counter(int n, const char* icon, const std::string& label, int colour) {
    // Compared before the stored value is replaced, so only the call that sees a new number adds
    // the flash tags.
    const bool changed = n != g_counter_last;
    g_counter_last = n;
    if (n <= 0) return counter_done();
    std::string text = icon_row(n, icon ? std::string(icon) + " " : std::string(1, char(127)), colour, label);
    if (changed) text += "{glare=1}{glare_ex=50}{glare_timeout=1}";
    counter_text(text, Vec2(0, 10 - H / 2));
    return false;
}

bool show_counter_small(int goal, const std::string& label, int colour) {
    // The flash follows the score, not the number shown: with goal 10 and score 7 there are three
    // icons, and a new goal alone changes their count without a flash.
    const bool changed = STAGE_SCORE != g_score_counter_last;
    g_score_counter_last = STAGE_SCORE;
    const int n = goal - STAGE_SCORE;
    if (n <= 0) return counter_done();
    std::string text = icon_row(n, std::string(1, char(127)), colour, label);
    if (changed) text += "{glare=1}{glare_ex=30}{glare_timeout=1}";
    counter_text(text, Vec2(0, 30 - H / 2));
    return false;
}

// The text line doubles as the sign that the clock is running. Without it the call builds the
// pieces, sets TIMER to T and starts the tick; with it the call moves everything on by one frame.
// T must stay the same between calls, since the fraction left is TIMER / T.
bool show_clock(float T, const std::string& label, int colour) {
    // A countdown of no time is over before it starts (and f below would divide by zero).
    if (T <= 0) return true;
    Replica* line = dynamic_cast<Replica*>(live_piece(g_hud_counter));
    if (!line) {
        // Each piece is inserted relative to the one made before it, starting from the first HUD
        // piece, so the order of these calls sets the stacking. A piece that could not be made
        // gives null, and the next is simply added.
        Node* anchor = g_hud_list.empty() ? nullptr : live_piece(g_hud_list.front());
        Body* decor = gauge_piece(DECOR, "monometer_decor", Vec2(0, -350), 280, 40, anchor);
        Body* minute = gauge_piece(MINUTE_RING, "ring_min", Vec2(0, -385), 158, 158, decor);
        Body* second = gauge_piece(SECOND_RING, "ring_sec", Vec2(0, -385), 255, 255, minute);
        clock_hand(MINUTE_HAND, "clock_arrow2", -405, 0.5f, decor, minute, 20, 39, false);
        clock_hand(SECOND_HAND, "clock_arrow3", -441, 0.75f, minute, second, 56, 43, true);
        make_counter_line("{color=" + std::to_string(colour) + "}@" + label +
                              "{color=" + std::to_string(colour) + "}",
                          Vec2(0, -296), 0.0f);
        TIMER = T;
        g_clock_tick_volume = 1.0f;
        g_clock_tick_pitch = 0.75f;
        play(0, "tic_tac", &g_clock_tick_volume, &g_clock_tick_pitch, true);
        return false;
    }
    // A clock shown after another counter form finds some pieces missing and runs without them.
    slide_to(live_piece(g_hud_gauge[DECOR]), -300);
    slide_to(live_piece(g_hud_gauge[MINUTE_RING]), -315);
    slide_to(live_piece(g_hud_gauge[SECOND_RING]), -315);
    const float f = TIMER / T;
    if (Body* hand = live_piece(g_hud_gauge[MINUTE_HAND])) {
        // The direction swings with the time left. At f = 1 the minute hand is pushed along (1, 0)
        // and the second hand along (-1, 0); as f nears 0 both are pushed along (0, 1), straight
        // down. Multiplying by the mass makes the push independent of how heavy the hand is.
        const float a = -f * PI / 2;
        hand->add_force(Vec2(-std::sin(a), std::cos(a)) * (500 * hand->m_mass));
    }
    if (Body* hand = live_piece(g_hud_gauge[SECOND_HAND])) {
        const float b = f * PI / 2;
        hand->add_force(Vec2(-std::sin(b), std::cos(b)) * (500 * hand->m_mass));
    }
    // The line was made with opacity 0 and needs two seconds of game time to appear fully.
    line->m_opacity = std::min(1.0f, line->m_opacity + 0.5f * g_game_dt);
    TIMER -= g_game_dt;
    if (TIMER <= 0) {
        TIMER = 0;
        // Only the text line is removed here; the gauge pieces stay in their slots.
        return counter_done();
    }
    // One minute is 30 degrees and the scale starts at -90: with 90 seconds left the minute ring
    // stands at 45 - 90 = -45 degrees. The second ring takes the 30 seconds beyond the full minute
    // at 6 degrees each, 180 - 90 = 90.
    if (Body* ring = live_piece(g_hud_gauge[MINUTE_RING])) ring->angle() = TIMER / 60 * PI / 6 - PI / 2;
    if (Body* ring = live_piece(g_hud_gauge[SECOND_RING]))
        ring->angle() = (TIMER - 60 * std::floor(TIMER / 60)) * PI / 30 - PI / 2;
    if (TIMER < 10) {
        const float t = seconds();
        // The pulse deepens as time runs out: at 5 seconds left the glare swings between 0.2 and
        // 0.7, close to zero between 0.2 and almost 1.2.
        line->m_glare = (std::sin(t * (TIMER + 10) * 0.1f) + 1) * (10 - TIMER) * 0.1f * 0.5f + 0.2f;
    }
    if (TIMER > 0.5f) {
        // The tick grows louder and higher toward the end: f = 1 gives volume 0 and pitch 0.75, f
        // = 0.25 gives 1 and 1.125, and near zero they approach 2 and 1.5.
        const float q = std::sqrt(f);
        g_clock_tick_volume = 2 - 2 * q;
        g_clock_tick_pitch = 1.5f - 0.75f * q;
    } else {
        // Negative volumes serve as states in the last half second: -1 once the tick has been
        // ended, -2 once the bell has been played. The -2 keeps the bell from starting again on
        // the following frames.
        if (TIMER < 0.1f && g_clock_tick_volume != -2) {
            play(0, "tic_tac_bell", nullptr, nullptr, false);
            g_clock_tick_volume = -2;
        } else if (g_clock_tick_volume > 0) {
            g_clock_tick_volume = -1;
        }
        g_clock_tick_pitch = 1.5f;
    }
    return false;
}

// Replaces the text shown before; an empty text leaves it standing and returns false. The gong
// sounds even when the scene refuses the box.
bool show_gong_text(const std::string& text, int colour, float scale) {
    if (text.empty()) return false;
    kill_piece(g_highlight_text);
    const std::string markup =
        "{scale=" + std::to_string(int(scale)) + "}{color=" + std::to_string(colour) + "}" + text;
    Replica* box = hud_text_box(markup, Vec2(0, -265));
    box->m_glare = 0.75f;
    box->m_glare_ex = 30;
    box->m_glare_timeout = 2;
    box->m_opacity = 1;
    if (add_or_drop(box, nullptr)) g_highlight_text.set(box);
    play(1, "gong", nullptr, nullptr, false);
    return true;
}

bool show_meter(float goal, const std::string& sprite) {
    Body* body = live_piece(g_hud_gauge[METER]);
    if (!body) {
        kill_piece(g_hud_gauge[METER]);
        body = gui_piece(sprite.c_str(), Vec2(0, -290), 129, 135);
        body->load();
        if (!add_or_drop(body, nullptr)) return false;
        g_hud_gauge[METER].set(body);
        // The renderer draws the liquid and the halo with this body.
        g_meter_target.set(body);
        Body* decor = gauge_piece(DECOR, "monometer_decor", Vec2(0, -350), 280, 40, body);
        Body* minute = gauge_piece(MINUTE_RING, "ring_min", Vec2(0, -385), 158, 158, decor);
        gauge_piece(SECOND_RING, "ring_sec", Vec2(0, -385), 255, 255, minute);
        return false;
    }
    if (STAGE_REWARD >= goal) {
        // The surplus carries over to the next goal: with goal 100 a reward of 130 leaves 30.
        STAGE_REWARD -= goal;
        for (Link& piece : g_hud_gauge) kill_piece(piece);
        return true;
    }
    slide_to(body, -220);
    slide_to(live_piece(g_hud_gauge[DECOR]), -300);
    slide_to(live_piece(g_hud_gauge[MINUTE_RING]), -315);
    slide_to(live_piece(g_hud_gauge[SECOND_RING]), -315);
    if (Body* ring = live_piece(g_hud_gauge[MINUTE_RING])) ring->angle() -= 0.1f * g_game_dt;
    if (g_fame_glow > 0) g_fame_glow = std::max(0.0f, g_fame_glow - g_game_dt);
    DistortionMesh* mesh =
        g_resources ? g_resources->get_distortion_mesh((sprite + "_red").c_str()) : nullptr;
    g_meter_mesh = mesh;
    // The shown level follows the reward instead of jumping: for goal 100 it rises by 10 a second
    // and falls by 30, and min and max stop it exactly at the reward.
    if (STAGE_REWARD > g_meter_level)
        g_meter_level = std::min(STAGE_REWARD, g_meter_level + g_game_dt * goal * 0.1f);
    else
        g_meter_level = std::max(STAGE_REWARD, g_meter_level - g_game_dt * goal * 0.3f);
    // Past this point the goal is a divisor and the mesh is written to, so both must be valid.
    if (!mesh || goal <= 0) return false;

    const float f = g_meter_level / goal;
    const float s = std::clamp(g_shake.x, 0.0f, 3.0f);
    const float t = seconds();
    // L is the fill level with a slow swell of up to 7.5 percent: f = 0.5 moves between about 0.46
    // and 0.54. The clamp keeps a nearly full meter from rising over the rim.
    const float L = std::clamp(f * (1 + 0.075f * std::sin(t)), 0.0f, 1.0f);
    const float a = L == 0 ? 0 : L < 0.2f ? std::sin(L * PI) : 1.0f;
    const float sinL = std::abs(std::sin(L * PI));
    mesh->clear(0xFFFFFFFF, 0.5f);
    const float Wm = mesh->width(), Hm = mesh->height();
    // The limits match the divisors 9 and 49 below: column 9 falls on the right edge and row 49 on
    // the bottom edge, and a larger mesh would be stretched beyond them.
    const int columns = std::min(mesh->columns(), 10), rows = std::min(mesh->rows(), 50);
    const float surface = (1 - L) * Hm - Hm / 2;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            float x = float(c) * Wm / 9 - Wm / 2;
            // v is the row's height as a fraction, 1 at the top row and 0 at the bottom one, so it
            // can be compared with L.
            const float v = 1 - float(r) / 49;
            float y = (1 - v) * Hm - Hm / 2;
            // Rows above the level are folded down onto the surface line and rippled. Below half
            // full, rows wider than the surface are also narrowed to it: at L = 0.25 the middle
            // row has its x multiplied by 0.707. The divisor cannot be zero, since sinv is greater
            // than sinL, which is at least 0.
            if (v > L) {
                const float sinv = std::abs(std::sin(v * PI));
                if (L < 0.5f && sinv > sinL) x = x * sinL / sinv;
                y = surface - 0.1f * a * std::cos(0.02880733f * x) * ((1 - f) * 50 - float(r));
            } else if (x * x + y * y < 1600) {
                const float d = std::sqrt(x * x + y * y);
                x += 3 * std::sin(0.1f * float(r) + t);
                if (s != 0) {
                    // Measured again because the sway has just moved x; the check below avoids
                    // dividing by zero at the centre. With s at its limit of 3 the push reaches 9
                    // units.
                    const float len = std::sqrt(x * x + y * y);
                    if (len > 0) {
                        const float push = s * 3 * std::sin(30 * (0.6f * d + t));
                        x += x / len * push;
                        y += y / len * push;
                    }
                }
            }
            mesh->set_displacement(c, r, x, y, 2);
        }
    return false;
}

// Slot 0 links the body the bar was opened for, not a piece of the bar, so it is only let go;
// slots 1 to 3 are removed from the screen.
void kill_extra_hp_bar() {
    for (int i = 1; i < 4; ++i) kill_piece(g_extra_hp_bar[i]);
    g_extra_hp_bar[0].set(nullptr);
    for (float& v : g_extra_hp_shown) v = 0;
}

bool show_extra_hp_bar(Body* body) {
    if (!body) return false;
    if (live_piece(g_extra_hp_bar[1]) || live_piece(g_extra_hp_bar[2]) || live_piece(g_extra_hp_bar[3]))
        kill_extra_hp_bar();
    // Must come after the removal above, which clears slot 0.
    g_extra_hp_bar[0].set(body);
    // The centre lies 124 units above the top edge. With a height of 96 the decor ends 76 units
    // above it, so the bar starts out of view.
    const float y0 = 50 - H / 2 - 174;
    auto piece = [](const char* sprite, const Vec2& at, float w, float h) {
        Body* b = gui_piece(sprite, at, w, h);
        b->m_ambient = 1;
        b->m_help_index = 1;
        return b;
    };
    Body* decor = piece("extrahpbar_decor", Vec2(0, y0), 174, 96);
    decor->m_fxwidth = 10;
    decor->m_fxwidth_opacity = 0.5f;
    decor->load();
    if (!add_or_drop(decor, nullptr)) return true;
    g_extra_hp_bar[1].set(decor);
    Body* back = piece("extrahpbar_back", Vec2(-57, y0), 115, 21);
    Body* fill = piece("extrahpbar_patron", Vec2(-57, y0), 115, 21);
    Body* over = piece("extrahpbar_decor", Vec2(0, y0), 174, 96);
    // The decor holds these three, added from back to front with the fill between the others. A
    // refused fill is set to null so that slot 2 does not link a deleted body.
    for (Body* b : {back, fill, over}) {
        b->load();
        if (!decor->add(b, 0)) {
            delete b;
            if (b == fill) fill = nullptr;
        }
    }
    g_extra_hp_bar[2].set(fill);
    Body* gauge = piece("monometer_decor", Vec2(0, y0 + 20), 276, 55);
    gauge->m_fxwidth = 10;
    gauge->m_fxwidth_opacity = 0.75f;
    gauge->load();
    if (add_or_drop(gauge, decor)) g_extra_hp_bar[3].set(gauge);
    for (float& v : g_extra_hp_shown) v = 0;
    return true;
}
