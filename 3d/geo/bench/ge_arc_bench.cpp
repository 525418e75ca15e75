// Circles tied to points and lines recomputed from their history records through the
// dispatcher, against the same circles computed directly from the same elements and written the
// same way; both runs are checked against the circles computed here in long double.
#include "ap_app.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "ba_vue.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ge_ecr_arc.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int NB = 20000;  // circles, a point and a line each

struct Cercle {
    int n, typdef, point, ligne;
    double libre[3];  // the typed centre or radius of the record
    long double cx, cy, z, r;
};

struct Piece {
    bool ok = false;
    std::vector<Cercle> cercles;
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
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        const int kinds[4] = {1632, 1602, 1620, 1603};
        for (int i = 0; i < NB; i++) {
            const double x = (i % 200) * 10.0, y = (i / 200) * 10.0, z = (i % 7) * 0.5;
            const double p[3] = {x + 1, y + 2, z};
            const double l[6] = {x - 3, y - 1, z, x + 6, y - 1.5, z};
            const int pt = element(1, p, 1), li = element(2, l, 2);
            Cercle c{0, kinds[i % 4], pt, li, {x + 2, y + 3, z}, 0, 0, 0, 0};
            const long double lx = (long double)l[3] - l[0], ly = (long double)l[4] - l[1];
            auto dist_ligne = [&](long double px, long double py) {
                return std::fabs(lx * (py - l[1]) - ly * (px - l[0])) / std::sqrt(lx * lx + ly * ly);
            };
            double pt1[3] = {0, 0, 0}, pt2[3] = {0, 0, 0}, rayon = 0;
            int p0 = -1, p2 = -1;
            switch (c.typdef) {
            case 1632:  // tangent to the line, centred on the point
                p0 = li, p2 = pt;
                c.cx = p[0], c.cy = p[1], c.z = z, c.r = dist_ligne(p[0], p[1]);
                break;
            case 1602:  // centred on a typed point, through the point
                p2 = pt;
                for (int k = 0; k < 3; k++) pt1[k] = c.libre[k];
                c.cx = c.libre[0], c.cy = c.libre[1], c.z = z;
                c.r = std::hypot((long double)p[0] - c.libre[0], (long double)p[1] - c.libre[1]);
                break;
            case 1620:  // centred on the point, radius typed
                p0 = pt, rayon = 1.5;
                c.cx = p[0], c.cy = p[1], c.z = z, c.r = 1.5;
                break;
            default:  // 1603: centred on a typed point, tangent to the line
                p2 = li;
                for (int k = 0; k < 3; k++) pt1[k] = c.libre[k];
                c.cx = c.libre[0], c.cy = c.libre[1], c.z = z, c.r = dist_ligne(c.libre[0], c.libre[1]);
                break;
            }
            c.n = MAXELT_gen;
            if (ecrit_cerclegeom(1, c.typdef, 0, 0, 0, 0, 4, 0, 0, p0, -1, p2, -1, 1, 0, 1, 0, pt1, pt2,
                                 rayon, &c.n) != 0) {
                fprintf(stderr, "no room for circle %d\n", i);
                return;
            }
            cercles.push_back(c);
        }
        if (ouvre_bdd_dra() != 0) {
            fprintf(stderr, "no display cache\n");
            return;
        }
        ok = true;
    }
    static int element(int type, const double* f, int nb)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_plan(0, n);
        e_tabfca(3, nb, f, n);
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

// Every circle's form cleared, so that only the run being measured can make the check pass.
bool prepare(benchmark::State& state)
{
    if (!piece().ok) {
        state.SkipWithError("no memory for the piece");
        return false;
    }
    const double zero[9] = {0};
    for (const Cercle& c : piece().cercles) e_tabfca(3, 3, zero, c.n);
    return true;
}

void verifie(benchmark::State& state)
{
    for (const Cercle& c : piece().cercles) {
        double f[9] = {0};
        int32_t nb = 3;
        l_tabfca(3, &nb, f, c.n);
        const long double want[9] = {c.cx, c.cy + c.r, c.z, c.cx, c.cy + c.r, c.z, c.cx, c.cy, c.z};
        for (int i = 0; i < 9; i++)
            if (std::fabs(f[i] - (double)want[i]) > 1e-9 * (1 + std::fabs((double)want[i])) || !l_exis(c.n)) {
                fprintf(stderr, "circle %d (%d): value %d is %.17g, wanted %.17g\n", c.n, c.typdef, i, f[i],
                        (double)want[i]);
                state.SkipWithError("a circle is not where it should be");
                return;
            }
    }
    state.SetItemsProcessed(state.iterations() * NB);
}

void BM_ReexecutionThroughTheDispatcher(benchmark::State& state)
{
    if (!prepare(state)) return;
    for (auto _ : state)
        for (const Cercle& c : piece().cercles)
            if (appel_geo(230, c.n) != 0) {
                state.SkipWithError("a re-execution failed");
                return;
            }
    verifie(state);
}

// The same circles from the same elements, read and written as re-execution does, without the
// record and the dispatcher.
void BM_DirectComputation(benchmark::State& state)
{
    if (!prepare(state)) return;
    for (auto _ : state)
        for (const Cercle& c : piece().cercles) {
            double p[3] = {0, 0, 0}, l[6] = {0}, C[3], R;
            int32_t nb = 1;
            if (c.typdef != 1603) l_tabfca(3, &nb, p, c.point);
            nb = 2;
            if (c.typdef == 1632 || c.typdef == 1603) l_tabfca(3, &nb, l, c.ligne);
            const bool libre = c.typdef == 1602 || c.typdef == 1603;
            C[0] = libre ? c.libre[0] : p[0];
            C[1] = libre ? c.libre[1] : p[1];
            C[2] = c.typdef == 1603 ? l[2] : p[2];
            if (c.typdef == 1632 || c.typdef == 1603)
                R = pdistd(C, l, 0);
            else if (c.typdef == 1602)
                R = dist_2pts_2d(C, p);
            else
                R = 1.5;
            const double f[9] = {C[0], C[1] + R, C[2], C[0], C[1] + R, C[2], C[0], C[1], C[2]};
            e_tabfca(3, 3, f, c.n);
            e_exis(c.n);
            traitebdddra(c.n);
        }
    verifie(state);
}

BENCHMARK(BM_ReexecutionThroughTheDispatcher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectComputation)->Unit(benchmark::kMillisecond);

}  // namespace
