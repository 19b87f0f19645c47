#include "core/log.h"

#include "core/config.h"
#include "platform/clock.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {
constexpr int kStringCount = 256;
constexpr size_t kMaxText = 1023;

FILE* g_error_stream = nullptr;
FILE* g_client_stream = nullptr;
std::string g_string_table[kStringCount];
bool g_string_usable[kStringCount];

// What the callers of each numbered format pass. A caller of a new entry adds its row here, so
// that a "strings.txt" line that would read other arguments is refused at load time.
struct StringUse {
    int index;
    const char* signature;
};
constexpr StringUse kStringUses[] = {
    {9, "s"},    // task update begins: task name
    {10, "ss"},  // task update ends: task name, "_"
    {11, "sfi"}, // profiler report title: codename, frame time, work rate
    {12, "sff"}, // profiler channel: name, smoothed duration, share of the frame
    {13, ""},    // profiler report header
    {14, ""},    // profiler report separator
    {15, "iii"}, // profiler report totals
};

void emit(int mask, const char* text) {
    char stamp[32];
    Log::format_stamp(clock_millis(), stamp, sizeof stamp);
    FILE* streams[2] = {(mask & 1) ? g_error_stream : nullptr, (mask & 2) ? g_client_stream : nullptr};
    for (FILE* f : streams) {
        if (!f) continue;
        std::fprintf(f, "%s\t%s\n", stamp, text);
        std::fflush(f);
    }
}

void emit_empty(int mask) {
    FILE* streams[2] = {(mask & 1) ? g_error_stream : nullptr, (mask & 2) ? g_client_stream : nullptr};
    for (FILE* f : streams) {
        if (!f) continue;
        std::fputc('\n', f);
        std::fflush(f);
    }
}

void close_streams() {
    if (g_error_stream) std::fclose(g_error_stream);
    if (g_client_stream) std::fclose(g_client_stream);
    g_error_stream = g_client_stream = nullptr;
}
} // namespace

Log::Log() = default;

Log::~Log() {
    write(0, 1, "@");
    write(0, 1, "Errorlog finished.");
    write(0, 2, "@");
    write(0, 2, "Clientlog finished.");
    close_streams();
}

void Log::format_stamp(unsigned millis, char* out, int size) {
    unsigned t = millis / 10;
    std::snprintf(out, size_t(size), "%u:%u:%u:%u", t / 360000, (t % 360000) / 6000, (t % 6000) / 100,
                  t % 100);
}

void Log::write(int level, int mask, const char* format, ...) {
    if (!format) return;
    // An error is written whatever the depth: a depth set too low must not hide what went wrong.
    if (level > DBG_LOG_DEPTH && std::strncmp(format, "ERROR: ", 7) != 0) return;
    if (format[0] == '@') {
        emit_empty(mask);
        return;
    }
    char text[kMaxText + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    emit(mask, text);
}

void Log::write_string(int level, int mask, int index, ...) {
    if (level > DBG_LOG_DEPTH || index < 0 || index >= kStringCount || !g_string_usable[index]) return;
    const std::string& format = g_string_table[index];
    char text[kMaxText + 1];
    va_list args;
    va_start(args, index);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::vsnprintf(text, sizeof text, format.c_str(), args);
#pragma GCC diagnostic pop
    va_end(args);
    if (text[0] == '@')
        emit_empty(mask);
    else
        emit(mask, text);
}

bool Log::format_signature(const char* format, std::string* signature, std::string* reason) {
    signature->clear();
    auto refuse = [&](const char* why) {
        if (reason) *reason = why;
        return false;
    };
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        if (*p == 0) return refuse("a '%' ends the line");
        // A digit run followed by '$' is a positional argument.
        const char* q = p;
        while (*q >= '0' && *q <= '9') ++q;
        if (q != p && *q == '$') return refuse("positional arguments are not allowed");
        while (*p && std::strchr("-+ #0'", *p)) ++p;
        // A written width or precision above the bound makes printf pad or expand a number into
        // that many characters (gigabytes for "%.999999999f"): such a line is refused.
        auto number_fits = [&p] {
            long n = 0;
            for (; *p >= '0' && *p <= '9'; ++p)
                if (n <= MAX_FORMAT_FIELD) n = n * 10 + (*p - '0');
            return n <= MAX_FORMAT_FIELD;
        };
        if (*p == '*') {
            signature->push_back('i');
            ++p;
        } else if (!number_fits()) {
            return refuse("a width above 1023");
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                signature->push_back('i');
                ++p;
            } else if (!number_fits()) {
                return refuse("a precision above 1023");
            }
        }
        int shorts = 0, longs = 0;
        bool other_length = false, long_double = false;
        for (;; ++p) {
            if (*p == 'h')
                ++shorts;
            else if (*p == 'l')
                ++longs;
            else if (*p == 'j' || *p == 'z' || *p == 't' || *p == 'q')
                other_length = true;
            else if (*p == 'L')
                long_double = true;
            else
                break;
        }
        char c = *p;
        if (c == 0) return refuse("a conversion is cut off");
        if (c == 'n') return refuse("%n is not allowed");
        if (long_double) return refuse("long double conversions are not allowed");
        if (std::strchr("diouxXc", c)) {
            if (c == 'c' && (longs || other_length)) return refuse("wide characters are not allowed");
            signature->push_back((longs || other_length) ? 'l' : 'i');
        } else if (std::strchr("fFeEgGaA", c)) {
            if (shorts || longs > 1 || other_length) return refuse("a bad length on a floating conversion");
            signature->push_back('f');
        } else if (c == 's') {
            if (shorts || longs || other_length) return refuse("wide strings are not allowed");
            signature->push_back('s');
        } else if (c == 'p') {
            if (shorts || longs || other_length) return refuse("a bad length on %p");
            signature->push_back('p');
        } else {
            return refuse("an unknown conversion");
        }
    }
    return true;
}

const char* Log::string_signature(int index) {
    for (const StringUse& use : kStringUses)
        if (use.index == index) return use.signature;
    return nullptr;
}

bool Log::check_string(int index, const char* format, std::string* reason) {
    std::string signature;
    if (!format_signature(format, &signature, reason)) return false;
    const char* expected = string_signature(index);
    if (!expected) return true;
    // A line may use fewer arguments than its callers pass, never others or more.
    if (std::strncmp(signature.c_str(), expected, signature.size()) != 0 ||
        signature.size() > std::strlen(expected)) {
        if (reason)
            *reason = "its conversions \"" + signature + "\" do not fit the arguments \"" + expected + "\"";
        return false;
    }
    return true;
}

const std::string& Log::string_entry(int index) {
    static const std::string empty;
    return (index >= 0 && index < kStringCount) ? g_string_table[index] : empty;
}

bool Log::init(const char* title) {
    close_streams();
    g_error_stream = std::fopen("error.log", "w");
    const int error_errno = errno;
    g_client_stream = std::fopen("client.log", "w");
    const int client_errno = errno;
    // A game folder that cannot be written to (read-only, full) would otherwise run without a word:
    // one line says so where the player sees it.
    if (!g_error_stream || !g_client_stream) {
        std::string folder = "the game folder";
        std::error_code ec;
        if (auto cwd = std::filesystem::current_path(ec); !ec) folder = "\"" + cwd.string() + "\"";
        const char* names = !g_error_stream && !g_client_stream ? "\"error.log\" and \"client.log\""
                            : !g_error_stream                   ? "\"error.log\""
                                                                : "\"client.log\"";
        std::fprintf(stderr, "zarvoleth: cannot write the log %s in %s (%s); nothing is logged there.\n",
                     names, folder.c_str(), std::strerror(!g_error_stream ? error_errno : client_errno));
    }
    FILE* f = std::fopen("strings.txt", "r");
    if (!f) return false;

    for (int i = 0; i < kStringCount; ++i) {
        g_string_table[i].clear();
        g_string_usable[i] = true;
    }
    struct Refusal {
        int line;
        std::string reason;
        bool cut = false; // the line was longer than an entry holds
    };
    std::vector<Refusal> refused;
    std::string line;
    int n = 0;
    int c = 0;
    // Whole lines are read, so a long line never spills into the next entry; the text keeps at
    // most 1023 characters.
    while (n < kStringCount && c != EOF) {
        line.clear();
        bool cut = false;
        while ((c = std::fgetc(f)) != EOF && c != '\n') {
            if (line.size() < kMaxText)
                line.push_back(char(c));
            else if (c != '\r')
                cut = true;
        }
        if (c == EOF && line.empty()) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (cut) refused.push_back({n + 1, "", true});
        std::string reason;
        if (check_string(n, line.c_str(), &reason)) {
            g_string_table[n] = line;
        } else {
            g_string_usable[n] = false;
            refused.push_back({n + 1, reason});
        }
        ++n;
    }
    std::fclose(f);
    // A table cut short (or empty) leaves entries the game writes without their text: those write
    // nothing.
    int needed = 0;
    for (const StringUse& use : kStringUses) needed = std::max(needed, use.index + 1);
    for (int i = n; i < needed; ++i) g_string_usable[i] = false;

    write(0, 3, "%s", title ? title : "");
    write(0, 1, "Errorlog initiated successful.\n");
    write(0, 2, "Clientlog initiated successful.\n");
    // The video-memory report needs DirectDraw, which this platform does not have: as on a machine
    // without it, nothing is written.
    for (const Refusal& r : refused) {
        if (r.cut)
            write(0, 3,
                  "ERROR: strings.txt line %d is longer than %d characters; the rest of it is left out.",
                  r.line, int(kMaxText));
        else
            write(0, 3, "ERROR: strings.txt line %d is not used: %s.", r.line, r.reason.c_str());
    }
    if (n < needed)
        write(0, 3,
              "ERROR: strings.txt has only %d of the %d lines the game writes; the missing ones write "
              "nothing.",
              n, needed);
    return true;
}
