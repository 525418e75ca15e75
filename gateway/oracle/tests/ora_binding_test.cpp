// The binding against a real server: connections and errors, select paging, long columns,
// procedures, modifications, DDL and transactions.
#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <setjmp.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "config.h"
#include "dbcaoracle.h"
#include "gwtest.h"
#include "orafixture.h"
#include "pgresults.h"
#include "reset_parts.h"
#include "systlog.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Each test gets a fresh home directory object, a check for a running server and the binding
// installed, but no connection. A test opens that itself with connect(), because the limits under
// test come from its own configuration lines. The helpers work on connection 0 unless they take a
// cnx argument.
class OraDb : public gwtest::Home {
protected:
    // A fatal assertion here makes the framework skip the test body but still run TearDown, so
    // TearDown has to cope with a binding that was never installed or connected.
    void SetUp() override {
        Home::SetUp();
        ASSERT_FALSE(orafix::server().empty()) << "no PostgreSQL cluster";
        dbcaOracleInstall();
    }
    // The database is left first, while the home set up by the base class still exists, and the
    // base class is torn down last. Clearing list_ keeps a freed list from being reached again.
    void TearDown() override {
        dbcaBaseDisconnection();
        dbcaFreeParamList(list_);
        list_ = nullptr;
        Home::TearDown();
    }
    // The extra lines follow the standard ones in the configuration text. The result is that of
    // dbcaBaseConnection, so a test that expects a refusal can check for -1; the connection number
    // itself is dropped, as the tests address the first connection as 0.
    int connect(const std::string& extra = "", const std::string& user = "mdk", const std::string& pass = "") {
        configure(orafix::configLines(user, pass) + extra);
        int16_t id = -1;
        return dbcaBaseConnection(&cfg_, &id);
    }
    // A parameter list of n entries named c0, c1...
    DbcaParLst* columns(int n, const char* suffix = nullptr) {
        // The fixture owns one list at a time: the pointer returned by an earlier call is dead
        // after the next one. A test that needs two lists alive together must allocate the second
        // itself.
        dbcaFreeParamList(list_);
        dbcaAllocParamList(&list_, n);
        DbcaParLst* e = list_;
        for (int i = 0; i < n; ++i, e = e->next) {
            // The bounds include the terminator, so a name keeps at most 32 characters and a
            // suffix at most 4. "bin" fits whole.
            snprintf(e->name, 33, "c%d", i);
            if (suffix) snprintf(e->suffix, 5, "%s", suffix);
        }
        return list_;
    }
    // Runs a select and fetches every row, as the statement executor does.
    int selectAll(const std::string& sql, int ncol, int32_t rows_number, Rows* out, int16_t cnx = 0,
                  const char* suffix = nullptr) {
        // The binding takes a modifiable char*, so the text is copied with its terminator into a
        // buffer that lives until the last fetch.
        std::vector<char> req(sql.begin(), sql.end());
        req.push_back('\0');
        int32_t rows = rows_number, more = 0, cursor = -1;
        // A refused select gives -1 and leaves first_rows_ and first_more_ as the previous select
        // set them. A fetch that fails later gives -2, with the rows read before it still in out.
        if (dbcaSelect(cnx, req.data(), columns(ncol, suffix), int16_t(ncol), &rows, &more, &cursor) != 0) return -1;
        first_rows_ = rows;
        first_more_ = more;
        std::vector<char*> values(static_cast<size_t>(ncol), nullptr);
        // rows only decides whether to start; from then on the flag set by each fetch drives the
        // loop, not the one from the select. With 3 rows and a page of 4 the select reports more =
        // 0, yet the first fetch must set it to 1 and the third to 0, or rows would be lost.
        for (bool go = rows > 0; go; go = more != 0) {
            if (dbcaSelectFetchRow(cnx, cursor, &more, values.data()) != 0) return -2;
            std::vector<std::string> r;
            // The fetch hands out pointers, which are copied into strings before the next fetch
            // can change them. A null pointer would break the string constructor, so a NULL column
            // has to arrive as empty text.
            for (char* v : values) r.push_back(v);
            out->push_back(r);
        }
        // An empty result already gave its cursor back inside dbcaSelect, so there is nothing to
        // free when rows is 0.
        if (rows > 0) dbcaSelectFreeCursor(cnx, cursor);
        return 0;
    }
    // Gives the first column of the first row. A failed statement and an empty result both come
    // back as "<error>", so use selectAll where the two must be told apart.
    std::string one(const std::string& sql) {
        Rows r;
        if (selectAll(sql, 1, 4, &r) != 0 || r.empty()) return "<error>";
        return r[0][0];
    }
    int modify(const std::string& sql, int16_t cnx = 0, int32_t* count = nullptr) {
        std::vector<char> req(sql.begin(), sql.end());
        req.push_back('\0');
        // Starts at -1 so that a call that never sets its count cannot be mistaken for one that
        // changed 0 rows.
        int32_t n = -1;
        int rc = dbcaModify(cnx, req.data(), &n);
        if (count) *count = n;
        return rc;
    }
    int ddl(const std::string& sql) {
        std::vector<char> req(sql.begin(), sql.end());
        req.push_back('\0');
        return dbcaDdl(0, req.data());
    }

    DbcaParLst* list_ = nullptr;
    // What the last successful dbcaSelect reported for its first page, before selectAll fetched
    // on. They let a test check the paging apart from the total number of rows.
    int32_t first_rows_ = -1, first_more_ = -1;
};

// ---- connections and errors ----

TEST(OraConnectString, IsBuiltFromTheSettingsAndRefusedWhenTooLong) {
    // full is the string used to log on and shown is the same without the password, for messages.
    // A missing part takes its separator with it: without a server the name moves up behind the
    // "@", giving "u@db" and not "u@:db".
    struct Case {
        const char *user, *pass, *server, *name, *full, *shown;
    } cases[] = {
        {"u", "p", "srv", "db", "u/p@srv:db", "u@srv:db"},
        {"u", "p", "srv", "", "u/p@srv", "u@srv"},
        {"u", "p", "", "", "u/p", "u"},
        {"u", "", "", "db", "u@db", "u@db"},
        {"u", "", "", "", "u", "u"},
    };
    for (const Case& c : cases) {
        GateConfig cfg{};
        snprintf(cfg.db_user, sizeof cfg.db_user, "%s", c.user);
        snprintf(cfg.db_password, sizeof cfg.db_password, "%s", c.pass);
        snprintf(cfg.db_server, sizeof cfg.db_server, "%s", c.server);
        snprintf(cfg.db_name, sizeof cfg.db_name, "%s", c.name);
        char full[501], shown[501];
        ASSERT_EQ(dbcaOraConnectString(&cfg, full, sizeof full, shown, sizeof shown), 0);
        EXPECT_STREQ(full, c.full);
        EXPECT_STREQ(shown, c.shown);
    }
    // Four settings of 256 characters do not fit the 500 of the connect string: refused, not cut.
    GateConfig big{};
    // The braces hold pointers to the arrays of big, not copies, so the writes land in the
    // structure. The four values alone make 1024 characters, against the 500 that out can take
    // beside its terminator.
    for (char* f : {big.db_user, big.db_password, big.db_server, big.db_name}) memset(f, 'x', 256);
    char out[501];
    memset(out, 0, sizeof out);
    // The second output may be null with size 0 when only the full string is wanted. On refusal no
    // beginning of a string is left in out.
    EXPECT_EQ(dbcaOraConnectString(&big, out, sizeof out, nullptr, 0), -1);
    EXPECT_EQ(out[0], '\0');
}

// The shared connection and row-array code logs and traces with this binding's own texts, under
// its own module; each case checks one text, word for word, in the log or in the trace.
TEST_F(OraDb, SharedCodeUsesTheBindingsOwnTexts) {
    enum Where { LOG, TRACE };
    // The configuration is loaded once, before the trace is switched on: loading sets the trace.
    configure(orafix::configLines());
    // A lambda returning nothing, as ASSERT_EQ needs. It reuses cfg_ as loaded above instead of
    // calling connect(), which would load the configuration again and reset the trace switched on
    // for the case.
    auto up = [&] { int16_t id; ASSERT_EQ(dbcaBaseConnection(&cfg_, &id), 0) << log(); };
    const struct {
        const char* what;
        std::function<void()> run;
        Where where;
        // Searched as a substring. The texts for error headers stop right after "line ", so they
        // do not depend on the source line number that follows in the log.
        const char* text;
    } cases[] = {
        {"null configuration", [] { int16_t id; dbcaBaseConnection(nullptr, &id); }, LOG,
         "**** ERROR ('dbcaoracle', fn 'dbcaBaseConnection', line "},
        {"null configuration", [] { int16_t id; dbcaBaseConnection(nullptr, &id); }, LOG,
         "     invalid connection parameter (parameter)\n"},
        {"null identifier", [&] { dbcaBaseConnection(&cfg_, nullptr); }, LOG,
         "     invalid connection parameter (connectionId)\n"},
        {"no user", [&] { GateConfig g = cfg_; g.db_user[0] = '\0'; int16_t id; dbcaBaseConnection(&g, &id); },
         LOG, "     no database user\n"},
        {"base connection", up, TRACE, "=== FUNC dbcaBaseConnection: connection Base ===\n"},
        {"base connection", up, TRACE, "\tAllocate memory for connection set\n"},
        {"base connection", up, TRACE, "\t number of connection in current free connection list = 1\n"},
        {"base connection", up, TRACE, "\tAllocate memory for row array\n\tAllocate memory for long row array\n"},
        {"base connection", up, TRACE, "            total allocation = "},
        {"base connection", up, TRACE, " ===\n\t returnCode = 0\n"},
        {"base disconnection", [&] { up(); dbcaBaseDisconnection(); }, TRACE,
         "=== FUNC dbcaBaseDisconnection : disconnection from database ===\n"},
        {"existence test", [&] { up(); dbcaExistenceTest(0, nullptr, nullptr); }, LOG,
         "     invalid test existence parameter (result)\n"},
        {"existence test", [&] { up(); int32_t e; dbcaExistenceTest(0, nullptr, &e); }, LOG,
         "     invalid test existence parameter (request)\n"},
        {"existence test", [&] { up(); int32_t e; char q[] = "select 1"; dbcaExistenceTest(0, q, &e); }, TRACE,
         "==== FUNC dbcaExistenceTest : execute request  : select 1\n"},
        {"existence test", [&] { up(); int32_t e; char q[] = "select 1"; dbcaExistenceTest(0, q, &e); }, TRACE,
         "\t\trpc=1\n"},
        {"modify", [&] { up(); int32_t n; dbcaModify(0, nullptr, &n); }, LOG, "     invalid modify parameter (request)\n"},
        {"modify", [&] { up(); char q[] = "x"; dbcaModify(0, q, nullptr); }, LOG, "     invalid modify parameter (result)\n"},
        {"ddl", [&] { up(); dbcaDdl(0, nullptr); }, LOG, "     invalid ddl parameter (request)\n"},
        {"select", [&] { up(); char q[] = "select 1"; int32_t m, k; dbcaSelect(0, q, nullptr, 0, nullptr, &m, &k); }, LOG,
         "     invalid select parameter (rowsNumber)\n"},
        {"fetch", [&] { up(); char* v[1]; dbcaSelectFetchRow(0, 0, nullptr, v); }, LOG,
         "     invalid fetch parameter (otherRows)\n"},
        {"procedure", [&] { up(); int32_t r = 1, k; dbcaProc(0, "p", nullptr, 0, &r, nullptr, &k); }, LOG,
         "     invalid procedure parameter (otherRows)\n"},
        {"commit", [&] { up(); dbcaCommit(7); }, LOG, "**** ERROR ('dbcaoracle', fn 'dbcaCommit', line "},
        {"commit", [&] { up(); dbcaCommit(7); }, LOG, "     invalid connectionId number \n"},
        {"sequence", [&] { up(); int32_t v; dbcaSequence(0, nullptr, &v); }, LOG,
         "     invalid test sequence parameter (sequenceName)\n"},
        {"sequence", [&] { up(); dbcaSequence(0, "s", nullptr); }, LOG,
         "     invalid sequence parameter (sequenceNextValue)\n"},
        {"sequence", [&] { up(); int32_t v; dbcaSequence(0, "s", &v); }, TRACE,
         "==== FUNC dbcaSequence : Next value of s sequence\n"},
        {"sequence", [&] { up(); int32_t v; dbcaSequence(0, "s", &v); }, TRACE, "SELECT s.NEXTVAL FROM DUAL"},
        {"savepoint", [&] { up(); dbcaSavepoint(0); dbcaRollSavepoint(0); }, TRACE,
         "==== FUNC dbcaSavepoint : set a savepoint\n==== FUNC dbcaRollSavepoint : rollback the SQL transaction to "
         "the previously set savepoint\n"},
        {"procedure", [&] { up(); int32_t r = 1, m = 0, k = -1; DbcaParLst p[2] = {};
                            // The parameters are linked by hand on the stack. The second has
                            // neither name nor value, which is what the "sans nom ni valeur" text
                            // needs, and the first has a value but no name.
                            p[0].mode = DBCA_IN; p[0].value = const_cast<char*>("7"); p[0].next = &p[1];
                            p[1].mode = DBCA_OUT; dbcaProc(0, "customer_info", p, 2, &r, &m, &k);
                            // k starts at -1 and is freed only if the call set it, since a refused
                            // procedure call leaves no cursor to give back.
                            if (k >= 0) dbcaSelectFreeCursor(0, k); }, TRACE,
         "\tparameter[0] de valeur = 7(mode=0)\n\tparameter[1] = sans nom ni valeur(mode=1)\n"},
        {"procedure", [&] { up(); int32_t r = 1, m = 0, k = -1; DbcaParLst p[1] = {};
                            p[0].mode = DBCA_IN; p[0].value = const_cast<char*>("7");
                            dbcaProc(0, "customer_info", p, 1, &r, &m, &k);
                            if (k >= 0) dbcaSelectFreeCursor(0, k); }, TRACE,
         "\tbegin request = begin customer_info(\n"},
    };
    for (const auto& c : cases) {
        // The log grows from case to case, so its length is noted first and only what comes after
        // it is searched. Otherwise a text logged by an earlier case would satisfy a later one.
        std::string before = log();
        gSystDebug = 1;
        gSystTrace |= SYST_TRACE_DBCA;
        testing::internal::CaptureStdout();
        c.run();
        // Traces still waiting in the stdio buffer must be pushed out before the capture ends, or
        // they would be missing from it and show up after it.
        fflush(stdout);
        std::string trace = testing::internal::GetCapturedStdout();
        // The trace is switched off before the disconnection below, which would otherwise write
        // its own trace to the real output. That disconnection lets the next case start without a
        // connection, so "base connection" cases trace a full build.
        gSystTrace &= ~SYST_TRACE_DBCA;
        gSystDebug = 0;
        dbcaBaseDisconnection();
        std::string logged = log().substr(before.size());
        if (c.where == LOG) {
            EXPECT_NE(logged.find(c.text), std::string::npos) << c.what << "\n" << logged;
        } else {
            EXPECT_NE(trace.find(c.text), std::string::npos) << c.what << "\n" << trace;
        }
    }
}

// The arrays of this binding hold depth rows in six buffers.
TEST_F(OraDb, ReturnedRowsHoldSixBuffers) {
    ASSERT_EQ(connect("max_param_nb 8\n"), 0) << log();
    DbcaReturnedRows* r = nullptr;
    int32_t before = totalAlloc;
    // Asks for rows of 100 bytes, 3 deep; the 8 columns come from max_param_nb in the
    // configuration above.
    ASSERT_EQ(dbcaAllocReturnedRow(&r, 100, 3), 0);
    ASSERT_NE(r, nullptr);
    // Beside the structure: 3 rows of 100 bytes make 300, three 16-bit arrays (ind, rlen, rcode)
    // of 3 x 8 entries make 144, and two 32-bit arrays (cursiz, dsize) with one entry per column
    // make 64. That is 508 bytes, and a changed element type or a new buffer must change this sum.
    EXPECT_EQ(totalAlloc - before, int32_t(sizeof(DbcaReturnedRows)) + 300 + 3 * 8 * 2 * 3 + 8 * 4 * 2);
    memset(r->value, 'x', 300);  // the sanitizer checks each size
    memset(r->ind, 0, 3 * 8 * sizeof(int16_t));
    memset(r->rlen, 0, 3 * 8 * sizeof(uint16_t));
    memset(r->rcode, 0, 3 * 8 * sizeof(uint16_t));
    memset(r->cursiz, 0, 8 * sizeof(int32_t));
    memset(r->dsize, 0, 8 * sizeof(int32_t));
    // Releases the buffers and clears their pointers but not the structure, which is why r can
    // still be read below and is freed separately.
    EXPECT_EQ(dbcaFreeReturnedRow(r), 0);
    EXPECT_EQ(r->value, nullptr);
    EXPECT_EQ(r->dsize, nullptr);
    free(r);
    EXPECT_EQ(dbcaFreeReturnedRow(nullptr), 0);
}

// Backslashes stay ordinary characters in every session, whatever the database's default, and
// a rollback does not undo it: a doubled quote keeps a value inside its literal.
TEST_F(OraDb, SessionsKeepStandardConformingStrings) {
    // A database default reaches only sessions opened after it is set, so it has to be changed
    // before connect().
    ASSERT_EQ(orafix::admin("ALTER DATABASE demo SET standard_conforming_strings = off"), "");
    ASSERT_EQ(connect("min_connection 2\nmax_connection 3\n"), 0) << log();
    EXPECT_EQ(one("select current_setting('standard_conforming_strings')"), "on");
    // Changes no row, but opens a transaction for the rollback to undo. A plain SET made inside
    // that transaction would be lost with it.
    EXPECT_EQ(modify("update customer set name = name where id < 0"), 0);
    EXPECT_EQ(dbcaRollback(0), 0);
    EXPECT_EQ(one("select current_setting('standard_conforming_strings')"), "on");
    // The server receives 'x\'' or 1=1 --'. With the setting on, the backslash is ordinary and the
    // doubled quote stays inside, so the whole rest is one literal that matches no name: 0. With
    // it off, \' would be the escaped quote and the next one would close the literal, so 1=1 would
    // count all 23 customers.
    EXPECT_EQ(one("select count(*) from customer where name = 'x\\'' or 1=1 --'"), "0");
    int16_t own = -1;
    // The setting belongs to a session, so a second connection of the pool is checked as well as
    // connection 0.
    ASSERT_EQ(dbcaGetConnection(&own), 0);
    Rows r;
    ASSERT_EQ(selectAll("select current_setting('standard_conforming_strings')", 1, 4, &r, own), 0);
    EXPECT_EQ(r, Rows{{"on"}});
    EXPECT_EQ(dbcaFreeConnection(own), 0);
    orafix::admin("ALTER DATABASE demo RESET standard_conforming_strings");
}

// With a minimum of 3, connection 0 is the base one and 1 and 2 are handed out from the free list.
// The third request opens number 3, which reaches the maximum of 4, so the next one is refused
// instead of waiting.
TEST_F(OraDb, ConnectsWithMinimumConnectionsAndListsTheOthersFree) {
    ASSERT_EQ(connect("min_connection 3\nmax_connection 4\n"), 0) << log();
    EXPECT_EQ(dbcaDatabaseType(), 3);
    EXPECT_EQ(gDbcaConnectionNb, 3);
    int16_t a = -1, b = -1, c = -1, d = -1;
    EXPECT_EQ(dbcaGetConnection(&a), 0);
    EXPECT_EQ(dbcaGetConnection(&b), 0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(dbcaGetConnection(&c), 0);  // opened on demand
    EXPECT_EQ(c, 3);
    EXPECT_EQ(dbcaGetConnection(&d), -1);
    // Taking the other connections does not touch connection 0, which still serves.
    EXPECT_EQ(one("select count(*) from customer"), "23");
}

// The log must name the user and the target, to help find a wrong setting, while the password must
// not appear anywhere in it.
TEST_F(OraDb, RefusedLogonsGiveTheirCategoryAndNeverShowThePassword) {
    EXPECT_EQ(connect("", "mdk", "wrong-password-123"), -1);
    EXPECT_EQ(gDbcaError, DBCA_LOGON);
    std::string l = log();
    EXPECT_NE(l.find("connection to database failed with gConnectString : mdk@"), std::string::npos) << l;
    EXPECT_NE(l.find("Code : 1017"), std::string::npos) << l;
    EXPECT_NE(l.find("OCI function in error : orlon"), std::string::npos) << l;
    EXPECT_EQ(l.find("wrong-password-123"), std::string::npos) << l;

    // A server that does not answer: connection lost.
    configure("db_user mdk\ndb_password x\ndb_server /nonexistent-dir\ndb_name demo\n");
    int16_t id = -1;
    // The server setting is a directory without a socket, so no server ever judges the logon. The
    // category is therefore the lost connection and not DBCA_LOGON as above.
    EXPECT_EQ(dbcaBaseConnection(&cfg_, &id), -1);
    EXPECT_EQ(gDbcaError, DBCA_CNX_LOST);
}

TEST_F(OraDb, ServerErrorsAreClassified) {
    // The test logs on as clerk because it needs a role whose right can be withdrawn while its
    // session is open.
    ASSERT_EQ(orafix::admin("GRANT SELECT ON document TO clerk"), "");
    ASSERT_EQ(connect("", "clerk", "clerk-pw"), 0) << log();
    EXPECT_EQ(one("select title from document where id = 1"), "Short note");
    // The server checks table rights at each statement, so the revocation shows in the open
    // session without a new logon. The right is granted again below, so that the role can read the
    // table after the test.
    ASSERT_EQ(orafix::admin("REVOKE SELECT ON document FROM clerk"), "");
    Rows r;
    EXPECT_EQ(selectAll("select title from document", 1, 4, &r), -1);
    EXPECT_EQ(gDbcaError, DBCA_PRIVILEGE);
    EXPECT_NE(log().find("Code : 1031 - mesg : ORA-01031: permission denied for table document"), std::string::npos)
        << log();
    ASSERT_EQ(orafix::admin("GRANT SELECT ON document TO clerk"), "");

    EXPECT_EQ(selectAll("select nothing from nowhere", 1, 4, &r), -1);
    EXPECT_EQ(gDbcaError, DBCA_INVALID_REQUEST);
    // Both the column and the table are unknown; the server complains about the table, which maps
    // to code 942.
    EXPECT_NE(log().find("Code : 942"), std::string::npos);
    // The failure rolled back nothing else: the connection still serves.
    EXPECT_EQ(one("select name from customer where id = 2"), "Customer 02");
}

TEST_F(OraDb, ALockedRowIsReportedAsBusy) {
    ASSERT_EQ(connect(), 0) << log();
    std::string info = "host=" + orafix::server() + " user=mdk dbname=demo password=" + orafix::password();
    // A second session outside the binding holds the row lock. It keeps it because its transaction
    // stays open until the ROLLBACK below.
    PGconn* other = PQconnectdb(info.c_str());
    ASSERT_EQ(PQstatus(other), CONNECTION_OK);
    PQclear(PQexec(other, "BEGIN; SELECT * FROM customer WHERE id = 5 FOR UPDATE"));
    Rows r;
    // NOWAIT makes the server fail at once instead of waiting for the other session, which would
    // block the test for good since the same thread has to release the lock.
    EXPECT_EQ(selectAll("select id from customer where id = 5 for update nowait", 1, 4, &r), -1);
    EXPECT_EQ(gDbcaError, DBCA_INVALID_REQUEST);
    EXPECT_NE(log().find("Code : 54 - mesg : ORA-00054: could not obtain lock on row"), std::string::npos) << log();
    PQclear(PQexec(other, "ROLLBACK"));
    PQfinish(other);
    EXPECT_EQ(one("select id from customer where id = 5 for update nowait"), "5");
    // The successful select has now locked the row for this session, and the rollback lets it go.
    EXPECT_EQ(dbcaRollback(0), 0);
}

TEST_F(OraDb, AKilledBackendIsALostConnection) {
    ASSERT_EQ(connect(), 0) << log();
    std::string pid = one("select pg_backend_pid()");
    ASSERT_EQ(orafix::admin("SELECT pg_terminate_backend(" + pid + ")"), "");
    Rows r;
    // The binding learns of the loss only by using the connection, so the first call after the
    // kill is the one that reports it.
    EXPECT_EQ(selectAll("select 1", 1, 4, &r), -1);
    EXPECT_EQ(gDbcaError, DBCA_CNX_LOST);
    // The gateway rebuilds everything.
    dbcaBaseDisconnection();
    int16_t id = -1;
    ASSERT_EQ(dbcaBaseConnection(&cfg_, &id), 0);
    EXPECT_EQ(one("select 7"), "7");
}

// Global because a signal handler receives only the signal number. It is valid only while the
// function that called sigsetjmp is still running, so the old handler must be back in place before
// the test returns.
sigjmp_buf gJump;
// Leaves the interrupted call for good: dbcaSelect never returns, and the statement goes on
// running on the server until it is cancelled.
void onAlarm(int) { siglongjmp(gJump, 1); }

TEST_F(OraDb, ATimeOutCancelsTheRunningCallAndTheNextRequestIsServed) {
    ASSERT_EQ(connect(), 0) << log();
    int32_t count = 0;
    ASSERT_EQ(modify("update customer set city = 'Brest' where id = 1", 0, &count), 0);
    struct sigaction sa {}, old{};
    sa.sa_handler = onAlarm;
    sigaction(SIGALRM, &sa, &old);
    bool jumped = false;
    // Static, because the jump abandons dbcaSelect halfway: automatic variables changed after
    // sigsetjmp would have undefined values after it, and the request and result pointers handed
    // to the call stay valid.
    static char slow[] = "select pg_sleep(30)";
    static int32_t rows, more, cursor;
    rows = 4;
    DbcaParLst* cols = columns(1);
    // The second argument saves the signal mask. SIGALRM is blocked while its handler runs, and
    // without restoring the mask it would stay blocked after the jump.
    if (sigsetjmp(gJump, 1) == 0) {
        // One second against a sleep of 30, so the alarm always fires inside the call. If the call
        // returns early, alarm(0) keeps a late signal from jumping.
        alarm(1);
        dbcaSelect(0, slow, cols, 1, &rows, &more, &cursor);
        alarm(0);
    } else {
        jumped = true;
    }
    sigaction(SIGALRM, &old, nullptr);
    ASSERT_TRUE(jumped);
    time_t t0 = time(nullptr);
    // The statement abandoned by the jump is still running here. Until it is cancelled, the
    // connection cannot take the next request.
    EXPECT_EQ(dbcaCancelRequest(0), 0);
    // The cancelled call is undone alone: the earlier change of the transaction stays.
    EXPECT_EQ(one("select city from customer where id = 1"), "Brest");
    // Under 10 seconds shows that the sleep was really cancelled and not waited out, since about
    // 29 of its 30 seconds were left.
    EXPECT_LT(time(nullptr) - t0, 10);
    EXPECT_EQ(dbcaRollback(0), 0);
    EXPECT_EQ(one("select city from customer where id = 1"), "Paris");

    // A call cancelled while it runs reports the cancel.
    std::thread canceller([] {
        // Half a second gives the main thread time to get its select running; a cancel that came
        // before would have nothing to stop. Here the call is not abandoned but returns -1 by
        // itself, with code 1013.
        usleep(500000);
        dbcaCancelRequest(0);
    });
    Rows r;
    EXPECT_EQ(selectAll("select pg_sleep(20)", 1, 4, &r), -1);
    canceller.join();
    EXPECT_EQ(gDbcaError, DBCA_INVALID_REQUEST);
    EXPECT_NE(log().find("Code : 1013"), std::string::npos) << log();
}

// ---- select and fetch ----

TEST_F(OraDb, SelectsPageWithALookAheadRow) {
    ASSERT_EQ(connect("row_array_size 5\n"), 0) << log();
    struct Case {
        int limit, want_rows, want_more;
    } cases[] = {{0, 0, 0}, {3, 3, 0}, {4, 4, 0}, {5, 4, 1}, {23, 4, 1}};
    for (const Case& c : cases) {
        Rows r;
        ASSERT_EQ(selectAll("select id, name from customer order by id limit " + std::to_string(c.limit) + ";\n", 2, 4,
                            &r),
                  0)
            << c.limit << log();
        EXPECT_EQ(first_rows_, c.want_rows) << c.limit;
        EXPECT_EQ(first_more_, c.want_more) << c.limit;
        // The total is the full limit in each case, since the fetches go on past the first page:
        // 23 rows come back although the first page reported 4.
        ASSERT_EQ(int(r.size()), c.limit);
        for (int i = 0; i < c.limit; ++i) EXPECT_EQ(r[size_t(i)][0], std::to_string(i + 1));
    }
    // An empty result keeps no cursor: all cursors of connection 0 are free again.
    int32_t k[10];
    // Ten cursors can be taken in a row only if the selects above gave theirs back. They are freed
    // again for the select below.
    for (int32_t& x : k) EXPECT_EQ(dbcaGetSqlCursor(0, &x), 0);
    for (int32_t x : k) dbcaSelectFreeCursor(0, x);

    // A bad rows number is replaced by row_array_size.
    Rows r;
    ASSERT_EQ(selectAll("select id from customer order by id", 1, 99, &r), 0);
    EXPECT_EQ(first_rows_, 5);
    EXPECT_EQ(r.size(), 23u);
}

TEST_F(OraDb, NullsMissingColumnsAndRowSizeLimit) {
    ASSERT_EQ(connect("max_row_size 100\n"), 0) << log();
    Rows r;
    // Three values are asked of a query with two columns, and the third comes back empty. A
    // missing city gives the same empty text, so the caller cannot tell the two apart.
    ASSERT_EQ(selectAll("select id, city from customer where id in (22, 23) order by id", 3, 4, &r), 0) << log();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], (std::vector<std::string>{"22", "Paris", ""}));
    EXPECT_EQ(r[1], (std::vector<std::string>{"23", "", ""}));
    // The two-column select fitted in the 100 bytes; these four columns do not, and the request is
    // refused as a whole instead of being cut.
    EXPECT_EQ(selectAll("select name, city, name, city from customer", 4, 4, &r), -1);
    EXPECT_EQ(gDbcaError, DBCA_CONFIG_LIMIT);
    EXPECT_NE(log().find("Increase max_row_size"), std::string::npos);
    EXPECT_EQ(one("select 1 where false"), "<error>");
}

TEST_F(OraDb, LongColumnsKeepTheirWholeLengthAndPageOneRowAtATime) {
    ASSERT_EQ(connect("max_long_row_size 200000\nrow_array_size 5\n"), 0) << log();
    Rows r;
    ASSERT_EQ(selectAll("select id, body, title from document order by id", 3, 4, &r), 0) << log();
    // Pages of 4 were asked for, but a long column brings the page down to a single row. The
    // remaining rows come through the later fetches, with their full length.
    EXPECT_EQ(first_rows_, 1);
    ASSERT_EQ(r.size(), 3u);
    // 90000 bytes: more than 16 bits can count.
    EXPECT_EQ(r[1][1].size(), 90000u);
    EXPECT_EQ(r[1][1].substr(0, 12), "012345678901");
    EXPECT_EQ(r[1][2], "Long report");
    EXPECT_EQ(r[2][1], "");

    // Written to files with the suffix: binary as received, NULL gives no file.
    r.clear();
    // With a suffix the values returned are file names instead of contents. The caller owns these
    // files, so the test removes them after reading.
    ASSERT_EQ(selectAll("select image from document order by id", 1, 4, &r, 0, "bin"), 0) << log();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(zvtest::read_file(r[0][0]).size(), 4u);
    EXPECT_EQ(zvtest::read_file(r[1][0]), std::string(3000, '\xab'));
    EXPECT_EQ(r[2][0], "");
    unlink(r[0][0].c_str());
    unlink(r[1][0].c_str());

    dbcaBaseDisconnection();
    ASSERT_EQ(connect("max_long_row_size 50000\n"), 0);
    // The 90000-byte body exceeds the limit of 50000. The result is -1 and not -2, so the select
    // itself refuses before selectAll fetches a row.
    EXPECT_EQ(selectAll("select body from document", 1, 4, &r), -1);
    EXPECT_EQ(gDbcaError, DBCA_CONFIG_LIMIT);
}

TEST_F(OraDb, CursorsSurviveCommitsAndInterleave) {
    ASSERT_EQ(connect("row_array_size 3\n"), 0) << log();
    char q1[] = "select id from customer order by id", q2[] = "select name from customer order by id desc";
    int32_t rows = 2, more = 0, k1 = -1, k2 = -1;
    ASSERT_EQ(dbcaSelect(0, q1, columns(1), 1, &rows, &more, &k1), 0);
    // A separate list, because columns() would free the one given to the first select. It is freed
    // right after the select and the fetches on k2 still work, so a cursor must not depend on its
    // list.
    DbcaParLst* second = nullptr;
    dbcaAllocParamList(&second, 1);
    ASSERT_EQ(dbcaSelect(0, q2, second, 1, &rows, &more, &k2), 0);
    dbcaFreeParamList(second);
    char* v[1];
    std::string a, b;
    for (int i = 0; i < 23; ++i) {
        ASSERT_EQ(dbcaSelectFetchRow(0, k1, &more, v), 0);
        a += std::string(v[0]) + ",";
        // Six rows have been read at this point and 17 are left, far more than an array of 3
        // holds. The later ones must therefore come from the server after the commit, which would
        // end a cursor tied to the transaction.
        if (i == 5) {
            EXPECT_EQ(dbcaCommit(0), 0);
        }
        if (i < 2) {
            ASSERT_EQ(dbcaSelectFetchRow(0, k2, &more, v), 0);
            b += std::string(v[0]) + ",";
        }
    }
    // more is shared by both cursors, but k2 last wrote it at i = 1, so this is the flag of k1
    // after its 23rd row.
    EXPECT_EQ(more, 0);
    EXPECT_EQ(a.substr(0, 12), "1,2,3,4,5,6,");
    EXPECT_EQ(b, "Customer 23,Customer 22,");
    // The exhausted cursor: one more fetch fails and gives it back.
    EXPECT_EQ(dbcaSelectFetchRow(0, k1, &more, v), -1);
    EXPECT_EQ(dbcaSelectFreeCursor(0, k2), 0);
}

// ---- modifications, DDL and transactions ----

TEST_F(OraDb, ModificationsWaitForCommitOrRollback) {
    ASSERT_EQ(connect("max_connection 2\n"), 0) << log();
    int16_t own = -1;
    ASSERT_EQ(dbcaGetConnection(&own), 0);
    int32_t n = 0;
    ASSERT_EQ(modify("insert into customer (id, name) values (100, 'New one');", own, &n), 0) << log();
    EXPECT_EQ(n, 1);
    // The count is read through another session, which sees only committed rows: 0 while the
    // insert is pending, 1 after the commit.
    EXPECT_EQ(orafix::adminValue("select count(*) from customer where id = 100"), "0");
    EXPECT_EQ(dbcaCommit(own), 0);
    EXPECT_EQ(orafix::adminValue("select count(*) from customer where id = 100"), "1");

    ASSERT_EQ(modify("update customer set balance = balance + 1 where city = 'Lyon'", own, &n), 0);
    EXPECT_EQ(n, 7);
    ASSERT_EQ(modify("delete from customer where id = 100", own, &n), 0);
    EXPECT_EQ(n, 1);
    // A failing statement inside the transaction undoes only itself.
    EXPECT_EQ(modify("insert into customer (id, name) values (1, 'Duplicate')", own, &n), -1);
    EXPECT_EQ(gDbcaError, DBCA_OTHER);
    EXPECT_NE(log().find("Code : 1 - mesg : ORA-00001"), std::string::npos) << log();
    // Undoes the update and the delete made before the failed insert. Row 100 is back, because its
    // own insert was committed earlier.
    EXPECT_EQ(dbcaRollback(own), 0);
    EXPECT_EQ(orafix::adminValue("select count(*) from customer where id = 100"), "1");
    EXPECT_EQ(orafix::adminValue("select balance from customer where id = 3"), "31.50");
    // Removes the committed row, so the table is again at the 23 customers that other tests count.
    ASSERT_EQ(modify("delete from customer where id = 100", own, &n), 0);
    EXPECT_EQ(dbcaCommit(own), 0);
    EXPECT_EQ(dbcaCommit(own), 0);  // nothing to commit
    EXPECT_EQ(dbcaFreeConnection(own), 0);
}

TEST_F(OraDb, DdlRunsAtOnce) {
    ASSERT_EQ(connect(), 0) << log();
    ASSERT_EQ(ddl("create table scratch (a integer, b varchar(10));"), 0) << log();
    int32_t n = 0;
    ASSERT_EQ(modify("insert into scratch values (1, 'x')", 0, &n), 0);
    ASSERT_EQ(dbcaCommit(0), 0);
    EXPECT_EQ(one("select b from scratch"), "x");
    EXPECT_EQ(ddl("create table scratch (a integer)"), -1);
    EXPECT_EQ(gDbcaError, DBCA_INVALID_REQUEST);
    ASSERT_EQ(ddl("drop table scratch"), 0);
    // Another session no longer sees the table although no dbcaCommit follows the drop, so the DDL
    // must have committed by itself.
    EXPECT_EQ(orafix::adminValue("select count(*) from pg_class where relname = 'scratch'"), "0");
}

// ---- stored procedures ----

struct Arg {
    // Not owned: the text must stay alive until the call that uses it has returned.
    const char* value;
    int mode;
};

// Adds a procedure call to the fixture. The argument list carries the modes, and the values come
// back by position, one per argument given, so tests can compare them with the list they passed.
class OraProc : public OraDb {
protected:
    // Calls name with the arguments; the OUT values of the one row, or the failure.
    int call(const char* name, std::vector<Arg> args, std::vector<std::string>* out, int32_t rows_number = 4) {
        DbcaParLst* l = columns(int(args.size()));
        DbcaParLst* e = l;
        for (auto& a : args) {
            // The list takes char* but the tests pass literals, so nothing may write through this
            // pointer. Output values are read from the fetched row instead.
            e->value = const_cast<char*>(a.value);
            e->mode = a.mode;
            e = e->next;
        }
        int32_t rows = rows_number, more = 0, cursor = -1;
        if (dbcaProc(0, name, l, int16_t(args.size()), &rows, &more, &cursor) != 0) return -1;
        // One entry more than needed, so that a call without arguments still passes a real array.
        std::vector<char*> v(args.size() + 1);
        out->clear();
        rows_ = rows;
        // rows does not change in the loop: it only decides whether to start, and the end is the
        // fetch reporting no more. On a refused call out keeps its earlier content, as it is
        // cleared only after success.
        while (rows > 0) {
            if (dbcaProcFetchRow(0, cursor, &more, v.data()) != 0) return -2;
            for (size_t i = 0; i < args.size(); ++i) out->push_back(v[i]);
            if (!more) break;
        }
        return 0;
    }
    int32_t rows_ = -1;
};

TEST_F(OraProc, InOutAndInOutArguments) {
    ASSERT_EQ(connect(), 0) << log();
    std::vector<std::string> out;
    ASSERT_EQ(call("customer_count", {{"", DBCA_RETURN}, {"Lyon", DBCA_IN}}, &out), 0) << log();
    // The function's return value takes the first place, and IN arguments come back with the value
    // they were given.
    EXPECT_EQ(out, (std::vector<std::string>{"7", "Lyon"}));
    EXPECT_EQ(rows_, 1);
    ASSERT_EQ(call("greeting", {{"", DBCA_RETURN}, {"Dear", DBCA_IN}, {"Ann", DBCA_IN}}, &out), 0) << log();
    EXPECT_EQ(out[0], "Dear Ann");
    ASSERT_EQ(call("customer_info", {{"4", DBCA_IN}, {"", DBCA_OUT}, {"", DBCA_OUT}}, &out), 0) << log();
    EXPECT_EQ(out, (std::vector<std::string>{"4", "Customer 04", "Paris"}));
    ASSERT_EQ(call("credit", {{"2", DBCA_IN}, {"5", DBCA_IN}, {"0", DBCA_IN_OUT}}, &out), 0) << log();
    EXPECT_EQ(out[2], "26.00");
    // credit changes data in the open transaction; the rollback keeps the change from later tests.
    EXPECT_EQ(dbcaRollback(0), 0);
    ASSERT_EQ(call("stamp_all", {}, &out), 0) << log();
    // Arguments beyond the procedure's come back empty.
    ASSERT_EQ(call("customer_info", {{"23", DBCA_IN}, {"", DBCA_OUT}, {"", DBCA_OUT}, {"x", DBCA_IN}}, &out), 0);
    // The fourth argument was passed as "x" but lies beyond the procedure's three, so it comes
    // back empty and not with its own value as a real IN argument does.
    EXPECT_EQ(out, (std::vector<std::string>{"23", "Customer 23", "", ""}));
    EXPECT_EQ(dbcaRollback(0), 0);
}

TEST_F(OraProc, RefusedCalls) {
    ASSERT_EQ(connect(), 0) << log();
    std::vector<std::string> out;
    struct Case {
        const char* name;
        std::vector<Arg> args;
        int32_t category;
        const char* message;
    } cases[] = {
        {"customer_count", {{"Lyon", DBCA_IN}}, DBCA_INVALID_PROC, "it is a function and no return code"},
        {"customer_info", {{"", DBCA_RETURN}, {"1", DBCA_IN}}, DBCA_INVALID_PROC, "it is a function"},
        {"credit", {{"2", DBCA_IN}, {"5", DBCA_IN}, {"0", DBCA_IN}}, DBCA_INVALID_PROC, "not IN but OUT"},
        {"no_such_proc", {}, DBCA_INVALID_PROC, "Code : 4043"},
        {"greeting", {{"", DBCA_RETURN}, {std::string(3000, 'x').c_str(), DBCA_IN}, {"a", DBCA_IN}},
         DBCA_CONFIG_LIMIT, "longer than its slot"},
    };
    std::string longval(3000, 'x');
    // The pointer written in the table died with its temporary string at the end of the
    // initializer. This one points to a string that lives until the test ends.
    cases[4].args[1].value = longval.c_str();
    for (const Case& c : cases) {
        EXPECT_EQ(call(c.name, c.args, &out), -1) << c.name;
        EXPECT_EQ(gDbcaError, c.category) << c.name;
        EXPECT_NE(log().find(c.message), std::string::npos) << c.name << log();
    }
    // A name longer than the call's text buffer is refused, never overflowed.
    std::string huge(5000, 'p');
    // The over-long name is an internal error of the caller, not an unknown procedure, so its
    // category differs from that of no_such_proc.
    EXPECT_EQ(call(huge.c_str(), {{"1", DBCA_IN}}, &out), -1);
    EXPECT_EQ(gDbcaError, DBCA_INTERNAL);
    EXPECT_NE(log().find("invalid procedure parameter (procName)"), std::string::npos);
    // Every refusal gave its cursor back.
    int32_t k[10];
    for (int32_t& x : k) EXPECT_EQ(dbcaGetSqlCursor(0, &x), 0);
}

}  // namespace

// ---- COPY ----

const char kWholeCustomers[] =
    "select count(*) || '/' || coalesce(string_agg(id || ':' || name || ':' || coalesce(city, '-'), ',' order by id), '') "
    "from customer";

// Every COPY is refused with the binding's own text before it reaches the server; the data, an
// open transaction and the session are as they were, and the next statement is served at once.
TEST_F(OraDb, CopyIsRefusedAndTheSessionServesOn) {
    ASSERT_EQ(connect(), 0) << log();
    // The whole table as one text, count first and rows by id, such as "4:Customer 04:Paris" for
    // one row, with "-" for a NULL city. Comparing it before and after catches a changed row as
    // well as an added or removed one.
    const std::string before = orafix::adminValue(kWholeCustomers);
    const char* texts[] = {
        "copy (select id from customer) to stdout",
        "COPY customer FROM STDIN",
        "  /* all of it */ -- as text\n (Copy customer to stdout with (format csv))",
        "copy customer (id, name) from stdin",
    };
    for (const char* t : texts) {
        // The same message is logged for each text, so the search starts where the log ended
        // before this one.
        size_t mark = log().size();
        EXPECT_EQ(modify(t), -1) << t;
        EXPECT_EQ(gDbcaError, DBCA_PRIVILEGE) << t;
        EXPECT_NE(log().find("ORA-01031: COPY is not supported: its data cannot pass through the gateway", mark),
                  std::string::npos)
            << log();
        Rows r;
        // The same text is refused through the select path too, not only through dbcaModify.
        EXPECT_EQ(selectAll(t, 1, 4, &r), -1) << t;
        EXPECT_EQ(one("select 7"), "7");
    }
    ASSERT_EQ(modify("update customer set city = 'Brest' where id = 1"), 0);
    EXPECT_EQ(modify("copy customer from stdin"), -1);
    // The pending update is still visible, so the refused COPY neither rolled back nor failed the
    // transaction. That the rollback then restores the old content shows that it was not committed
    // either.
    EXPECT_EQ(one("select city from customer where id = 1"), "Brest");
    ASSERT_EQ(dbcaRollback(0), 0);
    EXPECT_EQ(orafix::adminValue(kWholeCustomers), before);
}

TEST(PgResults, CopyStatementsAreKnownByTheirFirstWord) {
    struct Case { const char* text; bool copy; } cases[] = {
        {"copy t to stdout", true},         {"  COPY t from stdin", true},
        {"(copy t to stdout)", true},       {"-- a\n/* b /* c */ d */copy t to stdout", true},
        {"copy\tt", true},                  {"copy", true},
        {"copying t", false},               {"copy_t", false},
        {"copy$ x", false},                 {"select 'copy t to stdout'", false},
        {"/* copy */ select 1", false},     {"-- copy t to stdout\nselect 1", false},
        {"", false},                        {nullptr, false},
    };
    // The null text is a valid input but cannot be streamed as a string, hence the replacement in
    // the message.
    for (const auto& c : cases) EXPECT_EQ(pgresults::isCopy(c.text), c.copy) << (c.text ? c.text : "(null)");
}

// A COPY that reaches a session is ended whatever its direction: one the server waits data for
// is refused and changes nothing, one that sends data is read to its end, also among other
// statements; the session then answers at once.
TEST(PgResults, EveryCopyStateEnds) {
    ASSERT_FALSE(orafix::server().empty()) << "no PostgreSQL cluster";
    std::string info = "host=" + orafix::server() + " user=mdk dbname=demo password=" + orafix::password();
    PGconn* pg = PQconnectdb(info.c_str());
    ASSERT_EQ(PQstatus(pg), CONNECTION_OK);
    const std::string before = orafix::adminValue(kWholeCustomers);
    // after is the transaction state expected once the drain is done. The refused COPY after an
    // explicit BEGIN leaves a failed transaction open. Without BEGIN, the statements of one query
    // text share an implicit transaction, which ends with the error, so the session is idle and
    // "select 3" is never run.
    struct Case { const char* sql; PGTransactionStatusType after; } cases[] = {
        {"copy (select id from customer) to stdout", PQTRANS_IDLE},
        {"copy (select generate_series(1, 200000)) to stdout", PQTRANS_IDLE},
        {"copy customer from stdin", PQTRANS_IDLE},
        {"begin; insert into customer values (9001, 'In the copy', 'Nowhere'); copy customer from stdin",
         PQTRANS_INERROR},
        {"select 1; copy (select 2) to stdout; copy customer (id, name) from stdin; select 3", PQTRANS_IDLE},
    };
    for (const auto& c : cases) {
        // Sent without reading the results, which leaves the session in its COPY state for the
        // drain to end. PQexec would read the results itself.
        ASSERT_EQ(PQsendQuery(pg, c.sql), 1) << c.sql;
        EXPECT_TRUE(pgresults::drain(pg)) << c.sql;
        EXPECT_EQ(PQstatus(pg), CONNECTION_OK) << c.sql;
        // Checked before the next PQexec, which would clear unread results on its own. A query not
        // read to its end would still show as active here.
        EXPECT_EQ(PQtransactionStatus(pg), c.after) << c.sql;
        if (c.after != PQTRANS_IDLE) PQclear(PQexec(pg, "ROLLBACK"));
        PGresult* r = PQexec(pg, "select 7");
        ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << c.sql << ": " << PQerrorMessage(pg);
        EXPECT_STREQ(PQgetvalue(r, 0, 0), "7");
        PQclear(r);
    }
    // Without a COPY the drain just reads the answer.
    ASSERT_EQ(PQsendQuery(pg, "select 1; select 2"), 1);
    // The return value tells whether a COPY was met: true for the cases above, false for plain
    // statements, which are read to the end all the same.
    EXPECT_FALSE(pgresults::drain(pg));
    EXPECT_EQ(PQtransactionStatus(pg), PQTRANS_IDLE);
    PQfinish(pg);
    EXPECT_EQ(orafix::adminValue(kWholeCustomers), before);
}

// ---- putting the session back ----

TEST_F(OraDb, EveryPartOfTheSessionIsPutBack) {
    ASSERT_EQ(connect(), 0) << log();
    // The shared check needs three ways in: a statement through the session under test, one
    // through the administrator's session, and a value read by the administrator from outside.
    resetparts::expectEveryPartPutBack({[&](const std::string& sql) { return one(sql); },
                                        [](const std::string& sql) { return orafix::admin(sql); },
                                        [](const std::string& sql) { return orafix::adminValue(sql); }});
}

// A session whose connection is lost (as at a fast stop of the server) cannot be put back, and
// the log names the lost connection.
TEST_F(OraDb, ASessionLostBeforeItIsPutBackIsLoggedAsLost) {
    ASSERT_EQ(connect(), 0) << log();
    std::string pid = one("select pg_backend_pid()");
    ASSERT_EQ(orafix::admin("SELECT pg_terminate_backend(" + pid + ")"), "");
    // pg_terminate_backend only signals the backend. Waiting until it has left pg_stat_activity
    // makes sure that the reset meets a connection already gone, not one about to go.
    ASSERT_TRUE(gwtest::waitFor(
        [&] { return orafix::adminValue("select count(*) from pg_stat_activity where pid = " + pid) == "0"; }));
    EXPECT_EQ(dbcaSessionReset(), -1);
    EXPECT_EQ(gDbcaError, DBCA_CNX_LOST);
    EXPECT_NE(log().find("the session could not be put back: ORA-03113: connection to the server lost"),
              std::string::npos)
        << log();
    // A session that cannot answer must not be reported as running under the wrong user; that
    // message would hide the real cause.
    EXPECT_EQ(log().find("does not run as"), std::string::npos) << log();
}
