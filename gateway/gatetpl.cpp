// Executor of the COMMAND statement: runs a built-in procedure and walks its result rows with
// the statement's row sub-templates and break groups.
#include <cctype>
#include <cstring>
#include <string>

#include "config.h"
#include "gatesupp.h"
#include "gatetpl.h"
#include "gateway.h"
#include "parsearg.h"
#include "systlog.h"

namespace {

bool tracing() { return (gSystTrace & SYST_TRACE_GATE) != 0; }

struct CmdWalk {
    int more = 1;
    int32_t row_max = 0;
    bool first_row = true;
    bool break_seen = false;
    bool overflow = false;
    int result = 0;
};

// One result row; false ends the loop. stop is set for the failures that end the statement.
bool cmdRow(GateStmtCall& c, CmdWalk& w, int16_t code, char** values, bool& stop) {
    RvqmRequest* r = c.stmt->payload.req;
    int got = 0;
    if (gateProcFetchRow(c.out, code, &got, &w.more, values) != 0) {
        w.result = gateStmtFail(c, __LINE__, "Cannot fetch stored procedure");
        return false;
    }
    if (got == 0) return false;
    ++c.fetch_count;
    ++c.row_count;
    if (gateCountersSet(c) != 0) {
        w.result = gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
        return false;
    }
    GateBreak b;
    const char* name = nullptr;
    char msg[160];
    if (r->brk_cond && gateBreakKeep(c, b, &name) != 0) {
        snprintf(msg, sizeof msg, "memory overflow when store old break value parameter %s", name);
        gateTmpFileUnlink();
        stop = true;
        w.result = gateStmtFail(c, __LINE__, msg);
        return false;
    }
    int bound = gateParamsBind(c, r->count, values, &name);
    if (bound == -2) {
        gateBreakFree(b);
        gateTmpFileUnlink();
        stop = true;
        w.result = gateStmtFail(c, __LINE__, "Severe Error : list of parameters corrupted");
        return false;
    }
    if (bound != 0) {
        gateBreakFree(b);
        snprintf(msg, sizeof msg, "Cannot set bind variable '%s'", name);
        w.result = gateStmtFail(c, __LINE__, msg);
        return false;
    }
    bool fail = gateRowSections(c, r, b, w.first_row, w.break_seen) != 0;
    if (fail) {
        w.result = gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
        return false;
    }
    w.first_row = false;
    if (w.row_max >= 1 && c.fetch_count >= w.row_max && w.more == 1) {
        w.overflow = true;
        w.more = 0;
        return false;
    }
    return true;
}

}  // namespace

int gateTemplateCmdInst(FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level, int32_t*, int32_t*,
                        int quote, UserContext* ctxt, RvqmStmt* stmt) {
    GateStmtCall c{out, buf, pos, size, depth, level, quote, ctxt, stmt, "gatetpl", "gateTemplateCmdInst", 0, 0};
    if (tracing()) printf("gateTemplateCmdInst : instanciate Command Request\n");
    if (!ctxt) return gateStmtFail(c, __LINE__, "User context error");
    if (!stmt) return gateStmtFail(c, __LINE__, "Invalid Travisk statement");
    if (stmt->kind != RVQM_ST_COMMAND) return 0;
    if (gateParLstReady() != 0) return gateStmtFail(c, __LINE__, "memory allocation error");
    RvqmRequest* r = stmt->payload.req;
    if (!r) return gateStmtFail(c, __LINE__, "Not a valid Travisk Request statement");
    if (!r->proc_name || !r->proc_name[0]) return gateStmtFail(c, __LINE__, "procedure name is mandatory");
    for (char* p = r->proc_name; *p; ++p) *p = char(tolower(static_cast<unsigned char>(*p)));
    int16_t code = -1;
    if (parsValueSearch(gGateProc, gGateProcNb, r->proc_name, &code) != 0) {
        std::string msg = std::string("procedure '") + r->proc_name + "' unknown";
        return gateStmtFail(c, __LINE__, msg.c_str());
    }
    if (gateCountersSet(c) != 0) return gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
    if (tracing()) printf("process COMMAND Request\n");
    const int32_t maxRows = gRvqmConfPntr ? gRvqmConfPntr->max_row_return : 0;
    CmdWalk w;
    w.row_max = gateExprRowLimit(c, r->row_max, maxRows);
    if (gateCountersSet(c) != 0) return gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
    int16_t count = 0;
    if (gateProcParamsFill(c, r, quote, &count) != 0) return -1;
    r->count = count;
    if (tracing()) printf("Execute COMMAND Request\n");
    int rc = gateProc(code, gGateParLst, count, nullptr);
    gateFreeParValue(count);
    if (rc != 0) {
        std::string msg = std::string("Cannot exec. '") + r->proc_name + "' COMMAND";
        return gateStmtFail(c, __LINE__, msg.c_str());
    }
    if (gateSubInstance(c, r->tbl_start, "qx-tbl-start") != 0) {
        gateTmpFileUnlink();
        return gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
    }
    char* values[GATE_ROW_VALUES];
    bool stop = false;
    while (w.more == 1 && cmdRow(c, w, code, values, stop)) {
    }
    if (stop) return -1;
    gateTmpFileUnlink();
    if (w.more == 0 && w.break_seen && r->brk_foot && !w.first_row &&
        gateSubInstance(c, r->brk_foot, "qx-brk-foot-stmt") != 0)
        w.result = gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
    if (gateSubInstance(c, r->tbl_end, "qx-tbl-end") != 0) w.result = gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
    if (w.overflow && gateSubInstance(c, r->overflow, "qx-overflow") != 0)
        w.result = gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
    return w.result;
}
