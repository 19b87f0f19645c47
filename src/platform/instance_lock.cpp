#include "platform/instance_lock.h"

#include <cerrno>
#include <cstdlib>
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

bool instance_lock_acquire(const char* name) {
    std::string path = runtime_directory() + "/" + name + ".lock";
    if (g_lock_fd >= 0) {
        if (path == g_lock_path) return true;
        instance_lock_release();
    }
    // No symlink is followed: the runtime directory may be a shared /tmp.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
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
