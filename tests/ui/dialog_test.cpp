// The dialog store and dialog playback: the record reader and writer, the text table, and lines played
// one after the other by the queue under a scripted clock.
#include "actors/barks.h"
#include "actors/engine_services.h"
#include "actors/floater.h"
#include "core/config.h"
#include "core/pm.h"
#include "core/profile.h"
#include "core/kernel.h"
#include "physics/body.h"
#include "ui/barks.h"
#include "ui/dm.h"
#include "ui/replica.h"
#include "text_world.h"

#include <gtest/gtest.h>

#include <sstream>

namespace dialog_test {

using namespace ui_test;

namespace {

// Tests dialogs from file text to the words on screen. The builders below make record and file
// text; the store tests write it to a temporary directory and load it through DM. The playback
// tests fill a Dialog in memory, queue it with play_on or play_at, and move the front of the queue
// on by calling dm.update() once a frame or by clicking the Replica in g_speech_bubble. The queue,
// the bubble, the subtitle speed and the frame time are globals, so tests that set the speed or
// frame time hold a Clock.
const std::string RULE(37, '=');

// The layout has to match what Dialog::Ser writes byte for byte, since the round-trip test
// compares the two. Each line ends with a bare LF.
std::string record(const std::vector<std::string>& lines, int id = 7, const std::string& name = "n") {
    std::string s = "{\n" + RULE + "\nID=" + std::to_string(id) + "\nNAME=" + name + "\n" + RULE + "\n";
    for (const std::string& l : lines) s += l + "\n";
    return s + "}\n";
}

// The dialogs with the IDs of their numbers, as the dialog tool writes them.
std::string dm_file(const std::vector<std::vector<std::string>>& dialogs) {
    std::string s = "{\r\nm_classname=DM\r\nm_code=8388611\r\n";
    int id = DIALOG_FIRST_ID;
    // The ID rises by one for each dialog, so the third of a file gets 1002. The file's own lines
    // end with CRLF and the record's with LF, so the loader meets both in one file.
    for (const auto& d : dialogs) s += "m_dialogs=67108867\r\n" + record(d, id++);
    return s + "}\r\n";
}

// Records of one line each ("line <ID>"), with these IDs in this order.
std::string dm_file_of_ids(const std::vector<int>& ids) {
    std::string s = "{\r\nm_classname=DM\r\nm_code=8388611\r\n";
    // The IDs are written as given, with repeats, gaps and odd values kept, because the numbering
    // test feeds on them.
    for (int id : ids) s += "m_dialogs=67108867\r\n" + record({"line " + std::to_string(id)}, id);
    return s + "}\r\n";
}

// Keeps the subtitle speed and the frame clock of the test apart from the others.
struct Clock {
    // The values are captured when the Clock is constructed, so it must be declared before a test
    // changes them. The destructor puts them back even when a failed ASSERT leaves the test early.
    float saved_speed = CORE_SUBTEXT_TIMEOUT;
    float saved_dt = g_real_dt;
    ~Clock() {
        CORE_SUBTEXT_TIMEOUT = saved_speed;
        g_real_dt = saved_dt;
    }
};

} // namespace

TEST(DialogRecord, ReadsWritesAndToleratesWhatTheFormatAllows) {
    Dialog d;
    // These values would trip a careless parser: a negative ID, an equals sign inside the name, an
    // empty line, and a text line that holds braces.
    d.ID = -12;
    d.NAME = "a=b";
    d.m_lines = {"000 first", "", "line with = and { }"};
    std::ostringstream out;
    ASSERT_TRUE(d.Ser(out));
    EXPECT_EQ(out.str(), record(d.m_lines, -12, "a=b"));
    Dialog back;
    std::istringstream in(out.str());
    ASSERT_TRUE(back.Deser(in));
    EXPECT_EQ(back.ID, -12);
    EXPECT_EQ(back.NAME, "a=b");
    EXPECT_EQ(back.m_lines, d.m_lines);

    struct Case {
        const char* what;
        std::string text;
        bool ok;
        std::vector<std::string> lines;
    } cases[] = {
        {"a blank after the brace is a corrupted record", "{ \n" + record({"x"}).substr(2), false, {}},
        {"the rule's content is not examined", "{\nnot a rule\nID=1\nNAME=\n~~~\nx\n}\n", true, {"x"}},
        {"ID must come first", "{\n" + RULE + "\nNAME=\nID=1\n" + RULE + "\n}\n", false, {}},
        {"without the closing brace the rest is taken",
         "{\n" + RULE + "\nID=1\nNAME=\n" + RULE + "\na\n}x\nb",
         true,
         {"a", "}x", "b"}},
        {"CRLF lines", "{\r\n" + RULE + "\r\nID=1\r\nNAME=\r\n" + RULE + "\r\nx\r\n}\r\n", true, {"x"}},
    };
    // In the first case substr(2) removes the record's own opening brace and newline, so the text
    // starts with a brace and a blank instead. In the case without a closing brace, "}x" is not a
    // brace alone on its line, so it is kept as text and reading runs on to the end of the stream.
    for (const Case& c : cases) {
        Dialog r;
        std::istringstream s(c.text);
        EXPECT_EQ(r.Deser(s), c.ok) << c.what;
        // After a refused record the lines are not checked, so nothing is promised about what they
        // hold then.
        if (c.ok) {
            EXPECT_EQ(r.m_lines, c.lines) << c.what;
        }
    }
    std::ostringstream closed;
    // With badbit set every write fails, and Ser has to report that through its return value.
    closed.setstate(std::ios::badbit);
    EXPECT_FALSE(d.Ser(closed));
}

TEST(DialogStore, LoadsByPositionDropsThePrefixAndNeverDoubles) {
    test_support::TempGameDir dir;
    DM dm;
    EXPECT_FALSE(dm.load()) << "no file";
    EXPECT_EQ(dm.dialog_count(), 0);
    std::string text;
    dm.get_text(text, 0, 0);
    EXPECT_EQ(text, "");

    dir.write(DIALOG_FILE, dm_file({{"000 zero"}, {}, {"123456789", "abc", "abcd", "abcde"}}));
    ASSERT_TRUE(dm.load());
    ASSERT_TRUE(dm.load());
    EXPECT_EQ(dm.dialog_count(), 3) << "a second load replaces the first";
    EXPECT_NE(dir.read("client.log").find("DM::load successful with Data/Dialogs/russian.seria."),
              std::string::npos);
    struct Case {
        int line, dialog;
        const char* text;
    } cases[] = {{0, 0, "zero"}, {0, 2, "56789"}, {1, 2, ""}, {2, 2, ""}, {3, 2, "e"},
                 {4, 2, ""},     {-1, 2, ""},     {0, 1, ""}, {0, 3, ""}, {0, -1, ""}};
    // The first four bytes are dropped unread: "123456789" gives "56789", "abcde" gives "e", and
    // "abcd" or anything shorter gives nothing. The same string is reused for each case, so
    // get_text must also overwrite it with an empty result when the line or dialog is out of
    // range.
    for (const Case& c : cases) {
        dm.get_text(text, c.line, c.dialog);
        EXPECT_EQ(text, c.text) << c.line << " of " << c.dialog;
    }
    EXPECT_EQ(dm.get_dialog(-1), nullptr);
    EXPECT_EQ(dm.get_dialog(3), nullptr);
    // Dialog 1 has no lines but does have a record, so it is found; only numbers outside 0 to 2
    // give null.
    EXPECT_NE(dm.get_dialog(1), nullptr);

    // A broken record is dropped and reported; the load says so.
    dir.write(DIALOG_FILE, "{\r\nm_classname=DM\r\nm_dialogs=67108867\r\n{ \n}\r\n");
    EXPECT_FALSE(dm.load());
    EXPECT_NE(dir.read("error.log").find("ERROR: DM::load failed with file Data/Dialogs/russian.seria"),
              std::string::npos);
}

// Removing records from the dialog file, or giving them one ID, once moved every later dialog onto
// another's lines without a word. Dialog n is the record with ID 1000 + n wherever it stands; a number
// no record has is an empty dialog.
TEST(DialogStore, DialogsAreNumberedByTheirIDs) {
    test_support::TempGameDir dir;
    DM dm;
    std::vector<int> all;
    for (int id = 1000; id < 1020; ++id) all.push_back(id);
    std::vector<int> cut = all;
    // The end of the range is exclusive, so IDs 1002 to 1012 go and nine records remain. The
    // expected count is still 20, since the last ID is 1019.
    cut.erase(cut.begin() + 2, cut.begin() + 13); // records 2-12 removed
    std::vector<int> shuffled = {1003, 1000, 1002, 1001};
    struct Case {
        const char* what;
        std::vector<int> ids;
        int count;
        // number -> the ID whose line it shows, 0 for an empty dialog
        std::vector<std::pair<int, int>> expect;
        std::vector<std::string> errors;
    } cases[] = {
        {"whole", all, 20, {{0, 1000}, {2, 1002}, {19, 1019}}, {}},
        {"in another order", shuffled, 4, {{0, 1000}, {1, 1001}, {3, 1003}}, {}},
        {"records 2-12 cut",
         cut,
         20,
         {{1, 1001}, {2, 0}, {12, 0}, {13, 1013}, {19, 1019}},
         {"ERROR: Data/Dialogs/russian.seria has no dialog ID=1002..1012: those dialogs are empty."}},
        {"every ID 1000",
         std::vector<int>(20, 1000),
         1,
         {{0, 1000}},
         {"ERROR: Data/Dialogs/russian.seria: 19 dialog records repeat an ID given before (the first "
          "ID=1000); "
          "each is left out."}},
        {"IDs outside",
         {1000, 7, -3, 2000000000, 1001},
         2,
         {{0, 1000}, {1, 1001}},
         {"ERROR: Data/Dialogs/russian.seria: 3 dialog records have an ID outside 1000..20999 (the first "
          "ID=7); "
          "each is left out."}},
        {"many gaps",
         {1001, 1003, 1005, 1007, 1009, 1011, 1013, 1015},
         16,
         {{0, 0}, {15, 1015}},
         {"ERROR: Data/Dialogs/russian.seria has no dialog ID=1000..1000: those dialogs are empty.",
          "ERROR: Data/Dialogs/russian.seria lacks 3 more runs of dialog IDs: those dialogs are empty."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write(DIALOG_FILE, dm_file_of_ids(c.ids));
        // The result is dropped on purpose: the exact count of error lines below must cover only
        // what the coming load reports.
        dir.errors();
        ASSERT_TRUE(dm.load());
        // The count follows the highest accepted ID, not the number of records: eight records
        // ending at ID 1015 give 16. A rejected ID does not stretch it, so 2000000000 leaves the
        // count at 2.
        EXPECT_EQ(dm.dialog_count(), c.count);
        // A gap is filled by a dialog that carries the ID of its place, so every number below the
        // count gives a non-null dialog.
        for (int n = 0; n < dm.dialog_count(); ++n) EXPECT_EQ(dm.get_dialog(n)->ID, DIALOG_FIRST_ID + n);
        for (const auto& [number, id] : c.expect) {
            const Dialog* d = dm.get_dialog(number);
            ASSERT_NE(d, nullptr) << number;
            if (id == 0)
                EXPECT_TRUE(d->m_lines.empty()) << number;
            else
                EXPECT_EQ(d->m_lines, std::vector<std::string>{"line " + std::to_string(id)}) << number;
        }
        const std::string errors = test_support::strip_stamps(dir.errors());
        for (const std::string& line : c.errors)
            EXPECT_NE(errors.find(line + "\n"), std::string::npos) << errors;
        int lines = 0;
        for (char ch : errors) lines += ch == '\n';
        // IDs 1001, 1003 up to 1015 leave eight gaps of one ID each. The first five get a line of
        // their own and the other three share one, which makes six, though the case lists only two
        // of them.
        EXPECT_EQ(lines, c.what == std::string("many gaps") ? 6 : int(c.errors.size())) << errors;
    }
}

// Forty lines of 200 KB made every menu frame draw megabytes of glyphs. A line is cut at a length no
// real line reaches, each with its line.
TEST(DialogStore, AnOverlongLineIsCut) {
    test_support::TempGameDir dir;
    DM dm;
    const std::string huge(200000, 'x');
    dir.write(DIALOG_FILE, dm_file({{"000 short", huge, "000 after", huge}}));
    dir.errors();
    ASSERT_TRUE(dm.load());
    const Dialog* d = dm.get_dialog(0);
    ASSERT_NE(d, nullptr);
    // The tail of an overlong line is thrown away, not read as further lines, so the lines after
    // it keep their numbers.
    ASSERT_EQ(d->m_lines.size(), 4u);
    EXPECT_EQ(d->m_lines[0], "000 short");
    EXPECT_EQ(d->m_lines[1], huge.substr(0, DIALOG_MOST_LINE));
    EXPECT_EQ(d->m_lines[2], "000 after");
    EXPECT_EQ(d->m_lines[3].size(), DIALOG_MOST_LINE);
    EXPECT_EQ(test_support::strip_stamps(dir.errors()),
              "ERROR: Dialog ID=1000, line 1 is 200000 bytes long; it is cut to 2048.\n"
              "ERROR: Dialog ID=1000, line 3 is 200000 bytes long; it is cut to 2048.\n");
}

TEST(DialogPlayback, LinesFollowTheClockAndClicks) {
    TextWorld w;
    Scene scene;
    Clock clock;
    CORE_SUBTEXT_TIMEOUT = 1;
    g_real_dt = 0.01f;
    DM dm;
    Body* speaker = new Body();
    ASSERT_TRUE(scene.sg.add(speaker));
    Dialog d;
    d.m_lines = {"line zero", "line one", std::string(30, 'x'), "line three", "line four"};

    ASSERT_TRUE(d.play_on(speaker, 2, 4, 0, 0, false));
    ASSERT_EQ(g_dialog_queue.size(), 1u);
    dm.update();
    ASSERT_EQ(d.m_line, 3) << "line 2 shows";
    Replica* box = static_cast<Replica*>(g_speech_bubble.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_dialog, &d);
    // Thirty characters give 30 * 0.07 + 1 = 3.1, and 3.1 / 1.1 is about 2.82 seconds. The update
    // that showed the line has already taken its 0.01 off the timer, so it is added back here.
    EXPECT_NEAR(d.m_line_timer + 0.01f, 3.1f / 1.1f, 1e-4) << "(30 x 0.07 + 1) / 1.1, less the frame";
    // Counting starts at 1 for the update already made. The limit of 1000 keeps a line that never
    // ends from hanging the test.
    int frames = 1;
    while (d.m_line == 3 && frames < 1000) {
        dm.update();
        ++frames;
    }
    EXPECT_NEAR(frames * 0.01f, 2.82f, 0.02f) << "line 2 stayed its time";
    EXPECT_EQ(d.m_line, 4) << "line 3 shows";
    // A right click closes it as cancelled; past the end line the dialog finishes.
    static_cast<Replica*>(g_speech_bubble.get())->click(false, nullptr);
    // The result 4 stands for a cancelled line and, further down, for one that timed out; an
    // accepted line gives 2.
    EXPECT_EQ(d.m_result, 4);
    EXPECT_EQ(d.m_play_state, 0) << "line 4 is not played";
    EXPECT_FLOAT_EQ(d.m_pause_timer, 10);
    dm.update();
    EXPECT_TRUE(g_dialog_queue.empty());

    // End -1 plays to the last line; has_passed(-1) only once the dialog ran through.
    d.stop();
    ASSERT_TRUE(d.play_on(speaker, 3, -1, 0, 0, false));
    // An end of -1 is turned into the number of lines when the play starts.
    EXPECT_EQ(d.m_end, 5);
    dm.update();
    static_cast<Replica*>(g_speech_bubble.get())->click(true, nullptr);
    EXPECT_EQ(d.m_result, 2) << "a left click accepts";
    // The click brings up the next line by itself, with no update in between.
    EXPECT_EQ(d.m_line, 5) << "the last line shows";
    EXPECT_FALSE(d.has_passed(-1));
    EXPECT_TRUE(d.has_passed(4));
    for (int i = 0; i < 1000 && !g_dialog_queue.empty(); ++i) dm.update();
    EXPECT_TRUE(d.has_passed(-1));
    EXPECT_EQ(d.m_result, 4) << "timed out";

    // No lines, no speaker, no point: nothing queued.
    Dialog empty;
    EXPECT_FALSE(empty.play_on(speaker, 0, -1, 0, 0, false));
    EXPECT_FALSE(d.play_on(nullptr, 0, -1, 0, 0, false));
    // The point (0, 0) counts as no point, so play_at refuses it.
    EXPECT_FALSE(d.play_at(Vec2(0, 0), 0, -1, 0, 0, false));
    EXPECT_TRUE(g_dialog_queue.empty());
}

TEST(DialogPlayback, OnlyTheFrontAdvancesAndADeletedDialogLeavesNoTrace) {
    TextWorld w;
    Scene scene;
    Clock clock;
    g_real_dt = 0.01f;
    DM dm;
    Body* speaker = new Body();
    ASSERT_TRUE(scene.sg.add(speaker));
    // This dialog is on the heap because the test deletes it in the middle of its play.
    auto* first = new Dialog();
    first->m_lines = {"a", "b"};
    Dialog second;
    second.m_lines = {"c", "d"};
    ASSERT_TRUE(first->play_on(speaker, 0, -1, 0, 0, false));
    ASSERT_TRUE(second.play_at(Vec2(10, 20), 0, -1, 0, 0, false));
    dm.update();
    EXPECT_EQ(first->m_line, 1);
    EXPECT_EQ(second.m_line, 0) << "the second waits";
    Replica* box = static_cast<Replica*>(g_speech_bubble.get());
    ASSERT_NE(box, nullptr);

    // A scene deletes the dialog while it shows and is queued.
    delete first;
    // Deleting a dialog must clear the pointer its box holds and take the dialog off the queue;
    // otherwise the click and the update below would reach freed memory.
    EXPECT_EQ(box->m_dialog, nullptr);
    ASSERT_EQ(g_dialog_queue.size(), 1u);
    box->click(true, nullptr); // no dialog to move on
    dm.update();
    EXPECT_EQ(second.m_line, 1) << "the second plays now, as a box at its point";
    Replica* free_box = static_cast<Replica*>(g_speech_bubble.get());
    ASSERT_NE(free_box, nullptr);
    // A box at a point carries a colour tag before the line, while a speaker's bubble holds the
    // bare text.
    EXPECT_EQ(free_box->m_text, "{backcolor=4292460416}c");
    EXPECT_FLOAT_EQ(free_box->position().x, 10);
    // The store empties the queue when it reloads.
    dm.clear();
    // second lives on the stack and was never put in the store, so clear() may only take it off
    // the queue; it is still used on the next line.
    EXPECT_TRUE(g_dialog_queue.empty());
    second.stop();
}

TEST(DialogPlayback, SayLineWaitsForTheBubbleToGo) {
    TextWorld w;
    Scene scene;
    Body* speaker = new Body();
    ASSERT_TRUE(scene.sg.add(speaker));
    Dialog d;
    d.m_lines = {"hello there"};
    EXPECT_FALSE(d.say_line(nullptr, 0));
    EXPECT_TRUE(d.say_line(speaker, 5)) << "out of range: line 0";
    Replica* bubble = static_cast<Replica*>(speaker->m_bubble.get());
    ASSERT_NE(bubble, nullptr);
    // "hello there" has 11 characters, so the bubble lives 11 * 0.05 + 1 = 1.55 seconds.
    EXPECT_NEAR(bubble->m_lifetime, 11 * 0.05f + 1, 1e-5);
    g_speech_bubble.set(bubble);
    EXPECT_FALSE(d.say_line(speaker, 0)) << "a speech bubble is shown";
    // The global is emptied so that the bubble set by hand does not silence later tests.
    g_speech_bubble.set(nullptr);
}

TEST(DialogBarks, ALineOfTheBarkDialogUnlessABubbleIsOpen) {
    TextWorld w;
    Scene scene;
    DM dm;
    // The store is filled directly, with no file. Each text is "dialog:line", so a bubble's words
    // tell which line was picked, and 183 dialogs are enough to reach number 179, used at the end.
    for (int i = 0; i < 183; ++i) {
        auto* d = new Dialog();
        for (int l = 0; l < 8; ++l) d->m_lines.push_back(std::to_string(i) + ":" + std::to_string(l));
        DM::dialogs().push_back(d);
    }
    struct Case {
        int kind;
        const char* said;
    } cases[] = {{BARK_ENGAGE, "18:3"}, {BARK_ATTACK, "18:3"}, {BARK_AH, "18:3"},
                 {BARK_OH, "19:1"},     {BARK_HA, "20:3"},     {BARK_HEY, "21:3"}};
    for (const Case& c : cases) {
        // Each case gets a new creature, so no bubble is left over from the one before.
        auto* flyer = new Floater();
        flyer->m_voice = "war";
        ASSERT_TRUE(scene.sg.add(flyer));
        ScriptedDraws draws;
        // The draws are used in the order they are pushed: first the chance, then the line. The
        // value 0.5 goes to kinds numbered up to BARK_AH and 0.1 to the rest, so this line depends
        // on how the kinds are numbered.
        draws.push(c.kind <= BARK_AH ? 0.5 : 0.1); // the chance test holds
        draws.push(3);                             // the line
        bark_creature(flyer, c.kind, 100);
        Replica* bubble = static_cast<Replica*>(flyer->m_bubble.get());
        ASSERT_NE(bubble, nullptr) << c.said;
        EXPECT_EQ(bubble->m_text, c.said);
    }
    // With a speech bubble open the line is not said.
    auto* flyer = new Floater();
    flyer->m_voice = "war";
    ASSERT_TRUE(scene.sg.add(flyer));
    Replica* open = new Replica();
    ASSERT_TRUE(scene.sg.add(open));
    // The open bubble belongs to no speaker here; being in g_speech_bubble is enough to keep the
    // creature quiet.
    g_speech_bubble.set(open);
    ScriptedDraws draws;
    draws.push(0.5);
    draws.push(3);
    bark_creature(flyer, BARK_ENGAGE, 100);
    EXPECT_EQ(flyer->m_bubble.get(), nullptr);
    g_speech_bubble.set(nullptr);

    // An empty voice: no sound and no line.
    auto* mute = new Floater();
    mute->m_voice.clear();
    ASSERT_TRUE(scene.sg.add(mute));
    ScriptedDraws mute_draws;
    mute_draws.push(0.5);
    bark_creature(mute, BARK_ENGAGE, 100);
    EXPECT_EQ(mute->m_bubble.get(), nullptr);
    // The draw pushed above stays unused: an empty voice returns before the chance test, so it
    // does not move the random sequence on.
    EXPECT_EQ(mute_draws.draws(), 0);

    // Toward a faction the player likes (50 and more) the friendly dialogs speak.
    PM pm;
    Profile* profile = new Profile();
    pm.set_slot(0, profile);
    pm.activate_slot(0, nullptr);
    struct Friendly {
        int relation;
        const char* said;
    } friendly[] = {{50, "179:3"}, {49, "18:3"}};
    for (const Friendly& f : friendly) {
        auto* ally = new Floater();
        ally->m_voice = "war";
        ally->m_belongs = 3;
        // The second index matches the ally's m_belongs. The limit is inclusive: 50 takes the line
        // from dialog 179, while 49 still takes it from dialog 18.
        profile->m_relations[7][3] = f.relation;
        ASSERT_TRUE(scene.sg.add(ally));
        ScriptedDraws ally_draws;
        ally_draws.push(0.5);
        ally_draws.push(3);
        bark_creature(ally, BARK_ATTACK, 100);
        Replica* bubble = static_cast<Replica*>(ally->m_bubble.get());
        ASSERT_NE(bubble, nullptr) << f.relation;
        EXPECT_EQ(bubble->m_text, f.said) << f.relation;
    }
}

TEST(DialogPlayback, ATwoSpeakerSceneGoesLineByLineOnClicks) {
    TextWorld w;
    Scene scene;
    Clock clock;
    g_real_dt = 0.01f;
    DM dm;
    Body* host = new Body();
    Body* guest = new Body();
    ASSERT_TRUE(scene.sg.add(host));
    ASSERT_TRUE(scene.sg.add(guest));
    Dialog talk;
    talk.m_lines = {"Welcome, pilot.", "The arena waits.", "Thank you, master.", "I am ready."};
    // The scene plays the host's range, waits until it has passed, then the guest's.
    struct Step {
        Body* speaker;
        const char* text;
    } steps[] = {{host, "Welcome, pilot."},
                 {host, "The arena waits."},
                 {guest, "Thank you, master."},
                 {guest, "I am ready."}};
    // Both speakers share one Dialog, and only the range says whose lines play: 0 to 2 for the
    // host, 2 to 4 for the guest.
    ASSERT_TRUE(talk.play_on(host, 0, 2, 0, 0, false));
    dm.update();
    for (const Step& s : steps) {
        // The address comparison picks out the guest's first step, where the second range has to
        // be queued before there is a bubble to look at.
        if (&s == &steps[2]) {
            EXPECT_TRUE(talk.has_passed(1)) << "the host's range is over";
            dm.update();
            EXPECT_TRUE(g_dialog_queue.empty());
            ASSERT_TRUE(talk.play_on(guest, 2, 4, 0, 0, false));
            dm.update();
        }
        Replica* bubble = static_cast<Replica*>(g_speech_bubble.get());
        ASSERT_NE(bubble, nullptr) << s.text;
        // The bubble must hang on the right speaker as well as be the global one, which shows that
        // the change of range changed the body.
        EXPECT_EQ(s.speaker->m_bubble.get(), bubble) << s.text;
        EXPECT_EQ(bubble->m_text, s.text);
        bubble->click(true, nullptr);
        // After the last click this update takes the finished dialog off the queue, which the
        // check after the loop relies on.
        dm.update();
    }
    EXPECT_TRUE(talk.has_passed(-1));
    EXPECT_TRUE(g_dialog_queue.empty());
}

} // namespace dialog_test
