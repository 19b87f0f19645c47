// Several mice read apart: every evdev device ("/dev/input/event*") that reports relative motion and
// buttons is one mouse, read without blocking. Devices plugged in later are found through inotify on
// the folder; a device that goes away is reported once and closed.
#pragma once

#include <string>
#include <vector>

// One report of a mouse, as the device closed it with its sync event.
struct MousePacket {
    // Button transitions, the bits of the raw-input button flags the game reads.
    enum : int { LEFT_DOWN = 1, LEFT_UP = 2, RIGHT_DOWN = 4, RIGHT_UP = 8 };
    float x = 0, y = 0;    // relative motion, or the position when absolute
    bool absolute = false; // this packet carried absolute coordinates
    int buttons = 0;
    int wheel = 0; // wheel notches, up positive
};

class EvdevMice {
  public:
    EvdevMice() = default;
    ~EvdevMice() { close_all(); }
    EvdevMice(const EvdevMice&) = delete;
    EvdevMice& operator=(const EvdevMice&) = delete;

    // Opens every mouse in the folder and watches the folder for new ones. False, with the reason,
    // when the folder cannot be read; a folder without mice is not an error here.
    bool open_folder(const std::string& folder, std::string& reason);
    // Why devices of the folder could not be opened (empty when all were), for the fallback line.
    const std::string& open_failures() const { return m_failures; }

    // Takes a readable descriptor as one more mouse (the folder scan uses it; tests pass pipes).
    // The descriptor is set non-blocking and closed by this object. The device's id, from 1.
    int add(int fd, const std::string& name, const std::string& path = std::string());

    // Devices added since the last call: opens those that appeared in the watched folder first.
    std::vector<int> take_new();

    // Ids of the open devices, in the order they were added.
    std::vector<int> ids() const;
    bool alive(int id) const { return find(id) != nullptr; }
    std::string name(int id) const;

    // Appends the packets the device completed since the last read. False when the device is gone
    // (end of file or a read error other than "nothing waits"); it is then closed.
    bool read(int id, std::vector<MousePacket>& out);

    // Closes every device and the folder watch.
    void close_all();

  private:
    struct Device {
        int id = 0;
        int fd = -1;
        std::string name, path;
        std::vector<unsigned char> partial; // bytes of an event cut by the last read
        MousePacket current;
        bool has_data = false;
        bool dropping = false; // the kernel dropped events: skip to the next sync
    };
    Device* find(int id);
    const Device* find(int id) const;
    bool open_path(const std::string& path, std::string* failure);
    void drain_watch();

    std::vector<Device> m_devices;
    std::vector<int> m_new;
    std::string m_folder;
    std::string m_failures;
    int m_watch = -1;
    int m_next_id = 1;
};

// The game's mice.
extern EvdevMice g_evdev_mice;
// The folder searched for mice; tests point it elsewhere.
extern std::string g_evdev_folder;
