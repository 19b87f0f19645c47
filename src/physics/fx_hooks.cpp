/*
 * Fills the effect hooks with lambdas that cast the node to Body unchecked, so callers must pass
 * only bodies.
 */
#include "physics/fx_hooks.h"

#include "physics/body.h"
#include "scene/fx.h"

void install_body_effect_hooks() {
    g_fx_body_hooks.on_screen = [](Node* n) { return static_cast<Body*>(n)->m_on_screen; };
    g_fx_body_hooks.color = [](Node* n) { return static_cast<Body*>(n)->m_lit_color; };
    g_fx_body_hooks.random_point = [](Node* n, float scale) {
        return static_cast<Body*>(n)->random_point(scale);
    };
}
