#include "physics/replayer.h"

#include "core/log.h"
#include "core/seria.h"
#include "core/kernel.h"
#include "physics/body.h"
#include "physics/hooks.h"
#include "physics/physics_world.h"
#include "physics/scene_access.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <string>

Replayer::Replayer() {
    declare_class(this);
}

Replayer::~Replayer() {
    set_frame(-1);
}

void Replayer::set_frame(int frame) {
    const bool was = m_frame >= 0, now = frame >= 0;
    m_frame = frame;
    if (was != now) g_physics_world.note_playback(now ? 1 : -1);
}

void Replayer::declare_properties() {
    m_classname = "Replayer";
    m_code = CODE;
}

void Replayer::clear() {
    m_times.clear();
    m_positions.clear();
    m_angles.clear();
    m_events.clear();
    m_done.clear();
    m_count = 0;
}

void Replayer::record(float dt, float x, float y, float angle) {
    ++m_count;
    m_times.push_back(m_clock);
    m_clock += dt;
    m_positions.push_back(Vec2(x, y));
    m_angles.push_back(angle);
    m_events.push_back(0);
    m_done.push_back(false);
}

bool Replayer::Ser(std::ostream& out) {
    if (!out) return false;
    write_line(out, "{");
    write_line(out, "m_classname=Replayer");
    write_line(out, "m_size=" + std::to_string(m_count));
    for (int i = 0; i < m_count && i < int(m_times.size()); ++i) {
        write_line(out, format_float(m_times[i]));
        write_line(out, format_float(m_positions[i].x));
        write_line(out, format_float(m_positions[i].y));
        write_line(out, format_float(m_angles[i]));
        write_line(out, std::to_string(m_events[i]));
    }
    return write_line(out, "}");
}

namespace {
// The frames of a recording room is made for before its frames are read.
constexpr int MOST_RESERVED_FRAMES = 1024;

// A recording holds some thousand numbers: a plain decimal number is read without strtod's general
// machinery (both round it correctly, so the value is the same); anything else (blanks, a sign of +,
// hexadecimal, a value past the range) goes through atof as before.
double recorded_number(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const std::from_chars_result r = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (r.ec == std::errc() && r.ptr == end && !text.empty()) return value;
    return std::atof(text.c_str());
}
} // namespace

bool Replayer::Deser(std::istream& in) {
    const char* name = m_classname.c_str();
    Log::write(2, 2, "Deser starts for object %s", name);
    clear();
    if (!in) return false;
    // A failed read leaves no frames behind, so playback never meets a half-read recording.
    auto fail = [this, name](const char* message) {
        Log::write(0, 3, message, name);
        clear();
        return false;
    };
    std::string line, value;
    if (read_line(in, line) != LineRead::Ok || line != "{")
        return fail("Deser of %s failed, corrupted script.");
    if (read_line(in, line) != LineRead::Ok || !split_key_value(line, '=', value) || line != "m_classname" ||
        value != m_classname)
        return fail("ERROR: Deser of %s failed, script suppose different classname.");
    if (read_line(in, line) != LineRead::Ok || !split_key_value(line, '=', value) || line != "m_size")
        return fail("ERROR: Deser of %s failed, incorrect data order.");
    int size = std::atoi(value.c_str());
    // The frames are read one by one and counted as they come, so a count larger than the text holds
    // ends the read at the end of the text; room is made ahead only for as many frames as a recording
    // of some seconds holds, so a count far past the text reserves little.
    const size_t room = size_t(std::clamp(size, 0, MOST_RESERVED_FRAMES));
    m_times.reserve(room);
    m_positions.reserve(room);
    m_angles.reserve(room);
    m_events.reserve(room);
    m_done.reserve(room);
    std::string f[5];
    for (int i = 0; i < size; ++i) {
        for (auto& s : f)
            if (read_line(in, s) != LineRead::Ok || s == "}")
                return fail("ERROR: Deser of %s failed, script ends incorrect.");
        m_times.push_back(float(recorded_number(f[0])));
        m_positions.push_back(Vec2(float(recorded_number(f[1])), float(recorded_number(f[2]))));
        m_angles.push_back(float(recorded_number(f[3])));
        m_events.push_back(std::atoi(f[4].c_str()));
        m_done.push_back(false);
        ++m_count;
    }
    if (read_line(in, line) != LineRead::Ok || line != "}")
        return fail("ERROR: Deser of %s failed, script ends incorrect.");
    Log::write(2, 2, "Deser successful for object %s", name);
    return true;
}

void Body::replay_step() {
    Replayer* r = m_replayer;
    if (!r || r->frame() < 0) return;
    auto stop = [r] {
        r->set_frame(-1);
        r->m_clock = 0;
        r->m_start = 0;
    };
    // The frame count never reaches past the frames held.
    if (r->frame() + 1 >= r->m_count || r->frame() + 1 >= int(r->m_times.size())) {
        stop();
        return;
    }
    int i = r->frame();
    if (!r->m_done[i]) {
        if ((r->m_events[i] & Replayer::EVENT_FLIP) && is_a(this, WEAPON_CODE) && g_actor_hooks.weapon_flip)
            g_actor_hooks.weapon_flip(this);
        if ((r->m_events[i] & Replayer::EVENT_FIRE) && is_a(this, WEAPON_CODE)) {
            Vec2 axis(m_rotation.m0, m_rotation.m2);
            fire(axis, m_stvolshift_x, m_stvolshift_y);
        }
        r->m_done[i] = true;
    }
    old_position() = position();
    position() = r->m_positions[i];
    old_angle() = angle();
    angle() = r->m_angles[i];
    float radius = WORLD_RADIUS;
    old_position().step_toward(position(), radius);
    float elapsed = float(g_game_clock) - r->m_start;
    if (elapsed < 0) elapsed = 0;
    r->m_clock += elapsed;
    r->m_start = float(g_game_clock);
    const int count = std::min(r->m_count, int(r->m_times.size()));
    for (int k = i + 1; k < count; ++k) {
        if (r->m_times[k] > r->m_clock) {
            r->set_frame(k - 1);
            return;
        }
    }
    stop();
}
