// Flag: a banner or ribbon carried by a flying machine. A pole body with a cloth of tiny knot bodies held
// together by joints, drawn as one textured distortion mesh stretched over the knots. It is an item and
// a weapon, so that machines pick it up, mount it and drop it like other equipment.
#pragma once

#include "actors/weapon.h"

#include <string>
#include <vector>

class DistortionMesh;
class SLink;

class Flag : public Weapon {
  public:
    static constexpr int CODE = FLAG_CODE;

    Flag();
    // The defaults, the weapon part and the cloth's grid and mesh name; not the knots.
    Flag(const Flag& other);
    Flag& operator=(const Flag&) = delete;
    // Deletes the knot records, not the knot bodies.
    ~Flag() override;

    void declare_properties() override;

    // Shapes the pole (or, without a pole sprite, a small hidden carrier) at (x, y) and makes the cloth:
    // columns x rows knots put into the scene before `parent`, joined to their right and lower
    // neighbours and, at every other column of the top row, to the pole.
    void build(float x, float y, float width, float height, int columns, int rows, const char* mesh_name,
               const char* pole_sprite, Node* parent);
    // The knot at (column, row), or null outside the grid or for a knot that is gone.
    Body* knot(int column, int row) const;

    // Finds the cloth mesh, then loads as a drawable; false when the mesh is missing.
    bool load() override;
    void unload() override;
    bool relink() override;
    // The cloth stretched over the knots when it is on screen, then the pole.
    bool render() override;
    // Gravity, the carried banner's drag and wind, and the cloth's damping and flutter.
    void apply_forces(const StepContext& step) override;

    // ===== saved, in file order =====
    int m_resx = 0;
    int m_resy = 0;
    std::string m_meshname;
    // The knots row by row: entry row * m_resx + column.
    std::vector<SLink*> m_knots;

    // ===== not saved =====
    DistortionMesh* m_cloth = nullptr;
    bool m_flag_loaded = false;

  private:
    void construct();
    void delete_knot_records();
    // Lights and places every vertex of the cloth mesh on its knot and draws the mesh.
    void draw_cloth();
};

Flag* as_flag(Node* node);
