// Templates over the real binding: selects paged across requests with break groups and row
// limits, modifications with commit and rollback, and procedure calls.
#include <gtest/gtest.h>

#include <string>

#include "dbcaoracle.h"
#include "gatesupp.h"
#include "gateway.h"
#include "gwtest.h"
#include "orafixture.h"

namespace {

// Runs template text through the engine against a live sample database and compares the resulting
// page with known rows. SetUp finds or starts the cluster, opens the shared connection and resets
// the request context, after which a test needs little more than render. Database effects are
// checked through orafix::adminValue, which reads over a connection of its own and so sees
// committed data only. The cluster outlives a single test, so the tests that change rows put them
// back before they end.
class OraTmpl : public gwtest::Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
        ASSERT_FALSE(orafix::server().empty());
        // The paging test ends its pages at rows 6, 12 and 18, none of which falls on a multiple
        // of this array size.
        configure(orafix::configLines() + "row_array_size 5\nmax_connection 3\n");
        dbcaOracleInstall();
        ASSERT_EQ(dbcaBaseConnection(&cfg_, &gGateBanalCnxId), 0) << log();
        ASSERT_EQ(gateParamListInit(cfg_.max_param_nb, &gGateParLst), 0);
        // Every cursor slot must start at -1, so that no slot looks taken when a test begins.
        for (int i = 0; i < gCtxtMaxCursor; ++i) ctx_->cursors[i].cursor_id = -1;
        ctx_->cnx_id = 0;
    }
    void TearDown() override {
        // Contexts are shut down first, while the connection that their cursors were opened on
        // still exists.
        ctxtShutdown(-1, gateContextCursorPurge, nullptr);
        gateParamListFree(gGateParLst);
        // The pointer is global and outlives the fixture, so it must not keep the freed list's
        // address.
        gGateParLst = nullptr;
        dbcaBaseDisconnection();
        Engine::TearDown();
    }
    // Makes the next render count as a followed page link. The copy comes before the increment:
    // with ctx_key2 at 7, the request presents 7 and the context moves on to 8.
    void followLink(const char* fetch = "down") {
        ctx_->presented_key2 = ctx_->ctx_key2;
        ++ctx_->ctx_key2;
        setVar("fetch", fetch);
    }
};

// The query gives 22 rows: 7 for Lyon, 7 for Nantes and 8 for Paris. Page two therefore holds the
// last Lyon row and five of Nantes, and page three two of Nantes and four of Paris. A "+" ends a
// page that has more to come, and a group's head is not repeated when the group goes on.
TEST_F(OraTmpl, SelectPagesAcrossRequestsWithBreakGroups) {
    const char* t =
        "<QX-SELECT><QX-SQL-STMT>select city, id from customer where city is not null order by city, id"
        "</QX-SQL-STMT><QX-INTO $(c),$(i)><QX-FETCH-SIZE (6)><QX-BRK-COND $(c)>"
        "<QX-BRK-HEAD-STMT>[$(c):</QX-BRK-HEAD-STMT><QX-BRK-FOOT-STMT>]</QX-BRK-FOOT-STMT>"
        "<QX-DATA> $(i)</QX-DATA><QX-NEXT>+</QX-NEXT></QX-SELECT>";
    std::string p1 = render(t);
    // Six rows a page; a group goes on over the page's end.
    EXPECT_EQ(p1, "[Lyon: 3 6 9 12 15 18+") << log();
    followLink();
    EXPECT_EQ(render(t), " 21][Nantes: 2 5 8 11 14+");
    followLink();
    EXPECT_EQ(render(t), " 17 20][Paris: 1 4 7 10+");
    followLink();
    // Only 22 - 18 = 4 rows are left, each three characters long, so 12 characters cover them;
    // what follows the last row is not compared.
    EXPECT_EQ(render(t).substr(0, 12), " 13 16 19 22");
    // The whole result in one page closes every group.
    std::string all = t;
    // Fifty exceeds the 22 rows, so neither "+" nor a split group can appear.
    all.replace(all.find("(6)"), 3, "(50)");
    EXPECT_EQ(render(all), "[Lyon: 3 6 9 12 15 18 21][Nantes: 2 5 8 11 14 17 20][Paris: 1 4 7 10 13 16 19 22]");

    // A row limit stops the table and says so.
    std::string lim = render(
        "<QX-SELECT><QX-SQL-STMT>select id from customer order by id</QX-SQL-STMT><QX-INTO $(i)><QX-ROW-MAX (3)>"
        "<QX-DATA>$(i),</QX-DATA><QX-OVERFLOW>!</QX-OVERFLOW></QX-SELECT>");
    EXPECT_EQ(lim, "1,2,3,!");
}

TEST_F(OraTmpl, ModifyCommitsOrWaitsForTheTransaction) {
    render("<QX-MODIFY><QX-SQL-STMT>insert into customer (id, name) values (200, 'Web')</QX-SQL-STMT></QX-MODIFY>");
    EXPECT_EQ(orafix::adminValue("select name from customer where id = 200"), "Web") << log();
    // With QX-BEGIN-TRANS the update stays uncommitted, so the separate admin connection must
    // still read the old name.
    render("<QX-MODIFY><QX-SQL-STMT>update customer set name = 'Held' where id = 200</QX-SQL-STMT>"
           "<QX-BEGIN-TRANS T></QX-MODIFY>");
    EXPECT_EQ(orafix::adminValue("select name from customer where id = 200"), "Web");
    render("<QX-ROLLBACK>");
    EXPECT_EQ(orafix::adminValue("select name from customer where id = 200"), "Web");
    // Delete and commit share one request; the count of 0 proves the commit and also removes the
    // row this test added.
    render("<QX-MODIFY><QX-SQL-STMT>delete from customer where id = 200</QX-SQL-STMT><QX-BEGIN-TRANS T></QX-MODIFY>"
           "<QX-COMMIT>");
    EXPECT_EQ(orafix::adminValue("select count(*) from customer where id = 200"), "0");
    // The row leaves out name. ORA-01400 is Oracle's number for a NULL in a mandatory column, so
    // the log must carry the Oracle code although the server is PostgreSQL.
    render("<QX-MODIFY><QX-SQL-STMT>insert into customer (id) values (1)</QX-SQL-STMT></QX-MODIFY>");
    EXPECT_EQ(var("db_error"), "OTHER-ERROR");
    EXPECT_NE(log().find("ORA-01400"), std::string::npos) << log();
}

TEST_F(OraTmpl, StatementsReadTheTransactionOnlyWhenTheyUseIt) {
    // In one request: the change waits in the context's own transaction; a SELECT sees it with
    // QX-USE-TRANS, and without it reads the shared connection's committed value.
    std::string page = render(
        "<QX-MODIFY><QX-SQL-STMT>update customer set name = 'Pending' where id = 5</QX-SQL-STMT>"
        "<QX-BEGIN-TRANS T></QX-MODIFY>"
        "<QX-SELECT><QX-SQL-STMT>select name from customer where id = 5</QX-SQL-STMT><QX-INTO $(n)>"
        "<QX-DATA>shared=$(n);</QX-DATA></QX-SELECT>"
        "<QX-SELECT><QX-SQL-STMT>select name from customer where id = 5</QX-SQL-STMT><QX-INTO $(n)>"
        "<QX-USE-TRANS T><QX-DATA>own=$(n);</QX-DATA></QX-SELECT>");
    EXPECT_EQ(page, "shared=Customer 05;own=Pending;") << log();
    // The transaction is still open after the page is done, on a connection other than the shared
    // one.
    EXPECT_EQ(ctx_->trans_open, 1);
    EXPECT_NE(ctx_->cnx_id, gGateBanalCnxId);
    // Besides restoring the name, this releases the lock that the pending update holds on row 5.
    render("<QX-ROLLBACK>");
    EXPECT_EQ(ctx_->trans_open, 0);
    EXPECT_EQ(orafix::adminValue("select name from customer where id = 5"), "Customer 05");
}

TEST_F(OraTmpl, ProceduresGiveTheirOutValues) {
    std::string page = render("<QX-PROC><QX-PROC-CALL \"customer_info\" (\"6\" CHAR, $(n) OUT CHAR, $(c) OUT CHAR)>"
                              "<QX-DATA>$(n)/$(c)</QX-DATA></QX-PROC>");
    EXPECT_EQ(page, "Customer 06/Lyon") << log();
    // The balance starts at 63.00, so a credit of 1.5 gives 64.50 through the IN OUT parameter.
    page = render("<QX-PROC><QX-PROC-CALL \"credit\" (\"6\" CHAR, \"1.5\" CHAR, $(b) IN OUT CHAR)>"
                  "<QX-DATA>$(b)</QX-DATA></QX-PROC>");
    EXPECT_EQ(page, "64.50") << log();
    // Outside a transaction the call was committed.
    EXPECT_EQ(orafix::adminValue("select balance from customer where id = 6"), "64.50");
    // The credit was committed, so it has to be undone by hand; otherwise a second run on the same
    // cluster would find 66.00.
    orafix::admin("update customer set balance = 63.00 where id = 6");
}

}  // namespace

namespace {

// The shipped sample application runs on the sample schema.
TEST_F(OraTmpl, SampleTemplatesRun) {
    // The files are registered under the same demo/ names that renderFile asks for below.
    for (const char* f : {"list.html", "insert.html", "update.html", "credit.html"})
        tmpl(std::string("demo/") + f, zvtest::read_file(std::string(ORA_DATA_DIR) + "/tmpl/demo/" + f));
    std::string list = renderFile("demo/list.html");
    EXPECT_NE(list.find("<H2>Lyon</H2>"), std::string::npos) << list;
    EXPECT_NE(list.find("<TD>Customer 03</TD>"), std::string::npos) << list;
    EXPECT_NE(list.find("Next page"), std::string::npos) << list;
    setVar("id", "300");
    // The apostrophe checks that a value with a quote in it reaches the table unchanged.
    setVar("name", "O'Brien");
    setVar("city", "Cork");
    std::string ins = renderFile("demo/insert.html");
    EXPECT_NE(ins.find("Customer 300 added"), std::string::npos) << ins << log();
    EXPECT_EQ(orafix::adminValue("select name from customer where id = 300"), "O'Brien");
    // The id variable keeps its 300, so the update and the credit work on the row just inserted.
    setVar("name", "Murphy");
    std::string upd = renderFile("demo/update.html");
    EXPECT_NE(upd.find("is now called Murphy"), std::string::npos) << upd << log();
    EXPECT_EQ(orafix::adminValue("select name from customer where id = 300"), "Murphy");
    setVar("amount", "12.5");
    setVar("balance", "");
    std::string cr = renderFile("demo/credit.html");
    EXPECT_NE(cr.find("Murphy of Cork"), std::string::npos) << cr << log();
    EXPECT_NE(cr.find("New balance: 12.50"), std::string::npos) << cr << log();
    // The checks above are EXPECTs, so a failed one does not skip this removal, and a later run
    // can insert 300 again.
    orafix::admin("delete from customer where id = 300");
}

}  // namespace
