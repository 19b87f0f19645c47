// The battle cry: a variant of the creature's voice family plays from the creature; a creature without
// a voice keeps silent.
#include "../physics/physics_world.h"
#include "../support/temp_game_dir.h"

#include "actors/polypod.h"
#include "physics/scene_access.h"
#include "scene/resource_manager.h"
#include "scene/sx.h"
#include "ui/barks.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(Barks, ABattleCryPlaysInTheCreaturesVoice) {
    test_support::TempGameDir dir;
    const std::filesystem::path data(ZARVOLETH_DATA);
    std::filesystem::copy_file(data / "media.script", "media.script");
    std::filesystem::copy(data / "Media", "Media", std::filesystem::copy_options::recursive);
    physics_test::World world;
    ResourceManager resources("media.script");
    ResourceManager* saved = g_resources;
    g_resources = &resources;
    {
        SX sx;
        Polypod* pod = new Polypod();
        pod->set_shape(0, 0, 20, 20, 1, 0, -1);
        sg_add(pod, 0);
        pod->m_voice.clear();
        bark_attack(pod);
        bark_attack(nullptr);
        EXPECT_EQ(sx.channel_count(), 0) << "no voice, no cry";
        pod->m_voice = "sophit";
        bark_attack(pod);
        EXPECT_EQ(sx.channel_count(), 1);
        const std::string errors = dir.errors();
        EXPECT_EQ(errors.find("ERROR"), std::string::npos) << errors;
    }
    g_resources = saved;
}
