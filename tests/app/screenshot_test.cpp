// Runs the game on the arena level through the sdl-gl backend on SDL's offscreen driver and checks
// the screenshot it writes: the screen's size, a real picture (not one flat colour) and the sky
// stretched to every corner. The picture is kept at $ZARVOLETH_SCREENSHOT when that is set.
// Skipped where no offscreen OpenGL context can be made.
#include "engine/engine_backend.h"
#include "../support/no_errors.h"
#include "../support/read_png.h"
#include "../support/boss_yard_level.h"
#include "../support/holder_level.h"
#include "../support/machine_level.h"
#include "../support/parade_level.h"
#include "../support/polypod_level.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace screenshot_test {

using test_support::TempGameDir;

namespace {

bool offscreen_gl_available() {
    // A folder of its own as the runtime folder: the sound library keeps its files there, not in /tmp.
    TempGameDir runtime{TempGameDir::without_game_log};
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const EngineBackend saved = engine_selected_backend();
    engine_select_backend(EngineBackend::SdlGl);
    Engine* e = engine_create(ENGINE_VERSION);
    const bool ok = e && e->system_initiate();
    if (e) {
        e->system_shutdown();
        e->release();
    }
    engine_select_backend(saved);
    return ok;
}

// The shipped data with some configuration keys replaced.
bool lay_out(const TempGameDir& folder, const std::vector<std::pair<std::string, std::string>>& keys) {
    if (!folder.copy_shipped_game()) return false;
    const std::filesystem::path& dir = folder.dir();
    std::ifstream in(dir / "Config.ini");
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    for (const auto& [key, value] : keys)
        text = std::regex_replace(text, std::regex("\n" + key + "=[^\n]*"), "\n" + key + "=" + value);
    std::ofstream(dir / "Config.ini", std::ios::binary) << text;
    return true;
}

int run_game(const std::filesystem::path& dir, std::vector<std::string> args) {
    const std::string program = std::string(ZARVOLETH_BINARY_DIR) + "/zarvoleth";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // The game's own environment, so this process keeps its own. Pictures only: no sound server, and no
    // leak check at the game's exit: the drivers loaded at run time (sound, the GL driver) leave dynamic
    // thread-local blocks that the leak checker of this compiler cannot walk on this C library, and
    // depending on the order of those blocks it crashes at exit and fails the run. Leaks are checked by
    // the tests that run the same code in their own process.
    std::string sanitizer = "detect_leaks=0";
    if (const char* options = std::getenv("ASAN_OPTIONS"); options && *options)
        sanitizer = std::string(options) + ":" + sanitizer;
    // The game draws through sdl-gl whatever backend this process was given to run in.
    const std::vector<std::pair<std::string, std::string>> set = {{"ZARVOLETH_BACKEND", "sdl-gl"},
                                                                  {"SDL_VIDEODRIVER", "offscreen"},
                                                                  {"XDG_RUNTIME_DIR", dir.string()},
                                                                  {"ALSOFT_DRIVERS", "null"},
                                                                  {"ASAN_OPTIONS", sanitizer}};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& [key, value] : set) replaced |= entry.rfind(key + "=", 0) == 0;
        if (!replaced) env.push_back(entry);
    }
    for (const auto& [key, value] : set) env.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data());
    std::filesystem::current_path(old);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px; // RGBA bytes packed
    uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

bool load(const std::filesystem::path& file, Picture& out) {
    std::vector<uint8_t> data;
    if (!test_support::read_png(file.string(), out.w, out.h, data)) return false;
    out.px.resize(size_t(out.w) * size_t(out.h));
    for (size_t i = 0; i < out.px.size(); ++i)
        out.px[i] = uint32_t(data[i * 4]) << 16 | uint32_t(data[i * 4 + 1]) << 8 | uint32_t(data[i * 4 + 2]);
    return true;
}

} // namespace

TEST(Screenshot, ArenaThroughTheWholePipeline) {
    if (!offscreen_gl_available()) GTEST_SKIP() << "no offscreen OpenGL context here";
    for (auto [w, h] : {std::pair{800, 600}, {640, 480}}) {
        TempGameDir dir{TempGameDir::without_game_log};
        ASSERT_TRUE(lay_out(dir, {{"CORE_LOAD_LEVEL", "ARIA.seria"},
                                  {"GFX_SCREEN_WIDTH", std::to_string(w)},
                                  {"GFX_SCREEN_HEIGHT", std::to_string(h)}}));
        ASSERT_EQ(run_game(dir.dir(), {"--frames", "90", "--screenshot", "shot.png"}), 0);
        Picture pic;
        ASSERT_TRUE(load(dir.dir() / "shot.png", pic)) << w;
        if (const char* keep = std::getenv("ZARVOLETH_SCREENSHOT"); keep && w == 800)
            std::filesystem::copy_file(dir.dir() / "shot.png", keep,
                                       std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(pic.w, w);
        EXPECT_EQ(pic.h, h);
        std::set<uint32_t> colours;
        for (int y = 0; y < pic.h; y += 7)
            for (int x = 0; x < pic.w; x += 7) colours.insert(pic.at(x, y));
        EXPECT_GT(colours.size(), 50u) << "a flat picture";
        // The flip mesh stretches the 800 x 600 frame over the whole screen: no corner is left black.
        for (auto [x, y] : {std::pair{0, 0}, {pic.w - 1, 0}, {0, pic.h - 1}, {pic.w - 1, pic.h - 1}})
            EXPECT_NE(pic.at(x, y), 0u) << x << "," << y;
        std::ifstream err(dir.dir() / "error.log");
        std::stringstream s;
        s << err.rdbuf();
        EXPECT_TRUE(test_support::no_error_line(s.str()));
    }
}

// A fixture level run through the whole game: a picture with more than a flat fill and no error line.
// The picture is kept at the path in the environment variable `keep_env` when that is set.
static void expect_level_drawn(const char* level, bool (*write)(const std::string&), const char* frames,
                               const char* keep_env) {
    TempGameDir dir{TempGameDir::without_game_log};
    ASSERT_TRUE(lay_out(dir, {{"CORE_LOAD_LEVEL", level}}));
    ASSERT_TRUE(write((dir.dir() / "Data/Levels" / level).string()));
    ASSERT_EQ(run_game(dir.dir(), {"--frames", frames, "--screenshot", "shot.png"}), 0);
    Picture pic;
    ASSERT_TRUE(load(dir.dir() / "shot.png", pic));
    if (const char* keep = std::getenv(keep_env))
        std::filesystem::copy_file(dir.dir() / "shot.png", keep,
                                   std::filesystem::copy_options::overwrite_existing);
    std::set<uint32_t> colours;
    for (int y = 0; y < pic.h; y += 7)
        for (int x = 0; x < pic.w; x += 7) colours.insert(pic.at(x, y));
    EXPECT_GT(colours.size(), 50u) << "a flat picture";
    std::ifstream err(dir.dir() / "error.log");
    std::stringstream s;
    s << err.rdbuf();
    EXPECT_TRUE(test_support::no_error_line(s.str()));
}

// The item fixture level in the whole game: the weapon swinging on its holder joint and the glowing
// gem are drawn without an error line. The picture is kept at $ZARVOLETH_HOLDER_SCREENSHOT when set.
TEST(Screenshot, WeaponOnItsHolderAndAGlowingGem) {
    if (!offscreen_gl_available()) GTEST_SKIP() << "no offscreen OpenGL context here";
    expect_level_drawn("HOLDER.seria", test_support::write_holder_level, "40", "ZARVOLETH_HOLDER_SCREENSHOT");
}

// The banner on its machine and the people on their stand.
TEST(Screenshot, ABannerOnItsMachineAndACrowdOnItsStand) {
    if (!offscreen_gl_available()) GTEST_SKIP() << "no offscreen OpenGL context here";
    expect_level_drawn("PARADE.seria", test_support::write_parade_level, "200",
                       "ZARVOLETH_PARADE_SCREENSHOT");
}

// The walker crosses the floor to the enemy post and bites it.
TEST(Screenshot, APolypodAttacksAPost) {
    if (!offscreen_gl_available()) GTEST_SKIP() << "no offscreen OpenGL context here";
    expect_level_drawn("POLYPOD.seria", test_support::write_polypod_level, "300",
                       "ZARVOLETH_POLYPOD_SCREENSHOT");
}

// A computer pilot's damaged machine hovers upright, flies to the loose blade on the floor and mounts it,
// trailing black smoke.
TEST(Screenshot, ADamagedMachineSmokesAsItFliesForABlade) {
    if (!offscreen_gl_available()) GTEST_SKIP() << "no offscreen OpenGL context here";
    expect_level_drawn("MACHINE.seria", test_support::write_machine_level, "110",
                       "ZARVOLETH_MACHINE_SCREENSHOT");
}

// A picture that cannot be written (its folder does not exist) is a failure of the run. With
// ZARVOLETH_BACKEND=headless in this process's environment the game still draws: it is given sdl-gl.
TEST(Screenshot, APictureThatCannotBeWrittenFailsTheRun) {
    if (!offscreen_gl_available()) GTEST_SKIP() << "no offscreen OpenGL context here";
    std::optional<std::string> backend;
    if (const char* env = std::getenv("ZARVOLETH_BACKEND")) backend = env;
    setenv("ZARVOLETH_BACKEND", "headless", 1);
    TempGameDir dir{TempGameDir::without_game_log};
    ASSERT_TRUE(lay_out(dir, {{"CORE_LOAD_LEVEL", "ARIA.seria"}}));
    EXPECT_EQ(run_game(dir.dir(), {"--frames", "3", "--screenshot", "shot.png"}), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.dir() / "shot.png"));
    EXPECT_EQ(run_game(dir.dir(), {"--frames", "3", "--screenshot", "no/such/folder/shot.png"}), 1);
    if (backend)
        setenv("ZARVOLETH_BACKEND", backend->c_str(), 1);
    else
        unsetenv("ZARVOLETH_BACKEND");
}

// Every boss and both worm bosses with their pilots beside a machine, for 600 frames.
TEST(Screenshot, TheBossYard) {
    if (!offscreen_gl_available()) GTEST_SKIP() << "no offscreen OpenGL context here";
    expect_level_drawn("BOSSYARD.seria", test_support::write_boss_yard_level, "600",
                       "ZARVOLETH_BOSSYARD_SCREENSHOT");
}

// Two wheels turn with the plates riding on them before their gear rims.
TEST(Screenshot, PlatesTurnWithTheirWheels) {
    if (!offscreen_gl_available()) GTEST_SKIP() << "no offscreen OpenGL context here";
    expect_level_drawn("WHEELS.seria", test_support::write_wheels_level, "300",
                       "ZARVOLETH_WHEELS_SCREENSHOT");
}

} // namespace screenshot_test
