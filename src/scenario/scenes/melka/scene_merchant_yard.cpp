#include "scenario/scene_interface.h"
#include "scenario/campaign/melka.h"

// The merchants' yard of the hall mode, laid out as MELKA's bazaar: one visit where the players roam
// unhurtable, the merchant offers the weapon of the day, the shopkeeper opens the shop and the guide's
// sign leads out: to the campaign's level in the campaign, else to the main menu.
namespace {

// The stage slots this scene keeps its memory in, named by what they hold.
// LIST5: the cast as the bazaar's: 1 the guide (under the exit sign), 8 the shopkeeper (the shop sign).
std::vector<Link>& cast = LIST5;
// LINK8: the hint stand; LINK7, LINK10: the markers of the exit and shop signs.
Link& hint_stand = LINK8;
Link& exit_marker = LINK7;
Link& shop_marker = LINK10;

constexpr int CAPTION_TAIL = 46, ASK_EXIT = 47, ASK_SHOP = 184;
// The record's steps.
constexpr int CAPTION = 0, ROAM = 1, SHOP = 2, LEAVING = 3;

Node* member(size_t i) {
    return i < cast.size() ? cast[i].get() : nullptr;
}
Node* first_creature() {
    Node* n = player_creature();
    return n && n->m_active >= 0 ? n : nullptr;
}
Barometer* first_panel() {
    const PC* pc = dynamic_cast<const PC*>(first_creature());
    return pc && pc->m_profile ? panel_of(pc->m_profile) : nullptr;
}

void build() {
    bazaar::find_cast();
    bazaar::find_merchant_and_stand();
    bazaar::bystanders_speak();
    bazaar::load_players();
    bazaar::stock_shelves();
    release_players(true);
    for (const PlayerRow& row : g_players)
        if (Node* n = row.m_creature.get(); n && is_a(n, PC_CODE)) as_body(n)->m_invulnerable = true;
    spawn_clouds();
    bazaar::show_offer(0.95f);
    bazaar::move_panel_bars(bazaar::BARS_OPEN);
    g_camera_watch[0] = g_players.empty() ? Link() : g_players.front().m_creature;
    DAY_TIME = 8.6f;
    LEVEL_INIT = true;
}

// Where the yard leads: the campaign's level in the campaign, else (or without one) the main menu.
std::string way_out() {
    PM* pm = PM::instance();
    const Profile* profile = pm ? pm->get_profile(0) : nullptr;
    if (GAME_MODE == 0 && profile && !profile->m_level_file.empty()) return profile->m_level_file;
    return "MENUE.seria";
}

} // namespace

void scene_merchant_yard(Script_ID& record) {
    if (!LEVEL_INIT) build();
    if (!g_menu_mode) {
        const bool roaming = record.m_step < SHOP;
        bazaar::offer_panel_step(roaming, roaming, roaming);
        bazaar::buy_box_step();
    }
    switch (record.m_step) {
    case CAPTION:
        play_dialog_at(CAPTION_TAIL, Vec2(320, 240), 0, -1, 1, 0, 0, 0);
        if (overlay_text_step(dialog_text(dialog_lines::BAZAAR_CAPTION, 0).c_str(), 3.0f, "black", true))
            record.m_step = ROAM;
        break;
    case ROAM: {
        hint_stand_step(hint_stand.get());
        if (prompt_near_object(member(1), ASK_EXIT, 0, exit_marker, 80.0f, "ask_sign_exit") == 2) {
            freeze_players(0.6f, true);
            if (Barometer* panel = first_panel()) panel->clear_tooltips();
            record.m_step += 2;
        }
        const int first = bazaar::shop_visited() ? 2 : 0;
        if (prompt_near_object(member(8), ASK_SHOP, first, shop_marker, 80.0f, "ask_sign_shop") == 2) {
            bazaar::mark_shop_visited();
            STATE = 0;
            record.m_step += 1;
        }
        break;
    }
    case SHOP:
        if (shop_screen(false)) {
            show_dialog_panel(0.95f, false, 0, "decor_strip_01", nullptr);
            bazaar::move_panel_bars(bazaar::BARS_OPEN);
            record.m_step = ROAM;
        }
        break;
    case LEAVING:
        if (overlay_fade_step(3.0f, "black")) CORE_LOAD_LEVEL = way_out();
        break;
    default:
        break;
    }
}
