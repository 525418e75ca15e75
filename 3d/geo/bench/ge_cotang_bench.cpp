// Angular and diameter dimensions built as their commands build them: the dialogue record from
// the picked references and position, the history values, the element written and rebuilt;
// against computing their values alone from the same references and positions. Both runs are
// checked against the values and arrow points worked out here in long double.
#include "ba_cal.h"
#include "ba_cot.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_olg.h"
#include "bdd.h"
#include "ge_cotang.h"
#include "ge_cotdia.h"
#include "ge_cotval_bench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int NB = 10000;  // dimensions, half of them diameters, half angles

struct Cas {
    int kind, a, b;
    double px, py;  // the picked position
    long double valeur, p1[2];
    int n;           // the element written by the measured run
    double calcule;  // the value the baseline computed
};

// The panels as a user leaves them: text 2 high, three decimals, decimal degrees, the lines and
// arrows drawn, no text offset; diameters.
void reglages()
{
    rstate[RS_COEF_UNITE] = rstate[RS_COEF_DIMENSION] = 1;
    rstate[RS_HAUTEUR_TEXTE_COTE] = 2, rstate[RS_RAPPORT_TEXTE_COTE] = 1, rstate[RS_DECALAGE_TEXTE_COTE] = 0, rstate[RS_TAILLE_FLECHE_COTE] = 3;
    istate[IS_DECIMALES_COTE] = 3, istate[IS_NORME_COTE] = 1;
    istate[IS_DIAMETRE_OU_RAYON_COTE] = 2, istate[IS_FORMAT_COTE_ANGULAIRE] = istate[IS_GENRE_COTE_ANGULAIRE] = 1;
    bstate[BS_COTE_TRAIT_BIT4] = bstate[BS_COTE_TRAIT_BIT1] = bstate[BS_COTE_TRAIT_BIT2] = 1;
    bstate[BS_SUITE] = bstate[BS_SERIEPARALLEL] = bstate[BS_COTE_RAYON_CONGE] = 0;
}

struct Piece {
    bool ok = false;
    std::vector<Cas> cas;
    Piece()
    {
        if (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0 || alloue_init(nullptr) != 0) {
            fprintf(stderr, "no allocator\n");
            return;
        }
        MAXELT_gen = 6 * NB + 16;
        // The command reads its references through the element buffer.
        if (!alloue_glo_elt() || !alloc_buf_elt()) {
            fprintf(stderr, "no element table\n");
            return;
        }
        for (int n = 0; n < 12; n++) aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        reglages();
        for (int i = 0; i < NB; i++) {
            const double x = (i % 100) * 100.0, y = (i / 100) * 100.0;
            Cas k{i % 2 ? 22 : 21, 0, 0, 0, 0, 0, {0, 0}, 0, 0};
            if (k.kind == 21) {
                // A circle, the position right of its centre, outside it.
                const double r = 5 + (i % 17) * 1.5, a = -1.2 + (i % 23) * 0.1, d = r + 3 + i % 5;
                k.a = element(6, {x + r, y, 0, x + r, y, 0, x, y, 0});
                k.px = x + d * std::cos(a), k.py = y + d * std::sin(a);
                k.valeur = 2.0L * r;
                k.p1[0] = x - r * std::cos((long double)a), k.p1[1] = y - r * std::sin((long double)a);
            } else {
                // Two rays from (x, y) at t and t + w; the position between them at radius 20.
                const double t = (i % 29) * 0.2, w = 0.3 + (i % 11) * 0.2;
                k.a = element(2, {x, y, 0, x + 40 * std::cos(t), y + 40 * std::sin(t), 0});
                k.b = element(2, {x, y, 0, x + 40 * std::cos(t + w), y + 40 * std::sin(t + w), 0});
                k.px = x + 20 * std::cos(t + w / 2), k.py = y + 20 * std::sin(t + w / 2);
                k.valeur = (long double)w * 180 / M_PI;
                k.p1[0] = x + 20 * std::cos((long double)t + w), k.p1[1] = y + 20 * std::sin((long double)t + w);
            }
            cas.push_back(k);
        }
        ok = true;
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

bool prepare(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no memory for the piece");
        return false;
    }
    reglages();
    for (Cas& k : piece().cas) k.calcule = -1, k.n = -1;
    return true;
}

void position(ELT_COTATION& e, double x, double y)
{
    initialise_elt_cotation(&e);
    e.typdef = 0;
    e.nplan = 0;
    e.trip.pt[0] = x, e.trip.pt[1] = y, e.trip.pt[2] = 0;
}

void ligne(ELT_COTATION& e, int n)
{
    initialise_elt_cotation(&e);
    e.typdef = 3;
    e.nplan = 0;
    e.trip.p0 = n;
}

// What the command does once the picks are in: the history values from the dialogue record,
// the element written and rebuilt. The element, or -1.
int construit(const Cas& k)
{
    COTATION* scot = nullptr;
    int nofo = 0, r = 0;
    COTATION_DIAM_CONGE d;
    COTATION_ANGLE g;
    if (k.kind == 21) {
        nofo = 425;
        initialise_cote_diam_conge(nofo, MAXELT_gen, &d);
        ELT_COTATION& c = d.elt[0];
        c.typdef = 6;
        c.nplan = 0;
        c.trip.p0 = k.a;
        if (!lit_elt(k.a)) return -1;
        l_fca(c.fca);
        position(d.elt[1], k.px, k.py);
        r = cree_historique_cote_diam_conge(&d, 0, 0);
        scot = &d.scot;
    } else {
        nofo = 427;
        initialise_cote_angle(nofo, MAXELT_gen, &g);
        g.flag_point = 0;
        ligne(g.elt[0], k.a);
        ligne(g.elt[2], k.b);
        if (traite_typdef_cote_angle(0, &g.elt[0]) != 1 || traite_typdef_cote_angle(0, &g.elt[2]) != 1) return -1;
        position(g.elt[3], k.px, k.py);
        r = cree_historique_cote_angle(&g, 0, 0);
        scot = &g.scot;
    }
    int n = -1;
    if (r != 0) {
        fprintf(stderr, "history of kind %d: %d\n", k.kind, r);
        return -1;
    }
    if ((r = ecrit_cote(1, scot, &n)) != 0) {
        fprintf(stderr, "kind %d not written: %d\n", k.kind, r);
        return -1;
    }
    if ((r = exec_cote(nofo, n)) != 0) {
        fprintf(stderr, "kind %d not rebuilt: %d\n", k.kind, r);
        supprime_elt(n);
        return -1;
    }
    return n;
}

// The text and first arrow point of each built dimension.
bool verifie_cotes()
{
    for (const Cas& k : piece().cas) {
        double fca[6];
        unsigned char* ent;
        int ns, na, np;
        double *seg, *arc, *pnt, *reel;
        CH80* c80;
        CH20* c20;
        if (k.n < 0 || lit_fca_cote(k.n, fca, &ent, &ns, &seg, &na, &arc, &np, &pnt, &reel, &c80, &c20) != 0 ||
            np < 11 || std::fabs(std::atof(c80[0]) - (double)k.valeur) > 0.0005 + 1e-9 ||
            std::fabs(pnt[12] - (double)k.p1[0]) > 1e-7 || std::fabs(pnt[13] - (double)k.p1[1]) > 1e-7) {
            fprintf(stderr, "dimension %d (kind %d): text [%s], wanted %.6Lf\n", k.n, k.kind,
                    k.n >= 0 && np ? c80[0] : "", k.valeur);
            return false;
        }
    }
    return true;
}

void supprime_cotes()
{
    for (Cas& k : piece().cas)
        if (k.n >= 0) supprime_elt(k.n), k.n = -1;
}

void BM_AngularAndDiameterDimensionsBuiltAsTheCommandDoes(benchmark::State& state)
{
    if (!prepare(state)) return;
    for (auto _ : state) {
        for (Cas& k : piece().cas)
            if ((k.n = construit(k)) < 0) {
                state.SkipWithError("a dimension was not built");
                return;
            }
        state.PauseTiming();
        const bool bon = verifie_cotes();
        supprime_cotes();
        state.ResumeTiming();
        if (!bon) {
            state.SkipWithError("a dimension is not what it should be");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

// The values alone from the same references and positions: the diameter of the circle, the
// angle of the arc between the lines through the position.
void BM_AngularAndDiameterValuesAlone(benchmark::State& state)
{
    if (!prepare(state)) return;
    for (auto _ : state)
        for (Cas& k : piece().cas) k.calcule = valeur_seule(k.kind, k.a, k.b, k.px, k.py);
    for (const Cas& k : piece().cas)
        if (!proche(k.calcule, k.valeur)) {
            fprintf(stderr, "value of case (kind %d): %.9f, wanted %.9Lf\n", k.kind, k.calcule, k.valeur);
            state.SkipWithError("a value is not what it should be");
            return;
        }
    state.SetItemsProcessed(state.iterations() * NB);
}

BENCHMARK(BM_AngularAndDiameterDimensionsBuiltAsTheCommandDoes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AngularAndDiameterValuesAlone)->Unit(benchmark::kMillisecond);

}  // namespace
