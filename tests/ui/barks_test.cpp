// The barks: which creatures get a line of speech after their cry, and the hooks that reach them.
#include "actors/barks.h"
#include "actors/engine_services.h"
#include "actors/floater.h"
#include "core/players.h"
#include "physics/hooks.h"
#include "ui/barks.h"
#include "ui/dialog_panel.h"
#include "ui/dm.h"
#include "ui/menus.h"
#include "ui/overlays.h"
#include "overlays_world.h"

#include <gtest/gtest.h>

namespace barks_test {

TEST(Barks, OnlyPilotsAndWalkersDrawForALineAndTheHeyIsTheFlyersOwn) {
    struct Case {
        const char* what;
        bool flyer;
        int type;
        const char* voice;
        int kind;
        int draws; // the chance draw of the line
    };
    const Case cases[] = {
        {"a pilot's engage", true, 0, "war", BARK_ENGAGE, 1},
        {"a pilot's hey", true, 0, "war", BARK_HEY, 1},
        {"a beast's engage: the cry only", false, 0, "sophit", BARK_ENGAGE, 0},
        {"a beast's hey: nothing at all", false, 0, "sophit", BARK_HEY, 0},
        {"a pilot of kind 0x100: the cry only", true, 0x100, "war", BARK_HA, 0},
        {"a pilot without a voice: nothing", true, 0, "", BARK_AH, 0},
    };
    for (const Case& c : cases) {
        Floater flyer;
        Creature beast;
        Creature* who = c.flyer ? static_cast<Creature*>(&flyer) : &beast;
        who->m_type = c.type;
        who->m_voice = c.voice;
        ScriptedDraws draws;
        draws.push(0.5);
        bark_creature(who, c.kind, 100);
        EXPECT_EQ(draws.draws(), c.draws) << c.what;
    }
    bark_creature(nullptr, BARK_ENGAGE, 100); // nothing, no crash
}

// Nobody barks while the game stops for the player: under the glass overlay, or while the dialog panel
// frames a conversation, a menu, the shop or a cut-scene. A fight that a player flies is heard, with the
// arena's letterbox up or not.
TEST(Barks, QuietWhileTheGameStopsForThePlayerHeardInAFight) {
    enum class Player { flies, frozen, scripted, none };
    enum class Panel { none, letterbox, shop };
    struct Case {
        const char* what;
        bool overlay;
        Panel panel;
        bool line; // a dialog plays
        bool menu;
        Player player;
        bool barks;
    };
    const Case cases[] = {
        {"a fight", false, Panel::none, false, false, Player::flies, true},
        {"the arena's letterbox idle in a fight", false, Panel::letterbox, false, false, Player::flies, true},
        {"the glass overlay shown", true, Panel::none, false, false, Player::flies, false},
        {"the panel showing a dialog line", false, Panel::letterbox, true, false, Player::flies, false},
        {"the panel over a menu", false, Panel::letterbox, false, true, Player::flies, false},
        {"the shop: its panel, the player frozen", false, Panel::shop, false, false, Player::frozen, false},
        {"a cut-scene: the panel, the player flown by the scene", false, Panel::letterbox, false, false,
         Player::scripted, false},
        {"the main menu: the panel, no player", false, Panel::letterbox, false, false, Player::none, false},
        {"a player frozen without the panel", false, Panel::none, false, false, Player::frozen, true},
    };
    for (const Case& c : cases) {
        ui_test::OverlayWorld w;
        Floater player;
        player.m_ai = c.player == Player::scripted;
        player.input_lock = c.player == Player::frozen ? 1 : 0;
        if (c.player != Player::none) g_players.push_back(PlayerRow{Link(&player)});
        if (c.overlay) show_glass_overlay("", "black", 0, 3, false);
        if (c.panel == Panel::letterbox) show_dialog_panel(0.6f, false, 0, "decor_strip_01", nullptr);
        if (c.panel == Panel::shop)
            show_dialog_panel(400.0f / 600, false, 0, "decor_strip_01", "decor_strip_06");
        Body speaker;
        Dialog talk;
        talk.m_lines = {"000 Hello"};
        if (c.line) {
            ASSERT_TRUE(talk.play_on(&speaker, 0, -1, 0, 0, false)) << c.what;
        }
        if (c.menu) enter_menu(nullptr);

        Floater barker;
        barker.m_voice = "war";
        ScriptedDraws draws;
        draws.push(0.5);
        bark_creature(&barker, BARK_ENGAGE, 100);
        EXPECT_EQ(draws.draws(), c.barks ? 1 : 0) << c.what;

        if (c.menu) leave_menu(nullptr);
        talk.stop();
        close_glass_overlay();
        kill_dialog_panel();
        g_players.clear();
    }
}

TEST(Barks, TheUserInterfaceInstallsThemForTheActorsAndTheBodies) {
    // The test program starts as the game does, with every folder registered.
    EXPECT_EQ(g_interface_hooks.bark, &bark_creature);
    EXPECT_NE(g_feedback_hooks.bark_oh, nullptr);
}

} // namespace barks_test
