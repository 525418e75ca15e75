// Call-level client over libpq: connections with manual commit, statement-level rollback,
// cursors whose results outlive commits, describe, array fetch and procedure calls.
#include "oci.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <vector>

#include "pgresults.h"

namespace {

// What the server's catalogue says of a procedure or function.
struct ProcInfo {
    std::string name;     // as asked
    char kind = 'f';      // 'f' function, 'p' procedure
    Oid rettype = 0;
    // types, modes and names run in parallel, one entry per argument. The catalogue may hold no
    // modes or names, so describeProc pads modes with 'i' and names with empty strings up to the
    // size of types.
    std::vector<Oid> types;
    std::vector<char> modes;  // 'i', 'o', 'b', 'v', 't'
    std::vector<std::string> names;
    // False after a lookup that matched nothing, which makes oparse ask the catalogue again
    // instead of trusting the cached name.
    bool found = false;
};

// Session state that orlon hangs on OciLda::conn and ologof frees. Cursors reach it through their
// lda, so those of one session share its transaction, its last error and its procedure
// description.
struct Conn {
    PGconn* pg = nullptr;
    // Taken once after login, so that a cancel request needs nothing from pg, which may be in the
    // middle of a call at that moment.
    PGcancel* cancel = nullptr;
    // True until ocof; while it holds, run adds no BEGIN or SAVEPOINT and the server commits each
    // statement by itself.
    bool autocommit = true;
    volatile sig_atomic_t busy = 0;  // a statement is on the wire; left set when a jump abandoned it
    int stmt_txn = 0;                // for the statement on the wire: 1 began the transaction, 2 savepoint
    // The code and text of the latest setRc on this session; oerhms uses the text when it is asked
    // about this same code.
    int last_rc = 0;
    std::string last_msg;
    ProcInfo proc;                   // last description, reused by the parse that follows it
};

// Set by oparse and decides where results go: K_QUERY rows wait for fetch, K_BLOCK columns are
// written into the bound output buffers, K_OTHER reports the affected row count. K_NONE is a
// cursor not yet parsed, which the calls refuse with 1001.
enum Kind { K_NONE, K_QUERY, K_BLOCK, K_OTHER };
// Tells run how to treat the transaction: RUN_READ opens none, RUN_WRITE opens one when the
// session is idle, RUN_DDL commits what is open and runs outside any block.
enum RunMode { RUN_READ, RUN_WRITE, RUN_DDL };

// Output array of one select column. The slot of row r starts at buf + r * bufl, while ind, rlen
// and rcode take one entry per row. These are the caller's pointers, so the memory must last until
// the final fetch.
struct Define {
    char* buf = nullptr;
    int32_t bufl = 0;
    int ftype = OCI_CHR;
    int16_t* ind = nullptr;
    uint32_t* rlen = nullptr;
    uint16_t* rcode = nullptr;
};

// One placeholder's buffer, owned by the caller. Input is read from it at execution, not at
// binding, and output is written back to it, so a placeholder that is both shares one buffer for
// the two directions.
struct Bind {
    std::string name;  // lower case, with its colon
    char* buf = nullptr;
    int32_t bufl = 0;
    int16_t* ind = nullptr;
    uint32_t* alen = nullptr;
    uint16_t* rcode = nullptr;
};

// size is the declared size, 0 when the type has none; dsize is the larger of that and the longest
// value in the result, and at least 1.
struct Column {
    int16_t type = OCI_T_VARCHAR2;
    int32_t size = 0;
    int32_t dsize = 0;
    bool bytea = false;
};

// Everything behind one cursor, hung on OciCda::stmt. oparse replaces it whole, execute fills res
// and cols, and fetch moves next through res.
struct Stmt {
    Kind kind = K_NONE;
    RunMode mode = RUN_WRITE;
    std::string sql;                     // the text the server runs
    std::vector<std::string> params;     // placeholders passed as $1..$n, in order
    std::vector<std::string> outs;       // placeholders receiving the result's columns, in order
    // The complete result in client memory, owned by this object. Since it does not depend on the
    // transaction, rows can still be fetched after a commit or rollback.
    PGresult* res = nullptr;
    int next = 0;                        // next tuple to fetch
    bool executed = false;
    std::vector<Column> cols;
    std::vector<Define> defs;            // by position - 1
    std::vector<Bind> binds;
    ~Stmt() { PQclear(res); }
    Stmt() = default;
    Stmt& operator=(Stmt&&) = default;  // the target's result is cleared first
    // A copy would hold the same res, and both destructors would clear it.
    Stmt(const Stmt&) = delete;
};

Conn* conn(OciLda* lda) { return lda ? static_cast<Conn*>(lda->conn) : nullptr; }
Stmt* stmt(OciCda* cda) { return cda ? static_cast<Stmt*>(cda->stmt) : nullptr; }

std::string lower(std::string s) {
    for (char& ch : s) ch = char(tolower(static_cast<unsigned char>(ch)));
    return s;
}

// Records the outcome on the session, the login area and the cursor, whichever of them exist, and
// hands rc back so that callers can return it directly. A success passes 0 and an empty text,
// which also wipes the previous message.
int setRc(OciLda* lda, OciCda* cda, int rc, const std::string& msg) {
    if (Conn* c = conn(lda)) {
        c->last_rc = rc;
        c->last_msg = msg;
    }
    if (lda) lda->rc = uint16_t(rc);
    if (cda) cda->rc = uint16_t(rc);
    return rc;
}

// The code of a server error.
int codeOf(const char* state, bool lost) {
    // A lost connection outranks the state, since the last state the server sent may describe
    // something else.
    if (lost) return 3113;
    if (!state) return 20000;
    // Exact states come first: 23505 gives 1 and 42P01 gives 942. What is not listed falls to the
    // class test below, where 08006 gives 3113, and otherwise to the general code 20000.
    struct { const char* s; int rc; } map[] = {
        {"28P01", 1017}, {"28000", 1017}, {"42501", 1031}, {"55P03", 54},    {"57014", 1013},
        {"40P01", 60},   {"40001", 8177}, {"23505", 1},    {"23502", 1400},  {"23503", 2291},
        {"23514", 2290}, {"42P01", 942},  {"42703", 904},  {"42601", 900},   {"42883", 6550},
        {"42P07", 955},  {"22P02", 1722}, {"22003", 1438}, {"22001", 12899}, {"22012", 1476},
        {"57P01", 3113}, {"57P02", 3113}, {"57P03", 1033}, {"3D000", 1034},  {"25P02", 1013},
    };
    for (auto& m : map)
        if (strcmp(m.s, state) == 0) return m.rc;
    if (strncmp(state, "08", 2) == 0) return 3113;
    return 20000;
}

// PQstatus reports what libpq already knows and sends nothing, so a broken link is noticed after a
// failed exchange, not before it.
bool good(Conn* c) { return c && c->pg && PQstatus(c->pg) == CONNECTION_OK; }

// What a failed call reports: the server's message of its result, else the session's own; a
// lost connection is named so, whatever the server said on leaving.
std::string failureText(Conn* c, const PGresult* r) {
    const char* prim = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (c && c->pg && !good(c)) return pgresults::lostText(c->pg, prim);
    // Without a result the text comes from PQerrorMessage, which the next command on the
    // connection overwrites; callers must therefore fetch it before they run any recovery
    // statement.
    std::string msg = prim ? prim : c && c->pg ? PQerrorMessage(c->pg) : "";
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    return msg;
}

// A COPY is refused as an operation the session may not do.
constexpr int kCopyCode = 1031;

volatile sig_atomic_t* gInterrupt = nullptr;
bool interrupted() { return gInterrupt && *gInterrupt; }

// Sends one statement and waits for its answer, cancelling it on the server once the interrupt
// flag rises. The first result, or null when nothing came back; copy is set when the statement
// started a COPY, which is ended and refused.
PGresult* exchange(Conn* c, const std::string& sql, const std::vector<const char*>& pv, bool* copy) {
    *copy = false;
    // Parameters and results travel as text. This call uses the extended protocol, which accepts a
    // single command per text, so sql must not hold several statements joined by semicolons.
    if (!PQsendQueryParams(c->pg, sql.c_str(), int(pv.size()), nullptr, pv.empty() ? nullptr : pv.data(), nullptr,
                           nullptr, 0))
        return nullptr;
    bool cancelled = false;
    // Waits without blocking inside libpq, so that the interrupt flag is looked at between polls.
    // After a cancel the loop goes on until the server has answered, normally with state 57014,
    // which codeOf turns into 1013.
    while (PQisBusy(c->pg)) {
        if (!cancelled && interrupted()) {
            char err[256];
            if (c->cancel) PQcancel(c->cancel, err, sizeof err);
            cancelled = true;
        }
        // A short wait, so that a flag raised just before it is seen soon.
        pollfd p{PQsocket(c->pg), POLLIN, 0};
        int n = poll(&p, 1, 100);
        // A signal that breaks the poll is no error: the loop comes round again and finds the flag
        // that the signal's handler may have raised.
        if (n < 0 && errno != EINTR) break;
        if (n > 0 && !PQconsumeInput(c->pg)) break;
    }
    PGresult* first = nullptr;
    // Results must be read until null, even when the first one is enough, because libpq accepts no
    // new command before that.
    while (PGresult* r = PQgetResult(c->pg)) {
        if (pgresults::endCopy(c->pg, r)) {
            *copy = true;
            PQclear(r);
            if (PQstatus(c->pg) != CONNECTION_OK) break;
            continue;
        }
        if (!first) first = r;
        else PQclear(r);
    }
    return first;
}

// Runs transaction control and reports success alone. It leaves last_rc and last_msg untouched, so
// a rollback after a failure does not hide the code of the statement that failed.
bool simple(Conn* c, const char* sql) {
    PGresult* r = PQexec(c->pg, sql);
    bool ok = r && (PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK);
    PQclear(r);
    return ok;
}

// Undoes what the failed statement did, and only that.
void recover(Conn* c) {
    if (!good(c)) return;
    // A transaction begun for this statement holds nothing else and is rolled back whole; with a
    // savepoint, the earlier work of the transaction stays. With stmt_txn 0 there is nothing to
    // undo.
    if (c->stmt_txn == 1) simple(c, "ROLLBACK");
    else if (c->stmt_txn == 2) simple(c, "ROLLBACK TO SAVEPOINT oci_stmt; RELEASE SAVEPOINT oci_stmt");
    c->stmt_txn = 0;
}

// A statement abandoned by a jump: read what is left of its answer and undo it.
void drain(Conn* c) {
    if (!c->busy) return;
    c->busy = 0;
    if (!c->pg) return;
    pgresults::drain(c->pg);
    // stmt_txn still has the value run gave it before sending, so the abandoned statement is
    // undone just like one that failed.
    recover(c);
}

// Runs one statement under manual commit: a read starts no transaction, a write begins one when
// none is open, and a failure rolls back only this statement. DDL commits first and runs alone.
// The result, or null with the code in rc.
PGresult* run(OciLda* lda, OciCda* cda, const std::string& sql, const std::vector<std::string>* values,
              const std::vector<bool>* nulls, RunMode mode, int* rc) {
    Conn* c = conn(lda);
    *rc = 0;
    // Must come before any new command and before the transaction status is read: until the old
    // answer is consumed, the connection counts as active.
    if (c) drain(c);
    if (!good(c)) {
        *rc = setRc(lda, cda, 3114, "");
        return nullptr;
    }
    // While the flag is up, statements are refused here without being sent. Commit and rollback do
    // not pass through run, so a cancelled request can still be rolled back.
    if (interrupted()) {
        *rc = setRc(lda, cda, 1013, "call cancelled: the request was given up");
        return nullptr;
    }
    c->stmt_txn = 0;
    if (!c->autocommit) {
        PGTransactionStatusType ts = PQtransactionStatus(c->pg);
        if (mode == RUN_DDL) {
            // Open work is committed even if the DDL then fails: stmt_txn stays 0, so recover has
            // nothing to take back.
            if (ts != PQTRANS_IDLE) simple(c, "COMMIT");
        } else if (ts == PQTRANS_IDLE) {
            // On success this transaction stays open for the statements that follow, until ocom,
            // orol or a DDL ends it.
            if (mode == RUN_WRITE && simple(c, "BEGIN")) c->stmt_txn = 1;
        } else if (ts == PQTRANS_INTRANS) {
            // Reads get a savepoint too, because in PostgreSQL any error inside a transaction
            // blocks all further statements until it is rolled back to a point before the error. A
            // transaction that has already failed gets none, and the server answers with 25P02.
            if (simple(c, "SAVEPOINT oci_stmt")) c->stmt_txn = 2;
        }
    }
    std::vector<const char*> pv;
    // pv points into the strings of values, which must stay unchanged until exchange returns.
    // nulls needs an entry for each value; a null pointer is what libpq sends as SQL NULL.
    if (values)
        for (size_t i = 0; i < values->size(); ++i) pv.push_back((*nulls)[i] ? nullptr : (*values)[i].c_str());
    // Raised around the exchange alone. If a jump leaves exchange, the flag stays set and the next
    // run, commit or reset drains the connection first.
    c->busy = 1;
    bool copy = false;
    PGresult* r = exchange(c, sql, pv, &copy);
    c->busy = 0;
    ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (copy && PQstatus(c->pg) == CONNECTION_OK) {
        PQclear(r);
        *rc = setRc(lda, cda, kCopyCode, pgresults::kCopyRefused);
        recover(c);
        return nullptr;
    }
    if (st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK) {
        // Released after each success, so savepoints do not pile up in a long transaction and the
        // name is free for the next statement.
        if (c->stmt_txn == 2) simple(c, "RELEASE SAVEPOINT oci_stmt");
        c->stmt_txn = 0;
        return r;
    }
    // Code and text are taken from r and the connection first; clearing r and rolling back come
    // after, as both would destroy them.
    bool lost = PQstatus(c->pg) != CONNECTION_OK;
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    *rc = setRc(lda, cda, codeOf(state, lost), failureText(c, r));
    PQclear(r);
    recover(c);
    return nullptr;
}

// A negative len means the text ends at its zero byte; otherwise exactly len bytes are taken. A
// null pointer gives an empty string.
std::string text(const char* s, int len) {
    if (!s) return {};
    return len < 0 ? std::string(s) : std::string(s, size_t(len));
}

// ---- statement texts ----

size_t skipSpace(const std::string& s, size_t i) {
    while (i < s.size() && isspace(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

// Opening parentheses are skipped along with white space, so "(SELECT 1) UNION ..." yields
// "select" and counts as a query.
std::string firstWord(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (isspace(static_cast<unsigned char>(s[i])) || s[i] == '(')) ++i;
    size_t j = i;
    while (j < s.size() && isalpha(static_cast<unsigned char>(s[j]))) ++j;
    return lower(s.substr(i, j - i));
}

// Statements that return rows to fetch. Anything else that is not a procedure block becomes
// K_OTHER and reports a row count.
bool isQuery(const std::string& w) {
    return w == "select" || w == "with" || w == "values" || w == "table" || w == "show" || w == "explain";
}

bool isDdl(const std::string& w) {
    return w == "create" || w == "drop" || w == "alter" || w == "truncate" || w == "grant" || w == "revoke" ||
           w == "comment";
}

// A query that takes row locks must run inside the transaction.
bool locks(const std::string& sql) {
    // Runs of white space shrink to one blank, so "FOR\n   UPDATE" is found as " for update". A
    // match inside a quoted literal merely makes the query run as a write.
    std::string n;
    for (char ch : lower(sql)) {
        bool sp = isspace(static_cast<unsigned char>(ch));
        if (sp && !n.empty() && n.back() == ' ') continue;
        n += sp ? ' ' : ch;
    }
    return n.find(" for update") != std::string::npos || n.find(" for share") != std::string::npos ||
           n.find(" for no key update") != std::string::npos || n.find(" for key share") != std::string::npos;
}

// The dot and the double quote belong to the name, so that schema.name and "Name" are taken in one
// piece; describeProc splits and unquotes them later.
bool nameChar(char ch) {
    return isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$' || ch == '#' || ch == '.' || ch == '"';
}

// "begin [:A0 :=] name[(:A1, ...)]; end;" split into its parts; false when the text is not such a block.
bool parseBlock(const std::string& s, std::string* ret, std::string* name, std::vector<std::string>* args) {
    // Example: "begin :A0 := s.f(:A1, :A2); end;" gives ret ":a0", name "s.f" and args ":a1" and
    // ":a2". On false the outputs may be partly filled and mean nothing.
    size_t i = skipSpace(s, 0);
    if (lower(s.substr(i, 5)) != "begin" || i + 5 >= s.size() || !isspace(static_cast<unsigned char>(s[i + 5])))
        return false;
    i = skipSpace(s, i + 5);
    // Reads one placeholder at i, stores it in lower case with its colon and moves i past it and
    // the blanks after it. Lower case matters because obndra folds its names the same way. A bare
    // colon is refused.
    auto placeholder = [&](std::string* out) {
        if (i >= s.size() || s[i] != ':') return false;
        size_t j = i + 1;
        while (j < s.size() && (isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
        if (j == i + 1) return false;
        *out = lower(s.substr(i, j - i));
        i = skipSpace(s, j);
        return true;
    };
    ret->clear();
    if (i < s.size() && s[i] == ':') {
        if (!placeholder(ret) || s.compare(i, 2, ":=") != 0) return false;
        i = skipSpace(s, i + 2);
    }
    size_t j = i;
    while (j < s.size() && nameChar(s[j])) ++j;
    if (j == i) return false;
    *name = s.substr(i, j - i);
    i = skipSpace(s, j);
    args->clear();
    // The list is optional: "name;" and "name();" both give no arguments. Arguments must be
    // placeholders, so a literal among them makes the whole text count as no block.
    if (i < s.size() && s[i] == '(') {
        i = skipSpace(s, i + 1);
        if (i < s.size() && s[i] != ')') {
            for (;;) {
                std::string a;
                if (!placeholder(&a)) return false;
                args->push_back(a);
                if (i < s.size() && s[i] == ',') {
                    i = skipSpace(s, i + 1);
                    continue;
                }
                break;
            }
        }
        if (i >= s.size() || s[i] != ')') return false;
        i = skipSpace(s, i + 1);
    }
    if (i >= s.size() || s[i] != ';') return false;
    i = skipSpace(s, i + 1);
    if (lower(s.substr(i, 3)) != "end") return false;
    i = skipSpace(s, i + 3);
    if (i < s.size() && s[i] == ';') i = skipSpace(s, i + 1);
    // The semicolon after end may be missing, but nothing else may follow, or the text is treated
    // as a plain statement.
    return i == s.size();
}

// Empty fields are kept, so "a,,b" gives three entries and the names stay aligned with their
// arguments; an empty text gives no entry at all.
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    if (s.empty()) return out;
    size_t b = 0;
    for (;;) {
        size_t e = s.find(',', b);
        out.push_back(s.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e == std::string::npos) break;
        b = e + 1;
    }
    return out;
}

// Looks a procedure or function up in the catalogue (names fold to lower case unless quoted).
int describeProc(OciLda* lda, const std::string& name, ProcInfo* info) {
    std::string schema, base = name;
    // Split at the last dot. With no schema given, the query below accepts what the search path
    // makes visible; among several overloads the lowest oid is taken.
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        schema = name.substr(0, dot);
        base = name.substr(dot + 1);
    }
    // "Foo" in quotes keeps its case and loses the quotes, while a bare Foo becomes foo, the way
    // the server stores unquoted names.
    auto fold = [](const std::string& s) {
        return s.size() >= 2 && s.front() == '"' && s.back() == '"' ? s.substr(1, s.size() - 2) : lower(s);
    };
    std::vector<std::string> v = {fold(base), fold(schema)};
    std::vector<bool> nulls = {false, false};
    int rc = 0;
    PGresult* r = run(lda, nullptr,
                      "SELECT p.prokind::text, p.prorettype::int8, "
                      "array_to_string(coalesce(p.proallargtypes, p.proargtypes::oid[]), ','), "
                      "coalesce(array_to_string(p.proargmodes, ','), ''), "
                      "coalesce(array_to_string(p.proargnames, ',', ''), '') "
                      "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                      "WHERE p.proname = $1 AND (($2 = '' AND pg_function_is_visible(p.oid)) OR n.nspname = $2) "
                      "AND p.prokind IN ('f', 'p') ORDER BY p.oid LIMIT 1",
                      &v, &nulls, RUN_READ, &rc);
    if (!r) return rc;
    *info = ProcInfo{};
    info->name = name;
    if (PQntuples(r) == 1) {
        info->found = true;
        info->kind = PQgetvalue(r, 0, 0)[0];
        info->rettype = Oid(strtoul(PQgetvalue(r, 0, 1), nullptr, 10));
        for (auto& t : split(PQgetvalue(r, 0, 2))) info->types.push_back(Oid(strtoul(t.c_str(), nullptr, 10)));
        for (auto& m : split(PQgetvalue(r, 0, 3))) info->modes.push_back(m.empty() ? 'i' : m[0]);
        info->names = split(PQgetvalue(r, 0, 4));
        // Modes are absent when all arguments are inputs, and a lone unnamed argument splits to
        // nothing; the padding lets callers index all three lists with the same i.
        info->modes.resize(info->types.size(), 'i');
        info->names.resize(info->types.size());
    }
    PQclear(r);
    if (!info->found) {
        char msg[600];
        snprintf(msg, sizeof msg, "object %.500s does not exist", name.c_str());
        return setRc(lda, nullptr, 4043, msg);
    }
    return 0;
}

// Maps server type ids to the type codes that odescr and odessp report. Unlisted types become
// VARCHAR2, which works for any of them because values arrive as text.
int16_t typeOf(Oid t) {
    switch (t) {
    case 20: case 21: case 23: case 26: case 700: case 701: case 1700: return OCI_T_NUMBER;
    case 1082: return OCI_T_DATE;
    case 18: case 1042: return OCI_T_CHAR;
    case 17: return OCI_T_RAW;
    default: return OCI_T_VARCHAR2;
    }
}

// mod is the type modifier of the column. In the first case 24 gives 20; in the second 655366
// gives 12, from the upper 16 bits of mod - 4, which are 10, plus 2. A result of 0 leaves the size
// to the longest value found.
int32_t declaredSize(Oid t, int mod) {
    switch (t) {
    case 1042: case 1043: return mod > 4 ? mod - 4 : 0;
    case 1700: return mod >= 4 ? ((mod - 4) >> 16) + 2 : 40;
    case 21: return 6;
    case 23: case 26: return 11;
    case 20: return 20;
    case 700: return 13;
    case 701: return 24;
    case 1082: return 10;
    case 16: return 5;
    default: return 0;
    }
}

int hexval(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return 0;
}

// A bytea value in the server's hex output, as bytes or as upper-case hex text.
std::string bytea(const char* v, int len, bool binary) {
    // Example: \x4a4b loses its prefix and becomes the two bytes 4a 4b when binary is set, else
    // the text 4A4B. A trailing odd digit is dropped in the binary form.
    if (len >= 2 && v[0] == '\\' && v[1] == 'x') v += 2, len -= 2;
    if (!binary) {
        std::string s(v, size_t(len));
        for (char& ch : s) ch = char(toupper(static_cast<unsigned char>(ch)));
        return s;
    }
    std::string out(size_t(len / 2), '\0');
    for (int i = 0; i + 1 < len; i += 2) out[size_t(i / 2)] = char(hexval(v[i]) * 16 + hexval(v[i + 1]));
    return out;
}

// Describes the columns of an executed query: types and display sizes come from the declared
// sizes and the longest value of the result, so that every value fits its column's slot.
void describeColumns(Stmt* s) {
    // Needs the whole result, as it looks at the length of each value in each row; it therefore
    // runs after execution and not at parse time.
    int nf = PQnfields(s->res), nt = PQntuples(s->res);
    s->cols.assign(size_t(nf), Column{});
    for (int k = 0; k < nf; ++k) {
        Column& col = s->cols[size_t(k)];
        Oid t = PQftype(s->res, k);
        col.type = typeOf(t);
        col.bytea = t == 17;
        col.size = declaredSize(t, PQfmod(s->res, k));
        int32_t longest = 0;
        for (int r = 0; r < nt; ++r) {
            int32_t len = PQgetlength(s->res, r, k);
            if (col.bytea && len >= 2) len -= 2;  // hex text: two digits per byte
            longest = std::max(longest, len);
        }
        col.dsize = std::max(col.size, std::max(longest, int32_t(1)));
        // Exactly 4000 is still VARCHAR2; 4001 turns the column into a LONG.
        if (col.type == OCI_T_VARCHAR2 && col.dsize > 4000) col.type = OCI_T_LONG;
        // For bytea dsize counts hex digits up to this limit and bytes beyond it: 2000 digits stay
        // RAW with dsize 2000, while 5000 digits become LONGRAW with dsize 2500.
        if (col.bytea && col.dsize > 2000) {
            col.type = OCI_T_LONGRAW;
            col.dsize = (col.dsize + 1) / 2;
        }
    }
}

int execute(OciCda* cda, Stmt* s) {
    // The old result goes first, so a failure further down leaves the cursor unexecuted and no
    // stale rows can be fetched.
    PQclear(s->res);
    s->res = nullptr;
    s->next = 0;
    s->executed = false;
    cda->rpc = 0;
    int rc = 0;
    std::vector<std::string> values;
    std::vector<bool> nulls;
    // Values follow the order of params, which is the order of $1..$n in the text, not the order
    // of binding. A placeholder without a bind stops the execution before anything is sent.
    for (auto& p : s->params) {
        auto b = std::find_if(s->binds.begin(), s->binds.end(), [&](const Bind& x) { return x.name == p; });
        if (b == s->binds.end()) return setRc(cda->lda, cda, 1008, "not all variables bound");
        // With alen the length is given and capped at bufl, so 15 in a buffer of 10 counts as 10;
        // without it the text ends at its zero byte or at bufl.
        size_t len = b->alen ? size_t(b->alen[0]) : strnlen(b->buf, size_t(std::max(b->bufl, 0)));
        if (b->alen && len > size_t(b->bufl)) len = size_t(b->bufl);
        // An empty value is sent as NULL, following Oracle, where an empty string is null.
        bool null = (b->ind && b->ind[0] == -1) || len == 0;
        values.emplace_back(null ? std::string() : std::string(b->buf, len));
        nulls.push_back(null);
    }
    s->res = run(cda->lda, cda, s->sql, &values, &nulls, s->mode, &rc);
    if (!s->res) return rc;
    s->executed = true;
    if (s->kind == K_QUERY) {
        describeColumns(s);
    } else if (s->kind == K_BLOCK) {
        cda->rpc = 1;
        bool row = PQntuples(s->res) > 0;
        int longer = 0;
        // Column k of the first row belongs to outs[k]. With no row, or fewer columns than
        // placeholders, the remaining outputs are set to null, so that no old buffer content
        // passes for a result.
        for (size_t k = 0; k < s->outs.size(); ++k) {
            auto b = std::find_if(s->binds.begin(), s->binds.end(), [&](const Bind& x) { return x.name == s->outs[k]; });
            if (b == s->binds.end() || !b->buf || b->bufl < 1) continue;
            bool null = !row || int(k) >= PQnfields(s->res) || PQgetisnull(s->res, 0, int(k));
            int32_t len = null ? 0 : PQgetlength(s->res, 0, int(k));
            // One byte is kept for the terminator: a buffer of 11 takes 10 bytes. A longer value
            // is not cut but reported as null with 1406, and the other outputs are still filled.
            if (len > b->bufl - 1) {
                longer = int(k) + 1;
                len = 0;
                null = true;
                if (b->rcode) b->rcode[0] = 1406;
            }
            if (len > 0) memcpy(b->buf, PQgetvalue(s->res, 0, int(k)), size_t(len));
            b->buf[len] = '\0';
            if (b->alen) b->alen[0] = uint32_t(len);
            if (b->ind) b->ind[0] = null ? -1 : 0;
        }
        // The call has already run when this is found, so the 1406 concerns the delivery of the
        // value; the work of the procedure is not rolled back here.
        if (longer) {
            char msg[200];
            snprintf(msg, sizeof msg, "value of %s longer than its buffer", s->outs[size_t(longer - 1)].c_str());
            return setRc(cda->lda, cda, 1406, msg);
        }
    } else {
        // For commands without a row count, such as DDL, PQcmdTuples gives an empty text, which
        // reads as 0.
        cda->rpc = uint32_t(strtoul(PQcmdTuples(s->res), nullptr, 10));
    }
    return setRc(cda->lda, cda, 0, "");
}

// Copies the next rows of the result into the defined buffers, from row 0.
int fetch(OciCda* cda, Stmt* s, int nrows) {
    int nt = PQntuples(s->res), got = 0, cut = 0;
    // next persists between calls while r restarts at 0, so each call refills the buffers from
    // their first row. The arrays must have room for nrows rows.
    for (int r = 0; r < nrows && s->next < nt; ++r, ++got, ++s->next) {
        for (size_t k = 0; k < s->defs.size() && k < s->cols.size(); ++k) {
            Define& d = s->defs[k];
            if (!d.buf) continue;
            char* slot = d.buf + size_t(r) * size_t(d.bufl);
            // For a null the slot keeps its previous bytes; callers have to look at ind or rlen
            // before they use it.
            if (PQgetisnull(s->res, s->next, int(k))) {
                if (d.ind) d.ind[r] = -1;
                if (d.rlen) d.rlen[r] = 0;
                if (d.rcode) d.rcode[r] = 1405;
                continue;
            }
            const char* v = PQgetvalue(s->res, s->next, int(k));
            int len = PQgetlength(s->res, s->next, int(k));
            std::string conv;
            if (s->cols[k].bytea) {
                conv = bytea(v, len, d.ftype == OCI_LBI || d.ftype == OCI_BIN);
                v = conv.data();
                len = int(conv.size());
            }
            uint32_t n = uint32_t(len);
            uint16_t code = 0;
            // For a cut value ind gets the full length, at most 32767, and rlen the bytes copied:
            // 50 bytes in a slot of 20 give ind 50 and rlen 20. No terminator is written, so the
            // length has to come from rlen.
            if (len > d.bufl) {
                n = uint32_t(d.bufl);
                code = 1406;
                cut = int(k) + 1;
            }
            memcpy(slot, v, n);
            if (d.ind) d.ind[r] = code ? int16_t(std::min(len, 32767)) : 0;
            if (d.rlen) d.rlen[r] = n;
            if (d.rcode) d.rcode[r] = code;
        }
    }
    // Adds up over the fetches of one execution. With 25 rows in steps of 10, rpc reads 10, 20 and
    // 25, and the third call returns 1403 although it brought 5 rows.
    cda->rpc += uint32_t(got);
    // Truncation is reported ahead of the end of data; if both occur, the next fetch brings no
    // rows and returns 1403.
    if (cut) {
        char msg[120];
        snprintf(msg, sizeof msg, "fetched column value was truncated (column %d)", cut);
        return setRc(cda->lda, cda, 1406, msg);
    }
    if (got < nrows) return setRc(cda->lda, cda, 1403, "no data found");
    return setRc(cda->lda, cda, 0, "");
}

}  // namespace

// ---- connections ----

int orlon(OciLda* lda, char* hda, const char* uid, int uidl, const char* pswd, int pswdl, int audit) {
    (void)hda;
    (void)audit;
    if (!lda || !uid) return lda ? setRc(lda, nullptr, 1017, "no user") : 1017;
    lda->conn = nullptr;
    std::string cs = text(uid, uidl), user, pass = text(pswd, pswd ? pswdl : 0), host, db;
    // uid has the form user/password@host:database. The last @ is the separator, so a password may
    // contain one: "u/p@q@h:d" gives user u, password p@q, host h and database d. A password found
    // here replaces pswd.
    size_t at = cs.rfind('@');
    std::string login = cs.substr(0, at);
    if (at != std::string::npos) {
        std::string server = cs.substr(at + 1);
        size_t colon = server.rfind(':');
        host = server.substr(0, colon);
        if (colon != std::string::npos) db = server.substr(colon + 1);
    }
    size_t slash = login.find('/');
    user = login.substr(0, slash);
    if (slash != std::string::npos) pass = login.substr(slash + 1);
    std::vector<const char*> keys, vals;
    auto add = [&](const char* k, const std::string& v) {
        // Empty parts are left out, so libpq applies its own defaults. Only the pointer of v is
        // kept, so each string passed must live until the connect below.
        if (!v.empty()) keys.push_back(k), vals.push_back(v.c_str());
    };
    add("user", user);
    add("password", pass);
    add("host", host);
    add("dbname", db);
    static const std::string kTimeout = "10";
    add("connect_timeout", kTimeout);
    keys.push_back(nullptr);
    vals.push_back(nullptr);
    auto* c = new Conn;
    // Attached before connecting, so that setRc can keep the message of a failed login for oerhms.
    // After a failure the object remains with pg null, and ologof has to be called to free it.
    lda->conn = c;
    c->pg = PQconnectdbParams(keys.data(), vals.data(), 0);
    if (PQstatus(c->pg) != CONNECTION_OK) {
        std::string msg = PQerrorMessage(c->pg);
        // Keeps what follows the last "FATAL:  ", eight characters long, and so drops the address
        // details that libpq puts in front.
        size_t f = msg.rfind("FATAL:  ");
        if (f != std::string::npos) msg = msg.substr(f + 8);
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
        // A failed connect leaves no result to ask for a state, so the code is chosen from the
        // words of the message; what matches nothing counts as an unreachable server.
        int rc = 12541;
        if (msg.find("authentication failed") != std::string::npos ||
            (msg.find("role") != std::string::npos && msg.find("does not exist") != std::string::npos) ||
            msg.find("no password supplied") != std::string::npos)
            rc = 1017;
        else if (msg.find("database") != std::string::npos && msg.find("does not exist") != std::string::npos)
            rc = 1034;
        setRc(lda, nullptr, rc, msg);
        PQfinish(c->pg);
        c->pg = nullptr;
        return rc;
    }
    // Without this, libpq prints the server's notices to stderr.
    PQsetNoticeProcessor(c->pg, [](void*, const char*) {}, nullptr);
    c->cancel = PQgetCancel(c->pg);
    return setRc(lda, nullptr, 0, "");
}

int ologof(OciLda* lda) {
    Conn* c = conn(lda);
    if (!c) return setRc(lda, nullptr, 3114, "");
    if (good(c)) {
        // The remains of an abandoned statement need no drain here, since PQexec discards pending
        // results before it sends the ROLLBACK.
        c->busy = 0;
        if (PQtransactionStatus(c->pg) != PQTRANS_IDLE) simple(c, "ROLLBACK");
    }
    if (c->cancel) PQfreeCancel(c->cancel);
    if (c->pg) PQfinish(c->pg);
    delete c;
    lda->conn = nullptr;
    lda->rc = 0;
    return 0;
}

int ocof(OciLda* lda) {
    Conn* c = conn(lda);
    if (!good(c)) return setRc(lda, nullptr, 3114, "");
    // A local switch; nothing is sent. From the next statement on, run opens transactions that
    // last until ocom or orol.
    c->autocommit = false;
    return setRc(lda, nullptr, 0, "");
}

namespace {
int endTransaction(OciLda* lda, const char* sql) {
    Conn* c = conn(lda);
    if (c) drain(c);
    if (!good(c)) return setRc(lda, nullptr, 3114, "");
    // Outside a transaction there is nothing to end, so the call succeeds without a round trip.
    if (PQtransactionStatus(c->pg) == PQTRANS_IDLE) return setRc(lda, nullptr, 0, "");
    // If a jump abandons this call, the next one reads the rest of the answer; stmt_txn is 0
    // between statements, so recover undoes nothing.
    c->busy = 1;
    PGresult* r = PQexec(c->pg, sql);
    c->busy = 0;
    bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    int rc = 0;
    if (!ok) {
        bool lost = PQstatus(c->pg) != CONNECTION_OK;
        rc = setRc(lda, nullptr, codeOf(r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr, lost),
                   failureText(c, r));
    }
    PQclear(r);
    return ok ? setRc(lda, nullptr, 0, "") : rc;
}
}  // namespace

int ocom(OciLda* lda) { return endTransaction(lda, "COMMIT"); }
int orol(OciLda* lda) { return endTransaction(lda, "ROLLBACK"); }

// One flag serves all sessions of the process. The pointer is kept, so the variable must outlive
// its use; it is read here and never cleared, which is left to its owner.
void ociInterruptFlag(volatile sig_atomic_t* flag) { gInterrupt = flag; }

int obreak(OciLda* lda) {
    Conn* c = conn(lda);
    if (!c || !c->cancel) return lda ? (lda->rc = 3114) : 3114;
    char err[256];
    // Success means that the request was sent, not that the statement has stopped. The statement
    // itself ends in run, with 1013 if the cancel arrived in time.
    int ok = PQcancel(c->cancel, err, sizeof err);
    lda->rc = ok ? 0 : 3114;
    return lda->rc;
}

int ociSessionSetting(OciLda* lda, const char* name, char* buf, int bufsize) {
    if (!buf || bufsize < 1) return -1;
    buf[0] = '\0';
    Conn* c = conn(lda);
    // Reads the value the server last reported, without a query, so this works for the settings
    // PostgreSQL reports by itself; others give -1 and an empty buffer.
    const char* v = c && c->pg && name ? PQparameterStatus(c->pg, name) : nullptr;
    if (!v) return -1;
    snprintf(buf, size_t(bufsize), "%s", v);
    return 0;
}

namespace {
// What DISCARD ALL does, as statements that may run in one round trip with others (DISCARD ALL
// itself must run alone, outside any transaction block).
const char kDiscardAll[] = "CLOSE ALL; SET SESSION AUTHORIZATION DEFAULT; RESET ALL; DEALLOCATE ALL; UNLISTEN *; "
                           "SELECT pg_advisory_unlock_all(); DISCARD PLANS; DISCARD TEMP; DISCARD SEQUENCES";

// Runs sql, then reads back who the session runs as: it must be the user it logged in as,
// neither a role nor another session authorization.
bool sessionAsNew(Conn* c, const char* sql, PGresult** r) {
    *r = PQexec(c->pg, (std::string(sql) + "; SELECT session_user, current_user").c_str());
    // PQexec returns the result of the last statement, here the SELECT. An error earlier in the
    // text stops the rest and comes back instead, so one row proves that all of it ran.
    if (!*r || PQresultStatus(*r) != PGRES_TUPLES_OK || PQntuples(*r) != 1) return false;
    const char* user = PQuser(c->pg);
    return user && strcmp(PQgetvalue(*r, 0, 0), user) == 0 && strcmp(PQgetvalue(*r, 0, 1), user) == 0;
}
}  // namespace

int ociSessionReset(OciLda* lda, const char* settings, int whole) {
    Conn* c = conn(lda);
    if (c) drain(c);
    if (!good(c)) return setRc(lda, nullptr, 3114, "");
    PGresult* r = nullptr;
    bool ok;
    // The whole reset ends any transaction and drops session state such as cursors, prepared
    // statements, temporary tables and advisory locks. The other form resets the settings alone
    // and leaves an open transaction open.
    if (whole) {
        std::string all = PQtransactionStatus(c->pg) != PQTRANS_IDLE ? "ROLLBACK; " : "";
        all += kDiscardAll;
        if (settings && *settings) all += std::string("; ") + settings;
        c->stmt_txn = 0;
        ok = sessionAsNew(c, all.c_str(), &r);
    } else {
        // A failed transaction accepts nothing but its end, so the reset is skipped and reported
        // as success.
        if (PQtransactionStatus(c->pg) == PQTRANS_INERROR) return setRc(lda, nullptr, 0, "");
        std::string sql = "RESET ALL";
        if (settings && *settings) sql += std::string("; ") + settings;
        r = PQexec(c->pg, sql.c_str());
        // The last statement decides, so settings must end with a command that returns no rows,
        // such as a SET.
        ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    }
    int rc = 0;
    if (!ok) {
        // Tells a server error or lost link, which have their own text, from a reset that ran but
        // left the session under another user.
        bool named = !good(c) || (r && PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        rc = setRc(lda, nullptr, codeOf(r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr, !good(c)),
                   named ? failureText(c, r) : "the session does not run as the user it logged in as");
    }
    PQclear(r);
    return ok ? setRc(lda, nullptr, 0, "") : rc;
}

int oerhms(OciLda* lda, int rc, char* buf, int bufsize) {
    if (!buf || bufsize < 1) return 0;
    buf[0] = '\0';
    Conn* c = conn(lda);
    std::string msg;
    // A code other than the latest one gets no stored text, as that text belongs to another
    // failure; the fixed texts below then serve, and unknown codes give length 0.
    if (c && rc == c->last_rc) msg = c->last_msg;
    if (msg.empty()) {
        switch (rc) {
        case 1403: msg = "no data found"; break;
        case 1002: msg = "fetch out of sequence"; break;
        case 1007: msg = "variable not in select list"; break;
        case 1406: msg = "fetched column value was truncated"; break;
        default: return 0;
        }
    }
    // Example: 942 is printed as ORA-00942. snprintf returns the length the full text would have,
    // so the result is capped at what the buffer holds.
    int n = snprintf(buf, size_t(bufsize), "ORA-%05d: %s", rc, msg.c_str());
    return std::min(n, bufsize - 1);
}

// ---- cursors ----

int oopen(OciCda* cda, OciLda* lda, const char* dbn, int dbnl, int arsize, const char* uid, int uidl) {
    (void)dbn, (void)dbnl, (void)arsize, (void)uid, (void)uidl;
    if (!cda) return 1001;
    cda->lda = lda;
    cda->rpc = 0;
    cda->stmt = nullptr;
    // On a dead session stmt stays null, and later calls on the cursor answer 1001 instead of
    // reaching the server.
    if (!good(conn(lda))) return setRc(lda, cda, 3114, "");
    cda->stmt = new Stmt;
    return setRc(lda, cda, 0, "");
}

int oclose(OciCda* cda) {
    if (!cda) return 1001;
    // The destructor clears the result. stmt is null afterwards, so closing twice does no harm.
    delete stmt(cda);
    cda->stmt = nullptr;
    cda->rc = 0;
    return 0;
}

int oparse(OciCda* cda, const char* sql, int32_t sqll, int defflg, uint32_t lngflg) {
    (void)lngflg;
    Stmt* s = stmt(cda);
    if (!s) return cda ? (cda->rc = 1001) : 1001;
    // Cleared by hand, because the defaulted move assignment below just overwrites the raw
    // pointer. That assignment also drops binds and defines, so they have to be made again after
    // each parse.
    PQclear(s->res);
    s->res = nullptr;
    *s = Stmt{};
    cda->rpc = 0;
    std::string t = text(sql, sqll);
    std::string ret, name, w = firstWord(t);
    std::vector<std::string> args;
    if (pgresults::isCopy(t.c_str())) return setRc(cda->lda, cda, kCopyCode, pgresults::kCopyRefused);
    if (parseBlock(t, &ret, &name, &args)) {
        Conn* c = conn(cda->lda);
        if (!c) return setRc(cda->lda, cda, 3114, "");
        // Parsing right after odessp for the same name costs no second lookup. The names are
        // compared as written, so a different spelling is looked up again.
        if (c->proc.name != name || !c->proc.found) {
            int rc = describeProc(cda->lda, name, &c->proc);
            // describeProc had no cursor to report to; this repeats its code and message on cda.
            if (rc) return setRc(cda->lda, cda, rc, c->last_msg);
        }
        const ProcInfo& p = c->proc;
        s->kind = K_BLOCK;
        std::string list;
        // Adds one input: its name goes to params and its number to the list, so two calls build
        // "$1, $2".
        auto param = [&](const std::string& ph) {
            s->params.push_back(ph);
            list += (list.empty() ? "$" : ", $") + std::to_string(s->params.size());
        };
        if (!ret.empty()) {
            for (auto& a : args) param(a);
            s->sql = "SELECT " + name + "(" + list + ")";
            s->outs.push_back(ret);
        } else if (p.kind == 'p') {
            for (size_t i = 0; i < args.size(); ++i) {
                // CALL expects a place for each argument, outputs included, so all of them are
                // passed. The server returns the output arguments as columns in argument order,
                // the order of outs.
                param(args[i]);
                char m = i < p.modes.size() ? p.modes[i] : 'i';
                if (m == 'o' || m == 'b') s->outs.push_back(args[i]);
            }
            s->sql = "CALL " + name + "(" + list + ")";
        } else {
            for (size_t i = 0; i < args.size(); ++i) {
                char m = i < p.modes.size() ? p.modes[i] : 'i';
                // A function takes its inputs alone. With modes i and o, "begin f(:A1, :A2); end;"
                // becomes "SELECT * FROM f($1)", with :a1 in params and :a2 in outs; the FROM form
                // spreads the outputs over separate columns.
                if (m != 'o') param(args[i]);
                if (m == 'o' || m == 'b') s->outs.push_back(args[i]);
            }
            s->sql = (s->outs.empty() ? "SELECT " : "SELECT * FROM ") + name + "(" + list + ")";
        }
        // A procedure or function may change data, so it runs inside the transaction even when it
        // is called through SELECT.
        s->mode = RUN_WRITE;
    } else {
        // Plain text goes to the server as it is. params and outs stay empty, so obndra refuses
        // placeholders for such a statement with 1036.
        s->sql = t;
        s->kind = isQuery(w) ? K_QUERY : K_OTHER;
        s->mode = isDdl(w) ? RUN_DDL : (s->kind == K_QUERY && !locks(t)) ? RUN_READ : RUN_WRITE;
    }
    // With defflg 0 modifications and DDL run during the parse, and a later oexec would run them a
    // second time. Queries and blocks wait, the latter because their binds do not exist yet.
    if (defflg == 0 && s->kind == K_OTHER) return execute(cda, s);
    return setRc(cda->lda, cda, 0, "");
}

int odescr(OciCda* cda, int pos, int32_t* dbsize, int16_t* dbtype, char* cbuf, int32_t* cbufl, int32_t* dsize,
           int16_t* prec, int16_t* scale, int16_t* nullok) {
    Stmt* s = stmt(cda);
    if (!s || s->kind == K_NONE) return cda ? setRc(cda->lda, cda, 1001, "invalid cursor") : 1001;
    if (s->kind != K_QUERY) return setRc(cda->lda, cda, 1007, "");
    // Column sizes depend on the rows, so the first describe runs the query. The result is kept,
    // and an oexfet that follows uses it without running the query again.
    if (!s->executed) {
        int rc = execute(cda, s);
        if (rc) return rc;
    }
    // Callers can describe positions from 1 upwards until this 1007 marks the end of the select
    // list.
    if (pos < 1 || size_t(pos) > s->cols.size()) return setRc(cda->lda, cda, 1007, "");
    const Column& col = s->cols[size_t(pos - 1)];
    if (dbsize) *dbsize = col.size;
    if (dbtype) *dbtype = col.type;
    if (dsize) *dsize = col.dsize;
    // cbufl carries the buffer size in and the name's length out, so it must be set again before
    // each call; longer names are cut.
    if (cbuf && cbufl && *cbufl > 0) {
        snprintf(cbuf, size_t(*cbufl), "%s", PQfname(s->res, pos - 1));
        *cbufl = int32_t(strlen(cbuf));
    }
    if (prec) *prec = 0;
    if (scale) *scale = 0;
    if (nullok) *nullok = 1;
    return setRc(cda->lda, cda, 0, "");
}

int odefin(OciCda* cda, int pos, void* buf, int32_t bufl, int ftype, int scale, int16_t* indp, const char* fmt,
           int fmtl, int fmtt, uint32_t* rlen, uint16_t* rcode) {
    (void)scale, (void)fmt, (void)fmtl, (void)fmtt;
    Stmt* s = stmt(cda);
    if (!s) return cda ? (cda->rc = 1001) : 1001;
    if (pos < 1 || pos > 1000 || bufl < 0) return setRc(cda->lda, cda, 1007, "invalid define position");
    // Positions may come in any order. Those skipped keep a null buffer, which fetch passes over.
    if (s->defs.size() < size_t(pos)) s->defs.resize(size_t(pos));
    s->defs[size_t(pos - 1)] = Define{static_cast<char*>(buf), bufl, ftype, indp, rlen, rcode};
    return setRc(cda->lda, cda, 0, "");
}

int obndra(OciCda* cda, const char* sqlvar, int sqlvl, void* progv, int32_t progvl, int ftype, int scale,
           int16_t* indp, uint32_t* alen, uint16_t* arcode, uint32_t maxsiz, uint32_t* cursiz, const char* fmt,
           int fmtl, int fmtt) {
    (void)ftype, (void)scale, (void)maxsiz, (void)cursiz, (void)fmt, (void)fmtl, (void)fmtt;
    Stmt* s = stmt(cda);
    if (!s) return cda ? (cda->rc = 1001) : 1001;
    std::string n = lower(text(sqlvar, sqlvl));
    if (n.empty() || n[0] != ':') return setRc(cda->lda, cda, 1036, "illegal variable name");
    // The names come from the parsed block, so binding must follow oparse. A name bound twice
    // keeps the latest buffer.
    bool known = std::find(s->params.begin(), s->params.end(), n) != s->params.end() ||
                 std::find(s->outs.begin(), s->outs.end(), n) != s->outs.end();
    if (!known) return setRc(cda->lda, cda, 1036, "illegal variable name " + n);
    Bind b{n, static_cast<char*>(progv), progvl, indp, alen, arcode};
    auto it = std::find_if(s->binds.begin(), s->binds.end(), [&](const Bind& x) { return x.name == n; });
    if (it != s->binds.end()) *it = b;
    else s->binds.push_back(b);
    return setRc(cda->lda, cda, 0, "");
}

int oexec(OciCda* cda) {
    Stmt* s = stmt(cda);
    if (!s || s->kind == K_NONE) return cda ? setRc(cda->lda, cda, 1001, "invalid cursor") : 1001;
    // Runs the statement each time, even if odescr has just done so, and rewinds a query to its
    // first row.
    return execute(cda, s);
}

int oexfet(OciCda* cda, uint32_t nrows, int cancel, int exact) {
    (void)cancel, (void)exact;
    Stmt* s = stmt(cda);
    if (!s || s->kind == K_NONE) return cda ? setRc(cda->lda, cda, 1001, "invalid cursor") : 1001;
    if (s->kind != K_QUERY) return setRc(cda->lda, cda, 1002, "");
    // A result that was executed but not yet fetched from is used as it stands; once rows have
    // been taken, the query runs again and starts over.
    if (!s->executed || s->next != 0) {
        int rc = execute(cda, s);
        if (rc) return rc;
    }
    cda->rpc = 0;
    return fetch(cda, s, int(nrows));
}

int ofen(OciCda* cda, int nrows) {
    Stmt* s = stmt(cda);
    if (!s || !s->executed || s->kind != K_QUERY) return cda ? setRc(cda->lda, cda, 1002, "") : 1002;
    // Continues where the previous fetch stopped, within the result already held, so no statement
    // is sent.
    return fetch(cda, s, nrows);
}

int odessp(OciLda* lda, const char* objnam, size_t onlen, uint8_t* rsv1, size_t rsv1ln, uint8_t* rsv2,
           size_t rsv2ln, uint16_t* ovrld, uint16_t* pos, uint16_t* level, char* argnm, uint16_t* arnlen,
           uint16_t* dtype, uint8_t* defsup, uint8_t* mode, uint32_t* dtsiz, int16_t* prec, int16_t* scale,
           uint8_t* radix, uint32_t* spare, uint32_t* arrsiz) {
    (void)rsv1, (void)rsv1ln, (void)rsv2, (void)rsv2ln;
    Conn* c = conn(lda);
    if (!c || !objnam || !arrsiz) return -1;
    std::string name = onlen == size_t(-1) ? std::string(objnam) : std::string(objnam, onlen);
    // Emptied first, so a failed lookup cannot leave an older description for oparse to reuse.
    c->proc = ProcInfo{};
    if (describeProc(lda, name, &c->proc)) return -1;
    const ProcInfo& p = c->proc;
    struct Entry { uint16_t pos; Oid type; uint8_t mode; std::string name; };
    std::vector<Entry> e;
    bool outs = std::any_of(p.modes.begin(), p.modes.end(), [](char m) { return m == 'o' || m == 'b' || m == 't'; });
    // A function's own value is listed first, as position 0 with mode 1. With output arguments it
    // is left out, since the returned row then consists of those arguments.
    if (p.kind == 'f' && p.rettype != 2278 && !outs) e.push_back({0, p.rettype, 1, ""});
    for (size_t i = 0; i < p.types.size(); ++i) {
        char m = p.modes[i];
        // These entries are columns of a returned table, not arguments, and a caller has nothing
        // to pass for them.
        if (m == 't') continue;
        // Modes become 0 for input, 1 for output and 2 for both. A function with modes i and o
        // therefore gives positions 1 and 2 with modes 0 and 1, and no position 0.
        e.push_back({uint16_t(i + 1), p.types[i], uint8_t(m == 'o' ? 1 : m == 'b' ? 2 : 0), p.names[i]});
    }
    // arrsiz carries the room of the arrays in and the number of entries out. When the room is too
    // small, nothing is written to the arrays.
    if (e.size() > *arrsiz) {
        setRc(lda, nullptr, 6550, "too many arguments in " + name);
        return -1;
    }
    for (size_t i = 0; i < e.size(); ++i) {
        int16_t t = typeOf(e[i].type);
        if (ovrld) ovrld[i] = 0;
        if (pos) pos[i] = e[i].pos;
        if (level) level[i] = 0;
        // Each name has a 32-byte slot with its terminator, so longer ones are cut to 31 bytes,
        // and arnlen is capped to match.
        if (argnm) snprintf(argnm + 32 * i, 32, "%s", e[i].name.c_str());
        if (arnlen) arnlen[i] = uint16_t(std::min<size_t>(e[i].name.size(), 31));
        if (dtype) dtype[i] = uint16_t(t);
        if (defsup) defsup[i] = 0;
        if (mode) mode[i] = e[i].mode;
        if (dtsiz) dtsiz[i] = t == OCI_T_NUMBER ? 22 : t == OCI_T_DATE ? 7 : 0;
        if (prec) prec[i] = 0;
        if (scale) scale[i] = 0;
        if (radix) radix[i] = 10;
        if (spare) spare[i] = 0;
    }
    *arrsiz = uint32_t(e.size());
    setRc(lda, nullptr, 0, "");
    return 0;
}
