// Entity-pair rounds between faces and straight or circular edges: the ball's path, cuts and
// fills against closed forms, refusals, saving and faults.
#include "kit_blend_measures.h"

namespace {

TEST_F(Blends, EntityPairsRoundTheirEdgeOfTheConvexityAsked) {
    BODY* b = box(10, 20, 30);
    EDGE* e = edge_between(b, {0, 0, 0}, {0, 0, 30});
    ENTITY_LIST faces;
    ASSERT_TRUE(done(api_get_faces(e, faces)));
    ASSERT_EQ(faces.count(), 2);
    State before = state_of(b);
    struct Refused {
        int convexity;
        double radius;
    } refused[] = {{2, 1}, {0, 1}, {1, 0}};
    for (const Refused& r : refused) {
        EXPECT_EQ(api_set_ee_cr_blend(b, faces[0], faces[1], r.convexity, position(0, 0, 5), r.radius).error_number(),
                  KIT_BLEND_NO_PAIR);
        EXPECT_TRUE(state_of(b) == before);
    }
    Gathered g = gather(b);
    ENTITY* apart = nullptr;  // a face that does not touch the edge
    for (int i = 0; i < g.faces.count(); ++i)
        if (faces.lookup(g.faces[i]) < 0) {
            ENTITY_LIST edges;
            api_get_edges(g.faces[i], edges);
            if (edges.lookup(e) < 0 && !apart) {
                TopTools_IndexedMapOfShape m1, m2;
                TopExp::MapShapes(kit::shape_of(g.faces[i]), TopAbs_EDGE, m1);
                TopExp::MapShapes(kit::shape_of(faces[0]), TopAbs_EDGE, m2);
                bool touch = false;
                for (int k = 1; k <= m1.Extent(); ++k) touch = touch || m2.Contains(m1(k));
                if (!touch) apart = g.faces[i];
            }
        }
    ASSERT_TRUE(apart);
    EXPECT_EQ(api_set_ee_cr_blend(b, faces[0], apart, 1, position(0, 0, 5), 1).error_number(), KIT_BLEND_NO_PAIR);
    ASSERT_TRUE(done(api_set_ee_cr_blend(b, faces[0], faces[1], 1, position(0, 0, 5), 2)));
    EXPECT_TRUE(kit_has_pending_blend(e));
    ENTITY_LIST whole = list_of({b});
    ASSERT_TRUE(done(api_fix_blends(whole)));
    EXPECT_NEAR(6000 - volume_of(b), (1 - M_PI / 4) * 4 * 30, 1e-7);
    api_delent(b);
}

// Every fault point of the sheet staging and of an entity-pair round: the body, its marks and
// the counts as they were, the staging left to the body.
TEST_F(Blends, TheFaultSweepOverSheetsAndPairs) {
    for (int path = 0; path < 2; ++path)
        for (long n = 1; n < 300; ++n) {
            kit_counts counts = kit_live_counts();
            BODY* b = box(10, 20, 30);
            number_faces(b);
            EDGE* e = edge_between(b, {0, 0, 0}, {0, 0, 30});
            ENTITY_LIST l = list_of({e}), faces;
            ASSERT_TRUE(done(api_get_faces(e, faces)));
            if (path == 0) {
                ASSERT_TRUE(done(api_set_const_rounds(l, 2)));
            }
            State before = state_of(b);
            kit_test_fail_at(n);
            outcome o(0);
            if (path == 0) {
                ENTITY *sheet = nullptr, *wire = nullptr;
                o = api_make_blend_sheet(l, sheet);
                if (o.ok()) o = api_make_blend_wire(sheet, b, wire);
                if (o.ok()) o = api_complete_blends(wire, sheet, b);
            } else {
                o = api_set_ee_cr_blend(b, faces[0], faces[1], 1, position(0, 0, 5), 2);
                ENTITY_LIST whole = list_of({b});
                if (o.ok()) o = api_fix_blends(whole);
            }
            bool fired = kit_test_fault_fired();
            kit_test_fail_at(0);
            if (!fired) {
                ASSERT_TRUE(done(o));
                EXPECT_NEAR(6000 - volume_of(b), (1 - M_PI / 4) * 4 * 30, 1e-7);
                EXPECT_EQ(pending(b), 0);
                api_delent(b);
                break;
            }
            EXPECT_EQ(o.error_number(), KIT_INJECTED_FAULT) << path << " " << n;
            State after = state_of(b);
            // The pair's round may stand set when the fault came in the fix.
            if (path == 1 && after.pending == 1) {
                ASSERT_TRUE(done(api_delete_blends(l)));
                after = state_of(b);
            }
            EXPECT_TRUE(after.print == before.print && after.marks == before.marks && after.volume == before.volume &&
                        after.pending == before.pending)
                << path << " " << n;
            // Staging made by the steps that passed goes with the body.
            api_delent(b);
            EXPECT_TRUE(kit_live_counts() == counts) << path << " " << n;
        }
}

// The round's section between faces at the interior angle theta: the kite less the ball's sector.
double round_section(double theta, double r) { return r * r / std::tan(theta / 2) - r * r * (M_PI - theta) / 2; }

// The profile's prism of height h along z, or its turn about z from an angle; copied, as the
// kit takes no shape whose parts a maker still shares.
TopoDS_Shape profile_prism(const std::vector<std::vector<gp_Pnt>>& pieces, double h) {
    return BRepBuilderAPI_Copy(BRepPrimAPI_MakePrism(profile(pieces), gp_Vec(0, 0, h)).Shape()).Shape();
}

TopoDS_Shape profile_turned(const std::vector<std::vector<gp_Pnt>>& pieces, double from = 0,
                            double turn = 2 * M_PI) {
    gp_Trsf start;
    start.SetRotation(gp::OZ(), from);
    TopoDS_Shape placed = BRepBuilderAPI_Transform(profile(pieces), start, Standard_True).Shape();
    return BRepBuilderAPI_Copy(BRepPrimAPI_MakeRevol(placed, gp::OZ(), turn).Shape()).Shape();
}

// Over points of the body's faces that are cylinders of radius r: the axis lies at r from each
// of the two surfaces, on the side the convexity asks. The count of faces so checked.
int rounds_measured(BODY* b, const Handle(Geom_Surface) surfaces[2], int convexity, double r) {
    int n = 0;
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
        BRepAdaptor_Surface a(TopoDS::Face(x.Current()));
        if (a.GetType() != GeomAbs_Cylinder || std::abs(a.Cylinder().Radius() - r) > 1e-9) continue;
        ++n;
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j) {
                double u = a.FirstUParameter() + (a.LastUParameter() - a.FirstUParameter()) * i / 4;
                double v = a.FirstVParameter() + (a.LastVParameter() - a.FirstVParameter()) * j / 4;
                gp_Pnt q;
                gp_Vec du, dv;
                a.D1(u, v, q, du, dv);
                gp_Vec n_out = du.Crossed(dv).Normalized();
                if (x.Current().Orientation() == TopAbs_REVERSED) n_out.Reverse();
                // The ball's centre: into the material for a cut, out of it for a fill.
                gp_Pnt c = q.Translated(n_out * (convexity == 1 ? -r : r));
                for (int k = 0; k < 2; ++k) {
                    GeomAPI_ProjectPointOnSurf to(c, surfaces[k]);
                    EXPECT_TRUE(to.NbPoints() > 0 && std::abs(to.LowerDistance() - r) < 1e-9)
                        << k << " " << (to.NbPoints() ? to.LowerDistance() : -1);
                }
            }
    }
    return n;
}

TEST_F(Blends, PairRoundsBetweenFacesAcrossAChamfer) {
    const double d = 1, k = std::sqrt(0.75), h = 10 * k;
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        gp_Pnt on[2];  // a point of each face
        int convexity;
        double r, theta, length;
        double sign;  // -1 the round takes its section away, +1 fills it
        double chamfer;  // the section of the chamfer the body has at the corner
    } cases[] = {
        {"box corner, convex", [&] { return prism_over({{0, 0}, {10, 0}, {10, 20 - d}, {10 - d, 20}, {0, 20}}, 30); },
         {{10, 5, 5}, {5, 20, 5}}, 1, 3, M_PI / 2, 30, -1, d * d / 2},
        {"L-block inner corner, concave",
         [&] { return prism_over({{0, 0}, {10, 0}, {10, 4}, {4 + d, 4}, {4, 4 + d}, {4, 10}, {0, 10}}, 8); },
         {{8, 4, 2}, {4, 8, 2}}, 2, 2.5, M_PI / 2, 8, +1, d * d / 2},
        {"L-block of thin walls, inner corner, concave",
         [&] { return prism_over({{0, 0}, {10, 0}, {10, 1}, {1 + d, 1}, {1, 1 + d}, {1, 10}, {0, 10}}, 8); },
         {{8, 1, 2}, {1, 8, 2}}, 2, 2.5, M_PI / 2, 8, +1, d * d / 2},
        {"triangle tip, convex",
         [&] { return prism_over({{0, 0}, {10, 0}, {5 + d / 2, h - d * k}, {5 - d / 2, h - d * k}}, 10); },
         {{7.5, h / 2, 5}, {2.5, h / 2, 5}}, 1, 1, M_PI / 3, 10, -1, d * d * k / 2},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        ENTITY* f[2] = {face_through(b, c.on[0]), face_through(b, c.on[1])};
        ASSERT_TRUE(f[0] && f[1]) << c.name;
        double before = exact_volume(b);
        Handle(Geom_Surface) surfaces[2] = {BRep_Tool::Surface(TopoDS::Face(kit::shape_of(f[0]))),
                                            BRep_Tool::Surface(TopoDS::Face(kit::shape_of(f[1])))};
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, f[0], f[1], c.convexity, position(0, 0, 1), c.r))) << c.name;
        EXPECT_EQ(pending_on_body(b), 1) << c.name;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        double change = (round_section(c.theta, c.r) - c.chamfer) * c.length;
        EXPECT_NEAR((exact_volume(b) - before) * c.sign, change, 1e-8 * before) << c.name;
        EXPECT_EQ(rounds_measured(b, surfaces, c.convexity, c.r), 1) << c.name;
        // The end planes stay where they were: every vertex between them, every face square to
        // the prism's axis on one of them.
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_VERTEX); x.More(); x.Next()) {
            double z = BRep_Tool::Pnt(TopoDS::Vertex(x.Current())).Z();
            EXPECT_TRUE(z >= -1e-12 && z <= c.length + 1e-12) << c.name << " vertex at z = " << z;
        }
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
            BRepAdaptor_Surface a(TopoDS::Face(x.Current()));
            if (a.GetType() != GeomAbs_Plane || !a.Plane().Axis().Direction().IsParallel(gp::DZ(), 1e-12)) continue;
            double z = a.Plane().Location().Z();
            EXPECT_LT(std::min(std::abs(z), std::abs(z - c.length)), 1e-12) << c.name << " end plane at z = " << z;
        }
        api_delent(b);
    }
}

// A half disc 10 high whose corners between its flat and its arc are chamfered, its faces by the
// round of radius 3 between the flat and the arc, and the same profile built directly with the
// ball's arc.
struct ChamferedHalfDisc {
    static constexpr double R = 10, r = 3, h = 10;
    BODY* b = nullptr;
    ENTITY* flat = nullptr;
    ENTITY* arc = nullptr;
    TopoDS_Shape rounded;

    ChamferedHalfDisc() {
        const double phi = 10 * M_PI / 180;
        const gp_Pnt centre(R, 0, 0), top(R, R, 0), start(1, 0, 0), end(19, 0, 0);
        const gp_Pnt p(R + R * std::cos(phi), R * std::sin(phi), 0), q(R - R * std::cos(phi), R * std::sin(phi), 0);
        b = kit::make_registered_body(profile_prism({{start, end}, {end, p}, {p, top, q}, {q, start}}, h));
        flat = face_through(b, {5, 0, 5});
        arc = face_through(b, {R, R, 5});
        // The ball's centre at r over the flat and R - r from the arc's axis, on the help point's side.
        const gp_Pnt c(R + std::sqrt((R - r) * (R - r) - r * r), r, 0);
        const gp_Pnt on_flat(c.X(), 0, 0), on_arc = centre.Translated(gp_Vec(centre, c).Normalized() * R);
        const gp_Pnt middle =
            c.Translated((gp_Vec(c, on_flat).Normalized() + gp_Vec(c, on_arc).Normalized()).Normalized() * r);
        rounded = profile_prism({{start, on_flat}, {on_flat, middle, on_arc}, {on_arc, top, q}, {q, start}}, h);
    }
    outcome set() const { return api_set_ee_cr_blend(b, arc, flat, 1, position(18, 1, 5), r); }
};

// The round between the plane and the cylinder against the profile built directly.
TEST_F(Blends, PairRoundsBetweenAPlaneAndACylinder) {
    const ChamferedHalfDisc d;
    ASSERT_TRUE(d.flat && d.arc);
    Handle(Geom_Surface) surfaces[2] = {BRep_Tool::Surface(TopoDS::Face(kit::shape_of(d.flat))),
                                        BRep_Tool::Surface(TopoDS::Face(kit::shape_of(d.arc)))};
    ASSERT_TRUE(done(d.set()));
    ENTITY_LIST whole = list_of({d.b});
    ASSERT_TRUE(done(api_fix_blends(whole)));
    EXPECT_TRUE(valid(d.b));
    EXPECT_EQ(rounds_measured(d.b, surfaces, 1, d.r), 1);
    GProp_GProps g;
    BRepGProp::VolumeProperties(d.rounded, g, 1e-12);
    EXPECT_NEAR(exact_volume(d.b), g.Mass(), 1e-8 * g.Mass());
    api_delent(d.b);
}

// The same round set on the body, the body then turned and moved: the pending round goes with
// it, and the fix rolls the ball on the body where it went. Against the profile built directly
// and moved alike, by what each leaves out of the other.
TEST_F(Blends, PairRoundsSetBeforeTheBodyMovesAreMadeWhereItWent) {
    const ChamferedHalfDisc d;
    ASSERT_TRUE(d.flat && d.arc);
    ASSERT_TRUE(done(d.set()));
    ASSERT_TRUE(
        done(api_apply_transf(d.b, rotate_transf(M_PI / 2, vector(0, 0, 1)) * translate_transf(vector(5, -3, 2)))));
    EXPECT_EQ(pending_on_body(d.b), 1);
    ENTITY_LIST whole = list_of({d.b});
    ASSERT_TRUE(done(api_fix_blends(whole)));
    EXPECT_EQ(pending_on_body(d.b), 0);
    EXPECT_TRUE(valid(d.b));
    gp_Trsf turn, move;
    turn.SetRotation(gp::OZ(), M_PI / 2);
    move.SetTranslation(gp_Vec(5, -3, 2));
    const TopoDS_Shape direct = BRepBuilderAPI_Transform(d.rounded, move * turn, Standard_True).Shape();
    // The body's shape placed by its transform.
    const TopoDS_Shape made = kit::shape_of(d.b).Moved(TopLoc_Location(kit::data(d.b).pending));
    GProp_GProps g, over, under;
    BRepGProp::VolumeProperties(direct, g, 1e-12);
    BRepGProp::VolumeProperties(BRepAlgoAPI_Cut(made, direct).Shape(), over, 1e-12);
    BRepGProp::VolumeProperties(BRepAlgoAPI_Cut(direct, made).Shape(), under, 1e-12);
    EXPECT_NEAR(exact_volume(d.b), g.Mass(), 1e-8 * g.Mass());
    EXPECT_LT(std::abs(over.Mass()), 1e-8 * g.Mass());
    EXPECT_LT(std::abs(under.Mass()), 1e-8 * g.Mass());
    api_delent(d.b);
}

// A cylinder whose top edge is chamfered, whole or three quarters of it: the ball runs round a
// circle between the top and the side, against the rounded profile turned directly.
TEST_F(Blends, PairRoundsAlongACircle) {
    struct Case {
        const char* name;
        double r, from, turn;
    } cases[] = {{"large ball", 3, 0, 2 * M_PI},
                 {"small ball", 2, 0, 2 * M_PI},
                 {"three quarters", 3, -M_PI / 2, 1.5 * M_PI}};
    for (const Case& c : cases) {
        const double R = 10, H = 10, d = 1;
        gp_Pnt o(0, 0, 0), a(R, 0, 0), b(R, 0, H - d), e(R - d, 0, H), t(0, 0, H);
        BODY* body =
            kit::make_registered_body(profile_turned({{o, a}, {a, b}, {b, e}, {e, t}, {t, o}}, c.from, c.turn));
        ENTITY* f[2] = {face_through(body, {0, R, 5}), face_through(body, {0, 5, H})};
        ASSERT_TRUE(f[0] && f[1]) << c.name;
        ASSERT_TRUE(done(api_set_ee_cr_blend(body, f[0], f[1], 1, position(0, R, H), c.r))) << c.name;
        ENTITY_LIST whole = list_of({body});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(body)) << c.name;
        gp_Pnt centre(R - c.r, 0, H - c.r), on_side(R, 0, H - c.r), on_top(R - c.r, 0, H);
        gp_Pnt middle = centre.Translated(gp_Vec(1, 0, 1).Normalized() * c.r);
        TopoDS_Shape direct =
            profile_turned({{o, a}, {a, on_side}, {on_side, middle, on_top}, {on_top, t}, {t, o}}, c.from, c.turn);
        GProp_GProps g;
        BRepGProp::VolumeProperties(direct, g, 1e-12);
        EXPECT_NEAR(exact_volume(body), g.Mass(), 1e-8 * g.Mass()) << c.name;
        api_delent(body);
    }
}

// What the kit cannot make is refused when asked, the body, its marks and its pending blends as
// they were: a ball too large for the faces, one meeting the chamfer, the wrong side, parallel
// faces, an edge that no ball of the side asked touches with the face.
TEST_F(Blends, PairRoundsRefusedLeaveTheBody) {
    BODY* b = kit::make_registered_body(prism_over({{0, 0}, {10, 0}, {10, 18}, {8, 20}, {0, 20}}, 30));
    number_faces(b);
    ENTITY* side = face_through(b, {10, 5, 5});
    ENTITY* back = face_through(b, {5, 20, 5});
    ENTITY* opposite = face_through(b, {0, 5, 5});
    EDGE* edge = edge_between(b, {0, 0, 0}, {0, 0, 30});
    ASSERT_TRUE(side && back && opposite && edge) << !side << !back << !opposite << !edge;
    struct Case {
        const char* name;
        ENTITY *first, *second;
        int convexity;
        double r;
        int error;
    } cases[] = {
        {"too large", side, back, 1, 40, KIT_BLEND_NO_PAIR},
        {"into the chamfer", side, back, 1, 3, KIT_BLEND_NO_PAIR},
        {"outside the body", side, back, 2, 4, KIT_BLEND_NO_PAIR},
        {"parallel faces", side, opposite, 1, 5, KIT_BLEND_NO_PAIR},
        {"an edge and a face, no ball inside", edge, back, 1, 4, KIT_BLEND_NO_PAIR},
        {"a face and an edge, no ball outside", back, edge, 2, 4, KIT_BLEND_NO_PAIR},
    };
    State before = state_of(b);
    for (const Case& c : cases) {
        EXPECT_EQ(api_set_ee_cr_blend(b, c.first, c.second, c.convexity, position(9, 19, 5), c.r).error_number(),
                  c.error)
            << c.name;
        EXPECT_TRUE(state_of(b) == before) << c.name;
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
    }
    api_delent(b);
}

// Every fault point of setting and fixing a pair round: the error, the body as it was once the
// pending round set before the fault is deleted, nothing left alive.
TEST_F(Blends, TheFaultSweepOverPairRounds) {
    for (long n = 1; n < 400; ++n) {
        kit_counts counts = kit_live_counts();
        BODY* b = kit::make_registered_body(prism_over({{0, 0}, {10, 0}, {10, 19}, {9, 20}, {0, 20}}, 30));
        number_faces(b);
        ENTITY* side = face_through(b, {10, 5, 5});
        ENTITY* back = face_through(b, {5, 20, 5});
        State before = state_of(b);
        kit_test_fail_at(n);
        outcome o = api_set_ee_cr_blend(b, side, back, 1, position(9, 19, 5), 3);
        ENTITY_LIST whole = list_of({b});
        if (o.ok()) o = api_fix_blends(whole);
        bool fired = kit_test_fault_fired();
        kit_test_fail_at(0);
        if (!fired) {
            ASSERT_TRUE(done(o));
            EXPECT_TRUE(valid(b));
            EXPECT_EQ(pending_on_body(b), 0);
            EXPECT_GT(n, 3);  // faults came in the set, the fix and the carry
            api_delent(b);
            break;
        }
        EXPECT_EQ(o.error_number(), KIT_INJECTED_FAULT) << n;
        if (pending_on_body(b)) {
            ASSERT_TRUE(done(api_delete_blends(whole)));
        }
        EXPECT_TRUE(state_of(b) == before) << n;
        EXPECT_EQ(pending_on_body(b), 0) << n;
        api_delent(b);
        EXPECT_TRUE(kit_live_counts() == counts) << n;
    }
}

// A pending pair round is saved with the body and made after reading back; deleting the body's
// blends takes it away.
TEST_F(Blends, PendingPairRoundsAreSavedAndDeleted) {
    BODY* b = kit::make_registered_body(prism_over({{0, 0}, {10, 0}, {10, 19}, {9, 20}, {0, 20}}, 30));
    ASSERT_TRUE(done(api_set_ee_cr_blend(b, face_through(b, {10, 5, 5}), face_through(b, {5, 20, 5}), 1,
                                         position(9, 19, 5), 3)));
    ENTITY_LIST whole = list_of({b});
    FILE* f = std::tmpfile();
    ASSERT_TRUE(done(api_save_entity_list(f, 1, whole)));
    std::rewind(f);
    ENTITY_LIST back;
    ASSERT_TRUE(done(api_restore_entity_list(f, 1, back)));
    std::fclose(f);
    auto* read = static_cast<BODY*>(back[0]);
    EXPECT_EQ(pending_on_body(read), 1);
    double before = exact_volume(read);
    ASSERT_TRUE(done(api_fix_blends(back)));
    EXPECT_TRUE(valid(read));
    EXPECT_NEAR(before - exact_volume(read), (round_section(M_PI / 2, 3) - 0.5) * 30, 1e-9 * before);
    ASSERT_TRUE(done(api_delete_blends(whole)));
    EXPECT_EQ(pending_on_body(b), 0);
    EXPECT_EQ(api_fix_blends(whole).error_number(), KIT_NO_PENDING_BLEND);
    EXPECT_NEAR(exact_volume(b), before, 1e-9 * before);
    api_delent(b);
    api_delent(read);
}

// The body's edge along z through the point (x, y).
EDGE* edge_along_z(BODY* body, double x, double y, double h) { return edge_between(body, {x, y, 0}, {x, y, h}); }

// Over points of the body's cylinders of radius r: their distance to the line, the largest
// departure from r; the count of faces so sampled.
int rounds_about(BODY* b, const gp_Lin& spine, double r, double& worst) {
    int n = 0;
    worst = 0;
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
        BRepAdaptor_Surface a(TopoDS::Face(x.Current()));
        if (a.GetType() != GeomAbs_Cylinder || std::abs(a.Cylinder().Radius() - r) > 1e-9) continue;
        ++n;
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j) {
                double u = a.FirstUParameter() + (a.LastUParameter() - a.FirstUParameter()) * i / 6;
                double v = a.FirstVParameter() + (a.LastVParameter() - a.FirstVParameter()) * j / 6;
                worst = std::max(worst, std::abs(spine.Distance(a.Value(u, v)) - r));
            }
    }
    return n;
}

// The area between a floor, a wall and the ball of radius r resting on the floor and touching
// the wall's top edge at height D over the floor.
double step_fill(double r, double D) {
    double d = std::sqrt(r * r - (r - D) * (r - D));
    return r * d - 0.5 * (d * std::sqrt(r * r - d * d) + r * r * std::asin(d / r));
}

// Rounds from straight edges: the top edge of a step, of a slot's wall or of a wall leaning
// over the floor, to the floor it does not touch, and a ball resting on both top edges of a
// slot, filled up to it. The volume added against the section's closed form and against a
// prism less the ball's cylinder fused on directly; the blend's points at the radius from the
// spine.
TEST_F(Blends, PairRoundsFromStraightEdges) {
    const double L = 20;
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> profile;
        gp_Pnt edge[2];   // (x, y) of the edges along z, or of a point of the face for the second
        bool face;        // the second entity is the face through edge[1]
        double r;
        gp_Pnt centre;    // of the ball, in the section
        double area;      // the section filled
        std::vector<std::pair<double, double>> holds;  // a polygon of the section that holds the fill
    };
    auto box = [](double x0, double y0, double x1, double y1) {
        return std::vector<std::pair<double, double>>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    };
    // The prism of length L over a polygon of the section.
    auto prism = [&](const std::vector<std::pair<double, double>>& section) {
        BRepBuilderAPI_MakePolygon poly;
        for (auto [x, y] : section) poly.Add(gp_Pnt(x, y, 0));
        poly.Close();
        return BRepBuilderAPI_Copy(
                   BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face(), gp_Vec(0, 0, L))
                       .Shape())
            .Shape();
    };
    const double r1 = 5, d1 = std::sqrt(24.0), r2 = 3, h2 = std::sqrt(5.0);
    const double cap = r2 * r2 * std::acos(h2 / r2) - h2 * std::sqrt(r2 * r2 - h2 * h2);
    const double cap5 = r1 * r1 * std::acos(3 / r1) - 3 * 4;
    // The triangle from the floor's contact to the wall's foot and top, less the ball's
    // segment beyond the chord from the contact to the edge.
    const double r3 = 6, d3 = std::sqrt(35.0), theta = 2 * std::asin(std::sqrt(60.0) / (2 * r3));
    const double over = 0.5 * (8 + d3) * 5 - 0.5 * r3 * r3 * (theta - std::sin(theta));
    Case cases[] = {
        {"step top edge to the floor",
         {{0, -10}, {20, -10}, {20, 4}, {10, 4}, {10, 0}, {0, 0}},
         {{10, 4, 0}, {5, 0, 1}}, true, r1, {10 - d1, r1, 0}, step_fill(r1, 4), box(10 - d1, 0, 10, 4)},
        {"step of a thin plate",
         {{0, -1}, {20, -1}, {20, 4}, {10, 4}, {10, 0}, {0, 0}},
         {{10, 4, 0}, {5, 0, 1}}, true, r1, {10 - d1, r1, 0}, step_fill(r1, 4), box(10 - d1, 0, 10, 4)},
        {"slot wall's top edge to the slot's floor",
         {{0, -10}, {34, -10}, {34, 6}, {24, 6}, {24, 2}, {10, 2}, {10, 6}, {0, 6}},
         {{10, 6, 0}, {17, 2, 1}}, true, r1, {10 + d1, 2 + r1, 0}, step_fill(r1, 4), box(10, 2, 10 + d1, 6)},
        {"slot's two top edges",
         {{0, -10}, {24, -10}, {24, 6}, {14, 6}, {14, 2}, {10, 2}, {10, 6}, {0, 6}},
         {{10, 6, 0}, {14, 6, 0}}, false, r2, {12, 6 + h2, 0}, 4 * 4 - cap, box(10, 2, 14, 6)},
        {"top edges of a slot whose walls lean out",
         {{-90, -70}, {-40, -70}, {-40, -40}, {-62, -40}, {-56, -50}, {-76, -50}, {-70, -40}, {-90, -40}},
         {{-70, -40, 0}, {-62, -40, 0}}, false, r1, {-66, -37, 0}, 140 - cap5, box(-76, -50, -56, -40)},
        {"the edge of a wall leaning over the floor",
         {{-90, -70}, {-40, -70}, {-40, -50}, {-76, -50}, {-68, -55}, {-90, -55}},
         {{-76, -50, 0}, {-85, -55, 1}}, true, r3, {-76 - d3, -49, 0}, over, {{-76 - d3, -55}, {-68, -55}, {-76, -50}}},
    };
    for (const Case& c : cases) {
        TopoDS_Shape shape = prism(c.profile);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = edge_along_z(b, c.edge[0].X(), c.edge[0].Y(), L);
        ENTITY* second = c.face ? face_through(b, gp_Pnt(c.edge[1].X(), c.edge[1].Y(), L / 2))
                                : edge_along_z(b, c.edge[1].X(), c.edge[1].Y(), L);
        ASSERT_TRUE(first && second) << c.name;
        double before = exact_volume(b);
        // Under the ball, in the fill: over the slot nearer the path of a ball sunk between the
        // walls, which does not stand.
        gp_Pnt help(c.centre.X(), c.centre.Y() - c.r - 0.3, L / 2);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(help.X(), help.Y(), help.Z()), c.r)))
            << c.name;
        EXPECT_EQ(pending_on_body(b), 1) << c.name;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_NEAR(exact_volume(b) - before, c.area * L, 1e-8 * before) << c.name;
        // Independently: the prism holding the fill, less the ball's cylinder, fused on.
        TopoDS_Shape fill = BRepAlgoAPI_Cut(prism(c.holds),
                                            BRepPrimAPI_MakeCylinder(gp_Ax2(c.centre, gp::DZ()), c.r, L).Shape())
                                .Shape();
        TopoDS_Shape direct = BRepAlgoAPI_Fuse(shape, fill).Shape();
        GProp_GProps g;
        BRepGProp::VolumeProperties(direct, g, 1e-12);
        expect_same_solid(b, direct, g.Mass(), c.name);
        double worst = 1;
        EXPECT_EQ(rounds_about(b, gp_Lin(c.centre, gp::DZ()), c.r, worst), 1) << c.name;
        EXPECT_LT(worst, 1e-7) << c.name;
        std::printf("%s: volume added %.12g, directly %.12g, closed form %.12g, radius off by %.3g\n", c.name,
                    exact_volume(b) - before, g.Mass() - before, c.area * L, worst);
        api_delent(b);
    }
}

// A drum cut by a tilted plane, its rim chamfered: the round between the side and the top runs
// on an ellipse, once round. Against every ball of the radius inside the drum; the blend's
// faces measured against both surfaces.
TEST_F(Blends, PairRoundsBetweenACylinderAndATiltedTop) {
    const double R = 10, H = 10;
    struct Case {
        const char* name;
        double tilt, r, chamfer;
    } cases[] = {
        {"tilted by 15 degrees", 15, 2, 0.5},
        {"tilted by 25 degrees, a larger ball", 25, 3, 0.8},
    };
    for (const Case& c : cases) {
        TopoDS_Shape plain = tilted_drum(R, -2 * H, H, tilted_up(c.tilt));
        TopoDS_Edge rim;
        for (TopExp_Explorer x(plain, TopAbs_EDGE); x.More() && rim.IsNull(); x.Next())
            if (BRepAdaptor_Curve(TopoDS::Edge(x.Current())).GetType() == GeomAbs_Ellipse)
                rim = TopoDS::Edge(x.Current());
        ASSERT_FALSE(rim.IsNull()) << c.name;
        BRepFilletAPI_MakeChamfer cut(plain);
        cut.Add(c.chamfer, rim);
        ASSERT_TRUE(cut.IsDone() || (cut.Build(), cut.IsDone())) << c.name;
        // Independently: every ball of the radius inside the drum, compared above its bottom.
        TopoDS_Shape opened = opened_drum(c.tilt, c.r);
        ASSERT_FALSE(opened.IsNull()) << c.name;
        BODY* b = kit::make_registered_body(BRepBuilderAPI_Copy(cut.Shape()).Shape());
        Handle(Geom_Surface) surfaces[2];
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(round_side_and_top(b, R, H, c.r, surfaces));
        double made = above_bottom(kit::shape_of(b)), direct = above_bottom(opened);
        EXPECT_NEAR(made, direct, 1e-7 * direct) << c.name;
        int blends = 0;
        double worst = round_faces_off(b, surfaces, c.r, blends);
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-8) << c.name;
        std::printf("%s: volume %.10g, directly %.10g, radius off by %.3g over %d faces\n", c.name, made, direct,
                    worst, blends);
        api_delent(b);
    }
}

// A block whose slot, 4 deep below y = 6 from x = 10, narrows from 4 wide at z = 0 to 3 at
// z = 20: its two top edges meet far past the block's end.
TopoDS_Shape narrowing_slot() {
    TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(0, -10, 0), gp_Pnt(24, 6, 20)).Shape();
    BRepBuilderAPI_MakePolygon poly(gp_Pnt(10, 2, 0), gp_Pnt(14, 2, 0), gp_Pnt(13, 2, 20), gp_Pnt(10, 2, 20),
                                    Standard_True);
    TopoDS_Shape notch =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face(), gp_Vec(0, 10, 0)).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Cut(block, notch).Shape()).Shape();
}

// The ball's centres at the radius from both top edges of the narrowing slot, over it, by the
// angle about the edge along z.
struct SlotSpine {
    double r;
    gp_Lin other{gp_Pnt(14, 6, 0), gp_Dir(-1, 0, 20)};
    bool larger = false;  // the centre at the larger of the two heights
    // The centre at the angle, on the block's side of where the edges meet; false when none.
    bool at(double phi, gp_Pnt& c) const {
        double x = 10 + r * std::cos(phi), y = 6 + r * std::sin(phi);
        // The square distance to the other edge, a quadratic in z.
        auto d2 = [&](double z) { return other.SquareDistance(gp_Pnt(x, y, z)) - r * r; };
        double f0 = d2(0), f1 = d2(1), fm = d2(-1);
        double a = 0.5 * (f1 + fm) - f0, b = 0.5 * (f1 - fm), disc = b * b - 4 * a * f0;
        if (a <= 0 || disc < 0) return false;
        c = gp_Pnt(x, y, (-b + (larger ? 1 : -1) * std::sqrt(disc)) / (2 * a));
        return true;
    }
    double distance(const gp_Pnt& p) const {
        gp_Pnt c;
        auto of = [&](double phi) { return at(phi, c) ? p.Distance(c) : 1e300; };
        double best = 1e300, at_best = 0;
        for (int k = 0; k <= 128; ++k)
            if (double d = of(M_PI * k / 128); d < best) best = d, at_best = M_PI * k / 128;
        double lo = std::max(0.0, at_best - M_PI / 128), hi = std::min(M_PI, at_best + M_PI / 128);
        for (int k = 0; k < 50; ++k) {
            double m1 = lo + (hi - lo) * 0.382, m2 = lo + (hi - lo) * 0.618;
            if (of(m1) < of(m2)) hi = m2;
            else lo = m1;
        }
        return std::min(best, of(0.5 * (lo + hi)));
    }
};

// The fill of a slot 4 deep, 4 wide at z = 0 and narrower by the narrowing at z = 20, under a
// ball on its top edges, worked out apart: the slot's points between the block's ends out of
// every ball centred on the path, summed over cells of a grid of slices.
double slot_fill(const SlotSpine& spine, double narrowing) {
    const double r = spine.r;
    const int slices = 40, across = 160;
    double volume = 0;
    for (int k = 0; k < slices; ++k) {
        double z = 20.0 * (k + 0.5) / slices, w = 4 - narrowing * z / 20;
        const double hx = w / across, hy = 4.0 / across;
        for (int i = 0; i < across; ++i)
            for (int j = 0; j < across; ++j)
                if (spine.distance(gp_Pnt(10 + (i + 0.5) * hx, 2 + (j + 0.5) * hy, z)) > r)
                    volume += hx * hy * 20 / slices;
    }
    return volume;
}

// A ball on the two top edges of a narrowing slot, which meet past the block: its centre runs
// on an ellipse, and the fill stops at the block's ends. Against the fill worked out apart;
// the body as it was under the fill; the blend's faces at the radius from the ball's path.
TEST_F(Blends, PairRoundsBetweenEdgesThatAreNotParallel) {
    const double r = 3;
    TopoDS_Shape shape = narrowing_slot();
    BODY* b = kit::make_registered_body(shape);
    ENTITY* first = edge_between(b, gp_Pnt(10, 6, 0), gp_Pnt(10, 6, 20));
    ENTITY* second = edge_between(b, gp_Pnt(14, 6, 0), gp_Pnt(13, 6, 20));
    ASSERT_TRUE(first && second);
    double before = exact_volume(b);
    ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(12, 6, 10), r)));
    ENTITY_LIST whole = list_of({b});
    ASSERT_TRUE(done(api_fix_blends(whole)));
    EXPECT_TRUE(valid(b));
    double added = exact_volume(b) - before, apart = slot_fill(SlotSpine{r}, 1);
    EXPECT_NEAR(added, apart, 2e-3 * apart);
    EXPECT_LT(volume_left_out(shape, b), 1e-8 * before);
    Bnd_Box box;
    BRepBndLib::AddOptimal(kit::shape_of(b), box, false, false);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    EXPECT_GT(z0, -1e-5);
    EXPECT_LT(z1, 20 + 1e-5);
    EXPECT_LT(y1, 6 + 1e-5);
    SlotSpine spine{r};
    const auto [worst, blends] = off_the_spine(b, spine, r);
    EXPECT_GE(blends, 1);
    EXPECT_LT(worst, 1e-6);
    std::printf("volume added %.10g, worked out apart %.10g, radius off by %.3g over %d faces\n", added, apart,
                worst, blends);
    api_delent(b);
}

// A ball on the two skew top edges of a slot whose right wall drops along it: its centre runs
// on the curve where the tubes about the edges cross, and the fill stops at the block's ends.
// Against the fill worked out apart; the body as it was under the fill; the blend's faces at
// the radius from the ball's path.
TEST_F(Blends, PairRoundsBetweenSkewEdges) {
    struct Case {
        const char* name;
        double drop, r;
    } cases[] = {{"a wall dropping by 1, a ball of 3", 1, 3}, {"a wall dropping by 0.5, a ball of 2.5", 0.5, 2.5}};
    for (const Case& c : cases) {
        const double L = 20;
        TopoDS_Shape shape = skew_slot(c.drop);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = edge_between(b, gp_Pnt(10, 6, 0), gp_Pnt(10, 6, L));
        ENTITY* second = edge_between(b, gp_Pnt(14, 6, 0), gp_Pnt(14, 6 - c.drop, L));
        ASSERT_TRUE(first && second) << c.name;
        double before = exact_volume(b);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(12, 6, L / 2), c.r))) << c.name;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        SlotSpine spine{c.r, gp_Lin(gp_Pnt(14, 6, 0), gp_Dir(0, -c.drop, L)), true};
        double added = exact_volume(b) - before, apart = slot_fill(spine, 0);
        EXPECT_NEAR(added, apart, 2e-3 * apart) << c.name;
        EXPECT_GT(apart, 1) << c.name;
        EXPECT_LT(volume_left_out(shape, b), 1e-8 * before) << c.name;
        Bnd_Box box;
        BRepBndLib::AddOptimal(kit::shape_of(b), box, false, false);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_GT(z0, -1e-5) << c.name;
        EXPECT_LT(z1, L + 1e-5) << c.name;
        EXPECT_LT(y1, 6 + 1e-5) << c.name;
        const auto [worst, blends] = off_the_spine(b, spine, c.r);
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-7) << c.name;
        std::printf("%s: volume added %.10g, worked out apart %.10g, radius off by %.3g over %d faces\n", c.name,
                    added, apart, worst, blends);
        api_delent(b);
    }
}

// Rounds from circular edges, about z: a boss's top edge to the plate's floor, the same on a
// quarter of the plate, where the ball leaves across the ends, a bore's top edge to its step,
// and a ball on both top edges of a ring groove, filled up to it. The volume
// against the turned section less the ball's torus fused on directly, and against a closed
// form by the centroid of the section; the blend's points at the radius from the ball's
// circle.
TEST_F(Blends, PairRoundsFromCircularEdges) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> profile;  // (radius, z), turned about z
        gp_Pnt edge[2];  // (radius, z) of the circular edges, or of a point of the face for the second
        bool face;
        double r;
        gp_Pnt centre;  // of the ball, (radius, z)
        std::vector<std::pair<double, double>> holds;  // a rectangle of the section that holds the fill
        double turn = 2 * M_PI;  // of the body and the fill about z, from x
    };
    const double d1 = std::sqrt(24.0), h2 = std::sqrt(5.0);
    Case cases[] = {
        {"a boss's top edge to the plate", {{0, -10}, {30, -10}, {30, 0}, {10, 0}, {10, 4}, {0, 4}},
         {{10, 4, 0}, {20, 0, 0}}, true, 5, {10 + d1, 5, 0}, {{10, 0}, {10 + d1, 4}}},
        {"a quarter boss's top edge to the plate", {{0, -10}, {30, -10}, {30, 0}, {10, 0}, {10, 4}, {0, 4}},
         {{10, 4, 0}, {20, 0, 0}}, true, 5, {10 + d1, 5, 0}, {{10, 0}, {10 + d1, 4}}, M_PI / 2},
        {"a bore's top edge to its step", {{4, -10}, {30, -10}, {30, 4}, {10, 4}, {10, 0}, {4, 0}},
         {{10, 4, 0}, {7, 0, 0}}, true, 5, {10 - d1, 5, 0}, {{10 - d1, 0}, {10, 4}}},
        {"a ring groove's two top edges", {{0, -10}, {30, -10}, {30, 6}, {14, 6}, {14, 2}, {10, 2}, {10, 6}, {0, 6}},
         {{10, 6, 0}, {14, 6, 0}}, false, 3, {12, 6 + h2, 0}, {{10, 2}, {14, 6}}},
    };
    for (const Case& c : cases) {
        TopoDS_Shape shape = turned_about_z(section_face(c.profile), c.turn);
        BODY* b = kit::make_registered_body(shape);
        ENTITY* first = circle_at(b, c.edge[0].X(), c.edge[0].Y());
        ENTITY* second =
            c.face ? face_through(b, at_angle(c.edge[1], c.turn / 3)) : circle_at(b, c.edge[1].X(), c.edge[1].Y());
        ASSERT_TRUE(first && second) << c.name;
        double before = exact_volume(b);
        gp_Pnt help = at_angle(gp_Pnt(c.centre.X(), c.centre.Y() - c.r - 0.3, 0), c.turn / 3);
        ASSERT_TRUE(done(api_set_ee_cr_blend(b, first, second, 2, position(help.X(), help.Y(), help.Z()), c.r)))
            << c.name;
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_EQ(pending_on_body(b), 0) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        // Directly: the rectangle turned, less the ball's torus, fused on.
        auto [x0, z0] = c.holds[0];
        auto [x1, z1] = c.holds[1];
        gp_Ax2 frame(gp_Pnt(0, 0, c.centre.Y()), gp::DZ());
        TopoDS_Shape fill = BRepAlgoAPI_Cut(turned_about_z(section_face(rectangle(x0, z0, x1, z1)), c.turn),
                                            BRepPrimAPI_MakeTorus(frame, c.centre.X(), c.r).Shape())
                                .Shape();
        TopoDS_Shape direct = BRepAlgoAPI_Fuse(shape, fill).Shape();
        GProp_GProps g;
        BRepGProp::VolumeProperties(direct, g, 1e-12);
        expect_same_solid(b, direct, g.Mass(), c.name);
        // By the centroid: the rectangle less the ball's disc, summed over a fine grid of the
        // section, each cell turned at its radius.
        double closed = 0;
        const int n = 800;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double x = x0 + (x1 - x0) * (i + 0.5) / n, z = z0 + (z1 - z0) * (j + 0.5) / n;
                if (std::hypot(x - c.centre.X(), z - c.centre.Y()) > c.r)
                    closed += c.turn * x * (x1 - x0) * (z1 - z0) / (double(n) * n);
            }
        EXPECT_NEAR(exact_volume(b) - before, closed, 1e-3 * closed) << c.name;
        // The torus faces made, at the radius from the ball's circle.
        gp_Circ path(frame, c.centre.X());
        double worst = 0;
        int blends = 0;
        for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
            BRepAdaptor_Surface a(TopoDS::Face(x.Current()));
            if (a.GetType() != GeomAbs_Torus) continue;
            ++blends;
            worst = std::max(worst, off_ball_circle(a, path, c.r));
        }
        EXPECT_GE(blends, 1) << c.name;
        EXPECT_LT(worst, 1e-7) << c.name;
        std::printf("%s: volume added %.12g, directly %.12g, by the centroid %.12g, radius off by %.3g\n", c.name,
                    exact_volume(b) - before, g.Mass() - before, closed, worst);
        api_delent(b);
    }
}

// Convex: the ball inside the body rolls on a concave circular edge and a face across from it,
// its centre on a circle no wider than it; it cuts what lies between its contacts out of it (the
// region: the ball's centre, its contacts and the corners between).
TEST_F(Blends, PairRoundsAboutCirclesNoWiderThanTheBall) {
    const double d1 = std::sqrt(24.0);
    // A boss 6 wide and 4 high on a plate: its foot to its top.
    const std::vector<std::pair<double, double>> boss = {{0, -10}, {30, -10}, {30, 0}, {6, 0}, {6, 4}, {0, 4}};
    // A bore 1 deep in the plate: its floor's edge to the plate's top.
    auto bore = [](double a) {
        return std::vector<std::pair<double, double>>{{0, -10}, {30, -10}, {30, 1}, {a, 1}, {a, 0}, {0, 0}};
    };
    TurnedPair cases[] = {
        {"a boss's foot to its top, the ball's circle narrower", boss, {6, 0}, {1, 4, 0}, 5, {6 - d1, -1},
         {{6 - d1, -1}, {6, 0}, {6, 4}, {6 - d1, 4}}},
        {"a bore's floor edge to the plate, the ball's circle narrower", bore(1.5), {1.5, 0}, {20, 1, 0}, 5,
         {4.5, -4}, {{4.5, -4}, {4.5, 1}, {1.5, 1}, {1.5, 0}}},
        {"a bore's floor edge to the plate, the ball's circle as wide", bore(2), {2, 0}, {20, 1, 0}, 5, {5, -4},
         {{5, -4}, {5, 1}, {2, 1}, {2, 0}}},
        {"a quarter boss's foot to its top", boss, {6, 0}, {1, 4, 0}, 5, {6 - d1, -1},
         {{6 - d1, -1}, {6, 0}, {6, 4}, {6 - d1, 4}}, M_PI / 2},
    };
    for (const TurnedPair& c : cases) expect_turned_pair_blend(c, false);
}

}  // namespace
