// How a loose item reaches the machine: pickup by kind, coins, the bow's two held halves, the gripper
// and the arrow nocked, pulled and shot.
#include "actors/floater.h"

#include "actors/bonus.h"
#include "actors/item_hooks.h"
#include "actors/pc.h"
#include "actors/weapon.h"
#include "core/kernel.h"
#include "core/level_state.h"
#include "physics/body_random.h"
#include "physics/joint.h"
#include "physics/scene_access.h"
#include "scene/fx.h"
#include "scene/sky.h"
#include "scene/sound_levels.h"
#include "scene/sprite.h"
#include "scene/sx.h"

#include <cmath>
#include <string>

namespace {

void play(const char* name, Body* source, float volume, float pitch) {
    if (SX* sx = SX::instance())
        sx->play_at(8, name, source, volume, pitch, nullptr, nullptr, &g_effect_volume, false, false);
}

// Restarts every claw piece's animation in the mode at the speed.
void restart_claws(Node* gripper, int mode, float speed, bool gentle) {
    for (Node* child : gripper->m_children) {
        Body* piece = as_body(child);
        if (!piece) continue;
        piece->m_animation_speed = speed;
        Animation* a = piece->m_animation;
        // A gentle restart leaves pieces already at frame 5 or beyond to play on, though their
        // speed has been changed above.
        if (!a || (gentle && a->frame() >= 5)) continue;
        a->set_mode(mode);
        a->set_frame(0);
        a->play();
    }
}

} // namespace

// The letter a coin of the item code gives (counter: 0 gold, 1 silver, 2 copper, -1 none), and the
// picture of a letter in the purse.
char coin_letter(int itemcode, int& counter) {
    // The three metals use separate ranges of offsets from 'A', which is how coin_sprite_name
    // later tells them apart. Copper runs past Z: offset 26 is already '['.
    switch (itemcode) {
    case 118:
    case 119:
        counter = 0;
        return char('A' + random_int(1, 10));
    case 121:
    case 122:
        counter = 1;
        return char('A' + random_int(12, 21));
    case 124:
    case 125:
        counter = 2;
        return char('A' + random_int(22, 30));
    default:
        counter = -1;
        return char(22);
    }
}

// Undoes the offsets of coin_letter: 'C' is 2 and gives au_02, 'M' is 12 and gives ar_01, 'W' is
// 22 and gives ae_01. The test for more than 21 has to come first, since those values also pass
// the test for more than 11.
std::string coin_sprite_name(char letter) {
    int n = letter - 'A';
    std::string name = "au_";
    if (n > 21) {
        name = "ae_";
        n -= 21;
    } else if (n > 11) {
        name = "ar_";
        n -= 11;
    }
    if (n < 10) name += "0";
    return name + std::to_string(n);
}

// Turns away what may not be taken, hands the item to the method for its kind, and marks it as
// owned only if that method accepts it. False means the item was not taken.
bool Floater::pickup(Body* body, bool flag) {
    if (m_shock != 0 || !body) return false;
    // With a time of 3 and 2.5 left, half a second has passed and the item is refused; with 1.5
    // left it can be taken. While time is left the owner is not looked at.
    if (body->m_desowning_left != 0) {
        // For a second after a drop nobody takes the item; after that its old owner does not count.
        if (body->m_desowning_time - body->m_desowning_left < 1.0f) return false;
    } else if (!body->m_owner.is_null()) {
        return false;
    }
    Bonus* item = as_bonus(body);
    // A body that is not a bonus gets kind 0 and is refused, so item is not null past the switch.
    const int kind = item ? item->kind() : 0;
    bool ok = true;
    switch (kind) {
    case 0:
        return false;
    case ITEM_MONEY:
        collect_bonus(item, flag);
        // The coin is removed after collect_bonus, which still reads its position, code and value.
        sg_kill(item);
        break;
    case ITEM_CONSUMABLE:
    case ITEM_GEM:
        ok = take_item(item, flag);
        break;
    case ITEM_ARROW:
        ok = attach_chain(item, flag);
        break;
    case ITEM_ARMOUR:
        ok = take_armor(item, flag);
        break;
    case ITEM_GUN:
    case ITEM_WEAPON:
        ok = take_weapon(item, flag);
        break;
    case ITEM_FLAG:
        ok = take_flag(item, flag);
        break;
    case ITEM_BOW:
        ok = grab(item, flag);
        break;
    case 4096:
        // Refused by the item list, it stays loose and nobody's.
        ok = take_item(item, flag);
        break;
    // A kind not listed needs no special handling: ok stays true and the item gets its owner
    // below.
    default:
        break;
    }
    if (!ok) return false;
    // Ends the time left from an earlier drop, so that pickup goes by the new owner from now on.
    item->m_desowning_left = 0;
    item->m_owner.set(this);
    item->wake(true);
    item->m_fDensity2 = item->m_fDensity;
    item->m_whoosh_volume = -1;
    return true;
}

// Any machine gets the sparks and the sound, but only a player's machine is paid, and only one
// with a profile shows the flying coin. The result is true in each case.
bool Floater::collect_bonus(Body* coin, bool) {
    if (!coin) return true;
    if (FX* fx = FX::instance())
        fx->fire(nullptr, 41, coin->position().x, coin->position().y, int(15 * coin->m_scores), 0.3f, nullptr,
                 nullptr, 1.0f);
    play(random_int(1, 2) == 1 ? "gold_01" : "gold_02", this, 50, 1);
    if (!is_a(this, PC_CODE)) return true;
    Bonus* item = as_bonus(coin);
    int counter = -1;
    const char letter = coin_letter(item ? item->m_itemcode : 0, counter);
    // Its letter into the stage's coins, its value to the stage's purse of its metal.
    STAGE_COINS += letter;
    // An item code that is no coin gives counter -1 and pays nothing; the range test keeps the
    // index within the three metals.
    if (counter >= 0 && counter < 3) STAGE_KILLS[counter] += coin->m_scores;
    if (!static_cast<PC*>(this)->m_profile) return true;

    // The coin flies up on the screen from where the machine is.
    Body* sprite = new Body();
    // The sprite is placed relative to the middle of the screen: a screen point of (900, 500) with
    // the centre at (800, 450) becomes (100, 50).
    Vec2 at = position();
    world_to_screen(at);
    at -= g_screen_center;
    sprite->set_shape(at.x, at.y, 20, 20, 1, 1, -1);
    sprite->m_ttl = 3.0f;
    sprite->m_layer = 0;
    sprite->m_ambient = 1.0f;
    sprite->m_spritename = coin_sprite_name(letter);
    sprite->load();
    sprite->m_gui = true;
    sprite->m_dump = sprite->m_mass;
    // If the scene refuses the sprite it still belongs to this method, which must delete it.
    if (!sg_add(sprite, 0)) {
        delete sprite;
        return true;
    }
    // Moving the old position by 400 times the step gives the coin a starting speed of 400 towards
    // smaller y.
    sprite->old_position().y += 400 * g_game_dt;
    if (g_interface_hooks.add_flying_coin) g_interface_hooks.add_flying_coin(this, sprite);
    return true;
}

// Fills the first held slot, then the second, and refuses once the second is taken. Both must be
// filled before aim_arrow can nock an arrow.
bool Floater::grab(Body* body, bool) {
    Weapon* item = as_weapon(body);
    if (!m_held[1].is_null() || !item) return false;
    Link& slot = m_held[0].is_null() ? m_held[0] : m_held[1];
    item->m_owner.set(this);
    // A mass below STATIC_MASS marks a body at rest, which is woken before it is joined to the
    // machine.
    if (item->m_mass < STATIC_MASS) item->wake(true);
    slot.set(item);
    if (Body* joineer = item->joineer1())
        create_joint(this, joineer, item->m_jtype, item->m_jrad_x, 0.9999f, 1, 0, 0, 0, 0, 0, 0, 0,
                     item->m_jitter, true, 1000000, false, nullptr, false);
    return true;
}

void Floater::close_grip(bool sound) {
    Body* gripper = as_body(m_zahvat.get());
    if (!gripper) return;
    restart_claws(gripper, 0, 30, false);
    // The glow starts between 60 and 80 and gets limits a quarter to either side: 70 gives 52.5 to
    // 87.5.
    const float g = random_float(0, 1) * 20 + 60;
    gripper->m_glowdensity = 10;
    gripper->m_glowcolor = int(0x960090ffu);
    gripper->m_glowcounter = 1000000;
    gripper->m_glow = g;
    gripper->m_glow_min = 0.75f * g;
    gripper->m_glow_max = 1.25f * g;
    // The old m_grip is read before it is set, so closing a closed grip restarts the claws and the
    // glow without the sound.
    if (sound && !m_grip) play("zahvat_on", this, random_float(80, 100), random_float(0.8f, 1.2f));
    m_grip = 1;
}

// Does nothing without a gripper or when the grip is already open.
void Floater::set_grip(bool sound, bool gentle, bool hold) {
    Body* gripper = as_body(m_zahvat.get());
    if (!gripper || !m_grip) return;
    // Holding moves the claws but leaves m_grip and the glow as they are, so the grip still counts
    // as closed and a later call can open it.
    if (hold) {
        restart_claws(gripper, 32, -30, false);
        if (sound) play("zahvat_on", this, random_float(80, 100), random_float(0.9f, 1.1f));
        return;
    }
    restart_claws(gripper, gentle ? 16 : 0, -30, gentle);
    gripper->m_glow = 0;
    gripper->m_glowcounter = 0;
    if (sound) play("zahvat_off", this, random_float(80, 100), random_float(0.9f, 1.1f));
    m_grip = 0;
}

// The first call with both halves held and an arrow in stock nocks the arrow and returns. Later
// calls add the motion to the aim and pull the arrow, until release_arrow clears the link.
void Floater::aim_arrow(const Vec2& motion) {
    Body* arrow = as_body(m_nocked.get());
    if (!arrow) {
        Body* first = as_body(m_held[0].get());
        Body* second = as_body(m_held[1].get());
        if (m_arrows.empty() || !first || !second) return;
        arrow = drop_arrow();
        if (!arrow) return;
        m_nocked.set(arrow);
        first->create_joint(first, arrow, 5, 50, 0, 1, 33, 0, 0, 0, 0, 0, 0.5f, 5, true, 1000000, false,
                            nullptr, false);
        second->create_joint(second, arrow, 1, 50, 0, 1, 33, 0, 0, 0, 0, 0, 0.5f, 5, true, 1000000, false,
                             nullptr, false);
        if (arrow->m_sprite) arrow->m_sprite->set_hotspot(68, arrow->m_sprite->hotspot_y());
        return;
    }
    m_aim += motion;
    // The 3 % loss on each call keeps the aim bounded: a steady motion of 1 per call levels off
    // near 32.
    m_aim = m_aim * 0.97f;
    const Vec2 d = arrow->position() - position();
    // The arrow lies along the line from the machine to it. Setting the old angle as well keeps
    // the turn from becoming spin.
    arrow->angle() = arrow->old_angle() = std::atan2(-d.y, d.x);
    arrow->add_force(m_aim * 500000.0f);
}

void Floater::release_arrow() {
    Body* arrow = as_body(m_nocked.get());
    if (!arrow) {
        m_nocked.set(nullptr);
        return;
    }
    // The joints have to go first, on the scene's side and on both halves, or they would hold the
    // arrow back when it is shot.
    if (g_sg) g_sg->remove_joints(0, arrow->m_iId);
    for (Link& l : m_held)
        if (Node* half = l.get())
            for (Joint* j : half->m_joints)
                if (j && j->m_b.get() == arrow) half->drop_joint(j);
    // Takes away the speed left from pulling, so that the shot depends on the draw alone.
    arrow->old_position() = arrow->position();
    // Points from the arrow back to the machine and grows with the draw, so 100 units give twice
    // the force of 50. A draw of 30 or less is no shot, and the arrow is offered back to the
    // chain.
    const Vec2 pull = position() - arrow->position();
    if (pull.length() > 30) {
        arrow->add_force(pull * 10000000.0f);
        if (arrow->m_sprite) arrow->m_sprite->set_hotspot(35, 5);
        m_aim = Vec2(0, 0);
    } else {
        attach_chain(arrow, false);
    }
    if (arrow->m_sprite) arrow->m_sprite->set_hotspot(34, arrow->m_sprite->hotspot_y());
    arrow->wake(true);
    arrow->m_fDensity2 = 0;
    // Starts the drop delay that pickup tests, which keeps the arrow from being caught again as it
    // leaves.
    arrow->m_desowning_left = arrow->m_desowning_time;
    arrow->m_sharpness = 10;
    arrow->m_layer = 3;
    // With the link empty, the next aim_arrow nocks a new arrow.
    m_nocked.set(nullptr);
}
