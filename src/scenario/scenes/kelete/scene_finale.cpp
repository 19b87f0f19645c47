#include "scenario/scene_interface.h"
#include "scenario/campaign/kelete.h"

// The finale: the machine boss stands pinned at its post. On the road the companion came along (the
// senehirim's record is not 0) the boss speaks briefly and the fight begins; on the other road it makes
// its long speech and asks: yes ends the campaign without a fight (the peaceful titles), no starts the
// fight. The won fight goes into the biography, the closing lines play in slow motion, and the titles of
// the won fight follow. A later load with the record at the fight goes straight into it.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: [0] the player's start on the first visit, [1] the boss's post.
std::vector<Link>& places = LIST9;
// LIST8: [0] the player's start on later visits, where it is sent at first.
std::vector<Link>& later_places = LIST8;
// LIST5: the boss, the wave of the fight.
std::vector<Link>& wave = LIST5;
// LINK7: the boss.
Link& boss = LINK7;
// LINK12 and LIST6: the companion, on the companion's road.
Link& companion = LINK12;
std::vector<Link>& companions = LIST6;
// LINK11: never set here; the companion's draw-order neighbour (none).
Link& companion_neighbour = LINK11;
// INT1: the senehirim's record's part: not 0 on the companion's road.
int& companion_road = INT1;
// FLOAT1: the boss's waking timer.
float& waking = FLOAT1;

constexpr int SENEHIRIM_SCENE = 280, COMPANION_CHARACTER = 21;
constexpr int ENEMY_FACTION = 1, WAITING_FACTION = 5;
constexpr int TITLE_DIALOG = 177, CAPTION_TAIL = 46, SPEECH = 78, BOSS_FIGHTS = 98, SHORT_TALK = 105,
              ARRIVAL = 106, CLOSING = 121;
constexpr int QUESTION_LINE = 61;
constexpr int ANSWER_YES = 2, ANSWER_NO = 4;
constexpr int STAGE_COUNT = 22;
constexpr float MEETING_RANGE = 450, WAKING_SECONDS = 40, SLOWEST = 0.6f;
constexpr int BIOGRAPHY_TYPE = 5, BIOGRAPHY_VALUE = 6;
constexpr const char* WON_TITLES = "TITRI1.seria";
constexpr const char* PEACE_TITLES = "TITRI2.seria";

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Link player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}
void sound(int category, const char* name, float volume, bool loop) {
    if (SX* sx = SX::instance())
        sx->play_at(category, name, scene_root_first(), volume, 1.0f, nullptr, nullptr, &g_effect_volume,
                    loop, false);
}

void build(Script_ID& r) {
    places.clear();
    later_places.clear();
    wave.clear();
    companions.clear();
    places.emplace_back(level_object(kelete_finale::FIRST_START));
    places.emplace_back(level_object(kelete_finale::BOSS_POST));
    later_places.emplace_back(level_object(kelete_finale::LATER_START));
    const Vec2 start = link_position(r.m_state == 0 ? entry(places, 0) : entry(later_places, 0));
    if (Node* machine = g_fighter_hooks.load_player
                            ? g_fighter_hooks.load_player(start, first_profile(), nullptr, true, true, 1)
                            : nullptr) {
        g_players.push_back(PlayerRow{Link(machine)});
        g_camera_watch[0].set(machine);
    }
    if (Polypod* made = make_machine_boss(link_position(entry(places, 1)), ENEMY_FACTION, 1.0f, 0.7f, 1.0f)) {
        made->m_belongs = WAITING_FACTION;
        // It waits at its post until the fight: its own side is hostile to the players' in this game's
        // factions, and a boss free to act would shoot the player down during its own speech.
        made->input_lock = 1;
        wave.emplace_back(made);
        boss.set(made);
    }
    sound(17, kelete_finale::SOUNDS[0], 50, true);
    Profile* profile = first_profile();
    if (profile) profile->m_stage_count = std::max(profile->m_stage_count, STAGE_COUNT);
    const Script_ID* senehirim = profile ? profile->find_script(SENEHIRIM_SCENE) : nullptr;
    if (senehirim) companion_road = senehirim->m_state;
    if (companion_road != 0) {
        PM* pm = PM::instance();
        if (NPC* friend_ = spawn_character(link_position(player()) + Vec2(60, 60),
                                           pm ? pm->find_character(COMPANION_CHARACTER) : nullptr, true,
                                           companion_neighbour.get(), true)) {
            // On the players' side from the start and through the fight: a companion in a clan's
            // faction would turn on the player as the fight begins.
            stand_with_players(friend_);
            friend_->set_max_health(30);
            companion.set(friend_);
            companions.emplace_back(friend_);
        }
    }
    LEVEL_INIT = true;
}

// The boss turns on the player: the crowd, the players let go, the boss asleep for its first 40 s.
void start_fight() {
    start_crowd(0);
    Body* b = as_body(boss.get());
    if (b) b->m_belongs = ENEMY_FACTION;
    release_players(true);
    if (b) {
        waking = WAKING_SECONDS;
        if (Creature* c = as_creature(b)) c->input_lock = 1;
    }
}

void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_line = 0;
}

bool speak(int dialog, Node* who, int first, int last) {
    return play_dialog_on(dialog, who, first, last, true, 0, 0, 0);
}

// The boss's short word on the companion's road, and the companion's cry.
bool short_talk() {
    Node* b = boss.get();
    Node* p = player().get();
    return speak(SHORT_TALK, b, 0, 1) && speak(SHORT_TALK, p, 1, 4) && speak(SHORT_TALK, b, 4, 6) &&
           play_dialog_at(SHORT_TALK, Vec2(0, -100), 6, -1, 0, 21, 1, 0);
}

// The long speech of the other road, boss and player in turn, then the narrator's lines.
bool long_speech() {
    static constexpr int TURNS[] = {0, 1, 3, 4, 6, 8, 10, 24, 25, 27, 30, 48, 49, 53, 54};
    Node* b = boss.get();
    Node* p = player().get();
    for (size_t i = 0; i + 1 < std::size(TURNS); ++i)
        if (!speak(SPEECH, i % 2 == 0 ? b : p, TURNS[i], TURNS[i + 1])) return false;
    return play_dialog_at(SPEECH, Vec2(0, -100), 54, QUESTION_LINE, 0, 10, 1, 0);
}

// Part 0: the meeting.
void meeting(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        play_dialog_at(TITLE_DIALOG, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (overlay_text_step(dialog_text(dialog_lines::FINALE_CHAPTER, 0).c_str(), 3.0f, "black", false)) {
            rewind(TITLE_DIALOG);
            r.m_step = 1;
        }
        break;
    case 1:
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (overlay_text_step(dialog_text(dialog_lines::FINALE_CAPTION, 0).c_str(), 3.0f, "black", true))
            r.m_step = 2;
        break;
    case 2: {
        order_go_for(player(), entry(later_places, 0), 5, 2);
        Node* p = player().get();
        Node* b = boss.get();
        // Far from the boss the way to it runs in slow motion, set again every frame.
        if (p && b && creature_distance(p, b) >= MEETING_RANGE) {
            CORE_TIMEWRAP = 0.7f;
            g_slowmo_timer = 2;
            break;
        }
        if (companion_road != 0) {
            if (short_talk()) {
                start_fight();
                r.m_state += 1;
                r.m_step = 3;
            }
            break;
        }
        if (!long_speech()) break;
        const int answer = ask_dialog_on(SPEECH, b, QUESTION_LINE, -1, true);
        if (answer == ANSWER_YES)
            r.m_step = 5;
        else if (answer == ANSWER_NO)
            r.m_step = 3;
        break;
    }
    case 3:
        order_approach(player(), entry(later_places, 0), 30, 5, nullptr);
        if (speak(ARRIVAL, player().get(), 0, -1)) {
            start_fight();
            r.m_state += 1;
            r.m_step = 3;
        }
        break;
    case 5:
        order_approach(player(), entry(places, 1), 30, 5, nullptr);
        if (overlay_fade_step(5.0f, "black")) set_level_to_load(PEACE_TITLES);
        break;
    default:
        break;
    }
}

// Part 1: the fight, then the closing lines in slow motion.
void fight(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (overlay_text_step(dialog_text(dialog_lines::FINALE_CAPTION, 0).c_str(), 3.0f, "black", true)) {
            start_fight();
            r.m_step = 3;
        }
        break;
    case 3: {
        if (waking > 0)
            waking -= g_game_dt;
        else if (Creature* c = as_creature(boss.get()))
            c->input_lock = 0;
        g_excitement = 100;
        if (!speak(BOSS_FIGHTS, entry(wave, 0).get(), 0, -1)) break;
        if (prune_wave(wave, player(), true, 100, false)) break;
        for (Link& l : wave)
            if (Body* b = as_body(l.get())) b->destroy();
        freeze_players(0.6f, true);
        if (Profile* profile = first_profile())
            profile->add_biography(BIOGRAPHY_TYPE, BIOGRAPHY_VALUE,
                                   dialog_text(dialog_lines::FINALE_BIOGRAPHY, 0),
                                   dialog_text(dialog_lines::FINALE_BIOGRAPHY, 1));
        if (SX* sx = SX::instance())
            sx->play_at(1, kelete_finale::SOUNDS[1], scene_root_first(), 100, 1.0f, nullptr, nullptr,
                        &g_effect_volume, false, false);
        r.m_step = 4;
        break;
    }
    case 4:
        if (CORE_TIMEWRAP > SLOWEST) CORE_TIMEWRAP -= 0.5f * g_game_dt;
        g_slowmo_timer = 1;
        order_approach(player(), entry(places, 1), 30, 5, nullptr);
        if (speak(CLOSING, player().get(), 0, -1) && overlay_fade_step(3.0f, "black"))
            set_level_to_load(WON_TITLES);
        break;
    default:
        break;
    }
}

} // namespace

void scene_finale(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    if (Node* c = companion.get()) {
        order_approach(companion, player(), 150, 5, nullptr);
        confine_fighter(c, true);
    }
    confine_fighter(player().get(), true);
    crowd_rhythm(60);
    // The boss stays pinned to its post.
    if (Body* b = as_body(boss.get())) b->position() = b->old_position() = link_position(entry(places, 1));
    switch (record.m_state) {
    case 0:
        meeting(record);
        break;
    case 1:
        fight(record);
        break;
    default:
        break;
    }
}
