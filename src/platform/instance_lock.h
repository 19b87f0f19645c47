// Single-instance guard: an exclusive lock on "<name>.lock" in the runtime directory
// ($XDG_RUNTIME_DIR), else on "/tmp/<name>-<uid>.lock", held until the process ends.
#pragma once

#include <string>

// The folder that holds the lock files: $XDG_RUNTIME_DIR when set and absolute, else "/tmp".
std::string runtime_directory();

// The lock file of that name. In the shared /tmp the name carries the user id, so another user's
// copy (or a file another user left there) never stops this user's game.
std::string instance_lock_path(const char* name);

// Why a lock was not taken.
struct LockRefusal {
    bool held_elsewhere = false; // another process (or another open of the file) holds it
    std::string reason;          // one line for the player
};

// Takes the lock of that name; false when another process (or another open of the file) holds it
// or the file cannot be opened, with the reason in refusal when one is given. Taking a lock this
// process already holds through this call is true.
bool instance_lock_acquire(const char* name, LockRefusal* refusal = nullptr);

// Gives the lock back (the process normally never does; tests and tools may).
void instance_lock_release();
