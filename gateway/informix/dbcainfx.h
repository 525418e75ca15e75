// The second database binding: the database access interface over the embedded-SQL client of
// gateway/informix/esql, with named connections "C<n>", 200 statement-cursor slots and its own
// conversion of fetched rows into texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dbca/dbca.h"
#include "esql/esql.h"

struct GateConfig;

enum { DBCA_INFX_SLOTS = 200, DBCA_INFX_INDICATORS = 500 };
// Statement kinds a declaration must find.
enum { DBCA_INFX_KIND_SELECT = 0, DBCA_INFX_KIND_PROC = 56 };

// The binding's data of a connection (DbcaConnection::handle).
struct DbcaInfxConnection {
    int32_t transaction;  // 1 once BEGIN WORK was sent by a modification or a procedure call
};

// The binding's data of a cursor (DbcaCursor::handle).
struct DbcaInfxCursor {
    int16_t slot = -1;            // statement slot, -1 for none
    int32_t kind = 0;             // statement kind the declaration must find
    sqlda* description = nullptr; // column description of the declared statement
    std::vector<std::string> file_names;  // of file-delivered TEXT and BYTE columns
    std::vector<int32_t> indicators;      // one per column slot, set by every fetch
    std::vector<std::string> in_values;   // the cursor's own copies of a call's IN texts
    bool in_out_returned = false;  // the call's row holds the new values of its IN OUT arguments too
    bool long_rows_short = false;  // the last layout found no free long row array
};

// Whether a parameter entry takes a returned column of the cursor (rather than echoing its input).
bool dbcaInfxTakesColumn(const DbcaInfxCursor* x, const DbcaParLst* e);

extern char dbString[100];
extern int16_t gDbcaCurrentCnxId;
extern char* gDbcaRowBuffer;
extern char* gDbcaUrlFile;
extern uint16_t gUrlId;
// Owner of each statement slot; a slot whose owner was given back is free.
extern DbcaCursor* gDbcaInfxSlots[DBCA_INFX_SLOTS];

// The binding as the common layer calls it; mdkgate_i installs it with dbcaBindingSet.
extern const DbcaBinding gDbcaInfxBinding;

DbcaInfxCursor* dbcaInfxCursor(DbcaCursor* cursor);
DbcaInfxConnection* dbcaInfxConnection(int16_t cnx_id);

// Connections.
int16_t dbcaOpenConnection(const GateConfig* cfg, DbcaConnection* cnx);
void dbcaCloseConnection(DbcaConnection* cnx);
int16_t dbcaSwitchCnxFunc(int16_t cnx_id);
// Builds the database string of a configuration: "name@server", "name" or "@server"; -1 when both are empty.
int16_t dbcaInfxDbString(const GateConfig* cfg, char* out, size_t size);

// Errors: classifies SQLCODE into gDbcaError and logs the client's message.
int dbcaError(const char* src, const char* fn, long line, const char* statement_word);
// The category of a client status code, or 0 when it belongs to no class.
int32_t dbcaInfxErrorClass(int32_t code);

// Statement slots and cursor operations.
int16_t dbcaInfxSlotTake(DbcaCursor* cursor);
int16_t dbcaFreeCursorId(DbcaCursor* cursor);
// The release hook: a cursor given back closes its statement and lets go of its slot.
void dbcaInfxRelease(int16_t cnx_id, DbcaCursor* cursor);
int16_t dbcaCursorDeclare(DbcaCursor* cursor, char* request, int32_t* has_columns);
int16_t dbcaCursorDescribe(DbcaCursor* cursor);
int16_t dbcaCursorOpen(DbcaCursor* cursor);
int16_t dbcaCursorFetch(DbcaCursor* cursor);
int16_t dbcaCursorClose(DbcaCursor* cursor);

// Returned rows.
int16_t dbcaProcessReturnedRows(DbcaCursor* cursor, char** values);
// Cuts the trailing zeros of a DECIMAL field that fills its whole length, after the point only.
void dbcaInfxDecimalTrim(char* field, int length);

// Statements (the binding's side of the interface operations).
int16_t dbcaInfxSelect(int16_t cnx_id, char* request, DbcaParLst* params, int16_t param_nb, int32_t* rows,
                       int32_t* more_rows, int32_t* cursor_id);
int16_t dbcaInfxSelectFetchRow(int16_t cnx_id, int32_t cursor_id, int32_t* more_rows, char** values);
int16_t dbcaInfxProc(int16_t cnx_id, const char* procedure, DbcaParLst* params, int16_t param_nb, int32_t* rows,
                     int32_t* more_rows, int32_t* cursor_id);
int16_t dbcaInfxProcFetchRow(int16_t cnx_id, int32_t cursor_id, int32_t* more_rows, char** values);
int16_t dbcaInfxModify(int16_t cnx_id, char* request, int32_t* row_count);
int16_t dbcaInfxDdl(int16_t cnx_id, char* request);
int16_t dbcaInfxCommit(int16_t cnx_id);
int16_t dbcaInfxRollback(int16_t cnx_id);
int16_t dbcaInfxCancelRequest(int16_t cnx_id);
// Builds the call text of a procedure; false when it does not fit.
bool dbcaInfxProcText(const char* procedure, DbcaParLst* params, int16_t param_nb, std::string& out);
