// The database access interface between the gateway and a database binding, with the records
// of the pools that both bindings share.
#pragma once

#include <cstdint>

struct GateConfig;

// Failure categories of the last binding operation.
enum {
    DBCA_OK = 0, DBCA_CNX_LOST = 1, DBCA_LOGON = 2, DBCA_INVALID_REQUEST = 3, DBCA_INVALID_OBJECT = 4,
    DBCA_INVALID_PROC = 5, DBCA_LOCKED = 6, DBCA_ALLOCATION = 7, DBCA_INTERNAL = 8, DBCA_CONFIG_LIMIT = 9,
    DBCA_NO_CURSOR = 10, DBCA_PRIVILEGE = 11, DBCA_SYSTEM = 12, DBCA_OTHER = 99
};

// Database type codes; a process without database uses 99.
enum { DBCA_DB2 = 1, DBCA_INFORMIX = 2, DBCA_ORACLE = 3, DBCA_SQLSERVER = 4, DBCA_SYBASE = 5, DBCA_ODBC = 6,
       DBCA_NONE = 99 };

// Parameter modes.
enum { DBCA_IN = 0, DBCA_OUT = 1, DBCA_IN_OUT = 2, DBCA_RETURN = 3 };

// One column or parameter of a statement, chained. The caller owns its list and value texts;
// the binding copies the entries it keeps into the cursor's own list.
struct DbcaParLst {
    char* name;           // 33-byte buffer in a binding's list; the caller's text in gGateParLst
    char* suffix;         // 5-byte buffer; null from the statement executors
    int32_t mode;
    int32_t data_type;
    void* described_type; // the binding's own
    int32_t bound_rows;   // the binding's own
    int16_t position;     // 0-based, written by the executors
    char* value;
    DbcaParLst* next;
};

struct DbcaReturnedRows;

// The ordinary and long row arrays attached to a cursor.
struct DbcaProcessedRow {
    DbcaReturnedRows* rows;
    DbcaReturnedRows* long_rows;
};

struct DbcaReturnedRows {
    DbcaReturnedRows* next;
    char* value;         // row size x depth bytes of column slots
    int16_t* ind;        // -1 marks a NULL value
    uint16_t* rlen;
    uint16_t* rcode;
    int32_t* cursiz;
    int32_t* dsize;
};

// Free lists of connections and cursors end with a record that links to itself, so that a
// non-null link always means "free". The binding's own handles follow the common fields.
struct DbcaCursor {
    int16_t id;
    void* handle;
    int32_t rows_requested;
    DbcaParLst* params;
    int16_t param_nb;
    int16_t column_nb;
    int16_t long_column_nb;
    int32_t more_rows;
    int16_t current_row;
    DbcaProcessedRow* processed;
    DbcaCursor* free_link;
};

struct DbcaConnection {
    int16_t id;
    void* handle;
    DbcaCursor* cursors;  // null while the connection is closed
    int16_t cursor_nb;
    DbcaCursor* free_cursor;
    DbcaConnection* free_link;
    int16_t used;  // a statement ran on it since its session was last put back
};

extern int32_t gDbcaError;
extern int16_t gDbcaBaseConnected;
extern DbcaConnection* gDbcaConnectionSet;
extern int16_t gDbcaConnectionNb;
extern DbcaConnection* gpDbcaConnectionFree;
extern DbcaReturnedRows* gpDbcaRowFree;
extern DbcaReturnedRows* gpDbcaLongRowFree;
extern int32_t totalAlloc;

// Limits taken from the configuration by dbcaControlConfig.
extern int16_t gDbcaMaxConnectionNb;
extern int16_t gDbcaMinConnectionNb;
extern int32_t gDbcaCursorNb;
extern int32_t gDbcaSpecificCursorNb;
extern int16_t gDbcaReqPercent;
extern int32_t gDbcaLongCursorNb;
extern int16_t gDbcaMaxRows;
extern int16_t gDbcaParNumber;
extern int32_t gDbcaRowSize;
extern int32_t gDbcaLongRowSize;
extern int32_t gDbcaResponseTimeOut;

// The texts with which the shared connection, pool and row-array code logs and traces: each
// binding has its own, for its source module and its wording differ. A null text: the step
// says nothing (a null no_user: no database user is required).
struct DbcaTexts {
    const char* module;               // source module of the log lines
    const char* base_connection;      // trace on entry
    const char* base_disconnection;   // trace on entry; may hold one %d, the open connections
    const char* no_config;            // null configuration
    const char* no_cnx_id;            // null identifier argument
    const char* no_user;              // empty "db_user"
    const char* alloc_cnx_set;        // trace
    const char* cnx_set_failed;       // %d bytes, %d connections
    const char* free_list;            // trace, %d open connections
    const char* first_switch_failed;  // connection 0 cannot be made current again
    const char* alloc_rows;           // trace
    const char* alloc_long_rows;      // trace
    const char* total_alloc;          // trace, %d bytes
    const char* return_code;          // trace, %d
    const char* no_free_cnx;          // every slot of the table is open
    const char* cursor_set_failed;    // %d bytes, %d cursors
    // Row arrays: %d bytes each. A null ind_failed: an array holds its Value buffer only, of
    // the row size given, one row whatever the depth.
    const char* row_record_failed;
    const char* row_value_failed;
    const char* row_ind_failed;
    const char* row_rlen_failed;
    const char* row_rcode_failed;
    const char* row_cursiz_failed;
    const char* row_dsize_failed;
    // The operations nothing in the gateway calls: the existence test's trace of the rows it
    // found (%d), and the query of a sequence's next value (%s the name); null: none.
    const char* existence_rows;
    const char* sequence_request;
};

// The operations a database binding supplies behind the interface. The common layer keeps the
// pools and forwards each interface operation to the installed binding; without one (the
// program without a database) the statement operations fail with category 1 and nothing opens.
struct DbcaBinding {
    int16_t db_type;
    // Opens the database side of a connection slot; 0 or -1 with gDbcaError set.
    int16_t (*open)(const GateConfig* cfg, DbcaConnection* cnx);
    void (*close)(DbcaConnection* cnx);
    int16_t (*cancel)(int16_t cnx_id);
    int16_t (*commit)(int16_t cnx_id);
    int16_t (*rollback)(int16_t cnx_id);
    int16_t (*select)(int16_t cnx_id, char* request, DbcaParLst* params, int16_t param_nb, int32_t* rows,
                      int32_t* more_rows, int32_t* cursor_id);
    int16_t (*select_fetch)(int16_t cnx_id, int32_t cursor_id, int32_t* more_rows, char** values);
    int16_t (*proc)(int16_t cnx_id, const char* procedure, DbcaParLst* params, int16_t param_nb, int32_t* rows,
                    int32_t* more_rows, int32_t* cursor_id);
    int16_t (*proc_fetch)(int16_t cnx_id, int32_t cursor_id, int32_t* more_rows, char** values);
    int16_t (*modify)(int16_t cnx_id, char* request, int32_t* row_count);
    int16_t (*ddl)(int16_t cnx_id, char* request);
    // Called when a cursor is given back, before its row arrays return to the pools: the
    // binding lets go of what it holds for the cursor. May be null.
    void (*release)(int16_t cnx_id, DbcaCursor* cursor);
    // Its texts; null: those of the common layer.
    const DbcaTexts* texts;
    // Makes connection 0 the client's current one after the start-up connections opened;
    // 0 or -1. May be null.
    int16_t (*first_current)(int16_t cnx_id);
    // Puts the session of an open connection back as the binding serves it. whole 1: as a new
    // session would be, for a connection that any user may be served by next; whole 0: only
    // the settings a statement changed, for a connection one user keeps in a transaction of
    // his own. The binding's own settings are applied again either way; 0, or -1 when the
    // session could not be put back. May be null.
    int16_t (*session_reset)(DbcaConnection* cnx, int16_t whole);
};

// Installs the binding (null: none); returns the previous one.
const DbcaBinding* dbcaBindingSet(const DbcaBinding* binding);

// ---- pools shared by the bindings ----
int16_t dbcaGetSqlCursor(int16_t cnx_id, int32_t* cursor_id);
int16_t dbcaAllocParamList(DbcaParLst** list, int32_t count);
void dbcaFreeParamList(DbcaParLst* list);
int16_t dbcaCopyParamList(DbcaParLst* cursor_list, const DbcaParLst* given, int32_t count);
int16_t dbcaParamListInit(int32_t count, DbcaParLst** list);
void dbcaParamListFree(DbcaParLst* list);
// Allocates the buffers of one row array of depth rows of size bytes (the record too when
// *rows is null; it then stays allocated on a failure, for the caller to free with
// dbcaFreeReturnedRow and free). 0, or -1 with the failure logged and no category set.
int16_t dbcaAllocReturnedRow(DbcaReturnedRows** rows, int32_t size, int16_t depth);
// Frees the buffers of a row array, not the record; a null array is accepted. Returns 0.
int16_t dbcaFreeReturnedRow(DbcaReturnedRows* rows);
int16_t dbcaGetRow(DbcaReturnedRows** rows);
void dbcaDetachRow(DbcaProcessedRow* pair);
int16_t dbcaGetLongRow(DbcaReturnedRows** rows);
// Gives back the whole chain of long row arrays that starts at *member.
void dbcaDetachLongRow(DbcaReturnedRows** member);
int16_t dbcaSuppressLastChar(char* text, char c);
void dbcaTraceCursorFree();

int16_t dbcaControlConfig(const GateConfig* cfg);
int16_t dbcaDatabaseType();
int16_t dbcaBaseConnection(const GateConfig* cfg, int16_t* cnx_id);
int16_t dbcaBaseDisconnection();
int16_t dbcaGetConnection(int16_t* cnx_id);
int16_t dbcaFreeConnection(int16_t cnx_id);
int16_t dbcaCancelRequest(int16_t cnx_id);
// Puts back the session of each connection a statement used since the last call: whole for
// the shared and the free connections, only its settings for one a user context keeps; -1 with
// gDbcaError DBCA_CNX_LOST when one could not be put back, so that none is served again.
int16_t dbcaSessionReset();
int16_t dbcaCommit(int16_t cnx_id);
int16_t dbcaRollback(int16_t cnx_id);
int16_t dbcaSelect(int16_t cnx_id, char* request, DbcaParLst* params, int16_t param_nb, int32_t* rows,
                   int32_t* more_rows, int32_t* cursor_id);
int16_t dbcaSelectFetchRow(int16_t cnx_id, int32_t cursor_id, int32_t* more_rows, char** values);
int16_t dbcaSelectFreeCursor(int16_t cnx_id, int32_t cursor_id);
int16_t dbcaProc(int16_t cnx_id, const char* procedure, DbcaParLst* params, int16_t param_nb, int32_t* rows,
                 int32_t* more_rows, int32_t* cursor_id);
int16_t dbcaProcFetchRow(int16_t cnx_id, int32_t cursor_id, int32_t* more_rows, char** values);
int16_t dbcaModify(int16_t cnx_id, char* request, int32_t* row_count);
int16_t dbcaDdl(int16_t cnx_id, char* request);
int16_t dbcaExistenceTest(int16_t cnx_id, char* request, int32_t* exists);
int16_t dbcaSavepoint(int16_t cnx_id);
int16_t dbcaRollSavepoint(int16_t cnx_id);
int16_t dbcaSequence(int16_t cnx_id, const char* sequence, int32_t* value);
