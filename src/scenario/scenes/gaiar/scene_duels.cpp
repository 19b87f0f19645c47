#include "scenario/scene_interface.h"
#include "scenario/campaign/gaiar.h"

// The duel ground: on the first visit the duel master talks with the player and sets one of his fighters
// against him; won, the score screen brings the player back to the same ground for the tournament: five
// duellists in turn, the player healed before each duel. The tournament ends in a raid: a raider leader
// and two thugs come down, talk with the master and fall on his fighters while the score screen comes up
// and leads to the bay. A duel is never lethal for the duellist.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: place 0 (the player's start and post), then an object looked up and kept.
std::vector<Link>& places = LIST9;
// LIST8: the posts of the fighters, paired with them by index; on the tournament's visit the seventh is
// the player's post while the raiders talk.
std::vector<Link>& posts = LIST8;
// LIST10: the duellists and, last, the master.
std::vector<Link>& fighters = LIST10;
// LIST13: the same fighters in the same places for the whole load. The orders drop a fighter that is gone
// from LIST10, which would shift the places: the next duellist and the master are read from here.
std::vector<Link>& roster = LIST13;
// LIST5: the duellist of the running duel.
std::vector<Link>& duellist = LIST5;
// LIST11: the anchors a fighter who leaves the arena is sent back to.
std::vector<Link>& anchors = LIST11;
// LIST4: the raiders' posts.
std::vector<Link>& raid_posts = LIST4;
// LIST7: the raiders, the leader first.
std::vector<Link>& raiders = LIST7;
// LINK10: the raiders' leader, kept apart: the raiders' list loses those that are gone, and a thug
// must not take his place in the talk.
Link& leader = LINK10;
// INT1: the duels started; the next duellist is roster[duels].
int& duels = INT1;
// INT2: 1 once a missing raid leader was told.
int& leader_missing_told = INT2;
// EXTRA_VOLUME: the level of the quiet theme.
float& theme_level = EXTRA_VOLUME;
// STAGE_POINT: where the commentator's booth hangs.
Vec2& booth_point = STAGE_POINT;

constexpr int MASTER_CHARACTER = 26, LEADER_CHARACTER = 21;
constexpr int TALK = 162, RAID_TALK = 163, TOURNAMENT_HINT = 164, TITLE_TAIL = 177, CAPTION_TAIL = 46;
// A duel ends when a side is beaten below this health; the duellist is held above the floor below it.
constexpr float DUEL_HEALTH = 100, BEATEN_HEALTH = 30, DUELLIST_FLOOR = 25;
// The booth over the middle of the ring, and out of sight above it (the logical screen is 800 wide).
const Vec2 BOOTH_MIDDLE(0, 120 - 800 / 2), BOOTH_AWAY(0, -(800 / 2 + 100));
// The free-standing lines of the talk.
const Vec2 NARRATION(0, -100);
constexpr const char* OWN_LEVEL = "GAIAR_saiady.seria";
constexpr const char* BAY_LEVEL = "GAIAR_bay.seria";
// The raiders come down this far above their posts.
constexpr float RAID_DROP = 350;

Character* character(int id) {
    PM* pm = PM::instance();
    return pm ? pm->find_character(id) : nullptr;
}

// The scene's first object, the source of the sounds heard all over the screen.
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}

Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}

Node* master() {
    return roster.empty() ? nullptr : roster.back().get();
}

void look_up(std::vector<Link>& list, std::initializer_list<int64_t> ids) {
    for (int64_t id : ids) list.emplace_back(level_object(id));
}

void add_fighter(Node* fighter) {
    fighters.emplace_back(fighter);
}

void join_player(Node* player) {
    if (player) g_players.push_back(PlayerRow{Link(player)});
}

void build(const Script_ID& r) {
    using namespace duel_ground;
    look_up(places, {PLACE_0, KEPT});
    look_up(anchors, {ANCHORS[0], ANCHORS[1], ANCHORS[2], ANCHORS[3]});
    const Vec2 start = link_position(entry(places, 0));
    if (r.m_state < 2) {
        look_up(posts, {SCUM_POST, MASTER_POST});
        NPC* scum = spawn_scum(link_position(posts[0]), 1, 2, true, nullptr, false);
        add_fighter(scum);
        add_fighter(
            spawn_character(link_position(posts[1]), character(MASTER_CHARACTER), true, nullptr, false));
        join_player(g_fighter_hooks.load_player
                        ? g_fighter_hooks.load_player(start, first_profile(), nullptr, true, true, 1)
                        : nullptr);
        if (scum) scum->m_tembr = 1.2f;
    } else {
        look_up(posts, {COPTER_POSTS[0], COPTER_POSTS[1], COPTER_POSTS[2], FOURTH_POST, SCUM_POST,
                        MASTER_POST, PLAYER_RAID_POST});
        look_up(raid_posts, {RAID_POSTS[0], RAID_POSTS[1], RAID_POSTS[2]});
        for (size_t k = 0; k < 3; ++k)
            add_fighter(spawn_npc(link_position(posts[k]), 2, 200, 0, 0, 1, "copter_scum",
                                  STAGE_DRAW_ANCHOR.get(), true));
        add_fighter(spawn_scum(link_position(posts[3]), 2, 2, true, nullptr, true));
        add_fighter(spawn_scum(link_position(posts[4]), 3, 2, true, nullptr, true));
        add_fighter(
            spawn_character(link_position(posts[5]), character(MASTER_CHARACTER), true, nullptr, true));
        join_player(Create_player(start, first_profile(), 200, 0, 0, nullptr, 1, 1, 1));
    }
    roster = fighters;
    // The duels count health out of 100 (beaten below 30, held at 25, healed to 100); a new machine has
    // far less, and would be beaten before a blow.
    for (Link& l : fighters)
        if (Body* b = as_body(l.get())) b->set_max_health(DUEL_HEALTH);
    if (Body* player = as_body(first_player().get()); player && player->m_max_health < DUEL_HEALTH)
        player->set_max_health(DUEL_HEALTH);
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    spawn_clouds();
    if (Profile* p = first_profile()) {
        if (p->m_stage_count < 2) p->m_stage_count = 2;
        p->start_stage();
    }
    LEVEL_INIT = true;
}

// The waiting fighters are shown darker than the one whose duel runs or ran last.
void shade_fighters() {
    for (size_t i = 0; i < roster.size(); ++i)
        if (Body* b = as_body(roster[i].get())) b->m_ambient = int(i) == duels - 1 ? 0.0f : -0.35f;
}

void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_line = 0;
}

// A line of the speakers, each speech waiting for the one before it; true once all have been heard. A
// speaker who is gone counts as having spoken.
struct Speech {
    bool free_standing; // a line of no speaker, shown above the ring
    Node* speaker;
    int first, last;
};
constexpr bool SAID = false, SHOWN = true;
bool talk(int dialog, std::initializer_list<Speech> speeches) {
    for (const Speech& s : speeches) {
        const bool heard = s.free_standing
                               ? play_dialog_at(dialog, NARRATION, s.first, s.last, 0, 6, 1, 0)
                               : play_dialog_on(dialog, s.speaker, s.first, s.last, true, 0, 0, 0);
        if (!heard) return false;
    }
    return true;
}

// One frame of a duel: 1 the player is beaten or gone, 2 the duellist is beaten, 0 it goes on. While it
// goes on the duellists that have fought are held at the floor's health and the waiting ones and the
// master are kept whole.
int duel_step() {
    return_strays(duellist, anchors, 1);
    const int r = prune_wave_2(duellist, first_player(), BEATEN_HEALTH, true);
    if (r != 0) return r;
    for (size_t i = 0; i < roster.size(); ++i) {
        Body* b = as_body(roster[i].get());
        if (!b) continue;
        if (int(i) < duels) {
            if (b->health < DUELLIST_FLOOR) b->set_health(DUELLIST_FLOOR);
        } else {
            b->set_health(DUEL_HEALTH);
        }
    }
    return 0;
}

// The next duellist steps into the ring against the healed player; the level to retry is set.
void start_duel(const char* retry) {
    if (Body* player = as_body(first_player().get())) player->set_health(DUEL_HEALTH);
    duellist.assign(1, entry(roster, size_t(std::max(duels, 0))));
    NEXT_LEVEL = retry;
    release_players(true);
    duels += 1;
    start_crowd(0);
}

bool victory_letters() {
    // The letters run on by themselves; the jingle decides.
    show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
    return victory_step();
}

void raise_fame(int rank) {
    Profile* p = first_profile();
    if (p && p->m_scores < Profile::fame_for_rank(rank)) p->m_scores = Profile::fame_for_rank(rank);
}

bool veil(int line) {
    return overlay_text_step(dialog_text(dialog_lines::DUEL_VEILS, line).c_str(), 3.0f, "black", true);
}

// The first visit: the two veils with their captions, then the talk; the duel follows in the same load.
void talk_part(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        play_dialog_at(TITLE_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (!overlay_text_step(dialog_text(dialog_lines::DUEL_GROUND_TITLE, 0).c_str(), 3.0f, "black", false))
            break;
        rewind(TITLE_TAIL);
        r.m_step = 1;
        break;
    }
    case 1: {
        const bool shown = veil(0);
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (!shown) break;
        if (SX* sx = SX::instance())
            sx->play_at(15, duel_ground::MUSIC, scene_root_first(), 100, 1.0f, &theme_level, nullptr,
                        &g_effect_volume, true, true);
        r.m_step = 2;
        break;
    }
    case 2: {
        approach_up(theme_level, 1, 0.5f, g_game_dt);
        Node* player = first_player().get();
        if (!talk(TALK, {{SHOWN, nullptr, 0, 2},
                         {SAID, master(), 3, 6},
                         {SHOWN, nullptr, 7, 8},
                         {SAID, master(), 9, 10},
                         {SAID, player, 11, 13},
                         {SAID, master(), 14, 15},
                         {SHOWN, nullptr, 16, 17}}))
            break;
        // Straight on to the duel, past its veil.
        r.m_state = 1;
        r.m_step = 1;
        break;
    }
    default:
        break;
    }
}

// One duel against the scum pilot; won, the master's praise and the score screen, which brings the
// player back for the tournament.
void duel_part(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool shown = veil(0);
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (shown) r.m_step = 1;
        break;
    }
    case 1:
        if (!play_dialog_on(TALK, master(), 18, 20, true, 0, 0, 0)) break;
        start_duel(OWN_LEVEL);
        r.m_step = 2;
        break;
    case 2: {
        approach_down(theme_level, 0, 0.25f, g_game_dt);
        const int result = duel_step();
        if (result == 0) break;
        freeze_players(0.6f, true);
        r.m_step = result == 1 ? 3 : 4;
        break;
    }
    case 3:
        STAGE_FAILED = true;
        break;
    case 4:
        g_camera_watch[0].set(master());
        if (!victory_letters()) break;
        if (!play_dialog_on(TALK, master(), 21, 23, true, 0, 0, 0)) break;
        if (score_it(OWN_LEVEL, 5.0f)) r.m_state = 2;
        break;
    default:
        break;
    }
}

// The raiders come down above their posts, slowly, on the master's side for now.
void raiders_arrive() {
    freeze_players(0.9f, true);
    leader.set(spawn_character(link_position(entry(raid_posts, 0)) + Vec2(0, -RAID_DROP),
                               character(LEADER_CHARACTER), true, nullptr, true));
    raiders.push_back(leader);
    for (size_t k = 1; k < 3; ++k)
        raiders.emplace_back(
            spawn_thug(link_position(entry(raid_posts, k)) + Vec2(0, -RAID_DROP), 3, 3, nullptr, true, 104));
    for (Link& l : raiders)
        if (Body* b = as_body(l.get())) {
            b->m_dump = 2 * b->m_mass;
            b->m_belongs = 2;
        }
}

// Whether the raid's leader is in the arena. A raid without its leader would wait for ever: it is told
// once, and the raid goes on as if he had come.
bool leader_arrived() {
    if (Body* b = as_body(leader.get())) return is_in_arena(b, false);
    if (!leader_missing_told) {
        Log::write(0, 3,
                   "ERROR: scene 202: the raid has no leader (character %d); the raid goes on without him.",
                   LEADER_CHARACTER);
        leader_missing_told = 1;
    }
    return true;
}

// The tournament: five duels, then the raid and the score screen that leads to the bay.
void tournament_part(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool shown = veil(1);
        play_dialog_at(TOURNAMENT_HINT, Vec2(0, -60), 0, -1, 0, 6, 1, 0);
        if (shown) r.m_step = 1;
        break;
    }
    case 1:
        // Heard once before the first duel; later duels pass it at once.
        if (!talk(TALK, {{SAID, master(), 24, 26}, {SAID, entry(roster, 0).get(), 26, 27}})) break;
        if (duels > 4) {
            r.m_step = 4;
            break;
        }
        start_duel(BAY_LEVEL);
        show_commentator_booth("korona_back_03", 24, 4);
        booth_point = BOOTH_MIDDLE;
        r.m_step = 2;
        break;
    case 2: {
        const int result = duel_step();
        if (result == 0) break;
        booth_point = BOOTH_AWAY;
        r.m_step = result == 1 ? 3 : 1;
        break;
    }
    case 3:
        groups_pair_approach(fighters, posts, 20, 1000, nullptr);
        if (duels > 2) {
            if (!victory_letters() || !play_dialog_on(TALK, master(), 31, 34, true, 0, 0, 0)) break;
            raise_fame(1);
            r.m_step = 5;
        } else if (play_dialog_on(TALK, master(), 28, 30, true, 0, 0, 0)) {
            STAGE_FAILED = true;
        }
        break;
    case 4:
        groups_pair_approach(fighters, posts, 20, 100000, nullptr);
        if (!victory_letters() || !play_dialog_on(TALK, master(), 35, 38, true, 0, 0, 0)) break;
        raise_fame(2);
        r.m_step = 5;
        break;
    case 5:
        raiders_arrive();
        r.m_step = 6;
        break;
    case 6: {
        calm_crowd(true);
        groups_pair_approach(fighters, posts, 20, 5, nullptr);
        groups_pair_approach(raiders, raid_posts, 20, 5, nullptr);
        order_approach(first_player(), entry(posts, 6), 30, 100, nullptr);
        if (!leader_arrived()) break;
        Node* chief = leader.get();
        if (!talk(RAID_TALK, {{SAID, chief, 0, 4},
                              {SAID, master(), 5, 7},
                              {SAID, chief, 8, 10},
                              {SAID, master(), 11, -1}}))
            break;
        for (Link& l : raiders)
            if (Body* b = as_body(l.get())) {
                b->m_dump = 0;
                b->m_belongs = 3;
            }
        if (SX* sx = SX::instance())
            sx->play_at(1, duel_ground::HORN, scene_root_first(), 100, 1.0f, nullptr, nullptr,
                        &g_effect_volume, false, false);
        r.m_step = 7;
        break;
    }
    case 7:
        prune_wave_all(raiders, fighters, true, 10000, false);
        order_approach(first_player(), entry(raid_posts, 0), 50, 10000, nullptr);
        score_it(BAY_LEVEL, 10.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_duels(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    order_approach(first_player(), entry(places, 0), 50, 5, nullptr);
    groups_pair_approach(fighters, posts, 30, 5, nullptr);
    booth_follow(booth_point);
    crowd_rhythm(g_excitement);
    shade_fighters();
    switch (record.m_state) {
    case 0:
        talk_part(record);
        break;
    case 1:
        duel_part(record);
        break;
    case 2:
        tournament_part(record);
        break;
    default:
        // A part the scene does not have: the ground is built and nothing more happens.
        break;
    }
}
