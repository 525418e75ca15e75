// Limitation of a support by result traces, on surface elements of a real database: the kept
// side follows the other support's normal, read back from the written copy and sampled.
#include "su_test.h"

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>

#include <array>
#include <cstring>

#include "ba_alloc_test.h"
#include "ba_dra_test.h"
#include "bdd.h"
#include "su_mtl_f.h"
#include "su_rac_f.h"
#include "su_rac_test.h"
#include "zvco.h"
#include "zvsu.h"

namespace {

using sutest::Patch;

using sutest::plane;

// Even-odd inside test over every closed contour of a limitation.
bool inside(const CARREAU& c, double u, double v)
{
    // Each crossing of an edge by the ray from (u, v) towards growing u flips the flag, over all
    // contours together, so a point within two nested contours counts as outside. With no contour
    // at all the answer is false.
    bool in = false;
    for (int k = 0; k < c.nbcl; k++) {
        const double* p = c.adrlim[k];
        const int n = c.adrnbp[k];
        // j trails i by one and starts at the last point, which joins the contour's end to its
        // start. Where the first point is repeated at the end, that edge has no height and the
        // first test drops it before the division by the difference in v.
        for (int i = 0, j = n - 1; i < n; j = i++)
            if ((p[2 * i + 1] > v) != (p[2 * j + 1] > v) &&
                u < p[2 * j] + (v - p[2 * j + 1]) * (p[2 * i] - p[2 * j]) / (p[2 * i + 1] - p[2 * j + 1]))
                in = !in;
    }
    return in;
}

// Tests build a trace by hand or by a real intersection, have the limitation written into database
// copies of the supports, then read those copies back and sample their contours.
class SupportLimitation : public batest::Piece {
protected:
    // One trace of n points along u = 0.5 of the floor, v from 0 to 1: on the wall (u', v') = (v, 0.5).
    t_intersur** trace(int n)
    {
        // The caller owns the result and releases it with desalloue_structure_complete(tab, 1, 0),
        // so the arrays below come from mallocC, not from new or a vector.
        t_intersur** tab = nullptr;
        EXPECT_EQ(alloue_structure_origine(&tab, 1), 0);
        t_intersur* t = tab[0];
        t->nbp = n;
        t->pt = static_cast<double*>(mallocC(n * 3 * sizeof(double)));
        t->tg = static_cast<double*>(mallocC(n * 3 * sizeof(double)));
        t->u1 = static_cast<double*>(mallocC(n * 2 * sizeof(double)));
        t->u2 = static_cast<double*>(mallocC(n * 2 * sizeof(double)));
        for (int i = 0; i < n; i++) {
            // With n = 11 the points stand 0.1 apart, from s = 0 to s = 1. A single point has no
            // spacing and would divide by zero, so it is put in the middle.
            const double s = n > 1 ? double(i) / (n - 1) : 0.5;
            // The point lies on both planes: the floor gives (0.5, s, 0) at (0.5, s), and the
            // wall, starting at z = -1 with a height of 2, gives the same point at (s, 0.5). The
            // tangent runs along +y, the way the points advance.
            const double p[3] = {0.5, s, 0}, g[3] = {0, 1, 0};
            std::memcpy(t->pt + 3 * i, p, sizeof p), std::memcpy(t->tg + 3 * i, g, sizeof g);
            t->u1[2 * i] = 0.5, t->u1[2 * i + 1] = s, t->u2[2 * i] = s, t->u2[2 * i + 1] = 0.5;
        }
        t->paire[0] = t->paire[1] = t->paire[2] = t->paire[3] = 0;
        // The end points are brought up to date last, once the point count and the arrays hold
        // their final values.
        maj_extremites(0, t);
        return tab;
    }
    // Reads element e back from the database, the element first and then its patch. The contours
    // are copied into vectors so that two readings can be compared; the returned patch still
    // serves inside() and point_carreau.
    CARREAU read(int e, std::vector<std::vector<double>>* contours)
    {
        CARREAU c;
        init_carreau(&c);
        EXPECT_EQ(litout_elt(e), 1);
        EXPECT_EQ(l_carreau_surface(&c, 0, 0, e), 1);
        contours->clear();
        // adrnbp counts points, not doubles, hence the factor 2 for the (u, v) pairs.
        for (int k = 0; k < c.nbcl; k++) contours->emplace_back(c.adrlim[k], c.adrlim[k] + 2 * c.adrnbp[k]);
        return c;
    }
};

// A trace from border to border splits the floor; the copy keeps the side the wall's normal
// points to, reversed by the side choice of the wall; both sides give the two halves.
TEST_F(SupportLimitation, TheKeptSideFollowsTheOtherSupportsNormal)
{
    const Patch floor = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const Patch wall = plane({0.5, 0, -1}, {0, 1, 0}, {0, 0, 2});  // normal +x
    struct Case {
        const char* name;
        // wall_side becomes the wall's entry in cotes. keeps_right tells whether the first copy
        // holds the half u > 0.5; the second copy, checked only when both is set, must hold the
        // other half.
        int wall_side, both;
        bool keeps_right;
    };
    const Case cases[] = {{"wall normal", 0, 0, true}, {"wall reversed", 1, 0, false}, {"both sides", 0, 1, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Two separate elements, because with both sides asked for each half is written into a
        // copy of its own.
        const int copies[2] = {sutest::surface_element(floor), sutest::surface_element(floor)};
        CARREAU sup[2] = {floor.c(), wall.c()};
        int cotes[2] = {0, k.wall_side}, lim[2] = {copies[0], copies[1]};
        // epsuv is shared by the whole program, so its value is noted here and must be the same
        // once the limitation returns.
        const double eps = epsuv;
        t_intersur** tab = trace(11);
        EXPECT_EQ(raj_surface(0, 0, 1, 1, tab, sup, sup[0].adrpts, 0, cotes, k.both, lim), 0);
        desalloue_structure_complete(tab, 1, 0);
        EXPECT_EQ(epsuv, eps);
        for (int s = 0; s < (k.both ? 2 : 1); s++) {
            std::vector<std::vector<double>> contours;
            CARREAU c = read(copies[s], &contours);
            ASSERT_GE(c.nbcl, 1);
            for (const auto& ct : contours) {
                const size_t n = ct.size();
                // Eight doubles are four points, the fewest that enclose an area: a triangle with
                // its first point repeated.
                ASSERT_GE(n, 8u);
                EXPECT_LT(std::hypot(ct[0] - ct[n - 2], ct[1] - ct[n - 1]), epsuv);  // closed
                for (double x : ct) EXPECT_TRUE(x > -1e-9 && x < 1 + 1e-9);
            }
            // The comparison acts as an exclusive or. For "both sides", s = 0 gives true != false,
            // the right half, and s = 1 gives true != true, the left half.
            const bool right = k.keeps_right != (s == 1);
            std::mt19937 rng(7 + s);
            std::uniform_real_distribution<double> d(0.01, 0.99);
            for (int i = 0; i < 200; i++) {
                const double u = d(rng), v = d(rng);
                // Samples within 0.01 of the cut are left out, since rounding could put them on
                // either side.
                if (std::fabs(u - 0.5) < 0.01) continue;
                EXPECT_EQ(inside(c, u, v), right == (u > 0.5)) << u << " " << v;
            }
            // The limited copy keeps the floor's geometry.
            double p[3];
            point_carreau(c, 0.25, 0.75, p);
            EXPECT_NEAR(p[0], 0.25, 1e-12);
            EXPECT_NEAR(p[1], 0.75, 1e-12);
            EXPECT_NEAR(p[2], 0, 1e-12);
        }
    }
}

// A trace of one point splits nothing: no copy is written, the element reads back as before.
TEST_F(SupportLimitation, ATraceOfOnePointLeavesTheCopyAsItWas)
{
    const Patch floor = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    const Patch wall = plane({0.5, 0, -1}, {0, 1, 0}, {0, 0, 2});
    const int e = sutest::surface_element(floor);
    std::vector<std::vector<double>> before, after;
    CARREAU c0 = read(e, &before);
    // Four poles of three coordinates, copied before the call so that the later comparison does
    // not depend on memory the element may share.
    std::vector<double> poles0(c0.adrpts, c0.adrpts + 12);
    CARREAU sup[2] = {floor.c(), wall.c()};
    int cotes[2] = {0, 0}, lim[2] = {e, e};
    t_intersur** tab = trace(1);
    // The code 100, not 0, reports that nothing was split. The single point sits at (0.5, 0.5) on
    // the floor, away from every border.
    EXPECT_EQ(raj_surface(0, 0, 1, 1, tab, sup, sup[0].adrpts, 0, cotes, 0, lim), 100);
    desalloue_structure_complete(tab, 1, 0);
    CARREAU c1 = read(e, &after);
    EXPECT_EQ(before, after);
    EXPECT_EQ(poles0, std::vector<double>(c1.adrpts, c1.adrpts + 12));
}

// The new contours cut the present limitation: a half square within a square.
TEST_F(SupportLimitation, NewContoursCutThePresentLimitation)
{
    // Contours are (u, v) pairs with the first point repeated at the end: the whole square, its
    // right half, a band across the middle half of v. The last one has two distinct ends and so
    // never closes.
    double sq[] = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0};
    double half[] = {0.5, 0, 0.5, 1, 1, 1, 1, 0, 0.5, 0};
    double band[] = {0, 0.25, 0, 0.75, 1, 0.75, 1, 0.25, 0, 0.25};
    double open[] = {0.1, 0.1, 0.2, 0.2};
    struct Case {
        const char* name;
        // l1 is the present limitation and l2 the new contours, with their point counts in n1 and
        // n2. area sums the closed results, while open_count is the number of unclosed ones.
        std::vector<double*> l1, l2;
        std::vector<int> n1, n2;
        double area;
        int open_count;
    };
    // The right half and the band share 0.5 x 0.5 = 0.25. In the last case no new contour is
    // closed, so the half keeps its area of 0.5 and the open line of each list comes through,
    // making two.
    const Case cases[] = {
        {"square and half", {sq}, {half}, {5}, {5}, 0.5, 0},
        {"half and band", {half}, {band}, {5}, {5}, 0.25, 0},
        {"no new closed contour", {half, open}, {open}, {5, 2}, {2}, 0.5, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        int nb = 0, *nbp = nullptr;
        double** lim = nullptr;
        ASSERT_EQ(affecte_limites((int)k.l1.size(), const_cast<int*>(k.n1.data()), const_cast<double**>(k.l1.data()),
                                  (int)k.l2.size(), const_cast<int*>(k.n2.data()), const_cast<double**>(k.l2.data()),
                                  &nb, &nbp, &lim),
                  0);
        double area = 0;
        int opens = 0;
        for (int i = 0; i < nb; i++) {
            const double* p = lim[i];
            const int n = nbp[i];
            // An open line encloses nothing, so it is counted and kept out of the area. The one
            // above has a gap of about 0.14 between its ends.
            if (std::hypot(p[0] - p[2 * n - 2], p[1] - p[2 * n - 1]) >= epsuv) {
                opens++;
                continue;
            }
            double a = 0;
            // Twice the signed area. The half square runs clockwise and sums to 0.5 - 0.5 - 1 + 0
            // = -1, hence the absolute value and the division by 2.
            for (int j = 0; j + 1 < n; j++) a += p[2 * j] * p[2 * j + 3] - p[2 * j + 2] * p[2 * j + 1];
            area += std::fabs(a) / 2;
        }
        EXPECT_NEAR(area, k.area, 1e-9);
        EXPECT_EQ(opens, k.open_count);
        // freeC needs the byte size: 16 for each point of two doubles. The counts are therefore
        // released only after the contours they measure.
        for (int i = 0; i < nb; i++) freeC(lim[i], 16 * nbp[i]);
        freeC(nbp, nb * sizeof(int));
        freeC(lim, nb * sizeof(double*));
    }
}

// A dome and a tilted sheet cut each other along one arc: each limited copy keeps the part of
// its support on the side the other's normal points to, judged by the oracle's projection.
TEST_F(SupportLimitation, BothSupportsOfAnIntersectionLimited)
{
    int_su_su_init();
    mtl_traces = 0;
    const Patch a = sutest::sheet(true, 5), b = sutest::sheet(false, 105);
    const int e1 = sutest::surface_element(a), e2 = sutest::surface_element(b);
    // Two slots per support, one for each side. Only one side is asked for here, so the second
    // slot of each pair stays 0 and the results are in slots 0 and 2.
    const int copies[4] = {sutest::surface_element(a), 0, sutest::surface_element(b), 0};
    CARREAU c[2];
    CARREAU **l1 = nullptr, **l2 = nullptr;
    int nu1 = 0, nv1 = 0, nu2 = 0, nv2 = 0, flags[2] = {0, 0};
    ASSERT_EQ(affecte_surface_reference(0, e1, &nu1, &nv1, &c[0], &flags[0], &l1), 0);
    ASSERT_EQ(affecte_surface_reference(0, e2, &nu2, &nv2, &c[1], &flags[1], &l2), 0);
    int**** nbc;
    int***** nbp;
    double ******pts, ******tgt, ******uv1, ******uv2;
    // The arrays are sized by the piece grids of both supports, so both reference lists must be
    // made first.
    ASSERT_EQ(alloue_surface_reference(&nbc, &nbp, &pts, &tgt, &uv1, &uv2, nu1, nv1, nu2, nv2), 0);
    int total = 0;
    double tol[4];
    calcul_intersection_surface(l1, 0, l2, 0, nu1, nv1, nu2, nv2, nbc, nbp, pts, tgt, uv1, uv2, &total, tol);
    ASSERT_GT(total, 0);
    int cotes[2] = {0, 0}, lim[4] = {copies[0], copies[1], copies[2], copies[3]};
    const double eps = epsuv;
    // The grid sizes go in as nv before nu here, the reverse of calcul_intersection_surface.
    // Swapping them would compile unnoticed, as all are ints.
    EXPECT_EQ(limite_surface(0, 0, total, tol, c, nv1, nu1, nv2, nu2, nbc, nbp, pts, tgt, uv1, uv2, flags, cotes, lim),
              0);
    EXPECT_EQ(epsuv, eps);
    desalloue_surface_reference(0, nbc, nbp, pts, tgt, uv1, uv2, nu1, nv1, nu2, nv2, l1, l2);
    const Handle(Geom_Surface) oracles[2] = {sutest::oracle(a), sutest::oracle(b)};
    for (int s = 0; s < 2; s++) {
        SCOPED_TRACE(s);
        std::vector<std::vector<double>> contours;
        CARREAU k = read(copies[2 * s], &contours);
        ASSERT_GE(k.nbcl, 1);
        std::mt19937 rng(11 + s);
        std::uniform_real_distribution<double> d(0.02, 0.98);
        int checked = 0;
        for (int i = 0; i < 400; i++) {
            const double u = d(rng), v = d(rng);
            double p[3];
            ASSERT_EQ(point_carreau(k, u, v, p), 1);
            GeomAPI_ProjectPointOnSurf pr(gp_Pnt(p[0], p[1], p[2]), oracles[1 - s]);
            // A point with no perpendicular foot on the other surface has no nearest parameters to
            // ask for, so it cannot be judged.
            if (!pr.NbPoints()) continue;
            double pu, pv;
            pr.LowerDistanceParameters(pu, pv);
            gp_Pnt q;
            gp_Vec du, dv;
            oracles[1 - s]->D1(pu, pv, q, du, dv);
            // Signed distance from the other surface along its unit normal: positive on the side
            // the normal points to, which is the side to be kept.
            const double side = gp_Vec(q, gp_Pnt(p[0], p[1], p[2])).Dot(du.Crossed(dv).Normalized());
            // The contour only approximates the true curve, so points closer than 0.05 to the
            // other surface could fall on either side of it.
            if (std::fabs(side) < 0.05) continue;
            EXPECT_EQ(inside(k, u, v), side > 0) << u << " " << v << " " << side;
            checked++;
        }
        // Guards against a test that passes because nearly all the samples were skipped.
        EXPECT_GT(checked, 100);
    }
    mtl_traces = 1;
}

// The executor of an intersection element fits one curve per arc, on both surfaces; with the
// limited variant the copies are limited and the supports keep their patches.
TEST_F(SupportLimitation, TheIntersectionExecutorFitsAndLimits)
{
    int_su_su_init();
    mtl_traces = 0;
    const Patch a = sutest::sheet(true, 8), b = sutest::sheet(false, 108);
    for (int code : {20256, 20257}) {
        SCOPED_TRACE(code);
        const int e1 = sutest::surface_element(a), e2 = sutest::surface_element(b);
        int e = -1;
        ASSERT_EQ(ecrit_surf_intersection(code, 0, 0, 0, 1, 20, 0, 0.0, e1, 1, e2, 1, 0, 0.001, &e), 0);
        // Elements are numbered in sequence. The plain variant takes the number after e2; the
        // limited one first makes copies at e2 + 1 and e2 + 2, which puts the curve at e2 + 3.
        EXPECT_EQ(e, code == 20257 ? e2 + 3 : e2 + 1);  // one copy of each support first
        ASSERT_EQ(exec_surf_intersection(code, e), 0);
        EXPECT_EQ(rc_plan_cre, 0);
        COURBE k;
        init_courbe(&k);
        ASSERT_EQ(l_struct_courbe(&k, e), 1);
        ASSERT_GT(k.nbp, 1);
        EXPECT_EQ(k.nb, 20);
        double worst = 0;
        const Handle(Geom_Surface) o[2] = {sutest::oracle(a), sutest::oracle(b)};
        for (int i = 0; i <= 50; i++) {
            double p[3];
            // A curve with knots is sampled from its first knot to its last, one without knots
            // from 0 to 1.
            const double t = k.adrnod ? k.adrnod[0] + (k.adrnod[k.nbn - 1] - k.adrnod[0]) * i / 50 : i / 50.0;
            pt_courbe(k.adrpts, k.nbp, k.deg, k.adrnod, k.nbn, k.cas, t, p);
            for (const auto& s : o) {
                GeomAPI_ProjectPointOnSurf pr(gp_Pnt(p[0], p[1], p[2]), s);
                ASSERT_GT(pr.NbPoints(), 0);
                worst = std::max(worst, pr.LowerDistance());
            }
        }
        EXPECT_LT(worst, 0.01);
        // The limitation must go to the copies alone, so the original supports still have no
        // contour.
        for (int s : {e1, e2}) {
            CARREAU c;
            init_carreau(&c);
            EXPECT_EQ(l_carreau_surface(&c, 0, 0, s), 1);
            EXPECT_EQ(c.nbcl, 0);
        }
        if (code == 20257)
            for (int copy : {e2 + 1, e2 + 2}) {
                CARREAU c;
                init_carreau(&c);
                ASSERT_EQ(l_carreau_surface(&c, 0, 0, copy), 1);
                EXPECT_GE(c.nbcl, 1);
            }
    }
    mtl_traces = 1;
}

}  // namespace

namespace {

// A sphere and a cylinder through it, as the base-surface command makes them: the closed curve
// in one or two chained elements, their points at the sphere's radius and the cylinder's.
TEST_F(SupportLimitation, SphereAndCylinderCurvesLieOnBoth)
{
    int_su_su_init();
    mtl_traces = 0;
    // Writes a simple surface into a new element and returns its number. The patch list is
    // released once the element is written, since only the database copy is used afterwards.
    auto base = [](int cas, std::array<double, 3> c, double r1, double r2) {
        CARREAU** l = nullptr;
        double mini[3], maxi[3];
        EXPECT_EQ(exec_surf_simple(cas, 0, c.data(), r1, r2, &l, mini, maxi), 0);
        const int e = batest::Base::element(109 + cas, {0, 0, 0});
        EXPECT_TRUE(cre_sur(e));
        SURF h;
        init_surface(&h);
        h.nbcu = h.nbcv = 1, h.cas = cas, h.nb = 20, h.nbu = h.nbv = 8;
        e_struct_surface(&h, e);
        e_carreau_surface(&l[0][0], 0, 0, e);
        desalloue_liste_carreau_surface(1, 1, l);
        return e;
    };
    // The axes are 20 apart in x. The cylinder's near side is 5 from the sphere's centre and its
    // far side 35, beyond the radius of 30, so the surfaces meet in one closed curve, not two
    // separate loops.
    const int s = base(11, {-45, 40, 0}, 30, 30), c = base(12, {-25, 40, -50}, 15, 100);
    int e = -1;
    ASSERT_EQ(ecrit_surf_intersection(20256, 0, 0, 0, 1, 20, 0, 0.0, s, 1, c, 1, 0, 0.01, &e), 0);
    ASSERT_EQ(exec_surf_intersection(20256, e), 0);
    // Every element of the result chain holds a curve on both surfaces.
    double worst = 0;
    int curves = 0, poles = 0;
    // Follows the chain from element to element until a link leaves the valid range. The limit of
    // 10 ends the walk if the links form a ring, and the count check below then fails.
    for (int r = e; r >= 0 && r < MAXELT_gen && curves < 10; curves++) {
        COURBE k;
        init_courbe(&k);
        ASSERT_EQ(l_struct_courbe(&k, r), 1);
        ASSERT_GT(k.nbp, 1);
        poles += k.nbp;
        for (int i = 0; i <= 100; i++) {
            double q[3];
            const double t = k.adrnod[0] + (k.adrnod[k.nbn - 1] - k.adrnod[0]) * i / 100;
            pt_courbe(k.adrpts, k.nbp, k.deg, k.adrnod, k.nbn, k.cas, t, q);
            // Distance to the sphere in all three coordinates, then to the cylinder in x and y
            // only, as its axis is parallel to z.
            worst = std::max({worst, std::fabs(std::hypot(q[0] + 45, q[1] - 40, q[2]) - 30),
                              std::fabs(std::hypot(q[0] + 25, q[1] - 40) - 15)});
        }
        // Preset to a value outside the valid range, so the walk ends if no next element is stored
        // into it.
        int n = MAXELT_gen;
        l_pnt_his(0, &n, r);
        r = n;
    }
    EXPECT_GE(curves, 1);
    EXPECT_LE(curves, 2);
    EXPECT_LT(worst, 0.05);
    std::printf("sphere and cylinder: %d curves, %d poles, worst distance %.2e\n", curves, poles, worst);
}

}  // namespace
