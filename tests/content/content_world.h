// A headless level for the content tests: the physics test world with its world layer in a temporary
// game folder that holds the shipped weapon files, dialog texts that name their table and line, a
// player's machine with its profile, and what the tests ask of what a build made: the new bodies of the
// world layer, the equipment catalogue's ids, the bodies joined to a body, an item's sockets. Every hook
// table, the configuration and the profile manager are put back when the fixture ends.
#pragma once

#include "../physics/physics_world.h"
#include "../support/hook_tables.h"
#include "../support/temp_game_dir.h"

#include "actors/bonus.h"
#include "actors/floater.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "content/items.h"
#include "core/character.h"
#include "core/config.h"
#include "core/hooks.h"
#include "core/pm.h"
#include "core/profile.h"
#include "physics/body.h"
#include "physics/joint.h"
#include "physics/scene_access.h"
#include "ui/dm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace content_test {

// The ids the equipment catalogue builds.
inline const std::vector<int>& catalogue_ids() {
    static const std::vector<int> ids = [] {
        std::vector<int> v = {99};
        for (int id : {126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 143, 144, 145, 148, 149, 150,
                       151, 152, 153, 154, 156, 157, 158, 160, 161, 162, 163, 164, 167, 169, 170, 171, 173})
            v.push_back(id);
        v.push_back(180);
        for (int id : {184, 186, 189, 190, 193, 194, 195, 198}) v.push_back(id);
        for (int id = 199; id <= 245; ++id) v.push_back(id);
        return v;
    }();
    return ids;
}

inline bool in_catalogue(int id) {
    const std::vector<int>& ids = catalogue_ids();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Line `line` of table `table` as the test's dialog store gives it.
inline std::string text_of(int table, int line) {
    return "T" + std::to_string(table) + "." + std::to_string(line);
}

// Line `line` of table `table` as the shipped dialog file gives it.
inline std::string shipped_dialog_text(int table, int line) {
    std::string out;
    if (DM* dm = DM::instance()) dm->get_text(out, line, table);
    return out;
}

class ContentTest : public ::testing::Test {
  protected:
    enum WeaponFiles { shipped_weapon_files, no_weapon_files };

    explicit ContentTest(WeaponFiles files = shipped_weapon_files) {
        if (files == shipped_weapon_files)
            std::filesystem::copy(std::string(ZARVOLETH_DATA) + "/Objects", m_dir.dir() / "Objects",
                                  std::filesystem::copy_options::recursive);
        g_widget_hooks.dialog_text = text_of;
        // No panel around the machines but what a test gives them.
        g_interface_hooks.offer_to_panel = nullptr;
        g_interface_hooks.panel_item_count = nullptr;
    }
    ~ContentTest() override { config_reset_defaults(); }

    // Reads the shipped dialog file from the test's game folder into `dm`, and lets widgets read its lines.
    bool use_shipped_dialogs(DM& dm) {
        const bool copied = m_dir.copy_shipped({DIALOG_FILE});
        const bool loaded = copied && dm.load();
        g_widget_hooks.dialog_text = shipped_dialog_text;
        return loaded;
    }

    Node* world() { return m_world.world(); }

    // The world layer's children, in drawing order.
    std::vector<Node*> layer() { return {world()->m_children.begin(), world()->m_children.end()}; }

    // The bodies that came into the world layer since `before`, in the layer's order.
    std::vector<Body*> new_bodies(const std::vector<Node*>& before) {
        const std::set<Node*> old(before.begin(), before.end());
        std::vector<Body*> out;
        for (Node* n : world()->m_children)
            if (!old.count(n))
                if (Body* b = as_body(n)) out.push_back(b);
        return out;
    }

    // Every body reached from `from` through joints, either way round, among `bodies`.
    static std::set<Body*> joined(Body* from, const std::vector<Body*>& bodies) {
        std::set<Body*> seen = {from};
        std::vector<Body*> open = {from};
        while (!open.empty()) {
            Body* b = open.back();
            open.pop_back();
            for (Body* other : bodies)
                for (Joint* j : other->m_joints) {
                    Node* a = j->m_a.get();
                    Node* c = j->m_b.get();
                    Body* next = a == b ? as_body(c) : c == b ? as_body(a) : nullptr;
                    if (next && !seen.count(next)) {
                        seen.insert(next);
                        open.push_back(next);
                    }
                }
        }
        return seen;
    }

    // The item's sockets, in the order of its children.
    static std::vector<Bonus*> sockets_of(Body* item) {
        std::vector<Bonus*> out;
        for (Node* child : item->m_children)
            if (Bonus* s = as_bonus(child); s && (s->m_type & ITEM_SOCKET)) out.push_back(s);
        return out;
    }

    // A player's machine at (x, y) in the world layer, flown by a new profile in slot 0.
    PC* player(float x = 0, float y = 0) {
        // The machine of an earlier profile loses it with its slot.
        if (PC* earlier = dynamic_cast<PC*>(m_pilot.get())) earlier->m_profile = nullptr;
        PC* pc = new PC();
        m_pilot.set(pc);
        pc->set_shape(x, y, 40, 30, 1, 0, -1);
        sg_add(pc, 0);
        pc->m_owner.set(pc);
        m_profile = new Profile();
        m_pm.set_slot(0, m_profile);
        m_profile->m_pilot.set(pc);
        pc->m_profile = m_profile;
        return pc;
    }
    // Adds a history entry of the type with the value to the test's profile.
    void history(int type, int value) {
        m_profile->m_biography.push_back(new Biography(type, value, "", "x"));
    }

    test_support::HookTablesScope m_hooks;
    test_support::TempGameDir m_dir;
    physics_test::World m_world;
    PM m_pm;
    Profile* m_profile = nullptr;
    Link m_pilot;
};

} // namespace content_test
