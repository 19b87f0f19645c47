#include "core/cp1251.h"

#include <gtest/gtest.h>

namespace cp1251_test {

TEST(Cp1251, ConvertsLatinCyrillicAndSigns) {
    struct Case {
        const char* utf8;
        const char* cp1251;
    } cases[] = {
        {"Hello, 1!", "Hello, 1!"},
        {"Привет", "\xCF\xF0\xE8\xE2\xE5\xF2"},
        {"АЯаяЁё", "\xC0\xDF\xE0\xFF\xA8\xB8"},
        {"№ «» — € ™", "\xB9 \xAB\xBB \x97 \x88 \x99"},
        {"ЄєІіЇїЎўҐґ", "\xAA\xBA\xB2\xB3\xAF\xBF\xA1\xA2\xA5\xB4"},
        {"日本", "??"},            // not in the code page
        {"a\xC3z", "a?z"},         // a broken sequence costs one byte
        {"\xF0\x9F\x98\x80", "?"}, // four bytes, one character
    };
    for (const Case& c : cases) EXPECT_EQ(utf8_to_cp1251(c.utf8), c.cp1251) << c.utf8;
}

TEST(Cp1251, EveryByteRoundTrips) {
    for (int b = 1; b < 256; ++b) { // text is zero-terminated: byte 0 never reaches the conversion
        std::string one(1, char(b));
        std::string utf8 = cp1251_to_utf8(one);
        if (b == 0x98) {
            EXPECT_EQ(utf8, "\xEF\xBF\xBD"); // the one unassigned byte
            continue;
        }
        EXPECT_EQ(utf8_to_cp1251(utf8), one) << b;
        EXPECT_EQ(unicode_to_cp1251(cp1251_to_unicode((unsigned char)b)), b);
    }
}

} // namespace cp1251_test
