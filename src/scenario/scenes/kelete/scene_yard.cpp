#include "scenario/scene_interface.h"
#include "scenario/campaign/kelete.h"

#include <cmath>

// KELETE's yard above the rift, where the road without the companion begins. The player comes with a new
// machine: the arrival's texts on black under falling petals and roses, then the yard's two figures
// speak while the rift's light brightens. Then the machines rise from the rift in waves; the last carries
// the key-stone on its weapon, and once the stone's power has fired a vortex opens and the score screen
// leads on into the rift. With several players the yard only lines them up for the arena's way back to
// the menu.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST4: the figure dressed as character 4, then the second speaker.
std::vector<Link>& speakers = LIST4;
// LIST9: the player's start, then the rift's light.
std::vector<Link>& places = LIST9;
// LIST8: the line-up's centre and two more anchors.
std::vector<Link>& anchors = LIST8;
// LIST14: a level object looked up and kept.
std::vector<Link>& kept = LIST14;
// LIST6: the machines of the waves, then the carrier.
std::vector<Link>& wave = LIST6;
// LINK7: the arrival: the first petal decor; the fight: the carrier.
Link& first_decor = LINK7;
Link& carrier = LINK7;
// LINK6: the arrival's second petal decor.
Link& second_decor = LINK6;
// LINK12: the carrier's last weapon, which holds the key-stone.
Link& stone_weapon = LINK12;
// INT1: the machines spawned so far, plus one.
int& spawned = INT1;
// INT5: 1 once the key-stone's power has fired.
int& stone_fired = INT5;
// FLOAT1: seconds to the next wave; then the vortex's and the score screen's delays.
float& timer = FLOAT1;
// FLOAT10: the arrival music's live volume.
float& interlude_volume = FLOAT10;

constexpr int ARRIVAL_CAPTION = 177, CAPTION_TAIL = 46, RIFT_TALK = 72, RIFT_VOICE = 73;
constexpr int STONE_BONUS = 41;
constexpr float FIGHTING_HEALTH = 100;
// The voice from below speaks with this portrait on this background.
constexpr int VOICE_PORTRAIT = 10, VOICE_BACKGROUND = 6;
// The host's look in the arrival, and in the arena of several players.
constexpr int HOST_LOOK = 10, HOST_LOOK_ARENA = 11;
// No machine comes once this many have been spawned (plus one); the carrier comes after them.
constexpr int LAST_WAVE = 6;
constexpr float WAVE_SHARE = 0.2941176f, WAVE_PAUSE = 15;
// The rift's light: how bright it starts and rises, how bright the talk waits for, its brightest.
constexpr float LIGHT_START = 1000, LIGHT_RISE = 3000, LIGHT_TALK = 35000, LIGHT_FIGHT = 50000,
                LIGHT_MOST = 100000;
// Where the machines rise from, and the heights under which the rift's floor lifts them.
constexpr float RIFT_Y = 320;
constexpr float VORTEX_DELAY = 5;
const Vec2 TALK_POINT(0, -200);

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}
Body* rift_light() {
    return as_body(entry(places, 1).get());
}
void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_line = 0;
}
void loop_sound(int category, const char* name, float volume, float* level, float* factor, bool forced) {
    if (SX* sx = SX::instance())
        sx->play_at(category, name, scene_root_first(), volume, 1.0f, level, nullptr, factor, true, forced);
}

// The new machine the player arrives with: it is the one written to the player file.
void make_player() {
    PC* player = Create_player(link_position(entry(places, 0)), first_profile(), 0, 0, 0, nullptr, 0, 1, 1);
    if (!player) return;
    g_players.push_back(PlayerRow{Link(player)});
    player->m_savable = true;
    // A fighting machine as a loaded one: the builder leaves a bare creature's health, which would hold
    // the arrival's half health down to a few points.
    player->set_max_health(FIGHTING_HEALTH);
    player->set_health(50);
    player->set_angle(1.57f);
    player->angle() = player->old_angle() = 1.57f;
    player->m_fDensity2 = 0;
    player->m_animation_speed = 0;
    player->m_sound_level = 0;
    player->m_shock = 0.1f;
}

void build(const Script_ID& r) {
    speakers.emplace_back(find_human_set_character(kelete_yard::HOST, kelete_yard::HOST_CHARACTER));
    speakers.emplace_back(level_object(kelete_yard::SECOND_SPEAKER));
    for (int64_t id : {kelete_yard::PLAYER_START, kelete_yard::RIFT_LIGHT})
        places.emplace_back(level_object(id));
    for (int64_t id : {kelete_yard::LINE_UP_CENTRE, kelete_yard::ANCHORS[0], kelete_yard::ANCHORS[1]})
        anchors.emplace_back(level_object(id));
    kept.emplace_back(level_object(kelete_yard::KEPT));
    Creature* host = as_creature(entry(speakers, 0).get());
    if (GAME_MODE == 2) {
        line_up_fighters(as_body(entry(anchors, 0).get()), 200, nullptr, true, false, 0, 1, 0, 7, 0, 0, 0,
                         "copter_grunt", true);
        if (host) host->m_portray = HOST_LOOK_ARENA;
    } else if (GAME_MODE == 0) {
        make_player();
        if (host) host->m_portray = HOST_LOOK;
        if (Body* light = rift_light()) light->m_brightness = LIGHT_START;
        g_camera_watch[0] = first_player();
        spawned = 1;
    }
    if (r.m_state == 0) {
        loop_sound(17, kelete_yard::SOUNDS[0], 75, &interlude_volume, &g_effect_volume2, false);
        interlude_volume = 0.01f;
    }
    loop_sound(17, kelete_yard::SOUNDS[2], 60, nullptr, &g_effect_volume, false);
    timer = 0;
    DAY_TIME = 24;
    if (Profile* p = first_profile()) {
        p->start_stage();
        p->m_stage_count = std::max(p->m_stage_count, 17);
        p->m_episode = dialog_text(dialog_lines::KELETE_EPISODE, 0);
    }
    LEVEL_INIT = true;
}

void shock_player() {
    if (Body* p = as_body(first_player().get())) p->m_shock = 0.1f;
}

// The arrival: two texts on black under petals and roses, then the figures' talk once the light is up.
void arrival(Script_ID& r) {
    const float real_dt = g_real_dt;
    switch (r.m_step) {
    case 0: {
        play_dialog_at(ARRIVAL_CAPTION, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        const std::string text = dialog_text(dialog_lines::YARD_ARRIVAL, 0);
        if (overlay_text_step(text.c_str(), 3.0f, "black", false)) {
            rewind(ARRIVAL_CAPTION);
            r.m_step = 1;
        } else if (first_decor.is_null()) {
            make_caption_decor(first_decor);
        } else {
            rose_shower(first_decor, 0.1f);
        }
        interlude_volume = std::min(interlude_volume + 0.2f * real_dt, 1.0f);
        break;
    }
    case 1: {
        play_dialog_at(ARRIVAL_CAPTION, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        rose_shower(first_decor, 0.2f);
        if (second_decor.is_null()) make_caption_decor(second_decor);
        const std::string text = dialog_text(dialog_lines::YARD_ARRIVAL, 1);
        if (overlay_text_step(text.c_str(), 3.0f, "black", false)) {
            rewind(ARRIVAL_CAPTION);
            sg_kill(first_decor.get());
            sg_kill(second_decor.get());
            shock_player();
            loop_sound(15, kelete_yard::SOUNDS[1], 100, &EXTRA_VOLUME, &g_effect_volume, true);
            r.m_step = 2;
        }
        interlude_volume = std::min(interlude_volume + 0.2f * real_dt, 1.0f);
        break;
    }
    case 2: {
        shock_player();
        interlude_volume = std::max(interlude_volume - 2 * real_dt, 0.0f);
        const Body* light = rift_light();
        if (!light || light->m_brightness <= LIGHT_TALK) break;
        approach_up(EXTRA_VOLUME, 1, 0.1f, g_game_dt);
        if (play_dialog_at(RIFT_TALK, TALK_POINT, 0, 1, 1, 0, 0, 0) &&
            play_dialog_on(RIFT_TALK, first_player().get(), 1, 3, true) &&
            play_dialog_on(RIFT_TALK, entry(speakers, 1).get(), 3, 4, true) &&
            play_dialog_on(RIFT_TALK, entry(speakers, 0).get(), 4, 7, true)) {
            release_players(true);
            r.m_state = 1;
            r.m_step = 2;
        }
        break;
    }
    default:
        break;
    }
}

// The rift's floor lifts the machines that sink, as long as they are armed (y grows downward).
void lift_sinking() {
    for (const Link& l : wave) {
        const Floater* f = as_floater(l.get());
        Body* b = as_body(l.get());
        if (!b || (f && f->m_weapons.empty()) || (!f)) continue;
        const float y = b->position().y;
        const float push = y > 350 ? 10000 : y > 330 ? 5000 : y > 310 ? 2000 : 0;
        if (push > 0) b->add_force(Vec2(0, -b->m_mass * push));
    }
}

// The carrier: a vorgal on a booster whose last weapon carries the key-stone.
void bring_carrier() {
    NPC* booster = spawn_vorgal_booster(Vec2(random_float(-20, 20), RIFT_Y), 2, 1, nullptr);
    if (!booster) return;
    if (!booster->m_weapons.empty()) {
        Weapon* weapon = dynamic_cast<Weapon*>(booster->m_weapons.back().get());
        Bonus* stone = dynamic_cast<Bonus*>(create_bonus(Vec2(0, 0), STONE_BONUS));
        if (weapon && stone && weapon->set_stone(stone)) {
            stone_weapon.set(weapon);
        } else {
            Log::write(0, 3, "ERROR: scene 300: the carrier's weapon takes no key-stone.");
            delete stone;
        }
    }
    carrier.set(booster);
    wave.emplace_back(booster);
}

// One frame of the waves; true once the carrier has come.
bool waves() {
    approach_down(EXTRA_VOLUME, 0, 0.5f, g_game_dt);
    if (spawned < LAST_WAVE && timer <= 0 && wave.size() < 2) {
        const int n = int(std::ceil(float(spawned) * WAVE_SHARE));
        for (int i = 0; i < n; ++i) {
            if (NPC* m = spawn_vorgal_machine(Vec2(random_float(-200, 200), RIFT_Y), random_int(1, 2), 1,
                                              nullptr, 0.4f))
                wave.emplace_back(m);
            spawned += 1;
        }
        timer = WAVE_PAUSE;
    }
    if (prune_wave(wave, first_player(), true, 100, false)) {
        lift_sinking();
        timer -= g_game_dt;
        return false;
    }
    if (spawned < LAST_WAVE) {
        timer = 0;
        timer -= g_game_dt;
        return false;
    }
    bring_carrier();
    timer -= g_game_dt;
    return true;
}

bool voice(int dialog, int first, int last) {
    return play_dialog_at(dialog, TALK_POINT, first, last, 1, VOICE_PORTRAIT, VOICE_BACKGROUND, 0);
}

bool owned_by_player(const Body* weapon) {
    const Node* player = first_player().get();
    return weapon && player && weapon->m_owner.id() == player->m_iId;
}

// The rift fight: the waves, the carrier, the key-stone's power and the vortex.
void rift_fight(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool done = overlay_text_step(" ", 3.0f, "black", false);
        play_dialog_at(CAPTION_TAIL, Vec2(340, 240), 0, -1, 1, 0, 0, 0);
        if (!done) {
            if (Body* light = rift_light()) light->m_brightness = LIGHT_FIGHT;
            break;
        }
        release_players(true);
        sg_kill(carrier.get());
        r.m_step = 2;
        break;
    }
    case 2:
        if (play_dialog_on(RIFT_TALK, first_player().get(), 7, 11, true) &&
            play_dialog_on(RIFT_TALK, entry(speakers, 0).get(), 11, 17, true) &&
            play_dialog_on(RIFT_TALK, first_player().get(), 17, 19, true)) {
            start_crowd(0);
            g_excitement = 70;
            if (voice(RIFT_TALK, 19, 21)) r.m_step = 3;
        }
        break;
    case 3:
        if (waves()) r.m_step = 4;
        break;
    case 4:
        if (voice(RIFT_TALK, 22, 24)) r.m_step = 5;
        break;
    case 5: {
        g_excitement = 100;
        timer = VORTEX_DELAY;
        if (const Floater* f = as_floater(carrier.get()); f && is_a(f, NPC_CODE) && f->m_weapons.empty())
            as_body(carrier.get())->destroy();
        if (prune_wave(wave, first_player(), true, 100, false)) break;
        Body* weapon = as_body(stone_weapon.get());
        if (!weapon)
            r.m_step = 7;
        else if (weapon->is_static())
            r.m_step = 6;
        else if (owned_by_player(weapon))
            voice(RIFT_VOICE, 0, 1);
        break;
    }
    case 6: {
        voice(RIFT_VOICE, 1, -1);
        g_camera_watch[0] = stone_weapon;
        Body* weapon = as_body(stone_weapon.get());
        if (weapon && weapon->m_owner.is_null()) weapon->m_owner.set(weapon);
        if (stone_fired != 1) break;
        timer -= g_game_dt;
        if (timer > 0) break;
        if (SX* sx = SX::instance())
            sx->play_at(1, kelete_yard::SOUNDS[3], scene_root_first(), 200, 1.0f, nullptr, nullptr,
                        &g_effect_volume2, false, false);
        g_screen_effects.emplace_back(link_position(stone_weapon), 5, 0.0f, 4.0f, 0.0f, 60.0f);
        timer = VORTEX_DELAY;
        r.m_step = 7;
        break;
    }
    case 7:
        timer -= g_real_dt;
        if (timer > 0) break;
        g_screen_effects.clear();
        score_it("KELETE_rift.seria", 5.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_yard(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    confine_fighter(first_player().get(), true);
    crowd_rhythm(g_excitement);
    if (Body* light = rift_light(); light && light->m_brightness < LIGHT_MOST)
        light->m_brightness += LIGHT_RISE * g_game_dt;
    if (GAME_MODE == 2) {
        if (g_players.size() > 1) exit_to_menu_sequence(record, entry(speakers, 0));
        return;
    }
    if (GAME_MODE != 0) return;
    switch (record.m_state) {
    case 0:
        arrival(record);
        break;
    case 1:
        rift_fight(record);
        break;
    default:
        // A part the scene does not have: the yard is built and nothing more happens.
        break;
    }
}
