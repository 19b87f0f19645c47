// The built program in a real X server (Xvfb), driven from outside by synthetic X input (xdotool) as a
// newcomer drives it: the start screens, the first mouse joining and being calibrated, a new game in an
// empty slot with a typed name taken by Enter, the card's continue into the first fight, the machine
// steered by strokes of the mouse, Escape raising the quit menu and its "Выход" ending the game with
// status 0; the new profile's file holds the typed name and was saved again on the way out. Each step
// is seen in a picture of the window (kept with the game's logs in the build folder, "real_window_run/"),
// with the player's panel lit in every picture of the fight, and the logs show the levels loaded and no
// error line. A second run, with a slow machine's settings chosen, goes the same road, plays the first
// fight to its end, looks at the score screen and comes back to the menu, where Escape ends the game. Without
// Xvfb, xdotool or xwd the tests are skipped and say which one is missing.
#include "../support/no_errors.h"
#include "../support/temp_game_dir.h"
#include "engine/media_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace real_window_run_test {

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kProgram = std::string(ZARVOLETH_BINARY_DIR) + "/zarvoleth";
// The pictures and the game's logs of the last run; ZARVOLETH_REAL_WINDOW_FOLDER puts them elsewhere, so
// that several runs side by side keep theirs apart.
fs::path pictures_folder() {
    const char* folder = std::getenv("ZARVOLETH_REAL_WINDOW_FOLDER");
    return folder && *folder ? fs::path(folder) : fs::path(ZARVOLETH_BINARY_DIR) / "real_window_run";
}
const fs::path kPictures = pictures_folder();

std::string find_tool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        fs::path p = fs::path(dir) / name;
        if (!dir.empty() && access(p.c_str(), X_OK) == 0) return p.string();
    }
    return "";
}

// The environment of the children: ours with the given entries set over it.
std::vector<std::string> child_environment(const std::vector<std::pair<std::string, std::string>>& set) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const auto& [key, value] : set) replaced |= entry.rfind(key + "=", 0) == 0;
        if (!replaced) env.push_back(entry);
    }
    for (const auto& [key, value] : set) env.push_back(key + "=" + value);
    return env;
}

// Starts a program; its standard output goes to `out` (a file, or a pipe's end when out_fd >= 0), its
// errors to `err`. Returns the process id, or -1.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& out,
            const std::string& err, int out_fd = -1, const fs::path& folder = {}) {
    std::vector<char*> argv, envp;
    std::vector<std::string> a = args, e = env;
    for (std::string& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (std::string& s : e) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (out_fd >= 0)
        posix_spawn_file_actions_adddup2(&files, out_fd, 1);
    else
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&files, folder.c_str());
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

int wait_exit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for a child's end up to a time; -2 when it is still running.
int wait_exit_for(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0) return -1;
        std::this_thread::sleep_for(50ms);
    }
    return -2;
}

// One picture of a window, read from xwd's dump (ZPixmap, 24 or 32 bits a pixel).
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // The pixels of a rectangle in the green of the name entry's text.
    int green_text(int x0, int y0, int w, int h) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x) {
                const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                n += p[1] > 80 && p[1] > p[0] + 25 && p[1] > p[2] + 20;
            }
        return n;
    }
    // The share (0..1) of a rectangle's pixels that are lit (not near black).
    double lit(int x0, int y0, int w, int h) const {
        int n = 0, all = 0;
        for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x, ++all) {
                const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                n += p[0] + p[1] + p[2] > 60;
            }
        return all ? double(n) / all : 0;
    }
    // The pixels of the panel dial's cream face in the bottom-left: shown only while the fighters are free.
    // The face is cream by its hue and bright, with the bloom's glow over it or without.
    int dial_face() const {
        int n = 0;
        for (int y = 480; y < std::min(height, 590); ++y)
            for (int x = 20; x < std::min(width, 170); ++x) {
                const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                n += p[0] > 200 && cream(p);
            }
        return n;
    }
    static bool cream(const uint8_t* p) {
        return p[0] > 12 && p[1] * 100 >= p[0] * 85 && p[2] * 100 >= p[0] * 65 && p[2] * 100 <= p[0] * 90;
    }
    // The pixels of the dial's face by their hue, cream at any brightness: the screen's edges darken while
    // the machine is stunned, and the face and its ground with them.
    int dial_face_hue() const {
        int n = 0;
        for (int y = 480; y < std::min(height, 590); ++y)
            for (int x = 20; x < std::min(width, 170); ++x) {
                const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                n += cream(p);
            }
        return n;
    }
    // The pixels of a rectangle that differ from another picture's.
    int changed(const Picture& other, int x0, int y0, int w, int h) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min({height, other.height, y0 + h}); ++y)
            for (int x = std::max(0, x0); x < std::min({width, other.width, x0 + w}); ++x) {
                const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                const uint8_t* q = &other.rgba[(size_t(y) * size_t(other.width) + size_t(x)) * 4];
                n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
            }
        return n;
    }
    // The pixels of a rectangle in the gold of a focused button's rim.
    int gold(int x0, int y0, int w, int h) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x) {
                const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                n += p[0] > 190 && p[1] > 150 && p[2] < 110 && p[0] > p[2] + 100;
            }
        return n;
    }
    // The share (0..1) of a rectangle's pixels in the slate blue of a quit button's face (the ground's
    // sky is orange, its smoke grey).
    double slate(int x0, int y0, int w, int h) const {
        int n = 0, all = 0;
        for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x, ++all) {
                const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                n += p[2] > 90 && p[2] > p[0] + 25;
            }
        return all ? double(n) / all : 0;
    }
    // The mean of red, green and blue over a rectangle, 0..255.
    double brightness(int x0, int y0, int w, int h) const {
        double sum = 0;
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x) {
                const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        return n ? sum / n : 0;
    }
};

uint32_t big_endian(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
           uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
}

bool read_xwd(const std::string& file, Picture& pic, std::string& why) {
    const std::string b = test_support::TempGameDir::file_text(file);
    if (b.size() < 100) {
        why = "no dump";
        return false;
    }
    auto field = [&](int i) { return big_endian(b, size_t(i) * 4); };
    const uint32_t header = field(0), format = field(2), width = field(4), height = field(5);
    const uint32_t byte_order = field(7), bits = field(11), line = field(12), ncolors = field(19);
    const uint32_t red_mask = field(14), green_mask = field(15), blue_mask = field(16);
    if (format != 2 || (bits != 32 && bits != 24) || width == 0 || height == 0 || width > 8192 ||
        height > 8192) {
        why = "an unexpected dump (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)";
        return false;
    }
    const size_t start = size_t(header) + size_t(ncolors) * 12;
    if (b.size() < start + size_t(line) * height) {
        why = "a short dump";
        return false;
    }
    auto shift_of = [](uint32_t mask) {
        int s = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++s;
        return s;
    };
    const int rs = shift_of(red_mask), gs = shift_of(green_mask), bs = shift_of(blue_mask);
    pic.width = int(width);
    pic.height = int(height);
    pic.rgba.assign(size_t(width) * height * 4, 255);
    const size_t step = bits / 8;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = start + size_t(y) * line + size_t(x) * step;
            uint32_t v = 0;
            for (size_t k = 0; k < step; ++k) {
                const uint32_t byte = uint8_t(b[at + k]);
                v |= byte_order == 0 ? byte << (8 * k) : byte << (8 * (step - 1 - k));
            }
            uint8_t* p = &pic.rgba[(size_t(y) * width + x) * 4];
            p[0] = uint8_t((v & red_mask) >> rs);
            p[1] = uint8_t((v & green_mask) >> gs);
            p[2] = uint8_t((v & blue_mask) >> bs);
        }
    return true;
}

// An X server of its own for the test, on a free display that it picks and reports.
class XServer {
  public:
    XServer(const std::string& xvfb, const fs::path& folder) {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten",
                       "tcp", "-noreset"},
                      child_environment({}), (folder / "xvfb.out").string(), (folder / "xvfb.err").string());
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto end = Clock::now() + 20s;
        while (m_pid > 0 && Clock::now() < end && number.find('\n') == std::string::npos) {
            if (poll(&p, 1, 200) > 0) {
                char c[16];
                ssize_t n = read(fds[0], c, sizeof c);
                if (n <= 0) break;
                number.append(c, size_t(n));
            }
        }
        close(fds[0]);
        if (!number.empty() && number.find('\n') != std::string::npos)
            m_display = ":" + number.substr(0, number.find('\n'));
    }
    ~XServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            if (wait_exit_for(m_pid, 5000ms) == -2) {
                kill(m_pid, SIGKILL);
                wait_exit(m_pid);
            }
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return m_display; }

  private:
    pid_t m_pid = -1;
    std::string m_display;
};

// The game under test and the hand that drives it.
class RealWindowRun : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
            std::string path = find_tool(tool);
            if (path.empty())
                GTEST_SKIP() << "skipped: " << tool << " is not installed (scripts/install-deps)";
            m_tools[tool] = path;
        }
        m_x = std::make_unique<XServer>(m_tools["Xvfb"], m_dir.dir());
        if (m_x->display().empty())
            GTEST_SKIP() << "skipped: Xvfb could not start: " << m_dir.read("xvfb.err");
        ASSERT_TRUE(m_dir.copy_shipped_game());
        // The fight this run steers is the champion's ground: the new game's profile starts there (a new
        // campaign as shipped starts with the intro, where nothing is steered).
        std::string profile = m_dir.read("Saves/default_profile.seria");
        const std::string key = "\nm_level_file=INTRO.seria";
        if (const size_t at = profile.find(key); at != std::string::npos)
            profile.replace(at, key.size(), "\nm_level_file=CHAMPION.seria");
        m_dir.write("Saves/default_profile.seria", profile);
        std::error_code ec;
        fs::remove_all(kPictures, ec);
        fs::create_directories(kPictures);
    }
    void TearDown() override {
        if (m_game > 0) {
            kill(m_game, SIGTERM);
            if (wait_exit_for(m_game, 10000ms) == -2) {
                kill(m_game, SIGKILL);
                wait_exit(m_game);
            }
        }
        m_x.reset();
        // The logs go beside the pictures, for the reader of a failed run.
        std::error_code ec;
        for (const char* log : {"client.log", "error.log", "engine.log", "stderr.txt"})
            if (m_dir.exists(log))
                fs::copy_file(m_dir.dir() / log, kPictures / log, fs::copy_options::overwrite_existing, ec);
    }

    std::vector<std::string> env() const {
        // The game's own runtime folder (the instance lock) is its folder; leaks are not this test's
        // question, and the sound device is whatever OpenAL finds (none: the game runs silent).
        std::vector<std::string> env = child_environment({{"DISPLAY", m_x->display()},
                                                          {"XDG_RUNTIME_DIR", m_dir.dir().string()},
                                                          {"ASAN_OPTIONS", "detect_leaks=0"},
                                                          {"SDL_VIDEODRIVER", "x11"}});
        // The software driver draws the window at the player's pace with its threads: a count of
        // them that the test run set for its own pictures is not for this one.
        std::erase_if(env, [](const std::string& entry) { return entry.rfind("LP_NUM_THREADS=", 0) == 0; });
        return env;
    }

    // The settings a player with a slow machine chooses in the settings menu before playing: the
    // full-screen effects off and the effects' amount turned down. The game writes them into its
    // configuration file on the way out and reads them at the next start; the test writes that file so.
    void choose_a_slow_machines_settings() {
        std::string config = m_dir.read("Config.ini");
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"GFX_FULLSCREEN_FX", "false"}, {"CORE_FX", "0.2"}}) {
            const size_t at = config.find("\n" + key + "=");
            ASSERT_NE(at, std::string::npos) << key << " is not in the shipped configuration";
            const size_t end = config.find('\n', at + 1);
            config.replace(at + 1, end - at - 1, key + "=" + value);
        }
        m_dir.write("Config.ini", config);
    }

    void launch_game() {
        m_game = spawn({kProgram}, env(), (m_dir.dir() / "stdout.txt").string(),
                       (m_dir.dir() / "stderr.txt").string(), -1, m_dir.dir());
        ASSERT_GT(m_game, 0);
    }

    // Runs a tool to its end; its output.
    std::string tool(const std::vector<std::string>& args, int* code = nullptr) {
        int fds[2];
        if (pipe(fds) != 0) return "";
        std::vector<std::string> a = args;
        a[0] = m_tools[a[0]];
        pid_t pid = spawn(a, env(), "", (m_dir.dir() / "tools.err").string(), fds[1]);
        close(fds[1]);
        std::string out;
        char c[4096];
        ssize_t n;
        while ((n = read(fds[0], c, sizeof c)) > 0) out.append(c, size_t(n));
        close(fds[0]);
        int r = pid > 0 ? wait_exit(pid) : -1;
        if (code) *code = r;
        return out;
    }

    std::string client_log() const { return m_dir.read("client.log"); }
    // How many times the client log holds the line.
    int log_count(const std::string& line) const {
        const std::string log = client_log();
        int n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    }

    // Waits until the client log holds the line (a part of it), the game still running.
    bool wait_for_log(const std::string& line, std::chrono::seconds limit, size_t count = 1) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            if (log_count(line) >= int(count)) return true;
            if (waitpid(m_game, nullptr, WNOHANG) == m_game) {
                m_game = -1;
                return false;
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    bool find_window() {
        const auto end = Clock::now() + 60s;
        while (Clock::now() < end) {
            std::string out = tool({"xdotool", "search", "--name", "ZARVOLETH"});
            if (!out.empty()) {
                m_window = out.substr(0, out.find('\n'));
                return true;
            }
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }

    void xdo(const std::vector<std::string>& args) {
        std::vector<std::string> a{"xdotool"};
        a.insert(a.end(), args.begin(), args.end());
        int code = 0;
        tool(a, &code);
        EXPECT_EQ(code, 0) << "xdotool " << args[0] << ": " << m_dir.read("tools.err");
    }
    void click(int button = 1) { xdo({"click", std::to_string(button)}); }
    void move_by(int dx, int dy) {
        xdo({"mousemove_relative", "--", std::to_string(dx), std::to_string(dy)});
    }

    // A picture of the game's window.
    Picture grab() {
        Picture pic;
        const std::string dump = (m_dir.dir() / "shot.xwd").string();
        int code = 0;
        tool({"xwd", "-id", m_window, "-silent", "-out", dump}, &code);
        std::string why;
        EXPECT_TRUE(code == 0 && read_xwd(dump, pic, why)) << why;
        return pic;
    }
    // A picture of the game's window, kept as "NN_name.png" in the pictures folder.
    Picture shot(const std::string& name) {
        Picture pic;
        const std::string dump = (m_dir.dir() / "shot.xwd").string();
        int code = 0;
        tool({"xwd", "-id", m_window, "-silent", "-out", dump}, &code);
        std::string why;
        EXPECT_TRUE(code == 0 && read_xwd(dump, pic, why)) << name << ": " << why;
        char number[8];
        std::snprintf(number, sizeof number, "%02d_", ++m_shots);
        // Where the run stands, for the reader of a run that ran out of time.
        std::printf("%6.1f s  picture %s%s\n", std::chrono::duration<double>(Clock::now() - m_start).count(),
                    number, name.c_str());
        std::fflush(stdout);
        if (!pic.rgba.empty())
            write_png((kPictures / (number + name + ".png")).c_str(), pic.width, pic.height, pic.rgba.data());
        return pic;
    }

    // The quit menu's button (0..3, top to bottom) stands: its slate face on the left or the right of
    // its text (a speech box may lie over the other side).
    static bool quit_button_shown(const Picture& pic, int k) {
        const int top = 300 - 75 + 50 * k - 15;
        return pic.slate(312, top, 60, 30) > 0.6 || pic.slate(428, top, 60, 30) > 0.6;
    }
    // The quit menu's button (0..3, top to bottom) whose rim is gold, the pointer being over it; -1 for
    // none. Its rim is looked at on the button's two ends, away from the pointer and its trail.
    static int focused_quit_button(const Picture& pic) {
        int found = -1;
        for (int k = 0; k < 4; ++k) {
            const int top = 300 - 75 + 50 * k - 24;
            // Both ends: the pointer's fire trail, gold too, may lie over one of them, never over both.
            if (pic.gold(304, top, 24, 48) > 20 && pic.gold(472, top, 24, 48) > 20)
                found = found == -1 ? k : -2;
        }
        return found < 0 ? -1 : found;
    }

    // The road from the language screen to the first fight's fighters let go: the start screens, the
    // mouse joined and calibrated, a new game in an empty slot with a typed name, the card's continue,
    // the speeches clicked away. The pictures of the fight so far go into `fight`.
    void to_the_first_fight(std::vector<Picture>& fight);
    // Strokes the machine right, then left, with a picture before, between and after. True when the
    // machine was lost under the strokes and the ground loads again.
    bool steer(std::vector<Picture>& fight, int right, int left);
    // The game left by its own exit, through the road's levels, with no error line.
    void expect_a_clean_road();

    test_support::TempGameDir m_dir{test_support::TempGameDir::without_game_log};
    std::map<std::string, std::string> m_tools;
    std::unique_ptr<XServer> m_x;
    pid_t m_game = -1;
    std::string m_window;
    int m_shots = 0;
    const Clock::time_point m_start = Clock::now();
};

void RealWindowRun::to_the_first_fight(std::vector<Picture>& fight) {
    launch_game();
    // A start that stands still says where: the engine's log follows its set-up step by step.
    ASSERT_TRUE(wait_for_log("APP::reload_sg finished successfull with LANGSELECT.seria.", 180s))
        << client_log() << m_dir.read("engine.log") << m_dir.read("stderr.txt");
    ASSERT_TRUE(find_window()) << "no window named ZARVOLETH";
    // The window shows black until its first frame is drawn: a slow start under load takes a while.
    for (int i = 0; i < 60 && grab().brightness(0, 0, 800, 600) <= 20; ++i)
        std::this_thread::sleep_for(500ms);
    Picture first = shot("language");
    EXPECT_EQ(first.width, 800);
    EXPECT_EQ(first.height, 600);
    EXPECT_GT(first.brightness(0, 0, 800, 600), 20) << "the language screen is dark";

    // The start screens go on by a click (or by themselves).
    xdo({"mousemove", "--window", m_window, "400", "300"});
    for (const char* level : {"PRESCREEN.seria", "MENUE.seria"}) {
        const auto end = Clock::now() + 120s;
        while (!wait_for_log(std::string("APP::reload_sg finished successfull with ") + level + ".", 2s) &&
               Clock::now() < end && m_game > 0)
            click();
        ASSERT_TRUE(wait_for_log(std::string("APP::reload_sg finished successfull with ") + level + ".", 1s))
            << client_log();
        shot(level == std::string("MENUE.seria") ? "menu" : "splash");
    }

    // The first click in the menu joins the mouse; an unknown mouse is calibrated first, and the page says
    // how: broad quick strokes fill the bar.
    std::this_thread::sleep_for(3s);
    click();
    ASSERT_TRUE(wait_for_log("HIDS_ACTIVE Simple activated.", 30s)) << client_log();
    std::this_thread::sleep_for(1s);
    Picture calibration = shot("calibration");
    // The page's text box stands above the centre: three lines of instructions, not one word.
    EXPECT_GT(calibration.brightness(150, 200, 500, 80), 60) << "no calibration text";
    for (int i = 0; i < 40; ++i) {
        move_by(i % 2 ? -120 : 120, 0);
        // A slow sanitized game under load draws a few frames a second: strokes one frame apart would
        // cancel out.
        std::this_thread::sleep_for(150ms);
    }
    shot("calibration_strokes");
    click(3); // the right button ends it with the strokes made so far
    ASSERT_TRUE(wait_for_log("HIDS_ACTIVE Simple deactivated.", 30s)) << client_log();
    std::this_thread::sleep_for(1s);
    shot("calibrated");

    // A click closes the result, the next joins the mouse again with its new speed.
    for (int i = 0; i < 6 && !wait_for_log("HIDS_ACTIVE Simple activated.", 1s, 2); ++i) click();
    ASSERT_TRUE(wait_for_log("HIDS_ACTIVE Simple activated.", 5s, 2)) << client_log();
    std::this_thread::sleep_for(2s);
    shot("joined");

    // The joined pointer starts at the centre, over the middle slot's card; that empty slot's gold button
    // stands below it. The hand moves down in small steps, clicking at each, until the name entry opens
    // (its prompt, in green, across the card row). The button's top stands some twenty such steps
    // down: the first ten go without a click.
    const Picture before = shot("before_slot");
    const int row = before.green_text(0, 295, 800, 60);
    for (int step = 0; step < 10; ++step) {
        move_by(0, 4);
        std::this_thread::sleep_for(60ms);
    }
    bool opened = false;
    for (int step = 0; step < 45 && !opened; ++step) {
        move_by(0, 4);
        std::this_thread::sleep_for(100ms);
        click();
        std::this_thread::sleep_for(700ms);
        opened = grab().green_text(0, 295, 800, 60) > row + 200;
    }
    shot("name_box");
    ASSERT_TRUE(opened) << "no empty slot's button opened the name entry";
    xdo({"type", "--delay", "120", "Tester"});
    std::this_thread::sleep_for(1s);
    shot("name_typed");

    // Enter takes the name: the entry closes and the slot holds the new profile's card.
    xdo({"key", "Return"});
    std::this_thread::sleep_for(2s);
    const Picture card = shot("new_profile");
    EXPECT_LT(card.green_text(0, 295, 800, 60), row + 200) << "the name entry stays open";

    // The new pointer stands in the middle of the view, above the gap between the card's green continue
    // (left) and its red clear (right): the hand moves it over the continue, then down in small steps,
    // clicking at each, until the first fight loads. The button's top stands some fifteen such steps
    // down: the first eight go without a click.
    for (int i = 0; i < 4; ++i) {
        move_by(-5, 0);
        std::this_thread::sleep_for(60ms);
    }
    for (int step = 0; step < 8; ++step) {
        move_by(0, 4);
        std::this_thread::sleep_for(60ms);
    }
    bool continued = false;
    for (int step = 0; step < 45 && !continued; ++step) {
        move_by(0, 4);
        std::this_thread::sleep_for(100ms);
        click();
        continued = wait_for_log("APP::reload_sg initiated with CHAMPION.seria.", 1s);
    }
    shot("continue");
    ASSERT_TRUE(continued) << "the card's continue did not start the first fight\n" << client_log();
    ASSERT_TRUE(wait_for_log("APP::reload_sg finished successfull with CHAMPION.seria.", 300s))
        << client_log();
    std::this_thread::sleep_for(3s);
    fight.push_back(shot("first_fight"));
    // The speeches go on by clicks until the fighters are let go: the panel shows then. The hand steers
    // and leaves at once after: the first fight may be won in half a minute by the grunts' own crashes,
    // and the game then goes on to its score screen and the menu, where the quit menu is another one.
    // A slow machine shows a frame or two between the clicks: bounded by time, not by their count. (The
    // dial's face is looked for in its own cream: the dark grey of the opening overlay has its hue.)
    bool let_go = false;
    const auto speeches_end = Clock::now() + 120s;
    for (int i = 0; Clock::now() < speeches_end && !let_go; ++i) {
        click();
        std::this_thread::sleep_for(1s);
        let_go = grab().dial_face() > 2000;
        if (i % 5 == 4 || let_go) fight.push_back(shot("fight_speech"));
    }
    ASSERT_TRUE(let_go) << "the speeches did not end in two minutes of clicks\n" << client_log();
    // The grunts' few words go on by clicks too.
    for (int i = 0; i < 5; ++i) {
        click();
        std::this_thread::sleep_for(1s);
    }
}

bool RealWindowRun::steer(std::vector<Picture>& fight, int right, int left) {
    // A round of strokes can fall wholly within the grunts' cut-in, whose bars hide the dial, and a slow
    // frame rate shows less of the fight changing under one round: the hand strokes again, up to three
    // rounds while the fight goes on, and the best of each figure over the rounds counts.
    int moved = 0, face = 0;
    for (int round = 0; round < 3; ++round) {
        fight.push_back(shot("fight_before_strokes"));
        for (int i = 0; i < right; ++i) {
            move_by(40, 0);
            std::this_thread::sleep_for(150ms);
        }
        fight.push_back(shot("fight_right"));
        // The left of the ground, where the player's machine starts, changes while the mouse strokes.
        // This sees that the fight goes on under the hand, not where the machine went: the pictures
        // show that.
        moved = std::max(moved, fight.back().changed(fight[fight.size() - 2], 150, 380, 250, 100));
        for (int i = 0; i < left; ++i) {
            move_by(-40, 0);
            std::this_thread::sleep_for(150ms);
        }
        fight.push_back(shot("fight_left"));
        // The fighters let go, the panel's dial shows its face (a speech's frame, a cut-scene's bars or
        // the score screen hide it: a few hundred pixels of the hue then). The strokes may end the
        // fight's part within a few seconds, a machine lost or the grunts down, so one picture of the
        // three suffices.
        for (size_t i = fight.size() - 3; i < fight.size(); ++i)
            face = std::max(face, fight[i].dial_face_hue());
        if (moved > 500 && face > 3000) return false;
        // The grunts may crush a newcomer's machine within seconds of the let-go, even while the last
        // words are clicked away: the window then fades to black, or shows the ground loading again, and
        // stands still with the panel hidden. A machine so lost is no fault of the game; a click on its
        // death screen loads the ground again, which the log shows.
        for (int i = 0; i < 8 && log_count("APP::reload_sg initiated with CHAMPION.seria.") < 2; ++i) {
            click();
            std::this_thread::sleep_for(1s);
        }
        if (log_count("APP::reload_sg initiated with CHAMPION.seria.") >= 2) {
            std::printf("the machine was lost under the strokes\n");
            std::fflush(stdout);
            return true;
        }
        if (client_log().find("APP::score_it initiated") != std::string::npos) break;
        std::printf("round %d of strokes: change %d, dial %d; once more\n", round + 1, moved, face);
        std::fflush(stdout);
    }
    EXPECT_GT(moved, 500) << "the fight stood still";
    EXPECT_GT(face, 3000) << "the panel is dark in every picture of the strokes";
    return false;
}

void RealWindowRun::expect_a_clean_road() {
    const std::string client = client_log();
    EXPECT_NE(client.find("APP::exit_game finished successful."), std::string::npos) << client;
    for (const char* level : {"LANGSELECT.seria", "PRESCREEN.seria", "MENUE.seria", "CHAMPION.seria"})
        EXPECT_NE(client.find(std::string("APP::reload_sg finished successfull with ") + level),
                  std::string::npos)
            << level;
    EXPECT_TRUE(test_support::no_error_line(m_dir.read("error.log")));
}

TEST_F(RealWindowRun, ANewcomerStartsANewGame) {
    std::vector<Picture> fight;
    to_the_first_fight(fight);
    if (HasFatalFailure()) return;
    if (steer(fight, 20, 40)) {
        // The ground again: its speeches go on by clicks until the fighters are let go, and the quit
        // menu is raised over the second try.
        ASSERT_TRUE(wait_for_log("APP::reload_sg finished successfull with CHAMPION.seria.", 120s, 2))
            << client_log();
        for (int i = 0; i < 60 && grab().dial_face() <= 2000; ++i) {
            click();
            std::this_thread::sleep_for(1s);
        }
        fight.push_back(shot("fight_again"));
    }
    ASSERT_EQ(client_log().find("APP::score_it initiated"), std::string::npos)
        << "the first fight was over before the hand could leave it";

    // Escape opens the quit menu and pauses the fight: its four buttons stand in the middle. A slow
    // machine may have gone on to the champion's cut-scene by then, and a speech box may lie over a part
    // of the column: each button's slate face shows on one side of its text at least.
    xdo({"key", "Escape"});
    std::this_thread::sleep_for(3s);
    // A blow's shake or a speech box passing over the column may hide a button in one picture: each
    // shows in one of three taken a second apart.
    const Picture quit_menu = shot("quit_menu");
    bool shown[4] = {};
    for (int look = 0; look < 3; ++look) {
        const Picture pic = look == 0 ? quit_menu : grab();
        for (int k = 0; k < 4; ++k) shown[k] |= quit_button_shown(pic, k);
        if (look < 2 && !(shown[0] && shown[1] && shown[2] && shown[3]))
            std::this_thread::sleep_for(1s);
        else
            break;
    }
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(shown[k]) << "quit button " << k;
    EXPECT_EQ(focused_quit_button(quit_menu), -1) << "a button is lit before the pointer moved";

    // The pointer comes at the view's centre, where the camera stands when the menu opens: near the gap
    // between the second and the third button, which answer only over their middle (45 pixels of their
    // width). So the hand strokes it down a little, then looks at the window after each small stroke: it
    // sweeps left and right, ever wider, until one button shows its gold rim; then it strokes straight
    // down through the column to the last button, "Выход" (back up if it went past). Seen lit in two
    // pictures, that button is clicked, and the game ends by its own way out; a click that did not end
    // it is tried again from what the window then shows. The pointer stays where it was put on the ground
    // while the camera may go on (easing after the machine, after the champion into his cut-scene, or
    // shaken by a blow), and the buttons stay on the screen: not found near the centre, the hand closes
    // the menu by Escape and opens it again, and the pointer comes back to the view's centre.
    std::string profile_file;
    for (int n = 1; n <= 5; ++n) {
        const std::string name = "Saves/profile_0" + std::to_string(n) + ".seria";
        if (m_dir.read(name).find("Tester") != std::string::npos) profile_file = name;
    }
    ASSERT_FALSE(profile_file.empty()) << "the profile was not written when its game started";
    std::error_code ec;
    const auto written_at_start = fs::last_write_time(m_dir.dir() / profile_file, ec);
    int code = -2, last_seen = -1, sweep = 0, swept = 0, unseen = 0, looks = 0, openings = 1;
    // Bounded by time as well: a slow machine shows a picture a second or less.
    const auto give_up = Clock::now() + 180s;
    int traced_focus = -9, traced_sweep = -1;
    move_by(0, 3);
    for (; code == -2 && Clock::now() < give_up; ++looks) {
        std::this_thread::sleep_for(300ms);
        const int focus = focused_quit_button(grab());
        if (focus != traced_focus || sweep != traced_sweep) {
            std::printf("%6.1f s  look %d: button %d lit, sweep %d\n",
                        std::chrono::duration<double>(Clock::now() - m_start).count(), looks, focus, sweep);
            std::fflush(stdout);
            traced_focus = focus;
            traced_sweep = sweep;
        }
        if (focus == 3) {
            std::this_thread::sleep_for(500ms);
            if (focused_quit_button(grab()) != 3) continue;
            shot("exit_focused");
            click();
            code = wait_exit_for(m_game, 20000ms);
            continue;
        }
        unseen = focus >= 0 ? 0 : unseen + 1;
        if ((focus >= 0 || last_seen >= 0) && unseen < 16) {
            // In the column: down to the last button, or back up to it.
            if (focus >= 0) last_seen = focus;
            move_by(0, focus < 0 && last_seen == 3 ? -2 : 4);
        } else if (last_seen < 0 && sweep < 4) {
            // Sweeps of 4, 8, 12 and 16 strokes, alternately right and left; a little lower after
            // each pair, out of a gap between two buttons.
            move_by(sweep % 2 ? -2 : 2, 0);
            if (++swept == 4 * (sweep + 1)) {
                swept = 0;
                if (++sweep % 2 == 0) move_by(0, 4);
            }
        } else {
            // Not near the centre, or lost from the column: the menu closed and opened again brings the
            // pointer back to the centre.
            shot("quit_menu_pointer_lost");
            xdo({"key", "Escape"});
            std::this_thread::sleep_for(2s);
            xdo({"key", "Escape"});
            std::this_thread::sleep_for(3s);
            ++openings;
            const Picture again = shot("quit_menu_again");
            int shown = 0;
            for (int k = 0; k < 4; ++k) shown += quit_button_shown(again, k);
            if (shown < 2) {
                // The menu was not up (a level load closes it): one more Escape opens it.
                xdo({"key", "Escape"});
                std::this_thread::sleep_for(3s);
            }
            sweep = swept = unseen = 0;
            last_seen = -1;
            move_by(0, 3);
        }
    }
    std::printf("the menu was opened %d times\n", openings);
    std::printf("the exit was clicked after %d looks\n", looks);
    ASSERT_NE(code, -2) << "the quit menu's exit did not end the game\n" << client_log();
    m_game = -1;
    EXPECT_EQ(code, 0) << "the game's exit status";
    expect_a_clean_road();
    // The new profile was written in its slot's file, with the typed name, when its game started.
    std::string saved;
    for (int n = 1; n <= 5; ++n) {
        const std::string text = m_dir.read("Saves/profile_0" + std::to_string(n) + ".seria");
        if (text.find("Tester") != std::string::npos) saved = text;
    }
    EXPECT_NE(saved.find("m_active=true"), std::string::npos) << "no profile file holds the typed name";
    // The way out saved the profile again.
    EXPECT_GT(fs::last_write_time(m_dir.dir() / profile_file, ec), written_at_start)
        << "not saved on leaving";
}

// The same road, then the first fight played to its end, the score screen and the menu again. The game's
// clock follows its frames (a frame's step is capped), and a sanitized game in a software-drawn window
// shows few of them: the player has chosen a slow machine's settings, which keep the fight within minutes.
TEST_F(RealWindowRun, ANewcomerWinsTheFirstFight) {
    choose_a_slow_machines_settings();
    if (HasFatalFailure()) return;
    std::vector<Picture> fight;
    to_the_first_fight(fight);
    if (HasFatalFailure()) return;
    steer(fight, 10, 10);

    // The fight goes on to its end under a steady hand: the machine waits at its spot, where the
    // ground draws it back, its weapon hanging under it, and the grunts and then the champion, who come
    // at it full tilt, break on it. Chasing them across the ground flies it into their spears and loses
    // it in a third of the runs. A click now and then takes the speech boxes away. The champion down,
    // the round's clock runs its twenty seconds and the score screen comes.
    std::string profile_file;
    for (int n = 1; n <= 5; ++n) {
        const std::string name = "Saves/profile_0" + std::to_string(n) + ".seria";
        if (m_dir.read(name).find("Tester") != std::string::npos) profile_file = name;
    }
    ASSERT_FALSE(profile_file.empty()) << "the profile was not written when its game started";
    // A lost machine is no end: the death screen's click loads the ground again, and the player, like
    // any newcomer, plays it once more, within a bounded time for all the tries.
    const auto fight_end = Clock::now() + 330s;
    auto over = [&] { return client_log().find("APP::score_it initiated") != std::string::npos; };
    auto loads = [&] { return log_count("APP::reload_sg finished successfull with CHAMPION.seria."); };
    // The fight may stand still: an enemy keeps off, out of the waiting machine's way, and nothing on the
    // ground moves. Seen so for a while (the ground's part of the window, right of the panel, hardly
    // changes from one look to the next), or with the try long drawn out, the hand goes at it: strokes
    // of the mouse carry the machine across the ground, toward the side where the enemies came from,
    // and now and then back. Then it waits again where it got to.
    int tries = 1, quiet = 0, sorties = 0;
    Picture last;
    auto sortie_at = Clock::now();
    std::vector<int> changes;
    for (int look = 0; Clock::now() < fight_end && m_game > 0 && !over(); ++look) {
        if (loads() > tries) {
            // The ground again: its speeches go on by clicks until the fighters are let go.
            ++tries;
            std::printf("the machine was lost; try %d\n", tries);
            fight.push_back(shot("fight_again"));
            for (int i = 0; i < 60 && grab().dial_face() <= 2000 && Clock::now() < fight_end; ++i) {
                click();
                std::this_thread::sleep_for(1s);
            }
            last = Picture();
            quiet = 0;
            sortie_at = Clock::now();
            continue;
        }
        click();
        if (look % 10 == 0) fight.push_back(shot("fight"));
        std::this_thread::sleep_for(1s);
        const Picture now = grab();
        const int change = last.rgba.empty() ? 1 << 30 : now.changed(last, 190, 40, 610, 420);
        last = now;
        quiet = change < 1500 ? quiet + 1 : 0;
        changes.push_back(std::min(change, 999999));
        if (changes.size() == 10) {
            std::printf("%6.1f s  the ground's change over ten looks:",
                        std::chrono::duration<double>(Clock::now() - m_start).count());
            for (int c : changes) std::printf(" %d", c);
            std::printf("\n");
            std::fflush(stdout);
            changes.clear();
        }
        const auto since = Clock::now() - sortie_at;
        if (since > 30s && (quiet >= 15 || since > 90s)) {
            // Two sorties toward the enemies' side, then one back.
            const int dx = sorties % 3 == 2 ? -40 : 40;
            std::printf("%6.1f s  the fight stands still (%d quiet looks): the hand goes at it, %s\n",
                        std::chrono::duration<double>(Clock::now() - m_start).count(), quiet,
                        dx > 0 ? "right" : "left");
            std::fflush(stdout);
            fight.push_back(shot("fight_still"));
            for (int i = 0; i < 12; ++i) {
                move_by(dx, 0);
                std::this_thread::sleep_for(150ms);
            }
            fight.push_back(shot("fight_sortie"));
            ++sorties;
            sortie_at = Clock::now();
            last = Picture();
            quiet = 0;
        }
    }
    std::printf("the hand went at the fight %d times\n", sorties);
    std::printf("the first fight took %d tries\n", tries);
    ASSERT_TRUE(over()) << "the first fight was not won in " << tries << " tries\n" << client_log();

    // The score screen darkens the ground and shows the stage's new entries one by one (the weapon
    // won, the trophy), each in a box in the middle that a click takes away; then the tallies and the
    // fame are counted, and at the continue prompt a click goes on to the menu.
    std::this_thread::sleep_for(12s);
    shot("score_entry");
    // The box's parchment, with the bloom's glow over it or without, is far brighter than the band's
    // black under a few lines of figures.
    auto entry_box = [](const Picture& pic) { return pic.brightness(340, 220, 120, 60) > 90; };
    for (int i = 0; i < 8 && entry_box(grab()); ++i) {
        click();
        std::this_thread::sleep_for(4s);
    }
    std::this_thread::sleep_for(8s);
    const Picture score = shot("score_screen");
    EXPECT_FALSE(entry_box(score)) << "the entries' boxes stay";
    // The figures stand on the black band in the middle.
    EXPECT_GT(score.lit(100, 150, 600, 300), 0.02) << "the score screen shows nothing";
    // The board counts in game time, which runs slow on a loaded machine: the clicks go on for minutes.
    bool in_menu = false;
    for (const auto end = Clock::now() + 180s; Clock::now() < end && !in_menu && m_game > 0;) {
        click();
        in_menu = wait_for_log("APP::reload_sg finished successfull with MENUE.seria.", 2s, 2);
    }
    ASSERT_TRUE(in_menu) << "the score screen did not lead to the menu\n" << client_log();
    std::this_thread::sleep_for(4s);
    const Picture menu_again = shot("menu_again");
    EXPECT_GT(menu_again.brightness(0, 0, 800, 600), 20) << "the menu is dark";

    // In the menu Escape is the way out: the game ends with status 0.
    xdo({"key", "Escape"});
    const int code = wait_exit_for(m_game, 30000ms);
    ASSERT_NE(code, -2) << "Escape in the menu did not end the game\n" << client_log();
    m_game = -1;
    EXPECT_EQ(code, 0) << "the game's exit status";
    expect_a_clean_road();
    // The profile's file holds the typed name and the won stage: its count of stages passed stands at
    // the champion's.
    const std::string saved = m_dir.read(profile_file);
    EXPECT_NE(saved.find("m_active=true"), std::string::npos) << saved;
    EXPECT_NE(saved.find("m_stage_count=23"), std::string::npos) << saved;
}
} // namespace

} // namespace real_window_run_test
