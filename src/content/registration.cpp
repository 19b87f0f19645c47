/*
 * Fills the global builder hooks with the crest and rag-doll builders, then adds the content level
 * part; repeated assignments store the same functions.
 */
#include "content/registration.h"

#include "content/content_level.h"
#include "content/creatures.h"
#include "content/rewards.h"
#include "physics/hooks.h"

namespace {

void leave_rag_doll(const Vec2& point, int colour, const Vec2& push, float scale) {
    make_rag_doll(point, colour, push, scale);
}

} // namespace

void register_content_classes() {
    g_builder_hooks.attach_crest = attach_crest;
    g_builder_hooks.make_rag_doll = leave_rag_doll;
    add_content_level_part();
}
