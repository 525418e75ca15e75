// The second database binding: connections, errors, statements, transactions and the texts of
// returned rows.
#include "dbcainfx.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include <string>
#include <vector>

#include "config.h"
#include "parsearg.h"
#include "systlog.h"

// Implements a database binding whose operations are handed out through the table at the end. A
// select or procedure call takes a cursor and a slot, declares and opens its statement and fetches
// the first row ahead; each later fetch call turns the waiting row into texts, then fetches the
// next one, and the cursor goes back when the rows end. Modifications and procedure calls open a
// transaction that lasts until commit or rollback. The current connection, the slot table and the
// text buffers are shared by all connections, so statement operations switch to their connection
// first, and returned texts last only until the next row is converted.
char dbString[100];
// The connection the session layer is on, or -1 after a disconnection. dbcaSwitchCnxFunc does
// nothing when asked for this number, so it must change together with the real current connection.
int16_t gDbcaCurrentCnxId = 0;
// Holds the texts of one returned row for every connection. A null pointer also tells
// dbcaOpenConnection that the shared set-up still has to be done.
char* gDbcaRowBuffer = nullptr;
// Room for the names of the files that hold suffixed character columns, 50 bytes for each of
// gDbcaParNumber - 1 names; null when the limit is below 2.
char* gDbcaUrlFile = nullptr;
// Added to the clock when a file name is built, so that two names made within the same second
// differ.
uint16_t gUrlId = 0;
// The cursor that took each slot. The index is the number in the statement names, and the table
// covers all connections, so two cursors in use do not share a name even on different connections.
DbcaCursor* gDbcaInfxSlots[DBCA_INFX_SLOTS];

namespace {

const char* kSrc = "dbcainfx";
// Null when the configuration gives no user. The texts are not copied, so the configuration of the
// first connection must outlive the later ones.
const char* gUser = nullptr;
const char* gPasswd = nullptr;
char gCnxName[8];  // "C" and the identifier (below 512)
// The size of gDbcaRowBuffer, kept because the row conversion computes the end of the buffer from
// it.
size_t gRowBufferSize = 0;

bool tracing() { return (gSystTrace & SYST_TRACE_DBCA) != 0; }

void logMsg(const char* fn, long line, const char* msg) { printErr(stderr, kSrc, fn, line, msg); }

template <class... A>
void logF(const char* fn, long line, const char* format, A... args) {
    // Formats into the shared message buffer, so an earlier message there is lost and no argument
    // may point into it.
    snprintf(gParsHtmlErrorMsg, sizeof gParsHtmlErrorMsg, format, args...);
    printErr(stderr, kSrc, fn, line, gParsHtmlErrorMsg);
}

int16_t traceRc(int16_t rc) {
    if (tracing()) printf("\t returnCode = %d\n", rc);
    return rc;
}

// Gives null for a number out of range, before the connection set exists and for an entry without
// cursors, so callers need only one test.
DbcaConnection* cnxOf(int16_t id) {
    if (!gDbcaConnectionSet || id < 0 || id >= gDbcaMaxConnectionNb) return nullptr;
    DbcaConnection* c = &gDbcaConnectionSet[id];
    return c->cursors ? c : nullptr;
}

// Common opening of the statement operations: connected, then switched to the connection.
bool opening(const char* fn, int16_t cnx_id) {
    // Clears the last error first: the code that dbcaSwitchCnxFunc or the statement sets
    // afterwards then belongs to this operation.
    gDbcaError = DBCA_OK;
    if (!gDbcaBaseConnected) {
        gDbcaError = DBCA_CNX_LOST;
        return false;
    }
    if (dbcaSwitchCnxFunc(cnx_id) != 0) {
        logF(fn, __LINE__, "switch to connection %d failed", cnx_id);
        return false;
    }
    return true;
}

// The description comes from the C allocator and the cursor data from new, hence the two ways of
// freeing. Clearing the handle makes a second call do nothing.
void freeCursorData(DbcaCursor& k) {
    DbcaInfxCursor* x = dbcaInfxCursor(&k);
    if (!x) return;
    free(x->description);
    delete x;
    k.handle = nullptr;
}

// Closes the cursor's statement and frees the description it keeps.
void forgetStatement(DbcaCursor* k) {
    DbcaInfxCursor* x = dbcaInfxCursor(k);
    // dbcaCursorDeclare overwrites the description pointer, so a cursor taken for a new request
    // must lose its old description here or the memory would leak.
    if (!x || !x->description) return;
    dbcaCursorClose(k);
    free(x->description);
    x->description = nullptr;
}

// The release hook closes the statement and frees the slot.
void giveBack(int16_t cnx_id, DbcaCursor* k) { dbcaSelectFreeCursor(cnx_id, k->id); }

// The same as giveBack, since the release hook already closes the statement; the name marks the
// places where a statement may be open.
void closeAndGiveBack(int16_t cnx_id, DbcaCursor* k) { giveBack(cnx_id, k); }

// A declaration failed: the cursor goes back. When the long row arrays ran out, the caller is
// told as for a missing cursor (-2), so that it may free a kept cursor and try once more.
void declareFailed(int16_t cnx_id, DbcaCursor* k, int32_t* cursor_id) {
    DbcaInfxCursor* x = dbcaInfxCursor(k);
    bool short_of_long_rows = x && x->long_rows_short;
    closeAndGiveBack(cnx_id, k);
    *cursor_id = short_of_long_rows ? -2 : -1;
}

// Accepts an optional sign, digits with at most one point and an optional exponent. "-12.5e3",
// ".5" and "5." pass; the empty text, ".", "1e" and "1.2.3" do not. dbcaInfxProcText leaves a
// value unquoted only when this says yes.
bool isNumber(const char* s) {
    if (!s || !*s) return false;
    const char* p = s;
    if (*p == '+' || *p == '-') ++p;
    bool digits = false, point = false;
    for (; *p && *p != 'e' && *p != 'E'; ++p) {
        if (isdigit(static_cast<unsigned char>(*p))) digits = true;
        else if (*p == '.' && !point) point = true;
        else return false;
    }
    if (!digits) return false;
    if (*p) {
        ++p;
        if (*p == '+' || *p == '-') ++p;
        // An exponent needs at least one digit after its optional sign.
        if (!isdigit(static_cast<unsigned char>(*p))) return false;
        while (isdigit(static_cast<unsigned char>(*p))) ++p;
    }
    return *p == '\0';
}

// Doubled quotes keep a value inside '...' only while a backslash is an ordinary character:
// every session sets standard_conforming_strings on, outside any transaction so that no
// rollback undoes it, and a session that does not report it on is refused.
const char kStandardStrings[] = "SET standard_conforming_strings = on";

// A setting that cannot be read counts as off, so an unknown state is refused like a wrong one.
bool infxStandardStringsOn() {
    char value[16];
    return esqlSessionSetting("standard_conforming_strings", value, sizeof value) == 0 && strcmp(value, "on") == 0;
}

bool infxStandardStrings() {
    if (esqlPrepare("scsrequest", kStandardStrings) != 0) return false;
    // The result is kept so that the statement name is freed whether or not the execution
    // succeeds.
    bool set = esqlExecute("scsrequest") == 0;
    esqlFree("scsrequest");
    // The statement succeeding is not enough: the value is read back from the session.
    return set && infxStandardStringsOn();
}

// After a request: the session is put back as a new one would be (whole), or, while one user
// keeps it in a transaction, its settings; standard strings again either way. The current
// connection stays the one it was.
int16_t infxSessionReset(DbcaConnection* cnx, int16_t whole) {
    // Remembered because the reset has to run on its own connection, while the caller goes on with
    // the one it had.
    int16_t current = gDbcaCurrentCnxId;
    bool switched = dbcaSwitchCnxFunc(cnx->id) == 0;
    bool reset = switched && esqlSessionReset(kStandardStrings, whole) == 0;
    if (switched && !reset)
        logMsg("dbcaSessionReset", __LINE__,
               (std::string("the session could not be put back: ") + sqlca.sqlerrm).c_str());
    // Stays false when the switch or the reset failed, so the function returns 0 only for a
    // session that was reset and reads back the setting as on.
    bool on = reset && infxStandardStringsOn();
    if (reset && !on) logMsg("dbcaSessionReset", __LINE__, "the session does not keep standard_conforming_strings on");
    // Nothing to go back to when there was no current connection or when it is the one just reset.
    if (current >= 0 && current != cnx->id) dbcaSwitchCnxFunc(current);
    return on ? 0 : -1;
}

}  // namespace

// Null for a null cursor and for one whose connection has no data yet or has closed; the
// operations test for it before they use the slot or the description.
DbcaInfxCursor* dbcaInfxCursor(DbcaCursor* cursor) {
    return cursor ? static_cast<DbcaInfxCursor*>(cursor->handle) : nullptr;
}

// The handle is attached as the last step of a successful opening, so null also covers a
// connection that never opened.
DbcaInfxConnection* dbcaInfxConnection(int16_t cnx_id) {
    DbcaConnection* c = cnxOf(cnx_id);
    return c ? static_cast<DbcaInfxConnection*>(c->handle) : nullptr;
}

// ---- errors ----

int32_t dbcaInfxErrorClass(int32_t code) {
    // The lists share no code, so the order of the searches does not matter: -908 gives
    // DBCA_CNX_LOST and -107 gives DBCA_LOCKED. A code in no list gives 0, which leaves the
    // caller's own error in place.
    static const int32_t lost[] = {-425, -457, -459, -908, -911, -912, -913, -914, -918, -919,
                                   -921, -930, -932, -934, -935, -955, -1803, -25582};
    static const int32_t locked[] = {-107, -233, -378};
    static const int32_t privilege[] = {-272, -273, -274, -275, -313, -315, -320,
                                        -387, -388, -389, -506, -512, -541};
    static const int32_t logon[] = {-951, -952};
    for (int32_t c : lost) if (c == code) return DBCA_CNX_LOST;
    for (int32_t c : locked) if (c == code) return DBCA_LOCKED;
    for (int32_t c : privilege) if (c == code) return DBCA_PRIVILEGE;
    for (int32_t c : logon) if (c == code) return DBCA_LOGON;
    return 0;
}

// Logs the current SQL error and refines gDbcaError. A fetch that fails with -908 has set
// DBCA_INVALID_OBJECT beforehand and leaves here with DBCA_CNX_LOST; with an unlisted code the
// first value stays. It must follow the failing call directly, since it reads SQLCODE and sqlca.
int dbcaError(const char* src, const char* fn, long line, const char* statement_word) {
    int32_t code = SQLCODE;
    if (int32_t cat = dbcaInfxErrorClass(code)) gDbcaError = cat;
    char text[400];
    int len = 0;
    // Sized for the message text, the 72 bytes allowed for sqlerrm and 256 for the fixed words and
    // the statement name.
    char msg[400 + 72 + 256];
    if (rgetlmsg(code, text, sizeof text, &len) < 0)
        snprintf(msg, sizeof msg, "### ERROR ESQL/C Informix - \tCode : %d - unknown mesg [%s]", code, sqlca.sqlerrm);
    else if (statement_word)
        snprintf(msg, sizeof msg, "### ERROR ESQL/C Informix - \tCode : %d - mesg : %s %s\n\t###\tESQL/C function in error : %s",
                 code, text, sqlca.sqlerrm, statement_word);
    else
        snprintf(msg, sizeof msg, "### ERROR ESQL/C Informix - \tCode : %d - mesg : %s %s", code, text, sqlca.sqlerrm);
    if (tracing()) printf("SQL ERROR in file %s, Func %s, line %d :\n%s\n", src, fn, int(line), msg);
    // Percent signs in the database's text become blanks, so that nothing in the logged message
    // can read as a format directive.
    for (char* p = msg; *p; ++p)
        if (*p == '%') *p = ' ';
    return printErr(stderr, src, fn, line, msg);
}

// ---- connections ----

int16_t dbcaInfxDbString(const GateConfig* cfg, char* out, size_t size) {
    // A name "sales" and a server "srv" give "sales@srv"; the name alone gives "sales" and the
    // server alone "@srv". With neither the result is -1, and a string longer than the buffer
    // gives -2.
    const char* name = cfg->db_name;
    const char* server = cfg->db_server;
    int n;
    if (name[0] && server[0]) n = snprintf(out, size, "%s@%s", name, server);
    else if (name[0]) n = snprintf(out, size, "%s", name);
    else if (server[0]) n = snprintf(out, size, "@%s", server);
    else return -1;
    // A string that does not fit would name another database: refused.
    return n >= 0 && size_t(n) < size ? 0 : -2;
}

// Prepares the cursor data, connects, sets up the session and attaches the connection data last.
// Each failure takes back what this call allocated. The caller must have set the identifier, the
// cursor array and cursor_nb.
int16_t dbcaOpenConnection(const GateConfig* cfg, DbcaConnection* cnx) {
    const char* fn = "dbcaOpenConnection";
    if (tracing())
        printf("=== FUNC dbcaOpenConnection : open a new connection to the database with %d select cursors\n",
               cnx->cursor_nb);
    if (!cfg) {
        logMsg(fn, __LINE__, "invalid connection parameter (parameter)\n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    // Only the opening that finds no row buffer does the shared set-up, and only that one may undo
    // it.
    bool first = gDbcaRowBuffer == nullptr;
    if (first) {
        // What the base connection sets up before its first connection.
        int16_t s = dbcaInfxDbString(cfg, dbString, sizeof dbString);
        if (s == -1) {
            logMsg(fn, __LINE__,
                   "DEFAULT Database Connection is not supported - database and/or server names are mandatory");
            gDbcaError = DBCA_OTHER;
            return -1;
        }
        if (s == -2) {
            logMsg(fn, __LINE__, "database and server names are too long for the database string");
            gDbcaError = DBCA_INTERNAL;
            return -1;
        }
        // An empty user or password becomes null; the password is later passed on only together
        // with a user.
        gUser = cfg->db_user[0] ? cfg->db_user : nullptr;
        gPasswd = cfg->db_password[0] ? cfg->db_password : nullptr;
        for (DbcaCursor*& s2 : gDbcaInfxSlots) s2 = nullptr;
        // Room for the texts of a full ordinary row and a full long row together, since
        // dbcaProcessReturnedRows puts both kinds into this one buffer.
        gRowBufferSize = size_t(gDbcaRowSize) + size_t(gDbcaLongRowSize);
        gDbcaRowBuffer = static_cast<char*>(malloc(gRowBufferSize));
        if (!gDbcaRowBuffer) {
            logF(fn, __LINE__, "malloc of %d bytes for the returned row failed", int(gRowBufferSize));
            gDbcaError = DBCA_ALLOCATION;
            return -1;
        }
        if (gDbcaParNumber >= 2) {
            gDbcaUrlFile = static_cast<char*>(malloc(size_t(gDbcaParNumber - 1) * 50));
            if (!gDbcaUrlFile) {
                logF(fn, __LINE__, "malloc of %d bytes for returned URL failed", (gDbcaParNumber - 1) * 50);
                // Freed and cleared so that the next attempt counts as the first again and repeats
                // the whole set-up.
                free(gDbcaRowBuffer);
                gDbcaRowBuffer = nullptr;
                gDbcaError = DBCA_ALLOCATION;
                return -1;
            }
        }
        totalAlloc += int32_t(gRowBufferSize) + (gDbcaParNumber >= 2 ? (gDbcaParNumber - 1) * 50 : 0);
    }
    // Called on the failures below. A later connection that fails leaves the buffers alone,
    // because the open connections still use them.
    auto undoFirst = [&] {
        if (!first) return;
        free(gDbcaRowBuffer);
        free(gDbcaUrlFile);
        gDbcaRowBuffer = gDbcaUrlFile = nullptr;
    };
    if (tracing()) printf("\t    connection number %d in progress\n", cnx->id);
    snprintf(gCnxName, sizeof gCnxName, "C%d", cnx->id);
    if (tracing()) {
        printf("\t dbString = %s - connection Name = %s\n", dbString, gCnxName);
        printf("\t user = %s\n", gUser ? gUser : "");
    }
    auto* data = new DbcaInfxConnection{0};
    for (int i = 0; i < cnx->cursor_nb; ++i) {
        auto* x = new DbcaInfxCursor;
        // Both vectors get their size once, here. The description keeps pointers to their elements
        // during the fetches, so resizing them while a statement is open would leave those
        // pointers dangling. At least one entry exists even with a limit of 0.
        x->indicators.assign(size_t(gDbcaParNumber > 0 ? gDbcaParNumber : 1), 0);
        x->file_names.assign(size_t(gDbcaParNumber > 0 ? gDbcaParNumber : 1), std::string());
        cnx->cursors[i].handle = x;
    }
    if (esqlConnect(dbString, gCnxName, gUser, gUser ? gPasswd : nullptr, cnx->id != 0) != 0) {
        if (gUser) logF(fn, __LINE__, "connection to database failed with dbString : %s - user : %s", dbString, gUser);
        else logF(fn, __LINE__, "connection to database failed with dbString : %s", dbString);
        // A general code is set only when none is there, and dbcaError then replaces it if SQLCODE
        // belongs to a known class.
        if (!gDbcaError) gDbcaError = DBCA_OTHER;
        dbcaError(kSrc, fn, __LINE__, "CONNECT");
        for (int i = 0; i < cnx->cursor_nb; ++i) freeCursorData(cnx->cursors[i]);
        delete data;
        undoFirst();
        return -1;
    }
    // Connecting has already made this the current connection, so the number is set directly and
    // the statements below need no switch.
    gDbcaCurrentCnxId = cnx->id;
    esqlSetIsolation("DIRTY READ");
    esqlSetLockMode(0);
    if (!infxStandardStrings()) {
        logMsg(fn, __LINE__, "the session does not keep standard_conforming_strings on: no connection is served");
        if (!gDbcaError) gDbcaError = DBCA_OTHER;
        esqlDisconnectCurrent();
        // Without this a later request for the same number would skip the switch and run on no
        // connection.
        gDbcaCurrentCnxId = -1;
        for (int i = 0; i < cnx->cursor_nb; ++i) freeCursorData(cnx->cursors[i]);
        delete data;
        undoFirst();
        return -1;
    }
    // Attached only now, so dbcaInfxConnection does not hand out the data of a connection that was
    // refused.
    cnx->handle = data;
    if (tracing()) printf("\t    open select cursor for connection %d\n", cnx->id);
    return 0;
}

// Frees the memory in every case but talks to the database only when the switch succeeded, so a
// lost connection can still be cleaned up.
void dbcaCloseConnection(DbcaConnection* cnx) {
    const char* fn = "dbcaCloseConnection";
    if (tracing()) printf("=== FUNC dbcaCloseConnection : close a connection to the database\n");
    if (!cnx || !cnx->cursors) return;
    bool switched = dbcaSwitchCnxFunc(cnx->id) == 0;
    if (!switched) logF(fn, __LINE__, "switch to connection %d failed", cnx->id);
    for (int i = 0; i < cnx->cursor_nb; ++i) {
        DbcaCursor& k = cnx->cursors[i];
        // The order matters: closing needs the slot number to build the names, freeing the slot
        // needs the cursor data, and that data goes last.
        if (switched) dbcaCursorClose(&k);
        dbcaFreeCursorId(&k);
        freeCursorData(k);
    }
    if (switched) {
        // Ends any open transaction without keeping its changes before the session goes away.
        esqlRollbackWork();
        if (esqlDisconnectCurrent() != 0) {
            logMsg(fn, __LINE__, "disconnection from database failed");
            dbcaError(kSrc, fn, __LINE__, "DISCONNECT");
        }
        gDbcaCurrentCnxId = -1;
    }
    delete static_cast<DbcaInfxConnection*>(cnx->handle);
    // Cleared so that dbcaInfxConnection gives null for this connection until it is opened again.
    cnx->handle = nullptr;
    if (cnx->id == 0) {
        // The shared connection closes last of all only at the base disconnection: the work
        // buffers go with it.
        free(gDbcaRowBuffer);
        free(gDbcaUrlFile);
        gDbcaRowBuffer = gDbcaUrlFile = nullptr;
    }
}

// Makes a connection the current one. The number is recorded only after the database accepted the
// switch, so a failure leaves the old number and connection together.
int16_t dbcaSwitchCnxFunc(int16_t cnx_id) {
    const char* fn = "dbcaSwitchCnxFunc";
    // The usual case costs no database call. It also relies on the number being -1 after a
    // disconnection, as no valid connection has that number.
    if (cnx_id == gDbcaCurrentCnxId) return 0;
    if (tracing()) {
        char name[64];
        esqlDiagConnectionName(name, sizeof name);
        printf("=== dbcaSwitchCnxFunc : switch from connection %s to connectionId=%d:\n", name, cnx_id);
        printf("                 gDbcaMaxConnectionNb = %d:\n", gDbcaMaxConnectionNb);
    }
    if (cnx_id < 0 || cnx_id >= gDbcaMaxConnectionNb) {
        logMsg(fn, __LINE__, "connection identifier is invalid");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    snprintf(gCnxName, sizeof gCnxName, "C%d", cnx_id);
    if (tracing()) printf("                connection %s\n", gCnxName);
    // The name must be built as in dbcaOpenConnection: connection 3 was opened as "C3" and is
    // found again under it.
    if (esqlSetConnection(gCnxName) != 0) {
        logF(fn, __LINE__, "switch to a database connection failed - connectionId=%d", cnx_id);
        dbcaError(kSrc, fn, __LINE__, "SET CONNECTION");
        if (!gDbcaError) gDbcaError = DBCA_OTHER;
        return -1;
    }
    gDbcaCurrentCnxId = cnx_id;
    return 0;
}

// ---- statement slots ----

int16_t dbcaFreeCursorId(DbcaCursor* cursor) {
    DbcaInfxCursor* x = dbcaInfxCursor(cursor);
    // A cursor without a slot is accepted, so callers may free the slot without testing first.
    if (!x || x->slot < 0) return 0;
    // The table entry is cleared only while it still names this cursor, since another cursor may
    // have taken the slot over.
    if (x->slot < DBCA_INFX_SLOTS && gDbcaInfxSlots[x->slot] == cursor) gDbcaInfxSlots[x->slot] = nullptr;
    x->slot = -1;
    return 0;
}

// The release hook: closes the statement, frees the description and gives up the slot. A cursor
// without a slot still has its description freed, and a second call finds nothing left to do.
void dbcaInfxRelease(int16_t cnx_id, DbcaCursor* cursor) {
    DbcaInfxCursor* x = dbcaInfxCursor(cursor);
    if (!x) return;
    // The statement lives on its connection; the status of the request that ends here stays.
    int16_t current = gDbcaCurrentCnxId;
    // Closing and switching change sqlca, while a caller may still report or test the status of
    // its own statement after giving the cursor back.
    Sqlca saved = sqlca;
    // The statement is closed only when its connection can be reached; the memory and the slot are
    // given up even when it cannot.
    if (x->slot >= 0 && (cnx_id == current || dbcaSwitchCnxFunc(cnx_id) == 0)) {
        dbcaCursorClose(cursor);
        if (current >= 0 && current != cnx_id) dbcaSwitchCnxFunc(current);
    }
    sqlca = saved;
    free(x->description);
    x->description = nullptr;
    // Last, because dbcaCursorClose builds the statement names from the slot number.
    dbcaFreeCursorId(cursor);
}

// Takes the lowest free slot, after giving up one the cursor still holds. With slots 0 and 1 in
// use the result is 2, and the statement becomes "a2i" with cursor "a2". Returns -1 when all slots
// are in use.
int16_t dbcaInfxSlotTake(DbcaCursor* cursor) {
    DbcaInfxCursor* x = dbcaInfxCursor(cursor);
    if (!x) return -1;
    dbcaFreeCursorId(cursor);
    for (int n = 0; n < DBCA_INFX_SLOTS; ++n) {
        DbcaCursor* owner = gDbcaInfxSlots[n];
        // A slot whose cursor was given back is free again.
        if (owner && owner->free_link == nullptr && dbcaInfxCursor(owner) && dbcaInfxCursor(owner)->slot == n)
            continue;
        // The former owner loses its number, or closing it later would close the new owner's
        // statement.
        if (owner && dbcaInfxCursor(owner)) dbcaInfxCursor(owner)->slot = -1;
        gDbcaInfxSlots[n] = cursor;
        x->slot = int16_t(n);
        return int16_t(n);
    }
    return -1;
}

// ---- returned rows ----

void dbcaInfxDecimalTrim(char* field, int length) {
    // The field must have length + 1 bytes, since the terminator may go at index length. For a
    // length of 6, "12.500" becomes "12.5", "12.000" becomes "12", and "125000" stays as it is for
    // want of a point. "12.50" followed by a blank loses the blank but keeps its zero.
    int end = length;
    while (end > 0 && field[end - 1] == ' ') --end;
    // Only a field the number fills whole loses zeros, and only those after the point.
    if (end <= 0 || end != length || !memchr(field, '.', size_t(end))) {
        field[end] = '\0';
        return;
    }
    while (end > 1 && field[end - 1] == '0') --end;
    // A point left with no digits behind it goes too.
    if (end > 1 && field[end - 1] == '.') --end;
    field[end] = '\0';
}

// Writes one pointer for each of the cursor's param_nb parameters, so values must have at least
// that many entries. The pointers lead into the shared row buffer and file name buffer, which the
// next call fills again from the start: the caller must use or copy the texts before then.
int16_t dbcaProcessReturnedRows(DbcaCursor* cursor, char** values) {
    const char* fn = "dbcaProcessReturnedRows";
    if (tracing()) printf("=== FUNC dbcaProcessReturnedRows : process fetched row ===\n");
    auto done = [] {
        if (tracing()) printf("=== FUNC dbcaProcessReturnedRows END ===\n");
        return int16_t(0);
    };
    if (!cursor) return done();
    DbcaInfxCursor* x = dbcaInfxCursor(cursor);
    if (!cursor->processed) {
        logMsg(fn, __LINE__, "row in current cursor not allocated");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    if (!x || !x->description) {
        logMsg(fn, __LINE__, "sqlda row in current cursor not allocated");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    // A cursor without parameters succeeds and leaves values untouched.
    if (!cursor->params || cursor->param_nb <= 0) return done();
    if (!gDbcaRowBuffer) {
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    sqlda* d = x->description;
    char* pos = gDbcaRowBuffer;
    char* end = gDbcaRowBuffer + gRowBufferSize;
    char* name_pos = gDbcaUrlFile;
    char* name_end = gDbcaUrlFile ? gDbcaUrlFile + size_t(gDbcaParNumber - 1) * 50 : nullptr;
    gDbcaRowBuffer[0] = '\0';
    int index = 0, column = 0;
    DbcaParLst* e = cursor->params;
    // Puts a text at the text position and hands it out.
    auto give = [&](const char* text, size_t n) {
        if (size_t(end - pos) < n + 1) n = size_t(end - pos) - 1;  // never past the work buffer
        memmove(pos, text, n);
        pos[n] = '\0';
        values[index++] = pos;
        pos += n + 1;
    };
    // The parameters drive the loop, not the columns: columns beyond the last parameter that takes
    // one are not handed out.
    for (int p = 0; p < cursor->param_nb; ++p) {
        if (!e) {
            logMsg(fn, __LINE__, "parameter list is invalid : not all variables");
            gDbcaError = DBCA_INTERNAL;
            return -1;
        }
        // Input entries echo their own texts; the others take the returned columns in order,
        // the empty text once the columns run out.
        if (!dbcaInfxTakesColumn(x, e)) {
            give(e->value ? e->value : "", e->value ? strlen(e->value) : 0);
        } else if (column >= d->sqld) {
            give("", 0);
        } else {
            // The column number moves only for a parameter that takes a column, which repeats the
            // pairing made by dbcaCursorDescribe.
            EsqlVar& v = d->sqlvar[column++];
            // The fetch reports NULL as -1 in the four-byte indicator set up by the layout.
            bool null = v.sqlidata && v.sqlitype == ESQL_INTEGER && *reinterpret_cast<int32_t*>(v.sqlidata) == -1;
            char buf[512];
            buf[0] = '\0';
            const char* text = buf;
            size_t n = 0;
            // A failed conversion is logged and reads as the empty text; gives the length in buf.
            auto converted = [&](int rc, const char* failed) {
                if (rc != 0) {
                    logF(fn, __LINE__, failed, v.sqlname);
                    buf[0] = '\0';
                }
                return strlen(buf);
            };
            // Marks the types whose printed form ends at its first blank. DATETIME and INTERVAL
            // lie outside this range and keep the blank between their day and time parts.
            bool cut_blank = v.sqltype >= ESQL_SMALLINT && v.sqltype <= ESQL_MONEY;
            // Also covers an unsupported column, for which the layout left sqldata null.
            if (!v.sqldata || v.sqllen <= 0 || null) {
                // NULL (or no slot): the empty text
            } else {
                switch (v.sqltype) {
                case ESQL_CHAR:
                case ESQL_VARCHAR:
                case ESQL_NCHAR:
                case ESQL_NVARCHAR:
                    // sqllen already counts the byte added by the layout, so this is the last byte
                    // of the column's room.
                    v.sqldata[v.sqllen - 1] = '\0';
                    // With a suffix the value goes into a file, and the caller gets the file's
                    // name in place of the text.
                    if (e->suffix && e->suffix[0]) {
                        if (!name_pos) {
                            logMsg(fn, __LINE__, "unable to create URL file: no room for its name");
                            gDbcaError = DBCA_SYSTEM;
                            return -1;
                        }
                        // At clock 1700000000 with the counter at 5, the name of a parameter "pic"
                        // with the suffix "gif" is /tmp/pic1700000005.gif.
                        unsigned number = unsigned(long(time(nullptr)) + int16_t(gUrlId++));
                        int w = snprintf(name_pos, size_t(name_end - name_pos), "%s/%s%u.%s", "/tmp", e->name, number,
                                         e->suffix);
                        // snprintf gives the length it needed, so a name that was cut is noticed
                        // here, before a file is created under it.
                        if (w < 0 || w >= name_end - name_pos) {
                            logF(fn, __LINE__, "unable to create URL file %s", name_pos);
                            gDbcaError = DBCA_SYSTEM;
                            return -1;
                        }
                        if (tracing()) printf("\t URL file = %s\n", name_pos);
                        unlink(name_pos);
                        FILE* f = fopen(name_pos, "w");
                        if (!f) {
                            logF(fn, __LINE__, "unable to create URL file %s", name_pos);
                            gDbcaError = DBCA_SYSTEM;
                            return -1;
                        }
                        fwrite(v.sqldata, 1, size_t(v.sqllen), f);
                        fclose(f);
                        values[index++] = name_pos;
                        // The next name starts behind this one's terminator.
                        name_pos += w + 1;
                        // The continue below skips the common end of the loop, so the parameter
                        // has to be advanced here.
                        e = e->next;
                        continue;
                    }
                    text = v.sqldata;
                    n = strlen(text);
                    break;
                case ESQL_SMALLINT: {
                    int16_t i16;
                    // The bytes are copied into a variable of the right type instead of being read
                    // through a cast pointer; the other binary types do the same.
                    memcpy(&i16, v.sqldata, sizeof i16);
                    n = size_t(snprintf(buf, sizeof buf, "%d", i16));
                    break;
                }
                case ESQL_INTEGER:
                case ESQL_SERIAL: {
                    int32_t i32;
                    memcpy(&i32, v.sqldata, sizeof i32);
                    n = size_t(snprintf(buf, sizeof buf, "%ld", long(i32)));
                    break;
                }
                case ESQL_FLOAT: {
                    double f;
                    memcpy(&f, v.sqldata, sizeof f);
                    // Fifteen significant digits are what a double keeps reliably, so 0.1 prints
                    // as "0.1" and not with its binary remainder.
                    n = size_t(snprintf(buf, sizeof buf, "%.15g", f));
                    break;
                }
                case ESQL_SMALLFLOAT: {
                    float f;
                    memcpy(&f, v.sqldata, sizeof f);
                    // Seven digits for a float: 0.1 widened to double would otherwise show as
                    // 0.100000001490116.
                    n = size_t(snprintf(buf, sizeof buf, "%.7g", double(f)));
                    break;
                }
                case ESQL_DECIMAL:
                case ESQL_MONEY: {
                    // At most 511, which leaves dbcaInfxDecimalTrim the byte for its terminator.
                    int len = v.sqllen < int(sizeof buf) ? v.sqllen : int(sizeof buf) - 1;
                    EsqlDecimal dec;
                    memcpy(&dec, v.sqldata, sizeof dec);
                    int rc = dectoasc(&dec, buf, len, -1);
                    // Trimmed only after a successful conversion; after a failed one converted
                    // empties the buffer.
                    if (rc == 0) dbcaInfxDecimalTrim(buf, len);
                    n = converted(rc, "decimal conversion of %s failed");
                    break;
                }
                case ESQL_DATE: {
                    int32_t day;
                    memcpy(&day, v.sqldata, sizeof day);
                    n = converted(rdatestr(day, buf), "date conversion of %s failed");
                    break;
                }
                case ESQL_DATETIME: {
                    EsqlDatetime t;
                    memcpy(&t, v.sqldata, sizeof t);
                    n = converted(dttoasc(&t, buf), "datetime conversion of %s failed");
                    break;
                }
                case ESQL_INTERVAL: {
                    EsqlInterval t;
                    memcpy(&t, v.sqldata, sizeof t);
                    n = converted(intoasc(&t, buf), "interval conversion of %s failed");
                    break;
                }
                case ESQL_BYTE:
                case ESQL_TEXT: {
                    auto* loc = reinterpret_cast<loc_t*>(v.sqldata);
                    // A value stored in a file is handed out as its file name, set when the cursor
                    // was laid out.
                    if (loc->loc_loctype == ESQL_LOC_FNAME) {
                        text = loc->loc_fname ? loc->loc_fname : "";
                        n = strlen(text);
                    } else if (loc->loc_indicator != -1 && loc->loc_buffer) {
                        int32_t size = loc->loc_size < 0 ? 0 : loc->loc_size;
                        // Leaves a byte for the terminator: with a buffer of 101 bytes and a
                        // reported size of 500, 100 bytes are handed out and the zero goes at
                        // index 100.
                        if (size > loc->loc_bufsize - 1) size = loc->loc_bufsize - 1;
                        loc->loc_buffer[size] = '\0';
                        text = loc->loc_buffer;
                        n = size_t(size);
                    }
                    break;
                }
                default:
                    // A type this switch does not know fails the whole row, and the caller gives
                    // the cursor back.
                    logF(fn, __LINE__, "param type incorrect : %d", v.sqltype);
                    gDbcaError = DBCA_OTHER;
                    return -1;
                }
            }
            // Applies only to text built in buf, so character and long values keep their blanks. A
            // padded "42  " becomes "42".
            if (cut_blank && text == buf)
                if (char* b = strchr(buf, ' ')) *b = '\0', n = size_t(b - buf);
            give(text, n);
            if (tracing())
                printf("- Returned value %d = %s (length=%d)\n", index - 1, values[index - 1], int(strlen(values[index - 1])));
        }
        e = e->next;
    }
    return done();
}

// ---- statements ----

int16_t dbcaInfxSelect(int16_t cnx_id, char* request, DbcaParLst* params, int16_t param_nb, int32_t* rows,
                       int32_t* more_rows, int32_t* cursor_id) {
    // Runs the select up to its first row, which stays in the cursor's buffers until
    // dbcaInfxSelectFetchRow converts it. Fetching ahead is what makes more_rows certain before
    // any row is handed out. On success with rows the cursor stays taken and belongs to the caller
    // through cursor_id.
    const char* fn = "dbcaSelect";
    gDbcaError = DBCA_OK;
    if (!gDbcaBaseConnected) {
        gDbcaError = DBCA_CNX_LOST;
        return -1;
    }
    const char* missing = !more_rows ? "invalid select parameter (otherRows)\n"
                          : !rows    ? "invalid select parameter (rowsNumber)\n"
                          : !request ? "invalid select parameter (request)\n"
                                     : nullptr;
    if (missing || !cursor_id) {
        logMsg(fn, __LINE__, missing ? missing : "invalid select parameter (cursorId)\n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    if (tracing())
        printf("==== FUNC dbcaSelect: execute select %s (l=%d) - rowsNumber=%d - param nb=%d\n", request,
               int(strlen(request)), *rows, param_nb);
    if (!opening(fn, cnx_id)) return -1;
    *cursor_id = -1;
    if (dbcaGetSqlCursor(cnx_id, cursor_id) != 0) {
        logMsg(fn, __LINE__, "dbcaGetSqlCursor error : no more FREE cursor");
        *cursor_id = -2;
        // The value -2 in cursor_id tells the caller that a cursor was lacking, and so that a
        // retry after freeing one may work.
        gDbcaError = DBCA_NO_CURSOR;
        return -1;
    }
    if (tracing()) printf("cursor %d is used to execute the request\n", *cursor_id);
    DbcaCursor* k = &gDbcaConnectionSet[cnx_id].cursors[*cursor_id];
    DbcaInfxCursor* x = dbcaInfxCursor(k);
    // A reused cursor may still have the description of its last statement.
    forgetStatement(k);
    DbcaParLst* p = params;
    for (int i = 0; i < param_nb && p; ++i, p = p->next) {
        // Every parameter of a select receives a column. The mode is changed in the caller's list,
        // before the copy below is made from it.
        p->mode = DBCA_OUT;
        if (tracing()) printf("\tparameter[%d] = %s(mode=%d)\n", i, p->name ? p->name : "", p->mode);
    }
    // The cursor works on its own list, because the fetch calls come after this function has
    // returned.
    if (dbcaCopyParamList(k->params, params, param_nb) != 0) {
        giveBack(cnx_id, k);
        *cursor_id = -1;
        return -1;
    }
    if (dbcaInfxSlotTake(k) < 0) {
        logMsg(fn, __LINE__, "no more FREE cursor");
        giveBack(cnx_id, k);
        *cursor_id = -1;
        gDbcaError = DBCA_NO_CURSOR;
        return -1;
    }
    k->param_nb = param_nb;
    if (tracing())
        printf("\t processed request : %s (%d) - param number : %d\n", request, int(strlen(request)), param_nb);
    k->rows_requested = *rows + 1;
    // Must be set before the declaration, which compares it with the kind DESCRIBE finds.
    x->kind = DBCA_INFX_KIND_SELECT;
    // Shortens the request in the caller's buffer, which therefore has to be writable.
    dbcaSuppressLastChar(request, ';');
    int32_t has_columns = 0;
    if (dbcaCursorDeclare(k, request, &has_columns) != 0) {
        logMsg(fn, __LINE__, "dbcaCursorDeclare error");
        declareFailed(cnx_id, k, cursor_id);
        return -1;
    }
    if (!has_columns) {
        logMsg(fn, __LINE__, "no return value after describing SELECT request !!!");
        closeAndGiveBack(cnx_id, k);
        gDbcaError = DBCA_INVALID_REQUEST;
        return -1;
    }
    if (dbcaCursorOpen(k) != 0) {
        logMsg(fn, __LINE__, "dbcaCursorOpen error");
        closeAndGiveBack(cnx_id, k);
        return -1;
    }
    // Read between open and fetch, because the fetch sets sqlca again.
    int32_t estimate = sqlca.sqlerrd[0];
    if (tracing()) printf("\t sqlca.sqlerrd[0] = %d\n", estimate);
    // The first fetch, not the row estimate, tells whether the result is empty.
    if (dbcaCursorFetch(k) != 0) {
        logMsg(fn, __LINE__, "dbcaCursorFetch error");
        closeAndGiveBack(cnx_id, k);
        return -1;
    }
    k->more_rows = 0;
    k->current_row = 0;
    // An empty result is a success with no rows, and the cursor has gone back by the time the
    // caller sees it, so no fetch may follow.
    if (SQLCODE == ESQL_NOTFOUND || SQLCODE == -245) {
        *rows = 0;
        *more_rows = 0;
        closeAndGiveBack(cnx_id, k);
    } else {
        *more_rows = 1;
        // The number reported is the database's estimate, not a count: 250 is passed on as 250,
        // while 0 or less becomes 1. It must be at least 1, as the fetch function refuses a cursor
        // whose rows_requested is lower.
        int32_t n = estimate > 0 ? estimate : 1;
        k->rows_requested = n;
        *rows = n;
    }
    return traceRc(0);
}

// Hands out the row fetched earlier and fetches the next one. For a result of two rows, the select
// fetched the first; the first call returns it and finds the second, so more_rows is 1; the second
// call returns that one, finds the end and sets more_rows to 0.
int16_t dbcaInfxSelectFetchRow(int16_t cnx_id, int32_t cursor_id, int32_t* more_rows, char** values) {
    const char* fn = "dbcaSelectFetchRow";
    if (tracing()) printf("==== FUNC dbcaSelectFetchRow : fetch a row - cursor=%d\n", cursor_id);
    gDbcaError = DBCA_OK;
    if (!gDbcaBaseConnected) {
        gDbcaError = DBCA_CNX_LOST;
        return -1;
    }
    if (!more_rows || !values) {
        logMsg(fn, __LINE__, !more_rows ? "invalid fetch parameter (otherRows)\n" : "invalid fetch parameter (returnedRow)\n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    if (!opening(fn, cnx_id)) return -1;
    DbcaConnection* c = cnxOf(cnx_id);
    if (!c || cursor_id < 0 || cursor_id >= c->cursor_nb) {
        logMsg(fn, __LINE__, "invalid cursor or no more row to fetch");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    DbcaCursor* k = &c->cursors[cursor_id];
    // A cursor in use has no free link. This catches a call made after the last row, when the
    // cursor has already gone back.
    if (k->free_link) {
        logMsg(fn, __LINE__, "cursor is free !!!");
        gDbcaError = DBCA_INTERNAL;
        return traceRc(-1);
    }
    if (k->rows_requested < 1) {
        logMsg(fn, __LINE__, "invalid cursor or no more row to fetch");
        closeAndGiveBack(cnx_id, k);
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    // The conversion must come before the fetch, which writes the next row over the same column
    // buffers.
    if (dbcaProcessReturnedRows(k, values) != 0) {
        logMsg(fn, __LINE__, "dbcaProcessReturnedRows error");
        closeAndGiveBack(cnx_id, k);
        return -1;
    }
    if (dbcaCursorFetch(k) != 0) {
        logMsg(fn, __LINE__, "dbcaCursorFetch error");
        closeAndGiveBack(cnx_id, k);
        return -1;
    }
    // Counts the rows handed out so far, not those fetched.
    ++k->current_row;
    if (tracing())
        printf("\t sqlca.sqlerrd[0]=%d - sqlca.sqlerrd[2]=%d - rowNumber=%d\n", sqlca.sqlerrd[0], sqlca.sqlerrd[2],
               k->current_row);
    if (SQLCODE == ESQL_NOTFOUND || SQLCODE == -245) {
        *more_rows = 0;
        // The cursor goes back together with the last row, so the caller has nothing to free. The
        // texts in values stay readable, as they lie in the shared buffers and not in the cursor.
        k->rows_requested = 0;
        closeAndGiveBack(cnx_id, k);
    } else {
        *more_rows = 1;
    }
    return traceRc(0);
}

// A procedure's rows wait in a cursor just as a select's do, so the same function serves both.
int16_t dbcaInfxProcFetchRow(int16_t cnx_id, int32_t cursor_id, int32_t* more_rows, char** values) {
    if (tracing()) printf("==== FUNC dbcaProcFetchRow : fetch a row - cursor=%d\n", cursor_id);
    return dbcaInfxSelectFetchRow(cnx_id, cursor_id, more_rows, values);
}

// Builds the call from the IN and IN OUT arguments and leaves OUT ones out. For procedure p with
// the numeric value 12 and the text a"b, the result is execute procedure p(12,"a""b"). Returns
// false when the text is over 1503 characters.
bool dbcaInfxProcText(const char* procedure, DbcaParLst* params, int16_t param_nb, std::string& out) {
    // The fixed words, the bracket and the terminator need 20 bytes, so 32 beyond the name are
    // enough.
    std::vector<char> head(strlen(procedure) + 32);
    snprintf(head.data(), head.size(), "execute procedure %s(", procedure);
    out = head.data();
    bool first = true;
    DbcaParLst* p = params;
    for (int i = 0; i < param_nb && p; ++i, p = p->next) {
        if (p->mode != DBCA_IN && p->mode != DBCA_IN_OUT) continue;
        if (!first) out += ',';
        first = false;
        bool numeric_type = p->data_type == 0 || p->data_type == 4 || p->data_type == 8;
        // The type alone does not decide: a value that is not a number is quoted even when its
        // type code is in the numeric group.
        if (numeric_type && isNumber(p->value)) {
            out += p->value;
        } else {
            out += '"';
            // A null value is passed as the empty text, so the number of arguments does not
            // change.
            for (const char* s = p->value ? p->value : ""; *s; ++s) {
                if (*s == '"') out += '"';
                out += *s;
            }
            out += '"';
        }
    }
    out += ")";
    return out.size() <= 1503;
}

// Starts a transaction if none is open, then declares the call as a cursor to learn whether it
// returns columns. If it does, the path is that of a select, with the first row fetched ahead. If
// not, the cursor goes back and the call is executed directly, with rows and more_rows at 0.
int16_t dbcaInfxProc(int16_t cnx_id, const char* procedure, DbcaParLst* params, int16_t param_nb, int32_t* rows,
                     int32_t* more_rows, int32_t* cursor_id) {
    const char* fn = "dbcaProc";
    gDbcaError = DBCA_OK;
    if (!gDbcaBaseConnected) {
        gDbcaError = DBCA_CNX_LOST;
        return -1;
    }
    const char* missing = !procedure || !*procedure ? "invalid procedure parameter (procName)\n"
                          : !rows                   ? "invalid procedure parameter (rowsNumber)\n"
                          : !more_rows              ? "invalid procedure parameter (otherRows)\n"
                                                    : nullptr;
    if (missing || !cursor_id) {
        logMsg(fn, __LINE__, missing ? missing : "invalid procedure parameter (cursorId)\n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    if (!opening(fn, cnx_id)) return -1;
    if (tracing()) {
        printf("==== FUNC dbcaProc: execute stored procedure %s (l=%d) - rowsNumber=%d - param nb=%d\n", procedure,
               int(strlen(procedure)), *rows, param_nb);
        DbcaParLst* p = params;
        for (int i = 0; i < param_nb && p; ++i, p = p->next)
            printf("\tparameter[%d] = %s(mode=%d)\n", i, p->name ? p->name : "", p->mode);
    }
    DbcaInfxConnection* cd = dbcaInfxConnection(cnx_id);
    // The flag keeps one transaction for all the statements of the connection until endWork clears
    // it; a second begin inside it is avoided.
    if (cd && !cd->transaction) {
        esqlBeginWork();
        cd->transaction = 1;
    }
    *cursor_id = -1;
    if (dbcaGetSqlCursor(cnx_id, cursor_id) != 0) {
        logMsg(fn, __LINE__, "dbcaGetSqlCursor error : no more FREE cursor");
        *cursor_id = -2;
        return -1;
    }
    if (tracing()) printf("cursor %d is used to execute the request\n", *cursor_id);
    DbcaCursor* k = &gDbcaConnectionSet[cnx_id].cursors[*cursor_id];
    DbcaInfxCursor* x = dbcaInfxCursor(k);
    forgetStatement(k);
    if (dbcaCopyParamList(k->params, params, param_nb) != 0) {
        giveBack(cnx_id, k);
        *cursor_id = -1;
        return -1;
    }
    k->param_nb = param_nb;
    // The caller frees its value texts after the call; the fetches echo the IN ones.
    x->in_values.assign(size_t(param_nb > 0 ? param_nb : 0), std::string());
    DbcaParLst* own = k->params;
    for (int i = 0; i < param_nb && own; ++i, own = own->next) {
        if (!own->value) continue;
        x->in_values[size_t(i)] = own->value;
        // The pointers lead into the strings of in_values, so that vector must keep its size while
        // the cursor is in use; it is sized before this loop for that reason.
        own->value = x->in_values[size_t(i)].data();
    }
    if (dbcaInfxSlotTake(k) < 0) {
        logMsg(fn, __LINE__, "no more FREE cursor");
        giveBack(cnx_id, k);
        *cursor_id = -1;
        gDbcaError = DBCA_NO_CURSOR;
        return -1;
    }
    std::string text;
    if (!dbcaInfxProcText(procedure, params, param_nb, text)) {
        // The call text has room for 1503 characters: a longer one is refused, never cut.
        logMsg(fn, __LINE__, "procedure call text is too long");
        giveBack(cnx_id, k);
        gDbcaError = DBCA_INVALID_PROC;
        return -1;
    }
    if (tracing())
        printf("\t processed request : %s (%d) - param number : %d\n", text.c_str(), int(text.size()), param_nb);
    k->rows_requested = *rows + 1;
    x->kind = DBCA_INFX_KIND_PROC;
    int32_t has_columns = 0;
    if (dbcaCursorDeclare(k, text.data(), &has_columns) != 0) {
        logMsg(fn, __LINE__, "dbcaCursorDeclare error");
        declareFailed(cnx_id, k, cursor_id);
        return -1;
    }
    k->more_rows = 0;
    k->current_row = 0;
    if (has_columns) {
        if (dbcaCursorOpen(k) != 0) {
            logMsg(fn, __LINE__, "dbcaCursorOpen error");
            closeAndGiveBack(cnx_id, k);
            return -1;
        }
        // Taken before the fetch, which sets sqlca again.
        int32_t estimate = sqlca.sqlerrd[0];
        if (dbcaCursorFetch(k) != 0) {
            logMsg(fn, __LINE__, "dbcaCursorFetch error");
            closeAndGiveBack(cnx_id, k);
            return -1;
        }
        if (SQLCODE == ESQL_NOTFOUND || SQLCODE == -245) {
            *rows = 0;
            *more_rows = 0;
            closeAndGiveBack(cnx_id, k);
        } else {
            *more_rows = 1;
            int32_t n = estimate > 0 ? estimate : 1;
            k->rows_requested = n;
            *rows = n;
        }
        return traceRc(0);
    }
    // Declaring only prepared and described the call, so the procedure has not run yet. The cursor
    // is no longer needed, and a fixed statement name serves for the direct execution.
    closeAndGiveBack(cnx_id, k);
    if (esqlPrepare("procrequest", text.c_str()) != 0) {
        gDbcaError = DBCA_INVALID_REQUEST;
        dbcaError(kSrc, fn, __LINE__, "PREPARE");
        return -1;
    }
    // ESQL_NOTFOUND is accepted as a call that found no rows.
    if (esqlExecute("procrequest") != 0 && SQLCODE != ESQL_NOTFOUND) {
        gDbcaError = DBCA_INVALID_OBJECT;
        dbcaError(kSrc, fn, __LINE__, "EXECUTE");
        esqlFree("procrequest");
        return -1;
    }
    esqlFree("procrequest");
    *rows = 0;
    *more_rows = 0;
    return traceRc(0);
}

// Runs an insert, update or delete inside the connection's transaction, which stays open for a
// later dbcaInfxCommit or dbcaInfxRollback. The request loses its last semicolon in the caller's
// buffer.
int16_t dbcaInfxModify(int16_t cnx_id, char* request, int32_t* row_count) {
    const char* fn = "dbcaModify";
    gDbcaError = DBCA_OK;
    if (!gDbcaBaseConnected) {
        gDbcaError = DBCA_CNX_LOST;
        return -1;
    }
    if (!request || !row_count) {
        logMsg(fn, __LINE__, !request ? "invalid modify parameter (request)\n" : "invalid modify parameter (result)\n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    if (tracing()) printf("==== FUNC dbcaModify : Insert/Delete/Update request : %s\n", request);
    if (!opening(fn, cnx_id)) return -1;
    DbcaInfxConnection* cd = dbcaInfxConnection(cnx_id);
    // The first modification after a commit or rollback begins the work, and the following ones
    // join it.
    if (cd && !cd->transaction) {
        if (tracing()) printf("\tBEGIN WORK done - connection No %d\n", cnx_id);
        esqlBeginWork();
        cd->transaction = 1;
    } else if (tracing()) {
        printf("\tBEGIN WORK not done - connection No %d\n", cnx_id);
    }
    dbcaSuppressLastChar(request, ';');
    if (esqlPrepare("quietrequest", request) != 0) {
        gDbcaError = DBCA_INVALID_REQUEST;
        dbcaError(kSrc, fn, __LINE__, "PREPARE");
        return -1;
    }
    // A statement that matches no row is a success and reports a row_count of 0; otherwise the
    // count comes from sqlerrd[2].
    if (esqlExecute("quietrequest") != 0 && SQLCODE != ESQL_NOTFOUND) {
        gDbcaError = DBCA_INVALID_OBJECT;
        dbcaError(kSrc, fn, __LINE__, "EXECUTE");
        return -1;
    }
    *row_count = SQLCODE == ESQL_NOTFOUND ? 0 : sqlca.sqlerrd[2];
    return traceRc(0);
}

// Unlike dbcaInfxModify it begins no transaction and leaves the connection's transaction flag as
// it finds it.
int16_t dbcaInfxDdl(int16_t cnx_id, char* request) {
    const char* fn = "dbcaDdl";
    gDbcaError = DBCA_OK;
    if (!gDbcaBaseConnected) {
        gDbcaError = DBCA_CNX_LOST;
        return -1;
    }
    if (!request) {
        logMsg(fn, __LINE__, "invalid ddl parameter (request)\n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    if (tracing()) printf("==== FUNC dbcaDdl : DDL request : %s\n", request);
    if (!opening(fn, cnx_id)) return -1;
    dbcaSuppressLastChar(request, ';');
    if (esqlPrepare("ddlquietrequest", request) != 0) {
        gDbcaError = DBCA_INVALID_REQUEST;
        dbcaError(kSrc, fn, __LINE__, "PREPARE");
        return -1;
    }
    if (esqlExecute("ddlquietrequest") != 0 && SQLCODE != ESQL_NOTFOUND) {
        gDbcaError = DBCA_INVALID_OBJECT;
        dbcaError(kSrc, fn, __LINE__, "EXECUTE");
        return -1;
    }
    return traceRc(0);
}

namespace {
// Commit and rollback differ only in the call and the words of their messages. Without an open
// connection neither is tried and the result is -1.
int16_t endWork(int16_t cnx_id, bool commit) {
    const char* fn = commit ? "dbcaCommit" : "dbcaRollback";
    if (tracing())
        printf(commit ? "==== FUNC dbcaCommit : commit the SQL transaction\n"
                      : "==== FUNC dbcaRollback : rollback the SQL transaction\n");
    if (!opening(fn, cnx_id)) return -1;
    int32_t code = commit ? esqlCommitWork() : esqlRollbackWork();
    // Cleared whatever the outcome, so the next modification or procedure call begins a new
    // transaction.
    if (DbcaInfxConnection* cd = dbcaInfxConnection(cnx_id)) cd->transaction = 0;
    int16_t rc = 0;
    if (code != 0) {
        gDbcaError = DBCA_OTHER;
        dbcaError(kSrc, fn, __LINE__, commit ? "COMMIT WORK" : "ROLLBACK WORK");
        rc = -1;
    }
    if (tracing()) printf("\t returnCode = %d\n", rc);
    return rc;
}
}  // namespace

int16_t dbcaInfxCommit(int16_t cnx_id) { return endWork(cnx_id, true); }
int16_t dbcaInfxRollback(int16_t cnx_id) { return endWork(cnx_id, false); }

// Stops a statement still running on the connection. The switch comes first because sqldone and
// sqlbreak take no connection and act on the current one.
int16_t dbcaInfxCancelRequest(int16_t cnx_id) {
    const char* fn = "dbcaCancelRequest";
    if (tracing()) printf("==== FUNC dbcaCancelRequest : cancel the last request\n");
    gDbcaError = DBCA_OK;
    if (!gDbcaBaseConnected) {
        gDbcaError = DBCA_CNX_LOST;
        return -1;
    }
    if (dbcaSwitchCnxFunc(cnx_id) != 0) {
        logF(fn, __LINE__, "switch to connection %d failed", cnx_id);
        return -1;
    }
    int16_t rc = 0;
    // With nothing running, the break is not attempted and the result is 0. A break that fails is
    // reported as a lost connection.
    if (sqldone() == ESQL_E_BUSY && sqlbreak() != 0) {
        logF(fn, __LINE__, "cancel of request failed for connection %d", cnx_id);
        gDbcaError = DBCA_CNX_LOST;
        rc = -1;
    }
    if (tracing()) printf("\t returnCode = %d ----\n", rc);
    return rc;
}

// The texts of the shared connection and row-array code in this binding. Its arrays hold one
// row, in their Value buffer only.
const DbcaTexts gDbcaInfxTexts = {
    "dbcainfx",
    "=== FUNC dbcaBaseConnection: connection Base ===\n",
    "=== FUNC dbcaBaseDisconnection : disconnection from database (%d opened connection) ===\n",
    "invalid connection parameter (parameter)\n",
    "invalid connection parameter (connectionId)\n",
    nullptr,
    "\tAllocate memory for connection set\n",
    "allocation of %d bytes for Connection set of %d Connection failed",
    nullptr,
    "switch to banal connection failed",
    "\tAllocate memory for row array\n",
    "\tAllocate memory for long row array\n",
    "            total allocation = %d ===\n",
    "\t returnCode = %d\n",
    "no more free connection : increase maxConnection in configuration file",
    "allocation of %d bytes for cursor set of %d cursor failed",
    "malloc of %d bytes for DbcaReturnedRows row Array failed",
    "malloc of %d bytes for rows array Value failed",
    nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr,
    nullptr,
};

// The entries go by position. Some neighbours have the same signature, such as commit and
// rollback, so the compiler would accept them swapped. dbcaInfxRelease is the hook that runs when
// a cursor is given back.
const DbcaBinding gDbcaInfxBinding = {
    DBCA_INFORMIX,       dbcaOpenConnection, dbcaCloseConnection,    dbcaInfxCancelRequest,
    dbcaInfxCommit,      dbcaInfxRollback,   dbcaInfxSelect,         dbcaInfxSelectFetchRow,
    dbcaInfxProc,        dbcaInfxProcFetchRow, dbcaInfxModify,       dbcaInfxDdl,
    dbcaInfxRelease,     &gDbcaInfxTexts,    dbcaSwitchCnxFunc,  infxSessionReset,
};
