// The first database binding: connection slots, error classification, select paging with a
// look-ahead row, stored procedures, modifications, DDL and transactions.
#include "dbcaoracle.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "config.h"
#include "gateway.h"
#include "systlog.h"

// Runs selects, stored procedures, modifications, DDL and transactions through OCI calls and hands
// the results on as text. dbcaOracleInstall sets the table of entry points. oraOpen fills a
// connection slot with a logon, its select cursors and one cursor for changes. oraSelect and
// oraProc take a cursor and attach column buffers from a row array; fetchRow then returns the rows
// one by one through dbcaProcessReturnedRows and refills the arrays when they run out. The
// category of a failure travels in the global gDbcaError, and the description area and file names
// are shared by the connections.
char gConnectString[501];
DbcaProcDescription* gDbcaParameter = nullptr;
char* gDbcaUrlFile = nullptr;
uint16_t gUrlId = 0;

namespace {

const char* kSrc = "dbcaoracle";
// Rows kept per long column: one for the page, the look-ahead row and the spare slot. oraSelect
// therefore lets a request with a long column have at most one row at a time.
const int16_t kLongDepth = 3;
const size_t kUrlNameSize = 64;    // "/tmp/" + 32-byte name + 10 digits + "." + 4-byte suffix, terminated
const size_t kBlockSize = 4096;    // text of one procedure call

bool tracing() { return (gSystTrace & SYST_TRACE_DBCA) != 0; }
#define TRACE(...) (tracing() ? (void)printf(__VA_ARGS__) : (void)0)

void logErr(const char* fn, long line, const char* msg) { printErr(stderr, kSrc, fn, line, msg); }

int16_t done(int16_t rc) {
    TRACE("\t returnCode = %d ----\n", rc);
    return rc;
}

// Rows kept per ordinary column: the most rows a page may ask for, one look-ahead row and one
// spare slot. With gDbcaMaxRows = 200 the depth is 202: rows 0 to 199 for the page, 200 for the
// look-ahead and 201 as the spare. Positions in the ordinary arrays are computed with this depth,
// so it must not change while they are in use.
int16_t rowDepth() { return int16_t(gDbcaMaxRows + 2); }

DbcaOraConnection* oraCnx(int16_t id) { return static_cast<DbcaOraConnection*>(gDbcaConnectionSet[id].handle); }
DbcaOraCursor* oraCur(DbcaCursor* k) { return static_cast<DbcaOraCursor*>(k->handle); }

// The handle is null before oraOpen and after oraClose, so a closed slot is refused here, before
// oraCnx or oraCur would follow a null pointer.
bool cnxOk(const char* fn, int16_t id) {
    if (gDbcaConnectionSet && id >= 0 && id < gDbcaMaxConnectionNb && gDbcaConnectionSet[id].cursors &&
        gDbcaConnectionSet[id].handle)
        return true;
    logErr(fn, __LINE__, "invalid connectionId number \n");
    gDbcaError = DBCA_INTERNAL;
    return false;
}

// Gives a cursor back after a failure; keeps the category the failure set.
int16_t giveBack(int16_t cnx, int32_t cursor) {
    int32_t e = gDbcaError;
    dbcaSelectFreeCursor(cnx, cursor);
    gDbcaError = e;
    return done(-1);
}

void logf(const char* fn, long line, const char* fmt, int a, int b = 0) {
    char msg[600];
    snprintf(msg, sizeof msg, fmt, a, b);
    logErr(fn, line, msg);
}

void logs(const char* fn, long line, const char* fmt, const char* a) {
    char msg[1200];
    snprintf(msg, sizeof msg, fmt, a);
    logErr(fn, line, msg);
}

// The description area and the file-name buffer live as long as a connection is open.
bool sharedAreas() {
    // The room has to match the configured parameter count. An area whose allocation failed
    // half-way is left with room 0 by dbcaOdesspParamFree, so the next open comes through here and
    // builds it anew.
    if (gDbcaParameter && gDbcaParameter->room != uint32_t(gDbcaParNumber + 10)) {
        dbcaOdesspParamFree(gDbcaParameter);
        free(gDbcaParameter);
        gDbcaParameter = nullptr;
    }
    if (!gDbcaParameter && dbcaOdesspParamAlloc(&gDbcaParameter, gDbcaParNumber + 10) != 0) {
        logErr("dbcaBaseConnection", __LINE__, "memory allocation for stored procedure parameters failed");
        return false;
    }
    free(gDbcaUrlFile);
    gDbcaUrlFile = static_cast<char*>(calloc(size_t(gDbcaParNumber), kUrlNameSize));
    if (!gDbcaUrlFile) {
        logf("dbcaBaseConnection", __LINE__, "malloc of %d bytes for returned URL failed",
             long(size_t(gDbcaParNumber) * kUrlNameSize));
        return false;
    }
    return true;
}

void sharedAreasFree() {
    dbcaOdesspParamFree(gDbcaParameter);
    free(gDbcaParameter);
    gDbcaParameter = nullptr;
    free(gDbcaUrlFile);
    gDbcaUrlFile = nullptr;
}

void cursorsRelease(DbcaConnection* c) {
    for (int i = 0; i < c->cursor_nb; ++i) {
        DbcaOraCursor* k = oraCur(&c->cursors[i]);
        if (!k) continue;
        oclose(&k->cda);
        free(k->rlen);
        free(k->long_rlen);
        free(k);
        c->cursors[i].handle = nullptr;
    }
}

// ---- connection slots ----

// Doubled quotes keep a value inside '...' only while a backslash is an ordinary character:
// every session sets standard_conforming_strings on and commits it, so that no later rollback
// undoes it, and a session that does not report it on is refused.
const char kStandardStrings[] = "SET standard_conforming_strings = on";

bool oraStandardStringsOn(OciLda* lda) {
    char value[16];
    return ociSessionSetting(lda, "standard_conforming_strings", value, sizeof value) == 0 && strcmp(value, "on") == 0;
}

bool oraStandardStrings(OciLda* lda, OciCda* m) {
    char set[sizeof kStandardStrings];
    memcpy(set, kStandardStrings, sizeof set);
    // No oexec follows: with 0 as the fourth argument the statement takes effect in oparse. The
    // commit comes before the check, so the value checked is the one that lasts.
    if (oparse(m, set, -1, 0, 1) != 0 || ocom(lda) != 0) return false;
    return oraStandardStringsOn(lda);
}

// After a request: the session is put back as a new one would be (whole), or, while one user
// keeps it in a transaction, its settings; standard strings again either way.
int16_t oraSessionReset(DbcaConnection* c, int16_t whole) {
    auto* oc = static_cast<DbcaOraConnection*>(c->handle);
    if (!oc) return -1;
    if (ociSessionReset(&oc->lda, kStandardStrings, whole) != 0) {
        char msg[512];
        oerhms(&oc->lda, oc->lda.rc, msg, sizeof msg);
        logErr("dbcaSessionReset", __LINE__, (std::string("the session could not be put back: ") + msg).c_str());
        return -1;
    }
    if (!oraStandardStringsOn(&oc->lda)) {
        logErr("dbcaSessionReset", __LINE__, "the session does not keep standard_conforming_strings on");
        return -1;
    }
    return 0;
}

// Goes from the connect string over the shared areas, the logon, the select cursors and the modify
// cursor to the session setting. A failure at a later step releases what this connection has
// opened and leaves c->handle null, which cnxOk takes as closed. The variable failed names the
// call for the log and also stops the steps that follow.
int16_t oraOpen(const GateConfig* cfg, DbcaConnection* c) {
    const char* fn = "dbcaOpenConnection";
    TRACE("=== FUNC dbcaOpenConnection : open a new connection to the database with %d select cursors\n",
          c->cursor_nb);
    char shown[sizeof gConnectString];
    if (!cfg || dbcaOraConnectString(cfg, gConnectString, sizeof gConnectString, shown, sizeof shown) != 0) {
        logErr(fn, __LINE__, "invalid connection parameter (parameter)\n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    TRACE("\t**** gConnectString =%s\n", shown);
    if (!sharedAreas()) {
        gDbcaError = DBCA_ALLOCATION;
        return -1;
    }
    auto* oc = static_cast<DbcaOraConnection*>(calloc(1, sizeof(DbcaOraConnection)));
    if (!oc) {
        gDbcaError = DBCA_ALLOCATION;
        return -1;
    }
    // Set before the logon, because dbcaSqlError gets the message text through this handle.
    c->handle = oc;
    TRACE("\t    connection number %d in progress\n", c->id);
    if (orlon(&oc->lda, oc->hda, gConnectString, -1, nullptr, -1, 0) != 0) {
        logs(fn, __LINE__, "connection to database failed with gConnectString : %s", shown);
        // A default that dbcaSqlError may sharpen: code 1017 turns it into DBCA_LOGON, while a
        // code it has no category for leaves DBCA_CNX_LOST. The report comes before the logoff and
        // the free, since it reads oc->lda.
        gDbcaError = DBCA_CNX_LOST;
        dbcaSqlError(c->id, kSrc, fn, __LINE__, "orlon", oc->lda.rc);
        ologof(&oc->lda);
        free(oc);
        c->handle = nullptr;
        return -1;
    }
    memset(gConnectString, 0, sizeof gConnectString);  // the password stays only in the logon
    const char* failed = nullptr;
    int rc = 0;
    // Turns automatic commit off, so that changes wait for oraCommit or oraRollback.
    if ((rc = ocof(&oc->lda)) != 0) failed = "ocof";
    TRACE("\t    open select cursor for connection %d\n", c->id);
    size_t cells = size_t(gDbcaParNumber) * size_t(rowDepth()), long_cells = size_t(gDbcaParNumber) * kLongDepth;
    for (int i = 0; i < c->cursor_nb && !failed; ++i) {
        auto* k = static_cast<DbcaOraCursor*>(calloc(1, sizeof(DbcaOraCursor)));
        if (k) {
            // The handle is set before the length arrays are allocated, so that cursorsRelease
            // finds this cursor and frees it when one of them fails.
            c->cursors[i].handle = k;
            k->rlen = static_cast<uint32_t*>(calloc(cells, sizeof(uint32_t)));
            k->long_rlen = static_cast<uint32_t*>(calloc(long_cells, sizeof(uint32_t)));
        }
        if (!k || !k->rlen || !k->long_rlen) {
            printSysErr(stderr, kSrc, fn, __LINE__, "allocation of DbcaProcessedRow row for cursor context failed");
            gDbcaError = DBCA_ALLOCATION;
            cursorsRelease(c);
            ologof(&oc->lda);
            free(oc);
            c->handle = nullptr;
            return -1;
        }
        if ((rc = oopen(&k->cda, &oc->lda, nullptr, -1, -1, nullptr, -1)) != 0) failed = "oopen";
    }
    TRACE("\t    open modify cursor for connection %d\n", c->id);
    // One cursor serves modifications, DDL and the session setting. It is apart from the select
    // cursors, so a change made while a page is fetching does not reuse the cursor of an open
    // select.
    if (!failed && (rc = oopen(&oc->modify, &oc->lda, nullptr, -1, -1, nullptr, -1)) != 0) failed = "oopen";
    if (!failed && !oraStandardStrings(&oc->lda, &oc->modify)) {
        logErr(fn, __LINE__, "the session does not keep standard_conforming_strings on: no connection is served");
        rc = oc->modify.rc;
        failed = "oparse";
    }
    if (failed) {
        gDbcaError = DBCA_OTHER;
        dbcaSqlError(c->id, kSrc, fn, __LINE__, failed, rc);
        cursorsRelease(c);
        oclose(&oc->modify);
        ologof(&oc->lda);
        free(oc);
        c->handle = nullptr;
        return -1;
    }
    return 0;
}

void oraClose(DbcaConnection* c) {
    TRACE("=== FUNC dbcaCloseConnection : close a connection to the database\n");
    auto* oc = static_cast<DbcaOraConnection*>(c->handle);
    cursorsRelease(c);
    if (oc) {
        oclose(&oc->modify);
        orol(&oc->lda);
        if (ologof(&oc->lda) != 0) logf("dbcaCloseConnection", __LINE__, "ologof Oracle error : connection %d\n####", c->id);
        free(oc);
        c->handle = nullptr;
    }
    if (gDbcaConnectionNb <= 1) sharedAreasFree();
}

// ---- transactions ----

int16_t txn(int16_t id, const char* what, int (*call)(OciLda*), const char* name, const char* call_name) {
    TRACE("%s", what);
    if (!cnxOk(name, id)) return -1;
    OciLda* lda = &oraCnx(id)->lda;
    if (call(lda) != 0) {
        gDbcaError = DBCA_OTHER;
        dbcaSqlError(id, kSrc, name, __LINE__, call_name, lda->rc);
        return done(-1);
    }
    return done(0);
}

int16_t oraCommit(int16_t id) { return txn(id, "==== FUNC dbcaCommit : commit the SQL transaction\n", ocom, "dbcaCommit", "ocom"); }
int16_t oraRollback(int16_t id) {
    return txn(id, "==== FUNC dbcaRollback : rollback the SQL transaction\n", orol, "dbcaRollback", "orol");
}
int16_t oraCancel(int16_t id) {
    return txn(id, "==== FUNC dbcaCancelRequest : cancel the last request\n", obreak, "dbcaCancelRequest", "obreak");
}

// ---- select and fetch ----

bool ordinaryType(int t) {
    switch (t) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 9: case 10: case 11: case 12: case 15: case 23:
    case 68: case 91: case 96: case 97: case 105: case 106: return true;
    default: return false;
    }
}

// Parses the request, describes and defines one column per template parameter, then executes and
// fetches in one call. *rows comes in as the wanted count and goes out as the count ready to
// fetch; *more tells whether the look-ahead row came. After a failure or an empty result the
// cursor is already given back, so there is nothing to fetch from it. *cursor_id is -2 when no
// cursor was free.
int16_t oraSelect(int16_t cnx, char* request, DbcaParLst* params, int16_t param_nb, int32_t* rows, int32_t* more,
                  int32_t* cursor_id) {
    const char* fn = "dbcaSelect";
    if (!cnxOk(fn, cnx)) return -1;
    TRACE("==== FUNC dbcaSelect: execute select %s (l=%d) - rowsNumber=%d\n", request, int(strlen(request)), *rows);
    // The arrays hold gDbcaMaxRows rows besides the look-ahead and the spare one, so a larger
    // count would write past them. A negative count gets the same limit.
    if (*rows < 0 || *rows > gDbcaMaxRows) {
        logf(fn, __LINE__, "\tWARNING : number of rows to fetch INCORRECT - Replace by %d", gDbcaMaxRows);
        *rows = gDbcaMaxRows;
    }
    *cursor_id = -1;
    if (dbcaGetSqlCursor(cnx, cursor_id) != 0) {
        logErr(fn, __LINE__, "dbcaGetSqlCursor error : no more FREE cursor");
        *cursor_id = -2;
        return done(-1);
    }
    TRACE("cursor %d is used to execute the request\n", *cursor_id);
    DbcaCursor* k = &gDbcaConnectionSet[cnx].cursors[*cursor_id];
    DbcaOraCursor* ok = oraCur(k);
    if (param_nb > gDbcaParNumber || param_nb < 0) {
        logErr(fn, __LINE__, "passed param List is invalid");
        gDbcaError = DBCA_INTERNAL;
        return giveBack(cnx, *cursor_id);
    }
    if (dbcaCopyParamList(k->params, params, param_nb) != 0) return giveBack(cnx, *cursor_id);
    k->param_nb = param_nb;
    TRACE("\t processed request : %s (%d) - param number : %d\n", request, int(strlen(request)), param_nb);
    // One row more than wanted is asked for, to learn whether the result goes on. With 20 wanted,
    // 21 rows back give *rows = 20 and *more = 1, while 15 rows back give *rows = 15 and *more =
    // 0.
    k->rows_requested = *rows + 1;
    k->current_row = 0;
    dbcaSuppressLastChar(request, ';');
    if (oparse(&ok->cda, request, -1, 1, 1) != 0) {
        gDbcaError = DBCA_INVALID_REQUEST;
        std::vector<char> call(strlen(request) + 32);
        snprintf(call.data(), call.size(), "oparse (request=%s)", request);
        dbcaSqlError(cnx, kSrc, fn, __LINE__, call.data(), ok->cda.rc);
        return giveBack(cnx, *cursor_id);
    }
    const int16_t D = rowDepth();
    int32_t sum = 0, long_sum = 0;
    // Ordinary columns count in j and go to pair->rows, long ones count in i and go to
    // pair->long_rows. dbcaProcessReturnedRows and dbcaCursorCopyRow repeat this count, so the
    // numbering has to stay the same in all three. The columns text, long, text get j = 0, i = 0,
    // j = 1.
    int16_t j = 0, i = 0;
    bool has_long = false;
    DbcaProcessedRow* pair = k->processed;
    DbcaParLst* e = k->params;
    for (int16_t col = 0; col < param_nb; ++col, e = e->next) {
        int32_t dbsize = 0, dsize = 0;
        int16_t type = 0;
        if (odescr(&ok->cda, col + 1, &dbsize, &type, nullptr, nullptr, &dsize, nullptr, nullptr, nullptr) != 0) {
            // 1007 says that the select list has no such column: the template names more variables
            // than the request returns. The surplus variables read as empty, but a request without
            // even a first column is refused.
            if (ok->cda.rc != 1007) {
                gDbcaError = DBCA_INVALID_REQUEST;
                dbcaSqlError(cnx, kSrc, fn, __LINE__, "odescr", ok->cda.rc);
                return giveBack(cnx, *cursor_id);
            }
            if (col == 0) {
                logErr(fn, __LINE__, "The request is invalid : no selected column");
                gDbcaError = DBCA_INVALID_REQUEST;
                return giveBack(cnx, *cursor_id);
            }
            type = -1;  // an empty column of 2 bytes, never defined
            dsize = 1;
        }
        bool is_long = type == 8 || type == 94 || type == 24 || type == 95;
        bool ordinary = type == -1 || ordinaryType(type);
        if (!is_long && !ordinary) {
            logf(fn, __LINE__, "unknown ORACLE datatype returned by odescr : %d", type);
            gDbcaError = DBCA_INVALID_OBJECT;
            return giveBack(cnx, *cursor_id);
        }
        if (ordinary) {
            if (!pair->rows) {
                if (dbcaGetRow(&pair->rows) != 0) {
                    logErr(fn, __LINE__, "dbcaGetRow error : no more FREE row Array");
                    return giveBack(cnx, *cursor_id);
                }
                // Row arrays are reused, and dbcaProcessReturnedRows measures the text itself when
                // no length is reported, so old bytes would show up as values.
                memset(pair->rows->value, 0, size_t(gDbcaRowSize) * size_t(D));
            }
            // dsize + 1 leaves a byte for the terminator. The limit applies to the width of one
            // row, since each column takes its width times D.
            if (sum + dsize + 1 > gDbcaRowSize) {
                logErr(fn, __LINE__,
                       "sum of column size returned by request exceeds maximum row size -\t\t      Increase "
                       "max_row_size parameter in configuration file");
                gDbcaError = DBCA_CONFIG_LIMIT;
                return giveBack(cnx, *cursor_id);
            }
            DbcaReturnedRows* a = pair->rows;
            // The array is laid out by column: the rows of the first column, then those of the
            // next. With column sizes 10 and 22 and D = 202, the first takes 11 bytes a row, the
            // second starts at 11 * 202 = 2222, and sum ends at 34.
            e->value = a->value + size_t(sum) * size_t(D);
            a->dsize[j] = dsize + 1;
            sum += dsize + 1;
            size_t at = size_t(j) * size_t(D);
            std::fill(a->ind + at, a->ind + at + D, int16_t(0));
            std::fill(a->rcode + at, a->rcode + at + D, uint16_t(0));
            std::fill(ok->rlen + at, ok->rlen + at + D, 0u);
            if (type != -1 && odefin(&ok->cda, col + 1, e->value, dsize + 1, OCI_CHR, -1, a->ind + at, nullptr, -1,
                                     -1, ok->rlen + at, a->rcode + at) != 0) {
                gDbcaError = DBCA_INVALID_OBJECT;
                dbcaSqlError(cnx, kSrc, fn, __LINE__, "odefin", ok->cda.rc);
                return giveBack(cnx, *cursor_id);
            }
            e->data_type = 6;
            e->mode = DBCA_OUT;
            TRACE("\tpar name:%s - suffix:%s - type=%d (SQLT_CHR=%d,SQLT_NUM=%d,SQLT_DAT=%d)\n", e->name, e->suffix,
                  type, 1, 2, 12);
            ++j;
        } else {
            if (!pair->long_rows && dbcaGetLongRow(&pair->long_rows) != 0) {
                logErr(fn, __LINE__, "dbcaGetLongRow error : no more FREE long row Array");
                return giveBack(cnx, *cursor_id);
            }
            if (long_sum + dsize + 1 > gDbcaLongRowSize) {
                logErr(fn, __LINE__,
                       "sum of long column size returned by request exceeds maximum lomg row size -\t\t Increase "
                       "max_long_row_size parameter in configuration file");
                gDbcaError = DBCA_CONFIG_LIMIT;
                return giveBack(cnx, *cursor_id);
            }
            DbcaReturnedRows* a = pair->long_rows;
            e->value = a->value + size_t(long_sum) * kLongDepth;
            a->dsize[i] = dsize + 1;
            long_sum += dsize + 1;
            size_t at = size_t(i) * kLongDepth;
            int ext = (type == 8 || type == 94) ? OCI_LNG : OCI_LBI;
            if (odefin(&ok->cda, col + 1, e->value, dsize + 1, ext, -1, a->ind + at, nullptr, -1, -1,
                       ok->long_rlen + at, a->rcode + at) != 0) {
                gDbcaError = DBCA_INVALID_OBJECT;
                dbcaSqlError(cnx, kSrc, fn, __LINE__, "odefin", ok->cda.rc);
                return giveBack(cnx, *cursor_id);
            }
            // The value 16 is what sends dbcaProcessReturnedRows and dbcaCursorCopyRow to the long
            // array and its depth of 3.
            e->data_type = 16;
            e->mode = DBCA_OUT;
            TRACE("\tpar name : %s - suffix : %s - type = %d (SQLT_LNG=%d,SQLT_LVC=%d)\n", e->name, e->suffix, type, 8,
                  94);
            ++i;
            has_long = true;
        }
    }
    k->column_nb = j;
    k->long_column_nb = i;
    // The long array has 3 rows, so at most one row is wanted and 2 are fetched. Ordinary columns
    // are held to that too, since one fetch fills both arrays. A wanted count of 20 becomes *rows
    // = 1 and rows_requested = 2.
    if (has_long) {
        *rows = std::min<int32_t>(*rows, kLongDepth - 2);
        k->rows_requested = *rows + 1;
    }
    // 1403 means that the rows ran out before the array was full. The rows that did come are
    // counted in rpc, so it is not an error.
    if (oexfet(&ok->cda, uint32_t(k->rows_requested), 0, 0) != 0 && ok->cda.rc != 1403) {
        gDbcaError = DBCA_INVALID_REQUEST;
        dbcaSqlError(cnx, kSrc, fn, __LINE__, "oexfet", ok->cda.rc);
        fprintf(stderr, "!!! request in error : %s\n", request);
        return giveBack(cnx, *cursor_id);
    }
    int32_t got = int32_t(ok->cda.rpc);
    if (got == 0) {
        *rows = 0, *more = 0, k->more_rows = 0, k->rows_requested = 0;
        int32_t e2 = gDbcaError;
        dbcaSelectFreeCursor(cnx, *cursor_id);
        gDbcaError = e2;
    } else if (got == k->rows_requested) {
        *rows = k->rows_requested - 1, *more = 1, k->more_rows = 1;
        // With *rows = 0 nothing but the look-ahead row was asked for. fetchRow then goes straight
        // to the refill and returns the spare slot, so the row has to be there before the first
        // fetch.
        if (k->rows_requested == 1) dbcaCursorCopyRow(k, 0);  // the look-ahead row is already current
    } else {
        *rows = k->rows_requested = got, *more = 0, k->more_rows = 0;
    }
    TRACE("\t found row ? = %d - Number = %d----\n", *more, *rows);
    return 0;
}

// Returns one row in values and steps the cursor on. The texts lie in the cursor's arrays or, for
// file names, in gDbcaUrlFile, so the caller has to use or copy them before the next fetch. A
// failure after the two checks at the top gives the cursor back.
int16_t fetchRow(const char* fn, int16_t cnx, int32_t cursor_id, int32_t* more, char** values) {
    if (!cnxOk(fn, cnx)) return -1;
    DbcaConnection* c = &gDbcaConnectionSet[cnx];
    if (cursor_id < 0 || cursor_id >= c->cursor_nb || c->cursors[cursor_id].free_link) {
        logErr(fn, __LINE__, "cursor is free !!!");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    DbcaCursor* k = &c->cursors[cursor_id];
    DbcaOraCursor* ok = oraCur(k);
    // The current row is the look-ahead row, the last in the arrays. It was copied to the spare
    // slot before, so the refill may overwrite the arrays and row -1 is returned afterwards.
    // Wanted 2 of 4 rows: the select reads 3. Two fetches return rows 1 and 2, and the second
    // copies row 3 to the spare slot. The third refills, gets row 4 and returns row 3 from the
    // spare slot. The fourth returns row 4 with *more = 0.
    if (k->current_row + 1 == k->rows_requested && k->more_rows == 1) {
        // rpc counts the rows of the whole statement, so the difference is what this refill
        // brought: from 21 to 26 makes 5.
        uint32_t before = ok->cda.rpc;
        if (ofen(&ok->cda, k->rows_requested) != 0) {
            // 1403 ends the result, and 1002, a fetch out of sequence, is taken as the end too.
            // The spare row is still returned below.
            if (ok->cda.rc != 1403 && ok->cda.rc != 1002) {
                gDbcaError = DBCA_OTHER;
                dbcaSqlError(cnx, kSrc, fn, __LINE__, "ofen", ok->cda.rc);
                return giveBack(cnx, cursor_id);
            }
            k->rows_requested = int32_t(ok->cda.rpc - before);
            k->more_rows = 0;
            *more = k->rows_requested >= 1 ? 1 : 0;
        } else {
            k->more_rows = 1;
            *more = 1;
        }
        k->current_row = 0;
        if (dbcaProcessReturnedRows(k, k->param_nb, -1, values) != 0) {
            logErr(fn, __LINE__, "dbcaProcessReturnRows error");
            return giveBack(cnx, cursor_id);
        }
        if (k->more_rows == 1 && k->rows_requested == 1) dbcaCursorCopyRow(k, 0);
        return done(0);
    }
    if (k->rows_requested < 1) {
        logErr(fn, __LINE__, "invalid cursor or no more row to fetch");
        gDbcaError = DBCA_INTERNAL;
        return giveBack(cnx, cursor_id);
    }
    if (dbcaProcessReturnedRows(k, k->param_nb, k->current_row, values) != 0) {
        logErr(fn, __LINE__, "dbcaProcessReturnedRows error");
        return giveBack(cnx, cursor_id);
    }
    if (k->more_rows == 1) {
        ++k->current_row;
        // The next row is the last in the arrays. It is saved now, because the next call refills
        // them before it returns that row.
        if (k->current_row == k->rows_requested - 1 && dbcaCursorCopyRow(k, k->current_row) != 0) {
            logErr(fn, __LINE__, "dbcaCopyRow error");
            return giveBack(cnx, cursor_id);
        }
        *more = 1;
    } else if (k->current_row + 1 < k->rows_requested) {
        ++k->current_row;
        *more = 1;
    } else {
        // After the last row the count is 0, so a further fetch is refused by the check above. The
        // cursor itself stays taken until the caller frees it.
        k->rows_requested = 0, k->current_row = 0, *more = 0;
    }
    return done(0);
}

int16_t oraSelectFetch(int16_t cnx, int32_t cursor_id, int32_t* more, char** values) {
    TRACE("==== FUNC dbcaSelectFetchRow : fetch a row - cursor=%d\n", cursor_id);
    return fetchRow("dbcaSelectFetchRow", cnx, cursor_id, more, values);
}

int16_t oraProcFetch(int16_t cnx, int32_t cursor_id, int32_t* more, char** values) {
    TRACE("==== FUNC dbcaProcFetchRow : fetch a row - cursor=%d\n", cursor_id);
    return fetchRow("dbcaProcFetchRow", cnx, cursor_id, more, values);
}

// ---- stored procedures ----

// Appends to a fixed block buffer; false when the text would not fit.
bool append(char* block, size_t& len, const char* fmt, const char* a = "", int b = 0) {
    int n = snprintf(block + len, kBlockSize - len, fmt, a, b);
    // A result as long as the space left means that the text was cut. len then stays as it was,
    // and oraProc reports the failure once the block is built.
    if (n < 0 || size_t(n) >= kBlockSize - len) return false;
    len += size_t(n);
    return true;
}

struct SlotChoice {
    int ext;
    int32_t size;
    bool long_arg;
};

// Arguments are bound as text whatever their type: a number gets 22 bytes, a date 10, and a CHAR
// or unknown type at most 255. An unsized text in a row of 4000 bytes with 3 arguments gets 4000 /
// 3 - 1 = 1332, so three such slots with their terminators take 3999 bytes. A text slot is held to
// 2000.
SlotChoice slotFor(int type, uint32_t dtsiz, uint32_t arrsiz) {
    int32_t small = gDbcaRowSize < 256 ? gDbcaRowSize : 255;
    switch (type) {
    case 1: {
        TRACE("\t VARCHAR2 internal type : %d\n", type);
        int32_t s = int32_t(dtsiz);
        // An unsized text takes its share of the row, terminators included, so that the slots fit.
        if (s == 0) s = int32_t(uint32_t(gDbcaRowSize) / std::max(arrsiz, 1u)) - 1;
        return {OCI_STR, std::min(s, int32_t(2000)), false};
    }
    case 2: TRACE("\t NUMBER internal type : %d\n", type); return {OCI_CHR, 22, false};
    case 8: TRACE("\t LONG internal type : %d\n", type); return {OCI_CHR, gDbcaLongRowSize, true};
    case 24: TRACE("\t LONGRAW internal type : %d\n", type); return {OCI_CHR, gDbcaLongRowSize, true};
    case 11: TRACE("\t ROWID internal type : %d\n", type); return {OCI_CHR, int32_t(dtsiz), false};
    case 12: TRACE("\t DATE internal type : %d\n", type); return {OCI_CHR, 10, false};
    case 23:
        TRACE("\t RAW internal type : %d\n", type);
        return {OCI_CHR, int32_t(dtsiz) > gDbcaRowSize ? small : int32_t(dtsiz), false};
    case 96: TRACE("\t CHAR internal type : %d\n", type); return {OCI_CHR, small, false};
    default: TRACE("\t unknown internal type : %d\n", type); return {OCI_CHR, small, false};
    }
}

// Describes the procedure, writes an anonymous block with placeholders for its arguments, binds
// slots of the row array to them and runs it. The OUT values are left in row 0 of the slots, and
// the caller reads them through oraProcFetch like a selected row. The cursor is given back after a
// failure and when no row is reported.
int16_t oraProc(int16_t cnx, const char* name, DbcaParLst* params, int16_t param_nb, int32_t* rows, int32_t* more,
                int32_t* cursor_id) {
    const char* fn = "dbcaProc";
    if (!cnxOk(fn, cnx)) return -1;
    if (!name[0]) {
        logErr(fn, __LINE__, "invalid procedure parameter (procName)\n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    TRACE("==== FUNC dbcaProc: execute Stored Procedure/Function %s - paramNumber=%d - rowsNumber=%d\n", name,
          param_nb, *rows);
    if (tracing()) {
        const DbcaParLst* p = params;
        for (int x = 0; x < param_nb && p; ++x, p = p->next) {
            if (p->name && p->name[0]) printf("\tparameter[%d] = %s(mode=%d)\n", x, p->name, int(p->mode));
            else if (p->value) printf("\tparameter[%d] de valeur = %s(mode=%d)\n", x, p->value, int(p->mode));
            else printf("\tparameter[%d] = sans nom ni valeur(mode=%d)\n", x, int(p->mode));
        }
    }
    if (*rows < 0 || *rows > gDbcaMaxRows) {
        logf(fn, __LINE__, "\tWARNING : number of rows to fetch INCORRECT - Replace by %d", gDbcaMaxRows);
        *rows = gDbcaMaxRows;
    }
    if (*rows < 1) *rows = 1;  // the OUT values make one row
    // Sets aside 8 bytes per argument for text like ",:A12" and 64 for the fixed parts. With
    // gDbcaParNumber = 100 this is 944 bytes, which leaves 3152 for the name.
    if (strlen(name) + 64 + 8 * size_t(gDbcaParNumber + 10) > kBlockSize) {
        logErr(fn, __LINE__, "invalid procedure parameter (procName)\n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    if (param_nb < 0 || param_nb > gDbcaParNumber) {
        logErr(fn, __LINE__, "passed param List is invalid");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    *cursor_id = -1;
    if (dbcaGetSqlCursor(cnx, cursor_id) != 0) {
        logErr(fn, __LINE__, "dbcaGetSqlCursor error : no more FREE cursor");
        *cursor_id = -2;
        return done(-1);
    }
    TRACE("cursor %d is used to execute the procedure\n", *cursor_id);
    DbcaCursor* k = &gDbcaConnectionSet[cnx].cursors[*cursor_id];
    DbcaOraCursor* ok = oraCur(k);
    k->param_nb = param_nb;
    if (dbcaCopyParamList(k->params, params, param_nb) != 0) return giveBack(cnx, *cursor_id);
    k->rows_requested = *rows + 1;
    k->current_row = 0;

    DbcaProcDescription* d = gDbcaParameter;
    TRACE("\tdescribe parameter list (%d) of current cursor\n", gDbcaParNumber);
    // On the way in arrsiz is the room offered, on the way out the number of entries described, so
    // it has to be set again before each describe.
    d->arrsiz = uint32_t(gDbcaParNumber);
    memset(d->argnm, 0, size_t(d->room) * 32);
    OciLda* lda = &oraCnx(cnx)->lda;
    if (odessp(lda, name, size_t(-1), nullptr, 0, nullptr, 0, d->ovrld, d->pos, d->level, d->argnm, d->arnlen,
               d->dtype, d->defsup, d->mode, d->dtsiz, d->prec, d->scale, d->radix, d->spare, &d->arrsiz) != 0) {
        gDbcaError = DBCA_INVALID_PROC;
        dbcaSqlError(cnx, kSrc, fn, __LINE__, "odessp", lda->rc);
        return giveBack(cnx, *cursor_id);
    }
    int32_t n = int32_t(d->arrsiz);
    // A function shows in two places that have to agree: the template's first parameter has mode
    // DBCA_RETURN, and the first described entry has position 0, the return value. Without
    // template parameters nothing is compared.
    bool fcall = param_nb > 0 && params->mode == DBCA_RETURN;
    if (param_nb > 0 && ((n > 0 && d->pos[0] == 0) != fcall)) {
        logErr(fn, __LINE__, "it is a function and no return code has been passed or it is the contrary");
        gDbcaError = DBCA_INVALID_PROC;
        return giveBack(cnx, *cursor_id);
    }
    char block[kBlockSize];
    size_t len = 0;
    // For a function f with two arguments the described positions are 0, 1 and 2, and the block
    // becomes "begin :A0 := f(:A1,:A2); end;". The list then starts at number 1, while that of a
    // procedure starts at :A0.
    bool fits = append(block, len, fcall ? "begin :A0 := %s(" : "begin %s(", name);
    TRACE("\tbegin request = %s\n", block);
    int k_ph = fcall ? 1 : 0;
    bool first = true;
    // Bound entries: every described entry (no table arguments are described here).
    DbcaParLst* t = params;
    SlotChoice choice[256];
    int32_t bound = std::min<int32_t>(n, 256);
    for (int32_t x = 0; x < bound; ++x) {
        if (t && t->mode == DBCA_IN && d->mode[x] == 2) {
            if (t->name && t->name[0])
                logs(fn, __LINE__, "mode of %s parameter is incompatible : not IN but OUT", t->name);
            else if (t->value)
                logs(fn, __LINE__, "mode of (%s) parameter is incompatible : not IN but OUT", t->value);
            else
                logErr(fn, __LINE__, "mode of parameter (without name and value) is incompatible : not IN but OUT");
            gDbcaError = DBCA_INVALID_PROC;
            return giveBack(cnx, *cursor_id);
        }
        choice[x] = slotFor(d->dtype[x], d->dtsiz[x], d->arrsiz);
        if (d->level[x] == 0 && d->pos[x] != 0) {
            // "%.0s" prints nothing: it uses up the text argument of append, so that %d gets the
            // number.
            fits = fits && append(block, len, first ? ":A%.0s%d" : ",:A%.0s%d", "", k_ph);
            first = false;
            ++k_ph;
        }
        if (t) t = t->next;
    }
    // Without arguments the text is written again from the start, since the call then has no
    // parentheses: "begin p; end;".
    fits = fits && (n == 0 ? (len = 0, append(block, len, "begin %s; end;", name)) : append(block, len, "); end;"));
    if (!fits) {
        logErr(fn, __LINE__, "invalid procedure parameter (procName)\n");
        gDbcaError = DBCA_INTERNAL;
        return giveBack(cnx, *cursor_id);
    }
    TRACE("\t processed request : %s (%d) - param number : %d\n", block, int(len), param_nb);
    if (oparse(&ok->cda, block, -1, 1, 1) != 0) {
        gDbcaError = DBCA_INVALID_PROC;
        dbcaSqlError(cnx, kSrc, fn, __LINE__, "oparse", ok->cda.rc);
        return giveBack(cnx, *cursor_id);
    }
    DbcaProcessedRow* pair = k->processed;
    if (dbcaGetRow(&pair->rows) != 0) {
        logErr(fn, __LINE__, "dbcaGetRow error : no more FREE row Array");
        return giveBack(cnx, *cursor_id);
    }
    DbcaReturnedRows* a = pair->rows;
    const int16_t D = rowDepth();
    // The zero bytes give copied values their terminator and make an untouched slot read as empty.
    memset(a->value, 0, size_t(gDbcaRowSize) * size_t(D));
    int32_t sum = 0;
    DbcaParLst* own = k->params;
    t = params;
    char ph[16];
    int ph_nb = 0;
    int16_t idx = 0;
    // Takes the next slot of the array, laid out by column as in oraSelect, and clears its codes
    // and lengths. It moves sum on, so the check against gDbcaRowSize has to come before the call.
    auto slotAt = [&](int32_t size, int16_t i) {
        char* p = a->value + size_t(sum) * size_t(D);
        a->dsize[i] = size + 1;
        sum += size + 1;
        size_t at = size_t(i) * size_t(D);
        std::fill(a->ind + at, a->ind + at + D, int16_t(0));
        std::fill(a->rcode + at, a->rcode + at + D, uint16_t(0));
        std::fill(ok->rlen + at, ok->rlen + at + D, 0u);
        a->cursiz[i] = 0;
        return p;
    };
    auto tooBig = [&](bool left_over = false) {
        char msg[300];
        snprintf(msg, sizeof msg,
                 left_over ? "sum of param size (%d) returned by request exceeds maximum row size\t (%d)\nIncrease "
                             "max_row_size parameter in configuration file"
                           : "sum of param size (%d) returned by request exceeds maximum row size\t\t\t\t   (%d)\nIncrease "
                             "max_row_size parameter in configuration file",
                 int(sum), int(gDbcaRowSize));
        logErr(fn, __LINE__, msg);
        gDbcaError = DBCA_CONFIG_LIMIT;
        return giveBack(cnx, *cursor_id);
    };
    for (int32_t x = 0; x < bound; ++x) {
        snprintf(ph, sizeof ph, ":A%d", ph_nb++);
        const SlotChoice& ch = choice[x];
        // A described size beyond the range of int32_t comes out of slotFor negative and is
        // refused here, before it could move sum backwards.
        if (sum + ch.size + 1 > gDbcaRowSize || ch.size < 0) return tooBig();
        if (x >= gDbcaParNumber) return tooBig();
        char* slot = slotAt(ch.size, int16_t(x));
        if (t) {
            own->value = slot;
            // The value goes in unless the described mode is 1, whose slot starts empty. A value
            // that does not fit is refused, not cut.
            if (d->mode[x] != 1 && t->value && t->value[0]) {
                size_t vl = strlen(t->value);
                if (vl > size_t(ch.size)) {
                    char msg[200];
                    snprintf(msg, sizeof msg, "value of parameter %d longer than its slot (%d bytes)", int(x),
                             int(ch.size));
                    logErr(fn, __LINE__, msg);
                    gDbcaError = DBCA_CONFIG_LIMIT;
                    return giveBack(cnx, *cursor_id);
                }
                memcpy(slot, t->value, vl);
            }
            a->cursiz[idx] = d->mode[x] == 1 ? 0 : k->rows_requested;
        }
        TRACE("\tBind a scalar var %s - type=%d - size=%d - mode=%d\n", ph, ch.ext, ch.size + 1, int(d->mode[x]));
        if (obndra(&ok->cda, ph, -1, slot, ch.size + 1, ch.ext, -1, nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                   -1, -1) != 0) {
            gDbcaError = DBCA_INVALID_OBJECT;
            char call[64];
            snprintf(call, sizeof call, "obndra (par name:%s)", ph);
            dbcaSqlError(cnx, kSrc, fn, __LINE__, call, ok->cda.rc);
            return giveBack(cnx, *cursor_id);
        }
        // Arguments that the template did not name are bound as well, since the block has
        // placeholders for them; they just have no parameter to show their value.
        if (t) {
            own->data_type = ch.ext;
            // Points into the shared description area, which the next oraProc overwrites, whatever
            // its connection.
            own->described_type = &d->dtype[x];
            TRACE("\tpar name= %s - type=%d (SQLT_CHR=%d,SQLT_NUM=%d,SQLT_DAT=%d,SQLT_INT=%d,SQLT_AVC=%d)\n", own->name,
                  ch.ext, 1, 2, 12, 3, 97);
            if (d->mode[x] != 1 && t->value) TRACE("\tpar value= %s\n", t->value);
            own = own->next;
            t = t->next;
            ++idx;
        } else {
            TRACE("\tparameter no associated to variable - par name= %s - type=%d\t\t\t  "
                  "(SQLT_CHR=%d,SQLT_NUM=%d,SQLT_DAT=%d,SQLT_INT=%d,SQLT_AVC=%d)\n",
                  ph, ch.ext, 1, 2, 12, 3, 97);
        }
    }
    // Template arguments beyond the described ones read as NULL.
    for (; t && idx < param_nb; t = t->next, own = own->next, ++idx) {
        if (sum + 1 > gDbcaRowSize) return tooBig(true);
        // A slot of size 0 still takes one byte for the terminator, and the indicator -1 at row 0
        // makes the reader return an empty text.
        own->value = slotAt(0, idx);
        a->ind[size_t(idx) * size_t(D)] = -1;
        own->data_type = 1;
    }
    k->column_nb = idx;
    k->long_column_nb = 0;
    // A block that ends with 1403, no data found, counts as run; rpc below decides whether there
    // is a row.
    if (oexec(&ok->cda) != 0 && ok->cda.rc != 1403) {
        gDbcaError = DBCA_OTHER;
        std::vector<char> call(strlen(block) + 32);
        snprintf(call.data(), call.size(), "oexec (request:%s)", block);
        dbcaSqlError(cnx, kSrc, fn, __LINE__, call.data(), ok->cda.rc);
        return giveBack(cnx, *cursor_id);
    }
    TRACE(" oexec : fetchedRowsNumber=%d - ocicurs->rc=%d - ocicurs->rpc=%d\n", k->rows_requested, ok->cda.rc,
          int(ok->cda.rpc));
    // At least one row is wanted, so rows_requested is 2 or more, and a block that reports one row
    // ends in the last branch with *rows = 1 and *more = 0.
    int32_t got = int32_t(ok->cda.rpc);
    if (got == 0) {
        *rows = 0, *more = 0, k->more_rows = 0, k->rows_requested = 0;
        dbcaSelectFreeCursor(cnx, *cursor_id);
    } else if (got == k->rows_requested) {
        *rows = k->rows_requested - 1, *more = 1, k->more_rows = 1;
    } else {
        *rows = k->rows_requested = got, *more = 0, k->more_rows = 0;
    }
    return done(0);
}

// ---- modifications and DDL ----

int16_t oraModify(int16_t cnx, char* request, int32_t* count) {
    const char* fn = "dbcaModify";
    if (!cnxOk(fn, cnx)) return -1;
    TRACE("==== FUNC dbcaModify : Insert/Delete/Update request : %s\n", request);
    dbcaSuppressLastChar(request, ';');
    // The change stays open until oraCommit or oraRollback, and *count is set only after success.
    OciCda* m = &oraCnx(cnx)->modify;
    if (oparse(m, request, -1, 1, 1) != 0) {
        gDbcaError = DBCA_INVALID_REQUEST;
        dbcaSqlError(cnx, kSrc, fn, __LINE__, "oparse", m->rc);
        return done(-1);
    }
    if (oexec(m) != 0) {
        gDbcaError = DBCA_OTHER;
        dbcaSqlError(cnx, kSrc, fn, __LINE__, "oexec", m->rc);
        return done(-1);
    }
    *count = int32_t(m->rpc);
    return done(0);
}

int16_t oraDdl(int16_t cnx, char* request) {
    const char* fn = "dbcaDdl";
    if (!cnxOk(fn, cnx)) return -1;
    TRACE("==== FUNC dbcaDdl : DDL request : %s\n", request);
    dbcaSuppressLastChar(request, ';');
    OciCda* m = &oraCnx(cnx)->modify;
    // With 0 as the fourth argument, where oraModify passes 1, the parse also runs the statement,
    // so no oexec follows.
    if (oparse(m, request, -1, 0, 1) != 0) {
        gDbcaError = DBCA_INVALID_REQUEST;
        dbcaSqlError(cnx, kSrc, fn, __LINE__, "oparse", m->rc);
        return done(-1);
    }
    return done(0);
}

// Codes for which dbcaSqlError declares the connection lost, whatever category the caller had set.
bool connLost(int rc) {
    return rc == 3113 || rc == 3114 || rc == 1012 || rc == 1014 || rc == 1033 || rc == 1034 || rc == 1035 ||
           rc == 1071 || rc == 1089 || rc == 1090 || rc == 1092;
}

}  // namespace

// The texts of the shared connection and row-array code in this binding.
const DbcaTexts gDbcaOracleTexts = {
    "dbcaoracle",
    "=== FUNC dbcaBaseConnection: connection Base ===\n",
    "=== FUNC dbcaBaseDisconnection : disconnection from database ===\n",
    "invalid connection parameter (parameter)\n",
    "invalid connection parameter (connectionId)\n",
    "no database user",
    "\tAllocate memory for connection set\n",
    "allocation of %d bytes for Connection set of %d Connection failed",
    "\t number of connection in current free connection list = %d\n",
    nullptr,
    "\tAllocate memory for row array\n",
    "\tAllocate memory for long row array\n",
    "            total allocation = %d ===\n",
    "\t returnCode = %d\n",
    "no more free connection : increase maxConnection in configuration file",
    "allocation of %d bytes for cursor set of %d cursor failed",
    "malloc of %d bytes for DbcaReturnedRows row Array failed",
    "malloc of %d bytes for rows array Value failed",
    "malloc of %d bytes for rows array Ind failed",
    "malloc of %d bytes for rows array Rlen failed",
    "malloc of %d bytes for rows array Rcode failed",
    "malloc of %d bytes for rows cursiz failed",
    "malloc of %d bytes for rows dsize failed",
    "\t\trpc=%d\n",
    "SELECT %s.NEXTVAL FROM DUAL",
};

const DbcaBinding gDbcaOracleBinding = {
    DBCA_ORACLE, oraOpen,   oraClose,       oraCancel, oraCommit,    oraRollback,
    oraSelect,   oraSelectFetch, oraProc,   oraProcFetch, oraModify, oraDdl,
    nullptr,  // nothing of a cursor outlives it here
    &gDbcaOracleTexts,
    nullptr,
    oraSessionReset,
};

// A request given up by its time-out cancels the statement it waits for.
void dbcaOracleInstall() {
    dbcaBindingSet(&gDbcaOracleBinding);
    ociInterruptFlag(&gGateAlarmFlag);
}

// Builds user/password@server:name, or user/password@name without a server. User u, password p,
// server s and name d give "u/p@s:d" in out and "u@s:d" in shown. Each text needs room for its
// terminator; when one does not fit, -1 is returned and neither is written.
int16_t dbcaOraConnectString(const GateConfig* cfg, char* out, size_t size, char* shown, size_t shown_size) {
    std::string s = cfg->db_user, v;
    if (cfg->db_server[0]) {
        v = std::string("@") + cfg->db_server;
        if (cfg->db_name[0]) v += std::string(":") + cfg->db_name;
    } else if (cfg->db_name[0]) {
        v = std::string("@") + cfg->db_name;
    }
    std::string full = s + (cfg->db_password[0] ? std::string("/") + cfg->db_password : std::string()) + v;
    std::string safe = s + v;
    if (full.size() >= size || (shown && safe.size() >= shown_size)) return -1;
    memcpy(out, full.c_str(), full.size() + 1);
    if (shown) memcpy(shown, safe.c_str(), safe.size() + 1);
    return 0;
}

// Refines the category the caller has set, then logs the driver's message. For a valid slot just
// the listed codes change gDbcaError: 1017 gives DBCA_LOGON and 1031 gives DBCA_PRIVILEGE, while
// another code keeps the caller's value. Callers therefore set their default first, and they call
// this while the connection's handle still exists, since the message comes through its lda.
void dbcaSqlError(int16_t id, const char* module, const char* fn, long line, const char* call, int rc) {
    if (!gDbcaConnectionSet || id < 0 || id >= gDbcaMaxConnectionNb) {
        gDbcaError = DBCA_INTERNAL;
        printErr(stderr, module, fn, line, "### ERROR OCI Oracle - \tInvalid Connection Identifier");
        return;
    }
    if (connLost(rc)) gDbcaError = DBCA_CNX_LOST;
    else if (rc == 1004 || rc == 1005 || rc == 1017) gDbcaError = DBCA_LOGON;
    else if (rc == 1031 || rc == 1039 || rc == 1950 || rc == 2002) gDbcaError = DBCA_PRIVILEGE;
    char mesg[512];
    memset(mesg, 0, sizeof mesg);
    auto* oc = static_cast<DbcaOraConnection*>(gDbcaConnectionSet[id].handle);
    int n = oc ? oerhms(&oc->lda, rc, mesg, int(sizeof mesg)) : 0;
    // The call name may carry a whole request: the text is sized to hold it.
    std::vector<char> buf(sizeof mesg + (call ? strlen(call) : 0) + 128);
    if (n > 0) {
        if (call)
            snprintf(buf.data(), buf.size(), "### ERROR OCI Oracle - \tCode : %d - mesg : %s\n\t###\tOCI function in error : %s",
                     rc, mesg, call);
        else
            snprintf(buf.data(), buf.size(), "### ERROR OCI Oracle - \tCode : %d - mesg : %s", rc, mesg);
    } else if (rc == 3113 || rc == 3114 || rc == 1012 || rc == 1034 || rc == 1092) {
        snprintf(buf.data(), buf.size(), "### ERROR OCI Oracle - \tCode : %d - connection lost", rc);
    } else {
        snprintf(buf.data(), buf.size(), "### ERROR OCI Oracle - \tCode : %d - unknown mesg", rc);
    }
    printErr(stderr, module, fn, line, buf.data());
    TRACE("SQL ERROR in file %s, Func %s, line %d :\n%s\n", module, fn, int(line), buf.data());
}

int16_t dbcaOdesspParamAlloc(DbcaProcDescription** area, int32_t n) {
    // An area passed in must hold no arrays, because the pointers below are overwritten without
    // being freed.
    if (!*area) *area = static_cast<DbcaProcDescription*>(calloc(1, sizeof(DbcaProcDescription)));
    DbcaProcDescription* d = *area;
    if (!d) return -1;
    size_t u = size_t(n);
    d->ovrld = static_cast<uint16_t*>(calloc(u, 2));
    d->pos = static_cast<uint16_t*>(calloc(u, 2));
    d->level = static_cast<uint16_t*>(calloc(u, 2));
    d->argnm = static_cast<char*>(calloc(u, 32));
    d->arnlen = static_cast<uint16_t*>(calloc(u, 2));
    d->dtype = static_cast<uint16_t*>(calloc(u, 2));
    d->defsup = static_cast<uint8_t*>(calloc(u, 1));
    d->mode = static_cast<uint8_t*>(calloc(u, 1));
    d->dtsiz = static_cast<uint32_t*>(calloc(u, 4));
    d->prec = static_cast<int16_t*>(calloc(u, 2));
    d->scale = static_cast<int16_t*>(calloc(u, 2));
    d->radix = static_cast<uint8_t*>(calloc(u, 1));
    d->spare = static_cast<uint32_t*>(calloc(u, 4));
    d->room = uint32_t(n);
    if (!d->ovrld || !d->pos || !d->level || !d->argnm || !d->arnlen || !d->dtype || !d->defsup || !d->mode ||
        !d->dtsiz || !d->prec || !d->scale || !d->radix || !d->spare) {
        dbcaOdesspParamFree(d);
        return -1;
    }
    totalAlloc += int32_t(u * 55);
    return 0;
}

// Frees the arrays but not the record, which stays with the caller. The memset leaves null
// pointers and room 0, so a second call has nothing to free.
void dbcaOdesspParamFree(DbcaProcDescription* d) {
    if (!d) return;
    free(d->ovrld), free(d->pos), free(d->level), free(d->argnm), free(d->arnlen), free(d->dtype);
    free(d->defsup), free(d->mode), free(d->dtsiz), free(d->prec), free(d->scale), free(d->radix), free(d->spare);
    memset(d, 0, sizeof *d);
}

// Row -1 is the spare slot of each array (the look-ahead row kept over a refill).
int16_t dbcaProcessReturnedRows(DbcaCursor* cursor, int16_t count, int16_t row, char** values) {
    // Turns one row of the arrays into terminated texts, one per parameter in template order. A
    // parameter with a suffix gets the name of a new file that holds its value, instead of the
    // value itself.
    const char* fn = "dbcaProcessReturnedRows";
    TRACE("=== FUNC dbcaProcessReturnedRows : process fetched row ===\n");
    DbcaProcessedRow* pair = cursor ? cursor->processed : nullptr;
    if (!pair) {
        logErr(fn, __LINE__, "row in current cursor not allocated");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    if (!cursor->params || count < 1) return 0;
    DbcaOraCursor* oc = oraCur(cursor);
    // The names are packed into the shared buffer from its start in each call, so those of one row
    // last until the next row is processed, on whatever cursor.
    char* names = gDbcaUrlFile;
    int16_t j = 0, i = 0;
    DbcaParLst* e = cursor->params;
    for (int16_t col = 0; col < count && e; ++col, e = e->next) {
        bool is_long = e->data_type == 16;
        DbcaReturnedRows* a = is_long ? pair->long_rows : pair->rows;
        int16_t depth = is_long ? kLongDepth : rowDepth();
        int16_t idx = is_long ? i++ : j++;
        if (!a) {
            values[col] = const_cast<char*>("");
            continue;
        }
        int16_t r = row < 0 ? int16_t(depth - 1) : row;
        size_t at = size_t(idx) * size_t(depth) + size_t(r);
        int32_t ds = a->dsize[idx];
        char* text = e->value + size_t(r) * size_t(ds);
        uint32_t len = (is_long ? oc->long_rlen : oc->rlen)[at];
        // 1405 or a negative indicator marks a NULL, which the page gets as an empty text.
        if (a->rcode[at] == 1405 || a->ind[at] < 0) {
            text[0] = '\0';
            len = 0;
        } else if (len == 0 && text[0]) {
            // Slots bound by oraProc report no length, so the text is measured up to its
            // terminator.
            len = uint32_t(strnlen(text, size_t(ds)));
        }
        // 1406 reports a cut value. A length equal to the slot leaves no byte for the terminator
        // and is refused too: in a slot of 11 bytes, 10 characters pass and 11 fail the fetch.
        if (a->rcode[at] == 1406 || len >= uint32_t(ds)) {
            logs(fn, __LINE__, "value of %s longer than its slot", e->name);
            gDbcaError = DBCA_CONFIG_LIMIT;
            return -1;
        }
        if (!e->suffix[0]) {
            text[len] = '\0';
            values[col] = text;
            continue;
        }
        if (len == 0 || !names) {
            if (names) {
                names[0] = '\0';
                values[col] = names++;
            } else {
                values[col] = const_cast<char*>("");
            }
            continue;
        }
        // The number is the time plus a counter, so that files made within one second differ. Name
        // img, suffix gif, time 1700000000 and gUrlId 5 give /tmp/img1700000005.gif.
        snprintf(names, kUrlNameSize, "%s/%s%u.%s", "/tmp", e->name, unsigned(time(nullptr)) + unsigned(gUrlId++),
                 e->suffix);
        unlink(names);
        // An old file of that name has just been removed. O_EXCL makes the open fail if the name
        // is taken again in between, and O_NOFOLLOW refuses a symbolic link.
        int fd = open(names, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
        if (fd < 0) {
            char msg[200];
            snprintf(msg, sizeof msg, "unable to create URL file %s", names);
            printSysErr(stderr, kSrc, fn, __LINE__, msg);
            gDbcaError = DBCA_SYSTEM;
            return -1;
        }
        size_t off = 0;
        while (off < len) {
            ssize_t w = write(fd, text + off, len - off);
            if (w <= 0 && errno != EINTR) break;
            if (w > 0) off += size_t(w);
        }
        close(fd);
        values[col] = names;
        names += strlen(names) + 1;
    }
    return 0;
}

// Saves one row in the last slot of each column, where dbcaProcessReturnedRows reads it as row -1
// after the next refill. The other rows stay as they are.
int16_t dbcaCursorCopyRow(DbcaCursor* cursor, int16_t row) {
    TRACE("=== FUNC dbcaCursorCopyRow : copy the supplementary row in the last row of the cursor - posRow=%d\n", row);
    DbcaProcessedRow* pair = cursor->processed;
    DbcaOraCursor* oc = oraCur(cursor);
    int16_t j = 0, i = 0;
    DbcaParLst* e = cursor->params;
    for (int16_t col = 0; col < cursor->param_nb && e; ++col, e = e->next) {
        bool is_long = e->data_type == 16;
        DbcaReturnedRows* a = is_long ? pair->long_rows : pair->rows;
        int16_t depth = is_long ? kLongDepth : rowDepth();
        int16_t idx = is_long ? i++ : j++;
        if (!a) continue;
        uint32_t* rl = is_long ? oc->long_rlen : oc->rlen;
        int32_t ds = a->dsize[idx];
        size_t from = size_t(idx) * size_t(depth) + size_t(row), to = size_t(idx) * size_t(depth) + size_t(depth - 1);
        // Held to the slot size, so that an overlong reported length does not make the copy run
        // into the next row.
        uint32_t len = std::min<uint32_t>(rl[from], uint32_t(ds));
        char* src = e->value + size_t(row) * size_t(ds);
        char* dst = e->value + size_t(depth - 1) * size_t(ds);
        // Length 0 may mean that none was reported, so the whole slot is copied then. Otherwise
        // the terminator is left behind, and dbcaProcessReturnedRows writes it.
        memmove(dst, src, len ? len : size_t(ds));
        a->ind[to] = a->ind[from];
        rl[to] = rl[from];
        a->rcode[to] = a->rcode[from];
    }
    return 0;
}
