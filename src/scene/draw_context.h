// The drawing context: what the drawing of a frame needs (the engine it draws through and the game
// step by which drawn objects advance their per-frame state), handed down from the video task.
#pragma once

#include "core/maths.h"

#include <vector>

class Engine;
class Graphics;

// One light of the frame and the point where it shows on the screen.
struct FrameLight {
    Graphics* light = nullptr;
    Vec2 screen;
};

struct DrawContext {
    Engine* engine = nullptr; // null: nothing is drawn through the engine
    float dt = 0;             // the game step of the frame
    // False when nothing drawn is seen or kept (a headless run nobody looks at): the drawing then
    // only advances what the game keeps, and builds no quads.
    bool draws = true;
    // The frame's lights and their screen points, worked out once by the first body lit in the
    // context: lights stand still while a frame is drawn (only their brightness changes), so every
    // lit body reads the same points.
    mutable std::vector<FrameLight> lights;
    mutable bool lights_ready = false;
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
    // The context of the frame being drawn, or null outside every scope: for the hot paths that
    // open a scope of their own only when there is none.
    static const DrawContext* current();
    // Whether the frame being drawn (or, outside every frame, the running engine) draws anything.
    static bool draws();

  private:
    DrawContext m_own;
    const DrawContext* m_context = nullptr;
    const DrawContext* m_outer = nullptr;
    bool m_installed = false;
    bool m_holds_engine = false;
};
