#include "core/config.h"
#include "app/entry.h"
#include "core/node.h"
#include "engine/engine_backend.h"
#include "scene_support.h"
#include "physics/body.h"
#include "platform/instance_lock.h"
#include "scene/resource_manager.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace shipped_levels_test {

using namespace scene_test;

// Each shipped level loads with the shipped media without an error line, has its id and a world layer
// (empty in the start-up levels, whose scenes draw what is seen), and writes back to exactly the text it
// was read from. Its bodies are drawn with their sprites; the anchors its scene finds by id have none.
TEST(ShippedLevels, LoadCleanlyAndWriteBackUnchanged) {
    HeadlessEngineScope engine;
    TempGameDir dir;
    ASSERT_TRUE(dir.copy_shipped_media());
    const std::filesystem::path data(ZARVOLETH_DATA);
    ResourceManager resources("media.script");
    ResourceManager* saved = g_resources;
    g_resources = &resources;
    {
        SG sg;
        for (const char* name : {"LANGSELECT.seria", "PRESCREEN.seria", "MENUE.seria", "ARIA.seria"}) {
            SCOPED_TRACE(name);
            const std::string text = TempGameDir::file_text(data / "Data" / "Levels" / name);
            ASSERT_FALSE(text.empty());
            TempGameDir::write_file(std::filesystem::path("Data/Levels") / name, text);
            sg_reset_level_defaults();
            ASSERT_TRUE(sg_read_level(name));
            ASSERT_TRUE(sg.load());
            const std::string errors = dir.errors();
            EXPECT_EQ(errors.find("ERROR: "), std::string::npos) << errors;
            EXPECT_NE(LEVEL_ID, 0);
            ASSERT_NE(sg.world(), nullptr);
            for (const Node* n : sg.world()->m_children) {
                ASSERT_TRUE(is_a(n, Body::CODE)) << n->m_classname;
                const Body* body = static_cast<const Body*>(n);
                EXPECT_EQ(body->m_sprite != nullptr, !body->m_spritename.empty()) << n->m_iId;
            }
            EXPECT_EQ(to_text(sg), text);
        }
    }
    g_resources = saved;
    sg_reset_level_defaults();
}

// Each shipped level runs in the whole game, headless, for three seconds of frames without an error
// line: the bodies fall, collide and are drawn with every render switch of the shipped configuration.
TEST(ShippedLevels, RunInTheGameForSomeSeconds) {
    for (const char* name : {"LANGSELECT.seria", "PRESCREEN.seria", "MENUE.seria", "ARIA.seria"}) {
        SCOPED_TRACE(name);
        TempGameDir folder{TempGameDir::without_game_log};
        ASSERT_TRUE(folder.copy_shipped_game());
        std::string config = folder.read("Config.ini");
        const std::size_t at = config.find("\nCORE_LOAD_LEVEL=");
        ASSERT_NE(at, std::string::npos);
        config.replace(at + 1, config.find('\n', at + 1) - at - 1,
                       std::string("CORE_LOAD_LEVEL=") + name + "\r");
        folder.write("Config.ini", config);
        engine_select_backend(EngineBackend::Headless);
        engine_options().frames = 180;
        config_reset_defaults();
        EXPECT_EQ(zarvoleth_main(), 0);
        engine_options().frames = 0;
        instance_lock_release();
        config_reset_defaults();
        // The level's keys stay after the game ends: the next test starts from the defaults.
        sg_reset_level_defaults();
        const std::string client = strip_stamps(folder.read("client.log"));
        EXPECT_NE(client.find(std::string("APP::reload_sg finished successfull with ") + name),
                  std::string::npos)
            << client;
        const std::string errors = strip_stamps(folder.read("error.log"));
        EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
    }
}

} // namespace shipped_levels_test
