#include "scenario/create_player.h"

#include "actors/pc.h"
#include "core/profile.h"
#include "physics/scene_access.h"

// Stand-in until the new game's player loader lands: a bare pilot hull bound to the profile.
PC* Create_player(const Vec2& at, Profile* profile, int, int, int, Node* sibling, int, int, int) {
    if (!profile) return nullptr;
    PC* pc = new PC();
    pc->set_shape(at.x, at.y, 20, 25, 70, 70, 6);
    if (!sg_insert(pc, sibling, false)) {
        delete pc;
        return nullptr;
    }
    pc->m_owner.set(pc);
    pc->m_profile = profile;
    profile->m_pilot.set(pc);
    pc->load();
    return pc;
}
