// Shared by the scene-graph tests: a temporary folder with the log open, the engine held (its
// generator gives the random ids), and a scene with a world layer.
#pragma once

#include "core/node.h"
#include "engine/engine.h"
#include "physics/body.h"
#include "physics/joint.h"
#include "scene/sg.h"
#include "seria_support.h"

#include <gtest/gtest.h>

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_engine = engine_create(ENGINE_VERSION);
        ASSERT_NE(m_engine, nullptr);
        m_engine->random_seed(1234);
        m_sg = std::make_unique<SG>();
        m_world = new Node();
        ASSERT_TRUE(m_sg->add_to_root(m_world));
        m_log.errors();
    }
    void TearDown() override {
        m_sg.reset();
        m_engine->release();
    }

    // A node (or body) added at the back of the parent.
    template <class T = Node> T* make(Node* parent) {
        T* n = new T();
        EXPECT_TRUE(parent->add(n, 0));
        return n;
    }

    TempLog m_log;
    Engine* m_engine = nullptr;
    std::unique_ptr<SG> m_sg;
    Node* m_world = nullptr;
};

inline std::vector<Node*> children_of(const Node* n) {
    return {n->m_children.begin(), n->m_children.end()};
}
