/*
 * Looks up one line of a dialog entry through a hook, giving empty text while the hook is unset.
 */
#include "core/dialog_lines.h"

#include "core/hooks.h"

std::string dialog_text(const DialogLines& entry, int offset) {
    const int line = entry.line(offset);
    if (line < 0 || entry.kind != DialogLineKind::Text || !g_widget_hooks.dialog_text) return {};
    return g_widget_hooks.dialog_text(entry.dialog, line);
}
