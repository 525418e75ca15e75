// Executor of the CALL statement: a request to a template of another application through its
// gateway, acting as a front end does, with the answer copied into the page or walked as rows.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "config.h"
#include "gatesupp.h"
#include "gatetpl.h"
#include "gateway.h"
#include "ipcs.h"
#include "parsearg.h"
#include "systlog.h"

char gGateCallFieldBuf[50000];

namespace {

const char* kSrc = "gatecall";
bool tracing() { return (gSystTrace & SYST_TRACE_GATE) != 0; }

const GateConfig& config() {
    static GateConfig none{};
    return gRvqmConfPntr ? *gRvqmConfPntr : none;
}

// A string tag cut to max characters; -1 when its evaluation failed.
int evalString(GateStmtCall& c, RvqmExpr* e, size_t max, std::string& s) {
    s.clear();
    if (!e) return 0;
    RvqmCell v;
    if (rvqmExprCompute(c.out, c.quote, c.ctx, e, RVQM_STRING, &v) != 0) return -1;
    if (v.s) s.assign(v.s, strnlen(v.s, max));
    free(v.s);
    return 0;
}

bool evalCond(GateStmtCall& c, RvqmExpr* e, bool fallback) {
    if (!e) return fallback;
    int type;
    RvqmCell v;
    if (rvqmExprInstance(c.out, c.quote, c.ctx, e, &type, &v) != 0) return false;
    int t = rvqmEvalCondition(type, v);
    if (type == RVQM_STRING) free(v.s);
    return t != 0;
}

const char* varText(UserContext* ctx, const char* name) {
    ContextVariable* v = nullptr;
    if (ctxtVarGet(ctx, name, &v) != 0 || !v) return nullptr;
    return v->value;
}

int hexField(const std::string& s, size_t at, size_t n, uint32_t& out) {
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
        int ch = tolower(static_cast<unsigned char>(s[i]));
        int d = isdigit(ch) ? ch - '0' : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10 : -1;
        if (d < 0) return -1;
        out = out * 16 + uint32_t(d);
    }
    return 0;
}

struct Files {
    std::string var, com;
    void removeVar() const { unlink(var.c_str()); }
    void removeBoth() const {
        unlink(var.c_str());
        unlink(com.c_str());
    }
};

// Walks the answer file as records bound to the QX-INTO variables.
int answerRows(GateStmtCall& c, int fd, const char* rsep, const char* fsep, int32_t row_max, const Files& files) {
    RvqmRequest* r = c.stmt->payload.req;
    int16_t count = 0;
    for (RvqmVar* v = r->into; v; v = v->next) ++count;
    r->count = count;
    bool open = true;
    auto closeOnce = [&] {
        if (open) close(fd);
        open = false;
    };
    if (gateSubInstance(c, r->tbl_start, "qx-tbl-start") != 0) {
        files.removeBoth();
        closeOnce();
        return gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
    }
    int more = 1, result = 0;
    bool first = true, seen = false, overflow = false;
    char* values[GATE_ROW_VALUES];
    while (more == 1) {
        for (auto& v : values) v = nullptr;
        int got = 0;
        if (gateCallFetchRow(fd, 0, rsep, fsep, &got, &more, values) != 0) {
            open = false;
            result = gateStmtFail(c, __LINE__, "Cannot fetch external call");
            break;
        }
        if (more == 0) open = false;  // the reader closed it at the end of the file
        if (got == 0) break;
        ++c.fetch_count;
        ++c.row_count;
        if (gateCountersSet(c) != 0) {
            result = gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
            break;
        }
        GateBreak b;
        const char* name = nullptr;
        char msg[160];
        if (r->brk_cond && gateBreakKeep(c, b, &name) != 0) {
            files.removeBoth();
            closeOnce();
            snprintf(msg, sizeof msg, "memory overflow when store old break value parameter %s", name);
            return gateStmtFail(c, __LINE__, msg);
        }
        int bound = gateIntoBind(c, count, values, 0, &name);
        if (bound == -2) {
            gateBreakFree(b);
            files.removeBoth();
            closeOnce();
            return gateStmtFail(c, __LINE__, "Severe Error : list of columns corrupted");
        }
        if (bound != 0) {
            gateBreakFree(b);
            snprintf(msg, sizeof msg, "Cannot set bind variable '%s'", name);
            result = gateStmtFail(c, __LINE__, msg);
            break;
        }
        bool fail = false;
        if (r->brk_cond && gateBreakChanged(c, b)) {
            seen = true;
            if (!first) fail = gateSubInstance(c, r->brk_foot, "qx-brk-foot-stmt") != 0;
            if (!fail) fail = gateSubInstance(c, r->brk_head, "qx-brk-head-stmt") != 0;
        }
        if (!fail) fail = gateSubInstance(c, r->row_start, "qx-row-start") != 0;
        if (!fail) fail = gateSubInstance(c, r->data, "qx-data") != 0;
        if (!fail) fail = gateSubInstance(c, r->row_end, "qx-row-end") != 0;
        if (fail) {
            result = gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
            break;
        }
        first = false;
        if (row_max >= 1 && c.fetch_count >= row_max && more == 1) {
            overflow = true;
            more = 0;
            break;
        }
    }
    closeOnce();
    if (more == 0 && seen && r->brk_foot && !first && gateSubInstance(c, r->brk_foot, "qx-brk-foot-stmt") != 0)
        result = gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
    if (gateSubInstance(c, r->tbl_end, "qx-tbl-end") != 0) result = gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
    if (overflow && gateSubInstance(c, r->overflow, "qx-overflow") != 0)
        result = gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
    files.removeBoth();
    return result;
}

}  // namespace

int gateCallFetchRow(int fd, int first, const char* rsep, const char* fsep, int* got, int* more, char** values) {
    *got = 0;
    *more = 0;
    size_t pos = 0;
    const size_t cap = sizeof gGateCallFieldBuf;
    int a = first;
    auto in = [](const char* set, char ch) { return strchr(set, ch) != nullptr; };
    auto next = [&](char& ch) -> int {
        for (;;) {
            ssize_t n = read(fd, &ch, 1);
            if (n == 1) return 1;
            if (n == 0) return 0;
            if (errno == EINTR) continue;
            printSysErr(stderr, kSrc, "gateCallFetchRow", __LINE__, "read error on answer file");
            close(fd);
            return -1;
        }
    };
    auto setValue = [&](int i, char* v) {
        if (i >= 0 && i < GATE_ROW_VALUES) values[i] = v;
    };
    char ch = 0;
    for (;;) {
        int r = next(ch);
        if (r < 0) return -1;
        if (r == 0) {
            close(fd);
            return 0;
        }
        if (!in(rsep, ch) && !in(fsep, ch)) break;
    }
    setValue(a, gGateCallFieldBuf);
    *got = 1;
    bool pending = true;  // ch holds a byte still to be examined
    for (;;) {
        if (!pending) {
            int r = next(ch);
            if (r < 0) return -1;
            if (r == 0) {
                setValue(a, nullptr);
                close(fd);
                return 0;
            }
        }
        pending = false;
        if (in(rsep, ch)) {
            gGateCallFieldBuf[pos++] = '\0';
            *more = 1;
            return 0;
        }
        if (in(fsep, ch)) {
            int r;
            do {
                r = next(ch);
            } while (r == 1 && in(fsep, ch) && !in(rsep, ch));
            if (r < 0) return -1;
            gGateCallFieldBuf[pos++] = '\0';
            ++a;
            setValue(a, gGateCallFieldBuf + pos);
            if (r == 0) {
                setValue(a, nullptr);
                close(fd);
                return 0;
            }
            pending = true;
        } else {
            gGateCallFieldBuf[pos++] = ch;
        }
        if (pos >= cap - 1) {
            gGateCallFieldBuf[cap - 1] = '\0';
            for (;;) {
                int r = next(ch);
                if (r < 0) return -1;
                if (r == 0) {
                    setValue(a, nullptr);
                    close(fd);
                    return 0;
                }
                if (in(rsep, ch)) {
                    *more = 1;
                    return 0;
                }
            }
        }
    }
}

int gateExternCall(FILE* out, char* buf, int* pos, int size, int16_t depth, int16_t level, int32_t*, int32_t*,
                   int quote, UserContext* ctxt, RvqmStmt* stmt) {
    GateStmtCall c{out, buf, pos, size, depth, level, quote, ctxt, stmt, kSrc, "gateExternCall", 0, 0};
    if (tracing()) printf("gateExternCall : Instanciate External Call\n");
    uint32_t start = startTimer();
    if (!ctxt) return gateStmtFail(c, __LINE__, "User context error");
    if (!stmt) return gateStmtFail(c, __LINE__, "Invalid Travisk statement");
    if (stmt->kind != RVQM_ST_CALL) return 0;
    if (gateParLstReady() != 0) return gateStmtFail(c, __LINE__, "memory allocation error");
    RvqmRequest* r = stmt->payload.req;
    if (!r) return gateStmtFail(c, __LINE__, "Not a valid Travisk Request statement");
    if (!r->application || !r->templ) return gateStmtFail(c, __LINE__, "application and template name are mandatory");
    if (gateCountersSet(c) != 0) return gateStmtFail(c, __LINE__, gParsHtmlErrorMsg);
    if (tracing()) printf("process external CALL\n");
    const GateConfig& cfg = config();
    char msg[512];

    std::string app, cnfDir, ctxStr, templ, params, rsep = "\n", fsep = "\t";
    if (evalString(c, r->application, 31, app) != 0) return gateStmtFail(c, __LINE__, "qx-application : bad value");
    for (char& ch : app) ch = char(tolower(static_cast<unsigned char>(ch)));
    if (!app.empty() && strcasecmp(app.c_str(), cfg.application) == 0) {
        snprintf(msg, sizeof msg, "qx-application : application called must be distinct from current application (%s)",
                 cfg.application);
        return gateStmtFail(c, __LINE__, msg);
    }
    if (evalString(c, r->cnf_dir, 64, cnfDir) != 0) return gateStmtFail(c, __LINE__, "qx-cnf-dir : bad value");
    const char* ctxVar = r->context ? r->context->name : nullptr;
    if (ctxVar) {
        const char* v = varText(ctxt, ctxVar);
        if (v && v[0]) {
            ctxStr = v;
            if (ctxStr.size() != 24) return gateStmtFail(c, __LINE__, "qx-context : bad value");
        }
    }
    uint32_t pid = 0, index = 0, key1 = 0, key2 = 0;
    if (!ctxStr.empty() && (hexField(ctxStr, 0, 4, pid) || hexField(ctxStr, 4, 4, index) ||
                            hexField(ctxStr, 8, 8, key1) || hexField(ctxStr, 16, 8, key2)))
        return gateStmtFail(c, __LINE__, "qx-context : bad value");
    if (app.empty() && ctxStr.empty()) return gateStmtFail(c, __LINE__, "qx-application or qx-context must be non void");
    if (evalString(c, r->templ, 128, templ) != 0) return gateStmtFail(c, __LINE__, "qx-template : bad value");
    if (templ.empty()) return gateStmtFail(c, __LINE__, "qx-template : template must be non void");
    if (evalString(c, r->param_list, 2048, params) != 0) return gateStmtFail(c, __LINE__, "qx-param-list : bad value");
    if (r->record_sep && evalString(c, r->record_sep, 128, rsep) != 0)
        return gateStmtFail(c, __LINE__, "qx-record-sep : bad value");
    if (r->field_sep && evalString(c, r->field_sep, 128, fsep) != 0)
        return gateStmtFail(c, __LINE__, "qx-field-sep : bad value");
    if (rsep.empty()) rsep = "\n";
    if (fsep.empty()) fsep = "\t";
    bool noWait = evalCond(c, r->no_wait, false);
    int32_t timeout = 0;
    if (r->time_out) {
        RvqmCell v;
        if (rvqmExprCompute(out, quote, ctxt, r->time_out, RVQM_INT, &v) == 0) timeout = int16_t(uint16_t(v.i & 0xFFFF));
    }
    bool noOutput = noWait || evalCond(c, r->no_output, false);
    bool disconnect = r->disconnect ? evalCond(c, r->disconnect, true) : ctxStr.empty();
    int32_t rowMax = gateExprRowLimit(c, r->row_max, cfg.max_row_return);

    // Choice of the gateway; a context reserved here is given back on every later failure.
    int seq = 0, tindex = -1, gpid = 0, reason = 0;
    int16_t cgiTimeout = 0;
    int ctxIndex = -1;
    if (!ctxStr.empty()) {
        ctxIndex = index == 0xFFFF ? -1 : int(index);
        if (ipcsCgiGatewayCheck(1, int(pid), ctxIndex, &seq, &tindex, nullptr, nullptr, nullptr, &reason, &cgiTimeout) != 0)
            return gateStmtFail(c, __LINE__, reason == 1 ? "No Context Available : Try again later"
                                                         : "Gateway process has been interrupted");
    } else {
        std::string a = app;
        if (ipcsCgiGatewayChoose(1, IPCS_KIND_GATEWAY, a.data(), &seq, &tindex, &gpid, nullptr, nullptr, nullptr, &reason,
                                 &cgiTimeout) != 0) {
            if (reason == 1) return gateStmtFail(c, __LINE__, "No Context Available : Try again later");
            snprintf(msg, sizeof msg, "Gateway application '%s' not launched", app.c_str());
            return gateStmtFail(c, __LINE__, msg);
        }
    }
    bool reserved = ctxIndex == -1;
    auto giveBack = [&] {
        if (reserved) ipcsGatewayContextNbDec(tindex);
        reserved = false;
    };
    if (timeout < 1) timeout = cgiTimeout;
    int timer = -1;
    if (tindex != 0 && !noWait) {
        int16_t t2 = 0;
        if (ipcsCgiGatewayChoose(1, IPCS_KIND_TIMER, nullptr, nullptr, &timer, nullptr, nullptr, nullptr, nullptr, &reason,
                                 &t2) != 0) {
            giveBack();
            return gateStmtFail(c, __LINE__, reason == 1 ? "Timer table is full : Try again later"
                                                         : "At least one timer should be launched");
        }
    }
    const char* tmp = cfg.tmp_dir[0] ? cfg.tmp_dir : "/tmp";
    char path[600];
    Files files;
    snprintf(path, sizeof path, "%s/cgi%08lx.var", tmp, static_cast<unsigned long>(uint32_t(seq)));
    files.var = path;
    snprintf(path, sizeof path, "%s/cgi%08lx.com", tmp, static_cast<unsigned long>(uint32_t(seq)));
    files.com = path;

    // The template and directory are encoded, so that their text cannot add arguments.
    std::string args;
    if (!cnfDir.empty()) args += std::string("&p_cnf_dir=") + ctxtArgValueSpecial(cnfDir.c_str());
    args += std::string("&p_tmpl=") + ctxtArgValueSpecial(templ.c_str());
    if (disconnect) args += "&disconnect=1";
    if (!params.empty()) {
        size_t room = args.size() + 1 < 20000 ? 20000 - args.size() - 1 : 0;
        args += "&" + params.substr(0, room);
    }
    IpcsServerVars sv{};
    const IpcsServerVars* server = nullptr;
    if (ctxStr.empty()) {
        sv = {varText(ctxt, "p_auth_type"),     varText(ctxt, "p_gateway_interface"), varText(ctxt, "p_https"),
              varText(ctxt, "p_http_host"),     varText(ctxt, "p_http_user_agent"),   varText(ctxt, "p_remote_host"),
              varText(ctxt, "p_request_method"), varText(ctxt, "p_script_name"),      varText(ctxt, "p_server_name"),
              varText(ctxt, "p_server_port"),   varText(ctxt, "p_server_protocol"),   varText(ctxt, "p_server_software"),
              varText(ctxt, "p_server_url")};
        server = &sv;
    }
    if (ipcsCreatVarFile(files.var.c_str(), args.c_str(), server) != 0) {
        files.removeVar();
        giveBack();
        return gateStmtFail(c, __LINE__, "Problem on the host system");
    }
    if (timer != -1 && ipcsIncomingMessageSend(IPCS_MSG_ARM_TIMEOUT, timer, seq, start, 0, 0, 0, nullptr, nullptr, 0, 1,
                                               -1, timeout) != 0) {
        files.removeVar();
        giveBack();
        return gateStmtFail(c, __LINE__, "Communication problem on the host system");
    }
    const char* raddr = varText(ctxt, "p_remote_addr");
    const char* ruser = varText(ctxt, "p_remote_user");
    if (ipcsIncomingMessageSend(IPCS_MSG_NORMAL, tindex, seq, start, ctxIndex, int(key1), int(key2), raddr, ruser,
                                noWait ? 0 : 1, noOutput ? 1 : 0, timer, 0) != 0) {
        files.removeVar();
        giveBack();
        return gateStmtFail(c, __LINE__, "Communication problem on the host system");
    }
    // Without an answer awaited the called gateway reads the argument file later and removes it.
    if (noWait) return 0;

    int type = 0, sender = 0;
    char answerCtx[32] = {0};
    if (ipcsOutgoingMessageGet(0, seq, &type, &sender, nullptr, answerCtx) != 0) {
        files.removeVar();
        return gateStmtFail(c, __LINE__, "Communication problem on the host system");
    }
    if (type == IPCS_ANSWER_TIMEOUT) {
        files.removeBoth();
        snprintf(msg, sizeof msg, "Timeout : No gateway answer within %d seconds", timeout);
        return gateStmtFail(c, __LINE__, msg);
    }
    if (type == IPCS_ANSWER_SHUTDOWN) {
        files.removeBoth();
        return gateStmtFail(c, __LINE__, "Gateway shutdown while processing request");
    }
    if (type != IPCS_ANSWER && type != IPCS_ANSWER_ERROR) {
        files.removeBoth();
        return gateStmtFail(c, __LINE__, "Unexpected message type");
    }
    if (ctxVar) {
        char text[25];
        snprintf(text, sizeof text, "%.24s", answerCtx);
        ContextVariable* slot = nullptr;
        if (ctxtVarSet(ctxt, &slot, ctxVar, text, CTXT_VAR_REQUEST) != 0) {
            files.removeBoth();
            snprintf(msg, sizeof msg, "Cannot instanciate '%s' variable", ctxVar);
            return gateStmtFail(c, __LINE__, msg);
        }
    }
    if (noOutput) {
        files.removeVar();
        return 0;
    }
    int fd = -1;
    if (ipcsReadOpenFile(files.com.c_str(), &fd) != 0) {
        files.removeBoth();
        return gateStmtFail(c, __LINE__, "Problem on the host system");
    }
    int result = 0;
    if (!r->into) {
        char block[4099];
        int done = 0;
        while (!done) {
            long n = 0;
            if (ipcsReadFetchFile(fd, &done, block, &n, 4098) != 0) {
                files.removeBoth();
                return gateStmtFail(c, __LINE__, "Problem on the host system");
            }
            if (n > 0 && out && gRvqmNoOutput != 1) fwrite(block, 1, size_t(n), out);
        }
        files.removeBoth();
        return 0;
    }
    result = answerRows(c, fd, rsep.c_str(), fsep.c_str(), rowMax, files);
    return result;
}
