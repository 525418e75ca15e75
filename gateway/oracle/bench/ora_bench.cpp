// Rows per second fetched through a template page over the first binding, against psql fetching
// the same rows from the same private cluster; and a 20-row page on sessions with and without
// the binding's session setting.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "config.h"
#include "ctxtarr.h"
#include "dbcaoracle.h"
#include "gatesupp.h"
#include "gatetpl.h"
#include "gateway.h"
#include "orafixture.h"
#include "rvqm.h"
#include "systlog.h"
#include "zvtest.h"

namespace {

// Measures the gateway's fetch path: one Gate, built on first use, writes a configuration and two
// template pages to a temporary home, opens the connection and creates a user context.
// TemplatePage and Page20 run a template through rvqmTmplInstance into memory, and Psql starts
// psql for the large select as a yardstick. The rates count kRows rows a pass for that select, so
// the table bulk has to hold that many. Page20 changes a setting of the shared session and puts it
// back for the benchmarks after it.
const int kRows = 20000;
const char* kSql = "select id, label, amount from bulk order by id";

struct Gate {
    zvtest::TempDir home;
    GateConfig cfg{};
    UserContext* ctx = nullptr;
    bool ok = false;
    // The steps build on each other: the files are written before configParamLoad reads them, and
    // the binding is installed before the connection is opened. When the configuration, the
    // connection or the parameter list fails, ok stays false and the benchmarks skip themselves.
    Gate() {
        std::filesystem::create_directories(home.path() / "conf");
        std::filesystem::create_directories(home.path() / "tmpl");
        setenv("MDK_HOME", home.path().c_str(), 1);
        systErrFileOpen(home.path().c_str());
        home.write("conf/b.cnf", "application bench\n" + orafix::configLines() +
                                     "row_array_size 200\nmax_row_return 100000\n");
        home.write("tmpl/b.html", std::string("<QX-SELECT><QX-SQL-STMT>") + kSql +
                                      "</QX-SQL-STMT><QX-INTO $(a),$(b),$(c)><QX-FETCH-SIZE (65535)><QX-DATA>$(a) "
                                      "$(b) $(c)\n</QX-DATA></QX-SELECT>");
        home.write("tmpl/p20.html", "<QX-SELECT><QX-SQL-STMT>select id, label, amount from bulk where id <= 20 order "
                                    "by id</QX-SQL-STMT><QX-INTO $(a),$(b),$(c)><QX-FETCH-SIZE (65535)><QX-DATA>$(a) "
                                    "$(b) $(c)\n</QX-DATA></QX-SELECT>");
        if (configParamLoad(home.path().c_str(), "b.cnf", CONF_KIND_APPLICATION, CONF_DB_NONE, 1, &cfg) != 0) return;
        dbcaOracleInstall();
        if (dbcaBaseConnection(&cfg, &gGateBanalCnxId) != 0) return;
        if (gateParamListInit(cfg.max_param_nb, &gGateParLst) != 0) return;
        ctxtInit(4, 64, 2, 4);
        rvqmTemplateAlloc(64);
        ctxtAdd(-1, &cfg, 1, 300, "NONE", "127.0.0.1", "", nullptr, nullptr, 0, &ctx);
        for (int i = 0; i < gCtxtMaxCursor; ++i) ctx->cursors[i].cursor_id = -1;
        ok = ctx != nullptr;
    }
    size_t page() { return text("b.html").size(); }
    std::string text(const char* name) {
        char* buf = nullptr;
        size_t len = 0;
        FILE* out = open_memstream(&buf, &len);
        int32_t rows = 0, fetches = 0;
        rvqmTmplInstance(name, out, nullptr, nullptr, 0, 0, 0, &rows, &fetches, 0, ctx, &cfg, gateTemplateInst,
                         gateExternCall, 1);
        // buf and len are final only after the fclose; the buffer is then ours to free.
        fclose(out);
        std::string page(buf, len);
        free(buf);
        return page;
    }
    // Sets the shared session's standard_conforming_strings, committed; true when it holds.
    bool standardStrings(bool on) {
        char set[64];
        snprintf(set, sizeof set, "SET standard_conforming_strings = %s", on ? "on" : "off");
        if (dbcaDdl(gGateBanalCnxId, set) != 0 || dbcaCommit(gGateBanalCnxId) != 0) return false;
        // A writable array, since the select takes a char* and strips a trailing ';' from it in
        // place.
        char ask[] = "select current_setting('standard_conforming_strings')";
        DbcaParLst* col = nullptr;
        dbcaAllocParamList(&col, 1);
        int32_t rows = 1, more = 0, cursor = -1;
        char* value = nullptr;
        bool ok = dbcaSelect(gGateBanalCnxId, ask, col, 1, &rows, &more, &cursor) == 0 && rows == 1 &&
                  dbcaSelectFetchRow(gGateBanalCnxId, cursor, &more, &value) == 0 && value &&
                  std::string(value) == (on ? "on" : "off");
        if (rows > 0) dbcaSelectFreeCursor(gGateBanalCnxId, cursor);
        dbcaFreeParamList(col);
        return ok;
    }
};

// One gateway for every benchmark: the binding's connections are the process's.
Gate& gate() {
    static Gate g;
    return g;
}

void TemplatePage(benchmark::State& state) {
    Gate& g = gate();
    if (!g.ok) {
        state.SkipWithError("no gateway over the cluster");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) bytes = g.page();
    state.counters["page_bytes"] = double(bytes);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(TemplatePage)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The 20 rows as the page must show them.
std::string twentyRows() {
    std::string want;
    for (int i = 1; i <= 20; ++i) {
        char line[64];
        // The amount is 1.25 times i, worked out in hundredths: i = 3 gives 375 and "3 row 3
        // 3.75", i = 20 gives 2500 and "20 row 20 25.00".
        snprintf(line, sizeof line, "%d row %d %d.%02d\n", i, i, i * 125 / 100, i * 125 % 100);
        want += line;
    }
    return want;
}

// One 20-row page on the session as the binding sets it up, or with the setting turned off
// again, as every session was before the binding set it.
void Page20(benchmark::State& state, bool setting) {
    Gate& g = gate();
    if (!g.ok || !g.standardStrings(setting)) {
        state.SkipWithError("no gateway over the cluster");
        return;
    }
    std::string page;
    for (auto _ : state) page = g.text("p20.html");
    // Compared after the timed loop, so the check adds nothing to the measured time; it looks at
    // the last page.
    if (page != twentyRows()) state.SkipWithError(("the page is not the 20 rows: " + page).c_str());
    // Turned on again whatever the run used, because the next benchmark shares this session.
    g.standardStrings(true);
    state.SetItemsProcessed(state.iterations() * 20);
}
void Page20WithSessionSetting(benchmark::State& state) { Page20(state, true); }
void Page20WithoutSessionSetting(benchmark::State& state) { Page20(state, false); }
BENCHMARK(Page20WithoutSessionSetting)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(Page20WithSessionSetting)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

void Psql(benchmark::State& state) {
    if (orafix::server().empty()) {
        state.SkipWithError("no cluster");
        return;
    }
    std::vector<std::string> argv = {"psql", "-At", "-h", orafix::server(), "-U", "mdk", "-d", "demo", "-c", kSql};
    for (auto _ : state) {
        // Each pass starts psql anew, so its time includes the start and the logon, while the
        // template pages use a connection that is already open. The password goes through the
        // environment, not the command line.
        auto r = zvtest::run_program(argv, "", {{"PGPASSWORD", orafix::password()}});
        if (r.status != 0) state.SkipWithError(r.err.c_str());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
// The work is done in psql and the database server, which the CPU time of this process would miss,
// so wall time counts.
BENCHMARK(Psql)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
