/*
 * Runs the end of a several-player game as a state machine called again each frame, with
 * record.m_step keeping the place. A step repeats its call until that reports completion, then
 * moves the step on. The announcements made on leaving steps 0 and 2 are spoken through speech()
 * in the step that follows. The fight works on g_players, which shrinks as players are beaten, so
 * player() gives null for a row that is no longer there.
 */
#include "scenario/exit_to_menu.h"

#include "core/config.h"
#include "core/dialog_lines.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "scenario/announcer.h"
#include "scenario/crowd.h"
#include "scenario/cutscenes.h"
#include "scenario/orders.h"
#include "scenario/fight_steps.h"
#include "scenario/players.h"
#include "scenario/script_dialogs.h"
#include "scenario/transition_steps.h"
#include "ui/dm.h"
#include "ui/hooks.h"

#include <vector>

namespace {

// Where the lines show without a speaker.
const Vec2 NO_SPEAKER_POINT(0, -100);

// The stage's dialog (the announcer's speech) spoken by the speaker or shown at the point; true once
// passed (and at once without one).
bool speech(Node* speaker) {
    Dialog* d = stage_dialog();
    if (speaker) return play_line_on(d, speaker, 0, -1, true, 0, 0, 0);
    // Without a dialog this counts as passed, so the step waiting on it cannot hang.
    return !d || play_line_at(d, NO_SPEAKER_POINT, 0, -1, 0, 1, 0, 0);
}

// The players' fight list: beaten players leave their rows.
bool drop_defeated_players() {
    std::vector<Link> fighters;
    for (const PlayerRow& row : g_players) fighters.push_back(row.m_creature);
    const bool fighting = drop_defeated(fighters, true, false);
    // drop_defeated works on bare links, so the rows are rebuilt from what it left. Only
    // m_creature is carried over; any other row field would return to its default.
    std::vector<PlayerRow> kept;
    for (const Link& l : fighters) {
        PlayerRow row;
        row.m_creature = l;
        kept.push_back(row);
    }
    g_players = std::move(kept);
    return fighting;
}

Node* player(size_t i) {
    return i < g_players.size() ? g_players[i].m_creature.get() : nullptr;
}

} // namespace

void exit_to_menu_sequence(Script_ID& record, Link speaker_link) {
    Node* speaker = speaker_link.get();
    const int farewell = dialog_lines::EXIT_FAREWELL.dialog;
    switch (record.m_step) {
    case 0:
        play_dialog_at(dialog_lines::EXIT_CAPTION_TAIL.dialog, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (overlay_text_step(dialog_text(dialog_lines::MENU_TEXTS, 71).c_str(), 3.0f, "black", false)) {
            announce_player(0, false);
            record.m_step = 1;
        }
        break;
    case 1: {
        bool passed = false;
        // The farewell plays only in frames where the announcer's speech reports passed; until
        // then the step holds.
        if (speech(speaker))
            passed = speaker ? play_dialog_on(farewell, speaker, 0, -1, true, 0, 0, 0)
                             : play_dialog_at(farewell, NO_SPEAKER_POINT, 0, -1, 0, 1, 0, 0);
        // While the announcer talks the fighters go to the objects their scene laid out.
        groups_pair_approach(STAGE_FIGHTERS, STAGE_OBJECTS, 30, 5, nullptr);
        if (passed) {
            release_players(true);
            record.m_step = 2;
        }
        break;
    }
    case 2:
        // With two players, the call that drops the loser still returns true; the next finds one
        // row and returns false, so the announcement comes one call later.
        if (!drop_defeated_players()) {
            announce_fight(player(0), false);
            record.m_step = 3;
            break;
        }
        if (speaker) {
            pain_remark(player(0), speaker);
            if (g_players.size() >= 2) pain_remark(player(1), speaker);
        }
        break;
    case 3:
        if (speech(speaker)) {
            crowd_cheer(1.0f);
            record.m_step = 4;
        }
        break;
    case 4:
        if (overlay_fade_step(3.0f, "black")) CORE_LOAD_LEVEL = "MENUE.seria";
        break;
    default:
        break;
    }
}
