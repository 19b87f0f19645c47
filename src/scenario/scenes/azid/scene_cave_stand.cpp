#include "scenario/scene_interface.h"
#include "scenario/campaign/azid.h"

// AZID's cave hall at midnight: the player holds out for eighty seconds while worms crawl out of a hole,
// furies fly in and scum carts climb the ramp across the hall; more worms and furies come as the hours
// pass. When the clock runs out the beasts draw off, a line is said, the player flies up the ramp after
// the carts, and the score screen leads on to the gallery.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the player's post (A0), the point the beasts close in on (A1), a filler (A2), the worm hole (A3),
// the furies' entry (A4), the close-in point again (A5), the carts' start (A6) and goal (A7).
std::vector<Link>& places = LIST9;
// LINK11: the object the player's machine and the carts are drawn beside.
Link& neighbour = LINK11;
// LIST6: the player's row.
std::vector<Link>& defenders = LIST6;
// LIST10: the worms; LIST5: the furies; LIST4: the scum carts.
std::vector<Link>& worms = LIST10;
std::vector<Link>& furies = LIST5;
std::vector<Link>& carts = LIST4;
// FLOAT1, FLOAT2, FLOAT3: seconds to the next worm, fury and cart.
float& worm_timer = FLOAT1;
float& fury_timer = FLOAT2;
float& cart_timer = FLOAT3;

constexpr int TALK = dialog_lines::AZID_TALK.dialog;
constexpr float CLOCK_SECONDS = 80;
constexpr uint32_t CLOCK_COLOUR = 0xFF74CD24;
constexpr int CART_FACTION = 2, CART_LOAD = 2;
constexpr int CART_ROUTES = 8;
// A beast below this height fell out of the hall; a cart above this one has climbed out of it.
constexpr float FALLEN = 600, CLIMBED_OUT = -1240;
constexpr const char* NEXT = "AZID_caves.seria";

Link entry(const std::vector<Link>& list, size_t i) {
    return i < list.size() ? list[i] : Link();
}
Link player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}

void build() {
    for (int64_t id :
         {azid_stand::PLAYER_POST, azid_stand::CLOSE_IN, azid_stand::FILLER, azid_stand::WORM_HOLE,
          azid_stand::FURY_ENTRY, azid_stand::CLOSE_IN, azid_stand::CART_START, azid_stand::CART_GOAL})
        places.emplace_back(level_object(id));
    neighbour.set(level_object(azid_stand::NEIGHBOUR));
    g_camera = link_position(places[0]);
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    if (Node* machine =
            g_fighter_hooks.load_player
                ? g_fighter_hooks.load_player(g_camera, first_profile(), neighbour.get(), true, true, 1)
                : nullptr)
        g_players.push_back(PlayerRow{Link(machine)});
    defenders.emplace_back(player());
    DAY_TIME = 0;
    NEXT_LEVEL = NEXT;
    if (Profile* p = first_profile()) {
        p->m_stage_count = std::max(p->m_stage_count, 9);
        p->start_stage();
    }
    LEVEL_INIT = true;
}

// One of the three kinds of fury, by a draw: the large one seldom, the first kind sometimes, the small
// one mostly.
Polypod* make_any_fury(const Vec2& at) {
    const float r = random_float(0, 1);
    if (r > 0.85f) return make_fury3(at, random_float(0.75f, 1.0f));
    if (r > 0.65f) return make_fury(at, random_float(0.6f, 1.0f));
    return make_fury2(at, random_float(0.5f, 0.8f));
}

void remove_fallen(std::vector<Link>& list, bool carts_too) {
    for (Link& l : list)
        if (Body* b = as_body(l.get());
            b && (b->position().y > FALLEN || (carts_too && b->position().y < CLIMBED_OUT)))
            sg_kill(b);
}

// One frame of the waves while the clock runs: more worms and furies by the hour, carts at random.
void waves() {
    const int n = int(DAY_TIME);
    worm_timer -= g_game_dt;
    fury_timer -= g_game_dt;
    cart_timer -= g_game_dt;
    if (int(worms.size()) < 3 * n + 4 && worm_timer < 0) {
        worm_timer = random_float(3, 5);
        worms.emplace_back(
            make_worm(link_position(entry(places, 3)), random_float(0.4f, 0.6f), 1.2f, 1, nullptr));
    }
    if (int(furies.size()) < n + 1 && fury_timer < 0) {
        fury_timer = 5;
        furies.emplace_back(make_any_fury(link_position(entry(places, 4))));
    }
    if (cart_timer < 0) {
        cart_timer = random_float(5, 15);
        carts.emplace_back(
            make_scum_cart(link_position(entry(places, 6)), CART_FACTION, CART_LOAD, 1, 1, neighbour.get()));
    }
    groups_pair_approach(defenders, places, 10, 2, nullptr);
    prune_group(worms);
    prune_group(furies);
    prune_group(carts);
    group_approach(worms, entry(places, 5), 80, 5, nullptr);
    group_approach(furies, entry(places, 5), 80, 5, nullptr);
    group_go_for(carts, entry(places, 7), 100, CART_ROUTES);
    remove_fallen(worms, false);
    remove_fallen(furies, false);
    remove_fallen(carts, true);
}

void beasts_draw_off() {
    group_approach(worms, player(), -30000, 100, nullptr);
    group_approach(furies, player(), -30000, 100, nullptr);
}

void steps(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        const bool shown =
            overlay_text_step(dialog_text(dialog_lines::AZID_CAPTIONS, 1).c_str(), 3.0f, "black", true);
        play_dialog_at(TALK, Vec2(0, -50), 5, 8, 0, 26, 4, 0);
        if (shown) r.m_step = 1;
        break;
    }
    case 1:
        groups_pair_approach(defenders, places, 10, 2, nullptr);
        release_players(true);
        start_crowd(0);
        r.m_step = 2;
        break;
    case 2:
        if (show_clock(CLOCK_SECONDS, dialog_text(dialog_lines::AZID_CLOCK, 0), int(CLOCK_COLOUR))) {
            CROWD_STARTED = 0;
            freeze_players(0.6f, true);
            r.m_step = 3;
        } else {
            waves();
        }
        break;
    case 3:
        beasts_draw_off();
        groups_pair_approach(defenders, places, 50, 100, nullptr);
        if (play_dialog_at(TALK, Vec2(0, -120), 9, 10, 0, 26, 4, 0)) r.m_step = 4;
        break;
    case 4:
        beasts_draw_off();
        group_go_for(carts, entry(places, 7), 100, CART_ROUTES);
        group_go_for(defenders, entry(places, 7), 100, CART_ROUTES);
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        if (victory_step()) score_it(NEXT, 5.0f);
        break;
    default:
        break;
    }
}

} // namespace

void scene_cave_stand(Script_ID& record) {
    if (!LEVEL_INIT) build();
    confine_fighter(player().get(), true);
    crowd_rhythm(g_excitement);
    if (record.m_state == 0) steps(record);
}
