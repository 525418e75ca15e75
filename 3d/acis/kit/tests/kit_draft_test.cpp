// Drafted face sweeps against the closed forms of tapered prisms (random convex polygons, sharp
// and rounded corners), stitched sheets against the kernel's box, cone faces, ellipse edges,
// wire sweeps and covers of wires that are not flat.
#include "kit_fixture.h"
#include "internal/kit_geom.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>
#include <BRepBndLib.hxx>
#include <TopExp_Explorer.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS.hxx>

#include <algorithm>

#include <cmath>
#include <random>
#include <vector>

namespace {

class KitDraft : public Kit {};

int solids_of(BODY* b) {
    int n = 0;
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_SOLID); x.More(); x.Next()) ++n;
    return n;
}

// The closed polygon's wire body, its points in order.
BODY* polygon(const std::vector<position>& p) {
    std::vector<EDGE*> e(p.size(), nullptr);
    for (std::size_t i = 0; i < p.size(); ++i)
        EXPECT_TRUE(Kit::done(api_curve_line(p[i], p[(i + 1) % p.size()], e[i])));
    BODY* b = nullptr;
    EXPECT_TRUE(Kit::done(api_make_ewire(int(e.size()), e.data(), b)));
    return b;
}

// A random convex polygon about the origin, counter-clockwise, at height z.
std::vector<position> convex(std::mt19937& g, int n, double r, double z) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> a(n);
    for (double& x : a) x = u(g) * 2 * M_PI;
    std::sort(a.begin(), a.end());
    // No two corners too close, no gap of half a turn.
    for (int i = 0; i < n; ++i) a[i] = (i + 0.2 + 0.6 * u(g)) * 2 * M_PI / n;
    std::vector<position> p;
    for (double t : a) p.emplace_back(r * std::cos(t), r * std::sin(t), z);
    return p;
}

// The area, the perimeter and the sum of the corners' cot(interior / 2) of a convex polygon.
struct Mesures {
    double aire = 0, perimetre = 0, coins = 0;
};
Mesures mesures(const std::vector<position>& p) {
    Mesures m;
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        const position &a = p[i], &b = p[(i + 1) % n], &c = p[(i + 2) % n];
        m.aire += (a.x() * b.y() - b.x() * a.y()) / 2;
        m.perimetre += distance(a, b);
        const vector u = normalise(a - b), v = normalise(c - b);
        const double interieur = std::acos(std::clamp(dot(u, v), -1.0, 1.0));
        m.coins += 1 / std::tan(interieur / 2);
    }
    return m;
}

// The volume of a prism of that section tapered outward by k per unit of height over h:
// A h + P k h^2 / 2 + C k^2 h^3 / 3, C the corners' sum (sharp) or pi (rounded, when k > 0).
double tapered(const Mesures& m, double k, double h, bool rond) {
    const double c = rond && k > 0 ? M_PI : m.coins;
    return m.aire * h + m.perimetre * k * h * h / 2 + c * k * k * h * h * h / 3;
}

TEST_F(KitDraft, DraftedSweepsOfRandomConvexFacesMatchTheirClosedForms) {
    std::mt19937 g(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int cas = 0; cas < 24; ++cas) {
        const int n = 3 + cas % 6;
        const double z = 5 * u(g) - 2;
        const std::vector<position> p = convex(g, n, 10 + 10 * u(g), z);
        const Mesures m = mesures(p);
        const double h = 1 + 4 * u(g);
        const double deg = (cas % 2 ? -1 : 1) * (2 + 13 * u(g));
        const int racc = (cas / 2) % 2;
        BODY* b = polygon(p);
        ENTITY_LIST faces;
        ASSERT_TRUE(done(api_cover_wires(b, nullptr, faces)));
        ASSERT_EQ(faces.count(), 1);
        FACE* f = static_cast<FACE*>(faces[0]);
        // Side 0 along the face's normal: upwards for this face when it is forward.
        const logical side = f->sense() == FORWARD ? (f->geometry()->equation().normal().z() > 0 ? 0 : 1)
                                                    : (f->geometry()->equation().normal().z() > 0 ? 1 : 0);
        ASSERT_TRUE(done(api_sw_face_norm(f, side, h, deg * M_PI / 180, racc))) << cas;
        const double k = std::tan(deg * M_PI / 180);
        EXPECT_NEAR(volume_of(b), tapered(m, k, h, racc), 1e-6 * tapered(m, k, h, racc))
            << cas << " n " << n << " deg " << deg << " racc " << racc;
        EXPECT_EQ(solids_of(b), 1);
        EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(b)).IsValid()) << cas;
        EXPECT_FALSE(b->is_2d());
        Bnd_Box box;
        BRepBndLib::Add(kit::shape_of(b), box);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(z0, z, 1e-5) << cas;
        EXPECT_NEAR(z1, z + h, 1e-5) << cas;
        EXPECT_TRUE(done(api_delent(b)));
    }
}

// The other side, and the refusals: nothing changes in the body when they fail.
TEST_F(KitDraft, TheSideFlagTurnsTheSweepAndBadArgumentsChangeNothing) {
    const std::vector<position> carre = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    for (logical side : {0, 1}) {
        BODY* b = polygon(carre);
        ENTITY_LIST faces;
        ASSERT_TRUE(done(api_cover_wires(b, nullptr, faces)));
        FACE* f = static_cast<FACE*>(faces[0]);
        const bool haut = (f->geometry()->equation().normal().z() > 0) == (f->sense() == FORWARD);
        const double aire = area_of(b);
        const logical plat = b->is_2d();
        struct Refus {
            double d, a;
        };
        for (const Refus& r : {Refus{0, 0.1}, Refus{-1, 0.1}, Refus{2, M_PI / 2}}) {
            EXPECT_FALSE(api_sw_face_norm(f, side, r.d, r.a, 0).ok());
            EXPECT_EQ(b->is_2d(), plat);
            EXPECT_EQ(solids_of(b), 0);
            EXPECT_NEAR(area_of(b), aire, 1e-9);
        }
        ASSERT_TRUE(done(api_sw_face_norm(f, side, 2, 0.0, 0)));
        Bnd_Box box;
        BRepBndLib::Add(kit::shape_of(b), box);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        const bool monte = haut == (side == 0);
        EXPECT_NEAR(monte ? z1 : z0, monte ? 2 : -2, 1e-6) << side;
        EXPECT_NEAR(volume_of(b), 200, 1e-6);
        EXPECT_TRUE(done(api_delent(b)));
    }
}

// A face with a hole: the hole narrows as the outside widens.
TEST_F(KitDraft, AHoleShrinksAsTheOutsideGrows) {
    const std::vector<position> o = {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}};
    const std::vector<position> i = {{5, 5, 0}, {5, 15, 0}, {15, 15, 0}, {15, 5, 0}};
    BODY* outer = polygon(o);
    BODY* inner = polygon(i);
    ASSERT_TRUE(done(api_combine_body(inner, outer)));
    BODY* b = outer;
    ENTITY_LIST faces;
    ASSERT_TRUE(done(api_cover_wires(b, nullptr, faces)));
    ASSERT_EQ(faces.count(), 1);
    FACE* f = static_cast<FACE*>(faces[0]);
    const logical side = (f->geometry()->equation().normal().z() > 0) == (f->sense() == FORWARD) ? 0 : 1;
    const double h = 3, k = std::tan(10 * M_PI / 180);
    ASSERT_TRUE(done(api_sw_face_norm(f, side, h, 10 * M_PI / 180, 0)));
    const Mesures mo = mesures(o), mi = mesures({{5, 5, 0}, {15, 5, 0}, {15, 15, 0}, {5, 15, 0}});
    EXPECT_NEAR(volume_of(b), tapered(mo, k, h, false) - tapered(mi, -k, h, false), 1e-6);
    EXPECT_TRUE(done(api_delent(b)));
}

// Six squares, each its own sheet, stitched one by one: the kernel's box once the last closes.
TEST_F(KitDraft, StitchedSquaresCloseIntoTheKernelsBox) {
    const double a = 10, bb = 6, c = 4;
    const TopoDS_Shape ref = BRepPrimAPI_MakeBox(a, bb, c).Shape();
    std::vector<BODY*> sheets;
    for (TopExp_Explorer x(ref, TopAbs_FACE); x.More(); x.Next()) {
        std::vector<position> p;
        for (TopExp_Explorer v(x.Current(), TopAbs_VERTEX); v.More(); v.Next()) {
            const position q = kit::to_position(BRep_Tool::Pnt(TopoDS::Vertex(v.Current())));
            bool deja = false;
            for (const position& r : p) deja = deja || distance(q, r) < 1e-9;
            if (!deja) p.push_back(q);
        }
        ASSERT_EQ(p.size(), 4u);
        // In order round the square: the third corner is the one farthest from the first.
        std::size_t loin = 1;
        for (std::size_t k = 2; k < 4; ++k)
            if (distance(p[k], p[0]) > distance(p[loin], p[0])) loin = k;
        std::swap(p[2], p[loin]);
        BODY* s = polygon(p);
        ENTITY_LIST f;
        ASSERT_TRUE(done(api_cover_wires(s, nullptr, f)));
        sheets.push_back(s);
    }
    const kit_counts avant = kit_live_counts();
    for (std::size_t k = 1; k < sheets.size(); ++k) {
        ASSERT_TRUE(done(api_stitch(sheets[0], sheets[k], 1)));
        EXPECT_EQ(kit_live_counts().bodies, avant.bodies - long(k)) << "the tool is used up";
        EXPECT_EQ(sheets[0]->is_2d(), k + 1 < sheets.size());
    }
    EXPECT_EQ(solids_of(sheets[0]), 1);
    EXPECT_NEAR(volume_of(sheets[0]), a * bb * c, 1e-9);
    EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(sheets[0])).IsValid());
    EXPECT_FALSE(api_stitch(sheets[0], sheets[0], 1).ok());
    EXPECT_TRUE(done(api_delent(sheets[0])));
}

// Cone faces: the radius at the base and at the height, a cylinder for a zero angle; copies of
// their surfaces, negated, point the other way.
TEST_F(KitDraft, ConeFacesAndTheirNegatedSurfaces) {
    struct Cas {
        double r, half, h;
    };
    for (const Cas& c : {Cas{5, -0.3, 4}, Cas{2, 0.2, 3}, Cas{3, 0, 2}}) {
        FACE* f = nullptr;
        ASSERT_TRUE(done(api_make_cnface(position(1, 2, 3), unit_vector(0, 0, -1), vector(c.r, 0, 0), 1.0,
                                         std::sin(c.half), std::cos(c.half), 0, 2 * M_PI, c.h, f)));
        const surface& s = f->geometry()->equation();
        EXPECT_EQ(s.type(), 2);
        EXPECT_NEAR(s.radius(), c.r, 1e-9);
        EXPECT_EQ(s.cylinder() != 0, c.half == 0);
        // The face's area: the frustum's side.
        const double r2 = c.r + c.h * std::tan(c.half);
        const double attendu = M_PI * (c.r + r2) * std::hypot(c.h, c.r - r2);
        GProp_GProps p;
        BRepGProp::SurfaceProperties(kit::shape_of(f), p);
        EXPECT_NEAR(p.Mass(), attendu, 1e-6 * attendu);
        const position q = position(1 + c.r, 2, 3);
        const par_pos uv = s.param(q);
        surface* copie = s.copy_surf();
        const unit_vector n1 = s.eval_normal(uv);
        copie->negate();
        const unit_vector n2 = copie->eval_normal(copie->param(q));
        EXPECT_NEAR(dot(n1, n2), -1, 1e-9);
        delete copie;
        EXPECT_TRUE(done(api_del_entity(f)));
    }
    FACE* f = nullptr;
    EXPECT_FALSE(api_make_cnface(position(0, 0, 0), unit_vector(0, 0, 1), vector(1, 0, 0), 1.0, -0.8, 0.6, 0,
                                 2 * M_PI, 5, f)
                     .ok())
        << "past the apex";
}

// Ellipse arcs: the points at the parameters, measured from the major axis.
TEST_F(KitDraft, EllipseEdgesRunFromTheirStartToTheirEndParameter) {
    struct Cas {
        position c, m;
        double ratio, a0, a1;
    };
    for (const Cas& k : {Cas{{1, 1, 2}, {5, 1, 2}, 0.5, 0.2, 2.0}, Cas{{0, 0, 0}, {0, 3, 0}, 1.0, 5.0, 1.0},
                         Cas{{2, -1, 1}, {4, 1, 1}, 0.25, 0.0, M_PI}}) {
        EDGE* e = nullptr;
        ASSERT_TRUE(done(api_curve_ellipse(k.c, k.m, k.ratio, k.a0, k.a1, e)));
        const vector maj = k.m - k.c, min = k.ratio * cross(vector(0, 0, 1), maj);
        auto point = [&](double t) { return k.c + std::cos(t) * maj + std::sin(t) * min; };
        EXPECT_LT(distance(e->start_pos(), point(k.a0)), 1e-9);
        EXPECT_LT(distance(e->end_pos(), point(k.a1)), 1e-9);
        EXPECT_TRUE(done(api_del_entity(e)));
    }
    EDGE* e = nullptr;
    EXPECT_FALSE(api_curve_ellipse(position(0, 0, 0), position(0, 0, 0), 0.5, 0, 1, e).ok());
}

// A wire swept along a vector: a sheet of its length times the vector's; a cover of four edges
// that are not flat lies on the ruled surface between the first and the third.
TEST_F(KitDraft, WireSweepsAndCoversOfWiresThatAreNotFlat) {
    EDGE* e = nullptr;
    ASSERT_TRUE(done(api_curve_arc_3pt(position(1, 0, 0), position(0, 1, 0), position(-1, 0, 0), 0, e)));
    BODY* w = nullptr;
    ASSERT_TRUE(done(api_make_ewire(1, &e, w)));
    ASSERT_TRUE(done(api_rsw_wire_vec(w, vector(0, 0, 3))));
    EXPECT_NEAR(area_of(w), M_PI * 3, 1e-9);
    ENTITY_LIST fs;
    ASSERT_TRUE(done(api_get_faces(w, fs)));
    ASSERT_EQ(fs.count(), 1);
    EXPECT_EQ(static_cast<FACE*>(fs[0])->geometry()->equation().type(), 2) << "a cylinder";
    EXPECT_TRUE(done(api_delent(w)));
    // A twisted quadrilateral: the hyperbolic paraboloid z = x y over the unit square.
    BODY* q = polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}});
    ENTITY_LIST f;
    ASSERT_TRUE(done(api_cover_wires(q, nullptr, f)));
    ASSERT_EQ(f.count(), 1);
    const surface& s = static_cast<FACE*>(f[0])->geometry()->equation();
    for (double x : {0.25, 0.5, 0.75}) {
        const position p = s.eval_position(s.param(position(x, x, x * x)));
        EXPECT_NEAR(distance(p, position(x, x, x * x)), 0, 1e-7);
    }
    EXPECT_TRUE(done(api_delent(q)));
}

}  // namespace
