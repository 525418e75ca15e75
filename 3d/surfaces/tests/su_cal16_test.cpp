// Surfaces fitted through sections read from a real element database: ruled, cylindrical and
// random sections against their own curves (the oracle's projection), apex iso lines, the merged
// spline patch against the grid it replaces, and the kinds and weights of rational grids.
#include "su_fit.h"

#include <array>

#include "ba_cal.h"
#include "bd_loc.h"

namespace {

using sufit::Entrees;
using sufit::Resultat;

// gtest builds a new fixture for each test, so the generator restarts from the same seed every
// time and a failing case repeats whatever else was run. Inserting or reordering a draw changes
// all later random input of that test.
class Ajustement : public sufit::Base {
protected:
    std::mt19937 rng_{73};
    double r(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    // The merged patch at random points of every patch of the grid, on the uniform knots.
    void comme_la_grille(const Resultat& grille, const Resultat& une, const char* name)
    {
        // Each patch has its own (u, v) in 0..1, and the merged patch covers the whole grid in
        // 0..1 with patches of equal width. In a grid four patches wide, u = 0.5 in patch i = 1 is
        // (1 + 0.5) / 4 = 0.375 on the merged patch. The mapping holds only while the knots are
        // uniform.
        for (int j = 0; j < grille.nb_v; j++)
            for (int i = 0; i < grille.nb_u; i++)
                for (int n = 0; n < 10; n++) {
                    const double u = r(0, 1), v = r(0, 1);
                    double a[3], b[3];
                    sufit::point(grille, i, j, u, v, a);
                    sufit::point(une, 0, 0, (i + u) / grille.nb_u, (j + v) / grille.nb_v, b);
                    const double d =
                        std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
                    EXPECT_LT(d, 1e-9) << name;
                }
    }
    // A random cubic (or rational cubic) curve element across x at height z, and its twin.
    int section(int cas, double z, Handle(Geom_BezierCurve) * oc)
    {
        // p receives the poles as the curve element takes them: three numbers a pole for cas 1,
        // and for cas 2 four, the coordinates already multiplied by the weight and then the
        // weight. P and W keep the plain position and the weight apart, as Geom_BezierCurve
        // expects them.
        std::vector<double> p;
        TColgp_Array1OfPnt P(1, 4);
        TColStd_Array1OfReal W(1, 4);
        for (int i = 0; i < 4; i++) {
            // The x ranges of successive poles cannot meet (-1 to 1, 2 to 4, 5 to 7, 8 to 10), so
            // the poles advance along x and the curve does not fold back. Heights stay within 1 of
            // z, so callers that space sections by 4 or more keep them apart.
            const double x[3] = {3.0 * i + r(-1, 1), r(-2, 2), z + r(-1, 1)};
            // Weights stay between 0.5 and 2, hence positive, so dividing by them is possible
            // everywhere on the curve.
            const double h = cas == 2 ? r(0.5, 2) : 1.0;
            for (int c = 0; c < 3; c++)
                p.push_back(x[c] * h);
            if (cas == 2)
                p.push_back(h);
            P.SetValue(i + 1, gp_Pnt(x[0], x[1], x[2]));
            W.SetValue(i + 1, h);
        }
        *oc = cas == 2 ? new Geom_BezierCurve(P, W) : new Geom_BezierCurve(P);
        return chaine({courbe(cas, p)});
    }
};

double dist(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Two sections leave no neighbour to bend the cross curves, so the fit must be the straight blend
// between the segments, with or without weights.
TEST_F(Ajustement, TwoStraightSectionsGiveTheBilinearRuledPatch)
{
    const double a0[3] = {0, 0, 0}, a1[3] = {4, 0, 1}, b0[3] = {0, 3, 2}, b1[3] = {5, 3.5, -1};
    for (int rat : {0, 1}) {
        const int s0 = chaine({seg(a0, a1)}), s1 = chaine({seg(b0, b1)});
        Resultat res;
        ASSERT_EQ(sufit::multi_sections(rat, {s0, s1}, res), 0);
        ASSERT_EQ(res.nb_u, 1);
        ASSERT_EQ(res.nb_v, 1);
        EXPECT_EQ(res.type, 110 + rat);
        // degre counts poles across the sections, not the polynomial degree: 2 goes with nbpv 2
        // here, and cubic cross curves elsewhere give 4.
        EXPECT_EQ(res.degre, 2);
        EXPECT_EQ(res.lis[0][0].nbpv, 2);
        for (int n = 0; n < 50; n++) {
            const double u = r(0, 1), v = r(0, 1);
            double p[3], e[3];
            sufit::point(res, 0, 0, u, v, p);
            // The expected point blends along each segment by u, then between the segments by v.
            // At u = v = 0.5 it is the mean of the four corners, (2.25, 1.625, 0.5).
            for (int c = 0; c < 3; c++)
                e[c] = (1 - v) * ((1 - u) * a0[c] + u * a1[c]) + v * ((1 - u) * b0[c] + u * b1[c]);
            EXPECT_LT(dist(p, e), 1e-12) << u << " " << v;
        }
    }
}

TEST_F(Ajustement, CirclesOfACylinderGivePointsAtItsRadius)
{
    // The axis stands off the origin and the heights leave unequal gaps of 4 and 5, so the radius
    // has to be measured from (cx, cy) and the result cannot depend on even spacing.
    const double R = 2.5, cx = 1, cy = -1;
    std::vector<int> s;
    for (double z : {0.0, 4.0, 9.0})
        s.push_back(chaine({cercle(cx, cy, z, R)}));
    for (int fusion : {0, 1}) {
        Resultat res;
        // The first argument is 1 because a polynomial patch cannot hold an exact circle. The last
        // argument asks for the merge, which turns the grid of type 111 into a single patch of
        // type 113.
        ASSERT_EQ(sufit::multi_sections(1, s, res, 0, 0.9, fusion), 0);
        EXPECT_EQ(res.type, fusion ? 113 : 111);
        for (int j = 0; j < res.nb_v; j++)
            for (int i = 0; i < res.nb_u; i++)
                for (int n = 0; n < 20; n++) {
                    double p[3];
                    sufit::point(res, i, j, r(0, 1), r(0, 1), p);
                    // The points are drawn anywhere on the patch, not just at the sections, so
                    // this also checks that the cross curves run straight up the cylinder without
                    // bulging. The height bounds catch a cross curve that overshoots the first or
                    // last circle.
                    EXPECT_NEAR(std::hypot(p[0] - cx, p[1] - cy), R, 1e-10);
                    EXPECT_GE(p[2], -1e-10);
                    EXPECT_LE(p[2], 9 + 1e-10);
                }
    }
}

TEST_F(Ajustement, AnApexIsoLineGivesADegenerateCrossCurve)
{
    // All three segments start at o, so the iso line at u = 0 shrinks to one point while the one
    // at u = 1 runs through a, b and c.
    const double o[3] = {1, 2, 3}, a[3] = {4, 2, 3}, b[3] = {1, 5, 4}, c[3] = {2, 6, 8};
    Entrees e;
    e.rat = 1;
    ASSERT_EQ(e.cree_adresses(), 0);
    e.deb0 = {chaine({seg(o, a)}), chaine({seg(o, b)}), chaine({seg(o, c)})};
    e.cpt[0] = 3;
    // deb keeps a raw pointer into deb0, so deb0 must be complete before this line and must not
    // grow afterwards.
    e.deb[0] = e.deb0.data();
    ASSERT_EQ(alloue_entrees_surface(1, 1, 0, 0, 0, 0.01, 0, 0, e.cpt, e.deb, 0, 0, 0, nullptr, nullptr, 0, e.nbe,
                                     e.nbc, e.nbp, e.ent, e.lon),
              0);
    // Each iso line needs 2 gaps of 4 poles with 4 numbers each, 32 in all. The fill of -1 shows
    // up any pole left unwritten, since neither o nor a weight of 1 contains it.
    std::vector<double> t0(32, -1), t1(32, -1);
    double* tp[2] = {t0.data(), t1.data()};
    int degre = 0;
    ASSERT_EQ(calcule_tangentes_carreau(1, 0, 0.9, 3, 2, nullptr, nullptr, e.nbe, e.nbc, e.nbp, e.ent, &degre, tp), 0);
    // Both gaps of the degenerate iso line are checked, 8 poles in all. With weight 1 the stored
    // coordinates are o itself, so exact equality is asked and no division is needed.
    for (int q = 0; q < 8; q++) {
        EXPECT_EQ(t0[4 * q], o[0]);
        EXPECT_EQ(t0[4 * q + 1], o[1]);
        EXPECT_EQ(t0[4 * q + 2], o[2]);
        EXPECT_EQ(t0[4 * q + 3], 1.0);
    }
    // The other iso line is a real cross curve through the three end points.
    EXPECT_EQ(degre, 4);
    // Poles are stored multiplied by their weight, so the position appears only after dividing.
    // The first pole of the first gap lies on section 0, whose far end is a.
    double x[3] = {t1[0] / t1[3], t1[1] / t1[3], t1[2] / t1[3]};
    EXPECT_LT(dist(x, a), 1e-12);
    // The fitted surface closes at the apex.
    Resultat res;
    ASSERT_EQ(sufit::multi_sections(1, e.deb0, res), 0);
    for (int j = 0; j < res.nb_v; j++)
        for (double v : {0.0, 0.3, 1.0}) {
            double p[3];
            sufit::point(res, 0, j, 0.0, v, p);
            EXPECT_LT(dist(p, o), 1e-12);
        }
}

TEST_F(Ajustement, FittedSurfacesPassThroughTheirSections)
{
    for (int cas : {1, 2})
        for (int n = 0; n < 6; n++) {
            // n from 0 to 5 gives 2, 3, 4, 5, 2 and 3 sections, so the fit is tried with a single
            // gap as well as with inner sections.
            const int ns = 2 + n % 4;
            std::vector<int> s;
            std::vector<Handle(Geom_BezierCurve)> oc(ns);
            for (int k = 0; k < ns; k++)
                s.push_back(section(cas, 5.0 * k, &oc[k]));
            Resultat res;
            // cas 1 is fitted without weights and cas 2 with them, since rational sections need a
            // rational surface.
            ASSERT_EQ(sufit::multi_sections(cas - 1, s, res), 0) << cas << " " << n;
            ASSERT_EQ(res.nb_v, ns - 1);
            for (int k = 0; k < ns; k++) {
                // Section k is the start (v = 0) of gap k, except the last, which starts no gap
                // and is the end (v = 1) of the one before. With 4 sections, k = 3 is read in gap
                // 2 at v = 1.
                const int j = k < ns - 1 ? k : ns - 2;
                const double v = k < ns - 1 ? 0.0 : 1.0;
                for (int i = 0; i < res.nb_u; i++)
                    for (double u : {0.0, 0.25, 0.6, 1.0}) {
                        double p[3];
                        sufit::point(res, i, j, u, v, p);
                        // The point is projected, not compared at the same u, because the claim is
                        // only that it lies on the section curve, at whatever parameter.
                        GeomAPI_ProjectPointOnCurve pr(gp_Pnt(p[0], p[1], p[2]), oc[k]);
                        // LowerDistance raises an exception when the projection found no point, so
                        // the count is checked first.
                        ASSERT_GE(pr.NbPoints(), 1);
                        EXPECT_LT(pr.LowerDistance(), 1e-9) << cas << " section " << k;
                    }
                // The ends of the section are the ends of the surface's rows.
                double p0[3], p1[3];
                // Projection alone would accept a surface that covers just part of a section or
                // runs along it backwards. Comparing both ends rules that out.
                sufit::point(res, 0, j, 0, v, p0);
                sufit::point(res, res.nb_u - 1, j, 1, v, p1);
                const gp_Pnt e0 = oc[k]->Value(0), e1 = oc[k]->Value(1);
                const double q0[3] = {e0.X(), e0.Y(), e0.Z()}, q1[3] = {e1.X(), e1.Y(), e1.Z()};
                EXPECT_LT(dist(p0, q0), 1e-9);
                EXPECT_LT(dist(p1, q1), 1e-9);
            }
        }
}

TEST_F(Ajustement, MergedPatchEvaluatesAsTheGridItReplaces)
{
    struct Cas {
        const char* name;
        int rat;
        int type;
        std::vector<double> radii;
    };
    const std::vector<Cas> cases = {
        {"cone of circles", 1, 113, {1.0, 2.0, 2.5}},
        {"cylinder of circles", 1, 113, {1.5, 1.5, 1.5, 1.5}},
    };
    for (const Cas& c : cases) {
        std::vector<int> s;
        // The heights are 0, 3.5, 8 and 13.5, so the gaps grow while the merged patch still uses
        // equal knot widths. With radii 1, 2 and 2.5 the profile of the first case is not a
        // straight line, so its cross curves bend.
        for (size_t k = 0; k < c.radii.size(); k++)
            s.push_back(chaine({cercle(0, 0, 3.0 * k + 0.5 * k * k, c.radii[k])}));
        Resultat grille, une;
        // Both fits take the same sections and settings and differ only in the last argument, so
        // any difference between the results comes from the merge.
        ASSERT_EQ(sufit::multi_sections(c.rat, s, grille, 0, 0.9, 0), 0);
        ASSERT_EQ(sufit::multi_sections(c.rat, s, une, 0, 0.9, 1), 0);
        EXPECT_EQ(grille.type, 110 + c.rat) << c.name;
        EXPECT_EQ(une.type, c.type) << c.name;
        ASSERT_EQ(une.nb_u * une.nb_v, 1);
        for (int cc = 0; cc < 3; cc++) {
            EXPECT_NEAR(une.minsur[cc], grille.minsur[cc], 1e-9);
            EXPECT_NEAR(une.maxsur[cc], grille.maxsur[cc], 1e-9);
        }
        comme_la_grille(grille, une, c.name);
    }
    // Polynomial sections and cross curves (no distance ratio reaches 2): a B-spline patch (112),
    // also from a rational fit whose weights are all 1.
    for (int rat : {0, 1}) {
        std::vector<int> s;
        std::vector<Handle(Geom_BezierCurve)> oc(3);
        for (int k = 0; k < 3; k++)
            s.push_back(section(1, 4.0 * k, &oc[k]));
        Resultat grille, une;
        // Type and cas move together: 110 and 111 are the polynomial and rational grids (cas 1 and
        // 2), 112 and 113 the polynomial and rational merged patches (cas 3 and 4). The kind of
        // the merged patch therefore follows the weights actually present, not the rat that was
        // asked for.
        ASSERT_EQ(sufit::multi_sections(rat, s, grille, 0, 2.0, 0), 0);
        ASSERT_EQ(sufit::multi_sections(rat, s, une, 0, 2.0, 1), 0);
        EXPECT_EQ(grille.type, 110 + rat);
        EXPECT_EQ(grille.lis[0][0].cas, rat + 1);
        EXPECT_EQ(une.type, 112) << rat;
        EXPECT_EQ(une.lis[0][0].cas, 3);
        EXPECT_EQ(une.lis[0][0].rat, 0);
        comme_la_grille(grille, une, "polynomial");
    }
}

TEST_F(Ajustement, WithoutWeightsFourPolesAcrossFitAsWithUnitWeights)
{
    std::vector<int> s;
    std::vector<Handle(Geom_BezierCurve)> oc(4);
    // The added k % 2 puts the sections near heights 0, 5, 8 and 13, so the gaps are uneven.
    for (int k = 0; k < 4; k++)
        s.push_back(section(1, 4.0 * k + (k % 2), &oc[k]));
    // Polynomial cross curves: the fit without weights is the one with unit weights.
    Resultat sans, avec;
    ASSERT_EQ(sufit::multi_sections(0, s, sans, 0, 2.0, 0), 0);
    ASSERT_EQ(sufit::multi_sections(1, s, avec, 0, 2.0, 0), 0);
    ASSERT_EQ(sans.degre, 4);
    ASSERT_EQ(sans.nb_u, avec.nb_u);
    ASSERT_EQ(sans.nb_v, avec.nb_v);
    for (int j = 0; j < sans.nb_v; j++)
        for (int i = 0; i < sans.nb_u; i++) {
            const CARREAU& c = sans.lis[j][i];
            EXPECT_EQ(c.cas, 1);
            EXPECT_EQ(c.rat, 0);
            EXPECT_EQ(c.nbpv, 4);
            for (int k = 0; k < c.nbpu * c.nbpv; k++) {
                // The weight must be exactly 1: only then are the stored coordinates plain
                // positions that can be compared with the three-number poles without dividing. The
                // strides differ, 3 numbers a pole in one net and 4 in the other.
                EXPECT_EQ(avec.lis[j][i].adrpts[4 * k + 3], 1.0);
                for (int q = 0; q < 3; q++)
                    EXPECT_NEAR(c.adrpts[3 * k + q], avec.lis[j][i].adrpts[4 * k + q], 1e-12);
            }
        }
    // Cross curves that could be arcs: the nets stay polynomial, through the sections.
    Resultat arcs;
    // The same sections are fitted with a lower ratio. An exact arc needs weights, which a fit
    // with rat 0 has no room for, so the cross curves must stay cubic.
    ASSERT_EQ(sufit::multi_sections(0, s, arcs, 0, 0.5, 0), 0);
    ASSERT_EQ(arcs.degre, 4);
    for (int j = 0; j < arcs.nb_v; j++) {
        EXPECT_EQ(arcs.lis[j][0].cas, 1);
        EXPECT_EQ(arcs.lis[j][0].nbpv, 4);
        for (double u : {0.0, 0.5, 1.0}) {
            double p[3];
            sufit::point(arcs, 0, j, u, 0, p);
            GeomAPI_ProjectPointOnCurve pr(gp_Pnt(p[0], p[1], p[2]), oc[j]);
            ASSERT_GE(pr.NbPoints(), 1);
            EXPECT_LT(pr.LowerDistance(), 1e-9);
        }
    }
}

TEST_F(Ajustement, AWeightBelowTheToleranceKeepsTheGridRational)
{
    // A rational section with one weight below tolC.
    const double w[4] = {1, 0.00005, 1, 1};
    const double x[4][3] = {{0, 0, 0}, {3, 1, 0}, {6, -1, 0}, {9, 0, 0}};
    std::vector<double> p;
    // The second pole is stored as (0.00015, 0.00005, 0, 0.00005): its position (3, 1, 0) survives
    // only as the ratio of very small numbers.
    for (int i = 0; i < 4; i++)
        p.insert(p.end(), {x[i][0] * w[i], x[i][1] * w[i], x[i][2] * w[i], w[i]});
    const int s0 = chaine({courbe(2, p)});
    const double a[3] = {0, 2, 5}, b[3] = {9, 2, 5};
    const int s1 = chaine({seg(a, b)});
    Resultat grille, une;
    ASSERT_EQ(sufit::multi_sections(1, {s0, s1}, grille, 0, 0.9, 0), 0);
    ASSERT_EQ(sufit::multi_sections(1, {s0, s1}, une, 0, 0.9, 1), 0);
    EXPECT_EQ(grille.type, 111);
    EXPECT_EQ(grille.lis[0][0].cas, 2);
    ASSERT_EQ(grille.nb_u * grille.nb_v, 1);
    // One patch: nothing to merge, it stays the Bezier patch.
    EXPECT_EQ(une.type, 111);
    // Merging a grid of such patches keeps them rational.
    CARREAU** l = nullptr;
    // This call returns 1 on success, unlike the fitting calls here, which return 0.
    ASSERT_EQ(alloue_liste_carreau_surface(2, 1, &l), 1);
    for (int i = 0; i < 2; i++) {
        // The structure copy still points at the poles of grille. It gets a block of its own next,
        // because the shift below writes into it and grille is evaluated again at the end.
        l[0][i] = grille.lis[0][0];
        l[0][i].adrpts = static_cast<double*>(mallocC((unsigned)(l[0][i].nbpu * l[0][i].nbpv * 4 * sizeof(double))));
        std::memcpy(l[0][i].adrpts, grille.lis[0][0].adrpts, l[0][i].nbpu * l[0][i].nbpv * 4 * sizeof(double));
        for (int k = 0; k < l[0][i].nbpu * l[0][i].nbpv; k++)
            l[0][i].adrpts[4 * k] += 9.0 * i * l[0][i].adrpts[4 * k + 3];
    }
    int nu = 2, nv = 1, type = 111;
    double mn[3] = {1e300, 1e300, 1e300}, mx[3] = {-1e300, -1e300, -1e300};
    // The counts and the list go in by address and come back describing the merged patch, so the
    // release at the end must use nu, nv and l as updated here.
    ASSERT_EQ(recompose_surface_unique(0, 1, &nu, &nv, &l, mn, mx, &type), 0);
    EXPECT_EQ(type, 113);
    EXPECT_EQ(l[0][0].cas, 4);
    EXPECT_EQ(l[0][0].rat, 1);
    double pa[3], pb[3];
    // With two patches along u, the middle of the first is (0 + 0.5) / 2 = 0.25 on the merged
    // patch. There is a single row, so v stays the same.
    sufit::point(grille, 0, 0, 0.5, 0.5, pa);
    ASSERT_EQ(point_carreau(l[0][0], 0.25, 0.5, pb), 1);
    EXPECT_LT(dist(pa, pb), 1e-9);
    libere_liste_carreau(l, nu, nv);
}

TEST_F(Ajustement, CrossCurvesTakeTheImposedTangents)
{
    // Three straight sections one above the other, shifted so that the cross curves bend.
    const double p[3][2][3] = {{{0, 0, 0}, {4, 0, 0}}, {{1, 1, 3}, {5, 1, 3}}, {{0, 3, 6}, {4, 3, 6}}};
    Entrees e;
    e.rat = 1;
    ASSERT_EQ(e.cree_adresses(), 0);
    for (const auto& q : p)
        e.deb0.push_back(chaine({seg(q[0], q[1])}));
    e.cpt[0] = 3;
    e.deb[0] = e.deb0.data();
    ASSERT_EQ(alloue_entrees_surface(1, 1, 0, 0, 0, 0.01, 0, 0, e.cpt, e.deb, 0, 0, 0, nullptr, nullptr, 0, e.nbe,
                                     e.nbc, e.nbp, e.ent, e.lon),
              0);
    const double s2 = std::sqrt(0.5);
    // Vectors: slot 0 holds the start and end (modes 3, 7, 8) or one a section (mode 4); frames
    // give their row 2 (modes 2, 5).
    std::vector<double> v0 = {0, s2, s2, 0, -s2, s2, 1, 0, 0};
    std::vector<double> f[3];
    for (int k = 0; k < 3; k++) {
        f[k] = std::vector<double>(12, 0.0);
        // Each frame has four rows of three numbers, so row 2 starts at index 6. It is (1, 0, 0)
        // for the middle section and (0, 0, 1) for the outer two, which tells apart a mode that
        // reads all frames from one that uses a single direction.
        f[k][6] = k == 1 ? 1 : 0, f[k][7] = 0, f[k][8] = k == 1 ? 0 : 1;
    }
    double* vec[3] = {v0.data(), nullptr, nullptr};
    double* cad[3] = {f[0].data(), f[1].data(), f[2].data()};
    struct Cas {
        int mode;
        double** tgt;
        // Expected unit tangents at sections 0, 1, 2 (an empty one: computed).
        std::vector<std::vector<double>> t;
    };
    const std::vector<std::vector<double>> z = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // Mode 8 imposes only the end, yet still takes it from the second vector, so the place of the
    // start vector is kept. Modes 2 and 5 read the same frames, but mode 2 leaves the middle
    // section to be computed.
    const std::vector<Cas> cases = {
        {1, nullptr, z},
        {3, vec, {{0, s2, s2}, {}, {0, -s2, s2}}},
        {7, vec, {{0, s2, s2}, {}, {}}},
        {8, vec, {{}, {}, {0, -s2, s2}}},
        {4, vec, {{0, s2, s2}, {0, -s2, s2}, {1, 0, 0}}},
        {5, cad, {{0, 0, 1}, {1, 0, 0}, {0, 0, 1}}},
        {2, cad, {{0, 0, 1}, {}, {0, 0, 1}}},
    };
    for (const Cas& c : cases) {
        std::vector<double> t0(32), t1(32);
        double* tp[2] = {t0.data(), t1.data()};
        int degre = 0;
        ASSERT_EQ(calcule_tangentes_carreau(1, c.mode, 0.9, 3, 2, c.tgt, nullptr, e.nbe, e.nbc, e.nbp, e.ent, &degre, tp),
                  0)
            << c.mode;
        for (const std::vector<double>& t : {t0, t1})
            for (int k = 0; k < 3; k++) {
                // A computed tangent has no expected value here, so it is skipped.
                if (c.t[k].empty())
                    continue;
                // Section k starts gap k and ends gap k - 1.
                for (int side = 0; side < 2; side++) {
                    const int g = side == 0 ? k : k - 1;
                    // The first section ends no gap and the last starts none, so each of them is
                    // checked on one side and the middle one on both.
                    if (g < 0 || g > 1)
                        continue;
                    // A gap takes 16 numbers, 4 poles of 4. Its start tangent runs from pole 0 to
                    // pole 1 (offsets 0 and 4), its end tangent from pole 2 to pole 3 (8 and 12).
                    // For section 1 that means offsets 16 and 20 in gap 1, and 8 and 12 in gap 0.
                    // Both differences point towards increasing v, so one expected vector serves
                    // both sides.
                    const double* a = &t[16 * g + (side == 0 ? 0 : 8)];
                    const double* b = &t[16 * g + (side == 0 ? 4 : 12)];
                    double d[3];
                    for (int q = 0; q < 3; q++)
                        d[q] = b[q] / b[3] - a[q] / a[3];
                    const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                    // Only the direction is imposed, so the tangent is scaled to unit length. A
                    // vanishing one must stop the test before the division.
                    ASSERT_GT(l, 1e-9);
                    for (int q = 0; q < 3; q++)
                        EXPECT_NEAR(d[q] / l, c.t[k][q], 1e-9) << "mode " << c.mode << " section " << k;
                }
            }
    }
}

// Nets of cubic cross curves (four rows) for 2 entry columns and 3 gaps, G1 across the two inner
// boundaries: each tangent on either side of a boundary pole along the same direction d, of
// random lengths. After evening out, both sides have the shorter length along their own
// direction, the boundary rows and the weights stay, and the surface is C1 across the boundary:
// the points a small step either side of it lie symmetric about it. A tangent of length 0 is
// refused with 243 and every net is left as it was.
TEST_F(Ajustement, CrossTangentsEvenedOutOnBothSidesOfABoundary)
{
    for (int rat : {0, 1}) {
        SCOPED_TRACE(rat);
        // w is the count of numbers a pole takes, 3 without weights and 4 with. The two entry
        // columns differ in width, 3 and 5 poles, so using the width of one for the other would
        // reach the wrong poles.
        const int w = rat + 3, compt = 4, total = 3, nu[2] = {3, 5};
        int nbpu[2] = {nu[0], nu[1]};
        // nets[i][g]: 4 rows of nu[i] poles, u fastest.
        std::vector<double> nets[2][3];
        std::vector<double*> sous[2][3];
        std::vector<double**> lignes[2];
        std::vector<double***> colonnes(2);
        for (int i = 0; i < 2; i++) {
            // The section rows: sections 0 to 3 of this entry column, and a direction at each.
            std::vector<std::array<double, 3>> sec(4 * nu[i]), dir(4 * nu[i]);
            for (auto& q : sec) q = {r(-5, 5), r(-5, 5), r(-5, 5)};
            // The third component is at least 0.5, so no direction vanishes and, with factors of
            // at least 0.2, no tangent built from it does.
            for (auto& q : dir) q = {r(-1, 1), r(-1, 1), r(0.5, 1)};
            for (int g = 0; g < 3; g++) {
                nets[i][g].assign((size_t)4 * nu[i] * w, 0);
                for (int k = 0; k < nu[i]; k++) {
                    const auto& A = sec[(size_t)g * nu[i] + k];
                    const auto& B = sec[(size_t)(g + 1) * nu[i] + k];
                    const auto& dA = dir[(size_t)g * nu[i] + k];
                    const auto& dB = dir[(size_t)(g + 1) * nu[i] + k];
                    // The lengths are drawn afresh for each gap while the direction belongs to the
                    // section, so the tangents on the two sides of a boundary line up but differ
                    // in length.
                    const double la = r(0.2, 3), lb = r(0.2, 3);
                    for (int row = 0; row < 4; row++) {
                        double x[3];
                        // Rows 0 and 3 lie on the two sections. Row 1 goes forward from the first,
                        // and row 2 goes back from the second, so that both tangents point the
                        // same way along v.
                        for (int c = 0; c < 3; c++)
                            x[c] = row == 0 ? A[c] : row == 3 ? B[c] : row == 1 ? A[c] + la * dA[c] : B[c] - lb * dB[c];
                        const double h = rat ? r(0.5, 2) : 1.0;
                        double* q = &nets[i][g][((size_t)row * nu[i] + k) * w];
                        for (int c = 0; c < 3; c++) q[c] = x[c] * h;
                        if (rat) q[3] = h;
                    }
                }
                // The rows a boundary shares carry one weight on both sides.
                if (g > 0)
                    for (int k = 0; k < nu[i]; k++)
                        std::copy_n(&nets[i][g - 1][((size_t)3 * nu[i] + k) * w], w, &nets[i][g][(size_t)k * w]);
            }
        }
        for (int i = 0; i < 2; i++) {
            // Builds the nested pointers the routine walks: racine[i][0][g][0] is the first number
            // of the net of column i, gap g. These point straight into nets, whose vectors must
            // not be resized from here on.
            for (int g = 0; g < 3; g++) sous[i][g] = {nets[i][g].data()};
            lignes[i] = {sous[i][0].data(), sous[i][1].data(), sous[i][2].data()};
            colonnes[i] = lignes[i].data();
        }
        std::vector<double****> racine = {&colonnes[0], &colonnes[1]};
        auto cart = [&](int i, int g, int row, int k, double* x) {
            const double* q = &nets[i][g][((size_t)row * nu[i] + k) * w];
            const double h = rat ? q[3] : 1.0;
            for (int c = 0; c < 3; c++) x[c] = q[c] / h;
        };
        auto longueur = [](const double* a, const double* b) {
            return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
        };
        // A zero tangent somewhere: refused, nothing moved.
        std::vector<double> avant[2][3], casse[2][3];
        for (int i = 0; i < 2; i++)
            for (int g = 0; g < 3; g++) avant[i][g] = nets[i][g];
        // Copying the boundary pole over the one before it, weight included, makes that tangent
        // exactly 0. It sits in the last column at the last boundary, so a routine that moved
        // poles while still checking in storage order would already have changed earlier nets.
        std::copy_n(&nets[1][1][((size_t)3 * nu[1] + 2) * w], w, &nets[1][1][((size_t)2 * nu[1] + 2) * w]);
        // The refusal is judged against the nets as broken, not against avant, which still holds
        // the sound ones for the restore that follows.
        for (int i = 0; i < 2; i++)
            for (int g = 0; g < 3; g++) casse[i][g] = nets[i][g];
        EXPECT_EQ(calcul_vecteur_minimum_surface(rat, compt, total, nbpu, racine.data()), 243);
        for (int i = 0; i < 2; i++)
            for (int g = 0; g < 3; g++) EXPECT_EQ(nets[i][g], casse[i][g]);
        for (int i = 0; i < 2; i++)
            for (int g = 0; g < 3; g++) nets[i][g] = avant[i][g];
        // Lengths before.
        double la0[2][2][5], lb0[2][2][5];
        for (int i = 0; i < 2; i++)
            for (int g = 0; g < 2; g++)
                for (int k = 0; k < nu[i]; k++) {
                    double a[3], p[3], b[3];
                    cart(i, g, 2, k, a), cart(i, g, 3, k, p), cart(i, g + 1, 1, k, b);
                    la0[i][g][k] = longueur(a, p), lb0[i][g][k] = longueur(p, b);
                }
        ASSERT_EQ(calcul_vecteur_minimum_surface(rat, compt, total, nbpu, racine.data()), 0);
        for (int i = 0; i < 2; i++) {
            for (int g = 0; g < 3; g++)
                for (int row = 0; row < 4; row++)
                    for (int k = 0; k < nu[i]; k++) {
                        const double* q = &nets[i][g][((size_t)row * nu[i] + k) * w];
                        const double* q0 = &avant[i][g][((size_t)row * nu[i] + k) * w];
                        // Only the rows next to an inner boundary may move: row 2 in gap 0, rows 1
                        // and 2 in gap 1, row 1 in gap 2. The tangents at the outer sections have
                        // no partner and must stay bit for bit.
                        const bool bouge = (row == 2 && g < 2) || (row == 1 && g > 0);
                        if (!bouge) {
                            EXPECT_TRUE(std::equal(q, q + w, q0)) << i << g << row << k;
                        }
                        if (rat) {
                            // Moving a pole must rescale its stored coordinates by the weight it
                            // already has, never change the weight.
                            EXPECT_EQ(q[3], q0[3]);
                        }
                    }
            for (int g = 0; g < 2; g++)
                for (int k = 0; k < nu[i]; k++) {
                    double a[3], p[3], b[3], a0[3], b0[3];
                    cart(i, g, 2, k, a), cart(i, g, 3, k, p), cart(i, g + 1, 1, k, b);
                    // With lengths 0.8 and 0.3 before, both sides must measure 0.3 afterwards.
                    const double lm = std::min(la0[i][g][k], lb0[i][g][k]);
                    EXPECT_NEAR(longueur(a, p), lm, 1e-12);
                    EXPECT_NEAR(longueur(p, b), lm, 1e-12);
                    // Along the same line as before: a, p, b on the original direction.
                    const double* q0 = &avant[i][g][((size_t)2 * nu[i] + k) * w];
                    const double* r0 = &avant[i][g + 1][((size_t)nu[i] + k) * w];
                    for (int c = 0; c < 3; c++) a0[c] = q0[c] / (rat ? q0[3] : 1.0), b0[c] = r0[c] / (rat ? r0[3] : 1.0);
                    for (int c = 0; c < 3; c++) {
                        // Unit directions before and after are compared. The boundary pole p did
                        // not move, so it serves for both.
                        EXPECT_NEAR((p[c] - a[c]) / lm, (p[c] - a0[c]) / la0[i][g][k], 1e-9);
                        EXPECT_NEAR((b[c] - p[c]) / lm, (b0[c] - p[c]) / lb0[i][g][k], 1e-9);
                    }
                    // With weights, the derivative at the boundary also depends on the ratio of
                    // neighbouring weights, which are random here, so equal lengths do not make
                    // the derivatives equal.
                    if (!rat) {
                        // C1: the cross curves a step either side of the boundary.
                        auto bez = [&](int gg, double v, double* x) {
                            double P[4][3];
                            for (int row = 0; row < 4; row++) cart(i, gg, row, k, P[row]);
                            const double m = 1 - v;
                            for (int c = 0; c < 3; c++)
                                x[c] = m * m * m * P[0][c] + 3 * m * m * v * P[1][c] + 3 * m * v * v * P[2][c] +
                                       v * v * v * P[3][c];
                        };
                        double s0[3], s1[3];
                        bez(g, 1 - 1e-4, s0), bez(g + 1, 1e-4, s1);
                        // Equal tangents cancel in this sum and leave only terms of the order of
                        // the step squared. A length difference of 1 would leave about 3 * 1e-4,
                        // well above the bound.
                        for (int c = 0; c < 3; c++) EXPECT_NEAR(s0[c] + s1[c] - 2 * p[c], 0, 1e-6);
                    }
                }
        }
    }
}

}  // namespace
