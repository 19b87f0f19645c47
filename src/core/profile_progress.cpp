// The profile's progress: its history, rank and title, the weapons and gems it carries, and the
// bookkeeping of a stage from its start to its score. The texts come from the interface and the machine's
// weapons and items from the actors, through their hooks; the stage's figures are the level state's
// (core/stage.h).
#include "core/profile.h"

#include "core/character.h"
#include "core/config.h"
#include "core/dialog_lines.h"
#include "core/hooks.h"
#include "core/stage.h"
#include "engine/engine.h"

#include <set>

namespace {
// The number of armour plates of the profile's machine; -1 when the pilot is no machine.
int armour_of(const Profile& profile) {
    Node* pilot = profile.m_pilot.get();
    return pilot && g_machine_hooks.armour_count ? g_machine_hooks.armour_count(pilot) : -1;
}

bool weapon_facts(Node* object, WeaponFacts& out) {
    return object && g_machine_hooks.weapon_facts && g_machine_hooks.weapon_facts(object, out);
}
} // namespace

bool Profile::add_biography(int type, int param1, const std::string& param2, const std::string& text) {
    Biography* entry = new Biography(type, param1, param2.c_str(), text.c_str());
    for (Biography* b : m_biography)
        if (b && b->equals(*entry)) {
            delete entry;
            return true;
        }
    m_biography.push_back(entry);
    // The stage keeps a copy (owned) to show it on the score screen.
    STAGE_NEW_ENTRIES.push_back(new Biography(type, param1, param2.c_str(), text.c_str()));
    return true;
}

void Profile::check_rank() {
    Biography* last = last_biography(3, 0);
    int r0 = last ? last->m_param1 : 0;
    if (r0 >= 8) return;
    for (int r = 8; r > r0; --r) {
        if (m_scores > fame_for_rank(r)) {
            add_biography(3, r, dialog_text(dialog_lines::RANK_BIOGRAPHY, 2 * r),
                          dialog_text(dialog_lines::RANK_BIOGRAPHY, 2 * r + 1));
            return;
        }
    }
}

void Profile::update_title() {
    const float KH = KILLED_HUMANS, DEF = DEFEATED, SP = STAGES_PLAYED;
    const float R = 1.0f / (KH + DEF + 1.0f);
    float s[TITLES];
    s[0] = 0;
    s[1] = DEF / (KH + 1) * SP;
    s[2] = (KH + DEF) / (DESHONORS + 1) * SP;
    s[3] = STAGES_WON / (STAGES_LOST + 1) * SP;
    s[4] = (SMASHES + OVERKILLS) * R * 0.25f * SP;
    s[5] = (PERFECTS + OVERKILLS) * R * 0.45f * SP;
    s[6] = SHOOTS * R * 0.5f * SP;
    // GREED and IRON have no "+ 1" in their divisors: gold collected with none deployed, or armour
    // kept with no stage won, scores without bound and takes the title; 0 / 0 is no number and never
    // wins. The profile's file keeps such a score as 0.
    s[7] = GOLD_COLLECTED / GOLD_DEPLOYED * 3 * SP;
    s[8] = KH / (DEF + 1) * SP;
    s[9] = FUNS * R * 0.4f * SP;
    s[10] = MIDDLE_ARMOR / STAGES_WON * SP;
    GRACIOUS = s[1];
    HONEST = s[2];
    INVINCIBLE = s[3];
    MIGHTY = s[4];
    CRAFT = s[5];
    SHARPSHOOTER = s[6];
    GREED = s[7];
    BLOODY = s[8];
    FUNNY = s[9];
    IRON = s[10];

    int best = 0;
    float max = 0;
    for (int i = 0; i < TITLES; ++i)
        if (s[i] > max) {
            max = s[i];
            best = i;
        }
    if (m_taunt_type < 0 || m_taunt_type >= TITLES) m_taunt_type = 0;
    // The title held keeps its place unless another beats it by 15 %; a title that is already held is
    // not given again, even at an unbounded score.
    if (max < 6 || best == m_taunt_type || s[best] - s[m_taunt_type] < 0.15f * s[best]) return;
    m_taunt_type = best;
    int r = g_engine ? g_engine->random_int(0, 2) : 0;
    m_taunt = dialog_text(dialog_lines::TITLE_TAUNTS, 3 * best + r);
    STAGE_NEW_ENTRIES.push_back(
        new Biography(6, best, m_taunt.c_str(), dialog_text(dialog_lines::TITLE_NAMES, best).c_str()));
}

void Profile::note_weapon(Node* object) {
    WeaponFacts weapon;
    if (!weapon_facts(object, weapon)) return;
    if (!has_weapon_entry(weapon.itemcode))
        add_biography(8, weapon.itemcode, weapon.name, dialog_text(dialog_lines::WEAPON_MET, 0));
    m_carried_weapons |= weapon.lockbit;
    m_weapon_lock |= weapon.lockbit;
}

void Profile::note_stones(Node* object) {
    WeaponFacts weapon;
    if (!weapon_facts(object, weapon)) return;
    if (weapon.itemcode < 199 || weapon.itemcode > 244) return;
    float* row = m_stones[weapon.itemcode - 199];
    for (int column = 0; column < 3; ++column) row[column] = float(weapon.gems[column]);
}

void Profile::sync_items() {
    Node* pilot = m_pilot.get();
    std::vector<std::pair<int, std::string>> taken;
    if (!pilot || !g_machine_hooks.take_new_items || !g_machine_hooks.take_new_items(pilot, taken)) {
        m_carried_weapons = 0;
        return;
    }
    std::set<int> met;
    for (const auto& [itemcode, name] : taken)
        if (met.insert(itemcode).second) add_biography(8, itemcode, name, "");
    std::vector<Node*> weapons;
    if (g_machine_hooks.weapons) g_machine_hooks.weapons(pilot, weapons);
    for (Node* object : weapons) {
        WeaponFacts weapon;
        if (!weapon_facts(object, weapon) || weapon.type <= 63) continue;
        m_carried_weapons |= weapon.lockbit;
        note_weapon(object);
        note_stones(object);
    }
    m_weapon_lock = m_carried_weapons;
    for (int i = 0; i < STONE_ROWS; ++i) {
        if (i == 7 || i == 26 || i == 39 || i == 40) continue;
        if (!(m_weapon_lock & (uint64_t(1) << (i + 1)))) m_stones[i][0] = m_stones[i][1] = m_stones[i][2] = 0;
    }
}

void Profile::start_stage() {
    const int armour = armour_of(*this);
    if (armour < 0) return;
    STAGE_START_ARMOR = float(armour);
    if (GAME_MODE == 0 || GAME_MODE == 2 || GAME_MODE == 3) STAGES_PLAYED += 1;
    STAGE_RESULT = 1;
    STAGE_COMMIT = true;
}

void Profile::commit_stage() {
    if (!STAGE_COMMIT) return;
    STAGE_COMMIT = false;
    float* stats[STAGE_COUNTERS] = {&FUNS,           &SMASHES,       &PERFECTS, &OVERKILLS,
                                    &AVOIDS,         &DESHONORS,     &SHOOTS,   &KILLED_HUMANS,
                                    &KILLED_VORGALS, &KILLED_BEASTS, &DEFEATED};
    for (int i = 0; i < STAGE_COUNTERS; ++i) *stats[i] += float(STAGE_STATS[i]);
    if (STAGE_RESULT == 2) STAGES_WON += 1;
    GOLD_DEPLOYED += float(STAGE_GOLD);
    GOLD_COLLECTED += float(stage_kills());
    const float start_armour = STAGE_START_ARMOR;
    const int armour = armour_of(*this);
    if (armour >= 0)
        MIDDLE_ARMOR += (float(armour) + start_armour) * 0.5f;
    else
        MIDDLE_ARMOR += float(int(start_armour));

    // The purse in order: big coins in front, small ones at the end.
    for (size_t i = 0; i < m_coins.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(m_coins[i]);
        if (c < 'A' || c > 'V') {
            m_coins.erase(i, 1);
            m_coins.push_back(char(c));
        } else if (c <= 'L') {
            m_coins.erase(i, 1);
            m_coins.insert(m_coins.begin(), char(c));
        }
    }
    update_title();
    check_rank();
    sync_items();
}
