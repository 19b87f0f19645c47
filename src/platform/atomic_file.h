// Writing a file so that a crash or a full disk never leaves a half-written one: the data goes
// to a temporary file beside it, is flushed to disk, and is renamed over the old file. The new file
// keeps the old one's permissions; a path that is a symbolic link is written through to its target.
// A temporary file is locked by its writer for as long as it exists, so the temporary files that an
// interrupted save of the same path left behind are removed while those of a live writer (another
// copy of the game in the same folder) are left alone.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Writes the whole text; false when any step fails, with the reason in error when one is given (the
// caller logs it). The old file is then untouched and no temporary file is left.
bool write_file_atomic(const std::string& path, std::string_view data, std::string* error = nullptr);

class AtomicBatch;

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
    // While an AtomicBatch is open on this thread the rename waits for the batch's commit: this only
    // flushes and syncs and hands the temporary file to the batch.
    bool commit();
    // Why the temporary file could not be made or the commit failed ("" while nothing failed), for
    // the caller's log line.
    const std::string& error() const { return m_error; }

  private:
    friend class AtomicBatch;
    void discard();
    bool finish();
    bool replace();
    std::string m_path, m_temp, m_error;
    FILE* m_file = nullptr;
    int m_lock = -1; // holds the temporary file's lock until it is renamed or removed
};

// Files that are replaced together: every file committed while the batch is open is written whole
// first, and only then, at the batch's commit, are they renamed over their targets, in the order
// they were committed. A batch destroyed without its commit (one of its writes failed) removes the
// temporary files, so no target changes. A batch opened inside another one replaces its own files at
// its own commit.
class AtomicBatch {
  public:
    AtomicBatch();
    ~AtomicBatch();
    AtomicBatch(const AtomicBatch&) = delete;
    AtomicBatch& operator=(const AtomicBatch&) = delete;

    // Renames every written file over its target; false at the first rename that fails, with the
    // reason in error() (the files renamed before it stay replaced).
    bool commit();
    const std::string& error() const { return m_error; }

  private:
    friend class AtomicFile;
    struct Pending {
        std::string path, temp;
        int lock;
    };
    std::vector<Pending> m_pending;
    std::string m_error;
    AtomicBatch* m_outer = nullptr;
};
