#include "scenario/scene_interface.h"
#include "scenario/campaign/melka.h"

// MELKA's bazaar, the hub the player comes back to between the training bouts (the record's part is the
// visit): the first arrival with its title and the host's welcome; four visits where the players roam
// unhurtable among the shelves, the merchant offers the weapon of the day, the shopkeeper opens the shop
// and the guide's exit sign leads to the training ground; and the farewell at evening with the crossroad.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST5: the cast: 0 host, 1 guide (under the exit sign), 2 the evening camera's spot, 3-7 places,
// 8 shopkeeper (under the shop sign). LIST8: the four spawn points. LIST9: the 46 shelves.
std::vector<Link>& cast = LIST5;
std::vector<Link>& spawn_points = LIST8;
// LINK6: the merchant; LINK8: the hint stand; LINK10, LINK12: the markers of the shop and exit signs.
Link& hint_stand = LINK8;
Link& shop_marker = LINK10;
Link& exit_marker = LINK12;
// INT1: the training ground's part when the bazaar was built (0 without its record).
int& training_part = INT1;
// INT3: the farewell: 1 once the crossroad has been chosen.
int& way_chosen = INT3;
// INT5: 1 while the shop is open or the exit is chosen (the panel's bars stay). INT7: 1 once the players
// have their hands.
int& away = INT5;
int& roaming = INT7;
// EXTRA_VOLUME: the level of the bazaar's music, up while they talk.
float& music = EXTRA_VOLUME;

constexpr int ASK_EXIT_FIRST = 7, LEAVE_FIRST = 8, ASK_EXIT = 23, HOST_TALK = 36, FAREWELL = 45,
              CAPTION_TAIL = 46, LEAVE_THIRD = 49, LEAVE_FOURTH = 50, GIFT = 117, SECOND_VISIT = 118,
              THIRD_VISIT = 119, HOST_FIRST = 128, TITLE_TAIL = 177, ASK_SHOP = 184;
constexpr int TRAINING_SCENE = 201;
constexpr int GIFT_WEAPON = 240;
constexpr int FAREWELL_CHAPTER = 5;
constexpr const char* FIGHT = "MELKA_fight1.seria";

Script_ID* training_record() {
    Profile* p = first_profile();
    return p ? p->find_script(TRAINING_SCENE) : nullptr;
}
Link first_player() {
    return g_players.empty() ? Link() : g_players.front().m_creature;
}
Node* first_creature() {
    Node* n = first_player().get();
    return n && n->m_active >= 0 ? n : nullptr;
}
Node* member(size_t i) {
    return i < cast.size() ? cast[i].get() : nullptr;
}
Barometer* first_panel() {
    const PC* pc = dynamic_cast<const PC*>(first_creature());
    return pc && pc->m_profile ? panel_of(pc->m_profile) : nullptr;
}
Node* scene_root_first() {
    Node* root = g_sg ? g_sg->root() : nullptr;
    return root && !root->m_children.empty() ? root->m_children.front() : nullptr;
}
void rewind(int dialog) {
    DM* dm = DM::instance();
    if (Dialog* d = dm ? dm->get_dialog(dialog) : nullptr) d->m_line = 0;
}

void build(Script_ID& r) {
    bazaar::find_cast();
    bazaar::bystanders_speak();
    if (r.m_state < FAREWELL_CHAPTER) {
        bazaar::find_merchant_and_stand();
        bazaar::load_players();
        if (Node* p = first_player().get()) g_camera = link_position(Link(p));
        bazaar::stock_shelves();
        bazaar::show_offer(0.6f);
    } else {
        DAY_TIME = 19.0f;
        show_dialog_panel(0.76f, true, 0, "decor_strip_01", nullptr);
        g_camera = link_position(Link(member(2)));
    }
    if (SX* sx = SX::instance())
        sx->play_at(15, melka_bazaar::MUSIC, scene_root_first(), 100, 1.0f, &music, nullptr, &g_effect_volume,
                    true, true);
    spawn_clouds();
    const Script_ID* training = training_record();
    training_part = training ? training->m_state : 0;
    LEVEL_INIT = true;
}

std::string caption(const DialogLines& lines) {
    return dialog_text(lines, 0);
}

// Step 0 of the visits: the bazaar's caption over black.
void caption_step(Script_ID& r) {
    play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
    if (overlay_text_step(caption(dialog_lines::BAZAAR_CAPTION).c_str(), 3.0f, "black", true)) r.m_step = 1;
}

// Step 2 of the visits: the players get their hands, unhurtable, and the panel's bars open.
void hand_over(Script_ID& r, bool camera_watch) {
    release_players(true);
    if (Body* b = as_body(first_creature())) b->m_invulnerable = true;
    show_dialog_panel(0.95f, false, 0, "decor_strip_01", nullptr);
    bazaar::move_panel_bars(bazaar::BARS_OPEN);
    if (camera_watch) g_camera_watch[0] = first_player();
    roaming = 1;
    r.m_step = 3;
}

// Step 3 of the visits: the players roam; the guide's sign asks for the fight, the shopkeeper's for the
// shop.
void roam(Script_ID& r, int ask_exit, bool had_player) {
    approach_down(music, 0, 0.1f, g_game_dt);
    if (!had_player) return;
    hint_stand_step(hint_stand.get());
    if (prompt_near_object(member(1), ask_exit, 0, exit_marker, 80.0f, "ask_sign_exit") == 2) {
        DM* dm = DM::instance();
        if (Dialog* d = dm ? dm->get_dialog(ask_exit) : nullptr) d->m_result = 0;
        freeze_players(0.6f, true);
        if (Barometer* panel = first_panel()) panel->clear_tooltips();
        away = 1;
        r.m_step += 2;
    }
    const int shop_first = bazaar::shop_visited() ? 2 : 0;
    if (prompt_near_object(member(8), ASK_SHOP, shop_first, shop_marker, 80.0f, "ask_sign_shop") == 2) {
        bazaar::mark_shop_visited();
        STATE = 0;
        r.m_step += 1;
        away = 1;
    }
}

// Step 4 of the visits: the shop screen until it closes.
void shop(Script_ID& r) {
    if (!shop_screen(false)) return;
    show_dialog_panel(0.95f, false, 0, "decor_strip_01", nullptr);
    bazaar::move_panel_bars(bazaar::BARS_OPEN);
    away = 0;
    r.m_step = 3;
}

// Step 5: the parting words (none: `said` true), then the fade; true once it is black.
bool leave(bool said) {
    if (!said) {
        approach_up(music, 1.0f, 0.25f, g_game_dt);
        return false;
    }
    approach_down(music, 0, 0.35f, g_game_dt);
    return overlay_fade_step(3.0f, "black");
}

// The bazaar left for the training ground, the visit's part saved and the training's raised.
void to_the_fight(Script_ID& r, int next_part, bool raise_training) {
    r.m_state = next_part;
    if (raise_training)
        if (Script_ID* training = training_record()) training->m_state += 1;
    set_level_to_load(FIGHT);
}

// The steps every visit shares once its talk is over; the first visit roams only with a player's machine.
void visit_common(Script_ID& r, int ask_exit, bool camera_watch, bool had_player) {
    switch (r.m_step) {
    case 0:
        caption_step(r);
        break;
    case 2:
        hand_over(r, camera_watch);
        break;
    case 3:
        roam(r, ask_exit, had_player);
        break;
    case 4:
        shop(r);
        break;
    default:
        break;
    }
}

void first_arrival(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        play_dialog_at(TITLE_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (overlay_text_step(caption(dialog_lines::BAZAAR_TITLE).c_str(), 3.0f, "black", false)) {
            rewind(TITLE_TAIL);
            r.m_step = 1;
        }
        break;
    case 1:
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (overlay_text_step(caption(dialog_lines::BAZAAR_CAPTION).c_str(), 3.0f, "black", true))
            r.m_step = 2;
        break;
    case 2:
        approach_up(music, 1.0f, 0.5f, g_game_dt);
        if (play_dialog_on(HOST_TALK, member(0), 0, 15, true) &&
            play_dialog_on(HOST_FIRST, member(0), 0, -1, true) &&
            play_dialog_on(HOST_TALK, member(0), 15, 18, true)) {
            r.m_state = 1;
            r.m_step = 2;
        }
        break;
    default:
        break;
    }
}

void first_visit(Script_ID& r, bool had_player) {
    if (r.m_step == 1) {
        if (play_dialog_on(HOST_TALK, member(1), 15, training_part != 0 ? -1 : 18, true)) r.m_step = 2;
        return;
    }
    if (r.m_step == 5) {
        // The camera stays on the host while he sees the player off.
        if (Body* host = as_body(member(0))) {
            Vec2 origin(0, 0);
            host->local_to_world(origin);
            g_camera = origin;
        }
        if (leave(play_dialog_on(LEAVE_FIRST, member(0), 0, -1, true))) to_the_fight(r, 2, false);
        return;
    }
    visit_common(r, ASK_EXIT_FIRST, false, had_player);
}

int ask_exit_later() {
    return training_part != 0 ? ASK_EXIT : ASK_EXIT_FIRST;
}

void second_visit(Script_ID& r) {
    if (r.m_step == 1) {
        approach_up(music, 1.0f, 0.5f, g_game_dt);
        if (play_dialog_on(SECOND_VISIT, member(0), 0, -1, true)) r.m_step = 2;
        return;
    }
    if (r.m_step == 5) {
        if (overlay_fade_step(3.0f, "black")) to_the_fight(r, 3, true);
        return;
    }
    visit_common(r, ask_exit_later(), true, true);
}

void third_visit(Script_ID& r) {
    if (r.m_step == 1) {
        approach_up(music, 1.0f, 0.5f, g_game_dt);
        if (play_dialog_on(HOST_TALK, member(0), 20, 22, true) &&
            play_dialog_on(THIRD_VISIT, member(1), 0, -1, true) &&
            play_dialog_at(GIFT, Vec2(0, -100), 0, -1, 1, 0, 0, 0)) {
            // The gift: a new weapon in the player's grip.
            if (Floater* machine = as_floater(first_creature()))
                if (Bonus* item = create_item(machine->position(), GIFT_WEAPON, nullptr, 1.0f))
                    machine->pickup(item, false);
            r.m_step = 2;
        }
        return;
    }
    if (r.m_step == 5) {
        if (leave(play_dialog_on(LEAVE_THIRD, member(1), 0, -1, true))) to_the_fight(r, 4, true);
        return;
    }
    visit_common(r, ask_exit_later(), true, true);
}

void fourth_visit(Script_ID& r) {
    if (r.m_step == 1) {
        approach_up(music, 1.0f, 0.5f, g_game_dt);
        if (play_dialog_on(HOST_TALK, member(0), 22, 24, true) &&
            play_dialog_on(HOST_TALK, member(1), 24, -1, true))
            r.m_step = 2;
        return;
    }
    if (r.m_step == 5) {
        if (leave(play_dialog_on(LEAVE_FOURTH, member(1), 0, -1, true))) to_the_fight(r, 5, true);
        return;
    }
    visit_common(r, ask_exit_later(), true, true);
}

void farewell(Script_ID& r) {
    switch (r.m_step) {
    case 0:
        play_dialog_at(TITLE_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (overlay_text_step(caption(dialog_lines::BAZAAR_EVENING).c_str(), 3.0f, "black", false)) {
            rewind(TITLE_TAIL);
            r.m_step = 1;
        }
        break;
    case 1:
        approach_up(music, 1.0f, 0.25f, g_game_dt);
        if (play_dialog_on(FAREWELL, member(0), 0, 3, true) &&
            play_dialog_on(FAREWELL, member(1), 3, -1, true))
            r.m_step = 2;
        break;
    case 2:
        approach_down(music, 0, 0.25f, g_game_dt);
        // The crossroad writes the pick into NEXT_LEVEL.
        if (!way_chosen && crossroad_step("MELKA_assault1.seria", "AZID_gates.seria")) way_chosen = 1;
        if (way_chosen && overlay_fade_step(3.0f, "black")) set_level_to_load(NEXT_LEVEL);
        break;
    default:
        break;
    }
}

} // namespace

void scene_bazaar(Script_ID& record) {
    if (!LEVEL_INIT) build(record);
    const bool had_player = first_creature() != nullptr;
    if (record.m_state < FAREWELL_CHAPTER && roaming && !g_menu_mode) {
        bazaar::offer_panel_step(record.m_step != 4, away == 0, record.m_step != 4);
        bazaar::buy_box_step();
    }
    if (!spawn_points.empty())
        order_approach(first_player(), spawn_points[record.m_step == 5 ? 1 : 0], 20, 5, nullptr);
    switch (record.m_state) {
    case 0:
        first_arrival(record);
        break;
    case 1:
        first_visit(record, had_player);
        break;
    case 2:
        second_visit(record);
        break;
    case 3:
        third_visit(record);
        break;
    case 4:
        fourth_visit(record);
        break;
    case 5:
        farewell(record);
        break;
    default:
        // Past the farewell there is nothing left to play.
        break;
    }
}
