#include "core/link.h"

#include "scene_support.h"

#include <algorithm>

namespace link_test {

namespace {

using LinkTest = SceneTest;

// Every link whose target is the node stands exactly once in its registry, and nothing else does.
void expect_registry(const Node* node, const std::vector<const Link*>& links) {
    std::vector<const Link*> expected;
    for (const Link* l : links)
        if (l->get() == node) expected.push_back(l);
    std::vector<const Link*> actual(node->m_links.begin(), node->m_links.end());
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
}

struct Record {
    Link a, b;
    int value = 0;
};

TEST_F(LinkTest, RegistrySurvivesContainerGrowthCopiesAndMoves) {
    Node* target = make(m_world);
    std::vector<Link> links;
    for (int i = 0; i < 1000; ++i) links.emplace_back(target); // many reallocations move the links
    std::vector<const Link*> view;
    for (const Link& l : links) view.push_back(&l);
    expect_registry(target, view);

    links.erase(links.begin() + 10, links.begin() + 500);
    links.insert(links.begin() + 3, Link(target));
    std::vector<Link> copy = links; // copies register too
    std::vector<Record> records(3);
    for (Record& r : records) r.a.set(target);
    records.push_back(records[0]); // growth copies or moves the records' links
    Record moved = std::move(records[1]);
    records.erase(records.begin());

    view.clear();
    for (const Link& l : links) view.push_back(&l);
    for (const Link& l : copy) view.push_back(&l);
    for (const Record& r : records) view.push_back(&r.a);
    view.push_back(&moved.a);
    expect_registry(target, view);

    // Destroying the target leaves every link empty, whatever the order of the registry.
    m_sg->kill(target);
    m_world->purge_dead();
    for (const Link* l : view) {
        EXPECT_TRUE(l->is_null());
        EXPECT_EQ(l->id(), 0);
    }
}

TEST_F(LinkTest, SetAssignAndDestroy) {
    Node* target = make(m_world);
    Link l;
    l.set(target);
    l.set(target);
    EXPECT_EQ(target->m_links.size(), 1u);
    EXPECT_EQ(l.id(), target->m_iId);

    // An id alone (as after a read) is copied by assignment and found by a relink.
    Link id_only;
    *id_only.id_field() = target->m_iId;
    Link other;
    other = id_only;
    EXPECT_TRUE(other.is_null());
    EXPECT_EQ(other.id(), target->m_iId);
    EXPECT_TRUE(other.relink());
    EXPECT_EQ(other.get(), target);
    EXPECT_TRUE(l.same_id(other));
    EXPECT_TRUE(id_only.either_set(other));
    // Both hold a target only when neither is empty; an id without its target does not count.
    EXPECT_TRUE(Link::both_set(l, other));
    EXPECT_FALSE(Link::both_set(l, id_only));
    EXPECT_FALSE(Link::both_set(Link(), other));

    {
        Link five[5];
        for (Link& f : five) f.set(target);
        EXPECT_EQ(target->m_links.size(), 7u);
    }
    EXPECT_EQ(target->m_links.size(), 2u); // destroyed links unregistered themselves

    Link a(target), b(target), c(target);
    target->clear_back_links();
    for (Link* x : {&a, &b, &c, &l, &other}) {
        EXPECT_TRUE(x->is_null());
        EXPECT_EQ(x->id(), 0);
    }
    EXPECT_TRUE(target->m_links.empty());
}

TEST_F(LinkTest, RelinkByIdTable) {
    Node* target = make(m_world);
    struct Case {
        int64_t id;
        bool ok;
        Node* expected;
        const char* logged;
    } cases[] = {
        {0, true, nullptr, ""},
        {target->m_iId, true, target, ""},
        {1, true, m_sg->root(), ""},
        {(int64_t(77) << 32) | 5, false, nullptr, "ERROR: Link::relink failed, with id = 5."},
    };
    for (const Case& c : cases) {
        Link l(target); // a stale target is replaced by what the id names
        *l.id_field() = c.id;
        EXPECT_EQ(l.relink(), c.ok) << c.id;
        EXPECT_EQ(l.get(), c.expected) << c.id;
        EXPECT_EQ(l.id(), c.expected ? c.expected->m_iId : 0) << c.id;
        std::string errors = m_log.errors();
        if (*c.logged) {
            EXPECT_NE(errors.find(c.logged), std::string::npos) << errors;
            EXPECT_TRUE(l.relink()); // the id is 0 now: nothing more to find
            EXPECT_EQ(m_log.errors(), "");
        } else {
            EXPECT_EQ(errors, "") << c.id;
        }
    }
    EXPECT_EQ(target->m_links.size(), 0u);
}

TEST_F(LinkTest, SLinkSavesItsIdAndRelinks) {
    Node* target = make(m_world);
    SLink s(target);
    s.m_rout = 4;
    std::string text = to_text(s);
    EXPECT_NE(text.find("id=" + std::to_string(target->m_iId) + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("m_rout=4\r\n"), std::string::npos);
    SLink back;
    ASSERT_TRUE(from_text(back, text));
    EXPECT_TRUE(back.m_link.is_null());
    EXPECT_TRUE(back.relink());
    EXPECT_EQ(back.m_link.get(), target);
    EXPECT_EQ(back.m_rout, 4);
}

} // namespace

} // namespace link_test
