// The drawing context: what the drawing of a frame needs (the engine it draws through and the game
// step by which drawn objects advance their per-frame state), handed down from the video task.
#pragma once

class Engine;

struct DrawContext {
    Engine* engine = nullptr; // null: nothing is drawn through the engine
    float dt = 0;             // the game step of the frame
};

// The context of the frame being drawn, for the length of a scope. The video task opens one for its
// scene passes with its engine and the frame's step; inside it every scope finds that one. A scope
// opened outside a frame of the video task (a tool or a test drawing a body by itself) makes its own
// from the running engine and the game step, and holds the engine while it lasts.
class DrawScope {
  public:
    DrawScope();
    DrawScope(Engine* engine, float dt);
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;
    ~DrawScope();

    const DrawContext& context() const { return *m_context; }

  private:
    DrawContext m_own;
    const DrawContext* m_context = nullptr;
    const DrawContext* m_outer = nullptr;
    bool m_installed = false;
    bool m_holds_engine = false;
};
