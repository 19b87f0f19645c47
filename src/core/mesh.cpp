/*
 * Holds a shape as a list of vertices and derives its width, height and radius from them. Each
 * operation that builds or changes the vertices ends in update_bounds, while copying takes the
 * finished values over. Ser writes the vertices as a text record, one word to a line, and Deser
 * reads the same order back strictly.
 */
#include "core/mesh.h"

#include "core/log.h"
#include "core/seria.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <string>

Mesh::Mesh() {
    m_classname = "Mesh";
    m_code = CODE;
}

Mesh::Mesh(const Mesh& other) : ISerializable(other) {
    *this = other;
}

// Only the geometry is copied; the ISerializable part of the target, with its m_classname, stays
// as it was.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    m_width = other.m_width;
    m_height = other.m_height;
    m_radius = other.m_radius;
    m_vertices = other.m_vertices;
    m_size = other.m_size;
    return *this;
}

Mesh::~Mesh() = default;

bool Mesh::assign_from(const ISerializable& other) {
    const Mesh* mesh = dynamic_cast<const Mesh*>(&other);
    if (!mesh) return false;
    *this = *mesh;
    return true;
}

// The radius is the largest distance from the origin, not from the centre of the box, and is taken
// before any recentring. It follows the table rule of Vec2::length: a lone vertex (0.5, 0) has
// squared length 0.25, so entry 2 gives about 0.447.
void Mesh::update_bounds(bool recentre) {
    float min_x = 9999, min_y = 9999, max_x = -9999, max_y = -9999;
    float radius = 0;
    for (const Vec2& v : m_vertices) {
        if (v.x > max_x) max_x = v.x;
        if (v.x < min_x) min_x = v.x;
        if (v.y > max_y) max_y = v.y;
        if (v.y < min_y) min_y = v.y;
        float len = v.length();
        if (len > radius) radius = len;
    }
    m_radius = radius;
    Vec2 c((min_x + max_x) / 2, (min_y + max_y) / 2);
    // Twice the half extent: x from 2 to 6 has its centre at 4 and gives width 4.
    m_width = 2 * (max_x - c.x);
    m_height = 2 * (max_y - c.y);
    if (recentre)
        for (Vec2& v : m_vertices) v.sub(c);
}

void Mesh::make_ellipse(int n, float rx, float ry) {
    // A zero radius on either axis leaves the mesh untouched.
    if (rx * ry == 0) return;
    if (n > 0) {
        m_vertices.assign(n, Vec2());
        m_size = n;
        if (n > 1) {
            const float pi = static_cast<float>(4.0 * std::atan2(1.0, 1.0));
            const float step = 2 * pi / static_cast<float>(n);
            float angle = pi / static_cast<float>(n);
            for (int i = 0; i < n; ++i) {
                // The step is added before the first vertex is placed. With n = 4 the angles are
                // 135, 225, 315 and 405 degrees, so the sides lie parallel to the axes.
                angle += step;
                m_vertices[i] = Vec2(std::cos(angle) * rx, std::sin(angle) * ry);
            }
        }
    }
    update_bounds(false);
}

void Mesh::add_vertex(const Vec2& point) {
    m_vertices.push_back(point);
    m_size = static_cast<int>(m_vertices.size());
    update_bounds(false);
}

void Mesh::scale(float sx, float sy) {
    for (Vec2& v : m_vertices) {
        v.x *= sx;
        v.y *= sy;
    }
    // The bounds are measured afresh, not multiplied, so a negative factor mirrors the shape
    // without making its width negative.
    update_bounds(false);
}

// Width, height and radius are not written, since Deser works them out again.
bool Mesh::Ser(std::ostream& out) {
    if (!out.good()) return false;
    // The count written always matches the coordinates that follow, so the record reads back.
    const int count = std::min(m_size, static_cast<int>(m_vertices.size()));
    bool ok = write_line(out, "{") && write_line(out, "m_classname=" + m_classname) &&
              write_line(out, "m_size=" + std::to_string(std::max(count, 0)));
    for (int i = 0; ok && i < count; ++i)
        ok = write_line(out, format_float(m_vertices[i].x)) && write_line(out, format_float(m_vertices[i].y));
    // The closing brace is tried even after a failed line, but the result still reports that
    // failure.
    return write_line(out, "}") && ok;
}

bool Mesh::Deser(std::istream& in) {
    const char* name = m_classname.c_str();
    Log::write(2, 2, "Deser starts for object %s", name);
    // The old vertices go before anything is checked. A failure in the header leaves the mesh
    // empty; one among the coordinates leaves m_size entries, the unread ones zero, and the bounds
    // not updated.
    m_vertices.clear();
    m_size = 0;
    if (!in.good() || !in.rdbuf()) return false;

    auto ends_incorrect = [&] {
        Log::write(0, 3, "ERROR: Deser of %s failed, script ends incorrect.", name);
        return false;
    };
    std::string word, value;
    if (read_word(in, word) != LineRead::Ok || word != "{") {
        Log::write(0, 3, "Deser of %s failed, corrupted script.", name);
        return false;
    }
    if (read_word(in, word) != LineRead::Ok || !split_key_value(word, '=', value) || word != "m_classname" ||
        value != m_classname) {
        Log::write(0, 3, "ERROR: Deser of %s failed, script suppose different classname.", name);
        return false;
    }
    if (read_word(in, word) != LineRead::Ok || !split_key_value(word, '=', value) || word != "m_size") {
        Log::write(0, 3, "ERROR: Deser of %s failed, incorrect data order.", name);
        return false;
    }
    int size = 0;
    if (parse_int32(value, size) != ValueParse::Ok) {
        Log::write(0, 3, "ERROR: Deser of %s failed, m_size=%.40s is not a number.", name, value.c_str());
        return false;
    }
    if (size < 0) size = 0;
    // The count comes from the file: a huge one must not allocate or read on for ever.
    if (size > MAX_VERTICES) {
        Log::write(0, 3, "ERROR: Deser of %s failed, m_size=%d is above %d.", name, size, MAX_VERTICES);
        return false;
    }
    m_vertices.assign(size, Vec2());
    m_size = size;
    // A size of 3 takes six words, x before y for each vertex.
    for (int i = 0; i < size; ++i) {
        float* coords[2] = {&m_vertices[i].x, &m_vertices[i].y};
        for (float* c : coords) {
            // A record cut short ends the read at the end of the file.
            if (read_word(in, word) != LineRead::Ok || word == "}") return ends_incorrect();
            if (parse_float(word, *c) != ValueParse::Ok) {
                Log::write(0, 3, "ERROR: Deser of %s failed, vertex %d: %.40s is not a finite number.", name,
                           i, word.c_str());
                return false;
            }
        }
    }
    // A record with more coordinates than m_size announced fails here.
    if (read_word(in, word) != LineRead::Ok || word != "}") return ends_incorrect();
    update_bounds(false);
    Log::write(2, 2, "Deser successful for object %s", name);
    return true;
}
