// Kit faces back to polygons and patches: loops in space and in parameters against the kernel's
// own edges, the closure rule, reversed faces, limitation contours read back by the program's
// reader, patches evaluated by an independent de Boor evaluation and bodies made patches and back.
#include "ai_fac.h"
#include "ai_test.h"
#include "bd_cou.h"
#include "fa_lim.h"
#include "tk_pg2.h"
#include "tk_pg3.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <array>
#include <random>
#include <vector>

namespace {

using aitest::boite;
using aitest::cylindre;

// Signed area of a polygon's x and y.
double aire(const PG3& pg)
{
    // Shoelace sum over consecutive points. It adds no segment from the last point back to the
    // first, so the polygon must repeat its first point at the end. Counter-clockwise comes out
    // positive: the square [0, 4]^2 gives 16.
    double a = 0;
    for (int i = 0; i + 1 < pg.n; ++i) a += pg.p[i].x * pg.p[i + 1].y - pg.p[i + 1].x * pg.p[i].y;
    return a / 2;
}
double aire(const double* uv, int n)
{
    // The same sum on a packed contour, n points held as 2n doubles x, y, x, y. The first point
    // must be repeated here too.
    double a = 0;
    for (int i = 0; i + 1 < n; ++i) a += uv[2 * i] * uv[2 * i + 3] - uv[2 * i + 2] * uv[2 * i + 1];
    return a / 2;
}

TopoDS_Wire carre(double a, double b, double z = 0)
{
    // The final true closes the wire, so four corners are enough. With a < b it runs
    // counter-clockwise seen from +z, which is why the hole has to be reversed by the caller.
    return BRepBuilderAPI_MakePolygon(gp_Pnt(a, a, z), gp_Pnt(b, a, z), gp_Pnt(b, b, z), gp_Pnt(a, b, z), true).Wire();
}

// A plane face of the square [0, 4]^2 less [1, 3]^2, its hole stored first when asked.
BODY* face_trouee(bool trou_d_abord)
{
    // The face starts as a bare plane with no wire, so the order of the Add calls below is the
    // order in which the face stores its loops. The hole is reversed to run clockwise, against the
    // outer wire.
    BRep_Builder bb;
    TopoDS_Face f;
    bb.MakeFace(f, new Geom_Plane(gp::XOY()), 1e-7);
    const TopoDS_Wire dehors = carre(0, 4), dedans = TopoDS::Wire(carre(1, 3).Reversed());
    if (trou_d_abord) bb.Add(f, dedans);
    bb.Add(f, dehors);
    if (!trou_d_abord) bb.Add(f, dedans);
    return kit::make_registered_body(f);
}

FACE* premiere_face(BODY* b, int i = 0)
{
    // Nothing is checked here: i must be below the body's number of faces.
    ENTITY_LIST f;
    api_get_faces(b, f);
    return static_cast<FACE*>(f[i]);
}

class Boucles : public aitest::Base {
  protected:
    aitest::Tolerances tolerances_;
};

TEST_F(Boucles, TheOuterLoopComesFirstWhateverTheKitsOrder)
{
    for (bool trou_d_abord : {false, true}) {
        SCOPED_TRACE(trou_d_abord);
        BODY* b = garde(face_trouee(trou_d_abord));
        FACE* f = premiere_face(b);
        ENTITY_LIST boucles;
        api_get_loops(f, boucles);
        ASSERT_EQ(boucles.count(), 2);
        // Checks the setup first: the kit's own first loop really is the hole when the hole was
        // stored first. Without this the test could pass with both inputs in the same order.
        logical externe = 0;
        api_loop_external(static_cast<LOOP*>(boucles[0]), &externe);
        EXPECT_EQ(externe != 0, !trou_d_abord);
        LPG3 l = PG3lpg0;
        ASSERT_EQ(acis_loops_lpg3d(f, boucles, 0.01, &l), 0);
        ASSERT_EQ(l.n, 2);
        // Loops run counter-clockwise about the outward normal: the hole the other way.
        EXPECT_NEAR(aire(l.l[0]), 16, 1e-9);
        // The outer square gives 4 x 4 = 16 and the hole 2 x 2 = 4 with the opposite sign. Index 0
        // is the outer loop in both passes, so the conversion reorders the loops when the hole
        // comes first.
        EXPECT_NEAR(aire(l.l[1]), -4, 1e-9);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(l.l[k].close, 1);
            // Four corners plus the first one repeated. The two ends are compared exactly, since a
            // closed polygon must end on the very same coordinates.
            EXPECT_EQ(l.l[k].n, 5);
            EXPECT_EQ(l.l[k].p[0].x, l.l[k].p[4].x);
            EXPECT_EQ(l.l[k].p[0].y, l.l[k].p[4].y);
        }
        PG3lpgfree(&l);
    }
}

// A sphere's loop: its seam there and back, the two poles' degenerate edges adding nothing.
TEST_F(Boucles, ADegeneratePoleEdgeAddsNoPointAndTheClosureRuleHoldsAtItsTolerance)
{
    BODY* b = garde(kit::make_registered_body(BRepPrimAPI_MakeSphere(1).Shape()));
    FACE* f = premiere_face(b);
    ENTITY_LIST boucles, aretes;
    api_get_loops(f, boucles);
    api_get_edges(b, aretes);
    // Only the seam has a curve, so k keeps the number of points the kit facets it into at the
    // same 0.01 tolerance. That count is the reference for the loop's length below.
    int avec_courbe = 0, k = 0;
    for (int i = 0; i < aretes.count(); ++i) {
        EDGE* e = static_cast<EDGE*>(aretes[i]);
        if (!e->has_curve()) continue;
        ++avec_courbe;
        std::vector<position> p(999);
        api_facet_curve(e->geometry()->equation(), e->start_param(), e->end_param(), 0.01, 999, k, p.data(), nullptr);
    }
    ASSERT_EQ(avec_courbe, 1);
    PG3 pg = PG3pg0;
    ASSERT_EQ(acis_loop_pg3d(f, static_cast<LOOP*>(boucles[0]), 0.01, &pg), 0);
    // The seam gives k points on the way out and k on the way back, with the turning point shared:
    // k = 9 would give 17. A point added by a pole edge would break the count.
    EXPECT_EQ(pg.n, 2 * k - 1);
    PG3pgfree(&pg);
    // In parameters the seam's two uses lie a period apart: the loop is closed again, unless the
    // closure tolerance (tolmC x 10000) spans the period.
    for (double tolm : {1e-8, 1e-3}) {
        SCOPED_TRACE(tolm);
        // The tolerances are shared state, so the old value is kept and put back after the call.
        // Only the second argument changes; the other three are passed as they stand.
        const double garde_tolm = tolmC;
        affecte_tolc(tolC, tolm, piC, infiniC);
        LPG3 l = PG3lpg0;
        ASSERT_EQ(transforme_acis_loops_lpgcl(f, boucles, 0.01, &l), 0);
        affecte_tolc(tolC, garde_tolm, piC, infiniC);
        ASSERT_EQ(l.n, 1);
        const PG3& q = l.l[0];
        const bool ferme = q.p[0].x == q.p[q.n - 1].x && q.p[0].y == q.p[q.n - 1].y;
        EXPECT_EQ(ferme, tolm < 1e-4);
        // The seam's points lie on two lines of constant longitude: cleaned to their ends.
        EXPECT_EQ(q.n, ferme ? 5 : 4);
        // The four corners of the parameter rectangle: x is the latitude, at a pole on each
        // corner, and y the longitude, at -pi or pi on the two sides of the seam.
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(std::fabs(q.p[i].x), M_PI / 2, 1e-9);
            EXPECT_NEAR(std::fabs(q.p[i].y), M_PI, 1e-9);
        }
        PG3lpgfree(&l);
    }
}

// The loops in parameters, for a face and the same face reversed: both come out turning the same
// way about the surface's normal, the reversed face's walk turned round.
TEST_F(Boucles, AReversedFaceGivesItsParameterPolygonsReversed)
{
    // The copy is reversed, not the original, so both can be walked side by side. Faces are paired
    // by index, which relies on the two bodies listing them in the same order; the check on the
    // senses confirms that each pair is opposed.
    BODY* b = garde(boite(2, 1, 1));
    BODY* r = nullptr;
    api_copy_body(b, r);
    garde(r);
    api_reverse_body(r);
    ENTITY_LIST fb, fr;
    api_get_faces(b, fb);
    api_get_faces(r, fr);
    for (int i = 0; i < fb.count(); ++i) {
        SCOPED_TRACE(i);
        FACE* a = static_cast<FACE*>(fb[i]);
        FACE* c = static_cast<FACE*>(fr[i]);
        ASSERT_NE(a->sense(), c->sense());
        LPG3 la = PG3lpg0, lc = PG3lpg0;
        ENTITY_LIST ba, bc;
        api_get_loops(a, ba);
        api_get_loops(c, bc);
        ASSERT_EQ(transforme_acis_loops_lpgcl(a, ba, 0.01, &la), 0);
        ASSERT_EQ(transforme_acis_loops_lpgcl(c, bc, 0.01, &lc), 0);
        ASSERT_EQ(la.n, 1);
        ASSERT_EQ(lc.n, 1);
        // The walk of the reversed face turns the other way; its polygon is turned back.
        EXPECT_NEAR(aire(la.l[0]), aire(lc.l[0]), 1e-9);
        // Rules out two empty or flattened polygons that would agree at 0.
        EXPECT_GT(std::fabs(aire(la.l[0])), 0.5);
        PG3lpgfree(&la);
        PG3lpgfree(&lc);
    }
}

// An edge reported reversed on a curve run backwards gives the same points in the same order.
TEST_F(Boucles, ReversedEdgesGiveTheSamePoints)
{
    BODY* b = garde(cylindre(1, 2));
    ENTITY_LIST faces;
    api_get_faces(b, faces);
    for (int i = 0; i < faces.count(); ++i) {
        FACE* f = static_cast<FACE*>(faces[i]);
        ENTITY_LIST boucles;
        api_get_loops(f, boucles);
        // Index 0 holds the result with edges reported normally, index 1 the result with edges
        // reported reversed, once for the points in space and once for the parameters.
        LPG3 espace[2] = {PG3lpg0, PG3lpg0}, params[2] = {PG3lpg0, PG3lpg0};
        for (int k = 0; k < 2; ++k) {
            kit_test_report_reversed_edges(k);
            ASSERT_EQ(acis_loops_lpg3d(f, boucles, 0.01, &espace[k]), 0);
            ASSERT_EQ(transforme_acis_loops_lpgcl(f, boucles, 0.01, &params[k]), 0);
        }
        // The switch belongs to the kit, not to this test, so it is turned off again before the
        // comparison.
        kit_test_report_reversed_edges(0);
        for (LPG3* l : {espace, params}) {
            ASSERT_EQ(l[0].n, l[1].n);
            for (int j = 0; j < l[0].n; ++j) {
                ASSERT_EQ(l[0].l[j].n, l[1].l[j].n);
                // Points are compared index by index: the same points walked in the other order,
                // or started from another corner, would fail.
                for (int q = 0; q < l[0].l[j].n; ++q) {
                    EXPECT_NEAR(l[0].l[j].p[q].x, l[1].l[j].p[q].x, 1e-9);
                    EXPECT_NEAR(l[0].l[j].p[q].y, l[1].l[j].p[q].y, 1e-9);
                    EXPECT_NEAR(l[0].l[j].p[q].z, l[1].l[j].p[q].z, 1e-9);
                }
            }
            PG3lpgfree(&l[0]);
            PG3lpgfree(&l[1]);
        }
    }
}

TEST_F(Boucles, EvenStepsStayInOnePeriodOrAnswerOneWithNothing)
{
    // A full cylinder's side: its rectangle of parameters, angles within [-pi, pi].
    BODY* b = garde(cylindre(1, 2));
    FACE* cote = nullptr;
    ENTITY_LIST faces;
    api_get_faces(b, faces);
    for (int i = 0; i < faces.count(); ++i)
        if (static_cast<FACE*>(faces[i])->geometry()->equation().type() == 2) cote = static_cast<FACE*>(faces[i]);
    ASSERT_NE(cote, nullptr);
    ENTITY_LIST boucles;
    api_get_loops(cote, boucles);
    LPG3 l = PG3lpg0;
    ASSERT_EQ(transforme_acis_loops_lpgcl1(cote, boucles, 0.01, &l), 0);
    ASSERT_EQ(l.n, 1);
    double vmin = 1e9, vmax = -1e9;
    for (int k = 0; k < l.l[0].n; ++k) vmin = std::min(vmin, l.l[0].p[k].y), vmax = std::max(vmax, l.l[0].p[k].y);
    EXPECT_NEAR(vmin, -M_PI, 1e-9);
    EXPECT_NEAR(vmax, M_PI, 1e-9);
    PG3lpgfree(&l);
    // A side from 90 to 360 degrees: its angles leave the period.
    FACE* porteuse = nullptr;
    ASSERT_TRUE(api_face_cylinder_cone(position(0, 0, 0), vector(0, 0, 2), 1, 1, 90, 360, 1, nullptr, porteuse).ok());
    BODY* feuille = nullptr;
    ASSERT_TRUE(api_mk_by_faces(nullptr, 1, &porteuse, feuille).ok());
    api_del_entity(porteuse);
    garde(feuille);
    FACE* partiel = premiere_face(feuille);
    ENTITY_LIST bp;
    api_get_loops(partiel, bp);
    LPG3 hors = PG3lpg0;
    // The general conversion runs first, to learn which angles the kit really gives this face. The
    // refusal can only be tested if they go past pi, as 360 degrees (6.28) does.
    LPG3 tout = PG3lpg0;
    ASSERT_EQ(transforme_acis_loops_lpgcl(partiel, bp, 0.01, &tout), 0);
    ASSERT_EQ(tout.n, 1);
    double umax = -1e9;
    for (int k = 0; k < tout.l[0].n; ++k) umax = std::max(umax, tout.l[0].p[k].y);
    PG3lpgfree(&tout);
    const int r = transforme_acis_loops_lpgcl1(partiel, bp, 0.01, &hors);
    if (umax > M_PI + 1e-3) {
        EXPECT_EQ(r, 1);
        // A refusal must leave the caller's list empty, with no polygon half built in it.
        EXPECT_EQ(hors.n, 0);
        EXPECT_EQ(hors.l, nullptr);
    } else {
        // Had the kit brought the angles back into the period, the refusal would go untested, so
        // the test fails openly rather than passing without a check.
        ADD_FAILURE() << "the kit kept the partial side within the period: " << umax;
    }
    PG3lpgfree(&hors);
}

// --- limitation contours ---------------------------------------------------------------------

PG3 polygone(std::vector<std::array<double, 2>> p)
{
    // The list given must already repeat its first point: close is only a flag here and adds no
    // point. The caller frees the result with PG3pgfree.
    PG3 pg = PG3pg0;
    PG3pgalloc(int(p.size()), &pg);
    for (size_t i = 0; i < p.size(); ++i) pg.p[i] = P3{p[i][0], p[i][1], 0};
    pg.close = 1;
    return pg;
}
std::vector<std::array<double, 2>> rect(double a, double b, double c, double d, bool trigo)
{
    // The rectangle spans [a, b] in x and [c, d] in y, with its first corner repeated; trigo means
    // counter-clockwise.
    if (trigo) return {{a, c}, {b, c}, {b, d}, {a, d}, {a, c}};
    return {{a, c}, {a, d}, {b, d}, {b, c}, {a, c}};
}

TEST_F(Boucles, LimitationContoursAreWrittenOrientedWithTheirMarkersAndReadBack)
{
    struct {
        const char* nom;
        std::vector<std::vector<std::array<double, 2>>> entree;
        // A single contour is written clockwise whichever way it came in, hence -0.64 twice. With
        // holes, the outer contour comes first even if given second, then each hole follows a
        // marker: -1, then 1 and 0.2 x 0.2 = 0.04 for each of the two holes, five contours for
        // three polygons.
        std::vector<double> aires;  // signed, in the order written
    } const cas[] = {
        {"nothing", {}, {}},
        {"one counter-clockwise", {rect(0.1, 0.9, 0.1, 0.9, true)}, {-0.64}},
        {"one clockwise", {rect(0.1, 0.9, 0.1, 0.9, false)}, {-0.64}},
        {"outer and two holes",
         {rect(0.6, 0.8, 0.2, 0.4, false), rect(0.0, 1.0, 0.0, 1.0, true), rect(0.1, 0.3, 0.1, 0.3, false)},
         {-1, 1, 0.04, 1, 0.04}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        LPG3 l = PG3lpg0;
        for (const auto& p : c.entree) {
            PG3 pg = polygone(p);
            // pg is freed right after being appended, so the list must hold its own copy of the
            // points.
            PG3lpgappend(&pg, &l);
            PG3pgfree(&pg);
        }
        // The caller's polygons stay as they are.
        LPG3 avant = PG3lpg0;
        PG3lpgduplic(&l, &avant);
        CARREAU k;
        init_carreau(&k);
        ASSERT_EQ(ajouter_limitation(l, &k), 0);
        ASSERT_EQ(k.nbcl, int(c.aires.size()));
        for (int i = 0; i < l.n; ++i)
            for (int q = 0; q < l.l[i].n; ++q) EXPECT_EQ(l.l[i].p[q].x, avant.l[i].p[q].x);
        for (int i = 0; i < k.nbcl; ++i) EXPECT_NEAR(aire(k.adrlim[i], k.adrnbp[i]), c.aires[i], 1e-12) << i;
        if (k.nbcl == 5) {
            const double unite[10] = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
            // The markers before the holes are the unit square itself, counter-clockwise from the
            // origin, to the last bit.
            for (int i : {1, 3}) EXPECT_TRUE(std::equal(unite, unite + 10, k.adrlim[i]));
        }
        if (k.nbcl > 0) {
            // The limitation reader finds the zone and its holes again.
            LPG3 lu = PG3lpg0;
            ASSERT_EQ(crblim_lpgcl(1, k.nbcl, reinterpret_cast<int*>(k.adrnbp), k.adrlim, &lu), 0);
            LLPG3 zones = PG3llpg0;
            ASSERT_EQ(lpgcl_lzon_direct(lu, &zones), 0);
            ASSERT_EQ(zones.n, 1);
            // The markers are not zones or holes: the five contours read back as one zone of three
            // polygons, the outer one and its two holes.
            EXPECT_EQ(zones.l[0].n, k.nbcl == 5 ? 3 : 1);
            PG3llpgfree(&zones);
            PG3lpgfree(&lu);
        }
        // freeC is given the size in bytes: 16 for each point of two doubles, so 80 for a closed
        // rectangle. The contours go before adrlim and adrnbp, which are needed to find them and
        // their sizes.
        for (int i = 0; i < k.nbcl; ++i) freeC(k.adrlim[i], unsigned(k.adrnbp[i]) * 16);
        if (k.nbcl) {
            freeC(k.adrlim, unsigned(k.nbcl) * sizeof(double*));
            freeC(k.adrnbp, unsigned(k.nbcl) * 4);
        }
        PG3lpgfree(&l);
        PG3lpgfree(&avant);
    }
}

// --- patches ---------------------------------------------------------------------------------

// A rational B-spline patch of the record evaluated by Cox-de Boor, pole (i, j) at j nbpu + i.
std::array<double, 3> evalue(const CARREAU& c, double u, double v)
{
    // Fills N with the n basis functions at x. Only deg + 1 of them can be non-zero, those of the
    // knot span holding x; the rest stay 0.
    auto base = [](const double* t, int nt, int deg, int n, double x, std::vector<double>& N) {
        N.assign(n, 0);
        x = std::min(std::max(x, t[deg]), t[n]);
        // The search for the span stops at n - 1, so that the end of the range falls in the last
        // real span. For knots 0 0 0 1 1 1 with degree 2 and three poles, x = 1 stays in span 2.
        int s = deg;
        while (s < n - 1 && x >= t[s + 1]) ++s;
        std::vector<double> b(deg + 1, 0);
        b[0] = 1;
        // Each pass raises the degree by one, b[r] becoming the function of index s - d + r. For
        // knots 0 0 1 1, degree 1 and x = 0.25: s = 1, i = 1, a = 0.25, so b becomes 0.75, 0.25.
        for (int d = 1; d <= deg; ++d) {
            std::vector<double> nb(deg + 1, 0);
            for (int r = 0; r < d; ++r) {
                const int i = s - d + 1 + r;
                const double den = t[i + d] - t[i];
                const double a = den > 0 ? (x - t[i]) / den : 0;
                nb[r] += (1 - a) * b[r];
                nb[r + 1] += a * b[r];
            }
            b = nb;
        }
        for (int r = 0; r <= deg; ++r)
            if (s - deg + r >= 0 && s - deg + r < n) N[s - deg + r] = b[r];
        (void)nt;
    };
    std::vector<double> Nu, Nv;
    base(c.adrnou, c.nbnu, c.degu, c.nbpu, u, Nu);
    base(c.adrnov, c.nbnv, c.degv, c.nbpv, v, Nv);
    // The poles are summed as stored and divided by the summed weight only at the end. This holds
    // because x, y and z are stored already multiplied by their weight.
    double s[4] = {0, 0, 0, 0};
    for (int i = 0; i < c.nbpu; ++i)
        for (int j = 0; j < c.nbpv; ++j)
            for (int k = 0; k < 4; ++k) s[k] += Nu[i] * Nv[j] * c.adrpts[4 * (j * c.nbpu + i) + k];
    return {s[0] / s[3], s[1] / s[3], s[2] / s[3]};
}

TEST_F(Boucles, SplineSurfacesBecomeRationalPatchesOfTheSamePoints)
{
    // A bilinear spline face (weights 1) and the converted side of a cylinder (rational).
    FACE* plat = nullptr;
    // Degree 1 in u and 2 in v, so 2 by 3 points, with 2 + 1 + 1 = 4 and 3 + 2 + 1 = 6 knots. Here
    // v runs fastest, whereas the record runs u fastest: pts[1] becomes pole 1 x 2 + 0 = 2.
    const position pts[6] = {{0, 0, 0}, {0, 1, 0.5}, {0, 2, 0}, {1, 0, 0}, {1, 1, 1}, {1, 2, 0}};
    const double ku[4] = {0, 0, 1, 1}, kv[6] = {0, 0, 0, 1, 1, 1};
    ASSERT_TRUE(api_mk_fa_spl_ctrlpts(1, 0, 0, 0, 2, 2, 0, 0, 0, 3, pts, nullptr, 1e-9, 4, ku, 6, kv, 1e-9, plat).ok());
    BODY* cyl = garde(cylindre(1, 2));
    BODY* spl = nullptr;
    ASSERT_TRUE(api_split_periodic_faces(cyl).ok());
    ASSERT_TRUE(api_convert_to_spline(cyl, spl).ok());
    garde(spl);
    std::vector<FACE*> faces = {plat};
    ENTITY_LIST fs;
    api_get_faces(spl, fs);
    for (int i = 0; i < fs.count(); ++i) faces.push_back(static_cast<FACE*>(fs[i]));
    // A fixed seed, so that a failure comes back at the same parameters.
    std::mt19937 alea(7);
    for (FACE* f : faces) {
        bs3_surface s = spline(f->geometry()->equation()).sur();
        ASSERT_NE(s, nullptr);
        CARREAU c;
        init_carreau(&c);
        ASSERT_EQ(transforme_bs3_surface_carreau(s, &c), 0);
        EXPECT_EQ(c.rat, 1);
        EXPECT_EQ(c.cas, 4);
        EXPECT_EQ(c.nbcl, 0);
        // The knot vector is the full one, end knots included: 2 + 1 + 1 = 4 for the flat face.
        EXPECT_EQ(c.nbnu, c.nbpu + c.degu + 1);
        if (f == plat) {
            // A surface without weights still comes out flagged rational, with weights of exactly
            // 1.
            for (int k = 0; k < c.nbpu * c.nbpv; ++k) EXPECT_EQ(c.adrpts[4 * k + 3], 1.0);
        }
        const par_box b = bs3_surface_range(s);
        for (int t = 0; t < 20; ++t) {
            const double u = std::uniform_real_distribution<>(b.u_range().start_pt(), b.u_range().end_pt())(alea);
            const double v = std::uniform_real_distribution<>(b.v_range().start_pt(), b.v_range().end_pt())(alea);
            // Both sides are evaluated at the same u and v, so the patch must keep the
            // parametrisation as well as the shape.
            const position p = bs3_surface_position(par_pos(u, v), s);
            const auto q = evalue(c, u, v);
            EXPECT_NEAR(p.x(), q[0], 1e-9);
            EXPECT_NEAR(p.y(), q[1], 1e-9);
            EXPECT_NEAR(p.z(), q[2], 1e-9);
        }
        libere_carreau(c);
    }
    api_del_entity(plat);
}

void libere_patchs(int n, CARREAU* t, LI* sens)
{
    // Contours are freed here, before libere_carreau and before the array that leads to them. The
    // array is freed as n records, so n must be the count returned with t; n = 0 with a null t is
    // accepted.
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < t[i].nbcl; ++k) freeC(t[i].adrlim[k], unsigned(t[i].adrnbp[k]) * 16);
        if (t[i].nbcl) {
            freeC(t[i].adrlim, unsigned(t[i].nbcl) * sizeof(double*));
            freeC(t[i].adrnbp, unsigned(t[i].nbcl) * 4);
        }
        libere_carreau(t[i]);
    }
    if (t) freeC(t, unsigned(n) * sizeof(CARREAU));
    Tlifree(sens);
}

double aire_corps(BODY* b)
{
    GProp_GProps p;
    // For surface properties the mass is the area.
    BRepGProp::SurfaceProperties(kit::shape_of(b), p);
    return p.Mass();
}

TEST_F(Boucles, ABodyBecomesPatchesThatGiveItsFacesBackWithoutChangingIt)
{
    struct {
        const char* nom;
        BODY* corps;
        // The number of patches, not of the body's own faces: the cylinder's closed side is cut in
        // two, which with the two caps makes 4.
        int faces;
        // Plane boundaries come back exactly; curved ones through their faceted limitation.
        double ecart;
    } const cas[] = {
        {"box", garde(boite(2, 1, 3)), 6, 1e-12},
        {"cylinder", garde(cylindre(1, 2)), 4, 1e-4},
        {"holed face", garde(face_trouee(true)), 1, 1e-12},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ENTITY_LIST avant;
        api_get_faces(c.corps, avant);
        int n = -1;
        CARREAU* t = nullptr;
        LI sens = Tli0;
        ASSERT_EQ(transforme_ent_acis_carreaux(c.corps, 0.001, &n, &t, &sens), 0);
        ENTITY_LIST apres;
        api_get_faces(c.corps, apres);
        // The splitting must happen on a copy: done on the body itself, it would add a face to the
        // cylinder.
        EXPECT_EQ(apres.count(), avant.count());
        ASSERT_EQ(n, c.faces);
        ASSERT_EQ(sens.n, n);
        double total = 0;
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(sens.l[i] == 1 || sens.l[i] == -1);
            BODY* b = nullptr;
            ASSERT_EQ(transforme_carreau_body_acis(&t[i], &b), 0);
            total += aire_corps(b);
            api_delent(b);
        }
        // The kit's own spline copy of the body, split as the conversion splits it: the
        // patches give back its faces.
        BODY *copie = nullptr, *spl = nullptr;
        api_copy_body(c.corps, copie);
        api_split_periodic_faces(copie);
        api_convert_to_spline(copie, spl);
        const double attendue = aire_corps(spl);
        api_delent(spl);
        api_delent(copie);
        // The tolerance is relative: the holed face has an area of 16 - 4 = 12, so it may differ
        // by 1.2e-11. The next check, much looser, ties the spline copy back to the real body, so
        // that a wrong reference cannot pass.
        EXPECT_NEAR(total, attendue, c.ecart * attendue);
        EXPECT_NEAR(attendue, aire_corps(c.corps), 1e-3 * attendue);
        libere_patchs(n, t, &sens);
    }
}

TEST_F(Boucles, AFailedFaceKeepsThePatchesFilledBeforeIt)
{
    BODY* b = garde(boite(1, 1, 1));
    int n = -1;
    CARREAU* t = nullptr;
    LI sens = Tli0;
    // The third call fails, so two faces are complete and the count returned is 2. The empty name
    // afterwards turns the failure off before anything else is called.
    kit_test_fail_call("api_get_loops", 3);
    EXPECT_EQ(transforme_ent_acis_carreaux(b, 0.001, &n, &t, &sens), 1);
    kit_test_fail_call("", 0);
    EXPECT_EQ(n, 2);
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < n; ++i) EXPECT_EQ(t[i].nbcl, 1);
    libere_patchs(n, t, &sens);
    // A failure before any face: nothing.
    kit_test_fail_call("api_convert_to_spline", 1);
    // n and t still hold the values of the first call, whose array has just been freed. The 0 and
    // the null pointer checked below must therefore be written by this call.
    EXPECT_EQ(transforme_ent_acis_carreaux(b, 0.001, &n, &t, &sens), 1);
    kit_test_fail_call("", 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(t, nullptr);
}

TEST_F(Boucles, ThePartOfAPeriodIsThatOfTheFirstPointInside)
{
    // Values near 0 or pi decide nothing. In the first case 0.05 is passed over and -1 gives part
    // 0; in the second 3.1 is passed over, being 0.04 from pi, and 1 gives part 1. For type 4 each
    // direction is settled separately: in the fourth case u by the first point, v by the third.
    struct {
        int type;
        std::vector<std::array<double, 2>> pts;
        int resultat, u, v;
    } const cas[] = {
        {2, {{0, 0.05}, {0, -1}, {0, 2}}, 0, -9, 0},
        {2, {{0, 3.1}, {0, 1}}, 1, -9, 1},
        {2, {{5, 0}}, 0, -9, -9},
        {4, {{-1, 0.01}, {2, 0.02}, {0, -2}}, 0, 0, 0},
        {4, {{3.1, 2}, {1, 0}}, 0, 1, 1},
        {3, {{1, 1}}, 0, -9, -9},
    };
    for (const auto& c : cas) {
        PG3 pg = PG3pg0;
        PG3pgalloc(int(c.pts.size()), &pg);
        for (size_t i = 0; i < c.pts.size(); ++i) pg.p[i] = P3{c.pts[i][0], c.pts[i][1], 0};
        // -9 is no part number, so finding it afterwards shows that the call left that direction
        // alone, as when every point lies on a limit or with type 3.
        int u = -9, v = -9;
        EXPECT_EQ(def_num_partie_periodic(c.type, pg, 0.1, u, v), c.resultat);
        EXPECT_EQ(u, c.u);
        EXPECT_EQ(v, c.v);
        PG3pgfree(&pg);
    }
}

}  // namespace
