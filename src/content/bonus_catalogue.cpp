/*
 * Builds a catalogue item from its id. A table made at compile time maps each id to a kind of
 * builder and a row, and create_bonus hands that row to the builder. The builder fills a new body
 * from the row, loads it and returns it without putting it into the level, which is left to the
 * caller. The order around load() matters: some fields are given before it and others are set
 * after it, so that loading cannot replace them.
 */
#include "content/bonus_catalogue.h"

#include "actors/bonus.h"
#include "actors/improvement.h"
#include "actors/item_hooks.h"
#include "core/cp1251.h"
#include "core/dialog_lines.h"
#include "physics/body.h"
#include "physics/body_random.h"

#include <array>
#include <cstdint>
#include <numbers>

namespace {

// The item names are lines of this text table: line id - 24.

// ---- consumables, throwing weapons ----

struct ItemRow {
    int id;
    const char* sprite;
    const char* glare; // null: none
    float width, height, density;
    int corners; // -1 a box
    int meta;
    int type;
    float health;    // 0: the body's default
    float glare_ex;  // 0: none
    int scores;      // the bonus default is 5
    float desowning; // 0: the node's default
    bool blurred;
    float sharpness, bladeable, spikeable; // sharpness 0: the body's defaults
};

constexpr int THROWN = ITEM_CONSUMABLE | ITEM_THROWABLE;

// clang-format off
constexpr ItemRow ITEM_ROWS[] = {
    {42, "bulla", "bulla_gl", 39, 14, 40, -1, 4, ITEM_CONSUMABLE, 0, 3, 60, 0, false, 0, 0, 0},
    {43, "bulla", "bulla_gl", 39, 14, 40, -1, 4, ITEM_CONSUMABLE, 0, 3, 60, 0, false, 0, 0, 0},
    {44, "potion_hp", "potion_hp", 20, 29, 70, -1, 0x10, ITEM_CONSUMABLE, 5, 3, 0, 0, false, 0, 0, 0},
    {45, "giria", "giria_gl", 34, 39, 80, 6, 4, THROWN, 0, 2, 60, 8, true, 0, 0, 0},
    {46, "potion_poison", "potion_poison", 20, 29, 70, -1, 0x10, THROWN, 5, 3, 0, 8, true, 0, 0, 0},
    {47, "bomb", nullptr, 21, 30, 60, -1, 4, THROWN, 20, 0, 0, 4, true, 0, 0, 0},
    {48, "suriken", "suriken_gl", 18, 18, 40, 6, 4, THROWN, 0, 1, 0, 4, true, 5, 1, 1},
    {49, "suriken_bo", "suriken_bo", 9, 36, 60, -1, 4, THROWN, 0, 0, 0, 4, true, 2, 1, 1},
    {50, "spear_sharp", "spear_sharp", 12, 57, 30, -1, 4, THROWN, 0, 0, 0, 4, true, 2.5f, 0.5f, 1},
    {51, "spear_heavy", "spear_heavy", 14, 55, 40, -1, 4, THROWN, 0, 0, 0, 4, true, 2.5f, 1, 0.7f},
    {52, "spear_nail", "spear_nail", 7, 46, 30, -1, 4, THROWN, 0, 0, 0, 4, true, 4, 0, 1},
    {53, "spear_prota", "spear_prota", 22, 54, 25, -1, 4, THROWN, 0, 0, 0, 4, true, 3.5f, 1, 1},
};
// clang-format on

Body* build_item(const Vec2& at, const ItemRow& row) {
    Bonus* item = new Bonus();
    item->set_shape(at.x, at.y, row.width, row.height, row.density, 0, row.corners);
    item->m_meta = row.meta;
    item->m_layer = 11;
    item->m_type = row.type;
    item->m_itemcode = row.id;
    // A row's zero leaves the default untouched instead of making an item with no health.
    if (row.health > 0) item->set_max_health(row.health);
    item->m_name = dialog_text(dialog_lines::ITEM_NAMES, row.id - 24);
    item->m_spritename = row.sprite;
    if (row.glare) item->m_spritename_glare = row.glare;
    item->m_glare_ex = row.glare_ex;
    item->m_scores = row.scores;
    // The explosive values are tied to this id and not held in the row, so giving the bomb another
    // id means changing this test too.
    if (row.id == 47) {
        item->m_explosive = 15000;
        item->m_explosive_timer = 9999;
        item->m_explosive_type = 4;
    }
    // Sharpness decides for all three values: when it is 0, the row's other two are ignored. When
    // it is not, a zero among them is written as it stands, as for id 52, whose bladeable becomes
    // 0.
    if (row.sharpness > 0) {
        item->m_sharpness = row.sharpness;
        item->m_bladeable = row.bladeable;
        item->m_spikeable = row.spikeable;
    }
    item->m_action = ACTION_CONSUME;
    if (row.desowning > 0) item->m_desowning_time = row.desowning;
    item->load();
    if (row.blurred) item->m_motionblured = 1;
    return item;
}

// ---- coin signs ----

struct SignRow {
    int id;
    const char* animation;
    // Kept as UTF-8 in the source and converted to cp1251 when the sign is built, while item names
    // come from the text table.
    const char* name; // UTF-8
    int type;
    int scores;
};

// clang-format off
constexpr SignRow SIGN_ROWS[] = {
    {118, "gold_sign", "Золото", ITEM_MONEY | ITEM_MEDIUM, 20},
    {119, "gold_sign", "Золото", ITEM_MONEY | ITEM_SMALL, 10},
    {121, "silver_sign", "Серебро", ITEM_MONEY | ITEM_MEDIUM, 4},
    {122, "silver_sign", "Серебро", ITEM_MONEY | ITEM_SMALL, 2},
    {124, "copper_sign", "Медь", ITEM_MONEY | ITEM_MEDIUM, 1},
    {125, "copper_sign", "Медь", ITEM_MONEY | ITEM_SMALL, 0},
};
// clang-format on

Body* build_sign(const Vec2& at, const SignRow& row) {
    Bonus* sign = new Bonus();
    // One vertex: the sign is a point that turns.
    sign->set_shape(at.x, at.y, 5, 5, 50, 50, 1);
    sign->m_meta = META_METAL | META_ITEM;
    sign->m_layer = 1;
    sign->m_type = row.type;
    sign->m_itemcode = row.id;
    sign->m_name = utf8_to_cp1251(row.name);
    sign->m_animationname = row.animation;
    sign->m_animationname_glare = row.animation;
    sign->m_scores = row.scores;
    // Only the medium flag is tested: medium signs are drawn at 0.7, the others at 0.5.
    sign->m_scale_x = sign->m_scale_y = (row.type & ITEM_MEDIUM) ? 0.7f : 0.5f;
    sign->m_ambient = 0.5f;
    sign->load();
    // Loading sets the animation's own speed; each sign turns at a speed of its own.
    sign->m_animation_speed = float(random_int(5, 35));
    // Replaces the layer 1 that was in force during load().
    sign->m_layer = 11;
    sign->m_collisions = 5;
    return sign;
}

// ---- gems and the key-stone ----

struct GemColour {
    const char* icon;
    const char* ray;
    const char* ray_glare;
    int improvement;
    // One bit for each colour, 1 shifted left by the colour's index plus one: ruby, index 0, has 2
    // and amethyst, index 4, has 32. The effect subtype in build_gem uses the same index plus one.
    uint64_t lockbit;
    uint32_t glow; // ARGB, alpha 0x96
};

// The order is fixed by the ids: make_table takes the colour from an id's place among the gems.
// Moving a row changes what existing ids build, and the index constants below must move with it.
constexpr GemColour GEM_COLOURS[5] = {
    {"gem_ruby", "gem_red", "gem_red_gl", IMPROVEMENT_FURY, 2, 0x96C62750u},
    {"gem_topaz", "gem_yellow", "gem_yellow_gl", IMPROVEMENT_FIRE, 4, 0x96FF2F0Du},
    {"gem_emerald", "gem_green", "gem_green_gl", IMPROVEMENT_GHOST, 8, 0x9662FC2Cu},
    {"gem_saphyr", "gem_blue", "gem_blue_gl", IMPROVEMENT_FROST, 16, 0x9690C7FFu},
    {"gem_amethyst", "gem_purple", "gem_purple_gl", IMPROVEMENT_HALO, 32, 0x968053FFu},
};
constexpr int RUBY = 0, SAPPHIRE = 3, AMETHYST = 4;

struct GemSize {
    int type;
    float side;
    float scale;
    float value; // the improvement's value and the sparkle's strength
    int rays;
    float ray_scale_x, ray_scale_y;
};

// Small, medium, large, in the order in which make_table numbers the sizes.
constexpr GemSize GEM_SIZES[3] = {
    {ITEM_GEM | ITEM_SMALL | ITEM_WORN_IMPROVEMENTS, 6, 0.5f, 1, 3, 0.35f, 0.15f},
    {ITEM_GEM | ITEM_MEDIUM | ITEM_WORN_IMPROVEMENTS, 9, 0.75f, 2, 4, 0.525f, 0.225f},
    {ITEM_GEM | ITEM_LARGE | ITEM_WORN_IMPROVEMENTS, 12, 1.0f, 3, 6, 0.7f, 0.4f},
};

// The rays a loose gem shines with: massless bodies carried in its frame, evenly turned about it.
void add_rays(Bonus* gem, const GemColour& colour, const GemSize& size) {
    // Divides a full turn by the number of rays: the three of a small gem stand 120 degrees apart,
    // the four of a medium one 90.
    const float step = 2 * std::numbers::pi_v<float> / float(size.rays);
    for (int i = 0; i < size.rays; ++i) {
        Body* ray = new Body();
        ray->set_shape(gem->position().x, gem->position().y, 10, 10, 0, 0, -1);
        ray->set_angle(float(i) * step);
        // Both angles start equal, so the ray shows no turn between its previous and its present
        // position.
        ray->old_angle() = ray->angle();
        ray->m_spritename = colour.ray;
        ray->m_spritename_glare = colour.ray_glare;
        ray->m_glare_axis = 1;
        ray->m_scale_x = size.ray_scale_x;
        ray->m_scale_y = size.ray_scale_y;
        ray->m_glare_ex = 5;
        ray->load();
        gem->add(ray, 0);
        ray->set_active(2);
    }
}

// A gem of the colour (0 ruby .. 4 amethyst) and size (0 small .. 2 large); the key-stone is a small
// amethyst with the key-stone's improvement.
Body* build_gem(const Vec2& at, int id, int c, int s, bool keystone) {
    const GemColour& colour = GEM_COLOURS[c];
    const GemSize& size = GEM_SIZES[s];
    // The large amethyst has a side of 20 instead of the row's 12; its drawing scale stays that of
    // the row.
    const float side = (s == 2 && c == AMETHYST) ? 20.0f : size.side;
    Bonus* gem = new Bonus();
    gem->set_shape(at.x, at.y, side, side, 80, 80, -1);
    gem->m_meta = 0x10;
    gem->m_layer = 1;
    gem->m_type = size.type;
    gem->m_itemcode = id;
    gem->m_lockbit = keystone ? 0 : colour.lockbit;
    gem->m_action = ACTION_DEFAULT;
    // The key-stone has its name here, not in the text table, and gets no icon sprite below.
    gem->m_name = keystone ? utf8_to_cp1251("Ключ-камень") : dialog_text(dialog_lines::ITEM_NAMES, id - 24);
    gem->m_spritename = "empty";
    if (!keystone) gem->m_spritename_icon = colour.icon;
    gem->m_scale_x = gem->m_scale_y = gem->m_scale_icon = size.scale;
    gem->m_ambient = 1;
    gem->m_glow = 0;
    // Small rubies get 2 and small sapphires 10; all other gems, the key-stone included, get 5.
    gem->m_glowdensity = s == 0 && c == RUBY ? 2 : s == 0 && c == SAPPHIRE ? 10 : 5;
    gem->m_glowcolor = int(colour.glow);
    // The light takes the glow's colour with its alpha raised to full: 0x96C62750 becomes
    // 0xFFC62750.
    gem->m_lightcolor = Color4::from_argb(colour.glow | 0xFF000000u);
    gem->m_glowcounter = 9999;
    // Only the large ruby scores 100.
    gem->m_scores = s == 2 && c == RUBY ? 100 : 50;
    gem->load();
    gem->m_improvements.push_back(
        new Improvement(keystone ? IMPROVEMENT_KEYSTONE : colour.improvement, keystone ? 1.0f : size.value));
    // Added to the flags as load() left them, not assigned, so the others survive.
    gem->m_meta |= META_LIFT;
    gem->m_effect_type = 12;
    gem->m_effect_subtype = c + 1;
    gem->m_effect_value = size.value;
    // The effect fields were filled only after load(), so the effects are started by this call,
    // which must follow them.
    gem->init_effects();
    if (keystone) gem->m_savable = false;
    // Comes last and applies to the key-stone too, which gets the three purple rays of a small
    // amethyst.
    add_rays(gem, colour, size);
    return gem;
}

// ---- lamps and baskets: plain bodies ----

struct DecorRow {
    int id;
    const char* sprite;
    const char* glare; // null: none
    float width, height, density;
    int meta;
    // Type 0 means no effect, and then the subtype and value of the row are not used: the 1 in the
    // basket rows has no influence.
    int effect_type, effect_subtype;
    float effect_value;
    float health; // 0: the body's default
};

// clang-format off
constexpr DecorRow DECOR_ROWS[] = {
    {67, "lampada_01", "lampada_01_gl", 12, 15, 40, 4, 2, 3, 1.5f, 0},
    {177, "lampada_01", "lampada_01_gl", 12, 15, 40, 4, 2, 1, 1.5f, 0},
    {178, "lampada_01", "lampada_01_gl", 12, 15, 40, 4, 2, 1, 10, 0},
    {179, "lampada_01", "lampada_01_gl", 11, 15, 30, 4, 2, 2, 1, 0},
    {182, "basket_load_03", nullptr, 25, 43, 20, 0x20002, 0, 0, 1, 20},
    {183, "basket_load_04", nullptr, 22, 35, 20, 0x20002, 0, 0, 1, 20},
};
// clang-format on

Body* build_decor(const Vec2& at, const DecorRow& row) {
    Body* body = new Body();
    if (row.effect_type != 0) {
        // The lamp only records its light; Body::init_effects makes it when it runs for the lamp.
        body->m_effect_type = row.effect_type;
        body->m_effect_subtype = row.effect_subtype;
        body->m_effect_value = row.effect_value;
        body->m_effect_y = 0;
    }
    // The row's density is passed twice, where build_item passes 0 for the second.
    body->set_shape(at.x, at.y, row.width, row.height, row.density, row.density, -1);
    if (row.health > 0) body->set_max_health(row.health);
    body->m_spritename = row.sprite;
    if (row.glare) body->m_spritename_glare = row.glare;
    body->m_meta = row.meta;
    body->load();
    // Lamps and baskets are all left out of saving, unlike the items and signs, whose builders do
    // not touch the flag.
    body->m_savable = false;
    return body;
}

// ---- dispatch ----

// What an id builds: a kind and the index of its row (for gems the colour and the size).
enum class Build : uint8_t { NONE, ITEM, SIGN, GEM, KEYSTONE, DECOR };
struct Entry {
    Build build = Build::NONE;
    // The row is an index into the table of its own kind, so it means nothing without build. For
    // gems it is the colour.
    uint8_t row = 0;
    uint8_t size = 0;
};

// Runs at compile time, so a row whose id lies outside the range stops the build instead of
// writing past the table. An id used twice is not noticed: the later write wins, decor over signs
// over items over gems.
constexpr std::array<Entry, LAST_BONUS_ID - FIRST_BONUS_ID + 1> make_table() {
    std::array<Entry, LAST_BONUS_ID - FIRST_BONUS_ID + 1> table{};
    // The first fifteen ids are the gems, five colours for each size in turn: offset 7 gives
    // colour 2 and size 1, a medium emerald.
    for (int i = 0; i < 15; ++i) table[size_t(i)] = {Build::GEM, uint8_t(i % 5), uint8_t(i / 5)};
    table[41 - FIRST_BONUS_ID] = {Build::KEYSTONE, AMETHYST, 0};
    for (size_t r = 0; r < std::size(ITEM_ROWS); ++r)
        table[size_t(ITEM_ROWS[r].id - FIRST_BONUS_ID)] = {Build::ITEM, uint8_t(r), 0};
    for (size_t r = 0; r < std::size(SIGN_ROWS); ++r)
        table[size_t(SIGN_ROWS[r].id - FIRST_BONUS_ID)] = {Build::SIGN, uint8_t(r), 0};
    for (size_t r = 0; r < std::size(DECOR_ROWS); ++r)
        table[size_t(DECOR_ROWS[r].id - FIRST_BONUS_ID)] = {Build::DECOR, uint8_t(r), 0};
    return table;
}
constexpr auto BUILDS = make_table();

} // namespace

Body* create_bonus(const Vec2& position, int id) {
    // Must come before the subtraction below, where an id under the range would turn into a huge
    // unsigned index.
    if (id < FIRST_BONUS_ID || id > LAST_BONUS_ID) return nullptr;
    const Entry& e = BUILDS[size_t(id - FIRST_BONUS_ID)];
    switch (e.build) {
    case Build::ITEM:
        return build_item(position, ITEM_ROWS[e.row]);
    case Build::SIGN:
        return build_sign(position, SIGN_ROWS[e.row]);
    case Build::GEM:
        return build_gem(position, id, e.row, e.size, false);
    case Build::KEYSTONE:
        return build_gem(position, id, e.row, e.size, true);
    case Build::DECOR:
        return build_decor(position, DECOR_ROWS[e.row]);
    // An id within the range that no table lists, such as 120, ends here and gives null, so
    // callers must be ready for null even from an id in range.
    case Build::NONE:
        break;
    }
    return nullptr;
}
