// Re-execution of 10,000 texts from their history records (reading, attachment point, metrics
// in the vector font, canonical arrays) against reading their records alone; both check what
// they give against the texts as written.
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "ba_txt.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bdd.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int NB = 10000;

// The texts both benchmarks share, with two references taken at construction: attaches is computed
// here from the input, while formes is read back from the table after the first building.
struct Textes {
    bool ok = false;
    std::vector<int> elts;
    std::vector<double> attaches;  // 3 a text, as written
    std::vector<double> formes;    // the points of each rebuilt text, 9 a text
    Textes()
    {
        if (!gxbench::fenetre().ok) {
            fprintf(stderr, "no window\n");
            return;
        }
        // A table of its own: the other benchmarks' piece is done with.
        desalloue_bdd_dra();
        desalloue_glo_elt();
        // The capacity has to be set before the allocation that follows. Of the 16 entries beyond
        // the texts, the loop below takes 4.
        MAXELT_gen = NB + 16;
        if (!alloue_glo_elt()) {
            fprintf(stderr, "no element table\n");
            return;
        }
        for (int n = 0; n < 4; n++) aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        for (int i = 0; i < NB; i++) {
            TXT t{};
            t.type_texte = TXT_SIMPLE;
            t.typdef = TXT_TYPDEF_LIGNE + (i % 2);  // cartesian and polar
            t.nofo_exec = TXT_NOFO_EXEC;
            t.nb_triplet = 1;
            init_triplet(&t.t0);
            // For odd i these are a radius and an angle in degrees. With i = 101 the point is (8,
            // 4, 0.5), so the attachment expected is (8 cos 4°, 8 sin 4°, 0.5), about (7.981,
            // 0.558, 0.5). With i = 102 the values (15, 4, 0.5) are kept as they are.
            t.t0.pt[0] = (i % 100) * 7.0 + 1, t.t0.pt[1] = (i / 100) * 3.0 + 1, t.t0.pt[2] = 0.5;
            t.hautc = 2, t.ratiot = 0.8, t.anglet = 0.01 * (i % 60), t.mod_attache = 1 + i % 9;
            char s[32];
            snprintf(s, sizeof s, "TEXT %d", i);
            t.len_texte = int(strlen(s)) + 1;
            t.texte = s;
            int n = -1;
            if (ecrit_texte(1, &t, &n) != 0 || exec_texte(492, n) != 0) {
                fprintf(stderr, "text %d not written\n", i);
                return;
            }
            elts.push_back(n);
            const double* p = t.t0.pt;
            const double a = p[1] * M_PI / 180;
            if (i % 2)
                attaches.insert(attaches.end(), {p[0] * std::cos(a), p[0] * std::sin(a), p[2]});
            else
                attaches.insert(attaches.end(), {p[0], p[1], p[2]});
        }
        formes = points();
        ok = true;
    }
    // Gathers three points of three doubles from each text, in the order of elts. One text with
    // fewer points empties the whole result.
    std::vector<double> points() const
    {
        std::vector<double> v;
        for (int n : elts) {
            double fca[9];
            int nb = 0, nr = 0, np = 0;
            unsigned char* b = nullptr;
            double *r = nullptr, *p = nullptr;
            lit_fca_texte(n, fca, &nb, &b, &nr, &r, &np, &p);
            if (!p || np < 3) return {};
            v.insert(v.end(), p, p + 9);
        }
        return v;
    }
};

Textes& textes()
{
    static Textes t;
    return t;
}

void BM_TextsReexecutedFromTheirHistory(benchmark::State& state)
{
    Textes& t = textes();
    if (!t.ok) {
        state.SkipWithError("no texts");
        return;
    }
    for (auto _ : state) {
        int erreurs = 0;
        // Failures are counted over the whole set and looked at once per iteration.
        for (int n : t.elts) erreurs += exec_texte(492, n) != 0;
        if (erreurs) {
            state.SkipWithError("a text was not rebuilt");
            return;
        }
    }
    // Checked after the timed loop, on the state the last iteration left. The comparison is exact,
    // since the same record has to give the same doubles again.
    if (t.points() != t.formes) state.SkipWithError("a rebuilt text differs from its first building");
    state.SetItemsProcessed(state.iterations() * NB);
}

// The records alone: the history read and the attachment point computed, nothing built.
void BM_TextRecordsReadAlone(benchmark::State& state)
{
    Textes& t = textes();
    if (!t.ok) {
        state.SkipWithError("no texts");
        return;
    }
    for (auto _ : state) {
        for (size_t i = 0; i < t.elts.size(); i++) {
            TXT x{};
            ELT_TEXTE e;
            const int r = lit_histo_texte(t.elts[i], &x, &e);
            // The reader hands over a text buffer that the caller must free with its length. This
            // is done before the result is examined, so a failed read releases it too; x starts
            // zeroed, so a length of 0 means nothing to free.
            if (x.len_texte) freeC(x.texte, unsigned(x.len_texte));
            bool faux = r != 0;
            // A tolerance is needed here because the polar points were converted separately in the
            // constructor and may round differently. This comparison is inside the timed loop.
            for (int k = 0; k < 3; k++) faux |= std::fabs(e.ptproj[k] - t.attaches[3 * i + size_t(k)]) > 1e-9;
            if (faux) {
                state.SkipWithError("a record reads back otherwise");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

BENCHMARK(BM_TextsReexecutedFromTheirHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextRecordsReadAlone)->Unit(benchmark::kMillisecond);

}  // namespace
