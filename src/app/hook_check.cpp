/*
 * Expands the table list of the header into a flat list of named entries, each marked set or null,
 * and compares it with the list of entries awaited as null. The comparison runs both ways: over
 * the entries for a wrong state, then over the awaited names for one that matches no entry. It
 * reads the tables as they stand, so it must run after registration has filled them.
 */
#include "app/hook_check.h"

#include <algorithm>

std::vector<HookEntry> hook_entries() {
    std::vector<HookEntry> out;
#define HOOK_CHECK_ENTRY(entry) out.push_back({table_name + "." #entry, table.entry != nullptr});
// The braces give each table its own scope, so the names table and table_name can repeat. For
// g_stand_hooks, the entry load_demo becomes "g_stand_hooks.load_demo", the form an awaited name
// must have.
#define HOOK_CHECK_TABLE(global, ENTRIES)                                                                    \
    {                                                                                                        \
        const auto& table = global;                                                                          \
        const std::string table_name = #global;                                                              \
        ENTRIES(HOOK_CHECK_ENTRY)                                                                            \
    }
    HOOK_TABLES(HOOK_CHECK_TABLE)
#undef HOOK_CHECK_TABLE
#undef HOOK_CHECK_ENTRY
    return out;
}

// The entries that stay null until the feature named beside each is built. An entry that is filled leaves
// this list in the same change.
const std::vector<AwaitedHook>& awaited_hooks() {
    // While this is empty, each null entry counts as a problem.
    static const std::vector<AwaitedHook> list = {};
    return list;
}

std::vector<std::string> hook_problems() {
    const std::vector<HookEntry> entries = hook_entries();
    const std::vector<AwaitedHook>& awaited = awaited_hooks();
    auto is_awaited = [&](const std::string& name) {
        return std::any_of(awaited.begin(), awaited.end(),
                           [&](const AwaitedHook& a) { return name == a.name; });
    };
    std::vector<std::string> problems;
    for (const HookEntry& e : entries) {
        if (!e.set && !is_awaited(e.name))
            problems.push_back(e.name + " is null after start-up: its folder's registration must fill it");
        if (e.set && is_awaited(e.name))
            problems.push_back(e.name + " is set: take it off the list of entries left empty on purpose");
    }
    for (const AwaitedHook& a : awaited)
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const HookEntry& e) { return e.name == a.name; }))
            problems.push_back(std::string(a.name) +
                               " is on the list of entries left empty but is no hook entry");
    return problems;
}
