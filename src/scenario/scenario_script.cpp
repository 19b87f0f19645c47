#include "scenario/scenario_script.h"

#include "actors/bonus.h"
#include "actors/floater.h"
#include "actors/pc.h"
#include "core/hooks.h"
#include "core/input_device.h"
#include "core/log.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "scenario/crowd.h"
#include "scenario/players.h"
#include "scenario/scene_table.h"
#include "scene/camera.h"
#include "scene/sg.h"
#include "scene/sx.h"

void scenario_script(Script_ID* record, SG*) {
    if (!record) return;
    if (const SceneEntry* scene = find_scene(record->ID)) scene->run(*record);
}

void scene_fixture_machines(Script_ID&) {
    if (!LEVEL_INIT) {
        play_level_machines();
        // A test level is its own retry target.
        if (g_application_hooks.current_level) NEXT_LEVEL = g_application_hooks.current_level();
        // The duel is fought before a roused crowd from its first frame.
        g_excitement = 40;
        start_crowd(0);
        LEVEL_INIT = true;
    }
    g_music_intensity = CROWD_MOOD;
    crowd_rhythm(g_excitement);
}

namespace {

// The machine's lists take what it owns, as the player loader sorts a loaded machine's parts: plates
// (kind 32) and weapons (kinds 64 and 128), within the machine's capacities, each once.
void take_owned_equipment(Node* world) {
    for (Node* node : world->m_children) {
        Bonus* item = as_bonus(node);
        Floater* machine = item ? as_floater(item->m_owner.get()) : nullptr;
        if (!machine || machine == static_cast<Node*>(item)) continue;
        std::vector<Link>* list = nullptr;
        int capacity = 0;
        if (item->m_type == 32) {
            list = &machine->m_armour;
            capacity = machine->m_armour_capacity;
        } else if (item->m_type == 64 || item->m_type == 128) {
            list = &machine->m_weapons;
            capacity = machine->m_weapon_capacity;
        }
        if (!list || int(list->size()) >= capacity) continue;
        bool listed = false;
        for (const Link& l : *list) listed = listed || l.id() == item->m_iId;
        if (!listed) list->emplace_back(item);
    }
}

} // namespace

PC* play_level_machines() {
    SG* sg = SG::instance();
    Node* world = sg ? sg->world() : nullptr;
    if (!world) return nullptr;
    take_owned_equipment(world);

    PC* player = nullptr;
    for (Node* node : world->m_children)
        if (is_a(node, PC::CODE)) {
            player = static_cast<PC*>(node);
            break;
        }
    PM* pm = PM::instance();
    Profile* profile = pm ? pm->get_profile(0) : nullptr;
    const int slot = pm ? pm->slot_of(profile) : -1;
    if (!player || slot < 0) return nullptr;

    // Every mouse and pad that drives nobody drives this player.
    for (InputDevice& device : g_input_devices)
        if (device.m_slot < 0) pm->activate_slot(slot, &device.m_slot);
    profile->m_pilot.set(player);
    player->m_profile = profile;
    // The machine is the level's, lent to the player for this level: saving the profile must never
    // write it over the player's own saved machine.
    player->m_savable = false;
    player->m_owner.set(player);
    // What the player loader gives a player's machine.
    player->m_belongs = 7;
    player->m_level = 4.0f;
    player->m_shock_value = 0.02f;
    player->set_max_health(100);
    player->m_ai = false;
    g_players.push_back(PlayerRow{Link(player)});
    g_camera_watch[0].set(player);
    Log::write(1, 2, "scenario_script: the level's machine %lld goes to the first player.",
               (long long)player->m_iId);
    return player;
}
