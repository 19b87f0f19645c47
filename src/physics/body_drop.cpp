// Dropping a held body: a child of the holder becomes a free body of the world layer that starts with
// the holder's motion; a few thrown items get their flight values, the holder's battle cry and small
// attachments, and the charged item hangs on a chain of four links.
#include "physics/body.h"
#include "physics/hooks.h"

#include "core/kernel.h"
#include "physics/body_random.h"
#include "physics/scene_access.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

namespace {

void battle_cry(Body* holder, float loudness, float pitch) {
    SX* sx = SX::instance();
    if (!sx) return;
    std::string name = sx->pick_variant("war_attack_01");
    sx->play_at(8, name.c_str(), holder, loudness, pitch, nullptr, nullptr, &g_effect_volume, false, false);
}

void crest(Body* item, float y, int type) {
    if (g_builder_hooks.attach_crest) g_builder_hooks.attach_crest(item, Vec2(0, y), type);
}

// Four links hanging from the item, the first charged, each joined to the one before and the last to
// the item.
void charged_chain(Body* item, const Vec2& d) {
    item->m_desowning_left = 999;
    const Vec2 p = item->position();
    Body* previous = nullptr;
    for (int k = 0; k < 4; ++k) {
        Body* link = new Body();
        link->set_shape(p.x, p.y + 30 - 10 * float(k), 3, 3, 30, 30, 3);
        link->m_layer = 0;
        link->m_ambient = 0.3f;
        link->set_max_health(15);
        if (!sg_add(link, 0)) {
            delete link;
            return;
        }
        link->old_position().y = link->position().y + 2;
        link->old_position() -= d;
        if (k == 0) {
            link->m_meta = 0x4000;
            link->m_energy += 10000;
        } else {
            link->m_meta = 8;
            previous->create_joint(previous, link, 0x101, 10, 0, 1.0f, 0, 0, 0, 0, 0, 0, 0.75f, 1, true, 1e6f,
                                   false, "", false);
        }
        previous = link;
    }
    previous->create_joint(previous, item, 0x101, 5, 0, 1.0f, 0, 0, 0, -20, 0, 0, 1.0f, 1, true, 1e6f, false,
                           "", false);
}

} // namespace

bool Body::drop_child(Node* child) {
    if (!child) {
        if (m_children.empty()) return false;
        child = m_children.front();
    }
    Body* b = as_body(child);
    if (!b || b->m_layer == 0 || b->m_isoverlay) {
        sg_kill(child);
        return true;
    }
    // The child goes into the world layer just before the holder, or, when the holder is itself held,
    // before the body of the world layer that carries it. A holder outside the scene has nowhere to
    // put it: the child stays where it is.
    Node* world = g_sg ? g_sg->world() : nullptr;
    Node* sibling = this;
    while (sibling && sibling != b && sibling->holder() != world) sibling = sibling->holder();
    if (!world || !sibling || sibling == b) return false;
    Node* const master = b->m_master.get();
    if (master && !g_sg->remove(b, true)) return false;
    if (!sg_insert(b, sibling, false)) {
        // Never left outside the scene: it goes back to what held it.
        if (master) master->add(b, 0);
        return false;
    }
    const Vec2 d = velocity() * g_game_dt;
    b->wake(false);
    b->position().y -= mesh_radius() + 2;
    b->old_position().y = b->position().y + 2;
    b->old_position() -= d;
    float pitch = 1;
    if (is_a(this, CREATURE_CODE) && g_actor_hooks.voice_pitch) pitch = g_actor_hooks.voice_pitch(this);

    const int id = is_a(b, BONUS_CODE) && g_actor_hooks.item_code ? g_actor_hooks.item_code(b) : 0;
    auto thrown = [&] {
        b->old_position() -= d;
        b->angle() = b->old_angle() = velocity().angle_to(Vec2(0, -1));
        b->update_rotation();
    };
    switch (id) {
    case 45:
        battle_cry(this, random_float(45, 75), pitch);
        break;
    case 47:
        charged_chain(b, d);
        battle_cry(this, 100, pitch);
        if (SX* sx = SX::instance())
            sx->play_at(1, "shashka", b, 100, random_float(0.7f, 1.0f), nullptr, nullptr, &g_effect_volume,
                        false, false);
        break;
    case 48:
        b->old_position() -= d;
        b->old_angle() = b->angle() - 0.6f;
        b->m_effect_type = 13;
        b->m_effect_value = 1;
        battle_cry(this, random_float(25, 45), pitch);
        break;
    case 49:
        thrown();
        b->m_effect_type = 14;
        b->m_effect_value = 0.5f;
        battle_cry(this, random_float(25, 45), pitch);
        crest(b, 15, 0);
        break;
    case 50:
    case 51:
    case 53: {
        thrown();
        battle_cry(this, random_float(45, 75), pitch);
        const float y = id == 50 ? 27.0f : id == 51 ? 26.0f : 25.0f;
        crest(b, y, 173);
        crest(b, y, 1);
        break;
    }
    case 52:
        thrown();
        battle_cry(this, random_float(45, 75), pitch);
        crest(b, 20, 1);
        break;
    default:
        break;
    }
    return true;
}
