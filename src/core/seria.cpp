/*
 * Turns .seria text into lines, words and numbers and back, and reports values that had to be
 * passed over. The readers work on the stream's buffer directly and set the stream's state bits
 * themselves. The integer parsers share one path: parse_magnitude collects sign and digits,
 * parse_wrapped checks the limits of the type, and the caller narrows the bit pattern. SeriaSource
 * objects form a stack for each thread, whose top names the file in error lines.
 */
#include "core/seria.h"

#include "core/log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <streambuf>

namespace {
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// Digits with an optional sign: the magnitude (at most 2^64 - 1, else OutOfRange) and the sign; the
// caller checks the magnitude against its type.
ValueParse parse_magnitude(std::string_view text, std::uint64_t& magnitude, bool& negative) {
    text = trim_blanks(text);
    magnitude = 0;
    negative = false;
    // Text of blanks alone counts as empty and gives 0, whereas a sign with no digits after it is
    // Junk.
    if (text.empty()) return ValueParse::Ok;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return ValueParse::Junk;
    std::uint64_t value = 0;
    bool overflow = false;
    for (char c : text) {
        if (c < '0' || c > '9') return ValueParse::Junk;
        const std::uint64_t digit = std::uint64_t(c - '0');
        // Tests before multiplying, so the check itself cannot wrap. With value
        // 1844674407370955161, digit 5 still fits (2^64 - 1), but for digit 6 the bound drops to
        // 1844674407370955160 and overflow is set. The loop goes on, so a later non-digit still
        // gives Junk rather than OutOfRange.
        if (value > (UINT64_MAX - digit) / 10u) overflow = true;
        value = value * 10u + digit;
    }
    if (overflow) return ValueParse::OutOfRange;
    magnitude = value;
    return ValueParse::Ok;
}

// The number as a 64-bit pattern when its magnitude fits the type: at most `most_positive` above 0
// and `most_negative` below it.
ValueParse parse_wrapped(std::string_view text, std::uint64_t most_positive, std::uint64_t most_negative,
                         std::uint64_t& out) {
    std::uint64_t magnitude = 0;
    bool negative = false;
    const ValueParse r = parse_magnitude(text, magnitude, negative);
    if (r != ValueParse::Ok) return r;
    if (magnitude > (negative ? most_negative : most_positive)) return ValueParse::OutOfRange;
    // Unsigned subtraction gives the two's complement pattern: "-1" becomes 2^64 - 1, whose low 32
    // bits parse_int32 turns back into -1.
    out = negative ? std::uint64_t(0) - magnitude : magnitude;
    return ValueParse::Ok;
}
} // namespace

namespace {
thread_local SeriaSource* g_source = nullptr;
} // namespace

SeriaSource::SeriaSource(std::string path, bool quiet)
    : m_path(std::move(path)), m_quiet(quiet), m_outer(g_source) {
    // The new source becomes the current one and remembers the one it covers. Sources must
    // therefore end in reverse order of their making, on the thread that made them, as scoped
    // locals do.
    g_source = this;
}

SeriaSource::~SeriaSource() {
    g_source = m_outer;
}

SeriaSource* SeriaSource::current() {
    return g_source;
}

long SeriaSource::line_at(std::istream& in) {
    std::streambuf* buf = in.rdbuf();
    if (!buf) return 0;
    // Asks the buffer, not the stream, so an eofbit set by a last line without an end does not
    // spoil the answer.
    const std::streampos here = buf->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here == std::streampos(std::streamoff(-1))) return 0;
    const std::streamoff to = here;
    // Another stream, or a position before the last count, makes the running count useless, so
    // counting restarts at the beginning.
    if (m_counted_stream != &in || to < m_counted_to) {
        m_counted_stream = &in;
        m_counted_to = 0;
        m_counted_lines = 0;
        m_counted_ends_line = true;
    }
    if (buf->pubseekpos(m_counted_to, std::ios::in) == std::streampos(std::streamoff(-1))) return 0;
    char chunk[4096];
    while (m_counted_to < to) {
        const std::streamsize want =
            std::streamsize(std::min<std::streamoff>(to - m_counted_to, sizeof chunk));
        const std::streamsize got = buf->sgetn(chunk, want);
        if (got <= 0) break;
        for (std::streamsize i = 0; i < got; ++i)
            if (chunk[i] == '\n') ++m_counted_lines;
        m_counted_ends_line = chunk[got - 1] == '\n';
        m_counted_to += got;
    }
    // Puts the read position back where the caller had it; otherwise the next read would depend on
    // how far the count got.
    buf->pubseekpos(here, std::ios::in);
    // The line just read ends with its line end, or with the end of the file.
    return m_counted_ends_line ? m_counted_lines : m_counted_lines + 1;
}

void report_passed_over(std::istream& in, const std::string& key, const std::string& value, const char* what,
                        const char* object) {
    SeriaSource* source = g_source;
    if (!source) {
        Log::write(0, 3, "ERROR: Deser of %s: %s=%.40s is %s; %s keeps its value.", object, key.c_str(),
                   value.c_str(), what, key.c_str());
        return;
    }
    // Counted before the quiet test, so passed_over() is right for quiet sources too, which also
    // skip the cost of finding the line.
    ++source->m_passed_over;
    if (source->m_quiet) return;
    const long line = source->line_at(in);
    Log::write(0, 3, "ERROR: %s, line %ld: %s=%.40s is %s; %s keeps its value.", source->m_path.c_str(), line,
               key.c_str(), value.c_str(), what, key.c_str());
}

LineRead read_line(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    if (!buf || !in.good()) return LineRead::End;
    using traits = std::char_traits<char>;
    bool any = false;
    for (;;) {
        traits::int_type c = buf->sbumpc();
        if (traits::eq_int_type(c, traits::eof())) {
            in.setstate(std::ios::eofbit);
            if (!any) {
                in.setstate(std::ios::failbit);
                return LineRead::End;
            }
            break;
        }
        any = true;
        char ch = traits::to_char_type(c);
        if (ch == '\n') break;
        // The line end is tested first, so a line of exactly SERIA_MAX_LINE bytes is accepted; a
        // "\r" before the "\n" counts as one of them. On TooLong the stream stands in the middle
        // of the line.
        if (line.size() >= SERIA_MAX_LINE) return LineRead::TooLong;
        line.push_back(ch);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return LineRead::Ok;
}

LineRead read_word(std::istream& in, std::string& word) {
    word.clear();
    std::streambuf* buf = in.rdbuf();
    if (!buf || !in.good()) return LineRead::End;
    using traits = std::char_traits<char>;
    for (;;) {
        // Peeks, and takes the character only at the foot of the loop. The blank that ends a word
        // thus stays unread, and a read_line after the last word gets the rest of that same line.
        traits::int_type c = buf->sgetc();
        if (traits::eq_int_type(c, traits::eof())) {
            in.setstate(std::ios::eofbit);
            if (word.empty()) {
                in.setstate(std::ios::failbit);
                return LineRead::End;
            }
            return LineRead::Ok;
        }
        char ch = traits::to_char_type(c);
        if (is_blank(ch)) {
            if (!word.empty()) return LineRead::Ok;
        } else {
            if (word.size() >= SERIA_MAX_LINE) return LineRead::TooLong;
            word.push_back(ch);
        }
        buf->sbumpc();
    }
}

bool write_line(std::ostream& out, std::string_view text) {
    out.write(text.data(), std::streamsize(text.size()));
    out.write("\r\n", 2);
    return bool(out);
}

bool split_key_value(std::string& line, char delimiter, std::string& value) {
    std::size_t at = line.find(delimiter);
    if (at == std::string::npos) return false;
    // Copied before the line is cut, as the cut drops this text. "a=b=c" gives key "a" and value
    // "b=c".
    value.assign(line, at + 1, std::string::npos);
    line.resize(at);
    return true;
}

std::string format_float(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", double(value));
    std::string s(text);
    // The game's files carry three exponent digits ("1e+006"); widen shorter exponents.
    std::size_t e = s.find('e');
    // For "1e+06", e is 1 and two digits follow the sign, so one zero goes in at index 3:
    // "1e+006".
    if (e != std::string::npos && e + 1 < s.size() && (s[e + 1] == '+' || s[e + 1] == '-')) {
        std::size_t digits = s.size() - (e + 2);
        if (digits < 3) s.insert(e + 2, 3 - digits, '0');
    }
    return s;
}

ValueParse parse_int32(std::string_view text, int& out) {
    std::uint64_t v = 0;
    // The positive limit is that of the unsigned type and the negative one that of the signed
    // type, so "4294967295" and "-1" both give -1, while "4294967296" is OutOfRange.
    ValueParse r = parse_wrapped(text, UINT32_MAX, std::uint64_t(1) << 31, v);
    if (r == ValueParse::Ok) out = int(std::uint32_t(v));
    return r;
}

ValueParse parse_int64(std::string_view text, std::int64_t& out) {
    std::uint64_t v = 0;
    ValueParse r = parse_wrapped(text, UINT64_MAX, std::uint64_t(1) << 63, v);
    if (r == ValueParse::Ok) out = std::int64_t(v);
    return r;
}

ValueParse parse_uint64(std::string_view text, std::uint64_t& out) {
    return parse_wrapped(text, UINT64_MAX, std::uint64_t(1) << 63, out);
}

ValueParse parse_float(std::string_view text, float& out) {
    text = trim_blanks(text);
    if (text.empty()) {
        out = 0.0f;
        return ValueParse::Ok;
    }
    std::string_view digits = text;
    // std::from_chars takes no leading plus, so it is removed here; the second sign is refused
    // because "+-1" would otherwise read as -1.
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        if (digits.empty() || digits.front() == '-' || digits.front() == '+') return ValueParse::Junk;
    }
    double value = 0.0;
    const char* end = digits.data() + digits.size();
    std::from_chars_result r = std::from_chars(digits.data(), end, value, std::chars_format::general);
    // Tested before the range error, so "1e999x" is Junk, not NotFinite.
    if (r.ptr != end) return ValueParse::Junk;
    if (r.ec == std::errc::result_out_of_range) {
        // Past the range of double: an overflow is no number the game can use; an underflow is 0.
        std::string copy(digits);
        // std::from_chars leaves value unset when out of range. strtod tells the two cases apart:
        // infinity for an overflow, which the test below refuses, and a value at or next to 0 for
        // an underflow.
        value = std::strtod(copy.c_str(), nullptr);
    } else if (r.ec != std::errc()) {
        return ValueParse::Junk;
    }
    // From 2^128 - 2^103 on, rounding to float gives infinity.
    if (!std::isfinite(value) || std::fabs(value) >= std::ldexp(1.0, 128) - std::ldexp(1.0, 103))
        return ValueParse::NotFinite;
    out = float(value);
    return ValueParse::Ok;
}
