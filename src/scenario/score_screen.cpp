/*
 * Runs the end-of-stage score screen as a state machine stepped by score_it, with STATE saying
 * which part is on show. The normal path goes from 0 to 9: build the scene, fade it in, list
 * kills, flash a caption, show new biography entries, then count out fame, coins, rating and the
 * final counter. Most steps do one small thing and set SCORE_TIMEOUT, which holds back the next
 * one. Scene objects are reached through links in S that may come up empty, and a lost panel,
 * backdrop or board sends STATE back to rebuild it. States 99 and 999 leave the screen.
 */
#include "scenario/score_screen.h"

#include "actors/floater.h"
#include "core/character.h"
#include "core/config.h"
#include "core/dialog_lines.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "core/log.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/stage.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "physics/scene_access.h"
#include "scenario/cutscenes.h"
#include "scenario/game_task.h"
#include "scenario/scenario_input.h"
#include "scenario/stage.h"
#include "scenario/transition_steps.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"
#include "ui/dialog_panel.h"
#include "ui/dm.h"
#include "ui/menus.h"
#include "ui/replica.h"

#include <algorithm>
#include <string>

ScoreScreen::ScoreScreen() = default;
ScoreScreen::ScoreScreen(ScoreScreen&&) noexcept = default;
ScoreScreen& ScoreScreen::operator=(ScoreScreen&&) noexcept = default;
ScoreScreen::~ScoreScreen() = default;

namespace {

constexpr float W = 800, H = 600;
// The fame counter's big figures, in a bright vermilion: a dark red would be lost on the black backdrop.
constexpr const char* COUNTER_PREFIX = "{scale=4}{color=4293941820}";
// The letters of the screen's texts: a light parchment gold. The text boxes' own dark brown would be lost
// on the black backdrop.
constexpr const char* LETTERS = "{color=4293975200}";

ScoreScreen& S = g_scenario_level.score;

// The four kill tallies shown, in the order of their icons: humans, machines, beasts, defeated.
int& tally(int i) {
    // The index must be 0 to 3, as nothing checks it here; it lands on STAGE_STATS[7] to [10]. A
    // reference is returned because kills_step counts the tally down as it draws icons.
    return STAGE_STATS[7 + i];
}
// The three coin accessors also hand out references: coins_step spends the amounts while showing
// them, so whatever needs the full sums must read them beforehand.
int& gold() {
    return STAGE_KILLS[0];
}
int& silver() {
    return STAGE_KILLS[1];
}
int& copper() {
    return STAGE_KILLS[2];
}

std::string board_text(int offset) {
    return dialog_text(dialog_lines::SCORE_BOARD, offset - 1); // dialog 0, line `offset`
}
std::string tally_text(int line) {
    return dialog_text(dialog_lines::SCORE_TALLIES, line - 110);
}
std::string history_text(int line) {
    return dialog_text(dialog_lines::SCORE_BIOGRAPHY, line - 58);
}

// A tick of the screen from the scene's first object.
void tick(const char* name, float volume, bool effect_volume = false) {
    SX* sx = SX::instance();
    if (!sx) return;
    // Stays null when the world has no body among its children; the sound is then played without a
    // source.
    Node* source = nullptr;
    for (Node* n : g_sg && g_sg->world() ? g_sg->world()->m_children : std::list<Node*>{})
        if ((source = as_body(n))) break;
    sx->play_at(1, name, source, volume, 1.0f, nullptr, nullptr, effect_volume ? &g_effect_volume : nullptr,
                false, false);
}

// A static text box of the board's kind at the point, in the world layer. It draws in the interface's
// pass, after the backdrop that darkens the scene (the renderer does not sort by m_z).
Replica* text_box(int font, const std::string& text, const Vec2& at) {
    Replica* r = new Replica();
    r->attach(nullptr, font, (LETTERS + text).c_str(), 9999);
    r->m_fDensity = r->m_fDensity2 = 0;
    r->m_z = 0;
    r->m_ambient = 1.0f;
    r->m_backname.clear();
    r->m_align = 2;
    r->m_gui = true;
    // Both positions are set together, so the box has no leftover movement from its old place.
    r->position() = r->old_position() = at;
    r->load();
    keep_on_screen(r);
    // A box the scene refuses is still owned here and must be deleted. Callers get null and have
    // to check for it.
    if (!sg_add(r, 0)) {
        delete r;
        return nullptr;
    }
    return r;
}

// Null when the link is empty or holds something other than a Replica; score_it checks this before
// running any step that writes on the board.
Replica* board() {
    return dynamic_cast<Replica*>(S.board.get());
}

void append(Replica* b, const std::string& text) {
    b->m_text += text;
    b->load();
}

// An icon on the board and the line it runs in: `per_line` icons to a line.
void icon(Replica* b, const char* sprite, int most) {
    append(b, std::string("{sprite=") + sprite + "}");
    // The test comes before the count goes up, so a line holds two more icons than `most`: with
    // 10, the twelfth icon finds the count at 11, breaks the line and resets it. That makes 12 to
    // a line, and 13 with 11, the same divisors score_panel_height uses.
    if (S.line_icons > most) {
        append(b, "@");
        S.line_icons = 0;
    } else {
        ++S.line_icons;
    }
}

Vec2 below(Replica* b) {
    return b->position() + Vec2(0, float(b->m_text_height) + 4);
}

// May be null, so each use has to allow for a screen without a profile.
Profile* first_profile() {
    return PM::instance() ? PM::instance()->get_profile(0) : nullptr;
}

// Builds panel and backdrop, then credits the stage. It can run more than once, since fade_in
// falls back to state 0 when either object is gone; the part under S.credited must therefore stay
// the only place that adds to the profile.
void set_up(const char* level_file) {
    int kills = 0;
    for (int i = 0; i < 4; ++i) kills += tally(i);
    S.panel_height = score_panel_height(kills, STAGE_SCORE, gold(), silver(), copper());
    freeze_players(0.6f, true);
    kill_dialog_panel();
    // The panel's height is a share of the 600-unit screen: a score panel of 240 gives 300 / 600,
    // or half of it.
    show_dialog_panel((S.panel_height + 60) / H, false, 0, "decor_strip_01", nullptr);
    // A set-up run again (the panel was lost) makes its backdrop afresh.
    if (Node* old = S.backdrop.get()) sg_kill(old);
    S.backdrop.set(nullptr);
    Body* back = new Body();
    back->set_shape(0, 0, W, H, 0, 0, -1);
    back->m_z = 1.0f;
    back->m_gui = true;
    back->m_layer = 0;
    back->m_spritename = "black";
    back->m_scale_x = W / 20;
    back->m_scale_y = H / 20;
    back->load();
    // Starts invisible; fade_in raises the opacity from here.
    back->m_opacity = 0;
    // Beneath the dialog panel, so the board's letterbox stays in sight.
    const bool added =
        dialog_panel_first_piece() ? sg_insert(back, dialog_panel_first_piece(), false) : sg_add(back, 0);
    if (added)
        S.backdrop.set(back);
    else
        delete back;
    g_death_count = 0;

    // Taken now because coins_step later uses up the coin counts.
    S.rating = score_rating(gold(), silver(), copper());
    STATE = 1;
    if (!S.credited) {
        // The stage is credited once, however often the set-up runs.
        S.credited = true;
        Profile* p = first_profile();
        // Worked out before state 6 counts STAGE_SCORE down. With 12 kills, a rating of 2 and a
        // score of 5 it gives 24 + 50 = 74.
        S.fame_gain = stage_kills() * S.rating + 10 * STAGE_SCORE;
        // Read before the gain is added, so the counter can climb from the old total to the new
        // one.
        S.fame_before = p ? p->m_scores : 0;
        S.fame_counted = 0;
        if (p) {
            p->m_scores += S.fame_gain;
            p->m_coins += STAGE_COINS;
            // Or-ing keeps the weapon bits the profile already had.
            p->m_weapon_lock |= STAGE_WEAPON_BITS;
        }
        STAGE_RESULT = 2;
        if (p) p->commit_stage();
        if (level_file) {
            NEXT_LEVEL = level_file;
            if (p) p->m_level_file = level_file;
        }
        S.supply_visit = false;
        // A supply visit needs a supply stage, a profile with bit 8 of its mode lock set, a purse
        // worth at least 10, and then a draw above 0.66, roughly one time in three.
        if (SUPPLY_STAGE && p && (p->m_mode_lock & 8) && purse_value(p->m_coins) >= 10 &&
            random_float(0, 1) > 0.66f)
            S.supply_visit = true;
    }
    Log::write(1, 2, "APP::score_it initiated successful for %s.", level_file ? level_file : "");
}

// Raises the backdrop's opacity a little per call, then opens the menu and the board. State 1 is
// also where score_it returns when the board is lost; the backdrop is then already opaque, so a
// new board is made at once.
void fade_in(float fade_seconds) {
    Body* back = as_body(S.backdrop.get());
    if (!back || !dialog_panel_first_piece()) {
        STATE = 0;
        return;
    }
    if (back->m_opacity < 1) {
        // With a fade of 2 seconds and a frame of 0.02, each call adds 0.01. A fade of zero or
        // less finishes in one call instead of dividing by zero.
        back->m_opacity += fade_seconds > 0 ? g_real_dt / fade_seconds : 1.0f;
        if (back->m_opacity < 1) return;
    }
    back->m_opacity = 1;
    enter_menu("SCOREIT");
    // If the box is refused, S.board is left unset and score_it comes back to state 1 to try
    // again.
    if (Replica* b = text_box(2, board_text(3), Vec2(0, 5 - S.panel_height / 2))) S.board.set(b);
    STATE = 2;
    SCORE_TIMEOUT = 0;
    S.line_icons = 0;
}

void kills_step(Replica* b) {
    struct Row {
        const char* sprite;
        const char* sound;
        float next;
    };
    static const Row rows[4] = {{"icon_killed_human", "organic_01", 0.2f},
                                {"icon_killed_machine", "metall_02", 0.2f},
                                {"icon_killed_beast", "organic_01", 0.1f},
                                {"icon_defeated", "metall_02", 0.2f}};
    // Draws one icon per call and returns, so SCORE_TIMEOUT can space them out. Rows go in order:
    // all humans are shown before the first machine. Only when the four tallies are at zero does
    // the loop fall through to the caption.
    for (int i = 0; i < 4; ++i)
        if (tally(i) > 0) {
            icon(b, rows[i].sprite, 10);
            --tally(i);
            tick(rows[i].sound, 30);
            SCORE_TIMEOUT = rows[i].next;
            return;
        }
    STATE = 3;
    SCORE_TIMEOUT = 1.0f;
    tick("win_screen_01", 85);
}

// The first call creates the caption under the board and later calls wait for it. If the box
// cannot be made, STATE stays at 3 and the next call tries again.
void caption_step(Replica* b) {
    Body* caption = as_body(S.caption.get());
    if (!caption) {
        Replica* c = text_box(2, board_text(1), below(b));
        if (!c) return;
        c->m_opacity = 1.0f;
        c->m_glare1 = 1.0f;
        c->m_glare_ex = 50;
        c->m_glare_timeout = 3.33f;
        S.caption.set(c);
        S.caption_wait = 0;
        return;
    }
    // The caption flares once; the screen goes on once the flare is out, or after its time at most.
    S.caption_wait += g_real_dt;
    if (caption->m_glare1 > 0 && S.caption_wait < caption->m_glare_timeout) return;
    // A tall blank line; what the board gets after it is drawn at its own size and colour again.
    append(b, std::string("@{scale=4}{color=0} @{scale=1}") + LETTERS);
    STATE = 4;
    SCORE_TIMEOUT = 0.5f;
}

// A player's text as plain text inside the board's markup: its braces and tildes would open tags.
std::string plain(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '{' && c != '}' && c != '~') out += c;
    return out;
}

// Builds the markup for one entry and reports through the two references which sound goes with it.
// A null sound means silence, and an unknown type gives an empty text.
std::string entry_text(const Biography& entry, bool& effect_volume, const char*& sound) {
    Biography e(entry.m_type, entry.m_param1, plain(entry.m_param2).c_str(), plain(entry.m_text).c_str());
    static const char* const splashes[] = {"splash_empty",    "splash_hunter",    "splash_nuker",
                                           "splash_gaush",    "splash_bek_gaush", "splash_ash_sharif",
                                           "splash_leit",     "splash_oberleit",  "splash_noion",
                                           "splash_seneshal", "splash_immortal"};
    static const char* const modes[] = {"ico_solo", "ico_hall", "ico_duel", "ico_grim", "ico_hammerball"};
    sound = "windchime_01";
    effect_volume = false;
    const std::string head = "{baget=main}" + e.m_param2;
    switch (e.m_type) {
    case 3: {
        std::string splash;
        // The bounds match the eleven splash names; outside them the entry simply has no picture.
        // Modes below are guarded the same way, 0 to 4.
        if (e.m_param1 >= 0 && e.m_param1 <= 10)
            splash = std::string("@ @{sprite=") + splashes[e.m_param1] + "}";
        return history_text(60) + head + "{scale=1}" + splash + "{time=10}@20";
    }
    case 4:
        return history_text(58) + head + e.m_text + "{time=10}@{scale=2} ";
    case 5: {
        std::string x;
        switch (e.m_param1) {
        case 8:
            x = history_text(72);
            break;
        case 10:
            x = history_text(70);
            break;
        case 12:
            x = history_text(71);
            break;
        case 239:
            x = "@ @ {sprite=sun_blade} ";
            break;
        default:
            break;
        }
        // Only these four values get the crowd's sound, played with the effect volume; others keep
        // the chime.
        if (e.m_param1 == 8 || e.m_param1 == 10 || e.m_param1 == 12 || e.m_param1 == 239) {
            sound = "crowd_arena_win_01";
            effect_volume = true;
        }
        return history_text(61) + head + x + "{time=10}@30";
    }
    case 6: {
        sound = nullptr;
        Profile* p = first_profile();
        return history_text(65) + "{baget=main}" + (p ? plain(p->m_name) : std::string()) + " " + e.m_param2 +
               "{time=10}@{color=0}{scale=1.2} @" + e.m_text + "@20{color=0}{scale=1} ";
    }
    case 7: {
        std::string mode;
        if (e.m_param1 >= 0 && e.m_param1 <= 4) mode = std::string("@ @{sprite=") + modes[e.m_param1] + "}";
        // The mode's name and the line about it are two sentences: the second starts a line of its own.
        const std::string text = e.m_text.empty() ? std::string() : "@" + e.m_text;
        return history_text(63) + head + "{scale=1}" + text + mode + "{time=10}@10";
    }
    case 8:
        sound = nullptr;
        return history_text(64) + "{max=187}" + head + "{time=999}@35";
    default:
        sound = nullptr;
        return "";
    }
}

// Shows the new entries one at a time, waiting while a speech bubble is up. Once the list is empty
// it puts up the prompts and moves on to state 5.
void history_step() {
    if (g_speech_bubble.get()) return;
    if (STAGE_NEW_ENTRIES.empty()) {
        // The prompt is the stage's message box: a click while it is shown moves the screen on.
        if (Replica* r = text_box(0, board_text(4), Vec2(330, S.panel_height / 2 - 20))) g_message_box.set(r);
        if (Replica* r = text_box(0, board_text(6), Vec2(-295, S.panel_height / 2 - 20))) S.hint.set(r);
        STATE = 5;
        SCORE_TIMEOUT = 0;
        return;
    }
    // Entries are taken from the back, so the last one added is shown first. The popped pointer
    // belongs to this function, which deletes it once the text is built.
    Biography* e = STAGE_NEW_ENTRIES.back();
    STAGE_NEW_ENTRIES.pop_back();
    if (!e) return;
    bool effect_volume = false;
    const char* sound = nullptr;
    const std::string text = entry_text(*e, effect_volume, sound);
    delete e;
    if (sound) tick(sound, 75, effect_volume);
    // The entry becomes the stage's dialog, in place of the one the scene had.
    auto entry_dialog = std::make_unique<Dialog>();
    entry_dialog->m_lines = {text};
    // Kept because the move below empties entry_dialog; STAGE_DIALOG owns the object afterwards.
    Dialog* shown = entry_dialog.get();
    STAGE_DIALOG = std::move(entry_dialog);
    shown->play_at(Vec2(0, -40), 0, -1, 0, 0, false);
}

void coins_step(Replica* b) {
    const char* sprite = nullptr;
    // One icon stands for 20 gold, 4 silver or 1 copper, and the tests are strict: 45 gold goes to
    // 25, then 5, giving two icons. Silver waits until gold is done, and copper until silver is.
    if (gold() > 20) {
        sprite = "gold";
        gold() -= 20;
    } else if (silver() > 4) {
        sprite = "silver";
        silver() -= 4;
    } else if (copper() > 1) {
        sprite = "copper";
        copper() -= 1;
    }
    if (sprite) {
        icon(b, sprite, 10);
        tick("gold_02", 25);
        SCORE_TIMEOUT = 0.05f;
        return;
    }
    append(b, tally_text(112));
    STATE = 8;
    SCORE_TIMEOUT = 1.0f;
    // The rating goes into a fresh box under the coins. If none can be made, the old board stays
    // linked and takes the rating itself.
    if (Replica* next = text_box(2, "", below(b))) S.board.set(next);
}

void rating_step(Replica* b) {
    static const char* const ratings[4] = {nullptr, "@{sprite=raiting_copper}", "@{sprite=raiting_silver}",
                                           "@{sprite=raiting_gold}"};
    const int r = std::clamp(S.rating, 0, 3);
    // Entry 0 of the table is null and must never be turned into a string, so a rating of 0 uses a
    // text line instead.
    append(b, r == 0 ? tally_text(113) : ratings[r]);
    tick("windchime_01", 75);
    append(b, board_text(2));
    if (Replica* c = text_box(2, COUNTER_PREFIX, below(b))) {
        c->m_glare1 = 0.4f;
        c->m_glare_ex = 12;
        S.counter.set(c);
    }
    STATE = 9;
    SCORE_TIMEOUT = 1.0f;
}

// Adds one point per call with no timeout, so a gain of 74 takes 74 frames. This is display only:
// the profile received the whole gain in set_up, and leaving early loses nothing. At zero it idles
// in state 9.
void count_step() {
    Replica* c = dynamic_cast<Replica*>(S.counter.get());
    if (!c) {
        STATE = 7;
        return;
    }
    if (S.fame_gain <= 0) return;
    ++S.fame_counted;
    --S.fame_gain;
    c->m_text = COUNTER_PREFIX + std::to_string(S.fame_before + S.fame_counted);
    c->load();
}

// Undoes run_down, which has been lowering these levels while the screen was up; both ways out
// call it before returning true.
void restore_volumes() {
    g_effect_volume = SFX_VOLUME;
    g_music_volume = SFX_VOLUME_MUSIC;
    g_engine_sound_level = 1.0f;
}

// Lowers the level by a fixed amount per second, not by a share of itself: at a fade of 2 seconds,
// 0.5 is gone after one. A fade of zero or less silences it at once, and the result never drops
// below zero.
void run_down(float& volume, float fade_seconds) {
    if (volume > 0) volume = std::max(0.0f, volume - (fade_seconds > 0 ? g_real_dt / fade_seconds : volume));
}

} // namespace

// Starts at 240 and adds room for each full line of icons. 25 kills, 30 fame, 45 gold, 9 silver
// and 3 copper give 2 * 26 + 2 * 22 + 0 + 240 = 336, as the 7 coin icons do not fill a line of 12.
float score_panel_height(int kills, int fame, int gold_value, int silver_value, int copper_value) {
    const int a = kills / 12, b = fame / 13, c = (gold_value / 20 + silver_value / 4 + copper_value) / 12;
    return float(26 * a + 22 * b + 14 * c + 240);
}

// Averages the coin kinds, weighted 3 for gold, 2 for silver and 1 for copper. 20 gold and 6
// silver give (6 + 2) / (2 + 1) = 2 in whole numbers.
int score_rating(int g, int s, int c) {
    const int num = 3 * g / 10 + 2 * s / 6 + c / 3;
    const int den = g / 10 + s / 6 + c / 3;
    // Amounts too small for one full unit of any kind would divide by zero. 9 gold still has 27 /
    // 10 = 2 on top and rates 3, while 2 copper has nothing and rates 0.
    if (den == 0) return num > 0 ? 3 : 0;
    return std::clamp(num / den, 1, 3);
}

// Call it every frame until it returns true. False means the screen is still running; true means a
// level has been asked for, or that STATE is not one of this screen's.
bool score_it(const char* level_file, float fade_seconds) {
    const bool known = (STATE >= 0 && STATE <= 9) || STATE == 99 || STATE == 999;
    if (!known) return true;
    calm_screen();
    g_crowd_excitement = 0;
    // The chance of petals grows with progress: none in state 0, 45 percent per call in state 9,
    // and certain in 99 and 999.
    if (Body* back = as_body(S.backdrop.get()); back && random_float(0, 1) < float(STATE) * 0.05f)
        back->add_fx({.path = "Media/Particles/roses_dance.psi",
                      .sprite = "rose",
                      .position = Vec2(random_float(-W / 2, W / 2), -H / 2),
                      .count = 6,
                      .lifetime = 0.1f,
                      .color = 0xFFFFFFFFu,
                      .life_max = 20,
                      .life_min = 20});
    run_down(g_effect_volume, fade_seconds);
    run_down(g_engine_sound_level, fade_seconds);
    run_down(g_music_volume, fade_seconds);
    if (STATE == 0) {
        set_up(level_file);
        return false;
    }
    if (STATE == 1) {
        fade_in(fade_seconds);
        return false;
    }
    const char* name = level_file ? level_file : "";
    Profile* p = first_profile();
    // The two exits are handled before the timeout and the board check, so leaving neither waits
    // for a pause nor depends on the board.
    if (STATE == 99) {
        if (S.supply_visit) {
            if (!overlay_fade_step(2.0f, "black")) return false;
            // The supply scene reads this field when its shop closes, which is how the campaign
            // goes on to the right level after the detour.
            if (level_file && p) p->m_level_file = level_file;
            CORE_LOAD_LEVEL = "supply.seria";
        } else if (level_file) {
            if (p) p->m_level_file = level_file;
            CORE_LOAD_LEVEL = level_file;
        } else {
            CORE_LOAD_LEVEL = "MENUE.seria";
        }
        restore_volumes();
        Log::write(1, 2, "APP::score_it continue for %s.", name);
        return true;
    }
    if (STATE == 999) {
        if (level_file && p) p->m_level_file = level_file;
        CORE_LOAD_LEVEL = "exit";
        restore_volumes();
        Log::write(1, 2, "APP::score_it exit for %s.", name);
        return true;
    }
    if (SCORE_TIMEOUT > 0) {
        SCORE_TIMEOUT -= g_real_dt;
        return false;
    }
    Replica* b = board();
    if (!b) {
        STATE = 1;
        return false;
    }
    switch (STATE) {
    case 2:
        kills_step(b);
        break;
    case 3:
        caption_step(b);
        break;
    case 4:
        history_step();
        break;
    case 5:
        b->load();
        // The total is printed before state 6 counts STAGE_SCORE down to zero, one icon at a time.
        append(b, tally_text(110) + std::to_string(STAGE_SCORE) + "@8");
        STATE = 6;
        SCORE_TIMEOUT = 1.0f;
        S.line_icons = 0;
        break;
    case 6:
        if (STAGE_SCORE > 0) {
            icon(b, "fame", 11);
            --STAGE_SCORE;
            tick("gold_01", 25);
            SCORE_TIMEOUT = 0.05f;
            break;
        }
        append(b, tally_text(111) + std::to_string(std::max(0, stage_kills())) + "@8");
        STATE = 7;
        S.line_icons = 0;
        SCORE_TIMEOUT = 0.05f;
        break;
    case 7:
        coins_step(b);
        break;
    case 8:
        rating_step(b);
        break;
    case 9:
        count_step();
        break;
    default:
        break;
    }
    return false;
}
