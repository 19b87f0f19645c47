// The title and the main menu show only the upper rows of the sprite page, where the sprites made ready
// at start-up lie: the page is decoded only as far down as its sprites reach, so a start-screen piece
// packed among the level sprites below would make the start decode most of the page again.
#include "../support/scene_harness.h"

#include "core/level_state.h"
#include "scene/resource_manager.h"
#include "scene/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace start_screen_rows_test {

using test_support::SceneHarness;

TEST(StartScreenRows, TheTitleAndTheMenuShowOnlyThePagesUpperRows) {
    constexpr int FRAMES = 1100;
    SceneHarness game({.level = "LANGSELECT.seria", .seed = 3, .frames = FRAMES});
    std::vector<std::string> levels, below;
    float start_rows = 0;
    int seen = 0;
    game.run([&](SceneHarness&, int frame) {
        if (levels.empty() || levels.back() != g_current_level) levels.push_back(g_current_level);
        if (frame != FRAMES) return;
        const HTEXTURE page = g_resources->get_texture("shared");
        // The sprites made so far: those of start-up (group 3) and those the two screens asked for.
        struct Made {
            std::string name;
            int group;
            const Sprite* sprite;
        };
        std::vector<Made> made;
        for (int kind : {RES_SPRITE, RES_ANIMATION})
            for (ResourceEntry* e = g_resources->first(kind); e; e = e->next)
                if (e->handle)
                    made.push_back({e->name, e->resgroup, reinterpret_cast<const Sprite*>(e->handle)});
        for (const Made& m : made)
            if (m.group == 3 && m.sprite->texture() == page)
                start_rows = std::max(start_rows, m.sprite->y() + m.sprite->height());
        for (const Made& m : made) {
            if (m.group == 3 || m.sprite->texture() != page) continue;
            ++seen;
            if (m.sprite->y() + m.sprite->height() > start_rows) below.push_back(m.name);
        }
    });
    EXPECT_NE(std::find(levels.begin(), levels.end(), "LANGSELECT.seria"), levels.end());
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.back(), "MENUE.seria");
    EXPECT_GT(start_rows, 0);
    EXPECT_GT(seen, 5) << "the screens' own pieces of the level sprites";
    EXPECT_EQ(below, std::vector<std::string>{}) << "below row " << start_rows;
}

} // namespace start_screen_rows_test
