// Several mice for a whole run, read apart as the game reads real ones: each is a pipe the mouse reader
// takes as one more device, and the hand writes evdev events (relative motion, buttons, each report
// closed by its sync) into it. The reader's folder is pointed at an empty folder of the test's, so only
// these mice are found; the game's input task takes them when it starts, and the engine's own mouse
// events are left out as with real mice read apart. Made before the run, kept until after it.
#pragma once

#include "player_hand.h"

#include "core/input_device.h"
#include "platform/evdev_mice.h"

#include <gtest/gtest.h>
#include <linux/input.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

class PipeMouse : public HandMouse {
  public:
    // The reader's id of the mouse (the game's record keeps it as its handle) and its write end.
    PipeMouse(int id, int fd) : m_id(id), m_fd(fd) {}
    ~PipeMouse() override {
        if (m_fd >= 0) ::close(m_fd);
    }
    PipeMouse(const PipeMouse&) = delete;
    PipeMouse& operator=(const PipeMouse&) = delete;

    InputDevice* device() const override {
        for (InputDevice& d : g_input_devices)
            if (d.m_kind == InputDevice::MOUSE && d.m_handle == uint32_t(m_id)) return &d;
        return nullptr;
    }
    // Whole counts, the fractions kept for a later motion.
    void move(float dx, float dy) override {
        if (!std::isfinite(dx) || !std::isfinite(dy)) return;
        m_rest_x += dx;
        m_rest_y += dy;
        const int x = int(std::lround(m_rest_x)), y = int(std::lround(m_rest_y));
        m_rest_x -= float(x);
        m_rest_y -= float(y);
        if (x == 0 && y == 0) return;
        if (x) send(EV_REL, REL_X, x);
        if (y) send(EV_REL, REL_Y, y);
        send(EV_SYN, SYN_REPORT, 0);
    }
    void button(int which, bool down) override {
        send(EV_KEY, which == 2 ? BTN_RIGHT : BTN_LEFT, down ? 1 : 0);
        send(EV_SYN, SYN_REPORT, 0);
    }

  private:
    void send(int type, int code, int value) {
        input_event ev{};
        ev.type = uint16_t(type);
        ev.code = uint16_t(code);
        ev.value = value;
        EXPECT_EQ(::write(m_fd, &ev, sizeof ev), ssize_t(sizeof ev));
    }

    int m_id = 0;
    int m_fd = -1;
    float m_rest_x = 0, m_rest_y = 0;
};

// `count` mice named "Pipe mouse 1", "Pipe mouse 2", ... for the next run.
class PipeMice {
  public:
    explicit PipeMice(int count) : m_saved_folder(g_evdev_folder) {
        char pattern[] = "/tmp/zarvoleth_mice_XXXXXX";
        if (const char* made = mkdtemp(pattern)) m_folder = made;
        g_evdev_folder = m_folder;
        for (int i = 0; i < count; ++i) {
            int fds[2] = {-1, -1};
            if (pipe(fds) != 0) {
                ADD_FAILURE() << "no pipe for a mouse";
                continue;
            }
            const int id = g_evdev_mice.add(fds[0], "Pipe mouse " + std::to_string(i + 1));
            m_mice.push_back(std::make_unique<PipeMouse>(id, fds[1]));
        }
    }
    ~PipeMice() {
        // The input task closed the read ends when the run ended; a run that never made it leaves them.
        g_evdev_mice.close_all();
        m_mice.clear();
        g_evdev_folder = m_saved_folder;
        std::error_code ignored;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
    }
    PipeMice(const PipeMice&) = delete;
    PipeMice& operator=(const PipeMice&) = delete;

    PipeMouse& operator[](size_t i) { return *m_mice[i]; }
    size_t size() const { return m_mice.size(); }

  private:
    std::string m_saved_folder, m_folder;
    std::vector<std::unique_ptr<PipeMouse>> m_mice;
};

} // namespace test_support
