// Re-execution of a piece of walls joined in 250 L corners, 100 T joins and 50 breaks through the
// program's own walk of the history, against the same join and break computations made directly
// on corner arrays: each block's corners from `calcule_bloc` on its base segment, then its edges
// carried onto the faces of the block it joins (or onto the cut plane of its break) with `dintp`
// and its face replaced with `remplacement_pts_aretes_face`, as the joins and breaks do, without
// the database. The corners of both are compared after each run.
#include "x11_xt.h"

#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bdd.h"
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "ge_rex.h"

#include <benchmark/benchmark.h>

#include "gx_bench.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int NB_L = 250, NB_T = 100, NB_CASSE = 50;
constexpr double LA = 4000, LB = 3000, W = 200, H = 2500;

struct Joints {
    bool ok = false;
    int premier = 0;
    std::vector<int> elements;           // the result elements, in the order of `segments`
    std::vector<std::array<double, 6>> segments;
    // How each element's corners come from its segment: the face replaced, the segment whose
    // block gives the target faces (-1: the cut plane through `coupe`), the pair of those faces
    // and, for each of the four edges, which face of the pair it goes to.
    struct Geste {
        int face = -1, cible = -1, paire = 0;
        int nfa[4] = {0, 0, 0, 0};
        double coupe[3] = {0, 0, 0};
    };
    std::vector<Geste> gestes;
    std::vector<double> direct, sources;
    Joints()
    {
        if (!gxbench::fenetre().ok) return;
        bstate[BS_SANS_PAUSE] = 1;
        ferme_bdd_dra();
        desalloue_glo_elt();
        MAXELT_gen = 4 * NB_L + 4 * NB_T + 4 * NB_CASSE + 64;
        if (!alloue_glo_elt()) return;
        for (int n = 0; n < 4; n++) aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        if (ouvre_bdd_dra() != 0) return;
        // The piece open as the program has it, its elements keeping their histories: the
        // joins and breaks copy blocks in it.
        test_bdd_ouverte[indpiece_bdd] = 1;
        bstate[BS_MODE_PARAMETRIQUE] = 1;
        for (int i : {0, 2, 35, 56, 67, 74}) istate[i] = 0;
        istate[IS_ENTREE_SPLINE] = 0, istate[IS_CHOIX_224_226] = 2;
        bstate[BS_SUITE] = bstate[BS_LARGEUR_BLOC_UNIQUE] = bstate[BS_RHUIS_BLOC] = 0;
        rstate[RS_ALTITUDE] = 0, rstate[RS_LARGEUR_BLOC_DEPART] = rstate[RS_LARGEUR_BLOC_ARRIVEE] = W, rstate[RS_HAUTEUR_BLOC_DEPART] = rstate[RS_HAUTEUR_BLOC_ARRIVEE] = H;
        for (int i : {45, 46, 49, 50, 51, 52, 53, 54, 101, 102, 103, 104, 105, 106}) rstate[i] = 0;
        premier = dernier_elt() + 1;
        std::vector<int> coins_l;
        for (int i = 0; i < NB_L; i++) {
            const double X = (i % 25) * 20000.0, Y = (i / 25) * 20000.0;
            std::vector<double> p = {X, Y, 0, X + LA, Y, 0, X + LA, Y + LB, 0};
            bstate[BS_JOINT_AUTO_BLOC] = 1;
            if (const int r = creation_bloc_chaine(701, 3, p.data())) { fprintf(stderr, "corner %d: %d\n", i, r); return; }
            coins_l.push_back(dernier_elt() - 1);
        }
        bstate[BS_JOINT_AUTO_BLOC] = 0;
        // The corner is a mitre of the left turn: on the first wall's end and the second wall's
        // start the corner on the inner side (face 1) and the one on the outer side (face 0) move
        // half the width along the wall, the inner ones towards the wall's middle.
        for (int i = 0; i < NB_L; i++) {
            const double X = (i % 25) * 20000.0, Y = (i / 25) * 20000.0;
            const int a = int(segments.size());
            elements.push_back(coins_l[size_t(i)]);
            segments.push_back({X, Y, 0, X + LA, Y, 0});
            gestes.push_back(geste(3, a + 1));
            elements.push_back(coins_l[size_t(i)] + 1);
            segments.push_back({X + LA, Y, 0, X + LA, Y + LB, 0});
            gestes.push_back(geste(2, a));
        }
        double z[9] = {0};
        const int L = MAXELT_gen;
        for (int i = 0; i < NB_T; i++) {
            const double X = (i % 25) * 20000.0, Y = (i / 25) * 20000.0;
            double a[3] = {X + 2000, Y + 1500, 0}, b[3] = {X + 2000, Y + 200, 0};
            int s = -1;
            if (creation_bloc_unitaire(L, 701, 0, 0, 0, z, L, L, L, L, 0, 0, 0, 0, a, b, z, z, 0, 0, &s)) return;
            if (appel_executable_ractgeom(0, 0, 705, s, encode_modificateur_bloc(3, 8, 4), coins_l[size_t(i)],
                                          encode_modificateur_bloc(1, 4, 0), -2, 0))
                { fprintf(stderr, "T join %d\n", i); return; }
            elements.push_back(dernier_elt());
            segments.push_back({X + 2000, Y + 1500, 0, X + 2000, Y + 200, 0});
            Geste g = geste(3, 2 * i);
            for (int& f : g.nfa) f = 1;
            gestes.push_back(g);
        }
        for (int i = 0; i < NB_CASSE; i++) {
            const double X = (i % 25) * 20000.0, Y = (i / 25) * 20000.0 + 10000, x = X + 1000 + 10 * i;
            double a[3] = {X, Y, 0}, b[3] = {X + LA, Y, 0};
            int m = -1;
            if (creation_bloc_unitaire(L, 701, 0, 0, 0, z, L, L, L, L, 0, 0, 0, 0, a, b, z, z, 0, 0, &m)) return;
            TRIPLET t;
            init_triplet(&t);
            t.p0 = t.p1 = MAXELT_gen;
            t.pt[0] = x, t.pt[1] = Y;
            if (appel_executable_casseblocgeom(0, 0, 707, 707, m, encode_modificateur_bloc(3, 8, 0), t, 0))
                { fprintf(stderr, "break %d\n", i); return; }
            for (int moitie : {1, 0}) {
                elements.push_back(dernier_elt() - moitie);
                segments.push_back({X, Y, 0, X + LA, Y, 0});
                Geste g = geste(2 + moitie, -1);
                g.coupe[0] = x, g.coupe[1] = Y;
                gestes.push_back(g);
            }
        }
        direct.resize(segments.size() * 24);
        sources.resize(segments.size() * 24);
        const int w = walk();
        const bool c1 = w == 0 && choisit_faces(), c2 = c1 && calcule() && compare();
        if (w || !c1 || !c2) fprintf(stderr, "walk %d direct %d same %d\n", w, c1, c2);
        ok = w == 0 && c1 && c2;
    }
    int walk()
    {
        int cri[3] = {-1, -1, -1}, bcar = 0, err = 0, elt = 0;
        return reexecution_elts(premier, dernier_elt(), 1, 0, &bcar, 0, 9002, cri, &err, &elt);
    }
    static Geste geste(int face, int cible)
    {
        Geste g;
        g.face = face, g.cible = cible;
        return g;
    }
    // Element i's corners from its source block, its edges carried onto its target faces.
    bool calcule_un(size_t i)
    {
        double* c = &direct[24 * i];
        std::copy(&sources[24 * i], &sources[24 * i] + 24, c);
        const Geste& g = gestes[i];
        double are[24], fac[24], nouveaux[12];
        affectation_aretes_utiles(g.face / 2, c, are);
        if (g.cible >= 0) {
            affectation_faces_utiles(g.paire, &sources[24 * size_t(g.cible)], fac);
        } else {
            // The cut plane: the start face moved to the point.
            affectation_faces_utiles(1, c, fac);
            const double d[3] = {g.coupe[0] - fac[0], g.coupe[1] - fac[1], g.coupe[2] - fac[2]};
            for (int k = 0; k < 12; k++) fac[k] += d[k % 3];
        }
        unsigned char trouves[4];
        for (int k = 0; k < 4; k++) {
            const double* f = fac + (g.cible >= 0 ? 12 * g.nfa[k] : 0);
            trouves[k] = dintp(f, f + 3, f + 6, are + 6 * k, nouveaux + 3 * k) ? 1 : 0;
        }
        remplacement_pts_aretes_face(g.face, c, nouveaux, trouves);
        return true;
    }
    bool sources_calculees()
    {
        double ang[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < segments.size(); i++)
            if (calcule_bloc(&sources[24 * i], segments[i].data(), 2, H, H, W, W, ang)) return false;
        return true;
    }
    bool calcule()
    {
        if (!sources_calculees()) return false;
        for (size_t i = 0; i < segments.size(); i++) calcule_un(i);
        return true;
    }
    // Which face of the target pair each edge of an L join goes to, as the joins found it.
    bool choisit_faces()
    {
        if (!sources_calculees()) return false;
        for (size_t i = 0; i < gestes.size(); i++) {
            if (gestes[i].cible < 0 || gestes[i].nfa[0]) continue;
            bool trouve = false;
            for (int bits = 0; bits < 16 && !trouve; bits++) {
                for (int k = 0; k < 4; k++) gestes[i].nfa[k] = (bits >> k) & 1;
                calcule_un(i);
                trouve = meme(i);
            }
            if (!trouve) return false;
        }
        return true;
    }
    bool compare()
    {
        for (size_t i = 0; i < elements.size(); i++)
            if (!meme(i)) return false;
        return true;
    }
    bool meme(size_t i)
    {
        {
            int nb = 0;
            double* p = nullptr;
            if (!l_exis(elements[i]) || !lit_adr_liste_points_matiere_bloc(&nb, &p, elements[i]) || nb < 8)
                return false;
            for (int k = 0; k < 24; k++)
                if (std::fabs(p[k] - direct[24 * i + size_t(k)]) > 1e-6) {
                    if (getenv("ZV_BENCH_TRACE"))
                        fprintf(stderr, "element %zu (%d) value %d: %g against %g\n", i, elements[i], k, p[k],
                                direct[24 * i + size_t(k)]);
                    return false;
                }
        }
        return true;
    }
};

Joints& joints()
{
    static Joints j;
    return j;
}

void BM_ReexecuteJoinsAndBreaks(benchmark::State& state)
{
    Joints& j = joints();
    if (!j.ok) {
        state.SkipWithError("the piece could not be built");
        return;
    }
    gxbench::Alternance a(state);
    for (auto _ : state) {
        if (a.sujet([&] { return j.walk(); }) != 0) {
            state.SkipWithError("the re-execution failed");
            break;
        }
        if (!a.ancre([&] { return j.calcule(); }) || !a.hors_mesure([&] { return j.compare(); })) {
            state.SkipWithError("the corners differ");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(j.elements.size()));
}

void BM_JoinsAndBreaksDirectly(benchmark::State& state)
{
    Joints& j = joints();
    if (!j.ok) {
        state.SkipWithError("the piece could not be built");
        return;
    }
    for (auto _ : state)
        if (!j.calcule()) {
            state.SkipWithError("a block was refused");
            break;
        }
    if (!j.compare()) state.SkipWithError("the corners differ");
    state.SetItemsProcessed(state.iterations() * int64_t(j.elements.size()));
}

}  // namespace

BENCHMARK(BM_ReexecuteJoinsAndBreaks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinsAndBreaksDirectly)->Unit(benchmark::kMillisecond);
