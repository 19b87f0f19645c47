// Distortion mesh: a texture rectangle drawn through a grid of movable vertices, one quad per
// cell, so the picture can be bent, waved and tinted per vertex.
#pragma once

#include "engine/engine.h"

#include <cstdint>

// Displacement references.
enum : int {
    DISP_NODE = 0,
    DISP_TOPLEFT = 1,
    DISP_CENTER = 2,
};

class DistortionMesh {
  public:
    // Fewer than 2 columns or rows count as 2 (a cell needs two grid lines); more than 1024 as 1024.
    DistortionMesh(int columns, int rows);
    DistortionMesh(const DistortionMesh& other);
    DistortionMesh& operator=(const DistortionMesh&) = delete;
    ~DistortionMesh();

    void set_texture(HTEXTURE texture) { m_quad.tex = texture; }
    void set_blend_mode(int mode) { m_quad.blend = mode; }
    void set_texture_rect(float x, float y, float w, float h);
    void clear(uint32_t color = 0xFFFFFFFF, float z = 0.5f);
    void render(float x, float y);
    // Draws the mesh as one quad over its corners when no cell is bent or tinted apart from the
    // rest (every column straight and every row level, the texture laid evenly over them, one
    // colour and depth): the same picture for one quad in place of one per cell. False, and nothing
    // drawn, otherwise.
    bool render_flat(float x, float y);
    void set_color(int column, int row, uint32_t color);
    void set_displacement(int column, int row, float dx, float dy, int reference);
    void get_displacement(int column, int row, float* dx, float* dy, int reference) const;

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    float width() const { return m_width; }
    float height() const { return m_height; }
    HTEXTURE texture() const { return m_quad.tex; }
    int blend_mode() const { return m_quad.blend; }
    const Engine::Vertex& vertex(int column, int row) const { return m_vertices[row * m_columns + column]; }

  private:
    bool inside(int column, int row) const {
        return column >= 0 && row >= 0 && column < m_columns && row < m_rows;
    }
    // The point a displacement is measured from (the top left, 0 0, for an unknown
    // reference, which gives false).
    bool reference_point(int column, int row, int reference, float& rx, float& ry) const;

    Engine* m_engine = nullptr;
    Engine::Vertex* m_vertices = nullptr;
    int m_rows = 2, m_columns = 2;
    float m_cell_w = 0, m_cell_h = 0;
    float m_tx = 0, m_ty = 0, m_width = 0, m_height = 0;
    Engine::Quad m_quad;
};
