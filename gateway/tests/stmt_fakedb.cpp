// The fake database binding of the statement tests.
#include "stmt_fakedb.h"

#include <cstring>

#include "config.h"

namespace stmtfake {

FakeDb* FakeDb::current = nullptr;

namespace {

FakeDb& db() { return *FakeDb::current; }

std::string str(const char* what, int16_t cnx, const char* text = nullptr) {
    std::string s = std::string(what) + " " + std::to_string(cnx);
    if (text) s += std::string(" ") + text;
    return s;
}

int16_t openCnx(const GateConfig*, DbcaConnection* c) {
    db().calls.push_back(str("open", c->id));
    return 0;
}

void closeCnx(DbcaConnection* c) { db().calls.push_back(str("close", c->id)); }

int16_t commit(int16_t cnx) {
    db().calls.push_back(str("commit", cnx));
    return 0;
}

int16_t rollback(int16_t cnx) {
    db().calls.push_back(str("rollback", cnx));
    return 0;
}

int16_t cancel(int16_t cnx) {
    db().calls.push_back(str("cancel", cnx));
    return 0;
}

int16_t start(int16_t cnx, int32_t* rows, int32_t* more, int32_t* cursor) {
    if (db().fail_select) {
        gDbcaError = db().fail_select;
        return -1;
    }
    if (dbcaGetSqlCursor(cnx, cursor) != 0) return -1;
    db().cursors[{cnx, *cursor}] = {};
    int32_t want = *rows < 0 ? gDbcaMaxRows : *rows;
    int32_t total = int32_t(db().rows.size());
    if (total > want) {
        *rows = want;
        *more = 1;
    } else {
        *rows = total;
        *more = 0;
    }
    if (total == 0) {
        dbcaSelectFreeCursor(cnx, *cursor);
        db().cursors.erase({cnx, *cursor});
    }
    return 0;
}

int16_t select(int16_t cnx, char* request, DbcaParLst*, int16_t, int32_t* rows, int32_t* more, int32_t* cursor) {
    dbcaSuppressLastChar(request, ';');
    db().calls.push_back(str("select", cnx, request));
    return start(cnx, rows, more, cursor);
}

int16_t proc(int16_t cnx, const char* name, DbcaParLst* params, int16_t n, int32_t* rows, int32_t* more,
             int32_t* cursor) {
    db().calls.push_back(str("proc", cnx, name));
    db().proc_values.clear();
    DbcaParLst* p = params;
    for (int i = 0; i < n && p; ++i, p = p->next) db().proc_values.push_back(p->value ? p->value : "<null>");
    return start(cnx, rows, more, cursor);
}

int16_t fetch(int16_t cnx, int32_t cursor, int32_t* more, char** values) {
    auto it = db().cursors.find({cnx, cursor});
    if (it == db().cursors.end()) {
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    FakeDb::Cursor& k = it->second;
    if (k.next >= db().rows.size() || int32_t(k.next) == db().fail_fetch_at) {
        gDbcaError = k.next >= db().rows.size() ? DBCA_INTERNAL : DBCA_OTHER;
        dbcaSelectFreeCursor(cnx, cursor);
        db().cursors.erase(it);
        return -1;
    }
    k.current = db().rows[k.next++];
    for (size_t i = 0; i < k.current.size(); ++i)
        values[i] = k.current[i] ? const_cast<char*>(k.current[i]->c_str()) : nullptr;
    *more = k.next < db().rows.size() ? 1 : 0;
    return 0;
}

int16_t modify(int16_t cnx, char* request, int32_t* count) {
    dbcaSuppressLastChar(request, ';');
    db().calls.push_back(str("modify", cnx, request));
    if (db().fail_modify) {
        gDbcaError = db().fail_modify;
        return -1;
    }
    *count = db().modify_count;
    return 0;
}

int16_t ddl(int16_t cnx, char* request) {
    db().calls.push_back(str("ddl", cnx, request));
    return 0;
}

const DbcaBinding kBinding = {DBCA_ORACLE, openCnx, closeCnx, cancel, commit, rollback, select, fetch,
                              proc,        fetch,   modify,   ddl,     nullptr, nullptr, nullptr, nullptr};

}  // namespace

void FakeDb::install() {
    current = this;
    dbcaBindingSet(&kBinding);
}

void FakeDb::remove() {
    dbcaBaseDisconnection();
    cursors.clear();
    dbcaBindingSet(nullptr);
    current = nullptr;
}

int FakeDb::connect(const GateConfig& cfg) {
    GateConfig c = cfg;
    if (!c.db_user[0]) snprintf(c.db_user, sizeof c.db_user, "scott");
    int16_t id = -1;
    static GateConfig kept;
    kept = c;
    return dbcaBaseConnection(&kept, &id);
}

int FakeDb::openCursors() const {
    int n = 0;
    for (int i = 0; gDbcaConnectionSet && i < gDbcaMaxConnectionNb; ++i)
        for (int k = 0; k < gDbcaConnectionSet[i].cursor_nb; ++k) n += gDbcaConnectionSet[i].cursors[k].free_link ? 0 : 1;
    return n;
}

}  // namespace stmtfake
