#include "core/log.h"

#include "core/config.h"
#include "platform/clock.h"

#include <cstdarg>
#include <cstdio>
#include <string>

Log* g_log = nullptr;

namespace {
FILE* g_error_stream = nullptr;
FILE* g_client_stream = nullptr;
std::string g_string_table[256];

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

void emit_expanded(int mask, const char* text) {
    if (text[0] == '@')
        emit_empty(mask);
    else
        emit(mask, text);
}
} // namespace

Log::Log() {
    g_log = this;
}

Log::~Log() {
    write(0, 1, "@");
    write(0, 1, "Errorlog finished.");
    write(0, 2, "@");
    write(0, 2, "Clientlog finished.");
    if (g_error_stream) std::fclose(g_error_stream);
    if (g_client_stream) std::fclose(g_client_stream);
    g_error_stream = g_client_stream = nullptr;
    if (g_log == this) g_log = nullptr;
}

void Log::format_stamp(unsigned millis, char* out, int size) {
    unsigned t = millis / 10;
    std::snprintf(out, size_t(size), "%u:%u:%u:%u", t / 360000, (t % 360000) / 6000, (t % 6000) / 100,
                  t % 100);
}

void Log::write(int level, int mask, const char* format, ...) {
    if (level > DBG_LOG_DEPTH || !format) return;
    if (format[0] == '@') {
        emit_empty(mask);
        return;
    }
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    emit(mask, text);
}

void Log::write_string(int level, int mask, int index, ...) {
    if (level > DBG_LOG_DEPTH || index < 0 || index > 255) return;
    const std::string& format = g_string_table[index];
    char text[1024];
    va_list args;
    va_start(args, index);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::vsnprintf(text, sizeof text, format.c_str(), args);
#pragma GCC diagnostic pop
    va_end(args);
    emit_expanded(mask, text);
}

bool Log::init() {
    g_error_stream = std::fopen("error.log", "w");
    g_client_stream = std::fopen("client.log", "w");
    FILE* f = std::fopen("strings.txt", "r");
    if (!f) return false;
    char line[1024];
    int n = 0;
    while (n < 256 && std::fgets(line, sizeof line, f)) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        g_string_table[n++] = s;
    }
    std::fclose(f);
    write(0, 3, "ZARVOLETH v.1.004");
    write(0, 1, "Errorlog initiated successful.\n");
    write(0, 2, "Clientlog initiated successful.\n");
    return true;
}
