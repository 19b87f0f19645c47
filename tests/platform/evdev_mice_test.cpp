// The evdev mouse reader fed through pipes: packets are cut at the sync events, each device keeps
// its own motion and buttons, and a device whose stream ends is reported gone and closed.
#include "platform/evdev_mice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <linux/input.h>
#include <unistd.h>
#include <vector>

namespace evdev_mice_test {

namespace {
// A mouse made of a pipe: the test writes input events at one end and the reader under test gets
// the other. Only the write end is closed here; the read end is handed over through
// EvdevMice::add.
struct PipeMouse {
    int read_end = -1, write_end = -1;
    PipeMouse() {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        read_end = fds[0];
        write_end = fds[1];
    }
    ~PipeMouse() { close_writer(); }
    void close_writer() {
        if (write_end >= 0) ::close(write_end);
        // Marks the end as closed, so the destructor does not close the same number again after an
        // explicit close_writer; by then it could belong to another file.
        write_end = -1;
    }
    void send(int type, int code, int value) {
        input_event ev{};
        ev.type = uint16_t(type);
        ev.code = uint16_t(code);
        ev.value = value;
        // The write must take the whole event, because a short one would shift every event after
        // it in the stream.
        ASSERT_EQ(::write(write_end, &ev, sizeof ev), ssize_t(sizeof ev));
    }
    void sync() { send(EV_SYN, SYN_REPORT, 0); }
};
} // namespace

TEST(EvdevMice, TwoMiceKeepTheirOwnMotionButtonsAndWheel) {
    EvdevMice mice;
    PipeMouse a, b;
    int ida = mice.add(a.read_end, "Mouse A");
    int idb = mice.add(b.read_end, "Mouse B");
    // New devices are reported once, in the order they were added; the second call finds none.
    EXPECT_EQ(mice.take_new(), (std::vector<int>{ida, idb}));
    EXPECT_TRUE(mice.take_new().empty());

    // Motion adds up until the sync: 5 + 2 gives x = 7 in one packet, with y = -3. The release and
    // the wheel step come after that sync and so form a second packet.
    a.send(EV_REL, REL_X, 5);
    a.send(EV_REL, REL_Y, -3);
    a.send(EV_REL, REL_X, 2);
    a.send(EV_KEY, BTN_LEFT, 1);
    a.sync();
    a.send(EV_KEY, BTN_LEFT, 0);
    a.send(EV_REL, REL_WHEEL, -1);
    a.sync();
    b.send(EV_KEY, BTN_RIGHT, 1);
    b.send(EV_KEY, BTN_RIGHT, 2); // auto-repeat is no press
    b.sync();
    b.send(EV_MSC, MSC_SCAN, 9); // nothing the game reads: no packet
    b.sync();

    std::vector<MousePacket> pa, pb;
    ASSERT_TRUE(mice.read(ida, pa));
    ASSERT_TRUE(mice.read(idb, pb));
    ASSERT_EQ(pa.size(), 2u);
    EXPECT_EQ(pa[0].x, 7);
    EXPECT_EQ(pa[0].y, -3);
    EXPECT_EQ(pa[0].buttons, MousePacket::LEFT_DOWN);
    EXPECT_FALSE(pa[0].absolute);
    EXPECT_EQ(pa[1].buttons, MousePacket::LEFT_UP);
    EXPECT_EQ(pa[1].wheel, -1);
    // Two syncs were sent but one packet comes out, as the scan code alone makes none.
    ASSERT_EQ(pb.size(), 1u);
    EXPECT_EQ(pb[0].buttons, MousePacket::RIGHT_DOWN);
    EXPECT_EQ(pb[0].x, 0);
}

TEST(EvdevMice, UnfinishedAndCutEventsWaitForTheirRestDroppedOnesAreSkipped) {
    EvdevMice mice;
    PipeMouse a;
    int id = mice.add(a.read_end, "Mouse");
    input_event ev{};
    ev.type = EV_REL;
    ev.code = REL_X;
    ev.value = 4;
    const char* bytes = reinterpret_cast<const char*>(&ev);
    // Half an event, then the rest with no sync yet: nothing is complete.
    ASSERT_EQ(::write(a.write_end, bytes, 10), 10);
    std::vector<MousePacket> out;
    ASSERT_TRUE(mice.read(id, out));
    EXPECT_TRUE(out.empty());
    // The remaining bytes complete the event, but its motion stays pending until a sync arrives.
    ASSERT_EQ(::write(a.write_end, bytes + 10, sizeof ev - 10), ssize_t(sizeof ev - 10));
    ASSERT_TRUE(mice.read(id, out));
    EXPECT_TRUE(out.empty());
    a.sync();
    ASSERT_TRUE(mice.read(id, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].x, 4);

    // The kernel lost events: everything up to the next sync is left out.
    out.clear();
    // The motion of 1 sent before the drop mark is lost as well as the 50 after it. The next sync
    // only ends the gap, so the single packet holds y = 3 and x = 0.
    a.send(EV_REL, REL_X, 1);
    a.send(EV_SYN, SYN_DROPPED, 0);
    a.send(EV_REL, REL_X, 50);
    a.sync();
    a.send(EV_REL, REL_Y, 3);
    a.sync();
    ASSERT_TRUE(mice.read(id, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].x, 0);
    EXPECT_EQ(out[0].y, 3);
}

TEST(EvdevMice, EachPacketCarriesItsOwnAbsoluteFlag) {
    EvdevMice mice;
    PipeMouse a;
    int id = mice.add(a.read_end, "Tablet");
    // Both absolute axes share one packet. The relative motion after the sync must start afresh: x
    // is 5, not 105, and the flag is off again.
    a.send(EV_ABS, ABS_X, 100);
    a.send(EV_ABS, ABS_Y, 50);
    a.sync();
    a.send(EV_REL, REL_X, 5);
    a.sync();
    std::vector<MousePacket> out;
    ASSERT_TRUE(mice.read(id, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[0].absolute);
    EXPECT_EQ(out[0].x, 100);
    EXPECT_EQ(out[0].y, 50);
    EXPECT_FALSE(out[1].absolute);
    EXPECT_EQ(out[1].x, 5);
}

TEST(EvdevMice, AClosedStreamIsGoneAfterItsLastPacketsAndTheOthersStay) {
    EvdevMice mice;
    PipeMouse a, b;
    int ida = mice.add(a.read_end, "A");
    int idb = mice.add(b.read_end, "B");
    a.send(EV_REL, REL_X, 3);
    a.sync();
    // Closing the writer ends the stream while the motion and its sync still wait in the pipe. The
    // read therefore returns false and yet delivers the packet with x = 3.
    a.close_writer();
    std::vector<MousePacket> out;
    EXPECT_FALSE(mice.read(ida, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].x, 3);
    EXPECT_FALSE(mice.alive(ida));
    EXPECT_TRUE(mice.alive(idb));
    EXPECT_EQ(mice.ids(), std::vector<int>{idb});
    // An id that is gone keeps answering false. The other pipe is just as empty but its writer is
    // open, so its read succeeds without waiting for data.
    EXPECT_FALSE(mice.read(ida, out));
    EXPECT_TRUE(mice.read(idb, out));
}

TEST(EvdevMice, AFolderThatCannotBeReadGivesTheReasonAFolderWithoutMiceIsEmpty) {
    EvdevMice mice;
    std::string reason;
    EXPECT_FALSE(mice.open_folder("/nonexistent/zarvoleth/input", reason));
    EXPECT_NE(reason.find("/nonexistent/zarvoleth/input"), std::string::npos) << reason;

    char pattern[] = "/tmp/zarvoleth_evdev_XXXXXX";
    std::filesystem::path dir = mkdtemp(pattern);
    // An event node that is no input device is not a mouse.
    { std::ofstream(dir / "event3") << "not a device"; }
    // Success means that the folder could be listed, not that a mouse was found.
    EXPECT_TRUE(mice.open_folder(dir.string(), reason));
    EXPECT_TRUE(mice.ids().empty());
    mice.close_all();
    std::filesystem::remove_all(dir);
}

} // namespace evdev_mice_test
