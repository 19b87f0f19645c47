// A headless level for the builder tests: the physics test world with its world layer, dialog texts that
// name their table and line, and a player's machine with its profile. Every hook table, the
// configuration and the profile manager are put back when the fixture ends.
#pragma once

#include "../physics/physics_world.h"
#include "../support/hook_tables.h"

#include "actors/bonus.h"
#include "actors/floater.h"
#include "actors/pc.h"
#include "core/character.h"
#include "core/config.h"
#include "core/hooks.h"
#include "core/pm.h"
#include "core/profile.h"
#include "physics/body.h"
#include "physics/scene_access.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace content_test {

// Line `line` of table `table` as the test's dialog store gives it.
inline std::string text_of(int table, int line) {
    return "T" + std::to_string(table) + "." + std::to_string(line);
}

class ContentTest : public ::testing::Test {
  protected:
    ContentTest() {
        g_widget_hooks.dialog_text = text_of;
        // No panel around the machines but what a test gives them.
        g_interface_hooks.offer_to_panel = nullptr;
        g_interface_hooks.panel_item_count = nullptr;
    }
    ~ContentTest() override { config_reset_defaults(); }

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

    // The bodies of the world layer, in drawing order.
    std::vector<Node*> layer() const {
        Node* world = g_sg ? g_sg->world() : nullptr;
        return world ? std::vector<Node*>(world->m_children.begin(), world->m_children.end())
                     : std::vector<Node*>();
    }

    test_support::HookTablesScope m_hooks;
    physics_test::World m_world;
    PM m_pm;
    Profile* m_profile = nullptr;
    Link m_pilot;
};

// The bodies the node's joints lead to, in joint order.
inline std::vector<Body*> joined(Node* node) {
    std::vector<Body*> out;
    for (Joint* j : node->m_joints) out.push_back(as_body(j->m_b.get()));
    return out;
}

} // namespace content_test
