/*
 * Builds and clears the widgets of the main menu's profile slots and turns the chosen mode into
 * the name of a level to load. Each slot owns a row of links in g_slot_links: a widget is made
 * where its link is null, and kill_link empties a link for the next one, so repeated calls do not
 * stack widgets. show_new_game_slot and show_profile_slot swap a row between its free and its used
 * look; show_mode_menu settles GAME_MODE, which start_game then reads. Slot numbers go through
 * checked_slot before they index a list or a row.
 */
#include "scenario/profile_slots.h"

#include "core/character.h"
#include "core/config.h"
#include "core/dialog_lines.h"
#include "core/factory.h"
#include "core/input_device.h"
#include "core/language.h"
#include "core/log.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/script_id.h"
#include "core/stage.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "physics/scene_access.h"
#include "actors/floater.h"
#include "actors/pc.h"
#include "scenario/create_player.h"
#include "scenario/fighter_hooks.h"
#include "scenario/campaign/menus.h"
#include "scenario/game_task.h"
#include "scenario/level_objects.h"
#include "scenario/arena.h"
#include "scene/sky.h"
#include "scene/resource_manager.h"
#include "scene/sprite.h"
#include "ui/markup_escape.h"
#include "ui/button.h"
#include "ui/menus.h"
#include "ui/replica.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Indices into a slot's row of g_slot_links; they run from CONTINUE at 0 to PURSE at 7, so a row
// needs at least eight links.
enum SlotLink { CONTINUE, CLEAR, CARD, NEW_GAME, START_TEXT, MACHINE, PICTURE, PURSE };
enum MenuLink { MODE_CAPTION = 12, MODE_LEFT = 13, MODE_RIGHT = 14, MODE_PICTURE = 16, CURTAIN = 20 };

// The slot a widget's action names: a slot of the profile list, or -1. The widgets carry it in their
// level data, so anything else (a negative or a stale number) must reach no profile and no file.
int checked_slot(int slot) {
    PM* pm = PM::instance();
    const int count = pm ? int(pm->profiles().size()) : 0;
    return slot >= 0 && slot < count && pm->profiles()[size_t(slot)] ? slot : -1;
}

// Kills the object if the link still has one and then clears the link, so that the is_null tests
// further down see an empty place and build anew.
void kill_link(Link& link) {
    if (!link.is_null()) sg_kill(link.get());
    link.set(nullptr);
}

// Into the world layer just before the menu's curtain (drawn under it), or at the end without one.
bool insert_before_curtain(Node* node) {
    Node* curtain = g_menu_links[CURTAIN].get();
    return curtain ? sg_insert(node, curtain, false) : sg_add(node, 0);
}

// Settles ownership after an attempt to add a node: one that was added is returned, one that was
// refused still belongs to the caller, so it is deleted and null comes back. The result can go
// straight into a link.
template <class T> T* placed(T* node, bool added) {
    if (added) return node;
    delete node;
    return nullptr;
}

// Tests the upper bound only, so the slot must not be negative. A level list shorter than the
// profile list gives null, and list_position gives the origin in the same case.
Body* list_body(const std::vector<Link>& list, int slot) {
    return slot < int(list.size()) ? as_body(list[size_t(slot)].get()) : nullptr;
}

Vec2 list_position(const std::vector<Link>& list, int slot) {
    return slot < int(list.size()) ? link_position(list[size_t(slot)]) : Vec2(0, 0);
}

// The slot is stored in m_action, the number that checked_slot tests when the action comes back.
// Null when the scene refuses the button.
Button* slot_button(float x, const char* free, const char* focus, const char* name, int slot, int help) {
    Button* b = new Button();
    b->setup(x, 138, 36, 33, free, focus, focus, 2, 1.0f, name, "");
    b->m_action = slot;
    b->m_color = 0;
    b->m_z = 1.0f;
    b->m_gui = false;
    b->m_help_index = help;
    b->load();
    return placed(b, insert_before_curtain(b));
}

// The purse: a box under the slot's machine, and on it the first coins of the profile in a spiral that
// starts right of the top and winds inward, past the centre to the other side.
Body* make_purse(int slot, Profile* profile) {
    Body* place = list_body(LIST16, slot);
    const Vec2 at = place ? place->position() : Vec2(0, 0);
    Body* purse = new Body();
    purse->set_shape(at.x + 5, at.y, 100, 100, 0, 0, -1);
    purse->m_layer = 0;
    if (place) purse->m_z = place->m_z;
    purse->load();
    if (!sg_add(purse, 1)) {
        delete purse;
        return nullptr;
    }
    // Without a profile the empty box is still a valid purse and is returned as it is.
    if (!profile) return purse;
    float a = 0, r = 135;
    const size_t count = std::min(profile->m_coins.size(), size_t(PURSE_MAX_COINS));
    for (size_t i = 0; i < count; ++i) {
        const std::string name = coin_sprite_name(profile->m_coins[i]);
        Sprite* sprite = g_resources ? g_resources->get_sprite(name.c_str()) : nullptr;
        // A coin without a sprite, or one the purse refuses, is skipped before the spiral moves
        // on, so it leaves no gap.
        if (!sprite) continue;
        Body* coin = new Body();
        coin->set_shape(0, 0, sprite->width(), sprite->height(), 0, 0, -1);
        coin->m_spritename = name;
        coin->m_layer = 0;
        coin->m_fxwidth = 1;
        coin->m_fxwidth_opacity = 0.75f;
        if (name.compare(0, 3, "au_") == 0) coin->m_spritename_glare = name + "_gl";
        coin->load();
        coin->m_decoy = 1;
        if (!purse->add(coin, 1)) {
            delete coin;
            continue;
        }
        // Each coin lies about 20 units further along the curve, and a full turn brings the radius
        // in by 20. For the first coin a = 20 / 135 = 0.148 and r = 134.5, which puts it at about
        // (20, -133), just right of the top. A negative radius flips the coin to the opposite
        // side, and the clamp keeps it within 145 of the centre.
        a += 20 / r;
        r = std::clamp(135 - a * 10 / std::numbers::pi_v<float>, -145.0f, 145.0f);
        coin->position() = coin->old_position() = Vec2(r * std::sin(a), -r * std::cos(a));
        // The ambient value falls toward the middle: 0 from radius 110 outward, -1 at 55, and -1.5
        // from 27.5 inward, negative radii included.
        coin->m_ambient = std::clamp(2 * (r / 110 - 1), -1.5f, 0.0f);
    }
    return purse;
}

// A whole, finite count of at least 0 of a statistic read from the profile file, at most `limit`.
int icon_count(float value, int limit) {
    if (!std::isfinite(value) || value <= 0) return 0;
    // The limit is compared while the value is still a float, because converting a float too large
    // for an int is undefined. Fractions are cut: 2.9 gives 2.
    return value >= float(limit) ? limit : int(value);
}

int random_int(int lo, int hi) {
    return g_engine ? g_engine->random_int(lo, hi) : lo;
}

} // namespace

void show_new_game_slot(int slot) {
    slot = checked_slot(slot);
    if (slot < 0) return;
    // A slot that passed the check proves that the manager exists and that the slot holds a
    // profile, so neither is tested again here.
    PM* pm = PM::instance();
    Profile* profile = pm->profiles()[size_t(slot)];
    profile->m_active = false;
    Link(&row)[SLOT_LINK_COUNT] = g_slot_links[slot];
    const Vec2 p = list_position(LIST15, slot);
    for (int l : {CONTINUE, CLEAR, CARD, MACHINE, PURSE}) kill_link(row[l]);
    if (row[NEW_GAME].is_null())
        row[NEW_GAME].set(slot_button(p.x, "scmd_03_free", "scmd_03_focus", "MENUE_NEWGAME", slot, 20));
    if (row[PICTURE].is_null()) {
        Body* picture = new Body();
        picture->set_shape(p.x, 50, 123, 70, 0, 0, -1);
        picture->m_ambient = 0.5f;
        picture->m_layer = 0;
        picture->m_z = 1.0f;
        picture->m_gui = false;
        picture->m_spritename = localized_name("new_game");
        picture->load();
        row[PICTURE].set(placed(picture, insert_before_curtain(picture)));
    }
    if (Body* place = list_body(LIST15, slot)) place->m_opacity = 1;

    pm->drop_slot_files(slot);

    // The scenario records the game task walks belong to the first profile: when that is the one
    // reset, the list is built again from the fresh records (the task's walk stops at the change).
    const bool runs_scripts = slot == 0 || pm->get_profile(0) == profile;
    // The default profile is read completely before it may take the slot. If reading fails it is
    // deleted, and both the running scripts and the slot's profile object stay as they were.
    Profile* fresh = new Profile();
    if (!load_object(fresh, PM::DEFAULT_PROFILE)) {
        Log::write(0, 3, "ERROR: show_new_game_slot: %s could not be read, slot %i keeps its profile.",
                   PM::DEFAULT_PROFILE, slot + 1);
        delete fresh;
        return;
    }
    // Emptied before set_slot exchanges the profile whose records the list may hold, then filled
    // again from profile 0. For the same reason runs_scripts is worked out earlier, while the old
    // pointer can still be compared.
    if (runs_scripts) g_running_scripts.clear();
    pm->set_slot(slot, fresh);
    if (runs_scripts)
        if (Profile* first = pm->get_profile(0)) first->activate_scripts();
}

void show_profile_slot(int slot, const char* name) {
    slot = checked_slot(slot);
    if (slot < 0) return;
    PM* pm = PM::instance();
    Profile* profile = pm->profiles()[size_t(slot)];
    profile->m_active = true;
    // A null or empty name only refreshes the slot: the pilot keeps the name and keep_new_profile
    // is not called.
    if (name && *name) {
        // A name taken for an empty slot makes the player's new profile: it is kept from now on.
        profile->m_name = name;
        pm->keep_new_profile(slot);
    }
    Link(&row)[SLOT_LINK_COUNT] = g_slot_links[slot];
    Node* slot_object = slot < int(LIST16.size()) ? LIST16[size_t(slot)].get() : nullptr;

    // Built only when the level has a place for this slot and no machine stands there yet, so a
    // refresh keeps the present machine. The load hook is asked first; if it is not installed or
    // yields nothing, the profile takes a new id and a machine is created from it.
    if (slot < int(LIST9.size()) && !LIST9[size_t(slot)].is_null() && row[MACHINE].is_null()) {
        const Vec2 spot = link_position(LIST9[size_t(slot)]);
        Node* machine = g_fighter_hooks.load_player
                            ? g_fighter_hooks.load_player(spot, profile, slot_object, true, true, 1)
                            : nullptr;
        if (!machine) {
            profile->new_id();
            machine = Create_player(spot, profile, 199, 0, 0, slot_object, 1, 1, 1);
        }
        if (Body* body = as_body(machine)) body->m_savable = true;
        row[MACHINE].set(machine);
    }

    const Vec2 p = list_position(LIST15, slot);
    for (int l : {NEW_GAME, START_TEXT, PICTURE}) kill_link(row[l]);
    if (row[CONTINUE].is_null())
        row[CONTINUE].set(slot_button(p.x - 20, "scmd_01_free", "scmd_01_focus", "MENUE_CONTINUE", slot, 21));
    if (row[CLEAR].is_null())
        row[CLEAR].set(slot_button(p.x + 20, "scmd_02_free", "scmd_02_focus", "MENUE_CLEARGAME", slot, 22));
    // The counterpart of show_new_game_slot, which sets this body's opacity back to 1 for a free
    // slot.
    if (Body* place = list_body(LIST15, slot)) place->m_opacity = 0;
    // Unlike the purse, a card that is already there is kept, so its text shows the profile as it
    // was when the card was made.
    if (row[CARD].is_null()) {
        row[CARD].set(profile_card_text(profile, Vec2(p.x, -103)));
        if (Body* card = as_body(row[CARD].get())) card->m_z = 1.15f;
    }
    // One purse a slot: a second call (a mode arrow, a join) shows the purse of the profile anew.
    kill_link(row[PURSE]);
    row[PURSE].set(make_purse(slot, profile));
}

// Writes the whole card as one markup string, top line first, with "@" ending a line, and hands it
// to a single Replica. Null without a profile or when the scene refuses the card.
Replica* profile_card_text(Profile* profile, const Vec2& point) {
    if (!profile) return nullptr;
    using dialog_lines::PROFILE_CARD;
    static const char* const RANKS[] = {"prefix_empty",     "prefix_hunter",        "prefix_nuker",
                                        "prefix_gaush",     "prefix_obergaush",     "prefix_gaush_gaiadjava",
                                        "prefix_leitenant", "prefix_oberleitenant", "prefix_noyon",
                                        "prefix_seneshal",  "prefix_immortal"};
    Biography* rank = profile->last_biography(3, 0);
    const int n = rank ? rank->m_param1 : 0;
    const std::string title = rank ? rank->m_param2 : dialog_text(PROFILE_CARD, 0);

    std::string text = "{align=2}{auto=0.0}";
    // RANKS has eleven entries, so only 0 to 10 may index it; a rank number outside that range
    // gets no prefix sprite.
    if (n >= 0 && n <= 10) text += std::string("{sprite=") + RANKS[n] + "}";
    text += "@{color=2868900414}{scale=2}" + escape_markup(profile->m_name);
    // The taunt follows the name on the same line up to a name of 9 bytes; from 10 on it gets a
    // line of its own. Both are escaped so that their characters are not read as markup.
    if (profile->m_taunt_type != 0)
        text += (profile->m_name.size() > 9 ? "@" : " ") + escape_markup(profile->m_taunt);
    text += dialog_text(PROFILE_CARD, 1) + title + dialog_text(PROFILE_CARD, 2);
    text += "@{color=2859859774}{scale=1.3}" + profile->m_episode + dialog_text(PROFILE_CARD, 3);
    text += "@{color=2868897373}{scale=4}" + std::to_string(profile->m_scores);
    // The profile keeps no roots count: every card ends with the line under the fame.
    text += dialog_text(PROFILE_CARD, 4);
    text += "{scale=2}";

    // The counts come from the profile file: a broken one (huge, negative, not a number) must not
    // spin the card. Five full rows of either kind are all the card has room for.
    constexpr int MAX_ROWS = 5;
    int skulls = icon_count(profile->KILLED_HUMANS, 1 << 20);
    int stars = icon_count(profile->DEFEATED, 1 << 20);
    int l1 = 13, l2 = 11, rows = 0;
    float w = 0;
    // Closes a row. A row that was full makes the following rows two units narrower for skulls and
    // stars alike, which tapers the block; the last row of a kind changes no width.
    auto end_row = [&](bool narrow) {
        text += "@";
        if (narrow) {
            l1 -= 2;
            l2 -= 2;
        }
        w = 0;
        ++rows;
    };
    // A large skull stands for 10 and is used while more than 20 remain; the rest are small ones.
    // With 25: one large (width 1.5) and 12 small reach 13.5, past the limit of 13, so the row
    // ends and the last 3 go on the next row, whose limit is 11.
    while (skulls > 0 && rows < MAX_ROWS) {
        if (skulls > 20) {
            text += "{sprite=large_skull_0" + std::to_string(random_int(1, 7)) + "}";
            w += 1.5f;
            skulls -= 10;
        } else {
            text += "{sprite=small_skull_0" + std::to_string(random_int(1, 9)) + "}";
            w += 1;
            skulls -= 1;
        }
        if (skulls <= 0)
            end_row(false);
        else if (float(l1) <= w)
            end_row(true);
    }
    // Stars get five rows of their own, but the widths are not reset: after one full row of skulls
    // the first star row has a limit of 9 instead of 11.
    rows = 0;
    while (stars > 0 && rows < MAX_ROWS) {
        if (stars > 20) {
            text += "{sprite=large_star_0" + std::to_string(random_int(1, 5)) + "}";
            w += 1.7f;
            stars -= 10;
        } else {
            text += "{sprite=icon_defeated}";
            w += 1;
            stars -= 1;
        }
        if (stars <= 0)
            end_row(false);
        else if (float(l2) <= w)
            end_row(true);
    }

    Replica* card = new Replica();
    card->attach(nullptr, 2, text.c_str(), 999);
    card->position() = card->old_position() = point;
    card->m_backname = "";
    card->m_fontblend = 0;
    card->m_align = 2;
    card->m_gui = false;
    card->load();
    return placed(card, sg_add(card, 1));
}

void start_game(int slot) {
    PM* pm = PM::instance();
    Profile* profile = pm ? pm->get_profile(pm->active_slot_count() - 1) : nullptr;
    if (!profile) return;
    slot = checked_slot(slot);
    // A slot that fails the check only skips the change of its widgets; the mode below is still
    // carried out for the profile found above.
    if (slot >= 0) {
        Link(&row)[SLOT_LINK_COUNT] = g_slot_links[slot];
        const Vec2 p = list_position(LIST15, slot);
        kill_link(row[CONTINUE]);
        kill_link(row[CLEAR]);
        if (row[START_TEXT].is_null()) {
            Replica* text = new Replica();
            text->attach(nullptr, 2, "", 999);
            text->position() = text->old_position() = Vec2(p.x, p.y - 20);
            text->m_z = 1.0f;
            text->m_gui = false;
            text->m_text = dialog_text(dialog_lines::MENU_SETTINGS, 3);
            text->m_backname = "";
            text->m_opacity = 0.65f;
            text->m_fontblend = 0;
            text->load();
            row[START_TEXT].set(placed(text, sg_add(text, 0)));
        }
    }
    MODE_ROUND = 0;
    // Modes 2 to 4 name a level only when there are as many joined devices as active players.
    // Until then a call shows the start text and resets MODE_ROUND, but leaves CORE_LOAD_LEVEL and
    // the saved camera alone.
    const bool all_play = int(g_active_devices.size()) == active_player_count();
    switch (GAME_MODE) {
    case 0:
        SAVED_CAMERA = g_camera;
        // A profile without a level of its own starts at the menu.
        CORE_LOAD_LEVEL = profile->m_level_file.empty() ? std::string("MENUE.seria") : profile->m_level_file;
        break;
    case 1:
        SAVED_CAMERA = g_camera;
        CORE_LOAD_LEVEL = "HALL.seria";
        break;
    case 2:
    case 3:
    case 4:
        if (!all_play) break;
        SAVED_CAMERA = g_camera;
        if (GAME_MODE == 2)
            CORE_LOAD_LEVEL = g_fighter_hooks.random_arena_name ? g_fighter_hooks.random_arena_name()
                                                                : std::string("ARIA.seria");
        else
            CORE_LOAD_LEVEL = GAME_MODE == 3 ? "GRIM.seria" : "HAMMERBALL_MULTY.seria";
        break;
    default:
        break;
    }
}

void show_mode_menu(int mode) {
    // The slot is shown before the device is unbound, since m_slot is what names it. The empty
    // name keeps the pilot's own.
    for (InputDevice* device : g_active_devices) {
        if (!device) continue;
        show_profile_slot(device->m_slot, "");
        device->unbind_slot();
        if (device->m_cursor.is_null()) set_cursor(1, 0.4f, true, "cursor_editor", nullptr);
    }
    Node* anchor = level_object(main_menu::GAME_MODE_ANCHOR);
    // The direction of the search, taken from the wanted mode against the current one. Asking for
    // the current mode searches upward, because a step of 0 would never leave a locked mode.
    const int step = mode - GAME_MODE == 0 ? 1 : mode - GAME_MODE;
    // Mode 0 has bit 2, mode 1 bit 4, up to 32 for mode 4. Fewer than two devices add mode 0 and
    // take nothing away; two or more lock modes 0 and 1 and unlock 2.
    auto bit = [](int m) { return 2 << m; };
    if (g_active_devices.size() < 2) {
        g_mode_unlocks |= bit(0);
    } else {
        g_mode_unlocks &= ~(bit(0) | bit(1));
        g_mode_unlocks |= bit(2);
    }
    // Skips locked modes. With modes 0 and 2 unlocked, going from 0 to 1 finds bit 4 unset and
    // lands on 2; going from 0 to -1 wraps to 4 and passes 3 to reach 2 as well.
    for (int tries = 0; tries < 4; ++tries) {
        // A far step (a stale GAME_MODE) lands in 0..4 like a near one.
        mode = ((mode % 5) + 5) % 5;
        if (g_mode_unlocks & bit(mode)) break;
        mode += step;
    }
    // The last step of the loop may have left the range, as 5 or -1, so the mode is wrapped again
    // before it is used as an index.
    mode = ((mode % 5) + 5) % 5;

    Body* picture = as_body(g_menu_links[MODE_PICTURE].get());
    if (!picture) {
        picture = new Body();
        picture->set_shape(545, 36, 80, 100, 0, 0, -1);
        picture->m_ambient = 1;
        picture->m_z = 1.07f;
        picture->m_layer = 0;
        picture = placed(picture, anchor ? sg_insert(picture, anchor, false) : sg_add(picture, 0));
        g_menu_links[MODE_PICTURE].set(picture);
    }
    // Above 3 means that at least one mode other than 0 is unlocked, so there is something to
    // switch to. The arrows come before the caption because the caption is inserted in front of
    // the right one.
    if (g_mode_unlocks > 3) {
        for (const int action : {1, -1}) {
            Link& link = g_menu_links[action == 1 ? MODE_RIGHT : MODE_LEFT];
            if (!link.is_null()) continue;
            Button* arrow = new Button();
            arrow->setup(action == 1 ? 600.0f : 490.0f, 124, 20, 20, "arrow_01_free", "arrow_01_focus",
                         "arrow_01_focus", 0, 1.0f, "MENUE_MODE", "");
            arrow->m_action = action;
            arrow->m_ambient = 1;
            arrow->m_layer = 0;
            if (action == -1) arrow->m_scale_x = -1;
            arrow->load();
            arrow->m_z = 1.0f;
            arrow->m_gui = false;
            link.set(placed(arrow, insert_before_curtain(arrow)));
        }
    }
    // A link that is empty or holds something other than a Replica counts as no caption, and a new
    // one is made.
    Replica* caption = dynamic_cast<Replica*>(g_menu_links[MODE_CAPTION].get());
    if (!caption) {
        caption = new Replica();
        caption->attach(nullptr, 0, "", 9999);
        caption->position() = caption->old_position() = Vec2(545, 115);
        caption->m_backname = "";
        caption->m_ambient = 1;
        caption->m_layer = 0;
        caption->m_z = 1.0f;
        caption->m_gui = false;
        Node* right = g_menu_links[MODE_RIGHT].get();
        caption = placed(caption, right ? sg_insert(caption, right, false) : sg_add(caption, 0));
        g_menu_links[MODE_CAPTION].set(caption);
    }
    // The last resort when the search ended on a locked mode, so the tables below are read with a
    // mode from 0 to 4.
    if (!(g_mode_unlocks & bit(mode))) mode = 0;
    static const char* const PICTURES[] = {"ico_solo", "ico_hall", "ico_duel", "ico_grim", "ico_hammerball"};
    static const int CAPTIONS[] = {0, 3, 1, 2, 4};
    if (picture) {
        picture->m_spritename = PICTURES[mode];
        picture->load();
        picture->m_opacity = 0;
    }
    if (caption) {
        caption->m_text = dialog_text(dialog_lines::MODE_CAPTIONS, CAPTIONS[mode]);
        caption->load();
    }
    // Stored last, since the search step above is measured from the previous mode.
    GAME_MODE = mode;
}
