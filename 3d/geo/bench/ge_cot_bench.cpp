// Linear dimensions rebuilt from their history records (exec_cote: references, construction,
// text and storage of the drawing), against the bare measures of the same point pairs; both runs
// are checked against values computed here in long double.
#include "ba_cal.h"
#include "ba_cot.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bd_loc.h"
#include "bdd.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Prepares 10000 point pairs with a stored dimension record for each, then times rebuilding the
// drawings through exec_cote and, separately, computing the bare value and line ends. The Piece
// constructor stores the records without building them and keeps the expected results in each
// Cote. The rebuild is checked by reading every drawing back, the bare measures by comparing the
// results left in mesures. Both checks go through juste after the timed loop, and both benchmarks
// share one Piece.
constexpr int NB = 10000;  // dimensions, two point elements each

// n is the dimension element and a, b its two points. specif 0 measures along the line joining the
// points, 1 along the x axis. dist is the offset of the dimension line, whose ends are (x3, y3)
// and (x4, y4).
struct Cote {
    int n, a, b, specif;
    double dist;
    long double valeur, x3, y3, x4, y4;
};

struct Mesure {
    double valeur, x3, y3, x4, y4;
};

struct Piece {
    bool ok = false;
    std::vector<Cote> cotes;
    std::vector<Mesure> mesures;
    // mkdtemp overwrites the six trailing X in place, so this has to be a writable array.
    char rep[64] = "/tmp/zvcotXXXXXX";
    Piece()
    {
        if (!mkdtemp(rep) || alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0 || alloue_init(nullptr) != 0) {
            fprintf(stderr, "no allocator\n");
            return;
        }
        // Three elements per dimension: its two points and the dimension itself.
        if (!gxbench::table_elements(3 * NB))
            return;
        snprintf(sstate[33], LONG_SSTATE, "%s", rep);
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
        for (int i = 0; i < NB; i++) {
            const double x = (i % 100) * 100.0, y = (i / 100) * 50.0;
            // The points are at least 10 apart in x, so the length divided by below is never zero.
            const double pa[3] = {x, y, 0}, pb[3] = {x + 10 + i % 37, y + i % 11, 0};
            // Braced initialisers are evaluated left to right, so the element of pa is created
            // before that of pb. Even i get specif 0 and odd i get 1.
            Cote c{0, element(pa), element(pb), i % 2, 5.0 + i % 7, 0, 0, 0, 0, 0};
            long double ux = 1, uy = 0;
            if (c.specif == 0) {
                const long double dx = pb[0] - pa[0], dy = pb[1] - pa[1], l = std::sqrt(dx * dx + dy * dy);
                ux = dx / l, uy = dy / l;
            }
            // The value is the projection of pb - pa on the unit direction u, and the line is
            // shifted by dist along (-uy, ux), to the left of u. For i = 3 the points are (300, 0)
            // and (313, 3), u is (1, 0) and dist is 8, so the value is 13 and the ends are (300,
            // 8) and (313, 8).
            c.valeur = (pb[0] - pa[0]) * ux + (pb[1] - pa[1]) * uy;
            c.x3 = pa[0] - c.dist * uy, c.y3 = pa[1] + c.dist * ux;
            c.x4 = c.x3 + c.valeur * ux, c.y4 = c.y3 + c.valeur * uy;
            COTATION r;
            initialise_cotation(&r);
            r.type_cote_general = 20;
            r.type_cote_specif = c.specif;
            r.type_cote_format = 0;
            r.typdef = 7922;
            r.nofo_exec = 420;
            r.nplan = 0;
            r.nb_triplets = 2;
            r.t0.p0 = c.a, r.t1.p0 = c.b;
            r.flag_trait = 1 | 2 | 4;
            r.offset_attache = 1, r.offset_ligne_cote = 2, r.offset_retrait = 0;
            r.nb_double = 2;
            r.dou[0] = c.dist, r.dou[1] = 0;
            r.tailfleche = 3, r.typfleche1 = r.typfleche2 = 2;
            r.justif = 0, r.dx = r.dy = 0;
            r.norme = 0, r.nb_car_ap = 2, r.flag_texte = 0;
            // The prefix is left empty because the check parses the text with atof, which needs
            // the number to come first.
            r.prfx[0] = r.cotnom[0] = r.sufx[0] = 0;
            r.tl1 = r.tl2 = 0;
            r.hautc = 2, r.ratiot = 1, r.anglet = 0, r.inclint = 0;
            snprintf(r.nom_font, 80, "%s", "ISO.ASC");
            r.typcadre = 0;
            if (ecrit_cote(1, &r, &c.n) != 0) {
                fprintf(stderr, "no room for dimension %d\n", i);
                return;
            }
            cotes.push_back(c);
        }
        // Sized here so that the timed baseline writes into existing slots and never allocates.
        mesures.resize(cotes.size());
        if (ouvre_bdd_dra() != 0) {
            fprintf(stderr, "no display cache\n");
            return;
        }
        ok = true;
    }
    // Piece is a function static, so the temporary directory is removed at program exit, after
    // both benchmarks.
    ~Piece() { std::system((std::string("rm -rf ") + rep).c_str()); }
    static int element(const double* f)
    {
        const int n = aj_bdd_elt();
        e_type(1, n);
        e_plan(0, n);
        e_tabfca(3, 1, f, n);
        e_exis(n);
        e_stock(n);
        return n;
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

bool proche(double v, long double w, double tol) { return std::fabs(v - (double)w) <= tol * (1 + std::fabs((double)w)); }

// The value has its own tolerance because one caller reads it from rounded text and the other has
// it in full precision; the line ends use 1e-9 in both cases.
bool juste(const Cote& c, double valeur, double x3, double y3, double x4, double y4, double tol_valeur)
{
    return proche(valeur, c.valeur, tol_valeur) && proche(x3, c.x3, 1e-9) && proche(y3, c.y3, 1e-9) &&
           proche(x4, c.x4, 1e-9) && proche(y4, c.y4, 1e-9);
}

void BM_ReexecutionOfLinearDimensions(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no memory for the piece");
        return;
    }
    for (auto _ : state)
        for (const Cote& c : piece().cotes)
            if (exec_cote(420, c.n) != 0) {
                state.SkipWithError("a re-execution failed");
                return;
            }
    // Each built drawing: its arrow tips and its value text (two decimals).
    for (const Cote& c : piece().cotes) {
        double fca[6], *seg, *arc, *pnt, *reel;
        unsigned char* ent;
        int ns, na, np;
        CH80* t80;
        CH20* t20;
        // The read must succeed before its pointers are used, hence the order of the tests. proche
        // multiplies the tolerance by 1 + value, so dividing by the same factor leaves an absolute
        // 0.0051, just over half of the last decimal. For i = 2 the length 12.1655 is written
        // 12.17, which is 0.0045 off and passes.
        if (lit_fca_cote(c.n, fca, &ent, &ns, &seg, &na, &arc, &np, &pnt, &reel, &t80, &t20) != 0 || np != 11 ||
            !juste(c, std::atof(t80[0]), pnt[12], pnt[13], pnt[14], pnt[15], 0.0051 / (1 + (double)c.valeur))) {
            fprintf(stderr, "dimension %d is not what it should be\n", c.n);
            state.SkipWithError("a dimension is not what it should be");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

// The bare measures: the two points read, the value and the ends of the dimension line.
void BM_BareMeasures(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no memory for the piece");
        return;
    }
    Piece& p = piece();
    for (auto _ : state)
        for (size_t i = 0; i < p.cotes.size(); i++) {
            const Cote& c = p.cotes[i];
            double a[3], b[3];
            int32_t nb = 1;
            l_tabfca(3, &nb, a, c.a);
            nb = 1;
            l_tabfca(3, &nb, b, c.b);
            double ux = 1, uy = 0;
            if (c.specif == 0) {
                const double l = std::hypot(b[0] - a[0], b[1] - a[1]);
                ux = (b[0] - a[0]) / l, uy = (b[1] - a[1]) / l;
            }
            Mesure& m = p.mesures[i];
            m.valeur = (b[0] - a[0]) * ux + (b[1] - a[1]) * uy;
            m.x3 = a[0] - c.dist * uy, m.y3 = a[1] + c.dist * ux;
            m.x4 = m.x3 + m.valeur * ux, m.y4 = m.y3 + m.valeur * uy;
            // Keeps the compiler from dropping the computation, whose results are not read inside
            // the loop.
            benchmark::DoNotOptimize(m);
        }
    // Every iteration overwrites the same slots, so this checks the values left by the last one.
    for (size_t i = 0; i < p.cotes.size(); i++) {
        const Mesure& m = p.mesures[i];
        if (!juste(p.cotes[i], m.valeur, m.x3, m.y3, m.x4, m.y4, 1e-12)) {
            state.SkipWithError("a measure is not what it should be");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

BENCHMARK(BM_ReexecutionOfLinearDimensions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareMeasures)->Unit(benchmark::kMillisecond);

}  // namespace
