// The database access common layer: connection, cursor, parameter and row pools shared by the
// bindings, and the interface operations forwarded to the installed binding.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "config.h"
#include "dbca/dbca.h"
#include "systlog.h"

// Keeps pools of database connections, cursors, parameter lists and row arrays, lends them out and
// takes them back, and passes statement calls to the function table in gBinding.
// dbcaBaseConnection has to succeed first: it copies the settings, builds the pools and sets
// gDbcaBaseConnected. Callers then use connection 0 or borrow another, run statements, and give
// cursors and connections back, until dbcaBaseDisconnection frees everything. Free connections and
// cursors are chained through free_link, whose last entry points to itself, so a null link means
// the entry is not on a free list. The state is process-wide and has no locks, so calls must not
// overlap.
int32_t gDbcaError = 0;
int16_t gDbcaBaseConnected = 0;
// Array of gDbcaMaxConnectionNb slots indexed by connection identifier. A slot counts as open
// while its cursors pointer is set.
DbcaConnection* gDbcaConnectionSet = nullptr;
// Number of open slots, raised in cnxOpen and lowered in cnxClose; it decides whether a returned
// connection is kept or closed.
int16_t gDbcaConnectionNb = 0;
DbcaConnection* gpDbcaConnectionFree = nullptr;
// The two row lists end in a null next, unlike the self-terminated connection and cursor lists.
DbcaReturnedRows* gpDbcaRowFree = nullptr;
DbcaReturnedRows* gpDbcaLongRowFree = nullptr;
// Running sum of the bytes requested for parameter lists and row arrays. Freeing does not lower
// it, so it is a trace figure and not current usage.
int32_t totalAlloc = 0;

// The values from here on are defaults that dbcaControlConfig overwrites at every base connection.
int16_t gDbcaMaxConnectionNb = 1;
int16_t gDbcaMinConnectionNb = 1;
int32_t gDbcaCursorNb = 10;
int32_t gDbcaSpecificCursorNb = 2;
int16_t gDbcaReqPercent = 0;
// How many long row arrays exist, lent or free. It starts as a share of gDbcaCursorNb and grows
// when dbcaGetLongRow allocates on demand.
int32_t gDbcaLongCursorNb = 0;
int16_t gDbcaMaxRows = 5;
int16_t gDbcaParNumber = 32;
int32_t gDbcaRowSize = 5000;
int32_t gDbcaLongRowSize = 100000;
int32_t gDbcaResponseTimeOut = 60;

namespace {

const char* kSrc = "dbcacommon";
// Null when the program has no database side. cnxOpen also clears it for a moment so that cnxClose
// skips the binding's close.
const DbcaBinding* gBinding = nullptr;
// Only the pointer is kept, so the record has to stay alive until the pools are freed:
// dbcaGetConnection may open a connection with it much later.
const GateConfig* gOpenConfig = nullptr;  // the record of the base connection, for later opens
int16_t gRowDepth = 0;
// Long arrays hold three rows whatever gDbcaMaxRows says.
const int16_t kLongRowDepth = 3;

// The common layer's own texts, for a program without a binding.
const DbcaTexts kCommonTexts = {
    "dbcacommon",
    "=== FUNC dbcaBaseConnection: connection Base ===\n",
    "=== FUNC dbcaBaseDisconnection : disconnection from database ===\n",
    "invalid connection parameter (parameter)\n",
    "invalid connection parameter (connectionId)\n",
    "no database user",
    "\tAllocate memory for connection set\n",
    "allocation of %d bytes for Connection set of %d Connection failed",
    nullptr,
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
    nullptr,
    nullptr,
};

bool tracing() { return (gSystTrace & SYST_TRACE_DBCA) != 0; }

// Looked up at each call, so messages follow a change of binding. Null entries carry meaning: the
// message is skipped, or the feature is treated as absent, as with row_ind_failed, no_user and
// sequence_request.
const DbcaTexts& texts() { return gBinding && gBinding->texts ? *gBinding->texts : kCommonTexts; }

void logErr(const char* fn, long line, const char* msg) { printErr(stderr, kSrc, fn, line, msg); }

// Logs one of the binding's texts under the binding's module, with its integer arguments.
void logText(const char* fn, long line, const char* text, int a = 0, int b = 0, bool sys = false) {
    // A binding leaves a text null when the message does not apply to it.
    if (!text) return;
    char msg[512];
    // The text itself is the format, so it may use at most two %d, in the order a, b. Unused
    // arguments are ignored by snprintf, and a longer message is cut to 511 characters.
    snprintf(msg, sizeof msg, text, a, b);
    (sys ? printSysErr : printErr)(stderr, texts().module, fn, line, msg);
}

void traceText(const char* text, int a = 0) {
    if (text && tracing()) printf(text, a);
}

// Hands the code back unchanged so that a return statement can trace and return in one step.
int16_t traceReturn(int16_t rc) {
    if (tracing()) printf("\t returnCode = %d ----\n", rc);
    return rc;
}

// Checks only that the identifier indexes the array, not that the slot is open. The 512 matches
// the upper limit dbcaBaseConnection accepts for the maximum.
bool cnxValid(int16_t id) {
    return gDbcaConnectionSet && id >= 0 && id < 512 && id < gDbcaMaxConnectionNb;
}

// One row array of depth rows of size bytes each, with its record; null when memory ran out.
DbcaReturnedRows* rowsAlloc(int32_t size, int16_t depth) {
    DbcaReturnedRows* r = nullptr;
    if (dbcaAllocReturnedRow(&r, size, depth) == 0) return r;
    // A failed allocation can leave a record with some of its buffers. The record was zeroed, so
    // the missing ones are null and freeing them does nothing; a null record is accepted too.
    dbcaFreeReturnedRow(r);
    free(r);
    return nullptr;
}

void rowsFree(DbcaReturnedRows* r) {
    dbcaFreeReturnedRow(r);
    free(r);
}

// Takes the head by reference and leaves it null, so the list can be rebuilt or freed again. The
// next pointer is read before its record is released.
void rowListFree(DbcaReturnedRows*& head) {
    while (head) {
        DbcaReturnedRows* n = head->next;
        rowsFree(head);
        head = n;
    }
}

// Closes an open connection slot: its cursors' row arrays go back to the pools.
void cnxClose(DbcaConnection* c) {
    // A closed slot is ignored, which lets poolsFree call this on the whole array, including slots
    // that were never opened.
    if (!c->cursors) return;
    // The binding closes its side first, while the cursors and their row arrays still exist.
    if (gBinding && gBinding->close) gBinding->close(c);
    for (int i = 0; i < c->cursor_nb; ++i) {
        DbcaCursor& k = c->cursors[i];
        // processed may be null when cnxOpen stopped halfway. Otherwise its arrays have to go back
        // to the pools before the record is freed, or nothing would point to them any more.
        if (k.processed) {
            dbcaDetachRow(k.processed);
            dbcaDetachLongRow(&k.processed->long_rows);
            free(k.processed);
        }
        dbcaFreeParamList(k.params);
    }
    free(c->cursors);
    c->cursors = nullptr;
    c->cursor_nb = 0;
    c->free_cursor = nullptr;
    // The slot keeps its id and becomes available to cnxOpen again; a null link also keeps it from
    // looking like a member of the free list.
    c->free_link = nullptr;
    --gDbcaConnectionNb;
}

// Opens the first closed slot with n cursors; its identifier, or -1.
int16_t cnxOpen(int32_t n) {
    const char* fn = "dbcaOpenConnection";
    DbcaConnection* c = nullptr;
    // The lowest closed slot wins. While the pools are being built this yields 0, 1, 2 in turn,
    // which poolsBuild checks; later it reuses slots closed by dbcaFreeConnection.
    for (int i = 0; i < gDbcaMaxConnectionNb && !c; ++i)
        if (!gDbcaConnectionSet[i].cursors) c = &gDbcaConnectionSet[i];
    if (!c) {
        logText(fn, __LINE__, texts().no_free_cnx);
        gDbcaError = DBCA_CONFIG_LIMIT;
        return -1;
    }
    if (!gBinding || !gBinding->open) {
        gDbcaError = DBCA_CNX_LOST;
        return -1;
    }
    // Zeroed memory matters: if the loop below stops early, cnxClose sees null pointers in the
    // cursors not yet reached.
    c->cursors = static_cast<DbcaCursor*>(calloc(size_t(n), sizeof(DbcaCursor)));
    if (!c->cursors) {
        logText(fn, __LINE__, texts().cursor_set_failed, int(size_t(n) * sizeof(DbcaCursor)), n, true);
        gDbcaError = DBCA_ALLOCATION;
        return -1;
    }
    c->cursor_nb = int16_t(n);
    // Counted before anything else can fail, because every failure path below goes through
    // cnxClose, which subtracts one.
    ++gDbcaConnectionNb;
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) {
        DbcaCursor& k = c->cursors[i];
        k.id = int16_t(i);
        // Three cursors are chained 0 to 1, 1 to 2 and 2 to itself; the self-link marks the end of
        // the list.
        k.free_link = i + 1 < n ? &c->cursors[i + 1] : &k;
        k.processed = static_cast<DbcaProcessedRow*>(calloc(1, sizeof(DbcaProcessedRow)));
        // dbcaAllocParamList records its own error code, so only a missing processed record needs
        // one set on the next line.
        ok = k.processed && dbcaAllocParamList(&k.params, gDbcaParNumber) == 0;
        if (!k.processed) gDbcaError = DBCA_ALLOCATION;
    }
    c->free_cursor = &c->cursors[0];
    if (!ok) {
        DbcaBinding const* b = gBinding;
        gBinding = nullptr;  // the database side was not opened yet
        cnxClose(c);
        gBinding = b;
        return -1;
    }
    // The binding gets a slot whose cursors and parameter lists are complete. If it refuses, its
    // close is not called, and gDbcaError is left as it stands.
    if (gBinding->open(gOpenConfig, c) != 0) {
        const DbcaBinding* b = gBinding;
        gBinding = nullptr;
        cnxClose(c);
        gBinding = b;
        return -1;
    }
    return c->id;
}

// Works on a complete set, a half-built one or none at all, so the failure path of
// dbcaBaseConnection can use it as well.
void poolsFree() {
    if (gDbcaConnectionSet)
        for (int i = 0; i < gDbcaMaxConnectionNb; ++i) cnxClose(&gDbcaConnectionSet[i]);
    free(gDbcaConnectionSet);
    gDbcaConnectionSet = nullptr;
    gDbcaConnectionNb = 0;
    gpDbcaConnectionFree = nullptr;
    rowListFree(gpDbcaRowFree);
    rowListFree(gpDbcaLongRowFree);
    gOpenConfig = nullptr;
}

// On failure it returns at once and leaves what was built in place; the caller has to run
// poolsFree. Both row lists must be empty on entry.
bool poolsBuild(const GateConfig* cfg) {
    const char* fn = "dbcaBaseConnection";
    const DbcaTexts& t = texts();
    gOpenConfig = cfg;
    traceText(t.alloc_cnx_set);
    // Zeroing leaves every cursors pointer null, so all slots start closed.
    gDbcaConnectionSet = static_cast<DbcaConnection*>(calloc(size_t(gDbcaMaxConnectionNb), sizeof(DbcaConnection)));
    if (!gDbcaConnectionSet) {
        logText(fn, __LINE__, t.cnx_set_failed, int(size_t(gDbcaMaxConnectionNb) * sizeof(DbcaConnection)),
                gDbcaMaxConnectionNb, true);
        gDbcaError = DBCA_ALLOCATION;
        return false;
    }
    for (int i = 0; i < gDbcaMaxConnectionNb; ++i) gDbcaConnectionSet[i].id = int16_t(i);
    // Only the connections opened at start are linked. With a minimum of 3 the links are 0 to 1, 1
    // to 2 and 2 to itself.
    for (int i = 0; i < gDbcaMinConnectionNb; ++i)
        gDbcaConnectionSet[i].free_link =
            i + 1 < gDbcaMinConnectionNb ? &gDbcaConnectionSet[i + 1] : &gDbcaConnectionSet[i];
    // Connection 0 gets the full gDbcaCursorNb cursors, the others the smaller
    // gDbcaSpecificCursorNb. cnxOpen leaves the links just made untouched when it succeeds.
    for (int i = 0; i < gDbcaMinConnectionNb; ++i)
        if (cnxOpen(i == 0 ? gDbcaCursorNb : gDbcaSpecificCursorNb) != i) return false;
    // Connection 0 is taken off the list: it is the shared base connection, which
    // dbcaGetConnection does not hand out and dbcaFreeConnection refuses.
    gDbcaConnectionSet[0].free_link = nullptr;
    traceText(t.free_list, gDbcaConnectionNb);
    // With a single connection open there is nothing to lend yet, and the list starts empty.
    gpDbcaConnectionFree = gDbcaConnectionNb >= 2 ? &gDbcaConnectionSet[1] : nullptr;
    if (gBinding && gBinding->first_current && gBinding->first_current(0) != 0) {
        logText(fn, __LINE__, t.first_switch_failed);
        gDbcaError = DBCA_CNX_LOST;
        return false;
    }
    // Both free lists keep the order of allocation, the first array at the head.
    traceText(t.alloc_rows);
    // Ordinary arrays hold two rows more than the configured number: 5 gives a depth of 7.
    gRowDepth = int16_t(gDbcaMaxRows + 2);
    // tail points at the link to fill next, so each array is appended. If an allocation fails,
    // that link holds null and the list is still well ended for rowListFree.
    DbcaReturnedRows** tail = &gpDbcaRowFree;
    // One ordinary array per cursor of the base connection. The cursors of the other connections
    // draw on this same pool.
    for (int i = 0; i < gDbcaCursorNb; ++i, tail = &(*tail)->next)
        if (!(*tail = rowsAlloc(gDbcaRowSize, gRowDepth))) {
            gDbcaError = DBCA_ALLOCATION;
            return false;
        }
    traceText(t.alloc_long_rows);
    tail = &gpDbcaLongRowFree;
    // The count may be 0, as with a percentage of 0; dbcaGetLongRow then allocates arrays when
    // they are first needed.
    for (int i = 0; i < gDbcaLongCursorNb; ++i, tail = &(*tail)->next)
        if (!(*tail = rowsAlloc(gDbcaLongRowSize, kLongRowDepth))) {
            gDbcaError = DBCA_ALLOCATION;
            return false;
        }
    traceText(t.total_alloc, totalAlloc);
    return true;
}

// Statement operations refuse to run without a connected binding.
bool connected() {
    // Clears the code left by an earlier call, so after an operation gDbcaError speaks of that
    // operation alone.
    gDbcaError = DBCA_OK;
    if (gDbcaBaseConnected && gBinding) return true;
    gDbcaError = DBCA_CNX_LOST;
    return false;
}

// Stricter than cnxValid: the slot must also be open. The range test comes first because it guards
// the array access.
bool argCnx(const char* fn, int16_t id) {
    if (cnxValid(id) && gDbcaConnectionSet[id].cursors) return true;
    logText(fn, __LINE__, "invalid connectionId number \n");
    gDbcaError = DBCA_INTERNAL;
    return false;
}

}  // namespace

// Returns the previous binding so that a caller can put it back. Only the pointer is stored, so
// the table must outlive its use here.
const DbcaBinding* dbcaBindingSet(const DbcaBinding* binding) {
    const DbcaBinding* old = gBinding;
    gBinding = binding;
    return old;
}

// Copies the settings without checking ranges, apart from a negative percentage, which becomes 0;
// dbcaBaseConnection does the checks afterwards.
int16_t dbcaControlConfig(const GateConfig* cfg) {
    gDbcaMaxConnectionNb = cfg->max_connection;
    gDbcaMinConnectionNb = cfg->min_connection;
    gDbcaCursorNb = cfg->max_cursor;
    gDbcaSpecificCursorNb = cfg->max_cur_in_context;
    gDbcaReqPercent = cfg->percent_select_long < 0 ? 0 : cfg->percent_select_long;
    // Integer division rounds down: 25 percent of 10 cursors gives 2 long arrays at start.
    gDbcaLongCursorNb = int32_t(gDbcaReqPercent) * gDbcaCursorNb / 100;
    gDbcaMaxRows = cfg->row_array_size;
    gDbcaParNumber = cfg->max_param_nb;
    gDbcaRowSize = cfg->max_row_size;
    gDbcaLongRowSize = cfg->max_long_row_size;
    gDbcaResponseTimeOut = cfg->cgi_timeout;
    if (tracing()) {
        printf("\t gDbcaMaxConnectionNb=%d - gDbcaMinConnectionNb=%d - gDbcaReqPercent=%d\n", gDbcaMaxConnectionNb,
               gDbcaMinConnectionNb, gDbcaReqPercent);
        printf("\t gDbcaCursorNb=%d - gDbcaRowSize=%d - gDbcaParNumber=%d\n", gDbcaCursorNb, gDbcaRowSize,
               gDbcaParNumber);
        printf("\t gDbcaLongRowSize=%d - gDbcaMaxRows=%d\n", gDbcaLongRowSize, gDbcaMaxRows);
        printf("\t gDbcaReqPercent=%d - gDbcaSpecificCursorNb=%d\n", gDbcaReqPercent, gDbcaSpecificCursorNb);
    }
    return 0;
}

int16_t dbcaDatabaseType() { return gBinding ? gBinding->db_type : int16_t(DBCA_NONE); }

// Validates, builds the pools and gives back connection 0. A failure once building has begun frees
// everything again, so the caller never sees half a set.
int16_t dbcaBaseConnection(const GateConfig* cfg, int16_t* cnx_id) {
    const char* fn = "dbcaBaseConnection";
    const DbcaTexts& t = texts();
    gDbcaError = DBCA_OK;
    traceText(t.base_connection);
    if (!cfg || !cnx_id) {
        logText(fn, __LINE__, !cfg ? t.no_config : t.no_cnx_id);
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    // An existing connection is taken down before the new settings are read. poolsFree loops up to
    // gDbcaMaxConnectionNb, which must still be the size the current array was allocated with.
    if (gDbcaBaseConnected) dbcaBaseDisconnection();
    dbcaControlConfig(cfg);
    // Upper and lower limits keep the later code simple: at least connection 0 exists, every
    // connection has a cursor, and identifiers stay below the 512 that cnxValid accepts.
    if (gDbcaMinConnectionNb < 1 || gDbcaMaxConnectionNb < gDbcaMinConnectionNb || gDbcaMaxConnectionNb > 512 ||
        gDbcaCursorNb < 1 || gDbcaSpecificCursorNb < 1 || gDbcaMaxRows < 1 || gDbcaParNumber < 1 ||
        gDbcaRowSize < 1 || gDbcaLongRowSize < 1) {
        logText(fn, __LINE__, "incorrect configuration parameters");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    // A binding that can work without a user name leaves no_user null, and an empty name then
    // passes.
    if (!cfg->db_user[0] && t.no_user) {
        logText(fn, __LINE__, t.no_user);
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    if (!gBinding) {
        logText(fn, __LINE__, "no database binding in this program");
        gDbcaError = DBCA_CNX_LOST;
        return -1;
    }
    if (!poolsBuild(cfg)) {
        // The code is saved because poolsFree calls the binding's close, which may change it. If
        // no code was recorded, DBCA_INTERNAL is reported instead of 0.
        int32_t e = gDbcaError;
        poolsFree();
        gDbcaError = e == DBCA_ALLOCATION ? DBCA_ALLOCATION : e ? e : DBCA_INTERNAL;
        return -1;
    }
    // Set only once all pools exist, since the other functions take this flag as proof that they
    // do.
    gDbcaBaseConnected = 1;
    *cnx_id = 0;
    traceText(t.return_code, 0);
    return 0;
}

// May be called when nothing is connected: the pools are then empty and it still returns 0.
int16_t dbcaBaseDisconnection() {
    traceText(texts().base_disconnection, gDbcaConnectionNb);
    poolsFree();
    gDbcaError = DBCA_OK;
    gDbcaBaseConnected = 0;
    return 0;
}

// Tries the free list first, then opens a further slot while the maximum allows. With a minimum of
// 2 and a maximum of 5, the first call lends connection 1 and the second opens connection 2.
int16_t dbcaGetConnection(int16_t* cnx_id) {
    if (tracing()) printf("=== dbcaGetConnection : get a FREE connection context ===\n");
    if (!gDbcaBaseConnected || !gDbcaConnectionSet) return traceReturn(-1);
    if (gpDbcaConnectionFree) {
        DbcaConnection* c = gpDbcaConnectionFree;
        // A link to itself means this was the last free connection, so the list becomes empty.
        gpDbcaConnectionFree = c->free_link == c ? nullptr : c->free_link;
        // The null link marks the connection as lent; dbcaFreeConnection and held rely on it.
        c->free_link = nullptr;
        *cnx_id = c->id;
        return traceReturn(0);
    }
    // Connections opened here are not put on the free list, so their link is already null and they
    // count as lent at once.
    if (gDbcaConnectionNb < gDbcaMaxConnectionNb) {
        int16_t id = cnxOpen(gDbcaSpecificCursorNb);
        if (id >= 0) {
            *cnx_id = id;
            return traceReturn(0);
        }
    }
    if (tracing()) printf("\t !!!!  no more FREE connection context\n\n");
    return traceReturn(-1);
}

// Takes back a lent connection and either closes it or puts it at the head of the free list, where
// it is the next to be lent.
int16_t dbcaFreeConnection(int16_t cnx_id) {
    if (tracing()) printf("==== FUNC dbcaFreeConnection : FREE connection context %d\n", cnx_id);
    if (!gDbcaBaseConnected || !gDbcaConnectionSet) return traceReturn(-1);
    if (cnx_id < 1 || cnx_id >= gDbcaMaxConnectionNb) return traceReturn(-1);
    DbcaConnection* c = &gDbcaConnectionSet[cnx_id];
    // A slot that is closed or already on the free list is refused, so giving a connection back
    // twice cannot link it twice.
    if (!c->cursors || c->free_link) return traceReturn(-1);
    // Above the minimum the returned connection itself is closed, whichever slot it is. With a
    // minimum of 2 and connections 0, 1 and 2 open, returning 1 closes it, and returning 2
    // afterwards keeps it.
    if (gDbcaConnectionNb > gDbcaMinConnectionNb) {
        cnxClose(c);
        return traceReturn(0);
    }
    // The next user of the connection finds its session as a new one would be; one that cannot
    // be put back so is closed.
    if (gBinding && gBinding->session_reset && gBinding->session_reset(c, 1) != 0) {
        logText("dbcaFreeConnection", __LINE__, "the session of connection %d could not be put back: it is closed",
                int(cnx_id));
        cnxClose(c);
        return traceReturn(0);
    }
    // The session has been dealt with here, so dbcaSessionReset need not visit this connection
    // unless it runs a statement again.
    c->used = 0;
    // On an empty list the connection links to itself as its end mark.
    c->free_link = gpDbcaConnectionFree ? gpDbcaConnectionFree : c;
    gpDbcaConnectionFree = c;
    return traceReturn(0);
}

// Lends a cursor without any row array; those are fetched separately through dbcaGetRow and
// dbcaGetLongRow.
int16_t dbcaGetSqlCursor(int16_t cnx_id, int32_t* cursor_id) {
    if (tracing()) printf("=== dbcaGetSqlCursor : get a FREE cursor ===\n");
    if (!cnxValid(cnx_id) || !gDbcaConnectionSet[cnx_id].cursors) {
        logErr("dbcaGetSqlCursor", __LINE__, "connection identifier is invalid");
        gDbcaError = DBCA_INTERNAL;
        return traceReturn(-1);
    }
    DbcaConnection* c = &gDbcaConnectionSet[cnx_id];
    // An exhausted connection is told apart from a bad identifier by the cursor value -2 and the
    // code DBCA_CONFIG_LIMIT. Cursors are not added after the connection is opened.
    if (!c->free_cursor) {
        gDbcaError = DBCA_CONFIG_LIMIT;
        *cursor_id = -2;
        if (tracing()) printf("\t !!!!  no more FREE cursor\n\n");
        return traceReturn(-1);
    }
    DbcaCursor* k = c->free_cursor;
    if (k->free_link == k) {
        c->free_cursor = nullptr;
        if (tracing()) printf("\t !!!! no more FREE cursor after this one  : %d\n\n", k->id);
    } else {
        c->free_cursor = k->free_link;
    }
    // A null link means in use; dbcaSelectFreeCursor tests it before taking the cursor back.
    k->free_link = nullptr;
    *cursor_id = k->id;
    return traceReturn(0);
}

// Ends the use of a cursor: the binding releases its side, the row arrays return to their pools
// and the cursor goes to the head of its connection's list.
int16_t dbcaSelectFreeCursor(int16_t cnx_id, int32_t cursor_id) {
    const char* fn = "dbcaSelectFreeCursor";
    if (!gDbcaBaseConnected || !gDbcaConnectionSet) return -1;
    if (!cnxValid(cnx_id) || !gDbcaConnectionSet[cnx_id].cursors) {
        logErr(fn, __LINE__, "connection identifier is invalid");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    DbcaConnection* c = &gDbcaConnectionSet[cnx_id];
    if (cursor_id < 0 || cursor_id >= c->cursor_nb) {
        char msg[128];
        snprintf(msg, sizeof msg, "cursor identifier is invalid %d >= max nb connection cursor %d", cursor_id,
                 c->cursor_nb);
        logErr(fn, __LINE__, msg);
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    DbcaCursor* k = &c->cursors[cursor_id];
    // The cursor is already free. Linking it again would make the list loop, so the call fails,
    // without logging or setting gDbcaError.
    if (k->free_link) return -1;
    // The binding is called while the row arrays are still attached, before they can be lent to
    // another cursor.
    if (gBinding && gBinding->release) gBinding->release(cnx_id, k);
    dbcaDetachRow(k->processed);
    dbcaDetachLongRow(&k->processed->long_rows);
    k->free_link = c->free_cursor ? c->free_cursor : k;
    c->free_cursor = k;
    return 0;
}

// Builds count linked nodes from three blocks: the nodes, 33 bytes per name and 5 per suffix, each
// including the final zero. A count below 1 gives a null list and success.
int16_t dbcaAllocParamList(DbcaParLst** list, int32_t count) {
    const char* fn = "dbcaAllocParamList";
    *list = nullptr;
    if (count < 1) return 0;
    auto* nodes = static_cast<DbcaParLst*>(calloc(size_t(count), sizeof(DbcaParLst)));
    auto* names = static_cast<char*>(calloc(size_t(count), 33));
    auto* suffixes = static_cast<char*>(calloc(size_t(count), 5));
    // All three allocations are tried before the check, so one branch can free whichever
    // succeeded; free ignores null.
    const char* why = !nodes ? "memory allocation error for DbcaParLst struct"
                      : !names ? "memory allocation error for DbcaParLst.name failed"
                      : !suffixes ? "memory allocation error for DbcaParLst.suffix failed"
                                  : nullptr;
    if (why) {
        printSysErr(stderr, kSrc, fn, __LINE__, why);
        free(nodes), free(names), free(suffixes);
        gDbcaError = DBCA_ALLOCATION;
        return -1;
    }
    for (int32_t i = 0; i < count; ++i) {
        // Each node points into the shared blocks: the name of node 2 starts at byte 66 and its
        // suffix at byte 10.
        nodes[i].name = names + 33 * i;
        nodes[i].suffix = suffixes + 5 * i;
        nodes[i].data_type = 6;
        nodes[i].next = i + 1 < count ? &nodes[i + 1] : nullptr;
    }
    // 38 is the 33 bytes of a name plus the 5 of a suffix.
    totalAlloc += int32_t(size_t(count) * (sizeof(DbcaParLst) + 38));
    *list = nodes;
    return 0;
}

// Needs the head of a list from dbcaAllocParamList, since only the head's name and suffix are the
// starts of their blocks. A later node, or a list from dbcaParamListInit, must not be passed.
void dbcaFreeParamList(DbcaParLst* list) {
    if (!list) return;
    free(list->name);
    free(list->suffix);
    free(list);
}

// Walks both lists in step and overwrites the first count nodes of the cursor's own list. If
// either list is shorter it fails at that point, with the earlier nodes already copied.
int16_t dbcaCopyParamList(DbcaParLst* cursor_list, const DbcaParLst* given, int32_t count) {
    const char* fn = "dbcaCopyParamList";
    if (tracing())
        printf("=== FUNC dbcaCursorCopyParamList : copy the parameter structure in the concerned cursor\n");
    for (int32_t i = 0; i < count; ++i) {
        if (!given) {
            logErr(fn, __LINE__, "passed param List is invalid");
            gDbcaError = DBCA_INTERNAL;
            return -1;
        }
        if (!cursor_list) {
            logErr(fn, __LINE__, "cursor param List is invalid");
            gDbcaError = DBCA_INTERNAL;
            return -1;
        }
        // The text is copied into the node's own buffer and cut to 32 characters; the pointer must
        // stay as it is because dbcaFreeParamList depends on it. A null name becomes an empty one.
        snprintf(cursor_list->name, 33, "%s", given->name ? given->name : "");
        snprintf(cursor_list->suffix, 5, "%s", given->suffix ? given->suffix : "");
        cursor_list->mode = given->mode;
        cursor_list->data_type = given->data_type;
        cursor_list->value = given->value;
        // The cursor's nodes are reused from one statement to the next, so what was noted for the
        // previous binding of the parameter is cleared.
        cursor_list->described_type = nullptr;
        cursor_list->bound_rows = 0;
        cursor_list = cursor_list->next;
        given = given->next;
    }
    return 0;
}

// Makes bare nodes in a single block, with null names and suffixes for the caller to fill in. Such
// a list goes back through dbcaParamListFree.
int16_t dbcaParamListInit(int32_t count, DbcaParLst** list) {
    *list = nullptr;
    if (count < 1) return 0;
    auto* nodes = static_cast<DbcaParLst*>(calloc(size_t(count), sizeof(DbcaParLst)));
    if (!nodes) {
        printSysErr(stderr, kSrc, "dbcaParamListInit", __LINE__, "memory allocation error");
        gDbcaError = DBCA_ALLOCATION;
        return -1;
    }
    // Stops one short of the end; the last node keeps the null next it got from calloc.
    for (int32_t i = 0; i + 1 < count; ++i) nodes[i].next = &nodes[i + 1];
    *list = nodes;
    return 0;
}

// Releases the nodes only; any names the caller attached remain the caller's.
void dbcaParamListFree(DbcaParLst* list) { free(list); }

// Fills a record with buffers, creating the record if the caller passes a null one. A record
// passed in must not still own buffers, as the pointers are overwritten. On failure the buffers
// obtained so far stay in the record for the caller to free, as rowsAlloc does.
int16_t dbcaAllocReturnedRow(DbcaReturnedRows** rows, int32_t size, int16_t depth) {
    const char* fn = "dbcaAllocReturnedRow";
    const DbcaTexts& t = texts();
    if (!rows) return -1;
    if (!*rows) {
        *rows = static_cast<DbcaReturnedRows*>(calloc(1, sizeof(DbcaReturnedRows)));
        if (!*rows) {
            logText(fn, __LINE__, t.row_record_failed, int(sizeof(DbcaReturnedRows)), 0, true);
            return -1;
        }
        totalAlloc += int32_t(sizeof(DbcaReturnedRows));
    }
    DbcaReturnedRows* r = *rows;
    r->next = nullptr;
    // With a binding whose arrays hold one row, Value is the row size and nothing else exists.
    bool full = t.row_ind_failed != nullptr;
    // With a size of 5000 and a depth of 7 the full form takes 35000 bytes, the single-row form
    // 5000. A depth below 1 counts as 1.
    size_t value = full ? size_t(size) * size_t(depth < 1 ? 1 : depth) : size_t(size);
    // One cell per row and parameter: 7 rows by 32 parameters make 224 cells, so ind takes 448
    // bytes.
    size_t cells = size_t(depth < 1 ? 1 : depth) * size_t(gDbcaParNumber);
    size_t cols = size_t(gDbcaParNumber);
    // The order matters: value comes first because a single-row binding runs the first step and no
    // other.
    struct Step {
        void** buffer;
        size_t bytes;
        const char* failed;
    } steps[] = {
        {reinterpret_cast<void**>(&r->value), value, t.row_value_failed},
        {reinterpret_cast<void**>(&r->ind), cells * sizeof(int16_t), t.row_ind_failed},
        {reinterpret_cast<void**>(&r->rlen), cells * sizeof(uint16_t), t.row_rlen_failed},
        {reinterpret_cast<void**>(&r->rcode), cells * sizeof(uint16_t), t.row_rcode_failed},
        {reinterpret_cast<void**>(&r->cursiz), cols * sizeof(int32_t), t.row_cursiz_failed},
        {reinterpret_cast<void**>(&r->dsize), cols * sizeof(int32_t), t.row_dsize_failed},
    };
    for (size_t i = 0; i < (full ? std::size(steps) : 1); ++i) {
        *steps[i].buffer = calloc(steps[i].bytes ? steps[i].bytes : 1, 1);
        if (!*steps[i].buffer) {
            logText(fn, __LINE__, steps[i].failed, int(steps[i].bytes), 0, true);
            return -1;
        }
        totalAlloc += int32_t(steps[i].bytes);
    }
    return 0;
}

// Frees the buffers but not the record itself, which rowsFree releases. The pointers are set to
// null, so a second call does no harm.
int16_t dbcaFreeReturnedRow(DbcaReturnedRows* rows) {
    if (!rows) return 0;
    free(rows->value), free(rows->ind), free(rows->rlen), free(rows->rcode), free(rows->cursiz), free(rows->dsize);
    rows->value = nullptr, rows->ind = nullptr, rows->rlen = nullptr, rows->rcode = nullptr;
    rows->cursiz = rows->dsize = nullptr;
    return 0;
}

// This pool has a fixed size: when it is empty the call fails with DBCA_CONFIG_LIMIT, whereas
// dbcaGetLongRow may allocate more.
int16_t dbcaGetRow(DbcaReturnedRows** rows) {
    if (tracing()) printf("=== dbcaGetReturnedRow : get a FREE Returned Row Array ===\n");
    if (!gpDbcaRowFree) {
        gDbcaError = DBCA_CONFIG_LIMIT;
        printf("\t !!!!  no more FREE returned row array\n\n");
        return traceReturn(-1);
    }
    *rows = gpDbcaRowFree;
    gpDbcaRowFree = gpDbcaRowFree->next;
    (*rows)->next = nullptr;
    return traceReturn(0);
}

// Returns the single array attached to the pair and clears the pointer, so a repeated call does
// nothing.
void dbcaDetachRow(DbcaProcessedRow* pair) {
    if (tracing()) printf("==== FUNC dbcaDetachRow : Detach the row array from a cursor\n");
    if (!pair || !pair->rows) return;
    pair->rows->next = gpDbcaRowFree;
    gpDbcaRowFree = pair->rows;
    pair->rows = nullptr;
}

int16_t dbcaGetLongRow(DbcaReturnedRows** rows) {
    if (tracing()) printf("=== dbcaGetReturnedRow : get a FREE Returned Row Array ===\n");
    if (!gpDbcaLongRowFree) {
        // The pool may grow until there are as many long arrays as gDbcaCursorNb. With 10 cursors
        // and 2 arrays at start, 8 more can be added.
        if (gDbcaLongCursorNb < gDbcaCursorNb) {
            DbcaReturnedRows* r = rowsAlloc(gDbcaLongRowSize, kLongRowDepth);
            if (!r) {
                printSysErr(stderr, kSrc, "dbcaGetLongRow", __LINE__, "no more free memory for long param processing");
                return traceReturn(-1);
            }
            // The new array is not on the free list yet; it joins it through dbcaDetachLongRow and
            // is reused from then on.
            ++gDbcaLongCursorNb;
            *rows = r;
            return traceReturn(0);
        }
        printf("!!! no FREE long row array");
        gDbcaError = DBCA_CONFIG_LIMIT;
        return traceReturn(-1);
    }
    *rows = gpDbcaLongRowFree;
    gpDbcaLongRowFree = gpDbcaLongRowFree->next;
    (*rows)->next = nullptr;
    return traceReturn(0);
}

// Returns a whole chain at once, since a cursor can hold several long arrays linked by next. The
// last one is joined to the old head, and the chain's first becomes the new head.
void dbcaDetachLongRow(DbcaReturnedRows** member) {
    if (tracing()) printf("==== FUNC dbcaDetachLongRow : Detach the long row array from a cursor\n");
    if (!member || !*member) return;
    DbcaReturnedRows* last = *member;
    while (last->next) last = last->next;
    last->next = gpDbcaLongRowFree;
    gpDbcaLongRowFree = *member;
    *member = nullptr;
}

// Edits the text in place, so it must be writable. It first drops one trailing blank, tab, newline
// or semicolon, then looks back past spaces for c and cuts there.
int16_t dbcaSuppressLastChar(char* text, char c) {
    if (tracing()) printf("==== FUNC dbcaSuppressLastChar : suppress %c at the end of request : %s\n", c, text);
    size_t n = strlen(text);
    if (n == 0) return traceReturn(0);
    char last = text[n - 1];
    if (last == '\t' || last == ' ' || last == '\n' || last == ';') text[--n] = '\0';
    // With c as a semicolon, "a;  " loses one space, the other is passed over, and the cut at the
    // semicolon leaves "a". Spaces passed over stay if c is not found, and the first character is
    // never examined.
    for (size_t i = n; i >= 2; --i) {
        if (text[i - 1] == c) {
            text[i - 1] = '\0';
            break;
        }
        if (text[i - 1] != ' ') break;
    }
    return traceReturn(0);
}

void dbcaTraceCursorFree() {
    if (!tracing()) return;
    printf("==== FUNC dbcaSelectTraceCursor : Trace of pool of cursors for each connection\n");
    for (int i = 0; gDbcaConnectionSet && i < gDbcaConnectionNb; ++i) {
        printf("  Connection %d :\n", i);
        DbcaCursor* k = gDbcaConnectionSet[i].free_cursor;
        if (!k) printf("         no FREE cursor\n\n");
        while (k) {
            printf("         Cursor Id %d is FREE ******\n", k->id);
            // Stops at the self-link; following it would print the last cursor forever.
            k = k->free_link == k ? nullptr : k->free_link;
        }
    }
}

// ---- the interface operations, forwarded to the binding ----

namespace {
// A connection handed out by dbcaGetConnection and not given back: one user context's own.
bool held(const DbcaConnection* c) { return c->id != 0 && !c->free_link; }
}  // namespace

// Puts back the session of each open connection that ran a statement since its last reset. It
// stops at the first one the binding cannot restore, and those after it keep their used mark.
int16_t dbcaSessionReset() {
    const char* fn = "dbcaSessionReset";
    if (!gDbcaBaseConnected || !gBinding || !gDbcaConnectionSet) return 0;
    for (int i = 0; i < gDbcaMaxConnectionNb; ++i) {
        DbcaConnection* c = &gDbcaConnectionSet[i];
        if (!c->cursors || !c->used) continue;
        c->used = 0;
        // The second argument is 0 for a connection still lent to a user context and 1 for
        // connection 0 or one on the free list. dbcaFreeConnection passes 1 as well.
        if (gBinding->session_reset && gBinding->session_reset(c, held(c) ? 0 : 1) != 0) {
            logText(fn, __LINE__, "the session of connection %d could not be put back: it is not served again", i);
            gDbcaError = DBCA_CNX_LOST;
            return -1;
        }
    }
    return 0;
}

namespace {

// A statement is about to run on the connection: its session is put back after the request.
bool touch(int16_t cnx_id) {
    // Callers place this after argCnx in their condition, since it indexes the array unchecked. It
    // returns true only so that it can stand in that chain, and the mark is set even if a later
    // argument check fails.
    gDbcaConnectionSet[cnx_id].used = 1;
    return true;
}

}  // namespace

// Asks only for a valid index, not for an open slot, and does not mark the connection as used.
int16_t dbcaCancelRequest(int16_t cnx_id) {
    if (!connected()) return -1;
    if (!cnxValid(cnx_id)) {
        logText("dbcaCancelRequest", __LINE__, "invalid connectionId number \n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    // A binding without this operation counts as success, as it does for commit and rollback; the
    // statement operations treat a missing one as an error.
    return gBinding->cancel ? gBinding->cancel(cnx_id) : 0;
}

int16_t dbcaCommit(int16_t cnx_id) {
    if (!connected() || !argCnx("dbcaCommit", cnx_id)) return -1;
    return gBinding->commit ? gBinding->commit(cnx_id) : 0;
}

int16_t dbcaRollback(int16_t cnx_id) {
    if (!connected() || !argCnx("dbcaRollback", cnx_id)) return -1;
    return gBinding->rollback ? gBinding->rollback(cnx_id) : 0;
}

// Follows the pattern of the other statement calls: check the state, check the connection, mark it
// used, check the arguments, then let the binding do the work and return its code.
int16_t dbcaSelect(int16_t cnx_id, char* request, DbcaParLst* params, int16_t param_nb, int32_t* rows,
                   int32_t* more_rows, int32_t* cursor_id) {
    if (!connected() || !argCnx("dbcaSelect", cnx_id) || !touch(cnx_id)) return -1;
    if (!request || !rows || !more_rows || !cursor_id || !gBinding->select) {
        logText("dbcaSelect", __LINE__, !more_rows ? "invalid select parameter (otherRows)\n"
                                        : !rows    ? "invalid select parameter (rowsNumber)\n"
                                        : !request ? "invalid select parameter (request)\n"
                                                   : "invalid select parameter (cursorId)\n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    return gBinding->select(cnx_id, request, params, param_nb, rows, more_rows, cursor_id);
}

int16_t dbcaSelectFetchRow(int16_t cnx_id, int32_t cursor_id, int32_t* more_rows, char** values) {
    if (!connected() || !argCnx("dbcaSelectFetchRow", cnx_id) || !touch(cnx_id)) return -1;
    if (!more_rows || !values || !gBinding->select_fetch) {
        logText("dbcaSelectFetchRow", __LINE__, !more_rows ? "invalid fetch parameter (otherRows)\n"
                                                           : "invalid fetch parameter (returnedRow)\n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    return gBinding->select_fetch(cnx_id, cursor_id, more_rows, values);
}

int16_t dbcaProc(int16_t cnx_id, const char* procedure, DbcaParLst* params, int16_t param_nb, int32_t* rows,
                 int32_t* more_rows, int32_t* cursor_id) {
    if (!connected() || !argCnx("dbcaProc", cnx_id) || !touch(cnx_id)) return -1;
    // An empty procedure name is refused like a null one.
    if (!procedure || !procedure[0] || !rows || !more_rows || !cursor_id || !gBinding->proc) {
        logText("dbcaProc", __LINE__, !procedure || !procedure[0] ? "invalid procedure parameter (procName)\n"
                                      : !rows                     ? "invalid procedure parameter (rowsNumber)\n"
                                      : !more_rows                ? "invalid procedure parameter (otherRows)\n"
                                                                  : "invalid procedure parameter (cursorId)\n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    return gBinding->proc(cnx_id, procedure, params, param_nb, rows, more_rows, cursor_id);
}

int16_t dbcaProcFetchRow(int16_t cnx_id, int32_t cursor_id, int32_t* more_rows, char** values) {
    if (!connected() || !argCnx("dbcaProcFetchRow", cnx_id) || !touch(cnx_id)) return -1;
    if (!more_rows || !values || !gBinding->proc_fetch) {
        logText("dbcaProcFetchRow", __LINE__, !more_rows ? "invalid fetch parameter (otherRows)\n"
                                                         : "invalid fetch parameter (returnedRow)\n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    return gBinding->proc_fetch(cnx_id, cursor_id, more_rows, values);
}

int16_t dbcaModify(int16_t cnx_id, char* request, int32_t* row_count) {
    if (!connected() || !argCnx("dbcaModify", cnx_id) || !touch(cnx_id)) return -1;
    if (!request || !row_count || !gBinding->modify) {
        logText("dbcaModify", __LINE__, !request ? "invalid modify parameter (request)\n"
                                                 : "invalid modify parameter (result)\n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    return gBinding->modify(cnx_id, request, row_count);
}

int16_t dbcaDdl(int16_t cnx_id, char* request) {
    if (!connected() || !argCnx("dbcaDdl", cnx_id) || !touch(cnx_id)) return -1;
    if (!request || !gBinding->ddl) {
        logText("dbcaDdl", __LINE__, "invalid ddl parameter (request)\n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    return gBinding->ddl(cnx_id, request);
}

// Not called by the gateway. A savepoint is never reported as set when it was not.
int16_t dbcaExistenceTest(int16_t cnx_id, char* request, int32_t* exists) {
    const char* fn = "dbcaExistenceTest";
    if (!connected() || !argCnx(fn, cnx_id)) return -1;
    if (!exists || !request) {
        logText(fn, __LINE__, !exists ? "invalid test existence parameter (result)\n"
                                      : "invalid test existence parameter (request)\n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    if (tracing()) printf("==== FUNC dbcaExistenceTest : execute request  : %s\n", request);
    DbcaParLst* column = nullptr;
    // A list of one node describes the single column expected; it is freed right after the select,
    // whatever the outcome.
    if (dbcaAllocParamList(&column, 1) != 0) return -1;
    int32_t rows = 1, more = 0, cursor = -1;
    int16_t rc = dbcaSelect(cnx_id, request, column, 1, &rows, &more, &cursor);
    dbcaFreeParamList(column);
    if (rc != 0) return -1;
    traceText(texts().existence_rows, rows);
    *exists = rows > 0 ? 1 : 0;
    // A cursor has to be given back only when rows came back; with none, there is nothing to
    // release.
    if (rows > 0) dbcaSelectFreeCursor(cnx_id, cursor);
    return 0;
}

// Fails even on a good connection, with DBCA_OTHER; the checks before it leave their own codes.
int16_t dbcaSavepoint(int16_t cnx_id) {
    if (!connected() || !argCnx("dbcaSavepoint", cnx_id)) return -1;
    if (tracing()) printf("==== FUNC dbcaSavepoint : set a savepoint\n");
    gDbcaError = DBCA_OTHER;
    return -1;
}

int16_t dbcaRollSavepoint(int16_t cnx_id) {
    if (!connected() || !argCnx("dbcaRollSavepoint", cnx_id)) return -1;
    if (tracing()) printf("==== FUNC dbcaRollSavepoint : rollback the SQL transaction to the previously set savepoint\n");
    gDbcaError = DBCA_OTHER;
    return -1;
}

// Reads the next value by running the binding's own request text as a one-row select, then
// converts the first column to a number.
int16_t dbcaSequence(int16_t cnx_id, const char* sequence, int32_t* value) {
    const char* fn = "dbcaSequence";
    if (!connected() || !argCnx(fn, cnx_id)) return -1;
    if (!sequence || !value) {
        logText(fn, __LINE__, !sequence ? "invalid test sequence parameter (sequenceName)\n"
                                        : "invalid sequence parameter (sequenceNextValue)\n");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    if (tracing()) printf("==== FUNC dbcaSequence : Next value of %s sequence\n", sequence);
    const char* form = texts().sequence_request;
    // A null text means the binding offers no sequences.
    if (!form) {
        gDbcaError = DBCA_OTHER;
        return -1;
    }
    // The two characters of the %s in the form are counted although they are replaced, so the
    // buffer has room to spare for the name and the final zero.
    std::vector<char> request(strlen(form) + strlen(sequence) + 1);
    snprintf(request.data(), request.size(), form, sequence);
    DbcaParLst* column = nullptr;
    if (dbcaAllocParamList(&column, 1) != 0) return -1;
    int32_t rows = 1, more = 0, cursor = -1;
    int16_t rc = dbcaSelect(cnx_id, request.data(), column, 1, &rows, &more, &cursor);
    dbcaFreeParamList(column);
    if (rc != 0) return -1;
    char* text = nullptr;
    // No row, a failed fetch and a null column value all end as DBCA_OTHER, and the cursor is
    // given back only if the select returned a row.
    if (rows < 1 || dbcaSelectFetchRow(cnx_id, cursor, &more, &text) != 0 || !text) {
        if (rows > 0) dbcaSelectFreeCursor(cnx_id, cursor);
        gDbcaError = DBCA_OTHER;
        return -1;
    }
    *value = int32_t(atol(text));
    // Released after the text was converted, because releasing sends the cursor's row arrays back
    // to the pools.
    dbcaSelectFreeCursor(cnx_id, cursor);
    return 0;
}
