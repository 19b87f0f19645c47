// The barks: which creatures get a line of speech after their cry, and the hooks that reach them.
#include "actors/barks.h"
#include "actors/engine_services.h"
#include "actors/floater.h"
#include "physics/hooks.h"
#include "ui/barks.h"

#include <gtest/gtest.h>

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

TEST(Barks, TheUserInterfaceInstallsThemForTheActorsAndTheBodies) {
    // The test program starts as the game does, with every folder registered.
    EXPECT_EQ(g_interface_hooks.bark, &bark_creature);
    EXPECT_NE(g_feedback_hooks.bark_oh, nullptr);
}
