// Statement support services of the gateway: the statement parameter list, sub-template
// instantiation with the row counters, statement error reporting, the "db_error" word and the
// purge of the cursors a user context keeps; plus the row-walk helpers the executors share.
#pragma once

#include <cstdint>
#include <cstdio>

#include "ctxtarr.h"
#include "dbca/dbca.h"
#include "rvqm.h"

constexpr int GATE_ROW_VALUES = 128;

int gateParamListInit(int count, DbcaParLst** list);
void gateParamListFree(DbcaParLst* list);
// Frees the value texts of the first count nodes of gGateParLst.
void gateFreeParValue(int count);
int gateInstance(FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level, int32_t row_count,
                 int32_t fetch_count, int quote, UserContext* ctx, RvqmStmt* stmts);
int gateError(UserContext* ctx, RvqmStmt* stmt, FILE* out, const char* message, int16_t depth, int16_t level,
              int32_t row_count, int32_t fetch_count, int quote, char* buf, int* pos, int size);
int gateDbErrorSet(UserContext* ctx);
// The "db_error" word of a binding error code, null for a code without word.
const char* gateDbErrorWord(int32_t code);
int gateContextCursorPurge(UserContext* ctx, ContextCursor* cursor, int age);
// Releases a select or procedure cursor (the kind is not used).
int gateSelectFreeCursor(int kind, int16_t cnx_id, int32_t cursor_id);

// ---- shared by the statement executors ----

// Makes gGateParLst when the process has not made it yet (max_param_nb nodes); -1 when memory ran out.
int gateParLstReady();

// The output and mode arguments of one executor call, passed on to every sub-template.
struct GateStmtCall {
    FILE* out;
    char* buf;
    int* pos;
    int size;
    int16_t depth;
    int16_t level;
    int quote;
    UserContext* ctx;
    RvqmStmt* stmt;
    const char* module;  // source module and function named in the log
    const char* function;
    int32_t row_count;
    int32_t fetch_count;
};

// Logs msg (a finished text, never a format) and reports it into the page; returns -1.
int gateStmtFail(GateStmtCall& c, long line, const char* msg);
// Sets a request variable to a decimal number; -1 with "Cannot instanciate '%s' variable".
int gateVarNumSet(GateStmtCall& c, const char* name, long value);
// Sets "row_count" and "fetch_count" from the counters.
int gateCountersSet(GateStmtCall& c);
// Instantiates a sub-template when present; on failure composes "Cannot instanciate '<tag>'".
int gateSubInstance(GateStmtCall& c, RvqmStmt* stmts, const char* tag);
// The low 16 bits of an int expression read as signed when it is 1 or more, else fallback.
int32_t gateExprRowLimit(GateStmtCall& c, RvqmExpr* expr, int32_t fallback);

// Evaluates the parameters of a procedure call into gGateParLst; -1 after reporting, with the
// copies freed. count receives the number of nodes filled.
int gateProcParamsFill(GateStmtCall& c, RvqmRequest* r, int quote, int16_t* count);

// Break groups: the QX-BRK-COND values of the previous row are kept in the parameter nodes.
struct GateBreak {
    int kept = 0;
};
// Copies the current break values; -1 after an allocation failure (name receives the variable).
int gateBreakKeep(GateStmtCall& c, GateBreak& b, const char** name);
// 1 when a break variable differs from its kept copy; the copies are freed.
int gateBreakChanged(GateStmtCall& c, GateBreak& b);
void gateBreakFree(GateBreak& b);
// The sections of one result row: when a break value changed, the break foot (not before the
// first row) and head, with break_seen set; then row start, data and row end. 0, or -1 when
// one of them failed.
int gateRowSections(GateStmtCall& c, RvqmRequest* r, GateBreak& b, bool first_row, bool& break_seen);

// Binds value i to the variable of the i-th parameter for the parameters whose mode is not IN.
// Returns 0, -2 for a missing parameter, or -1 with name set for a variable that could not be set.
int gateParamsBind(GateStmtCall& c, int count, char** values, const char** name);
// Binds value first+i to the i-th QX-INTO variable; -2 missing name, -1 set failure.
int gateIntoBind(GateStmtCall& c, int count, char** values, int first, const char** name);
