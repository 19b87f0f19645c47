// Shared by the damage, status, impact and destruction tests: the small physics world with a picture
// that bodies can wear (a body without one ignores blows), and bodies made ready to be struck.
#pragma once

#include "../scene/sound_support.h"
#include "../support/hook_tables.h"
#include "physics_world.h"

#include "core/profiler.h"
#include "physics/hooks.h"
#include "scene/fx.h"
#include "scene/sprite.h"

#include <filesystem>
#include <memory>

namespace damage_test {

// The picture outlives the world's bodies.
struct PictureHolder {
    std::unique_ptr<Sprite> sprite = std::make_unique<Sprite>(0, 0, 0, 20, 20);
};

struct DamageWorld : PictureHolder, physics_test::World {
    // The bodies alone: nothing of the actors, builders, interface or arena answers but what a test gives.
    DamageWorld() {
        g_actor_hooks = ActorHooks{};
        g_builder_hooks = BuilderHooks{};
        g_feedback_hooks = FeedbackHooks{};
        g_arena_hooks = ArenaHooks{};
        g_perf_factor = 1;
    }
    ~DamageWorld() { g_perf_factor = 1; }
    // A box with a picture and a health bound, in the world layer.
    Body* target(float x, float y, float health = 1000, float w = 20, float h = 20, float density = 10) {
        Body* b = add(x, y, w, h, density);
        b->m_sprite = sprite.get();
        b->set_max_health(health);
        return b;
    }
    test_support::HookTablesScope saved_hooks;
};

// The shipped sprites and particle files, and the effect channels on them.
struct EffectFixture {
    sound_test::SoundWorld sound;
    std::unique_ptr<FX> fx;
    EffectFixture() {
        EXPECT_TRUE(sound.dir.copy_shipped({"Media/Sprites", "Media/Particles", "media.script"}));
        sound.resources->parse_resource_script(nullptr, "media.script");
        DBG_RENDER_FX = true;
        DBG_RENDER_BODY_FX = true;
        fx = std::make_unique<FX>();
    }
    size_t emitters(int channel) { return fx->channel(channel)->m_emitters.size(); }
};

} // namespace damage_test
