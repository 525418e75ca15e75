// Booleans of contours of lines and arcs against Open CASCADE's planar Booleans of the same
// faces: areas, numbers of outer contours and holes, arcs kept as arcs, closed results.
#include <gtest/gtest.h>

#include "po_boo.h"
#include "bd_loc.h"
#include "po_ref.h"
#include "../contour/po_in.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GProp_GProps.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <TopoDS_Compound.hxx>
#include <BRep_Builder.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Angles throughout are in radians, so the half-turn bounds of disque and fente are built from
// this value.
constexpr double pi = 3.141592653589793;

// One line or arc in the layout of the area's records: g is copied unchanged into elt_trav and
// ELT_BOOL. Type 2 is a line holding x1, y1, 0, x2, y2; type 3 is an arc holding centre, radius,
// start angle and end angle.
struct Elt {
    int type;
    double g[5];
};
using Contour = std::vector<Elt>;  // counter-clockwise for material, clockwise for a hole

Elt seg(double x1, double y1, double x2, double y2) { return {2, {x1, y1, 0, x2, y2}}; }
// The order of the angles gives the direction: a1 < a2 runs counter-clockwise, a1 > a2 clockwise.
// The radius stays positive either way.
Elt arc(double cx, double cy, double r, double a1, double a2) { return {3, {cx, cy, r, a1, a2}}; }

Contour rect(double x, double y, double w, double h, bool trou = false)
{
    Contour c = {seg(x, y, x + w, y), seg(x + w, y, x + w, y + h), seg(x + w, y + h, x, y + h), seg(x, y + h, x, y)};
    if (trou) {
        // A hole starts at the same corner but goes up first, which turns the ring clockwise and
        // makes signe_aire negative.
        c = {seg(x, y, x, y + h), seg(x, y + h, x + w, y + h), seg(x + w, y + h, x + w, y), seg(x + w, y, x, y)};
    }
    return c;
}

Contour disque(double cx, double cy, double r, bool trou = false)
{
    // The circle is cut into two halves because forme builds an arc from its start, middle and end
    // points, and a full turn would make the start and end coincide. A hole runs the angles
    // downwards, 2 pi to pi to 0.
    if (trou)
        return {arc(cx, cy, r, 2 * pi, pi), arc(cx, cy, r, pi, 0)};
    return {arc(cx, cy, r, 0, pi), arc(cx, cy, r, pi, 2 * pi)};
}

// A slot: two half discs joined by two lines.
Contour fente(double x, double y, double L, double r)
{
    // Both caps turn with growing angles, which keeps the ring counter-clockwise. fente(-2, 4, 12,
    // 1.5) spans x from -3.5 to 11.5 and y from 2.5 to 5.5, so it sticks out of an 8 by 8 square
    // on both sides.
    return {seg(x, y - r, x + L, y - r), arc(x + L, y, r, -pi / 2, pi / 2), seg(x + L, y + r, x, y + r),
            arc(x, y, r, pi / 2, 3 * pi / 2)};
}

// Signed area of a contour: positive counter-clockwise, negative clockwise. The sum of surf_elt_p
// has the opposite sign, hence the minus on return. ecrit and forme both tell outer contours from
// holes by this sign.
double signe_aire(const Contour& c)
{
    double s = 0, l = 0;
    for (const Elt& e : c) {
        elt_trav t{};
        t.type = e.type;
        std::copy(e.g, e.g + 5, t.g);
        s += surf_elt_p(t, &l);
    }
    return -s;
}

// The operand as Open CASCADE faces: each outer contour with the holes that follow it.
TopoDS_Shape forme(const std::vector<Contour>& op)
{
    // Builds one wire by adding the edges in contour order, so each element must start where the
    // one before it ended.
    auto fil = [](const Contour& c) {
        BRepBuilderAPI_MakeWire w;
        for (const Elt& e : c) {
            if (e.type == 2) {
                w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(e.g[0], e.g[1], 0), gp_Pnt(e.g[3], e.g[4], 0)).Edge());
            } else {
                // The middle angle decides which side of the circle the arc takes, since the two
                // ends of a half circle fit both halves. From 2 pi to pi the middle is 1.5 pi, the
                // lower half, run clockwise.
                const double r = e.g[2], m = (e.g[3] + e.g[4]) / 2;
                auto p = [&](double a) { return gp_Pnt(e.g[0] + r * std::cos(a), e.g[1] + r * std::sin(a), 0); };
                Handle(Geom_TrimmedCurve) a = GC_MakeArcOfCircle(p(e.g[3]), p(m), p(e.g[4])).Value();
                w.Add(BRepBuilderAPI_MakeEdge(a).Edge());
            }
        }
        return w.Wire();
    };
    TopoDS_Compound comp;
    BRep_Builder b;
    b.MakeCompound(comp);
    // The contour at i opens a face, and the clockwise ones right after it become its holes. In
    // nested_rings the four contours give two faces of one hole each. An empty operand gives an
    // empty compound.
    for (std::size_t i = 0; i < op.size();) {
        BRepBuilderAPI_MakeFace f(fil(op[i]), true);
        std::size_t j = i + 1;
        for (; j < op.size() && signe_aire(op[j]) < 0; j++) {
            TopoDS_Wire t = fil(op[j]);
            f.Add(t);
        }
        b.Add(comp, f.Face());
        i = j;
    }
    return comp;
}

// The figures compared between the two sides; lit fills all but cercles, giving its arc count
// through a pointer instead.
struct Mesure {
    double aire = 0;
    int exterieurs = 0, trous = 0, cercles = 0;
};

Mesure mesure_occ(const TopoDS_Shape& s)
{
    Mesure m;
    GProp_GProps g;
    BRepGProp::SurfaceProperties(s, g);
    m.aire = g.Mass();
    for (TopExp_Explorer f(s, TopAbs_FACE); f.More(); f.Next()) {
        m.exterieurs++;
        for (TopExp_Explorer w(f.Current(), TopAbs_WIRE); w.More(); w.Next())
            m.trous++;
        // Each face has one outer wire, which the loop above counted too, so it is taken off again
        // to leave the holes.
        m.trous--;
    }
    // The explorer meets an edge once for each place it is used, so this number is good for
    // telling some arcs from none, not as an exact count.
    for (TopExp_Explorer e(s, TopAbs_EDGE); e.More(); e.Next())
        m.cercles += BRepAdaptor_Curve(TopoDS::Edge(e.Current())).GetType() == GeomAbs_Circle;
    return m;
}

// Gives each test its own area of size 4000. The records live in the global mem_bool and free ones
// are chained from p_libre, so a test that swaps the area for a smaller one must put the size 4000
// back before it ends, as TearDown frees with that size.
class Booleans : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(8000000, 8), 0);
        ASSERT_EQ(alloc_mem_int(4000, 1e-7), 0);
    }
    void TearDown() override
    {
        desalloc_mem_int(4000);
        desalloue_allocC();
    }
    // Writes the two operands; the first group header.
    static int ecrit(const std::vector<Contour>& a, const std::vector<Contour>& b)
    {
        // The first record written takes the head of the free list, so its index has to be read
        // before any write.
        const int g = p_libre;
        for (const auto* op : {&a, &b}) {
            // The group header is written even for an operand without contours; otherwise the
            // second operand would be read as the first.
            ELT_BOOL h{};
            h.type = 13;
            EXPECT_EQ(ecriture_bool_elt(h), 0);
            for (const Contour& c : *op) {
                ELT_BOOL t{};
                // 11 marks an outer contour and 12 a hole; the lines or arcs of the contour must
                // follow its header directly.
                t.type = signe_aire(c) > 0 ? 11 : 12;
                EXPECT_EQ(ecriture_bool_elt(t), 0);
                for (const Elt& e : c) {
                    ELT_BOOL x{};
                    x.type = e.type;
                    std::copy(e.g, e.g + 5, x.g);
                    EXPECT_EQ(ecriture_bool_elt(x), 0);
                }
            }
        }
        return g;
    }
    // The result: its area, its outer contours and holes, its arcs; every ring closed.
    // Every arc of the result lies on a circle of the operands; no contour crosses itself.
    static void verifie_arcs(int list, const std::vector<Contour>& a, const std::vector<Contour>& b)
    {
        // Contour headers are chained by suite until a negative index. The bounds on n and k end
        // the walk if a damaged chain loops.
        for (int h = list, n = 0; h >= 0 && n < 1000; n++, h = mem_bool[h].suite) {
            const int last = mem_bool[h].lien;
            std::vector<elt_trav> ring;
            // A header's lien gives the last element of the ring, and the last element's lien
            // gives the first, possibly negated, hence the abs. The other elements link forward to
            // the next one.
            for (int e = std::abs(mem_bool[last].lien), k = 0; k < 100000; k++) {
                const ELT_BOOL& x = mem_bool[e];
                elt_trav t{};
                t.type = x.type;
                std::copy(x.g, x.g + 5, t.g);
                ring.push_back(t);
                if (x.type == 3) {
                    // Centre and radius must match one operand arc within 1e-9. The radius is
                    // compared by size, so an arc stored with a negative radius is accepted too.
                    bool sur = false;
                    for (const auto* op : {&a, &b})
                        for (const Contour& c : *op)
                            for (const Elt& y : c)
                                sur = sur || (y.type == 3 && std::hypot(y.g[0] - x.g[0], y.g[1] - x.g[1]) < 1e-9 &&
                                              std::fabs(y.g[2] - std::fabs(x.g[2])) < 1e-9);
                    EXPECT_TRUE(sur) << "an arc of centre " << x.g[0] << ", " << x.g[1] << " on no operand's circle";
                }
                // The test comes after the element is handled, so the last one is included and its
                // link back to the first is not followed.
                if (e == last)
                    break;
                e = mem_bool[e].lien;
            }
            // A hole comes after the outer contour that holds it.
            if (mem_bool[h].type == 12) {
                int dehors = -1;
                // Keeps the nearest outer contour ahead of h in the chain, the one the hole is
                // expected to belong to.
                for (int k = list, i = 0; k >= 0 && k != h && i < 1000; i++, k = mem_bool[k].suite)
                    if (mem_bool[k].type == 11)
                        dehors = k;
                ASSERT_GE(dehors, 0) << "a hole first";
                // Both arguments are first elements of rings, reached through header, last element
                // and its link; 1 is the answer for a hole inside the outer contour.
                EXPECT_EQ(position_contour_b(std::abs(mem_bool[last].lien), std::abs(mem_bool[mem_bool[dehors].lien].lien)), 1);
            }
            potest::Points p;
            for (const elt_trav& t : ring)
                if (t.type == 2 || t.type == 3)
                    potest::aplatit(t, 1e-3, p);
            EXPECT_FALSE(potest::se_croise(p)) << "contour " << h;
        }
    }
    // Reads the result back by the same links as verifie_arcs and sets both outputs afresh,
    // whatever they held on entry.
    static Mesure lit(int list, int* arcs, bool* fermes)
    {
        Mesure m;
        *arcs = 0;
        *fermes = true;
        for (int h = list, n = 0; h >= 0 && n < 1000; n++, h = mem_bool[h].suite) {
            const int last = mem_bool[h].lien;
            int e = std::abs(mem_bool[last].lien);
            double s = 0, l = 0;
            double prec[2] = {0, 0}, debut[2] = {0, 0};
            bool premier = true;
            for (int k = 0; k < 100000; k++) {
                const ELT_BOOL& x = mem_bool[e];
                if (x.type == 2 || x.type == 3) {
                    elt_trav t{};
                    t.type = x.type;
                    std::copy(x.g, x.g + 5, t.g);
                    s += surf_elt_p(t, &l);
                    *arcs += x.type == 3;
                    double a[2], b[2];
                    extremites_p(t, a, b);
                    // Each start must meet the previous end within 1e-6. The first start has
                    // nothing before it, so it is kept and compared with the final end after the
                    // loop.
                    if (premier)
                        debut[0] = a[0], debut[1] = a[1], premier = false;
                    else if (std::hypot(a[0] - prec[0], a[1] - prec[1]) > 1e-6)
                        *fermes = false;
                    prec[0] = b[0], prec[1] = b[1];
                }
                if (e == last)
                    break;
                e = mem_bool[e].lien;
            }
            if (std::hypot(debut[0] - prec[0], debut[1] - prec[1]) > 1e-6)
                *fermes = false;
            // Holes run clockwise and add a negative area, so the total is net: a 10 by 10 square
            // with a 4 by 4 hole gives 100 - 16 = 84.
            m.aire += -s;
            if (mem_bool[h].type == 11)
                m.exterieurs++;
            else
                m.trous++;
        }
        return m;
    }
};

// A named pair of operands; in each list a hole must directly follow its outer contour, because
// forme groups them by order.
struct Cas {
    std::string nom;
    std::vector<Contour> a, b;
};

// The parameter is a case and an operation code: 1 union, 2 intersection, 3 difference of a minus
// b.
class BooleanCases : public Booleans, public ::testing::WithParamInterface<std::tuple<Cas, int>> {};

// Runs the same operands through operation_bool and Open CASCADE and compares the measures. For
// overlapping_squares the common part is 2 by 3, so the areas are 26, 6 and 10 for codes 1, 2 and
// 3.
TEST_P(BooleanCases, AgreeWithTheEnginesPlanarBooleans)
{
    const Cas& c = std::get<0>(GetParam());
    const int code = std::get<1>(GetParam());
    const int g = ecrit(c.a, c.b);
    int res = 0;
    ASSERT_EQ(operation_bool(g, code, &res), 0);
    int arcs = 0;
    bool fermes = true;
    const Mesure m = lit(res, &arcs, &fermes);
    const TopoDS_Shape A = forme(c.a), B = forme(c.b);
    TopoDS_Shape r;
    if (code == 1)
        r = BRepAlgoAPI_Fuse(A, B).Shape();
    else if (code == 2)
        r = BRepAlgoAPI_Common(A, B).Shape();
    else
        r = BRepAlgoAPI_Cut(A, B).Shape();
    // The faces of one region merged, as the contours of a result are.
    ShapeUpgrade_UnifySameDomain u(r, true, true, false);
    // Without the merge the union of touching_squares would count two faces against the single
    // contour of area 22.
    u.Build();
    const Mesure o = mesure_occ(u.Shape());
    // The tolerance is relative for large areas and falls back to 1e-9 when the area is below 1,
    // as for the empty difference of identical_squares.
    EXPECT_NEAR(m.aire, o.aire, 1e-9 * std::max(1.0, o.aire)) << c.nom;
    EXPECT_EQ(m.exterieurs, o.exterieurs) << c.nom;
    EXPECT_EQ(m.trous, o.trous) << c.nom;
    EXPECT_TRUE(fermes) << c.nom;
    // Only the presence of arcs is compared, since the two sides may cut the same circle into
    // different numbers of pieces.
    EXPECT_EQ(arcs > 0, o.cercles > 0) << c.nom;
    verifie_arcs(res, c.a, c.b);
}

// Each case runs with the three codes. In nested_rings the bar from x = 9 to 11 crosses both rings
// twice, so the intersection is four 2 by 2 squares, area 16. In slot_across_square the difference
// leaves two 8 by 2.5 strips and no arc.
const std::vector<Cas> cas = {
    {"disjoint_squares", {rect(0, 0, 4, 4)}, {rect(10, 0, 4, 4)}},
    {"overlapping_squares", {rect(0, 0, 4, 4)}, {rect(2, 1, 4, 4)}},
    {"square_and_disc", {rect(0, 0, 6, 6)}, {disque(6, 3, 2)}},
    {"nested_disc", {rect(0, 0, 10, 10)}, {disque(5, 5, 2)}},
    {"two_discs", {disque(0, 0, 3)}, {disque(4, 0, 3)}},
    {"slot_across_square", {rect(0, 0, 8, 8)}, {fente(-2, 4, 12, 1.5)}},
    {"square_with_hole_and_square", {rect(0, 0, 10, 10), rect(3, 3, 4, 4, true)}, {rect(5, -2, 2, 14)}},
    {"touching_squares", {rect(0, 0, 4, 4)}, {rect(4, 1, 3, 2)}},
    {"identical_squares", {rect(0, 0, 4, 4)}, {rect(0, 0, 4, 4)}},
    {"disc_in_hole", {rect(0, 0, 10, 10), rect(2, 2, 6, 6, true)}, {disque(5, 5, 2)}},
    {"square_inside_disc", {disque(0, 0, 5)}, {rect(-1, -1, 2, 2)}},
    {"slot_and_disc", {fente(0, 0, 6, 2)}, {disque(6, 1, 2)}},
    {"nested_rings", {rect(0, 0, 20, 20), rect(2, 2, 16, 16, true), rect(4, 4, 12, 12), rect(6, 6, 8, 8, true)},
     {rect(9, -2, 2, 24)}},
};

std::string nom_cas(const ::testing::TestParamInfo<std::tuple<Cas, int>>& i)
{
    // The empty first entry lets the codes 1 to 3 index the array directly. Case names keep to
    // letters and underscores, as GoogleTest requires of parameter names.
    const char* op[] = {"", "union", "intersection", "difference"};
    return std::get<0>(i.param).nom + "_" + op[std::get<1>(i.param)];
}

INSTANTIATE_TEST_SUITE_P(Shapes, BooleanCases, ::testing::Combine(::testing::ValuesIn(cas), ::testing::Values(1, 2, 3)),
                         nom_cas);

TEST(BooleanArea, SizesBelowOneAreRefusedAndTheFreeListRunsInOrder)
{
    ASSERT_EQ(alloue_allocC(1000000, 8), 0);
    EXPECT_EQ(alloc_mem_int(0, 1e-7), 1);
    EXPECT_EQ(alloc_mem_int(-3, 1e-7), 1);
    ASSERT_EQ(alloc_mem_int(4, 1e-7), 0);
    // The chain of a new area of size 4 runs 0, 1, 2 and so on to record 9, whose link of -1 ends
    // it.
    for (int i = 0, k = p_libre; i < 10; i++) {
        EXPECT_EQ(k, i);
        k = mem_bool[k].lien;
        if (i == 9) {
            EXPECT_EQ(k, -1);
        }
    }
    desalloc_mem_int(4);
    desalloue_allocC();
}

TEST_F(Booleans, AWriteOnAFullAreaIsRefusedAndChangesNothing)
{
    desalloc_mem_int(4000);
    ASSERT_EQ(alloc_mem_int(2, 1e-7), 0);  // 5 records
    ELT_BOOL g{}, c{}, e{};
    g.type = 13, c.type = 11, e.type = 2;
    e.g[3] = 1;
    ASSERT_EQ(ecriture_bool_elt(g), 0);
    ASSERT_EQ(ecriture_bool_elt(c), 0);
    // With the group header and the contour header, these three lines fill the five records.
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(ecriture_bool_elt(e), 0);
    std::vector<ELT_BOOL> avant(mem_bool, mem_bool + 5);
    const int libre = p_libre;
    EXPECT_EQ(ecriture_bool_elt(e), 1);
    // A contour header is refused like an element, so the check for room does not depend on the
    // record type.
    EXPECT_EQ(ecriture_bool_elt(c), 1);
    EXPECT_EQ(p_libre, libre);
    EXPECT_EQ(std::memcmp(avant.data(), mem_bool, 5 * sizeof(ELT_BOOL)), 0);
    desalloc_mem_int(2);
    ASSERT_EQ(alloc_mem_int(4000, 1e-7), 0);
}

TEST_F(Booleans, AnAreaThatRunsOutGivesItsCodeAndNoResult)
{
    desalloc_mem_int(4000);
    // The operands fit; their copy and the pieces do not.
    ASSERT_EQ(alloc_mem_int(7, 1e-7), 0);
    // Each square takes six records, a group header, a contour header and four lines, so twelve
    // are used before the operation starts.
    const int g = ecrit({rect(0, 0, 4, 4)}, {rect(2, 1, 4, 4)});
    // Starts from a value that is no valid answer here, so the -1 below must have been written by
    // the call.
    int res = 5;
    EXPECT_EQ(operation_bool(g, 1, &res), 6);
    EXPECT_EQ(res, -1);
    desalloc_mem_int(7);
    ASSERT_EQ(alloc_mem_int(4000, 1e-7), 0);
}

TEST_F(Booleans, AnEmptyFirstOperandGivesNoContourButTheSecondsUnion)
{
    for (int code : {1, 2, 3}) {
        // Each code gets a new area, so nothing left by the previous operation takes part.
        desalloc_mem_int(4000);
        ASSERT_EQ(alloc_mem_int(4000, 1e-7), 0);
        const int g = ecrit({}, {rect(0, 0, 4, 4)});
        int res = 5, arcs = 0;
        bool fermes = true;
        ASSERT_EQ(operation_bool(g, code, &res), 0);
        if (code != 1) {
            EXPECT_EQ(res, -1) << code;
            continue;
        }
        ASSERT_GE(res, 0);
        const Mesure m = lit(res, &arcs, &fermes);
        EXPECT_EQ(m.exterieurs, 1);
        EXPECT_EQ(m.trous, 0);
        EXPECT_NEAR(m.aire, 16.0, 1e-12);
        // The result must start at a contour header, not at the group header of an operand.
        EXPECT_NE(mem_bool[res].type, 13);
    }
}

TEST_F(Booleans, AReversedContourRunsBackwardsFromItsLastButOne)
{
    const int g = ecrit({{seg(0, 0, 4, 0), seg(4, 0, 0, 3), seg(0, 3, 0, 0)}}, {});
    // The group header links to the contour header h, h to the last line e3, and e3 back to the
    // first line e1.
    const int h = mem_bool[g].lien, e3 = mem_bool[h].lien, e1 = std::abs(mem_bool[e3].lien), e2 = mem_bool[e1].lien;
    inverse_cont_b(h);
    EXPECT_EQ(mem_bool[h].type, 12);
    EXPECT_EQ(mem_bool[h].lien, e3);
    // The ring e1, e2, e3 becomes e2, e1, e3: the last line keeps its place, so the header's link
    // still holds. The points then run (0, 3), (4, 0), (0, 0) and back to (0, 3).
    EXPECT_EQ(mem_bool[e2].lien, e1);
    EXPECT_EQ(mem_bool[e1].lien, e3);
    EXPECT_EQ(mem_bool[e3].lien, -e2);
    EXPECT_DOUBLE_EQ(mem_bool[e1].g[0], 4.0);
    EXPECT_DOUBLE_EQ(mem_bool[e1].g[3], 0.0);
    EXPECT_EQ(sens_boucle_b(e2), -1);
    double centre[2] = {5, 5};
    // The disc goes into the same area after the triangle, and its centre must be reported inside,
    // as 1.
    const int d = mem_bool[ecrit({disque(5, 5, 2)}, {})].lien;
    EXPECT_EQ(position_point_b(std::abs(mem_bool[mem_bool[d].lien].lien), centre), 1);
    // The points are 1.5e-7 apart, more than the 1e-7 given to alloc_mem_int, and must still count
    // as the same point.
    double p[3] = {1, 1, 0}, q[3] = {1 + 1.5e-7, 1, 0};
    EXPECT_EQ(diff_point_b(p, q), 0);
}

}  // namespace
