// Playing a dialog: its lines one after the other as speech bubbles of a speaker or as boxes at a point,
// each for a time that grows with its length, the queue front alone advancing.
#include "actors/engine_services.h"
#include "core/config.h"
#include "core/kernel.h"
#include "physics/body.h"
#include "scene/hooks.h"
#include "scene/sg.h"
#include "ui/commentator.h"
#include "ui/dm.h"
#include "ui/replica.h"
#include "ui/ui_level.h"

namespace {

// Removes a box from the scene; true when the scene took it.
bool remove_box(Node* box) {
    SG* sg = SG::instance();
    return box && sg && sg->kill(box);
}

void replace_speech_bubble(Node* box) {
    // A box that is already the current bubble is kept; any other is removed before the link
    // changes.
    if (Node* old = g_speech_bubble.get(); old && old != box) remove_box(old);
    g_speech_bubble.set(box);
}

// The end line: the line count for a negative end or one past the lines.
int end_line(int end, int count) {
    return end < 0 || end >= count ? count : end;
}

} // namespace

float Dialog::line_time(const std::string& line) {
    // Grows by 0.07 for each byte, not each letter: 40 bytes give 3.8 before the division. The
    // added 0.1 keeps the divisor from being 0 when the setting is 0.
    return (float(line.size()) * 0.07f + 1) / (CORE_SUBTEXT_TIMEOUT + 0.1f);
}

void Dialog::own_box(Body* box) {
    // Boxes that are gone leave empty links; drop them before the list grows.
    std::erase_if(m_boxes, [](const Link& l) { return l.is_null(); });
    m_boxes.emplace_back(box);
}

bool Dialog::play_on(Body* speaker, int first, int end, int portrait, int background, bool mono) {
    if (m_lines.empty() || !speaker) return false;
    const int count = int(m_lines.size());
    m_speaker.set(speaker);
    // Zero keeps the portrait or background already set, unlike play_at, which overwrites both.
    if (portrait) m_portrait = portrait;
    if (background) m_background = background;
    m_mono = mono;
    m_end = end_line(end, count);
    // The unsigned comparison turns a negative first line into a huge number, so it falls back to
    // 0 like one past the end.
    const int start = unsigned(first) < unsigned(count) ? first : 0;
    m_line = std::max(start, m_line - 1);
    m_play_state = 1;
    m_result = 0;
    g_dialog_queue.push_back(this);
    return true;
}

bool Dialog::play_at(const Vec2& point, int first, int end, int portrait, int background, bool mono) {
    // The point (0, 0) stands for no point at all, here and in show_line.
    if (m_lines.empty() || (point.x == 0 && point.y == 0)) return false;
    const int count = int(m_lines.size());
    // show_line picks bubble or box by this link, so an old speaker has to be cleared.
    m_speaker.set(nullptr);
    m_position = point;
    m_portrait = portrait;
    m_background = background;
    m_mono = mono;
    m_end = end_line(end, count);
    m_line = unsigned(first) < unsigned(count) ? first : 0;
    m_play_state = 1;
    m_result = 0;
    g_dialog_queue.push_back(this);
    return true;
}

bool Dialog::show_line() {
    if (unsigned(m_line) >= m_lines.size()) return false;
    const std::string& line = m_lines[unsigned(m_line)];
    const float t = line_time(line);
    if (!m_speaker.is_null()) {
        Body* speaker = as_body(m_speaker.get());
        if (!speaker) return false;
        speaker->say(line.c_str(), t, true);
        Node* said = speaker->m_bubble.get();
        // The bubble's type is checked before the cast; without a Replica the line does not count
        // as shown.
        if (!is_a(said, REPLICA_CODE)) return false;
        Replica* bubble = static_cast<Replica*>(said);
        if (m_mono) bubble->m_monoring = true;
        if (!bubble->m_monoring) {
            if (m_portrait) bubble->m_portray = m_portrait;
            if (m_background) bubble->m_background = m_background;
        }
        // The dialog waits as long as the bubble itself was given.
        m_line_timer = bubble->m_lifetime;
        bubble->m_dialog = this;
        own_box(bubble);
        replace_speech_bubble(bubble);
        if (bubble->m_monoring) {
            // The commentator's face beside the line: a box without frame or text, behind the booth's
            // doors when the booth is shown.
            Replica* face = new Replica();
            face->attach(nullptr, 0, " ", t);
            face->m_emo = 4;
            face->m_portray = m_portrait;
            face->m_background = m_background;
            face->m_layer = 0;
            face->m_z = 0;
            face->m_ambient = 1;
            face->m_maxlength = 190;
            face->m_centered = 1;
            face->m_monoring = true;
            face->load();
            face->position() = bubble->position();
            SG* sg = SG::instance();
            Node* doors = g_booth_doors.get();
            if (doors && doors->m_active < 0) doors = nullptr;
            if (!sg || !sg->insert(face, doors, false)) {
                // A refused face is dropped, but the line still plays.
                delete face;
            } else {
                if (Node* old = g_ui_level.commentator_portrait.get()) remove_box(old);
                g_ui_level.commentator_portrait.set(face);
            }
        }
    } else {
        if (m_position.x == 0 && m_position.y == 0) return false;
        Replica* box = new Replica();
        box->attach(nullptr, 0, "", t);
        box->m_text = "{backcolor=4292460416}" + line;
        box->m_dialog = this;
        box->m_portray = m_portrait;
        box->m_background = m_background;
        box->m_layer = 0;
        box->m_z = 0;
        box->m_ambient = 1;
        box->m_maxlength = 190;
        box->m_centered = 1;
        box->load();
        box->position() = m_position;
        SG* sg = SG::instance();
        if (!sg || !sg->add(box)) {
            delete box;
            return false;
        }
        own_box(box);
        replace_speech_bubble(box);
        m_line_timer = box->m_lifetime;
    }
    // From here m_line is the next line to show, not the visible one.
    ++m_line;
    return true;
}

bool Dialog::next(bool accepted) {
    m_result = accepted ? 2 : 4;
    if (m_line < m_end) return show_line();
    finish();
    return false;
}

bool Dialog::update() {
    if (m_play_state != 1) return false;
    if (m_line_timer <= 0) {
        if (m_line >= m_end) {
            finish();
            m_result = 4;
            return false;
        }
        // On failure the timer and m_line are unchanged and the dialog is still playing, so the
        // next update tries the same line again.
        if (!show_line()) return false;
    }
    // The teleport ring holds the line while its rings move.
    if (!g_stage_view_hooks.teleport_ring_busy || !g_stage_view_hooks.teleport_ring_busy())
        m_line_timer -= g_real_dt;
    return true;
}

void Dialog::finish() {
    // The extra step separates finished from last line still showing: with 3 lines m_line is 3
    // during the last and 4 afterwards, which has_passed(-1) relies on.
    ++m_line;
    m_line_timer = 0;
    m_play_state = 0;
    m_position = Vec2(0, 0);
    m_portrait = 0;
    m_background = 0;
    m_pause_timer = 10;
    if (Node* box = g_speech_bubble.get())
        if (remove_box(box)) g_speech_bubble.set(nullptr);
}

void Dialog::stop() {
    finish();
    // Must come after finish, which would otherwise raise it to 1.
    m_line = 0;
    m_speaker.set(nullptr);
    m_result = 0;
}

bool Dialog::has_passed(int line) const {
    if (line == -1) return m_line > int(m_lines.size());
    // True as soon as the line is shown, since show_line has already stepped on.
    return m_line > line;
}

bool Dialog::say_line(Body* speaker, int line) {
    // Speaks outside the queue and leaves m_line alone, but gives way to a bubble that is still
    // linked.
    if (m_lines.empty() || g_speech_bubble.get() || !speaker) return false;
    if (unsigned(line) >= m_lines.size()) line = 0;
    const std::string& text = m_lines[unsigned(line)];
    // This line has its own time rule: 40 bytes give 3.
    speaker->say(text.c_str(), float(text.size()) * 0.05f + 1, true);
    return true;
}
