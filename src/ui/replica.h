// Replica: the text box of the game. Its text is rich text drawn inside a frame over an optional stretched
// background for a limited time. Attached to an object it is a speech bubble that keeps beside its
// speaker, away from the screen edge, with a tail toward it, and cannot be hovered or clicked; on its own
// it is a dialog box or tooltip, clickable, with OK and Cancel buttons when its text asks for them. A box
// may carry a talking portrait that blinks and moves its mouth.
#pragma once

#include "ui/button.h"

#include <string>

class Dialog;
class DistortionMesh;

class Replica : public Button {
  public:
    static constexpr int CODE = REPLICA_CODE;

    Replica();
    // A default box with the button part, the lifetime, slide, names, portrait (with its frames),
    // background, scale, ring flag, dialog and click flag of the other.
    Replica(const Replica& other);
    ~Replica() override;
    void declare_properties() override;

    // Drops the OK and Cancel buttons of an earlier compile, copies the background mesh, finds the
    // foreground sprite, compiles the text, then the button's load.
    bool load() override;
    bool render() override;
    // Null for a speech bubble (an owned box) or an empty one; else the box or one of its buttons.
    Node* hit_test(const Vec2& point, bool from_screen, bool only_with_help) override;
    // Ignored until the click delay has run out.
    void click(bool flag, InputDevice* device) override;
    // The body's effects, and the click delay running down by the real frame time.
    void update_effects() override;
    // The button's compile, then the background mesh fitted to the new size, borders kept.
    bool compile_text(const std::string& text) override;
    bool on_tag(const std::string& key, const std::string& value) override;

    // Places the box at the object's origin (or at 0, 0) as a 20 x 20 widget owned by it, with a font, a
    // text and a lifetime in seconds; the next load compiles the text.
    void attach(Body* object, int font_id, const char* text, float lifetime);
    // Compiles the box's own text afresh.
    void set_text();
    // Reports the result by the box's name, removes the box and moves its dialog on.
    void close(int result);

    // Portraits above this number come from the large sheet and take more room beside the box.
    static constexpr int LARGE_PORTRAIT = 34;

    float m_lifetime = 999999.0f;
    float m_slide = 0;
    std::string m_backname = "dialog";
    std::string m_forename;
    int m_portray = 0;
    int m_eye_frame = 0;
    int m_mouth_frame = 0;
    float m_mouth_timer = 0;
    float m_eye_timer = 0;
    int m_emo = 0;
    int m_background = 0;
    float m_portray_scale = 1.0f;
    bool m_monoring = false;
    bool m_close_on_click = true;
    Dialog* m_dialog = nullptr;
    DistortionMesh* m_back_mesh = nullptr;
    Sprite* m_foresprite = nullptr;
    // The glare level: the text is drawn again, larger and additive, while it is above 0.
    float m_glare = 0;

  private:
    // The tail: a flat triangle from `from` to a 20-pixel base centred on `to`.
    void draw_tail(const Vec2& from, const Vec2& to) const;
    // The face of portrait m_portray at (x, y): eyes and mouth from frames chosen by their timers.
    void draw_face(float x, float y, float rotation);
    // The OK and Cancel buttons under the text compiled so far.
    void add_dialog_buttons();
};

// The speech bubble being shown; while it holds one every mouse-button release goes to it.
extern Link& g_speech_bubble;

// Moves a loaded box of the interface pass sideways, when its text would run past the left or right edge
// of the screen, so that the whole text shows with a small margin; a box wider than the screen is centred.
void keep_on_screen(Replica* box);

// Where a portrait lies: the sheet's name, its cell size and the share of a cell that is the eyes' part,
// and the first cell of the portrait's four frames. False for portrait 0 (none).
struct PortraitCell {
    const char* sheet = nullptr;
    int cell_w = 0, cell_h = 0;
    float upper = 0.5f;
    int first_cell = 0;
};
bool portrait_cell(int portray, PortraitCell& out);
