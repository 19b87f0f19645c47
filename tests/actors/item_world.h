// A headless level for the item tests: the physics test world with its fresh level state (the test sets
// the crowd level g_excitement), dialog texts that name their table and line, and a recorder of the
// particle effects the items ask for. Every hook is put back as it was when the fixture ends.
#pragma once

#include "../physics/physics_world.h"
#include "../support/hook_tables.h"

#include "actors/bonus.h"
#include "actors/item_hooks.h"
#include "actors/weapon.h"
#include "physics/scene_access.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace actors_test {

struct FxRequest {
    Body* body;
    std::string path;
    std::string sprite;
    int count;
    float duration;
    float scale;
};

class ItemTest : public ::testing::Test {
  protected:
    ItemTest() : m_saved_sink(g_item_fx_sink) {
        s_fx = &m_fx;
        // No interface or stage around the items but what each test gives them.
        g_interface_hooks.open_tooltip = nullptr;
        g_feedback_hooks.react = nullptr;
        g_fight_hooks.set_event_code = nullptr;
        g_fight_hooks.crowd_reward = nullptr;
        g_widget_hooks.dialog_text = [](int table, int line) {
            return "T" + std::to_string(table) + "." + std::to_string(line);
        };
        // Every effect asked for starts: its marker is taken as a running emitter takes it.
        g_item_fx_sink = [](Body* body, const char* path, const char* sprite, int count, float duration,
                            float* marker, float scale) {
            if (marker && *marker == -1.0f) *marker = 0;
            s_fx->push_back({body, path, sprite, count, duration, scale});
        };
    }
    ~ItemTest() override {
        g_item_fx_sink = m_saved_sink;
        s_fx = nullptr;
    }

    // A body of the given size at (x, y) in the world layer; density 0 leaves it static.
    template <class T = Body> T* put(float x, float y, float w, float h, float density) {
        T* b = new T();
        b->set_shape(x, y, w, h, density, 0, -1);
        sg_add(b, 0);
        return b;
    }

    // A weapon hanging by itself on the holder.
    Weapon* hang(Body* holder, float x, float y, float w, float h, float density, float jrad_x) {
        Weapon* weapon = put<Weapon>(x, y, w, h, density);
        weapon->m_owner.set(holder);
        weapon->m_joineer1.set(weapon);
        weapon->m_jrad_x = jrad_x;
        weapon->join_holder(holder, weapon, jrad_x);
        return weapon;
    }

    const FxRequest* last_fx(const std::string& path) const {
        for (auto it = m_fx.rbegin(); it != m_fx.rend(); ++it)
            if (it->path == path) return &*it;
        return nullptr;
    }

    physics_test::World m_world;
    std::vector<FxRequest> m_fx;

  private:
    static inline std::vector<FxRequest>* s_fx = nullptr;
    test_support::HookTablesScope m_saved_hooks; // the game's hooks, put back when the test ends
    void (*m_saved_sink)(Body*, const char*, const char*, int, float, float*, float);
};

} // namespace actors_test
