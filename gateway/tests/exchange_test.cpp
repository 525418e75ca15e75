// Exchange files: the front end's argument buffer, the argument file and the answer file.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gwtest.h"
#include "ipcs.h"
#include "parsearg.h"

namespace {

// Runs the argument buffer, argument file and answer file functions on real pipes and files and
// compares the exact bytes, sizes and return codes. The buffer test goes through varBuf, which
// forks a child because the function takes its request from the environment and standard input.
// The file tests work in the fixture's home directory: they create a file through one function or
// plant it with dir_.write, then read it back or check that it is refused. The reading side
// reports failures as -1, and one test also looks for the matching texts in the log.
class GwExchange : public gwtest::Home {
protected:
    // ipcsGetVarBuf run in a child whose environment and standard input are the request.
    std::string varBuf(const char* query, const char* method, const char* body) {
        // The first pipe carries the body to the child's standard input, the second brings the
        // resulting buffer back.
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return "<pipe>";
        pid_t pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            // While the child held this write end itself, a read of its standard input could never
            // see the end of the body.
            close(in[1]);
            setenv("QUERY_STRING", query, 1);
            setenv("REQUEST_METHOD", method, 1);
            setenv("CONTENT_LENGTH", std::to_string(strlen(body)).c_str(), 1);
            // Holds 63 characters and the terminator; the last expectation of the buffer test
            // depends on this size.
            char buf[64];
            ipcsGetVarBuf('&', buf, sizeof buf);
            ssize_t w = write(out[1], buf, strlen(buf));
            // _exit leaves without running the exit handlers and destructors that the child copied
            // from the test program.
            _exit(w < 0);
        }
        close(in[0]);
        // The read loop below ends only when no process holds the write end, so the parent's copy
        // has to go first.
        close(out[1]);
        // The child reads the body only up to its length or the buffer's, and may be gone
        // before it is written: a closed pipe is EPIPE here, not a signal.
        struct sigaction ignore{}, old{};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &old);
        ssize_t w = write(in[1], body, strlen(body));
        // A complete write and EPIPE both count as success; a short write or another error does
        // not. errno is looked at before the next sigaction call, which could change it.
        bool written = w == ssize_t(strlen(body)) || (w < 0 && errno == EPIPE);
        sigaction(SIGPIPE, &old, nullptr);
        close(in[1]);
        // The child is still reaped on this path, so a failed write leaves no zombie.
        if (!written) {
            close(out[0]);
            waitpid(pid, nullptr, 0);
            return "<write>";
        }
        std::string got;
        char b[256];
        ssize_t n;
        while ((n = read(out[0], b, sizeof b)) > 0) got.append(b, size_t(n));
        close(out[0]);
        waitpid(pid, nullptr, 0);
        return got;
    }
};

TEST_F(GwExchange, ArgumentBufferFromQueryStringAndBody) {
    EXPECT_EQ(varBuf("a=1&b=2", "GET", ""), "a=1&b=2");
    // With an empty query the body stands alone, without a leading separator.
    EXPECT_EQ(varBuf("", "POST", "x=5"), "x=5");
    EXPECT_EQ(varBuf("a=1", "POST", "x=5"), "a=1&x=5");
    // The body of a GET is left out, and percent sequences come through neither decoded nor taken
    // as a format.
    EXPECT_EQ(varBuf("p=%d%s", "GET", "ignored"), "p=%d%s");
    // The text is cut to fit: 3 characters of query, 1 separator and 59 of the 100 body characters
    // make the 63 that the buffer holds.
    EXPECT_EQ(varBuf("a=1", "POST", std::string(100, 'b').c_str()), "a=1&" + std::string(59, 'b'));
}

TEST_F(GwExchange, ArgumentFileCarriesServerVariablesThatDecodeExactly) {
    std::string path = home() + "/cgi00010001.var";
    IpcsServerVars server{};
    // Unescaped, this value would read as two pairs: the user agent "A" and a field B with the
    // value "C".
    server.http_user_agent = "A&B=C";
    server.server_url = "http://h:80/x y+z%\\";
    ASSERT_EQ(ipcsCreatVarFile(path.c_str(), "p_tmpl=a.html", &server), 0);
    // One byte more than the limit of 20000 passed to the reader, for the terminator.
    char buf[20001];
    long size = 0;
    ASSERT_EQ(ipcsReadVarComFile(path.c_str(), buf, &size, 20000), 0);
    // Escaped are & (%26), space (%20), + (%2B), % (%25) and the backslash (%5C). The = inside a
    // value stays, so a pair has to be split at its first one.
    EXPECT_EQ(std::string(buf), "p_tmpl=a.html&p_http_user_agent=A%26B=C&p_server_url=http://h:80/x%20y%2Bz%25%5C");
    EXPECT_EQ(size, long(strlen(buf)));
    std::map<std::string, std::string> pairs;
    char name[65], value[20001];
    // The parser moves next past each pair and sets it to null once nothing is left. That last
    // call delivers no pair, hence the test of next before storing.
    for (const char* next = buf; next;) {
        ASSERT_EQ(parsHtmlArgParse(next, name, value, &next), 0);
        if (next) pairs[name] = value;
    }
    EXPECT_EQ(pairs["p_http_user_agent"], "A&B=C");
    EXPECT_EQ(pairs["p_server_url"], "http://h:80/x y+z%\\");
    EXPECT_EQ(pairs.count("B"), 0u);
}

TEST_F(GwExchange, FilesAreCreatedPrivatelyAndNeverThroughAnExistingName) {
    std::string path = home() + "/cgi00010002.var";
    ASSERT_EQ(ipcsCreatVarFile(path.c_str(), "usr_passwd=secret", nullptr), 0);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // An existing file or a planted link is refused, not followed.
    EXPECT_EQ(ipcsCreatVarFile(path.c_str(), "x=1", nullptr), -1);
    std::string link = home() + "/cgi00010003.com";
    // The link points to a name that does not exist, so a create call that followed it would make
    // the target appear.
    ASSERT_EQ(symlink((home() + "/target").c_str(), link.c_str()), 0);
    EXPECT_EQ(ipcsCreatComFile(link.c_str()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(home() + "/target"));
    // A directory shared by a group (set-group-id) gives the group read access.
    std::filesystem::create_directory(home() + "/shared");
    // 02770 is the set-group-id bit plus full access for owner and group; the file made inside
    // gets 0640 instead of 0600.
    ASSERT_EQ(chmod((home() + "/shared").c_str(), 02770), 0);
    FILE* f = ipcsCreatComFile((home() + "/shared/cgi00010004.com").c_str());
    ASSERT_NE(f, nullptr);
    fclose(f);
    ASSERT_EQ(stat((home() + "/shared/cgi00010004.com").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(GwExchange, ReaderRefusesEmptyAndOversizedFiles) {
    char buf[20001];
    long size = 0;
    dir_.write("empty.var", "");
    dir_.write("big.var", std::string(20001, 'x'));
    // Exactly at the limit, and accepted; one byte more in big.var is refused outright, not cut.
    dir_.write("full.var", std::string(20000, 'x'));
    EXPECT_EQ(ipcsReadVarComFile((home() + "/empty.var").c_str(), buf, &size, 20000), -1);
    EXPECT_EQ(ipcsReadVarComFile((home() + "/big.var").c_str(), buf, &size, 20000), -1);
    EXPECT_EQ(ipcsReadVarComFile((home() + "/none.var").c_str(), buf, &size, 20000), -1);
    ASSERT_EQ(ipcsReadVarComFile((home() + "/full.var").c_str(), buf, &size, 20000), 0);
    EXPECT_EQ(size, 20000);
    EXPECT_EQ(strlen(buf), 20000u);
    std::string l = log();
    EXPECT_NE(l.find("is a directory or a zero length file"), std::string::npos);
    EXPECT_NE(l.find("Unable to copy '" + home() + "/big.var' into buffer"), std::string::npos);
    EXPECT_NE(l.find("Error opening " + home() + "/none.var."), std::string::npos);
}

TEST_F(GwExchange, AnswerFileReadInBlocks) {
    // The file is as long as one block. The first fetch returns all 4098 bytes with done still 0,
    // and only a second fetch, with count 0, reports the end.
    dir_.write("a.com", std::string(4098, 'p'));
    int fd = -1;
    ASSERT_EQ(ipcsReadOpenFile((home() + "/a.com").c_str(), &fd), 0);
    char buf[4099];
    int done = -1;
    long count = 0;
    ASSERT_EQ(ipcsReadFetchFile(fd, &done, buf, &count, 4098), 0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(count, 4098);
    ASSERT_EQ(ipcsReadFetchFile(fd, &done, buf, &count, 4098), 0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(count, 0);
    // Empty and missing files already fail when opened, so a caller gets no descriptor to fetch
    // from.
    dir_.write("e.com", "");
    EXPECT_EQ(ipcsReadOpenFile((home() + "/e.com").c_str(), &fd), -1);
    EXPECT_EQ(ipcsReadOpenFile((home() + "/missing.com").c_str(), &fd), -1);
}

}  // namespace
