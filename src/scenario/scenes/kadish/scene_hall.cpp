#include "scenario/scene_interface.h"
#include "scenario/campaign/kadish.h"

// KADISH's great hall: challenge fights before the crowd, each opened and closed by the talk of the
// hall's notables and the host. The record's part: 0 the first challenge (character 15), 1 the first
// challenge after the AZID victory (character 18 with a cannon), 2 the two knights, 3 a talk without a
// fight that runs on into 4, the final challenge (character 14 with two gems in its weapon), after which
// the road leads on to the dawn terrace. In the hall game mode the scene only lines the players up.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the posts: 0 the player's, 1 and 2 the opponents'.
std::vector<Link>& posts = LIST9;
// LIST4: the speakers: 0 the elder (12), 1 the steward (19), 2 the figure (5), 3 the host (16).
std::vector<Link>& speakers = LIST4;
// LIST8: the posts again, the line-up's centre and the exit's posts in the hall game mode.
std::vector<Link>& mode_posts = LIST8;
// LIST14: the hall's mark.
std::vector<Link>& marks = LIST14;
// LIST5: the part's opponents.
std::vector<Link>& opponents = LIST5;

constexpr const char* HALL = "KADISH_hall.seria";
constexpr const char* WIND = "KADISH_wind.seria";
constexpr int ELDER = 0, STEWARD = 1, FIGURE = 2, HOST = 3;
// The gems set into the hall master's weapon and the knights', and the knights' flag.
constexpr int TOPAZ = 30, SAPPHIRE = 32, DARK_SAPPHIRE = 27, FLAG = 132;
// The step after the next level has been asked for, which does nothing (a step is not saved).
constexpr int LEFT = 9;

Link player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Node* speaker(int i) {
    return size_t(i) < speakers.size() ? speakers[size_t(i)].get() : nullptr;
}
Node* opponent() {
    return opponents.empty() ? nullptr : opponents.front().get();
}
Link post(size_t i) {
    return i < posts.size() ? posts[i] : Link();
}
bool say(int dialog, Node* who, int first, int last) {
    return play_dialog_on(dialog, who, first, last, true, 0, 0, 0);
}
bool host_announces() {
    return play_line_on(stage_dialog(), speaker(HOST), 0, -1, true);
}
// The part's veil with the caption of dialog 0, the box of dialog `box` at `at` under it.
bool veil(int caption, int box, const Vec2& at, int portrait, int background) {
    const bool done =
        overlay_text_step(dialog_text(dialog_lines::HALL_CAPTIONS, caption).c_str(), 3.0f, "black", true);
    play_dialog_at(box, at, 0, -1, box == 46 ? 1 : 0, portrait, background, 0);
    return done;
}

// Sets a gem of the catalogue into the fighter's last weapon; a gem no socket takes is dropped.
void set_gem(NPC* fighter, int gem) {
    Body* weapon = fighter->last_weapon();
    Body* stone = create_bonus(Vec2(0, 0), gem);
    auto* w = dynamic_cast<Weapon*>(weapon);
    auto* b = dynamic_cast<Bonus*>(stone);
    if (!w || !b || !w->set_stone(b)) delete stone;
}

// The cannon on the AZID veteran's machine, put at the end of the world layer (drawn over the machine).
void mount_cannon(NPC* machine) {
    Body* cannon = attach_segment(machine, nullptr, 1, 1, 33, 30, 50, 100, 4, 0x400, 0, 0, 0, "cannon3", "",
                                  0, 0, 0.5f, 5, 0, 1.0f, 0.85f);
    if (cannon) {
        cannon->m_spritename_glare = "cannon3_gl";
        cannon->load();
        cannon->m_glare_axis = 1.0f;
        cannon->m_spasm_firestab = 30;
        cannon->m_spasm_dump = 3;
        cannon->m_arm = 104;
        cannon->m_ammoclip_size = 1;
        cannon->m_shots_left = 1;
        cannon->m_recoil_time = 7;
    }
    machine->m_tactics = 0x100;
}

NPC* character_at(size_t at, int character) {
    PM* pm = PM::instance();
    NPC* n =
        spawn_character(link_position(post(at)), pm ? pm->find_character(character) : nullptr, true, nullptr);
    if (n) opponents.emplace_back(n);
    return n;
}

void spawn_opponents(int part) {
    switch (part) {
    case 0:
        character_at(1, 15);
        break;
    case 1:
        if (NPC* veteran = character_at(1, 18)) mount_cannon(veteran);
        break;
    case 2: {
        // The knights: the mace and the war hammer, each with a topaz and the officer's flag.
        constexpr int WEAPONS[2] = {212, 204};
        for (size_t i = 0; i < 2; ++i) {
            NPC* knight = spawn_npc(link_position(post(1 + i)), 5, WEAPONS[i], 4, 190, 1, "copter_knight",
                                    nullptr, false);
            if (!knight) continue;
            opponents.emplace_back(knight);
            set_gem(knight, TOPAZ);
            if (Bonus* flag = create_item(Vec2(0, 0), FLAG, nullptr, 1.0f);
                flag && !knight->pickup(flag, true))
                sg_kill(flag);
        }
        break;
    }
    case 3:
    case 4:
        if (NPC* master = character_at(1, 14)) {
            set_gem(master, SAPPHIRE);
            set_gem(master, DARK_SAPPHIRE);
        }
        break;
    default:
        break;
    }
}

void build(const Script_ID& r) {
    posts.clear();
    opponents.clear();
    for (int64_t id :
         {kadish_hall::PLAYER_POST, kadish_hall::FIRST_OPPONENT_POST, kadish_hall::SECOND_OPPONENT_POST})
        posts.emplace_back(level_object(id));
    constexpr int64_t SPEAKERS[4] = {kadish_hall::ELDER, kadish_hall::STEWARD, kadish_hall::FIGURE,
                                     kadish_hall::HOST};
    for (int i = 0; i < 4; ++i)
        speakers.emplace_back(find_human_set_character(SPEAKERS[i], kadish_hall::SPEAKER_CHARACTERS[i]));
    mode_posts = posts;
    marks.emplace_back(level_object(kadish_hall::MARK));
    if (GAME_MODE == 2) {
        line_up_fighters(as_body(mode_posts[0].get()), 200, nullptr, true, false, 0, 1, 0, 7, 0, 0, 0,
                         "copter_grunt", true);
    } else if (GAME_MODE == 0) {
        if (Node* p = g_fighter_hooks.load_player
                          ? g_fighter_hooks.load_player(link_position(post(0)), first_profile(), nullptr,
                                                        true, true, 1)
                          : nullptr)
            g_players.push_back(PlayerRow{Link(p)});
        spawn_opponents(r.m_state);
    }
    SUPPLY_STAGE = true;
    start_crowd(0);
    DAY_TIME = 19;
    if (Profile* p = first_profile()) {
        p->start_stage();
        if (p->m_stage_count < 15) p->m_stage_count = 15;
    }
    LEVEL_INIT = true;
}

// Step 2 of every fight: the opponents beaten, the announcer names the winner and the players freeze.
void fight(Script_ID& r) {
    if (prune_wave(opponents, player(), true, 100, true)) return;
    announce_fight(player().get(), false);
    freeze_players(0.6f, true);
    r.m_step = 3;
}
// The end of a fight's talk: the fight's NEXT_LEVEL and the players let go.
void fight_on(Script_ID& r, const char* next) {
    NEXT_LEVEL = next;
    release_players(true);
    r.m_step = 2;
}

// Parts 0 and 1: the first challenge.
void first_challenge(Script_ID& r) {
    Node* me = player().get();
    switch (r.m_step) {
    case 0:
        if (veil(0, 82, Vec2(0, -25), 1, 3)) {
            announce_player(0, false);
            r.m_step = 1;
        }
        break;
    case 1: {
        if (!host_announces()) break;
        const bool talked = r.m_state == 0
                                ? say(83, speaker(STEWARD), 0, 2) && say(83, speaker(ELDER), 2, 4) &&
                                      say(83, speaker(HOST), 4, -1)
                                : say(178, speaker(STEWARD), 0, 2) && say(178, opponent(), 2, 4) &&
                                      say(178, me, 4, 6) && say(178, speaker(HOST), 6, -1);
        if (!talked) break;
        if (r.m_state == 0) STATE_SKIP = 2;
        fight_on(r, HALL);
        break;
    }
    case 2:
        fight(r);
        break;
    case 3:
        if (!host_announces()) break;
        calm_crowd(false);
        if (say(88, speaker(STEWARD), 0, 3) && say(88, speaker(ELDER), 3, 6) && say(88, me, 6, 12) &&
            say(88, speaker(ELDER), 12, 16) && say(88, speaker(HOST), 16, 17) &&
            say(88, speaker(ELDER), 17, -1) && score_it(HALL, 5.0f)) {
            r.m_state = 2; // part 1 is passed over either way: both lead to the knights
            r.m_step = LEFT;
        }
        break;
    default:
        break;
    }
}

// Part 2: the knights.
void knights(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (veil(1, 46, Vec2(320, 240), 0, 0)) {
            announce_player(0, false);
            r.m_step = 1;
        }
        break;
    case 1:
        if (host_announces() && say(84, speaker(ELDER), 0, 1) && say(84, speaker(HOST), 1, -1))
            fight_on(r, HALL);
        break;
    case 2:
        fight(r);
        break;
    case 3:
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        victory_step();
        if (host_announces() && score_it(HALL, 5.0f)) {
            r.m_state = 3;
            r.m_step = LEFT;
        }
        break;
    default:
        break;
    }
}

// Part 3: the host and the hall master talk; the final challenge follows in the same visit.
void talk(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (veil(2, 85, Vec2(0, -25), 1, 3)) {
            announce_player(0, false);
            r.m_step = 1;
        }
        break;
    case 1:
        // The step stays 1: the next frame runs the final challenge's talk.
        if (host_announces() && say(120, speaker(HOST), 0, 5) && say(120, opponent(), 6, -1)) r.m_state = 4;
        break;
    default:
        break;
    }
}

// Part 4: the final challenge, then the farewell talk and the road to the dawn terrace.
void final_challenge(Script_ID& r) {
    Node* me = player().get();
    switch (r.m_step) {
    case 0:
        if (veil(2, 46, Vec2(320, 240), 0, 0)) r.m_step = 1;
        break;
    case 1:
        if (say(71, speaker(HOST), 4, 6)) fight_on(r, WIND);
        break;
    case 2:
        fight(r);
        break;
    case 3: {
        if (!host_announces() || !say(86, speaker(ELDER), 0, 3) || !say(86, me, 3, 5)) break;
        // The hall falls quiet while the player tells of the road north.
        calm_crowd(false);
        g_excitement *= 0.99f;
        if (say(86, me, 5, 9) && say(86, speaker(ELDER), 9, 12) && say(86, speaker(FIGURE), 12, 13) &&
            say(86, speaker(ELDER), 13, -1)) {
            g_excitement = 100;
            if (Profile* p = first_profile()) {
                const DialogLines& lines = dialog_lines::HALL_BIOGRAPHY;
                p->add_biography(5, 5, dialog_text(lines, 0), dialog_text(lines, 1));
            }
            r.m_step = 4;
        }
        break;
    }
    case 4:
        score_it(WIND, 5.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_hall(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    confine_fighter(player().get(), true);
    crowd_rhythm(g_excitement);
    order_approach(player(), post(0), 30, 5, nullptr);
    if (GAME_MODE == 2) {
        if (g_players.size() > 1) exit_to_menu_sequence(record, speakers.size() > 3 ? speakers[3] : Link());
        return;
    }
    if (GAME_MODE != 0) return;
    if (record.m_step == 1) {
        order_approach(opponents.empty() ? Link() : opponents[0], post(1), 30, 5, nullptr);
        if (record.m_state == 2)
            order_approach(opponents.size() > 1 ? opponents[1] : Link(), post(2), 30, 5, nullptr);
    }
    switch (record.m_state) {
    case 0:
    case 1:
        first_challenge(record);
        break;
    case 2:
        knights(record);
        break;
    case 3:
        talk(record);
        break;
    case 4:
        final_challenge(record);
        break;
    default:
        break;
    }
}
