// Button: the base of every interface widget (menu buttons, sliders, text boxes, labels). A body drawn
// in screen coordinates with three sprites for its normal, hovered and pressed look, an optional frame,
// a one-line text, the compiled rich text its subclasses draw, and the small edit box of the profile
// name. What it does when hovered, clicked or dragged is chosen by its name (ui/menu_actions.h).
#pragma once

#include "physics/body.h"
#include "ui/richtext.h"

#include <cstdint>
#include <string>
#include <vector>

struct InputEvent;
class Sprite;

class Button : public Body {
  public:
    static constexpr int CODE = BUTTON_CODE;
    // The edit box takes at most this many characters.
    static constexpr size_t EDIT_LIMIT = 16;

    Button();
    // A default button with the body part and the saved fields of the other; the edit flag, the frame
    // and text sprites, the compiled size and the click delay are not copied.
    Button(const Button& other);
    ~Button() override;
    void declare_properties() override;
    // After a read: the saved control string is never trusted; it is emptied and made again from the
    // text by the next compile.
    bool post_load() override;

    // Frame sprites from m_bagetname, then the drawable's own load.
    bool load() override;
    // The body, then m_text as one plain line centred on the widget.
    bool render() override;
    void click(bool flag, InputDevice* device) override;
    void focus(InputDevice* device) override;
    void unfocus(InputDevice* device) override;

    // A w x h box at (x, y) without mass, its sprites, font, name and text; layer 0. Loads nothing.
    virtual void setup(float x, float y, float w, float h, const char* sprite, const char* sprite_focus,
                       const char* sprite_click, int font_id, float font_scale, const char* name,
                       const char* text);
    // Compiles markup into m_str, m_text_sprites, m_text_width and m_text_height (ui/richtext.h). An
    // empty text changes nothing and gives true; false when there is no font (m_str is then empty).
    virtual bool compile_text(const std::string& text);
    // A markup tag met while compiling; true when consumed. A plain button consumes none.
    virtual bool on_tag(const std::string& key, const std::string& value);
    // The edit box: a key pressed, a key released, the text accepted or cancelled.
    virtual void edit_char(const InputEvent& event);
    virtual void edit_key(const InputEvent& event);
    virtual void edit_accept();
    virtual void edit_cancel();
    // A mouse button is held while the pointer moves over the widget.
    virtual void apply_value(const Vec2& point, InputDevice* device);

    // The body's drawing, pulsing while m_pulse is set.
    void render_body();
    // Sets the current sprite to the named one (nothing for an empty name or a missing sprite).
    void show_sprite(const std::string& name);
    // The text layout of the running compile or draw.
    TextLayout& layout() { return m_layout; }
    // The glyphs of the drawn texts, kept from frame to frame (ui/richtext.h).
    GlyphCache& glyph_cache() { return m_glyph_cache; }

    uint32_t m_color = 0xffffff;
    std::string m_name;
    std::string m_spritename_focus;
    std::string m_spritename_click;
    std::string m_bagetname;
    Sprite* m_baget_corner = nullptr;
    Sprite* m_baget_side = nullptr;
    float m_shift_x = 0;
    float m_shift_y = 0;
    int m_action = 0;
    Link m_param1;
    int m_param2 = 0;
    std::string m_param3;
    bool m_editing = false;
    float m_click_delay = 0;
    std::string m_text;
    std::string m_str;
    std::vector<Sprite*> m_text_sprites;
    int m_text_width = 0;
    int m_text_height = 0;
    int m_fontid = 2;
    float m_fontscale = 1.0f;
    int m_fontblend = 2;
    int m_border = 0;
    int m_maxlength = 0;
    int m_align = 0;
    int m_centered = 0;
    // While set the widget is drawn pulsing (its scales x 1 + 0.1 sin(5 t), t the clock in seconds).
    bool m_pulse = false;

  protected:
    TextLayout m_layout;
    GlyphCache m_glyph_cache;
    PlainGlyphs m_plain_glyphs;
};

// The button whose edit box has the keyboard.
extern Link& g_edit_focus;

// The prompt the name entry shows until the first key.
std::string edit_prompt();
