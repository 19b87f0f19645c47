/*
 * Assembles a player's machine in stages. The body is configured, loaded and given its overlays
 * and wheels, then offered to the scene; only once it is accepted are the profile's pilot link,
 * the items, the banner, the gripper and the lamp added. A refused machine can therefore be
 * deleted before the profile points to it. The helpers for arrows, gripper and lamp follow the
 * same pattern: create, offer to the scene or the parent, and delete on refusal, so a part that
 * fails is left out while the machine is still returned.
 */
#include "scenario/create_player.h"

#include "actors/bonus.h"
#include "actors/pc.h"
#include "content/banner.h"
#include "content/bonus_catalogue.h"
#include "content/items.h"
#include "content/rewards.h"
#include "core/config.h"
#include "core/log.h"
#include "core/profile.h"
#include "physics/scene_access.h"
#include "scenario/orders.h"

#include <cmath>

namespace {

constexpr int BOX = -1;
constexpr float PI_F = 3.14159265358979f;
// The lamp colours of players 1 to 4.
const uint32_t PLAYER_LAMPS[4] = {0x960090ffu, 0x96ff6779u, 0x96209720u, 0x96ffcc00u};

// The values one add_part call takes for a part, with dx and dy as its offsets; Create_player adds
// the rows in table order.
struct WheelPart {
    float dx, dy, width, height, scale;
    const char* sprite;
    float ambient, wheeling, fx_width, glare_extent;
};
// The hammer machine's wheels and its undercarriage.
const WheelPart HAMMER_PARTS[5] = {
    {6, 15, 20, 20, 1.0f, "wheel_wood_04", -0.1f, -10, 1, 1},
    {0, 12, 43, 63, 0.6f, "lowtrapec_03", -0.1f, 0, 0, 1},
    {6, 15, 10, 10, 1.0f, "wheel_wood_05", -0.1f, 0, 1, 1},
    {0, 1, 20, 20, 1.0f, "wheel_wood_04", 0, 5, 1, 1},
    {0, 1, 10, 10, 1.0f, "wheel_wood_05", 0, 0, 1, 1},
};

// Creates the item and has the machine pick it up at once; id 0, or an item that could not be
// created, leaves the machine as it is.
void take(PC* pc, const Vec2& at, int id, Node* sibling) {
    if (id == 0) return;
    if (Bonus* item = create_item(at, id, sibling, 1.0f)) pc->pickup(item, false);
}

// A bow pair and ten arrows on the chain.
void archer_kit(PC* pc, const Vec2& at, Node* sibling) {
    take(pc, pc->position(), 99, sibling);
    take(pc, pc->position(), 99, sibling);
    for (int i = 0; i < 10; ++i) {
        Bonus* arrow = new Bonus();
        arrow->set_shape(at.x, at.y, 68, 3, 30, 30, BOX);
        arrow->m_meta = 2;
        arrow->m_spritename = "arrow1";
        arrow->load();
        arrow->m_sharpness = 0;
        arrow->m_layer = 0;
        arrow->m_action = 8;
        // An arrow has to be in the scene before it joins the chain. A refused one is skipped, so
        // the chain can end up with fewer than ten.
        if (!sg_insert(arrow, sibling, false)) {
            delete arrow;
            continue;
        }
        pc->attach_chain(arrow, false);
    }
}

// A hub with four claws at right angles: the machine's grip.
void add_gripper(PC* pc, const Vec2& at) {
    Body* hub = new Body();
    hub->set_shape(at.x, at.y, 24, 24, 50, 0, BOX);
    hub->m_meta = 12;
    hub->m_spritename = "empty";
    hub->load();
    for (int i = 0; i < 4; ++i) {
        Body* claw = new Body();
        claw->set_shape(at.x, at.y, 24, 24, 50, 0, BOX);
        claw->m_meta = 12;
        claw->m_animationname = "zahvat";
        claw->m_animation_speed = 0;
        claw->load();
        // Claws stand at 0, 90, 180 and 270 degrees. The old angle is set along with the current
        // one so that no difference between them reads as a turn.
        claw->angle() = claw->old_angle() = float(i) * PI_F / 2;
        if (!hub->add(claw, 0)) {
            delete claw;
            continue;
        }
        claw->set_active(2);
    }
    // The hub joins the machine with its claws already on it. m_zahvat is set only after the
    // machine accepts it, so the link never points to a deleted hub.
    if (!pc->add(hub, 0)) {
        delete hub;
        return;
    }
    pc->m_zahvat.set(hub);
    hub->set_active(2);
}

// The player's lamp hangs under the machine; numbers other than 1-4 keep the lamp's own colours.
void hang_lamp(PC* pc, int number) {
    if (number == 0) return;
    Body* lamp = create_bonus(pc->position().plus(Vec2(0, 20)), 67);
    if (!lamp) return;
    if (number >= 1 && number <= 4) {
        // Player 1 takes entry 0. The same packed value serves the glow as an integer and the
        // light as an unpacked colour.
        const uint32_t argb = PLAYER_LAMPS[number - 1];
        lamp->m_glowcolor = int(argb);
        lamp->m_lightcolor = Color4::from_argb(argb);
    }
    lamp->m_layer = 0;
    // The lamp must be in the scene before the joint ties it to the machine; a refused lamp
    // returns here without one.
    if (!sg_insert(lamp, pc, false)) {
        delete lamp;
        return;
    }
    lamp->m_owner.set(pc);
    pc->create_joint(pc, lamp, 5, 5.0f, 1.0f, 1.0f, 0, 18.0f, 0, -14.0f, 0, 0, 0.5f, 10, true, 1000000, false,
                     "", false);
}

} // namespace

PC* Create_player(const Vec2& at, Profile* profile, int weapon, int extra, int archer, Node* sibling,
                  int dress, int, int lamp) {
    if (!profile) return nullptr;
    // Points into the profile's own string and is used again by the last log line, so m_name must
    // not change while the machine is built.
    const char* name = profile->m_name.c_str();
    Log::write(1, 2, "Create_player initiated successful for %s.", name);

    PC* pc = new PC();
    pc->m_profile = profile;
    pc->m_meta = 66;
    pc->m_belongs = 7;
    // Under script control until the scene releases the players.
    pc->m_ai = true;
    pc->set_shape(at.x, at.y, 25, 33, DBG_DENSITY_HAMMER, DBG_DENSITY_HAMMER, BOX);
    pc->m_animationname = "copter_hammer";
    pc->m_spritename_glare = "copter_hammer_gl";
    pc->m_animation_speed = 100;
    pc->load();
    pc->m_ghost_time = 1000000;
    pc->m_layer = 11;
    pc->m_level = 4.0f;
    pc->m_savable = false;
    pc->m_ambient = 0.2f;
    for (const char* over : {"copter_hammer_over1", "copter_hammer_over2", "copter_hammer_over3"})
        pc->add_overlay(over);
    for (const WheelPart& p : HAMMER_PARTS)
        add_part(pc, p.dx, p.dy, p.width, p.height, p.scale, p.sprite, "", p.ambient, p.wheeling, p.fx_width,
                 p.glare_extent);

    if (!sg_insert(pc, sibling, false)) {
        Log::write(0, 3, "ERROR: Create_player: the scene refused the machine of %s.", name);
        delete pc;
        return nullptr;
    }
    pc->m_owner.set(pc);
    // Set before the gear is added, because dress_by_rank receives the profile and not the
    // machine.
    profile->m_pilot.set(pc);
    if (archer) archer_kit(pc, at, sibling);
    make_banner(pc, profile, 0, sibling);
    if (dress) dress_by_rank(profile, sibling);
    // The extra item is picked up before the weapon, and both come after the archer's bows.
    take(pc, at, extra, sibling);
    take(pc, pc->position(), weapon, sibling);
    add_gripper(pc, at);
    hang_lamp(pc, lamp);

    // The last armour piece if there is one, else the last weapon, else the machine itself. The
    // empty() tests must come first, since back() on an empty container is undefined; an entry
    // whose link is null falls through to the next choice.
    Node* twin_sibling = !pc->m_armour.empty() && pc->m_armour.back().get()     ? pc->m_armour.back().get()
                         : !pc->m_weapons.empty() && pc->m_weapons.back().get() ? pc->m_weapons.back().get()
                                                                                : static_cast<Node*>(pc);
    pc->get_twin(twin_sibling, true);

    Log::write(1, 2, "APP::load_player finished successful for %s.", name);
    return pc;
}
