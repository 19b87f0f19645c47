#include "scenario/scene_interface.h"
#include "scenario/campaign/kadish.h"

// KADISH's dawn terrace: in the arrival (part 0) the speaker and four figures talk while the figures
// take their places; in the duel (part 1) the player fights the hall's elder (character 12) to music,
// the two trade taunts as the elder's health fails, and once the elder is beaten a cage drops over the
// whole screen before the score screen leads on to the departure.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the posts: 0 the player's, 1 the opponent's, 2 the figures' meeting point, 3 their post.
std::vector<Link>& posts = LIST9;
// LIST4: 0 the speaker.
std::vector<Link>& speakers = LIST4;
// LIST10: the four figures.
std::vector<Link>& figures = LIST10;
// LIST5: the opponent, while the fight goes on.
std::vector<Link>& opponents = LIST5;
// LINK12: the opponent, held after the fight has dropped it.
Link& held_opponent = LINK12;
// LINK7: the cage's frame.
Link& cage_frame = LINK7;
// FLOAT3: the duel music's level.
float& music_level = FLOAT3;
// FLOAT1: seconds left before the score screen, once the cage has dropped.
float& cage_wait = FLOAT1;

constexpr const char* NEXT = "KADISH_senehirim.seria";
constexpr int ELDER = 12;
constexpr int TAUNTS = dialog_lines::WIND_TAUNTS.dialog;
constexpr float W = float(LOGICAL_WIDTH), H = float(LOGICAL_HEIGHT);

Link player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Link post(size_t i) {
    return i < posts.size() ? posts[i] : Link();
}
Node* speaker() {
    return speakers.empty() ? nullptr : speakers[0].get();
}
bool say(int dialog, Node* who, int first, int last) {
    return play_dialog_on(dialog, who, first, last, true, 0, 0, 0);
}
void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_line = 0;
}
Node* first_object() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}
void play_sound(int category, const char* name, Node* source, float* level, float* volume, bool loop) {
    if (SX* sx = SX::instance())
        sx->play_at(category, name, source, 100, 1.0f, level, nullptr, volume, loop, false);
}

void build() {
    constexpr int64_t POSTS[] = {kadish_wind::PLAYER_POST, kadish_wind::OPPONENT_POST,
                                 kadish_wind::MEETING_POINT, kadish_wind::FIGURES_POST};
    for (int64_t id : POSTS) posts.emplace_back(level_object(id));
    speakers.emplace_back(level_object(kadish_wind::SPEAKER));
    for (int64_t id : kadish_wind::FIGURES) {
        Node* figure = level_object(id);
        figures.emplace_back(figure);
        if (Body* b = as_body(figure)) b->m_layer = 64;
    }
    if (Node* p =
            g_fighter_hooks.load_player
                ? g_fighter_hooks.load_player(link_position(post(0)), first_profile(), nullptr, true, true, 1)
                : nullptr)
        g_players.push_back(PlayerRow{Link(p)});
    PM* pm = PM::instance();
    if (NPC* elder = spawn_character(link_position(post(1)), pm ? pm->find_character(ELDER) : nullptr, true,
                                     nullptr)) {
        opponents.emplace_back(elder);
        held_opponent.set(elder);
    }
    DAY_TIME = 5;
    spawn_clouds();
    spawn_rays(0, 0, 100, 0.3f);
    start_crowd(0);
    if (Profile* p = first_profile()) {
        p->start_stage();
        if (p->m_stage_count < 16) p->m_stage_count = 16;
    }
    LEVEL_INIT = true;
}

// The figures go to P, the i-th within 20 + spread x i at weight `weight` - 2i; in the duel a figure
// that has left the arena is removed first.
void figures_go(size_t at, float spread, float weight, bool duel) {
    for (size_t i = 0; i < figures.size(); ++i) {
        Body* figure = as_body(figures[i].get());
        if (duel && figure && !is_in_arena(figure, true)) {
            sg_kill(figure);
            continue;
        }
        order_approach(figures[i], post(at), 20 + spread * float(i), weight - 2 * float(i), nullptr);
    }
}

// The caption of the duel's veil with the hint under it; true once shown.
bool duel_veil() {
    const bool done =
        overlay_text_step(dialog_text(dialog_lines::WIND_CAPTION, 0).c_str(), 3.0f, "black", true);
    play_dialog_at(46, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
    return done;
}
void after_veil() {
    g_bloom_opacity = 0.6f;
    announce_player(0, false);
}

// The taunts follow the elder's failing health; each waits for the one before it.
void taunts() {
    Node* me = player().get();
    if (opponents.empty() || !me) return;
    Body* elder = as_body(opponents.back().get());
    if (!elder) return;
    const float f = elder->health_fraction(0);
    Node* x = elder;
    (void)(f < 0.6f && say(TAUNTS, me, 0, 1) && say(TAUNTS, x, 1, 2) && f < 0.5f && say(TAUNTS, me, 2, 4) &&
           f < 0.4f && say(TAUNTS, me, 4, 5) && say(TAUNTS, x, 5, 7) && f < 0.3f && say(TAUNTS, me, 7, 8) &&
           say(TAUNTS, x, 8, 9) && f < 0.15f && say(TAUNTS, x, 8, -1));
}

// The cage that drops over the whole screen: a falling screen-space frame holding the bars, and a floor
// bar across the lower part of the screen that stops it; drawn over the scene beside the dialog panel.
// The frame, or null when the scene refuses it.
Body* drop_cage() {
    Node* panel = dialog_panel_first_piece();
    auto place = [&](Body* b) {
        if (panel ? sg_insert(b, panel, false) : sg_add(b, 0)) return true;
        delete b;
        return false;
    };
    Body* frame = new Body();
    frame->set_shape(0, -0.65f * H, W, 0.7f * H, 2, 0, -1);
    frame->m_layer = 32;
    frame->m_meta = 4;
    frame->m_gui = true;
    frame->m_spritename = "empty";
    frame->old_position().y -= 30 * g_game_dt;
    frame->load();
    if (!place(frame)) return nullptr;
    play_sound(15, "cage", frame, nullptr, &g_effect_volume, false);

    Body* floor_bar = new Body();
    floor_bar->set_shape(0, 0.35f * H + 40, W, 30, 0, 0, -1);
    floor_bar->m_layer = 32;
    floor_bar->m_spritename = "empty";
    floor_bar->load();
    floor_bar->m_meta = 4;
    floor_bar->m_gui = true;
    place(floor_bar);

    const int columns = int(W) / 60 + 5;
    const int rows = int(0.7f * H / 66 + 1);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const float x = 60.0f * float(c) - W / 2 + 30, y = 66.0f * float(r) - H / 2 + 33;
            Body* bar = new Body();
            bar->set_shape(x, y, 60, 66, 0, 0, -1);
            bar->m_layer = 0;
            bar->m_spritename = "cage_cell_01";
            bar->load();
            frame->add(bar, 0);
            bar->position() = Vec2(x, y);
        }
    return frame;
}

} // namespace

void scene_senehirim_duel(Script_ID& record) {
    if (!LEVEL_INIT) build();
    confine_fighter(player().get(), true);
    crowd_rhythm(g_excitement);
    order_approach(player(), post(0), 30, 5, nullptr);
    const float dt = g_game_dt;
    Script_ID& r = record;
    if (r.m_state == 0) {
        switch (r.m_step) {
        case 0:
            play_dialog_at(177, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
            if (overlay_text_step(dialog_text(dialog_lines::WIND_CHAPTER, 0).c_str(), 3.0f, "black", false)) {
                rewind(177);
                r.m_step = 1;
            }
            break;
        case 1:
            if (duel_veil()) {
                after_veil();
                r.m_step = 2;
            }
            break;
        case 2: {
            order_approach(opponents.empty() ? Link() : opponents[0], post(1), 30, 5, nullptr);
            figures_go(2, 13, 10, false);
            Node* first_figure = figures.empty() ? nullptr : figures[0].get();
            // The step stays 2: the next frame runs the duel's talk.
            if (say(87, speaker(), 0, 6) && creature_distance(first_figure, post(2).get()) < 30 &&
                say(87, first_figure, 6, 11))
                r.m_state = 1;
            break;
        }
        default:
            break;
        }
        return;
    }
    if (r.m_state != 1) return;
    switch (r.m_step) {
    case 0:
        if (duel_veil()) {
            after_veil();
            r.m_step = 2;
        }
        break;
    case 2:
        order_approach(opponents.empty() ? Link() : opponents[0], post(1), 30, 5, nullptr);
        figures_go(3, 5, 50, true);
        if (say(87, speaker(), 11, -1)) {
            NEXT_LEVEL = NEXT;
            release_players(true);
            play_sound(0, "interlude", first_object(), &music_level, &g_music_volume, true);
            r.m_step = 3;
        }
        break;
    case 3:
        figures_go(3, 5, 10, true);
        // The music swells over 40 s.
        if (music_level < 1) music_level = std::min(1.0f, music_level + dt * 0.025f);
        if (prune_wave(opponents, player(), true, 100, false)) {
            taunts();
            break;
        }
        if (Body* elder = as_body(held_opponent.get())) {
            play_sound(1, "shoot_01", first_object(), nullptr, &g_effect_volume, false);
            elder->destroy();
        }
        announce_fight(player().get(), false);
        freeze_players(0.6f, true);
        r.m_step = 4;
        break;
    case 4:
        if (music_level > 0) music_level = std::max(0.0f, music_level - dt * 0.5f);
        if (play_dialog_at(89, Vec2(0, -100), 0, 2, 0, 13, 3, 0) &&
            play_dialog_at(89, Vec2(0, -100), 2, -1, 0, 13, 3, 0)) {
            cage_frame.set(drop_cage());
            cage_wait = 4;
            r.m_step = 5;
        }
        break;
    case 5:
        if (music_level < 1) music_level = std::min(1.0f, music_level + dt);
        if (cage_wait > 0) {
            cage_wait -= dt;
            break;
        }
        score_it(NEXT, 5.0f);
        break;
    default:
        break;
    }
}
