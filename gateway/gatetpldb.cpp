// Executor of the database request statements of a template: SELECT, MODIFY, DDL, PROC,
// COMMIT and ROLLBACK, with paging of a result across requests through kept cursors.
#include <cstdlib>
#include <cstring>
#include <string>

#include "config.h"
#include "gatesupp.h"
#include "gatetpl.h"
#include "gateway.h"
#include "parsearg.h"
#include "systlog.h"

char gGateRequestBuf[65537];

namespace {

bool tracing() { return (gSystTrace & SYST_TRACE_GATE) != 0; }

const GateConfig& config() {
    static GateConfig none{};
    return gRvqmConfPntr ? *gRvqmConfPntr : none;
}

// Calls the binding with the connection published for the request time-out.
template <class F>
int16_t onConnection(int16_t cnx, F call) {
    gGateCurrentCnxId = cnx;
    int16_t r = call();
    gGateCurrentCnxId = -1;
    return r;
}

// Builds the SQL text of QX-SQL-STMT; sql receives its first non-blank character, or null when
// there is nothing to run. -1 after reporting.
int sqlBuild(GateStmtCall& c, char*& sql) {
    RvqmRequest* r = c.stmt->payload.req;
    sql = nullptr;
    if (!r->sql) return 0;
    char* text;
    int start, saved = c.pos ? *c.pos : 0;
    int32_t rows = c.row_count, fetches = c.fetch_count;
    if (c.buf) {
        // After the caller's text; the caller's length is restored, so the text is not output.
        start = saved;
        int pos = saved;
        c.buf[pos] = '\0';
        rvqmStmtInstance(c.out, c.buf, &pos, c.size, c.depth, c.level, &rows, &fetches, 1, c.ctx, r->sql);
        *c.pos = saved;
        text = c.buf + start;
    } else {
        int pos = 0;
        gGateRequestBuf[0] = '\0';
        rvqmStmtInstance(c.out, gGateRequestBuf, &pos, int(sizeof gGateRequestBuf), c.depth, c.level, &rows, &fetches,
                         1, c.ctx, r->sql);
        text = gGateRequestBuf;
    }
    while (*text == ' ' || *text == '\t' || *text == '\n') ++text;
    if (!*text) return 0;
    if (tracing()) printf("SQL REQUEST = '%s'\n", text);
    sql = text;
    return 0;
}

int failText(GateStmtCall& c, long line, const char* format, const char* arg) {
    std::string msg(format);
    size_t at = msg.find("%s");
    if (at != std::string::npos) msg.replace(at, 2, arg ? arg : "");
    return gateStmtFail(c, line, msg.c_str());
}

int runModify(GateStmtCall& c, int16_t cnx, bool commit) {
    RvqmStmt* s = c.stmt;
    if (tracing()) printf("process MODIFY or DDL Request\n");
    char* sql = nullptr;
    sqlBuild(c, sql);
    if (!sql) return 0;
    std::string text = sql;  // the binding trims its copy in place
    if (s->kind == RVQM_ST_DDL) {
        int16_t r = onConnection(cnx, [&] { return dbcaDdl(gGateBanalCnxId, sql); });
        if (r != 0) return failText(c, __LINE__, "Cannot exec. '%s' request", text.c_str());
        gateDbErrorSet(c.ctx);
        return 0;
    }
    int32_t count = 0;
    int16_t r = onConnection(cnx, [&] { return dbcaModify(cnx, sql, &count); });
    if (r != 0) {
        int32_t e = gDbcaError;
        failText(c, __LINE__, "Cannot exec. '%s' request", text.c_str());
        onConnection(cnx, [&] { return dbcaRollback(cnx); });
        gDbcaError = e;
        return -1;
    }
    if (commit) onConnection(cnx, [&] { return dbcaCommit(cnx); });
    gateDbErrorSet(c.ctx);
    char num[32];
    snprintf(num, sizeof num, "%d", count);
    ContextVariable* slot = nullptr;
    if (ctxtVarSet(c.ctx, &slot, "row_count", num, CTXT_VAR_REQUEST) != 0)
        return failText(c, __LINE__, "Cannot instanciate '%s' variable", "row_count");
    return 0;
}

// The kept-cursor slot that a continuation of this page takes up, or null.
ContextCursor* slotFind(UserContext* ctx) {
    for (int i = 0; i < gCtxtMaxCursor; ++i) {
        ContextCursor& k = ctx->cursors[i];
        if (k.cursor_id != -1 && k.cursor_key2 == ctx->presented_key2) return &k;
    }
    return nullptr;
}

// The slot a stopped cursor moves into: its own, the first free one, else the oldest one,
// whose cursor is released first.
ContextCursor* slotChoose(UserContext* ctx, ContextCursor* own) {
    if (own) return own;
    ContextCursor* oldest = nullptr;
    for (int i = 0; i < gCtxtMaxCursor; ++i) {
        ContextCursor& k = ctx->cursors[i];
        if (k.cursor_id == -1) return &k;
        if (!oldest || k.cursor_time < oldest->cursor_time) oldest = &k;
    }
    if (oldest) gateSelectFreeCursor(oldest->cursor_kind, oldest->cursor_cnx, oldest->cursor_id);
    return oldest;
}

struct Walk {
    int16_t cnx = 0;
    int32_t cursor = -1;
    int32_t more = 0;
    int32_t row_max = 0;
    int16_t fetch_size = -1;
    bool first_row = true;
    bool break_seen = false;
    bool overflow = false;
    bool released = false;
    int result = 0;
};

void release(GateStmtCall& c, Walk& w) {
    if (w.released || w.cursor < 0) return;
    gateSelectFreeCursor(int(c.stmt->kind), w.cnx, w.cursor);
    w.released = true;
}

// Runs a new SELECT or PROC; -1 after reporting.
int execute(GateStmtCall& c, Walk& w, int32_t& rows) {
    RvqmStmt* s = c.stmt;
    RvqmRequest* r = s->payload.req;
    bool proc = s->kind == RVQM_ST_PROC;
    if (tracing()) printf("It is a new Request : no cursor\n");
    char* sql = nullptr;
    if (proc) {
        if (!r->proc_name || !r->proc_name[0]) return gateStmtFail(c, __LINE__, "procedure name is mandatory");
    } else {
        if (tracing()) printf("process SELECT Request\n");
        sqlBuild(c, sql);
        if (!sql) return 1;
    }
    c.row_count = c.fetch_count = 0;
    if (gateCountersSet(c) != 0) return gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
    std::string text = sql ? sql : "";
    int16_t count = 0;
    if (proc) {
        if (gateProcParamsFill(c, r, 1, &count) != 0) return -1;
        r->count = count;
        if (tracing()) printf("Execute PROC Request\n");
    } else {
        if (tracing()) printf("Execute SELECT Request\n");
        DbcaParLst* node = gGateParLst;
        for (RvqmVar* v = r->into; v && node; v = v->next, node = node->next, ++count) {
            node->name = v->name;
            node->suffix = nullptr;
            node->value = nullptr;
            node->position = count;
        }
        r->count = count;
    }
    int32_t want = rows;
    auto call = [&] {
        rows = want;
        w.cursor = -1;
        return onConnection(w.cnx, [&] {
            return proc ? dbcaProc(w.cnx, r->proc_name, gGateParLst, count, &rows, &w.more, &w.cursor)
                        : dbcaSelect(w.cnx, sql, gGateParLst, count, &rows, &w.more, &w.cursor);
        });
    };
    int16_t rc = call();
    if (rc != 0 && w.cursor == -2 &&
        ctxtPurgeCursorOldest(c.ctx, config().cursor_timeout, gateContextCursorPurge) == 0) {
        if (!proc) snprintf(gGateRequestBuf, sizeof gGateRequestBuf, "%s", text.c_str()), sql = gGateRequestBuf;
        rc = call();
    }
    gateDbErrorSet(c.ctx);
    if (rc != 0) {
        w.cursor = -1;
        if (proc) {
            gateFreeParValue(count);
            return failText(c, __LINE__, "Cannot exec. '%s' STORED PROCEDURE", r->proc_name);
        }
        return failText(c, __LINE__, "Cannot exec. the SELECT REQUEST '%s'", text.c_str());
    }
    if (proc) {
        if (w.cursor >= 0 && rows == 0 && w.more == 0) w.released = true;  // the binding gave it back
        gateFreeParValue(count);
    } else if (rows == 0 && w.more == 0) {
        w.released = true;
    }
    return 0;
}

// One row of the loop; false ends the loop.
bool rowStep(GateStmtCall& c, Walk& w, char** values) {
    RvqmStmt* s = c.stmt;
    RvqmRequest* r = s->payload.req;
    bool proc = s->kind == RVQM_ST_PROC;
    for (int i = 0; i < GATE_ROW_VALUES; ++i) values[i] = nullptr;
    int16_t rc = onConnection(w.cnx, [&] {
        return proc ? dbcaProcFetchRow(w.cnx, w.cursor, &w.more, values)
                    : dbcaSelectFetchRow(w.cnx, w.cursor, &w.more, values);
    });
    if (rc != 0) {
        w.more = 0;
        release(c, w);
        w.released = true;
        w.result = gateStmtFail(c, __LINE__, proc ? "Cannot fetch stored procedure" : "Cannot fetch select");
        return false;
    }
    if (!proc && tracing()) {
        printf("\nFetch done - Returned Row :\n  ");
        for (int i = 0; i < r->count; ++i) printf("val %d = %s -", i, values[i] ? values[i] : "<NULL>");
        printf("\n");
    }
    ++c.fetch_count;
    ++c.row_count;
    if (gateCountersSet(c) != 0) {
        release(c, w);
        w.result = gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
        return false;
    }
    GateBreak b;
    const char* name = nullptr;
    if (r->brk_cond && gateBreakKeep(c, b, &name) != 0) {
        release(c, w);
        w.more = 0;
        char msg[160];
        snprintf(msg, sizeof msg, "memory overflow when store old break value parameter %s", name);
        w.result = gateStmtFail(c, __LINE__, msg);
        return false;
    }
    int bound = proc ? gateParamsBind(c, r->count, values, &name) : gateIntoBind(c, r->count, values, 0, &name);
    if (bound != 0) {
        gateBreakFree(b);
        release(c, w);
        w.more = 0;
        if (bound == -2) {
            w.result = gateStmtFail(c, __LINE__, proc ? "Severe Error : list of parameters corrupted"
                                                      : "Severe Error : list of columns corrupted");
            return false;
        }
        char msg[160];
        snprintf(msg, sizeof msg, "Cannot set bind variable '%s'", name);
        w.result = gateStmtFail(c, __LINE__, msg);
        return false;
    }
    bool fail = gateRowSections(c, r, b, w.first_row, w.break_seen) != 0;
    if (fail) {
        release(c, w);
        w.more = 0;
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

int selectOrProc(GateStmtCall& c, int16_t cnx, bool continuation, bool commit) {
    RvqmStmt* s = c.stmt;
    RvqmRequest* r = s->payload.req;
    const GateConfig& cfg = config();
    if (tracing()) printf("process SELECT or PROC Request\n");
    Walk w;
    w.cnx = cnx;
    if (c.level == 1 && r->fetch_size) {
        RvqmCell v;
        if (rvqmExprCompute(c.out, c.quote, c.ctx, r->fetch_size, RVQM_INT, &v) == 0 && v.i >= 1)
            w.fetch_size = int16_t(uint16_t(uint32_t(v.i) & 0xFFFF));
    }
    w.row_max = gateExprRowLimit(c, r->row_max, cfg.max_row_return);
    int32_t rows = cfg.row_array_size - 1;
    ContextCursor* from = continuation ? slotFind(c.ctx) : nullptr;
    if (from) {
        c.fetch_count = 0;
        if (gateVarNumSet(c, "fetch_count", 0) != 0) return gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
        if (tracing()) printf("It is a Request to fetch : already opened cursor\n");
        w.cursor = from->cursor_id;
        w.cnx = from->cursor_cnx;
        c.row_count = from->cursor_rows;
        from->cursor_id = -1;
        if (gateVarNumSet(c, "row_count", c.row_count) != 0) return gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
    } else {
        if (continuation && r->cursor_lost && gateSubInstance(c, r->cursor_lost, "qx-cursor-lost") != 0)
            return gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
        int e = execute(c, w, rows);
        if (e == 1) return 0;
        if (e != 0) return -1;
        if (s->kind == RVQM_ST_PROC && commit) onConnection(w.cnx, [&] { return dbcaCommit(w.cnx); });
    }
    if (gateSubInstance(c, r->tbl_start, "qx-tbl-start") != 0) {
        release(c, w);
        return gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
    }
    w.more = rows >= 1 ? 1 : 0;
    if (w.released) w.more = 0;
    char* values[GATE_ROW_VALUES];
    bool looped = false;
    while (w.more == 1 && (w.fetch_size == -1 || c.fetch_count < w.fetch_size)) {
        looped = true;
        if (!rowStep(c, w, values)) break;
    }
    if (looped && w.result == 0) gateDbErrorSet(c.ctx);
    if (w.more == 0) release(c, w);
    if (w.more == 0 && w.break_seen && r->brk_foot && !w.first_row &&
        gateSubInstance(c, r->brk_foot, "qx-brk-foot-stmt") != 0)
        w.result = gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
    if (gateSubInstance(c, r->tbl_end, "qx-tbl-end") != 0) w.result = gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
    if (w.overflow && gateSubInstance(c, r->overflow, "qx-overflow") != 0)
        w.result = gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
    if (w.more == 1) {
        if (r->next) {
            if (gateSubInstance(c, r->next, "qx-next") != 0) {
                release(c, w);
                w.result = gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
            } else if (!w.released) {
                ContextCursor* k = slotChoose(c.ctx, from);
                if (k) {
                    k->cursor_cnx = w.cnx;
                    k->cursor_id = w.cursor;
                    k->cursor_kind = int16_t(s->kind);
                    k->cursor_key2 = c.ctx->ctx_key2;
                    k->cursor_time = c.ctx->last_use;
                    k->cursor_rows = c.row_count;
                } else {
                    release(c, w);
                }
            }
        } else {
            release(c, w);
        }
    }
    return w.result;
}

}  // namespace

int gateTemplateInst(FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level, int32_t*, int32_t*,
                     int quote, UserContext* ctxt, RvqmStmt* stmt) {
    GateStmtCall c{out, buf, pos, size, depth, level, quote, ctxt, stmt, "gatetpldb", "gateTemplateInst", 0, 0};
    if (tracing()) printf("gateTemplateInst : instanciate Database Request\n");
    if (!ctxt) return gateStmtFail(c, __LINE__, "User context error");
    if (!stmt) return gateStmtFail(c, __LINE__, "Invalid Travisk statement");
    if (stmt->kind == RVQM_ST_COMMAND)
        return gateTemplateCmdInst(out, buf, pos, size, depth, level, &c.row_count, &c.fetch_count, quote, ctxt, stmt);
    if (stmt->kind == RVQM_ST_COMMIT || stmt->kind == RVQM_ST_ROLLBACK) {
        int16_t cnx = ctxt->cnx_id;
        gGateCurrentCnxId = cnx;
        if (stmt->kind == RVQM_ST_ROLLBACK) dbcaRollback(cnx);
        else dbcaCommit(cnx);
        if (ctxt->trans_open == 1) {
            dbcaFreeConnection(cnx);
            ctxt->trans_open = 0;
            ctxt->cnx_id = gGateBanalCnxId;
        }
        gGateCurrentCnxId = -1;
        return 0;
    }
    if (gateParLstReady() != 0) return gateStmtFail(c, __LINE__, "memory allocation error");
    RvqmRequest* r = stmt->payload.req;
    if (!r || stmt->kind < RVQM_ST_SELECT) return gateStmtFail(c, __LINE__, "Not a valid Travisk Request statement");
    bool continuation = false;
    if (level == 1) {
        ContextVariable* v = nullptr;
        if (ctxtVarGet(ctxt, "fetch", &v) == 0 && v && v->value)
            continuation = strcmp(v->value, "down") == 0 || strcmp(v->value, "up") == 0;
    }
    if (gateCountersSet(c) != 0) return gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);

    int16_t cnx = ctxt->cnx_id;
    if (ctxt->trans_open == 0 && r->begin_trans == 1) {
        int16_t own = -1;
        if (dbcaGetConnection(&own) != 0) return gateStmtFail(c, __LINE__, "Cannot start a new transaction");
        ctxt->trans_open = 1;
        ctxt->cnx_id = own;
        cnx = own;
    } else if (ctxt->trans_open == 1 && r->use_trans == 0) {
        cnx = gGateBanalCnxId;
    }
    // A statement outside the context's own transaction is committed by itself: left open on the
    // shared connection, another user's COMMIT or ROLLBACK would decide its fate.
    bool commit = !(ctxt->trans_open == 1 && cnx == ctxt->cnx_id);

    switch (stmt->kind) {
    case RVQM_ST_MODIFY:
    case RVQM_ST_DDL: return runModify(c, cnx, commit);
    case RVQM_ST_SELECT:
    case RVQM_ST_PROC: return selectOrProc(c, cnx, continuation, commit);
    default: return 0;
    }
}
