// Conic rounds of the top edges of spline profiles elevated and their tangent chains: sections
// at stations, caps in the section planes, volumes, turned and changing laws.
#include "kit_blend_measures.h"

namespace {

// The round of the vertical edge at (10, 6) between the side x = 10 and the spline side, its
// section worked out from the profile by sampling: each contact its set-back along its trace
// (chords summed along the spline), the conic from contact to contact with its apex where
// their tangents meet, the area between the corner's two traces and the conic summed by
// polygon, times the height.
TEST_F(Blends, ConicRoundsOfAStraightEdgeBetweenAPlaneAndASplineSideHaveTheirSection) {
    struct Case {
        const char* name;
        double major, minor;  // on the edge's first face, its second
    } cases[] = {{"ellipse", 1.5, 0.8}, {"ellipse, the other way", 0.7, 1.6}};
    Handle(Geom_BSplineCurve) spline = profile_spline();
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(spline_block());
        number_faces(b);
        EDGE* e = edge_between(b, {10, 6, 0}, {10, 6, 10});
        ASSERT_TRUE(e) << c.name;
        Gathered g = gather(b);
        const auto [first, second] = faces_in_order(e, g);
        ASSERT_GT(first, 0) << c.name;
        bool plane_first =
            BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(g.faces[first - 1]))).GetType() == GeomAbs_Plane;
        double on_plane = plane_first ? c.major : c.minor, on_spline = plane_first ? c.minor : c.major;
        // The traces from the corner: down the side x = 10, along the spline from its start.
        std::vector<gp_Pnt2d> leg_plane, leg_spline;
        for (int i = 0; i <= 100; ++i) leg_plane.emplace_back(10, 6 - on_plane * i / 100);
        double u0 = spline->FirstParameter(), u1 = spline->LastParameter(), run = 0, u = u0;
        gp_Pnt last = spline->Value(u0);
        leg_spline.emplace_back(10, 6);
        const int n = 2000000;
        for (int i = 1; i <= n && run < on_spline; ++i) {
            double before_u = u;
            u = u0 + (u1 - u0) * i / n;
            gp_Pnt q = spline->Value(u);
            double step = q.Distance(last);
            if (run + step >= on_spline) {
                double f = (on_spline - run) / step;
                u = before_u + f * (u - before_u);
                q = spline->Value(u);
                step = on_spline - run;
            }
            run += step;
            last = q;
            if (i % 10 == 0 || run >= on_spline) leg_spline.emplace_back(q.X(), q.Y());
        }
        gp_Pnt2d a = leg_plane.back(), bb = leg_spline.back();
        gp_Vec tangent;
        gp_Pnt at;
        spline->D1(u, at, tangent);
        gp_Vec2d wa(0, -1), wb(tangent.X(), tangent.Y());
        wb.Normalize();
        // The apex: a - s wa = bb - r wb.
        double det = -wa.X() * wb.Y() + wa.Y() * wb.X();
        double s = (-(a.X() - bb.X()) * wb.Y() + (a.Y() - bb.Y()) * wb.X()) / det;
        gp_Pnt2d apex(a.X() - s * wa.X(), a.Y() - s * wa.Y());
        double w = std::sin(std::abs(wa.Angle(wb)) / 2);
        std::vector<gp_Pnt2d> conic;
        for (int i = 0; i <= 4000; ++i) {
            double t = double(i) / 4000, k0 = (1 - t) * (1 - t), k1 = 2 * w * t * (1 - t), k2 = t * t;
            double d = k0 + k1 + k2;
            conic.emplace_back((k0 * a.X() + k1 * apex.X() + k2 * bb.X()) / d,
                               (k0 * a.Y() + k1 * apex.Y() + k2 * bb.Y()) / d);
        }
        std::vector<gp_Pnt2d> ring(leg_plane);
        ring.insert(ring.end(), conic.begin() + 1, conic.end());
        ring.insert(ring.end(), leg_spline.rbegin() + 1, leg_spline.rend());
        double area2 = 0;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const gp_Pnt2d &p = ring[i], &q = ring[(i + 1) % ring.size()];
            area2 += p.X() * q.Y() - q.X() * p.Y();
        }
        double expected = std::abs(area2) / 2 * 10;
        double before = exact_volume(b);
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(c.major, c.minor, c.major, c.minor, 0, 0, 1), nullptr, e, e)))
            << c.name;
        ASSERT_TRUE(done(api_fix_blends(l))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_NEAR(before - exact_volume(b), expected, 1e-6 * expected) << c.name;
        // At 12 stations: each contact on its own face and on the round's, the conic on the round.
        const auto [round, own, marks, unmarked] = round_and_sides(b, first, second);
        EXPECT_EQ(unmarked, 1u) << c.name;
        ASSERT_FALSE(round.IsNull() || own[0].IsNull() || own[1].IsNull()) << c.name;
        auto off = [](const gp_Pnt& p, const TopoDS_Shape& s) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Vertex(), s);
            return d.IsDone() ? d.Value() : 1e9;
        };
        double worst = 0;
        for (int j = 0; j < 12; ++j) {
            double z = (j + 0.5) / 12 * 10;
            gp_Pnt pa(a.X(), a.Y(), z), pb(bb.X(), bb.Y(), z);
            worst = std::max({worst, off(pa, own[plane_first ? 0 : 1]), off(pb, own[plane_first ? 1 : 0]),
                              off(pa, round), off(pb, round)});
            for (int i = 0; i <= 4000; i += 500) worst = std::max(worst, off(gp_Pnt(conic[i].X(), conic[i].Y(), z), round));
        }
        EXPECT_LT(worst, 1e-7) << c.name;
        std::printf("%s: removed %.9f, against %.9f; worst %.2e\n", c.name, before - exact_volume(b), expected, worst);
        api_delent(b);
    }
}

TEST_F(Blends, OneEdgeOfATangentChainStopsAtItsSmoothVerticesWithEndCaps) {
    struct Case {
        const char* name;
        double d1, d2;  // set-backs; a constant round when the ellipse is none
        bool ellipse;
    } cases[] = {{"round", 1, 1, false}, {"ellipse", 1.5, 0.75, true}};
    for (const Case& c : cases) {
        BODY* b = rounded_box();
        EDGE* top = edge_between(b, {2, 0, 10}, {8, 0, 10});
        ASSERT_TRUE(top);
        double before = exact_volume(b);
        ENTITY_LIST one = list_of({top});
        if (c.ellipse) {
            ASSERT_TRUE(done(set_laws(one, var_rad_rot_ellipse(c.d1, c.d2, c.d1, c.d2, 0, 0, 1), nullptr, top, top)));
        } else
            ASSERT_TRUE(done(api_set_const_rounds(one, c.d1)));
        ASSERT_TRUE(done(api_fix_blends(one))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        double section = (1 - M_PI / 4) * c.d1 * c.d2;
        EXPECT_NEAR(before - exact_volume(b), section * 6, 1e-9 * before) << c.name;
        // An end cap in each section plane, the section's area.
        int caps = 0;
        for (TopExp_Explorer f(kit::shape_of(b), TopAbs_FACE); f.More(); f.Next()) {
            BRepAdaptor_Surface a(TopoDS::Face(f.Current()));
            if (a.GetType() != GeomAbs_Plane || std::abs(a.Plane().Axis().Direction().X()) < 1 - 1e-12) continue;
            double x = a.Plane().Location().X();
            if (std::abs(x - 2) > 1e-9 && std::abs(x - 8) > 1e-9) continue;
            ++caps;
            EXPECT_NEAR(exact_area(f.Current()), section, 1e-9) << c.name;
        }
        EXPECT_EQ(caps, 2) << c.name;
        api_delent(b);
    }
}

// The open spline block's top edge along the spline (the profile's spline moved up 10): its
// two faces in the body's order, whether the top is the first, and whether the edge runs from
// the spline's end (a law along it then runs from there).
struct SplineTop {
    EDGE* edge = nullptr;
    Gathered g;
    int first = 0, second = 0;
    bool top_first = false, reversed = false;
};

SplineTop spline_top_of(BODY* b, const Handle(Geom_BSplineCurve)& spline) {
    SplineTop t;
    t.g = gather(b);
    t.edge = top_spline_edge(b);
    if (!t.edge) return t;
    std::tie(t.first, t.second) = faces_in_order(t.edge, t.g);
    if (t.first <= 0) return t;
    t.top_first =
        BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(t.g.faces[t.first - 1]))).GetType() == GeomAbs_Plane;
    t.reversed = BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(t.edge))))
                     .Distance(spline->Value(spline->FirstParameter()).Translated(gp_Vec(0, 0, 10))) > 1e-9;
    return t;
}

// The round of an elevated profile's top edge (at height 10) at 12 stations, station(j) giving
// the profile's point, inward normal and set-backs there (on the top, down the side): each
// contact on its own face and on the round, the quarter conic between them on the round, and,
// with set-backs well apart, the swapped contact off the round.
void expect_sections_at_stations(const std::function<void(int, gp_Pnt&, gp_Vec&, double&, double&)>& station,
                                 const TopoDS_Shape& top, const TopoDS_Shape& side, const TopoDS_Shape& round,
                                 const char* name) {
    auto off = [](const gp_Pnt& q, const TopoDS_Shape& s) {
        BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), s);
        return d.IsDone() ? d.Value() : 1e9;
    };
    double worst = 0;
    for (int j = 0; j < 12; ++j) {
        gp_Pnt p;
        gp_Vec inward;
        double top_setback, side_setback;
        station(j, p, inward, top_setback, side_setback);
        gp_Pnt corner = p.Translated(gp_Vec(0, 0, 10));
        gp_Pnt a = corner.Translated(top_setback * inward), bb = corner.Translated(gp_Vec(0, 0, -side_setback));
        worst = std::max({worst, off(a, top), off(bb, side), off(a, round), off(bb, round)});
        for (double t : {0.25, 0.5, 0.75}) {
            double w = std::sqrt(0.5), k0 = (1 - t) * (1 - t), k1 = 2 * w * t * (1 - t), k2 = t * t;
            gp_XYZ q = (k0 * a.XYZ() + k1 * corner.XYZ() + k2 * bb.XYZ()) / (k0 + k1 + k2);
            worst = std::max(worst, off(gp_Pnt(q), round));
        }
        if (std::abs(top_setback - side_setback) > 0.5) {
            EXPECT_GT(off(corner.Translated(side_setback * inward), round), 1e-2) << name;
        }
    }
    EXPECT_LT(worst, 2e-5) << name;
}

void expect_sections_at_stations(const std::function<void(int, gp_Pnt&, gp_Vec&)>& station, double top_setback,
                                 double side_setback, const TopoDS_Shape& top, const TopoDS_Shape& side,
                                 const TopoDS_Shape& round, const char* name) {
    expect_sections_at_stations(
        [&](int j, gp_Pnt& p, gp_Vec& inward, double& t, double& s) {
            station(j, p, inward);
            t = top_setback;
            s = side_setback;
        },
        top, side, round, name);
}

// The point, inward normal and curvature toward the inside at parameter u of a profile's top
// curve, the profile running counter-clockwise in z = 0.
void profile_frame(const Handle(Geom_Curve)& curve, double u, gp_Pnt& p, gp_Vec& inward, double& bend) {
    GeomLProp_CLProps props(curve, u, 2, 1e-12);
    p = props.Value();
    gp_Vec t = props.D1();
    inward = gp_Vec(0, 0, 1).Crossed(t).Normalized();
    bend = props.D2().Dot(inward) / t.SquareMagnitude();
}

// The volume a round takes from an elevated profile along its top curve (of that length):
// the section's area less the curvature toward the inside times its first moment, both given
// at arc length s by `section`, by Simpson's rule over n spans.
double removed_along_curve(const Handle(Geom_Curve)& curve, const GeomAdaptor_Curve& along, double length, int n,
                           const std::function<std::pair<double, double>(double)>& section) {
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
        double s = length * i / n;
        double u = GCPnts_AbscissaPoint(1e-12, along, s, curve->FirstParameter()).Parameter();
        gp_Pnt p;
        gp_Vec inward;
        double bend;
        profile_frame(curve, u, p, inward, bend);
        const auto [area, moment] = section(s);
        sum += simpson_weight(i, n) * (area - bend * moment);
    }
    return sum * length / n / 3;
}

// The top edge of an elevated spline profile between the top and the spline side. In the
// plane square to the edge both traces are straight (across the top, down the side) and meet
// at a right angle, so each section is the quarter ellipse of its set-backs a (on the top) and
// b (down the side): area (1 - pi/4) a b, first moment about the side a^2 b (5/6 - pi/4). A
// section at distance x inward sweeps (1 - k x) ds, k the profile's curvature toward the
// inside, so the volume removed is the sum of area - k moment along the spline, the curvature
// taken from the spline itself.
TEST_F(Blends, ConicRoundsOfTheTopEdgeOfAnElevatedSplineProfileHaveTheirSections) {
    struct Case {
        const char* name;
        int kind;            // 4 elliptic, 5 two-sided
        double top, side;    // set-backs on the top, down the side
    } cases[] = {
        {"closed, elliptic", 4, 1.5, 0.8},
        {"closed, elliptic the other way", 4, 0.6, 1.7},
        {"closed, two-sided", 5, 1.2, 2.0},
    };
    Handle(Geom_BSplineCurve) spline = closed_profile_spline();
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(closed_spline_block());
        number_faces(b);
        Gathered g = gather(b);
        EDGE* e = top_spline_edge(b);
        ASSERT_TRUE(e) << c.name;
        const auto [first, second] = faces_in_order(e, g);
        ASSERT_GT(first, 0) << c.name;
        TopoDS_Face first_face = TopoDS::Face(kit::shape_of(g.faces[first - 1]));
        bool top_first = BRepAdaptor_Surface(first_face).GetType() == GeomAbs_Plane;
        double s1 = top_first ? c.top : c.side, s2 = top_first ? c.side : c.top;
        // The inward normal of the profile at a parameter, and the curvature toward it.
        TopoDS_Shape original = kit::shape_of(b);
        auto frame = [&](double u, gp_Pnt& p, gp_Vec& inward, double& k, double& speed) {
            GeomLProp_CLProps props(spline, u, 2, 1e-12);
            p = props.Value();
            gp_Vec d1 = props.D1(), d2 = props.D2();
            speed = d1.Magnitude();
            inward = gp_Vec(0, 0, 1).Crossed(d1).Normalized();
            k = d1.Crossed(d2).Z() / std::pow(speed, 3);
            BRepClass3d_SolidClassifier in(original, p.Translated(0.01 * inward + gp_Vec(0, 0, 5)), 1e-9);
            if (in.State() != TopAbs_IN) {
                inward.Reverse();
                k = -k;
            }
        };
        const double area = (1 - M_PI / 4) * c.top * c.side, moment = c.top * c.top * c.side * (5.0 / 6 - M_PI / 4);
        double expected = 0, u0 = spline->FirstParameter(), u1 = spline->LastParameter();
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            gp_Pnt p;
            gp_Vec inward;
            double k, speed;
            frame(u0 + (u1 - u0) * (i + 0.5) / n, p, inward, k, speed);
            expected += (area - k * moment) * speed * (u1 - u0) / n;
        }
        // The volumes by the flux of z, checked on the block against the profile's own area.
        double before = z_flux_volume(kit::shape_of(b)), profile = 0;
        for (int i = 0; i < n; ++i) {
            gp_Pnt p = spline->Value(u0 + (u1 - u0) * i / n), q = spline->Value(u0 + (u1 - u0) * (i + 1) / n);
            profile += 0.5 * (p.X() * q.Y() - q.X() * p.Y());
        }
        EXPECT_NEAR(before, 10 * std::abs(profile), 1e-7 * before) << c.name;
        ASSERT_TRUE(conic_round_fixed(b, e, c.kind, s1, s2)) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        double removed = before - z_flux_volume(kit::shape_of(b));
        EXPECT_NEAR(removed, expected, 1e-6 * expected) << c.name;
        // The top, the side and the round's face; every face but the round's keeps its mark.
        const auto [round, own, marks, unmarked] = round_and_sides(b, first, second);
        EXPECT_EQ(unmarked, 1u) << c.name;
        EXPECT_EQ(gather(b).faces.count(), g.faces.count() + 1) << c.name;
        ASSERT_FALSE(round.IsNull() || own[0].IsNull() || own[1].IsNull()) << c.name;
        const TopoDS_Shape& top = own[top_first ? 0 : 1];
        const TopoDS_Shape& side = own[top_first ? 1 : 0];
        // At 12 stations each contact on its own face and the round's, the conic on the round;
        // the set-backs swapped are not on it.
        auto station = [&](int j, gp_Pnt& p, gp_Vec& inward) {
            double k, speed;
            frame(u0 + (u1 - u0) * (j + 0.3) / 12, p, inward, k, speed);
        };
        expect_sections_at_stations(station, c.top, c.side, top, side, round, c.name);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

// The path of an open spline profile's top edge in the plane z = 0: the spline and, 4 on past
// each end, its tangent lines there; the inward normals (frame gives a parameter's point and
// normal) and how far along the spline from its start (chords summed) as a fraction of its
// length, 0 and 1 on the runs.
struct SplinePath {
    std::vector<gp_Pnt> along;
    std::vector<gp_Vec> inwards;
    std::vector<double> fraction;
    double length = 0;
};

SplinePath spline_path(const Handle(Geom_BSplineCurve)& spline, const std::function<void(double, gp_Pnt&, gp_Vec&)>& frame) {
    const int m = 6000, run = 1000;
    const double u0 = spline->FirstParameter(), u1 = spline->LastParameter();
    SplinePath path;
    for (int end = 0; end < 2; ++end) {
        gp_Pnt p;
        gp_Vec inward, t;
        spline->D1(end ? u1 : u0, p, t);
        frame(end ? u1 : u0, p, inward);
        t.Normalize();
        for (int i = 0; i < run; ++i) {
            double s = end ? 4.0 * (i + 1) / run : -4.0 * (run - i) / run;
            path.along.push_back(p.Translated(s * t));
            path.inwards.push_back(inward);
            path.fraction.push_back(end ? -1 : 0);
            if (end == 0 && i == run - 1)
                for (int j = 0; j <= m; ++j) {
                    gp_Pnt q;
                    gp_Vec n;
                    frame(u0 + (u1 - u0) * j / m, q, n);
                    if (j > 0) path.length += q.Distance(path.along.back());
                    path.along.push_back(q);
                    path.inwards.push_back(n);
                    path.fraction.push_back(path.length);
                }
        }
    }
    for (double& f : path.fraction) f = f < 0 ? 1 : f / path.length;
    return path;
}

// The top edge of an open spline profile elevated: it ends on the sides x = 10 and x = 0,
// which the spline meets aslant. Each section is the quarter ellipse of the closed profile's
// test, its set-backs changing linearly in arc length from the edge's start to its end (or
// not), run on straight past the ends along the spline's tangents there, the set-backs kept at
// their end values, and cut by the end planes. At the depth y below the top a section of
// set-backs a, b takes away the width a (1 - sin f), y = b (1 - cos f), none below b: the band
// between the path and its inward offset by those widths, clipped to 0 <= x <= 10 (a polygon
// of the curves' points, its area by the shoelace), and the volume removed is those areas
// summed over the depth. The kernel's volumes are exact on this block (checked against its
// closed form).
TEST_F(Blends, ConicRoundsOfTheTopEdgeOfAnOpenSplineProfileHaveTheirSections) {
    struct Case {
        const char* name;
        int kind;                // 4 elliptic, 5 two-sided
        double top[2], side[2];  // set-backs on the top, down the side, at the edge's start and end
        double bulge[2] = {0, 0};  // of the sides x = 10 and x = 0, out of the block
    } cases[] = {
        {"open, elliptic", 4, {1.5, 1.5}, {0.8, 0.8}},
        {"open, elliptic the other way", 4, {0.6, 0.6}, {1.7, 1.7}},
        {"open, two-sided", 5, {1.2, 1.2}, {2.0, 2.0}},
        {"open, elliptic, rising", 4, {0.8, 1.6}, {0.6, 1.1}},
        {"open, elliptic, falling", 4, {1.6, 0.7}, {1.2, 0.9}},
        {"open, two-sided, rising", 5, {0.7, 1.4}, {1.0, 2.2}},
        {"open, two-sided, falling", 5, {1.5, 0.9}, {2.0, 0.8}},
        {"open, two-sided, crossing", 5, {1.5, 0.8}, {0.8, 1.5}},
        // The sides arcs: the edge ends on cylinders, one bulging out, one in.
        {"open, elliptic, ending on curved sides", 4, {1.5, 1.5}, {0.8, 0.8}, {0.5, -0.6}},
        {"open, two-sided, rising, ending on curved sides", 5, {0.7, 1.4}, {1.0, 2.2}, {-0.4, 0.7}},
    };
    Handle(Geom_BSplineCurve) spline = profile_spline();
    const double u0 = spline->FirstParameter(), u1 = spline->LastParameter();
    TopoDS_Shape original = spline_block();
    // The inward normal of the profile at a parameter.
    auto frame = [&](double u, gp_Pnt& p, gp_Vec& inward) {
        gp_Vec d1;
        spline->D1(u, p, d1);
        inward = gp_Vec(0, 0, 1).Crossed(d1).Normalized();
        gp_Pnt mid;
        gp_Vec d1m;
        spline->D1(0.5 * (u0 + u1), mid, d1m);
        gp_Pnt in_side = mid.Translated(0.01 * gp_Vec(0, 0, 1).Crossed(d1m).Normalized() + gp_Vec(0, 0, 5));
        if (BRepClass3d_SolidClassifier(original, in_side, 1e-9).State() != TopAbs_IN) inward.Reverse();
    };
    const SplinePath path = spline_path(spline, frame);
    const std::vector<gp_Pnt>& along = path.along;
    const std::vector<gp_Vec>& inwards = path.inwards;
    const std::vector<double>& spline_run = path.fraction;
    const double length = path.length;
    // A side of the profile: the line x = at, or the arc through its ends (at, 0), (at, 6) and
    // its middle the bulge out of the block; how far inside the block a point lies by it.
    struct ProfileSide {
        double at, out, bulge;  // out: +1 for the side x = 10, -1 for x = 0
        gp_XY centre() const {
            double r = radius();
            return gp_XY(at + out * (bulge - (bulge > 0 ? r : -r)), 3);
        }
        double radius() const { return (9 + bulge * bulge) / (2 * std::abs(bulge)); }
        double inside(const gp_Pnt2d& q) const {
            if (bulge == 0) return out * (at - q.X());
            double d = (q.XY() - centre()).Modulus();
            return bulge > 0 ? radius() - d : d - radius();
        }
    };
    // The band at a depth, the widths given along the path, clipped by the sides: each crossing
    // found by bisection, an arc followed by fine points between the way out and the way back.
    auto band = [&](const std::vector<double>& w, const ProfileSide sides[2]) {
        std::vector<gp_Pnt2d> ring;
        for (const gp_Pnt& p : along) ring.emplace_back(p.X(), p.Y());
        for (size_t i = along.size(); i-- > 0;) {
            gp_Pnt q = along[i].Translated(w[i] * inwards[i]);
            ring.emplace_back(q.X(), q.Y());
        }
        for (int k = 0; k < 2; ++k) {
            const ProfileSide& side = sides[k];
            size_t start = 0;
            while (start < ring.size() && side.inside(ring[start]) < 0) ++start;
            if (start == ring.size()) return 0.0;
            std::vector<gp_Pnt2d> clipped;
            gp_Pnt2d left;
            for (size_t j = 0; j < ring.size(); ++j) {
                const gp_Pnt2d &p = ring[(start + j) % ring.size()], &q = ring[(start + j + 1) % ring.size()];
                bool in_p = side.inside(p) >= 0, in_q = side.inside(q) >= 0;
                if (in_p) clipped.push_back(p);
                if (in_p == in_q) continue;
                gp_XY a = p.XY(), b = q.XY();
                for (int i = 0; i < 80; ++i) {
                    gp_XY m = 0.5 * (a + b);
                    ((side.inside(gp_Pnt2d(m)) >= 0) == in_p ? a : b) = m;
                }
                gp_Pnt2d x(0.5 * (a + b));
                if (!in_p && side.bulge != 0) {
                    gp_XY c = side.centre();
                    double from = std::atan2(left.Y() - c.Y(), left.X() - c.X()),
                           turn = std::remainder(std::atan2(x.Y() - c.Y(), x.X() - c.X()) - from, 2 * M_PI);
                    const int n = 2000;
                    for (int i = 1; i < n; ++i) {
                        double f = from + turn * i / n;
                        clipped.emplace_back(c.X() + side.radius() * std::cos(f), c.Y() + side.radius() * std::sin(f));
                    }
                }
                if (in_p) left = x;
                clipped.push_back(x);
            }
            ring = clipped;
        }
        double area = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const gp_Pnt2d &p = ring[i], &q = ring[(i + 1) % ring.size()];
            area += 0.5 * (p.X() * q.Y() - q.X() * p.Y());
        }
        return std::abs(area);
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(spline_block(c.bulge[0], c.bulge[1]));
        const ProfileSide sides[2] = {{10, 1, c.bulge[0]}, {0, -1, c.bulge[1]}};
        number_faces(b);
        const SplineTop st = spline_top_of(b, spline);
        EDGE* e = st.edge;
        ASSERT_TRUE(e) << c.name;
        ASSERT_GT(st.first, 0) << c.name;
        const Gathered& g = st.g;
        const int first = st.first, second = st.second;
        const bool top_first = st.top_first, reversed = st.reversed;
        const double* s1 = top_first ? c.top : c.side;
        const double* s2 = top_first ? c.side : c.top;
        // The law runs from the edge's first vertex: the set-backs at a fraction of the spline
        // from its start.
        auto set_backs = [&](double f, double& top, double& side) {
            double t = reversed ? 1 - f : f;
            top = c.top[0] + t * (c.top[1] - c.top[0]);
            side = c.side[0] + t * (c.side[1] - c.side[0]);
        };
        // Depth deepest (1 - cos g), g over a quarter turn, the depths of the shallower sections
        // reached at their own angles.
        const int n = 3200;
        const double deepest = std::max({c.side[0], c.side[1]});
        double expected = 0;
        std::vector<double> widths(along.size());
        for (int i = 0; i < n; ++i) {
            double h = M_PI / 2 * (i + 0.5) / n, y = deepest * (1 - std::cos(h));
            for (size_t j = 0; j < along.size(); ++j) {
                double top, side;
                set_backs(spline_run[j], top, side);
                widths[j] = y < side ? top * (1 - std::sqrt(1 - (1 - y / side) * (1 - y / side))) : 0;
            }
            expected += band(widths, sides) * deepest * std::sin(h) * M_PI / 2 / n;
        }
        // The kernel's volumes, checked on the block: the rectangle and the cap above y = 6
        // under the spline.
        double before = exact_volume(b), cap = 0;
        for (int i = 0; i < 20000; ++i) {
            gp_Pnt p = spline->Value(u0 + (u1 - u0) * i / 20000), q = spline->Value(u0 + (u1 - u0) * (i + 1) / 20000);
            cap += 0.5 * (p.X() * (q.Y() - 6) - q.X() * (p.Y() - 6));
        }
        // Each arc side adds or takes away its circle's segment beyond the chord.
        double segments = 0;
        for (const ProfileSide& side : sides)
            if (side.bulge != 0) {
                double r = side.radius(), depth = std::abs(side.bulge);
                segments += std::copysign(r * r * std::acos((r - depth) / r) - (r - depth) * std::sqrt(2 * r * depth - depth * depth), side.bulge);
            }
        EXPECT_NEAR(before, 10 * (60 + std::abs(cap) + segments), 1e-7 * before) << c.name;
        ASSERT_TRUE(conic_round_fixed(b, e, c.kind, s1, s2)) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        double removed = before - exact_volume(b);
        EXPECT_NEAR(removed, expected, 1e-6 * expected) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, expected, removed - expected);
        // The top, the side and the round's three faces, skinned along the edge and straight on
        // past its ends; every other face keeps its mark.
        const auto [last, own, marks, unmarked] = round_and_sides(b, first, second);
        EXPECT_EQ(unmarked, 3u) << c.name;
        Gathered after = gather(b);
        EXPECT_EQ(after.faces.count(), g.faces.count() + 3) << c.name;
        ASSERT_FALSE(last.IsNull() || own[0].IsNull() || own[1].IsNull()) << c.name;
        TopoDS_Compound round;
        BRep_Builder builder;
        builder.MakeCompound(round);
        for (int i = 0; i < after.faces.count(); ++i)
            if (!number_of(after.faces[i])) builder.Add(round, kit::shape_of(after.faces[i]));
        // The round ends on both sides: some of its edges lie on each all along.
        int on_side[2] = {0, 0};
        for (TopExp_Explorer x(round, TopAbs_EDGE); x.More(); x.Next()) {
            BRepAdaptor_Curve edge(TopoDS::Edge(x.Current()));
            for (int k = 0; k < 2; ++k) {
                double off = 0;
                for (int j = 0; j <= 8; ++j) {
                    gp_Pnt q = edge.Value(edge.FirstParameter() + (edge.LastParameter() - edge.FirstParameter()) * j / 8);
                    off = std::max(off, std::abs(sides[k].inside(gp_Pnt2d(q.X(), q.Y()))));
                }
                on_side[k] += off < 1e-6;
            }
        }
        EXPECT_GT(on_side[0], 0) << c.name;
        EXPECT_GT(on_side[1], 0) << c.name;
        const TopoDS_Shape& top = own[top_first ? 0 : 1];
        const TopoDS_Shape& side = own[top_first ? 1 : 0];
        // At 12 stations each contact on its own face and the round's at the set-backs there, the
        // conic on the round; the set-backs swapped are not on it.
        auto station = [&](int j, gp_Pnt& p, gp_Vec& inward, double& top_setback, double& side_setback) {
            double u = u0 + (u1 - u0) * (j + 0.3) / 12;
            frame(u, p, inward);
            set_backs(GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(spline), u0, u) / length, top_setback,
                      side_setback);
        };
        expect_sections_at_stations(station, top, side, round, c.name);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

// The top edge of an open spline profile elevated, ending on the sides x = 0 and x = 10, its
// section turned. In the plane square to the edge both traces are straight and meet at a right
// angle, so each station's section is the turned one of the corner, worked out by sampling. The
// turn and the set-backs change linearly in arc length from the edge's start to its end (or
// not) and keep their end values on the round's straight runs past the ends: at the depth Y
// below the top the round takes away the band between the path and its inward offset by each
// station's arc there, clipped to 0 <= x <= 10 (the kernel's volumes exact on this block), the
// volume Simpson's rule over the depth (at two counts, the depth Y = deepest (1 - cos h)).
TEST_F(Blends, ConicRoundsWithATurnedSectionOnTheTopEdgeOfAnOpenSplineProfileHaveItsSections) {
    struct Case {
        const char* name;
        double top[2], side[2];  // set-backs on the top, down the side, at the edge's start and end
        double turn[2];          // from the first face toward the second
    } cases[] = {
        {"turned", {1.5, 1.5}, {0.8, 0.8}, {0.3, 0.3}},
        {"turned back", {0.9, 0.9}, {1.4, 1.4}, {-0.4, -0.4}},
        {"turn changing", {1.2, 1.2}, {1.0, 1.0}, {-0.2, 0.4}},
        {"turn changing as timed", {1.5, 1.5}, {0.8, 0.8}, {0.2, 0.5}},
        {"set-backs and turn changing", {0.8, 1.4}, {1.1, 0.7}, {0.1, 0.5}},
    };
    Handle(Geom_BSplineCurve) spline = profile_spline();
    const double u0 = spline->FirstParameter(), u1 = spline->LastParameter();
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(spline_block());
        TopoDS_Shape original = kit::shape_of(b);
        number_faces(b);
        const SplineTop st = spline_top_of(b, spline);
        EDGE* e = st.edge;
        ASSERT_TRUE(e) << c.name;
        ASSERT_GT(st.first, 0) << c.name;
        const Gathered& g = st.g;
        const int first = st.first, second = st.second;
        const bool top_first = st.top_first, reversed = st.reversed;
        const double* s1 = top_first ? c.top : c.side;
        const double* s2 = top_first ? c.side : c.top;
        // The law runs from the edge's first vertex: the section at a fraction of the spline
        // from its start.
        auto section = [&](double f) {
            double t = reversed ? 1 - f : f;
            double top = c.top[0] + t * (c.top[1] - c.top[0]), side = c.side[0] + t * (c.side[1] - c.side[0]);
            double turn = c.turn[0] + t * (c.turn[1] - c.turn[0]);
            return turned_in_top_corner(top_first ? top : side, top_first ? side : top, turn, top_first);
        };
        // The profile's point and inward normal at a parameter.
        gp_Pnt mid;
        gp_Vec d1m;
        spline->D1(0.5 * (u0 + u1), mid, d1m);
        const bool flip = BRepClass3d_SolidClassifier(original, mid.Translated(0.01 * gp_Vec(0, 0, 1).Crossed(d1m).Normalized() + gp_Vec(0, 0, 5)), 1e-9).State() != TopAbs_IN;
        auto frame = [&](double u, gp_Pnt& p, gp_Vec& inward) {
            gp_Vec d1;
            spline->D1(u, p, d1);
            inward = gp_Vec(0, 0, 1).Crossed(d1).Normalized();
            if (flip) inward.Reverse();
        };
        const double length = GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(spline), u0, u1);
        double before = exact_volume(b), expected = 0, coarse = 0;
        // The path and each of its points' section.
        const SplinePath path = spline_path(spline, frame);
        const std::vector<gp_Pnt>& along = path.along;
        const std::vector<gp_Vec>& inwards = path.inwards;
        std::vector<TopCornerSection> sections;
        sections.reserve(along.size());
        const bool same = c.top[0] == c.top[1] && c.side[0] == c.side[1] && c.turn[0] == c.turn[1];
        for (double f : path.fraction) sections.push_back(same && !sections.empty() ? sections.front() : section(f));
        double deepest = 0;
        for (const TopCornerSection& s : sections) deepest = std::max(deepest, s.on_side);
        // The band at a depth clipped to 0 <= x <= 10, its area by the shoelace.
        auto band = [&](double y) {
            std::vector<gp_XY> ring;
            for (const gp_Pnt& p : along) ring.emplace_back(p.X(), p.Y());
            for (size_t i = along.size(); i-- > 0;)
                ring.push_back(gp_XY(along[i].X(), along[i].Y()) + sections[i].across(y) * gp_XY(inwards[i].X(), inwards[i].Y()));
            for (double side : {0.0, 10.0}) {
                auto in = [&](const gp_XY& q) { return side == 0 ? q.X() >= 0 : q.X() <= 10; };
                std::vector<gp_XY> kept;
                for (size_t i = 0; i < ring.size(); ++i) {
                    const gp_XY &p = ring[i], &q = ring[(i + 1) % ring.size()];
                    if (in(p)) kept.push_back(p);
                    if (in(p) != in(q)) kept.push_back(p + (q - p) * ((side - p.X()) / (q.X() - p.X())));
                }
                ring = kept;
            }
            double area = 0;
            for (size_t i = 0; i < ring.size(); ++i) area += ring[i].Crossed(ring[(i + 1) % ring.size()]) / 2;
            return std::abs(area);
        };
        std::tie(expected, coarse) = simpson(
            [&](double h) { return band(deepest * (1 - std::cos(h))) * deepest * std::sin(h); }, 0, M_PI / 2, 1600);
        EXPECT_NEAR(coarse, expected, 2e-7 * expected) << c.name;
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(s1[0], s2[0], s1[1], s2[1], c.turn[0], c.turn[1], 1)))) << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        double removed = before - exact_volume(b);
        EXPECT_NEAR(removed, expected, 1e-6 * expected) << c.name;
        std::printf("%s: removed %.9g, sections %.9g (%.9g at half the count), error %.2e\n", c.name, removed, expected,
                    coarse, removed - expected);
        // The top, the side and the round's three faces, along the edge and past its ends; every
        // other face keeps its mark.
        const auto [last, own, marks, unmarked] = round_and_sides(b, first, second);
        EXPECT_EQ(unmarked, 3u) << c.name;
        Gathered after = gather(b);
        EXPECT_EQ(after.faces.count(), g.faces.count() + 3) << c.name;
        ASSERT_FALSE(last.IsNull() || own[0].IsNull() || own[1].IsNull()) << c.name;
        TopoDS_Compound round;
        BRep_Builder builder;
        builder.MakeCompound(round);
        for (int i = 0; i < after.faces.count(); ++i)
            if (!number_of(after.faces[i])) builder.Add(round, kit::shape_of(after.faces[i]));
        const TopoDS_Shape& top = own[top_first ? 0 : 1];
        const TopoDS_Shape& side = own[top_first ? 1 : 0];
        auto off = [](const gp_Pnt& q, const TopoDS_Shape& s) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), s);
            return d.IsDone() ? d.Value() : 1e9;
        };
        // At 12 stations the turned arc on the round, its contacts on their faces; the unturned
        // section off the round.
        double worst = 0;
        for (int j = 0; j < 12; ++j) {
            double u = u0 + (u1 - u0) * (j + 0.3) / 12;
            gp_Pnt p;
            gp_Vec inward;
            frame(u, p, inward);
            double f = GCPnts_AbscissaPoint::Length(GeomAdaptor_Curve(spline), u0, u) / length;
            TopCornerSection s = section(f);
            gp_Pnt corner = p.Translated(gp_Vec(0, 0, 10));
            auto space = [&](const gp_XY& q) { return corner.Translated(q.X() * inward - q.Y() * gp_Vec(0, 0, 1)); };
            worst = std::max({worst, off(space(s.arc.front()), top), off(space(s.arc.back()), side)});
            for (size_t i = 0; i < s.arc.size(); i += s.arc.size() / 16) worst = std::max(worst, off(space(s.arc[i]), round));
            worst = std::max(worst, off(space(s.arc.back()), round));
            double t = reversed ? 1 - f : f, unturned = 0;
            double a = c.top[0] + t * (c.top[1] - c.top[0]), bb = c.side[0] + t * (c.side[1] - c.side[0]);
            for (double v : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                double w = std::sqrt(0.5), k0 = (1 - v) * (1 - v), k1 = 2 * w * v * (1 - v), k2 = v * v;
                unturned = std::max(unturned, off(space(gp_XY(k0 * a, k2 * bb) / (k0 + k1 + k2)), round));
            }
            EXPECT_GT(unturned, 1e-3) << c.name << " station " << j;
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: sections off the turned arcs by %.2e\n", c.name, worst);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

// A block elevated 10 from a profile whose straight sides x = 10 and x = 0 run on tangent into
// its spline top from (10, 6) over (5, 11) to (0, 6): the top edges of the sides and of the
// spline side form one tangent chain, its ends at the front corners.
Handle(Geom_BSplineCurve) tangent_profile_spline() {
    Handle(TColgp_HArray1OfPnt) through = new TColgp_HArray1OfPnt(1, 5);
    const gp_Pnt points[] = {{10, 6, 0}, {8.6, 9.6, 0}, {5, 11, 0}, {1.4, 9.6, 0}, {0, 6, 0}};
    for (int i = 0; i < 5; ++i) through->SetValue(i + 1, points[i]);
    GeomAPI_Interpolate make(through, Standard_False, 1e-9);
    make.Load(gp_Vec(0, 1, 0), gp_Vec(0, -1, 0), Standard_False);
    make.Perform();
    return make.Curve();
}

// An elliptic round whose set-backs change along the edges refused, the body as it was; the
// body deleted.
void expect_changing_ellipse_refused(BODY* b, ENTITY_LIST l) {
    var_radius* r = var_rad_rot_ellipse(1, 0.8, 1.6, 0.8, 0, 0, 1);
    ASSERT_TRUE(Kit::done(api_set_abh_blends(l, r, nullptr, nullptr, nullptr, nullptr, nullptr)));
    delete r;
    State before = state_of(b);
    ENTITY_LIST whole = list_of({b});
    EXPECT_EQ(api_fix_blends(whole).error_number(), KIT_BLEND_ELLIPSE);
    EXPECT_TRUE(state_of(b) == before);
    api_delent(b);
}

TopoDS_Shape tangent_spline_block() {
    return elevated_profile(BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, 0), gp_Pnt(10, 6, 0)).Edge(), tangent_profile_spline(),
                            BRepBuilderAPI_MakeEdge(gp_Pnt(0, 6, 0), gp_Pnt(0, 0, 0)).Edge());
}

// Other tops of the tangent block's profile, from (10, 6) to (0, 6), tangent to the sides
// there: the half ellipse of semi-axes 5 and 4 about (5, 6), the half circle of radius 5 about
// it (its side a cylinder), the cubic Bezier curve over (10, 10) and (0, 10), and the curve 1
// outside the Bezier curve from (9, 6) over (9, 9.5) and (1, 9.5) to (1, 6).
enum class TangentTop { spline, ellipse, circle, bezier, offset, lofted, arc_side, nurbs, smooth, bulged, pinched };

Handle(Geom_Curve) tangent_top(TangentTop top) {
    auto bezier = [](std::initializer_list<gp_Pnt> points) {
        TColgp_Array1OfPnt poles(1, int(points.size()));
        int i = 1;
        for (const gp_Pnt& p : points) poles(i++) = p;
        return new Geom_BezierCurve(poles);
    };
    switch (top) {
    case TangentTop::ellipse:
        return new Geom_TrimmedCurve(new Geom_Ellipse(gp_Ax2(gp_Pnt(5, 6, 0), gp::DZ(), gp::DX()), 5, 4), 0, M_PI);
    case TangentTop::circle:
        return new Geom_TrimmedCurve(new Geom_Circle(gp_Ax2(gp_Pnt(5, 6, 0), gp::DZ(), gp::DX()), 5), 0, M_PI);
    case TangentTop::bezier: return bezier({{10, 6, 0}, {10, 10, 0}, {0, 10, 0}, {0, 6, 0}});
    case TangentTop::offset:
        return new Geom_OffsetCurve(bezier({{9, 6, 0}, {9, 9.5, 0}, {1, 9.5, 0}, {1, 6, 0}}), 1, gp::DZ());
    default: return tangent_profile_spline();
    }
}

// The arc side's circle, about (20, 6) with radius 10: from (12, 0) to (10, 6), tangent to the
// spline there.
const gp_Ax2 arc_side_axes(gp_Pnt(20, 6, 0), gp::DZ(), gp::DX());

const double arc_side_angle = std::atan2(6.0, 8.0);

// The tangent block with that top; lofted, the spline's side a B-spline ruled between the
// profile and its copy 10 up, the others planes; with the arc side, its side x = 10 the
// concave arc from (12, 0) to (10, 6), the profile's bottom from (0, 0) to (12, 0); as nurbs,
// the spline block with every face and edge a B-spline; smooth, lofted through the profile's
// copies 0, 5 and 10 up, not ruled (its sides B-splines of degree 2 up them); bulged, so with
// the middle copy scaled 1.05 about (5, 3, 5); pinched, scaled 0.95.
TopoDS_Shape tangent_block(TangentTop top) {
    if (top == TangentTop::nurbs) return BRepBuilderAPI_NurbsConvert(tangent_spline_block()).Shape();
    if (top == TangentTop::arc_side) {
        BRepBuilderAPI_MakeWire w;
        w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(12, 0, 0)).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(gp_Circ(arc_side_axes, 10), M_PI, M_PI + arc_side_angle).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(tangent_profile_spline())).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 6, 0), gp_Pnt(0, 0, 0)).Edge());
        return BRepBuilderAPI_Copy(
                   BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w.Wire(), Standard_True).Face(), gp_Vec(0, 0, 10)).Shape())
            .Shape();
    }
    const bool three = top == TangentTop::smooth || top == TangentTop::bulged || top == TangentTop::pinched;
    if (top != TangentTop::lofted && !three)
        return elevated_profile(BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, 0), gp_Pnt(10, 6, 0)).Edge(), tangent_top(top),
                                BRepBuilderAPI_MakeEdge(gp_Pnt(0, 6, 0), gp_Pnt(0, 0, 0)).Edge());
    const bool smooth = three;
    BRepOffsetAPI_ThruSections loft(Standard_True, !smooth);
    for (double z : smooth ? std::vector<double>{0, 5, 10} : std::vector<double>{0, 10}) {
        gp_Trsf up;
        up.SetTranslation(gp_Vec(0, 0, z));
        if ((top == TangentTop::bulged || top == TangentTop::pinched) && z == 5) {
            gp_Trsf scale;
            scale.SetScale(gp_Pnt(5, 3, 5), top == TangentTop::bulged ? 1.05 : 0.95);
            up = scale * up;
        }
        BRepBuilderAPI_MakeWire w;
        auto at = [&](double x, double y) { return gp_Pnt(x, y, 0).Transformed(up); };
        w.Add(BRepBuilderAPI_MakeEdge(at(0, 0), at(10, 0)).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(at(10, 0), at(10, 6)).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)::DownCast(tangent_profile_spline()->Transformed(up))).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(at(0, 6), at(0, 0)).Edge());
        loft.AddWire(w.Wire());
    }
    loft.Build();
    return BRepBuilderAPI_Copy(loft.Shape()).Shape();
}

// Elliptic and two-sided rounds of the spline edge of the chain, alone (stopping in the section
// planes at its vertices, capped there) or with the lines beside it (the pieces meeting edge to
// edge there). The top and the sides meet at a right angle all along, so each section is the
// quarter ellipse of its set-backs a (on the top) and b (down the side), worked out here from
// the profile: its contacts at the corner moved a inward and b down, its apex the corner. The
// volume removed is the integral along the chain of the section's area (1 - pi/4) a b less the
// curvature toward the inside times its first moment about the side a^2 b (5/6 - pi/4),
// by Simpson's rule over the spline's length, doubled until it settles; the lines' pieces add
// area times length, their front ends cut square by the front face. The set-backs may change
// linearly in arc length from (10, 6) to (0, 6) along the spline edge alone, each cap then the
// section of its end's set-backs, or from (10, 0) along the whole chain (or the line x = 10
// and the spline, capped at (0, 6)), each edge taking its part of the law and its neighbours'
// sections the same at the joins. So too with the block's other tops (an ellipse, an arc, a
// Bezier or an offset curve), with its spline side lofted (ruled, or smooth through three
// profiles) and with the block made B-splines all over. Round a whole closed chain, or
// beside lines of another blend, changing set-backs are refused.
TEST_F(Blends, ConicRoundsOfACurvedEdgeOfATangentChainStopInTheSectionPlanes) {
    struct Case {
        const char* name;
        int kind;             // 4 elliptic, 5 two-sided
        double top, side;     // set-backs on the top, down the side, at the spline's start
        bool whole;           // the lines too, else the spline edge alone
        double top1 = 0, side1 = 0;  // at the spline's end, if changing
        bool right_only = false;     // of the lines, only x = 10's with the spline
        TangentTop profile = TangentTop::spline;
    } cases[] = {
        {"an ellipse on the spline edge alone", 4, 1.5, 0.8, false},
        {"a two-sided round on the spline edge alone", 5, 0.7, 1.6, false},
        {"an ellipse along the whole chain", 4, 1.4, 0.9, true},
        {"a two-sided round along the whole chain", 5, 0.8, 1.7, true},
        {"an ellipse on the spline edge alone, its set-backs changing", 4, 1, 0.8, false, 1.6, 0.5},
        {"a two-sided round on the spline edge alone, its set-backs changing", 5, 0.6, 1.5, false, 1.3, 0.9},
        {"an ellipse along the whole chain, its set-backs changing", 4, 1, 0.8, true, 1.6, 0.5},
        {"a two-sided round along the whole chain, its set-backs changing", 5, 0.6, 1.5, true, 1.3, 0.9},
        {"an ellipse along the whole chain, its set-backs growing on both sides", 4, 0.7, 0.6, true, 1.5, 1.2},
        {"an ellipse along the whole chain, its set-backs crossing over", 4, 0.8, 1.4, true, 1.4, 0.8},
        {"an ellipse along the line x = 10 and the spline, its set-backs changing", 4, 1, 0.8, true, 1.6, 0.5, true},
        {"a two-sided round along the line x = 10 and the spline", 5, 0.8, 1.7, true, 0, 0, true},
        {"an ellipse on the elliptic edge alone", 4, 1.5, 0.8, false, 0, 0, false, TangentTop::ellipse},
        {"a two-sided round along the whole chain of the elliptic edge", 5, 0.8, 1.7, true, 0, 0, false, TangentTop::ellipse},
        {"a two-sided round on the elliptic edge alone, its set-backs changing", 5, 0.6, 1.5, false, 1.3, 0.9, false,
         TangentTop::ellipse},
        {"an ellipse on the arc alone, its set-backs changing", 4, 1, 0.8, false, 1.6, 0.5, false, TangentTop::circle},
        {"a two-sided round on the arc alone, its set-backs changing", 5, 0.6, 1.5, false, 1.3, 0.9, false, TangentTop::circle},
        {"an ellipse along the whole chain of the arc", 4, 1.4, 0.9, true, 0, 0, false, TangentTop::circle},
        {"an ellipse on the Bezier edge alone", 4, 1.5, 0.8, false, 0, 0, false, TangentTop::bezier},
        {"a two-sided round along the whole chain of the Bezier edge", 5, 0.8, 1.7, true, 0, 0, false, TangentTop::bezier},
        {"an ellipse on the Bezier edge alone, its set-backs changing", 4, 1, 0.8, false, 1.6, 0.5, false, TangentTop::bezier},
        {"an ellipse along the whole chain of the Bezier edge", 4, 0.9, 1.4, true, 0, 0, false, TangentTop::bezier},
        {"a two-sided round on the offset edge alone", 5, 0.7, 1.6, false, 0, 0, false, TangentTop::offset},
        {"an ellipse along the whole chain of the offset edge", 4, 1.4, 0.9, true, 0, 0, false, TangentTop::offset},
        {"an ellipse on the lofted spline edge alone", 4, 1.5, 0.8, false, 0, 0, false, TangentTop::lofted},
        {"a two-sided round along the whole chain of the lofted spline edge", 5, 0.8, 1.7, true, 0, 0, false,
         TangentTop::lofted},
        {"a two-sided round on the lofted spline edge alone, its set-backs changing", 5, 0.6, 1.5, false, 1.3, 0.9, false,
         TangentTop::lofted},
        {"an ellipse on the smooth lofted spline edge alone", 4, 1.5, 0.8, false, 0, 0, false, TangentTop::smooth},
        {"a two-sided round on the smooth lofted spline edge alone, its set-backs changing", 5, 0.6, 1.5, false, 1.3,
         0.9, false, TangentTop::smooth},
        {"an ellipse along the whole chain of the smooth lofted spline edge, its set-backs changing", 4, 1, 0.8, true,
         1.6, 0.5, false, TangentTop::smooth},
        {"an ellipse on the spline edge alone, an arc before it", 4, 1.5, 0.8, false, 0, 0, false, TangentTop::arc_side},
        {"an ellipse on the spline edge alone, every face a B-spline", 4, 1.5, 0.8, false, 0, 0, false, TangentTop::nurbs},
        {"a two-sided round on the spline edge alone, every face a B-spline, its set-backs changing", 5, 0.6, 1.5,
         false, 1.3, 0.9, false, TangentTop::nurbs},
        {"an ellipse along the whole chain, every face a B-spline", 4, 1.4, 0.9, true, 0, 0, false, TangentTop::nurbs},
        {"an ellipse along the whole chain, every face a B-spline, its set-backs changing", 4, 1, 0.8, true, 1.6, 0.5,
         false, TangentTop::nurbs},
        {"a two-sided round along the whole chain, every face a B-spline, its set-backs changing", 5, 0.6, 1.5, true,
         1.3, 0.9, false, TangentTop::nurbs},
        {"an ellipse along the line x = 10 and the spline, every face a B-spline, its set-backs changing", 4, 1, 0.8,
         true, 1.6, 0.5, true, TangentTop::nurbs},
        {"a two-sided round along the whole chain of an arc, the spline and a line", 5, 0.8, 1.7, true, 0, 0, false,
         TangentTop::arc_side},
        {"an ellipse along the whole chain of an arc, the spline and a line", 4, 0.7, 1.2, true, 0, 0, false,
         TangentTop::arc_side},
    };
    for (const Case& c : cases) {
        const Handle(Geom_Curve) curve = tangent_top(c.profile);
        const double u0 = curve->FirstParameter();
        GeomAdaptor_Curve along(curve);
        const double length = GCPnts_AbscissaPoint::Length(along, 1e-12);
        auto frame = [&](double u, gp_Pnt& p, gp_Vec& inward, double& bend) { profile_frame(curve, u, p, inward, bend); };
        const double top1 = c.top1 > 0 ? c.top1 : c.top, side1 = c.side1 > 0 ? c.side1 : c.side;
        // The set-backs at arc length s along the spline, the law over the run's arc length.
        // The chain's edges rounded with the top, before it (a line, or an arc) and after it.
        const bool lined[2] = {c.whole, c.whole && !c.right_only};
        const bool arc = c.profile == TangentTop::arc_side;
        const double before_spline = arc ? 10 * arc_side_angle : 6;  // the chain's length before it
        const double off = lined[0] ? before_spline : 0, total = length + off + (lined[1] ? 6 : 0);
        auto top_at = [&](double s) { return c.top + (top1 - c.top) * (s + off) / total; };
        auto side_at = [&](double s) { return c.side + (side1 - c.side) * (s + off) / total; };
        BODY* b = kit::make_registered_body(tangent_block(c.profile));
        number_faces(b);
        Gathered g = gather(b);
        EDGE* e = edge_between(b, {10, 6, 10}, {0, 6, 10});
        EDGE* right = edge_between(b, {arc ? 12.0 : 10.0, 0, 10}, {10, 6, 10});
        EDGE* left = edge_between(b, {0, 6, 10}, {0, 0, 10});
        ASSERT_TRUE(e && right && left) << c.name;
        ENTITY_LIST seq;
        ASSERT_TRUE(done(api_smooth_edge_seq(e, seq))) << c.name;
        ASSERT_EQ(seq.count(), 3) << c.name;
        ENTITY_LIST l = lined[1] ? list_of({right, e, left}) : lined[0] ? list_of({right, e}) : list_of({e});
        // The set-backs' first face: the top all along or the side all along.
        const int first = first_face_of_run(l, e, g);
        ASSERT_GT(first, 0) << c.name;
        bool top_first = is_elevated_top(TopoDS::Face(kit::shape_of(g.faces[first - 1])));
        const double s1 = top_first ? c.top : c.side, s2 = top_first ? c.side : c.top;
        const double e1 = top_first ? top1 : side1, e2 = top_first ? side1 : top1;
        var_radius *r = c.kind == 4 ? var_rad_rot_ellipse(s1, s2, e1, e2, 0, 0, 1) : var_rad_two_ends(s1, e1),
                   *other = c.kind == 4 ? nullptr : var_rad_two_ends(s2, e2);
        ASSERT_TRUE(done(api_set_abh_blends(l, r, other, nullptr, nullptr, nullptr, nullptr))) << c.name;
        delete r;
        delete other;
        const double before = volume_gk(kit::shape_of(b));
        const std::size_t faces_before = g.faces.count();
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        // The removed volume against the sections integrated along the chain.
        auto area_at = [](double a, double b) { return (1 - M_PI / 4) * a * b; };
        auto moment_at = [](double a, double b) { return a * a * b * (5.0 / 6 - M_PI / 4); };
        auto integral = [&](int n) {
            return removed_along_curve(curve, along, length, n, [&](double s) {
                double a = top_at(s), h = side_at(s);
                return std::pair(area_at(a, h), moment_at(a, h));
            });
        };
        double expected = integral(64);
        for (int n = 128; n <= 4096; n *= 2) {
            double finer = integral(n);
            bool settled = std::abs(finer - expected) < 1e-11 * finer;
            expected = finer;
            if (settled) break;
        }
        // The lines' areas quadratic along them: Simpson's rule exact.
        for (int end = 0; end < 2; ++end)
            if (const double s0 = end ? length : -6.0; lined[end] && (end == 1 || !arc))
                expected += (area_at(top_at(s0), side_at(s0)) + 4 * area_at(top_at(s0 + 3), side_at(s0 + 3)) +
                             area_at(top_at(s0 + 6), side_at(s0 + 6))) * 6 / 6;
        // The arc's part, its set-backs constant: the section at (10, 6) revolved about the arc's
        // axis on past (12, 0), in common with the block by the kernel's Boolean.
        if (lined[0] && arc) {
            gp_Pnt corner(10, 6, 10), on_top(10 - c.top, 6, 10), down(10, 6, 10 - c.side);
            TColgp_Array1OfPnt poles(1, 3);
            poles(1) = on_top;
            poles(2) = corner;
            poles(3) = down;
            TColStd_Array1OfReal weights(1, 3);
            weights(1) = weights(3) = 1;
            weights(2) = std::sqrt(0.5);
            BRepBuilderAPI_MakeWire w(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(new Geom_BezierCurve(poles, weights))).Edge(),
                                      BRepBuilderAPI_MakeEdge(down, corner).Edge(),
                                      BRepBuilderAPI_MakeEdge(corner, on_top).Edge());
            TopoDS_Shape swept = BRepPrimAPI_MakeRevol(BRepBuilderAPI_MakeFace(w.Wire(), Standard_True).Face(),
                                                       gp_Ax1(arc_side_axes.Location(), gp::DZ()), arc_side_angle + 0.3)
                                     .Shape();
            expected += volume_gk(BRepAlgoAPI_Common(swept, tangent_block(c.profile)).Shape());
        }
        const double removed = before - volume_gk(kit::shape_of(b));
        EXPECT_NEAR(removed, expected, 1e-6 * expected) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, expected, removed - expected);
        // Every face keeps its mark; the new faces: the round's three pieces, or the spline's
        // round and its two caps in the section planes.
        Gathered h = gather(b);
        const RoundedFaces faces = rounded_faces(h, true);
        const TopoDS_Compound &round = faces.round, &sides = faces.sides, &tops = faces.tops;
        expect_marks_kept(faces, h, faces_before, 3, 2 - lined[0] - lined[1], c.name);
        // At 12 stations along the chain (the spline's alone): each contact on its own face and
        // on the round, the quarter conic on the round.
        const double span = total;
        auto station = [&](int j, gp_Pnt& p, gp_Vec& inward, double& top, double& side) {
            double s = span * (j + 0.3) / 12 - off;
            top = top_at(s);
            side = side_at(s);
            if (s < 0 && arc) {
                double angle = M_PI - s / 10;
                inward = gp_Vec(std::cos(angle), std::sin(angle), 0);
                p = arc_side_axes.Location().Translated(10 * inward);
            } else if (s < 0) {
                p = gp_Pnt(10, 6 + s, 0);
                inward = gp_Vec(-1, 0, 0);
            } else if (s > length) {
                p = gp_Pnt(0, 6 - (s - length), 0);
                inward = gp_Vec(1, 0, 0);
            } else {
                double bend;
                frame(GCPnts_AbscissaPoint(1e-12, along, s, u0).Parameter(), p, inward, bend);
            }
        };
        expect_sections_at_stations(station, tops, sides, round, c.name);
        // Across the section planes at the spline's ends the rounds' faces share the section;
        // with the set-backs constant they meet tangent there, their normals the same. Changing,
        // the section point x inward and z up moves along the chain by t + x' n + z' up on the
        // line but by (1 - k x) t + x' n + z' up on the spline (k its curvature toward the
        // inside n, its frame turning): the normals part by what that predicts. A cap lies in
        // its plane, bounded by the section.
        for (const gp_Pnt& v : {gp_Pnt(10, 6, 10), gp_Pnt(0, 6, 10)}) {
            gp_Vec inward = v.X() > 5 ? gp_Vec(-1, 0, 0) : gp_Vec(1, 0, 0);
            const gp_Vec up(0, 0, 1), ahead = inward.Crossed(up);
            const bool start = v.X() > 5, joined = lined[start ? 0 : 1];
            const double a0 = top_at(start ? 0 : length), h0 = side_at(start ? 0 : length);
            const double da = (top1 - c.top) / total, dh = (side1 - c.side) / total;
            double bend;
            {
                gp_Pnt p;
                gp_Vec in;
                frame(start ? u0 : curve->LastParameter(), p, in, bend);
            }
            auto offsets = [&](double t, double& x, double& z) {
                double w = std::sqrt(0.5), k0 = (1 - t) * (1 - t), k1 = 2 * w * t * (1 - t), k2 = t * t;
                x = k0 * a0 / (k0 + k1 + k2);
                z = -k2 * h0 / (k0 + k1 + k2);
            };
            double worst = 0;
            int found = 0;
            for (double t : {0.2, 0.5, 0.8}) {
                double w = std::sqrt(0.5), k0 = (1 - t) * (1 - t), k1 = 2 * w * t * (1 - t), k2 = t * t;
                gp_Pnt a = v.Translated(a0 * inward), z = v.Translated(gp_Vec(0, 0, -h0));
                gp_Pnt q((k0 * a.XYZ() + k1 * v.XYZ() + k2 * z.XYZ()) / (k0 + k1 + k2));
                double x0, z0, x1, z1, x, zz;
                offsets(t - 1e-6, x0, z0);
                offsets(t + 1e-6, x1, z1);
                offsets(t, x, zz);
                gp_Vec across = (x1 - x0) / 2e-6 * inward + (z1 - z0) / 2e-6 * up;
                gp_Vec moves = k0 * da / (k0 + k1 + k2) * inward - k2 * dh / (k0 + k1 + k2) * up;
                gp_Vec on_line = across.Crossed(ahead + moves).Normalized();
                gp_Vec on_spline = across.Crossed((1 - bend * x) * ahead + moves).Normalized();
                const double parted = (on_line - on_spline).Magnitude();
                std::vector<gp_Vec> normals;
                for (TopExp_Explorer x(round, TopAbs_FACE); x.More(); x.Next()) {
                    const TopoDS_Face& f = TopoDS::Face(x.Current());
                    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), f);
                    if (!d.IsDone() || d.Value() > 1e-6) continue;
                    GeomAPI_ProjectPointOnSurf on(q, BRep_Tool::Surface(f));
                    double pu, pv;
                    on.LowerDistanceParameters(pu, pv);
                    gp_Pnt at;
                    gp_Vec du, dv;
                    BRep_Tool::Surface(f)->D1(pu, pv, at, du, dv);
                    gp_Vec n = du.Crossed(dv).Normalized();
                    if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
                    normals.push_back(n);
                }
                found += normals.size();
                if (normals.size() == 2)
                    worst = std::max(worst, joined ? std::abs((normals[0] - normals[1]).Magnitude() - parted)
                                                    : std::abs(normals[1].Dot(normals[0])));
            }
            // Each point on the spline's round and on the line's round or the cap.
            EXPECT_EQ(found, 6) << c.name;
            // The skin's tangent along the edge at its end sections comes within 1e-6 on the
            // spline's stations, within some 2e-5 on the other tops' fewer.
            if (joined) {
                bool spline = c.profile == TangentTop::spline || c.profile == TangentTop::lofted;
                EXPECT_LT(worst, spline ? 1e-6 : 5e-5) << c.name;
                std::printf("%s: normals across the section plane within %.2e\n", c.name, worst);
            } else
                EXPECT_LT(worst, 1.0) << c.name;
        }
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
    // Set-backs changing round a whole closed chain come back to its start with another value:
    // refused, the body as it was.
    {
        BODY* b = rounded_box();
        ENTITY_LIST seq;
        ASSERT_NO_FATAL_FAILURE(rounded_box_top_chain(b, seq));
        expect_changing_ellipse_refused(b, seq);
    }
    // The spline's set-backs changing beside the lines' constant other ones: each round stops in
    // the section planes at the spline's ends with its own section there, the body stepping from
    // one to the other, as two different constant sections meeting do. The removed volume the
    // lines' sections along them and the spline's integrated along it, each region ending in
    // the planes; the set-backs at 12 stations along the spline; every face keeps its mark.
    {
        BODY* b = kit::make_registered_body(tangent_spline_block());
        number_faces(b);
        Gathered g = gather(b);
        EDGE* e = top_spline_edge(b);
        ASSERT_TRUE(e);
        ENTITY_LIST lines = list_of({edge_between(b, {10, 0, 10}, {10, 6, 10}), edge_between(b, {0, 6, 10}, {0, 0, 10})});
        ASSERT_TRUE(done(set_laws(lines, var_rad_rot_ellipse(1.2, 0.7, 1.2, 0.7, 0, 0, 1))));
        // The spline's law from its first vertex (10, 6, 10): 1 to 1.6 on its first face, 0.8
        // to 0.5 on the other.
        const int first = faces_in_order(e, g).first;
        ASSERT_GT(first, 0);
        const TopoDS_Face& f = TopoDS::Face(kit::shape_of(g.faces[first - 1]));
        const bool top_first = BRepAdaptor_Surface(f).GetType() == GeomAbs_Plane &&
                               BRepAdaptor_Surface(f).Plane().Axis().Direction().IsParallel(gp::DZ(), 1e-9);
        ENTITY_LIST one = list_of({e});
        ASSERT_TRUE(done(set_laws(one, var_rad_rot_ellipse(1, 0.8, 1.6, 0.5, 0, 0, 1))));
        const Handle(Geom_Curve) curve = tangent_top(TangentTop::spline);
        GeomAdaptor_Curve along(curve);
        const double u0 = curve->FirstParameter(), length = GCPnts_AbscissaPoint::Length(along, 1e-12);
        auto setbacks = [&](double s, double& top, double& side) {
            double t = s / length, d1 = 1 + 0.6 * t, d2 = 0.8 - 0.3 * t;
            top = top_first ? d1 : d2;
            side = top_first ? d2 : d1;
        };
        auto frame = [&](double s, gp_Pnt& p, gp_Vec& inward, double& bend) {
            GeomLProp_CLProps props(curve, GCPnts_AbscissaPoint(1e-12, along, s, u0).Parameter(), 2, 1e-12);
            p = props.Value();
            gp_Vec t = props.D1();
            inward = gp_Vec(0, 0, 1).Crossed(t).Normalized();
            bend = props.D2().Dot(inward) / t.SquareMagnitude();
        };
        auto integral = [&](int n) {
            double sum = 0;
            for (int i = 0; i <= n; ++i) {
                double s = length * i / n, a, h, bend;
                gp_Pnt p;
                gp_Vec inward;
                frame(s, p, inward, bend);
                setbacks(s, a, h);
                sum += (i == 0 || i == n ? 1 : i % 2 ? 4 : 2) * ((1 - M_PI / 4) * a * h - bend * a * a * h * (5.0 / 6 - M_PI / 4));
            }
            return sum * length / n / 3;
        };
        const double spline_part = integral(512);
        EXPECT_NEAR(spline_part, integral(256), 1e-7 * spline_part);
        const double expected = 2 * (1 - M_PI / 4) * 1.2 * 0.7 * 6 + spline_part;
        const double before = volume_gk(kit::shape_of(b));
        const std::size_t faces_before = g.faces.count();
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b));
        EXPECT_EQ(pending(b), 0);
        const double removed = before - volume_gk(kit::shape_of(b));
        EXPECT_NEAR(removed, expected, 1e-6 * expected);
        std::printf("a changing spline beside constant lines: removed %.9g, sections %.9g, error %.2e\n", removed,
                    expected, removed - expected);
        Gathered h = gather(b);
        std::set<int> numbers;
        TopoDS_Compound round, sides, tops;
        BRep_Builder builder;
        for (TopoDS_Compound* x : {&round, &sides, &tops}) builder.MakeCompound(*x);
        int caps = 0;
        for (int i = 0; i < h.faces.count(); ++i) {
            const TopoDS_Face& face = TopoDS::Face(kit::shape_of(h.faces[i]));
            BRepAdaptor_Surface sf(face);
            bool top = sf.GetType() == GeomAbs_Plane && sf.Plane().Axis().Direction().IsParallel(gp::DZ(), 1e-9) &&
                       sf.Plane().Distance(gp_Pnt(0, 0, 10)) < 1e-9;
            if (NUMBER* n = number_of(h.faces[i])) {
                numbers.insert(n->value());
                builder.Add(top ? tops : sides, face);
            } else if (sf.GetType() == GeomAbs_Plane) {
                // A cap of the step, in the section plane y = 6 at one of the spline's ends.
                ++caps;
                GProp_GProps cp;
                BRepGProp::SurfaceProperties(face, cp);
                EXPECT_NEAR(cp.CentreOfMass().Y(), 6, 1e-9);
            } else
                builder.Add(round, face);
        }
        EXPECT_EQ(numbers.size(), faces_before);
        EXPECT_GE(caps, 2);
        std::printf("a changing spline beside constant lines: %d faces new, %d caps\n",
                    int(h.faces.count() - faces_before), caps);
        expect_sections_at_stations(
            [&](int j, gp_Pnt& p, gp_Vec& inward, double& top, double& side) {
                double s = length * (j + 0.3) / 12, bend;
                frame(s, p, inward, bend);
                setbacks(s, top, side);
            },
            tops, sides, round, "a changing spline beside constant lines");
        expect_read_back_whole(b, "a changing spline beside constant lines");
        api_delent(b);
    }
    // The block lofted through three profiles, the middle one smaller: its sides are drawn in, so
    // the lines' sides are not planes and their traces in the section planes at the spline's ends
    // run on to the spline's side; rounded with the lines, refused, the body as it was. So too
    // with the middle one larger, the set-backs changing along the chain.
    for (TangentTop block : {TangentTop::pinched, TangentTop::bulged}) {
        const bool whole = true;
        const bool changing = block == TangentTop::bulged;
        BODY* b = kit::make_registered_body(tangent_block(block));
        number_faces(b);
        EDGE* e = edge_between(b, {10, 6, 10}, {0, 6, 10});
        ASSERT_TRUE(e);
        ENTITY_LIST l = whole ? list_of({edge_between(b, {10, 0, 10}, {10, 6, 10}), e, edge_between(b, {0, 6, 10}, {0, 0, 10})})
                              : list_of({e});
        var_radius* r = var_rad_rot_ellipse(1.2, 0.8, changing ? 1.6 : 1.2, changing ? 0.5 : 0.8, 0, 0, 1);
        ASSERT_TRUE(done(api_set_abh_blends(l, r, nullptr, nullptr, nullptr, nullptr, nullptr)));
        delete r;
        State before = state_of(b);
        TopoDS_Shape shape_before = kit::shape_of(b);
        ENTITY_LIST all = list_of({b});
        EXPECT_EQ(api_fix_blends(all).error_number(), KIT_BLEND_ELLIPSE) << whole;
        EXPECT_TRUE(state_of(b) == before) << whole;
        EXPECT_TRUE(kit::shape_of(b).IsEqual(shape_before)) << whole;
        api_delent(b);
    }
}

// The spline edge of the block lofted through three profiles, the middle one larger, rounded
// alone: its sides bulge, so the spline side's trace in each section plane curves, and near the
// spline's ends the section planes cut the lines' sides (their edges with the spline side lean
// past the planes below the top). Each section is worked out here from the body's own section
// by the kernel in the plane square to the spline: the contact on the top the set-back a
// inward, on the side the set-back b along the trace down from the corner, the apex where
// their tangents meet, the weight the sine of half their angle. The removed volume is the
// integral along the spline of the area between the traces and that conic less the curvature
// toward the inside times its first moment about the corner's line, by Simpson's rule; each
// cap's area is its end's section area. Drawn in (the middle profile smaller), the side's trace
// in the section planes keeps to the side itself. With the lines (the whole chain, or the line
// x = 10 and the spline), each line's side is swept along it and bulges up it: its section,
// from the kernel's section of the body square to the line, is the same all along, and its
// piece runs from the section plane at the spline's end to the front face y = g(z) (from the
// kernel's section by the plane x = 5), so adds 6 times its area less the integral over it of
// g; the same section lies on both pieces' faces at each join. The rows of one block, with the
// lines or not.
void expect_rounds_of_a_lofted_side(TangentTop block, bool lined = false) {
    struct Case {
        const char* name;
        int kind;                    // 4 elliptic, 5 two-sided
        double top, side;            // set-backs on the top, down the side, at the spline's start
        double top1 = 0, side1 = 0;  // at its end, if changing
        TangentTop profile = TangentTop::bulged;
        int lines = 0;  // rounded with it: none, the line x = 10, or both lines
    } cases[] = {
        {"an ellipse on the bulged spline edge", 4, 1.2, 0.8},
        {"a two-sided round on the bulged spline edge", 5, 0.7, 1.6},
        {"an ellipse on the bulged spline edge, its set-backs changing", 4, 1, 0.8, 1.6, 0.5},
        {"a two-sided round on the bulged spline edge, its set-backs changing", 5, 0.6, 1.5, 1.3, 0.9},
        {"an ellipse on the drawn-in spline edge", 4, 1.2, 0.8, 0, 0, TangentTop::pinched},
        {"a two-sided round on the drawn-in spline edge, its set-backs changing", 5, 0.6, 1.5, 1.3, 0.9,
         TangentTop::pinched},
        {"an ellipse along the whole bulged chain", 4, 1.2, 0.8, 0, 0, TangentTop::bulged, 2},
        {"a two-sided round along the line x = 10 and the bulged spline", 5, 0.7, 1.6, 0, 0, TangentTop::bulged, 1},
    };
    const Handle(Geom_Curve) curve = tangent_top(TangentTop::spline);
    GeomAdaptor_Curve along(curve);
    const double u0 = curve->FirstParameter(), length = GCPnts_AbscissaPoint::Length(along, 1e-12);
    TopoDS_Shape original;
    // The section at arc length s of set-backs a, h: its corner, inward normal and curvature,
    // the contacts, apex and weight, its area and first moment about the corner.
    struct Section {
        gp_Pnt p, a, apex, b;
        gp_Vec inward;
        double bend = 0, weight = 0, area = 0, moment = 0, front = 0;
    };
    // The front face's trace y = g(z) (the block's front bulges or is drawn in alike at every
    // x), from the kernel's section of the body by the plane x = 5, by height.
    std::vector<gp_Pnt> front;
    auto front_at = [&](double z) {
        auto at = std::lower_bound(front.begin(), front.end(), z, [](const gp_Pnt& q, double v) { return q.Z() < v; });
        if (at == front.begin()) return at->Y();
        if (at == front.end()) return front.back().Y();
        const gp_Pnt &q0 = *(at - 1), &q1 = *at;
        return q0.Y() + (q1.Y() - q0.Y()) * (z - q0.Z()) / (q1.Z() - q0.Z());
    };
    // The section at the corner x.p, its inward normal x.inward set (with its curvature x.bend);
    // with the integral over it of g(z) (x.front), for a line's piece run on to the front face.
    auto section_in = [&](double a, double h, Section& x) {
        const gp_Vec ahead = x.inward.Crossed(gp_Vec(0, 0, 1));
        // The body's trace down from the corner: the section's points near it, below the top,
        // by height (the sides lean little), each edge sampled densely.
        BRepAlgoAPI_Section cut(original, gp_Pln(x.p, gp_Dir(ahead)), Standard_False);
        cut.Approximation(Standard_True);
        cut.Build();
        ASSERT_TRUE(cut.IsDone());
        std::vector<gp_Pnt> down{x.p};
        std::vector<TopoDS_Edge> traces;
        for (TopExp_Explorer e(cut.Shape(), TopAbs_EDGE); e.More(); e.Next()) {
            traces.push_back(TopoDS::Edge(e.Current()));
            BRepAdaptor_Curve c(TopoDS::Edge(e.Current()));
            const int n = 4000;
            for (int i = 0; i <= n; ++i) {
                gp_Pnt q = c.Value(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * i / n);
                if (q.Z() < 10 - 1e-9 && q.Z() > 10 - 3 * std::max(a, h) && q.Distance(x.p) < 3 * std::max(a, h))
                    down.push_back(q);
            }
        }
        std::sort(down.begin() + 1, down.end(), [](const gp_Pnt& l, const gp_Pnt& r) { return l.Z() > r.Z(); });
        // The points at arc length h and just short of it.
        double run = 0;
        std::size_t i = 1;
        for (; i < down.size(); ++i) {
            double step = down[i - 1].Distance(down[i]);
            if (run + step >= h) {
                double f = (h - run) / step;
                x.b = gp_Pnt(down[i - 1].XYZ() + f * (down[i].XYZ() - down[i - 1].XYZ()));
                break;
            }
            run += step;
        }
        ASSERT_LT(i, down.size());
        down.resize(i);
        down.push_back(x.b);
        // The tangent there the section's own, down the trace (the sides lean little), from the
        // trace through b.
        const gp_Vec downward(0, 0, -1);
        gp_Vec w2 = downward;
        double nearest = 1e9;
        for (const TopoDS_Edge& t : traces) {
            double f, l;
            Handle(Geom_Curve) c = BRep_Tool::Curve(t, f, l);
            GeomAPI_ProjectPointOnCurve on(x.b, c, f, l);
            if (on.NbPoints() == 0 || on.LowerDistance() > nearest) continue;
            nearest = on.LowerDistance();
            gp_Pnt q;
            gp_Vec d;
            c->D1(on.LowerDistanceParameter(), q, d);
            w2 = d.Dot(downward) < 0 ? -d : d;
        }
        ASSERT_LT(nearest, 1e-7);
        w2.Normalize();
        x.a = x.p.Translated(a * x.inward);
        // The apex: a - s1 inward meets b - s2 w2.
        const gp_Vec w1 = x.inward, gap(x.b, x.a);
        const double c = w1.Dot(w2), det = c * c - 1, s1 = (-w1.Dot(gap) + c * w2.Dot(gap)) / det;
        x.apex = x.a.Translated(-s1 * w1);
        x.weight = std::sin(w1.Angle(w2) / 2);
        // Green's theorem round the region: corner to a along the top, the conic to b, the trace
        // back up; in the plane's coordinates (inward, up) from the corner.
        auto plane_xz = [&](const gp_Pnt& q) { return std::pair(gp_Vec(x.p, q).Dot(x.inward), q.Z() - 10); };
        double area = 0, moment = 0, on_front = 0;
        auto chord = [&](const gp_Pnt& q0, const gp_Pnt& q1) {
            auto [x0, z0] = plane_xz(q0);
            auto [x1, z1] = plane_xz(q1);
            area += 0.5 * (x0 * z1 - x1 * z0);
            // The integral of x^2 / 2 dz, exact on the chord.
            moment += (z1 - z0) * (x0 * x0 + x0 * x1 + x1 * x1) / 6;
            // The integral of x g(z) dz, by the chord's midpoint.
            if (!front.empty()) on_front += (z1 - z0) * 0.5 * (x0 + x1) * front_at(10 + 0.5 * (z0 + z1));
        };
        chord(x.p, x.a);
        TColgp_Array1OfPnt poles(1, 3);
        poles(1) = x.a;
        poles(2) = x.apex;
        poles(3) = x.b;
        TColStd_Array1OfReal weights(1, 3);
        weights(1) = weights(3) = 1;
        weights(2) = x.weight;
        Handle(Geom_BezierCurve) conic = new Geom_BezierCurve(poles, weights);
        const int m = 4000;
        for (int j = 0; j < m; ++j) chord(conic->Value(double(j) / m), conic->Value(double(j + 1) / m));
        for (std::size_t j = down.size() - 1; j > 0; --j) chord(down[j], down[j - 1]);
        x.area = std::abs(area);
        x.moment = area < 0 ? -moment : moment;
        x.front = area < 0 ? -on_front : on_front;
    };
    auto section_at = [&](double s, double a, double h, Section& x) {
        gp_Pnt p0;
        profile_frame(curve, GCPnts_AbscissaPoint(1e-12, along, s, u0).Parameter(), p0, x.inward, x.bend);
        x.p = p0.Translated(gp_Vec(0, 0, 10));
        section_in(a, h, x);
    };
    // Of the line x = 10 (side 0, from (10, 0) to (10, 6)) or x = 0 (side 1, from (0, 6) to
    // (0, 0)), the section at y.
    auto line_section_at = [&](int side, double y, double a, double h, Section& x) {
        x.p = gp_Pnt(side ? 0 : 10, y, 10);
        x.inward = gp_Vec(side ? 1 : -1, 0, 0);
        x.bend = 0;
        section_in(a, h, x);
    };
    for (const Case& c : cases) {
        if (c.profile != block || (c.lines > 0) != lined) continue;
        const double top1 = c.top1 > 0 ? c.top1 : c.top, side1 = c.side1 > 0 ? c.side1 : c.side;
        auto top_at = [&](double s) { return c.top + (top1 - c.top) * s / length; };
        auto side_at = [&](double s) { return c.side + (side1 - c.side) * s / length; };
        original = tangent_block(c.profile);
        BODY* b = kit::make_registered_body(tangent_block(c.profile));
        number_faces(b);
        Gathered g = gather(b);
        EDGE* e = edge_between(b, {10, 6, 10}, {0, 6, 10});
        EDGE* right = edge_between(b, {10, 0, 10}, {10, 6, 10});
        EDGE* left = edge_between(b, {0, 6, 10}, {0, 0, 10});
        ASSERT_TRUE(e && right && left) << c.name;
        ENTITY_LIST l = c.lines == 2 ? list_of({right, e, left}) : c.lines == 1 ? list_of({right, e}) : list_of({e});
        front.clear();
        if (c.lines > 0) {
            BRepAlgoAPI_Section cut(original, gp_Pln(gp_Pnt(5, 0, 0), gp::DX()), Standard_False);
            cut.Approximation(Standard_True);
            cut.Build();
            ASSERT_TRUE(cut.IsDone()) << c.name;
            for (TopExp_Explorer x(cut.Shape(), TopAbs_EDGE); x.More(); x.Next()) {
                BRepAdaptor_Curve t(TopoDS::Edge(x.Current()));
                const int n = 4000;
                for (int i = 0; i <= n; ++i) {
                    gp_Pnt q = t.Value(t.FirstParameter() + (t.LastParameter() - t.FirstParameter()) * i / n);
                    if (q.Y() < 1 && q.Z() > 5 && q.Z() < 10 - 1e-9) front.push_back(q);
                }
            }
            front.emplace_back(5, 0, 10);  // its edge with the top
            std::sort(front.begin(), front.end(), [](const gp_Pnt& x, const gp_Pnt& y) { return x.Z() < y.Z(); });
            ASSERT_GT(front.size(), 100u) << c.name;
        }
        const int first = first_face_of_run(l, e, g);
        ASSERT_GT(first, 0) << c.name;
        const bool top_first = is_elevated_top(TopoDS::Face(kit::shape_of(g.faces[first - 1])));
        const double s1 = top_first ? c.top : c.side, s2 = top_first ? c.side : c.top;
        const double e1 = top_first ? top1 : side1, e2 = top_first ? side1 : top1;
        var_radius *r = c.kind == 4 ? var_rad_rot_ellipse(s1, s2, e1, e2, 0, 0, 1) : var_rad_two_ends(s1, e1),
                   *other = c.kind == 4 ? nullptr : var_rad_two_ends(s2, e2);
        ASSERT_TRUE(Kit::done(api_set_abh_blends(l, r, other, nullptr, nullptr, nullptr, nullptr))) << c.name;
        delete r;
        delete other;
        // By Gauss-Kronrod to 1e-13: to 1e-10 the bulged faces stray by some 6e-6.
        auto volume = [](const TopoDS_Shape& x) { return volume_gk(x, 1e-13); };
        const double before = volume(kit::shape_of(b));
        const std::size_t faces_before = g.faces.count();
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(Kit::done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        // The removed volume against the sections integrated along the spline: in pieces between
        // the spline's knots (its curvature's slope jumps there) and a quarter from each end
        // (where the contact crosses onto the line's side and the section's area turns sharply),
        // in steps of about the length over n.
        auto integral = [&](int n) {
            std::vector<double> joins{0, 0.25, length - 0.25, length};
            const Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(curve);
            for (int i = 2; i < spline->NbKnots(); ++i)
                joins.push_back(GCPnts_AbscissaPoint::Length(along, u0, spline->Knot(i), 1e-12));
            std::sort(joins.begin(), joins.end());
            double sum = 0;
            for (std::size_t piece = 0; piece + 1 < joins.size(); ++piece) {
                const double from = joins[piece], span = joins[piece + 1] - from;
                const int m = std::max(8, 2 * int(std::ceil(n * span / length / 2)));
                double part = 0;
                for (int i = 0; i <= m; ++i) {
                    double s = from + span * i / m;
                    Section x;
                    section_at(s, top_at(s), side_at(s), x);
                    part += simpson_weight(i, m) * (x.area - x.bend * x.moment);
                }
                sum += part * span / m / 3;
            }
            return sum;
        };
        const double coarse = integral(64);
        double expected = integral(128);
        EXPECT_NEAR(expected, coarse, 1e-7 * expected) << c.name;
        std::printf("%s: sections by 64 %.9g, by 128 %.9g\n", c.name, coarse, expected);
        // Each line's piece: its section (the same all along, the side swept along the line)
        // from the section plane at the spline's end back to the front face, y = g(z) under it.
        for (int side = 0; side < c.lines; ++side) {
            Section x;
            line_section_at(side, 3, c.top, c.side, x);
            expected += 6 * x.area - x.front;
            std::printf("%s: line %d, section %.9g, front %.3e\n", c.name, side, x.area, x.front);
        }
        const double removed = before - volume(kit::shape_of(b));
        EXPECT_NEAR(removed, expected, 1e-6 * expected) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, expected, removed - expected);
        // Every face keeps its mark; the round and its two caps new, each cap its end's section.
        Gathered h = gather(b);
        std::vector<std::pair<gp_Pnt, double>> caps;
        const RoundedFaces faces = rounded_faces(h, false, [&](const TopoDS_Face& f) {
            GProp_GProps cp;
            BRepGProp::SurfaceProperties(f, cp);
            caps.emplace_back(cp.CentreOfMass(), cp.Mass());
        });
        const int capped = c.lines == 0 ? 2 : c.lines == 1 ? 1 : 0;
        std::printf("%s: %d faces new\n", c.name, int(h.faces.count() - faces_before));
        // A line's round in two: its run on to the front face beside it.
        expect_marks_kept(faces, h, faces_before, 1 + 2 * c.lines + capped, capped, c.name);
        for (double s : {0.0, length}) {
            if ((s == 0 && c.lines > 0) || (s == length && c.lines == 2)) continue;
            Section x;
            section_at(s, top_at(s), side_at(s), x);
            bool found = false;
            for (const auto& [centre, area] : caps)
                if (centre.Distance(x.p) < 2 * std::max(top_at(s), side_at(s))) {
                    found = true;
                    EXPECT_NEAR(area, x.area, 1e-6 * x.area) << c.name;
                    std::printf("%s: cap at s = %.3f, area %.9g, section %.9g, error %.2e\n", c.name, s, area, x.area,
                                area - x.area);
                }
            EXPECT_TRUE(found) << c.name;
        }
        // At 12 stations: each contact on its own face (the top, or a side) and on the round, the
        // conic on the round.
        auto off = [](const gp_Pnt& q, const TopoDS_Shape& s) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), s);
            return d.IsDone() ? d.Value() : 1e9;
        };
        auto conic_at = [](const Section& x, double t) {
            double k0 = (1 - t) * (1 - t), k1 = 2 * x.weight * t * (1 - t), k2 = t * t;
            return gp_Pnt((k0 * x.a.XYZ() + k1 * x.apex.XYZ() + k2 * x.b.XYZ()) / (k0 + k1 + k2));
        };
        double worst = 0;
        auto station = [&](const Section& x) {
            worst = std::max({worst, off(x.a, faces.tops), off(x.b, faces.sides), off(x.a, faces.round),
                              off(x.b, faces.round)});
            for (double t : {0.25, 0.5, 0.75}) worst = std::max(worst, off(conic_at(x, t), faces.round));
        };
        for (int j = 0; j < 12; ++j) {
            double s = length * (j + 0.3) / 12;
            Section x;
            section_at(s, top_at(s), side_at(s), x);
            station(x);
        }
        // And along each line, its sections square to it.
        for (int side = 0; side < c.lines; ++side)
            for (int j = 0; j < 12; ++j) {
                Section x;
                line_section_at(side, 6 * (j + 0.3) / 12, c.top, c.side, x);
                station(x);
            }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: sections at 12 stations within %.2e\n", c.name, worst);
        // At each join the same section on both pieces' faces: the line's and the spline's.
        for (int side = 0; side < c.lines; ++side) {
            Section x;
            line_section_at(side, 6, c.top, c.side, x);
            int holding = 0;
            double within = 0;
            for (TopExp_Explorer f(faces.round, TopAbs_FACE); f.More(); f.Next()) {
                double w = 0;
                for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) w = std::max(w, off(conic_at(x, t), f.Current()));
                if (w < 2e-5) {
                    ++holding;
                    within = std::max(within, w);
                }
            }
            EXPECT_EQ(holding, 2) << c.name << ", join " << side;
            std::printf("%s: join %d, the section on %d faces within %.2e\n", c.name, side, holding, within);
        }
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

TEST_F(Blends, ConicRoundsOfABulgedSideStopInTheSectionPlanes) { expect_rounds_of_a_lofted_side(TangentTop::bulged); }

TEST_F(Blends, ConicRoundsOfADrawnInSideStopInTheSectionPlanes) { expect_rounds_of_a_lofted_side(TangentTop::pinched); }

TEST_F(Blends, ConicRoundsOfABulgedChainMeetInTheSectionPlanes) {
    expect_rounds_of_a_lofted_side(TangentTop::bulged, true);
}

// The spline of the block's profile tangent to the side x = 10 at (10, 6) but meeting x = 0 at
// 45 degrees at (0, 6): the top edge's chain runs on past its start only. The round of the
// spline edge alone stops in the section plane there, capped, and runs on straight past its
// end, cut by the side x = 0: the run adds the end section's first moment about the side
// (each point carried along the tangent as far as it lies inward). So too where the top is an
// arc meeting its left side aslant, its side a cylinder. Its set-backs may change linearly in
// arc length from (10, 6) to its end: the cap the start's section, the run the end's swept on.
// Rounded with the side x = 10's top line, one law from (10, 0) over both, it meets the line's
// round there instead of a cap.
TEST_F(Blends, ConicRoundOfASplineEdgeStopsAtTheEndWhereItsChainRunsOn) {
    Handle(TColgp_HArray1OfPnt) through = new TColgp_HArray1OfPnt(1, 5);
    const gp_Pnt points[] = {{10, 6, 0}, {8.6, 9.6, 0}, {5, 11, 0}, {1.4, 9.6, 0}, {0, 6, 0}};
    for (int i = 0; i < 5; ++i) through->SetValue(i + 1, points[i]);
    GeomAPI_Interpolate make(through, Standard_False, 1e-9);
    make.Load(gp_Vec(0, 1, 0), gp_Vec(-1, -1, 0), Standard_False);
    make.Perform();
    Handle(Geom_BSplineCurve) spline = make.Curve();
    // Or the top the arc of radius 5 about (5, 6) from (10, 6) over 135 degrees, its side a
    // cylinder, the left side from its end down to (0, 0) aslant to it.
    Handle(Geom_Curve) arc = new Geom_TrimmedCurve(new Geom_Circle(gp_Ax2(gp_Pnt(5, 6, 0), gp::DZ(), gp::DX()), 5), 0,
                                                   0.75 * M_PI);
    auto block = [&](const Handle(Geom_Curve)& top) {
        gp_Pnt end = top->Value(top->LastParameter());
        BRepBuilderAPI_MakeWire w;
        w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, 0), gp_Pnt(10, 6, 0)).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(top).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(end, gp_Pnt(0, 0, 0)).Edge());
        return BRepBuilderAPI_Copy(
                   BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w.Wire(), Standard_True).Face(), gp_Vec(0, 0, 10)).Shape())
            .Shape();
    };
    const struct {
        const char* name;
        int kind;
        double top, side;            // at (10, 6)
        double top1 = 0, side1 = 0;  // at the top's end, if changing
        bool with_line = false;      // the side x = 10's top line rounded with it
        bool on_arc = false;
    } cases[] = {
        {"an ellipse", 4, 0.8, 1},
        {"a two-sided round", 5, 1.2, 0.7},
        {"an ellipse, its set-backs changing", 4, 0.8, 1, 1.4, 0.6},
        {"a two-sided round, its set-backs changing", 5, 1.2, 0.7, 0.6, 1.3},
        {"an ellipse with the line x = 10, its set-backs changing", 4, 0.8, 1, 1.4, 0.6, true},
        {"a two-sided round with the line x = 10", 5, 1.2, 0.7, 0, 0, true},
        {"an ellipse on the arc", 4, 0.8, 1, 0, 0, false, true},
        {"a two-sided round on the arc", 5, 1.2, 0.7, 0, 0, false, true},
        {"an ellipse on the arc, its set-backs changing", 4, 0.8, 1, 1.4, 0.6, false, true},
        {"a two-sided round on the arc, its set-backs changing", 5, 1.2, 0.7, 0.6, 1.3, false, true},
    };
    for (const auto& c : cases) {
        const Handle(Geom_Curve) top = c.on_arc ? arc : Handle(Geom_Curve)(spline);
        GeomAdaptor_Curve along(top);
        const double length = GCPnts_AbscissaPoint::Length(along, 1e-12);
        const double top1 = c.top1 > 0 ? c.top1 : c.top, side1 = c.side1 > 0 ? c.side1 : c.side;
        // By arc length s along the top; with the line the law from (10, 0) over both.
        const double off = c.with_line ? 6 : 0, total = length + off;
        auto top_at = [&](double s) { return c.top + (top1 - c.top) * (s + off) / total; };
        auto side_at = [&](double s) { return c.side + (side1 - c.side) * (s + off) / total; };
        BODY* b = kit::make_registered_body(block(top));
        number_faces(b);
        Gathered g = gather(b);
        EDGE* e = edge_between(b, {10, 6, 10}, top->Value(top->LastParameter()).Translated(gp_Vec(0, 0, 10)));
        ASSERT_TRUE(e) << c.name;
        // The law runs from the edge's start.
        ASSERT_LT(BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(e)))).Distance(gp_Pnt(10, 6, 10)), 1e-9)
            << c.name;
        EDGE* right = edge_between(b, {10, 0, 10}, {10, 6, 10});
        ASSERT_TRUE(right) << c.name;
        ENTITY_LIST l = c.with_line ? list_of({right, e}) : list_of({e});
        // The set-backs' first face: the run's first edge's in the body's order.
        EDGE* head = e;
        for (int i = 0; i < l.count(); ++i)
            if (g.edges.lookup(l[i]) < g.edges.lookup(head)) head = static_cast<EDGE*>(l[i]);
        const int first = faces_in_order(head, g).first;
        ASSERT_GT(first, 0) << c.name;
        BRepAdaptor_Surface fs(TopoDS::Face(kit::shape_of(g.faces[first - 1])));
        bool top_first = fs.GetType() == GeomAbs_Plane && fs.Plane().Axis().Direction().IsParallel(gp::DZ(), 1e-12);
        const double s1 = top_first ? c.top : c.side, s2 = top_first ? c.side : c.top;
        const double e1 = top_first ? top1 : side1, e2 = top_first ? side1 : top1;
        var_radius *r = c.kind == 4 ? var_rad_rot_ellipse(s1, s2, e1, e2, 0, 0, 1) : var_rad_two_ends(s1, e1),
                   *other = c.kind == 4 ? nullptr : var_rad_two_ends(s2, e2);
        ASSERT_TRUE(done(api_set_abh_blends(l, r, other, nullptr, nullptr, nullptr, nullptr))) << c.name;
        delete r;
        delete other;
        const double before = volume_gk(kit::shape_of(b));
        const std::size_t faces_before = g.faces.count();
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        auto area = [](double a, double h) { return (1 - M_PI / 4) * a * h; };
        auto moment = [](double a, double h) { return a * a * h * (5.0 / 6 - M_PI / 4); };
        const int n = 2048;
        double expected = 0;
        for (int i = 0; i <= n; ++i) {
            double s = length * i / n;
            double u = GCPnts_AbscissaPoint(1e-12, along, s, top->FirstParameter()).Parameter();
            GeomLProp_CLProps props(top, u, 2, 1e-12);
            gp_Vec inward = gp_Vec(0, 0, 1).Crossed(props.D1()).Normalized();
            double bend = props.D2().Dot(inward) / props.D1().SquareMagnitude();
            double a = top_at(s), h = side_at(s);
            expected += (i == 0 || i == n ? 1 : i % 2 ? 4 : 2) * (area(a, h) - bend * moment(a, h));
        }
        // Past the end each point x inward of the edge is carried along the tangent t to the
        // left side (outward normal m), -x (inward . m) / (t . m): the moment times that ratio.
        gp_Pnt q;
        gp_Vec t;
        top->D1(top->LastParameter(), q, t);
        t.Normalize();
        gp_Vec inward = gp_Vec(0, 0, 1).Crossed(t), m = gp_Vec(0, 0, 1).Crossed(gp_Vec(gp_Pnt(0, 0, 0), q)).Normalized();
        expected = expected * length / n / 3 - moment(top1, side1) * inward.Dot(m) / t.Dot(m);
        // The line's area quadratic along it: Simpson's rule exact.
        if (c.with_line)
            expected += (area(top_at(-6), side_at(-6)) + 4 * area(top_at(-3), side_at(-3)) + area(top_at(0), side_at(0)));
        const double removed = before - volume_gk(kit::shape_of(b));
        EXPECT_NEAR(removed, expected, 1e-6 * expected) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, expected, removed - expected);
        // Every face keeps its mark; new: the round, its straight run past the end and its one
        // cap, in the section plane at (10, 6, 10) square to y, or the line's round there.
        Gathered h = gather(b);
        std::set<int> numbers;
        int caps = 0, unmarked = 0;
        TopoDS_Compound round, sides, tops;
        BRep_Builder builder;
        for (TopoDS_Compound* x : {&round, &sides, &tops}) builder.MakeCompound(*x);
        TopoDS_Face cap;
        for (int i = 0; i < h.faces.count(); ++i) {
            const TopoDS_Face& f = TopoDS::Face(kit::shape_of(h.faces[i]));
            BRepAdaptor_Surface s(f);
            if (NUMBER* m = number_of(h.faces[i])) {
                numbers.insert(m->value());
                bool top = s.GetType() == GeomAbs_Plane && s.Plane().Axis().Direction().IsParallel(gp::DZ(), 1e-12) &&
                           s.Plane().Location().Z() > 5;
                builder.Add(top ? tops : sides, f);
                continue;
            }
            ++unmarked;
            builder.Add(round, f);
            if (s.GetType() == GeomAbs_Plane && s.Plane().Axis().Direction().IsParallel(gp::DY(), 1e-9) &&
                std::abs(s.Plane().Location().Y() - 6) < 1e-9) {
                ++caps;
                cap = f;
            }
        }
        EXPECT_EQ(numbers.size(), faces_before) << c.name;
        EXPECT_EQ(unmarked, 3) << c.name;
        ASSERT_EQ(caps, c.with_line ? 0 : 1) << c.name;
        // At 12 stations along the top each section its own quarter ellipse.
        auto station = [&](int j, gp_Pnt& p, gp_Vec& inward, double& a, double& h) {
            double s = total * (j + 0.3) / 12 - off;
            a = top_at(s);
            h = side_at(s);
            if (s < 0) {
                p = gp_Pnt(10, 6 + s, 0);
                inward = gp_Vec(-1, 0, 0);
                return;
            }
            GeomLProp_CLProps props(top, GCPnts_AbscissaPoint(1e-12, along, s, top->FirstParameter()).Parameter(), 2,
                                    1e-12);
            p = props.Value();
            inward = gp_Vec(0, 0, 1).Crossed(props.D1()).Normalized();
        };
        expect_sections_at_stations(station, tops, sides, round, c.name);
        // The cap: the start's section closed by the top's trace and the side's line, its area
        // the section's.
        // With the line, the section at (10, 6, 10) on both its round and the spline's.
        if (c.with_line)
            for (double t : {0.2, 0.5, 0.8}) {
                double w = std::sqrt(0.5), k0 = (1 - t) * (1 - t), k1 = 2 * w * t * (1 - t), k2 = t * t;
                const gp_Pnt v(10, 6, 10), a = v.Translated(gp_Vec(-top_at(0), 0, 0)), z(10, 6, 10 - side_at(0));
                gp_Pnt q((k0 * a.XYZ() + k1 * v.XYZ() + k2 * z.XYZ()) / (k0 + k1 + k2));
                int on = 0;
                for (TopExp_Explorer x(round, TopAbs_FACE); x.More(); x.Next()) {
                    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), x.Current());
                    on += d.IsDone() && d.Value() < 1e-6;
                }
                EXPECT_EQ(on, 2) << c.name;
            }
        if (!cap.IsNull()) {
            GProp_GProps cp;
            BRepGProp::SurfaceProperties(cap, cp);
            EXPECT_NEAR(cp.Mass(), area(c.top, c.side), 1e-7) << c.name;
        }
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

TEST_F(Blends, ConicRoundsWithATurnChangingAlongATangentChainTakeEachEdgeItsPart) {
    struct Case {
        const char* name;
        double top[2], side[2], turn[2];  // at the chain's start and end
        bool left;                        // the line x = 0 too
    } cases[] = {
        {"turn changing along the whole chain", {1.2, 1.2}, {0.9, 0.9}, {0.1, 0.4}, true},
        {"turn changing back along the whole chain", {1.0, 1.0}, {1.3, 1.3}, {0.3, -0.2}, true},
        {"set-backs and turn changing along the whole chain", {0.8, 1.4}, {1.1, 0.7}, {-0.1, 0.35}, true},
        {"turn changing along the line x = 10 and the spline", {1.2, 1.2}, {0.9, 0.9}, {0.1, 0.4}, false},
    };
    const Handle(Geom_Curve) curve = tangent_top(TangentTop::spline);
    const double u0 = curve->FirstParameter();
    GeomAdaptor_Curve along(curve);
    const double length = GCPnts_AbscissaPoint::Length(along, 1e-12);
    auto frame = [&](double u, gp_Pnt& p, gp_Vec& inward, double& bend) { profile_frame(curve, u, p, inward, bend); };
    for (const Case& c : cases) {
        const double total = 6 + length + (c.left ? 6 : 0);
        BODY* b = kit::make_registered_body(tangent_spline_block());
        number_faces(b);
        Gathered g = gather(b);
        EDGE* e = edge_between(b, {10, 6, 10}, {0, 6, 10});
        EDGE* right = edge_between(b, {10, 0, 10}, {10, 6, 10});
        EDGE* left = edge_between(b, {0, 6, 10}, {0, 0, 10});
        ASSERT_TRUE(e && right && left) << c.name;
        ENTITY_LIST l = c.left ? list_of({right, e, left}) : list_of({right, e});
        const int first = first_face_of_run(l, e, g);
        ASSERT_GT(first, 0) << c.name;
        const bool top_first = is_elevated_top(TopoDS::Face(kit::shape_of(g.faces[first - 1])));
        // The section at arc length s along the chain from (10, 0, 10).
        auto section = [&](double s) { return turned_law_at(c.top, c.side, c.turn, s / total, top_first); };
        ASSERT_TRUE(set_turned_law(l, c.top, c.side, c.turn, top_first)) << c.name;
        const double before = volume_gk(kit::shape_of(b));
        const std::size_t faces_before = g.faces.count();
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        // The volume: Simpson's rule along each edge, the lines' sections straight along them.
        auto along_spline = [&](int n) {
            return removed_along_curve(curve, along, length, n, [&](double s) {
                TopCornerSection x = section(6 + s);
                return std::pair(x.area, x.moment);
            });
        };
        auto along_line = [&](double from, int n) {
            double sum = 0;
            for (int i = 0; i <= n; ++i) sum += simpson_weight(i, n) * section(from + 6.0 * i / n).area;
            return sum * 6 / n / 3;
        };
        const double fine = along_spline(128) + along_line(0, 16) + (c.left ? along_line(6 + length, 16) : 0);
        const double coarse = along_spline(64) + along_line(0, 8) + (c.left ? along_line(6 + length, 8) : 0);
        // The sampled sections settle the sum within some 3e-7 of itself.
        EXPECT_NEAR(fine, coarse, 5e-7 * fine) << c.name;
        const double removed = before - volume_gk(kit::shape_of(b));
        EXPECT_NEAR(removed, fine, 1e-6 * fine) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, fine, removed - fine);
        // Every face keeps its mark; the new faces the three rounds, or two and a cap.
        Gathered h = gather(b);
        const RoundedFaces faces = rounded_faces(h, false, [&](const TopoDS_Face& f) {
            // The cap in the section plane y = 6 at (0, 6, 10), bounded by the section there.
            GProp_GProps cp;
            BRepGProp::SurfaceProperties(f, cp);
            TopCornerSection x = section(6 + length);
            EXPECT_NEAR(cp.Mass(), x.area, 1e-5 * x.area) << c.name;
            EXPECT_NEAR(cp.CentreOfMass().Y(), 6, 1e-9) << c.name;
        });
        expect_marks_kept(faces, h, faces_before, 3, c.left ? 0 : 1, c.name);
        // The chain's point and inward normal at arc length s.
        auto point = [&](double s, gp_Pnt& p, gp_Vec& inward) {
            if (s <= 6) {
                p = gp_Pnt(10, s, 0);
                inward = gp_Vec(-1, 0, 0);
            } else if (s >= 6 + length) {
                p = gp_Pnt(0, 6 - (s - 6 - length), 0);
                inward = gp_Vec(1, 0, 0);
            } else {
                double bend;
                frame(GCPnts_AbscissaPoint(1e-12, along, s - 6, u0).Parameter(), p, inward, bend);
            }
        };
        // At 12 stations along the rounded edges the turned arc on the round, its contacts on the
        // top and the side; the unturned section off the round.
        double worst = 0;
        const double rounded = 6 + length + (c.left ? 6 : 0);
        for (int j = 0; j < 12; ++j) {
            double s = rounded * (j + 0.3) / 12;
            gp_Pnt p;
            gp_Vec inward;
            point(s, p, inward);
            const double t = s / total;
            worst = std::max(worst, turned_station_off(p.Translated(gp_Vec(0, 0, 10)), inward, section(s), faces,
                                                       c.top[0] + t * (c.top[1] - c.top[0]),
                                                       c.side[0] + t * (c.side[1] - c.side[0]),
                                                       c.turn[0] + t * (c.turn[1] - c.turn[0]),
                                                       std::string(c.name) + " station " + std::to_string(j)));
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        // At the joins the same turned section on both rounds' faces (or the round and its cap).
        double joined = 0;
        for (double s : {6.0, 6 + length}) {
            gp_Pnt p;
            gp_Vec inward;
            point(s, p, inward);
            joined = std::max(joined, section_on_two_new_faces(p.Translated(gp_Vec(0, 0, 10)), inward, section(s), h,
                                                               std::string(c.name) + " at " + std::to_string(s)));
        }
        std::printf("%s: sections off the turned arcs by %.2e, at the joins by %.2e\n", c.name, worst, joined);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
    // Open runs of the rounded box's closed top chain, from the chain's arc length `from` (a
    // vertex) on over `edges` edges, the law by the run's arc length from there: lines between
    // the top and the sides, arcs between the top and the corners' cylinders. In every section
    // plane both traces are straight and meet at a right angle (on an arc the cylinder's a line
    // down it), so each section is again the turned one of the corner; an arc's region sweeps
    // about the corner's axis, its volume the area less the moment over the radius 2. The run
    // stops in the section planes at its ends, capped in each, the edges beyond left.
    const struct {
        const char* name;
        double from;
        int edges;
        double top[2], side[2], turn[2];
    } box_cases[] = {
        {"a line, an arc and a line of the box's chain", 0, 3, {1.2, 1.2}, {0.9, 0.9}, {0.1, 0.4}},
        {"an arc, a line and an arc of the box's chain", 6, 3, {0.8, 1.3}, {1.1, 0.7}, {0.3, -0.2}},
        {"seven edges of the box's chain", box_quarter + 6, 7, {1.0, 1.0}, {1.3, 1.3}, {-0.1, 0.35}},
    };
    for (const auto& c : box_cases) {
        BODY* b = rounded_box();
        number_faces(b);
        Gathered g = gather(b);
        ENTITY_LIST seq, l;
        ASSERT_NO_FATAL_FAILURE(rounded_box_top_chain(b, seq));
        // The run's edges in order from its start, and its length.
        std::vector<double> joins{c.from};
        for (int i = 0; i < c.edges; ++i) {
            double at = joins.back(), q = std::fmod(at, box_quarter);
            double to = at + (q < 1e-9 || q > box_quarter - 1e-9 ? 6 : M_PI);
            gp_Vec in;
            EDGE* e = edge_through(seq, box_chain_at(0.5 * (at + to), in));
            ASSERT_TRUE(e) << c.name << ", edge " << i;
            l.add(e);
            joins.push_back(to);
        }
        const double total = joins.back() - c.from;
        const int first = first_face_of_run(l, static_cast<EDGE*>(l[0]), g);
        ASSERT_GT(first, 0) << c.name;
        const bool top_first = is_elevated_top(TopoDS::Face(kit::shape_of(g.faces[first - 1])));
        // The section at arc length s along the run.
        auto section = [&](double s) { return turned_law_at(c.top, c.side, c.turn, s / total, top_first); };
        ASSERT_TRUE(set_turned_law(l, c.top, c.side, c.turn, top_first)) << c.name;
        const double before = volume_gk(kit::shape_of(b));
        const std::size_t faces_before = g.faces.count();
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        std::vector<double> lengths;
        for (std::size_t i = 0; i + 1 < joins.size(); ++i) lengths.push_back(joins[i + 1] - joins[i]);
        expect_removed_along_box_edges(before - volume_gk(kit::shape_of(b)), lengths,
                                       [&](std::size_t k, double s) { return section(joins[k] - c.from + s); }, c.name);
        // Every face keeps its mark; new: a round on each edge and the two caps, each in the
        // section plane at an end of the run, bounded by the section there.
        Gathered h = gather(b);
        double worst_cap = 0;
        const RoundedFaces faces = rounded_faces(h, false, [&](const TopoDS_Face& f) {
            GProp_GProps cp;
            BRepGProp::SurfaceProperties(f, cp);
            int end = -1;
            for (int k = 0; k < 2; ++k) {
                gp_Vec in;
                gp_Pnt p = box_chain_at(k ? joins.back() : c.from, in);
                gp_Dir way(in.Y(), -in.X(), 0);
                const gp_Pnt centre = cp.CentreOfMass();
                if (std::abs(gp_Vec(p, centre).Dot(way)) < 1e-9 && centre.Distance(p) < 3) end = k;
            }
            ASSERT_GE(end, 0) << c.name;
            TopCornerSection x = section(end ? total : 0);
            EXPECT_NEAR(cp.Mass(), x.area, 1e-5 * x.area) << c.name << ", cap " << end;
            worst_cap = std::max(worst_cap, std::abs(cp.Mass() - x.area));
        });
        expect_marks_kept(faces, h, faces_before, c.edges + 2, 2, c.name);
        // At 12 stations along the run the turned arc on the round, its contacts on the top and
        // the side; the unturned section off the round.
        double worst = 0;
        for (int j = 0; j < 12; ++j) {
            double s = total * (j + 0.3) / 12;
            gp_Vec inward;
            gp_Pnt corner = box_chain_at(c.from + s, inward);
            const double t = s / total;
            worst = std::max(worst, turned_station_off(corner, inward, section(s), faces, c.top[0] + t * (c.top[1] - c.top[0]),
                                                       c.side[0] + t * (c.side[1] - c.side[0]),
                                                       c.turn[0] + t * (c.turn[1] - c.turn[0]),
                                                       std::string(c.name) + " station " + std::to_string(j)));
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        // At every vertex of the run the same turned section on two new faces: the rounds
        // meeting there, or the round and its cap.
        double joined = 0;
        for (double at : joins) {
            gp_Vec inward;
            gp_Pnt corner = box_chain_at(at, inward);
            joined = std::max(joined, section_on_two_new_faces(corner, inward, section(at - c.from), h,
                                                               std::string(c.name) + " at " + std::to_string(at)));
        }
        expect_left_sharp(seq, l, h, c.name);
        std::printf("%s: sections off the turned arcs by %.2e, at the joins by %.2e, caps by %.2e\n", c.name, worst,
                    joined, worst_cap);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
    // The spline's turned section changing beside the lines' other constant section (turned or
    // not): each round stops in the section planes at the spline's ends with its own section
    // there, the body stepping from one to the other, the step capped by a face of the area the
    // two sections do not share (in two pieces where the sections' arcs cross). The volume the
    // lines' sections along them and the spline's integrated along it, each region ending in
    // the planes. The new faces the three rounds and the caps, no face split on its surface.
    const struct {
        const char* name;
        double top[2], side[2], turn[2];  // the spline's, from (10, 6, 10)
        double line_top, line_side, line_turn;
        int caps;
    } beside_cases[] = {
        {"the spline's turn changing beside the lines' constant turn", {1, 1}, {0.8, 0.8}, {0.2, 0.4}, 1, 0.8, 0.2, 1},
        {"the spline's set-backs and turn changing beside the lines' other turn", {1.0, 1.4}, {0.8, 0.6}, {-0.1, 0.3},
         1.2, 0.7, 0.25, 2},
        {"the spline's turn changing beside the lines' unturned ellipse", {0.9, 1.2}, {1.4, 1.4}, {0.3, -0.15}, 1.2,
         0.7, 0, 3},
    };
    for (const auto& c : beside_cases) {
        BODY* b = kit::make_registered_body(tangent_spline_block());
        number_faces(b);
        Gathered g = gather(b);
        EDGE* e = top_spline_edge(b);
        ASSERT_TRUE(e) << c.name;
        ENTITY_LIST lines = list_of({edge_between(b, {10, 0, 10}, {10, 6, 10}), edge_between(b, {0, 6, 10}, {0, 0, 10})});
        ENTITY_LIST one = list_of({e});
        const bool top_first = is_elevated_top(TopoDS::Face(kit::shape_of(g.faces[first_face_of_run(one, e, g) - 1])));
        const bool lines_top_first = is_elevated_top(
            TopoDS::Face(kit::shape_of(g.faces[first_face_of_run(lines, static_cast<EDGE*>(lines[0]), g) - 1])));
        // The law runs from the spline's first vertex (10, 6, 10).
        ASSERT_LT(BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(e)))).Distance(gp_Pnt(10, 6, 10)), 1e-9)
            << c.name;
        const double l1 = lines_top_first ? c.line_top : c.line_side, l2 = lines_top_first ? c.line_side : c.line_top;
        ASSERT_TRUE(done(set_laws(lines, var_rad_rot_ellipse(l1, l2, l1, l2, c.line_turn, c.line_turn, 1)))) << c.name;
        ASSERT_TRUE(set_turned_law(one, c.top, c.side, c.turn, top_first)) << c.name;
        auto section = [&](double s) { return turned_law_at(c.top, c.side, c.turn, s / length, top_first); };
        const TopCornerSection line = turned_in_top_corner(l1, l2, c.line_turn, lines_top_first);
        const double before = volume_gk(kit::shape_of(b));
        const std::size_t faces_before = g.faces.count();
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        auto along_spline = [&](int n) {
            return removed_along_curve(curve, along, length, n, [&](double s) {
                TopCornerSection x = section(s);
                return std::pair(x.area, x.moment);
            });
        };
        const double fine = along_spline(128), coarse = along_spline(64);
        EXPECT_NEAR(fine, coarse, 5e-7 * fine) << c.name;
        const double expected = fine + 2 * 6 * line.area;
        const double removed = before - volume_gk(kit::shape_of(b));
        EXPECT_NEAR(removed, expected, 1e-6 * expected) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, expected, removed - expected);
        // The caps in the plane y = 6 at each end of the spline: together the area between the
        // two sections there, by their depths across the top.
        Gathered h = gather(b);
        double caps[2] = {0, 0};
        const RoundedFaces faces = rounded_faces(h, false, [&](const TopoDS_Face& f) {
            GProp_GProps cp;
            BRepGProp::SurfaceProperties(f, cp);
            EXPECT_NEAR(cp.CentreOfMass().Y(), 6, 1e-9) << c.name;
            caps[cp.CentreOfMass().X() < 5] += cp.Mass();
        });
        EXPECT_EQ(faces.numbers.size(), faces_before) << c.name;
        // A cap at each end where the sections differ (where they are the same, none).
        double worst_cap = 0;
        int stepped = 0;
        for (int end = 0; end < 2; ++end) {
            // In the top's axes the two sections' regions share the corner: the area between is
            // the integral of the difference of their widths across the top, by depth.
            const TopCornerSection x = section(end ? length : 0);
            const double deepest = std::max(x.on_side, line.on_side);
            const int n = 20000;
            double between = 0;
            for (int i = 0; i < n; ++i) {
                double y = (i + 0.5) / n * deepest;
                between += std::abs(x.across(y) - line.across(y));
            }
            between *= deepest / n;
            EXPECT_NEAR(caps[end], between, 1e-4 * between + 1e-9) << c.name << ", cap " << end;
            if (between > 1e-9) {
                ++stepped;
                worst_cap = std::max(worst_cap, std::abs(caps[end] - between) / between);
            }
            std::printf("%s: cap %d %.9g for %.9g\n", c.name, end, caps[end], between);
        }
        EXPECT_GE(faces.caps, stepped) << c.name;
        expect_marks_kept(faces, h, faces_before, 3 + c.caps, c.caps, c.name);
        EXPECT_EQ(faces_split_on_their_surface(kit::shape_of(b)), 0) << c.name;
        std::printf("%s: %d faces new, %d caps\n", c.name, int(h.faces.count() - faces_before), faces.caps);
        // At 12 stations along the spline its own turned section, and at 4 along each line the
        // line's: the arc on the round, its contacts on the top and the side.
        double worst = 0;
        auto expect_on = [&](const gp_Pnt& p, const gp_Vec& inward, const TopCornerSection& x) {
            gp_Pnt corner = p.Translated(gp_Vec(0, 0, 10));
            auto space = [&](const gp_XY& q) { return corner.Translated(q.X() * inward - q.Y() * gp_Vec(0, 0, 1)); };
            worst = std::max({worst, distance_to(space(x.arc.front()), faces.tops), distance_to(space(x.arc.back()), faces.sides)});
            for (size_t i = 0; i < x.arc.size(); i += x.arc.size() / 16) worst = std::max(worst, distance_to(space(x.arc[i]), faces.round));
        };
        for (int j = 0; j < 12; ++j) {
            double s = length * (j + 0.3) / 12, bend;
            gp_Pnt p;
            gp_Vec inward;
            frame(GCPnts_AbscissaPoint(1e-12, along, s, u0).Parameter(), p, inward, bend);
            expect_on(p, inward, section(s));
        }
        for (int j = 0; j < 4; ++j) {
            double y = 6 * (j + 0.4) / 4;
            expect_on(gp_Pnt(10, y, 0), gp_Vec(-1, 0, 0), line);
            expect_on(gp_Pnt(0, y, 0), gp_Vec(1, 0, 0), line);
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: sections off their arcs by %.2e, caps off by %.2e of theirs\n", c.name, worst, worst_cap);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
    // Refused, the body as it was: the turn changing round the whole closed chain of a rounded
    // box's top (it comes back to its start with another value).
    auto refused = [&](BODY* b, int error) {
        State before = state_of(b);
        TopoDS_Shape shape_before = kit::shape_of(b);
        ENTITY_LIST whole = list_of({b});
        EXPECT_EQ(api_fix_blends(whole).error_number(), error);
        EXPECT_TRUE(state_of(b) == before);
        EXPECT_TRUE(kit::shape_of(b).IsEqual(shape_before));
        api_delent(b);
    };
    {
        BODY* b = rounded_box();
        ENTITY_LIST seq;
        ASSERT_NO_FATAL_FAILURE(rounded_box_top_chain(b, seq));
        ASSERT_TRUE(done(set_laws(seq, var_rad_rot_ellipse(1, 0.8, 1, 0.8, 0.1, 0.4, 1))));
        refused(b, KIT_BLEND_ELLIPSE);
    }
}

}  // namespace
