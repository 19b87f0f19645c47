// Writing a file so that a crash or a full disk never leaves a half-written one: the data goes
// to a temporary file beside it, is flushed to disk, and is renamed over the old file. The new file
// keeps the old one's permissions; a path that is a symbolic link is written through to its target;
// temporary files that an interrupted save of the same path left behind are removed.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Writes the whole text; false when any step fails, with the reason in error when one is given (the
// caller logs it). The old file is then untouched and no temporary file is left.
bool write_file_atomic(const std::string& path, std::string_view data, std::string* error = nullptr);

// For writers that stream: write into file(), then commit(). Without a commit the temporary
// file is removed and the old file stays.
class AtomicFile {
  public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool is_open() const { return m_file != nullptr; }
    FILE* file() { return m_file; }
    // Flushes, syncs and renames over the target; false on failure, with the reason in error().
    bool commit();
    // Why the temporary file could not be made or the commit failed ("" while nothing failed), for
    // the caller's log line.
    const std::string& error() const { return m_error; }

  private:
    void discard();
    std::string m_path, m_temp, m_error;
    FILE* m_file = nullptr;
};
