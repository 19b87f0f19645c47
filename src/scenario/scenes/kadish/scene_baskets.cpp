#include "scenario/scene_interface.h"
#include "scenario/campaign/kadish.h"

// KADISH's second competition, the basket defence. A fresh machine with the curved blade is tethered to
// the court's post and baskets are thrown at it from above, more often and faster with every basket, some
// of them explosive. Each smashed basket is fame; each basket that gets past raises the goal. The game is
// won when the fame reaches the goal, lost when the goal runs more than 35 ahead of it: then the machine
// is destroyed and the death sequence offers the court again.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST9: the post the machine is tethered to.
std::vector<Link>& post = LIST9;
// LIST10: the baskets in flight.
std::vector<Link>& baskets = LIST10;
// INT1: the goal the fame must reach: 25, and one more for every basket missed.
int& goal = INT1;
// FLOAT1: one minus the chance per frame that a basket is thrown.
float& calm = FLOAT1;
// FLOAT2: the chance that a thrown basket is a plain one.
float& plain_chance = FLOAT2;

constexpr int BLADE = 227;
constexpr int RULES = 66, END_TALK = 67;
constexpr int RULES_PORTRAIT = 17, RULES_BACKGROUND = 3;
constexpr const char* OWN_LEVEL = "HAMMERBALL.seria";
constexpr int COUNTER_COLOUR = int(0xFF74CD24);
// The fame the goal may run ahead before the game is lost.
constexpr int LOST_LEAD = 35;
// A basket below this line has passed the player.
constexpr float PASSED_Y = 350;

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

void build() {
    post.assign(1, Link(level_object(basket_court::POST)));
    PC* player = Create_player(link_position(post[0]), first_profile(), BLADE, 0, 0, nullptr, 1, 1, 1);
    if (player) {
        g_players.push_back(PlayerRow{Link(player)});
        // The tether: the machine can swing about the post but not leave it.
        if (Body* at = as_body(post[0].get()))
            player->create_joint(player, at, 3, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 999, true, 1000000.0f, false,
                                 "", false);
    }
    goal = 25;
    calm = 0.995f;
    plain_chance = 0.99f;
    SUPPLY_STAGE = true;
    start_crowd(0);
    show_dialog_panel(0.6f, false, 1.0f, "decor_strip_01", nullptr);
    DAY_TIME = 19;
    if (Profile* p = first_profile()) p->start_stage();
    NEXT_LEVEL = OWN_LEVEL;
    LEVEL_INIT = true;
}

bool caption() {
    return overlay_text_step(dialog_text(dialog_lines::BASKET_CAPTION, 0).c_str(), 3.0f, "black", true);
}

// A basket thrown from above the court at the player's machine. None when the machine stands on the
// throwing point itself: there is no way to aim from it.
void throw_basket(const Body& target) {
    const Vec2 from(random_float(-365, 317), -298);
    const Vec2 to = target.position() - from;
    const float length = to.length();
    if (!(length > 0)) return;
    const Vec2 d = to.scaled(1.0f / length);
    const float size = random_float(0.7f, 1.0f);
    Body* basket = new Body();
    if (!sg_add(basket, 0)) {
        delete basket;
        return;
    }
    basket->set_shape(from.x, from.y, 22 * size, 20 * size, 60, 0, -1);
    float speed;
    if (random_float(0, 1) > plain_chance) {
        basket->m_energy = 100000;
        basket->set_max_health(14);
        basket->m_explosive = 2000;
        basket->m_explosive_timer = 999;
        basket->m_explosive_type = 113;
        speed = 350;
    } else {
        basket->set_max_health(5);
        speed = 950 - 700 * calm;
    }
    basket->old_position() = basket->old_position() - d.scaled(speed * g_game_dt);
    basket->m_meta = 0x2002;
    basket->m_spritename = "basket_01";
    basket->m_scale_x = basket->m_scale_y = size;
    basket->load();
    basket->m_importent = true;
    basket->m_scores = 30;
    basket->m_owner.set(basket);
    basket->m_sharpness = 2;
    basket->m_ambient = 0.6f;
    basket->old_angle() -= random_float(-50, 50) * g_game_dt;
    baskets.emplace_back(basket);
    calm -= 0.004f;
    if (plain_chance > 0.75f) plain_chance -= 0.005f;
}

// One frame of the game; the step it leads to (2 while it goes on).
int basket_game() {
    if (show_counter_small(goal, dialog_text(dialog_lines::BASKET_COUNTER, 0), COUNTER_COLOUR)) return 3;
    int next = 2;
    if (goal - STAGE_SCORE > LOST_LEAD) next = 4;
    if (const Body* machine = as_body(first_player().get());
        machine && baskets.empty() && random_float(0, 1) > calm)
        throw_basket(*machine);
    // Smashed baskets leave the list; those that got past the player are taken away and raise the goal.
    std::erase_if(baskets, [](const Link& l) {
        const Body* b = as_body(l.get());
        return !l.get() || (b && b->m_fx_host_state != 0);
    });
    for (const Link& l : std::vector<Link>(baskets)) {
        Body* basket = as_body(l.get());
        if (!basket || !(basket->position().y > PASSED_Y)) continue;
        sg_kill(basket);
        ++goal;
        if (SX* sx = SX::instance())
            sx->play_at(5, "crowd_medium_loose", scene_root_first(), 100, random_float(0.8f, 1.2f), nullptr,
                        nullptr, &g_effect_volume, false, false);
    }
    return next;
}

void rules(Script_ID& r) {
    const bool shown = caption();
    play_dialog_at(RULES, Vec2(0, -60), 0, 7, 0, RULES_PORTRAIT, RULES_BACKGROUND, 0);
    if (shown) {
        ++r.m_step;
        r.m_state = 1;
    }
}

void game(Script_ID& r) {
    switch (r.m_step) {
    case 0: {
        if (veiled_caption(dialog_text(dialog_lines::BASKET_CAPTION, 0))) r.m_step = 1;
        return;
    }
    case 1:
        if (play_dialog_at(RULES, Vec2(0, -120), 7, 8, 0, RULES_PORTRAIT, RULES_BACKGROUND, 0)) {
            release_players(true);
            r.m_step = 2;
        }
        return;
    case 2:
        r.m_step = basket_game();
        return;
    case 3:
        show_big_letters(dialog_text(dialog_lines::VICTORY_LETTERS, 0), Vec2(0, 0), 4.5f, true);
        victory_step();
        if (play_dialog_at(END_TALK, Vec2(0, -120), 1, 2, 0, RULES_PORTRAIT, RULES_BACKGROUND, 0))
            score_it(OWN_LEVEL, 5.0f);
        return;
    case 4:
        if (play_dialog_at(END_TALK, Vec2(0, -120), 0, 1, 0, RULES_PORTRAIT, RULES_BACKGROUND, 0))
            if (Creature* machine = as_creature(first_player().get())) machine->destroy();
        return;
    default:
        return;
    }
}

} // namespace

void scene_baskets(Script_ID& record) {
    if (!LEVEL_INIT) build();
    confine_fighter(first_player().get(), true);
    order_approach(first_player(), entry(post, 0), 30, 5, nullptr);
    crowd_rhythm(g_excitement);
    switch (record.m_state) {
    case 0:
        rules(record);
        break;
    case 1:
        game(record);
        break;
    default:
        break;
    }
}
