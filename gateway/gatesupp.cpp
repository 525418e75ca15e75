// Statement support services: parameter list, sub-templates with counters, statement errors,
// "db_error", kept-cursor purge, and the row-walk helpers of the statement executors.
#include "gatesupp.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "config.h"
#include "gateway.h"
#include "parsearg.h"
#include "systlog.h"

namespace {

const char* kSrc = "gateway";

int setVar(UserContext* ctx, const char* name, const char* value) {
    ContextVariable* slot = nullptr;
    return ctxtVarSet(ctx, &slot, name, value, CTXT_VAR_REQUEST);
}

void composeVarError(const char* name) {
    snprintf(gParsHtmlErrorMsg, sizeof gParsHtmlErrorMsg, "Cannot instanciate '%s' variable", name);
}

}  // namespace

int gateParamListInit(int count, DbcaParLst** list) {
    *list = nullptr;
    if (count < 1) count = 1;
    auto* nodes = static_cast<DbcaParLst*>(calloc(size_t(count), sizeof(DbcaParLst)));
    if (!nodes) {
        printSysErr(stderr, kSrc, "gateParamListInit", __LINE__, "memory allocation error");
        return -1;
    }
    for (int i = 0; i + 1 < count; ++i) nodes[i].next = &nodes[i + 1];
    *list = nodes;
    return 0;
}

void gateParamListFree(DbcaParLst* list) { free(list); }

void gateFreeParValue(int count) {
    DbcaParLst* p = gGateParLst;
    for (int i = 0; i < count && p; ++i, p = p->next) {
        free(p->value);
        p->value = nullptr;
    }
}

int gateInstance(FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level, int32_t row_count,
                 int32_t fetch_count, int quote, UserContext* ctx, RvqmStmt* stmts) {
    int32_t rows = row_count, fetches = fetch_count;
    rvqmStmtInstance(out, buf, pos, size, depth, level, &rows, &fetches, quote, ctx, stmts);
    char text[32];
    if (row_count != rows) {
        snprintf(text, sizeof text, "%ld", long(row_count));
        if (setVar(ctx, "row_count", text) != 0) return composeVarError("row_count"), -1;
    }
    if (fetch_count != fetches) {
        snprintf(text, sizeof text, "%ld", long(fetch_count));
        if (setVar(ctx, "fetch_count", text) != 0) return composeVarError("fetch_count"), -1;
    }
    return 0;
}

int gateError(UserContext* ctx, RvqmStmt* stmt, FILE* out, const char* message, int16_t depth, int16_t level,
              int32_t row_count, int32_t fetch_count, int quote, char* buf, int* pos, int size) {
    const GateConfig* cfg = gRvqmConfPntr;
    RvqmRequest* r = stmt && stmt->kind >= RVQM_ST_SELECT ? stmt->payload.req : nullptr;
    bool subDone = false;
    // "db_error" first, so that QX-ERROR-MSG can say why the statement failed.
    if (ctx) gateDbErrorSet(ctx);
    if (ctx && r && r->error_msg)
        subDone = gateInstance(out, buf, pos, size, depth, level, row_count, fetch_count, quote, ctx, r->error_msg) == 0;
    bool endUser = cfg && cfg->end_user;
    if (subDone && endUser) return 0;
    if (!out || gRvqmNoOutput == 1) return 0;
    bool hasMsg = cfg && cfg->error_msg[0];
    // The configured text is the administrator's markup; the statement's message carries request
    // and database text and stays text.
    if (hasMsg) fputs(cfg->error_msg, out);
    if (!hasMsg || !endUser) {
        parsHtmlEscape(out, message ? message : "");
        fputs("<BR>\n", out);
    }
    return 0;
}

const char* gateDbErrorWord(int32_t code) {
    switch (code) {
    case DBCA_CNX_LOST: return "CNX-LOST";
    case DBCA_INVALID_REQUEST: return "INVALID-REQUEST";
    case DBCA_INVALID_OBJECT: return "INVALID-OBJECT";
    case DBCA_INVALID_PROC: return "INVALID-PROC";
    case DBCA_LOCKED: return "LOCKED-OBJECT";
    case DBCA_ALLOCATION: return "ALLOCATION-ERROR";
    case DBCA_INTERNAL: return "INTERNAL-ERROR";
    case DBCA_CONFIG_LIMIT: return "CONFIG-PARAMETER";
    case DBCA_NO_CURSOR: return "NO-MORE-CURSOR";
    case DBCA_SYSTEM: return "SYSTEM-ERROR";
    case DBCA_OTHER: return "OTHER-ERROR";
    default: return nullptr;
    }
}

int gateDbErrorSet(UserContext* ctx) { return setVar(ctx, "db_error", gateDbErrorWord(gDbcaError)); }

int gateSelectFreeCursor(int, int16_t cnx_id, int32_t cursor_id) { return dbcaSelectFreeCursor(cnx_id, cursor_id); }

int gateContextCursorPurge(UserContext* ctx, ContextCursor* cursor, int age) {
    if (!ctx || !ctx->cursors) return 0;
    auto release = [](ContextCursor& k) {
        gateSelectFreeCursor(k.cursor_kind, k.cursor_cnx, k.cursor_id);
        k.cursor_id = -1;
    };
    if (cursor) {
        if (cursor->cursor_id != -1) release(*cursor);
        return 0;
    }
    for (int i = 0; i < gCtxtMaxCursor; ++i) {
        ContextCursor& k = ctx->cursors[i];
        if (k.cursor_id == -1) continue;
        if (age == -1 || endTimer(k.cursor_time) / 100 >= age) release(k);
    }
    return 0;
}

// ---- shared by the statement executors ----

int gateParLstReady() {
    if (gGateParLst) return 0;
    int n = gRvqmConfPntr && gRvqmConfPntr->max_param_nb > 0 ? gRvqmConfPntr->max_param_nb : 32;
    return gateParamListInit(n, &gGateParLst);
}

int gateStmtFail(GateStmtCall& c, long line, const char* msg) {
    std::string text = msg;  // msg may be gParsHtmlErrorMsg, which the reporting rewrites
    snprintf(gParsHtmlErrorMsg, sizeof gParsHtmlErrorMsg, "%s", text.c_str());
    printErr(stderr, c.module, c.function, line, text.c_str());
    gateError(c.ctx, c.stmt, c.out, text.c_str(), c.depth, c.level, c.row_count, c.fetch_count, c.quote, c.buf,
              c.pos, c.size);
    return -1;
}

int gateVarNumSet(GateStmtCall& c, const char* name, long value) {
    char text[32];
    snprintf(text, sizeof text, "%ld", value);
    if (setVar(c.ctx, name, text) == 0) return 0;
    composeVarError(name);
    return -1;
}

int gateCountersSet(GateStmtCall& c) {
    if (gateVarNumSet(c, "row_count", c.row_count) != 0) return -1;
    return gateVarNumSet(c, "fetch_count", c.fetch_count);
}

int gateSubInstance(GateStmtCall& c, RvqmStmt* stmts, const char* tag) {
    if (!stmts) return 0;
    if (gateInstance(c.out, c.buf, c.pos, c.size, c.depth, c.level, c.row_count, c.fetch_count, c.quote, c.ctx,
                     stmts) == 0)
        return 0;
    snprintf(gParsHtmlErrorMsg, sizeof gParsHtmlErrorMsg, "Cannot instanciate '%s'", tag);
    return -1;
}

int32_t gateExprRowLimit(GateStmtCall& c, RvqmExpr* expr, int32_t fallback) {
    if (!expr) return fallback;
    RvqmCell v;
    if (rvqmExprCompute(c.out, c.quote, c.ctx, expr, RVQM_INT, &v) != 0) return fallback;
    if (v.i < 1) return fallback;
    return int16_t(uint16_t(uint32_t(v.i) & 0xFFFF));
}

int gateProcParamsFill(GateStmtCall& c, RvqmRequest* r, int quote, int16_t* count) {
    *count = 0;
    DbcaParLst* node = gGateParLst;
    int16_t n = 0;
    char msg[512];
    for (RvqmProcParam* p = r->params; p && node; p = p->next, node = node->next, ++n) {
        RvqmCell v;
        if (rvqmExprCompute(c.out, quote, c.ctx, p->expr, RVQM_STRING, &v) != 0) {
            gateFreeParValue(n);
            snprintf(msg, sizeof msg, "Cannot instanciate parameter %d of %s procedure call", n + 1, r->proc_name);
            return gateStmtFail(c, __LINE__, msg);
        }
        node->data_type = p->type;
        node->mode = p->mode;
        node->position = n;
        node->suffix = nullptr;
        node->name = nullptr;
        node->value = nullptr;
        if (p->expr && p->expr->kind == RVQM_EX_VAR && p->expr->name) {
            ContextVariable* var = nullptr;
            if (ctxtVarGet(c.ctx, p->expr->name, &var) == 0 && var) node->name = var->name;
        }
        if ((p->mode == RVQM_PARAM_IN || p->mode == RVQM_PARAM_INOUT) && v.s && v.s[0]) {
            node->value = strdup(v.s);
            if (!node->value) {
                free(v.s);
                gateFreeParValue(n);
                snprintf(msg, sizeof msg, "memory overflow when instanciate value of parameter %d of %s procedure call",
                         n + 1, r->proc_name);
                return gateStmtFail(c, __LINE__, msg);
            }
        }
        free(v.s);
    }
    *count = n;
    return 0;
}

namespace {

const char* varValue(UserContext* ctx, const char* name) {
    ContextVariable* v = nullptr;
    if (ctxtVarGet(ctx, name, &v) != 0 || !v) return nullptr;
    return v->value;
}

}  // namespace

int gateBreakKeep(GateStmtCall& c, GateBreak& b, const char** name) {
    RvqmRequest* r = c.stmt->payload.req;
    b.kept = 0;
    DbcaParLst* node = gGateParLst;
    for (RvqmVar* v = r->brk_cond; v && node; v = v->next, node = node->next) {
        node->name = v->name;
        node->suffix = nullptr;
        const char* cur = varValue(c.ctx, v->name);
        node->value = cur ? strdup(cur) : nullptr;
        ++b.kept;
        if (cur && !node->value) {
            *name = v->name;
            gateBreakFree(b);
            return -1;
        }
    }
    return 0;
}

int gateRowSections(GateStmtCall& c, RvqmRequest* r, GateBreak& b, bool first_row, bool& break_seen) {
    bool fail = false;
    if (r->brk_cond && gateBreakChanged(c, b)) {
        break_seen = true;
        if (!first_row) fail = gateSubInstance(c, r->brk_foot, "qx-brk-foot-stmt") != 0;
        if (!fail) fail = gateSubInstance(c, r->brk_head, "qx-brk-head-stmt") != 0;
    }
    if (!fail) fail = gateSubInstance(c, r->row_start, "qx-row-start") != 0;
    if (!fail) fail = gateSubInstance(c, r->data, "qx-data") != 0;
    if (!fail) fail = gateSubInstance(c, r->row_end, "qx-row-end") != 0;
    return fail ? -1 : 0;
}

int gateBreakChanged(GateStmtCall& c, GateBreak& b) {
    RvqmRequest* r = c.stmt->payload.req;
    int changed = 0;
    DbcaParLst* node = gGateParLst;
    int i = 0;
    for (RvqmVar* v = r->brk_cond; v && node && i < b.kept && !changed; v = v->next, node = node->next, ++i) {
        const char* cur = varValue(c.ctx, v->name);
        if (!cur != !node->value) changed = 1;
        else if (cur && strcmp(cur, node->value) != 0) changed = 1;
    }
    gateBreakFree(b);
    return changed;
}

void gateBreakFree(GateBreak& b) {
    gateFreeParValue(b.kept);
    b.kept = 0;
}

int gateParamsBind(GateStmtCall& c, int count, char** values, const char** name) {
    RvqmProcParam* p = c.stmt->payload.req->params;
    for (int i = 0; i < count; ++i, p = p ? p->next : nullptr) {
        if (!p) return -2;
        if (p->mode == RVQM_PARAM_IN || !p->expr || p->expr->kind != RVQM_EX_VAR || !p->expr->name) continue;
        if (i < GATE_ROW_VALUES && setVar(c.ctx, p->expr->name, values[i]) != 0) {
            *name = p->expr->name;
            return -1;
        }
    }
    return 0;
}

int gateIntoBind(GateStmtCall& c, int count, char** values, int first, const char** name) {
    RvqmVar* v = c.stmt->payload.req->into;
    bool trace = (gSystTrace & SYST_TRACE_GATE) != 0;
    for (int i = 0; i < count; ++i, v = v ? v->next : nullptr) {
        if (!v || !v->name) return -2;
        const char* value = first + i < GATE_ROW_VALUES ? values[first + i] : nullptr;
        if (trace) printf(" put  var %s = %s in context\n", v->name, value ? value : "<NULL>");
        if (setVar(c.ctx, v->name, value) != 0) {
            *name = v->name;
            return -1;
        }
    }
    return 0;
}
