// A spreadsheet of 16 rows of 16 number cells refilled from its table, against raw
// XmTextSetString of the same texts on the same 256 text fields. Both check afterwards that every
// field holds the text of the last values.
#include "gx_bench.h"

#include <benchmark/benchmark.h>

#include <Xm/Text.h>
#include <Xm/TextF.h>

#include "ba_sta.h"
#include "zvtest.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

using gxbench::fenetre;

constexpr int N = 16;

// The sheet both benchmarks fill. It owns the temporary directory for as long as it lives, and ok
// stays false if any step of the constructor gives up early.
struct Feuille {
    std::unique_ptr<zvtest::TempDir> dir;
    bool ok = false;
    Feuille()
    {
        if (!fenetre().ok) return;
        dir = std::make_unique<zvtest::TempDir>();
        std::string s = "DEBUT\n|TITRE|0|Bench|\n|TAILLE|16|70|\n";
        // One line per column: k = 1 gives |ISTATE|1|0|0|C1|4|.
        for (int k = 1; k <= N; ++k) s += "|ISTATE|" + std::to_string(k) + "|0|0|C" + std::to_string(k) + "|4|\n";
        dir->write("PAN_TABL.DAT", s + "FIN\n");
        snprintf(sstate[15], LONG_SSTATE, "%s", dir->path().c_str());
        int cols[N];
        // Columns are numbered from 1, matching the ISTATE lines written above.
        for (int k = 0; k < N; ++k) cols[k] = k + 1;
        if (alloue_bdd_tableur() != 0 || tbl_alloue_tableur(0, N, N, cols, 0, nullptr) != 0) return;
        tbl_affiche_fenetre_tableur(nullptr);
        grx_flush_tous_evenements();
        ok = tbl_tableur_ouvert(0) == 1;
    }
    // Fields are stored row by row: with 16 columns, row 2, column 3 is entry 35.
    Widget champ(int m, int k) const
    {
        return grx_recup_objet_bout(Taffiche[0].tbou_champ[m * Taffiche[0].nb_col + k]);
    }
};

Feuille& feuille()
{
    static Feuille f;
    return f;
}

// Each round adds 7 to every cell, so no cell keeps its text from one round to the next. Within a
// round the 256 values are distinct, which exposes swapped cells: round 1 runs from -93 to 162.
int valeur(int tour, int m, int k) { return tour * 7 + m * N + k - 100; }

// Every field holds the text of the values of that round.
bool verifie(int tour)
{
    for (int m = 0; m < N; ++m)
        for (int k = 0; k < N; ++k) {
            // XmTextFieldGetString returns a copy that the caller must free, so it is released
            // before the early return.
            char* t = XmTextFieldGetString(feuille().champ(m, k));
            bool egal = t && std::to_string(valeur(tour, m, k)) == t;
            XtFree(t);
            if (!egal) return false;
        }
    return true;
}

void BM_refill_256_cells(benchmark::State& state)
{
    if (!feuille().ok) { state.SkipWithError("no spreadsheet window"); return; }
    // After the loop this holds the last round written, which is the one verifie recomputes.
    int tour = 0;
    for (auto _ : state) {
        ++tour;
        // Storing the values is part of the timed work, as formatting them is in the raw
        // benchmark.
        for (int m = 0; m < N; ++m)
            for (int k = 0; k < N; ++k) Tableur[0].lig[m].cha[k].ival = valeur(tour, m, k);
        tbl_rempli_tableur(0);
    }
    if (!verifie(tour)) state.SkipWithError("a cell does not show its value");
    state.counters["cells"] = N * N;
}
BENCHMARK(BM_refill_256_cells)->Unit(benchmark::kMicrosecond);

void BM_raw_XmTextSetString_256(benchmark::State& state)
{
    if (!feuille().ok) { state.SkipWithError("no spreadsheet window"); return; }
    // The first round is 1001, whose first cell is 1001 * 7 - 100 = 6907.
    int tour = 1000;
    for (auto _ : state) {
        ++tour;
        for (int m = 0; m < N; ++m)
            for (int k = 0; k < N; ++k) {
                char t[32];
                snprintf(t, sizeof t, "%d", valeur(tour, m, k));
                XmTextSetString(feuille().champ(m, k), t);
            }
    }
    if (!verifie(tour)) state.SkipWithError("a field does not hold its text");
    state.counters["cells"] = N * N;
}
BENCHMARK(BM_raw_XmTextSetString_256)->Unit(benchmark::kMicrosecond);

}  // namespace
