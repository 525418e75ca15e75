// Conic rounds of curved edges between planes, cylinders, cones and free-form faces, open and
// closed: their sections at stations and their volumes by independent integration.
#include "kit_blend_measures.h"

namespace {

// What a round of a closed edge takes or adds: each section's area, less the curvature times
// its first moment, carried round the edge; the periodic sum over n stations of the edge's
// parameter round 2 pi.
template <class Section>
double round_volume(int n, const std::function<Section(double)>& section) {
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        Section s = section(2 * M_PI * i / n);
        sum += s.area * (1 - s.curvature * s.centroid) * s.speed * 2 * M_PI / n;
    }
    return sum;
}

// The section of the round at angle a in the plane square to the edge, worked out on its own:
// the contact on the plane straight across it, the one on the cylinder along its trace (the
// angle round the axis a function of the height, the length summed over fine chords), the
// apex where their tangents meet, and the quadratic between. In the section's own axes (x
// towards the edge's centre of curvature): the region between the faces and the conic, its
// area and centroid; and the points in space.
struct AslantSection {
    gp_Pnt a, b, apex;
    double weight, area, centroid, curvature, speed;
    gp_Vec p, e1, e2;         // the section's axes: its origin on the edge, x and y
    std::vector<gp_XY> ring;  // the region's boundary in them
};

AslantSection aslant_section(const Aslant& s, double angle, double on_plane, double on_cylinder) {
    gp_Vec p, d1, d2;
    s.edge_at(angle, p, d1, d2);
    AslantSection out;
    out.speed = d1.Magnitude();
    gp_Vec t = d1 / out.speed;
    gp_Vec k = (d2 - d2.Dot(t) * t) / (out.speed * out.speed);
    out.curvature = k.Magnitude();
    gp_Vec e1 = k / out.curvature, e2 = t.Crossed(e1);
    gp_Vec radial(std::cos(angle), std::sin(angle), 0);
    // The plane: across it, away from the cylinder's inside for a boss, into it for a cut.
    gp_Vec u = t.Crossed(gp_Vec(s.n)).Normalized();
    if (u.Dot(radial) * (s.boss ? 1 : -1) < 0) u.Reverse();
    gp_Vec a = p + on_plane * u;
    // The cylinder: downwards for a cut, upwards for a boss.
    double rho = std::hypot(t.X(), t.Y()), alpha = std::atan2(t.Y(), t.X());
    double sigma = std::sin(angle - alpha) < 0 ? -1 : 1;
    auto trace = [&](double z) {
        double c = std::clamp((p.X() * t.X() + p.Y() * t.Y() - (z - p.Z()) * t.Z()) / (s.radius * rho), -1.0, 1.0);
        double f = alpha + sigma * std::acos(c);
        return gp_Vec(s.radius * std::cos(f), s.radius * std::sin(f), z);
    };
    const double dz = (s.boss ? 1 : -1) * on_cylinder / 20000;
    std::vector<gp_Vec> up{p};
    double length = 0;
    for (int i = 1; length < on_cylinder; ++i) {
        gp_Vec q = trace(p.Z() + i * dz);
        double l = (q - up.back()).Magnitude();
        if (length + l >= on_cylinder) {
            double f = (on_cylinder - length) / l;
            up.push_back(up.back() + f * (q - up.back()));
            break;
        }
        length += l;
        up.push_back(q);
    }
    gp_Vec b = up.back();
    gp_Vec wb = (trace(b.Z() + 1e-6 * dz / std::abs(dz)) - trace(b.Z() - 1e-6 * dz / std::abs(dz))).Normalized();
    if (wb.Dot(b - up[up.size() - 2]) < 0) wb.Reverse();
    // The apex: a - s1 u = b - s2 wb.
    double c = u.Dot(wb), det = c * c - 1;
    gp_Vec gap = a - b;
    double b1 = u.Dot(gap), b2 = wb.Dot(gap);
    double s1 = (-b1 + c * b2) / det;
    gp_Vec m = a - s1 * u;
    out.a = gp_Pnt(a.XYZ());
    out.b = gp_Pnt(b.XYZ());
    out.apex = gp_Pnt(m.XYZ());
    out.weight = std::sin(u.Angle(wb) / 2);
    auto flat = [&](const gp_Vec& q) { return gp_XY((q - p).Dot(e1), (q - p).Dot(e2)); };
    std::vector<gp_XY> ring;
    for (int i = 0; i < 200; ++i) ring.push_back(flat(p + (on_plane * i / 200) * u));
    for (int i = 0; i < 4000; ++i) ring.push_back(conic_at(flat(a), flat(m), flat(b), out.weight, i / 4000.0));
    for (size_t i = up.size() - 1; i > 0; --i) ring.push_back(flat(up[i]));
    double area = 0, mx = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const gp_XY &q = ring[i], &r = ring[(i + 1) % ring.size()];
        double cross = q.X() * r.Y() - r.X() * q.Y();
        area += cross / 2;
        mx += (q.X() + r.X()) * cross / 6;
    }
    out.area = std::abs(area);
    out.centroid = mx / area;
    out.p = p;
    out.e1 = e1;
    out.e2 = e2;
    out.ring = std::move(ring);
    return out;
}

// The section's part inside the part of the shape kept (where y >= 0 in space, or inside its
// wall): its area, and its first moment about the section's y axis; the ring clipped there,
// each crossing found by bisection and, between a way out and the way back in, the wall's
// trace in the section's plane followed by points pulled onto it by Newton's method.
std::pair<double, double> aslant_part_above_wall(const AslantSection& s, const Aslant& shape) {
    auto g = [&](const gp_XY& q) { return shape.inside_wall(gp_Pnt((s.p + q.X() * s.e1 + q.Y() * s.e2).XYZ())); };
    // From a point inside.
    size_t start = 0;
    while (start < s.ring.size() && g(s.ring[start]) < 0) ++start;
    if (start == s.ring.size()) return {0, 0};
    std::vector<gp_XY> in;
    gp_XY left;
    for (size_t j = 0; j < s.ring.size(); ++j) {
        const gp_XY &q = s.ring[(start + j) % s.ring.size()], &r = s.ring[(start + j + 1) % s.ring.size()];
        double hq = g(q), hr = g(r);
        if (hq >= 0) in.push_back(q);
        if ((hq >= 0) == (hr >= 0)) continue;
        gp_XY a = q, b = r;
        for (int k = 0; k < 100; ++k) {
            gp_XY m = 0.5 * (a + b);
            ((g(m) >= 0) == (hq >= 0) ? a : b) = m;
        }
        gp_XY x = 0.5 * (a + b);
        if (hq < 0) {
            const int n = 2000;
            for (int i = 1; i < n; ++i) {
                gp_XY m = left + (x - left) * (double(i) / n);
                for (int k = 0; k < 20; ++k) {
                    const double h = 1e-6;
                    gp_XY grad((g(m + gp_XY(h, 0)) - g(m - gp_XY(h, 0))) / (2 * h),
                               (g(m + gp_XY(0, h)) - g(m - gp_XY(0, h))) / (2 * h));
                    m -= grad * (g(m) / grad.SquareModulus());
                }
                in.push_back(m);
            }
        } else
            left = x;
        in.push_back(x);
    }
    double area = 0, mx = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const gp_XY &q = in[i], &r = in[(i + 1) % in.size()];
        double cross = q.X() * r.Y() - r.X() * q.Y();
        area += cross / 2;
        mx += (q.X() + r.X()) * cross / 6;
    }
    return {std::abs(area), area < 0 ? -mx : mx};
}

TEST_F(Blends, ConicRoundsOfClosedCurvedEdgesHaveTheirSectionsAndVolume) {
    struct Case {
        const char* name;
        Aslant shape;
        int kind;                       // 4 elliptic, 5 two-sided
        double on_plane, on_cylinder;   // set-backs
    } cases[] = {
        {"cylinder cut aslant, elliptic", {gp_Dir(-0.3, -0.2, 1), 20, 10, false}, 4, 2, 1},
        {"cylinder cut aslant, two-sided", {gp_Dir(-0.3, -0.2, 1), 20, 10, false}, 5, 1, 2.5},
        {"cylinder cut aslant, equal", {gp_Dir(0.4, 0, 1), 20, 10, false}, 4, 1.5, 1.5},
        {"boss on an inclined plate, elliptic", {gp_Dir(0.2, -0.25, 1), 0, 4, true}, 4, 1, 2},
        {"boss on an inclined plate, two-sided", {gp_Dir(0.2, -0.25, 1), 0, 4, true}, 5, 2, 0.8},
        {"B-spline cylinder cut aslant, elliptic", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, true}, 4, 2, 1},
        {"B-spline cylinder cut aslant, two-sided", {gp_Dir(0.25, 0.3, 1), 20, 8, false, true}, 5, 1, 2.5},
        {"B-spline boss on an inclined plate, two-sided", {gp_Dir(0.2, -0.25, 1), 0, 4, true, true}, 5, 2, 0.8},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.shape.make());
        number_faces(b);
        bool plane_first = false;
        EDGE* e = aslant_edge(b, c.shape, plane_first);
        ASSERT_TRUE(e) << c.name;
        double d1 = plane_first ? c.on_plane : c.on_cylinder, d2 = plane_first ? c.on_cylinder : c.on_plane;
        double before = exact_volume(b);
        ENTITY_LIST l = list_of({e});
        outcome o = fix_constant_conic(b, l, c.kind, d1, d2, e);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        // The volume: each section's area carried round its centroid's path.
        double expected = round_volume<AslantSection>(
            720, [&](double u) { return aslant_section(c.shape, u, c.on_plane, c.on_cylinder); });
        double change = (exact_volume(b) - before) * (c.shape.boss ? 1 : -1);
        EXPECT_NEAR(change, expected, 1e-6 * expected) << c.name;
        std::printf("%s: volume %.9g, sections %.9g, error %.2e\n", c.name, change, expected, change - expected);
        // At twelve stations the contacts at their set-backs on their own faces, the conic
        // between: each on the round's face; the set-backs swapped are not.
        // Every face but the round's keeps its number.
        TopoDS_Face round;
        Gathered after = gather(b);
        for (int i = 0; i < after.faces.count(); ++i) {
            TopoDS_Face f = TopoDS::Face(kit::shape_of(after.faces[i]));
            GeomAbs_SurfaceType type = BRepAdaptor_Surface(f).GetType();
            // The plate's sides made B-splines are flat.
            bool flat = GeomLib_IsPlanarSurface(BRep_Tool::Surface(f), 1e-7).IsPlanar();
            if (type != GeomAbs_Plane && type != GeomAbs_Cylinder && !c.shape.on(f) && !flat) {
                EXPECT_TRUE(round.IsNull()) << c.name;
                round = f;
            } else
                EXPECT_NE(marks_of(after.faces[i]), "") << c.name << " face " << i;
        }
        ASSERT_FALSE(round.IsNull()) << c.name;
        auto off = [&](const gp_Pnt& q) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), round);
            return d.IsDone() ? d.Value() : 1e9;
        };
        double worst = 0;
        for (int i = 0; i < 12; ++i) {
            double angle = 0.1 + 2 * M_PI * i / 12;
            AslantSection s = aslant_section(c.shape, angle, c.on_plane, c.on_cylinder);
            for (double t : {0.0, 0.3, 0.5, 0.7, 1.0}) {
                gp_XYZ q = conic_at(s.a.XYZ(), s.apex.XYZ(), s.b.XYZ(), s.weight, t);
                worst = std::max(worst, off(gp_Pnt(q)));
            }
            if (c.on_plane != c.on_cylinder) {
                AslantSection swapped = aslant_section(c.shape, angle, c.on_cylinder, c.on_plane);
                EXPECT_GT(off(swapped.a), 1e-2) << c.name << " at " << angle;
            }
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: section off the conic by %.2e\n", c.name, worst);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

// A cone about z (its apex, and its base circle of radius r at height z0) cut by a plane
// through p0 square to n: the edge where they meet and its section at the cone's angle u,
// worked out apart from the kit. The contact on the plane lies straight across the edge, the
// one on the cone along the cone's trace in the section plane: the curve where the cone's
// implicit equation vanishes in that plane, followed by Runge-Kutta steps along its unit
// tangent, each brought back onto the curve.
struct ConeCut {
    gp_Pnt apex;
    double r, z0;
    gp_Pnt p0;
    gp_Dir n;
    bool boss;  // the plane's face outside the cone and the cone's above it: a filling

    gp_Vec base(double u, int k = 0) const {
        double c = std::cos(u), s = std::sin(u);
        if (k == 0) return gp_Vec(r * c, r * s, z0 - apex.Z());
        if (k == 1) return gp_Vec(-r * s, r * c, 0);
        return gp_Vec(-r * c, -r * s, 0);
    }
    // The edge's point and its first two derivatives in u.
    void edge(double u, gp_Vec& e, gp_Vec& e1, gp_Vec& e2) const {
        gp_Vec nv(n), d = base(u), d1 = base(u, 1), d2 = base(u, 2);
        double k = nv.Dot(gp_Vec(apex, p0)), f = nv.Dot(d), f1 = nv.Dot(d1), f2 = nv.Dot(d2);
        double v = k / f, v1 = -k * f1 / (f * f), v2 = k * (2 * f1 * f1 - f * f2) / (f * f * f);
        e = gp_Vec(apex.XYZ()) + v * d;
        e1 = v1 * d + v * d1;
        e2 = v2 * d + 2 * v1 * d1 + v * d2;
    }
    // x^2 + y^2 - rho(z)^2, and its gradient.
    double implicit(const gp_XYZ& x, gp_Vec& grad) const {
        double slope = r / (apex.Z() - z0), rho = slope * (apex.Z() - x.Z());
        grad = gp_Vec(2 * x.X(), 2 * x.Y(), 2 * rho * slope);
        return x.X() * x.X() + x.Y() * x.Y() - rho * rho;
    }
    TopoDS_Shape make() const {
        gp_Pln plane(p0, n);
        gp_Pnt inside = boss ? p0.Translated(-5 * gp_Vec(n)) : gp_Pnt(0, 0, z0 + 0.5);
        TopoDS_Shape half = BRepPrimAPI_MakeHalfSpace(BRepBuilderAPI_MakeFace(plane).Face(), inside).Solid();
        gp_Ax2 axis(gp_Pnt(0, 0, z0), gp::DZ());
        double height = apex.Z() - z0 - 1e-3 * (apex.Z() - z0) - 4;
        TopoDS_Shape cone = BRepPrimAPI_MakeCone(axis, r, r * (1 - height / (apex.Z() - z0)), height).Shape();
        if (!boss) return BRepAlgoAPI_Common(cone, half).Shape();
        TopoDS_Shape plate = BRepAlgoAPI_Common(BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, z0 - 1), 60, 60, 40).Shape(), half).Shape();
        return BRepAlgoAPI_Fuse(plate, cone).Shape();
    }
};

ConeSection cone_section(const ConeCut& s, double u, double on_plane, double on_cone) {
    gp_Vec e, e1, e2;
    s.edge(u, e, e1, e2);
    gp_Pnt p(e.XYZ());
    gp_Vec t = e1.Normalized(), nv(s.n), across = t.Crossed(nv).Normalized();
    // Into the plane's face: toward the axis, or away from it for the boss's plate.
    gp_Vec to_axis(p, gp_Pnt(0, 0, p.Z()));
    if ((across.Dot(to_axis) > 0) == s.boss) across.Reverse();
    // The cone's trace into its face: below the plane, or above it on a boss.
    gp_Vec along;
    std::vector<gp_XYZ> cone = implicit_trace([&s](const gp_XYZ& x, gp_Vec& g) { return s.implicit(x, g); }, p, t,
                                              s.boss ? nv : -nv, on_cone, along);
    return section_between(p, e1, e2, {p.XYZ(), p.Translated(on_plane * across).XYZ()}, across, cone, along);
}

// The round's face (the one face without marks that is not a plane) through the conic of the
// section at each of twelve stations (i from 0), worked out apart; not through the contact of
// the section with its set-backs swapped, where they are apart. The body is then read back
// whole and deleted.
void expect_round_through_sections(BODY* b, const char* name,
                                   const std::function<ConeSection(int, bool swapped, bool& apart)>& section) {
    TopoDS_Face round;
    Gathered after = gather(b);
    for (int i = 0; i < after.faces.count(); ++i) {
        TopoDS_Face f = TopoDS::Face(kit::shape_of(after.faces[i]));
        if (marks_of(after.faces[i]).empty() && BRepAdaptor_Surface(f).GetType() != GeomAbs_Plane) {
            EXPECT_TRUE(round.IsNull()) << name;
            round = f;
        }
    }
    ASSERT_FALSE(round.IsNull()) << name;
    auto off = [&](const gp_Pnt& q) {
        BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), round);
        return d.IsDone() ? d.Value() : 1e9;
    };
    double worst = 0;
    for (int i = 0; i < 12; ++i) {
        bool apart = false;
        ConeSection s = section(i, false, apart);
        for (double t : {0.0, 0.3, 0.5, 0.7, 1.0})
            worst = std::max(worst, off(gp_Pnt(conic_at(s.a.XYZ(), s.apex.XYZ(), s.b.XYZ(), s.weight, t))));
        if (apart) {
            EXPECT_GT(off(section(i, true, apart).a), 1e-2) << name << " at station " << i;
        }
    }
    EXPECT_LT(worst, 2e-5) << name;
    std::printf("%s: section off the conic by %.2e\n", name, worst);
    expect_read_back_whole(b, name);
    api_delent(b);
}

TEST_F(Blends, ConicRoundsOfAConeCutAslantHaveTheirSectionsAndVolume) {
    // Halves are cut by the plane y = 0, which the edge crosses square where the cut's normal
    // has no y: the end faces are the end sections' planes, and a half's round half the whole.
    struct Case {
        const char* name;
        ConeCut shape;
        bool half;
        int kind;                     // 4 elliptic, 5 two-sided
        double on_plane, on_cone;     // set-backs, at the edge's start
        double plane_end, cone_end;   // and at its end (two-sided only)
    } cases[] = {
        {"cone cut aslant, elliptic", {gp_Pnt(0, 0, 19.2), 8, 0, gp_Pnt(0, 0, 6), gp_Dir(0.3, 0.1, 1), false}, false, 4, 1, 1.5, 1, 1.5},
        {"cone cut aslant, two-sided", {gp_Pnt(0, 0, 19.2), 8, 0, gp_Pnt(0, 0, 6), gp_Dir(-0.2, 0.25, 1), false}, false, 5, 1.8, 0.7, 1.8, 0.7},
        {"cone on an inclined plate, elliptic", {gp_Pnt(0, 0, 15), 6, -5, gp_Pnt(0, 0, 2), gp_Dir(0.2, -0.25, 1), true}, false, 4, 1.2, 0.8, 1.2, 0.8},
        {"half a cone cut aslant, elliptic", {gp_Pnt(0, 0, 19.2), 8, 0, gp_Pnt(0, 0, 6), gp_Dir(0.3, 0, 1), false}, true, 4, 1, 1.5, 1, 1.5},
        {"half a cone cut aslant, two-sided changing", {gp_Pnt(0, 0, 19.2), 8, 0, gp_Pnt(0, 0, 6), gp_Dir(0.3, 0, 1), false}, true, 5, 1, 1.5, 1.6, 0.8},
        {"half a cone on an inclined plate, two-sided changing", {gp_Pnt(0, 0, 15), 6, -5, gp_Pnt(0, 0, 2), gp_Dir(-0.25, 0, 1), true}, true, 5, 0.8, 1.2, 1.3, 0.9},
    };
    for (const Case& c : cases) {
        TopoDS_Shape shape = c.shape.make();
        if (c.half) shape = BRepAlgoAPI_Common(shape, BRepPrimAPI_MakeBox(gp_Pnt(-60, 0, -60), 120, 60, 120).Shape()).Shape();
        BODY* b = kit::make_registered_body(shape);
        number_faces(b);
        EDGE* e = nullptr;
        bool plane_first = false;
        Gathered g = gather(b);
        for (int i = 0; i < g.edges.count() && !e; ++i) {
            ENTITY_LIST two;
            if (!api_get_faces(g.edges[i], two).ok() || two.count() != 2) continue;
            GeomAbs_SurfaceType t0 = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(two[0]))).GetType(),
                                t1 = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(two[1]))).GetType();
            if (!((t0 == GeomAbs_Plane && t1 == GeomAbs_Cone) || (t0 == GeomAbs_Cone && t1 == GeomAbs_Plane))) continue;
            gp_Pln plane = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(t0 == GeomAbs_Plane ? two[0] : two[1]))).Plane();
            if (!plane.Axis().Direction().IsParallel(c.shape.n, 1e-9)) continue;
            ENTITY* first = g.faces.lookup(two[0]) < g.faces.lookup(two[1]) ? two[0] : two[1];
            plane_first = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(first))).GetType() == GeomAbs_Plane;
            e = static_cast<EDGE*>(g.edges[i]);
        }
        ASSERT_TRUE(e) << c.name;
        TopoDS_Edge te = TopoDS::Edge(kit::shape_of(e));
        ASSERT_EQ(TopExp::FirstVertex(te).IsSame(TopExp::LastVertex(te)), !c.half) << c.name;
        // A half's edge runs from u = 0 (x > 0) to pi, or back.
        const bool forward = BRep_Tool::Pnt(TopExp::FirstVertex(te)).X() > 0;
        double before = exact_volume(b);
        ENTITY_LIST l = list_of({e});
        var_radius* r;
        var_radius* second = nullptr;
        if (c.kind == 4) {
            double d1 = plane_first ? c.on_plane : c.on_cone, d2 = plane_first ? c.on_cone : c.on_plane;
            r = var_rad_rot_ellipse(d1, d2, d1, d2, 0, 0, 1);
        } else {
            r = plane_first ? var_rad_two_ends(c.on_plane, c.plane_end) : var_rad_two_ends(c.on_cone, c.cone_end);
            second = plane_first ? var_rad_two_ends(c.on_cone, c.cone_end) : var_rad_two_ends(c.on_plane, c.plane_end);
        }
        ASSERT_TRUE(done(set_laws(l, r, second, e, e))) << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        // The set-backs at the cone's angle u: linear in arc length from the edge's start.
        const double top = c.half ? M_PI : 2 * M_PI;
        auto speed = [&](double u) {
            gp_Vec p, d1, d2;
            c.shape.edge(u, p, d1, d2);
            return d1.Magnitude();
        };
        auto length = [&](double u0, double u1) { return gauss_legendre(u0, u1, speed); };
        const double whole_length = length(0, top);
        auto set_backs = [&](double u, double& dp, double& dc) {
            double f = length(0, u) / whole_length;
            if (!forward) f = 1 - f;
            dp = c.on_plane + f * (c.plane_end - c.on_plane);
            dc = c.on_cone + f * (c.cone_end - c.on_cone);
        };
        // The volume: each section's area carried along the edge by its centroid's path (a
        // closed edge's sum periodic, a half's by Simpson's rule).
        const int n = 720;
        double expected = 0;
        for (int i = 0; i <= n; ++i) {
            if (!c.half && i == n) break;
            double u = top * i / n, dp, dc;
            set_backs(u, dp, dc);
            ConeSection s = cone_section(c.shape, u, dp, dc);
            double w = c.half ? (i == 0 || i == n ? 1 : i % 2 ? 4 : 2) / 3.0 : 1;
            expected += w * s.area * (1 - s.curvature * s.centroid) * s.speed * top / n;
        }
        double change = (exact_volume(b) - before) * (c.shape.boss ? 1 : -1);
        EXPECT_NEAR(change, expected, 1e-6 * expected) << c.name;
        std::printf("%s: volume %.9g, sections %.9g, error %.2e\n", c.name, change, expected, change - expected);
        // A half's filling has caps of its own, flat. Off the round by about the square of
        // the set-backs' gap, the sections swapped are checked where the gap is wide.
        expect_round_through_sections(b, c.name, [&](int i, bool swapped, bool& apart) {
            double u = c.half ? M_PI * (i + 0.5) / 12 : 0.1 + 2 * M_PI * i / 12, dp, dc;
            set_backs(u, dp, dc);
            apart = std::abs(dp - dc) > 0.3;
            return swapped ? cone_section(c.shape, u, dc, dp) : cone_section(c.shape, u, dp, dc);
        });
    }
}

// The kernel leaves a branch's foot in two edges, split where it crosses a seam: both taken,
// the round goes all round as one, its section constant.
// The edges of the tee's foot (the hole's upper rim) and whether the main face is the first of
// their two faces in the body's order.
ENTITY_LIST foot_edges(BODY* b, const Tee& tee, bool& main_first) {
    Gathered g = gather(b);
    ENTITY_LIST l;
    for (int i = 0; i < g.edges.count(); ++i) {
        ENTITY_LIST two;
        if (!api_get_faces(g.edges[i], two).ok() || two.count() != 2) continue;
        int main = -1, branch = -1;
        for (int k = 0; k < 2; ++k) {
            TopoDS_Face f = TopoDS::Face(kit::shape_of(two[k]));
            if (tee.on_surface(f, true)) branch = k;
            else if (tee.on_surface(f, false)) main = k;
        }
        BRepAdaptor_Curve rim(TopoDS::Edge(kit::shape_of(g.edges[i])));
        if (main < 0 || branch < 0 || rim.Value(0.5 * (rim.FirstParameter() + rim.LastParameter())).Z() < 0) continue;
        l.add(g.edges[i]);
        main_first = g.faces.lookup(two[main]) < g.faces.lookup(two[branch]);
    }
    return l;
}

// A round of the tee's foot: its set-backs on the main face and up the branch.
struct TeeRound {
    const char* name;
    Tee shape;
    int kind;                   // 4 elliptic, 5 two-sided
    double on_main, on_branch;  // set-backs
};

TEST_F(Blends, ConicRoundsOfAClosedCurveInPiecesAreMadeAsOne) {
    const TeeRound cases[] = {
        {"a branch's foot on a pipe, elliptic", {0, 5, Tee::pipe}, 4, 1.5, 1},
        {"a branch's foot on a pipe, two-sided", {0, 5, Tee::pipe}, 5, 0.8, 2},
        {"a boss's foot off a ball's axis, elliptic", {4, 10, Tee::ball}, 4, 1, 1.5},
        {"a branch's foot on a pipe, equal set-backs", {0, 5, Tee::pipe}, 4, 1.2, 1.2},
        // A free-form face and a cylinder or a sphere: both faces split along the contacts.
        {"a free-form branch's foot on a pipe, elliptic", {0, 5, Tee::pipe, Tee::branch_spline}, 4, 1.5, 1},
        {"a free-form branch's foot on a pipe, two-sided", {0, 5, Tee::pipe, Tee::branch_spline}, 5, 0.8, 2},
        // Its contact up the branch exactly on the branch's surface where the round's edge,
        // within the skin's stray of it, crosses it.
        {"a free-form branch's foot on a pipe, equal set-backs", {0, 5, Tee::pipe, Tee::branch_spline}, 4, 1.2, 1.2},
        {"a branch's foot on a free-form pipe, two-sided", {0, 5, Tee::pipe, Tee::main_spline}, 5, 1.2, 0.7},
        {"a free-form boss's foot off a ball's axis, elliptic", {4, 10, Tee::ball, Tee::branch_spline}, 4, 1, 1.5},
        {"a free-form hole's rim on a ball, two-sided", {4, 10, Tee::ball, Tee::branch_spline, true}, 5, 1.5, 0.8},
        {"a hole's rim on a free-form pipe, elliptic", {0, 5, Tee::pipe, Tee::main_spline, true}, 4, 0.6, 1.2},
        {"a free-form branch's foot on a ring, two-sided", {12, 5, Tee::ring, Tee::branch_spline}, 5, 1.2, 0.8},
        {"a free-form branch's foot on a cone, elliptic", {0, 7, Tee::cone, Tee::branch_spline}, 4, 1, 1.4},
        {"a swept branch's foot on a pipe, two-sided", {0, 5, Tee::pipe, Tee::branch_swept}, 5, 0.8, 2},
    };
    for (const TeeRound& c : cases) {
        const Tee& tee = c.shape;
        BODY* b = kit::make_registered_body(tee.make());
        number_faces(b);
        Gathered g = gather(b);
        bool main_first = false;
        ENTITY_LIST l = foot_edges(b, tee, main_first);
        ASSERT_EQ(l.count(), 2) << c.name;
        double d1 = main_first ? c.on_main : c.on_branch, d2 = main_first ? c.on_branch : c.on_main;
        double before = volume_gk(kit::shape_of(b));
        outcome o = fix_constant_conic(b, l, c.kind, d1, d2);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        // The volume: each section's area carried round the foot by its centroid's path.
        double expected =
            round_volume<ConeSection>(720, [&](double u) { return tee.section(u, c.on_main, c.on_branch); });
        double change = (volume_gk(kit::shape_of(b)) - before) * (tee.hole ? -1 : 1);
        EXPECT_NEAR(change, expected, 1e-6 * expected) << c.name;
        std::printf("%s: volume %.9g, sections %.9g, error %.2e\n", c.name, change, expected, change - expected);
        // One round face all round.
        EXPECT_EQ(gather(b).faces.count(), g.faces.count() + 1) << c.name;
        expect_round_through_sections(b, c.name, [&](int i, bool swapped, bool& apart) {
            double u = 0.1 + 2 * M_PI * i / 12;
            apart = c.on_main != c.on_branch;
            return swapped ? tee.section(u, c.on_branch, c.on_main) : tee.section(u, c.on_main, c.on_branch);
        });
    }
}

TEST_F(Blends, ConicRoundsOfHalfAFootBetweenAFreeFormFaceAndACurvedOneAreHalfTheWhole) {
    // The foot's half is one open edge between a B-spline face and a curved analytic one, its
    // curve the Boolean's fitted to it alone; the round runs on past its ends and the wall cuts
    // it. The body's own volume is measured only to its edges' tolerance (the half measured
    // against half the whole strays by up to 1.1e-5), so the half's round is checked against
    // the whole foot's, rounded and cut by the wall, and the whole foot's against its sections
    // worked out apart.
    const TeeRound cases[] = {
        {"half a free-form branch's foot on a pipe, elliptic", {0, 5, Tee::pipe, Tee::branch_spline, false, true}, 4,
         1.5, 1},
        {"half a branch's foot on a free-form pipe, two-sided", {0, 5, Tee::pipe, Tee::main_spline, false, true}, 5,
         1.2, 0.7},
        {"half a free-form boss's foot off a ball's axis, elliptic",
         {4, 10, Tee::ball, Tee::branch_spline, false, true}, 4, 1, 1.5},
        {"half a free-form hole's rim on a ball, two-sided", {4, 10, Tee::ball, Tee::branch_spline, true, true}, 5,
         1.5, 0.8},
        {"half a free-form branch's foot on a ring, two-sided", {12, 5, Tee::ring, Tee::branch_spline, false, true},
         5, 1.2, 0.8},
        {"half a free-form branch's foot on a cone, elliptic", {0, 7, Tee::cone, Tee::branch_spline, false, true}, 4,
         1, 1.4},
        // The branch's side swept along its axis, its seam on the wall.
        {"half a swept branch's foot on a pipe, elliptic", {0, 5, Tee::pipe, Tee::branch_swept, false, true}, 4, 1.5,
         1},
        {"half a swept boss's foot off a ball's axis, two-sided", {4, 10, Tee::ball, Tee::branch_swept, false, true},
         5, 1, 1.5},
        {"half a swept hole's rim on a ball, elliptic", {4, 10, Tee::ball, Tee::branch_swept, true, true}, 4, 1.5,
         0.8},

    };
    const TopoDS_Shape kept = BRepPrimAPI_MakeBox(gp_Pnt(-50, 0, -50), 100, 50, 100).Shape();
    for (const TeeRound& c : cases) {
        const Tee& tee = c.shape;
        const double sign = tee.hole ? -1 : 1;
        Tee whole_tee = tee;
        whole_tee.half = false;
        BODY* b = kit::make_registered_body(tee.make());
        BODY* whole = kit::make_registered_body(whole_tee.make());
        number_faces(b);
        const int faces = gather(b).faces.count();
        bool main_first = false, whole_main_first = false;
        ENTITY_LIST l = foot_edges(b, tee, main_first), lw = foot_edges(whole, whole_tee, whole_main_first);
        ASSERT_EQ(l.count(), 1) << c.name;
        ASSERT_EQ(lw.count(), 2) << c.name;
        const double before = volume_gk(kit::shape_of(b)), whole_before = volume_gk(kit::shape_of(whole));
        outcome o = fix_constant_conic(b, l, c.kind, main_first ? c.on_main : c.on_branch,
                                       main_first ? c.on_branch : c.on_main);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        ASSERT_TRUE(done(fix_constant_conic(whole, lw, c.kind, whole_main_first ? c.on_main : c.on_branch,
                                            whole_main_first ? c.on_branch : c.on_main)))
            << c.name;
        const double expected =
            round_volume<ConeSection>(720, [&](double u) { return tee.section(u, c.on_main, c.on_branch); });
        const double whole_change = (volume_gk(kit::shape_of(whole)) - whole_before) * sign;
        EXPECT_NEAR(whole_change, expected, 1e-6 * expected) << c.name;
        const double cut = volume_gk(BRepAlgoAPI_Common(kit::shape_of(whole), kept).Shape());
        const double change = (volume_gk(kit::shape_of(b)) - before) * sign, of_whole = (cut - before) * sign;
        EXPECT_NEAR(change, of_whole, 1e-6 * expected / 2) << c.name;
        std::printf("%s: volume %.9g, the whole's cut %.9g (%.2e), half the sections %.9g (%.2e)\n", c.name, change,
                    of_whole, change - of_whole, expected / 2, change - expected / 2);
        // The round's face, and a concave round's caps on the wall.
        EXPECT_EQ(gather(b).faces.count(), faces + (tee.hole ? 1 : 3)) << c.name;
        api_delent(whole);
        expect_round_through_sections(b, c.name, [&](int i, bool swapped, bool& apart) {
            double u = 0.1 + (M_PI - 0.2) * i / 11;
            apart = c.on_main != c.on_branch;
            return swapped ? tee.section(u, c.on_branch, c.on_main) : tee.section(u, c.on_main, c.on_branch);
        });
    }
}

// The body's one face that is neither a plane nor a cylinder, nor on the aslant shape's faces:
// the round's; the filling's ends, faces of their own on the wall, are counted; every other
// face keeps its number.
TopoDS_Face round_face_checking_marks(BODY* b, const Aslant& shape, const char* name, int& ends) {
    TopoDS_Face round;
    ends = 0;
    Gathered after = gather(b);
    for (int i = 0; i < after.faces.count(); ++i) {
        TopoDS_Face f = TopoDS::Face(kit::shape_of(after.faces[i]));
        BRepAdaptor_Surface s(f);
        // Every face a B-spline: the round is the face without a mark off the wall.
        if (shape.splines) {
            if (!marks_of(after.faces[i]).empty()) continue;
            bool on_wall = shape.half;
            for (double k : {0.3, 0.5, 0.7})
                on_wall = on_wall &&
                          std::abs(shape.inside_wall(s.Value(s.FirstUParameter() + k * (s.LastUParameter() - s.FirstUParameter()),
                                                             s.FirstVParameter() + k * (s.LastVParameter() - s.FirstVParameter())))) <
                              1e-9;
            if (on_wall) {
                ++ends;
                continue;
            }
            EXPECT_TRUE(round.IsNull()) << name;
            round = f;
            continue;
        }
        if (s.GetType() != GeomAbs_Plane && s.GetType() != GeomAbs_Cylinder && !shape.on(f)) {
            EXPECT_TRUE(round.IsNull()) << name;
            round = f;
        } else if (shape.half && !(shape.wall > 0) && s.GetType() == GeomAbs_Plane && marks_of(after.faces[i]).empty() &&
                   std::abs(std::abs(s.Plane().Axis().Direction().Y()) - 1) < 1e-9 &&
                   std::abs(s.Plane().Location().Y()) < 1e-9)
            ++ends;
        else if (shape.wall > 0 && s.GetType() == GeomAbs_Cylinder && marks_of(after.faces[i]).empty() &&
                 std::abs(s.Cylinder().Radius() - shape.wall) < 1e-9 &&
                 s.Cylinder().Axis().IsCoaxial(shape.wall_axis, 1e-9, 1e-9))
            ++ends;
        else
            EXPECT_NE(marks_of(after.faces[i]), "") << name << " face " << i;
    }
    return round;
}

// The aslant body's one open edge between its plane and its cylinder: whether the plane is the
// first of its two faces in the body's order, the angles round the axis where the edge ends,
// the one where it starts (its first vertex) and the one where it ends, and the arc length
// along it from its start by fine chords (negative before it).
struct OpenAslantEdge {
    EDGE* edge = nullptr;
    bool plane_first = false;
    double lo = 0, hi = 0, from = 0, to = 0, length = 0;
    Aslant shape;
    double arc(double angle) const {
        const int n = 4000;
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            gp_Vec p, d1, d2;
            shape.edge_at(from + (angle - from) * (i + 0.5) / n, p, d1, d2);
            sum += d1.Magnitude() * std::abs(angle - from) / n;
        }
        return (to > from) == (angle > from) ? sum : -sum;
    }
};

OpenAslantEdge open_aslant_edge(BODY* b, const Aslant& shape) {
    OpenAslantEdge out;
    out.shape = shape;
    std::vector<EDGE*> found = aslant_edges(b, shape);
    EXPECT_EQ(found.size(), 1u);
    if (found.size() != 1) return out;
    out.edge = found[0];
    Gathered g = gather(b);
    ENTITY_LIST faces;
    EXPECT_TRUE(Kit::done(api_get_faces(out.edge, faces)));
    ENTITY* first = g.faces.lookup(faces[0]) < g.faces.lookup(faces[1]) ? faces[0] : faces[1];
    out.plane_first = shape.on(TopoDS::Face(kit::shape_of(first))) == 1;
    gp_Pnt start = BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(out.edge))));
    std::tie(out.lo, out.hi) = shape.end_angles();
    double at_start = std::atan2(start.Y(), start.X());
    bool from_lo = std::abs(std::remainder(at_start - out.lo, 2 * M_PI)) <
                   std::abs(std::remainder(at_start - out.hi, 2 * M_PI));
    out.from = from_lo ? out.lo : out.hi;
    out.to = from_lo ? out.hi : out.lo;
    out.length = out.arc(out.to);
    return out;
}

// An open aslant edge rounded: its set-backs at the edge's start and end.
struct OpenAslant {
    const char* name;
    Aslant shape;
    int kind;                                  // 4 elliptic, 5 two-sided
    double on_plane[2], on_cylinder[2];        // set-backs at the edge's start and end
    int over = 1;                              // faces of the cylinder its contact there runs over
};

// The round of the open aslant edge: valid, its volume that of its sections on the body's side of
// the wall, the round ending on the wall, its sections on its face at twelve stations, the faces
// keeping their marks, saved and read back.
void expect_open_aslant_round(const OpenAslant& c) {
    BODY* b = kit::make_registered_body(c.shape.make());
    number_faces(b);
    const OpenAslantEdge open = open_aslant_edge(b, c.shape);
    ASSERT_TRUE(open.edge) << c.name;
    EDGE* e = open.edge;
    const double lo = open.lo, hi = open.hi;
    const double *s1 = open.plane_first ? c.on_plane : c.on_cylinder, *s2 = open.plane_first ? c.on_cylinder : c.on_plane;
    double before = exact_volume(b);
    ENTITY_LIST l = list_of({e});
    var_radius *r = c.kind == 4 ? var_rad_rot_ellipse(s1[0], s2[0], s1[1], s2[1], 0, 0, 1)
                                : var_rad_two_ends(s1[0], s1[1]),
               *second = c.kind == 4 ? nullptr : var_rad_two_ends(s2[0], s2[1]);
    ASSERT_TRUE(Kit::done(api_set_abh_blends(l, r, second, nullptr, nullptr, e, e))) << c.name;
    delete r;
    delete second;
    ENTITY_LIST whole = list_of({b});
    outcome o = api_fix_blends(whole);
    ASSERT_TRUE(Kit::done(o)) << c.name << ": " << find_err_mess(o.error_number());
    EXPECT_TRUE(valid(b)) << c.name;
    // The set-backs linear in arc length along the ellipse from the start and carried on past
    // the ends.
    auto set_backs = [&](double angle, double& plane, double& cylinder) {
        double t = open.arc(angle) / open.length;
        plane = c.on_plane[0] + t * (c.on_plane[1] - c.on_plane[0]);
        cylinder = c.on_cylinder[0] + t * (c.on_cylinder[1] - c.on_cylinder[0]);
    };
    // The volume: each section's part on the body's side of the wall carried round its
    // path, over the edge and past its ends; finer by the ends, where the wall cuts.
    double expected = 0;
    auto add = [&](double lo, double hi, int n) {
        for (int i = 0; i < n; ++i) {
            double angle = lo + (hi - lo) * (i + 0.5) / n, plane, cylinder;
            set_backs(angle, plane, cylinder);
            AslantSection s = aslant_section(c.shape, angle, plane, cylinder);
            auto [area, moment] = aslant_part_above_wall(s, c.shape);
            expected += (area - s.curvature * moment) * s.speed * (hi - lo) / n;
        }
    };
    add(lo - 0.5, lo + 0.5, 1200);
    add(lo + 0.5, hi - 0.5, 300);
    add(hi - 0.5, hi + 0.5, 1200);
    double change = (exact_volume(b) - before) * (c.shape.boss ? 1 : -1);
    EXPECT_NEAR(change, expected, 1e-6 * expected) << c.name;
    std::printf("%s: volume %.9g, sections %.9g, error %.2e\n", c.name, change, expected, change - expected);
    int ends = 0;
    TopoDS_Face round = round_face_checking_marks(b, c.shape, c.name, ends);
    ASSERT_FALSE(round.IsNull()) << c.name;
    EXPECT_EQ(ends, c.shape.boss ? 2 : 0) << c.name;
    // The round ends on the wall: each of its edges lies on the wall, the aslant plane or the
    // cylinder all along, some on the wall by each end of the edge.
    int on_wall[2] = {0, 0};
    const gp_Pnt edge_ends[2] = {BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(e)))),
                                 BRep_Tool::Pnt(TopExp::LastVertex(TopoDS::Edge(kit::shape_of(e))))};
    for (TopExp_Explorer x(round, TopAbs_EDGE); x.More(); x.Next()) {
        BRepAdaptor_Curve edge(TopoDS::Edge(x.Current()));
        double off[3] = {0, 0, 0};
        for (int j = 0; j <= 8; ++j) {
            gp_Pnt q = edge.Value(edge.FirstParameter() + (edge.LastParameter() - edge.FirstParameter()) * j / 8);
            off[0] = std::max(off[0], std::abs(c.shape.inside_wall(q)));
            off[1] = std::max(off[1], std::abs(gp_Vec(c.shape.n).Dot(gp_Vec(gp_Pnt(0, 0, c.shape.h), q))));
            off[2] = std::max(off[2], std::abs(std::hypot(q.X(), q.Y()) - c.shape.radius));
        }
        EXPECT_LT(*std::min_element(off, off + 3), 1e-6) << c.name;
        if (off[0] < 1e-6) {
            gp_Pnt m = edge.Value(0.5 * (edge.FirstParameter() + edge.LastParameter()));
            ++on_wall[m.Distance(edge_ends[0]) < m.Distance(edge_ends[1]) ? 0 : 1];
        }
    }
    EXPECT_GT(on_wall[0], 0) << c.name;
    EXPECT_GT(on_wall[1], 0) << c.name;
    // The round's edges along the plane and the cylinder on the body's faces there, all along:
    // one face of the plane, and the faces of the cylinder its contact runs over.
    std::vector<TopoDS_Face> sides[2];
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face& f = TopoDS::Face(x.Current());
        int where = f.IsSame(round) ? 0 : c.shape.on(f);
        if (where == 1 || where == 2) sides[where - 1].push_back(f);
    }
    int along[2] = {0, 0};
    std::set<int> over[2];
    for (TopExp_Explorer x(round, TopAbs_EDGE); x.More(); x.Next()) {
        BRepAdaptor_Curve edge(TopoDS::Edge(x.Current()));
        gp_Pnt m = edge.Value(0.5 * (edge.FirstParameter() + edge.LastParameter()));
        int side = std::abs(gp_Vec(c.shape.n).Dot(gp_Vec(gp_Pnt(0, 0, c.shape.h), m))) < 1e-6 ? 0
                   : std::abs(std::hypot(m.X(), m.Y()) - c.shape.radius) < 1e-6 && std::abs(c.shape.inside_wall(m)) > 1e-6
                       ? 1
                       : -1;
        if (side < 0) continue;
        ++along[side];
        for (int j = 1; j < 32; ++j) {
            TopoDS_Vertex q = BRepBuilderAPI_MakeVertex(
                edge.Value(edge.FirstParameter() + (edge.LastParameter() - edge.FirstParameter()) * j / 32)).Vertex();
            bool on = false;
            for (std::size_t i = 0; i < sides[side].size(); ++i) {
                BRepExtrema_DistShapeShape d(q, sides[side][i]);
                if (d.IsDone() && d.Value() < 1e-6) {
                    over[side].insert(int(i));
                    on = true;
                }
            }
            EXPECT_TRUE(on) << c.name << " side " << side << " at " << j;
        }
    }
    for (int side = 0; side < 2; ++side) {
        EXPECT_GT(along[side], 0) << c.name << " side " << side;
        EXPECT_EQ(int(over[side].size()), side ? c.over : 1) << c.name << " side " << side;
    }
    auto off = [&](const gp_Pnt& q) {
        BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), round);
        return d.IsDone() ? d.Value() : 1e9;
    };
    // At twelve stations the contacts at their set-backs on their own faces, the conic
    // between: each on the round's face; the set-backs swapped are not.
    double worst = 0, contacts = 0;
    for (int i = 0; i < 12; ++i) {
        double angle = lo + 0.1 + (hi - lo - 0.2) * i / 11, plane, cylinder;
        set_backs(angle, plane, cylinder);
        AslantSection s = aslant_section(c.shape, angle, plane, cylinder);
        for (double t : {0.0, 0.3, 0.5, 0.7, 1.0}) {
            gp_XYZ q = conic_at(s.a.XYZ(), s.apex.XYZ(), s.b.XYZ(), s.weight, t);
            if (c.shape.inside_wall(gp_Pnt(q)) < 0) continue;  // past the wall, cut off
            worst = std::max(worst, off(gp_Pnt(q)));
            if (t == 0 || t == 1) contacts = std::max(contacts, off(gp_Pnt(q)));
        }
        if (std::abs(plane - cylinder) > 0.5) {
            AslantSection swapped = aslant_section(c.shape, angle, cylinder, plane);
            EXPECT_GT(off(swapped.a), 1e-2) << c.name << " at " << angle;
        }
    }
    EXPECT_LT(worst, 2e-5) << c.name;
    // The round's contacts on their faces at their set-backs, within the skin's stray.
    EXPECT_LT(contacts, 1e-6 * std::max({1.0, c.on_plane[0], c.on_plane[1], c.on_cylinder[0], c.on_cylinder[1]}))
        << c.name;
    std::printf("%s: section off the conic by %.2e, contacts by %.2e\n", c.name, worst, contacts);
    expect_read_back_whole(b, c.name);
    api_delent(b);
}

TEST_F(Blends, ConicRoundsOfOpenCurvedEdgesHaveTheirSectionsAndVolume) {
    // Half a cylinder cut aslant: the half ellipse between the cut and the side ends on the
    // wall y = 0, inclined to it; the round runs past its ends and the wall cuts it.
    const OpenAslant cases[] = {
        {"half cut aslant, elliptic", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true}, 4, {2, 2}, {1, 1}},
        {"half cut aslant, two-sided", {gp_Dir(0.25, 0.3, 1), 20, 8, false, false, true}, 5, {1, 1}, {2.5, 2.5}},
        {"half cut aslant, two-sided changing", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true}, 5, {1, 2},
         {2, 1.5}},
        {"half cut aslant, two-sided crossing", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true}, 5, {2, 1}, {1, 2}},
        {"half cut aslant, elliptic changing", {gp_Dir(0.1, 0.35, 1), 20, 9, false, false, true}, 4, {1.8, 1.2},
         {1, 2}},
        {"half a boss on an inclined plate, elliptic", {gp_Dir(0.2, -0.25, 1), 0, 4, true, false, true}, 4, {1, 1},
         {2, 2}},
        {"half a boss on an inclined plate, two-sided changing", {gp_Dir(0.2, -0.25, 1), 0, 4, true, false, true}, 5,
         {2, 1}, {0.8, 1.5}},
        // The part inside a cylinder: the edge ends on its curved wall.
        {"a boss on an inclined plate ending on a cylinder wall, elliptic",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, false, true, 12.5, gp_Ax1(gp_Pnt(0, 12, 0), gp::DZ())}, 4, {1, 1}, {2, 2}},
        // The boss's contact runs on across its seam to the face beyond before the wall.
        {"a boss on an inclined plate ending on an inclined cylinder wall, two-sided changing",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, false, true, 10.4, gp_Ax1(gp_Pnt(0, 10, 0), gp_Dir(0.3, -0.2, 1))}, 5,
         {2, 1}, {0.8, 1.5}, 2},
        {"a cylinder cut aslant ending on a cylinder wall, two-sided changing",
         {gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true, 30, gp_Ax1(gp_Pnt(0, 29, 0), gp::DZ())}, 5, {1, 2},
         {2, 1.5}},
    };
    for (const OpenAslant& c : cases) expect_open_aslant_round(c);
}

TEST_F(Blends, ConicRoundsOfOpenCurvedEdgesBetweenBSplineFacesHaveTheirSectionsAndVolume) {
    // The half shapes with every face and edge a B-spline: the stations past the edge's ends on
    // the faces' surfaces run on past their bounds, the round cut by the wall; a convex edge's
    // wall loses its corners, a concave one's filling ends in caps on the wall.
    const OpenAslant cases[] = {
        {"B-spline half cut aslant, elliptic", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, true, true}, 4, {2, 2}, {1, 1}},
        {"B-spline half cut aslant, two-sided changing", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, true, true}, 5,
         {1, 2}, {2, 1.5}},
        {"B-spline half a boss on an inclined plate, elliptic", {gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true}, 4,
         {1, 1}, {2, 2}},
        {"B-spline half a boss on an inclined plate, two-sided changing",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true}, 5, {2, 1}, {0.8, 1.5}},
        // The part inside a cylinder: the edge ends on its curved wall, a B-spline too, which
        // the round crosses (a convex edge's wall loses its corners along those cuts, a concave
        // one's filling ends in caps on the wall's surface).
        {"B-spline half cut aslant ending on a cylinder wall, elliptic",
         {gp_Dir(-0.3, -0.2, 1), 20, 10, false, true, true, 30, gp_Ax1(gp_Pnt(0, 29, 0), gp::DZ())}, 4, {2, 2}, {1, 1}},
        {"B-spline half a boss ending on a cylinder wall, elliptic",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true, 12.5, gp_Ax1(gp_Pnt(0, 12, 0), gp::DZ())}, 4, {1, 1}, {2, 2}},
        {"B-spline half a boss ending on an inclined cylinder wall, two-sided changing",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true, 10.4, gp_Ax1(gp_Pnt(0, 10, 0), gp_Dir(0.3, 0.2, 1))}, 5,
         {2, 1}, {0.8, 1.5}},
        // The wall upright over an ellipse, a B-spline.
        {"B-spline half cut aslant ending on an elliptic wall, two-sided changing",
         {gp_Dir(-0.3, -0.2, 1), 20, 10, false, true, true, 25, gp_Ax1(gp_Pnt(0, 20, 0), gp::DZ()), false, 20.5}, 5,
         {1, 2}, {2, 1.5}},
        {"B-spline half a boss ending on an elliptic wall, elliptic",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true, 9, gp_Ax1(gp_Pnt(0, 10, 0), gp::DZ()), false, 10.3}, 4,
         {1, 1}, {2, 2}},
        // The wall an exact cylinder.
        {"B-spline half cut aslant ending on an exact cylinder wall, elliptic changing",
         {gp_Dir(-0.3, -0.2, 1), 20, 10, false, true, true, 30, gp_Ax1(gp_Pnt(0, 29, 0), gp::DZ()), true}, 4,
         {1.8, 1.2}, {1, 2}},
        {"B-spline half a boss ending on an exact cylinder wall, two-sided",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true, 12.5, gp_Ax1(gp_Pnt(0, 12, 0), gp::DZ()), true}, 5,
         {1, 1}, {2, 2}},
        // The wall leans so that the boss's face ends at its seam above the edge's end: the
        // contact on it runs on across the seam to the face beyond, smooth, before the wall.
        {"B-spline half a boss ending on a wall leaning over its seam, two-sided changing",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true, 10.4, gp_Ax1(gp_Pnt(0, 10, 0), gp_Dir(0.3, -0.2, 1))}, 5,
         {2, 1}, {0.8, 1.5}, 2},
    };
    for (const OpenAslant& c : cases) expect_open_aslant_round(c);
}

// The turned section of an aslant body's round at an angle round the axis, worked out on its
// own in the section's axes: the unturned conic of the curved edges' tests closed into its
// whole ellipse (the complementary arc of the negated weight), turned about its centroid from
// the first face toward the second, then moved in the section's plane until its least heights
// into the round's side of the plane and of the cylinder are both nought (Newton's method on
// the move, from the one given, each least height found over the ellipse by search). The
// region between the corner, the plane's trace, the arc facing the corner and the cylinder's
// trace (points pulled onto it) is the section's ring; the contacts and points of the arc in
// space.
struct TurnedAslantSection {
    AslantSection s;  // the section's axes, the unturned conic, the turned region's ring
    gp_Pnt on_plane, on_cylinder;
    std::vector<gp_Pnt> arc;
    bool touching = false;
};

TurnedAslantSection turned_aslant_section(const Aslant& shape, double angle, double on_plane, double on_cylinder,
                                          double turn, bool plane_first, gp_XY& shift) {
    TurnedAslantSection out;
    out.s = aslant_section(shape, angle, on_plane, on_cylinder);
    const AslantSection& s = out.s;
    auto flat = [&](const gp_Pnt& q) {
        gp_Vec v(s.p.XYZ(), q.XYZ());
        return gp_XY(v.Dot(s.e1), v.Dot(s.e2));
    };
    auto space = [&](const gp_XY& q) { return gp_Pnt((s.p + q.X() * s.e1 + q.Y() * s.e2).XYZ()); };
    const gp_XY a = flat(s.a), m = flat(s.apex), bb = flat(s.b);
    gp_XY from = plane_first ? a : bb, toward = plane_first ? bb : a;
    if (from.X() * toward.Y() - from.Y() * toward.X() < 0) turn = -turn;
    const int n = 1000;
    auto raw = [&](double k) {
        k = std::fmod(std::fmod(k, 2.0 * n) + 2.0 * n, 2.0 * n);
        return k < n ? conic_at(a, m, bb, s.weight, k / n) : conic_at(a, m, bb, -s.weight, (2.0 * n - k) / n);
    };
    double area = 0, cx = 0, cy = 0;
    for (int i = 0; i < 2 * n; ++i) {
        gp_XY p = raw(i), q = raw(i + 1);
        double cross = p.X() * q.Y() - q.X() * p.Y();
        area += cross / 2;
        cx += (p.X() + q.X()) * cross / 6;
        cy += (p.Y() + q.Y()) * cross / 6;
    }
    const gp_XY centroid(cx / area, cy / area);
    const double cs = std::cos(turn), sn = std::sin(turn);
    auto at = [&](double k) {
        gp_XY r = raw(k) - centroid;
        return centroid + shift + gp_XY(cs * r.X() - sn * r.Y(), sn * r.X() + cs * r.Y());
    };
    // Heights into the round's side: below the plane and inside the cylinder for a cut, above
    // and outside for a boss.
    const double side = shape.boss ? -1 : 1;
    auto height = [&](int face, const gp_XY& q) {
        gp_Pnt x = space(q);
        return side * (face == 0 ? -gp_Vec(shape.n).Dot(gp_Vec(gp_Pnt(0, 0, shape.h), x))
                                 : shape.radius - std::hypot(x.X(), x.Y()));
    };
    auto least = [&](int face, double& where) {
        int best = 0;
        double lowest = height(face, at(0));
        for (int i = 1; i < 2 * n; ++i) {
            double here = height(face, at(i));
            if (here < lowest) lowest = here, best = i;
        }
        double lo = best - 1.0, hi = best + 1.0;
        for (int i = 0; i < 60; ++i) {
            double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (height(face, at(m1)) < height(face, at(m2))) hi = m2;
            else lo = m1;
        }
        where = 0.5 * (lo + hi);
        return height(face, at(where));
    };
    double where[2];
    for (int iteration = 0; iteration < 30 && !out.touching; ++iteration) {
        double r[2] = {least(0, where[0]), least(1, where[1])};
        if (std::abs(r[0]) + std::abs(r[1]) < 1e-13) {
            out.touching = true;
            break;
        }
        double jac[2][2];
        const double h = 1e-7;
        for (int j = 0; j < 2; ++j) {
            gp_XY kept = shift;
            shift += j ? gp_XY(0, h) : gp_XY(h, 0);
            double ignored;
            jac[0][j] = (least(0, ignored) - r[0]) / h;
            jac[1][j] = (least(1, ignored) - r[1]) / h;
            shift = kept;
        }
        double det = jac[0][0] * jac[1][1] - jac[0][1] * jac[1][0];
        shift -= gp_XY((r[0] * jac[1][1] - r[1] * jac[0][1]) / det, (jac[0][0] * r[1] - jac[1][0] * r[0]) / det);
    }
    if (!out.touching) return out;
    const gp_XY plane_contact = at(where[0]), cylinder_contact = at(where[1]);
    out.on_plane = space(plane_contact);
    out.on_cylinder = space(cylinder_contact);
    // The arc between the contacts facing the corner, one way round or the other.
    std::vector<gp_XY> arcs[2];
    double span = std::fmod(std::fmod(where[1] - where[0], 2.0 * n) + 2.0 * n, 2.0 * n);
    for (int i = 0; i <= 4000; ++i) {
        arcs[0].push_back(at(where[0] + span * i / 4000));
        arcs[1].push_back(at(where[0] - (2.0 * n - span) * i / 4000));
    }
    const std::vector<gp_XY>& near = arcs[0][2000].Modulus() < arcs[1][2000].Modulus() ? arcs[0] : arcs[1];
    for (size_t i = 0; i < near.size(); i += 250) out.arc.push_back(space(near[i]));
    std::vector<gp_XY> ring{gp_XY(0, 0)};
    for (const gp_XY& q : near) ring.push_back(q);
    // Back along the cylinder's trace: points of the chord pulled onto it.
    for (int i = 1; i < 1000; ++i) {
        gp_XY q = cylinder_contact * (1 - i / 1000.0);
        for (int k = 0; k < 20; ++k) {
            const double h = 1e-6;
            double here = height(1, q);
            gp_XY grad((height(1, q + gp_XY(h, 0)) - height(1, q - gp_XY(h, 0))) / (2 * h),
                       (height(1, q + gp_XY(0, h)) - height(1, q - gp_XY(0, h))) / (2 * h));
            q -= grad * (here / grad.SquareModulus());
            if (std::abs(here) < 1e-14) break;
        }
        ring.push_back(q);
    }
    out.s.ring = std::move(ring);
    return out;
}

// A cylinder cut aslant, its closed edge's section turned, worked out at each station in the
// plane square to the edge: the turned section's region summed by polygon, its area and first
// moment carried round the edge. So too the top edge of a closed spline profile elevated.
TEST_F(Blends, ConicRoundsWithATurnedSectionRoundAClosedCurvedEdgeHaveItsSections) {
    struct Case {
        const char* name;
        Aslant shape;
        double on_plane, on_cylinder, turn;
    } cases[] = {
        {"cylinder cut aslant, turned", {gp_Dir(-0.3, -0.2, 1), 20, 10, false}, 2, 1, 0.3},
        {"cylinder cut aslant, turned back", {gp_Dir(0.4, 0, 1), 20, 10, false}, 1.5, 0.9, -0.4},
        {"B-spline cylinder cut aslant, turned", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, true}, 2, 1, 0.3},
        {"B-spline cylinder cut aslant, turned back", {gp_Dir(0.25, 0.3, 1), 20, 8, false, true}, 1, 1.8, -0.35},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.shape.make());
        number_faces(b);
        bool plane_first = false;
        EDGE* e = aslant_edge(b, c.shape, plane_first);
        ASSERT_TRUE(e) << c.name;
        double d1 = plane_first ? c.on_plane : c.on_cylinder, d2 = plane_first ? c.on_cylinder : c.on_plane;
        // The turned section at an angle round the axis, its area and first moment in the
        // section's axes.
        struct Turned {
            TurnedAslantSection t;
            double area = 0, moment = 0;
        };
        auto turned = [&](double angle) {
            Turned out;
            gp_XY shift(0, 0);
            out.t = turned_aslant_section(c.shape, angle, c.on_plane, c.on_cylinder, c.turn, plane_first, shift);
            EXPECT_TRUE(out.t.touching) << c.name << " at " << angle;
            const std::vector<gp_XY>& ring = out.t.s.ring;
            double area = 0, mx = 0;
            for (size_t i = 0; i < ring.size(); ++i) {
                const gp_XY &p = ring[i], &q = ring[(i + 1) % ring.size()];
                double cross = p.X() * q.Y() - q.X() * p.Y();
                area += cross / 2;
                mx += (p.X() + q.X()) * cross / 6;
            }
            out.area = std::abs(area);
            out.moment = area < 0 ? -mx : mx;
            return out;
        };
        double before = exact_volume(b);
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(d1, d2, d1, d2, c.turn, c.turn, 1)))) << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        const int n = 360;
        double expected = 0;
        for (int i = 0; i < n; ++i) {
            Turned t = turned(2 * M_PI * (i + 0.5) / n);
            expected += (t.area - t.t.s.curvature * t.moment) * t.t.s.speed * 2 * M_PI / n;
        }
        double removed = before - exact_volume(b);
        EXPECT_NEAR(removed, expected, 2e-6 * expected) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, expected, removed - expected);
        // The round's face, every other face keeping its mark: at twelve stations the turned arc
        // and its contacts on it, the unturned section off it.
        int ends = 0;
        TopoDS_Face round = round_face_checking_marks(b, c.shape, c.name, ends);
        EXPECT_EQ(ends, 0) << c.name;
        ASSERT_FALSE(round.IsNull()) << c.name;
        auto off = [&](const gp_Pnt& q) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), round);
            return d.IsDone() ? d.Value() : 1e9;
        };
        double worst = 0;
        for (int i = 0; i < 12; ++i) {
            const TurnedAslantSection t = turned(0.1 + 2 * M_PI * i / 12).t;
            const AslantSection& s = t.s;
            worst = std::max({worst, off(t.on_plane), off(t.on_cylinder)});
            for (const gp_Pnt& q : t.arc) worst = std::max(worst, off(q));
            double unturned = 0;
            for (double k : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                double w0 = (1 - k) * (1 - k), w1 = 2 * s.weight * k * (1 - k), w2 = k * k;
                unturned = std::max(unturned, off(gp_Pnt((w0 * s.a.XYZ() + w1 * s.apex.XYZ() + w2 * s.b.XYZ()) / (w0 + w1 + w2))));
            }
            EXPECT_GT(unturned, 1e-3) << c.name;
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: section off the turned arc by %.2e\n", c.name, worst);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
    // The top edge of a closed spline profile elevated: in the plane square to the edge both
    // traces are straight and meet at a right angle, so every station's section is the turned
    // one of the corner (the test's own, by sampling), the volume its area less the profile's
    // curvature times its first moment about the side, carried round the spline.
    struct Top {
        const char* name;
        double top, side, turn;  // set-backs on the top, down the side; the turn
    } tops[] = {
        {"closed spline profile's top, turned", 1.5, 0.8, 0.3},
        {"closed spline profile's top, turned back", 0.9, 1.4, -0.4},
        {"closed spline profile's top, turned a little", 1.3, 0.7, 0.1},
        {"closed spline profile's top, turned far", 1.0, 1.6, 0.6},
        {"closed spline profile's top, turned as timed", 0.8, 1.5, 0.4},
    };
    Handle(Geom_BSplineCurve) spline = closed_profile_spline();
    const double u0 = spline->FirstParameter(), u1 = spline->LastParameter();
    for (const Top& c : tops) {
        BODY* b = kit::make_registered_body(closed_spline_block());
        number_faces(b);
        const Gathered g = gather(b);
        EDGE* e = top_spline_edge(b);
        ASSERT_TRUE(e) << c.name;
        const auto [first, second] = faces_in_order(e, g);
        ASSERT_GT(first, 0) << c.name;
        const bool top_first =
            BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(g.faces[first - 1]))).GetType() == GeomAbs_Plane;
        const double s1 = top_first ? c.top : c.side, s2 = top_first ? c.side : c.top;
        const TopCornerSection t = turned_in_top_corner(s1, s2, c.turn, top_first);
        EXPECT_GT(std::abs(t.on_top - c.top) + std::abs(t.on_side - c.side), 1e-2) << c.name;
        TopoDS_Shape original = kit::shape_of(b);
        // The profile's point, inward normal and curvature toward it; which side is in, found once.
        double flip = 1;
        auto frame = [&](double u, gp_Pnt& p, gp_Vec& inward, double& k, double& speed) {
            GeomLProp_CLProps props(spline, u, 2, 1e-12);
            p = props.Value();
            gp_Vec d1 = props.D1(), d2 = props.D2();
            speed = d1.Magnitude();
            inward = flip * gp_Vec(0, 0, 1).Crossed(d1).Normalized();
            k = flip * d1.Crossed(d2).Z() / std::pow(speed, 3);
        };
        {
            gp_Pnt p;
            gp_Vec inward;
            double k, speed;
            frame(u0, p, inward, k, speed);
            BRepClass3d_SolidClassifier in(original, p.Translated(0.01 * inward + gp_Vec(0, 0, 5)), 1e-9);
            if (in.State() != TopAbs_IN) flip = -1;
        }
        double expected = 0;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            gp_Pnt p;
            gp_Vec inward;
            double k, speed;
            frame(u0 + (u1 - u0) * (i + 0.5) / n, p, inward, k, speed);
            expected += (t.area - k * t.moment) * speed * (u1 - u0) / n;
        }
        const double before = z_flux_volume(original);
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(s1, s2, s1, s2, c.turn, c.turn, 1)))) << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        const double removed = before - z_flux_volume(kit::shape_of(b));
        EXPECT_NEAR(removed, expected, 1e-7 * expected) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, expected, removed - expected);
        // The top, the side and the round's face; every face but the round's keeps its mark.
        const auto [round, own, marks, unmarked] = round_and_sides(b, first, second);
        EXPECT_EQ(unmarked, 1u) << c.name;
        EXPECT_EQ(gather(b).faces.count(), g.faces.count() + 1) << c.name;
        ASSERT_FALSE(round.IsNull() || own[0].IsNull() || own[1].IsNull()) << c.name;
        const TopoDS_Shape& top = own[top_first ? 0 : 1];
        const TopoDS_Shape& side = own[top_first ? 1 : 0];
        auto off = [](const gp_Pnt& q, const TopoDS_Shape& f) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), f);
            return d.IsDone() ? d.Value() : 1e9;
        };
        // At 12 stations the contacts on their faces and the round's, the turned arc on the
        // round, the unturned quarter conic off it.
        double worst = 0;
        for (int j = 0; j < 12; ++j) {
            gp_Pnt p;
            gp_Vec inward;
            double k, speed;
            frame(u0 + (u1 - u0) * (j + 0.3) / 12, p, inward, k, speed);
            const gp_Pnt corner = p.Translated(gp_Vec(0, 0, 10));
            auto at = [&](const gp_XY& q) { return corner.Translated(q.X() * inward - q.Y() * gp_Vec(0, 0, 1)); };
            const gp_Pnt a = at(gp_XY(t.on_top, 0)), bb = at(gp_XY(0, t.on_side));
            worst = std::max({worst, off(a, top), off(bb, side), off(a, round), off(bb, round)});
            for (std::size_t q = 0; q < t.arc.size(); q += 1000) worst = std::max(worst, off(at(t.arc[q]), round));
            double unturned = 0;
            for (double v : {0.25, 0.5, 0.75}) {
                const double w = std::sqrt(0.5), k0 = (1 - v) * (1 - v), k1 = 2 * w * v * (1 - v), k2 = v * v;
                unturned = std::max(unturned, off(at(gp_XY(k0 * c.top, k2 * c.side) / (k0 + k1 + k2)), round));
            }
            EXPECT_GT(unturned, 1e-3) << c.name;
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: section off the turned arc by %.2e\n", c.name, worst);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

// Open curved edges between a plane and a cylinder with the section turned, its turn constant
// or changing linearly in arc length from the edge's start to its end (and carried on so past
// its ends): the round runs past the ends and the wall, flat or curved, cuts it; each section
// the test's own turned one of its station.
TEST_F(Blends, ConicRoundsWithATurnedSectionAlongAnOpenCurvedEdgeHaveItsSections) {
    struct Case {
        const char* name;
        Aslant shape;
        double on_plane[2], on_cylinder[2], turn[2];
    } cases[] = {
        {"half cut aslant ending on a flat wall, turned", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true},
         {2, 2}, {1, 1}, {0.3, 0.3}},
        {"half cut aslant ending on a flat wall, a turn changing", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true},
         {1.5, 1.5}, {1.2, 1.2}, {0.4, -0.2}},
        {"half cut aslant ending on a flat wall, a turn rising", {gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true},
         {2, 2}, {1, 1}, {0.2, 0.5}},
        {"cut aslant ending on a curved wall, a turn changing",
         {gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true, 30, gp_Ax1(gp_Pnt(0, 29, 0), gp::DZ())}, {1.5, 2},
         {1, 1.2}, {-0.3, 0.2}},
        {"half a boss on an inclined plate, turned", {gp_Dir(0.2, -0.25, 1), 0, 4, true, false, true}, {1, 1},
         {2, 2}, {0.3, 0.3}},
        {"half a boss on an inclined plate, a turn changing", {gp_Dir(0.2, -0.25, 1), 0, 4, true, false, true},
         {1.5, 1.5}, {1, 1}, {-0.4, 0.1}},
        {"a boss ending on a curved wall, turned",
         {gp_Dir(0.2, -0.25, 1), 0, 4, true, false, true, 12.5, gp_Ax1(gp_Pnt(0, 12, 0), gp::DZ())}, {1, 1},
         {1.5, 1.5}, {-0.35, -0.35}},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.shape.make());
        number_faces(b);
        // The laws run from the edge's first vertex, at one of the ends' angles round the axis.
        const OpenAslantEdge open = open_aslant_edge(b, c.shape);
        ASSERT_TRUE(open.edge) << c.name;
        EDGE* e = open.edge;
        const bool plane_first = open.plane_first;
        const double lo = open.lo, hi = open.hi;
        const double *s1 = plane_first ? c.on_plane : c.on_cylinder, *s2 = plane_first ? c.on_cylinder : c.on_plane;
        auto law = [&](const double (&v)[2], double angle) {
            return v[0] + open.arc(angle) / open.length * (v[1] - v[0]);
        };
        gp_XY shift(0, 0);
        auto section = [&](double angle) {
            return turned_aslant_section(c.shape, angle, law(c.on_plane, angle), law(c.on_cylinder, angle),
                                         law(c.turn, angle), plane_first, shift);
        };
        // The volume: each section's part on the body's side of the wall carried along its
        // path, over the edge and past its ends, by Simpson's rule halving each span until its
        // two halves agree with it (the wall cuts the sections in narrow bands by the ends).
        auto measure = [&](double angle) {
            TurnedAslantSection t = section(angle);
            EXPECT_TRUE(t.touching) << c.name << " at " << angle;
            auto [area, moment] = aslant_part_above_wall(t.s, c.shape);
            return (area - t.s.curvature * moment) * t.s.speed;
        };
        double estimate = 0;
        std::function<double(double, double, double, double, double, double, double, int)> simpson =
            [&](double a0, double a1, double f0, double fm, double f1, double whole, double tolerance, int depth) {
                double m = 0.5 * (a0 + a1), l = 0.5 * (a0 + m), r = 0.5 * (m + a1);
                double fl = measure(l), fr = measure(r);
                double left = (m - a0) / 6 * (f0 + 4 * fl + fm), right = (a1 - m) / 6 * (fm + 4 * fr + f1);
                if (depth >= 14 || std::abs(left + right - whole) < 15 * tolerance) {
                    estimate += std::abs(left + right - whole) / 15;
                    return left + right + (left + right - whole) / 15;
                }
                return simpson(a0, m, f0, fl, fm, left, tolerance / 2, depth + 1) +
                       simpson(m, a1, fm, fr, f1, right, tolerance / 2, depth + 1);
            };
        double expected = 0;
        for (auto [a0, a1] : {std::pair{lo - 0.5, lo + 0.5}, {lo + 0.5, hi - 0.5}, {hi - 0.5, hi + 0.5}}) {
            // From the piece's start, each Newton's method starting from the last station's move.
            shift = gp_XY(0, 0);
            // Eight spans first, not to step over a band.
            const int spans = 8;
            double f[spans + 1];
            for (int i = 0; i <= spans; ++i) f[i] = measure(a0 + (a1 - a0) * i / spans);
            for (int i = 0; i < spans; i += 2) {
                double x0 = a0 + (a1 - a0) * i / spans, x1 = a0 + (a1 - a0) * (i + 2) / spans;
                expected += simpson(x0, x1, f[i], f[i + 1], f[i + 2], (x1 - x0) / 6 * (f[i] + 4 * f[i + 1] + f[i + 2]),
                                    1e-8, 0);
            }
        }
        EXPECT_LT(estimate, 1e-7 * expected) << c.name;
        double before = exact_volume(b);
        std::size_t numbered = gather(b).faces.count();
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(s1[0], s2[0], s1[1], s2[1], c.turn[0], c.turn[1], 1))))
            << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        double change = (exact_volume(b) - before) * (c.shape.boss ? 1 : -1);
        EXPECT_NEAR(change, expected, 2e-6 * expected) << c.name;
        std::printf("%s: volume %.9g, sections %.9g, error %.2e\n", c.name, change, expected, change - expected);
        // The round's face, every other face keeping its mark (a filling's ends faces of their
        // own on the wall); the plane's and the cylinder's faces.
        int ends = 0;
        TopoDS_Face round = round_face_checking_marks(b, c.shape, c.name, ends);
        ASSERT_FALSE(round.IsNull()) << c.name;
        EXPECT_EQ(ends, c.shape.boss ? 2 : 0) << c.name;
        EXPECT_EQ(std::size_t(gather(b).faces.count()), numbered + 1 + ends) << c.name;
        TopoDS_Compound own[2];
        BRep_Builder builder;
        for (TopoDS_Compound& x : own) builder.MakeCompound(x);
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next())
            if (int where = c.shape.on(TopoDS::Face(x.Current())); where == 1 || where == 2)
                builder.Add(own[where - 1], x.Current());
        auto off = [&](const gp_Pnt& q, const TopoDS_Shape& on) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), on);
            return d.IsDone() ? d.Value() : 1e9;
        };
        // At twelve stations along the edge the turned arc and its contacts on the round, the
        // contacts on their own faces; where the turn is large the unturned section off it.
        double worst = 0;
        for (int i = 0; i < 12; ++i) {
            double angle = lo + 0.1 + (hi - lo - 0.2) * i / 11;
            shift = gp_XY(0, 0);
            TurnedAslantSection t = section(angle);
            ASSERT_TRUE(t.touching) << c.name;
            for (const gp_Pnt& q : t.arc)
                if (c.shape.inside_wall(q) >= 0) worst = std::max(worst, off(q, round));
            // Past the wall, cut off.
            if (c.shape.inside_wall(t.on_plane) >= 0)
                worst = std::max({worst, off(t.on_plane, round), off(t.on_plane, own[0])});
            if (c.shape.inside_wall(t.on_cylinder) >= 0)
                worst = std::max({worst, off(t.on_cylinder, round), off(t.on_cylinder, own[1])});
            if (std::abs(law(c.turn, angle)) > 0.2) {
                double unturned = 0;
                for (double k : {0.25, 0.5, 0.75})
                    unturned = std::max(unturned, off(gp_Pnt(conic_at(t.s.a.XYZ(), t.s.apex.XYZ(), t.s.b.XYZ(),
                                                                      t.s.weight, k)),
                                                      round));
                EXPECT_GT(unturned, 1e-3) << c.name << " at " << angle;
            }
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: sections off the turned arcs by %.2e\n", c.name, worst);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
    // Refused, the body as it was: a turned section whose contact lies past its face, and one
    // turned so far along the edge that it reaches past the edge's centre of curvature (where
    // the sections would cross).
    struct Refused {
        const char* name;
        double on_plane, on_cylinder, turn[2];
    } refused[] = {
        {"a contact past the cylinder's face", 2, 40, {0.3, 0.3}},
        {"a contact past the plane's face", 25, 2, {0.3, 0.3}},
        {"a turn changing until the section folds", 1, 6, {0.2, 2.4}},
    };
    for (const Refused& c : refused) {
        Aslant half{gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true};
        BODY* b = kit::make_registered_body(half.make());
        number_faces(b);
        const OpenAslantEdge open = open_aslant_edge(b, half);
        ASSERT_TRUE(open.edge) << c.name;
        double d1 = open.plane_first ? c.on_plane : c.on_cylinder, d2 = open.plane_first ? c.on_cylinder : c.on_plane;
        ENTITY_LIST l = list_of({open.edge});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(d1, d2, d1, d2, c.turn[0], c.turn[1], 1)))) << c.name;
        State before = state_of(b);
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        EXPECT_EQ(o.error_number(), KIT_BLEND_TWO_SIDED) << c.name;
        EXPECT_STRNE(find_err_mess(o.error_number()), "") << c.name;
        EXPECT_TRUE(state_of(b) == before) << c.name;
        api_delent(b);
    }
}

TEST_F(Blends, ConicRoundsOfTwoClosedCurvedEdgesInOneCallHaveTheirVolume) {
    // A drum of radius 8 cut aslant at the top (the plane through (0, 0, 35)) and at the
    // bottom (through (0, 0, 5), outward normal (0.25, 0.1, -1)). Mirrored in z = 0 the bottom
    // edge is that of the cylinder cut aslant by the plane through (0, 0, -5) with normal
    // (0.25, 0.1, 1): each round's volume is worked out as the single cut's.
    const Aslant top{gp_Dir(-0.2, 0.3, 1), 35, 8, false}, bottom{gp_Dir(0.25, 0.1, 1), -5, 8, false};
    auto drum = [&] {
        TopoDS_Shape c = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -20), gp::DZ()), 8, 80).Shape();
        TopoDS_Face up = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 35), top.n), -60, 60, -60, 60).Face();
        TopoDS_Face down = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 5), gp_Dir(0.25, 0.1, -1)), -60, 60, -60, 60).Face();
        c = BRepAlgoAPI_Cut(c, BRepPrimAPI_MakeHalfSpace(up, gp_Pnt(0, 0, 100)).Solid()).Shape();
        return BRepAlgoAPI_Cut(c, BRepPrimAPI_MakeHalfSpace(down, gp_Pnt(0, 0, -100)).Solid()).Shape();
    };
    struct Case {
        const char* name;
        bool one_list;                      // both edges in one list with one law
        double plane[2], cylinder[2];       // set-backs at the top and the bottom edge
    } cases[] = {
        {"one list, one law", true, {2, 2}, {1, 1}},
        {"a law each", false, {2, 1.2}, {1, 1.8}},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(drum());
        number_faces(b);
        Gathered g = gather(b);
        // The two ellipses, the top one first, and whether each one's first face is its plane.
        std::vector<EDGE*> edges;
        std::vector<bool> plane_first;
        for (int i = 0; i < g.edges.count(); ++i) {
            const TopoDS_Edge& te = TopoDS::Edge(kit::shape_of(g.edges[i]));
            if (BRepAdaptor_Curve(te).GetType() == GeomAbs_Line || BRep_Tool::Degenerated(te)) continue;
            edges.push_back(static_cast<EDGE*>(g.edges[i]));
        }
        ASSERT_EQ(edges.size(), 2u) << c.name;
        auto height = [](EDGE* e) { return BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(e)))).Z(); };
        if (height(edges[0]) < height(edges[1])) std::swap(edges[0], edges[1]);
        for (EDGE* e : edges) {
            ENTITY_LIST faces;
            ASSERT_TRUE(done(api_get_faces(e, faces)));
            ENTITY* first = g.faces.lookup(faces[0]) < g.faces.lookup(faces[1]) ? faces[0] : faces[1];
            plane_first.push_back(BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(first))).GetType() == GeomAbs_Plane);
        }
        // One law for both: its values on each edge's first face, as the first edge has them.
        double plane[2] = {c.plane[0], c.plane[1]}, cylinder[2] = {c.cylinder[0], c.cylinder[1]};
        if (c.one_list && plane_first[0] != plane_first[1]) {
            std::swap(plane[1], cylinder[1]);
        }
        double before = exact_volume(b);
        for (int k = 0; k < (c.one_list ? 1 : 2); ++k) {
            ENTITY_LIST l = c.one_list ? list_of({edges[0], edges[1]}) : list_of({edges[k]});
            double d1 = plane_first[k] ? plane[k] : cylinder[k], d2 = plane_first[k] ? cylinder[k] : plane[k];
            ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(d1, d2, d1, d2, 0, 0, 1)))) << c.name;
        }
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        double expected = 0;
        for (int k = 0; k < 2; ++k)
            expected += round_volume<AslantSection>(
                720, [&](double u) { return aslant_section(k ? bottom : top, u, plane[k], cylinder[k]); });
        double change = before - exact_volume(b);
        EXPECT_NEAR(change, expected, 1e-6 * expected) << c.name;
        std::printf("%s: volume %.9g, sections %.9g, error %.2e\n", c.name, change, expected, change - expected);
        // Two faces of the rounds; the other faces keep their numbers. Twelve stations of each
        // edge's sections on them, mirrored back for the bottom.
        TopoDS_Compound rounds;
        BRep_Builder builder;
        builder.MakeCompound(rounds);
        int count = 0;
        Gathered after = gather(b);
        for (int i = 0; i < after.faces.count(); ++i) {
            TopoDS_Face f = TopoDS::Face(kit::shape_of(after.faces[i]));
            GeomAbs_SurfaceType type = BRepAdaptor_Surface(f).GetType();
            if (type != GeomAbs_Plane && type != GeomAbs_Cylinder) {
                builder.Add(rounds, f);
                ++count;
            } else
                EXPECT_NE(marks_of(after.faces[i]), "") << c.name << " face " << i;
        }
        EXPECT_EQ(count, 2) << c.name;
        double worst = 0;
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 12; ++i) {
                AslantSection s = aslant_section(k ? bottom : top, 0.2 + 2 * M_PI * i / 12, plane[k], cylinder[k]);
                for (double t : {0.0, 0.5, 1.0}) {
                    gp_XYZ q = conic_at(s.a.XYZ(), s.apex.XYZ(), s.b.XYZ(), s.weight, t);
                    if (k) q.SetZ(-q.Z());
                    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(gp_Pnt(q)).Vertex(), rounds);
                    ASSERT_TRUE(d.IsDone());
                    worst = std::max(worst, d.Value());
                }
            }
        EXPECT_LT(worst, 2e-5) << c.name;
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

TEST_F(Blends, CurvedConicRoundsBesideOtherBlendsAtAVertexKeepWhatBothKeep) {
    // The half cylinder (radius 5, height 10, the wall y = 0): a conic round of its top half
    // circle, and a kernel round or chamfer of the wall's top edge, which meets the circle at
    // both its ends. The body against the solid built directly: the half
    // cylinder less the conic's section turned half round the axis and the other blend's
    // section carried along its edge.
    struct Case {
        const char* name;
        bool ellipse;
        double on_plane, on_cylinder;  // the conic's set-backs
        bool chamfer;
        double size;
    } cases[] = {
        {"an ellipse and a round of the wall's top edge", true, 1, 1.5, false, 0.8},
        {"an ellipse and a chamfer of the wall's top edge", true, 1.5, 1, true, 0.8},
        {"a two-sided round and a chamfer of the wall's top edge", false, 0.6, 1.8, true, 1.2},
        {"a two-sided round and a round of the wall's top edge", false, 1.2, 0.7, false, 1.1},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(half_cylinder());
        number_faces(b);
        const TopoDS_Shape base = kit::shape_of(b);
        Gathered g = gather(b);
        EDGE *arc = nullptr, *other = nullptr;  // the half circle, the wall's top edge
        for (int i = 0; i < g.edges.count(); ++i) {
            BRepAdaptor_Curve cv(TopoDS::Edge(kit::shape_of(g.edges[i])));
            gp_Pnt p = cv.Value(0.5 * (cv.FirstParameter() + cv.LastParameter()));
            if (cv.GetType() == GeomAbs_Circle && p.Distance({0, 5, 10}) < 1e-9) arc = static_cast<EDGE*>(g.edges[i]);
            if (cv.GetType() == GeomAbs_Line && p.Distance({0, 0, 10}) < 1e-9)
                other = static_cast<EDGE*>(g.edges[i]);
        }
        ASSERT_TRUE(arc && other) << c.name;
        ENTITY_LIST faces;
        ASSERT_TRUE(done(api_get_faces(arc, faces)));
        ENTITY* first = g.faces.lookup(faces[0]) < g.faces.lookup(faces[1]) ? faces[0] : faces[1];
        bool plane_first = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(first))).GetType() == GeomAbs_Plane;
        double s1 = plane_first ? c.on_plane : c.on_cylinder, s2 = plane_first ? c.on_cylinder : c.on_plane;
        ENTITY_LIST l = list_of({arc});
        var_radius *r = c.ellipse ? var_rad_rot_ellipse(s1, s2, s1, s2, 0, 0, 1) : var_rad_two_ends(s1, s1),
                   *second = c.ellipse ? nullptr : var_rad_two_ends(s2, s2);
        ASSERT_TRUE(done(set_laws(l, r, second, arc))) << c.name;
        ENTITY_LIST k = list_of({other});
        if (c.chamfer) ASSERT_TRUE(done(api_set_const_chamfers(k, c.size, c.size))) << c.name;
        else ASSERT_TRUE(done(api_set_const_rounds(k, c.size))) << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        // The conic's section in the half plane y = 0, x > 0: from its contact on the top to its
        // contact on the side, its apex at the corner (a quarter ellipse's weight), turned by pi.
        const double w = std::sqrt(0.5);
        gp_Pnt corner(5, 0, 10), a(5 - c.on_plane, 0, 10), bb(5, 0, 10 - c.on_cylinder);
        TColgp_Array1OfPnt poles(1, 3);
        poles(1) = a, poles(2) = corner, poles(3) = bb;
        TColStd_Array1OfReal weights(1, 3);
        weights(1) = 1, weights(2) = w, weights(3) = 1;
        TColStd_Array1OfReal knots(1, 2);
        knots(1) = 0, knots(2) = 1;
        TColStd_Array1OfInteger mults(1, 2);
        mults(1) = mults(2) = 3;
        Handle(Geom_BSplineCurve) conic = new Geom_BSplineCurve(poles, weights, knots, mults, 2);
        BRepBuilderAPI_MakeWire section(BRepBuilderAPI_MakeEdge(corner, a).Edge(), BRepBuilderAPI_MakeEdge(conic).Edge(),
                                        BRepBuilderAPI_MakeEdge(bb, corner).Edge());
        TopoDS_Shape turned = BRepPrimAPI_MakeRevol(BRepBuilderAPI_MakeFace(section.Wire()).Face(), gp::OZ(), M_PI).Shape();
        // The other blend's section at its edge's corner, carried past both ends.
        gp_Pnt at(-6, 0, 10);
        gp_Vec u(0, 0, -1), v(0, 1, 0), along(12, 0, 0);
        TopoDS_Wire tw;
        if (c.chamfer) {
            tw = BRepBuilderAPI_MakePolygon(at, at.Translated(c.size * u), at.Translated(c.size * v), Standard_True).Wire();
        } else {
            gp_Pnt p = at.Translated(c.size * u), q = at.Translated(c.size * v);
            gp_Pnt mid = at.Translated((1 - 1 / std::sqrt(2.0)) * c.size * (u + v));
            tw = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(at, p).Edge(),
                                         BRepBuilderAPI_MakeEdge(GC_MakeArcOfCircle(p, mid, q).Value()).Edge(),
                                         BRepBuilderAPI_MakeEdge(q, at).Edge())
                     .Wire();
        }
        TopoDS_Shape carried = BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(tw).Face(), along).Shape();
        TopoDS_Shape direct = BRepAlgoAPI_Cut(BRepAlgoAPI_Cut(base, turned).Shape(), carried).Shape();
        GProp_GProps dp;
        BRepGProp::VolumeProperties(direct, dp, 1e-12);
        expect_same_solid(b, direct, dp.Mass(), c.name);
        // The conic's set-backs half way round: on the top and down the side.
        Bnd_Box f = blend_face_near(b, gp_Pnt(0, 5, 10));
        ASSERT_FALSE(f.IsVoid()) << c.name;
        double x0, y0, z0, x1, y1, z1;
        f.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_NEAR(10 - z0, c.on_cylinder, 1e-6) << c.name;
        EXPECT_NEAR(to_face_boundary(b, gp_Pnt(0, 5, 10), gp_Vec(0, -1, 0), 10), c.on_plane, 1e-6) << c.name;
        // Every face of the half cylinder keeps its number (on each piece where a blend parts it),
        // the blends' faces none.
        std::set<std::string> numbers;
        int blank = 0;
        Gathered after = gather(b);
        for (int i = 0; i < after.faces.count(); ++i) {
            std::string m = marks_of(after.faces[i]);
            if (m.empty()) ++blank;
            else numbers.insert(m);
        }
        EXPECT_EQ(numbers.size(), std::size_t(g.faces.count())) << c.name;
        EXPECT_EQ(blank, 2) << c.name;
        std::printf("%s: volume %.9f for %.9f\n", c.name, exact_volume(b), dp.Mass());
        api_delent(b);
    }
}

TEST_F(Blends, ConicFillsRunRoundTheFootOfARoundedBoss) {
    // A plate 20 x 20 x 2 with a boss 10 x 10 x 5 on it at (5, 5), its vertical edges rounded 2:
    // the boss's foot is a closed concave chain of lines 6 long and quarter arcs, the rounded
    // box's top chain moved. Elliptic and two-sided fillings of a run of it, each edge's
    // filling ending in its section planes, the pieces meeting edge to edge. Measured: validity,
    // the volume (each section carried along a line, round an arc's axis at its centroid's
    // distance), the set-back on the plate at 12 stations and the quarter ellipse there, the
    // tangency along the fillings and across their smooth vertices, the faces' numbers, a save.
    const double quarter = 1 - M_PI / 4, k_centroid = (10 - 3 * M_PI) / (12 - 3 * M_PI);
    const double q = box_quarter, tb = box_chain_length;
    const struct {
        const char* name;
        Section kind;
        double d1, d2;
        double from, to;  // by the chain's arc length from (7, 5, 2) running +x
    } cases[] = {
        {"an elliptic filling round the whole foot", Section::ellipse, 1, 0.5, 0, tb},
        {"a two-sided filling round the whole foot", Section::two_sided, 0.6, 1.2, 0, tb},
        {"an elliptic filling of a line and the arcs beside it", Section::ellipse, 0.8, 1.3, -M_PI, 6 + M_PI},
    };
    auto at = [](double s, gp_Vec& out) {
        gp_Vec in;
        gp_Pnt p = box_chain_at(s, in).Translated(gp_Vec(5, 5, -8));
        out = -in;
        return p;
    };
    for (const auto& c : cases) {
        TopoDS_Shape boss = BRepPrimAPI_MakeBox(gp_Pnt(5, 5, 2), 10, 10, 5).Shape();
        BRepFilletAPI_MakeFillet round(boss);
        for (TopExp_Explorer x(boss, TopAbs_EDGE); x.More(); x.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(x.Current());
            if (std::abs(BRep_Tool::Pnt(TopExp::FirstVertex(e)).Z() - BRep_Tool::Pnt(TopExp::LastVertex(e)).Z()) > 1)
                round.Add(2, e);
        }
        BRepAlgoAPI_Fuse fuse(BRepPrimAPI_MakeBox(20, 20, 2).Shape(), round.Shape());
        fuse.SimplifyResult();
        BODY* b = kit::make_registered_body(fuse.Shape());
        const double base = exact_volume(b);
        std::set<std::string> numbers_before;
        {
            Gathered g = gather(b);
            for (int i = 0; i < g.faces.count(); ++i)
                if (!marks_of(g.faces[i]).empty()) numbers_before.insert(marks_of(g.faces[i]));
        }
        ENTITY_LIST seq, edges = gather(b).edges, l;
        gp_Vec out;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_through(edges, at(3, out)), seq))) << c.name;
        ASSERT_EQ(seq.count(), 8) << c.name;
        // The edges of the run, by their middles; each line's and arc's part of the volume.
        double added = 0, top = -1;
        std::vector<std::pair<double, double>> run;  // the run's edges by arc length
        for (int k = 0; k < 8; ++k)
            for (double shift : {-tb, 0.0}) {
                double s0 = (k / 2) * q + (k % 2) * 6 + shift, s1 = s0 + (k % 2 ? M_PI : 6);
                if (s0 >= c.from - 1e-9 && s1 <= c.to + 1e-9) run.emplace_back(s0, s1);
            }
        std::sort(run.begin(), run.end());
        for (auto [s0, s1] : run) {
            EDGE* e = edge_through(seq, at(0.5 * (s0 + s1), out));
            ASSERT_TRUE(e) << c.name << " at " << s0;
            l.add(e);
        }
        ASSERT_EQ(l.count(), static_cast<int>(run.size())) << c.name;
        if (c.kind == Section::ellipse)
            ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(c.d1, c.d2, c.d1, c.d2, 0, 0, 1)))) << c.name;
        else
            ASSERT_TRUE(done(set_laws(l, var_rad_two_ends(c.d1, c.d1), var_rad_two_ends(c.d2, c.d2)))) << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        // The set-back on the plate, one of the two; the other up the boss.
        top = to_face_boundary(b, at(0.5 * (run[0].first + run[0].second), out), out, 2);
        EXPECT_TRUE(std::abs(top - c.d1) < 1e-6 || std::abs(top - c.d2) < 1e-6) << c.name << ": " << top;
        const double up = c.d1 * c.d2 / top, area = quarter * c.d1 * c.d2;
        for (auto [s0, s1] : run)
            added += s1 - s0 > 5 ? area * (s1 - s0) : area * M_PI / 2 * (2 + k_centroid * top);
        EXPECT_NEAR(exact_volume(b) - base, added, 1e-7 * added) << c.name;
        // Twelve stations along the run: the set-back on the plate, the quarter ellipse.
        double worst = 0, section_error = 0;
        for (int k = 0; k < 12; ++k) {
            double s = c.from + (k + 0.5) / 12 * (c.to - c.from);
            for (auto [s0, s1] : run)
                if (std::abs(s - s0) < 0.05 || std::abs(s - s1) < 0.05) s += 0.1;
            gp_Pnt p = at(s, out);
            double t = to_face_boundary(b, p, out, 2);
            EXPECT_NEAR(t, top, 1e-6) << c.name << ", station " << k;
            worst = std::max(worst, std::abs(t - top));
            for (double phi : {M_PI / 8, M_PI / 4, 3 * M_PI / 8}) {
                gp_Pnt x = p.Translated(top * (1 - std::cos(phi)) * out + gp_Vec(0, 0, up * (1 - std::sin(phi))));
                BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(x).Vertex(), kit::shape_of(b));
                ASSERT_TRUE(d.IsDone()) << c.name;
                EXPECT_LT(d.Value(), 1e-6) << c.name << ", section at " << s;
                section_error = std::max(section_error, d.Value());
            }
        }
        // Tangency where the fillings meet the plate, the boss and each other.
        TopTools_IndexedDataMapOfShapeListOfShape ef;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(b), TopAbs_EDGE, TopAbs_FACE, ef);
        double crease = 0;
        int contacts = 0, seams = 0;
        for (int i = 1; i <= ef.Extent(); ++i) {
            if (ef(i).Extent() != 2) continue;
            TopoDS_Face two[2] = {TopoDS::Face(ef(i).First()), TopoDS::Face(ef(i).Last())};
            int made = 0;
            for (const TopoDS_Face& f : two) {
                BRepAdaptor_Surface sf(f);
                made += sf.GetType() != GeomAbs_Plane &&
                        !(sf.GetType() == GeomAbs_Cylinder && std::abs(sf.Cylinder().Radius() - 2) < 1e-9);
            }
            const TopoDS_Edge& e = TopoDS::Edge(ef.FindKey(i));
            if (!made || BRep_Tool::Degenerated(e)) continue;
            double angle = crease_along(e, two);
            if (angle > 0.1) continue;  // a filling's end in its section plane
            crease = std::max(crease, angle);
            ++contacts;
            seams += made == 2;
        }
        EXPECT_EQ(contacts, 2 * l.count() + seams) << c.name;
        EXPECT_EQ(seams, l.count() - (c.to - c.from < tb - 1e-9)) << c.name;
        EXPECT_LT(crease, 1e-6) << c.name;
        std::set<std::string> numbered;
        Gathered after = gather(b);
        for (int i = 0; i < after.faces.count(); ++i)
            if (!marks_of(after.faces[i]).empty()) numbered.insert(marks_of(after.faces[i]));
        for (const std::string& m : numbers_before) EXPECT_TRUE(numbered.count(m)) << c.name << ": " << m;
        expect_read_back_whole(b, c.name);
        std::printf("%s: added %.9f for %.9f, set-backs %.2e off, sections %.2e off, crease %.2e over %d\n", c.name,
                    exact_volume(b) - base, added, worst, section_error, crease, contacts);
        api_delent(b);
    }
}

}  // namespace
