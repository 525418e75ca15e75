// What putting a pooled session back whole undoes, part by part.
#include "reset_parts.h"

#include <gtest/gtest.h>

#include <vector>

#include "dbca/dbca.h"

namespace resetparts {

namespace {

// What a session keeps, readable under any role.
const char kKept[] =
    "select current_user || '|' || session_user || '|' || current_setting('work_mem') || '|' || "
    "(select count(*) from reset_probe) || '|' || "
    "(select count(*) from pg_class where relname = 'reset_probe' and relpersistence = 't') || '|' || "
    "(select count(*) from pg_prepared_statements where name = 'reset_plan') || '|' || "
    "(select count(*) from pg_cursors where name = 'reset_cur') || '|' || "
    "(select count(*) from pg_listening_channels()) || '|' || "
    "(select count(*) from pg_locks where locktype = 'advisory' and pid = pg_backend_pid()) || '|' || "
    "reset_seq_seen()";

int run(char kind, const std::string& sql) {
    std::vector<char> text(sql.begin(), sql.end());
    text.push_back('\0');
    int32_t n = 0;
    return kind == 'd' ? dbcaDdl(0, text.data()) : dbcaModify(0, text.data(), &n);
}

}  // namespace

void expectEveryPartPutBack(const Binding& b) {
    ASSERT_EQ(b.admin("DROP TABLE IF EXISTS reset_probe; CREATE TABLE reset_probe (x integer); "
                      "GRANT ALL ON reset_probe TO PUBLIC; "
                      "DROP SEQUENCE IF EXISTS reset_seq; CREATE SEQUENCE reset_seq; "
                      "GRANT ALL ON reset_seq TO PUBLIC; "
                      "DROP ROLE IF EXISTS reset_low; CREATE ROLE reset_low NOLOGIN; "
                      "CREATE OR REPLACE FUNCTION reset_seq_seen() RETURNS int LANGUAGE plpgsql AS "
                      "$$ BEGIN PERFORM currval('reset_seq'); RETURN 1; EXCEPTION WHEN others THEN RETURN 0; END $$"),
              "");
    const std::string owner = b.value("select current_user");
    const std::string fresh = b.value(kKept);
    ASSERT_EQ(fresh, owner + "|" + owner + "|" + b.value("select current_setting('work_mem')") + "|0|0|0|0|0|0|0");
    // The statement that makes the part ('m' a modification, 'd' DDL, 's' a query), and whether
    // it is committed: the reset must undo what a commit keeps, and roll back what is left open.
    struct Part { const char* name; char kind; const char* sql; bool commit; } parts[] = {
        {"an open transaction", 'm', "insert into reset_probe values (1)", false},
        {"a setting", 'm', "set work_mem = '7MB'", true},
        {"the role", 'm', "set role reset_low", true},
        {"the session authorization", 'm', "set session authorization reset_low", true},
        {"a temporary table", 'd', "create temp table reset_probe (x integer)", true},
        {"a prepared statement", 'd', "prepare reset_plan as select 1", true},
        {"a cursor", 'd', "declare reset_cur cursor with hold for select 1", true},
        {"a listen", 'm', "listen reset_chan", true},
        {"an advisory lock", 's', "select count(*) from (select pg_advisory_lock(4242)) l", true},
        {"a sequence's value", 's', "select nextval('reset_seq')", true},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(p.name);
        if (p.kind == 's') EXPECT_NE(b.value(p.sql), "<error>");
        else EXPECT_EQ(run(p.kind, p.sql), 0);
        if (p.commit) dbcaCommit(0);
        ASSERT_NE(b.value(kKept), fresh) << "the part is not seen in the session";
        EXPECT_EQ(dbcaSessionReset(), 0);
        EXPECT_EQ(b.value(kKept), fresh);
        EXPECT_EQ(dbcaSessionReset(), 0);
    }
    EXPECT_EQ(b.adminValue("select count(*) from reset_probe"), "0");
    EXPECT_EQ(b.adminValue("select count(*) from pg_locks where locktype = 'advisory'"), "0");
}

}  // namespace resetparts
