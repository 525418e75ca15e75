// Cursor operations of the second database binding: declaration with its row layout, open,
// fetch and close of the statement slot a cursor holds.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "dbcainfx.h"
#include "parsearg.h"
#include "systlog.h"

namespace {

// Runs one SQL statement through the cursor and statement names that belong to a numbered slot.
// dbcaCursorDeclare prepares, declares and describes the request, and dbcaCursorDescribe then
// gives the columns their places in the cursor's row array, in its long row array or in a file.
// dbcaCursorOpen starts the statement, and a successful dbcaCursorFetch leaves the next row in
// those places; dbcaCursorClose frees the names but leaves the slot taken. The caller must have
// taken a slot and set the statement kind first, and must read SQLCODE after a fetch to learn
// whether a row came.
const char* kSrc = "dbcacursinfx";

bool tracing() { return (gSystTrace & SYST_TRACE_DBCA) != 0; }

void logMsg(const char* fn, long line, const char* msg) { printErr(stderr, kSrc, fn, line, msg); }

struct SlotNames {
    char cursor[16];
    char statement[16];
};

// The names depend on the slot number alone, so declare, open, fetch and close find the same
// statement without storing a name: slot 5 gives cursor "a5" and statement "a5i".
SlotNames names(int slot) {
    SlotNames n;
    snprintf(n.cursor, sizeof n.cursor, "a%d", slot);
    snprintf(n.statement, sizeof n.statement, "a%di", slot);
    return n;
}

bool characterFamily(int t) {
    return t == ESQL_CHAR || t == ESQL_VARCHAR || t == ESQL_NCHAR || t == ESQL_NVARCHAR;
}

// A type in neither this family nor the character one is laid out by dbcaCursorDescribe as a TEXT
// or BYTE locator.
bool numericFamily(int t) { return (t >= ESQL_SMALLINT && t <= ESQL_MONEY) || t == ESQL_DATETIME || t == ESQL_INTERVAL; }

int larger(int a, int b) { return a > b ? a : b; }

}  // namespace

// On return 0 with has_columns at 1, the description belongs to the cursor and its buffers are
// laid out; with 0 the statement returns no columns, which a procedure call may do and a select
// may not.
int16_t dbcaCursorDeclare(DbcaCursor* cursor, char* request, int32_t* has_columns) {
    const char* fn = "dbcaCursorDeclare";
    if (tracing()) printf("=== FUNC dbcaCursorDeclare : Declare cursor ===\n request=%s\n", request);
    DbcaInfxCursor* x = dbcaInfxCursor(cursor);
    *has_columns = 1;
    // dbcaInfxSlotTake must have run on this cursor; a slot of -1 means that it holds none, and no
    // name could be built.
    if (!x || x->slot < 0 || x->slot >= DBCA_INFX_SLOTS) {
        logMsg(fn, __LINE__, "cursor holds no statement slot");
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    SlotNames n = names(x->slot);
    if (esqlPrepare(n.statement, request) != 0) {
        // The general code is set before dbcaError runs, because dbcaError replaces it when
        // SQLCODE belongs to a known class such as a lost connection.
        gDbcaError = DBCA_INVALID_REQUEST;
        dbcaError(kSrc, fn, __LINE__, "PREPARE");
        return -1;
    }
    if (esqlDeclare(n.cursor, n.statement) != 0) {
        gDbcaError = DBCA_INVALID_REQUEST;
        dbcaError(kSrc, fn, __LINE__, "DECLARE");
        return -1;
    }
    sqlda* d = nullptr;
    int32_t type = esqlDescribe(n.statement, &d);
    if (type < 0) {
        gDbcaError = DBCA_INVALID_REQUEST;
        dbcaError(kSrc, fn, __LINE__, "DESCRIBE");
        return -1;
    }
    // The caller stored the expected kind, select or procedure call. A request that prepares well
    // but is another kind of statement is refused here, before it is opened.
    if (type != x->kind) {
        snprintf(gParsHtmlErrorMsg, sizeof gParsHtmlErrorMsg, "not supported statement found by DESCRIBE Command : %d\n",
                 type);
        gDbcaError = DBCA_INVALID_REQUEST;
        logMsg(fn, __LINE__, gParsHtmlErrorMsg);
        free(d);
        return -1;
    }
    if (d && d->sqld > 0) {
        // From here the cursor owns the description. When the layout fails it stays attached, and
        // giving the cursor back frees it.
        x->description = d;
        if (dbcaCursorDescribe(cursor) != 0) return -1;
        if (tracing()) printf("\t SQLCODE = %d\n", type);
    } else {
        *has_columns = 0;
        free(d);
    }
    if (tracing()) printf("\t cursId = %d\n         returnCode = %d\n", x->slot, 0);
    return 0;
}

// The layout and dbcaProcessReturnedRows both ask this function, so they pair columns with
// parameters in the same way. For the modes IN, OUT, IN OUT, one column goes to the OUT entry; the
// IN OUT entry takes a second one only when in_out_returned is set.
bool dbcaInfxTakesColumn(const DbcaInfxCursor* x, const DbcaParLst* e) {
    if (e->mode == DBCA_IN) return false;
    return e->mode != DBCA_IN_OUT || (x && x->in_out_returned);
}

// Walks the columns with three running positions: the offset in the row array, the offset in the
// long array and the indicator number. It widens sqllen in the description, so it must run once
// for each new description.
int16_t dbcaCursorDescribe(DbcaCursor* cursor) {
    const char* fn = "dbcaCursorDescribe";
    if (tracing()) printf("=== FUNC dbcaCursorDescribe : Describe selected params ===\n");
    DbcaInfxCursor* x = dbcaInfxCursor(cursor);
    const char* missing = !cursor->params      ? "parameter list in current cursor not allocated"
                          : !cursor->processed ? "row in current cursor not allocated"
                          : !x || !x->description ? "sqlda row in current cursor not allocated"
                                                  : nullptr;
    if (missing) {
        logMsg(fn, __LINE__, missing);
        gDbcaError = DBCA_INTERNAL;
        return -1;
    }
    sqlda* d = x->description;
    DbcaProcessedRow* pair = cursor->processed;
    int offset = 0, long_offset = 0, indicator = 0, column = 1;
    DbcaReturnedRows* long_rows = nullptr;  // the long array of this layout
    // A call whose row has one column for every OUT and IN OUT argument gives the IN OUT
    // values back too; otherwise only the OUT arguments take columns.
    x->in_out_returned = false;
    // Cleared for each layout, since declareFailed reads it to tell a shortage of long arrays from
    // other failures.
    x->long_rows_short = false;
    // With the arguments IN, OUT, IN OUT the counts are returned = 2 and in_out = 1: a row of two
    // columns sets the flag, a row of one column leaves it false.
    if (x->kind == DBCA_INFX_KIND_PROC) {
        int returned = 0, in_out = 0;
        DbcaParLst* q = cursor->params;
        for (int i = 0; i < cursor->param_nb && q; ++i, q = q->next) {
            if (q->mode != DBCA_IN) ++returned;
            if (q->mode == DBCA_IN_OUT) ++in_out;
        }
        x->in_out_returned = in_out > 0 && returned == d->sqld;
    }
    DbcaParLst* e = cursor->params;
    for (int i = 0; i < d->sqld; ++i) {
        EsqlVar& v = d->sqlvar[i];
        while (e && !dbcaInfxTakesColumn(x, e)) e = e->next;
        int type = v.sqltype;
        // A column of an unsupported type gets no buffer and later reads as the empty text. It
        // still uses up its parameter, so the following columns stay paired with theirs.
        if (type == ESQL_NULL || type < 0 || type > ESQL_NVARCHAR) {
            v.sqldata = nullptr;
            v.sqlidata = nullptr;
            if (e) e = e->next;
            continue;
        }
        if (!pair->rows && dbcaGetRow(&pair->rows) != 0) {
            logMsg(fn, __LINE__, "dbcaGetRow error : no more FREE row Array");
            return -1;
        }
        // The indicators and file names have one entry for each allowed column, so this test also
        // bounds their indexes. With a limit of 3, the fourth column arrives with column = 4 and
        // is refused.
        if (column > gDbcaParNumber) {
            logMsg(fn, __LINE__, "too many param in request");
            gDbcaError = DBCA_CONFIG_LIMIT;
            return -1;
        }
        ++column;
        if (e) e->data_type = type;
        // One byte more for the terminator: a CHAR(10) column has sqllen 11, and the conversion of
        // the row writes the zero at index 10.
        if (characterFamily(type)) v.sqllen = int16_t(v.sqllen + 1);
        offset = rtypalign(offset, type);
        v.sqldata = pair->rows->value + offset;
        if (characterFamily(type)) {
            offset += v.sqllen < 256 ? rtypmsize(type, v.sqllen) : v.sqllen;
        } else if (numericFamily(type)) {
            // The room must hold both the binary value and its printed form: a width of 11 and a
            // memory size of 4 give 12. The decimal conversion later takes this widened sqllen as
            // its text length.
            int size = larger(rtypwidth(type, v.sqllen) + 1, rtypmsize(type, v.sqllen) + 1);
            if (offset + size <= gDbcaRowSize) v.sqldata[0] = v.sqldata[1] = 0;
            v.sqllen = int16_t(size);
            offset += size;
        } else {
            // TEXT and BYTE: a locator in the row, the value in a file or a long row array.
            bool fits = offset + int(sizeof(loc_t)) <= gDbcaRowSize;
            // The row limit is tested only after the column is placed, so a locator without room
            // is built in this scratch copy and not beyond the row array.
            loc_t scratch{};
            loc_t* loc = fits ? reinterpret_cast<loc_t*>(v.sqldata) : &scratch;
            memset(loc, 0, sizeof *loc);
            loc->loc_type = int16_t(type);
            int col = column - 2;
            if (e && e->suffix && e->suffix[0]) {
                char name[64];
                unsigned number = unsigned(long(time(nullptr)) + int16_t(gUrlId++));
                snprintf(name, sizeof name, "%s/%s%u.%s", "/tmp", e->name, number, e->suffix);
                x->file_names[size_t(col)] = name;
                // The locator opens the file in append mode, so an old file of that name would
                // keep its content in front of the value.
                unlink(name);
                loc->loc_loctype = ESQL_LOC_FNAME;
                // The locator holds a pointer to the name, not a copy, which is why the cursor
                // keeps the string.
                loc->loc_fname = x->file_names[size_t(col)].data();
                loc->loc_oflags = ESQL_LOC_APPEND;
            } else {
                // The buffers of all the long columns follow one another in one long array,
                // bounded together by the long row size: a cursor takes one array, as it
                // takes one ordinary row array, so the long pool lasts as long as the cursors.
                if (!long_rows) {
                    DbcaReturnedRows* r = nullptr;
                    if (dbcaGetLongRow(&r) != 0) {
                        x->long_rows_short = true;
                        logMsg(fn, __LINE__, "dbcaGetLongRow error : no more FREE row Array");
                        return -1;
                    }
                    // The cursor's long arrays hang on the pair's chain: giving the cursor
                    // back returns the whole chain.
                    DbcaReturnedRows** tail = &pair->long_rows;
                    while (*tail) tail = &(*tail)->next;
                    r->next = nullptr;
                    *tail = r;
                    long_rows = r;
                }
                int size = larger(rtypwidth(type, v.sqllen) + 1, rtypmsize(type, v.sqllen) + 1);
                loc->loc_loctype = ESQL_LOC_MEMORY;
                // Two long columns of 1000 and 500 bytes start at 0 and 1000 and leave long_offset
                // at 1500, the figure compared with the limit.
                loc->loc_buffer = long_rows->value + long_offset;
                loc->loc_bufsize = size;
                long_offset += size;
                if (long_offset > gDbcaLongRowSize) {
                    logMsg(fn, __LINE__,
                           "sum of long column size returned by request exceeds maximum long row size -\t\tIncrease "
                           "maxLongRowSize parameter in configuration file");
                    gDbcaError = DBCA_CONFIG_LIMIT;
                    return -1;
                }
            }
            offset += 64;
        }
        if (offset > gDbcaRowSize) {
            logMsg(fn, __LINE__,
                   "sum of column size returned by request exceeds maximum row size -\t\t Increase maxRowSize "
                   "parameter in configuration file");
            gDbcaError = DBCA_CONFIG_LIMIT;
            return -1;
        }
        // Each cursor has its own indicators: a fetch on another cursor never changes them.
        v.sqlidata = reinterpret_cast<char*>(&x->indicators[size_t(indicator)]);
        // The indicator is declared as a four-byte integer because the conversion of the row reads
        // it as an int32_t and takes -1 as NULL.
        v.sqlitype = ESQL_INTEGER;
        v.sqlilen = 4;
        ++indicator;
        if (e) e = e->next;
    }
    if (tracing()) printf("         returnCode = %d\n", 0);
    return 0;
}

int16_t dbcaCursorOpen(DbcaCursor* cursor) {
    if (tracing()) printf("=== FUNC dbcaCursorOpen : Open cursor ===\n");
    DbcaInfxCursor* x = dbcaInfxCursor(cursor);
    SlotNames n = names(x ? x->slot : 0);
    if (esqlOpen(n.cursor) != 0) {
        gDbcaError = DBCA_INVALID_OBJECT;
        dbcaError(kSrc, "dbcaCursorOpen", __LINE__, "OPEN");
        return -1;
    }
    if (tracing()) printf("\t cursId = %d\n\t SQLCODE = %d\n", x->slot, SQLCODE);
    return 0;
}

// Running out of rows is not a failure: the function returns 0 and the caller tests SQLCODE, so no
// other SQL call may come between the two.
int16_t dbcaCursorFetch(DbcaCursor* cursor) {
    if (tracing()) printf("=== FUNC dbcaCursorFetch : Fetch cursor ===\n");
    DbcaInfxCursor* x = dbcaInfxCursor(cursor);
    SlotNames n = names(x ? x->slot : 0);
    int32_t code = esqlFetch(n.cursor, x ? x->description : nullptr);
    // The callers treat -245 like ESQL_NOTFOUND, as the end of the rows, so both pass here.
    if (code != 0 && code != ESQL_NOTFOUND && code != -245) {
        gDbcaError = DBCA_INVALID_OBJECT;
        dbcaError(kSrc, "dbcaCursorFetch", __LINE__, "FETCH");
        return -1;
    }
    if (tracing()) printf("\t cursId = %d\n\t SQLCODE = %d\n", x->slot, SQLCODE);
    return 0;
}

// Returns 0 whatever the calls give, and changes SQLCODE; dbcaInfxRelease therefore saves the
// status around it. A cursor without a slot has nothing to close.
int16_t dbcaCursorClose(DbcaCursor* cursor) {
    if (tracing()) printf("=== FUNC dbcaCursorClose : close cursor ===\n");
    DbcaInfxCursor* x = dbcaInfxCursor(cursor);
    if (x && x->slot >= 0 && x->slot < DBCA_INFX_SLOTS) {
        SlotNames n = names(x->slot);
        esqlClose(n.cursor);
        esqlFree(n.statement);
        esqlFree(n.cursor);
    }
    if (tracing()) printf("\t SQLCODE = %d\n", SQLCODE);
    return 0;
}
