/*
 * Drives the log through real files in a temporary game folder and reads them back. A test puts
 * strings.txt in the folder first, then builds a Log and calls init, which loads that table and
 * opens error.log and client.log; the static write and write_string calls then go to those files,
 * and the destructor adds the closing lines. Two tests need no folder and check the format rules
 * that decide whether a table line may be used. The depth and the string table are shared state
 * outside the Log object, so the order of these steps matters.
 */
#include "app/app.h"
#include "core/config.h"
#include "core/log.h"
#include "../support/temp_game_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace log_test {

using test_support::strip_stamps;
using test_support::TempGameDir;

namespace {
// DBG_LOG_DEPTH is global and several tests change it, so the fixture puts the old value back even
// when an assertion ends a test early.
struct LogFixture : ::testing::Test {
    TempGameDir folder{TempGameDir::without_game_log};
    int saved_depth = DBG_LOG_DEPTH;
    ~LogFixture() override { DBG_LOG_DEPTH = saved_depth; }
};
} // namespace

// A line is written when its level is not above the depth, and the mask then picks the files: bit
// 1 is error.log, bit 2 is client.log. Level 2 at depth 1 is dropped, while the same level at
// depth 3 with mask 2 reaches client.log alone. Mask 4 has neither bit, so even level -1 writes
// nothing.
TEST_F(LogFixture, LevelAndMaskChooseTheFiles) {
    folder.write_shipped_strings();
    {
        Log log;
        ASSERT_TRUE(log.init(build_title()));
        struct Case {
            int depth, level, mask;
            const char* text;
            bool in_error, in_client;
        } cases[] = {
            {1, 0, 3, "both files", true, true},     {1, 1, 1, "error only", true, false},
            {1, 1, 2, "client only", false, true},   {1, 2, 3, "above the depth", false, false},
            {1, 0, 0, "no mask", false, false},      {3, 2, 2, "deeper depth", false, true},
            {1, -1, 4, "unknown bit", false, false},
        };
        for (const Case& c : cases) {
            DBG_LOG_DEPTH = c.depth;
            Log::write(c.level, c.mask, "%s", c.text);
        }
        DBG_LOG_DEPTH = 1;
        // The files are read while the log is still open, so this also requires that each line has
        // reached its file by the time write returns.
        std::string error = folder.read("error.log"), client = folder.read("client.log");
        for (const Case& c : cases) {
            EXPECT_EQ(error.find(c.text) != std::string::npos, c.in_error) << c.text;
            EXPECT_EQ(client.find(c.text) != std::string::npos, c.in_client) << c.text;
        }
    }
    // The closing lines come with the destructor.
    EXPECT_NE(folder.read("error.log").find("\tErrorlog finished.\n"), std::string::npos);
    EXPECT_NE(folder.read("client.log").find("\tClientlog finished.\n"), std::string::npos);
}

TEST_F(LogFixture, BannerEmptyLinesAndStamp) {
    folder.write_shipped_strings();
    Log log;
    ASSERT_TRUE(log.init(build_title()));
    // A text starting with @ gives a bare empty line, and nothing of the text itself may show up
    // in the files.
    Log::write(0, 3, "@ anything after the at sign is ignored");
    Log::write(0, 3, "after");
    EXPECT_EQ(strip_stamps(folder.read("error.log")),
              "ZARVOLETH v.1.004\nErrorlog initiated successful.\n\n\nafter\n");
    EXPECT_EQ(strip_stamps(folder.read("client.log")),
              "ZARVOLETH v.1.004\nClientlog initiated successful.\n\n\nafter\n");
    // Each written line starts with a stamp h:m:s:hh and a tab; the empty line has none.
    std::string error = folder.read("error.log");
    // The raw text is searched, not the stripped one, because a stamp on the empty line would
    // stand between the two line ends and be hidden by strip_stamps.
    EXPECT_TRUE(error.find("\n\n") != std::string::npos);
    size_t tab = error.find('\t');
    ASSERT_NE(tab, std::string::npos);
    int colons = 0;
    // The first tab ends the first line's stamp, so the loop sees that stamp alone: digits and
    // colons, with three colons between the four numbers.
    for (size_t i = 0; i < tab; ++i) {
        char c = error[i];
        ASSERT_TRUE(c == ':' || (c >= '0' && c <= '9')) << error.substr(0, tab);
        colons += c == ':';
    }
    EXPECT_EQ(colons, 3);
}

// The folder gets no strings.txt here, and that is what makes init return false.
TEST_F(LogFixture, MissingStringTableEndsBeforeAnyLine) {
    Log log;
    EXPECT_FALSE(log.init(build_title()));
    EXPECT_EQ(folder.read("error.log"), "");
    EXPECT_EQ(folder.read("client.log"), "");
}

// A game folder whose logs cannot be written (a read-only folder; here the names are taken by
// folders, which even the superuser cannot open for writing) runs on and says so once on stderr.
TEST_F(LogFixture, ALogThatCannotBeOpenedIsReportedOnceOnStderr) {
    folder.write_shipped_strings();
    struct Case {
        std::vector<const char*> blocked;
        const char* named;
    } cases[] = {{{"error.log", "client.log"}, "\"error.log\" and \"client.log\""},
                 {{"client.log"}, "\"client.log\""}};
    for (const Case& c : cases) {
        // The folders must exist before init, since that is when the files are opened.
        for (const char* name : c.blocked) std::filesystem::create_directory(folder.dir() / name);
        ::testing::internal::CaptureStderr();
        {
            Log log;
            // Blocked logs do not make init fail, unlike a missing string table.
            EXPECT_TRUE(log.init(build_title()));
            Log::write(0, 3, "ERROR: a line with nowhere to go");
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        // The whole stderr text is compared, so both blocked files must share one message and the
        // later write may add nothing to it.
        EXPECT_EQ(said, std::string("zarvoleth: cannot write the log ") + c.named + " in \"" +
                            folder.dir().string() + "\" (Is a directory); nothing is logged there.\n");
        // The folders are removed so that the second case can open error.log; the check after the
        // loop relies on that case's line.
        for (const char* name : c.blocked) std::filesystem::remove(folder.dir() / name);
    }
    // The error log that could be opened got its lines.
    EXPECT_NE(folder.read("error.log").find("ERROR: a line with nowhere to go"), std::string::npos);
}

// The signature holds one letter per argument that printf would take: i for int, l for the longer
// integers, s for text, f for double, p for pointer. A star takes an int of its own, so "%*d %.*s"
// gives i, i, i, s. "%hd" gives i because a short is promoted to int when passed, and "%%" takes
// no argument and adds no letter.
TEST(LogFormat, SignatureOfFormats) {
    struct Case {
        const char* format;
        bool ok;
        const char* signature;
    } cases[] = {
        {"plain text, 100%% sure", true, ""},
        {"%s %d %u %x %c %f %g %e %p", true, "siiiifffp"},
        {"%-16s %10.6f %+.2lf %08X", true, "sffi"},
        {"%*d %.*s", true, "iiis"},
        {"%ld %lld %zu", true, "lll"},
        {"%hd", true, "i"},
        {"count%n", false, ""},
        {"%hhn", false, ""},
        {"%2$s", false, ""},
        {"%Lf", false, ""},
        {"%ls", false, ""},
        {"%q", false, ""},
        {"%y", false, ""},
        {"ends with %", false, ""},
        {"%-", false, ""},
        // Widths and precisions up to 1023; above it printf would expand one number into gigabytes.
        {"%1023d|%.1023f|%1023.1023e", true, "iff"},
        {"%1024d", false, ""},
        {"%.1024f", false, ""},
        {"%.999999999f", false, ""},
        {"%99999999999999999999999s", false, ""},
    };
    for (const Case& c : cases) {
        // The signature is compared for accepted formats; a refused one must give a reason
        // instead.
        std::string signature, reason;
        EXPECT_EQ(Log::format_signature(c.format, &signature, &reason), c.ok) << c.format;
        if (c.ok) {
            EXPECT_EQ(signature, c.signature) << c.format;
        } else {
            EXPECT_FALSE(reason.empty()) << c.format;
        }
    }
}

// Each index from 9 to 15 has a fixed list of argument types, and a line's signature must be a
// beginning of that list. Index 11 passes text, double, int, which is "sfi": "%s %f %i" matches,
// while "%s %d %i" gives "sii" and differs at the second letter. Using fewer arguments is accepted
// because printf ignores the extra ones; using more would read values that were not passed.
TEST(LogFormat, LinesAreCheckedAgainstTheirCallers) {
    struct Case {
        int index;
        const char* line;
        bool ok;
    } cases[] = {
        {9, "%s starts", true},         // the task name
        {9, "starts", true},            // fewer arguments than passed is safe
        {9, "%d starts", false},        // a number where a text is passed
        {9, "%s %s starts", false},     // more than passed
        {10, "%s%s", true},             // name and "_"
        {11, "%s %f %i", true},         // codename, frame time, rate
        {11, "%s %d %i", false},        // an int read from a double
        {12, "%s %.3f %.3f", true},     //
        {12, "%s %s", false},           // a text read from a double
        {15, "%i %i %i", true},         //
        {15, "%i %i %i %i", false},     //
        {14, "-----", true},            //
        {13, "%s", false},              // no argument is passed
        {200, "free text %d %s", true}, // no caller declares 200: only sanity is checked
        {200, "free text %n", false},   //
        {9, "%s%n", false},             //
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_EQ(Log::check_string(c.index, c.line, &reason), c.ok) << c.index << ": " << c.line;
    }
}

TEST_F(LogFixture, RefusedLinesAreReportedAndNeverUsed) {
    std::string table;
    for (int i = 0; i < 9; ++i) table += "line " + std::to_string(i) + "\n";
    table += "%s begins\n";                 // 9: fine
    table += "%s%s%n ends\r\n";             // 10: %n, with a CRLF end
    table += "%s %s %s\n";                  // 11: a text read from a double
    table += std::string(3000, 'x') + "\n"; // 12: too long: cut to 1023 characters, not split
    table += "%s after the long one\n";     // 13: no argument is passed
    table += "separator\n";                 // 14
    folder.write("strings.txt", table);
    Log log;
    ASSERT_TRUE(log.init(build_title()));
    std::string error = folder.read("error.log");
    EXPECT_NE(error.find("ERROR: strings.txt line 11 is not used"), std::string::npos) << error;
    EXPECT_NE(error.find("ERROR: strings.txt line 12 is not used"), std::string::npos) << error;
    EXPECT_NE(error.find("ERROR: strings.txt line 14 is not used"), std::string::npos) << error;
    EXPECT_EQ(error.find("line 10 is not used"), std::string::npos);
    EXPECT_EQ(error.find("line 13 is not used"), std::string::npos);
    // Entry 12 is shortened but still accepted. Had the rest of its 3000 characters been taken as
    // further lines, "separator" would no longer be entry 14.
    EXPECT_EQ(Log::string_entry(12).size(), 1023u);
    EXPECT_EQ(Log::string_entry(14), "separator");

    // Each call passes the arguments declared for its index, so only the table line decides what
    // is written. Entries 10, 11 and 13 were refused and must write nothing; 300 lies beyond the
    // table and must simply return.
    Log::write_string(0, 2, 9, "PreTask");
    Log::write_string(0, 2, 10, "PreTask", "_");
    Log::write_string(0, 2, 11, "codename", 1.0, 2);
    Log::write_string(0, 2, 13);
    Log::write_string(0, 2, 14);
    Log::write_string(0, 2, 300);
    std::string client = strip_stamps(folder.read("client.log"));
    EXPECT_NE(client.find("PreTask begins\n"), std::string::npos);
    EXPECT_EQ(client.find("ends"), std::string::npos);
    EXPECT_EQ(client.find("codename"), std::string::npos);
    EXPECT_EQ(client.find("after the long one"), std::string::npos);
    EXPECT_NE(client.find("separator\n"), std::string::npos);
}

// The shipped table has to pass the same checks, with no error line and some text for each index
// from 9 to 15.
TEST_F(LogFixture, ShippedStringTableIsAccepted) {
    folder.write_shipped_strings();
    Log log;
    ASSERT_TRUE(log.init(build_title()));
    EXPECT_EQ(folder.read("error.log").find("ERROR"), std::string::npos);
    for (int index = 9; index <= 15; ++index) EXPECT_FALSE(Log::string_entry(index).empty()) << index;
}

// A depth below 0 (or 0) keeps every line above it out of the logs, but never an error line.
TEST_F(LogFixture, ErrorLinesAreWrittenAtAnyDepth) {
    folder.write_shipped_strings();
    Log log;
    ASSERT_TRUE(log.init(build_title()));
    // The second depth is the smallest int, written as a subtraction because 2147483648 does not
    // fit an int before the minus sign is applied.
    for (int depth : {-1, -2147483647 - 1}) {
        DBG_LOG_DEPTH = depth;
        Log::write(0, 3, "ERROR: seen at depth %d", depth);
        Log::write(0, 3, "progress at depth %d", depth);
        // Level 5 is far above both depths, so it is the "ERROR: " at the start of the text that
        // lets the line through.
        Log::write(5, 1, "ERROR: a deep error at depth %d", depth);
    }
    DBG_LOG_DEPTH = 1;
    const std::string error = strip_stamps(folder.read("error.log"));
    const std::string client = strip_stamps(folder.read("client.log"));
    for (const char* line : {"ERROR: seen at depth -1\n", "ERROR: seen at depth -2147483648\n",
                             "ERROR: a deep error at depth -1\n"}) {
        EXPECT_NE(error.find(line), std::string::npos) << line;
    }
    EXPECT_NE(client.find("ERROR: seen at depth -1\n"), std::string::npos);
    EXPECT_EQ(client.find("a deep error"), std::string::npos) << "the mask still chooses the files";
    EXPECT_EQ(error.find("progress"), std::string::npos);
}

// A string table that is empty, cut short or holds an endless line is used as far as it goes, with one
// error line that says what is wrong; the entries the game writes that it lacks write nothing.
TEST_F(LogFixture, BrokenStringTablesAreReportedOnce) {
    std::string shipped;
    {
        // Binary mode keeps the line ends as they are in the shipped file, so the tables built
        // from it differ from it just where intended.
        std::ifstream in(std::string(ZARVOLETH_DATA) + "/strings.txt", std::ios::binary);
        shipped.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The cut falls right before entry 10, which leaves entries 0 to 9, the 10 lines named in the
    // expected message.
    const std::string first_lines = shipped.substr(0, shipped.find("%s%s update ends."));
    struct Case {
        const char* what;
        std::string table;
        const char* error;
    } cases[] = {
        {"empty", "", "ERROR: strings.txt has only 0 of the 16 lines the game writes"},
        {"cut after line 10", first_lines, "ERROR: strings.txt has only 10 of the 16 lines the game writes"},
        {"16 MB line",
         shipped.substr(0, shipped.find("channel")) + std::string(16u << 20, 'x') + "\n" +
             shipped.substr(shipped.find("------")),
         "ERROR: strings.txt line 14 is longer than 1023 characters; the rest of it is left out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("strings.txt", c.table);
        {
            Log log;
            ASSERT_TRUE(log.init(build_title()));
            const std::string before = folder.read("client.log");
            Log::write_string(0, 2, 15, 1, 2, 3);
            // The empty and the cut table are shorter than the shipped one and lack entry 15. The
            // table with the 16 MB line is longer and still has it, so there the write may add a
            // line.
            if (c.table.size() < shipped.size()) {
                EXPECT_EQ(folder.read("client.log"), before) << "an entry the table lacks writes nothing";
            }
        }
        const std::string error = strip_stamps(folder.read("error.log"));
        size_t errors = 0;
        // One error for each table also requires that every init starts error.log anew, otherwise
        // the earlier cases' errors would be counted again.
        for (size_t at = error.find("ERROR: "); at != std::string::npos; at = error.find("ERROR: ", at + 1))
            ++errors;
        EXPECT_EQ(errors, 1u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // The table outlives the Log that loaded it: the last one is gone here, and entry 13, its
    // endless line, still answers with the 1023 characters kept.
    EXPECT_EQ(Log::string_entry(13).size(), 1023u);
}

} // namespace log_test
