/*
 * Keeps one exclusive advisory lock for the process. The open descriptor is the lock: acquiring
 * opens and locks the file, then records descriptor and path in two file-level variables, and
 * releasing closes it and resets both. The file itself stays on disk, so its mere existence means
 * nothing.
 */
#include "platform/instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
int g_lock_fd = -1;
std::string g_lock_path;
} // namespace

std::string runtime_directory() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (dir && dir[0] == '/') return dir;
    return "/tmp";
}

std::string instance_lock_path(const char* name) {
    const std::string dir = runtime_directory();
    // Read again because the returned folder doesn't tell which case applied; for user 1000,
    // "game" in /tmp becomes "/tmp/game-1000.lock".
    const char* own = std::getenv("XDG_RUNTIME_DIR");
    if (own && own[0] == '/') return dir + "/" + name + ".lock";
    return dir + "/" + name + "-" + std::to_string(::getuid()) + ".lock";
}

bool instance_lock_acquire(const char* name, LockRefusal* refusal) {
    const std::string path = instance_lock_path(name);
    if (g_lock_fd >= 0) {
        if (path == g_lock_path) return true;
        // The old lock goes before the new one is tried, so a failure below leaves the process
        // holding none.
        instance_lock_release();
    }
    // No symlink is followed: the runtime directory may be a shared /tmp.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (refusal)
            *refusal = {false, "cannot open the lock file \"" + path + "\": " + std::strerror(errno)};
        return false;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (refusal) {
            if (err == EWOULDBLOCK)
                *refusal = {true, "another copy of the game is running (it holds \"" + path + "\")"};
            else
                *refusal = {false, "cannot lock \"" + path + "\": " + std::strerror(err)};
        }
        return false;
    }
    g_lock_fd = fd;
    g_lock_path = path;
    return true;
}

void instance_lock_release() {
    if (g_lock_fd < 0) return;
    ::flock(g_lock_fd, LOCK_UN);
    ::close(g_lock_fd);
    g_lock_fd = -1;
    g_lock_path.clear();
}
