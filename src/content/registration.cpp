#include "content/registration.h"

#include "content/rewards.h"
#include "physics/hooks.h"

void register_content_classes() {
    g_builder_hooks.attach_crest = attach_crest;
}
