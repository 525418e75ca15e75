// Rounds of conic sections, built on the kernel's lower layers (see internal/kit_conic.h): each
// edge given the construction it takes, curved edges' rounds made from their skins, the pieces
// of a closed curve joined, and the rounds combined with the body.
//
// Decisions kept here:
// - A curved edge's round (its sections: kit_conic_sections.cpp). The round's face is skinned
//   through the sections, their count chosen from a first skin of 16 (the stray falls about as
//   the seventh power of the count) and doubled until the face keeps within 1e-6 (times the
//   larger set-back past 1) of the true sections halfway between them (40 to 56 for a cylinder of
//   radius 4 to 10 cut aslant, set-backs 1 to 2.5). The round of an open edge runs on past its
//   ends, three times the larger set-back, for the end faces to cut it; a concave open edge's
//   filling ends in the surfaces of the faces that end the edge (planes, or curved walls such as
//   cylinders), pieces of them off the body (faces of their own beside those faces). The faces
//   and the round's face then make the volumes they bound: a convex edge keeps the body's part
//   off the edge, a concave one the body with the filling, their shared faces dropped. Several
//   such edges are rounded one after the other. Cones, spheres and tori are taken as cylinders
//   are (a cone cut aslant): the kernel finds their cuts by the round's face. A closed curve the
//   kernel leaves in pieces, split where it crosses a seam (a branch's foot on a pipe), is
//   rounded whole as one edge, the pieces' curves joined.
#include "internal/kit_conic.h"
#include "internal/kit_conic_steps.h"
#include "internal/kit_attrib.h"
#include "internal/kit_occt.h"

#include <BRepAdaptor_Curve.hxx>
#include <TopLoc_Location.hxx>
#include <Geom_BSplineCurve.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Extrema_ExtPC.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BOPAlgo_MakerVolume.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <TopoDS_Compound.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2dAPI_Interpolate.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomProjLib.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_Plane.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

using namespace kit::conic;

namespace {

// A curved edge between planes and cylinders: the body with the round made, and its
// history; 0 or the error.
// The edge's pieces, given, are the body's edges it joins (a closed curve in pieces): the
// strip is the volume touching them.
int curved_round(const TopoDS_Shape& body, const TopoDS_Face& f1, const TopoDS_Face& f2, const kit::ConicRound& r,
                 TopoDS_Shape& result, Handle(BRepTools_History)& history,
                 const std::vector<TopoDS_Edge>* pieces = nullptr) {
    // The faces' classifiers are made again for each round: the one before may have changed the
    // edges of a face it shares with this one in place.
    outlines.clear();
    Course k;
    if (int e = course_of(body, f1, f2, r, k)) return e;
    if (pieces && (k.straight_past || !k.closed)) return KIT_BLEND_ELLIPSE;
    // Halfway along an open edge, farthest from its ends, every contact inside its face.
    Station middle;
    if (!k.closed)
        if (int e = station_at(k, 0.5 * (k.a + k.b), middle, true)) return e;
    // The volumes are made within this tolerance; the skin keeps within a tenth of it.
    const double tolerance = 1e-5 * std::max(1.0, k.reach);
    TopoDS_Face face;
    double stray = 0;
    bool convex = true;
    Station ends[2];
    // Round a closed edge between a plane and a free-form face, one periodic surface: its stray
    // falls about as the fourth power of the count, the count from a first of 64 and raised
    // until it keeps within a thousandth of the tolerance (the stray keeps its side all along,
    // so the volume takes it whole; 352 for set-backs 1.5 and 0.8 turned 0.4). Where the last
    // count times an even number comes within a tenth of that, the count is that, whose stations
    // take in the last one's stations and midpoints.
    // A closed edge between a free-form face and a curved analytic one, or in pieces, is
    // skinned as between two free-form faces, both faces split along the contacts.
    const bool by_plane = BRepAdaptor_Surface(f1).GetType() == GeomAbs_Plane ||
                          BRepAdaptor_Surface(f2).GetType() == GeomAbs_Plane;
    const bool split_both = k.free_form == 1 && k.closed && (pieces || !by_plane);
    const bool periodic = (k.closed && k.free_form == 1 && !split_both) || k.bulged;
    int n = 64;
    Spans spans;
    while (periodic) {
        if (int e = periodic_skin(k, n, spans, face, stray, convex)) return e;
        if (stray < 1e-3 * tolerance) break;
        if (n >= 2048) return KIT_BLEND_FAILED;
        const double times = 1.1 * std::pow(stray / (1e-3 * tolerance), 0.25);
        const int want = std::min(2048, 16 * int(std::ceil(n / 16.0 * times)));
        const int nested = 2 * n * int(std::ceil(want / (2.0 * n)));
        n = nested <= 1.1 * want && nested <= 2048 ? nested : want;
    }
    // Else the stray falls about as the seventh power of the count: the count from a first skin
    // of 16, then doubled until the skin keeps within.
    if (!periodic) n = 16;
    Stations found;
    for (int tries = 0; !periodic; ++tries) {
        if (int e = skin(k, n, found, face, stray, convex, ends)) return e;
        if (stray < 0.1 * tolerance) break;
        if (n >= 512) return KIT_BLEND_FAILED;
        n = tries == 0 ? std::min(512, 8 * int(std::ceil(2 * std::pow(stray / (0.1 * tolerance), 1.0 / 7))))
                       : std::min(512, 2 * n);
    }
    if (k.extended && !k.closed)
        return open_free_round(body, k, r.edge, face, convex, tolerance, result, history);
    if (k.free_form == 2 && !k.straight_past) return free_round(body, k, r.edge, face, tolerance, result, history, pieces);
    if (split_both) return free_round(body, k, r.edge, face, tolerance, result, history, pieces);
    for (const TopoDS_Face* f : {&f1, &f2}) {
        GeomAbs_SurfaceType type = BRepAdaptor_Surface(*f).GetType();
        if (k.straight_past || (!analytic(type))) {
            if (!convex) return KIT_BLEND_ELLIPSE;
            return split_round(body, k, r.edge, face, tolerance, result, history);
        }
    }
    // A concave open edge's filling ends in the surfaces of the faces that end the edge: a
    // piece of each about the end, for the volumes.
    std::vector<TopoDS_Face> caps;
    if (!k.closed) {
        if (!convex)
            for (int end = 0; end < 2; ++end) {
                if (k.ending[end].size() != 1) return KIT_BLEND_ELLIPSE;
                TopoDS_Face piece = surface_piece(k.ending[end].front(), k.ends[end], 4 * k.reach);
                if (piece.IsNull()) return KIT_BLEND_ELLIPSE;
                // Off the body, not to split its face.
                BRepAlgoAPI_Cut off(piece, body);
                if (!off.IsDone() || off.HasErrors()) return KIT_BLEND_FAILED;
                for (TopExp_Explorer x(off.Shape(), TopAbs_FACE); x.More(); x.Next())
                    caps.push_back(TopoDS::Face(x.Current()));
            }
        // The run leaves the body.
        for (const Station& s : ends) {
            gp_Pnt x = s.p.Translated(0.15 * (gp_Vec(s.p, s.a) + gp_Vec(s.p, s.b)));
            BRepClass3d_SolidClassifier in(body, x, 1e-9);
            if (in.State() != TopAbs_OUT) return KIT_BLEND_TWO_SIDED;
        }
    }
    // Where an open edge's round leaves the body across an end face it meets that face beside
    // its tangent contacts, which the kernel finds only within about the square root of its
    // tolerance: the volumes are made again, the fuzz ten times as large, while the strip is
    // not closed there.
    std::unique_ptr<BOPAlgo_MakerVolume> made;
    std::vector<TopoDS_Shape> kept;
    for (double fuzz = tolerance;; fuzz *= 10) {
        if (fuzz > 200 * tolerance) return KIT_BLEND_FAILED;
        made = std::make_unique<BOPAlgo_MakerVolume>();
        BOPAlgo_MakerVolume& volumes = *made;
        TopTools_ListOfShape args;
        args.Append(body);
        args.Append(face);
        for (const TopoDS_Face& cap : caps) args.Append(cap);
        volumes.SetArguments(args);
        volumes.SetFuzzyValue(fuzz);
        volumes.SetIntersect(Standard_True);
        volumes.Perform();
        if (volumes.HasErrors()) return KIT_BLEND_FAILED;
        // The volume touching the edge is the strip a convex round takes away, the others the
        // body; of a concave one, the filling and the body.
        TopTools_IndexedMapOfShape edge_images;
        std::vector<TopoDS_Edge> along = pieces ? *pieces : std::vector<TopoDS_Edge>{r.edge};
        for (const TopoDS_Edge& e : along) {
            edge_images.Add(e);
            for (const TopoDS_Shape& i : volumes.Modified(e)) edge_images.Add(i);
        }
        kept.clear();
        int strips = 0;
        for (TopExp_Explorer x(volumes.Shape(), TopAbs_SOLID); x.More(); x.Next()) {
            bool strip = false;
            for (TopExp_Explorer e(x.Current(), TopAbs_EDGE); e.More() && !strip; e.Next())
                strip = edge_images.Contains(e.Current());
            strips += strip;
            if (!strip || !convex) kept.push_back(x.Current());
        }
        // A filling and the body both touch the edge.
        if (convex ? strips == 1 && !kept.empty() : strips == 2 && kept.size() == 2) break;
        if (k.closed) return KIT_BLEND_FAILED;
    }
    BOPAlgo_MakerVolume& volumes = *made;
    // The kept volumes' faces, those they share dropped.
    TopTools_IndexedDataMapOfShapeListOfShape face_solids;
    for (const TopoDS_Shape& s : kept) TopExp::MapShapesAndUniqueAncestors(s, TopAbs_FACE, TopAbs_SOLID, face_solids);
    TopoDS_Shell shell;
    BRep_Builder builder;
    builder.MakeShell(shell);
    for (int i = 1; i <= face_solids.Extent(); ++i)
        if (face_solids(i).Extent() == 1) {
            TopoDS_Shape f = face_solids.FindKey(i);
            for (TopExp_Explorer x(face_solids(i).First(), TopAbs_FACE); x.More(); x.Next())
                if (x.Current().IsSame(f)) f = x.Current();
            builder.Add(shell, f);
        }
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    ShapeFix_Solid fix(solid);
    fix.Perform();
    result = fix.Solid();
    if (result.IsNull()) return KIT_BLEND_FAILED;
    // What became of the body's parts.
    TopTools_IndexedMapOfShape present, inputs;
    TopExp::MapShapes(result, present);
    for (TopAbs_ShapeEnum type : {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_FACE, TopAbs_SOLID})
        TopExp::MapShapes(body, type, inputs);
    history = new BRepTools_History();
    for (int i = 1; i <= inputs.Extent(); ++i) {
        const TopoDS_Shape& s = inputs(i);
        if (present.Contains(s)) continue;
        bool imaged = false;
        for (const TopoDS_Shape& made : volumes.Modified(s)) {
            // A face the fix rebuilt with edges of its own is its value with them applied.
            TopoDS_Shape image = fix.Context()->Value(made);
            if (!present.Contains(image)) image = fix.Context()->Apply(made);
            if (present.Contains(image)) {
                history->AddModified(s, image);
                imaged = true;
            }
        }
        if (!imaged) history->Remove(s);
    }
    return 0;
}

// Whether the round is of a curved edge that the tools cannot take, or of a straight edge
// between planes with its section's turn changing along it, or between planes and cylinders
// along it with its section turned or its set-backs changing (or, run_past, between planes,
// its filling run past its ends), its first face one of the edge's two; the other face then. A curved edge's section
// is turned only between planes and cylinders (the same all round a closed edge), round a
// closed edge between two free-form faces, or round a closed or along an open edge between a
// plane and a free-form face.
bool curved(const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces, const kit::ConicRound& r, TopoDS_Face& f2,
            bool run_past = false) {
    if (!edge_faces.Contains(r.edge)) return false;
    const TopTools_ListOfShape& faces = edge_faces.FindFromKey(r.edge);
    GeomAbs_CurveType type = BRepAdaptor_Curve(r.edge).GetType();
    bool closed = TopExp::FirstVertex(r.edge).IsSame(TopExp::LastVertex(r.edge));
    if (faces.Extent() != 2 || (type == GeomAbs_Circle && closed)) return false;
    if (!faces.First().IsSame(r.first) && !faces.Last().IsSame(r.first)) return false;
    f2 = TopoDS::Face(faces.First().IsSame(r.first) ? faces.Last() : faces.First());
    if (type != GeomAbs_Line) {
        if (run_past) return false;
        if (!turned(r)) return true;
        // A turned section along a curved edge between planes and cylinders (the same all round
        // a closed one, changing linearly along an open one), round a closed edge between two
        // free-form faces, the same all round, or along the open edge between a plane and a
        // free-form face, changing or not, or round a closed one between them (the top edge of a
        // closed spline profile elevated), the same all round.
        int planes = 0, free_form = 0;
        for (const TopoDS_Face* f : {&r.first, static_cast<const TopoDS_Face*>(&f2)}) {
            GeomAbs_SurfaceType kind = BRepAdaptor_Surface(*f).GetType();
            planes += kind == GeomAbs_Plane;
            free_form += !analytic(kind);
        }
        if (closed) return r.turn[0] == r.turn[1] && (free_form == 0 || free_form == 2 || (free_form == 1 && planes == 1));
        return free_form == 0 || (free_form == 1 && planes == 1);
    }
    bool changing = r.radius <= 0 && (r.d1[0] != r.d1[1] || r.d2[0] != r.d2[1]);
    if (!run_past && !turned(r) && !changing) return false;
    // A straight edge between planes, or for a turned section or set-backs changing along it
    // planes and cylinders along it.
    bool planes = true;
    for (const TopoDS_Face* f : {&r.first, static_cast<const TopoDS_Face*>(&f2)}) {
        GeomAbs_SurfaceType kind = BRepAdaptor_Surface(*f).GetType();
        planes = planes && kind == GeomAbs_Plane;
        if (kind != GeomAbs_Plane && (run_past || kind != GeomAbs_Cylinder)) return false;
    }
    return run_past || !planes || r.turn[0] != r.turn[1];
}

// A closed curve the kernel left in pieces (split where it crosses a seam), each between the
// same two faces and taking the same constant section: the pieces joined into one closed edge
// off the body, its round made as one (a piece's stops at the joins, where the next piece's
// round would meet it in the section plane, go).
struct Joined {
    kit::ConicRound round;  // its edge the joined one
    TopoDS_Face other;
    std::vector<TopoDS_Edge> pieces;
};

bool same_section(const kit::ConicRound& a, const kit::ConicRound& b, bool swapped) {
    const double* d1 = swapped ? b.d2 : b.d1;
    const double* d2 = swapped ? b.d1 : b.d2;
    auto near = [](double x, double y) { return std::abs(x - y) <= 1e-12 * (1 + std::abs(x)); };
    return near(a.d1[0], a.d1[1]) && near(a.d2[0], a.d2[1]) && near(a.d1[0], d1[0]) && near(a.d1[0], d1[1]) &&
           near(a.d2[0], d2[0]) && near(a.d2[0], d2[1]) && near(a.radius, b.radius) && a.turn[0] == 0 &&
           a.turn[1] == 0 && b.turn[0] == 0 && b.turn[1] == 0;
}

// The rounds split into the closed curves in pieces, joined, and the others; 0 or the kit's
// error.
int join_pieces(const TopTools_IndexedDataMapOfShapeListOfShape& edge_faces, const std::vector<kit::ConicRound>& rounds,
                std::vector<Joined>& joined, std::vector<kit::ConicRound>& single) {
    std::vector<bool> used(rounds.size(), false);
    auto faces_of = [&](const TopoDS_Edge& e, TopoDS_Face& a, TopoDS_Face& b) {
        if (!edge_faces.Contains(e) || edge_faces.FindFromKey(e).Extent() != 2) return false;
        a = TopoDS::Face(edge_faces.FindFromKey(e).First());
        b = TopoDS::Face(edge_faces.FindFromKey(e).Last());
        return !a.IsSame(b);
    };
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        const kit::ConicRound& r = rounds[i];
        TopoDS_Face fa, fb;
        if (used[i] || TopExp::FirstVertex(r.edge).IsSame(TopExp::LastVertex(r.edge)) || !same_section(r, r, false) ||
            !faces_of(r.edge, fa, fb))
            continue;
        const TopoDS_Face other = fa.IsSame(r.first) ? fb : fa;
        std::vector<std::pair<std::size_t, bool>> walk{{i, true}};  // and whether forward
        TopoDS_Vertex start = TopExp::FirstVertex(r.edge), at = TopExp::LastVertex(r.edge);
        bool closed = false;
        for (std::size_t guard = 0; guard < rounds.size() && !closed; ++guard) {
            bool found = false;
            for (std::size_t j = 0; j < rounds.size() && !found; ++j) {
                if (used[j] || std::any_of(walk.begin(), walk.end(), [&](const auto& w) { return w.first == j; })) continue;
                const kit::ConicRound& n = rounds[j];
                TopoDS_Face ga, gb;
                if (!faces_of(n.edge, ga, gb) || !((ga.IsSame(r.first) && gb.IsSame(other)) || (gb.IsSame(r.first) && ga.IsSame(other))))
                    continue;
                const bool forward = TopExp::FirstVertex(n.edge).IsSame(at);
                if (!forward && !TopExp::LastVertex(n.edge).IsSame(at)) continue;
                if (!same_section(r, n, !n.first.IsSame(r.first))) continue;
                walk.emplace_back(j, forward);
                at = forward ? TopExp::LastVertex(n.edge) : TopExp::FirstVertex(n.edge);
                found = true;
            }
            if (!found) break;
            closed = at.IsSame(start);
        }
        if (!closed || walk.size() < 2) continue;
        // The pieces' curves one after the other, joined within their tolerance.
        double tolerance = Precision::Confusion();
        for (const auto& [j, forward] : walk) tolerance = std::max(tolerance, BRep_Tool::Tolerance(rounds[j].edge));
        // From the middle of the first piece round to it: the curve's ends off the vertices,
        // where faces' seams may meet.
        GeomConvert_CompCurveToBSplineCurve join;
        for (std::size_t k = 0; k <= walk.size(); ++k) {
            const auto& [j, forward] = walk[k % walk.size()];
            double a, b;
            Handle(Geom_Curve) c = BRep_Tool::Curve(rounds[j].edge, a, b);
            if (c.IsNull()) return KIT_BLEND_ELLIPSE;
            const double m = 0.5 * (a + b);
            if (k == 0) (forward ? a : b) = m;
            if (k == walk.size()) (forward ? b : a) = m;
            Handle(Geom_BSplineCurve) piece = GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, a, b));
            if (!forward) piece->Reverse();
            if (!join.Add(piece, 2 * tolerance)) return KIT_BLEND_ELLIPSE;
        }
        Handle(Geom_BSplineCurve) curve = join.BSplineCurve();
        if (curve.IsNull() || curve->StartPoint().Distance(curve->EndPoint()) > 2 * tolerance) return KIT_BLEND_ELLIPSE;
        curve->SetPole(curve->NbPoles(), curve->Pole(1));
        TopoDS_Vertex v = BRepBuilderAPI_MakeVertex(curve->StartPoint()).Vertex();
        BRepBuilderAPI_MakeEdge edge(curve, v, v, curve->FirstParameter(), curve->LastParameter());
        if (!edge.IsDone()) return KIT_BLEND_ELLIPSE;
        Joined out;
        out.round = r;
        out.round.edge = edge.Edge();
        out.round.stop[0] = out.round.stop[1] = false;
        out.other = other;
        for (const auto& [j, forward] : walk) {
            used[j] = true;
            out.pieces.push_back(rounds[j].edge);
        }
        joined.push_back(out);
    }
    for (std::size_t i = 0; i < rounds.size(); ++i)
        if (!used[i]) single.push_back(rounds[i]);
    return 0;
}

}  // namespace

namespace kit {

int conic_rounds(const TopoDS_Shape& body, const std::vector<ConicRound>& rounds, TopoDS_Shape& result,
                 opencascade::handle<BRepTools_History>& history) {
    struct LetGo {
        ~LetGo() {
            held.clear();
            outlines.clear();
        }
    } let_go;
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces, vertex_faces;
    TopExp::MapShapesAndUniqueAncestors(body, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    TopExp::MapShapesAndUniqueAncestors(body, TopAbs_VERTEX, TopAbs_FACE, vertex_faces);
    std::vector<Joined> joined;
    std::vector<ConicRound> single;
    if (int e = join_pieces(edge_faces, rounds, joined, single)) return e;
    // Each round alone at its vertices, their regions would overlap there; but two that both
    // stop in the section plane at a smooth vertex meet there.
    TopTools_IndexedDataMapOfShapeListOfShape vertex_rounds;
    for (const ConicRound& r : single) {
        TopoDS_Vertex ends[2] = {TopExp::FirstVertex(r.edge), TopExp::LastVertex(r.edge)};
        for (int k = 0; k < 2; ++k) {
            if (k == 1 && ends[1].IsSame(ends[0])) break;
            // A vertex where a round does not stop is marked by the edge reversed.
            TopoDS_Shape mark = r.stop[k] ? r.edge.Oriented(TopAbs_FORWARD) : r.edge.Oriented(TopAbs_REVERSED);
            if (!vertex_rounds.Contains(ends[k])) vertex_rounds.Add(ends[k], TopTools_ListOfShape());
            vertex_rounds.ChangeFromKey(ends[k]).Append(mark);
        }
    }
    for (int i = 1; i <= vertex_rounds.Extent(); ++i) {
        const TopTools_ListOfShape& at = vertex_rounds(i);
        if (at.Extent() == 1) continue;
        if (at.Extent() > 2) return KIT_BLEND_ELLIPSE;
        for (const TopoDS_Shape& m : at)
            if (m.Orientation() != TopAbs_FORWARD) return KIT_BLEND_ELLIPSE;
        // Their set-backs there the same, for the sections to meet.
        double there[2][3];
        int n = 0;
        for (const TopoDS_Shape& m : at)
            for (const ConicRound& r : single)
                if (r.edge.IsSame(m) && n < 2) {
                    int end = TopExp::FirstVertex(r.edge).IsSame(vertex_rounds.FindKey(i)) ? 0 : 1;
                    there[n][0] = r.d1[end];
                    there[n][1] = r.d2[end];
                    there[n++][2] = r.radius;
                }
        if (n == 2)
            for (int j = 0; j < 3; ++j)
                if (std::abs(there[0][j] - there[1][j]) > 1e-9 * (1 + std::abs(there[0][j]))) return KIT_BLEND_ELLIPSE;
    }
    // The tools' rounds cut or filled at once; a curved edge the tools cannot take is made
    // after them, of sections of its own, one at a time on what the others left.
    std::vector<std::pair<TopoDS_Shape, bool>> tools;
    std::vector<std::pair<const ConicRound*, bool>> later;  // and whether a straight edge's filling runs past
    for (const ConicRound& r : single) {
        TopoDS_Shape tool;
        bool convex = true;
        TopoDS_Face f2;
        int e = round_tool(body, edge_faces, vertex_faces, r, tool, convex);
        if ((e == KIT_BLEND_ELLIPSE && curved(edge_faces, r, f2)) || (e == RUN_PAST && curved(edge_faces, r, f2, true))) {
            later.emplace_back(&r, e == RUN_PAST);
            continue;
        }
        if (e == RUN_PAST) return KIT_BLEND_ELLIPSE;
        if (e) return e;
        tools.emplace_back(tool, convex);
    }
    // The round of a bulged side stopping at both its ends first, capped there: its contact
    // runs on over the faces beside it, which the rounds of its neighbours then meet whole.
    std::stable_partition(later.begin(), later.end(), [&](const std::pair<const ConicRound*, bool>& x) {
        const ConicRound& r = *x.first;
        TopoDS_Face f2;
        if (!r.stop[0] || !r.stop[1] || !curved(edge_faces, r, f2)) return false;
        for (const TopoDS_Face* f : {&r.first, static_cast<const TopoDS_Face*>(&f2)})
            if (BRepAdaptor_Surface(*f).GetType() == GeomAbs_BSplineSurface && !ruled(*f) && !flat(*f)) return true;
        return false;
    });
    result = body;
    history = new BRepTools_History();
    bool first = true;
    auto merge = [&](const opencascade::handle<BRepTools_History>& h) {
        if (first) history = h;
        else history->Merge(h);
        first = false;
    };
    auto step = [&](BRepBuilderAPI_MakeShape& algo) {
        TopTools_ListOfShape args;
        args.Append(result);
        merge(history_of(args, algo));
        result = algo.Shape();
    };
    // Consecutive tools of one kind at once.
    for (std::size_t i = 0; i < tools.size();) {
        const bool convex = tools[i].second;
        TopTools_ListOfShape args, with;
        args.Append(result);
        for (; i < tools.size() && tools[i].second == convex; ++i) with.Append(tools[i].first);
        if (convex) {
            BRepAlgoAPI_Cut cut;
            cut.SetArguments(args);
            cut.SetTools(with);
            cut.Build();
            if (!cut.IsDone() || cut.HasErrors()) return KIT_BLEND_FAILED;
            step(cut);
        } else {
            BRepAlgoAPI_Fuse fuse;
            fuse.SetArguments(args);
            fuse.SetTools(with);
            fuse.Build();
            if (!fuse.IsDone() || fuse.HasErrors()) return KIT_BLEND_FAILED;
            step(fuse);
        }
    }
    // A shape of the body found again in what the rounds before made (present holds its
    // shapes); null when it is gone.
    TopTools_IndexedMapOfShape present;
    auto again = [&](const TopoDS_Shape& s) -> TopoDS_Shape {
        if (present.Contains(s)) return s;
        if (first) return TopoDS_Shape();
        for (const TopoDS_Shape& i : history->Modified(s))
            if (present.Contains(i)) return i;
        return TopoDS_Shape();
    };
    for (auto [r, run_past] : later) {
        // The edge and its faces found again.
        present.Clear();
        TopExp::MapShapes(result, present);
        ConicRound here = *r;
        TopoDS_Shape e = again(r->edge), f = again(r->first);
        if (e.IsNull() || f.IsNull()) return KIT_BLEND_FAILED;
        here.edge = TopoDS::Edge(e.Oriented(TopAbs_FORWARD));
        here.first = TopoDS::Face(f);
        TopTools_IndexedDataMapOfShapeListOfShape faces_now;
        TopExp::MapShapesAndUniqueAncestors(result, TopAbs_EDGE, TopAbs_FACE, faces_now);
        TopoDS_Face f2;
        if (!curved(faces_now, here, f2, run_past)) return KIT_BLEND_FAILED;
        TopoDS_Shape made;
        opencascade::handle<BRepTools_History> h;
        if (int err = curved_round(result, here.first, f2, here, made, h)) return err;
        merge(h);
        result = made;
    }
    // Closed curves in pieces, each made as one edge.
    for (const Joined& j : joined) {
        present.Clear();
        TopExp::MapShapes(result, present);
        std::vector<TopoDS_Edge> pieces;
        for (const TopoDS_Edge& e : j.pieces) {
            TopoDS_Shape now = again(e);
            if (now.IsNull()) return KIT_BLEND_FAILED;
            pieces.push_back(TopoDS::Edge(now));
        }
        TopoDS_Shape f1 = again(j.round.first), f2 = again(j.other);
        if (f1.IsNull() || f2.IsNull()) return KIT_BLEND_FAILED;
        ConicRound here = j.round;
        here.first = TopoDS::Face(f1);
        TopoDS_Shape made;
        opencascade::handle<BRepTools_History> h;
        if (int err = curved_round(result, here.first, TopoDS::Face(f2), here, made, h, &pieces)) return err;
        merge(h);
        result = made;
    }
    return 0;
}

}  // namespace kit
