// Mesh: the polygon outline of a body, in the body's own frame, with its bounding-box size and its
// radius about the origin, kept up to date after every change. Saved as a record of its own: the
// vertex count, then one line per coordinate.
#pragma once

#include "core/class_codes.h"
#include "core/maths.h"
#include "core/serializable.h"

#include <vector>

class Mesh : public ISerializable {
  public:
    static constexpr int CODE = MESH_CODE;
    // The most vertices a mesh read from a file may announce.
    static constexpr int MAX_VERTICES = 65536;

    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh() override;

    // Takes the outline of another mesh (a mesh saves itself by its own code, not by properties).
    bool assign_from(const ISerializable& other) override;
    bool Ser(std::ostream& out) override;
    // Reads the record word by word; a count above MAX_VERTICES, a cut record, a coordinate that is no
    // finite number or a missing "}" fail with an "ERROR: " line.
    bool Deser(std::istream& in) override;

    // Bounding box and radius from the vertices; with recentre the vertices are moved so that the box
    // centre is the origin (the radius stays the one about the old origin).
    void update_bounds(bool recentre);
    // n vertices on an ellipse of half axes rx, ry, turned half a step from the x axis.
    void make_ellipse(int n, float rx, float ry);
    void add_vertex(const Vec2& point);
    void scale(float sx, float sy);

    float m_width = 0;
    float m_height = 0;
    float m_radius = 0;
    std::vector<Vec2> m_vertices;
    int m_size = 0;
};
