/*
 * Runs the shop window and the weapon purchase. shop_screen is stepped each frame on STATE: it
 * builds the window, waits for the overlay, lays out four slots with price tags, then plays the
 * keeper's lines until STATE is set to 101, which tears all of it down. The window's pieces are
 * held in LIST13, the slots in LIST10, their tags in LIST14 and the purse line in LINK9;
 * close_window empties these, so whatever is added to the window must be entered there. shop_buy
 * is separate: it sells the weapons of LIST9 and pays from the first profile's purse.
 */
#include "scenario/script_dialogs.h"
#include "scenario/shop.h"

#include "actors/bonus.h"
#include "actors/floater.h"
#include "actors/weapon.h"
#include "content/items.h"
#include "core/character.h"
#include "core/config.h"
#include "core/dialog_lines.h"
#include "core/input_device.h"
#include "core/input_task.h"
#include "core/language.h"
#include "core/log.h"
#include "core/pm.h"
#include "core/players.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "scenario/cutscenes.h"
#include "scenario/game_task.h"
#include "scenario/arena.h"
#include "scenario/coins.h"
#include "scenario/orders.h"
#include "scenario/stage.h"
#include "scenario/transition_steps.h"
#include "scenario/weapon_of_the_day.h"
#include "scene/sg.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"
#include "scene/video_task.h"
#include "ui/button.h"
#include "ui/dialog_panel.h"
#include "ui/dm.h"
#include "ui/menus.h"
#include "ui/replica.h"

#include <algorithm>
#include <string>

// Indexed by weapon, whose item id is 199 + index. There is one entry more here than in the rank
// table, and weapon_min_rank answers 0 for it.
const std::array<int, 47> g_shop_prices = {
    3,  3,  5,   10, 14, 30, 20, 100, 15, 10, 12, 14, 12, 20, 30,  30,  62,  100, 6,  10, 7,  20, 20, 30,
    35, 50, 100, 3,  4,  10, 10, 12,  14, 30, 25, 35, 35, 35, 150, 100, 200, 15,  20, 40, 35, 20, 0};
const std::array<int, 46> g_weapon_min_rank = {0, 0, 1, 2, 3, 6, 0, 0, 2, 3, 5, 6, 6, 6, 7, 7,
                                               0, 9, 1, 4, 2, 6, 4, 7, 7, 9, 0, 2, 1, 3, 4, 5,
                                               3, 7, 6, 8, 8, 8, 9, 0, 0, 0, 0, 0, 0, 0};
const std::array<int, 34> g_offer_pool = {200, 201, 217, 227, 202, 207, 226, 203, 208, 228, 231, 229,
                                          218, 219, 221, 230, 209, 210, 204, 211, 212, 220, 233, 213,
                                          214, 222, 223, 232, 234, 235, 236, 224, 237, 216};
// The ids that slots 1 to 3 draw from. Each needs an entry in g_item_prices through item_index, or
// its slot stays empty.
const std::array<int, 15> g_shop_stock = {46, 47, 48, 49, 50, 51, 52, 53, 184, 186, 189, 190, 193, 194, 195};
// Indexed by item_index, not by id: id 44 is entry 20 and costs 30, id 184 is entry 30 and costs
// 2.
const std::array<int, 46> g_item_prices = {
    80, 80, 80, 80, 80, 200, 200, 200, 200, 200, 400, 400, 400, 400, 400, 500, 500, 500, 20, 60, 30, 10, 8,
    30, 2,  3,  8,  10, 5,   10,  2,   2,   3,   3,   3,   2,   3,   3,   3,   4,   5,   6,  6,  6,  5,  0};
// Another name for the level's own array, so the offers are shared with the stage.
int (&g_shop_offers)[4] = g_scenario_level.shop_offers;

namespace {

constexpr int CHEST_PRICE = 50;
// The keeper's dialog and the slot pictures.
constexpr int SHOP_DIALOG = 135;
// The shop's text colour.
const std::string SHOP_COLOUR = "{color=4292460416}";

// The table index of an item's price and picture: id - 24 for 24..53, id - 154 for 184 on; -1 for none
// (the ids between would read another item's entry, or none).
int item_index(int id) {
    // The two id ranges join up in the tables: 53 gives 29, 184 gives 30. The last entry is 199,
    // and 200 gives -1.
    if (id > 53 && id < 184) return -1;
    const int i = id <= 53 ? id - 24 : id - 154;
    return i >= 0 && i < int(g_item_prices.size()) ? i : -1;
}

Profile* first_profile() {
    PM* pm = PM::instance();
    return pm ? pm->get_profile(0) : nullptr;
}

Body* first_player() {
    Node* n = player_creature();
    return n && n->m_active >= 0 ? as_body(n) : nullptr;
}

float purse_of(const Profile* p) {
    return p ? purse_value(p->m_coins) : 0.0f;
}

void kill_node(Node* n) {
    if (!n) return;
    if (SG* sg = SG::instance()) sg->kill(n);
}

// Takes over the node: when the scene refuses it, it is deleted, and the caller must not touch it
// after a false.
bool add_last(Node* n) {
    SG* sg = SG::instance();
    if (sg && sg->add(n, 0)) return true;
    delete n;
    return false;
}

// The window's piece: depth 1, screen space, lit, help index 1.
Body* window_piece(const char* sprite, float x, float y, float w, float h) {
    Body* b = new Body();
    b->set_shape(x, y, w, h, 0, 0, -1);
    b->old_position() = b->position();
    b->m_spritename = sprite;
    b->m_z = 1;
    b->m_gui = true;
    b->m_layer = 0;
    b->m_ambient = 1;
    b->m_help_index = 1;
    b->m_savable = false;
    return b;
}

// A piece that was refused is deleted and gets no place in LIST13, so later positions in the list
// shift.
void add_window_piece(Body* b, Node* before = nullptr) {
    b->load();
    SG* sg = SG::instance();
    const bool ok = sg && (before ? sg->insert(b, before, false) : sg->add(b, 0));
    if (!ok) {
        delete b;
        return;
    }
    LIST13.emplace_back(b);
}

// The player's machine held still (or let go) with its equipment out of (or back in) the fight.
void hold_player(bool hold) {
    Body* player = first_player();
    if (!player) return;
    player->m_stuck = hold;
    if (!hold) player->m_invulnerable = true;
    if (Floater* machine = as_floater(player)) {
        // Weapons and armour are bodies of their own, so each has to change layer along with the
        // machine.
        for (const Link& l : machine->m_weapons)
            if (Body* b = as_body(l.get())) b->m_layer = hold ? 0 : 11;
        for (const Link& l : machine->m_armour)
            if (Body* b = as_body(l.get())) b->m_layer = hold ? 0 : 11;
    }
}

void build_window() {
    if (first_player()) freeze_players(0.0f, false);
    hold_player(true);
    show_dialog_panel(400.0f / float(LOGICAL_HEIGHT), false, 0, "decor_strip_01", "decor_strip_06");

    Body* back = window_piece("brown_me", 0, 0, 460, 362);
    // Both scales are the size divided by 32.
    back->m_scale_x = 14.375f;
    back->m_scale_y = 11.3125f;
    add_window_piece(back);
    for (float y : {-181.0f, 181.0f}) {
        Body* side = window_piece("main_side", -191, y, 93, 10);
        side->m_scale_x = 382.0f / 93;
        add_window_piece(side);
    }
    for (float x : {-230.0f, 230.0f}) {
        Body* side = window_piece("main_side_v", x, -142, 10, 93);
        side->m_scale_y = 284.0f / 93;
        add_window_piece(side);
    }
    const float corners[4][4] = {
        {-230, -181, 1, 1}, {230, -181, -1, 1}, {-230, 181, 1, -1}, {230, 181, -1, -1}};
    for (const auto& c : corners) {
        Body* corner = window_piece("main_corner", c[0], c[1], 48, 48);
        corner->m_scale_x = c[2];
        corner->m_scale_y = c[3];
        add_window_piece(corner);
    }
    // The carved frame goes under the lower side.
    Node* lower = LIST13.size() > 2 ? LIST13[2].get() : nullptr;
    // LIST13 holds the background first, then the upper and the lower side, so entry 2 is the
    // lower side. Adding a piece before these changes where the frame goes.
    add_window_piece(window_piece("decor_baget", 0, 0, 450, 349), lower);

    Body* sign = window_piece("", 0, -128, 265, 38);
    sign->m_spritename = sign->m_spritename_glare = localized_name("trade_company");
    sign->m_fxwidth = 2;
    sign->m_fxwidth_opacity = 0.6f;
    add_window_piece(sign);
    add_window_piece(window_piece("gambler2", 1, -30, 157, 155));

    // The exit line takes over g_hall_text, so the old text is killed before its link is
    // overwritten.
    kill_node(g_death_text.get());
    kill_node(g_hall_text.get());
    Replica* exit = new Replica();
    exit->attach(nullptr, 0, dialog_text(dialog_lines::SHOP_EXIT, 0).c_str(), 9999);
    exit->position() = exit->old_position() = Vec2(0, 250);
    exit->m_backname.clear();
    exit->set_density(0);
    exit->m_gui = true;
    exit->m_z = 0;
    exit->m_ambient = 1;
    exit->m_align = 2;
    exit->load();
    // The ellipse is sized from the text's measures, so this has to follow load.
    if (exit->m_mesh) exit->m_mesh->make_ellipse(4, float(exit->m_text_width), float(exit->m_text_height));
    exit->m_name = "MINI_EXIT";
    exit->m_action = 0;
    exit->m_help_index = 1;
    if (add_last(exit)) {
        g_hall_text.set(exit);
        // The exit is in LIST13 as well, which is how close_window removes it.
        LIST13.emplace_back(exit);
    }

    INT6 = -1;
    INT7 = 1;
    g_cursor_scroll = false;
    // STATE 3 plays the keeper's lines only while this is 4.
    INT5 = 4;
    // Every opening of the window draws new offers.
    draw_shop_offers(g_shop_offers);
}

void build_slots() {
    for (int k = 0; k < 4; ++k) {
        const int n = g_shop_offers[k];
        // The four slots stand 95 apart and centred: -142.5, -47.5, 47.5 and 142.5.
        const float x = 95.0f * float(k) - 142.5f;
        // These defaults describe the chest, which is offer 0. Items use names 0 to 29, which
        // leaves name 30 for it.
        int price = CHEST_PRICE;
        std::string sprite = "larec", label = dialog_text(dialog_lines::ITEM_NAMES, 30);
        if (n != 0) {
            const int i = item_index(n);
            // An id without a table entry leaves a gap; the other slots keep their places.
            if (i < 0) continue;
            price = g_item_prices[size_t(i)];
            sprite = dialog_text(dialog_lines::SHOP_SLOT_SPRITES, i);
            label = n > 53 ? dialog_text(dialog_lines::WEAPON_NAMES, n - 184)
                           : dialog_text(dialog_lines::ITEM_NAMES, n - 24);
        }
        Button* slot = new Button();
        slot->setup(x, 50, 71.25f, 71.25f, sprite.c_str(), nullptr, nullptr, 2, 1.0f, "MINI_SHOP", "");
        slot->m_color = 0;
        // The button carries the item id (0 for the chest) and its price, so a click can be served
        // without the tables.
        slot->m_action = n;
        slot->m_param2 = price;
        slot->m_gui = true;
        slot->load();
        slot->m_fxwidth = 10;
        slot->m_fxwidth_opacity = 0.65f;
        // Without its button the tag is not made either, so no price stands alone.
        if (!add_last(slot)) continue;
        LIST10.emplace_back(slot);

        Replica* tag = new Replica();
        tag->attach(nullptr, 0, "", 999);
        tag->position() = tag->old_position() = Vec2(x, 86);
        tag->m_gui = true;
        tag->m_text = "{max=90}{back=}{font=1}{scale=1}{align=2}" + SHOP_COLOUR + label + "@{scale=2}" +
                      std::to_string(price) + "{sprite=gold}";
        tag->load();
        if (add_last(tag)) LIST14.emplace_back(tag);
    }
}

void show_purse_line() {
    const std::string text = "{align=2}" + SHOP_COLOUR + dialog_text(dialog_lines::SHOP_PURSE, 0) +
                             std::to_string(int(purse_of(first_profile()))) + "{obj_scale=0.5}{sprite=gold}";
    // A line still alive is rewritten in place, which lets STATE 2 run again after a purchase
    // without stacking lines. The purse's fraction is cut off.
    if (Replica* line = dynamic_cast<Replica*>(LINK9.get()); line && line->m_active >= 0) {
        line->m_text = text;
        line->load();
        return;
    }
    Replica* line = new Replica();
    line->attach(nullptr, 0, text.c_str(), 999);
    line->position() = line->old_position() = Vec2(0, 150);
    line->m_backname.clear();
    line->m_gui = true;
    line->load();
    if (add_last(line)) LINK9.set(line);
}

Script_ID* shop_record() {
    Profile* p = first_profile();
    return p ? p->find_script(199) : nullptr;
}

// With `fade` this returns false on every frame until the overlay is done, and nothing is removed
// before that. Without it the window closes within one call.
bool close_window(bool fade) {
    if (fade && !overlay_fade_step(2.0f, "black")) return false;
    while (!LIST10.empty()) {
        kill_node(LIST10.back().get());
        LIST10.pop_back();
        if (!LIST14.empty()) {
            kill_node(LIST14.back().get());
            LIST14.pop_back();
        }
    }
    while (!LIST13.empty()) {
        kill_node(LIST13.back().get());
        LIST13.pop_back();
    }
    kill_node(LINK9.get());
    LINK9.set(nullptr);
    if (first_player()) release_players(false);
    hold_player(false);
    if (DM* dm = DM::instance())
        if (Dialog* d = dm->get_dialog(SHOP_DIALOG)) d->finish();
    if (Dialog* d = stage_dialog()) d->stop();
    g_bloom_opacity = GFX_BLOOM_OPACITY;
    // Marks the keeper as met, so the next visit plays the shorter greeting.
    if (Script_ID* record = shop_record()) record->m_state = 1;
    return true;
}

} // namespace

int shop_item_price(int id) {
    const int i = item_index(id);
    return i < 0 ? -1 : g_item_prices[size_t(i)];
}

int weapon_min_rank(int i) {
    return i >= 0 && i < int(g_weapon_min_rank.size()) ? g_weapon_min_rank[size_t(i)] : 0;
}

// All slots are zeroed first so that old offers do not count as duplicates. Slot 0 is fixed at 44,
// and a slot 3 left at 0 is the chest.
void draw_shop_offers(int (&offers)[4]) {
    for (int& o : offers) o = 0;
    offers[0] = 44;
    const int n = int(g_shop_stock.size());
    for (int j = 1; j < 4; ++j) {
        // An even draw gives the chest about 40 percent of the time.
        if (j == 3 && random_float(0, 1) > 0.6f) break; // the chest
        int a = random_int(0, n);
        int candidate = 0;
        // The step grows with each try: from 13 in a stock of 15 it goes 13, 14, 1, 4. Since 44 is
        // not in the stock, at most two entries are ever taken, and the limit keeps the search
        // finite.
        for (int k = 0; k < 100; ++k) {
            // A true modulo: a long run of draws never leaves the stock.
            a = (a + k) % n;
            candidate = g_shop_stock[size_t(a)];
            if (std::find(std::begin(offers), std::end(offers), candidate) == std::end(offers)) break;
        }
        offers[j] = candidate;
    }
}

bool shop_screen(bool fade) {
    // States 0 to 2 lead on to 3, which stays until STATE is changed from outside this function;
    // 100 and 101 are entered only that way.
    switch (STATE) {
    case 0:
        build_window();
        STATE = 1;
        return false;
    case 1:
        if (overlay_text_step("", 3.0f, "black", false)) {
            // STATE 2 builds slots only into an empty list.
            LIST10.clear();
            g_bloom_opacity = 0.4f;
            STATE = 2;
        }
        return false;
    case 2:
        // On a return from STATE 100 the slots are still there, and only the purse line is
        // renewed.
        if (LIST10.empty()) build_slots();
        show_purse_line();
        STATE = 3;
        return false;
    case 3: {
        if (INT5 != 4) return false;
        const Script_ID* record = shop_record();
        const bool first_visit = !record || record->m_state == 0;
        if (play_dialog_at(SHOP_DIALOG, Vec2(0, -48), first_visit ? 0 : 4, first_visit ? 3 : 6, 0, 35, 7, 0))
            set_cursor(1, 0.4f, true, "cursor_editor", nullptr);
        return false;
    }
    case 100:
        // Once the stage's dialog has passed, going through STATE 2 brings the purse line up to
        // date.
        if (play_line_at(stage_dialog(), Vec2(0, -48), 0, -1, 0, 35, 7, 0)) STATE = 2;
        return false;
    case 101:
        return close_window(fade);
    default:
        return false;
    }
}

// Every test comes before the payment, so false means that nothing was paid. Weapon 5, for
// example, needs 30 in the purse and rank 6, and is built as item 204. The menu and cursor are
// left even when the purchase is refused.
bool shop_buy(int i) {
    leave_menu("BUY");
    clear_cursor("BUY");
    g_key_enter = false;
    // The index has to fit both the weapons on show and the price table.
    if (i < 0 || i >= int(LIST9.size()) || i >= int(g_shop_prices.size())) return false;
    Profile* profile = first_profile();
    if (!profile) return false;
    const int price = g_shop_prices[size_t(i)];
    if (purse_of(profile) < float(price)) return false;
    const Biography* bio = profile->last_biography(3, 0);
    // A profile without such a biography entry counts as rank 0 and can still buy weapons that ask
    // for none.
    if ((bio ? bio->m_param1 : 0) < weapon_min_rank(i)) return false;

    // Built first and paid once made: a weapon the catalogue cannot build costs nothing.
    Bonus* weapon = create_item(link_position(LIST9[size_t(i)]), 199 + i, LINK11.get(), 1.0f);
    if (!weapon) {
        Log::write(0, 3, "ERROR: shop_buy: weapon %i could not be built; nothing was paid.", 199 + i);
        return false;
    }
    purse_pay(profile->m_coins, float(price));
    if (SX* sx = SX::instance()) {
        Node* root = SG::instance() ? SG::instance()->root() : nullptr;
        // The sound is tied to the scene's first node, or to none when the scene is empty.
        Node* first = root && !root->m_children.empty() ? root->m_children.front() : nullptr;
        sx->play_at(1, "gold_flow", first, 100, 1.0f, nullptr, nullptr, &g_effect_volume, false, false);
    }
    profile->note_weapon(weapon);
    attach_to_object(weapon, 1000 + i, 0, 0);

    // The purse display is built from the coins, so it is replaced after the payment; the old one
    // is killed before its link is reused.
    kill_node(LINK2.get());
    LINK2.set(show_coin_purse(Vec2(120 - 400, 50 - 300), 180, profile->m_coins, true, true, nullptr));

    INT10 = 0;
    const std::string offer = make_weapon_of_the_day();
    // A heading that is still alive only gets the new offer's text; otherwise the dialog panel and
    // the framed panel are both put up again.
    if (Replica* heading = dynamic_cast<Replica*>(g_framed_panel[1].get());
        heading && heading->m_active >= 0) {
        heading->m_text = offer;
        heading->load();
    } else {
        show_dialog_panel(0.95f, false, 0, "decor_strip_01", nullptr);
        show_framed_panel(Vec2(0.15f * 800, -0.45f * 600), Vec2(0.5f * 800, 0.45f * 600), offer.c_str(),
                          false, true);
    }
    return true;
}
