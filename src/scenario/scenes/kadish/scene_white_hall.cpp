#include "scenario/scene_interface.h"
#include "scenario/campaign/kadish.h"

// KADISH's white hall: one fight before the crowd against a wheeled war machine with a cannon and four
// claw arms, which the host presents. Beaten, it leaves its trophy, the weapon "tribun", in the player's
// records, and the score screen leads on to the great hall. The part never changes: every visit replays
// the fight. In the arena mode for several players the hall lines the players up against each other.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: A0, the player's post and where the machine is driven to; A1, the machine's spawn point.
std::vector<Link>& posts = LIST9;
// LIST4: the host (character 16).
std::vector<Link>& hosts = LIST4;
// LIST6: the player.
std::vector<Link>& side = LIST6;
// LIST5: the wheeled machine.
std::vector<Link>& machines = LIST5;
// LINK11: the draw-order neighbour of the player and of the machine.
Link& neighbour = LINK11;

constexpr int CAMPAIGN = 0, ARENA_MODE = 2;
constexpr int HOST_TALK = 173, FINAL = 80;
// The trophy, the weapon "tribun".
constexpr int TROPHY = 242;
constexpr const char* HALL = "KADISH_hall.seria";

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Node* host() {
    return entry(hosts, 0).get();
}

void build() {
    using namespace white_hall;
    posts.clear();
    for (int64_t id : {POST, MACHINE_START}) posts.emplace_back(level_object(id));
    hosts.assign(1, Link(find_human_set_character(HOST, HOST_CHARACTER)));
    neighbour.set(level_object(NEIGHBOUR));
    if (GAME_MODE == ARENA_MODE) {
        line_up_fighters(as_body(entry(posts, 0).get()), 200, neighbour.get(), true, false, 0, 1, 0, 7, 0, 0,
                         0, "copter_grunt", true);
    } else if (GAME_MODE == CAMPAIGN) {
        Node* player = g_fighter_hooks.load_player
                           ? g_fighter_hooks.load_player(link_position(entry(posts, 0)), first_profile(),
                                                         neighbour.get(), true, true, 1)
                           : nullptr;
        if (player) g_players.push_back(PlayerRow{Link(player)});
        side.push_back(first_player());
    }
    SUPPLY_STAGE = true;
    start_crowd(0);
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    if (Profile* p = first_profile()) {
        p->start_stage();
        p->m_stage_count = std::max(p->m_stage_count, 13);
    }
    LEVEL_INIT = true;
}

bool host_says(int dialog, int first, int last) {
    return play_dialog_on(dialog, host(), first, last, true, 0, 0, 0);
}

// The machine is beaten: the victory's bookkeeping and the trophy noted in the player's records (the
// item itself is not kept in the hall).
void machine_beaten() {
    announce_fight(first_player().get(), false);
    freeze_players(0.6f, true);
    crowd_cheer(1);
    Profile* p = first_profile();
    if (!p) return;
    p->add_biography(5, 4, dialog_text(dialog_lines::WHITEHALL_BIOGRAPHY, 0),
                     dialog_text(dialog_lines::WHITEHALL_BIOGRAPHY, 1));
    if (Bonus* trophy = create_item(Vec2(0, 0), TROPHY, nullptr, 1.0f)) {
        p->note_weapon(trophy);
        sg_kill(trophy);
    }
}

void fight(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool shown = veiled_caption(dialog_text(dialog_lines::WHITEHALL_CAPTION, 0));
        if (shown) r.m_step = 1;
        return;
    }
    case 1:
        if (host_says(HOST_TALK, 0, -1)) {
            machines.emplace_back(
                make_wheeled_robot(link_position(entry(posts, 1)), 1, 0.85f, 0.8f, true, neighbour.get()));
            release_players(true);
            r.m_step = 2;
        }
        return;
    case 2:
        g_excitement = 100;
        if (!prune_wave(machines, first_player(), true, 100, false)) {
            machine_beaten();
            r.m_step = 3;
        }
        return;
    case 3:
        // The host speaks while the victory's letters and jingle run.
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        victory_step();
        if (host_says(FINAL, 6, -1) && play_line_on(stage_dialog(), host(), 0, -1, true, 0, 0, 0))
            score_it(HALL, 5.0f);
        return;
    default:
        return;
    }
}

} // namespace

void scene_white_hall(Script_ID& record) {
    if (!LEVEL_INIT) build();
    confine_fighter(first_player().get(), true);
    confine_fighters(machines, true);
    crowd_rhythm(g_excitement);
    order_approach(first_player(), entry(posts, 0), 30, 5, nullptr);
    group_approach(machines, entry(posts, 0), 30, 5, nullptr);
    if (GAME_MODE == ARENA_MODE) {
        if (g_players.size() > 1) exit_to_menu_sequence(record, entry(hosts, 0));
        return;
    }
    if (GAME_MODE == CAMPAIGN && record.m_state == 0) fight(record);
}
