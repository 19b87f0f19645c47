// Single-instance guard: an exclusive lock on "<name>.lock" in the runtime directory
// ($XDG_RUNTIME_DIR, else /tmp), held until the process ends.
#pragma once

#include <string>

// The folder that holds the lock files: $XDG_RUNTIME_DIR when set and absolute, else "/tmp".
std::string runtime_directory();

// Takes the lock of that name; false when another process (or another open of the file) holds it
// or the file cannot be opened. Taking a lock this process already holds through this call is true.
bool instance_lock_acquire(const char* name);

// Gives the lock back (the process normally never does; tests and tools may).
void instance_lock_release();
