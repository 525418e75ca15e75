// Entity-pair rounds from edges of any curve, closed or open, on every kind of face, and fills
// that stop at ends: volumes by independent integration, refusals leaving the body.
#include "kit_blend_measures.h"

namespace {

// The same solid with each face on a sphere or a torus put on the surface of revolution of its
// meridian circle, of the same parameters.
TopoDS_Shape on_turned_forms(const TopoDS_Shape& shape) {
    BRepBuilderAPI_Copy copy(shape);
    const TopoDS_Shape out = copy.Shape();
    std::vector<std::pair<Handle(Geom_Surface), Handle(Geom_Surface)>> done;  // each surface and its form
    for (TopExp_Explorer x(out, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face f = TopoDS::Face(x.Current());
        TopLoc_Location where;
        const Handle(Geom_Surface) s = BRep_Tool::Surface(f, where);
        Handle(Geom_Surface) form;
        for (const auto& [was, is] : done)
            if (was == s) form = is;
        if (form.IsNull() && !(form = kit::turned_form(s)).IsNull()) done.emplace_back(s, form);
        if (!form.IsNull()) kit::put_on(f, form);
    }
    return out;
}

// The same, the two cut with their sphere and torus faces on those forms: the kernel's cut loses
// the body where a sweep touches a sphere along a line.
double volume_left_out_turned(const TopoDS_Shape& shape, BODY* b) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(BRepAlgoAPI_Cut(on_turned_forms(shape), on_turned_forms(kit::shape_of(b))).Shape(), p,
                                1e-12);
    return std::abs(p.Mass());
}

// The drum tilted so, its rim chamfered, less what lies at x < 0 over cut_from.
TopoDS_Shape half_drum(double tilt, double chamfer, double cut_from) {
    const double R = 10, H = 10;
    TopoDS_Shape d = tilted_drum(R, -2 * H, H, tilted_up(tilt));
    TopoDS_Edge rim;
    for (TopExp_Explorer x(d, TopAbs_EDGE); x.More() && rim.IsNull(); x.Next())
        if (BRepAdaptor_Curve(TopoDS::Edge(x.Current())).GetType() == GeomAbs_Ellipse) rim = TopoDS::Edge(x.Current());
    if (rim.IsNull()) return TopoDS_Shape();
    BRepFilletAPI_MakeChamfer cut(d);
    cut.Add(chamfer, rim);
    cut.Build();
    if (!cut.IsDone()) return TopoDS_Shape();
    TopoDS_Shape side = BRepPrimAPI_MakeBox(gp_Pnt(-2 * R, -2 * R, cut_from), gp_Pnt(0, 2 * R, 3 * H)).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Cut(cut.Shape(), side).Shape()).Shape();
}

// A half drum's side and tilted top across their chamfer: the ball's path, an ellipse, leaves
// the body across the cut, and the round runs on past it. Against every ball of the radius
// inside the whole drum less the half cut away, over the whole body and either way round; the
// blend's faces measured against both surfaces.
TEST_F(Blends, PairRoundsOnOpenCurvedPathsRunPastTheBody) {
    const double R = 10, H = 10;
    struct Case {
        const char* name;
        double tilt, chamfer, cut_from, r;
    } cases[] = {
        {"a half drum, its lower body whole", 15, 0.5, 0, 2},
        {"a half drum cut over its whole height", 15, 0.5, -3 * H, 2},
        {"a half drum, a larger ball", 25, 0.8, -3 * H, 3},
    };
    for (const Case& c : cases) {
        TopoDS_Shape opened = opened_drum(c.tilt, c.r);
        ASSERT_FALSE(opened.IsNull()) << c.name;
        TopoDS_Shape direct =
            BRepAlgoAPI_Cut(opened, BRepPrimAPI_MakeBox(gp_Pnt(-2 * R, -2 * R, c.cut_from), gp_Pnt(0, 2 * R, 3 * H))
                                        .Shape())
                .Shape();
        TopoDS_Shape shape = half_drum(c.tilt, c.chamfer, c.cut_from);
        ASSERT_FALSE(shape.IsNull()) << c.name;
        BODY* b = kit::make_registered_body(shape);
        Handle(Geom_Surface) surfaces[2];
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(round_side_and_top(b, R, H, c.r, surfaces));
        double made = above_bottom(kit::shape_of(b)), expected = above_bottom(direct);
        EXPECT_NEAR(made, expected, 1e-7 * expected) << c.name;
        // What lies in one and not the other, and as a check of the measure, what the round
        // took.
        auto less = [&](const TopoDS_Shape& x, const TopoDS_Shape& y) {
            BRepAlgoAPI_Cut cut(x, y);
            EXPECT_TRUE(cut.IsDone() && !cut.HasErrors()) << c.name;
            return above_bottom(cut.Shape());
        };
        double apart[2] = {less(kit::shape_of(b), direct), less(direct, kit::shape_of(b))};
        EXPECT_LT(apart[0], 1e-7 * expected) << c.name;
        EXPECT_LT(apart[1], 1e-7 * expected) << c.name;
        EXPECT_NEAR(less(shape, kit::shape_of(b)), above_bottom(shape) - made, 1e-7 * expected) << c.name;
        EXPECT_GT(above_bottom(shape) - made, 1) << c.name;
        int blends = 0;
        double worst = round_faces_off(b, surfaces, c.r, blends);
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-8) << c.name;
        std::printf("%s: volume %.10g, directly %.10g, apart %.3g and %.3g, radius off by %.3g over %d faces\n",
                    c.name, made, expected, apart[0], apart[1], worst, blends);
        api_delent(b);
    }
}

// A block whose part x < 10 is cut down to a floor rising along z by the rise from y = 0 over
// its length of 20: the wall's top edge, at (10, 4), runs over the floor.
TopoDS_Shape rising_floor(double rise) {
    const double L = 20;
    TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, -10, 0), gp_Pnt(20, 4, L)).Shape();
    BRepBuilderAPI_MakePolygon poly(gp_Pnt(-1, 0, 0), gp_Pnt(-1, rise, L), gp_Pnt(-1, 10, L), gp_Pnt(-1, 10, 0),
                                    Standard_True);
    TopoDS_Shape notch =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face(), gp_Vec(11, 0, 0)).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Cut(block, notch).Shape()).Shape();
}

// The ball's centres over the rising floor at the radius and at the radius from the wall's top
// edge, by the angle about the edge from x.
struct RisingSpine {
    gp_Vec n;  // the floor's normal, out of the body
    double r;
    RisingSpine(double rise, double radius) : n(gp_Vec(0, 1, -rise / 20).Normalized()), r(radius) {}
    gp_Pnt at(double phi) const {
        double y = 4 + r * std::sin(phi);
        return gp_Pnt(10 + r * std::cos(phi), y, (r - n.Y() * y) / n.Z());
    }
    // The nearest of the centres clear of the wall and the top, a quarter about the edge.
    double distance(const gp_Pnt& p) const {
        double best = 1e300, at_best = 0;
        for (int k = 0; k <= 64; ++k) {
            double phi = M_PI / 2 * (1 + k / 64.0), d = p.Distance(at(phi));
            if (d < best) best = d, at_best = phi;
        }
        double lo = std::max(M_PI / 2, at_best - M_PI / 128), hi = std::min(M_PI, at_best + M_PI / 128);
        for (int k = 0; k < 60; ++k) {
            double m1 = lo + (hi - lo) * 0.382, m2 = lo + (hi - lo) * 0.618;
            (p.Distance(at(m1)) < p.Distance(at(m2)) ? hi : lo) = p.Distance(at(m1)) < p.Distance(at(m2)) ? m2 : m1;
        }
        return std::min(best, p.Distance(at(0.5 * (lo + hi))));
    }
};

// The fill by a ball of the radius between the rising floor and the wall's top edge, worked
// out apart: a point outside the block between its ends is filled when no ball of the radius
// clear of the block (the floor and the wall running on past the ends) holds it. The ball
// nearest such a point has its centre over the floor at the radius, on the tube about the
// edge, or on both. Where the block's far end is cut by a cylinder about x, through y = -3 and
// z = L - 40 of radius 40, only points in it count.
bool rising_filled(const RisingSpine& spine, const gp_Pnt& p, bool cylinder_end = false) {
    const double r = spine.r, L = 20;
    const gp_Vec& n = spine.n;
    const double x = p.X(), y = p.Y(), z = p.Z();
    double over = gp_Vec(p.XYZ()).Dot(n);
    if (over <= 0 || x > 10 || y > 4 + r || z < 0) return false;  // in the block, or past the fill
    if (cylinder_end && std::hypot(y + 3, z - (L - 40)) > 40) return false;
    double from_edge = std::hypot(x - 10, y - 4);
    // The centre over the floor under the point, clear of the edge.
    gp_Pnt c = p.Translated(n * (r - over));
    if (over <= 2 * r && std::hypot(c.X() - 10, c.Y() - 4) >= r && c.Y() >= 4) return false;
    // The centre on the tube about the edge through the point, clear of the floor.
    gp_Pnt t(10 + (x - 10) * r / from_edge, 4 + (y - 4) * r / from_edge, z);
    if (from_edge <= 2 * r && t.X() <= 10 && t.Y() >= 4 && gp_Vec(t.XYZ()).Dot(n) >= r) return false;
    return spine.distance(p) > r;
}

// The volume of that fill, summed over cells of a grid of slices, short of a plane across z at
// the end.
double rising_fill(double rise, double r, bool cylinder_end = false, double end = 20) {
    const double L = 20;
    const int slices = cylinder_end ? 80 : 40, across = 300;
    RisingSpine spine(rise, r);
    double volume = 0;
    for (int k = 0; k < slices; ++k) {
        double z = end * (k + 0.5) / slices, floor = rise * z / L;
        const double hx = 2 * r / across, hy = (4 + r - floor) / across;
        for (int i = 0; i < across; ++i)
            for (int j = 0; j < across; ++j) {
                gp_Pnt p(10 - 2 * r + (i + 0.5) * hx, floor + (j + 0.5) * hy, z);
                if (rising_filled(spine, p, cylinder_end)) volume += hx * hy * end / slices;
            }
    }
    return volume;
}

// An edge over a floor rising along it: the ball's centre runs on an elliptic arc that leaves
// the block across its end faces, and the fill stops at them. Against the fill worked out
// apart, ends included; the body as it was under the fill; the blend's faces at the radius
// from the ball's path.
TEST_F(Blends, PairFillsOnOpenCurvedPathsStopAtTheEnds) {
    const double L = 20, top = 4, wall = 10;
    struct Case {
        const char* name;
        double rise;
        gp_Pnt floor, help;
    } cases[] = {
        {"an edge over a floor rising by 1", 1, {5, 0.5, L / 2}, {6, 1.5, L / 2}},
        {"an edge over a floor rising by 3", 3, {5, 1.5, L / 2}, {6, 2.5, L / 2}},
    };
    const double r = 5;
    for (const Case& c : cases) {
        TopoDS_Shape shape = rising_floor(c.rise);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = edge_between(b, gp_Pnt(wall, top, 0), gp_Pnt(wall, top, L));
        ENTITY* second = face_through(b, c.floor);
        ASSERT_TRUE(first && second) << c.name;
        double before = exact_volume(b);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(c.help.X(), c.help.Y(), c.help.Z()), r)))
            << c.name;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        double added = exact_volume(b) - before, apart = rising_fill(c.rise, r);
        EXPECT_NEAR(added, apart, 2e-3 * apart) << c.name;
        EXPECT_GT(apart, 1) << c.name;
        // The same shape: random points about the edge in the body exactly where the block or
        // the fill worked out apart holds them, those near a boundary aside.
        RisingSpine oracle(c.rise, r);
        std::mt19937 random(4421);
        std::uniform_real_distribution<double> ux(wall - r - 0.5, wall + 0.5), uy(-0.5, top + 1.5), uz(0, L);
        int tried = 0, filled = 0, wrong = 0;
        for (int i = 0; i < 1500; ++i) {
            gp_Pnt p(ux(random), uy(random), uz(random));
            double over = gp_Vec(p.XYZ()).Dot(oracle.n);
            const double near = 1e-3;
            if (std::abs(over) < near || p.X() < near || std::abs(p.X() - wall) < near ||
                std::abs(p.Y() - top) < near || p.Z() < near || p.Z() > L - near ||
                std::abs(oracle.distance(p) - r) < near)
                continue;
            bool block = p.X() > wall ? p.Y() < top : over < 0;
            bool fill = rising_filled(oracle, p);
            BRepClass3d_SolidClassifier in(kit::shape_of(b), p, 1e-7);
            ++tried;
            filled += fill;
            wrong += (in.State() == TopAbs_IN) != (block || fill);
        }
        EXPECT_EQ(wrong, 0) << c.name << " of " << tried;
        EXPECT_GT(filled, 5) << c.name;
        std::printf("%s: %d of %d points placed as apart, %d of them filled\n", c.name, tried - wrong, tried,
                    filled);
        // Nothing of the block lost, nothing past its box.
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << c.name;
        Bnd_Box box;
        BRepBndLib::AddOptimal(kit::shape_of(b), box, false, false);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_GT(z0, -1e-5) << c.name;
        EXPECT_LT(z1, L + 1e-5) << c.name;
        EXPECT_LT(y1, top + 1e-5) << c.name;
        // Points of the new curved faces, at the radius from the ball's path.
        RisingSpine spine(c.rise, r);
        const auto [worst, blends] = off_the_spine(b, spine, r);
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-7) << c.name;
        std::printf("%s: volume added %.10g, worked out apart %.10g, radius off by %.3g over %d faces\n", c.name,
                    added, apart, worst, blends);
        api_delent(b);
    }
}

// Fills: the ball on the far side of a boss's top edge or of a bore's top edge from the material,
// the region the section's rectangle from the ball's centre to the wall.
TEST_F(Blends, PairFillsAboutCirclesNoWiderThanTheBall) {
    const double d1 = std::sqrt(24.0);
    const std::vector<std::pair<double, double>> thin = {{0, -10}, {30, -10}, {30, 0}, {4, 0}, {4, 4}, {0, 4}};
    const std::vector<std::pair<double, double>> pin = {{0, -10}, {30, -10}, {30, 0}, {5, 0}, {5, 2}, {0, 2}};
    auto bore = [](double a) {
        return std::vector<std::pair<double, double>>{{0, -10}, {30, -10}, {30, 2}, {a, 2}, {a, 0}, {0, 0}};
    };
    TurnedPair cases[] = {
        {"a boss narrower than the ball, its top edge to the plate", thin, {4, 4}, {20, 0, 0}, 5, {4 + d1, 5},
         rectangle(4, 0, 4 + d1, 4)},
        {"a boss as wide as the ball, its top edge to the plate", pin, {5, 2}, {20, 0, 0}, 5, {9, 5}, rectangle(5, 0, 9, 2)},
        {"a quarter boss narrower than the ball", thin, {4, 4}, {20, 0, 0}, 5, {4 + d1, 5}, rectangle(4, 0, 4 + d1, 4),
         M_PI / 2},
        {"a bore's top edge to its floor, the ball's circle narrower", bore(7.5), {7.5, 2}, {2, 0, 0}, 5, {3.5, 5},
         rectangle(3.5, 0, 7.5, 2)},
        {"a bore's top edge to its floor, the ball's circle as wide", bore(9), {9, 2}, {2, 0, 0}, 5, {5, 5},
         rectangle(5, 0, 9, 2)},
        {"a bore's top edge to its floor, the ball's circle a little wider", bore(9.2), {9.2, 2}, {2, 0, 0}, 5,
         {5.2, 5}, rectangle(5.2, 0, 9.2, 2)},
        {"a quarter bore, the ball's circle narrower", bore(7.5), {7.5, 2}, {2, 0, 0}, 5, {3.5, 5},
         rectangle(3.5, 0, 7.5, 2), M_PI / 2},
    };
    for (const TurnedPair& c : cases) expect_turned_pair_blend(c, true);
}

// A boss over the closed profile, counter-clockwise in z = 0, from z = -5 up to its top edge at
// z = 4, on the plate 60 square under z = 0.
TopoDS_Shape boss_over(const Handle(Geom_Curve)& profile, bool free_form = false) {
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 0)).Shape();
    if (free_form) plate = BRepBuilderAPI_NurbsConvert(plate).Shape();
    TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(profile).Edge()).Wire();
    TopoDS_Face base = BRepBuilderAPI_MakeFace(wire, Standard_True).Face();
    gp_Trsf down;
    down.SetTranslation(gp_Vec(0, 0, -5));
    TopoDS_Shape boss = BRepPrimAPI_MakePrism(BRepBuilderAPI_Transform(base, down).Shape(), gp_Vec(0, 0, 9)).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(plate, boss).Shape()).Shape();
}

// The same boss taller, cut down by a block over it whose bottom is the plane through (0, 0, 4)
// with the normal given, or by a drum of radius 200 about the line y = 0, z = 204 instead, its
// faces B-spline surfaces where free_form: the kernel gives its top edge as the wall's section,
// a closed B-spline that is not periodic.
TopoDS_Shape boss_cut_over(const Handle(Geom_Curve)& profile, const gp_Dir& top = gp::DZ(), bool drum = false,
                           bool free_form = false) {
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 0)).Shape();
    TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(profile).Edge()).Wire();
    TopoDS_Face base = BRepBuilderAPI_MakeFace(wire, Standard_True).Face();
    gp_Trsf down;
    down.SetTranslation(gp_Vec(0, 0, -5));
    TopoDS_Shape boss = BRepPrimAPI_MakePrism(BRepBuilderAPI_Transform(base, down).Shape(), gp_Vec(0, 0, 14)).Shape();
    TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, 4), gp_Pnt(30, 30, 20)).Shape();
    if (drum) {
        block = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-30, 0, 204), gp::DX()), 200, 60).Shape();
        if (free_form) block = BRepBuilderAPI_NurbsConvert(block).Shape();
    } else if (!top.IsParallel(gp::DZ(), 1e-12)) {
        gp_Trsf turn;
        turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 4), gp::DZ().Crossed(top)), gp::DZ().Angle(top));
        block = BRepBuilderAPI_Transform(block, turn).Shape();
    }
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(plate, BRepAlgoAPI_Cut(boss, block).Shape()).Shape()).Shape();
}

// The ball's centres over the plate at the radius and at the radius from the boss's top edge:
// the profile's offset out by the reach, at z = r.
struct OffsetSpine {
    Handle(Geom_Curve) path;
    OffsetSpine(const Handle(Geom_Curve)& profile, double reach, double r) {
        gp_Trsf up;
        up.SetTranslation(gp_Vec(0, 0, r));
        path = new Geom_OffsetCurve(profile, reach, gp::DZ());
        path->Transform(up);
    }
    double distance(const gp_Pnt& p) const {
        GeomAPI_ProjectPointOnCurve near(p, path);
        return near.NbPoints() ? near.LowerDistance() : 1e300;
    }
};

// A periodic B-spline through 36 points of the lobed curve of radius a + b cos(n theta) about z.
Handle(Geom_Curve) lobed_spline(double a, double b, int n) {
    const int m = 36;
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, m);
    for (int i = 0; i < m; ++i) {
        double theta = 2 * M_PI * i / m, rho = a + b * std::cos(n * theta);
        points->SetValue(i + 1, gp_Pnt(rho * std::cos(theta), rho * std::sin(theta), 0));
    }
    GeomAPI_Interpolate fit(points, Standard_True, 1e-9);
    fit.Perform();
    return Handle(Geom_Curve)(fit.Curve());
}

// A boss over the closed profile standing on a drum of the radius about y, 60 long, its top
// edge at the height over the drum's top at z = radius: or, side -1, standing in a cup, on the
// bottom of the bore of the radius through a wall 15 thick, its top edge at the height over the
// bore's bottom.
TopoDS_Shape boss_on_drum(const Handle(Geom_Curve)& profile, double radius, int side, double height,
                          bool free_form = false) {
    const gp_Ax2 axis(gp_Pnt(0, -30, 0), gp::DY(), gp_Dir(0, 0, -side));  // the seam away from the boss
    TopoDS_Shape drum = BRepPrimAPI_MakeCylinder(axis, side > 0 ? radius : radius + 15, 60).Shape();
    if (side < 0) drum = BRepAlgoAPI_Cut(drum, BRepPrimAPI_MakeCylinder(axis, radius, 60).Shape()).Shape();
    if (free_form) drum = BRepBuilderAPI_NurbsConvert(drum).Shape();
    TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(profile).Edge()).Wire();
    TopoDS_Face base = BRepBuilderAPI_MakeFace(wire, Standard_True).Face();
    gp_Trsf down;
    down.SetTranslation(gp_Vec(0, 0, side > 0 ? radius - 15 : -radius - 10));
    TopoDS_Shape boss =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_Transform(base, down).Shape(), gp_Vec(0, 0, (side > 0 ? 15 : 10) + height))
            .Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(drum, boss).Shape()).Shape();
}

// A boss over the closed profile on a conical floor about z, z = base + slope rho out to
// rho = 30 over z = -10: a hill (slope below 0) a frustum whose top at rho = 10 the boss
// covers, a funnel (slope over 0) a drum cut by a cone whose apex the boss covers. The boss from
// z = -9 up to its top edge at the height over the floor at rho = 13.
double cone_floor_base(double slope) { return slope < 0 ? -10 - 30 * slope : -8; }

TopoDS_Shape boss_on_cone(const Handle(Geom_Curve)& profile, double slope, double over) {
    const double base = cone_floor_base(slope);
    TopoDS_Shape floor;
    if (slope < 0)
        floor = BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, -10), gp::DZ()), 30, 10, -20 * slope).Shape();
    else
        floor = BRepAlgoAPI_Cut(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -10), gp::DZ()), 30, 12).Shape(),
                                BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, base), gp::DZ()), 0, 50, 50 * slope).Shape())
                    .Shape();
    TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(profile).Edge()).Wire();
    TopoDS_Face base_face = BRepBuilderAPI_MakeFace(wire, Standard_True).Face();
    gp_Trsf down;
    down.SetTranslation(gp_Vec(0, 0, -9));
    const double top = base + 13 * slope + over;
    TopoDS_Shape boss =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_Transform(base_face, down).Shape(), gp_Vec(0, 0, top + 9)).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(floor, boss).Shape()).Shape();
}

// The ball on a boss's top edge and a drum, a cup's bore or a conical floor, or the plate under a
// boss cut aslant, worked out apart from the body: its centre in the edge's normal plane at the
// radius from the edge and at the radius from the drum or the floor; points by the edge's
// parameter, the angle from the drum's contact toward the edge's and the distance from the
// centre, each in the path's normal plane; the body as it was.
struct DrumBall {
    Handle(Geom_Curve) profile;
    double drum, height, r;
    int side;
    bool cone = false;  // the floor the cone z = base + slope rho about z instead
    double slope = 0, base = 0;
    bool plate = false;  // the floor the plate z = 0, the top edge on the plane through (0, 0, height)
    gp_Dir cut = gp::DZ();  // that plane's normal
    double cut_drum = 0;  // or on the drum of this radius about the line y = 0, z = height + cut_drum
    // A floor of any other surface instead: the distance out of its material, signed, with its
    // foot on the surface, and the floor's solid as the points of its extent under the surface.
    std::function<double(const gp_Pnt&, gp_Pnt*)> floor;
    std::function<bool(const gp_Pnt&)> extent;
    DrumBall(const Handle(Geom_Curve)& p, double radius, int s, double over, double ball)
        : profile(p), drum(radius), height(s > 0 ? radius + over : -radius + over), r(ball), side(s) {}
    static DrumBall on_cone(const Handle(Geom_Curve)& p, double slope, double over, double ball) {
        DrumBall d(p, 0, 1, 0, ball);
        d.cone = true;
        d.slope = slope;
        d.base = cone_floor_base(slope);
        d.height = d.base + 13 * slope + over;
        return d;
    }
    static DrumBall on_plate(const Handle(Geom_Curve)& p, const gp_Dir& cut, double ball, double cut_drum = 0) {
        DrumBall d(p, 0, 1, 0, ball);
        d.plate = true;
        d.cut = cut;
        d.cut_drum = cut_drum;
        d.height = 4;
        return d;
    }
    // The top edge's height over a point, and its rise along x and along y there.
    double top(const gp_Pnt& p) const {
        if (cut_drum > 0) return height + cut_drum - std::sqrt(cut_drum * cut_drum - p.Y() * p.Y());
        return plate ? height - (cut.X() * p.X() + cut.Y() * p.Y()) / cut.Z() : height;
    }
    gp_Vec2d rise(const gp_Pnt& p) const {
        if (cut_drum > 0) return gp_Vec2d(0, p.Y() / std::sqrt(cut_drum * cut_drum - p.Y() * p.Y()));
        return gp_Vec2d(-cut.X() / cut.Z(), -cut.Y() / cut.Z());
    }
    // On a floor of any surface, the top edge at the height over the floor's highest point under
    // the edge.
    static DrumBall on_floor(const Handle(Geom_Curve)& p, const std::function<double(const gp_Pnt&, gp_Pnt*)>& floor,
                             const std::function<bool(const gp_Pnt&)>& extent, double over, double ball) {
        DrumBall d(p, 0, 1, 0, ball);
        d.floor = floor;
        d.extent = extent;
        d.height = -1e300;
        for (int k = 0; k < 360; ++k) d.height = std::max(d.height, d.floor_at(p->Value(p->FirstParameter() + (p->LastParameter() - p->FirstParameter()) * k / 360)));
        d.height += over;
        return d;
    }
    // The floor's height over the point, by halving.
    double floor_at(const gp_Pnt& q) const {
        double lo = -10, hi = 10;
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (lo + hi);
            (floor(gp_Pnt(q.X(), q.Y(), mid), nullptr) < 0 ? lo : hi) = mid;
        }
        return 0.5 * (lo + hi);
    }
    static double across(const gp_Pnt& p) { return std::hypot(p.X(), p.Z()); }
    // The distance out of the drum's or the floor's material, signed.
    double off_floor(const gp_Pnt& p) const {
        if (plate) return p.Z();
        if (floor) return floor(p, nullptr);
        if (cone) return (p.Z() - base - slope * std::hypot(p.X(), p.Y())) / std::hypot(1.0, slope);
        return side * (across(p) - drum);
    }
    gp_Pnt edge(double t, gp_Vec* out = nullptr) const {
        gp_Pnt p;
        gp_Vec d;
        profile->D1(t, p, d);
        if (out) *out = gp_Vec(d.Y(), -d.X(), 0).Normalized();
        return p.Translated(gp_Vec(0, 0, top(p)));
    }
    gp_Pnt centre(double t) const {
        gp_Vec out;
        const gp_Pnt e = edge(t, &out);
        // Square to the edge and to the way out of the wall, upward.
        gp_Vec up(0, 0, 1);
        if (plate) {
            const gp_Vec d = profile->DN(t, 1);
            const gp_Vec2d slope = rise(e);
            up = out.Crossed(gp_Vec(d.X(), d.Y(), slope.X() * d.X() + slope.Y() * d.Y())).Normalized();
        }
        auto at = [&](double a) { return e.Translated((out * std::cos(a) + up * std::sin(a)) * r); };
        double lo = -0.5 * M_PI, hi = 0.5 * M_PI;
        const bool rising = off_floor(at(hi)) > off_floor(at(lo));
        for (int i = 0; i < 80; ++i) {
            double mid = 0.5 * (lo + hi);
            ((off_floor(at(mid)) < r) == rising ? lo : hi) = mid;
        }
        return at(0.5 * (lo + hi));
    }
    gp_Pnt drum_contact(const gp_Pnt& c) const {
        if (plate) return gp_Pnt(c.X(), c.Y(), 0);
        if (floor) {
            gp_Pnt at;
            floor(c, &at);
            return at;
        }
        if (cone) {
            const double rho = std::hypot(c.X(), c.Y());
            const gp_Vec n = gp_Vec(-slope * c.X() / rho, -slope * c.Y() / rho, 1) / std::hypot(1.0, slope);
            return c.Translated(n * -off_floor(c));
        }
        const double k = drum / across(c);
        return gp_Pnt(c.X() * k, c.Y(), c.Z() * k);
    }
    // Out of the profile (positive) or in it, in the plane.
    double off_wall(const gp_Pnt& p) const {
        GeomAPI_ProjectPointOnCurve near(gp_Pnt(p.X(), p.Y(), 0), profile);
        gp_Vec out;
        edge(near.LowerDistanceParameter(), &out);
        return gp_Vec(near.NearestPoint(), gp_Pnt(p.X(), p.Y(), 0)).Dot(out);
    }
    double bottom() const { return plate ? -5 : cone || floor ? -9 : side > 0 ? drum - 15 : -drum - 10; }
    bool in_body(const gp_Pnt& p) const {
        const bool drums =
            plate ? std::abs(p.X()) < 30 && std::abs(p.Y()) < 30 && p.Z() > -10 && p.Z() < 0
            : floor ? extent(p) && off_floor(p) < 0
            : cone ? std::hypot(p.X(), p.Y()) < 30 && p.Z() > -10 && p.Z() < 2 && off_floor(p) < 0
                 : std::abs(p.Y()) < 30 && (side > 0 ? across(p) < drum : across(p) > drum && across(p) < drum + 15);
        return drums || (p.Z() < top(p) && p.Z() > bottom() && off_wall(p) < 0);
    }
    // The frame at a parameter: the centre, its speed, the unit toward the drum's contact, the
    // unit square to it toward the edge's contact in the path's normal plane, and the angle
    // between the contacts.
    struct Frame {
        gp_Pnt c;
        gp_Vec speed, down, over;
        double angle;
    };
    Frame frame(double t) const {
        Frame f;
        f.c = centre(t);
        const double h = 1e-5;
        f.speed = gp_Vec(centre(t - h), centre(t + h)) / (2 * h);
        f.down = gp_Vec(f.c, drum_contact(f.c)).Normalized();
        gp_Vec b(f.c, edge(t));
        f.over = (b - f.down * b.Dot(f.down)).Normalized();
        f.angle = f.down.Angle(b);
        return f;
    }
    static gp_Vec ray(const Frame& f, double a) { return f.down * std::cos(a) + f.over * std::sin(a); }
    // How far the ray goes from the centre before it meets the drum's surface, and whether it
    // meets it out of the profile.
    double to_drum(const Frame& f, double a, bool& outside) const {
        const gp_Vec w = ray(f, a);
        if (plate) {
            const double hit = w.Z() < 0 ? -f.c.Z() / w.Z() : 1e300;
            outside = hit < 1e299 && off_wall(f.c.Translated(w * hit)) > 0;
            return hit;
        }
        if (cone || floor) {
            // The first crossing of the floor out to a few radii, then halving.
            double hit = 1e300;
            const double step = 0.01 * r;
            for (int i = 0; i < 600 && hit > 1e299; ++i)
                if (off_floor(f.c.Translated(w * (step * (i + 1)))) <= 0) {
                    double lo = step * i, hi = step * (i + 1);
                    for (int k = 0; k < 60; ++k) {
                        const double mid = 0.5 * (lo + hi);
                        (off_floor(f.c.Translated(w * mid)) > 0 ? lo : hi) = mid;
                    }
                    hit = 0.5 * (lo + hi);
                }
            outside = hit < 1e299 && off_wall(f.c.Translated(w * hit)) > 0;
            return hit;
        }
        const double qa = w.X() * w.X() + w.Z() * w.Z(), qb = 2 * (f.c.X() * w.X() + f.c.Z() * w.Z()),
                     qc = f.c.X() * f.c.X() + f.c.Z() * f.c.Z() - drum * drum, disc = qb * qb - 4 * qa * qc;
        double hit = 1e300;
        if (disc >= 0)
            for (double root : {(-qb - std::sqrt(disc)) / (2 * qa), (-qb + std::sqrt(disc)) / (2 * qa)})
                if (root > 0) hit = std::min(hit, root);
        outside = hit < 1e299 && off_wall(f.c.Translated(w * hit)) > 0;
        return hit;
    }
    // How far the ray goes from the centre before it meets the body: the drum, or the wall
    // found by false position. Over the plate a ray may pass the wall under the top edge before
    // it meets the plate out of the wall: the wall's first crossing is found by steps first.
    double to_body(const Frame& f, double a) const {
        bool outside = false;
        const double hit = to_drum(f, a, outside);
        const gp_Vec w = ray(f, a);
        double first = hit;
        if (plate)
            for (int i = 1; i <= 40 && first == hit && 0.1 * r * i < std::min(hit, 4 * r); ++i)
                if (off_wall(f.c.Translated(w * (0.1 * r * i))) < 0) first = 0.1 * r * i;
        if (outside && first == hit) return hit;
        double lo = 0, hi = std::min(first, 4 * r), glo = off_wall(f.c), ghi = off_wall(f.c.Translated(w * hi));
        int kept = 0;
        for (int i = 0; i < 100 && hi - lo > 1e-13; ++i) {
            const double x = (lo * ghi - hi * glo) / (ghi - glo), g = off_wall(f.c.Translated(w * x));
            if (std::abs(g) < 1e-13) return x;
            if ((g > 0) == (glo > 0)) {
                lo = x, glo = g;
                if (kept == -1) ghi *= 0.5;
                kept = -1;
            } else {
                hi = x, ghi = g;
                if (kept == 1) glo *= 0.5;
                kept = 1;
            }
        }
        return 0.5 * (lo + hi);
    }
    // The distance to the path: the nearest of the centres sampled, then by golden sections.
    std::vector<std::pair<double, gp_Pnt>> samples;
    double distance(const gp_Pnt& p) const {
        size_t best = 0;
        for (size_t i = 0; i < samples.size(); ++i)
            if (p.Distance(samples[i].second) < p.Distance(samples[best].second)) best = i;
        const double gap = samples[1].first - samples[0].first;
        double lo = samples[best].first - gap, hi = samples[best].first + gap;
        const double g = 0.5 * (std::sqrt(5.0) - 1);
        for (int i = 0; i < 60; ++i) {
            const double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
            if (p.Distance(centre(x1)) < p.Distance(centre(x2))) hi = x2;
            else lo = x1;
        }
        return p.Distance(centre(0.5 * (lo + hi)));
    }
};

// The round on the drum, in the cup or on the conical floor, checked against the ball worked
// out apart: the fill's volume summed over the path's normal planes (each ray from the centre
// out of the ball's disc to the body, weighed by how the planes' frames stretch), points
// classified, the blend's faces at the radius from the path, the body as it was under the fill.
void expect_round_on_a_floor(const char* name, DrumBall& ball, const TopoDS_Shape& shape, const gp_Pnt& on_floor) {
    auto start = std::chrono::steady_clock::now();
    const Handle(Geom_Curve)& profile = ball.profile;
    const double r = ball.r;
    const double t0 = profile->FirstParameter(), t1 = profile->LastParameter();
    BODY* b = kit::make_registered_body(shape);
    ENTITY* first = nullptr;
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
        BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
        gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
        if (k.GetType() != GeomAbs_Line && std::abs(m.Z() - ball.top(m)) < (ball.plate ? 1e-6 : 1e-9)) {
            first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
            // On the plate the top edge the Boolean's section: a closed B-spline, not periodic.
            if (ball.plate) {
                ASSERT_EQ(k.GetType(), GeomAbs_BSplineCurve) << name;
                EXPECT_FALSE(k.BSpline()->IsPeriodic()) << name;
                std::printf("%s: the top edge of degree %d, %d knots, tolerance %.3g\n", name, k.BSpline()->Degree(),
                            k.BSpline()->NbKnots(), BRep_Tool::Tolerance(TopoDS::Edge(x.Current())));
            }
        }
    }
    ENTITY* second = face_through(b, on_floor);
    ASSERT_TRUE(first && second) << name;
    const int floor_kind = int(BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(second))).GetType());
    double before = exact_volume(b);
    gp_Pnt help = ball.centre(t0);
    ASSERT_TRUE(Kit::done(api_set_ee_cr_blend(b, first, second, 2, position(help.X(), help.Y(), help.Z()), r))) << name;
    ENTITY_LIST whole = list_of({b});
    ASSERT_TRUE(Kit::done(api_fix_blends(whole))) << name;
    const double made = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(pending_on_body(b), 0) << name;
    EXPECT_TRUE(valid(b)) << name;
    // The fill by Gauss-Legendre nodes over each span of the profile and each side of the angle
    // where the rays pass from the drum to the wall.
    const double node[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
    const double weight[4] = {0.3626837833783620, 0.3137066638691861, 0.2223810344533745, 0.1012285362903763};
    auto gauss = [&](double a, double c, const auto& f) {
        double sum = 0;
        for (int i = 0; i < 8; ++i) {
            const double x = i < 4 ? -node[i] : node[i - 4];
            sum += weight[i % 4] * f(0.5 * (a + c) + 0.5 * (c - a) * x);
        }
        return 0.5 * (c - a) * sum;
    };
    auto spline = Handle(Geom_BSplineCurve)::DownCast(profile);
    ASSERT_FALSE(spline.IsNull()) << name;
    double apart = 0;
    for (int i = 1; i < spline->NbKnots(); ++i)
        apart += gauss(spline->Knot(i), spline->Knot(i + 1), [&](double t) {
            const DrumBall::Frame f = ball.frame(t);
            const double h = 1e-5;
            const DrumBall::Frame f0 = ball.frame(t - h), f1 = ball.frame(t + h);
            const gp_Vec square = f.down.Crossed(f.over);
            double lo = 0, hi = f.angle;
            for (int k = 0; k < 50; ++k) {
                bool on_drum = false;
                ball.to_drum(f, 0.5 * (lo + hi), on_drum);
                (on_drum ? lo : hi) = 0.5 * (lo + hi);
            }
            const double corner = 0.5 * (lo + hi);
            auto section = [&](double a) {
                const double far = ball.to_body(f, a);
                const gp_Vec turn = (DrumBall::ray(f1, a) - DrumBall::ray(f0, a)) / (2 * h);
                const double A = f.speed.Dot(square), B = turn.Dot(square);
                return A * (far * far - r * r) / 2 + B * (far * far * far - r * r * r) / 3;
            };
            return gauss(0, corner, section) + gauss(corner, f.angle, section);
        });
    apart = std::abs(apart);
    GProp_GProps was, is;
    BRepGProp::VolumePropertiesGK(shape, was, 1e-9);
    BRepGProp::VolumePropertiesGK(kit::shape_of(b), is, 1e-9);
    const double added = is.Mass() - was.Mass();
    EXPECT_NEAR(added, apart, 1e-4 * apart) << name;
    // Points in the normal planes: between the contacts material out of the ball's disc, else
    // the body as it was.
    BRepClass3d_SolidClassifier classify(kit::shape_of(b));
    std::mt19937 random(23);
    std::uniform_real_distribution<double> unit(0, 1);
    int points = 0, wrong = 0;
    for (int i = 0; i < 1000; ++i) {
        const double t = t0 + (t1 - t0) * unit(random);
        const DrumBall::Frame f = ball.frame(t);
        const double a = -0.4 + (f.angle + 0.8) * unit(random), d = r * (0.3 + 1.9 * unit(random));
        const gp_Pnt p = f.c.Translated(DrumBall::ray(f, a) * d);
        const bool between = a > 0 && a < f.angle;
        if (std::min({std::abs(d - r), std::abs(a), std::abs(a - f.angle), std::abs(ball.off_floor(p)),
                      std::abs(ball.off_wall(p)), std::abs(p.Z() - ball.top(p))}) < 1e-4)
            continue;
        ++points;
        classify.Perform(p, 1e-7);
        // Between the contacts filled out of the disc up to the body, then the body.
        wrong += (classify.State() == TopAbs_IN) != (between ? d > r && (d < ball.to_body(f, a) || ball.in_body(p))
                                                             : ball.in_body(p));
    }
    EXPECT_EQ(wrong, 0) << name << " of " << points;
    // And closely about the ball, where the fill lies: of points between the contacts out to
    // 1.8 radii, those the ball worked out apart leaves out of the body, filled.
    int near = 0, unfilled = 0;
    for (int i = 0; i < 4000; ++i) {
        const double t = t0 + (t1 - t0) * unit(random);
        const DrumBall::Frame f = ball.frame(t);
        const double a = f.angle * unit(random), d = r * (1 + 0.8 * unit(random)), far = ball.to_body(f, a);
        const gp_Pnt p = f.c.Translated(DrumBall::ray(f, a) * d);
        if (d > far - 1e-4 || d < r + 1e-4 || ball.in_body(p)) continue;
        ++near;
        classify.Perform(p, 1e-7);
        unfilled += classify.State() != TopAbs_IN;
    }
    EXPECT_EQ(unfilled, 0) << name << " of " << near;
    EXPECT_LT(volume_left_out_turned(shape, b), 1e-8 * before) << name;
    for (int i = 0; i < 720; ++i) {
        const double t = t0 + (t1 - t0) * i / 720;
        ball.samples.emplace_back(t, ball.centre(t));
    }
    // The body's own faces, the drum's among them where it is a B-spline surface.
    auto kept = [&](const TopoDS_Face& f) {
        BRepAdaptor_Surface a(f);
        const GeomAbs_SurfaceType t = a.GetType();
        if (ball.floor) return t != GeomAbs_BSplineSurface && t != GeomAbs_BezierSurface;  // the blend's own
        if (t == GeomAbs_BSplineSurface && GeomLib_IsPlanarSurface(BRep_Tool::Surface(f), 1e-9).IsPlanar()) return true;
        if (t == GeomAbs_BSplineSurface && !ball.cone && !ball.plate) {
            const gp_Pnt m = a.Value(0.5 * (a.FirstUParameter() + a.LastUParameter()),
                                     0.5 * (a.FirstVParameter() + a.LastVParameter()));
            if (std::abs(DrumBall::across(m) - ball.drum) < 1e-7 || std::abs(DrumBall::across(m) - ball.drum - 15) < 1e-7)
                return true;
        }
        if (t == GeomAbs_BSplineSurface && ball.cut_drum > 0) {
            const gp_Pnt m = a.Value(0.5 * (a.FirstUParameter() + a.LastUParameter()),
                                     0.5 * (a.FirstVParameter() + a.LastVParameter()));
            if (std::abs(std::hypot(m.Y(), m.Z() - ball.height - ball.cut_drum) - ball.cut_drum) < 1e-7) return true;
        }
        return t == GeomAbs_SurfaceOfExtrusion || t == GeomAbs_Cylinder || t == GeomAbs_Cone;
    };
    // On a floor of another surface the body's faces keep their kinds, the floor's among them:
    // the blend's faces are B-spline surfaces, any other of a kind the body had.
    if (ball.floor) {
        std::set<int> had, has;
        for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next())
            had.insert(int(BRepAdaptor_Surface(TopoDS::Face(x.Current())).GetType()));
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next())
            has.insert(int(BRepAdaptor_Surface(TopoDS::Face(x.Current())).GetType()));
        for (GeomAbs_SurfaceType t : {GeomAbs_BSplineSurface, GeomAbs_BezierSurface}) has.erase(int(t));
        EXPECT_TRUE(has.count(floor_kind)) << name;
        for (int kind : has) EXPECT_TRUE(had.count(kind)) << name << ": a face of kind " << kind;
    }
    const auto [worst, blends] = off_the_spine(b, ball, r, 0, kept);
    EXPECT_GE(blends, 1) << name;
    EXPECT_LT(worst, 1e-5) << name;
    std::printf("%s: %d points classified, %d wrong, %d of %d near the ball unfilled; volume added %.10g, worked out "
                "apart %.10g, radius off by %.3g over %d faces, in %.1f s (made in %.1f s)\n",
                name, points, wrong, unfilled, near, added, apart, worst, blends,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), made);
    api_delent(b);
}

// Rounds from the top edge of a boss over a profile neither straight nor circular to the
// plate: the ball's path marched along the edge. The fill's section in each normal plane of
// the edge is the rectangle from the wall out to the reach and up to the top, less the ball's
// disc; over a convex profile its volume is the profile's length times the section's area plus
// a whole turn times the section's first moment about the wall. Against that, summed over a
// grid of the section; the body as it was under the fill; the blend's faces at the radius from
// the profile's offset.
struct BossEdge {
    const char* name;
    Handle(Geom_Curve) profile;
    bool cut = false;  // the boss cut down to its top by a block: its top edge the Boolean's section
    bool free_form = false;  // the plate's faces B-spline surfaces
};

void expect_boss_edge_rounds(const std::vector<BossEdge>& cases) {
    const double r = 5, reach = std::sqrt(24.0);
    // The section's area and first moment about the wall.
    double area = 0, moment = 0;
    const int n = 1000;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double w = reach * (i + 0.5) / n, z = 4.0 * (j + 0.5) / n, cell = reach * 4.0 / (double(n) * n);
            if (std::hypot(w - reach, z - r) > r) area += cell, moment += w * cell;
        }
    for (const BossEdge& c : cases) {
        auto start = std::chrono::steady_clock::now();
        // Convex, and everywhere bent well less than the reach.
        double least = 1e300;
        for (int k = 0; k < 400; ++k) {
            double t = c.profile->FirstParameter() + (c.profile->LastParameter() - c.profile->FirstParameter()) * k / 400;
            GeomLProp_CLProps bend(c.profile, t, 2, 1e-9);
            ASSERT_GT(bend.Curvature(), 0) << c.name;
            least = std::min(least, 1 / bend.Curvature());
        }
        ASSERT_GT(least, reach + 2) << c.name;
        TopoDS_Shape shape = c.cut ? boss_cut_over(c.profile) : boss_over(c.profile, c.free_form);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = nullptr;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
            if (k.GetType() != GeomAbs_Line && std::abs(m.Z() - 4) < 1e-9) {
                first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
                // The cut boss's top edge: a closed B-spline, its ends at one point, not periodic.
                if (c.cut) {
                    ASSERT_EQ(k.GetType(), GeomAbs_BSplineCurve) << c.name;
                    EXPECT_FALSE(k.BSpline()->IsPeriodic()) << c.name;
                    EXPECT_LT(k.Value(k.FirstParameter()).Distance(k.Value(k.LastParameter())), 1e-9) << c.name;
                    std::printf("%s: the top edge of degree %d, %d knots, tolerance %.3g\n", c.name,
                                k.BSpline()->Degree(), k.BSpline()->NbKnots(),
                                BRep_Tool::Tolerance(TopoDS::Edge(x.Current())));
                }
            }
        }
        ENTITY* second = face_through(b, gp_Pnt(25, 25, 0));
        ASSERT_TRUE(first && second) << c.name;
        double before = exact_volume(b);
        gp_Pnt edge = c.profile->Value(c.profile->FirstParameter());
        ASSERT_TRUE(Kit::done(api_set_ee_cr_blend(b, first, second, 2, position(edge.X() + reach, edge.Y(), -0.3), r)))
            << c.name;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(Kit::done(api_fix_blends(whole))) << c.name;
        const double made = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        GeomAdaptor_Curve along(c.profile);
        double length = GCPnts_AbscissaPoint::Length(along, 1e-12);
        // Measured by Gauss-Kronrod: the kernel's other rules stray by a percent on the
        // lobed body, one way on it and the other on the ellipse's.
        GProp_GProps was, is;
        BRepGProp::VolumePropertiesGK(shape, was, 1e-9);
        BRepGProp::VolumePropertiesGK(kit::shape_of(b), is, 1e-9);
        double added = is.Mass() - was.Mass(), apart = length * area + 2 * M_PI * moment;
        EXPECT_NEAR(added, apart, 1e-4 * apart) << c.name;
        // Points about the top edge, by the edge's parameter, the distance out of the wall and the
        // height, classified against the body: at random, in the plate and the boss, and out of
        // them filled in the section's rectangle outside the ball's disc; then over a grid of
        // parameters and distances out, the fill's height found by halving between points in and
        // out, and the volume summed, each column weighed by how the wall's offsets stretch there.
        BRepClass3d_SolidClassifier classify(kit::shape_of(b));
        auto inside = [&](double t, double w, double z, gp_Vec* d = nullptr, double* bend = nullptr) {
            GeomLProp_CLProps at(c.profile, t, 2, 1e-12);
            const gp_Vec out = gp_Vec(at.D1().Y(), -at.D1().X(), 0).Normalized();
            if (d) *d = at.D1();
            if (bend) *bend = at.Curvature();
            classify.Perform(at.Value().Translated(out * w + gp_Vec(0, 0, z)), 1e-7);
            return classify.State() == TopAbs_IN;
        };
        std::mt19937 random(17);
        std::uniform_real_distribution<double> unit(0, 1);
        const double t0 = c.profile->FirstParameter(), t1 = c.profile->LastParameter();
        int points = 0, wrong = 0;
        for (int i = 0; i < 1000; ++i) {
            const double t = t0 + (t1 - t0) * unit(random), w = -1 + (reach + 2) * unit(random), z = -1 + 6 * unit(random);
            const double disc = std::hypot(w - reach, z - r) - r;
            if (std::min({std::abs(w), std::abs(z), std::abs(z - 4), std::abs(disc)}) < 1e-4) continue;
            ++points;
            wrong += inside(t, w, z) != (z < 0 || (z < 4 && (w < 0 || (w < reach && disc > 0))));
        }
        EXPECT_EQ(wrong, 0) << c.name << " of " << points;
        const int stations = 24, columns = 6;  // the columns at Gauss-Legendre nodes over the reach
        const double node[3] = {0.2386191860831969, 0.6612093864662645, 0.9324695142031521};
        const double weight[3] = {0.4679139345726910, 0.3607615730481386, 0.1713244923791704};
        // The stations evenly off the curve's seam; along a B-spline clamped at its ends, whose
        // bend jumps at its closing point, at the two Gauss-Legendre nodes of each span, at six
        // over few spans.
        std::vector<std::pair<double, double>> stations_at;
        auto clamped = Handle(Geom_BSplineCurve)::DownCast(c.profile);
        if (!clamped.IsNull() && !clamped->IsPeriodic())
            for (int i = 1; i < clamped->NbKnots(); ++i) {
                const double a = clamped->Knot(i), h = clamped->Knot(i + 1) - a;
                if (clamped->NbKnots() > 6)
                    for (double x : {-1 / std::sqrt(3.0), 1 / std::sqrt(3.0)}) stations_at.emplace_back(a + 0.5 * h * (1 + x), 0.5 * h);
                else
                    for (int j = 0; j < 6; ++j)
                        stations_at.emplace_back(a + 0.5 * h * (1 + (j < 3 ? -node[2 - j] : node[j - 3])),
                                                 0.5 * h * weight[j < 3 ? 2 - j : j - 3]);
            }
        else
            for (int i = 0; i < stations; ++i) stations_at.emplace_back(t0 + (t1 - t0) * (i + 0.5) / stations, (t1 - t0) / stations);
        double halved = 0;
        for (const auto& [t, dt] : stations_at) {
            for (int j = 0; j < columns; ++j) {
                const double x = j < 3 ? -node[2 - j] : node[j - 3], w = 0.5 * reach * (1 + x);
                double lo = 1e-6, hi = 4 - 1e-6;
                gp_Vec d;
                double bend = 0;
                EXPECT_TRUE(inside(t, w, lo, &d, &bend)) << c.name << " at " << t << ", " << w;
                for (int k = 0; k < 16; ++k) (inside(t, w, 0.5 * (lo + hi)) ? lo : hi) = 0.5 * (lo + hi);
                halved += weight[j < 3 ? 2 - j : j - 3] * 0.5 * reach * 0.5 * (lo + hi) * d.Magnitude() * (1 + w * bend) * dt;
            }
        }
        EXPECT_NEAR(halved, added, 1e-3 * added) << c.name;
        std::printf("%s: %d points classified, %d wrong; the fill by halving %.10g\n", c.name, points, wrong, halved);
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << c.name;
        // The boss's wall, and the plate's faces where they are flat B-spline surfaces.
        auto wall = [](const TopoDS_Face& f) {
            return BRepAdaptor_Surface(f).GetType() == GeomAbs_SurfaceOfExtrusion ||
                   (BRepAdaptor_Surface(f).GetType() == GeomAbs_BSplineSurface &&
                    GeomLib_IsPlanarSurface(BRep_Tool::Surface(f), 1e-9).IsPlanar());
        };
        const auto [worst, blends] = off_the_spine(b, OffsetSpine(c.profile, reach, r), r, 0, wall);
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-5) << c.name;
        std::printf("%s: volume added %.10g, worked out apart %.10g, radius off by %.3g over %d faces, in %.1f s "
                    "(made in %.1f s)\n",
                    c.name, added, apart, worst, blends,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), made);
        api_delent(b);
    }
}

TEST_F(Blends, PairRoundsFromEdgesOfAnyCurve) {
    expect_boss_edge_rounds({
        {"an ellipse", new Geom_Ellipse(gp_Ax2(gp::Origin(), gp::DZ()), 14, 11)},
        {"a lobed periodic B-spline", lobed_spline(13, 0.8, 3)},
    });
}

// A cubic B-spline clamped at its ends on twelve poles of the lobed curve a + b cos(n theta)
// about z, begun and ended at one more pole half-way between the last and the first: closed
// and tangent across its ends, its bend jumping there.
Handle(Geom_BSplineCurve) clamped_lobed_spline(double a, double b, int n) {
    TColgp_Array1OfPnt poles(1, 14);
    for (int i = 0; i < 12; ++i) {
        const double theta = M_PI * i / 6, rho = a + b * std::cos(n * theta);
        poles.SetValue(i + 2, gp_Pnt(rho * std::cos(theta), rho * std::sin(theta), 0));
    }
    poles.SetValue(1, gp_Pnt(0.5 * (poles(2).XYZ() + poles(13).XYZ())));
    poles.SetValue(14, poles(1));
    TColStd_Array1OfReal knots(1, 12);
    TColStd_Array1OfInteger mults(1, 12);
    for (int i = 1; i <= 12; ++i) knots.SetValue(i, i - 1), mults.SetValue(i, i == 1 || i == 12 ? 4 : 1);
    return new Geom_BSplineCurve(poles, knots, mults, 3);
}

// Cubic pieces through thirteen points of the lobed curve, one piece from a point to the next,
// its inner poles a third of the chord out along the curve's tangents there, the last point
// the first: closed, tangent across every point, its speed and its bend jumping there.
Handle(Geom_BSplineCurve) pieced_lobed_spline(double a, double b, int n) {
    std::vector<gp_Pnt> p(14);
    std::vector<gp_Vec> tangents(14);
    for (int i = 0; i < 14; ++i) {
        const double theta = 2 * M_PI * (i % 13) / 13 - M_PI / 12, rho = a + b * std::cos(n * theta),
                     slope = -n * b * std::sin(n * theta);
        p[i] = gp_Pnt(rho * std::cos(theta), rho * std::sin(theta), 0);
        tangents[i] = gp_Vec(slope * std::cos(theta) - rho * std::sin(theta), slope * std::sin(theta) + rho * std::cos(theta), 0)
                          .Normalized();
    }
    TColgp_Array1OfPnt poles(1, 3 * 13 + 1);
    TColStd_Array1OfReal knots(1, 14);
    TColStd_Array1OfInteger mults(1, 14);
    for (int i = 0; i < 13; ++i) {
        const double l = p[i].Distance(p[i + 1]);
        poles.SetValue(3 * i + 1, p[i]);
        poles.SetValue(3 * i + 2, p[i].Translated(tangents[i] * (l / 3)));
        poles.SetValue(3 * i + 3, p[i + 1].Translated(tangents[i + 1] * (-l / 3)));
    }
    poles.SetValue(3 * 13 + 1, p[13]);
    for (int i = 1; i <= 14; ++i) knots.SetValue(i, i - 1), mults.SetValue(i, i == 1 || i == 14 ? 4 : 3);
    return new Geom_BSplineCurve(poles, knots, mults, 3);
}

// The same from a curve clamped at its closing point and only tangent across it, as a closed
// spline drawn through its poles is: the ball's path bends anew there.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveClampedAtTheirClosingPoint) {
    Handle(Geom_BSplineCurve) spline = clamped_lobed_spline(13, 0.8, 3);
    ASSERT_FALSE(spline->IsPeriodic());
    const double t0 = spline->FirstParameter(), t1 = spline->LastParameter();
    ASSERT_LT(spline->Value(t0).Distance(spline->Value(t1)), 1e-12);
    EXPECT_LT(spline->DN(t0, 1).Angle(spline->DN(t1, 1)), 1e-12);
    GeomLProp_CLProps start(spline, t0, 2, 1e-12), end(spline, t1, 2, 1e-12);
    EXPECT_GT(std::abs(1 / start.Curvature() - 1 / end.Curvature()), 0.1) << "the bend's jump";
    expect_boss_edge_rounds({{"a lobed cubic clamped at its closing point", spline}});
}

// The same from cubic pieces through the points, as the program's spline drawn through its
// points is: tangent across each point, its speed and its bend jumping at each.
TEST_F(Blends, PairRoundsFromEdgesOfCubicPiecesClampedAtTheirClosingPoint) {
    Handle(Geom_BSplineCurve) spline = pieced_lobed_spline(13, 0.8, 3);
    ASSERT_FALSE(spline->IsPeriodic());
    // At each point the poles either side on a line through it, the closing point's the last
    // but one and the second.
    const int n = spline->NbPoles();
    ASSERT_LT(spline->Pole(1).Distance(spline->Pole(n)), 1e-12);
    for (int at = 1; at < n; at += 3) {
        const gp_Vec in(spline->Pole(at == 1 ? n - 1 : at - 1), spline->Pole(at)), out(spline->Pole(at), spline->Pole(at + 1));
        EXPECT_LT(in.Angle(out), 1e-12) << "tangent across pole " << at;
    }
    expect_boss_edge_rounds({{"lobed cubic pieces clamped at their closing point", spline}});
}

// The same from an ellipse made a rational quadratic spline of nine poles, four quarters clamped
// at the closing point, as the program's ellipses become in the solid.
TEST_F(Blends, PairRoundsFromAnEllipseMadeASplineClampedAtItsClosingPoint) {
    const double a = 14, b = 11, w = std::sqrt(0.5);
    const double corner[9][3] = {{a, 0, 1}, {a, b, w},   {0, b, 1},   {-a, b, w}, {-a, 0, 1},
                                 {-a, -b, w}, {0, -b, 1}, {a, -b, w}, {a, 0, 1}};
    TColgp_Array1OfPnt poles(1, 9);
    TColStd_Array1OfReal weights(1, 9);
    for (int i = 0; i < 9; ++i) poles.SetValue(i + 1, gp_Pnt(corner[i][0], corner[i][1], 0)), weights.SetValue(i + 1, corner[i][2]);
    TColStd_Array1OfReal knots(1, 5);
    TColStd_Array1OfInteger mults(1, 5);
    for (int i = 1; i <= 5; ++i) knots.SetValue(i, (i - 1) / 4.0), mults.SetValue(i, i == 1 || i == 5 ? 3 : 2);
    Handle(Geom_BSplineCurve) spline = new Geom_BSplineCurve(poles, weights, knots, mults, 2);
    ASSERT_FALSE(spline->IsPeriodic());
    for (int k = 0; k < 64; ++k) {
        const gp_Pnt p = spline->Value(k / 64.0);
        EXPECT_NEAR(std::pow(p.X() / a, 2) + std::pow(p.Y() / b, 2), 1, 1e-12) << "on the ellipse";
    }
    expect_boss_edge_rounds({{"an ellipse made a rational spline clamped at its closing point", spline}});
}

// A spline of degree 4 on evenly spaced knots over fourteen poles, twelve of the lobed curve
// 8 + 0.15 cos 3t and one half-way between the last and the first at both ends: clamped there,
// tangent across, and bent there nearly as tightly as the fill reaches out (so that the wedge's
// ray through the edge, held to half the way to where its rulings meet, would end short of
// the wall and its far side cross the fill). The fill's volume against its section's area and
// first moment, the body as it was under it, the blend at the radius from the ball's path.
TEST_F(Blends, PairRoundsFromASplineOfPolesClampedAtItsClosingPointAndTightlyBent) {
    auto start = std::chrono::steady_clock::now();
    TColgp_Array1OfPnt poles(1, 14);
    for (int i = 0; i < 12; ++i) {
        const double theta = M_PI * i / 6, rho = 8 + 0.15 * std::cos(3 * theta);
        poles.SetValue(i + 2, gp_Pnt(rho * std::cos(theta), rho * std::sin(theta), 0));
    }
    poles.SetValue(1, gp_Pnt(0.5 * (poles(2).XYZ() + poles(13).XYZ())));
    poles.SetValue(14, poles(1));
    TColStd_Array1OfReal knots(1, 11);
    TColStd_Array1OfInteger mults(1, 11);
    for (int i = 1; i <= 11; ++i) knots.SetValue(i, (i - 1) / 10.0), mults.SetValue(i, i == 1 || i == 11 ? 5 : 1);
    Handle(Geom_BSplineCurve) profile = new Geom_BSplineCurve(poles, knots, mults, 4);
    const double r = 5, reach = std::sqrt(24.0);
    double least = 1e300;
    for (int k = 0; k < 400; ++k) {
        GeomLProp_CLProps bend(profile, k / 400.0, 2, 1e-12);
        ASSERT_GT(bend.Curvature(), 0);
        least = std::min(least, 1 / bend.Curvature());
    }
    EXPECT_GT(least, reach);
    EXPECT_LT(least, reach + 0.2) << "bent nearly as tightly as the reach";
    TopoDS_Shape shape = boss_over(profile);
    BODY* b = kit::make_registered_body(shape);
    ENTITY* first = nullptr;
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
        BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
        if (k.GetType() != GeomAbs_Line && std::abs(k.Value(k.FirstParameter()).Z() - 4) < 1e-9)
            first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
    }
    ENTITY* second = face_through(b, gp_Pnt(25, 25, 0));
    ASSERT_TRUE(first && second);
    const double before = exact_volume(b);
    const gp_Pnt edge = profile->Value(0);
    ASSERT_TRUE(Kit::done(api_set_ee_cr_blend(b, first, second, 2, position(edge.X() + reach, edge.Y(), -0.3), r)));
    ENTITY_LIST whole = list_of({b});
    ASSERT_TRUE(Kit::done(api_fix_blends(whole)));
    const double made = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(valid(b));
    double area = 0, moment = 0;
    const int n = 1000;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double w = reach * (i + 0.5) / n, z = 4.0 * (j + 0.5) / n, cell = reach * 4.0 / (double(n) * n);
            if (std::hypot(w - reach, z - r) > r) area += cell, moment += w * cell;
        }
    GeomAdaptor_Curve along(profile);
    const double apart = GCPnts_AbscissaPoint::Length(along, 1e-12) * area + 2 * M_PI * moment;
    GProp_GProps was, is;
    BRepGProp::VolumePropertiesGK(shape, was, 1e-9);
    BRepGProp::VolumePropertiesGK(kit::shape_of(b), is, 1e-9);
    const double added = is.Mass() - was.Mass();
    EXPECT_NEAR(added, apart, 1e-4 * apart);
    EXPECT_LT(volume_left_out(shape, b), 1e-8 * before);
    auto wall = [](const TopoDS_Face& f) { return BRepAdaptor_Surface(f).GetType() == GeomAbs_SurfaceOfExtrusion; };
    const auto [worst, blends] = off_the_spine(b, OffsetSpine(profile, reach, r), r, 0, wall);
    EXPECT_GE(blends, 1);
    EXPECT_LT(worst, 1e-5);
    std::printf("the spline of poles bent down to a radius of %.4f: volume added %.10g, worked out apart %.10g, radius "
                "off by %.3g over %d faces, in %.1f s (made in %.1f s)\n",
                least, added, apart, worst, blends,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), made);
    api_delent(b);
}

// The same on the plate made B-splines all over: the ball rolls on a free-form face, its
// contacts the feet of its path there, the fill as on the flat plate.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveOnFreeFormFaces) {
    expect_boss_edge_rounds({
        {"a lobed periodic B-spline on a plate of B-spline faces", lobed_spline(13, 0.8, 3), false, true},
    });
}

// The same from the top edge of the lobed boss cut down by a block: the Boolean's section there,
// a closed B-spline of high degree that is not periodic.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveABooleanMade) {
    expect_boss_edge_rounds({
        {"a lobed boss cut down by a block, its top edge a closed B-spline not periodic", lobed_spline(13, 0.8, 3),
         true},
    });
}

// The same from the top edge of the lobed boss cut down by a plane aslant to it: the Boolean's
// section, a closed B-spline not periodic along no iso line of the wall, the ball on the plate
// worked out as on the drums.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveABooleanMadeAslant) {
    struct Case {
        const char* name;
        gp_Dir cut;  // the cutting plane's normal
    } cases[] = {
        {"a lobed boss cut by a plane aslant, its top edge a closed B-spline not periodic", gp_Dir(0.04, -0.03, 1)},
    };
    for (const Case& c : cases) {
        DrumBall ball = DrumBall::on_plate(lobed_spline(13, 0.8, 3), c.cut, 5);
        expect_round_on_a_floor(c.name, ball, boss_cut_over(ball.profile, c.cut), gp_Pnt(25, 25, 0));
    }
}

// The same from the top edge of the lobed boss cut down by a drum across it, a cylinder or a
// B-spline surface: the Boolean's section, a closed B-spline not periodic along no iso line of
// the wall and on no plane. Its points against the wall's section by the drum worked out
// apart: over each point's foot on the profile, the drum's height there.
void expect_round_under_a_drum(const char* name, bool free_form) {
    DrumBall ball = DrumBall::on_plate(lobed_spline(13, 0.8, 3), gp::DZ(), 5, 200);
    const TopoDS_Shape shape = boss_cut_over(ball.profile, gp::DZ(), true, free_form);
    double off = 0;
    for (TopExp_Explorer x(shape, TopAbs_EDGE); x.More(); x.Next()) {
        BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
        if (k.GetType() != GeomAbs_BSplineCurve || k.Value(k.FirstParameter()).Z() < 3) continue;
        for (int i = 0; i < 1000; ++i) {
            const gp_Pnt p = k.Value(k.FirstParameter() + (k.LastParameter() - k.FirstParameter()) * (i + 0.5) / 1000);
            GeomAPI_ProjectPointOnCurve foot(gp_Pnt(p.X(), p.Y(), 0), ball.profile);
            const gp_Pnt q = foot.NearestPoint();
            off = std::max(off, p.Distance(gp_Pnt(q.X(), q.Y(), ball.top(q))));
        }
    }
    EXPECT_GT(off, 0) << name;
    EXPECT_LT(off, 1e-4) << name;
    std::printf("%s: the top edge off the drum's section by %.3g\n", name, off);
    expect_round_on_a_floor(name, ball, shape, gp_Pnt(25, 25, 0));
}

TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveABooleanMadeByADrum) {
    expect_round_under_a_drum("a lobed boss cut by a drum, its top edge a closed B-spline not periodic", false);
}

TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveABooleanMadeByAFreeFormDrum) {
    expect_round_under_a_drum("a lobed boss cut by a drum of B-spline faces, its top edge a closed B-spline not periodic",
                              true);
}

// The same rounds from the top edge of a boss over a closed B-spline profile, the boss standing
// on a drum or in a cup and the ball rolling once round on the drum's or the bore's cylinder:
// the top edge low enough that the ball stays clear of the boss's wall all round.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveOnCylinders) {
    struct Case {
        const char* name;
        double radius;  // the drum's or the bore's
        int side;       // on the drum, or in the cup
        double over;    // the top edge's height over the drum's top or the bore's bottom
    } cases[] = {
        {"a lobed periodic B-spline on a drum", 80, 1, 2},
        {"a lobed periodic B-spline in a cup", 60, -1, 3},
    };
    for (const Case& c : cases) {
        DrumBall ball(lobed_spline(13, 0.8, 3), c.radius, c.side, c.over, 5);
        expect_round_on_a_floor(c.name, ball, boss_on_drum(ball.profile, c.radius, c.side, c.over),
                                gp_Pnt(0, 25, c.side * c.radius));
    }
}

// The same on the drum made B-splines all over: the ball rolls on a free-form face, its contacts
// the feet of its path there fitted on the path's own knots.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveOnFreeFormDrums) {
    DrumBall ball(lobed_spline(13, 0.8, 3), 80, 1, 2, 5);
    expect_round_on_a_floor("a lobed periodic B-spline on a drum of B-spline faces", ball,
                            boss_on_drum(ball.profile, 80, 1, 2, true), gp_Pnt(0, 25, 80));
}

// The same about a boss on a conical floor, a hill or a funnel: the ball rolls once round on
// the cone, its path on the cone's offset.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveOnCones) {
    struct Case {
        const char* name;
        double slope;  // the floor's rise outward
        double over;   // the top edge's height over the floor at rho = 13
    } cases[] = {
        {"a lobed periodic B-spline on a hill", -0.2, 2},
        {"a lobed periodic B-spline in a funnel", 0.25, 2.5},
    };
    for (const Case& c : cases) {
        DrumBall ball = DrumBall::on_cone(lobed_spline(13, 0.8, 3), c.slope, c.over, 5);
        expect_round_on_a_floor(c.name, ball, boss_on_cone(ball.profile, c.slope, c.over),
                                gp_Pnt(0, 25, ball.base + 25 * c.slope));
    }
}

// A spline in the plane y = 0 through points of z = f(x) for x over [-45, 45], and the
// distance, signed, from a point to it in that plane, its foot given: the curve the floors of
// extrusion, of revolution and the offset one are made of.
Handle(Geom_Curve) spline_in_xz(const std::function<double(double)>& f) {
    const int m = 37;
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, m);
    for (int i = 0; i < m; ++i) {
        const double x = -45 + 2.5 * i;
        points->SetValue(i + 1, gp_Pnt(x, 0, f(x)));
    }
    GeomAPI_Interpolate fit(points, Standard_False, 1e-9);
    fit.Perform();
    return Handle(Geom_Curve)(fit.Curve());
}

// The foot by Newton's steps on the distance's slope from the last foot, or from the point
// over x where that is far (the curve's x rises along it); by the kernel's projection where
// they do not settle on a least distance.
double off_curve_in_xz(const Handle(Geom_Curve)& c, double x, double z, gp_Pnt* foot) {
    static thread_local const Geom_Curve* last_curve = nullptr;
    static thread_local double last = 0;
    const gp_Pnt p(x, 0, z);
    const double t0 = c->FirstParameter(), t1 = c->LastParameter();
    double t = last;
    if (last_curve != c.get() || std::abs(c->Value(t).X() - x) > 5) {
        double lo = t0, hi = t1;
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (lo + hi);
            (c->Value(mid).X() < x ? lo : hi) = mid;
        }
        t = 0.5 * (lo + hi);
    }
    bool settled = false;
    for (int i = 0; i < 12 && !settled; ++i) {
        gp_Pnt q;
        gp_Vec d1, d2;
        c->D2(t, q, d1, d2);
        const gp_Vec w(p, q);
        const double slope = w.Dot(d1), bend = d1.Dot(d1) + w.Dot(d2);
        if (bend <= 0) break;
        const double step = slope / bend;
        t -= step;
        if (t < t0 || t > t1) break;
        settled = std::abs(step) < 1e-13 * (1 + std::abs(t));
    }
    if (!settled) {
        GeomAPI_ProjectPointOnCurve near(p, c);
        t = near.LowerDistanceParameter();
    }
    last_curve = c.get();
    last = t;
    const gp_Pnt q = c->Value(t);
    if (foot) *foot = q;
    return z > q.Z() ? p.Distance(q) : -p.Distance(q);
}

double wave(double x) { return 0.8 * std::cos(2 * M_PI * x / 40 + 0.5); }

// The edge of the curve between its points over x = a and x = b, its x rising along it.
TopoDS_Edge edge_over(const Handle(Geom_Curve)& c, double a, double b) {
    auto at = [&](double x) {
        double lo = c->FirstParameter(), hi = c->LastParameter();
        for (int i = 0; i < 80; ++i) {
            const double mid = 0.5 * (lo + hi);
            (c->Value(mid).X() < x ? lo : hi) = mid;
        }
        return 0.5 * (lo + hi);
    };
    return BRepBuilderAPI_MakeEdge(c, at(a), at(b)).Edge();
}

// Floors of other surfaces under a boss, each with its distance and extent: the wavy spline's
// extrusion along y, the dome's revolution about z, the wavy floor made a B-spline surface and
// offset 2 up, a sphere of 100 and a torus about z, 120 round and 100 thick, the boss on the top
// of its tube; all from z = -10 up. (On a tube 50 thick the floor falls away under the lobes so
// steeply that the ball touching the top edge there would pass into the boss's side.)
struct OtherFloor {
    const char* name;
    std::function<TopoDS_Shape()> make;
    std::function<double(const gp_Pnt&, gp_Pnt*)> off;
    std::function<bool(const gp_Pnt&)> extent;
    GeomAbs_SurfaceType kind;
};

TopoDS_Shape floor_box(double x, double y) { return BRepPrimAPI_MakeBox(gp_Pnt(-x, -y, -10), gp_Pnt(x, y, 10)).Shape(); }

// The outside of a torus about z through (-major, 0, -minor), its top at the origin, in the box
// 50 by 60 from z = -10 up.
OtherFloor torus_floor(const char* name, double major, double minor) {
    const gp_Pnt centre(-major, 0, -minor);
    return {name,
            [=] {
                TopoDS_Shape ring = BRepPrimAPI_MakeTorus(gp_Ax2(centre, gp::DZ(), -gp::DX()), major, minor).Shape();
                return BRepAlgoAPI_Common(floor_box(25, 30), ring).Shape();
            },
            [=](const gp_Pnt& p, gp_Pnt* foot) {
                const gp_Vec out(p.X() + major, p.Y(), 0);
                const gp_Pnt q = centre.Translated(out * (major / out.Magnitude()));
                const gp_Vec v(q, p);
                if (foot) *foot = q.Translated(v * (minor / v.Magnitude()));
                return v.Magnitude() - minor;
            },
            in_box(25, 30), GeomAbs_Torus};
}

std::vector<OtherFloor> other_floors() {
    static const Handle(Geom_Curve) waves = spline_in_xz(wave), domed = spline_in_xz(dome);
    auto on_wave = [](double lift) {
        return [lift](const gp_Pnt& p, gp_Pnt* foot) {
            gp_Pnt q;
            const double d = off_curve_in_xz(waves, p.X(), p.Z(), &q);
            const gp_Vec n = gp_Vec(q, gp_Pnt(p.X(), 0, p.Z())) / d;
            if (foot) *foot = gp_Pnt(q.X(), p.Y(), q.Z()).Translated(n * lift);
            return d - lift;
        };
    };
    auto section = [](const Handle(Geom_Curve)& c, double a, double b) {
        TopoDS_Edge top = edge_over(c, a, b);
        BRepAdaptor_Curve k(top);
        const gp_Pnt e0 = k.Value(k.FirstParameter()), e1 = k.Value(k.LastParameter());
        BRepBuilderAPI_MakeWire wire(top);
        wire.Add(BRepBuilderAPI_MakeEdge(e1, gp_Pnt(e1.X(), 0, -10)).Edge());
        wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(e1.X(), 0, -10), gp_Pnt(e0.X(), 0, -10)).Edge());
        wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(e0.X(), 0, -10), e0).Edge());
        return BRepBuilderAPI_MakeFace(wire.Wire(), Standard_True).Face();
    };
    return {
        {"a lobed periodic B-spline on a wavy floor of extrusion",
         [=] {
             gp_Trsf back;
             back.SetTranslation(gp_Vec(0, -30, 0));
             return BRepPrimAPI_MakePrism(BRepBuilderAPI_Transform(section(waves, -30, 30), back).Shape(), gp_Vec(0, 60, 0))
                 .Shape();
         },
         on_wave(0), in_box(), GeomAbs_SurfaceOfExtrusion},
        {"a lobed periodic B-spline on a dome of revolution",
         [=] { return BRepPrimAPI_MakeRevol(section(domed, 0, 30), gp_Ax1(gp::Origin(), gp::DZ()), 2 * M_PI).Shape(); },
         [](const gp_Pnt& p, gp_Pnt* foot) {
             const double rho = std::hypot(p.X(), p.Y());
             gp_Pnt q;
             const double d = off_curve_in_xz(domed, rho, p.Z(), &q);
             if (foot) *foot = gp_Pnt(q.X() * p.X() / rho, q.X() * p.Y() / rho, q.Z());
             return d;
         },
         [](const gp_Pnt& p) { return std::hypot(p.X(), p.Y()) < 30 && p.Z() > -10; }, GeomAbs_SurfaceOfRevolution},
        {"a lobed periodic B-spline on a B-spline floor offset",
         [] {
             Handle(Geom_Surface) extruded = new Geom_RectangularTrimmedSurface(
                 new Geom_SurfaceOfLinearExtrusion(waves, gp::DY()), waves->FirstParameter(), waves->LastParameter(), -45.0, 45.0);
             Handle(Geom_Surface) offset = new Geom_OffsetSurface(GeomConvert::SurfaceToBSplineSurface(extruded), 2);
             double u0, u1, v0, v1;
             offset->Bounds(u0, u1, v0, v1);
             TopoDS_Face face = BRepBuilderAPI_MakeFace(offset, u0, u1, v0, v1, 1e-7).Face();
             TopoDS_Shape below = BRepPrimAPI_MakeHalfSpace(face, gp_Pnt(0, 0, -20)).Solid();
             return BRepAlgoAPI_Common(floor_box(30, 30), below).Shape();
         },
         on_wave(2), in_box(), GeomAbs_OffsetSurface},
        {"a lobed periodic B-spline on a sphere",
         [] {
             TopoDS_Shape ball = BRepPrimAPI_MakeSphere(gp_Ax2(gp_Pnt(0, 0, -100), gp::DY(), -gp::DZ()), 100).Shape();
             return BRepAlgoAPI_Common(floor_box(30, 30), ball).Shape();
         },
         [](const gp_Pnt& p, gp_Pnt* foot) {
             const gp_Pnt c(0, 0, -100);
             const gp_Vec v(c, p);
             if (foot) *foot = c.Translated(v * (100 / v.Magnitude()));
             return v.Magnitude() - 100;
         },
         in_box(), GeomAbs_Sphere},
        torus_floor("a lobed periodic B-spline on the outside of a torus", 120, 100),
    };
}

// The boss over the closed profile on the floor, from z = -9 up to its top edge at the height.
TopoDS_Shape boss_on_other_floor(const Handle(Geom_Curve)& profile, const TopoDS_Shape& floor, double height) {
    TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(profile).Edge()).Wire();
    TopoDS_Face base = BRepBuilderAPI_MakeFace(wire, Standard_True).Face();
    gp_Trsf down;
    down.SetTranslation(gp_Vec(0, 0, -9));
    TopoDS_Shape boss =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_Transform(base, down).Shape(), gp_Vec(0, 0, height + 9)).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(floor, boss).Shape()).Shape();
}

// The lobed boss on the floor, its top edge 2 over the floor's highest point under it, with the
// ball of 5 worked out apart, a point of the floor's face and the help point by the ball.
struct OtherBoss {
    DrumBall ball;
    TopoDS_Shape shape;
    gp_Pnt on, help;
};

OtherBoss other_boss(const OtherFloor& c) {
    OtherBoss o{DrumBall::on_floor(lobed_spline(13, 0.8, 3), c.off, c.extent, 2, 5), {}, {}, {}};
    o.shape = boss_on_other_floor(o.ball.profile, c.make(), o.ball.height);
    o.on = gp_Pnt(0, 25, o.ball.floor_at(gp_Pnt(0, 25, 0)));
    o.help = o.ball.centre(o.ball.profile->FirstParameter());
    return o;
}

// The same rounds on floors of the other kinds of surface the kit takes: the ball rolls once
// round on the floor, its contacts the feet of its path there. The floors of the kinds given
// apart, or of every other kind.
void expect_rounds_on_other_floors(const std::vector<GeomAbs_SurfaceType>& kinds, bool apart) {
    for (const OtherFloor& c : other_floors()) {
        if ((std::find(kinds.begin(), kinds.end(), c.kind) != kinds.end()) != apart) continue;
        OtherBoss o = other_boss(c);
        bool kind = false;
        for (TopExp_Explorer x(o.shape, TopAbs_FACE); x.More(); x.Next())
            kind = kind || BRepAdaptor_Surface(TopoDS::Face(x.Current())).GetType() == c.kind;
        ASSERT_TRUE(kind) << c.name;
        ASSERT_TRUE(BRepCheck_Analyzer(o.shape).IsValid()) << c.name;
        expect_round_on_a_floor(c.name, o.ball, o.shape, o.on);
    }
}

TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveOnOtherSurfaces) {
    expect_rounds_on_other_floors(
        {GeomAbs_SurfaceOfExtrusion, GeomAbs_OffsetSurface, GeomAbs_Sphere, GeomAbs_Torus}, false);
}

// On a sphere and a torus the Booleans work on a copy of the body whose face lies on the surface
// of revolution of its meridian; the result's faces are back on the sphere and the torus.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveOnSpheresAndTori) {
    expect_rounds_on_other_floors({GeomAbs_Sphere, GeomAbs_Torus}, true);
}

// The path over the wavy floor crosses the spline's knot lines, where it bends anew.
TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveOnExtrusions) {
    expect_rounds_on_other_floors({GeomAbs_SurfaceOfExtrusion}, true);
}

TEST_F(Blends, PairRoundsFromEdgesOfAnyCurveOnOffsetSurfaces) {
    expect_rounds_on_other_floors({GeomAbs_OffsetSurface}, true);
}

// On a torus 80 round and 50 thick the floor falls away under the lobes so steeply that the
// ball touching the top edge there would pass into the boss's side: it rolls only part of the
// way round, and with a sphere or a torus the pair is taken once round only, so it is refused,
// the body as it was.
TEST_F(Blends, PairRoundsOnATorusPartOfTheWayRoundAreRefused) {
    const OtherFloor thin = torus_floor("a lobed periodic B-spline on a torus 50 thick", 80, 50);
    const OtherBoss o = other_boss(thin);
    BODY* b = kit::make_registered_body(o.shape);
    ENTITY* first = nullptr;
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
        BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
        const gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
        if (k.GetType() != GeomAbs_Line && std::abs(m.Z() - o.ball.top(m)) < 1e-9)
            first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
    }
    ENTITY* second = face_through(b, o.on);
    ASSERT_TRUE(first && second);
    const State before = state_of(b);
    const TopoDS_Shape whole = kit::shape_of(b);
    EXPECT_EQ(api_set_ee_cr_blend(b, first, second, 2, position(o.help.X(), o.help.Y(), o.help.Z()), 5).error_number(),
              KIT_BLEND_PAIR_KIND);
    EXPECT_TRUE(state_of(b) == before);
    EXPECT_TRUE(kit::shape_of(b).IsEqual(whole));
    EXPECT_EQ(pending_on_body(b), 0);
    api_delent(b);
}

// A boss of radius 10 about z, its top edge at z = 4, on a floor through the origin tilted
// about y by the slope (z = slope x), the plate 60 square under it.
TopoDS_Shape boss_on_tilted_floor(double slope) {
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 10)).Shape();
    TopoDS_Shape above = BRepPrimAPI_MakeHalfSpace(
                             BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp_Dir(-slope, 0, 1))).Face(), gp_Pnt(0, 0, 5))
                             .Solid();
    TopoDS_Shape boss = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -5), gp::DZ()), 10, 9).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(BRepAlgoAPI_Cut(plate, above).Shape(), boss).Shape()).Shape();
}

// The same with the boss made of two halves, either side of y = 0: its top edge two arcs.
TopoDS_Shape halved_boss_on_tilted_floor(double slope) {
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 10)).Shape();
    TopoDS_Shape above = BRepPrimAPI_MakeHalfSpace(
                             BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp_Dir(-slope, 0, 1))).Face(), gp_Pnt(0, 0, 5))
                             .Solid();
    TopoDS_Shape base = BRepAlgoAPI_Cut(plate, above).Shape();
    for (double turn : {0.0, M_PI}) {
        gp_Ax2 frame(gp_Pnt(0, 0, -5), gp::DZ());
        frame.Rotate(gp::OZ(), turn);
        base = BRepAlgoAPI_Fuse(base, BRepPrimAPI_MakeCylinder(frame, 10, 9, M_PI).Shape()).Shape();
    }
    return BRepBuilderAPI_Copy(base).Shape();
}

// The boss's half at y < 0 on the tilted floor and, over y > 0, a prism as tall on the triangle
// its flat side spans with the point (0, 10): at each end of the half's top edge the outline
// turns in more sharply than the circle.
TopoDS_Shape half_boss_and_prism_on_tilted_floor(double slope) {
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 10)).Shape();
    TopoDS_Shape above = BRepPrimAPI_MakeHalfSpace(
                             BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp_Dir(-slope, 0, 1))).Face(), gp_Pnt(0, 0, 5))
                             .Solid();
    gp_Ax2 frame(gp_Pnt(0, 0, -5), gp::DZ());
    frame.Rotate(gp::OZ(), M_PI);
    TopoDS_Shape base = BRepAlgoAPI_Fuse(BRepAlgoAPI_Cut(plate, above).Shape(),
                                         BRepPrimAPI_MakeCylinder(frame, 10, 9, M_PI).Shape())
                            .Shape();
    gp_Trsf down;
    down.SetTranslation(gp_Vec(0, 0, -5));
    TopoDS_Shape prism = prism_over({{10, 0}, {0, 10}, {-10, 0}}, 9).Moved(TopLoc_Location(down));
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(base, prism).Shape()).Shape();
}

// The ball's centres at the radius over the tilted floor and from the boss's top edge, out of
// the boss, by the angle about z.
struct BossSpine {
    double slope, r;
    double over(const gp_Pnt& p) const { return (p.Z() - slope * p.X()) / std::hypot(1.0, slope); }
    gp_Pnt at(double phi) const {
        // z = r s + slope rho cos(phi), and (rho - 10)^2 + (z - 4)^2 = r^2 for rho over 10.
        const double m = slope * std::cos(phi), k = r * std::hypot(1.0, slope) - 4;
        const double a = 1 + m * m, b = 2 * (k * m - 10), c = 100 + k * k - r * r;
        const double rho = (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
        return gp_Pnt(rho * std::cos(phi), rho * std::sin(phi), k + 4 + m * rho);
    }
    double distance(const gp_Pnt& p) const { return nearest(p).first; }
    // The distance to the path and the angle of the path's point nearest p.
    std::pair<double, double> nearest(const gp_Pnt& p) const {
        const double theta = std::atan2(p.Y(), p.X());
        double best = 1e300, at_best = theta;
        for (int k = -8; k <= 8; ++k)
            if (double d = p.Distance(at(theta + 0.4 * k / 8)); d < best) best = d, at_best = theta + 0.4 * k / 8;
        double lo = at_best - 0.4 / 8, hi = at_best + 0.4 / 8;
        for (int k = 0; k < 40; ++k) {
            double m1 = lo + (hi - lo) * 0.382, m2 = lo + (hi - lo) * 0.618;
            (p.Distance(at(m1)) < p.Distance(at(m2)) ? hi : lo) = p.Distance(at(m1)) < p.Distance(at(m2)) ? m2 : m1;
        }
        const double mid = 0.5 * (lo + hi);
        if (p.Distance(at(mid)) < best) return {p.Distance(at(mid)), std::remainder(mid, 2 * M_PI)};
        return {best, std::remainder(at_best, 2 * M_PI)};
    }
};

// The fill about the boss, worked out apart: a point out of the body near the boss is filled
// when no ball of the radius clear of the body holds it: one over the floor under the point,
// one on the tube about the top edge nearest the point, or one on the path; and, where the
// ball stops at two angles of its path, when its nearest point of the path lies between them.
bool boss_filled(const BossSpine& spine, const gp_Pnt& p, double from = -M_PI, double to = M_PI) {
    const double r = spine.r, slope = spine.slope, s = std::hypot(1.0, slope);
    const gp_Vec n = gp_Vec(-slope, 0, 1) / s;
    const double over = spine.over(p), rho = std::hypot(p.X(), p.Y());
    // Over the floor: the ball under which the point lies, clear of the boss.
    const gp_Pnt c = p.Translated(n * (r - over));
    const double rc = std::hypot(c.X(), c.Y());
    const double clear = c.Z() <= 4 ? rc - 10 : rc <= 10 ? c.Z() - 4 : std::hypot(rc - 10, c.Z() - 4);
    if (over <= 2 * r && clear >= r) return false;
    // On the tube about the edge, out of the boss and over its top, clear of the floor.
    const double from_edge = std::hypot(rho - 10, p.Z() - 4);
    const gp_Pnt t(p.X() / rho * (10 + (rho - 10) * r / from_edge), p.Y() / rho * (10 + (rho - 10) * r / from_edge),
                   4 + (p.Z() - 4) * r / from_edge);
    if (from_edge <= 2 * r && t.Z() >= 4 && spine.over(t) >= r) return false;
    const auto [distance, angle] = spine.nearest(p);
    return distance > r && angle > from && angle < to;
}

// The fill about the boss summed over cells in the boss's cylindrical coordinates, those
// turns near a stop cut finer.
double boss_fill(const BossSpine& spine, double from = -M_PI, double to = M_PI) {
    const double r = spine.r, slope = spine.slope;
    const int turns = 72, across = 120, up = 120;
    std::vector<std::pair<double, double>> angles;  // each cell's middle and width
    for (int i = 0; i < turns; ++i) {
        const double theta = 2 * M_PI * (i + 0.5) / turns, dt = 2 * M_PI / turns;
        const bool ends = to - from < 2 * M_PI;
        const int cut = ends && std::min(std::abs(std::remainder(theta - from, 2 * M_PI)),
                                         std::abs(std::remainder(theta - to, 2 * M_PI))) < dt / 2 + 0.1
                            ? 8
                            : 1;
        for (int k = 0; k < cut; ++k) angles.emplace_back(theta - dt / 2 + dt * (k + 0.5) / cut, dt / cut);
    }
    double volume = 0;
    for (const auto& [theta, dt] : angles) {
        for (int j = 0; j < across; ++j) {
            const double rho = 10 + r * (j + 0.5) / across, dr = r / across;
            const double floor = slope * rho * std::cos(theta), dz = (4 - floor) / up;
            for (int k = 0; k < up; ++k) {
                const gp_Pnt p(rho * std::cos(theta), rho * std::sin(theta), floor + (k + 0.5) * dz);
                if (boss_filled(spine, p, from, to)) volume += rho * dr * dt * dz;
            }
        }
    }
    return volume;
}

// A boss's top edge to a tilted floor: the ball's centre runs once round on a closed curve that
// is no circle. Against the fill worked out apart; the body as it was under the fill; the
// blend's faces at the radius from the ball's path.
TEST_F(Blends, PairRoundsFromACircularEdgeOnAClosedCurvedPath) {
    const double r = 5;
    for (double slope : {0.04, 0.06}) {
        TopoDS_Shape shape = boss_on_tilted_floor(slope);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = nullptr;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            if (k.GetType() == GeomAbs_Circle && std::abs(k.Circle().Location().Z() - 4) < 1e-9)
                first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
        }
        ENTITY* second = face_through(b, gp_Pnt(20, 5, 20 * slope));
        ASSERT_TRUE(first && second) << slope;
        double before = exact_volume(b);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(15, 0, 0.5), r))) << slope;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << slope;
        EXPECT_EQ(pending_on_body(b), 0) << slope;
        EXPECT_TRUE(valid(b)) << slope;
        BossSpine spine{slope, r};
        double added = exact_volume(b) - before, apart = boss_fill(spine);
        EXPECT_NEAR(added, apart, 2e-3 * apart) << slope;
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << slope;
        const auto [worst, blends] = off_the_spine(b, spine, r, 10);
        EXPECT_GE(blends, 1) << slope;
        EXPECT_LT(worst, 1e-5) << slope;
        std::printf("slope %g: volume added %.10g, worked out apart %.10g, radius off by %.3g over %d faces\n", slope,
                    added, apart, worst, blends);
        api_delent(b);
    }
}

// A fill whose ball runs on an open curved path and leaves the body across an end face that is
// no plane stops at that face: the rising floor's block ended by a cylinder about x. Against
// the fill worked out apart; nothing of the block lost, nothing out of the cylinder; the
// blend's faces at the radius from the ball's path.
TEST_F(Blends, PairFillsOnOpenCurvedPathsStopAtCurvedEnds) {
    const double L = 20, top = 4, wall = 10, r = 5;
    for (double rise : {1.0, 3.0}) {
        TopoDS_Shape end = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-5, -3, L - 40), gp::DX()), 40, 30).Shape();
        TopoDS_Shape shape = BRepBuilderAPI_Copy(BRepAlgoAPI_Common(rising_floor(rise), end).Shape()).Shape();
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = nullptr;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
            if (k.GetType() == GeomAbs_Line && std::abs(m.X() - wall) < 1e-9 && std::abs(m.Y() - top) < 1e-9)
                first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
        }
        ENTITY* second = face_through(b, gp_Pnt(5, rise / 2, L / 2));
        ASSERT_TRUE(first && second) << rise << " " << !first << !second;
        double before = exact_volume(b);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(6, rise / 2 + 1, L / 2), r))) << rise;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << rise;
        EXPECT_EQ(pending_on_body(b), 0) << rise;
        EXPECT_TRUE(valid(b)) << rise;
        double added = exact_volume(b) - before, apart = rising_fill(rise, r, true);
        EXPECT_NEAR(added, apart, 2e-3 * apart) << rise;
        EXPECT_GT(apart, 1) << rise;
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << rise;
        GProp_GProps out;
        BRepGProp::VolumeProperties(BRepAlgoAPI_Cut(kit::shape_of(b), end).Shape(), out, 1e-12);
        EXPECT_LT(std::abs(out.Mass()), 1e-8 * before) << rise;
        Bnd_Box box;
        BRepBndLib::AddOptimal(kit::shape_of(b), box, false, false);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_GT(z0, -1e-5) << rise;
        EXPECT_LT(y1, top + 1e-5) << rise;
        // The new curved faces, the cylinder end aside.
        const auto [worst, blends] = off_the_spine(b, RisingSpine(rise, r), r, 40);
        EXPECT_GE(blends, 1) << rise;
        EXPECT_LT(worst, 1e-6) << rise;
        std::printf("rise %g: volume added %.10g, worked out apart %.10g, radius off by %.3g over %d faces\n", rise,
                    added, apart, worst, blends);
        api_delent(b);
    }
}

// The rising floor's block cut short at z = 19 by a box made free-form, whose end face, a
// spline plane no wider than the block, stops short of the fill.
TopoDS_Shape rising_floor_to_spline_end(double rise) {
    TopoDS_Shape end =
        BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeBox(gp_Pnt(-1, -11, -1), gp_Pnt(21, 5, 19)).Shape()).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Common(rising_floor(rise), end).Shape()).Shape();
}

// A fill whose ball leaves the body across a free-form end face that stops short of it: the
// face's surface is run on past the body and the fill stops at it. Against the fill worked out
// apart up to the end's plane; nothing of the block lost, nothing past the end; the blend's
// faces at the radius from the ball's path.
TEST_F(Blends, PairFillsStopAtFreeFormEndsShortOfThem) {
    const double top = 4, wall = 10, r = 5, end = 19;
    for (double rise : {1.0, 3.0}) {
        TopoDS_Shape shape = rising_floor_to_spline_end(rise);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = nullptr;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
            if (k.GetType() == GeomAbs_Line && std::abs(m.X() - wall) < 1e-9 && std::abs(m.Y() - top) < 1e-9)
                first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
        }
        ENTITY* second = face_through(b, gp_Pnt(5, rise / 2, 10));
        ASSERT_TRUE(first && second) << rise << " " << !first << !second;
        double before = exact_volume(b);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(6, rise / 2 + 1, 10), r))) << rise;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << rise;
        EXPECT_EQ(pending_on_body(b), 0) << rise;
        EXPECT_TRUE(valid(b)) << rise;
        double added = exact_volume(b) - before, apart = rising_fill(rise, r, false, end);
        EXPECT_NEAR(added, apart, 2e-3 * apart) << rise;
        EXPECT_GT(apart, 1) << rise;
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << rise;
        Bnd_Box box;
        BRepBndLib::AddOptimal(kit::shape_of(b), box, false, false);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_GT(z0, -1e-5) << rise;
        EXPECT_LT(z1, end + 1e-5) << rise;
        EXPECT_LT(y1, top + 1e-5) << rise;
        // The new curved faces, the free-form end faces aside.
        auto on_end = [&](const TopoDS_Face& f) {
            Bnd_Box fb;
            BRepBndLib::AddOptimal(f, fb, false, false);
            double a0, b0, c0, a1, b1, c1;
            fb.Get(a0, b0, c0, a1, b1, c1);
            return std::abs(c0 - end) < 1e-5 && std::abs(c1 - end) < 1e-5;
        };
        const auto [worst, blends] = off_the_spine(b, RisingSpine(rise, r), r, 0, on_end);
        EXPECT_GE(blends, 1) << rise;
        EXPECT_LT(worst, 1e-6) << rise;
        std::printf("rise %g: volume added %.10g, worked out apart %.10g, radius off by %.3g over %d faces\n", rise,
                    added, apart, worst, blends);
        api_delent(b);
    }
}

// The wall's profile over z in [0, 20] at y = 0: a B-spline through x = 10 + 0.6 sin(pi z / 10).
Handle(Geom_Curve) wavy_wall() {
    const double L = 20;
    const int m = 9;
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, m);
    for (int i = 0; i < m; ++i) {
        double z = L * i / (m - 1);
        points->SetValue(i + 1, gp_Pnt(10 + 0.6 * std::sin(M_PI * z / 10), 0, z));
    }
    GeomAPI_Interpolate fit(points, Standard_False, 1e-9);
    fit.Perform();
    return Handle(Geom_Curve)(fit.Curve());
}

// An arc of the ellipse x = 10.6 sin t, z = 10 + 40 cos t over z in [0, 20], from z = 20 down.
Handle(Geom_Curve) elliptic_wall() {
    Handle(Geom_Ellipse) e = new Geom_Ellipse(gp_Ax2(gp_Pnt(0, 0, 10), gp::DY(), gp::DZ()), 40, 10.6);
    return new Geom_TrimmedCurve(e, std::acos(0.25), std::acos(-0.25));
}

// A floor slab 20 square under y = 0 with a wall 4 high on it over x from the profile, which
// runs from z = 0 to z = 20, out to x = 20: the wall's top edge at y = 4 is the profile raised.
TopoDS_Shape step_with_wall(const Handle(Geom_Curve)& profile) {
    const double L = 20;
    TopoDS_Edge wave = BRepBuilderAPI_MakeEdge(profile).Edge();
    gp_Pnt a = profile->Value(profile->FirstParameter()), b = profile->Value(profile->LastParameter());
    if (a.Z() > b.Z()) std::swap(a, b);
    TopoDS_Wire wire = BRepBuilderAPI_MakeWire(wave, BRepBuilderAPI_MakeEdge(b, gp_Pnt(20, 0, L)).Edge(),
                                               BRepBuilderAPI_MakeEdge(gp_Pnt(20, 0, L), gp_Pnt(20, 0, 0)).Edge(),
                                               BRepBuilderAPI_MakeEdge(gp_Pnt(20, 0, 0), a).Edge())
                           .Wire();
    TopoDS_Shape wall =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(wire, Standard_True).Face(), gp_Vec(0, 4, 0)).Shape();
    TopoDS_Shape slab = BRepPrimAPI_MakeBox(gp_Pnt(0, -10, 0), gp_Pnt(20, 0, L)).Shape();
    BRepAlgoAPI_Fuse fuse(slab, wall);
    fuse.SimplifyResult();
    return BRepBuilderAPI_Copy(fuse.Shape()).Shape();
}

// The step closed at its start, and at its end unless told, by blocks as high as the wall, 10
// long: the notch a pocket.
TopoDS_Shape pocket_with_wall(const Handle(Geom_Curve)& profile, bool closed_at_end = true) {
    const double L = 20;
    TopoDS_Shape ends = BRepPrimAPI_MakeBox(gp_Pnt(0, -10, -10), gp_Pnt(20, 4, 0)).Shape();
    if (closed_at_end)
        ends = BRepAlgoAPI_Fuse(ends, BRepPrimAPI_MakeBox(gp_Pnt(0, -10, L), gp_Pnt(20, 4, L + 10)).Shape()).Shape();
    BRepAlgoAPI_Fuse fuse(step_with_wall(profile), ends);
    fuse.SimplifyResult();
    return BRepBuilderAPI_Copy(fuse.Shape()).Shape();
}

// A ball of radius r on the floor y = 0 against the wall's top edge at y = top, the wall's
// profile run on along its end tangents: by the foot of a point's (x, z) on the profile, the
// point's distance into the notch from the wall and the ball's path.
struct WallSpine {
    Handle(Geom_Curve) profile;
    double r, top, reach;
    WallSpine(const Handle(Geom_Curve)& p, double r, double top)
        : profile(p), r(r), top(top), reach(std::sqrt(r * r - (r - top) * (r - top))) {}
    // The profile and its first two derivatives at s, straight on past its ends.
    void at(double s, gp_Pnt& e, gp_Vec& d1, gp_Vec& d2) const {
        const double f = profile->FirstParameter(), l = profile->LastParameter();
        const double end = std::clamp(s, f, l);
        profile->D2(end, e, d1, d2);
        if (end != s) {
            e.Translate(d1 * (s - end));
            d2 = gp_Vec(0, 0, 0);
        }
    }
    // The foot's parameter from a start, by Newton's steps.
    double foot(double x, double z, double s) const {
        for (int i = 0; i < 50; ++i) {
            gp_Pnt e;
            gp_Vec d1, d2;
            at(s, e, d1, d2);
            gp_Vec to(e, gp_Pnt(x, 0, z));
            double f = to.Dot(d1), df = -d1.SquareMagnitude() + to.Dot(d2), next = s - f / df;
            if (std::abs(next - s) < 1e-13 * (1 + std::abs(s))) return next;
            s = next;
        }
        return s;
    }
    // How far into the notch (x, z) lies off the wall, the foot at s.
    double into(double x, double z, double s) const {
        gp_Pnt e;
        gp_Vec d1, d2;
        at(s, e, d1, d2);
        gp_Vec n(d1.Z(), 0, -d1.X());
        if (n.X() > 0) n.Reverse();
        return gp_Vec(e, gp_Pnt(x, 0, z)).Dot(n.Normalized());
    }
    double middle() const { return 0.5 * (profile->FirstParameter() + profile->LastParameter()); }
    double distance(const gp_Pnt& p) const {
        double u = into(p.X(), p.Z(), foot(p.X(), p.Z(), middle()));
        return std::hypot(u - reach, p.Y() - r);
    }
    // The fill: over rows of z, from the wall out into the notch, the height under the ball.
    double fill(double length) const {
        const int rows = 400, across = 1000;
        double volume = 0, s = middle();
        for (int i = 0; i < rows; ++i) {
            const double z = length * (i + 0.5) / rows;
            // The wall's x on the row, where the profile crosses it.
            double w = s;
            for (int k = 0; k < 60; ++k) {
                gp_Pnt e;
                gp_Vec d1, d2;
                at(w, e, d1, d2);
                w -= (e.Z() - z) / d1.Z();
            }
            gp_Pnt e;
            gp_Vec d1, d2;
            at(w, e, d1, d2);
            const double wall = e.X(), width = reach + 1, dx = width / across;
            s = w;
            double row = 0, t = w;
            for (int j = 0; j < across; ++j) {
                const double x = wall - dx * (j + 0.5);
                t = foot(x, z, t);
                const double u = into(x, z, t);
                if (u > 0 && u < reach) row += (r - std::sqrt(r * r - (reach - u) * (reach - u))) * dx;
            }
            volume += row * length / rows;
        }
        return volume;
    }
};

// A fill from a wall's top edge of a curve neither straight nor circular, open, to the floor:
// the ball's path marched along the edge and run on past the ends. Against the fill worked out
// apart over a grid of the notch; the body as it was under the fill; nothing past the ends; the
// blend's faces at the radius from the ball's path.
TEST_F(Blends, PairFillsFromOpenEdgesOfAnyCurve) {
    const double top = 4, r = 5, L = 20;
    struct Case {
        const char* name;
        Handle(Geom_Curve) profile;
        GeomAbs_CurveType kind;
    } cases[] = {
        {"a B-spline wall", wavy_wall(), GeomAbs_BSplineCurve},
        {"an elliptic wall", elliptic_wall(), GeomAbs_Ellipse},
    };
    for (const Case& c : cases) {
        TopoDS_Shape shape = step_with_wall(c.profile);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = nullptr;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
            if (k.GetType() == c.kind && std::abs(m.Y() - top) < 1e-9)
                first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
        }
        ENTITY* second = face_through(b, gp_Pnt(3, 0, L / 2));
        ASSERT_TRUE(first && second) << c.name << " " << !first << !second;
        double before = exact_volume(b);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(6, 1.5, L / 2), r))) << c.name;
        ENTITY_LIST whole = list_of({b});
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        WallSpine spine(c.profile, r, top);
        double added = exact_volume(b) - before, apart = spine.fill(L);
        EXPECT_NEAR(added, apart, 1e-4 * apart) << c.name;
        EXPECT_GT(apart, 10) << c.name;
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << c.name;
        Bnd_Box box;
        BRepBndLib::AddOptimal(kit::shape_of(b), box, false, false);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_GT(z0, -1e-5) << c.name;
        EXPECT_LT(z1, L + 1e-5) << c.name;
        EXPECT_LT(y1, top + 1e-5) << c.name;
        auto wall = [](const TopoDS_Face& f) { return BRepAdaptor_Surface(f).GetType() == GeomAbs_SurfaceOfExtrusion; };
        const auto [worst, blends] = off_the_spine(b, spine, r, 0, wall);
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-5) << c.name;
        std::printf("%s: volume added %.10g, worked out apart %.10g, radius off by %.3g over %d faces, in %.3f s\n",
                    c.name, added, apart, worst, blends, seconds);
        api_delent(b);
    }
}

// The fill under a ball on the floor against the wall's top edge whose centre stays between
// two heights of z, worked out apart over rows of z: a point belongs to the station of its foot
// on the wall's profile, whose centre lies on the same normal.
struct PocketFill {
    WallSpine spine;
    double lo, hi, length;
    // The parameter of the point's foot on the profile, from the nearest of a few starts.
    double foot(double x, double z) const {
        const double f = spine.profile->FirstParameter(), l = spine.profile->LastParameter();
        double best = 1e300, at = f;
        for (int k = 0; k <= 16; ++k) {
            double s = spine.foot(x, z, f + (l - f) * k / 16);
            gp_Pnt e;
            gp_Vec d1, d2;
            spine.at(s, e, d1, d2);
            if (double d = std::hypot(e.X() - x, e.Z() - z); d < best) best = d, at = s;
        }
        return at;
    }
    // The centre's z at the station.
    double centre_z(double s) const {
        gp_Pnt e;
        gp_Vec d1, d2;
        spine.at(s, e, d1, d2);
        gp_Vec n(d1.Z(), 0, -d1.X());
        if (n.X() > 0) n.Reverse();
        return e.Z() + spine.reach * n.Normalized().Z();
    }
    // How deep under the ball the point lies, through the fill's boundary: below 0 out of it.
    // Its station's centre height and its distance into the notch.
    double depth(const gp_Pnt& p, double& cz, double& u) const {
        const double s = foot(p.X(), p.Z());
        cz = centre_z(s);
        u = spine.into(p.X(), p.Z(), s);
        const double r = spine.r, off = spine.reach - u;
        if (u <= 0 || u >= spine.reach || p.Y() <= 0 || p.Z() < 0 || p.Z() > length) return -1;
        return r - std::sqrt(r * r - off * off) - p.Y();
    }
    bool filled(const gp_Pnt& p) const {
        double cz, u;
        return depth(p, cz, u) > 0 && cz >= lo && cz <= hi;
    }
    // Over rows of z, finer where the ends cut across them.
    double volume() const {
        const int across = 1000;
        std::vector<double> cuts{0, length};
        for (double end : {lo, hi})
            for (double z : {end - 0.5, end + 0.5})
                if (z > 0 && z < length) cuts.push_back(z);
        std::sort(cuts.begin(), cuts.end());
        std::vector<std::pair<double, double>> rows;  // the middle and the width of each row
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            const double z0 = cuts[k], z1 = cuts[k + 1];
            const bool at_end = std::abs(z0 - lo + 0.5) < 1e-9 || std::abs(z0 - hi + 0.5) < 1e-9;
            const int n = int(std::ceil((z1 - z0) / (at_end ? 0.002 : 0.05)));
            for (int i = 0; i < n; ++i) rows.emplace_back(z0 + (z1 - z0) * (i + 0.5) / n, (z1 - z0) / n);
        }
        double total = 0, s = spine.middle();
        for (const auto& [z, width] : rows) {
            double w = s;
            for (int k = 0; k < 60; ++k) {
                gp_Pnt e;
                gp_Vec d1, d2;
                spine.at(w, e, d1, d2);
                w -= (e.Z() - z) / d1.Z();
            }
            gp_Pnt e;
            gp_Vec d1, d2;
            spine.at(w, e, d1, d2);
            const double wall = e.X(), dx = (spine.reach + 1) / across, r = spine.r;
            s = w;
            double row = 0, t = w;
            for (int j = 0; j < across; ++j) {
                const double x = wall - dx * (j + 0.5);
                t = spine.foot(x, z, t);
                const double u = spine.into(x, z, t), cz = centre_z(t);
                if (u > 0 && u < spine.reach && cz >= lo && cz <= hi)
                    row += (r - std::sqrt(r * r - (spine.reach - u) * (spine.reach - u))) * dx;
            }
            total += row * width;
        }
        return total;
    }
};

// A fill from a wall's top edge of a curve neither straight nor circular to the floor of a
// pocket: the ball stops where it meets an end block's top edge, its centre a ball's reach from
// the end wall, and the fill ends there in the ball's normal plane; the corner past it is left
// as the wall, the floor and the end wall make it. An open end the ball leaves across is filled
// up to it. Against the fill worked out apart; random points placed as apart; nothing of the
// body lost, nothing added between the stop and the end wall; the blend's faces at the radius
// from the ball's path.
TEST_F(Blends, PairFillsStopWhereTheBallMeetsTheBody) {
    const double top = 4, r = 5, L = 20;
    const double reach = std::sqrt(r * r - (r - top) * (r - top));
    struct Case {
        const char* name;
        Handle(Geom_Curve) profile;
        GeomAbs_CurveType kind;
        bool closed_at_end;
    } cases[] = {
        {"a B-spline wall in a pocket", wavy_wall(), GeomAbs_BSplineCurve, true},
        {"an elliptic wall in a pocket", elliptic_wall(), GeomAbs_Ellipse, true},
        {"a B-spline wall in a pocket open at its end", wavy_wall(), GeomAbs_BSplineCurve, false},
    };
    for (const Case& c : cases) {
        TopoDS_Shape shape = pocket_with_wall(c.profile, c.closed_at_end);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = nullptr;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
            if (k.GetType() == c.kind && std::abs(m.Y() - top) < 1e-9)
                first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
        }
        ENTITY* second = face_through(b, gp_Pnt(3, 0, L / 2));
        ASSERT_TRUE(first && second) << c.name << " " << !first << !second;
        GProp_GProps whole_before;
        BRepGProp::VolumeProperties(shape, whole_before);
        const double before = whole_before.Mass();
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(6, 1.5, L / 2), r))) << c.name;
        ENTITY_LIST whole = list_of({b});
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        const PocketFill apart{WallSpine(c.profile, r, top), reach, c.closed_at_end ? L - reach : 1e300, L};
        // The material added measured by itself: the body's whole volume is summed over its
        // wavy wall to a few millionths only.
        const TopoDS_Shape extra = BRepAlgoAPI_Cut(kit::shape_of(b), shape).Shape();
        GProp_GProps fill;
        BRepGProp::VolumeProperties(extra, fill, 1e-12);
        double added = fill.Mass(), expected = apart.volume();
        EXPECT_NEAR(added, expected, 1e-4 * expected) << c.name;
        EXPECT_GT(expected, 10) << c.name;
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << c.name;
        // Random points about the wall's foot between the end walls in the body exactly where
        // the slab, the wall or the fill worked out apart holds them, those near a boundary
        // aside.
        std::mt19937 random(6121);
        std::uniform_real_distribution<double> ux(3, 11), uy(-0.5, top + 0.5), uz(0, L);
        int tried = 0, filled = 0, wrong = 0;
        BRepClass3d_SolidClassifier is(kit::shape_of(b));
        for (int i = 0; i < 1000; ++i) {
            gp_Pnt p(ux(random), uy(random), uz(random));
            double cz, u;
            const double depth = apart.depth(p, cz, u), near = 1e-3;
            if (std::abs(p.Y()) < near || std::abs(p.Y() - top) < near || std::abs(p.Z()) < near ||
                std::abs(p.Z() - L) < near || std::abs(u) < near || std::abs(depth) < near ||
                std::abs(cz - apart.lo) < near || std::abs(cz - apart.hi) < near)
                continue;
            is.Perform(p, 1e-7);
            bool was = p.Y() < 0 || (p.Y() < top && u < 0), fill = apart.filled(p);
            ++tried;
            filled += fill;
            wrong += (is.State() == TopAbs_IN) != (was || fill);
        }
        EXPECT_EQ(wrong, 0) << c.name << " of " << tried;
        EXPECT_GT(filled, 5) << c.name;
        // Between the end wall and a little short of the stop the body is as it was.
        auto between = [&](const TopoDS_Shape& s, double z0, double z1) {
            TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, -1, z0), gp_Pnt(20, top + 1, z1)).Shape();
            GProp_GProps g;
            BRepGProp::VolumeProperties(BRepAlgoAPI_Common(s, box).Shape(), g, 1e-12);
            return g.Mass();
        };
        const double gap = reach - 0.5;
        EXPECT_NEAR(between(kit::shape_of(b), 0, gap), between(shape, 0, gap), 1e-8 * before) << c.name;
        if (c.closed_at_end) {
            EXPECT_NEAR(between(kit::shape_of(b), L - gap, L), between(shape, L - gap, L), 1e-8 * before) << c.name;
        }
        Bnd_Box box;
        BRepBndLib::AddOptimal(extra, box, false, false);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_GT(z0, reach - 1) << c.name;
        EXPECT_LT(z1, c.closed_at_end ? L - reach + 1 : L + 1e-5) << c.name;
        EXPECT_LT(y1, top + 1e-5) << c.name;
        auto wall = [](const TopoDS_Face& f) { return BRepAdaptor_Surface(f).GetType() == GeomAbs_SurfaceOfExtrusion; };
        const auto [worst, blends] = off_the_spine(b, apart.spine, r, 0, wall);
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-5) << c.name;
        std::printf("%s: volume added %.10g, worked out apart %.10g, %d of %d points placed as apart, %d of them "
                    "filled, radius off by %.3g over %d faces, in %.3f s\n",
                    c.name, added, expected, tried - wrong, tried, filled, worst, blends, seconds);
        api_delent(b);
    }
}

// A fill from the top edge of a boss to a floor tilted so far that, past an angle either side,
// the ball touching both would enter the boss: its centre comes level with the edge and the
// ball rests on the boss's side there. The fill runs from one stop round the low side to the
// other, across the seam where the kernel's intersection of the ball's loci splits its path,
// and ends at each stop in the ball's normal plane; the corner past the stops is left as the
// boss and the floor make it. So too from half the top edge of a boss made of two halves, the
// ball rolling on along the other half past each end of its own: the fill ends where the halves
// meet. Against the fill worked out apart; random points placed as apart; nothing of the body
// lost, the corner past the stops as it was; each end of the fill a plane face through the
// ball's centre there square to its path; the blend's faces at the radius from the ball's path.
TEST_F(Blends, PairFillsStopWhereTheBallRestsOnTheBody) {
    const double r = 5;
    struct Case {
        const char* name;
        double slope;
        bool halved;  // the boss in halves, the fill along the top edge's half at y < 0
    } cases[] = {
        {"a boss on a floor tilted by 0.08", 0.08, false},
        {"a boss on a floor tilted by 0.1", 0.1, false},
        {"half the top edge of a halved boss on a floor tilted by 0.04", 0.04, true},
    };
    for (const Case& c : cases) {
        const double slope = c.slope;
        TopoDS_Shape shape = c.halved ? halved_boss_on_tilted_floor(slope) : boss_on_tilted_floor(slope);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = nullptr;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            const gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
            if (k.GetType() == GeomAbs_Circle && std::abs(k.Circle().Location().Z() - 4) < 1e-9 &&
                (!c.halved || m.Y() < -1))
                first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
        }
        ENTITY* second = face_through(b, gp_Pnt(20, 5, 20 * slope));
        ASSERT_TRUE(first && second) << c.name;
        const double before = exact_volume(b);
        const gp_Pnt help = c.halved ? gp_Pnt(0, -15, 0.5) : gp_Pnt(15, 0, 0.5);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(help.X(), help.Y(), help.Z()), r)))
            << c.name;
        ENTITY_LIST whole = list_of({b});
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        // The angles of the fill's ends: where the ball's centre comes level with the edge, 15
        // off the axis, or where the halves meet.
        const BossSpine spine{slope, r};
        double from = -M_PI, to = 0;
        if (!c.halved) {
            to = std::acos((4 - r * std::hypot(1.0, slope)) / (slope * 15));
            from = -to;
            ASSERT_NEAR(spine.at(to).Z(), 4, 1e-9) << c.name;
        }
        const double added = exact_volume(b) - before, apart = boss_fill(spine, from, to);
        EXPECT_NEAR(added, apart, 2e-3 * apart) << c.name;
        EXPECT_GT(apart, 100) << c.name;
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << c.name;
        // Past the stops, about -x, or over the other half, the body as it was.
        const double reach = 15 * std::cos(to) + 1;
        auto past = [&](const TopoDS_Shape& s) {
            TopoDS_Shape box = c.halved ? BRepPrimAPI_MakeBox(gp_Pnt(-31, 0, -11), gp_Pnt(31, 31, 11)).Shape()
                                        : BRepPrimAPI_MakeBox(gp_Pnt(-31, -3, -11), gp_Pnt(reach - 2, 3, 11)).Shape();
            GProp_GProps g;
            BRepGProp::VolumeProperties(BRepAlgoAPI_Common(s, box).Shape(), g, 1e-12);
            return g.Mass();
        };
        EXPECT_NEAR(past(kit::shape_of(b)), past(shape), 1e-8 * before) << c.name;
        // Each end of the material added a plane face through the ball's centre there, square to
        // the path's tangent, the material's corners near it on the fill's side.
        const TopoDS_Shape extra = BRepAlgoAPI_Cut(kit::shape_of(b), shape).Shape();
        for (double end : {from, to}) {
            const double h = 1e-5;
            const gp_Pnt centre = spine.at(end);
            gp_Dir along(gp_Vec(spine.at(end - h), spine.at(end + h)));
            if (end == from) along.Reverse();  // out of the fill
            int found = 0;
            for (TopExp_Explorer f(extra, TopAbs_FACE); f.More(); f.Next()) {
                BRepAdaptor_Surface a(TopoDS::Face(f.Current()));
                if (a.GetType() != GeomAbs_Plane) continue;
                const gp_Pln plane = a.Plane();
                if (!plane.Axis().Direction().IsParallel(along, 1e-6) || plane.Distance(centre) > 1e-6) continue;
                BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(centre).Vertex(), f.Current());
                if (d.IsDone() && d.Value() < r + 1e-5) ++found;
            }
            EXPECT_GE(found, 1) << c.name << " at " << end;
            double beyond = -1e300;
            for (TopExp_Explorer v(extra, TopAbs_VERTEX); v.More(); v.Next()) {
                const gp_Pnt q = BRep_Tool::Pnt(TopoDS::Vertex(v.Current()));
                if (q.Distance(centre) < 2 * r) beyond = std::max(beyond, gp_Vec(centre, q).Dot(gp_Vec(along)));
            }
            EXPECT_LT(beyond, 1e-6) << c.name << " at " << end;
            std::printf("%s: %d end faces at %.4f rad, the fill's corners %.3g past\n", c.name, found, end, beyond);
        }
        // Random points about the boss's foot in the body exactly where the plate, the boss or
        // the fill worked out apart holds them, those near a boundary aside.
        std::mt19937 random(6577);
        std::uniform_real_distribution<double> turn(-M_PI, M_PI), out(9.5, 10.5 + r), up(-1.5, 4.5);
        int tried = 0, filled = 0, wrong = 0;
        BRepClass3d_SolidClassifier is(kit::shape_of(b));
        for (int i = 0; i < 1500; ++i) {
            const double theta = turn(random), rho = out(random);
            const gp_Pnt p(rho * std::cos(theta), rho * std::sin(theta), up(random));
            const double near = 1e-3, over = spine.over(p);
            const auto [distance, angle] = spine.nearest(p);
            if (std::abs(over) < near || std::abs(rho - 10) < near || std::abs(p.Z() - 4) < near ||
                std::abs(distance - r) < near || std::abs(std::remainder(angle - from, 2 * M_PI)) < near ||
                std::abs(std::remainder(angle - to, 2 * M_PI)) < near)
                continue;
            const bool was = over < 0 || (rho < 10 && p.Z() < 4);
            const bool fill = !was && rho > 10 && p.Z() < 4 && boss_filled(spine, p, from, to);
            is.Perform(p, 1e-7);
            ++tried;
            filled += fill;
            wrong += (is.State() == TopAbs_IN) != (was || fill);
        }
        EXPECT_EQ(wrong, 0) << c.name << " of " << tried;
        EXPECT_GE(tried, 999) << c.name;
        EXPECT_GT(filled, 10) << c.name;
        const auto [worst, blends] = off_the_spine(b, spine, r, 10);
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-5) << c.name;
        std::printf("%s: stops at %.4f and %.4f rad, volume added %.10g, worked out apart %.10g, %d of %d points "
                    "placed as apart, %d of them filled, radius off by %.3g over %d faces, in %.3f s\n",
                    c.name, from, to, added, apart, tried - wrong, tried, filled, worst, blends, seconds);
        if (c.halved) {
            // The other half filled alike after: its fill the first one mirrored across y = 0,
            // the two meeting there in a ring as the whole edge's fill, nothing of the first
            // changed.
            const TopoDS_Shape once = kit::shape_of(b);
            ENTITY* other = nullptr;
            for (TopExp_Explorer x(once, TopAbs_EDGE); x.More() && !other; x.Next()) {
                BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
                const gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
                if (k.GetType() == GeomAbs_Circle && std::abs(m.Z() - 4) < 1e-9 && m.Y() > 1)
                    other = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
            }
            ENTITY* floor = face_through(b, gp_Pnt(20, 5, 20 * slope));
            ASSERT_TRUE(other && floor) << c.name;
            ASSERT_TRUE(done(api_set_ee_cr_blend(b, other, floor, 2, position(0, 15, 0.5), r))) << c.name;
            ENTITY_LIST again = list_of({b});
            ASSERT_TRUE(done(api_fix_blends(again))) << c.name;
            EXPECT_TRUE(valid(b)) << c.name;
            const double second = exact_volume(b) - before - added;
            EXPECT_NEAR(second, added, 1e-6 * added) << c.name;
            EXPECT_LT(volume_left_out(once, b), 1e-8 * before) << c.name;
            auto low = [&](const TopoDS_Shape& s) {
                TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(-31, -31, -11), gp_Pnt(31, 0, 11)).Shape();
                GProp_GProps g;
                BRepGProp::VolumeProperties(BRepAlgoAPI_Common(s, box).Shape(), g, 1e-12);
                return g.Mass();
            };
            EXPECT_NEAR(low(kit::shape_of(b)), low(once), 1e-8 * before) << c.name;
            // Points on y = 0 across the ring's section either side, in the body exactly where
            // the fill worked out apart holds them, at any angle of the path.
            BRepClass3d_SolidClassifier ring(kit::shape_of(b));
            int across = 0, amiss = 0;
            for (double x : {-1.0, 1.0})
                for (int i = 0; i < 20; ++i)
                    for (int k = 0; k < 20; ++k) {
                        const gp_Pnt p(x * (10.05 + 0.25 * i), 0, x * slope * 10 + 0.05 + 0.2 * k);
                        if (std::abs(spine.distance(p) - r) < 1e-3 || spine.over(p) < 1e-3 || p.Z() > 4 - 1e-3)
                            continue;
                        ring.Perform(p, 1e-7);
                        ++across;
                        amiss += (ring.State() == TopAbs_IN) != boss_filled(spine, p, -2 * M_PI, 2 * M_PI);
                    }
            EXPECT_EQ(amiss, 0) << c.name << " of " << across;
            std::printf("%s: the other half filled after, %.10g added, %d of %d points across the join as apart\n",
                        c.name, second, across - amiss, across);
        }
        api_delent(b);
    }
}

// Fills about circles no wider than the ball that the kernel's Booleans cannot take from the
// turned wedge and the ball's sweep: the line through the ball's centre and its contact with a
// bore's top edge meeting the axis at the pole of the ball's sweep; a pin's top edge a little
// off the axis, the fill reaching within a hundredth of the ball's radius of it. Against the
// fill built directly and its section turned by its centroid; random points placed as apart;
// the blend's faces at the radius from the ball's path.
TEST_F(Blends, PairFillsAboutCirclesNoWiderThanTheBallNearItsAxis) {
    const double r = 5;
    auto bore = [](double a) {
        return std::vector<std::pair<double, double>>{{0, -10}, {30, -10}, {30, 2}, {a, 2}, {a, 0}, {0, 0}};
    };
    auto pin = [](double a) {
        return std::vector<std::pair<double, double>>{{0, -10}, {30, -10}, {30, 0}, {a, 0}, {a, 4}, {0, 4}};
    };
    const double d1 = std::sqrt(24.0);
    TurnedPair cases[] = {
        {"a bore's top edge to its floor, the ray through the edge at the sweep's pole", bore(8), {8, 2}, {2, 0, 0}, r,
         {4, 5}, rectangle(4, 0, 8, 2)},
        {"a quarter bore, the ray through the edge at the sweep's pole", bore(8), {8, 2}, {2, 0, 0}, r, {4, 5},
         rectangle(4, 0, 8, 2), M_PI / 2},
        {"a pin 0.06 wide, its top edge to the plate", pin(0.06), {0.06, 4}, {20, 0, 0}, r, {0.06 + d1, 5},
         rectangle(0.06, 0, 0.06 + d1, 4)},
        {"a pin 0.02 wide, its top edge to the plate", pin(0.02), {0.02, 4}, {20, 0, 0}, r, {0.02 + d1, 5},
         rectangle(0.02, 0, 0.02 + d1, 4)},
    };
    for (const TurnedPair& c : cases) expect_turned_pair_blend(c, true);
}

// Fills along curved paths that the kit does not make are refused when made, the body whole as
// it was with its blend still pending: a ball that comes to the end of the arc it rolls on where
// the body's outline turns in more sharply than the arc, so that it would roll on over the
// vertex there.
TEST_F(Blends, PairRoundsOnOpenCurvedPathsAreRefused) {
    const double top = 4, wall = 10, r = 5;
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        bool circle;  // the first entity is the boss's top edge, else the wall's top edge
        gp_Pnt floor, help;
        bool free_form = false;  // the wall's top edge a B-spline
    };
    const Case cases[] = {
        {"half a boss's top edge on a floor tilted by 0.04, a prism turning in from its ends",
         [] { return half_boss_and_prism_on_tilted_floor(0.04); }, true, {20, 5, 0.8}, {0, -15, 0.5}},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        number_faces(b);
        ENTITY* first = nullptr;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
            bool wanted = c.circle      ? k.GetType() == GeomAbs_Circle && std::abs(k.Circle().Location().Z() - 4) < 1e-9
                          : c.free_form ? k.GetType() == GeomAbs_BSplineCurve && std::abs(m.Y() - top) < 1e-9
                                        : k.GetType() == GeomAbs_Line && std::abs(m.X() - wall) < 1e-9 &&
                                              std::abs(m.Y() - top) < 1e-9;
            if (wanted) first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
        }
        ENTITY* second = face_through(b, c.floor);
        ASSERT_TRUE(first && second) << c.name << " " << !first << !second;
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(c.help.X(), c.help.Y(), c.help.Z()), r)))
            << c.name;
        State before = state_of(b);
        TopoDS_Shape whole_before = kit::shape_of(b);
        ENTITY_LIST whole = list_of({b});
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(api_fix_blends(whole).error_number(), KIT_BLEND_OPEN_CURVE) << c.name;
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 20) << c.name;
        std::printf("%s: refused in %.3f s\n", c.name, seconds);
        EXPECT_TRUE(state_of(b) == before) << c.name;
        EXPECT_TRUE(kit::shape_of(b).IsEqual(whole_before)) << c.name;
        EXPECT_EQ(pending_on_body(b), 1) << c.name;
        api_delent(b);
    }
}

// Edge rounds the kit does not make are refused at once, the body whole as it was: an elliptic
// edge no ball reaches from the bottom, a circle narrower than the ball, a closed B-spline edge
// and a straight edge or a cone no ball rolls once round with, a clamped closed edge with a corner
// at its closing point, balls too small to reach, a ball inside the material, an edge of the face
// itself. The ball on a straight edge has its centre within the radius of the line, so it
// reaches no point of a closed edge further than its width from the line; the boss's top edge
// lies 16.7 and more from the plate's far edge, over 10.
TEST_F(Blends, PairRoundsFromEdgesRefusedLeaveTheBody) {
    const double L = 20;
    auto step = [&] {
        return prism_over({{0, -10}, {20, -10}, {20, 4}, {10, 4}, {10, 0}, {0, 0}}, L);
    };
    auto slot = [&] {
        return prism_over({{0, -10}, {24, -10}, {24, 6}, {14, 6}, {14, 2}, {10, 2}, {10, 6}, {0, 6}}, L);
    };
    auto skew = [] { return skew_slot(1); };
    auto drum = [&] { return BRepBuilderAPI_Copy(BRepPrimAPI_MakeCylinder(5, 10).Shape()).Shape(); };
    auto aslant = [&] { return BRepBuilderAPI_Copy(tilted_drum(5, 0, 10, gp_Dir(0.3, 0, 1))).Shape(); };
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        gp_Pnt edge[2];  // ends of the first entity, an edge
        gp_Pnt second;   // a point of the face, or the first end of the second edge
        gp_Pnt second_end;
        bool face;
        int convexity;
        double r;
        gp_Pnt help;
        int error;
    } cases[] = {
        {"two skew edges, a ball narrower than the slot", skew, {{10, 6, 0}, {10, 6, L}}, {14, 6, 0}, {14, 5, L},
         false, 2, 1.5, {12, 6, L / 2}, KIT_BLEND_NO_PAIR},
        {"an elliptic edge, no ball on it and the bottom", aslant, {{5, 0, 10}, {5, 0, 10}}, {1, 1, 0}, {}, true, 2,
         2, {5, 0, 5}, KIT_BLEND_NO_PAIR},
        {"a circular edge narrower than the ball, no ball on it and the bottom", drum, {{5, 0, 10}, {5, 0, 10}},
         {1, 1, 0}, {}, true, 2, 6, {5, 0, 5}, KIT_BLEND_NO_PAIR},
        {"a closed B-spline edge and a straight edge", [] { return boss_over(lobed_spline(13, 0.8, 3)); },
         {{0, 0, 8.5}, {0, 0, 8.5}}, {30, -30, 0}, {30, 30, 0}, false, 2, 5, {13.8 + std::sqrt(24.0), 0, -0.3},
         KIT_BLEND_NO_PAIR},
        {"a closed B-spline edge and a cone no ball rolls round with",
         [] {
             TopoDS_Shape cone = BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(22, 22, 0), gp::DZ()), 5, 0, 3).Shape();
             return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(boss_over(lobed_spline(13, 0.8, 3)), cone).Shape()).Shape();
         },
         {{0, 0, 8.5}, {0, 0, 8.5}}, {24.5, 22, 1.5}, {}, true, 2, 5, {13.8 + std::sqrt(24.0), 0, -0.3},
         KIT_BLEND_NO_PAIR},
        {"a closed B-spline edge clamped at its closing point with a corner there, and the plate",
         [] {
             Handle(Geom_BSplineCurve) spline = clamped_lobed_spline(13, 0.8, 3);
             gp_Pnt p = spline->Pole(1);
             p.Translate(gp_Vec(p.X(), p.Y(), 0).Normalized());
             spline->SetPole(1, p);
             spline->SetPole(spline->NbPoles(), p);
             return boss_over(spline);
         },
         {{0, 0, 8.5}, {0, 0, 8.5}}, {25, 25, 0}, {}, true, 2, 5, {13.8 + std::sqrt(24.0), 0, -0.3}, KIT_BLEND_PAIR_KIND},
        {"a circular edge, no ball on it and the bottom", drum, {{5, 0, 10}, {5, 0, 10}}, {1, 1, 0}, {}, true, 2, 2,
         {5, 0, 5}, KIT_BLEND_NO_PAIR},
        {"a ball lower than the step", step, {{10, 4, 0}, {10, 4, L}}, {5, 0, L / 2}, {}, true, 2, 3, {8, 2, L / 2},
         KIT_BLEND_NO_PAIR},
        {"a ball inside the step", step, {{10, 4, 0}, {10, 4, L}}, {5, 0, L / 2}, {}, true, 1, 5, {8, -2, L / 2},
         KIT_BLEND_NO_PAIR},
        {"the edge of the face", step, {{10, 4, 0}, {10, 4, L}}, {15, 4, L / 2}, {}, true, 2, 2, {12, 6, L / 2},
         KIT_BLEND_NO_PAIR},
        {"a ball narrower than the slot", slot, {{10, 6, 0}, {10, 6, L}}, {14, 6, 0}, {14, 6, L}, false, 2, 1.5,
         {12, 6, L / 2}, KIT_BLEND_NO_PAIR},
        {"a ball inside the slot's walls", slot, {{10, 6, 0}, {10, 6, L}}, {14, 6, 0}, {14, 6, L}, false, 1, 3,
         {12, 4, L / 2}, KIT_BLEND_NO_PAIR},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        number_faces(b);
        ENTITY* first = nullptr;
        if (c.edge[0].Distance(c.edge[1]) > 0) first = edge_between(b, c.edge[0], c.edge[1]);
        else
            for (TopExp_Explorer x(kit::shape_of(b), TopAbs_EDGE); x.More() && !first; x.Next()) {
                BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
                if (k.GetType() != GeomAbs_Line && k.Value(k.FirstParameter()).Z() > c.edge[0].Z() - 5)
                    first = kit::entity_of(b, kit::Kind::edge, x.Current().Oriented(TopAbs_FORWARD));
            }
        ENTITY* second = c.face ? face_through(b, c.second) : edge_between(b, c.second, c.second_end);
        ASSERT_TRUE(first && second) << c.name << " " << !first << !second;
        State before = state_of(b);
        TopoDS_Shape whole_before = kit::shape_of(b);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(api_set_ee_cr_blend(b, first, second, c.convexity, position(c.help.X(), c.help.Y(), c.help.Z()),
                                      c.r)
                      .error_number(),
                  c.error)
            << c.name;
        // Refused at once, not after a search that cannot succeed.
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 5) << c.name;
        std::printf("%s: refused in %.3f s\n", c.name, seconds);
        EXPECT_TRUE(state_of(b) == before) << c.name;
        EXPECT_TRUE(kit::shape_of(b).IsEqual(whole_before)) << c.name;
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
        api_delent(b);
    }
}

// The solids of the shape.
int solids_in(const TopoDS_Shape& s) {
    int n = 0;
    for (TopExp_Explorer x(s, TopAbs_SOLID); x.More(); x.Next()) ++n;
    return n;
}

// The area of the shape's faces on each kind of surface.
std::map<int, double> areas_by_kind(const TopoDS_Shape& s) {
    std::map<int, double> by_kind;
    for (TopExp_Explorer x(s, TopAbs_FACE); x.More(); x.Next()) {
        GProp_GProps p;
        BRepGProp::SurfaceProperties(x.Current(), p, 1e-9);
        by_kind[int(BRepAdaptor_Surface(TopoDS::Face(x.Current())).GetType())] += p.Mass();
    }
    return by_kind;
}

// The same faces on the two shapes: the area on each kind of surface, to a relative tol.
void expect_same_areas(const TopoDS_Shape& one, const TopoDS_Shape& other, double tol, const char* name) {
    const auto a = areas_by_kind(one), b = areas_by_kind(other);
    ASSERT_EQ(a.size(), b.size()) << name;
    for (const auto& [kind, area] : a) {
        ASSERT_TRUE(b.count(kind)) << name << " kind " << kind;
        EXPECT_NEAR(b.at(kind), area, tol * area) << name << " kind " << kind;
    }
}

// The faces of a round made on the body that lie on none of the body's surfaces (planes aside
// where asked): how many, the most that 41 by 9 points of each lie off the radius from the path,
// the highest degree of their B-spline surfaces, and whether every point had its foot on the
// path.
struct RoundFaces {
    int faces = 0;
    double off = 0;
    int degree = 0;
    bool measured = true;
};

RoundFaces round_faces(const TopoDS_Shape& made, const TopoDS_Shape& body, const Handle(Geom_Curve)& path, double r,
                       bool planes_aside = false) {
    TopTools_IndexedMapOfShape own;
    TopExp::MapShapes(body, TopAbs_FACE, own);
    RoundFaces out;
    for (TopExp_Explorer x(made, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face f = TopoDS::Face(x.Current());
        TopLoc_Location where;
        const Handle(Geom_Surface) on = BRep_Tool::Surface(f, where);
        bool old = false;
        for (int i = 1; i <= own.Extent() && !old; ++i) old = BRep_Tool::Surface(TopoDS::Face(own(i)), where) == on;
        if (old || (planes_aside && BRepAdaptor_Surface(f).GetType() == GeomAbs_Plane)) continue;
        ++out.faces;
        if (auto spline = Handle(Geom_BSplineSurface)::DownCast(on); !spline.IsNull())
            out.degree = std::max({out.degree, spline->UDegree(), spline->VDegree()});
        double u0, u1, v0, v1;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        for (int i = 0; i <= 40; ++i)
            for (int j = 0; j <= 8; ++j) {
                GeomAPI_ProjectPointOnCurve near(on->Value(u0 + (u1 - u0) * i / 40, v0 + (v1 - v0) * j / 8), path);
                if (near.NbPoints() == 0) {
                    out.measured = false;
                    return out;
                }
                out.off = std::max(out.off, std::abs(near.LowerDistance() - r));
            }
    }
    return out;
}

// A fill once round against a boss's closed top edge made face by face, where the boss's wall
// stands on the floor, against the same fill made by the Booleans on the same path: both valid,
// the same volume and faces, the round's face at the radius from the path, also on a hill and a
// dome whose seam the fill's contact crosses; on a curved floor of extrusion, made face by face
// it is refused and made by the Booleans; the body left as it was either way.
TEST_F(Blends, PairFillsMadeFaceByFaceMatchTheBooleans) {
    const double r = 5, reach = std::sqrt(24.0);
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        gp_Pnt on_floor, help;
        bool direct;  // made face by face
    };
    const Handle(Geom_Curve) lobed = lobed_spline(13, 0.8, 3);
    const gp_Pnt edge = lobed->Value(lobed->FirstParameter());
    const gp_Pnt help(edge.X() + reach, edge.Y(), -0.3);
    auto on_other = [](GeomAbs_SurfaceType kind, const char* name, bool direct) {
        for (const OtherFloor& f : other_floors())
            if (f.kind == kind) {
                const OtherBoss o = other_boss(f);
                return Case{name, o.shape, o.on, o.help, direct};
            }
        return Case{name, {}, {}, {}, direct};
    };
    std::vector<Case> cases = {
        {"on the plate", boss_over(lobed), gp_Pnt(25, 25, 0), help, true},
        {"cut, its top edge the Boolean's section", boss_cut_over(lobed), gp_Pnt(25, 25, 0), help, true},
        {"on a hill, across the cone's seam", boss_on_cone(lobed, -0.2, 2),
         gp_Pnt(0, 25, cone_floor_base(-0.2) - 25 * 0.2), gp_Pnt(0, 0, 0), true},
        on_other(GeomAbs_SurfaceOfRevolution, "on a dome, across its seam", true),
        on_other(GeomAbs_SurfaceOfExtrusion, "on a wavy floor of extrusion", false),
    };
    for (Case& c : cases) {
        ASSERT_FALSE(c.shape.IsNull()) << c.name;
        TopoDS_Shape top_edge, floor;
        double top = -1e300;
        for (TopExp_Explorer x(c.shape, TopAbs_EDGE); x.More(); x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            const gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
            if (k.GetType() != GeomAbs_Line && m.Z() > top && m.Z() < 10) top = m.Z(), top_edge = x.Current();
        }
        floor = kit::pair_entity_at(c.shape, true, c.on_floor);
        ASSERT_FALSE(top_edge.IsNull() || floor.IsNull()) << c.name;
        if (c.help.Distance(gp::Origin()) == 0) {
            // The help point beside the top edge, out from the boss, under the ball.
            const BRepAdaptor_Curve k(TopoDS::Edge(top_edge));
            const gp_Pnt p = k.Value(k.FirstParameter());
            const gp_Vec out = gp_Vec(p.X(), p.Y(), 0).Normalized();
            c.help = p.Translated(out * reach).Translated(gp_Vec(0, 0, -0.3));
        }
        kit::PairSpine spine;
        ASSERT_EQ(kit::pair_spine(c.shape, top_edge, floor, 2, c.help, r, spine), 0) << c.name;
        TopTools_IndexedMapOfShape all_before;
        TopExp::MapShapes(c.shape, all_before);
        const double before = kit::close_volume(c.shape);
        TopoDS_Shape by_booleans, by_faces, by_any;
        Handle(BRepTools_History) h;
        ASSERT_EQ(kit::pair_round_shape(c.shape, top_edge, floor, 2, r, spine, by_booleans, h, kit::PairWay::booleans), 0)
            << c.name;
        const int direct = kit::pair_round_shape(c.shape, top_edge, floor, 2, r, spine, by_faces, h, kit::PairWay::direct);
        ASSERT_EQ(kit::pair_round_shape(c.shape, top_edge, floor, 2, r, spine, by_any, h), 0) << c.name;
        // The body given is left as it was, whichever way.
        TopTools_IndexedMapOfShape all_after;
        TopExp::MapShapes(c.shape, all_after);
        EXPECT_EQ(all_after.Extent(), all_before.Extent()) << c.name;
        for (int i = 1; i <= all_before.Extent(); ++i) EXPECT_TRUE(all_after.Contains(all_before(i))) << c.name;
        EXPECT_NEAR(kit::close_volume(c.shape), before, 1e-12 * before) << c.name;
        const double added = kit::close_volume(by_booleans) - before;
        ASSERT_GT(added, 1) << c.name;
        EXPECT_TRUE(BRepCheck_Analyzer(by_booleans).IsValid()) << c.name;
        if (!c.direct) {
            EXPECT_NE(direct, 0) << c.name;
            EXPECT_TRUE(by_faces.IsNull()) << c.name;
            EXPECT_NEAR(kit::close_volume(by_any) - before, added, 1e-9 * before) << c.name;
            EXPECT_TRUE(BRepCheck_Analyzer(by_any).IsValid()) << c.name;
            std::printf("%s: refused face by face, the Booleans' fill %.10g\n", c.name, added);
            continue;
        }
        ASSERT_EQ(direct, 0) << c.name;
        EXPECT_TRUE(BRepCheck_Analyzer(by_faces).IsValid()) << c.name;
        EXPECT_EQ(solids_in(by_faces), solids_in(by_booleans)) << c.name;
        const double faced = kit::close_volume(by_faces) - before;
        EXPECT_NEAR(faced, added, 1e-6 * added) << c.name;
        EXPECT_NEAR(kit::close_volume(by_any) - before, faced, 1e-12 * before) << c.name;
        // The same faces: each of one made by the Booleans has one on its surface kind and of its
        // area in the other, the Booleans' pieces of one surface taken together.
        expect_same_areas(by_booleans, by_faces, 1e-6, c.name);
        // The faces not the body's lie at the radius from the path.
        const RoundFaces round = round_faces(by_faces, c.shape, spine.curve, r);
        ASSERT_TRUE(round.measured) << c.name;
        const double worst = round.off;
        EXPECT_GT(round.faces, 0) << c.name;
        EXPECT_LT(worst, 1e-4) << c.name;
        std::printf("%s: the fill face by face %.10g, by the Booleans %.10g, the round off the radius by %.3g\n",
                    c.name, faced, added, worst);
    }
}

// Fills along open walls made by the Booleans with the ball's sweep in spans of low degree,
// against the same fills on the kernel's default sweep on the same path: both valid, the same
// solids, faces and volume, that within what the fill worked out apart allows; the round at the
// radius from the path and of low degree on the one; the default way takes the low sweep, and
// the body given is left whole as it was.
TEST_F(Blends, PairFillsOnASweepOfLowDegreeMatchTheKernelsSweep) {
    const double top = 4, r = 5, L = 20, reach = std::sqrt(r * r - (r - top) * (r - top));
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        GeomAbs_CurveType kind;
        double apart;  // the fill worked out apart
    } cases[] = {
        {"a B-spline wall", step_with_wall(wavy_wall()), GeomAbs_BSplineCurve, WallSpine(wavy_wall(), r, top).fill(L)},
        {"an elliptic wall", step_with_wall(elliptic_wall()), GeomAbs_Ellipse, WallSpine(elliptic_wall(), r, top).fill(L)},
        {"an elliptic wall in a pocket", pocket_with_wall(elliptic_wall()), GeomAbs_Ellipse,
         PocketFill{WallSpine(elliptic_wall(), r, top), reach, L - reach, L}.volume()},
    };
    for (const Case& c : cases) {
        TopoDS_Shape edge;
        for (TopExp_Explorer x(c.shape, TopAbs_EDGE); x.More() && edge.IsNull(); x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            const gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
            if (k.GetType() == c.kind && std::abs(m.Y() - top) < 1e-9) edge = x.Current();
        }
        const TopoDS_Shape floor = kit::pair_entity_at(c.shape, true, gp_Pnt(3, 0, L / 2));
        ASSERT_FALSE(edge.IsNull() || floor.IsNull()) << c.name;
        kit::PairSpine spine;
        ASSERT_EQ(kit::pair_spine(c.shape, edge, floor, 2, gp_Pnt(6, 1.5, L / 2), r, spine), 0) << c.name;
        // The body whole: its sub-shapes, their tolerances and its volume.
        auto whole = [](const TopoDS_Shape& s, TopTools_IndexedMapOfShape& all, std::vector<double>& tolerances) {
            all.Clear();
            TopExp::MapShapes(s, all);
            tolerances.clear();
            for (int i = 1; i <= all.Extent(); ++i)
                tolerances.push_back(all(i).ShapeType() == TopAbs_VERTEX ? BRep_Tool::Tolerance(TopoDS::Vertex(all(i)))
                                     : all(i).ShapeType() == TopAbs_EDGE ? BRep_Tool::Tolerance(TopoDS::Edge(all(i)))
                                     : all(i).ShapeType() == TopAbs_FACE ? BRep_Tool::Tolerance(TopoDS::Face(all(i)))
                                                                         : 0.0);
        };
        TopTools_IndexedMapOfShape all_before, all_after;
        std::vector<double> tolerances_before, tolerances_after;
        whole(c.shape, all_before, tolerances_before);
        const double before = kit::close_volume(c.shape);
        TopoDS_Shape low, kernel, any;
        Handle(BRepTools_History) h;
        ASSERT_EQ(kit::pair_round_shape(c.shape, edge, floor, 2, r, spine, low, h, kit::PairWay::booleans,
                                        kit::PairSweep::low),
                  0)
            << c.name;
        ASSERT_EQ(kit::pair_round_shape(c.shape, edge, floor, 2, r, spine, kernel, h, kit::PairWay::booleans,
                                        kit::PairSweep::kernel),
                  0)
            << c.name;
        ASSERT_EQ(kit::pair_round_shape(c.shape, edge, floor, 2, r, spine, any, h), 0) << c.name;
        whole(c.shape, all_after, tolerances_after);
        ASSERT_EQ(all_after.Extent(), all_before.Extent()) << c.name;
        for (int i = 1; i <= all_before.Extent(); ++i) {
            ASSERT_TRUE(all_after(i).IsEqual(all_before(i))) << c.name;
            EXPECT_EQ(tolerances_after[i - 1], tolerances_before[i - 1]) << c.name;
        }
        EXPECT_NEAR(kit::close_volume(c.shape), before, 1e-12 * before) << c.name;
        EXPECT_TRUE(BRepCheck_Analyzer(low).IsValid()) << c.name;
        EXPECT_TRUE(BRepCheck_Analyzer(kernel).IsValid()) << c.name;
        EXPECT_EQ(solids_in(low), solids_in(c.shape)) << c.name;
        EXPECT_EQ(solids_in(kernel), solids_in(c.shape)) << c.name;
        const double added = kit::close_volume(low) - before, by_kernel = kit::close_volume(kernel) - before;
        ASSERT_GT(c.apart, 10) << c.name;
        EXPECT_NEAR(by_kernel, c.apart, 1e-4 * c.apart) << c.name;
        EXPECT_NEAR(added, c.apart, 1e-4 * c.apart) << c.name;
        EXPECT_NEAR(added, by_kernel, 1e-4 * c.apart) << c.name;
        EXPECT_NEAR(kit::close_volume(any) - before, added, 1e-12 * before) << c.name;
        // The same faces: the area on each kind of surface.
        expect_same_areas(kernel, low, 1e-4, c.name);
        // The faces not on the body's surfaces (the fill's ends in the end planes aside) lie at the
        // radius from the path; the low sweep's are of low degree.
        const RoundFaces on_low = round_faces(low, c.shape, spine.curve, r, true),
                         on_kernel = round_faces(kernel, c.shape, spine.curve, r, true);
        ASSERT_TRUE(on_low.measured && on_kernel.measured) << c.name;
        EXPECT_GT(on_low.faces, 0) << c.name;
        EXPECT_GT(on_kernel.faces, 0) << c.name;
        EXPECT_LT(on_low.off, 1e-5) << c.name;
        EXPECT_LT(on_kernel.off, 1e-5) << c.name;
        EXPECT_LE(on_low.degree, 7) << c.name;
        std::printf("%s: the fill on the low sweep %.10g (degree %d, off the radius by %.3g), on the kernel's %.10g "
                    "(degree %d, %.3g), worked out apart %.10g\n",
                    c.name, added, on_low.degree, on_low.off, by_kernel, on_kernel.degree, on_kernel.off, c.apart);
    }
    // A hole through the floor under the ball: the material between the ball and the body is
    // closed by nothing there, so no fill is made on the low sweep and the kernel's sweep is
    // tried after it; the default way answers as that one does, the body left whole.
    const TopoDS_Shape drilled =
        BRepAlgoAPI_Cut(step_with_wall(elliptic_wall()),
                        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(8, -20, L / 2), gp::DY()), 0.8, 30).Shape())
            .Shape();
    TopoDS_Shape edge;
    for (TopExp_Explorer x(drilled, TopAbs_EDGE); x.More() && edge.IsNull(); x.Next()) {
        BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
        const gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
        if (k.GetType() == GeomAbs_Ellipse && std::abs(m.Y() - top) < 1e-9) edge = x.Current();
    }
    const TopoDS_Shape floor = kit::pair_entity_at(drilled, true, gp_Pnt(3, 0, L / 2));
    ASSERT_FALSE(edge.IsNull() || floor.IsNull());
    kit::PairSpine spine;
    ASSERT_EQ(kit::pair_spine(drilled, edge, floor, 2, gp_Pnt(6, 1.5, L / 2), r, spine), 0);
    TopTools_IndexedMapOfShape all_before, all_after;
    TopExp::MapShapes(drilled, all_before);
    const double before = kit::close_volume(drilled);
    TopoDS_Shape low, kernel, any;
    Handle(BRepTools_History) h;
    const int on_low = kit::pair_round_shape(drilled, edge, floor, 2, r, spine, low, h, kit::PairWay::booleans,
                                             kit::PairSweep::low);
    const int on_kernel = kit::pair_round_shape(drilled, edge, floor, 2, r, spine, kernel, h, kit::PairWay::booleans,
                                                kit::PairSweep::kernel);
    const int by_default = kit::pair_round_shape(drilled, edge, floor, 2, r, spine, any, h);
    EXPECT_NE(on_low, 0);
    EXPECT_TRUE(low.IsNull());
    EXPECT_EQ(by_default, on_kernel);
    EXPECT_EQ(any.IsNull(), kernel.IsNull());
    TopExp::MapShapes(drilled, all_after);
    ASSERT_EQ(all_after.Extent(), all_before.Extent());
    for (int i = 1; i <= all_before.Extent(); ++i) EXPECT_TRUE(all_after(i).IsEqual(all_before(i)));
    EXPECT_NEAR(kit::close_volume(drilled), before, 1e-12 * before);
    std::printf("a hole through the floor under the ball: refused on the low sweep (%d), on the kernel's %d, by "
                "default %d\n",
                on_low, on_kernel, by_default);
}

}  // namespace
