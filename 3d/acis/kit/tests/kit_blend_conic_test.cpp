// Conic rounds of straight edges and circles (elliptic and two-sided, turned sections): closed
// forms, Pappus volumes and set-backs, refusals leaving the body as it was.
#include "kit_blend_measures.h"

namespace {

// The edges of the smooth chain through an edge that a list does not hold.
ENTITY_LIST chain_less(ENTITY* through, const ENTITY_LIST& taken) {
    ENTITY_LIST seq, rest;
    EXPECT_TRUE(Kit::done(api_smooth_edge_seq(static_cast<EDGE*>(through), seq)));
    for (int i = 0; i < seq.count(); ++i)
        if (taken.lookup(seq[i]) < 0) rest.add(seq[i]);
    return rest;
}

// The body's first edge that is neither a line, a circle nor degenerate, alone in a list.
ENTITY_LIST first_ellipse(BODY* b) {
    Gathered g = gather(b);
    ENTITY_LIST l;
    for (int i = 0; i < g.edges.count(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(kit::shape_of(g.edges[i]));
        const GeomAbs_CurveType t = BRepAdaptor_Curve(e).GetType();
        if (t != GeomAbs_Circle && t != GeomAbs_Line && !BRep_Tool::Degenerated(e)) {
            l.add(g.edges[i]);
            break;
        }
    }
    return l;
}

// The area of the section between faces at angle theta and the conic with set-backs d1, d2:
// the circular case's kite less its sector, scaled by the affine map of the set-backs.
double section_area(double theta, double d1, double d2) {
    double k = std::tan(theta / 2);
    return d1 * d2 * (k - (M_PI - theta) / 2 * k * k);
}

TEST_F(Blends, ConicRoundsHaveTheirClosedFormAndSetBacks) {
    const double c60 = std::cos(M_PI / 3), s60 = std::sin(M_PI / 3);
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        gp_Pnt from, to;  // the edge, from its start
        double theta;     // the faces' angle, across the round's region
        double sign;      // -1: the round removes its region, +1 adds it
        double length;
        bool ellipse;     // a rotational ellipse, else two ends on each side
        double d1[2], d2[2];  // on the first face, the second, from `from` to `to`
    } cases[] = {
        {"box, ellipse", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, {0, 0, 0}, {0, 0, 30}, M_PI / 2, -1, 30,
         true, {3, 3}, {1.5, 1.5}},
        {"box, two ends", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, {0, 0, 0}, {0, 0, 30}, M_PI / 2, -1,
         30, false, {1, 3}, {2, 1}},
        {"box, two ends from the far end", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, {0, 0, 30},
         {0, 0, 0}, M_PI / 2, -1, 30, false, {1, 3}, {2, 1}},
        {"wedge 60, ellipse", [&] { return prism_over({{0, 0}, {10, 0}, {10 * c60, 10 * s60}}, 10); }, {0, 0, 0}, {0, 0, 10},
         M_PI / 3, -1, 10, true, {2, 2}, {1, 1}},
        {"wedge 120, two ends", [&] { return prism_over({{0, 0}, {10, 0}, {-10 * c60, 10 * s60}}, 10); }, {0, 0, 0},
         {0, 0, 10}, 2 * M_PI / 3, -1, 10, false, {1, 2}, {1.5, 0.5}},
        {"L-block, inner edge", [] { return prism_over({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, 8); },
         {4, 4, 0}, {4, 4, 8}, M_PI / 2, +1, 8, false, {2, 1}, {1, 2}},
        {"L-block, outer edge, ellipse", [] { return prism_over({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, 8); },
         {10, 0, 0}, {10, 0, 8}, M_PI / 2, -1, 8, true, {2.5, 2.5}, {1, 1}},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        number_faces(b);
        EDGE* e = edge_between(b, c.from, c.to);
        ASSERT_TRUE(e) << c.name;
        // The edge's first face in the body's order, and its other face.
        Gathered g = gather(b);
        const auto [first, second] = faces_in_order(e, g);
        ASSERT_GT(first, 0) << c.name;
        double area[2] = {exact_area(kit::shape_of(g.faces[first - 1])), exact_area(kit::shape_of(g.faces[second - 1]))};
        double before = exact_volume(b);
        ENTITY_LIST l = list_of({e});
        var_radius *r = nullptr, *r2 = nullptr;
        if (c.ellipse) r = var_rad_rot_ellipse(c.d1[0], c.d2[0], c.d1[1], c.d2[1], 0, 0, 1);
        else {
            r = var_rad_two_ends(c.d1[0], c.d1[1]);
            r2 = var_rad_two_ends(c.d2[0], c.d2[1]);
        }
        bs3_curve curve = nullptr;
        EDGE *head = nullptr, *tail = nullptr;
        ASSERT_TRUE(done(api_smooth_edges_to_curve(l, curve, head, tail)));
        bs3_curve_delete(curve);
        // The sequence of one edge starts where the edge's own way starts.
        bool own_way = e->start_pos().x() == c.from.X() && e->start_pos().y() == c.from.Y() &&
                       e->start_pos().z() == c.from.Z();
        if (!own_way) {
            delete r;
            delete r2;
            // A reversed sequence: the set-backs given from the edge's own start.
            if (c.ellipse) r = var_rad_rot_ellipse(c.d1[1], c.d2[1], c.d1[0], c.d2[0], 0, 0, 1);
            else {
                r = var_rad_two_ends(c.d1[1], c.d1[0]);
                r2 = var_rad_two_ends(c.d2[1], c.d2[0]);
            }
        }
        ASSERT_TRUE(done(api_set_abh_blends(l, r, r2, nullptr, nullptr, e, e))) << c.name;
        delete r;
        delete r2;
        ASSERT_TRUE(done(api_fix_blends(l))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        double expected = section_area(c.theta, 1, 1) * c.length * product_integral(c.d1[0], c.d1[1], c.d2[0], c.d2[1]);
        EXPECT_NEAR((exact_volume(b) - before) * c.sign, expected, 1e-9 * before) << c.name;
        // The set-backs on each face: the strip each loses, or for a filling the faces shrink
        // by the same strips.
        double lost[2] = {0, 0};
        Gathered h = gather(b);
        for (int i = 0; i < h.faces.count(); ++i)
            if (NUMBER* n = number_of(h.faces[i]); n && (n->value() == first || n->value() == second))
                lost[n->value() == first ? 0 : 1] += exact_area(kit::shape_of(h.faces[i]));
        EXPECT_NEAR(area[0] - lost[0], c.length * (c.d1[0] + c.d1[1]) / 2, 1e-9 * area[0]) << c.name;
        EXPECT_NEAR(area[1] - lost[1], c.length * (c.d2[0] + c.d2[1]) / 2, 1e-9 * area[1]) << c.name;
        std::printf("%s: volume error %.2e\n", c.name,
                    (exact_volume(b) - before) * c.sign - expected);
        api_delent(b);
    }
}

// The turned elliptic section worked out by sampling: the unturned conic (set-backs a on the
// first face, b on the second, apex at the corner) closed into its whole ellipse, turned by
// phi about the centroid of what it encloses, moved until it touches both faces, its contacts
// found by search along it and the area between the corner and the near arc summed by
// polygon. In the section plane the first face runs along (1, 0), the second along (cos,
// sin) theta.
struct TurnedSection {
    double d1 = 0, d2 = 0, area = 0;
    std::vector<std::pair<double, double>> arc;  // from the first contact to the second
};

TurnedSection turned_by_sampling(double theta, double a, double b, double phi) {
    const double w = std::sin(theta / 2), p2[2] = {b * std::cos(theta), b * std::sin(theta)};
    // s in [0, 1): the conic itself; [1, 2): the rest of the ellipse back to its start.
    auto unturned = [&](double s) {
        double t = s < 1 ? s : 2 - s, k = s < 1 ? w : -w;
        double u = (1 - t) * (1 - t), v = 2 * k * t * (1 - t), z = t * t, d = u + v + z;
        return std::pair<double, double>{(u * a + z * p2[0]) / d, z * p2[1] / d};
    };
    const int n = 400000;
    double area2 = 0, cx = 0, cy = 0;
    for (int i = 0; i < n; ++i) {
        auto [x0, y0] = unturned(2.0 * i / n);
        auto [x1, y1] = unturned(2.0 * (i + 1) / n);
        double c = x0 * y1 - x1 * y0;
        area2 += c;
        cx += (x0 + x1) * c;
        cy += (y0 + y1) * c;
    }
    cx /= 3 * area2;
    cy /= 3 * area2;
    double tx = 0, ty = 0;
    auto at = [&](double s) {
        auto [x, y] = unturned(s);
        x -= cx;
        y -= cy;
        return std::pair<double, double>{cx + std::cos(phi) * x - std::sin(phi) * y + tx,
                                         cy + std::sin(phi) * x + std::cos(phi) * y + ty};
    };
    const double m[2][2] = {{0, 1}, {std::sin(theta), -std::cos(theta)}};  // into the corner
    auto reach = [&](int i, double s) {
        auto [x, y] = at(std::fmod(s + 4, 2));
        return m[i][0] * x + m[i][1] * y;
    };
    double contact[2], low[2];
    for (int i = 0; i < 2; ++i) {
        int best = 0;
        for (int j = 1; j < 20000; ++j)
            if (reach(i, 2.0 * j / 20000) < reach(i, 2.0 * best / 20000)) best = j;
        double lo = 2.0 * (best - 1) / 20000, hi = 2.0 * (best + 1) / 20000;
        for (int it = 0; it < 200; ++it) {
            double l = lo + (hi - lo) / 3, r = hi - (hi - lo) / 3;
            if (reach(i, l) < reach(i, r)) hi = r;
            else lo = l;
        }
        contact[i] = std::fmod(0.5 * (lo + hi) + 4, 2);
        low[i] = reach(i, contact[i]);
    }
    // Moved so that it touches both faces: m . shift = -low for each.
    double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    tx = (-low[0] * m[1][1] + low[1] * m[0][1]) / det;
    ty = (-m[0][0] * low[1] + m[1][0] * low[0]) / det;
    // The near arc: of the two ways from contact to contact, the one nearer the corner.
    double way = std::fmod(contact[1] - contact[0] + 4, 2);
    auto [mx, my] = at(std::fmod(contact[0] + way / 2, 2));
    auto [ox, oy] = at(std::fmod(contact[0] + way / 2 + 1, 2));
    double span = mx * mx + my * my < ox * ox + oy * oy ? way : way - 2;
    TurnedSection out;
    double sum = 0;
    std::pair<double, double> last{0, 0};
    for (int i = 0; i <= n; ++i) {
        auto q = at(std::fmod(contact[0] + span * i / n + 4, 2));
        if (i % (n / 40) == 0) out.arc.push_back(q);
        sum += last.first * q.second - q.first * last.second;
        last = q;
    }
    out.area = std::abs(sum) / 2;
    out.d1 = out.arc.front().first;
    out.d2 = out.arc.back().first * std::cos(theta) + out.arc.back().second * std::sin(theta);
    return out;
}

TEST_F(Blends, ConicRoundsWithATurnedSectionHaveItsAreaSetBacksAndFace) {
    const double c60 = std::cos(M_PI / 3), s60 = std::sin(M_PI / 3);
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        gp_Pnt from, to;    // the edge
        double sign;        // -1: the round removes its region, +1 adds it
        double major, minor, turn;
    } cases[] = {
        {"box", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, {0, 0, 0}, {0, 0, 30}, -1, 3, 1.5, 0.4},
        {"box, turned back", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, {0, 0, 0}, {0, 0, 30}, -1, 3, 1.5,
         -0.5},
        {"box, a right angle", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, {10, 20, 0}, {10, 20, 30}, -1,
         2, 1, M_PI / 2},
        {"wedge 60", [&] { return prism_over({{0, 0}, {10, 0}, {10 * c60, 10 * s60}}, 10); }, {0, 0, 0}, {0, 0, 10}, -1,
         2, 1, 0.3},
        {"wedge 120", [&] { return prism_over({{0, 0}, {10, 0}, {-10 * c60, 10 * s60}}, 10); }, {0, 0, 0},
         {0, 0, 10}, -1, 2, 1.2, 0.6},
        {"L-block, inner edge", [] { return prism_over({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, 8); },
         {4, 4, 0}, {4, 4, 8}, +1, 2, 1, 0.35},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        number_faces(b);
        EDGE* e = edge_between(b, c.from, c.to);
        ASSERT_TRUE(e) << c.name;
        Gathered g = gather(b);
        const auto [first, second] = faces_in_order(e, g);
        ASSERT_GT(first, 0) << c.name;
        // The section plane's frame: along the first face, square to it toward the second.
        gp_Vec t(c.from, c.to);
        double length = t.Magnitude();
        t /= length;
        gp_Vec u[2];
        for (int k = 0; k < 2; ++k) {
            GProp_GProps p;
            BRepGProp::SurfaceProperties(kit::shape_of(g.faces[(k ? second : first) - 1]), p);
            gp_Vec v(c.from, p.CentreOfMass());
            u[k] = (v - t * v.Dot(t)).Normalized();
        }
        double theta = u[0].Angle(u[1]);
        gp_Vec y = (u[1] - u[0] * u[1].Dot(u[0])).Normalized();
        TurnedSection s = turned_by_sampling(theta, c.major, c.minor, c.turn);
        double before = exact_volume(b);
        std::size_t numbered = g.faces.count();
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(c.major, c.minor, c.major, c.minor, c.turn, c.turn, 1),
                                  nullptr, e, e)))
            << c.name;
        ASSERT_TRUE(done(api_fix_blends(l))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        EXPECT_NEAR((exact_volume(b) - before) * c.sign, s.area * length, 1e-7 * s.area * length) << c.name;
        // At 12 stations: each set-back on its own face, the sampled arc on the round's face.
        const auto [round, own, marks, unmarked] = round_and_sides(b, first, second);
        ASSERT_FALSE(round.IsNull()) << c.name;
        ASSERT_FALSE(own[0].IsNull() || own[1].IsNull()) << c.name;
        EXPECT_EQ(marks, numbered) << c.name;  // every face keeps its mark
        double off = 0, back[2] = {0, 0};
        for (int j = 0; j < 12; ++j) {
            gp_Pnt p = c.from.Translated((j + 0.5) / 12 * length * t);
            for (int k = 0; k < 2; ++k) {
                BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Vertex(), own[k]);
                ASSERT_TRUE(d.IsDone());
                back[k] = std::max(back[k], std::abs(d.Value() - (k ? s.d2 : s.d1)));
            }
            for (const auto& [x, z] : s.arc) {
                BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p.Translated(x * u[0] + z * y)).Vertex(), round);
                ASSERT_TRUE(d.IsDone());
                off = std::max(off, d.Value());
            }
        }
        EXPECT_LT(back[0], 1e-7) << c.name;
        EXPECT_LT(back[1], 1e-7) << c.name;
        EXPECT_LT(off, 1e-7) << c.name;
        expect_read_back_whole(b, c.name);
        std::printf("%s: set-backs %.6f %.6f, volume %.10f, error %.2e\n", c.name, s.d1, s.d2, s.area * length,
                    (exact_volume(b) - before) * c.sign - s.area * length);
        api_delent(b);
    }
}

// A turn changing linearly along the edge: each section the sampled one of its own turn, the
// volume those sections' areas summed along the edge (Simpson's rule over 24 spans).
TEST_F(Blends, ConicRoundsWithATurnChangingAlongTheEdgeHaveItsSections) {
    const double c60 = std::cos(M_PI / 3), s60 = std::sin(M_PI / 3);
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        gp_Pnt from, to;    // the edge
        double sign;        // -1: the round removes its region, +1 adds it
        double major, minor, turn[2];
    } cases[] = {
        {"box", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, {0, 0, 0}, {0, 0, 30}, -1, 2, 1, {0.2, 0.5}},
        {"box, turned back", [] { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }, {0, 0, 0}, {0, 0, 30}, -1, 3,
         1.5, {-0.5, 0.3}},
        {"wedge 60", [&] { return prism_over({{0, 0}, {10, 0}, {10 * c60, 10 * s60}}, 10); }, {0, 0, 0}, {0, 0, 10}, -1,
         2, 1, {0.1, 0.4}},
        {"L-block, inner edge", [] { return prism_over({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, 8); },
         {4, 4, 0}, {4, 4, 8}, +1, 2, 1, {0.35, 0.05}},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        number_faces(b);
        EDGE* e = edge_between(b, c.from, c.to);
        ASSERT_TRUE(e) << c.name;
        // The law runs from the edge's first vertex.
        gp_Pnt start = BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(e))));
        gp_Pnt from = start.Distance(c.from) < 1e-9 ? c.from : c.to, to = start.Distance(c.from) < 1e-9 ? c.to : c.from;
        Gathered g = gather(b);
        const auto [first, second] = faces_in_order(e, g);
        ASSERT_GT(first, 0) << c.name;
        gp_Vec t(from, to);
        double length = t.Magnitude();
        t /= length;
        gp_Vec u[2];
        for (int k = 0; k < 2; ++k) {
            GProp_GProps p;
            BRepGProp::SurfaceProperties(kit::shape_of(g.faces[(k ? second : first) - 1]), p);
            gp_Vec v(from, p.CentreOfMass());
            u[k] = (v - t * v.Dot(t)).Normalized();
        }
        double theta = u[0].Angle(u[1]);
        gp_Vec y = (u[1] - u[0] * u[1].Dot(u[0])).Normalized();
        auto turn_at = [&](double f) { return c.turn[0] + f * (c.turn[1] - c.turn[0]); };
        double expected = 0;
        const int spans = 24;
        for (int i = 0; i <= spans; ++i) {
            double weight = i == 0 || i == spans ? 1 : i % 2 ? 4 : 2;
            expected += weight * turned_by_sampling(theta, c.major, c.minor, turn_at(double(i) / spans)).area;
        }
        expected *= length / spans / 3;
        double before = exact_volume(b);
        std::size_t numbered = g.faces.count();
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(c.major, c.minor, c.major, c.minor, c.turn[0], c.turn[1], 1),
                                  nullptr, e, e)))
            << c.name;
        outcome o = api_fix_blends(l);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        double change = (exact_volume(b) - before) * c.sign;
        EXPECT_NEAR(change, expected, 1e-6 * expected) << c.name;
        // At 12 stations: each set-back on its own face, the sampled arc on the round's face.
        const auto [round, own, marks, unmarked] = round_and_sides(b, first, second);
        ASSERT_FALSE(round.IsNull()) << c.name;
        ASSERT_FALSE(own[0].IsNull() || own[1].IsNull()) << c.name;
        EXPECT_EQ(marks, numbered) << c.name;  // every face keeps its mark
        double off = 0, back[2] = {0, 0};
        for (int j = 0; j < 12; ++j) {
            double f = (j + 0.5) / 12;
            TurnedSection s = turned_by_sampling(theta, c.major, c.minor, turn_at(f));
            gp_Pnt p = from.Translated(f * length * t);
            // The contact on its face, a step short of it off the face, a step past on it.
            for (int k = 0; k < 2; ++k) {
                double d = k ? s.d2 : s.d1;
                auto away = [&](double at) {
                    BRepExtrema_DistShapeShape x(BRepBuilderAPI_MakeVertex(p.Translated(at * u[k])).Vertex(), own[k]);
                    return x.IsDone() ? x.Value() : 1e9;
                };
                back[k] = std::max({back[k], away(d), away(d + 0.01)});
                EXPECT_GT(away(d - 0.01), 0.005) << c.name << " at " << f;
            }
            for (const auto& [x, z] : s.arc) {
                BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p.Translated(x * u[0] + z * y)).Vertex(), round);
                ASSERT_TRUE(d.IsDone());
                off = std::max(off, d.Value());
            }
        }
        EXPECT_LT(back[0], 1e-6) << c.name;
        EXPECT_LT(back[1], 1e-6) << c.name;
        EXPECT_LT(off, 1e-6) << c.name;
        expect_read_back_whole(b, c.name);
        std::printf("%s: volume %.10f, sections %.10f, error %.2e; set-backs off %.1e %.1e, arc off %.1e\n", c.name,
                    change, expected, change - expected, back[0], back[1], off);
        api_delent(b);
    }
}

TEST_F(Blends, ConicRoundsOfRandomBoxEdgesHaveTheirClosedForm) {
    std::mt19937 random(20261231);
    std::uniform_real_distribution<double> size(5, 20), part(0.05, 0.45);
    std::uniform_int_distribution<int> pick(0, 11);
    for (int round = 0; round < 12; ++round) {
        double dx = size(random), dy = size(random), dz = size(random);
        BODY* b = box(dx, dy, dz);
        Gathered g = gather(b);
        auto* e = static_cast<EDGE*>(g.edges[pick(random)]);
        ENTITY_LIST faces;
        ASSERT_TRUE(done(api_get_faces(e, faces)));
        // Each set-back within its face's width across the edge: the box's other sides.
        double L = (e->end_pos() - e->start_pos()).len(), width[2];
        for (int k = 0; k < 2; ++k) {
            ENTITY_LIST fe;
            ASSERT_TRUE(done(api_get_edges(faces[k], fe)));
            double w = 1e9;
            for (int i = 0; i < fe.count(); ++i) {
                auto* x = static_cast<EDGE*>(fe[i]);
                double l = (x->end_pos() - x->start_pos()).len();
                if (std::abs(l - L) > 1e-9 || x == e) w = std::min(w, l);
            }
            width[k] = w;
        }
        int i0 = g.faces.lookup(faces[0]), i1 = g.faces.lookup(faces[1]);
        double w1 = i0 < i1 ? width[0] : width[1], w2 = i0 < i1 ? width[1] : width[0];
        double d1[2] = {part(random) * w1, part(random) * w1}, d2[2] = {part(random) * w2, part(random) * w2};
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_two_ends(d1[0], d1[1]), var_rad_two_ends(d2[0], d2[1]), e, e))) << round;
        double before = exact_volume(b);
        ASSERT_TRUE(done(api_fix_blends(l))) << round;
        EXPECT_TRUE(valid(b)) << round;
        double expected = (1 - M_PI / 4) * L * product_integral(d1[0], d1[1], d2[0], d2[1]);
        EXPECT_NEAR(before - exact_volume(b), expected, 1e-9 * before) << round;
        api_delent(b);
    }
}

TEST_F(Blends, ConicRoundsSavedAndReadBackKeepTheirShape) {
    // A two-sided round of a box edge, and an elliptic round of a cylinder's top circle.
    BODY* b = box(10, 20, 30);
    ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
    ASSERT_TRUE(done(set_laws(l, var_rad_two_ends(1, 3), var_rad_two_ends(2, 1))));
    ASSERT_TRUE(done(api_fix_blends(l)));
    BODY* c = kit::make_registered_body(BRepPrimAPI_MakeCylinder(5, 10).Shape());
    Gathered g = gather(c);
    ENTITY_LIST top;
    for (int i = 0; i < g.edges.count(); ++i) {
        BRepAdaptor_Curve a(TopoDS::Edge(kit::shape_of(g.edges[i])));
        if (a.GetType() == GeomAbs_Circle && a.Circle().Location().Z() > 5) top.add(g.edges[i]);
    }
    ASSERT_EQ(top.count(), 1);
    ASSERT_TRUE(done(set_laws(top, var_rad_rot_ellipse(2, 1, 2, 1, 0, 0, 1))));
    ASSERT_TRUE(done(api_fix_blends(top)));
    for (BODY* x : {b, c}) {
        expect_read_back_whole(x, x == b ? "first body" : "second body");
        api_delent(x);
    }
}

TEST_F(Blends, ConicRoundsOfCircularEdgesHaveThePappusVolume) {
    // A cylinder of radius 5, its top circle; and a boss of radius 3 on a plate, the circle
    // where they meet (concave).
    auto boss = [] {
        TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-10, -10, -4), 20, 20, 4).Shape();
        return BRepAlgoAPI_Fuse(plate, BRepPrimAPI_MakeCylinder(3, 6).Shape()).Shape();
    };
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        double radius, height;  // of the circle
        double sign;            // -1 cut, +1 filled
        double dp, dc;          // set-backs on the plane and on the cylinder
    } cases[] = {
        {"cylinder top, ellipse", [] { return BRepPrimAPI_MakeCylinder(5, 10).Shape(); }, 5, 10, -1, 2, 1},
        {"cylinder top, circle", [] { return BRepPrimAPI_MakeCylinder(5, 10).Shape(); }, 5, 10, -1, 1.5, 1.5},
        {"boss foot, ellipse", boss, 3, 0, +1, 1, 2},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        EDGE* e = nullptr;
        Gathered g = gather(b);
        for (int i = 0; i < g.edges.count() && !e; ++i) {
            BRepAdaptor_Curve a(TopoDS::Edge(kit::shape_of(g.edges[i])));
            if (a.GetType() == GeomAbs_Circle && std::abs(a.Circle().Radius() - c.radius) < 1e-9 &&
                std::abs(a.Circle().Location().Z() - c.height) < 1e-9)
                e = static_cast<EDGE*>(g.edges[i]);
        }
        ASSERT_TRUE(e) << c.name;
        // Which of its faces comes first in the body's order: the plane or the cylinder.
        ENTITY_LIST faces;
        ASSERT_TRUE(done(api_get_faces(e, faces)));
        ENTITY* first = g.faces.lookup(faces[0]) < g.faces.lookup(faces[1]) ? faces[0] : faces[1];
        bool plane_first = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(first))).GetType() == GeomAbs_Plane;
        double d1 = plane_first ? c.dp : c.dc, d2 = plane_first ? c.dc : c.dp;
        double before = exact_volume(b);
        double kernel = c.dp == c.dc ? kernel_fillet_volume(kit::shape_of(b), {TopoDS::Edge(kit::shape_of(e))}, c.dp) : 0;
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(d1, d2, d1, d2, 0, 0, 1), nullptr, e, e))) << c.name;
        ASSERT_TRUE(done(api_fix_blends(l))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        // The section's area times the way round of its centroid, which lies dp (5/6 - pi/4) /
        // (1 - pi/4) from the cylinder, inside it for a cut, outside for a filling.
        double area = (1 - M_PI / 4) * c.dp * c.dc;
        double centroid = c.radius + c.sign * c.dp * (5.0 / 6 - M_PI / 4) / (1 - M_PI / 4);
        double expected = 2 * M_PI * centroid * area;
        EXPECT_NEAR((exact_volume(b) - before) * c.sign, expected, 1e-9 * before) << c.name;
        if (kernel > 0) {
            EXPECT_NEAR(exact_volume(b), kernel, 1e-6 * before) << c.name;
        }
        std::printf("%s: volume error %.2e\n", c.name, (exact_volume(b) - before) * c.sign - expected);
        api_delent(b);
    }
}

// One side of a circle's section in the plane through its axis (x from the axis, y along it):
// the face's meridian leaving the edge's point e along u, straight, or round a circle about c,
// or a cubic Bezier from e (its poles, the first e), its length by Gauss-Legendre sums.
struct Meridian {
    gp_XY u;
    bool round = false;
    gp_XY c{0, 0};
    std::vector<gp_XY> poles;

    gp_XY bezier(double t, gp_XY* d = nullptr) const {
        const double s = 1 - t;
        if (d)
            *d = 3 * (s * s * (poles[1] - poles[0]) + 2 * s * t * (poles[2] - poles[1]) + t * t * (poles[3] - poles[2]));
        return s * s * s * poles[0] + 3 * s * s * t * poles[1] + 3 * s * t * t * poles[2] + t * t * t * poles[3];
    }
    double length(double t) const {
        return gauss_legendre(0, t, [this](double x) {
            gp_XY d;
            bezier(x, &d);
            return d.Modulus();
        });
    }
    // The Bezier's parameter s along it, by Newton's method.
    double reach(double s) const {
        double t = 0.1;
        for (int i = 0; i < 40; ++i) {
            gp_XY d;
            bezier(t, &d);
            t -= (length(t) - s) / d.Modulus();
        }
        return t;
    }
    // The point s along it from e, and the tangent there away from e.
    gp_XY at(const gp_XY& e, double s, gp_XY* away = nullptr) const {
        if (!poles.empty()) {
            gp_XY d, q = bezier(reach(s), &d);
            if (away) *away = d / d.Modulus();
            return q;
        }
        if (!round) {
            if (away) *away = u;
            return e + s * u;
        }
        gp_XY r = e - c;
        double rho = r.Modulus(), turn = (r ^ u) > 0 ? s / rho : -s / rho;
        gp_XY q(r.X() * std::cos(turn) - r.Y() * std::sin(turn), r.X() * std::sin(turn) + r.Y() * std::cos(turn));
        if (away) *away = (turn > 0 ? gp_XY(-q.Y(), q.X()) : gp_XY(q.Y(), -q.X())) / rho;
        return c + q;
    }
    // n + 1 points of it from e to the point s along it.
    std::vector<gp_XY> trace(const gp_XY& e, double s, int n) const {
        std::vector<gp_XY> out;
        const double t = poles.empty() ? 0 : reach(s);
        for (int i = 0; i <= n; ++i) out.push_back(poles.empty() ? at(e, s * i / n) : bezier(t * i / n));
        return out;
    }
};

// A profile in the plane y = 0 (x from the axis, z up) turned about z: lines between the
// points, and from the Bezier's first pole to its last the Bezier.
TopoDS_Shape turned_profile(const std::vector<gp_XY>& before, const std::vector<gp_XY>& poles,
                            const std::vector<gp_XY>& after) {
    auto at = [](const gp_XY& p) { return gp_Pnt(p.X(), 0, p.Y()); };
    BRepBuilderAPI_MakeWire w;
    std::vector<gp_XY> line = before;
    line.push_back(poles.front());
    for (std::size_t i = 0; i + 1 < line.size(); ++i) w.Add(BRepBuilderAPI_MakeEdge(at(line[i]), at(line[i + 1])).Edge());
    TColgp_Array1OfPnt p(1, int(poles.size()));
    for (std::size_t i = 0; i < poles.size(); ++i) p(int(i) + 1) = at(poles[i]);
    w.Add(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(new Geom_BezierCurve(p))).Edge());
    line = {poles.back()};
    line.insert(line.end(), after.begin(), after.end());
    line.push_back(before.front());
    for (std::size_t i = 0; i + 1 < line.size(); ++i) w.Add(BRepBuilderAPI_MakeEdge(at(line[i]), at(line[i + 1])).Edge());
    return BRepPrimAPI_MakeRevol(BRepBuilderAPI_MakeFace(w.Wire(), Standard_True).Face(), gp::OZ(), 2 * M_PI).Shape();
}

TEST_F(Blends, ConicRoundsOfCirclesOnSpheresToriAndTurnedProfilesHaveThePappusVolume) {
    // Bodies of revolution about z; the circle at radius r and height z between a face whose
    // meridian is straight and one whose meridian is a circle or a Bezier (a profile turned).
    const std::vector<gp_XY> vase = {{10, 0}, {12, 5}, {4, 10}, {6, 15}}, neck = {{8, 5}, {6, 8}, {3, 12}, {4, 20}};
    auto turned_vase = [vase] { return turned_profile({{0, 0}}, vase, {{0, 15}}); };
    auto plate = [] { return BRepPrimAPI_MakeBox(gp_Pnt(-20, -20, -5), 40, 40, 5).Shape(); };
    auto below = [](double z) { return BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -30), 60, 60, 30 + z).Shape(); };
    const double s75 = std::sqrt(75.0), s48 = std::sqrt(48.0), s91 = std::sqrt(91.0), s8 = std::sqrt(8.0),
                 c15 = std::sqrt(9 - 2.25);
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        gp_XY edge;               // (r, z) of the circle
        GeomAbs_SurfaceType straight;
        Meridian flat, curved;    // the straight face's meridian and the curved one's
        double sign;              // -1 cut, +1 filled
        double ds, dc;            // set-backs on the straight face and the curved one
        int kind;                 // 4 elliptic, 5 two-sided
    } cases[] = {
        {"ball cut by a plane", [&] { return BRepAlgoAPI_Common(BRepPrimAPI_MakeSphere(10).Shape(), below(5)).Shape(); },
         {s75, 5}, GeomAbs_Plane, {{-1, 0}, false, {0, 0}, {}}, {{5 / 10.0, -s75 / 10}, true, {0, 0}, {}}, -1, 1, 1.5, 4},
        {"ball cut by a plane, two-sided", [&] { return BRepAlgoAPI_Common(BRepPrimAPI_MakeSphere(10).Shape(), below(5)).Shape(); },
         {s75, 5}, GeomAbs_Plane, {{-1, 0}, false, {0, 0}, {}}, {{5 / 10.0, -s75 / 10}, true, {0, 0}, {}}, -1, 2.5, 0.8, 5},
        {"dome on a plate", [&] { return BRepAlgoAPI_Fuse(plate(), BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, -4), 8).Shape()).Shape(); },
         {s48, 0}, GeomAbs_Plane, {{1, 0}, false, {0, 0}, {}}, {{-4 / 8.0, s48 / 8}, true, {0, -4}, {}}, +1, 2, 1, 4},
        {"boss on a ball", [] {
             return BRepAlgoAPI_Fuse(BRepPrimAPI_MakeSphere(10).Shape(), BRepPrimAPI_MakeCylinder(3, 15).Shape()).Shape(); },
         {3, s91}, GeomAbs_Cylinder, {{0, 1}, false, {0, 0}, {}}, {{s91 / 10, -3 / 10.0}, true, {0, 0}, {}}, +1, 1.2, 2, 5},
        {"ring on a plate, outside", [&] {
             return BRepAlgoAPI_Fuse(plate(), BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0, 0, -1), gp::DZ()), 10, 3).Shape()).Shape(); },
         {10 + s8, 0}, GeomAbs_Plane, {{1, 0}, false, {0, 0}, {}}, {{-1 / 3.0, s8 / 3}, true, {10, -1}, {}}, +1, 1.5, 1, 4},
        {"ring on a plate, inside", [&] {
             return BRepAlgoAPI_Fuse(plate(), BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0, 0, -1), gp::DZ()), 10, 3).Shape()).Shape(); },
         {10 - s8, 0}, GeomAbs_Plane, {{-1, 0}, false, {0, 0}, {}}, {{1 / 3.0, s8 / 3}, true, {10, -1}, {}}, +1, 1, 1.8, 5},
        {"ring cut by a plane, outside", [&] {
             return BRepAlgoAPI_Common(BRepPrimAPI_MakeTorus(10, 3).Shape(), below(1.5)).Shape(); },
         {10 + c15, 1.5}, GeomAbs_Plane, {{-1, 0}, false, {0, 0}, {}}, {{1.5 / 3, -c15 / 3}, true, {10, 0}, {}}, -1, 1, 0.6, 4},
        {"a vase's foot", turned_vase, {10, 0}, GeomAbs_Plane, {{-1, 0}, false, {0, 0}, {}}, {{0, 0}, false, {0, 0}, vase}, -1, 1, 1.5, 4},
        {"a vase's rim, two-sided", turned_vase, {6, 15}, GeomAbs_Plane, {{-1, 0}, false, {0, 0}, {}},
         {{0, 0}, false, {0, 0}, {vase[3], vase[2], vase[1], vase[0]}}, -1, 0.8, 1.2, 5},
        {"a flared neck on a plate", [neck] { return turned_profile({{0, 0}, {20, 0}, {20, 5}}, neck, {{0, 20}}); },
         {8, 5}, GeomAbs_Plane, {{1, 0}, false, {0, 0}, {}}, {{0, 0}, false, {0, 0}, neck}, +1, 1.5, 1, 4},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        number_faces(b);
        EDGE* e = nullptr;
        Gathered g = gather(b);
        for (int i = 0; i < g.edges.count() && !e; ++i) {
            BRepAdaptor_Curve a(TopoDS::Edge(kit::shape_of(g.edges[i])));
            if (a.GetType() == GeomAbs_Circle && std::abs(a.Circle().Radius() - c.edge.X()) < 1e-7 &&
                std::abs(a.Circle().Location().Z() - c.edge.Y()) < 1e-7)
                e = static_cast<EDGE*>(g.edges[i]);
        }
        ASSERT_TRUE(e) << c.name;
        ENTITY_LIST faces;
        ASSERT_TRUE(done(api_get_faces(e, faces)));
        ENTITY* first = g.faces.lookup(faces[0]) < g.faces.lookup(faces[1]) ? faces[0] : faces[1];
        bool straight_first = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(first))).GetType() == c.straight;
        double d1 = straight_first ? c.ds : c.dc, d2 = straight_first ? c.dc : c.ds;
        double before = exact_volume(b);
        ENTITY_LIST l = list_of({e});
        outcome o = fix_constant_conic(b, l, c.kind, d1, d2, e);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        // The section worked out in the meridian plane: the contacts along the meridians, the
        // apex where their tangents meet, the conic between; the region it cuts off the corner
        // sampled finely, its area and centroid by the shoelace sums.
        gp_XY wa, wb;
        gp_XY a = c.flat.at(c.edge, c.ds, &wa), z = c.curved.at(c.edge, c.dc, &wb);
        double cross = wa ^ wb;
        ASSERT_GT(std::abs(cross), 1e-9) << c.name;
        double s1 = ((a - z) ^ wb) / cross;
        gp_XY apex = a - s1 * wa;
        double weight = std::sin(std::acos(std::clamp(wa * wb, -1.0, 1.0)) / 2);
        const int n = 20000;
        std::vector<gp_XY> ring;
        std::vector<gp_XY> leg = c.flat.trace(c.edge, c.ds, n);
        ring.insert(ring.end(), leg.begin(), leg.end() - 1);
        for (int i = 0; i < n; ++i) {
            double t = double(i) / n, b0 = (1 - t) * (1 - t), b1 = 2 * t * (1 - t) * weight, b2 = t * t;
            ring.push_back((b0 * a + b1 * apex + b2 * z) / (b0 + b1 + b2));
        }
        leg = c.curved.trace(c.edge, c.dc, n);
        ring.insert(ring.end(), leg.rbegin(), leg.rend() - 1);
        double area = 0, moment = 0;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const gp_XY &p = ring[i], &q = ring[(i + 1) % ring.size()];
            double w = p ^ q;
            area += w / 2;
            moment += w * (p.X() + q.X()) / 6;
        }
        double expected = 2 * M_PI * std::abs(moment);
        double change = (exact_volume(b) - before) * c.sign;
        // The change is the difference of the body's volumes, each integrated within about
        // 1e-10 of itself over faces of revolution of a Bezier.
        EXPECT_NEAR(change, expected, std::max(1e-8 * expected, 2e-10 * before)) << c.name;
        std::printf("%s: volume %.9g, section %.9g (area %.6g), error %.2e\n", c.name, change, expected, std::abs(area),
                    change - expected);
        // The round's face: through the contacts' circles, each on its own face at its own
        // set-back (swapped they are not), and through the conic all round.
        Gathered after = gather(b);
        TopoDS_Face round;
        for (int i = 0; i < after.faces.count(); ++i)
            if (marks_of(after.faces[i]).empty()) {
                EXPECT_TRUE(round.IsNull()) << c.name;
                round = TopoDS::Face(kit::shape_of(after.faces[i]));
            }
        ASSERT_FALSE(round.IsNull()) << c.name;
        auto off = [&](const gp_XY& q, double angle) {
            gp_Pnt x(q.X() * std::cos(angle), q.X() * std::sin(angle), q.Y());
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(x).Vertex(), round);
            return d.IsDone() ? d.Value() : 1e9;
        };
        double worst = 0;
        for (int i = 0; i < 12; ++i) {
            double angle = 0.3 + 2 * M_PI * i / 12;
            for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                double b0 = (1 - t) * (1 - t), b1 = 2 * t * (1 - t) * weight, b2 = t * t;
                worst = std::max(worst, off((b0 * a + b1 * apex + b2 * z) / (b0 + b1 + b2), angle));
            }
            if (c.ds != c.dc) {
                EXPECT_GT(off(c.flat.at(c.edge, c.dc), angle), 1e-2) << c.name;
            }
        }
        EXPECT_LT(worst, 1e-7) << c.name;
        for (TopExp_Explorer x(round, TopAbs_EDGE); x.More(); x.Next()) {
            BRepAdaptor_Curve k(TopoDS::Edge(x.Current()));
            if (k.GetType() != GeomAbs_Circle) continue;
            gp_XY at(k.Circle().Radius(), k.Circle().Location().Z());
            EXPECT_LT(std::min((at - a).Modulus(), (at - z).Modulus()), 1e-7) << c.name;
        }
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

TEST_F(Blends, ConicRoundsAlongCylindersHaveTheirSectionAndSetBacks) {
    auto cylinder = [] { return BRepPrimAPI_MakeCylinder(5, 10).Shape(); };
    const double x2 = std::sqrt(21.0);
    struct Case {
        const char* name;
        std::function<TopoDS_Shape()> make;
        double px, py;  // the edge, from z = 0 to 10
        Side one, two;  // the edge's faces
        double sign;    // -1 cut, +1 filled
        double dp, dc;  // set-backs on the faces one and two
        bool ellipse;   // a rotational ellipse, else two sides each constant
    } cases[] = {
        {"half cylinder, right angle",
         [&] { return half_cylinder(); },
         5, 0, {false, -1, 0, 0, 0, 0}, {true, 0, 0, 0, 0, +1}, -1, 2, 1, true},
        {"cylinder cut aslant of its axis, obtuse",
         [&] { return BRepAlgoAPI_Common(cylinder(), BRepPrimAPI_MakeBox(gp_Pnt(-6, -6, -1), 12, 8, 12).Shape()).Shape(); },
         -x2, 2, {false, 1, 0, 0, 0, 0}, {true, 0, 0, 0, 0, +1}, -1, 1, 2.5, false},
        {"boss on a plate, concave",
         [&] { return BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(gp_Pnt(-10, -10, 0), 20, 10, 10).Shape(), cylinder()).Shape(); },
         5, 0, {false, 1, 0, 0, 0, 0}, {true, 0, 0, 0, 0, +1}, +1, 1.5, 1, true},
        {"two cylinders, concave",
         [&] {
             TopoDS_Shape other = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(6, 0, 0), gp::DZ()), 5, 10).Shape();
             return BRepAlgoAPI_Fuse(cylinder(), other).Shape();
         },
         3, 4, {true, 0, 0, 0, 0, +1}, {true, 0, 0, 6, 0, -1}, +1, 1, 1.5, false},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(c.make());
        EDGE* e = edge_between(b, {c.px, c.py, 0}, {c.px, c.py, 10});
        ASSERT_TRUE(e) << c.name;
        Gathered g = gather(b);
        ENTITY_LIST faces;
        ASSERT_TRUE(done(api_get_faces(e, faces)));
        ENTITY* first = g.faces.lookup(faces[0]) < g.faces.lookup(faces[1]) ? faces[0] : faces[1];
        // The section worked out in the plane: contacts, the apex where their tangents meet.
        gp_XY p(c.px, c.py), ca, cb, ta, tb;
        std::vector<gp_XY> la, lb;
        const int n = 20000;
        side_at(c.one, p, c.dp, ca, ta, la, n);
        side_at(c.two, p, c.dc, cb, tb, lb, n);
        // Whether the body's first face of the edge is face one: the contact one lies on it.
        GeomAPI_ProjectPointOnSurf on(gp_Pnt(ca.X(), ca.Y(), 5), BRep_Tool::Surface(TopoDS::Face(kit::shape_of(first))));
        bool one_first = on.NbPoints() > 0 && on.LowerDistance() < 1e-9;
        double d1 = one_first ? c.dp : c.dc, d2 = one_first ? c.dc : c.dp;
        double before = exact_volume(b);
        ENTITY_LIST l = list_of({e});
        var_radius *r = nullptr, *r2 = nullptr;
        if (c.ellipse) r = var_rad_rot_ellipse(d1, d2, d1, d2, 0, 0, 1);
        else {
            r = var_rad_two_ends(d1, d1);
            r2 = var_rad_two_ends(d2, d2);
        }
        ASSERT_TRUE(done(api_set_abh_blends(l, r, r2, nullptr, nullptr, e, e))) << c.name;
        delete r;
        delete r2;
        ASSERT_TRUE(done(api_fix_blends(l))) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        double det = ta.X() * (-tb.Y()) - ta.Y() * (-tb.X());
        gp_XY gap = cb - ca;
        double s = (gap.X() * (-tb.Y()) - gap.Y() * (-tb.X())) / det;
        gp_XY apex = ca + s * ta;  // the tangents meet behind the contacts
        double w = std::sin(std::acos(std::clamp(ta.Dot(tb), -1.0, 1.0)) / 2);
        std::vector<gp_XY> ring(la);
        for (int i = 1; i < n; ++i) ring.push_back(conic_at(ca, apex, cb, w, double(i) / n));
        for (auto it = lb.rbegin(); it != lb.rend(); ++it) ring.push_back(*it);
        double area = 0;
        for (std::size_t i = 0; i < ring.size(); ++i) area += ring[i].Crossed(ring[(i + 1) % ring.size()]);
        area = std::abs(area) / 2;
        EXPECT_NEAR((exact_volume(b) - before) * c.sign, 10 * area, 1e-7 * 10 * area) << c.name;
        std::printf("%s: section area %.9f, volume error %.2e\n", c.name, area,
                    (exact_volume(b) - before) * c.sign - 10 * area);
        // The set-backs: a vertex of the body at each contact on the end face; a cut leaves none
        // at the edge (a filling's ends are faces of their own beside the end faces).
        TopoDS_Shape result = kit::shape_of(b);
        auto nearest = [&](const gp_Pnt& q) {
            double best = 1e9;
            for (TopExp_Explorer x(result, TopAbs_VERTEX); x.More(); x.Next())
                best = std::min(best, BRep_Tool::Pnt(TopoDS::Vertex(x.Current())).Distance(q));
            return best;
        };
        for (double z : {0.0, 10.0}) {
            EXPECT_LT(nearest(gp_Pnt(ca.X(), ca.Y(), z)), 1e-7) << c.name << " contact one";
            EXPECT_LT(nearest(gp_Pnt(cb.X(), cb.Y(), z)), 1e-7) << c.name << " contact two";
            if (c.sign < 0) {
                EXPECT_GT(nearest(gp_Pnt(p.X(), p.Y(), z)), 0.5) << c.name << " edge";
            }
        }
        // The section at stations: points of the conic on the body's faces.
        TopoDS_Compound skin;
        BRep_Builder builder;
        builder.MakeCompound(skin);
        for (TopExp_Explorer x(result, TopAbs_FACE); x.More(); x.Next()) builder.Add(skin, x.Current());
        for (double z : {2.5, 5.0, 7.5})
            for (double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
                gp_XY q = conic_at(ca, apex, cb, w, t);
                BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(gp_Pnt(q.X(), q.Y(), z)).Vertex(), skin);
                ASSERT_TRUE(d.IsDone());
                EXPECT_LT(d.Value(), 1e-7) << c.name << " z " << z << " t " << t;
            }
        api_delent(b);
    }
}

// The inner edge of an L-block (x = 4 and y = 4 meeting at (4, 4), the faces running on along
// +y and +x) whose top is aslant or curved: its filling, run past the top and ended in the
// top's surface, holds over each point of its section (the quarter conic of its set-backs in
// the corner) the height of the top there, the volume the integral of that height over the
// section, by Green's theorem on a fine polygon of it (the loop integral of the height's
// integral in x).
TEST_F(Blends, ConicRoundsOfAConcaveStraightEdgeEndingOnAFaceAslantHaveTheirVolume) {
    struct Case {
        const char* name;
        bool cylinder;          // the top the cylinder about the line y = 4, z = -10 of radius 18, else a plane
        int kind;               // 4 elliptic, 5 two-sided
        double along_x, along_y;  // the set-backs on the faces y = 4 and x = 4
        bool seam = false;        // the cylinder's seam along the top's line y = 4, splitting it at the edge's end
    } cases[] = {
        {"L-block under an inclined top, elliptic", false, 4, 2, 1},
        {"L-block under an inclined top, two-sided", false, 5, 1.2, 2.5},
        {"L-block under a cylindrical top, elliptic", true, 4, 1.5, 2.2},
        {"L-block under a cylindrical top, two-sided", true, 5, 2.4, 0.9},
        {"L-block under a cylindrical top split along its seam, elliptic", true, 4, 1.5, 2.2, true},
        {"L-block under a cylindrical top split along its seam, two-sided", true, 5, 0.9, 2.4, true},
    };
    auto height = [](bool cylinder, double x, double y) {
        return cylinder ? -10 + std::sqrt(18 * 18 - (y - 4) * (y - 4)) : 8 + 0.15 * (x - 4) - 0.2 * (y - 4);
    };
    // The height's integral in x from 0.
    auto height_in_x = [](bool cylinder, double x, double y) {
        return cylinder ? x * (-10 + std::sqrt(18 * 18 - (y - 4) * (y - 4)))
                        : (8 - 0.15 * 4 + 0.2 * 4) * x + 0.15 * x * x / 2 - 0.2 * x * y;
    };
    for (const Case& c : cases) {
        TopoDS_Shape block = prism_over({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, 20);
        TopoDS_Shape under;
        if (c.cylinder)
            under = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-5, 4, -10), gp::DX(), c.seam ? gp::DZ() : gp::DY()), 18, 20)
                        .Shape();
        else {
            gp_Dir n(-0.15, 0.2, 1);
            TopoDS_Face top = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(4, 4, 8), n), -60, 60, -60, 60).Face();
            under = BRepPrimAPI_MakeHalfSpace(top, gp_Pnt(4, 4, -50)).Solid();
        }
        BODY* b = kit::make_registered_body(BRepAlgoAPI_Common(block, under).Shape());
        number_faces(b);
        EDGE* e = edge_between(b, {4, 4, 0}, {4, 4, 8});
        if (!e) e = edge_between(b, {4, 4, 8}, {4, 4, 0});
        ASSERT_TRUE(e) << c.name;
        Gathered g = gather(b);
        const auto [first, second] = faces_in_order(e, g);
        ASSERT_GT(first, 0) << c.name;
        TopoDS_Face first_face = TopoDS::Face(kit::shape_of(g.faces[first - 1]));
        bool x_first = std::abs(BRepAdaptor_Surface(first_face).Plane().Axis().Direction().Y()) > 0.5;
        double s1 = x_first ? c.along_x : c.along_y, s2 = x_first ? c.along_y : c.along_x;
        double before = exact_volume(b);
        ASSERT_TRUE(conic_round_fixed(b, e, c.kind, s1, s2)) << c.name;
        EXPECT_TRUE(valid(b)) << c.name;
        // The section's boundary, counterclockwise: the corner, along x, the conic, back down y.
        const double w = std::sqrt(0.5);
        const gp_XY corner(4, 4), a(4 + c.along_x, 4), z(4, 4 + c.along_y);
        std::vector<gp_XY> ring;
        const int n = 20000;
        for (int i = 0; i < n; ++i) ring.push_back(corner + (a - corner) * (double(i) / n));
        for (int i = 0; i <= n; ++i) {
            double t = double(i) / n, k0 = (1 - t) * (1 - t), k1 = 2 * w * t * (1 - t), k2 = t * t;
            ring.push_back((k0 * a + k1 * corner + k2 * z) / (k0 + k1 + k2));
        }
        for (int i = 1; i < n; ++i) ring.push_back(z + (corner - z) * (double(i) / n));
        double expected = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const gp_XY &p = ring[i], &q = ring[(i + 1) % ring.size()], m = 0.5 * (p + q);
            expected += (q.Y() - p.Y()) *
                        (height_in_x(c.cylinder, p.X(), p.Y()) + 4 * height_in_x(c.cylinder, m.X(), m.Y()) +
                         height_in_x(c.cylinder, q.X(), q.Y())) / 6;
        }
        double added = exact_volume(b) - before;
        EXPECT_NEAR(added, expected, 1e-7 * expected) << c.name;
        std::printf("%s: added %.9g, sections %.9g, error %.2e\n", c.name, added, expected, added - expected);
        // The filling's face, and its ends: faces of their own on the top and on z = 0; every other
        // face keeps its mark.
        TopoDS_Face round;
        int ends = 0;
        auto on_top = [&](const gp_Pnt& q) { return std::abs(q.Z() - height(c.cylinder, q.X(), q.Y())) < 1e-6; };
        Gathered after = gather(b);
        for (int i = 0; i < after.faces.count(); ++i) {
            TopoDS_Face f = TopoDS::Face(kit::shape_of(after.faces[i]));
            if (!marks_of(after.faces[i]).empty()) continue;
            BRepAdaptor_Surface s(f);
            gp_Pnt m = s.Value(0.5 * (s.FirstUParameter() + s.LastUParameter()), 0.5 * (s.FirstVParameter() + s.LastVParameter()));
            if (s.GetType() == GeomAbs_BSplineSurface) {
                EXPECT_TRUE(round.IsNull()) << c.name;
                round = f;
            } else if (on_top(m) || std::abs(m.Z()) < 1e-9)
                ++ends;
            else
                ADD_FAILURE() << c.name << ": face " << i << " lost its mark";
        }
        EXPECT_EQ(ends, 2) << c.name;
        ASSERT_FALSE(round.IsNull()) << c.name;
        // Its edges: the contacts, along z, and its ends, one on the top and one on z = 0.
        int on_ends[2] = {0, 0};
        for (TopExp_Explorer x(round, TopAbs_EDGE); x.More(); x.Next()) {
            BRepAdaptor_Curve edge(TopoDS::Edge(x.Current()));
            bool top = true, bottom = true, contact = true;
            for (int j = 0; j <= 8; ++j) {
                gp_Pnt q = edge.Value(edge.FirstParameter() + (edge.LastParameter() - edge.FirstParameter()) * j / 8);
                top = top && on_top(q);
                bottom = bottom && std::abs(q.Z()) < 1e-6;
                contact = contact && (gp_Pnt2d(q.X(), q.Y()).Distance(gp_Pnt2d(a)) < 1e-6 ||
                                      gp_Pnt2d(q.X(), q.Y()).Distance(gp_Pnt2d(z)) < 1e-6);
            }
            EXPECT_TRUE(top || bottom || contact) << c.name;
            on_ends[0] += bottom;
            on_ends[1] += top;
        }
        EXPECT_EQ(on_ends[0], 1) << c.name;
        EXPECT_EQ(on_ends[1], 1) << c.name;
        // At stations up the edge the conic lies on the filling's face; the set-backs swapped not.
        auto off = [&](const gp_Pnt& q) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), round);
            return d.IsDone() ? d.Value() : 1e9;
        };
        double worst = 0;
        for (int i = 0; i < 12; ++i) {
            double zh = 0.2 + 6.5 * i / 11;
            for (double t : {0.0, 0.3, 0.5, 0.7, 1.0}) {
                gp_XY q = conic_at(a, corner, z, w, t);
                worst = std::max(worst, off(gp_Pnt(q.X(), q.Y(), zh)));
            }
            EXPECT_GT(off(gp_Pnt(4 + c.along_y, 4, zh)), 1e-2) << c.name;
        }
        EXPECT_LT(worst, 1e-6) << c.name;
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

// The half cylinder's edge x = 5 between the wall y = 0 and the cylinder, its section turned:
// worked out by sampling in the plane z = const. The unturned conic runs from the contact on
// the wall (its set-back straight along it) to the one on the circle (its set-back along the
// arc), its apex where their tangents meet, its weight the sine of half their angle; closed
// into its whole ellipse (the complementary arc of the negated weight) as a fine polygon,
// turned by the turn about its centroid from the first face toward the second, then moved up
// until it touches the wall and along x until it touches the circle from inside (by
// bisection). Its contacts are the polygon's lowest and outermost points; the section is the
// region between the corner, the wall, the arc facing the corner and the circle.
struct CylinderSection {
    std::vector<gp_XY> near;     // the arc facing the corner, from the wall to the circle
    gp_XY on_wall, on_cylinder;  // its contacts
    double area = 0;
};

CylinderSection turned_on_half_cylinder(double on_wall, double on_cylinder, double turn_to_second, bool wall_first) {
    const double phi = on_cylinder / 5;
    const gp_XY corner(5, 0), a(5 - on_wall, 0), bb(5 * std::cos(phi), 5 * std::sin(phi)), apex(5 / std::cos(phi), 0);
    const double w = std::sin((M_PI / 2 - phi) / 2);
    auto conic = [&](double weight, double t) {
        double k0 = (1 - t) * (1 - t), k1 = 2 * weight * t * (1 - t), k2 = t * t;
        return (k0 * a + k1 * apex + k2 * bb) / (k0 + k1 + k2);
    };
    const int n = 20000;
    // The unturned point at k in [0, 2n) round the whole ellipse.
    auto unturned = [&](double k) {
        k = std::fmod(std::fmod(k, 2.0 * n) + 2.0 * n, 2.0 * n);
        return k < n ? conic(w, k / n) : conic(-w, (2.0 * n - k) / n);
    };
    double area = 0, cx = 0, cy = 0;
    for (int i = 0; i < 2 * n; ++i) {
        const gp_XY p = unturned(i), q = unturned(i + 1);
        double cross = p.X() * q.Y() - q.X() * p.Y();
        area += cross / 2;
        cx += (p.X() + q.X()) * cross / 6;
        cy += (p.Y() + q.Y()) * cross / 6;
    }
    const gp_XY centroid(cx / area, cy / area);
    // From the first face toward the second: from -x toward +y is clockwise in (x, y).
    const double turn = wall_first ? -turn_to_second : turn_to_second, cs = std::cos(turn), sn = std::sin(turn);
    // The polygon's corners about the centroid, and the point at k turned and moved.
    std::vector<gp_XY> corners;
    for (int i = 0; i < 2 * n; ++i) corners.push_back(unturned(i) - centroid);
    gp_XY shift(0, 0);
    auto placed = [&](const gp_XY& r) { return centroid + shift + gp_XY(cs * r.X() - sn * r.Y(), sn * r.X() + cs * r.Y()); };
    auto at = [&](double k) { return placed(unturned(k) - centroid); };
    // The least of a function round the ellipse: the polygon's, then refined by ternary search.
    auto least = [&](auto value, double& where) {
        size_t best = 0;
        double lowest = value(placed(corners[0]));
        for (int i = 1; i < 2 * n; ++i)
            if (double v = value(placed(corners[i])); v < lowest) {
                lowest = v;
                best = i;
            }
        double lo = best - 1.0, hi = best + 1.0;
        for (int i = 0; i < 200; ++i) {
            double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            (value(at(m1)) < value(at(m2)) ? hi : lo) = (value(at(m1)) < value(at(m2)) ? m2 : m1);
        }
        where = 0.5 * (lo + hi);
        return value(at(where));
    };
    double low_at = 0, out_at = 0;
    shift = gp_XY(0, -least([](const gp_XY& p) { return p.Y(); }, low_at));
    auto outermost = [&](double dx) {
        shift.SetX(dx);
        return -least([](const gp_XY& p) { return -p.Modulus(); }, out_at);
    };
    double lo = -3, hi = 3;
    for (int i = 0; i < 60; ++i) {
        double m = 0.5 * (lo + hi);
        (outermost(m) > 5 ? hi : lo) = m;
    }
    outermost(0.5 * (lo + hi));
    least([](const gp_XY& p) { return p.Y(); }, low_at);
    CylinderSection out;
    out.on_wall = at(low_at);
    out.on_cylinder = at(out_at);
    // The arc between the contacts facing the corner, one way round or the other.
    std::vector<gp_XY> arcs[2];
    double span = std::fmod(std::fmod(out_at - low_at, 2.0 * n) + 2.0 * n, 2.0 * n);
    for (int i = 0; i <= 20000; ++i) {
        arcs[0].push_back(at(low_at + span * i / 20000));
        arcs[1].push_back(at(low_at - (2.0 * n - span) * i / 20000));
    }
    out.near = (arcs[0][arcs[0].size() / 2] - corner).Modulus() < (arcs[1][arcs[1].size() / 2] - corner).Modulus()
                   ? arcs[0]
                   : arcs[1];
    std::vector<gp_XY> ring{corner};
    for (const gp_XY& p : out.near) ring.push_back(p);
    double to = std::atan2(out.on_cylinder.Y(), out.on_cylinder.X());
    for (int i = 1; i < n; ++i) ring.push_back(5 * gp_XY(std::cos(to * (1 - double(i) / n)), std::sin(to * (1 - double(i) / n))));
    for (size_t i = 0; i < ring.size(); ++i) {
        const gp_XY &p = ring[i], &q = ring[(i + 1) % ring.size()];
        out.area += (p.X() * q.Y() - q.X() * p.Y()) / 2;
    }
    out.area = std::abs(out.area);
    return out;
}

// The turn the same all along or changing linearly from the edge's start to its end, or
// unturned with set-backs changing so: each station's section the sampled one of its own turn
// and set-backs, the volume their areas integrated along
// the edge (Simpson's rule over 24 spans, its error a fifteenth of its change from 12).
TEST_F(Blends, ConicRoundsWithATurnedSectionAlongACylinderHaveItsSection) {
    struct Case {
        const char* name;
        double on_wall[2], on_cylinder[2], turn[2];
        bool two_sided = false;  // the law of each side's own set-backs, not the turned ellipse's
    } cases[] = {
        {"turned toward the cylinder", {2, 2}, {1, 1}, {0.3, 0.3}},
        {"turned back", {1.5, 1.5}, {1.2, 1.2}, {-0.4, -0.4}},
        {"equal set-backs turned", {1.5, 1.5}, {1.5, 1.5}, {0.5, 0.5}},
        {"a turn changing toward the cylinder", {2, 2}, {1, 1}, {0.2, 0.5}},
        {"a turn changing back", {1.5, 1.5}, {1.2, 1.2}, {-0.4, -0.1}},
        {"a turn changing through nought", {1.5, 1.5}, {1.5, 1.5}, {0.45, -0.25}},
        {"elliptic set-backs rising unturned", {1, 2}, {0.8, 1.4}, {0, 0}},
        {"two-sided set-backs falling", {2, 1.2}, {1.5, 1}, {0, 0}, true},
    };
    for (const Case& c : cases) {
        BODY* b = kit::make_registered_body(half_cylinder());
        number_faces(b);
        EDGE* e = edge_between(b, {5, 0, 0}, {5, 0, 10});
        if (!e) e = edge_between(b, {5, 0, 10}, {5, 0, 0});
        ASSERT_TRUE(e) << c.name;
        // The law runs from the edge's first vertex.
        const double z0 = BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(e)))).Z();
        auto along = [&](const double (&v)[2], double z) { return v[0] + std::abs(z - z0) / 10 * (v[1] - v[0]); };
        auto turn_at = [&](double z) { return along(c.turn, z); };
        Gathered g = gather(b);
        const auto [first, second] = faces_in_order(e, g);
        ASSERT_GT(first, 0) << c.name;
        bool wall_first = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(g.faces[first - 1]))).GetType() == GeomAbs_Plane;
        const double(&s1)[2] = wall_first ? c.on_wall : c.on_cylinder;
        const double(&s2)[2] = wall_first ? c.on_cylinder : c.on_wall;
        // The sections at z = 10 j / 24, each of its own turn and set-backs (one when they do
        // not change).
        std::map<std::tuple<double, double, double>, CylinderSection> by_law;
        std::vector<const CylinderSection*> at;
        for (int j = 0; j <= 24; ++j) {
            const double z = 10.0 * j / 24;
            const std::tuple<double, double, double> law(turn_at(z), along(c.on_wall, z), along(c.on_cylinder, z));
            auto found = by_law.find(law);
            if (found == by_law.end())
                found = by_law
                            .emplace(law, turned_on_half_cylinder(std::get<1>(law), std::get<2>(law), std::get<0>(law),
                                                                  wall_first))
                            .first;
            at.push_back(&found->second);
        }
        double simpson[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const int spans = k ? 24 : 12, stride = 24 / spans;
            for (int i = 0; i <= spans; ++i)
                simpson[k] += (i == 0 || i == spans ? 1 : i % 2 ? 4 : 2) * at[i * stride]->area;
            simpson[k] *= 10.0 / spans / 3;
        }
        const double sections = simpson[1];
        EXPECT_LT(std::abs(simpson[0] - sections) / 15, 1e-7 * sections) << c.name;
        double before = exact_volume(b);
        std::size_t numbered = g.faces.count();
        ENTITY_LIST l = list_of({e});
        ASSERT_TRUE(done(c.two_sided ? set_laws(l, var_rad_two_ends(s1[0], s1[1]), var_rad_two_ends(s2[0], s2[1]))
                                     : set_laws(l, var_rad_rot_ellipse(s1[0], s2[0], s1[1], s2[1], c.turn[0], c.turn[1], 1))))
            << c.name;
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        ASSERT_TRUE(done(o)) << c.name << ": " << find_err_mess(o.error_number());
        EXPECT_TRUE(valid(b)) << c.name;
        double removed = before - exact_volume(b);
        // Within 2e-6 of itself: the volumes are made within the kit's tolerance of 1e-5.
        EXPECT_NEAR(removed, sections, 2e-6 * removed) << c.name;
        std::printf("%s: removed %.9g, sections %.9g, error %.2e\n", c.name, removed, sections, removed - sections);
        // The round's face: at 12 stations up the edge the turned arc and its contacts on it,
        // the contacts on their own faces, the unturned contact on the wall off it; every other
        // face keeps its mark.
        const auto [round, own, marks, unmarked] = round_and_sides(b, first, second);
        EXPECT_EQ(unmarked, 1u) << c.name;
        EXPECT_EQ(marks, numbered) << c.name;
        ASSERT_FALSE(round.IsNull()) << c.name;
        auto off = [&](const gp_XY& q, double z, const TopoDS_Shape& on) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(gp_Pnt(q.X(), q.Y(), z)).Vertex(), on);
            return d.IsDone() ? d.Value() : 1e9;
        };
        double worst = 0;
        for (int j = 1; j < 24; j += 2) {
            const double z = 10.0 * j / 24;
            const CylinderSection& s = *at[j];
            for (size_t i = 0; i < s.near.size(); i += s.near.size() / 8) worst = std::max(worst, off(s.near[i], z, round));
            worst = std::max({worst, off(s.on_wall, z, round), off(s.on_cylinder, z, round)});
            worst = std::max(worst, off(s.on_wall, z, own[wall_first ? 0 : 1]));
            worst = std::max(worst, off(s.on_cylinder, z, own[wall_first ? 1 : 0]));
            if (std::abs(turn_at(z)) > 0.2) {
                EXPECT_GT(off(gp_XY(5 - along(c.on_wall, z), 0), z, round), 1e-3) << c.name << " at " << z;
            }
            if (turn_at(z) == 0) {
                // Unturned, the contacts lie at the law's own set-backs.
                EXPECT_NEAR(5 - s.on_wall.X(), along(c.on_wall, z), 1e-7) << c.name << " at " << z;
                EXPECT_NEAR(5 * std::atan2(s.on_cylinder.Y(), s.on_cylinder.X()), along(c.on_cylinder, z), 1e-6)
                    << c.name << " at " << z;
            }
            if (j == 11)
                std::printf("%s: at z = %.3f set-backs %.6f on the wall, %.6f on the cylinder\n", c.name, z,
                            5 - s.on_wall.X(), 5 * std::atan2(s.on_cylinder.Y(), s.on_cylinder.X()));
        }
        EXPECT_LT(worst, 2e-5) << c.name;
        std::printf("%s: sections off the turned arcs by %.2e\n", c.name, worst);
        expect_read_back_whole(b, c.name);
        api_delent(b);
    }
}

// The body's edges between a face of the one kind and a face of the other.
ENTITY_LIST edges_between(BODY* b, GeomAbs_SurfaceType one, GeomAbs_SurfaceType other) {
    Gathered g = gather(b);
    ENTITY_LIST out;
    for (int i = 0; i < g.edges.count(); ++i) {
        ENTITY_LIST two;
        if (!api_get_faces(g.edges[i], two).ok() || two.count() != 2) continue;
        GeomAbs_SurfaceType t[2];
        for (int k = 0; k < 2; ++k) t[k] = BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(two[k]))).GetType();
        if ((t[0] == one && t[1] == other) || (t[0] == other && t[1] == one)) out.add(g.edges[i]);
    }
    return out;
}

TEST_F(Blends, ConicRoundsRefusedLeaveTheBodyAsItWas) {
    struct Case {
        const char* name;
        std::function<BODY*()> make;
        std::function<void(BODY*)> set;
        int error;
    } cases[] = {
        {"a set-back past the face", [] { return box(10, 20, 30); },
         [](BODY* b) {
             ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
             ASSERT_TRUE(done(set_laws(l, var_rad_two_ends(25, 25), var_rad_two_ends(1, 1))));
         },
         KIT_BLEND_TWO_SIDED},
        {"two meeting at a vertex", [] { return box(10, 20, 30); },
         [](BODY* b) {
             ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30}), edge_between(b, {0, 0, 0}, {10, 0, 0})});
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(2, 1, 2, 1, 0, 0, 1))));
         },
         KIT_BLEND_ELLIPSE},
        {"an ellipse on one edge of a chain whose next edge takes a chamfer", rounded_corner,
         [](BODY* b) {
             ENTITY_LIST l = list_of({edge_between(b, {0, 0, 10}, {7, 0, 10})});
             ENTITY_LIST k = list_of({edge_between(b, {10, 3, 10}, {10, 10, 10})});
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(1, 0.5, 1, 0.5, 0, 0, 1))));
             ASSERT_TRUE(done(api_set_const_rounds(k, 1)));
             ENTITY_LIST arc = chain_less(l[0], list_of({l[0], k[0]}));
             ASSERT_TRUE(done(api_set_const_chamfers(arc, 0.5, 0.5)));
         },
         KIT_BLEND_APART},
        {"a set-back past a cylinder", [] { return kit::make_registered_body(half_cylinder()); },
         [](BODY* b) {
             ENTITY_LIST l = list_of({edge_between(b, {5, 0, 0}, {5, 0, 10})});
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(16, 16, 16, 16, 0, 0, 1))));
         },
         KIT_BLEND_TWO_SIDED},
        {"a turn changing along a curved edge", [] { return kit::make_registered_body(aslant_cylinder()); },
         [](BODY* b) {
             ENTITY_LIST l = first_ellipse(b);
             ASSERT_EQ(l.count(), 1);
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(2, 1, 2, 1, 0.2, 0.5, 1))));
         },
         KIT_BLEND_ELLIPSE},
        {"a turn changing past its face", [] { return box(10, 20, 30); },
         [](BODY* b) {
             ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(2, 1, 25, 2, 0.2, M_PI / 2, 1))));
         },
         KIT_BLEND_TWO_SIDED},
        {"a turned section past its face", [] { return box(10, 20, 30); },
         [](BODY* b) {
             ENTITY_LIST l = list_of({edge_between(b, {0, 0, 0}, {0, 0, 30})});
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(25, 2, 25, 2, M_PI / 2, M_PI / 2, 1))));
         },
         KIT_BLEND_TWO_SIDED},
        {"a turn changing along a cylinder until its section touches not both faces",
         [] { return kit::make_registered_body(half_cylinder()); },
         [](BODY* b) {
             ENTITY_LIST l = list_of({edge_between(b, {5, 0, 0}, {5, 0, 10})});
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(1, 4, 1, 4, 0.1, 1.4, 1))));
         },
         KIT_BLEND_TWO_SIDED},
        {"a set-back past a curved edge's reach", [] { return kit::make_registered_body(aslant_cylinder()); },
         [](BODY* b) {
             ENTITY_LIST l = first_ellipse(b);
             ASSERT_EQ(l.count(), 1);
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(12, 12, 12, 12, 0, 0, 1))));
         },
         KIT_BLEND_TWO_SIDED},
        {"a set-back past a closed spline profile's faces",
         [] { return kit::make_registered_body(closed_spline_block()); },
         [](BODY* b) {
             EDGE* e = top_spline_edge(b);
             ASSERT_TRUE(e);
             ENTITY_LIST l = list_of({e});
             ASSERT_TRUE(done(set_laws(l, var_rad_two_ends(11, 11), var_rad_two_ends(1, 1))));
         },
         KIT_BLEND_TWO_SIDED},
        {"a turned section past a closed spline profile's faces",
         [] { return kit::make_registered_body(closed_spline_block()); },
         [](BODY* b) {
             EDGE* e = top_spline_edge(b);
             ASSERT_TRUE(e);
             ENTITY_LIST l = list_of({e});
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(1, 11, 1, 11, 0.3, 0.3, 1))));
         },
         KIT_BLEND_TWO_SIDED},
        {"a set-back past an open spline profile's side",
         [] { return kit::make_registered_body(spline_block()); },
         [](BODY* b) {
             EDGE* e = top_spline_edge(b);
             ASSERT_TRUE(e);
             ENTITY_LIST l = list_of({e});
             ASSERT_TRUE(done(set_laws(l, var_rad_two_ends(1, 1), var_rad_two_ends(11, 11))));
         },
         KIT_BLEND_TWO_SIDED},
        {"set-backs changing round a closed curved edge", [] { return kit::make_registered_body(aslant_cylinder()); },
         [](BODY* b) {
             ENTITY_LIST l = first_ellipse(b);
             ASSERT_EQ(l.count(), 1);
             ASSERT_TRUE(done(set_laws(l, var_rad_two_ends(1, 2), var_rad_two_ends(1.5, 1.5))));
         },
         KIT_BLEND_ELLIPSE},
        // The wall leans so that the boss's face ends at its seam above the edge's end, and the
        // body is cut there by the plane y = 0, square to the boss: the round's contact on it
        // runs past that sharp edge before it reaches the wall.
        {"an open curved edge between B-spline faces whose contact runs over a sharp edge before the curved wall",
         [] {
             Aslant half{gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true, 10.4, gp_Ax1(gp_Pnt(0, 10, 0), gp_Dir(0.3, -0.2, 1))};
             TopoDS_Shape beside = BRepPrimAPI_MakeBox(gp_Pnt(-60, 0, -60), 120, 60, 120).Shape();
             return kit::make_registered_body(BRepAlgoAPI_Common(half.make(), beside).Shape());
         },
         [](BODY* b) {
             Aslant half{gp_Dir(0.2, -0.25, 1), 0, 4, true, true, true, 10.4, gp_Ax1(gp_Pnt(0, 10, 0), gp_Dir(0.3, -0.2, 1))};
             bool plane_first = false, cut = false;
             EDGE* e = aslant_edge(b, half, plane_first);
             ASSERT_TRUE(e);
             for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
                 BRepAdaptor_Surface s(TopoDS::Face(x.Current()));
                 cut = cut || (s.GetType() == GeomAbs_Plane && s.Plane().Axis().Direction().IsParallel(gp::DY(), 1e-12) &&
                               std::abs(s.Plane().Location().Y()) < 1e-12);
             }
             ASSERT_TRUE(cut);
             ENTITY_LIST l = list_of({e});
             // 2 to 1 on the plate, 0.8 to 1.5 on the boss.
             var_radius *plate = var_rad_two_ends(2, 1), *boss = var_rad_two_ends(0.8, 1.5);
             ASSERT_TRUE(done(set_laws(l, plane_first ? plate : boss, plane_first ? boss : plate, e, e)));
         },
         KIT_BLEND_TWO_SIDED},
        {"a curved edge and the line meeting it at both ends",
         [] {
             Aslant half{gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true};
             return kit::make_registered_body(half.make());
         },
         [](BODY* b) {
             Aslant half{gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true};
             std::vector<EDGE*> found = aslant_edges(b, half);
             ASSERT_EQ(found.size(), 1u);
             // The wall's top: the line between the half ellipse's ends.
             TopoDS_Edge te = TopoDS::Edge(kit::shape_of(found[0]));
             gp_Pnt p = BRep_Tool::Pnt(TopExp::FirstVertex(te)), q = BRep_Tool::Pnt(TopExp::LastVertex(te));
             ENTITY_LIST l = list_of({found[0]});
             Gathered g = gather(b);
             for (int i = 0; i < g.edges.count(); ++i) {
                 TopoDS_Edge o = TopoDS::Edge(kit::shape_of(g.edges[i]));
                 gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(o)), z = BRep_Tool::Pnt(TopExp::LastVertex(o));
                 bool joins = (a.Distance(q) < 1e-9 && z.Distance(p) < 1e-9) ||
                              (a.Distance(p) < 1e-9 && z.Distance(q) < 1e-9);
                 if (g.edges[i] != found[0] && joins) l.add(g.edges[i]);
             }
             ASSERT_EQ(l.count(), 2);
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(1, 2, 1, 2, 0, 0, 1))));
         },
         KIT_BLEND_ELLIPSE},
        // The kernel's fuse leaves the boss's foot in two edges, split where it crosses the
        // boss's seam: one of them is no closed edge and ends on no face of its own.
        {"one piece of the foot of a boss off the axis of a ball, alone",
         [] {
             return kit::make_registered_body(BRepAlgoAPI_Fuse(BRepPrimAPI_MakeSphere(10).Shape(),
                                                                BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(4, 0, 0), gp::DZ()), 3, 15).Shape())
                                                   .Shape());
         },
         [](BODY* b) {
             ENTITY_LIST pieces = edges_between(b, GeomAbs_Sphere, GeomAbs_Cylinder);
             ASSERT_GT(pieces.count(), 0);
             ENTITY_LIST l = list_of({pieces[0]});
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(1, 1.5, 1, 1.5, 0, 0, 1))));
         },
         KIT_BLEND_ELLIPSE},
        // A free-form branch capped by a ball: the cap is two faces, parted at the ball's seam,
        // and the rim two open edges, each between the branch and a half of the cap.
        {"the rim of a free-form branch capped by a ball, on the cap's two halves",
         [] {
             TopoDS_Shape up = BRepBuilderAPI_NurbsConvert(
                                   BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(4, 0, 0), gp::DZ()), 3, 15).Shape())
                                   .Shape();
             return kit::make_registered_body(BRepAlgoAPI_Common(BRepPrimAPI_MakeSphere(10).Shape(), up).Shape());
         },
         [](BODY* b) {
             ENTITY_LIST l = edges_between(b, GeomAbs_Sphere, GeomAbs_BSplineSurface);
             ASSERT_EQ(l.count(), 2);
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(1, 1.5, 1, 1.5, 0, 0, 1))));
         },
         KIT_BLEND_ELLIPSE},
        // Its contact up the branch exactly on the branch's surface where the round's edge
        // crosses it: the faces split there leave a wire crossing itself.
        {"half a free-form branch's foot on a pipe, equal set-backs",
         [] { return kit::make_registered_body(Tee{0, 5, Tee::pipe, Tee::branch_spline, false, true}.make()); },
         [](BODY* b) {
             ENTITY_LIST l = edges_between(b, GeomAbs_Cylinder, GeomAbs_BSplineSurface);
             ASSERT_EQ(l.count(), 1);
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(1.2, 1.2, 1.2, 1.2, 0, 0, 1))));
         },
         KIT_BLEND_FAILED},
        {"a set-back past an open curved edge's face",
         [] {
             Aslant half{gp_Dir(-0.3, -0.2, 1), 20, 10, false, false, true};
             return kit::make_registered_body(half.make());
         },
         [](BODY* b) {
             ENTITY_LIST l = first_ellipse(b);
             ASSERT_EQ(l.count(), 1);
             ASSERT_TRUE(done(set_laws(l, var_rad_rot_ellipse(2, 12, 2, 12, 0, 0, 1))));
         },
         KIT_BLEND_TWO_SIDED},
    };
    for (const Case& c : cases) {
        BODY* b = c.make();
        number_faces(b);
        c.set(b);
        State before = state_of(b);
        TopoDS_Shape shape_before = kit::shape_of(b);
        ENTITY_LIST whole = list_of({b});
        outcome o = api_fix_blends(whole);
        EXPECT_EQ(o.error_number(), c.error) << c.name;
        EXPECT_STRNE(find_err_mess(o.error_number()), "") << c.name;
        EXPECT_TRUE(state_of(b) == before) << c.name;
        EXPECT_TRUE(kit::shape_of(b).IsEqual(shape_before)) << c.name;
        api_delent(b);
    }
}

}  // namespace
