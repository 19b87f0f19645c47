// Hook tables: what a lower folder needs of an upper one, a struct of function pointers per boundary
// (lower folder <- upper folder) that the upper folder fills in its one registration function. Beside
// each table stands the list of its entries (an X-list: `#define NAME_ENTRIES(X) X(entry) ...`), which
// the start-up check (app/hook_check) walks to find every entry left null; HOOK_TABLE_LISTS_EVERY_ENTRY
// stops the build when the struct gains an entry that its list does not name.
#pragma once

#define HOOK_TABLE_COUNT_ONE(entry) +1
#define HOOK_TABLE_LISTS_EVERY_ENTRY(Table, ENTRIES)                                                         \
    static_assert(sizeof(Table) == (0 ENTRIES(HOOK_TABLE_COUNT_ONE)) * sizeof(void (*)()),                   \
                  #Table " has an entry that " #ENTRIES " does not name")
