// The embedded-SQL client layer against the real server.
#include <gtest/gtest.h>

#include <cstring>

#include "esql/esql.h"
#include "ifxdb.h"

using namespace ifxtest;

namespace {

// Calls the embedded-SQL layer directly, below the database access interface. A test starts with
// connection T0 open and current, and the tear-down closes whatever it opened. Statements and
// cursors are known by name: a text is prepared, described into an sqlda, declared as a cursor,
// opened and fetched into memory the test supplies, while codes, row counts and messages come back
// through the sqlca. The admin helper uses a session of its own, so it sees committed data.
class IfxEsqlTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = "ifxdemo@" + serverDir();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without T0.
        ASSERT_EQ(esqlConnect(db.c_str(), "T0", "mdk", password(), 0), 0) << sqlca.sqlerrm;
    }
    void TearDown() override { esqlDisconnectAll(); }
    std::string db;
};

TEST_F(IfxEsqlTest, NamedConnectionsSwitchAndRefuse) {
    // A new connection becomes the current one at once; T0 has to be selected again by name.
    ASSERT_EQ(esqlConnect(db.c_str(), "T1", "mdk", password(), 1), 0);
    char name[16];
    esqlDiagConnectionName(name, sizeof name);
    EXPECT_STREQ(name, "T1");
    EXPECT_EQ(esqlSetConnection("T0"), 0);
    esqlDiagConnectionName(name, sizeof name);
    EXPECT_STREQ(name, "T0");
    EXPECT_EQ(esqlSetConnection("T9"), ESQL_E_NO_CONNECTION);
    EXPECT_EQ(esqlConnect(db.c_str(), "T1", "mdk", password(), 1), ESQL_E_NAME_IN_USE);
    // Wrong password, unknown database and unreachable server each have a code of their own, so a
    // caller can tell them apart.
    EXPECT_EQ(esqlConnect(db.c_str(), "T2", "mdk", "wrong", 1), ESQL_E_LOGON);
    EXPECT_EQ(esqlConnect(("nosuchdb@" + serverDir()).c_str(), "T3", "mdk", password(), 1), ESQL_E_NO_DATABASE);
    EXPECT_EQ(esqlConnect("ifxdemo@/nonexistent-dir", "T4", "mdk", password(), 1), ESQL_E_SERVER_DOWN);
    // A refused connection leaves the current one as it was.
    esqlDiagConnectionName(name, sizeof name);
    EXPECT_STREQ(name, "T0");
}

TEST_F(IfxEsqlTest, PrepareDescribeFetchConvertsValues) {
    // One row with a column for each type the layer converts, plus a NULL in the ninth.
    ASSERT_EQ(esqlPrepare("s", "SELECT 'ab'::char(5), 'xy'::varchar(10), -12::smallint, 100000, 12.50::numeric(8,2), "
                               "DATE '2024-02-29', TIMESTAMP(0) '2024-02-29 13:14:15', "
                               "INTERVAL '3 days 04:05:06', NULL::integer, 'long text'::text"),
              0)
        << sqlca.sqlerrm;
    ASSERT_EQ(esqlDeclare("c", "s"), 0);
    sqlda* d = nullptr;
    ASSERT_EQ(esqlDescribe("s", &d), ESQL_STMT_SELECT);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->sqld, 10);
    const int types[] = {ESQL_CHAR, ESQL_VARCHAR, ESQL_SMALLINT, ESQL_INTEGER, ESQL_DECIMAL,
                         ESQL_DATE, ESQL_DATETIME, ESQL_INTERVAL, ESQL_INTEGER, ESQL_TEXT};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(d->sqlvar[i].sqltype, types[i]) << i;
    EXPECT_EQ(d->sqlvar[0].sqllen, 5);
    // A decimal packs its precision into the high byte and its scale into the low one:
    // numeric(8,2) gives 8 * 256 + 2 = 2050.
    EXPECT_EQ(d->sqlvar[4].sqllen, (8 << 8) | 2);
    // Each slot is aligned and large enough for any of the structures stored in it, the long-text
    // locator included.
    alignas(16) char slots[10][128] = {};
    int32_t ind[10] = {};
    char big[64];
    for (int i = 0; i < 10; ++i) {
        d->sqlvar[i].sqldata = slots[i];
        d->sqlvar[i].sqlidata = reinterpret_cast<char*>(&ind[i]);
        d->sqlvar[i].sqlitype = ESQL_INTEGER;
    }
    // The described lengths count characters, so 5 and 10 grow by one to leave room for the
    // terminator.
    d->sqlvar[0].sqllen = 6;
    d->sqlvar[1].sqllen = 11;
    // Long text is not written into the slot. The slot holds a locator that points at the buffer
    // and gives its size, and it must be filled in before the fetch.
    auto* loc = reinterpret_cast<loc_t*>(slots[9]);
    loc->loc_loctype = ESQL_LOC_MEMORY;
    loc->loc_buffer = big;
    loc->loc_bufsize = sizeof big;
    ASSERT_EQ(esqlOpen("c"), 0);
    EXPECT_EQ(sqlca.sqlerrd[0], 1);
    ASSERT_EQ(esqlFetch("c", d), 0) << sqlca.sqlerrm;
    // A char column keeps its blanks up to the declared width, while a varchar ends after its
    // text.
    EXPECT_STREQ(slots[0], "ab   ");
    EXPECT_STREQ(slots[1], "xy");
    int16_t s16;
    // Copying the bytes out avoids reading the character storage through a pointer of another
    // type.
    memcpy(&s16, slots[2], 2);
    EXPECT_EQ(s16, -12);
    int32_t i32;
    memcpy(&i32, slots[3], 4);
    EXPECT_EQ(i32, 100000);
    char text[64];
    ASSERT_EQ(dectoasc(reinterpret_cast<EsqlDecimal*>(slots[4]), text, 8, -1), 0);
    // dectoasc fills the given width with blanks and adds no terminator, so the text is compared
    // by length.
    EXPECT_EQ(std::string(text, 8), "12.5    ");
    int32_t day;
    memcpy(&day, slots[5], 4);
    ASSERT_EQ(rdatestr(day, text), 0);
    EXPECT_STREQ(text, "02/29/2024");
    ASSERT_EQ(dttoasc(reinterpret_cast<EsqlDatetime*>(slots[6]), text), 0);
    EXPECT_STREQ(text, "2024-02-29 13:14:15");
    ASSERT_EQ(intoasc(reinterpret_cast<EsqlInterval*>(slots[7]), text), 0);
    EXPECT_STREQ(text, "3 04:05:06");
    // The indicator is -1 for a NULL and 0 for a value.
    EXPECT_EQ(ind[8], -1);
    EXPECT_EQ(ind[0], 0);
    EXPECT_EQ(loc->loc_size, 9);
    EXPECT_EQ(std::string(big, 9), "long text");
    EXPECT_EQ(esqlFetch("c", d), ESQL_NOTFOUND);
    EXPECT_EQ(esqlClose("c"), 0);
    // The cursor is released before the statement it was declared on.
    EXPECT_EQ(esqlFree("c"), 0);
    EXPECT_EQ(esqlFree("s"), 0);
    // The describe allocated the sqlda, and the caller releases it.
    free(d);
}

TEST_F(IfxEsqlTest, StatementErrorsAndTransactions) {
    struct Case { const char* text; int32_t code; } cases[] = {
        {"SELEC 1", ESQL_E_SYNTAX},
        {"SELECT * FROM no_such_table", ESQL_E_NO_TABLE},
        {"SELECT no_such_column FROM pg_class", ESQL_E_NO_COLUMN},
    };
    for (const auto& c : cases) EXPECT_EQ(esqlPrepare("bad", c.text), c.code) << c.text;
    // Without an open transaction both commit and rollback are errors, and a second begin inside
    // one is refused too.
    EXPECT_EQ(esqlCommitWork(), ESQL_E_NO_TRANSACTION);
    EXPECT_EQ(esqlRollbackWork(), ESQL_E_NO_TRANSACTION);
    ASSERT_EQ(esqlBeginWork(), 0);
    EXPECT_EQ(esqlBeginWork(), ESQL_E_IN_TRANSACTION);
    // A failing statement inside a transaction leaves it usable.
    EXPECT_EQ(esqlPrepare("bad", "SELEC 1"), ESQL_E_SYNTAX);
    // The server itself would refuse further statements after an error in a transaction, so the
    // layer has to bring it back to a usable state.
    ASSERT_EQ(esqlPrepare("ok", "SELECT 1"), 0);
    EXPECT_EQ(esqlExecute("ok"), 0);
    EXPECT_EQ(esqlCommitWork(), 0);
    // With no request running, asking for the state and asking for a cancel both return 0.
    EXPECT_EQ(sqldone(), 0);
    EXPECT_EQ(sqlbreak(), 0);
}

// Put back whole, a session is as a new one: the transaction left open is rolled back, a
// temporary table goes, the settings run again, and what the layer prepared still runs.
TEST_F(IfxEsqlTest, SessionPutBackWholeIsANewSession) {
    ASSERT_EQ(esqlPrepare("keep", "SELECT 1"), 0) << sqlca.sqlerrm;
    ASSERT_EQ(esqlPrepare("temp", "CREATE TEMP TABLE esql_left (x integer)"), 0) << sqlca.sqlerrm;
    ASSERT_EQ(esqlExecute("temp"), 0) << sqlca.sqlerrm;
    // This is prepared while the temporary table exists, so it later shows whether the table
    // outlived the reset.
    ASSERT_EQ(esqlPrepare("look", "SELECT x FROM esql_left"), 0) << sqlca.sqlerrm;
    ASSERT_EQ(esqlBeginWork(), 0);
    ASSERT_EQ(esqlSessionReset("SET application_name = 'put back'", 1), 0) << sqlca.sqlerrm;
    EXPECT_EQ(esqlRollbackWork(), ESQL_E_NO_TRANSACTION);
    char name[32];
    ASSERT_EQ(esqlSessionSetting("application_name", name, sizeof name), 0);
    EXPECT_STREQ(name, "put back");
    EXPECT_EQ(esqlExecute("keep"), 0) << sqlca.sqlerrm;
    EXPECT_EQ(sqlca.sqlerrd[2], 1);
    // The prepared name survives the reset, but its table does not, so the failure appears at
    // execution.
    EXPECT_EQ(esqlExecute("look"), ESQL_E_NO_TABLE);
    // Settings alone, inside a transaction, keep the temporary table of the session.
    ASSERT_EQ(esqlExecute("temp"), 0) << sqlca.sqlerrm;
    ASSERT_EQ(esqlBeginWork(), 0);
    ASSERT_EQ(esqlSessionReset(nullptr, 0), 0) << sqlca.sqlerrm;
    EXPECT_EQ(esqlExecute("look"), 0) << sqlca.sqlerrm;
    // The rollback succeeds, which shows that resetting the settings did not end the open
    // transaction.
    EXPECT_EQ(esqlRollbackWork(), 0);
}

// A COPY is refused when it is prepared, with the layer's text: a statement of the same name
// stays prepared, the data and an open transaction are as they were.
TEST_F(IfxEsqlTest, CopyIsRefusedWhenPrepared) {
    ASSERT_EQ(admin("DROP TABLE IF EXISTS esql_copy; CREATE TABLE esql_copy (x integer); "
                    "INSERT INTO esql_copy VALUES (1), (2)"),
              "");
    const char* whole = "SELECT count(*) || ':' || sum(x) FROM esql_copy";
    ASSERT_EQ(esqlPrepare("s", "INSERT INTO esql_copy VALUES (10)"), 0) << sqlca.sqlerrm;
    ASSERT_EQ(esqlBeginWork(), 0);
    ASSERT_EQ(esqlExecute("s"), 0) << sqlca.sqlerrm;
    // Lower case, upper case, and a COPY behind a comment and inside parentheses: the check must
    // see through all three forms.
    const char* texts[] = {"copy esql_copy to stdout", "COPY esql_copy FROM STDIN",
                           "/* all */ (copy (select x from esql_copy) to stdout)"};
    for (const char* t : texts) {
        EXPECT_EQ(esqlPrepare("s", t), ESQL_E_PRIVILEGE) << t;
        EXPECT_STREQ(sqlca.sqlerrm, "COPY is not supported: its data cannot pass through the gateway");
        // The name still stands for the INSERT, so this adds another 10 in the same transaction.
        EXPECT_EQ(esqlExecute("s"), 0) << t << ": " << sqlca.sqlerrm;
    }
    ASSERT_EQ(esqlCommitWork(), 0) << sqlca.sqlerrm;
    // Two rows at first and four inserts, one before the loop and three in it: 6 rows, and 1 + 2 +
    // 4 * 10 = 43.
    EXPECT_EQ(adminValue(whole), "6:43");
}

TEST_F(IfxEsqlTest, ProcedureCallTextBecomesServerLiterals) {
    ASSERT_EQ(admin("CREATE OR REPLACE FUNCTION ifx_echo(a integer, b text) RETURNS TABLE(x integer, y text) "
                    "LANGUAGE sql AS $$ SELECT a * 2, b || '!' $$"),
              "");
    // The call text quotes strings with double quotes and doubles those inside. The server must
    // receive it's "q" with the apostrophe intact, and the routine adds the exclamation mark.
    ASSERT_EQ(esqlPrepare("p", "execute procedure ifx_echo(21,\"it's \"\"q\"\"\")"), 0) << sqlca.sqlerrm;
    ASSERT_EQ(esqlDeclare("pc", "p"), 0);
    sqlda* d = nullptr;
    ASSERT_EQ(esqlDescribe("p", &d), ESQL_STMT_PROCEDURE);
    ASSERT_EQ(d->sqld, 2);
    alignas(16) char a[16] = {}, b[64] = {};
    d->sqlvar[0].sqldata = a;
    d->sqlvar[1].sqldata = b;
    // The described length and type are replaced so that the text goes straight into the buffer,
    // without a locator.
    d->sqlvar[1].sqllen = sizeof b;
    d->sqlvar[1].sqltype = ESQL_VARCHAR;
    ASSERT_EQ(esqlOpen("pc"), 0);
    ASSERT_EQ(esqlFetch("pc", d), 0);
    int32_t x;
    memcpy(&x, a, 4);
    EXPECT_EQ(x, 42);
    EXPECT_STREQ(b, "it's \"q\"!");
    free(d);
}

TEST_F(IfxEsqlTest, ConversionFunctions) {
    // One stored digit with four places before the point is 1000, so the missing zeros have to be
    // written out.
    EsqlDecimal d{1, 4, 1, "1"};
    char f[8];
    EXPECT_EQ(dectoasc(&d, f, 6, -1), 0);
    EXPECT_EQ(std::string(f, 6), "1000  ");
    // Four digits do not fit in three places: the call fails and fills the field with stars, not
    // with a shortened number.
    EXPECT_EQ(dectoasc(&d, f, 3, -1), -1);
    EXPECT_EQ(std::string(f, 3), "***");
    // A first field of -1 marks a null decimal, which is written as blanks and counts as success.
    EsqlDecimal null{-1, 0, 0, ""};
    EXPECT_EQ(dectoasc(&null, f, 4, -1), 0);
    EXPECT_EQ(std::string(f, 4), "    ");
    char t[16];
    // Dates are day numbers, and day 1 is the first of January 1900.
    EXPECT_EQ(rdatestr(1, t), 0);
    EXPECT_STREQ(t, "01/01/1900");
    char m[64];
    int len = 0;
    EXPECT_EQ(rgetlmsg(ESQL_E_SYNTAX, m, sizeof m, &len), 0);
    EXPECT_GT(len, 0);
    // A code without a message gives a negative result, so callers must check it before using the
    // text.
    EXPECT_LT(rgetlmsg(-31999, m, sizeof m, &len), 0);
    // The size of a char of 11 includes the terminator. Alignment moves offset 3 up to 4 for an
    // integer and leaves it at 3 for characters.
    EXPECT_EQ(rtypmsize(ESQL_CHAR, 11), 12);
    EXPECT_EQ(rtypalign(3, ESQL_INTEGER), 4);
    EXPECT_EQ(rtypalign(3, ESQL_CHAR), 3);
}

}  // namespace
