/*
 * Finds the mice among a folder's event nodes and turns each one's raw event bytes into finished
 * packets. The folder scan and the inotify watch both go through open_path, which keeps only
 * descriptors that pass the mouse test; add then gives each an id and queues it for take_new.
 * Callers poll read with that id, and the half-built packet and any cut event bytes wait in the
 * Device between calls.
 */
#include "platform/evdev_mice.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

EvdevMice g_evdev_mice;
std::string g_evdev_folder = "/dev/input";

namespace {
// The kernel's bit sets are read as arrays of longs: with 64-bit longs, bit 272 is bit 16 of word
// 4.
bool test_bit(const unsigned long* bits, int bit) {
    constexpr int per = int(sizeof(unsigned long) * 8);
    return (bits[bit / per] >> (bit % per)) & 1ul;
}

// A mouse: relative x and y and a left button.
bool is_mouse(int fd) {
    constexpr int per = int(sizeof(unsigned long) * 8);
    unsigned long ev[(EV_MAX + per) / per] = {};
    unsigned long rel[(REL_MAX + per) / per] = {};
    unsigned long key[(KEY_MAX + per) / per] = {};
    if (ioctl(fd, EVIOCGBIT(0, sizeof ev), ev) < 0) return false;
    if (!test_bit(ev, EV_REL) || !test_bit(ev, EV_KEY)) return false;
    if (ioctl(fd, EVIOCGBIT(EV_REL, sizeof rel), rel) < 0) return false;
    if (ioctl(fd, EVIOCGBIT(EV_KEY, sizeof key), key) < 0) return false;
    return test_bit(rel, REL_X) && test_bit(rel, REL_Y) && test_bit(key, BTN_LEFT);
}

bool is_event_node(const char* name) {
    return std::strncmp(name, "event", 5) == 0;
}
} // namespace

bool EvdevMice::open_folder(const std::string& folder, std::string& reason) {
    m_folder = folder;
    m_failures.clear();
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        reason = folder + ": " + std::strerror(errno);
        return false;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
        if (is_event_node(entry->d_name)) names.push_back(entry->d_name);
    closedir(dir);
    // readdir promises no order, so sorting makes the ids repeatable. The order is by text:
    // event10 comes before event2.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) open_path(folder + "/" + name, &m_failures);
    if (m_watch < 0) {
        m_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // Without a watch the mice plugged in later are not found; those open now still work.
        if (m_watch >= 0 && inotify_add_watch(m_watch, folder.c_str(), IN_CREATE | IN_ATTRIB) < 0) {
            ::close(m_watch);
            m_watch = -1;
        }
    }
    return true;
}

bool EvdevMice::open_path(const std::string& path, std::string* failure) {
    // One new node can bring several inotify events, and a rescan meets nodes already open; the
    // path check keeps a mouse from being added twice.
    for (const Device& d : m_devices)
        if (d.path == path) return true;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (failure) {
            if (!failure->empty()) *failure += "; ";
            *failure += path + ": " + std::strerror(errno);
        }
        return false;
    }
    // A device of another kind is not a failure, so it is closed without an entry in the failure
    // text.
    if (!is_mouse(fd)) {
        ::close(fd);
        return false;
    }
    char name[256] = {};
    if (ioctl(fd, EVIOCGNAME(sizeof name - 1), name) < 0) std::strcpy(name, "Mouse");
    add(fd, name, path);
    return true;
}

int EvdevMice::add(int fd, const std::string& name, const std::string& path) {
    // read loops until nothing waits, so a descriptor handed in still blocking would hang it.
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    Device d;
    // Ids count up and close_all does not reset them, so an old id cannot reach a newer mouse.
    d.id = m_next_id++;
    d.fd = fd;
    d.name = name;
    d.path = path;
    m_devices.push_back(std::move(d));
    m_new.push_back(m_devices.back().id);
    return m_devices.back().id;
}

void EvdevMice::drain_watch() {
    if (m_watch < 0) return;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t n = ::read(m_watch, buffer, sizeof buffer);
        if (n <= 0) return;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
            // A node is made first and given its permissions after, so both changes are tried.
            if (ev->len > 0 && is_event_node(ev->name)) open_path(m_folder + "/" + ev->name, nullptr);
            at += ssize_t(sizeof(inotify_event)) + ssize_t(ev->len);
        }
    }
}

std::vector<int> EvdevMice::take_new() {
    drain_watch();
    // The mice of the folder scan are in this list too, since add queues each one; the swap leaves
    // the queue empty for the next call.
    std::vector<int> fresh;
    fresh.swap(m_new);
    return fresh;
}

std::vector<int> EvdevMice::ids() const {
    std::vector<int> out;
    for (const Device& d : m_devices) out.push_back(d.id);
    return out;
}

EvdevMice::Device* EvdevMice::find(int id) {
    for (Device& d : m_devices)
        if (d.id == id) return &d;
    return nullptr;
}

const EvdevMice::Device* EvdevMice::find(int id) const {
    for (const Device& d : m_devices)
        if (d.id == id) return &d;
    return nullptr;
}

std::string EvdevMice::name(int id) const {
    const Device* d = find(id);
    return d ? d->name : std::string();
}

bool EvdevMice::read(int id, std::vector<MousePacket>& out) {
    Device* d = find(id);
    if (!d) return false;
    bool gone = false;
    unsigned char buffer[64 * sizeof(input_event)];
    for (;;) {
        ssize_t n = ::read(d->fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            gone = errno != EAGAIN && errno != EWOULDBLOCK;
            break;
        }
        if (n == 0) {
            // End of file, as when a pipe's writer closes. Packets completed before it are already
            // in out, so the caller can use them although the result is false.
            gone = true;
            break;
        }
        // New bytes join those left over from the last read. With 24-byte events, 60 bytes give
        // two whole events and leave 12 for the next round.
        d->partial.insert(d->partial.end(), buffer, buffer + n);
        size_t whole = d->partial.size() / sizeof(input_event);
        for (size_t i = 0; i < whole; ++i) {
            input_event ev;
            std::memcpy(&ev, d->partial.data() + i * sizeof(input_event), sizeof ev);
            MousePacket& p = d->current;
            if (ev.type == EV_SYN) {
                if (ev.code == SYN_DROPPED) {
                    // After a drop the rest of the report may lack some of its events, so
                    // everything up to and including the next SYN_REPORT is thrown away.
                    d->dropping = true;
                } else if (ev.code == SYN_REPORT) {
                    // Events add up until the sync: REL_X 5, REL_Y -2, SYN_REPORT gives one packet
                    // with x 5 and y -2. A sync with nothing gathered gives none.
                    if (!d->dropping && d->has_data) out.push_back(p);
                    p = MousePacket();
                    d->has_data = false;
                    d->dropping = false;
                }
                continue;
            }
            if (d->dropping) continue;
            if (ev.type == EV_REL) {
                if (ev.code == REL_X)
                    p.x += float(ev.value);
                else if (ev.code == REL_Y)
                    p.y += float(ev.value);
                else if (ev.code == REL_WHEEL)
                    p.wheel += ev.value;
                else
                    continue;
            } else if (ev.type == EV_ABS) {
                if (ev.code != ABS_X && ev.code != ABS_Y) continue;
                // A packet is absolute by its own coordinates, never by the packet before it.
                if (!p.absolute) p.x = p.y = 0;
                p.absolute = true;
                (ev.code == ABS_X ? p.x : p.y) = float(ev.value);
            } else if (ev.type == EV_KEY && ev.value != 2) {
                // Value 1 is a press and 0 a release; 2, the key repeat, was left out above. Both
                // bits can be set in one packet.
                bool down = ev.value != 0;
                if (ev.code == BTN_LEFT)
                    p.buttons |= down ? MousePacket::LEFT_DOWN : MousePacket::LEFT_UP;
                else if (ev.code == BTN_RIGHT)
                    p.buttons |= down ? MousePacket::RIGHT_DOWN : MousePacket::RIGHT_UP;
                else
                    continue;
            } else {
                continue;
            }
            // Reached only by events that changed the packet; the others continue above, so a
            // report made up of those alone yields no packet.
            d->has_data = true;
        }
        d->partial.erase(d->partial.begin(), d->partial.begin() + long(whole * sizeof(input_event)));
    }
    if (gone) {
        ::close(d->fd);
        // The pointer's offset from the start of the vector is the device's index. The erase
        // leaves d invalid, so only the local flag is used after it.
        m_devices.erase(m_devices.begin() + (d - m_devices.data()));
    }
    return !gone;
}

void EvdevMice::close_all() {
    for (Device& d : m_devices) ::close(d.fd);
    m_devices.clear();
    m_new.clear();
    if (m_watch >= 0) ::close(m_watch);
    m_watch = -1;
    m_failures.clear();
}
