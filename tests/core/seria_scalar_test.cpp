/*
 * Tests the scalar side of the text format from the bottom up: formatting and parsing single
 * numbers, splitting lines and keys, then whole objects written with to_text and read back with
 * from_text or load_object. The object tests mostly use Scalars, whose fields start from known
 * defaults, so a field that was skipped can be told from one that was read. A test that expects
 * log lines opens a TempLog first. Its errors() gives only what was logged since the previous
 * call, so each read also clears the way for the next check.
 */
#include "core/seria.h"
#include "seria_support.h"

#include <gtest/gtest.h>

namespace seria_scalar_test {

// Six significant digits are kept, so 1234567 rounds to 1.23457e+006 while 123456 is still written
// in full. Exponent form begins at a million and below 0.0001, and its exponent is padded to three
// digits whatever the platform's own printf does.
TEST(SeriaText, FloatsWrittenWithThreeExponentDigits) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{1000000.0f, "1e+006"},
                 {0.1f, "0.1"},
                 {0.75f, "0.75"},
                 {10.0f, "10"},
                 {-0.0001f, "-0.0001"},
                 {1.5e-5f, "1.5e-005"},
                 {123456.0f, "123456"},
                 {1234567.0f, "1.23457e+006"},
                 {0.0f, "0"},
                 {3e38f, "3e+038"}};
    for (const Case& c : cases) EXPECT_EQ(format_float(c.value), c.text) << c.value;
}

// Empty text is a valid zero, not an error. The variables hold nonzero values before those calls,
// so a parser that returned Ok without storing anything would fail here.
TEST(SeriaText, NumbersReadInBothExponentFormsAndWrap) {
    float f = -1;
    EXPECT_EQ(parse_float("1e+006", f), ValueParse::Ok);
    EXPECT_EQ(f, 1000000.0f);
    EXPECT_EQ(parse_float("1e+06", f), ValueParse::Ok);
    EXPECT_EQ(f, 1000000.0f);
    EXPECT_EQ(parse_float("  -2.5 ", f), ValueParse::Ok);
    EXPECT_EQ(f, -2.5f);
    EXPECT_EQ(parse_float("", f), ValueParse::Ok);
    EXPECT_EQ(f, 0.0f);

    int i = -1;
    // 2147483651 is 2^31 + 3, too big for a signed int but within 32 bits. It is stored by bit
    // pattern as 0x80000003, which lets class codes with the top bit set be written unsigned.
    EXPECT_EQ(parse_int32("2147483651", i), ValueParse::Ok);
    EXPECT_EQ(unsigned(i), 0x80000003u);
    EXPECT_EQ(parse_int32("", i), ValueParse::Ok);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(parse_int32(" +42", i), ValueParse::Ok);
    EXPECT_EQ(i, 42);
    std::uint64_t m = 0;
    EXPECT_EQ(parse_uint64("18446744073709551615", m), ValueParse::Ok);
    EXPECT_EQ(m, ~std::uint64_t(0));
    std::int64_t l = 0;
    EXPECT_EQ(parse_int64("-9000000000", l), ValueParse::Ok);
    EXPECT_EQ(l, -9000000000LL);
}

// A number its type cannot hold, signed or unsigned, is refused and leaves the value as it was: it
// never wraps into another number.
TEST(SeriaText, IntegersPastTheirTypeAreRefused) {
    // Each column is the result for one target type. The 32-bit parser takes -2^31 to 2^32-1, and
    // both 64-bit parsers take -2^63 to 2^64-1, so signed and unsigned spellings of the same bits
    // are accepted by either.
    struct Case {
        const char* text;
        ValueParse i32, i64, u64;
    } cases[] = {
        {"2147483647", ValueParse::Ok, ValueParse::Ok, ValueParse::Ok},
        {"4294967295", ValueParse::Ok, ValueParse::Ok, ValueParse::Ok}, // an unsigned class code
        {"-2147483648", ValueParse::Ok, ValueParse::Ok, ValueParse::Ok},
        {"4294967296", ValueParse::OutOfRange, ValueParse::Ok, ValueParse::Ok},
        {"-2147483649", ValueParse::OutOfRange, ValueParse::Ok, ValueParse::Ok},
        {"99999999999", ValueParse::OutOfRange, ValueParse::Ok, ValueParse::Ok},
        {"-9223372036854775808", ValueParse::OutOfRange, ValueParse::Ok, ValueParse::Ok},
        {"-9223372036854775809", ValueParse::OutOfRange, ValueParse::OutOfRange, ValueParse::OutOfRange},
        {"18446744073709551615", ValueParse::OutOfRange, ValueParse::Ok, ValueParse::Ok},
        {"18446744073709551616", ValueParse::OutOfRange, ValueParse::OutOfRange, ValueParse::OutOfRange},
        {"99999999999999999999999", ValueParse::OutOfRange, ValueParse::OutOfRange, ValueParse::OutOfRange},
        {"12x", ValueParse::Junk, ValueParse::Junk, ValueParse::Junk},
    };
    for (const Case& c : cases) {
        // 7 is none of the numbers in the table, so finding it afterwards proves that a refused
        // parse did not touch its output.
        int i = 7;
        std::int64_t l = 7;
        std::uint64_t u = 7;
        EXPECT_EQ(parse_int32(c.text, i), c.i32) << c.text;
        EXPECT_EQ(parse_int64(c.text, l), c.i64) << c.text;
        EXPECT_EQ(parse_uint64(c.text, u), c.u64) << c.text;
        if (c.i32 != ValueParse::Ok) {
            EXPECT_EQ(i, 7) << c.text;
        }
        if (c.i64 != ValueParse::Ok) {
            EXPECT_EQ(l, 7) << c.text;
        }
        if (c.u64 != ValueParse::Ok) {
            EXPECT_EQ(u, 7u) << c.text;
        }
    }
    int i = 0;
    ASSERT_EQ(parse_int32("4294967295", i), ValueParse::Ok);
    // 4294967295 has all 32 bits set, which reads as -1 in a signed int.
    EXPECT_EQ(i, -1);
}

TEST(SeriaText, LinesEndWithCrlfOrLf) {
    // The three lines end in CRLF, in a bare LF and at the end of the stream. The unterminated
    // last line still counts as Ok, and End comes only from the call after it.
    std::istringstream in("{\r\nab=c\nlast", std::ios::binary);
    std::string line;
    ASSERT_EQ(read_line(in, line), LineRead::Ok);
    EXPECT_EQ(line, "{");
    ASSERT_EQ(read_line(in, line), LineRead::Ok);
    EXPECT_EQ(line, "ab=c");
    ASSERT_EQ(read_line(in, line), LineRead::Ok);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(read_line(in, line), LineRead::End);

    // The split is at the first separator, so a value may itself contain '='. The key string is
    // cut down in place. Without a separator the function returns false and value keeps what it
    // held, here "a=b" from the call before.
    std::string key = "m_text=a=b", value = "kept";
    EXPECT_TRUE(split_key_value(key, '=', value));
    EXPECT_EQ(key, "m_text");
    EXPECT_EQ(value, "a=b");
    std::string bare = "}";
    EXPECT_FALSE(split_key_value(bare, '=', value));
    EXPECT_EQ(value, "a=b");
}

TEST(SeriaObject, ScalarsWriteInDeclarationOrderAndReadBack) {
    TempLog log;
    Scalars a;
    // The values are picked to strain the format: an id beyond 32 bits, a mask with every bit set,
    // a float in exponent form, and a string with both '=' and a trailing space, which must come
    // back unchanged.
    a.m_count = -12;
    a.m_id = -5000000000LL;
    a.m_mask = 0xffffffffffffffffull;
    a.m_flag = true;
    a.m_x = 1000000.0f;
    a.m_text = "Knight=Sir ";
    const std::string text = to_text(a);
    EXPECT_EQ(text,
              "{\r\nm_classname=Scalars\r\nm_code=1048579\r\nm_count=-12\r\nm_iId=-5000000000\r\n"
              "m_lockbit=18446744073709551615\r\nm_flag=true\r\nm_x=1e+006\r\nm_text=Knight=Sir \r\n}\r\n");

    Scalars b;
    ASSERT_TRUE(from_text(b, text));
    EXPECT_EQ(b.m_count, -12);
    EXPECT_EQ(b.m_id, -5000000000LL);
    EXPECT_EQ(b.m_mask, a.m_mask);
    EXPECT_TRUE(b.m_flag);
    EXPECT_EQ(b.m_x, 1000000.0f);
    EXPECT_EQ(b.m_text, "Knight=Sir ");
    EXPECT_EQ(to_text(b), text);
    EXPECT_EQ(log.errors(), "");

    // The same text with LF line ends reads the same.
    std::string lf = text;
    // Each pass searches again from the start, since erase shifts the rest of the string, and the
    // loop ends when no '\r' is left.
    for (std::size_t at; (at = lf.find('\r')) != std::string::npos;) lf.erase(at, 1);
    Scalars c;
    ASSERT_TRUE(from_text(c, lf));
    EXPECT_EQ(to_text(c), text);
}

TEST(SeriaObject, MissingKeysKeepTheirValuesAndBoolsAreTrueOrFalse) {
    TempLog log;
    // Only "true" and "false" are bools; any other spelling is logged once and the field keeps its
    // value, whichever it was, and the rest of the object is read.
    struct Case {
        const char* flag;
        bool readable;
        bool expect;
    } cases[] = {{"true", true, true},   {"false", true, false},  {"True", false, false},
                 {"TRUE", false, false}, {"1", false, false},     {"0", false, false},
                 {"yes", false, false},  {"true ", false, false}, {" false", false, false},
                 {"", false, false},     {"tru", false, false}};
    // Every spelling runs with the field starting as false and as true. With one start value
    // alone, a refused flag could look right merely because the default matched.
    for (const Case& c : cases)
        for (bool before : {false, true}) {
            Scalars s;
            s.m_flag = before;
            // The unknown key is passed over without a log line, and m_count comes after the flag
            // so that reading 9 shows the object was read to its end. m_text is absent and must
            // stay "default".
            ASSERT_TRUE(from_text(s, std::string("{\nm_classname=Scalars\nm_flag=") + c.flag +
                                         "\nm_unknown=1\nm_count=9\n}\n"));
            EXPECT_EQ(s.m_flag, c.readable ? c.expect : before) << '"' << c.flag << '"';
            EXPECT_EQ(s.m_count, 9);
            EXPECT_EQ(s.m_text, "default");
            // Fetched once into a local because a second call would no longer return these lines.
            const std::string errors = log.errors();
            if (c.readable)
                EXPECT_EQ(errors, "") << c.flag;
            else
                EXPECT_EQ(test_support::strip_stamps(errors),
                          std::string("ERROR: Deser of Scalars: m_flag=") + c.flag +
                              " is neither true nor false; m_flag keeps its value.\n")
                    << c.flag;
        }
    // A key given twice takes its last value.
    Scalars s;
    ASSERT_TRUE(from_text(s, "{\nm_classname=Scalars\nm_count=1\nm_count=2\n}"));
    EXPECT_EQ(s.m_count, 2);
    EXPECT_EQ(log.errors(), "");
}

TEST(SeriaObject, AnUnreadableBoolInAFileNamesTheFileAndItsLine) {
    TempLog log;
    // CRLF and LF lines, the bad values on lines 4 and 7, the last without a line end.
    TempLog::write_file("flags.seria", "{\r\nm_classname=Scalars\r\nm_count=3\r\nm_flag=yes\r\nm_x=2\n"
                                       "m_text=t\nm_flag=On\n}");
    Scalars s;
    s.m_flag = true;
    // Starts at -1 so that the count is seen to be written by load_object, even when it is 0.
    int passed_over = -1;
    // Unreadable values do not make the load fail: it returns true and reports them only through
    // the count and the log.
    ASSERT_TRUE(load_object(&s, "flags.seria", &passed_over));
    EXPECT_EQ(passed_over, 2);
    EXPECT_TRUE(s.m_flag);
    EXPECT_EQ(s.m_count, 3);
    EXPECT_EQ(s.m_x, 2.0f);
    EXPECT_EQ(s.m_text, "t");
    EXPECT_EQ(test_support::strip_stamps(log.errors()),
              "ERROR: flags.seria, line 4: m_flag=yes is neither true nor false; m_flag keeps its value.\n"
              "ERROR: flags.seria, line 7: m_flag=On is neither true nor false; m_flag keeps its value.\n");
    // A clean file counts none.
    TempLog::write_file("flags.seria", "{\nm_classname=Scalars\nm_flag=false\n}\n");
    ASSERT_TRUE(load_object(&s, "flags.seria", &passed_over));
    // The count belongs to one load: it is set to 0 here, not added to the 2 from before.
    EXPECT_EQ(passed_over, 0);
    EXPECT_FALSE(s.m_flag);
    EXPECT_EQ(log.errors(), "");
}

// The object already exists with its class, so a differing code or name in the text is logged and
// ignored while the other keys are still read. Had 31 (0x1f) been taken, is_a(&s, 0x1f) would be
// true; with 0x100003 only the bits 3 match.
TEST(SeriaObject, ClassCodeFromTheFileNeverReplacesTheConstructedOne) {
    TempLog log;
    Scalars s;
    ASSERT_TRUE(from_text(s, "{\nm_classname=Scalars\nm_code=31\nm_classname=Body\nm_count=3\n}\n"));
    EXPECT_EQ(s.m_code, Scalars::CODE);
    EXPECT_EQ(s.m_classname, "Scalars");
    EXPECT_FALSE(is_a(&s, 0x1f));
    EXPECT_EQ(s.m_count, 3);
    std::string errors = log.errors();
    EXPECT_NE(
        errors.find("ERROR: Deser of Scalars: the script gives m_code 31, the class code 1048579 is kept."),
        std::string::npos)
        << errors;
    EXPECT_NE(errors.find("the script names the class Body"), std::string::npos) << errors;
}

TEST(SeriaObject, ClassTestsAreMaskTests) {
    IObject creature, node;
    // A class matches when all bits of the asked code are set: 0x3f & 0x1f is 0x1f, a match, but
    // 0x7 & 0x1f is only 0x7. A null object belongs to no class.
    creature.m_code = 0x3f;
    node.m_code = 0x7;
    EXPECT_TRUE(is_a(&creature, 0x1f));
    EXPECT_FALSE(is_a(&node, 0x1f));
    EXPECT_TRUE(is_a(&node, 3));
    EXPECT_FALSE(is_a(nullptr, 1));
    ISerializable plain;
    EXPECT_EQ(to_text(plain), "{\r\nm_classname=ISerializable\r\nm_code=3\r\n}\r\n");
}

TEST(SeriaObject, CopyGetsItsOwnDescriptors) {
    TempLog log;
    auto* a = new Scalars;
    a->m_count = 77;
    a->m_text = "copied";
    Scalars b(*a);
    delete a; // the copy's descriptors must not point into the deleted object
    EXPECT_EQ(b.m_count, 77);
    // Changed after the copy, so the text shows 78 only if b's descriptor points at b's own field.
    b.m_count = 78;
    EXPECT_NE(to_text(b).find("m_count=78\r\n"), std::string::npos);
    EXPECT_NE(to_text(b).find("m_text=copied\r\n"), std::string::npos);

    Scalars c;
    ASSERT_TRUE(c.copy_properties(b));
    EXPECT_EQ(to_text(c), to_text(b));
    ISerializable other;
    // Copying between different classes is refused with false.
    EXPECT_FALSE(c.copy_properties(other));
}

} // namespace seria_scalar_test
