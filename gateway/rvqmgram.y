%{
// Grammar of the template language and the building of template trees.
#include <cstdlib>
#include <cstring>
#include <deque>

#include "config.h"
#include "rvqm.h"

const char* rvqmParseMessage(const char* msg);
#define YY_(Msgid) rvqmParseMessage(Msgid)
#define YYMAXDEPTH 10000

int yylex();

namespace {

// Request fields filled by sub-tags, with the tag names of their duplicate messages.
enum Field {
    F_SQL, F_TBL_START, F_TBL_END, F_ROW_START, F_ROW_END, F_DATA, F_BRK_HEAD, F_BRK_FOOT, F_OVERFLOW,
    F_PREV, F_NEXT, F_CURSOR_LOST, F_ERROR_MSG, F_INTO, F_BRK_COND, F_CONTEXT, F_ROW_MAX, F_FETCH_SIZE,
    F_APPLICATION, F_CNF_DIR, F_TEMPLATE, F_PARAM_LIST, F_NO_WAIT, F_TIME_OUT, F_NO_OUTPUT, F_DISCONNECT,
    F_RECORD_SEP, F_FIELD_SEP, F_BEGIN_TRANS, F_USE_TRANS, F_PROC_CALL
};

const char* const kFieldTags[] = {
    "QX-SQL-STMT", "QX-TBL-START", "QX-TBL-END", "QX-ROW-START", "QX-ROW-END", "QX-DATA", "QX-BRK-HEAD-STMT",
    "QX-BRK-FOOT-STMT", "QX-OVERFLOW", "QX-PREV", "QX-NEXT", "QX-CURSOR-LOST", "QX-ERROR-MSG", "QX-INTO",
    "QX-BRK-COND", "QX-CONTEXT", "QX-ROW-MAX", "QX-FETCH-SIZE", "QX-APPLICATION", "QX-CNF-DIR", "QX-TEMPLATE",
    "QX-PARAM-LIST", "QX-NO-WAIT", "QX-TIME-OUT", "QX-NO-OUTPUT", "QX-DISCONNECT", "QX-RECORD-SEP",
    "QX-FIELD-SEP", "QX-BEGIN-TRANS", "QX-USE-TRANS", "QX-PROC-CALL"};

// An open statement list of the parse. Every statement is linked into the tree when it begins,
// so an abandoned parse leaves nothing outside it but the bodies of duplicate sub-tags.
struct Frame {
    RvqmStmt** head;   // slot of the list's first statement; null for a switch or a request
    RvqmStmt* last;
    RvqmStmt* block;   // the statement that owns the frame
    RvqmStmt* scratch; // body of a sub-tag whose field is already filled
    bool dup;
    int field;
};

std::deque<Frame> gFrames;
bool gFail = false;  // a check failed and reported itself: the action enters recovery

RvqmSwitchCase* gCaseCur = nullptr;
RvqmInclude* gIncCur = nullptr;
bool gIncPath, gIncNum, gIncMin, gIncMax;

// Name list and procedure parameters being read; owned here until their tag ends.
int gNamesField = -1;
bool gNamesDup = false;
RvqmVar* gNames = nullptr;
int gNamesNb = 0;
bool gProcDup = false;
RvqmProcParam* gParams = nullptr;
int gParamsNb = 0;

bool building() { return gRvqmErrorNb == 0; }

void report(const char* msg) {
    yyerror(msg);
    gFail = true;
}

void freeVarList(RvqmVar* v) {
    while (v) {
        RvqmVar* n = v->next;
        free(v->name);
        free(v);
        v = n;
    }
}

void freeParams(RvqmProcParam* p) {
    while (p) {
        RvqmProcParam* n = p->next;
        rvqmExprFree(p->expr);
        free(p);
        p = n;
    }
}

void dropLeftovers() {
    for (Frame& f : gFrames) rvqmStmtFree(f.scratch);
    gFrames.clear();
    freeVarList(gNames);
    gNames = nullptr;
    gNamesNb = 0;
    freeParams(gParams);
    gParams = nullptr;
    gParamsNb = 0;
    gCaseCur = nullptr;
    gIncCur = nullptr;
}

void psReset() {
    dropLeftovers();
    gRvqmStmtRoot = nullptr;
    gRvqmErrorNb = 0;
    gRvqmTextBufInd = 0;
    gFail = false;
    gFrames.push_back(Frame{&gRvqmStmtRoot, nullptr, nullptr, nullptr, false, -1});
}

template <typename T> T* alloc() {
    T* p = static_cast<T*>(calloc(1, sizeof(T)));
    if (!p) report("Memory allocation problem");
    return p;
}

bool nameOk(const char* name) {
    if (strlen(name) <= 32) return true;
    report("Variable name too long (max = 32)");
    return false;
}

Frame& top() { return gFrames.back(); }

void append(RvqmStmt* s) {
    Frame& f = top();
    RvqmStmt** head = f.dup ? &f.scratch : f.head;
    if (!head) {
        rvqmStmtFree(s);
        return;
    }
    if (f.last) f.last->next = s;
    else *head = s;
    f.last = s;
}

void drop() { gRvqmTextBufInd = 0; }

// Pending page text becomes a text statement of the current list; a frame without a list
// (switch, request) keeps it pending for the list that follows the statement.
void flush() {
    if (!building()) {
        drop();
        return;
    }
    if (gRvqmTextBufInd == 0) return;
    Frame& f = top();
    if (!f.head && !f.dup) return;
    RvqmStmt* s = alloc<RvqmStmt>();
    char* text = static_cast<char*>(malloc(size_t(gRvqmTextBufInd) + 1));
    if (!s || !text) {
        free(s);
        free(text);
        if (!gFail) report("Memory allocation problem");
        return;
    }
    memcpy(text, gRvqmTextBuf, size_t(gRvqmTextBufInd));
    text[gRvqmTextBufInd] = '\0';
    s->kind = RVQM_ST_TEXT;
    s->line = gRvqmLineno;
    s->payload.text = text;
    append(s);
    drop();
}

RvqmStmt* newStmt(uint32_t kind) {
    RvqmStmt* s = alloc<RvqmStmt>();
    if (!s) return nullptr;
    s->kind = kind;
    s->line = gRvqmLineno;
    append(s);
    return s;
}

// A statement that begins at its tag token; its kind and payload come at the tag end.
RvqmStmt* beginStmt() {
    flush();
    if (!building()) return nullptr;
    return newStmt(0);
}

void push(RvqmStmt** head, RvqmStmt* block) { gFrames.push_back(Frame{head, nullptr, block, nullptr, false, -1}); }

void pop() {
    if (gFrames.size() > 1) {
        rvqmStmtFree(gFrames.back().scratch);
        gFrames.pop_back();
    }
}

void closeList() {
    flush();
    if (building()) pop();
}

RvqmRequest* currentRequest() {
    for (auto it = gFrames.rbegin(); it != gFrames.rend(); ++it)
        if (it->block && it->block->payload.req &&
            (it->block->kind == RVQM_ST_SELECT || it->block->kind == RVQM_ST_MODIFY ||
             it->block->kind == RVQM_ST_DDL || it->block->kind == RVQM_ST_PROC ||
             it->block->kind == RVQM_ST_COMMAND || it->block->kind == RVQM_ST_CALL))
            return it->block->payload.req;
    return nullptr;
}

RvqmStmt** listField(RvqmRequest* r, int f) {
    switch (f) {
    case F_SQL: return &r->sql;
    case F_TBL_START: return &r->tbl_start;
    case F_TBL_END: return &r->tbl_end;
    case F_ROW_START: return &r->row_start;
    case F_ROW_END: return &r->row_end;
    case F_DATA: return &r->data;
    case F_BRK_HEAD: return &r->brk_head;
    case F_BRK_FOOT: return &r->brk_foot;
    case F_OVERFLOW: return &r->overflow;
    case F_PREV: return &r->prev;
    case F_NEXT: return &r->next;
    case F_CURSOR_LOST: return &r->cursor_lost;
    default: return &r->error_msg;
    }
}

RvqmExpr** exprField(RvqmRequest* r, int f) {
    switch (f) {
    case F_ROW_MAX: return &r->row_max;
    case F_FETCH_SIZE: return &r->fetch_size;
    case F_APPLICATION: return &r->application;
    case F_CNF_DIR: return &r->cnf_dir;
    case F_TEMPLATE: return &r->templ;
    case F_PARAM_LIST: return &r->param_list;
    case F_NO_WAIT: return &r->no_wait;
    case F_TIME_OUT: return &r->time_out;
    case F_NO_OUTPUT: return &r->no_output;
    case F_DISCONNECT: return &r->disconnect;
    case F_RECORD_SEP: return &r->record_sep;
    default: return &r->field_sep;
    }
}

RvqmVar** nameField(RvqmRequest* r, int f) {
    return f == F_INTO ? &r->into : f == F_BRK_COND ? &r->brk_cond : &r->context;
}

void duplicate(int field) {
    char msg[64];
    snprintf(msg, sizeof msg, "Duplicate %s tag", kFieldTags[field]);
    report(msg);
}

// ---- statements ----

void psTextVar(char* name) {
    flush();
    if (!building() || !nameOk(name)) {
        free(name);
        return;
    }
    RvqmStmt* s = newStmt(uint32_t(gRvqmStmtType));
    if (s) s->name = name;
    else free(name);
}

void psBodyEnd(char* text) {
    flush();
    if (!building()) {
        free(text);
        return;
    }
    RvqmStmt* s = newStmt(RVQM_ST_BODY_END);
    if (s) s->payload.text = text;
    else free(text);
}

void psSimple(uint32_t kind) {
    flush();
    if (building()) newStmt(kind);
}

void psEndExpr(RvqmStmt* s, uint32_t kind, RvqmExpr* e) {
    if (!s || !building()) {
        rvqmExprFree(e);
        return;
    }
    s->kind = kind;
    s->payload.expr = e;
}

void psIfOpen(RvqmStmt* s, RvqmExpr* cond) {
    if (!s || !building()) {
        rvqmExprFree(cond);
        return;
    }
    RvqmIf* p = alloc<RvqmIf>();
    if (!p) {
        rvqmExprFree(cond);
        return;
    }
    p->cond = cond;
    s->kind = RVQM_ST_IF;
    s->payload.ifs = p;
    push(&p->then_list, s);
}

void psElse() {
    flush();
    if (!building()) return;
    Frame& f = top();
    if (!f.block || f.block->kind != RVQM_ST_IF) return;
    f.head = &f.block->payload.ifs->else_list;
    f.last = nullptr;
}

void psWhileOpen(RvqmStmt* s, RvqmExpr* cond) {
    if (!s || !building()) {
        rvqmExprFree(cond);
        return;
    }
    RvqmWhile* p = alloc<RvqmWhile>();
    if (!p) {
        rvqmExprFree(cond);
        return;
    }
    p->cond = cond;
    s->kind = RVQM_ST_WHILE;
    s->payload.wh = p;
    push(&p->body, s);
}

void psSwitchOpen(RvqmStmt* s, RvqmExpr* sel) {
    if (!s || !building()) {
        rvqmExprFree(sel);
        return;
    }
    RvqmSwitch* p = alloc<RvqmSwitch>();
    if (!p) {
        rvqmExprFree(sel);
        return;
    }
    p->selector = sel;
    s->kind = RVQM_ST_SWITCH;
    s->payload.sw = p;
    push(nullptr, s);
}

void psSwitchClose() {
    if (building()) pop();
}

void psCaseBegin() {
    gCaseCur = nullptr;
    if (!building()) return;
    Frame& f = top();
    if (!f.block || f.block->kind != RVQM_ST_SWITCH) return;
    RvqmSwitchCase* c = alloc<RvqmSwitchCase>();
    if (!c) return;
    RvqmSwitchCase** slot = &f.block->payload.sw->cases;
    while (*slot) slot = &(*slot)->next;
    *slot = c;
    gCaseCur = c;
}

void psCaseOpen() {
    drop();
    if (!building() || !gCaseCur) return;
    push(&gCaseCur->stmts, nullptr);
}

void addLabel(RvqmScalarRange* r) {
    RvqmScalarRange** slot = &gCaseCur->labels;
    while (*slot) slot = &(*slot)->next;
    *slot = r;
}

struct Bound {
    int type;  // 0 for "*"
    RvqmCell v;
};

void freeBound(Bound& b) {
    if (b.type == RVQM_STRING) free(b.v.s);
    b.type = 0;
}

void psLabelVoid() {
    if (!building() || !gCaseCur) return;
    if (RvqmScalarRange* r = alloc<RvqmScalarRange>()) addLabel(r);
}

void psLabel(Bound b) {
    if (!building() || !gCaseCur) {
        freeBound(b);
        return;
    }
    RvqmScalarRange* r = alloc<RvqmScalarRange>();
    if (!r) {
        freeBound(b);
        return;
    }
    r->type = b.type;
    if (b.type == 0) r->low_open = 1;
    else r->low = b.v;
    addLabel(r);
}

bool lessThan(int type, RvqmCell a, RvqmCell b) {
    switch (type) {
    case RVQM_INT: return a.i < b.i;
    case RVQM_REAL: return a.r < b.r;
    case RVQM_CHAR: return (unsigned char)a.c < (unsigned char)b.c;
    default: return strcmp(a.s, b.s) < 0;
    }
}

void psRange(Bound a, Bound b) {
    if (!building() || !gCaseCur) {
        freeBound(a);
        freeBound(b);
        return;
    }
    RvqmScalarRange r{};
    r.range = 1;
    if (b.type == 0) {
        if (a.type == 0) {
            r.range = 0;
            r.low_open = 1;
        } else {
            r.type = a.type;
            r.low = a.v;
            r.high_open = 1;
        }
    } else if (a.type == 0) {
        r.type = b.type;
        r.low_open = 1;
        r.high = b.v;
    } else {
        if (a.type == RVQM_INT && b.type == RVQM_REAL) {
            a.type = RVQM_REAL;
            a.v.r = a.v.i;
        } else if (a.type == RVQM_REAL && b.type == RVQM_INT) {
            b.type = RVQM_REAL;
            b.v.r = b.v.i;
        }
        if (a.type != b.type) {
            freeBound(a);
            freeBound(b);
            report("Datatype conflict in range");
            return;
        }
        r.type = a.type;
        bool swap = lessThan(a.type, b.v, a.v);
        r.low = swap ? b.v : a.v;
        r.high = swap ? a.v : b.v;
    }
    RvqmScalarRange* p = alloc<RvqmScalarRange>();
    if (!p) {
        freeBound(a);
        freeBound(b);
        return;
    }
    *p = r;
    addLabel(p);
}

void psIncBegin(uint32_t kind) {
    gIncCur = nullptr;
    gIncPath = gIncNum = gIncMin = gIncMax = false;
    flush();
    if (!building()) return;
    RvqmInclude* inc = alloc<RvqmInclude>();
    if (!inc) return;
    inc->min_line = inc->max_line = -1;
    RvqmStmt* s = newStmt(kind);
    if (!s) {
        free(inc);
        return;
    }
    s->payload.inc = inc;
    gIncCur = inc;
}

void psIncFile(RvqmExpr* e) {
    if (!building() || !gIncCur) rvqmExprFree(e);
    else gIncCur->file = e;
}

void psIncPath(RvqmExpr* e) {
    if (!building() || !gIncCur) {
        rvqmExprFree(e);
        return;
    }
    if (gIncPath) {
        rvqmExprFree(e);
        report("Duplicate PATH parameter");
        return;
    }
    gIncPath = true;
    gIncCur->path = e;
}

void psIncFlag(int which, int value) {
    if (!building() || !gIncCur) return;
    switch (which) {
    case 0: gIncCur->no_output = 1; break;
    case 1: gIncCur->no_tag = 1; break;
    case 2: gIncCur->num = 1; gIncNum = true; break;
    case 3: gIncCur->min_line = value; gIncMin = true; break;
    default: gIncCur->max_line = value; gIncMax = true; break;
    }
}

void psInlineEnd() {
    if (!building() || !gIncCur) return;
    bool bad = false;
    if (!gIncCur->no_tag) {
        if (gIncNum) yyerror("NUM allowed with NO TAG only"), bad = true;
        if (gIncMin) yyerror("MIN allowed with NO TAG only"), bad = true;
        if (gIncMax) yyerror("MAX allowed with NO TAG only"), bad = true;
    }
    if (gIncMin && gIncMax && gIncCur->max_line < gIncCur->min_line) yyerror("MIN must be <= MAX"), bad = true;
    if (bad) gFail = true;
}

void psReqOpen(uint32_t kind) {
    flush();
    if (!building()) return;
    RvqmRequest* r = alloc<RvqmRequest>();
    if (!r) return;
    RvqmStmt* s = newStmt(kind);
    if (!s) {
        free(r);
        return;
    }
    s->payload.req = r;
    const GateConfig* cfg = gRvqmConfPntr;
    uint16_t bit = kind == RVQM_ST_SELECT ? CONF_TRANS_SELECT
                 : kind == RVQM_ST_MODIFY ? CONF_TRANS_MODIFY
                 : kind == RVQM_ST_PROC   ? CONF_TRANS_PROC : 0;
    if (cfg && bit) {
        r->begin_trans = (cfg->begin_trans & bit) ? 1 : 0;
        r->use_trans = (cfg->use_trans & bit) ? 1 : 0;
    }
    push(nullptr, s);
}

void psReqClose() {
    if (!building()) return;
    RvqmStmt* s = top().block;
    pop();
    if (!s || !s->payload.req) return;
    RvqmRequest* r = s->payload.req;
    switch (s->kind) {
    case RVQM_ST_SELECT:
        if (!r->sql) report("QX-SQL-STMT is mandatory in QX-SELECT");
        break;
    case RVQM_ST_MODIFY:
        if (!r->sql) report("QX-SQL-STMT is mandatory in QX-MODIFY");
        break;
    case RVQM_ST_DDL:
        if (!r->sql) report("QX-SQL-STMT is mandatory in QX-DDL");
        break;
    case RVQM_ST_COMMAND:
        if (!r->proc_name) report("QX-PROC-CALL is mandatory in QX-COMMAND");
        break;
    case RVQM_ST_PROC:
        if (!r->proc_name) report("QX-PROC-CALL is mandatory in QX-PROC");
        break;
    case RVQM_ST_CALL:
        if (!r->application) report("QX-APPLICATION is mandatory in QX-CALL");
        if (!r->templ) report("QX-TEMPLATE is mandatory in QX-CALL");
        break;
    default: break;
    }
}

void psSubOpen(int field) {
    drop();
    if (!building()) return;
    RvqmRequest* r = currentRequest();
    if (!r) return;
    RvqmStmt** slot = listField(r, field);
    gFrames.push_back(Frame{slot, nullptr, nullptr, nullptr, *slot != nullptr, field});
}

void psSubClose() {
    flush();
    if (!building()) return;
    Frame f = top();
    gFrames.back().scratch = nullptr;
    gFrames.pop_back();
    if (f.dup) {
        rvqmStmtFree(f.scratch);
        duplicate(f.field);
    }
}

void psNamesOpen(int field) {
    freeVarList(gNames);
    gNames = nullptr;
    gNamesNb = 0;
    gNamesField = field;
    if (!building()) return;
    RvqmRequest* r = currentRequest();
    gNamesDup = r && *nameField(r, field) != nullptr;
}

void psName(char* name) {
    if (!building() || !nameOk(name)) {
        free(name);
        return;
    }
    RvqmVar* v = alloc<RvqmVar>();
    if (!v) {
        free(name);
        return;
    }
    v->name = name;
    RvqmVar** slot = &gNames;
    while (*slot) slot = &(*slot)->next;
    *slot = v;
    ++gNamesNb;
}

void psNamesClose() {
    if (!building()) return;
    RvqmRequest* r = currentRequest();
    RvqmVar* list = gNames;
    gNames = nullptr;
    if (!r || gNamesDup) {
        freeVarList(list);
        if (r) duplicate(gNamesField);
        return;
    }
    *nameField(r, gNamesField) = list;
    if (gNamesField == F_INTO) r->count = int16_t(gNamesNb);
}

void psReqExpr(int field, RvqmExpr* e) {
    RvqmRequest* r = building() ? currentRequest() : nullptr;
    if (!r) {
        rvqmExprFree(e);
        return;
    }
    RvqmExpr** slot = exprField(r, field);
    if (*slot) {
        rvqmExprFree(e);
        duplicate(field);
        return;
    }
    *slot = e;
}

void psReqBool(int field, int value) {
    RvqmRequest* r = building() ? currentRequest() : nullptr;
    if (!r) return;
    if (field == F_BEGIN_TRANS) r->begin_trans = value;
    else r->use_trans = value;
}

void psProcOpen() {
    freeParams(gParams);
    gParams = nullptr;
    gParamsNb = 0;
    gProcDup = false;
    if (!building()) return;
    RvqmRequest* r = currentRequest();
    gProcDup = r && r->proc_name != nullptr;
}

RvqmExpr* psVar(char* name);

void psParam(RvqmExpr* e, int mode, int type) {
    if (!building()) {
        rvqmExprFree(e);
        return;
    }
    RvqmProcParam* p = alloc<RvqmProcParam>();
    if (!p) {
        rvqmExprFree(e);
        return;
    }
    p->expr = e;
    p->mode = mode;
    p->type = type;
    RvqmProcParam** slot = &gParams;
    while (*slot) slot = &(*slot)->next;
    *slot = p;
    ++gParamsNb;
}

void psProcClose(char* name) {
    RvqmRequest* r = building() ? currentRequest() : nullptr;
    RvqmProcParam* list = gParams;
    gParams = nullptr;
    if (!r) {
        free(name);
        freeParams(list);
        return;
    }
    if (gProcDup) {
        free(name);
        freeParams(list);
        duplicate(F_PROC_CALL);
        return;
    }
    r->proc_name = name;
    r->params = list;
    r->count = int16_t(gParamsNb);
}

void psErrorStmt() {
    rvqmChangeToInitialContext();
    drop();
}

// ---- expressions ----

RvqmExpr* node(uint32_t kind) {
    RvqmExpr* e = alloc<RvqmExpr>();
    if (!e) return nullptr;
    e->kind = kind;
    e->line = gRvqmLineno;
    return e;
}

RvqmExpr* psLiteral(uint32_t kind, RvqmCell v) {
    if (!building()) {
        if (kind == RVQM_EX_STRING) free(v.s);
        return nullptr;
    }
    RvqmExpr* e = node(kind);
    if (!e) {
        if (kind == RVQM_EX_STRING) free(v.s);
        return nullptr;
    }
    e->literal = v;
    return e;
}

RvqmExpr* psString(char* s) {
    RvqmCell v;
    v.s = s;
    return psLiteral(RVQM_EX_STRING, v);
}

RvqmExpr* psVar(char* name) {
    if (!building() || !nameOk(name)) {
        free(name);
        return nullptr;
    }
    RvqmExpr* e = node(RVQM_EX_VAR);
    if (!e) {
        free(name);
        return nullptr;
    }
    e->name = name;
    return e;
}

RvqmExpr* psFn(uint32_t kind, RvqmExpr* op1, RvqmExpr* left, RvqmExpr* right) {
    RvqmExpr* e = building() ? node(kind) : nullptr;
    if (!e) {
        rvqmExprFree(op1);
        rvqmExprFree(left);
        rvqmExprFree(right);
        return nullptr;
    }
    e->op1 = op1;
    e->left = left;
    e->right = right;
    return e;
}

RvqmExpr* psVarOp(uint32_t kind, char* name) {
    RvqmExpr* e = psVar(name);
    if (e) e->kind = kind;
    return e;
}

RvqmExpr* psAssign(uint32_t kind, char* name, RvqmExpr* value) {
    RvqmExpr* e = psVarOp(kind, name);
    if (!e) {
        rvqmExprFree(value);
        return nullptr;
    }
    e->right = value;
    return e;
}

RvqmExpr* psCast(int type, RvqmExpr* operand) {
    RvqmExpr* e = psFn(RVQM_EX_CAST, nullptr, nullptr, operand);
    if (e) e->cast = type;
    return e;
}

RvqmExpr* psMode(RvqmExpr* e, int32_t mode) {
    if (e) e->literal.i = mode;
    return e;
}

RvqmExpr* psFopen(RvqmExpr* file, char* mode) {
    char letter = 0;
    if (building()) {
        if (strlen(mode) == 1 && strchr("rwaRWA", mode[0])) letter = char(mode[0] | 0x20);
        else report("fopen() mode must be \"r\", \"w\" or \"a\"");
    }
    free(mode);
    if (gFail || !letter) {
        rvqmExprFree(file);
        return nullptr;
    }
    RvqmExpr* e = psFn(RVQM_EX_FOPEN, nullptr, nullptr, file);
    if (e) e->literal.c = letter;
    return e;
}

RvqmExpr* psFgets(char* name, RvqmExpr* size, RvqmExpr* fd) {
    RvqmExpr* e = psVarOp(RVQM_EX_FGETS, name);
    if (!e) {
        rvqmExprFree(size);
        rvqmExprFree(fd);
        return nullptr;
    }
    e->left = size;
    e->right = fd;
    return e;
}

}  // namespace

#define PS_CHECK()        \
    do {                  \
        if (gFail) {      \
            gFail = false; \
            YYERROR;      \
        }                 \
    } while (0)
%}

%code requires {
#include "rvqm.h"
struct RvqmBoundValue {
    int type;
    RvqmCell v;
};
}

%union {
    int ival;
    double rval;
    char cval;
    char* sval;
    RvqmExpr* expr;
    RvqmStmt* stmt;
    RvqmBoundValue bnd;
}

%token <sval> TEXTVAR BODYEND STRING VARREF
%token <ival> INTEGER BOOL MODEBIT
%token <rval> REALLIT
%token <cval> CHARLIT
%token T_CONTENT_TYPE T_EXPR T_IF T_WHILE T_SWITCH T_ROW_MAX T_FETCH_SIZE T_APPLICATION T_CNF_DIR T_TEMPLATE
%token T_PARAM_LIST T_NO_WAIT T_TIME_OUT T_NO_OUTPUT T_DISCONNECT T_RECORD_SEP T_FIELD_SEP
%token T_CASE T_INCLUDE T_INLINE T_INTO T_BRK_COND T_CONTEXT T_BEGIN_TRANS T_USE_TRANS T_PROC_CALL
%token O_SELECT O_MODIFY O_DDL O_PROC O_COMMAND O_CALL O_SQL_STMT O_TBL_START O_TBL_END O_ROW_START O_ROW_END
%token O_DATA O_BRK_HEAD O_BRK_FOOT O_OVERFLOW O_PREV O_NEXT O_CURSOR_LOST O_ERROR_MSG O_ELSE O_COMMIT O_ROLLBACK
%token C_SELECT C_MODIFY C_DDL C_PROC C_COMMAND C_CALL C_SQL_STMT C_TBL_START C_TBL_END C_ROW_START C_ROW_END
%token C_DATA C_BRK_HEAD C_BRK_FOOT C_OVERFLOW C_PREV C_NEXT C_CURSOR_LOST C_ERROR_MSG C_IF C_WHILE C_SWITCH C_CASE
%token TAG_END DOTDOT TAG_LT K_FILE K_PATH K_NO K_OUTPUT K_TAG K_MIN K_MAX K_NUM K_AUTO K_PREFIX K_DEFAULT
%token K_VOIDLABEL
%token INC DEC ADD_ASSIGN SUB_ASSIGN MUL_ASSIGN DIV_ASSIGN MOD_ASSIGN EQ NE GE LE GT LT AND OR
%token F_AUTHLEVEL F_ROUND F_TOLOWER F_TOUPPER F_STRLEN F_STRPOS F_SUBSTR F_TRIM F_LTRIM F_RTRIM F_LPAD F_RPAD
%token F_TIMERSTART F_TIMERSTOP F_TIME F_STRFTIME F_ACCESS F_UNLINK F_MKDIR F_RMDIR F_FOPEN F_FCLOSE F_FGETS
%token F_FPUTS F_GETHOSTID F_GETENV
%token K_VOID K_INT K_SHORT K_CHAR K_REAL K_FLOAT K_DATE K_STRING K_BINARY K_LONGRAW K_IN K_OUT K_INOUT
%token UNKNOWN

%type <expr> expr primary func expr_tail file_name
%type <ival> access_mode mode_bits cast_type pmode ptype
%type <bnd> bound

%destructor { rvqmExprFree($$); } <expr>
%destructor { free($$); } <sval>
%destructor { if ($$.type == RVQM_STRING) free($$.v.s); } <bnd>

%precedence '=' ADD_ASSIGN SUB_ASSIGN MUL_ASSIGN DIV_ASSIGN MOD_ASSIGN
%left '?' ':'
%left OR
%left AND
%left EQ NE
%left GT GE LT LE
%left '+' '-'
%left '*' '/' '%'
%precedence UMINUS '!'

// A value that a mid-rule action attaches to the tree is cleared on the stack, so that error
// recovery, which destroys the popped values, never frees it a second time.
%initial-action { psReset(); }

%start template

%%

template
    : stmt_list                 { flush(); }
    ;

stmt_list
    : %empty
    | stmt_list statement
    ;

statement
    : TEXTVAR                   { psTextVar($1); PS_CHECK(); }
    | BODYEND                   { psBodyEnd($1); PS_CHECK(); }
    | content_type
    | expr_stmt
    | if_stmt
    | switch_stmt
    | while_stmt
    | inline_stmt
    | include_stmt
    | select_stmt
    | modify_stmt
    | ddl_stmt
    | command_stmt
    | proc_stmt
    | call_stmt
    | O_COMMIT                  { psSimple(RVQM_ST_COMMIT); PS_CHECK(); }
    | O_ROLLBACK                { psSimple(RVQM_ST_ROLLBACK); PS_CHECK(); }
    | error                     { psErrorStmt(); }
    ;

expr_tail
    : '(' expr ')' { rvqmChangeToTagContext(); } TAG_END { $$ = $2; }
    ;

content_type
    : T_CONTENT_TYPE { $<stmt>$ = beginStmt(); PS_CHECK(); } expr_tail
                                { psEndExpr($<stmt>2, RVQM_ST_CONTENT_TYPE, $3); }
    ;

expr_stmt
    : T_EXPR { $<stmt>$ = beginStmt(); PS_CHECK(); } expr_tail
                                { psEndExpr($<stmt>2, RVQM_ST_EXPR, $3); }
    ;

if_stmt
    : T_IF { $<stmt>$ = beginStmt(); PS_CHECK(); } expr_tail { psIfOpen($<stmt>2, $3); $3 = nullptr; PS_CHECK(); }
      stmt_list opt_else C_IF   { closeList(); }
    ;

opt_else
    : %empty
    | O_ELSE { psElse(); } stmt_list
    ;

while_stmt
    : T_WHILE { $<stmt>$ = beginStmt(); PS_CHECK(); } expr_tail { psWhileOpen($<stmt>2, $3); $3 = nullptr; PS_CHECK(); }
      stmt_list C_WHILE         { closeList(); }
    ;

switch_stmt
    : T_SWITCH { $<stmt>$ = beginStmt(); PS_CHECK(); } expr_tail { psSwitchOpen($<stmt>2, $3); $3 = nullptr; PS_CHECK(); }
      case_list C_SWITCH        { psSwitchClose(); }
    ;

case_list
    : %empty
    | case_list case_item
    ;

case_item
    : T_CASE { psCaseBegin(); PS_CHECK(); } case_labels TAG_END { psCaseOpen(); } stmt_list C_CASE
                                { closeList(); }
    ;

case_labels
    : K_DEFAULT
    | label_list
    ;

label_list
    : label
    | label_list ',' label
    ;

label
    : K_VOIDLABEL               { psLabelVoid(); PS_CHECK(); }
    | bound                     { psLabel(Bound{$1.type, $1.v}); PS_CHECK(); }
    | '[' bound DOTDOT bound ']' { psRange(Bound{$2.type, $2.v}, Bound{$4.type, $4.v}); PS_CHECK(); }
    ;

bound
    : '*'                       { $$.type = 0; $$.v.i = 0; }
    | INTEGER                   { $$.type = RVQM_INT; $$.v.i = $1; }
    | REALLIT                   { $$.type = RVQM_REAL; $$.v.r = $1; }
    | CHARLIT                   { $$.type = RVQM_CHAR; $$.v.i = 0; $$.v.c = $1; }
    | STRING                    { $$.type = RVQM_STRING; $$.v.s = $1; }
    | '-' INTEGER               { $$.type = RVQM_INT; $$.v.i = int32_t(0u - uint32_t($2)); }
    ;

include_stmt
    : T_INCLUDE { psIncBegin(RVQM_ST_INCLUDE); PS_CHECK(); } opt_file_eq file_name { psIncFile($4); $4 = nullptr; }
      include_opts TAG_END
    ;

include_opts
    : %empty
    | include_opts K_NO K_OUTPUT { psIncFlag(0, 0); }
    ;

inline_stmt
    : T_INLINE { psIncBegin(RVQM_ST_INLINE); PS_CHECK(); } opt_file_eq file_name { psIncFile($4); $4 = nullptr; }
      inline_opts TAG_END       { psInlineEnd(); PS_CHECK(); }
    ;

inline_opts
    : %empty
    | inline_opts inline_opt
    ;

inline_opt
    : K_PATH '=' file_name      { psIncPath($3); PS_CHECK(); }
    | K_NO K_TAG                { psIncFlag(1, 0); }
    | K_NUM                     { psIncFlag(2, 0); }
    | K_MIN '=' INTEGER         { psIncFlag(3, $3); }
    | K_MAX '=' INTEGER         { psIncFlag(4, $3); }
    ;

opt_file_eq
    : %empty
    | K_FILE '='
    ;

file_name
    : STRING                    { $$ = psString($1); PS_CHECK(); }
    | VARREF                    { $$ = psVar($1); PS_CHECK(); }
    ;

select_stmt
    : O_SELECT { psReqOpen(RVQM_ST_SELECT); PS_CHECK(); } select_items C_SELECT { psReqClose(); PS_CHECK(); }
    ;
select_items
    : %empty
    | select_items select_item
    ;
select_item
    : sql_stmt | into_tag | tbl_start | tbl_end | row_start | row_end | data_tag | brk_cond | brk_head
    | brk_foot | row_max | overflow | fetch_size | prev_tag | next_tag | cursor_lost | error_msg
    | begin_trans | use_trans
    ;

modify_stmt
    : O_MODIFY { psReqOpen(RVQM_ST_MODIFY); PS_CHECK(); } modify_items C_MODIFY { psReqClose(); PS_CHECK(); }
    ;
modify_items
    : %empty
    | modify_items modify_item
    ;
modify_item
    : sql_stmt | error_msg | begin_trans | use_trans
    ;

ddl_stmt
    : O_DDL { psReqOpen(RVQM_ST_DDL); PS_CHECK(); } ddl_items C_DDL { psReqClose(); PS_CHECK(); }
    ;
ddl_items
    : %empty
    | ddl_items ddl_item
    ;
ddl_item
    : sql_stmt | error_msg
    ;

command_stmt
    : O_COMMAND { psReqOpen(RVQM_ST_COMMAND); PS_CHECK(); } command_items C_COMMAND { psReqClose(); PS_CHECK(); }
    ;
command_items
    : %empty
    | command_items command_item
    ;
command_item
    : proc_call | tbl_start | tbl_end | row_start | row_end | data_tag | brk_cond | brk_head | brk_foot
    | row_max | overflow | error_msg
    ;

proc_stmt
    : O_PROC { psReqOpen(RVQM_ST_PROC); PS_CHECK(); } proc_items C_PROC { psReqClose(); PS_CHECK(); }
    ;
proc_items
    : %empty
    | proc_items proc_item
    ;
proc_item
    : command_item | fetch_size | prev_tag | next_tag | cursor_lost | begin_trans | use_trans
    ;

call_stmt
    : O_CALL { psReqOpen(RVQM_ST_CALL); PS_CHECK(); } call_items C_CALL { psReqClose(); PS_CHECK(); }
    ;
call_items
    : %empty
    | call_items call_item
    ;
call_item
    : application | cnf_dir | context_tag | template_tag | param_list | no_wait | time_out | no_output
    | disconnect | into_tag | record_sep | field_sep | tbl_start | tbl_end | row_start | row_end | data_tag
    | brk_cond | brk_head | brk_foot | row_max | overflow | error_msg
    ;

sql_stmt    : O_SQL_STMT { psSubOpen(F_SQL); } stmt_list C_SQL_STMT { psSubClose(); PS_CHECK(); } ;
tbl_start   : O_TBL_START { psSubOpen(F_TBL_START); } stmt_list C_TBL_START { psSubClose(); PS_CHECK(); } ;
tbl_end     : O_TBL_END { psSubOpen(F_TBL_END); } stmt_list C_TBL_END { psSubClose(); PS_CHECK(); } ;
row_start   : O_ROW_START { psSubOpen(F_ROW_START); } stmt_list C_ROW_START { psSubClose(); PS_CHECK(); } ;
row_end     : O_ROW_END { psSubOpen(F_ROW_END); } stmt_list C_ROW_END { psSubClose(); PS_CHECK(); } ;
data_tag    : O_DATA { psSubOpen(F_DATA); } stmt_list C_DATA { psSubClose(); PS_CHECK(); } ;
brk_head    : O_BRK_HEAD { psSubOpen(F_BRK_HEAD); } stmt_list C_BRK_HEAD { psSubClose(); PS_CHECK(); } ;
brk_foot    : O_BRK_FOOT { psSubOpen(F_BRK_FOOT); } stmt_list C_BRK_FOOT { psSubClose(); PS_CHECK(); } ;
overflow    : O_OVERFLOW { psSubOpen(F_OVERFLOW); } stmt_list C_OVERFLOW { psSubClose(); PS_CHECK(); } ;
prev_tag    : O_PREV { psSubOpen(F_PREV); } stmt_list C_PREV { psSubClose(); PS_CHECK(); } ;
next_tag    : O_NEXT { psSubOpen(F_NEXT); } stmt_list C_NEXT { psSubClose(); PS_CHECK(); } ;
cursor_lost : O_CURSOR_LOST { psSubOpen(F_CURSOR_LOST); } stmt_list C_CURSOR_LOST { psSubClose(); PS_CHECK(); } ;
error_msg   : O_ERROR_MSG { psSubOpen(F_ERROR_MSG); } stmt_list C_ERROR_MSG { psSubClose(); PS_CHECK(); } ;

into_tag    : T_INTO { psNamesOpen(F_INTO); } opt_names TAG_END { psNamesClose(); PS_CHECK(); } ;
brk_cond    : T_BRK_COND { psNamesOpen(F_BRK_COND); } opt_names TAG_END { psNamesClose(); PS_CHECK(); } ;
context_tag : T_CONTEXT { psNamesOpen(F_CONTEXT); } VARREF { psName($3); $3 = nullptr; PS_CHECK(); } TAG_END
                                { psNamesClose(); PS_CHECK(); } ;

opt_names
    : %empty
    | names
    ;
names
    : VARREF                    { psName($1); PS_CHECK(); }
    | names ',' VARREF          { psName($3); PS_CHECK(); }
    ;

row_max      : T_ROW_MAX expr_tail      { psReqExpr(F_ROW_MAX, $2); PS_CHECK(); } ;
fetch_size   : T_FETCH_SIZE expr_tail   { psReqExpr(F_FETCH_SIZE, $2); PS_CHECK(); } ;
application  : T_APPLICATION expr_tail  { psReqExpr(F_APPLICATION, $2); PS_CHECK(); } ;
cnf_dir      : T_CNF_DIR expr_tail      { psReqExpr(F_CNF_DIR, $2); PS_CHECK(); } ;
template_tag : T_TEMPLATE expr_tail     { psReqExpr(F_TEMPLATE, $2); PS_CHECK(); } ;
param_list   : T_PARAM_LIST expr_tail   { psReqExpr(F_PARAM_LIST, $2); PS_CHECK(); } ;
no_wait      : T_NO_WAIT expr_tail      { psReqExpr(F_NO_WAIT, $2); PS_CHECK(); } ;
time_out     : T_TIME_OUT expr_tail     { psReqExpr(F_TIME_OUT, $2); PS_CHECK(); } ;
no_output    : T_NO_OUTPUT expr_tail    { psReqExpr(F_NO_OUTPUT, $2); PS_CHECK(); } ;
disconnect   : T_DISCONNECT expr_tail   { psReqExpr(F_DISCONNECT, $2); PS_CHECK(); } ;
record_sep   : T_RECORD_SEP expr_tail   { psReqExpr(F_RECORD_SEP, $2); PS_CHECK(); } ;
field_sep    : T_FIELD_SEP expr_tail    { psReqExpr(F_FIELD_SEP, $2); PS_CHECK(); } ;

begin_trans : T_BEGIN_TRANS BOOL TAG_END { psReqBool(F_BEGIN_TRANS, $2); } ;
use_trans   : T_USE_TRANS BOOL TAG_END   { psReqBool(F_USE_TRANS, $2); } ;

proc_call
    : T_PROC_CALL { rvqmChangeToExprContext(); psProcOpen(); } opt_ret STRING '(' opt_params ')'
      { rvqmChangeToTagContext(); } TAG_END
                                { psProcClose($4); PS_CHECK(); }
    ;

opt_ret
    : %empty
    | VARREF ptype              { RvqmExpr* e = psVar($1); PS_CHECK(); psParam(e, RVQM_PARAM_RETURN, $2); PS_CHECK(); }
    ;

opt_params
    : %empty
    | params
    ;

params
    : param
    | params ',' param
    ;

param
    : expr pmode ptype          { psParam($1, $2, $3); PS_CHECK(); }
    ;

pmode
    : %empty                    { $$ = RVQM_PARAM_IN; }
    | K_IN                      { $$ = RVQM_PARAM_IN; }
    | K_OUT                     { $$ = RVQM_PARAM_OUT; }
    | K_INOUT                   { $$ = RVQM_PARAM_INOUT; }
    ;

ptype
    : K_CHAR                    { $$ = 6; }
    | K_INT                     { $$ = 0; }
    | K_SHORT                   { $$ = 4; }
    | K_REAL                    { $$ = 8; }
    | K_DATE                    { $$ = 14; }
    | K_BINARY                  { $$ = 15; }
    | K_LONGRAW                 { $$ = 16; }
    ;

expr
    : VARREF '=' expr           { $$ = psAssign(RVQM_EX_ASSIGN, $1, $3); PS_CHECK(); }
    | VARREF ADD_ASSIGN expr    { $$ = psAssign(RVQM_EX_ADD_ASSIGN, $1, $3); PS_CHECK(); }
    | VARREF SUB_ASSIGN expr    { $$ = psAssign(RVQM_EX_SUB_ASSIGN, $1, $3); PS_CHECK(); }
    | VARREF MUL_ASSIGN expr    { $$ = psAssign(RVQM_EX_MUL_ASSIGN, $1, $3); PS_CHECK(); }
    | VARREF DIV_ASSIGN expr    { $$ = psAssign(RVQM_EX_DIV_ASSIGN, $1, $3); PS_CHECK(); }
    | VARREF MOD_ASSIGN expr    { $$ = psAssign(RVQM_EX_MOD_ASSIGN, $1, $3); PS_CHECK(); }
    | expr '?' expr ':' expr    { $$ = psFn(RVQM_EX_COND, $1, $3, $5); PS_CHECK(); }
    | expr OR expr              { $$ = psFn(RVQM_EX_OR, nullptr, $1, $3); PS_CHECK(); }
    | expr AND expr             { $$ = psFn(RVQM_EX_AND, nullptr, $1, $3); PS_CHECK(); }
    | expr EQ expr              { $$ = psFn(RVQM_EX_EQ, nullptr, $1, $3); PS_CHECK(); }
    | expr NE expr              { $$ = psFn(RVQM_EX_NE, nullptr, $1, $3); PS_CHECK(); }
    | expr GT expr              { $$ = psFn(RVQM_EX_GT, nullptr, $1, $3); PS_CHECK(); }
    | expr GE expr              { $$ = psFn(RVQM_EX_GE, nullptr, $1, $3); PS_CHECK(); }
    | expr LT expr              { $$ = psFn(RVQM_EX_LT, nullptr, $1, $3); PS_CHECK(); }
    | expr LE expr              { $$ = psFn(RVQM_EX_LE, nullptr, $1, $3); PS_CHECK(); }
    | expr '+' expr             { $$ = psFn(RVQM_EX_ADD, nullptr, $1, $3); PS_CHECK(); }
    | expr '-' expr             { $$ = psFn(RVQM_EX_SUB, nullptr, $1, $3); PS_CHECK(); }
    | expr '*' expr             { $$ = psFn(RVQM_EX_MUL, nullptr, $1, $3); PS_CHECK(); }
    | expr '/' expr             { $$ = psFn(RVQM_EX_DIV, nullptr, $1, $3); PS_CHECK(); }
    | expr '%' expr             { $$ = psFn(RVQM_EX_MOD, nullptr, $1, $3); PS_CHECK(); }
    | '-' expr %prec UMINUS     { $$ = psFn(RVQM_EX_NEG, nullptr, nullptr, $2); PS_CHECK(); }
    | '!' expr                  { $$ = psFn(RVQM_EX_NOT, nullptr, nullptr, $2); PS_CHECK(); }
    | '(' cast_type ')' expr %prec UMINUS { $$ = psCast($2, $4); PS_CHECK(); }
    | INC VARREF                { $$ = psVarOp(RVQM_EX_PREINC, $2); PS_CHECK(); }
    | DEC VARREF                { $$ = psVarOp(RVQM_EX_PREDEC, $2); PS_CHECK(); }
    | VARREF INC                { $$ = psVarOp(RVQM_EX_POSTINC, $1); PS_CHECK(); }
    | VARREF DEC                { $$ = psVarOp(RVQM_EX_POSTDEC, $1); PS_CHECK(); }
    | primary                   { $$ = $1; }
    ;

cast_type
    : K_VOID                    { $$ = RVQM_VOID; }
    | K_INT                     { $$ = RVQM_INT; }
    | K_FLOAT                   { $$ = RVQM_REAL; }
    | K_CHAR                    { $$ = RVQM_CHAR; }
    | K_STRING                  { $$ = RVQM_STRING; }
    | K_CHAR '*'                { $$ = RVQM_STRING; }
    ;

primary
    : INTEGER                   { RvqmCell v; v.i = $1; $$ = psLiteral(RVQM_EX_INT, v); PS_CHECK(); }
    | REALLIT                   { RvqmCell v; v.r = $1; $$ = psLiteral(RVQM_EX_REAL, v); PS_CHECK(); }
    | CHARLIT                   { RvqmCell v; v.i = 0; v.c = $1; $$ = psLiteral(RVQM_EX_CHAR, v); PS_CHECK(); }
    | STRING                    { $$ = psString($1); PS_CHECK(); }
    | VARREF                    { $$ = psVar($1); PS_CHECK(); }
    | '(' expr ')'              { $$ = $2; }
    | func                      { $$ = $1; }
    ;

func
    : F_AUTHLEVEL               { $$ = psFn(RVQM_EX_AUTHLEVEL, nullptr, nullptr, nullptr); PS_CHECK(); }
    | F_ROUND '(' expr ')'      { $$ = psFn(RVQM_EX_ROUND, nullptr, $3, nullptr); PS_CHECK(); }
    | F_ROUND '(' expr ',' expr ')' { $$ = psFn(RVQM_EX_ROUND, nullptr, $3, $5); PS_CHECK(); }
    | F_TOLOWER '(' expr ')'    { $$ = psFn(RVQM_EX_TOLOWER, nullptr, nullptr, $3); PS_CHECK(); }
    | F_TOUPPER '(' expr ')'    { $$ = psFn(RVQM_EX_TOUPPER, nullptr, nullptr, $3); PS_CHECK(); }
    | F_STRLEN '(' expr ')'     { $$ = psFn(RVQM_EX_STRLEN, nullptr, nullptr, $3); PS_CHECK(); }
    | F_STRPOS '(' expr ',' expr ')' { $$ = psFn(RVQM_EX_STRPOS, nullptr, $3, $5); PS_CHECK(); }
    | F_SUBSTR '(' expr ',' expr ')' { $$ = psFn(RVQM_EX_SUBSTR, $3, $5, nullptr); PS_CHECK(); }
    | F_SUBSTR '(' expr ',' expr ',' expr ')' { $$ = psFn(RVQM_EX_SUBSTR, $3, $5, $7); PS_CHECK(); }
    | F_TRIM '(' expr ')'       { $$ = psFn(RVQM_EX_TRIM, nullptr, $3, nullptr); PS_CHECK(); }
    | F_TRIM '(' expr ',' expr ')' { $$ = psFn(RVQM_EX_TRIM, nullptr, $3, $5); PS_CHECK(); }
    | F_LTRIM '(' expr ')'      { $$ = psFn(RVQM_EX_LTRIM, nullptr, $3, nullptr); PS_CHECK(); }
    | F_LTRIM '(' expr ',' expr ')' { $$ = psFn(RVQM_EX_LTRIM, nullptr, $3, $5); PS_CHECK(); }
    | F_RTRIM '(' expr ')'      { $$ = psFn(RVQM_EX_RTRIM, nullptr, $3, nullptr); PS_CHECK(); }
    | F_RTRIM '(' expr ',' expr ')' { $$ = psFn(RVQM_EX_RTRIM, nullptr, $3, $5); PS_CHECK(); }
    | F_LPAD '(' expr ',' expr ')' { $$ = psFn(RVQM_EX_LPAD, $3, $5, nullptr); PS_CHECK(); }
    | F_LPAD '(' expr ',' expr ',' expr ')' { $$ = psFn(RVQM_EX_LPAD, $3, $5, $7); PS_CHECK(); }
    | F_RPAD '(' expr ',' expr ')' { $$ = psFn(RVQM_EX_RPAD, $3, $5, nullptr); PS_CHECK(); }
    | F_RPAD '(' expr ',' expr ',' expr ')' { $$ = psFn(RVQM_EX_RPAD, $3, $5, $7); PS_CHECK(); }
    | F_TIMERSTART '(' ')'      { $$ = psFn(RVQM_EX_TIMERSTART, nullptr, nullptr, nullptr); PS_CHECK(); }
    | F_TIMERSTOP '(' VARREF ')' { $$ = psVarOp(RVQM_EX_TIMERSTOP, $3); PS_CHECK(); }
    | F_TIME '(' ')'            { $$ = psFn(RVQM_EX_TIME, nullptr, nullptr, nullptr); PS_CHECK(); }
    | F_STRFTIME '(' expr ',' expr ')' { $$ = psFn(RVQM_EX_STRFTIME, nullptr, $3, $5); PS_CHECK(); }
    | F_ACCESS '(' expr ',' access_mode ')'
                                { $$ = psMode(psFn(RVQM_EX_ACCESS, nullptr, nullptr, $3), $5); PS_CHECK(); }
    | F_UNLINK '(' expr ')'     { $$ = psFn(RVQM_EX_UNLINK, nullptr, nullptr, $3); PS_CHECK(); }
    | F_MKDIR '(' expr ',' INTEGER ')'
                                {
                                    if ($5 < 0 || $5 > 511) {
                                        rvqmExprFree($3);
                                        yyerror("File mode must be in [0-511] range");
                                        YYERROR;
                                    }
                                    $$ = psMode(psFn(RVQM_EX_MKDIR, nullptr, nullptr, $3), $5);
                                    PS_CHECK();
                                }
    | F_RMDIR '(' expr ')'      { $$ = psFn(RVQM_EX_RMDIR, nullptr, nullptr, $3); PS_CHECK(); }
    | F_FOPEN '(' expr ',' STRING ')' { $$ = psFopen($3, $5); PS_CHECK(); }
    | F_FCLOSE '(' expr ')'     { $$ = psFn(RVQM_EX_FCLOSE, nullptr, nullptr, $3); PS_CHECK(); }
    | F_FGETS '(' VARREF ',' expr ',' expr ')' { $$ = psFgets($3, $5, $7); PS_CHECK(); }
    | F_FPUTS '(' expr ',' expr ')' { $$ = psFn(RVQM_EX_FPUTS, nullptr, $3, $5); PS_CHECK(); }
    | F_GETHOSTID '(' ')'       { $$ = psFn(RVQM_EX_GETHOSTID, nullptr, nullptr, nullptr); PS_CHECK(); }
    | F_GETENV '(' expr ')'     { $$ = psFn(RVQM_EX_GETENV, nullptr, nullptr, $3); PS_CHECK(); }
    ;

access_mode
    : INTEGER                   {
                                    if ($1 < 0 || $1 > 7) {
                                        yyerror("File permission must be in [0-7] range");
                                        YYERROR;
                                    }
                                    $$ = $1;
                                }
    | mode_bits                 { $$ = $1; }
    ;

mode_bits
    : MODEBIT                   { $$ = $1; }
    | mode_bits '|' MODEBIT     { $$ = $1 | $3; }
    ;

%%

const char* rvqmParseMessage(const char* msg) {
    if (strcmp(msg, "syntax error") == 0) return "parse error";
    if (strcmp(msg, "memory exhausted") == 0) return "parser stack overflow";
    return msg;
}

void rvqmParseEnd() {
    dropLeftovers();
    gRvqmTextBufInd = 0;
}
