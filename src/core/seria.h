// Text helpers of the .seria format: lines with CRLF or LF ends, key=value splitting, and the
// conversions between value text and numbers that every property kind and record reader shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ios>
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
// "true" or "false" exactly; false for any other text, which leaves the result untouched.
inline bool parse_bool(std::string_view text, bool& out) {
    if (text == "true")
        out = true;
    else if (text == "false")
        out = false;
    else
        return false;
    return true;
}

// The file being read, named in the "ERROR: " lines of values that could not be read and were passed
// over (the field keeps its value and the read goes on). A reader of a file holds one for the time of
// its read; reads nest, each thread has its own.
class SeriaSource {
  public:
    // A quiet source counts the values passed over without a line (a file told about before).
    explicit SeriaSource(std::string path, bool quiet = false);
    ~SeriaSource();
    SeriaSource(const SeriaSource&) = delete;
    SeriaSource& operator=(const SeriaSource&) = delete;

    // How many values of this file were passed over.
    int passed_over() const { return m_passed_over; }
    static SeriaSource* current();

  private:
    friend void report_passed_over(std::istream&, const std::string&, const std::string&, const char*,
                                   const char*);
    // The number of the line that ends at the stream's position (1 for the first); 0 when the stream
    // cannot tell its position. Counts on from where the last call counted, so a file with many bad
    // values is still scanned once.
    long line_at(std::istream& in);

    std::string m_path;
    bool m_quiet = false;
    SeriaSource* m_outer = nullptr;
    int m_passed_over = 0;
    const std::istream* m_counted_stream = nullptr;
    std::streamoff m_counted_to = 0;
    long m_counted_lines = 0;
    bool m_counted_ends_line = true;
};

// Logs a value that could not be read, with the current file and line, and counts it for the file:
// "ERROR: <file>, line <n>: <key>=<value> is <what>; <key> keeps its value." `object` names the
// object's class when no file is being read.
void report_passed_over(std::istream& in, const std::string& key, const std::string& value, const char* what,
                        const char* object);
