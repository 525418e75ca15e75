// Error log with rolling, trace switches, elapsed-time helpers and host facts of the gateway family.
#pragma once

#include <cstdint>
#include <cstdio>

// Trace module bits of gSystTrace (configuration key trace_mod).
enum : uint32_t {
    SYST_TRACE_SYST = 0x1,
    SYST_TRACE_DBCA = 0x4,
    SYST_TRACE_IPCS = 0x8,
    SYST_TRACE_PARS = 0x10,
    SYST_TRACE_CTXT = 0x20,
    SYST_TRACE_RVQM = 0x40,
    SYST_TRACE_CGIP = 0x80,
    SYST_TRACE_GATE = 0x100,
    SYST_TRACE_CONF = 0x200,
};

// Operating-system codes known to the gateway; this build runs on Linux.
enum { SYST_OS_AIX = 1, SYST_OS_HPUX = 2, SYST_OS_IRIX = 3, SYST_OS_NT = 4, SYST_OS_SOLARIS = 5,
       SYST_OS_LINUX = 7 };

// The log stream: the log file, stderr when it could not be opened, null before opening.
extern FILE* gErrDesc;
extern char gErrFilename[512];
extern char gSystApplication[33];
extern int gSystDebug;
extern uint32_t gSystTrace;

// Opens "<mdk_home>/ravelqy.log" for appending; falls back to stderr with the two advice lines.
// Returns 0, or -1 when the log went to stderr.
int systErrFileOpen(const char* mdk_home);
// Closes the log (not stderr) and forgets the rolling state.
void systErrFileClose();

// One dated entry in the log; the message is written as text, never as a format.
int printErr(FILE* stream, const char* src, const char* fn, long line, const char* msg);
// The same with the text of the current system error.
int printSysErr(FILE* stream, const char* src, const char* fn, long line, const char* msg);
// Counts the bytes this process wrote and rolls the log past 50,000 of them.
int checkRolling(long length);

int systOsType();
long MDK_GETHOSTID();

// Clock ticks of the elapsed-time counter, modulo 2^32.
uint32_t startTimer();
// Hundredths of a second since `start` (modular tick arithmetic).
int32_t endTimer(uint32_t start);
void printElapsed(FILE* stream, int32_t hundredths);
