/*
 * Feeds damaged text, dead streams and full disks to the serializer and checks the returned
 * result, the logged errors and what is left in the object. The reading tests go from a table of
 * broken texts to a failure between two children; the writing tests use a stream buffer with
 * limited room, a missing folder and the full device. Each test opens its own TempLog, so the
 * errors it looks at come from its own work.
 */
#include "seria_support.h"

#include <gtest/gtest.h>

namespace seria_errors_test {

namespace {
// One text to read into a TreeNode: what labels a failing case, and result is what from_text must
// return. The listed errors need not be the whole log; other lines may stand between or after
// them.
struct BrokenCase {
    const char* what;
    std::string text;
    bool result;
    std::vector<std::string> errors; // in order; none expected when empty
};

// Opens depth blocks and closes none, each one announcing a child that the next block supplies. A
// level takes 42 bytes, so a depth of 100000 gives about 4.2 MB, and the reader has to stop at its
// nesting limit long before the text runs out.
std::string nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\nm_classname=TreeNode\nm_children=4194307\n";
    return text;
}
} // namespace

TEST(SeriaErrors, BrokenTextsFailWithTheirLineAndNothingHalfRead) {
    // 10u << 20 is 10485760 bytes, ten times the 1048576 the reader accepts for a line.
    const std::string big(10u << 20, 'x');
    // In these texts 4194307 is the class code of TreeNode and 1048579 that of Scalars; a code
    // after the key announces the object whose block follows. m_stones instead stands alone on its
    // line, with its values below it, one to a line. Where an inner read fails, the precise error
    // comes first and the enclosing levels add theirs after it: an infinite m_x is reported by
    // Scalars twice, then by TreeNode.
    const std::vector<BrokenCase> cases = {
        {"empty", "", false, {"ERROR: Deser of TreeNode failed, corrupted script."}},
        {"brace and blank", "{ \n", false, {"ERROR: Deser of TreeNode failed, corrupted script."}},
        {"brace and blank, full block",
         "{ \nm_classname=TreeNode\n}\n",
         false,
         {"ERROR: Deser of TreeNode failed, corrupted script."}},
        {"m_code first",
         "{\nm_code=4194307\nm_classname=TreeNode\n}\n",
         false,
         {"ERROR: Deser of TreeNode failed, script suppose different classname."}},
        {"other class",
         "{\nm_classname=Body\n}\n",
         false,
         {"ERROR: Deser of TreeNode failed, script suppose different classname."}},
        {"truncated block",
         "{\r\nm_classname=TreeNode\r\nm_active=4\r\n",
         false,
         {"ERROR: Deser of TreeNode failed, script ends incorrect."}},
        {"truncated nested block",
         "{\nm_classname=TreeNode\nm_children=4194307\n{\nm_classname=TreeNode\nm_active=1\n",
         false,
         {"ERROR: Deser of TreeNode failed, script ends incorrect.",
          "ERROR: Deser of TreeNode failed, property deser error."}},
        {"unknown class code",
         "{\nm_classname=TreeNode\nm_state=1234567\n}\n",
         false,
         {"ERROR: Deser of TreeNode failed, m_state names the unknown class code 1234567.",
          "ERROR: Deser of TreeNode failed, property deser error."}},
        {"class code 0",
         "{\nm_classname=TreeNode\nm_routs=0\n}\n",
         false,
         {"ERROR: Deser of TreeNode failed, m_routs names the unknown class code 0.",
          "ERROR: Deser of TreeNode failed, property deser error."}},
        {"object of the wrong class",
         "{\nm_classname=TreeNode\nm_state=4194307\n{\nm_classname=TreeNode\n}\n}\n",
         false,
         {"ERROR: Deser of TreeNode failed, m_state cannot hold an object of class TreeNode.",
          "ERROR: Deser of TreeNode failed, property deser error."}},
        {"cut table",
         "{\nm_classname=TreeNode\nm_stones\n1\n2\n",
         false,
         {"ERROR: Deser failed, script ends incorrect (array cut).",
          "ERROR: Deser of TreeNode failed, property deser error."}},
        {"junk in a table",
         "{\nm_classname=TreeNode\nm_stones\n1\n2\n3x\n4\n}\n",
         false,
         {"ERROR: Deser of TreeNode failed, m_stones=3x is not a number.",
          "ERROR: Deser of TreeNode failed, property deser error."}},
        {"unknown key", "{\nm_classname=TreeNode\nm_nothing=5\nm_nothing\n}\n", true, {}},
        {"10 MB line",
         "{\nm_classname=TreeNode\nm_active=" + big + "\n}\n",
         false,
         {"ERROR: Deser of TreeNode failed, line longer than 1048576 bytes."}},
        {"10 MB table cell",
         "{\nm_classname=TreeNode\nm_stones\n" + big + "\n}\n",
         false,
         {"ERROR: Deser failed, script ends incorrect (array cut)."}},
        {"number with trailing junk",
         "{\nm_classname=TreeNode\nm_active=12abc\n}\n",
         false,
         {"ERROR: Deser of TreeNode failed, m_active=12abc is not a number.",
          "ERROR: Deser of TreeNode failed, property deser error."}},
        {"class code with trailing junk",
         "{\nm_classname=TreeNode\nm_state=1048579x\n}\n",
         false,
         {"ERROR: Deser of TreeNode failed, m_state=1048579x is not a class code."}},
        {"integer past 32 bits",
         "{\nm_classname=TreeNode\nm_active=99999999999\n}\n",
         false,
         {"ERROR: Deser of TreeNode failed, m_active=99999999999 is out of range.",
          "ERROR: Deser of TreeNode failed, property deser error."}},
        {"id past 64 bits",
         "{\nm_classname=TreeNode\nm_state=1048579\n{\nm_classname=Scalars\nm_iId=99999999999999999999\n}\n}"
         "\n",
         false,
         {"ERROR: Deser of Scalars failed, m_iId=99999999999999999999 is out of range."}},
        {"class code past 32 bits",
         "{\nm_classname=TreeNode\nm_state=5343546371\n}\n",
         false,
         {"ERROR: Deser of TreeNode failed, m_state=5343546371 is not a class code."}},
        {"sign alone",
         "{\nm_classname=TreeNode\nm_active=-\n}\n",
         false,
         {"ERROR: Deser of TreeNode failed, m_active=- is not a number."}},
        {"infinite float",
         "{\nm_classname=TreeNode\nm_state=1048579\n{\nm_classname=Scalars\nm_x=inf\n}\n}\n",
         false,
         {"ERROR: Deser of Scalars failed, m_x=inf is not a finite number.",
          "ERROR: Deser of Scalars failed, property deser error.",
          "ERROR: Deser of TreeNode failed, property deser error."}},
        {"NaN float",
         "{\nm_classname=TreeNode\nm_stones\n1\nnan\n3\n4\n}\n",
         false,
         {"ERROR: Deser of TreeNode failed, m_stones=nan is not a finite number."}},
        {"float past the float range",
         "{\nm_classname=TreeNode\nm_stones\n1e39\n1\n3\n4\n}\n",
         false,
         {"ERROR: Deser of TreeNode failed, m_stones=1e39 is not a finite number."}},
        {"float past the double range",
         "{\nm_classname=TreeNode\nm_stones\n-1e999\n1\n3\n4\n}\n",
         false,
         {"ERROR: Deser of TreeNode failed, m_stones=-1e999 is not a finite number."}},
        {"endless nesting",
         nested(100000),
         false,
         {"ERROR: Deser of TreeNode failed, objects nested deeper than 200."}},
    };

    register_test_classes();
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempLog log;
        TreeNode target;
        // Gives the target an owned object before the read. Since m_state must be null afterwards
        // even for the empty text, and for the unknown key text that succeeds without naming
        // m_state, a read has to drop old contents and not merely skip what it fails to fill.
        target.m_state = new Scalars;
        EXPECT_EQ(from_text(target, c.text), c.result);
        const std::string errors = log.errors();
        std::size_t at = 0;
        for (const std::string& e : c.errors) {
            // The tab and the newline pin the match to the end of a log line, so a message with
            // something appended does not count. Searching from at enforces the order: for the
            // truncated nested block, "script ends incorrect" has to come before "property deser
            // error".
            std::size_t found = errors.find("\t" + e + "\n", at);
            EXPECT_NE(found, std::string::npos) << "missing: " << e << "\nlog:\n" << errors.substr(0, 2000);
            // found is the position of the tab, so found + e.size() is the last character of the
            // message, and the next search cannot match the same line again. When a message is
            // missing, at stays put and the remaining ones are still checked.
            if (found != std::string::npos) at = found + e.size();
        }
        // Only the unknown key case gets here: a key the class does not have is skipped without an
        // error, both with a value and alone on its line.
        if (c.errors.empty()) {
            EXPECT_EQ(errors, "");
        }
        // Nothing half read stays in the object: a failed owned object or element is dropped.
        EXPECT_EQ(target.m_state, nullptr);
        EXPECT_TRUE(target.m_items.empty());
        EXPECT_TRUE(target.m_children.empty());
    }
}

TEST(SeriaErrors, ElementsReadBeforeAFailedOneStay) {
    TempLog log;
    register_test_classes();
    TreeNode target;
    // The first child is complete and the second breaks on m_active=x. The read as a whole fails,
    // yet the finished child stays with its owner set, and only the broken one is dropped.
    EXPECT_FALSE(from_text(target, "{\nm_classname=TreeNode\nm_children=4194307\n{\nm_classname=TreeNode\n}\n"
                                   "m_children=4194307\n{\nm_classname=TreeNode\nm_active=x\n}\n}\n"));
    ASSERT_EQ(target.m_children.size(), 1u);
    EXPECT_EQ(target.m_children.front()->m_owner, &target);
}

TEST(SeriaErrors, ClosedStreamsFailSilently) {
    TempLog log;
    Scalars s;
    // The text itself is well formed, so the stream state alone makes Deser fail.
    std::istringstream in("{\nm_classname=Scalars\n}\n");
    in.setstate(std::ios::failbit);
    EXPECT_FALSE(s.Deser(in));
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(s.Ser(out));
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(load_object(&s, (log.dir() / "missing.seria").string()));
    EXPECT_EQ(log.errors(), "");
}

namespace {
// A stream buffer that takes a fixed number of bytes and then refuses, like a full disk.
class FullDisk : public std::streambuf {
  public:
    explicit FullDisk(std::size_t room) : m_room(room) {}

  protected:
    // No put area is ever set, so every character written arrives here and is counted singly.
    // Returning eof makes the ostream set badbit, which is how the writer can notice the refusal.
    // A call with eof carries no character, so it succeeds without using up room.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (m_room == 0) return traits_type::eof();
        --m_room;
        return c;
    }

  private:
    std::size_t m_room;
};
} // namespace

TEST(SeriaErrors, WriteFailuresAreReported) {
    TempLog log;
    register_test_classes();
    TreeNode tree;
    tree.m_children.push_back(new TreeNode);
    // Room 0 refuses the very first byte, while the others let a growing part of the text through
    // before refusing. Each is too small for a tree with one child, so Ser has to notice a failure
    // at the start as well as one in the middle.
    for (std::size_t room : {0u, 5u, 60u, 120u}) {
        FullDisk disk(room);
        std::ostream out(&disk);
        EXPECT_FALSE(tree.Ser(out)) << room;
    }
    EXPECT_NE(log.errors().find("ERROR: Ser of TreeNode failed, the text could not be written."),
              std::string::npos);

    // A save that fails leaves the old file as it was.
    const std::string path = (log.dir() / "tree.seria").string();
    ASSERT_TRUE(save_object(&tree, path));
    const std::string before = TempLog::file_text(path);
    // The parent folder does not exist, so the file cannot be opened. This is logged, whereas
    // load_object on a missing file fails silently.
    EXPECT_FALSE(save_object(&tree, (log.dir() / "no_such_folder" / "tree.seria").string()));
    EXPECT_NE(log.errors().find("can't be open."), std::string::npos);
    EXPECT_EQ(TempLog::file_text(path), before);
    TreeNode back;
    EXPECT_TRUE(load_object(&back, path));
    EXPECT_EQ(back.m_children.size(), 1u);
    // Neither the completed save nor the failed one may leave a .tmp file behind in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(log.dir()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST(SeriaErrors, SaveToAFullDeviceFails) {
    // On Linux, /dev/full can be opened for writing but refuses the data with a "no space" error.
    // Systems without it skip the test.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempLog log;
    Scalars s;
    std::ofstream out("/dev/full", std::ios::binary);
    ASSERT_TRUE(out.is_open());
    // The buffer fills before the disk refuses; a large text makes sure the write reaches it.
    s.m_text.assign(1 << 16, 'a');
    // Ser must return false itself, while the stream is still open; a failure that showed only on
    // closing the file would come too late for the caller. The text is 65536 characters long.
    EXPECT_FALSE(s.Ser(out));
    EXPECT_NE(log.errors().find("ERROR: Ser of Scalars failed, the text could not be written."),
              std::string::npos);
}

} // namespace seria_errors_test
