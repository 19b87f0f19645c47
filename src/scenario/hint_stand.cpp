/*
 * Runs the stand as a small state machine: hint_stand_step is called once a frame, and HINT_STEP
 * and HINT_TIMER carry its state from call to call. Steps fall through, so one call can choose a
 * recording, load it and offer the sign. start_showing writes the choice into g_stand_showing, and
 * offer_sign reads it back while the showing lasts. The loaded pilot is held in DEMO_MACHINE,
 * whose replay decides when the showing ends and the removal begins.
 */
#include "scenario/hint_stand.h"

#include "actors/creature.h"
#include "actors/floater.h"
#include "actors/weapon.h"
#include "core/dialog_lines.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "core/mesh.h"
#include "core/object.h"
#include "core/stage.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "physics/scene_access.h"
#include "scenario/arena.h"
#include "scenario/ask_sign.h"
#include "scenario/scenario_input.h"
#include "ui/dm.h"
#include "ui/replica.h"

#include <algorithm>
#include <iterator>

StandHooks g_stand_hooks;
StandShowing g_stand_showing;

namespace {

// The stand's recordings with the weapon each shows and the first of the two lines that introduce it.
// The file names come from this table only, never from data.
struct DemoRecording {
    int weapon;
    const char* file;
    int line;
};
// Each entry owns two consecutive dialog lines, 1 and 2 then 3 and 4, so a new entry must start
// two lines further on.
constexpr DemoRecording DEMO_RECORDINGS[] = {
    {210, STAND_RECORDINGS[0], 1},
    {212, STAND_RECORDINGS[1], 3},
};

// The demo machine is drawn this far behind, smaller.
constexpr float DEMO_DEPTH = 1.12f;
// Where the hint box stands on the screen, and how long it lasts.
constexpr float HINT_X = 0, HINT_Y = 250;
constexpr float HINT_LIFETIME = 9999;
// The dialog whose answer, once given, stops the hint box from coming back.
constexpr int HINT_ANSWER_DIALOG = 18;
constexpr float SIGN_RANGE = 80;

// Opacity moves by g_real_dt a call and is held within 0 and 1, so a full fade takes one second of
// that clock. Without a box or a stand the opacity stays as it is.
void fade_hint_box(float distance) {
    Replica* box = dynamic_cast<Replica*>(g_hint_box.get());
    if (!box || !LINK8.get()) return;
    if (distance < STAND_NEAR)
        box->m_opacity = std::max(0.0f, box->m_opacity - g_real_dt);
    else
        box->m_opacity = std::min(1.0f, box->m_opacity + g_real_dt);
}

void show_hint_box(int line) {
    DM* dm = DM::instance();
    Dialog* answer = dm ? dm->get_dialog(HINT_ANSWER_DIALOG) : nullptr;
    // The box appears only while the answer dialog exists and its result is still 0.
    if (!answer || answer->m_result != 0) return;
    const std::string text = dialog_text(dialog_lines::STAND_HINT, 0);
    Replica* box = new Replica();
    box->attach(nullptr, 0, text.c_str(), HINT_LIFETIME);
    box->position() = box->old_position() = Vec2(HINT_X, HINT_Y);
    box->m_backname.clear();
    box->set_density(0);
    box->m_gui = true;
    box->m_z = 0;
    box->m_ambient = 1;
    box->m_align = 2;
    box->load();
    if (box->m_mesh) box->m_mesh->make_ellipse(4, float(box->m_text_width), float(box->m_text_height));
    box->m_name = STAND_HINT_NAME;
    // The box carries the showing's first dialog line as its action.
    box->m_action = line;
    box->m_help_index = 1;
    // A box the scene refuses is still owned here, so it is deleted and g_hint_box is left alone.
    if (!sg_add(box, 0)) {
        delete box;
        return;
    }
    g_hint_box.set(box);
}

bool start_showing(Node* parent, Node* player, float distance) {
    // Tested before anything is changed, so a refused start leaves the old box and the last choice
    // untouched.
    if (LINK8.get() && distance < STAND_NEAR) return false;
    pick_demo_recording(player, g_stand_showing.file, g_stand_showing.line);
    if (g_stand_showing.line == 0) return false;
    // The old box goes first, so a new showing does not stack a second one; once the answer is
    // given, none replaces it.
    if (Node* old = g_hint_box.get()) sg_kill(old);
    show_hint_box(g_stand_showing.line);
    Node* pilot = g_stand_hooks.load_demo
                      ? g_stand_hooks.load_demo(g_stand_showing.file.c_str(), parent, DEMO_DEPTH)
                      : nullptr;
    // A null pilot still counts as a started showing: step 2 then finds nothing playing and goes
    // straight on to removal and cooling down.
    DEMO_MACHINE.set(pilot);
    if (Creature* c = dynamic_cast<Creature*>(pilot)) c->m_ai = true;
    return true;
}

// The speaker's sign while the demo plays; without a cast there is no speaker and no sign.
void offer_sign() {
    Node* speaker = LIST5.empty() ? nullptr : LIST5.front().get();
    if (!speaker) return;
    const int line = g_stand_showing.line;
    // The second line is the one after the first: a showing that starts at 3 offers 3 and 4.
    ask_sign_step(speaker, dialog_lines::BOOSTER_DEMO.dialog, line, line + 1, SIGN_LINK, SIGN_RANGE);
}

// A missing pilot, one of another kind, or one whose replay has ended all count as finished.
bool demo_playing() {
    Node* demo = DEMO_MACHINE.get();
    if (!demo || !is_a(demo, PC_CODE)) return false;
    Body* body = as_body(demo);
    return body && body->is_replaying();
}

} // namespace

bool hint_stand_step(Node* parent) {
    Node* player = player_creature();
    const float distance = creature_distance(player, LINK8.get());
    fade_hint_box(distance);

    switch (HINT_STEP) {
    case 0:
        if (HINT_TIMER < STAND_PAUSE) {
            // The same timer serves both pauses: it climbs to STAND_PAUSE here and step 4 runs it
            // back down to 0.
            HINT_TIMER += g_game_dt;
            break;
        }
        HINT_STEP = 1;
        [[fallthrough]];
    case 1:
        if (!start_showing(parent, player, distance)) {
            HINT_STEP = 0;
            // A refused start waits the whole pause again before the next try.
            HINT_TIMER = 0;
            break;
        }
        HINT_STEP = 2;
        [[fallthrough]];
    case 2:
        offer_sign();
        if (demo_playing()) break;
        HINT_STEP = 3;
        [[fallthrough]];
    case 3:
        if (Node* demo = DEMO_MACHINE.get()) {
            // What is joined to the pilot is removed along with it, before the link is cleared.
            demo->kill_connected(true);
            sg_kill(demo);
        }
        DEMO_MACHINE.set(nullptr);
        HINT_STEP = 4;
        [[fallthrough]];
    case 4:
        if (HINT_TIMER > 0)
            HINT_TIMER -= g_game_dt;
        else
            HINT_STEP = 0;
        break;
    default:
        break;
    }
    return false;
}

void pick_demo_recording(Node* creature, std::string& file, int& line) {
    file.clear();
    line = 0;
    const DemoRecording* chosen = nullptr;
    if (Floater* machine = dynamic_cast<Floater*>(creature))
        for (const Link& held : machine->m_weapons) {
            Weapon* w = as_weapon(held.get());
            if (!w) continue;
            for (const DemoRecording& r : DEMO_RECORDINGS)
                if (r.weapon == w->m_itemcode && !chosen) chosen = &r;
        }
    // A creature that is no Floater, or holds no listed weapon, ends up here.
    if (!chosen) chosen = &DEMO_RECORDINGS[random_int(0, int(std::size(DEMO_RECORDINGS)) - 1)];
    file = chosen->file;
    line = chosen->line;
    if (DM* dm = DM::instance())
        if (Dialog* d = dm->get_dialog(dialog_lines::BOOSTER_DEMO.dialog)) d->stop();
}
