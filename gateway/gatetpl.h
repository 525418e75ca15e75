// Executors of the request statements of a template (database statements, COMMAND, CALL).
#pragma once

#include "dbca/dbca.h"
#include "parsearg.h"
#include "rvqm.h"

int gateTemplateInst(FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level, int32_t* rows,
                     int32_t* fetches, int quote, UserContext* ctxt, RvqmStmt* stmt);
int gateTemplateCmdInst(FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level, int32_t* rows,
                        int32_t* fetches, int quote, UserContext* ctxt, RvqmStmt* stmt);
int gateExternCall(FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level, int32_t* rows,
                   int32_t* fetches, int quote, UserContext* ctxt, RvqmStmt* stmt);

// ---- built-in procedures of the COMMAND statement ----
extern const ParsWord gGateProc[];
extern const int gGateProcNb;
extern char* gGateProcTmpPath;  // output file of the running command, null when none
extern int gGateProcFd;         // its read descriptor, -1 when none
extern int gGateProcRecordMode;
extern char gGateProcRecordSep[17];
extern char gGateProcFieldSep[17];

int gateProc(int16_t code, DbcaParLst* params, int16_t count, int32_t* rows);
int gateProcFetchRow(FILE* out, int16_t code, int* got, int* more, char** values);
int gateProcSystemCmd(const char* command, int* fd);
// The output file name of the current request's commands, in a buffer of the process.
char* gateTmpUniqueFile();
// Removes the output file and closes its descriptor when they exist; always -1.
int gateTmpFileUnlink();

// ---- CALL ----
// Reads the next record of fd into values[first...]; see gatecall.cpp.
int gateCallFetchRow(int fd, int first, const char* record_sep, const char* field_sep, int* got, int* more,
                     char** values);
