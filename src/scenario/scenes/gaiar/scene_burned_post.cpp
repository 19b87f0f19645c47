#include "scenario/scene_interface.h"
#include "scenario/campaign/gaiar.h"

#include <utility>

// The burned post: in the morning the player and three allies hold their post against machines that
// swarm in from around a centre, more of them as the day goes on, until the crowd's reward fills the
// meter; then the attackers withdraw, three newcomers come, talk and turn on the player's side, and the
// score screen comes up while the player's machine attacks them under the script's hand.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the six places; after the withdrawal the newcomers' three posts.
std::vector<Link>& places = LIST9;
// LIST8: after the withdrawal, the two posts of the player's side.
std::vector<Link>& side_posts = LIST8;
// LIST6: the player's side: the player, the companion, the second ally and the third.
std::vector<Link>& side = LIST6;
// LIST5: the attackers; later the newcomers.
std::vector<Link>& attackers = LIST5;
// LIST10: the worm boss, when one has come.
std::vector<Link>& worm = LIST10;

constexpr int COMPANION_CHARACTER = 3, SECOND_ALLY_CHARACTER = 1, THIRD_ALLY_CHARACTER = 2;
constexpr int FIRST_NEWCOMER_CHARACTER = 9, SECOND_NEWCOMER_CHARACTER = 18;
constexpr int ATTACKER_FACTION = 3, HOSTILE_FACTION = 3;
constexpr int TALK_DIALOG = 43, TITLE_TAIL_DIALOG = 177;
constexpr float MORNING = 7.0f, METER_GOAL = 30.0f;
constexpr float PI = 3.14159265f;
const Vec2 SCREEN_CENTRE_POINT(320, 240);

enum Place { RING_CENTRE = 0, POST = 2, SECOND_ALLY_START = 3, COMPANION_START = 4, THIRD_ALLY_START = 5 };
enum Step { TITLE, TAKE_POSTS, DEFENCE, WITHDRAWAL, NEWCOMERS, TURNED };

Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}

Character* character(int id) {
    PM* pm = PM::instance();
    return pm ? pm->find_character(id) : nullptr;
}

// A point on the ring of 300 around the centre, at a random turn.
Vec2 on_the_ring() {
    Vec2 v(0, 300);
    v.rotate(random_float(-PI, PI));
    return link_position(entry(places, RING_CENTRE)) + v;
}

void build() {
    for (int64_t id :
         {burned_post::RING_CENTRE, burned_post::PLACE_1, burned_post::POST, burned_post::SECOND_ALLY_START,
          burned_post::COMPANION_START, burned_post::THIRD_ALLY_START})
        places.emplace_back(level_object(id));
    Profile* profile = first_profile();
    if (PC* player = Create_player(link_position(places[POST]), profile, 199, 0, 0, nullptr, 1, 1, 1))
        g_players.push_back(PlayerRow{Link(player)});
    g_camera_watch[0] = first_player();
    side.push_back(first_player());
    // The allies keep their places in the list, made or not: the companion, the second ally, the third.
    side.emplace_back(spawn_character(link_position(places[COMPANION_START]), character(COMPANION_CHARACTER),
                                      true, nullptr, true));
    for (const auto& [start, id] : {std::pair{SECOND_ALLY_START, SECOND_ALLY_CHARACTER},
                                    std::pair{THIRD_ALLY_START, THIRD_ALLY_CHARACTER}}) {
        NPC* ally = spawn_character(link_position(places[start]), character(id), true, nullptr, true);
        if (ally) ally->set_max_health(17);
        side.emplace_back(ally);
    }
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    spawn_clouds();
    DAY_TIME = MORNING;
    if (profile) {
        profile->start_stage();
        if (profile->m_stage_count < 5) profile->m_stage_count = 5;
    }
    NEXT_LEVEL = "GAIAR_burned.seria";
    LEVEL_INIT = true;
}

void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_line = 0;
}

// The scene's first object, the source of the sounds heard across the screen.
Node* first_scene_object() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}

void horn() {
    if (SX* sx = SX::instance())
        sx->play_at(1, "horn_01", first_scene_object(), 100, 1.0f, nullptr, nullptr, &g_effect_volume, false,
                    false);
}

// The last of an attacker's loose parts (the flags its machine lets go of when beaten) is given an edge.
// A vorgal machine flies no flag, so its weapon keeps its own edge.
void sharpen(NPC* machine) {
    if (machine->m_flags.empty()) return;
    if (Body* part = as_body(machine->m_flags.back().get())) part->m_sharpness = 1;
}

void spawn_attacker(int level, float health_factor) {
    if (NPC* machine = spawn_vorgal_machine(on_the_ring(), level, ATTACKER_FACTION, nullptr, health_factor)) {
        sharpen(machine);
        attackers.emplace_back(machine);
    }
}

// Fighters that fell below the map cannot hold the stage.
void kill_fallen(std::vector<Link>& list, float depth) {
    for (const Link& l : list)
        if (Body* b = as_body(l.get()); b && b->position().y > depth) sg_kill(b);
}

// True in the frame the meter is full.
bool defence() {
    group_go_for(worm, entry(places, POST), 10000, 2);
    kill_fallen(side, 2000);
    kill_fallen(attackers, 1000);
    prune_wave_all(attackers, side, false, 30, false);
    confine_fighters(side, true);
    if (show_meter(METER_GOAL, "monometer_solo")) return true;
    if (DAY_TIME > 7.1f && float(attackers.size()) < (DAY_TIME - MORNING) * 0.75f + 4 &&
        random_float(0, 1) > 0.99f)
        spawn_attacker(random_int(1, 2), 0.4f);
    if (DAY_TIME < 7.1f && attackers.size() < 5) spawn_attacker(1, 0.6f);
    if (DAY_TIME > 7.12f && worm.empty() && random_float(0, 1) > 0.998f)
        if (Polypod* boss = make_wooden_worm_boss(link_position(entry(places, RING_CENTRE)), ATTACKER_FACTION,
                                                  1.5f, nullptr, nullptr, 113, 113, 0, 0, 0, 0, 1))
            worm.emplace_back(boss);
    return false;
}

// True once the attackers and the worm boss are gone.
bool withdrawal() {
    group_go_for(worm, entry(places, POST), 10000, 2);
    group_approach(attackers, first_player(), -3000, 10000, nullptr);
    confine_fighters(side, true);
    if (Body* first = as_body(entry(attackers, 0).get()); first && !is_in_arena(first, true)) sg_kill(first);
    prune_group(attackers);
    prune_group(worm);
    return attackers.empty() && worm.empty();
}

void newcomers_arrive() {
    const Vec2 c = on_the_ring();
    attackers.clear();
    for (NPC* newcomer :
         {spawn_character(c, character(FIRST_NEWCOMER_CHARACTER), true, nullptr, true),
          spawn_character(c + Vec2(-80, -50), character(SECOND_NEWCOMER_CHARACTER), true, nullptr, true),
          spawn_grunt(c + Vec2(-100, 0), 3, 3, nullptr, true)})
        if (newcomer) {
            // They come as friends of the post.
            newcomer->m_belongs = PLAYERS_FACTION;
            attackers.emplace_back(newcomer);
        }
    places.clear();
    for (int64_t id : burned_post::NEWCOMER_POSTS) places.emplace_back(level_object(id));
    for (int64_t id : burned_post::SIDE_POSTS) side_posts.emplace_back(level_object(id));
    CROWD_SOUND = "";
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
}

void stage(Script_ID& r) {
    switch (r.m_step) {
    case TITLE: {
        const bool shown = overlay_text_step(dialog_text(dialog_lines::BURNED_POST_SUBTITLE, 0).c_str(), 3.0f,
                                             "black", true);
        play_dialog_at(TALK_DIALOG, Vec2(0, -50), 0, 4, 0, 5, 0, 0);
        if (shown) {
            horn();
            start_crowd(0);
            r.m_step = TAKE_POSTS;
        }
        break;
    }
    case TAKE_POSTS:
        order_approach(first_player(), entry(places, POST), 30, 5, nullptr);
        if (!play_dialog_on(TALK_DIALOG, entry(side, 1).get(), 5, 6, true)) break;
        if (!play_dialog_on(TALK_DIALOG, entry(side, 2).get(), 6, 7, true)) break;
        release_players(true);
        r.m_step = DEFENCE;
        break;
    case DEFENCE:
        if (defence()) {
            horn();
            r.m_step = WITHDRAWAL;
        }
        break;
    case WITHDRAWAL:
        if (withdrawal()) {
            newcomers_arrive();
            freeze_players(0.6f, true);
            r.m_step = NEWCOMERS;
        }
        break;
    case NEWCOMERS: {
        groups_pair_approach(attackers, places, 10, 1000, nullptr);
        groups_pair_approach(side, side_posts, 10, 1000, nullptr);
        const Link first = entry(attackers, 0);
        if (creature_distance(first.get(), first_player().get()) > 300) break;
        if (!play_dialog_on(TALK_DIALOG, first.get(), 8, 13, true)) break;
        if (!play_dialog_on(TALK_DIALOG, first_player().get(), 13, 14, true)) break;
        for (const Link& l : attackers)
            if (Body* b = as_body(l.get())) b->m_belongs = HOSTILE_FACTION;
        if (Body* player = as_body(first_player().get())) player->m_belongs = PLAYERS_FACTION;
        r.m_step = TURNED;
        break;
    }
    case TURNED:
        prune_wave_all(attackers, side, false, 30, false);
        if (Creature* player = as_creature(first_player().get()); player && !attackers.empty())
            player->give_order(Order(ORDER_ATTACK, 10000, 1, attackers.front(), 0, 1));
        score_it("GAIAR_burned.seria", 5.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_burned_post(Script_ID& record) {
    if (!LEVEL_INIT) build();
    confine_fighters(side, false);
    if (record.m_state == 0) {
        play_dialog_at(TITLE_TAIL_DIALOG, SCREEN_CENTRE_POINT, 0, -1, 1, 0, 0, 0);
        if (overlay_text_step(dialog_text(dialog_lines::BURNED_POST_TITLE, 0).c_str(), 3.0f, "black",
                              false)) {
            rewind(TITLE_TAIL_DIALOG);
            record.m_state = 1;
        }
    } else if (record.m_state == 1) {
        stage(record);
    }
    crowd_rhythm(g_excitement);
}
