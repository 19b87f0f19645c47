/*
 * Checks that a real fault in a process leaves its lines in the error log and still ends the
 * process with the fault's own signal. Each crash happens in a forked child working in a temporary
 * folder, with the log and the crash filter installed; the parent waits, reads the files left
 * behind and compares them. The last test forks nothing and feeds signal numbers, codes and
 * addresses straight to the classifier.
 */
#include "app/app.h"
#include "app/crash_filter.h"
#include "core/log.h"
#include "core/node.h"
#include "platform/crash_handler.h"
#include "scenario/players.h"
#include "scene/sg.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace crash_test {

namespace {
// The faults are real ones, so the sanitizers must not step in first.
__attribute__((noinline, no_sanitize("address", "undefined"))) void access_violation() {
    // The pointer itself is volatile, so the compiler cannot see that it is null and drop or
    // replace the write.
    volatile int* volatile p = nullptr;
    *p = 1;
}

__attribute__((noinline, no_sanitize("address", "undefined"))) void divide_by_zero() {
    // Volatile keeps the division for run time; a constant zero could be folded away and no SIGFPE
    // would come.
    volatile int zero = 0;
    volatile int x = 7 / zero;
    (void)x;
}

__attribute__((noinline, no_sanitize("address", "undefined"))) void in_page_error() {
    // A mapped page beyond the end of its file.
    char name[] = "/tmp/zarvoleth_bus_XXXXXX";
    int fd = mkstemp(name);
    // The open descriptor keeps the file alive without its name, so nothing is left in /tmp when
    // the fault kills the child.
    unlink(name);
    // Mapping a page of an empty file succeeds; only touching it fails, with SIGBUS, since no file
    // data lies behind it.
    volatile char* p = static_cast<char*>(mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    p[0] = 1;
}

volatile bool g_keep_going = true;
// Each call takes at least 1 KB of stack. Adding frame[0] after the inner call returns keeps this
// from becoming a loop, and the volatile flag hides from the compiler that the recursion has no
// end.
__attribute__((noinline, no_sanitize("address", "undefined"))) int recurse(int depth) {
    volatile char frame[1024];
    frame[0] = char(depth);
    return g_keep_going ? recurse(depth + 1) + frame[0] : 0;
}
void stack_overflow() {
    recurse(0);
}

void sent_segv() {
    raise(SIGSEGV);
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the fault in a child that has the game's log and filter; returns the child's error log and
// the signal that ended it.
std::string crash_in_child(void (*fault)(), int* signal_out, bool* player_dump = nullptr,
                           void (*setup)() = nullptr) {
    char pattern[] = "/tmp/zarvoleth_crash_XXXXXX";
    std::filesystem::path dir = mkdtemp(pattern);
    pid_t pid = fork();
    if (pid == 0) {
        // Exit codes 90 to 93 name the step that went wrong. _exit leaves without running the exit
        // handlers inherited from the test process.
        if (chdir(dir.c_str()) != 0) _exit(90);
        std::ofstream("strings.txt") << "\n";
        Log* log = new Log();
        if (!log->init(build_title())) _exit(91);
        if (!crash_handler_install(crash_filter)) _exit(92);
        if (setup) setup();
        fault();
        _exit(93);
    }
    // A death by signal is passed on as the positive signal number, an exit as its negated code: a
    // fault that returned gives -93, which no signal can equal.
    int status = 0;
    waitpid(pid, &status, 0);
    *signal_out = WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status);
    // The files are read only after waitpid, when the child can write no more, and before the
    // folder is removed.
    std::string log = read_file(dir / "error.log");
    if (player_dump) *player_dump = std::filesystem::exists(dir / "player_dump.log");
    std::filesystem::remove_all(dir);
    return log;
}
} // namespace

TEST(CrashHandler, EachFaultLeavesItsLinesAndEndsTheProcess) {
    struct Case {
        void (*fault)();
        int signal;
        const char* name;
    } cases[] = {
        {access_violation, SIGSEGV, "ACCESS_VIOLATION:"},
        {in_page_error, SIGBUS, "IN_PAGE_ERROR:"},
        {divide_by_zero, SIGFPE, "INT_DIVIDE_BY_ZERO:"},
        {stack_overflow, SIGSEGV, "STACK_OVERFLOW:"},
    };
    for (const Case& c : cases) {
        int signal = 0;
        // Starts as true, so the check below passes only if the helper really stored false.
        bool player_dump = true;
        std::string log = crash_in_child(c.fault, &signal, &player_dump);
        EXPECT_EQ(signal, c.signal) << c.name;
        EXPECT_FALSE(player_dump) << "no player is listed";
        size_t kind = log.find(std::string("\t") + c.name + "\n");
        size_t address = log.find("\taddress ");
        size_t stage = log.find("\tSTAGE");
        size_t done = log.find("\tCRITICAL Dump finished.\n");
        ASSERT_NE(kind, std::string::npos) << c.name << "\n" << log;
        EXPECT_LT(kind, address) << log;
        EXPECT_LT(address, stage) << log;
        EXPECT_LT(stage, done) << log;
        // The finishing line must also be the last CRITICAL one: the first match of the full text
        // and the last match of its beginning are the same position.
        EXPECT_EQ(done, log.rfind("\tCRITICAL")) << log;
        // Nothing but the crash: one kind line.
        for (const char* other :
             {"ACCESS_VIOLATION:", "IN_PAGE_ERROR:", "INT_DIVIDE_BY_ZERO:", "STACK_OVERFLOW:"})
            if (std::string(other) != c.name) {
                EXPECT_EQ(log.find(other), std::string::npos) << log;
            }
    }
}

TEST(CrashHandler, ListedPlayerIsDumped) {
    int signal = 0;
    bool player_dump = false;
    // The setup runs in the child after the fork, so the scene and the player list of the test
    // process stay as they were.
    std::string log = crash_in_child(access_violation, &signal, &player_dump, [] {
        new SG();
        Node* creature = new Node();
        creature->set_id(42);
        g_sg->add_to_root(creature);
        g_players.push_back(PlayerRow{Link(creature)});
    });
    EXPECT_EQ(signal, SIGSEGV);
    EXPECT_TRUE(player_dump) << log;
    EXPECT_NE(log.find("\tCRITICAL Dump finished.\n"), std::string::npos) << log;
}

TEST(CrashHandler, SignalSentByAProcessWritesNothing) {
    int signal = 0;
    // raise delivers SIGSEGV with a code that marks it as sent, not as a memory fault. The log
    // stays free of crash lines, yet the signal still ends the child.
    std::string log = crash_in_child(sent_segv, &signal);
    EXPECT_EQ(signal, SIGSEGV);
    EXPECT_EQ(log.find("CRITICAL"), std::string::npos) << log;
    EXPECT_EQ(log.find("address"), std::string::npos) << log;
}

TEST(CrashHandler, Classification) {
    // Serves as the low end of the stack: an address 0x100 below it counts as overflow. With sp
    // 0x5400, address 0x5000 is 1024 bytes away and counts too, though far from this bound.
    const uintptr_t low = 0x7f0000000000;
    struct Case {
        int signo, code;
        uintptr_t address, sp;
        bool known;
        CrashKind kind;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0, 0, true, CrashKind::AccessViolation},
        {SIGSEGV, SEGV_ACCERR, 0x1000, low + 0x500000, true, CrashKind::AccessViolation},
        {SIGSEGV, SEGV_MAPERR, low - 0x100, 0, true, CrashKind::StackOverflow}, // in the guard gap
        {SIGSEGV, SEGV_MAPERR, 0x5000, 0x5400, true, CrashKind::StackOverflow}, // next to the sp
        {SIGBUS, BUS_ADRERR, 0x1000, 0, true, CrashKind::InPageError},
        {SIGFPE, FPE_INTDIV, 0x1000, 0, true, CrashKind::IntDivideByZero},
        {SIGFPE, FPE_FLTDIV, 0x1000, 0, false, CrashKind::AccessViolation},
        {SIGFPE, FPE_INTOVF, 0x1000, 0, false, CrashKind::AccessViolation},
        {SIGSEGV, SI_USER, 0, 0, false, CrashKind::AccessViolation},
        {SIGILL, ILL_ILLOPC, 0, 0, false, CrashKind::AccessViolation},
    };
    for (const Case& c : cases) {
        CrashKind kind = CrashKind::AccessViolation;
        EXPECT_EQ(crash_classify(c.signo, c.code, c.address, low, c.sp, &kind), c.known)
            << c.signo << " " << c.code;
        // For refused signals the kind in the table is only a filler and is not compared.
        if (c.known) {
            EXPECT_EQ(kind, c.kind) << c.signo << " " << c.code << " " << std::hex << c.address;
        }
    }
}

} // namespace crash_test
