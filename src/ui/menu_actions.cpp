/*
 * Carries out what the menu, shop and editor widgets do, choosing the action by the widget's
 * m_name. Clicks, gained and lost focus, slider values, dialog answers and the name box each enter
 * through their own public function, which either acts directly or calls a helper from the unnamed
 * namespace. menu_apply_value and menu_show_value are the two directions of one path: slider to
 * setting, and setting back to slider. Other subsystems are reached through hook tables, and each
 * hook is tested first, so an unset one leaves out its step. STATE decides which shop widgets
 * respond, and g_menu_links holds the labels and tooltips that focus puts up.
 */
#include "ui/menu_actions.h"

#include "actors/bonus.h"
#include "actors/floater.h"
#include "actors/pc.h"
#include "content/bonus_catalogue.h"
#include "content/items.h"
#include "content/rewards.h"
#include "core/calibration.h"
#include "core/config.h"
#include "core/dialog_lines.h"
#include "core/factory.h"
#include "core/hooks.h"
#include "core/input_device.h"
#include "core/input_task.h"
#include "core/mesh.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/stage.h"
#include "physics/body_random.h"
#include "scene/camera.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"
#include "ui/button.h"
#include "ui/dialog_panel.h"
#include "ui/dm.h"
#include "ui/hooks.h"
#include "ui/lable.h"
#include "ui/menus.h"
#include "ui/replica.h"
#include "ui/slider.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Mouse speed x the resolution the options page shows.
constexpr float DPI_FACTOR = 2120.0f;
// The level object the options hint is drawn just in front of.
constexpr int64_t HINT_ANCHOR_ID = 0x353EF93C;

// A null node or an absent scene makes this a no-op, so callers can pass the result of a link or a
// failed cast unchecked.
void kill_object(Node* node) {
    if (!node) return;
    if (SG* sg = SG::instance()) sg->kill(node);
}

// The link is emptied as well as the object killed, so code that tests the slot for null, such as
// show_tooltip, finds it free at once.
void kill_link(Link& link) {
    kill_object(link.get());
    link.set(nullptr);
}

// Takes the body over either way: the scene has it after true, and after false it is already
// deleted, so the caller must not touch the pointer again.
bool add_to_world(Body* body) {
    SG* sg = SG::instance();
    if (sg && sg->add(body, 0)) return true;
    delete body;
    return false;
}

std::string menu_line(int line) {
    return dialog_text(dialog_lines::MENU_TEXTS, line);
}

// Never returns null, because callers build a std::string from the result; a missing hook or level
// reads as an empty name.
const char* current_level() {
    const char* level = g_application_hooks.current_level ? g_application_hooks.current_level() : nullptr;
    return level ? level : "";
}

void exit_game() {
    if (g_application_hooks.exit_game) g_application_hooks.exit_game();
}

Profile* first_profile() {
    PM* pm = PM::instance();
    return pm ? pm->get_profile(0) : nullptr;
}

// A missing profile or hook counts as a purse worth 0, which fails against any price above 0.
float purse_worth(const Profile* profile) {
    if (!profile || !g_menu_scene_hooks.purse_value) return 0;
    return g_menu_scene_hooks.purse_value(profile->m_coins);
}

// ---- the editor's selection ----

std::vector<Body*> selection() {
    // Nodes that are not bodies are dropped and the order is kept, so the back of the result is
    // the last selected body, the one whose values the editor widgets show.
    std::vector<Node*> nodes;
    if (g_editor_panel_hooks.selection) g_editor_panel_hooks.selection(nodes);
    std::vector<Body*> out;
    for (Node* n : nodes)
        if (Body* b = dynamic_cast<Body*>(n)) out.push_back(b);
    return out;
}

Body* last_selected() {
    std::vector<Body*> s = selection();
    return s.empty() ? nullptr : s.back();
}

// The object and its children (and, with `depth` 2, their children).
template <class F> void with_children(Body* object, int depth, F&& f) {
    // The parent is handled before its children. The loop walks the live child list, so f should
    // change fields only and leave the list itself alone.
    f(object);
    if (depth <= 0) return;
    for (Node* child : object->m_children)
        if (Body* b = dynamic_cast<Body*>(child)) with_children(b, depth - 1, f);
}

// Turns EDITOR_L_1 to EDITOR_L_5 into the bits 1, 2, 4, 8 and 16; EDITOR_L_3, for instance, gives
// 1 << 2 = 4. Any other name gives 0, which lets callers use the result directly as a condition in
// their if chains.
int layer_bit(const std::string& name) {
    if (name.size() != 10 || name.compare(0, 9, "EDITOR_L_") != 0) return 0;
    const char n = name[9];
    return n >= '1' && n <= '5' ? 1 << (n - '1') : 0;
}

// The state text of a switch over the selection: empty when no selected object has it, `all` when
// every one has, "?" when some have.
template <class Has> std::string selection_state(const std::vector<Body*>& s, Has&& has, const char* all) {
    // An empty selection leaves n at 0 and so reads as empty, not as "all". With three bodies
    // selected and two matching, the result is "?". The shadow buttons read this text back when
    // clicked: empty switches the value on, anything else, "?" included, switches it off.
    size_t n = 0;
    for (Body* b : s)
        if (has(b)) ++n;
    if (n == 0) return "";
    return n == s.size() ? all : "?";
}

// ---- the options page ----

// The hint line of dialog 0 in the options hint label (slot 0), which fades over 10 seconds.
void show_hint(int line) {
    std::string text = menu_line(line);
    // The stored menu text marks its line breaks with '@'.
    std::replace(text.begin(), text.end(), '@', '\n');
    if (Lable* label = dynamic_cast<Lable*>(g_menu_links[0].get())) {
        // Both times are reset because the label's opacity is their quotient: 10 / 10 starts the
        // fade again at full strength. Reusing the live label also keeps two hints from being
        // drawn over each other.
        label->m_decay = 10;
        label->m_time_left = 10;
        label->m_text = text;
        return;
    }
    Lable* label = new Lable();
    label->setup(-624, 0, 2, 1.0f, text.c_str(), 10, 0xFF403626u, 0);
    label->set_density(0);
    label->m_render_align = 0;
    label->load();
    label->m_z = 1.15f;
    label->m_gui = false;
    SG* sg = SG::instance();
    // A label the scene did not take still belongs to this function and is deleted; the slot stays
    // empty, so the next hint tries again with a new one.
    if (!sg || !sg->insert(label, sg->find(HINT_ANCHOR_ID), false)) {
        delete label;
        return;
    }
    g_menu_links[0].set(label);
}

// A tooltip of 999 seconds attached to the object of slot `anchor`, into slot `slot`.
void show_tooltip(int anchor, int slot, int line) {
    // A filled slot means the tooltip is already up, so repeated focus does not stack copies.
    // menu_free empties the slot again.
    if (!g_menu_links[slot].is_null()) return;
    Replica* tip = new Replica();
    tip->attach(dynamic_cast<Body*>(g_menu_links[anchor].get()), 0, menu_line(line).c_str(), 999);
    tip->load();
    tip->m_gui = false;
    if (add_to_world(tip)) g_menu_links[slot].set(tip);
}

// A toggle button: the key flips and the button names what a click now does.
void toggle(Button* w, bool& key, const char* when_on, const char* when_off) {
    // The text is picked from the old value, before the flip: with SHOW FPS on, the button gets
    // "SHOW FPS" and the key becomes false. Swapping the two lines would reverse the wording.
    w->m_text = key ? when_on : when_off;
    key = !key;
}

// An option button shows its setting as the button reads after the click.
void toggle_option(Button* w, bool& key, int button) {
    // The flip comes first here, unlike in toggle, because option_button_text is given the new
    // state.
    key = !key;
    w->m_text = option_button_text(button, key);
}

// The mouse speed from the dpi the slider shows; the device's calibrated speed key follows.
void set_mouse_speed(float shown, InputDevice* device) {
    // A dpi of 0 gives no speed.
    if (!(shown > 0) || !device) return;
    // The relation is inverse: a shown dpi of 1060 gives 2120 / 1060 = 2, and 2120 gives 1. The
    // test above keeps the divisor above 0.
    const float k = DPI_FACTOR / shown;
    // Names and speeds are paired by index, so both arrays must keep the same order and the length
    // the loop uses.
    std::string* names[] = {&CORE_MOUSE0, &CORE_MOUSE1, &CORE_MOUSE2, &CORE_MOUSE3, &CORE_MOUSE4};
    float* speeds[] = {&CORE_MOUSE_SPEED0, &CORE_MOUSE_SPEED1, &CORE_MOUSE_SPEED2, &CORE_MOUSE_SPEED3,
                       &CORE_MOUSE_SPEED4};
    for (int i = 0; i < 5; ++i)
        if (*names[i] == device->m_devname) {
            *speeds[i] = k;
            // Only the first matching key is written. A device whose name matches none of the keys
            // still gets its live speed below, but no key keeps it.
            break;
        }
    // The "Simple" device has the system's mouse speed divided out: a system speed of 10 leaves k
    // as it is, 20 halves it. The key stored above holds k without this division.
    device->m_speed = device->m_devname == "Simple" ? k / (float(g_system_mouse_speed) * 0.1f) : k;
}

// The shown dpi of a device's speed; 0 for a speed of 0.
float dpi_of(const InputDevice* device) {
    // A missing device gives 0 as well. Callers move a slider only for a result above 0, so it
    // keeps its value when there is nothing to show.
    return device && device->m_speed > 0 ? DPI_FACTOR / device->m_speed : 0.0f;
}

// ---- the profile slots ----

// The clear confirmation: the profile's name and the question with its OK and Cancel buttons.
void show_clear_confirmation(Button* w) {
    PM* pm = PM::instance();
    std::string name = "UNKNOWN";
    // A slot outside the profile list, or one without a profile, keeps the placeholder name, so
    // the question can still be asked.
    if (pm && w->m_action >= 0 && w->m_action < int(pm->profiles().size()) && pm->profiles()[w->m_action])
        name = pm->profiles()[w->m_action]->m_name;
    // Names saved before the edit box refused them may hold markup bytes.
    name.erase(
        std::remove_if(name.begin(), name.end(), [](char c) { return c == '{' || c == '}' || c == '~'; }),
        name.end());
    Replica* box = new Replica();
    box->attach(nullptr, 0, "", 10);
    box->m_centered = 1;
    // The colour 4294967295 is 0xFFFFFFFF, white at full alpha. The name stands at twice the size
    // of the question; since it is placed inside markup, its braces and tildes had to be removed
    // first.
    box->m_text = "{scale=2}{color=4294967295}" + name + "{scale=1}" + menu_line(15);
    box->load();
    box->m_action = w->m_action;
    box->m_gui = true;
    box->m_superlay = true;
    box->position() = Vec2(0, 0);
    // The old position is set together with the new one, so the jump to the centre is not taken
    // for speed by the physics step.
    box->old_position() = Vec2(0, 0);
    // On failure the box is already deleted, and the speech bubble is left as it was.
    if (!add_to_world(box)) return;
    kill_link(g_speech_bubble);
}

// Opens an edit box 100 units above the clicked slot button and gives it the edit focus. The slot
// number travels in the box's m_action, from which name_entry_accept and name_entry_cancel read
// it. The slot's picture is only made transparent, so a cancelled entry can bring it back by
// setting the opacity to 1.
void start_name_entry(Button* w) {
    const int slot = w->m_action;
    if (slot >= 0 && slot < SLOT_LINK_ROWS)
        if (Graphics* picture = dynamic_cast<Graphics*>(g_slot_links[slot][6].get())) picture->m_opacity = 0;
    clear_cursor(nullptr);
    Button* box = new Button();
    box->setup(w->position().x, w->position().y - 100, 50, 30, nullptr, nullptr, nullptr, 2, 2.0f,
               "MENUE_ENTERNAME", dialog_text(dialog_lines::NAME_PROMPT, 0).c_str());
    box->load();
    box->m_z = 1;
    box->m_color = 0xFF245D21u;
    box->m_gui = false;
    box->m_action = slot;
    box->m_editing = true;
    if (!add_to_world(box)) return;
    // The camera watches the box until the entry is accepted or cancelled; both of those end with
    // camera_clear_watch.
    g_camera_watch[0].set(box);
    g_edit_focus.set(box);
}

// Leaving the level from the quit menu: the players' machines are not saved, except from the hall and
// the training.
void leave_level() {
    const std::string level = current_level();
    if (level == "HALL.seria" || level == "MELKA_training.seria") return;
    // Rows whose creature is gone or is not of the PC kind are passed over, so the cast is reached
    // only by a live, matching node.
    for (PlayerRow& row : g_players)
        if (Node* c = row.m_creature.get(); c && is_a(c, PC_CODE)) static_cast<Body*>(c)->m_savable = false;
}

// A crossroad choice names a level file in Data/Levels/: only a bare name of a .seria file.
bool safe_level_name(const std::string& name) {
    const std::string ext = ".seria";
    // The "<=" also refuses a bare ".seria" with no name in front. "HALL.seria" passes, while
    // "sub/HALL.seria" fails on the slash and "a..seria" on the double dot.
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// ---- the shop ----

void coin_sound() {
    // The sound is given the world's first object as its source, or null when the world is absent
    // or has no children.
    SX* sx = SX::instance();
    SG* sg = SG::instance();
    Node* world = sg ? sg->world() : nullptr;
    Node* first = world && !world->m_children.empty() ? world->m_children.front() : nullptr;
    if (sx) sx->play_at(1, "gold_flow", first, 100, 1.0f, nullptr, nullptr, &g_effect_volume, false, false);
}

// Redraws the purse after a change of coins, but only where one is already shown: an empty LINK2
// stays empty. The origin is the screen centre, so half the size is subtracted to measure from the
// upper left corner; at 800 x 600 the place is (-280, -250).
void refresh_purse() {
    if (LINK2.is_null()) return;
    kill_link(LINK2);
    Profile* profile = first_profile();
    if (!profile) return;
    const float w = float(GFX_SCREEN_WIDTH), h = float(GFX_SCREEN_HEIGHT);
    LINK2.set(show_coin_purse(Vec2(120 - w / 2, 50 - h / 2), 180, profile->m_coins, true, true, nullptr));
}

Dialog* dialog(int index) {
    DM* dm = DM::instance();
    return dm ? dm->get_dialog(index) : nullptr;
}

void finish_dialog(int index) {
    if (Dialog* d = dialog(index)) d->finish();
}

// The shop's own line: the stage dialog stopped (or made) and given the one line.
Dialog* stage_dialog_with(const std::string& line) {
    // An existing dialog is stopped before its lines are replaced, so it does not go on playing
    // over a list that has changed. A new one is owned by STAGE_DIALOG, and callers must not
    // delete the result, which is never null.
    Dialog* d = stage_dialog();
    if (d) {
        d->stop();
    } else {
        d = new Dialog();
        STAGE_DIALOG.reset(d);
    }
    d->m_lines.assign(1, line);
    return d;
}

// The chest's grade: r uniform in 0..1; above 0.95 grade 4, above 0.85 grade 3, above 0.7 grade 2,
// below 0.5 grade 0, else 1.
int lottery_grade() {
    return lottery_grade_of(random_float(0, 1));
}

// The purse must be worth ten times INT3, and INT3 then takes that price, so each use raises the
// next one tenfold: from 20 the prices are 200, then 2000. STATE leaves 3, which makes menu_click
// ignore further shop clicks until it is 3 again.
void shop_extra(Button*) {
    const float price = float(INT3) * 10;
    if (purse_worth(first_profile()) >= price) {
        INT1 -= 1;
        INT3 = int(price);
        STATE = 2;
        return;
    }
    // The refusal dialog is finished before it is started, so a repeated click begins the line
    // afresh.
    finish_dialog(dialog_lines::SHOP_REFUSAL.dialog);
    if (g_menu_scene_hooks.start_dialog_at)
        g_menu_scene_hooks.start_dialog_at(dialog_lines::SHOP_REFUSAL.dialog, Vec2(0, -40),
                                           dialog_lines::SHOP_REFUSAL.line(0),
                                           dialog_lines::SHOP_REFUSAL.line(1), 0, 35, 7);
}

// Expects a profile that is not null and a purse already compared with the price; shop_purchase
// checks both before calling.
void lottery(Button* w, Body* player, Profile* profile, float price) {
    Body* reward = give_random_reward(lottery_grade(), profile);
    // The reward is made before anything is paid, so a draw that yields nothing costs nothing.
    if (!reward) {
        STATE = 2;
        refresh_purse();
        return;
    }
    if (g_menu_scene_hooks.purse_pay) g_menu_scene_hooks.purse_pay(profile->m_coins, price);
    coin_sound();
    finish_dialog(dialog_lines::SHOP_REFUSAL.dialog);
    std::string line = dialog_text(dialog_lines::LOTTERY_REWARD, 0) + "{max=180}";
    if (Bonus* item = as_bonus(reward)) {
        std::string indent;
        item->describe(line, indent, 0, true);
    }
    stage_dialog_with(line);
    // From 100 on, clicks on goods, which need 3, and the hover lines, which need less than 99,
    // are both ignored.
    STATE = 100;
    w->m_animationname = "larec";
    w->load();
    // An action of -1 retires this widget: menu_focus describes only actions of 0 or more, and
    // shop_purchase has no branch for a negative one.
    w->m_action = -1;
    w->m_param2 = 0;
    if (Floater* pilot = dynamic_cast<Floater*>(player)) pilot->pickup(reward, false);
    refresh_purse();
}

// The widget carries the sale: m_action is the item and m_param2 its price. Items 1 to 53 are
// built by create_bonus and higher ones by create_item, 0 is the lottery, and a negative number
// buys nothing. The purse of profile 0 pays, whichever device clicked.
void shop_purchase(Button* w) {
    Body* player = dynamic_cast<Body*>(player_creature());
    if (!player) return;
    Profile* profile = first_profile();
    const float price = float(w->m_param2);
    const int item = w->m_action;
    if (purse_worth(profile) < price) {
        finish_dialog(dialog_lines::SHOP_REFUSAL.dialog);
        if (Dialog* d = stage_dialog()) d->stop();
        // The dialog is set to the refusal line before the hook plays it.
        if (Dialog* d = dialog(dialog_lines::SHOP_REFUSAL.dialog))
            d->m_line = dialog_lines::SHOP_REFUSAL.line(2);
        if (g_menu_scene_hooks.play_dialog_at)
            g_menu_scene_hooks.play_dialog_at(dialog_lines::SHOP_REFUSAL.dialog, Vec2(0, -48),
                                              dialog_lines::SHOP_REFUSAL.line(2),
                                              dialog_lines::SHOP_REFUSAL.line(3), 0, 35, 7, 0);
        return;
    }
    // A missing profile gets this far only with a price of 0 or less, since its purse counts as 0;
    // the code below dereferences the profile.
    if (!profile) return;
    if (item > 0) {
        // The item is made first and paid once it exists: a failed build costs nothing.
        Body* made = item > 53 ? create_item(player->position(), item, nullptr, 1.0f)
                               : create_bonus(player->position(), item);
        if (made) {
            if (g_menu_scene_hooks.purse_pay) g_menu_scene_hooks.purse_pay(profile->m_coins, price);
            coin_sound();
            if (Floater* pilot = dynamic_cast<Floater*>(player)) pilot->pickup(made, false);
        }
        refresh_purse();
        // STATE moves on whether or not the item could be built, so each purchase waits for the
        // shop to return to 3.
        STATE = 2;
    } else if (item == 0) {
        lottery(w, player, profile, price);
    }
}

void shop_hover(Button* w) {
    std::string text;
    if (w->m_action == 0)
        text = dialog_text(dialog_lines::ITEM_DESCRIPTIONS, 30);
    else if (w->m_action > 53)
        text = dialog_text(dialog_lines::WEAPON_DESCRIPTIONS, w->m_action - 184);
    else
        text = dialog_text(dialog_lines::ITEM_DESCRIPTIONS, w->m_action - 24);
    // The first two characters are not shown; the size test keeps a text of one or two characters
    // whole.
    if (text.size() > 2) text.erase(0, 2);
    finish_dialog(dialog_lines::SHOP_REFUSAL.dialog);
    Dialog* d = stage_dialog_with(text + "{max=180}");
    if (g_menu_scene_hooks.play_line_at) g_menu_scene_hooks.play_line_at(d, Vec2(0, -48), 0, -1, 0, 35, 7, 0);
    // The pulse runs until menu_free sets it back to 0 when the widget loses focus.
    w->m_pulse = 1;
}

// A hover line of the chest or the extra, never the same twice in a row unless the second draw repeats.
void hover_line(Button* w, const DialogLines& lines) {
    // INT2 remembers the last draw. A repeat is drawn once more and that second result is kept
    // whatever it is, so there is no loop that could run on.
    int r = random_int(0, 5);
    if (r == INT2) r = random_int(0, 5);
    INT2 = r;
    finish_dialog(lines.dialog);
    if (g_menu_scene_hooks.start_dialog_at)
        g_menu_scene_hooks.start_dialog_at(lines.dialog, Vec2(0, -40), r, r + 1, 0, 35, 7);
    w->m_pulse = 1;
}

} // namespace

// Each button owns two neighbouring lines, on before off: button 1 switched off reads 2 * 1 + 1 =
// 3, button 2 switched on reads 4. A button outside 0 to 2 has no text.
std::string option_button_text(int button, bool on) {
    if (button < 0 || button > 2) return "";
    return dialog_text(dialog_lines::OPTION_BUTTONS, 2 * button + (on ? 0 : 1));
}

// The tests run from the top down, so 0.9 fails the first and gives 3. For a uniform r the grades
// 0 to 4 come up in 50, 20, 15, 10 and 5 percent of draws. Exactly 0.5 and exactly 0.7 both give
// 1.
int lottery_grade_of(float r) {
    if (r > 0.95f) return 4;
    if (r > 0.85f) return 3;
    if (r > 0.7f) return 2;
    if (r < 0.5f) return 0;
    return 1;
}

// Runs the first branch whose name matches; an unknown name does nothing. The device may be null,
// so branches that use it test it first.
void menu_click(Button* w, InputDevice* device) {
    if (!w) return;
    // This refers to the widget's own string, so it must not be read after a branch has killed the
    // widget.
    const std::string& n = w->m_name;
    if (n == "CLICK_AND_CLOSE") {
        kill_object(w);
    } else if (n == "CROSS") {
        // The saved key names a file under Data/Levels/: a path out of it is ignored.
        if (!safe_level_name(w->m_param3)) return;
        NEXT_LEVEL = w->m_param3;
        CROSSROAD_STEP = 99;
    } else if (n == "MINI_ADD") {
        // The shop accepts purchases only in STATE 3; each sale moves STATE on, which keeps a
        // second click from buying twice.
        if (STATE == 3) shop_extra(w);
    } else if (n == "MINI_LOTERY") {
        if (STATE != 3) return;
        // At 99 the hover lines stop and further shop clicks are ignored; INT4 passes on the
        // chosen widget's action.
        STATE = 99;
        w->m_animationname = "larec";
        w->load();
        INT4 = w->m_action;
    } else if (n == "MINI_SHOP") {
        if (STATE == 3) shop_purchase(w);
    } else if (n == "MINI_EXIT") {
        STATE = 101;
    } else if (n == "MENUE_ESC" || n == "MENUE_EXIT") {
        exit_game();
    } else if (n == "MENUE_CONTINUE") {
        // The slot is activated before the game starts, and the device's cursor goes last. Without
        // a device the profile is still activated, with a null slot pointer.
        if (PM* pm = PM::instance()) pm->activate_slot(w->m_action, device ? &device->m_slot : nullptr);
        if (g_menu_scene_hooks.start_game) g_menu_scene_hooks.start_game(w->m_action);
        if (device) kill_link(device->m_cursor);
    } else if (n == "MENUE_CLEARGAME") {
        show_clear_confirmation(w);
    } else if (n == "MENUE_CLEARGAME_OK") {
        if (g_menu_scene_hooks.show_new_game_slot) g_menu_scene_hooks.show_new_game_slot(w->m_action);
        // The master of the OK and Cancel buttons is the confirmation box, so killing it closes
        // the question.
        kill_object(w->m_master.get());
    } else if (n == "MENUE_CLEARGAME_CANCEL") {
        kill_object(w->m_master.get());
    } else if (n == "MENUE_DIALOG") {
        if (is_a(w->m_master.get(), REPLICA_CODE))
            static_cast<Replica*>(w->m_master.get())->close(w->m_action);
    } else if (n == "MENUE_HISTORY") {
        show_history_page(w->m_action);
    } else if (n == "MENUE_MODE") {
        // The widget's action is a step from the present mode: with GAME_MODE 2 an action of -1
        // asks for mode 1.
        if (g_stage_hooks.mode_menu) g_stage_hooks.mode_menu(w->m_action + GAME_MODE);
    } else if (n == "MENUE_NEWGAME") {
        start_name_entry(w);
    } else if (n == "QUIT_CANCEL") {
        if (g_application_hooks.close_pause) g_application_hooks.close_pause();
    } else if (n == "QUIT_RESTART") {
        leave_level();
        CORE_LOAD_LEVEL = current_level();
    } else if (n == "QUIT_MENUE") {
        leave_level();
        CORE_LOAD_LEVEL = "MENUE.seria";
        g_menu_return_page = 2;
    } else if (n == "QUIT_WINDOWS") {
        leave_level();
        exit_game();
    } else if (n.compare(0, 7, "PALLET_") == 0) {
        // The name is matched against a fixed list, so the hook receives a literal that outlives
        // the widget, and an unlisted name selects nothing.
        static const char* const pallets[] = {"LEVEL", "ROCKS", "BONUSES", "ITEMS", "CONSTR", "BUILDS"};
        for (const char* p : pallets)
            if (n == std::string("PALLET_") + p) {
                if (g_editor_panel_hooks.set_pallet) g_editor_panel_hooks.set_pallet(p);
                break;
            }
    } else if (n == "FILE_SAVEOBJECT") {
        if (Body* b = last_selected()) save_object(b, "object.seria");
    } else if (n == "EDITOR_MASTER") {
        if (input_editor_on() && g_editor_panel_hooks.set_master_cursor)
            g_editor_panel_hooks.set_master_cursor();
    } else if (n == "EDITOR_ID") {
        if (Body* b = last_selected()) b->set_id(0);
    } else if (n == "EDITOR_CX") {
        Body* b = last_selected();
        if (!b || !b->m_mesh || b->m_mesh->m_vertices.empty()) return;
        // The start values lie outside the expected range, so the first vertex replaces them; this
        // holds for coordinates between -9999 and 9999. The mesh must have vertices, which the
        // test above ensures.
        float min_x = 9999, min_y = 9999, max_x = -9999, max_y = -9999;
        for (const Vec2& v : b->m_mesh->m_vertices) {
            min_x = std::min(min_x, v.x), max_x = std::max(max_x, v.x);
            min_y = std::min(min_y, v.y), max_y = std::max(max_y, v.y);
        }
        b->m_mesh->update_bounds(true);
        // Shows the middle of the bounding box, cut toward zero: x from -10 to 31 gives 21 / 2 =
        // 10.5, shown as 10.
        w->m_text =
            std::to_string(int((min_x + max_x) / 2)) + ", " + std::to_string(int((min_y + max_y) / 2));
    } else if (const int bit = layer_bit(n)) {
        // With a selection the bit is switched on the selected bodies; without one it is switched
        // in the layer value kept for new objects. The XOR flips just that bit: 5 ^ 4 = 1, and 1 ^
        // 4 = 5 again.
        std::vector<Body*> s = selection();
        if (!s.empty()) {
            if (g_editor_panel_hooks.toggle_layer_bits)
                for (Body* b : s) g_editor_panel_hooks.toggle_layer_bits(b, bit);
        } else if (int* layer = g_editor_panel_hooks.new_layer ? g_editor_panel_hooks.new_layer() : nullptr) {
            *layer ^= bit;
        }
    } else if (n == "EDITOR_SHD") {
        // The button's text, as written by menu_show_value, decides the direction for the whole
        // selection, so a mixed one ("?") is first cleared everywhere and filled by a later click.
        for (Body* b : selection())
            if (w->m_text.empty())
                b->auto_shadensity();
            else
                b->m_shadensity = 0;
    } else if (n == "EDITOR_CONTAINER") {
        if (Body* b = last_selected()) b->m_container = !b->m_container;
    } else if (n == "EDITOR_APROX") {
        // With Ctrl held, all bodies end up false. Without it each flips its own value, so a mixed
        // selection stays mixed.
        for (Body* b : selection())
            with_children(b, 1,
                          [](Body* o) { o->m_notaproximate = g_key_ctrl ? false : !o->m_notaproximate; });
    } else if (n == "EDITOR_SHDA") {
        for (Body* b : selection())
            if (w->m_text.empty())
                b->auto_shadensity_ambient();
            else
                b->m_shadensity_ambient = 0;
    } else if (n == "EDITOR_SHD2") {
        for (Body* b : selection()) b->m_fxwidth = w->m_text.empty() ? 2.0f : 0.0f;
    } else if (n == "MENUE_FULL_SCREEN") {
        toggle_option(w, GFX_WINDOWED, 0);
    } else if (n == "MENUE_INIT_RI") {
        toggle_option(w, CORE_INIT_RI, 1);
    } else if (n == "MENUE_SCREEN_FX") {
        toggle_option(w, GFX_FULLSCREEN_FX, 2);
    } else if (n == "MENUE_SHOW_FPS") {
        toggle(w, CORE_SHOW_FPS, "SHOW FPS", "HIDE FPS");
    } else if (n == "MENUE_CALIBRATION") {
        // Calibration needs a device to measure, and a second click must not restart a running one
        // with another device.
        if (!device || g_calibration) return;
        clear_cursor(nullptr);
        g_calibration = true;
        g_calibration_device = device->m_serial;
        if (Graphics* count = dynamic_cast<Graphics*>(g_menu_links[26].get())) count->m_opacity = 1;
        // The button is hidden by its opacity and stays in the scene, while the counter is made
        // visible in the same way.
        w->m_opacity = 0;
    }
}

// Shows what belongs to a widget gaining focus: a shop line, a tooltip, a hint or a refreshed dpi.
// menu_free is its counterpart for tooltips, pulses and the calibration label.
void menu_focus(Button* w, InputDevice* device) {
    if (!w) return;
    const std::string& n = w->m_name;
    if (n == "MINI_SHOP") {
        if (STATE == 3 && w->m_action >= 0) shop_hover(w);
    } else if (n == "MINI_LOTERY") {
        // Below 99 no chest has been opened and the exit has not been chosen; from there on a
        // hover line would talk over the result.
        if (STATE < 99) hover_line(w, dialog_lines::LOTTERY_HOVER);
    } else if (n == "MINI_ADD") {
        if (STATE < 99) hover_line(w, dialog_lines::EXTRA_HOVER);
    } else if (n == "MENUE_MULTY") {
        // The second number is the slot that receives the tooltip. menu_free kills the same slots,
        // 8, 23 and 24, so the two functions must be changed together.
        show_tooltip(7, 8, 8);
    } else if (n == "MENUE_ALT") {
        show_tooltip(22, 23, 14);
    } else if (n == "MENUE_ESC") {
        show_tooltip(10, 24, 16);
    } else if (n == "MENUE_FULL_SCREEN") {
        show_hint(GFX_WINDOWED ? 106 : 105);
    } else if (n == "MENUE_INIT_RI") {
        show_hint(CORE_INIT_RI ? 109 : 108);
    } else if (n == "MENUE_SCREEN_FX") {
        show_hint(GFX_FULLSCREEN_FX ? 98 : 97);
    } else if (n == "MENUE_SHOW_FPS") {
        show_hint(CORE_SHOW_FPS ? 104 : 103);
    } else if (n == "MENUE_DPI") {
        // A device speed of 0 shows no dpi: the slider keeps its value.
        if (is_a(w, SLIDER_CODE) && dpi_of(device) > 0) static_cast<Slider*>(w)->m_value = dpi_of(device);
    } else if (n == "MENUE_CALLIBRATION_LABLE") {
        w->m_text = dialog_text(dialog_lines::CALIBRATION_PAGE, 1);
        w->load();
        if (Slider* dpi = dynamic_cast<Slider*>(g_menu_links[30].get()); dpi && dpi_of(device) > 0)
            dpi->m_value = dpi_of(device);
    } else if (n == "MENUE_SENSITY") {
        show_hint(107);
    } else if (n == "MENUE_CORE_FX") {
        show_hint(99);
    } else if (n == "MENUE_SUBTEXT_TIMEOUT") {
        show_hint(100);
    } else if (n == "MENUE_CROWD_VOLUME") {
        show_hint(101);
    } else if (n == "MENUE_MAIN_VOLUME") {
        show_hint(102);
    }
}

// Hints need no branch here, because their label fades and removes itself after 10 seconds.
void menu_free(Button* w) {
    if (!w) return;
    const std::string& n = w->m_name;
    if (n == "MENUE_MULTY") {
        kill_link(g_menu_links[8]);
    } else if (n == "MENUE_ALT") {
        kill_link(g_menu_links[23]);
    } else if (n == "MENUE_ESC") {
        kill_link(g_menu_links[24]);
    } else if (n == "MENUE_CALLIBRATION_LABLE") {
        w->m_text = menu_line(10);
        w->load();
    } else if (n == "MINI_LOTERY" || n == "MINI_ADD" || n == "MINI_SHOP") {
        w->m_pulse = 0;
    }
}

// Copies a slider's value into the setting or the selected bodies it stands for. Other widgets are
// turned away first, which is what makes the cast to Slider valid.
void menu_apply_value(Button* w, InputDevice* device) {
    if (!w || !is_a(w, SLIDER_CODE)) return;
    const float v = static_cast<Slider*>(w)->m_value;
    const std::string& n = w->m_name;
    if (n == "MENUE_MAIN_VOLUME") {
        // The slider counts in percent: 75 becomes 0.75, and 130 would be held at 1. The live
        // level and the setting are written in one assignment, so they agree.
        g_effect_volume = SFX_VOLUME = std::clamp(v * 0.01f, 0.0f, 1.0f);
    } else if (n == "MENUE_CROWD_VOLUME") {
        g_music_volume = SFX_VOLUME_MUSIC = std::clamp(v * 0.01f, 0.0f, 1.0f);
    } else if (n == "MENUE_SUBTEXT_TIMEOUT") {
        CORE_SUBTEXT_TIMEOUT = std::clamp(v * 0.01f, 0.0f, 1.0f);
    } else if (n == "MENUE_CORE_FX") {
        CORE_FX = std::clamp(v, 0.0f, 1.0f);
    } else if (n == "MENUE_SENSITY") {
        CORE_MOUSE_OVERALL = std::clamp(v, 0.1f, 2.0f);
    } else if (n == "MENUE_DPI") {
        set_mouse_speed(v, device);
    } else if (n == "MENUE_SENSITY_WHEEL") {
        CORE_MOUSE_WHEEL = std::clamp(v, 0.1f, 2.0f);
    } else if (n == "EDITOR_AMBIENT") {
        for (Body* b : selection()) b->m_ambient = v;
    } else if (n == "EDITOR_SHADING") {
        for (Body* b : selection()) with_children(b, 1, [v](Body* o) { o->m_shading = v; });
    } else if (n == "EDITOR_FXWIDTH") {
        for (Body* b : selection()) with_children(b, 1, [v](Body* o) { o->m_fxwidth = v; });
    } else if (n == "EDITOR_FXALPHA") {
        for (Body* b : selection()) with_children(b, 1, [v](Body* o) { o->m_fxwidth_opacity = v; });
    } else if (n == "EDITOR_Z") {
        // The depth for z is 2, one generation further than for shading or irate. All of them get
        // the same z; existing differences between parent and child are not kept.
        for (Body* b : selection()) with_children(b, 2, [v](Body* o) { o->m_z = v; });
    } else if (n == "EDITOR_HEALTH") {
        for (Body* b : selection()) b->set_max_health(v);
    } else if (n == "EDITOR_IRATE") {
        for (Body* b : selection()) with_children(b, 1, [v](Body* o) { o->m_irate = v; });
    } else if (n == "EDITOR_PRIORITY") {
        for (Body* b : selection()) b->m_priority = v;
    } else if (n == "EDITOR_BRIGHTNESS") {
        for (Body* b : selection()) b->m_brightness = v;
    }
}

// Brings a widget up to date with the setting or selection it stands for. The factors mirror
// menu_apply_value: a volume of 0.75 is shown as 75, so a change of scale must be made in both
// functions.
void menu_show_value(Button* w) {
    if (!w) return;
    const std::string& n = w->m_name;
    Slider* slider = is_a(w, SLIDER_CODE) ? static_cast<Slider*>(w) : nullptr;
    // Does nothing for a widget that is not a slider, so the branches need no test of their own.
    auto show = [slider](float value) {
        if (slider) slider->m_value = value;
    };
    if (n == "MENUE_MAIN_VOLUME") {
        show(SFX_VOLUME * 100);
    } else if (n == "MENUE_CROWD_VOLUME") {
        show(SFX_VOLUME_MUSIC * 100);
    } else if (n == "MENUE_SUBTEXT_TIMEOUT") {
        show(CORE_SUBTEXT_TIMEOUT * 100);
    } else if (n == "MENUE_CORE_FX") {
        show(CORE_FX);
    } else if (n == "MENUE_SENSITY") {
        show(CORE_MOUSE_OVERALL);
    } else if (n == "MENUE_SENSITY_WHEEL") {
        show(CORE_MOUSE_WHEEL);
    } else if (n == "MENUE_CALIBRATION_COUNT") {
        show(float(g_calibration_count));
    } else if (n.compare(0, 7, "EDITOR_") != 0) {
        // Only editor widgets go on from here, so the selection is not gathered for ordinary menu
        // widgets.
        return;
    }
    if (n == "EDITOR_MASTER") {
        // The scene's first object is the world layer: "ROOT" while new objects go straight into it.
        SG* sg = SG::instance();
        Node* world = sg ? sg->world() : nullptr;
        const int64_t master = g_editor_panel_hooks.master_id ? g_editor_panel_hooks.master_id() : 0;
        // Without a world the text is "BODY" too.
        w->m_text = world && master == world->m_iId ? "ROOT" : "BODY";
        return;
    }
    const std::vector<Body*> s = selection();
    Body* last = s.empty() ? nullptr : s.back();
    if (const int bit = layer_bit(n)) {
        int bits = 0;
        if (last)
            bits = last->m_layer;
        else if (int* layer = g_editor_panel_hooks.new_layer ? g_editor_panel_hooks.new_layer() : nullptr)
            bits = *layer;
        // The text is the layer's digit when its bit is set: EDITOR_L_3 with bits 5 gives 5 & 4 =
        // 4 and shows "3"; with bits 3 it is empty.
        w->m_text = bits & bit ? n.substr(9) : "";
    } else if (n == "EDITOR_SHD") {
        w->m_text = selection_state(
            s, [](Body* b) { return b->m_shadensity != 0; }, "SHD");
    } else if (n == "EDITOR_SHDA") {
        w->m_text = selection_state(
            s, [](Body* b) { return b->m_shadensity_ambient != 0; }, "SHDA");
    } else if (n == "EDITOR_SHD2") {
        w->m_text = selection_state(
            s, [](Body* b) { return b->m_fxwidth != 0; }, "SH2D");
    } else if (!last) {
        // The branches above can cope with an empty selection; those below dereference last, so a
        // new branch that reads it belongs after this one.
        return;
    } else if (n == "EDITOR_AMBIENT") {
        show(last->m_ambient);
    } else if (n == "EDITOR_SHADING") {
        show(last->m_shading);
    } else if (n == "EDITOR_Z") {
        show(last->m_z);
    } else if (n == "EDITOR_IRATE") {
        show(last->m_irate);
    } else if (n == "EDITOR_PRIORITY") {
        show(last->m_priority);
    } else if (n == "EDITOR_BRIGHTNESS") {
        show(last->m_brightness);
    } else if (n == "EDITOR_FXWIDTH") {
        show(last->m_fxwidth);
    } else if (n == "EDITOR_FXALPHA") {
        show(last->m_fxwidth_opacity);
    } else if (n == "EDITOR_HEALTH") {
        show(last->health);
    } else if (n == "EDITOR_ID") {
        w->m_text = std::to_string(last->m_iId);
    } else if (n == "EDITOR_CONTAINER") {
        w->m_text = last->m_container ? "CONT" : "OFF";
    }
}

// A result of 0 declines and any other value confirms. The box's m_action carries the subject of
// the question: the slot, the item or the hint's line.
void menu_dialog_result(Button* box, int result) {
    if (!box) return;
    const std::string& n = box->m_name;
    if (n == "MENUE_CLEARGAME") {
        if (result != 0 && g_menu_scene_hooks.show_new_game_slot)
            g_menu_scene_hooks.show_new_game_slot(box->m_action);
    } else if (n == "MENUE_BUYWEAPON") {
        if (result != 0 && g_menu_scene_hooks.shop_buy) g_menu_scene_hooks.shop_buy(box->m_action);
        // The menu is left and its cursor cleared whether or not the purchase was confirmed.
        leave_menu("BUY");
        clear_cursor("BUY");
        g_key_enter = false;
    } else if (n == "HINT_BOOSTER") {
        // The booster stand's hints are its demo dialog's introducing lines.
        Dialog* d = dialog(dialog_lines::BOOSTER_DEMO.dialog);
        Body* speaker = LIST5.empty() ? nullptr : dynamic_cast<Body*>(LIST5.front().get());
        // The first entry of LIST5 speaks. With an empty list no hint is played, but the box is
        // removed all the same.
        if (d && !LIST5.empty()) d->play_on(speaker, box->m_action, box->m_action + 1, 0, 0, false);
        kill_object(box);
    }
}

// The box's text is handed over as a pointer into the box, so the hook must run before the box is
// killed. Boxes with any other name are ignored.
void name_entry_accept(Button* box) {
    if (!box || box->m_name != "MENUE_ENTERNAME") return;
    if (g_menu_scene_hooks.show_profile_slot)
        g_menu_scene_hooks.show_profile_slot(box->m_action, box->m_text.c_str());
    set_cursor(1, 0.4f, true, "cursor_editor", nullptr);
    kill_object(box);
    camera_clear_watch();
}

// Ends the entry as accepting does, but reports no name and makes the slot's picture, hidden by
// start_name_entry, visible again. A slot outside the link table has no picture to restore.
void name_entry_cancel(Button* box) {
    if (!box || box->m_name != "MENUE_ENTERNAME") return;
    const int slot = box->m_action;
    if (slot >= 0 && slot < SLOT_LINK_ROWS)
        if (Graphics* picture = dynamic_cast<Graphics*>(g_slot_links[slot][6].get())) picture->m_opacity = 1;
    set_cursor(1, 0.4f, true, "cursor_editor", nullptr);
    kill_object(box);
    camera_clear_watch();
}
