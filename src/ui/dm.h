// The dialog store: every text of the game that is not in the code, as numbered dialogs of numbered
// lines read from one file, and the playing of a dialog as a conversation of speech bubbles or boxes.
#pragma once

#include "core/class_codes.h"
#include "core/link.h"
#include "core/maths.h"
#include "core/singleton.h"

#include <cstddef>
#include <string>
#include <vector>

class Body;

// One dialog: its text lines and, while it plays, where and how far.
class Dialog : public ISerializable {
  public:
    static constexpr int CODE = DIALOG_CODE;

    // A random ID, no lines.
    Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    // Leaves the play queue and the boxes that show its lines, so neither holds a dead dialog.
    ~Dialog() override;

    // Its own record: "{", a rule, "ID=", "NAME=", a rule, the text lines, "}", each ended by a line feed.
    bool Ser(std::ostream& out) override;
    bool Deser(std::istream& in) override;
    bool assign_from(const ISerializable& other) override;

    // Plays lines first..end-1 (end < 0 or past the lines: to the last) as speech of the speaker; queued.
    // False when there are no lines or no speaker. Never starts more than one line before where it stood.
    bool play_on(Body* speaker, int first, int end, int portrait, int background, bool mono);
    // The same as free-standing boxes at a world point; false at (0, 0) or without lines.
    bool play_at(const Vec2& point, int first, int end, int portrait, int background, bool mono);
    // Shows the line at the line index and moves the index on; false when nothing could be shown.
    bool show_line();
    // A line box was closed (accepted or not): the next line at once (true) or the end (false).
    bool next(bool accepted);
    // One frame of the queue front; false once it is over.
    bool update();
    // Ends the playing and removes the box on screen; the pause timer starts.
    void finish();
    // finish, then back to the start without a speaker.
    void stop();
    // Line -1: the dialog ran through; else line `line` has been shown.
    bool has_passed(int line) const;
    // One line (0 when out of range) said by the speaker at once, without the queue; false while a
    // speech bubble is shown, without lines or without a speaker.
    bool say_line(Body* speaker, int line);

    // How long a stored line stays: its bytes at the subtitle speed.
    static float line_time(const std::string& line);

    std::vector<std::string> m_lines;
    int m_play_state = 0;
    int m_result = 0; // 2 accepted, 4 cancelled or timed out
    Link m_speaker;
    Vec2 m_position{0, 0};
    int m_portrait = 0;
    int m_background = 0;
    float m_line_timer = 0;
    int m_line = 0;
    int ID = 0;
    std::string NAME;
    bool m_mono = false;
    int m_end = 0;
    // Seconds left of the quiet after the dialog was stopped or closed; the scenes' prompts count it
    // down. Not saved.
    float m_pause_timer = 0;

    // Marks a box as showing this dialog, so the dialog can let go of it when it goes first.
    void own_box(Body* box);

  private:
    std::vector<Link> m_boxes;
};

// The dialog manager.
class DM : public Singleton<DM> {
  public:
    DM();
    // Empties the queue and deletes the dialogs.
    ~DM() override;

    void declare_properties() override;

    // Reads the dialog file afresh; false with an "ERROR: " line when it cannot be read. The dialogs
    // are then put in the order of their IDs (number_by_id).
    bool load();
    // Puts the dialogs in the order of their IDs: dialog n is the record with ID DIALOG_FIRST_ID + n,
    // wherever it stands in the file. A number no record has gets an empty dialog; a record whose ID is
    // taken already or lies outside the numbers is left out. One "ERROR: " line naming the file for the
    // repeated IDs, one for those outside, one for each run of missing numbers (at most a few, then their
    // count).
    static void number_by_id(const char* file);
    // Empties the play queue and deletes every dialog.
    void clear();
    // Dialog `index`, or null out of range (negative included).
    Dialog* get_dialog(int index) const;
    // Line `line` of dialog `dialog` without its first four bytes; "" when either is out of range.
    void get_text(std::string& out, int line, int dialog) const;
    // Runs the queue front; drops it once it is over.
    void update();
    int dialog_count() const { return int(dialogs().size()); }

    static std::vector<Dialog*>& dialogs();
};

// The dialogs now playing, front first; not owned.
extern std::vector<Dialog*> g_dialog_queue;

// The dialog file.
constexpr const char* DIALOG_FILE = "Data/Dialogs/russian.seria";
// The longest dialog line kept, in bytes: the longest real line is under a hundred; a longer one is cut
// here (with an "ERROR: " line), so a broken file cannot make every frame draw megabytes of glyphs.
constexpr size_t DIALOG_MOST_LINE = 2048;
// The ID of dialog 0; dialog n has the ID DIALOG_FIRST_ID + n.
constexpr int DIALOG_FIRST_ID = 1000;
// No dialog number reaches this: a record with a larger ID is broken, not a dialog to make room for.
constexpr int DIALOG_NUMBERS = 20000;

// The stage's own dialog (STAGE_DIALOG, core/stage.h) as a dialog, or null; a level load deletes it.
Dialog* stage_dialog();
