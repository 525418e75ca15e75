// The single entry of the template engine: find the template, parse it when needed, and
// instantiate it into the page.
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "config.h"
#include "rvqm.h"
#include "systlog.h"

// Turns a template name into page output. rvqmTmplInstance asks rvqmTemplateCheck for a tree slot
// and, when a parse is due, an open file; parseFile runs yyparse, the tree left in gRvqmStmtRoot
// goes into the slot, and rvqmStmtInstance runs it if instantiate is 1. A fatal scanner error
// returns to parseFile by a long jump. A call at depth 0 resets the shared request state, which
// nested calls then keep.
int gRvqmReadError = 0;

namespace {

// Where a fatal scanner error leaves the parse; armed only around yyparse.
sigjmp_buf gScanJump;
// Tells rvqmScannerFatal whether gScanJump still belongs to a live frame; jumping to one that has
// returned is undefined.
bool gScanArmed = false;

// Parses the open template into gRvqmStmtRoot; -1 when the file could not be read or the
// scanner gave up, after logging why.
int parseFile(FILE* file) {
    yyin = file;
    gRvqmLineno = 1;
    gRvqmReadError = 0;
    rvqmInitialize();
    // The direct call returns 0 and parses; siglongjmp comes back here with 1 and takes the else
    // branch.
    if (sigsetjmp(gScanJump, 0) == 0) {
        gScanArmed = true;
        yyparse();
        gScanArmed = false;
        rvqmParseEnd();
    } else {
        gScanArmed = false;
        // The scanner's state is unknown: it starts afresh on the next template.
        rvqmScannerFree();
        rvqmParseEnd();
        rvqmStmtFree(gRvqmStmtRoot);
        gRvqmStmtRoot = nullptr;
        yyin = nullptr;
        return -1;
    }
    yyin = nullptr;
    if (gRvqmReadError != 0) {
        // Calls made since the read may have overwritten errno, so the saved code goes back before
        // printSysErr.
        errno = gRvqmReadError;
        char msg[600];
        snprintf(msg, sizeof msg, "Error reading template '%s'", gRvqmFileName ? gRvqmFileName : "");
        printSysErr(stderr, "rvqmparse", "rvqmTmplInstance", __LINE__, msg);
        rvqmStmtFree(gRvqmStmtRoot);
        gRvqmStmtRoot = nullptr;
        return -1;
    }
    return 0;
}

}  // namespace

// Outside a parse there is no place to jump back to, so the process ends with status 2.
void rvqmScannerFatal(const char* message) {
    printErr(stderr, "rvqmparse", "rvqmScannerFatal", __LINE__, message);
    if (gScanArmed) siglongjmp(gScanJump, 1);
    exit(2);
}

int16_t rvqmTmplInstance(const char* name, FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level,
                         int32_t* rows, int32_t* fetches, int quote, UserContext* ctxt, GateConfig* config,
                         RvqmExecutor gate_callback, RvqmExecutor extern_call, int instantiate) {
    if (!name) return 0;
    const char* savedName = gRvqmFileName;
    // Retired trees are freed only in the outermost call: deeper down, one of them can still be
    // running.
    if (depth == 0) {
        rvqmTemplateRetiredFree();
        gRvqmFooterDone = 0;
        gRvqmOutStream = out;
        gRvqmConfPntr = config;
        gRvqmInstance = instantiate;
        gRvqmGateCallback = gate_callback;
        gRvqmGateExtCall = extern_call;
        if (buf && pos) *pos = 0;
        if (rows) *rows = 0;
        if (fetches) *fetches = 0;
        gRvqmNoOutput = 0;
        gRvqmMimeType[0] = '\0';
        rvqmTemplateNullify();
        savedName = nullptr;
    }
    ContextVariable* cnf = nullptr;
    const char* subdir = ctxtVarGet(ctxt, "p_cnf_dir", &cnf) == 0 ? cnf->value : nullptr;
    FILE* file = nullptr;
    RvqmStmt** slot = rvqmTemplateCheck(name, out, depth, config, subdir, &file);
    if (!slot) return -1;
    gRvqmFileName = name;
    gRvqmErrorNb = 0;
    gRvqmStmtRoot = nullptr;
    bool tracing = (gSystTrace & SYST_TRACE_RVQM) != 0;
    if (file) {
        int read = parseFile(file);
        fclose(file);
        if (read != 0) {
            gRvqmFileName = savedName;
            return -1;
        }
        // After syntax errors the slot stays null, so the next use parses the file again; the call
        // still returns 0.
        if (gRvqmErrorNb != 0) {
            rvqmStmtFree(gRvqmStmtRoot);
            gRvqmStmtRoot = nullptr;
            char msg[64];
            snprintf(msg, sizeof msg, " %d syntax error(s)", gRvqmErrorNb);
            rvqmInstanceError(out, "rvqmparse", "rvqmTmplInstance", __LINE__, msg, nullptr);
            gRvqmFileName = savedName;
            if (tracing) rvqmTemplateTrace();
            return 0;
        }
        *slot = gRvqmStmtRoot;
    }
    // Copied out of the slot, because nested templates can insert or remove entries and shift the
    // table.
    RvqmStmt* tree = *slot;
    if (tracing) {
        rvqmStmtTrace(tree, 0);
        rvqmTemplateTrace();
    }
    if (instantiate == 1) rvqmStmtInstance(out, buf, pos, size, depth, level, rows, fetches, quote, ctxt, tree);
    gRvqmFileName = savedName;
    return 0;
}
