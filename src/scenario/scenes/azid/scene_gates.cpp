#include "scenario/scene_interface.h"
#include "scenario/campaign/azid.h"

// AZID's gates: the player, a lamp hung below the machine, and an ally hold the rocky pass before the gate
// through the evening. Worms crawl and furies fly in from a ring in front of the gate, more of them with
// every hour, and make for the gate; a beast that reaches it loses the stand. At half past eleven the
// beasts draw off, the two talk, the KADISH hall's record is opened and the score screen leads on to the
// cave hall. The first visit opens with the road's title card.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the player's post (A0), the ally's post (A1), a filler (A2), the gate (A3), the wave ring's
// centre (A4).
std::vector<Link>& places = LIST9;
// LIST6: the player's row, then the ally.
std::vector<Link>& defenders = LIST6;
// LIST10: the worms; LIST5: the furies.
std::vector<Link>& worms = LIST10;
std::vector<Link>& furies = LIST5;

constexpr int ALLY_TALK = dialog_lines::AZID_ALLY.dialog;
constexpr int TALK = dialog_lines::AZID_TALK.dialog;
constexpr int LAMP = 177;
constexpr float ALLY_HEALTH = 100000;
// The stand starts at half past six in the evening and is won five hours later.
constexpr float EVENING = 18.5f;
constexpr int HOURS_TO_HOLD = 5;
// The waves come from a ring this far from its centre, the furies from its upper quarter.
constexpr float RING = 700;
// A beast this near the gate has reached it; one below this height fell out of the pass.
constexpr float GATE_REACHED = 100, FALLEN = 800;
constexpr uint32_t LOST_COLOUR = 0xFFAC1227;
constexpr int KADISH_HALL = 260;
constexpr const char* NEXT = "AZID_stand.seria";
// The parts' steps: the stand lost.
constexpr int LOST = 5;

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Link player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Link gate() {
    return entry(places, 3);
}

void hang_lamp(Node* machine) {
    Body* owner = as_body(machine);
    if (!owner) return;
    Body* lamp = create_bonus(g_camera + Vec2(0, 20), LAMP);
    if (!lamp) return;
    if (!sg_add(lamp, 0)) {
        delete lamp;
        return;
    }
    lamp->m_owner.set(owner);
    owner->create_joint(owner, lamp, 5, 8, 1.0f, 1.0f, 0, 18, 0, -14, 0, 0, 0.5f, 10, true, 1e6f, false, "",
                        false);
}

void build() {
    for (int64_t id : {azid_gates::PLAYER_POST, azid_gates::ALLY_POST, azid_gates::FILLER, azid_gates::GATE,
                       azid_gates::WAVE_CENTRE})
        places.emplace_back(level_object(id));
    g_camera = link_position(places[0]);
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    if (Node* machine = g_fighter_hooks.load_player
                            ? g_fighter_hooks.load_player(g_camera, first_profile(), nullptr, true, true, 1)
                            : nullptr)
        g_players.push_back(PlayerRow{Link(machine)});
    defenders.emplace_back(player());
    hang_lamp(player().get());
    PM* pm = PM::instance();
    if (NPC* ally = spawn_character(link_position(places[1]),
                                    pm ? pm->find_character(azid_gates::ALLY_CHARACTER) : nullptr, true,
                                    nullptr, true)) {
        // The ally fights on the players' side: in their faction, as no clan's faction is friendly to the
        // players and a clansman beside the player's post would take its machine for a foe and strike it
        // all evening.
        ally->m_belongs = PLAYERS_FACTION;
        ally->set_max_health(ALLY_HEALTH);
        defenders.emplace_back(ally);
    }
    DAY_TIME = EVENING;
    NEXT_LEVEL = NEXT;
    if (Profile* p = first_profile()) {
        p->m_stage_count = std::max(p->m_stage_count, 8);
        p->start_stage();
    }
    LEVEL_INIT = true;
}

// A point of the wave ring: its centre's offset (-RING, 0) turned by an angle in the range.
Vec2 ring_point(float from, float to) {
    Vec2 off(-RING, 0);
    off.rotate(random_float(from, to));
    return link_position(entry(places, 4)) + off;
}

// Whether a beast has reached the gate; those fallen out of the pass are removed.
bool gate_reached(std::vector<Link>& beasts) {
    bool reached = false;
    for (Link& l : beasts) {
        Node* beast = l.get();
        if (creature_distance(beast, gate().get()) < GATE_REACHED) {
            show_gong_text(dialog_text(dialog_lines::AZID_GATE_LOST, 0), int(LOST_COLOUR), 6);
            reached = true;
        }
        if (Body* b = as_body(beast); b && b->position().y > FALLEN) sg_kill(b);
    }
    return reached;
}

// Whole hours since half past six.
int hour(float day_time) {
    return int(day_time - EVENING);
}

// One of the three kinds of fury, by a draw: the large one seldom, the first kind sometimes, the small
// one mostly.
Polypod* make_any_fury(const Vec2& at) {
    const float r = random_float(0, 1);
    if (r > 0.85f) return make_fury3(at, random_float(0.75f, 1.0f));
    if (r > 0.65f) return make_fury(at, random_float(0.6f, 1.0f));
    return make_fury2(at, random_float(0.5f, 0.8f));
}

// One frame of the waves; true once the evening has run out.
bool waves(Script_ID& r) {
    const int n = hour(DAY_TIME);
    if (n >= HOURS_TO_HOLD) return true;
    if (int(worms.size()) < std::clamp(n + 1, 0, 6))
        worms.emplace_back(make_worm(ring_point(-1.57f, 1.57f), random_float(0.4f, 0.6f), 1.2f, 1, nullptr));
    if (int(furies.size()) < std::clamp(n + 2, 2, 5))
        furies.emplace_back(make_any_fury(ring_point(0, 1.57f)));
    groups_pair_approach(defenders, places, 10, 2, nullptr);
    prune_group(worms);
    prune_group(furies);
    group_go_for(worms, gate(), 20, 1);
    group_go_for(furies, gate(), 20, 1);
    const bool worm_in = gate_reached(worms);
    const bool fury_in = gate_reached(furies);
    if (worm_in || fury_in) r.m_step = LOST;
    return false;
}

void stand(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool shown = veiled_caption(dialog_text(dialog_lines::AZID_CAPTIONS, 0));
        if (shown) r.m_step = 1;
        break;
    }
    case 1:
        groups_pair_approach(defenders, places, 10, 2, nullptr);
        if (play_dialog_on(ALLY_TALK, entry(defenders, 1).get(), 0, -1, true)) {
            release_players(true);
            start_crowd(0);
            r.m_step = 2;
        }
        break;
    case 2:
        if (waves(r) && r.m_step == 2) {
            CROWD_STARTED = 0;
            freeze_players(0.6f, true);
            r.m_step = 3;
        }
        break;
    case 3:
        group_approach(worms, player(), -30000, 100, nullptr);
        group_approach(furies, player(), -30000, 100, nullptr);
        groups_pair_approach(defenders, places, 50, 10, nullptr);
        order_approach(defenders.empty() ? Link() : defenders.back(), player(), 150, 100, nullptr);
        if (play_dialog_at(TALK, Vec2(0, -120), 0, 2, 0, 26, 1, 0) &&
            play_dialog_at(TALK, Vec2(0, -120), 3, 5, 0, 3, 1, 0)) {
            if (Profile* p = first_profile())
                if (Script_ID* hall = p->find_script(KADISH_HALL)) hall->m_state = 1;
            r.m_step = 4;
        }
        break;
    case 4:
        score_it(NEXT, 2.5f);
        break;
    case LOST:
        STAGE_FAILED = true;
        break;
    default:
        break;
    }
}

} // namespace

void scene_gates(Script_ID& record) {
    if (!LEVEL_INIT) build();
    confine_fighter(player().get(), true);
    if (defenders.size() >= 2) confine_fighter(defenders[1].get(), true);
    if (record.m_state == 0) {
        if (veiled_title(dialog_text(dialog_lines::AZID_ROAD_TITLE, 0))) record.m_state = 1;
    } else if (record.m_state == 1) {
        stand(record);
    }
}
