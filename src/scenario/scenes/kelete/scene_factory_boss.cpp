#include "scenario/scene_interface.h"
#include "scenario/campaign/kelete.h"

#include <cmath>

// KELETE's factory. The player and the companion face the boss malefik, which keeps to its post; the
// companion throws burning oil cans at it whenever all three stand at their posts, and closes in to
// fight it while it is stunned. When the boss is gone an oil can blows up at a fixed point, the companion
// speaks, and a last stream of six vorgal machines comes; once they are beaten the victory goes to the
// score screen for the mill.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the posts of the player, the companion and the boss, and the last stream's spawn point.
std::vector<Link>& posts = LIST9;
// LIST6: the player, then the companion.
std::vector<Link>& side = LIST6;
// LIST5: the boss; from step 4 on the machines of the last stream.
std::vector<Link>& enemies = LIST5;
// LINK6: the boss.
Link& boss = LINK6;
// LINK12: the companion.
Link& companion = LINK12;
// LINK7: the oil can in flight.
Link& can = LINK7;
// LINK11: the object every fighter is put next to.
Link& neighbour = LINK11;
// FLOAT1: seconds before the next oil can may fly; then the last stream's spawn timer.
float& timer = FLOAT1;
// FLOAT2: how long the camera still shows the boss at the start.
float& boss_shown = FLOAT2;
// INT1: the throwing line that comes next (0 to 3); then the last stream's machines still to come.
int& count = INT1;

constexpr int COMPANION = 21;
constexpr int CAPTION_TAIL = 46, FACTORY_TALK = 167;
constexpr const char* NEXT_FILE = "KELETE_fabrica.seria";
constexpr int STAGE = 19;
// How near each must stand to its post for a throw: the player, the companion, the boss.
constexpr float PLAYER_NEAR = 200, COMPANION_NEAR = 100, BOSS_NEAR = 100;
constexpr float STUNNED = 1.5f;
constexpr float THROW_SPEED = 135;
constexpr float THROW_PAUSE = 5;
constexpr int STREAM = 6;

Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
void sound(int category, const char* name, Node* source, bool loop) {
    if (SX* sx = SX::instance())
        sx->play_at(category, name, source, 100, 1.0f, nullptr, nullptr, &g_effect_volume, loop, false);
}
// A burning oil can: 20 x 28, heavy, exploding with the power after the fuse.
Body* oil_can(const Vec2& at, float power) {
    Body* b = new Body();
    b->set_shape(at.x, at.y, 20, 28, 40, 0, -1);
    b->m_meta = 4;
    b->m_spritename = "oilcan_01";
    b->load();
    b->m_layer = 1;
    b->m_explosive = power;
    b->m_explosive_timer = 4.5f;
    return b;
}

void build() {
    posts.clear();
    for (int64_t id : {kelete_firewall::PLAYER_POST, kelete_firewall::COMPANION_POST,
                       kelete_firewall::BOSS_POST, kelete_firewall::STREAM_START})
        posts.emplace_back(level_object(id));
    neighbour.set(level_object(kelete_firewall::NEIGHBOUR));
    g_camera = link_position(posts[1]);
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    if (g_fighter_hooks.load_player)
        if (Node* player = g_fighter_hooks.load_player(link_position(posts[0]), first_profile(),
                                                       neighbour.get(), true, true, 1)) {
            g_players.push_back(PlayerRow{Link(player)});
            side.push_back(g_players.front().m_creature);
        }
    PM* pm = PM::instance();
    if (NPC* c = spawn_character(link_position(posts[1]), pm ? pm->find_character(COMPANION) : nullptr, true,
                                 neighbour.get(), true)) {
        stand_with_players(c);
        c->set_max_health(1000);
        side.emplace_back(c);
        companion.set(c);
    }
    if (Polypod* malefik = make_malefik(link_position(posts[2]), 0, neighbour.get(), 1.2f, 1.0f)) {
        malefik->anchor.set(posts[2].get());
        enemies.emplace_back(malefik);
        boss.set(malefik);
    }
    DAY_TIME = 0;
    boss_shown = 4;
    NEXT_LEVEL = NEXT_FILE;
    if (Profile* p = first_profile()) {
        p->m_stage_count = std::max(p->m_stage_count, STAGE);
        p->start_stage();
    }
    LEVEL_INIT = true;
}

// The companion throws a burning oil can up and to the right.
Body* throw_can(Body* c) {
    const Vec2 d(1, -1);
    const Vec2 p = c->position() + d * (c->mesh_radius() + 10);
    Body* b = oil_can(p, 17000);
    if (!sg_insert(b, c, false)) {
        delete b;
        return nullptr;
    }
    b->m_owner.set(c->m_owner.get() ? c->m_owner.get() : c);
    b->m_explosive_type = 112;
    b->set_max_health(30);
    b->old_position() = p - d * (THROW_SPEED * g_game_dt);
    // The angle that turns d onto straight down.
    const float a = std::atan2(1.0f, 0.0f) - std::atan2(d.y, d.x);
    b->angle() = b->old_angle() = a;
    if (FX* fx = FX::instance()) {
        fx->fire(b, 7, 0, -16, 50, 4.5f, nullptr, nullptr, 1.0f);
        fx->fire(b, 1, 0, -16, 100, 4.0f, nullptr, nullptr, 1.0f);
    }
    sound(3, "bombomet", c, false);
    sound(15, "shashka", b, true);
    return b;
}

// The can of the boss's end: it blows up at once at the fixed point.
void closing_blast() {
    Body* b = oil_can(Vec2(kelete_firewall::BLAST_X, kelete_firewall::BLAST_Y), 10000);
    if (!sg_add(b, 0)) {
        delete b;
        return;
    }
    b->destroy();
}

bool at_posts() {
    return creature_distance(first_player().get(), posts[0].get()) < PLAYER_NEAR &&
           creature_distance(companion.get(), posts[1].get()) < COMPANION_NEAR &&
           creature_distance(boss.get(), posts[2].get()) < BOSS_NEAR;
}

// One frame of the boss fight; true once the boss is gone (the closing blast has gone off).
bool boss_fight() {
    g_excitement = 100;
    prune_wave(enemies, first_player(), true, 100, false);
    confine_fighters(enemies, true);
    Body* b = as_body(boss.get());
    Body* c = as_body(companion.get());
    if (!b) {
        closing_blast();
        return true;
    }
    if (b->m_shock > STUNNED) {
        if (play_dialog_on(FACTORY_TALK, c, 4, 6, false)) {
            order_approach(companion, posts[2], 30, 50, nullptr);
            duel_step(companion, boss, true, 100, false);
        }
    } else if (c && !can.get()) {
        if (timer > 0) {
            timer -= g_game_dt;
        } else if (at_posts() && play_dialog_on(FACTORY_TALK, c, count + 7, count + 8, false)) {
            if (DM* dm = DM::instance())
                if (Dialog* d = dm->get_dialog(FACTORY_TALK)) d->m_line = 5;
            count = (count + 1) % 4;
            can.set(throw_can(c));
            timer = THROW_PAUSE;
        }
    }
    return false;
}

void stream() {
    group_approach(enemies, posts[2], 30, 10, nullptr);
    if (count <= 0) return;
    if (timer > 0) {
        timer -= g_game_dt;
        return;
    }
    if (Polypod* m = make_vorgal_machine(link_position(posts[3]), 1, neighbour.get(), 1.0f,
                                         random_float(0.5f, 1), float(random_int(1, 3)), true))
        enemies.emplace_back(m);
    count -= 1;
    timer = 5;
}

void factory(Script_ID& r) {
    Node* c = companion.get();
    switch (r.m_step) {
    case 0:
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 0, 0, 0, 0);
        if (overlay_text_step(dialog_text(dialog_lines::KELETE_FACTORY_CAPTION, 0).c_str(), 3.0f, "black",
                              true))
            r.m_step = 1;
        break;
    case 1:
        if (!play_dialog_on(FACTORY_TALK, c, 0, 1, true)) break;
        boss_shown -= g_game_dt;
        g_camera_watch[0].set(boss.get());
        if (boss_shown < 0) r.m_step = 2;
        break;
    case 2:
        if (play_dialog_on(FACTORY_TALK, c, 1, 3, true)) {
            release_players(true);
            start_crowd(0);
            r.m_step = 3;
        }
        break;
    case 3:
        if (boss_fight()) r.m_step = 4;
        break;
    case 4:
        group_approach(side, posts[2], 30, 300, nullptr);
        if (play_dialog_on(FACTORY_TALK, c, 12, -1, true)) {
            enemies.clear();
            const Vec2 at = link_position(posts[3]);
            for (const Vec2& p : {at + Vec2(0, -100), at})
                if (Polypod* m = make_vorgal_machine(p, 1, neighbour.get(), 1.0f, 1.0f, 3.0f, true))
                    enemies.emplace_back(m);
            count = STREAM - 2;
            r.m_step = 5;
        }
        break;
    case 5: {
        stream();
        const bool fighting = prune_wave_all(enemies, side, true, 100, false);
        if (count == 0 && !fighting) {
            freeze_players(0.6f, true);
            r.m_step = 6;
        }
        break;
    }
    case 6:
        group_approach(side, posts[3], 100, 100, nullptr);
        g_excitement = 0;
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step()) score_it(NEXT_FILE, 5.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_factory_boss(Script_ID& record) {
    if (!LEVEL_INIT) build();
    if (boss.get()) order_approach(boss, posts[2], 30, 5, nullptr);
    // The pairing works on a copy: the posts keep their order even when the level lacks one of them.
    std::vector<Link> kept = posts;
    groups_pair_approach(side, kept, 30, 5, nullptr);
    confine_fighters(side, true);
    crowd_rhythm(g_excitement);
    if (record.m_state == 0) factory(record);
}
