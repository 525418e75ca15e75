// Conic rounds on tangent chains and beside other blends: stops in the section planes, steps at
// smooth vertices, one law over edges and runs apart, what both results keep.
#include "kit_blend_measures.h"

namespace {

int face_count(BODY* b) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(kit::shape_of(b), TopAbs_FACE, faces);
    return faces.Extent();
}

TEST_F(Blends, ConicRoundsFixedWithOtherBlendsHaveTheClosedForm) {
    // On a 10 x 20 x 30 box, a conic round of the vertical edge at the origin with kernel
    // rounds and chamfers of edges that share no vertex with it, fixed in one call.
    const double quarter = 1 - M_PI / 4;
    struct Case {
        const char* name;
        bool ellipse;
        double d1[2], d2[2];  // the conic's set-backs on the face x = 0 and on y = 0, from z = 0
        double round;         // the far vertical edge's radius, 0 for none
        double chamfer[2];    // the vertical edge at (10, 0): on x = 10, on y = 0; 0 for none
        double top_round;     // the top edge at y = 20, 0 for none
        int faces;
    } cases[] = {
        {"ellipse, round and chamfer", true, {2, 2}, {1, 1}, 1, {1.5, 0.5}, 0, 9},
        {"two ends and a top round", false, {1, 3}, {2, 1}, 0, {0, 0}, 1, 8},
        {"two ends, round and chamfer", false, {0.5, 2}, {1.5, 1}, 2, {1, 1}, 0, 9},
    };
    for (const Case& c : cases) {
        BODY* b = box(10, 20, 30);
        number_faces(b);
        EDGE* conic = edge_between(b, {0, 0, 0}, {0, 0, 30});
        ENTITY_LIST l = list_of({conic});
        var_radius *r = c.ellipse ? var_rad_rot_ellipse(c.d1[0], c.d2[0], c.d1[1], c.d2[1], 0, 0, 1)
                                  : var_rad_two_ends(c.d1[0], c.d1[1]),
                   *q = c.ellipse ? nullptr : var_rad_two_ends(c.d2[0], c.d2[1]);
        ASSERT_TRUE(done(api_set_abh_blends(l, r, q, nullptr, nullptr, conic, nullptr))) << c.name;
        delete r;
        delete q;
        double removed = quarter * 30 * product_integral(c.d1[0], c.d1[1], c.d2[0], c.d2[1]);
        if (c.round > 0) {
            ENTITY_LIST k = list_of({edge_between(b, {10, 20, 0}, {10, 20, 30})});
            ASSERT_TRUE(done(api_set_const_rounds(k, c.round)));
            removed += quarter * c.round * c.round * 30;
        }
        if (c.chamfer[0] > 0) {
            ENTITY_LIST k = list_of({edge_between(b, {10, 0, 0}, {10, 0, 30})});
            ASSERT_TRUE(done(api_set_const_chamfers(k, c.chamfer[0], c.chamfer[1])));
            removed += c.chamfer[0] * c.chamfer[1] / 2 * 30;
        }
        if (c.top_round > 0) {
            ENTITY_LIST k = list_of({edge_between(b, {0, 20, 30}, {10, 20, 30})});
            ASSERT_TRUE(done(api_set_const_rounds(k, c.top_round)));
            removed += quarter * c.top_round * c.top_round * 10;
        }
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        EXPECT_EQ(face_count(b), c.faces) << c.name;
        EXPECT_NEAR(exact_volume(b), 6000 - removed, 1e-6 * 6000) << c.name;
        // The conic's set-backs: d1 along y on the face x = 0, d2 along x on y = 0.
        for (int k = 0; k < 2; ++k) {
            double z = 30.0 * k;
            Bnd_Box f = blend_face_near(b, gp_Pnt(0, 0, std::max(1.0, std::min(29.0, z))));
            ASSERT_FALSE(f.IsVoid()) << c.name;
            double x0, y0, z0, x1, y1, z1;
            f.Get(x0, y0, z0, x1, y1, z1);
            EXPECT_NEAR(y1, std::max(c.d1[0], c.d1[1]), 1e-6) << c.name;
            EXPECT_NEAR(x1, std::max(c.d2[0], c.d2[1]), 1e-6) << c.name;
        }
        api_delent(b);
    }
}

TEST_F(Blends, ConicRoundsBesideOtherBlendsAtAVertexKeepWhatBothKeep) {
    // On a 10 x 20 x 30 box, a conic round of the vertical edge at the origin (d1 on the face
    // x = 0, d2 on y = 0) with kernel blends of the edges along x that meet it at its ends: the
    // body loses both strips, their overlap once. The overlap by y: the conic's depth in x there
    // times the other blend's depth in z.
    const double quarter = 1 - M_PI / 4;
    struct Case {
        const char* name;
        bool ellipse;
        double d1, d2;  // constant set-backs
        int top, bottom;  // the edge along x at z = 30, at z = 0: 0 none, 1 a round, 2 a chamfer
        double size;      // its radius or chamfer distance
    } cases[] = {
        {"an ellipse and a round of the top edge", true, 2, 1, 1, 0, 1},
        {"an ellipse and a chamfer of the top edge", true, 1.5, 3, 2, 0, 1.2},
        {"a two-sided round between rounds at both ends", false, 1, 2.5, 1, 1, 0.8},
    };
    for (const Case& c : cases) {
        BODY* b = box(10, 20, 30);
        number_faces(b);
        EDGE* conic = edge_between(b, {0, 0, 0}, {0, 0, 30});
        ENTITY_LIST l = list_of({conic});
        var_radius *r = c.ellipse ? var_rad_rot_ellipse(c.d1, c.d2, c.d1, c.d2, 0, 0, 1) : var_rad_two_ends(c.d1, c.d1),
                   *q = c.ellipse ? nullptr : var_rad_two_ends(c.d2, c.d2);
        ASSERT_TRUE(done(api_set_abh_blends(l, r, q, nullptr, nullptr, conic, nullptr))) << c.name;
        delete r;
        delete q;
        // The conic's depth in x at y: inside the quarter ellipse of semi-axes d2 (x) and d1 (y).
        auto conic_depth = [&](double y) {
            if (y >= c.d1) return 0.0;
            double v = (y - c.d1) / c.d1;
            return c.d2 * (1 - std::sqrt(std::max(0.0, 1 - v * v)));
        };
        double removed = quarter * c.d1 * c.d2 * 30;
        int blends = 0;
        for (int end = 0; end < 2; ++end) {
            int kind = end == 0 ? c.top : c.bottom;
            if (kind == 0) continue;
            double z = end == 0 ? 30 : 0;
            ENTITY_LIST k = list_of({edge_between(b, {0, 0, z}, {10, 0, z})});
            if (kind == 1) ASSERT_TRUE(done(api_set_const_rounds(k, c.size)));
            else ASSERT_TRUE(done(api_set_const_chamfers(k, c.size, c.size)));
            ++blends;
            // The other blend's depth in z at y, and the overlap.
            auto depth = [&](double y) {
                if (y >= c.size) return 0.0;
                if (kind == 2) return c.size - y;
                double v = (y - c.size) / c.size;
                return c.size * (1 - std::sqrt(std::max(0.0, 1 - v * v)));
            };
            removed += (kind == 1 ? quarter * c.size * c.size : c.size * c.size / 2) * 10;
            const int n = 200000;
            double overlap = 0, h = std::min(c.d1, c.size);
            for (int i = 0; i < n; ++i) {
                double y = (i + 0.5) / n * h;
                overlap += conic_depth(y) * depth(y) * h / n;
            }
            removed -= overlap;
        }
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        double v = exact_volume(b);
        EXPECT_NEAR(v, 6000 - removed, 1e-7 * 6000) << c.name;
        // The conic's set-backs halfway up, the other blends' on the face y = 0 halfway along.
        Bnd_Box f = blend_face_near(b, gp_Pnt(0, 0, 15));
        ASSERT_FALSE(f.IsVoid()) << c.name;
        double x0, y0, z0, x1, y1, z1;
        f.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(y1, c.d1, 1e-6) << c.name;
        EXPECT_NEAR(x1, c.d2, 1e-6) << c.name;
        if (c.top == 1) {
            EXPECT_NEAR(to_face_boundary(b, gp_Pnt(5, 0, 30), gp_Vec(0, 1, 0), 30), c.size, 1e-6) << c.name;
        }
        // Every face of the box keeps its number.
        int numbered = 0;
        Gathered g = gather(b);
        for (int i = 0; i < g.faces.count(); ++i) numbered += !marks_of(g.faces[i]).empty();
        EXPECT_EQ(numbered, 6) << c.name;
        std::printf("%s: volume %.9f for %.9f, %d blends beside the conic\n", c.name, v, 6000 - removed, blends);
        api_delent(b);
    }
}

TEST_F(Blends, OneEdgeOfAChainAloneBesideOtherBlendsAtAVertexKeepsWhatBothKeep) {
    // The rounded corner's first top line (0, 0, 10) to (7, 0, 10) rounded r1 alone, stopping in
    // the plane x = 7 at its smooth vertex, with a kernel blend meeting it at (0, 0, 10): the top
    // edge along y at x = 0, or the vertical edge at the origin, rounded r2. The body loses both
    // strips, their overlap once: worked out by integration, and against the solid built
    // directly (the corner less the prisms of the two strips' sections).
    const double quarter = 1 - M_PI / 4;
    // A round's depth into a face at distance w from the edge.
    auto depth = [](double r, double w) { return w >= r ? 0.0 : r - std::sqrt(std::max(0.0, r * r - (r - w) * (r - w))); };
    // The strip a round r of an edge takes: its section at the corner `at` of the plane (u, v)
    // carried along `along` by `length`.
    auto strip = [](gp_Pnt at, gp_Vec u, gp_Vec v, gp_Vec along, double r, double length) {
        gp_Pnt a = at.Translated(r * u), b = at.Translated(r * v);
        // The arc's middle: the centre's nearest point to the corner.
        gp_Pnt mid = at.Translated((1 - 1 / std::sqrt(2.0)) * r * (u + v));
        TopoDS_Edge arc = BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(a, mid, b).Value()).Edge();
        BRepBuilderAPI_MakeWire w(BRepBuilderAPI_MakeEdge(at, a).Edge(), arc, BRepBuilderAPI_MakeEdge(b, at).Edge());
        return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w.Wire()).Face(), length * along).Shape();
    };
    struct Case {
        const char* name;
        bool vertical;  // the vertical edge at the origin, else the top edge along y at x = 0
        double r1, r2;
    } cases[] = {
        {"the line alone and the top edge along y at x = 0", false, 1, 1.5},
        {"the line alone and the vertical edge at the origin", true, 1.2, 0.8},
        {"the line alone and the vertical edge at the origin, the same radius", true, 1, 1},
    };
    for (const Case& c : cases) {
        BODY* b = rounded_corner();
        number_faces(b);
        const TopoDS_Shape base = kit::shape_of(b);
        ENTITY_LIST l = list_of({edge_between(b, {0, 0, 10}, {7, 0, 10})});
        ENTITY_LIST k = list_of({c.vertical ? edge_between(b, {0, 0, 0}, {0, 0, 10}) : edge_between(b, {0, 0, 10}, {0, 10, 10})});
        ASSERT_TRUE(l[0] && k[0]) << c.name;
        ASSERT_TRUE(done(api_set_const_rounds(l, c.r1))) << c.name;
        ASSERT_TRUE(done(api_set_const_rounds(k, c.r2))) << c.name;
        const double v0 = exact_volume(b);
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        // The overlap: under the line's strip (depth in z by y) and the other's (depth by x in z,
        // or in x by y).
        const int n = 2000;
        double overlap = 0;
        if (c.vertical) {
            for (int i = 0; i < 200 * n; ++i) {
                double h = std::min(c.r1, c.r2), y = (i + 0.5) / (200 * n) * h;
                overlap += depth(c.r1, y) * depth(c.r2, y) * h / (200 * n);
            }
        } else {
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    double x = (i + 0.5) / n * c.r2, y = (j + 0.5) / n * c.r1;
                    overlap += std::min(depth(c.r1, y), depth(c.r2, x)) * c.r2 * c.r1 / (double(n) * n);
                }
        }
        double removed = quarter * c.r1 * c.r1 * 7 + quarter * c.r2 * c.r2 * 10 - overlap;
        double v = exact_volume(b);
        EXPECT_NEAR(v0 - v, removed, 2e-5 * removed) << c.name;
        TopoDS_Shape line = strip(gp_Pnt(0, 0, 10), gp_Vec(0, 1, 0), gp_Vec(0, 0, -1), gp_Vec(1, 0, 0), c.r1, 7);
        TopoDS_Shape other = c.vertical
                                 ? strip(gp_Pnt(0, 0, 0), gp_Vec(1, 0, 0), gp_Vec(0, 1, 0), gp_Vec(0, 0, 1), c.r2, 10)
                                 : strip(gp_Pnt(0, 0, 10), gp_Vec(1, 0, 0), gp_Vec(0, 0, -1), gp_Vec(0, 1, 0), c.r2, 10);
        ASSERT_FALSE(line.IsNull() || other.IsNull()) << c.name;
        TopoDS_Shape direct = BRepAlgoAPI_Cut(BRepAlgoAPI_Cut(base, line).Shape(), other).Shape();
        GProp_GProps dp;
        BRepGProp::VolumeProperties(direct, dp, 1e-12);
        expect_same_solid(b, direct, dp.Mass(), c.name);
        // The line's round stops in the plane x = 7: one cap there, of the section's area.
        double cap = 0;
        int caps = 0;
        TopTools_IndexedDataMapOfShapeListOfShape ef;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(b), TopAbs_EDGE, TopAbs_FACE, ef);
        for (TopExp_Explorer f(kit::shape_of(b), TopAbs_FACE); f.More(); f.Next()) {
            BRepAdaptor_Surface sf(TopoDS::Face(f.Current()));
            if (sf.GetType() == GeomAbs_Plane && sf.Plane().Axis().Direction().IsParallel(gp::DX(), 1e-9) &&
                std::abs(sf.Plane().Location().X() - 7) < 1e-9) {
                cap += exact_area(f.Current());
                ++caps;
            }
        }
        EXPECT_EQ(caps, 1) << c.name;
        EXPECT_NEAR(cap, quarter * c.r1 * c.r1, 1e-6) << c.name;
        // Tangency: each round's face with the planes and the corner's cylinder beside it, the
        // cap and the other round's face left out (the rounds meet in a crease).
        auto round = [&](const TopoDS_Face& f) {
            BRepAdaptor_Surface sf(f);
            return sf.GetType() != GeomAbs_Plane &&
                   !(sf.GetType() == GeomAbs_Cylinder && std::abs(sf.Cylinder().Radius() - 3) < 1e-9);
        };
        auto the_cap = [&](const TopoDS_Face& f) {
            BRepAdaptor_Surface sf(f);
            return sf.GetType() == GeomAbs_Plane && sf.Plane().Axis().Direction().IsParallel(gp::DX(), 1e-9) &&
                   std::abs(sf.Plane().Location().X() - 7) < 1e-9;
        };
        double crease = 0;
        int contacts = 0;
        for (int i = 1; i <= ef.Extent(); ++i) {
            if (ef(i).Extent() != 2) continue;
            TopoDS_Face f[2] = {TopoDS::Face(ef(i).First()), TopoDS::Face(ef(i).Last())};
            if (round(f[0]) == round(f[1]) || the_cap(f[0]) || the_cap(f[1])) continue;
            const TopoDS_Edge& e = TopoDS::Edge(ef.FindKey(i));
            if (BRep_Tool::Degenerated(e)) continue;
            // Edges where a round meets a plane across the other round's strip are no contacts.
            BRepAdaptor_Surface other_face(round(f[0]) ? f[1] : f[0]);
            if (other_face.GetType() == GeomAbs_Plane) {
                gp_Dir d = other_face.Plane().Axis().Direction();
                if (!d.IsParallel(gp::DZ(), 1e-9) && !d.IsParallel(gp::DY(), 1e-9) && !d.IsParallel(gp::DX(), 1e-9)) continue;
            }
            double a = crease_along(e, f);
            if (a > 0.1) continue;  // the rounds' own crease ends on a face: no contact line
            crease = std::max(crease, a);
            ++contacts;
        }
        EXPECT_GE(contacts, 4) << c.name;
        EXPECT_LT(crease, 1e-6) << c.name;
        // Every face of the corner keeps its number.
        int numbered = 0;
        Gathered g = gather(b);
        for (int i = 0; i < g.faces.count(); ++i) numbered += !marks_of(g.faces[i]).empty();
        EXPECT_EQ(numbered, 7) << c.name;
        std::printf("%s: removed %.9f for %.9f (overlap %.9f), cap %.3g off, worst crease %.2e rad over %d contacts\n",
                    c.name, v0 - v, removed, overlap, std::abs(cap - quarter * c.r1 * c.r1), crease, contacts);
        api_delent(b);
    }
}

TEST_F(Blends, KernelRoundsOnAChainWithAConicRoundStepAtTheSmoothVertex) {
    // The rounded corner's top chain: the line y = 0 (x from 0 to 7) takes a conic round, the
    // arc and the line x = 10 (or the arc alone) a kernel round r. Each stops in the plane x = 7
    // at their smooth vertex, where the body steps from one section to the other, closed by a
    // cap in that plane of the area the two sections do not share.
    const double quarter = 1 - M_PI / 4;
    // The centroid of a round's section from its corner, along either leg.
    const double centroid = (10 - 3 * M_PI) / (3 * (4 - M_PI));
    struct Case {
        const char* name;
        bool ellipse;
        double d1, d2;  // the conic's set-backs
        double r;
        bool both;  // the arc and the line x = 10, else the arc alone
    } cases[] = {
        {"an ellipse on the line, a round on the rest", true, 1.5, 1, 1, true},
        {"a two-sided round on the line, a round on the rest", false, 1, 2, 1.2, true},
        {"an ellipse on the line, a round on the arc alone", true, 0.7, 1.6, 0.8, false},
    };
    for (const Case& c : cases) {
        BODY* b = rounded_corner();
        number_faces(b);
        const double v0 = exact_volume(b);
        EDGE* line = edge_between(b, {0, 0, 10}, {7, 0, 10});
        ENTITY_LIST l = list_of({line});
        ASSERT_TRUE(line) << c.name;
        var_radius *first = c.ellipse ? var_rad_rot_ellipse(c.d1, c.d2, c.d1, c.d2, 0, 0, 1) : var_rad_two_ends(c.d1, c.d1),
                   *second = c.ellipse ? nullptr : var_rad_two_ends(c.d2, c.d2);
        ASSERT_TRUE(done(set_laws(l, first, second, line))) << c.name;
        ENTITY_LIST chain;
        ASSERT_TRUE(done(api_smooth_edge_seq(line, chain))) << c.name;
        ASSERT_EQ(chain.count(), 3) << c.name;
        ENTITY_LIST rest;
        for (int i = 0; i < chain.count(); ++i)
            if (chain[i] != line &&
                (c.both || BRepAdaptor_Curve(TopoDS::Edge(kit::shape_of(chain[i]))).GetType() == GeomAbs_Circle))
                rest.add(chain[i]);
        ASSERT_EQ(rest.count(), c.both ? 2 : 1) << c.name;
        ASSERT_TRUE(done(api_set_const_rounds(rest, c.r))) << c.name;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        // The conic's set-backs halfway along: on the top face (along y) and the front (along z).
        Bnd_Box f = blend_face_near(b, gp_Pnt(3.5, 0, 10));
        ASSERT_FALSE(f.IsVoid()) << c.name;
        double x0, y0, z0, x1, y1, z1;
        f.Get(x0, y0, z0, x1, y1, z1);
        const double top = y1, front = 10 - z0;
        EXPECT_NEAR(std::min(top, front), std::min(c.d1, c.d2), 1e-6) << c.name;
        EXPECT_NEAR(std::max(top, front), std::max(c.d1, c.d2), 1e-6) << c.name;
        EXPECT_NEAR(x0, 0, 1e-6) << c.name;
        EXPECT_NEAR(x1, 7, 1e-6) << c.name;
        // The volume: the conic's strip along the line, the round's along the line x = 10 and
        // about the corner's axis (Pappus: its section's centroid at 3 less its offset).
        double arc = quarter * c.r * c.r * M_PI / 2 * (3 - centroid * c.r);
        double removed = quarter * c.d1 * c.d2 * 7 + arc + (c.both ? quarter * c.r * c.r * 7 : 0);
        EXPECT_NEAR(v0 - exact_volume(b), removed, 1e-7 * removed) << c.name;
        // Set-backs on the top face at 12 stations: the conic's along the line, the round's
        // along the arc and the line x = 10.
        double worst = 0;
        const double end = c.both ? corner_chain_length : 7 + 1.5 * M_PI;
        for (int i = 0; i < 12; ++i) {
            double s = 0.25 + (end - 0.5) * i / 11;
            if (std::abs(s - 7) < 0.05 || std::abs(s - 7 - 1.5 * M_PI) < 0.05) s += 0.1;
            gp_Vec in;
            gp_Pnt p = corner_chain_at(s, in);
            double want = s < 7 ? top : c.r;
            worst = std::max(worst, std::abs(to_face_boundary(b, p, in, 10) - want));
        }
        EXPECT_LT(worst, 1e-6) << c.name;
        // The cap: the faces in the plane x = 7, of the area one section takes and the other
        // not (by the section's depth below the top, w, at y).
        auto inside_conic = [&](double y, double w) {
            if (y >= top || w >= front) return false;
            double u = (y - top) / top, v = (w - front) / front;
            return u * u + v * v > 1;
        };
        auto inside_round = [&](double y, double w) {
            if (y >= c.r || w >= c.r) return false;
            double u = y - c.r, v = w - c.r;
            return u * u + v * v > c.r * c.r;
        };
        const int n = 4000;
        const double h = std::max({top, front, c.r});
        double differ = 0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double y = (i + 0.5) / n * h, w = (j + 0.5) / n * h;
                differ += inside_conic(y, w) != inside_round(y, w);
            }
        differ *= h * h / (double(n) * n);
        double cap = 0;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
            BRepAdaptor_Surface sf(TopoDS::Face(x.Current()));
            if (sf.GetType() == GeomAbs_Plane && sf.Plane().Axis().Direction().IsParallel(gp::DX(), 1e-9) &&
                std::abs(sf.Plane().Location().X() - 7) < 1e-9)
                cap += exact_area(x.Current());
        }
        EXPECT_NEAR(cap, differ, 2e-3 * differ) << c.name;
        // Tangency where each round meets its faces (the conic's end at x = 0, the caps and the
        // round's end at y = 10 meet them square).
        TopTools_IndexedDataMapOfShapeListOfShape ef;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(b), TopAbs_EDGE, TopAbs_FACE, ef);
        double crease = 0;
        int contacts = 0;
        for (int i = 1; i <= ef.Extent(); ++i) {
            if (ef(i).Extent() != 2) continue;
            TopoDS_Face two[2] = {TopoDS::Face(ef(i).First()), TopoDS::Face(ef(i).Last())};
            bool planes = BRepAdaptor_Surface(two[0]).GetType() == GeomAbs_Plane &&
                          BRepAdaptor_Surface(two[1]).GetType() == GeomAbs_Plane;
            const TopoDS_Edge& e = TopoDS::Edge(ef.FindKey(i));
            if (planes || BRep_Tool::Degenerated(e)) continue;
            double a = crease_along(e, two);
            if (a > 0.1) continue;
            crease = std::max(crease, a);
            ++contacts;
        }
        EXPECT_GE(contacts, c.both ? 6 : 4) << c.name;
        EXPECT_LT(crease, 1e-6) << c.name;
        // Every face of the corner keeps its number.
        int numbered = 0;
        Gathered g = gather(b);
        for (int i = 0; i < g.faces.count(); ++i) numbered += !marks_of(g.faces[i]).empty();
        EXPECT_EQ(numbered, 7) << c.name;
        std::printf("%s: removed %.9f for %.9f, cap %.6f for %.6f, set-backs %.3g off, crease %.2e over %d\n", c.name,
                    v0 - exact_volume(b), removed, cap, differ, worst, crease, contacts);
        api_delent(b);
    }
}

TEST_F(Blends, ConicRoundsOnOneChainEachStopInTheSectionPlanes) {
    // Elliptic and two-sided rounds of several lines of one tangent chain, with kernel rounds
    // on edges between or none: each conic round made on the body apart from the others, and the
    // body keeps what all keep.
    const double q = box_quarter, a = 7 + 1.5 * M_PI, tc = corner_chain_length;
    const auto round = Section::round, ellipse = Section::ellipse, two_sided = Section::two_sided;
    const struct {
        const char* name;
        bool box;  // the rounded box's closed chain, else the rounded corner's open one
        std::vector<ChainPiece> pieces;
    } cases[] = {
        {"ellipses on both lines, a round on the arc", false, {{0, 7, ellipse, 1, 0.5}, {7, a, round, 1}, {a, tc, ellipse, 1, 0.5}}},
        {"an ellipse and a two-sided round on the lines, the arc left", false, {{0, 7, ellipse, 1.5, 0.8}, {a, tc, two_sided, 0.6, 1.2}}},
        {"ellipses on the four lines, the arcs left", true,
         {{0, 6, ellipse, 1, 0.6}, {q, q + 6, ellipse, 1.2, 0.7}, {2 * q, 2 * q + 6, ellipse, 0.8, 0.5}, {3 * q, 3 * q + 6, ellipse, 1, 1.4}}},
        {"two-sided rounds on two lines, rounds on the arcs beside them", true,
         {{0, 6, two_sided, 1, 0.6}, {6, q, round, 0.8}, {q, q + 6, two_sided, 0.7, 1.1}, {q + 6, 2 * q, round, 0.9}}},
    };
    for (const auto& c : cases) chain_pieces_stop_in_the_section_planes(c.name, c.box, c.pieces);
}

TEST_F(Blends, ConicRoundsRunOverTheArcsOfAChain) {
    // Elliptic and two-sided rounds of a chain's arcs as well as its lines: with the set-backs
    // constant, neighbouring edges' sections agree at a smooth vertex, so the pieces meet there
    // edge to edge; beside a kernel round, or a conic of another section, the body steps.
    const double q = box_quarter, a = 7 + 1.5 * M_PI, tc = corner_chain_length, tb = box_chain_length;
    const auto round = Section::round, ellipse = Section::ellipse, two_sided = Section::two_sided;
    const struct {
        const char* name;
        bool box;
        std::vector<ChainPiece> pieces;
    } cases[] = {
        {"an ellipse along the box's whole closed chain", true, {{0, tb, ellipse, 1, 0.5}}},
        {"a two-sided round along the corner's whole chain", false, {{0, tc, two_sided, 0.6, 1.2}}},
        {"ellipses on a line and the arc after it, the last line a round", false,
         {{0, 7, ellipse, 1, 0.5}, {7, a, ellipse, 1, 0.5}, {a, tc, round, 1}}},
        {"ellipses on a line and the arc after it, the last line left", false,
         {{0, 7, ellipse, 1, 0.5}, {7, a, ellipse, 1, 0.5}}},
        {"an ellipse on the arc of a chain whose lines take a round", false,
         {{0, 7, round, 1}, {7, a, ellipse, 1, 0.5}, {a, tc, round, 1}}},
        {"a two-sided round on an arc and a line, an ellipse on the next arc", true,
         {{6, q + 6, two_sided, 0.8, 1.3}, {q + 6, 2 * q, ellipse, 1.1, 0.6}}},
    };
    for (const auto& c : cases) chain_pieces_stop_in_the_section_planes(c.name, c.box, c.pieces);
}

TEST_F(Blends, ConicRoundsMeetingAtASmoothVertexStepThere) {
    // Two 5 x 10 x 10 boxes side by side, fused: the top front edge is two lines meeting at
    // (5, 0, 10), one chain. An ellipse on the first, a two-sided round (or a kernel round) on
    // the second: each stops in the plane x = 5, where the body steps from one section to the
    // other, closed by a cap of the area the two do not share.
    const double quarter = 1 - M_PI / 4;
    struct Case {
        const char* name;
        double a1, a2;  // the first line's set-backs
        int kind;       // the second line's: 1 a two-sided round b1, b2; 0 a round b1
        double b1, b2;
    } cases[] = {
        {"an ellipse meeting a two-sided round", 1.5, 1, 1, 0.6, 1.2},
        {"an ellipse meeting a round", 0.8, 1.4, 0, 1.1, 1.1},
    };
    for (const Case& c : cases) {
        TopoDS_Shape two = BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(5, 10, 10).Shape(),
                                            BRepPrimAPI_MakeBox(gp_Pnt(5, 0, 0), 5, 10, 10).Shape()).Shape();
        BODY* b = kit::make_registered_body(two);
        const double base = exact_volume(b);
        EDGE* e1 = edge_between(b, {0, 0, 10}, {5, 0, 10});
        EDGE* e2 = edge_between(b, {5, 0, 10}, {10, 0, 10});
        ASSERT_TRUE(e1 && e2) << c.name;
        ENTITY_LIST seq;
        ASSERT_TRUE(done(api_smooth_edge_seq(e1, seq))) << c.name;
        ASSERT_EQ(seq.count(), 2) << c.name;
        ENTITY_LIST l1 = list_of({e1}), l2 = list_of({e2});
        ASSERT_TRUE(done(set_laws(l1, var_rad_rot_ellipse(c.a1, c.a2, c.a1, c.a2, 0, 0, 1)))) << c.name;
        if (c.kind == 1) ASSERT_TRUE(done(set_laws(l2, var_rad_two_ends(c.b1, c.b1), var_rad_two_ends(c.b2, c.b2)))) << c.name;
        else ASSERT_TRUE(done(api_set_const_rounds(l2, c.b1))) << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        const double removed = quarter * (c.a1 * c.a2 + c.b1 * c.b2) * 5;
        EXPECT_NEAR(base - exact_volume(b), removed, 1e-7 * removed) << c.name;
        // The set-backs on the top at 12 stations, each line's one of its two all along; the
        // other down the front.
        double top[2] = {to_face_boundary(b, gp_Pnt(2.5, 0, 10), gp_Vec(0, 1, 0), 10),
                         to_face_boundary(b, gp_Pnt(7.5, 0, 10), gp_Vec(0, 1, 0), 10)};
        EXPECT_TRUE(std::abs(top[0] - c.a1) < 1e-6 || std::abs(top[0] - c.a2) < 1e-6) << c.name << ": " << top[0];
        EXPECT_TRUE(std::abs(top[1] - c.b1) < 1e-6 || std::abs(top[1] - c.b2) < 1e-6) << c.name << ": " << top[1];
        double worst = 0;
        for (int k = 0; k < 12; ++k) {
            double x = (k + 0.5) / 12 * 10;
            worst = std::max(worst, std::abs(to_face_boundary(b, gp_Pnt(x, 0, 10), gp_Vec(0, 1, 0), 10) - top[x > 5]));
        }
        EXPECT_LT(worst, 1e-6) << c.name;
        // The cap in the plane x = 5: by the depth w below the top, at y in from the front.
        const double front[2] = {c.a1 * c.a2 / top[0], c.b1 * c.b2 / top[1]};
        auto inside = [&](int k, double y, double w) {
            if (y >= top[k] || w >= front[k]) return false;
            double u = (y - top[k]) / top[k], v = (w - front[k]) / front[k];
            return u * u + v * v > 1;
        };
        const int n = 3000;
        const double h = 1.6;
        double differ = 0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double y = (i + 0.5) / n * h, w = (j + 0.5) / n * h;
                differ += inside(0, y, w) != inside(1, y, w);
            }
        differ *= h * h / (double(n) * n);
        double cap = 0;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
            BRepAdaptor_Surface sf(TopoDS::Face(x.Current()));
            if (sf.GetType() != GeomAbs_Plane || !sf.Plane().Axis().Direction().IsParallel(gp::DX(), 1e-9) ||
                std::abs(sf.Plane().Location().X() - 5) > 1e-9)
                continue;
            Bnd_Box box;
            BRepBndLib::Add(x.Current(), box);
            double x0, y0, z0, x1, y1, z1;
            box.Get(x0, y0, z0, x1, y1, z1);
            if (y1 < 2 && z0 > 8) cap += exact_area(x.Current());  // not the boxes' shared wall
        }
        EXPECT_NEAR(cap, differ, 2e-3 * differ) << c.name;
        // Tangency where each round meets the top and the front.
        TopTools_IndexedDataMapOfShapeListOfShape ef;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(b), TopAbs_EDGE, TopAbs_FACE, ef);
        double crease = 0;
        int contacts = 0;
        for (int i = 1; i <= ef.Extent(); ++i) {
            if (ef(i).Extent() != 2) continue;
            TopoDS_Face f[2] = {TopoDS::Face(ef(i).First()), TopoDS::Face(ef(i).Last())};
            if (BRepAdaptor_Surface(f[0]).GetType() == GeomAbs_Plane && BRepAdaptor_Surface(f[1]).GetType() == GeomAbs_Plane)
                continue;
            double angle = crease_along(TopoDS::Edge(ef.FindKey(i)), f);
            if (angle > 0.1) continue;  // the cap's edges and the rounds' ends
            crease = std::max(crease, angle);
            ++contacts;
        }
        EXPECT_GE(contacts, 4) << c.name;
        EXPECT_LT(crease, 1e-6) << c.name;
        std::printf("%s: removed %.9f for %.9f, set-backs %.2e off, cap %.6f for %.6f, crease %.2e over %d\n", c.name,
                    base - exact_volume(b), removed, worst, cap, differ, crease, contacts);
        api_delent(b);
    }
}

// How far from p along `way` the nearest edge of the faces lies that the ray meets (-1 if none
// within 5).
double to_edge_along(const TopoDS_Shape& faces, const gp_Pnt& p, const gp_Vec& way) {
    TopoDS_Edge ray = BRepBuilderAPI_MakeEdge(p, p.Translated(5 * way.Normalized())).Edge();
    double best = -1;
    for (TopExp_Explorer x(faces, TopAbs_EDGE); x.More(); x.Next()) {
        BRepExtrema_DistShapeShape d(ray, x.Current());
        if (!d.IsDone() || d.Value() > 1e-5) continue;
        for (int i = 1; i <= d.NbSolution(); ++i) {
            double t = p.Distance(d.PointOnShape1(i));
            if (t > 1e-6 && (best < 0 || t < best)) best = t;
        }
    }
    return best;
}

// The radius of the greatest curvature of the face of `faces` through q (0 if none passes).
double radius_across(const TopoDS_Shape& faces, const gp_Pnt& q) {
    for (TopExp_Explorer x(faces, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face& f = TopoDS::Face(x.Current());
        if (distance_to(q, f) > 1e-6) continue;
        GeomAPI_ProjectPointOnSurf proj(q, BRep_Tool::Surface(f));
        if (!proj.IsDone() || proj.NbPoints() == 0) continue;
        double u, v;
        proj.LowerDistanceParameters(u, v);
        GeomLProp_SLProps props(BRep_Tool::Surface(f), u, v, 2, 1e-9);
        if (!props.IsCurvatureDefined()) continue;
        return 1 / std::max(std::abs(props.MaxCurvature()), std::abs(props.MinCurvature()));
    }
    return 0;
}

TEST_F(Blends, ConicRoundsOfOneLawOnEdgesAndRunsApartOfAClosedChainTakeTheirParts) {
    // One law on edges of the box's chain apart from each other, alone between sharp neighbours
    // or in runs of several meeting: it runs over their lengths one after the other from its
    // start (`start` on the chain, running `way` along it), as a radius law does on edges apart,
    // each edge of a run its part by the run's arc length. Each run (or edge alone) stops in the
    // section planes at its ends, capped in both; its edges meet in the section planes between.
    // The law's first set-back lies on each run's first face.
    const struct {
        const char* name;
        std::vector<double> edges;  // each edge's start on the chain, the first the law's
        double start;
        int way;
        double top[2], side[2], turn[2];
    } cases[] = {
        {"two opposite lines of the box's chain", {0, 2 * box_quarter}, 0, 1, {1.2, 1.2}, {0.9, 0.9}, {0.1, 0.4}},
        {"two opposite lines, set-backs and turn changing", {0, 2 * box_quarter}, 0, 1, {0.8, 1.3}, {1.1, 0.7},
         {0.3, -0.2}},
        {"two opposite lines, set-backs changing", {0, 2 * box_quarter}, 0, 1, {0.8, 1.3}, {1.1, 0.7}, {0, 0}},
        {"two opposite arcs of the box's chain", {6, 2 * box_quarter + 6}, 6 + M_PI, -1, {1.2, 1.2}, {0.9, 0.9},
         {0.1, 0.4}},
        {"a line and an arc apart", {0, box_quarter + 6}, 0, 1, {1.2, 1.2}, {0.9, 0.9}, {0.1, 0.4}},
        {"two runs of a line and an arc, turn changing", {0, 6, 2 * box_quarter, 2 * box_quarter + 6}, 0, 1,
         {0.8, 1.2}, {1.3, 1.5}, {0.1, 0.4}},
        {"two runs of a line and an arc, the turn changing from 0.1 to 0.4", {0, 6, 2 * box_quarter, 2 * box_quarter + 6},
         0, 1, {1.2, 1.2}, {0.9, 0.9}, {0.1, 0.4}},
        {"two runs of a line and an arc, set-backs changing", {0, 6, 2 * box_quarter, 2 * box_quarter + 6}, 0, 1,
         {0.8, 1.3}, {1.1, 0.7}, {0, 0}},
        {"two runs of a line and an arc, from the second's end back", {2 * box_quarter + 6, 2 * box_quarter, 6, 0},
         3 * box_quarter, -1, {1.2, 0.8}, {0.9, 1.3}, {0.35, -0.1}},
        {"two runs of an arc and a line", {6, box_quarter, 2 * box_quarter + 6, 3 * box_quarter}, 6, 1, {0.8, 1.2},
         {1.3, 1.5}, {0.1, 0.4}},
        {"two runs of the other quarters", {box_quarter, box_quarter + 6, 3 * box_quarter, 3 * box_quarter + 6},
         box_quarter, 1, {0.8, 1.2}, {1.3, 1.5}, {0.1, 0.4}},
        {"two runs of an arc and a line, the other quarters", {box_quarter + 6, 2 * box_quarter, 3 * box_quarter + 6, 0},
         box_quarter + 6, 1, {0.8, 1.2}, {1.3, 1.5}, {0.1, 0.4}},
        {"a run of three edges and an arc apart", {0, 6, box_quarter, 2 * box_quarter + 6}, 0, 1, {1.0, 1.3},
         {1.2, 0.8}, {-0.1, 0.3}},
    };
    for (const auto& c : cases) {
        BODY* b = rounded_box();
        number_faces(b);
        Gathered g = gather(b);
        ENTITY_LIST seq, l;
        ASSERT_NO_FATAL_FAILURE(rounded_box_top_chain(b, seq));
        const std::size_t n = c.edges.size();
        std::vector<double> lengths, before(n, 0);
        for (double at : c.edges) {
            const double h = std::fmod(at, box_quarter) < 1e-9 ? 6 : M_PI;
            gp_Vec in;
            EDGE* e = edge_through(seq, box_chain_at(at + 0.5 * h, in));
            ASSERT_TRUE(e) << c.name;
            l.add(e);
            lengths.push_back(h);
        }
        // The runs: edges meeting end to start along the chain share one.
        auto meets = [&](std::size_t i, std::size_t k) {
            double d = std::fmod(c.edges[k] - c.edges[i] - lengths[i] + 2 * box_chain_length, box_chain_length);
            return d < 1e-9 || d > box_chain_length - 1e-9;
        };
        std::vector<std::size_t> run(n);
        for (std::size_t k = 0; k < n; ++k) run[k] = k;
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t k = 0; k < n; ++k)
                    if (meets(i, k) && run[i] != run[k]) {
                        run[i] = run[k] = std::min(run[i], run[k]);
                        merged = true;
                    }
        }
        const std::size_t runs = std::set<std::size_t>(run.begin(), run.end()).size();
        std::vector<bool> top_first;
        for (std::size_t k = 0; k < n; ++k) {
            ENTITY_LIST own;
            for (std::size_t i = 0; i < n; ++i)
                if (run[i] == run[k]) own.add(l[i]);
            const int first = first_face_of_run(own, static_cast<EDGE*>(l[k]), g);
            ASSERT_GT(first, 0) << c.name;
            top_first.push_back(is_elevated_top(TopoDS::Face(kit::shape_of(g.faces[first - 1]))));
        }
        // The edges' lengths before each, in the order met from the law's start.
        auto from_start = [&](std::size_t k) {
            double d = c.way > 0 ? c.edges[k] - c.start : c.start - c.edges[k] - lengths[k];
            return std::fmod(d + 2 * box_chain_length + 1e-9, box_chain_length);
        };
        double total = 0;
        for (std::size_t k = 0; k < n; ++k) {
            total += lengths[k];
            for (std::size_t i = 0; i < n; ++i)
                if (from_start(i) < from_start(k)) before[k] += lengths[i];
        }
        // The law's place at the distance s along edge k in the chain's order, its set-backs on
        // the top and down the side there (the first on the run's first face), and the section.
        auto place = [&](std::size_t k, double s) { return (before[k] + (c.way > 0 ? s : lengths[k] - s)) / total; };
        auto swapped = [&](std::size_t k) { return top_first[k] != top_first[0]; };
        auto section = [&](std::size_t k, double s) {
            return swapped(k) ? turned_law_at(c.side, c.top, c.turn, place(k, s), top_first[k])
                              : turned_law_at(c.top, c.side, c.turn, place(k, s), top_first[k]);
        };
        ASSERT_TRUE(set_turned_law(l, c.top, c.side, c.turn, top_first[0])) << c.name;
        const double volume = volume_gk(kit::shape_of(b));
        const std::size_t faces_before = g.faces.count();
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        expect_removed_along_box_edges(volume - volume_gk(kit::shape_of(b)), lengths, section, c.name);
        // New: a round on each edge and a cap at each end of a run, bounded by the section there.
        Gathered h = gather(b);
        double worst_cap = 0;
        const RoundedFaces faces = rounded_faces(h, false, [&](const TopoDS_Face& f) {
            GProp_GProps cp;
            BRepGProp::SurfaceProperties(f, cp);
            const gp_Pnt centre = cp.CentreOfMass();
            int found = 0;
            for (std::size_t k = 0; k < n; ++k)
                for (int end = 0; end < 2; ++end) {
                    gp_Vec in;
                    gp_Pnt p = box_chain_at(c.edges[k] + end * lengths[k], in);
                    gp_Dir way(in.Y(), -in.X(), 0);
                    if (std::abs(gp_Vec(p, centre).Dot(way)) > 1e-9 || centre.Distance(p) > 3) continue;
                    ++found;
                    TopCornerSection x = section(k, end * lengths[k]);
                    EXPECT_NEAR(cp.Mass(), x.area, 1e-5 * x.area) << c.name << ", cap " << k << ", " << end;
                    worst_cap = std::max(worst_cap, std::abs(cp.Mass() - x.area));
                }
            EXPECT_EQ(found, 1) << c.name;
        });
        expect_marks_kept(faces, h, faces_before, n + 2 * runs, int(2 * runs), c.name);
        // At 12 stations along each edge the turned arc on the round, its contacts on the top
        // and the side; the unturned section off the round.
        double worst = 0;
        for (std::size_t k = 0; k < n; ++k)
            for (int j = 0; j < 12; ++j) {
                const double s = lengths[k] * (j + 0.3) / 12, t = place(k, s);
                const double* top = swapped(k) ? c.side : c.top;
                const double* side = swapped(k) ? c.top : c.side;
                gp_Vec inward;
                gp_Pnt corner = box_chain_at(c.edges[k] + s, inward);
                worst = std::max(worst, turned_station_off(corner, inward, section(k, s), faces,
                                                           top[0] + t * (top[1] - top[0]),
                                                           side[0] + t * (side[1] - side[0]),
                                                           c.turn[0] + t * (c.turn[1] - c.turn[0]),
                                                           std::string(c.name) + ", edge " + std::to_string(k) +
                                                               " station " + std::to_string(j)));
            }
        EXPECT_LT(worst, 2e-5) << c.name;
        // At both ends of every edge its section on two new faces: the rounds meeting there, or
        // the round and its cap.
        double joined = 0;
        for (std::size_t k = 0; k < n; ++k)
            for (int end = 0; end < 2; ++end) {
                gp_Vec inward;
                gp_Pnt corner = box_chain_at(c.edges[k] + end * lengths[k], inward);
                joined = std::max(joined, section_on_two_new_faces(corner, inward, section(k, end * lengths[k]), h,
                                                                   std::string(c.name) + ", edge " +
                                                                       std::to_string(k) + " end " + std::to_string(end)));
            }
        expect_left_sharp(seq, l, h, c.name);
        std::printf("%s: sections off the turned arcs by %.2e, at the joins by %.2e, caps by %.2e\n", c.name, worst,
                    joined, worst_cap);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
    // Another conic law, constant, or a kernel round on an edge between the runs (or edges
    // alone) beside one of them: each round stops in the section plane there with its own
    // section, the step between them capped. The volume the law's sections and the edge's own
    // integrated apart, each region ending in the planes; with a kernel round, also the law made
    // alone on the box less the part between the edge's section planes of the kernel's own round
    // of the whole chain.
    const struct {
        const char* name;
        std::vector<double> edges;  // the law's edges' starts on the chain, rising from 0
        double at;                  // the edge's start on the chain
        double top, side, turn;     // its constant law
        double radius;              // else a kernel round of this radius
        int caps;                   // the step's cap in two where the sections cross
    } beside_cases[] = {
        {"two runs, a constant turned law on the line after the first", {0, 6, 2 * box_quarter, 2 * box_quarter + 6},
         box_quarter, 1.0, 0.8, 0.2, 0, 5},
        {"two runs, a constant unturned law on the line after the first", {0, 6, 2 * box_quarter, 2 * box_quarter + 6},
         box_quarter, 1.0, 0.8, 0, 0, 5},
        {"two runs, a constant turned law on the arc before the second", {0, 6, 2 * box_quarter, 2 * box_quarter + 6},
         box_quarter + 6, 1.0, 0.8, 0.2, 0, 5},
        {"two opposite lines, a constant turned law on the arc after the first", {0, 2 * box_quarter}, 6, 1.0, 0.8,
         0.2, 0, 5},
        {"two runs, a kernel round on the line between", {0, 6, 2 * box_quarter, 2 * box_quarter + 6}, box_quarter, 0,
         0, 0, 0.5, 5},
        {"two runs, a kernel round on the arc before the second", {0, 6, 2 * box_quarter, 2 * box_quarter + 6},
         box_quarter + 6, 0, 0, 0, 0.5, 5},
        {"two opposite lines, a kernel round on the arc after the first", {0, 2 * box_quarter}, 6, 0, 0, 0, 0.5, 5},
        {"two runs, a kernel round crossing the law's section on the line between",
         {0, 6, 2 * box_quarter, 2 * box_quarter + 6}, box_quarter, 0, 0, 0, 1.4, 6},
    };
    for (const auto& c : beside_cases) {
        const bool kernel = c.radius > 0;
        BODY* b = rounded_box();
        number_faces(b);
        Gathered g = gather(b);
        ENTITY_LIST seq, l, between;
        ASSERT_NO_FATAL_FAILURE(rounded_box_top_chain(b, seq));
        std::vector<double> starts = c.edges, lengths, before;
        starts.push_back(c.at);
        const std::size_t n = c.edges.size();  // the edge between is edge n
        double total = 0;
        for (double at : starts) {
            const double h = std::fmod(at, box_quarter) < 1e-9 ? 6 : M_PI;
            gp_Vec in;
            EDGE* e = edge_through(seq, box_chain_at(at + 0.5 * h, in));
            ASSERT_TRUE(e) << c.name;
            (lengths.size() == n ? between : l).add(e);
            lengths.push_back(h);
            if (before.size() < n) before.push_back(total);
            if (before.size() <= n && lengths.size() <= n) total += h;
        }
        // Each edge's first face that of its run's first edge: the same for all.
        auto top_first_of = [&](std::size_t k) {
            ENTITY_LIST run;
            std::size_t i = k;
            while (i > 0 && std::abs(starts[i - 1] + lengths[i - 1] - starts[i]) < 1e-9) --i;
            for (; i < n && (run.count() == 0 || std::abs(starts[i - 1] + lengths[i - 1] - starts[i]) < 1e-9); ++i)
                run.add(l[i]);
            const int first = first_face_of_run(run, static_cast<EDGE*>(l[k]), g);
            return first > 0 && is_elevated_top(TopoDS::Face(kit::shape_of(g.faces[first - 1])));
        };
        const bool top_first = top_first_of(0);
        for (std::size_t k = 1; k < n; ++k) ASSERT_EQ(top_first_of(k), top_first) << c.name;
        ENTITY_LIST own_run = list_of({between[0]});
        const int own = first_face_of_run(own_run, static_cast<EDGE*>(between[0]), g);
        ASSERT_GT(own, 0) << c.name;
        const bool own_top_first = is_elevated_top(TopoDS::Face(kit::shape_of(g.faces[own - 1])));
        const double top[2] = {0.8, 1.2}, side[2] = {1.3, 1.5}, turn[2] = {0.1, 0.4};
        // A kernel round's section: the quarter circle, the conic of equal set-backs unturned.
        const double own_top[2] = {kernel ? c.radius : c.top, kernel ? c.radius : c.top},
                     own_side[2] = {kernel ? c.radius : c.side, kernel ? c.radius : c.side},
                     own_turn[2] = {kernel ? 0 : c.turn, kernel ? 0 : c.turn};
        const TopCornerSection own_section = turned_law_at(own_top, own_side, own_turn, 0, own_top_first);
        // The law's place and section at the distance s along edge k; the edge between its own.
        auto place = [&](std::size_t k, double s) { return (before[k] + s) / total; };
        auto section = [&](std::size_t k, double s) {
            return k == n ? own_section : turned_law_at(top, side, turn, place(k, s), top_first);
        };
        ASSERT_TRUE(set_turned_law(l, top, side, turn, top_first)) << c.name;
        if (kernel) {
            ASSERT_TRUE(done(api_set_const_rounds(between, c.radius))) << c.name;
        } else {
            ASSERT_TRUE(set_turned_law(between, own_top, own_side, own_turn, own_top_first)) << c.name;
        }
        const TopoDS_Shape shape_before = kit::shape_of(b);
        const double volume = volume_gk(shape_before);
        ENTITY_LIST whole = list_of({b});
        const auto started = std::chrono::steady_clock::now();
        outcome o = api_fix_blends(whole);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        const double removed = volume - volume_gk(kit::shape_of(b));
        expect_removed_along_box_edges(removed, lengths, section, c.name);
        double apart = 0;
        if (kernel) {
            // The law alone fixed on a box of its own, less the kernel's round of the whole chain
            // (called directly) between the edge's section planes: the region about the corner's
            // axis for an arc, across the line's ends for a line.
            BODY* a = rounded_box();
            ENTITY_LIST s, on;
            ASSERT_NO_FATAL_FAILURE(rounded_box_top_chain(a, s));
            for (std::size_t k = 0; k < n; ++k) {
                gp_Vec in;
                if (EDGE* e = edge_through(s, box_chain_at(starts[k] + 0.5 * lengths[k], in))) on.add(e);
            }
            ASSERT_EQ(std::size_t(on.count()), n) << c.name;
            ASSERT_TRUE(set_turned_law(on, top, side, turn, top_first)) << c.name;
            ENTITY_LIST w = list_of({a});
            ASSERT_TRUE(done(api_fix_blends(w))) << c.name;
            const TopoDS_Shape law_alone = kit::shape_of(a);
            api_delent(a);
            BRepFilletAPI_MakeFillet fillet(shape_before);
            fillet.Add(c.radius, TopoDS::Edge(kit::shape_of(between[0])));
            fillet.Build();
            ASSERT_TRUE(fillet.IsDone()) << c.name;
            ASSERT_EQ(fillet.NbEdges(1), seq.count()) << c.name;
            gp_Vec in0, in1;
            const gp_Pnt p0 = box_chain_at(starts[n], in0), p1 = box_chain_at(starts[n] + lengths[n], in1);
            BRepBuilderAPI_MakePolygon quad;
            if (lengths[n] < 6) {
                const gp_Pnt axis = p0.Translated(2 * in0);
                for (const gp_Vec& v : {gp_Vec(0, 0, 0), gp_Vec(axis, p0), gp_Vec(axis, p0) + gp_Vec(axis, p1), gp_Vec(axis, p1)})
                    quad.Add(axis.Translated(2 * v).Translated(gp_Vec(0, 0, -3)));
            } else
                for (const gp_Pnt& q : {p0.Translated(-in0), p1.Translated(-in1), p1.Translated(3 * in1), p0.Translated(3 * in0)})
                    quad.Add(q.Translated(gp_Vec(0, 0, -3)));
            quad.Close();
            const TopoDS_Shape region = BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(quad.Wire()).Face(), gp_Vec(0, 0, 5)).Shape();
            const TopoDS_Shape piece = BRepAlgoAPI_Common(BRepAlgoAPI_Cut(shape_before, fillet.Shape()).Shape(), region).Shape();
            apart = volume - volume_gk(law_alone) + volume_gk(piece);
            EXPECT_NEAR(removed, apart, 1e-7 * apart) << c.name;
            BRepAlgoAPI_Cut both(law_alone, piece);
            ASSERT_TRUE(both.IsDone() && !both.HasErrors()) << c.name;
            const TopoDS_Shape& result = kit::shape_of(b);
            const double off = volume_gk(BRepAlgoAPI_Cut(result, both.Shape()).Shape()) +
                               volume_gk(BRepAlgoAPI_Cut(both.Shape(), result).Shape());
            EXPECT_LT(off, 1e-7 * volume) << c.name;
        }
        // Capped at the runs' ends, the edge's far end and the step: the step's cap the area
        // one section takes and the other not (by depth, the difference of their widths), the
        // far end's the edge's own section.
        Gathered h = gather(b);
        const RoundedFaces faces = rounded_faces(h, false);
        EXPECT_EQ(faces.caps, c.caps) << c.name;
        double worst_cap = 0;
        for (int end = 0; end < 2; ++end) {
            const double at = starts[n] + end * lengths[n];
            gp_Vec in;
            const gp_Pnt p = box_chain_at(at, in);
            const gp_Dir way(in.Y(), -in.X(), 0);
            std::size_t met = n;
            double met_at = 0;
            for (std::size_t k = 0; k < n; ++k)
                for (int e = 0; e < 2; ++e)
                    if (box_chain_at(starts[k] + e * lengths[k], in).Distance(p) < 1e-9) met = k, met_at = e * lengths[k];
            const TopCornerSection own_end = section(n, end * lengths[n]);
            double want = own_end.area;
            if (met < n) {
                const TopCornerSection x = section(met, met_at);
                const double deep = std::max(x.on_side, own_end.on_side);
                const int m = 20000;
                want = 0;
                for (int i = 0; i < m; ++i) {
                    const double y = (i + 0.5) / m * deep;
                    want += std::abs(x.across(y) - own_end.across(y)) * deep / m;
                }
            }
            double area = 0;
            for (int i = 0; i < h.faces.count(); ++i) {
                const TopoDS_Face& f = TopoDS::Face(kit::shape_of(h.faces[i]));
                if (number_of(h.faces[i]) || BRepAdaptor_Surface(f).GetType() != GeomAbs_Plane) continue;
                GProp_GProps cp;
                BRepGProp::SurfaceProperties(f, cp);
                if (std::abs(gp_Vec(p, cp.CentreOfMass()).Dot(way)) < 1e-9 && cp.CentreOfMass().Distance(p) < 3)
                    area += cp.Mass();
            }
            EXPECT_NEAR(area, want, 2e-4 * want) << c.name << ", end " << end;
            worst_cap = std::max(worst_cap, std::abs(area - want) / want);
        }
        // At 12 stations along each edge its section on the round, its contacts on the top and
        // the side, and the set-backs there: across the top to its edge, down the side to its.
        // On a kernel round, its curvature across the section the radius's.
        double worst = 0, worst_back = 0, worst_radius = 0;
        for (std::size_t k = 0; k < starts.size(); ++k)
            for (int j = 0; j < 12; ++j) {
                const double s = lengths[k] * (j + 0.3) / 12, t = k == n ? s / lengths[n] : place(k, s);
                const double* a = k == n ? own_top : top;
                const double* d = k == n ? own_side : side;
                const double* q = k == n ? own_turn : turn;
                gp_Vec inward;
                gp_Pnt corner = box_chain_at(starts[k] + s, inward);
                const TopCornerSection x = section(k, s);
                const std::string where = std::string(c.name) + ", edge " + std::to_string(k) + " station " + std::to_string(j);
                worst = std::max(worst, turned_station_off(corner, inward, x, faces, a[0] + t * (a[1] - a[0]),
                                                           d[0] + t * (d[1] - d[0]), q[0] + t * (q[1] - q[0]), where));
                const double on_top = to_edge_along(faces.tops, corner, inward),
                             on_side = to_edge_along(faces.sides, corner, gp_Vec(0, 0, -1));
                EXPECT_NEAR(on_top, x.on_top, 2e-5) << where;
                EXPECT_NEAR(on_side, x.on_side, 2e-5) << where;
                worst_back = std::max({worst_back, std::abs(on_top - x.on_top), std::abs(on_side - x.on_side)});
                if (k == n && kernel) {
                    const gp_XY mid = x.arc[x.arc.size() / 2];
                    const double r = radius_across(faces.round, corner.Translated(mid.X() * inward - mid.Y() * gp_Vec(0, 0, 1)));
                    EXPECT_NEAR(r, c.radius, 1e-4 * c.radius) << where;
                    worst_radius = std::max(worst_radius, std::abs(r - c.radius));
                }
            }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: fixed in %.2f s, sections off their arcs by %.2e, set-backs by %.2e, %d caps off by %.2e "
                    "of their areas\n",
                    c.name, seconds, worst, worst_back, faces.caps, worst_cap);
        if (kernel)
            std::printf("%s: the round's radius off by %.2e, the law alone less the kernel's piece removing %.9g\n",
                        c.name, worst_radius, apart);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
    // But refused, the body as it was: one run fixed without the other (its part of the law
    // left pending on the other), or a kernel round on the line between whose radius changes.
    const struct {
        const char* name;
        bool alone;  // the first run fixed alone, else a radius 0.4 to 0.7 on the line between
    } refused_cases[] = {
        {"two runs, the first fixed alone", true},
        {"two runs, a kernel radius changing on the line between", false},
    };
    for (const auto& c : refused_cases) {
        BODY* b = rounded_box();
        ENTITY_LIST seq, l, between, first;
        ASSERT_NO_FATAL_FAILURE(rounded_box_top_chain(b, seq));
        for (double at : {3.0, 6 + M_PI / 2, 2 * box_quarter + 3, 2 * box_quarter + 6 + M_PI / 2, box_quarter + 3}) {
            gp_Vec in;
            EDGE* e = edge_through(seq, box_chain_at(at, in));
            ASSERT_TRUE(e) << c.name;
            (l.count() == 4 ? between : l).add(e);
            if (first.count() < 2) first.add(e);
        }
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(0.8, 1.1, 1.3, 0.7, 0.1, 0.4, 1)))) << c.name;
        if (!c.alone) {
            ASSERT_TRUE(done(api_set_var_blends(between, 0.4, 0.7, 0, 0, nullptr, static_cast<EDGE*>(between[0]), nullptr)))
                << c.name;
        }
        State before = state_of(b);
        const TopoDS_Shape shape = kit::shape_of(b);
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(c.alone ? first : whole);
        EXPECT_EQ(o.error_number(), KIT_BLEND_ELLIPSE) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_STRNE(find_err_mess(o.error_number()), "") << c.name;
        EXPECT_TRUE(state_of(b) == before) << c.name;
        EXPECT_TRUE(kit::shape_of(b).IsEqual(shape)) << c.name;
        EXPECT_EQ(pending(b), c.alone ? 4 : 5) << c.name;
        api_delent(b);
    }
}

}  // namespace
