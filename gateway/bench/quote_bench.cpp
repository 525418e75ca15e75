// $ARG escaping and the quote doubling of SQL text over 100,000 request values, each against a
// plain copy of the same bytes through the same path; every run checks what it wrote.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "config.h"
#include "ctxtarr.h"
#include "parsearg.h"
#include "rvqm.h"

namespace {

// Times the writing of request values as $ARG text and as quoted SQL literals, and pairs each with
// a plain copy so that the cost of the escaping stands out. Both sides draw on the one fixed list
// from values(). The $ARG pair sends it through a shared Engine, which owns a temporary home
// directory, a loaded configuration and a user context; the SQL pair calls rvqmPrint straight into
// a buffer. The check runs after the timed loop, on the text of the last iteration, and turns a
// mismatch into a benchmark error.
constexpr int kValues = 100000;

// Request values of 1 to 40 bytes, every byte 1 to 255 possible, a quote in one of four.
const std::vector<std::string>& values() {
    static std::vector<std::string> v = [] {
        // The fixed seed gives the same values in every run, so the timings of two runs cover the
        // same bytes.
        std::mt19937 rng(22);
        std::vector<std::string> out;
        for (int i = 0; i < kValues; ++i) {
            std::string s(size_t(1 + rng() % 40), ' ');
            // The low end is 1 and not 0 because the values travel as C strings, where a zero byte
            // would cut them short; 1 + 254 reaches 255.
            for (char& c : s) c = char(rng() % 4 == 0 ? 'a' + rng() % 26 : 1 + rng() % 255);
            if (rng() % 4 == 0) s[rng() % s.size()] = '\'';
            out.push_back(s);
        }
        return out;
    }();
    return v;
}

// The files must be on disk before configParamLoad runs, and the configuration loaded before
// ctxtAdd, so the order in the constructor matters. The destructor lets go of templates and
// context before the configuration, and removes the directory last.
struct Engine {
    std::filesystem::path dir;
    GateConfig cfg{};
    UserContext* ctx = nullptr;
    Engine() {
        char tmpl[] = "/tmp/gateway-quote-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::create_directories(dir / "conf");
        std::filesystem::create_directories(dir / "tmpl");
        // The temporary stream closes at the end of the statement, so the file is complete when
        // configParamLoad opens it.
        std::ofstream(dir / "conf" / "q.cnf") << "application quote\n";
        configParamLoad(dir.c_str(), "q.cnf", CONF_KIND_APPLICATION, CONF_DB_NONE, 1, &cfg);
        std::ofstream(dir / "tmpl" / "arg.html") << "$ARG(v)\n";
        std::ofstream(dir / "tmpl" / "plain.html") << "$(v)\n";
        ctxtInit(2, 64, 2, 4);
        rvqmTemplateAlloc(16);
        ctxtAdd(-1, &cfg, getpid(), 300, "NONE", "", "", nullptr, nullptr, 0, &ctx);
    }
    ~Engine() {
        rvqmTemplateFree();
        ctxtShutdown(-1, nullptr, nullptr);
        configParamFree(&cfg);
        std::filesystem::remove_all(dir);
    }
    // Every value through the one-line template, the page into memory.
    std::string pages(const char* name) {
        char* buf = nullptr;
        size_t len = 0;
        FILE* out = open_memstream(&buf, &len);
        ContextVariable* slot = nullptr;
        for (const std::string& v : values()) {
            ctxtVarSet(ctx, &slot, "v", v.c_str(), CTXT_VAR_REQUEST);
            rvqmTmplInstance(name, out, nullptr, nullptr, 0, 0, 0, nullptr, nullptr, 0, ctx, &cfg, nullptr, nullptr, 1);
        }
        // open_memstream promises a valid buf and len only after a flush or close, and leaves the
        // buffer for the caller to free.
        fclose(out);
        std::string page(buf, len);
        free(buf);
        return page;
    }
};

Engine& engine() {
    static Engine e;
    return e;
}

size_t totalBytes() {
    size_t n = 0;
    for (const std::string& v : values()) n += v.size();
    return n;
}

// Each line decodes back to its value, and holds nothing but unreserved bytes and escapes.
bool argPageHolds(const std::string& page) {
    size_t at = 0;
    char name[PARS_NAME_MAX + 1], value[PARS_VALUE_MAX + 1];
    for (const std::string& v : values()) {
        // A newline inside a value must arrive escaped: a raw one would end the line early and
        // fail the comparison.
        size_t end = page.find('\n', at);
        if (end == std::string::npos) return false;
        std::string pair = "v=" + page.substr(at, end - at);
        const char* next = nullptr;
        if (parsHtmlArgParse(pair.c_str(), name, value, &next) != 0 || v != value) return false;
        at = end + 1;
    }
    // Text left over after the last value counts as a failure too.
    return at == page.size();
}

void BM_ArgEscape(benchmark::State& state) {
    std::string page;
    for (auto _ : state) page = engine().pages("arg.html");
    if (!argPageHolds(page)) state.SkipWithError("a value did not come back from its $ARG text");
    // Counts the bytes of the values and not of the longer page, so that the rate compares with
    // that of the plain copy.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalBytes()));
    state.counters["page_bytes"] = double(page.size());
}

void BM_ArgPlainCopy(benchmark::State& state) {
    std::string page;
    for (auto _ : state) page = engine().pages("plain.html");
    std::string want;
    for (const std::string& v : values()) want += v + "\n";
    if (page != want) state.SkipWithError("the plain page is not the values");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalBytes()));
}

// The SQL text of one statement per value, written as the engine writes a value inside a
// literal (quote mode 1), against the same writes in mode 0.
std::string sqlTexts(int quote) {
    std::vector<char> buf(64 * 1024);
    std::string all;
    for (const std::string& v : values()) {
        int pos = 0;
        rvqmPrint(nullptr, 0, buf.data(), &pos, int(buf.size()), "select 1 from customer where name = '");
        // The value alone takes the quote mode; the two delimiting quotes go out in mode 0, or
        // they would be doubled as well. A value of 40 quotes grows to 80 bytes, which with the 37
        // before it and the one after stays far below the 64 KB.
        rvqmPrint(nullptr, quote, buf.data(), &pos, int(buf.size()), v.c_str());
        rvqmPrint(nullptr, 0, buf.data(), &pos, int(buf.size()), "'");
        all.append(buf.data(), size_t(pos));
        all += '\n';
    }
    return all;
}

// Each statement holds one literal, the value with its quotes doubled, and nothing after it.
bool quotedTextsHold(const std::string& all) {
    const std::string head = "select 1 from customer where name = '";
    size_t at = 0;
    for (const std::string& v : values()) {
        if (all.compare(at, head.size(), head) != 0) return false;
        at += head.size();
        std::string back;
        for (;;) {
            if (at >= all.size()) return false;
            // Pairs are taken from the left, so 'a''' reads as a, one quote, then the closing
            // quote.
            if (all[at] == '\'' && at + 1 < all.size() && all[at + 1] == '\'') back += '\'', at += 2;
            else if (all[at] == '\'') break;
            else back += all[at++];
        }
        // If the closing quote is the last byte, all[at + 1] is the terminating zero of
        // std::string, so a missing newline fails here without reading past the end.
        if (back != v || all[at + 1] != '\n') return false;
        at += 2;
    }
    return at == all.size();
}

void BM_QuoteDoubling(benchmark::State& state) {
    std::string all;
    for (auto _ : state) all = sqlTexts(1);
    if (!quotedTextsHold(all)) state.SkipWithError("a value left its literal");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalBytes()));
}

void BM_QuotePlainCopy(benchmark::State& state) {
    std::string all;
    for (auto _ : state) all = sqlTexts(0);
    std::string want;
    for (const std::string& v : values()) want += "select 1 from customer where name = '" + v + "'\n";
    if (all != want) state.SkipWithError("the plain texts are not the values");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(totalBytes()));
}

BENCHMARK(BM_ArgEscape)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArgPlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuoteDoubling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuotePlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace
