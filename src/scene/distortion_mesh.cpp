/*
 * Holds a grid of vertices, stored row after row, over a texture rectangle and draws it through
 * the engine. set_texture_rect works out the cell size and texture coordinates; clear and the
 * displacement methods measure from that cell size, so it has to run before them, and after
 * set_texture, whose texture size it divides by. render pushes a quad per cell, while render_flat
 * first tests whether one quad would do and leaves the fallback to its caller.
 */
#include "scene/distortion_mesh.h"

#include "scene/draw_context.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// The lower bound keeps columns - 1 and rows - 1 above zero, as set_texture_rect divides by both.
// The upper one caps the grid at 1024 x 1024 vertices, so the int index products cannot overflow.
int clamp_grid(int n) {
    return std::clamp(n, 2, 1024);
}
} // namespace

DistortionMesh::DistortionMesh(int columns, int rows) {
    m_engine = engine_create(ENGINE_VERSION);
    m_columns = clamp_grid(columns);
    m_rows = clamp_grid(rows);
    m_vertices = new Engine::Vertex[size_t(m_rows) * size_t(m_columns)];
    for (int i = 0; i < m_rows * m_columns; ++i) {
        m_vertices[i] = Engine::Vertex{};
        m_vertices[i].z = 0.5f;
        m_vertices[i].col = 0xFFFFFFFF;
    }
    m_quad.tex = 0;
    m_quad.blend = BLEND_ALPHABLEND | BLEND_ZWRITE;
}

// The copy takes its own engine reference and its own vertex array, because the destructor
// releases the one and deletes the other.
DistortionMesh::DistortionMesh(const DistortionMesh& o)
    : m_rows(o.m_rows), m_columns(o.m_columns), m_cell_w(o.m_cell_w), m_cell_h(o.m_cell_h), m_tx(o.m_tx),
      m_ty(o.m_ty), m_width(o.m_width), m_height(o.m_height), m_quad(o.m_quad) {
    m_engine = engine_create(ENGINE_VERSION);
    m_vertices = new Engine::Vertex[size_t(m_rows) * size_t(m_columns)];
    std::copy(o.m_vertices, o.m_vertices + m_rows * m_columns, m_vertices);
}

DistortionMesh::~DistortionMesh() {
    delete[] m_vertices;
    if (m_engine) m_engine->release();
}

// Puts the vertices back at rest but keeps their colours and depths. With 5 columns over a width
// of 128 a cell is 32 wide; for x = 64 in a texture 256 wide, column 2 gets (64 + 64) / 256 = 0.5.
void DistortionMesh::set_texture_rect(float x, float y, float w, float h) {
    m_tx = x;
    m_ty = y;
    m_width = w;
    m_height = h;
    // Without a texture the rectangle's own size is the divisor, so with x = 0 the coordinates run
    // from 0 to 1.
    float div_w = w, div_h = h;
    if (m_quad.tex && m_engine) {
        div_w = float(m_engine->texture_get_width(m_quad.tex));
        div_h = float(m_engine->texture_get_height(m_quad.tex));
    }
    m_cell_w = w / float(m_columns - 1);
    m_cell_h = h / float(m_rows - 1);
    for (int j = 0; j < m_rows; ++j)
        for (int i = 0; i < m_columns; ++i) {
            Engine::Vertex& v = m_vertices[j * m_columns + i];
            v.x = float(i) * m_cell_w;
            v.y = float(j) * m_cell_h;
            v.tx = div_w != 0 ? (float(i) * m_cell_w + x) / div_w : 0.0f;
            v.ty = div_h != 0 ? (float(j) * m_cell_h + y) / div_h : 0.0f;
        }
}

// Undoes displacements and tints in one pass; texture coordinates stay as set_texture_rect left
// them.
void DistortionMesh::clear(uint32_t color, float z) {
    for (int j = 0; j < m_rows; ++j)
        for (int i = 0; i < m_columns; ++i) {
            Engine::Vertex& v = m_vertices[j * m_columns + i];
            v.x = float(i) * m_cell_w;
            v.y = float(j) * m_cell_h;
            v.col = color;
            v.z = z;
        }
}

void DistortionMesh::render(float x, float y) {
    if (!m_engine || !DrawScope::draws()) return;
    for (int j = 0; j < m_rows - 1; ++j)
        for (int i = 0; i < m_columns - 1; ++i) {
            // Corners go round the cell, not row by row: with 4 columns, the cell at column 1, row
            // 0 takes vertices 1, 2, 6, 5.
            const int idx[4] = {j * m_columns + i, j * m_columns + i + 1, (j + 1) * m_columns + i + 1,
                                (j + 1) * m_columns + i};
            for (int k = 0; k < 4; ++k) {
                // The offset is added to the copy in the quad, so the mesh does not drift from one
                // draw to the next.
                m_quad.v[k] = m_vertices[idx[k]];
                m_quad.v[k].x += x;
                m_quad.v[k].y += y;
            }
            m_engine->gfx_render_quad(&m_quad);
        }
}

namespace {
// True when the n points p(0) .. p(n - 1) lie in increasing order where their texture coordinates
// t(i) put them on the line through the first and the last, to a thousandth of a pixel.
template <class P, class T> bool evenly_laid(int n, P p, T t) {
    const float p0 = p(0), p1 = p(n - 1), t0 = t(0), t1 = t(n - 1);
    // Equal end coordinates would make the slope below a division by zero.
    if (!(p1 > p0) || t1 == t0) return false;
    const float k = (p1 - p0) / (t1 - t0);
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(p(i) - (p0 + (t(i) - t0) * k)) <= 1e-3f)) return false;
    return true;
}
} // namespace

bool DistortionMesh::render_flat(float x, float y) {
    if (!m_engine) return false;
    const int C = m_columns, R = m_rows;
    const Engine::Vertex* v = m_vertices;
    const Engine::Vertex& first = v[0];
    for (int j = 0; j < R; ++j)
        for (int i = 0; i < C; ++i) {
            const Engine::Vertex& p = v[j * C + i];
            // Matching each vertex with the top of its column and the left of its row means that
            // one row and one column then stand for the whole grid in the spacing test.
            const Engine::Vertex& top = v[i];
            const Engine::Vertex& left = v[j * C];
            if (p.col != first.col || p.z != first.z || p.x != top.x || p.tx != top.tx || p.y != left.y ||
                p.ty != left.ty)
                return false;
        }
    // Along the top row and down the left column.
    if (!evenly_laid(
            C, [&](int i) { return v[i].x; }, [&](int i) { return v[i].tx; }) ||
        !evenly_laid(
            R, [&](int j) { return v[j * C].y; }, [&](int j) { return v[j * C].ty; }))
        return false;
    const int corners[4] = {0, C - 1, R * C - 1, (R - 1) * C};
    for (int k = 0; k < 4; ++k) {
        m_quad.v[k] = v[corners[k]];
        m_quad.v[k].x += x;
        m_quad.v[k].y += y;
    }
    m_engine->gfx_render_quad(&m_quad);
    return true;
}

void DistortionMesh::set_color(int column, int row, uint32_t color) {
    if (inside(column, row)) m_vertices[row * m_columns + column].col = color;
}

// With 5 columns and cells 32 wide, the centre reference gives rx = 4 * 32 * 0.5 = 64.
bool DistortionMesh::reference_point(int column, int row, int reference, float& rx, float& ry) const {
    rx = ry = 0;
    if (reference == DISP_NODE) {
        rx = float(column) * m_cell_w;
        ry = float(row) * m_cell_h;
    } else if (reference == DISP_CENTER) {
        rx = float(m_columns - 1) * m_cell_w * 0.5f;
        ry = float(m_rows - 1) * m_cell_h * 0.5f;
    } else if (reference != DISP_TOPLEFT) {
        return false;
    }
    return true;
}

void DistortionMesh::set_displacement(int column, int row, float dx, float dy, int reference) {
    if (!inside(column, row)) return;
    float rx = 0, ry = 0;
    reference_point(column, row, reference, rx, ry); // an unknown reference counts from the top left
    Engine::Vertex& v = m_vertices[row * m_columns + column];
    // Replaces the position instead of adding to it, so repeated calls do not pile up; with
    // DISP_NODE, a displacement of 0, 0 returns the vertex to its rest point.
    v.x = rx + dx;
    v.y = ry + dy;
}

void DistortionMesh::get_displacement(int column, int row, float* dx, float* dy, int reference) const {
    // For a vertex outside the grid, or an unknown reference below, the outputs keep the caller's
    // values.
    if (!inside(column, row) || !dx || !dy) return;
    float rx = 0, ry = 0;
    if (!reference_point(column, row, reference, rx, ry)) return;
    const Engine::Vertex& v = m_vertices[row * m_columns + column];
    *dx = v.x - rx;
    *dy = v.y - ry;
}
