// The supervisor's statement executor, procedure table, dispatcher and row fetcher.
#include "gatetplsup.h"

#include <cctype>
#include <cstring>
#include <string>

#include "config.h"
#include "gateapisup.h"
#include "gatesupp.h"
#include "gatetpl.h"
#include "gateway.h"
#include "systlog.h"

const ParsWord gSupvProcTable[] = {
    {"mdk_add_application", SUPV_ADD_APPLICATION},  {"mdk_get_appli_param_list", SUPV_APPLI_PARAMS},
    {"mdk_get_conf_appli_list", SUPV_CONF_APPLI_LIST}, {"mdk_get_gateway_list", SUPV_GATEWAY_LIST},
    {"mdk_get_gateway_nb", SUPV_GATEWAY_NB},        {"mdk_get_global_stats", SUPV_GLOBAL_STATS},
    {"mdk_get_max_param", SUPV_MAX_PARAM},          {"mdk_log_display", SUPV_LOG_DISPLAY},
    {"mdk_login_list", SUPV_LOGIN_LIST},            {"mdk_mime_list", SUPV_MIME_LIST},
    {"mdk_process_login", SUPV_PROCESS_LOGIN},      {"mdk_process_mime", SUPV_PROCESS_MIME},
    {"mdk_process_template", SUPV_PROCESS_TEMPLATE}, {"mdk_process_variable", SUPV_PROCESS_VARIABLE},
    {"mdk_rem_application", SUPV_REM_APPLICATION},  {"mdk_reset_stats", SUPV_RESET_STATS},
    {"mdk_restart", SUPV_RESTART},                  {"mdk_start_process", SUPV_START_PROCESS},
    {"mdk_stop", SUPV_STOP},                        {"mdk_stop_process", SUPV_STOP_PROCESS},
    {"mdk_template_list", SUPV_TEMPLATE_LIST},      {"mdk_upd_appli_param", SUPV_UPD_APPLI_PARAM},
    {"mdk_variable_list", SUPV_VARIABLE_LIST},
};
const int16_t gSupvProcTableNb = int16_t(sizeof gSupvProcTable / sizeof gSupvProcTable[0]);
const ParsWord gSupvKindWords[] = {{"gateway", 2}, {"supervisor", 0}, {"timer", 1}};
const int16_t gSupvKindWordsNb = 3;
const ParsWord gSupvStopWords[] = {{"abort", 1}, {"shutdown", 2}};
const int16_t gSupvStopWordsNb = 2;
const ParsWord gSupvStartWords[] = {{"alone", 1}, {"start", 0}};
const int16_t gSupvStartWordsNb = 2;
const ParsWord gSupvSortWords[] = {{"context_nb", 2}, {"default", 0}, {"entry", 1}};
const int16_t gSupvSortWordsNb = 3;

char gSupvRowText[SUPV_ROW_TEXT];
int32_t gSupvRowIndex = 0;
int32_t gSupvRowCount = 0;

namespace {

const char* const kSrc = "gatetplsup";
const char* const kFn = "gateSupvTemplateInst";
int gRowUsed = 0;

bool tracing() { return (gSystTrace & SYST_TRACE_GATE) != 0; }

// How a procedure reads its positions from the count passed.
enum Rule { R_FIRST, R_ALL, R_SKIP0, R_NONE, R_CONF, R_UPD };

Rule ruleOf(int16_t code) {
    switch (code) {
    case SUPV_RESTART:
    case SUPV_STOP: return R_FIRST;
    case SUPV_START_PROCESS:
    case SUPV_STOP_PROCESS:
    case SUPV_GATEWAY_LIST: return R_ALL;
    case SUPV_GATEWAY_NB:
    case SUPV_LOG_DISPLAY: return R_SKIP0;
    case SUPV_GLOBAL_STATS:
    case SUPV_RESET_STATS:
    case SUPV_CONF_APPLI_LIST:
    case SUPV_MIME_LIST: return R_NONE;
    case SUPV_UPD_APPLI_PARAM: return R_UPD;
    default: return R_CONF;
    }
}

bool readable(Rule rule, int j, int count) {
    switch (rule) {
    case R_FIRST: return j == 0 && count >= 1;
    case R_ALL: return count > j;
    case R_SKIP0: return j >= 1 && count > j;
    case R_NONE: return false;
    case R_CONF: return j == 0 ? count >= 1 : count >= j + 2;
    case R_UPD:
        if (j == 0) return count >= 1;
        if (j == 1) return count >= 3;
        if (j == 2) return count >= 4;
        return count > j;
    }
    return false;
}

// The value texts of the positions the procedure reads; absent ones stay null.
void positions(int16_t code, DbcaParLst* params, int16_t count, const char** p) {
    for (int j = 0; j < SUPV_ROW_SLOTS; ++j) p[j] = nullptr;
    Rule rule = ruleOf(code);
    int j = 0;
    for (DbcaParLst* n = params; n && j < count && j < SUPV_ROW_SLOTS; n = n->next, ++j)
        if (readable(rule, j, count)) p[j] = n->value;
}

int fail(GateStmtCall& c, long line, const std::string& msg, bool system = false) {
    if (system) {
        // The log line as a system error, the page as every other failure.
        printSysErr(stderr, kSrc, kFn, line, msg.c_str());
        snprintf(gParsHtmlErrorMsg, sizeof gParsHtmlErrorMsg, "%s", msg.c_str());
        gateError(c.ctx, c.stmt, c.out, msg.c_str(), c.depth, c.level, c.row_count, c.fetch_count, c.quote, c.buf,
                  c.pos, c.size);
        return -1;
    }
    return gateStmtFail(c, line, msg.c_str());
}

struct Walk {
    int32_t more = 0;
    int32_t row_max = 0;
    bool first_row = true;
    bool break_seen = false;
    bool overflow = false;
    int result = 0;
};

// One row of the loop; false ends it. stop is set when the statement ends at once.
bool rowStep(GateStmtCall& c, Walk& w, int16_t code, char** row, bool& stop) {
    RvqmRequest* r = c.stmt->payload.req;
    gateSupvProcFetchRow(code, &w.more, row);
    ++c.fetch_count;
    ++c.row_count;
    if (gateCountersSet(c) != 0) {
        w.result = fail(c, __LINE__, gParsHtmlErrorMsg);
        return false;
    }
    GateBreak b;
    const char* name = nullptr;
    if (r->brk_cond && gateBreakKeep(c, b, &name) != 0) {
        stop = true;
        w.result = fail(c, __LINE__, std::string("memory overflow when store old break value parameter ") + name, true);
        return false;
    }
    int bound = gateParamsBind(c, r->count, row, &name);
    if (bound != 0) {
        gateBreakFree(b);
        w.result = fail(c, __LINE__, std::string("Cannot set bind variable '") + (name ? name : "") + "'");
        return false;
    }
    bool bad = gateRowSections(c, r, b, w.first_row, w.break_seen) != 0;
    if (bad) {
        w.result = fail(c, __LINE__, gParsHtmlErrorMsg);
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

void gateSupvRowReset() {
    gRowUsed = 0;
    gSupvRowText[0] = '\0';
}

void gateSupvRowPut(char** row, int slot, const char* text) {
    if (slot < 0 || slot >= SUPV_ROW_SLOTS) return;
    if (gRowUsed >= SUPV_ROW_TEXT) {
        row[slot] = gSupvRowText + SUPV_ROW_TEXT - 1;  // the last byte stays a terminator
        return;
    }
    size_t room = size_t(SUPV_ROW_TEXT - gRowUsed - 1);
    size_t len = text ? strlen(text) : 0;
    if (len > room) len = room;
    char* at = gSupvRowText + gRowUsed;
    if (len) memcpy(at, text, len);
    at[len] = '\0';
    row[slot] = at;
    gRowUsed += int(len) + 1;
}

void gateSupvRowPutNum(char** row, int slot, long value) {
    char text[24];
    snprintf(text, sizeof text, "%ld", value);
    gateSupvRowPut(row, slot, text);
}

int gateSupvProcChangesState(int16_t code) {
    switch (code) {
    case SUPV_RESTART:
    case SUPV_STOP:
    case SUPV_START_PROCESS:
    case SUPV_STOP_PROCESS:
    case SUPV_RESET_STATS:
    case SUPV_UPD_APPLI_PARAM:
    case SUPV_ADD_APPLICATION:
    case SUPV_REM_APPLICATION:
    case SUPV_PROCESS_LOGIN:
    case SUPV_PROCESS_VARIABLE:
    case SUPV_PROCESS_TEMPLATE:
    case SUPV_LOG_DISPLAY:
    case SUPV_PROCESS_MIME: return 1;
    default: return 0;
    }
}

int gateSupvAdministrator(const UserContext* ctx) {
    // Without logins every context gets level 0: nobody has logged in as the administrator.
    return ctx && gGateConfig.login_nb > 0 && ctxtAuthLevelGet(ctx) == 0 ? 1 : 0;
}

int gateSupvProc(int16_t code, DbcaParLst* params, int16_t count, int32_t* rows, int32_t* more) {
    *rows = 0;
    gSupvRowIndex = 0;
    const char* p[SUPV_ROW_SLOTS];
    positions(code, params, count, p);
    bool run = ruleOf(code) != R_CONF && ruleOf(code) != R_UPD ? true : count >= 1;
    int16_t n = 0;
    if (run) {
        switch (code) {
        case SUPV_RESTART: gateSupvMdkRestart(p[0]); break;
        case SUPV_STOP: gateSupvMdkStop(p[0]); break;
        case SUPV_START_PROCESS: gateSupvMdkStartProcess(p[0], p[1], p[2]); break;
        case SUPV_STOP_PROCESS: gateSupvMdkStopProcess(p[0], p[1], p[2], p[3]); break;
        case SUPV_RESET_STATS: gateSupvMdkResetStats(); break;
        case SUPV_GATEWAY_NB: gateSupvMdkGetGatewayNb(p[1], p[2]), n = 1; break;
        case SUPV_GLOBAL_STATS: gateSupvMdkGetGlobalStats(), n = 1; break;
        case SUPV_LOG_DISPLAY: gateSupvMdkLogDisplay(p[1]), n = 1; break;
        case SUPV_GATEWAY_LIST: n = gateSupvMdkGetGatewayList(p[0], p[1], p[2], p[3]); break;
        case SUPV_CONF_APPLI_LIST: n = gateSupvMdkGetConfAppliList(); break;
        case SUPV_APPLI_PARAMS: n = gateSupvMdkGetAppParams(p); break;
        case SUPV_UPD_APPLI_PARAM: n = gateSupvMdkUpdAppParams(p); break;
        case SUPV_ADD_APPLICATION: n = gateSupvMdkAddApplication(p); break;
        case SUPV_REM_APPLICATION: n = gateSupvMdkRemApplication(p[0], p[1], p[2]); break;
        case SUPV_MAX_PARAM: n = gateSupvMdkGetMaxParam(p); break;
        case SUPV_LOGIN_LIST:
        case SUPV_VARIABLE_LIST:
        case SUPV_TEMPLATE_LIST: n = gateSupvMdkListCount(code, p[0], p[1], p[2]); break;
        case SUPV_PROCESS_LOGIN: n = gateSupvMdkProcessLogin(p); break;
        case SUPV_PROCESS_VARIABLE: n = gateSupvMdkProcessVariable(p); break;
        case SUPV_PROCESS_TEMPLATE: n = gateSupvMdkProcessTemplate(p); break;
        case SUPV_MIME_LIST: n = gateSupvMdkMimeList(); break;
        case SUPV_PROCESS_MIME: n = gateSupvMdkProcessMime(p); break;
        default: break;
        }
    }
    *rows = n > 0 ? n : 0;
    gSupvRowCount = *rows;
    *more = *rows >= 1 ? 1 : 0;
    return 0;
}

int gateSupvProcFetchRow(int16_t code, int32_t* more, char** row) {
    *more = 0;
    for (int i = 0; i < SUPV_ROW_SLOTS; ++i) row[i] = nullptr;
    gateSupvRowReset();
    if (gSupvRowIndex >= gSupvRowCount) return 0;
    switch (code) {
    case SUPV_GATEWAY_NB: gateSupvMdkGatewayNbRow(row); break;
    case SUPV_GATEWAY_LIST: gateSupvMdkGatewayListRow(row); break;
    case SUPV_GLOBAL_STATS: gateSupvMdkGlobalStatsRow(row); break;
    case SUPV_CONF_APPLI_LIST: gateSupvMdkConfAppliRow(row); break;
    case SUPV_APPLI_PARAMS: gateSupvMdkAppParamsRow(row); break;
    case SUPV_MAX_PARAM: gateSupvMdkMaxParamRow(row); break;
    case SUPV_LOGIN_LIST: gateSupvMdkLoginRow(row); break;
    case SUPV_VARIABLE_LIST: gateSupvMdkVariableRow(row); break;
    case SUPV_TEMPLATE_LIST: gateSupvMdkTemplateRow(row); break;
    case SUPV_MIME_LIST: gateSupvMdkMimeRow(row); break;
    case SUPV_ADD_APPLICATION: gateSupvMdkStatusRow(row, 8); break;
    case SUPV_REM_APPLICATION: gateSupvMdkStatusRow(row, 3); break;
    case SUPV_PROCESS_LOGIN: gateSupvMdkStatusRow(row, 7); break;
    case SUPV_PROCESS_VARIABLE:
    case SUPV_PROCESS_TEMPLATE: gateSupvMdkStatusRow(row, 6); break;
    case SUPV_LOG_DISPLAY: gateSupvMdkStatusRow(row, 0); break;
    case SUPV_PROCESS_MIME: gateSupvMdkStatusRow(row, 4); break;
    default: break;
    }
    ++gSupvRowIndex;
    if (gSupvRowIndex < gSupvRowCount) *more = 1;
    return 0;
}

int gateSupvTemplateInst(FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level, int32_t*, int32_t*,
                         int quote, UserContext* ctxt, RvqmStmt* stmt) {
    GateStmtCall c{out, buf, pos, size, depth, level, quote, ctxt, stmt, kSrc, kFn, 0, 0};
    if (tracing()) printf("gateTemplateInst : instanciate Supervisor Request\n");
    if (!ctxt) return fail(c, __LINE__, "User context error");
    if (!stmt) return fail(c, __LINE__, "Invalid Travisk statement");
    if (stmt->kind == RVQM_ST_COMMAND)
        return gateTemplateCmdInst(out, buf, pos, size, depth, level, &c.row_count, &c.fetch_count, quote, ctxt, stmt);
    if (stmt->kind != RVQM_ST_PROC) return 0;
    RvqmRequest* r = stmt->payload.req;
    if (!r) return fail(c, __LINE__, "Not a valid Travisk Request statement");
    if (!r->proc_name || !r->proc_name[0]) return fail(c, __LINE__, "procedure name is mandatory");
    for (char* p = r->proc_name; *p; ++p) *p = char(tolower(static_cast<unsigned char>(*p)));
    int16_t code = -1;
    if (parsValueSearch(gSupvProcTable, gSupvProcTableNb, r->proc_name, &code) != 0)
        return fail(c, __LINE__, std::string("procedure '") + r->proc_name + "' unknown");
    if (gateSupvProcChangesState(code) && !gateSupvAdministrator(ctxt))
        return fail(c, __LINE__, std::string("procedure '") + r->proc_name + "' needs the administrator's login");
    if (gateCountersSet(c) != 0) return fail(c, __LINE__, gParsHtmlErrorMsg);
    if (tracing()) printf("process PROC Request\n");
    Walk w;
    w.row_max = gateExprRowLimit(c, r->row_max, gGateConfig.max_row_return);
    if (gateCountersSet(c) != 0) return fail(c, __LINE__, gParsHtmlErrorMsg);
    if (gateParLstReady() != 0) return fail(c, __LINE__, "memory allocation error", true);
    r->count = 0;
    int16_t count = 0;
    if (gateProcParamsFill(c, r, quote, &count) != 0) return -1;
    r->count = count;
    if (tracing()) printf("Execute PROC Request\n");
    int32_t rows = 0;
    gateSupvProc(code, gGateParLst, count, &rows, &w.more);
    gateFreeParValue(count);
    if (gateSubInstance(c, r->tbl_start, "qx-tbl-start") != 0) return fail(c, __LINE__, gParsHtmlErrorMsg);
    char* row[SUPV_ROW_SLOTS];
    bool stop = false;
    while (w.more == 1 && rowStep(c, w, code, row, stop)) {
    }
    if (stop) return -1;
    if (w.more == 0 && w.break_seen && r->brk_foot && !w.first_row &&
        gateSubInstance(c, r->brk_foot, "qx-brk-foot-stmt") != 0)
        w.result = fail(c, __LINE__, gParsHtmlErrorMsg);
    if (gateSubInstance(c, r->tbl_end, "qx-tbl-end") != 0) w.result = fail(c, __LINE__, gParsHtmlErrorMsg);
    if (w.overflow && gateSubInstance(c, r->overflow, "qx-overflow") != 0)
        w.result = fail(c, __LINE__, gParsHtmlErrorMsg);
    return w.result;
}
