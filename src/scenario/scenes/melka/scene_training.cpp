#include "scenario/scene_interface.h"
#include "scenario/campaign/melka.h"

// MELKA's training bouts before the commentator's booth: four short fights in front of a crowd, one per
// visit. The guide and the second speaker talk, the announcer presents the player, the booth comes down,
// an enemy wave is released, and the bout ends with the score screen. The record's part is the bout; the
// bazaar hub raises it as the player leaves it, the scene never does. In the arena mode for several
// players the same ground lines the players up against each other.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST4: the two speakers: the guide (character 8), the second speaker (character 9).
std::vector<Link>& speakers = LIST4;
// LIST5: the wave of the running step.
std::vector<Link>& wave = LIST5;
// LIST8: the player's approach point, then the two points the wave waits at.
std::vector<Link>& anchors = LIST8;
// LIST14: an object of the arena looked up and kept.
std::vector<Link>& kept = LIST14;
// STAGE_POINT: where the commentator's booth hangs.
Vec2& booth_point = STAGE_POINT;
// INT2: 1 once the step's enemies have been released, 0 when the bout starts and when a wave is beaten.
// The build puts it to 0, so a value carried over from another level would change nothing.
int& wave_spawned = INT2;

constexpr int GUIDE_CHARACTER = 8, SECOND_CHARACTER = 9, CHAMPION_CHARACTER = 9;
constexpr int GUIDE_TALK = 9, BOOTH_TALK = 10, AFTER_TALK = 11, CAPTION_TAIL = 46;
constexpr int CHAMPION_STONE = 30;
// The booth over the middle of the arena for talk, lower for a fight, and out of sight above it (the
// logical screen is 800 wide).
constexpr float SCREEN_WIDTH = 800;
const Vec2 BOOTH_TALKING(0, 180 - SCREEN_WIDTH / 2), BOOTH_FIGHTING(0, 120 - SCREEN_WIDTH / 2),
    BOOTH_AWAY(0, -(SCREEN_WIDTH / 2 + 100));
// Where the waves are released.
const Vec2 RELEASE(1367, -150), LEFT_DROP(1238, -140), RIGHT_DROP(1482, -140), MIDDLE_DROP(1355, -140);
const Vec2 CAMERA_START(1367, 200);
constexpr const char* TRAINING_LEVEL = "MELKA_training.seria";
constexpr const char* HUMID_LEVEL = "MELKA_training_humid.seria";
// The game modes: the campaign and the arena of several players.
constexpr int CAMPAIGN = 0, ARENA_MODE = 2;
// The mode bits the bouts open: the hall (mode 1) after bout 0, the arena of several (mode 2) after bout 2.
constexpr int HALL_BIT = 4, ARENA_BIT = 8;
constexpr int HALL_HEAD = 83 - 80, ARENA_HEAD = 81 - 80, UNLOCK_TEXT = 0;

Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Node* guide() {
    return entry(speakers, 0).get();
}
Node* second_speaker() {
    return entry(speakers, 1).get();
}
Link last_enemy() {
    return wave.empty() ? Link() : wave.back();
}

void build(const Script_ID& r) {
    g_camera = CAMERA_START;
    speakers.clear();
    speakers.emplace_back(find_human_set_character(training_arena::GUIDE, GUIDE_CHARACTER));
    speakers.emplace_back(find_human_set_character(training_arena::SECOND_SPEAKER, SECOND_CHARACTER));
    anchors.clear();
    for (int64_t id : {training_arena::APPROACH, training_arena::WAVE_POST_1, training_arena::WAVE_POST_2})
        anchors.emplace_back(level_object(id));
    kept.assign(1, Link(level_object(training_arena::KEPT)));
    if (GAME_MODE == CAMPAIGN) {
        Node* player = g_fighter_hooks.load_player
                           ? g_fighter_hooks.load_player(g_camera, first_profile(), nullptr, true, true, 1)
                           : nullptr;
        if (player) g_players.push_back(PlayerRow{Link(player)});
        NEXT_LEVEL = r.m_state < 3 ? TRAINING_LEVEL : HUMID_LEVEL;
    } else if (GAME_MODE == ARENA_MODE) {
        line_up_fighters(as_body(entry(anchors, 0).get()), 200, nullptr, true, false, 0, 1, 0, 7, 0, 0, 0,
                         "copter_grunt", true);
    }
    SUPPLY_STAGE = true;
    start_crowd(0);
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    if (Profile* p = first_profile()) {
        p->start_stage();
        p->m_stage_count = std::max(p->m_stage_count, 7);
    }
    LEVEL_INIT = true;
    wave_spawned = 0;
}

// ---- the pieces the bouts are made of ----

void crowd_tail() {
    crowd_rhythm(g_excitement);
}
void caption_tail() {
    play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
    crowd_tail();
}
void wait_tail() {
    group_approach(wave, entry(anchors, 1), 30, 5, nullptr);
    crowd_tail();
}

// An enemy of the wave that has left the arena is removed.
void arena_sweep() {
    for (const Link& l : std::vector<Link>(wave))
        if (Body* b = as_body(l.get()); b && as_creature(b) && !is_in_arena(b, true)) sg_kill(b);
}
void remark() {
    if (!wave.empty()) pain_remark(wave.back().get(), guide());
}
// True once the wave is beaten.
bool wave_beaten() {
    return !prune_wave(wave, first_player(), true, 100, false);
}
void booth_up_for_talk() {
    show_commentator_booth("korona_back_04", 1, 4);
    booth_point = BOOTH_TALKING;
}
// The victory's big letters and jingle, every frame of the step; true once the jingle is over.
bool victory_show() {
    show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
    return victory_step();
}
// The mode the bout opens goes into the profile with its history entry, once.
void unlock_note(int bit, int kind, int head) {
    Profile* p = first_profile();
    if (!p || (p->m_mode_lock & bit)) return;
    p->m_mode_lock |= bit;
    p->add_biography(7, kind, dialog_text(dialog_lines::TRAINING_UNLOCKS, head),
                     dialog_text(dialog_lines::TRAINING_UNLOCKS, UNLOCK_TEXT));
}
// The bout's veil with its caption; true once it has passed.
bool veil(int bout) {
    const bool shown =
        overlay_text_step(dialog_text(dialog_lines::TRAINING_CAPTIONS, bout).c_str(), 3.0f, "black", true);
    caption_tail();
    return shown;
}
bool guide_says(int dialog, int first, int last) {
    return play_dialog_on(dialog, guide(), first, last, true, 0, 0, 0);
}
bool second_says(int dialog, int first, int last) {
    return play_dialog_on(dialog, second_speaker(), first, last, true, 0, 0, 0);
}
void fight_on() {
    booth_point = BOOTH_FIGHTING;
    release_players(true);
}
void booth_away() {
    booth_point = BOOTH_AWAY;
}

// The bout's fight: on until the wave is beaten, then the booth goes and the victory follows.
void fight(Script_ID& r) {
    if (wave_beaten()) {
        booth_away();
        wave_spawned = 0;
        r.m_step = 4;
    } else {
        arena_sweep();
        remark();
    }
}
void score(const char* level) {
    score_it(level, 5.0f);
}

// ---- the bouts ----

// Bout 0: the guide's lesson, the announcer, one scum pilot.
void bout_0(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (veil(0)) r.m_step = 1;
        return;
    case 1:
        if (guide_says(GUIDE_TALK, 0, 10)) {
            announce_player(0, false);
            booth_up_for_talk();
            r.m_step = 2;
        }
        break;
    case 2:
        if (booth_play_line(stage_dialog(), 0, -1)) {
            if (wave_spawned == 0) {
                if (NPC* scum = spawn_scum(RELEASE, 2, 3, true, nullptr, true)) wave.emplace_back(scum);
                wave_spawned = 1;
            } else {
                g_camera_watch[0].set(last_enemy().get());
                if (booth_play_dialog(BOOTH_TALK, 0, 5)) {
                    fight_on();
                    r.m_step = 3;
                }
            }
        }
        wait_tail();
        return;
    case 3:
        fight(r);
        break;
    case 4:
        // The letters run while the guide speaks; the jingle is not waited for.
        victory_show();
        if (guide_says(AFTER_TALK, 0, 1)) {
            unlock_note(HALL_BIT, 1, HALL_HEAD);
            r.m_step = 5;
        }
        break;
    case 5:
        score(TRAINING_LEVEL);
        break;
    default:
        break;
    }
    crowd_tail();
}

// Bout 1: one scum pilot, then a pair; there is no step 3.
void bout_1(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (veil(1)) r.m_step = 1;
        return;
    case 1:
        if (guide_says(GUIDE_TALK, 11, 14)) {
            if (wave_spawned == 0) {
                if (NPC* scum = spawn_scum(RELEASE, 3, 3, true, nullptr, true)) wave.emplace_back(scum);
                booth_up_for_talk();
                wave_spawned = 1;
            } else {
                g_camera_watch[0].set(last_enemy().get());
                if (booth_play_dialog(BOOTH_TALK, 6, 11)) {
                    fight_on();
                    r.m_step = 2;
                }
            }
        }
        wait_tail();
        return;
    case 2:
        if (wave_beaten()) {
            freeze_players(0.6f, true);
            booth_point = BOOTH_TALKING;
            wave_spawned = 0;
            r.m_step = 4;
        } else {
            arena_sweep();
        }
        wait_tail();
        return;
    case 4:
        if (booth_play_dialog(AFTER_TALK, 4, 7)) {
            if (wave_spawned == 0) {
                // A lighter pilot on the left, a stronger one on the right.
                if (NPC* scum = spawn_scum(LEFT_DROP, 1, 3, true, nullptr, false)) wave.emplace_back(scum);
                if (NPC* scum = spawn_scum(RIGHT_DROP, 2, 3, true, nullptr, false)) wave.emplace_back(scum);
                wave_spawned = 1;
            } else if (booth_play_dialog(BOOTH_TALK, 17, 22)) {
                release_players(true);
                booth_point = BOOTH_FIGHTING;
                r.m_step = 5;
            }
        }
        break;
    case 5:
        if (wave_beaten()) {
            booth_away();
            wave_spawned = 0;
            r.m_step = 6;
        } else {
            arena_sweep();
            remark();
        }
        if (!wave.empty()) order_approach(wave[0], entry(anchors, 1), 30, 5, nullptr);
        break;
    case 6:
        if (victory_show() && guide_says(AFTER_TALK, 8, 9) && second_says(AFTER_TALK, 10, 13)) r.m_step = 7;
        break;
    case 7:
        score(TRAINING_LEVEL);
        break;
    default:
        break;
    }
    // The pair of the second wave waits apart, each at its own point.
    if ((r.m_step == 4 || r.m_step == 5) && wave.size() > 1)
        order_approach(wave[1], entry(anchors, 2), 30, 5, nullptr);
    crowd_tail();
}

// Bout 2: a thug, then three grunts; the arena mode opens.
void bout_2(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (veil(2)) r.m_step = 1;
        return;
    case 1:
        if (guide_says(GUIDE_TALK, 15, 23)) {
            if (wave_spawned == 0) {
                if (NPC* thug = spawn_thug(RELEASE, 2, 3, nullptr, true, 104)) {
                    thug->m_glare_ex = 3.0f;
                    wave.emplace_back(thug);
                }
                wave_spawned = 1;
            } else if (second_says(BOOTH_TALK, 23, 27)) {
                fight_on();
                r.m_step = 2;
            }
        }
        wait_tail();
        return;
    case 2:
        if (wave_beaten()) {
            wave_spawned = 0;
            r.m_step = 3;
        } else {
            arena_sweep();
        }
        wait_tail();
        return;
    case 3:
        show_title_card(dialog_text(dialog_lines::TRAINING_FIGHT_CARD, 0), Vec2(0, -180), 1.7f);
        if (wave_spawned == 0) {
            for (const Vec2& at : {LEFT_DROP, RIGHT_DROP, MIDDLE_DROP})
                if (NPC* grunt = spawn_grunt(at, 1, 3, nullptr, false)) wave.emplace_back(grunt);
            wave_spawned = 1;
        }
        if (second_says(BOOTH_TALK, 28, 29)) {
            close_title_card();
            show_commentator_booth("korona_back_04", 1, 4);
            booth_point = BOOTH_FIGHTING;
            wave_spawned = 0;
            r.m_step = 4;
        } else {
            groups_pair_approach(wave, anchors, 50, 5, nullptr);
        }
        break;
    case 4:
        if (wave_beaten()) {
            booth_away();
            r.m_step = 5;
        } else {
            arena_sweep();
        }
        break;
    case 5:
        if (victory_show() && second_says(AFTER_TALK, 14, 16)) {
            unlock_note(ARENA_BIT, 2, ARENA_HEAD);
            r.m_step = 6;
        }
        break;
    case 6:
        score(TRAINING_LEVEL);
        break;
    default:
        break;
    }
    crowd_tail();
}

// The champion (character 9) with a stone set into his last weapon.
void release_champion() {
    PM* pm = PM::instance();
    NPC* champion =
        spawn_character(RELEASE, pm ? pm->find_character(CHAMPION_CHARACTER) : nullptr, true, nullptr, true);
    if (!champion) return;
    wave.emplace_back(champion);
    if (Weapon* blade = as_weapon(champion->last_weapon())) {
        Body* stone = create_bonus(Vec2(0, 0), CHAMPION_STONE);
        if (stone && !blade->set_stone(as_bonus(stone))) delete stone; // a stone nobody holds
    }
}

// Bout 3: the training champion; won, the way leads on to the evening terrace.
void bout_3(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (veil(3)) r.m_step = 1;
        return;
    case 1:
        if (guide_says(GUIDE_TALK, 24, -1)) {
            booth_up_for_talk();
            announce_player(0, false);
            r.m_step = 2;
        }
        break;
    case 2:
        if (booth_play_line(stage_dialog(), 0, -1)) {
            if (wave_spawned == 0) {
                release_champion();
                wave_spawned = 1;
            } else {
                g_camera_watch[0].set(last_enemy().get());
                if (booth_play_dialog(BOOTH_TALK, 30, -1)) {
                    release_players(true);
                    booth_point = BOOTH_FIGHTING;
                    r.m_step = 3;
                }
            }
        }
        wait_tail();
        return;
    case 3:
        fight(r);
        break;
    case 4:
        if (victory_show() && guide_says(AFTER_TALK, 17, -1)) {
            if (Profile* p = first_profile())
                p->add_biography(5, 2, dialog_text(dialog_lines::TRAINING_BIOGRAPHY, 0),
                                 dialog_text(dialog_lines::TRAINING_BIOGRAPHY, 1));
            r.m_step = 5;
        }
        break;
    case 5:
        score(HUMID_LEVEL);
        break;
    default:
        break;
    }
    crowd_tail();
}

} // namespace

void scene_training(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    booth_follow(booth_point);
    if (GAME_MODE == ARENA_MODE) {
        // The players fight each other, then the main menu.
        if (g_players.size() > 1) exit_to_menu_sequence(record, entry(speakers, 0));
        crowd_tail();
        return;
    }
    if (GAME_MODE != CAMPAIGN) {
        crowd_tail();
        return;
    }
    order_approach(first_player(), entry(anchors, 0), 50, 5, nullptr);
    switch (record.m_state) {
    case 0:
        bout_0(record);
        break;
    case 1:
        bout_1(record);
        break;
    case 2:
        bout_2(record);
        break;
    case 3:
        bout_3(record);
        break;
    default:
        // A bout the scene does not have: the arena is built and the crowd goes on.
        crowd_tail();
        break;
    }
}
