// A fresh temporary game folder that the test runs in (also the runtime folder of the instance lock),
// with helpers to write the game's files and read its logs.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

class GameFolder {
  public:
    GameFolder() {
        char pattern[] = "/tmp/zarvoleth_app_XXXXXX";
        m_dir = mkdtemp(pattern);
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
        setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
    }
    ~GameFolder() {
        std::filesystem::current_path(m_old);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    const std::filesystem::path& dir() const { return m_dir; }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(m_dir / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(m_dir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(m_dir / name); }

    // The game's own string table, as shipped.
    void write_shipped_strings() const {
        std::filesystem::copy_file(std::string(ZARVOLETH_DATA) + "/strings.txt", m_dir / "strings.txt",
                                   std::filesystem::copy_options::overwrite_existing);
    }

  private:
    std::filesystem::path m_dir, m_old;
};

// The texts of a log without the stamps: one entry per line, "" for an empty line.
inline std::string strip_stamps(const std::string& log) {
    std::stringstream in(log), out;
    std::string line;
    while (std::getline(in, line)) {
        size_t tab = line.find('\t');
        out << (tab == std::string::npos ? line : line.substr(tab + 1)) << "\n";
    }
    return out.str();
}
