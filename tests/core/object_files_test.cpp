#include "app/app.h"
#include "app/assembly.h"
#include "core/config.h"
#include "core/factory.h"
#include "core/link.h"
#include "core/mesh.h"
#include "core/script_id.h"
#include "platform/game_path.h"
#include "scene/ph_state.h"

#include "scene_support.h"

namespace object_files_test {

namespace {

// A level object with every saved part the scene uses: a mesh, a vector of link records, a vector of
// scenario records and a link of its own, saved by id.
class Prop : public Node {
  public:
    static constexpr int CODE = 0x10000007;
    Prop() { Prop::declare_properties(); }
    Prop(const Prop& other) : Prop() { Node::operator=(other); }
    ~Prop() override {
        delete m_mesh;
        for (ISerializable* r : m_routs) delete r;
        for (ISerializable* r : m_records) delete r;
    }
    void declare_properties() override {
        m_classname = "Prop";
        m_code = CODE;
        add_property(new ObjectProperty<Mesh>("m_mesh", &m_mesh));
        add_property(new ObjectVectorProperty<>("m_routs", &m_routs));
        add_property(new ObjectVectorProperty<>("m_records", &m_records));
        add_property(new Int64Property("m_target_id", m_target.id_field()));
    }
    bool relink() override {
        bool ok = Node::relink();
        for (ISerializable* r : m_routs)
            if (auto* s = dynamic_cast<SLink*>(r)) ok = s->relink() && ok;
        return m_target.relink() && ok;
    }
    Mesh* m_mesh = nullptr;
    std::vector<ISerializable*> m_routs;
    std::vector<ISerializable*> m_records;
    Link m_target;
};

class ObjectFiles : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        register_object_class(Prop::CODE, [] { return static_cast<ISerializable*>(new Prop); });
        register_object_copier(Prop::CODE, [](const ISerializable& o) -> ISerializable* {
            return new Prop(dynamic_cast<const Prop&>(o));
        });
    }
    std::string path(const char* name) const { return (m_log.dir() / name).string(); }
};

TEST_F(ObjectFiles, LevelLikeFileLoadsRelinksAndSavesBackByteForByte) {
    const std::string fixture = TempLog::file_text(std::string(ZARVOLETH_FIXTURES) + "/level_like.seria");
    ASSERT_FALSE(fixture.empty());
    Node* level = new Node();
    ASSERT_TRUE(load_object(level, std::string(ZARVOLETH_FIXTURES) + "/level_like.seria")) << m_log.errors();
    ASSERT_TRUE(m_sg->add_to_root(level));
    ASSERT_TRUE(level->relink()) << m_log.errors();
    EXPECT_EQ(m_log.errors(), "");

    auto* hull = dynamic_cast<Prop*>(m_sg->find(100));
    auto* arm = dynamic_cast<Prop*>(m_sg->find(101));
    Node* body = m_sg->find(102);
    Node* group = m_sg->find(103);
    Node* inner = m_sg->find(104);
    ASSERT_TRUE(hull && arm && body && group && inner);
    EXPECT_EQ(hull->m_target.get(), body);
    EXPECT_EQ(arm->m_target.get(), hull);
    EXPECT_EQ(arm->m_owner.get(), hull);
    EXPECT_EQ(body->m_owner.get(), hull);
    EXPECT_EQ(inner->m_master.get(), group);
    EXPECT_EQ(body->m_master.get(), m_sg->find(10));
    ASSERT_EQ(hull->m_joints.size(), 2u);
    EXPECT_EQ(hull->m_joints.front()->m_b.get(), arm);
    EXPECT_EQ(hull->m_joints.back()->m_radius, 25.5f);
    EXPECT_EQ(body->m_joints.front()->m_b.get(), inner);
    ASSERT_EQ(hull->m_routs.size(), 2u);
    EXPECT_EQ(static_cast<SLink*>(hull->m_routs[1])->m_link.get(), group);
    ASSERT_EQ(hull->m_records.size(), 1u);
    EXPECT_EQ(static_cast<Script_ID*>(hull->m_records[0])->NAME, "gate=open");
    ASSERT_NE(arm->m_mesh, nullptr);
    EXPECT_EQ(arm->m_mesh->m_vertices[1], Vec2(4.25f, 1e6f));
    EXPECT_TRUE(group->m_container);

    ASSERT_TRUE(save_object(level, path("again.seria")));
    EXPECT_EQ(TempLog::file_text(path("again.seria")), fixture);
}

TEST_F(ObjectFiles, LoadCreatureMovesThePartsIntoTheWorld) {
    Node* first = make(m_world);
    Node* last = make(m_world);
    std::vector<Node*> parts;
    APP::load_creature(std::string(ZARVOLETH_FIXTURES) + "/level_like.seria", &parts, last);
    ASSERT_EQ(parts.size(), 1u); // the file's one top-level child
    EXPECT_EQ(children_of(m_world), (std::vector<Node*>{first, parts[0], last}));
    EXPECT_EQ(parts[0]->m_iId, 10);
    EXPECT_EQ(parts[0]->m_master.get(), m_world);
    EXPECT_EQ(m_sg->find(101)->m_owner.get(), m_sg->find(100));

    // A missing file adds nothing; the temporary node is gone at the next purge.
    APP::load_creature(path("missing.seria"), &parts, nullptr);
    EXPECT_EQ(parts.size(), 1u);
    m_sg->root()->purge_dead();
    EXPECT_EQ(m_sg->root()->m_children.size(), 1u);
}

Vec2& pos(Body* b) {
    return b->m_state->m_pos;
}

TEST_F(ObjectFiles, SaveAssemblyWritesOwnedPartsAndKeepsThemOnFailure) {
    Body* creature = make<Body>(m_world);
    Node* before = make(m_world);
    Body* hull = make<Body>(m_world);
    Node* middle = make(m_world);
    Body* gun = make<Body>(m_world);
    Body* smoke = make<Body>(m_world);
    smoke->m_savable = false; // an effect: never saved
    Node* after = make(m_world);
    for (Body* b : {hull, gun, smoke}) b->m_owner.set(creature);
    gun->create_joint(gun, hull, 5, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 999, true, 1e6f, false, "", false);
    Link to_smoke(smoke);
    pos(creature) = Vec2(100, 50);
    pos(hull) = Vec2(100, 50);
    pos(gun) = Vec2(130, 50);
    const std::vector<Node*> scene = children_of(m_world);

    // A write that fails leaves every part where it was, at its place in the world.
    EXPECT_FALSE(save_assembly(creature, path("no/such/folder/player.seria"), true));
    EXPECT_EQ(children_of(m_world), scene);
    EXPECT_EQ(pos(hull), Vec2(100, 50));
    EXPECT_EQ(pos(gun), Vec2(130, 50));
    for (Node* n : scene) EXPECT_NE(n->m_active, -1);

    EXPECT_FALSE(save_assembly(nullptr, path("x.seria"), true));
    Body unsaved;
    EXPECT_FALSE(save_assembly(&unsaved, path("x.seria"), true));

    ASSERT_TRUE(save_assembly(creature, path("player.seria"), true));
    EXPECT_EQ(pos(hull), Vec2(0, 0));
    EXPECT_EQ(pos(gun), Vec2(30, 0));
    EXPECT_TRUE(to_smoke.is_null()); // left out of the file, so no saved object names it
    m_sg->root()->purge_dead();
    EXPECT_EQ(children_of(m_world), (std::vector<Node*>{creature, before, middle, smoke, after}));

    // The file is a node whose children are the parts, with their joints; it loads back.
    std::vector<Node*> parts;
    APP::load_creature(path("player.seria"), &parts, nullptr);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->m_code, BODY_CODE);
    ASSERT_EQ(parts[1]->m_joints.size(), 1u);
    EXPECT_EQ(parts[1]->m_joints.front()->m_b.get(), parts[0]);
    EXPECT_EQ(parts[0]->m_owner.get(), creature);
}

TEST_F(ObjectFiles, ScaledAssemblyNeedsAFile) {
    EXPECT_EQ(load_scaled_assembly(nullptr, nullptr, 1.12f), nullptr);
    EXPECT_EQ(load_scaled_assembly(path("missing.seria").c_str(), nullptr, 1.12f), nullptr);
    EXPECT_EQ(
        load_scaled_assembly((std::string(ZARVOLETH_FIXTURES) + "/level_like.seria").c_str(), nullptr, 1.12f),
        nullptr); // no player pilot among the parts
}

// Each way the loader opens a file is seen by the watch that tests and benchmarks hold over play: an
// object file, a whole text kept for later, a config file, and a file that is not there (which still
// goes to the disk). Nothing is seen once the watch ends.
TEST_F(ObjectFiles, EveryFileTheLoaderOpensIsWatched) {
    const std::string saved = path("watched.seria"), missing = path("missing.seria");
    Node* node = new Node();
    ASSERT_TRUE(save_object(node, saved));
    std::vector<std::string> opened;
    watch_file_opens(&opened);
    EXPECT_TRUE(load_object(node, saved));
    std::string text;
    EXPECT_TRUE(read_file_text(saved, text));
    config_read(*node, saved.c_str());
    EXPECT_FALSE(load_object(node, missing));
    watch_file_opens(nullptr);
    EXPECT_TRUE(read_file_text(saved, text));
    EXPECT_EQ(opened, (std::vector<std::string>{saved, saved, saved, missing}));
    delete node;
}

} // namespace

} // namespace object_files_test
