#include "platform/atomic_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The folder of a path, synced after the rename so the new name itself survives a crash.
void sync_folder(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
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

// Removes the temporary files an interrupted save of this path left beside it: the path's name,
// ".tmp" and the six characters mkstemp puts there, regular files only.
void remove_leftovers(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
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
        struct stat st;
        if (::lstat(leftover.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(leftover.c_str());
    }
    ::closedir(folder);
}

} // namespace

AtomicFile::AtomicFile(std::string path) : m_path(link_target(path)) {
    remove_leftovers(m_path);
    m_temp = m_path + ".tmpXXXXXX";
    int fd = ::mkstemp(m_temp.data());
    if (fd < 0) {
        m_error = "cannot create a temporary file for \"" + m_path + "\": " + std::strerror(errno) + ".";
        m_temp.clear();
        return;
    }
    // The new file keeps the old one's permissions.
    struct stat old;
    ::fchmod(fd, ::stat(m_path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    m_file = ::fdopen(fd, "wb");
    if (!m_file) {
        ::close(fd);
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
}

bool AtomicFile::commit() {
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
        return false;
    }
    if (::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        m_error = "\"" + m_path + "\" not written: rename failed: " + std::strerror(errno) + ".";
        discard();
        return false;
    }
    m_temp.clear();
    sync_folder(m_path);
    return true;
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
