// Diameter and angular dimensions rebuilt from their stored records by the re-execution service,
// against computing their values alone from the same references; both runs are checked against
// the values and arrow points worked out here in long double.
#include "ba_cal.h"
#include "ba_cot.h"
#include "ba_sta.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ge_cotang.h"
#include "ge_cotdia.h"
#include "ge_cotval_bench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int NB = 10000;  // dimensions, half of them diameters, half angles

struct Cote {
    int kind, a, b, n;
    long double valeur, p1[2];
    double calcule;  // the value the baseline computed
    double px, py;   // the angle's position, as its record holds it
};

COTATION record(int kind)
{
    COTATION c;
    initialise_cotation(&c);
    c.type_cote_general = kind;
    c.type_cote_specif = c.type_cote_format = 0;
    c.nplan = 0;
    c.hautc = 2, c.ratiot = 1, c.anglet = c.inclint = 0;
    c.nb_car_ap = 3, c.norme = 0, c.flag_texte = 0, c.justif = 0, c.typcadre = 0;
    c.typfleche1 = c.typfleche2 = 2, c.tailfleche = 3, c.altitude = 0;
    c.flag_trait = 7;
    c.offset_attache = c.offset_ligne_cote = c.offset_retrait = 0;
    c.tl1 = c.tl2 = 0;
    c.prfx[0] = c.cotnom[0] = c.sufx[0] = 0;
    c.nom_font[0] = 0;
    c.dx = c.dy = 0;
    return c;
}

TRIPLET ref(int p)
{
    TRIPLET t;
    init_triplet(&t);
    t.p0 = p;
    return t;
}

struct Piece {
    bool ok = false;
    std::vector<Cote> cotes;
    Piece()
    {
        if (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0 || alloue_init(nullptr) != 0) {
            fprintf(stderr, "no allocator\n");
            return;
        }
        MAXELT_gen = 3 * NB + 16;
        if (!alloue_glo_elt()) {
            fprintf(stderr, "no element table\n");
            return;
        }
        for (int n = 0; n < 4; n++) aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
        for (int i = 0; i < NB; i++) {
            const double x = (i % 100) * 100.0, y = (i / 100) * 100.0;
            Cote k{i % 2 ? 22 : 21, 0, 0, 0, 0, {0, 0}, 0, 0, 0};
            COTATION c = record(k.kind);
            c.nb_triplets = k.kind == 21 ? 1 : 2;
            if (k.kind == 21) {
                const double r = 5 + (i % 17) * 1.5, a = (i % 23) * 0.27;
                k.a = element(6, {x + r, y, 0, x + r, y, 0, x, y, 0});
                c.t0 = ref(k.a);
                c.dou[0] = a;
                k.valeur = 2.0L * r;
                k.p1[0] = x - r * std::cos((long double)a), k.p1[1] = y - r * std::sin((long double)a);
            } else {
                // Two rays from (x, y) at t and t + w; the position between them at radius 20.
                const double t = (i % 29) * 0.2, w = 0.3 + (i % 11) * 0.2;
                k.a = element(2, {x, y, 0, x + 40 * std::cos(t), y + 40 * std::sin(t), 0});
                k.b = element(2, {x, y, 0, x + 40 * std::cos(t + w), y + 40 * std::sin(t + w), 0});
                c.typdef = 8033;
                c.t0 = ref(k.a), c.t1 = ref(k.b);
                c.dou[0] = t + w / 2, c.dou[1] = 20;
                k.px = x + 20 * std::cos(t + w / 2), k.py = y + 20 * std::sin(t + w / 2);
                c.nb_modif = 2, c.mod0 = 1, c.mod1 = -1;
                k.valeur = (long double)w * 180 / M_PI;
                k.p1[0] = x + 20 * std::cos((long double)t + w), k.p1[1] = y + 20 * std::sin((long double)t + w);
            }
            if (ecrit_cote(1, &c, &k.n) != 0) {
                fprintf(stderr, "dimension %d not stored\n", i);
                return;
            }
            cotes.push_back(k);
        }
        ok = true;
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

// Built drawings and computed values cleared, so that only the measured run can pass the check.
bool prepare(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no memory for the piece");
        return false;
    }
    for (Cote& k : piece().cotes) {
        k.calcule = -1;
        sup_spe(k.n);
    }
    return true;
}

void BM_DimensionsRebuiltFromTheirRecords(benchmark::State& state)
{
    if (!prepare(state)) return;
    for (auto _ : state)
        for (const Cote& k : piece().cotes)
            if (exec_cote(k.kind == 21 ? 491 : 499, k.n) != 0) {
                state.SkipWithError("a dimension was not rebuilt");
                return;
            }
    for (const Cote& k : piece().cotes) {
        double fca[6];
        unsigned char* ent;
        int ns, na, np;
        double *seg, *arc, *pnt, *reel;
        CH80* c80;
        CH20* c20;
        if (lit_fca_cote(k.n, fca, &ent, &ns, &seg, &na, &arc, &np, &pnt, &reel, &c80, &c20) != 0 || np < 11 ||
            std::fabs(std::atof(c80[0]) - (double)k.valeur) > 0.0005 + 1e-9 || std::fabs(pnt[12] - (double)k.p1[0]) > 1e-7 ||
            std::fabs(pnt[13] - (double)k.p1[1]) > 1e-7) {
            fprintf(stderr, "dimension %d: text [%s], wanted %.6Lf\n", k.n, np ? c80[0] : "", k.valeur);
            state.SkipWithError("a dimension is not what it should be");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

// The values alone from the same references and positions: the diameter of the circle, the
// angle of the arc between the lines.
void BM_ValuesAlone(benchmark::State& state)
{
    if (!prepare(state)) return;
    for (auto _ : state)
        for (Cote& k : piece().cotes) k.calcule = valeur_seule(k.kind, k.a, k.b, k.px, k.py);
    for (const Cote& k : piece().cotes)
        if (!proche(k.calcule, k.valeur)) {
            fprintf(stderr, "value of %d: %.9f, wanted %.9Lf\n", k.n, k.calcule, k.valeur);
            state.SkipWithError("a value is not what it should be");
            return;
        }
    state.SetItemsProcessed(state.iterations() * NB);
}

BENCHMARK(BM_DimensionsRebuiltFromTheirRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValuesAlone)->Unit(benchmark::kMillisecond);

}  // namespace
