/*
 * Picks a pilot's emblem and medal row from its rank or level, then builds the bodies that show
 * them. The emblem picture is made first; then, for a floater that earned it, an eagle joined to
 * the machine and medals joined to the eagle or to each other. Each body is put into the scene
 * before it is loaded, and is deleted here when the scene refuses it. Only a failure of the
 * picture makes the whole call fail: a missing eagle or a shortened chain still returns true.
 */
#include "content/banner.h"

#include "actors/bonus.h"
#include "actors/floater.h"
#include "actors/hooks.h"
#include "content/prefab.h"
#include "core/character.h"
#include "core/config.h"
#include "core/players.h"
#include "core/hooks.h"
#include "core/pm.h"
#include "core/profile.h"
#include "physics/body.h"
#include "physics/scene_access.h"

#include <algorithm>
#include <cstring>

namespace {

// Indexed by rank, 0 to 10, as MEDALS is. "pic_empty" is a name like the others, not an empty
// string, so rank 0 still gets a picture body.
constexpr const char* RANK_EMBLEMS[11] = {
    "pic_empty", "pic_hunter", "pic_nuker", "pic_gaush",    "pic_obergaush", "pic_gaiadjava",
    "pic_batur", "pic_tarhan", "pic_noion", "pic_seneshal", "pic_immortal2",
};
constexpr const char* FACTION_EMBLEMS[8] = {
    "pic_scull_red", "pic_skull_black", "pic_gaiar", "pic_melka",
    "pic_kadish",    "pic_kelete",      "pic_white", "pic_empty",
};
constexpr const char* PLAYER_EMBLEMS[4] = {"pic_1", "pic_2", "pic_3", "pic_4"};

// Medals on chains 1, 2 and 3 by grade, and whether a player of the grade wears the eagle (a computer
// pilot of any grade from 1 does).
struct Medals {
    int chains[3];
    bool player_eagle;
};
// The row is the grade. Players wear the eagle from row 3 on; rows 1 and 2 hang medals only for
// computer pilots.
constexpr Medals MEDALS[11] = {
    {{0, 0, 0}, false}, {{1, 0, 0}, false}, {{0, 1, 1}, false}, {{1, 1, 1}, true},
    {{2, 1, 1}, true},  {{1, 2, 2}, true},  {{2, 2, 2}, true},  {{3, 2, 2}, true},
    {{2, 3, 3}, true},  {{3, 3, 3}, true},  {{4, 4, 4}, true},
};
// Where each chain hangs on the eagle, in its frame.
const Vec2 CHAIN_ANCHORS[3] = {Vec2(0, 0), Vec2(-3, -8), Vec2(-3, 8)};

bool several_players_outside_menu() {
    PM* pm = PM::instance();
    if (!pm || pm->active_slot_count() <= 1) return false;
    const char* level = g_application_hooks.current_level ? g_application_hooks.current_level() : nullptr;
    // An unknown level, from a null hook or a null name, counts as outside the menu.
    return !level || std::strcmp(level, "MENUE.seria") != 0;
}

// The body before which the eagle goes: the machine's oldest plate or weapon, else the sibling.
Node* eagle_place(Floater* machine, Node* sibling) {
    // All the armour is tried before the first weapon, and links that give no body are passed
    // over.
    for (const std::vector<Link>* list : {&machine->m_armour, &machine->m_weapons})
        for (const Link& part : *list)
            if (as_body(part.get())) return part.get();
    return sibling;
}

Body* make_eagle(Floater* machine, Node* before) {
    Body* eagle = new Body();
    eagle->set_shape(machine->position().x, machine->position().y + 20, 18, 32, 30, 30, -1);
    eagle->m_spritename = eagle->m_spritename_glare = "pic_eagle";
    eagle->m_collisions = 5;
    eagle->m_layer = 0;
    eagle->m_meta = 4;
    eagle->m_dump = 2 * eagle->m_mass;
    eagle->m_savable = false;
    eagle->m_owner.set(machine);
    if (!sg_insert(eagle, before, false)) {
        delete eagle;
        return nullptr;
    }
    eagle->load();
    prefab_joint(machine, eagle, {.type = 2, .radius = 25, .fake = 1, .strength = 1, .necess = 1});
    machine->m_banner.set(eagle);
    return eagle;
}

Body* make_medal(Floater* machine, float t, Node* before) {
    Bonus* medal = new Bonus();
    medal->set_shape(machine->position().x, machine->position().y, 12 * t, 15 * t, 30, 30, -1);
    medal->m_spritename = medal->m_spritename_glare = "pic_medal";
    medal->m_scale_x = medal->m_scale_y = t;
    medal->m_meta = 4;
    medal->m_type = ITEM_MONEY | ITEM_MEDIUM;
    medal->m_itemcode = 118;
    medal->m_collisions = 5;
    medal->m_layer = 0;
    medal->m_dump = 1.5f * medal->m_mass;
    medal->m_savable = false;
    medal->m_owner.set(machine);
    if (!sg_insert(medal, before, false)) {
        delete medal;
        return nullptr;
    }
    medal->load();
    // Cleared again after load(), so the medal leaves here unsavable whatever loading did to the
    // flag.
    medal->m_savable = false;
    return medal;
}

// The chains of medals under the eagle, 1 to 3; a chain's medals grow from 0.75 toward 1.
void hang_medals(Floater* machine, Body* eagle, const int (&counts)[3]) {
    for (int k = 0; k < 3; ++k) {
        const int n = counts[k];
        if (n <= 0) continue;
        // With two medals the step is 0.125 and the sizes are 0.75 and 0.875; with four they run
        // from 0.75 to 0.9375. An empty chain is skipped above, which also keeps the division from
        // meeting zero.
        const float step = 0.25f / float(n);
        Body* previous = eagle;
        for (int j = 0; j < n; ++j) {
            const float t = 1 - float(n - j) * step;
            Body* medal = make_medal(machine, t, previous);
            // Ends this chain only; the medals already hung stay and the next chain is still
            // tried.
            if (!medal) break;
            // The first medal hangs from the chain's anchor on the eagle, the later ones from the
            // medal before, at a distance that shrinks with their size: 7 for a medal of 0.875.
            if (j == 0)
                prefab_joint(eagle, medal,
                             {.type = 5,
                              .radius = 2,
                              .fake = 0,
                              .strength = 1,
                              .shift_a = CHAIN_ANCHORS[k],
                              .shift_b = Vec2(-6, 0),
                              .necess = 1});
            else
                prefab_joint(previous, medal, {.type = 2, .radius = 8 * t, .strength = 1, .necess = 1});
            previous = medal;
        }
    }
}

} // namespace

bool make_banner(Body* machine, Profile* profile, int level, Node* sibling) {
    if (!machine || !GFX_RENDER_PICTA || CORE_FX < 0.5f) return false;
    const Medals* medals = &MEDALS[0];
    bool eagle = false;
    if (profile) {
        // The rank comes from the saved history and may hold any number: the medals go up to rank 10.
        Biography* entry = profile->last_biography(3, 0);
        // No history entry means rank 0. A rank of 12 leaves the emblem name as it was but takes
        // the medals of row 10.
        const int rank = entry ? entry->m_param1 : 0;
        if (rank >= 0 && rank <= 10) machine->m_smile_family = RANK_EMBLEMS[rank];
        medals = &MEDALS[std::clamp(rank, 0, 10)];
        eagle = medals->player_eagle;
        if (several_players_outside_menu()) {
            // The number of players listed at this moment picks the picture: none gives "pic_1",
            // three give "pic_4", and from four on the rank's emblem stays. Eagle and medals still
            // follow the rank.
            const size_t rows = g_players.size();
            if (rows < 4) machine->m_smile_family = PLAYER_EMBLEMS[rows];
        }
    } else {
        if (machine->m_belongs >= 0 && machine->m_belongs <= 7)
            machine->m_smile_family = FACTION_EMBLEMS[machine->m_belongs];
        // Stops at 9, so row 10 is reached only by players.
        const int grade = std::clamp(level, 0, 9);
        medals = &MEDALS[grade];
        eagle = grade >= 1;
    }
    if (machine->m_smile_family.empty()) return false;

    Body* picture = new Body();
    picture->set_shape(machine->position().x, machine->position().y, 28, 24, 0, 0, -1);
    picture->m_layer = 0;
    picture->m_ambient = 1;
    picture->m_animationname = machine->m_smile_family;
    picture->m_fxwidth = 10;
    picture->m_fxwidth_opacity = 0.25f;
    if (!sg_add(picture, 0)) {
        delete picture;
        return false;
    }
    picture->load();
    // The old picture is killed only once the new one is in the scene, so a refused insertion
    // leaves it in place.
    if (Node* old = machine->m_smile.get()) sg_kill(old);
    machine->m_smile.set(picture);
    machine->m_smile_ttl = 9999;

    Floater* floater = as_floater(machine);
    if (floater && eagle)
        if (Body* bird = make_eagle(floater, eagle_place(floater, sibling)))
            hang_medals(floater, bird, medals->chains);
    return true;
}
