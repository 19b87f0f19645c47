#include "core/managed.h"

#include <gtest/gtest.h>

#include <new>

namespace managed_test {

namespace {
int g_deleted = 0;

class Thing : public ManagedObject {
  public:
    ~Thing() override { ++g_deleted; }
    int size() override { return int(sizeof(Thing)); }
};

struct ManagedFixture : ::testing::Test {
    ManagedFixture() { g_deleted = 0; }
    ~ManagedFixture() override { ManagedObject::shutdown_sweep(); }
};
} // namespace

TEST_F(ManagedFixture, ReleasedObjectWaitsForTheCollection) {
    Thing* t = new Thing;
    EXPECT_FALSE(t->is_static());
    EXPECT_TRUE(t->on_dead_list()); // born dead, count 0
    {
        ManagedPtr<Thing> p(t);
        EXPECT_TRUE(t->on_live_list());
        ManagedPtr<Thing> q = p;
        EXPECT_EQ(t->ref_count(), 2);
    }
    EXPECT_TRUE(t->on_dead_list());
    EXPECT_EQ(g_deleted, 0);
    ManagedObject::collect_garbage();
    EXPECT_EQ(g_deleted, 1);
    EXPECT_EQ(g_dead_objects, nullptr);
}

TEST_F(ManagedFixture, TakenAgainBeforeTheCollectionItLives) {
    Thing* t = new Thing;
    ManagedPtr<Thing> p(t);
    p.reset();
    ManagedPtr<Thing> again(t);
    ManagedObject::collect_garbage();
    EXPECT_EQ(g_deleted, 0);
    EXPECT_TRUE(t->on_live_list());
    // Assigning the object a pointer already holds keeps it alive.
    again = t;
    EXPECT_TRUE(t->on_live_list());
    EXPECT_EQ(t->ref_count(), 1);
    ManagedObject::collect_garbage();
    EXPECT_EQ(g_deleted, 0);
    again = nullptr;
    ManagedObject::collect_garbage();
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(ManagedFixture, ObjectNeverTakenGoesWithTheNextCollection) {
    new Thing;
    new Thing;
    ManagedObject::collect_garbage();
    EXPECT_EQ(g_deleted, 2);
}

TEST_F(ManagedFixture, StaticObjectIsCountedButNeverFreed) {
    {
        Thing member;
        EXPECT_TRUE(member.is_static());
        ManagedPtr<Thing> p(&member);
        EXPECT_EQ(member.ref_count(), 1);
        EXPECT_FALSE(member.on_live_list());
        p.reset();
        EXPECT_FALSE(member.on_dead_list());
        ManagedObject::collect_garbage();
        EXPECT_EQ(g_deleted, 0);
    }
    EXPECT_EQ(g_deleted, 1);
    // Built in memory of its own, deleting it runs the destructor and frees nothing.
    alignas(Thing) static unsigned char buffer[sizeof(Thing)];
    ManagedObject* placed = new (buffer) Thing;
    EXPECT_TRUE(placed->is_static());
    // Deleted through a pointer the optimiser cannot follow: seeing the buffer, it would take the
    // class's operator delete (which frees nothing here) for a free of memory that was never allocated.
    ManagedObject* volatile opaque = placed;
    delete opaque;
    EXPECT_EQ(g_deleted, 2);
}

TEST_F(ManagedFixture, ShutdownSweepDeletesReferencedObjectsToo) {
    Thing* held = new Thing;
    held->add_ref();
    held->add_ref();
    new Thing; // dead
    ManagedObject::shutdown_sweep();
    EXPECT_EQ(g_deleted, 2);
    EXPECT_EQ(g_live_objects, nullptr);
    EXPECT_EQ(g_dead_objects, nullptr);
}

TEST_F(ManagedFixture, ReleasingADeadObjectMovesNothing) {
    Thing* t = new Thing;
    t->release();
    EXPECT_EQ(t->ref_count(), -1);
    EXPECT_TRUE(t->on_dead_list());
    t->add_ref(); // back to 0: still dead
    EXPECT_TRUE(t->on_dead_list());
    ManagedObject::collect_garbage();
    EXPECT_EQ(g_deleted, 1);
}

} // namespace managed_test
