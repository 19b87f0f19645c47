/*
 * Translates keyboard input and text into Windows conventions: physical key positions become
 * virtual-key codes, those codes become display names, and UTF-8 becomes single-byte Windows-1251.
 * The key half and the text half are independent. A code from vk_from_scancode can go straight to
 * vk_name, and utf8_to_cp1251 decodes each sequence itself, then asks cp1251_from_codepoint for
 * the byte. In both halves 0 means "no equivalent". No function keeps state between calls; the
 * tables are constant.
 */
#include "engine/input_keys.h"

#include <SDL2/SDL_scancode.h>

// The range tests work because SDL numbers these keys consecutively, so an offset from the first
// key carries over to the virtual-key codes. SDL_SCANCODE_C is 2 past A and gives 'C', 0x43.
int vk_from_scancode(int sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
    // SDL places 0 after 9, while ASCII places it before 1. Extending the range above to cover it
    // would give ':' instead of '0'. Keypad 0 has its own case below for the same reason.
    if (sc == SDL_SCANCODE_0) return '0';
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 0x70 + (sc - SDL_SCANCODE_F1);
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return 0x61 + (sc - SDL_SCANCODE_KP_1);
    switch (sc) {
    case SDL_SCANCODE_KP_0:
        return 0x60;
    case SDL_SCANCODE_RETURN:
        return 0x0D;
    // Both Enter keys give 0x0D, so a caller can't tell them apart by the code.
    case SDL_SCANCODE_KP_ENTER:
        return 0x0D;
    case SDL_SCANCODE_ESCAPE:
        return 0x1B;
    case SDL_SCANCODE_BACKSPACE:
        return 0x08;
    case SDL_SCANCODE_TAB:
        return 0x09;
    case SDL_SCANCODE_SPACE:
        return 0x20;
    case SDL_SCANCODE_MINUS:
        return 0xBD;
    case SDL_SCANCODE_EQUALS:
        return 0xBB;
    case SDL_SCANCODE_LEFTBRACKET:
        return 0xDB;
    case SDL_SCANCODE_RIGHTBRACKET:
        return 0xDD;
    case SDL_SCANCODE_BACKSLASH:
        return 0xDC;
    case SDL_SCANCODE_SEMICOLON:
        return 0xBA;
    case SDL_SCANCODE_APOSTROPHE:
        return 0xDE;
    case SDL_SCANCODE_GRAVE:
        return 0xC0;
    case SDL_SCANCODE_COMMA:
        return 0xBC;
    case SDL_SCANCODE_PERIOD:
        return 0xBE;
    case SDL_SCANCODE_SLASH:
        return 0xBF;
    case SDL_SCANCODE_CAPSLOCK:
        return 0x14;
    case SDL_SCANCODE_PRINTSCREEN:
        return 0x2C;
    case SDL_SCANCODE_SCROLLLOCK:
        return 0x91;
    case SDL_SCANCODE_PAUSE:
        return 0x13;
    case SDL_SCANCODE_INSERT:
        return 0x2D;
    case SDL_SCANCODE_HOME:
        return 0x24;
    case SDL_SCANCODE_PAGEUP:
        return 0x21;
    case SDL_SCANCODE_DELETE:
        return 0x2E;
    case SDL_SCANCODE_END:
        return 0x23;
    case SDL_SCANCODE_PAGEDOWN:
        return 0x22;
    case SDL_SCANCODE_RIGHT:
        return 0x27;
    case SDL_SCANCODE_LEFT:
        return 0x25;
    case SDL_SCANCODE_DOWN:
        return 0x28;
    case SDL_SCANCODE_UP:
        return 0x26;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return 0x90;
    case SDL_SCANCODE_KP_DIVIDE:
        return 0x6F;
    case SDL_SCANCODE_KP_MULTIPLY:
        return 0x6A;
    case SDL_SCANCODE_KP_MINUS:
        return 0x6D;
    case SDL_SCANCODE_KP_PLUS:
        return 0x6B;
    case SDL_SCANCODE_KP_PERIOD:
        return 0x6E;
    case SDL_SCANCODE_APPLICATION:
        return 0x5D;
    // Left and right Ctrl, Shift and Alt merge into one code per pair, whereas the two GUI keys
    // stay distinct.
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return 0x11;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return 0x10;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return 0x12;
    case SDL_SCANCODE_LGUI:
        return 0x5B;
    case SDL_SCANCODE_RGUI:
        return 0x5C;
    default:
        return 0;
    }
}

const char* vk_name(int vk) {
    // The index is the virtual-key code, so entries must keep their positions. Each trailing hex
    // mark gives the code of the first entry in its group, not of the entry beside it. The strings
    // are literals, so callers may keep the returned pointer and must not free it.
    static const char* const names[124] = {
        "",
        "Left Mouse",
        "Right Mouse",
        "Cancel",
        "Middle Mouse",
        "",
        "",
        "", // 0x00
        "Backspace",
        "Tab",
        "",
        "",
        "Clear",
        "Enter",
        "",
        "", // 0x08
        "Shift",
        "Ctrl",
        "Alt",
        "Pause",
        "Caps Lock",
        "",
        "",
        "", // 0x10
        "",
        "",
        "",
        "Escape",
        "",
        "",
        "",
        "", // 0x18
        "Space",
        "Page Up",
        "Page Down",
        "End",
        "Home",
        "Left",
        "Up",
        "Right", // 0x20
        "Down",
        "Select",
        "",
        "",
        "Print Screen",
        "Insert",
        "Delete",
        "Help", // 0x28
        "0",
        "1",
        "2",
        "3",
        "4",
        "5",
        "6",
        "7", // 0x30
        "8",
        "9",
        "",
        "",
        "",
        "",
        "",
        "", // 0x38
        "",
        "A",
        "B",
        "C",
        "D",
        "E",
        "F",
        "G", // 0x40
        "H",
        "I",
        "J",
        "K",
        "L",
        "M",
        "N",
        "O", // 0x48
        "P",
        "Q",
        "R",
        "S",
        "T",
        "U",
        "V",
        "W", // 0x50
        "X",
        "Y",
        "Z",
        "Left Win",
        "Right Win",
        "Menu",
        "",
        "", // 0x58
        "Numpad 0",
        "Numpad 1",
        "Numpad 2",
        "Numpad 3",
        "Numpad 4",
        "Numpad 5",
        "Numpad 6",
        "Numpad 7",
        "Numpad 8",
        "Numpad 9",
        "Numpad *",
        "Numpad +",
        "",
        "Numpad -",
        "Numpad .",
        "Numpad /",
        "F1",
        "F2",
        "F3",
        "F4",
        "F5",
        "F6",
        "F7",
        "F8", // 0x70
        "F9",
        "F10",
        "F11",
        "F12", // 0x78
    };
    // Codes above 123 get an empty name even when vk_from_scancode produces them, such as 0xBD for
    // minus.
    if (vk < 0 || vk > 123) return "";
    return names[vk];
}

int cp1251_from_codepoint(uint32_t cp) {
    if (cp < 0x80) return int(cp);
    // This run of 64 letters maps in order onto 0xC0..0xFF: 0x42F is 0x1F past 0x410 and gives
    // 0xDF.
    if (cp >= 0x410 && cp <= 0x44F) return int(cp - 0x410 + 0xC0);
    // Bytes 0x80..0xBF: the code page's punctuation and the other Cyrillic letters.
    static const uint16_t high[64] = {
        0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
        0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
        0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
        0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
        0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};
    // The position gives the byte: 0x401 is at index 40, so it returns 0xA8. The 0x0000 entry
    // marks byte 0x98 as unassigned and can't match, because code point 0 has already returned
    // above.
    for (int i = 0; i < 64; ++i)
        if (high[i] == cp) return 0x80 + i;
    return 0;
}

std::string utf8_to_cp1251(std::string_view s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the ASCII test
        // without this cast.
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        size_t n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            n = 4;
        } else {
            // A stray continuation byte or an invalid lead byte costs one '?', and decoding
            // resumes at the next byte.
            out += '?';
            ++i;
            continue;
        }
        // The length is checked first, so the loop can't read past the end when the text stops
        // inside a sequence.
        bool ok = i + n <= s.size();
        for (size_t k = 1; ok && k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        int b = cp1251_from_codepoint(cp);
        // A well-formed character yields exactly one byte, so an unmapped three-byte one becomes a
        // single '?'. U+0000 also becomes '?', since its result of 0 looks like "no byte".
        out += b ? char(b) : '?';
        i += n;
    }
    return out;
}
