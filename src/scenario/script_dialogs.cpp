#include "scenario/script_dialogs.h"

#include "core/dialog_lines.h"
#include "core/input_device.h"
#include "core/log.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "scenario/players.h"
#include "scenario/stage.h"
#include "scene/camera.h"
#include "ui/commentator.h"
#include "ui/dm.h"

namespace {

// Where a question without its speaker is asked: where the death question stands.
const Vec2 NO_SPEAKER_POINT(0, -21);

void watch(Node* object) {
    g_camera_watch[0].set(object);
}

// A dialog the file lacks (or left empty) plays as an empty dialog: the scene's wait on it ends at
// once, and it is said once per index in a level.
void report_bad_index(int index) {
    if (g_scenario_level.bad_dialogs.insert(index).second)
        Log::write(0, 3, "ERROR: a scene plays dialog %d, which the dialog file does not hold.", index);
}

// The answer to a question that cannot be asked: as if nobody answered in time.
constexpr int NO_ANSWER = 4;

// Whether the dialog file was read: a dialog it lacks then plays as an empty one. With no dialogs at all
// (the game does not start without its file) the scene waits, as for lines still to come.
bool store_read() {
    DM* dm = DM::instance();
    return dm && dm->dialog_count() > 0;
}

} // namespace

Dialog* script_dialog(int index) {
    DM* dm = DM::instance();
    Dialog* dialog = dm ? dm->get_dialog(index) : nullptr;
    return dialog && !dialog->m_lines.empty() ? dialog : nullptr;
}

Node* sign_player() {
    if (!g_players.empty())
        if (Node* creature = g_players.front().m_creature.get(); creature && creature->is_active())
            return creature;
    for (InputDevice* device : g_active_devices)
        if (device && device->m_is_active) return device->m_cursor.get();
    return nullptr;
}

bool play_line_on(Dialog* dialog, Node* speaker, int first, int last, bool camera, int portrait,
                  int background, int mono) {
    Body* body = as_body(speaker);
    if (!dialog || !body) return true;
    if (camera) watch(body);
    if (dialog->has_passed(last)) {
        if (camera) watch(player_creature());
        return true;
    }
    if (dialog->m_play_state != 1) dialog->play_on(body, first, last, portrait, background, mono != 0);
    return false;
}

bool play_dialog_on(int index, Node* speaker, int first, int last, bool camera, int portrait, int background,
                    int mono) {
    Dialog* dialog = script_dialog(index);
    if (!dialog) {
        report_bad_index(index);
        return store_read();
    }
    return play_line_on(dialog, speaker, first, last, camera, portrait, background, mono);
}

bool play_line_at(Dialog* dialog, const Vec2& point, int first, int last, int, int portrait, int background,
                  int mono) {
    if (!dialog) return true;
    if (dialog->has_passed(last)) return true;
    if (dialog->m_play_state != 1) dialog->play_at(point, first, last, portrait, background, mono != 0);
    return false;
}

bool play_dialog_at(int index, const Vec2& point, int first, int last, int ignored, int portrait,
                    int background, int mono) {
    Dialog* dialog = script_dialog(index);
    if (!dialog) {
        report_bad_index(index);
        return store_read();
    }
    return play_line_at(dialog, point, first, last, ignored, portrait, background, mono);
}

void start_dialog_at(int index, const Vec2& point, int first, int last, int, int portrait, int background) {
    Dialog* dialog = script_dialog(index);
    if (dialog && dialog->m_play_state != 1) dialog->play_at(point, first, last, portrait, background, false);
}

namespace {

// The answer once the lines have passed (then cleared), else the lines are started: 0.
template <class Start> int ask(Dialog* dialog, int last, Start start) {
    if (dialog->has_passed(last)) {
        const int answer = dialog->m_result;
        dialog->m_result = 0;
        return answer;
    }
    if (dialog->m_play_state != 1) start();
    return 0;
}

} // namespace

int ask_dialog_at(int index, const Vec2& point, int first, int last, int portrait, int background) {
    Dialog* dialog = script_dialog(index);
    if (!dialog) {
        if (!store_read()) return 0;
        report_bad_index(index);
        return NO_ANSWER;
    }
    return ask(dialog, last, [&] { dialog->play_at(point, first, last, portrait, background, false); });
}

int ask_dialog_on(int index, Node* speaker, int first, int last, bool camera) {
    Body* body = as_body(speaker);
    if (!body) return ask_dialog_at(index, NO_SPEAKER_POINT, first, last);
    Dialog* dialog = script_dialog(index);
    if (!dialog) {
        if (!store_read()) return 0;
        report_bad_index(index);
        return NO_ANSWER;
    }
    if (camera && dialog->has_passed(last)) watch(player_creature());
    return ask(dialog, last, [&] {
        if (camera) watch(body);
        dialog->play_on(body, first, last, 0, 0, false);
    });
}

bool booth_play_line(Dialog* dialog, int first, int last) {
    Node* booth = g_commentator_booth.get();
    if (!booth) return true;
    return play_line_on(dialog, booth, first, last, false, g_booth_portray, g_booth_background, 1);
}

bool booth_play_dialog(int index, int first, int last) {
    Node* booth = g_commentator_booth.get();
    if (!booth) return true;
    return play_dialog_on(index, booth, first, last, false, g_booth_portray, g_booth_background, 1);
}

bool pain_remark(Node* creature, Node* speaker) {
    Body* hurt = as_body(creature);
    Body* voice = as_body(speaker);
    if (!hurt || !voice) return false;
    if (hurt->health <= hurt->health_low) {
        REMARK_FACTOR *= 0.99f;
        if (hurt->is_critically_shocked() && !voice->m_bubble.get()) {
            const int line = dialog_lines::PAIN_REMARKS.line(random_int(0, 9));
            Dialog* remarks = script_dialog(dialog_lines::PAIN_REMARKS.dialog);
            if (remarks && unsigned(line) < remarks->m_lines.size())
                voice->say(remarks->m_lines[unsigned(line)].c_str(), -1, false);
            return true;
        }
        // The factor keeps decaying for as long as the health stays low.
        return false;
    }
    REMARK_FACTOR = 1;
    return false;
}
