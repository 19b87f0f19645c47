/*
 * Defines the four global hook tables, whose entries start out null.
 */
#include "physics/hooks.h"

ActorHooks g_actor_hooks;
BuilderHooks g_builder_hooks;
FeedbackHooks g_feedback_hooks;
ArenaHooks g_arena_hooks;
