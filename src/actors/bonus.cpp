/*
 * Builds, copies, draws and describes items together with the improvement records each one owns. A
 * frame enters through render(), which updates the stone and coin effects, draws the body and then
 * runs the improvements against their holder. Hits take another route: improvement_sum() goes down
 * through the items set inside this one and adds up what their improvements return. describe()
 * gathers the tooltip text by the same kind of descent. Improvements are raw pointers, so copying
 * clones them and destruction deletes them.
 */
#include "actors/bonus.h"

#include "actors/item_hooks.h"
#include "core/dialog_lines.h"
#include "core/kernel.h"
#include "core/log.h"
#include "core/property.h"

#include <algorithm>
#include <cmath>

Bonus* as_bonus(Node* node) {
    return is_a(node, BONUS_CODE) ? static_cast<Bonus*>(node) : nullptr;
}

Bonus::Bonus() {
    construct();
}

// Both constructors run this; the copy constructor does so before copying, so copied values win
// over these defaults.
void Bonus::construct() {
    m_layer = 3;
    m_scores = 5;
    declare_class(this);
}

Bonus::Bonus(const Bonus& other) : Body() {
    construct();
    Body::copy_from(other);
    copy_from(other);
}

Bonus::~Bonus() {
    while (!m_improvements.empty()) {
        delete m_improvements.back();
        m_improvements.pop_back();
    }
}

void Bonus::declare_properties() {
    m_classname = "Bonus";
    m_code = CODE;
    add_property(new IntProperty("m_type", &m_type));
    add_property(new IntProperty("m_itemcode", &m_itemcode));
    add_property(new LinkProperty("m_next_id", &m_next));
    add_property(new IntProperty("m_action", &m_action));
    add_property(new FloatProperty("m_wear_x", &m_wear_x));
    add_property(new FloatProperty("m_wear_y", &m_wear_y));
    add_property(new StringProperty("m_name", &m_name));
    add_property(new BitMaskProperty("m_lockbit", &m_lockbit));
    add_property(new BoolProperty("m_new", &m_new));
    add_property(new ObjectVectorProperty<Improvement>("m_improvements", &m_improvements));
}

void Bonus::copy_from(const Bonus& other) {
    m_type = other.m_type;
    m_itemcode = other.m_itemcode;
    m_lockbit = other.m_lockbit;
    m_next = other.m_next;
    m_action = other.m_action;
    m_wear_x = other.m_wear_x;
    m_wear_y = other.m_wear_y;
    m_name = other.m_name;
    m_new = other.m_new;
    // The old records are deleted before the clones are made, so other must not be this same item,
    // or the list would end up empty.
    while (!m_improvements.empty()) {
        delete m_improvements.back();
        m_improvements.pop_back();
    }
    for (const Improvement* imp : other.m_improvements)
        if (imp) m_improvements.push_back(new Improvement(*imp));
}

bool Bonus::relink() {
    bool ok = Body::relink();
    // Tried even when the body's own links failed, so one bad link does not keep the other from
    // being resolved.
    if (!m_next.relink()) return false;
    return ok;
}

bool Bonus::Ser(std::ostream& out) {
    // Cleared before Body::Ser runs, and on the live item too, not just in what is written.
    m_new = false;
    return Body::Ser(out);
}

bool Bonus::render() {
    const float dt = g_game_dt;
    // A magic stone sparkles, hums and brings its glow up while it is in play.
    if (m_effect_type == 12) {
        if (is_active()) {
            // A negative handle means the effect has not been started; once the handle is filled,
            // later frames skip the call.
            if (m_stone_fx < 0)
                item_fx(this, "Media/Particles/wic.psi", "energy", Vec2(m_effect_x, m_effect_y - 10),
                        int(m_effect_value * 13), 9999, &m_stone_fx, 10);
            // Subtype 3 asks for magicstone_03; a subtype outside 1 to 5 has no hum.
            if (m_stone_sound < 0 && m_effect_subtype >= 1 && m_effect_subtype <= 5) {
                const std::string name = "magicstone_0" + std::to_string(m_effect_subtype);
                item_sound(16, name.c_str(), this, m_effect_value * 25, 1.0f, &m_stone_sound, true);
            }
            // A ramp of -1 sets up the light once and restarts from 0. An effect value of 2 gives
            // brightness 1000, glow 200 and density 3; at 4 the glow would be 400 and is held at
            // 300.
            if (m_glow_ramp < 0) {
                m_glow_ramp = 0;
                m_lighttype = 1;
                m_brightness = m_effect_value * 500;
                m_glow = std::clamp(m_effect_value * 100, 0.0f, 300.0f);
                m_glowdensity = int(std::clamp(m_effect_value * 1.5f, 2.0f, 7.0f));
                m_glowcounter = 999999;
            } else if (m_glow_ramp < 1) {
                // Full after g_game_dt has added up to about 3.3.
                m_glow_ramp = std::min(m_glow_ramp + 0.3f * dt, 1.0f);
            }
        } else if (m_glow_ramp > 0) {
            m_glow_ramp -= dt;
            // Back to -1 rather than 0, so the next active frame sets up the light again.
            if (m_glow_ramp <= 0) m_glow_ramp = -1;
        }
    }
    // Coins glint in a slow pulse, brighter for the more valuable ones.
    if ((m_meta & META_ITEM) && (kind() & ITEM_MONEY)) {
        const float k = m_scores < 2 ? 2.0f : (m_scores < 10 ? 5.0f : 10.0f);
        const float t = now_seconds();
        // The cosine plus one runs from 0 to 2 and the 0.5 halves it, so the glare peaks at k
        // times the squared scale: 5 points at scale 2 peak at 20.
        m_glare_ex =
            (std::cos(m_animation_speed * 0.125f * t * 6.2831853f) + 1) * m_scale_x * m_scale_x * k * 0.5f;
    }
    // Nothing drawn with the item needs its place handed on: the effects attached to it read where it
    // is each time they are updated.
    if (!Body::render()) return false;
    update_improvements();
    return true;
}

Body* Bonus::improvement_holder() {
    if (m_type & ITEM_WORN_IMPROVEMENTS) return as_body(m_owner.get());
    return this;
}

bool Bonus::update_improvements() {
    if (m_owner.is_null() || !is_active()) return false;
    Body* holder = improvement_holder();
    // The first improvement to return false ends the pass, so those after it miss this frame.
    for (Improvement* imp : m_improvements)
        if (imp && !imp->update(holder, this)) return false;
    return true;
}

float Bonus::improvement_sum(Body* victim, float damage) {
    float sum = 0;
    // Each inner item works out its own holder and passes itself as the item, so a gem's
    // improvements act for the gem and not for the item around it.
    for (Node* child : m_children)
        if (Bonus* b = as_bonus(child)) sum += b->improvement_sum(victim, damage);
    Body* holder = improvement_holder();
    for (Improvement* imp : m_improvements)
        if (imp) sum += imp->on_hit(victim, holder, this, damage);
    return sum;
}

void Bonus::describe(std::string& out, std::string& indent, int palette, bool with_description) {
    const char* colour1 = palette == 1 ? "{color=4285874219}" : "{color=4285342985}";
    const char* colour2 = "{color=4288504640}";
    const std::string& sprite = m_sprite_icon ? m_spritename_icon : m_spritename;
    const int k = kind();
    // The whole kind is compared, so an item with a second kind bit gets no heading; size and
    // other modifier bits lie above the mask and do not matter.
    if (k == ITEM_GEM || k == ITEM_CONSUMABLE) {
        out += "{scale=1}{align=2}";
        out += "@3";
        out += colour1;
        if (k == ITEM_GEM) {
            if (m_type & ITEM_SMALL) out += "{obj_scale=0.5f}";
            if (m_type & ITEM_MEDIUM) out += "{obj_scale=0.75f}";
        }
        out += "@{sprite=";
        out += sprite;
        out += k == ITEM_GEM ? "}@5{obj_scale=1.0f}{font=1}" : "}@5{font=1}";
        // Both text tables start at item code 24, so code 44 reads entry 20.
        out += dialog_text(dialog_lines::ITEM_NAMES, m_itemcode - 24);
        out += "@5";
        out += "{scale=1}{font=2}{align=0}";
        out += colour2;
        if (with_description) {
            out += dialog_text(dialog_lines::ITEM_DESCRIPTIONS, m_itemcode - 24);
            out += "@2{align=2}";
        }
    }
    for (const Improvement* imp : m_improvements)
        if (imp) imp->describe(out, indent, palette, with_description);
    if (!m_children.empty()) {
        indent += "  ";
        for (Node* child : m_children)
            if (Bonus* b = as_bonus(child)) b->describe(out, indent, palette, with_description);
    }
}

void Bonus::info_text(std::string& first, std::string& second, bool, bool) {
    first = m_name;
    second.clear();
}

Body* Bonus::make_tooltip(int palette, bool with_description) {
    // While an earlier box is still linked, no text is built and the caller gets null.
    if (m_help_bubble.get()) return nullptr;
    std::string text, indent;
    describe(text, indent, palette, with_description);
    if (!g_interface_hooks.open_tooltip) return nullptr;
    Body* box = g_interface_hooks.open_tooltip(this, text);
    if (box) m_help_bubble.set(box);
    return box;
}

Node* Bonus::show_help(int palette, bool with_description) {
    return make_tooltip(palette, with_description);
}
