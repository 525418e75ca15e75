// The binding through the database access interface, against the real server.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dbcainfx.h"
#include "ifxdb.h"
#include "reset_parts.h"
#include "systlog.h"

using namespace ifxtest;

namespace {

// Runs the database access interface against a real server with this binding selected. The suite
// set-up creates one table and a few routines through the admin helper; a test then opens the base
// connection, calls dbca functions on connection 0 and checks the return code, the values handed
// back and gDbcaError together. The helpers build parameter lists and read a select to its end.
// Binding, connections and row estimate hook are process-wide, so the tear-down undoes them before
// the next test. Tests that add rows use ids from 100 up and delete them, which keeps rows 1 to 3
// as the set-up wrote them.
class IfxBindingTest : public ::testing::Test {
protected:
    // Runs once for the suite. The table is dropped and made anew and the routines are replaced,
    // so a second run on the same server starts from the same rows.
    static void SetUpTestSuite() {
        admin("DROP TABLE IF EXISTS item; CREATE TABLE item (id integer PRIMARY KEY, name varchar(20), "
              "price numeric(10,2), born date, seen timestamp(0), note text, doc text)");
        // The rows carry the edge values the paging test reads: NULL in the varchar, numeric,
        // date, timestamp and text columns, 1000 whose zeros must survive and 2.50 whose last zero
        // goes.
        admin("INSERT INTO item VALUES (1, 'one', 1000, '2024-01-02', '2024-01-02 03:04:05', NULL, 'a'), "
              "(2, 'two', 2.50, NULL, NULL, 'n2', 'b'), (3, NULL, NULL, '1999-12-31', NULL, NULL, 'c')");
        // Two OUT values of different types come back from one argument: 12 gives 24 and 'x12', 7
        // gives 14 and 'x7'.
        admin("CREATE OR REPLACE FUNCTION ifx_double(a integer, OUT r integer, OUT s text) LANGUAGE sql AS "
              "$$ SELECT a * 2, 'x' || a $$");
        admin("CREATE OR REPLACE FUNCTION ifx_nothing(a integer) RETURNS void LANGUAGE sql AS $$ SELECT $$");
        admin("CREATE OR REPLACE PROCEDURE ifx_info(a integer, OUT n text, OUT c text) LANGUAGE plpgsql AS "
              "$$ BEGIN n := 'name' || a; c := 'city' || a; END $$");
        // The INOUT argument is both read and replaced: a = 7 with b = 0.5 leaves b = 7.5.
        admin("CREATE OR REPLACE PROCEDURE ifx_bump(a integer, INOUT b numeric) LANGUAGE plpgsql AS "
              "$$ BEGIN b := b + a; END $$");
    }
    // The configuration is built again for each test, so a test may change a password or a
    // connection count in cfg without touching the next one.
    void SetUp() override {
        dbcaBindingSet(&gDbcaInfxBinding);
        cfg = config();
    }
    // The binding is cleared last because the disconnection still works through it. This also runs
    // after tests that never connected or have already disconnected, so these calls must bear
    // having nothing to close.
    void TearDown() override {
        dbcaBaseDisconnection();
        esqlDisconnectAll();
        esqlRowEstimateSet(nullptr);
        dbcaBindingSet(nullptr);
    }
    // Opens the base connection, whose identifier must be 0; that is the number the tests pass to
    // the other calls. A failed ASSERT leaves this helper but not the test that called it, so the
    // test goes on to its next line.
    void connect() {
        int16_t id = -1;
        ASSERT_EQ(dbcaBaseConnection(&cfg, &id), 0) << gDbcaError;
        ASSERT_EQ(id, 0);
    }
    // The out entries of a select of n columns.
    DbcaParLst* outs(int n) {
        // The list belongs to the fixture and lives until the test ends. A later call may move the
        // inner vectors, but their entries stay where they are, so pointers handed out earlier
        // remain good.
        lists.emplace_back();
        // The full size is set before any address is taken; growing the list afterwards would move
        // the entries and break the next links.
        lists.back().resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            auto& p = lists.back()[size_t(i)];
            memset(&p, 0, sizeof p);
            p.name = const_cast<char*>("v");
            p.mode = DBCA_OUT;
            p.data_type = 6;
            // Three columns give the chain 0, 1, 2, then null at the last entry.
            p.next = i + 1 < n ? &lists.back()[size_t(i) + 1] : nullptr;
        }
        return lists.back().data();
    }
    // Runs a select to its end; every row as its texts.
    std::vector<std::vector<std::string>> selectAll(const std::string& sql, int columns, int32_t* first_rows = nullptr) {
        // Reads while the call before reported more rows. The last row sets more to 0 and gives
        // the cursor back, so nothing is freed here. A refused select returns no rows, just as an
        // empty result does, and a failing fetch returns the rows read so far.
        std::vector<std::vector<std::string>> out;
        // The interface takes a writable request text, so it works on a copy and the caller's
        // string stays as it was.
        std::string text = sql;
        // The row count goes in as 4 and is overwritten by the select; first_rows passes on what
        // came back.
        int32_t rows = 4, more = 0, cursor = -1;
        if (dbcaSelect(0, text.data(), outs(columns), int16_t(columns), &rows, &more, &cursor) != 0) return out;
        if (first_rows) *first_rows = rows;
        while (more) {
            // There is room for 32 values, which is the largest column count a caller may ask for.
            char* values[32] = {};
            if (dbcaSelectFetchRow(0, cursor, &more, values) != 0) break;
            std::vector<std::string> row;
            // A pointer left null shows as "<null>", apart from the empty text the binding gives
            // for an SQL NULL. The text is copied here, so the result does not depend on how long
            // the binding keeps its buffers.
            for (int i = 0; i < columns; ++i) row.emplace_back(values[i] ? values[i] : "<null>");
            out.push_back(row);
        }
        return out;
    }
    // Walks the free list of long row arrays. When the count equals gDbcaLongCursorNb, no cursor
    // holds one.
    int freeLongRows() const {
        int n = 0;
        for (DbcaReturnedRows* r = gpDbcaLongRowFree; r; r = r->next) ++n;
        return n;
    }
    GateConfig cfg;
    // Storage behind the lists from outs(), one element for each call.
    std::vector<std::vector<DbcaParLst>> lists;
};

// Either part of the database name may be missing, but not both. With both, the parts are joined
// by '@'; a server alone keeps the '@' in front, and a name alone has none.
TEST_F(IfxBindingTest, DatabaseStringAndRefusedLogon) {
    struct Case { const char* name; const char* server; int16_t rc; const char* text; } cases[] = {
        {"demo", "srv", 0, "demo@srv"}, {"demo", "", 0, "demo"}, {"", "srv", 0, "@srv"}, {"", "", -1, ""}};
    for (const auto& c : cases) {
        GateConfig g = config();
        snprintf(g.db_name, sizeof g.db_name, "%s", c.name);
        snprintf(g.db_server, sizeof g.db_server, "%s", c.server);
        char out[100] = "";
        // The text is compared for accepted cases, since a refused one promises nothing about the
        // buffer.
        EXPECT_EQ(dbcaInfxDbString(&g, out, sizeof out), c.rc);
        if (c.rc == 0) {
            EXPECT_STREQ(out, c.text);
        }
    }
    GateConfig g = config();
    // With neither name nor server there is no database string, and the connection fails under the
    // general category.
    g.db_name[0] = g.db_server[0] = '\0';
    int16_t id = -1;
    EXPECT_EQ(dbcaBaseConnection(&g, &id), -1);
    EXPECT_EQ(gDbcaError, DBCA_OTHER);
    // A wrong password gets the logon category instead, so a caller can tell bad credentials from
    // a bad configuration.
    snprintf(cfg.db_password, sizeof cfg.db_password, "wrong");
    EXPECT_EQ(dbcaBaseConnection(&cfg, &id), -1);
    EXPECT_EQ(gDbcaError, DBCA_LOGON);
    // Neither failed attempt may leave the base marked as connected, or a later connection would
    // start from a false state.
    EXPECT_EQ(gDbcaBaseConnected, 0);
}

// The shared connection and row-array code logs and traces with this binding's own texts, under
// its own module; each case checks one text, word for word, in the log or in the trace.
TEST_F(IfxBindingTest, SharedCodeUsesTheBindingsOwnTexts) {
    // LOG looks in the captured log and TRACE in standard output; NOT_TRACED requires the text to
    // be absent from both.
    enum Where { LOG, TRACE, NOT_TRACED };
    // This configuration has an empty user name. It shows that the binding does not complain about
    // a missing user.
    GateConfig anonymous = config();
    anonymous.db_user[0] = '\0';
    // A case that needs a connection opens it itself, because the loop below disconnects after
    // each run.
    const struct {
        const char* what;
        std::function<void()> run;
        Where where;
        const char* text;
    } cases[] = {
        {"null configuration", [] { int16_t id; dbcaBaseConnection(nullptr, &id); }, LOG,
         "**** ERROR ('dbcainfx', fn 'dbcaBaseConnection', line "},
        {"null configuration", [] { int16_t id; dbcaBaseConnection(nullptr, &id); }, LOG,
         "     invalid connection parameter (parameter)\n"},
        {"null identifier", [&] { dbcaBaseConnection(&cfg, nullptr); }, LOG,
         "     invalid connection parameter (connectionId)\n"},
        {"base connection", [&] { connect(); }, TRACE, "=== FUNC dbcaBaseConnection: connection Base ===\n"},
        {"base connection", [&] { connect(); }, TRACE, "\tAllocate memory for connection set\n"},
        {"base connection", [&] { connect(); }, TRACE, "\tAllocate memory for row array\n\tAllocate memory for long row array\n"},
        {"base connection", [&] { connect(); }, TRACE, "            total allocation = "},
        {"base connection", [&] { connect(); }, TRACE, " ===\n\t returnCode = 0\n"},
        {"base connection", [&] { connect(); }, NOT_TRACED, "number of connection in current free connection list"},
        {"base disconnection", [&] { connect(); dbcaBaseDisconnection(); }, TRACE,
         "=== FUNC dbcaBaseDisconnection : disconnection from database (1 opened connection) ===\n"},
        {"no user needed", [&] { int16_t id; dbcaBaseConnection(&anonymous, &id); dbcaBaseDisconnection(); },
         NOT_TRACED, "no database user"},
        {"existence test", [&] { connect(); char q[] = "select 1"; dbcaExistenceTest(0, q, nullptr); }, LOG,
         "     invalid test existence parameter (result)\n"},
        {"existence test", [&] { connect(); dbcaExistenceTest(0, nullptr, nullptr); }, LOG,
         "     invalid test existence parameter (result)\n"},
        {"existence test", [&] { connect(); int32_t e; dbcaExistenceTest(0, nullptr, &e); }, LOG,
         "     invalid test existence parameter (request)\n"},
        {"existence test", [&] { connect(); int32_t e; char q[] = "select 1"; dbcaExistenceTest(0, q, &e); }, TRACE,
         "==== FUNC dbcaExistenceTest : execute request  : select 1\n"},
        {"modify", [&] { connect(); int32_t n; dbcaModify(0, nullptr, &n); }, LOG, "     invalid modify parameter (request)\n"},
        {"modify", [&] { connect(); char q[] = "x"; dbcaModify(0, q, nullptr); }, LOG, "     invalid modify parameter (result)\n"},
        {"ddl", [&] { connect(); dbcaDdl(0, nullptr); }, LOG, "     invalid ddl parameter (request)\n"},
        {"select", [&] { connect(); char q[] = "select 1"; int32_t m, k; dbcaSelect(0, q, nullptr, 0, nullptr, &m, &k); }, LOG,
         "     invalid select parameter (rowsNumber)\n"},
        {"fetch", [&] { connect(); char* v[1]; dbcaSelectFetchRow(0, 0, nullptr, v); }, LOG,
         "     invalid fetch parameter (otherRows)\n"},
        {"procedure", [&] { connect(); int32_t r = 1, k; dbcaProc(0, "p", nullptr, 0, &r, nullptr, &k); }, LOG,
         "     invalid procedure parameter (otherRows)\n"},
        {"commit", [&] { connect(); dbcaCommit(7); }, LOG, "**** ERROR ('dbcainfx', fn 'dbcaCommit', line "},
        {"commit", [&] { connect(); dbcaCommit(7); }, LOG, "     invalid connectionId number \n"},
        {"sequence", [&] { connect(); int32_t v; dbcaSequence(0, nullptr, &v); }, LOG,
         "     invalid test sequence parameter (sequenceName)\n"},
        {"sequence", [&] { connect(); dbcaSequence(0, "s", nullptr); }, LOG,
         "     invalid sequence parameter (sequenceNextValue)\n"},
        {"sequence", [&] { connect(); int32_t v; dbcaSequence(0, "s", &v); }, TRACE,
         "==== FUNC dbcaSequence : Next value of s sequence\n"},
        {"savepoint", [&] { connect(); dbcaSavepoint(0); dbcaRollSavepoint(0); }, TRACE,
         "==== FUNC dbcaSavepoint : set a savepoint\n==== FUNC dbcaRollSavepoint : rollback the SQL transaction to "
         "the previously set savepoint\n"},
    };
    for (const auto& c : cases) {
        // The capture lives for one turn of the loop, so a text logged by one case cannot satisfy
        // the check of the next.
        LogCapture log;
        gSystDebug = 1;
        // The trace is switched on around the run alone and off again before the clean-up, which
        // keeps the trace of the final disconnection out of the test's own output.
        gSystTrace |= SYST_TRACE_DBCA;
        testing::internal::CaptureStdout();
        c.run();
        // Text still in the stdio buffer has to reach the captured stream before it is read back.
        fflush(stdout);
        std::string trace = testing::internal::GetCapturedStdout();
        gSystTrace &= ~SYST_TRACE_DBCA;
        gSystDebug = 0;
        // The next case expects its base connection to be number 0 again. For cases that
        // disconnected themselves this is a second call.
        dbcaBaseDisconnection();
        if (c.where == LOG) {
            EXPECT_NE(log.text().find(c.text), std::string::npos) << c.what << "\n" << log.text();
        }
        if (c.where == TRACE) {
            EXPECT_NE(trace.find(c.text), std::string::npos) << c.what << "\n" << trace;
        }
        if (c.where == NOT_TRACED) {
            EXPECT_EQ(trace.find(c.text), std::string::npos) << c.what;
            EXPECT_EQ(log.text().find(c.text), std::string::npos) << c.what;
        }
    }
}

// The arrays of this binding hold one row, in their Value buffer only.
TEST_F(IfxBindingTest, ReturnedRowsHoldTheirValueBufferOnly) {
    connect();
    int n = 0;
    // Straight after the connection the free list holds one record for each allowed cursor, so n
    // must end at max_cursor.
    for (DbcaReturnedRows* r = gpDbcaRowFree; r; r = r->next, ++n) {
        EXPECT_NE(r->value, nullptr);
        EXPECT_EQ(r->ind, nullptr);
        EXPECT_EQ(r->dsize, nullptr);
    }
    EXPECT_EQ(n, cfg.max_cursor);
    DbcaReturnedRows* r = nullptr;
    // The allocation counter shows what one array costs: the record plus 700 bytes of row. The 9
    // passed as third argument adds nothing, because no indicator or size array is made for it.
    int32_t before = totalAlloc;
    ASSERT_EQ(dbcaAllocReturnedRow(&r, 700, 9), 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(totalAlloc - before, int32_t(sizeof(DbcaReturnedRows)) + 700);
    EXPECT_EQ(r->next, nullptr);
    memset(r->value, 'x', 700);  // the whole row size is there (the sanitizer checks)
    EXPECT_EQ(r->ind, nullptr);
    // Freeing gives up the value buffer and clears its pointer but leaves the record, which is why
    // r can still be read and filled again.
    EXPECT_EQ(dbcaFreeReturnedRow(r), 0);
    EXPECT_EQ(r->value, nullptr);
    // A record given in is refilled, not replaced.
    DbcaReturnedRows* same = r;
    ASSERT_EQ(dbcaAllocReturnedRow(&r, 10, 1), 0);
    EXPECT_EQ(r, same);
    dbcaFreeReturnedRow(r);
    // The record itself is released by the caller, after its buffer; the other order would read
    // freed memory.
    free(r);
    // A null record is accepted and counts as success.
    EXPECT_EQ(dbcaFreeReturnedRow(nullptr), 0);
}

// Asks for seven values from six columns, so the last entry has nothing behind it and must still
// come back as an empty text. The request also ends in a semicolon and a newline, which the select
// has to accept.
TEST_F(IfxBindingTest, PagingHandsOutEveryRowWithTexts) {
    connect();
    EXPECT_EQ(dbcaDatabaseType(), DBCA_INFORMIX);
    auto rows = selectAll("SELECT id, name, price, born, seen, note FROM item ORDER BY id;\n", 7);
    ASSERT_EQ(rows.size(), 3u);
    // NULLs are empty texts; decimals keep the zeros before the point; the seventh entry has no column.
    std::vector<std::vector<std::string>> want = {
        {"1", "one", "1000", "01/02/2024", "2024-01-02 03:04:05", "", ""},
        {"2", "two", "2.5", "", "", "n2", ""},
        {"3", "", "", "12/31/1999", "", "", ""}};
    EXPECT_EQ(rows, want);
    // A condition that matches no row hands out none.
    EXPECT_EQ(selectAll("SELECT id FROM item WHERE id > 99", 1).size(), 0u);
}

// A cursor is given back as soon as its last row is handed out, or by the select itself when there
// is no row. The caller must therefore not free a cursor once more is 0.
TEST_F(IfxBindingTest, FetchAfterEndAndEmptyResultGiveCursorBack) {
    connect();
    std::string text = "SELECT id FROM item WHERE id = 1";
    int32_t rows = 4, more = 0, cursor = -1;
    ASSERT_EQ(dbcaSelect(0, text.data(), outs(1), 1, &rows, &more, &cursor), 0);
    EXPECT_EQ(more, 1);
    char* values[4] = {};
    ASSERT_EQ(dbcaSelectFetchRow(0, cursor, &more, values), 0);
    EXPECT_STREQ(values[0], "1");
    // The end is known together with the last row: one matching row means one fetch, with no extra
    // call to find the end.
    EXPECT_EQ(more, 0);
    // The cursor is already released, so a further fetch is a misuse and gets the internal
    // category; freeing it fails too.
    EXPECT_EQ(dbcaSelectFetchRow(0, cursor, &more, values), -1);
    EXPECT_EQ(gDbcaError, DBCA_INTERNAL);
    EXPECT_EQ(dbcaSelectFreeCursor(0, cursor), -1);
    text = "SELECT id FROM item WHERE id = 0";
    // An empty result is a success with rows and more both 0. Freeing is refused in the same way,
    // as the select kept no cursor.
    ASSERT_EQ(dbcaSelect(0, text.data(), outs(1), 1, &rows, &more, &cursor), 0);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(more, 0);
    EXPECT_EQ(dbcaSelectFreeCursor(0, cursor), -1);
}

TEST_F(IfxBindingTest, EmptinessIsDecidedByTheFirstFetch) {
    connect();
    // Forces an estimate of 0 for any request. If the select trusted it, the three rows would be
    // lost; the first fetch has to decide. The tear-down removes the hook.
    esqlRowEstimateSet([](int32_t) { return int32_t(0); });
    int32_t first = -1;
    auto rows = selectAll("SELECT id FROM item ORDER BY id", 1, &first);
    EXPECT_EQ(rows.size(), 3u);
    // The count handed back must not be 0 either, since callers read that as an empty result.
    EXPECT_GE(first, 1);
}

TEST_F(IfxBindingTest, RequestErrorsAndTheirCategories) {
    connect();
    // The first three requests are wrong in themselves and share one category. The division by
    // zero is a valid request that fails on its data, so it gets another.
    struct Case { const char* sql; int32_t category; } cases[] = {
        {"SELEC id FROM item", DBCA_INVALID_REQUEST},
        {"SELECT id FROM no_table", DBCA_INVALID_REQUEST},
        {"UPDATE item SET name = name", DBCA_INVALID_REQUEST},  // not a select
        {"SELECT 1/0", DBCA_INVALID_OBJECT},
    };
    // Declared outside the loop, so the log gathers the messages of all cases for the checks at
    // the end.
    LogCapture log;
    for (const auto& c : cases) {
        std::string text = c.sql;
        int32_t rows = 4, more = 0, cursor = -1;
        EXPECT_EQ(dbcaSelect(0, text.data(), outs(1), 1, &rows, &more, &cursor), -1) << c.sql;
        EXPECT_EQ(gDbcaError, c.category) << c.sql;
        // A failed select may leave a cursor number behind, but that cursor must already be
        // released, so freeing it has to fail.
        if (cursor >= 0) {
            EXPECT_EQ(dbcaSelectFreeCursor(0, cursor), -1) << "cursor kept after " << c.sql;
        }
    }
    std::string t = log.text();
    EXPECT_NE(t.find("Code : -201"), std::string::npos) << t;
    EXPECT_NE(t.find("ESQL/C function in error : PREPARE"), std::string::npos);
    // The UPDATE prepares without error and is turned down once the describe shows its statement
    // type, so its message differs from the server errors.
    EXPECT_NE(t.find("not supported statement found by DESCRIBE Command : 4"), std::string::npos);
}

// Works without a connection: it calls the classification directly and then the error routine on
// an sqlca filled by hand.
TEST_F(IfxBindingTest, ErrorClassesAndMessage) {
    // A code without a class of its own, such as -201, gives 0; the category then comes from the
    // operation that failed.
    struct Case { int32_t code; int32_t category; } cases[] = {
        {-908, DBCA_CNX_LOST}, {-1803, DBCA_CNX_LOST}, {-25582, DBCA_CNX_LOST}, {-378, DBCA_LOCKED},
        {-272, DBCA_PRIVILEGE}, {-951, DBCA_LOGON}, {-201, 0}};
    for (const auto& c : cases) EXPECT_EQ(dbcaInfxErrorClass(c.code), c.category) << c.code;
    LogCapture log;
    // The category is set first and the code is one the message lookup does not know, so the error
    // routine has to leave the category as it finds it.
    gDbcaError = DBCA_INVALID_REQUEST;
    sqlca.sqlcode = -31999;
    // The doubled sign makes snprintf store "50% off". The log shows "50  off", with a blank in
    // place of the percent sign.
    snprintf(sqlca.sqlerrm, sizeof sqlca.sqlerrm, "50%% off");
    dbcaError("dbcainfx", "test", 1, nullptr);
    EXPECT_EQ(gDbcaError, DBCA_INVALID_REQUEST);
    std::string t = log.text();
    EXPECT_NE(t.find("unknown mesg [50  off]"), std::string::npos) << t;
}

TEST_F(IfxBindingTest, ModificationsAndTransactions) {
    connect();
    // Rows left behind by an interrupted run would make the insert of id 100 a duplicate.
    admin("DELETE FROM item WHERE id >= 100");
    std::string ins = "INSERT INTO item (id, name) VALUES (100, 'new');";
    int32_t count = -1;
    ASSERT_EQ(dbcaModify(0, ins.data(), &count), 0);
    EXPECT_EQ(count, 1);
    // The first modification opens the transaction by itself; later ones join it until a commit or
    // rollback sets the flag back to 0.
    EXPECT_EQ(dbcaInfxConnection(0)->transaction, 1);
    EXPECT_EQ(adminValue("SELECT count(*) FROM item WHERE id = 100"), "0");  // not committed yet
    std::string upd = "UPDATE item SET name = 'newer' WHERE id = 100";
    ASSERT_EQ(dbcaModify(0, upd.data(), &count), 0);
    ASSERT_EQ(dbcaCommit(0), 0);
    EXPECT_EQ(dbcaInfxConnection(0)->transaction, 0);
    EXPECT_EQ(adminValue("SELECT name FROM item WHERE id = 100"), "newer");
    std::string none = "UPDATE item SET name = 'x' WHERE id = 12345";
    // Matching no row is a success with count 0. It still opens a transaction, so the rollback
    // after it succeeds.
    ASSERT_EQ(dbcaModify(0, none.data(), &count), 0);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(dbcaRollback(0), 0);
    // No transaction open: the server's refusal is a failure.
    EXPECT_EQ(dbcaCommit(0), -1);
    EXPECT_EQ(gDbcaError, DBCA_OTHER);
    // Row 100 was committed above, so this insert breaks the primary key. The failed modification
    // leaves its transaction open and the caller has to roll it back.
    std::string dup = "INSERT INTO item (id) VALUES (100)";
    EXPECT_EQ(dbcaModify(0, dup.data(), &count), -1);
    EXPECT_EQ(gDbcaError, DBCA_INVALID_OBJECT);
    EXPECT_EQ(dbcaRollback(0), 0);
    std::string ddl = "CREATE TABLE IF NOT EXISTS ifx_ddl (a integer)";
    EXPECT_EQ(dbcaDdl(0, ddl.data()), 0);
    // After a DDL request no transaction is left open, so the caller has nothing to commit.
    EXPECT_EQ(dbcaInfxConnection(0)->transaction, 0);
    admin("DELETE FROM item WHERE id >= 100");
}

TEST_F(IfxBindingTest, LockedRowGivesLockedCategory) {
    // Must be set before connecting. The second connection then exists beside the base one and is
    // handed out as number 1.
    cfg.min_connection = 2;
    connect();
    int16_t own = -1;
    ASSERT_EQ(dbcaGetConnection(&own), 0);
    EXPECT_EQ(own, 1);
    std::string upd = "UPDATE item SET name = name WHERE id = 1";
    int32_t count = 0;
    // The uncommitted update holds the lock on row 1 until the rollback of this connection.
    ASSERT_EQ(dbcaModify(own, upd.data(), &count), 0);
    std::string upd2 = upd;
    // The base connection wants the same row. The call has to come back with the locked category
    // and not wait for the other transaction, which this same thread would have to end.
    EXPECT_EQ(dbcaModify(0, upd2.data(), &count), -1);
    EXPECT_EQ(gDbcaError, DBCA_LOCKED);
    // Both transactions are still open, including the one whose update was refused, and both are
    // ended before the connection is freed.
    EXPECT_EQ(dbcaRollback(0), 0);
    EXPECT_EQ(dbcaRollback(own), 0);
    EXPECT_EQ(dbcaFreeConnection(own), 0);
}

// Values are read back by place in the parameter list: an IN entry returns the text passed in, an
// OUT entry the value from the server.
TEST_F(IfxBindingTest, ProceduresWithAndWithoutValues) {
    connect();
    std::vector<DbcaParLst> p(3);
    memset(p.data(), 0, sizeof(DbcaParLst) * 3);
    char v12[] = "12";
    p[0] = {const_cast<char*>("a"), nullptr, DBCA_IN, 4, nullptr, 0, 0, v12, &p[1]};
    p[1] = {const_cast<char*>("r"), nullptr, DBCA_OUT, 6, nullptr, 0, 0, nullptr, &p[2]};
    p[2] = {const_cast<char*>("s"), nullptr, DBCA_OUT, 6, nullptr, 0, 0, nullptr, nullptr};
    int32_t rows = 4, more = 0, cursor = -1;
    ASSERT_EQ(dbcaProc(0, "ifx_double", p.data(), 3, &rows, &more, &cursor), 0) << gDbcaError;
    ASSERT_EQ(more, 1);
    char* values[4] = {};
    ASSERT_EQ(dbcaProcFetchRow(0, cursor, &more, values), 0);
    EXPECT_STREQ(values[0], "12");
    EXPECT_STREQ(values[1], "24");
    // Every OUT entry takes its returned value, whatever its position in the list.
    EXPECT_STREQ(values[2], "x12");
    EXPECT_EQ(more, 0);
    // The commit succeeds, so the procedure call had opened a transaction, as a modification does.
    EXPECT_EQ(dbcaCommit(0), 0);
    // Cuts the chain after the first entry, so the next calls pass one IN argument. A routine that
    // returns nothing gives no row and no cursor to free.
    p[1].next = nullptr;
    ASSERT_EQ(dbcaProc(0, "ifx_nothing", p.data(), 1, &rows, &more, &cursor), 0) << gDbcaError;
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(more, 0);
    EXPECT_EQ(dbcaCommit(0), 0);
    EXPECT_EQ(dbcaProc(0, "ifx_missing", p.data(), 1, &rows, &more, &cursor), -1);
    EXPECT_EQ(gDbcaError, DBCA_INVALID_REQUEST);
    // An unknown procedure fails as a bad request and still leaves a transaction to roll back.
    EXPECT_EQ(dbcaRollback(0), 0);
    std::string text;
    // Three values for the call text: one with quotes inside, one number in exponent form and one
    // that merely starts like a number.
    char q[] = "say \"hi\"", num[] = "1e5", bad[] = "12abc";
    DbcaParLst e[4] = {{nullptr, nullptr, DBCA_IN, 4, nullptr, 0, 0, num, &e[1]},
                       {nullptr, nullptr, DBCA_OUT, 6, nullptr, 0, 0, nullptr, &e[2]},
                       {nullptr, nullptr, DBCA_IN, 6, nullptr, 0, 0, q, &e[3]},
                       {nullptr, nullptr, DBCA_IN_OUT, 4, nullptr, 0, 0, bad, nullptr}};
    // Builds the text without running it. The OUT entry is left out; 1e5 stays bare as a number;
    // 12abc is quoted although its entry has the same data_type, because it is not one; quotes
    // inside a text are doubled.
    ASSERT_TRUE(dbcaInfxProcText("p", e, 4, text));
    EXPECT_EQ(text, "execute procedure p(1e5,\"say \"\"hi\"\"\",\"12abc\")");
}

// Procedures: OUT places are filled by the call, and an IN OUT argument gets its new value.
TEST_F(IfxBindingTest, ProcedureOutAndInOutValues) {
    connect();
    char v7[] = "7", v0[] = "0.5";
    // The addresses of later elements may be taken inside the initializer, as the array's storage
    // already exists.
    DbcaParLst p[3] = {{const_cast<char*>("a"), nullptr, DBCA_IN, 0, nullptr, 0, 0, v7, &p[1]},
                       {const_cast<char*>("n"), nullptr, DBCA_OUT, 0, nullptr, 0, 0, nullptr, &p[2]},
                       {const_cast<char*>("c"), nullptr, DBCA_OUT, 0, nullptr, 0, 0, nullptr, nullptr}};
    int32_t rows = 4, more = 0, cursor = -1;
    ASSERT_EQ(dbcaProc(0, "ifx_info", p, 3, &rows, &more, &cursor), 0) << gDbcaError;
    ASSERT_EQ(more, 1);
    char* values[4] = {};
    ASSERT_EQ(dbcaProcFetchRow(0, cursor, &more, values), 0);
    EXPECT_STREQ(values[0], "7");
    EXPECT_STREQ(values[1], "name7");
    EXPECT_STREQ(values[2], "city7");
    EXPECT_EQ(more, 0);
    EXPECT_EQ(dbcaCommit(0), 0);

    // The second entry goes in as 0.5 and comes back in the same place as 7.5, while the IN entry
    // keeps its 7.
    DbcaParLst q[2] = {{const_cast<char*>("a"), nullptr, DBCA_IN, 0, nullptr, 0, 0, v7, &q[1]},
                       {const_cast<char*>("b"), nullptr, DBCA_IN_OUT, 0, nullptr, 0, 0, v0, nullptr}};
    ASSERT_EQ(dbcaProc(0, "ifx_bump", q, 2, &rows, &more, &cursor), 0) << gDbcaError;
    ASSERT_EQ(more, 1);
    ASSERT_EQ(dbcaProcFetchRow(0, cursor, &more, values), 0);
    EXPECT_STREQ(values[0], "7");
    EXPECT_STREQ(values[1], "7.5");
    EXPECT_EQ(more, 0);
    EXPECT_EQ(dbcaCommit(0), 0);

    // An OUT entry past the last returned column gets the empty text.
    DbcaParLst f[4] = {{const_cast<char*>("a"), nullptr, DBCA_IN, 0, nullptr, 0, 0, v7, &f[1]},
                       {const_cast<char*>("r"), nullptr, DBCA_OUT, 0, nullptr, 0, 0, nullptr, &f[2]},
                       {const_cast<char*>("s"), nullptr, DBCA_OUT, 0, nullptr, 0, 0, nullptr, &f[3]},
                       {const_cast<char*>("t"), nullptr, DBCA_OUT, 0, nullptr, 0, 0, nullptr, nullptr}};
    // The routine returns two columns for three OUT entries. The first two take 14 and x7 in
    // order.
    char* four[5] = {};
    ASSERT_EQ(dbcaProc(0, "ifx_double", f, 4, &rows, &more, &cursor), 0) << gDbcaError;
    ASSERT_EQ(dbcaProcFetchRow(0, cursor, &more, four), 0);
    EXPECT_STREQ(four[1], "14");
    EXPECT_STREQ(four[2], "x7");
    EXPECT_STREQ(four[3], "");
    EXPECT_EQ(dbcaCommit(0), 0);
}

TEST_F(IfxBindingTest, SlotsAndLongArraysComeBackWithTheCursor) {
    connect();
    // More selects than statement slots, each kept and given back by the caller.
    for (int i = 0; i < 230; ++i) {
        std::string text = "SELECT note, doc FROM item ORDER BY id";
        int32_t rows = 4, more = 0, cursor = -1;
        ASSERT_EQ(dbcaSelect(0, text.data(), outs(2), 2, &rows, &more, &cursor), 0) << i << " " << gDbcaError;
        ASSERT_EQ(dbcaSelectFreeCursor(0, cursor), 0);
    }
    // Repeated selects with text columns use the same arrays again and do not add new ones.
    EXPECT_LE(gDbcaLongCursorNb, 2);
    // Given back at once, before any later operation: both long arrays and the slot.
    EXPECT_EQ(freeLongRows(), gDbcaLongCursorNb);
    // A null owner marks a free slot. None may still point at a cursor that was given back.
    for (DbcaCursor* owner : gDbcaInfxSlots) EXPECT_EQ(owner, nullptr);
    std::string text = "SELECT 1";
    EXPECT_EQ(selectAll(text, 1).size(), 1u);
    // A select without text columns leaves the free list full as well.
    EXPECT_EQ(freeLongRows(), gDbcaLongCursorNb);
}

// A cursor with two text columns takes one long row array. When none is left, the select is
// refused as for a missing cursor (-2) and keeps nothing, so that the caller can give a kept
// cursor back and call again.
TEST_F(IfxBindingTest, LongArraysRunOutLikeCursors) {
    connect();
    std::string text = "SELECT note, doc FROM item ORDER BY id";
    int32_t rows = 4, more = 0, cursor = -1;
    ASSERT_EQ(dbcaSelect(0, text.data(), outs(2), 2, &rows, &more, &cursor), 0) << gDbcaError;
    ASSERT_EQ(more, 1);
    // The first cursor stays open on purpose; its array is the one that is handed back further
    // down.
    int32_t first = cursor;
    EXPECT_EQ(gDbcaLongCursorNb - freeLongRows(), 1);
    // Every other long array is taken.
    DbcaReturnedRows* held = nullptr;
    // Takes arrays until the call fails and chains them through next, so the whole chain can go
    // back in one call at the end.
    for (DbcaReturnedRows* r = nullptr; dbcaGetLongRow(&r) == 0;) {
        r->next = held;
        held = r;
    }
    ASSERT_EQ(freeLongRows(), 0);
    // Counts the slots whose owner has no free_link, before and after the refused select. Equal
    // counts show that the refused select kept no slot.
    int owners = 0;
    for (DbcaCursor* owner : gDbcaInfxSlots) owners += owner && owner->free_link == nullptr ? 1 : 0;
    rows = 4;
    EXPECT_EQ(dbcaSelect(0, text.data(), outs(2), 2, &rows, &more, &cursor), -1);
    // The return code is -1 as for other failures; the -2 in the cursor is what tells the caller
    // to free a cursor and try again.
    EXPECT_EQ(cursor, -2);
    EXPECT_EQ(gDbcaError, DBCA_CONFIG_LIMIT);
    int after = 0;
    for (DbcaCursor* owner : gDbcaInfxSlots) after += owner && owner->free_link == nullptr ? 1 : 0;
    EXPECT_EQ(after, owners);
    // A select without text columns still runs.
    std::string plain = "SELECT 1";
    EXPECT_EQ(selectAll(plain, 1).size(), 1u);
    // The kept cursor given back: the text select runs again.
    ASSERT_EQ(dbcaSelectFreeCursor(0, first), 0);
    rows = 4;
    ASSERT_EQ(dbcaSelect(0, text.data(), outs(2), 2, &rows, &more, &cursor), 0) << gDbcaError;
    EXPECT_EQ(dbcaSelectFreeCursor(0, cursor), 0);
    // Gives the held chain back, after which the free list must be complete again.
    dbcaDetachLongRow(&held);
    EXPECT_EQ(freeLongRows(), gDbcaLongCursorNb);
}

// Savepoints and sequences return an error here, so a caller cannot take them for done. A cancel
// with nothing running is a plain success.
TEST_F(IfxBindingTest, OperationsThatWouldDoNothingFail) {
    connect();
    int32_t value = 0;
    EXPECT_EQ(dbcaSavepoint(0), -1);
    EXPECT_EQ(dbcaRollSavepoint(0), -1);
    EXPECT_EQ(dbcaSequence(0, "seq", &value), -1);
    EXPECT_NE(gDbcaError, DBCA_OK);
    EXPECT_EQ(dbcaCancelRequest(0), 0);  // nothing running
    int32_t exists = -1;
    // The existence test reports 1 when the request finds a row.
    std::string text = "SELECT 1 FROM item WHERE id = 2";
    EXPECT_EQ(dbcaExistenceTest(0, text.data(), &exists), 0);
    EXPECT_EQ(exists, 1);
}

TEST_F(IfxBindingTest, LostConnectionIsCategoryOne) {
    connect();
    // The base connection's session carries the application name C0. The admin helper ends it from
    // another session, so the client learns of the loss at its next request.
    admin("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'C0'");
    std::string text = "SELECT 1";
    int32_t rows = 4, more = 0, cursor = -1;
    EXPECT_EQ(dbcaSelect(0, text.data(), outs(1), 1, &rows, &more, &cursor), -1);
    EXPECT_EQ(gDbcaError, DBCA_CNX_LOST);
    // The lost connection has to be taken down before a new one can be made; the new one is number
    // 0 again and works.
    dbcaBaseDisconnection();
    connect();
    EXPECT_EQ(selectAll("SELECT 1", 1).size(), 1u);
}

// A session whose connection is lost (as at a fast stop of the server) cannot be put back, and
// the log names the lost connection.
TEST_F(IfxBindingTest, ASessionLostBeforeItIsPutBackIsLoggedAsLost) {
    connect();
    EXPECT_EQ(selectAll("SELECT 1", 1).size(), 1u);
    LogCapture log;
    admin("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = 'C0'");
    // Checks that the server session is really gone, so the reset below meets a lost connection
    // and not one still closing.
    EXPECT_EQ(adminValue("SELECT count(*) FROM pg_stat_activity WHERE application_name = 'C0'"), "0");
    EXPECT_EQ(dbcaSessionReset(), -1);
    EXPECT_EQ(gDbcaError, DBCA_CNX_LOST);
    EXPECT_NE(log.text().find("the session could not be put back: connection to the server lost"), std::string::npos)
        << log.text();
    // The log must name the loss alone; the other message would blame the session's state for a
    // broken connection.
    EXPECT_EQ(log.text().find("does not run as"), std::string::npos) << log.text();
}

TEST_F(IfxBindingTest, EveryPartOfTheSessionIsPutBack) {
    connect();
    // Hands the shared check three ways in: a query on the tested session, a command as admin and
    // a value read as admin. A query without rows becomes "<error>", which stands out from an
    // empty value.
    resetparts::expectEveryPartPutBack({[&](const std::string& sql) {
                                            auto rows = selectAll(sql, 1);
                                            return rows.empty() ? std::string("<error>") : rows[0][0];
                                        },
                                        [](const std::string& sql) { return admin(sql); },
                                        [](const std::string& sql) { return adminValue(sql); }});
}

// The base connection stands alone at first, and further ones are opened when asked for, with the
// next free number.
TEST_F(IfxBindingTest, ConnectionsOnDemand) {
    connect();
    int16_t a = -1, b = -1;
    ASSERT_EQ(dbcaGetConnection(&a), 0);
    EXPECT_EQ(a, 1);
    ASSERT_EQ(dbcaGetConnection(&b), 0);
    EXPECT_EQ(b, 2);
    // The count includes the base connection: 0, 1 and 2 make three.
    EXPECT_EQ(gDbcaConnectionNb, 3);
    std::string ins = "UPDATE item SET name = name WHERE id = 2";
    int32_t count = 0;
    ASSERT_EQ(dbcaModify(a, ins.data(), &count), 0);
    // The transaction is ended before its connection is given back.
    EXPECT_EQ(dbcaRollback(a), 0);
    EXPECT_EQ(dbcaFreeConnection(a), 0);
    EXPECT_EQ(dbcaFreeConnection(b), 0);
    // Freeing both brings the count down to the base connection, which must still answer.
    EXPECT_EQ(gDbcaConnectionNb, 1);
    EXPECT_EQ(selectAll("SELECT 2", 1)[0][0], "2");
}

}  // namespace
