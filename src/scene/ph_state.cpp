/*
 * Saves and restores a body's motion state as a block of text lines and keeps its positions inside
 * the round world. The nine values carry no names, so Ser and Deser must agree on their order:
 * position, previous position, velocity, angle, previous angle, angular velocity. Both fold
 * positions through wrap_pose, Ser on copies and Deser on the members it has just loaded.
 */
#include "scene/ph_state.h"

#include "core/log.h"
#include "core/seria.h"
#include "scene/sg.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <string>

phState::phState() {
    declare_class(this);
}

phState::phState(float x, float y, float vx, float vy, float angle, float angular_velocity)
    : m_pos(x, y), m_prev_pos(x, y), m_vel(vx, vy), m_angle(angle), m_prev_angle(angle),
      m_ang_vel(angular_velocity) {
    declare_class(this);
}

void phState::declare_properties() {
    m_classname = "phState";
    m_code = PH_STATE_CODE;
}

// With radius 100, a position of 130 and a previous one of 125 become -70 and -75: the step of 5
// between them stays. The previous point may therefore end up outside the range.
void wrap_pose(Vec2& pos, Vec2& prev, float radius) {
    // A world without a usable radius does not wrap; folding by it would divide by zero.
    if (!(radius > 0) || !std::isfinite(radius)) return;
    Vec2 shift = pos.wrap(radius);
    prev.sub(shift);
}

bool phState::Ser(std::ostream& out) {
    if (!out) return false;
    // Fold copies, never the live state: saving a level must not move the bodies in it.
    Vec2 pos = m_pos;
    Vec2 prev = m_prev_pos;
    wrap_pose(pos, prev, WORLD_RADIUS);
    const float values[9] = {pos.x,   pos.y,   prev.x,       prev.y,   m_vel.x,
                             m_vel.y, m_angle, m_prev_angle, m_ang_vel};
    write_line(out, "{");
    write_line(out, "m_classname=phState");
    for (float v : values) write_line(out, format_float(v));
    return write_line(out, "}");
}

bool phState::Deser(std::istream& in) {
    Log::write(2, 2, "Deser starts for object %s", m_classname.c_str());
    std::string line;
    if (read_line(in, line) != LineRead::Ok || line != "{") {
        Log::write(0, 3, "ERROR: Deser of %s failed, corrupted script.", m_classname.c_str());
        return false;
    }
    // This is the class name line; it is read past and its text is not compared.
    if (read_line(in, line) != LineRead::Ok) {
        Log::write(0, 3, "ERROR: Deser of %s failed, script ends incorrect.", m_classname.c_str());
        return false;
    }
    float values[9];
    for (float& v : values) {
        if (read_line(in, line) != LineRead::Ok) {
            Log::write(0, 3, "ERROR: Deser of %s failed, script ends incorrect.", m_classname.c_str());
            return false;
        }
        // A pose that is no finite number would poison the whole physics step.
        if (parse_float(line, v) != ValueParse::Ok) {
            Log::write(0, 3, "ERROR: Deser of %s failed, wrong number %s.", m_classname.c_str(),
                       line.c_str());
            return false;
        }
    }
    if (read_line(in, line) != LineRead::Ok || line != "}") {
        Log::write(0, 3, "ERROR: Deser of %s failed, script ends incorrect.", m_classname.c_str());
        return false;
    }
    // Members are set only once the closing brace has been read, so a failed read leaves the old
    // state whole.
    m_pos.set(values[0], values[1]);
    m_prev_pos.set(values[2], values[3]);
    m_vel.set(values[4], values[5]);
    m_angle = values[6];
    m_prev_angle = values[7];
    m_ang_vel = values[8];
    const float r = WORLD_RADIUS;
    // Squares are compared to spare a root: with radius 100 the fold starts above 40000.
    if (r > 0 && m_pos.x * m_pos.x + m_pos.y * m_pos.y > 4.0f * r * r) wrap_pose(m_pos, m_prev_pos, r);
    Log::write(2, 2, "Deser successful for object %s", m_classname.c_str());
    return true;
}
