// Template trees: the engine's globals and the walks that free a tree and clear its cached
// variable references.
#include <cstdlib>

#include "rvqm.h"

// Releases parsed template trees and clears the variable pointers cached in them, next to the
// engine's global state. Both jobs are recursive walks over the same shapes: statements lead to
// expressions, nested statement lists and request blocks, and request blocks lead back to
// statements. The free walk releases what a node owns but not the variables its var pointers refer
// to. The nullify walk keeps the whole tree and drops just those pointers. A new statement kind or
// request field has to be added to both walks.
char gRvqmMimeType[32] = "";
int gRvqmFooterDone = 0;
FILE* gRvqmOutStream = nullptr;
GateConfig* gRvqmConfPntr = nullptr;
int gRvqmInstance = 0;
RvqmExecutor gRvqmGateCallback = nullptr;
RvqmExecutor gRvqmGateExtCall = nullptr;
int gRvqmNoOutput = 0;
const char* gRvqmFileName = nullptr;
int gRvqmErrorNb = 0;
RvqmStmt* gRvqmStmtRoot = nullptr;
int gRvqmLineno = 1;
int gRvqmStmtType = 0;
char* gRvqmTextBuf = nullptr;
int gRvqmTextBufInd = 0;

namespace {

// A list node owns its name and itself; the variable behind var is borrowed and stays alive.
void freeVars(RvqmVar* v) {
    while (v) {
        RvqmVar* next = v->next;
        free(v->name);
        free(v);
        v = next;
    }
}

void nullifyVars(RvqmVar* v) {
    for (; v; v = v->next) v->var = nullptr;
}

// The kind decides how much of the block is released. For RVQM_ST_MODIFY and RVQM_ST_DDL that is
// sql, error_msg and the block itself; the four kinds tested here also own the layout, cursor and
// connection fields. A kind that starts to use those fields must join this test.
void freeRequest(uint32_t kind, RvqmRequest* r) {
    if (!r) return;
    if (kind == RVQM_ST_SELECT || kind == RVQM_ST_PROC || kind == RVQM_ST_COMMAND || kind == RVQM_ST_CALL) {
        rvqmExprFree(r->application);
        rvqmExprFree(r->cnf_dir);
        freeVars(r->context);
        rvqmExprFree(r->templ);
        rvqmExprFree(r->param_list);
        rvqmExprFree(r->no_wait);
        rvqmExprFree(r->time_out);
        rvqmExprFree(r->no_output);
        rvqmExprFree(r->disconnect);
        rvqmExprFree(r->record_sep);
        rvqmExprFree(r->field_sep);
        freeVars(r->into);
        // The parameter list counts as present only together with a procedure name, and
        // nullifyRequest uses the same condition.
        if (r->proc_name) {
            free(r->proc_name);
            for (RvqmProcParam* p = r->params; p;) {
                RvqmProcParam* next = p->next;
                rvqmExprFree(p->expr);
                free(p);
                p = next;
            }
        }
        rvqmStmtFree(r->tbl_start);
        rvqmStmtFree(r->tbl_end);
        rvqmStmtFree(r->row_start);
        rvqmStmtFree(r->row_end);
        rvqmStmtFree(r->data);
        freeVars(r->brk_cond);
        rvqmStmtFree(r->brk_head);
        rvqmStmtFree(r->brk_foot);
        rvqmExprFree(r->row_max);
        rvqmStmtFree(r->overflow);
        rvqmExprFree(r->fetch_size);
        rvqmStmtFree(r->prev);
        rvqmStmtFree(r->next);
        rvqmStmtFree(r->cursor_lost);
    }
    rvqmStmtFree(r->sql);
    rvqmStmtFree(r->error_msg);
    free(r);
}

// Takes no kind, unlike freeRequest, and follows every field for each request. The fields a
// statement kind does not use must therefore be null, not uninitialised.
void nullifyRequest(RvqmRequest* r) {
    if (!r) return;
    rvqmExprNullify(r->application);
    rvqmExprNullify(r->cnf_dir);
    nullifyVars(r->context);
    rvqmExprNullify(r->templ);
    rvqmExprNullify(r->param_list);
    rvqmExprNullify(r->no_wait);
    rvqmExprNullify(r->time_out);
    rvqmExprNullify(r->no_output);
    rvqmExprNullify(r->disconnect);
    rvqmExprNullify(r->record_sep);
    rvqmExprNullify(r->field_sep);
    nullifyVars(r->into);
    if (r->proc_name)
        for (RvqmProcParam* p = r->params; p; p = p->next) rvqmExprNullify(p->expr);
    rvqmStmtNullify(r->tbl_start);
    rvqmStmtNullify(r->tbl_end);
    rvqmStmtNullify(r->row_start);
    rvqmStmtNullify(r->row_end);
    rvqmStmtNullify(r->data);
    nullifyVars(r->brk_cond);
    rvqmStmtNullify(r->brk_head);
    rvqmStmtNullify(r->brk_foot);
    rvqmExprNullify(r->row_max);
    rvqmStmtNullify(r->overflow);
    rvqmExprNullify(r->fetch_size);
    rvqmStmtNullify(r->prev);
    rvqmStmtNullify(r->next);
    rvqmStmtNullify(r->cursor_lost);
    rvqmStmtNullify(r->sql);
    rvqmStmtNullify(r->error_msg);
}

}  // namespace

// A string node owns its text, while any other kind is released through its three operand links.
// Null is accepted, so callers can pass optional expressions unchecked.
void rvqmExprFree(RvqmExpr* e) {
    if (!e) return;
    free(e->name);
    if (e->kind == RVQM_EX_STRING) {
        free(e->literal.s);
    } else {
        rvqmExprFree(e->right);
        rvqmExprFree(e->left);
        rvqmExprFree(e->op1);
    }
    free(e);
}

void rvqmScalarRangeFree(RvqmScalarRange* r) {
    while (r) {
        RvqmScalarRange* next = r->next;
        if (r->type == RVQM_STRING) {
            // An open bound has no text to release, and the high bound exists only for a real
            // range. A single label 'a' has range unset, so just low.s is freed.
            if (!r->low_open) free(r->low.s);
            if (r->range && !r->high_open) free(r->high.s);
        }
        free(r);
        r = next;
    }
}

// Siblings are handled by the loop and nested lists by recursion, so stack depth grows with
// nesting and not with the length of a template. The constant null result lets a caller free a
// list and clear its pointer in one assignment.
RvqmStmt* rvqmStmtFree(RvqmStmt* s) {
    while (s) {
        RvqmStmt* next = s->next;
        switch (s->kind) {
        case RVQM_ST_BODY_END:
        case RVQM_ST_TEXT: free(s->payload.text); break;
        case RVQM_ST_VAR:
        case RVQM_ST_ARG:
        // payload.var refers to a variable owned elsewhere; the statement's own name is freed
        // after the switch.
        case RVQM_ST_REQ: break;
        case RVQM_ST_CONTENT_TYPE:
        case RVQM_ST_EXPR: rvqmExprFree(s->payload.expr); break;
        case RVQM_ST_IF:
            if (RvqmIf* p = s->payload.ifs) {
                rvqmExprFree(p->cond);
                rvqmStmtFree(p->then_list);
                rvqmStmtFree(p->else_list);
                free(p);
            }
            break;
        case RVQM_ST_SWITCH:
            if (RvqmSwitch* p = s->payload.sw) {
                rvqmExprFree(p->selector);
                for (RvqmSwitchCase* c = p->cases; c;) {
                    RvqmSwitchCase* nc = c->next;
                    rvqmScalarRangeFree(c->labels);
                    rvqmStmtFree(c->stmts);
                    free(c);
                    c = nc;
                }
                free(p);
            }
            break;
        case RVQM_ST_WHILE:
            if (RvqmWhile* p = s->payload.wh) {
                rvqmExprFree(p->cond);
                rvqmStmtFree(p->body);
                free(p);
            }
            break;
        case RVQM_ST_INCLUDE:
        case RVQM_ST_INLINE:
            if (RvqmInclude* p = s->payload.inc) {
                rvqmExprFree(p->file);
                rvqmExprFree(p->path);
                free(p);
            }
            break;
        case RVQM_ST_SELECT:
        case RVQM_ST_MODIFY:
        case RVQM_ST_DDL:
        case RVQM_ST_PROC:
        case RVQM_ST_COMMAND:
        case RVQM_ST_CALL: freeRequest(s->kind, s->payload.req); break;
        default: break;
        }
        free(s->name);
        free(s);
        s = next;
    }
    return nullptr;
}

// The loop runs at most once and serves as the null test. Operand links are followed for string
// nodes too, which rvqmExprFree does not do, so those links must be null in a string node.
void rvqmExprNullify(RvqmExpr* e) {
    for (; e; e = nullptr) {
        e->var = nullptr;
        rvqmExprNullify(e->right);
        rvqmExprNullify(e->left);
        rvqmExprNullify(e->op1);
    }
}

// The result is null although the list stays alive, so it must not be stored over the caller's
// pointer.
RvqmStmt* rvqmStmtNullify(RvqmStmt* s) {
    for (; s; s = s->next) {
        switch (s->kind) {
        case RVQM_ST_VAR:
        case RVQM_ST_ARG:
        case RVQM_ST_REQ: s->payload.var = nullptr; break;
        case RVQM_ST_CONTENT_TYPE:
        case RVQM_ST_EXPR: rvqmExprNullify(s->payload.expr); break;
        case RVQM_ST_IF:
            if (RvqmIf* p = s->payload.ifs) {
                rvqmExprNullify(p->cond);
                rvqmStmtNullify(p->then_list);
                rvqmStmtNullify(p->else_list);
            }
            break;
        case RVQM_ST_SWITCH:
            if (RvqmSwitch* p = s->payload.sw) {
                rvqmExprNullify(p->selector);
                // Case labels are constants without a variable pointer, so only the statements of
                // each case are visited.
                for (RvqmSwitchCase* c = p->cases; c; c = c->next) rvqmStmtNullify(c->stmts);
            }
            break;
        case RVQM_ST_WHILE:
            if (RvqmWhile* p = s->payload.wh) {
                rvqmExprNullify(p->cond);
                rvqmStmtNullify(p->body);
            }
            break;
        case RVQM_ST_INCLUDE:
        case RVQM_ST_INLINE:
            if (RvqmInclude* p = s->payload.inc) {
                rvqmExprNullify(p->file);
                rvqmExprNullify(p->path);
            }
            break;
        case RVQM_ST_SELECT:
        case RVQM_ST_MODIFY:
        case RVQM_ST_DDL:
        case RVQM_ST_PROC:
        case RVQM_ST_COMMAND:
        case RVQM_ST_CALL: nullifyRequest(s->payload.req); break;
        default: break;
        }
    }
    return nullptr;
}
