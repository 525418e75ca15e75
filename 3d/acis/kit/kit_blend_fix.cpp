// Blends fixed: the pending blends of the listed edges made by the kernel's fillet and chamfer and
// the conic rounds, the results joined and checked, the body and its marks kept on failure.
//
// Decisions kept here:
// - Fixing makes the rounds in one fillet, then the chamfers in one chamfer on its result,
//   then the conic rounds on that; the result must pass the kernel's check. Only then the body
//   takes it, attributes carried, and the fixed marks go. A failure leaves the body and every
//   mark as they were.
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
#include <Geom_BSplineCurve.hxx>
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
#include <memory>
#include <set>
#include <vector>

using namespace kit::blend;

namespace {

// The images in what two results a and b of the shape were joined into of a sub-shape of
// either (b's when from_b).
using JoinedImages = std::function<TopTools_ListOfShape(const TopoDS_Shape&, bool from_b)>;

// The history of the join (made) of two results a and b of the shape, each with its history
// from the shape: each sub-shape of the shape gone to its images through either.
Handle(BRepTools_History) joined_history(const TopoDS_Shape& shape, const TopoDS_Shape& a,
                                         const Handle(BRepTools_History)& ha, const TopoDS_Shape& b,
                                         const Handle(BRepTools_History)& hb, const TopoDS_Shape& made,
                                         const JoinedImages& images_of) {
    Handle(BRepTools_History) out = new BRepTools_History();
    TopTools_IndexedMapOfShape result, inputs, in_a, in_b;
    TopExp::MapShapes(made, result);
    TopExp::MapShapes(a, in_a);
    TopExp::MapShapes(b, in_b);
    for (TopAbs_ShapeEnum type : {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_FACE, TopAbs_SOLID}) TopExp::MapShapes(shape, type, inputs);
    for (int i = 1; i <= inputs.Extent(); ++i) {
        const TopoDS_Shape& s = inputs(i);
        if (result.Contains(s)) continue;
        TopTools_IndexedMapOfShape images;
        auto through = [&](const TopoDS_Shape& c, bool from_b) {
            if (result.Contains(c)) images.Add(c);
            else
                for (const TopoDS_Shape& image : images_of(c, from_b))
                    if (result.Contains(image)) images.Add(image);
        };
        if (in_a.Contains(s)) through(s, false);
        else
            for (const TopoDS_Shape& c : ha->Modified(s)) through(c, false);
        if (in_b.Contains(s)) through(s, true);
        else
            for (const TopoDS_Shape& c : hb->Modified(s)) through(c, true);
        for (int k = 1; k <= images.Extent(); ++k) out->AddModified(s, images(k));
        if (images.IsEmpty()) out->Remove(s);
    }
    return out;
}

// The solids of a shape.
int solids_in(const TopoDS_Shape& s) {
    int n = 0;
    for (TopExp_Explorer x(s, TopAbs_SOLID); x.More(); x.Next()) ++n;
    return n;
}

// How many edges of the join of a and b split a face needlessly: edges between two faces on
// one surface that come from one face of a or b on that surface, the other result holding
// them apart only by a face on another surface or none. Beside a round's tangent contact its
// face lies within the kernel's tolerance of the face it leaves; the Boolean joining it with
// the other result's uncut face there takes slivers off that face as pieces of both faces.
int needless_splits(const TopoDS_Shape& a, const TopoDS_Shape& b, const JoinedImages& images_of,
                    const TopoDS_Shape& joined) {
    TopTools_IndexedMapOfShape faces, own[2];
    TopExp::MapShapes(joined, TopAbs_FACE, faces);
    // Of each face of the join, the face of a and of b it came from (0 if none).
    std::vector<int> from[2] = {std::vector<int>(faces.Extent() + 1, 0), std::vector<int>(faces.Extent() + 1, 0)};
    for (int side = 0; side < 2; ++side) {
        TopExp::MapShapes(side ? b : a, TopAbs_FACE, own[side]);
        for (int i = 1; i <= own[side].Extent(); ++i) {
            if (int k = faces.FindIndex(own[side](i))) from[side][k] = i;
            for (const TopoDS_Shape& image : images_of(own[side](i), side == 1))
                if (int k = faces.FindIndex(image)) from[side][k] = i;
        }
    }
    auto same_surface = [](const TopoDS_Shape& f1, const TopoDS_Shape& f2) {
        TopLoc_Location l1, l2;
        return BRep_Tool::Surface(TopoDS::Face(f1), l1) == BRep_Tool::Surface(TopoDS::Face(f2), l2) && l1.IsEqual(l2);
    };
    auto on_own = [&](int side, int k) { return from[side][k] && same_surface(faces(k), own[side](from[side][k])); };
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
    TopExp::MapShapesAndUniqueAncestors(joined, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    int n = 0;
    for (int i = 1; i <= edge_faces.Extent(); ++i) {
        const TopTools_ListOfShape& two = edge_faces(i);
        if (two.Extent() != 2 || two.First().IsSame(two.Last()) || !same_surface(two.First(), two.Last())) continue;
        const int k1 = faces.FindIndex(two.First()), k2 = faces.FindIndex(two.Last());
        bool needless = false;
        for (int side = 0; side < 2 && !needless; ++side)
            needless = from[side][k1] == from[side][k2] && on_own(side, k1) &&
                       (!on_own(1 - side, k1) || !on_own(1 - side, k2) || from[1 - side][k1] == from[1 - side][k2]);
        n += needless;
    }
    return n;
}

// Two results a and b of the shape, each made apart from it, joined into what both keep:
// their common, or where the kernel's Boolean loses its way on them (coincident faces it
// cannot intersect, a result left empty) or splits a face needlessly, a cut of either by what
// the other took from the shape (of two that each take from the shape only). A join is taken
// only when it holds the shape's solids and its volume lies between what neither takes (or
// above nought, of results that add to the shape) and the smaller of the two, within 1e-4 of
// the shape's. A clean common is taken at once. Else the cuts are made: beside a round's
// tangent contact on a free-form face a cut may keep or take a sliver along the contact, which
// splits no face and passes the bounds. A clean first cut whose volume agrees with the
// common's (within 1e-9 of the shape's) is taken; else the other is made too, and of three
// sound joins the one whose volume lies between the others' is right, a join off it by more
// than that dropped. Of those left, the first that splits no face needlessly, else the first;
// false when none is taken.
bool join_results(const TopoDS_Shape& shape, const TopoDS_Shape& a, const Handle(BRepTools_History)& ha,
                  const TopoDS_Shape& b, const Handle(BRepTools_History)& hb, TopoDS_Shape& joined,
                  Handle(BRepTools_History)& history) {
    const double vs = kit::volume(shape), va = kit::volume(a), vb = kit::volume(b), slack = 1e-4 * std::abs(vs);
    const int solids = solids_in(shape);
    const bool within = va <= vs + slack && vb <= vs + slack;
    auto sound = [&](const TopoDS_Shape& made) {
        if (made.IsNull() || solids_in(made) != solids) return false;
        double v = kit::volume(made);
        return v <= std::min(va, vb) + slack && (within ? v >= va + vb - vs - slack : v > slack);
    };
    struct Join {
        TopoDS_Shape made;
        JoinedImages images;
        bool clean;
    };
    std::vector<Join> joins;
    auto take = [&](const Join& j) {
        joined = j.made;
        history = joined_history(shape, a, ha, b, hb, joined, j.images);
        return true;
    };
    BRepAlgoAPI_Common common;
    {
        TopTools_ListOfShape first, second;
        first.Append(a);
        second.Append(b);
        common.SetArguments(first);
        common.SetTools(second);
        common.Build();
        if (common.IsDone() && !common.HasErrors() && sound(common.Shape())) {
            JoinedImages images = [&](const TopoDS_Shape& c, bool) { return common.Modified(c); };
            joins.push_back({common.Shape(), images, needless_splits(a, b, images, common.Shape()) == 0});
            if (joins.back().clean) return take(joins.back());
        }
    }
    // The one cut by what the other took away: the shape less the other.
    std::unique_ptr<BRepAlgoAPI_Cut> taken[2], cut[2];
    TopTools_IndexedMapOfShape present[2];
    const double near = 1e-9 * std::abs(vs);
    double v[3];
    for (bool cut_b : {false, true}) {
        if (!within) break;
        // A clean cut whose volume agrees with the common's is taken without the other.
        if (cut_b && joins.size() == 2 && joins[1].clean) {
            v[0] = kit::close_volume(joins[0].made);
            v[1] = kit::close_volume(joins[1].made);
            if (std::abs(v[0] - v[1]) <= near) return take(joins[1]);
        }
        const TopoDS_Shape &kept = cut_b ? b : a, &other = cut_b ? a : b;
        auto& t = taken[cut_b];
        t = std::make_unique<BRepAlgoAPI_Cut>(shape, other);
        if (!t->IsDone() || t->HasErrors()) continue;
        auto& c = cut[cut_b];
        c = std::make_unique<BRepAlgoAPI_Cut>(kept, t->Shape());
        if (!c->IsDone() || c->HasErrors() || !sound(c->Shape())) continue;
        TopExp::MapShapes(c->Shape(), present[cut_b]);
        JoinedImages images = [&, cut_b, t = t.get(), c = c.get()](const TopoDS_Shape& x, bool from_b) {
            if (from_b == cut_b) return c->Modified(x);
            // The other's sub-shapes come through the piece it took, then the cut.
            TopTools_ListOfShape out, via = t->Modified(x);
            via.Append(x);
            for (const TopoDS_Shape& y : via) {
                if (present[cut_b].Contains(y)) out.Append(y);
                for (const TopoDS_Shape& z : c->Modified(y)) out.Append(z);
            }
            return out;
        };
        joins.push_back({c->Shape(), images, needless_splits(a, b, images, c->Shape()) == 0});
    }
    if (joins.empty()) return false;
    if (joins.size() == 3) {
        for (int i = 0; i < 3; ++i) v[i] = kit::close_volume(joins[i].made);
        const double middle = std::max(std::min(v[0], v[1]), std::min(std::max(v[0], v[1]), v[2]));
        std::vector<Join> kept;
        for (int i = 0; i < 3; ++i)
            if (std::abs(v[i] - middle) <= near) kept.push_back(joins[i]);
        joins = kept;
    }
    for (const Join& j : joins)
        if (j.clean) return take(j);
    return take(joins.front());
}

// A law the fix leaves on some edges of a chain, narrowed to what it is there: each stretch of
// its span between the edges the fix takes carries the law's part over it alone, from the
// stretch's own start, so that a later fix gives it the radii it has in the whole span.
struct Narrowed {
    EDGE* edge;
    Law law;
    double a, b;
    gp_Pnt start;
};

std::vector<Narrowed> narrowed_laws(BODY* body, const TopoDS_Shape& shape, const std::vector<EDGE*>& edges) {
    std::vector<Narrowed> out;
    each_chain(shape, edges, [&](const std::vector<Step>& chain, const std::vector<bool>& taken) {
        const std::size_t n = chain.size();
        const bool closed = chain_closes(chain);
        const std::vector<double> at = chain_lengths(chain);
        auto mark = [&](std::size_t j) { return mark_of(kit::entity_of(body, kit::Kind::edge, chain[j].edge)); };
        std::vector<const BLEND_MARK*> done;
        for (std::size_t j = 0; j < n; ++j) {
            const BLEND_MARK* m = taken[j] ? mark(j) : nullptr;
            if (!m || m->kind != Blend::law ||
                std::any_of(done.begin(), done.end(), [&](const BLEND_MARK* d) { return same_blend(*d, *m); }))
                continue;
            done.push_back(m);
            const Span span = law_span(body, chain, at, closed, *m);
            const BLEND_MARK& law = *m;
            std::vector<std::size_t> stretch;
            auto close = [&]() {
                if (stretch.empty()) return;
                // The stretch's place in the law, from its end nearer the law's start.
                double from = span.before[stretch.front()] / span.length;
                double to = (span.before[stretch.back()] + at[stretch.back() + 1] - at[stretch.back()]) / span.length;
                if (span.reversed) std::tie(from, to) = std::pair(1 - to, 1 - from);
                Law part{{0.0, law_at(law, from)}};
                for (const auto& [t, r] : law.law) {
                    double u = (t - from) / (to - from);
                    if (u > 1e-12 && u < 1 - 1e-12) part.emplace_back(u, r);
                }
                part.emplace_back(1.0, law_at(law, to));
                gp_Pnt p = span.reversed ? step_end(chain[stretch.back()]) : step_start(chain[stretch.front()]);
                for (std::size_t k : stretch)
                    out.push_back(Narrowed{static_cast<EDGE*>(kit::entity_of(body, kit::Kind::edge, chain[k].edge)),
                                           part, part.front().second, part.back().second, p});
                stretch.clear();
            };
            for (std::size_t k : span.order) {
                if (taken[k]) close();
                else stretch.push_back(k);
            }
            close();
        }
        return true;
    });
    return out;
}

// Of the curves the splitting leaves in a face, a wire of edges that lie in it without
// bounding it (internal), or of edges there and back that are no seam of it (a slit), bounds
// nothing.
bool bounds_nothing(const TopoDS_Wire& wire, const TopoDS_Face& face) {
    std::vector<TopoDS_Shape> forward, reversed;
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
        TopAbs_Orientation o = it.Value().Orientation();
        if (o != TopAbs_FORWARD && o != TopAbs_REVERSED) continue;
        if (BRep_Tool::IsClosed(TopoDS::Edge(it.Value()), face)) return false;
        (o == TopAbs_FORWARD ? forward : reversed).push_back(it.Value());
    }
    if (forward.size() != reversed.size()) return false;
    for (const TopoDS_Shape& f : forward)
        if (std::none_of(reversed.begin(), reversed.end(), [&](const TopoDS_Shape& r) { return r.IsSame(f); }))
            return false;
    return true;
}

// The faces of the result without the wires that bound nothing, the history carried on.
TopoDS_Shape without_strays(const TopoDS_Shape& result, Handle(BRepTools_History)& history) {
    Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape();
    bool any = false;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(result, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Face& face = TopoDS::Face(faces(i));
        std::vector<TopoDS_Shape> kept;
        bool stray = false;
        for (TopoDS_Iterator it(face); it.More(); it.Next()) {
            bool drop = it.Value().ShapeType() == TopAbs_WIRE && bounds_nothing(TopoDS::Wire(it.Value()), face);
            stray = stray || drop;
            if (!drop) kept.push_back(it.Value());
        }
        if (!stray) continue;
        TopoDS_Shape clean = face.EmptyCopied();
        BRep_Builder builder;
        for (const TopoDS_Shape& w : kept) builder.Add(clean, w);
        reshape->Replace(face, clean);
        any = true;
    }
    if (!any) return result;
    TopoDS_Shape clean = reshape->Apply(result);
    if (history.IsNull()) history = reshape->History();
    else history->Merge(reshape->History());
    return clean;
}

}  // namespace

namespace kit::blend {

outcome fix_edges(const char* name, BODY* body, const std::vector<EDGE*>& edges, bool sheet) {
        if (edges.empty()) return kit::fail(KIT_NO_PENDING_BLEND, name);
        const TopoDS_Compound& shape = kit::data(body).shape;
        const bool from_sheet = sheet;  // a sheet's fix leaves no other blend of its chains pending
        if (sheet) {
            bool unmarked = false;
            for (EDGE* e : edges) {
                sheet = sheet && !mark_of(e)->own_chain;
                for (const Step& s : chain_of(shape, edge_shape(e)))
                    unmarked = unmarked || !mark_of(kit::entity_of(body, kit::Kind::edge, s.edge));
            }
            sheet = sheet && unmarked;
        }
        std::vector<EDGE*> rounds, chamfers, conics;
        for (EDGE* e : edges) {
            Blend k = mark_of(e)->kind;
            bool conic = k == Blend::conic || k == Blend::turned;
            (k == Blend::chamfer ? chamfers : conic ? conics : rounds).push_back(e);
        }
        std::set<const void*> round_set, all_set;
        for (EDGE* e : rounds) round_set.insert(edge_shape(e).TShape().get());
        for (EDGE* e : edges) all_set.insert(edge_shape(e).TShape().get());
        TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
        TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edge_faces);
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(shape, TopAbs_FACE, faces);
        for (EDGE* e : edges)
            if (edge_faces.FindFromKey(edge_shape(e)).Extent() != 2) return kit::fail(KIT_BLEND_BAD_EDGE, name);
        // Runs of chains whose other edges carry no blend: each run its own blends, cut from
        // the body at once.
        TopoDS_Shape part;
        Handle(BRepTools_History) part_history;
        std::vector<Run> runs;
        bool whole = false;
        // Kernel rounds sharing a chain with conic rounds: the rounds' runs cut from the body
        // between their section planes, each conic round made on the body stopping in those
        // planes, and the body keeps what both keep; where the two sections meet at a smooth
        // vertex, a step closed by a cap in the section plane.
        std::set<const void*> conic_set;
        for (EDGE* e : conics) conic_set.insert(edge_shape(e).TShape().get());
        bool shared = false;
        for (EDGE* e : conics)
            for (const Step& s : chain_of(shape, edge_shape(e))) shared = shared || round_set.count(s.edge.TShape().get());
        if (shared) {
            if (sheet || !chamfers.empty() || !runs_of(body, shape, rounds, runs, whole, conic_set) || whole)
                return kit::fail(KIT_BLEND_APART, name);
            if (int err = partial_rounds(body, shape, edge_faces, runs, part, part_history)) return kit::fail(err, name);
            rounds.clear();
        } else if (!sheet && conics.empty() &&
                   (chamfer_apart(body, shape, chamfers, all_set) || chamfer_meets_round(shape, chamfers, rounds))) {
            // A chamfer on part of a chain, sharing it with kernel rounds or ending where one
            // does: each run of one chamfer or of rounds made on its own, cut between its section
            // planes; where two runs' sections meet at a smooth vertex, a step closed by a cap in
            // the section plane.
            // Blends the fix leaves on the chains of chamfers stay pending as they are.
            std::set<const void*> left;
            for (EDGE* e : chamfers)
                for (const Step& s : chain_of(shape, edge_shape(e)))
                    if (!from_sheet && !all_set.count(s.edge.TShape().get()) &&
                        mark_of(kit::entity_of(body, kit::Kind::edge, s.edge)))
                        left.insert(s.edge.TShape().get());
            if (!kind_runs(body, shape, edges, runs, left)) return kit::fail(KIT_BLEND_APART, name);
            if (int err = partial_rounds(body, shape, edge_faces, runs, part, part_history)) return kit::fail(err, name);
            rounds.clear();
            chamfers.clear();
        } else if (!sheet && chamfers.empty() && conics.empty() && runs_of(body, shape, edges, runs, whole) && !whole) {
            // One edge alone of each run, each with a constant round, a fixed width or a linear
            // radius, is made of conic sections; a law or a fixed width on anything but one
            // straight edge is one round, and so is each run where one of them lies on a curved
            // edge.
            bool sections = true;
            for (const Run& r : runs) {
                auto* e = static_cast<EDGE*>(kit::entity_of(body, kit::Kind::edge, r.chain[r.first].edge));
                Blend k = mark_of(e)->kind;
                bool curved = BRepAdaptor_Curve(edge_shape(e)).GetType() != GeomAbs_Line;
                sections = sections && r.count == 1 && alone_blend(body, shape, e) &&
                           !(curved && (k == Blend::law || k == Blend::fixed_width));
            }
            const BLEND_MARK& m = *mark_of(edges.front());
            bool one = m.kind == Blend::law || m.kind == Blend::fixed_width;
            for (EDGE* e : edges) one = one && same_blend(*mark_of(e), m);
            bool line = edges.size() == 1 && BRepAdaptor_Curve(edge_shape(edges.front())).GetType() == GeomAbs_Line;
            if (!sections || (one && !line)) {
                if (int err = partial_rounds(body, shape, edge_faces, runs, part, part_history))
                    return kit::fail(err, name);
                rounds.clear();
            }
        }
        // A constant round of one edge of a chain is made of conic sections.
        std::set<EDGE*> alone;
        bool refused = false;
        for (EDGE* e : rounds)
            for (const Step& s : chain_of(shape, edge_shape(e)))
                if (!round_set.count(s.edge.TShape().get())) {
                    bool unmarked = !mark_of(kit::entity_of(body, kit::Kind::edge, s.edge));
                    if (sheet && unmarked) continue;
                    // A law or a fixed width on a curved edge is the kernel's round, as in a run.
                    Blend k = mark_of(e)->kind;
                    bool curved = BRepAdaptor_Curve(edge_shape(e)).GetType() != GeomAbs_Line;
                    if (!alone_blend(body, shape, e) || (curved && (k == Blend::law || k == Blend::fixed_width)))
                        refused = true;
                    alone.insert(e);
                }
        if (refused) {
            // Part of a law, or a law or a fixed width on a curved edge, whose chain's other edges
            // carry other blends the fix leaves: the runs route, those blends left pending as
            // they are.
            std::set<const void*> left;
            for (EDGE* e : rounds)
                for (const Step& s : chain_of(shape, edge_shape(e)))
                    if (!all_set.count(s.edge.TShape().get()) && mark_of(kit::entity_of(body, kit::Kind::edge, s.edge)))
                        left.insert(s.edge.TShape().get());
            if (from_sheet || !chamfers.empty() || !conics.empty() || !runs_of(body, shape, rounds, runs, whole, left) ||
                whole)
                return kit::fail(KIT_BLEND_PARTIAL_CHAIN, name);
            if (int err = partial_rounds(body, shape, edge_faces, runs, part, part_history)) return kit::fail(err, name);
            rounds.clear();
            alone.clear();
        }
        if (!alone.empty()) {
            rounds.erase(std::remove_if(rounds.begin(), rounds.end(), [&](EDGE* e) { return alone.count(e) > 0; }),
                         rounds.end());
            conics.insert(conics.end(), alone.begin(), alone.end());
        }

        // Conic rounds are made on the other blends' result where none of those reaches their
        // ends. Elliptic and two-sided rounds, and rounds of one edge of a chain alone, whose
        // ends the others reach are made on the body apart from them, and the body keeps what
        // both results keep (beside); a round whose chain runs along a conic round's edge is
        // refused.
        bool beside = shared;
        // Conic rounds sharing a chain are made in groups of their own, each on the body apart
        // from the others, and the body keeps what all keep: where two meet at a smooth vertex,
        // a step closed by a cap in the section plane.
        std::vector<std::size_t> group(conics.size(), 0);
        std::size_t groups = conics.empty() ? 0 : 1;
        std::set<const void*> conic_edges;
        for (EDGE* e : conics) conic_edges.insert(edge_shape(e).TShape().get());
        {
            std::vector<std::set<const void*>> chains;
            for (EDGE* e : conics) {
                chains.emplace_back();
                for (const Step& s : chain_of(shape, edge_shape(e))) chains.back().insert(s.edge.TShape().get());
            }
            // But neighbours whose sections agree at their shared vertex (elliptic or two-sided,
            // the same constant set-backs on the same side) share a group, their pieces meeting
            // edge to edge there.
            // So do neighbours of one law changing over an open chain or over open runs of a
            // closed one (its set-backs or its turn): each takes its part of it, each run a
            // group of its own.
            auto constant = [&](std::size_t i) {
                const BLEND_MARK& m = *mark_of(conics[i]);
                bool flat = !m.law.empty();
                for (const auto& [t, d] : m.law) flat = flat && d == m.law.front().second;
                return m.kind == Blend::conic && !alone.count(conics[i]) && flat && m.a == m.b;
            };
            auto one_law = [&](std::size_t i, std::size_t j) {
                const BLEND_MARK &m = *mark_of(conics[i]), &n = *mark_of(conics[j]);
                return (m.kind == Blend::conic || m.kind == Blend::turned) && !alone.count(conics[i]) &&
                       !alone.count(conics[j]) && same_blend(m, n) &&
                       (!chain_closes(chain_of(shape, edge_shape(conics[i]))) ||
                        open_runs_of_closed(body, chain_of(shape, edge_shape(conics[i])), m));
            };
            auto agree = [&](std::size_t i, std::size_t j) {
                const BLEND_MARK &m = *mark_of(conics[i]), &n = *mark_of(conics[j]);
                if (!one_law(i, j) &&
                    (!constant(i) || !constant(j) || m.a != n.a || m.law.front().second != n.law.front().second))
                    return false;
                const TopoDS_Edge &ei = edge_shape(conics[i]), &ej = edge_shape(conics[j]);
                bool meet = false;
                for (TopExp_Explorer x(ei, TopAbs_VERTEX); x.More(); x.Next())
                    for (TopExp_Explorer y(ej, TopAbs_VERTEX); y.More(); y.Next())
                        meet = meet || x.Current().IsSame(y.Current());
                if (!meet || !chains[i].count(ej.TShape().get())) return false;
                // The same side: their first faces the same, or neither one the other's.
                TopoDS_Shape fi = run_first_face(shape, ei, edge_faces, faces, conic_edges);
                TopoDS_Shape fj = run_first_face(shape, ej, edge_faces, faces, conic_edges);
                auto has = [&](const TopoDS_Edge& e, const TopoDS_Shape& f) {
                    for (const TopoDS_Shape& g : edge_faces.FindFromKey(e))
                        if (g.IsSame(f)) return true;
                    return false;
                };
                return fi.IsSame(fj) || (!has(ej, fi) && !has(ei, fj));
            };
            std::vector<std::size_t> run(conics.size());
            for (std::size_t i = 0; i < run.size(); ++i) run[i] = i;
            std::function<std::size_t(std::size_t)> root = [&](std::size_t i) {
                return run[i] == i ? i : run[i] = root(run[i]);
            };
            for (std::size_t i = 0; i < conics.size(); ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if (agree(i, j)) run[root(i)] = root(j);
            for (std::size_t i = 0; i < conics.size(); ++i) {
                std::size_t same = i;
                for (std::size_t j = 0; j < i && same == i; ++j)
                    if (root(j) == root(i)) same = j;
                if (same != i) {
                    group[i] = group[same];
                    continue;
                }
                std::set<std::size_t> taken;
                for (std::size_t j = 0; j < i; ++j)
                    if (chains[i].count(edge_shape(conics[j]).TShape().get())) taken.insert(group[j]);
                while (taken.count(group[i])) ++group[i];
                groups = std::max(groups, group[i] + 1);
            }
        }
        if (groups > 1) beside = true;
        if (!conics.empty() && (!rounds.empty() || !chamfers.empty())) {
            TopTools_IndexedMapOfShape ends, own;
            bool sections = true;
            for (EDGE* e : conics) {
                TopExp::MapShapes(edge_shape(e), TopAbs_VERTEX, ends);
                own.Add(edge_shape(e));
                sections = sections && (mark_of(e)->kind == Blend::conic || mark_of(e)->kind == Blend::turned || alone.count(e) > 0);
            }
            auto reaches = [&](const TopoDS_Shape& edge) {
                for (TopExp_Explorer x(edge, TopAbs_VERTEX); x.More(); x.Next())
                    if (ends.Contains(x.Current())) return true;
                return false;
            };
            for (EDGE* e : rounds)
                for (const Step& s : chain_of(shape, edge_shape(e))) {
                    if (own.Contains(s.edge) || (reaches(s.edge) && !sections)) return kit::fail(KIT_BLEND_APART, name);
                    beside = beside || reaches(s.edge);
                }
            for (EDGE* e : chamfers) {
                if (reaches(edge_shape(e)) && !sections) return kit::fail(KIT_BLEND_APART, name);
                beside = beside || reaches(edge_shape(e));
            }
        }
        TopoDS_Shape result = shape;
        std::unique_ptr<BRepFilletAPI_MakeFillet> fillet;
        Handle(BRepTools_History) history = new BRepTools_History();
        TopTools_ListOfShape args;
        args.Append(shape);
        if (!part.IsNull()) {
            result = part;
            history = part_history;
        }
        if (!rounds.empty()) {
            fillet = std::make_unique<BRepFilletAPI_MakeFillet>(shape);
            std::vector<const BLEND_MARK*> heads;  // the first mark of each contour
            std::set<int> mixed;                   // contours whose edges carry different blends
            for (EDGE* e : rounds) {
                const TopoDS_Edge& te = edge_shape(e);
                const BLEND_MARK& m = *mark_of(e);
                if (int ic = fillet->Contour(te)) {
                    const BLEND_MARK& head = *heads[ic - 1];
                    if (same_blend(head, m)) continue;
                    mixed.insert(ic);
                    continue;
                }
                heads.push_back(&m);
                if (m.kind == Blend::round) fillet->Add(m.a, te);
                else fillet->Add(te);
            }
            for (int ic = 1; ic <= static_cast<int>(heads.size()); ++ic) {
                const BLEND_MARK& m = *heads[ic - 1];
                if (mixed.count(ic)) {
                    Law law = chain_law(body, shape, edge_faces, *fillet, ic);
                    if (law.empty()) return kit::fail(KIT_BLEND_BAD_EDGE, name);
                    set_contour_law(*fillet, ic, law);
                    continue;
                }
                if (m.kind == Blend::round) continue;
                if (m.kind == Blend::fixed_width) {
                    Law law = fixed_width_law(shape, edge_faces, *fillet, ic, m.a);
                    if (law.empty()) return kit::fail(KIT_BLEND_BAD_EDGE, name);
                    set_contour_law(*fillet, ic, [&](double t) { return law_value(law, t); });
                    continue;
                }
                // The law along the contour, from the contour's own first vertex.
                gp_Pnt p0(m.start[0], m.start[1], m.start[2]);
                bool reversed = BRep_Tool::Pnt(fillet->FirstVertex(ic)).Distance(p0) > 1e-6 &&
                                BRep_Tool::Pnt(fillet->LastVertex(ic)).Distance(p0) <= 1e-6;
                // A closed contour whose law ends at another radius than it starts would jump
                // at that vertex: no round has it.
                if (fillet->FirstVertex(ic).IsSame(fillet->LastVertex(ic)) &&
                    std::abs(law_at(m, 0) - law_at(m, 1)) > 1e-9 * std::max(law_at(m, 0), law_at(m, 1)))
                    return kit::fail(KIT_BLEND_FAILED, name);
                Law law = corrected_law(shape, edge_faces, *fillet, ic,
                                        [&](double t) { return law_at(m, reversed ? 1 - t : t); });
                set_contour_law(*fillet, ic, law);
            }
            fillet->Build();
            if (!fillet->IsDone()) return kit::fail(KIT_BLEND_FAILED, name);
            result = fillet->Shape();
            history = kit::history_of(args, *fillet);
        }
        if (!chamfers.empty()) {
            TopTools_IndexedMapOfShape present;
            TopExp::MapShapes(result, present);
            BRepFilletAPI_MakeChamfer chamfer(result);
            for (EDGE* e : chamfers) {
                const BLEND_MARK& m = *mark_of(e);
                const TopoDS_Edge& te = edge_shape(e);
                // The first distance on the edge's first face in the body's face order.
                TopoDS_Shape best = first_face(te, edge_faces, faces);
                TopoDS_Shape ie = image_in(te, present, fillet.get());
                TopoDS_Shape iface = image_in(best, present, fillet.get());
                if (ie.IsNull() || iface.IsNull()) return kit::fail(KIT_BLEND_FAILED, name);
                chamfer.Add(m.a, m.b, TopoDS::Edge(ie), TopoDS::Face(iface));
            }
            chamfer.Build();
            if (!chamfer.IsDone()) return kit::fail(KIT_BLEND_FAILED, name);
            TopTools_ListOfShape step;
            step.Append(result);
            Handle(BRepTools_History) h = kit::history_of(step, chamfer);
            if (fillet) history->Merge(h);
            else history = h;
            result = chamfer.Shape();
        }
        if (!conics.empty()) {
            // Made on the other blends' result, or beside them on the body: each edge and face
            // found again there.
            const TopoDS_Shape base = beside ? TopoDS_Shape(shape) : result;
            TopTools_IndexedMapOfShape present;
            TopExp::MapShapes(base, present);
            auto again = [&](const TopoDS_Shape& s) -> TopoDS_Shape {
                if (present.Contains(s)) return s;
                if (base.IsSame(shape)) return TopoDS_Shape();
                for (const TopoDS_Shape& i : history->Modified(s))
                    if (present.Contains(i)) return i;
                return TopoDS_Shape();
            };
            std::vector<kit::ConicRound> made;
            for (EDGE* e : conics) {
                const BLEND_MARK& m = *mark_of(e);
                kit::ConicRound r;
                r.edge = TopoDS::Edge(edge_shape(e).Oriented(TopAbs_FORWARD));
                r.first = TopoDS::Face(run_first_face(shape, r.edge, edge_faces, faces, conic_edges));
                TopoDS_Vertex ends[2] = {TopExp::FirstVertex(r.edge), TopExp::LastVertex(r.edge)};
                bool blended_on = false;  // a neighbour in the chain blended too
                for (const Step& s : chain_of(shape, r.edge)) {
                    if (s.edge.IsSame(r.edge)) continue;
                    // A sequence of several conic edges; kernel rounds beside it are made apart.
                    bool conic = m.kind == Blend::conic || m.kind == Blend::turned;
                    if (conic && !round_set.count(s.edge.TShape().get()) && !conic_edges.count(s.edge.TShape().get()) &&
                        mark_of(kit::entity_of(body, kit::Kind::edge, s.edge)))
                        return kit::fail(KIT_BLEND_ELLIPSE, name);
                    for (int k = 0; k < 2; ++k)
                        for (TopExp_Explorer x(s.edge, TopAbs_VERTEX); x.More(); x.Next())
                            if (x.Current().IsSame(ends[k])) {
                                r.stop[k] = true;
                                blended_on = blended_on || mark_of(kit::entity_of(body, kit::Kind::edge, s.edge));
                            }
                }
                // A constant round of a circle between coaxial faces meeting at one angle all
                // along, its chain's other edges carrying no blend: the circular section of the
                // radius, by its equal set-backs.
                const bool circular = m.kind == Blend::round && !blended_on &&
                                      BRepAdaptor_Curve(r.edge).GetType() != GeomAbs_Line;
                if (m.kind == Blend::round && !circular) {
                    r.radius = m.a;
                } else if (circular || m.kind == Blend::fixed_width || m.kind == Blend::law) {
                    // Between planes along a straight edge, or coaxial faces along a circle: the
                    // faces' angle the same all along.
                    BRepAdaptor_Curve c(r.edge);
                    double u = 0.5 * (c.FirstParameter() + c.LastParameter());
                    const TopTools_ListOfShape& two = edge_faces.FindFromKey(edge_shape(e));
                    double phi = face_normal(TopoDS::Face(two.First()), r.edge, u)
                                     .Angle(face_normal(TopoDS::Face(two.Last()), r.edge, u));
                    if (!(std::sin(phi / 2) > 1e-6)) return kit::fail(KIT_BLEND_BAD_EDGE, name);
                    if (circular) r.d1[0] = r.d1[1] = r.d2[0] = r.d2[1] = m.a / std::tan((M_PI - phi) / 2);
                    else if (m.kind == Blend::fixed_width) r.radius = m.a / (2 * std::sin(phi / 2));
                    else {
                        // A radius changing linearly: circular sections whose set-backs change so.
                        gp_Pnt p0(m.start[0], m.start[1], m.start[2]);
                        bool reversed = BRep_Tool::Pnt(ends[0]).Distance(p0) > 1e-6;
                        for (int k = 0; k < 2; ++k) {
                            double t = (k == 1) != reversed ? 1 : 0;
                            r.d1[k] = r.d2[k] = law_at(m, t) / std::tan((M_PI - phi) / 2);
                        }
                    }
                } else {
                    // The law runs over the chain's edges that carry it, by arc length from its
                    // start: the edge takes its part, the fractions at its vertices.
                    const std::vector<Step> chain = chain_of(shape, r.edge);
                    const std::vector<double> at = chain_lengths(chain);
                    const Span span = law_span(body, chain, at, chain_closes(chain), m);
                    std::size_t j = 0;
                    while (j < chain.size() && !chain[j].edge.IsSame(r.edge)) ++j;
                    gp_Pnt p0(m.start[0], m.start[1], m.start[2]);
                    // An edge alone, or a law from neither end of its edges: from its own start.
                    bool whole = j < chain.size() && span.order.size() > 1 && span.length > 0 &&
                                 (step_start(chain[span.order.front()]).Distance(p0) <= 1e-6 ||
                                  step_end(chain[span.order.back()]).Distance(p0) <= 1e-6);
                    bool reversed = BRep_Tool::Pnt(ends[0]).Distance(p0) > 1e-6;
                    for (int k = 0; k < 2; ++k) {
                        double t = (k == 1) != reversed ? 1 : 0;
                        if (whole) {
                            double x = span.before[j] + ((k == 1) == chain[j].forward ? at[j + 1] - at[j] : 0);
                            t = std::clamp(x / span.length, 0.0, 1.0);
                            if (span.reversed) t = 1 - t;
                        }
                        r.d1[k] = law_value(m.law, t);
                        r.d2[k] = m.a + t * (m.b - m.a);
                        r.turn[k] = m.turn[0] + t * (m.turn[1] - m.turn[0]);
                    }
                }
                // Set-backs or a turn changing along an edge of the chain beside a neighbour of
                // another blend, or of one law round a closed chain (it comes back with another
                // value): the neighbour's sections would not meet its own.
                if (blended_on && r.radius <= 0 &&
                    (r.d1[0] != r.d1[1] || r.d2[0] != r.d2[1] || r.turn[0] != r.turn[1])) {
                    const std::vector<Step> chain = chain_of(shape, r.edge);
                    bool apart = (chain_closes(chain) && !open_runs_of_closed(body, chain, m)) ||
                                 (m.kind != Blend::conic && m.kind != Blend::turned);
                    for (const Step& s : chain) {
                        const BLEND_MARK* o = mark_of(kit::entity_of(body, kit::Kind::edge, s.edge));
                        bool beside = false;
                        for (TopExp_Explorer x(s.edge, TopAbs_VERTEX); x.More(); x.Next())
                            beside = beside || x.Current().IsSame(ends[0]) || x.Current().IsSame(ends[1]);
                        // But one beside a conic round made with it, turned or not, or on open
                        // runs of a closed chain beside a constant kernel round whose run is cut
                        // between its section planes: each stops in the section plane with its
                        // own section there, the step capped.
                        auto conic = [](const BLEND_MARK& x) {
                            return x.kind == Blend::conic || x.kind == Blend::turned;
                        };
                        const bool kernel_run = shared && o && o->kind == Blend::round &&
                                                round_set.count(s.edge.TShape().get()) &&
                                                open_runs_of_closed(body, chain, m);
                        if (!s.edge.IsSame(r.edge) && beside && o && !same_blend(*o, m) && !kernel_run &&
                            !(conic(m) && conic(*o) && conic_edges.count(s.edge.TShape().get())))
                            apart = true;
                        if (o && same_blend(*o, m) && !conic_edges.count(s.edge.TShape().get())) apart = true;
                    }
                    if (apart) return kit::fail(KIT_BLEND_ELLIPSE, name);
                }
                TopoDS_Shape ie = again(r.edge), iface = again(r.first);
                if (ie.IsNull() || iface.IsNull()) return kit::fail(KIT_BLEND_APART, name);
                r.edge = TopoDS::Edge(ie.Oriented(TopAbs_FORWARD));
                r.first = TopoDS::Face(iface);
                made.push_back(r);
            }
            for (std::size_t g = 0; g < groups; ++g) {
                std::vector<kit::ConicRound> some;
                for (std::size_t i = 0; i < made.size(); ++i)
                    if (group[i] == g) some.push_back(made[i]);
                TopoDS_Shape rounded;
                Handle(BRepTools_History) step = new BRepTools_History();
                if (int err = kit::conic_rounds(base, some, rounded, step))
                    return kit::fail(err == KIT_BLEND_ELLIPSE && !alone.empty() ? KIT_BLEND_PARTIAL_CHAIN : err, name);
                if (beside) {
                    TopoDS_Shape joined;
                    Handle(BRepTools_History) both;
                    if (!join_results(shape, result, history, rounded, step, joined, both))
                        return kit::fail(KIT_BLEND_FAILED, name);
                    history = both;
                    result = joined;
                } else {
                    if (result.IsSame(shape)) history = step;
                    else history->Merge(step);
                    result = rounded;
                }
            }
        }
        result = without_strays(result, history);
        if (!BRepCheck_Analyzer(result).IsValid()) return kit::fail(KIT_BLEND_FAILED, name);
        TopoDS_Compound out;
        BRep_Builder builder;
        builder.MakeCompound(out);
        if (result.ShapeType() == TopAbs_COMPOUND)
            for (TopoDS_Iterator it(result); it.More(); it.Next()) builder.Add(out, it.Value());
        else builder.Add(out, result);
        for (EDGE* e : edges) mark_of(e)->fixing = true;
        std::vector<Narrowed> narrowed = narrowed_laws(body, shape, edges);
        for (Narrowed& k : narrowed) {
            BLEND_MARK& m = *mark_of(k.edge);
            std::swap(m.law, k.law);
            std::swap(m.a, k.a);
            std::swap(m.b, k.b);
            gp_Pnt was(m.start[0], m.start[1], m.start[2]);
            set_start(m, k.start);
            k.start = was;
        }
        outcome carried = kit::carry_onto_blank(body, {}, out, kit::images_of(history));
        if (!carried.ok()) {
            for (EDGE* e : edges)
                if (!e->is_dead()) mark_of(e)->fixing = false;
            for (Narrowed& k : narrowed)
                if (!k.edge->is_dead()) {
                    BLEND_MARK& m = *mark_of(k.edge);
                    m.law = k.law;
                    m.a = k.a;
                    m.b = k.b;
                    set_start(m, k.start);
                }
            return carried;
        }
        for (ATTRIB* a : kit::attributes_in_order(body))
            if (a->identity(BLEND_MARK_LEVEL) == BLEND_MARK_TYPE && static_cast<BLEND_MARK*>(a)->fixing) a->lose();
        return outcome(0);
}

}  // namespace kit::blend

namespace {

gp_Pnt point_of(const double p[3]) { return gp_Pnt(p[0], p[1], p[2]); }

// Two paths of the same range, the same curve or on B-splines of the same poles, knots and
// weights.
bool same_path(const kit::PairSpine& a, const kit::PairSpine& b) {
    if (a.first != b.first || a.last != b.last) return false;
    if (a.curve == b.curve) return true;
    auto basis = [](Handle(Geom_Curve) c) {
        while (auto t = Handle(Geom_TrimmedCurve)::DownCast(c)) c = t->BasisCurve();
        return Handle(Geom_BSplineCurve)::DownCast(c);
    };
    const Handle(Geom_BSplineCurve) p = basis(a.curve), q = basis(b.curve);
    if (p.IsNull() || q.IsNull()) return false;
    if (p->Degree() != q->Degree() || p->NbPoles() != q->NbPoles() || p->NbKnots() != q->NbKnots() ||
        p->IsPeriodic() != q->IsPeriodic() || p->IsRational() != q->IsRational())
        return false;
    for (int i = 1; i <= p->NbPoles(); ++i)
        if (p->Pole(i).Distance(q->Pole(i)) != 0 || p->Weight(i) != q->Weight(i)) return false;
    for (int i = 1; i <= p->NbKnots(); ++i)
        if (p->Knot(i) != q->Knot(i) || p->Multiplicity(i) != q->Multiplicity(i)) return false;
    return true;
}

// Makes the body's pending pair rounds one after the other, each entity found again where its
// ball touched it; the body takes the last shape only when every one was made.
outcome fix_pairs(const char* name, BODY* body, const std::vector<BLEND_MARK*>& pairs) {
    TopoDS_Shape shape = kit::data(body).shape;
    Handle(BRepTools_History) history;
    for (const BLEND_MARK* m : pairs) {
        TopoDS_Shape e[2];
        for (int k = 0; k < 2; ++k) {
            e[k] = kit::pair_entity_at(shape, m->kinds[k] == 2, point_of(m->at[k]));
            if (e[k].IsNull()) return kit::fail(KIT_BLEND_NO_PAIR, name);
        }
        int convexity = int(m->b);
        // An edge's path does not depend on which way the edge is taken; a face's side does.
        bool known = !m->found.curve.IsNull() && m->found_on.IsEqual(shape);
        for (int k = 0; k < 2; ++k)
            known = known && (m->kinds[k] == 2 ? m->found_of[k].IsEqual(e[k]) : m->found_of[k].IsSame(e[k]));
        kit::PairSpine spine;
        if (known) spine = m->found;
        else if (int err = kit::pair_spine(shape, e[0], e[1], convexity, point_of(m->start), m->a, spine))
            return kit::fail(err, name);
        TopoDS_Shape next;
        Handle(BRepTools_History) step;
        if (int err = kit::pair_round_shape(shape, e[0], e[1], convexity, m->a, spine, next, step)) {
            // The kernel's Booleans along the contacts answer differently to paths a hair apart:
            // the round tried again on the path found by the kernel's meetings alone, where it
            // is another.
            kit::PairSpine met;
            if (kit::pair_spine(shape, e[0], e[1], convexity, point_of(m->start), m->a, met, false) ||
                same_path(met, spine) || kit::pair_round_shape(shape, e[0], e[1], convexity, m->a, met, next, step))
                return kit::fail(err, name);
        }
        if (history.IsNull()) history = step;
        else history->Merge(step);
        shape = next;
    }
    if (kit::fault_point("kit.blend.pair")) return outcome(KIT_INJECTED_FAULT);
    TopoDS_Compound out;
    BRep_Builder builder;
    builder.MakeCompound(out);
    if (shape.ShapeType() == TopAbs_COMPOUND)
        for (TopoDS_Iterator it(shape); it.More(); it.Next()) builder.Add(out, it.Value());
    else builder.Add(out, shape);
    outcome carried = kit::carry_onto_blank(body, {}, out, kit::images_of(history));
    if (!carried.ok()) return carried;
    for (BLEND_MARK* m : pairs) m->lose();
    return outcome(0);
}

}  // namespace

outcome api_fix_blends(ENTITY_LIST& list) {
    const char* name = "api_fix_blends";
    return kit::guarded(name, [&]() -> outcome {
        BODY* body = nullptr;
        std::vector<EDGE*> edges = marked_edges(list, body);
        if (!body) return kit::fail(KIT_BAD_ARGUMENT, name);
        std::vector<BLEND_MARK*> pairs = pair_marks(list);
        if (!pairs.empty()) {
            if (!edges.empty()) return kit::fail(KIT_BLEND_APART, name);
            return fix_pairs(name, body, pairs);
        }
        return fix_edges(name, body, edges);
    });
}

outcome api_smooth_edge_seq(EDGE* edge, ENTITY_LIST& list) {
    return kit::guarded("api_smooth_edge_seq", [&]() -> outcome {
        const kit_node* n = kit::live(edge, "api_smooth_edge_seq");
        if (!n || n->kind != kit::Kind::edge || !n->body) return kit::fail(KIT_BAD_ARGUMENT, "api_smooth_edge_seq");
        if (BRep_Tool::Degenerated(edge_shape(edge))) return kit::fail(KIT_BAD_ARGUMENT, "api_smooth_edge_seq");
        for (const Step& s : chain_of(kit::data(n->body).shape, edge_shape(edge)))
            list.add(kit::entity_of(n->body, kit::Kind::edge, s.edge));
        return outcome(0);
    });
}

outcome api_smooth_edges_to_curve(ENTITY_LIST& list, bs3_curve& curve, EDGE*& first, EDGE*& final) {
    curve = nullptr;
    return kit::guarded("api_smooth_edges_to_curve", [&]() -> outcome {
        std::vector<EDGE*> edges;
        BODY* body = nullptr;
        if (!edges_of(list, edges, body)) return kit::fail(KIT_BAD_ARGUMENT, "api_smooth_edges_to_curve");
        // Each edge's way along the list: away from the vertex it shares with the one before.
        GeomConvert_CompCurveToBSplineCurve joined;
        TopoDS_Vertex at;
        for (std::size_t k = 0; k < edges.size(); ++k) {
            const TopoDS_Edge& e = edge_shape(edges[k]);
            TopoDS_Vertex v0 = TopExp::FirstVertex(e), v1 = TopExp::LastVertex(e);
            bool forward = true;
            if (k == 0 && edges.size() > 1) {
                const TopoDS_Edge& n = edge_shape(edges[1]);
                forward = !(v0.IsSame(TopExp::FirstVertex(n)) || v0.IsSame(TopExp::LastVertex(n))) || v0.IsSame(v1);
            } else if (k > 0) forward = v0.IsSame(at);
            at = forward ? v1 : v0;
            double a, b;
            Handle(Geom_Curve) c = BRep_Tool::Curve(e, a, b);
            if (c.IsNull()) return kit::fail(KIT_BAD_ARGUMENT, "api_smooth_edges_to_curve");
            Handle(Geom_BSplineCurve) piece = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, a, b));
            if (!forward) piece->Reverse();
            if (!joined.Add(piece, 1e-6, Standard_True)) return kit::fail(KIT_BAD_ARGUMENT, "api_smooth_edges_to_curve");
        }
        auto* def = new bs3_curve_def();
        def->curve = joined.BSplineCurve();
        kit::count_curves(1);
        curve = def;
        first = edges.front();
        final = edges.back();
        return outcome(0);
    });
}
