/*
 * Builds and runs a player's round HUD panel: a ring of carried items, a health needle moved by
 * physics, five money wheels, a warning pin, an action label and the last blow's bar.
 * add_barometer() makes the panel and build() its pieces, held as links in m_parts, so a piece can
 * vanish and part() then gives null. apply_forces() moves the ring, coins, needle, pin and wheels;
 * render() rebuilds the item list before drawing from it. The input methods work on m_selected:
 * activate() starts an action, apply_action() ends it, and m_action_held blocks scroll() in
 * between.
 */
#include "ui/barometer.h"

#include "actors/bonus.h"
#include "actors/floater.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/language.h"
#include "core/profile.h"
#include "core/stage.h"
#include "physics/body_random.h"
#include "scene/draw_context.h"
#include "scene/font_table.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "scene/sprite.h"
#include "scene/sx.h"
#include "ui/commentator.h"
#include "ui/hud.h"
#include "ui/overlays.h"
#include "ui/replica.h"
#include "ui/screen_pieces.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr float PI = std::numbers::pi_v<float>;
// The cycle the wheels roll along, one step per animation.
const char* const WHEEL_CYCLE[10] = {"z90", "z01", "z12", "z23", "z34", "z45", "z56", "z67", "z78", "z89"};

// A link can still give a node whose m_active is below 0; such an item counts as gone, just like
// an empty link or a node that is no Bonus.
Bonus* live_item(const Link& link) {
    Node* n = link.get();
    return n && n->m_active >= 0 ? as_bonus(n) : nullptr;
}

void kill_node(Node* n) {
    if (!n) return;
    if (SG* sg = SG::instance()) sg->kill(n);
}

// Gives the coin sound a source object. Null when there is no scene or its root has no children.
Node* first_object() {
    SG* sg = SG::instance();
    Node* root = sg ? sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}

// Brings an angle into the range from -PI up to, but not including, PI. 1.5 PI becomes -0.5 PI.
// fmod keeps the sign of its input, so a negative remainder needs a full turn added: -1.5 PI gives
// -0.5 PI, then 1.5 PI, and ends as 0.5 PI.
float wrap_pi(float a) {
    a = std::fmod(a + PI, 2 * PI);
    if (a < 0) a += 2 * PI;
    return a - PI;
}

// Reloads only when the name changes, which lets apply_forces() ask for the same pin picture on
// each step without loading it again.
void set_sprite(Body* b, const std::string& name) {
    if (!b || b->m_spritename == name) return;
    b->m_spritename = name;
    b->load();
}

void drop_from(Floater* machine, Body* item) {
    if (machine && item) machine->drop(item);
}

} // namespace

Barometer::Barometer() {
    Barometer::declare_properties();
    m_gui = true;
    m_help_index = 6;
    m_savable = false;
}

Barometer::~Barometer() {
    // Parts still in the level go with the panel; a level being torn down takes them itself.
    for (Link& p : m_parts)
        if (Node* n = p.get(); n && n->m_active >= 0 && !n->m_master.is_null()) kill_node(n);
}

void Barometer::declare_properties() {
    m_classname = "Barometer";
}

// Null for an index out of range and for a piece that is gone, so callers test the result at each
// use instead of keeping it.
Body* Barometer::part(int i) const {
    return i >= 0 && i < PART_COUNT ? live_piece(m_parts[i]) : nullptr;
}

// Looked up through the profile on each call, so the panel follows whichever pilot the profile has
// now, and gives null between pilots.
Body* Barometer::creature() const {
    return m_profile ? live_piece(m_profile->m_pilot) : nullptr;
}

// The last digit of the name is the one the wheel comes to rest on: digit 0 gives "z90" and digit
// 1 gives "z01".
const char* Barometer::wheel_animation(int digit) {
    return WHEEL_CYCLE[std::clamp(digit, 0, 9)];
}

// Wraps from "z89" to "z90". A name outside the cycle starts it again at "z90".
const char* Barometer::next_wheel_animation(const std::string& current) {
    for (int i = 0; i < 10; ++i)
        if (current == WHEEL_CYCLE[i]) return WHEEL_CYCLE[(i + 1) % 10];
    return WHEEL_CYCLE[0];
}

// ---- building ----

bool add_barometer(Body* creature, float scale) {
    PC* pilot = is_a(creature, PC_CODE) ? static_cast<PC*>(creature) : nullptr;
    Profile* profile = pilot ? pilot->m_profile : nullptr;
    if (!profile) return false;
    // H and V are the signs of the panel's corner as seen from the middle of the screen. A list of
    // one entry gives n = 0 and the corner (1, 1), two give (1, -1), three (-1, -1), and other
    // sizes keep (-1, 1). At scale 1 the first panel's centre is (325, 225).
    const int n = int(g_hud_list.size()) - 1;
    float H = -1, V = 1;
    if (n == 0) {
        H = 1, V = 1;
    } else if (n == 1) {
        H = 1, V = -1;
    } else if (n == 2) {
        H = -1, V = -1;
    }
    const Vec2 c(H * (400 - 75 * scale), V * (300 - 75 * scale));
    Barometer* panel = new Barometer();
    panel->set_shape(c.x, c.y, 226 * scale, 226 * scale, 10 * scale, 10 * scale, 8);
    panel->old_position() = panel->position();
    panel->m_spritename = "barometer_ring";
    panel->m_scale_x = panel->m_scale_y = scale;
    panel->m_layer = 0;
    panel->m_z = 0;
    panel->m_H = H;
    panel->m_V = V;
    panel->m_K = scale;
    panel->m_centre = c;
    panel->m_profile = profile;
    SG* sg = SG::instance();
    Node* glass = g_glass_overlay[0].get();
    const bool added =
        sg && (glass && glass->m_active >= 0 ? sg->insert(panel, glass, false) : sg->add(panel));
    // The scene did not take the panel, so it is still owned here and must be deleted. build()
    // comes after this test, so a refused panel leaves no pieces behind.
    if (!added) {
        delete panel;
        return false;
    }
    panel->build();
    panel->load();
    // panel_of() finds the panel through this link. The entry added to g_hud_list next is what
    // moves the following panel to another corner.
    profile->m_panel.set(panel);
    g_hud_list.emplace_back(panel);
    return true;
}

void Barometer::build() {
    const float K = m_K, H = m_H, V = m_V;
    const Vec2 c = m_centre;
    // The tilt is 15 degrees (1/24 turn) for V = 1 and 195 degrees for V = -1, with the sign of V
    // * H. It is the direction in which the selected item comes to rest, and render() uses the
    // same value.
    m_tilt = (V > 0 ? 1.0f / 24 : 0.5f + 1.0f / 24) * V * H * 2 * PI;
    const float a = m_tilt;
    auto at = [&](float dx, float dy) {
        return Vec2(c.x + dx * std::cos(a) + dy * std::sin(a), c.y - dx * std::sin(a) + dy * std::cos(a));
    };
    const float turn = V > 0 ? 0 : PI;
    SG* sg = SG::instance();
    // Takes ownership of the piece: it is either handed to the scene and linked in m_parts, or
    // deleted with null returned. Callers that go on using a piece must therefore take the
    // returned pointer, as the frame and the needle do.
    auto place = [&](int index, Body* b, bool scaled, int help, Node* before = nullptr) {
        if (scaled) b->m_scale_x = b->m_scale_y = K;
        b->m_help_index = help;
        b->load();
        const bool ok = sg && (before ? sg->insert(b, before, false) : sg->add(b));
        if (!ok) {
            delete b;
            return (Body*)nullptr;
        }
        m_parts[index].set(b);
        return b;
    };
    // Removes the pieces of an earlier build, so a second call does not leave two sets in the
    // scene.
    for (Link& p : m_parts) {
        kill_node(p.get());
        p.set(nullptr);
    }

    // at() turns the offset by the tilt: for (0, -89) and 15 degrees it gives about (-23, -86)
    // from the centre. That is the direction in which render() puts the selected item once the
    // ring has turned to it.
    Body* frame = gui_piece("barometer_ramka", at(0, -89 * K), 50 * K, 45 * K);
    frame->angle() = frame->old_angle() = a;
    frame->m_fxwidth = 5 * K;
    frame->m_fxwidth_opacity = 0.9f;
    frame = place(FRAME, frame, true, 5);

    Body* scale = gui_piece("scala", c, 126 * K, 66 * K);
    scale->angle() = scale->old_angle() = turn;
    place(SCALE, scale, true, 0);

    Body* dial = gui_piece("barometer", c, 145 * K, 145 * K, 8);
    dial->angle() = dial->old_angle() = turn;
    // The sign mirrors the dial by corner: with H = V = 1 the x scale is -K. place() would
    // overwrite it with plain K, which is why the dial is added by hand below.
    dial->m_scale_x = -V * H * K;
    dial->m_scale_y = K;
    dial->m_help_index = 7;
    dial->load();
    if (sg && sg->add(dial)) {
        m_parts[DIAL].set(dial);
    } else {
        delete dial;
        dial = nullptr;
    }

    Body* needle = gui_piece("barometer_arrow", Vec2(c.x, c.y - 40 * V * K), 14 * K, 6 * K);
    needle->set_shape(c.x, c.y - 40 * V * K, 14 * K, 6 * K, 10, 10, -1);
    needle->old_position() = needle->position();
    needle->m_spritename = "barometer_arrow";
    needle->angle() = needle->old_angle() = turn;
    needle = place(NEEDLE, needle, true, 2, dial);
    // The joint ties the needle to the dial, so the force from apply_forces() swings it instead of
    // carrying it away. If either piece was refused, there is nothing to join.
    if (needle && dial)
        if (Node* world = sg->world())
            world->create_joint(dial, needle, 2, 39 * K, 1.0f, 1.0f, 0, 0, 0, 0, 0, 0, 0, 1, false, 1e6f,
                                false, nullptr, false);

    place(PIN, gui_piece("barometer_pin_off", Vec2(c.x - 44 * H * K, c.y + 15 * V * K), 12 * K, 12 * K), true,
          3);

    // Wheel 0 stands leftmost and takes the highest digit. The wheels start out rolling to 0, and
    // apply_forces() leaves a wheel alone until its animation speed is 0.
    for (int i = 0; i < 5; ++i) {
        Body* wheel = gui_piece("", Vec2(c.x - 20 * K + 10 * K * float(i), c.y + 43 * V * K), 7 * K, 14 * K);
        wheel->m_animationname = "z90";
        wheel->m_animation_speed = 25;
        place(WHEEL0 + i, wheel, true, 4);
    }

    Body* label = gui_piece("lable_empty", Vec2(c.x + H * K, c.y - V * K), 45 * K, 45 * K, 8);
    label->m_animationname = "lable_swap";
    label->m_animation_speed = 25;
    place(LABEL, label, true, 1);

    // Both bar pieces start invisible and are faded in by render(). They are placed without the
    // panel's scale, at the same spot whatever the corner.
    Body* back = gui_piece("bar_back", Vec2(0, -250), 146, 14);
    back->m_opacity = 0;
    back->m_ambient = 1;
    place(BAR_BACK, back, false, 1);
    Body* front = gui_piece("bar_front", Vec2(-66, -250), 131, 3);
    front->m_opacity = 0;
    front->m_ambient = 1;
    place(BAR_FRONT, front, false, 1);

    // The frame may have been refused by the scene; its intended place is then worked out again.
    const Vec2 fp = frame ? frame->position() : at(0, -89 * K);
    Body* hotkey = gui_piece(localized_name("hotkey").c_str(), Vec2(fp.x, fp.y - 50 * V), 158, 26);
    hotkey->m_opacity = 0;
    hotkey->m_ambient = 1;
    place(HOTKEY, hotkey, false, 0);

    // Every carried item takes its hotkey from the profile's bindings.
    if (Floater* machine = as_floater(creature())) {
        auto bind = [&](const Link& l) {
            if (Bonus* item = live_item(l)) item->m_hotkey = m_profile->key_for_item(item->m_itemcode);
        };
        for (const Link& l : machine->m_arrows) bind(l);
        for (const Link& l : machine->m_held) bind(l);
        for (const Link& l : machine->m_weapons) bind(l);
        for (const Link& l : machine->m_armour) bind(l);
        for (const Link& l : machine->m_items) bind(l);
    }
}

// ---- per-frame update ----

void Barometer::apply_forces(const StepContext&) {
    // The key flags are used up here, so one press moves the ring by one slot and is not counted
    // again on the next step.
    if (g_key_left) {
        scroll(-1);
        g_key_left = false;
    }
    if (g_key_right) {
        scroll(1);
        g_key_right = false;
    }
    // The ring turns toward the selected slot; the panel itself never moves.
    angle() += wrap_pi(float(m_slot) * PI / 6 - angle()) * g_game_dt * 4;
    // The step above closes part of the gap, a fifth of it when g_game_dt is 0.05. wrap_pi() takes
    // the shorter way: from slot 0 to slot 11 the ring turns back 30 degrees, not forward 330.
    // Writing the old values as well leaves no motion to carry over.
    old_angle() = angle();
    position() = old_position();

    // Coins fly into the middle wheel.
    std::erase_if(m_incoming_coins, [](const Link& l) { return !live_piece(l); });
    if (Body* wheel = part(WHEEL0 + 2)) {
        // The index moves on only when a coin stays in the list; after an erase the next coin has
        // slid into the same place.
        for (size_t i = 0; i < m_incoming_coins.size();) {
            Body* coin = live_piece(m_incoming_coins[i]);
            const Vec2 d = wheel->position() - coin->position();
            // The floor keeps the division below from meeting zero when a coin lies exactly on the
            // wheel.
            const float len2 = std::max(d.x * d.x + d.y * d.y, 0.0001f);
            if (len2 < 30 * 30) {
                if (SX* sx = SX::instance())
                    sx->play_at(8, random_int(1, 2) == 1 ? "gold_01" : "gold_02", first_object(), 50,
                                random_float(0.6f, 0.85f), nullptr, nullptr, &g_effect_volume, false, false);
                kill_node(coin);
                m_incoming_coins.erase(m_incoming_coins.begin() + long(i));
                for (int w = 0; w < 5; ++w)
                    if (Body* b = part(WHEEL0 + w)) {
                        b->m_glow = 100;
                        b->m_glowdensity = 5;
                        b->m_glowcolor = int(0x96FF8125u);
                        b->m_glowcounter = 0.5f;
                    }
                continue;
            }
            // The offset is divided by its squared length, so the pull weakens with distance: 3000
            // x mass at 100 pixels, 1000 x mass at 300. The mass factor makes light and heavy
            // coins speed up alike.
            coin->add_force(d.scaled(300000 * coin->m_mass / len2));
            ++i;
        }
    }

    Body* dial = part(DIAL);
    Body* needle = part(NEEDLE);
    Body* pin = part(PIN);
    Body* pilot = creature();
    if (dial && part(FRAME) && needle && pin) {
        // Holds the needle's y at least 7 less than the dial's, so it swings on one side of the
        // centre.
        needle->position().y = std::min(needle->position().y, dial->position().y - 7);
        Vec2 force(1000000, 0);
        float h = 1;
        if (pilot) {
            h = pilot->health_fraction(0);
            // Health picks the direction of the push: full health gives an angle of -PI and a push
            // toward -x, half health one toward -y, and zero health one toward +x. Without a pilot
            // the push is toward +x at a third of the strength, and h stays 1, which keeps the pin
            // off.
            const float r = -h * PI;
            force = Vec2(force.x * std::cos(r) - force.y * std::sin(r),
                         force.x * std::sin(r) + force.y * std::cos(r))
                        .scaled(3);
        }
        needle->add_force(force);
        if (h < 0.2f) {
            // Below a fifth of full health the pin blinks, 0.3 seconds on and 0.15 off. The
            // picture's name tells which half of the blink is running. The huge glow counter holds
            // the glow until the other half sets it to 0.
            if (m_pin_timer < 0) {
                if (pin->m_spritename == "barometer_pin_off") {
                    set_sprite(pin, "barometer_pin_on");
                    pin->m_ambient = 0.5f;
                    pin->m_glow = 500 * m_K;
                    pin->m_glowcolor = int(0x64C81602u);
                    pin->m_glowdensity = 5;
                    pin->m_glowcounter = 999999;
                    m_pin_timer = 0.3f;
                } else {
                    set_sprite(pin, "barometer_pin_off");
                    pin->m_glowcounter = 0;
                    pin->m_ambient = 0;
                    m_pin_timer = 0.15f;
                }
            }
        } else {
            set_sprite(pin, "barometer_pin_off");
            pin->m_glowcounter = 0;
            pin->m_ambient = 0;
        }
        m_pin_timer -= g_game_dt;
    }

    if (pilot) {
        // The wheels cannot show more than five digits, nor a debt: the value is held within them.
        int n = std::clamp(stage_purse(), 0, 99999);
        // Fills the digits from the last place backwards, so 1234 becomes 0, 1, 2, 3, 4 with
        // leading zeros.
        for (int i = 4; i >= 0; --i) {
            m_digits[i] = n % 10;
            n /= 10;
        }
        for (int i = 0; i < 5; ++i) {
            Body* wheel = part(WHEEL0 + i);
            // A wheel still rolling is left to finish its step. Each step goes one digit forward,
            // so a change from 7 to 2 rolls through 8, 9, 0 and 1 rather than back.
            if (!wheel || wheel->m_animation_speed != 0) continue;
            const char* want = wheel_animation(m_digits[i]);
            if (wheel->m_animationname == want) continue;
            wheel->m_animationname = next_wheel_animation(wheel->m_animationname);
            wheel->m_animation_pos = 0;
            wheel->load();
            wheel->m_animation_speed = 25;
        }
    }
}

// ---- the item list ----

bool Barometer::add_item(Node* node) {
    // False means only that the list is full and a new code was refused. Something that is not a
    // live item is passed over with true, and a further item of a listed code raises its count:
    // three alike make one entry with count 3.
    Bonus* item = as_bonus(node);
    if (!item || item->m_active < 0) return true;
    for (size_t i = 0; i < m_items.size(); ++i) {
        Bonus* other = live_item(m_items[i]);
        if (other && other->m_itemcode == item->m_itemcode) {
            ++m_counts[i];
            return true;
        }
    }
    if (m_items.size() >= MAX_ITEMS) return false;
    m_items.emplace_back(item);
    m_counts.push_back(1);
    return true;
}

// Arrows and held objects are not listed, though build() gives them hotkeys. m_items and m_counts
// run in parallel, so any change to one must be made to the other.
void Barometer::refresh_items() {
    m_items.clear();
    m_counts.clear();
    Floater* machine = as_floater(creature());
    if (machine) {
        for (const Link& l : machine->m_weapons) add_item(l.get());
        for (const Link& l : machine->m_armour) add_item(l.get());
        for (const Link& l : machine->m_items) add_item(l.get());
    }
    // Kinds high to low, then codes low to high; counts move with their items.
    const size_t n = m_items.size();
    // Written as pass + 1 < n because n is unsigned: n - 1 would wrap round for an empty list.
    for (size_t pass = 0; pass + 1 < n; ++pass)
        for (size_t i = 0; i + 1 < n - pass; ++i) {
            // Used without a null test, since add_item() has just let in only live items.
            Bonus* a = live_item(m_items[i]);
            Bonus* b = live_item(m_items[i + 1]);
            const int ka = a->m_type & ITEM_KIND_MASK, kb = b->m_type & ITEM_KIND_MASK;
            if (ka < kb || (ka == kb && a->m_itemcode > b->m_itemcode)) {
                std::swap(m_items[i], m_items[i + 1]);
                std::swap(m_counts[i], m_counts[i + 1]);
            }
        }
    Bonus* selected = live_item(m_selected);
    // The selection follows the item code, not the slot, so a pickup that reorders the list keeps
    // the player's choice. If the selected item is gone, whatever now stands in the same slot is
    // taken, or nothing beyond the end.
    if (selected) {
        for (size_t i = 0; i < n; ++i)
            if (live_item(m_items[i])->m_itemcode == selected->m_itemcode) {
                m_slot = int(i);
                m_selected.set(m_items[i].get());
                return;
            }
    }
    m_selected.set(m_slot >= 0 && m_slot < int(n) ? m_items[size_t(m_slot)].get() : nullptr);
}

void Barometer::scroll(float delta) {
    // Locked while an action is held: apply_action() ends the action of the item selected at that
    // moment, and after a change of item it would leave the first one's flag set.
    if (m_action_held) return;
    // The limit of 6 means that one correction by 12 is enough to bring the slot back into 0..11.
    const int d = int(std::clamp(delta, -6.0f, 6.0f));
    m_slot += d;
    if (m_slot < 0) m_slot += 12;
    if (m_slot > 11) m_slot -= 12;
    const int n = int(m_items.size());
    // A slot in the empty part of the ring goes to the nearer end of the list. With 3 items, one
    // step up from 2 gives 3 and returns to 2, and one step down from 0 gives 11 and returns to 0.
    // With 12 items the ring goes round. An empty list gives slot 0 and no selection.
    if (m_slot >= n) m_slot = (m_slot - n) <= (12 - m_slot) ? std::max(n - 1, 0) : 0;
    m_selected.set(m_slot < n ? m_items[size_t(m_slot)].get() : nullptr);
}

void Barometer::set_held(Node* object) {
    Body* pilot = creature();
    if (!is_a(pilot, PC_CODE) || !object) return;
    PC* pc = static_cast<PC*>(pilot);
    Bonus* item = as_bonus(object);
    const bool blade = item && is_a(item, WEAPON_CODE) && (item->m_type & ITEM_WEAPON);
    int weapons = 0;
    for (const Link& l : pc->m_weapons)
        if (live_piece(l)) ++weapons;
    // Selects the new object when the list is empty or when it is the pilot's only weapon;
    // otherwise the choice stands. m_slot is not touched, as the next refresh_items() finds it by
    // item code. m_repel is cleared because a brake belonging to the former selection may have set
    // it.
    if (m_items.empty() || (blade && weapons == 1)) {
        m_selected.set(object);
        pc->m_repel = 0;
    }
}

// ---- buttons and keys ----

void Barometer::activate(int kind) {
    // While a stone is held the button serves to insert it, which apply_action() does, so no other
    // action may start.
    if (kind != 1 || live_piece(m_held_stone)) return;
    Bonus* item = live_item(m_selected);
    Floater* machine = as_floater(creature());
    if (!item || !machine) return;
    switch (item->m_action) {
    case ACTION_FIRE:
        if (is_a(item, WEAPON_CODE)) {
            const float a = item->angle();
            item->fire(Vec2(std::cos(a), std::sin(a)), item->m_stvolshift_x, item->m_stvolshift_y);
        }
        // Firing returns before m_action_held is set, so it does not lock the ring.
        return;
    case ACTION_BRAKE:
        machine->m_repel = 1;
        break;
    case ACTION_SCENARIO:
        machine->m_bow_mode = 1;
        break;
    case ACTION_KEYSTONE_WEAPON:
        machine->m_ghost = int(0x9662FC2Cu);
        break;
    default:
        return;
    }
    // Reached only by the actions that set a flag on the machine. release_action() in
    // apply_action() must clear each flag set above.
    m_action_held = true;
}

void Barometer::push_item(int kind) {
    if (kind != 1) return;
    Bonus* item = live_item(m_selected);
    // Only the fire action answers here. The flags set by activate() last without a further call
    // until apply_action() clears them.
    if (!item || !creature() || item->m_action != ACTION_FIRE || !is_a(item, WEAPON_CODE)) return;
    const float a = item->angle();
    item->fire(Vec2(std::cos(a), std::sin(a)), item->m_stvolshift_x, item->m_stvolshift_y);
}

void Barometer::apply_action(int kind) {
    // Cleared before the early returns, so the ring is free again even when the machine is gone.
    m_action_held = false;
    Floater* machine = as_floater(creature());
    if (!machine) return;
    Bonus* item = live_item(m_selected);
    // Second half of an insertion: an earlier call with an ACTION_DEFAULT item stored the stone.
    // This call ends the hold whatever its kind, but the stone leaves the machine only when kind
    // is 1 and another item accepts it.
    if (Bonus* stone = live_item(m_held_stone)) {
        if (kind == 1 && item && item != stone && item->accept_item(stone)) machine->remove_item(stone);
        m_held_stone.set(nullptr);
        return;
    }
    if (!item) return;
    auto release_action = [&](int action) {
        if (action == ACTION_BRAKE) machine->m_repel = 0;
        if (action == ACTION_SCENARIO) machine->m_bow_mode = 0;
        if (action == ACTION_KEYSTONE_WEAPON) machine->m_ghost = 0;
    };
    switch (kind) {
    case 1:
        if (item->m_action == ACTION_CONSUME) item->use(true);
        if (item->m_action == ACTION_DEFAULT) m_held_stone.set(item);
        if (item->m_action == 5 && is_a(item, WEAPON_CODE)) static_cast<Weapon*>(item)->rejoin();
        release_action(item->m_action);
        break;
    case 2:
        release_action(item->m_action);
        break;
    case 3:
        // Kind 3 flips a weapon or gun whose layer is not 0 and drops anything else, while kind 4
        // drops without that test.
        if (is_a(item, WEAPON_CODE) && (item->m_type & (ITEM_WEAPON | ITEM_GUN)) && item->m_layer != 0)
            static_cast<Weapon*>(item)->flip();
        else
            drop_from(machine, item);
        break;
    case 4:
        drop_from(machine, item);
        break;
    default:
        break;
    }
}

void Barometer::use_item_code(int itemcode, bool release) {
    // A stack has a single link in m_items, so one item is used however high its count.
    for (const Link& l : m_items)
        if (Bonus* item = live_item(l))
            if (item->m_itemcode == itemcode) {
                item->use(release);
                return;
            }
}

namespace {

// Reaches more than the ring shows: arrows and held objects are included, so their hotkeys stay in
// step with the rest.
template <class F> void each_carried(Floater* machine, F f) {
    if (!machine) return;
    for (auto* list : {&machine->m_arrows, &machine->m_weapons, &machine->m_armour, &machine->m_items})
        for (const Link& l : *list)
            if (Bonus* item = live_item(l)) f(item);
    for (const Link& l : machine->m_held)
        if (Bonus* item = live_item(l)) f(item);
}

} // namespace

void Barometer::bind_key(int itemcode, int keycode) {
    each_carried(as_floater(creature()), [&](Bonus* item) {
        // Every carried copy of the code gets the key. Items of other codes that have the same key
        // keep it; unbind_key() is what clears a key.
        if (item->m_itemcode == itemcode) item->m_hotkey = keycode;
    });
}

void Barometer::unbind_key(int keycode) {
    each_carried(as_floater(creature()), [&](Bonus* item) {
        if (item->m_hotkey == keycode) item->m_hotkey = 0;
    });
}

// ---- the last blow's bar ----

void Barometer::set_bar(float value, float target, bool red) {
    // The displayed value starts at the old level and render() lowers it to the target at 0.5 per
    // second, so a call with 0.8 and 0.5 takes 0.6 seconds to run down.
    m_bar_value = m_bar_display = value;
    m_bar_target = target;
    set_sprite(part(BAR_FRONT), red ? "bar_front_red" : "bar_front");
}

// ---- tooltips ----

void Barometer::clear_tooltips() {
    for (const Link& l : m_items)
        if (Bonus* item = live_item(l)) {
            kill_node(item->m_help_bubble.get());
            item->m_help_bubble.set(nullptr);
        }
}

Body* Barometer::show_item_tip(int flag) {
    Bonus* selected = live_item(m_selected);
    // Returns the tip only from a call that finds it already made. The call that creates it
    // returns null, so the tip gets its place on a later one.
    if (!selected || selected->m_desowning_left != 0) return nullptr;
    for (const Link& l : m_items)
        if (Bonus* item = live_item(l))
            if (item->m_iId != selected->m_iId) {
                kill_node(item->m_help_bubble.get());
                item->m_help_bubble.set(nullptr);
            }
    Body* tip = live_piece(selected->m_help_bubble);
    if (!tip) {
        Node* made = selected->show_help(flag, true);
        Replica* box = dynamic_cast<Replica*>(made);
        // A box taller than 400 is thrown away and made again with the second argument false. The
        // link must be emptied before the second try.
        if (box && box->m_text_height > 400) {
            kill_node(box);
            selected->m_help_bubble.set(nullptr);
            box = dynamic_cast<Replica*>(selected->show_help(flag, false));
        }
        if (box) {
            box->m_text += "@20{back=dialog_brown}{baget=main}";
            box->load();
        }
        return nullptr;
    }
    tip->m_owner.set(nullptr);
    const Replica* box = dynamic_cast<Replica*>(tip);
    const float w = box ? float(box->m_text_width) : 0;
    // Puts the left edge at x = -380, 20 pixels in from the side of the 800-wide picture: a width
    // of 300 gives a centre of -230.
    tip->position() = tip->old_position() = Vec2(w / 2 - 380, -290);
    return tip;
}

// ---- drawing ----

bool Barometer::render() {
    Body::render();
    if (m_active < 0 || !creature()) return true;
    refresh_items();

    // The last blow's bar: in, down to the target, out.
    Body* back = part(BAR_BACK);
    Body* front = part(BAR_FRONT);
    if (m_bar_value < 0) m_bar_value = 0;
    if (m_bar_target < 0) m_bar_target = 0;
    // Zero in both values means that no blow is showing. The pieces then fade over 4 seconds, and
    // the front keeps its last width because its scale is set only in the other branch.
    if (m_bar_value == 0 && m_bar_target == 0) {
        for (Body* b : {back, front})
            if (b) b->m_opacity = std::max(0.0f, b->m_opacity - g_real_dt * 0.25f);
    } else {
        const float y = live_piece(g_commentator_booth) ? 280.0f : -260.0f;
        for (Body* b : {back, front})
            if (b) b->position().y = b->old_position().y = y;
        if (front) front->m_scale_x = m_bar_display;
        const float opacity = back ? back->m_opacity : front ? front->m_opacity : 1.0f;
        if (opacity < 1) {
            for (Body* b : {back, front})
                if (b) b->m_opacity = std::min(1.0f, b->m_opacity + g_real_dt * 2);
        } else if (m_bar_display > m_bar_target) {
            m_bar_display = std::max(m_bar_target, m_bar_display - g_real_dt * 0.5f);
        } else {
            // The run-down is over. Zeroing the values sends the next frame into the fade-out
            // above.
            m_bar_value = m_bar_target = m_bar_display = 0;
        }
    }

    Engine* engine = g_engine;
    const Vec2 screen = m_centre + g_screen_center;
    const float K = m_K;
    // The frame and the counts only draw; the items still go through their drawing, which advances them.
    const bool seen = DrawScope::draws();
    if (engine && g_resources && seen) {
        if (Sprite* frame = g_resources->get_sprite("yellow_frame"))
            frame->render_ex(screen.x, screen.y, -(m_tilt - float(m_slot) * PI / 6 + angle()), K, K);
    }
    // The body's animation, when it has one, is the picture whose colours the icons copy.
    Sprite* ring = m_animation ? static_cast<Sprite*>(m_animation) : m_sprite;
    for (size_t i = 0; i < m_items.size(); ++i) {
        // No null test is needed for the listed items, as refresh_items() filled the list earlier
        // in this same call.
        Bonus* item = live_item(m_items[i]);
        // Slots lie 30 degrees apart on a circle of 92 x K. With a 15 degree tilt, the ring at
        // rest and K = 1, item 0 is drawn at (-24, -89) from the centre and item 3 at (89, -24).
        const float a = m_tilt + angle() - float(i) * PI / 6;
        const Vec2 p(screen.x - 92 * K * std::sin(a), screen.y - 92 * K * std::cos(a));
        if (engine && item->m_sprite) {
            // draw() reads these fields from the real carried item, so they are saved, changed for
            // the icon and put back. Left changed, they would alter the item wherever else it is
            // drawn.
            const float sx = item->m_scale_x, sy = item->m_scale_y, fx = item->m_fxwidth,
                        fxo = item->m_fxwidth_opacity;
            const bool wheels = g_wheel_cap_on;
            // The icon is lit as the ring is: it takes the ring sprite's four vertex colours.
            Sprite* icon = item->m_animation ? static_cast<Sprite*>(item->m_animation) : item->m_sprite;
            uint32_t colors[4];
            for (int v = 0; v < 4; ++v) colors[v] = icon->color(v);
            if (ring)
                for (int v = 0; v < 4; ++v) icon->set_color(ring->color(v), v);
            // A gem shows at its icon scale, under copies of its glare.
            const bool gem = (item->m_type & ITEM_GEM) != 0;
            item->m_scale_x = (gem ? item->m_scale_icon : sx) * K;
            item->m_scale_y = (gem ? item->m_scale_icon : sy) * K;
            item->m_fxwidth = 3;
            item->m_fxwidth_opacity = 0.75f;
            g_wheel_cap_on = false;
            item->draw(p, -a);
            g_wheel_cap_on = wheels;
            for (int v = 0; v < 4; ++v) icon->set_color(colors[v], v);
            item->m_scale_x = sx;
            item->m_scale_y = sy;
            item->m_fxwidth = fx;
            item->m_fxwidth_opacity = fxo;
            if (Sprite* glare = item->m_sprite_glare; gem && glare) {
                const uint32_t glare_color = glare->color(0);
                glare->set_color(uint32_t(item->m_glowcolor), -1);
                // A density of 3 draws the glare at K, K / 2 and K / 3, which makes it brightest
                // in the middle.
                for (int k = 1; k <= item->m_glowdensity; ++k)
                    glare->render_ex(p.x, p.y, a, K / float(k), K / float(k));
                glare->set_color(glare_color, -1);
            }
        }
        if (!seen) continue;
        // Both texts stand 0.15 x K radians beside the icon, the count just inside the item circle
        // (0.95) and the key name outside it (1.14). A single item shows no count.
        const float dir = a - 0.15f * K;
        if (m_counts[i] > 1)
            if (Font* font = get_font(0, 1.0f, 2, 0xFFFFFFFFu)) {
                const std::string count = std::to_string(m_counts[i]);
                const Vec2 q(screen.x - 0.95f * 92 * K * std::sin(dir),
                             screen.y - 0.95f * 92 * K * std::cos(dir));
                draw_text_rotated(count.c_str(), font, q, 0.15f * K - a, K, 0xFFFFFFFFu);
            }
        if (item->m_hotkey != 0)
            if (Font* font = get_font(0, 1.0f, 2, 0xFFFFA045u)) {
                const std::string name = key_name(item->m_hotkey);
                const Vec2 q(screen.x - 1.14f * 92 * K * std::sin(dir),
                             screen.y - 1.14f * 92 * K * std::cos(dir));
                draw_text_rotated(name.c_str(), font, q, 0.15f * K - a, K, 0xFFFFA045u);
            }
    }

    // The action label names what the buttons will do.
    if (Body* label = part(LABEL); label && label->m_animation_speed == 0) {
        std::string want = "lable_empty";
        if (live_piece(m_held_stone)) {
            want = localized_name("lable_insert_into");
        } else if (Bonus* item = live_item(m_selected)) {
            static const char* const NAMES[10] = {
                nullptr,       "lable_use", "lable_charge",   "lable_insert", "lable_fire",
                "lable_split", "lable_buy", "lable_activate", "lable_empty",  "lable_ghost"};
            const int action = item->m_action;
            if (action >= 1 && action <= 9) {
                want = NAMES[action];
                // These five labels have a picture per language; the others are used by their
                // plain names.
                if (action == 1 || action == 3 || action == 4 || action == 5 || action == 7)
                    want = localized_name(want);
            }
        }
        if (want != label->m_spritename) {
            label->unload();
            label->m_animationname = "lable_swap";
            label->m_animation_pos = 0;
            label->m_animation_speed = 25;
            label->m_spritename = want;
            label->load();
        }
    }

    // The panel stays readable in the dark: it stands in a screen corner, where the level's lamps seldom
    // reach, and a level without ambient light would draw it as a black disk. Each piece that the lamps
    // leave dim takes the missing light as its own ambient (the pin only while it is off: lit, it blinks
    // by its own ambient).
    auto readable = [](Body* b) {
        if (!b) return;
        // A piece that received 0.3 gets an ambient of 0.7. From 0.75 upwards the ambient is left
        // as it was.
        const float level = b->m_received_light;
        if (level < 0.75f) b->m_ambient = 1 - level;
    };
    readable(this);
    for (int i = 0; i < PART_COUNT; ++i)
        if (Body* b = part(i); b && !(i == PIN && b->m_spritename == "barometer_pin_on")) readable(b);

    // The hotkey label shows while the first button is held.
    if (Body* hotkey = part(HOTKEY)) {
        if (m_profile && m_profile->m_left_pressed)
            hotkey->m_opacity = std::min(0.75f, hotkey->m_opacity + g_real_dt);
        else
            hotkey->m_opacity = std::max(0.0f, hotkey->m_opacity - g_real_dt);
    }
    return true;
}

// Null without a profile, after the panel has gone, or when the link holds another kind of node.
Barometer* panel_of(Profile* profile) {
    return profile ? dynamic_cast<Barometer*>(profile->m_panel.get()) : nullptr;
}
