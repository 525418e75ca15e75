// The CALL statement: the answer record reader, the argument checks, and calls through real
// queues to a stand-in gateway in an IPC namespace of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "gatesupp.h"
#include "gatetpl.h"
#include "gateway.h"
#include "gwtest.h"
#include "ipcs.h"

namespace {

using Record = std::vector<std::optional<std::string>>;

// Every record of the text, as its first three values.
std::vector<Record> records(const std::string& text, const char* rsep, const char* fsep) {
    int p[2];
    EXPECT_EQ(pipe(p), 0);
    // The whole text is written before anything reads, which works only while it fits into the
    // pipe. The longest one here has 60006 bytes, below the 65536 a Linux pipe holds by default.
    EXPECT_EQ(write(p[1], text.data(), text.size()), ssize_t(text.size()));
    // With the write end still open the reader would never see the end of input and would wait for
    // more.
    close(p[1]);
    std::vector<Record> out;
    for (int more = 1; more == 1;) {
        // The array is cleared for each record, so a field the record does not have stays null.
        // That keeps it apart from an empty field, which is an empty string.
        char* values[GATE_ROW_VALUES] = {};
        int got = 0;
        EXPECT_EQ(gateCallFetchRow(p[0], 0, rsep, fsep, &got, &more, values), 0);
        // Empty input and trailing blank lines end here: the reader reports no record, although
        // the call itself succeeds.
        if (!got) break;
        Record r;
        for (int i = 0; i < 3; ++i) r.push_back(values[i] ? std::optional<std::string>(values[i]) : std::nullopt);
        out.push_back(r);
    }
    return out;
}

TEST(StmtCallReader, RecordsAndFields) {
    using R = std::vector<Record>;
    auto s = [](const char* t) { return std::optional<std::string>(t); };
    std::optional<std::string> none;
    // Separators in a row count as one, so 1, three tabs and a still give two fields, and blank
    // lines give no record. A last field cut off by the end of input is not delivered: 2, tab, b
    // without a line feed gives 2 and nothing. A tab right before the line feed gives an empty
    // second field.
    struct Case {
        const char* text;
        R want;
    } cases[] = {
        {"1\ta\n\n2\tb\n", R{{s("1"), s("a"), none}, {s("2"), s("b"), none}}},
        {"1\t\t\ta\n", R{{s("1"), s("a"), none}}},
        {"1\ta\n2\tb", R{{s("1"), s("a"), none}, {s("2"), none, none}}},
        {"a\t\n", R{{s("a"), s(""), none}}},
        {"\n\n\t\n", R{}},
        {"", R{}},
    };
    for (const Case& c : cases) EXPECT_EQ(records(c.text, "\n", "\t"), c.want) << c.text;

    // A zero byte separates fields and records alike.
    std::string z("x\0y", 3);
    EXPECT_EQ(records(z, "\n", "\t").size(), 2u);
}

TEST(StmtCallReader, LongRecordIsCutAndTheRestSkipped) {
    std::string big(60000, 'a');
    std::vector<Record> r = records(big + "\nnext\n", "\n", "\t");
    ASSERT_EQ(r.size(), 2u);
    ASSERT_TRUE(r[0][0]);
    // Of 60000 characters 49999 are kept. The remainder up to the line feed is thrown away, or it
    // would come back as a record of its own before next.
    EXPECT_EQ(r[0][0]->size(), 49999u);
    EXPECT_EQ(r[1][0], std::optional<std::string>("next"));
    int got = 0, more = 0;
    EXPECT_EQ(gateCallFetchRow(-1, 0, "\n", "\t", &got, &more, nullptr), -1);
}

class StmtCall : public gwtest::Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        std::filesystem::create_directories(dir_.path() / "tmp");
        // The gateway takes the family's directory from the shared table at registration.
        snprintf(cfg_.tmp_dir, sizeof cfg_.tmp_dir, "%s", tmp().c_str());
    }
    void TearDown() override {
        // The IPC objects are removed only in a process that runs in its own namespace. In an
        // ordinary run the same call could reach objects that others on the machine use.
        if (getenv("GATEWAY_TEST_IN_IPCNS")) {
            ipcsRemove();
            ipcsHandleReset();
        }
        Engine::TearDown();
    }
    std::string tmp() const { return (dir_.path() / "tmp").string(); }
    std::string call(const std::string& tags) { return render("<QX-CALL>" + tags + "</QX-CALL>"); }
    // The supervisor, one timer and the gateway "other", all registered by this process.
    int family() {
        // Returns the index of the gateway, or -1 as soon as one registration fails. Each entry is
        // set to the waiting state, so that the gateway counts as launched and ready for a call.
        char h[84] = "/h", t[84], c[84] = "/cgi";
        snprintf(t, sizeof t, "%s", tmp().c_str());
        int sup = -1, timer = -1, gw = -1;
        if (ipcsGatewayRegister(IPCS_KIND_SUPERVISOR, getpid(), "mdkadmin", h, t, c, 16, 1, 8, 0, 99, &sup) != 0)
            return -1;
        ipcsGatewayModeSet(sup, IPCS_STATE_WAIT);
        if (ipcsGatewayRegister(IPCS_KIND_TIMER, getpid(), "mdktimer", h, t, c, 0, 0, 1024, 0, 99, &timer) != 0)
            return -1;
        ipcsGatewayModeSet(timer, IPCS_STATE_WAIT);
        if (ipcsGatewayRegister(IPCS_KIND_GATEWAY, getpid(), "other", h, t, c, 0, 0, 4, 7, 99, &gw) != 0) return -1;
        ipcsGatewayModeSet(gw, IPCS_STATE_WAIT);
        return gw;
    }
};

TEST_F(StmtCall, ArgumentErrors) {
    struct Case {
        std::string tags;
        const char* message;
    } cases[] = {
        {"<QX-APPLICATION (\"TeSt\")><QX-TEMPLATE (\"t\")>",
         "qx-application : application called must be distinct from current application (test)"},
        {"<QX-APPLICATION (\"other\")><QX-CONTEXT $(c)><QX-TEMPLATE (\"t\")>", "qx-context : bad value"},
        {"<QX-APPLICATION (\"\")><QX-TEMPLATE (\"t\")>", "qx-application or qx-context must be non void"},
        {"<QX-APPLICATION (\"other\")><QX-TEMPLATE (\"\")>", "qx-template : template must be non void"},
        {"<QX-APPLICATION (\"other\")><QX-TEMPLATE (\"t\")>", "Gateway application &#39;other&#39; not launched"},
    };
    // 23 characters, one less than the context strings used further down, so the statement refuses
    // the value before it looks for a gateway.
    setVar("c", "12345678901234567890123");
    for (const Case& c : cases) {
        std::string page = call(c.tags);
        EXPECT_NE(page.find(c.message), std::string::npos) << c.tags << ": " << page;
    }
    // A call that fails on its arguments must leave no argument file behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path() / "tmp"));
}

TEST_F(StmtCall, NoWaitLeavesTheEncodedArgumentFileToTheCallee) {
    // Without a namespace of its own the test ends here and passes with nothing checked.
    if (!gwtest::inIpcNamespace()) return;
    int gw = family();
    ASSERT_GE(gw, 0) << log();
    setVar("p_server_name", "www.example");
    std::string page = call("<QX-APPLICATION (\"OTHER\")><QX-TEMPLATE (\"a b&x=1\")><QX-CNF-DIR (\"d&e\")>"
                            "<QX-PARAM-LIST (\"k=v\")><QX-NO-WAIT (1)>");
    EXPECT_EQ(page, "");
    int type = 0, seq = 0, ctx = 0, k1 = 0, k2 = 0, reply = 0, no_page = 0, timer = 0, timeout = 0;
    uint32_t start = 0;
    char addr[32], user[32];
    // The call has returned without waiting, so this process now plays the called gateway and
    // takes the message from the queue itself.
    ASSERT_EQ(ipcsIncomingMessageGet(1, gw, &type, &seq, &start, &ctx, &k1, &k2, addr, user, &reply, &no_page, &timer,
                                     &timeout),
              0);
    EXPECT_EQ(type, IPCS_MSG_NORMAL);
    EXPECT_EQ(reply, 0);
    EXPECT_EQ(no_page, 1);
    EXPECT_EQ(timer, -1);
    EXPECT_EQ(ctx, -1);
    char var[600];
    // The file is named after the sequence number in eight hexadecimal digits. The cast to 32 bits
    // comes first, since a negative number widened to a 64-bit long would print sixteen.
    snprintf(var, sizeof var, "%s/cgi%08lx.var", tmp().c_str(), static_cast<unsigned long>(uint32_t(seq)));
    std::string args = zvtest::read_file(var);
    // Template and directory are encoded, so the & in the template name arrives as %26 and cannot
    // start a new argument. The parameter list goes in as written, because its own = and & have to
    // keep their meaning.
    EXPECT_EQ(args.rfind("&p_cnf_dir=d%26e&p_tmpl=a%20b%26x%3D1&disconnect=1&k=v", 0), 0u) << args;
    EXPECT_NE(args.find("&p_server_name=www.example"), std::string::npos) << args;
}

TEST_F(StmtCall, AnswerRowsAndContextThroughAStandInGateway) {
    if (!gwtest::inIpcNamespace()) return;
    int gw = family();
    ASSERT_GE(gw, 0) << log();
    pid_t child = fork();
    if (child == 0) {
        // The called gateway: two requests, answered with rows, then late (no answer).
        for (int i = 0; i < 2; ++i) {
            int type = 0, seq = 0, ctx = 0, k1 = 0, k2 = 0, reply = 0, no_page = 0, timer = 0, timeout = 0;
            uint32_t start = 0;
            char addr[32], user[32];
            if (ipcsIncomingMessageGet(0, gw, &type, &seq, &start, &ctx, &k1, &k2, addr, user, &reply, &no_page,
                                       &timer, &timeout) != 0)
                _exit(2);
            char com[600];
            snprintf(com, sizeof com, "%s/cgi%08lx.com", tmp().c_str(), static_cast<unsigned long>(uint32_t(seq)));
            FILE* f = fopen(com, "w");
            // The first answer has a blank line, a double tab and a third record beyond the row
            // maximum of 2. The page must therefore be [1a][2b] and the overflow text, with
            // row_count at 2.
            fputs(i == 0 ? "1\ta\n\n2\t\tb\n3\tc" : "<p>page</p>", f);
            // The file has to be complete before the answer is sent, since the caller may read it
            // as soon as the message arrives.
            fclose(f);
            ipcsOutgoingMessageSend(IPCS_ANSWER, seq, getpid(), "text/html", "0123000100000002000000ab");
        }
        // _exit() keeps the child out of the fixture's tear-down, which would remove the directory
        // and the queues the parent still uses.
        _exit(0);
    }
    std::string page = call("<QX-APPLICATION (\"other\")><QX-TEMPLATE (\"t\")><QX-CONTEXT $(c)><QX-INTO $(n),$(l)>"
                            "<QX-ROW-MAX (2)><QX-DATA>[$(n)$(l)]</QX-DATA><QX-OVERFLOW>+</QX-OVERFLOW>");
    EXPECT_EQ(page, "[1a][2b]+");
    EXPECT_EQ(var("c"), "0123000100000002000000ab");
    EXPECT_EQ(var("row_count"), "2");
    setVar("c", "");
    // Without a variable list or row text the answer is not split into records but goes into the
    // page as it is.
    EXPECT_EQ(call("<QX-APPLICATION (\"other\")><QX-TEMPLATE (\"t\")>"), "<p>page</p>");
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child leaves with 2 when it cannot get a request, so 0 means that both calls reached it.
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path() / "tmp"));
    // A context string naming no running gateway.
    setVar("c", "7fff000100000002000000ab");
    EXPECT_NE(call("<QX-TEMPLATE (\"t\")><QX-APPLICATION (\"\")><QX-CONTEXT $(c)>").find("Gateway process has been interrupted"),
              std::string::npos);
}

}  // namespace
