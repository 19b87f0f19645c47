#include "platform/crash_handler.h"

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <ucontext.h>

namespace {
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE};
constexpr uintptr_t kStackSlack = 64 * 1024;
// The kernel keeps a guard gap below a growing stack; a fault in it is still an overflow.
constexpr uintptr_t kGuardGap = 2 * 1024 * 1024;

CrashCallback g_callback = nullptr;
uintptr_t g_stack_low = 0;
alignas(16) char g_alt_stack[256 * 1024];
volatile sig_atomic_t g_in_handler = 0;

void context_registers(void* context, uintptr_t* pc, uintptr_t* sp) {
    *pc = 0;
    *sp = 0;
    if (!context) return;
    auto* uc = static_cast<ucontext_t*>(context);
#if defined(__x86_64__)
    *pc = uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
    *sp = uintptr_t(uc->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    *pc = uintptr_t(uc->uc_mcontext.pc);
    *sp = uintptr_t(uc->uc_mcontext.sp);
#else
    (void)uc;
#endif
}

void restore_defaults() {
    for (int sig : kSignals) {
        struct sigaction sa = {};
        sa.sa_handler = SIG_DFL;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
}

void on_fatal_signal(int signo, siginfo_t* info, void* context) {
    // A second fault while the filter runs must not loop back into it.
    if (!g_in_handler) {
        g_in_handler = 1;
        uintptr_t pc, sp;
        context_registers(context, &pc, &sp);
        uintptr_t fault = uintptr_t(info ? info->si_addr : nullptr);
        int code = info ? info->si_code : 0;
        CrashKind kind;
        if (g_callback && crash_classify(signo, code, fault, g_stack_low, sp, &kind))
            g_callback(kind, pc ? pc : fault);
    }
    restore_defaults();
    // A real fault repeats when the handler returns and now meets the default action; a signal
    // that was sent rather than caused is raised again (it stays blocked until we return).
    if (!info || info->si_code <= 0) raise(signo);
}

uintptr_t current_stack_low() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
    void* addr = nullptr;
    size_t size = 0;
    uintptr_t low = 0;
    if (pthread_attr_getstack(&attr, &addr, &size) == 0) low = uintptr_t(addr);
    pthread_attr_destroy(&attr);
    return low;
}
} // namespace

bool crash_classify(int signo, int code, uintptr_t fault_address, uintptr_t stack_low, uintptr_t sp,
                    CrashKind* kind) {
    if (code <= 0) return false; // sent by a process, not caused by a fault
    switch (signo) {
    case SIGSEGV: {
        bool near_stack_end = stack_low != 0 && fault_address + kGuardGap >= stack_low &&
                              fault_address < stack_low + kStackSlack;
        bool near_sp = sp != 0 && fault_address + kStackSlack >= sp && fault_address < sp + kStackSlack;
        *kind = (near_stack_end || near_sp) ? CrashKind::StackOverflow : CrashKind::AccessViolation;
        return true;
    }
    case SIGBUS:
        *kind = CrashKind::InPageError;
        return true;
    case SIGFPE:
        if (code != FPE_INTDIV) return false;
        *kind = CrashKind::IntDivideByZero;
        return true;
    default:
        return false;
    }
}

bool crash_handler_install(CrashCallback callback) {
    g_callback = callback;
    g_in_handler = 0;
    g_stack_low = current_stack_low();
    stack_t ss = {};
    ss.ss_sp = g_alt_stack;
    ss.ss_size = sizeof g_alt_stack;
    ss.ss_flags = 0;
    if (sigaltstack(&ss, nullptr) != 0) return false;
    bool ok = true;
    for (int sig : kSignals) {
        struct sigaction sa = {};
        sa.sa_sigaction = on_fatal_signal;
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        for (int other : kSignals) sigaddset(&sa.sa_mask, other);
        if (sigaction(sig, &sa, nullptr) != 0) ok = false;
    }
    return ok;
}

void crash_handler_uninstall() {
    restore_defaults();
    g_callback = nullptr;
}
