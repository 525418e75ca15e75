// Interim executors of the request statements until the database, COMMAND and CALL executors
// exist: each reports that its statement cannot be run, into the page and the log, and fails.
#include <cstdlib>
#include <string>

#include "gatetpl.h"

namespace {

// Common failure exit: its -1 can be returned directly by an executor. The line number reported is
// the one in here, so the module and function names tell which executor refused.
int refuse(FILE* out, const char* module, const char* fn, const std::string& msg) {
    rvqmInstanceError(out, module, fn, __LINE__, msg.c_str(), nullptr);
    return -1;
}

bool checkArgs(FILE* out, const char* module, const char* fn, UserContext* ctxt, RvqmStmt* stmt) {
    // The comma operator drops the -1 of refuse and returns false, so each executor turns a failed
    // check into its own -1.
    if (!ctxt) return refuse(out, module, fn, "User context error"), false;
    if (!stmt) return refuse(out, module, fn, "Invalid Travisk statement"), false;
    return true;
}

std::string sqlText(FILE* out, int16_t depth, int16_t level, int32_t* rows, int32_t* fetches, UserContext* ctxt,
                    RvqmStmt* sql) {
    // One static buffer serves all calls and is overwritten by the next one, so the text is handed
    // back as a std::string copy. It has room for 65536 characters and the terminator.
    static char text[65537];
    int pos = 0;
    text[0] = '\0';
    rvqmStmtInstance(out, text, &pos, int(sizeof text), depth, level, rows, fetches, 1, ctxt, sql);
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n') ++p;
    return p;
}

}  // namespace

int gateTemplateInst(FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level, int32_t* rows,
                     int32_t* fetches, int quote, UserContext* ctxt, RvqmStmt* stmt) {
    const char* mod = "gatetpldb";
    const char* fn = "gateTemplateInst";
    if (!checkArgs(out, mod, fn, ctxt, stmt)) return -1;
    // Handed on before the request is looked at, because the command executor makes the same
    // checks under its own name.
    if (stmt->kind == RVQM_ST_COMMAND)
        return gateTemplateCmdInst(out, buf, pos, size, depth, level, rows, fetches, quote, ctxt, stmt);
    // These succeed with nothing done and need no request, so they come before the test of the
    // payload.
    if (stmt->kind == RVQM_ST_COMMIT || stmt->kind == RVQM_ST_ROLLBACK) return 0;
    RvqmRequest* r = stmt->payload.req;
    if (!r) return refuse(out, mod, fn, "Not a valid Travisk Request statement");
    switch (stmt->kind) {
    case RVQM_ST_SELECT:
        return refuse(out, mod, fn,
                      "Cannot exec. the SELECT REQUEST '" + sqlText(out, depth, level, rows, fetches, ctxt, r->sql) + "'");
    case RVQM_ST_MODIFY:
    case RVQM_ST_DDL:
        return refuse(out, mod, fn, "Cannot exec. '" + sqlText(out, depth, level, rows, fetches, ctxt, r->sql) + "' request");
    case RVQM_ST_PROC:
        return refuse(out, mod, fn, std::string("Cannot exec. '") + (r->proc_name ? r->proc_name : "") +
                                        "' STORED PROCEDURE");
    default: return 0;
    }
}

int gateTemplateCmdInst(FILE* out, char*, int*, int, int16_t, int16_t, int32_t*, int32_t*, int, UserContext* ctxt,
                        RvqmStmt* stmt) {
    const char* mod = "gatetpl";
    const char* fn = "gateTemplateCmdInst";
    if (!checkArgs(out, mod, fn, ctxt, stmt)) return -1;
    // A statement of another kind is no error here: it returns 0 without a message.
    if (stmt->kind != RVQM_ST_COMMAND) return 0;
    RvqmRequest* r = stmt->payload.req;
    if (!r) return refuse(out, mod, fn, "Not a valid Travisk Request statement");
    // Tested before the name is joined to the message, as building a std::string from a null
    // pointer is undefined.
    if (!r->proc_name || !r->proc_name[0]) return refuse(out, mod, fn, "procedure name is mandatory");
    return refuse(out, mod, fn, std::string("Cannot exec. '") + r->proc_name + "' COMMAND");
}

int gateExternCall(FILE* out, char*, int*, int, int16_t, int16_t, int32_t*, int32_t*, int quote, UserContext* ctxt,
                   RvqmStmt* stmt) {
    const char* mod = "gatecall";
    const char* fn = "gateExternCall";
    if (!checkArgs(out, mod, fn, ctxt, stmt)) return -1;
    if (stmt->kind != RVQM_ST_CALL) return 0;
    RvqmRequest* r = stmt->payload.req;
    if (!r) return refuse(out, mod, fn, "Not a valid Travisk Request statement");
    if (!r->application || !r->templ) return refuse(out, mod, fn, "application and template name are mandatory");
    RvqmCell app;
    if (rvqmExprCompute(out, quote, ctxt, r->application, RVQM_STRING, &app) != 0)
        return refuse(out, mod, fn, "qx-application : bad value");
    // The name is cut to 31 characters: one of 40 loses its last 9. A null result counts as an
    // empty name.
    std::string name = app.s ? std::string(app.s).substr(0, 31) : "";
    // The computed string belongs to this function and is freed once its text is copied.
    free(app.s);
    return refuse(out, mod, fn, "Gateway application '" + name + "' not launched");
}
