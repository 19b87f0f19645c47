// Sockets: which gem each size class takes and when, a socket's place on its turning weapon, and a
// weapon with a gem set in it through a save and a load.
#include "content_world.h"

#include "core/factory.h"

#include <cmath>

namespace socket_test {

using content_test::ContentTest;

namespace {

// The one-letter names serve twice: as the class handed to make_socket and as the size bits of a
// gem, so one table can set both side by side.
constexpr int S = ITEM_SMALL, M = ITEM_MEDIUM, L = ITEM_LARGE, G = SOCKET_GREAT;

// The gem is built by hand and put into no level. Its caller owns it until a weapon accepts it,
// and must delete it if none does.
Bonus* gem(int size) {
    Bonus* g = new Bonus();
    g->set_shape(0, 0, 8, 8, 1, 0, -1);
    g->m_type = ITEM_GEM | size;
    g->m_itemcode = 20;
    return g;
}

} // namespace

// All sixteen pairs run twice, with the socket free and taken. Small, medium and large sockets
// take gems up to their own size, while the great socket and the great gem fit only each other.
TEST_F(ContentTest, EachSocketTakesTheGemsOfItsSizeAndSmallerWhileItIsFree) {
    struct Case {
        int socket;
        int gem;
        bool fits;
    };
    const Case cases[] = {
        {S, S, true},  {S, M, false}, {S, L, false}, {S, G, false}, //
        {M, S, true},  {M, M, true},  {M, L, false}, {M, G, false}, //
        {L, S, true},  {L, M, true},  {L, L, true},  {L, G, false}, //
        {G, S, false}, {G, M, false}, {G, L, false}, {G, G, true},
    };
    for (const Case& c : cases)
        for (bool occupied : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::hex << "socket " << c.socket << " gem " << c.gem
                                            << (occupied ? " occupied" : " free"));
            // A new weapon for each case leaves just one socket to choose from, so a gem set
            // earlier cannot change the answer.
            Weapon* weapon = new Weapon();
            weapon->set_shape(0, 0, 40, 10, 20, 20, -1);
            m_world.adopt(weapon);
            Bonus* socket = make_socket(weapon, c.socket, -5, 1);
            ASSERT_NE(socket, nullptr);
            EXPECT_EQ(socket->holder(), weapon);
            EXPECT_EQ(socket->m_layer, 0);
            EXPECT_FALSE(socket->is_active());
            // 2 is the state a socket has once a gem is in it, so setting it by hand imitates a
            // filled socket without needing a second gem.
            if (occupied) socket->set_active(2);
            Bonus* g = gem(c.gem);
            const bool taken = weapon->accept_item(g);
            EXPECT_EQ(taken, c.fits && !occupied);
            if (taken) {
                EXPECT_EQ(g->holder(), weapon);
                EXPECT_EQ(socket->m_active, 2) << "a socket with a gem stays taken";
                // The gem becomes a child of the weapon, not of the socket. Both positions are
                // therefore in the weapon's frame and compare directly.
                EXPECT_EQ(g->position(), socket->position());
            } else {
                delete g;
            }
        }
}

TEST_F(ContentTest, SocketClassesAndWhatMakesNoSocket) {
    Weapon* weapon = new Weapon();
    weapon->set_shape(0, 0, 40, 10, 20, 20, -1);
    m_world.adopt(weapon);
    struct Class {
        int size_class;
        int type;
        const char* sprite;
        float size;
    };
    // The size bits in the types nest: 0x180800 has the bit of 0x80800 and one more, and 0x380800
    // adds a third. The great socket's 0x400800 shares only 0x800 with the others.
    const Class classes[] = {{S, 0x80800, "socket_s", 10},
                             {M, 0x180800, "socket_m", 14},
                             {L, 0x380800, "socket_l", 18},
                             {G, 0x400800, "socket_g", 23}};
    for (const Class& c : classes) {
        Bonus* s = make_socket(weapon, c.size_class, 3, -2);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->m_type, c.type);
        EXPECT_EQ(s->m_spritename, c.sprite);
        EXPECT_EQ(s->position(), Vec2(3, -2));
        EXPECT_EQ(s->old_position(), Vec2(3, -2)) << "it starts at rest";
        // The size is a full width, so a small socket of 10 has a radius of 5 and a great one of
        // 23 has 11.5.
        EXPECT_NEAR(s->m_mesh->m_radius, c.size / 2, 0.01f);
        EXPECT_EQ(s->m_mesh->m_vertices.size(), 6u);
        EXPECT_FLOAT_EQ(s->m_fDensity, 0);
        EXPECT_FLOAT_EQ(s->m_fDensity2, 30);
        EXPECT_FLOAT_EQ(s->m_ambient, 0.2f);
    }
    // Counting the children before the refused calls shows afterwards that none of them left a
    // half-made socket on the weapon.
    const size_t made = weapon->m_children.size();
    EXPECT_EQ(make_socket(nullptr, M, 0, 0), nullptr);
    // Another class makes no bare item that nothing owns.
    for (int odd : {0, 0x40000, 0x800000, M | S})
        EXPECT_EQ(make_socket(weapon, odd, 0, 0), nullptr) << std::hex << odd;
    EXPECT_EQ(weapon->m_children.size(), made);
}

TEST_F(ContentTest, ASocketTurnsWithItsBlade) {
    Weapon* blade = as_weapon(create_item(Vec2(0, 0), 229, nullptr, 1));
    ASSERT_TRUE(blade);
    const std::vector<Bonus*> sockets = sockets_of(blade);
    ASSERT_EQ(sockets.size(), 1u);
    EXPECT_EQ(sockets[0]->position(), Vec2(-22, 0));
    blade->angular_velocity() = 3;
    // The previous angle is set back by 3 x 0.02 = 0.06 radians, so that it agrees with the
    // angular velocity given above.
    blade->old_angle() = blade->angle() - 3 * 0.02f;
    for (int frame = 0; frame < 25; ++frame) {
        m_world.step();
        // A socket's position stays in the blade's frame, so it has to be converted, in place,
        // before it can be compared with a point in the level.
        Vec2 at = sockets[0]->position();
        blade->local_to_world(at);
        const float a = blade->angle();
        // The body frame turns the other way round from the screen's y axis.
        const Vec2 expected = blade->position() + Vec2(-22 * std::cos(a), 22 * std::sin(a));
        EXPECT_NEAR(at.x, expected.x, 1e-3f);
        EXPECT_NEAR(at.y, expected.y, 1e-3f);
    }
    // Without this check a blade that never turned would pass the loop, since at angle 0 the
    // expected place is simply 22 to the left.
    EXPECT_GT(std::fabs(blade->angle()), 0.5f) << "the blade turned";
}

// The small gem lands in a medium socket because the first one that fits wins, not the closest in
// size. Of the blade's three sockets, two must still be free after loading.
TEST_F(ContentTest, AWeaponWithAGemSetKeepsItThroughASaveAndALoad) {
    Weapon* blade = as_weapon(create_item(Vec2(0, 0), 238, nullptr, 1));
    ASSERT_TRUE(blade);
    Bonus* g = gem(S);
    ASSERT_TRUE(blade->accept_item(g));
    ASSERT_TRUE(save_object(blade, "blade.seria"));

    // Loading into a fresh weapon means that whatever is found below came from the file and not
    // from the blade that was saved.
    Weapon loaded;
    ASSERT_TRUE(load_object(&loaded, "blade.seria"));
    EXPECT_EQ(loaded.m_itemcode, 238);
    int free = 0, taken = 0, gems = 0;
    Vec2 gem_at, first_socket_at;
    for (Node* child : loaded.m_children) {
        Bonus* b = as_bonus(child);
        ASSERT_TRUE(b);
        if (b->m_type & ITEM_SOCKET) {
            if (b->is_active()) {
                ++taken;
                first_socket_at = b->position();
                EXPECT_EQ(b->m_type, 0x180800) << "the gem went into the first socket that fits";
            } else {
                ++free;
            }
        } else if (b->m_type & ITEM_GEM) {
            ++gems;
            gem_at = b->position();
        }
    }
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(free, 2);
    EXPECT_EQ(gems, 1);
    EXPECT_EQ(gem_at, first_socket_at);
    EXPECT_EQ(first_socket_at, Vec2(-23, 0));
}

} // namespace socket_test
