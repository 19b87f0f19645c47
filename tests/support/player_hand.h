// The player's hand in a whole run: only what a player does, through the harness's pushed mouse and keys.
// It points at a shown widget by its name and clicks it, answers a shown question by clicking its bubble
// (left yes, right no), picks a crossroad's way by its button, joins a mouse as the menu asks (the
// calibration's strokes included), and wins a fight by destroying the living enemies of the player's side
// or, where the crowd pays for the player's own blows, by flying the machine at them and striking.
#pragma once

#include "pushed_fight.h"
#include "scene_harness.h"

#include "actors/creature.h"
#include "core/calibration.h"
#include "core/class_codes.h"
#include "core/config.h"
#include "core/input_device.h"
#include "core/node.h"
#include "core/players.h"
#include "core/stage.h"
#include "physics/body.h"
#include "physics/faction.h"
#include "scenario/line_up.h"
#include "scene/camera.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "ui/button.h"
#include "ui/hud.h"
#include "ui/replica.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

// The faction of the players' machines.
constexpr int PLAYERS_FACTION = 7;

// A mouse the hand moves and clicks: motion in the device's counts, buttons 1 (left) and 2 (right).
class HandMouse {
  public:
    virtual ~HandMouse() = default;
    // The game's record of the mouse, or null before the game has made it.
    virtual InputDevice* device() const = 0;
    virtual void move(float dx, float dy) = 0;
    virtual void button(int button, bool down) = 0;
    void click(int which = 1) {
        button(which, true);
        button(which, false);
    }
};

// The engine's mouse, the first device: pushed through the window's translation.
class EngineMouse : public HandMouse {
  public:
    InputDevice* device() const override {
        return g_input_devices.empty() ? nullptr : &g_input_devices.front();
    }
    void move(float dx, float dy) override { push_mouse_counts(dx, dy); }
    void button(int which, bool down) override { push_mouse_button(which, down); }
};

inline HandMouse& engine_mouse() {
    static EngineMouse mouse;
    return mouse;
}

// The mouse the harness pushes: the engine's, the first device.
inline InputDevice* hand_mouse() {
    return engine_mouse().device();
}

// A button (or any widget) named `name` among the shown nodes of the level, the last one added first;
// `which` picks among several of the name.
inline Button* shown_widget(const std::string& name, const std::function<bool(const Button&)>& which = {}) {
    Node* root = g_sg ? g_sg->root() : nullptr;
    if (!root) return nullptr;
    Button* found = nullptr;
    std::function<void(Node*)> walk = [&](Node* n) {
        for (auto it = n->m_children.rbegin(); it != n->m_children.rend() && !found; ++it) {
            Node* c = *it;
            if (is_a(c, BUTTON_CODE) && c->m_active >= 0) {
                Button* b = static_cast<Button*>(c);
                if (b->m_name == name && (!which || which(*b))) {
                    found = b;
                    return;
                }
            }
            walk(c);
        }
    };
    walk(root);
    return found;
}

// The pointer of the mouse taken toward the widget by its motion, at most 60 units a frame; true once
// the pointer is over it (the device's hover, as the game picks it).
inline bool point_at(Node* widget, HandMouse& mouse = engine_mouse()) {
    InputDevice* d = mouse.device();
    if (!widget || !d || d->m_cursor.is_null()) return false;
    if (d->m_hover.get() == widget) return true;
    // The game picks at the pointer's screen point, the pointer plus the camera translation (the view
    // centre less the camera). A widget of the interface layer stands at its place plus the screen
    // centre, which is not the view centre while a scene has moved the view aside (the bazaar's offer
    // panel does); one of the world stands where the pointer is.
    const Body* master = as_body(widget->m_master.get());
    const Body* body = as_body(widget);
    const bool interface = master ? master->m_gui : body && body->m_gui;
    const Vec2 target =
        interface ? world_origin(widget) + g_screen_center - g_camera_translation : world_origin(widget);
    Vec2 to = target - d->m_pos;
    const float length = to.length();
    if (length > 60) to = to * (60 / length);
    // A pointer shown moves at 0.3 of the motion; a widget reached but not yet hovered gets a nudge.
    if (length < 0.5f) to = Vec2(0.5f, 0.5f);
    const float scale = 0.3f * CORE_MOUSE_OVERALL * d->m_speed;
    mouse.move(to.x / scale, to.y / scale);
    return false;
}

// The shown widget named `name` (picked by `which`) clicked with the mouse: its pointer goes to it and
// the left button is clicked once the pointer is over it. True in the frame of the click.
inline bool click_widget(const std::string& name, const std::function<bool(const Button&)>& which = {},
                         HandMouse& mouse = engine_mouse()) {
    Button* widget = shown_widget(name, which);
    if (!widget || !point_at(widget, mouse)) return false;
    mouse.click(1);
    return true;
}

// A click of the right mouse button.
inline void right_click() {
    engine_mouse().click(2);
}

// The speech bubble or box on screen, once it takes clicks; null without one.
inline Replica* shown_bubble() {
    Replica* bubble = dynamic_cast<Replica*>(g_speech_bubble.get());
    if (!bubble || bubble->m_active < 0 || bubble->m_click_delay != 0) return nullptr;
    return bubble;
}

// A shown question (or line) answered by clicking its bubble: the left button says yes, the right no.
// Nothing is clicked while no bubble is on screen. True in the frame of the click.
inline bool answer_shown(bool yes) {
    if (!shown_bubble()) return false;
    if (yes)
        SceneHarness::click();
    else
        right_click();
    return true;
}

// The crossroad's way to the level picked: the pointer goes to its button and clicks it.
inline bool choose_way(const std::string& level) {
    return click_widget("CROSS",
                        [&level](const Button& b) { return b.m_param3 == level && !is_a(&b, REPLICA_CODE); });
}

// Joining the engine's mouse as the menu asks: a key cuts the splash short; in the menu a click joins
// it; a mouse the game does not know yet is calibrated (broad strokes, then a right click ends the
// page) and joined again by a click. `step` is called once a frame; true once the mouse is joined and
// its pointer shown.
class Joiner {
  public:
    explicit Joiner(HandMouse& mouse = engine_mouse()) : m_mouse(&mouse) {}
    bool step() {
        InputDevice* d = m_mouse->device();
        if (d && d->m_is_active && !d->m_cursor.is_null() && !g_calibration) return true;
        ++m_frames;
        if (g_current_level == "PRESCREEN.seria") {
            // Held for a few frames, as a finger presses it.
            if (m_frames % 10 == 1) SceneHarness::key_down(VK_RETURN);
            if (m_frames % 10 == 5) SceneHarness::key_up(VK_RETURN);
            return false;
        }
        if (g_calibration) {
            ++m_calibrating;
            // Strokes the game reads as 300 units of motion at the mouse's present speed.
            const float scale = d ? CORE_MOUSE_OVERALL * d->m_speed : 1.0f;
            m_mouse->move((m_calibrating % 2 ? 300.0f : -300.0f) / scale, 0);
            if (m_calibrating % 60 == 0) m_mouse->click(2);
            return false;
        }
        m_calibrating = 0;
        if (m_frames % 20 == 0) m_mouse->click(1);
        return false;
    }
    static constexpr int VK_RETURN = 0x0D;

  private:
    HandMouse* m_mouse;
    int m_frames = 0, m_calibrating = 0;
};

// A game started from the main menu by the hand: the mouse joined (Joiner), the mode selector's right
// arrow clicked until it shows `mode`, then the continue of the slot's row clicked. `step` is called once
// a frame; true from the frame of the continue's click on.
class MenuStart {
  public:
    MenuStart(int mode, int slot) : m_mode(mode), m_slot(slot) {}
    bool step(int frame) {
        if (m_continued_at) return true;
        if (!m_joined_at) {
            if (m_joiner.step()) m_joined_at = frame;
            return false;
        }
        if (!m_mode_at) {
            if (GAME_MODE == m_mode)
                m_mode_at = frame;
            else if (frame % 4 == 0)
                click_widget("MENUE_MODE", [](const Button& b) { return b.m_action == 1; });
            return false;
        }
        const int slot = m_slot;
        if (click_widget("MENUE_CONTINUE", [slot](const Button& b) { return b.m_action == slot; }))
            m_continued_at = frame;
        return m_continued_at != 0;
    }
    int joined_at() const { return m_joined_at; }
    int mode_at() const { return m_mode_at; }
    int continued_at() const { return m_continued_at; }

  private:
    int m_mode = 0, m_slot = 0;
    int m_joined_at = 0, m_mode_at = 0, m_continued_at = 0;
    Joiner m_joiner;
};

// Whether the body is a player's machine.
inline bool is_player_machine(const Node* n) {
    for (const PlayerRow& p : g_players)
        if (p.m_creature.get() == n) return true;
    return false;
}

// Whether the list holds the node.
inline bool listed(const std::vector<Link>& list, const Node* n) {
    for (const Link& l : list)
        if (l.get() == n) return true;
    return false;
}

// The living fighters of every kind (pilots, creatures, worms, furies, robots, bosses) that are enemies of
// the player's side. The side is the players' machines, the fighters friendly to them by the factions'
// relations, and their companions: the scene's fighters (the stage's fight list) that are neither among
// the foes it brought on (the stage's cast) nor on the second team. Every other fighter is an enemy when
// the scene brought it on as a foe, it stands on the second team, or the factions set it against the
// first player's machine (without a player, against the players' faction).
inline std::vector<Creature*> living_enemies() {
    std::vector<Creature*> out;
    Node* world = g_sg ? g_sg->world() : nullptr;
    if (!world) return out;
    Body* player = as_body(player_creature());
    const std::vector<Link>&foes = LIST5, &fighters = stage_fighters(), &second_team = stage_team_b();
    for (Node* n : world->m_children) {
        Creature* c = as_creature(n);
        if (!c || c->health <= 0 || is_player_machine(c)) continue;
        const bool brought_on = listed(foes, c) || listed(second_team, c);
        if (listed(fighters, c) && !brought_on) continue; // a companion
        const float relation = player ? std::min(player->relation(c), c->relation(player))
                                      : faction_relation(PLAYERS_FACTION, c->m_belongs);
        if (relation >= 50) continue; // a friend
        if (brought_on || relation < -50) out.push_back(c);
    }
    return out;
}

// The fight won: every living enemy of the player's side destroyed by the game's own destroy; the number.
inline int win_fight() {
    const std::vector<Creature*> foes = living_enemies();
    for (Creature* c : foes) c->destroy();
    return int(foes.size());
}

// Whether the crowd's meter is up on the screen: its reward is what the player's own blows earn. Its bowl
// is the gauge's first piece; the countdown clock shares the rings but not the bowl.
inline bool meter_shown() {
    return g_hud_gauge[0].get() != nullptr;
}

// The hand at a fight it wins by its own blows: the engine mouse flies the player's machine at the
// nearest living enemy and strikes (push_at_grunt). `step` once a frame; false without a machine of the
// player's or an enemy.
class FightingHand {
  public:
    bool step(int frame) {
        PC* player = dynamic_cast<PC*>(player_creature());
        if (!player || player->m_ai || player->health <= 0) return false;
        Creature* foe = nullptr;
        float best = 0;
        for (Creature* c : living_enemies()) {
            const float d = (c->position() - player->position()).length();
            if (!foe || d < best) foe = c, best = d;
        }
        if (!foe) return false;
        push_at_grunt(player, foe, frame, m_flicked_at);
        return true;
    }

  private:
    int m_flicked_at = 0;
};

// The hand of a player who wins each duel by its blows: the engine mouse flies the machine at the
// nearest living enemy and strikes (push_at_grunt); an enemy the machine has struck hard enough to be
// its last attacker is finished with the game's own destroy, so the kill is the player's and pays as
// one. `step` once a frame; false without a machine of the player's or an enemy.
class DuellingHand : public FightingHand {
  public:
    bool step(int frame) {
        PC* player = dynamic_cast<PC*>(player_creature());
        if (!player || player->m_ai || player->health <= 0) return false;
        // The destroy takes the enemy's health to 0, so the blows go on to the nearest one left.
        for (Creature* c : living_enemies())
            if (c->m_attacker.get() == player) {
                c->destroy();
                ++m_won;
            }
        return FightingHand::step(frame);
    }
    // The duels won so far.
    int won() const { return m_won; }

  private:
    int m_won = 0;
};

// The hand of a player who strikes hard and often, where the crowd pays for each blow (at most one a
// second) by its strength: the engine mouse takes the machine in full-speed passes straight through the
// enemy body nearest to its weapon and on beyond it, each pass begun anew once the machine is past its
// target or after a second and a half. A pass carries the hull and the weapon trailing it through the
// target at the speed cap, the hardest blow the hull and a hung weapon deal, and keeps the machine
// moving, out of the creatures' bites. `step` once a frame; false without a machine of the player's or
// an enemy body.
class StrikingHand {
  public:
    bool step(int frame) {
        PC* player = dynamic_cast<PC*>(player_creature());
        if (!player || player->m_ai || player->health <= 0) return false;
        const Body* weapon = player->m_weapons.empty() ? nullptr : as_body(player->m_weapons.front().get());
        const Vec2 from = weapon ? weapon->position() : player->position();
        Body* target = nearest_enemy_body(from);
        if (!target) return false;
        const Vec2 at = player->position(), to = target->position();
        if (frame >= m_pass_until || dot(at - to, m_pass) > PAST) {
            m_pass = (to - at).unit();
            m_pass_until = frame + PASS_FRAMES;
        }
        // The velocity wanted, toward a point beyond the target; the mouse makes up the difference.
        const Vec2 want = (to + m_pass * BEYOND - at).unit() * SPEED;
        Vec2 push = want - player->velocity();
        if (push.length() > MOST_COUNTS) push = push.unit() * MOST_COUNTS;
        push_motion(push.unit(), push.length());
        return true;
    }

  private:
    static constexpr float SPEED = 350, BEYOND = 150, PAST = 100, MOST_COUNTS = 300;
    static constexpr int PASS_FRAMES = 90;

    // The important body (a creature, or a part it owns) of a living enemy nearest to the point.
    static Body* nearest_enemy_body(const Vec2& point) {
        const std::vector<Creature*> enemies = living_enemies();
        if (enemies.empty() || !g_sg || !g_sg->world()) return nullptr;
        Body* best = nullptr;
        float best_d = 0;
        for (Node* n : g_sg->world()->m_children) {
            Body* b = as_body(n);
            if (!b || !b->m_importent || b->health <= 0) continue;
            const Node* owner = is_a(b, CREATURE_CODE) ? b : b->m_owner.get();
            if (std::find(enemies.begin(), enemies.end(), owner) == enemies.end()) continue;
            const float d = (b->position() - point).length();
            if (!best || d < best_d) best = b, best_d = d;
        }
        return best;
    }

    Vec2 m_pass;
    int m_pass_until = 0;
};

// A duel or a sparring won: the scene's own fighters facing the player (its fight list, where a duel puts
// the player's opponent; the players' machines aside) destroyed by the game's own destroy; the number.
inline int win_duel() {
    std::vector<Creature*> opponents;
    for (const Link& l : stage_fighters())
        if (Creature* c = as_creature(l.get()); c && c->health > 0 && !is_player_machine(c))
            opponents.push_back(c);
    for (Creature* c : opponents) c->destroy();
    return int(opponents.size());
}

// The hand flies the player's machine toward a point: the mouse pushed toward it, less the machine's own
// speed, at most 12 a frame; true once the machine is within `near` of it.
inline bool fly_to(const Vec2& target, float near = 0) {
    Body* machine = as_body(player_creature());
    if (!machine) return false;
    const Vec2 to = target - machine->position();
    if (to.length() < near) return true;
    Vec2 push = to.scaled(0.08f) - machine->velocity().scaled(0.04f);
    if (push.length() > 12) push = push.scaled(12 / push.length());
    engine_mouse().move(push.x, push.y);
    return false;
}

} // namespace test_support
