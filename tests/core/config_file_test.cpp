/*
 * Writes, reads and limits the game's settings, then compares both the text files and the global
 * variables with what the key table g_config_keys promises. The settings are globals, so each test
 * holds a Defaults guard to start from the built-in values and leave them behind, and a TempLog to
 * see which errors were reported. Reading and limiting are separate steps: config_read takes
 * values from the text, and the tests of ranges then call config_clamp to force them inside.
 */
#include "core/config.h"
#include "core/config_file.h"
#include "core/config_limits.h"
#include "seria_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace config_file_test {

namespace {
// Returns the lines without their CRLF. A text must end in CRLF: "a\r\nb" returns only "a" and
// fails the check, since start stops at 3 while the size is 4. An empty text passes and gives no
// lines, and a lone "\n" stays inside its line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    EXPECT_EQ(start, text.size()) << "text after the last CRLF";
    return lines;
}

// Resetting in the destructor covers a failed ASSERT too: it returns from the test early, and the
// changed globals would otherwise reach the next test.
struct Defaults {
    Defaults() { config_reset_defaults(); }
    ~Defaults() { config_reset_defaults(); }
};
} // namespace

TEST(ConfigFile, DefaultsWrite97LinesInTableOrder) {
    TempLog log;
    Defaults defaults;
    ConfigFile app;
    ASSERT_TRUE(config_write(app, "Config.ini"));
    const std::vector<std::string> lines = lines_of(TempLog::file_text("Config.ini"));
    ASSERT_EQ(g_config_key_count, 93);
    // This has to be an ASSERT: with fewer lines the fixed indexes below would run past the end of
    // the vector.
    ASSERT_EQ(lines.size(), 97u);
    EXPECT_EQ(lines[0], "{");
    EXPECT_EQ(lines[1], "m_classname=APP");
    EXPECT_EQ(lines[2], "m_code=3");
    // The comparison includes the "=", so a key that is only the beginning of a longer one does
    // not match. A line without "=" yields an empty string, because npos + 1 wraps to 0, and fails
    // as well.
    for (int i = 0; i < g_config_key_count; ++i)
        EXPECT_EQ(lines[3 + i].substr(0, lines[3 + i].find('=') + 1),
                  std::string(g_config_keys[i].key) + "=");
    EXPECT_EQ(lines[96], "}");
    // A sample of values in the game's own forms.
    for (const char* line : {"CORE_LOAD_LEVEL=", "CORE_FX=1", "CORE_MOUSE_SPEED0=2.6", "PH_THRUST_NPC=5e+006",
                             "GFX_BLOOM_OPACITY=0.26", "DBG_RENDER_GRAPHICS=false", "DBG_SOUND=true"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_EQ(log.errors(), "");
}

// The input differs from the writer's output on purpose: its lines end in a bare "\n", one key is
// unknown and one appears twice. The unknown key is passed over without an error, and of the two
// widths the later 1280 wins over 1024.
TEST(ConfigFile, AFewKeysLeaveTheRestAtTheirDefaults) {
    TempLog log;
    Defaults defaults;
    ConfigFile app;
    ASSERT_TRUE(config_write(app, "defaults.ini"));
    const std::vector<std::string> before = lines_of(TempLog::file_text("defaults.ini"));

    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // config_read opens the file.
    std::ofstream("Config.ini", std::ios::binary)
        << "{\nm_classname=APP\nm_code=3\nGFX_SCREEN_WIDTH=1024\nCORE_LOAD_LEVEL=ARIA2.seria\n"
           "DBG_RENDER_SKY=true\nNO_SUCH_KEY=7\nGFX_SCREEN_WIDTH=1280\n}\n";
    ASSERT_TRUE(config_read(app, "Config.ini"));
    EXPECT_EQ(GFX_SCREEN_WIDTH, 1280);
    EXPECT_EQ(CORE_LOAD_LEVEL, "ARIA2.seria");
    EXPECT_TRUE(DBG_RENDER_SKY);

    ASSERT_TRUE(config_write(app, "Config.ini"));
    const std::vector<std::string> after = lines_of(TempLog::file_text("Config.ini"));
    ASSERT_EQ(after.size(), before.size());
    // Lines can be compared by index because both files come from the same writer in table order.
    // Only the three keys given in the input may differ.
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i].starts_with("GFX_SCREEN_WIDTH="))
            EXPECT_EQ(after[i], "GFX_SCREEN_WIDTH=1280");
        else if (after[i].starts_with("CORE_LOAD_LEVEL="))
            EXPECT_EQ(after[i], "CORE_LOAD_LEVEL=ARIA2.seria");
        else if (after[i].starts_with("DBG_RENDER_SKY="))
            EXPECT_EQ(after[i], "DBG_RENDER_SKY=true");
        else
            EXPECT_EQ(after[i], before[i]);
    }
    EXPECT_EQ(log.errors(), "");

    // The frame lines alone give every built-in value; a missing file is reported to the caller.
    config_set_shipped_switches();
    std::ofstream("frame.ini", std::ios::binary) << "{\r\nm_classname=APP\r\nm_code=3\r\n}\r\n";
    // Undoes the switches just set and the width of 1280 from the earlier read, so the checks
    // below start from the built-in values and show that a file without keys leaves them alone.
    config_reset_defaults();
    ASSERT_TRUE(config_read(app, "frame.ini"));
    EXPECT_FALSE(DBG_RENDER_SG);
    EXPECT_EQ(GFX_SCREEN_WIDTH, 800);
    EXPECT_FALSE(config_read(app, "missing.ini"));
}

TEST(ConfigFile, ShippedConfigIsTheWritersOutputWithRenderSwitchesOn) {
    TempLog log;
    Defaults defaults;
    config_set_shipped_switches();
    ConfigFile app;
    ASSERT_TRUE(config_write(app, "expected.ini"));
    const std::string shipped = TempLog::file_text(std::string(ZARVOLETH_DATA) + "/Config.ini");
    EXPECT_EQ(shipped, TempLog::file_text("expected.ini")) << "regenerate it with tool_make_config";

    // Without this reset the switches set above would still be on, and the checks below would pass
    // even if the file were not read.
    config_reset_defaults();
    ASSERT_TRUE(config_read(app, (std::string(ZARVOLETH_DATA) + "/Config.ini").c_str()));
    int render_switches = 0;
    for (int i = 0; i < g_config_key_count; ++i)
        if (std::string_view(g_config_keys[i].key).starts_with("DBG_RENDER_")) {
            // The cast relies on each key with this prefix pointing to a bool.
            EXPECT_TRUE(*static_cast<bool*>(g_config_keys[i].value)) << g_config_keys[i].key;
            ++render_switches;
        }
    // The count keeps the loop from passing emptily: if the prefix matched no key, nothing in it
    // would be checked.
    EXPECT_EQ(render_switches, 13);
    EXPECT_TRUE(DBG_SOUND);
    EXPECT_FALSE(DBG_DOGMODE);
    EXPECT_EQ(log.errors(), "");
}

// The three bad values fail in different ways: "lots" has no digits, 1e999 is too large for a
// float, and "12abc" must not be taken as 12. Good keys stand before, between and after them to
// show that reading goes on.
TEST(ConfigFile, ABadNumberCostsOnlyItsOwnKey) {
    TempLog log;
    Defaults defaults;
    ConfigFile app;
    std::ofstream("Config.ini", std::ios::binary)
        << "{\r\nm_classname=APP\r\nm_code=3\r\nGFX_SCREEN_WIDTH=1024\r\nCORE_FX=lots\r\nPH_G=1e999\r\n"
           "GFX_MAXBURN=12abc\r\nDBG_RENDER_SG=true\r\nGFX_SCREEN_HEIGHT=700\r\n}\r\n";
    ASSERT_TRUE(config_read(app, "Config.ini"));
    EXPECT_EQ(GFX_SCREEN_WIDTH, 1024);
    EXPECT_EQ(GFX_SCREEN_HEIGHT, 700) << "the keys after the bad ones are read";
    EXPECT_TRUE(DBG_RENDER_SG);
    EXPECT_FLOAT_EQ(CORE_FX, 1.0f) << "a bad key keeps its built-in value";
    EXPECT_FLOAT_EQ(PH_G, 200.0f);
    EXPECT_EQ(GFX_MAXBURN, 25);
    const std::string errors = log.errors();
    for (const char* key : {"CORE_FX=lots", "PH_G=1e999", "GFX_MAXBURN=12abc"})
        EXPECT_NE(errors.find(std::string("ERROR: Config.ini: ") + key + " is not a number"),
                  std::string::npos)
            << key << "\n"
            << errors;
    EXPECT_EQ(errors.find("GFX_SCREEN"), std::string::npos) << errors;
}

TEST(ConfigFile, ABoolOtherThanTrueOrFalseKeepsItsValueWithItsLine) {
    TempLog log;
    Defaults defaults;
    ConfigFile app;
    // DBG_SOUND is built in as true, so a reader that accepted "False" would flip it and be
    // noticed.
    const bool sound = DBG_SOUND, editor = DBG_EDITOR;
    std::ofstream("Config.ini", std::ios::binary)
        << "{\r\nm_classname=APP\r\nm_code=3\r\nDBG_SOUND=False\r\nDBG_EDITOR=1\r\n"
           "DBG_RENDER_SG=false\r\nGFX_SCREEN_HEIGHT=700\r\n}\r\n";
    ASSERT_TRUE(config_read(app, "Config.ini"));
    EXPECT_EQ(DBG_SOUND, sound);
    EXPECT_EQ(DBG_EDITOR, editor);
    EXPECT_FALSE(DBG_RENDER_SG);
    EXPECT_EQ(GFX_SCREEN_HEIGHT, 700);
    EXPECT_EQ(
        test_support::strip_stamps(log.errors()),
        "ERROR: Config.ini, line 4: DBG_SOUND=False is neither true nor false; DBG_SOUND keeps its value.\n"
        "ERROR: Config.ini, line 5: DBG_EDITOR=1 is neither true nor false; DBG_EDITOR keeps its value.\n");
}

// Values are stored straight into the globals, so config_clamp is tested without the reader. A
// value moves to the nearer end of its range: -5 joint iterations become 0, and 2147483647 become
// 1000.
TEST(ConfigFile, CountsAndSizesAreBounded) {
    TempLog log;
    Defaults defaults;
    struct Case {
        int* key;
        const char* name;
        int value, kept;
    } cases[] = {
        {&PH_JOINT_ITTERATIONS, "PH_JOINT_ITTERATIONS", 2147483647, 1000},
        {&PH_JOINT_ITTERATIONS, "PH_JOINT_ITTERATIONS", -5, 0},
        {&GFX_DSCREEN_WIDTH, "GFX_DSCREEN_WIDTH", 100000, 512},
        {&GFX_DSCREEN_HEIGHT, "GFX_DSCREEN_HEIGHT", 100000, 512},
        {&GFX_SCREEN_WIDTH, "GFX_SCREEN_WIDTH", 1000000, 16384},
        {&GFX_SCREEN_HEIGHT, "GFX_SCREEN_HEIGHT", 0, 1},
        {&GFX_SCREENBPP, "GFX_SCREENBPP", 4096, 32},
        {&GFX_MAXBURN, "GFX_MAXBURN", 1 << 30, 6000},
        {&GFX_MAXMOVABLE, "GFX_MAXMOVABLE", -1, 0},
        {&DBG_ENEMY_NUM, "DBG_ENEMY_NUM", 1 << 30, 6000},
        {&CORE_CONSTRUCT_TRASHHOLD, "CORE_CONSTRUCT_TRASHHOLD", 1 << 30, 6000},
        {&CORE_MOUSE_LAST, "CORE_MOUSE_LAST", 5, 4},
    };
    for (const Case& c : cases) {
        *c.key = c.value;
        config_clamp();
        EXPECT_EQ(*c.key, c.kept) << c.name;
        EXPECT_NE(log.errors().find(std::string("ERROR: ") + c.name + " = " + std::to_string(c.value)),
                  std::string::npos)
            << c.name;
        // Puts the changed key back, so that each case has just one setting out of range.
        config_reset_defaults();
    }
    // The built-in values and the shipped ones are inside every range: nothing is said.
    config_clamp();
    config_set_shipped_switches();
    config_clamp();
    // An empty log is possible here only because each log.errors() call above takes out the text
    // it returns; every case in the table had logged an error.
    EXPECT_EQ(log.errors(), "");
}

// Every number key, given each hostile value in "Config.ini", ends inside its range: a value that is no
// number, an integer an int cannot hold or a value outside the range costs exactly one "ERROR: " line; a
// value inside the range is taken silently.
TEST(ConfigFile, EveryNumberKeyAtAHostileValueEndsInItsRangeWithOneLine) {
    TempLog log;
    Defaults defaults;
    ConfigFile app;
    // 4294967295 is -1 to a reader that wraps unsigned codes: no number key means that.
    const char* const values[] = {"0",          "-1",  "1e30", "-1e30", "2147483647",
                                  "4294967295", "abc", "nan",  "inf",   "99999999999"};
    auto count = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    // Counted so that a table without number keys cannot pass as a success.
    int number_keys = 0;
    for (int i = 0; i < g_config_key_count; ++i) {
        const ConfigKey& k = g_config_keys[i];
        if (k.kind != ConfigKind::Int && k.kind != ConfigKind::Float) continue;
        ++number_keys;
        const ConfigRange* range = config_range(k.key);
        ASSERT_NE(range, nullptr) << k.key << " has no range";
        // Reads through the table's pointer at each call, so the same lambda gives the value
        // before and after a read. A double holds every int and float exactly.
        auto value_of = [&k] {
            return k.kind == ConfigKind::Int ? double(*static_cast<int*>(k.value))
                                             : double(*static_cast<float*>(k.value));
        };
        const double built_in = value_of();
        // A refused text leaves the built-in value in place. If that value were outside the range,
        // config_clamp would add a second error line and the count below would be wrong.
        ASSERT_TRUE(built_in >= range->low && built_in <= range->high) << k.key << " built in " << built_in;
        for (const char* text : values) {
            SCOPED_TRACE(std::string(k.key) + "=" + text);
            std::ofstream("Config.ini", std::ios::binary) << "{\r\nm_classname=APP\r\nm_code=3\r\n"
                                                          << k.key << "=" << text << "\r\n}\r\n";
            ASSERT_TRUE(config_read(app, "Config.ini"));
            config_clamp();
            const double got = value_of();
            EXPECT_TRUE(got >= range->low && got <= range->high) << got;
            // What the text means, when it is a number the key's type holds.
            const double meant = std::strtod(text, nullptr);
            // "abc" is excluded by name because strtod turns it into 0, which looks like a valid
            // number. "nan" and "inf" are parsed as such and fall to isfinite. 1e30 fits a float
            // but not an int, so it counts as a number for float keys only.
            const bool number =
                std::string(text) != "abc" && std::isfinite(meant) &&
                (k.kind == ConfigKind::Float || (meant >= -2147483648.0 && meant <= 2147483647.0));
            const bool in_range = number && meant >= range->low && meant <= range->high;
            const std::string errors = log.errors();
            EXPECT_EQ(count(errors, "ERROR: "), in_range ? 0 : 1) << errors;
            if (in_range) {
                // A float key stores the nearest float, so 2147483647 is expected back as
                // 2147483648.
                EXPECT_EQ(got, k.kind == ConfigKind::Float ? double(float(meant)) : meant);
            }
            if (!number) {
                EXPECT_EQ(got, built_in) << "a value that is no number keeps the built-in one";
            }
            // The next text must start from the built-in value, which the check for refused texts
            // compares against.
            config_reset_defaults();
        }
    }
    EXPECT_GT(number_keys, 0);
}

} // namespace config_file_test
