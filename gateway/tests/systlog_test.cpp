// Error log entries, rolling, and the elapsed-time helpers.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>
#include <unistd.h>

#include "gwtest.h"
#include "systlog.h"

namespace {

class GwLog : public gwtest::Home {};

TEST_F(GwLog, EntryIsOneDatedLineWithoutDebugAndTwoWithIt) {
    printErr(stderr, "src", "fn", 12, "plain %d %s message");
    gSystDebug = 1;
    printErr(stderr, "src", "fn", 12, "debug message");
    errno = 0;
    printSysErr(stderr, "src", "fn", 13, nullptr);
    gSystDebug = 0;
    errno = 0;
    printSysErr(stderr, "src", "fn", 14, nullptr);
    errno = ENOENT;
    printSysErr(stderr, "src", "fn", 15, "the file");
    printErr(stderr, "src", "fn", 16, nullptr);
    // Every line starts with the date, the application and the pid; compare what follows.
    std::string head = "-test(" + std::to_string(getpid()) + "): ";
    std::vector<std::string> rest;
    std::string text = log();
    for (size_t p = 0; (p = text.find(head, p)) != std::string::npos; p += head.size()) {
        size_t end = text.find(head, p + head.size());
        std::string entry = text.substr(p + head.size(), end == std::string::npos ? std::string::npos : end - p - head.size());
        if (end != std::string::npos) entry = entry.substr(0, entry.size() - 17);  // next entry's date
        rest.push_back(entry);
        EXPECT_EQ(text[p - 17 + 2], '/');
    }
    std::vector<std::string> want = {
        "     plain %d %s message\n",
        "**** ERROR ('src', fn 'fn', line 12)\n     debug message\n",
        "**** SYSTEM ERROR ('src', fn 'fn', line 13)\n\n",
        "SYSTEM ERROR \n",
        "SYSTEM ERROR      No such file or directory (the file)\n",
        "     Error without message to display !!!\n",
    };
    EXPECT_EQ(rest, want) << text;
}

// Request and database bytes outside printable ASCII are written escaped: a message never
// starts a line that could pass for an entry, and the program's own layout stays.
TEST_F(GwLog, BytesOutsidePrintableAsciiAreEscaped) {
    const struct {
        const char* msg;
        const char* logged;
    } cases[] = {
        {"Cannot exec. 'x\n19/12/26 10:00:00-demo(1):      forged' request",
         "Cannot exec. 'x\\n19/12/26 10:00:00-demo(1):      forged' request"},
        {"cr\rlf\r\nend", "cr\\rlf\\r\\nend"},
        {"bell\x07 esc\x1b[31m del\x7f high\xc3\xa9", "bell\\x07 esc\\x1b[31m del\\x7f high\\xc3\\xa9"},
        {"### ERROR - \tCode : 1 - mesg : m\n\t###\tfunction in error : f", "### ERROR - \tCode : 1 - mesg : m\n\t###\tfunction in error : f"},
        {"invalid connectionId number \n", "invalid connectionId number \n"},
        {"size\nIncrease max_row_size", "size\\nIncrease max_row_size"},
    };
    for (const auto& c : cases) {
        std::string before = log();
        printErr(stderr, "src", "fn", 1, c.msg);
        std::string entry = log().substr(before.size());
        size_t at = entry.find("):      ");
        ASSERT_NE(at, std::string::npos) << entry;
        EXPECT_EQ(entry.substr(at + 8), std::string(c.logged) + "\n") << c.msg;
    }
    std::string before = log();
    errno = ENOENT;
    printSysErr(stderr, "src", "fn", 2, "file 'a\nb'");
    EXPECT_NE(log().substr(before.size()).find("(file 'a\\nb')\n"), std::string::npos) << log();
    // Every line of the log is an entry or a continuation that begins with a tab.
    std::string text = log();
    for (size_t p = 0; p < text.size();) {
        size_t e = text.find('\n', p);
        std::string line = text.substr(p, e - p);
        EXPECT_TRUE(line.empty() || line[0] == '\t' || (line.size() > 17 && line[2] == '/' && line[5] == '/')) << line;
        p = e == std::string::npos ? text.size() : e + 1;
    }
}

TEST_F(GwLog, RollsOnceAfterFiftyThousandBytesKeepingWhatFollowsTheMark) {
    // Every entry is exactly 1,000 bytes, header included.
    char stampbuf[64];
    time_t now = time(nullptr);
    strftime(stampbuf, sizeof stampbuf, "%d/%m/%y %H:%M:%S", localtime(&now));
    size_t header = std::string(stampbuf).size() + std::string("-test(") .size() + std::to_string(getpid()).size() + 3 + 5;
    for (int i = 1; i <= 60; ++i) {
        char tag[16];
        snprintf(tag, sizeof tag, "#%02d", i);
        std::string msg = std::string(tag) + std::string(1000 - header - 1 - 3, 'x');
        printErr(stderr, "src", "fn", 1, msg.c_str());
    }
    std::string text = log();
    EXPECT_EQ(text.find("#41"), std::string::npos);
    EXPECT_NE(text.find("#42"), std::string::npos);
    EXPECT_NE(text.find("#60"), std::string::npos);
    EXPECT_EQ(text.size(), 19u * 1000u);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "ravelqy.log.tmp"));
}

TEST_F(GwLog, StderrLogNeverRolls) {
    systErrFileClose();
    gErrDesc = stderr;
    EXPECT_EQ(checkRolling(60000), 0);
    EXPECT_EQ(gErrDesc, stderr);
    gErrDesc = nullptr;
}

TEST(GwTimer, ElapsedHundredthsAndTheirPrintedForm) {
    long tck = sysconf(_SC_CLK_TCK);
    uint32_t start = startTimer() - uint32_t(tck * 5 / 2);
    int32_t h = endTimer(start);
    EXPECT_GE(h, 250);
    EXPECT_LE(h, 275);
    char* text = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&text, &len);
    printElapsed(f, 12345);
    fclose(f);
    EXPECT_STREQ(text, "   2m  3.450");
    free(text);
}

}  // namespace
