// Booleans, separation into lumps, combining bodies, mass properties and planar slices.
#include "internal/kit_attrib.h"
#include "kit_boolean.h"

#include <ShapeAnalysis_Surface.hxx>
#include <BOPAlgo_CellsBuilder.hxx>
#include <BRepAlgoAPI_BuilderAlgo.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepClass3d_SolidExplorer.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Solid.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <BRepTools_History.hxx>
#include <Bnd_Box.hxx>
#include <Bnd_Box2d.hxx>
#include <BndLib_Add2dCurve.hxx>
#include <BndLib_AddSurface.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <math.hxx>
#include <math_Vector.hxx>
#include <Precision.hxx>
#include <ElSLib.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepGProp_Vinert.hxx>
#include <ShapeCustom.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <NCollection_IndexedDataMap.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt2d.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace {

bool live_body(BODY* body, const char* where) {
    const kit_node* n = kit::live(body, where);
    return n && n->kind == kit::Kind::body && !kit::is_carrier(body);
}

// The body's shape in the space of another's geometry.
TopoDS_Shape shape_in(BODY* body, BODY* frame) {
    const kit::BodyData& d = kit::data(body);
    const gp_Trsf& f = kit::data(frame).pending;
    gp_Trsf relative = f.Inverted().Multiplied(d.pending);
    if (relative.Form() == gp_Identity) return d.shape;
    return d.shape.Moved(TopLoc_Location(relative));
}

bool has_solid(const TopoDS_Shape& s) { return TopExp_Explorer(s, TopAbs_SOLID).More(); }

// A compound of lumps: solids, shells and wires kept; loose faces gathered in one shell and
// loose edges in one wire.
TopoDS_Compound lumps_of(const TopoDS_Shape& shape) {
    BRep_Builder b;
    TopoDS_Compound out;
    b.MakeCompound(out);
    TopoDS_Shell shell;
    TopoDS_Wire wire;
    bool faces = false, edges = false;
    std::function<void(const TopoDS_Shape&)> add = [&](const TopoDS_Shape& s) {
        switch (s.ShapeType()) {
        case TopAbs_COMPOUND:
        case TopAbs_COMPSOLID:
            for (TopoDS_Iterator it(s); it.More(); it.Next()) add(it.Value());
            break;
        case TopAbs_FACE:
            if (!faces) b.MakeShell(shell);
            faces = true;
            b.Add(shell, s);
            break;
        case TopAbs_EDGE:
            if (!edges) b.MakeWire(wire);
            edges = true;
            b.Add(wire, s);
            break;
        case TopAbs_VERTEX: break;
        default: b.Add(out, s);
        }
    };
    if (!shape.IsNull()) add(shape);
    if (faces) b.Add(out, shell);
    if (edges) b.Add(out, wire);
    return out;
}

using kit::compound_of;

TopTools_ListOfShape list_of(const TopoDS_Shape& s) {
    TopTools_ListOfShape l;
    l.Append(s);
    return l;
}

// A general-fuse algorithm run on the arguments and tools; null history when it failed.
template <class Algo>
bool run(Algo& algo, const TopoDS_Shape& blank, const TopoDS_Shape& tool) {
    algo.SetArguments(list_of(blank));
    algo.SetTools(list_of(tool));
    algo.SetRunParallel(false);
    algo.Build();
    return algo.IsDone() && !algo.HasErrors();
}

// Only the faces of a result, for the sheet results that must stay sheets.
TopoDS_Shape faces_only(const TopoDS_Shape& s) {
    BRep_Builder b;
    TopoDS_Compound out;
    b.MakeCompound(out);
    for (TopExp_Explorer e(s, TopAbs_FACE); e.More(); e.Next()) b.Add(out, e.Current());
    return out;
}

struct Made {
    TopoDS_Shape shape;
    Handle(BRepTools_History) history;
};

// The box of a lump, widened by the tolerance. Unions one after another meet the same lumps
// again: their boxes are kept, with the lumps, until a few thousand are.
Bnd_Box lump_box(const TopoDS_Shape& lump) {
    struct Kept {
        TopoDS_Shape lump;
        Bnd_Box box;
    };
    static std::unordered_map<const void*, Kept> kept;
    auto it = kept.find(lump.TShape().get());
    if (it != kept.end() && it->second.lump.IsEqual(lump)) return it->second.box;
    Bnd_Box b;
    BRepBndLib::Add(lump, b);
    b.Enlarge(1e-6);
    if (kept.size() > 4096) kept.clear();
    kept[lump.TShape().get()] = Kept{lump, b};
    return b;
}

// Every piece of both, split where they meet: each lump that comes near a lump of the other
// body is an argument of its own, so that such lumps are split by each other whichever body
// they come from; the other lumps stay as they are.
bool nonregular_union(const TopoDS_Shape& blank, const TopoDS_Shape& tool, Made& made) {
    std::vector<TopoDS_Shape> lumps;
    std::vector<char> from_tool;
    for (const TopoDS_Shape* s : {&blank, &tool})
        for (TopoDS_Iterator it(*s); it.More(); it.Next()) {
            lumps.push_back(it.Value());
            from_tool.push_back(s == &tool);
        }
    std::vector<Bnd_Box> boxes(lumps.size());
    for (std::size_t i = 0; i < lumps.size(); ++i) boxes[i] = lump_box(lumps[i]);
    std::vector<char> alone(lumps.size(), 1);
    for (std::size_t i = 0; i < lumps.size(); ++i)
        for (std::size_t j = i + 1; j < lumps.size(); ++j)
            if (from_tool[i] != from_tool[j] && !boxes[i].IsOut(boxes[j])) alone[i] = alone[j] = 0;
    TopTools_ListOfShape args;
    for (std::size_t i = 0; i < lumps.size(); ++i)
        if (!alone[i]) args.Append(lumps[i]);
    BRep_Builder b;
    TopoDS_Compound out;
    b.MakeCompound(out);
    made.history = new BRepTools_History();
    if (args.Extent() > 1) {
        BRepAlgoAPI_BuilderAlgo fuse;
        fuse.SetArguments(args);
        fuse.SetRunParallel(false);
        fuse.Build();
        if (!fuse.IsDone() || fuse.HasErrors()) return false;
        made.history = fuse.History();
        for (TopoDS_Iterator it(fuse.Shape()); it.More(); it.Next()) b.Add(out, it.Value());
    } else if (args.Extent() == 1) {
        b.Add(out, args.First());
    }
    for (std::size_t i = 0; i < lumps.size(); ++i)
        if (alone[i]) b.Add(out, lumps[i]);
    made.shape = out;
    return true;
}

// The table of kit_boolean.h.
bool boolean_of(const TopoDS_Shape& blank, const TopoDS_Shape& tool, BOOL_TYPE type, Made& made) {
    bool solid_blank = has_solid(blank), solid_tool = has_solid(tool);
    bool sheets = !solid_blank && !solid_tool;
    auto take = [&](BRepAlgoAPI_BuilderAlgo& algo, bool faces) {
        made.shape = faces ? faces_only(algo.Shape()) : algo.Shape();
        made.history = algo.History();
        return true;
    };
    if (type == NONREG_UNION) return nonregular_union(blank, tool, made);
    if (type == UNION) {
        if (solid_blank == solid_tool && !sheets) {
            BRepAlgoAPI_Fuse fuse;
            return run(fuse, blank, tool) && take(fuse, false);
        }
        if (sheets) {
            BRepAlgoAPI_BuilderAlgo fuse;
            TopTools_ListOfShape both;
            both.Append(blank);
            both.Append(tool);
            fuse.SetArguments(both);
            fuse.SetRunParallel(false);
            fuse.Build();
            return fuse.IsDone() && !fuse.HasErrors() && take(fuse, false);
        }
        const TopoDS_Shape& solid = solid_blank ? blank : tool;
        const TopoDS_Shape& sheet = solid_blank ? tool : blank;
        BOPAlgo_CellsBuilder cells;
        cells.AddArgument(blank);
        cells.AddArgument(tool);
        cells.SetRunParallel(false);
        cells.Perform();
        if (cells.HasErrors()) return false;
        TopTools_ListOfShape in, out, none;
        in.Append(solid);
        out.Append(sheet);
        cells.AddToResult(in, none, 1);
        cells.AddToResult(out, in);
        cells.RemoveInternalBoundaries();
        if (cells.HasErrors()) return false;
        made.shape = cells.Shape();
        made.history = cells.History();
        return true;
    }
    if (type == INTERSECTION) {
        BRepAlgoAPI_Common common;
        return run(common, blank, tool) && take(common, !(solid_blank && solid_tool));
    }
    if (type != SUBTRACTION) return false;
    if (solid_blank && !solid_tool) {
        BRepAlgoAPI_Splitter split;
        return run(split, blank, tool) && take(split, false);
    }
    BRepAlgoAPI_Cut cut;
    return run(cut, blank, tool) && take(cut, !solid_blank);
}

// The parameters of a vertex on a face: its point record on the face, or where its point
// projects on the surface when it has none (a vertex two lumps share at a point contact).
bool parameters_on(const TopoDS_Vertex& v, const TopoDS_Face& face, gp_Pnt2d& uv) {
    try {
        uv = BRep_Tool::Parameters(v, face);
        return true;
    } catch (const Standard_Failure&) {
    }
    ShapeAnalysis_Surface surface(BRep_Tool::Surface(face));
    uv = surface.ValueOfUV(BRep_Tool::Pnt(v), BRep_Tool::Tolerance(v));
    return surface.Gap() <= 10 * BRep_Tool::Tolerance(v);
}

// Whether solid b holds, just under the surface of a, a point of a vertex they share: two
// solids that only touch there have none; two that cross, where the kernel merged their
// surfaces into one point, have one.
bool crosses_at(const TopoDS_Shape& a, const TopoDS_Shape& b, const TopoDS_Vertex& v) {
    const gp_Pnt p = BRep_Tool::Pnt(v);
    const double depth = 10 * std::max(BRep_Tool::MaxTolerance(a, TopAbs_VERTEX), BRep_Tool::MaxTolerance(b, TopAbs_VERTEX));
    for (TopExp_Explorer f(a, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        bool on = false;
        for (TopExp_Explorer w(face, TopAbs_VERTEX); w.More() && !on; w.Next()) on = w.Current().IsSame(v);
        gp_Pnt2d uv;
        if (!on || !parameters_on(v, face, uv)) continue;
        BRepLProp_SLProps props(BRepAdaptor_Surface(face), uv.X(), uv.Y(), 1, 1e-9);
        if (!props.IsNormalDefined()) continue;
        gp_Vec n(props.Normal());
        if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
        BRepClass3d_SolidClassifier inside(b, p.Translated(-depth * n), 0.1 * depth);
        if (inside.State() == TopAbs_IN) return true;
    }
    return false;
}

// The volume of the common part of two solids, the kernel run in a frame turned about a skew
// axis (where it meets their surfaces at other places than in theirs), by the precise
// integration with `precise`; negative when it fails.
double common_volume(const TopoDS_Shape& a, const TopoDS_Shape& b, bool precise = false) {
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(0.37, -0.21, 0.13), gp_Dir(0.48, 0.6, 0.64)), 0.7);
    const TopLoc_Location there(turn);
    BRepAlgoAPI_Common common;
    common.SetArguments(list_of(a.Moved(there)));
    common.SetTools(list_of(b.Moved(there)));
    common.SetRunParallel(false);
    common.Build();
    if (!common.IsDone() || common.HasErrors()) return -1;
    GProp_GProps p;
    if (precise) BRepGProp::VolumeProperties(common.Shape(), p, 1e-10);
    else BRepGProp::VolumeProperties(common.Shape(), p);
    return std::fabs(p.Mass());
}

bool clean(const BRepCheck_ListOfStatus& statuses) {
    for (const BRepCheck_Status s : statuses)
        if (s != BRepCheck_NoError) return false;
    return true;
}

// Whether a face is one that face_sound checks in parts.
bool in_parts(const TopoDS_Face& face, const std::vector<TopoDS_Wire>& wires) {
    return wires.size() >= 12 && !face.Infinite() && BRepAdaptor_Surface(face, false).GetType() == GeomAbs_Plane;
}

std::vector<TopoDS_Wire> wires_of(const TopoDS_Face& face) {
    std::vector<TopoDS_Wire> wires;
    for (TopoDS_Iterator it(face); it.More(); it.Next())
        if (it.Value().ShapeType() == TopAbs_WIRE) wires.push_back(TopoDS::Wire(it.Value()));
    return wires;
}

// A face's checks as the kernel's analyzer runs them. A plane face of many holes is checked in
// parts, its outer wire with each group of holes whose boxes meet: holes whose boxes are apart
// can neither cross nor hold each other, and the parts ask of every pair that may what the
// whole asks.
bool face_sound(const TopoDS_Face& face, const std::vector<TopoDS_Wire>& wires, bool geometry,
                const TopTools_IndexedMapOfShape& operands) {
    if (!in_parts(face, wires)) return BRepCheck_Analyzer(face, geometry).IsValid();
    constexpr std::size_t part = 10;
    // The boxes of the wires' curves on the face, as the kernel bounds them.
    std::vector<Bnd_Box2d> boxes(wires.size());
    for (std::size_t i = 0; i < wires.size(); ++i) {
        for (TopExp_Explorer e(wires[i], TopAbs_EDGE); e.More(); e.Next()) {
            double first = 0, last = 0;
            const Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Current()), face, first, last);
            if (c.IsNull()) return BRepCheck_Analyzer(face, geometry).IsValid();
            Geom2dAdaptor_Curve curve(c);
            BndLib_Add2dCurve::Add(curve, std::max(first, curve.FirstParameter()), std::min(last, curve.LastParameter()), 0.,
                                   boxes[i]);
        }
        boxes[i].Enlarge(1e-7);
        if (boxes[i].IsVoid()) return BRepCheck_Analyzer(face, geometry).IsValid();
    }
    // The outer wire: the one whose box holds every other.
    auto holds = [&](std::size_t a, std::size_t b) {
        double a0, a1, a2, a3, b0, b1, b2, b3;
        boxes[a].Get(a0, a1, a2, a3);
        boxes[b].Get(b0, b1, b2, b3);
        return a0 < b0 && a1 < b1 && a2 > b2 && a3 > b3;
    };
    std::size_t outer = wires.size();
    for (std::size_t i = 0; i < wires.size() && outer == wires.size(); ++i) {
        bool all = true;
        for (std::size_t j = 0; j < wires.size() && all; ++j) all = j == i || holds(i, j);
        if (all) outer = i;
    }
    if (outer == wires.size()) return BRepCheck_Analyzer(face, geometry).IsValid();
    // Groups of holes whose boxes meet, one after another.
    std::vector<std::size_t> group(wires.size());
    for (std::size_t i = 0; i < wires.size(); ++i) group[i] = i;
    std::function<std::size_t(std::size_t)> root = [&](std::size_t i) { return group[i] == i ? i : group[i] = root(group[i]); };
    for (std::size_t i = 0; i < wires.size(); ++i)
        for (std::size_t j = i + 1; j < wires.size(); ++j)
            if (i != outer && j != outer && !boxes[i].IsOut(boxes[j])) group[root(i)] = root(j);
    std::unordered_map<std::size_t, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < wires.size(); ++i)
        if (i != outer) groups[root(i)].push_back(i);
    BRep_Builder b;
    auto checked = [&](const std::vector<std::size_t>& holes) {
        TopoDS_Face piece = TopoDS::Face(face.EmptyCopied());
        b.Add(piece, wires[outer]);
        for (std::size_t i : holes) b.Add(piece, wires[i]);
        return BRepCheck_Analyzer(piece, geometry).IsValid();
    };
    // Wires of an operand's edges only, in a face with such an outer wire, were checked with
    // the face they come from: a group of those is not checked again.
    auto old = [&](std::size_t w) {
        for (TopExp_Explorer e(wires[w], TopAbs_EDGE); e.More(); e.Next())
            if (!operands.Contains(e.Current())) return false;
        return true;
    };
    const bool old_outer = old(outer);
    std::vector<std::size_t> holes;
    for (const auto& g : groups) {
        if (old_outer && std::all_of(g.second.begin(), g.second.end(), old)) continue;
        holes.insert(holes.end(), g.second.begin(), g.second.end());
        if (holes.size() >= part) {
            if (!checked(holes)) return false;
            holes.clear();
        }
    }
    return holes.empty() || checked(holes);
}

}  // namespace

namespace kit {

bool shell_sound(const TopoDS_Shape& shell, const TopoDS_Shape& solid) {
    auto oriented = [](const TopoDS_Shape& s) {
        return s.Orientation() == TopAbs_FORWARD || s.Orientation() == TopAbs_REVERSED;
    };
    auto kernel = [&] {
        Handle(BRepCheck_Shell) check = new BRepCheck_Shell(TopoDS::Shell(shell));
        check->InContext(solid);
        return clean(check->Status()) && clean(check->StatusOnShape(solid));
    };
    // The uses of an edge: the faces (their indices from 0) and the ways the edge runs in them.
    struct Uses {
        int n = 0;
        int face[2] = {0, 0};
        TopAbs_Orientation way[2] = {TopAbs_FORWARD, TopAbs_FORWARD};
    };
    TopTools_IndexedMapOfShape faces;
    NCollection_IndexedDataMap<TopoDS_Shape, Uses, TopTools_ShapeMapHasher> edges;
    for (TopExp_Explorer f(shell, TopAbs_FACE); f.More(); f.Next()) {
        if (!oriented(f.Current())) return kernel();
        const int before = faces.Extent();
        const int face = faces.Add(f.Current()) - 1;
        if (face < before) return false;  // a face twice
        for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next()) {
            if (!oriented(e.Current())) return kernel();
            Uses& uses = edges.ChangeFromIndex(edges.Add(e.Current(), Uses()));
            if (uses.n == 2) return kernel();
            uses.face[uses.n] = face;
            uses.way[uses.n++] = e.Current().Orientation();
        }
    }
    if (faces.IsEmpty()) return false;
    std::vector<int> root(faces.Extent());
    for (std::size_t i = 0; i < root.size(); ++i) root[i] = int(i);
    auto top = [&](int i) {
        while (root[i] != i) i = root[i] = root[root[i]];
        return i;
    };
    int parts = faces.Extent();
    for (int i = 1; i <= edges.Extent(); ++i) {
        const Uses& uses = edges(i);
        const bool degenerate = BRep_Tool::Degenerated(TopoDS::Edge(edges.FindKey(i)));
        if (uses.n == 1) {
            if (degenerate) continue;
            return false;  // an edge of one face: the shell is open
        }
        // An edge of two faces runs the opposite ways in them; a seam is one face's twice.
        if (uses.face[0] != uses.face[1] && !degenerate && uses.way[0] == uses.way[1]) return false;
        const int a = top(uses.face[0]), b = top(uses.face[1]);
        if (a != b) {
            root[a] = b;
            --parts;
        }
    }
    return parts == 1;
}

}  // namespace kit

namespace {

// The kernel's analysis of a result, over what the Boolean made or changed: faces that come
// unchanged from an operand are not checked again, but every solid and shell is, and a lump
// made only of the operands' faces (which the kernel may glue wrongly) is analysed whole; a
// solid that is one of the operands' own, handed back as it was, is not.
bool made_sound(const TopoDS_Shape& shape, const TopTools_IndexedMapOfShape& operands, bool geometry) {
    // Whether every face of a lump comes from an operand.
    auto from_operands = [&](const TopoDS_Shape& lump) {
        for (TopExp_Explorer f(lump, TopAbs_FACE); f.More(); f.Next())
            if (!operands.Contains(f.Current())) return false;
        return true;
    };
    // The faces of few holes in one analysis, which meets the edges they share once.
    BRep_Builder b;
    TopoDS_Compound plain;
    b.MakeCompound(plain);
    bool any = false;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        if (operands.Contains(f.Current())) continue;
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        const std::vector<TopoDS_Wire> wires = wires_of(face);
        if (!in_parts(face, wires)) {
            b.Add(plain, face);
            any = true;
        } else if (!face_sound(face, wires, geometry, operands)) {
            return false;
        }
    }
    // Edges outside faces, as the analysis of the whole meets them.
    for (TopExp_Explorer e(shape, TopAbs_EDGE, TopAbs_FACE); e.More(); e.Next())
        if (!operands.Contains(e.Current())) {
            b.Add(plain, e.Current());
            any = true;
        }
    if (any && !BRepCheck_Analyzer(plain, geometry).IsValid()) return false;
    TopTools_IndexedMapOfShape in_solids;
    for (TopExp_Explorer s(shape, TopAbs_SOLID); s.More(); s.Next()) {
        const TopoDS_Shape& solid = s.Current();
        TopExp::MapShapes(solid, TopAbs_SHELL, in_solids);
        // A solid of an operand handed back whole, in its place, is what the caller gave.
        if (operands.Contains(solid)) continue;
        if (from_operands(solid)) {
            if (!BRepCheck_Analyzer(solid, geometry).IsValid()) return false;
            continue;
        }
        Handle(BRepCheck_Solid) own = new BRepCheck_Solid(TopoDS::Solid(solid));
        if (!clean(own->Status())) return false;
        for (TopoDS_Iterator it(solid); it.More(); it.Next())
            if (it.Value().ShapeType() == TopAbs_SHELL && !kit::shell_sound(it.Value(), solid)) return false;
    }
    for (TopExp_Explorer s(shape, TopAbs_SHELL); s.More(); s.Next()) {
        if (in_solids.Contains(s.Current())) continue;
        if (from_operands(s.Current())) {
            if (!BRepCheck_Analyzer(s.Current(), geometry).IsValid()) return false;
            continue;
        }
        Handle(BRepCheck_Shell) shell = new BRepCheck_Shell(TopoDS::Shell(s.Current()));
        if (!clean(shell->Status())) return false;
    }
    return true;
}

// The edges, faces, shells and solids of the operands.
TopTools_IndexedMapOfShape parts_of(const TopoDS_Shape& blank, const TopoDS_Shape& tool) {
    TopTools_IndexedMapOfShape parts;
    for (const TopoDS_Shape* s : {&blank, &tool})
        for (TopAbs_ShapeEnum t : {TopAbs_EDGE, TopAbs_FACE, TopAbs_SHELL, TopAbs_SOLID}) TopExp::MapShapes(*s, t, parts);
    return parts;
}

// Whether two solids that share nothing, of boxes box_a and box_b, are apart by more than twice
// the tolerance, told cheaply: the boxes of their faces' surfaces over a grid of each face's
// parameters apart pair by pair (so that their boundaries do not meet), and no shell of either
// inside the other. False where this cannot tell.
bool clearly_apart(const TopoDS_Shape& a, const Bnd_Box& box_a, const TopoDS_Shape& b, const Bnd_Box& box_b,
                   double tolerance) {
    constexpr int grid = 8;
    // The pieces of s whose boxes meet the box of the other; false when a face cannot be cut so.
    auto pieces = [&](const TopoDS_Shape& s, const Bnd_Box& other, std::vector<Bnd_Box>& out) {
        for (TopExp_Explorer f(s, TopAbs_FACE); f.More(); f.Next()) {
            const TopoDS_Face& face = TopoDS::Face(f.Current());
            double u0, u1, v0, v1;
            BRepTools::UVBounds(face, u0, u1, v0, v1);
            if (Precision::IsInfinite(u0) || Precision::IsInfinite(u1) || Precision::IsInfinite(v0) || Precision::IsInfinite(v1))
                return false;
            const BRepAdaptor_Surface surface(face, false);
            // Surfaces whose pieces the kernel bounds from their definition or their poles; it
            // bounds others from samples, which may miss a bulge.
            switch (surface.GetType()) {
            case GeomAbs_Plane:
            case GeomAbs_Cylinder:
            case GeomAbs_Cone:
            case GeomAbs_Sphere:
            case GeomAbs_Torus:
            case GeomAbs_BezierSurface:
            case GeomAbs_BSplineSurface: break;
            default: return false;
            }
            for (int i = 0; i < grid; ++i)
                for (int j = 0; j < grid; ++j) {
                    Bnd_Box box;
                    BndLib_AddSurface::Add(surface, u0 + (u1 - u0) * i / grid, u0 + (u1 - u0) * (i + 1) / grid,
                                           v0 + (v1 - v0) * j / grid, v0 + (v1 - v0) * (j + 1) / grid, tolerance, box);
                    if (box.IsVoid()) return false;
                    if (!box.IsOut(other)) out.push_back(box);
                }
        }
        return true;
    };
    Bnd_Box wide_a = box_a, wide_b = box_b;
    wide_a.Enlarge(tolerance);
    wide_b.Enlarge(tolerance);
    // The larger first: its pieces are the likelier to keep out of the other's box.
    const bool a_first = box_a.SquareExtent() >= box_b.SquareExtent();
    std::vector<Bnd_Box> first, second;
    if (!pieces(a_first ? a : b, a_first ? wide_b : wide_a, first)) return false;
    if (!first.empty()) {
        if (!pieces(a_first ? b : a, a_first ? wide_a : wide_b, second)) return false;
        for (const Bnd_Box& x : first)
            for (const Bnd_Box& y : second)
                if (!x.IsOut(y)) return false;
    }
    // Boundaries apart: each shell of one is wholly in or wholly out of the other.
    auto outside = [&](const TopoDS_Shape& inner, const TopoDS_Shape& outer, const Bnd_Box& outer_box) {
        for (TopoDS_Iterator it(inner); it.More(); it.Next()) {
            TopExp_Explorer v(it.Value(), TopAbs_VERTEX);
            if (!v.More()) return false;
            const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(v.Current()));
            if (outer_box.IsOut(p)) continue;
            BRepClass3d_SolidClassifier where(outer, p, tolerance);
            if (where.State() != TopAbs_OUT) return false;
        }
        return true;
    };
    return outside(a, b, wide_b) && outside(b, a, wide_a);
}

// What the check knows of a shape: its volume by the kernel's precise integration and the
// error of it, the square of its box's diagonal, its faces' largest tolerance, and what its
// edges of larger tolerance than its faces may leave out of the volume (the gap along each, as
// wide as its tolerance, swept about the origin); `measurable` when the integration holds over
// each of its faces (planes, cylinders, cones, spheres, tori and splines). Shapes met again
// (the blank of one Boolean after another, a plate drilled hole by hole) are measured once:
// the measure of a result is kept with the body's shape.
struct Measure {
    double volume = 0, error = 0, extent = 0, surface_tolerance = 0, leak = 0;
    bool measurable = true;
};

std::unordered_map<const void*, std::pair<TopoDS_Shape, Measure>>& measures() {
    static std::unordered_map<const void*, std::pair<TopoDS_Shape, Measure>> kept;
    return kept;
}

void keep_measure(const TopoDS_Shape& shape, const Measure& m) {
    auto& kept = measures();
    if (kept.size() > 256) kept.clear();
    kept[shape.TShape().get()] = {shape.Located(TopLoc_Location()), m};
}

// A key of two pointers, for the parts of volumes kept.
struct PairKey {
    const void* first;
    const void* second;
    bool operator==(const PairKey&) const = default;
};
struct PairHash {
    std::size_t operator()(const PairKey& k) const { return std::hash<const void*>()(k.first) * 31 + std::hash<const void*>()(k.second); }
};

// The integral over an edge's curve on a face's surface of `integrand` (of the curve's point
// and derivative in the surface's parameters), along the curve's parameter: the pcurve of the
// edge as it lies, so oriented, in the face taken forward (a seam has one for each way). The
// integrand depends on the surface and its place alone: kept per edge, surface and place, so
// that a face that gains a hole is summed over its new edges alone.
template <class Integrand>
double edge_integral(const TopoDS_Edge& edge, const TopoDS_Face& forward, const Integrand& integrand) {
    struct Kept {
        TopoDS_Edge edge;
        TopLoc_Location place;
        Handle(Geom_Surface) surface;  // held, so that no other takes its address
        double value;
    };
    static std::unordered_map<PairKey, std::vector<Kept>, PairHash> kept;
    static std::size_t count = 0;
    TopLoc_Location at;
    const Handle(Geom_Surface)& surface = BRep_Tool::Surface(forward, at);
    std::vector<Kept>& same = kept[PairKey{edge.TShape().get(), surface.get()}];
    for (const Kept& k : same)
        if (k.edge.IsEqual(edge) && k.place.IsEqual(forward.Location())) return k.value;
    double first = 0, last = 0;
    const Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(edge, forward, first, last);
    double value = 0;
    if (!c.IsNull()) {
        const Geom2dAdaptor_Curve curve(c, first, last);
        const int spans = curve.NbIntervals(GeomAbs_C2);
        TColStd_Array1OfReal bounds(1, spans + 1);
        curve.Intervals(bounds, GeomAbs_C2);
        constexpr int order = 24;
        math_Vector points(1, order), weights(1, order);
        math::GaussPoints(order, points);
        math::GaussWeights(order, weights);
        for (int i = 1; i <= spans; ++i) {
            const double a = bounds(i), b = bounds(i + 1), half = (b - a) / 2, mid = (a + b) / 2;
            for (int k = 1; k <= order; ++k) {
                gp_Pnt2d p;
                gp_Vec2d d;
                curve.D1(mid + half * points(k), p, d);
                value += weights(k) * half * integrand(p, d);
            }
        }
    }
    if (++count > 200000) {
        kept.clear();
        count = 0;
    }
    kept[PairKey{edge.TShape().get(), surface.get()}].push_back(Kept{edge, forward.Location(), surface, value});
    return value;
}

// The sum over a face's edges of `integrand` along each, the way the edge runs in the face.
template <class Integrand>
double boundary_integral(const TopoDS_Face& face, const Integrand& integrand) {
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    double sum = 0;
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        TopAbs_Orientation o = e.Current().Orientation();
        if (o != TopAbs_FORWARD && o != TopAbs_REVERSED) continue;
        if (reversed) o = TopAbs::Reverse(o);
        const double value = edge_integral(TopoDS::Edge(e.Current().Oriented(o)), forward, integrand);
        sum += (o == TopAbs_REVERSED) != reversed ? -value : value;
    }
    return sum;
}

// What a plane face adds to the volume of its solid: a third of its distance from the origin
// along the surface's normal times its area, signed by the way its edges run; the area half
// the integral of u dv - v du along them.
double plane_part(const TopoDS_Face& face) {
    const gp_Pln plane = BRepAdaptor_Surface(face, Standard_False).Plane();
    const gp_Vec normal = gp_Vec(plane.XAxis().Direction()).Crossed(gp_Vec(plane.YAxis().Direction()));
    const double area =
        boundary_integral(face, [](const gp_Pnt2d& p, const gp_Vec2d& d) { return (p.X() * d.Y() - p.Y() * d.X()) / 2; });
    return gp_Vec(plane.Location().XYZ()).Dot(normal) * area / 3;
}

// Whether each wire of a face closes in the surface's parameters, its edges' curves end to end
// there: where one crosses a seam and closes only in space, a sum over the edges is not the
// integral over the face. `gap` gets what the sum of `g` dv may miss where the curves of two
// edges end a little apart.
template <class G>
bool closes_in_parameters(const TopoDS_Face& face, const G& g, double& gap) {
    gap = 0;
    for (TopoDS_Iterator w(face); w.More(); w.Next()) {
        if (w.Value().ShapeType() != TopAbs_WIRE) continue;
        gp_Pnt2d start, end;
        bool first = true;
        auto joint = [&](const gp_Pnt2d& p, const gp_Pnt2d& q) {
            if (p.Distance(q) > 1e-6) return false;
            gap += std::fabs((q.Y() - p.Y()) * g(p.X(), p.Y())) + 1e-12;
            return true;
        };
        for (BRepTools_WireExplorer e(TopoDS::Wire(w.Value()), face); e.More(); e.Next()) {
            double a = 0, b = 0;
            const Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(e.Current(), face, a, b);
            if (c.IsNull()) return false;
            const bool back = e.Current().Orientation() == TopAbs_REVERSED;
            const gp_Pnt2d from = c->Value(back ? b : a), to = c->Value(back ? a : b);
            if (first) start = from;
            else if (!joint(end, from)) return false;
            end = to;
            first = false;
        }
        if (first || !joint(end, start)) return false;
    }
    return true;
}

// What a cylinder, cone, ball or ring face adds to the volume of its solid, by its edges: the
// integrand over the surface's parameters, p.(Du x Dv) / 3, has in closed form an
// antiderivative G in u, and Green's theorem makes the face's part the sum over its edges of
// the integral of G dv. False for other surfaces and where a wire does not close in the
// parameters.
bool curved_part(const TopoDS_Face& face, double& part, double& error) {
    const BRepAdaptor_Surface surface(face, Standard_False);
    gp_Ax3 frame;
    std::function<double(double, double)> g;
    // With a, b, c the frame's origin along its axes, s the frame's hand.
    double a = 0, b = 0, c = 0, s = 1;
    auto place = [&](const gp_Ax3& f) {
        const gp_Vec o(f.Location().XYZ());
        a = o.Dot(gp_Vec(f.XDirection()));
        b = o.Dot(gp_Vec(f.YDirection()));
        c = o.Dot(gp_Vec(f.Direction()));
        s = f.Direct() ? 1 : -1;
    };
    switch (surface.GetType()) {
    case GeomAbs_Cylinder: {
        const gp_Cylinder y = surface.Cylinder();
        place(y.Position());
        const double r = y.Radius();
        g = [=](double u, double) { return s * r / 3 * (r * u + a * std::sin(u) - b * std::cos(u)); };
        break;
    }
    case GeomAbs_Cone: {
        const gp_Cone k = surface.Cone();
        place(k.Position());
        const double r = k.RefRadius(), sa = std::sin(k.SemiAngle()), ca = std::cos(k.SemiAngle());
        g = [=](double u, double v) {
            const double rho = r + v * sa;
            return s * rho / 3 * (ca * (a * std::sin(u) - b * std::cos(u)) + (ca * rho - sa * (c + v * ca)) * u);
        };
        break;
    }
    case GeomAbs_Sphere: {
        const gp_Sphere q = surface.Sphere();
        place(q.Position());
        const double r = q.Radius();
        g = [=](double u, double v) {
            const double cv = std::cos(v);
            return s * r * r / 3 * cv * (r * u + a * cv * std::sin(u) - b * cv * std::cos(u) + c * u * std::sin(v));
        };
        break;
    }
    case GeomAbs_Torus: {
        const gp_Torus t = surface.Torus();
        place(t.Position());
        const double big = t.MajorRadius(), r = t.MinorRadius();
        g = [=](double u, double v) {
            const double cv = std::cos(v);
            return s * r * (big + r * cv) / 3 *
                   (a * cv * std::sin(u) - b * cv * std::cos(u) + (c * std::sin(v) + big * cv + r) * u);
        };
        break;
    }
    default: return false;
    }
    if (!closes_in_parameters(TopoDS::Face(face.Oriented(TopAbs_FORWARD)), g, error)) return false;
    part = boundary_integral(face, [&](const gp_Pnt2d& p, const gp_Vec2d& d) { return g(p.X(), p.Y()) * d.Y(); });
    error += 1e-12 * std::fabs(part);
    return true;
}

// What a curved face adds to the volume of its solid: the divergence theorem about the origin
// over the face, by its edges where curved_part can, else by the kernel's precise integration,
// and the error of it. Kept per face in its place and sense: the faces a Boolean takes
// unchanged from its operands are not integrated again.
struct FacePart {
    double part = 0, error = 0;
};

FacePart face_part(const TopoDS_Face& face) {
    struct Kept {
        TopoDS_Face face;
        FacePart part;
    };
    static std::unordered_map<PairKey, std::vector<Kept>, PairHash> kept;
    static std::size_t count = 0;
    TopLoc_Location at;
    const PairKey key{BRep_Tool::Surface(face, at).get(), face.TShape().get()};
    for (const Kept& k : kept[key])
        if (k.face.IsEqual(face)) return k.part;
    FacePart part;
    if (!curved_part(face, part.part, part.error)) {
        BRepGProp_Face surface(face);
        BRepGProp_Domain domain(face);
        BRepGProp_Vinert integral;
        integral.SetLocation(gp::Origin());
        const double reached = integral.Perform(surface, domain, 1e-10);
        part.part = integral.Mass();
        part.error = std::fabs(reached * part.part);
    }
    if (++count > 50000) {
        kept.clear();
        count = 0;
    }
    kept[key].push_back(Kept{face, part});
    return part;
}

// `extent`, when not negative, stands for the box's: a result's is taken as its operands'
// together, whose faces hold its own.
Measure measure_of(const TopoDS_Shape& shape, double extent = -1) {
    const TopoDS_Shape own = shape.Located(TopLoc_Location());
    const double scale = std::fabs(shape.Location().Transformation().ScaleFactor());
    auto moved = [scale](Measure m) {
        m.volume *= scale * scale * scale;
        m.error *= scale * scale * scale;
        m.extent *= scale * scale;
        m.surface_tolerance *= scale;
        m.leak *= scale * scale * scale;
        return m;
    };
    auto& kept = measures();
    auto it = kept.find(own.TShape().get());
    if (it != kept.end() && it->second.first.IsEqual(own)) return moved(it->second.second);
    Measure m;
    for (TopExp_Explorer f(own, TopAbs_FACE); f.More() && m.measurable; f.Next()) {
        const GeomAbs_SurfaceType t = BRepAdaptor_Surface(TopoDS::Face(f.Current()), Standard_False).GetType();
        m.measurable = kit::elementary(t) || t == GeomAbs_BezierSurface || t == GeomAbs_BSplineSurface;
    }
    if (m.measurable) {
        double sum = 0;
        for (TopExp_Explorer f(own, TopAbs_FACE); f.More(); f.Next()) {
            const TopoDS_Face& face = TopoDS::Face(f.Current());
            if (face.Orientation() != TopAbs_FORWARD && face.Orientation() != TopAbs_REVERSED) continue;
            // A plane face, and a cylinder, cone, ball or ring whose wires close in its
            // parameters, by its edges; another (whose wires may cross a seam and close only in
            // space) whole.
            const BRepAdaptor_Surface surface(face, Standard_False);
            if (surface.GetType() != GeomAbs_Plane) {
                const FacePart part = face_part(face);
                sum += part.part;
                m.error += part.error;
                continue;
            }
            sum += plane_part(face);
        }
        m.volume = std::fabs(sum);
        m.error += 1e-12 * m.volume;
    }
    if (extent >= 0) {
        m.extent = extent / (scale * scale);
    } else {
        Bnd_Box box;
        BRepBndLib::Add(own, box, Standard_False);
        m.extent = box.IsVoid() ? 0 : box.SquareExtent();
    }
    m.surface_tolerance = std::max(BRep_Tool::MaxTolerance(own, TopAbs_FACE), Precision::Confusion());
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(own, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(edges(i));
        const double t = BRep_Tool::Tolerance(e);
        if (t <= 1.5 * m.surface_tolerance || BRep_Tool::Degenerated(e)) continue;
        const BRepAdaptor_Curve curve(e);
        const double length = GCPnts_AbscissaPoint::Length(curve);
        const double far = curve.Value(curve.FirstParameter()).XYZ().Modulus() + length;
        m.leak += t * length * far;
    }
    keep_measure(own, m);
    return moved(m);
}

// How far a volume worked out from the operands may be from the result's and both be right:
// the integration's errors, a layer of the faces' tolerance over surfaces of the operands'
// size, and what the edges of larger tolerance leave out.
double margin_of(const Measure& blank, const Measure& tool, const Measure& result) {
    const double tolerance = std::max({blank.surface_tolerance, tool.surface_tolerance, Precision::Confusion()});
    return 1e-9 * (blank.volume + tool.volume) + blank.error + tool.error + result.error +
           tolerance * (blank.extent + tool.extent) + blank.leak + tool.leak + result.leak;
}

// What is wrong with the result's volume, which a sound Boolean of two solids keeps between
// bounds set by the operands' (null when it is within them).
const char* volume_fault(BOOL_TYPE type, const Measure& blank, const Measure& tool, const Measure& result) {
    const double m = margin_of(blank, tool, result), v = result.volume;
    switch (type) {
    case UNION:
        if (v < std::max(blank.volume, tool.volume) - m) return "the union holds less than its larger operand";
        if (v > blank.volume + tool.volume + m) return "the union holds more than its operands together";
        return nullptr;
    case INTERSECTION:
        if (v > std::min(blank.volume, tool.volume) + m) return "the intersection holds more than its smaller operand";
        return nullptr;
    case SUBTRACTION:
        if (v > blank.volume + m) return "the subtraction holds more than its blank";
        if (v < blank.volume - tool.volume - m) return "the subtraction holds less than its blank less its tool";
        return nullptr;
    default: return nullptr;
    }
}

// A box that holds the shape: the kernel's box from its surfaces and curves (a mesh the shape
// carries does not bound it), widened by its tolerances and a thousandth of its size. A box
// that cannot be had holds everything.
Bnd_Box holding_box(const TopoDS_Shape& shape) {
    Bnd_Box box;
    try {
        BRepBndLib::Add(shape, box, Standard_False);
    } catch (const Standard_Failure&) {
        box.SetVoid();
    }
    if (box.IsVoid()) {
        box.SetWhole();
        return box;
    }
    box.Enlarge(1e-3 * std::sqrt(box.SquareExtent()) + BRep_Tool::MaxTolerance(shape, TopAbs_VERTEX) + Precision::Confusion());
    return box;
}

enum class Contact { apart, touching, overlapping };

// The outward normal of a face at a point of its parameters. Where the surface gives none (the
// pole of a ball), the normals just inside the face about the point, around it, which agree
// where the surface is smooth there and not at the tip of a cone; false where they do not.
bool face_normal(const TopoDS_Face& face, const gp_Pnt2d& uv, gp_Vec& normal) {
    const BRepAdaptor_Surface surface(face);
    auto at = [&](double u, double v, gp_Vec& n) {
        BRepLProp_SLProps props(surface, u, v, 1, 1e-9);
        if (!props.IsNormalDefined()) return false;
        n = gp_Vec(props.Normal());
        if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
        return true;
    };
    if (at(uv.X(), uv.Y(), normal)) return true;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    const double du = 0.25 * (u1 - u0), dv = 1e-6 * (v1 - v0), toward = uv.Y() < (v0 + v1) / 2 ? 1 : -1;
    bool any = false;
    for (double side : {-1.0, 0.0, 1.0}) {
        gp_Vec n;
        if (!at(uv.X() + side * du, uv.Y() + toward * dv, n)) return false;
        if (any && 1 - n.Dot(normal) > 1e-8) return false;
        normal = n;
        any = true;
    }
    return true;
}

// The outward normal of a solid at a point of one of its faces, edges or vertices (`on`), where
// the faces there meet smoothly; false where they make an edge or a corner, or a normal cannot
// be had.
bool normal_at(const TopoDS_Shape& solid, const TopoDS_Shape& on, const gp_Pnt& p, gp_Vec& normal) {
    bool any = false;
    for (TopExp_Explorer f(solid, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        bool holds = on.ShapeType() == TopAbs_FACE && face.IsSame(on);
        for (TopExp_Explorer x(face, on.ShapeType()); x.More() && !holds; x.Next()) holds = x.Current().IsSame(on);
        if (!holds) continue;
        ShapeAnalysis_Surface surface(BRep_Tool::Surface(face));
        const gp_Pnt2d uv = surface.ValueOfUV(p, Precision::Confusion());
        if (surface.Gap() > 1e-6 * (1 + p.XYZ().Modulus())) return false;
        gp_Vec n;
        if (!face_normal(face, uv, n)) return false;
        if (any && 1 - n.Dot(normal) > 1e-8) return false;
        normal = n;
        any = true;
    }
    return any;
}

// Whether a solid whose two faces meet at a convex edge there only touches, at a point `p` of
// the edge at its parameter `t`, another solid whose outward normal there is `m`: the other's
// inside, a half-space there, misses the inside of the wedge when -m lies between the faces'
// outward normals. False where this cannot tell (a corner, a concave or smooth edge).
bool wedge_touches(const TopoDS_Shape& solid, const TopoDS_Edge& edge, double t, const gp_Pnt& p, const gp_Vec& m) {
    std::vector<TopoDS_Face> faces;
    for (TopExp_Explorer f(solid, TopAbs_FACE); f.More(); f.Next()) {
        bool holds = false;
        for (TopExp_Explorer x(f.Current(), TopAbs_EDGE); x.More() && !holds; x.Next()) holds = x.Current().IsSame(edge);
        if (holds && std::none_of(faces.begin(), faces.end(), [&](const TopoDS_Face& g) { return g.IsSame(f.Current()); }))
            faces.push_back(TopoDS::Face(f.Current()));
    }
    if (faces.size() != 2) return false;
    gp_Vec n[2], into[2];
    for (int i = 0; i < 2; ++i) {
        double first = 0, last = 0;
        const Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(edge, faces[i], first, last);
        if (c.IsNull()) return false;
        gp_Pnt2d uv;
        gp_Vec2d d;
        c->D1(t, uv, d);
        if (!face_normal(faces[i], uv, n[i]) || d.Magnitude() == 0) return false;
        // The way into the face across the edge: the side of the curve the face holds.
        double u0, u1, v0, v1;
        BRepTools::UVBounds(faces[i], u0, u1, v0, v1);
        const gp_Vec2d across = gp_Vec2d(-d.Y(), d.X()).Normalized() * (1e-4 * std::max(u1 - u0, v1 - v0));
        bool found = false;
        for (double side : {1.0, -1.0}) {
            const gp_Pnt2d q = uv.Translated(across * side);
            BRepClass_FaceClassifier where(faces[i], q, Precision::PConfusion());
            if (where.State() != TopAbs_IN) continue;
            into[i] = gp_Vec(p, BRep_Tool::Surface(faces[i])->Value(q.X(), q.Y()));
            found = true;
            break;
        }
        if (!found || into[i].Magnitude() == 0) return false;
    }
    // Convex: each face's outward normal points away from the other face.
    if (n[1].Dot(into[0]) >= 0 || n[0].Dot(into[1]) >= 0) return false;
    // -m = a n0 + b n1 with a, b not negative.
    const double g00 = n[0].Dot(n[0]), g01 = n[0].Dot(n[1]), g11 = n[1].Dot(n[1]);
    const double r0 = -m.Dot(n[0]), r1 = -m.Dot(n[1]), det = g00 * g11 - g01 * g01;
    if (det < 1e-12) return false;
    const double a = (r0 * g11 - r1 * g01) / det, b = (r1 * g00 - r0 * g01) / det;
    const gp_Vec rest = -m - a * n[0] - b * n[1];
    return a >= -1e-9 && b >= -1e-9 && rest.Magnitude() < 1e-6;
}

// Whether a point inside a face lies in `b`, or with `on` on its boundary too: a face of one
// lump of a union that lies in another or on it (a piece of surface the union should have
// dropped, or lumps it should have joined over a face). A face whose point cannot be had
// tells nothing.
bool face_inside(const TopoDS_Face& face, const TopoDS_Shape& b, double tolerance, bool on) {
    gp_Pnt p;
    double u = 0, v = 0, param = 0;
    if (!BRepClass3d_SolidExplorer::FindAPointInTheFace(face, p, u, v, param)) return false;
    BRepClass3d_SolidClassifier where(b, p, tolerance);
    return where.State() == TopAbs_IN || (on && where.State() == TopAbs_ON);
}

// Whether a face of either solid that holds one of `at` (vertices, edges or faces of both, or
// where they are nearest) lies inside the other (or on it, with `on`).
bool faces_inside(const TopoDS_Shape& a, const TopoDS_Shape& b, const TopTools_IndexedMapOfShape& at, double tolerance,
                  bool on) {
    for (const auto& [one, other] : {std::pair{&a, &b}, std::pair{&b, &a}})
        for (TopExp_Explorer f(*one, TopAbs_FACE); f.More(); f.Next()) {
            bool near = at.Contains(f.Current());
            for (TopExp_Explorer x(f.Current(), TopAbs_VERTEX); x.More() && !near; x.Next()) near = at.Contains(x.Current());
            for (TopExp_Explorer x(f.Current(), TopAbs_EDGE); x.More() && !near; x.Next()) near = at.Contains(x.Current());
            if (near && face_inside(TopoDS::Face(f.Current()), *other, tolerance, on)) return true;
        }
    return false;
}

// How far a face reaches along a direction: the largest of d.x over its surface, over its span
// of parameters or more (a plane's rectangle of parameters, whole circles of a cylinder or cone
// at the ends of its span, the whole ball or ring, a spline's poles), so that it is a bound.
struct FaceReach {
    GeomAbs_SurfaceType type = GeomAbs_OtherSurface;
    gp_XYZ origin, axis;
    double radius = 0, ring = 0, along_axis = 0, widening = 0, v0 = 0, v1 = 0, tolerance = 0;
    std::vector<gp_XYZ> points;  // a plane's corners or a spline's poles
    gp_XYZ normal;               // a plane's, outwards as the face is turned
    double level = 0;            // normal.x on the plane
    bool flat = false;           // a face that may lie flat on another: a plane, a spline, a huge ball

    double along(const gp_XYZ& d) const {
        const double c = d.Dot(axis), across = std::sqrt(std::max(0.0, 1 - c * c)), at = d.Dot(origin);
        switch (type) {
        case GeomAbs_Cylinder: return at + std::max(v0 * c, v1 * c) + radius * across;
        case GeomAbs_Cone: {
            auto end = [&](double v) { return at + v * along_axis * c + std::fabs(radius + v * widening) * across; };
            return std::max(end(v0), end(v1));
        }
        case GeomAbs_Sphere: return at + radius;
        case GeomAbs_Torus: return at + ring * across + radius;
        default: {
            double most = -Precision::Infinite();
            for (const gp_XYZ& p : points) most = std::max(most, d.Dot(p));
            return most;
        }
        }
    }
};

// The reach of every face of a shape; false where a face is of a surface it cannot bound.
bool reaches_of(const TopoDS_Shape& shape, std::vector<FaceReach>& out) {
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        const BRepAdaptor_Surface s(face, Standard_False);
        FaceReach r;
        r.type = s.GetType();
        r.tolerance = BRep_Tool::Tolerance(face);
        double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        BRepTools::UVBounds(face, u0, u1, v0, v1);
        r.v0 = v0;
        r.v1 = v1;
        const bool bounded_v = !Precision::IsInfinite(v0) && !Precision::IsInfinite(v1);
        switch (r.type) {
        case GeomAbs_Plane: {
            if (!bounded_v || Precision::IsInfinite(u0) || Precision::IsInfinite(u1)) return false;
            const gp_Pln p = s.Plane();
            for (double u : {u0, u1})
                for (double v : {v0, v1}) r.points.push_back(ElSLib::Value(u, v, p).XYZ());
            r.axis = p.Axis().Direction().XYZ();
            r.normal = p.Position().XDirection().XYZ().Crossed(p.Position().YDirection().XYZ());
            if (face.Orientation() == TopAbs_REVERSED) r.normal.Reverse();
            r.level = r.normal.Dot(p.Location().XYZ());
            r.flat = true;
            break;
        }
        case GeomAbs_Cylinder: {
            if (!bounded_v) return false;
            const gp_Cylinder c = s.Cylinder();
            r.origin = c.Location().XYZ();
            r.axis = c.Axis().Direction().XYZ();
            r.radius = c.Radius();
            break;
        }
        case GeomAbs_Cone: {
            if (!bounded_v) return false;
            const gp_Cone c = s.Cone();
            r.origin = c.Location().XYZ();
            r.axis = c.Axis().Direction().XYZ();
            r.radius = c.RefRadius();
            r.along_axis = std::cos(c.SemiAngle());
            r.widening = std::sin(c.SemiAngle());
            break;
        }
        case GeomAbs_Sphere: {
            const gp_Sphere b = s.Sphere();
            r.origin = b.Location().XYZ();
            r.axis = b.Position().Direction().XYZ();
            r.radius = b.Radius();
            break;
        }
        case GeomAbs_Torus: {
            const gp_Torus t = s.Torus();
            r.origin = t.Location().XYZ();
            r.axis = t.Axis().Direction().XYZ();
            r.ring = t.MajorRadius();
            r.radius = t.MinorRadius();
            break;
        }
        case GeomAbs_BSplineSurface:
        case GeomAbs_BezierSurface: {
            // Within the hull of the poles where the weights are positive.
            TColgp_Array2OfPnt poles(1, s.NbUPoles(), 1, s.NbVPoles());
            TColStd_Array2OfReal weights(1, s.NbUPoles(), 1, s.NbVPoles());
            bool rational = false;
            auto take = [&](const auto& g) {
                g->Poles(poles);
                if ((rational = g->IsURational() || g->IsVRational())) g->Weights(weights);
            };
            if (r.type == GeomAbs_BSplineSurface) take(s.BSpline());
            else take(s.Bezier());
            for (int i = poles.LowerRow(); i <= poles.UpperRow(); ++i)
                for (int j = poles.LowerCol(); j <= poles.UpperCol(); ++j) {
                    if (rational && weights(i, j) <= 0) return false;
                    r.points.push_back(poles(i, j).XYZ());
                }
            r.flat = true;
            break;
        }
        default: return false;
        }
        out.push_back(std::move(r));
    }
    return !out.empty();
}

double reach_of(const std::vector<FaceReach>& faces, const gp_XYZ& d) {
    double most = -Precision::Infinite();
    for (const FaceReach& f : faces) most = std::max(most, f.along(d));
    return most;
}

// Whether a face that reaches within `slab` of the plane d.x = level may lie flat on it over an
// area: a plane of that normal, or another face that may lie flat.
bool flat_at(const std::vector<FaceReach>& faces, const gp_XYZ& d, double level, double slab) {
    for (const FaceReach& f : faces) {
        if (!f.flat || f.along(d) < level - slab) continue;
        if (f.type != GeomAbs_Plane || std::fabs(f.axis.Dot(d)) > 1 - 1e-9) return true;
    }
    return false;
}

// Whether a plane parts two solids, told from the reach of their faces along its normal: a's
// faces on one side, b's on the other, within the faces' tolerance. Their common part, if any,
// then lies in a slab that thin, and holds at most its width times the largest section of the
// smaller box; `most` gets that bound. The normals tried: those of plane faces of either whose
// plane crosses the other's box, the line between the centres of balls and rings of both, and
// between the centres of their boxes. With `faces_may_touch` false, a plane where both have a
// face that may lie flat on it does not do (they may meet over a face). False where no normal
// tried parts them.
bool parted_by_plane(const TopoDS_Shape& a, const Bnd_Box& box_a, const TopoDS_Shape& b, const Bnd_Box& box_b,
                     bool faces_may_touch, double& most) {
    if (box_a.IsVoid() || box_b.IsVoid() || box_a.IsWhole() || box_b.IsWhole()) return false;
    std::vector<FaceReach> fa, fb;
    if (!reaches_of(a, fa) || !reaches_of(b, fb)) return false;
    // A ball, tube or ring far larger than both lies as flat as a plane over a patch.
    const double size = std::sqrt(std::max(box_a.SquareExtent(), box_b.SquareExtent()));
    for (std::vector<FaceReach>* faces : {&fa, &fb})
        for (FaceReach& f : *faces)
            if (f.type != GeomAbs_Cone && f.radius > 1e3 * size) f.flat = true;
    double ta = 0, tb = 0;
    for (const FaceReach& f : fa) ta = std::max(ta, f.tolerance);
    for (const FaceReach& f : fb) tb = std::max(tb, f.tolerance);
    const double slab = ta + tb + Precision::Confusion();
    const double section = M_PI / 4 * std::min(box_a.SquareExtent(), box_b.SquareExtent());
    // The range of d.x over a box.
    auto span = [](const Bnd_Box& box, const gp_XYZ& d, double& lo, double& hi) {
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        lo = Precision::Infinite();
        hi = -lo;
        for (double x : {x0, x1})
            for (double y : {y0, y1})
                for (double z : {z0, z1}) {
                    const double t = d.Dot(gp_XYZ(x, y, z));
                    lo = std::min(lo, t);
                    hi = std::max(hi, t);
                }
    };
    std::vector<gp_XYZ> normals;
    auto add = [&](gp_XYZ d) {
        const double length = d.Modulus();
        if (length < 1e-12) return;
        d /= length;
        for (const gp_XYZ& n : normals)
            if (n.Dot(d) > 1 - 1e-12) return;
        normals.push_back(d);
    };
    for (const auto& [faces, other, sign] : {std::tuple{&fa, &box_b, 1.0}, std::tuple{&fb, &box_a, -1.0}}) {
        for (const FaceReach& f : *faces) {
            if (f.type != GeomAbs_Plane) continue;
            double lo, hi;
            span(*other, f.normal, lo, hi);
            if (f.level < lo - slab || f.level > hi + slab) continue;
            add(sign * f.normal);
        }
    }
    for (const FaceReach& x : fa)
        for (const FaceReach& y : fb)
            if ((x.type == GeomAbs_Sphere || x.type == GeomAbs_Torus) && (y.type == GeomAbs_Sphere || y.type == GeomAbs_Torus))
                add(y.origin - x.origin);
    add((box_b.CornerMin().XYZ() + box_b.CornerMax().XYZ()) - (box_a.CornerMin().XYZ() + box_a.CornerMax().XYZ()));
    for (const gp_XYZ& d : normals) {
        const gp_XYZ back = d.Reversed();
        const double high_a = reach_of(fa, d), low_b = -reach_of(fb, back);
        const double width = high_a - low_b;
        if (width > slab) continue;
        if (!faces_may_touch && flat_at(fa, d, low_b, slab) && flat_at(fb, back, -high_a, slab)) continue;
        most = std::max(0.0, width + ta + tb) * section;
        return true;
    }
    return false;
}

// How two solids lie: apart, touching (at points, along lines, and over faces where
// `faces_may_touch`) or overlapping with volume. Each test that cannot answer gives way to the
// next: the boxes; a plane that parts them; where they share vertices, the normals there, a
// look under the surface at each and whether a face there lies in the other; the surface
// pieces; their distance, and the normals and faces where they are nearest (two smooth surfaces
// through a point cross there unless their normals are opposite); the volume of their common
// part.
Contact contact_of(const TopoDS_Shape& a, const Bnd_Box& box_a, const TopoDS_Shape& b, const Bnd_Box& box_b,
                   double margin, bool faces_may_touch) {
    if (box_a.IsOut(box_b)) return Contact::apart;
    try {
        double most = 0;
        if (parted_by_plane(a, box_a, b, box_b, faces_may_touch, most) && most <= margin) return Contact::touching;
    } catch (const Standard_Failure&) {
    }
    const double tolerance = std::max({BRep_Tool::MaxTolerance(a, TopAbs_VERTEX), BRep_Tool::MaxTolerance(b, TopAbs_VERTEX),
                                       Precision::Confusion()});
    TopTools_IndexedMapOfShape own, shared;
    TopExp::MapShapes(a, TopAbs_VERTEX, own);
    for (TopExp_Explorer v(b, TopAbs_VERTEX); v.More(); v.Next()) {
        if (!own.Contains(v.Current()) || shared.Contains(v.Current())) continue;
        shared.Add(v.Current());
        const TopoDS_Vertex& w = TopoDS::Vertex(v.Current());
        try {
            // Two smooth surfaces through a point that are not tangent there cross.
            gp_Vec na, nb;
            const gp_Pnt p = BRep_Tool::Pnt(w);
            if (normal_at(a, w, p, na) && normal_at(b, w, p, nb) && 1 + na.Dot(nb) > 1e-8) return Contact::overlapping;
            if (crosses_at(a, b, w) || crosses_at(b, a, w)) return Contact::overlapping;
        } catch (const Standard_Failure&) {
        }
    }
    try {
        if (!shared.IsEmpty() && faces_inside(a, b, shared, tolerance, !faces_may_touch)) return Contact::overlapping;
        if (shared.IsEmpty() && clearly_apart(a, box_a, b, box_b, tolerance)) return Contact::apart;
    } catch (const Standard_Failure&) {
    }
    try {
        BRepExtrema_DistShapeShape near(a, b);
        if (near.IsDone()) {
            if (near.InnerSolution()) return Contact::overlapping;
            if (near.Value() > 2 * tolerance) return Contact::apart;
            // Where they are nearest, touching where the normals are opposite and crossing
            // where they are not; where a normal cannot be had the faces there are looked at.
            bool told = near.NbSolution() > 0;
            TopTools_IndexedMapOfShape at;
            for (int i = 1; i <= near.NbSolution(); ++i) {
                at.Add(near.SupportOnShape1(i));
                at.Add(near.SupportOnShape2(i));
                if (!told) continue;
                gp_Vec na, nb;
                const bool smooth_a = normal_at(a, near.SupportOnShape1(i), near.PointOnShape1(i), na);
                const bool smooth_b = normal_at(b, near.SupportOnShape2(i), near.PointOnShape2(i), nb);
                if (smooth_a && smooth_b) {
                    if (1 + na.Dot(nb) > 1e-8) return Contact::overlapping;
                    continue;
                }
                // A convex edge of one on a smooth face of the other.
                double t = 0;
                if (smooth_b && near.SupportTypeShape1(i) == BRepExtrema_IsOnEdge) {
                    near.ParOnEdgeS1(i, t);
                    if (wedge_touches(a, TopoDS::Edge(near.SupportOnShape1(i)), t, near.PointOnShape1(i), nb)) continue;
                } else if (smooth_a && near.SupportTypeShape2(i) == BRepExtrema_IsOnEdge) {
                    near.ParOnEdgeS2(i, t);
                    if (wedge_touches(b, TopoDS::Edge(near.SupportOnShape2(i)), t, near.PointOnShape2(i), na)) continue;
                }
                told = false;
            }
            if (told) return Contact::touching;
            if (faces_inside(a, b, at, tolerance, !faces_may_touch)) return Contact::overlapping;
        }
    } catch (const Standard_Failure&) {
    }
    const double common = common_volume(a, b);
    return common < 0 || common > margin ? Contact::overlapping : Contact::touching;
}

// Whether the edges the Boolean made show a split of the faces that a valid body within the
// volume's bounds may still hide: an edge where the operands' surfaces meet (a curve of
// neither's edges) with faces of only one of them about it, the other's face there lost; or
// faces of both along it whose normals lie within a few degrees of one line at one of a few
// points, where the kernel may bound a face by the right edges over the wrong region of its
// surface.
bool split_in_doubt(const TopoDS_Shape& shape, const TopoDS_Shape& blank, const TopoDS_Shape& tool,
                    const TopTools_IndexedMapOfShape& operands) {
    constexpr int samples = 5;
    constexpr double sine = 0.05;
    std::unordered_map<const void*, int> from;
    for (const auto& [operand, bit] : {std::pair{&blank, 1}, std::pair{&tool, 2}})
        for (TopExp_Explorer f(*operand, TopAbs_FACE); f.More(); f.Next()) {
            TopLoc_Location at;
            from[BRep_Tool::Surface(TopoDS::Face(f.Current()), at).get()] |= bit;
        }
    // Each new edge's normals at its samples on the first face met of each operand.
    struct Seen {
        TopoDS_Edge edge;
        int bits = 0;
        std::array<gp_Dir, samples> normal[2];
        bool defined[2][samples] = {};
    };
    std::unordered_map<const void*, Seen> seen;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        if (operands.Contains(f.Current())) continue;
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        TopLoc_Location at;
        const auto it = from.find(BRep_Tool::Surface(face, at).get());
        if (it == from.end() || it->second == 3) return true;
        const int side = it->second - 1;
        std::unique_ptr<BRepAdaptor_Surface> surface;
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
            if (operands.Contains(edge) || BRep_Tool::Degenerated(edge)) continue;
            if (!surface) surface = std::make_unique<BRepAdaptor_Surface>(face, Standard_False);
            Seen& s = seen[edge.TShape().get()];
            if (s.bits & (1 << side)) continue;
            s.edge = edge;
            double first = 0, last = 0;
            const Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(edge, face, first, last);
            if (c.IsNull()) return true;
            s.bits |= 1 << side;
            for (int k = 0; k < samples; ++k) {
                const gp_Pnt2d uv = c->Value(first + (last - first) * k / (samples - 1));
                BRepLProp_SLProps props(*surface, uv.X(), uv.Y(), 1, 1e-9);
                if (!props.IsNormalDefined()) continue;
                s.normal[side][k] = props.Normal();
                s.defined[side][k] = true;
            }
            if (s.bits != 3) continue;
            for (int k = 0; k < samples; ++k)
                if (s.defined[0][k] && s.defined[1][k] &&
                    gp_Vec(s.normal[0][k]).Crossed(gp_Vec(s.normal[1][k])).Magnitude() < sine)
                    return true;
        }
    }
    // The curves of the operands' edges, of which pieces of those edges keep theirs.
    std::unordered_set<const void*> curves;
    auto curve_of = [](const TopoDS_Shape& e) {
        TopLoc_Location at;
        double first = 0, last = 0;
        return static_cast<const void*>(BRep_Tool::Curve(TopoDS::Edge(e), at, first, last).get());
    };
    for (const auto& [key, s] : seen) {
        if (s.bits == 3) continue;
        if (curves.empty())
            for (const TopoDS_Shape* operand : {&blank, &tool})
                for (TopExp_Explorer e(*operand, TopAbs_EDGE); e.More(); e.Next()) curves.insert(curve_of(e.Current()));
        if (!curves.count(curve_of(s.edge))) return true;
    }
    return false;
}

// Whether the result's volume is what the operands' common part gives: where a plane parts
// them, their common part is known to be at most a thin slab's, and a volume within the margin
// of every common part that small will do; else the common part is made again. True where it
// cannot be made.
bool volume_as_common_gives(BOOL_TYPE type, const TopoDS_Shape& blank, const TopoDS_Shape& tool, const Measure& mb,
                            const Measure& mt, const Measure& mr) {
    const double margin = margin_of(mb, mt, mr);
    auto expected = [&](double common) {
        return type == UNION ? mb.volume + mt.volume - common : type == INTERSECTION ? common : mb.volume - common;
    };
    try {
        double most = 0;
        if (parted_by_plane(blank, holding_box(blank), tool, holding_box(tool), true, most) &&
            std::fabs(mr.volume - expected(0)) + most <= margin)
            return true;
    } catch (const Standard_Failure&) {
    }
    const double common = common_volume(blank, tool, true);
    return common < 0 || std::fabs(mr.volume - expected(common)) <= margin + 1e-9 * common;
}

// What is wrong with a Boolean's result (null when nothing is). A non-regular union keeps
// every cell it makes, and sheets and wires come as the kernel cuts them: those are handed
// back. For two solids the result's volume is within the bounds any sound result keeps; every
// lump is analysed; the lumps of a union may touch but not overlap, and an intersection comes
// out empty only where the operands do not overlap.
const char* fault_of(const TopoDS_Shape& shape, BOOL_TYPE type, const TopoDS_Shape& blank, const TopoDS_Shape& tool) {
    if (shape.IsNull()) return "the Boolean made nothing";
    const bool solids = has_solid(blank) && has_solid(tool);
    if (type == NONREG_UNION || (!has_solid(shape) && !solids)) return nullptr;
    Measure mb, mt, mr;
    if (solids) {
        mb = measure_of(blank);
        mt = measure_of(tool);
        mr = measure_of(shape, mb.extent + mt.extent);
        if (mb.measurable && mt.measurable && mr.measurable)
            if (const char* fault = volume_fault(type, mb, mt, mr)) return fault;
    }
    const TopTools_IndexedMapOfShape operands = parts_of(blank, tool);
    if (!made_sound(shape, operands, true)) return "a lump of the result is not a valid body";
    // Where the split is in doubt, the result's volume is what the operands' common part, made
    // again in another frame, gives.
    if (solids && mb.measurable && mt.measurable && mr.measurable && split_in_doubt(shape, blank, tool, operands) &&
        !volume_as_common_gives(type, blank, tool, mb, mt, mr))
        return "the result's volume is not what the operands' common part gives";
    // The common volume two lumps may have and only touch: as the operands', without what the
    // Boolean added to the result's tolerance.
    const double margin = margin_of(mb, mt, Measure());
    if (type == INTERSECTION && solids && !has_solid(shape)) {
        if (contact_of(blank, holding_box(blank), tool, holding_box(tool), margin, true) == Contact::overlapping)
            return "the intersection is empty where its operands overlap";
        return nullptr;
    }
    if (type != UNION) return nullptr;
    std::vector<TopoDS_Shape> lumps;
    for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) lumps.push_back(e.Current());
    if (lumps.size() < 2) return nullptr;
    std::vector<Bnd_Box> boxes(lumps.size());
    for (std::size_t i = 0; i < lumps.size(); ++i) boxes[i] = holding_box(lumps[i]);
    for (std::size_t i = 0; i < lumps.size(); ++i)
        for (std::size_t j = i + 1; j < lumps.size(); ++j)
            if (contact_of(lumps[i], boxes[i], lumps[j], boxes[j], margin, false) == Contact::overlapping)
                return "two lumps of the union overlap";
    return nullptr;
}

// The Boolean run in another frame (`there`, a motion of the blank's frame): the operands moved
// there, the result and the images of their sub-shapes moved back.
bool boolean_there(const TopoDS_Shape& blank, const TopoDS_Shape& tool, BOOL_TYPE type, const TopLoc_Location& there,
                   Made& made, const char*& fault) {
    Made moved;
    fault = "the Boolean failed";
    if (!boolean_of(blank.Moved(there), tool.Moved(there), type, moved)) return false;
    const TopLoc_Location back = there.Inverted();
    made.shape = moved.shape.Moved(back);
    if ((fault = fault_of(made.shape, type, blank, tool))) return false;
    made.history = new BRepTools_History();
    TopTools_IndexedMapOfShape present, inputs;
    TopExp::MapShapes(made.shape, present);
    for (const TopoDS_Shape* operand : {&blank, &tool})
        for (TopAbs_ShapeEnum t : {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_FACE, TopAbs_SOLID}) TopExp::MapShapes(*operand, t, inputs);
    for (int i = 1; i <= inputs.Extent(); ++i) {
        const TopoDS_Shape& s = inputs(i);
        if (present.Contains(s)) continue;
        bool imaged = false;
        for (const TopoDS_Shape& image : moved.history->Modified(s.Moved(there))) {
            const TopoDS_Shape here = image.Moved(back);
            if (present.Contains(here)) {
                made.history->AddModified(s, here);
                imaged = true;
            }
        }
        if (!imaged) made.history->Remove(s);
    }
    return true;
}

outcome boolean(const char* where, BODY* tool, BODY* blank, int type) {
    return kit::guarded(where, [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, where);
        if (!live_body(tool, where) || !live_body(blank, where) || tool == blank || type < 0 || type > 3)
            return kit::fail(KIT_BAD_ARGUMENT, where);
        Made made;
        const TopoDS_Shape& blank_shape = kit::data(blank).shape;
        const TopoDS_Shape tool_shape = shape_in(tool, blank);
        const char* fault = "the Boolean failed";
        if (!boolean_of(blank_shape, tool_shape, BOOL_TYPE(type), made) ||
            (fault = fault_of(made.shape, BOOL_TYPE(type), blank_shape, tool_shape))) {
            // The kernel may miss where the operands meet in the blank's frame and find it in
            // the world's or the tool's; a result that fails in every frame is refused, what
            // was wrong said, and the operands stay as they were.
            const gp_Trsf& world = kit::data(blank).pending;
            const gp_Trsf own = world.Inverted().Multiplied(kit::data(tool).pending).Inverted();
            bool found = false;
            std::vector<const gp_Trsf*> tried;
            for (const gp_Trsf* there : {&world, &own}) {
                auto same = [&](const gp_Trsf* t) {
                    for (int r = 1; r <= 3; ++r)
                        for (int c = 1; c <= 4; ++c)
                            if (t->Value(r, c) != there->Value(r, c)) return false;
                    return true;
                };
                if (there->Form() == gp_Identity || std::any_of(tried.begin(), tried.end(), same)) continue;
                tried.push_back(there);
                Made other;
                const char* other_fault = nullptr;
                if (boolean_there(blank_shape, tool_shape, BOOL_TYPE(type), TopLoc_Location(*there), other, other_fault)) {
                    made = other;
                    found = true;
                    break;
                }
            }
            if (!found) return kit::fail(KIT_KERNEL_FAILURE, where, fault);
        }
        if (kit::fault_point((std::string(where) + ".result").c_str())) return outcome(KIT_INJECTED_FAULT);
        const bool solids = has_solid(blank_shape) && has_solid(tool_shape) && type != NONREG_UNION;
        outcome o = kit::carry_onto_blank(blank, {tool}, lumps_of(made.shape), kit::images_of(made.history));
        if (o.ok() && solids) keep_measure(kit::data(blank).shape, measure_of(made.shape));
        return o;
    });
}

// The body keeps the first group of its lumps; each further group moves to a new body with
// the attributes and sides of its entities (null for an empty group). A group that shares a
// sub-shape with an earlier one is copied, so no two bodies share one.
std::vector<BODY*> split_lumps(BODY* body, const std::vector<std::vector<TopoDS_Shape>>& groups) {
    struct Group {
        TopoDS_Compound shape;
        std::unique_ptr<BRepBuilderAPI_Copy> copy;
        BODY* body = nullptr;
    };
    std::vector<Group> made(groups.size());
    // The first group of each sub-shape, found by one walk of each group.
    std::unordered_map<const void*, std::size_t> group_of;
    std::size_t lumps = 0;
    for (const auto& g : groups) lumps += g.size();
    group_of.reserve(lumps * 32);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        made[g].shape = compound_of(groups[g]);
        bool shared = false;
        std::function<void(const TopoDS_Shape&)> walk = [&](const TopoDS_Shape& s) {
            auto [it, added] = group_of.emplace(s.TShape().get(), g);
            if (!added) {
                shared = shared || it->second != g;
                return;
            }
            for (TopoDS_Iterator k(s); k.More(); k.Next()) walk(k.Value());
        };
        for (const TopoDS_Shape& lump : groups[g]) walk(lump);
        if (shared && g > 0) made[g].copy = std::make_unique<BRepBuilderAPI_Copy>(made[g].shape);
    }
    kit::BodyData& from = kit::data(body);
    for (std::size_t g = 1; g < groups.size(); ++g) {
        if (groups[g].empty()) continue;
        Group& m = made[g];
        m.body = kit::make_registered_body(m.copy ? m.copy->Shape() : TopoDS_Shape(m.shape));
        kit::BodyData& to = kit::data(m.body);
        to.pending = from.pending;
        to.two_d = from.two_d;
    }
    // Where an old sub-shape of the body goes: its group's body, through the group's copy.
    auto group = [&](const TopoDS_Shape& s) -> Group* {
        auto it = group_of.find(s.TShape().get());
        return it == group_of.end() || it->second == 0 ? nullptr : &made[it->second];
    };
    auto in = [](const Group& m, const TopoDS_Shape& s) { return m.copy && !s.IsNull() ? m.copy->ModifiedShape(s) : s; };
    for (const auto& [tshape, side] : from.sides)
        if (Group* m = group(side.shape)) {
            kit::Side moved = side;
            moved.shape = in(*m, side.shape);
            kit::data(m->body).sides.emplace(moved.shape.TShape().get(), moved);
        }
    std::vector<ENTITY*> owners = kit::attribute_owners_in_order(body);
    auto group_of_owner = [&](ENTITY* owner) -> Group* {
        const kit_node* n = kit_access::node(owner);
        if (n->kind == kit::Kind::body || n->dead) return nullptr;
        bool on_wire = n->kind == kit::Kind::coedge || n->kind == kit::Kind::pcurve;
        return group(on_wire ? n->wire : n->shape);
    };
    // Each new body's table made big enough at once for the owners it gets.
    std::unordered_map<Group*, std::size_t> owners_of;
    for (ENTITY* owner : owners)
        if (Group* m = group_of_owner(owner)) ++owners_of[m];
    for (auto& [m, count] : owners_of) kit::data(m->body).entities.reserve(count);
    for (ENTITY* owner : owners) {
        Group* m = group_of_owner(owner);
        if (!m) continue;
        const kit_node* n = kit_access::node(owner);
        bool on_wire = n->kind == kit::Kind::coedge || n->kind == kit::Kind::pcurve;
        ENTITY* target = on_wire ? kit::entity_of(m->body, n->kind, in(*m, n->shape), n->index, in(*m, n->wire),
                                                  in(*m, n->face))
                                 : kit::entity_of(m->body, n->kind, in(*m, n->shape));
        kit::move_attributes(owner, target);
    }
    // What stays is the first group: a sub-shape of the body is either in it or gone.
    kit::commit_known_shape(body, made[0].shape, [&](const TopoDS_Shape& s) {
        auto it = group_of.find(s.TShape().get());
        return it != group_of.end() && it->second == 0 ? s : TopoDS_Shape();
    });
    std::vector<BODY*> out;
    for (std::size_t g = 1; g < made.size(); ++g) out.push_back(made[g].body);
    return out;
}

std::vector<TopoDS_Shape> lumps_in(BODY* body) {
    std::vector<TopoDS_Shape> out;
    for (TopoDS_Iterator it(kit::data(body).shape); it.More(); it.Next()) out.push_back(it.Value());
    return out;
}

}  // namespace

outcome api_boolean(BODY* tool, BODY* blank, BOOL_TYPE type) { return boolean("api_boolean", tool, blank, type); }
outcome api_subtract(BODY* tool, BODY* blank) { return boolean("api_subtract", tool, blank, SUBTRACTION); }
outcome api_unite(BODY* tool, BODY* blank) { return boolean("api_unite", tool, blank, UNION); }

outcome api_unstitch_nonmani(BODY* body, BODY*& b1, BODY*& b2, BODY*& b3, BODY*& b4) {
    b1 = b2 = b3 = b4 = nullptr;
    BODY *second = nullptr, *third = nullptr;
    outcome o = kit::guarded("api_unstitch_nonmani", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_unstitch_nonmani");
        if (!live_body(body, "api_unstitch_nonmani")) return kit::fail(KIT_BAD_ARGUMENT, "api_unstitch_nonmani");
        std::vector<TopoDS_Shape> solids, sheets, wires;
        for (const TopoDS_Shape& l : lumps_in(body)) {
            if (l.ShapeType() == TopAbs_SOLID) solids.push_back(l);
            else if (TopExp_Explorer(l, TopAbs_FACE).More()) sheets.push_back(l);
            else wires.push_back(l);
        }
        if (kit::fault_point("api_unstitch_nonmani.split")) return outcome(KIT_INJECTED_FAULT);
        bool solid = !solids.empty();
        std::vector<BODY*> parts = split_lumps(body, {solid ? solids : sheets, solid ? sheets : solids, wires});
        second = parts[0];
        third = parts[1];
        return outcome(0);
    });
    if (!o.ok()) return o;
    b1 = body;
    b2 = second;
    b3 = third;
    return o;
}

outcome api_separate_body(BODY* body, int& n, BODY**& bodies) {
    n = 0;
    bodies = nullptr;
    std::vector<BODY*> made;
    outcome o = kit::guarded("api_separate_body", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_separate_body");
        if (!live_body(body, "api_separate_body")) return kit::fail(KIT_BAD_ARGUMENT, "api_separate_body");
        std::vector<TopoDS_Shape> lumps = lumps_in(body);
        if (kit::fault_point("api_separate_body.split")) return outcome(KIT_INJECTED_FAULT);
        auto owned = std::make_unique<BODY*[]>(std::max<std::size_t>(lumps.size(), 1));
        std::vector<std::vector<TopoDS_Shape>> groups;
        for (const TopoDS_Shape& l : lumps) groups.push_back({l});
        if (groups.empty()) groups.emplace_back();
        made = split_lumps(body, groups);
        made.insert(made.begin(), body);
        for (std::size_t k = 0; k < made.size(); ++k) owned[k] = made[k];
        n = int(made.size());
        bodies = owned.release();
        return outcome(0);
    });
    return o;
}

outcome api_combine_body(BODY* from, BODY* to) {
    return kit::guarded("api_combine_body", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_combine_body");
        if (!live_body(from, "api_combine_body") || !live_body(to, "api_combine_body") || from == to)
            return kit::fail(KIT_BAD_ARGUMENT, "api_combine_body");
        std::vector<TopoDS_Shape> lumps = lumps_in(to);
        std::vector<TopoDS_Shape> added;
        TopoDS_Shape moved = shape_in(from, to);
        for (TopoDS_Iterator it(moved); it.More(); it.Next()) added.push_back(it.Value());
        if (kit::fault_point("api_combine_body.commit")) return outcome(KIT_INJECTED_FAULT);
        lumps.insert(lumps.end(), added.begin(), added.end());
        TopoDS_Compound result = compound_of(lumps);
        outcome o = kit::carry_onto_blank(to, {from}, result, [](const TopoDS_Shape&) -> const TopTools_ListOfShape& {
            static const TopTools_ListOfShape none;
            return none;
        });
        return o;
    });
}

outcome api_body_mass_pr(BODY* body, const position&, const unit_vector&, int selector, double, double& volume,
                         position& centre, tensor& inertia, double moments[3], vector axes[3],
                         double& achieved_accuracy) {
    return kit::guarded("api_body_mass_pr", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_body_mass_pr");
        if (!live_body(body, "api_body_mass_pr") || (selector != 0 && selector != 1) || !moments || !axes)
            return kit::fail(KIT_BAD_ARGUMENT, "api_body_mass_pr");
        const kit::BodyData& d = kit::data(body);
        TopoDS_Shape shape = d.pending.Form() == gp_Identity ? TopoDS_Shape(d.shape) : d.shape.Moved(TopLoc_Location(d.pending));
        // Over planes, cylinders, cones, spheres and tori the fixed Gauss sums are exact. Over
        // other faces they stray (by 5.6e-4 of a ball's volume with a swept spline boss on it),
        // and the adaptive sums go wrong over swept, turned and offset surfaces' own parameters:
        // those are made B-splines and the sums refined to 1e-12 of the result, the accuracy
        // reached given back.
        bool analytic = true;
        for (TopExp_Explorer x(shape, TopAbs_FACE); x.More() && analytic; x.Next()) {
            analytic = kit::elementary(BRepAdaptor_Surface(TopoDS::Face(x.Current()), Standard_False).GetType());
        }
        GProp_GProps props;
        double reached = 0;
        if (analytic) {
            if (selector == 0) BRepGProp::VolumeProperties(shape, props);
            else BRepGProp::SurfaceProperties(shape, props);
        } else {
            TopoDS_Shape splines = ShapeCustom::ConvertToBSpline(shape, Standard_True, Standard_True, Standard_True);
            reached = selector == 0 ? BRepGProp::VolumeProperties(splines, props, 1e-12)
                                    : BRepGProp::SurfaceProperties(splines, props, 1e-12);
        }
        if (props.Mass() == 0 && !TopExp_Explorer(shape, selector == 0 ? TopAbs_SOLID : TopAbs_FACE).More())
            return kit::fail(KIT_EMPTY_BODY, "api_body_mass_pr");
        volume = props.Mass();
        gp_Pnt g = props.CentreOfMass();
        centre = position(g.X(), g.Y(), g.Z());
        gp_Mat m = props.MatrixOfInertia();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) inertia.set_element(i, j, m(i + 1, j + 1));
        GProp_PrincipalProps p = props.PrincipalProperties();
        double i1, i2, i3;
        p.Moments(i1, i2, i3);
        std::array<std::pair<double, gp_Vec>, 3> order{{{i1, p.FirstAxisOfInertia()},
                                                         {i2, p.SecondAxisOfInertia()},
                                                         {i3, p.ThirdAxisOfInertia()}}};
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        gp_Vec third = order[0].second.Crossed(order[1].second);
        if (third.Dot(order[2].second) < 0) order[2].second.Reverse();
        for (int k = 0; k < 3; ++k) {
            moments[k] = order[k].first;
            gp_Vec v = order[k].second.Normalized();
            axes[k] = vector(v.X(), v.Y(), v.Z());
        }
        achieved_accuracy = reached;
        return outcome(0);
    });
}

outcome api_planar_slice(BODY* body, const position& point, const unit_vector& normal, BODY*& slice) {
    BODY* made = nullptr;
    outcome o = kit::guarded("api_planar_slice", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_planar_slice");
        if (!live_body(body, "api_planar_slice")) return kit::fail(KIT_BAD_ARGUMENT, "api_planar_slice");
        // A null normal gives no plane: refused before the kernel divides by its length.
        if (!(normal.len() > 0)) return kit::fail(KIT_BAD_ARGUMENT, "api_planar_slice");
        const kit::BodyData& d = kit::data(body);
        gp_Pln plane(gp_Pnt(point.x(), point.y(), point.z()), gp_Dir(normal.x(), normal.y(), normal.z()));
        plane.Transform(d.pending.Inverted());
        BRepAlgoAPI_Section section(d.shape, plane, Standard_False);
        section.SetRunParallel(false);
        section.Approximation(Standard_True);
        section.Build();
        if (!section.IsDone() || section.HasErrors()) return kit::fail(KIT_KERNEL_FAILURE, "api_planar_slice");
        Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape();
        for (TopExp_Explorer e(section.Shape(), TopAbs_EDGE); e.More(); e.Next()) edges->Append(e.Current());
        Handle(TopTools_HSequenceOfShape) wires;
        ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, 1e-7, Standard_False, wires);
        std::vector<TopoDS_Shape> lumps;
        // A plane that misses the body joins no edge: the wire body is empty.
        if (!wires.IsNull())
            for (int i = 1; i <= wires->Length(); ++i) lumps.push_back(wires->Value(i));
        if (kit::fault_point("api_planar_slice.body")) return outcome(KIT_INJECTED_FAULT);
        made = kit::make_registered_body(compound_of(lumps));
        kit::data(made).pending = d.pending;
        return outcome(0);
    });
    if (o.ok()) slice = made;
    return o;
}
