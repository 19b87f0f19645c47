// The clockwork level's gear rims (a static hub carrying rings of plates) and the ring-sector plates
// that ride on a turning wheel.
#include "content/bosses.h"
#include "content/prefab.h"
#include "core/mesh.h"
#include "physics/body.h"
#include "physics/scene_access.h"

#include <cmath>

namespace {

constexpr float PI_F = 3.14159265358979f;
constexpr int BOX = -1;
constexpr int RING_PLATES = 50;
constexpr float PLATE_STEP = 2 * PI_F / RING_PLATES;
// Half the angle a wheel plate spans.
constexpr float PLATE_HALF_ANGLE = PI_F / RING_PLATES;
// Where a wheel plate's inner edge starts, before scaling.
constexpr float PLATE_INNER = 395;

struct Ring {
    float radius;
    const char* sprite;
    bool mirrored;
    float z;       // 0: left as set_shape leaves it
    float ambient; // 0: left
    bool edge;     // draws its edge light
};

// The rings in the order they are made; the back ring only when asked for.
constexpr Ring BACK_RING{605.5f, "low_side_01", true, 2, -0.2f, true};
constexpr Ring BOTTOM_RING{771, "bottom_side_01", false, 0, 0, false};
constexpr Ring FRONT_RING{605.5f, "low_side_01", false, 0, 0, true};

void make_ring(Body* hub, const Vec2& at, float s, const Ring& ring) {
    for (int i = 0; i < RING_PLATES; ++i) {
        const float theta = float(i) * PLATE_STEP;
        const float r = ring.radius * s;
        Body* plate = new Body();
        plate->set_shape(at.x + r * std::cos(theta), at.y + r * std::sin(theta), 422 * s, 107 * s, 0, 0, BOX);
        plate->m_spritename = ring.sprite;
        plate->m_scale_x *= s;
        plate->m_scale_y *= ring.mirrored ? -s : s;
        if (ring.z != 0) plate->m_z = ring.z;
        if (ring.ambient != 0) plate->m_ambient = ring.ambient;
        if (ring.edge) {
            plate->m_fxwidth = 5;
            plate->m_fxwidth_opacity = 0.65f;
        }
        plate->set_angle(-theta);
        plate->load();
        hub->add(plate, 0);
    }
}

struct PlateVariant {
    const char* sprite;
    float outer; // the plate reaches PLATE_INNER + outer
    float cut;   // taken off its inner edge
};

PlateVariant plate_variant(int variant) {
    switch (variant) {
    case 1:
        return {"low_side_02_1", 79, 0};
    case 2:
        return {"low_side_02_2", 216, 0};
    case 3:
        return {"low_side_02_3", 421, 203};
    default:
        return {"low_side_02", 421, 0};
    }
}

} // namespace

Body* attach_side_ring(const Vec2& at, float s, bool back_ring, Node* sibling) {
    Body* hub = new Body();
    hub->set_shape(at.x, at.y, 1632 * s, 1632 * s, 1, 1, 10);
    hub->m_spritename = "empty";
    hub->load();
    if (!place_or_drop(hub, sibling, "attach_side_ring")) return nullptr;
    hub->m_stuck = true;
    hub->m_layer = 0;
    if (back_ring) make_ring(hub, at, s, BACK_RING);
    make_ring(hub, at, s, BOTTOM_RING);
    make_ring(hub, at, s, FRONT_RING);
    return hub;
}

Body* attach_side_plate(Body* wheel, float phi, int variant, float s, int layer, Node* sibling) {
    if (!wheel) return nullptr;
    const PlateVariant v = plate_variant(variant);
    const float ro = (PLATE_INNER + v.outer) * s;
    const float width = (v.outer - v.cut) * s;
    const float ri = ro - width;
    const float rm = ro - width / 2;

    Body* plate = new Body();
    const Vec2 centre = wheel->position();
    plate->set_shape(centre.x + rm * std::cos(phi), centre.y + rm * std::sin(phi), ro, ro, 10, 0, BOX);
    plate->m_meta = 0x12;
    plate->m_spritename = v.sprite;
    plate->m_scale_x = plate->m_scale_y = s;
    plate->load();
    plate->m_wheel_link.set(wheel);
    plate->m_wheel_angle = phi;
    plate->m_wheel_radius = rm;
    plate->m_layer = layer;
    plate->m_fxwidth = 10;
    plate->m_fxwidth_opacity = 0.65f;
    if (!place_or_drop(plate, sibling, "attach_side_plate")) return nullptr;

    // The sector between the inner and outer radius, in the plate's frame (x along the radius).
    const float c = std::cos(PLATE_HALF_ANGLE), sn = std::sin(PLATE_HALF_ANGLE);
    Mesh* mesh = new Mesh();
    mesh->add_vertex(Vec2(ro * c - rm, ro * sn));
    mesh->add_vertex(Vec2(ro * c - rm, -ro * sn));
    mesh->add_vertex(Vec2(ri * c - rm, -ri * sn));
    mesh->add_vertex(Vec2(ri * c - rm, ri * sn));
    mesh->update_bounds(false);
    delete plate->m_mesh;
    plate->m_mesh = mesh;

    plate->set_angle(-phi);
    plate->old_angle() = -phi;
    return plate;
}
