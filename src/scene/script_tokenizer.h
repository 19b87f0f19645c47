// Tokenizer of the resource script: numbers, strings, keywords and identifiers, with line
// counting and one token of put-back.
#pragma once

#include "engine/engine.h"

#include <string>

// Token codes.
enum : int {
    TTEND = 1,
    TTNUMBER = 2,
    TTSTRING = 3,
    TTBOOL = 4,
    TTEQUALS = 5,
    TTSEPARATOR = 6,
    TTCOMMA = 7,
    TTOPENBLOCK = 8,
    TTCLOSEBLOCK = 9,

    TTRES_INCLUDE = 11,
    TTRES_RESOURCE = 12,
    TTRES_TEXTURE = 13,
    TTRES_SOUND = 14,
    TTRES_MUSIC = 15,
    TTRES_STREAM = 16,
    TTRES_TARGET = 17,
    TTRES_SPRITE = 18,
    TTRES_ANIMATION = 19,
    TTRES_FONT = 20,
    TTRES_PARTICLE = 21,
    TTRES_DISTORTION = 22,

    TTPAR_FILENAME = 25,
    TTPAR_RESGROUP = 26,
    TTPAR_SIZE = 27,
    TTPAR_ZBUFFER = 28,
    TTPAR_TEXTURE = 29,
    TTPAR_RECT = 30,
    TTPAR_HOTSPOT = 31,
    TTPAR_BLENDMODE = 32,
    TTPAR_COLOR = 33,
    TTPAR_ZORDER = 34,
    TTPAR_FLIP = 35,
    TTPAR_SCALE = 36,
    TTPAR_ROTATION = 37,
    TTPAR_FRAMES = 38,
    TTPAR_FPS = 39,
    TTPAR_MODE = 40,
    TTPAR_TRACKING = 41,
    TTPAR_SPRITE = 42,
    TTPAR_MESH = 43,

    TTCON_COLORMUL = 46,
    TTCON_COLORADD = 47,
    TTCON_ALPHABLND = 48,
    TTCON_ALPHAADD = 49,
    TTCON_ZWRITE = 50,
    TTCON_NOZWRITE = 51,
    TTCON_FORWARD = 52,
    TTCON_REVERSE = 53,
    TTCON_PINGPONG = 54,
    TTCON_NOPINGPONG = 55,
    TTCON_LOOP = 56,
    TTCON_NOLOOP = 57,
    TTCON_CIRCLE = 58,
    TTCON_RECT = 59,
    TTCON_ALPHA = 60,
};

class ScriptTokenizer {
  public:
    // Longest token text kept; longer tokens are cut and reported once.
    static constexpr size_t MAX_TOKEN = 127;

    // The tokenizer reads `text` (copied) of the script called `name`.
    ScriptTokenizer(const char* name, const char* text, size_t size);
    ~ScriptTokenizer();
    ScriptTokenizer(const ScriptTokenizer&) = delete;
    ScriptTokenizer& operator=(const ScriptTokenizer&) = delete;

    // Reads the next token and gives its code.
    int get_token();
    // Moves back to where the last token began, so the next call reads it again.
    void put_back();

    int tokentype() const { return m_token; }
    const char* tkn_string() const { return m_text.c_str(); }
    // Decimal values of the token text; out-of-range numbers are clamped.
    int tkn_int() const;
    float tkn_float() const;
    // True exactly when the token text begins with "t".
    bool tkn_bool() const { return !m_text.empty() && m_text[0] == 't'; }
    // Hex digits of the token text: "0"-"9", "a"-"f", "A"-"F"; later letters count 15; the
    // value keeps its low 32 bits; the first character that is not a digit or letter ends it.
    uint32_t tkn_hex() const;

    bool token_is_keyword() const { return m_token >= TTRES_INCLUDE && m_token <= TTRES_DISTORTION; }
    bool token_is_res_kind() const { return m_token >= TTRES_RESOURCE && m_token <= TTRES_DISTORTION; }
    bool token_is_param() const { return m_token >= TTPAR_FILENAME && m_token <= TTPAR_MESH; }

    const char* name() const { return m_name.c_str(); }
    int line() const { return m_line; }

    // One line in the engine's log: "<script>, line <n>: <prefix>'<token>'<suffix>"; an empty
    // token shows as "<EOF>".
    // With `broken`, the script is broken at this place: the line goes to the game's error log too, as
    // an "ERROR: " line; a notice (a script included twice) stays in the engine's log.
    void script_error(const char* prefix, const char* suffix, bool broken = true);

  private:
    Engine* m_engine = nullptr;
    std::string m_name;
    std::string m_script; // the text, with a terminating zero
    const char* m_cursor = nullptr;
    const char* m_token_start = nullptr;
    const char* m_reported_long = nullptr; // start of the last cut token already reported
    int m_token = 0;
    std::string m_text;
    int m_line = 1;

    void take(const char* begin, const char* end, int code);
};
