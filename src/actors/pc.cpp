/*
 * Sets up a player's machine and decides what happens when it is hit or runs out of life. The
 * overrides for friends, health and impacts each put one check in front of the base class and then
 * hand over to it. Destruction goes through three stages: a carried potion cancels it, a game with
 * several active players leaves a wreck in place, and otherwise the death is flagged and the base
 * class finishes the machine. The blast for the wreck only produces debris, particles and sound;
 * the lasting changes are made by its caller.
 */
#include "actors/pc.h"
#include "physics/body_random.h"

#include "actors/bonus.h"
#include "actors/hooks.h"
#include "actors/weapon.h"
#include "core/config.h"
#include "core/level_state.h"
#include "core/pm.h"
#include "engine/engine.h"
#include "physics/hooks.h"
#include "physics/remains.h"
#include "physics/scene_access.h"
#include "scene/camera.h"
#include "scene/fx.h"
#include "scene/sound_levels.h"
#include "scene/sprite.h"
#include "scene/sx.h"

#include <algorithm>
#include <cmath>

float g_speed_record = 0;

namespace {
constexpr int HEALTH_POTION = 44;

} // namespace

PC::PC() {
    // Virtual calls in a constructor do not reach a derived class, so the qualified name states
    // what would run anyway.
    PC::declare_properties();
    m_belongs = 7;
    m_ai = false;
    health_low = 3.6f;
    m_collision_effect = 0.1f;
    m_smile_family = "pic_empty";
    m_tembr = 1.2f;
    m_weapon_capacity = 2;
    m_engine_power = 1.0f;
}

PC::~PC() = default;

void PC::declare_properties() {
    m_classname = "PC";
    m_code = CODE;
}

// Any other player's machine is refused before the base class is asked, so two players are never
// friends by this test.
bool PC::is_friend(const Body* other) {
    if (!other || is_a(const_cast<Body*>(other), PC::CODE)) return false;
    return Body::is_friend(other);
}

void PC::set_health(float value) {
    // With the switch on, healing is dropped as well as damage. Code that writes health directly,
    // as destroy does, is not held back.
    if (DBG_DOGMODE) return;
    Floater::set_health(value);
}

bool PC::on_impact(Body* other, const Contact& contact, float strength, bool with_effects) {
    // Only a plate that has an owner is reported, and the is_a test must precede the cast. The
    // impact itself is handled below in either case.
    if (other && !other->m_owner.is_null() && is_a(other, Weapon::CODE) &&
        static_cast<Weapon*>(other)->m_type == ITEM_ARMOUR && g_feedback_hooks.react)
        g_feedback_hooks.react('e', m_owner.get(), other, strength, 0);
    return Body::on_impact(other, contact, strength, with_effects);
}

void PC::destroy() {
    for (Node* child : m_children) {
        Bonus* item = as_bonus(child);
        if (item && item->m_itemcode == HEALTH_POTION) {
            item->use(true);
            // One potion is spent and the destruction is off. Leaving at once also avoids walking
            // on through m_children after use, which could have changed the list.
            return;
        }
    }
    PM* pm = PM::instance();
    if (pm && pm->active_slot_count() > 1) {
        // With several players a dead machine stays as a harmless wreck under the AI.
        death_blast();
        m_invulnerable = true;
        m_ai = true;
        health = 0;
        m_shading = 0.75f;
        // Floater::destroy is not called on this path, so the object lives on and the camera would
        // keep watching it unless its links were cleared.
        for (Link& watched : g_camera_watch)
            if (watched.get() == this) watched.set(nullptr);
        remove_player(m_iId);
        return;
    }
    PLAYER_DEATH = true;
    Floater::destroy();
}

void PC::death_blast() {
    Sprite* picture = m_animation ? static_cast<Sprite*>(m_animation) : m_sprite;
    Vec2 centre;
    // Offset from the hotspot to the middle of the picture: a 64 by 64 picture with its hotspot at
    // (10, 10) gives (22, 22).
    if (picture)
        centre = Vec2(-(picture->hotspot_x() - picture->width() * 0.5f),
                      -(picture->hotspot_y() - picture->height() * 0.5f));
    local_to_world(centre);
    Vec2 size = m_mesh ? Vec2(m_mesh->m_width, m_mesh->m_height) : Vec2();
    // The mean of the scaled picture and the mesh: widths 80 and 60 give 70. Without a picture the
    // mesh size stands alone.
    if (picture)
        size = Vec2((std::fabs(m_scale_x) * picture->width() + size.x) * 0.5f,
                    (std::fabs(m_scale_y) * picture->height() + size.y) * 0.5f);
    const float area = size.x * size.y;

    // Six pieces at any size, a seventh above area 400 and an eighth above 900.
    if (m_meta & META_WOOD) {
        const float a = area * 0.25f;
        make_remains(this, 7, a, 2.0f, 2, false);
        make_remains(this, 8, a, 2.0f, 2, false);
        make_remains(this, 8, a, 2.0f, 2, false);
        if (area > 400) make_remains(this, 7, a, 2.0f, 2, false);
        make_remains(this, 7, a, 2.0f, 2, false);
        make_remains(this, 8, area * 0.3f, 2.0f, 2, false);
        if (area > 900) make_remains(this, 7, a, 2.0f, 2, false);
        make_remains(this, 7, a, 2.0f, 2, false);
        const float k = std::clamp(area * 0.0006863f, 0.5f, 3.0f);
        if (FX* fx = FX::instance()) {
            fx->fire(nullptr, 20, centre.x, centre.y, 600, 0.2f);
            fx->fire(nullptr, 27, centre.x, centre.y, int(k * 50));
            fx->fire(nullptr, 61, centre.x, centre.y, int(k * 100));
            // At least one fire, and 5 for an area of 2600. These are placed by offsets from the
            // machine, unlike the three above, which take the world centre.
            const int n = std::max(1, int(area * 0.002f));
            for (int i = 0; i < n; ++i)
                fx->fire(this, 5, random_float(-0.45f, 0.45f) * size.x, random_float(-0.45f, 0.45f) * size.y,
                         50, 0.1f);
        }
        if (SX* sx = SX::instance()) {
            const float p = std::clamp(3249.0f / (area + 1), 0.7f, 2.0f);
            sx->play_at(2, "explo_03", this, 100, p + random_float(-0.2f, 0.2f), nullptr, nullptr,
                        &g_effect_volume, false, false);
        }
    }

    const Vec2 mesh = m_mesh ? Vec2(m_mesh->m_width, m_mesh->m_height) : Vec2();
    // Runs for every material, but without a mesh the count is zero. A mesh of 70 by 35 gives 73
    // points with three effects each.
    const int m = int(mesh.x * mesh.y * 0.03f);
    for (int i = 0; i < m; ++i) {
        Vec2 at(random_float(-0.45f, 0.45f) * mesh.x, random_float(-0.45f, 0.45f) * mesh.y);
        const float q = random_float(0.6f, 1.4f);
        add_fx({.path = "Media/Particles/smoke.psi",
                .sprite = "smoke",
                .position = at,
                .count = 5,
                .lifetime = 60,
                .anchor = this});
        add_fx({.path = "Media/Particles/fire.psi",
                .sprite = "fire",
                .position = at,
                .count = int(q * 20),
                .lifetime = 60,
                .anchor = this});
        add_fx({.path = "Media/Particles/sparcles2.psi",
                .sprite = "energy",
                .position = at,
                .count = int(q * 5),
                .lifetime = 60,
                .anchor = this});
    }
}
