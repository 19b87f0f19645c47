/*
 * Joins the core's classes to the class factory under their class codes, Node and Keybind through
 * the copyable form of registration, then adds the core's part of the level state.
 */
#include "core/registration.h"

#include "core/character.h"
#include "core/class_codes.h"
#include "core/factory.h"
#include "core/keybind.h"
#include "core/level_state.h"
#include "core/link.h"
#include "core/mesh.h"
#include "core/node.h"
#include "core/script_id.h"

void register_core_classes() {
    register_class<SLink>(SLINK_CODE);
    register_copyable_class<Node>(NODE_CODE);
    register_class<Script_ID>(SCRIPT_ID_CODE);
    register_class<Mesh>(MESH_CODE);
    register_copyable_class<Keybind>(KEYBIND_CODE);
    register_class<Character>(CHARACTER_CODE);
    register_class<Biography>(BIOGRAPHY_CODE);
    add_core_level_part();
}
