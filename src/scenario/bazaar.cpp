/*
 * Supplies the steps of the bazaar scene: casting, loading players, stocking shelves, and the
 * merchant's offer and purchase box. The steps share the script's numbered slots: find_cast puts
 * the spawn points in LIST8 for load_players, find_merchant_and_stand puts the merchant in LINK6
 * for the distance tests, and show_offer leaves the purse in LINK2 and builds the panels that
 * offer_panel_step slides. Setup therefore comes before the per-frame steps. Missing objects
 * mostly leave null links, which the later steps tolerate.
 */
#include "scenario/bazaar.h"

#include "actors/bonus.h"
#include "actors/floater.h"
#include "actors/human.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "content/bonus_catalogue.h"
#include "content/item_build.h"
#include "content/items.h"
#include "core/dialog_lines.h"
#include "core/input_task.h"
#include "core/kernel.h"
#include "core/players.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "scenario/announcer.h"
#include "scenario/arena.h"
#include "scenario/campaign/melka.h"
#include "scenario/campaign_table.h"
#include "scenario/fighter_hooks.h"
#include "scenario/game_task.h"
#include "scenario/level_objects.h"
#include "scenario/orders.h"
#include "scenario/weapon_of_the_day.h"
#include "scene/render_state.h"
#include "scene/sky.h"
#include "ui/barometer.h"
#include "ui/dialog_panel.h"
#include "ui/menus.h"
#include "ui/popups.h"
#include "ui/replica.h"

#include <cmath>
#include <string>

namespace bazaar {
namespace {

using namespace melka_bazaar;

Profile* first_profile() {
    PM* pm = PM::instance();
    return pm ? pm->get_profile(0) : nullptr;
}

Node* first_creature() {
    Node* n = player_creature();
    // A node with a negative m_active is treated as no creature at all.
    return n && n->m_active >= 0 ? n : nullptr;
}

// The first player's panel: that of its machine's profile.
Barometer* first_panel() {
    const PC* pc = dynamic_cast<const PC*>(first_creature());
    return pc && pc->m_profile ? panel_of(pc->m_profile) : nullptr;
}

Human* dressed(int64_t id, int character) {
    return level_object(id) ? find_human_set_character(id, character) : nullptr;
}

void shift(Link& piece, float dx, float dy) {
    if (Body* b = as_body(piece.get())) {
        // Both positions move by the same amount, so a piece keeps its speed instead of gaining
        // some from the shift.
        b->position() += Vec2(dx, dy);
        b->old_position() += Vec2(dx, dy);
    }
}

// The dialog panel's pieces: the upper bar 5 with its decor 7 to 9, the lower bar 6 with 10 to 12.
constexpr int UPPER[] = {5, 7, 8, 9};
constexpr int LOWER[] = {6, 10, 11, 12};

bool carried_by_a_player(int itemcode) {
    for (const PlayerRow& row : g_players) {
        const Floater* machine = as_floater(row.m_creature.get());
        if (!machine) continue;
        for (const Link& w : machine->m_weapons)
            if (const Bonus* b = as_bonus(w.get()); b && b->m_itemcode == itemcode) return true;
    }
    return false;
}

// A gem of the profile's stone table set into the weapon; a value that names no gem gives nothing.
void set_gem(Weapon* weapon, float value) {
    // Checked before the cast, because converting a NaN or a value too large for int is undefined.
    // A fraction is cut off, so 3.7 asks for gem 3.
    if (!std::isfinite(value) || value < 1 || value > float(LAST_BONUS_ID)) return;
    Body* made = create_bonus(Vec2(0, 0), int(value));
    Bonus* gem = as_bonus(made);
    // Once set_stone succeeds the weapon has the gem; in the other cases it is still ours to
    // delete. Deleting null is harmless, which covers a failed creation.
    if (!gem || (gem->m_type & ITEM_KIND_MASK) != ITEM_GEM || !weapon->set_stone(gem)) delete made;
}

} // namespace

void find_cast() {
    for (int64_t id : SPAWN_POINTS) LIST8.emplace_back(level_object(id));
    // Entries are added even when the object is missing, so each figure keeps its index in LIST5:
    // host 0, guide 1, then the cast in order, and the shopkeeper last.
    LIST5.emplace_back(dressed(HOST, HOST_CHARACTER));
    LIST5.emplace_back(dressed(GUIDE, GUIDE_CHARACTER));
    for (int64_t id : CAST) LIST5.emplace_back(level_object(id));
    LIST5.emplace_back(dressed(SHOPKEEPER, SHOPKEEPER_CHARACTER));
}

void bystanders_speak() {
    for (int64_t id : BYSTANDERS) say_phrase(as_body(level_object(id)));
}

void find_merchant_and_stand() {
    LINK6.set(level_object(MERCHANT));
    LINK8.set(level_object(HINT_STAND));
    if (Body* stand = as_body(LINK8.get())) stand->m_invulnerable = true;
    if (Body* guarded = as_body(level_object(GUARDED))) guarded->m_invulnerable = true;
}

void load_players() {
    PM* pm = PM::instance();
    const int players = active_player_count();
    for (int i = 0; i < players; ++i) {
        Profile* profile = pm ? pm->get_profile(i) : nullptr;
        // Spawn points are reused in turn when players outnumber them: with two points, the third
        // player starts at the first. With no points at all the start is (0, 0).
        const Vec2 at = LIST8.empty() ? Vec2(0, 0) : link_position(LIST8[size_t(i) % LIST8.size()]);
        Node* machine = profile && g_fighter_hooks.load_player
                            ? g_fighter_hooks.load_player(at, profile, nullptr, true, true, 1)
                            : nullptr;
        // A player without a machine gets no row, so a row's index in g_players can be lower than
        // the player's number.
        if (!machine) continue;
        if (Floater* f = as_floater(machine)) f->m_weapon_capacity = 2;
        if (Body* b = as_body(machine)) b->m_invulnerable = true;
        g_players.push_back(PlayerRow{Link(machine)});
    }
}

void stock_shelves() {
    // Filled before the profile check and with null links for missing shelves, so entry i of LIST9
    // stands for shelf i.
    for (int i = 0; i < SHELVES; ++i) LIST9.emplace_back(level_object(FIRST_SHELF + i));
    const Profile* profile = first_profile();
    if (!profile) return;
    for (int i = 0; i < SHELVES; ++i) {
        // The loop index ties three things together: shelf 0 shows item 199 and takes its gems
        // from row 0 of m_stones, shelf 1 shows item 200 with row 1, and so on.
        const int id = 199 + i;
        // An item is laid out only if its bit is set in the profile and no player already carries
        // it, so it can't appear twice.
        if (!(profile->m_weapon_lock & weapon_lock_bit(id)) || carried_by_a_player(id)) continue;
        Bonus* item = create_item(link_position(LIST9[size_t(i)]), id, LINK11.get(), 1.0f);
        if (!item) continue;
        if (Weapon* weapon = as_weapon(item))
            for (float stone : profile->m_stones[i])
                if (stone != 0) set_gem(weapon, stone);
        attach_to_object(item, FIRST_SHELF + i, 0, 0);
    }
}

void show_offer(float opening) {
    const Profile* profile = first_profile();
    // Coordinates count from the screen's centre: on a screen 800 wide, 120 from the left edge is
    // -280.
    Replica* purse = show_coin_purse(Vec2(120 - SCREEN_W / 2, 50 - SCREEN_H / 2), 180,
                                     profile ? profile->m_coins : std::string(), true, true, nullptr);
    // Created invisible; offer_panel_step shows it while the player is near the merchant.
    if (purse) purse->m_opacity = 0;
    LINK2.set(purse);
    const std::string offer = make_weapon_of_the_day();
    show_dialog_panel(opening, false, 0, "decor_strip_01", nullptr);
    show_framed_panel(Vec2(0.15f * SCREEN_W, -0.45f * SCREEN_H), Vec2(0.5f * SCREEN_W, 0.45f * SCREEN_H),
                      offer.c_str(), false, true);
    // The panel waits beyond the screen's right edge until the player comes to the merchant.
    for (Link& piece : g_framed_panel) shift(piece, 290, 0);
}

void move_panel_bars(float by) {
    // A positive amount moves the bars apart, upper ones up and lower ones down; a negative amount
    // brings them together.
    for (int i : UPPER) shift(g_dialog_panel[i], 0, -by);
    for (int i : LOWER) shift(g_dialog_panel[i], 0, by);
}

void offer_panel_step(bool may_be_near, bool bars_follow, bool tips) {
    const Body* first_piece = as_body(g_framed_panel[0].get());
    const float x = first_piece ? first_piece->position().x : 0.775f * SCREEN_W;
    // With no player or merchant the distance is 999999, which reads as far away.
    const bool near = may_be_near && creature_distance(first_creature(), LINK6.get()) <= MERCHANT_NEAR;
    Body* purse = as_body(LINK2.get());
    Barometer* panel = first_panel();
    float target;
    if (near) {
        target = 0.325f * SCREEN_W - 2;
        // The view centre moves left while the offer is open and returns to the middle when the
        // player leaves.
        g_view_center = Vec2(0.36f * SCREEN_W, 0.5f * SCREEN_H);
        if (purse) purse->m_opacity = 1;
        if (panel) panel->clear_tooltips();
    } else {
        target = 0.775f * SCREEN_W;
        g_view_center = Vec2(0.5f * SCREEN_W, 0.5f * SCREEN_H);
        if (purse) purse->m_opacity = 0;
        if (tips && panel) panel->show_item_tip(1);
    }
    const float d = x - target;
    // Only the slide is skipped here; the view, purse and tips above are set on each call, with or
    // without a panel.
    if (!first_piece || std::fabs(d) <= 2) return;
    // Quick while far, slow near the mark; sliding out it rests a little short of the mark.
    const float s = 2 * g_game_dt * d + 1;
    for (Link& piece : g_framed_panel) shift(piece, -s, 0);
    if (bars_follow) {
        // The bars move a tenth as far: for 10 of panel slide the upper ones come down 1 and the
        // lower ones rise 1. Sliding out makes s negative and parts them again.
        for (int i : UPPER) shift(g_dialog_panel[i], 0, 0.1f * s);
        for (int i : LOWER) shift(g_dialog_panel[i], 0, -0.1f * s);
    }
}

void buy_box_step() {
    // The bubble test also prevents a second box, because an open box occupies g_speech_bubble
    // itself.
    if (INT10 != 0 || !g_key_enter || !g_speech_bubble.is_null() || !g_hall_text.is_null()) return;
    if (creature_distance(first_creature(), LINK6.get()) >= MERCHANT_REACH) return;
    Replica* box = new Replica();
    const std::string question = dialog_text(dialog_lines::BAZAAR_BUY, 0);
    box->attach(nullptr, 0, question.c_str(), 10.0f);
    box->m_centered = 1;
    box->load();
    box->m_action = INT2;
    box->m_gui = true;
    box->m_superlay = true;
    box->position() = box->old_position() = Vec2(0, 0);
    // The slot, menu and cursor are set only after the level has taken the box, so a refusal
    // leaves the interface as it was.
    if (!sg_add(box, 0)) {
        delete box;
        return;
    }
    g_speech_bubble.set(box);
    enter_menu("BUY");
    set_cursor(1, 1.0f, true, "cursor_editor", "BUY");
}

bool shop_visited() {
    const Profile* profile = first_profile();
    const Script_ID* record = profile ? profile->find_script(SHOP_FLAG_RECORD) : nullptr;
    // A missing profile or record counts as not visited.
    return record && record->m_state != 0;
}

void mark_shop_visited() {
    Profile* profile = first_profile();
    // Only an existing record is changed; without one nothing is stored and shop_visited stays
    // false.
    if (Script_ID* record = profile ? profile->find_script(SHOP_FLAG_RECORD) : nullptr) record->m_state = 1;
}

} // namespace bazaar
