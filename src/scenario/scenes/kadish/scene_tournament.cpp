#include "scenario/scene_interface.h"
#include "scenario/campaign/kadish.h"

// KADISH's tournament in the small ring before the crowd, one bout per visit (the record's part). The
// host presents the player and the opponents; bout 1 is fought beside an ally against two scum machines,
// then two grunt machines from the rim; bout 2 alone against two grunt machines, then three; bout 3
// against the two champions with emeralds in their weapons. Each bout names its retry level before the
// fight starts (bout 1 also skips to bout 2 on a paid continue) and ends in the score screen. In the
// arena mode for several players the ring lines the players up against each other.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the posts A0 (the player's), A1 and A3 (the opponents'), A2 (the ally's), A4.
std::vector<Link>& posts = LIST9;
// LIST10: B0-B2 at the rim, where the second waves come in.
std::vector<Link>& rim = LIST10;
// LIST8: A0, A1, A2 again: the line-up's centre in the arena mode and the exit sequence's posts.
std::vector<Link>& line_up_posts = LIST8;
// LIST14: B0, kept.
std::vector<Link>& kept = LIST14;
// LIST4: the host (character 16).
std::vector<Link>& hosts = LIST4;
// LIST6: the player's side: the player, then in bout 1 the ally.
std::vector<Link>& side = LIST6;
// LIST5: the opponents of the running wave.
std::vector<Link>& wave = LIST5;
// STAGE_POINT: where the commentator's booth hangs.
Vec2& booth_point = STAGE_POINT;

constexpr int CAMPAIGN = 0, ARENA_MODE = 2;
constexpr int CAPTION_TAIL = 46, OPENING = 71, SECOND_DAY = 79, FINAL = 80;
constexpr int EMERALD = 31;
// The step after the score screen has sent the game on, which does nothing (a step is not saved).
constexpr int LEFT = 9;
// The ally's faction until the opening talk ends, its opponents' own; then it stands with the players.
constexpr int ALLY_APART = 3;
constexpr const char* SMALL = "KADISH_small.seria";
constexpr const char* LARGE = "KADISH_large.seria";
constexpr const char* HALL = "KADISH_hall.seria";
// The booth in sight above the ring, and away above the screen (the logical screen is 800 wide).
constexpr float SCREEN_WIDTH = 800;
const Vec2 BOOTH_SHOWN(0, 120 - SCREEN_WIDTH / 2), BOOTH_HIDDEN(0, -(SCREEN_WIDTH / 2 + 100));

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Node* host() {
    return entry(hosts, 0).get();
}
Link ally() {
    return entry(side, 1);
}
Vec2 at(const std::vector<Link>& list, size_t i) {
    return link_position(entry(list, i));
}

// The bout's fighters: the ally and the first wave of bout 1, the first wave of bout 2, the champions.
void spawn_bout(int bout) {
    PM* pm = PM::instance();
    switch (bout) {
    case 0:
        side.emplace_back(spawn_character(at(posts, 2),
                                          pm ? pm->find_character(small_ring::ALLY_CHARACTER) : nullptr, true,
                                          nullptr, true));
        wave.emplace_back(spawn_scum(at(posts, 1), 1, 3, true, nullptr, true));
        wave.emplace_back(spawn_scum(at(posts, 3), 1, 3, true, nullptr, true));
        break;
    case 1:
        wave.emplace_back(spawn_grunt(at(posts, 1), 2, 3, nullptr, true));
        wave.emplace_back(spawn_grunt(at(posts, 3), 2, 3, nullptr, true));
        break;
    case 2:
        for (size_t post : {size_t(1), size_t(3)}) {
            NPC* champion = spawn_character(at(posts, post),
                                            pm ? pm->find_character(small_ring::CHAMPION_CHARACTER) : nullptr,
                                            true, nullptr, true);
            if (!champion) continue;
            if (Weapon* weapon = as_weapon(champion->last_weapon())) {
                Body* stone = create_bonus(Vec2(0, 0), EMERALD);
                if (stone && !weapon->set_stone(as_bonus(stone))) delete stone; // a stone nobody holds
            }
            wave.emplace_back(champion);
        }
        break;
    default:
        break;
    }
    if (Creature* c = as_creature(ally().get())) c->m_belongs = ALLY_APART;
}

void build(const Script_ID& r) {
    using namespace small_ring;
    posts.clear();
    wave.clear();
    for (int64_t id : POSTS) posts.emplace_back(level_object(id));
    for (int64_t id : RIM) rim.emplace_back(level_object(id));
    line_up_posts.assign(posts.begin(), posts.begin() + 3);
    kept.assign(1, entry(rim, 0));
    hosts.assign(1, Link(find_human_set_character(HOST, HOST_CHARACTER)));
    if (GAME_MODE == ARENA_MODE) {
        line_up_fighters(as_body(entry(line_up_posts, 0).get()), 200, nullptr, true, false, 0, 1, 0, 7, 0, 0,
                         0, "copter_grunt", true);
    } else if (GAME_MODE == CAMPAIGN) {
        Node* player =
            g_fighter_hooks.load_player
                ? g_fighter_hooks.load_player(at(posts, 0), first_profile(), nullptr, true, true, 1)
                : nullptr;
        if (player) g_players.push_back(PlayerRow{Link(player)});
        side.push_back(first_player());
        spawn_bout(r.m_state);
    }
    SUPPLY_STAGE = true;
    start_crowd(0);
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    DAY_TIME = 19;
    if (Profile* p = first_profile()) {
        p->start_stage();
        p->m_stage_count = std::max(p->m_stage_count, 13);
    }
    LEVEL_INIT = true;
}

// ---- the pieces the bouts share ----

// Step 0: the bout's veil with its caption; then the announcer's presentation of the player.
void caption_step(Script_ID& r, const std::string& caption) {
    play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
    if (overlay_text_step(caption.c_str(), 3.0f, "black", true)) {
        r.m_step = 1;
        announce_player(0, false);
    }
}
bool host_says(int dialog, int first, int last) {
    return play_dialog_on(dialog, host(), first, last, true, 0, 0, 0);
}
bool host_announces() {
    return play_line_on(stage_dialog(), host(), 0, -1, true, 0, 0, 0);
}
// The opponents wait at their posts while the host talks.
void opponents_wait() {
    order_approach(entry(wave, 0), entry(posts, 1), 30, 5, nullptr);
    order_approach(entry(wave, 1), entry(posts, 3), 30, 5, nullptr);
}
bool wave_on(bool remove_outside) {
    return prune_wave_all(wave, side, true, 100, remove_outside);
}
void remark() {
    if (!wave.empty()) pain_remark(wave.back().get(), host());
}
void second_wave(std::initializer_list<std::pair<size_t, int>> grunts) {
    for (const auto& [point, level] : grunts)
        wave.emplace_back(spawn_grunt(at(rim, point), level, 3, nullptr, true));
    show_commentator_booth("korona_back_06", 11, 4);
    booth_point = BOOTH_SHOWN;
}
void title_card() {
    show_title_card(dialog_text(dialog_lines::TRAINING_FIGHT_CARD, 0), Vec2(0, -180), 1.7f);
}
void big_letters() {
    show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
}
void fight_won() {
    announce_fight(first_player().get(), false);
    freeze_players(0.6f, true);
    booth_point = BOOTH_HIDDEN;
}

// The score screen has sent the game on: the next visit plays the next bout. The step is one no bout
// has, so that nothing runs in the frames before the level goes.
void leave_for_next_bout(Script_ID& r) {
    r.m_state += 1;
    r.m_step = LEFT;
}

// ---- the bouts ----

void bout_1(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        caption_step(r, dialog_text(dialog_lines::TOURNAMENT_CAPTIONS, 0));
        return;
    case 1:
        order_approach(ally(), entry(posts, 2), 30, 5, nullptr);
        opponents_wait();
        if (host_says(OPENING, 0, 1) && host_announces() && host_says(OPENING, 1, 2) &&
            play_dialog_on(OPENING, ally().get(), 2, 4, true, 0, 0, 0) && host_says(OPENING, 4, 6)) {
            NEXT_LEVEL = SMALL;
            STATE_SKIP = 1;
            release_players(true);
            if (Creature* c = as_creature(ally().get())) stand_with_players(c);
            r.m_step = 2;
        }
        return;
    case 2:
        if (!wave_on(false)) {
            second_wave({{0, 3}, {1, 3}});
            r.m_step = 3;
        }
        return;
    case 3:
        title_card();
        if (!wave_on(true)) {
            fight_won();
            if (side.size() > 1) {
                // The ally has the last word before the victory.
                if (play_dialog_on(OPENING, ally().get(), 7, -1, true, 0, 0, 0)) {
                    close_title_card();
                    r.m_step = 4;
                }
            } else {
                close_title_card();
                crowd_cheer(1);
                r.m_step = 4;
            }
        }
        remark();
        return;
    case 4:
        big_letters();
        if (victory_step() && score_it(SMALL, 5.0f)) leave_for_next_bout(r);
        return;
    default:
        return;
    }
}

void bout_2(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        caption_step(r, dialog_text(dialog_lines::TOURNAMENT_CAPTIONS, 1));
        return;
    case 1:
        opponents_wait();
        if (host_announces() && host_says(SECOND_DAY, 1, 5)) {
            NEXT_LEVEL = LARGE;
            release_players(true);
            r.m_step = 2;
        }
        return;
    case 2:
        if (!wave_on(true)) {
            second_wave({{0, 2}, {1, 3}, {2, 2}});
            r.m_step = 3;
        }
        return;
    case 3:
        title_card();
        if (!wave_on(false)) {
            close_title_card();
            fight_won();
            crowd_cheer(1);
            r.m_step = 4;
        }
        remark();
        return;
    case 4:
        big_letters();
        if (victory_step() && host_says(SECOND_DAY, 5, -1) && host_announces() && score_it(LARGE, 5.0f))
            leave_for_next_bout(r);
        return;
    default:
        return;
    }
}

void bout_3(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        caption_step(r, dialog_text(dialog_lines::TOURNAMENT_FINAL, 0));
        return;
    case 1:
        opponents_wait();
        if (host_announces() && host_says(FINAL, 0, 6)) {
            NEXT_LEVEL = HALL;
            release_players(true);
            show_commentator_booth("korona_back_06", 11, 4);
            booth_point = BOOTH_SHOWN;
            r.m_step = 2;
        }
        return;
    case 2:
        if (!wave_on(true)) {
            fight_won();
            crowd_cheer(1);
            if (Profile* p = first_profile())
                p->add_biography(5, 3, dialog_text(dialog_lines::TOURNAMENT_BIOGRAPHY, 0),
                                 dialog_text(dialog_lines::TOURNAMENT_BIOGRAPHY, 1));
            r.m_step = 3;
        }
        remark();
        return;
    case 3:
        // The last bout keeps its part: the hall is where the way goes on.
        big_letters();
        if (victory_step() && host_says(FINAL, 6, -1) && host_announces()) score_it(HALL, 5.0f);
        return;
    default:
        return;
    }
}

} // namespace

void scene_tournament(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    confine_fighter(first_player().get(), true);
    crowd_rhythm(g_excitement);
    order_approach(first_player(), entry(posts, 0), 30, 5, nullptr);
    booth_follow(booth_point);
    if (GAME_MODE == ARENA_MODE) {
        // The players fight each other, then the main menu.
        if (g_players.size() > 1) exit_to_menu_sequence(record, entry(hosts, 0));
        return;
    }
    if (GAME_MODE != CAMPAIGN) return;
    switch (record.m_state) {
    case 0:
        bout_1(record);
        break;
    case 1:
        bout_2(record);
        break;
    case 2:
        bout_3(record);
        break;
    default:
        break;
    }
}
