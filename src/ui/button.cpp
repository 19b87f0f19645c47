/*
 * Draws a button's picture and text, and passes its input to the menu functions. Focus, unfocus,
 * click and apply_value each swap the picture by name and hand the button on; render first lets
 * the menu update the button, then draws the body and the text from cached quads. The same class
 * serves as a name entry field: while m_editing is set, edit_char changes m_text and edit_key ends
 * the entry by accepting or cancelling. The shared link g_edit_focus must be cleared whenever the
 * entry ends or the button goes away.
 */
#include "ui/button.h"

#include "core/dialog_lines.h"
#include "core/input_device.h"
#include "core/log.h"
#include "core/property.h"
#include "engine/engine.h"
#include "scene/draw_context.h"
#include "scene/font.h"
#include "scene/font_table.h"
#include "scene/resource_manager.h"
#include "scene/sound_levels.h"
#include "scene/sprite.h"
#include "scene/sx.h"
#include "ui/menu_actions.h"
#include "ui/ui_level.h"

#include <cmath>

// An alias, not a copy: both names reach the one link in g_ui_level.
Link& g_edit_focus = g_ui_level.edit_focus;

// The prompt doubles as a marker: the edit methods compare m_text with it and treat a match as an
// empty entry.
std::string edit_prompt() {
    return dialog_text(dialog_lines::NAME_PROMPT, 0);
}

Button::Button() {
    m_gui = true;
    m_ambient = 1.0f;
    m_help_index = 1;
    m_savable = false;
    declare_class(this);
}

// Properties hold addresses of one object's fields, so the copy declares its own. A new field that
// copies should carry must be added here; Button fields not listed start at their defaults.
Button::Button(const Button& o) : Body(o) {
    declare_class(this);
    m_color = o.m_color;
    m_name = o.m_name;
    m_spritename_focus = o.m_spritename_focus;
    m_spritename_click = o.m_spritename_click;
    m_bagetname = o.m_bagetname;
    m_shift_x = o.m_shift_x;
    m_shift_y = o.m_shift_y;
    m_action = o.m_action;
    m_param1 = o.m_param1;
    m_param2 = o.m_param2;
    m_param3 = o.m_param3;
    m_text = o.m_text;
    m_str = o.m_str;
    m_fontid = o.m_fontid;
    m_fontscale = o.m_fontscale;
    m_fontblend = o.m_fontblend;
    m_border = o.m_border;
    m_maxlength = o.m_maxlength;
    m_align = o.m_align;
    m_centered = o.m_centered;
}

// Clears the focus only if this button holds it, so destroying another button does not interrupt
// an entry in progress.
Button::~Button() {
    if (g_edit_focus.get() == this) g_edit_focus.set(nullptr);
}

void Button::declare_properties() {
    m_classname = "Button";
    m_code = CODE;
    // The colour is saved as a signed int of the same bits.
    add_property(new IntProperty("m_color", reinterpret_cast<int*>(&m_color)));
    add_property(new StringProperty("m_name", &m_name));
    add_property(new StringProperty("m_spritename_focus", &m_spritename_focus));
    add_property(new StringProperty("m_spritename_click", &m_spritename_click));
    add_property(new StringProperty("m_bagetname", &m_bagetname));
    add_property(new FloatProperty("m_shift_x", &m_shift_x));
    add_property(new FloatProperty("m_shift_y", &m_shift_y));
    add_property(new IntProperty("m_action", &m_action));
    add_property(new LinkProperty("m_param1", &m_param1));
    add_property(new IntProperty("m_param2", &m_param2));
    add_property(new StringProperty("m_param3", &m_param3));
    add_property(new StringProperty("m_text", &m_text));
    add_property(new StringProperty("m_str", &m_str));
    add_property(new IntProperty("m_fontid", &m_fontid));
    add_property(new FloatProperty("m_fontscale", &m_fontscale));
    add_property(new IntProperty("m_fontblend", &m_fontblend));
    add_property(new IntProperty("m_border", &m_border));
    add_property(new IntProperty("m_maxlength", &m_maxlength));
    add_property(new IntProperty("m_align", &m_align));
    add_property(new IntProperty("m_centered", &m_centered));
}

bool Button::post_load() {
    // A saved control string is read by the drawer byte by byte (header fields, sprite numbers): one
    // from a file could point anywhere, so it is always made again from the text.
    m_str.clear();
    m_text_sprites.clear();
    m_text_width = m_text_height = 0;
    return Body::post_load();
}

bool Button::load() {
    // Reset first, so an empty m_bagetname leaves no sprites from an earlier load. A name "frame"
    // looks up "frame_corner" and "frame_side"; a missing one is only logged, and the result is
    // that of Body::load alone.
    m_baget_corner = m_baget_side = nullptr;
    if (!m_bagetname.empty()) {
        const std::string corner = m_bagetname + "_corner", side = m_bagetname + "_side";
        m_baget_corner = g_resources ? g_resources->get_sprite(corner.c_str()) : nullptr;
        if (!m_baget_corner)
            Log::write(0, 3, "ERROR: Button::load can't get m_baget_corner = %s", corner.c_str());
        m_baget_side = g_resources ? g_resources->get_sprite(side.c_str()) : nullptr;
        if (!m_baget_side) Log::write(0, 3, "ERROR: Button::load can't get m_baget_side = %s", side.c_str());
    }
    m_loaded = Body::load();
    return m_loaded;
}

void Button::setup(float x, float y, float w, float h, const char* sprite, const char* sprite_focus,
                   const char* sprite_click, int font_id, float font_scale, const char* name,
                   const char* text) {
    set_shape(x, y, w, h, 0, 0, -1);
    // Null names become empty strings, since a std::string cannot be assigned from a null pointer.
    m_spritename = sprite ? sprite : "";
    m_spritename_focus = sprite_focus ? sprite_focus : "";
    m_spritename_click = sprite_click ? sprite_click : "";
    m_fontid = font_id;
    m_fontscale = font_scale;
    m_name = name ? name : "";
    m_text = text ? text : "";
    m_layer = 0;
}

void Button::render_body() {
    if (!m_pulse) {
        Body::render();
        return;
    }
    const float sx = m_scale_x, sy = m_scale_y;
    // The factor swings between 0.9 and 1.1, so a scale of 2 is drawn at 1.8 to 2.2. The saved
    // scales are put back afterwards; otherwise the factors would multiply up from frame to frame,
    // and render would fit the text to a changing width.
    const float k = 1 + 0.1f * std::sin(5 * input_time());
    m_scale_x *= k;
    m_scale_y *= k;
    Body::render();
    m_scale_x = sx;
    m_scale_y = sy;
}

// An empty name or a failed lookup keeps the current picture, so a button without a focus or click
// picture still shows something.
void Button::show_sprite(const std::string& name) {
    if (name.empty() || !g_resources) return;
    if (Sprite* s = g_resources->get_sprite(name.c_str())) m_sprite = s;
}

bool Button::render() {
    menu_show_value(this);
    render_body();
    // The line's text only draws: a run nobody sees neither measures nor places it.
    if (m_text.empty() || !DrawScope::draws()) return true;
    Vec2 p = position();
    if (Node* master = m_master.get(); master && is_a(master, BODY_CODE)) master->local_to_world(p);
    world_to_screen(p);
    Font* font = get_font(m_fontid, m_fontscale, m_fontblend, 0);
    if (!font) return false;
    // Opacity 1 gives 255, which the shift turns into 0xFF000000. Adding it gives the right alpha
    // only while the top byte of m_color is zero.
    const uint32_t alpha = uint32_t(text_trunc(255.0f * m_opacity)) & 0xFF;
    font->set_color(m_color + (alpha << 24));
    // A text on a button's picture stays inside it: a wider one is drawn smaller, 4 pixels in from each
    // side, and as far above the middle as its smaller height asks.
    const float room = m_sprite ? m_sprite->width() * std::fabs(m_scale_x) - 8 : 0;
    // The line's quads are kept while the text, its font, its room and its place stay: a long line costs
    // its measuring and placing once, not every frame.
    PlainGlyphs& k = m_plain_glyphs;
    // The font's settings are compared as well as its pointer, because the same Font object can
    // carry different ones. The colour includes the alpha, so a fading button rebuilds its quads
    // as it fades.
    if (k.text != m_text || k.font != font || k.font_scale != font->scale() ||
        k.tracking != font->tracking() || k.rotation != font->rotation() || k.blend != font->blend_mode() ||
        k.color != font->color() || k.room != room || k.at.x != p.x || k.at.y != p.y ||
        k.shift.x != m_shift_x || k.shift.y != m_shift_y || !g_engine) {
        k.text = m_text;
        k.font = font;
        // Stored before set_scale below can shrink the font, because the test above also sees the
        // scale before shrinking.
        k.font_scale = font->scale();
        k.tracking = font->tracking();
        k.rotation = font->rotation();
        k.blend = font->blend_mode();
        k.color = font->color();
        k.room = room;
        k.at = p;
        k.shift = Vec2(m_shift_x, m_shift_y);
        k.quads.clear();
        count_text_glyph_build();
        float width = font->string_width(m_text.c_str());
        float rise = 0.125f * font->height();
        // A picture 108 pixels wide leaves a room of 100; a text of width 125 is then scaled by
        // 0.8, and a rise of 5 becomes 4. A room of zero or less, as without a sprite, means no
        // limit.
        if (room > 0 && width > room) {
            font->set_scale(font->scale() * room / width);
            rise *= room / width;
            width = font->string_width(m_text.c_str());
        }
        const float x = float(text_trunc(p.x + m_shift_x - (width - 2) * 0.5f));
        const float y = float(text_trunc(p.y + m_shift_y - rise));
        font->build_quads(x, y, m_text.c_str(), FONT_ALIGN_LEFT, k.quads);
    }
    if (g_engine)
        for (const Engine::Quad& q : k.quads) g_engine->gfx_render_quad(&q);
    return true;
}

bool Button::on_tag(const std::string&, const std::string&) {
    return false;
}

void Button::focus(InputDevice* device) {
    show_sprite(m_spritename_focus);
    menu_focus(this, device);
}

void Button::unfocus(InputDevice*) {
    show_sprite(m_spritename);
    menu_free(this);
}

// The click picture is set last here, so it replaces any picture menu_click gave the button;
// apply_value sets it before its menu call.
void Button::click(bool, InputDevice* device) {
    menu_click(this, device);
    show_sprite(m_spritename_click);
}

void Button::apply_value(const Vec2&, InputDevice* device) {
    show_sprite(m_spritename_click);
    menu_apply_value(this, device);
}

namespace {
// What the name entry takes: printable bytes of the code page. Control bytes would break the line-based
// profile file the name is saved in, and "~", "{" and "}" mean something to the rich text it is shown in.
bool takes_character(int c) {
    return c >= 32 && c <= 255 && c != 127 && c != '~' && c != '{' && c != '}';
}
} // namespace

void Button::edit_char(const InputEvent& event) {
    if (!m_editing) {
        g_edit_focus.set(nullptr);
        return;
    }
    const int c = event.chr & 0xFF;
    if (c == 0) return;
    // The first key removes the whole prompt, even Backspace, which then finds an empty text.
    if (m_text == edit_prompt()) m_text.clear();
    // Backspace (8) must be handled before takes_character, which refuses control bytes.
    if (c == 8) {
        if (!m_text.empty()) m_text.pop_back();
        return;
    }
    // Leading spaces are dropped, while spaces after the first character are kept.
    if (c == 32 && m_text.empty()) return;
    if (!takes_character(c)) return;
    // At the limit the text stays as it is and the sound below plays.
    if (m_text.size() < EDIT_LIMIT) {
        m_text.push_back(char(c));
        return;
    }
    if (SX* sx = SX::instance())
        sx->play_at(8, "cancel_sound", first_scene_object(), 50, 1.0f, nullptr, nullptr, &g_effect_volume2,
                    false, false);
}

void Button::edit_key(const InputEvent& event) {
    if (!m_editing) {
        g_edit_focus.set(nullptr);
        return;
    }
    const int c = event.chr & 0xFF;
    if (c == 0) return;
    // Pressing Enter on the untouched prompt therefore accepts an empty name, not the prompt's
    // words.
    if (m_text == edit_prompt()) m_text.clear();
    // 13 is Enter and 27 is Escape; typed characters are added by edit_char alone.
    if (c == 13)
        edit_accept();
    else if (c == 27)
        edit_cancel();
}

void Button::edit_accept() {
    // The entry is closed before the menu call, so anything that call starts is not undone here.
    // m_text stays for it to read, whereas edit_cancel empties it first.
    m_editing = false;
    g_edit_focus.set(nullptr);
    name_entry_accept(this);
}

void Button::edit_cancel() {
    m_editing = false;
    m_text.clear();
    g_edit_focus.set(nullptr);
    name_entry_cancel(this);
}
