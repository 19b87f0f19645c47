#include "scenario/scene_interface.h"
#include "scenario/campaign/melka.h"

// MELKA's night pit. The player's machine, a new one, is tethered to a post while the night falls. In
// the first part the beasts come out one after another as the time of day runs on, while a clock counts
// down, and the bout is won when every beast is dead; in the second one large beast comes with a health
// bar, the guards call out when it comes close, and it leaves a reward when it dies. Leaving the pit
// destroys the player's machine. The scene never changes its own part: the evening terrace does.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the post (camera start, player start and tether), a second anchor looked up only, the centre the
// beasts are released from.
std::vector<Link>& places = LIST9;
// LIST5: the beasts.
std::vector<Link>& beasts = LIST5;
// LINK12: the large beast of the second part.
Link& large_beast = LINK12;
// INT1: 1 once the alarm has sounded, 0 again when the large beast is farther than 400.
int& alarmed = INT1;

constexpr int MACHINE_WEAPON = 227;
constexpr int REWARD_ITEM = 29;
constexpr int NIGHT_TALK = 188;
constexpr uint32_t CLOCK_COLOUR = 0xFF74CD24;
constexpr float CLOCK_SECONDS = 50;
// The evening the pit starts in, when the gate opens and when the crowd cheers, in hours.
constexpr float NIGHTFALL = 22.05f, GATE_TIME = 22.1f, CHEER_TIME = 22.15f;
// One more beast is released for each twentieth of an hour past ten o'clock.
constexpr float BEASTS_PER_HOUR = 3;
constexpr float ALARM_NEAR = 350, ALARM_FAR = 400;
// The large beast is held down to this height.
constexpr float LOWEST = 1000;
constexpr const char* PIT3_LEVEL = "MELKA_pit3.seria";
constexpr const char* TRAINING_LEVEL = "MELKA_training.seria";

Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}

// The scene's first object, the source of the sounds heard all over the pit.
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}

void sound(int category, const char* name) {
    if (SX* sx = SX::instance())
        sx->play_at(category, name, scene_root_first(), 100, 1.0f, nullptr, nullptr, &g_effect_volume, false,
                    false);
}

void build() {
    places.clear();
    beasts.clear();
    for (int64_t id : {night_pit::POST, night_pit::SECOND_ANCHOR, night_pit::RELEASE_CENTRE})
        places.emplace_back(level_object(id));
    g_camera = link_position(entry(places, 0));
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    // A new machine in both parts; it is the one written to the player file.
    if (PC* player = Create_player(g_camera, first_profile(), MACHINE_WEAPON, 0, 0, nullptr, 0, 1, 1)) {
        g_players.push_back(PlayerRow{Link(player)});
        player->m_savable = true;
    }
    DAY_TIME = NIGHTFALL;
    if (Profile* p = first_profile()) {
        p->start_stage();
        p->m_stage_count = std::max(p->m_stage_count, 6);
    }
    LEVEL_INIT = true;
}

// The player's machine tied to the post by a long rope.
void tether() {
    Node* post = entry(places, 0).get();
    Node* player = first_player().get();
    if (!post || !player) return;
    player->create_joint(player, post, 3, 10.0f, 0, 1.0f, 0, 0, 0, 0, 0, 0, 0, 999, true, 1000000.0f, false,
                         "", false);
}

// Leaving the pit destroys the player's machine at once.
void out_of_bounds() {
    if (Body* player = as_body(first_player().get()); player && !is_in_arena(player, true)) player->destroy();
}

// True once every beast is dead.
bool beasts_dead() {
    return !prune_wave(beasts, first_player(), false, 100, false);
}

Vec2 release_point(float turn) {
    Vec2 off(100, 0);
    off.rotate(turn);
    return link_position(entry(places, 2)) + off;
}

bool victory_show() {
    show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
    return victory_step();
}

// The pit at nightfall: the gate opens, the crowd cheers, and beasts come out as the night goes on.
void nightfall(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        REMARK_FACTOR = 1.5f;
        play_dialog_at(NIGHT_TALK, Vec2(0, -80), 0, -1, 0, 28, 4, 0);
        if (overlay_text_step(dialog_text(dialog_lines::NIGHT_PIT_CAPTION, 0).c_str(), 3.0f, "black", true)) {
            NEXT_LEVEL = PIT3_LEVEL;
            release_players(true);
            start_crowd(0);
            tether();
            r.m_step = 1;
        }
        break;
    case 1:
        if (DAY_TIME > GATE_TIME) {
            sound(2, "gate_01");
            REMARK_FACTOR = 0;
            r.m_step = 2;
        }
        break;
    case 2:
        if (DAY_TIME > CHEER_TIME) {
            sound(2, "crowd_medium_win_04");
            REMARK_FACTOR = 1.0f;
            r.m_step = 3;
        }
        break;
    case 3: {
        crowd_rhythm(g_excitement);
        const bool time_up =
            show_clock(CLOCK_SECONDS, dialog_text(dialog_lines::PIT_CLOCK, 0), int(CLOCK_COLOUR));
        // The dead count until the wave check takes them out of the list.
        if ((DAY_TIME - 22) * BEASTS_PER_HOUR > float(beasts.size())) {
            const Vec2 at = release_point(random_float(0, 3));
            beasts.emplace_back(make_sophit(at, random_float(0.2f, 0.45f), 0.6f, 1.0f, 1.0f, 1.0f));
        }
        out_of_bounds();
        prune_wave(beasts, first_player(), false, 100, false);
        if (time_up) r.m_step = 4;
        break;
    }
    case 4:
        out_of_bounds();
        if (beasts_dead()) {
            show_dialog_panel(0.75f, false, 1.0f, "decor_strip_01", nullptr);
            r.m_step = 5;
        }
        break;
    case 5:
        if (victory_show()) score_it(PIT3_LEVEL, 5.0f);
        break;
    default:
        break;
    }
}

// The large beast's health bar sits on the body its first joint holds.
Body* bar_body(Node* beast) {
    for (Joint* j : beast->m_joints) {
        Node* other = j->m_a.get() == beast ? j->m_b.get() : j->m_a.get();
        return as_body(other);
    }
    return nullptr;
}

void alarm() {
    Node* beast = large_beast.get();
    Node* player = first_player().get();
    if (!beast || !player) return;
    const float apart = creature_distance(beast, player);
    if (alarmed == 0 && apart < ALARM_NEAR) {
        if (SX* sx = SX::instance())
            sx->play_at(5, sx->pick_variant("voice_alert_01").c_str(), player, 100, random_float(0.8f, 1.2f),
                        nullptr, nullptr, &g_effect_volume, false, false);
        alarmed = 1;
    } else if (alarmed == 1 && apart > ALARM_FAR) {
        alarmed = 0;
    }
}

// The large beast: its height held, the alarm, the pit's bounds, and its death.
void large_beast_part(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool shown = veiled_caption(dialog_text(dialog_lines::LARGE_BEAST_CAPTION, 0));
        if (shown) r.m_step = 1;
        break;
    }
    case 1: {
        CROWD_MUSIC = "action_boss";
        CROWD_BPM = 120;
        FAME_EFFECT = 2.0f;
        start_crowd(0);
        NEXT_LEVEL = TRAINING_LEVEL;
        release_players(true);
        tether();
        Polypod* beast = make_sophit(release_point(0), random_float(0.75f, 0.8f), 0.8f, 1.0f, 0.5f, 0.1f);
        large_beast.set(beast);
        if (beast) {
            beasts.emplace_back(beast);
            show_extra_hp_bar(bar_body(beast));
        }
        r.m_step = 2;
        break;
    }
    case 2:
        crowd_rhythm(100);
        update_extra_hp_bar();
        if (Body* beast = as_body(large_beast.get()); beast && beast->position().y > LOWEST) {
            beast->position().y = LOWEST;
            beast->old_position().y = LOWEST;
        }
        alarm();
        out_of_bounds();
        if (beasts_dead()) {
            sound(1, "gong");
            sound(5, "crowd_arena_win_01");
            give_bonus(REWARD_ITEM, first_profile());
            show_dialog_panel(0.75f, false, 1.0f, "decor_strip_01", nullptr);
            r.m_step = 3;
        }
        break;
    case 3:
        if (victory_show()) score_it(TRAINING_LEVEL, 5.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_night_pit(Script_ID& record) {
    if (!LEVEL_INIT) build();
    switch (record.m_state) {
    case 0:
        nightfall(record);
        break;
    case 1:
        large_beast_part(record);
        break;
    default:
        // A part the scene does not have: the pit is built and nothing more happens.
        break;
    }
}
