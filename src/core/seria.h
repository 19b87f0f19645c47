// Text helpers of the .seria format: lines with CRLF or LF ends, key=value splitting, and the
// conversions between value text and numbers that every property kind and record reader shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

// The longest line or table cell the reader accepts; longer input marks a broken file.
constexpr std::size_t SERIA_MAX_LINE = std::size_t(1) << 20;
// The deepest nesting of object blocks the reader accepts.
constexpr int SERIA_MAX_DEPTH = 200;

enum class LineRead { Ok, End, TooLong };

// Reads one line without its end (CRLF or LF). A last line without an end is read normally.
// End when nothing was left to read or the stream failed; TooLong past SERIA_MAX_LINE bytes.
LineRead read_line(std::istream& in, std::string& line);
// Reads the next blank-separated word (blanks, tabs and line ends separate); leaves what follows in
// the stream. Same results as read_line.
LineRead read_word(std::istream& in, std::string& word);
// Writes the text and a CRLF line end; false when the stream has failed.
bool write_line(std::ostream& out, std::string_view text);

// Splits at the first delimiter: the line keeps the text before it, value gets the text after it.
// Without a delimiter returns false and changes nothing.
bool split_key_value(std::string& line, char delimiter, std::string& value);

// A float as the game writes it: "%g" with at least three exponent digits ("1e+006", "0.75").
std::string format_float(float value);

enum class ValueParse { Ok, Junk, NotFinite, OutOfRange };

// Decimal integer text: leading blanks, an optional sign, digits, trailing blanks. Empty text is 0.
// Values wrap modulo 2^32 (or 2^64), so unsigned class codes read back as the same bit pattern; a
// number that neither the signed nor the unsigned type holds (below -2^31 or above 2^32 - 1 for 32
// bits) gives OutOfRange. Any other character gives Junk. Either leaves the result untouched.
ValueParse parse_int32(std::string_view text, int& out);
ValueParse parse_int64(std::string_view text, std::int64_t& out);
ValueParse parse_uint64(std::string_view text, std::uint64_t& out);
// Decimal float text in fixed or exponent form ("1e+006" and "1e+06" alike), rounded to float.
// Empty text is 0; trailing characters give Junk; infinities, NaN and overflow give NotFinite.
ValueParse parse_float(std::string_view text, float& out);
// True exactly for "true".
inline bool parse_bool(std::string_view text) {
    return text == "true";
}
