/*
 * Turns a file name from game data into a clean relative path or refuses it, and lets a watcher
 * record the names of opened files. Both path functions share normalise, so their answers agree.
 * The watch is separate: one sink pointer, read and changed across threads.
 */
#include "platform/game_path.h"

#include <atomic>
#include <cctype>
#include <mutex>

namespace {
// Empty string when refused; `why` says why.
bool normalise(std::string_view name, std::string& out, const char*& why) {
    out.clear();
    if (name.empty()) {
        why = "empty name";
        return false;
    }
    // C file calls stop at a zero byte, so the name opened would be shorter than the name checked
    // here.
    if (name.find('\0') != std::string_view::npos) {
        why = "name holds a zero byte";
        return false;
    }
    if (name[0] == '/' || name[0] == '\\') {
        why = "absolute path";
        return false;
    }
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
        why = "absolute path";
        return false;
    }
    size_t i = 0;
    // The bound includes name.size(), which gives a last empty step after a trailing separator.
    // "Media\./a.png" yields the steps "Media", "." and "a.png", and so "Media/a.png".
    while (i <= name.size()) {
        size_t end = i;
        while (end < name.size() && name[end] != '/' && name[end] != '\\') ++end;
        std::string_view step = name.substr(i, end - i);
        if (step == "..") {
            why = "\"..\" step";
            out.clear();
            return false;
        }
        if (!step.empty() && step != ".") {
            if (!out.empty()) out += '/';
            out += step;
        }
        i = end + 1;
    }
    if (out.empty()) {
        why = "no file name";
        return false;
    }
    return true;
}
} // namespace

bool resolve_game_path(std::string_view name, std::string& out, std::string* error) {
    const char* why = "";
    if (normalise(name, out, why)) return true;
    if (error) {
        std::string shown(name.substr(0, 200));
        for (char& c : shown)
            if (c == '\0') c = '?';
        *error = "path \"" + shown + "\" refused (" + why + "): files must stay inside the game folder.";
    }
    return false;
}

bool is_safe_game_path(std::string_view name) {
    std::string out;
    const char* why = "";
    return normalise(name, out, why);
}

namespace {
std::atomic<std::vector<std::string>*> g_open_watch{nullptr};
// A file may be opened off the main thread (a helper decoding ahead).
std::mutex g_open_watch_mutex;
} // namespace

void note_file_open(const std::string& name) {
    if (!g_open_watch.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> lock(g_open_watch_mutex);
    // The pointer is read again under the lock because the watch may have changed since the first
    // test. Once watch_file_opens(nullptr) returns, no call here still writes to the old sink.
    if (std::vector<std::string>* sink = g_open_watch.load(std::memory_order_relaxed)) sink->push_back(name);
}

void watch_file_opens(std::vector<std::string>* sink) {
    std::lock_guard<std::mutex> lock(g_open_watch_mutex);
    g_open_watch.store(sink, std::memory_order_release);
}
