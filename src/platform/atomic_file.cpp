#include "platform/atomic_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The batch that the commits of this thread join, if one is open.
thread_local AtomicBatch* g_open_batch = nullptr;

std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// The folder of a path, synced after the rename so the new name itself survives a crash.
void sync_folder(const std::string& path) {
    int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The file a path names: a symbolic link is followed (also a chain, and one whose target does not
// exist yet), so the new data replaces the target and the link stays.
std::string link_target(const std::string& path) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::string target(size_t(st.st_size > 0 ? st.st_size : 4096), '\0');
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n <= 0 || size_t(n) > target.size()) break;
        target.resize(size_t(n));
        const size_t slash = at.find_last_of('/');
        at = (target[0] == '/' || slash == std::string::npos) ? target : at.substr(0, slash + 1) + target;
    }
    return at;
}

bool try_lock(int fd) {
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// Removes the temporary files an interrupted save of this path left beside it: the path's name,
// ".tmp" and the six characters mkstemp puts there, regular files only. A writer holds the lock of
// its temporary file until the file is renamed or removed, so a file whose lock can be taken has
// no writer any more; one whose lock is held belongs to a save in progress and stays.
void remove_leftovers(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string dir = folder_of(path);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp";
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
        bool pattern = true;
        for (char c : name.substr(prefix.size()))
            pattern = pattern && std::isalnum(static_cast<unsigned char>(c));
        if (!pattern) continue;
        const std::string leftover = dir + "/" + std::string(name);
        const int fd = ::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held, named;
        // Still the same file under that name while the lock is held: its writer may have renamed it
        // over the target in the meantime.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && try_lock(fd) &&
            ::lstat(leftover.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            ::unlink(leftover.c_str());
        ::close(fd); // gives the lock back
    }
    ::closedir(folder);
}

} // namespace

AtomicFile::AtomicFile(std::string path) : m_path(link_target(path)) {
    remove_leftovers(m_path);
    int fd = -1;
    // Another copy's clean-up may take a new temporary file's lock before this writer does and remove
    // the file: a file that is lost so is given up for a new one.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        m_temp = m_path + ".tmpXXXXXX";
        fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
        if (fd < 0) {
            m_error = "cannot create a temporary file for \"" + m_path + "\": " + std::strerror(errno) + ".";
            m_temp.clear();
            return;
        }
        struct stat st;
        if (!try_lock(fd) || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        m_error = "cannot create a temporary file for \"" + m_path + "\": another writer removed it.";
        m_temp.clear();
        return;
    }
    m_lock = fd;
    // The new file keeps the old one's permissions.
    struct stat old;
    ::fchmod(fd, ::stat(m_path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    // The stream writes through its own descriptor; the lock stays with m_lock until the rename.
    const int stream_fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    m_file = stream_fd >= 0 ? ::fdopen(stream_fd, "wb") : nullptr;
    if (!m_file) {
        m_error = "cannot create a temporary file for \"" + m_path + "\": " + std::strerror(errno) + ".";
        if (stream_fd >= 0) ::close(stream_fd);
        discard();
    }
}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::discard() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
    m_temp.clear();
    if (m_lock >= 0) ::close(m_lock);
    m_lock = -1;
}

bool AtomicFile::finish() {
    if (!m_file) {
        if (m_error.empty()) m_error = "\"" + m_path + "\" not written: no temporary file.";
        return false;
    }
    bool ok = std::fflush(m_file) == 0 && !std::ferror(m_file) && ::fsync(::fileno(m_file)) == 0;
    int err = errno;
    ok = (std::fclose(m_file) == 0) && ok;
    m_file = nullptr;
    if (!ok) {
        m_error = "\"" + m_path + "\" not written: " + std::strerror(err) + ".";
        discard();
    }
    return ok;
}

bool AtomicFile::replace() {
    if (::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        m_error = "\"" + m_path + "\" not written: rename failed: " + std::strerror(errno) + ".";
        discard();
        return false;
    }
    m_temp.clear();
    ::close(m_lock);
    m_lock = -1;
    sync_folder(m_path);
    return true;
}

bool AtomicFile::commit() {
    if (!finish()) return false;
    if (AtomicBatch* batch = g_open_batch) {
        batch->m_pending.push_back({m_path, m_temp, m_lock});
        m_temp.clear();
        m_lock = -1;
        return true;
    }
    return replace();
}

AtomicBatch::AtomicBatch() : m_outer(g_open_batch) {
    g_open_batch = this;
}

AtomicBatch::~AtomicBatch() {
    for (const Pending& p : m_pending) {
        ::unlink(p.temp.c_str());
        ::close(p.lock);
    }
    g_open_batch = m_outer;
}

bool AtomicBatch::commit() {
    // Later commits of this thread go straight to their files.
    g_open_batch = m_outer;
    std::vector<Pending> pending;
    pending.swap(m_pending);
    // The renames follow each other with nothing between them, so a crash is unlikely to fall among
    // them; the folders are synced after.
    size_t renamed = 0;
    for (; renamed < pending.size(); ++renamed) {
        Pending& p = pending[renamed];
        if (::rename(p.temp.c_str(), p.path.c_str()) != 0) {
            m_error = "\"" + p.path + "\" not written: rename failed: " + std::strerror(errno) + ".";
            break;
        }
    }
    for (size_t i = 0; i < pending.size(); ++i) {
        if (i < renamed)
            sync_folder(pending[i].path);
        else
            ::unlink(pending[i].temp.c_str());
        ::close(pending[i].lock);
    }
    return renamed == pending.size();
}

bool write_file_atomic(const std::string& path, std::string_view data, std::string* error) {
    AtomicFile f(path);
    bool ok = f.is_open();
    if (ok && !data.empty() && std::fwrite(data.data(), 1, data.size(), f.file()) != data.size()) {
        if (error) *error = "\"" + path + "\" not written: " + std::strerror(errno) + ".";
        return false;
    }
    ok = ok && f.commit();
    if (!ok && error) *error = f.error();
    return ok;
}
