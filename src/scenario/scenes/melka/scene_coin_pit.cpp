#include "scenario/scene_interface.h"
#include "scenario/campaign/melka.h"

// The coin pit. Two titles, then the coin fight: tethered to the post in a fresh machine, the player holds
// out against three scum machines under a rain of coins, one a second into the purse, for up to three
// minutes; the score screen brings the player back for the last bout, against the pit's champion, the
// two machines bound by a garland; won, the road goes back to the bazaar. In the mode of several players
// the pit is an arena where the players fight each other.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST8: anchors 0 to 2 (the opponents' starts, the champion's at 0) and 3 (the player's start).
std::vector<Link>& anchors = LIST8;
// LIST14: the pit's marker, only kept.
std::vector<Link>& kept = LIST14;
// LIST9: the marker again, then the post.
std::vector<Link>& places = LIST9;
// LIST4: the pit master.
std::vector<Link>& speakers = LIST4;
// LIST5: the opponents: three scum machines, or the champion.
std::vector<Link>& opponents = LIST5;
// LINK7: the purse's picture under the coin wheels.
Link& purse_picture = LINK7;
// LINK12: the label of the time fought.
Link& time_label = LINK12;
// FLOAT1: the seconds fought in the coin fight.
float& fought = FLOAT1;
// FLOAT2: the seconds since the last coin fell.
float& since_coin = FLOAT2;
// INT1: 1 once the half-time signal has sounded.
int& half_time_sounded = INT1;

constexpr int TALK = 127;
constexpr const char* OWN_LEVEL = "MELKA_pit3.seria";
constexpr const char* BAZAAR = "MELKA_bazaar.seria";
// The wooden hammer the player fights the champion with.
constexpr int HAMMER = 200;
// The logical screen.
constexpr float SCREEN_W = 800, SCREEN_H = 600;
// The coin fight: its half time, its longest time, the weakness that ends it after half time.
constexpr float HALF_TIME = 30, LONGEST = 180, WEAK = 0.2f;
constexpr uint32_t LABEL_FIRST_HALF = 0xB51105, LABEL_SECOND_HALF = 0x055CB5;

Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}

Node* pit_master() {
    return entry(speakers, 0).get();
}

void tether(PC* player) {
    Body* at = as_body(entry(places, 1).get());
    if (player && at)
        player->create_joint(player, at, 3, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 999, true, 1000000.0f, false, "",
                             false);
}

void build(const Script_ID& r) {
    using namespace coin_pit;
    for (int64_t id : {OPPONENT_STARTS[0], OPPONENT_STARTS[1], OPPONENT_STARTS[2], PLAYER_START})
        anchors.emplace_back(level_object(id));
    kept.emplace_back(level_object(MARKER));
    speakers.emplace_back(find_human_set_character(PIT_MASTER, PIT_MASTER_CHARACTER));
    places.emplace_back(level_object(MARKER));
    places.emplace_back(level_object(POST));
    if (GAME_MODE == 2) {
        line_up_fighters(as_body(anchors[0].get()), 200, nullptr, true, false, 0, 1, 0, 7, 0, 0, 0,
                         "copter_grunt", true);
    } else {
        const Vec2 start = link_position(anchors[3]);
        if (r.m_state < 2) {
            PC* player = Create_player(start, first_profile(), 0, 0, 0, nullptr, 1, 1, 1);
            NPC* scum[3];
            for (size_t i = 0; i < 3; ++i)
                scum[i] =
                    spawn_npc(link_position(anchors[i]), 3, 228, 0, 0, 1, "copter_scum", nullptr, false);
            tether(player);
            for (NPC* e : scum)
                if (e) e->m_level = 0.5f;
            if (player) g_players.push_back(PlayerRow{Link(player)});
            for (NPC* e : scum) opponents.emplace_back(e);
        } else {
            PM* pm = PM::instance();
            NPC* champion =
                spawn_character(link_position(anchors[0]),
                                pm ? pm->find_character(CHAMPION_CHARACTER) : nullptr, true, nullptr, false);
            PC* player = Create_player(start, first_profile(), HAMMER, 0, 0, nullptr, 1, 1, 1);
            if (champion) {
                champion->m_level = 5;
                champion->set_max_health(300);
                // It never stops attacking for spinning.
                champion->m_spin_limit = 300;
                if (player) make_garland(champion, Vec2(0, 0), player, Vec2(0, 0), 5);
                if (champion->m_joints.size() > 1) champion->m_joints.back()->m_fake = 0.7f;
            }
            if (player) g_players.push_back(PlayerRow{Link(player)});
            opponents.emplace_back(champion);
        }
        show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    }
    g_camera = link_position(anchors[0]);
    start_crowd(0);
    if (Profile* p = first_profile()) p->start_stage();
    LEVEL_INIT = true;
}

bool caption(int line) {
    return veiled_caption(dialog_text(dialog_lines::COIN_PIT_CAPTIONS, line));
}

// A title over black with the chronicle's line under it; once it has gone, the line can play again.
bool title(int line) {
    return veiled_title(dialog_text(dialog_lines::COIN_PIT_TITLES, line));
}

bool victory_show() {
    show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
    return victory_step();
}

void wait_tail() {
    group_approach(opponents, entry(anchors, 0), 30, 5, nullptr);
}

void titles(Script_ID& r) {
    if (!title(r.m_step == 0 ? 0 : 1)) return;
    if (r.m_step == 0) {
        r.m_step = 1;
    } else {
        r.m_step = 0;
        r.m_state = 1;
    }
}

// The scene's first object, the source of the sounds heard all over the pit.
Node* first_scene_object() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}

// The crowd's half-time signal, heard all over the pit.
void half_time_signal() {
    SX* sx = SX::instance();
    if (!sx) return;
    sx->play_at(1, coin_pit::CHIME, first_scene_object(), 100, 1.0f, nullptr, nullptr, &g_effect_volume,
                false, false);
    sx->play_at(5, coin_pit::CHEER, first_scene_object(), 100, 1.0f, nullptr, nullptr, &g_effect_volume,
                false, false);
}

// A coin falls into the purse: drawn by band and number, its letter joins the stage's coins, its counter
// rises, and its picture flies up from the purse's corner into the first player's coin wheels.
void drop_coin() {
    const int band = random_int(0, 5);
    const int n = band < 2 ? random_int(1, 10) : band < 4 ? random_int(12, 21) : random_int(22, 30);
    const PitCoin coin = pit_coin(band, n);
    STAGE_COINS += coin.letter;
    if (coin.counter >= 0) STAGE_KILLS[coin.counter] += coin.value;
    Body* picture = new Body();
    const Vec2 corner = Vec2(65, 90) - g_screen_center;
    picture->set_shape(corner.x, corner.y, 20, 20, 1.0f, 1.0f, -1);
    picture->m_ttl = 3;
    picture->m_layer = 0;
    picture->m_ambient = 1;
    picture->m_spritename = coin.sprite;
    picture->load();
    picture->m_gui = true;
    picture->m_dump = picture->m_mass;
    if (!sg_add(picture, 0)) {
        delete picture;
        return;
    }
    picture->old_position().y += 400 * g_game_dt;
    if (Barometer* panel = panel_of(first_profile())) panel->add_incoming_coin(picture);
}

// "m:s" of the seconds fought: whole minutes, then the whole seconds left over, without leading zeros.
std::string minutes_seconds(float seconds) {
    const int whole = std::max(0, int(seconds));
    return std::to_string(whole / 60) + ":" + std::to_string(whole % 60);
}

void show_time() {
    if (time_label.is_null()) {
        Button* label = new Button();
        label->setup(SCREEN_W / 2 - 100, SCREEN_H / 2 - 100, 10, 10, nullptr, nullptr, nullptr, 2, 6.0f,
                     "ALTITUDE", "ALT");
        label->m_color = 0xB5110500;
        label->m_fontblend = 0;
        label->load();
        if (sg_add(label, 0))
            time_label.set(label);
        else
            delete label;
    } else if (Button* label = dynamic_cast<Button*>(time_label.get())) {
        label->m_text = minutes_seconds(fought);
        label->m_color = fought < HALF_TIME ? LABEL_FIRST_HALF : LABEL_SECOND_HALF;
    }
}

void show_purse() {
    if (purse_picture.is_null()) {
        Button* purse = new Button();
        purse->set_shape(65 - SCREEN_W / 2, 133 - SCREEN_H / 2, 68, 98, 0, 0, -1);
        purse->m_gui = true;
        purse->m_spritename = "purse";
        purse->m_opacity = 0;
        purse->load();
        if (sg_add(purse, 0))
            purse_picture.set(purse);
        else
            delete purse;
    } else if (Body* purse = as_body(purse_picture.get()); purse && purse->m_opacity < 1) {
        purse->m_opacity = std::min(1.0f, purse->m_opacity + g_game_dt);
    }
}

// One frame of the coin fight; true in the frame it ends.
bool coin_fight_frame() {
    fought += g_game_dt;
    since_coin += g_game_dt;
    if (!half_time_sounded && fought > HALF_TIME) {
        half_time_sounded = 1;
        half_time_signal();
    }
    Body* machine = as_body(first_player().get());
    if (machine && since_coin > 1) {
        since_coin = 0;
        drop_coin();
    }
    show_time();
    show_purse();
    const bool beaten = !prune_wave(opponents, first_player(), true, 100, false);
    const bool ended = machine && ((machine->health_fraction(0) < WEAK && fought > HALF_TIME) ||
                                   fought > LONGEST || opponents.size() < 2 || beaten);
    if (50 - TIMER > g_excitement) g_excitement = 75 - TIMER;
    for (Link& l : opponents)
        if (Body* e = as_body(l.get())) e->m_level = std::clamp(3 - 0.1f * TIMER, 1.0f, 2.0f);
    groups_pair_approach(opponents, anchors, 30, 5, nullptr);
    return ended;
}

void coin_fight(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (!caption(0)) break;
        FAME_EFFECT = 2.5f;
        r.m_step = 1;
        break;
    case 1:
        if (!play_dialog_on(TALK, pit_master(), 0, 5, true, 0, 0, 0)) break;
        NEXT_LEVEL = OWN_LEVEL;
        release_players(true);
        r.m_step = 2;
        break;
    case 2:
        if (coin_fight_frame()) {
            freeze_players(0.6f, true);
            r.m_step = 3;
        }
        break;
    case 3:
        // Six points and 0.3 point for each second fought.
        STAGE_SCORE = int(float(STAGE_SCORE) + 0.3f * fought + 6);
        r.m_step = 4;
        break;
    case 4:
        groups_pair_approach(opponents, anchors, 30, 1000, nullptr);
        if (!play_dialog_on(TALK, pit_master(), 6, 7, true, 0, 0, 0)) break;
        victory_step();
        if (!show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true)) break;
        if (score_it(OWN_LEVEL, 5.0f)) r.m_state = 2;
        break;
    default:
        break;
    }
}

void champion(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        if (!caption(1)) break;
        NEXT_LEVEL = BAZAAR;
        r.m_step = 1;
        break;
    case 1:
        wait_tail();
        if (!play_dialog_on(TALK, pit_master(), 8, 11, true, 0, 0, 0)) break;
        release_players(true);
        r.m_step = 2;
        break;
    case 2:
        if (prune_wave(opponents, first_player(), true, 100, false)) break;
        freeze_players(0.6f, true);
        r.m_step = 3;
        break;
    case 3:
        if (!victory_show() || !play_dialog_on(TALK, pit_master(), 12, 13, true, 0, 0, 0)) break;
        score_it(BAZAAR, 5.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_coin_pit(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    crowd_rhythm(g_excitement);
    if (GAME_MODE == 2) {
        if (g_players.size() > 1) exit_to_menu_sequence(record, entry(speakers, 0));
        return;
    }
    order_approach(first_player(), entry(anchors, 3), 30, 5, nullptr);
    switch (record.m_state) {
    case 0:
        titles(record);
        break;
    case 1:
        coin_fight(record);
        break;
    case 2:
        champion(record);
        break;
    default:
        // A part the scene does not have: the pit is built and nothing more happens.
        break;
    }
}
