#include "scenario/scene_interface.h"
#include "scenario/campaign/gaiar.h"

// The sophit's night: at nightfall a wooden worm and its rider set out while three figures talk; the
// player must catch up with the rider before the night falls (or, coming from the duel ground, starts
// beside the worm), and then a sophit attacks the worm and must be killed while the rider lives. A load
// that finds the fight due rebuilds worm, rider and player after a veil.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: where worm and rider are made, the worm's first destination, the player's start and the
// player's start when the fight is loaded.
std::vector<Link>& places = LIST9;
// LIST5: the speakers: the three figures, the two speaking objects; entry 5, added later, the rider.
std::vector<Link>& speakers = LIST5;
// LINK7: the worm, also the single entry of LIST13.
Link& worm = LINK7;
std::vector<Link>& worm_list = LIST13;
// LINK12: the sophit, also the single entry of LIST10.
Link& sophit = LINK12;
std::vector<Link>& beasts = LIST10;
// LIST6: the player, where a part adds it.
std::vector<Link>& player_list = LIST6;
// INT1: 1 while the alert of the sophit's approach has sounded, until it has gone far again.
int& alerted = INT1;
// EXTRA_VOLUME: the level of the night's music.
float& music_level = EXTRA_VOLUME;

constexpr int RIDER_ENTRY = 5;
constexpr int DUEL_GROUND_SCENE = 202;
constexpr int SETTING_OUT_DIALOG = 31, NIGHT_DIALOG = 32, STORY_DIALOG = 33, TITLE_DIALOG = 177,
              CAPTION_DIALOG = 46;
// The night falls: the player's line is said after half past nine, the chance is missed after ten.
constexpr float LATE = 21.5f, NIGHTFALL = 22.0f;

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Node* speaker(size_t i) {
    return entry(speakers, i).get();
}
Node* rider() {
    return speaker(RIDER_ENTRY);
}
Node* first_player() {
    return g_players.empty() ? nullptr : g_players.front().m_creature.get();
}
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}

void build(Script_ID& r) {
    for (int64_t id : {night_plain::WORM_PLACE, night_plain::FIRST_DESTINATION, night_plain::PLAYER_START,
                       night_plain::FIGHT_START})
        places.emplace_back(level_object(id));
    speakers.emplace_back(find_human_set_character(night_plain::FIGURE_0, 4));
    speakers.emplace_back(find_human_set_character(night_plain::FIGURE_1, 1));
    speakers.emplace_back(find_human_set_character(night_plain::FIGURE_2, 6));
    speakers.emplace_back(level_object(night_plain::SPEAKER_3));
    speakers.emplace_back(level_object(night_plain::SPEAKER_4));
    show_dialog_panel(0.76f, true, 0, "decor_strip_01", nullptr);
    g_camera = link_position(entry(speakers, 0));
    // Coming from the duel ground, the player starts beside the worm.
    Profile* profile = first_profile();
    const Script_ID* duel_ground = profile ? profile->find_script(DUEL_GROUND_SCENE) : nullptr;
    if (duel_ground && duel_ground->m_state != 0 && r.m_state < 2) r.m_state = 1;
    DAY_TIME = r.m_state < 2 ? 21 : 22;
    if (profile) {
        profile->start_stage();
        profile->m_stage_count = std::max(profile->m_stage_count, 4);
    }
    NEXT_LEVEL = "GAIAR_invasion.seria";
    LEVEL_INIT = true;
}

void make_worm_and_rider() {
    const Vec2 at = link_position(entry(places, 0));
    // The worm and its rider stand on the players' side, so the players' weapons and the enemies' orders
    // treat them as the players' own.
    Human* figure = make_human_figure(at, 0, 2);
    if (figure) {
        figure->m_belongs = PLAYERS_FACTION;
        figure->m_arm = 111;
    }
    speakers.resize(RIDER_ENTRY);
    speakers.emplace_back(figure);
    worm.set(make_wooden_worm_boss(at, PLAYERS_FACTION, 30.0f, figure, nullptr, 111, 111, 0, 0, 178, 5, 1));
    worm_list.push_back(worm);
}

void make_the_sophit() {
    Vec2 v(0, -1500);
    v.rotate(random_float(0.2f, 0.6f));
    const Vec2 at = link_position(worm) + v;
    sophit.set(make_sophit(at, random_float(0.65f, 0.7f), 1.5f, 0.75f, 0.1f, 1.0f));
    beasts.push_back(sophit);
}

// The player's machine from the player file, at the point; it joins the players and, when asked, the
// scene's list.
Node* load_player_at(const Vec2& at, bool listed) {
    Node* player = g_fighter_hooks.load_player
                       ? g_fighter_hooks.load_player(at, first_profile(), nullptr, true, true, 0)
                       : nullptr;
    if (!player) return nullptr;
    g_players.push_back(PlayerRow{Link(player)});
    if (listed) player_list.emplace_back(player);
    return player;
}

void start_fight(Script_ID& r) {
    release_players(true);
    start_crowd(0);
    make_the_sophit();
    r.m_state = 2;
}

void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_line = 0;
}

bool speak(int dialog, Node* who, int first, int last, bool camera = true) {
    return play_dialog_on(dialog, who, first, last, camera, 0, 0, 0);
}

// The figures' talk before the worm sets out.
bool story() {
    return speak(STORY_DIALOG, speaker(0), 0, 5) && speak(STORY_DIALOG, speaker(1), 6, 9) &&
           speak(STORY_DIALOG, speaker(0), 10, 13) && speak(STORY_DIALOG, speaker(1), 13, 18) &&
           speak(STORY_DIALOG, speaker(0), 18, -1);
}

// The talk as the worm sets out; the last speech of object 3 only when the player is still to come.
bool setting_out(bool with_last) {
    const bool said =
        speak(SETTING_OUT_DIALOG, speaker(4), 0, 1) && speak(SETTING_OUT_DIALOG, rider(), 1, 2) &&
        speak(SETTING_OUT_DIALOG, speaker(1), 2, 3) && speak(SETTING_OUT_DIALOG, speaker(2), 3, 4) &&
        speak(SETTING_OUT_DIALOG, speaker(4), 4, 5) && speak(SETTING_OUT_DIALOG, speaker(1), 5, 6);
    return said && (!with_last || speak(SETTING_OUT_DIALOG, speaker(3), 6, 8));
}

// The opening shared by parts 0 and 1: two veils over the title, the march's title, the talk, the worm
// sets out. True once the talk as it sets out is over.
bool opening(Script_ID& r, bool beside_the_worm) {
    switch (r.m_step) {
    case 0:
    case 1: {
        play_dialog_at(TITLE_DIALOG, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        const DialogLines& veil = r.m_step == 0 ? dialog_lines::NIGHT_OPENING : dialog_lines::NIGHT_CHAPTER;
        if (overlay_text_step(dialog_text(veil, 0).c_str(), 3.0f, "black", false)) {
            rewind(TITLE_DIALOG);
            r.m_step += 1;
        }
        return false;
    }
    case 2: {
        const bool shown =
            overlay_text_step(dialog_text(dialog_lines::NIGHT_TITLES, 0).c_str(), 3.0f, "black", true);
        play_dialog_at(CAPTION_DIALOG, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (shown) {
            if (SX* sx = SX::instance())
                sx->play_at(15, night_plain::MUSIC, scene_root_first(), 100, 1.0f, &music_level, nullptr,
                            &g_effect_volume, true, true);
            r.m_step = 3;
        }
        return false;
    }
    case 3:
        approach_up(music_level, 1, 0.25f, g_game_dt);
        if (story()) {
            make_worm_and_rider();
            if (beside_the_worm) load_player_at(link_position(entry(places, 0)) - Vec2(400, 0), false);
            r.m_step = 4;
        }
        return false;
    case 4:
        approach_up(music_level, 1, 0.25f, g_game_dt);
        group_go_for(worm_list, entry(places, 1), 5, 1);
        return setting_out(!beside_the_worm);
    default:
        return false;
    }
}

void catch_up(Script_ID& r) {
    if (r.m_step < 5) {
        if (opening(r, false)) {
            if (Node* player = load_player_at(link_position(entry(places, 2)), true))
                if (Body* body = as_body(player)) body->m_level = 6;
            r.m_step = 5;
        }
        return;
    }
    if (r.m_step != 5) return;
    approach_down(music_level, 0, 0.1f, g_game_dt);
    group_go_for(worm_list, entry(places, 1), 5, 1);
    group_go_for(player_list, entry(places, 0), 1000, 2);
    if (!speak(NIGHT_DIALOG, speaker(2), 0, 1) || !speak(NIGHT_DIALOG, speaker(4), 1, 3)) return;
    if (DAY_TIME > LATE && !speak(NIGHT_DIALOG, entry(player_list, 0).get(), 3, 4)) return;
    if (DAY_TIME > NIGHTFALL) {
        if (overlay_fade_step(3.0f, "black")) {
            r.m_state = 2;
            set_level_to_load("GAIAR_sophit.seria");
        }
    } else if (creature_distance(rider(), first_player()) < 400) {
        start_fight(r);
    }
}

void beside(Script_ID& r) {
    if (opening(r, true)) {
        start_fight(r);
        r.m_step = 5;
    }
}

// One frame of the fight. The steps are assigned in order, so a later one wins: a rider lost in the frame
// the sophit dies still wins the fight.
void fight(Script_ID& r) {
    show_title_card(dialog_text(dialog_lines::ARENA_TITLE, 0), Vec2(0, -180), 1.7f);
    approach_down(music_level, 0, 0.5f, g_game_dt);
    if (!rider()) {
        show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
        CROWD_STARTED = 0;
        freeze_players(0.6f, true);
        close_title_card();
        r.m_step = 7;
    }
    if (speak(NIGHT_DIALOG, first_player(), 4, 5)) speak(NIGHT_DIALOG, rider(), 5, 6, false);
    group_go_for(worm_list, entry(places, 2), 1000, 1);
    group_approach(beasts, worm, 80, 2, nullptr);
    set_arena_square(rider(), 1300);
    confine_fighter(first_player(), true);
    if (sophit.get()) {
        const float apart = creature_distance(sophit.get(), worm.get());
        if (alerted == 0 && apart < 500) {
            if (SX* sx = SX::instance())
                sx->play_at(5, sx->pick_variant("voice_alert_01").c_str(), worm.get(), 100,
                            random_float(0.9f, 1.1f), nullptr, nullptr, &g_effect_volume, false, false);
            alerted = 1;
        } else if (alerted == 1 && apart > 600) {
            alerted = 0;
        }
    }
    if (!prune_wave(beasts, Link(first_player()), false, 100, false)) {
        show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
        reset_arena_bounds();
        freeze_players(0.6f, true);
        if (Profile* p = first_profile())
            p->add_biography(5, 1, dialog_text(dialog_lines::NIGHT_BIOGRAPHY, 0),
                             dialog_text(dialog_lines::NIGHT_BIOGRAPHY, 1));
        if (SX* sx = SX::instance())
            sx->play_at(17, "crowd_medium_win_04", scene_root_first(), 100, 1.0f, nullptr, nullptr,
                        &g_effect_volume2, false, false);
        CROWD_STARTED = 0;
        close_title_card();
        r.m_step = 6;
    }
}

void fight_part(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool shown =
            overlay_text_step(dialog_text(dialog_lines::NIGHT_TITLES, 0).c_str(), 3.0f, "black", true);
        play_dialog_at(CAPTION_DIALOG, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (!shown) break;
        make_worm_and_rider();
        load_player_at(link_position(entry(places, 3)), true);
        release_players(true);
        start_crowd(0);
        make_the_sophit();
        r.m_step = 5;
        break;
    }
    case 5:
        fight(r);
        break;
    case 6:
        group_approach(player_list, Link(rider()), 80, 1000, nullptr);
        group_go_for(worm_list, entry(places, 2), 1000, 1);
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step() && score_it("GAIAR_invasion.seria", 5.0f)) r.m_state = 1;
        break;
    case 7:
        group_go_for(worm_list, entry(places, 2), 1000, 1);
        if (speak(NIGHT_DIALOG, first_player(), 8, -1) &&
            show_big_letters(dialog_text(dialog_lines::DEFEAT_LETTERS, 0), Vec2(0, 0), 3.0f, true) &&
            overlay_fade_step(3.0f, "black"))
            set_level_to_load("GAIAR_sophit.seria");
        break;
    default:
        break;
    }
}

} // namespace

void scene_sophit(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    g_excitement = 100;
    crowd_rhythm(100);
    if (record.m_state == 1) order_approach(Link(first_player()), worm, 300, 5, nullptr);
    switch (record.m_state) {
    case 0:
        catch_up(record);
        break;
    case 1:
        beside(record);
        break;
    case 2:
        fight_part(record);
        break;
    default:
        break;
    }
}
