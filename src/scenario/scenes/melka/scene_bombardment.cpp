#include "scenario/scene_interface.h"
#include "scenario/campaign/melka.h"

// MELKA's siege, the bombardment: for a minute stones, columns and logs fall around the side entry, saw
// copters keep coming in there and go for the player, and townsfolk cross the ground in four streams.
// When the clock runs out every saw copter left is destroyed and the assault is won. Every visit plays
// the whole bombardment; the scene keeps no part of its own.
namespace {

using namespace siege_bombardment;

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the anchors A0 to A8 in their order; a missing one keeps its place, empty.
std::vector<Link>& anchors = LIST9;
// LIST5, LIST4, LIST7, LIST2: the figures of streams A, B, C and D.
std::vector<Link>& stream_a = LIST5;
std::vector<Link>& stream_b = LIST4;
std::vector<Link>& stream_c = LIST7;
std::vector<Link>& stream_d = LIST2;
// LIST6: the saw copters.
std::vector<Link>& saws = LIST6;

enum Anchor { A0, A1, A2, A3, A4, A5, A6, A7, A8 };
constexpr int CAPTION = 2; // 210's line of the siege captions
constexpr float BOMBARDMENT_SECONDS = 60;
constexpr unsigned CLOCK_COLOUR = 0xFF74CD24;
constexpr const char* NEXT = "MELKA_assault4.seria";
// A stream grows while it holds fewer figures than this.
constexpr size_t STREAM_SIZE = 3;
constexpr int SCORED = 3;

Link anchor(Anchor a) {
    return siege_entry(anchors, a);
}

void build() {
    anchors.clear();
    stream_a.clear();
    for (int64_t id : ANCHORS) anchors.emplace_back(level_object(id));
    g_camera = link_position(anchor(A0));
    siege_load_player(g_camera, nullptr);
    if (Body* b = as_body(siege_player().get())) b->m_shock_value = 0;
    release_players(true);
    start_crowd(0);
    DAY_TIME = 11;
    siege_open_stage(10);
    NEXT_LEVEL = NEXT;
    LEVEL_INIT = true;
}

// A piece of the wall falls from over the side entry: its kind drawn from the table, turned at random
// with a slight spin, already falling at 10 a step.
void falling_piece() {
    const Vec2 at = link_position(anchor(A1)) + Vec2(random_float(-200, 200), 0);
    const FallingPiece& kind = PIECES[random_int(0, 4)];
    Body* piece = new Body();
    piece->m_effect_type = 5;
    piece->set_shape(at.x, at.y, kind.width, kind.height, kind.density, 0, -1);
    piece->m_spritename = kind.sprite;
    if (kind.rim) {
        piece->m_fxwidth = 2.0f;
        piece->m_fxwidth_opacity = 0.65f;
    }
    piece->m_meta = kind.meta;
    const float a = random_float(-1.57f, 1.57f);
    piece->old_angle() = a;
    piece->angle() = a;
    piece->old_angle() -= random_float(-0.1f, 0.1f);
    piece->old_position().y -= 10;
    piece->load();
    piece->m_sharpness = 1.0f;
    if (!sg_add(piece, 0)) delete piece;
}

// One figure of a stream at its start when the frame's draw is above the stream's threshold.
void grow(std::vector<Link>& stream, Anchor start, int tier, float r, float threshold) {
    if (stream.size() >= STREAM_SIZE || r <= threshold) return;
    siege_figure(stream, anchor(start), tier);
}

// One frame of the bombardment: one draw serves every test of the frame. With the game paused no piece
// falls and no figure is made, but saw copters still come in.
void bombardment() {
    const float r = random_float(0, 1);
    if (g_game_dt != 0) {
        if (r > 0.995f) falling_piece();
        grow(stream_a, A5, TOWNSFOLK, r, 0.991f);
        grow(stream_b, A6, TOWNSFOLK, r, 0.995f);
        grow(stream_c, A7, SOLDIERS, r, 0.995f);
        grow(stream_d, A8, SOLDIERS, r, 0.995f);
    }
    group_approach(stream_a, anchor(A8), 30, 5, nullptr);
    group_approach(stream_b, anchor(A4), 30, 5, nullptr);
    group_approach(stream_c, anchor(A3), 30, 5, nullptr);
    group_approach(stream_d, anchor(A6), 30, 5, nullptr);
    if ((saws.size() < 3 && r > 0.992f) || (saws.size() >= 3 && r > 0.998f)) {
        const Vec2 at = link_position(anchor(A1)) + Vec2(random_float(-100, 100), 0);
        saws.emplace_back(make_copter_saw(at, 3, 0.7f, 1.2f, 0.8f, 1.0f, nullptr));
    }
    // Drops the beaten saw copters and sends the others at the player.
    prune_wave(saws, siege_player(), true, 100, false);
}

void steps(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (siege_veil(CAPTION)) r.m_step = 1;
        break;
    case 1:
        bombardment();
        if (show_clock(BOMBARDMENT_SECONDS, dialog_text(dialog_lines::PIT_CLOCK, 0), int(CLOCK_COLOUR))) {
            for (const Link& saw : saws)
                if (Body* b = as_body(saw.get())) b->destroy();
            r.m_step = 2;
        }
        break;
    case 2:
        if (siege_victory(anchor(A1))) r.m_step = SCORED;
        break;
    case SCORED:
        score_it(NEXT, 5.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_bombardment(Script_ID& record) {
    if (!LEVEL_INIT) build();
    steps(record);
    crowd_rhythm(g_excitement);
}
