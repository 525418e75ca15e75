// Splitting of spline curves against Open CASCADE's knot insertion and segments, restriction of
// patches against evaluation over the sub-range, NURBS copies and weight normalisation.
#include "su_test.h"

#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <cstring>

#include "../../../bdd/tests/bd_test.h"
#include "ba_cal.h"
#include "bd_loc.h"
#include "zvsu.h"

namespace {

using sutest::near3;
using sutest::Patch;

// Cuts spline curves and restricts or converts patches, then compares the results with an
// independent answer: Open CASCADE's segment for curves, point evaluation of the source for
// patches. The random inputs come from the fixture's generator, while edge cases and weight
// scaling use literal arrays. Results come back through output pointers that the test must free,
// using the counts returned beside them. Where an allocator state is taken, it is read before the
// calls and compared after the last free, so an array kept by a routine or forgotten here fails
// the test.
class Decoupe : public sutest::Fixture {};

// A random clamped spline curve on [0, 1] (kind 3 or 4), as the first row of a random patch.
struct Courbe {
    // The knots in k are written out with their repeats, so k holds nbp() + deg + 1 values. In
    // kind 4 the coordinates in p are already multiplied by the weight stored fourth.
    int cas, deg;
    std::vector<double> p, k;
    int w() const { return cas == 4 ? 4 : 3; }
    int nbp() const { return (int)p.size() / w(); }
};

Courbe courbe(std::mt19937& rng, int cas)
{
    const Patch s = sutest::random_patch(rng, cas);
    Courbe c{cas, s.degu, {}, s.ku};
    // Poles run along u first, so the first nbpu * width doubles are one complete row, and that
    // row goes with degu and ku alone.
    c.p.assign(s.poles.begin(), s.poles.begin() + (size_t)s.nbpu * s.width());
    return c;
}

Handle(Geom_BSplineCurve) occ(const Courbe& c)
{
    const int n = c.nbp(), w = c.w();
    TColgp_Array1OfPnt P(1, n);
    TColStd_Array1OfReal W(1, n);
    for (int i = 0; i < n; i++) {
        // Open CASCADE wants plain coordinates and separate weights, so the stored weight is
        // divided out: (2, 4, 6, 2) becomes the pole (1, 2, 3) with weight 2.
        const double ww = w == 4 ? c.p[(size_t)i * 4 + 3] : 1.0;
        P.SetValue(i + 1, gp_Pnt(c.p[(size_t)i * w] / ww, c.p[(size_t)i * w + 1] / ww, c.p[(size_t)i * w + 2] / ww));
        W.SetValue(i + 1, ww);
    }
    std::vector<double> val;
    std::vector<int> mul;
    // Runs of equal knots become one value and a multiplicity: 0 0 0 0 0.5 1 1 1 1 gives the
    // values 0, 0.5, 1 with multiplicities 4, 1, 4. The comparison is exact, so repeats must be
    // bit-for-bit equal.
    for (double x : c.k)
        if (!val.empty() && x == val.back())
            mul.back()++;
        else
            val.push_back(x), mul.push_back(1);
    TColStd_Array1OfReal K(1, (int)val.size());
    TColStd_Array1OfInteger M(1, (int)val.size());
    for (size_t i = 0; i < val.size(); i++)
        K.SetValue((int)i + 1, val[i]), M.SetValue((int)i + 1, mul[i]);
    return c.cas == 4 ? new Geom_BSplineCurve(P, W, K, M, c.deg) : new Geom_BSplineCurve(P, K, M, c.deg);
}

// The curve point by evaluating the arrays as a one-row net.
void point(const double* p, int nbp, int deg, const double* k, int nbn, int cas, double t, double* r)
{
    // Degree 0 on the knots 0 and 1 gives v a single basis function equal to 1, so the one-row net
    // at v = 0 is the curve itself. The result goes out through r because ASSERT_EQ needs a
    // function returning void.
    double kv[2] = {0, 1};
    ASSERT_EQ(pt_carreau_poles(const_cast<double*>(p), nbp, 1, deg, 0, const_cast<double*>(k), kv, nbn, 2, cas, t, 0, r),
              1);
}

TEST_F(Decoupe, SplitCurvesAreTheOraclesSegments)
{
    for (int cas : {3, 4})
        for (int n = 0; n < 40; n++) {
            const Courbe c = courbe(rng_, cas);
            // Half the splits at an existing interior knot, when there is one.
            double t = r(0.02, 0.98);
            // A clamped vector spends deg + 1 knots at each end, so anything beyond 2 * (deg + 1)
            // is interior and index deg + 1 is the first such knot. For a cubic with 9 knots, 9 >
            // 8 and k[4] is taken. Splitting there checks that the multiplicity already present is
            // counted.
            if (n % 2 && c.k.size() > (size_t)2 * (c.deg + 1))
                t = c.k[c.deg + 1];
            for (int cote : {1, 2}) {
                double *po = nullptr, *ko = nullptr;
                int np = 0, dg = 0, nk = 0;
                ASSERT_EQ(separe_courbe(const_cast<double*>(c.p.data()), c.nbp(), c.deg, (int)c.k.size(),
                                        const_cast<double*>(c.k.data()), cas, t, cote, &po, &np, &dg, &nk, &ko),
                          0);
                // Segment cuts the curve in place, so each side needs a freshly built one.
                Handle(Geom_BSplineCurve) o = occ(c);
                if (cote == 1)
                    o->Segment(0.0, t);
                else
                    o->Segment(t, 1.0);
                // Comparing counts as well as shape rejects a side that is geometrically right but
                // carries superfluous knots or poles.
                ASSERT_EQ(np, o->NbPoles()) << t;
                ASSERT_EQ(dg, c.deg);
                TColStd_Array1OfReal fk(1, o->NbPoles() + o->Degree() + 1);
                o->KnotSequence(fk);
                ASSERT_EQ(nk, fk.Length());
                // The knots stay in the source's parameter range and are not stretched to [0, 1]:
                // side 1 ends at t and side 2 starts there.
                for (int i = 0; i < nk; i++)
                    EXPECT_NEAR(ko[i], fk(i + 1), 1e-12);
                for (int i = 0; i < np; i++) {
                    const double ww = cas == 4 ? po[(size_t)i * 4 + 3] : 1.0;
                    const double a[3] = {po[(size_t)i * c.w()] / ww, po[(size_t)i * c.w() + 1] / ww,
                                         po[(size_t)i * c.w() + 2] / ww};
                    const gp_Pnt q = o->Pole(i + 1);
                    const double b[3] = {q.X(), q.Y(), q.Z()};
                    EXPECT_TRUE(near3(a, b, 1e-9));
                    if (cas == 4) {
                        // The bound scales with the weight, which makes it a relative error.
                        EXPECT_NEAR(ww, o->Weight(i + 1), 1e-9 * ww);
                    }
                }
                // Each side is the curve over its range, and they meet at the curve point.
                for (int k = 0; k < 10; k++) {
                    // Since the range is kept, the same s is valid for the piece and for the whole
                    // curve, provided it is drawn on the side that was kept.
                    const double s = cote == 1 ? r(0, t) : r(t, 1);
                    double a[3], b[3];
                    point(po, np, dg, ko, nk, cas, s, a);
                    point(c.p.data(), c.nbp(), c.deg, c.k.data(), (int)c.k.size(), cas, s, b);
                    EXPECT_TRUE(near3(a, b, 1e-9));
                }
                sutest::free_arrays(po, ko, np, nk, c.w());
            }
        }
}

TEST_F(Decoupe, SplitEdgeCases)
{
    // A cubic with one interior knot of multiplicity 1 at 0.5.
    std::vector<double> p = {0, 0, 0, 1, 2, 0, 2, 3, 1, 4, 1, 0, 5, 0, 2};
    // Five poles of degree 3 need 5 + 3 + 1 = 9 knots.
    std::vector<double> k = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    const auto etat = bdtest::allocator_state();
    double *po = nullptr, *ko = nullptr;
    int np = 0, dg = 0, nk = 0;
    // The whole curve is copied for the side that holds it all.
    ASSERT_EQ(separe_courbe(p.data(), 5, 3, 9, k.data(), 3, 0.0, 2, &po, &np, &dg, &nk, &ko), 0);
    // Equality is exact here: a side covering the whole range must be a plain copy, with no
    // rounding from knot insertion.
    EXPECT_EQ(std::vector<double>(po, po + 15), p);
    EXPECT_EQ(std::vector<double>(ko, ko + 9), k);
    sutest::free_arrays(po, ko, np, nk, 3);
    ASSERT_EQ(separe_courbe(p.data(), 5, 3, 9, k.data(), 3, 1.0, 1, &po, &np, &dg, &nk, &ko), 0);
    EXPECT_EQ(np, 5);
    sutest::free_arrays(po, ko, np, nk, 3);
    // At the interior knot: the first part ends with four equal knots on the curve point.
    ASSERT_EQ(separe_courbe(p.data(), 5, 3, 9, k.data(), 3, 0.5, 1, &po, &np, &dg, &nk, &ko), 0);
    // The knot 0.5 goes from multiplicity 1 to deg + 1 = 4, giving 0 0 0 0 0.5 0.5 0.5 0.5. That
    // clamps the end, which is why the last pole can be compared with the curve point below.
    EXPECT_EQ(std::vector<double>(ko + nk - 4, ko + nk), std::vector<double>(4, 0.5));
    double a[3];
    point(p.data(), 5, 3, k.data(), 9, 3, 0.5, a);
    EXPECT_TRUE(near3(po + 3 * (np - 1), a, 1e-12));
    sutest::free_arrays(po, ko, np, nk, 3);
    ASSERT_EQ(separe_courbe(p.data(), 5, 3, 9, k.data(), 3, 0.5, 2, &po, &np, &dg, &nk, &ko), 0);
    EXPECT_TRUE(near3(po, a, 1e-12));
    sutest::free_arrays(po, ko, np, nk, 3);
    // Refusals hand nothing out and leave the allocator as it was.
    po = ko = nullptr;
    // The first two cases ask for a side of zero length, the third has an interior knot repeated
    // deg + 1 = 3 times in degree 2, and the last passes a kind other than 3 or 4.
    const struct {
        double t;
        int cote, type, deg;
        std::vector<double> k;
    } refus[] = {{0.0, 1, 3, 3, k},    {1.0, 2, 3, 3, k}, {0.5, 1, 3, 2, {0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1}},
                 {0.5, 1, 1, 3, k}};
    for (const auto& e : refus) {
        std::vector<double> kk = e.k;
        EXPECT_EQ(separe_courbe(p.data(), (int)kk.size() - e.deg - 1, e.deg, (int)kk.size(), kk.data(), e.type, e.t,
                                e.cote, &po, &np, &dg, &nk, &ko),
                  1)
            << e.t << " " << e.cote;
        EXPECT_EQ(po, nullptr);
    }
    bdtest::expect_allocator_back_to(etat);
}

TEST_F(Decoupe, RestrictedSplinePatchesEvaluateAsTheirSubRange)
{
    for (int cas : {3, 4})
        for (int n = 0; n < 20; n++) {
            const Patch p = sutest::random_patch(rng_, cas);
            const auto etat = bdtest::allocator_state();
            // Drawing the bounds on either side of 0.5 keeps them in order and inside [0, 1].
            const double ui = r(0, 0.5), uf = r(0.5, 1), vi = r(0, 0.5), vf = r(0.5, 1);
            CARREAU o;
            init_carreau(&o);
            // repar_surf returns arrays, counts and degrees but no kind, so it is set here for
            // point_carreau to read the poles with the right width.
            o.cas = cas;
            ASSERT_EQ(repar_surf(const_cast<double*>(p.poles.data()), p.nbpu, p.nbpv, p.degu, p.degv,
                                 const_cast<double*>(p.ku.data()), const_cast<double*>(p.kv.data()), (int)p.ku.size(),
                                 (int)p.kv.size(), cas, ui, uf, vi, vf, &o.adrpts, &o.nbpu, &o.nbpv, &o.degu, &o.degv,
                                 &o.adrnou, &o.adrnov, &o.nbnu, &o.nbnv),
                      0);
            // Unlike a split curve, a restricted patch has its knots brought back to [0, 1], with
            // the ends exact.
            EXPECT_EQ(o.adrnou[0], 0.0);
            EXPECT_EQ(o.adrnou[o.nbnu - 1], 1.0);
            for (int k = 0; k < 100; k++) {
                const double s = r(0, 1), t = r(0, 1);
                double a[3], b[3];
                ASSERT_EQ(point_carreau(o, s, t, a), 1);
                // The result's parameter is mapped back into the source range: with ui = 0.2 and
                // uf = 0.6, s = 0.5 corresponds to u = 0.4.
                ASSERT_EQ(point_carreau(p.c(), ui + s * (uf - ui), vi + t * (vf - vi), b), 1);
                EXPECT_TRUE(near3(a, b, 1e-9));
            }
            sutest::free_arrays(o.adrpts, o.adrnou, o.nbpu * o.nbpv, o.nbnu, p.width());
            sutest::free_arrays(nullptr, o.adrnov, 0, o.nbnv, 0);
            bdtest::expect_allocator_back_to(etat);
        }
}

TEST_F(Decoupe, RestrictionRefusals)
{
    const Patch p = sutest::random_patch(rng_, 4);
    const auto etat = bdtest::allocator_state();
    // Code 1 goes with ranges that are reversed or leave [0, 1], and code -1 with the kinds 7 and
    // 0, whose ranges are valid.
    const struct {
        int cas;
        double ui, uf, vi, vf;
        int code;
    } cas[] = {{4, 0.6, 0.4, 0, 1, 1}, {4, -0.1, 0.5, 0, 1, 1}, {4, 0, 1.2, 0, 1, 1}, {4, 0, 1, -0.5, 1, 1},
               {7, 0, 1, 0, 1, -1},    {0, 0, 1, 0, 1, -1}};
    for (const auto& e : cas) {
        double marque = 0;
        // A non-null marker tells an untouched output from one that was set to null, which a null
        // start could not.
        double* sentinelle = &marque;
        double *po = sentinelle, *ku = nullptr, *kv = nullptr;
        int a, b, c, d, f, g;
        EXPECT_EQ(repar_surf(const_cast<double*>(p.poles.data()), p.nbpu, p.nbpv, p.degu, p.degv,
                             const_cast<double*>(p.ku.data()), const_cast<double*>(p.kv.data()), (int)p.ku.size(),
                             (int)p.kv.size(), e.cas, e.ui, e.uf, e.vi, e.vf, &po, &a, &b, &c, &d, &ku, &kv, &f, &g),
                  e.code);
        EXPECT_EQ(po, sentinelle);
    }
    bdtest::expect_allocator_back_to(etat);
}

TEST_F(Decoupe, NurbsCopiesEvaluateAsTheirSource)
{
    for (int cas = 1; cas <= 4; cas++)
        for (int n = 0; n < 10; n++) {
            const Patch p = sutest::random_patch(rng_, cas);
            const auto etat = bdtest::allocator_state();
            // The copy is left uninitialised on purpose to the call, which has to fill it; the
            // source keeps its own arrays.
            CARREAU s = p.c(), c;
            ASSERT_EQ(su_alloc_transforme_carreau_nurbs(&s, &c), 0);
            EXPECT_EQ(c.cas, 4);
            EXPECT_EQ(c.rat, 1);
            EXPECT_NE(c.adrpts, s.adrpts);
            EXPECT_EQ(c.nbnu, c.nbpu + c.degu + 1);
            EXPECT_EQ(c.nbnv, c.nbpv + c.degv + 1);
            for (int k = 0; k < 100; k++) {
                const double u = r(0, 1), v = r(0, 1);
                double a[3], b[3];
                ASSERT_EQ(point_carreau(c, u, v, a), 1);
                ASSERT_EQ(point_carreau(s, u, v, b), 1);
                EXPECT_TRUE(near3(a, b, 1e-12));
            }
            ASSERT_EQ(su_desalloc_transforme_carreau_nurbs(&c), 0);
            CARREAU vide;
            init_carreau(&vide);
            // A byte comparison covers the whole structure, so a pointer or count left behind by
            // the release shows up without being named here.
            EXPECT_EQ(std::memcmp(&c, &vide, sizeof c), 0);
            bdtest::expect_allocator_back_to(etat);
        }
}

TEST_F(Decoupe, NurbsCopyOfABezierNetAndOfLimits)
{
    std::vector<double> p(4 * 2 * 3);
    for (size_t i = 0; i < p.size(); i++)
        p[i] = (double)i;
    CARREAU s, c;
    init_carreau(&s);
    s.cas = 1;
    s.nbpu = 4;
    s.nbpv = 2;
    s.adrpts = p.data();
    // A limit point takes two doubles, so contours of 5 and 7 points need 10 and 14.
    std::vector<double> l1(10, 0.25), l2(14, 0.5);
    double* lim[2] = {l1.data(), l2.data()};
    int32_t nbp[2] = {5, 7};
    s.nbcl = 2;
    s.adrnbp = nbp;
    s.adrlim = lim;
    const auto etat = bdtest::allocator_state();
    ASSERT_EQ(su_alloc_transforme_carreau_nurbs(&s, &c), 0);
    // A Bezier net has one pole more than its degree: 4 by 2 poles give degrees 3 and 1, and knot
    // vectors of 8 and 4 values with no interior knot.
    EXPECT_EQ(c.degu, 3);
    EXPECT_EQ(c.degv, 1);
    EXPECT_EQ(std::vector<double>(c.adrnou, c.adrnou + c.nbnu), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(std::vector<double>(c.adrnov, c.adrnov + c.nbnv), (std::vector<double>{0, 0, 1, 1}));
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(c.adrpts[i * 4 + 3], 1.0);
    ASSERT_EQ(c.nbcl, 2);
    EXPECT_NE(c.adrlim[1], l2.data());
    EXPECT_EQ(std::vector<double>(c.adrlim[1], c.adrlim[1] + 14), l2);
    su_desalloc_transforme_carreau_nurbs(&c);
    // Releasing the copy must not touch the source's contours, so the limits have to be duplicated
    // rather than shared.
    EXPECT_EQ(l2, std::vector<double>(14, 0.5));
    bdtest::expect_allocator_back_to(etat);
    // Coons and analytic patches have no NURBS form: refused, the copy empty, nothing held.
    for (int cas : {5, 11, 12, 13, 14}) {
        // The source still carries its two contours, so the zero count below shows that a refusal
        // empties the copy entirely.
        s.cas = cas;
        EXPECT_EQ(su_alloc_transforme_carreau_nurbs(&s, &c), 1);
        EXPECT_EQ(c.adrpts, nullptr);
        EXPECT_EQ(c.nbcl, 0);
    }
    bdtest::expect_allocator_back_to(etat);
}

TEST_F(Decoupe, WeightNormalisation)
{
    // Row a comes back divided by 2, the weight of its first pole: (2, 4, 6, 2) becomes (1, 2, 3,
    // 1) and (1, 1, 1, 4) becomes (0.5, 0.5, 0.5, 2), the same points as before. Row b starts with
    // weight 0, which cannot divide, and stays as it is while the call still returns 0.
    std::vector<double> a = {2, 4, 6, 2, 1, 1, 1, 4}, b = {1, 2, 3, 0, 5, 5, 5, 1};
    double* rangee[2] = {a.data(), b.data()};
    double** nets[1] = {rangee};
    EXPECT_EQ(optimise_nurbs(nets, 2, 1, 2, 1), 0);
    EXPECT_EQ(a, (std::vector<double>{1, 2, 3, 1, 0.5, 0.5, 0.5, 2}));
    EXPECT_EQ(b, (std::vector<double>{1, 2, 3, 0, 5, 5, 5, 1}));
}

}  // namespace
