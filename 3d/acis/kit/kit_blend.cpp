// Blends set on edges as pending marks and fixed by the kernel: the marks and their laws,
// vertex blends, staging sheets, instructions and entity-pair rounds set (the chains, runs and
// laws they take: kit_blend_chain.cpp; the fix: kit_blend_fix.cpp).
//
// Decisions kept here:
// - A pending blend is an attribute of the edge (BLEND_MARK): it follows splits, is copied
//   and saved with the body. A law is kept as radii at fractions of its sequence's length,
//   measured from the sequence's start point.
#include "internal/kit_attrib.h"
#include "internal/kit_blend_steps.h"
#include "internal/kit_conic.h"
#include "internal/kit_pair.h"
#include "internal/kit_spline.h"
#include "kit_query.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Bnd_Box.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepTools_History.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using namespace kit::blend;

namespace kit::blend {

// Records requested blends as BLEND_MARK attributes on edges, vertices and bodies without cutting
// any geometry. The setters check their arguments, then hand a small lambda to set_marks, which
// fills in the kind, sizes and law; rounds between two faces that share no edge go on the body
// instead. Staging groups marked edges under a sheet number, gives that number to a wire, and lets
// api_complete_blends find the edges again by number and pass them to fix_edges. The staging calls
// therefore run in order: marks, sheet, wire, completion. Queries and deletion read the same
// marks, so there is no second table to keep in step.
int BLEND_MARK_TYPE = -1;

}  // namespace kit::blend

namespace {

restore_def* BLEND_MARK_subclasses = nullptr;

// The mark is built empty and without an owner, since restore reads its content from the save data
// afterwards.
ATTRIB* restore_blend() {
    auto* a = new BLEND_MARK();
    a->restore();
    return a;
}

restore_def blend_def(ATTRIB_subclasses, "pending_blend", &BLEND_MARK_TYPE, restore_blend, BLEND_MARK_subclasses);

}  // namespace

namespace kit::blend {

// An entity can carry several marks, and the flag picks which group is searched. With making true,
// vertex and instruction marks are passed over and the first mark of another kind is returned;
// with making false, it is the other way round. Null means that no mark of the chosen group is
// there.
BLEND_MARK* mark_of(const ENTITY* e, bool making) {
    for (ATTRIB* a = find_attrib(e, BLEND_MARK_TYPE); a; a = find_next_attrib(a, BLEND_MARK_TYPE)) {
        auto* m = static_cast<BLEND_MARK*>(a);
        if ((m->kind != Blend::vertex && m->kind != Blend::instruction) == making) return m;
    }
    return nullptr;
}

const TopoDS_Edge& edge_shape(const ENTITY* e) { return TopoDS::Edge(kit::shape_of(e)); }

// Demands live edges of one single body; the first edge decides which. A dead entity, another
// kind, an edge without a body or an empty list gives false. On false, out and body may already
// hold what was gathered before the bad entry, so callers must drop them. Duplicates are kept as
// listed.
bool edges_of(ENTITY_LIST& list, std::vector<EDGE*>& out, BODY*& body) {
    body = nullptr;
    for (int i = 0; i < list.count(); ++i) {
        ENTITY* e = list[i];
        const kit_node* n = kit::live(e, "blend");
        if (!n || n->kind != kit::Kind::edge || !n->body) return false;
        if (body && n->body != body) return false;
        body = n->body;
        out.push_back(static_cast<EDGE*>(e));
    }
    return !out.empty();
}

}  // namespace kit::blend

var_radius* var_rad_fixed_width(double width) { return new var_radius(var_radius::kind::fixed_width, width, width); }

// The order of the six values is a contract with api_set_abh_blends, which reads them by index: 0
// and 2 are the majors, 1 and 3 the minors, 4 and 5 the rotations. The constructor itself gets
// just the two majors. The trailing flag is ignored.
var_radius* var_rad_rot_ellipse(double start_major, double start_minor, double end_major, double end_minor,
                                double start_rot, double end_rot, logical) {
    auto* v = new var_radius(var_radius::kind::rot_ellipse, start_major, end_major);
    const double values[6] = {start_major, start_minor, end_major, end_minor, start_rot, end_rot};
    std::copy(values, values + 6, v->ellipse);
    return v;
}

var_radius* var_rad_two_ends(double start_radius, double end_radius) {
    return new var_radius(var_radius::kind::two_ends, start_radius, end_radius);
}

// The node is tested first, so an entity without one answers 0 before its attributes are searched.
logical kit_has_pending_blend(const EDGE* edge) { return kit_access::node(edge) && mark_of(edge) ? 1 : 0; }

outcome api_set_const_rounds(ENTITY_LIST& edges, double radius, double, double, double, double, double, double,
                             double) {
    // Written as a negated comparison so that NaN is refused along with zero and negative radii.
    // The seven unnamed doubles have no effect.
    if (!(radius > 0)) return kit::fail(KIT_BAD_ARGUMENT, "api_set_const_rounds");
    return set_marks("api_set_const_rounds", edges, [&](BLEND_MARK& m) {
        m.kind = Blend::round;
        m.a = m.b = radius;
    });
}

outcome api_set_const_chamfers(ENTITY_LIST& edges, double first, double second, double, double, double, double,
                               double, double) {
    if (!(first > 0) || !(second >= 0)) return kit::fail(KIT_BAD_ARGUMENT, "api_set_const_chamfers");
    // A zero second set-back stands for a symmetric chamfer: 2 and 0 are stored as a = 2, b = 2. A
    // negative or NaN second value has already been refused above.
    if (second == 0) second = first;
    return set_marks("api_set_const_chamfers", edges, [&](BLEND_MARK& m) {
        m.kind = Blend::chamfer;
        m.a = first;
        m.b = second;
    });
}

namespace {

// Shared by the calls that want a radius running from r0 to r1. A null first means the first
// listed edge; one that is not in the list is an error, because the start of the sequence could
// not be placed from it.
outcome set_linear(const char* name, ENTITY_LIST& list, double r0, double r1, EDGE* first) {
    if (!(r0 > 0) || !(r1 > 0)) return kit::fail(KIT_BAD_ARGUMENT, name);
    std::vector<EDGE*> edges;
    BODY* body = nullptr;
    if (int e = kit::frame_error()) return outcome(e);
    if (!edges_of(list, edges, body) || (first && list.lookup(first) < 0)) return kit::fail(KIT_BAD_ARGUMENT, name);
    if (!first) first = edges.front();
    // Worked out once, before marking, so the marks filled by the lambda carry one common start
    // point and agree on which end has fraction 0.
    gp_Pnt start = sequence_start(body, edges, first);
    return set_marks(name, list, [&](BLEND_MARK& m) {
        m.kind = Blend::law;
        m.a = r0;
        m.b = r1;
        set_start(m, start);
        // For radii 2 and 5 the law becomes (0, 2) and (1, 5), while a and b repeat the end radii.
        m.law = {{0.0, r0}, {1.0, r1}};
    });
}

// Set-backs changing linearly along the sequence: on the first face, on the second.
outcome set_conic(const char* name, ENTITY_LIST& list, std::pair<double, double> d1, std::pair<double, double> d2,
                  EDGE* first, std::pair<double, double> turn = {0, 0}) {
    // Four set-backs are needed, two per face, and each must be above zero; NaN fails the test as
    // well.
    if (!(d1.first > 0) || !(d1.second > 0) || !(d2.first > 0) || !(d2.second > 0)) return kit::fail(KIT_BAD_ARGUMENT, name);
    std::vector<EDGE*> edges;
    BODY* body = nullptr;
    if (int e = kit::frame_error()) return outcome(e);
    if (!edges_of(list, edges, body) || (first && list.lookup(first) < 0)) return kit::fail(KIT_BAD_ARGUMENT, name);
    gp_Pnt start = sequence_start(body, edges, first ? first : edges.front());
    return set_marks(name, list, [&](BLEND_MARK& m) {
        // One nonzero angle is enough to make the blend a turned one. With both at zero it is
        // stored as a plain conic, so an ellipse without rotation and a pair of differing radii
        // end up as the same kind.
        m.kind = turn.first != 0 || turn.second != 0 ? Blend::turned : Blend::conic;
        m.turn[0] = turn.first;
        m.turn[1] = turn.second;
        // Here law holds the set-backs on the first face only, and those on the second face travel
        // in a and b. This differs from set_linear, where a and b repeat the ends of the law, so
        // code reading a mark must look at its kind first.
        m.law = {{0.0, d1.first}, {1.0, d1.second}};
        m.a = d2.first;
        m.b = d2.second;
        set_start(m, start);
    });
}

}  // namespace

// The curve and the last edge are accepted but ignored; the radius law depends on the two radii
// and the first edge alone.
outcome api_set_var_blends(ENTITY_LIST& edges, double start_radius, double end_radius, double, double, bs3_curve,
                           EDGE* first, EDGE*) {
    return set_linear("api_set_var_blends", edges, start_radius, end_radius, first);
}

// Translates each kind of var_radius into a kind of mark. The second radius matters in the
// two_ends case only; the other cases ignore it, as they do the untyped pointer, the curve and the
// last edge.
outcome api_set_abh_blends(ENTITY_LIST& edges, var_radius* radius, var_radius* second, void*, bs3_curve,
                           EDGE* first, EDGE*) {
    const char* name = "api_set_abh_blends";
    if (!radius) return kit::fail(KIT_BAD_ARGUMENT, name);
    switch (radius->law()) {
    case var_radius::kind::rot_ellipse: {
        const double* e = radius->ellipse;
        // Just the two angles are checked here, since any finite value will do for them, zero and
        // negative included. The four axis lengths are checked in set_conic.
        if (!std::isfinite(e[4]) || !std::isfinite(e[5])) return kit::fail(KIT_BAD_ARGUMENT, name);
        return set_conic(name, edges, {e[0], e[2]}, {e[1], e[3]}, first, {e[4], e[5]});
    }
    case var_radius::kind::two_ends:
        if (second && second->law() != var_radius::kind::two_ends) return kit::fail(KIT_BAD_ARGUMENT, name);
        // Equal laws on both sides make an ordinary round, so they fall through to set_linear.
        // With 2 to 3 on the first side and 1 to 3 on the second, the mark is conic: law (0, 2),
        // (1, 3), with a = 1 and b = 3.
        if (second && (second->first() != radius->first() || second->second() != radius->second()))
            return set_conic(name, edges, {radius->first(), radius->second()}, {second->first(), second->second()},
                             first);
        return set_linear(name, edges, radius->first(), radius->second(), first);
    case var_radius::kind::fixed_width:
        if (!(radius->first() > 0)) return kit::fail(KIT_BAD_ARGUMENT, name);
        // The width is the same all along, so neither a law nor a start point is stored.
        return set_marks(name, edges, [&](BLEND_MARK& m) {
            m.kind = Blend::fixed_width;
            m.a = m.b = radius->first();
        });
    case var_radius::kind::linear: return set_linear(name, edges, radius->first(), radius->second(), first);
    case var_radius::kind::functional: {
        // One sample cannot span a sequence, and a radius of zero or less cannot be rolled. That
        // the fractions rise is checked earlier, in var_rad_functional, when the samples are
        // taken.
        if (radius->samples.size() < 2) return kit::fail(KIT_BLEND_BAD_LAW, name);
        for (const auto& [t, r] : radius->samples)
            if (!(r > 0)) return kit::fail(KIT_BLEND_BAD_LAW, name);
        if (int e = kit::frame_error()) return outcome(e);
        std::vector<EDGE*> list;
        BODY* body = nullptr;
        if (!edges_of(edges, list, body) || (first && edges.lookup(first) < 0)) return kit::fail(KIT_BAD_ARGUMENT, name);
        gp_Pnt start = sequence_start(body, list, first ? first : list.front());
        // The samples are copied into the mark, so it does not depend on the var_radius
        // afterwards. Here a and b are the radii of the first and last sample.
        return set_marks(name, edges, [&](BLEND_MARK& m) {
            m.kind = Blend::law;
            m.a = radius->samples.front().second;
            m.b = radius->samples.back().second;
            set_start(m, start);
            m.law = radius->samples;
        });
    }
    }
    // Reached when the law kind matches none of the cases above.
    return kit::fail(KIT_BAD_ARGUMENT, name);
}

// Lists the marked edges connected to the given edge through shared vertices. The given edge need
// not be marked itself: it still seeds the search but is left out of the result, so its marked
// neighbours can come back without it.
outcome api_blend_graph(ENTITY* entity, ENTITY_LIST& list) {
    return kit::guarded("api_blend_graph", [&]() -> outcome {
        const kit_node* n = kit::live(entity, "api_blend_graph");
        if (!n || n->kind != kit::Kind::edge || !n->body) return kit::fail(KIT_BAD_ARGUMENT, "api_blend_graph");
        BODY* body = n->body;
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(kit::data(body).shape, TopAbs_EDGE, edges);
        // Built once so that the flood can step from a vertex to its edges without scanning the
        // body each time. The unique variant lists an edge once per vertex, although the walk over
        // the body meets it through more than one face.
        TopTools_IndexedDataMapOfShapeListOfShape vertex_edges;
        TopExp::MapShapesAndUniqueAncestors(kit::data(body).shape, TopAbs_VERTEX, TopAbs_EDGE, vertex_edges);
        // Flood through shared vertices over marked edges, then list in the body's order.
        std::set<int> reached{edges.FindIndex(n->shape)};
        std::vector<int> todo{edges.FindIndex(n->shape)};
        while (!todo.empty()) {
            int i = todo.back();
            todo.pop_back();
            for (TopExp_Explorer v(edges(i), TopAbs_VERTEX); v.More(); v.Next())
                for (const TopoDS_Shape& o : vertex_edges.FindFromKey(v.Current())) {
                    int j = edges.FindIndex(o);
                    // Index 0 means the edge is not in the body's map. The test on reached is what
                    // ends the flood on closed loops of edges.
                    if (j <= 0 || reached.count(j)) continue;
                    // Entities are looked up with the forward orientation, whichever way the
                    // explorer delivered the edge. An unmarked edge stops the flood here, so
                    // marked edges beyond it are not reached through it.
                    if (!mark_of(kit::entity_of(body, kit::Kind::edge, edges(j).Oriented(TopAbs_FORWARD)))) continue;
                    reached.insert(j);
                    todo.push_back(j);
                }
        }
        // The set is ordered by index: edges reached as 9, 2, 5 are listed as 2, 5, 9.
        for (int i : reached) {
            ENTITY* e = kit::entity_of(body, kit::Kind::edge, edges(i).Oriented(TopAbs_FORWARD));
            if (mark_of(e)) list.add(e);
        }
        return outcome(0);
    });
}

namespace {

// The vertex blend recorded on a vertex, null for none.
BLEND_MARK* vertex_mark(const ENTITY* v) {
    for (ATTRIB* a = find_attrib(v, BLEND_MARK_TYPE); a; a = find_next_attrib(a, BLEND_MARK_TYPE))
        if (static_cast<BLEND_MARK*>(a)->kind == Blend::vertex) return static_cast<BLEND_MARK*>(a);
    return nullptr;
}

// The vertex blends that go with the list's blends: every one of the body when the list holds
// it, else those on the listed vertices and on the ends of the listed edges.
std::vector<BLEND_MARK*> vertex_marks(ENTITY_LIST& list, BODY*& body) {
    TopTools_IndexedMapOfShape vertices;
    body = nullptr;
    for (int i = 0; i < list.count(); ++i) {
        const kit_node* n = kit::live(list[i], "api_delete_blends");
        BODY* b = n ? (n->kind == kit::Kind::body ? static_cast<BODY*>(list[i]) : n->body) : nullptr;
        // Leaving body null is how failure is reported, because an empty result is also a valid
        // answer for a body without vertex blends. An empty list leaves it null too, and
        // api_delete_blends then refuses the call.
        if (!b || (body && b != body) ||
            (n->kind != kit::Kind::body && n->kind != kit::Kind::edge && n->kind != kit::Kind::vertex)) {
            body = nullptr;
            return {};
        }
        body = b;
        // The map compares shapes without regard to orientation, so a vertex shared by several
        // listed edges is held once. A listed vertex maps to itself.
        TopExp::MapShapes(n->kind == kit::Kind::body ? TopoDS_Shape(kit::data(b).shape) : n->shape, TopAbs_VERTEX,
                          vertices);
    }
    std::vector<BLEND_MARK*> out;
    // Walks the attributes of the body rather than those of each vertex. The type is tested before
    // the cast, and the owner before its node is read.
    if (body)
        for (ATTRIB* a : kit::attributes_in_order(body))
            if (a->identity(BLEND_MARK_LEVEL) == BLEND_MARK_TYPE &&
                static_cast<BLEND_MARK*>(a)->kind == Blend::vertex && a->owner() &&
                kit_access::node(a->owner())->kind == kit::Kind::vertex && vertices.Contains(kit::shape_of(a->owner())))
                out.push_back(static_cast<BLEND_MARK*>(a));
    return out;
}

}  // namespace

namespace kit::blend {

// Pair marks belong to the body and not to an edge, so they are returned only when the list is
// exactly that one body. A body listed together with other entities gives an empty result.
std::vector<BLEND_MARK*> pair_marks(ENTITY_LIST& list) {
    std::vector<BLEND_MARK*> out;
    if (list.count() != 1 || !kit_access::node(list[0]) || kit_access::node(list[0])->kind != kit::Kind::body)
        return out;
    for (ATTRIB* a = find_attrib(list[0], BLEND_MARK_TYPE); a; a = find_next_attrib(a, BLEND_MARK_TYPE))
        if (static_cast<BLEND_MARK*>(a)->kind == Blend::pair) out.push_back(static_cast<BLEND_MARK*>(a));
    return out;
}

}  // namespace kit::blend

outcome api_delete_blends(ENTITY_LIST& list) {
    return kit::guarded("api_delete_blends", [&]() -> outcome {
        BODY* body = nullptr;
        // Collected before anything is lost, so that the lookup works on the untouched body. This
        // call also checks the whole list; later steps rely on that when they read nodes without
        // testing them.
        std::vector<BLEND_MARK*> vertex_blends = vertex_marks(list, body);
        if (!body) return kit::fail(KIT_BAD_ARGUMENT, "api_delete_blends");
        // pair_marks returns a finished vector, so losing a mark cannot disturb a walk along the
        // attribute chain.
        for (BLEND_MARK* m : pair_marks(list)) m->lose();
        ENTITY_LIST edge_list;
        // Vertices are filtered out because their marks are already in vertex_blends; marked_edges
        // gets the bodies and edges. A list of vertices alone skips that step.
        for (int i = 0; i < list.count(); ++i)
            if (kit_access::node(list[i])->kind != kit::Kind::vertex) edge_list.add(list[i]);
        std::vector<EDGE*> edges;
        if (edge_list.count()) edges = marked_edges(edge_list, body);
        // An edge may carry more than one mark, so the search is repeated until none is found. It
        // starts again from the edge each time instead of stepping on from a mark just lost.
        for (EDGE* e : edges)
            while (BLEND_MARK* m = mark_of(e)) m->lose();
        for (BLEND_MARK* m : vertex_blends) m->lose();
        return outcome(0);
    });
}

namespace {

// An odd count gives 200 equal steps: on a curve with parameters 0 to 1 the step is 0.005, and
// sample 100 falls exactly on the middle.
constexpr int law_samples = 201;

// Radii at evenly spaced fractions, read off a curve of (fraction, radius).
std::vector<std::pair<double, double>> sample_law(const Handle(Geom2d_Curve)& c) {
    std::vector<std::pair<double, double>> out;
    double a = c->FirstParameter(), b = c->LastParameter();
    for (int k = 0; k < law_samples; ++k) {
        // The steps are even in the curve's parameter, while the fraction stored is the point's
        // own X. The two agree only if X runs evenly along the curve, which is why
        // var_rad_functional checks the order of the fractions afterwards.
        gp_Pnt2d p = c->Value(a + (b - a) * k / (law_samples - 1));
        out.emplace_back(p.X(), p.Y());
    }
    return out;
}

// The law curve through the points; null, the error recorded, when none passes.
bs2_curve interpolated(const Handle(TColgp_HArray1OfPnt2d)& points, const char* where) {
    // The curve is not periodic. The interpolator rejects neighbouring points that lie within the
    // tolerance of each other, so callers make sure beforehand that the fractions rise.
    Geom2dAPI_Interpolate interpolate(points, Standard_False, 1e-9);
    interpolate.Perform();
    if (!interpolate.IsDone()) {
        kit::fail(KIT_BLEND_BAD_LAW, where);
        return nullptr;
    }
    auto* d = new bs2_curve_def{interpolate.Curve(), 0};
    kit::count_curves(1);
    return d;
}

}  // namespace

// Turns a law curve into a table of samples. The var_radius keeps just the table and not the
// curve, so the caller may let go of the curve afterwards.
var_radius* var_rad_functional(bs2_curve law) {
    return kit::guarded_value<var_radius*>("var_rad_functional", nullptr, [&]() -> var_radius* {
        if (!law || law->curve.IsNull()) {
            kit::fail(KIT_BAD_ARGUMENT, "var_rad_functional");
            return nullptr;
        }
        std::vector<std::pair<double, double>> s = sample_law(law->curve);
        // Two samples with the same fraction would give one place two radii, and a falling
        // fraction would double back along the sequence. The negated comparison catches NaN too.
        for (std::size_t k = 1; k < s.size(); ++k)
            if (!(s[k].first > s[k - 1].first)) {
                kit::fail(KIT_BLEND_BAD_LAW, "var_rad_functional");
                return nullptr;
            }
        auto* v = new var_radius(var_radius::kind::functional, s.front().second, s.back().second);
        v->samples = std::move(s);
        return v;
    });
}

// Builds a law through given radii at given places on the sequence curve. Each place is projected
// onto the curve and becomes its arc length from the start divided by the total: on a straight
// curve of length 10, a position 2.5 along with radius 3 gives the law point (0.25, 3).
bs2_curve rad_fcn_from_positions(bs3_curve sequence, int count, const position positions[], const double radii[]) {
    return kit::guarded_value<bs2_curve>("rad_fcn_from_positions", nullptr, [&]() -> bs2_curve {
        if (!sequence || count < 2 || !positions || !radii) {
            kit::fail(KIT_BAD_ARGUMENT, "rad_fcn_from_positions");
            return nullptr;
        }
        GeomAdaptor_Curve c(sequence->curve);
        double total = GCPnts_AbscissaPoint::Length(c);
        std::vector<std::pair<double, double>> at;
        for (int i = 0; i < count; ++i) {
            GeomAPI_ProjectPointOnCurve project(kit::to_pnt(positions[i]), sequence->curve);
            // A position for which the projection finds no point is refused rather than moved to
            // an end of the curve.
            if (project.NbPoints() == 0) {
                kit::fail(KIT_BAD_ARGUMENT, "rad_fcn_from_positions");
                return nullptr;
            }
            double u = project.LowerDistanceParameter();
            at.emplace_back(GCPnts_AbscissaPoint::Length(c, c.FirstParameter(), u) / total, radii[i]);
        }
        // Positions may be given in any order. Sorting the pairs keeps each radius with its own
        // fraction, which sorting the fractions alone would lose.
        std::sort(at.begin(), at.end());
        Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, count);
        for (int i = 0; i < count; ++i) {
            // Measured in fractions, not lengths: on a curve of length 10 this refuses positions
            // closer than 1e-8. It also covers the same position given twice, even with equal
            // radii.
            if (i > 0 && at[i].first - at[i - 1].first < 1e-9) {
                kit::fail(KIT_BLEND_BAD_LAW, "rad_fcn_from_positions");
                return nullptr;
            }
            points->SetValue(i + 1, gp_Pnt2d(at[i].first, at[i].second));
        }
        return interpolated(points, "rad_fcn_from_positions");
    });
}

// Reads a drawn curve as a graph: X is rescaled to fractions from 0 to 1, Y is taken as the radius
// unscaled, and Z is ignored. A curve from x = 10 to x = 30 passing through (15, 2) gives radius 2
// at fraction (15 - 10) / 20 = 0.25.
bs2_curve rad_fcn_from_bs3_curve(bs3_curve drawn) {
    return kit::guarded_value<bs2_curve>("rad_fcn_from_bs3_curve", nullptr, [&]() -> bs2_curve {
        if (!drawn || drawn->curve.IsNull()) {
            kit::fail(KIT_BAD_ARGUMENT, "rad_fcn_from_bs3_curve");
            return nullptr;
        }
        const Handle(Geom_BSplineCurve)& c = drawn->curve;
        double a = c->FirstParameter(), b = c->LastParameter();
        // A graph over x: x strictly monotone along the curve.
        std::vector<gp_Pnt> p;
        for (int k = 0; k < law_samples; ++k) p.push_back(c->Value(a + (b - a) * k / (law_samples - 1)));
        double x0 = p.front().X(), x1 = p.back().X();
        // If both ends have the same X the sign is -1, and the test below must then fail
        // somewhere, since X cannot fall at every step and return to its start. The division by
        // the X range further down is therefore never by zero.
        double sign = x1 > x0 ? 1 : -1;
        for (std::size_t k = 1; k < p.size(); ++k)
            if (!((p[k].X() - p[k - 1].X()) * sign > 0)) {
                kit::fail(KIT_BLEND_BAD_LAW, "rad_fcn_from_bs3_curve");
                return nullptr;
            }
        Handle(TColgp_HArray1OfPnt2d) points = new TColgp_HArray1OfPnt2d(1, law_samples);
        for (int k = 0; k < law_samples; ++k) {
            // A curve drawn from right to left is read backwards, so the fractions still rise and
            // the direction of drawing does not change the law.
            const gp_Pnt& q = sign > 0 ? p[k] : p[law_samples - 1 - k];
            points->SetValue(k + 1, gp_Pnt2d((q.X() - std::min(x0, x1)) / std::abs(x1 - x0), q.Y()));
        }
        return interpolated(points, "rad_fcn_from_bs3_curve");
    });
}

namespace {

// A vertex or edge of a body given, alive.
bool of_body(const ENTITY* e, BODY* body, kit::Kind kind) {
    const kit_node* n = kit::live(e, "blend");
    // A null body accepts an entity of any body, but the entity must still belong to one.
    return n && n->kind == kind && n->body && (!body || n->body == body);
}

// The staging sheets and wires of a body: attributes on the body, numbered.
int STAGE_TYPE = -1;

restore_def* STAGE_subclasses = nullptr;

// A handle given back to the caller between the staging steps. It holds no geometry: the number
// ties it to the marks with the same sheet value, and the flag tells a wire from a sheet, so a
// sheet and its wires share one number.
class BLEND_STAGE : public ATTRIB {
  public:
    BLEND_STAGE(ENTITY* owner, int sheet, bool wire) : ATTRIB(owner), sheet(sheet), wire(wire) {}
    const char* type_name() const override { return "blend_stage"; }
    // Answers with its own type at level 0 and at its own depth, which is the same as that of
    // BLEND_MARK. Negative levels step up to the base class, so -1 asks ATTRIB for level 0; levels
    // deeper than its own give -1.
    int identity(int level) const override {
        if (level == 0 || level == BLEND_MARK_LEVEL) return STAGE_TYPE;
        if (level < 0) return ATTRIB::identity(level + 1);
        return level > BLEND_MARK_LEVEL ? -1 : ATTRIB::identity(level);
    }
    ATTRIB* make_copy() const override { return new BLEND_STAGE(nullptr, sheet, wire); }
    // The order written here, number first and then the flag as 0 or 1, must match restore
    // exactly.
    void save(ENTITY_LIST& list) const override {
        save_begin();
        write_id_level("blend_stage", BLEND_MARK_LEVEL);
        ATTRIB::save_common(list);
        write_int(sheet);
        write_int(wire ? 1 : 0);
        save_end(list);
    }
    void restore() {
        ATTRIB::restore_common();
        sheet = read_int();
        wire = read_int() != 0;
    }
    int sheet;
    bool wire;

  protected:
    // Being protected, it keeps outside code from deleting a stage directly; stages are removed
    // through lose.
    ~BLEND_STAGE() override { check_destroy(); }
};

ATTRIB* restore_stage() {
    auto* a = new BLEND_STAGE(nullptr, 0, false);
    a->restore();
    return a;
}

// The name must stay the same as the one save writes, since the two together tie saved data to
// restore_stage.
restore_def stage_def(ATTRIB_subclasses, "blend_stage", &STAGE_TYPE, restore_stage, STAGE_subclasses);

// Compares the caller's pointer with the stages actually on the body and casts only a match. An
// entity of another type, a stage of another body or a wire given for a sheet thus yields null.
BLEND_STAGE* stage(const ENTITY* e, BODY* body, bool wire) {
    if (!e) return nullptr;
    for (ATTRIB* a = find_attrib(body, STAGE_TYPE); a; a = find_next_attrib(a, STAGE_TYPE))
        if (a == e && static_cast<BLEND_STAGE*>(a)->wire == wire) return static_cast<BLEND_STAGE*>(a);
    return nullptr;
}

}  // namespace

outcome api_set_vblend_auto(VERTEX* vertex, double, int, int) {
    return kit::guarded("api_set_vblend_auto", [&]() -> outcome {
        if (!of_body(vertex, nullptr, kit::Kind::vertex)) return kit::fail(KIT_BAD_ARGUMENT, "api_set_vblend_auto");
        kit::attrib_list(vertex, true);
        // Calling this again on the same vertex adds nothing, so a vertex gets no second vertex
        // mark from here. The numeric arguments are ignored.
        if (!vertex_mark(vertex)) (new BLEND_MARK(vertex))->kind = Blend::vertex;
        return outcome(0);
    });
}

// Puts a set of marked edges of one body under a new sheet number. Vertices may be in the list but
// are just checked for belonging to the same body; at least one edge is needed, and an edge
// without a mark is an error.
outcome api_make_blend_sheet(ENTITY_LIST& entities, ENTITY*& sheet) {
    sheet = nullptr;
    return kit::guarded("api_make_blend_sheet", [&]() -> outcome {
        BODY* body = nullptr;
        std::vector<EDGE*> edges;
        for (int i = 0; i < entities.count(); ++i) {
            ENTITY* e = entities[i];
            const kit_node* n = kit::live(e, "api_make_blend_sheet");
            if (!n || !n->body || (body && n->body != body)) return kit::fail(KIT_BAD_ARGUMENT, "api_make_blend_sheet");
            body = n->body;
            if (n->kind == kit::Kind::edge) {
                if (!mark_of(e)) return kit::fail(KIT_NO_PENDING_BLEND, "api_make_blend_sheet");
                edges.push_back(static_cast<EDGE*>(e));
            } else if (n->kind != kit::Kind::vertex)
                return kit::fail(KIT_BAD_ARGUMENT, "api_make_blend_sheet");
        }
        if (edges.empty()) return kit::fail(KIT_NO_PENDING_BLEND, "api_make_blend_sheet");
        // One above the highest number in use, starting from 1. With sheets 1 and 3 present the
        // next is 4, so a gap is not filled and a new sheet cannot pick up marks numbered for an
        // existing one.
        int number = 1;
        for (ATTRIB* a = find_attrib(body, STAGE_TYPE); a; a = find_next_attrib(a, STAGE_TYPE))
            number = std::max(number, static_cast<BLEND_STAGE*>(a)->sheet + 1);
        kit::attrib_list(body, true);
        if (kit::fault_point("kit.blend.sheet")) return outcome(KIT_INJECTED_FAULT);
        std::set<const void*> in;
        // The underlying shape is compared by address, so the direction in which an edge is used
        // plays no part.
        for (EDGE* e : edges) in.insert(edge_shape(e).TShape().get());
        const TopoDS_Shape& shape = kit::data(body).shape;
        for (EDGE* e : edges) {
            BLEND_MARK* m = mark_of(e);
            // A mark has room for one sheet number, so putting an edge on a second sheet takes it
            // off the first.
            m->sheet = number;
            m->own_chain = false;
            // True when the chain through this edge contains at least one edge outside the list.
            // If the chain is A, B, C and the list holds A and B, both get true; with C listed as
            // well, all three get false.
            for (const Step& s : chain_of(shape, edge_shape(e))) m->own_chain = m->own_chain || !in.count(s.edge.TShape().get());
        }
        sheet = new BLEND_STAGE(body, number, false);
        return outcome(0);
    });
}

outcome api_make_blend_wire(ENTITY* sheet, BODY* body, ENTITY*& wire) {
    wire = nullptr;
    return kit::guarded("api_make_blend_wire", [&]() -> outcome {
        // An error already recorded in the frame takes precedence; the general code is used only
        // if there is none.
        if (!kit::live(body, "api_make_blend_wire")) return outcome(kit::frame_error() ? kit::frame_error() : KIT_BAD_ARGUMENT);
        BLEND_STAGE* s = stage(sheet, body, false);
        if (!s) return kit::fail(KIT_BAD_ARGUMENT, "api_make_blend_wire");
        wire = new BLEND_STAGE(body, s->sheet, true);
        return outcome(0);
    });
}

outcome api_complete_blends(ENTITY* wire, ENTITY* sheet, BODY* body) {
    const char* name = "api_complete_blends";
    return kit::guarded(name, [&]() -> outcome {
        if (!kit::live(body, name)) return outcome(kit::frame_error() ? kit::frame_error() : KIT_BAD_ARGUMENT);
        BLEND_STAGE* s = stage(sheet, body, false);
        BLEND_STAGE* w = stage(wire, body, true);
        // A wire belongs to the sheet whose number it took, so a wire made from another sheet of
        // the same body is refused.
        if (!s || !w || w->sheet != s->sheet) return kit::fail(KIT_BAD_ARGUMENT, name);
        // The sheet's edges, found again through the marks that followed them.
        std::vector<EDGE*> edges;
        TopTools_IndexedMapOfShape all;
        TopExp::MapShapes(kit::data(body).shape, TopAbs_EDGE, all);
        for (int i = 1; i <= all.Extent(); ++i) {
            ENTITY* e = kit::entity_of(body, kit::Kind::edge, all(i).Oriented(TopAbs_FORWARD));
            if (BLEND_MARK* m = mark_of(e); m && m->sheet == s->sheet) edges.push_back(static_cast<EDGE*>(e));
        }
        // The stages are lost only after the fix succeeds. On failure the call returns first, and
        // it does not remove the sheet or the wire.
        outcome o = fix_edges(name, body, edges, true);
        if (!o.ok()) return o;
        w->lose();
        s->lose();
        return outcome(0);
    });
}

namespace {

// A rolling-ball round between faces that share no edge: its path is found now and the round
// left pending on the body, its faces known by where the ball touches them.
outcome set_pair(BODY* body, ENTITY* first, ENTITY* second, int convexity, const position& help, double radius) {
    const char* name = "api_set_ee_cr_blend";
    kit::PairSpine spine;
    const TopoDS_Shape& shape = kit::data(body).shape;
    // The path is found before the body is given a mark, so a pair with no path for the ball fails
    // without leaving one behind.
    if (int err = kit::pair_spine(shape, kit::shape_of(first), kit::shape_of(second), convexity, kit::to_pnt(help),
                                  radius, spine))
        return kit::fail(err, name);
    kit::attrib_list(body, true);
    if (kit::fault_point("kit.blend.set_pair")) return outcome(KIT_INJECTED_FAULT);
    auto* m = new BLEND_MARK(body);
    m->kind = Blend::pair;
    m->a = radius;
    // For a pair mark b holds the convexity, 1 or 2, and not a second radius, while start holds
    // the help point and not the start of a sequence.
    m->b = convexity;
    gp_Pnt p = kit::to_pnt(help);
    m->start[0] = p.X();
    m->start[1] = p.Y();
    m->start[2] = p.Z();
    const ENTITY* e[2] = {first, second};
    for (int k = 0; k < 2; ++k) {
        // The code is 2 for a face and 1 for an edge, and is kept beside the touch point on that
        // same entity.
        m->kinds[k] = kit_access::node(e[k])->kind == kit::Kind::face ? 2 : 1;
        m->at[k][0] = spine.touch[k].X();
        m->at[k][1] = spine.touch[k].Y();
        m->at[k][2] = spine.touch[k].Z();
        m->found_of[k] = kit::shape_of(e[k]);
    }
    m->found = spine;
    // Assigning the spine copies just the handle to its curve. The explicit copy gives the mark a
    // curve of its own, which later changes to the other one cannot reach.
    m->found.curve = Handle(Geom_Curve)::DownCast(spine.curve->Copy());
    // Keeps the shape the path was computed on beside the path, so that the two can be matched up
    // later.
    m->found_on = shape;
    return outcome(0);
}

bool share_edge(const ENTITY* first, const ENTITY* second) {
    TopTools_IndexedMapOfShape a, b;
    TopExp::MapShapes(kit::shape_of(first), TopAbs_EDGE, a);
    TopExp::MapShapes(kit::shape_of(second), TopAbs_EDGE, b);
    // The maps ignore orientation, so an edge that two faces use in opposite directions counts as
    // shared. When one argument is itself an edge its map holds that edge, which is how an edge of
    // the given face is recognised.
    for (int i = 1; i <= a.Extent(); ++i)
        if (b.Contains(a(i))) return true;
    return false;
}

// Chooses between two ways to make the round. Two faces with a common edge get a constant round on
// one of those edges; two faces without one, or a pair that includes an edge, go to set_pair.
outcome pair_round(BODY* body, ENTITY* first, ENTITY* second, int convexity, const position& help, double radius) {
    const char* name = "api_set_ee_cr_blend";
    {
        auto entity = [&](const ENTITY* e) {
            return of_body(e, body, kit::Kind::face) || of_body(e, body, kit::Kind::edge);
        };
        if (!entity(first) || !entity(second) || first == second || (convexity != 1 && convexity != 2) ||
            !(radius > 0))
            return kit::fail(KIT_BLEND_NO_PAIR, name);
        bool edges = of_body(first, body, kit::Kind::edge) || of_body(second, body, kit::Kind::edge);
        // An edge of the face itself leaves no room for a ball between them.
        if (edges && share_edge(first, second)) return kit::fail(KIT_BLEND_NO_PAIR, name);
        if (edges || !share_edge(first, second)) return set_pair(body, first, second, convexity, help, radius);
        TopTools_IndexedMapOfShape a, b;
        TopExp::MapShapes(kit::shape_of(first), TopAbs_EDGE, a);
        TopExp::MapShapes(kit::shape_of(second), TopAbs_EDGE, b);
        EDGE* best = nullptr;
        double nearest = 0;
        gp_Pnt p = kit::to_pnt(help);
        for (int i = 1; i <= a.Extent(); ++i) {
            // Degenerated edges have no curve in space to round or to measure from, so they are
            // skipped.
            if (!b.Contains(a(i)) || BRep_Tool::Degenerated(TopoDS::Edge(a(i)))) continue;
            auto* e = static_cast<EDGE*>(kit::entity_of(body, kit::Kind::edge, a(i).Oriented(TopAbs_FORWARD)));
            BRepAdaptor_Curve c(TopoDS::Edge(a(i).Oriented(TopAbs_FORWARD)));
            bl_ed_convexity cx = BL_CONVEXITY_UNSET;
            // Convexity is sampled once, at the middle of the edge's parameter range, and that one
            // answer stands for the whole edge.
            outcome o = api_edge_convexity_param(e, 0.5 * (e->start_param() + e->end_param()), cx);
            if (!o.ok()) return o;
            if (int(cx) != convexity) continue;
            double fa = 0, la = 0;
            GeomAPI_ProjectPointOnCurve project(p, BRep_Tool::Curve(TopoDS::Edge(a(i)), fa, la));
            // If the projection finds no point, the distance to the start of the edge is used
            // instead, so the edge stays in the running. With distances 4, 1.5 and 1.5 the second
            // edge wins, because a tie keeps the earlier one.
            double d = project.NbPoints() ? project.LowerDistance() : p.Distance(c.Value(c.FirstParameter()));
            if (!best || d < nearest) {
                best = e;
                nearest = d;
            }
        }
        if (!best) return kit::fail(KIT_BLEND_NO_PAIR, name);
        ENTITY_LIST l;
        l.add(best);
        return api_set_const_rounds(l, radius);
    }
}

}  // namespace

outcome api_set_ee_cr_blend(BODY* body, ENTITY* first, ENTITY* second, int convexity, const position& help,
                            double radius) {
    return kit::guarded("api_set_ee_cr_blend", [&]() -> outcome {
        // A frame of its own: a query failing on the way stops the call.
        api_bb_begin();
        outcome made(0);
        // Each api_bb_begin needs its api_bb_end, including when an exception passes through. The
        // frame is closed with a failure and the exception then goes on to the surrounding guard.
        try {
            made = pair_round(body, first, second, convexity, help, radius);
        } catch (...) {
            api_bb_end(outcome(KIT_KERNEL_FAILURE));
            throw;
        }
        return api_bb_end(made);
    });
}

outcome api_set_inst_blend(BODY* body, ENTITY* entity, int transition, const position*) {
    const char* name = "api_set_inst_blend";
    return kit::guarded(name, [&]() -> outcome {
        if (!(of_body(entity, body, kit::Kind::edge) || of_body(entity, body, kit::Kind::vertex)) || transition < 1 ||
            transition > 3)
            return kit::fail(KIT_BAD_ARGUMENT, name);
        kit::attrib_list(entity, true);
        BLEND_MARK* m = nullptr;
        // An existing instruction is reused, so a second call replaces the transition instead of
        // adding another mark. Other marks on the entity are left as they are.
        for (ATTRIB* x = find_attrib(entity, BLEND_MARK_TYPE); x; x = find_next_attrib(x, BLEND_MARK_TYPE))
            if (static_cast<BLEND_MARK*>(x)->kind == Blend::instruction) m = static_cast<BLEND_MARK*>(x);
        if (!m) m = new BLEND_MARK(entity);
        m->kind = Blend::instruction;
        m->transition = transition;
        return outcome(0);
    });
}

// Returns 0 for no instruction, which cannot be mistaken for a real one because api_set_inst_blend
// accepts just 1 to 3.
int kit_blend_instruction(const ENTITY* entity) {
    if (!kit_access::node(entity)) return 0;
    for (ATTRIB* x = find_attrib(entity, BLEND_MARK_TYPE); x; x = find_next_attrib(x, BLEND_MARK_TYPE))
        if (static_cast<BLEND_MARK*>(x)->kind == Blend::instruction) return static_cast<BLEND_MARK*>(x)->transition;
    return 0;
}
