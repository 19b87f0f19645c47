#include "scenario/scene_interface.h"
#include "scenario/campaign/azid.h"

// AZID's dead end at night: the player meets a thug in a cave with a worm hole and the two stand the
// night side by side from half past three; worms crawl out for the thug's post, more of them as the night
// goes on, until half past six. Then the thug (or the player alone) says the last lines, the thug gives a
// weapon when he is still there, and after the score screen the departure from MELKA is set to come from
// this road.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the player's post (A0), the thug's post and the worms' goal (A1), the worm hole (A2), the start
// (A3).
std::vector<Link>& places = LIST9;
// LINK11: the object the player's and the thug's machines are drawn beside.
Link& neighbour = LINK11;
// LIST6: the player, then the thug.
std::vector<Link>& defenders = LIST6;
// LIST10: the worms.
std::vector<Link>& worms = LIST10;
// FLOAT1: seconds to the next worm.
float& worm_timer = FLOAT1;

constexpr int TALK = dialog_lines::AZID_TALK.dialog;
constexpr int THUG_FACTION = 2, THUG_PROJECTILE = 104;
constexpr int GIFT_WEAPON = 244;
// The night starts at half past three and ends three hours later.
constexpr float NIGHT_START = 3.5f;
constexpr int NIGHT_HOURS = 3;
// A worm below this height fell out of the cave.
constexpr float FALLEN = 600;
constexpr int DEPARTURE = 219;
constexpr const char* NEXT = "MELKA_assault5_humid.seria";

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Link player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Node* thug() {
    return entry(defenders, 1).get();
}

void build() {
    for (int64_t id :
         {azid_deadend::PLAYER_POST, azid_deadend::THUG_POST, azid_deadend::WORM_HOLE, azid_deadend::START})
        places.emplace_back(level_object(id));
    neighbour.set(level_object(azid_deadend::NEIGHBOUR));
    g_camera = link_position(entry(places, 3));
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    if (Node* machine =
            g_fighter_hooks.load_player
                ? g_fighter_hooks.load_player(g_camera, first_profile(), neighbour.get(), true, true, 1)
                : nullptr)
        g_players.push_back(PlayerRow{Link(machine)});
    defenders.emplace_back(player());
    defenders.emplace_back(spawn_thug(link_position(entry(places, 1)), 1, THUG_FACTION, neighbour.get(),
                                      false, THUG_PROJECTILE));
    DAY_TIME = NIGHT_START;
    NEXT_LEVEL = NEXT;
    if (Profile* p = first_profile()) {
        p->m_stage_count = std::max(p->m_stage_count, 10);
        p->start_stage();
    }
    LEVEL_INIT = true;
}

// One frame of the night; true once it has ended at half past six.
bool night() {
    const int n = int(DAY_TIME - NIGHT_START);
    if (n >= NIGHT_HOURS) return true;
    if (int(worms.size()) < n + 2) {
        if (worm_timer > 0) {
            worm_timer -= g_game_dt;
        } else {
            worm_timer = random_float(2.0f, 5.0f);
            const Vec2 hole = link_position(entry(places, 2));
            if (random_float(0, 1) > 0.65f)
                worms.emplace_back(make_armored_worm(hole, random_float(0.5f, 0.65f), 1.1f, 1.75f));
            else
                worms.emplace_back(make_worm(hole, random_float(0.4f, 0.65f), 1.1f, 1.0f, nullptr));
        }
    }
    groups_pair_approach(defenders, places, 30, 10, nullptr);
    prune_group(worms);
    group_approach(worms, entry(places, 1), 80, 5, nullptr);
    for (Link& l : worms)
        if (Body* b = as_body(l.get()); b && b->position().y > FALLEN) sg_kill(b);
    return false;
}

void after_the_night() {
    group_approach(worms, player(), -30000, 100, nullptr);
    groups_pair_approach(defenders, places, 50, 100, nullptr);
}

// The last lines: the thug's, with his gift, or the player's alone; true once said (or nobody is left).
bool farewell() {
    if (Node* t = thug()) {
        if (!play_dialog_on(TALK, t, 16, -1, true)) return false;
        if (Bonus* gift = create_item(link_position(entry(places, 1)), GIFT_WEAPON, nullptr, 0)) {
            if (Profile* p = first_profile()) p->note_weapon(gift);
            sg_kill(gift);
        }
        return true;
    }
    if (Node* me = player().get()) return play_dialog_on(TALK, me, 16, 17, true);
    return true;
}

void steps(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool shown = veiled_caption(dialog_text(dialog_lines::AZID_CAPTIONS, 3));
        if (shown) r.m_step = 1;
        break;
    }
    case 1:
        groups_pair_approach(defenders, places, 30, 5, nullptr);
        if (creature_distance(player().get(), entry(places, 0).get()) < 100 &&
            play_dialog_on(TALK, thug(), 11, 12, true) &&
            play_dialog_on(TALK, player().get(), 12, 14, true) &&
            play_dialog_on(TALK, thug(), 14, 15, true)) {
            release_players(true);
            start_crowd(0);
            r.m_step = 2;
        }
        break;
    case 2:
        if (night()) {
            CROWD_STARTED = 0;
            freeze_players(0.6f, true);
            r.m_step = 3;
        }
        break;
    case 3:
        after_the_night();
        if (farewell()) r.m_step = 4;
        break;
    case 4:
        after_the_night();
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step() && score_it(NEXT, 5.0f)) {
            if (Profile* p = first_profile())
                if (Script_ID* departure = p->find_script(DEPARTURE)) departure->m_state = 1;
        }
        break;
    default:
        break;
    }
}

} // namespace

void scene_dead_end(Script_ID& record) {
    if (!LEVEL_INIT) build();
    confine_fighters(defenders, true);
    crowd_rhythm(g_excitement);
    if (record.m_state == 0) steps(record);
}
