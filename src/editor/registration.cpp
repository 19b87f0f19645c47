#include "editor/registration.h"

void register_editor_classes() {
    // Stand-in: nothing of this folder is made by class code yet; the editor's classes join here as they are
    // built.
}
