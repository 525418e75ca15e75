// The gateway program mdkgate_o as a process of its own, in an IPC namespace with its own
// MDK_HOME, over the private cluster: the test plays the supervisor and the front end.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

#include "gwtest.h"
#include "ipcs.h"
#include "orafixture.h"
#include "systlog.h"

namespace {

using gwtest::waitFor;

// Result of one request(). type stays -1 when no gateway could be picked or no answer came in
// time, and page stays empty when the answer left no page file, so a test can tell these from a
// real reply.
struct Answer {
    int type = -1;
    std::string p_ctx;
    std::string page;
};

// The context string that the page's links carry.
std::string linkContext(const std::string& page) {
    // Takes the first link on the page and skips the six characters of "p_ctx=". The length 24 is
    // the 4+4+8+8 hex digits that request() parses. A page cut short yields fewer characters,
    // which is why callers check the size before using it.
    size_t at = page.find("p_ctx=");
    return at == std::string::npos ? std::string() : page.substr(at + 6, 24);
}

// Each test runs start() once and then sends requests one at a time. The p_ctx of one answer, or
// of a link on its page, is passed to the next request to stay in the same context.
class OraGate : public gwtest::Home {
protected:
    void SetUp() override {
        Home::SetUp();
        // The cluster belongs to the outer process; the run in the namespace reaches it.
        ASSERT_FALSE(orafix::server().empty());
        // Outside the namespace only the cluster is brought up. No supervisor is played there, and
        // TearDown tests the same variable so that it does not touch IPC objects that were never
        // made.
        if (!getenv("GATEWAY_TEST_IN_IPCNS")) return;
        namespace fs = std::filesystem;
        fs::create_directories(dir_.path() / "bin");
        fs::create_directories(dir_.path() / "tmp");
        // start() launches the program by the names "bin" and "mdkgate_o" under the home
        // directory, so the built binary has to appear there.
        fs::create_symlink(std::string(ORA_BIN_DIR) + "/mdkgate_o", dir_.path() / "bin" / "mdkgate_o");
        // Without options fs::copy takes only the files directly in demo, not its subdirectories,
        // and it creates just the last directory, so tmpl must already exist.
        fs::copy(std::string(ORA_DATA_DIR) + "/tmpl/demo", dir_.path() / "tmpl" / "demo");
        dir_.write("conf/mime.types", "type=text/html exts=htm,html\n");
        ASSERT_NO_FATAL_FAILURE(playSupervisor());
    }
    void TearDown() override {
        if (getenv("GATEWAY_TEST_IN_IPCNS")) {
            // Signal 0 only probes whether the process exists. The pid_ > 0 test matters because
            // pid_ is -1 until start() succeeds, and kill() with -1 addresses every process it may
            // signal.
            if (pid_ > 0 && kill(pid_, 0) == 0) {
                ipcsProcessStop(1, -1, "demo_o", pid_, 0);
                // The process gets ten seconds to end by itself before SIGKILL, since
                // LeakSanitizer reports at normal exit. The log is therefore searched for
                // sanitizer marks only after this point.
                waitFor([&] { return kill(pid_, 0) != 0; }, 10);
                if (kill(pid_, 0) == 0) kill(pid_, SIGKILL);
            }
            ipcsRemove();
            ipcsHandleReset();
            std::string text = log();
            for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
                EXPECT_EQ(text.find(mark), std::string::npos) << text;
        }
        Home::TearDown();
    }

    // The extra lines go after the common settings. The cgi_timeout of 3 set here is what the
    // time-out test measures against.
    void start(const std::string& lines = "") {
        dir_.write("conf/demo_o.cnf", "application demo_o\ncgi_timeout 3\nmax_connection 3\n" +
                                          orafix::configLines() + lines);
        ASSERT_EQ(ipcsProcessStart(home().c_str(), "bin", "mdkgate_o", "demo_o.cnf"), 0);
        // The lambda stores each lookup in index_, which is -1 until the gateway has entered
        // itself as waiting. Only then is the table entry's pid read.
        ASSERT_TRUE(waitFor([&] { return (index_ = gatewayIndex()) > 0; })) << log();
        pid_ = gIpcsPtrShM->entries[index_].pid;
        EXPECT_EQ(gIpcsPtrShM->entries[index_].db_type, 3);
    }
    // Finds the first gateway entry in the waiting state. The search begins at 1, so a result
    // above 0 is a usable index and -1 means not ready yet.
    int gatewayIndex() {
        for (int i = 1; i < IPCS_TABLE_ENTRIES; ++i) {
            const GatewayTableEntry& e = gIpcsPtrShM->entries[i];
            if (e.kind == IPCS_KIND_GATEWAY && e.state == IPCS_STATE_WAIT) return i;
        }
        return -1;
    }
    std::string file(int seq, const char* ext) {
        char buf[64];
        // The sequence number becomes eight hex digits, so 26 with "var" gives
        // /tmp/cgi0000001a.var below the home directory.
        snprintf(buf, sizeof buf, "/tmp/cgi%08lx.%s", static_cast<unsigned long>(seq), ext);
        return home() + buf;
    }
    // The front end's part of one request; p_ctx empty asks for a new context.
    Answer request(const std::string& args, const std::string& p_ctx = "", double wait = 40) {
        // Picks a gateway and a sequence number, writes the arguments to the var file, sends the
        // message, polls for the answer with that number and reads the page from the com file.
        Answer a;
        int seq = 0, index = -1, reason = 0, pid = 0;
        int16_t timeout = 0;
        int ctx_index = -1, key1 = 0, key2 = 0;
        if (p_ctx.empty()) {
            char app[] = "DEMO_O";
            EXPECT_EQ(ipcsCgiGatewayChoose(1, IPCS_KIND_GATEWAY, app, &seq, &index, &pid, nullptr, nullptr, nullptr,
                                           &reason, &timeout),
                      0);
        } else {
            // Unsigned fields let a key use all 32 bits: "0001000200000010ffffffff" gives context
            // index 2, key1 16 and key2 -1 after the casts. The first field is parsed but not
            // used, as the gateway is found through pid_.
            unsigned gp = 0, ci = 0, k1 = 0, k2 = 0;
            EXPECT_EQ(sscanf(p_ctx.c_str(), "%4x%4x%8x%8x", &gp, &ci, &k1, &k2), 4) << p_ctx;
            ctx_index = int(ci);
            key1 = int(k1);
            key2 = int(k2);
            EXPECT_EQ(
                ipcsCgiGatewayCheck(1, pid_, ctx_index, &seq, &index, nullptr, nullptr, nullptr, &reason, &timeout), 0);
        }
        if (index < 0) return a;
        // The var file has to be complete before the message goes out, because the gateway may
        // take up the request at once.
        EXPECT_EQ(ipcsCreatVarFile(file(seq, "var").c_str(), args.c_str(), nullptr), 0);
        EXPECT_EQ(ipcsIncomingMessageSend(IPCS_MSG_NORMAL, index, seq, startTimer(), ctx_index, key1, key2, "127.0.0.1",
                                          "", 1, 0, -1, 0),
                  0);
        // One byte more than the 24 context characters, zeroed, so the text stays terminated.
        char mime[32] = "", ctx[25] = "";
        int sender = 0;
        bool got = waitFor([&] { return ipcsOutgoingMessageGet(1, seq, &a.type, &sender, mime, ctx) == 0; }, wait);
        EXPECT_TRUE(got) << log();
        a.p_ctx = std::string(ctx, strnlen(ctx, 24));
        if (std::filesystem::exists(file(seq, "com"))) a.page = zvtest::read_file(file(seq, "com"));
        unlink(file(seq, "com").c_str());
        unlink(file(seq, "var").c_str());
        return a;
    }

    int index_ = -1;
    int pid_ = -1;
};

// Where each customer's row stands on a page of the sample list.
size_t rowAt(const std::string& page, int id) { return page.find("<TR><TD>" + std::to_string(id) + "</TD>"); }

TEST_F(OraGate, ListPagesThroughTheKeptCursor) {
    if (!gwtest::inIpcNamespace()) return;
    // Ten rows a page is not a multiple of 4, so a page ends partway through a group of four rows
    // (4 + 4 + 2).
    start("row_array_size 4\n");
    // Ten rows a page, by city: Lyon 3..21 and Nantes 2, 5, 8 first.
    Answer p1 = request("p_tmpl=demo/list.html");
    ASSERT_EQ(p1.type, IPCS_ANSWER);
    EXPECT_NE(p1.page.find("<H2>Lyon</H2>"), std::string::npos) << p1.page << log();
    EXPECT_NE(rowAt(p1.page, 21), std::string::npos) << p1.page;
    EXPECT_NE(rowAt(p1.page, 8), std::string::npos) << p1.page;
    // Rows 8 and 11 are the pair on either side of the first page break. Rows 16 and 19 do the
    // same for the second break.
    EXPECT_EQ(rowAt(p1.page, 11), std::string::npos) << p1.page;
    std::string link1 = linkContext(p1.page);
    ASSERT_EQ(link1.size(), 24u) << p1.page;

    Answer p2 = request("p_tmpl=demo/list.html&fetch=down", link1);
    EXPECT_EQ(p2.page.find("<H2>Lyon</H2>"), std::string::npos) << p2.page;
    EXPECT_NE(p2.page.find("<H2>Paris</H2>"), std::string::npos) << p2.page;
    for (int id : {11, 20, 1, 16}) EXPECT_NE(rowAt(p2.page, id), std::string::npos) << id << p2.page;
    EXPECT_EQ(rowAt(p2.page, 8), std::string::npos) << p2.page;
    EXPECT_EQ(rowAt(p2.page, 19), std::string::npos) << p2.page;
    std::string link2 = linkContext(p2.page);
    ASSERT_EQ(link2.size(), 24u) << p2.page;

    // The older page's link no longer finds its cursor: the list starts again.
    Answer again = request("p_tmpl=demo/list.html&fetch=down", link1);
    EXPECT_NE(again.page.find("<H2>Lyon</H2>"), std::string::npos) << again.page;
    EXPECT_NE(rowAt(again.page, 3), std::string::npos) << again.page;

    // Its links go on from there: its second page, then the last one without a link further.
    Answer p3 = request("p_tmpl=demo/list.html&fetch=down", linkContext(again.page));
    EXPECT_NE(rowAt(p3.page, 11), std::string::npos) << p3.page;
    Answer p4 = request("p_tmpl=demo/list.html&fetch=down", linkContext(p3.page));
    for (int id : {19, 22, 23}) EXPECT_NE(rowAt(p4.page, id), std::string::npos) << id << p4.page;
    EXPECT_NE(p4.page.find("<H2>(none)</H2>"), std::string::npos) << p4.page;
    EXPECT_EQ(p4.page.find("Next page"), std::string::npos) << p4.page;
}

TEST_F(OraGate, InsertUpdateProceduresAndATransactionOverTwoRequests) {
    if (!gwtest::inIpcNamespace()) return;
    // The update runs in a transaction that this template leaves open; end.html finishes it in a
    // later request.
    tmpl("hold.html", "<QX-MODIFY><QX-SQL-STMT>update customer set city = '$(city)' where id = $(id)</QX-SQL-STMT>"
                      "<QX-BEGIN-TRANS T></QX-MODIFY>held");
    tmpl("end.html", "<QX-IF ($(how) == \"commit\")><QX-COMMIT></QX-IF><QX-IF ($(how) != \"commit\")><QX-ROLLBACK>"
                     "</QX-IF>ended");
    start();
    // %27 is an apostrophe, so the name also shows that a quote inside a value reaches the table
    // intact.
    Answer ins = request("p_tmpl=demo/insert.html&id=301&name=O%27Brien&city=Cork");
    EXPECT_NE(ins.page.find("Customer 301 added"), std::string::npos) << ins.page << log();
    EXPECT_EQ(orafix::adminValue("select name from customer where id = 301"), "O'Brien");
    Answer upd = request("p_tmpl=demo/update.html&id=301&name=Murphy", ins.p_ctx);
    EXPECT_NE(upd.page.find("Customer 301 is now called Murphy."), std::string::npos) << upd.page << log();
    Answer cr = request("p_tmpl=demo/credit.html&id=301&amount=12.5&balance=", upd.p_ctx);
    EXPECT_NE(cr.page.find("<H1>Murphy of Cork</H1>"), std::string::npos) << cr.page << log();
    EXPECT_NE(cr.page.find("New balance: 12.50"), std::string::npos) << cr.page;
    EXPECT_EQ(orafix::adminValue("select balance from customer where id = 301"), "12.50");

    // The context keeps its own connection between requests until COMMIT or ROLLBACK.
    struct Case {
        const char* how;
        const char* city;
        const char* after;
    } cases[] = {{"rollback", "Galway", "Cork"}, {"commit", "Sligo", "Sligo"}};
    std::string ctx = cr.p_ctx;
    for (const Case& k : cases) {
        Answer held = request(std::string("p_tmpl=hold.html&id=301&city=") + k.city, ctx);
        EXPECT_NE(held.page.find("held"), std::string::npos) << held.page << log();
        // The word "held" stands outside QX-MODIFY, so finding it does not prove that the update
        // ran; the missing error text is checked as well.
        EXPECT_EQ(held.page.find("Cannot exec"), std::string::npos) << held.page;
        // This reads through another connection, which must still see Cork while the change is
        // uncommitted. After that, rollback leaves Cork in place of Galway, and commit makes Sligo
        // visible.
        EXPECT_EQ(orafix::adminValue("select city from customer where id = 301"), "Cork") << k.how;
        Answer ended = request(std::string("p_tmpl=end.html&how=") + k.how, held.p_ctx);
        EXPECT_NE(ended.page.find("ended"), std::string::npos) << ended.page;
        EXPECT_EQ(orafix::adminValue("select city from customer where id = 301"), k.after) << k.how;
        // Puts Cork back after the commit case too, so every round starts from the value checked
        // above. It has to follow the end of the transaction, whose row lock would block it.
        orafix::admin("update customer set city = 'Cork' where id = 301");
        ctx = ended.p_ctx;
    }
    // The cluster outlives this test, and a leftover customer would show up in the sample list.
    orafix::admin("delete from customer where id = 301");
}

TEST_F(OraGate, TimeOutCancelsTheSlowStatementAndServesOn) {
    if (!gwtest::inIpcNamespace()) return;
    tmpl("slow.html", "<QX-SELECT><QX-SQL-STMT>select pg_sleep(60)</QX-SQL-STMT><QX-INTO $(x)>"
                      "<QX-DATA>woke</QX-DATA></QX-SELECT>after");
    // The counter p_n lives in the context: n=1 on a first request, n=2 on the second only if the
    // context was kept.
    tmpl("quick.html", "<QX-SELECT><QX-SQL-STMT>select name from customer where id = 4</QX-SQL-STMT>"
                       "<QX-INTO $(n)><QX-DATA>[$(n)]</QX-DATA></QX-SELECT><QX-EXPR ($(p_n) += 1)>n=$(p_n)");
    start();
    Answer a = request("p_tmpl=quick.html");
    EXPECT_NE(a.page.find("[Customer 04]n=1"), std::string::npos) << a.page << log();
    auto t0 = std::chrono::steady_clock::now();
    Answer slow = request("p_tmpl=slow.html", a.p_ctx);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_NE(slow.page.find("Gateway timeout (may be a lock or a network failure)"), std::string::npos)
        << slow.page << log();
    EXPECT_EQ(slow.page.find("woke"), std::string::npos);
    // The lower bound allows half a second of slack on the 3 second limit; the upper one is far
    // below the 60 second sleep.
    EXPECT_GE(took, 2.5);
    EXPECT_LT(took, 15);
    // The statement was cancelled on the server, not left to run out.
    const char* sleeping =
        "select count(*) from pg_stat_activity where state = 'active' and query like 'select pg_sleep%'";
    // The pattern is anchored at the start of the query text, so this counting query, which begins
    // with "select count", does not match itself.
    EXPECT_TRUE(waitFor([&] { return orafix::adminValue(sleeping) == "0"; }, 5));
    // The same context and connection serve the next request.
    Answer next = request("p_tmpl=quick.html", a.p_ctx);
    EXPECT_NE(next.page.find("[Customer 04]n=2"), std::string::npos) << next.page << log();
}

}  // namespace
