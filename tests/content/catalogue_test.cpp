// The equipment catalogue by id: which ids build an item and what every item carries, and what holds
// for every item built: its parts belong to it, hang together, are sound bodies and stand where the
// caller asked in the level's drawing order.
#include "content_world.h"

#include "actors/flag.h"
#include "core/cp1251.h"

#include <cmath>
#include <map>

namespace catalogue_test {

using content_test::catalogue_ids;
using content_test::ContentTest;
using content_test::in_catalogue;

namespace {

bool is_banner(int id) {
    return id >= 126 && id <= 173;
}

// The name the item carries: weapons and plates from text table 129, banners and the baskets their own.
std::string expected_name(int id) {
    if (id == 99) return "n/a";
    if (id == 180) return utf8_to_cp1251("Связка корзин");
    if (id == 173) return "";
    if (id >= 169 && id <= 171) return utf8_to_cp1251("Синие полосы");
    if (id == 126 || id == 127) return utf8_to_cp1251("Стяг охотника");
    if (id == 164) return utf8_to_cp1251("Лента бессмертного");
    if (is_banner(id)) return "?"; // checked for being a name only
    return "T129." + std::to_string(id - 184);
}

bool finite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

} // namespace

TEST_F(ContentTest, EachIdOfTheRangeBuildsItsItemOrNothing) {
    for (int id = 98; id <= 246; ++id) {
        SCOPED_TRACE(id);
        const std::vector<Node*> before = layer();
        Bonus* item = create_item(Vec2(100, 50), id, nullptr, 1.0f);
        if (!in_catalogue(id)) {
            EXPECT_EQ(item, nullptr);
            EXPECT_EQ(layer(), before) << "an id without an item makes nothing";
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_itemcode, id);
        const uint64_t lock = id >= 199 ? uint64_t(1) << (id - 198) : 0;
        EXPECT_EQ(item->m_lockbit, lock);
        EXPECT_EQ(item->m_spritename_icon, item->m_spritename + "_icon");
        EXPECT_FALSE(item->m_spritename.empty());
        ASSERT_TRUE(item->m_mesh);
        EXPECT_FLOAT_EQ(item->m_shadensity, std::clamp(item->m_mesh->m_radius * 0.005f, 0.0f, 0.25f));
        EXPECT_FLOAT_EQ(item->m_ambient, 0.2f);
        const std::string name = expected_name(id);
        if (name == "?") {
            EXPECT_FALSE(item->m_name.empty());
        } else {
            EXPECT_EQ(item->m_name, name);
        }
        // The kind of item by family.
        const int kind = item->kind();
        const int expected_kind = id == 99                 ? ITEM_BOW
                                  : is_banner(id)          ? ITEM_FLAG
                                  : id >= 184 && id <= 198 ? ITEM_ARMOUR
                                  : id >= 240 && id <= 244 ? ITEM_GUN
                                                           : ITEM_WEAPON;
        EXPECT_EQ(kind, expected_kind);
        EXPECT_EQ(is_a(item, FLAG_CODE), is_banner(id));
    }
    // The three lock bits the profile's mask is known by.
    EXPECT_EQ(create_item(Vec2(), 199, nullptr, 1)->m_lockbit, 2u);
    EXPECT_EQ(create_item(Vec2(), 230, nullptr, 1)->m_lockbit, uint64_t(1) << 32);
    EXPECT_EQ(create_item(Vec2(), 245, nullptr, 1)->m_lockbit, uint64_t(1) << 47);
}

// What holds for every item, built before a machine of the level and with no sibling at all.
TEST_F(ContentTest, EveryItemsPartsBelongToItHangTogetherAndStandBeforeTheSibling) {
    for (bool with_sibling : {true, false}) {
        Body* sibling = nullptr;
        if (with_sibling) {
            m_world.add(-500, 0, 20, 20, 1);
            sibling = m_world.add(-400, 0, 20, 20, 1);
            m_world.add(-300, 0, 20, 20, 1);
        }
        for (int id : catalogue_ids()) {
            SCOPED_TRACE(testing::Message() << id << (with_sibling ? " before a sibling" : " at the end"));
            const std::vector<Node*> before = layer();
            Bonus* item = create_item(Vec2(float(id % 10) * 80, 0), id, sibling, 0.5f);
            ASSERT_NE(item, nullptr);
            const std::vector<Body*> parts = new_bodies(before);
            ASSERT_FALSE(parts.empty());
            EXPECT_NE(std::find(parts.begin(), parts.end(), item), parts.end());

            // The parts stand together, just before the sibling or at the end of the layer.
            const std::vector<Node*> now = layer();
            auto at = [&](Node* n) { return std::find(now.begin(), now.end(), n) - now.begin(); };
            long first = now.size(), last = -1;
            for (Body* p : parts) first = std::min(first, long(at(p))), last = std::max(last, long(at(p)));
            EXPECT_EQ(last - first + 1, long(parts.size())) << "the parts are not in one run";
            EXPECT_EQ(last + 1, sibling ? long(at(sibling)) : long(now.size()));

            const bool weapon_shading = id == 99 || id >= 199;
            for (Body* p : parts) {
                // Extra parts point at the item (the cyclon's arm belongs to no one, a banner's knots
                // neither); every part that moves has a mass; nothing is out of the number range.
                if (p != item && !p->m_owner.is_null()) {
                    EXPECT_EQ(p->m_owner.get(), item);
                } else if (p != item) {
                    EXPECT_TRUE(id == 245 || is_banner(id)) << p->m_spritename << " belongs to no one";
                }
                if (p->m_fDensity != 0) {
                    EXPECT_GT(p->m_mass, 0);
                }
                EXPECT_TRUE(finite(p->position()) && std::isfinite(p->angle()));
                if (weapon_shading) {
                    EXPECT_FLOAT_EQ(p->m_shading, 0.5f) << p->m_spritename;
                }
            }
            if (!weapon_shading) {
                EXPECT_FLOAT_EQ(item->m_shading, 1.0f);
            }
            for (Bonus* s : sockets_of(item)) EXPECT_TRUE(finite(s->position()));

            // A machine holds the item by its joineer, which hangs on joints down to the item.
            if (Weapon* w = as_weapon(item); w && !is_a(item, FLAG_CODE)) {
                Body* joineer = w->joineer1();
                ASSERT_TRUE(joineer);
                EXPECT_TRUE(joined(joineer, parts).count(item)) << "the joineer is not joined to the item";
            }
        }
    }
    // They all hang and fall as bodies do.
    for (int i = 0; i < 20; ++i) m_world.step();
    for (Node* n : layer())
        if (Body* b = as_body(n)) {
            EXPECT_TRUE(finite(b->position())) << b->m_spritename;
        }
}

TEST_F(ContentTest, SocketsByWeapon) {
    struct Socket {
        int size;
        float x, y;
    };
    struct Row {
        int id;
        std::vector<Socket> sockets;
    };
    constexpr int S = ITEM_SMALL, M = ITEM_MEDIUM, L = ITEM_LARGE;
    const Row rows[] = {
        {200, {{S, 0, 0}}},
        {202, {{M, -1, 0}}},
        {206, {{L, 0, 0}}},
        {224, {}},
        {226, {}},
        {237, {}},
        {240, {}},
        {242, {}},
        {223, {{S, 1, -9}, {S, 1, 1}}},
        {233, {{S, -15.2f, 6.65f}, {S, -1, 4.75f}}},
        {234, {{S, -13, 4}, {S, -2, 1}, {S, 9, -4}}},
        {239, {{L, -36, 0}, {S, -17, 0}, {S, -5, 0}}},
        {199, {{S, 0, 0}}},
        {208, {}},
        {214, {{L, 0, 0}}},
        {245, {}},
    };
    const std::map<int, int> type_of = {{S, 0x80800}, {M, 0x180800}, {L, 0x380800}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        Bonus* item = create_item(Vec2(0, 0), row.id, nullptr, 1);
        ASSERT_NE(item, nullptr);
        const std::vector<Bonus*> sockets = sockets_of(item);
        ASSERT_EQ(sockets.size(), row.sockets.size());
        for (size_t i = 0; i < sockets.size(); ++i) {
            EXPECT_EQ(sockets[i]->m_type, type_of.at(row.sockets[i].size));
            EXPECT_FLOAT_EQ(sockets[i]->position().x, row.sockets[i].x);
            EXPECT_FLOAT_EQ(sockets[i]->position().y, row.sockets[i].y);
            EXPECT_FALSE(sockets[i]->is_active()) << "a new socket is free";
        }
    }
}

TEST_F(ContentTest, JointFieldsAndEdgesOfTheRowsThatDifferFromTheRest) {
    Weapon* broad = as_weapon(create_item(Vec2(0, 0), 229, nullptr, 1));
    Weapon* innata = as_weapon(create_item(Vec2(0, 0), 237, nullptr, 1));
    Weapon* hisaian = as_weapon(create_item(Vec2(0, 0), 231, nullptr, 1));
    Weapon* orb = as_weapon(create_item(Vec2(0, 0), 207, nullptr, 1));
    Weapon* cyclon = as_weapon(create_item(Vec2(0, 0), 245, nullptr, 1));
    Weapon* bow = as_weapon(create_item(Vec2(0, 0), 99, nullptr, 1));
    Weapon* baskets = as_weapon(create_item(Vec2(0, 0), 180, nullptr, 1));
    ASSERT_TRUE(broad && innata && hisaian && orb && cyclon && bow && baskets);
    // Two blades hang at a length of their own, not at their offset.
    EXPECT_FLOAT_EQ(broad->m_jrad_x, 49);
    EXPECT_FLOAT_EQ(broad->position().y, 39);
    EXPECT_FLOAT_EQ(innata->m_jrad_x, 46);
    EXPECT_FLOAT_EQ(innata->position().y, 64);
    EXPECT_EQ(hisaian->m_jitter, 3);
    EXPECT_EQ(broad->m_jitter, 5);
    EXPECT_EQ(orb->m_jitter, 999) << "a chained head keeps the weapon's jitter";
    EXPECT_EQ(cyclon->m_jitter, 5);
    EXPECT_FLOAT_EQ(broad->m_sharpness, 2.7f);
    EXPECT_FLOAT_EQ(broad->m_motionblured, 1);
    EXPECT_EQ(bow->m_jtype, 2);
    EXPECT_EQ(bow->joineer1(), bow);
    EXPECT_FLOAT_EQ(bow->m_sharpness, 0);
    EXPECT_TRUE(bow->m_spritename_glare.empty());
    EXPECT_EQ(baskets->m_jitter, 999);
    EXPECT_FLOAT_EQ(baskets->m_motionblured, 0);
    // The baskets hang four links and a joint below the link a machine holds.
    const std::vector<Body*> all = [&] {
        std::vector<Body*> v;
        for (Node* n : layer())
            if (Body* b = as_body(n)) v.push_back(b);
        return v;
    }();
    Body* held = baskets->joineer1();
    ASSERT_TRUE(held && held != baskets);
    EXPECT_EQ(held->m_spritename, "chain_small");
    int links = 0;
    for (Body* b : all) links += b->m_owner.get() == baskets && b->m_spritename == "chain_small";
    EXPECT_EQ(links, 4);
    EXPECT_TRUE(joined(held, all).count(baskets));
}

TEST_F(ContentTest, BannersOfTheTable) {
    Flag* crest = as_flag(create_item(Vec2(10, 100), 173, nullptr, 1));
    Flag* strip = as_flag(create_item(Vec2(10, 100), 170, nullptr, 1));
    Flag* legion = as_flag(create_item(Vec2(10, 100), 149, nullptr, 1));
    ASSERT_TRUE(crest && strip && legion);
    // The crest's ribbon hangs at the point itself, the others 20 below it.
    EXPECT_FLOAT_EQ(crest->position().y, 100);
    EXPECT_FLOAT_EQ(strip->position().y, 120);
    EXPECT_EQ(crest->m_meshname, "flag_lenta_redish");
    EXPECT_EQ(crest->m_resx * crest->m_resy, 3 * 8);
    EXPECT_EQ(legion->m_spritename, "flag_pole_02");
    EXPECT_EQ(legion->m_spritename_icon, "flag_pole_02_icon");
    EXPECT_FLOAT_EQ(legion->m_jrad_x, 15);
    EXPECT_EQ(legion->m_jtype, 5);
    EXPECT_EQ(legion->m_jitter, 5);
    EXPECT_TRUE(legion->m_joineer1.is_null());
    EXPECT_EQ(legion->m_lockbit, 0u);
}

TEST_F(ContentTest, ASiblingOutsideTheWorldLayerMakesNothing) {
    Body* stray = new Body(); // in no layer
    stray->set_shape(0, 0, 10, 10, 1, 0, -1);
    Body* holder = m_world.add(0, 0, 20, 20, 1);
    Body* carried = new Body(); // a child of a body, not of the layer
    carried->set_shape(0, 0, 5, 5, 1, 0, -1);
    holder->add(carried, 0);
    m_dir.errors();
    for (Node* sibling : {static_cast<Node*>(stray), static_cast<Node*>(carried)})
        for (int id : {99, 126, 180, 184, 207, 211, 221, 229, 245}) {
            SCOPED_TRACE(id);
            const std::vector<Node*> before = layer();
            const size_t live = holder->m_children.size();
            EXPECT_EQ(create_item(Vec2(), id, sibling, 1), nullptr);
            EXPECT_EQ(layer(), before);
            EXPECT_EQ(holder->m_children.size(), live);
            const std::string errors = m_dir.errors();
            EXPECT_NE(errors.find("ERROR: create_item failed"), std::string::npos) << errors;
        }
    delete stray;
}

} // namespace catalogue_test
