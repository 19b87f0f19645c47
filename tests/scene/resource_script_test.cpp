/*
 * Feeds small scripts to the tokenizer and the resource manager and checks the tokens, the parsed
 * values, the resources made and the exact lines logged. The tokenizer tests run on strings in
 * memory. The manager tests first write scripts and pictures into a temporary folder, then
 * construct a ResourceManager, which parses the named script at once, and ask it for resources by
 * name. Since parse errors are logged during construction, the engine's log has to be redirected
 * before the manager is made. Files are loaded later, on a get or precache call, so a bad picture
 * shows up at the request and not at the parse.
 */
#include "scene/distortion_mesh.h"
#include "scene/font.h"
#include "scene/resource_manager.h"
#include "scene/script_tokenizer.h"
#include "scene/sprite.h"
#include "scene_support.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace resource_script_test {

using namespace scene_test;

namespace {
// Stops at TTEND without storing it, so an expected list ends with the last real token. The type
// and text are read after get_token() has advanced, because both describe the current token.
std::vector<std::pair<int, std::string>> tokens_of(const char* text) {
    ScriptTokenizer tz("t.script", text, std::strlen(text));
    std::vector<std::pair<int, std::string>> out;
    while (tz.get_token() != TTEND) out.emplace_back(tz.tokentype(), tz.tkn_string());
    return out;
}

// Binary mode keeps the line endings as they are in the file. A file that cannot be opened gives
// an empty string, not an error.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Follows the next pointers of one kind's list, so an entry counts whether or not its handle has
// been made yet. A kind without entries gives 0.
int count(const ResourceManager& rm, int kind) {
    int n = 0;
    for (ResourceEntry* e = rm.first(kind); e; e = e->next) ++n;
    return n;
}
} // namespace

// Compares type and text of the whole token list. Case matters: "Sprite" is the resource keyword,
// "sprite" the parameter. Among keywords with a common start the longer one has to win, or
// ALPHABLEND would come out as ALPHA and a rest. A semicolon inside a word belongs to the word and
// starts no comment there, and a line feed closes a string left open.
TEST(ScriptTokenizer, TokensAndKeywordPrefixes) {
    using T = std::vector<std::pair<int, std::string>>;
    struct Case {
        const char* text;
        T tokens;
    } cases[] = {
        {"Sprite \"a b\" { rect = 1.5, -2 }",
         {{TTRES_SPRITE, "Sprite"},
          {TTSTRING, "a b"},
          {TTOPENBLOCK, "{"},
          {TTPAR_RECT, "rect"},
          {TTEQUALS, "="},
          {TTNUMBER, "1.5"},
          {TTCOMMA, ","},
          {TTNUMBER, "-2"},
          {TTCLOSEBLOCK, "}"}}},
        // Keywords match as prefixes: "sprites" is the keyword sprite and the identifier s.
        {"sprites", {{TTPAR_SPRITE, "sprite"}, {TTSTRING, "s"}}},
        {"ALPHABLEND ALPHAADD ALPHA NOPINGPONG NOLOOP",
         {{TTCON_ALPHABLND, "ALPHABLEND"},
          {TTCON_ALPHAADD, "ALPHAADD"},
          {TTCON_ALPHA, "ALPHA"},
          {TTCON_NOPINGPONG, "NOPINGPONG"},
          {TTCON_NOLOOP, "NOLOOP"}}},
        // A number stops at the first letter.
        {"80FFFFFF", {{TTNUMBER, "80"}, {TTSTRING, "FFFFFF"}}},
        {"truecolor:x", {{TTBOOL, "true"}, {TTPAR_COLOR, "color"}, {TTSEPARATOR, ":"}, {TTSTRING, "x"}}},
        {"name;comment\n next", {{TTSTRING, "name;comment"}, {TTSTRING, "next"}}},
        {"; only a comment\n\"open string\nafter", {{TTSTRING, "open string"}, {TTSTRING, "after"}}},
        {"a\tb\r\nc", {{TTSTRING, "a"}, {TTSTRING, "b"}, {TTSTRING, "c"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(tokens_of(c.text), c.tokens) << c.text;
}

TEST(ScriptTokenizer, LinesAndPutBack) {
    HeadlessEngineScope engine;
    const char* text = "one\n; comment\n\n  two \"str\nthree\" four";
    ScriptTokenizer tz("t.script", text, std::strlen(text));
    tz.get_token();
    EXPECT_EQ(tz.line(), 1);
    tz.get_token();
    EXPECT_STREQ(tz.tkn_string(), "two");
    EXPECT_EQ(tz.line(), 4);
    // After put_back() the next get_token() gives "two" again instead of moving on to the string.
    tz.put_back();
    EXPECT_EQ(tz.get_token(), TTSTRING);
    EXPECT_STREQ(tz.tkn_string(), "two");
    tz.get_token();
    EXPECT_STREQ(tz.tkn_string(), "str");
    tz.get_token();
    EXPECT_STREQ(tz.tkn_string(), "three\""); // the line feed that ended the string is not counted
    EXPECT_EQ(tz.line(), 4);
    // This reads "four". The call after it finds the end, where the text is empty and not that of
    // the last token.
    tz.get_token();
    EXPECT_EQ(tz.get_token(), TTEND);
    EXPECT_STREQ(tz.tkn_string(), "");
}

TEST(ScriptTokenizer, Values) {
    struct Case {
        const char* token;
        uint32_t hex;
    } hex_cases[] = {
        {"FF00ff80", 0xFF00FF80u},
        {"0", 0},
        {"g", 15}, // letters past "f" count 15
        {"zZ", 0xFF},
        {"0xFF000000", 0xFF000000u},   // "x" counts 15; only the low 32 bits are kept
        {"123456789ABC", 0x56789ABCu}, // longer than 8 digits: the low 32 bits
        {"12-34", 0x12},               // a character that is neither digit nor letter ends the value
    };
    for (const Case& c : hex_cases) {
        // The quotes keep the piece together as one string token. Bare, a value such as 12-34 or
        // 80FFFFFF would be split where the number ends, and tkn_hex() would see just the first
        // part.
        std::string text = std::string("\"") + c.token + "\"";
        ScriptTokenizer tz("t", text.c_str(), text.size());
        tz.get_token();
        // Worked values: "zZ" is 15 * 16 + 15 = 0xFF. "0xFF000000" has the digits 0, 15, 15, 15
        // and six zeros, which make 0x0FFF000000; its low eight digits are FF000000.
        EXPECT_EQ(tz.tkn_hex(), c.hex) << c.token;
    }
    const char* text = "12 -3.5 99999999999 t f \"tx\"";
    ScriptTokenizer tz("t", text, std::strlen(text));
    tz.get_token();
    EXPECT_EQ(tz.tkn_int(), 12);
    tz.get_token();
    EXPECT_FLOAT_EQ(tz.tkn_float(), -3.5f);
    tz.get_token();
    // 99999999999 does not fit 32 bits; the value stops at the largest int and does not wrap
    // round.
    EXPECT_EQ(tz.tkn_int(), INT32_MAX);
    tz.get_token();
    EXPECT_TRUE(tz.tkn_bool());
    tz.get_token();
    EXPECT_FALSE(tz.tkn_bool());
    tz.get_token();
    EXPECT_TRUE(tz.tkn_bool()); // a bool is true when its text begins with "t"
}

TEST(ScriptTokenizer, LongTokensAreCutAndReported) {
    HeadlessEngineScope engine;
    TempGameDir dir{TempGameDir::without_game_log};
    EngineLog log(engine.get(), dir.file("engine.log"));
    std::string name(300, 'n');
    std::string text = "\"" + name + "\" next";
    ScriptTokenizer tz("long.script", text.c_str(), text.size());
    tz.get_token();
    // Of the 300 characters 127 are kept. The other 173 are consumed with the token, which is why
    // "next" follows below and not the tail of the name.
    EXPECT_EQ(std::strlen(tz.tkn_string()), 127u);
    tz.put_back();
    tz.get_token(); // read again: not reported twice
    tz.get_token();
    EXPECT_STREQ(tz.tkn_string(), "next");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"long.script, line 1: Token '" + name.substr(0, 127) +
                                                    "' is longer than 127 characters and was cut."});
}

// The order of the members matters. The log needs the running engine and a path in the folder, and
// its destructor calls the engine once more, so the engine is declared first and destroyed last.
struct ResourceFixture : ::testing::Test {
    HeadlessEngineScope engine;
    TempGameDir dir{TempGameDir::without_game_log};
    EngineLog log{engine.get(), dir.file("engine.log")};
};

TEST_F(ResourceFixture, EveryErrorGivesItsLine) {
    dir.write("errors.script", read_file(std::string(ZARVOLETH_FIXTURES) + "/scene/errors.script"));
    dir.png("t.png", 64, 32);
    ResourceManager rm("errors.script");
    std::vector<std::string> expected = {
        "errors.script, line 3: Resource 'a' of the same type already has been defined.",
        "errors.script, line 4: Base resource 'nobase' is not defined.",
        "errors.script, line 5: Unrecognized resource specificator 'bogus'.",
        "errors.script, line 6: Illegal resource syntax, 'rect' found; '{' expected.",
        "errors.script, line 7: Unsupported resource parameter 'frames'.",
        "errors.script, line 8: Unsupported value 'LOOP'.",
        "errors.script, line 9: Script 'missing.script' not found.",
        "errors.script, line 10: Script 'errors.script' already has been parsed.",
        "errors.script, line 11: Script '../outside.script' not found.",
        "errors.script, line 13: '}' missed, 'Texture' encountered.",
    };
    EXPECT_EQ(log.lines(), expected);

    // The definitions around the errors are kept, the first "a" among them.
    EXPECT_EQ(count(rm, RES_SPRITE), 5); // a, b, d, e, f
    EXPECT_EQ(count(rm, RES_SCRIPT), 0); // script names are forgotten after construction
    Sprite* a = rm.get_sprite("a");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->width(), 8);
    EXPECT_NE(a->texture(), 0u);
    ASSERT_NE(rm.get_sprite("b"), nullptr);
    EXPECT_EQ(rm.get_sprite("b")->color(), 0xFF00FF00u);
    EXPECT_EQ(rm.get_sprite("c"), nullptr);
    EXPECT_FLOAT_EQ(rm.get_sprite("d")->width(), 2);
    EXPECT_EQ(rm.get_sprite("e")->blend_mode(), BLEND_COLORADD | BLEND_ALPHABLEND | BLEND_ZWRITE);
    EXPECT_NE(rm.get_texture("t"), 0u);
}

// No script line is being read when the top-level script is looked up, so this message has no
// "file, line N:" in front. Construction still completes.
TEST_F(ResourceFixture, MissingTopLevelScript) {
    ResourceManager rm("nothere.script");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Script 'nothere.script' not found."});
}

TEST_F(ResourceFixture, BasesIncludesAndKinds) {
    dir.png("Media/a.png", 128, 64);
    dir.write("Media/more.script", "Sprite \"more\" { texture = \"Media/a.png\" }\n");
    dir.write("game.script", R"(
Texture "tex" { filename = "Media/a.png" resgroup = 3 }
Sprite "a" { texture = "tex" rect = 8, 4, 16, 12 hotspot = 8, 6 blendmode = COLORADD, NOZWRITE
             color = "80FF0000" zorder = 0.25 flip = true, false resgroup = 3 }
Sprite "b" : "a" { color = "FF00FF00" }
Animation "anim" { texture = "tex" rect = 0, 0, 32, 32 frames = 6 fps = 20 mode = REVERSE, PINGPONG }
Animation "anim2" : "anim" { mode = FORWARD, NOLOOP }
Font "a" { filename = "Media/f.fnt" tracking = 2 scale = 0.5 }
Target "rt" { size = 64, 32 zbuffer = true resgroup = 2 }
Distortion "mesh" { texture = "tex" rect = 0, 0, 64, 32 mesh = 3, 4 color = "FF101010" }
Include "Media/more.script"
)");
    ResourceManager rm("game.script");
    EXPECT_EQ(log.lines(), std::vector<std::string>{});

    Sprite* a = rm.get_sprite("a");
    Sprite* b = rm.get_sprite("b");
    ASSERT_TRUE(a && b);
    // "b" gives nothing but a colour, so whatever else matches here was copied from its base "a".
    // Height 12 is the fourth value of rect.
    for (Sprite* s : {a, b}) {
        EXPECT_FLOAT_EQ(s->x(), 8);
        EXPECT_FLOAT_EQ(s->height(), 12);
        EXPECT_FLOAT_EQ(s->hotspot_y(), 6);
        // ALPHABLEND is not named in the script. A flag word changes its own bit and leaves the
        // others at their defaults: COLORADD is switched on, and NOZWRITE keeps ZWRITE out.
        EXPECT_EQ(s->blend_mode(), BLEND_COLORADD | BLEND_ALPHABLEND);
        EXPECT_FLOAT_EQ(s->z(3), 0.25f);
        EXPECT_TRUE(s->flip_x());
        EXPECT_FALSE(s->flip_y());
        EXPECT_EQ(s->texture(), rm.get_texture("tex"));
    }
    EXPECT_EQ(a->color(), 0x80FF0000u);
    EXPECT_EQ(b->color(), 0xFF00FF00u);
    EXPECT_EQ(rm.find(RES_SPRITE, "b")->resgroup, 3); // the group comes with the base

    Animation* anim = rm.get_animation("anim");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->frames(), 6);
    // LOOP is not named in the script either; it is on unless NOLOOP says otherwise.
    EXPECT_EQ(anim->mode(), ANIM_REVERSE | ANIM_PINGPONG | ANIM_LOOP);
    // Playing in reverse starts at the last frame, which is 5 when six frames are counted from 0.
    EXPECT_EQ(anim->frame(), 5);
    // The speed is kept as seconds per frame: 20 frames a second give 1 / 20 = 0.05.
    EXPECT_FLOAT_EQ(anim->speed(), 0.05f);
    // "anim2" starts from its base's REVERSE, PINGPONG and LOOP. FORWARD takes REVERSE away and
    // NOLOOP takes LOOP away, which leaves PINGPONG alone.
    EXPECT_EQ(rm.get_animation("anim2")->mode(), ANIM_PINGPONG);
    EXPECT_EQ(rm.get_sprite("anim"), nullptr); // kinds keep their own names
    ASSERT_NE(rm.get_sprite("more"), nullptr);

    // A font whose file is missing is still made; it has nothing to draw.
    Font* f = rm.get_font("a");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->texture(), 0u);
    EXPECT_FLOAT_EQ(f->tracking(), 2);
    EXPECT_FLOAT_EQ(f->scale(), 0.5f);

    EXPECT_NE(rm.get_target("rt"), 0u);
    // The width is read back from the engine's own texture, so this checks that the first value of
    // size reached the real target and not just the entry.
    EXPECT_EQ(engine->texture_get_width(engine->target_get_texture(rm.get_target("rt"))), 64);
    ASSERT_NE(rm.get_distortion_mesh("mesh"), nullptr);
    // The mesh parameter gives columns first, then rows: "3, 4" is 3 columns by 4 rows. Counted
    // from 0, vertex (2, 3) below is therefore the last one, and the colour must have reached it
    // too.
    EXPECT_EQ(rm.get_distortion_mesh("mesh")->rows(), 4);
    EXPECT_EQ(rm.get_distortion_mesh("mesh")->vertex(2, 3).col, 0xFF101010u);
}

// A rectangle with a value below 0, past any texture or that is no number is reported at that value and
// left out: the sprite keeps the rectangle it had (its base's, or none), and the rest of the definition
// and the script are read.
TEST_F(ResourceFixture, NegativeOrHugeRectanglesAreLeftOut) {
    dir.png("Media/a.png", 128, 64);
    dir.write("rects.script", R"(
Texture "tex" { filename = "Media/a.png" }
Sprite "base" { texture = "tex" rect = 8, 4, 16, 12 }
Sprite "wide" : "base" { rect = 0, 0, -16, 12 color = "FF00FF00" }
Sprite "left" { texture = "tex" rect = -8, 4, 16, 12 }
Sprite "huge" { texture = "tex" rect = 0, 0, 16, 99999999 }
Sprite "fine" { texture = "tex" rect = 0, 0, 32, 32 }
)");
    ResourceManager rm("rects.script");
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "rects.script, line 4: Rectangle value '-16' is negative or too large; the "
                  "rectangle is left out.",
                  "rects.script, line 5: Rectangle value '-8' is negative or too large; the "
                  "rectangle is left out.",
                  "rects.script, line 6: Rectangle value '99999999' is negative or too large; the "
                  "rectangle is left out.",
              }));
    Sprite* wide = rm.get_sprite("wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_FLOAT_EQ(wide->width(), 16);
    // The two zeros read before the bad -16 are dropped with it: x stays at the base's 8 and does
    // not become 0. A rectangle is taken whole or not at all.
    EXPECT_FLOAT_EQ(wide->x(), 8);
    EXPECT_EQ(wide->color(), 0xFF00FF00u);
    for (const char* name : {"left", "huge"}) {
        Sprite* s = rm.get_sprite(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_FLOAT_EQ(s->width(), 0) << name;
        EXPECT_FLOAT_EQ(s->height(), 0) << name;
    }
    EXPECT_FLOAT_EQ(rm.get_sprite("fine")->width(), 32);
}

TEST_F(ResourceFixture, PrecacheByGroup) {
    dir.png("a.png", 16, 16);
    dir.write("g.script", R"(
Texture "t1" { filename = "a.png" resgroup = 1 }
Texture "t2" { filename = "a.png" resgroup = 2 }
Texture "bad" { filename = "none.png" resgroup = 3 }
Sprite "s1" { texture = "t1" resgroup = 1 }
)");
    ResourceManager rm("g.script");
    // Making group 1 fills the handles of "t1" and "s1" and leaves "t2", which is in group 2, at
    // 0.
    EXPECT_TRUE(rm.precache(1));
    EXPECT_NE(rm.find(RES_TEXTURE, "t1")->handle, 0u);
    EXPECT_NE(rm.find(RES_SPRITE, "s1")->handle, 0u);
    EXPECT_EQ(rm.find(RES_TEXTURE, "t2")->handle, 0u);
    // One entry that cannot be made is enough to fail its group.
    EXPECT_FALSE(rm.precache(3));
    // Group 0 is every entry; it stops at the first that cannot be made. The list runs from the
    // newest entry, so "bad" comes before "t2".
    EXPECT_FALSE(rm.precache(0));
    EXPECT_EQ(rm.find(RES_TEXTURE, "t2")->handle, 0u);
    // The failed precache does not block the entries it did not reach: asked for by name, "t2" is
    // made now.
    EXPECT_NE(rm.get_texture("t2"), 0u);
}

// A name without a definition is tried as a file path. Success adds an entry under that path in
// group 0, which answers the second request with the same handle; a missing file adds none, so the
// count stays at 1. A sprite has no such fallback and gives null.
TEST_F(ResourceFixture, UndeclaredTexturesAreLoadedOnceAndKept) {
    dir.png("Media/x.png", 8, 8);
    ResourceManager rm;
    HTEXTURE t = rm.get_texture("Media/x.png");
    ASSERT_NE(t, 0u);
    EXPECT_EQ(rm.get_texture("Media/x.png"), t);
    EXPECT_EQ(count(rm, RES_TEXTURE), 1);
    EXPECT_EQ(rm.find(RES_TEXTURE, "Media/x.png")->resgroup, 0);
    EXPECT_EQ(rm.get_texture("Media/none.png"), 0u);
    EXPECT_EQ(count(rm, RES_TEXTURE), 1);
    EXPECT_EQ(rm.get_sprite("undeclared"), nullptr);
    EXPECT_EQ(rm.get_effect("none.wav"), 0u);
}

// File names from a script used to open any path; now they must stay in the game folder.
TEST_F(ResourceFixture, FileNamesLeavingTheGameFolderAreRefused) {
    dir.png("inside.png", 8, 8);
    // A real file next to the game folder, reachable by "..".
    std::string outside = "../" + dir.dir().filename().string() + "_outside.png";
    dir.png(outside, 8, 8);
    // The relative path is resolved against the working directory, so this relies on the game
    // folder being the current one. Normalizing removes the "..", which makes this a test of
    // absolute paths as such and not of ".." again.
    std::string abs = std::filesystem::absolute(outside).lexically_normal().string();
    // "back" uses backslashes and goes one folder down and two up, so it ends outside although it
    // begins with a folder of the game.
    dir.write("p.script", "Texture \"up\" { filename = \"" + outside + "\" }\n" +
                              "Texture \"abs\" { filename = \"" + abs + "\" }\n" +
                              "Texture \"back\" { filename = \"Media\\..\\..\\x.png\" }\n" +
                              "Sprite \"s\" { texture = \"" + outside + "\" }\n" +
                              "Font \"f\" { filename = \"/etc/fonts/x.fnt\" }\n");
    ResourceManager rm("p.script");
    for (const char* name : {"up", "abs", "back"}) EXPECT_EQ(rm.get_texture(name), 0u) << name;
    // The same paths asked for directly, without a definition, have to be refused as well.
    EXPECT_EQ(rm.get_texture(outside.c_str()), 0u);
    EXPECT_EQ(rm.get_texture(abs.c_str()), 0u);
    ASSERT_NE(rm.get_sprite("s"), nullptr);
    EXPECT_EQ(rm.get_sprite("s")->texture(), 0u);
    EXPECT_EQ(rm.get_font("f")->texture(), 0u);
    // A plain name inside the folder still loads, so the zeros above do not come from a loader
    // that refuses everything.
    EXPECT_NE(rm.get_texture("inside.png"), 0u);
    // Nothing was even tried: the engine reports no failed load.
    for (const std::string& line : log.lines(false))
        EXPECT_EQ(line.find("_outside"), std::string::npos) << line;
    // This file lies beside the temporary folder, not in it, and has to be removed by name.
    std::filesystem::remove(outside);
}

TEST_F(ResourceFixture, DeepIncludeChainsStop) {
    // Scripts s0 to s39 each include the next. The chain is longer than the limit on purpose:
    // reading stops at s32, well before the missing s40 could add a "not found" line of its own.
    for (int i = 0; i < 40; ++i)
        dir.write("s" + std::to_string(i) + ".script", "Include \"s" + std::to_string(i + 1) + ".script\"\n");
    ResourceManager rm("s0.script");
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "s31.script, line 1: Script 's32.script' is included too deeply; not read."});
}

// A cut picture was read and decoded again at every request, filling the engine's log and never the
// game's. It is read once: one "ERROR: " line in error.log, then the missing-sprite path.
TEST(ResourceFailures, ACutPictureIsReadOnceAndToldInTheErrorLog) {
    HeadlessEngineScope engine;
    TempGameDir dir;
    EngineLog log{engine.get(), dir.file("engine.log")};
    dir.png("Media/whole.png", 16, 16);
    const std::string whole = dir.read("Media/whole.png");
    // In a PNG file the first 20 bytes are the signature (8), the length and type of the header
    // chunk (8) and the width (4). The file still looks like a picture, but the height and the
    // pixels are gone.
    dir.write("Media/cut.png", whole.substr(0, 20));
    // Two broken files cover both ways in: cut.png is requested through its definition, cut2.png
    // straight by its path.
    dir.write("Media/cut2.png", whole.substr(0, 20));
    dir.write("cut.script", "Texture \"cut\" { filename = \"Media/cut.png\" }\n"
                            "Sprite \"s\" { texture = \"cut\" rect = 0, 0, 8, 8 }\n");
    ResourceManager rm("cut.script");
    for (int request = 0; request < 60; ++request) {
        EXPECT_EQ(rm.get_texture("cut"), 0u);
        EXPECT_EQ(rm.get_texture("Media/cut2.png"), 0u);
    }
    ASSERT_NE(rm.get_sprite("s"), nullptr);
    EXPECT_EQ(rm.get_sprite("s")->texture(), 0u);
    int engine_lines = 0;
    for (const std::string& line : log.lines(false))
        engine_lines += line.find("texture_load") != std::string::npos;
    // One line for each file, although each was requested 60 times. If the failure were not
    // remembered, there would be a line for every request.
    EXPECT_EQ(engine_lines, 2);
    EXPECT_EQ(test_support::strip_stamps(dir.errors()),
              "ERROR: the file Media/cut.png could not be read (see engine.log); it is left out.\n"
              "ERROR: the file Media/cut2.png could not be read (see engine.log); it is left out.\n");
    // A missing file is no broken one: nothing is kept, it may come later.
    EXPECT_EQ(rm.get_texture("Media/later.png"), 0u);
    dir.png("Media/later.png", 8, 8);
    EXPECT_NE(rm.get_texture("Media/later.png"), 0u);
    // The two lines compared above are no longer in errors() by now, so an empty text means that
    // the missing file added none.
    EXPECT_EQ(dir.errors(), "");
}

// A sound file far larger than any sound (junk after the stream) is refused before it is read.
TEST(ResourceFailures, AnOversizedSoundIsNotRead) {
    HeadlessEngineScope engine;
    TempGameDir dir;
    EngineLog log{engine.get(), dir.file("engine.log")};
    const std::string big = dir.file("Media/big.ogg");
    std::filesystem::create_directories(dir.dir() / "Media");
    {
        // The inner scope closes the stream, so the four bytes are on disk before the file is
        // resized.
        std::ofstream out(big, std::ios::binary);
        out << "OggS";
    }
    // 64 << 20 is 67108864 bytes, twice the 32 MB limit named in the message. Resizing makes the
    // file that large without writing its content here.
    std::filesystem::resize_file(big, std::uintmax_t(64) << 20);
    ResourceManager rm;
    EXPECT_EQ(rm.get_effect("Media/big.ogg"), 0u);
    EXPECT_EQ(rm.get_effect("Media/big.ogg"), 0u);
    const std::vector<std::string> lines = log.lines(false);
    // Two requests and one line: the refusal is remembered. The ASSERT also ends the test before
    // lines[0] could be read from an empty list.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "ERROR: effect_load: \"Media/big.ogg\" is larger than 32 MB; not read.");
    EXPECT_NE(dir.errors().find("ERROR: the file Media/big.ogg could not be read"), std::string::npos);
}

// A bad rectangle in the resource script is an error of the game's form in error.log too.
TEST(ResourceFailures, ABadRectangleIsAnErrorLine) {
    HeadlessEngineScope engine;
    TempGameDir dir;
    EngineLog log{engine.get(), dir.file("engine.log")};
    dir.png("Media/a.png", 16, 16);
    dir.write("r.script", "Texture \"tex\" { filename = \"Media/a.png\" }\n"
                          "Sprite \"left\" { texture = \"tex\" rect = -8, 4, 16, 12 }\n");
    // Parsing alone reports the rectangle; no sprite has been asked for. The same message goes to
    // both logs, with "ERROR: " in front in error.log and without it in the engine's log.
    ResourceManager rm("r.script");
    EXPECT_EQ(test_support::strip_stamps(dir.errors()),
              "ERROR: r.script, line 2: Rectangle value '-8' is negative or too large; the rectangle is left "
              "out.\n");
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"r.script, line 2: Rectangle value '-8' is negative or too "
                                       "large; the rectangle is left out."});
}

} // namespace resource_script_test
