// A bounded fuzz loop over the scanner and the parser: mutated templates must never crash,
// leak or loop, whatever their errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "gwtest.h"
#include "rvqm.h"

namespace {

class GwFuzz : public gwtest::Engine {};

const char* const kSeeds[] = {
    "<HTML><BODY>$(a) $ARG(b) $REQ(c)</BODY></HTML>",
    "<QX-IF ($(n) > 1 && !$(m))>yes<QX-ELSE>no</QX-IF>",
    "<QX-SWITCH ($(v))><QX-CASE [1 .. 5], 'c', \"s\", VOID>r</QX-CASE><QX-CASE DEFAULT>d</QX-CASE></QX-SWITCH>",
    "<QX-WHILE ($(i) < 5)><QX-EXPR ($(i)++)>$(i)</QX-WHILE>",
    "<QX-EXPR ($(a) = round(3.14159, 2) + substr(\"abc\", -2, 1) * lpad(7, 3, '0'))>",
    "<QX-INLINE \"frag.txt\" NO TAG NUM MIN=1 MAX=3><QX-CONTENT-TYPE (\"text/plain\")>",
    "<QX-SELECT><QX-SQL-STMT>select '$(x)'</QX-SQL-STMT><QX-INTO $(a),$(b)><QX-ROW-MAX (3)>"
    "<QX-DATA>$(a)</QX-DATA><QX-NEXT>n</QX-NEXT></QX-SELECT>",
    "<QX-PROC><QX-PROC-CALL $(r) INT \"p\" ($(a) OUT CHAR, 2 IN OUT DATE)><QX-BEGIN-TRANS T></QX-PROC>",
    "<QX-CALL><QX-APPLICATION (\"b\")><QX-TEMPLATE (\"t\")><QX-CONTEXT $(c)><QX-NO-WAIT (1)></QX-CALL>",
    "/* comment */ text < / body> \"str\\\" \" '\\n' 0x1F .5 $inline(x)",
};

const char* const kTokens[] = {
    "<QX-IF (", "</QX-IF>", "<QX-ELSE>", "<QX-SWITCH (", "<QX-CASE ", "</QX-CASE>", "</QX-SWITCH>", "<QX-WHILE (",
    "</QX-WHILE>", "<QX-EXPR (", ")>", ">", "(", ")", "$(", "$(a)", "\"", "'", "/*", "*/", "[", "..", "]", "*", ",",
    "<QX-SELECT>", "</QX-SELECT>", "<QX-SQL-STMT>", "</QX-SQL-STMT>", "<QX-INTO ", "<QX-PROC-CALL ", "? 1 : 2",
    "++", "--", "+=", "%", "/ 0", "(CHAR *)", "strlen(", "trim(", "round(", "\\", "\n", "\r", "\xff", "</BODY",
    "<QX-INLINE ", " NO TAG", " MIN=", "<QX-DDL>", "</QX-DDL>", "<QX-COMMIT>", "VOID", "DEFAULT", "-",
};

std::string mutate(std::mt19937& rng, std::string s) {
    int edits = 1 + int(rng() % 6);
    for (int e = 0; e < edits; ++e) {
        size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 5) {
        case 0: s.insert(at, kTokens[rng() % std::size(kTokens)]); break;
        case 1:
            if (at < s.size()) s.erase(at, 1 + rng() % 8);
            break;
        case 2:
            if (at < s.size()) s[at] = char(rng() % 256);
            break;
        case 3: s.insert(at, kSeeds[rng() % std::size(kSeeds)]); break;
        default:
            if (at < s.size()) s.resize(at);
            break;
        }
    }
    return s;
}

bool harmless(const std::string& s) {
    std::string l = s;
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* w : {"unlink", "rmdir", "mkdir", "fopen", "fputs", "include"})
        if (l.find(w) != std::string::npos) return false;
    return true;
}

TEST_F(GwFuzz, MutatedTemplatesParseAndRunSafely) {
    configure("max_iteration 20\n");
    tmpl("frag.txt", "line <1>\nline $INLINE(m)2\n");
    // GATEWAY_FUZZ_SEED picks another sequence of mutations.
    const char* seed = getenv("GATEWAY_FUZZ_SEED");
    std::mt19937 rng(seed ? uint32_t(strtoul(seed, nullptr, 10)) : 20661u);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int runs = 0;
    // At least 300 runs however loaded the machine is, then as many as 3 s allow.
    while ((runs < 300 || std::chrono::steady_clock::now() < until) && runs < 20000) {
        std::string text = mutate(rng, kSeeds[rng() % std::size(kSeeds)]);
        tmpl("f.html", text);
        std::filesystem::last_write_time(dir_.path() / "tmpl/f.html",
                                         std::filesystem::file_time_type::clock::now() + std::chrono::hours(runs + 1));
        char* page = nullptr;
        size_t len = 0;
        FILE* out = open_memstream(&page, &len);
        rvqmTmplInstance("f.html", out, nullptr, nullptr, 0, 0, 0, nullptr, nullptr, 0, ctx_, &cfg_, nullptr, nullptr,
                         harmless(text) ? 1 : 0);
        fclose(out);
        free(page);
        ctxtTempVarsDel(ctx_);
        ++runs;
    }
    EXPECT_GT(runs, 100);
}

}  // namespace
