// Executors of the request statements of a template (database statements, COMMAND, CALL).
#pragma once

#include "rvqm.h"

int gateTemplateInst(FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level, int32_t* rows,
                     int32_t* fetches, int quote, UserContext* ctxt, RvqmStmt* stmt);
int gateTemplateCmdInst(FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level, int32_t* rows,
                        int32_t* fetches, int quote, UserContext* ctxt, RvqmStmt* stmt);
int gateExternCall(FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level, int32_t* rows,
                   int32_t* fetches, int quote, UserContext* ctxt, RvqmStmt* stmt);
