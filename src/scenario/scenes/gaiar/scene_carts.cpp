#include "scenario/scene_interface.h"
#include "scenario/campaign/gaiar.h"

// The carts in the bay: four wooden worms, each pulling a cart, stand at their posts while copter saws
// come at the player, never more than three at a time; once the twelfth saw has been sent a structure of
// the bay falls, the saws keep away and the score screen follows.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: places 0..6 (the player's start, the saws' way in, the worms' four starts, the structure).
std::vector<Link>& places = LIST9;
// LIST8: the worms' posts, paired by index with the worms.
std::vector<Link>& posts = LIST8;
// LIST14: the carts, paired by index with the worms.
std::vector<Link>& carts = LIST14;
// LIST10: the worms.
std::vector<Link>& worms = LIST10;
// LIST6: the player.
std::vector<Link>& side = LIST6;
// LIST5: the saws.
std::vector<Link>& saws = LIST5;
// INT1: the number of saws sent.
int& saws_sent = INT1;
// FLOAT1: seconds to the next saw.
float& saw_timer = FLOAT1;

// The worms work for the players' side.
constexpr int WORMS_FACTION = 7, SAW_FACTION = 1;
constexpr int SAWS_IN_ALL = 12, SAWS_AT_ONCE = 3;
constexpr int BAY_DIALOG = 165;

enum Place { START = 0, SAW_ENTRY = 1, FIRST_WORM_START = 2, FALLING_STRUCTURE = 6 };
enum Step { TITLE, RELEASE, SAWS, LEAVE = 4 };

Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}

void build() {
    for (int64_t id :
         {carts_bay::PLAYER_START, carts_bay::SAW_ENTRY, carts_bay::WORM_STARTS[0], carts_bay::WORM_STARTS[1],
          carts_bay::WORM_STARTS[2], carts_bay::WORM_STARTS[3], carts_bay::FALLING_STRUCTURE})
        places.emplace_back(level_object(id));
    for (int64_t id : carts_bay::WORM_POSTS) posts.emplace_back(level_object(id));
    for (int64_t id : carts_bay::CARTS) carts.emplace_back(level_object(id));
    Profile* profile = first_profile();
    Node* player = g_fighter_hooks.load_player ? g_fighter_hooks.load_player(link_position(places[START]),
                                                                             profile, nullptr, true, true, 1)
                                               : nullptr;
    if (player) g_players.push_back(PlayerRow{Link(player)});
    side.push_back(first_player());
    for (int i = 0; i < 4; ++i) {
        Polypod* worm =
            make_wooden_worm_boss(link_position(places[size_t(FIRST_WORM_START + i)]), WORMS_FACTION, 3.0f,
                                  nullptr, nullptr, 111, 0, 0, 0, 0, 4, i == 0 ? -1 : 1);
        if (!worm) continue;
        worms.emplace_back(worm);
        // The cart is hitched to the worm's last tail segment.
        Node* cart = carts[size_t(i)].get();
        Node* tail = g_last_worm_tail.get();
        if (cart && tail)
            cart->create_joint(cart, tail, 1, 35, 0, 1.0f, 0, 0, 0, 0, 0, 0, 0, 1, true, 1e6f, false, "",
                               false);
    }
    NEXT_LEVEL = "GAIAR_caravan.seria";
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    start_crowd(0);
    if (SX* sx = SX::instance())
        sx->play_at(17, carts_bay::SOUNDS[0], places[FIRST_WORM_START].get(), 100, 1.0f, nullptr, nullptr,
                    &g_effect_volume, true, true);
    if (profile) {
        if (profile->m_stage_count < 3) profile->m_stage_count = 3;
        profile->start_stage();
    }
    LEVEL_INIT = true;
}

// Saws come while fewer than three fly, one every one to four seconds, and attack the player.
void send_saws() {
    if (saws.size() < SAWS_AT_ONCE) {
        if (saw_timer > 0) {
            saw_timer -= g_game_dt;
        } else {
            const Vec2 at = link_position(places[SAW_ENTRY]) + Vec2(0, random_float(-200, 200));
            if (Polypod* saw = make_copter_saw(at, SAW_FACTION, 0.7f, 1.75f, 0.5f, 0.5f, nullptr))
                saws.emplace_back(saw);
            saws_sent += 1;
            saw_timer = random_float(1, 4);
        }
    }
    prune_wave(saws, first_player(), true, 100, false);
}

void play(Script_ID& r) {
    switch (r.m_step) {
    case TITLE: {
        const bool shown =
            overlay_text_step(dialog_text(dialog_lines::BAY_TITLE, 0).c_str(), 3.0f, "black", true);
        if (play_dialog_at(BAY_DIALOG, Vec2(0, -50), 0, 1, 0, 23, 1, 0))
            play_dialog_at(BAY_DIALOG, Vec2(0, -50), 2, 4, 0, 25, 1, 0);
        if (shown) r.m_step = RELEASE;
        break;
    }
    case RELEASE:
        release_players(true);
        r.m_step = SAWS;
        break;
    case SAWS:
        send_saws();
        if (saws_sent >= SAWS_IN_ALL) {
            freeze_players(0.6f, true);
            g_camera_watch[0] = entry(posts, 0);
            if (Body* structure = as_body(entry(places, FALLING_STRUCTURE).get())) structure->destroy();
            r.m_step = LEAVE;
        }
        break;
    case LEAVE:
        group_approach(saws, first_player(), -3000, 1000, nullptr);
        if (play_dialog_at(BAY_DIALOG, Vec2(0, -30), 5, 6, 0, 25, 0, 0))
            score_it("GAIAR_caravan.seria", 2.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_carts(Script_ID& record) {
    if (!LEVEL_INIT) build();
    order_approach(first_player(), entry(places, START), 50, 5, nullptr);
    for (size_t k = 0; k < worms.size(); ++k) order_approach(worms[k], entry(posts, k), 30, 1000, nullptr);
    crowd_rhythm(g_excitement);
    if (record.m_state == 0) play(record);
}
