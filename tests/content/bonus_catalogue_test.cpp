// The bonus catalogue: which ids build what, the gems' colours and sizes with their rays, the key-stone,
// the consumables' health and owner-release times, and the coin signs.
#include "content_world.h"

#include "actors/engine_services.h"
#include "actors/improvement.h"
#include "content/bonus_catalogue.h"
#include "content/rewards.h"
#include "core/cp1251.h"
#include "core/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>

namespace bonus_catalogue_test {

using content_test::ContentTest;
using content_test::text_of;

namespace {

using Made = std::unique_ptr<Body>;

// Ownership passes to the unique_ptr, so an object that never enters the scene is freed when the
// test lets go of it.
Made make(int id, Vec2 at = Vec2(0, 0)) {
    return Made(create_bonus(at, id));
}

// Borrowed from m: valid only while m lives, and null for a body that is not a bonus.
Bonus* bonus(const Made& m) {
    return as_bonus(m.get());
}

// A body without a mesh counts as 0 wide, so a lost mesh fails the width check instead of ending
// the run on a null pointer.
float mesh_width(const Body* b) {
    return b->m_mesh ? b->m_mesh->m_width : 0;
}

// The ids the catalogue builds, with the class each gives.
const std::set<int> BONUS_IDS = {24, 25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35, 36, 37,
                                 38, 41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51, 52, 53,
                                 67, 118, 119, 121, 122, 124, 125, 177, 178, 179, 182, 183};
// A subset of BONUS_IDS: these come back as bodies without the bonus class and are not savable, so
// their item code is not looked at.
const std::set<int> PLAIN_BODY_IDS = {67, 177, 178, 179, 182, 183};

// The ids the equipment catalogue answers (the bow, banners and ribbons, the basket bundle, plates and
// weapons): the two catalogues share one id space and never build the same id.
std::set<int> equipment_ids() {
    // Ten single ids, the runs 126 to 136 and 199 to 245, and 23 ids picked from 143 to 173. The
    // holes are deliberate input: an id left out here is not claimed for the equipment catalogue.
    std::set<int> ids = {99, 180, 184, 186, 189, 190, 193, 194, 195, 198};
    for (int id = 126; id <= 136; ++id) ids.insert(id);
    for (int id : {143, 144, 145, 148, 149, 150, 151, 152, 153, 154, 156, 157,
                   158, 160, 161, 162, 163, 164, 167, 169, 170, 171, 173})
        ids.insert(id);
    for (int id = 199; id <= 245; ++id) ids.insert(id);
    return ids;
}

} // namespace

TEST_F(ContentTest, EveryListedIdAndNoOtherBuildsAnObjectOutsideTheScene) {
    // A set drops a repeated id without a word, so the count catches a slip in the table itself.
    EXPECT_EQ(BONUS_IDS.size(), 40u);
    const size_t before = layer().size();
    // The sweep starts below the lowest listed id, 24, and ends above the highest, 183, so the ids
    // outside the range are shown to give null too.
    for (int id = 0; id <= 260; ++id) {
        Made m = make(id, Vec2(30, -40));
        // One comparison covers both directions: a listed id must build and an unlisted one must
        // not. It is an ASSERT because the lines below use the pointer.
        ASSERT_EQ(m != nullptr, BONUS_IDS.count(id) == 1) << id;
        if (!m) continue;
        EXPECT_EQ(m->holder(), nullptr) << id << ": the caller places the object";
        EXPECT_EQ(m->position(), Vec2(30, -40)) << id;
        EXPECT_TRUE(m->m_loaded) << id;
        if (PLAIN_BODY_IDS.count(id)) {
            EXPECT_FALSE(is_a(m.get(), BONUS_CODE)) << id;
            EXPECT_FALSE(m->m_savable) << id;
        } else {
            ASSERT_TRUE(bonus(m)) << id;
            EXPECT_EQ(bonus(m)->m_itemcode, id);
        }
    }
    // Taken after the whole sweep: building may not put anything in the layer, even for a moment
    // that is forgotten later.
    EXPECT_EQ(layer().size(), before);
    for (int id : equipment_ids()) EXPECT_EQ(make(id), nullptr) << id << " is the equipment catalogue's";
}

// The second bulla is given the first one's code and name, and then the saved texts are compared.
// A difference in any other saved field, present or added later, fails without being named here.
TEST_F(ContentTest, TheTwoBullasDifferOnlyInTheirCodeAndName) {
    Made a = make(42), b = make(43);
    ASSERT_TRUE(bonus(a) && bonus(b));
    EXPECT_EQ(bonus(a)->m_name, text_of(131, 18));
    EXPECT_EQ(bonus(b)->m_name, text_of(131, 19));
    // The names are checked before this point, since from here on b no longer carries its own.
    bonus(b)->m_itemcode = 42;
    bonus(b)->m_name = bonus(a)->m_name;
    std::ostringstream sa, sb;
    a->Ser(sa);
    b->Ser(sb);
    // The saved text names the object's id; everything else is the same.
    auto without_ids = [](std::string s) {
        // The prefix test at position 0 drops only lines that start with the id field; the same
        // text further along a line is kept. getline strips the line end, so it is put back on
        // both sides alike.
        std::string out;
        std::istringstream in(s);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("m_iId=", 0) != 0) out += line + "\n";
        return out;
    };
    EXPECT_EQ(without_ids(sa.str()), without_ids(sb.str()));
    EXPECT_EQ(bonus(a)->m_type, ITEM_CONSUMABLE);
    EXPECT_EQ(bonus(a)->m_scores, 60);
    EXPECT_EQ(a->m_spritename_glare, "bulla_gl");
}

// Walks the grid of three sizes by five colours. What depends on one axis comes from the two
// tables, and the few gems that break the pattern are spelled out in the checks below.
TEST_F(ContentTest, GemsByColourAndSize) {
    // The lock bit doubles from one colour to the next, 2 up to 32, and the order of the rows
    // gives both the id and the effect subtype.
    struct Colour {
        int improvement;
        uint64_t lockbit;
        uint32_t glow;
        const char* icon;
        const char* ray;
    } colours[5] = {{IMPROVEMENT_FURY, 2, 0x96C62750u, "gem_ruby", "gem_red"},
                    {IMPROVEMENT_FIRE, 4, 0x96FF2F0Du, "gem_topaz", "gem_yellow"},
                    {IMPROVEMENT_GHOST, 8, 0x9662FC2Cu, "gem_emerald", "gem_green"},
                    {IMPROVEMENT_FROST, 16, 0x9690C7FFu, "gem_saphyr", "gem_blue"},
                    {IMPROVEMENT_HALO, 32, 0x968053FFu, "gem_amethyst", "gem_purple"}};
    // The value serves twice, as the gem's effect value and as the value of its one improvement.
    struct Size {
        int type;
        float side, scale, value;
        int rays;
        float ray_x, ray_y;
    } sizes[3] = {{0x880010, 6, 0.5f, 1, 3, 0.35f, 0.15f},
                  {0x900010, 9, 0.75f, 2, 4, 0.525f, 0.225f},
                  {0xA00010, 12, 1.0f, 3, 6, 0.7f, 0.4f}};
    const float pi = std::numbers::pi_v<float>;
    for (int s = 0; s < 3; ++s)
        for (int c = 0; c < 5; ++c) {
            // Sizes are blocks of five ids and colours run inside a block: size 1 with colour 3 is
            // 24 + 5 + 3 = 32. The last gem is 24 + 10 + 4 = 38.
            const int id = 24 + 5 * s + c;
            Made m = make(id, Vec2(7, 9));
            Bonus* gem = bonus(m);
            ASSERT_TRUE(gem) << id;
            SCOPED_TRACE(id);
            EXPECT_EQ(gem->m_type, sizes[s].type);
            EXPECT_EQ(gem->kind(), ITEM_GEM);
            EXPECT_EQ(gem->m_name, text_of(131, id - 24));
            EXPECT_EQ(gem->m_meta, 0x8010);
            EXPECT_EQ(gem->m_layer, 1);
            EXPECT_EQ(gem->m_action, ACTION_DEFAULT);
            EXPECT_EQ(gem->m_lockbit, colours[c].lockbit);
            EXPECT_EQ(gem->m_spritename, "empty");
            EXPECT_EQ(gem->m_spritename_icon, colours[c].icon);
            EXPECT_FLOAT_EQ(gem->m_scale_x, sizes[s].scale);
            EXPECT_FLOAT_EQ(gem->m_scale_icon, sizes[s].scale);
            EXPECT_EQ(uint32_t(gem->m_glowcolor), colours[c].glow);
            EXPECT_FLOAT_EQ(gem->m_lightcolor.a, 1.0f);
            // The light takes its colour from the glow but not its alpha. For the ruby,
            // 0x96C62750, red is 0xC6 / 255 = 198 / 255 and blue is 0x50 / 255 = 80 / 255, while
            // alpha stays 1.
            EXPECT_FLOAT_EQ(gem->m_lightcolor.r, float((colours[c].glow >> 16) & 255) / 255.0f);
            EXPECT_FLOAT_EQ(gem->m_lightcolor.b, float(colours[c].glow & 255) / 255.0f);
            EXPECT_EQ(gem->m_glowcounter, 9999);
            // Two small gems differ from the rest: id 24 has density 2 and id 27 has 10.
            const int density = s == 0 && c == 0 ? 2 : s == 0 && c == 3 ? 10 : 5;
            EXPECT_EQ(gem->m_glowdensity, density);
            // The exception is the large gem of the first colour, id 34.
            EXPECT_EQ(gem->m_scores, s == 2 && c == 0 ? 100 : 50);
            // Id 38 is 20 wide although its scale is the same 1.0 as that of the other large gems.
            EXPECT_NEAR(mesh_width(gem), s == 2 && c == 4 ? 20 : sizes[s].side, 0.01f);
            EXPECT_EQ(gem->m_effect_type, 12);
            EXPECT_EQ(gem->m_effect_subtype, c + 1);
            EXPECT_FLOAT_EQ(gem->m_effect_value, sizes[s].value);
            // Exactly one improvement, and the ASSERT stops the test before index 0 is read from
            // an empty list.
            ASSERT_EQ(gem->m_improvements.size(), 1u);
            EXPECT_EQ(gem->m_improvements[0]->m_type, colours[c].improvement);
            EXPECT_FLOAT_EQ(gem->m_improvements[0]->m_value, sizes[s].value);
            EXPECT_EQ(gem->m_improvements[0]->m_active, 1);
            EXPECT_TRUE(gem->m_savable);
            // The rays: massless bodies carried at the gem's centre, evenly turned, at rest.
            ASSERT_EQ(gem->m_children.size(), size_t(sizes[s].rays));
            // Counts along the child list, so the rays must be attached in the order of their
            // angles. With three rays these are 0, 2.094 and 4.189.
            int i = 0;
            for (Node* n : gem->m_children) {
                Body* ray = as_body(n);
                ASSERT_TRUE(ray);
                EXPECT_TRUE(ray->is_static());
                EXPECT_EQ(ray->m_active, 2);
                EXPECT_NEAR(ray->position().length(), 0, 1e-4f) << "in the gem's frame";
                EXPECT_NEAR(ray->angle(), float(i) * 2 * pi / float(sizes[s].rays), 1e-5f);
                // Equal angles mean no turning speed; a gap between them would set the ray
                // spinning.
                EXPECT_EQ(ray->old_angle(), ray->angle());
                EXPECT_EQ(ray->m_spritename, colours[c].ray);
                EXPECT_EQ(ray->m_spritename_glare, std::string(colours[c].ray) + "_gl");
                EXPECT_EQ(ray->m_glare_axis, 1);
                EXPECT_EQ(ray->m_glare_ex, 5);
                EXPECT_FLOAT_EQ(ray->m_scale_x, sizes[s].ray_x);
                EXPECT_FLOAT_EQ(ray->m_scale_y, sizes[s].ray_y);
                // The ray's own origin is carried out to the world. The gem stands at (7, 9) and
                // not at zero, so a ray left at the world's origin would be noticed.
                Vec2 world(0, 0);
                ray->local_to_world(world);
                EXPECT_NEAR((world - Vec2(7, 9)).length(), 0, 1e-4f) << "the ray sits on the gem";
                ++i;
            }
        }
}

TEST_F(ContentTest, TheKeyStoneIsASmallAmethystThatOpens) {
    // Id 28 is 24 + 4, the small gem of the fifth colour. The shared look is compared with a real
    // one, so the two must change together.
    Made key = make(41), amethyst = make(28);
    Bonus* k = bonus(key);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->m_name, utf8_to_cp1251("Ключ-камень"));
    EXPECT_EQ(k->m_spritename_icon, "");
    // The amethyst has lock bit 32 here; the key-stone has none and works through its improvement
    // instead.
    EXPECT_EQ(k->m_lockbit, 0u);
    EXPECT_FALSE(k->m_savable);
    ASSERT_EQ(k->m_improvements.size(), 1u);
    EXPECT_EQ(k->m_improvements[0]->m_type, IMPROVEMENT_KEYSTONE);
    EXPECT_EQ(k->m_improvements[0]->m_value, 1);
    const Bonus* a = bonus(amethyst);
    EXPECT_EQ(k->m_type, a->m_type);
    EXPECT_EQ(k->m_glowcolor, a->m_glowcolor);
    EXPECT_EQ(k->m_glowdensity, a->m_glowdensity);
    EXPECT_EQ(k->m_effect_subtype, a->m_effect_subtype);
    EXPECT_EQ(k->m_scale_x, a->m_scale_x);
    EXPECT_EQ(k->m_children.size(), a->m_children.size());
    EXPECT_EQ(as_body(k->m_children.front())->m_spritename, "gem_purple");
}

TEST_F(ContentTest, HealthAndOwnerReleaseOfTheConsumables) {
    // Id 42 stands for the bullas and 118 and 125 for the coin signs, so the rows mix things that
    // are eaten, thrown and collected.
    struct Case {
        int id;
        float health; // 0: the body's default
        float desowning;
        int type;
        float blurred;
    } cases[] = {
        {42, 0, 0.75f, 2, 0},         {44, 5, 0.75f, 2, 0},        {45, 0, 8, 0x40002, 1},
        {46, 5, 8, 0x40002, 1},       {47, 20, 4, 0x40002, 1},     {48, 0, 4, 0x40002, 1},
        {49, 0, 4, 0x40002, 1},       {50, 0, 4, 0x40002, 1},      {53, 0, 4, 0x40002, 1},
        {118, 0, 0.75f, 0x100001, 0}, {125, 0, 0.75f, 0x80001, 0},
    };
    // Supplies the default health, so the table needs no copy of that number and follows it if it
    // changes.
    const Body plain;
    for (const Case& c : cases) {
        Made m = make(c.id);
        Bonus* item = bonus(m);
        ASSERT_TRUE(item) << c.id;
        SCOPED_TRACE(c.id);
        EXPECT_EQ(item->health, c.health > 0 ? c.health : plain.health);
        EXPECT_EQ(item->m_max_health, c.health > 0 ? c.health : plain.m_max_health);
        EXPECT_FLOAT_EQ(item->m_desowning_time, c.desowning);
        EXPECT_EQ(item->m_type, c.type);
        EXPECT_EQ(item->m_layer, 11);
        EXPECT_EQ(item->m_motionblured, c.blurred);
        // In this table only the two coin signs have ids from 118 up; the others are used by
        // consuming them.
        EXPECT_EQ(item->m_action, c.id >= 118 ? ACTION_NONE : ACTION_CONSUME);
        // Text 18 belongs to id 42 and text 29 to id 53. The coin signs do not take their names by
        // this rule.
        if (c.id < 118) {
            EXPECT_EQ(item->m_name, text_of(131, c.id - 24));
        }
    }
    // The baskets are plain bodies, so they cannot go through the table above, which needs a
    // bonus.
    for (int id : {182, 183}) {
        Made basket = make(id);
        EXPECT_EQ(basket->health, 20) << id;
        EXPECT_EQ(basket->m_meta, 0x20002) << id;
    }
    Made bomb = make(47);
    EXPECT_EQ(bomb->m_explosive, 15000);
    EXPECT_EQ(bomb->m_explosive_timer, 9999);
    EXPECT_EQ(bomb->m_explosive_type, 4);
    EXPECT_EQ(bomb->m_spritename_glare, "");
    Made star = make(48);
    EXPECT_EQ(star->m_sharpness, 5);
    EXPECT_EQ(star->m_bladeable, 1);
    EXPECT_EQ(star->m_spikeable, 1);
    EXPECT_EQ(star->m_scores, 0);
    EXPECT_EQ(star->m_mesh->m_size, 6);
    Made nail = make(52);
    EXPECT_EQ(nail->m_sharpness, 4);
    EXPECT_EQ(nail->m_bladeable, 0);
    // The temporary owner lives until the end of the statement, so the mesh is still there when
    // its size is read.
    EXPECT_EQ(make(45)->m_mesh->m_size, 6);
}

TEST_F(ContentTest, CoinSignsTurnAtAWholeSpeedOfTheirOwn) {
    struct Case {
        int id;
        const char* animation;
        const char* name;
        int scores;
        float scale;
    } cases[] = {{118, "gold_sign", "Золото", 20, 0.7f},   {119, "gold_sign", "Золото", 10, 0.5f},
                 {121, "silver_sign", "Серебро", 4, 0.7f}, {122, "silver_sign", "Серебро", 2, 0.5f},
                 {124, "copper_sign", "Медь", 1, 0.7f},    {125, "copper_sign", "Медь", 0, 0.5f}};
    for (const Case& c : cases) {
        Made m = make(c.id);
        Bonus* sign = bonus(m);
        ASSERT_TRUE(sign);
        SCOPED_TRACE(c.id);
        EXPECT_EQ(sign->kind(), ITEM_MONEY);
        // The table is written in UTF-8 while names are held in cp1251, so the expected text is
        // converted before comparing.
        EXPECT_EQ(sign->m_name, utf8_to_cp1251(c.name));
        EXPECT_EQ(sign->m_animationname, c.animation);
        EXPECT_EQ(sign->m_animationname_glare, c.animation);
        EXPECT_EQ(sign->m_scores, c.scores);
        EXPECT_FLOAT_EQ(sign->m_scale_x, c.scale);
        EXPECT_FLOAT_EQ(sign->m_scale_y, c.scale);
        EXPECT_EQ(sign->m_meta, 0x10004);
        EXPECT_EQ(sign->m_collisions, 5);
        EXPECT_EQ(sign->m_ambient, 0.5f);
        // A point of a mesh: a finite mass that moves, and no turning of its own.
        EXPECT_EQ(sign->m_mesh->m_size, 1);
        // One point encloses no area, so figures derived from an area could come out as zero with
        // an infinite inverse. That would spread to the sign's motion.
        EXPECT_TRUE(std::isfinite(sign->m_mass) && sign->m_mass > 0);
        EXPECT_TRUE(std::isfinite(sign->m_inertia));
        EXPECT_TRUE(std::isfinite(sign->m_inv_inertia));
        const float speed = sign->m_animation_speed;
        // The draw is not scripted in this loop, so only its form can be checked: a whole number
        // from 5 to 35.
        EXPECT_EQ(speed, std::floor(speed));
        EXPECT_GE(speed, 5);
        EXPECT_LE(speed, 35);
    }
    // The speed is the drawn whole number, taken after loading.
    ScriptedDraws draws;
    draws.push(17);
    EXPECT_EQ(make(121)->m_animation_speed, 17);
    // A scripted value above the range ends at its top, 35, and not at 99.
    draws.push(99);
    EXPECT_EQ(make(121)->m_animation_speed, 35);
}

TEST_F(ContentTest, LampsRecordTheirLightAndMakeNone) {
    struct Case {
        int id;
        int subtype;
        float value;
        float width;
    } cases[] = {{67, 3, 1.5f, 12}, {177, 1, 1.5f, 12}, {178, 1, 10, 12}, {179, 2, 1, 11}};
    // The lamps are plain bodies, so they are read through Body and never through bonus(). Ids 177
    // and 178 share a subtype and differ in strength, 1.5 against 10.
    for (const Case& c : cases) {
        Made lamp = make(c.id);
        SCOPED_TRACE(c.id);
        EXPECT_EQ(lamp->m_effect_type, 2);
        EXPECT_EQ(lamp->m_effect_subtype, c.subtype);
        EXPECT_EQ(lamp->m_effect_value, c.value);
        EXPECT_EQ(lamp->m_effect_y, 0);
        EXPECT_TRUE(lamp->m_fx.empty()) << "the light is made when the lamp's effects start";
        EXPECT_NEAR(mesh_width(lamp.get()), c.width, 0.01f);
        EXPECT_EQ(lamp->m_spritename, "lampada_01");
        EXPECT_EQ(lamp->m_spritename_glare, "lampada_01_gl");
        EXPECT_EQ(lamp->m_meta, 4);
        EXPECT_EQ(lamp->m_layer, 3);
    }
}

// An id names one thing: no id below, inside or above both ranges builds both a bonus and an equipment
// item, so a reward or a level object of that id is never two things at once.
TEST_F(ContentTest, NoIdIsBuiltByBothCatalogues) {
    for (int id = 0; id <= 260; ++id) {
        Made b = make(id);
        Bonus* item = create_item(Vec2(0, 0), id, nullptr, 1.0f);
        // Both may be null, since many ids in the sweep belong to neither catalogue; only two
        // objects for one id are wrong.
        EXPECT_FALSE(b && item) << id;
        // This pointer has no owner to free it, unlike b. The connected things are dealt with
        // first, while the item still exists to be asked for them.
        if (item) item->kill_connected(true);
        if (item) sg_kill(item);
    }
}

} // namespace bonus_catalogue_test
