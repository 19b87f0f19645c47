/*
 * Cuts resource-script text into tokens by walking one cursor over a private copy. get_token skips
 * blanks and ';' comments, then tries a number, a quoted string, a keyword and last a bare word,
 * and take stores the text and code. The tkn_ methods convert that stored text, so call them
 * before the next get_token replaces it.
 */
#include "scene/script_tokenizer.h"

#include "core/log.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
struct Keyword {
    const char* text;
    int code;
};

// Tried in this order; a keyword matches as a prefix of the text at the cursor.
constexpr Keyword k_keywords[] = {
    {"=", TTEQUALS},
    {":", TTSEPARATOR},
    {",", TTCOMMA},
    {"{", TTOPENBLOCK},
    {"}", TTCLOSEBLOCK},
    {"true", TTBOOL},
    {"false", TTBOOL},

    {"Include", TTRES_INCLUDE},
    {"Resource", TTRES_RESOURCE},
    {"Texture", TTRES_TEXTURE},
    {"Sound", TTRES_SOUND},
    {"Music", TTRES_MUSIC},
    {"Stream", TTRES_STREAM},
    {"Target", TTRES_TARGET},
    {"Sprite", TTRES_SPRITE},
    {"Animation", TTRES_ANIMATION},
    {"Font", TTRES_FONT},
    {"Particle", TTRES_PARTICLE},
    {"Distortion", TTRES_DISTORTION},

    {"filename", TTPAR_FILENAME},
    {"resgroup", TTPAR_RESGROUP},
    {"size", TTPAR_SIZE},
    {"zbuffer", TTPAR_ZBUFFER},
    {"texture", TTPAR_TEXTURE},
    {"rect", TTPAR_RECT},
    {"hotspot", TTPAR_HOTSPOT},
    {"blendmode", TTPAR_BLENDMODE},
    {"color", TTPAR_COLOR},
    {"zorder", TTPAR_ZORDER},
    {"flip", TTPAR_FLIP},
    {"scale", TTPAR_SCALE},
    {"rotation", TTPAR_ROTATION},
    {"frames", TTPAR_FRAMES},
    {"fps", TTPAR_FPS},
    {"mode", TTPAR_MODE},
    {"tracking", TTPAR_TRACKING},
    {"sprite", TTPAR_SPRITE},
    {"mesh", TTPAR_MESH},

    {"COLORMUL", TTCON_COLORMUL},
    {"COLORADD", TTCON_COLORADD},
    {"ALPHABLEND", TTCON_ALPHABLND},
    {"ALPHAADD", TTCON_ALPHAADD},
    {"ZWRITE", TTCON_ZWRITE},
    {"NOZWRITE", TTCON_NOZWRITE},
    {"FORWARD", TTCON_FORWARD},
    {"REVERSE", TTCON_REVERSE},
    {"PINGPONG", TTCON_PINGPONG},
    {"NOPINGPONG", TTCON_NOPINGPONG},
    {"LOOP", TTCON_LOOP},
    {"NOLOOP", TTCON_NOLOOP},
    {"CIRCLE", TTCON_CIRCLE},
    {"RECT", TTCON_RECT},
    {"ALPHA", TTCON_ALPHA},
};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool ends_identifier(char c) {
    return c == 0 || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == '=' || c == '{' ||
           c == '}' || c == ':';
}
} // namespace

ScriptTokenizer::ScriptTokenizer(const char* name, const char* text, size_t size) {
    m_engine = engine_create(ENGINE_VERSION);
    m_name = name ? name : "";
    m_script.assign(text ? text : "", text ? size : 0);
    // The cursor points into m_script, which must not change from here on. Its terminating zero is
    // what stops the scanning loops, so a zero byte inside the text ends the script early.
    m_cursor = m_script.c_str();
    m_token_start = m_cursor;
}

ScriptTokenizer::~ScriptTokenizer() {
    if (m_engine) m_engine->release();
}

void ScriptTokenizer::take(const char* begin, const char* end, int code) {
    size_t len = size_t(end - begin);
    // Only the stored text is cut. get_token has already moved the cursor past the whole token, so
    // the tail is not read as another one.
    if (len > MAX_TOKEN) {
        m_text.assign(begin, MAX_TOKEN);
        m_token = code;
        // A token that was put back and read again starts at the same address, so it is reported
        // once.
        if (m_reported_long != begin) {
            m_reported_long = begin;
            script_error("Token ", " is longer than 127 characters and was cut.");
        }
    } else {
        m_text.assign(begin, len);
    }
    m_token = code;
}

int ScriptTokenizer::get_token() {
    const char* p = m_cursor;
    for (;;) {
        if (*p == ' ' || *p == '\t' || *p == '\r') {
            ++p;
        } else if (*p == '\n') {
            ++p;
            ++m_line;
        } else if (*p == ';') {
            while (*p && *p != '\n') ++p;
        } else {
            break;
        }
    }
    // Recorded after the blanks, so put_back returns to the token itself and the line breaks
    // before it are not counted twice.
    m_token_start = p;

    if (*p == 0) {
        // The cursor stays on the terminator, so further calls keep giving TTEND.
        m_cursor = p;
        m_token = TTEND;
        m_text.clear();
        return m_token;
    }

    if (is_digit(*p) || *p == '.' || *p == '-') {
        // Takes any run of digits, dots and minus signs without checking its form; the conversions
        // read the valid front part, so 1-2 becomes 1.
        const char* q = p;
        while (is_digit(*q) || *q == '.' || *q == '-') ++q;
        m_cursor = q;
        take(p, q, TTNUMBER);
        return m_token;
    }

    if (*p == '"') {
        const char* begin = p + 1;
        const char* q = begin;
        while (*q && *q != '"' && *q != '\r' && *q != '\n') ++q;
        m_cursor = *q ? q + 1 : q;
        take(begin, q, TTSTRING);
        return m_token;
    }

    // Prefix matching needs ALPHABLEND and ALPHAADD listed before ALPHA. It also splits a bare
    // word that begins with a keyword: flipper gives flip, then per. Quoted names are not
    // affected.
    for (const Keyword& k : k_keywords) {
        size_t len = std::strlen(k.text);
        if (std::strncmp(p, k.text, len) == 0) {
            m_cursor = p + len;
            take(p, p + len, k.code);
            return m_token;
        }
    }

    // Takes at least one character, since the blanks, the end and the punctuation that stop a word
    // were all handled above; without that the cursor could stand still.
    const char* q = p;
    while (!ends_identifier(*q)) ++q;
    m_cursor = q;
    take(p, q, TTSTRING);
    return m_token;
}

void ScriptTokenizer::put_back() {
    // Goes back one token only: a second call in a row changes nothing. The stored text and code
    // remain those of the token put back.
    m_cursor = m_token_start;
}

int ScriptTokenizer::tkn_int() const {
    errno = 0;
    // Stops at the first character that is not part of a whole number, so 12.9 gives 12, and text
    // without digits gives 0. Values beyond the range of int are held at its limits.
    long v = std::strtol(m_text.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

float ScriptTokenizer::tkn_float() const {
    double v = std::strtod(m_text.c_str(), nullptr);
    if (std::isnan(v)) return 0.0f;
    // Held just inside the range of float, so the narrowing below cannot overflow.
    if (v > 3.0e38) return 3.0e38f;
    if (v < -3.0e38) return -3.0e38f;
    return float(v);
}

uint32_t ScriptTokenizer::tkn_hex() const {
    uint32_t value = 0;
    // Letters past F count as 15, so 1G gives 1 * 16 + 15 = 31. Any other character ends the
    // number, and beyond eight digits the leading ones are shifted out.
    for (char c : m_text) {
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = uint32_t(c - 'A' + 10);
        else if ((c >= 'g' && c <= 'z') || (c >= 'G' && c <= 'Z'))
            digit = 15;
        else
            break;
        value = value * 16 + digit;
    }
    return value;
}

void ScriptTokenizer::script_error(const char* prefix, const char* suffix, bool broken) {
    // Empty text is shown as <EOF>, which covers the end of the script but also an empty quoted
    // string.
    const char* text = m_text.empty() ? "<EOF>" : m_text.c_str();
    if (broken)
        Log::write(0, 3, "ERROR: %s, line %d: %s'%.80s'%s", m_name.c_str(), m_line, prefix, text, suffix);
    if (!m_engine) return;
    m_engine->system_log("%s, line %d: %s'%s'%s", m_name.c_str(), m_line, prefix, text, suffix);
}
