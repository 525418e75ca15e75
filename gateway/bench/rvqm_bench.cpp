// Parsing and instantiating a 100 KB template, against reading the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "config.h"
#include "ctxtarr.h"
#include "gatetpl.h"
#include "rvqm.h"
#include "systlog.h"

namespace {

// A template of about 100 KB mixing page text, variables, conditions, loops and switches.
std::string makeTemplate() {
    // The page itself sets n back to 0, because one context serves all iterations and keeps its
    // variables.
    std::string t = "<HTML><BODY>\n<QX-EXPR ($(n) = 0)>\n";
    int i = 0;
    while (t.size() < 100 * 1024) {
        t += "<P>Paragraph " + std::to_string(i) + " of the page with some ordinary text in it, $(name).</P>\n";
        // n grows by one a round just as i does, so the condition holds in each round: at i = 4
        // both sides give 1. The switch below turns from low to high once n passes 10.
        t += "<QX-IF ($(n) % 3 == " + std::to_string(i % 3) + ")>three<QX-ELSE>other</QX-IF>\n";
        t += "<QX-SWITCH ($(n))><QX-CASE [0 .. 10]>low</QX-CASE><QX-CASE DEFAULT>high</QX-CASE></QX-SWITCH>\n";
        // k returns to 0 after the loop; otherwise the next round would find 3 and skip its body.
        t += "<QX-WHILE ($(k) < 3)><QX-EXPR ($(k)++)>k</QX-WHILE><QX-EXPR ($(k) = 0)>\n";
        t += "<QX-EXPR ($(n) += 1)>" + std::string(200, 'x') + "\n";
        ++i;
    }
    return t + "</BODY></HTML>\n";
}

// Home directory, configuration and context shared by the benchmarks. Making the template table is
// left to run(), which decides between a fresh one and the one already filled.
struct Setup {
    std::filesystem::path dir;
    GateConfig cfg{};
    UserContext* ctx = nullptr;
    std::string file;
    Setup() {
        char tmpl[] = "/tmp/gateway-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::create_directories(dir / "conf");
        std::filesystem::create_directories(dir / "tmpl");
        std::ofstream(dir / "conf" / "b.cnf") << "application bench\n";
        configParamLoad(dir.c_str(), "b.cnf", CONF_KIND_APPLICATION, CONF_DB_NONE, 1, &cfg);
        file = (dir / "tmpl" / "big.html").string();
        std::ofstream(file) << makeTemplate();
        ctxtInit(2, 64, 2, 4);
        ctxtAdd(-1, &cfg, getpid(), 300, "NONE", "", "", nullptr, nullptr, 0, &ctx);
        ContextVariable* slot = nullptr;
        ctxtVarSet(ctx, &slot, "name", "reader", CTXT_VAR_REQUEST);
    }
    ~Setup() {
        rvqmTemplateFree();
        ctxtShutdown(-1, nullptr, nullptr);
        configParamFree(&cfg);
        std::filesystem::remove_all(dir);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

// Instantiates the template; with a fresh table every time the file is parsed too.
void run(bool parse, benchmark::State& state) {
    // Fetched before the timed loop, so writing the template and loading the configuration are not
    // measured.
    Setup& s = setup();
    FILE* out = fopen("/dev/null", "w");
    for (auto _ : state) {
        // Without parse, a table already there is reused, also one left behind by
        // BM_ParseAndInstantiate. With parse, freeing and allocating the table are part of the
        // measured time.
        if (parse || !gRvqmTemplate) {
            rvqmTemplateFree();
            rvqmTemplateAlloc(16);
        }
        rvqmTmplInstance("big.html", out, nullptr, nullptr, 0, 0, 0, nullptr, nullptr, 0, s.ctx, &s.cfg,
                         gateTemplateInst, gateExternCall, 1);
    }
    fclose(out);
    // The rate is based on the size of the template file, not of the page, so it compares with
    // BM_ReadTemplateFile.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(s.file)));
}

void BM_ReadTemplateFile(benchmark::State& state) {
    Setup& s = setup();
    // Larger than the template, which ends just over 100 KB, so a single fread takes the whole
    // file.
    std::string buf(200 * 1024, '\0');
    for (auto _ : state) {
        FILE* f = fopen(s.file.c_str(), "r");
        size_t n = fread(buf.data(), 1, buf.size(), f);
        fclose(f);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(s.file)));
}

void BM_ParseAndInstantiate(benchmark::State& state) { run(true, state); }
void BM_InstantiateParsed(benchmark::State& state) { run(false, state); }

BENCHMARK(BM_ReadTemplateFile);
BENCHMARK(BM_ParseAndInstantiate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstantiateParsed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
