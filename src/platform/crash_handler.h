// Crash handler: catches the fatal faults (bad memory access, bus error, integer division by zero,
// stack overflow) on an alternate signal stack, hands them to the game's filter, then lets the
// default action end the process.
#pragma once

#include <cstdint>

enum class CrashKind { AccessViolation, InPageError, IntDivideByZero, StackOverflow };

// Called once, on the faulting thread, with the kind and the address of the faulting instruction.
using CrashCallback = void (*)(CrashKind kind, uintptr_t address);

// Installs the handlers for SIGSEGV, SIGBUS and SIGFPE on an alternate stack of the calling
// thread, and notes that thread's stack bounds to tell a stack overflow from other bad accesses.
bool crash_handler_install(CrashCallback callback);

// Puts the default actions back.
void crash_handler_uninstall();

// Which kind a fault is: false for a signal that is none of the four (a signal sent by another
// process, a floating-point trap, ...). `stack_low` is the lowest address of the faulting thread's
// stack, `sp` its stack pointer at the fault (0 when unknown).
bool crash_classify(int signo, int code, uintptr_t fault_address, uintptr_t stack_low, uintptr_t sp,
                    CrashKind* kind);
