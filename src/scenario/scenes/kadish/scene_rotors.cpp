#include "scenario/scene_interface.h"
#include "scenario/campaign/kadish.h"

// KADISH's rotor arena: three duels, one per visit (the record's part), fought among five large rotors
// that spin up while the fight runs and slow to rest after it, under the engine's rising drone. The
// commentator introduces each duel from the booth and the announcer presents the player and proclaims
// the winner: first one scum machine, then a grunt machine with a blade, then two grunt machines with
// axes. The first two duels lead on through the score screen; the third leads back to the small ring,
// where the tournament goes on.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the posts A0 (the player's), A1 and A3 (the opponents'), A2.
std::vector<Link>& posts = LIST9;
// LIST10: the five rotors.
std::vector<Link>& rotors = LIST10;
// LIST6: the opponents of the duel.
std::vector<Link>& opponents = LIST6;
// LIST5: emptied at the build, nothing more.
std::vector<Link>& unused = LIST5;
// FLOAT1: the pitch of the rotors' engine sound, rising from 0.2 to 1.
float& engine_pitch = FLOAT1;
// STAGE_POINT: where the commentator's booth hangs.
Vec2& booth_point = STAGE_POINT;

constexpr int BLADE = 230, AXE = 218, IRON_PLATE = 190;
// The rotors are pushed only while slower than this.
constexpr float TOP_SPIN = 15;
// The booth for talk, lower for a fight, and out of sight (the logical screen is 800 wide).
constexpr float SCREEN_WIDTH = 800;
const Vec2 BOOTH_TALKING(0, 180 - SCREEN_WIDTH / 2), BOOTH_FIGHTING(0, 120 - SCREEN_WIDTH / 2),
    BOOTH_AWAY(0, -(SCREEN_WIDTH / 2 + 100));

// What differs between the three duels.
struct Duel {
    int caption;      // offset in the captions' entry
    int talk;         // the commentator's dialog
    int talk_split;   // where the announcer's presentation goes into it
    const char* next; // the retry level named before the fight
    int skip;         // STATE_SKIP for a paid continue
    const char* won;  // where the score screen leads
    int raise;        // the part's change after the score screen
};
constexpr Duel DUELS[] = {
    {0, 68, 2, "KADISH_large.seria", 1, "KADISH_large.seria", 1},
    {2, 69, 2, "KADISH_small.seria", 0, "KADISH_small.seria", 1},
    // The third duel keeps its part: it leads back to the small ring rather than into itself again.
    {3, 70, 1, "KADISH_large.seria", 0, "KADISH_small.seria", 0},
};

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Vec2 at(size_t post) {
    return link_position(entry(posts, post));
}

// A rotor's push this frame: its drawing scale's sign gives the direction.
float push(const Body& rotor) {
    return rotor.m_scale_x * g_game_dt * 0.02f;
}
void spin_up() {
    for (const Link& l : rotors)
        if (Body* rotor = as_body(l.get()); rotor && std::fabs(rotor->angular_velocity()) < TOP_SPIN)
            rotor->old_angle() -= push(*rotor);
}
// Every turning rotor is slowed by its push, down to rest and no further.
void spin_down() {
    for (const Link& l : rotors) {
        Body* rotor = as_body(l.get());
        if (!rotor) continue;
        const float turn = rotor->angle() - rotor->old_angle();
        if (turn == 0) continue;
        const float slow = std::min(std::fabs(turn), std::fabs(push(*rotor)));
        rotor->old_angle() += turn > 0 ? slow : -slow;
    }
}

NPC* held(NPC* npc) {
    if (npc) npc->set_max_health(300);
    return npc;
}

void build(const Script_ID& r) {
    using namespace rotor_arena;
    posts.clear();
    unused.clear();
    for (int64_t id : POSTS) posts.emplace_back(level_object(id));
    for (int64_t id : ROTORS)
        if (Body* rotor = as_body(level_object(id))) {
            // Pinned at its centre, given its weight so that it turns.
            rotor->m_stuck = true;
            rotor->wake(false);
            rotors.emplace_back(rotor);
        }
    Node* player = g_fighter_hooks.load_player
                       ? g_fighter_hooks.load_player(at(0), first_profile(), nullptr, true, true, 1)
                       : nullptr;
    if (player) g_players.push_back(PlayerRow{Link(player)});
    switch (r.m_state) {
    case 0:
        if (NPC* scum = held(spawn_scum(at(1), 3, 3, true, nullptr, true))) opponents.emplace_back(scum);
        break;
    case 1:
        if (NPC* grunt = held(spawn_npc(at(1), 3, BLADE, 5, IRON_PLATE, 3, "copter_grunt", nullptr, true)))
            opponents.emplace_back(grunt);
        break;
    case 2:
        opponents.emplace_back(spawn_npc(at(1), 3, AXE, 3, IRON_PLATE, 2, "copter_grunt", nullptr, true));
        opponents.emplace_back(spawn_npc(at(3), 3, AXE, 3, IRON_PLATE, 3, "copter_grunt", nullptr, true));
        break;
    default:
        break;
    }
    engine_pitch = 0.2f;
    SUPPLY_STAGE = true;
    start_crowd(0);
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    if (SX* sx = SX::instance())
        sx->play_at(17, "engine_01", entry(rotors, 2).get(), 100, 1.0f, nullptr, &engine_pitch,
                    &g_effect_volume, true, false);
    DAY_TIME = 15;
    if (Profile* p = first_profile()) {
        p->m_stage_count = std::max(p->m_stage_count, 14);
        p->start_stage();
    }
    LEVEL_INIT = true;
}

void duel(Script_ID& r, const Duel& d) {
    switch (r.m_step) {
    case 0: {
        const bool shown = veiled_caption(dialog_text(dialog_lines::ROTOR_CAPTIONS, d.caption));
        if (shown) {
            if (r.m_state != 0) announce_player(0, false);
            show_commentator_booth("korona_back_06", 11, 4);
            booth_point = BOOTH_TALKING;
            if (r.m_state == 0) announce_player(0, false);
            r.m_step = 1;
        }
        return;
    }
    case 1:
        order_approach(entry(opponents, 0), entry(posts, 1), 30, 5, nullptr);
        if (opponents.size() > 1) order_approach(entry(opponents, 1), entry(posts, 3), 30, 5, nullptr);
        spin_up();
        if (booth_play_dialog(d.talk, 0, d.talk_split) && booth_play_line(stage_dialog(), 0, -1) &&
            booth_play_dialog(d.talk, d.talk_split, -1)) {
            NEXT_LEVEL = d.next;
            if (d.skip) STATE_SKIP = d.skip;
            release_players(true);
            booth_point = BOOTH_FIGHTING;
            r.m_step = 2;
        }
        return;
    case 2:
        spin_up();
        if (!prune_wave(opponents, first_player(), true, 100, false)) {
            announce_fight(first_player().get(), false);
            freeze_players(0.6f, true);
            booth_point = BOOTH_TALKING;
            r.m_step = 3;
        }
        return;
    case 3:
        spin_down();
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step() && booth_play_line(stage_dialog(), 0, -1)) {
            booth_point = BOOTH_AWAY;
            r.m_step = 4;
        }
        return;
    case 4:
        spin_down();
        if (score_it(d.won, 5.0f)) {
            // The step after the level has been asked for does nothing (a step is not saved).
            r.m_state += d.raise;
            r.m_step = 5;
        }
        return;
    default:
        return;
    }
}

} // namespace

void scene_rotors(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    booth_follow(booth_point);
    confine_fighter(first_player().get(), true);
    crowd_rhythm(g_excitement);
    order_approach(first_player(), entry(posts, 0), 30, 5, nullptr);
    if (engine_pitch < 1) engine_pitch += g_game_dt * 0.1f;
    if (record.m_state >= 0 && record.m_state < int(std::size(DUELS))) duel(record, DUELS[record.m_state]);
}
