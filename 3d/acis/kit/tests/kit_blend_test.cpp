// Blends set then fixed: constant and variable rounds and chamfers against closed forms and the
// kernel's fillet and chamfer called directly, tangent chains and their runs, sheets, vertex
// blends and instructions, refusals and faults leaving the body and its marks as they were.
#include "kit_blend_measures.h"

namespace {

TEST_F(Blends, ConstantRoundsRemoveTheClosedFormAsTheKernelDoes) {
    struct Case {
        gp_Pnt a, b;
        double length, r;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 10, 1},
        {{0, 0, 0}, {0, 20, 0}, 20, 2.5},
        {{0, 0, 0}, {0, 0, 30}, 30, 1},
        {{10, 20, 0}, {10, 20, 30}, 30, 4},
    };
    for (const Case& c : cases) {
        BODY* b = box(10, 20, 30);
        EDGE* e = edge_between(b, c.a, c.b);
        ASSERT_TRUE(e);
        TopoDS_Shape before = kit::shape_of(b);
        TopoDS_Edge te = TopoDS::Edge(kit::shape_of(e));
        double oracle = kernel_fillet_volume(before, {te}, c.r);
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(api_set_const_rounds(l, c.r)));
        EXPECT_TRUE(kit_has_pending_blend(e));
        EXPECT_NEAR(volume_of(b), 6000, 1e-9);  // set changes no shape
        ASSERT_TRUE(done(api_fix_blends(l)));
        EXPECT_NEAR(6000 - volume_of(b), (1 - M_PI / 4) * c.r * c.r * c.length, 1e-7);
        EXPECT_NEAR(volume_of(b), oracle, 1e-9);
        EXPECT_TRUE(valid(b));
        EXPECT_EQ(pending(b), 0);
        api_delent(b);
    }
}

TEST_F(Blends, FacesBesideARoundKeepTheirNumbersAndTheNewFaceHasNone) {
    BODY* b = box(10, 20, 30);
    number_faces(b);
    ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
    ASSERT_TRUE(done(api_set_const_rounds(l, 2)));
    ENTITY_LIST whole = list_of({b});
    ASSERT_TRUE(done(api_fix_blends(whole)));
    Gathered g = gather(b);
    ASSERT_EQ(g.faces.count(), 7);
    std::vector<int> seen;
    int bare = 0;
    for (int i = 0; i < g.faces.count(); ++i) {
        NUMBER* n = number_of(g.faces[i]);
        if (!n) ++bare;
        else seen.push_back(n->value());
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(bare, 1);
    api_delent(b);
}

TEST_F(Blends, ChamferTakesItsFirstDistanceOnTheFirstFace) {
    BODY* b = box(10, 20, 30);
    number_faces(b);
    EDGE* e = edge_between(b, {0, 0, 0}, {0, 0, 30});
    ENTITY_LIST faces;
    ASSERT_TRUE(done(api_get_faces(e, faces)));
    // The edge's first face in the body's order.
    Gathered g = gather(b);
    int first = g.faces.count();
    for (int i = 0; i < faces.count(); ++i) first = std::min(first, g.faces.lookup(faces[i]));
    int number = first + 1;
    GProp_GProps p;
    BRepGProp::SurfaceProperties(kit::shape_of(g.faces[first]), p);
    double area = p.Mass();
    // The kernel directly, first distance on that face.
    BRepFilletAPI_MakeChamfer oracle(kit::shape_of(b));
    oracle.Add(1, 3, TopoDS::Edge(kit::shape_of(e)), TopoDS::Face(kit::shape_of(g.faces[first])));
    oracle.Build();
    ASSERT_TRUE(oracle.IsDone());
    GProp_GProps po;
    BRepGProp::VolumeProperties(oracle.Shape(), po);

    ENTITY_LIST l = list_of({e});
    ASSERT_TRUE(done(api_set_const_chamfers(l, 1, 3)));
    ASSERT_TRUE(done(api_fix_blends(l)));
    EXPECT_NEAR(6000 - volume_of(b), 45, 1e-9);
    EXPECT_NEAR(volume_of(b), po.Mass(), 1e-9);
    EXPECT_TRUE(valid(b));
    Gathered h = gather(b);
    for (int i = 0; i < h.faces.count(); ++i)
        if (NUMBER* n = number_of(h.faces[i]); n && n->value() == number) {
            GProp_GProps q;
            BRepGProp::SurfaceProperties(kit::shape_of(h.faces[i]), q);
            EXPECT_NEAR(area - q.Mass(), 1 * 30, 1e-9);  // 1 wide on the first face
        }
    api_delent(b);
}

// The round's distance from the z axis on its contact edge in the face x = 0, at height z:
// the edge solved for that height by bisection.
double contact_at(BODY* b, double z) {
    Gathered g = gather(b);
    for (int i = 0; i < g.faces.count(); ++i) {
        if (number_of(g.faces[i])) continue;
        for (TopExp_Explorer x(kit::shape_of(g.faces[i]), TopAbs_EDGE); x.More(); x.Next()) {
            BRepAdaptor_Curve c(TopoDS::Edge(x.Current()));
            double lo = c.FirstParameter(), hi = c.LastParameter();
            gp_Pnt a = c.Value(lo), m = c.Value(0.5 * (lo + hi)), e = c.Value(hi);
            if (std::abs(m.X()) > 1e-7 || m.Y() < 1e-7) continue;
            if ((a.Z() - z) * (e.Z() - z) > 0) continue;
            bool rising = e.Z() > a.Z();
            for (int k = 0; k < 80; ++k) {
                double t = 0.5 * (lo + hi);
                ((c.Value(t).Z() < z) == rising ? lo : hi) = t;
            }
            return c.Value(0.5 * (lo + hi)).Y();
        }
    }
    return -1;
}

TEST_F(Blends, LinearRadiusLiesAtItsLawAlongTheEdge) {
    for (bool exchanged : {false, true}) {
        BODY* b = box(10, 10, 30);
        number_faces(b);
        EDGE* e = edge_between(b, {0, 0, 0}, {0, 0, 30});
        double z0 = e->start_pos().z();
        double r0 = exchanged ? 3 : 1, r1 = exchanged ? 1 : 3;
        ENTITY_LIST l = list_of({e});
        bs3_curve curve = nullptr;
        EDGE *first = nullptr, *final = nullptr;
        ASSERT_TRUE(done(api_smooth_edges_to_curve(l, curve, first, final)));
        ASSERT_TRUE(done(api_set_var_blends(l, r0, r1, 0, 0, curve, first, final)));
        bs3_curve_delete(curve);
        ASSERT_TRUE(done(api_fix_blends(l)));
        EXPECT_TRUE(valid(b));
        auto law = [&](double z) {
            double s = z0 < 15 ? z / 30 : 1 - z / 30;
            return r0 + (r1 - r0) * s;
        };
        std::vector<std::pair<double, double>> c = contacts(b);
        ASSERT_GT(c.size(), 100u);
        double worst = 0;
        for (auto [z, d] : c) worst = std::max(worst, std::abs(d - law(z)));
        EXPECT_LT(worst, 1e-3) << exchanged;
        // The end faces carry arcs of the end radii: quarter circles about (R, R).
        int ends = 0;
        Gathered g = gather(b);
        for (int i = 0; i < g.faces.count(); ++i) {
            if (number_of(g.faces[i])) continue;
            for (TopExp_Explorer x(kit::shape_of(g.faces[i]), TopAbs_EDGE); x.More(); x.Next()) {
                BRepAdaptor_Curve a(TopoDS::Edge(x.Current()));
                gp_Pnt m = a.Value(0.5 * (a.FirstParameter() + a.LastParameter()));
                if (std::abs(m.Z()) > 1e-7 && std::abs(m.Z() - 30) > 1e-7) continue;
                ++ends;
                double r = law(m.Z());
                for (int k = 0; k <= 20; ++k) {
                    gp_Pnt p = a.Value(a.FirstParameter() + k * (a.LastParameter() - a.FirstParameter()) / 20);
                    EXPECT_NEAR(std::hypot(p.X() - r, p.Y() - r), r, 1e-3) << m.Z();
                }
            }
        }
        EXPECT_EQ(ends, 2);
        api_delent(b);
    }
}

TEST_F(Blends, CornerOfThreeRoundsHasTheClosedForm) {
    double r = 1.5;
    BODY* b = box(10, 20, 30);
    ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {10, 0, 0}), edge_between(b, {0, 0, 0}, {0, 20, 0}),
                             edge_between(b, {0, 0, 0}, {0, 0, 30})});
    ASSERT_TRUE(done(api_set_const_rounds(l, r)));
    ENTITY_LIST graph;
    ASSERT_TRUE(done(api_blend_graph(l[0], graph)));
    EXPECT_EQ(graph.count(), 3);
    ASSERT_TRUE(done(api_fix_blends(graph)));
    double removed = 0;
    for (double len : {10.0, 20.0, 30.0}) removed += (1 - M_PI / 4) * r * r * (len - r);
    removed += r * r * r * (1 - M_PI / 6);
    EXPECT_NEAR((6000 - volume_of(b)) / removed, 1, 1e-9);
    EXPECT_TRUE(valid(b));
    api_delent(b);
}

TEST_F(Blends, GraphFollowsSharedVerticesOverPendingEdgesOnly) {
    BODY* b = box(10, 10, 10);
    EDGE* a = edge_between(b, {0, 0, 0}, {10, 0, 0});
    EDGE* c = edge_between(b, {10, 0, 0}, {10, 10, 0});
    EDGE* far = edge_between(b, {0, 10, 10}, {0, 0, 10});
    ENTITY_LIST l = list_of({a, c, far});
    ASSERT_TRUE(done(api_set_const_rounds(l, 1)));
    ENTITY_LIST graph;
    ASSERT_TRUE(done(api_blend_graph(a, graph)));
    EXPECT_EQ(graph.count(), 2);
    EXPECT_GE(graph.lookup(a), 0);
    EXPECT_GE(graph.lookup(c), 0);
    EXPECT_LT(graph.lookup(far), 0);
    // Fixing the graph leaves the far edge's blend pending.
    ASSERT_TRUE(done(api_fix_blends(graph)));
    EXPECT_EQ(pending(b), 1);
    ENTITY_LIST whole = list_of({b});
    ASSERT_TRUE(done(api_delete_blends(whole)));
    EXPECT_EQ(pending(b), 0);
    api_delent(b);
}

TEST_F(Blends, TopEdgesOfARoundedBoxFormOneChainInOrder) {
    BODY* b = rounded_box();
    EDGE* top = edge_between(b, {2, 0, 10}, {8, 0, 10});
    ASSERT_TRUE(top);
    ENTITY_LIST chain;
    ASSERT_TRUE(done(api_smooth_edge_seq(top, chain)));
    ASSERT_EQ(chain.count(), 8);
    EXPECT_EQ(chain[0], top);
    // Consecutive entries share a vertex, the last closes on the first.
    for (int i = 0; i < 8; ++i) {
        auto* e = static_cast<EDGE*>(chain[i]);
        auto* n = static_cast<EDGE*>(chain[(i + 1) % 8]);
        bool shared = e->start() == n->start() || e->start() == n->end() || e->end() == n->start() ||
                      e->end() == n->end();
        EXPECT_TRUE(shared) << i;
    }
    bs3_curve curve = nullptr;
    EDGE *first = nullptr, *final = nullptr;
    ASSERT_TRUE(done(api_smooth_edges_to_curve(chain, curve, first, final)));
    EXPECT_EQ(first, chain[0]);
    EXPECT_EQ(final, chain[7]);
    interval range = bs3_curve_range(curve);
    position s = bs3_curve_position(range.start_pt(), curve);
    position m = bs3_curve_position(0.5 * (range.start_pt() + range.end_pt()), curve);
    EXPECT_NEAR(s.z(), 10, 1e-9);
    EXPECT_NEAR(m.z(), 10, 1e-9);
    EXPECT_NEAR(std::abs(s.y()), 0, 1e-9);  // starts on the first entry's line
    bs3_curve_delete(curve);
    // One of its edges alone, its variable round running over two, is made on a copy, the
    // other edge's round left pending (both measured in
    // ALawFixedOnSomeOfItsEdgesTakesItsPlaceInTheWholeSequence).
    {
        BODY* copy = nullptr;
        ASSERT_TRUE(done(api_copy_body(b, copy)));
        EDGE* own = edge_between(copy, {2, 0, 10}, {8, 0, 10});
        ASSERT_TRUE(own);
        ENTITY_LIST seq;
        ASSERT_TRUE(done(api_smooth_edge_seq(own, seq)));
        ENTITY_LIST two = list_of({own, seq[1]}), one = list_of({own});
        ASSERT_TRUE(done(api_set_var_blends(two, 1, 1.5, 0, 0, nullptr, own, nullptr)));
        const double v = volume_of(copy);
        ASSERT_TRUE(done(api_fix_blends(one)));
        EXPECT_TRUE(valid(copy));
        EXPECT_LT(volume_of(copy), v - 0.5);
        EXPECT_EQ(pending(copy), 1);
        EXPECT_TRUE(kit_has_pending_blend(static_cast<EDGE*>(seq[1])));
        api_delent(copy);
    }
    double v = volume_of(b);
    ASSERT_TRUE(done(api_set_const_rounds(chain, 1)));
    ASSERT_TRUE(done(api_fix_blends(chain)));
    EXPECT_TRUE(valid(b));
    EXPECT_LT(volume_of(b), v - 1);
    api_delent(b);
}

TEST_F(Blends, FixedWidthRunsAlongTheWholeSmoothSequence) {
    // Between faces square to each other a chord of 2 is a radius of sqrt 2 all along.
    BODY* b = rounded_corner();
    ENTITY_LIST chain;
    ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(b, {0, 0, 10}, {7, 0, 10}), chain)));
    ASSERT_EQ(chain.count(), 3);
    ASSERT_TRUE(done(set_laws(chain, var_rad_fixed_width(2))));
    ASSERT_TRUE(done(api_fix_blends(chain)));
    EXPECT_TRUE(valid(b));
    double worst = 0;
    for (int k = 0; k < 12; ++k) {
        gp_Vec in;
        gp_Pnt p = corner_chain_at((k + 0.5) / 12 * corner_chain_length, in);
        double r = to_face_boundary(b, p, in, 10);
        EXPECT_NEAR(r, std::sqrt(2.0), 0.01) << "station " << k;
        worst = std::max(worst, std::abs(r - std::sqrt(2.0)));
    }
    std::printf("fixed width along a three-edge sequence: worst radius error %.2e\n", worst);
    api_delent(b);
}

TEST_F(Blends, LawRunsAlongTheWholeSmoothSequence) {
    // A box whose vertical edge at (10, 0) is rounded R3: its top edges y = 0 and x = 10
    // and the arc between them are one smooth sequence, 7 + 3 pi / 2 + 7 long.
    BODY* b = rounded_corner();
    EDGE* top = edge_between(b, {0, 0, 10}, {7, 0, 10});
    ASSERT_TRUE(top);
    ENTITY_LIST chain;
    ASSERT_TRUE(done(api_smooth_edge_seq(top, chain)));
    ASSERT_EQ(chain.count(), 3);
    double total = corner_chain_length;
    auto at = corner_chain_at;
    for (bool from_origin : {true, false}) {
        BODY* c = nullptr;
        ASSERT_TRUE(done(api_copy_body(b, c)));
        ENTITY_LIST seq;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(c, {0, 0, 10}, {7, 0, 10}), seq)));
        bs3_curve curve = nullptr;
        EDGE *first = nullptr, *final = nullptr;
        ASSERT_TRUE(done(api_smooth_edges_to_curve(seq, curve, first, final)));
        bool starts_at_origin = first->start_pos().x() < 1e-9 || first->end_pos().x() < 1e-9;
        EDGE* begin = starts_at_origin == from_origin ? first : final;
        ASSERT_TRUE(done(api_set_var_blends(seq, 1, 2, 0, 0, curve, begin, begin == first ? final : first)));
        bs3_curve_delete(curve);
        ASSERT_TRUE(done(api_fix_blends(seq)));
        EXPECT_TRUE(valid(c));
        double worst = 0;
        for (int k = 0; k < 12; ++k) {
            double s = (k + 0.5) / 12 * total;
            gp_Vec in;
            gp_Pnt p = at(s, in);
            double law = 1 + (from_origin ? s : total - s) / total;
            double r = to_face_boundary(c, p, in, 10);
            EXPECT_NEAR(r, law, 0.01) << "station " << k << " from origin " << from_origin;
            worst = std::max(worst, std::abs(r - law));
        }
        std::printf("variable round along a three-edge sequence: worst radius error %.2e\n", worst);
        api_delent(c);
    }
    api_delent(b);
}

// One arc of the rounded box's closed top chain rounded alone: the round stops in the section
// planes at the arc's ends, closed there by its caps, and takes what Pappus gives: the section
// r^2 (1 - pi / 4) swept a quarter turn at its centroid's distance from the corner's axis.
TEST_F(Blends, AConstantRoundOfOneArcOfAChainTakesItsPappusVolume) {
    for (double r : {0.5, 1.0, 1.5}) {
        BODY* b = rounded_box();
        EDGE* arc = nullptr;
        Gathered g = gather(b);
        for (int i = 0; i < g.edges.count() && !arc; ++i) {
            auto* e = static_cast<EDGE*>(g.edges[i]);
            position s = e->start_pos(), t = e->end_pos();
            bool ends = (std::hypot(s.x() - 8, s.y()) < 1e-9 && std::hypot(t.x() - 10, t.y() - 2) < 1e-9) ||
                        (std::hypot(t.x() - 8, t.y()) < 1e-9 && std::hypot(s.x() - 10, s.y() - 2) < 1e-9);
            if (ends && std::abs(s.z() - 10) < 1e-9 && std::abs(t.z() - 10) < 1e-9) arc = e;
        }
        ASSERT_TRUE(arc);
        const double before = volume_of(b);
        const int faces = g.faces.count();
        ENTITY_LIST one = list_of({arc});
        ASSERT_TRUE(done(api_set_const_rounds(one, r))) << r;
        outcome o = api_fix_blends(one);
        ASSERT_TRUE(done(o)) << r << " " << o.error_number();
        EXPECT_TRUE(valid(b)) << r;
        const double pappus = r * r * (1 - M_PI / 4) * (2 - r * (10 - 3 * M_PI) / (12 - 3 * M_PI)) * M_PI / 2;
        EXPECT_NEAR(before - volume_of(b), pappus, 1e-7 * pappus) << r;
        // The round and its two caps.
        EXPECT_EQ(gather(b).faces.count(), faces + 3) << r;
        std::printf("one arc of the chain rounded %.1f: removed %.10f, Pappus %.10f\n", r, before - volume_of(b), pappus);
        api_delent(b);
    }
}

TEST_F(Blends, EdgesOfOneChainTakeTheirOwnRadii) {
    // The rounded box's top chain: its four lines at radius 1, its four arcs at 0.6.
    BODY* b = rounded_box();
    ENTITY_LIST chain;
    ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(b, {2, 0, 10}, {8, 0, 10}), chain)));
    ASSERT_EQ(chain.count(), 8);
    for (int i = 0; i < chain.count(); ++i) {
        ENTITY_LIST one = list_of({chain[i]});
        bool line = BRepAdaptor_Curve(TopoDS::Edge(kit::shape_of(chain[i]))).GetType() == GeomAbs_Line;
        ASSERT_TRUE(done(api_set_const_rounds(one, line ? 1 : 0.6)));
    }
    ASSERT_TRUE(done(api_fix_blends(chain)));
    EXPECT_TRUE(valid(b));
    // At each edge's middle, the contact on the top lies its radius in from the edge.
    double worst = 0;
    for (int k = 0; k < 4; ++k) {
        double a = M_PI / 2 * k;  // the side's outward normal
        gp_Vec out(std::cos(a - M_PI / 2), std::sin(a - M_PI / 2), 0), along(-out.Y(), out.X(), 0);
        gp_Pnt centre(5, 5, 10);
        gp_Pnt mid = centre.Translated(5 * out);
        double r = to_face_boundary(b, mid, -out, 10);
        EXPECT_NEAR(r, 1, 0.01) << "line " << k;
        worst = std::max(worst, std::abs(r - 1));
        // The arc after it, about the corner's axis 3 in from both sides.
        gp_Vec diagonal = (out + along).Normalized();
        gp_Pnt axis = centre.Translated(3 * (out + along));
        gp_Pnt on_arc = axis.Translated(2 * diagonal);
        double q = to_face_boundary(b, on_arc, -diagonal, 10);
        EXPECT_NEAR(q, 0.6, 0.01) << "arc " << k;
        worst = std::max(worst, std::abs(q - 0.6));
    }
    std::printf("radii of their own along a chain: worst error at the edges' middles %.2e\n", worst);
    api_delent(b);
}

// The ball of a round that touches a plane at p (outward normal n) and the other face of the
// edge: a plane through q with outward normal m, or, m null, the cylinder of radius 10 about z.
// Gives the ball's other contact point, in closed form for the plane, by bisection for the
// cylinder.
gp_Pnt ball_contact(const gp_Pnt& p, const gp_Dir& n, const gp_Pnt& q, const gp_Vec& m) {
    if (m.Magnitude() > 0) {
        gp_Vec u = m.Normalized();
        double r = gp_Vec(p, q).Dot(u) / (1 - u.Dot(gp_Vec(n)));
        return p.Translated(-r * gp_Vec(n) + r * u);
    }
    auto centre = [&](double r) { return p.Translated(-r * gp_Vec(n)); };
    double lo = 0, hi = 5;
    for (int i = 0; i < 100; ++i) {
        double r = 0.5 * (lo + hi);
        gp_Pnt c = centre(r);
        (std::hypot(c.X(), c.Y()) < 10 - r ? lo : hi) = r;
    }
    double r = 0.5 * (lo + hi);
    gp_Pnt c = centre(r);
    double d = std::hypot(c.X(), c.Y());
    return gp_Pnt(c.X() * 10 / d, c.Y() * 10 / d, c.Z());
}

TEST_F(Blends, FixedWidthContactLinesLieTheWidthApart) {
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        gp_Pnt on_edge;   // a point of the edge rounded
        gp_Pnt on_plane;  // the plane face of the edge: a point and its outward normal
        gp_Dir plane;
        gp_Pnt on_other;  // the other face: a plane, or the cylinder when its normal is null
        gp_Vec other;
    } cases[] = {
        {"box", [] { return BRepPrimAPI_MakeBox(10, 10, 20).Shape(); }, {10, 0, 10}, {0, 0, 0}, {0, -1, 0},
         {10, 0, 0}, {1, 0, 0}},
        // Cross-section (0, 0), (10, 0), (0, 10 tan 60°): 60° at the edge through (10, 0).
        {"wedge", [] { return BRepPrimAPI_MakeWedge(10, 10 * std::sqrt(3.0), 20, 0, 0, 0, 20).Shape(); },
         {10, 0, 10}, {0, 0, 0}, {0, -1, 0}, {10, 0, 0}, {std::sqrt(3.0), 1, 0}},
        {"aslant cylinder", aslant_cylinder, {10, 0, 23}, {0, 0, 20}, {-0.3, -0.2, 1}, {0, 0, 0}, {0, 0, 0}},
    };
    double w = 2;
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        number_faces(b);
        EDGE* e = nullptr;
        Gathered g = gather(b);
        for (int i = 0; i < g.edges.count() && !e; ++i) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(c.on_edge).Vertex(), kit::shape_of(g.edges[i]));
            if (d.IsDone() && d.Value() < 1e-6) e = static_cast<EDGE*>(g.edges[i]);
        }
        ASSERT_TRUE(e) << c.name;
        ENTITY_LIST l;
        ASSERT_TRUE(done(api_smooth_edge_seq(e, l))) << c.name;
        ASSERT_TRUE(done(set_laws(l, var_rad_fixed_width(w), nullptr, e, e))) << c.name;
        ASSERT_TRUE(done(api_fix_blends(l))) << c.name;
        EXPECT_TRUE(valid(b));
        // The contact lines: edges of the new faces shared with the first, then the second face.
        g = gather(b);
        TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(b), TopAbs_EDGE, TopAbs_FACE, edge_faces);
        std::map<int, std::vector<TopoDS_Edge>> lines;
        for (int i = 0; i < g.faces.count(); ++i) {
            if (number_of(g.faces[i])) continue;
            for (TopExp_Explorer x(kit::shape_of(g.faces[i]), TopAbs_EDGE); x.More(); x.Next())
                for (int j = 0; j < g.faces.count(); ++j)
                    for (const TopoDS_Shape& f : edge_faces.FindFromKey(x.Current()))
                        if (number_of(g.faces[j]) && f.IsSame(kit::shape_of(g.faces[j])))
                            lines[number_of(g.faces[j])->value()].push_back(TopoDS::Edge(x.Current()));
        }
        // Two long lines; the box's and wedge's end arcs lie on the end faces, which are left out
        // by keeping the two faces with the longest contact.
        std::vector<std::pair<double, TopoDS_Compound>> by_length;
        for (auto& [number, edges] : lines) {
            TopoDS_Compound k;
            BRep_Builder builder;
            builder.MakeCompound(k);
            double len = 0;
            for (const TopoDS_Edge& x : edges) {
                builder.Add(k, x);
                GProp_GProps p;
                BRepGProp::LinearProperties(x, p);
                len += p.Mass();
            }
            by_length.emplace_back(len, k);
        }
        std::sort(by_length.begin(), by_length.end(), [](auto& x, auto& y) { return x.first > y.first; });
        ASSERT_GE(by_length.size(), 2u) << c.name;
        // 11 stations along each line, each measured to the other line.
        double worst = 0;
        for (int side = 0; side < 2; ++side) {
            std::vector<TopoDS_Edge> edges;
            for (TopExp_Explorer x(by_length[side].second, TopAbs_EDGE); x.More(); x.Next())
                edges.push_back(TopoDS::Edge(x.Current()));
            for (int k = 0; k <= 10; ++k) {
                double at = k * double(edges.size()) / 10;
                std::size_t i = std::min<std::size_t>(std::size_t(at), edges.size() - 1);
                BRepAdaptor_Curve a(edges[i]);
                gp_Pnt p = a.Value(a.FirstParameter() + (at - i) * (a.LastParameter() - a.FirstParameter()));
                BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Vertex(), by_length[1 - side].second);
                ASSERT_TRUE(d.IsDone());
                worst = std::max(worst, std::abs(d.Value() - w));
            }
        }
        EXPECT_LT(worst, 1e-3 * w) << c.name;
        // The chord of each ball, from its contact on the plane face, found from the faces alone.
        int on_plane = -1;
        for (int side = 0; side < 2; ++side) {
            TopExp_Explorer x(by_length[side].second, TopAbs_EDGE);
            BRepAdaptor_Curve a(TopoDS::Edge(x.Current()));
            gp_Pnt p = a.Value(0.5 * (a.FirstParameter() + a.LastParameter()));
            if (std::abs(gp_Vec(c.on_plane, p).Dot(gp_Vec(c.plane))) < 1e-7) on_plane = side;
        }
        ASSERT_GE(on_plane, 0) << c.name;
        std::vector<TopoDS_Edge> edges;
        for (TopExp_Explorer x(by_length[on_plane].second, TopAbs_EDGE); x.More(); x.Next())
            edges.push_back(TopoDS::Edge(x.Current()));
        double chord = 0, off = 0;
        for (int k = 0; k <= 10; ++k) {
            double at = k * double(edges.size()) / 10;
            std::size_t i = std::min<std::size_t>(std::size_t(at), edges.size() - 1);
            BRepAdaptor_Curve a(edges[i]);
            gp_Pnt p = a.Value(a.FirstParameter() + (at - i) * (a.LastParameter() - a.FirstParameter()));
            gp_Pnt q = ball_contact(p, c.plane, c.on_other, c.other);
            chord = std::max(chord, std::abs(p.Distance(q) - w));
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), by_length[1 - on_plane].second);
            ASSERT_TRUE(d.IsDone());
            off = std::max(off, d.Value());
        }
        EXPECT_LT(chord, 1e-3 * w) << c.name;
        EXPECT_LT(off, 1e-3 * w) << c.name;  // the ball's other contact lies on the other line
        api_delent(b);
    }
}

TEST_F(Blends, RefusedLawsGiveTheirErrorAndLeaveTheBody) {
    struct Case {
        const char* name;
        var_radius* first;
        var_radius* second;
        int error;
    } cases[] = {
        {"a turn of no number", var_rad_rot_ellipse(2, 1, 2, 1, std::nan(""), 0, 1), nullptr, KIT_BAD_ARGUMENT},
        {"two sides, one end nothing", var_rad_two_ends(1, 2), var_rad_two_ends(0, 3), KIT_BAD_ARGUMENT},
        {"no law", nullptr, nullptr, KIT_BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        BODY* b = box(10, 10, 10);
        number_faces(b);
        EDGE* e = edge_between(b, {0, 0, 0}, {10, 0, 0});
        ENTITY_LIST l = list_of({e});
        State before = state_of(b);
        outcome o = api_set_abh_blends(l, c.first, c.second, nullptr, nullptr, e, e);
        EXPECT_EQ(o.error_number(), c.error) << c.name;
        EXPECT_STRNE(find_err_mess(o.error_number()), "") << c.name;
        EXPECT_TRUE(state_of(b) == before) << c.name;
        delete c.first;
        delete c.second;
        api_delent(b);
    }
    // The same two values on both sides make the linear round.
    BODY* b = box(10, 10, 30);
    ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
    ASSERT_TRUE(done(set_laws(l, var_rad_two_ends(1, 3), var_rad_two_ends(1, 3))));
    ASSERT_TRUE(done(api_fix_blends(l)));
    EXPECT_TRUE(valid(b));
    api_delent(b);
}

// The largest angle between the normals of two faces across each edge that two curved faces
// share, at five points along it.
double worst_crease_between_curved(BODY* b) {
    TopTools_IndexedDataMapOfShapeListOfShape ef;
    TopExp::MapShapesAndUniqueAncestors(kit::shape_of(b), TopAbs_EDGE, TopAbs_FACE, ef);
    double worst = 0;
    for (int i = 1; i <= ef.Extent(); ++i) {
        const TopTools_ListOfShape& fs = ef(i);
        if (fs.Extent() != 2) continue;
        TopoDS_Face f[2] = {TopoDS::Face(fs.First()), TopoDS::Face(fs.Last())};
        if (BRepAdaptor_Surface(f[0]).GetType() == GeomAbs_Plane || BRepAdaptor_Surface(f[1]).GetType() == GeomAbs_Plane)
            continue;
        const TopoDS_Edge& e = TopoDS::Edge(ef.FindKey(i));
        if (BRep_Tool::Degenerated(e)) continue;
        worst = std::max(worst, crease_along(e, f));
    }
    return worst;
}

TEST_F(Blends, MixedBlendsAlongOneChainFollowEachLaw) {
    // The rounded corner's top chain: the line y = 0 (s from 0 to 7), the arc, the line x = 10.
    const double total = corner_chain_length, arc_end = 7 + 1.5 * M_PI;
    struct Case {
        const char* name;
        std::function<void(BODY*, ENTITY_LIST&)> set;  // given the chain in order from the origin
        std::function<double(double)> law;
        std::vector<double> steps;  // where the radius steps: stations within 1 of them are left out
    } cases[] = {
        {"a round, then a law over the arc and the last line",
         [](BODY*, ENTITY_LIST& ch) {
             ENTITY_LIST one = list_of({ch[0]}), rest = list_of({ch[1], ch[2]});
             ASSERT_TRUE(done(api_set_const_rounds(one, 1)));
             ASSERT_TRUE(done(api_set_var_blends(rest, 1, 2, 0, 0, nullptr, static_cast<EDGE*>(ch[1]),
                                                 static_cast<EDGE*>(ch[2]))));
         },
         [&](double s) { return s <= 7 ? 1 : 1 + (s - 7) / (total - 7); }, {}},
        {"a law down the first line, rounds of their own after it",
         [](BODY*, ENTITY_LIST& ch) {
             ENTITY_LIST one = list_of({ch[0]}), arc = list_of({ch[1]}), last = list_of({ch[2]});
             ASSERT_TRUE(done(api_set_var_blends(one, 2, 1, 0, 0, nullptr, static_cast<EDGE*>(ch[0]), nullptr)));
             ASSERT_TRUE(done(api_set_const_rounds(arc, 1)));
             ASSERT_TRUE(done(api_set_const_rounds(last, 1.5)));
         },
         [&](double s) { return s <= 7 ? 2 - s / 7 : s <= arc_end ? 1 : 1.5; }, {arc_end}},
        // Between faces square to each other a chord w is a radius of w / sqrt 2.
        {"a fixed width on the first line, rounds after it",
         [](BODY*, ENTITY_LIST& ch) {
             ENTITY_LIST one = list_of({ch[0]}), rest = list_of({ch[1], ch[2]});
             ASSERT_TRUE(done(set_laws(one, var_rad_fixed_width(1.5 * std::sqrt(2.0)))));
             ASSERT_TRUE(done(api_set_const_rounds(rest, 1)));
         },
         [&](double s) { return s <= 7 ? 1.5 : 1; }, {7}},
        {"a law down the first line, a fixed width over the arc and the last line",
         [](BODY*, ENTITY_LIST& ch) {
             ENTITY_LIST one = list_of({ch[0]}), rest = list_of({ch[1], ch[2]});
             ASSERT_TRUE(done(api_set_var_blends(one, 1, 1.5, 0, 0, nullptr, static_cast<EDGE*>(ch[0]), nullptr)));
             ASSERT_TRUE(done(set_laws(rest, var_rad_fixed_width(1.5 * std::sqrt(2.0)))));
         },
         [&](double s) { return s <= 7 ? 1 + s / 14 : 1.5; }, {}},
    };
    BODY* b = rounded_corner();
    for (const Case& c : cases) {
        BODY* copy = nullptr;
        ASSERT_TRUE(done(api_copy_body(b, copy)));
        ENTITY_LIST seq;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(copy, {0, 0, 10}, {7, 0, 10}), seq)));
        ASSERT_EQ(seq.count(), 3);
        // In order from the origin.
        ENTITY_LIST chain = list_of({seq[0]});
        EDGE* arc = nullptr;
        EDGE* last = nullptr;
        for (int i = 1; i < 3; ++i) {
            bool line = BRepAdaptor_Curve(TopoDS::Edge(kit::shape_of(seq[i]))).GetType() == GeomAbs_Line;
            (line ? last : arc) = static_cast<EDGE*>(seq[i]);
        }
        ASSERT_TRUE(arc && last);
        chain.add(arc);
        chain.add(last);
        c.set(copy, chain);
        ASSERT_TRUE(done(api_fix_blends(chain))) << c.name;
        EXPECT_TRUE(valid(copy)) << c.name;
        EXPECT_EQ(pending(copy), 0) << c.name;
        double worst = 0;
        for (int k = 0; k < 12; ++k) {
            double s = (k + 0.5) / 12 * total;
            bool near_step = false;
            for (double at : c.steps) near_step = near_step || std::abs(s - at) < 1;
            if (near_step) continue;
            gp_Vec in;
            gp_Pnt p = corner_chain_at(s, in);
            double r = to_face_boundary(copy, p, in, 10);
            EXPECT_NEAR(r, c.law(s), 0.01) << c.name << ", station " << k;
            worst = std::max(worst, std::abs(r - c.law(s)));
        }
        double crease = worst_crease_between_curved(copy);
        EXPECT_LT(crease, 1e-2) << c.name;
        std::printf("%s: worst radius error %.2e, worst crease %.2e rad\n", c.name, worst, crease);
        api_delent(copy);
    }
    // A fixed width with a round on one chain is the round of its chord's radius: the same
    // volume as that radius given as a law, near that of it given as a constant round (whose
    // chain the kernel does not correct near the vertices), and the chord measured across the
    // first line.
    {
        double volume[3];
        for (int k = 0; k < 3; ++k) {
            BODY* copy = nullptr;
            ASSERT_TRUE(done(api_copy_body(b, copy)));
            ENTITY_LIST seq;
            ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(copy, {0, 0, 10}, {7, 0, 10}), seq)));
            ENTITY_LIST one = list_of({seq[0]}), rest = list_of({seq[1], seq[2]});
            if (k == 0) {
                ASSERT_TRUE(done(set_laws(one, var_rad_fixed_width(2))));
            } else if (k == 1) {
                ASSERT_TRUE(done(api_set_var_blends(one, std::sqrt(2.0), std::sqrt(2.0), 0, 0, nullptr,
                                                    static_cast<EDGE*>(seq[0]), nullptr)));
            } else {
                ASSERT_TRUE(done(api_set_const_rounds(one, std::sqrt(2.0))));
            }
            ASSERT_TRUE(done(api_set_const_rounds(rest, 1)));
            ASSERT_TRUE(done(api_fix_blends(seq)));
            EXPECT_TRUE(valid(copy));
            volume[k] = exact_volume(copy);
            if (k == 0) {
                gp_Vec in;
                gp_Pnt p = corner_chain_at(3, in);
                double top = to_face_boundary(copy, p, in, 10);
                // The contact on the side y = 0 lies as far below the top.
                EXPECT_NEAR(std::hypot(top, top), 2, 1e-3);
            }
            api_delent(copy);
        }
        EXPECT_NEAR(volume[0], volume[1], 1e-9 * volume[1]);
        EXPECT_NEAR(volume[0], volume[2], 2e-5 * volume[2]);
        std::printf("fixed width then rounds on one chain: volume %.9f, as a law %.9f, as rounds %.9f\n", volume[0],
                    volume[1], volume[2]);
    }
    api_delent(b);
}

TEST_F(Blends, OneEdgeOfAChainAloneTakesALinearRadiusOrAFixedWidth) {
    // The rounded corner's top line y = 0, from x = 0 to the arc at x = 7, rounded alone: the
    // round runs out through the face x = 0 and stops in the plane x = 7 with an end cap.
    const double quarter = 1 - M_PI / 4;
    struct Case {
        const char* name;
        int kind;       // 0 a linear radius from r0 at the edge's start to r1, 1 a fixed width r0
        double r0, r1;
    } cases[] = {
        {"linear 1 to 2", 0, 1, 2},
        {"linear 2 to 0.5", 0, 2, 0.5},
        {"linear, equal ends", 0, 1.25, 1.25},
        {"fixed width 2", 1, 2, 0},
    };
    BODY* b = rounded_corner();
    const double base = exact_volume(b);
    EXPECT_NEAR(base, 1000 - quarter * 9 * 10, 1e-6);
    for (const Case& c : cases) {
        BODY* copy = nullptr;
        ASSERT_TRUE(done(api_copy_body(b, copy)));
        EDGE* e = edge_between(copy, {0, 0, 10}, {7, 0, 10});
        ASSERT_TRUE(e);
        bool from_origin = e->start_pos().x() < 1e-9;
        ENTITY_LIST one = list_of({e});
        if (c.kind == 0) ASSERT_TRUE(done(api_set_var_blends(one, c.r0, c.r1, 0, 0, nullptr, e, nullptr)));
        else {
            ASSERT_TRUE(done(set_laws(one, var_rad_fixed_width(c.r0))));
        }
        // The radius at x, independently of how the edge runs.
        auto radius = [&](double x) {
            if (c.kind == 1) return c.r0 / std::sqrt(2.0);
            double t = from_origin ? x / 7 : 1 - x / 7;
            return c.r0 + t * (c.r1 - c.r0);
        };
        ASSERT_TRUE(done(api_fix_blends(one))) << c.name;
        EXPECT_TRUE(valid(copy)) << c.name;
        EXPECT_EQ(pending(copy), 0) << c.name;
        double ra = radius(0), rb = radius(7);
        EXPECT_NEAR(exact_volume(copy), base - quarter * 7 * (ra * ra + ra * rb + rb * rb) / 3, 1e-6) << c.name;
        double worst = 0;
        for (int k = 0; k < 12; ++k) {
            double x = (k + 0.5) / 12 * 7;
            double r = to_face_boundary(copy, gp_Pnt(x, 0, 10), gp_Vec(0, 1, 0), 10);
            EXPECT_NEAR(r, radius(x), 1e-6) << c.name << ", station " << k;
            worst = std::max(worst, std::abs(r - radius(x)));
        }
        // The end cap: the round's section in the plane x = 7, square to the chain there.
        double cap = 0;
        int caps = 0;
        for (TopExp_Explorer f(kit::shape_of(copy), TopAbs_FACE); f.More(); f.Next()) {
            BRepAdaptor_Surface sf(TopoDS::Face(f.Current()));
            if (sf.GetType() != GeomAbs_Plane) continue;
            gp_Pln pl = sf.Plane();
            if (pl.Axis().Direction().IsParallel(gp::DX(), 1e-9) && std::abs(pl.Location().X() - 7) < 1e-9 &&
                std::abs(pl.Distance(gp_Pnt(7, 0, 10))) < 1e-9) {
                cap += exact_area(f.Current());
                ++caps;
            }
        }
        EXPECT_EQ(caps, 1) << c.name;
        EXPECT_NEAR(cap, quarter * rb * rb, 1e-7) << c.name;
        // The round meets the top and the side y = 0 without a crease.
        double crease = 0;
        TopTools_IndexedDataMapOfShapeListOfShape ef;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(copy), TopAbs_EDGE, TopAbs_FACE, ef);
        int contacts = 0;
        for (int i = 1; i <= ef.Extent(); ++i) {
            if (ef(i).Extent() != 2) continue;
            TopoDS_Face f[2] = {TopoDS::Face(ef(i).First()), TopoDS::Face(ef(i).Last())};
            Bnd_Box box;
            BRepBndLib::AddOptimal(ef.FindKey(i), box, false, false);
            double x0, y0, z0, x1, y1, z1;
            box.Get(x0, y0, z0, x1, y1, z1);
            if (x1 > 7 + 1e-6 || x1 - x0 < 6.9) continue;  // along the whole edge only
            bool curved[2] = {BRepAdaptor_Surface(f[0]).GetType() != GeomAbs_Plane,
                              BRepAdaptor_Surface(f[1]).GetType() != GeomAbs_Plane};
            if (curved[0] == curved[1]) continue;
            ++contacts;
            crease = std::max(crease, crease_along(TopoDS::Edge(ef.FindKey(i)), f));
        }
        EXPECT_EQ(contacts, 2) << c.name;
        EXPECT_LT(crease, 1e-6) << c.name;
        std::printf("%s alone: worst radius error %.2e, cap %.3f, worst crease %.2e rad\n", c.name, worst, cap, crease);
        api_delent(copy);
    }
    api_delent(b);
}

TEST_F(Blends, ARunOfAChainTakesALawOrAFixedWidthAlone) {
    // The rounded corner's top chain by arc length s: the line y = 0 over [0, 7], the arc of
    // radius 3 about (7, 3) over [7, a], the line x = 10 over [a, total]. A run of it rounded
    // alone stops in the section plane at each smooth vertex it ends at, closed there by a cap.
    const double quarter = 1 - M_PI / 4, a = 7 + 1.5 * M_PI, total = corner_chain_length;
    struct Case {
        const char* name;
        int kind;         // 0 a linear radius r0 to r1 from the run's start, 1 a fixed width r0
        double r0, r1;
        double from, to;  // the run
        bool exact;       // the volume in closed form to 1e-6 (a constant radius)
    } cases[] = {
        {"a linear radius on the arc", 0, 1, 1.5, 7, a, false},
        {"a linear radius on the arc and the last line", 0, 1, 2, 7, total, false},
        {"a linear radius on the first line and the arc", 0, 2, 1, 0, a, false},
        {"a fixed width on the arc", 1, 1.5 * std::sqrt(2.0), 0, 7, a, true},
        {"a fixed width on the arc and the last line", 1, 2 * std::sqrt(2.0), 0, 7, total, true},
    };
    BODY* b = rounded_corner();
    const double base = exact_volume(b);
    for (const Case& c : cases) {
        BODY* copy = nullptr;
        ASSERT_TRUE(done(api_copy_body(b, copy)));
        ENTITY_LIST seq;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(copy, {0, 0, 10}, {7, 0, 10}), seq)));
        ASSERT_EQ(seq.count(), 3);
        // The chain's edges in order from the origin, and the run's.
        EDGE* in_order[3] = {nullptr, nullptr, nullptr};
        for (int i = 0; i < 3; ++i) {
            auto* e = static_cast<EDGE*>(seq[i]);
            bool line = BRepAdaptor_Curve(TopoDS::Edge(kit::shape_of(e))).GetType() == GeomAbs_Line;
            in_order[!line ? 1 : e->start_pos().y() < 1e-9 && e->end_pos().y() < 1e-9 ? 0 : 2] = e;
        }
        ENTITY_LIST run;
        const double ends[4] = {0, 7, a, total};
        for (int i = 0; i < 3; ++i)
            if (ends[i] >= c.from - 1e-9 && ends[i + 1] <= c.to + 1e-9) run.add(in_order[i]);
        EDGE* first = in_order[c.from < 1 ? 0 : 1];
        if (c.kind == 0) {
            ASSERT_TRUE(done(api_set_var_blends(run, c.r0, c.r1, 0, 0, nullptr, first, nullptr)));
        } else {
            ASSERT_TRUE(done(set_laws(run, var_rad_fixed_width(c.r0))));
        }
        // The law runs from the run's end away from the rest of its list, one edge's from its start.
        const bool flip = run.count() == 1 && first->start_pos().y() > 1e-9;
        auto law = [&](double s) {
            if (c.kind == 1) return c.r0 / std::sqrt(2.0);
            double t = (s - c.from) / (c.to - c.from);
            if (flip) t = 1 - t;
            return c.r0 + t * (c.r1 - c.r0);
        };
        ASSERT_TRUE(done(api_fix_blends(run))) << c.name;
        EXPECT_TRUE(valid(copy)) << c.name;
        EXPECT_EQ(pending(copy), 0) << c.name;
        // The radius along the run, none beside the rest of the chain.
        double worst = 0;
        for (int k = 0; k < 12; ++k) {
            double s = c.from + (k + 0.5) / 12 * (c.to - c.from);
            gp_Vec in;
            gp_Pnt p = corner_chain_at(s, in);
            double r = to_face_boundary(copy, p, in, 10);
            EXPECT_NEAR(r, law(s), 0.01) << c.name << ", station " << k;
            worst = std::max(worst, std::abs(r - law(s)));
        }
        for (int k = 0; k < 24; ++k) {
            double s = (k + 0.5) / 24 * total;
            if (s > c.from - 2.5 && s < c.to + 2.5) continue;
            gp_Vec in;
            gp_Pnt p = corner_chain_at(s, in);
            EXPECT_LT(to_face_boundary(copy, p, in, 10), 0) << c.name << ", off the run at " << s;
        }
        // The volume: along a line the quarter's section, around the arc (Pappus) the section
        // at its centroid's distance from the axis, 3 less r (10 - 3 pi) / (12 - 3 pi).
        double removed = 0;
        const int n = 2000;
        for (int k = 0; k < n; ++k) {
            double s = c.from + (k + 0.5) / n * (c.to - c.from), r = law(s);
            double along = s > 7 && s < a ? (3 - r * (10 - 3 * M_PI) / (12 - 3 * M_PI)) / 3 : 1;
            removed += quarter * r * r * along * (c.to - c.from) / n;
        }
        double v = exact_volume(copy);
        EXPECT_NEAR(base - v, removed, c.exact ? 1e-6 * base : 0.01 * removed) << c.name;
        // The caps: the section in the plane square to the chain at each inner end.
        double cap_error = 0;
        for (double s : {c.from, c.to}) {
            if (s < 1e-9 || s > total - 1e-9) continue;
            gp_Vec way;
            gp_Pnt p = corner_chain_at(s, way);
            way = gp_Vec(way.Y(), -way.X(), 0);  // along the chain
            double area = 0;
            int caps = 0;
            for (TopExp_Explorer f(kit::shape_of(copy), TopAbs_FACE); f.More(); f.Next()) {
                BRepAdaptor_Surface sf(TopoDS::Face(f.Current()));
                if (sf.GetType() != GeomAbs_Plane || !sf.Plane().Axis().Direction().IsParallel(gp_Dir(way), 1e-9) ||
                    sf.Plane().Distance(p) > 1e-9)
                    continue;
                area += exact_area(f.Current());
                ++caps;
            }
            EXPECT_EQ(caps, 1) << c.name << ", cap at " << s;
            double r = law(s);
            EXPECT_NEAR(area, quarter * r * r, c.exact ? 1e-6 : 0.02 * quarter * r * r) << c.name << ", cap at " << s;
            cap_error = std::max(cap_error, std::abs(area - quarter * r * r));
        }
        // Tangency where the round meets the top, the side and the cylinder, out to the caps.
        double crease = 0;
        TopTools_IndexedDataMapOfShapeListOfShape ef;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(copy), TopAbs_EDGE, TopAbs_FACE, ef);
        int contacts = 0;
        for (int i = 1; i <= ef.Extent(); ++i) {
            if (ef(i).Extent() != 2) continue;
            TopoDS_Face f[2] = {TopoDS::Face(ef(i).First()), TopoDS::Face(ef(i).Last())};
            auto made = [](const TopoDS_Face& face) {
                BRepAdaptor_Surface sf(face);
                return sf.GetType() != GeomAbs_Plane &&
                       !(sf.GetType() == GeomAbs_Cylinder && std::abs(sf.Cylinder().Radius() - 3) < 1e-9);
            };
            if (made(f[0]) == made(f[1])) continue;
            // The faces met: the top, the cylinder, the sides y = 0 and x = 10 (not the caps, nor
            // the end face y = 10 the round runs out through).
            BRepAdaptor_Surface so(made(f[0]) ? f[1] : f[0]);
            if (so.GetType() == GeomAbs_Plane) {
                const gp_Pln pl = so.Plane();
                bool met = (pl.Axis().Direction().IsParallel(gp::DZ(), 1e-9) && pl.Distance(gp_Pnt(0, 0, 10)) < 1e-9) ||
                           (pl.Axis().Direction().IsParallel(gp::DY(), 1e-9) && pl.Distance(gp_Pnt(0, 0, 0)) < 1e-9) ||
                           (pl.Axis().Direction().IsParallel(gp::DX(), 1e-9) && pl.Distance(gp_Pnt(10, 0, 0)) < 1e-9);
                if (!met) continue;
            }
            ++contacts;
            crease = std::max(crease, crease_along(TopoDS::Edge(ef.FindKey(i)), f));
        }
        EXPECT_GE(contacts, 2) << c.name;
        EXPECT_LT(crease, 1e-2) << c.name;
        std::printf("%s alone: worst radius error %.2e, volume off its closed form %.2e, cap area off %.2e, "
                    "worst crease %.2e rad\n",
                    c.name, worst, std::abs(base - v - removed), cap_error, crease);
        api_delent(copy);
    }
    // A functional law through three points of the first line and the arc has each radius at
    // its point.
    {
        BODY* copy = nullptr;
        ASSERT_TRUE(done(api_copy_body(b, copy)));
        ENTITY_LIST seq;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(copy, {0, 0, 10}, {7, 0, 10}), seq)));
        ENTITY_LIST run;
        for (int i = 0; i < seq.count(); ++i) {
            auto* e = static_cast<EDGE*>(seq[i]);
            bool line = BRepAdaptor_Curve(TopoDS::Edge(kit::shape_of(e))).GetType() == GeomAbs_Line;
            if (!line || (e->start_pos().y() < 1e-9 && e->end_pos().y() < 1e-9)) run.add(e);
        }
        ASSERT_EQ(run.count(), 2);
        bs3_curve curve = nullptr;
        EDGE *first = nullptr, *final = nullptr;
        ASSERT_TRUE(done(api_smooth_edges_to_curve(run, curve, first, final)));
        const double s[3] = {1, 5, a - 1}, radii[3] = {1, 1.6, 1.2};
        position at[3];
        for (int k = 0; k < 3; ++k) {
            gp_Vec in;
            gp_Pnt p = corner_chain_at(s[k], in);
            at[k] = position(p.X(), p.Y(), p.Z());
        }
        bs2_curve law = rad_fcn_from_positions(curve, 3, at, radii);
        ASSERT_TRUE(law);
        var_radius* radius = var_rad_functional(law);
        ASSERT_TRUE(radius);
        ASSERT_TRUE(done(api_set_abh_blends(run, radius, nullptr, nullptr, curve, first, final)));
        delete radius;
        bs3_curve_delete(curve);
        bs2_curve_delete(law);
        ASSERT_TRUE(done(api_fix_blends(run)));
        EXPECT_TRUE(valid(copy));
        EXPECT_EQ(pending(copy), 0);
        double worst = 0;
        for (int k = 0; k < 3; ++k) {
            gp_Vec in;
            gp_Pnt p = corner_chain_at(s[k], in);
            double r = to_face_boundary(copy, p, in, 10);
            EXPECT_NEAR(r, radii[k], 0.01) << "point " << k;
            worst = std::max(worst, std::abs(r - radii[k]));
        }
        gp_Vec in;
        gp_Pnt p = corner_chain_at(total - 2, in);
        EXPECT_LT(to_face_boundary(copy, p, in, 10), 0);  // the last line left
        std::printf("a functional law on the first line and the arc: worst radius error %.2e\n", worst);
        api_delent(copy);
    }
    // One law on the two lines with the arc between them left (two runs, made as one law over
    // both in RunsOfOneChainTakeTheirOwnBlendsWithTheRestLeft), fixed on one line only: that line
    // rounded, the other's round left pending, the arc untouched.
    {
        ENTITY_LIST seq;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(b, {0, 0, 10}, {7, 0, 10}), seq)));
        ENTITY_LIST lines;
        for (int i = 0; i < seq.count(); ++i)
            if (BRepAdaptor_Curve(TopoDS::Edge(kit::shape_of(seq[i]))).GetType() == GeomAbs_Line) lines.add(seq[i]);
        ASSERT_EQ(lines.count(), 2);
        ASSERT_TRUE(done(api_set_var_blends(lines, 1, 2, 0, 0, nullptr, static_cast<EDGE*>(lines[0]), nullptr)));
        ENTITY_LIST one = list_of({lines[0]});
        ASSERT_TRUE(done(api_fix_blends(one)));
        EXPECT_TRUE(valid(b));
        EXPECT_LT(exact_volume(b), base - 1);
        EXPECT_EQ(pending(b), 1);
        EXPECT_TRUE(kit_has_pending_blend(static_cast<EDGE*>(lines[1])));
        gp_Vec in;
        gp_Pnt p = corner_chain_at(7 + 0.75 * M_PI, in);
        EXPECT_LT(to_face_boundary(b, p, in, 10), 0);  // the arc left
    }
    api_delent(b);
}

TEST_F(Blends, ARunOfAClosedChainStopsAtBothEnds) {
    // The rounded box's closed top chain: the arc about (8, 2) from (8, 0) to (10, 2), then the
    // line x = 10 to (10, 8), rounded 1 to 1.5 from (8, 0), the six other edges left.
    BODY* b = rounded_box();
    const double base = exact_volume(b), quarter = 1 - M_PI / 4, arc = M_PI, run_length = M_PI + 6;
    EDGE* arc_edge = nullptr;
    EDGE* line = edge_between(b, {10, 2, 10}, {10, 8, 10});
    ASSERT_TRUE(line);
    ENTITY_LIST seq;
    ASSERT_TRUE(done(api_smooth_edge_seq(line, seq)));
    ASSERT_EQ(seq.count(), 8);
    for (int i = 0; i < seq.count(); ++i) {
        auto* e = static_cast<EDGE*>(seq[i]);
        if (BRepAdaptor_Curve(TopoDS::Edge(kit::shape_of(e))).GetType() == GeomAbs_Circle &&
            std::min(e->start_pos().x(), e->end_pos().x()) > 7.9 && std::min(e->start_pos().y(), e->end_pos().y()) < 0.1)
            arc_edge = e;
    }
    ASSERT_TRUE(arc_edge);
    ENTITY_LIST run = list_of({arc_edge, line});
    ASSERT_TRUE(done(api_set_var_blends(run, 1, 1.5, 0, 0, nullptr, arc_edge, nullptr)));
    ASSERT_TRUE(done(api_fix_blends(run)));
    EXPECT_TRUE(valid(b));
    EXPECT_EQ(pending(b), 0);
    auto law = [&](double s) { return 1 + 0.5 * s / run_length; };
    double removed = 0;
    const int n = 2000;
    for (int k = 0; k < n; ++k) {
        double s = (k + 0.5) / n * run_length, r = law(s);
        double along = s < arc ? (2 - r * (10 - 3 * M_PI) / (12 - 3 * M_PI)) / 2 : 1;
        removed += quarter * r * r * along * run_length / n;
    }
    EXPECT_NEAR(base - exact_volume(b), removed, 0.01 * removed);
    // On the line, by its set-back on the top; none on the line y = 0 before the arc.
    for (double y : {3.0, 5.0, 7.0}) {
        double r = to_face_boundary(b, gp_Pnt(10, y, 10), gp_Vec(-1, 0, 0), 10);
        EXPECT_NEAR(r, law(arc + y - 2), 0.01) << y;
    }
    EXPECT_LT(to_face_boundary(b, gp_Pnt(5, 0, 10), gp_Vec(0, 1, 0), 10), 0);
    // One cap in each section plane: x = 8 at the arc's start, y = 8 at the line's end.
    int caps = 0;
    for (TopExp_Explorer f(kit::shape_of(b), TopAbs_FACE); f.More(); f.Next()) {
        BRepAdaptor_Surface sf(TopoDS::Face(f.Current()));
        if (sf.GetType() != GeomAbs_Plane) continue;
        const gp_Pln pl = sf.Plane();
        if ((pl.Axis().Direction().IsParallel(gp::DX(), 1e-9) && pl.Distance(gp_Pnt(8, 0, 10)) < 1e-9) ||
            (pl.Axis().Direction().IsParallel(gp::DY(), 1e-9) && pl.Distance(gp_Pnt(10, 8, 10)) < 1e-9))
            ++caps;
    }
    EXPECT_EQ(caps, 2);
    std::printf("a run of a closed chain: removed %.6f for %.6f\n", base - exact_volume(b), removed);
    api_delent(b);
}

TEST_F(Blends, ALawFixedOnSomeOfItsEdgesTakesItsPlaceInTheWholeSequence) {
    // One radius r0 to r1 laid over pieces of a chain taken together, in their order from the
    // first one's `from`, fixed on some pieces: they take the law's radius at their own place
    // in the whole sequence, the others stay pending and fixed later give the body one fix of
    // all makes.
    const double q = box_quarter, a = 7 + 1.5 * M_PI;
    struct Piece {
        double from, to;
        bool fixed;  // in the first fix
    };
    struct Case {
        const char* name;
        bool box;  // the rounded box's closed chain, else the rounded corner's open one
        double r0, r1;
        std::vector<Piece> pieces;
    } cases[] = {
        {"a line of a law over a line and an arc", true, 1, 1.5, {{0, 6, true}, {6, q, false}}},
        {"the arc of a law over a line and an arc", true, 1, 1.5, {{0, 6, false}, {6, q, true}}},
        {"one of two lines apart", true, 1, 1.5, {{0, 6, true}, {2 * q, 2 * q + 6, false}}},
        {"the middle one of three lines apart", true, 0.8, 1.5,
         {{0, 6, false}, {q, q + 6, true}, {2 * q, 2 * q + 6, false}}},
        {"the first line of an open chain, the arc between left", false, 1, 2,
         {{0, 7, true}, {a, corner_chain_length, false}}},
    };
    for (const Case& c : cases) {
        auto at = [&](double s, gp_Vec& in) { return c.box ? box_chain_at(s, in) : corner_chain_at(s, in); };
        std::vector<double> ends = {0, 7, a, corner_chain_length};  // the chain's vertices
        if (c.box) {
            ends.clear();
            for (int k = 0; k <= 8; ++k) ends.push_back((k / 2) * q + (k % 2) * 6);
        }
        double length = 0;
        for (const Piece& p : c.pieces) length += p.to - p.from;
        // The law at s on piece i: its place along the pieces taken together.
        auto law = [&](std::size_t i, double s) {
            double before = 0;
            for (std::size_t k = 0; k < i; ++k) before += c.pieces[k].to - c.pieces[k].from;
            return c.r0 + (before + s - c.pieces[i].from) / length * (c.r1 - c.r0);
        };
        // A body with the law laid, its edges by piece.
        auto laid = [&](std::vector<ENTITY_LIST>& by_piece) {
            BODY* b = c.box ? rounded_box() : rounded_corner();
            ENTITY_LIST seq, all;
            gp_Vec in;
            ENTITY_LIST edges = gather(b).edges;
            EXPECT_TRUE(done(api_smooth_edge_seq(edge_through(edges, at(c.box ? 3 : 3.5, in)), seq)));
            by_piece.assign(c.pieces.size(), ENTITY_LIST());
            for (std::size_t k = 0; k < c.pieces.size(); ++k)
                for (std::size_t i = 0; i + 1 < ends.size(); ++i)
                    if (ends[i] >= c.pieces[k].from - 1e-9 && ends[i + 1] <= c.pieces[k].to + 1e-9) {
                        EDGE* e = edge_through(seq, at(0.5 * (ends[i] + ends[i + 1]), in));
                        EXPECT_TRUE(e) << c.name;
                        by_piece[k].add(e);
                        all.add(e);
                    }
            EDGE* first = static_cast<EDGE*>(by_piece[0][0]);
            EXPECT_TRUE(done(api_set_var_blends(all, c.r0, c.r1, 0, 0, nullptr, first, nullptr))) << c.name;
            return b;
        };
        std::vector<ENTITY_LIST> pieces, same;
        BODY* b = laid(pieces);
        BODY* once = laid(same);
        const double base = exact_volume(b);
        ENTITY_LIST all_once = list_of({once});
        ASSERT_TRUE(done(api_fix_blends(all_once))) << c.name;
        ENTITY_LIST first, rest;
        int left = 0;
        for (std::size_t k = 0; k < c.pieces.size(); ++k)
            for (int i = 0; i < pieces[k].count(); ++i) {
                (c.pieces[k].fixed ? first : rest).add(pieces[k][i]);
                left += c.pieces[k].fixed ? 0 : 1;
            }
        ASSERT_TRUE(done(api_fix_blends(first))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), left) << c.name;
        for (int i = 0; i < rest.count(); ++i)
            EXPECT_TRUE(kit_has_pending_blend(static_cast<EDGE*>(rest[i]))) << c.name;
        // Twelve stations on each piece: its index, the arc length, the point and the inward
        // normal in the top there.
        auto stations = [&](const std::function<void(std::size_t, double, const gp_Pnt&, const gp_Vec&)>& f) {
            for (std::size_t k = 0; k < c.pieces.size(); ++k)
                for (int j = 0; j < 12; ++j) {
                    double s = c.pieces[k].from + (j + 0.5) / 12 * (c.pieces[k].to - c.pieces[k].from);
                    gp_Vec in;
                    gp_Pnt pt = at(s, in);
                    f(k, s, pt, in);
                }
        };
        // The fixed pieces' radii, and nothing taken off the pieces left.
        double worst = 0;
        stations([&](std::size_t k, double s, const gp_Pnt& pt, const gp_Vec& in) {
            double r = to_face_boundary(b, pt, in, 10);
            if (!c.pieces[k].fixed) {
                EXPECT_LT(r, 0) << c.name << " at " << s;
                return;
            }
            EXPECT_NEAR(r, law(k, s), 0.01) << c.name << " at " << s;
            worst = std::max(worst, std::abs(r - law(k, s)));
        });
        // Saved and read back, the marks left keep their part of the law.
        FILE* f = std::tmpfile();
        ASSERT_TRUE(done(api_save_entity_list(f, 1, list_of({b})))) << c.name;
        std::rewind(f);
        ENTITY_LIST back;
        ASSERT_TRUE(done(api_restore_entity_list(f, 1, back))) << c.name;
        std::fclose(f);
        ASSERT_EQ(back.count(), 1) << c.name;
        auto* read = static_cast<BODY*>(back[0]);
        EXPECT_EQ(pending(read), left) << c.name;
        // The rest fixed later: the body one fix of all made.
        ENTITY_LIST whole = list_of({b}), whole_read = list_of({read});
        bool later = done(api_fix_blends(whole));
        EXPECT_TRUE(later) << c.name;
        ASSERT_TRUE(done(api_fix_blends(whole_read))) << c.name;
        if (!later) {
            api_delent(b);
            api_delent(once);
            api_delent(read);
            continue;
        }
        EXPECT_EQ(fingerprint(read), fingerprint(b)) << c.name;
        EXPECT_NEAR(exact_volume(read), exact_volume(b), 1e-9 * base) << c.name;
        api_delent(read);
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        // What the law takes, independently: the corner section (1 - pi/4) r^2 along the lines,
        // and on the arcs the same swept about their axis at its centroid (Simpson's rule).
        const double k_centroid = (10 - 3 * M_PI) / (12 - 3 * M_PI), axis = c.box ? 2 : 3;
        auto on_arc = [&](double s) { return c.box ? std::fmod(s, q) > 6 : s > 7 && s < a; };
        double closed_form = 0;
        for (std::size_t k = 0; k < c.pieces.size(); ++k) {
            const Piece& p = c.pieces[k];
            const int m = 2000;
            for (int j = 0; j <= m; ++j) {
                double s = p.from + (p.to - p.from) * j / m, r = law(k, s);
                double along = on_arc(0.5 * (p.from + p.to)) ? (axis - r * k_centroid) / axis : 1;
                double w = j == 0 || j == m ? 1 : j % 2 ? 4 : 2;
                closed_form += w * (1 - M_PI / 4) * r * r * along * (p.to - p.from) / (3 * m);
            }
        }
        const double removed = base - exact_volume(once);
        EXPECT_NEAR(base - exact_volume(b), closed_form, 5e-4 * closed_form) << c.name;
        EXPECT_NEAR(removed, closed_form, 5e-4 * closed_form) << c.name;
        EXPECT_NEAR(base - exact_volume(b), removed, 5e-4 * removed) << c.name;
        double apart = 0;
        stations([&](std::size_t k, double s, const gp_Pnt& pt, const gp_Vec& in) {
            double r = to_face_boundary(b, pt, in, 10), r_once = to_face_boundary(once, pt, in, 10);
            EXPECT_NEAR(r, law(k, s), 0.01) << c.name << " at " << s;
            EXPECT_NEAR(r, r_once, 0.01) << c.name << " at " << s;
            worst = std::max(worst, std::abs(r - law(k, s)));
            apart = std::max(apart, std::abs(r - r_once));
        });
        std::printf("%s: worst radius error %.2e, %.2e from one fix of all; removed %.6f, by one fix %.6f, closed "
                    "form %.6f\n",
                    c.name, worst, apart, base - exact_volume(b), removed, closed_form);
        api_delent(b);
        api_delent(once);
    }
    // Another edge of the chain carrying a different pending blend: the line takes the law's
    // radius at its place as without it, the other blends stay pending as they were, and fixed
    // later they take their own radii (apart from the line, the body one fix of all makes).
    struct Other {
        const char* name;
        double from, to;  // on the chain
        bool chamfer;     // else a round
        double d;
        bool apart;  // not touching the line
    };
    for (const Other& o : {Other{"a round on the opposite line", 2 * q, 2 * q + 6, false, 1, true},
                           Other{"a chamfer on the opposite line", 2 * q, 2 * q + 6, true, 0.5, true},
                           Other{"a round on the arc before the line", 3 * q + 6, 4 * q, false, 1.2, false}}) {
        auto laid = [&](EDGE*& line, EDGE*& arc, EDGE*& other) {
            BODY* b = rounded_box();
            ENTITY_LIST seq, edges = gather(b).edges;
            gp_Vec in;
            EXPECT_TRUE(done(api_smooth_edge_seq(edge_through(edges, box_chain_at(3, in)), seq)));
            line = edge_through(seq, box_chain_at(3, in));
            arc = edge_through(seq, box_chain_at(6 + M_PI / 2, in));
            other = edge_through(seq, box_chain_at(0.5 * (o.from + o.to), in));
            EXPECT_TRUE(line && arc && other) << o.name;
            ENTITY_LIST two = list_of({line, arc}), third = list_of({other});
            EXPECT_TRUE(done(api_set_var_blends(two, 1, 1.5, 0, 0, nullptr, line, nullptr))) << o.name;
            if (o.chamfer) EXPECT_TRUE(done(api_set_const_chamfers(third, o.d, o.d))) << o.name;
            else EXPECT_TRUE(done(api_set_const_rounds(third, o.d))) << o.name;
            return b;
        };
        EDGE *line, *arc, *other, *line1, *arc1, *other1;
        BODY* b = laid(line, arc, other);
        BODY* once = laid(line1, arc1, other1);
        const double base = exact_volume(b);
        ENTITY_LIST one = list_of({line});
        ASSERT_TRUE(done(api_fix_blends(one))) << o.name;
        EXPECT_TRUE(valid(b)) << o.name;
        EXPECT_EQ(pending(b), 2) << o.name;
        EXPECT_TRUE(kit_has_pending_blend(arc) && kit_has_pending_blend(other)) << o.name;
        // The line's radius and volume as the law asks there: the corner section (1 - pi/4) r^2
        // of r rising 1 to 1.5 over the line and the arc, the line its first 6.
        auto law = [&](double s) { return 1 + 0.5 * s / q; };
        double worst = 0;
        for (int j = 0; j < 12; ++j) {
            double s = (j + 0.5) / 12 * 6;
            gp_Vec in;
            gp_Pnt pt = box_chain_at(s, in);
            double r = to_face_boundary(b, pt, in, 10);
            EXPECT_NEAR(r, law(s), 0.01) << o.name << " at " << s;
            worst = std::max(worst, std::abs(r - law(s)));
        }
        // 1 + 0.5 s / q squared over [0, 6], in closed form.
        const double line_form = (1 - M_PI / 4) * (std::pow(law(6), 3) - 1) / 3 * 2 * q;
        const double line_removed = base - exact_volume(b);
        EXPECT_NEAR(line_removed, line_form, 1e-3 * line_form) << o.name;
        // Nothing taken off the arc and the other edge yet.
        for (double s : {6 + M_PI / 2, 0.5 * (o.from + o.to)}) {
            gp_Vec in;
            gp_Pnt pt = box_chain_at(s, in);
            EXPECT_LT(to_face_boundary(b, pt, in, 10), 0) << o.name << " at " << s;
        }
        // One by one, the other blend alone and then the arc: each where the kernel makes it
        // takes its own radius, else the body stays as it was.
        {
            BODY* copy = nullptr;
            ASSERT_TRUE(done(api_copy_body(b, copy))) << o.name;
            gp_Vec in;
            ENTITY_LIST edges = gather(copy).edges;
            EDGE* other_copy = edge_through(edges, box_chain_at(0.5 * (o.from + o.to), in));
            EDGE* arc_copy = edge_through(edges, box_chain_at(6 + M_PI / 2, in));
            ASSERT_TRUE(other_copy && arc_copy) << o.name;
            ENTITY_LIST first = list_of({other_copy}), then = list_of({arc_copy});
            int errors[2] = {0, 0};
            for (int step = 0; step < 2; ++step) {
                const State kept = state_of(copy);
                outcome made = api_fix_blends(step == 0 ? first : then);
                errors[step] = made.error_number();
                if (!made.ok()) {
                    EXPECT_TRUE(state_of(copy) == kept) << o.name;
                    continue;
                }
                EXPECT_TRUE(valid(copy)) << o.name;
                for (int j = 0; j < 12; ++j) {
                    double s = step == 0 ? o.from + (j + 0.5) / 12 * (o.to - o.from) : 6 + (j + 0.5) / 12 * M_PI;
                    gp_Pnt pt = box_chain_at(s, in);
                    EXPECT_NEAR(to_face_boundary(copy, pt, in, 10), step == 0 ? o.d : law(s), 0.01)
                        << o.name << " at " << s;
                }
            }
            // The other blend on a line alone is made on each body.
            if (o.from == 2 * q) {
                EXPECT_EQ(errors[0], 0) << o.name;
            }
            std::printf("%s fixed alone: %d, then the arc: %d\n", o.name, errors[0], errors[1]);
            api_delent(copy);
        }
        // Saved and read back, the blends left keep what they were.
        FILE* f = std::tmpfile();
        ASSERT_TRUE(done(api_save_entity_list(f, 1, list_of({b})))) << o.name;
        std::rewind(f);
        ENTITY_LIST back;
        ASSERT_TRUE(done(api_restore_entity_list(f, 1, back))) << o.name;
        std::fclose(f);
        ASSERT_EQ(back.count(), 1) << o.name;
        auto* read = static_cast<BODY*>(back[0]);
        EXPECT_EQ(pending(read), 2) << o.name;
        // The rest fixed later: the other blend its own set-back, the arc the law's part over it.
        ENTITY_LIST whole = list_of({b}), whole_read = list_of({read});
        ASSERT_TRUE(done(api_fix_blends(whole))) << o.name;
        ASSERT_TRUE(done(api_fix_blends(whole_read))) << o.name;
        EXPECT_EQ(fingerprint(read), fingerprint(b)) << o.name;
        EXPECT_NEAR(exact_volume(read), exact_volume(b), 1e-9 * base) << o.name;
        api_delent(read);
        EXPECT_TRUE(valid(b)) << o.name;
        EXPECT_EQ(pending(b), 0) << o.name;
        for (int j = 0; j < 12; ++j) {
            double s = o.from + (j + 0.5) / 12 * (o.to - o.from);
            gp_Vec in;
            gp_Pnt pt = box_chain_at(s, in);
            EXPECT_NEAR(to_face_boundary(b, pt, in, 10), o.d, 0.01) << o.name << " at " << s;
        }
        for (int j = 0; j < 12; ++j) {
            double s = 6 + (j + 0.5) / 12 * M_PI;
            gp_Vec in;
            gp_Pnt pt = box_chain_at(s, in);
            double r = to_face_boundary(b, pt, in, 10);
            EXPECT_NEAR(r, law(s), 0.01) << o.name << " at " << s;
            worst = std::max(worst, std::abs(r - law(s)));
        }
        // Apart from the line, the body one fix of all makes.
        ENTITY_LIST all_once = list_of({once});
        ASSERT_TRUE(done(api_fix_blends(all_once))) << o.name;
        EXPECT_TRUE(valid(once)) << o.name;
        double apart = 0;
        if (o.apart) {
            EXPECT_NEAR(exact_volume(b), exact_volume(once), 5e-4 * (base - exact_volume(once))) << o.name;
            for (double from : {6.0, o.from})
                for (int j = 0; j < 12; ++j) {
                    double s = from + (j + 0.5) / 12 * (from == 6 ? M_PI : o.to - o.from);
                    gp_Vec in;
                    gp_Pnt pt = box_chain_at(s, in);
                    double r = to_face_boundary(b, pt, in, 10), r_once = to_face_boundary(once, pt, in, 10);
                    EXPECT_NEAR(r, r_once, 0.01) << o.name << " at " << s;
                    apart = std::max(apart, std::abs(r - r_once));
                }
        }
        std::printf("%s beside a law fixed on part of it: worst radius error %.2e, %.2e from one fix of all; the "
                    "line removed %.6f for %.6f, the whole %.9f, by one fix %.9f\n",
                    o.name, worst, apart, line_removed, line_form, base - exact_volume(b), base - exact_volume(once));
        api_delent(b);
        api_delent(once);
    }
}

TEST_F(Blends, RunsOfOneChainTakeTheirOwnBlendsWithTheRestLeft) {
    // Runs of a tangent chain, each run its own blends: constant rounds, linear radii from a
    // run's end, fixed widths; the chain's other edges left. Each piece lies on [from, to] of
    // the chain's arc length.
    const double quarter = 1 - M_PI / 4, k_centroid = (10 - 3 * M_PI) / (12 - 3 * M_PI);
    const double q = box_quarter, a = 7 + 1.5 * M_PI;
    struct Piece {
        double from, to;
        int kind;  // 0 a constant round r0, 1 a radius r0 to r1 from the end `from` (or `to` when
                   // reversed), 2 a fixed width of the chord of radius r0, 3 one radius r0 to r1
                   // laid over every piece of kind 3 taken together, in their order from the
                   // first one's `from` (beside the longest stretch of the chain without one)
        double r0, r1;
        bool reversed;
    };
    struct Case {
        const char* name;
        bool box;  // the rounded box's closed chain, else the rounded corner's open one
        std::vector<Piece> pieces;
    } cases[] = {
        {"a law on a line and an arc, a fixed width on the opposite pair", true,
         {{0, q, 1, 1, 1.5, false}, {2 * q, 3 * q, 2, 1.2, 0, false}}},
        {"two lines alone, each its own linear radius", true,
         {{0, 6, 1, 1, 1.6, false}, {2 * q, 2 * q + 6, 1, 1.4, 0.8, true}}},
        {"a law between two rounds, the rest left", true,
         {{0, 6, 0, 1, 0, false}, {6, q, 1, 1, 1.5, false}, {q, q + 6, 0, 1.5, 0, false}}},
        {"three runs: a round on an arc, a law back along an arc and a line, a fixed width", true,
         {{6, q, 0, 1.2, 0, false}, {q + 6, 2 * q + 6, 1, 0.8, 1.4, true}, {3 * q, 3 * q + 6, 2, 1, 0, false}}},
        {"a law down the first line meeting a round on the arc, the last line left", false,
         {{0, 7, 1, 2, 1, false}, {7, a, 0, 1, 0, false}}},
        {"one law over a line and an arc apart", true, {{0, 6, 3, 1, 1.6, false}, {q + 6, 2 * q, 3, 1, 1.6, false}}},
        {"one law over three lines apart", true,
         {{0, 6, 3, 0.8, 1.5, false}, {q, q + 6, 3, 0.8, 1.5, false}, {2 * q, 2 * q + 6, 3, 0.8, 1.5, false}}},
        {"one law falling over both lines of an open chain, the arc between left", false,
         {{0, 7, 3, 1.5, 1, false}, {a, corner_chain_length, 3, 1.5, 1, false}}},
    };
    BODY* boxes[2] = {rounded_box(), rounded_corner()};
    for (const Case& c : cases) {
        BODY* b = boxes[c.box ? 0 : 1];
        const double total = c.box ? box_chain_length : corner_chain_length, axis = c.box ? 2 : 3;
        auto at = [&](double s, gp_Vec& in) { return c.box ? box_chain_at(s, in) : corner_chain_at(s, in); };
        auto on_arc = [&](double s) { return c.box ? std::fmod(s, q) > 6 : s > 7 && s < a; };
        BODY* copy = nullptr;
        ASSERT_TRUE(done(api_copy_body(b, copy)));
        const double base = exact_volume(copy);
        ENTITY_LIST seq;
        gp_Vec in;
        ENTITY_LIST edges = gather(copy).edges;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_through(edges, at(c.box ? 3 : 3.5, in)), seq)));
        ASSERT_EQ(seq.count(), c.box ? 8 : 3);
        // The pieces' edges, each set as the piece asks.
        ENTITY_LIST all;
        // The chain's vertices.
        std::vector<double> ends = {0, 7, a, total};
        if (c.box) {
            ends.clear();
            for (int k = 0; k <= 8; ++k) ends.push_back((k / 2) * q + (k % 2) * 6);
        }
        const int n = static_cast<int>(ends.size()) - 1;
        ENTITY_LIST together;  // the edges of the pieces of kind 3
        EDGE* together_first = nullptr;
        for (const Piece& p : c.pieces) {
            ENTITY_LIST edges;
            EDGE* first = nullptr;
            for (int i = 0; i < n; ++i)
                if (ends[i] >= p.from - 1e-9 && ends[i + 1] <= p.to + 1e-9) {
                    EDGE* e = edge_through(seq, at(0.5 * (ends[i] + ends[i + 1]), in));
                    ASSERT_TRUE(e) << c.name;
                    edges.add(e);
                    all.add(e);
                    if (std::abs(p.reversed ? ends[i + 1] - p.to : ends[i] - p.from) < 1e-9) first = e;
                }
            ASSERT_TRUE(first) << c.name;
            // One edge's law runs from its own start: given the other way when that is the far end.
            bool flip = p.kind == 1 && edges.count() == 1 &&
                        BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(first))))
                                .Distance(at(p.reversed ? p.to : p.from, in)) > 1e-6;
            if (p.kind == 3) {
                for (int i = 0; i < edges.count(); ++i) together.add(edges[i]);
                if (!together_first) together_first = first;
            } else if (p.kind == 0) {
                ASSERT_TRUE(done(api_set_const_rounds(edges, p.r0)));
            } else if (p.kind == 1) {
                ASSERT_TRUE(done(api_set_var_blends(edges, flip ? p.r1 : p.r0, flip ? p.r0 : p.r1, 0, 0, nullptr,
                                                    first, nullptr)));
            } else {
                ASSERT_TRUE(done(set_laws(edges, var_rad_fixed_width(p.r0 * std::sqrt(2.0)))));
            }
        }
        if (together.count() > 0) {
            const Piece& p = c.pieces[0];
            ASSERT_TRUE(done(api_set_var_blends(together, p.r0, p.r1, 0, 0, nullptr, together_first, nullptr)));
        }
        // The radius a piece asks at s, held at its ends' values beyond them.
        auto piece_law = [&](const Piece& p, double s) {
            if (p.kind == 3) {
                double before = 0, length = 0;
                for (const Piece& o : c.pieces) {
                    if (o.kind != 3) continue;
                    if (&o < &p) before += o.to - o.from;
                    length += o.to - o.from;
                }
                double t = (before + std::clamp(s - p.from, 0.0, p.to - p.from)) / length;
                return p.r0 + t * (p.r1 - p.r0);
            }
            double t = std::clamp((s - p.from) / (p.to - p.from), 0.0, 1.0);
            return p.kind == 1 ? p.r0 + (p.reversed ? 1 - t : t) * (p.r1 - p.r0) : p.r0;
        };
        // The radius asked at s, 0 off the pieces.
        auto law = [&](double s) {
            for (const Piece& p : c.pieces)
                if (s >= p.from - 1e-9 && s <= p.to + 1e-9) return piece_law(p, s);
            return 0.0;
        };
        // Where two pieces meet the radius passes from one to the other over a fifth of the
        // shorter edge on either side: the two pieces there, or none.
        auto joint = [&](double s, const Piece*& x, const Piece*& y) {
            for (const Piece& p : c.pieces)
                for (const Piece& o : c.pieces) {
                    if (std::abs(p.to - o.from) > 1e-9) continue;
                    int v = 1;
                    while (v < n && std::abs(ends[v] - p.to) > 1e-9) ++v;
                    double h = 0.2 * std::min(ends[v] - ends[v - 1], ends[v + 1] - ends[v]);
                    if (std::abs(s - p.to) < h) return x = &p, y = &o, true;
                }
            return false;
        };
        ASSERT_TRUE(done(api_fix_blends(all))) << c.name;
        EXPECT_TRUE(valid(copy)) << c.name;
        EXPECT_EQ(pending(copy), 0) << c.name;
        // The radius at 12 stations over the pieces, measured as the set-back on the top: the
        // piece's law, or between the two pieces' where they meet.
        double length = 0;
        for (const Piece& p : c.pieces) length += p.to - p.from;
        double worst = 0;
        for (int k = 0; k < 12; ++k) {
            double left = (k + 0.5) / 12 * length, s = 0;
            for (const Piece& p : c.pieces) {
                if (left <= p.to - p.from) {
                    s = p.from + left;
                    break;
                }
                left -= p.to - p.from;
            }
            gp_Pnt p = at(s, in);
            double r = to_face_boundary(copy, p, in, 10);
            const Piece *x = nullptr, *y = nullptr;
            if (joint(s, x, y)) {
                double lo = std::min(piece_law(*x, s), piece_law(*y, s)), hi = std::max(piece_law(*x, s), piece_law(*y, s));
                EXPECT_GT(r, lo - 0.01) << c.name << ", station " << k << " at " << s;
                EXPECT_LT(r, hi + 0.01) << c.name << ", station " << k << " at " << s;
                continue;
            }
            EXPECT_NEAR(r, law(s), 0.01) << c.name << ", station " << k << " at " << s;
            worst = std::max(worst, std::abs(r - law(s)));
        }
        // None beside the chain's other edges.
        for (int k = 0; k < 48; ++k) {
            double s = (k + 0.5) / 48 * total;
            bool near = false;
            for (const Piece& p : c.pieces) near = near || (s > p.from - 2.5 && s < p.to + 2.5);
            if (near) continue;
            gp_Pnt p = at(s, in);
            EXPECT_LT(to_face_boundary(copy, p, in, 10), 0) << c.name << ", off the runs at " << s;
        }
        // The volume: along a line the quarter's section, around an arc (Pappus) the section at
        // its centroid's distance from the arc's axis.
        double removed = 0;
        const int steps = 4000;
        for (int k = 0; k < steps; ++k) {
            double s = (k + 0.5) / steps * total, r = law(s);
            removed += quarter * r * r * (on_arc(s) ? (axis - r * k_centroid) / axis : 1) * total / steps;
        }
        double v = exact_volume(copy);
        EXPECT_NEAR(base - v, removed, 0.01 * removed) << c.name;
        // A cap in the section plane at each end of a run inside the chain, of the section's area.
        std::vector<double> run_ends;
        for (const Piece& p : c.pieces) {
            for (double s : {p.from, p.to}) {
                bool inner = false;  // between two pieces
                for (const Piece& o : c.pieces)
                    inner = inner || (&o != &p && (std::abs(o.from - s) < 1e-9 || std::abs(o.to - s) < 1e-9));
                if (!inner && (c.box || (s > 1e-9 && s < total - 1e-9))) run_ends.push_back(s);
            }
        }
        double cap_error = 0;
        for (double s : run_ends) {
            gp_Pnt p = at(s, in);
            gp_Dir way(in.Y(), -in.X(), 0);
            double area = 0;
            int caps = 0;
            for (TopExp_Explorer f(kit::shape_of(copy), TopAbs_FACE); f.More(); f.Next()) {
                BRepAdaptor_Surface sf(TopoDS::Face(f.Current()));
                if (sf.GetType() != GeomAbs_Plane || !sf.Plane().Axis().Direction().IsParallel(way, 1e-9) ||
                    sf.Plane().Distance(p) > 1e-9)
                    continue;
                BRepExtrema_DistShapeShape touch(BRepBuilderAPI_MakeVertex(p).Vertex(), f.Current());
                if (!touch.IsDone() || touch.Value() > 1e-6) continue;  // another run's cap in that plane
                area += exact_area(f.Current());
                ++caps;
            }
            EXPECT_EQ(caps, 1) << c.name << ", cap at " << s;
            double r = law(s);
            EXPECT_NEAR(area, quarter * r * r, 0.02 * quarter * r * r) << c.name << ", cap at " << s;
            cap_error = std::max(cap_error, std::abs(area - quarter * r * r) / (quarter * r * r));
        }
        // Tangency across every edge of a made face but the caps': with the top, the sides, the
        // body's rounds and the next made face at the chain's vertices.
        auto made = [&](const TopoDS_Face& face) {
            BRepAdaptor_Surface sf(face);
            return sf.GetType() != GeomAbs_Plane &&
                   !(sf.GetType() == GeomAbs_Cylinder && std::abs(sf.Cylinder().Radius() - axis) < 1e-9);
        };
        auto cap = [&](const TopoDS_Face& face) {  // or an end face
            BRepAdaptor_Surface sf(face);
            if (sf.GetType() != GeomAbs_Plane) return false;
            const gp_Pln pl = sf.Plane();
            gp_Pnt o = pl.Location();
            gp_Dir d = pl.Axis().Direction();
            if (d.IsParallel(gp::DZ(), 1e-9)) return false;
            double w = d.IsParallel(gp::DX(), 1e-9) ? o.X() : d.IsParallel(gp::DY(), 1e-9) ? o.Y() : 5;
            // The rounded corner's end faces x = 0 and y = 10, which its chain's rounds run out through.
            bool end = !c.box && (d.IsParallel(gp::DX(), 1e-9) ? std::abs(w) < 1e-9 : std::abs(w - 10) < 1e-9);
            return end || (std::abs(w) > 1e-9 && std::abs(w - 10) > 1e-9);
        };
        TopTools_IndexedDataMapOfShapeListOfShape ef;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(copy), TopAbs_EDGE, TopAbs_FACE, ef);
        double crease = 0, between = 0;
        int contacts = 0, joints = 0;
        for (int i = 1; i <= ef.Extent(); ++i) {
            if (ef(i).Extent() != 2) continue;
            TopoDS_Face f[2] = {TopoDS::Face(ef(i).First()), TopoDS::Face(ef(i).Last())};
            if (!made(f[0]) && !made(f[1])) continue;
            if (cap(f[0]) || cap(f[1]) || BRep_Tool::Degenerated(TopoDS::Edge(ef.FindKey(i)))) continue;
            double angle = crease_along(TopoDS::Edge(ef.FindKey(i)), f);
            ++contacts;
            crease = std::max(crease, angle);
            if (made(f[0]) && made(f[1])) {
                ++joints;
                between = std::max(between, angle);
            }
        }
        EXPECT_GE(contacts, 2 * static_cast<int>(c.pieces.size())) << c.name;
        EXPECT_LT(crease, 1e-2) << c.name;
        std::printf("%s: worst radius error %.2e, volume off %.2e of it, caps' area off %.2e of theirs, worst "
                    "crease %.2e rad (%d edges; %.2e rad across %d between made faces)\n",
                    c.name, worst, std::abs(base - v - removed) / removed, cap_error, crease, contacts, between,
                    joints);
        api_delent(copy);
    }
    // One law on two runs apart, fixed on one of them only: that run rounded, the other's round
    // left pending (both measured in ALawFixedOnSomeOfItsEdgesTakesItsPlaceInTheWholeSequence).
    {
        BODY* b = boxes[0];
        ENTITY_LIST seq;
        gp_Vec in;
        ENTITY_LIST edges = gather(b).edges;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_through(edges, box_chain_at(3, in)), seq)));
        ENTITY_LIST two = list_of({edge_through(seq, box_chain_at(3, in)), edge_through(seq, box_chain_at(2 * q + 3, in))});
        ASSERT_TRUE(done(api_set_var_blends(two, 1, 1.5, 0, 0, nullptr, static_cast<EDGE*>(two[0]), nullptr)));
        const double v = exact_volume(b);
        ENTITY_LIST one = list_of({two[0]});
        ASSERT_TRUE(done(api_fix_blends(one)));
        EXPECT_TRUE(valid(b));
        EXPECT_LT(exact_volume(b), v - 1);
        EXPECT_EQ(pending(b), 1);
        EXPECT_TRUE(kit_has_pending_blend(static_cast<EDGE*>(two[1])));
        EXPECT_LT(to_face_boundary(b, box_chain_at(2 * q + 3, in), in, 10), 0);  // the other run left
    }
    api_delent(boxes[0]);
    api_delent(boxes[1]);
}

// The face's outward normal at its point nearest p.
gp_Vec normal_at(const TopoDS_Face& face, const gp_Pnt& p) {
    Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    GeomAPI_ProjectPointOnSurf proj(p, s);
    double u, v;
    proj.LowerDistanceParameters(u, v);
    gp_Pnt q;
    gp_Vec du, dv;
    s->D1(u, v, q, du, dv);
    gp_Vec n = du.Crossed(dv);
    return face.Orientation() == TopAbs_REVERSED ? -n : n;
}

TEST_F(Blends, AClosedChainRoundedOnAllButOneEdgeStopsAtThatEdge) {
    // The rounded box's closed top chain rounded on seven of its eight edges: the round runs
    // from the end of the edge left to its start, stopping in the section planes there, closed
    // by a cap in each; the edge left stays sharp.
    const double quarter = 1 - M_PI / 4, k_centroid = (10 - 3 * M_PI) / (12 - 3 * M_PI), q = box_quarter;
    struct Case {
        const char* name;
        double from, to;  // the edge left, by the chain's arc length
        double r0, r1;    // the radius from the run's start (the end of the edge left) to its end
    } cases[] = {
        {"a line left, a constant round", 0, 6, 1, 1},
        {"an arc left, a constant round", 6, q, 1, 1},
        {"a line left, a radius rising along the run", q, q + 6, 0.8, 1.4},
        {"an arc left, a radius falling along the run", 3 * q + 6, 4 * q, 1.5, 0.9},
    };
    for (const Case& c : cases) {
        BODY* b = rounded_box();
        const double base = exact_volume(b), length = box_chain_length - (c.to - c.from);
        ENTITY_LIST seq, run, edges = gather(b).edges;
        gp_Vec in;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_through(edges, box_chain_at(3, in)), seq)));
        ASSERT_EQ(seq.count(), 8);
        EDGE* left = edge_through(seq, box_chain_at(0.5 * (c.from + c.to), in));
        EDGE* first = edge_through(seq, box_chain_at(c.to + (std::fmod(c.to, q) < 1e-9 ? 3 : M_PI / 2), in));
        ASSERT_TRUE(left && first) << c.name;
        for (int i = 0; i < seq.count(); ++i)
            if (seq[i] != left) run.add(seq[i]);
        if (c.r0 == c.r1) ASSERT_TRUE(done(api_set_const_rounds(run, c.r0))) << c.name;
        else ASSERT_TRUE(done(api_set_var_blends(run, c.r0, c.r1, 0, 0, nullptr, first, nullptr))) << c.name;
        ASSERT_TRUE(done(api_fix_blends(run))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        // d: the arc length along the run from its start.
        auto law = [&](double d) { return c.r0 + (c.r1 - c.r0) * std::clamp(d / length, 0.0, 1.0); };
        auto on_arc = [&](double s) { return std::fmod(std::fmod(s, box_chain_length) + box_chain_length, q) > 6; };
        // The set-back on the top at 12 stations along the run.
        double worst = 0;
        for (int k = 0; k < 12; ++k) {
            double d = (k + 0.5) / 12 * length;
            gp_Pnt p = box_chain_at(c.to + d, in);
            double r = to_face_boundary(b, p, in, 10);
            EXPECT_NEAR(r, law(d), 0.01) << c.name << ", station " << k;
            worst = std::max(worst, std::abs(r - law(d)));
        }
        // None along the edge left.
        for (double t : {0.25, 0.5, 0.75}) {
            gp_Pnt p = box_chain_at(c.from + t * (c.to - c.from), in);
            EXPECT_LT(to_face_boundary(b, p, in, 10), 0) << c.name << " at " << t;
        }
        // The volume: along a line the quarter's section, around an arc (Pappus) the section at
        // its centroid's distance from the arc's axis.
        double removed = 0;
        const int steps = 4000;
        for (int k = 0; k < steps; ++k) {
            double d = (k + 0.5) / steps * length, r = law(d);
            removed += quarter * r * r * (on_arc(c.to + d) ? (2 - r * k_centroid) / 2 : 1) * length / steps;
        }
        EXPECT_NEAR(base - exact_volume(b), removed, 0.005 * removed) << c.name;
        // A cap in each section plane, of the section's area there.
        for (double s : {c.from, c.to}) {
            gp_Pnt p = box_chain_at(s, in);
            gp_Dir way(in.Y(), -in.X(), 0);
            double area = 0, r = law(s == c.to ? 0 : length);
            int caps = 0;
            for (TopExp_Explorer f(kit::shape_of(b), TopAbs_FACE); f.More(); f.Next()) {
                BRepAdaptor_Surface sf(TopoDS::Face(f.Current()));
                if (sf.GetType() != GeomAbs_Plane || !sf.Plane().Axis().Direction().IsParallel(way, 1e-9) ||
                    sf.Plane().Distance(p) > 1e-9)
                    continue;
                BRepExtrema_DistShapeShape touch(BRepBuilderAPI_MakeVertex(p).Vertex(), f.Current());
                if (!touch.IsDone() || touch.Value() > 1e-6) continue;
                area += exact_area(f.Current());
                ++caps;
            }
            EXPECT_EQ(caps, 1) << c.name << ", cap at " << s;
            EXPECT_NEAR(area, quarter * r * r, 0.01 * quarter * r * r) << c.name << ", cap at " << s;
        }
        // Tangency across every edge near the top but the caps' and the edge left's.
        TopTools_IndexedDataMapOfShapeListOfShape ef;
        TopExp::MapShapesAndUniqueAncestors(kit::shape_of(b), TopAbs_EDGE, TopAbs_FACE, ef);
        const TopoDS_Edge& gap = TopoDS::Edge(kit::shape_of(left));
        double crease = 0;
        int joins = 0;
        for (int i = 1; i <= ef.Extent(); ++i) {
            if (ef(i).Extent() != 2) continue;
            const TopoDS_Edge& e = TopoDS::Edge(ef.FindKey(i));
            BRepAdaptor_Curve ec(e);
            gp_Pnt mid = ec.Value(0.5 * (ec.FirstParameter() + ec.LastParameter()));
            if (mid.Z() < 8 || BRepExtrema_DistShapeShape(BRepBuilderAPI_MakeVertex(mid).Vertex(), gap).Value() < 1e-6)
                continue;
            bool capped = false;  // a side of a cap: a vertical plane inside the box
            for (const TopoDS_Shape& f : ef(i)) {
                BRepAdaptor_Surface sf(TopoDS::Face(f));
                if (sf.GetType() != GeomAbs_Plane) continue;
                const gp_Pln pl = sf.Plane();
                gp_Dir d = pl.Axis().Direction();
                if (std::abs(d.Z()) > 1e-9) continue;
                double w = d.IsParallel(gp::DX(), 1e-9) ? pl.Location().X() : pl.Location().Y();
                capped = capped || (std::abs(w) > 1e-9 && std::abs(w - 10) > 1e-9);
            }
            if (capped) continue;
            for (double t : {0.25, 0.5, 0.75}) {
                double u = ec.FirstParameter() + t * (ec.LastParameter() - ec.FirstParameter());
                gp_Vec n[2];
                int j = 0;
                for (const TopoDS_Shape& f : ef(i)) n[j++] = normal_at(TopoDS::Face(f), ec.Value(u));
                crease = std::max(crease, n[0].Angle(n[1]));
            }
            ++joins;
        }
        EXPECT_GT(joins, 8) << c.name;
        EXPECT_LT(crease, 2e-3) << c.name;
        std::printf("%s: removed %.6f for %.6f, worst set-back %.2e, crease %.2e\n", c.name, base - exact_volume(b),
                    removed, worst, crease);
        api_delent(b);
    }
}

TEST_F(Blends, ChamfersOnPartOfAChainStopInTheSectionPlanes) {
    // Runs of a tangent chain, each of one chamfer (equal distances) or of kernel rounds, the
    // rest of the chain left.
    const double q = box_quarter, a = 7 + 1.5 * M_PI, tc = corner_chain_length, tb = box_chain_length;
    const auto chamfer = Section::chamfer, round = Section::round;
    const struct {
        const char* name;
        bool box;  // the rounded box's closed chain, else the rounded corner's open one
        std::vector<ChainPiece> pieces;
    } cases[] = {
        {"a chamfer on the first line alone", false, {{0, 7, chamfer, 0.8}}},
        {"a chamfer on the first line, a round on the rest", false, {{0, 7, chamfer, 1}, {7, tc, round, 1}}},
        {"a round on the first line, a chamfer on the rest", false, {{0, 7, round, 1.2}, {7, tc, chamfer, 0.9}}},
        {"a chamfer on the arc alone", false, {{7, a, chamfer, 0.8}}},
        {"a chamfer on the arc, rounds on both lines", false, {{0, 7, round, 0.7}, {7, a, chamfer, 1.1}, {a, tc, round, 0.7}}},
        {"chamfers on the lines, rounds on the arcs", true,
         {{0, 6, chamfer, 0.8}, {6, q, round, 1}, {q, q + 6, chamfer, 0.8}, {q + 6, 2 * q, round, 1},
          {2 * q, 2 * q + 6, chamfer, 0.8}, {2 * q + 6, 3 * q, round, 1}, {3 * q, 3 * q + 6, chamfer, 0.8}, {3 * q + 6, tb, round, 1}}},
        {"a chamfer on one line, a round on the seven other edges", true, {{0, 6, chamfer, 0.8}, {6, tb, round, 1}}},
        {"chamfers of two sizes on two lines, the arc between left", true, {{0, 6, chamfer, 0.6}, {q, q + 6, chamfer, 1}}},
        {"chamfers of two sizes meeting at a vertex", true, {{0, 6, chamfer, 0.6}, {6, q + 6, chamfer, 1}}},
    };
    for (const auto& c : cases) chain_pieces_stop_in_the_section_planes(c.name, c.box, c.pieces);
}

TEST_F(Blends, SheetBlendsOnPartOfTheBodysOwnChainStopInTheSectionPlanes) {
    // The chain was tangent in the body as the sheet found it: its fix takes no edge in that
    // the sheet does not hold, as a fix of the same blends at once.
    const double q = box_quarter, a = 7 + 1.5 * M_PI, tc = corner_chain_length;
    const auto chamfer = Section::chamfer, round = Section::round;
    const struct {
        const char* name;
        bool box;
        std::vector<ChainPiece> pieces;
    } cases[] = {
        {"a sheet's chamfer on the first line alone", false, {{0, 7, chamfer, 0.5}}},
        {"a sheet's chamfer on the arc alone", false, {{7, a, chamfer, 0.8}}},
        {"a sheet's chamfer on the first line, a round on the rest", false, {{0, 7, chamfer, 1}, {7, tc, round, 1}}},
        {"a sheet's round on the first line alone", false, {{0, 7, round, 0.8}}},
        {"a sheet's rounds on the lines, the arc left", false, {{0, 7, round, 0.7}, {a, tc, round, 0.9}}},
        {"a sheet's chamfers of two sizes on two lines of a closed chain", true, {{0, 6, chamfer, 0.6}, {q, q + 6, chamfer, 1}}},
    };
    for (const auto& c : cases) chain_pieces_stop_in_the_section_planes(c.name, c.box, c.pieces, true);
}

TEST_F(Blends, SheetsSharingTheBodysOwnChainAreRefusedApart) {
    // A chamfer of the corner's first line on one sheet, a round of the arc after it on another:
    // neither sheet may take in the other's edge, nor leave it beside a blend that runs on.
    BODY* b = rounded_corner();
    ENTITY_LIST seq, edges = gather(b).edges;
    gp_Vec in;
    ASSERT_TRUE(done(api_smooth_edge_seq(edge_through(edges, corner_chain_at(3.5, in)), seq)));
    ENTITY_LIST line = list_of({edge_through(seq, corner_chain_at(3.5, in))});
    ENTITY_LIST arc = list_of({edge_through(seq, corner_chain_at(7 + 0.75 * M_PI, in))});
    ASSERT_TRUE(done(api_set_const_chamfers(line, 0.5, 0.5)));
    ASSERT_TRUE(done(api_set_const_rounds(arc, 0.5)));
    ENTITY *s1 = nullptr, *s2 = nullptr, *w1 = nullptr, *w2 = nullptr;
    ASSERT_TRUE(done(api_make_blend_sheet(line, s1)));
    ASSERT_TRUE(done(api_make_blend_sheet(arc, s2)));
    ASSERT_TRUE(done(api_make_blend_wire(s1, b, w1)));
    ASSERT_TRUE(done(api_make_blend_wire(s2, b, w2)));
    State before = state_of(b);
    EXPECT_EQ(api_complete_blends(w1, s1, b).error_number(), KIT_BLEND_APART);
    EXPECT_TRUE(state_of(b) == before);
    EXPECT_EQ(api_complete_blends(w2, s2, b).error_number(), KIT_BLEND_PARTIAL_CHAIN);
    EXPECT_TRUE(state_of(b) == before);
    EXPECT_EQ(pending(b), 2);
    api_delent(b);
}

TEST_F(Blends, AChamferEndingWhereARoundEndsIsMadeApartFromIt) {
    // A chamfer of 0.8 on the top front edge x 0..len, a round R1 on the post at x = y = 0 that
    // it ends on, fixed at once: each made alone and the body keeps what both keep, the chamfer
    // running on along none of the edges the round's end makes tangent to it. Removed: the
    // chamfer's prism and the round's strip, less what both take, by an integral over the
    // round's section.
    double overlap = 0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        double y = (i + 0.5) / n * 0.8;
        overlap += (0.8 - y) * (1 - std::sqrt(1 - (1 - y) * (1 - y)));
    }
    overlap *= 0.8 / n;
    const struct {
        const char* name;
        bool corner;  // on the rounded corner (the edge part of its top chain), else a plain box
        double len;
    } cases[] = {{"part of the rounded corner's chain", true, 7}, {"a plain box's edge", false, 10}};
    for (const auto& c : cases) {
        BODY* b = c.corner ? rounded_corner() : box(10, 10, 10);
        EDGE* line = edge_between(b, {0, 0, 10}, {c.len, 0, 10});
        EDGE* post = edge_between(b, {0, 0, 0}, {0, 0, 10});
        ASSERT_TRUE(line && post) << c.name;
        ENTITY_LIST l = list_of({line}), k = list_of({post});
        ASSERT_TRUE(done(api_set_const_chamfers(l, 0.8, 0.8)));
        ASSERT_TRUE(done(api_set_const_rounds(k, 1)));
        const double base = exact_volume(b);
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        const double removed = 0.32 * c.len + (1 - M_PI / 4) * 10 - overlap;
        EXPECT_NEAR(base - exact_volume(b), removed, 1e-8) << c.name;
        // Nothing taken off the top edge along y that the round's end meets.
        for (double y : {3.0, 6.0, 9.0}) {
            gp_Vec in(1, 0, 0);
            EXPECT_LT(to_face_boundary(b, gp_Pnt(0, y, 10), in, 10), 0) << c.name << " at y " << y;
        }
        std::printf("%s: removed %.9f for %.9f\n", c.name, base - exact_volume(b), removed);
        api_delent(b);
    }
}

TEST_F(Blends, AChamferOnPartOfAChainWithAWholeClosedChainsBlendIsMadeBeside) {
    // The rounded box's bottom chain blended whole, a chamfer 0.8 on one line of its top chain:
    // the chamfer is the prism 0.32 by 6 stopping in the line's end planes; the bottom strip is
    // its section (area, centroid's distance from the side faces) along the four lines and, by
    // Pappus, swept about each R2 corner at its centroid.
    struct Case {
        const char* name;
        bool chamfer;
        double d, area, centroid;
    };
    const double corner = 1 - M_PI / 4;
    for (const Case& c : {Case{"round 1", false, 1, corner, (5.0 / 6 - M_PI / 4) / corner},
                          Case{"chamfer 0.5", true, 0.5, 0.125, 0.5 / 3}}) {
        BODY* b = rounded_box();
        EDGE* line = edge_between(b, {2, 0, 10}, {8, 0, 10});
        ENTITY_LIST bottom, l = list_of({line});
        ASSERT_TRUE(line) << c.name;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(b, {2, 0, 0}, {8, 0, 0}), bottom))) << c.name;
        ASSERT_EQ(bottom.count(), 8) << c.name;
        ASSERT_TRUE(done(api_set_const_chamfers(l, 0.8, 0.8))) << c.name;
        if (c.chamfer) ASSERT_TRUE(done(api_set_const_chamfers(bottom, c.d, c.d))) << c.name;
        else ASSERT_TRUE(done(api_set_const_rounds(bottom, c.d))) << c.name;
        const double base = exact_volume(b);
        ENTITY_LIST whole = list_of({b});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        const double removed = 0.32 * 6 + c.area * (4 * 6 + 4 * (M_PI / 2) * (2 - c.centroid));
        EXPECT_NEAR(base - exact_volume(b), removed, 1e-6) << c.name;
        // The chamfer's set-back on the top, and nothing taken off the arcs beside the line.
        EXPECT_NEAR(to_face_boundary(b, gp_Pnt(5, 0, 10), gp_Vec(0, 1, 0), 10), 0.8, 1e-9) << c.name;
        for (double cx : {2.0, 8.0}) {
            double a = (cx > 5 ? -0.25 : -0.75) * M_PI;
            gp_Pnt p(cx + 2 * std::cos(a), 2 + 2 * std::sin(a), 10);
            EXPECT_LT(to_face_boundary(b, p, gp_Vec(-std::cos(a), -std::sin(a), 0), 10), 0) << c.name << " " << cx;
        }
        std::printf("a chamfer beside a whole closed chain's %s: removed %.9f for %.9f\n", c.name,
                    base - exact_volume(b), removed);
        api_delent(b);
    }
}

TEST_F(Blends, AChamferOnPartOfAChainWithAWholeClosedChainOfDifferentRoundsIsMadeBeside) {
    // The rounded box's bottom chain rounded 1 whole but on some edges with radii of their own,
    // a chamfer 0.8 on one line of its top chain: the chamfer is the prism 0.32 by 6 stopping in
    // the line's end planes; the bottom the kernel's round of the whole chain with those radii,
    // passing from one to the next over a fifth of the shorter edge on either side of their
    // vertex; a law laid over consecutive edges runs over them from its start.
    const double q = box_quarter, total = box_chain_length, h = 0.2 * M_PI;
    const double quarter = 1 - M_PI / 4, k_centroid = (10 - 3 * M_PI) / (12 - 3 * M_PI);
    struct Own {
        double from, to, r, r1;  // on the chain's arc length, as for its top; r to r1 along it
    };
    struct Case {
        const char* name;
        std::vector<Own> own;
    } cases[] = {
        {"one line 1.5", {{0, 6, 1.5, 1.5}}},
        {"an arc 1.5, the opposite arc 0.8", {{6, q, 1.5, 1.5}, {2 * q + 6, 3 * q, 0.8, 0.8}}},
        {"a line 0.7 and the arc after it 1.4", {{q, q + 6, 0.7, 0.7}, {q + 6, 2 * q, 1.4, 1.4}}},
        {"a law 1 to 1.5 over a line and an arc", {{0, q, 1, 1.5}}},
        {"a law 1.3 to 0.9 over an arc and a line, a line 1.2",
         {{q + 6, 2 * q + 6, 1.3, 0.9}, {3 * q, 3 * q + 6, 1.2, 1.2}}},
    };
    std::vector<double> ends;  // the chain's vertices
    for (int k = 0; k <= 8; ++k) ends.push_back((k / 2) * q + (k % 2) * 6);
    auto bottom_at = [](double s, gp_Vec& in) {
        gp_Pnt p = box_chain_at(s, in);
        return gp_Pnt(p.X(), p.Y(), 0);
    };
    for (const Case& c : cases) {
        // The blend of the edge at `where`, its radius at s (a law's line carried on past its
        // ends): null for the round 1.
        auto blend_at = [&](double where) -> const Own* {
            where = std::fmod(where + total, total);
            for (const Own& o : c.own)
                if (where > o.from && where < o.to) return &o;
            return nullptr;
        };
        auto radius = [&](const Own* o, double s) {
            if (!o) return 1.0;
            double d = std::remainder(s - o->from, total);
            return o->r + (o->r1 - o->r) * d / (o->to - o->from);
        };
        // The radius asked at s; lo and hi bound it where two blends meet (joint).
        auto law = [&](double s, bool& joint, double& lo, double& hi) {
            joint = false;
            for (double v : ends) {
                double d = std::remainder(s - v, total);
                const Own *before = blend_at(v - 1e-6), *after = blend_at(v + 1e-6);
                if (std::abs(d) >= h || before == after) continue;
                joint = true;
                double rb = radius(before, s), ra = radius(after, s);
                lo = std::min({rb, ra, radius(before, v), radius(after, v)});
                hi = std::max({rb, ra, radius(before, v), radius(after, v)});
                double u = (d + h) / (2 * h);
                return rb + (ra - rb) * u * u * (3 - 2 * u);
            }
            return radius(blend_at(s), s);
        };
        // A body with the blends laid: with the chamfer, or the bottom alone.
        auto laid = [&](bool chamfer) {
            BODY* b = rounded_box();
            EDGE* line = edge_between(b, {2, 0, 10}, {8, 0, 10});
            ENTITY_LIST bottom, l = list_of({line});
            EXPECT_TRUE(done(api_smooth_edge_seq(edge_between(b, {2, 0, 0}, {8, 0, 0}), bottom))) << c.name;
            EXPECT_EQ(bottom.count(), 8) << c.name;
            if (chamfer) {
                EXPECT_TRUE(done(api_set_const_chamfers(l, 0.8, 0.8))) << c.name;
            }
            EXPECT_TRUE(done(api_set_const_rounds(bottom, 1))) << c.name;
            for (const Own& o : c.own) {
                ENTITY_LIST edges;
                EDGE* first = nullptr;
                for (std::size_t k = 0; k + 1 < ends.size(); ++k)
                    if (ends[k] >= o.from - 1e-9 && ends[k + 1] <= o.to + 1e-9) {
                        gp_Vec in;
                        EDGE* e = edge_through(bottom, bottom_at(0.5 * (ends[k] + ends[k + 1]), in));
                        EXPECT_TRUE(e) << c.name;
                        edges.add(e);
                        if (!first) first = e;
                    }
                if (o.r == o.r1) {
                    EXPECT_TRUE(done(api_set_const_rounds(edges, o.r))) << c.name;
                } else {
                    EXPECT_TRUE(done(api_set_var_blends(edges, o.r, o.r1, 0, 0, nullptr, first, nullptr))) << c.name;
                }
            }
            return b;
        };
        BODY* b = laid(true);
        BODY* alone = laid(false);
        const double base = exact_volume(b);
        ENTITY_LIST whole = list_of({b}), whole_alone = list_of({alone});
        ASSERT_TRUE(done(api_fix_blends(whole))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_EQ(pending(b), 0) << c.name;
        ASSERT_TRUE(done(api_fix_blends(whole_alone))) << c.name;
        EXPECT_TRUE(valid(alone)) << c.name;
        // The chamfer's set-back on the top, and nothing taken off the arcs beside the line.
        EXPECT_NEAR(to_face_boundary(b, gp_Pnt(5, 0, 10), gp_Vec(0, 1, 0), 10), 0.8, 1e-9) << c.name;
        for (double cx : {2.0, 8.0}) {
            double a = (cx > 5 ? -0.25 : -0.75) * M_PI;
            gp_Pnt p(cx + 2 * std::cos(a), 2 + 2 * std::sin(a), 10);
            EXPECT_LT(to_face_boundary(b, p, gp_Vec(-std::cos(a), -std::sin(a), 0), 10), 0) << c.name << " " << cx;
        }
        // The radius at 12 stations of each bottom edge, measured as the set-back on the bottom:
        // each edge's own, or between the two where they meet; off the joints as the bottom
        // rounded alone.
        double worst = 0, apart = 0;
        for (std::size_t k = 0; k + 1 < ends.size(); ++k)
            for (int j = 0; j < 12; ++j) {
                double s = ends[k] + (j + 0.5) / 12 * (ends[k + 1] - ends[k]), lo = 0, hi = 0;
                bool joint;
                double want = law(s, joint, lo, hi);
                gp_Vec in;
                gp_Pnt p = bottom_at(s, in);
                double r = to_face_boundary(b, p, in, 0);
                if (joint) {
                    EXPECT_GT(r, lo - 0.01) << c.name << " at " << s;
                    EXPECT_LT(r, hi + 0.01) << c.name << " at " << s;
                    continue;
                }
                EXPECT_NEAR(r, want, 0.01) << c.name << " at " << s;
                worst = std::max(worst, std::abs(r - want));
                double r_alone = to_face_boundary(alone, p, in, 0);
                EXPECT_NEAR(r, r_alone, 0.01) << c.name << " at " << s;
                apart = std::max(apart, std::abs(r - r_alone));
            }
        // The volume: the chamfer's prism, and along the bottom a line's quarter section, around
        // an arc (Pappus) the section at its centroid's distance from the arc's axis.
        double removed = 0.32 * 6;
        const int steps = 4000;
        for (int k = 0; k < steps; ++k) {
            double s = (k + 0.5) / steps * total, lo, hi;
            bool joint, arc = std::fmod(s, q) > 6;
            double r = law(s, joint, lo, hi);
            removed += quarter * r * r * (arc ? (2 - r * k_centroid) / 2 : 1) * total / steps;
        }
        const double taken = base - exact_volume(b), taken_alone = base - exact_volume(alone);
        EXPECT_NEAR(taken, removed, 2e-3 * removed) << c.name;
        EXPECT_NEAR(taken - taken_alone, 0.32 * 6, 1e-6) << c.name;
        std::printf("a chamfer beside a whole closed chain of %s: worst radius error %.2e, %.2e from the bottom "
                    "alone; removed %.6f for %.6f, the bottom alone %.6f\n",
                    c.name, worst, apart, taken, removed, taken_alone + 0.32 * 6);
        api_delent(b);
        api_delent(alone);
    }
}

TEST_F(Blends, AChamferOnPartOfAChainWithOneLawOnAWholeClosedChainIsRefused) {
    // One law on every edge of a closed chain starts and ends at one vertex: refused, the body
    // and its marks kept.
    BODY* b = rounded_box();
    EDGE* line = edge_between(b, {2, 0, 10}, {8, 0, 10});
    ENTITY_LIST bottom, l = list_of({line});
    ASSERT_TRUE(line);
    ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(b, {2, 0, 0}, {8, 0, 0}), bottom)));
    ASSERT_EQ(bottom.count(), 8);
    ASSERT_TRUE(done(api_set_const_chamfers(l, 0.8, 0.8)));
    ASSERT_TRUE(done(api_set_var_blends(bottom, 1, 1.5, 0, 0, nullptr, static_cast<EDGE*>(bottom[0]), nullptr)));
    const State before = state_of(b);
    ENTITY_LIST whole = list_of({b});
    outcome o = api_fix_blends(whole);
    EXPECT_EQ(o.error_number(), KIT_BLEND_APART);
    EXPECT_STRNE(find_err_mess(o.error_number()), "");
    EXPECT_TRUE(state_of(b) == before);
    // Without the chamfer the kernel fails on that law too, the jump where it starts and ends.
    ENTITY_LIST chamfered = list_of({line});
    ASSERT_TRUE(done(api_delete_blends(chamfered)));
    const State kept = state_of(b);
    outcome alone = api_fix_blends(whole);
    EXPECT_EQ(alone.error_number(), KIT_BLEND_FAILED);
    EXPECT_TRUE(state_of(b) == kept);
    api_delent(b);
}

TEST_F(Blends, OneLawOnAWholeClosedChainEndingAtItsStartRadiusIsMade) {
    // Beside the refusal above: a law that ends where it starts does not jump at that vertex. It
    // takes what the constant round of that radius takes.
    BODY* b = rounded_box();
    BODY* constant = nullptr;
    ASSERT_TRUE(done(api_copy_body(b, constant)));
    double taken[2];
    for (int k = 0; k < 2; ++k) {
        BODY* body = k == 0 ? b : constant;
        ENTITY_LIST bottom;
        ASSERT_TRUE(done(api_smooth_edge_seq(edge_between(body, {2, 0, 0}, {8, 0, 0}), bottom)));
        ASSERT_EQ(bottom.count(), 8);
        if (k == 0)
            ASSERT_TRUE(done(api_set_var_blends(bottom, 1, 1, 0, 0, nullptr, static_cast<EDGE*>(bottom[0]), nullptr)));
        else
            ASSERT_TRUE(done(api_set_const_rounds(bottom, 1)));
        const double v = volume_of(body);
        ENTITY_LIST whole = list_of({body});
        ASSERT_TRUE(done(api_fix_blends(whole))) << k;
        EXPECT_TRUE(valid(body)) << k;
        taken[k] = v - volume_of(body);
    }
    EXPECT_GT(taken[1], 0.5);
    EXPECT_NEAR(taken[0], taken[1], 1e-4 * taken[1]);
    api_delent(b);
    api_delent(constant);
}

TEST_F(Blends, WrongCallsAreRefused) {
    BODY* b = box(10, 10, 10);
    EDGE* e = edge_between(b, {0, 0, 0}, {10, 0, 0});
    ENTITY_LIST empty, l = list_of({e}), body = list_of({b});
    EXPECT_EQ(api_set_const_rounds(empty, 1).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_set_const_rounds(l, 0).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_set_const_rounds(l, -1).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_set_const_chamfers(l, 0, 1).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_set_const_rounds(body, 1).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_fix_blends(body).error_number(), KIT_NO_PENDING_BLEND);
    EXPECT_EQ(api_blend_graph(b, l).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_smooth_edge_seq(nullptr, l).error_number(), KIT_BAD_ARGUMENT);
    // The sequence's first edge must be one of its edges.
    EDGE* other = edge_between(b, {0, 10, 0}, {10, 10, 0});
    EXPECT_EQ(api_set_var_blends(l, 1, 2, 0, 0, nullptr, other, nullptr).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_FALSE(kit_has_pending_blend(e));
    // A round too large for the box fails in the kernel: the body and its marks stay.
    ASSERT_TRUE(done(api_set_const_rounds(l, 20)));
    State before = state_of(b);
    EXPECT_EQ(api_fix_blends(l).error_number(), KIT_BLEND_FAILED);
    EXPECT_TRUE(state_of(b) == before);
    api_delent(b);
}

TEST_F(Blends, PendingBlendsSavedAndReadBackFixTheSame) {
    auto set = [](BODY* b) {
        ENTITY_LIST r = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
        EXPECT_TRUE(done(api_set_var_blends(r, 1, 3, 0, 0, nullptr, static_cast<EDGE*>(r[0]), nullptr)));
        ENTITY_LIST c = list_of({edge_between(b, {10, 20, 0}, {10, 20, 30})});
        EXPECT_TRUE(done(api_set_const_chamfers(c, 1, 2)));
    };
    BODY* at_once = box(10, 20, 30);
    set(at_once);
    BODY* saved = box(10, 20, 30);
    set(saved);
    FILE* f = std::tmpfile();
    ASSERT_TRUE(done(api_save_entity_list(f, 1, list_of({saved}))));
    api_delent(saved);
    std::rewind(f);
    ENTITY_LIST back;
    ASSERT_TRUE(done(api_restore_entity_list(f, 1, back)));
    std::fclose(f);
    ASSERT_EQ(back.count(), 1);
    auto* read = static_cast<BODY*>(back[0]);
    EXPECT_EQ(pending(read), 2);
    ENTITY_LIST a = list_of({at_once}), r = list_of({read});
    ASSERT_TRUE(done(api_fix_blends(a)));
    ASSERT_TRUE(done(api_fix_blends(r)));
    EXPECT_EQ(fingerprint(read), fingerprint(at_once));
    EXPECT_NEAR(volume_of(read), volume_of(at_once), 1e-9);
    api_delent(at_once);
    api_delent(read);
}

// Every fault point of set, graph and fix: the body, its marks and the counts as they were.
TEST_F(Blends, TheFaultSweepLeavesTheBodyAsItWas) {
    for (long n = 1; n < 200; ++n) {
        BODY* b = box(10, 20, 30);
        number_faces(b);
        EDGE* pre = edge_between(b, {0, 0, 0}, {10, 0, 0});
        ENTITY_LIST p = list_of({pre});
        ASSERT_TRUE(done(api_set_const_chamfers(p, 1, 1)));
        State before = state_of(b);
        kit_counts counts = kit_live_counts();
        ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
        kit_test_fail_at(n);
        outcome o = api_set_const_rounds(l, 2);
        ENTITY_LIST graph;
        if (o.ok()) o = api_blend_graph(l[0], graph);
        if (o.ok()) o = api_fix_blends(graph);
        bool fired = kit_test_fault_fired();
        kit_test_fail_at(0);
        if (!fired) {
            ASSERT_TRUE(done(o));
            EXPECT_EQ(pending(b), 0);
            api_delent(b);
            break;
        }
        EXPECT_EQ(o.error_number(), KIT_INJECTED_FAULT) << n;
        State after = state_of(b);
        // A fault after the set leaves its new mark; the rest as it was.
        if (after.pending == before.pending + 1) {
            ENTITY_LIST undo = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
            ASSERT_TRUE(done(api_delete_blends(undo)));
            after = state_of(b);
        }
        EXPECT_TRUE(after == before) << n;
        EXPECT_TRUE(kit_live_counts() == counts) << n;
        api_delent(b);
    }
}

TEST_F(Blends, FunctionalRadiusThroughThreePointsHasEachRadiusAtItsStation) {
    BODY* b = box(10, 10, 30);
    number_faces(b);
    EDGE* e = edge_between(b, {0, 0, 0}, {0, 0, 30});
    ENTITY_LIST l = list_of({e});
    bs3_curve curve = nullptr;
    EDGE *first = nullptr, *final = nullptr;
    ASSERT_TRUE(done(api_smooth_edges_to_curve(l, curve, first, final)));
    position at[3] = {position(0, 0, 0), position(0, 0, 12), position(0, 0, 30)};
    double radii[3] = {1, 2.5, 1.5};
    bs2_curve law = rad_fcn_from_positions(curve, 3, at, radii);
    ASSERT_TRUE(law);
    var_radius* radius = var_rad_functional(law);
    ASSERT_TRUE(radius);
    ASSERT_TRUE(done(api_set_abh_blends(l, radius, nullptr, nullptr, curve, first, final)));
    delete radius;
    bs3_curve_delete(curve);
    ASSERT_TRUE(done(api_fix_blends(l)));
    EXPECT_TRUE(valid(b));
    bool down = e->start_pos().z() > 15;  // the law runs from the edge's start
    for (int k = 0; k < 3; ++k) {
        double z = down ? 30 - at[k].z() : at[k].z();
        EXPECT_NEAR(contact_at(b, z), radii[k], 1e-3) << k;
    }
    // Between the points, at 11 stations, the round follows the law curve itself.
    for (int k = 0; k <= 10; ++k) {
        double f = k / 10.0, lo = bs2_curve_range(law).start_pt(), hi = bs2_curve_range(law).end_pt();
        for (int i = 0; i < 80; ++i) {
            double t = 0.5 * (lo + hi);
            (bs2_curve_position(t, law).u < f ? lo : hi) = t;
        }
        double r = bs2_curve_position(0.5 * (lo + hi), law).v;
        EXPECT_NEAR(contact_at(b, down ? 30 - 30 * f : 30 * f), r, 1e-3) << f;
    }
    bs2_curve_delete(law);
    api_delent(b);
}

TEST_F(Blends, LawCurvesThatAreNoGraphAreRefused) {
    position graph[3] = {position(0, 1, 0), position(5, 2, 0), position(10, 1.5, 0)};
    position loop[3] = {position(0, 1, 0), position(10, 2, 0), position(5, 1.5, 0)};
    bs3_curve g = bs3_curve_interp(3, graph, unit_vector(1, 0, 0), unit_vector(1, 0, 0), 1e-6, nullptr);
    bs3_curve n = bs3_curve_interp(3, loop, unit_vector(1, 0, 0), unit_vector(-1, 0, 0), 1e-6, nullptr);
    ASSERT_TRUE(g && n);
    bs2_curve law = rad_fcn_from_bs3_curve(g);
    ASSERT_TRUE(law);
    par_pos start = bs2_curve_position(bs2_curve_range(law).start_pt(), law);
    EXPECT_NEAR(start.u, 0, 1e-9);
    EXPECT_NEAR(start.v, 1, 1e-9);
    EXPECT_EQ(rad_fcn_from_bs3_curve(n), nullptr);
    EXPECT_EQ(rad_fcn_from_bs3_curve(nullptr), nullptr);
    bs2_curve_delete(law);
    bs3_curve_delete(g);
    bs3_curve_delete(n);
}

// A corner's three edges rounded at three radii, through one or two staging sheets.
TEST_F(Blends, VertexBlendsThroughSheets) {
    struct Case {
        double r[3];
        bool two_sheets;
        int second_error;  // the second sheet's fix
    } cases[] = {{{1.5, 1.5, 1.5}, false, 0}, {{1, 2, 3}, false, 0}, {{1, 1, 1}, true, 0}, {{1, 2, 2}, true, 0},
                 {{1, 2, 1.5}, true, 0}};
    for (const Case& c : cases) {
        BODY* b = box(10, 20, 30);
        number_faces(b);
        EDGE* e[3] = {edge_between(b, {0, 0, 0}, {10, 0, 0}), edge_between(b, {0, 0, 0}, {0, 20, 0}),
                      edge_between(b, {0, 0, 0}, {0, 0, 30})};
        VERTEX* v = e[0]->start()->geometry()->coords().x() < 1e-9 ? e[0]->start() : e[0]->end();
        for (int k = 0; k < 3; ++k) {
            ENTITY_LIST one = list_of({e[k]});
            ASSERT_TRUE(done(api_set_const_rounds(one, c.r[k])));
        }
        ENTITY_LIST l1 = list_of({e[0]}), l2;
        if (c.two_sheets) l2 = list_of({e[1], e[2]});
        else {
            ASSERT_TRUE(done(api_set_vblend_auto(v, 1.0, 2, 0)));
            l1.add(e[1]);
            l1.add(e[2]);
            l1.add(v);
        }
        ENTITY *s1 = nullptr, *s2 = nullptr, *w1 = nullptr, *w2 = nullptr;
        ASSERT_TRUE(done(api_make_blend_sheet(l1, s1)));
        if (c.two_sheets) {
            ASSERT_TRUE(done(api_make_blend_sheet(l2, s2)));
        }
        ASSERT_TRUE(done(api_make_blend_wire(s1, b, w1)));
        ASSERT_TRUE(done(api_complete_blends(w1, s1, b)));
        if (c.two_sheets) {
            ASSERT_TRUE(done(api_make_blend_wire(s2, b, w2)));
            if (c.second_error) {
                // Refused: the first sheet's result and the second's marks stay.
                State before = state_of(b);
                EXPECT_EQ(api_complete_blends(w2, s2, b).error_number(), c.second_error);
                EXPECT_TRUE(state_of(b) == before);
                EXPECT_EQ(pending(b), 2);
                api_delent(b);
                continue;
            }
            ASSERT_TRUE(done(api_complete_blends(w2, s2, b)));
        }
        EXPECT_TRUE(valid(b));
        EXPECT_EQ(pending(b), 0);
        if (!c.two_sheets && c.r[0] == c.r[1]) {
            double r = c.r[0], removed = r * r * r * (1 - M_PI / 6);
            for (double len : {10.0, 20.0, 30.0}) removed += (1 - M_PI / 4) * r * r * (len - r);
            EXPECT_NEAR((6000 - volume_of(b)) / removed, 1, 1e-9);
        }
        // The second sheet's chain of two radii is one law: no arcs at its ends.
        if (c.two_sheets && c.r[1] != c.r[2]) {
            api_delent(b);
            continue;
        }
        // Each far end face shows its edge's radius: the round's section there is a quarter arc.
        GProp_GProps p;
        BRepGProp::VolumeProperties(kit::shape_of(b), p);
        double removed = 6000 - p.Mass();
        EXPECT_GT(removed, 0);
        for (int k = 0; k < 3; ++k) {
            double far[3] = {10, 20, 30};
            gp_Pnt probe(k == 0 ? far[0] : 0, k == 1 ? far[1] : 0, k == 2 ? far[2] : 0);
            // On the end face through probe, the arc's points lie r from the edge's line.
            double best = 1e9;
            Gathered g = gather(b);
            for (int i = 0; i < g.edges.count(); ++i) {
                BRepAdaptor_Curve a(TopoDS::Edge(kit::shape_of(g.edges[i])));
                if (a.GetType() != GeomAbs_Circle) continue;
                if (a.Circle().Location().Coord(k + 1) - probe.Coord(k + 1) != 0) continue;
                best = std::min(best, std::abs(a.Circle().Radius() - c.r[k]));
            }
            EXPECT_LT(best, 1e-9) << k;
        }
        api_delent(b);
    }
}

// Pending blends of every kind on the body's edges and vertices, by their saved name.
int pending_anywhere(BODY* body) {
    int n = 0;
    ENTITY_LIST all;
    api_get_edges(body, all);
    api_get_vertices(body, all);
    for (int i = 0; i < all.count(); ++i)
        for (ATTRIB* a = find_attrib(all[i]); a; a = find_next_attrib(a))
            n += std::string(a->type_name()) == "pending_blend";
    return n;
}

TEST_F(Blends, DeletingBlendsTakesTheirVertexBlendsToo) {
    struct Case {
        const char* name;
        int list;   // 0 the body, 1 the corner's edges, 2 the vertex, 3 an edge away from the corner
        int left;   // pending blends left on edges and vertices
    } cases[] = {{"body", 0, 0}, {"edges", 1, 0}, {"vertex", 2, 3}, {"far edge", 3, 4}};
    for (const Case& c : cases) {
        BODY* b = box(10, 20, 30);
        EDGE* e[3] = {edge_between(b, {0, 0, 0}, {10, 0, 0}), edge_between(b, {0, 0, 0}, {0, 20, 0}),
                      edge_between(b, {0, 0, 0}, {0, 0, 30})};
        EDGE* far = edge_between(b, {10, 20, 30}, {0, 20, 30});
        VERTEX* v = e[0]->start()->geometry()->coords().x() < 1e-9 ? e[0]->start() : e[0]->end();
        ENTITY_LIST corner = list_of({e[0], e[1], e[2]});
        ASSERT_TRUE(done(api_set_const_rounds(corner, 1.5)));
        ASSERT_TRUE(done(api_set_vblend_auto(v, 1.0, 2, 0)));
        ASSERT_TRUE(done(api_set_vblend_auto(v, 1.0, 2, 0)));  // once only
        EXPECT_EQ(pending_anywhere(b), 4) << c.name;
        ENTITY_LIST l = c.list == 0 ? list_of({b}) : c.list == 1 ? corner : c.list == 2 ? list_of({v}) : list_of({far});
        ASSERT_TRUE(done(api_delete_blends(l))) << c.name;
        EXPECT_EQ(pending_anywhere(b), c.left) << c.name;
        EXPECT_EQ(pending(b), c.list == 0 || c.list == 1 ? 0 : 3) << c.name;
        api_delent(b);
    }
}

TEST_F(Blends, InstructionsAreRecordedSavedAndChangeNoShape) {
    BODY* b = box(10, 20, 30);
    EDGE* e = edge_between(b, {0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(api_set_inst_blend(b, e, 0).error_number(), KIT_BAD_ARGUMENT);
    EXPECT_EQ(api_set_inst_blend(b, b, 1).error_number(), KIT_BAD_ARGUMENT);
    ASSERT_TRUE(done(api_set_inst_blend(b, e, 3)));
    EXPECT_EQ(kit_blend_instruction(e), 3);
    EXPECT_FALSE(kit_has_pending_blend(e));
    ENTITY_LIST whole = list_of({b});
    EXPECT_EQ(api_fix_blends(whole).error_number(), KIT_NO_PENDING_BLEND);
    // Saved and read back, and kept through a round of another edge.
    FILE* f = std::tmpfile();
    ASSERT_TRUE(done(api_save_entity_list(f, 1, whole)));
    std::rewind(f);
    ENTITY_LIST back;
    ASSERT_TRUE(done(api_restore_entity_list(f, 1, back)));
    std::fclose(f);
    auto* read = static_cast<BODY*>(back[0]);
    EDGE* again = edge_between(read, {0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(kit_blend_instruction(again), 3);
    ENTITY_LIST other = list_of({edge_between(read, {10, 20, 0}, {10, 20, 30})});
    ASSERT_TRUE(done(api_set_const_rounds(other, 1)));
    ASSERT_TRUE(done(api_fix_blends(other)));
    EXPECT_EQ(kit_blend_instruction(edge_between(read, {0, 0, 0}, {10, 0, 0})), 3);
    EXPECT_NEAR(volume_of(b), 6000, 1e-9);
    api_delent(b);
    api_delent(read);
}

}  // namespace
