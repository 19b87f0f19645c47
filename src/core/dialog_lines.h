// Every place in the dialog file that the code reads, by name: one table of (dialog, lines first..end-1,
// kind). Code reads the dialog file only through these entries, and a test loads the shipped file and
// checks each one (the lines are there, text lines carry their four-byte prefix), so a renumbered or short
// dialog shows up in the tests and not as a blank box or a stalled scene.
#pragma once

#include <string>

enum class DialogLineKind {
    Text,   // read through the text table: the stored line starts with a four-byte prefix that is dropped
    Speech, // played or said whole
};

struct DialogLines {
    const char* name;
    int dialog;
    int first;
    int end; // exclusive
    DialogLineKind kind;

    // The dialog's line `offset` lines past the first; -1 when the offset leaves the entry.
    constexpr int line(int offset) const { return offset >= 0 && offset < end - first ? first + offset : -1; }
};

// name, dialog, first line, end line (exclusive), kind
#define DIALOG_LINES(X)                                                                                      \
    X(CALIBRATION_RESULT, 0, 120, 122, Text) /* the mouse calibration's result, before and after "dpi" */    \
    X(COIN_SUFFIX, 1, 0, 1, Text)            /* what follows the coins of the pilot's bubble */              \
    X(QUIT_MENU, 1, 1, 5, Text)              /* the quit menu's buttons: cancel, restart, menu, quit */      \
    X(WEAPON_MET, 1, 22, 23, Text)           /* the biography's "weapon met" */                              \
    X(RANK_BIOGRAPHY, 1, 22, 44, Text)       /* a rank's two biography lines, 2r + 22 and 2r + 23 */         \
    X(NAME_PROMPT, 2, 11, 12, Text)          /* the profile-name entry's prompt */                           \
    X(BARK_ENGAGE, 18, 0, 8, Speech)         /* barks toward the others: engage, attack, ah */               \
    X(BARK_OH, 19, 0, 2, Speech)                                                                             \
    X(BARK_HA, 20, 0, 8, Speech)                                                                             \
    X(BARK_HEY, 21, 0, 8, Speech)                                                                            \
    X(NPC_TALK_LIGHT, 111, 0, 25, Text) /* a knocked-out pilot's remarks, by kind, three groups each */      \
    X(NPC_TALK_MEDIUM, 112, 0, 19, Text)                                                                     \
    X(NPC_TALK_HEAVY, 113, 0, 13, Text)                                                                      \
    X(TITLE_TAUNTS, 115, 0, 33, Text) /* the title's taunt, 3 x best + r */                                  \
    X(EMOTICONS, 116, 0, 52, Text)    /* emoticon codes and the spent-coin note (33) */                      \
    X(TITLE_NAMES, 123, 0, 11, Text)  /* title names 1..10 */                                                \
    X(HELP, 124, 0, 35, Text)         /* help bubbles by help index */                                       \
    X(WEAPON_NAMES, 129, 0, 62, Text) /* plates and weapons, id - 184 */                                     \
    X(ITEM_GRADES, 130, 0, 15, Text)  /* sharpness 0..9, weight 10..14 */                                    \
    X(ITEM_NAMES, 131, 0, 31, Text)   /* gems and consumables, id - 24; 30 the chest */                      \
    X(IMPROVEMENT_NAMES, 132, 0, 5, Text)                                                                    \
    X(WEAPON_DESCRIPTIONS, 134, 0, 62, Text) /* id - 184; two blanks lead each, the shop hover cuts them */  \
    X(ITEM_DESCRIPTIONS, 139, 0, 31, Text)   /* id - 24; two blanks lead each */                             \
    X(BARK_ATTACK_FRIENDLY, 179, 0, 8, Speech) /* barks toward friends */                                    \
    X(BARK_OH_FRIENDLY, 180, 0, 2, Speech)                                                                   \
    X(BARK_HA_FRIENDLY, 181, 0, 8, Speech)                                                                   \
    X(BARK_HEY_FRIENDLY, 182, 0, 8, Speech)                                                                  \
    /* the booster demo stand */                                                                             \
    X(STAND_HINT, 0, 17, 18, Text)    /* the hint box about the stand */                                     \
    X(BOOSTER_DEMO, 51, 1, 5, Speech) /* a recording's two introducing lines: 1-2, 3-4 */                    \
    X(HELP_POPUP, 185, 0, 10, Text)   /* title 0, left column 1..6, right column 7..9 */                     \
    X(SMALL_TALK, 186, 0, 9, Text)                                                                           \
    X(COMMENTATOR_HIT, 189, 0, 19, Speech) /* the commentator's phrase groups */                             \
    X(COMMENTATOR_BIG_HIT, 190, 0, 34, Speech)                                                               \
    X(COMMENTATOR_PLAYER_HIT, 191, 0, 7, Speech)                                                             \
    X(COMMENTATOR_SERIES, 192, 0, 17, Speech)                                                                \
    X(COMMENTATOR_CUT, 193, 0, 32, Speech)                                                                   \
    X(COMMENTATOR_DRIVEN_OUT, 194, 0, 22, Speech)                                                            \
    X(COMMENTATOR_DEFEAT, 195, 0, 15, Speech)                                                                \
    X(COMMENTATOR_DISHONOUR, 196, 0, 19, Speech)                                                             \
    X(COMMENTATOR_PLATE, 197, 0, 29, Speech)                                                                 \
    X(COMMENTATOR_DISARM, 198, 0, 19, Speech)                                                                \
    X(PRESCREEN, 201, 0, 1, Text)                                                                            \
    /* the menus: dialog 0's menu texts by line number, the history pages, the calibration page */           \
    X(MENU_TEXTS, 0, 0, 110, Text)                                                                           \
    X(HISTORY_PAGES, 0, 90, 94, Text)                                                                        \
    X(CALIBRATION_PAGE, 2, 5, 7, Text)  /* the page's text, the calibration label while hovered */           \
    X(LOTTERY_REWARD, 2, 66, 67, Text)  /* what the chest gave, before the reward's description */           \
    X(SHOP_REFUSAL, 135, 4, 8, Speech)  /* the shopkeeper: not enough coins (4, 5; 6, 7) */                  \
    X(LOTTERY_HOVER, 136, 0, 6, Speech) /* the chest's and the extra's hover lines */                        \
    X(EXTRA_HOVER, 137, 0, 6, Speech)                                                                        \
    /* the hammer-ball games */                                                                              \
    X(HAMMER_CAPTION, 0, 50, 51, Text)      /* the altitude game's caption in the campaign */                \
    X(HAMMER_MODE_CAPTION, 0, 72, 73, Text) /* its caption in the hammer-ball mode */                        \
    X(HAMMER_ROUNDS, 0, 130, 133, Text)     /* the team match's caption by round */                          \
    X(HAMMER_CLOCK, 1, 18, 19, Text)        /* the match clock's label */                                    \
    X(HAMMER_RECORD, 1, 56, 60, Text)       /* the record's history entries: good (56, 57), best (58, 59) */ \
    X(HAMMER_GOLD_BALL, 2, 50, 51, Text)    /* the gong when the gold ball comes */                          \
    X(HAMMER_RULES, 62, 0, 5, Speech)       /* rules 0-2, next-ball comments 3 and 4 */                      \
    X(HAMMER_MISS, 63, 0, 3, Speech)        /* target missed, missed narrowly, the crowd's delight */        \
    X(HAMMER_HIGH, 101, 0, 1, Speech)                                                                        \
    X(HAMMER_MID, 102, 0, 1, Speech)                                                                         \
    X(HAMMER_TARGET, 103, 0, 1, Speech)                                                                      \
    X(HAMMER_MODE_END, 104, 0, 1, Speech)                                                                    \
    X(TEAM_INTRO, 140, 0, 2, Speech)                                                                         \
    X(TEAM_GOAL, 141, 0, 2, Speech)                                                                          \
    X(TEAM_BALL, 142, 0, 1, Speech)                                                                          \
    X(TEAM_HAMMER, 143, 0, 1, Speech)                                                                        \
    X(TEAM_TAKE_HAMMER, 144, 0, 1, Speech)                                                                   \
    X(TEAM_END, 145, 0, 9, Speech)   /* over, count, winner A or B, losers leave, draw 5-8 */                \
    X(TEAM_WIPED, 146, 0, 4, Speech) /* a team without fighters; the winner A or B: 2, 3 */                  \
    /* KADISH: the hammer-ball series, the hall, the senehirim duel and the departure */                     \
    X(SERIES_MODE_BIOGRAPHY, 1, 80, 85, Text) /* the hammer-ball mode opened: text 80, head 84 */            \
    X(SERIES_VICTORY, 174, 0, 1, Speech)      /* the announcer after the third match */                      \
    X(HALL_CAPTIONS, 0, 65, 68, Text)     /* the hall's veils: first 65, knights 66, talk and final 67 */    \
    X(HALL_BIOGRAPHY, 1, 66, 68, Text)    /* the hall's master beaten: head 66, text 67 */                   \
    X(HALL_TALKS, 83, 0, 5, Speech)       /* the notables before the first challenge */                      \
    X(HALL_FINAL_TALK, 86, 0, 14, Speech) /* after the final challenge */                                    \
    X(WIND_CHAPTER, 0, 184, 185, Text)    /* the senehirim's first caption */                                \
    X(WIND_CAPTION, 0, 68, 69, Text)      /* the dawn duel's veil */                                         \
    X(WIND_TAUNTS, 199, 0, 9, Speech)     /* the duel's taunts by the opponent's health */                   \
    X(DEPARTURE_CAPTION, 0, 69, 70, Text) /* the departure's veil */                                         \
    X(DEPARTURE_LONG_TALK, 90, 0, 54, Speech) /* the long talk before the question */                        \
    X(DEPARTURE_QUESTION, 95, 53, 54, Speech) /* the question: yes with the companion, no alone */           \
    X(DEPARTURE_BIOGRAPHY, 1, 45, 46, Text)   /* the road to KELETE taken together */                        \
    /* the hunt */                                                                                           \
    X(HUNT_CAPTION, 0, 73, 74, Text)        /* the hunting ground's caption before the day */                \
    X(HUNT_BIOGRAPHY, 1, 60, 62, Text)      /* the reward weapon's biography entry */                        \
    X(HUNT_HALL_BIOGRAPHY, 1, 80, 84, Text) /* the hall mode opened: text 80, entry 83 */                    \
    X(HUNT_QUESTION, 151, 0, 2, Speech)     /* the round is over; hunt on? */                                \
    X(HUNT_ALLY, 152, 0, 1, Speech)         /* the second fighter after the boss */                          \
    /* screen furniture: the coin purse's two lines, the title card and the victory letters */               \
    X(PURSE_HEAD, 1, 8, 9, Text)                                                                             \
    X(PURSE_TAIL, 1, 6, 7, Text)                                                                             \
    /* the bazaar and the merchants' yard */                                                                 \
    X(BAZAAR_BUY, 0, 31, 32, Text)          /* the BUY box's question */                                     \
    X(BAZAAR_CAPTION, 0, 70, 71, Text)      /* the caption of every visit */                                 \
    X(BAZAAR_EVENING, 0, 187, 188, Text)    /* the farewell's title */                                       \
    X(BAZAAR_TITLE, 0, 204, 205, Text)      /* the first arrival's title */                                  \
    X(OFFER_TEXTS, 1, 7, 15, Text)          /* rank 7, lacking 9 .. 12, heading 10, buy 13, owned 14 */      \
    X(OFFER_DESCRIPTIONS, 176, 0, 62, Text) /* the weapon of the day's description, id - 184 */              \
    X(ARENA_TITLE, 0, 32, 33, Text)                                                                          \
    X(VICTORY_LETTERS, 0, 33, 34, Text)                                                                      \
    /* the crossroad and the score screen */                                                                 \
    X(CROSSROAD_CHOICES, 161, 0, 6, Text) /* the two choices' captions of set k: lines 2k and 2k + 1 */      \
    X(SCORE_BOARD, 0, 1, 7, Text)         /* caption, rating close, board head, continue, -, exit hint */    \
    X(SCORE_TALLIES, 0, 110, 114, Text)   /* fame, coins, rating heading, no rating */                       \
    X(OPTION_BUTTONS, 0, 114, 120, Text)  /* window, full screen, one mouse, several, effects off, on */     \
    X(SCORE_BIOGRAPHY, 2, 58, 73, Text)   /* the heads of the stage's new history entries */                 \
    /* the main menu's profile slots, options and title; the start screens; the intro cut-scenes */          \
    X(MODE_CAPTIONS, 2, 0, 5, Text)      /* solo, duel, grim, hall, hammer-ball */                           \
    X(MENU_SETTINGS, 2, 7, 13, Text)     /* volume, crowd, subtitles, the starting slot, -, effects */       \
    X(PROFILE_CARD, 124, 30, 35, Text)   /* no title, before the title, after it, after the episode... */    \
    X(TITLE_PROMPTS, 0, 137, 139, Text)  /* the click prompt with several mice, with one */                  \
    X(INTRO_CAPTIONS, 0, 205, 207, Text) /* the falling machine's two captions */                            \
    /* the champion's fight */                                                                               \
    X(CHAMPION_CLOCK, 100, 16, 17, Text)   /* the clock's label after the champion falls */                  \
    X(CHAMPION_BIOGRAPHY, 1, 62, 64, Text) /* the history entry of the first win: head, text */              \
    X(BURNED_TITLE, 0, 186, 187, Text)     /* the burned town's title screen */                              \
    /* GAIAR's caravans: the burned post's two veils, the bay's title, the caravan defence's two veils */    \
    X(BURNED_POST_SUBTITLE, 0, 29, 30, Text)                                                                 \
    X(BURNED_POST_TITLE, 0, 167, 168, Text)                                                                  \
    X(BAY_TITLE, 0, 152, 153, Text)                                                                          \
    X(CARAVAN_SUBTITLE, 0, 153, 154, Text)                                                                   \
    X(CARAVAN_TITLE, 0, 162, 163, Text)                                                                      \
    /* the worm escort (scene 204) and the sophit's night (scene 207) */                                     \
    X(ESCORT_TITLES, 0, 26, 28, Text)      /* the first run's title, the second's */                         \
    X(ESCORT_TALK, 28, 0, 18, Speech)      /* companion, player and rider, by range */                       \
    X(ESCORT_HINT, 29, 7, 8, Speech)       /* under the first title */                                       \
    X(NIGHT_TITLES, 0, 28, 29, Text)       /* the march's title */                                           \
    X(NIGHT_OPENING, 0, 166, 167, Text)    /* the first veil */                                              \
    X(NIGHT_CHAPTER, 0, 180, 181, Text)    /* the second veil */                                             \
    X(DEFEAT_LETTERS, 0, 34, 35, Text)     /* the big letters of a lost rider */                             \
    X(NIGHT_BIOGRAPHY, 1, 52, 54, Text)    /* the history entry of the sophit beaten: head, text */          \
    X(NIGHT_SETTING_OUT, 31, 0, 8, Speech) /* the talk as the worm sets out */                               \
    X(NIGHT_TALK, 32, 0, 9, Speech)        /* the night talk and the fight's lines */                        \
    X(NIGHT_STORY, 33, 0, 19, Speech)      /* the figures' opening talk */                                   \
    /* the duel ground: the first visit's title, then the veils of the first duel and of the tournament */   \
    X(DUEL_GROUND_TITLE, 0, 165, 166, Text)                                                                  \
    X(DUEL_VEILS, 0, 150, 152, Text)                                                                         \
    /* GAIAR's interlude and its worm waves */                                                               \
    X(INTERLUDE_TITLES, 0, 21, 23, Text)    /* the first visit's title 21, the second's 22 */                \
    X(INTERLUDE_VEILS, 0, 185, 192, Text)   /* the farewell 185; the opening's morning 190 and noon 191 */   \
    X(GAIAR_EPISODE, 2, 15, 16, Text)       /* the region's episode name */                                  \
    X(WORM_WAVES_TITLE, 0, 25, 26, Text)    /* the shaft's title before the first wave */                    \
    X(WORM_CLOCKS, 1, 15, 20, Text)         /* the clock's label: the lower wave 15, the upper wave 19 */    \
    X(WORM_BIOGRAPHY, 1, 50, 52, Text)      /* the shaft held: head, text */                                 \
    X(WORM_MODE_BIOGRAPHY, 1, 80, 83, Text) /* the grim mode opened: text 80, head 82 */                     \
    /* MELKA's dusk terrace and the departure for KADISH */                                                  \
    X(MELKA_DUSK_TITLES, 0, 192, 194, Text) /* the dusk terrace's first visit: evening, night */             \
    X(MELKA_EPISODE, 2, 16, 17, Text)       /* the region's episode name */                                  \
    X(DEPARTURE_TITLES, 0, 159, 162, Text)  /* from the AZID road all three, from the siege the last */      \
    X(DUSK_TALK, 34, 0, 17, Speech)         /* second speaker 0-2, first 3-9, at the spot 10-16 */           \
    X(PIT_QUESTION, 35, 0, 29, Speech)      /* host and pit master by turns; the question 28 */              \
    X(DEPARTURE_TALK, 94, 0, 4, Speech)     /* the player 0-1, the guide 2-3 */                              \
    /* the death screen: its text by mode, the hall's prompt and the question after the third death */       \
    X(DEATH_TEXT, 0, 5, 10, Text)          /* the campaign's 5, any other mode's 9 */                        \
    X(HALL_PROMPT, 0, 123, 124, Text)      /* Enter goes to the hall */                                      \
    X(DEATH_QUESTION, 0, 122, 123, Speech) /* played up to, not including, the hall's prompt */              \
    /* the shop: its slot pictures, item names (id - 24, 30 the chest) and plates (id - 184), the keeper */  \
    X(SHOP_SLOT_SPRITES, 175, 0, 46, Text) /* the sprite of item id - 24 up to 53, id - 154 above */         \
    X(SHOP_GREETING, 135, 0, 7, Speech)    /* the first visit 0..3, later ones 4..6 */                       \
    X(SHOP_PURSE, 135, 9, 10, Text)        /* the purse line's head */                                       \
    X(SHOP_EXIT, 0, 18, 19, Text)          /* the exit box */                                                \
    /* the script dialogs and the arena announcer */                                                         \
    X(PAIN_REMARKS, 114, 0, 10, Speech)    /* a badly hurt pilot's remarks */                                \
    X(ANNOUNCE_GREETING, 2, 20, 24, Text)  /* the announcer's first line */                                  \
    X(ANNOUNCE_NAME_LEAD, 2, 24, 27, Text) /* before the pilot's name */                                     \
    X(ANNOUNCE_NEXT, 2, 27, 31, Text)      /* another pilot follows */                                       \
    X(ANNOUNCE_FIGHT, 2, 36, 40, Text)     /* the fight's first line */                                      \
    X(ANNOUNCE_NO_DEEDS, 2, 40, 46, Text)  /* a pilot without deeds */                                       \
    X(ANNOUNCE_NO_ORIGIN, 1, 44, 45, Text) /* a pilot without a home */                                      \
    X(ANNOUNCE_ROUND, 1, 94, 97, Text)     /* "reached round", the upstart, the round's tail */              \
    X(EXIT_CAPTION_TAIL, 46, 0, 1, Speech) /* under the caption of the way back to the menu */               \
    X(EXIT_FAREWELL, 93, 0, 1, Speech)     /* the announcer sends the players back to the menu */            \
    /* the arena booth fights */                                                                             \
    X(BOOTH_LEFT, 1, 17, 18, Text)         /* "opponents left" over the coins */                             \
    X(BOOTH_PRIZE, 1, 62, 64, Text)        /* the first round prize's history entry */                       \
    X(BOOTH_ROUNDS_HEAD, 1, 89, 90, Text)  /* the round entry's head */                                      \
    X(BOOTH_ROUND_LINES, 1, 97, 121, Text) /* round won, then up to round 20: 98, 100 + round, 99 */         \
    X(BOOTH_INTRO, 149, 0, 7, Speech)      /* the booth's opening speech; from 5 the first opponent */       \
    X(BOOTH_CLOSE, 150, 0, 2, Speech)      /* the round's close */                                           \
    /* KELETE after the roads meet: the gate, the clockwork, the gears, the last stand, the finale, titles   \
     */                                                                                                      \
    X(GATE_CAPTION, 0, 77, 78, Text)         /* the gate duel's veil (scene 315) */                          \
    X(CLOCKWORK_CAPTION, 0, 59, 60, Text)    /* the clockwork's veil (scene 320) */                          \
    X(GEARS_CAPTION, 0, 175, 176, Text)      /* the stand among the gears' veil (345) */                     \
    X(GEARS_CLOCK, 1, 15, 16, Text)          /* the gears' clock label */                                    \
    X(LAST_STAND_CAPTION, 0, 176, 177, Text) /* the last stand's veil (scene 346) */                         \
    X(LAST_STAND_CLOCK, 1, 18, 19, Text)     /* the last stand's clock label */                              \
    X(FINALE_CHAPTER, 0, 183, 184, Text)     /* the finale's first veil (scene 350) */                       \
    X(FINALE_CAPTION, 0, 63, 64, Text)       /* the finale's veil before the meeting and the fight */        \
    X(FINALE_BIOGRAPHY, 1, 68, 70, Text)     /* the boss beaten: head, text */                               \
    X(TITLES_CAPTION, 0, 76, 77, Text)       /* the end titles' veil (scenes 360, 361) */                    \
    /* MELKA's training bouts (scene 201) and the night pit (scene 218) */                                   \
    X(TRAINING_CAPTIONS, 0, 37, 41, Text)   /* the veil of bout 0..3 */                                      \
    X(TRAINING_FIGHT_CARD, 0, 35, 36, Text) /* the title card before the third bout's grunts */              \
    X(TRAINING_UNLOCKS, 1, 80, 84, Text)    /* the text 80; the heads: the arena 81, the hall 83 */          \
    X(TRAINING_BIOGRAPHY, 1, 54, 56, Text)  /* the champion beaten: head, text */                            \
    X(NIGHT_PIT_CAPTION, 0, 86, 87, Text)   /* the pit at nightfall's veil */                                \
    X(LARGE_BEAST_CAPTION, 0, 89, 90, Text) /* the large beast's veil */                                     \
    /* MELKA's pits: the veils of the bouts, the coin pit's titles, the clock's label and the talks */       \
    X(PIT_CAPTIONS, 0, 84, 86, Text)      /* the endurance bout 84, the scum bout 85 */                      \
    X(COIN_PIT_CAPTIONS, 0, 87, 89, Text) /* the coin fight 87, the champion 88 */                           \
    X(COIN_PIT_TITLES, 0, 168, 170, Text) /* the two titles before the coin fight */                         \
    X(PIT_CLOCK, 15, 1, 2, Text)          /* the pits' clock label */                                        \
    X(PIT_TALK, 126, 0, 17, Speech)       /* the pit master: endurance 0-9, scum bout 10-16 */               \
    X(PIT_HOST, 187, 0, 7, Speech)        /* the host: a first loss consoled 0-5, the scum beaten 6 */       \
    X(COIN_PIT_TALK, 127, 0, 14, Speech)  /* the pit master: coin fight 0-7, champion 8-13 */                \
    /* KADISH's competitions (scenes 230, 231), tournament (250), white hall (255) and rotor arena (240) */  \
    X(KADISH_EPISODE, 2, 17, 18, Text)       /* the region's episode name */                                 \
    X(KADISH_OPENING, 0, 203, 204, Text)     /* the interlude's first caption */                             \
    X(KADISH_TITLES, 0, 194, 197, Text)      /* the interlude's three titles among the flowers */            \
    X(THROWING_CAPTION, 0, 51, 52, Text)     /* the throwing contest's veil */                               \
    X(ROTOR_CAPTIONS, 0, 52, 56, Text)       /* the rotor duels' veils: 52, 54, 55 */                        \
    X(BASKET_CAPTION, 0, 53, 54, Text)       /* the basket defence's veil */                                 \
    X(BASKET_COUNTER, 1, 17, 18, Text)       /* the label of the goal's counter */                           \
    X(TOURNAMENT_CAPTIONS, 0, 56, 58, Text)  /* the veils of bouts 1 and 2 */                                \
    X(TOURNAMENT_FINAL, 0, 64, 65, Text)     /* the veil of bout 3 */                                        \
    X(TOURNAMENT_BIOGRAPHY, 1, 64, 66, Text) /* the tournament won: head, text */                            \
    X(WHITEHALL_CAPTION, 0, 178, 179, Text)  /* the white hall's veil */                                     \
    X(WHITEHALL_BIOGRAPHY, 1, 70, 72, Text)  /* the machine in the hall beaten: head, text */                \
    /* MELKA's siege assaults (scenes 208 to 212) */                                                         \
    X(SIEGE_CAPTIONS, 0, 41, 46, Text) /* the veil of scenes 208 .. 212, 41 + (scene - 208) */               \
    X(SIEGE_TITLES, 0, 181, 183, Text) /* the titles of the champion 181 and the robot 182 */                \
    X(SIEGE_ARRIVAL_TALK, 41, 0, 9, Speech)                                                                  \
    X(SIEGE_ROBOT_TALK, 42, 0, 13, Speech)                                                                   \
    X(SIEGE_CHAMPION_TALK, 44, 0, 4, Speech)                                                                 \
    /* KELETE, the companion's road: the veils, the tunnel's card and its texts on black */                  \
    X(KELETE_EPISODE, 2, 18, 19, Text)              /* the region's episode name */                          \
    X(KELETE_TUNNEL_CAPTION, 0, 170, 171, Text)     /* the tunnel's veil */                                  \
    X(KELETE_TUNNEL_CARD, 0, 36, 37, Text)          /* the card over the first-wave fight */                 \
    X(KELETE_TUNNEL_PETAL_TEXTS, 0, 197, 199, Text) /* the tunnel's part 1 on black */                       \
    X(KELETE_TUNNEL_LAST_TEXTS, 0, 163, 165, Text)  /* the tunnel's part 2 on black */                       \
    X(KELETE_SMOG_CAPTION, 0, 171, 172, Text)       /* the smog climb's veil */                              \
    X(KELETE_FACTORY_CAPTION, 0, 172, 173, Text)    /* the factory's veil */                                 \
    X(KELETE_FABRICA_CAPTION, 0, 62, 63, Text)      /* the robots' mill veil */                              \
    /* KELETE's road without the companion: the yard (300), the rift's shaft (310), the mill's rift (330) */ \
    X(YARD_ARRIVAL, 0, 197, 199, Text)  /* the arrival's two texts on black */                               \
    X(RIFT_CAPTION, 0, 60, 61, Text)    /* the shaft's veil */                                               \
    X(RIFT2_CAPTION, 0, 61, 62, Text)   /* the mill's rift's veil */                                         \
    X(RIFT_TALK, 72, 0, 24, Speech)     /* the yard's figures, the player and the voice from below */        \
    X(RIFT_VOICE, 73, 0, 2, Speech)     /* the voice as the key-stone is found, then as it wakes */          \
    X(GAUNTLET_VOICE, 76, 0, 2, Speech) /* the voice over the shaft */                                       \
    X(MILL_TALK, 75, 0, 3, Speech)      /* the mill's rift: before the fight 0-1, after it 2 */              \
    /* the AZID road: the title card, the veils of the gates, the hall, the gallery and the dead end */      \
    X(AZID_ROAD_TITLE, 0, 202, 203, Text)                                                                    \
    X(AZID_CAPTIONS, 0, 155, 159, Text)                                                                      \
    X(AZID_GATE_LOST, 0, 80, 81, Text) /* a beast at the gate */                                             \
    X(AZID_CLOCK, 1, 15, 16, Text)     /* the cave hall's clock label */                                     \
    X(AZID_ALLY, 91, 0, 1, Speech)     /* the ally at the gates */                                           \
    X(AZID_TALK, 166, 0, 18, Speech)   /* gates 0-4, hall 5-9, dead end: thug 11, player 12-13, ... 14-17 */

namespace dialog_lines {
#define DIALOG_LINES_ENTRY(name, dialog, first, end, kind)                                                   \
    inline constexpr DialogLines name{#name, dialog, first, end, DialogLineKind::kind};
DIALOG_LINES(DIALOG_LINES_ENTRY)
#undef DIALOG_LINES_ENTRY

// Every entry, for the check of the shipped file.
#define DIALOG_LINES_REF(name, dialog, first, end, kind) &name,
inline constexpr const DialogLines* ALL[] = {DIALOG_LINES(DIALOG_LINES_REF)};
#undef DIALOG_LINES_REF
} // namespace dialog_lines

// Line `offset` of the entry as text (through the text table, prefix dropped); "" when the offset leaves
// the entry, the entry is speech or the file lacks the line.
std::string dialog_text(const DialogLines& entry, int offset);
