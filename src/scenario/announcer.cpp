/*
 * Writes the announcer's speeches from dialog lines and profile data, and steps a few small scene
 * objects. The speeches are filled through add and handed to keep, which makes STAGE_DIALOG the
 * owner; the pointer returned to the caller is good only until that slot is replaced or reset.
 * digit_roll and transarrow suit repeated calls: they compare what the bodies show with what is
 * wanted and change only the difference. The arrow is remembered in LINK4 between calls.
 */
#include "scenario/announcer.h"

#include "actors/human.h"
#include "actors/pc.h"
#include "core/character.h"
#include "core/dialog_lines.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/stage.h"
#include "physics/body.h"
#include "physics/body_random.h"
#include "physics/scene_access.h"
#include "scenario/level_objects.h"
#include "scenario/players.h"
#include "ui/dm.h"
#include "ui/markup_escape.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace {

std::string text(const DialogLines& entry, int offset) {
    return dialog_text(entry, offset);
}

// Adds a line to the announcement, with the mono tag when asked.
void add(Dialog& d, std::string line, bool mono) {
    if (mono) line += "{monoring=}";
    d.m_lines.push_back(std::move(line));
}

// Puts the announcement into the stage's dialog slot, deleting the one there.
Dialog* keep(std::unique_ptr<Dialog> d) {
    // Taken before the move, which leaves d empty.
    Dialog* out = d.get();
    STAGE_DIALOG = std::move(d);
    return out;
}

// The lead before a name: lines 24, 25, 26 of the announcer for 0..2, nothing for 3.
std::string name_lead(int n) {
    return n >= 0 && n <= 2 ? text(dialog_lines::ANNOUNCE_NAME_LEAD, n) : std::string();
}

} // namespace

Dialog* announce_player(int index, bool mono) {
    PM* pm = PM::instance();
    Profile* p = pm ? pm->get_profile(index) : nullptr;
    if (!p) return nullptr;
    auto d = std::make_unique<Dialog>();
    const int r1 = random_int(0, 3);
    // Drawn even when the no-deeds line is not needed, so the number of random draws before the
    // greeting does not depend on the profile.
    const int r2 = random_int(0, 5);

    add(*d, text(dialog_lines::ANNOUNCE_GREETING, random_int(0, 3)), mono);

    int n = r1 + index;
    // The lead varies with the slot as well as the draw. The wrap takes off 3, not 4, so 3 itself
    // stays and gives no lead: a draw of 3 for slot 1 makes 4, which becomes 1.
    if (n > 3) n -= 3;
    if (n < 0) n += 3;
    // Only the player's own text is escaped; the sound tag is added outside the escape so that it
    // still works as markup.
    std::string name = name_lead(n) + escape_markup(p->m_name) + "{sound=crowd_medium_win_01} ";
    if (p->m_taunt_type != 0) name += escape_markup(p->m_taunt);
    add(*d, name, mono);

    Biography* b3 = p->last_biography(3, 0);
    Biography* b4 = p->last_biography(4, 0);
    Biography* b9 = p->last_biography(9, 0);
    const int rank = b3 ? b3->m_param1 : 0;
    std::string history;
    // The round is measured against the rank: at rank 2 the extra line needs a round above 3.
    // Without a rank entry the limit is -1, so round 0 already passes.
    if (b4 && b4->m_param1 > 2 * rank - 1) history += text(dialog_lines::ANNOUNCE_ROUND, 1) + " ";
    if (b3) history += b3->m_text + " ";
    if (b4)
        history += text(dialog_lines::ANNOUNCE_ROUND, 0) + std::to_string(b4->m_param1) +
                   text(dialog_lines::ANNOUNCE_ROUND, 2) + " ";
    history += (b9 ? b9->m_text : text(dialog_lines::ANNOUNCE_NO_ORIGIN, 0)) + " ";
    add(*d, history, mono);

    // A missing entry ends the list without a line. An entry whose m_param1 is 0 also ends it but
    // adds one: the no-deeds text when it comes first, otherwise an empty line.
    for (int k = 0; k < 3; ++k) {
        Biography* deed = p->last_biography(5, k);
        if (!deed) break;
        if (deed->m_param1 != 0) {
            add(*d, deed->m_text + " ", mono);
            continue;
        }
        add(*d, k == 0 ? text(dialog_lines::ANNOUNCE_NO_DEEDS, r2) : std::string(), mono);
        break;
    }

    // With two players, slot 0 gets the hand-over line (1 < 2) and slot 1 does not.
    if (index + 1 < int(g_players.size())) add(*d, text(dialog_lines::ANNOUNCE_NEXT, random_int(0, 3)), mono);
    return keep(std::move(d));
}

Dialog* announce_fight(Node* creature, bool mono) {
    // Cleared before the checks, so a failed call leaves the slot empty; announce_player without a
    // profile leaves the old dialog in place.
    STAGE_DIALOG.reset();
    PC* pc = dynamic_cast<PC*>(creature);
    Profile* p = pc ? pc->m_profile : nullptr;
    if (!p) return nullptr;
    auto d = std::make_unique<Dialog>();
    add(*d, text(dialog_lines::ANNOUNCE_FIGHT, random_int(0, 3)), mono);
    add(*d, name_lead(random_int(0, 3)) + escape_markup(p->m_name) + "! {sound=crowd_arena_win_01}", mono);
    return keep(std::move(d));
}

namespace {

constexpr const char* WHEEL_CYCLE[10] = {"s90", "s01", "s12", "s23", "s34",
                                         "s45", "s56", "s67", "s78", "s89"};
constexpr int MAX_WHEELS = 5;
constexpr float WHEEL_ROLL_SPEED = 25;

} // namespace

const char* digit_wheel_animation(int digit) {
    return digit >= 0 && digit <= 9 ? WHEEL_CYCLE[digit] : "";
}

void digit_roll(int value, std::vector<Link>& wheels, bool forward) {
    int v = std::clamp(value, 0, 99999);
    const int n = std::min(int(wheels.size()), MAX_WHEELS);
    // Place by place from the top; a place above the wheels stays in the top wheel's digit.
    int digits[MAX_WHEELS] = {};
    // With three wheels, 1234 skips places 4 and 3, gives 12 to wheel 2, then 3 to wheel 1 and 4
    // to wheel 0. The 12 has no animation name, so the top wheel never matches its target.
    for (int place = MAX_WHEELS - 1; place >= 1; --place) {
        int unit = 1;
        for (int k = 0; k < place; ++k) unit *= 10;
        if (n > place) {
            digits[place] = v / unit;
            v -= digits[place] * unit;
        }
    }
    digits[0] = v;
    for (int w = 0; w < n; ++w) {
        Body* wheel = as_body(wheels[size_t(w)].get());
        // A non-zero speed means the last roll is still running; changing the animation now would
        // cut it short.
        if (!wheel || wheel->m_animation_speed != 0) continue;
        const std::string target = digit_wheel_animation(digits[w]);
        if (wheel->m_animationname == target) continue;
        for (int k = 0; k < 10; ++k)
            if (wheel->m_animationname == WHEEL_CYCLE[k]) {
                // Adding 9 modulo 10 is one step back: from "s90" (k = 0) it gives "s89", while a
                // step forward gives "s01".
                wheel->m_animationname = WHEEL_CYCLE[(k + (forward ? 1 : 9)) % 10];
                break;
            }
        wheel->load();
        wheel->m_animation_speed = WHEEL_ROLL_SPEED;
    }
}

void transarrow(int direction) {
    struct Place {
        float x, y, angle;
    };
    constexpr float PI = std::numbers::pi_v<float>;
    // Half the logical screen (800 x 600) less 100 from its centre.
    static constexpr Place PLACES[4] = {{300, 0, 0}, {0, -200, PI / 2}, {-300, 0, PI}, {0, 200, 3 * PI / 2}};
    const Place& at = PLACES[direction >= 0 && direction <= 3 ? direction : 0];
    Body* arrow = as_body(LINK4.get());
    if (!arrow) {
        arrow = new Body();
        arrow->set_shape(at.x, at.y, 28, 24, 0, 0, -1);
        // Until the scene graph accepts the arrow it belongs to this function, so a refusal must
        // delete it here.
        if (!sg_add(arrow, 0)) {
            delete arrow;
            return;
        }
        arrow->m_layer = 0;
        arrow->m_ambient = 1;
        arrow->m_gui = true;
        arrow->m_animationname = "transarrow";
        arrow->load();
        arrow->m_fxwidth = 10;
        arrow->m_fxwidth_opacity = 0.25f;
        arrow->set_angle(at.angle);
    } else if (arrow->angle() != at.angle) {
        // Each of the four places has its own angle, so the angle tells whether the direction
        // changed. The previous position is set too, so the jump doesn't count as movement.
        arrow->m_animationname = "transarrow";
        arrow->load();
        arrow->set_angle(at.angle);
        arrow->position() = arrow->old_position() = Vec2(at.x, at.y);
    }
    LINK4.set(arrow);
}

void remove_transarrow() {
    if (Node* arrow = LINK4.get()) sg_kill(arrow);
    LINK4.set(nullptr);
}

Human* find_human_set_character(int64_t id, int character_id) {
    Human* human = as_human(level_object(id));
    if (!human) return nullptr;
    PM* pm = PM::instance();
    Profile* first = pm ? pm->get_profile(0) : nullptr;
    // Without a profile or record the figure keeps its present character and is still returned.
    if (Character* record = first ? first->find_character(character_id) : nullptr)
        human->set_character(record);
    return human;
}
