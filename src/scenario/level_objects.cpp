/*
 * Looks up level objects by id and logs the missing ones, remembering them in g_scenario_level.
 */
#include "scenario/level_objects.h"

#include "core/log.h"
#include "physics/scene_access.h"
#include "scenario/stage.h"
#include "scene/level_keys.h"

Node* level_object(int64_t id) {
    Node* found = sg_find(id);
    // The insert runs only after a failed lookup, and its second is true only for a new id, which
    // keeps the error to one line.
    if (!found && g_scenario_level.missing_objects.insert(id).second)
        Log::write(0, 3,
                   "ERROR: the level of scene %d has no object %lld (0x%llX), which its scene looks up.",
                   int(LEVEL_ID), static_cast<long long>(id), static_cast<unsigned long long>(id));
    return found;
}
