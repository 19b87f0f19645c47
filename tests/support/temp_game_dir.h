// The one temporary game folder of the tests: a fresh folder that the test runs in (also the runtime
// folder of the instance lock), with the game's log open in it unless the test opens its own, helpers
// to write the game's files and read them and the logs back, and the text of an object in .seria form.
#pragma once

#include "app/app.h"
#include "core/log.h"
#include "core/serializable.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace test_support {

class TempGameDir {
  public:
    // Whether the folder opens the game's log ("error.log", "client.log") for the test.
    enum Logging { with_game_log, without_game_log };

    explicit TempGameDir(Logging logging = with_game_log) {
        char pattern[] = "/tmp/zarvoleth_test_XXXXXX";
        if (mkdtemp(pattern)) m_dir = pattern;
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) m_old_runtime = runtime;
        setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
        if (logging == with_game_log) {
            std::ofstream("strings.txt") << "\n";
            m_log = std::make_unique<Log>();
            m_log->init(build_title());
            m_start = file_text("error.log").size();
        }
    }
    ~TempGameDir() {
        m_log.reset();
        std::error_code ec;
        std::filesystem::current_path(m_old, ec);
        if (m_old_runtime)
            setenv("XDG_RUNTIME_DIR", m_old_runtime->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(m_dir, ec);
    }
    TempGameDir(const TempGameDir&) = delete;
    TempGameDir& operator=(const TempGameDir&) = delete;

    const std::filesystem::path& dir() const { return m_dir; }
    std::string file(const std::string& name) const { return (m_dir / name).string(); }
    bool exists(const std::string& name) const { return std::filesystem::exists(m_dir / name); }
    std::string read(const std::string& name) const { return file_text(m_dir / name); }
    void write(const std::string& name, const std::string& text) const { write_file(m_dir / name, text); }
    // A white RGBA PNG of the given size.
    void png(const std::string& name, int w, int h) const {
        std::filesystem::create_directories((m_dir / name).parent_path());
        std::vector<unsigned char> px(size_t(w) * size_t(h) * 4, 255);
        stbi_write_png(file(name).c_str(), w, h, 4, px.data(), w * 4);
    }
    // The game's own string table, as shipped.
    void write_shipped_strings() const { copy_shipped({"strings.txt"}); }
    // Copies files and folders of the shipped game folder (data/), named by their paths in it, to the
    // same paths in this folder, over what is there. A missing or uncopyable one fails the test and
    // gives false.
    bool copy_shipped(std::initializer_list<std::string_view> paths) const {
        const std::filesystem::path data(ZARVOLETH_DATA);
        bool ok = true;
        for (std::string_view path : paths) {
            const std::filesystem::path to = m_dir / path;
            std::error_code ec;
            if (!std::filesystem::exists(data / path, ec))
                ec = std::make_error_code(std::errc::no_such_file_or_directory);
            if (!ec && to.has_parent_path()) std::filesystem::create_directories(to.parent_path(), ec);
            if (!ec)
                std::filesystem::copy(data / path, to,
                                      std::filesystem::copy_options::recursive |
                                          std::filesystem::copy_options::overwrite_existing,
                                      ec);
            if (ec) {
                ADD_FAILURE() << "cannot copy the shipped " << path << ": " << ec.message();
                ok = false;
            }
        }
        return ok;
    }
    // The shipped media: the resource script and everything under Media/.
    bool copy_shipped_media() const { return copy_shipped({"media.script", "Media"}); }
    // Everything the game ships: configuration, strings, media, levels and saves.
    bool copy_shipped_game() const {
        std::error_code ec;
        std::filesystem::copy(
            ZARVOLETH_DATA, m_dir,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) ADD_FAILURE() << "cannot copy the shipped game folder: " << ec.message();
        return !ec;
    }

    // The error log written since the start, or since the last call (with the game's log open).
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
    std::optional<std::string> m_old_runtime;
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

} // namespace test_support
