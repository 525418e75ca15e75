// Error log of the gateway family: dated entries, per-process rolling, clock ticks and host facts.
#include "systlog.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <sys/times.h>
#include <unistd.h>

// Writes dated entries to a log file, or to stderr when the file cannot be opened, and rolls the
// file as it grows. printErr and printSysErr build an entry in a fixed buffer; writeEntry writes
// and flushes it, then reports its length to checkRolling. All of them share the stream, the file
// name and the rolling counters, which systErrFileOpen sets up and systErrFileClose clears. Before
// opening, entries are dropped. Tick timers and host facts complete the module.
FILE* gErrDesc = nullptr;
char gErrFilename[512] = "";
char gSystApplication[33] = "";
int gSystDebug = 0;
uint32_t gSystTrace = 0;

namespace {

constexpr long kRollAt = 50000;
constexpr long kMarkAt = 40000;
// Includes the terminating zero, so an entry has at most 4095 bytes of text.
constexpr size_t kEntryMax = 4096;

// Bytes this process wrote since it started or last rolled; the mark saves the log
// position once 40,000 of them have passed, and a roll keeps what follows it.
long gRollCount = 0;
int gRollMark = 0;
long gRollPos = 0;

void stampNow(char* buf, size_t size) {
    time_t now = time(nullptr);
    struct tm tmv;
    localtime_r(&now, &tmv);
    strftime(buf, size, "%d/%m/%y %H:%M:%S", &tmv);
}

// Appends with snprintf semantics, never past the buffer.
void appendf(char* buf, size_t& len, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void appendf(char* buf, size_t& len, const char* fmt, ...) {
    if (len >= kEntryMax - 1) return;
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(buf + len, kEntryMax - len, fmt, ap);
    va_end(ap);
    if (n < 0) return;
    // vsnprintf returns the length it wanted, not what it stored. With len 4000 and n 200 the sum
    // 4200 is pulled back to 4095, the index of the terminating zero.
    len += size_t(n);
    if (len > kEntryMax - 1) len = kEntryMax - 1;
}

void appendText(char* buf, size_t& len, const char* text) {
    if (len >= kEntryMax - 1) return;
    size_t n = strnlen(text, kEntryMax - 1 - len);
    memcpy(buf + len, text, n);
    len += n;
    buf[len] = '\0';
}

// A message may carry request and database bytes: every byte outside printable ASCII is written
// escaped, so that no message can start a line of its own or hide bytes in the log. A tab and a
// line end before a tab or at the end are kept: they are the layout of the program's own texts,
// and a line that begins with a tab cannot pass for an entry.
void appendMessage(char* buf, size_t& len, const char* text) {
    static const char hex[] = "0123456789abcdef";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        unsigned char c = *p;
        bool kept = (c >= 0x20 && c < 0x7f) || c == '\t' || (c == '\n' && (p[1] == '\t' || p[1] == '\0'));
        // A kept byte needs one place, a line end two and any other byte four, as in \x9b. Testing
        // the full need first means a cut never leaves half an escape.
        size_t need = kept ? 1 : c == '\n' || c == '\r' ? 2 : 4;
        if (len + need > kEntryMax - 1) break;
        if (kept) {
            buf[len++] = char(c);
        } else if (c == '\n' || c == '\r') {
            buf[len++] = '\\';
            buf[len++] = c == '\n' ? 'n' : 'r';
        } else {
            buf[len++] = '\\';
            buf[len++] = 'x';
            buf[len++] = hex[c >> 4];
            buf[len++] = hex[c & 15];
        }
    }
    buf[len] = '\0';
}

int writeEntry(char* buf, size_t len) {
    // A cut entry still ends its line.
    if (len == kEntryMax - 1) buf[len - 1] = '\n';
    fwrite(buf, 1, len, gErrDesc);
    fflush(gErrDesc);
    return checkRolling(long(len));
}

const char* orNone(const char* s) { return s ? s : ""; }

void toStderr(const char* path) {
    gErrDesc = stderr;
    fprintf(stderr, "Unable to continue Error trace file in %s\n", path);
    fputs("Continue tracing in stderr\n", stderr);
}

}  // namespace

int systErrFileOpen(const char* mdk_home) {
    snprintf(gErrFilename, sizeof gErrFilename, "%s/ravelqy.log", orNone(mdk_home));
    gRollCount = 0;
    gRollMark = 0;
    gRollPos = 0;
    // Append mode sends each write to the end of the file, even when other processes log to it.
    // Counting starts at zero whatever the file already holds, so the file can be longer than the
    // rolling limit.
    gErrDesc = fopen(gErrFilename, "a+");
    if (gErrDesc) return 0;
    fputs("Unable to open Error trace file\n", stderr);
    fputs("Tracing will be done in stderr\n", stderr);
    gErrDesc = stderr;
    return -1;
}

void systErrFileClose() {
    if (gErrDesc && gErrDesc != stderr && gErrDesc != stdout) fclose(gErrDesc);
    gErrDesc = nullptr;
    gRollCount = 0;
    gRollMark = 0;
    gRollPos = 0;
}

// The stream argument is ignored: entries go to gErrDesc. Source, function and line are written
// only when gSystDebug is 1.
int printErr(FILE*, const char* src, const char* fn, long line, const char* msg) {
    char stamp[64];
    stampNow(stamp, sizeof stamp);
    if (!gErrDesc) return 0;
    char buf[kEntryMax];
    size_t len = 0;
    buf[0] = '\0';
    if (gSystDebug == 1)
        appendf(buf, len, "%s-%s(%d): **** ERROR ('%s', fn '%s', line %ld)\n", stamp, gSystApplication,
                int(getpid()), orNone(src), orNone(fn), line);
    else
        appendf(buf, len, "%s-%s(%d): ", stamp, gSystApplication, int(getpid()));
    appendText(buf, len, "     ");
    appendMessage(buf, len, msg ? msg : "Error without message to display !!!");
    appendText(buf, len, "\n");
    return writeEntry(buf, len);
}

int printSysErr(FILE*, const char* src, const char* fn, long line, const char* msg) {
    // Saved before anything else, since the calls below may change errno, and restored at the end
    // so the caller can still test it.
    int err = errno;
    char stamp[64];
    stampNow(stamp, sizeof stamp);
    if (!gErrDesc) return 0;
    char buf[kEntryMax];
    size_t len = 0;
    buf[0] = '\0';
    if (gSystDebug == 1)
        appendf(buf, len, "%s-%s(%d): **** SYSTEM ERROR ('%s', fn '%s', line %ld)\n", stamp,
                gSystApplication, int(getpid()), orNone(src), orNone(fn), line);
    else
        appendf(buf, len, "%s-%s(%d): SYSTEM ERROR ", stamp, gSystApplication, int(getpid()));
    if (err != 0) {
        appendText(buf, len, "     ");
        appendText(buf, len, strerror(err));
    }
    if (msg) {
        appendText(buf, len, " (");
        appendMessage(buf, len, msg);
        appendText(buf, len, ")\n");
    } else {
        appendText(buf, len, "\n");
    }
    int r = writeEntry(buf, len);
    errno = err;
    return r;
}

int checkRolling(long length) {
    if (!gErrDesc || gErrDesc == stderr || gErrDesc == stdout) return 0;
    gRollCount += length;
    if (gRollCount < kRollAt) {
        if (!gRollMark && gRollCount > kMarkAt) {
            // Taken right after an entry was flushed, so the kept part starts on an entry
            // boundary.
            gRollPos = ftell(gErrDesc);
            gRollMark = 1;
        }
        return 0;
    }
    char tmp[600];
    snprintf(tmp, sizeof tmp, "%s.tmp", gErrFilename);
    fclose(gErrDesc);
    gErrDesc = nullptr;
    remove(tmp);
    rename(gErrFilename, tmp);
    if (access(gErrFilename, F_OK) == 0) remove(gErrFilename);
    FILE* old = fopen(tmp, "r");
    if (old) {
        gErrDesc = fopen(gErrFilename, "a");
        if (!gErrDesc) toStderr(gErrFilename);
        long copied = 0;
        // Without a mark the whole old file is copied. If the seek to the mark fails, reading
        // starts at the end and nothing is kept.
        if (gRollMark && fseek(old, gRollPos, SEEK_SET) != 0) fseek(old, 0, SEEK_END);
        char block[4096];
        size_t n;
        while ((n = fread(block, 1, sizeof block, old)) > 0) {
            fwrite(block, 1, n, gErrDesc);
            copied += long(n);
        }
        fflush(gErrDesc);
        fclose(old);
        remove(tmp);
        // The copied bytes count towards the next roll: after 10,000 of them the count is 10,001,
        // so the next mark is about 30,000 bytes away.
        gRollCount = 1 + copied;
        gRollMark = 0;
        if (gRollCount > kMarkAt && gErrDesc != stderr) {
            gRollPos = ftell(gErrDesc);
            gRollMark = 1;
        }
        return 0;
    }
    // Reached when the renamed log cannot be read back; logging restarts in an empty file.
    gErrDesc = fopen(gErrFilename, "w+");
    if (gErrDesc) {
        fputs("Error trace file has been corrupted\n", gErrDesc);
        fputs("Reopen Error trace file\n", gErrDesc);
        fflush(gErrDesc);
    } else {
        toStderr(gErrFilename);
    }
    gRollCount = 1;
    gRollMark = 0;
    return 0;
}

int systOsType() { return SYST_OS_LINUX; }

// The step through uint32_t keeps a negative 32-bit id from being sign-extended in a 64-bit long.
long MDK_GETHOSTID() { return long(uint32_t(gethostid())); }

uint32_t startTimer() {
    struct tms t;
    return uint32_t(times(&t));
}

int32_t endTimer(uint32_t start) {
    static long ticks = sysconf(_SC_CLK_TCK);
    // Unsigned subtraction survives a wrap of the counter: from 4294967290 to 10 gives 16 ticks.
    uint32_t d = startTimer() - start;
    return int32_t(uint64_t(d) * 100 / uint64_t(ticks > 0 ? ticks : 100));
}

void printElapsed(FILE* stream, int32_t h) {
    // A minute is 6000 hundredths: 12345 prints as 2m, 3 seconds and 450 thousandths.
    fprintf(stream, "%4dm %2d.%03d", h / 6000, (h % 6000) / 100, (h % 100) * 10);
}
