// The template language: parsed template trees, the template table, the interpreter, the
// expression evaluator, page output and the trace listing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "ctxtarr.h"

struct GateConfig;

// Value types.
enum { RVQM_VOID = 0, RVQM_INT = 1, RVQM_REAL = 2, RVQM_CHAR = 3, RVQM_STRING = 4 };

// A string cell owns its heap buffer; null is the void string.
union RvqmCell {
    int32_t i;
    double r;
    char c;
    char* s;
};
static_assert(sizeof(RvqmCell) == 8);

struct RvqmValue {
    int32_t type;
    RvqmCell value;
};

// Statement kinds.
enum : uint32_t {
    RVQM_ST_BODY_END = 1, RVQM_ST_TEXT = 2, RVQM_ST_VAR = 3, RVQM_ST_ARG = 4, RVQM_ST_REQ = 5,
    RVQM_ST_CONTENT_TYPE = 10, RVQM_ST_EXPR = 11, RVQM_ST_IF = 12, RVQM_ST_SWITCH = 13, RVQM_ST_WHILE = 14,
    RVQM_ST_INCLUDE = 15, RVQM_ST_INLINE = 16, RVQM_ST_SELECT = 21, RVQM_ST_MODIFY = 22, RVQM_ST_DDL = 23,
    RVQM_ST_PROC = 24, RVQM_ST_COMMIT = 25, RVQM_ST_ROLLBACK = 26, RVQM_ST_COMMAND = 31, RVQM_ST_CALL = 32
};

// Expression node kinds.
enum : uint32_t {
    RVQM_EX_INT = 1, RVQM_EX_REAL = 2, RVQM_EX_CHAR = 3, RVQM_EX_STRING = 4,
    RVQM_EX_VAR = 10, RVQM_EX_PREINC = 11, RVQM_EX_PREDEC = 12, RVQM_EX_POSTINC = 13, RVQM_EX_POSTDEC = 14,
    RVQM_EX_ASSIGN = 20, RVQM_EX_ADD_ASSIGN = 21, RVQM_EX_SUB_ASSIGN = 22, RVQM_EX_MUL_ASSIGN = 23,
    RVQM_EX_DIV_ASSIGN = 24, RVQM_EX_MOD_ASSIGN = 25,
    RVQM_EX_ADD = 31, RVQM_EX_SUB = 32, RVQM_EX_MUL = 33, RVQM_EX_DIV = 34, RVQM_EX_MOD = 35,
    RVQM_EX_EQ = 40, RVQM_EX_NE = 41, RVQM_EX_GT = 42, RVQM_EX_GE = 43, RVQM_EX_LT = 44, RVQM_EX_LE = 45,
    RVQM_EX_AND = 51, RVQM_EX_OR = 52, RVQM_EX_NEG = 60, RVQM_EX_NOT = 61, RVQM_EX_CAST = 70,
    RVQM_EX_COND = 71, RVQM_EX_AUTHLEVEL = 100, RVQM_EX_ROUND = 200,
    RVQM_EX_TOLOWER = 300, RVQM_EX_TOUPPER = 301, RVQM_EX_STRLEN = 302, RVQM_EX_STRPOS = 303,
    RVQM_EX_SUBSTR = 304, RVQM_EX_TRIM = 305, RVQM_EX_LTRIM = 306, RVQM_EX_RTRIM = 307, RVQM_EX_LPAD = 308,
    RVQM_EX_RPAD = 309, RVQM_EX_TIMERSTART = 400, RVQM_EX_TIMERSTOP = 401, RVQM_EX_TIME = 402,
    RVQM_EX_STRFTIME = 403, RVQM_EX_ACCESS = 500, RVQM_EX_UNLINK = 501, RVQM_EX_MKDIR = 502,
    RVQM_EX_RMDIR = 503, RVQM_EX_FOPEN = 504, RVQM_EX_FCLOSE = 505, RVQM_EX_FGETS = 506, RVQM_EX_FPUTS = 507,
    RVQM_EX_GETHOSTID = 600, RVQM_EX_GETENV = 700
};

// One operator or operand; created zeroed with its source line.
struct RvqmExpr {
    uint32_t kind;
    int32_t line;
    RvqmCell literal;  // literals; the mode of access and mkdir; the mode letter of fopen
    char* name;        // the variable of the kinds that name one
    ContextVariable* var;  // cache, valid within one request
    int32_t cast;
    RvqmExpr* op1;
    RvqmExpr* left;
    RvqmExpr* right;
};

struct RvqmStmt;

struct RvqmIf {
    RvqmExpr* cond;
    RvqmStmt* then_list;
    RvqmStmt* else_list;
};

// A case label; a lone "*" has type 0 and an open low bound and matches every value.
struct RvqmScalarRange {
    int32_t type;
    int32_t range;
    int32_t low_open;
    RvqmCell low;
    int32_t high_open;
    RvqmCell high;
    RvqmScalarRange* next;
};

struct RvqmSwitchCase {
    RvqmScalarRange* labels;  // null: DEFAULT
    RvqmStmt* stmts;
    RvqmSwitchCase* next;
};

struct RvqmSwitch {
    RvqmExpr* selector;
    RvqmSwitchCase* cases;
};

struct RvqmWhile {
    RvqmExpr* cond;
    RvqmStmt* body;
};

struct RvqmInclude {
    RvqmExpr* file;
    RvqmExpr* path;
    int32_t no_output;
    int32_t no_tag;
    int32_t min_line;  // -1 when absent
    int32_t max_line;
    int32_t num;
};

struct RvqmVar {
    char* name;
    ContextVariable* var;
    RvqmVar* next;
};

enum { RVQM_PARAM_IN = 0, RVQM_PARAM_OUT = 1, RVQM_PARAM_INOUT = 2, RVQM_PARAM_RETURN = 3 };

struct RvqmProcParam {
    RvqmExpr* expr;
    int32_t mode;
    int32_t type;
    RvqmProcParam* next;
};

// Fields of the request statements; null when the tag was absent.
struct RvqmRequest {
    RvqmStmt* sql;
    RvqmExpr* application;
    RvqmExpr* cnf_dir;
    RvqmVar* context;
    RvqmExpr* templ;
    RvqmExpr* param_list;
    RvqmExpr* no_wait;
    RvqmExpr* time_out;
    RvqmExpr* no_output;
    RvqmExpr* disconnect;
    RvqmExpr* record_sep;
    RvqmExpr* field_sep;
    char* proc_name;
    RvqmProcParam* params;
    RvqmVar* into;
    int16_t count;
    RvqmStmt* tbl_start;
    RvqmStmt* tbl_end;
    RvqmStmt* row_start;
    RvqmStmt* row_end;
    RvqmStmt* data;
    RvqmVar* brk_cond;
    RvqmStmt* brk_head;
    RvqmStmt* brk_foot;
    RvqmExpr* row_max;
    RvqmStmt* overflow;
    RvqmExpr* fetch_size;
    RvqmStmt* prev;
    RvqmStmt* next;
    RvqmStmt* cursor_lost;
    RvqmStmt* error_msg;
    int32_t begin_trans;
    int32_t use_trans;
};

struct RvqmStmt {
    uint32_t kind;
    int32_t line;
    char* name;  // variable name of kinds 3-5
    union {
        char* text;             // 1, 2
        ContextVariable* var;   // 3-5: cache
        RvqmExpr* expr;         // 10, 11
        RvqmIf* ifs;            // 12
        RvqmSwitch* sw;         // 13
        RvqmWhile* wh;          // 14
        RvqmInclude* inc;       // 15, 16
        RvqmRequest* req;       // 21-24, 31, 32
        void* ptr;
    } payload;
    RvqmStmt* next;
};

// The executors of request statements; the result is ignored by the interpreter.
typedef int (*RvqmExecutor)(FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level,
                            int32_t* rows, int32_t* fetches, int quote, UserContext* ctxt, RvqmStmt* stmt);

struct RvqmTemplate {
    char* subdir;  // "p_cnf_dir" it was requested under, null when none
    char* name;
    time_t mtime;
    RvqmStmt* tree;  // null when not parsed or when the last parse failed
    int used;
};

// ---- engine state (one request at a time per process) ----
extern char gRvqmMimeType[32];
extern int gRvqmFooterDone;
extern FILE* gRvqmOutStream;
extern GateConfig* gRvqmConfPntr;
extern int gRvqmInstance;
extern RvqmExecutor gRvqmGateCallback;
extern RvqmExecutor gRvqmGateExtCall;
extern int gRvqmNoOutput;
extern const char* gRvqmFileName;
extern int gRvqmErrorNb;
extern RvqmStmt* gRvqmStmtRoot;
extern int gRvqmLineno;
extern int gRvqmStmtType;
// Pending page text of the scanner; it grows as needed, so no text is dropped.
extern char* gRvqmTextBuf;
extern int gRvqmTextBufInd;

extern RvqmTemplate* gRvqmTemplate;
extern int gRvqmTemplateNb;
extern int gRvqmTemplateMax;

// ---- tree ----
RvqmStmt* rvqmStmtFree(RvqmStmt* list);
void rvqmExprFree(RvqmExpr* expr);
void rvqmScalarRangeFree(RvqmScalarRange* labels);
RvqmStmt* rvqmStmtNullify(RvqmStmt* list);
void rvqmExprNullify(RvqmExpr* expr);

// ---- template table and engine entry ----
int rvqmTemplateAlloc(int16_t count);
void rvqmTemplateFree();
void rvqmTemplateNullify();
int rvqmTemplateSearch(const char* subdir, const char* name, int* index);
int rvqmTemplateInsert(FILE* out, const char* subdir, const char* name, time_t mtime, int index);
void rvqmTemplateRemove(int index);
RvqmStmt** rvqmTemplateCheck(const char* name, FILE* out, int depth, const GateConfig* cfg, const char* subdir,
                             FILE** file);
void rvqmTemplateTrace();
int16_t rvqmTmplInstance(const char* name, FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level,
                         int32_t* rows, int32_t* fetches, int quote, UserContext* ctxt, GateConfig* config,
                         RvqmExecutor gate_callback, RvqmExecutor extern_call, int instantiate);
// 1 when a template or directory name from a request stays inside the template directory.
int rvqmNameSafe(const char* name);
// Frees the trees replaced while a request could still be running them.
void rvqmTemplateRetiredFree();

// The footer written before the first "</BODY>" when the configuration has no page_footer.
extern const char* const RVQM_DEFAULT_FOOTER;

// ---- interpreter and expressions ----
void rvqmStmtInstance(FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level, int32_t* rows,
                      int32_t* fetches, int quote, UserContext* ctxt, RvqmStmt* list);
int rvqmScalarRangeMatch(const RvqmScalarRange* labels, int type, RvqmCell value);
int16_t rvqmExprInstance(FILE* out, int quote, UserContext* ctxt, RvqmExpr* expr, int* type, RvqmCell* value);
int16_t rvqmExprCompute(FILE* out, int quote, UserContext* ctxt, RvqmExpr* expr, int wanted, RvqmCell* value);
int rvqmTypeCast(FILE* out, int target, int* type, RvqmCell* value);
int rvqmEvalCondition(int type, RvqmCell value);
int rvqmStringConcat(FILE* out, char** a, char* b);
void rvqmRealFormat(double x, char* buf);
int rvqmExprValuePrint(FILE* out, char* buf, int* pos, int size, int type, RvqmCell value);

// ---- variables, output and errors ----
int16_t rvqmVariableGet(FILE* out, int quote, UserContext* ctxt, ContextVariable** cached, const char* name,
                        int* type, RvqmCell* value);
int rvqmVariableSet(UserContext* ctxt, ContextVariable** cached, const char* name, int type, RvqmCell value);
int16_t rvqmPrint(FILE* out, int quote, char* buf, int* pos, int size, const char* text);
int rvqmWrite(const char* data, int len, FILE* out, char* buf, int* pos, int size);
int yyerror(const char* message);
void rvqmInstanceError(FILE* out, const char* module, const char* operation, long line, const char* message,
                       RvqmExpr* expr);
int16_t rvqmInlineFile(FILE* out, UserContext* ctxt, char* buf, int* pos, int size, const char* name,
                       const char* path, int no_tag, int first, int last, int numbering);

// ---- scanner and parser ----
extern FILE* yyin;
int yylex();
int yyparse();
void rvqmInitialize();
void rvqmChangeToInitialContext();
void rvqmChangeToTagContext();
void rvqmChangeToExprContext();
// Frees what an abandoned parse left outside the tree; called after yyparse.
void rvqmParseEnd();
// Releases the scanner's buffers.
void rvqmScannerFree();
// The error number of a failed read of the template being scanned; 0 when none.
extern int gRvqmReadError;
// The scanner's fatal error: the parse in progress is abandoned and its template fails.
[[noreturn]] void rvqmScannerFatal(const char* message);

// ---- trace ----
void rvqmStmtTrace(RvqmStmt* list, int depth);
void rvqmExprTrace(FILE* out, const RvqmExpr* expr);
// The same listing on another stream.
void rvqmStmtTraceTo(FILE* out, RvqmStmt* list, int depth);
