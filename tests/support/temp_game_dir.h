// Shared by the tests that read and write game files: a temporary game folder with the game's log
// open in it, whose error lines can be read back, and the text of an object in .seria form.
#pragma once

#include "app/app.h"
#include "core/log.h"
#include "core/serializable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace test_support {

// Runs the test in a fresh temporary folder with the game's log open there.
class TempGameDir {
  public:
    TempGameDir() {
        char pattern[] = "/tmp/zarvoleth_test_XXXXXX";
        m_dir = mkdtemp(pattern);
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
        std::ofstream("strings.txt") << "\n";
        m_log = std::make_unique<Log>();
        m_log->init(build_title());
        m_start = file_text("error.log").size();
    }
    ~TempGameDir() {
        m_log.reset();
        std::filesystem::current_path(m_old);
        std::filesystem::remove_all(m_dir);
    }
    const std::filesystem::path& dir() const { return m_dir; }
    // The error log written since the start, or since the last call.
    std::string errors() {
        std::string all = file_text("error.log");
        std::string fresh = all.substr(std::min(m_start, all.size()));
        m_start = all.size();
        return fresh;
    }
    static std::string file_text(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write_file(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

  private:
    std::filesystem::path m_dir, m_old;
    std::unique_ptr<Log> m_log;
    std::size_t m_start = 0;
};

inline std::string to_text(ISerializable& object) {
    std::ostringstream out(std::ios::binary);
    object.Ser(out);
    return out.str();
}

inline bool from_text(ISerializable& object, const std::string& text) {
    std::istringstream in(text, std::ios::binary);
    return object.Deser(in);
}

} // namespace test_support
