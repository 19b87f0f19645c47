// What the bazaar hub (scene 200) and the merchants' yard (scene 111) share: their level is laid out
// alike, the cast and the shelves are found and stocked alike, and both show the weapon of the day on a
// framed panel that slides in beside the merchant, with the BUY box that Enter opens there.
#pragma once

class Script_ID;

namespace bazaar {

// The screen the panel's places are measured on.
constexpr float SCREEN_W = 800, SCREEN_H = 600;
// The player is near the merchant within this distance (the panel slides in), and may buy within the
// second.
constexpr float MERCHANT_NEAR = 700, MERCHANT_REACH = 900;
// How far the dialog panel's bars open as the players get their hands back.
constexpr float BARS_OPEN = 29;

// LIST8 := the four spawn points; LIST5 := the cast (host, guide, six places, shopkeeper), the three
// figures dressed as their characters of the first profile.
void find_cast();
// The two bystanders open with a phrase each.
void bystanders_speak();
// LINK6 := the merchant, LINK8 := the hint stand; the stand and the guarded object cannot be hurt.
void find_merchant_and_stand();
// One machine per active profile slot at the spawn points in turn, with room for two weapons and
// unhurtable, in g_players.
void load_players();
// LIST9 := the 46 shelves; each weapon the first profile has unlocked and no player carries is built,
// its gems of the profile set into it, and hung on its shelf.
void stock_shelves();
// The coin purse (hidden), the weapon of the day into INT2 and INT10, the dialog panel opened to
// `opening` and the offer's framed panel, waiting off the screen to the right.
void show_offer(float opening);
// The dialog panel's upper bar and its decor move up by `by`, the lower ones down by as much.
void move_panel_bars(float by);
// One frame of the offer panel: it slides in and the view moves aside while `may_be_near` and the first
// player is near the merchant, else it slides out; the bars follow while `bars_follow`; the item tips
// come back while `tips`.
void offer_panel_step(bool may_be_near, bool bars_follow, bool tips);
// Opens the BUY box on Enter when the weapon of the day can be bought and the player is at the merchant.
void buy_box_step();
// The first profile's shop flag: true once the player has been to the shop.
bool shop_visited();
// Keeps that the player has been to the shop (when the profile has the record).
void mark_shop_visited();

} // namespace bazaar
