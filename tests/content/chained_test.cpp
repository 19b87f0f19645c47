// Chained weapons: how many links, their material, pictures and drawing order, the handles, the claw's
// head and the cyclon blade's arm.
#include "content_world.h"

#include <cmath>

namespace chained_test {

using content_test::ContentTest;

namespace {

// Null counts as no link, so the result of as_body can go in unchecked. The name must start with
// "chain_": "chain_small2" passes, while "mace_sharp_chain_1" does not and is counted among the
// other parts.
bool is_link(Body* b) {
    return b && b->m_spritename.rfind("chain_", 0) == 0;
}

// The chain from the held piece down: each link is the second body of a joint on the piece before it.
std::vector<Body*> chain_of(Body* start) {
    // The start is left out of the result, so a caller that holds a link has to add it. A start
    // with no link below it gives an empty vector.
    std::vector<Body*> links;
    Body* at = start;
    for (;;) {
        Body* next = nullptr;
        // A body's list also holds the joints in which it is the second body. Without b != at such
        // a joint would name the piece itself as its own successor and the walk would never end.
        // Two joints to the same link do no harm.
        for (Joint* j : at->m_joints)
            if (Body* b = as_body(j->m_b.get()); is_link(b) && b != at) next = b;
        if (!next) break;
        links.push_back(next);
        at = next;
    }
    return links;
}

} // namespace

TEST_F(ContentTest, ChainsLinkByLinkFromTheirStart) {
    struct Row {
        int id;
        int links;
        bool handle;
        const char* first;
        const char* second;
    };
    // The link count leaves out the handle but includes a held first link: 209 is a handle and 5
    // links, 199 is 6 links with the held one among them.
    const Row rows[] = {
        {199, 6, false, "chain_small", "chain_small2"}, {207, 10, false, "chain_small", "chain_small2"},
        {208, 6, false, "chain_large", "chain_large2"}, {209, 5, true, "chain_small", "chain_small2"},
        {210, 8, false, "chain_large", "chain_large2"}, {211, 3, true, "chain_small", "chain_small2"},
        {212, 6, true, "chain_small", "chain_small2"},  {213, 4, true, "chain_small", "chain_small2"},
        {214, 7, false, "chain_large", "chain_large2"}, {215, 6, false, "chain_large", "chain_large2"},
        {216, 4, false, "chain_large", "chain_large2"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const std::vector<Node*> before = layer();
        Weapon* head = as_weapon(create_item(Vec2(0, 0), row.id, nullptr, 1));
        ASSERT_TRUE(head);
        Body* held = head->joineer1();
        ASSERT_TRUE(held);
        std::vector<Body*> links;
        if (row.handle) {
            EXPECT_FALSE(is_link(held)) << "held by its handle";
            EXPECT_EQ(held->m_owner.get(), head);
            links = chain_of(held);
            // The first link hangs from the handle's anchor by two joints, of types 5 and 3.
            ASSERT_FALSE(links.empty());
            std::vector<int> types;
            for (Joint* j : held->m_joints)
                if (j->m_b.get() == links[0]) types.push_back(j->m_type);
            // The comparison covers the order too: the joint of type 5 stands before the one of
            // type 3 in the handle's list.
            EXPECT_EQ(types, (std::vector<int>{5, 3}));
        } else {
            ASSERT_TRUE(is_link(held)) << "held by its first link";
            links = chain_of(held);
            // Puts the held link in front, so that links[0] is the first link with or without a
            // handle. For 199 the walk finds 5 and the held one makes 6.
            links.insert(links.begin(), held);
        }
        ASSERT_EQ(int(links.size()), row.links);
        const std::vector<Node*> now = layer();
        auto at = [&](Node* n) { return std::find(now.begin(), now.end(), n) - now.begin(); };
        for (size_t i = 0; i < links.size(); ++i) {
            SCOPED_TRACE(i);
            Body* l = links[i];
            // Only the links after the first carry the bit 0x80000; the 4 is common to them all.
            EXPECT_EQ(l->m_meta, i == 0 ? 4 : 0x80004);
            EXPECT_EQ(l->m_layer, 0) << "links strike nothing";
            EXPECT_EQ(l->m_owner.get(), head);
            // The pictures alternate, the first one after a handle too; a link with the first picture is
            // drawn just beneath the piece before it.
            const char* sprite = i % 2 == 0 ? row.first : row.second;
            EXPECT_EQ(l->m_spritename, sprite);
            EXPECT_EQ(l->m_spritename_glare, sprite);
            // The first link has a piece before it only when there is a handle. For 211 link 0 is
            // compared with the handle and link 2 with link 1; link 1 has the second picture, so
            // its place is not checked.
            Body* before_it = i > 0 ? links[i - 1] : row.handle ? held : nullptr;
            if (before_it && i % 2 == 0) {
                EXPECT_EQ(at(l) + 1, at(before_it));
            }
        }
        EXPECT_EQ(head->m_jitter, 999);
    }
}

TEST_F(ContentTest, TheClawHeadEndsFourteenBelowItsClaw) {
    // The second position lies off the origin, so an offset that ignored where the item is built
    // would show.
    for (Vec2 pos : {Vec2(0, 0), Vec2(-130, 240)}) {
        Weapon* head = as_weapon(create_item(pos, 211, nullptr, 1));
        ASSERT_TRUE(head);
        Body* claw = nullptr;
        // The weapon of the first pass is still in the layer during the second, so the sprite
        // alone would not tell the two claws apart; the owner does.
        for (Node* n : layer())
            if (Body* b = as_body(n); b && b->m_spritename == "mace_claw_01" && b->m_owner.get() == head)
                claw = b;
        ASSERT_TRUE(claw);
        EXPECT_EQ(head->position(), claw->position() + Vec2(0, 14));
        EXPECT_EQ(head->old_position(), head->position()) << "it starts at rest";
        EXPECT_FLOAT_EQ(claw->m_sharpness, 0.5f);
        EXPECT_FLOAT_EQ(claw->m_freeze_resist, 1);
    }
}

TEST_F(ContentTest, TheCyclonsArmCollidesAndBelongsToNoOne) {
    const std::vector<Node*> before = layer();
    Weapon* cyclon = as_weapon(create_item(Vec2(0, 0), 245, nullptr, 0.7f));
    ASSERT_TRUE(cyclon);
    Body* arm = cyclon->joineer1();
    ASSERT_TRUE(arm && arm != cyclon);
    EXPECT_EQ(arm->m_spritename, "cyclon_arm");
    EXPECT_EQ(arm->m_layer, 11);
    EXPECT_TRUE(arm->m_owner.is_null());
    // Comparing the whole list also proves that the build adds these two bodies and no other.
    EXPECT_EQ(new_bodies(before), (std::vector<Body*>{cyclon, arm})) << "the blade is drawn beneath its arm";
    // Has to stop the test on a wrong count, since front() of an empty list is undefined.
    ASSERT_EQ(arm->m_joints.size(), 1u);
    Joint* j = arm->m_joints.front();
    EXPECT_EQ(j->m_b.get(), cyclon);
    EXPECT_EQ(j->m_type, 0);
    EXPECT_EQ(j->m_necess, 30);
    EXPECT_EQ(cyclon->m_effect_type, 7);
    EXPECT_EQ(cyclon->m_mesh->m_vertices.size(), 10u);
    EXPECT_FLOAT_EQ(cyclon->m_sharpness, 3);
}

TEST_F(ContentTest, HeadsOnConnectorsAndBladeSegmentsComeAfterTheirChains) {
    // Heads on a direct end or a claw are drawn first, the others after their chain.
    for (int id : {207, 209, 215, 216}) {
        SCOPED_TRACE(id);
        // Taken anew in each pass, because the weapons of earlier passes stay in the layer.
        const std::vector<Node*> before = layer();
        Weapon* head = as_weapon(create_item(Vec2(0, 0), id, nullptr, 1));
        ASSERT_TRUE(head);
        const std::vector<Body*> parts = new_bodies(before);
        const bool first = parts.front() == head;
        EXPECT_EQ(first, id == 209);
        std::vector<std::string> extra;
        // Collects what is neither head nor link, in drawing order, so the lists below check order
        // as well as names.
        for (Body* p : parts)
            if (p != head && !is_link(p)) extra.push_back(p->m_spritename);
        if (id == 207) {
            EXPECT_EQ(extra, (std::vector<std::string>{"mace_orb_hand"}));
        }
        if (id == 209) {
            EXPECT_EQ(extra, (std::vector<std::string>{"mace_hand"}));
        }
        if (id == 215) {
            EXPECT_EQ(extra, (std::vector<std::string>{"mace_vorgal_hold"}));
        }
        if (id == 216) {
            // Each segment before the piece before it, the head and connector before the last one.
            EXPECT_EQ(extra, (std::vector<std::string>{"mace_orb_hand", "mace_sharp_chain_1",
                                                       "mace_sharp_chain_2", "mace_sharp_chain_3"}));
            for (Body* p : parts)
                if (p->m_spritename.rfind("mace_sharp_chain_", 0) == 0) {
                    EXPECT_FLOAT_EQ(p->m_sharpness, 3);
                    EXPECT_EQ(p->m_layer, 3) << "the segments strike";
                    // Unlike a chain link, whose glare picture is its own sprite, a segment has a
                    // separate one.
                    EXPECT_EQ(p->m_spritename_glare, p->m_spritename + "_gl");
                }
        }
        // The head hangs on the end piece by joints.
        EXPECT_TRUE(joined(head->joineer1(), parts).count(head));
    }
}

} // namespace chained_test
