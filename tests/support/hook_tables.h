// Every hook table saved when the scope starts and put back when it ends, so that a test that changes or
// empties hooks leaves the game's wiring as it found it.
#pragma once

#include "app/hook_check.h"

namespace test_support {

class HookTablesScope {
  public:
    HookTablesScope() { save(); }
    ~HookTablesScope() { restore(); }
    HookTablesScope(const HookTablesScope&) = delete;
    HookTablesScope& operator=(const HookTablesScope&) = delete;

    void restore() {
#define HOOK_SCOPE_RESTORE(global, ENTRIES) global = m_##global;
        HOOK_TABLES(HOOK_SCOPE_RESTORE)
#undef HOOK_SCOPE_RESTORE
    }

  private:
    void save() {
#define HOOK_SCOPE_SAVE(global, ENTRIES) m_##global = global;
        HOOK_TABLES(HOOK_SCOPE_SAVE)
#undef HOOK_SCOPE_SAVE
    }
#define HOOK_SCOPE_MEMBER(global, ENTRIES) decltype(global) m_##global;
    HOOK_TABLES(HOOK_SCOPE_MEMBER)
#undef HOOK_SCOPE_MEMBER
};

} // namespace test_support
