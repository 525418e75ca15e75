// The supervisor's statement executor: administration requests, the procedure table, the word
// tables, the dispatcher and the row fetcher that every administration procedure goes through.
#pragma once

#include <cstdint>
#include <cstdio>

#include "ctxtarr.h"
#include "dbca/dbca.h"
#include "parsearg.h"
#include "rvqm.h"

constexpr int SUPV_ROW_SLOTS = 128;
constexpr int SUPV_ROW_TEXT = 50000;

// Procedure codes of gSupvProcTable.
enum : int16_t {
    SUPV_RESTART = 0, SUPV_STOP = 1, SUPV_START_PROCESS = 10, SUPV_STOP_PROCESS = 11, SUPV_GATEWAY_NB = 20,
    SUPV_GATEWAY_LIST = 21, SUPV_GLOBAL_STATS = 22, SUPV_RESET_STATS = 23, SUPV_CONF_APPLI_LIST = 31,
    SUPV_APPLI_PARAMS = 51, SUPV_UPD_APPLI_PARAM = 52, SUPV_ADD_APPLICATION = 53, SUPV_REM_APPLICATION = 54,
    SUPV_LOGIN_LIST = 55, SUPV_PROCESS_LOGIN = 56, SUPV_VARIABLE_LIST = 57, SUPV_PROCESS_VARIABLE = 58,
    SUPV_TEMPLATE_LIST = 59, SUPV_PROCESS_TEMPLATE = 60, SUPV_MAX_PARAM = 61, SUPV_LOG_DISPLAY = 70,
    SUPV_MIME_LIST = 80, SUPV_PROCESS_MIME = 81
};

// Sorted in byte order for parsValueSearch; the counts follow each table.
extern const ParsWord gSupvProcTable[];
extern const int16_t gSupvProcTableNb;
extern const ParsWord gSupvKindWords[];
extern const int16_t gSupvKindWordsNb;
extern const ParsWord gSupvStopWords[];
extern const int16_t gSupvStopWordsNb;
extern const ParsWord gSupvStartWords[];
extern const int16_t gSupvStartWordsNb;
extern const ParsWord gSupvSortWords[];
extern const int16_t gSupvSortWordsNb;

// The texts of the row being built, one after the other from the first byte; valid until the
// next row is built by any procedure.
extern char gSupvRowText[SUPV_ROW_TEXT];
extern int32_t gSupvRowIndex;  // the row a row function builds
extern int32_t gSupvRowCount;  // rows of the last procedure call

// Executor of the administration templates: PROC statements run a procedure of the table,
// COMMAND statements go to gateTemplateCmdInst, other statements write nothing.
int gateSupvTemplateInst(FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level, int32_t* rows,
                         int32_t* fetches, int quote, UserContext* ctxt, RvqmStmt* stmt);

// Runs the procedure of code over the first count nodes of params; always 0.
int gateSupvProc(int16_t code, DbcaParLst* params, int16_t count, int32_t* rows, int32_t* more);
// Builds the next row of the procedure last called into row (SUPV_ROW_SLOTS slots); always 0.
int gateSupvProcFetchRow(int16_t code, int32_t* more, char** row);

// 1 when code changes the gateway system, its files or its statistics: such procedures run only
// for a context logged in at the administrator's level.
int gateSupvProcChangesState(int16_t code);
// 1 when ctx holds the administrator's login level of a supervisor that has logins.
int gateSupvAdministrator(const UserContext* ctx);

// ---- row building, for the row functions ----

// Clears the row text buffer; the next supvRowPut starts at its first byte.
void gateSupvRowReset();
// Copies text into the row text buffer and points row[slot] at it; a text that does not fit is
// cut at the end of the buffer.
void gateSupvRowPut(char** row, int slot, const char* text);
void gateSupvRowPutNum(char** row, int slot, long value);
