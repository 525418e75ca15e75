// A plot of 100,000 segments of four colours to a plot file: the plot command drawing them pen
// by pen through the equivalence table, against one pass over the same elements to the same
// device; each reads its plot file back and counts the strokes and their pens.
#include "x11_xt.h"

#include "ba_att.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_plt.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bdd.h"
#include "gr_plt.h"
#include "io_dev.h"
#include "zvgfx.h"
#include "zvtest.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
// A multiple of four, so handing out the colours by i % 4 gives each of them exactly 25,000
// segments, the NB / 4 that verifie() demands of pens 1 to 4.
constexpr int NB = 100000;
// Colours a plot draws: 4 is the started program's neutral colour, which it leaves out.
constexpr int COULEURS[4] = {3, 5, 6, 9};

// The state both benchmarks share: elements, window, plotter settings and a temporary directory.
// ok turns true only at the end of the constructor, so a step that fails and returns early leaves
// it false and the benchmarks skip themselves.
struct Piece {
    bool ok = false;
    std::string dossier;
    Piece()
    {
        gxbench::Fenetre& f = gxbench::fenetre();
        if (!f.ok) return;
        if (!gxbench::table_elements(NB))
            return;
        for (int i = 0; i < NB; i++) {
            // Segment i is a diameter through (500, 500) with a half length of 100 to 399, so it
            // stays within 101..899 on both axes and inside the 0..1000 extent set further down.
            const double a = 2 * M_PI * i / NB, r = 100 + i % 300;
            double s[6] = {500 - r * std::cos(a), 500 - r * std::sin(a), 0, 500 + r * std::cos(a), 500 + r * std::sin(a), 0};
            const int seg = aj_bdd_elt();
            e_type(2, seg);
            e_tabfca(3, 2, s, seg);
            e_color(COULEURS[i % 4], seg);
            e_trait(1, seg);
            e_exis(seg);
        }
        if (ouvre_bdd_dra() != 0) return;
        traite_bdd_dra(0, dernier_elt());
        const int w = f.n;
        // ordfen starts as the identity over -7..17 and entry 1 is then given the bench's window;
        // run afterwards, this loop would undo that.
        for (int k = -7; k <= 17; k++) ordfen[k] = k;
        istate[IS_NB_FENETRES] = 1;
        ordfen[1] = w;
        istate[IS_FENETRE_ACTIVE] = w;
        istate[IS_MODE_FENETRE_UNIQUE] = 0;
        indfen[w] = 0;
        bd[w] = indice_passerelle_bdd();
        np[w] = bp[w] = bc[w] = bn[w] = bt[w] = 0;
        bf[w] = gl[w] = 1;
        gi[w] = di[w] = cl[w] = 0;
        bstate[BS_AXES_ORIGINE_PLANS] = 0;
        gxbench::montre_tout(w);
        select_fenetre(w);
        setscale(0, 1000, 0, 1000);
        // A plotter of 420 x 297 mm at 40 steps a millimetre, writing to a temporary plot file.
        plot = PLOTTER{};
        plot.language = LANG_HPGL2;
        // In steps: 420 x 40 = 16800 and 297 x 40 = 11880.
        plot.dim[2] = 16800;
        plot.dim[3] = 11880;
        plot.pas = 25;
        plot.nbpen = 8;
        istate[IS_COULEURS_PERIPHERIQUE] = 8;
        bstate[BS_SORTIE_TRACEUR] = 1;
        istate[IS_PORT_TRACEUR] = 0;
        istate[IS_OUVERTURE_TRACEUR] = 16;
        istate[IS_ECHELLE_NUMERATEUR] = istate[IS_ECHELLE_DENOMINATEUR] = 1;
        rstate[RS_COEF_UNITE] = 1;
        bstate[BS_CADRE_SORTIE] = 0;
        char modele[] = "/tmp/zvplotbenchXXXXXX";
        // mkdtemp writes the final name over the X's, hence the writable array. dossier is set
        // only once this has succeeded, so the destructor never removes a directory that was not
        // made here.
        if (!mkdtemp(modele)) return;
        dossier = modele;
        snprintf(sstate[48], LONG_SSTATE, "%s", dossier.c_str());
        setenv("ZZCUR", "/tmp", 1);
        // Colour k to pen k + 1.
        desalloue_equivalences_plotter();
        tab_textures_traceur = static_cast<TEXTURE_TRACEUR*>(mallocC(4 * unsigned(sizeof(TEXTURE_TRACEUR))));
        if (!tab_textures_traceur) return;
        // Colour 3 goes to pen 1, 5 to pen 2, 6 to pen 3 and 9 to pen 4; verifie() relies on these
        // pens being 1 to 4.
        for (int k = 0; k < 4; ++k) tab_textures_traceur[k] = {0, COULEURS[k], 1, k + 1, 1};
        nb_textures_traceur = 4;
        // The frame is smaller than the drawing, but every segment passes through its centre (500,
        // 500), so each has a part inside it and the expected count stays NB.
        const double cadre[4] = {290, 350.5, 710, 649.5};
        affecte_cadre_traceur(w, cadre);
        ok = true;
    }
    ~Piece()
    {
        if (!dossier.empty()) fs::remove_all(dossier);
    }
};

// Built on the first call, before the timed loop of whichever benchmark runs first, and destroyed
// at program exit, which removes the directory.
Piece& piece()
{
    static Piece p;
    return p;
}

// The strokes of the plot file by pen (pen down runs), and the file removed.
std::map<int, int> traits_du_plot(benchmark::State& state)
{
    std::map<int, int> parPlume;
    std::vector<fs::path> f;
    for (const auto& e : fs::directory_iterator(piece().dossier)) f.push_back(e.path());
    // Each check removes the file it has read, so exactly one must be there after a plot; with
    // none or several, the strokes could not be tied to the run just timed.
    if (f.size() != 1) {
        state.SkipWithError("not one plot file");
        return parPlume;
    }
    const std::string h = zvtest::read_file(f[0]);
    fs::remove(f[0]);
    int plume = 0;
    bool bas = false;
    // Reading starts at the first "IN", passing over whatever precedes it. Without one the loop
    // does not run and the empty map gives a total of 0.
    for (size_t k = h.find("IN"); k != std::string::npos && k + 1 < h.size(); ++k) {
        if (h[k] < 'A' || h[k] > 'Z' || h[k + 1] < 'A' || h[k + 1] > 'Z') continue;
        const std::string op = h.substr(k, 2);
        if (op == "SP") {
            plume = std::atoi(h.c_str() + k + 2);
            bas = false;
        } else if (op == "PU") {
            bas = false;
        } else if (op == "PD" && !bas) {
            // A further PD with no PU or SP in between continues the same stroke: PU, PD, PD
            // counts as one.
            bas = true;
            ++parPlume[plume];
        }
        // Steps over the second letter of the pair, so "INSP1" is read as IN and SP, without a
        // false NS between them.
        ++k;
    }
    return parPlume;
}

// Every segment drawn once; pen by pen, each in the pen of its colour.
bool verifie(benchmark::State& state, bool equivalences)
{
    const std::map<int, int> p = traits_du_plot(state);
    int total = 0;
    for (const auto& [plume, n] : p) total += n;
    if (total != NB) {
        state.SkipWithError(("the plot holds " + std::to_string(total) + " strokes").c_str());
        return false;
    }
    // The single pass runs with the equivalence table off, so there the total alone is checked and
    // the pens are left open.
    if (equivalences)
        for (int k = 1; k <= 4; ++k)
            if (p.count(k) == 0 || p.at(k) != NB / 4) {
            {
                std::string m = "a pen did not draw its quarter of the segments:";
                for (const auto& [plume, n] : p) m += " pen " + std::to_string(plume) + " " + std::to_string(n);
                state.SkipWithError(m.c_str());
                return false;
            }
            }
    return true;
}

void BM_PlotPenByPen(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no X server or no memory for the piece");
        return;
    }
    bstate[BS_TEXTURES_TRACEUR] = 1;
    for (auto _ : state) {
        moniteurtraceur(82, 0);
        state.PauseTiming();
        // The read-back runs with the timer stopped. A failed check has already reported its
        // error, so the loop is left without restarting the timer.
        if (!verifie(state, true)) break;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

// The same window, frame and device, the elements drawn in one pass.
void BM_PlotOnePass(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no X server or no memory for the piece");
        return;
    }
    bstate[BS_TEXTURES_TRACEUR] = 0;
    const int w = gxbench::fenetre().n;
    double cadre[4];
    recup_cadre_traceur(cadre);
    for (auto _ : state) {
        select_fenetre(w);
        const int periph = OpenPeriphe(GetCurrentOutputType());
        if (periph <= 0) {
            state.SkipWithError("the plot file could not be opened");
            break;
        }
        int xg, yb, xd, yh;
        double x0, x1, y0, y1;
        // The window's own scale is saved before the plotter's replaces it, and put back after the
        // window is selected again; otherwise the next iteration would start from the plot's
        // scale.
        sauve_param_nof(&xg, &yb, &xd, &yh, &x0, &x1, &y0, &y1);
        init_grafix(periph);
        // The frame was given as 290, 350.5, 710, 649.5, two corners; the index order 0, 2, 1, 3
        // passes both x bounds first, then both y bounds.
        echelle_periphe(2, w, cadre[0], cadre[2], cadre[1], cadre[3]);
        plall_c(w, 1);
        select_fenetre(w);
        restitue_param_nof(xg, yb, xd, yh, x0, x1, y0, y1);
        init_grafix(1);
        // Closed before verifie() reads the file back, and inside the timed part, so the cost of
        // finishing the output is counted.
        ClosePeriphe(periph);
        state.PauseTiming();
        if (!verifie(state, false)) break;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

BENCHMARK(BM_PlotPenByPen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotOnePass)->Unit(benchmark::kMillisecond);

}  // namespace
