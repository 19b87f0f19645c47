/*
 * Builds the line-up in one walk around the circle: each place gets a marker, then a fighter, then
 * its entries in the stage lists. Players are made from their profiles and the remaining places
 * from the extra kind. The fighters are appended to the shared lists and to g_players, which are
 * not emptied here, so a caller that wants a fresh line-up has to clear them first.
 */
#include "scenario/line_up.h"

#include "actors/npc.h"
#include "actors/pc.h"
#include "actors/polypod.h"
#include "content/bonus_catalogue.h"
#include "content/machines.h"
#include "content/spawners.h"
#include "core/pm.h"
#include "core/players.h"
#include "core/stage.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"
#include "ui/dialog_panel.h"

#include <cmath>

// These accessors return the global lists themselves, so a change made through them is seen by
// whoever else uses those lists.
std::vector<Link>& stage_fighters() {
    return LIST6;
}
std::vector<Link>& stage_team_a() {
    return LIST12;
}
std::vector<Link>& stage_team_b() {
    return LIST1;
}
std::vector<Link>& stage_spots() {
    return LIST3;
}

namespace {

constexpr float TWO_PI = 6.28318531f;

Link link_to(Node* node) {
    Link l;
    l.set(node);
    return l;
}

// A lamp of the side's colour carried above the player's machine.
void add_lamp(Body* fighter, const Vec2& spot, bool second_side) {
    Body* lamp = create_bonus(spot, 67);
    if (!lamp) return;
    const unsigned colour = second_side ? LAMP_SECOND_SIDE : LAMP_FIRST_SIDE;
    lamp->m_glowcolor = int(colour);
    lamp->m_lightcolor = Color4::from_argb(colour);
    lamp->m_layer = 0;
    // The lamp is tied to its fighter only once the scene has taken it; a refused lamp is deleted
    // and the fighter goes without.
    if (!sg_add(lamp, 0)) {
        delete lamp;
        return;
    }
    lamp->m_owner.set(fighter);
    fighter->create_joint(fighter, lamp, 5, 5, 1.0f, 1.0f, 0, 18, 0, -14, 0, 0, 0.5f, 1, true, 1000000, false,
                          "", false);
}

// Places below `players` are profiles, the rest extras. Null comes back when saved machines are
// asked for without a load hook, or for an unknown extra kind. The vorgal machine uses only the
// level and ignores faction, weapon, plates and pilot kind.
Body* make_fighter(int i, int players, const Vec2& spot, Node* sibling, bool saved_players, int level,
                   int extra_kind, int faction, int weapon_id, int plate_id, int plate_count,
                   const std::string& pilot_kind, int number) {
    if (i < players) {
        Profile* profile = PM::instance() ? PM::instance()->get_profile(i) : nullptr;
        if (saved_players)
            return g_fighter_hooks.load_player
                       ? as_body(g_fighter_hooks.load_player(spot, profile, sibling, true, false, number))
                       : nullptr;
        return Create_player(spot, profile, 200, 0, 0, sibling, 1, 0, number);
    }
    switch (extra_kind) {
    case 0:
        return spawn_npc(spot, faction, weapon_id, plate_count, plate_id, level, pilot_kind, sibling, true);
    case 1:
        return make_vorgal_machine(spot, 7, sibling, 1.0f, 1.0f, float(level), false);
    default:
        return nullptr;
    }
}

} // namespace

void line_up_fighters(Body* centre, float radius, Node* sibling, bool saved_players, bool teams, int extra,
                      int level, int extra_kind, int faction, int weapon_id, int plate_id, int plate_count,
                      const std::string& pilot_kind, bool numbered_players) {
    const Vec2 c = centre ? centre->position() : Vec2(0, 0);
    const int players = PM::instance() ? PM::instance()->active_slot_count() : 0;
    const int n = players + extra;
    // Index of the first place on the second side. With extras the players face them; without, the
    // players are halved, so three players split into one against two.
    const int mid = extra != 0 ? players : players / 2;
    if (n > 0) {
        const float step = TWO_PI / float(n);
        // Centres the first side on angle 0. Two players and two extras give a step of 90 degrees
        // and a start of 45, so the players stand at 45 and -45 and the extras at -135 and -225.
        const float a0 = float(mid - 1) * step * 0.5f;
        int number = numbered_players ? 1 : 0;
        bool second_side = false;
        for (int i = 0; i < n; ++i) {
            const float theta = a0 - float(i) * step;
            const Vec2 spot(c.x + radius * std::cos(theta), c.y + radius * std::sin(theta));
            Body* marker = new Body();
            marker->set_shape(spot.x, spot.y, 5, 5, 0, 0, 3);
            marker->m_layer = 0;
            // Without its marker the place still gets a fighter, just no entry in the spots.
            if (!sg_add(marker, 0)) {
                delete marker;
                marker = nullptr;
            }
            Body* fighter = make_fighter(i, players, spot, sibling, saved_players, level, extra_kind, faction,
                                         weapon_id, plate_id, plate_count, pilot_kind, number);
            // Switched before the null check below, so a fighter that fails at the middle place
            // does not leave the later ones on the first side.
            if (i == mid) second_side = true;
            // A place without a fighter enters no list and uses up no number, so the numbering has
            // no gaps.
            if (!fighter) continue;
            PC* pc = is_a(fighter, PC::CODE) ? static_cast<PC*>(fighter) : nullptr;
            if (pc && teams) add_lamp(fighter, spot, second_side);
            stage_fighters().push_back(link_to(fighter));
            if (pc) g_players.push_back(PlayerRow{link_to(fighter)});
            // Without teams everyone is listed in team A and team B gets nothing.
            if (teams)
                (second_side ? stage_team_b() : stage_team_a()).push_back(link_to(fighter));
            else
                stage_team_a().push_back(link_to(fighter));
            if (marker) stage_spots().push_back(link_to(marker));
            // 0 stands for unnumbered and has to stay 0 for the whole walk.
            if (number != 0) ++number;
        }
    }
    INT3 = 1;
    show_dialog_panel(0.6f, false, 0, "decor_strip_01", nullptr);
}
