// Database statements, support services and the common pools, against a fake binding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "gatesupp.h"
#include "gatetpl.h"
#include "gateway.h"
#include "gwtest.h"
#include "stmt_fakedb.h"
#include "systlog.h"

using stmtfake::FakeDb;
using stmtfake::Row;

namespace {

// Makes n rows of two columns, the number and a letter, or null when no letters are given. The
// string needs at least n letters. numbered(3, "AAB") gives 1 A, 2 A and 3 B, which is what the
// break tests group by.
std::vector<Row> numbered(int n, const char* letters = nullptr) {
    std::vector<Row> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({std::to_string(i), letters ? std::optional<std::string>(std::string(1, letters[i - 1]))
                                                   : std::nullopt});
    return rows;
}

// The fake notes each call as a line that starts with its kind, so the prefix select counts the
// selects on all connections.
int count(const std::vector<std::string>& calls, const std::string& prefix) {
    return int(std::count_if(calls.begin(), calls.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
}

class StmtDb : public gwtest::Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        setUp("row_array_size 11\nmax_connection 3\n");
    }
    // Starts over with other limits, also in the middle of a test. The old binding goes first and
    // the configuration is read before the new one connects, because the sizes of the pools come
    // from it.
    void setUp(const std::string& lines) {
        fake_.remove();
        gateParamListFree(gGateParLst);
        gGateParLst = nullptr;
        configure(lines);
        // -1 marks a free slot. Zero would not do, since it is a possible cursor number.
        for (int i = 0; i < gCtxtMaxCursor; ++i) ctx_->cursors[i].cursor_id = -1;
        fake_.install();
        ASSERT_EQ(fake_.connect(cfg_), 0);
        ASSERT_EQ(gateParamListInit(cfg_.max_param_nb, &gGateParLst), 0);
        gGateBanalCnxId = 0;
        ctx_->cnx_id = 0;
        // Connecting leaves calls of its own in the record; they are cleared so that a test finds
        // only those of its statements.
        fake_.calls.clear();
    }
    void TearDown() override {
        // The kept cursors are given back while the fake is still installed, because the purge
        // goes through the binding.
        ctxtShutdown(-1, gateContextCursorPurge, nullptr);
        fake_.remove();
        gateParamListFree(gGateParLst);
        gGateParLst = nullptr;
        Engine::TearDown();
    }
    // The next request of the same user from a link of the last page.
    void followLink(const char* fetch = "down") {
        // The order matters: the link carries the counter as it was on the last page, and only
        // then does the counter move on for the new request. The kept cursor is found by the
        // presented value.
        ctx_->presented_key2 = ctx_->ctx_key2;
        ++ctx_->ctx_key2;
        setVar("fetch", fetch);
    }
    FakeDb fake_;
};

const char* kPaged =
    "<QX-SELECT><QX-SQL-STMT>select n from t</QX-SQL-STMT><QX-INTO $(n)><QX-FETCH-SIZE (10)>"
    "<QX-DATA>[$(n):$(fetch_count)/$(row_count)]</QX-DATA><QX-NEXT>more</QX-NEXT>"
    "<QX-CURSOR-LOST>lost</QX-CURSOR-LOST></QX-SELECT>";

TEST_F(StmtDb, SelectPagesThroughAKeptCursorAcrossRequests) {
    // With a fetch size of 10 the 25 rows make pages of 10, 10 and 5.
    fake_.rows = numbered(25);
    std::string p1 = render(kPaged);
    // Each row prints its number, its place on the page and its place in the whole result. Row 11,
    // first on the second page, therefore reads [11:1/11].
    EXPECT_NE(p1.find("[1:1/1]"), std::string::npos) << p1;
    EXPECT_NE(p1.find("[10:10/10]more"), std::string::npos) << p1;
    EXPECT_EQ(p1.find("[11:"), std::string::npos);
    EXPECT_EQ(fake_.openCursors(), 1);
    EXPECT_EQ(ctx_->cursors[0].cursor_rows, 10);

    followLink();
    std::string p2 = render(kPaged);
    EXPECT_NE(p2.find("[11:1/11]"), std::string::npos) << p2;
    EXPECT_NE(p2.find("[20:10/20]more"), std::string::npos) << p2;
    // Still one select: the second page went on with the cursor of the first and did not run the
    // statement again.
    EXPECT_EQ(count(fake_.calls, "select"), 1);

    // The value up also moves forward here, so the third page starts at row 21.
    followLink("up");
    std::string p3 = render(kPaged);
    EXPECT_NE(p3.find("[21:1/21]"), std::string::npos) << p3;
    EXPECT_NE(p3.find("[25:5/25]"), std::string::npos) << p3;
    EXPECT_EQ(p3.find("more"), std::string::npos) << p3;
    // The last page reached the end of the result, so it gives the cursor back and frees the slot
    // without offering more.
    EXPECT_EQ(fake_.openCursors(), 0);
    EXPECT_EQ(ctx_->cursors[0].cursor_id, -1);

    // An older link: its counter matches no slot, so the select starts again.
    setVar("fetch", "down");
    std::string p4 = render(kPaged);
    EXPECT_EQ(p4.rfind("lost", 0), 0u) << p4;
    EXPECT_NE(p4.find("[1:1/1]"), std::string::npos) << p4;
    EXPECT_EQ(count(fake_.calls, "select"), 2);
}

TEST_F(StmtDb, RowLimitsBreakGroupsAndFetchSizeEdges) {
    struct Case {
        const char* name;
        int rows;
        const char* tags;
        const char* page;
        // Number of cursors still open after the page. Only a page that stopped at its fetch size
        // keeps one for the next request.
        int kept;
    } cases[] = {
        {"row max", 5, "<QX-ROW-MAX (3)><QX-DATA>$(n)</QX-DATA><QX-OVERFLOW>!</QX-OVERFLOW><QX-NEXT>N</QX-NEXT>",
         "123!", 0},
        {"40000 fetch size is negative", 3, "<QX-FETCH-SIZE (40000)><QX-DATA>$(n)</QX-DATA><QX-NEXT>N</QX-NEXT>", "N", 1},
        {"65535 is no limit", 3, "<QX-FETCH-SIZE (65535)><QX-DATA>$(n)</QX-DATA><QX-NEXT>N</QX-NEXT>", "123", 0},
        {"negative row max", 3, "<QX-ROW-MAX (40000)><QX-DATA>$(n)</QX-DATA><QX-OVERFLOW>!</QX-OVERFLOW>", "123", 0},
        {"table around rows", 2, "<QX-TBL-START>(</QX-TBL-START><QX-ROW-START><</QX-ROW-START><QX-DATA>$(n)</QX-DATA>"
                                 "<QX-ROW-END>></QX-ROW-END><QX-TBL-END>)</QX-TBL-END>", "(<1><2>)", 0},
        {"empty result", 0, "<QX-TBL-START>(</QX-TBL-START><QX-DATA>$(n)</QX-DATA><QX-TBL-END>)</QX-TBL-END>", "()", 0},
    };
    // The sizes behave as signed 16-bit numbers. 40000 becomes -25536: as a fetch size it stops
    // before the first row but still offers the next page, and as a row maximum it limits nothing.
    // 65535 becomes -1, which as a fetch size means no limit.
    for (const Case& c : cases) {
        fake_.rows = numbered(c.rows);
        std::string page = render(std::string("<QX-SELECT><QX-SQL-STMT>s</QX-SQL-STMT><QX-INTO $(n)>") + c.tags +
                                  "</QX-SELECT>");
        EXPECT_EQ(page, c.page) << c.name;
        EXPECT_EQ(fake_.openCursors(), c.kept) << c.name;
        // The shutdown gives the kept cursor back and takes the context with it, so the context
        // table and ctx_ are built again for the next case.
        ctxtShutdown(-1, gateContextCursorPurge, nullptr);
        ASSERT_EQ(ctxtInit(4, 64, 2, 4), 0);
        ASSERT_EQ(ctxtAdd(-1, &cfg_, 1234, 300, "NONE", "127.0.0.1", "", nullptr, nullptr, 0, &ctx_), 0);
        EXPECT_EQ(fake_.openCursors(), 0) << c.name;
    }

    // Break values A, A, B: head before 1, foot and head before 3, foot after 3.
    fake_.rows = numbered(3, "AAB");
    std::string brk = render("<QX-SELECT><QX-SQL-STMT>s</QX-SQL-STMT><QX-INTO $(n),$(g)><QX-BRK-COND $(g)>"
                             "<QX-BRK-HEAD-STMT>h$(g)</QX-BRK-HEAD-STMT><QX-BRK-FOOT-STMT>f</QX-BRK-FOOT-STMT>"
                             "<QX-DATA>$(n)</QX-DATA></QX-SELECT>");
    EXPECT_EQ(brk, "hA12fhB3f");
    // With a single row the head and the foot must both still appear, though the break value never
    // changes.
    fake_.rows = numbered(1, "A");
    EXPECT_EQ(render("<QX-SELECT><QX-SQL-STMT>s</QX-SQL-STMT><QX-INTO $(n),$(g)><QX-BRK-COND $(g)>"
                     "<QX-BRK-HEAD-STMT>h</QX-BRK-HEAD-STMT><QX-BRK-FOOT-STMT>f</QX-BRK-FOOT-STMT>"
                     "<QX-DATA>$(n)</QX-DATA></QX-SELECT>"),
              "h1f");
}

TEST_F(StmtDb, NestedSelectIgnoresFetchAndFetchSize) {
    fake_.rows = numbered(3);
    setVar("fetch", "down");
    std::string page = render("<QX-IF (1)><QX-SELECT><QX-SQL-STMT>s</QX-SQL-STMT><QX-INTO $(n)><QX-FETCH-SIZE (1)>"
                              "<QX-DATA>$(n)</QX-DATA><QX-CURSOR-LOST>L</QX-CURSOR-LOST></QX-SELECT></QX-IF>");
    // An IF is no request statement: the select is still at level 1.
    EXPECT_EQ(page, "L1");
    // A new context gets rid of the cursor the first page kept. Its variables are gone too, which
    // is why fetch is set again.
    ctxtShutdown(-1, gateContextCursorPurge, nullptr);
    ASSERT_EQ(ctxtInit(4, 64, 2, 4), 0);
    ASSERT_EQ(ctxtAdd(-1, &cfg_, 1234, 300, "NONE", "127.0.0.1", "", nullptr, nullptr, 0, &ctx_), 0);
    setVar("fetch", "down");
    fake_.rows = numbered(2, "xy");
    // The row maximum of 1 lets the outer select print one row. The inner one, with the same two
    // rows, then gives 12 and no L.
    std::string nested = render(
        "<QX-SELECT><QX-SQL-STMT>outer</QX-SQL-STMT><QX-INTO $(a),$(b)><QX-ROW-MAX (1)><QX-DATA>"
        "<QX-SELECT><QX-SQL-STMT>inner</QX-SQL-STMT><QX-INTO $(n)><QX-FETCH-SIZE (1)><QX-DATA>$(n)</QX-DATA>"
        "<QX-CURSOR-LOST>L</QX-CURSOR-LOST></QX-SELECT></QX-DATA></QX-SELECT>");
    // The inner one runs to its end whatever "fetch" and its fetch size say.
    EXPECT_EQ(nested, "12");
}

TEST_F(StmtDb, SqlTextIsQuotedTrimmedAndSkippedWhenBlank) {
    setVar("v", "O'Brien");
    fake_.rows = {};
    render("<QX-SELECT><QX-SQL-STMT>  \n\tselect * from p where n = '$(v)';</QX-SQL-STMT><QX-INTO $(n)></QX-SELECT>");
    ASSERT_EQ(fake_.calls.size(), 1u);
    // The 0 is the connection. The quote in the value is doubled, and the blanks before the
    // statement and the semicolon after it are gone.
    EXPECT_EQ(fake_.calls[0], "select 0 select * from p where n = 'O''Brien'");
    setVar("db_error", "KEEP");
    fake_.calls.clear();
    EXPECT_EQ(render("<QX-MODIFY><QX-SQL-STMT> \n \n</QX-SQL-STMT></QX-MODIFY>"
                     "<QX-SELECT><QX-SQL-STMT>\t</QX-SQL-STMT></QX-SELECT>"),
              "");
    EXPECT_TRUE(fake_.calls.empty());
    // A blank statement is skipped before anything is set, so the error word of an earlier
    // statement survives.
    EXPECT_EQ(var("db_error"), "KEEP");
}

TEST_F(StmtDb, TransactionsAndTheCommitOfStatementsOutsideThem) {
    // A use-transaction statement while none is open runs on the shared connection and is
    // committed there, not left for another user's COMMIT.
    render("<QX-MODIFY><QX-SQL-STMT>update a</QX-SQL-STMT><QX-USE-TRANS T></QX-MODIFY>");
    EXPECT_EQ(fake_.calls, (std::vector<std::string>{"modify 0 update a", "commit 0"}));
    EXPECT_EQ(var("row_count"), "1");

    fake_.calls.clear();
    fake_.rows = {};
    // The first statement opens connection 1 and the second joins it. The select and the procedure
    // have neither flag, so they run on shared connection 0, where only the procedure is followed
    // by a commit.
    render("<QX-MODIFY><QX-SQL-STMT>update b</QX-SQL-STMT><QX-BEGIN-TRANS T></QX-MODIFY>"
           "<QX-MODIFY><QX-SQL-STMT>update c</QX-SQL-STMT><QX-USE-TRANS T></QX-MODIFY>"
           "<QX-SELECT><QX-SQL-STMT>select d</QX-SQL-STMT></QX-SELECT>"
           "<QX-PROC><QX-PROC-CALL \"p\" ()></QX-PROC>");
    EXPECT_EQ(ctx_->trans_open, 1);
    EXPECT_EQ(ctx_->cnx_id, 1);
    EXPECT_EQ(fake_.calls, (std::vector<std::string>{"open 1", "modify 1 update b", "modify 1 update c",
                                                     "select 0 select d", "proc 0 p", "commit 0"}));
    fake_.calls.clear();
    render("<QX-COMMIT>");
    // More than min_connection are open: the own connection is closed.
    EXPECT_EQ(fake_.calls, (std::vector<std::string>{"commit 1", "close 1"}));
    EXPECT_EQ(ctx_->trans_open, 0);
    // After the commit the context is back on the shared connection, so a later statement cannot
    // use the closed one.
    EXPECT_EQ(ctx_->cnx_id, 0);

    fake_.calls.clear();
    // With no transaction open the rollback goes to connection 0.
    render("<QX-ROLLBACK>");
    EXPECT_EQ(fake_.calls, (std::vector<std::string>{"rollback 0"}));
}

TEST_F(StmtDb, TransactionCannotStartWhenEveryConnectionIsTaken) {
    // The one connection allowed is the shared one, so nothing is left for a transaction.
    setUp("max_connection 1\n");
    std::string page = render("<QX-MODIFY><QX-SQL-STMT>update a</QX-SQL-STMT><QX-BEGIN-TRANS T></QX-MODIFY>");
    EXPECT_NE(page.find("Cannot start a new transaction"), std::string::npos) << page;
    // The update must not run on the shared connection instead, where it would be outside any
    // transaction.
    EXPECT_TRUE(fake_.calls.empty());
    EXPECT_EQ(ctx_->trans_open, 0);
}

TEST_F(StmtDb, FailuresReportIntoThePageAndSetDbError) {
    fake_.fail_modify = DBCA_OTHER;
    std::string page = render("<QX-MODIFY><QX-SQL-STMT>delete <b>x</b></QX-SQL-STMT></QX-MODIFY>");
    // The statement text is escaped for the page, while the log further down has it as written.
    EXPECT_NE(page.find("Cannot exec. &#39;delete &lt;b&gt;x&lt;/b&gt;&#39; request"), std::string::npos) << page;
    EXPECT_EQ(fake_.calls.back(), "rollback 0");
    EXPECT_EQ(var("db_error"), "OTHER-ERROR");
    EXPECT_NE(log().find("Cannot exec. 'delete <b>x</b>' request"), std::string::npos) << log();
    // The error list of the statement names the failure of that statement.
    fake_.fail_modify = DBCA_INVALID_OBJECT;
    page = render("<QX-MODIFY><QX-SQL-STMT>insert 1</QX-SQL-STMT><QX-ERROR-MSG>E:$(db_error).</QX-ERROR-MSG></QX-MODIFY>");
    // The error word must be set before the message list runs, or this would still show
    // OTHER-ERROR from the statement before.
    EXPECT_EQ(page.rfind("E:INVALID-OBJECT.", 0), 0u) << page;

    // This failure stays set for all the selects below; configure() changes only what the page
    // shows of it.
    fake_.fail_select = DBCA_LOCKED;
    configure("end_user true\nerror_msg Sorry!\n");
    // The %s in the statement would do harm if the text were ever used as a format, so it has to
    // come out unchanged.
    page = render("<QX-SELECT><QX-SQL-STMT>select %s</QX-SQL-STMT></QX-SELECT>");
    EXPECT_EQ(page, "Sorry!");
    EXPECT_EQ(var("db_error"), "LOCKED-OBJECT");

    configure("end_user true\n");
    page = render("<QX-SELECT><QX-SQL-STMT>select %s</QX-SQL-STMT><QX-ERROR-MSG>E:$(db_error)</QX-ERROR-MSG></QX-SELECT>");
    EXPECT_EQ(page, "E:LOCKED-OBJECT");

    configure();
    page = render("<QX-SELECT><QX-SQL-STMT>select %s</QX-SQL-STMT></QX-SELECT>");
    EXPECT_EQ(page, "Cannot exec. the SELECT REQUEST &#39;select %s&#39;<BR>\n");

    page = render("<QX-PROC><QX-PROC-CALL \"\" ()></QX-PROC>");
    EXPECT_NE(page.find("procedure name is mandatory"), std::string::npos) << page;
}

TEST_F(StmtDb, FetchFailureStillEndsTheTableAndKeepsNoCursor) {
    fake_.rows = numbered(5);
    // The failure comes after two rows, before the fetch size of 4 is reached. The page therefore
    // shows 1 and 2, the message and the table end, but no next part.
    fake_.fail_fetch_at = 2;
    std::string page = render("<QX-SELECT><QX-SQL-STMT>s</QX-SQL-STMT><QX-INTO $(n)><QX-FETCH-SIZE (4)>"
                              "<QX-DATA>$(n)</QX-DATA><QX-TBL-END>end</QX-TBL-END><QX-NEXT>N</QX-NEXT></QX-SELECT>");
    EXPECT_EQ(page, "12Cannot fetch select<BR>\nend");
    EXPECT_EQ(fake_.openCursors(), 0);
    for (int i = 0; i < gCtxtMaxCursor; ++i) EXPECT_EQ(ctx_->cursors[i].cursor_id, -1);
}

TEST_F(StmtDb, ProcPassesInValuesAndBindsOutValues) {
    setVar("a", "in-a");
    // One value for each parameter, by position. The first parameter is input only, so its
    // variable keeps in-a, and the third is a literal with no variable to take ret.
    fake_.rows = {{std::nullopt, "out-b", "ret"}};
    std::string page = render("<QX-PROC><QX-PROC-CALL \"pkg.p\" ($(a) CHAR, $(b) OUT CHAR, \"x'y\" IN OUT CHAR)>"
                              "<QX-DATA>$(a)|$(b)</QX-DATA></QX-PROC>");
    // The OUT parameter goes in as null even though it has a variable. The quote in x'y is not
    // doubled, since values are bound and not put into SQL text.
    EXPECT_EQ(fake_.proc_values, (std::vector<std::string>{"in-a", "<null>", "x'y"}));
    EXPECT_EQ(page, "in-a|out-b");
    EXPECT_EQ(count(fake_.calls, "commit"), 1);
}

TEST_F(StmtDb, FullCursorTablesMakeRoom) {
    // The binding has no free cursor: the oldest kept cursor of the context goes, and the call is retried.
    setUp("row_array_size 11\nmax_cursor 3\n");
    fake_.rows = numbered(5);
    const char* t = "<QX-SELECT><QX-SQL-STMT>s</QX-SQL-STMT><QX-INTO $(n)><QX-FETCH-SIZE (1)><QX-NEXT>N</QX-NEXT></QX-SELECT>";
    int32_t taken[3];
    // These cursors are taken straight from the pool and stand in no slot of the context, so a
    // purge of the context cannot free them.
    for (int32_t& k : taken) ASSERT_EQ(dbcaGetSqlCursor(0, &k), 0);
    // No cursor at all and nothing kept to purge: the page reports it.
    EXPECT_NE(render(t).find("Cannot exec. the SELECT REQUEST &#39;s&#39;"), std::string::npos);
    // One cursor is free again. The next page takes it and keeps it, which gives the purge after
    // that something to find.
    ASSERT_EQ(dbcaSelectFreeCursor(0, taken[2]), 0);
    EXPECT_EQ(render(t), "N");
    ctx_->cursors[0].cursor_time -= 1000;
    fake_.calls.clear();
    EXPECT_EQ(render(t), "N");
    // Both selects belong to the same page: the first finds no cursor, and the second is the retry
    // after the kept one was given back.
    EXPECT_EQ(count(fake_.calls, "select"), 2);

    // Both slots of the context in use: the slot with the smaller time gives its cursor up.
    setUp("row_array_size 11\n");
    // Each round fills one slot. The times are set by hand to 100 and 110 so that the older slot
    // is known, and the counter moves on so that each page has its own.
    for (int i = 0; i < 2; ++i) {
        render(t);
        ctx_->cursors[i].cursor_time = uint32_t(100 + 10 * i);
        ++ctx_->ctx_key2;
    }
    int32_t second = ctx_->cursors[1].cursor_id;
    render(t);
    // The third page still leaves two cursors: slot 0, with time 100, was emptied and now carries
    // the current counter, while slot 1 is untouched.
    EXPECT_EQ(fake_.openCursors(), 2);
    EXPECT_EQ(ctx_->cursors[1].cursor_id, second);
    EXPECT_EQ(ctx_->cursors[0].cursor_key2, ctx_->ctx_key2);
}

TEST_F(StmtDb, WithoutBindingStatementsFailCleanly) {
    fake_.remove();
    // Three statements in a row show that a failed one does not end the page: the text after them
    // must still appear.
    std::string page = render("<QX-SELECT><QX-SQL-STMT>select 1</QX-SQL-STMT></QX-SELECT><QX-COMMIT>"
                              "<QX-MODIFY><QX-SQL-STMT>update t</QX-SQL-STMT></QX-MODIFY>ok");
    EXPECT_NE(page.find("Cannot exec. the SELECT REQUEST &#39;select 1&#39;"), std::string::npos) << page;
    EXPECT_NE(page.find("Cannot exec. &#39;update t&#39; request"), std::string::npos) << page;
    EXPECT_NE(page.find("ok"), std::string::npos);
    EXPECT_EQ(var("db_error"), "CNX-LOST");
    EXPECT_EQ(dbcaDatabaseType(), DBCA_NONE);
    // A copy, so that the user name set here does not change the fixture's configuration.
    GateConfig c = cfg_;
    snprintf(c.db_user, sizeof c.db_user, "u");
    int16_t id = -1;
    EXPECT_EQ(dbcaBaseConnection(&c, &id), -1);
    EXPECT_EQ(gDbcaError, DBCA_CNX_LOST);
    // In the program without a database, the COMMAND executor takes every statement.
    int32_t r = 0, f = 0;
    EXPECT_EQ(gateTemplateCmdInst(nullptr, nullptr, nullptr, 0, 0, 1, &r, &f, 0, ctx_, nullptr), -1);
}

// ---- support services ----

TEST_F(StmtDb, ParameterListAndValues) {
    DbcaParLst* l = nullptr;
    ASSERT_EQ(gateParamListInit(3, &l), 0);
    ASSERT_NE(l->next, nullptr);
    ASSERT_NE(l->next->next, nullptr);
    EXPECT_EQ(l->next->next->next, nullptr);
    gateParamListFree(l);
    gGateParLst->value = strdup("a");
    gGateParLst->next->value = strdup("b");
    // The argument is the number of values to free from the start of the list. With 0 the first
    // stays as it is.
    gateFreeParValue(0);
    EXPECT_STREQ(gGateParLst->value, "a");
    gateFreeParValue(2);
    // The second call would free the same memory twice if the first had not set the pointers to
    // null.
    gateFreeParValue(2);
    EXPECT_EQ(gGateParLst->value, nullptr);
    EXPECT_EQ(gGateParLst->next->value, nullptr);
}

TEST_F(StmtDb, ErrorWordsAndReportTable) {
    struct W {
        int32_t code;
        const char* word;
    } words[] = {{1, "CNX-LOST"}, {3, "INVALID-REQUEST"}, {6, "LOCKED-OBJECT"}, {9, "CONFIG-PARAMETER"},
                 {99, "OTHER-ERROR"}, {0, ""}, {2, ""}, {11, ""}};
    // Codes 0, 2 and 11 have no word and leave the variable empty, which also clears the word of
    // the case before.
    for (const W& w : words) {
        gDbcaError = w.code;
        gateDbErrorSet(ctx_);
        EXPECT_EQ(var("db_error"), w.word) << w.code;
    }
    struct R {
        bool sub;
        bool end_user;
        bool msg;
        const char* page;
    } table[] = {
        {true, true, true, "SUB"},
        {true, false, true, "SUBCONF<b>Cannot exec. the SELECT REQUEST &#39;m%s&lt;b&gt;&#39;<BR>\n"},
        {true, false, false, "SUBCannot exec. the SELECT REQUEST &#39;m%s&lt;b&gt;&#39;<BR>\n"},
        {false, true, true, "CONF<b>"},
        {false, true, false, "Cannot exec. the SELECT REQUEST &#39;m%s&lt;b&gt;&#39;<BR>\n"},
        {false, false, true, "CONF<b>Cannot exec. the SELECT REQUEST &#39;m%s&lt;b&gt;&#39;<BR>\n"},
        {false, false, false, "Cannot exec. the SELECT REQUEST &#39;m%s&lt;b&gt;&#39;<BR>\n"},
    };
    fake_.fail_select = DBCA_INVALID_REQUEST;
    // The statement's own message comes first. With end_user on, the configured text and the
    // technical line are left out after it, and without it the configured text stands alone. If
    // there is neither, the technical line appears even for an end user, so that a failure is
    // never silent.
    for (const R& t : table) {
        // The configured text is the administrator's markup; the statement's message is text.
        configure(std::string(t.end_user ? "end_user true\n" : "end_user false\n") + (t.msg ? "error_msg CONF<b>\n" : ""));
        std::string page = render(std::string("<QX-SELECT><QX-SQL-STMT>m%s<b></QX-SQL-STMT>") +
                                  (t.sub ? "<QX-ERROR-MSG>SUB</QX-ERROR-MSG>" : "") + "</QX-SELECT>");
        EXPECT_EQ(page, t.page) << t.sub << t.end_user << t.msg;
        EXPECT_EQ(var("db_error"), "INVALID-REQUEST");
    }
}

TEST_F(StmtDb, KeptCursorsPurgedByAge) {
    int32_t a = -1, b = -1;
    ASSERT_EQ(dbcaGetSqlCursor(0, &a), 0);
    ASSERT_EQ(dbcaGetSqlCursor(0, &b), 0);
    // cursor_time counts clock ticks, so minutes are turned into ticks with the system's rate. The
    // unsigned subtraction gives the right age even when the counter is smaller than the ticks
    // taken off.
    long tick = sysconf(_SC_CLK_TCK);
    ctx_->cursors[0] = {a, 0, 21, uint32_t(startTimer() - uint32_t(9 * 60 * tick)), 1, 0};
    ctx_->cursors[1] = {b, 0, 21, uint32_t(startTimer() - uint32_t(11 * 60 * tick)), 1, 0};
    // The limit is 600 seconds, so the cursor of 9 minutes stays and the one of 11 minutes goes.
    gateContextCursorPurge(ctx_, nullptr, 600);
    EXPECT_EQ(ctx_->cursors[0].cursor_id, a);
    EXPECT_EQ(ctx_->cursors[1].cursor_id, -1);
    EXPECT_EQ(dbcaSelectFreeCursor(0, b), -1);  // already given back
    // A limit of -1 gives back what is left, whatever its age.
    gateContextCursorPurge(ctx_, nullptr, -1);
    EXPECT_EQ(ctx_->cursors[0].cursor_id, -1);
    EXPECT_EQ(dbcaSelectFreeCursor(0, a), -1);
}

// ---- common layer ----

TEST_F(StmtDb, ConnectionPool) {
    setUp("min_connection 1\nmax_connection 2\n");
    // Only open connections that nobody uses are on this list. With a minimum of 1 just the shared
    // one is open, and that one is never handed out.
    EXPECT_EQ(gpDbcaConnectionFree, nullptr);
    int16_t id = -1;
    ASSERT_EQ(dbcaGetConnection(&id), 0);
    EXPECT_EQ(id, 1);
    int16_t none = -1;
    EXPECT_EQ(dbcaGetConnection(&none), -1);
    // Connection 0 is shared by all and cannot be given back.
    EXPECT_EQ(dbcaFreeConnection(0), -1);
    // Two are open and the minimum is 1, so this one is closed and not kept.
    EXPECT_EQ(dbcaFreeConnection(1), 0);
    EXPECT_EQ(fake_.calls, (std::vector<std::string>{"open 1", "close 1"}));
    EXPECT_EQ(dbcaFreeConnection(1), -1);

    setUp("min_connection 2\nmax_connection 2\n");
    ASSERT_EQ(dbcaGetConnection(&id), 0);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(dbcaFreeConnection(1), 0);  // kept open, back on the list
    EXPECT_EQ(gpDbcaConnectionFree, &gDbcaConnectionSet[1]);
    // The last entry of the list links to itself. A null link thus means that a connection is not
    // on the list, which is how the second release below can be told and refused.
    EXPECT_EQ(gDbcaConnectionSet[1].free_link, &gDbcaConnectionSet[1]);
    EXPECT_EQ(dbcaFreeConnection(1), -1);
    EXPECT_TRUE(fake_.calls.empty());
}

TEST_F(StmtDb, CursorPoolAndRowArrays) {
    setUp("max_cursor 3\npercent_select_long 0\n");
    int32_t k[3];
    for (int32_t& c : k) ASSERT_EQ(dbcaGetSqlCursor(0, &c), 0);
    EXPECT_EQ(gDbcaConnectionSet[0].free_cursor, nullptr);
    int32_t extra = 0;
    EXPECT_EQ(dbcaGetSqlCursor(0, &extra), -1);
    // A full pool is marked by -2 in the number as well as by the return value.
    EXPECT_EQ(extra, -2);
    EXPECT_EQ(gDbcaError, DBCA_CONFIG_LIMIT);
    ASSERT_EQ(dbcaSelectFreeCursor(0, k[1]), 0);
    DbcaCursor* head = gDbcaConnectionSet[0].free_cursor;
    EXPECT_EQ(dbcaSelectFreeCursor(0, k[1]), -1);
    // The refused second release must not put the cursor on the list again, where it could be
    // handed out to two users.
    EXPECT_EQ(gDbcaConnectionSet[0].free_cursor, head);
    EXPECT_EQ(dbcaSelectFreeCursor(0, 7), -1);
    EXPECT_EQ(gDbcaError, DBCA_INTERNAL);

    // No long array at start; they grow on demand up to max_cursor.
    EXPECT_EQ(gpDbcaLongRowFree, nullptr);
    DbcaReturnedRows* longs[4] = {};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(dbcaGetLongRow(&longs[i]), 0) << i;
    EXPECT_EQ(dbcaGetLongRow(&longs[3]), -1);
    EXPECT_EQ(gDbcaError, DBCA_CONFIG_LIMIT);
    // The first cursor is still in use. It gets a row array and a long array by hand, and its
    // release must give both back to their lists.
    DbcaCursor& cur = gDbcaConnectionSet[0].cursors[k[0]];
    ASSERT_EQ(dbcaGetRow(&cur.processed->rows), 0);
    cur.processed->long_rows = longs[0];
    ASSERT_EQ(dbcaSelectFreeCursor(0, k[0]), 0);
    EXPECT_EQ(cur.processed->rows, nullptr);
    EXPECT_EQ(gpDbcaLongRowFree, longs[0]);
    // No cursor holds the other two arrays, so they are given back one by one.
    dbcaDetachLongRow(&longs[1]);
    dbcaDetachLongRow(&longs[2]);
}

TEST(StmtDbca, SuppressLastCharAndCopyParamList) {
    struct C {
        const char* in;
        const char* out;
    } cases[] = {{"select 1;", "select 1"},   {"select 1;\n", "select 1"}, {"select 1;  ", "select 1"},
                 {"select 1;;", "select 1"}, {";", ""},                   {"a", "a"},
                 {"", ""},                   {"x ; y", "x ; y"},           {"; ", ";"}};
    // Blanks and line feeds behind the last semicolon go with it, and so does a second semicolon.
    // One inside the text stays, and so does one at the very start with a blank after it.
    for (const C& c : cases) {
        char buf[64];
        snprintf(buf, sizeof buf, "%s", c.in);
        dbcaSuppressLastChar(buf, ';');
        EXPECT_STREQ(buf, c.out) << c.in;
    }
    gDbcaParNumber = 2;
    DbcaParLst* mine = nullptr;
    ASSERT_EQ(dbcaAllocParamList(&mine, 2), 0);
    EXPECT_EQ(mine->data_type, 6);
    DbcaParLst given[2] = {};
    std::string longName(40, 'n');
    // The first entry has a name of 40 characters, of which 32 are kept; the second has no name,
    // which becomes an empty string, and a suffix that is cut to four characters.
    given[0] = {longName.data(), nullptr, 1, 4, nullptr, 0, 0, nullptr, &given[1]};
    given[1] = {nullptr, const_cast<char*>("suffix"), 0, 6, nullptr, 3, 1, const_cast<char*>("v"), nullptr};
    ASSERT_EQ(dbcaCopyParamList(mine, given, 2), 0);
    EXPECT_EQ(std::string(mine->name), std::string(32, 'n'));
    EXPECT_EQ(mine->mode, 1);
    EXPECT_STREQ(mine->next->name, "");
    EXPECT_STREQ(mine->next->suffix, "suff");
    EXPECT_EQ(mine->next->bound_rows, 0);
    // The copy takes over the pointer and not the text, so the given list must live as long as the
    // copy is used. Freeing the copy must leave the values alone; this one is a literal.
    EXPECT_EQ(mine->next->value, given[1].value);
    // Both lists have two entries, so asking for three is an error and not a read past their end.
    EXPECT_EQ(dbcaCopyParamList(mine, given, 3), -1);
    EXPECT_EQ(gDbcaError, DBCA_INTERNAL);
    dbcaFreeParamList(mine);
    // The size is global, so the value the other tests expect is put back.
    gDbcaParNumber = 32;
}

}  // namespace
