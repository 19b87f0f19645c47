// The banner: building the pole and the cloth, the cloth's forces in each step, loading its mesh and
// drawing the mesh stretched over the knots.
#include "actors/flag.h"

#include "core/frame_buffers.h"
#include "core/link.h"
#include "core/log.h"
#include "core/property.h"
#include "physics/body_random.h"
#include "physics/joint.h"
#include "physics/scene_access.h"
#include "scene/distortion_mesh.h"
#include "scene/draw_context.h"
#include "scene/level_keys.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"
#include "scene/sky.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float SCREEN_WIDTH = 800;
constexpr float SCREEN_HEIGHT = 600;

// The light that the frame's bright bodies throw on a point of the world.
float light_at(const Vec2& world_point, const Body* knot) {
    Vec2 p = world_point;
    knot->world_to_screen(p);
    float light = 0;
    for (Body* L : g_bright_bodies) {
        if (!L) continue;
        Vec2 q = L->position();
        L->world_to_screen(q);
        const Vec2 d = p - q;
        light += std::clamp(L->m_brightness / std::max(d.x * d.x + d.y * d.y, 1.0f), 0.0f, 1.0f);
    }
    return light;
}

// One cloth or pole joint: the recipe every joint of the banner shares.
void tie(Body* a, Body* b, float radius, float shift_x, int necess) {
    a->create_joint(a, b, 1, radius, 0, 1.0f, shift_x, 0, 0, 0, 0, 0, 0, necess, true, Joint::FOREVER, false,
                    "", false);
}

} // namespace

Flag* as_flag(Node* node) {
    return is_a(node, FLAG_CODE) ? static_cast<Flag*>(node) : nullptr;
}

Flag::Flag() {
    construct();
}

void Flag::construct() {
    m_jtype = 5;
    m_jrad_x = 32;
    m_jitter = 5;
    m_meta = 2;
    m_type = ITEM_FLAG;
    m_action = ACTION_DEFAULT;
    m_sharpness = 0.1f;
    // Banners are left out of saved assemblies and profiles.
    m_savable = false;
    set_max_health(10);
    declare_class(this);
}

Flag::Flag(const Flag& other) : Weapon() {
    construct();
    Body::copy_from(other);
    Bonus::copy_from(other);
    Weapon::copy_from(other);
    m_savable = false;
    m_resx = other.m_resx;
    m_resy = other.m_resy;
    m_meshname = other.m_meshname;
    post_load();
}

Flag::~Flag() {
    delete_knot_records();
}

void Flag::delete_knot_records() {
    while (!m_knots.empty()) {
        delete m_knots.back();
        m_knots.pop_back();
    }
}

void Flag::declare_properties() {
    m_classname = "Flag";
    m_code = CODE;
    add_property(new IntProperty("m_resx", &m_resx));
    add_property(new IntProperty("m_resy", &m_resy));
    add_property(new StringProperty("m_meshname", &m_meshname));
    add_property(new ObjectVectorProperty<SLink>("m_knots", &m_knots));
}

void Flag::build(float x, float y, float width, float height, int columns, int rows, const char* mesh_name,
                 const char* pole_sprite, Node* parent) {
    const bool pole = pole_sprite != nullptr;
    if (!pole) {
        set_shape(x, y, 20, 20, 30, 0, -1);
        m_layer = 11;
        m_spritename = "empty";
        m_spikeable = 3;
    } else {
        const std::string name = pole_sprite;
        float length = 23;
        std::string sprite = "flag_pole_03";
        if (name == "flag_pole_bone_01" || name == "flag_pole_01" || name == "flag_pole_02") {
            length = name == "flag_pole_bone_01" ? 47 : name == "flag_pole_01" ? 49 : 40;
            sprite = name;
        }
        set_shape(x, y, length, 5, 10, 10, -1);
        m_layer = 0;
        m_spritename = sprite;
    }

    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    m_meshname = mesh_name ? mesh_name : "";
    m_resx = columns;
    m_resy = rows;
    // A single column or row has no cells to spread over: its knots share one line.
    const float dx = columns > 1 ? width / float(columns - 1) : 0.0f;
    const float dy = rows > 1 ? height / float(rows - 1) : 0.0f;

    std::vector<Body*> grid(size_t(columns) * size_t(rows), nullptr);
    auto at = [&](int c, int r) { return grid[size_t(r) * size_t(columns) + size_t(c)]; };
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            Body* k = new Body();
            const float kx = pole ? x : x + float(c) * dx - width / 2;
            const float ky = pole ? y : y + float(r) * dy;
            k->set_shape(kx, ky, 1, 1, 1, 1, 1);
            k->m_layer = 0;
            k->m_meta = 1;
            k->set_max_health(25);
            sg_insert(k, parent, false);
            grid[size_t(r) * size_t(columns) + size_t(c)] = k;
        }
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            if (c < columns - 1) tie(at(c, r), at(c + 1, r), dx, 0, 3);
            if (r < rows - 1) tie(at(c, r), at(c, r + 1), dy, 0, 3);
        }
    // The top row hangs from the pole at every other column.
    if (rows > 0)
        for (int c = 0; c < columns; c += 2) tie(this, at(c, 0), 2, float(c) * dx - width / 2, 4);
    delete_knot_records();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) m_knots.push_back(new SLink(at(c, r)));
}

Body* Flag::knot(int column, int row) const {
    // Both coordinates are checked: a column past the row's end would name a knot of the next row.
    if (column < 0 || row < 0 || column >= m_resx || row >= m_resy) return nullptr;
    const size_t i = size_t(row) * size_t(m_resx) + size_t(column);
    if (i >= m_knots.size() || !m_knots[i]) return nullptr;
    return as_body(m_knots[i]->m_link.get());
}

bool Flag::load() {
    if (!m_meshname.empty()) {
        m_cloth = g_resources ? g_resources->get_distortion_mesh(m_meshname.c_str()) : nullptr;
        if (!m_cloth) {
            Log::write(0, 3, "ERROR: Flag::load failed, can't get m_flag = %s", m_meshname.c_str());
            return false;
        }
        m_cloth->clear(0xff000000, 0.5f);
    }
    m_flag_loaded = Graphics::load();
    return m_flag_loaded;
}

void Flag::unload() {
    if (!m_flag_loaded) return;
    m_sprite = nullptr;
    Node::unload();
    m_flag_loaded = false;
}

bool Flag::relink() {
    const bool ok = Body::relink();
    // Every knot is resolved even after a failure, so none keeps an id that names nothing here.
    bool knots = true;
    for (SLink* s : m_knots)
        if (s && !s->relink()) knots = false;
    if (!knots) {
        Log::write(0, 3, "ERROR: Flag::relink failed with m_knots.");
        return false;
    }
    return ok;
}

void Flag::apply_forces(const StepContext& step) {
    Body::apply_forces(step);
    const float g = random_float(-0.5f, 1.2f);
    if (m_type == ITEM_FLAG && !m_owner.is_null()) {
        add_force(velocity() * -m_mass);
        add_force(Vec2(g_wind * m_mass * g * 0.04f, 0));
    }
    const float k = std::clamp(100.0f - 10.0f * float(m_resy), 30.0f, 50.0f);
    for (size_t i = 0; i < m_knots.size(); ++i) {
        Body* kn = m_knots[i] ? as_body(m_knots[i]->m_link.get()) : nullptr;
        if (!kn) continue;
        // A grid read with no rows counts every knot as the top row rather than dividing by zero.
        const float t = m_resy > 0 ? float(int(i) % m_resy) / float(m_resy) : 0.0f;
        const float a = 1.65f - t;
        const float b = t + 0.65f;
        kn->add_force(kn->velocity() * (-k * b * g));
        kn->add_force(Vec2(random_float(-0.8f, 1.0f) * g_wind * a * g, 0));
    }
}

bool Flag::render() {
    Vec2 lo = position(), hi = position();
    for (SLink* s : m_knots) {
        Body* kn = s ? as_body(s->m_link.get()) : nullptr;
        if (!kn) continue;
        lo.x = std::min(lo.x, kn->position().x);
        lo.y = std::min(lo.y, kn->position().y);
        hi.x = std::max(hi.x, kn->position().x);
        hi.y = std::max(hi.y, kn->position().y);
    }
    const float hx = (hi.x - lo.x) * 0.5f, hy = (hi.y - lo.y) * 0.5f;
    Vec2 centre((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    world_to_screen(centre);
    // A cloth stretched across the wrap of a round world has knots on both sides of it.
    if (ROUND_WORLD && (2 * hx > WORLD_RADIUS || 2 * hy > WORLD_RADIUS)) return true;
    const bool on_screen = centre.x + hx > 0 && centre.x - hx < SCREEN_WIDTH && centre.y + hy > 0 &&
                           centre.y - hy < SCREEN_HEIGHT;
    // The cloth's mesh only shows what the knots' bodies do: nothing to build when nothing is drawn.
    if (on_screen && m_cloth && !m_knots.empty() && DrawScope::draws()) draw_cloth();
    return Body::render();
}

void Flag::draw_cloth() {
    float A = m_ambient;
    if (Body* owner = as_body(m_owner.get()); owner && owner != this) A += owner->m_ambient;
    m_cloth->clear(0xffffffff, 0.5f);
    const Vec2 origin = position();
    // The mesh's grid comes from the resource script: only the vertices both grids have are set.
    const int columns = std::min(m_resx, m_cloth->columns());
    const int rows = std::min(m_resy, m_cloth->rows());
    std::vector<Body*> replacement(size_t(std::max(columns, 0)), nullptr);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            Body*& stand_in = replacement[size_t(c)];
            if (stand_in) {
                const Vec2 d = stand_in->position() - origin;
                m_cloth->set_displacement(c, r, d.x, d.y, DISP_TOPLEFT);
                continue;
            }
            Body* kn = knot(c, r);
            if (!kn) {
                // The cloth below a lost knot collapses onto the nearest knot above it, or the pole.
                for (int up = r - 1; up >= 0 && !stand_in; --up) stand_in = knot(c, up);
                if (!stand_in) stand_in = this;
                const Vec2 d = stand_in->position() - origin;
                m_cloth->set_displacement(c, r, d.x, d.y, DISP_TOPLEFT);
                continue;
            }
            const float L = A + light_at(kn->position(), kn);
            Body* above = knot(c, r - 1);
            Body* below = knot(c, r + 1);
            const float s = above && below ? (below->position().y - kn->position().y) +
                                                 (above->position().y - kn->position().y)
                                           : 1.0f;
            // Held between 0.75 and 3 times the light (in that order also for a negative light).
            const float v = std::min(std::max(s * L, 0.75f * L), 3 * L);
            Color4 colour{g_ambient_color.r + v, g_ambient_color.g + v, g_ambient_color.b + v,
                          m_opacity * 0.95f};
            colour.clamp();
            m_cloth->set_color(c, r, colour.to_argb());
            const Vec2 d = kn->position() - origin;
            m_cloth->set_displacement(c, r, d.x, d.y, DISP_TOPLEFT);
        }
    Vec2 at = origin;
    world_to_screen(at);
    m_cloth->render(at.x, at.y);
}
