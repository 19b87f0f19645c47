/*
 * Runs the title and the main menu as a machine of pages. The first frame builds the widgets, the
 * lists of level objects and the starting page; after that title_page picks one page function per
 * frame, and a page moves on by writing title_page and, where the next one needs it, page_timer.
 * What the pages put up mostly starts at opacity 0 and is reached again through g_menu_links or
 * the stage lists, and a common tail raises it frame by frame. A mouse joining cuts the waits
 * short, so the pages test for it anew each frame instead of remembering it.
 */
#include "scenario/scene_interface.h"
#include "scenario/campaign/menus.h"

#include <algorithm>
#include <cmath>

// The main menu: the options panel on the left, the five profile slots and the mode selector, under a
// curtain while the title plays its pages (emblem and epigraph, caption and logos, the curtain lifting,
// the click prompt); then the menu music. A return from a game starts at the logos.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// INT1: the title page shown, 0 to 4.
int& title_page = INT1;
// INT2: 1 once a missing curtain or backdrop has been told.
int& missing_told = INT2;
// FLOAT4: seconds the title page has left.
float& page_timer = FLOAT4;
// FLOAT2: the level of the two hint arrows, 0 to 1.
float& arrows_level = FLOAT2;
// FLOAT5: the menu music's level: -1 not started, then 0 when it starts, raised to 1.
float& music_level = FLOAT5;
// FLOAT6: the intro sound's level.
float& intro_sound_level = FLOAT6;
// FLOAT7: the logos' particle effects' level: 1 while they show and no mouse has joined.
float& logo_fx_level = FLOAT7;
// LIST9: the five spots the slot cards' machines fly to, in slot order.
std::vector<Link>& machine_spots = LIST9;
// LIST10: entry 0: the backdrop picture.
std::vector<Link>& backdrop_list = LIST10;
// LIST13: the title pieces the scene made, in the order made.
std::vector<Link>& title_pieces = LIST13;
// LIST14: entry 0: the shade.
std::vector<Link>& shade_list = LIST14;
// LIST15: the five card places of the profile slots (kept across loads: emptied before filled).
std::vector<Link>& card_places = LIST15;
// LIST16: the five slot objects (kept across loads: emptied before filled).
std::vector<Link>& slot_objects = LIST16;
// LINK7: the vines the scene grows.
Link& decoration = LINK7;

// Places in g_menu_links, the same array the slot column of OPTIONS writes to, so a new number
// must be free in both. MODE_PICTURE, HISTORY_BUTTON and HISTORY_TEXT are only faded in here,
// never filled.
enum {
    CURTAIN = 20,
    MULTY = 7,
    ESC = 10,
    HISTORY_BUTTON = 11,
    MODE_PICTURE = 16,
    PLAY_ARROW = 17,
    OPTIONS_ARROW = 18,
    HISTORY_TEXT = 19,
    PROMPT = 25,
    MULTY_HINT = 31
};
// Red, green and blue from the high byte down: 255, 191, 49. page_curtain takes it apart by these
// shifts to scale each part.
constexpr uint32_t WARM = 0xFFBF31;

// One widget of the options panel.
struct OptionWidget {
    const char* name;
    enum Kind { BUTTON, SLIDER, TEXT } kind;
    // Text rows leave w and h at 0, because build_options passes a size on for buttons and sliders
    // only.
    float x, y, w, h;
    int slot; // in g_menu_links, -1 none
};
// The order is part of the meaning: option_text, the slider cases of build_options and make_multy
// all go by the row number. Moving or inserting a row means renumbering all three; row 9, for one,
// has to stay MENUE_MULTY.
const OptionWidget OPTIONS[] = {
    {"MENUE_FULL_SCREEN", OptionWidget::BUTTON, -773, -65, 68, 25, 1},
    {"MENUE_INIT_RI", OptionWidget::BUTTON, -773, -32, 68, 25, -1},
    {"MENUE_SCREEN_FX", OptionWidget::BUTTON, -773, 1, 68, 25, 2},
    {"MENUE_CALLIBRATION_LABLE", OptionWidget::TEXT, -830, 30, 0, 0, 28},
    {"MENUE_CALIBRATION_COUNT", OptionWidget::SLIDER, -830, 120, 96, 15, 26},
    {"MENUE_CALIBRATION", OptionWidget::BUTTON, -830, 118, 68, 25, 27},
    {"MENUE_MAIN_VOLUME", OptionWidget::SLIDER, -865, -70, 96, 15, 4},
    {"MENUE_CROWD_VOLUME", OptionWidget::SLIDER, -865, -45, 96, 15, 5},
    {"MENUE_SUBTEXT_TIMEOUT", OptionWidget::SLIDER, -865, -20, 96, 15, 6},
    {"MENUE_MULTY", OptionWidget::TEXT, 290, 260, 0, 0, 7},
    {"MENUE_CORE_FX", OptionWidget::SLIDER, -865, 5, 96, 15, 9},
    {"MENUE_DPI", OptionWidget::SLIDER, -830, 65, 96, 15, 30},
};

std::string menu_text(int line) {
    return dialog_text(dialog_lines::MENU_TEXTS, line);
}
// Callers count from 7 while the table is asked from 0, so 7 gives entry 0 and 12 gives entry 5.
std::string settings_text(int line) {
    return dialog_text(dialog_lines::MENU_SETTINGS, line - 7);
}

Body* link_body(const Link& link) {
    return as_body(link.get());
}
// A short list and an empty link both come back as null, so callers have one test to make for a
// piece that is not there.
Body* list_body(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? as_body(list[i].get()) : nullptr;
}
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}
bool joined() {
    return !g_active_devices.empty();
}
// k is opacity per second, so 0.5 takes two seconds from 0 to 1. A body already at or above the
// cap is left alone and never pulled down to it.
void fade_in(Body* b, float k, float dt, float cap = 1) {
    if (b && b->m_opacity < cap) b->m_opacity = std::min(cap, b->m_opacity + k * dt);
}
void fade_out(Body* b, float k, float dt) {
    if (b && b->m_opacity > 0) b->m_opacity = std::max(0.0f, b->m_opacity - k * dt);
}
// Clearing the link after the removal is what lets later frames see the place as empty and lets it
// be filled again.
void kill(Link& link) {
    if (!link.is_null()) sg_kill(link.get());
    link.set(nullptr);
}
// Settles who owns a new node once the scene graph has been asked to take it: an accepted node is
// passed through, a refused one is deleted here and null returned, so a link set from the result
// never points at a deleted node.
template <class T> T* placed(T* node, bool added) {
    if (added) return node;
    delete node;
    return nullptr;
}
// Uses the curtain as the reference for the insertion, so the curtain's link has to be set before
// the options are built. With no curtain the node simply goes under the root.
bool before_curtain(Node* node) {
    Node* curtain = g_menu_links[CURTAIN].get();
    return curtain ? sg_insert(node, curtain, false) : sg_add(node, 0);
}

// Turns a setting kept as 0 to 1 into the slider's 0 to 100: 0.35 gives 35, and 1.2 is held at
// 100.
float percent(float value) {
    return std::clamp(value * 100, 0.0f, 100.0f);
}

std::string option_text(int i) {
    switch (i) {
    case 0:
        return option_button_text(0, GFX_WINDOWED);
    case 1:
        return option_button_text(1, CORE_INIT_RI);
    case 2:
        return option_button_text(2, GFX_FULLSCREEN_FX);
    case 3:
        return menu_text(10);
    case 4:
        return "";
    case 5:
        return menu_text(11);
    case 6:
        return settings_text(7);
    case 7:
        return settings_text(8);
    case 8:
        return settings_text(9);
    case 9:
        return menu_text(4);
    case 10:
        return settings_text(12);
    default:
        return " ";
    }
}

// Made twice in the menu's life: by build_options at the curtain, then by open_menu with at_end
// true. It starts invisible and frame_tail fades it in. The action of 0 is also what frame_tail
// looks for before it updates or removes the box.
Replica* make_multy(bool at_end) {
    const OptionWidget& o = OPTIONS[9];
    Replica* box = new Replica();
    box->attach(nullptr, 0, option_text(9).c_str(), 999);
    box->position() = box->old_position() = Vec2(o.x, o.y);
    if (box->m_mesh) box->m_mesh->make_ellipse(4, 80, 20);
    box->m_name = o.name;
    box->m_action = 0;
    box->m_z = 0;
    box->m_gui = true;
    box->m_opacity = 0;
    box->m_backname = "";
    box->load();
    keep_on_screen(box);
    return placed(box, at_end ? sg_add(box, 0) : before_curtain(box));
}

void build_options() {
    for (int i = 0; i < int(std::size(OPTIONS)); ++i) {
        const OptionWidget& o = OPTIONS[i];
        Button* widget = nullptr;
        if (o.kind == OptionWidget::TEXT) {
            // This box has its own maker because open_menu needs to make it again later; the link
            // is set here, so the common end of the loop is skipped.
            if (i == 9) {
                g_menu_links[MULTY].set(make_multy(false));
                continue;
            }
            Replica* box = new Replica();
            box->attach(nullptr, 0, option_text(i).c_str(), 999);
            box->position() = box->old_position() = Vec2(o.x, o.y);
            box->m_name = o.name;
            box->m_z = 1;
            box->m_gui = false;
            widget = box;
        } else if (o.kind == OptionWidget::BUTTON) {
            widget = new Button();
            widget->setup(o.x, o.y, o.w, o.h, "button3_free", "button3_focus", "button3_click", 2, 1.0f,
                          o.name, option_text(i).c_str());
            // White letters, the button's own colour: black ones are lost on the purple picture.
            widget->m_color = 0xFFFFFF;
            widget->m_z = 1;
            widget->m_gui = false;
        } else {
            Slider* s = new Slider();
            s->setup(o.x, o.y, o.w, o.h, "slider1_free", "slider1_focus", "slider1_click", 2, 1.0f, o.name,
                     option_text(i).c_str());
            s->m_spritename_slider = "slider1_slider";
            s->m_color = 0x333333;
            s->m_shift_x = -100;
            s->m_z = 1;
            s->m_gui = false;
            s->m_min = 0;
            s->m_max = s->m_overmax = 100;
            // The cases are row numbers of OPTIONS. Rows 6 to 8 keep the 0 to 100 range set above
            // and show a stored fraction as a percentage; row 10 narrows the range to 0 to 1 and
            // takes CORE_FX as it is. Row 4 starts invisible.
            switch (i) {
            case 4:
                s->m_max = s->m_overmax = 200;
                s->m_value = 0;
                s->m_opacity = 0;
                break;
            case 6:
                s->m_value = percent(SFX_VOLUME);
                break;
            case 7:
                s->m_value = percent(SFX_VOLUME_MUSIC);
                break;
            case 8:
                s->m_value = percent(CORE_SUBTEXT_TIMEOUT);
                break;
            case 10:
                s->m_max = s->m_overmax = 1;
                s->m_value = CORE_FX;
                break;
            default: // the dpi
                s->m_min = 100;
                s->m_max = s->m_overmax = 2000;
                s->m_value = 0;
                s->m_opacity = 1;
                break;
            }
            widget = s;
        }
        widget->load();
        // When the graph refuses the widget this becomes null, and the link below is then set to
        // null as well, not to the deleted widget.
        widget = placed(widget, before_curtain(widget));
        if (o.slot >= 0) g_menu_links[o.slot].set(widget);
    }
}

// Makes an invisible picture and appends it to title_pieces, whose positions the pages use to find
// it again. A refused piece is not appended, so the ones made after it move down a place.
Body* title_piece(float x, float y, float w, float h, const std::string& sprite) {
    Body* b = new Body();
    b->set_shape(x, y, w, h, 0, 0, -1);
    b->m_layer = 0;
    b->m_ambient = 1;
    b->m_opacity = 0;
    b->m_spritename = sprite;
    if (!sg_add(b, 0)) {
        delete b;
        return nullptr;
    }
    b->load();
    title_pieces.emplace_back(b);
    return b;
}

void piece_fx(Body* b, const char* path, const char* sprite, int count, float life, float* slot,
              bool follow) {
    if (!b) return;
    BodyFx fx;
    fx.path = path;
    fx.sprite = sprite;
    fx.count = count;
    fx.lifetime = life;
    // The effect gets the address of the level, not its value. That lets one write to
    // logo_fx_level act on all the logo effects together, and it means the variable has to outlive
    // them; a stage slot does.
    fx.level_slot = slot;
    if (follow) fx.anchor = b;
    b->add_fx(fx);
}

// The cold form starts black and slightly dark, the state from which page_curtain brings the warm
// light in. The warm form sets the colour and ambient that the lift ends with, for a menu that
// does not begin with the emblem page.
void make_decoration(bool warm) {
    Body* backdrop = list_body(backdrop_list, 0);
    SpaDecor* decor = new SpaDecor();
    if (!(backdrop ? sg_insert(decor, backdrop, false) : sg_add(decor, 0))) {
        delete decor;
        return;
    }
    decor->setup(6, 6, 1.0f, backdrop ? backdrop->position() : Vec2(0, 0), Vec2(350, 600), Vec2(-360, -600));
    decor->m_color_fade = 0;
    decor->m_ambient = -0.2f;
    decoration.set(decor);
    if (warm) {
        decor->m_ambient = 0;
        decor->m_color_fade = int(WARM);
    }
}

void build() {
    // The saved position is used up here: with it back at zero, a later build starts at the origin
    // unless a new position has been saved.
    g_camera = SAVED_CAMERA;
    SAVED_CAMERA = Vec2(0, 0);
    g_offscreen_markers = false;
    backdrop_list.clear();
    Node* backdrop = level_object(main_menu::BACKDROP);
    backdrop_list.emplace_back(backdrop);
    if (Body* b = as_body(backdrop)) {
        b->m_opacity = 0;
        b->load();
    }
    // Has to come before build_options, which places its widgets by this link.
    g_menu_links[CURTAIN].set(level_object(main_menu::CURTAIN));
    shade_list.clear();
    shade_list.emplace_back(level_object(main_menu::SHADE));
    build_options();
    machine_spots.clear();
    for (const int64_t id : main_menu::SLOT_SPOTS) machine_spots.emplace_back(level_object(id));
    leave_menu(nullptr);
    card_places.clear();
    slot_objects.clear();
    for (const int64_t id : main_menu::SLOT_OBJECTS) slot_objects.emplace_back(level_object(id));
    for (const int64_t id : main_menu::CARD_PLACES) card_places.emplace_back(level_object(id));
    show_mode_menu(GAME_MODE);
    PM* pm = PM::instance();
    for (int slot = 0; slot < 5; ++slot) {
        Profile* profile = pm ? pm->slot_profile(slot) : nullptr;
        if (profile && profile->m_active)
            show_profile_slot(slot, "");
        else
            show_new_game_slot(slot);
    }
    // Read first, then overwritten: this build starts at the page asked for, and the next one
    // starts at page 2 unless something sets another.
    title_page = g_menu_return_page;
    g_menu_return_page = 2;
    // Starting past page 1 means page_emblem never runs, and it is the other place that makes the
    // decoration. So it is made here, already warm, with the backdrop at full opacity.
    if (title_page > 1) {
        make_decoration(true);
        if (Body* b = list_body(backdrop_list, 0)) {
            b->m_opacity = 1;
            b->m_spritename_glare.clear();
            b->load();
        }
        set_cursor(1, 0.4f, true, "cursor_editor", nullptr);
    }
    // Serves whichever timed page comes first. Page 1 hands over to page 2 with 3.5 seconds, but a
    // start directly at page 2 spends this value on the logos, unless a mouse has joined.
    page_timer = 6.26f;
    music_level = -1;
    intro_sound_level = 1;
    g_cursor_scroll = false;
    LEVEL_INIT = true;
}

void play(const char* name, float volume, float* slot, bool loop) {
    if (SX* sx = SX::instance())
        sx->play_at(17, name, scene_root_first(), volume, 1.0f, slot, nullptr, &g_music_volume, loop, false);
}

// Runs once, as page 2 ends. It makes the pieces that belong to the open menu, all at opacity 0,
// and leaves them in g_menu_links, where frame_tail finds them and raises them.
void open_menu() {
    g_cursor_scroll = true;
    if (Body* b = list_body(backdrop_list, 0)) {
        b->m_spritename_glare.clear();
        b->load();
    }
    show_dialog_panel(0.7f, false, 1.0f, "decor_strip_02", "decor_strip_04");
    Replica* esc = new Replica();
    esc->attach(nullptr, 0, menu_text(6).c_str(), 9999);
    esc->position() = esc->old_position() = Vec2(-300, 260);
    if (esc->m_mesh) esc->m_mesh->make_ellipse(4, 80, 20);
    esc->m_name = "MENUE_ESC";
    esc->m_backname = "";
    esc->set_density(0);
    esc->m_gui = true;
    esc->m_z = 0;
    esc->m_ambient = 1;
    esc->m_opacity = 0;
    esc->m_align = 2;
    esc->load();
    keep_on_screen(esc);
    g_menu_links[ESC].set(placed(esc, sg_add(esc, 0)));
    if (CORE_INIT_RI) {
        Replica* hint = new Replica();
        hint->attach(nullptr, 0, menu_text(7).c_str(), 999);
        hint->position() = hint->old_position() = Vec2(220, 260);
        hint->m_z = 0;
        hint->m_gui = true;
        hint->m_backname = "";
        hint->m_opacity = 0;
        hint->load();
        keep_on_screen(hint);
        g_menu_links[MULTY_HINT].set(placed(hint, sg_add(hint, 0)));
    }
    // The arrows stand near the two edges of the logical screen: with a width of 800, half is 400
    // and they come to x 300 and x -320.
    const float half = float(LOGICAL_WIDTH) / 2;
    for (const int slot : {PLAY_ARROW, OPTIONS_ARROW}) {
        Body* arrow = new Body();
        arrow->set_shape(slot == PLAY_ARROW ? half - 100 : 80 - half, 150, 114, 22, 0, 0, -1);
        arrow->m_layer = 0;
        arrow->m_z = 1;
        arrow->m_gui = false;
        arrow->m_ambient = 1;
        arrow->m_opacity = 0;
        arrow->m_spritename = slot == PLAY_ARROW ? "logo_play_arrow" : "logo_optio_arrow";
        arrow->load();
        g_menu_links[slot].set(placed(arrow, sg_add(arrow, 0)));
    }
    // The first box has to be killed, not just replaced in the link, or it would stay in the scene
    // beside the new one.
    kill(g_menu_links[MULTY]);
    g_menu_links[MULTY].set(make_multy(true));
    kill(g_hint_box);
}

// Page 1: the emblem and the epigraph over the intro sound, while no mouse has joined.
void page_emblem() {
    const float dt = g_real_dt;
    // An empty list marks the page's first frame. That frame only makes the pieces; the timer
    // starts counting on the next one.
    if (title_pieces.empty()) {
        make_decoration(false);
        if (joined()) {
            title_page = 2;
            page_timer = 3.5f;
            return;
        }
        Body* emblem = title_piece(0, -30, 58, 53, "rosetka");
        piece_fx(emblem, "Media/Particles/lable_smoke.psi", "rosetka", 5, 9.0f, nullptr, true);
        Body* epigraph = title_piece(0, 30, 250, 44, localized_name("epigraph"));
        piece_fx(epigraph, "Media/Particles/lable_smoke.psi", "smoke", 20, 6.0f, nullptr, true);
        play(main_menu::THEME, 200, &intro_sound_level, false);
        return;
    }
    page_timer -= dt;
    if (!joined()) {
        Body* emblem = list_body(title_pieces, 0);
        Body* epigraph = list_body(title_pieces, 1);
        // Emblem and epigraph rise together for one second. After that the epigraph's opacity is
        // the time left, held to 0 to 1: full while more than a second remains, 0.4 with 0.4
        // seconds to go. The emblem stays up.
        if (emblem && emblem->m_opacity < 1) {
            emblem->m_opacity = std::min(1.0f, emblem->m_opacity + dt);
            if (epigraph) epigraph->m_opacity = emblem->m_opacity;
        } else if (epigraph) {
            epigraph->m_opacity = std::clamp(page_timer, 0.0f, 1.0f);
        }
    }
    if (page_timer <= 0) {
        // The last piece is the epigraph. Taking it off leaves the emblem at place 0, so the
        // caption and the two logos land at 1 to 3, the places page_logos fades in.
        if (!title_pieces.empty()) {
            sg_kill(title_pieces.back().get());
            title_pieces.pop_back();
        }
        title_page = 2;
        page_timer = 3.5f;
    }
}

// Without the curtain or the backdrop the title cannot go on: it stays, and says so once.
bool title_pieces_present() {
    // The two pages that call this use the backdrop without a null test of their own, so they must
    // return when it gives false.
    if (!g_menu_links[CURTAIN].is_null() && list_body(backdrop_list, 0)) return true;
    if (!missing_told) {
        Log::write(0, 3, "ERROR: the menu level has no %s: the title stays where it is.",
                   g_menu_links[CURTAIN].is_null() ? "curtain" : "backdrop");
        missing_told = 1;
    }
    return false;
}

// Page 2: the caption and the two logos.
void page_logos() {
    if (!title_pieces_present()) return;
    const float dt = g_real_dt;
    Body* backdrop = list_body(backdrop_list, 0);
    // A zero timer skips the fade below and opens the menu in this same call. The backdrop is made
    // opaque at once, as there is no time left for frame_tail to raise it.
    if (joined()) {
        page_timer = 0;
        logo_fx_level = 0;
        clear_big_letters();
        backdrop->m_opacity = 1;
    } else {
        logo_fx_level = 1;
    }
    // Page 1 leaves one piece at most, so this holds once; with the three new pieces in the list
    // it no longer does.
    if (title_pieces.size() < 2) {
        Body* caption = title_piece(-3, 7, 213, 26, "tho");
        piece_fx(caption, "Media/Particles/text.psi", "tho_gl", 10, 3.0f, &logo_fx_level, false);
        Body* logo = title_piece(1, 49, 446, 57, "qev");
        piece_fx(logo, "Media/Particles/text.psi", "qev_gl", 10, 3.0f, &logo_fx_level, false);
        piece_fx(logo, "Media/Particles/lable_smoke.psi", "smoke", 200, 3.0f, &logo_fx_level, true);
        Body* second = title_piece(-9, 162, 195, 166, "qem");
        piece_fx(second, "Media/Particles/text.psi", "qem_gl", 10, 3.0f, &logo_fx_level, false);
    }
    if (page_timer > 0) {
        page_timer -= dt;
        show_big_letters("_", Vec2(0, 0), 3.0f, true);
        const float rates[] = {1.0f, 0.9f, 0.8f};
        for (size_t i = 1; i <= 3; ++i) fade_in(list_body(title_pieces, i), rates[i - 1], dt);
    }
    // A separate test, not an else: the frame in which the timer runs out also opens the menu.
    if (page_timer <= 0) {
        open_menu();
        title_page = 3;
        page_timer = 5;
        logo_fx_level = 0;
    }
}

// Page 3: the curtain lifts and the warm light comes; then the click prompt.
void page_curtain() {
    if (!title_pieces_present()) return;
    const float dt = g_real_dt;
    list_body(backdrop_list, 0)->m_opacity = 1;
    // The slowest rate, 3, equals the curtain's own, so a piece at full opacity is gone no later
    // than a fully opaque curtain, after a third of a second.
    const float rates[] = {4.5f, 4.0f, 3.5f, 3.0f};
    for (size_t i = 0; i < 4; ++i) fade_out(list_body(title_pieces, i), rates[i], dt);
    Body* curtain = link_body(g_menu_links[CURTAIN]);
    if (curtain && curtain->m_opacity > 0) {
        // The light follows the curtain's opacity a. At 0.5 the colour is half of WARM, 127, 95,
        // 24, the ambient is -0.1 and the decoration's opacity 0.875; at 0 they reach full WARM, 0
        // and 0.75.
        const float a = curtain->m_opacity = std::max(0.0f, curtain->m_opacity - 3 * dt);
        if (Body* decor = link_body(decoration)) {
            const float k = 1 - a;
            const uint32_t r = uint32_t(float((WARM >> 16) & 0xFF) * k),
                           g = uint32_t(float((WARM >> 8) & 0xFF) * k), b = uint32_t(float(WARM & 0xFF) * k);
            decor->m_color_fade = int((r << 16) | (g << 8) | b);
            decor->m_ambient = std::min(0.0f, -0.2f * a);
            decor->m_opacity = std::max(0.75f, 1 - 0.25f * (1 - a));
        }
        return;
    }
    // Reached the frame after the curtain's opacity hit 0. The page number changes in the same
    // call, so title_pieces_present is not asked again once the curtain is gone.
    kill(g_menu_links[CURTAIN]);
    if (g_speech_bubble.is_null() && !joined()) {
        Replica* prompt = new Replica();
        prompt->attach(nullptr, 0, dialog_text(dialog_lines::TITLE_PROMPTS, CORE_INIT_RI ? 0 : 1).c_str(),
                       999);
        prompt->position() = prompt->old_position() = Vec2(0, -50);
        prompt->m_gui = true;
        prompt->m_opacity = 0;
        prompt->load();
        g_menu_links[PROMPT].set(placed(prompt, sg_add(prompt, 0)));
    }
    title_page = 4;
}

// Page 4: the prompt waits for a mouse; then the menu music. False when the game is ending.
bool page_menu() {
    g_cursor_scroll = true;
    if (Body* prompt = link_body(g_menu_links[PROMPT])) {
        fade_in(prompt, 0.25f, g_game_dt);
        // Enter ends the game only while the prompt is up; a joined mouse removes the prompt and
        // this way out with it.
        if (g_key_enter) {
            Log::write(0, 3, "SCRIPT: click waiting out, exiting with CORE_INIT_RI = false.");
            CORE_INIT_RI = false;
            if (g_application_hooks.exit_game) g_application_hooks.exit_game();
            return false;
        }
        if (joined()) kill(g_menu_links[PROMPT]);
    }
    // The timer still holds what page 2 left in it, since page 3 does not count it: five seconds,
    // or at most two once a mouse has joined. Then the music is started while its level is -1, and
    // the level climbs by 0.33 a second, about three seconds from 0 to 1.
    if (page_timer > 0)
        page_timer -= g_real_dt;
    else if (music_level == -1)
        play(main_menu::MUSIC, 80, &music_level, true);
    else if (music_level < 1)
        music_level += 0.33f * g_real_dt;
    return true;
}

void frame_tail() {
    const float game_dt = g_game_dt, real_dt = g_real_dt;
    if (Body* curtain = link_body(g_menu_links[CURTAIN]))
        curtain->position() = curtain->old_position() = g_camera;
    // The intro sound dies away over two seconds at most, and whatever wait is running is cut to
    // two seconds.
    if (joined()) {
        intro_sound_level = std::max(0.0f, intro_sound_level - 0.5f * real_dt);
        if (page_timer > 2) page_timer = 2;
    }
    // Nothing of the menu may show during the emblem page, so the fades below wait for page 2.
    if (title_page <= 1) return;
    fade_in(link_body(g_menu_links[MODE_PICTURE]), 1, game_dt);
    fade_in(link_body(g_menu_links[ESC]), 0.5f, game_dt);
    fade_in(link_body(g_hint_box), 0.5f, game_dt);
    fade_in(link_body(g_menu_links[HISTORY_TEXT]), 0.75f, game_dt);
    fade_in(link_body(g_menu_links[HISTORY_BUTTON]), 0.5f, game_dt);
    fade_in(link_body(g_menu_links[MULTY]), 1, game_dt);
    if (joined())
        if (Button* multy = dynamic_cast<Button*>(g_menu_links[MULTY].get()); multy && multy->m_action == 0) {
            // The status line of the mice read apart; with one mouse there is nothing to show.
            if (CORE_INIT_RI && g_input_devices.size() > 1)
                show_mouse_status();
            else
                kill(g_menu_links[MULTY]);
        }
    if (joined()) fade_in(link_body(g_menu_links[MULTY_HINT]), 0.5f, game_dt);
    Body* backdrop = list_body(backdrop_list, 0);
    Body* shade = list_body(shade_list, 0);
    if (g_stage_record != 0) {
        // From full opacity the backdrop needs six seconds to go. The test against 0 makes the
        // history page open once, in the frame that reaches 0, and not again in the frames after.
        if (backdrop && backdrop->m_opacity != 0) {
            backdrop->m_opacity -= game_dt / 6;
            if (backdrop->m_opacity <= 0) {
                backdrop->m_opacity = 0;
                show_history_page(0);
            }
        }
        if (shade && shade->m_opacity != 0)
            shade->m_opacity = std::max(0.0f, shade->m_opacity - 0.05f * game_dt);
    } else {
        fade_in(backdrop, 0.3f, game_dt);
        fade_in(shade, 0.3f, game_dt, 0.5f);
    }
    for (InputDevice* d : g_active_devices)
        if (Body* cursor = d ? link_body(d->m_cursor) : nullptr) cursor->m_brightness = 10000;
    Button* new_game = dynamic_cast<Button*>(g_slot_links[0][3].get());
    // The button blinks to draw a click, swapping pictures with the sign of the sine, about 1.26
    // seconds a round. It is left alone while the last joined mouse is over it, and the sprite is
    // looked up only when the name changes.
    if (new_game && joined()) {
        InputDevice* last = g_active_devices.back();
        Node* hovered = last ? last->m_hover.get() : nullptr;
        if (!hovered || hovered->m_iId != new_game->m_iId) {
            const float s = std::sin(5 * now_seconds());
            const char* sprite = s > 0 ? "scmd_03_focus" : s < 0 ? "scmd_03_free" : nullptr;
            if (sprite && new_game->m_spritename != sprite) {
                new_game->m_spritename = sprite;
                new_game->m_sprite = g_resources ? g_resources->get_sprite(sprite) : nullptr;
            }
        }
    }
    Body* play_arrow = link_body(g_menu_links[PLAY_ARROW]);
    Body* options_arrow = link_body(g_menu_links[OPTIONS_ARROW]);
    if (play_arrow && options_arrow) {
        // Near the wrapped camera position the play arrow pulses around the level while the
        // options arrow holds it. Further off both fade within about half a second, but
        // arrows_level keeps its value, so on the way back they do not climb from 0 again.
        if (std::fabs(g_camera.x - g_camera_wrapped.x) < 100) {
            arrows_level = std::clamp(arrows_level + 0.5f * game_dt, 0.0f, 1.0f);
            play_arrow->m_opacity = 0.75f * std::sin(4 * now_seconds()) + arrows_level;
            options_arrow->m_opacity = arrows_level;
        } else {
            for (Body* arrow : {play_arrow, options_arrow})
                arrow->m_opacity = std::clamp(arrow->m_opacity - 2 * game_dt, 0.0f, 1.0f);
        }
    }
}

} // namespace

void scene_menu(Script_ID&) {
    if (!LEVEL_INIT) build();
    // The order is renewed every frame, on all pages; a row with no spot in the list is passed
    // over.
    for (int r = 0; r < SLOT_LINK_ROWS; ++r)
        if (size_t(r) < machine_spots.size())
            order_approach(g_slot_links[r][5], machine_spots[size_t(r)], 10, 5, nullptr);
    // The slots' machines hum at a tenth while the menu runs.
    g_engine_sound_level = 0.1f;
    switch (title_page) {
    case 0:
        title_page = 1;
        break;
    case 1:
        page_emblem();
        break;
    case 2:
        page_logos();
        break;
    case 3:
        page_curtain();
        break;
    case 4:
        // When the game is ending the frame stops here, without the common tail.
        if (!page_menu()) return;
        break;
    default:
        break;
    }
    frame_tail();
}
