// The player's pilot speaks for itself: emoticons and coins gathered for a moment and shown together in
// one rising bubble, the damage of a burst of hits reported as one reaction, and the mouse taunt.
#include "actors/item_hooks.h"
#include "actors/pc.h"
#include "actors/hooks.h"
#include "core/dialog_lines.h"
#include "core/kernel.h"
#include "physics/hooks.h"
#include "physics/scene_access.h"
#include "scene/sound_levels.h"
#include "scene/sx.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr float BUBBLE_WINDOW = 0.2f; // real seconds that gather emoticons and coins
constexpr float TALLY_WINDOW = 0.5f;  // game seconds that gather hits
constexpr int SPENT_LINE = 33;        // of the emoticons: the line under spent coins
constexpr char COIN_GAINED = '\x80';  // the font's coin glyphs
constexpr char COIN_SPENT = '\x7F';

// Appends the lines of one group of codes: each code's line, then the next line when the code is alone
// in the group, else a space.
void append_group(std::string& out, const std::vector<int>& codes) {
    for (int c : codes) {
        out += dialog_text(dialog_lines::EMOTICONS, c);
        out += codes.size() == 1 ? dialog_text(dialog_lines::EMOTICONS, c + 1) : std::string(" ");
    }
}
} // namespace

void PC::push_emoticon(int code) {
    if (m_emoticon_timer == 0) m_emoticon_timer = BUBBLE_WINDOW;
    m_emoticons.push_back(code);
}

void PC::add_money(int delta) {
    if (delta == 0 || std::abs(int64_t(delta)) > 999999999) return;
    if (delta > 0)
        m_coins_gained += float(delta);
    else
        m_coins_spent += float(-int64_t(delta));
}

void PC::add_hit_score(float amount) {
    if (m_hit_timer == 0) m_hit_timer = TALLY_WINDOW;
    if (amount > 0) m_hit_tally += amount;
}

void PC::compose_bubble(std::string& out) {
    std::vector<int> words, pictures;
    for (int c : m_emoticons) {
        if (c >= 0 && c <= WORDS_LAST)
            words.push_back(c);
        else if (c > WORDS_LAST && c <= PICTURES_LAST)
            pictures.push_back(c);
    }
    if (!words.empty()) {
        append_group(out, words);
        out += "@";
    }
    if (!pictures.empty()) {
        out += "{obj_scale=0.75}";
        append_group(out, pictures);
        out += "{obj_scale=1.0}@";
    }
    if (m_coins_gained != 0 || m_coins_spent != 0) {
        out += "{scale=0.5} @{scale=1.5}{color=4294171009}";
        out += "+";
        // A smile stands for five coins, a coin glyph for one; a fortune is shown by its first symbols
        // only, so the bubble stays a bubble.
        double n = m_coins_gained;
        int symbols = 0;
        while (n != 0 && double(symbols) < double(m_coins_gained) && symbols < MAX_COIN_SYMBOLS) {
            if (n >= 5) {
                out += "{sprite=emoticon_smile}";
                n -= 5;
            } else {
                out += COIN_GAINED;
                n -= 1;
            }
            ++symbols;
        }
        double spent = std::ceil(double(m_coins_spent));
        for (int i = 0; i < spent && i < MAX_COIN_SYMBOLS; ++i) out += COIN_SPENT;
        out += dialog_text(dialog_lines::COIN_SUFFIX, 0);
        out += "@";
        if (m_coins_spent > 0) {
            out += dialog_text(dialog_lines::EMOTICONS, SPENT_LINE);
            out += "@";
        }
    }
    if (!m_bubble_note.empty()) {
        out += " @";
        out += m_bubble_note;
    }
    std::vector<int32_t>().swap(m_emoticons);
    m_bubble_note.clear();
    m_coins_gained = 0;
    m_coins_spent = 0;
    m_emoticon_timer = 0;
}

void PC::flush_hit_tally(float dt) {
    if (m_hit_timer == 0) return;
    m_hit_timer -= dt;
    if (m_hit_timer > 0) return;
    if (g_feedback_hooks.react) g_feedback_hooks.react('q', this, this, m_hit_tally, 0);
    m_hit_timer = 0;
    m_hit_tally = 0;
}

void PC::update_status() {
    Floater::update_status();
    const float dt = g_game_dt;
    flush_hit_tally(dt);

    if (m_emoticon_timer > 0) {
        m_emoticon_timer -= g_real_dt;
        if (m_emoticon_timer <= 0) {
            std::string text;
            compose_bubble(text);
            float height = 0;
            Body* bubble = g_interface_hooks.new_floating_bubble
                               ? g_interface_hooks.new_floating_bubble(text, &height)
                               : nullptr;
            if (bubble) {
                // It starts 3 units a step upward and floats away.
                bubble->position() = position().minus(Vec2(0, height * 0.5f));
                bubble->old_position() = bubble->position().plus(Vec2(0, 3.0f));
                if (!sg_add(bubble, 0)) delete bubble;
            }
        }
    }

    if (joke_charge != 0) {
        if (joke_charge >= 0.5f) taunt_level += 10 * dt;
        if (joke_charge > 0.5f) {
            set_smile("joke2");
            joke_charge = 0.5f;
            if (m_hull_level.shadow[3] == -1) {
                if (SX* sx = SX::instance()) {
                    std::string laugh = sx->pick_variant("haha_01");
                    sx->play_at(1, laugh.c_str(), this, 100, 1.0f, &m_hull_level.shadow[3], nullptr,
                                &g_effect_volume, false, false);
                }
                m_hull_level.set(1.0f);
            }
        }
        if (joke_charge < 0) {
            joke_charge = 0;
            set_smile(m_smile_family.c_str());
        }
    }
    if (joke_charge > 0) joke_charge -= dt;
    if (taunt_level > 2.0f) taunt_level = 2.0f;
    if (taunt_level > 0) taunt_level -= 0.5f * dt;
}
