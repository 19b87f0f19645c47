/*
 * Tracks the context of the innermost installed scope in one file-level pointer. A default scope
 * shares the context already open or installs its own, and destructors restore the outer one, so
 * scopes must close in reverse order of opening.
 */
#include "scene/draw_context.h"

#include "core/kernel.h"
#include "engine/engine.h"
#include "engine/engine_draws.h"

namespace {
// The context of the innermost open scope that made one, or null outside every frame.
const DrawContext* g_current = nullptr;
} // namespace

const DrawContext* DrawScope::current() {
    return g_current;
}

bool DrawScope::draws() {
    return g_current ? g_current->draws : engine_draws();
}

DrawScope::DrawScope() {
    if (g_current) {
        m_context = g_current;
        return;
    }
    m_own.engine = engine_create(ENGINE_VERSION);
    m_own.dt = g_game_dt;
    m_own.draws = engine_draws();
    m_holds_engine = m_own.engine != nullptr;
    m_context = &m_own;
    m_outer = g_current;
    g_current = &m_own;
    m_installed = true;
}

// Installs its context even inside another scope. The engine reference stays the caller's, so
// m_holds_engine remains false.
DrawScope::DrawScope(Engine* engine, float dt) {
    m_own.engine = engine;
    m_own.dt = dt;
    m_own.draws = engine_draws();
    m_context = &m_own;
    m_outer = g_current;
    g_current = &m_own;
    m_installed = true;
}

DrawScope::~DrawScope() {
    if (m_installed) g_current = m_outer;
    if (m_holds_engine) m_own.engine->release();
}
