/*
 * Draws text boxes: speech bubbles, tooltips, help and dialogs, with an optional stretched
 * background, a frame and a talking portrait. Loading builds the background mesh and then compiles
 * the text; on the way the markup tags change fields, move the running layout and append drawing
 * codes to m_str. The render step then reads those results, places a box beside its owner when it
 * has one, and runs its lifetime down by real time until it asks the scene to kill it. The text
 * sizes found while compiling drive the placing, the hit test and the background, so a changed
 * text must be compiled again before they are used.
 */
#include "ui/replica.h"

#include "core/kernel.h"
#include "core/log.h"
#include "core/property.h"
#include "engine/engine.h"
#include "scene/distortion_mesh.h"
#include "scene/draw_context.h"
#include "scene/font.h"
#include "scene/font_table.h"
#include "scene/hooks.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sky_math.h"
#include "scene/sound_levels.h"
#include "scene/sprite.h"
#include "scene/sx.h"
#include "ui/dm.h"
#include "ui/hooks.h"
#include "ui/menu_actions.h"
#include "ui/ui_level.h"

#include <algorithm>
#include <cmath>

// Another name for the link kept in g_ui_level, not a second link, so a change through either one
// is seen by both.
Link& g_speech_bubble = g_ui_level.speech_bubble;

namespace {

constexpr float PI = 3.14159265f;
// A glare of a text from a file or a dialog line cannot hold the frame for ever: at most this many copies
// (a changed HUD counter draws 51).
constexpr int MAX_GLARE_COPIES = 255;
// Sheets of portraits are this wide; each portrait has four frames.
constexpr int SHEET_WIDTH = 512;

Vec2 screen_size() {
    return g_screen_center * 2.0f;
}

Sprite* sprite_named(const char* name) {
    return g_resources ? g_resources->get_sprite(name) : nullptr;
}

// Without an engine this and random_int return the lower bound, so callers still get a value
// inside their range.
float random_float(float a, float b) {
    return g_engine ? g_engine->random_float(a, b) : a;
}

int random_int(int a, int b) {
    return g_engine ? g_engine->random_int(a, b) : a;
}

// How long the eyes keep a frame, by mood and frame.
float eye_time(int mood, int frame) {
    struct Range {
        float lo, hi;
    };
    // Rows are moods and columns are frames, in seconds. In mood 1, for example, frame 2 is held
    // for 0.5 to 4 seconds but frame 1 for at most 0.2.
    static const Range table[5][4] = {
        {{0.1f, 2.0f}, {0.1f, 0.2f}, {0.1f, 1.0f}, {0.1f, 1.0f}},
        {{0.6f, 1.0f}, {0.1f, 0.2f}, {0.5f, 4.0f}, {0.6f, 1.0f}},
        {{0.1f, 0.8f}, {0.5f, 3.0f}, {0.1f, 0.8f}, {0.1f, 0.8f}},
        {{0.1f, 1.0f}, {0.1f, 0.2f}, {0.1f, 1.0f}, {0.5f, 4.0f}},
        {{0.1f, 0.8f}, {0.1f, 0.2f}, {0.1f, 0.8f}, {0.5f, 3.0f}},
    };
    // The frame is wrapped into 0..3, but the mood is used as it comes, so the caller must keep it
    // within 0..4, as draw_face does.
    const Range& r = table[mood][frame & 3];
    return random_float(r.lo, r.hi);
}

// Where the box goes from a point seen from the centre: toward the middle of the screen and away from
// the edges.
Vec2 away_from_edges(const Vec2& d, bool no_x) {
    // Left of the centre the box goes fully right. On the right side the cosine turns it
    // gradually: 1 at the centre, 0 halfway to the edge, -1 at the edge. With a screen 800 wide,
    // d.x = 200 gives cos(PI / 2) = 0.
    const Vec2 screen = screen_size();
    Vec2 dir;
    dir.x = no_x ? 0.0f : d.x < 0 ? 1.0f : std::cos(PI * d.x / (screen.x * 0.5f));
    // The vertical rule is the same with the sign turned, since y grows downward: up from the
    // centre and the lower half, and down near the top edge.
    dir.y = d.y > 0 ? -1.0f : -std::cos(PI * d.y / (screen.y * 0.5f));
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    if (len > 0) dir = dir * (1.0f / len);
    return dir;
}

} // namespace

// Portrait numbers run on through four sheets, and each branch brings n back to a 1-based number
// within its sheet. Portrait 12 becomes number 2 of face2, so its four frames start at cell 4.
// Zero and negative numbers mean no portrait and leave `out` untouched.
bool portrait_cell(int n, PortraitCell& out) {
    if (n <= 0) return false;
    if (n <= 10) {
        out = {"face", 67, 67, 0.5f, 0};
    } else if (n <= 22) {
        out = {"face2", 67, 67, 0.5f, 0};
        n -= 10;
    } else if (n <= 34) {
        out = {"face3", 67, 67, 0.5f, 0};
        n -= 22;
    } else {
        // The cells here are larger, so only three fit across a 512 wide sheet instead of seven.
        // The eyes' share of the height is 0.35 instead of a half.
        out = {"face4", 157, 153, 0.35f, 0};
        n -= 34;
    }
    // Frames are numbered from 4n - 3, the first frame of the sheet being number 1.
    out.first_cell = 4 * n - 4;
    return true;
}

Replica::Replica() {
    m_z = 1.0f;
    m_fontid = 0;
    m_color = 0xFF3F2711;
    m_click_delay = 0;
    declare_class(this);
}

// The back mesh is not copied, because each box deletes its own; the copy gets one when load()
// runs.
Replica::Replica(const Replica& o) : Button(o) {
    declare_class(this);
    m_z = 1.0f;
    m_lifetime = o.m_lifetime;
    m_slide = o.m_slide;
    m_backname = o.m_backname;
    m_forename = o.m_forename;
    m_portray = o.m_portray;
    m_eye_frame = o.m_eye_frame;
    m_mouth_frame = o.m_mouth_frame;
    m_background = o.m_background;
    m_portray_scale = o.m_portray_scale;
    m_monoring = o.m_monoring;
    m_dialog = o.m_dialog;
    // The dialog pointer is shared with the source, so the dialog is told about the new box as
    // well.
    if (m_dialog) m_dialog->own_box(this);
    m_close_on_click = o.m_close_on_click;
}

// The shared bubble link is cleared only while it still points at this box, so a bubble opened
// later keeps its place.
Replica::~Replica() {
    delete m_back_mesh;
    if (g_speech_bubble.get() == this) g_speech_bubble.set(nullptr);
}

// The properties hold the addresses of this object's own members, so each object, a copy included,
// needs its own set.
void Replica::declare_properties() {
    m_classname = "Replica";
    m_code = CODE;
    add_property(new FloatProperty("m_lifetime", &m_lifetime));
    add_property(new FloatProperty("m_slide", &m_slide));
    add_property(new StringProperty("m_backname", &m_backname));
    add_property(new StringProperty("m_forename", &m_forename));
    add_property(new IntProperty("m_portray", &m_portray));
    add_property(new IntProperty("m_background", &m_background));
    add_property(new FloatProperty("m_portray_scale", &m_portray_scale));
    add_property(new BoolProperty("m_monoring", &m_monoring));
}

// Ties the box to `object` and starts it at that object's origin in world space; with a null
// object it has no owner and starts at (0, 0). Limits such as m_maxlength are set between this
// call and load(), because load() lays the text out. A time tag in the text then overrides the
// lifetime given here.
void Replica::attach(Body* object, int font_id, const char* text, float lifetime) {
    Vec2 p(0, 0);
    if (object) object->local_to_world(p);
    m_owner.set(object);
    setup(p.x, p.y, 20, 20, "", "", "", font_id, 1.0f, "", text);
    m_lifetime = lifetime;
}

void Replica::set_text() {
    m_text_width = m_text_height = 0;
    compile_text(m_text);
}

// Can be run again on a loaded box: the old children go first, otherwise a cancelok tag would add
// a second pair of buttons.
bool Replica::load() {
    while (!m_children.empty()) {
        Node* child = m_children.front();
        if (Node* removed = Node::remove(child)) {
            delete removed;
        } else {
            // The child was not taken out by remove, so it is dropped from the list by hand;
            // otherwise the loop would meet the same front child for ever.
            m_children.pop_front();
            delete child;
        }
    }
    delete m_back_mesh;
    m_back_mesh = nullptr;
    if (!m_backname.empty()) {
        if (DistortionMesh* mesh =
                g_resources ? g_resources->get_distortion_mesh(m_backname.c_str()) : nullptr)
            m_back_mesh = new DistortionMesh(*mesh);
        else
            Log::write(0, 1, "Texture load failed (parce_color_string)");
    }
    m_foresprite = nullptr;
    if (!m_forename.empty()) {
        m_foresprite = sprite_named(m_forename.c_str());
        if (!m_foresprite)
            Log::write(0, 3, "ERROR: Replica::load can't get m_foresprite = %s", m_forename.c_str());
    }
    // The text comes after the mesh, because compile_text stretches the mesh to the measured text.
    set_text();
    return Button::load();
}

// The mesh is stretched after the base class has laid out the text, so a mesh swapped in by a back
// tag is sized too. The outer strips stay 8 wide and the middle takes the rest: text 100 wide puts
// the columns at 0, 8, 114 and 122. A mesh with fewer than four columns or rows is left alone.
bool Replica::compile_text(const std::string& text) {
    if (!Button::compile_text(text)) return false;
    if (m_back_mesh && m_back_mesh->columns() >= 4 && m_back_mesh->rows() >= 4) {
        const float xs[4] = {0, 8, float(m_text_width + 14), float(m_text_width + 22)};
        const float ys[4] = {0, 8, float(m_text_height + 14), float(m_text_height + 22)};
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                m_back_mesh->set_displacement(col, row, xs[col], ys[row], DISP_TOPLEFT);
    }
    return true;
}

// Runs in the middle of the layout, so the buttons go below the lines finished so far, at the
// right end of the widest one. With a widest line of 200, x0 is 100, cancel lands at 60 and ok at
// 85. The positions are in the box's own space, as hit_test expects for children.
void Replica::add_dialog_buttons() {
    const TextLayout& L = m_layout;
    const float y0 = m_centered ? float(L.text_height) / 2 : float(L.text_height);
    const float x0 = float(L.widest_pen) / 2;
    struct Kind {
        const char* free;
        const char* focus;
        const char* click;
        int action;
        float x;
    };
    const Kind kinds[2] = {{"cancel_free", "cancel_focus", "cancel_click", 0, x0 - 40},
                           {"ok_free", "ok_focus", "ok_click", 1, x0 - 15}};
    for (const Kind& k : kinds) {
        Button* b = new Button();
        b->setup(0, 0, 25, 25, k.free, k.focus, k.click, 2, 1.0f, "MENUE_DIALOG", "");
        b->m_action = k.action;
        if (!add(b, 0)) {
            // The box did not take the button, so it is still owned here and must be deleted.
            delete b;
            continue;
        }
        b->position() = b->old_position() = Vec2(k.x, y0);
        b->m_color = 0;
        b->m_z = 1.0f;
        b->m_gui = m_gui;
        b->load();
    }
}

// Handles one markup tag and returns false for one it doesn't know or a picture it can't get. Tags
// that matter while drawing are written into m_str as an escape, a code and its value bytes; the
// layout L is moved at the same time, so that measuring and drawing agree.
bool Replica::on_tag(const std::string& key, const std::string& value) {
    TextLayout& L = m_layout;
    auto emit = [&](std::initializer_list<int> bytes) {
        m_str.push_back(RT_ESCAPE);
        for (int b : bytes) m_str.push_back(char(b & 0xFF));
    };
    if (key == "color") {
        const uint32_t c = uint32_t(markup_int(value));
        emit({RT_COLOR, int(c >> 24), int(c >> 16), int(c >> 8), int(c)});
    } else if (key == "name") {
        m_name = value;
    } else if (key == "monoring") {
        m_monoring = true;
    } else if (key == "max") {
        m_maxlength = markup_int(value);
        L.line_limit = m_maxlength;
    } else if (key == "auto") {
        // The fill is read back from the whole number that goes into the code byte, so the layout
        // works with the same rounded value as the drawing.
        const int b = text_trunc(markup_clamp((1.0f - markup_float(value)) * 100.0f));
        L.fill = float(b) * 0.01f;
        emit({RT_FILL, b});
    } else if (key == "demax") {
        // Lifts the limit for the rest of this layout only; m_maxlength keeps its value.
        L.line_limit = 0;
    } else if (key == "click_delay") {
        m_click_delay = markup_float(value);
    } else if (key == "track") {
        // The code byte carries -100..155; the layout keeps to what the drawing will do.
        const int t = std::clamp(markup_int(value), -100, 155);
        // The shift by 100 makes a negative tracking fit an unsigned byte: -20 travels as 80.
        L.tracking = t;
        emit({RT_TRACK, t + 100});
    } else if (key == "align") {
        L.align = markup_int(value) & 0xFF;
    } else if (key == "scale") {
        const float s = markup_clamp(markup_float(value) * 10.0f);
        L.font_scale = s * 0.1f;
        // The line height only grows here, so a smaller scale later in the line cannot cut off
        // larger letters before it.
        L.line_height = std::max(L.line_height, text_trunc(L.font_scale * L.font->height() * 0.25f));
        emit({RT_SCALE, text_trunc(s)});
    } else if (key == "font") {
        const int n = markup_int(value) & 0xFF;
        Font* old = L.font;
        if (Font* f = get_font(n, old->scale() * 4.0f, old->blend_mode(), old->color())) L.font = f;
        emit({RT_FONT, n});
    } else if (key == "blend") {
        emit({RT_BLEND, markup_int(value) & 0xFF});
    } else if (key == "obj_scale") {
        const float s = markup_clamp(markup_float(value) * 100.0f);
        L.obj_scale = s * 0.01f;
        emit({RT_OBJ_SCALE, text_trunc(s)});
    } else if (key == "obj_rotate") {
        const float r = markup_clamp(markup_float(value) * 100.0f);
        L.obj_rotation = r * 0.01f;
        emit({RT_OBJ_ROTATE, text_trunc(r)});
    } else if (key == "time") {
        m_lifetime = markup_float(value);
    } else if (key == "glare") {
        m_glare = markup_float(value);
    } else if (key == "glare_ex") {
        m_glare_ex = markup_float(value);
    } else if (key == "glare_timeout") {
        m_glare_timeout = markup_float(value);
    } else if (key == "sound") {
        // The sound starts while the text is being compiled, not when it is drawn, so setting the
        // same text again plays it again. The crowd's cheer below works the same way.
        if (SX* sx = SX::instance()) {
            const std::string name = sx->pick_variant(value);
            sx->play_at(2, name.c_str(), first_scene_object(), 70, 1.0f, nullptr, nullptr, &g_effect_volume,
                        false, false);
        }
    } else if (key == "crowd_won") {
        if (g_crowd_hooks.crowd_cheer) g_crowd_hooks.crowd_cheer(markup_float(value));
    } else if (key == "emo") {
        m_emo = text_trunc(markup_float(value));
    } else if (key == "sprite" || key == "animation") {
        const bool animation = key == "animation";
        Sprite* sprite = nullptr;
        if (g_resources) {
            if (animation) {
                Animation* a = g_resources->get_animation(value.c_str());
                if (a) a->play();
                sprite = a;
            } else {
                sprite = g_resources->get_sprite(value.c_str());
            }
        }
        if (!sprite) return false;
        const size_t index = m_text_sprites.size();
        // The code carries the index in two bytes, high byte first, so 300 travels as 1 and 44. A
        // larger index could not be written.
        if (index > 0xFFFF) return false;
        m_text_sprites.push_back(sprite);
        const float h = sprite->height(), w = sprite->width(), hy = sprite->hotspot_y();
        // The sprite's hotspot sits at half the line height, which is `a`. With a = 10, a sprite
        // 40 high and its hotspot at 20, b = 30 reaches below the top of the line and c = 10 rises
        // above it; together they make up the sprite's height.
        const int a = text_trunc(L.font_scale * L.font->height() * 0.125f);
        const int b = text_trunc((h - hy) * L.obj_scale + float(a));
        L.line_height = std::max(L.line_height, b);
        const int c = text_trunc(L.obj_scale * h - float(b));
        L.rise = std::max(L.rise, c);
        L.pen_x += text_trunc(L.obj_scale * w) + (animation ? 0 : L.tracking);
        L.content = true;
        emit({animation ? RT_ANIMATION : RT_SPRITE, int(index >> 8), int(index & 0xFF)});
    } else if (key == "cancelok") {
        add_dialog_buttons();
        L.line_height = std::max(L.line_height, 20);
    } else if (key == "foresprite") {
        m_forename = value;
        m_foresprite = sprite_named(value.c_str());
    } else if (key == "baget") {
        m_bagetname = value;
    } else if (key == "back") {
        // Replaces the mesh at once, but leaves its size to compile_text, which stretches it once
        // the whole text is measured. An empty value means no background.
        m_backname = value;
        delete m_back_mesh;
        m_back_mesh = nullptr;
        if (value.empty()) {
            m_border = 0;
        } else if (DistortionMesh* mesh =
                       g_resources ? g_resources->get_distortion_mesh(value.c_str()) : nullptr) {
            m_back_mesh = new DistortionMesh(*mesh);
        } else {
            Log::write(0, 1, "Texture load failed (parce_color_string)");
        }
    } else if (key == "backcolor") {
        m_color = uint32_t(markup_int(value));
    } else {
        return false;
    }
    return true;
}

void Replica::update_effects() {
    Button::update_effects();
    // Stops at exactly 0, which click() relies on: it refuses clicks while the delay is anything
    // else.
    m_click_delay = std::max(0.0f, m_click_delay - g_real_dt);
}

void Replica::click(bool flag, InputDevice* device) {
    if (m_click_delay != 0) return;
    Button::click(flag, device);
    if (m_close_on_click && m_dialog) m_dialog->next(flag);
}

// The menu gets the result while the box is still in place. The dialog pointer is read before the
// kill, so nothing of the box is needed afterwards, and then the dialog moves on.
void Replica::close(int result) {
    menu_dialog_result(this, result);
    Dialog* dialog = m_dialog;
    if (SG* sg = SG::instance()) sg->kill(this);
    if (dialog) dialog->next(result != 0);
}

// A box with an owner, or without measured text, is never hit. The area is the text plus 12 on
// each side when there is a background, and it starts at the origin or is centred on it, as in
// render(). Children are tried last to first, and only for points inside this area.
Node* Replica::hit_test(const Vec2& point, bool from_screen, bool only_with_help) {
    if (!m_owner.is_null() || m_text_width == 0 || m_text_height == 0) return nullptr;
    Vec2 p = point;
    if (from_screen) screen_to_world(p);
    world_to_local(p);
    const float k = m_back_mesh ? 12.0f : 0.0f;
    const float bw = float(m_text_width) + 2 * k, bh = float(m_text_height) + 2 * k;
    const float top = m_centered ? -bh / 2 : 0.0f;
    if (!(-bw / 2 < p.x && p.x < bw / 2 && top < p.y && p.y < top + bh)) return nullptr;
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if (Node* hit = (*it)->hit_test(p, false, only_with_help)) return hit;
    return this;
}

// A triangle with its tip at `from` and a base 20 wide centred on `to`. The angle puts the base
// square to the line between them: with the tip straight below, theta is 0 and the base lies
// level.
void Replica::draw_tail(const Vec2& from, const Vec2& to) const {
    if (!g_engine || !DrawScope::draws()) return;
    const Vec2 d = from - to;
    const float theta = -std::atan2(d.x, d.y);
    const Vec2 half(10 * std::cos(theta), 10 * std::sin(theta));
    Engine::Triple t;
    const Vec2 pts[3] = {from, to + half, to - half};
    for (int i = 0; i < 3; ++i) {
        t.v[i].x = pts[i].x;
        t.v[i].y = pts[i].y;
        t.v[i].z = 0.5f;
        t.v[i].col = m_color;
    }
    t.tex = 0;
    t.blend = BLEND_ALPHABLEND;
    g_engine->gfx_render_triple(&t);
}

// Builds the face from two frames of one portrait: the upper part from the eye frame and the lower
// part from the mouth frame, each with its own timer, so that blinking and talking don't move
// together.
void Replica::draw_face(float x, float y, float rotation) {
    PortraitCell cell;
    if (!portrait_cell(m_portray, cell)) return;
    Sprite* sheet = sprite_named(cell.sheet);
    if (m_eye_timer <= 0) {
        m_eye_frame = random_int(0, 3);
        // A mood outside 0..4 sets no time, so the eyes pick a new frame at each draw.
        if (m_emo >= 0 && m_emo <= 4) m_eye_timer = eye_time(m_emo, m_eye_frame);
    } else {
        m_eye_timer -= g_real_dt;
    }
    if (m_mouth_timer <= 0) {
        m_mouth_frame = random_int(0, 3);
        m_mouth_timer = random_float(0.07f, 0.2f);
    } else {
        m_mouth_timer -= g_real_dt;
    }
    if (!sheet) return;
    const int columns = std::max(1, SHEET_WIDTH / cell.cell_w);
    const float sx = sheet->x(), sy = sheet->y(), sw = sheet->width(), sh = sheet->height();
    const float hx = sheet->hotspot_x(), hy = sheet->hotspot_y();
    const float upper_h = cell.upper * float(cell.cell_h);
    // Cells are counted along the rows. With seven columns of 67, index 9 is column 2 of row 1, at
    // 134, 67 from the sheet's corner.
    auto cell_origin = [&](int frame, float& cx, float& cy) {
        const int index = cell.first_cell + frame;
        cx = sx + float((index % columns) * cell.cell_w);
        cy = sy + float((index / columns) * cell.cell_h);
    };
    float cx, cy;
    cell_origin(m_eye_frame, cx, cy);
    sheet->set_texture_rect(cx, cy, float(cell.cell_w), upper_h);
    sheet->set_hotspot(float(cell.cell_w) * 0.5f, float(cell.cell_h) * 0.5f);
    sheet->render_ex(x, y, rotation, m_portray_scale);
    cell_origin(m_mouth_frame, cx, cy);
    sheet->set_texture_rect(cx, cy + upper_h, float(cell.cell_w), float(cell.cell_h) - upper_h);
    // Moving the hotspot up by the height of the eye part makes the two pieces meet: both are
    // drawn at the same point and turn about the middle of the whole cell.
    sheet->set_hotspot(float(cell.cell_w) * 0.5f, float(cell.cell_h) * 0.5f - upper_h);
    sheet->render_ex(x, y, rotation, m_portray_scale);
    // The sheet's own rectangle and hotspot must come back, because the next draw reads them as
    // the base for its cells.
    sheet->set_texture_rect(sx, sy, sw, sh);
    sheet->set_hotspot(hx, hy);
}

bool Replica::render() {
    // While the teleport ring moves a box neither shows nor runs down.
    if (g_stage_view_hooks.teleport_ring_busy && g_stage_view_hooks.teleport_ring_busy()) return true;
    float o = m_opacity;
    const Vec2 screen = screen_size();
    const Vec2 centre = m_gui ? g_screen_center : g_view_center;
    // A box without a background fades in its last two seconds: the draw multiplies its opacity by
    // half the time left, 0.5 with one second to go. The lifetime can end slightly below zero,
    // hence the fabs.
    if (m_lifetime < 2 && !m_back_mesh) {
        o = std::fabs(m_lifetime) * o * 0.5f;
        m_opacity = o;
    }
    // A glare of 1 is gone after m_glare_timeout seconds; with a timeout of 0 it stays.
    if (m_glare != 0 && m_glare_timeout != 0) m_glare = std::max(0.0f, m_glare - g_real_dt / m_glare_timeout);

    Body* owner = as_body(m_owner.get());
    bool visible = true;
    Vec2 s;
    if (owner) {
        s = owner->position();
        // An owner attached to another body has its position in that body's space, so it goes
        // through the master before it becomes a screen point.
        if (Node* master = owner->m_master.get(); master && is_a(master, BODY_CODE))
            master->local_to_world(s);
        owner->world_to_screen(s);
        const float r = owner->mesh_radius() + 50;
        // Nothing is drawn while the owner is off the screen by its radius and 50 more, but the
        // lifetime below still runs.
        if (s.x + r < 0 || s.x - r > screen.x || s.y + r < 0 || s.y - r > screen.y) visible = false;
    }

    if (!m_str.empty() && visible) {
        Vec2 own = position();
        if (Node* master = m_master.get(); master && is_a(master, BODY_CODE)) master->local_to_world(own);
        world_to_screen(own);
        const float k = m_back_mesh ? 12.0f : 0.0f;
        const float bw = float(m_text_width) + 2 * k, bh = float(m_text_height) + 2 * k;
        // From here on B is the middle of the box on the screen. The position of a box that isn't
        // centred is its top middle, so half the height is added.
        Vec2 B = m_centered ? own : own + Vec2(0, bh / 2);
        // A single space draws only the tails and the portrait, without a text panel.
        const bool bodiless = m_text == " ";

        if (owner) {
            // The first thing beside the owner is the portrait if there is one, otherwise the
            // text. For an owner at the screen's centre the direction is (0.71, -0.71), so a
            // portrait lands about 49 right and 49 up: 40 + 30, times 0.71.
            const Vec2 dir = away_from_edges(s - centre, m_monoring || m_z == 0);
            const Vec2 half = m_portray != 0 ? Vec2(40, 40) : Vec2(bw / 2, bh / 2);
            B = s + Vec2((half.x + 30) * dir.x, (half.y + 30) * dir.y);
            if (!m_monoring) draw_tail(Vec2(s.x, s.y - 8), B);
        }
        if (m_portray != 0) {
            // The portrait keeps the place found so far, and the text is pushed on from it by half
            // its own size, half the portrait and a gap.
            const Vec2 P = B;
            const Vec2 dir = away_from_edges(P - centre, m_z == 0);
            const float g = owner ? 30.0f : 3.0f;
            const float S = m_portray > LARGE_PORTRAIT ? 80.0f : 40.0f;
            B = P + Vec2((bw / 2 + S + g) * dir.x, (bh / 2 + S + g) * dir.y);
            if (owner) draw_tail(P, B);
            // The right and bottom edges are handled before the left and top, so a text larger
            // than the screen keeps its beginning visible.
            if (B.x + bw / 2 > screen.x) B.x = screen.x - bw / 2;
            if (B.y + bh / 2 > screen.y) B.y = screen.y - bh / 2;
            if (B.x - bw / 2 < 0) B.x = bw / 2;
            if (B.y - bh / 2 < 0) B.y = bh / 2;
            const float px = float(text_trunc(P.x)), py = float(text_trunc(P.y));
            const float rotation = -angle();
            if (!m_monoring)
                if (Sprite* back = sprite_named("face_back")) {
                    back->set_color(m_color);
                    back->render_ex(px, py, rotation, m_portray_scale);
                }
            if (Animation* frames = g_resources ? g_resources->get_animation("back") : nullptr) {
                frames->set_frame(m_background != 0 ? m_background : STD_BACKGROUND);
                frames->render_ex(px, py, rotation, m_portray_scale);
            }
            draw_face(px, py, rotation);
        }
        const float left = B.x - bw / 2, top = B.y - bh / 2;
        // Whole pixels, so the text doesn't shift between pixels as its owner moves.
        const Vec2 origin(float(text_trunc(B.x)), float(text_trunc(B.y - float(m_text_height) / 2 - 1)));
        // An owned box follows its owner, so the place found is written back to its position.
        // Without an owner the position is what B was made from and stays as it is.
        if (owner) {
            Vec2 back = B;
            screen_to_world(back);
            position() = back;
        }
        if (!bodiless) {
            if (m_back_mesh) m_back_mesh->render(float(text_trunc(left)), float(text_trunc(top)));
            if (m_foresprite) m_foresprite->render(float(text_trunc(B.x)), float(text_trunc(B.y)));
            // One side sprite makes all four edges, turned by quarter turns and stretched to the
            // length: a box 200 wide with a sprite 50 wide gives a scale of 4. Negative scales
            // mirror the one corner sprite into the other three.
            if (m_baget_side && m_baget_corner) {
                const float sw = m_baget_side->width();
                const float along_w = sw != 0 ? bw / sw : 1.0f, along_h = sw != 0 ? bh / sw : 1.0f;
                m_baget_side->render_ex(left, top, 0, along_w, 1);
                m_baget_side->render_ex(left + bw, top, PI / 2, along_h, 1);
                m_baget_side->render_ex(left + bw, top + bh, PI, along_w, 1);
                m_baget_side->render_ex(left, top + bh, -PI / 2, along_h, 1);
                m_baget_corner->render_ex(left, top, 0, 1, 1);
                m_baget_corner->render_ex(left + bw, top, 0, -1, 1);
                m_baget_corner->render_ex(left + bw, top + bh, 0, -1, -1);
                m_baget_corner->render_ex(left, top + bh, 0, 1, -1);
            }
            draw_text(this, origin, 1.0f);
            if (m_glare != 0) {
                const int blend = m_fontblend;
                m_fontblend = 0;
                // Each further copy is 0.05 larger and fainter: the third is drawn at scale 1.1
                // with a third of the glare. With m_glare_ex = 3, i runs from 1 to 4. The blend
                // and opacity are put back afterwards.
                for (int i = 1; float(i) < m_glare_ex + 2 && i <= MAX_GLARE_COPIES; ++i) {
                    m_opacity = std::clamp(o * m_glare / float(i), 0.0f, 1.0f);
                    draw_text(this, origin, 1.0f + 0.05f * float(i - 1), false);
                }
                m_fontblend = blend;
                m_opacity = o;
            }
        }
    }

    if (m_lifetime > 0) {
        m_lifetime -= g_real_dt;
    } else if (SG* sg = SG::instance()) {
        // Body::render() below still runs on this object, so the kill must not destroy it on the
        // spot.
        sg->kill(this);
    }
    Body::render();
    return true;
}

// Only x is corrected, with 0 as the middle of the screen. It needs the measured width, so the box
// must be loaded first. A text too wide for the screen is centred, which also keeps the lower
// bound of the clamp from passing the upper one.
void keep_on_screen(Replica* box) {
    if (!box) return;
    constexpr float margin = 8;
    const float half_screen = float(LOGICAL_WIDTH) / 2;
    const float half_text = float(box->m_text_width) / 2;
    Vec2 at = box->position();
    if (half_text + margin >= half_screen)
        at.x = 0;
    else
        at.x = std::clamp(at.x, half_text + margin - half_screen, half_screen - half_text - margin);
    box->position() = box->old_position() = at;
}
