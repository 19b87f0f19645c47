#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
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
} // namespace

AtomicFile::AtomicFile(std::string path) : m_path(std::move(path)) {
    m_temp = m_path + ".tmpXXXXXX";
    int fd = ::mkstemp(m_temp.data());
    if (fd < 0) {
        m_error = "cannot create a temporary file for \"" + m_path + "\": " + std::strerror(errno) + ".";
        m_temp.clear();
        return;
    }
    ::fchmod(fd, 0644);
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
