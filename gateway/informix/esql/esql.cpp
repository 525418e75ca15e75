// The embedded-SQL client over libpq. Each named connection is one PostgreSQL session; its
// statements are server-side prepared statements and its cursors hold the whole result of
// their OPEN. A statement run inside a transaction is guarded by a savepoint, so that a failing
// statement leaves the transaction open as the client's callers expect.
#include "esql/esql.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <libpq-fe.h>
#include <map>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "pgresults.h"

// Result area shared by the calls here: status and ok write the code and message, while the
// statement calls fill the row counts in sqlerrd.
Sqlca sqlca;

namespace {

// PostgreSQL type oids the client knows.
enum : Oid {
    // A type that is not listed falls to the default branch of describeColumn and is delivered as
    // TEXT.
    OID_BOOL = 16, OID_BYTEA = 17, OID_CHAR = 18, OID_NAME = 19, OID_INT8 = 20, OID_INT2 = 21, OID_INT4 = 23,
    OID_TEXT = 25, OID_OID = 26, OID_FLOAT4 = 700, OID_FLOAT8 = 701, OID_MONEY = 790, OID_BPCHAR = 1042,
    OID_VARCHAR = 1043, OID_DATE = 1082, OID_TIME = 1083, OID_TIMESTAMP = 1114, OID_TIMESTAMPTZ = 1184,
    OID_INTERVAL = 1186, OID_NUMERIC = 1700, OID_VOID = 2278
};

const int kTextLength = 4096;  // described length of TEXT and BYTE values

// One result column as esqlDescribe saw it. esqlFetch converts by these values as well as by the
// caller's sqlda.
struct Column {
    std::string name;
    Oid oid = 0;
    // The server's type modifier, -1 when the column was declared without one.
    int typmod = -1;
    int16_t type = ESQL_NULL;
    // Its meaning depends on type: a character count, a byte size, precision << 8 | scale for
    // numbers, or first field << 4 | last field for dates, times and intervals.
    int16_t length = 0;
};

struct Statement {
    // Built from Connection::serial, which only grows, so a statement prepared again under the
    // same client name does not meet its predecessor in the session.
    std::string server_name;  // name of the prepared statement in the session
    std::string text;         // what was prepared under it
    bool prepared = true;     // false once a session put back whole has forgotten it
    int type = ESQL_STMT_OTHER;
    bool described = false;
    // Filled by esqlDescribe. esqlFetch stops at its size, so a cursor whose statement was not
    // described delivers no columns.
    std::vector<Column> columns;
};

// Refers to its statement by name and not by pointer, because the statement may be freed or
// replaced meanwhile; open and fetch look it up again.
struct Cursor {
    std::string statement;
    // Owned by the cursor, and null before OPEN and after CLOSE. Whoever replaces it or erases the
    // cursor must PQclear it first.
    PGresult* result = nullptr;
    // Index of the next row to fetch, which is also the number of rows already delivered.
    int row = 0;
};

// State of one named session. It is created by esqlConnect and deleted by closeConnection.
struct Connection {
    std::string name;
    PGconn* pg = nullptr;
    bool concurrent = false;
    bool busy = false;        // a request was sent and its answer not read (left by a jump)
    // It outlives guarded() when a jump leaves the wait, and tells sqlbreak that the savepoint
    // still has to be undone.
    bool guarded = false;     // a statement savepoint is set
    bool copy = false;        // the last answer held a COPY, which was ended and refused
    int serial = 0;
    // Keys are "styles", "isolation" and "lock". A later setting of the same kind replaces the
    // earlier one, and esqlSessionReset replays the texts after RESET ALL has wiped them.
    std::map<std::string, std::string> own;  // the session settings the layer made, by kind
    std::map<std::string, Statement> statements;
    std::map<std::string, Cursor> cursors;
};

// Owns the connections. gCurrent points at one of them, so it has to change whenever that entry is
// deleted.
std::map<std::string, Connection*> gConnections;
Connection* gCurrent = nullptr;
// Optional hook that turns the true row count into the estimate reported by esqlOpen; null reports
// the true count.
int32_t (*gEstimate)(int32_t) = nullptr;

void status(int32_t code, const char* param = "") {
    sqlca.sqlcode = code;
    snprintf(sqlca.sqlerrm, sizeof sqlca.sqlerrm, "%s", param ? param : "");
    // An error clears the counts, so that a caller does not take the row count of an earlier
    // statement for this one. Codes that are not negative keep them.
    if (code < 0) memset(sqlca.sqlerrd, 0, sizeof sqlca.sqlerrd);
}

// Leaves sqlerrd alone, so callers that report counts set them after this call.
void ok() {
    sqlca.sqlcode = 0;
    sqlca.sqlerrm[0] = '\0';
}

// Exact states are looked up before the class prefixes: 57014 is an interrupted statement, while
// 57P01 is not in the table and falls to the prefix test as a broken connection.
int32_t codeOfState(const char* state) {
    static const struct { const char* state; int32_t code; } table[] = {
        {"42601", ESQL_E_SYNTAX},        {"42P01", ESQL_E_NO_TABLE},     {"42703", ESQL_E_NO_COLUMN},
        {"42883", ESQL_E_NO_ROUTINE},    {"42501", ESQL_E_PRIVILEGE},    {"28P01", ESQL_E_LOGON},
        {"28000", ESQL_E_LOGON},         {"3D000", ESQL_E_NO_DATABASE},  {"55P03", ESQL_E_LOCKED},
        {"40P01", ESQL_E_LOCKED},        {"57014", ESQL_E_INTERRUPTED},  {"23505", ESQL_E_DUPLICATE},
        {"23502", ESQL_E_NOT_NULL},      {"23503", ESQL_E_REFERENCE},    {"22012", ESQL_E_DIVIDE},
        {"22P02", ESQL_E_CONVERSION},    {"22003", ESQL_E_CONVERSION},   {"22007", ESQL_E_DATE},
        {"22008", ESQL_E_DATE},          {"22001", ESQL_E_TOO_LONG},     {"25P01", ESQL_E_NO_TRANSACTION},
        {"25001", ESQL_E_IN_TRANSACTION}, {"25P02", ESQL_E_TRANSACTION_ABORTED},
    };
    if (!state) return ESQL_E_OTHER;
    for (const auto& e : table)
        if (strcmp(e.state, state) == 0) return e.code;
    // States of class 08 are connection exceptions, and those starting with 57P mean that the
    // server is shutting down, starting or dropping the session.
    if (strncmp(state, "08", 2) == 0 || strncmp(state, "57P", 3) == 0) return ESQL_E_CONNECTION_BROKEN;
    return ESQL_E_OTHER;
}

// Sets SQLCODE from a failed result (or from the session when there is none).
void failure(Connection* c, PGresult* r) {
    // A lost session is tested first, because whatever the result says, the caller then has to
    // reconnect rather than correct a statement.
    if (c && c->pg && PQstatus(c->pg) == CONNECTION_BAD) {
        status(ESQL_E_CONNECTION_BROKEN,
               pgresults::lostText(c->pg, r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr).c_str());
        return;
    }
    // answer() returns null for a COPY, so the flag is the sole trace of the reason. It is
    // consumed here and does not colour the next failure.
    if (c && c->copy) {
        c->copy = false;
        status(ESQL_E_PRIVILEGE, pgresults::kCopyRefused);
        return;
    }
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const char* msg = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    // Without a result, as when sending failed, the text comes from the session. There is no
    // SQLSTATE then, and the code becomes ESQL_E_OTHER.
    if (!msg && c && c->pg) msg = PQerrorMessage(c->pg);
    // Copied before trimming, since libpq owns the text; its session messages end with a newline.
    std::string m = msg ? msg : "";
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    status(codeOfState(state), m.c_str());
}

// Waits for the answer to the request just sent; the last result, null when the session broke
// or the request started a COPY (ended and refused, copy set). The wait is a poll on the socket,
// which a request time-out may leave by a jump: the session then stays busy until sqlbreak reads
// the answer out.
PGresult* answer(Connection* c) {
    // Set before the wait starts, so that a jump out of poll leaves the session marked as
    // occupied.
    c->busy = true;
    c->copy = false;
    while (PQisBusy(c->pg)) {
        pollfd p{PQsocket(c->pg), POLLIN, 0};
        // A negative descriptor means the socket is gone; poll would ignore it and wait for ever.
        if (p.fd < 0) break;
        int n = poll(&p, 1, -1);
        // A signal whose handler returns merely restarts the wait.
        if (n < 0 && errno == EINTR) continue;
        if (!PQconsumeInput(c->pg)) break;
    }
    PGresult* last = nullptr;
    // libpq accepts the next request only after PQgetResult has returned null, so results are read
    // to the end. Only the last is kept: for a text of several statements, that is the final
    // statement's result or the error that stopped the run.
    while (PGresult* r = PQgetResult(c->pg)) {
        if (pgresults::endCopy(c->pg, r)) {
            c->copy = true;
            PQclear(r);
        } else {
            if (last) PQclear(last);
            last = r;
        }
        // On a broken session there is nothing more to read, and the result at hand is kept for
        // its message.
        if (PQstatus(c->pg) == CONNECTION_BAD) break;
    }
    c->busy = false;
    // An answer that contained a COPY is refused as a whole, even if other statements beside it
    // succeeded.
    if (c->copy) {
        PQclear(last);
        last = nullptr;
    }
    return last;
}

// A null result counts as failure, and so does the answer to an empty query, whose status is
// neither of the two accepted.
bool resultOk(PGresult* r) {
    ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// Runs a plain statement text; true on success (SQLCODE set either way).
bool simple(Connection* c, const char* text) {
    // No savepoint is set here: the callers send transaction commands and session settings. Inside
    // a transaction, a failing text therefore aborts it.
    if (c->busy) {
        status(ESQL_E_BUSY);
        return false;
    }
    if (!PQsendQuery(c->pg, text)) {
        failure(c, nullptr);
        return false;
    }
    PGresult* r = answer(c);
    bool good = resultOk(r);
    if (good) ok();
    else failure(c, r);
    PQclear(r);
    return good;
}

// Runs one request of a statement call; inside a transaction a savepoint keeps the
// transaction usable when the request fails.
template <class Send>
PGresult* guarded(Connection* c, Send send) {
    if (c->busy) {
        status(ESQL_E_BUSY);
        return nullptr;
    }
    // Outside a transaction there is nothing to protect, and in an aborted one the server would
    // refuse the savepoint.
    bool guard = PQtransactionStatus(c->pg) == PQTRANS_INTRANS;
    if (guard) {
        PGresult* s = PQexec(c->pg, "SAVEPOINT esql_statement");
        bool good = resultOk(s);
        PQclear(s);
        if (!good) {
            failure(c, nullptr);
            return nullptr;
        }
        // From here until the savepoint is released, a jump out of answer() leaves the undoing to
        // sqlbreak.
        c->guarded = true;
    }
    PGresult* r = nullptr;
    // When sending fails, r stays null and failure() takes the session's own message.
    if (send()) r = answer(c);
    bool good = resultOk(r);
    // SQLCODE is settled before the savepoint commands below, because those overwrite the
    // session's error message. Their own outcome does not change it.
    if (good) ok();
    else failure(c, r);
    if (guard && PQstatus(c->pg) == CONNECTION_OK) {
        // ROLLBACK TO undoes the failed statement but keeps the savepoint itself, so a RELEASE has
        // to follow.
        PQclear(PQexec(c->pg, good ? "RELEASE SAVEPOINT esql_statement"
                                   : "ROLLBACK TO SAVEPOINT esql_statement; RELEASE SAVEPOINT esql_statement"));
        c->guarded = false;
    }
    // The caller gets a result only on success and must PQclear it; null means that SQLCODE tells
    // why.
    if (!good) {
        PQclear(r);
        return nullptr;
    }
    return r;
}

Connection* current() {
    if (!gCurrent) status(ESQL_E_NO_CONNECTION);
    return gCurrent;
}

std::string lower(std::string s) {
    // The cast matters because tolower is undefined for negative char values other than EOF.
    for (char& ch : s) ch = char(tolower(static_cast<unsigned char>(ch)));
    return s;
}

const char* skipSpace(const char* p) {
    while (*p && isspace(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// The first word of a statement text, lower-cased.
std::string word(const char*& p) {
    // Moves the caller's pointer behind the word, so a second call reads the next one. At any
    // other character the word is empty and the pointer stays there.
    p = skipSpace(p);
    std::string w;
    while (*p && (isalnum(static_cast<unsigned char>(*p)) || *p == '_')) w += char(tolower(static_cast<unsigned char>(*p++)));
    return w;
}

// Opening brackets are skipped, then the first word decides: "(select 1)" is a SELECT. Whatever is
// not recognised is OTHER.
int statementType(const char* text) {
    const char* p = text;
    while (*skipSpace(p) == '(') p = skipSpace(p) + 1;
    std::string w = word(p);
    if (w == "select" || w == "with" || w == "values" || w == "table") return ESQL_STMT_SELECT;
    if (w == "insert") return ESQL_STMT_INSERT;
    if (w == "update") return ESQL_STMT_UPDATE;
    if (w == "delete") return ESQL_STMT_DELETE;
    if (w == "execute") {
        std::string w2 = word(p);
        // An EXECUTE followed by another word is the server's own command and goes out unchanged.
        if (w2 == "procedure" || w2 == "function") return ESQL_STMT_PROCEDURE;
    }
    return ESQL_STMT_OTHER;
}

// "execute procedure name(args)": the arguments are numbers, or texts between double quotes
// with doubled double quotes inside; they become PostgreSQL literals.
bool procedureCall(Connection* c, const char* text, std::string& out) {
    // Example: execute procedure p("it's",5) for a function p becomes SELECT * FROM p('it''s',5).
    const char* p = text;
    if (word(p) != "execute") return false;
    // The second word is skipped unread; statementType has already found it to be "procedure" or
    // "function".
    word(p);
    p = skipSpace(p);
    std::string name;
    while (*p && (isalnum(static_cast<unsigned char>(*p)) || *p == '_' || *p == '.' || *p == '$')) name += *p++;
    p = skipSpace(p);
    // The name takes plain characters only, so one in double quotes reads as empty and esqlPrepare
    // reports a syntax error.
    if (name.empty()) return false;
    // One literal an argument, split at the commas outside quotes.
    std::vector<std::string> items;
    std::string args;
    if (*p == '(') {
        ++p;
        while (*p && *p != ')') {
            if (*p == '"') {
                ++p;
                args += "'";
                while (*p) {
                    // A doubled double quote stands for one character of the text and does not end
                    // it.
                    if (*p == '"' && p[1] == '"') {
                        args += '"';
                        p += 2;
                    } else if (*p == '"') {
                        ++p;
                        break;
                    } else if (*p == '\'') {
                        // A single quote has to be doubled, or it would end the PostgreSQL literal
                        // early.
                        args += "''";
                        ++p;
                    } else {
                        args += *p++;
                    }
                }
                args += "'";
            } else if (*p == '\'') {
                // a literal already in the server's form
                args += *p++;
                // Copied through its closing quote, doubled quotes included, so that commas and
                // brackets inside it do not split the arguments.
                while (*p) {
                    if (*p == '\'' && p[1] == '\'') {
                        args += "''";
                        p += 2;
                    } else if (*p == '\'') {
                        args += *p++;
                        break;
                    } else {
                        args += *p++;
                    }
                }
            } else if (*p == ',') {
                // Commas inside quotes were consumed by the branches above, so this one separates
                // two arguments.
                items.push_back(args);
                args.clear();
                ++p;
            } else {
                args += *p++;
            }
        }
        // p() and p( ) have no argument. Once a comma was seen, the last piece counts even when
        // blank, so the places do not shift.
        if (!items.empty() || args.find_first_not_of(" \t\r\n") != std::string::npos) items.push_back(args);
    }
    // A procedure is called, a function selected from.
    char kind = 'f';
    // The catalogue holds the name without its schema, and unquoted names are folded to lower
    // case: sales.Add_Tax is looked up as add_tax.
    std::string base = lower(name.substr(name.rfind('.') == std::string::npos ? 0 : name.rfind('.') + 1));
    std::string modes;
    const char* values[1] = {base.c_str()};
    PGresult* r = PQexecParams(c->pg, "SELECT prokind, proargmodes::text FROM pg_proc WHERE proname = $1 LIMIT 1", 1,
                               nullptr, values, nullptr, nullptr, 0);
    // A name that is not found keeps the kind 'f'; the SELECT built from it then fails at
    // preparation with the server's own message.
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) {
        kind = PQgetvalue(r, 0, 0)[0];
        // proargmodes is null when all arguments are IN. The modes stay empty then, and the values
        // pass through in their given order.
        if (!PQgetisnull(r, 0, 1)) modes = PQgetvalue(r, 0, 1);
    }
    PQclear(r);
    // The caller gives the IN and IN OUT values only; a procedure's OUT places take NULLs,
    // and its OUT and IN OUT values come back as the row of the call.
    std::vector<std::string> call;
    size_t next = 0;
    if (kind == 'p' && !modes.empty()) {
        // The array arrives as text such as {i,o,b}; its braces and commas match no branch. With
        // the values 5 and 7, that example gives 5,NULL,7.
        for (char m : modes) {
            if (m == 'o') {
                call.push_back("NULL");
            } else if (m == 'i' || m == 'b' || m == 'v') {
                if (next < items.size()) call.push_back(items[next++]);
            }
        }
    }
    while (next < items.size()) call.push_back(items[next++]);
    // By now call holds any values beyond the declared places too; for a function, it holds all of
    // them.
    args.clear();
    for (size_t i = 0; i < call.size(); ++i) {
        if (i) args += ',';
        args += call[i];
    }
    // Selecting from the function, rather than selecting its value, spreads a composite result
    // into separate columns.
    out = (kind == 'p' ? "CALL " : "SELECT * FROM ") + name + "(" + args + ")";
    return true;
}

// Maps a server type to the client's type and length code. esqlFetch and the caller's buffers both
// depend on it, so a change here must match the conversions in esqlFetch.
Column describeColumn(const char* name, Oid oid, int typmod) {
    Column col;
    col.name = name ? name : "";
    col.oid = oid;
    col.typmod = typmod;
    // The last field of a time qualifier is SECOND plus the number of fraction digits, at most 5:
    // precision 3 gives SECOND + 3, and 6 gives SECOND + 5. Without a declared precision no
    // fraction is described.
    auto fractions = [](int precision) {
        return precision <= 0 ? ESQL_TU_SECOND : ESQL_TU_SECOND + (precision > 5 ? 5 : precision);
    };
    switch (oid) {
    case OID_BPCHAR:
        col.type = ESQL_CHAR;
        // The modifier counts 4 more than the declared length: char(10) arrives as 14. Without a
        // modifier the length is 1.
        col.length = int16_t(typmod > 4 ? typmod - 4 : 1);
        break;
    case OID_CHAR:
    case OID_BOOL:
        col.type = ESQL_CHAR;
        col.length = 1;
        break;
    case OID_NAME:
        col.type = ESQL_VARCHAR;
        col.length = 63;
        break;
    case OID_VARCHAR:
        // varchar(50) has the modifier 54 and gives 50. An unlimited or very long one becomes
        // TEXT, since it has no length that suits a fixed slot.
        if (typmod > 4 && typmod - 4 < 32000) {
            col.type = ESQL_VARCHAR;
            col.length = int16_t(typmod - 4);
        } else {
            col.type = ESQL_TEXT;
            col.length = kTextLength;
        }
        break;
    case OID_INT2: col.type = ESQL_SMALLINT; col.length = 2; break;
    case OID_INT4:
    case OID_OID: col.type = ESQL_INTEGER; col.length = 4; break;
    // A 64-bit value needs up to 19 digits, more than ESQL_INTEGER holds, so it travels as a
    // decimal with scale 0.
    case OID_INT8: col.type = ESQL_DECIMAL; col.length = int16_t(19 << 8); break;
    case OID_FLOAT8: col.type = ESQL_FLOAT; col.length = 8; break;
    case OID_FLOAT4: col.type = ESQL_SMALLFLOAT; col.length = 4; break;
    case OID_MONEY: col.type = ESQL_MONEY; col.length = int16_t((17 << 8) | 2); break;
    case OID_NUMERIC:
        col.type = ESQL_DECIMAL;
        if (typmod >= 4) {
            // numeric(10,2) has the modifier (10 << 16 | 2) + 4, from which precision 10, scale 2
            // and the length 10 << 8 | 2 = 2562 follow. Both parts are held to 32.
            int precision = ((typmod - 4) >> 16) & 0xffff, scale = (typmod - 4) & 0xffff;
            if (precision > 32) precision = 32;
            col.length = int16_t((precision << 8) | (scale > 32 ? 32 : scale));
        } else {
            // An undeclared precision gives 32 digits, with 0xff in the scale byte instead of a
            // fixed scale.
            col.length = int16_t((32 << 8) | 0xff);
        }
        break;
    case OID_DATE: col.type = ESQL_DATE; col.length = 4; break;
    case OID_TIMESTAMP:
    case OID_TIMESTAMPTZ:
        col.type = ESQL_DATETIME;
        col.length = int16_t((ESQL_TU_YEAR << 4) | fractions(typmod));
        break;
    case OID_TIME:
        col.type = ESQL_DATETIME;
        col.length = int16_t((ESQL_TU_HOUR << 4) | fractions(typmod));
        break;
    case OID_INTERVAL: {
        // The upper half of an interval's modifier is a set of permitted fields and the lower half
        // its precision. All bits set means unrestricted, as does a modifier of -1.
        int range = typmod < 0 ? 0x7fff : (typmod >> 16) & 0x7fff;
        int precision = typmod < 0 ? 0xffff : typmod & 0xffff;
        // Bit positions that PostgreSQL uses for the fields in that set.
        const int MONTH = 1 << 1, YEAR = 1 << 2, DAY = 1 << 3, HOUR = 1 << 10, MINUTE = 1 << 11;
        col.type = ESQL_INTERVAL;
        // Intervals of years and months form a class of their own, because a month has no fixed
        // number of days. The last field is MONTH even for years alone.
        if (range != 0x7fff && !(range & ~(YEAR | MONTH)))
            col.length = int16_t(((range & YEAR ? ESQL_TU_YEAR : ESQL_TU_MONTH) << 4) | ESQL_TU_MONTH);
        else {
            // The largest permitted field starts the qualifier; an unrestricted interval, or one
            // that mixes months with days, starts at DAY.
            int start = range == 0x7fff || (range & (YEAR | MONTH | DAY)) ? ESQL_TU_DAY
                        : range & HOUR                                  ? ESQL_TU_HOUR
                        : range & MINUTE                                ? ESQL_TU_MINUTE
                                                                        : ESQL_TU_SECOND;
            col.length = int16_t((start << 4) | fractions(precision == 0xffff ? 0 : precision));
        }
        break;
    }
    case OID_BYTEA: col.type = ESQL_BYTE; col.length = kTextLength; break;
    // esqlDescribe drops this column when it is the only one.
    case OID_VOID: col.type = ESQL_NULL; col.length = 0; break;
    default: col.type = ESQL_TEXT; col.length = kTextLength; break;
    }
    return col;
}

// The pointer stays valid until this entry is erased, since a std::map does not move its elements.
// A null name is looked up as the empty one.
Statement* findStatement(Connection* c, const char* name) {
    auto it = c->statements.find(name ? name : "");
    return it == c->statements.end() ? nullptr : &it->second;
}

// Frees the server's side only; the caller erases the map entry. On a busy or broken session the
// DEALLOCATE is left out. SQLCODE is not touched.
void dropStatement(Connection* c, Statement& s) {
    if (s.prepared && !c->busy && PQstatus(c->pg) == CONNECTION_OK) {
        std::string q = "DEALLOCATE \"" + s.server_name + "\"";
        bool intrans = PQtransactionStatus(c->pg) == PQTRANS_INTRANS;
        // Keeps a failing DEALLOCATE from aborting the caller's transaction. The name differs from
        // that of guarded(), so the two savepoints cannot be confused.
        if (intrans) PQclear(PQexec(c->pg, "SAVEPOINT esql_free"));
        PGresult* r = PQexec(c->pg, q.c_str());
        bool good = resultOk(r);
        PQclear(r);
        if (intrans) PQclear(PQexec(c->pg, good ? "RELEASE SAVEPOINT esql_free"
                                                : "ROLLBACK TO SAVEPOINT esql_free; RELEASE SAVEPOINT esql_free"));
    }
}

// Prepares the statement again on a session that has forgotten it; true when it is there.
bool onServer(Connection* c, Statement& s) {
    // Serves the first preparation too: esqlPrepare hands over a statement marked as not prepared.
    if (s.prepared) return true;
    PGresult* r = guarded(c, [&] { return PQsendPrepare(c->pg, s.server_name.c_str(), s.text.c_str(), 0, nullptr) != 0; });
    if (!r) return false;
    PQclear(r);
    s.prepared = true;
    return true;
}

// Does not touch gConnections or gCurrent, so callers must take the pointer out of both.
void closeConnection(Connection* c) {
    for (auto& [name, k] : c->cursors) PQclear(k.result);
    if (c->pg) PQfinish(c->pg);
    delete c;
}

// ---- numbers, dates and times from the server's texts ----

bool parseDecimal(const char* text, EsqlDecimal* d) {
    // The value is 0.DIGITS times 10 to dec_exp: "-120.50" gives sign 0, digits 1205 and exponent
    // 3, and "0.05" gives digit 5 and exponent -1.
    memset(d, 0, sizeof *d);
    d->dec_pos = 1;
    const char* p = text;
    while (*p == ' ' || *p == '$') ++p;
    // A currency sign may stand on either side of the sign, as in "-$1,234.50".
    if (*p == '-' || *p == '+') d->dec_pos = *p++ == '-' ? 0 : 1;
    while (*p == '$') ++p;
    std::string digits;
    int exp = 0;
    bool point = false, any = false;
    for (; *p; ++p) {
        if (*p == ',') continue;
        if (*p == '.' && !point) {
            point = true;
            continue;
        }
        if (!isdigit(static_cast<unsigned char>(*p))) break;
        any = true;
        // Leading zeros are not stored; those behind the point lower the exponent instead.
        if (digits.empty() && *p == '0') {
            if (point) --exp;
            continue;
        }
        digits += *p;
        if (!point) ++exp;
    }
    // Rejects texts without a digit, such as NaN, and those with anything left over, such as an
    // exponent.
    if (!any || *p) return false;
    while (!digits.empty() && digits.size() > size_t(exp > 0 ? exp : 0) && digits.back() == '0') digits.pop_back();
    // Zero has one form: no digits, exponent 0 and a positive sign, even for "-0.00".
    if (digits.empty()) {
        exp = 0;
        d->dec_pos = 1;
    }
    // Surplus digits are cut without rounding. The exponent was counted before, so the magnitude
    // stays right.
    if (digits.size() > 64) digits.resize(64);
    d->dec_exp = int16_t(exp);
    d->dec_ndgts = int16_t(digits.size());
    memcpy(d->dec_dgts, digits.data(), digits.size());
    return true;
}

// Days from 1970-01-01 of a civil date.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is taken to start in March, so January and February belong to the year before and a
    // leap day falls at its end.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps the year within the era between 0 and 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 1899-12-31 the sum is 584388 + 109512 - 719468 = -25568.
    return era * 146097 + int64_t(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    // Reverses daysFromCivil by the same March-based count, and the last step moves January and
    // February back into the following year.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(int64_t(yoe) + era * 400 + (m <= 2));
}

// Day numbers count from 1899-12-31.
const int64_t kDayZero = daysFromCivil(1899, 12, 31);

// Returns units of 1/100000 second: ".5" gives 50000, and ".123456" gives 12345 because digits
// past the fifth are dropped. Without a point it is 0.
int32_t fractionOf(const char* p) {
    int32_t f = 0;
    int n = 0;
    if (*p == '.')
        for (++p; isdigit(static_cast<unsigned char>(*p)); ++p)
            if (n < 5) f = f * 10 + (*p - '0'), ++n;
    while (n++ < 5) f *= 10;
    return f;
}

bool parseDatetime(const char* text, int16_t qual, bool time_only, EsqlDatetime* t) {
    memset(t, 0, sizeof *t);
    t->dt_qual = qual;
    // Parts missing from the text keep these values, so a plain time gets month 1 and day 1.
    int y = 0, mo = 1, d = 1, h = 0, mi = 0, s = 0, n = 0;
    const char* p = text;
    if (!time_only) {
        // %n stores the number of characters read but is not counted in the return value, hence
        // the comparison with 3.
        if (sscanf(p, "%d-%d-%d%n", &y, &mo, &d, &n) != 3) return false;
        p += n;
        if (*p == ' ') ++p;
    }
    // A date without a time leaves the time fields at zero. Whatever follows the fraction, such as
    // a zone offset, is not read.
    if (*p && sscanf(p, "%d:%d:%d%n", &h, &mi, &s, &n) == 3) {
        p += n;
        t->fraction = fractionOf(p);
    }
    t->year = int16_t(y), t->month = int16_t(mo), t->day = int16_t(d);
    t->hour = int16_t(h), t->minute = int16_t(mi), t->second = int16_t(s);
    return true;
}

// An interval in ISO 8601 form ("P1Y2M3DT4H5M6.5S"), fitted to the qualifier.
bool parseInterval(const char* text, int16_t qual, EsqlInterval* v) {
    memset(v, 0, sizeof *v);
    v->in_qual = qual;
    const char* p = text;
    if (*p++ != 'P') return false;
    double years = 0, months = 0, days = 0, seconds = 0;
    bool time = false;
    while (*p) {
        if (*p == 'T') {
            time = true;
            ++p;
            continue;
        }
        char* end = nullptr;
        // A sign may stand before each number, so "P1DT-2H" is one day less two hours.
        double x = strtod(p, &end);
        if (end == p || !*end) return false;
        switch (*end) {
        case 'Y': years += x; break;
        // M means months before the T and minutes after it.
        case 'M': (time ? seconds += x * 60 : months += x); break;
        case 'W': days += 7 * x; break;
        case 'D': days += x; break;
        case 'H': seconds += x * 3600; break;
        case 'S': seconds += x; break;
        default: return false;
        }
        p = end + 1;
    }
    int start = (qual >> 4) & 0xf;
    // A qualifier that ends at MONTH or earlier keeps whole months; any days or seconds in the
    // text are dropped.
    if (start <= ESQL_TU_MONTH && (qual & 0xf) <= ESQL_TU_MONTH) {
        double total = years * 12 + months;
        v->negative = total < 0;
        v->months = int64_t(std::llround(std::fabs(total)));
    } else {
        // Within days and seconds a year counts 360 days and a month 30: "P1M2DT3H" is 32 days and
        // 10800 seconds, 2775600 seconds in all.
        double total = (years * 360 + months * 30 + days) * 86400 + seconds;
        v->negative = total < 0;
        total = std::fabs(total);
        // The unit is 1/100000 second. Rounding happens before the split, so 0.999999 seconds
        // carries over to 1 second and fraction 0.
        int64_t hundredths = std::llround(total * 100000);
        v->seconds = hundredths / 100000;
        v->fraction = int32_t(hundredths % 100000);
    }
    return true;
}

int fieldWidth(int field) { return field == ESQL_TU_YEAR ? 4 : 2; }

// Field codes go up by 2 from YEAR to SECOND. YEAR to SECOND takes 4 + 5 * 3 = 19 characters, and
// three fraction digits add a point and 3 more, giving 23.
int datetimeWidth(int qual) {
    int start = (qual >> 4) & 0xf, end = qual & 0xf, w = 0;
    for (int f = start; f <= ESQL_TU_SECOND && f <= end; f += 2) w += fieldWidth(f) + (w ? 1 : 0);
    if (end > ESQL_TU_SECOND) w += 1 + end - ESQL_TU_SECOND;
    return w;
}

// The fraction has five digits with leading zeros, of which the first ones are shown: 12345 at
// SECOND + 3 gives ".123".
void appendFraction(std::string& out, int end, int32_t fraction) {
    if (end <= ESQL_TU_SECOND) return;
    char buf[8];
    snprintf(buf, sizeof buf, "%05d", fraction);
    out += '.';
    out.append(buf, size_t(end - ESQL_TU_SECOND));
}

}  // namespace

// ---- statements ----

int32_t esqlConnect(const char* db, const char* name, const char* user, const char* password, int concurrent) {
    // The name is the key for all later switching, so it must be present and unused; the entry
    // already holding it is left untouched.
    if (!name || !*name) {
        status(ESQL_E_NO_CONNECTION);
        return SQLCODE;
    }
    if (gConnections.count(name)) {
        status(ESQL_E_NAME_IN_USE, name);
        return SQLCODE;
    }
    std::string text = db ? db : "", dbname, server;
    // "stock@db1" gives database stock on host db1, and "stock" gives no host. In "@db1" the
    // database name is empty and becomes "postgres" below.
    size_t at = text.find('@');
    dbname = text.substr(0, at);
    if (at != std::string::npos) server = text.substr(at + 1);
    std::vector<const char*> keys, values;
    // Empty values are left out, so that libpq applies its own defaults. The arrays hold pointers
    // only, so the strings must outlive the connect call.
    auto add = [&](const char* k, const char* v) {
        if (v && *v) keys.push_back(k), values.push_back(v);
    };
    add("dbname", dbname.empty() ? "postgres" : dbname.c_str());
    add("host", server.c_str());
    add("user", user);
    add("password", password);
    add("application_name", name);
    keys.push_back(nullptr), values.push_back(nullptr);
    // The last argument 0 keeps libpq from expanding the database name as a whole connection
    // string.
    PGconn* pg = PQconnectdbParams(keys.data(), values.data(), 0);
    if (PQstatus(pg) != CONNECTION_OK) {
        // Copied now, because PQfinish frees the message together with the connection.
        std::string m = PQerrorMessage(pg);
        // A failed connect offers no result with a SQLSTATE, so the class is taken from the
        // English wording. The test for a missing role comes first, because that message is a
        // logon error.
        int32_t code = m.find("password authentication failed") != std::string::npos ||
                               (m.find("role") != std::string::npos && m.find("does not exist") != std::string::npos)
                           ? ESQL_E_LOGON
                       : m.find("database") != std::string::npos && m.find("does not exist") != std::string::npos
                           ? ESQL_E_NO_DATABASE
                           : ESQL_E_SERVER_DOWN;
        while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
        // What follows the last "FATAL:" is the server's own reason, without the host and port
        // that libpq puts before it.
        size_t cut = m.rfind("FATAL:");
        PQfinish(pg);
        status(code, cut == std::string::npos ? m.c_str() : m.c_str() + cut + 6);
        return SQLCODE;
    }
    // The conversions in esqlFetch depend on these styles: parseDatetime reads year-month-day and
    // parseInterval reads the ISO 8601 form.
    static const char kStyles[] = "SET DateStyle = 'ISO, YMD'; SET IntervalStyle = 'iso_8601'; "
                                  "SET client_min_messages = 'error'";
    PQclear(PQexec(pg, kStyles));
    auto* c = new Connection;
    c->own["styles"] = kStyles;
    c->name = name;
    c->pg = pg;
    c->concurrent = concurrent != 0;
    gConnections[name] = c;
    // A new connection becomes the current one at once; on failure the former current one stays.
    gCurrent = c;
    ok();
    return 0;
}

int32_t esqlSetConnection(const char* name) {
    auto it = gConnections.find(name ? name : "");
    if (it == gConnections.end()) {
        // The current connection is kept when the name is unknown, so later calls still go to the
        // former session.
        status(ESQL_E_NO_CONNECTION, name ? name : "");
        return SQLCODE;
    }
    gCurrent = it->second;
    ok();
    return 0;
}

int32_t esqlDisconnectCurrent() {
    Connection* c = current();
    if (!c) return SQLCODE;
    // Erased by its own name first, since closeConnection deletes the object that holds it.
    gConnections.erase(c->name);
    closeConnection(c);
    gCurrent = nullptr;
    ok();
    return 0;
}

void esqlDisconnectAll() {
    for (auto& [name, c] : gConnections) closeConnection(c);
    gConnections.clear();
    gCurrent = nullptr;
}

int32_t esqlDiagConnectionName(char* out, int size) {
    // Without a current connection the name is empty; that is no error.
    if (out && size > 0) snprintf(out, size_t(size), "%s", gCurrent ? gCurrent->name.c_str() : "");
    ok();
    return 0;
}

int32_t esqlSetIsolation(const char* level) {
    Connection* c = current();
    if (!c) return SQLCODE;
    std::string l = lower(level ? level : "");
    // The SQL takes one of these fixed texts and not the caller's string. PostgreSQL treats READ
    // UNCOMMITTED like READ COMMITTED.
    const char* pg = l == "dirty read"                                 ? "READ UNCOMMITTED"
                     : l == "committed read" || l == "cursor stability" ? "READ COMMITTED"
                     : l == "repeatable read"                           ? "REPEATABLE READ"
                                                                        : nullptr;
    if (!pg) {
        status(ESQL_E_SYNTAX, level ? level : "");
        return SQLCODE;
    }
    std::string q = std::string("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL ") + pg;
    // Remembered only after the server took it, so that a later reset does not replay a failing
    // command.
    if (simple(c, q.c_str())) c->own["isolation"] = q;
    return SQLCODE;
}

int32_t esqlSetLockMode(int32_t wait) {
    Connection* c = current();
    if (!c) return SQLCODE;
    // The wait is given in seconds and the server counts milliseconds: 5 becomes 5000. A negative
    // wait becomes 0, which switches the time-out off.
    char q[64];
    // Not waiting is a time-out as short as the server takes.
    snprintf(q, sizeof q, "SET lock_timeout = %d", wait == 0 ? 1 : wait < 0 ? 0 : wait * 1000);
    if (simple(c, q)) c->own["lock"] = q;
    return SQLCODE;
}

namespace {
// What DISCARD ALL does, as statements that may run in one round trip with others (DISCARD ALL
// itself must run alone, outside any transaction block).
const char kDiscardAll[] = "CLOSE ALL; SET SESSION AUTHORIZATION DEFAULT; RESET ALL; DEALLOCATE ALL; UNLISTEN *; "
                           "SELECT pg_advisory_unlock_all(); DISCARD PLANS; DISCARD TEMP; DISCARD SEQUENCES";

// Runs sql, then checks that the session runs as the user it connected as, neither a role nor
// another session authorization.
bool asOwnUser(Connection* c, const std::string& sql) {
    // Everything goes out as one request. An error stops the run before the last SELECT, so a
    // single row as the final result also proves that the statements before it went through.
    if (!PQsendQuery(c->pg, (sql + "; SELECT session_user, current_user").c_str())) {
        failure(c, nullptr);
        return false;
    }
    PGresult* r = answer(c);
    const char* user = PQuser(c->pg);
    // Both names must equal the connecting user: session_user shows a changed session
    // authorization, current_user a role set on top.
    bool same = r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && user &&
                strcmp(PQgetvalue(r, 0, 0), user) == 0 && strcmp(PQgetvalue(r, 0, 1), user) == 0;
    if (!same) failure(c, r);
    if (!same && sqlca.sqlcode == 0) status(ESQL_E_CONNECTION_BROKEN, "the session does not run as its own user");
    PQclear(r);
    return same;
}
}  // namespace

int32_t esqlSessionReset(const char* settings, int whole) {
    Connection* c = current();
    if (!c) return SQLCODE;
    // A request still running is cancelled and read out first, as the session takes no other until
    // then.
    if (whole && c->busy) sqlbreak();
    // In an aborted transaction the server would refuse the settings, so the light reset is
    // skipped and reports success.
    if (!whole && !c->busy && PQtransactionStatus(c->pg) == PQTRANS_INERROR) {
        ok();
        return 0;
    }
    std::string q = !whole ? "RESET ALL" : PQtransactionStatus(c->pg) != PQTRANS_IDLE ? "ROLLBACK; " : "";
    if (whole) q += kDiscardAll;
    // The order matters: the reset wipes the settings, the layer's own come back, and the caller's
    // follow last so that they win.
    for (const auto& [kind, text] : c->own) q += "; " + text;
    if (settings && *settings) q += std::string("; ") + settings;
    if (whole) {
        // The rollback or the discard has ended any transaction, and its savepoint with it.
        c->guarded = false;
        bool done = asOwnUser(c, q);
        // Whatever the answer, the session may have forgotten what was prepared in it.
        for (auto& [name, s] : c->statements) s.prepared = false;
        // The statements are marked before this return too, so the next use of each prepares it
        // again through onServer. Open cursors keep their rows, which lie in client memory.
        if (!done) return SQLCODE;
    } else if (!simple(c, q.c_str())) {
        return SQLCODE;
    }
    ok();
    return 0;
}

int32_t esqlSessionSetting(const char* name, char* out, int size) {
    if (!out || size < 1) return -1;
    out[0] = '\0';
    // libpq knows the parameters that the server reports by itself; others yield null and -1. No
    // request is sent, and SQLCODE stays as it was.
    const char* v = gCurrent && gCurrent->pg && name ? PQparameterStatus(gCurrent->pg, name) : nullptr;
    if (!v) return -1;
    snprintf(out, size_t(size), "%s", v);
    return 0;
}

int32_t esqlPrepare(const char* statement, const char* text) {
    Connection* c = current();
    if (!c) return SQLCODE;
    if (!statement || !text) {
        status(ESQL_E_NO_CURSOR);
        return SQLCODE;
    }
    if (pgresults::isCopy(text)) {
        status(ESQL_E_PRIVILEGE, pgresults::kCopyRefused);
        return SQLCODE;
    }
    // The old statement goes first, so if the new preparation fails the name stands for nothing.
    // Cursors declared on the name use the new statement at their next open.
    if (Statement* old = findStatement(c, statement)) {
        dropStatement(c, *old);
        c->statements.erase(statement);
    }
    std::string sql = text;
    int type = statementType(text);
    if (type == ESQL_STMT_PROCEDURE && !procedureCall(c, text, sql)) {
        status(ESQL_E_SYNTAX, text);
        return SQLCODE;
    }
    Statement s;
    s.type = type;
    s.server_name = "esql_" + std::to_string(++c->serial);
    s.text = sql;
    // Makes onServer send the preparation rather than take it as done.
    s.prepared = false;
    if (!onServer(c, s)) return SQLCODE;
    // Stored after success only, so a name found in the map was accepted by the server at least
    // once.
    c->statements[statement] = s;
    return 0;
}

int32_t esqlDeclare(const char* cursor, const char* statement) {
    Connection* c = current();
    if (!c) return SQLCODE;
    if (!cursor || !findStatement(c, statement)) {
        status(ESQL_E_NO_CURSOR, statement ? statement : "");
        return SQLCODE;
    }
    auto it = c->cursors.find(cursor);
    // Declaring a cursor again closes it; without this the rows of the former result would leak.
    if (it != c->cursors.end()) PQclear(it->second.result);
    c->cursors[cursor] = Cursor{statement, nullptr, 0};
    ok();
    return 0;
}

int32_t esqlDescribe(const char* statement, sqlda** description) {
    Connection* c = current();
    // Cleared before any return, so that a caller does not free or read a stale description after
    // a failure.
    if (description) *description = nullptr;
    if (!c) return SQLCODE;
    Statement* s = findStatement(c, statement);
    if (!s || !description) {
        status(ESQL_E_NO_CURSOR, statement ? statement : "");
        return SQLCODE;
    }
    if (!onServer(c, *s)) return SQLCODE;
    PGresult* r = guarded(c, [&] { return PQsendDescribePrepared(c->pg, s->server_name.c_str()) != 0; });
    if (!r) return SQLCODE;
    s->columns.clear();
    for (int i = 0; i < PQnfields(r); ++i) {
        Column col = describeColumn(PQfname(r, i), PQftype(r, i), PQfmod(r, i));
        // Leaves the statement without columns, so the caller has nothing to bind.
        if (col.oid == OID_VOID && PQnfields(r) == 1) break;  // a function that returns nothing
        s->columns.push_back(col);
    }
    PQclear(r);
    s->described = true;
    // Header, variables and names share one zeroed block, so one free() releases it all. Each name
    // takes its length and a terminator: "id" and "name" need 3 + 5 = 8 bytes.
    size_t n = s->columns.size(), names = 0;
    for (const Column& col : s->columns) names += col.name.size() + 1;
    size_t bytes = sizeof(sqlda) + n * sizeof(EsqlVar) + names;
    auto* block = static_cast<char*>(calloc(1, bytes));
    if (!block) {
        status(ESQL_E_OTHER, "out of memory");
        return SQLCODE;
    }
    auto* d = reinterpret_cast<sqlda*>(block);
    d->sqld = int16_t(n);
    d->sqlvar = reinterpret_cast<EsqlVar*>(block + sizeof(sqlda));
    char* name = block + sizeof(sqlda) + n * sizeof(EsqlVar);
    for (size_t i = 0; i < n; ++i) {
        EsqlVar& v = d->sqlvar[i];
        v.sqltype = s->columns[i].type;
        v.sqllen = s->columns[i].length;
        memcpy(name, s->columns[i].name.c_str(), s->columns[i].name.size() + 1);
        v.sqlname = name;
        name += s->columns[i].name.size() + 1;
    }
    *description = d;
    ok();
    // Success returns the statement type instead of 0, so callers must test for a negative code
    // and not for a non-zero one.
    sqlca.sqlcode = s->type;
    return SQLCODE;
}

int32_t esqlOpen(const char* cursor) {
    Connection* c = current();
    if (!c) return SQLCODE;
    auto it = c->cursors.find(cursor ? cursor : "");
    Statement* s = it == c->cursors.end() ? nullptr : findStatement(c, it->second.statement.c_str());
    if (!s) {
        status(ESQL_E_NO_CURSOR, cursor ? cursor : "");
        return SQLCODE;
    }
    Cursor& k = it->second;
    // Opening again drops the former rows first. If the statement then fails, the cursor counts as
    // closed.
    PQclear(k.result);
    k.result = nullptr;
    k.row = 0;
    if (!onServer(c, *s)) return SQLCODE;
    PGresult* r = guarded(c, [&] {
        // The last argument asks for values in text form, which the conversions in esqlFetch
        // expect.
        return PQsendQueryPrepared(c->pg, s->server_name.c_str(), 0, nullptr, nullptr, nullptr, 0) != 0;
    });
    if (!r) return SQLCODE;
    k.result = r;
    int32_t rows = PQntuples(r);
    sqlca.sqlerrd[0] = gEstimate ? gEstimate(rows) : rows;
    sqlca.sqlerrd[2] = 0;
    return 0;
}

int32_t esqlFetch(const char* cursor, sqlda* d) {
    Connection* c = current();
    if (!c) return SQLCODE;
    auto it = c->cursors.find(cursor ? cursor : "");
    Statement* s = it == c->cursors.end() ? nullptr : findStatement(c, it->second.statement.c_str());
    // Fetching works on the rows held since the open and sends nothing to the server.
    if (!s || !it->second.result || !d) {
        status(ESQL_E_NO_CURSOR, cursor ? cursor : "");
        return SQLCODE;
    }
    Cursor& k = it->second;
    // The position stays at the end, so further fetches give the same answer with the same count.
    if (k.row >= PQntuples(k.result)) {
        status(ESQL_NOTFOUND);
        sqlca.sqlerrd[2] = k.row;
        return SQLCODE;
    }
    // Advances before the conversion, so a row whose value cannot be converted is passed over by
    // the next fetch.
    int row = k.row++;
    int32_t code = 0;
    // Bounded by the caller's sqlda, the result and the description, whichever is shortest.
    for (int i = 0; i < d->sqld && i < PQnfields(k.result) && size_t(i) < s->columns.size(); ++i) {
        EsqlVar& v = d->sqlvar[i];
        const Column& col = s->columns[i];
        bool null = PQgetisnull(k.result, row, i);
        const char* text = PQgetvalue(k.result, row, i);
        int len = PQgetlength(k.result, row, i);
        if (v.sqlind) *v.sqlind = int16_t(null ? -1 : 0);
        // This second indicator is written in the width that its type names, with -1 for null and
        // 0 otherwise.
        if (v.sqlidata) {
            if (v.sqlitype == ESQL_INTEGER) *reinterpret_cast<int32_t*>(v.sqlidata) = null ? -1 : 0;
            else *reinterpret_cast<int16_t*>(v.sqlidata) = int16_t(null ? -1 : 0);
        }
        // A column without a buffer still gets its indicators, which lets a caller test for null
        // alone.
        if (!v.sqldata) continue;
        switch (v.sqltype) {
        case ESQL_CHAR:
        case ESQL_NCHAR:
        case ESQL_VARCHAR:
        case ESQL_NVARCHAR: {
            // sqllen counts the terminator here, as sized by rtypmsize: a slot of 11 takes 10
            // characters.
            int room = v.sqllen > 0 ? v.sqllen - 1 : 0;
            int n = null ? 0 : len < room ? len : room;
            memcpy(v.sqldata, text, size_t(n));
            // Fixed-length values are padded with blanks up to the slot, while varying ones end at
            // their own length.
            if ((v.sqltype == ESQL_CHAR || v.sqltype == ESQL_NCHAR) && !null)
                while (n < room) v.sqldata[n++] = ' ';
            if (v.sqllen > 0) v.sqldata[n] = '\0';
            if (!null && len > room) sqlca.sqlerrd[5] = 1;  // value cut to the slot
            break;
        }
        case ESQL_SMALLINT: {
            // Null has a reserved value in each type: the smallest integer, NaN, dec_pos -1 or a
            // negative qualifier. The text functions below recognise those of decimals, dates,
            // times and intervals.
            int16_t x = null ? INT16_MIN : int16_t(atoi(text));
            memcpy(v.sqldata, &x, sizeof x);
            break;
        }
        case ESQL_INTEGER:
        case ESQL_SERIAL: {
            int32_t x = null ? INT32_MIN : int32_t(strtol(text, nullptr, 10));
            memcpy(v.sqldata, &x, sizeof x);
            break;
        }
        case ESQL_FLOAT: {
            double x = null ? NAN : strtod(text, nullptr);
            memcpy(v.sqldata, &x, sizeof x);
            break;
        }
        case ESQL_SMALLFLOAT: {
            float x = null ? NAN : strtof(text, nullptr);
            memcpy(v.sqldata, &x, sizeof x);
            break;
        }
        case ESQL_DECIMAL:
        case ESQL_MONEY: {
            EsqlDecimal x;
            if (null) {
                memset(&x, 0, sizeof x);
                x.dec_pos = -1;
            } else if (!parseDecimal(text, &x)) {
                // The loop goes on, so the remaining columns are still delivered; the code is
                // reported after the row.
                code = ESQL_E_CONVERSION;
            }
            memcpy(v.sqldata, &x, sizeof x);
            break;
        }
        case ESQL_DATE: {
            int32_t x = INT32_MIN;
            int y, m, dd;
            if (!null) {
                // Day 0 is 1899-12-31, so 1900-01-01 becomes 1.
                if (sscanf(text, "%d-%d-%d", &y, &m, &dd) == 3) x = int32_t(daysFromCivil(y, unsigned(m), unsigned(dd)) - kDayZero);
                else code = ESQL_E_DATE;
            }
            memcpy(v.sqldata, &x, sizeof x);
            break;
        }
        case ESQL_DATETIME: {
            EsqlDatetime x{};
            if (null) x.dt_qual = -1;
            else if (!parseDatetime(text, col.length, col.oid == OID_TIME, &x)) code = ESQL_E_DATE;
            memcpy(v.sqldata, &x, sizeof x);
            break;
        }
        case ESQL_INTERVAL: {
            EsqlInterval x{};
            if (null) x.in_qual = -1;
            else if (!parseInterval(text, col.length, &x)) code = ESQL_E_DATE;
            memcpy(v.sqldata, &x, sizeof x);
            break;
        }
        case ESQL_TEXT:
        case ESQL_BYTE: {
            auto* loc = reinterpret_cast<loc_t*>(v.sqldata);
            loc->loc_indicator = null ? -1 : 0;
            loc->loc_status = 0;
            loc->loc_size = 0;
            // For a null neither the file nor the buffer is touched; the indicator carries the
            // answer.
            if (null) break;
            unsigned char* raw = nullptr;
            size_t n = size_t(len);
            const char* bytes = text;
            // Binary values arrive as escaped text. The decoded copy has its own length and has to
            // be released with PQfreemem.
            if (col.oid == OID_BYTEA) {
                raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
                bytes = reinterpret_cast<const char*>(raw);
            }
            if (loc->loc_loctype == ESQL_LOC_FNAME && loc->loc_fname) {
                // The file is emptied for each value unless the caller asked to append.
                int flags = O_WRONLY | O_CREAT | (loc->loc_oflags & ESQL_LOC_APPEND ? O_APPEND : O_TRUNC);
                int fd = open(loc->loc_fname, flags, 0644);
                if (fd < 0 || write(fd, bytes, n) != ssize_t(n)) code = ESQL_E_OTHER;
                if (fd >= 0) close(fd);
                loc->loc_size = int32_t(n);
            } else if (loc->loc_buffer && loc->loc_bufsize > 0) {
                size_t room = size_t(loc->loc_bufsize);
                // A value longer than the buffer is cut and loc_status set to -1. loc_size is the
                // number of bytes stored; no terminator is added.
                if (n > room) {
                    n = room;
                    loc->loc_status = -1;
                }
                memcpy(loc->loc_buffer, bytes, n);
                loc->loc_size = int32_t(n);
            }
            if (raw) PQfreemem(raw);
            break;
        }
        default: break;
        }
    }
    // With several failing columns the code of the last one is reported.
    if (code) {
        status(code, cursor);
        return SQLCODE;
    }
    ok();
    sqlca.sqlerrd[2] = k.row;
    return 0;
}

int32_t esqlClose(const char* cursor) {
    Connection* c = current();
    if (!c) return SQLCODE;
    auto it = c->cursors.find(cursor ? cursor : "");
    if (it == c->cursors.end() || !it->second.result) {
        status(ESQL_E_NO_CURSOR, cursor ? cursor : "");
        return SQLCODE;
    }
    // The cursor stays declared and may be opened again. Closing one that is not open is an error.
    PQclear(it->second.result);
    it->second.result = nullptr;
    ok();
    return 0;
}

int32_t esqlFree(const char* name) {
    Connection* c = current();
    if (!c) return SQLCODE;
    std::string n = name ? name : "";
    // Cursors and statements are freed by the same call. A cursor goes first, so a statement of
    // the same name needs a second call.
    auto k = c->cursors.find(n);
    if (k != c->cursors.end()) {
        PQclear(k->second.result);
        c->cursors.erase(k);
        ok();
        return 0;
    }
    if (Statement* s = findStatement(c, n.c_str())) {
        dropStatement(c, *s);
        c->statements.erase(n);
        ok();
        return 0;
    }
    status(ESQL_E_NO_CURSOR, n.c_str());
    return SQLCODE;
}

int32_t esqlExecute(const char* statement) {
    Connection* c = current();
    if (!c) return SQLCODE;
    Statement* s = findStatement(c, statement);
    if (!s) {
        status(ESQL_E_NO_CURSOR, statement ? statement : "");
        return SQLCODE;
    }
    if (!onServer(c, *s)) return SQLCODE;
    PGresult* r = guarded(c, [&] {
        return PQsendQueryPrepared(c->pg, s->server_name.c_str(), 0, nullptr, nullptr, nullptr, 0) != 0;
    });
    if (!r) return SQLCODE;
    const char* n = PQcmdTuples(r);
    // PQcmdTuples gives the affected rows as text, "3" after an insert of three. It is empty for
    // commands without a count, and the number of returned rows is used instead.
    sqlca.sqlerrd[2] = n && *n ? int32_t(atol(n)) : PQntuples(r);
    PQclear(r);
    return 0;
}

int32_t esqlBeginWork() {
    Connection* c = current();
    if (!c) return SQLCODE;
    // A busy session passes this test and is refused by simple() with ESQL_E_BUSY.
    if (!c->busy && PQtransactionStatus(c->pg) != PQTRANS_IDLE) {
        status(ESQL_E_IN_TRANSACTION);
        return SQLCODE;
    }
    simple(c, "BEGIN");
    return SQLCODE;
}

namespace {
// Shared by commit and rollback. The checks run from busy to idle to unknown, so the caller learns
// why no transaction could be ended.
int32_t endWork(bool commit) {
    Connection* c = current();
    if (!c) return SQLCODE;
    if (c->busy) {
        status(ESQL_E_BUSY);
        return SQLCODE;
    }
    PGTransactionStatusType t = PQtransactionStatus(c->pg);
    if (t == PQTRANS_IDLE) {
        status(ESQL_E_NO_TRANSACTION);
        return SQLCODE;
    }
    if (t == PQTRANS_UNKNOWN) {
        status(ESQL_E_CONNECTION_BROKEN);
        return SQLCODE;
    }
    // The server answers the COMMIT of an aborted transaction by rolling back without an error.
    // The rollback is made explicit here, and the code is set after simple(), which would
    // otherwise leave 0.
    if (t == PQTRANS_INERROR && commit) {
        simple(c, "ROLLBACK");
        status(ESQL_E_TRANSACTION_ABORTED);
        return SQLCODE;
    }
    simple(c, commit ? "COMMIT" : "ROLLBACK");
    return SQLCODE;
}
}  // namespace

int32_t esqlCommitWork() { return endWork(true); }
int32_t esqlRollbackWork() { return endWork(false); }

// ---- functions ----

int sqldone() { return gCurrent && gCurrent->busy ? ESQL_E_BUSY : 0; }

// Returns 0 when nothing is running. Otherwise it cancels the request and makes the session usable
// again; the caller's transaction stays open where a savepoint guarded the statement.
int sqlbreak() {
    Connection* c = gCurrent;
    if (!c || !c->busy) return 0;
    int rc = 0;
    if (PGcancel* k = PQgetCancel(c->pg)) {
        char err[256];
        // The cancel is a mere request over a separate connection; the statement may still finish
        // normally, so its answer is read in either case.
        if (!PQcancel(k, err, sizeof err)) rc = -1;
        PQfreeCancel(k);
    } else {
        rc = -1;
    }
    // Read the interrupted request's answer so that the session takes requests again.
    pgresults::drain(c->pg);
    c->busy = false;
    // Finishes what guarded() could not after the jump. The statement's effects are undone even if
    // it had completed before the cancel arrived.
    if (c->guarded && PQstatus(c->pg) == CONNECTION_OK) {
        PQclear(PQexec(c->pg, "ROLLBACK TO SAVEPOINT esql_statement; RELEASE SAVEPOINT esql_statement"));
        c->guarded = false;
    }
    return PQstatus(c->pg) == CONNECTION_OK ? rc : -1;
}

int rgetlmsg(int32_t code, char* text, int size, int* length) {
    static const struct { int32_t code; const char* text; } table[] = {
        {ESQL_E_SYNTAX, "A syntax error has occurred."},
        {ESQL_E_NO_TABLE, "The specified table is not in the database."},
        {ESQL_E_NO_COLUMN, "Column not found in any table in the query."},
        {ESQL_E_NO_TRANSACTION, "Not in transaction."},
        {ESQL_E_DUPLICATE, "Unique constraint violated."},
        {ESQL_E_PRIVILEGE, "No permission for the requested operation."},
        {ESQL_E_NO_DATABASE, "Database not found or no system permission."},
        {ESQL_E_LOCKED, "Could not get a lock: the object is locked by another user."},
        {ESQL_E_NOT_NULL, "Cannot insert a null into a column that does not allow nulls."},
        {ESQL_E_NO_CURSOR, "Cursor or statement not available."},
        {ESQL_E_BUSY, "The server is processing a request."},
        {ESQL_E_TRANSACTION_ABORTED, "The transaction was aborted."},
        {ESQL_E_IN_TRANSACTION, "Already in transaction."},
        {ESQL_E_NO_ROUTINE, "Routine can not be resolved."},
        {ESQL_E_REFERENCE, "Missing key in referenced table for referential constraint."},
        {ESQL_E_SERVER_DOWN, "Attempt to connect to the database server failed."},
        {ESQL_E_LOGON, "Incorrect password or user is not known on the database server."},
        {ESQL_E_CONVERSION, "Value conversion error."},
        {ESQL_E_DIVIDE, "An attempt was made to divide by zero."},
        {ESQL_E_DATE, "A date or time value is not valid."},
        {ESQL_E_TOO_LONG, "Value exceeds the column's length."},
        {ESQL_E_NAME_IN_USE, "Connection name in use."},
        {ESQL_E_NO_CONNECTION, "Connection does not exist."},
        {ESQL_E_INTERRUPTED, "Statement interrupted by user."},
        {ESQL_E_CONNECTION_BROKEN, "Network connection is broken."},
        {ESQL_E_OTHER, "The database server reported an error."},
    };
    for (const auto& e : table)
        if (e.code == code) {
            int n = snprintf(text, size_t(size > 0 ? size : 0), "%s", e.text);
            // snprintf returns the full length, so a cut text is reported with the stored length:
            // 9 for a buffer of 10.
            if (length) *length = n < size ? n : size - 1;
            return 0;
        }
    // An unknown code gives an empty text, length 0 and -1.
    if (length) *length = 0;
    if (text && size > 0) text[0] = '\0';
    return -1;
}

// Bytes that a fetched value takes in memory; character types need one more for the terminator. A
// type without a slot gives 0.
int rtypmsize(int type, int length) {
    switch (type) {
    case ESQL_CHAR:
    case ESQL_NCHAR: return length + 1;
    case ESQL_VARCHAR:
    case ESQL_NVARCHAR: return (length & 0xff) + 1;  // the maximum lies in the low byte
    case ESQL_SMALLINT: return int(sizeof(int16_t));
    case ESQL_INTEGER:
    case ESQL_SERIAL:
    case ESQL_DATE: return int(sizeof(int32_t));
    case ESQL_FLOAT: return int(sizeof(double));
    case ESQL_SMALLFLOAT: return int(sizeof(float));
    case ESQL_DECIMAL:
    case ESQL_MONEY: return int(sizeof(EsqlDecimal));
    case ESQL_DATETIME: return int(sizeof(EsqlDatetime));
    case ESQL_INTERVAL: return int(sizeof(EsqlInterval));
    case ESQL_BYTE:
    case ESQL_TEXT: return int(sizeof(loc_t));
    default: return 0;
    }
}

// Characters needed to print a value: 6 for "-32768" and 11 for "-2147483648".
int rtypwidth(int type, int length) {
    switch (type) {
    case ESQL_CHAR:
    case ESQL_NCHAR:
    case ESQL_VARCHAR:
    case ESQL_NVARCHAR:
    case ESQL_BYTE:
    case ESQL_TEXT: return length;
    case ESQL_SMALLINT: return 6;
    case ESQL_INTEGER:
    case ESQL_SERIAL: return 11;
    case ESQL_FLOAT: return 24;
    case ESQL_SMALLFLOAT: return 14;
    case ESQL_DECIMAL:
    case ESQL_MONEY: {
        int precision = (length >> 8) & 0xff;
        // The 3 leaves room for a sign, a point and a zero before it: "-0.05" needs 5 places at
        // precision 2. An unstated precision counts as 16.
        return (precision ? precision : 16) + 3;
    }
    case ESQL_DATE: return 10;
    case ESQL_DATETIME: return datetimeWidth(length);
    // The extra places hold a sign and a first field that may be longer than its usual width, as
    // intoasc prints it in full.
    case ESQL_INTERVAL: return datetimeWidth(length) + 10;
    default: return 0;
    }
}

int rtypalign(int offset, int type) {
    int a = 1;
    switch (type) {
    case ESQL_SMALLINT: a = alignof(int16_t); break;
    case ESQL_INTEGER:
    case ESQL_SERIAL:
    case ESQL_DATE:
    case ESQL_SMALLFLOAT: a = alignof(int32_t); break;
    case ESQL_FLOAT: a = alignof(double); break;
    case ESQL_DECIMAL:
    case ESQL_MONEY: a = alignof(EsqlDecimal); break;
    case ESQL_DATETIME: a = alignof(EsqlDatetime); break;
    case ESQL_INTERVAL: a = alignof(EsqlInterval); break;
    case ESQL_BYTE:
    case ESQL_TEXT: a = alignof(loc_t); break;
    default: break;
    }
    // Rounds up to the next multiple of the alignment: offset 5 with alignment 4 gives (5 + 3) / 4
    // * 4 = 8.
    return (offset + a - 1) / a * a;
}

int dectoasc(EsqlDecimal* value, char* text, int length, int right) {
    if (!text || length <= 0) return -1;
    // The field is filled with blanks and not terminated, so callers must go by the length. A null
    // value leaves it blank.
    memset(text, ' ', size_t(length));
    if (!value || value->dec_pos < 0) return 0;
    std::string digits(value->dec_dgts, size_t(value->dec_ndgts > 0 ? value->dec_ndgts : 0));
    int exp = value->dec_exp;
    std::string whole, frac;
    // An exponent of 0 or less puts zeros behind the point: digit 5 with exponent -1 prints as
    // 0.05.
    if (exp <= 0) {
        whole = "0";
        frac = std::string(size_t(-exp), '0') + digits;
    } else {
        whole = digits.substr(0, size_t(exp));
        // Zeros fill up to the point: digits 12 with exponent 4 print as 1200.
        if (int(whole.size()) < exp) whole += std::string(size_t(exp) - whole.size(), '0');
        if (int(digits.size()) > exp) frac = digits.substr(size_t(exp));
    }
    // Fixes the number of decimals by cutting without rounding, or by adding zeros: 120.5 with 2
    // gives 120.50. A negative count keeps the digits as they are.
    if (right >= 0) {
        if (int(frac.size()) > right) frac.resize(size_t(right));
        else frac += std::string(size_t(right) - frac.size(), '0');
    }
    std::string out = (value->dec_pos == 0 && !digits.empty() ? "-" : "") + whole + (frac.empty() ? "" : "." + frac);
    // A number that does not fit is shown as stars, since a cut one would read as a different
    // value.
    if (int(out.size()) > length) {
        memset(text, '*', size_t(length));
        return -1;
    }
    memcpy(text, out.data(), out.size());
    return 0;
}

int rdatestr(int32_t day, char* text) {
    if (!text) return -1;
    // The reserved null day gives an empty text and counts as success.
    if (day == INT32_MIN) {
        text[0] = '\0';
        return 0;
    }
    int y, m, d;
    civilFromDays(int64_t(day) + kDayZero, y, m, d);
    // The form has four digits for the year, so days outside the years 1 to 9999 are refused.
    if (y < 1 || y > 9999) {
        text[0] = '\0';
        return -1;
    }
    char buf[40];
    snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, d, y);
    // Ten characters and the terminator, so the caller's buffer needs at least 11 bytes. Day 1
    // gives 01/01/1900.
    memcpy(text, buf, 11);
    return 0;
}

int dttoasc(EsqlDatetime* value, char* text) {
    // The buffer's size is not passed in. The longest form, YEAR to five fraction digits, takes 25
    // characters and a terminator.
    if (!text || !value) return -1;
    text[0] = '\0';
    if (value->dt_qual < 0) return 0;
    int start = (value->dt_qual >> 4) & 0xf, end = value->dt_qual & 0xf;
    if (start > ESQL_TU_SECOND || start > end) return -1;
    const int16_t fields[] = {value->year, value->month, value->day, value->hour, value->minute, value->second};
    const char seps[] = {'-', '-', ' ', ':', ':', '.'};
    std::string out;
    for (int f = start; f <= ESQL_TU_SECOND && f <= end; f += 2) {
        char buf[8];
        snprintf(buf, sizeof buf, f == ESQL_TU_YEAR ? "%04d" : "%02d", fields[f / 2]);
        // The separator belongs to the field that follows it, and none stands before the first:
        // YEAR to MINUTE gives 2024-03-05 14:07.
        if (!out.empty()) out += seps[f / 2 - 1];
        out += buf;
    }
    appendFraction(out, end, value->fraction);
    memcpy(text, out.c_str(), out.size() + 1);
    return 0;
}

int intoasc(EsqlInterval* value, char* text) {
    if (!text || !value) return -1;
    text[0] = '\0';
    if (value->in_qual < 0) return 0;
    int start = (value->in_qual >> 4) & 0xf, end = value->in_qual & 0xf;
    if (start > end) return -1;
    std::string out = value->negative ? "-" : "";
    char buf[32];
    if (end <= ESQL_TU_MONTH) {
        // Fourteen months print as 1-02 when the qualifier starts at YEAR and as 14 when it starts
        // at MONTH.
        if (start == ESQL_TU_YEAR) snprintf(buf, sizeof buf, "%lld-%02lld", (long long)(value->months / 12), (long long)(value->months % 12));
        else snprintf(buf, sizeof buf, "%lld", (long long)value->months);
        out += buf;
        memcpy(text, out.c_str(), out.size() + 1);
        return 0;
    }
    int64_t s = value->seconds;
    const int64_t unit[] = {0, 0, 86400, 3600, 60, 1};  // by field / 2
    bool first = true;
    for (int f = start < ESQL_TU_DAY ? ESQL_TU_DAY : start; f <= ESQL_TU_SECOND && f <= end; f += 2) {
        // The first field takes the whole amount and later ones what the field before left: 93784
        // seconds print as 1 02:03:04 from DAY and as 26:03:04 from HOUR.
        int64_t u = unit[f / 2], x = first ? s / u : (s % unit[f / 2 - 1]) / u;
        snprintf(buf, sizeof buf, first ? "%lld" : "%02lld", (long long)x);
        if (!first) out += f == ESQL_TU_HOUR ? ' ' : ':';
        out += buf;
        first = false;
    }
    appendFraction(out, end, value->fraction);
    memcpy(text, out.c_str(), out.size() + 1);
    return 0;
}

// Affects only the estimate in sqlerrd[0] of later opens; passing null brings back the true row
// count.
void esqlRowEstimateSet(int32_t (*estimate)(int32_t rows)) { gEstimate = estimate; }
