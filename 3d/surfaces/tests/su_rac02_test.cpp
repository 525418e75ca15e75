// Result traces of the intersection of two surface elements of a real database: the reference
// patch lists, the engine's arrays, the traces on the whole patches and their chaining, against
// Open CASCADE's intersection of the same surfaces.
#include "su_test.h"

#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Curve.hxx>

#include <array>
#include <chrono>
#include <cstring>

#include "ba_alloc_test.h"
#include "ba_dra_test.h"
#include "bdd.h"
#include "su_mtl_f.h"
#include "su_rac_f.h"
#include "su_rac_test.h"
#include "zvsu.h"

namespace {

using sutest::Patch;

class ResultTraces : public ::testing::Test, protected batest::Base {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        ouvre(200);
        int_su_su_init();
        mtl_traces = 0;
    }
    void TearDown() override
    {
        mtl_traces = 1;
        ferme();
        desalloue_init();
        desalloue_allocC();
    }
    int surface(const Patch& p, int nbcu = 1, int nbcv = 1) { return sutest::surface_element(p, nbcu, nbcv); }
};

double to_polyline(const double* p, const std::vector<gp_Pnt>& l)
{
    double best = 1e300;
    for (size_t i = 0; i + 1 < l.size(); i++) {
        const gp_Vec ab(l[i], l[i + 1]), ap(l[i], gp_Pnt(p[0], p[1], p[2]));
        const double L = ab.SquareMagnitude();
        const double t = L > 0 ? std::min(1.0, std::max(0.0, ap.Dot(ab) / L)) : 0;
        best = std::min(best, (ap - t * ab).Magnitude());
    }
    return best;
}

// Three random pairs of a dome and a tilted sheet: one arc from border to border each. The
// engine's branches on the 3 x 3 pieces become traces on the whole patches, chained into one
// curve per oracle curve; every point on both surfaces, its parameters giving the point.
TEST_F(ResultTraces, PiecesOfTwoSheetsChainedIntoTheOraclesCurves)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const Patch a = sutest::sheet(true, seed), b = sutest::sheet(false, seed + 100);
        const int e1 = surface(a), e2 = surface(b);
        CARREAU c[2];
        CARREAU **l1 = nullptr, **l2 = nullptr;
        int nu1 = 0, nv1 = 0, nu2 = 0, nv2 = 0, flag = 0;
        ASSERT_EQ(affecte_surface_reference(0, e1, &nu1, &nv1, &c[0], &flag, &l1), 0);
        ASSERT_EQ(affecte_surface_reference(0, e2, &nu2, &nv2, &c[1], &flag, &l2), 0);
        EXPECT_EQ(flag, -1);
        ASSERT_EQ(nu1 * nv1, 9);
        ASSERT_EQ(nu2 * nv2, 9);
        int**** nbc;
        int***** nbp;
        double ******pts, ******tgt, ******uv1, ******uv2;
        ASSERT_EQ(alloue_surface_reference(&nbc, &nbp, &pts, &tgt, &uv1, &uv2, nu1, nv1, nu2, nv2), 0);
        int total = -1;
        double tol[4];
        const auto t0 = std::chrono::steady_clock::now();
        calcul_intersection_surface(l1, 0, l2, 0, nu1, nv1, nu2, nv2, nbc, nbp, pts, tgt, uv1, uv2, &total, tol);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 60.0);
        ASSERT_GT(total, 0);
        t_intersur** traces = nullptr;
        int nb = 0;
        ASSERT_EQ(affecte_structure(0, 0, 0, total, &nb, 0, c, nv1, nu1, nv2, nu2, nbc, nbp, pts, tgt, uv1, uv2,
                                    &traces),
                  0);
        EXPECT_GE(nb, 3);  // the arc crosses pieces of both sheets
        t_intersur** chaines = nullptr;
        int nc = 0;
        ASSERT_EQ(reajuste_resultat(0, 0, 0.001, nb, traces, &nc, &chaines), 0);
        // The oracle on the whole surfaces.
        GeomAPI_IntSS inter(sutest::oracle(a), sutest::oracle(b), 1e-7);
        ASSERT_TRUE(inter.IsDone());
        std::vector<std::vector<gp_Pnt>> lines;
        for (int i = 1; i <= inter.NbLines(); i++) {
            Handle(Geom_Curve) k = inter.Line(i);
            lines.push_back({});
            for (int s = 0; s <= 200; s++)
                lines.back().push_back(k->Value(k->FirstParameter() + (k->LastParameter() - k->FirstParameter()) * s / 200));
        }
        EXPECT_EQ(nc, (int)lines.size());
        double worst = 0, hausdorff = 0;
        for (int i = 0; i < nc; i++) {
            const t_intersur* t = chaines[i];
            ASSERT_GE(t->nbp, 2);
            for (int q = 0; q < t->nbp; q++) {
                const double* p = t->pt + 3 * q;
                double pa[3], pb[3];
                ASSERT_EQ(point_carreau(c[0], t->u1[2 * q], t->u1[2 * q + 1], pa), 1);
                ASSERT_EQ(point_carreau(c[1], t->u2[2 * q], t->u2[2 * q + 1], pb), 1);
                worst = std::max({worst, std::hypot(pa[0] - p[0], pa[1] - p[1], pa[2] - p[2]),
                                  std::hypot(pb[0] - p[0], pb[1] - p[1], pb[2] - p[2])});
                double d = 1e300;
                for (const auto& l : lines) d = std::min(d, to_polyline(p, l));
                hausdorff = std::max(hausdorff, d);
            }
            EXPECT_EQ(std::memcmp(t->deb, t->pt, sizeof t->deb), 0);
            EXPECT_EQ(std::memcmp(t->fin, t->pt + 3 * (t->nbp - 1), sizeof t->fin), 0);
        }
        for (const auto& l : lines)
            for (const gp_Pnt& q : l) {
                double d = 1e300;
                const double x[3] = {q.X(), q.Y(), q.Z()};
                for (int i = 0; i < nc; i++) {
                    std::vector<gp_Pnt> ours;
                    for (int k = 0; k < chaines[i]->nbp; k++)
                        ours.emplace_back(chaines[i]->pt[3 * k], chaines[i]->pt[3 * k + 1], chaines[i]->pt[3 * k + 2]);
                    d = std::min(d, to_polyline(x, ours));
                }
                hausdorff = std::max(hausdorff, d);
            }
        EXPECT_LT(worst, 0.01);
        EXPECT_LT(hausdorff, 0.02);
        std::printf("seed %u: %d branches, %d traces, %d chained; worst %.2e, Hausdorff %.2e\n", seed, total, nb, nc,
                    worst, hausdorff);
        desalloue_structure_complete(chaines, nb, 0);
        desalloue_structure_complete(traces, nb, 0);
        desalloue_surface_reference(0, nbc, nbp, pts, tgt, uv1, uv2, nu1, nv1, nu2, nv2, l1, l2);
    }
}

// A rational pole whose weight is within tolC of 0 neither moves nor widens the box of its piece.
TEST_F(ResultTraces, APoleOfNearlyZeroWeightStaysOutOfTheBox)
{
    Patch p;
    p.cas = 2, p.nbpu = p.nbpv = 2, p.degu = p.degv = 1;
    const double w = 1e-6;
    p.poles = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 100 * w, 100 * w, 100 * w, w};
    const int e = element(111, {0, 0, 0});
    ASSERT_TRUE(cre_sur(e));
    SURF s;
    init_surface(&s);
    s.nbcu = s.nbcv = 1, s.rat = 1, s.cas = 2, s.nb = 1, s.nbu = s.nbv = 4;
    ASSERT_EQ(e_struct_surface(&s, e), 1);
    CARREAU k = p.c();
    ASSERT_EQ(alloue_adpts_car(2, 2, 1, &k.adrpts), 1);
    std::memcpy(k.adrpts, p.poles.data(), p.poles.size() * sizeof(double));
    k.adrnou = k.adrnov = nullptr, k.nbnu = k.nbnv = 0;
    ASSERT_EQ(e_carreau_surface(&k, 0, 0, e), 1);
    CARREAU c;
    CARREAU** l = nullptr;
    int nu = 0, nv = 0, flag = 0;
    ASSERT_EQ(affecte_surface_reference(0, e, &nu, &nv, &c, &flag, &l), 0);
    ASSERT_EQ(nu * nv, 1);
    for (int q = 0; q < 3; q++) {
        EXPECT_DOUBLE_EQ(l[0][0].mincar[q], 0) << q;
        EXPECT_DOUBLE_EQ(l[0][0].maxcar[q], q == 2 ? 0 : 1) << q;
    }
    EXPECT_EQ(std::memcmp(l[0][0].adrpts + 12, &p.poles[12], 4 * sizeof(double)), 0);
    EXPECT_EQ(l[0][0].nplan, 0);
    desalloue_structure_lisscar(l, nu, nv);
}

TEST_F(ResultTraces, ASupportOfSeveralPatchesIsRefused)
{
    const int e = surface(sutest::sheet(true, 5), 2, 1);
    CARREAU c;
    init_carreau(&c);
    CARREAU** l = nullptr;
    int nu = -7, nv = -7, flag = 0;
    EXPECT_EQ(affecte_surface_reference(0, e, &nu, &nv, &c, &flag, &l), 280);
    EXPECT_EQ(l, nullptr);
    EXPECT_EQ(nu, -7);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(affecte_surface_reference(0, 150, &nu, &nv, &c, &flag, &l), 158);
}

}  // namespace

namespace {

class Chaining : public sutest::Fixture {
protected:
    // A trace of the pair given through the points, tangents along the polyline.
    void set(t_intersur* t, std::array<int, 4> pair, const std::vector<std::array<double, 3>>& p)
    {
        const int n = (int)p.size();
        t->nbp = n;
        t->pt = static_cast<double*>(mallocC(n * 3 * sizeof(double)));
        t->tg = static_cast<double*>(mallocC(n * 3 * sizeof(double)));
        t->u1 = static_cast<double*>(mallocC(n * 2 * sizeof(double)));
        t->u2 = static_cast<double*>(mallocC(n * 2 * sizeof(double)));
        for (int i = 0; i < n; i++) {
            const int a = std::max(0, i - 1), b = std::min(n - 1, i + 1);
            for (int k = 0; k < 3; k++) t->pt[3 * i + k] = p[i][k], t->tg[3 * i + k] = p[b][k] - p[a][k];
            t->u1[2 * i] = t->u2[2 * i] = p[i][0] / 10, t->u1[2 * i + 1] = t->u2[2 * i + 1] = p[i][1] / 10;
        }
        std::copy(pair.begin(), pair.end(), t->paire);
        t->c = 1000 * pair[0] + 100 * pair[1] + 10 * pair[2] + pair[3];
        maj_extremites(0, t);
    }
    std::vector<int> sizes(t_intersur** tab, int n)
    {
        std::vector<int> r;
        for (int i = 0; i < n; i++) r.push_back(tab[i]->nbp);
        return r;
    }
};

// Traces meet end to start: chained unless they come from the same pair of pieces, also when
// their pair codes collide (ten pieces or more); a closed trace is kept as it is.
TEST_F(Chaining, ByTheirPairsOfPiecesNotTheirCodes)
{
    struct Case {
        const char* name;
        std::array<int, 4> a, b;
        int chained;
        bool same_code;
    };
    const Case cases[] = {
        {"different pairs", {0, 1, 0, 0}, {0, 2, 0, 0}, 1, false},
        {"same pair", {0, 1, 0, 0}, {0, 1, 0, 0}, 2, true},
        {"codes colliding", {0, 10, 0, 0}, {1, 0, 0, 0}, 1, true},
    };
    for (const Case& c : cases) {
        t_intersur** tab = nullptr;
        ASSERT_EQ(alloue_structure_origine(&tab, 2), 0);
        set(tab[0], c.a, {{0, 0, 0}, {1, 0.2, 0}, {2, 0, 0}});
        set(tab[1], c.b, {{4, 0, 0}, {3, 0.2, 0}, {2, 0, 0}});  // ends where the first ends, reversed
        EXPECT_EQ(tab[0]->c == tab[1]->c, c.same_code) << c.name;
        t_intersur** out = nullptr;
        int n = 0;
        ASSERT_EQ(reajuste_resultat(0, 0, 0.001, 2, tab, &n, &out), 0);
        EXPECT_EQ(n, c.chained) << c.name;
        if (n == 1) {
            EXPECT_EQ(out[0]->nbp, 5);
            EXPECT_EQ(out[0]->deb[0], 0);
            EXPECT_EQ(out[0]->fin[0], 4);
            EXPECT_GT(out[0]->tgf[0], 0);  // the reversed part runs along the chain
        }
        EXPECT_EQ(tab[0]->nbp, 3);  // the input is left as it was
        desalloue_structure_complete(out, 2, 0);
        desalloue_structure_complete(tab, 2, 0);
    }
    // A closed trace is never extended.
    t_intersur** tab = nullptr;
    ASSERT_EQ(alloue_structure_origine(&tab, 2), 0);
    set(tab[0], {0, 0, 0, 0}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0.05, 0}});
    set(tab[1], {0, 1, 0, 0}, {{0, 0.05, 0}, {-1, 0, 0}});
    t_intersur** out = nullptr;
    int n = 0;
    ASSERT_EQ(reajuste_resultat(0, 0, 0.001, 2, tab, &n, &out), 0);
    EXPECT_EQ(sizes(out, n), std::vector<int>({4, 2}));
    desalloue_structure_complete(out, 2, 0);
    desalloue_structure_complete(tab, 2, 0);
}

// Among candidates at one end, the best aligned tangent wins.
TEST_F(Chaining, TheStraightestJoinWins)
{
    t_intersur** tab = nullptr;
    ASSERT_EQ(alloue_structure_origine(&tab, 3), 0);
    set(tab[0], {0, 0, 0, 0}, {{0, 0, 0}, {1, 0, 0}});
    set(tab[1], {0, 1, 0, 0}, {{1, 0, 0}, {1.5, 0.5, 0}});
    set(tab[2], {0, 2, 0, 0}, {{1, 0, 0}, {2, 0.05, 0}});
    t_intersur** out = nullptr;
    int n = 0;
    ASSERT_EQ(reajuste_resultat(0, 0, 0.001, 3, tab, &n, &out), 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(out[0]->nbp, 3);
    EXPECT_DOUBLE_EQ(out[0]->fin[0], 2);
    EXPECT_DOUBLE_EQ(out[1]->fin[0], 1.5);
    desalloue_structure_complete(out, 3, 0);
    desalloue_structure_complete(tab, 3, 0);
}

}  // namespace

namespace {

class JointTraces : public sutest::Fixture {
protected:
    // Branch m of leaf (i, j) through the parameter points given, the positions on the plane
    // z = 0 of side 10, as the joint-plane marching fills a leaf.
    void leaf(int i, int j, const std::vector<std::vector<std::array<double, 2>>>& branches)
    {
        const int nb = (int)branches.size();
        nbc[i][j] = nb;
        nbp[i][j] = static_cast<int*>(mallocC(mtl_taille_nbp(nb)));
        pts[i][j] = static_cast<double**>(mallocC(mtl_taille_branches(nb)));
        tgt[i][j] = static_cast<double**>(mallocC(mtl_taille_branches(nb)));
        uv[i][j] = static_cast<double**>(mallocC(mtl_taille_branches(nb)));
        for (int m = 0; m < nb; m++) {
            const int n = (int)branches[m].size();
            nbp[i][j][m] = n;
            pts[i][j][m] = static_cast<double*>(mallocC(mtl_taille_points(n, 0)));
            tgt[i][j][m] = static_cast<double*>(mallocC(mtl_taille_tangentes(n)));
            uv[i][j][m] = static_cast<double*>(mallocC(mtl_taille_uv(n)));
            for (int q = 0; q < n; q++) {
                const double u = branches[m][q][0], v = branches[m][q][1];
                const double p[3] = {10 * u, 10 * v, 0}, t[3] = {1, 0, 0};
                std::memcpy(pts[i][j][m] + 3 * q, p, sizeof p);
                std::memcpy(tgt[i][j][m] + 3 * q, t, sizeof t);
                uv[i][j][m][2 * q] = u, uv[i][j][m][2 * q + 1] = v;
            }
        }
    }
    int** nbc = nullptr;
    int*** nbp = nullptr;
    double ****pts = nullptr, ****tgt = nullptr, ****uv = nullptr;
};

// A 2 x 1 grid of leaves: codes from the row and column, both parameter arrays the patch's, the
// distance thinning keeping the first point and the last of each close run; in the parameter
// space a trace that only doubles an iso stretch of another goes.
TEST_F(JointTraces, CodesThinningAndIsoDuplicates)
{
    std::vector<double> poles = {0, 0, 0, 10, 0, 0, 0, 10, 0, 10, 10, 0};
    CARREAU c;
    init_carreau(&c);
    c.cas = 1, c.nbpu = c.nbpv = 2, c.degu = c.degv = 1;
    c.adrpts = poles.data();
    for (int espace : {0, 1}) {
        SCOPED_TRACE(espace);
        ASSERT_EQ(alloue_surface_reference_joint(&nbc, &nbp, &pts, &tgt, &uv, 1, 2), 0);
        EXPECT_EQ(nbc[0][0], 0);
        EXPECT_EQ(nbc[1][0], 0);
        const double e = espace == 0 ? 1e-6 : 1e-5;  // within tolC, or within epsuv in parameters
        leaf(0, 0, {{{0.1, 0.1}, {0.1 + e, 0.1}, {0.1 + 2 * e, 0.1}, {0.3, 0.2}, {0.5, 0.3}, {0.5 + e, 0.3}, {0.7, 0.1}}});
        leaf(1, 0, {{{0.1, 0.5}, {0.5, 0.5}}, {{0.1, 0.5}, {0.3, 0.5}, {0.5, 0.5}, {0.5, 0.9}}});
        t_intersur** t = nullptr;
        int nb = 0;
        ASSERT_EQ(affecte_structure_joint(0, 0, espace, 3, &nb, 0, c, 2, 1, nbc, nbp, pts, tgt, uv, &t), 0);
        // The doubled iso stretch goes: in space 0 it doubles the other trace on both surfaces,
        // the joint-plane traces carrying the patch's parameters twice.
        ASSERT_EQ(nb, 2);
        EXPECT_EQ(t[0]->c, 0);
        EXPECT_EQ(t[1]->c, 1000);
        // First point, the third of the first run, the middle one, the last of the second run.
        ASSERT_EQ(t[0]->nbp, 5);
        const double want[5][2] = {{0.1, 0.1}, {0.1 + 2 * e, 0.1}, {0.3, 0.2}, {0.5 + e, 0.3}, {0.7, 0.1}};
        for (int q = 0; q < 5; q++) {
            EXPECT_DOUBLE_EQ(t[0]->u1[2 * q], want[q][0]) << q;
            EXPECT_DOUBLE_EQ(t[0]->u2[2 * q + 1], want[q][1]) << q;
        }
        EXPECT_EQ(t[1]->nbp, 4);
        desalloue_structure_complete(t, nb, 0);
        desalloue_surface_reference_joint(0, nbc, nbp, pts, tgt, uv, 1, 2, nullptr);
    }
}

}  // namespace
