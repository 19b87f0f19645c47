#include "editor/editor.h"

#include "core/log.h"

Editor::Editor() {
    Log::write(1, 2, "Editor created successful.");
}

Editor::~Editor() = default;

bool Editor::render() {
    return true;
}
