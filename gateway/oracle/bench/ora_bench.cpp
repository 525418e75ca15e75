// Rows per second fetched through a template page over the first binding, against psql fetching
// the same rows from the same private cluster.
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

const int kRows = 20000;
const char* kSql = "select id, label, amount from bulk order by id";

struct Gate {
    zvtest::TempDir home;
    GateConfig cfg{};
    UserContext* ctx = nullptr;
    bool ok = false;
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
    size_t page() {
        char* buf = nullptr;
        size_t len = 0;
        FILE* out = open_memstream(&buf, &len);
        int32_t rows = 0, fetches = 0;
        rvqmTmplInstance("b.html", out, nullptr, nullptr, 0, 0, 0, &rows, &fetches, 0, ctx, &cfg, gateTemplateInst,
                         gateExternCall, 1);
        fclose(out);
        free(buf);
        return len;
    }
};

void TemplatePage(benchmark::State& state) {
    static Gate g;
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

void Psql(benchmark::State& state) {
    if (orafix::server().empty()) {
        state.SkipWithError("no cluster");
        return;
    }
    std::vector<std::string> argv = {"psql", "-At", "-h", orafix::server(), "-U", "mdk", "-d", "demo", "-c", kSql};
    for (auto _ : state) {
        auto r = zvtest::run_program(argv, "", {{"PGPASSWORD", orafix::password()}});
        if (r.status != 0) state.SkipWithError(r.err.c_str());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(Psql)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
