// Entity-pair rounds, the round's shape: the material between the rolling ball and the body cut
// away or filled along the ball's path (see internal/kit_pair.h; the path is found in
// kit_pair_path.cpp).
//
// Decisions kept here:
// - A fill once round against a closed edge whose wall it covers whole is built face by face
//   (kit_pair_direct.cpp), checked as a join is; the Booleans below make every other round and
//   that one where it cannot be built so.
// - The tool is a wedge from the centre through both contacts reaching past the body, less the
//   ball's sweep; of it only the pieces out of the body (a fill) or in it (a cut) that the
//   ball's sweep bounds are taken, so that nothing else of the body is touched.
// - Straight paths sweep the wedge as a prism and the ball as a cylinder, circular paths as a
//   revolution and a torus (about a circle no wider than the ball, the wedge's section less
//   the ball's disc turned); any other path, once round, lofts the wedge through its sections
//   at stations along the path and sweeps the ball as a tube about it; about a closed edge on
//   a periodic curve, with a plane, a cylinder or a cone, the wedge's sides are ruled through
//   the path and the contacts exactly and the tube is swept a span of the path at a time.
// - On a cylinder the ball's contacts lie along the path scaled about the axis across it; the
//   path is no longer flat, so the tube's section keeps to its principal normal rather than
//   turning about a plane's, and the tube's ends are sewn together. On a cone, whose offset's
//   normal from any point of it meets the axis at a point linear in it, the path's poles moved
//   a share of the way toward those points, or away, rule the wedge's side along the normals
//   through the contacts.
// - On a free-form face the contacts are the feet of the path's points on the face's surface,
//   fitted on the path's own knots (its spans cut alike until they fit), so that each ruling of
//   the wedge's side runs from the path to its contact along the face's normal; fitted apart on
//   their own parameters they would pair each point of the path with a contact slid along. A
//   face of revolution is taken so too, and an extrusion and an offset surface, and so are a
//   sphere and a torus: for the Booleans a copy of the body has that face on the surface of
//   revolution of its meridian, of the same parameters, put back on the sphere or torus after;
//   the kernel splits a sphere's face wrongly where the ball's sweep touches it along the
//   contacts, and its join loses part of the body so. With a sphere or a torus a ball rolling
//   only part of the way round is refused.
// - Once round, the result is asked at stations for the material between the ball and the
//   body, half-way out along rays between the contacts.
// - A path with ends runs on past the body, which trims a cut; a fill stops at the faces its
//   ball leaves the body across, past a plane by a block, past any other face by splitting at
//   its surface, a free-form one extended past the body first; where its ball meets a third
//   face of the body first, or rolls off an edge onto one of the edge's faces, it ends in the
//   ball's normal plane there, the corner past the ball left as it was. So too where the ball's
//   contact comes to the end of the edge it touches and the body goes on along the edge's curve
//   past it (half of a circle split in two, the ball rolling on along the other half): the
//   entities given end there, and a fill of the next edge made alike meets this one in that
//   plane.
#include "internal/kit_pair.h"
#include "internal/kit_pair_steps.h"

#include "internal/kit_attrib.h"
#include "kit_frame.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BOPAlgo_GlueEnum.hxx>
#include <BRepTools.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BSplCLib.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_IntCS.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <GeomProjLib.hxx>
#include <gp_Lin2d.hxx>
#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomLib.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom_BoundedCurve.hxx>
#include <GeomLProp_CLProps.hxx>
#include <GeomLProp_SLProps.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <ElCLib.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Conic.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_BoundedSurface.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <math_Gauss.hxx>
#include <math_Matrix.hxx>
#include <math_Vector.hxx>
#include <GeomFill.hxx>
#include <Geom_BSplineSurface.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepLib.hxx>

#include <algorithm>
#include <functional>
#include <map>
#include <array>
#include <cmath>
#include <tuple>
#include <memory>
#include <optional>
#include <vector>

using namespace kit::pair_round;

namespace {

// The highest degree of the ball's sweep along a free path, where it is asked low.
constexpr int low_degree = 7;

// The wedge's section at a station: the centre and the two rays through the contacts, out to
// the factor of the radius.
TopoDS_Face wedge_section(const Station& s, double factor) {
    gp_Pnt a = s.c.Translated(gp_Vec(s.c, s.a) * factor), b = s.c.Translated(gp_Vec(s.c, s.b) * factor);
    BRepBuilderAPI_MakePolygon polygon(s.c, a, b, Standard_True);
    return BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
}

// The wedge's section cut at the distance off the axis (through o, out the way from the axis
// to the section): the triangle's part out of it, and its far side with the cut; the section
// as it was when it stays short of the cut, null when the cut is not across one ray.
void clipped_section(const Station& s, double factor, const gp_Pnt& o, const gp_Vec& out, double off,
                     TopoDS_Face& section, TopoDS_Shape& far_side) {
    auto rho = [&](const gp_Pnt& p) { return gp_Vec(o, p).Dot(out) - off; };
    gp_Pnt corner[3] = {s.c, s.c.Translated(gp_Vec(s.c, s.a) * factor), s.c.Translated(gp_Vec(s.c, s.b) * factor)};
    // The one corner past the cut, its neighbours out of it.
    int past = -1;
    for (int k = 1; k < 3; ++k)
        if (rho(corner[k]) < 0) past = past < 0 ? k : 3;
    if (past < 0 && rho(corner[0]) > 0) return;
    section.Nullify();
    if (past < 1 || past > 2 || rho(corner[0]) <= 0 || rho(corner[3 - past]) <= 0) return;
    auto cut = [&](const gp_Pnt& in, const gp_Pnt& beyond) {
        double d0 = rho(in), d1 = rho(beyond);
        return in.Translated(gp_Vec(in, beyond) * (d0 / (d0 - d1)));
    };
    const gp_Pnt& kept = corner[3 - past];
    gp_Pnt on_far = cut(kept, corner[past]), on_ray = cut(s.c, corner[past]);
    BRepBuilderAPI_MakePolygon polygon;
    if (past == 2) {
        for (const gp_Pnt& p : {s.c, kept, on_far, on_ray}) polygon.Add(p);
    } else {
        for (const gp_Pnt& p : {s.c, on_ray, on_far, kept}) polygon.Add(p);
    }
    polygon.Close();
    if (!polygon.IsDone()) return;
    section = BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face();
    far_side = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(kept, on_far).Edge(),
                                       BRepBuilderAPI_MakeEdge(on_far, on_ray).Edge())
                   .Wire();
}

// The face lies on the ball's sweep: a cylinder or torus whose middle is at the radius from the
// path, or the sweep about a circle no wider than the ball.
bool on_ball(const TopoDS_Face& f, const Handle(Geom_Curve)& path, double r, double from, double to) {
    BRepAdaptor_Surface a(f);
    bool swept = path->DynamicType() != STANDARD_TYPE(Geom_Line) && path->DynamicType() != STANDARD_TYPE(Geom_Circle);
    if (swept ? a.GetType() == GeomAbs_Plane
              : a.GetType() != GeomAbs_Cylinder && a.GetType() != GeomAbs_Torus &&
                    a.GetType() != GeomAbs_SurfaceOfRevolution)
        return false;
    // Points of the face inside it, all at the radius from the path.
    int in = 0;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            double u = a.FirstUParameter() + (a.LastUParameter() - a.FirstUParameter()) * (i + 0.5) / 5;
            double v = a.FirstVParameter() + (a.LastVParameter() - a.FirstVParameter()) * (j + 0.5) / 5;
            if (BRepClass_FaceClassifier(f, gp_Pnt2d(u, v), 1e-9).State() != TopAbs_IN) continue;
            // Over the swept piece only: the rest of a closed path may pass nearer.
            GeomAPI_ProjectPointOnCurve near;
            if (swept) near.Init(a.Value(u, v), path, from, to);
            else near.Init(a.Value(u, v), path);
            if (!near.NbPoints() || std::abs(near.LowerDistance() - r) > 1e-6 * (1 + r)) return false;
            ++in;
        }
    return in > 0;
}

using kit::volume;

// The shape with each reversed solid made again forward of its shells reversed, the same
// faces: the Booleans take a reversed solid for its complement.
TopoDS_Shape forward_solids(const TopoDS_Shape& shape) {
    BRep_Builder builder;
    if (shape.ShapeType() == TopAbs_SOLID) {
        if (shape.Orientation() != TopAbs_REVERSED) return shape;
        TopoDS_Solid solid;
        builder.MakeSolid(solid);
        for (TopoDS_Iterator it(shape, Standard_False); it.More(); it.Next()) builder.Add(solid, it.Value().Reversed());
        return solid;
    }
    if (shape.ShapeType() != TopAbs_COMPOUND) return shape;
    TopoDS_Compound out;
    builder.MakeCompound(out);
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) builder.Add(out, forward_solids(it.Value()));
    return out;
}

// The face of the body that the ball leaves across at its station at a path's end, a face
// neither entity's, and the contact on it; null when there is no one such face.
TopoDS_Face end_face(const Body& body, const Toucher& t1, const Toucher& t2, const Station& end, double r,
                     gp_Pnt& at) {
    const double tol = 1e-6 * (1 + r);
    TopoDS_Face found;
    for (const auto& [face, box] : body.faces) {
        bool own = face.IsSame(t1.f) || face.IsSame(t2.f);
        for (const Toucher* t : {&t1, &t2})
            for (const TopoDS_Face& f : t->beside) own = own || face.IsSame(f);
        if (own) continue;
        for (const gp_Pnt& q : {end.a, end.b}) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(q).Vertex(), face);
            if (!d.IsDone() || d.Value() > tol) continue;
            if (!found.IsNull() && !found.IsSame(face)) return TopoDS_Face();
            found = face;
            at = q;
        }
    }
    return found;
}

// The block past a plane end face through the point.
TopoDS_Shape beyond_plane(const Body& body, const TopoDS_Face& face, const gp_Pnt& at, double r) {
    BRepAdaptor_Surface a(face);
    gp_Dir out = a.Plane().Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED) out.Reverse();
    const double s = 4 * body.size + r;
    // In the face's own plane, where the point found on it may stray off by its tolerance.
    const gp_Pln own = a.Plane();
    const gp_Pnt on = at.Translated(-gp_Vec(own.Axis().Direction()) *
                                    gp_Vec(own.Location(), at).Dot(gp_Vec(own.Axis().Direction())));
    TopoDS_Face square = BRepBuilderAPI_MakeFace(gp_Pln(on, out), -s, s, -s, s).Face();
    return BRepPrimAPI_MakePrism(square, gp_Vec(out) * s).Shape();
}

// An end face that is no plane: its surface, out past the body where it is unbounded or
// free-form and open, whole where it is closed, to split the tool by.
struct EndSurface {
    Handle(Geom_Surface) surface;
    bool reversed = false;
    TopoDS_Face knife;
};

bool end_surface(const Body& body, const TopoDS_Face& face, double r, EndSurface& e) {
    e.surface = BRep_Tool::Surface(face);
    if (e.surface.IsNull()) return false;
    e.reversed = face.Orientation() == TopAbs_REVERSED;
    double u0, u1, v0, v1, s0, s1, t0, t1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    e.surface->Bounds(s0, s1, t0, t1);
    const double reach = 4 * body.size + r, huge = 1e50;
    auto span = [&](double lo, double hi, double own_lo, double own_hi, double& from, double& to) {
        from = own_lo < -huge ? lo - reach : own_lo;
        to = own_hi > huge ? hi + reach : own_hi;
    };
    double a0, a1, b0, b1;
    span(u0, u1, s0, s1, a0, a1);
    span(v0, v1, t0, t1, b0, b1);
    // A free-form surface that stops short of the fill runs on past the body, smoothly, each
    // open side out by the reach.
    if (auto bounded = Handle(Geom_BoundedSurface)::DownCast(e.surface);
        !bounded.IsNull() && Handle(Geom_RectangularTrimmedSurface)::DownCast(bounded).IsNull()) {
        try {
            for (bool in_u : {true, false}) {
                if (in_u ? bounded->IsUClosed() || bounded->IsUPeriodic() : bounded->IsVClosed() || bounded->IsVPeriodic())
                    continue;
                for (bool after : {false, true}) GeomLib::ExtendSurfByLength(bounded, reach, 1, in_u, after);
            }
        } catch (const Standard_Failure&) {
            return false;
        }
        if (bounded.IsNull()) return false;
        e.surface = bounded;
        e.surface->Bounds(a0, a1, b0, b1);
    }
    BRepBuilderAPI_MakeFace make(e.surface, a0, a1, b0, b1, 1e-7);
    if (!make.IsDone()) return false;
    e.knife = make.Face();
    return true;
}

// The side of the end surface the point lies on: 1 past it, -1 on the body's side, 0 on it;
// false when it cannot be told.
bool side_of(const EndSurface& e, const gp_Pnt& p, double tol, int& side) {
    GeomAPI_ProjectPointOnSurf project(p, e.surface);
    if (!project.NbPoints()) return false;
    if (project.LowerDistance() <= tol) {
        side = 0;
        return true;
    }
    double u = 0, v = 0;
    project.LowerDistanceParameters(u, v);
    GeomLProp_SLProps at(e.surface, u, v, 1, 1e-9);
    if (!at.IsNormalDefined()) return false;
    double out = gp_Vec(project.NearestPoint(), p).Dot(gp_Vec(at.Normal())) * (e.reversed ? -1 : 1);
    // Off the surface along its normal, not past an edge of it.
    if (std::abs(std::abs(out) - project.LowerDistance()) > 1e-6 * project.LowerDistance()) return false;
    side = out > 0 ? 1 : -1;
    return true;
}

// The kernel's Boolean of two shapes, its intersections run side by side on every core, with
// the fuzz given past 0 and the glue given; null where it fails.
template <class Op>
std::unique_ptr<BRepAlgoAPI_BooleanOperation> boolean_of(const TopoDS_Shape& object, const TopoDS_Shape& tool,
                                                         double fuzzy = 0, BOPAlgo_GlueEnum glue = BOPAlgo_GlueOff) {
    TopTools_ListOfShape args, tools;
    args.Append(object);
    tools.Append(tool);
    auto op = std::make_unique<Op>();
    op->SetArguments(args);
    op->SetTools(tools);
    if (fuzzy > 0) op->SetFuzzyValue(fuzzy);
    op->SetRunParallel(Standard_True);
    op->SetGlue(glue);
    op->Build();
    if (!op->IsDone() || op->HasErrors()) return nullptr;
    return op;
}

// The tool split by the end surface, of it the pieces on the body's side; null when a piece
// lies on both sides.
TopoDS_Shape short_of(const TopoDS_Shape& tool, const EndSurface& e, double tol) {
    TopTools_ListOfShape args, tools;
    args.Append(tool);
    tools.Append(e.knife);
    BRepAlgoAPI_Splitter split;
    split.SetArguments(args);
    split.SetTools(tools);
    split.SetRunParallel(Standard_True);
    split.Build();
    if (!split.IsDone() || split.HasErrors()) return TopoDS_Shape();
    BRep_Builder builder;
    TopoDS_Compound kept;
    builder.MakeCompound(kept);
    for (TopExp_Explorer x(split.Shape(), TopAbs_SOLID); x.More(); x.Next()) {
        int sides[3] = {0, 0, 0};
        for (TopExp_Explorer v(x.Current(), TopAbs_VERTEX); v.More(); v.Next()) {
            int side = 0;
            if (!side_of(e, BRep_Tool::Pnt(TopoDS::Vertex(v.Current())), tol, side)) return TopoDS_Shape();
            ++sides[side + 1];
        }
        if (sides[0] && sides[2]) return TopoDS_Shape();
        if (!sides[0] && !sides[2]) return TopoDS_Shape();
        if (sides[0]) builder.Add(kept, x.Current());
    }
    return kept;
}

// The piece comes within the tolerance of the wedge's far side, or cannot be measured. Where
// the kernel cannot measure between arcs about one axis, by the piece's corners and a point
// inside each of its faces.
bool reaches(const TopoDS_Shape& piece, const TopoDS_Shape& far, double tol) {
    try {
        BRepExtrema_DistShapeShape reach(piece, far);
        return !reach.IsDone() || reach.Value() <= tol;
    } catch (const Standard_Failure&) {
    }
    auto near = [&](const gp_Pnt& p) {
        BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Vertex(), far);
        return !d.IsDone() || d.Value() <= tol;
    };
    for (TopExp_Explorer v(piece, TopAbs_VERTEX); v.More(); v.Next())
        if (near(BRep_Tool::Pnt(TopoDS::Vertex(v.Current())))) return true;
    for (TopExp_Explorer f(piece, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        BRepAdaptor_Surface a(face);
        bool inside = false;
        for (int i = 0; i < 5 && !inside; ++i)
            for (int j = 0; j < 5 && !inside; ++j) {
                double u = a.FirstUParameter() + (a.LastUParameter() - a.FirstUParameter()) * (i + 0.5) / 5;
                double v = a.FirstVParameter() + (a.LastVParameter() - a.FirstVParameter()) * (j + 0.5) / 5;
                if (BRepClass_FaceClassifier(face, gp_Pnt2d(u, v), 1e-9).State() != TopAbs_IN) continue;
                inside = true;
                if (near(a.Value(u, v))) return true;
            }
    }
    return false;
}

// The ball's contacts on a free-form face along a closed path, on the path's own parameters:
// the foot of each point of the path on the face's surface, at the radius from it, fitted by
// least squares on the path's knots, so that the ruling from a point of the path to its contact
// runs along the face's normal there. The path's spans, its shape kept, are cut in two alike
// until the fit passes within the tolerance of the feet half-way between those it was fitted
// to. Null when no foot is found or the fit does not come within it. A surface unbounded one
// way, as an extrusion is, is looked over the face's span there and as far again each side.
Handle(Geom_BSplineCurve) feet_on_path(Handle(Geom_BSplineCurve)& path, const TopoDS_Face& face,
                                       const Handle(Geom_Surface)& surface, double r, double tol) {
    GeomAPI_ProjectPointOnSurf project;
    project_over_face(project, surface, face, r);
    auto foot = [&](double s, gp_Pnt& at) {
        const gp_Pnt p = path->Value(s);
        project.Perform(p);
        if (!project.IsDone() || !project.NbPoints() || std::abs(project.LowerDistance() - r) > 10 * tol)
            return false;
        at = project.NearestPoint();
        return true;
    };
    const double first = path->FirstParameter(), last = path->LastParameter();
    // A closed path not periodic: its first and last poles one.
    const bool joined = !path->IsPeriodic() && path->Pole(1).Distance(path->Pole(path->NbPoles())) <= 1e-9 * (1 + r);
    for (int round = 0; round < 6; ++round) {
        const int n = path->NbPoles(), unknowns = joined ? n - 1 : n;
        auto unknown = [&](int j) { return joined && j == n ? 1 : j; };
        const int degree = path->Degree(), per = degree + 3;
        std::vector<double> fit_at, check_at;
        for (int i = 1; i < path->NbKnots(); ++i) {
            const double a = path->Knot(i), b = path->Knot(i + 1);
            if (b <= first || a >= last) continue;
            for (int k = 0; k < per; ++k) {
                fit_at.push_back(a + (b - a) * k / per);
                check_at.push_back(a + (b - a) * (k + 0.5) / per);
            }
        }
        if (!path->IsPeriodic()) fit_at.push_back(last);
        const int rows = int(fit_at.size());
        std::vector<gp_Pnt> feet(rows);
        for (int i = 0; i < rows; ++i)
            if (!foot(fit_at[i], feet[i])) return nullptr;
        Handle(Geom_BSplineCurve) contacts = Handle(Geom_BSplineCurve)::DownCast(path->Copy());
        try {
            for (int j = 1; j <= n; ++j) contacts->SetPole(j, gp::Origin());
            math_Matrix basis(1, rows, 1, unknowns, 0.0);
            for (int j = 1; j <= n; ++j) {
                contacts->SetPole(j, gp_Pnt(1, 0, 0));
                for (int i = 0; i < rows; ++i) basis(i + 1, unknown(j)) += contacts->Value(fit_at[i]).X();
                contacts->SetPole(j, gp::Origin());
            }
            math_Matrix normal(1, unknowns, 1, unknowns, 0.0);
            for (int i = 1; i <= rows; ++i)
                for (int a = 1; a <= unknowns; ++a)
                    if (double w = basis(i, a); w != 0)
                        for (int b = 1; b <= unknowns; ++b) normal(a, b) += w * basis(i, b);
            math_Gauss solve(normal);
            if (!solve.IsDone()) return nullptr;
            math_Vector xyz[3] = {math_Vector(1, unknowns, 0.0), math_Vector(1, unknowns, 0.0),
                                  math_Vector(1, unknowns, 0.0)};
            for (int c = 0; c < 3; ++c) {
                math_Vector rhs(1, unknowns, 0.0);
                for (int i = 1; i <= rows; ++i)
                    for (int a = 1; a <= unknowns; ++a) rhs(a) += basis(i, a) * feet[i - 1].Coord(c + 1);
                solve.Solve(rhs, xyz[c]);
            }
            for (int j = 1; j <= n; ++j)
                contacts->SetPole(j, gp_Pnt(xyz[0](unknown(j)), xyz[1](unknown(j)), xyz[2](unknown(j))));
        } catch (const Standard_Failure&) {
            return nullptr;
        }
        double worst = 0;
        for (double s : check_at) {
            gp_Pnt at;
            if (!foot(s, at)) return nullptr;
            worst = std::max(worst, at.Distance(contacts->Value(s)));
        }
        if (worst <= tol) return contacts;
        // Each span cut in two.
        std::vector<double> halves;
        for (int i = 1; i < path->NbKnots(); ++i) halves.push_back(0.5 * (path->Knot(i) + path->Knot(i + 1)));
        for (double k : halves) path->InsertKnot(k, 1, 0, Standard_False);
    }
    return nullptr;
}

// A face of the surface for sewing: whole, or a span between the path's joints at a time, as the
// tube is swept.
bool add_faces(const Handle(Geom_Surface)& g, bool spans, BRepBuilderAPI_Sewing& sew) {
    auto spline = Handle(Geom_BSplineSurface)::DownCast(g);
    double u0, u1, v0, v1;
    g->Bounds(u0, u1, v0, v1);
    std::vector<double> cuts{u0};
    if (spans && !spline.IsNull())
        for (int i = 2; i < spline->NbUKnots(); ++i)
            if (spline->UMultiplicity(i) >= spline->UDegree() - 1) cuts.push_back(spline->UKnot(i));
    cuts.push_back(u1);
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        Handle(Geom_Surface) piece = g;
        if (cuts.size() > 2) {
            Handle(Geom_BSplineSurface) span = Handle(Geom_BSplineSurface)::DownCast(spline->Copy());
            span->Segment(cuts[i], cuts[i + 1], v0, v1);
            piece = span;
        }
        BRepBuilderAPI_MakeFace face(piece, 1e-7);
        if (!face.IsDone()) return false;
        sew.Add(face.Face());
    }
    return true;
}

// The wedge along a closed path once round, swept exactly with it: each side the ruled surface
// from the path through the contacts, a plane's the path moved, an edge's through the edge,
// out by its reach; the far side ruled between the two. Sewn into a solid; false when it does
// not close.
bool exact_wedge(const kit::PairSpine& spine, const Toucher& t1, const Toucher& t2, const Station& st,
                 const double rays[2], TopoDS_Shape& wedge, Handle(Geom_Surface)& far) {
    try {
        Handle(Geom_BSplineCurve) path =
            GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(spine.curve, spine.first, spine.last));
        Handle(Geom_Curve) reach[2];
        Handle(Geom_Surface) sides[2];
        for (int i : {0, 1}) {
            const Toucher& t = i ? t2 : t1;
            if (!t.f.IsNull() && BRepAdaptor_Surface(t.f).GetType() == GeomAbs_Cylinder) {
                // The path on the cylinder's offset scaled about its axis across it: its poles
                // moved so, each point of it goes out along the cylinder's normal through it.
                const gp_Ax1 axis = BRepAdaptor_Surface(t.f).Cylinder().Axis();
                const gp_Lin line(axis);
                const double from = line.Distance(st.c), to = line.Distance(i ? st.b : st.a);
                if (from < 1e-9) return false;
                // Short of the axis: at most half-way there.
                const double k = std::max(0.5, (from + (to - from) * rays[i]) / from);
                Handle(Geom_BSplineCurve) out = Handle(Geom_BSplineCurve)::DownCast(path->Copy());
                const gp_Vec z(axis.Direction());
                for (int j = 1; j <= out->NbPoles(); ++j) {
                    gp_Vec v(axis.Location(), out->Pole(j));
                    const gp_Vec along = z * v.Dot(z);
                    out->SetPole(j, axis.Location().Translated(along + (v - along) * k));
                }
                reach[i] = out;
                sides[i] = GeomFill::Surface(path, reach[i]);
                continue;
            }
            if (!t.f.IsNull() && BRepAdaptor_Surface(t.f).GetType() == GeomAbs_Cone) {
                // The path on the cone's offset moved along the cone's normals: the normal at a
                // point of the offset meets the axis at the point's height over the offset's
                // apex over the half-angle's cosine squared, which the poles follow; each point
                // goes a share of the way there, or as far away, past the contact all round.
                auto locus = Handle(Geom_ConicalSurface)::DownCast(t.locus);
                if (locus.IsNull()) return false;
                const gp_Pnt apex = locus->Apex();
                const gp_Vec z(locus->Axis().Direction());
                const double c2 = std::pow(std::cos(locus->SemiAngle()), 2);
                auto on_axis = [&](const gp_Pnt& p) { return apex.Translated(z * (gp_Vec(apex, p).Dot(z) / c2)); };
                const gp_Vec ray(st.c, i ? st.b : st.a), to_axis(st.c, on_axis(st.c));
                const double r = ray.Magnitude();
                if (to_axis.Magnitude() < 1e-9 || ray.Crossed(to_axis).Magnitude() > 1e-6 * r * to_axis.Magnitude())
                    return false;  // the contact off the normal
                const double way = ray.Dot(to_axis) > 0 ? 1 : -1;
                double nearest = 1e300;
                const int n = 256;
                const double u0 = path->FirstParameter(), u1 = path->LastParameter();
                for (int j = 0; j < n; ++j) {
                    const gp_Pnt p = path->Value(u0 + (u1 - u0) * j / n);
                    nearest = std::min(nearest, p.Distance(on_axis(p)));
                }
                // Short of the axis: at most half-way there.
                double share = rays[i] * r / nearest;
                if (way > 0) share = std::min(share, 0.5);
                if (share * nearest <= r * (1 + 1e-3)) return false;
                Handle(Geom_BSplineCurve) out = Handle(Geom_BSplineCurve)::DownCast(path->Copy());
                for (int j = 1; j <= out->NbPoles(); ++j) {
                    const gp_Pnt p = out->Pole(j);
                    out->SetPole(j, p.Translated(gp_Vec(p, on_axis(p)) * (share * way)));
                }
                reach[i] = out;
                sides[i] = GeomFill::Surface(path, reach[i]);
                continue;
            }
            if (!t.f.IsNull() && BRepAdaptor_Surface(t.f).GetType() != GeomAbs_Plane) {
                // A free-form face or one of revolution: the path ruled to its contacts fitted on
                // its parameters, out by the reach along each ruling.
                Handle(Geom_BSplineCurve) contacts =
                    feet_on_path(path, t.f, t.surface, st.c.Distance(i ? st.b : st.a), 1e-7 * (1 + st.c.Distance(st.a)));
                if (contacts.IsNull() || contacts->NbPoles() != path->NbPoles()) return false;
                Handle(Geom_BSplineCurve) out = Handle(Geom_BSplineCurve)::DownCast(path->Copy());
                for (int j = 1; j <= out->NbPoles(); ++j)
                    out->SetPole(j, path->Pole(j).Translated(gp_Vec(path->Pole(j), contacts->Pole(j)) * rays[i]));
                reach[i] = out;
                sides[i] = GeomFill::Surface(path, reach[i]);
                continue;
            }
            if (!t.f.IsNull()) {
                reach[i] = Handle(Geom_Curve)::DownCast(path->Translated(gp_Vec(st.c, i ? st.b : st.a) * rays[i]));
                sides[i] = GeomFill::Surface(path, reach[i]);
                continue;
            }
            Handle(Geom_BSplineCurve) edge =
                GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(basis_of(t.curve), spine.first, spine.last));
            auto ruled = Handle(Geom_BSplineSurface)::DownCast(GeomFill::Surface(path, edge));
            if (ruled.IsNull() || ruled->NbVPoles() != 2) return false;
            for (int u = 1; u <= ruled->NbUPoles(); ++u) {
                gp_Pnt p0 = ruled->Pole(u, 1), p1 = ruled->Pole(u, 2);
                ruled->SetPole(u, 2, p0.Translated(gp_Vec(p0, p1) * rays[i]));
            }
            double u0, u1, v0, v1;
            ruled->Bounds(u0, u1, v0, v1);
            reach[i] = ruled->VIso(v1);
            sides[i] = ruled;
        }
        if (reach[0].IsNull() || reach[1].IsNull() || sides[0].IsNull() || sides[1].IsNull()) return false;
        far = GeomFill::Surface(reach[0], reach[1]);
        BRepBuilderAPI_Sewing sew(1e-7);
        // Over an offset face a span at a time: the kernel's join of the fill cut by the whole
        // ring leaves a face's wire open there. Elsewhere whole, which the kernel meets faster.
        bool spans = false;
        for (const Toucher* t : {&t1, &t2})
            spans = spans || (!t->f.IsNull() && BRepAdaptor_Surface(t->f).GetType() == GeomAbs_OffsetSurface);
        for (const Handle(Geom_Surface)& g : {sides[0], sides[1], far})
            if (!add_faces(g, spans, sew)) return false;
        sew.Perform();
        TopExp_Explorer shells(sew.SewedShape(), TopAbs_SHELL);
        if (!shells.More() || sew.NbFreeEdges() > 0) return false;
        BRepBuilderAPI_MakeSolid make(TopoDS::Shell(shells.Current()));
        if (!make.IsDone()) return false;
        TopoDS_Solid solid = make.Solid();
        if (!BRepLib::OrientClosedSolid(solid)) return false;
        wedge = solid;
    } catch (const Standard_Failure&) {
        return false;
    }
    return true;
}

// The normal of the plane one of the entities is, if one is.
bool plane_normal(const Toucher& t1, const Toucher& t2, gp_Dir& normal) {
    const Toucher& t = t1.f.IsNull() ? t2 : t1;
    if (BRepAdaptor_Surface(t.f).GetType() != GeomAbs_Plane) return false;
    normal = BRepAdaptor_Surface(t.f).Plane().Axis().Direction();
    return true;
}

// The path bends everywhere between the parameters, so that its principal normal turns
// smoothly along it.
bool bends_throughout(const Handle(Geom_Curve)& path, double from, double to) {
    const int n = 256;
    for (int k = 0; k < n; ++k) {
        GeomLProp_CLProps bend(path, from + (to - from) * (k + 0.5) / n, 2, 1e-12);
        if (!bend.IsTangentDefined() || bend.Curvature() < 1e-6) return false;
    }
    return true;
}

// The tube swept about a closed path, its ends sewn together into a solid: null when they do
// not meet.
TopoDS_Shape closed_tube(const TopoDS_Shape& swept, double tol) {
    BRepBuilderAPI_Sewing sew(tol);
    for (TopExp_Explorer x(swept, TopAbs_FACE); x.More(); x.Next()) sew.Add(x.Current());
    sew.Perform();
    TopExp_Explorer shells(sew.SewedShape(), TopAbs_SHELL);
    if (!shells.More() || sew.NbFreeEdges() > 0) return TopoDS_Shape();
    BRepBuilderAPI_MakeSolid make(TopoDS::Shell(shells.Current()));
    if (!make.IsDone()) return TopoDS_Shape();
    TopoDS_Solid solid = make.Solid();
    if (!BRepLib::OrientClosedSolid(solid)) return TopoDS_Shape();
    return solid;
}

// A closed path once round from a parameter as a wire, an edge a span between the knots where
// it bends anew, closed on its first vertex.
TopoDS_Wire path_wire(const Handle(Geom_Curve)& path, double from, double to) {
    std::vector<double> cuts{from};
    const double period = to - from;
    if (auto spline = Handle(Geom_BSplineCurve)::DownCast(path)) {
        std::vector<double> inside;
        for (int i = 1; i <= spline->NbKnots(); ++i)
            if (spline->Multiplicity(i) >= spline->Degree() - 1) {
                double k = from + std::fmod(std::fmod(spline->Knot(i) - from, period) + period, period);
                if (k > from + 1e-9 * period && k < to - 1e-9 * period) inside.push_back(k);
            }
        // The period's first and last knots fall on one place once folded.
        std::sort(inside.begin(), inside.end());
        for (double k : inside)
            if (k - cuts.back() > 1e-9 * period) cuts.push_back(k);
    }
    cuts.push_back(to);
    BRepBuilderAPI_MakeWire wire;
    TopoDS_Vertex first = BRepBuilderAPI_MakeVertex(path->Value(from)).Vertex(), last = first;
    for (int i = 0; i + 1 < int(cuts.size()); ++i) {
        TopoDS_Vertex end =
            i + 2 == int(cuts.size()) ? first : BRepBuilderAPI_MakeVertex(path->Value(cuts[i + 1])).Vertex();
        BRepBuilderAPI_MakeEdge edge(path, last, end, cuts[i], cuts[i + 1]);
        if (!edge.IsDone()) return TopoDS_Wire();
        wire.Add(edge.Edge());
        if (!wire.IsDone()) return TopoDS_Wire();
        last = end;
    }
    return wire.Wire();
}

// The piece has a face on the surface: the surface's own, or one whose point inside lies on it.
bool face_on(const TopoDS_Shape& piece, const Handle(Geom_Surface)& surface, const Bnd_Box& box, double tol) {
    for (TopExp_Explorer f(piece, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        TopLoc_Location where;
        if (BRep_Tool::Surface(face, where) == surface) return true;
        BRepAdaptor_Surface a(face);
        bool tried = false;
        for (int i = 0; i < 3 && !tried; ++i)
            for (int j = 0; j < 3 && !tried; ++j) {
                double u = a.FirstUParameter() + (a.LastUParameter() - a.FirstUParameter()) * (i + 0.5) / 3;
                double v = a.FirstVParameter() + (a.LastVParameter() - a.FirstVParameter()) * (j + 0.5) / 3;
                if (BRepClass_FaceClassifier(face, gp_Pnt2d(u, v), 1e-9).State() != TopAbs_IN) continue;
                tried = true;
                gp_Pnt p = a.Value(u, v);
                if (box.IsOut(p)) continue;
                GeomAPI_ProjectPointOnSurf project(p, surface);
                if (project.NbPoints() && project.LowerDistance() <= tol) return true;
            }
    }
    return false;
}

int count(const TopoDS_Shape& s, TopAbs_ShapeEnum kind) {
    int n = 0;
    for (TopExp_Explorer x(s, kind); x.More(); x.Next()) ++n;
    return n;
}

}  // namespace

namespace kit::pair_round {

bool once_round(const kit::PairSpine& spine) {
    const double span = spine.last - spine.first;
    return spine.curve->IsPeriodic() ? std::abs(span - spine.curve->Period()) <= 1e-9 * (1 + span)
                                     : spine.curve->IsClosed() &&
                                           spine.first <= spine.curve->FirstParameter() + 1e-9 * (1 + span) &&
                                           spine.last >= spine.curve->LastParameter() - 1e-9 * (1 + span);
}

}  // namespace kit::pair_round

namespace {

// The ball centred at c keeps out of the body, touching it at most.
bool clear_of(const Body& body, const gp_Pnt& c, double r) {
    BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(c).Vertex(), body.solid);
    return d.IsDone() && d.Value() >= r - 1e-6 * (1 + r);
}

// The ball at the spine's end (way 1 its last) touches the body a third time and stops there:
// a little further on it would be in the body.
bool stops_at(const Body& body, const kit::PairSpine& spine, double r, int way) {
    const double end = way ? spine.last : spine.first;
    gp_Pnt c;
    gp_Vec d;
    spine.curve->D1(end, c, d);
    if (d.Magnitude() < 1e-12) return false;
    const double past = end + (way ? 1 : -1) * 1e-3 * r / d.Magnitude();
    if (!spine.curve->IsPeriodic() && (past < spine.curve->FirstParameter() || past > spine.curve->LastParameter()))
        return false;
    return !clear_of(body, spine.curve->Value(past), r);
}

// The ball at the station rests on a face of the body neither entity is: its centre at the
// radius from the face's surface, square over a point in or on the face.
bool rests_on(const Body& body, const Toucher& t1, const Toucher& t2, const Station& st, double r) {
    const double tol = 1e-6 * (1 + r);
    for (const auto& [face, box] : body.faces) {
        if (face.IsSame(t1.f) || face.IsSame(t2.f)) continue;
        Bnd_Box reach = box;
        reach.Enlarge(r + tol);
        if (reach.IsOut(st.c)) continue;
        Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        if (surface.IsNull()) continue;
        GeomAPI_ProjectPointOnSurf project(st.c, surface);
        for (int i = 1; i <= project.NbPoints(); ++i) {
            if (std::abs(project.Distance(i) - r) > tol) continue;
            double u = 0, v = 0;
            project.Parameters(i, u, v);
            TopAbs_State in = BRepClass_FaceClassifier(face, gp_Pnt2d(u, v), 1e-7).State();
            if (in == TopAbs_IN || in == TopAbs_ON) return true;
        }
    }
    return false;
}

// The ball at the station touches an open edge at one of its ends, and the edge's curve runs
// on from there over the body: the edge ends where the body goes on, another edge or a face
// taking the ball on past it.
bool rolls_past_end(const Body& body, const Toucher& t1, const Toucher& t2, const Station& st, double r) {
    for (const Toucher* t : {&t1, &t2}) {
        if (t->e.IsNull() || BRep_Tool::IsClosed(t->e)) continue;
        double u = 0;
        gp_Pnt at;
        if (!foot(*t, st.c, u, at)) continue;
        const double slack = 1e-7 * (1 + std::abs(t->to - t->from));
        int end = -1;
        if (std::abs(u - t->to) <= slack) end = 1;
        else if (std::abs(u - t->from) <= slack || (t->circular && std::abs(u - 2 * M_PI - t->from) <= slack))
            end = 0;
        if (end < 0) continue;
        // A thousandth of the radius on along the curve.
        const double step = 1e-3 * r, from = end ? t->to : t->from, sign = end ? 1 : -1;
        gp_Pnt past;
        if (!t->curve.IsNull()) {
            gp_Pnt p;
            gp_Vec d;
            t->curve->D1(from, p, d);
            if (d.Magnitude() < 1e-12) continue;
            const double s = from + sign * step / d.Magnitude();
            if (s < t->reach_from || s > t->reach_to) continue;
            past = t->curve->Value(s);
        } else if (t->circular) {
            past = ElCLib::Value(from + sign * step / t->circ.Radius(), t->circ);
        } else {
            past = ElCLib::Value(from + sign * step, t->line);
        }
        if (state_in(body, past) == TopAbs_ON) return true;
    }
    return false;
}

// The material between the ball and the body along a path once round, at stations: on rays
// from the centre between the contacts, half-way from the ball to where the ray meets the body,
// in the result for a fill and out of it for a cut. A tool the kernel's split cut short leaves
// some of it as it was.
bool holds_between(const Body& body, const TopoDS_Shape& made, const kit::PairSpine& spine, const Toucher& t1,
                   const Toucher& t2, int convexity, double r) {
    IntCurvesFace_ShapeIntersector hit;
    hit.Load(body.solid, 1e-7);
    BRepClass3d_SolidClassifier in(made);
    const int n = 64;
    for (int k = 0; k < n; ++k) {
        const gp_Pnt c = spine.curve->Value(spine.first + (spine.last - spine.first) * (k + 0.5) / n);
        gp_Pnt a, b;
        if (!touch_unbounded(t1, c, r, a) || !touch_unbounded(t2, c, r, b)) return false;
        const gp_Vec ta = gp_Vec(c, a).Normalized(), tb = gp_Vec(c, b).Normalized();
        for (double f : {0.25, 0.5, 0.75}) {
            const gp_Vec way = ta * (1 - f) + tb * f;
            if (way.Magnitude() < 1e-9) return false;
            // All the crossings and the nearest of them: the kernel's nearest search frees its
            // tables wrongly.
            hit.Perform(gp_Lin(c, gp_Dir(way)), 0, 1e100);
            if (!hit.IsDone()) return false;
            if (!hit.NbPnt()) continue;
            double far = hit.WParameter(1);
            for (int i = 2; i <= hit.NbPnt(); ++i) far = std::min(far, hit.WParameter(i));
            if (far <= r * (1 + 1e-4)) continue;
            in.Perform(c.Translated(gp_Vec(gp_Dir(way)) * (0.5 * (r + far))), 1e-7);
            if (in.State() != (convexity == 1 ? TopAbs_OUT : TopAbs_IN)) return false;
        }
    }
    return true;
}

}  // namespace

namespace kit {

// A sphere or a torus as the surface of revolution of its meridian circle on the same
// parameters, so that a face's lines on it hold on either; null for any other surface, or where
// the two part.
Handle(Geom_Surface) turned_form(const Handle(Geom_Surface)& s) {
    gp_Ax3 at;
    Handle(Geom_Curve) meridian;
    if (auto sphere = Handle(Geom_SphericalSurface)::DownCast(s)) {
        at = sphere->Position();
        meridian = new Geom_Circle(gp_Ax2(at.Location(), -at.YDirection(), at.XDirection()), sphere->Radius());
    } else if (auto torus = Handle(Geom_ToroidalSurface)::DownCast(s)) {
        at = torus->Position();
        meridian = new Geom_Circle(gp_Ax2(at.Location().Translated(gp_Vec(at.XDirection()) * torus->MajorRadius()),
                                          -at.YDirection(), at.XDirection()),
                                   torus->MinorRadius());
    } else
        return nullptr;
    Handle(Geom_Surface) turned = new Geom_SurfaceOfRevolution(meridian, at.Axis());
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            const double u = 2 * M_PI * i / 8, v = -1.5 + 3.0 * j / 7;
            const gp_Pnt p = s->Value(u, v);
            if (p.Distance(turned->Value(u, v)) > 1e-9 * (1 + gp_Vec(p.XYZ()).Magnitude())) return nullptr;
        }
    return turned;
}

// The face put on another surface of the same parameters, its edges' lines on it kept.
void put_on(const TopoDS_Face& face, const Handle(Geom_Surface)& to) {
    const TopoDS_Face f = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    TopLoc_Location where;
    BRep_Tool::Surface(f, where);
    struct Line {
        TopoDS_Edge e;
        Handle(Geom2d_Curve) c[2];
        double a = 0, b = 0;
    };
    std::vector<Line> lines;
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(f, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        Line l;
        l.e = TopoDS::Edge(edges(i).Oriented(TopAbs_FORWARD));
        l.c[0] = BRep_Tool::CurveOnSurface(l.e, f, l.a, l.b);
        if (BRep_Tool::IsClosed(l.e, f)) l.c[1] = BRep_Tool::CurveOnSurface(TopoDS::Edge(l.e.Reversed()), f, l.a, l.b);
        lines.push_back(l);
    }
    BRep_Builder builder;
    builder.UpdateFace(f, to, where, BRep_Tool::Tolerance(f));
    for (const Line& l : lines) {
        if (l.c[0].IsNull()) continue;
        const double tol = BRep_Tool::Tolerance(l.e);
        if (l.c[1].IsNull()) builder.UpdateEdge(l.e, l.c[0], f, tol);
        else builder.UpdateEdge(l.e, l.c[0], l.c[1], f, tol);
        builder.Range(l.e, to, where, l.a, l.b);
    }
}

// The round's shape as pair_round_shape makes it; along a path neither straight nor circular,
// the ball's sweep in spans of low degree where low is set, else as the kernel approximates it
// by default, and swept set once that sweep is made.
static int round_shape(const TopoDS_Shape& shape, const TopoDS_Shape& first, const TopoDS_Shape& second,
                       int convexity, double radius, const PairSpine& spine, TopoDS_Shape& result,
                       Handle(BRepTools_History)& history, PairWay way, bool low, bool& swept) {
    Toucher t1, t2;
    if (int err = toucher_of(shape, first, convexity, radius, t1)) return err;
    if (int err = toucher_of(shape, second, convexity, radius, t2)) return err;
    Body body = setting_of(shape, first);
    const double r = radius, tol = 1e-6 * (1 + r);
    // A fill with ends along a path neither straight nor circular whose ball meets the body
    // before it leaves it stops there, the ball's sphere closing its sweep; the corner past the
    // ball is left as the faces make it.
    const bool round = once_round(spine);
    const double span = spine.last - spine.first;
    Station s0, s1, mid;
    if (!stands(body, t1, t2, convexity, r, spine.curve->Value(spine.first), s0) ||
        !stands(body, t1, t2, convexity, r, spine.curve->Value(spine.last), s1) ||
        !stands(body, t1, t2, convexity, r, spine.curve->Value(spine.first + 0.5 * span), mid))
        return KIT_BLEND_NO_PAIR;
    // It stops too where, leaving across no face, it comes to rest on a third face, touching
    // it as it rolls off an edge onto the edge's own face; and where its contact comes to the
    // end of the edge it touches while the body goes on past it.
    bool stopped[2] = {false, false};
    if (Handle(Geom_Curve) p = basis_of(spine.curve); convexity != 1 && Handle(Geom_Line)::DownCast(p).IsNull() &&
                                                       Handle(Geom_Circle)::DownCast(p).IsNull() && !round)
        for (int way : {0, 1}) {
            gp_Pnt at;
            const Station& end = way ? s1 : s0;
            stopped[way] = stops_at(body, spine, r, way) || rolls_past_end(body, t1, t2, end, r) ||
                           (end_face(body, t1, t2, end, r, at).IsNull() && rests_on(body, t1, t2, end, r));
        }
    double half = 0.5 * gp_Vec(mid.c, mid.a).Angle(gp_Vec(mid.c, mid.b));
    if (half < 1e-3 || half > 0.5 * M_PI - 0.04) return KIT_BLEND_FAILED;

    // The wedge's reach: past the body, short of a turn's axis.
    Handle(Geom_Curve) path = basis_of(spine.curve);
    double factor = (2 * body.size + r) / (r * std::cos(half));
    double clip = 0;  // the distance off a turn's axis where the wedge is cut, when it is
    gp_Vec outward;   // from a turn's axis to the wedge
    auto circle = Handle(Geom_Circle)::DownCast(path);
    if (circle) {
        gp_Vec out(circle->Location(), s0.c);
        out -= gp_Vec(circle->Axis().Direction()) * out.Dot(gp_Vec(circle->Axis().Direction()));
        if (out.Magnitude() < tol) return KIT_BLEND_FAILED;
        out.Normalize();
        outward = out;
        double from = gp_Vec(circle->Location(), s0.c).Dot(out);
        int inwards = 0;
        for (const gp_Pnt& q : {s0.a, s0.b}) inwards += gp_Vec(s0.c, q).Dot(out) < 0;
        // One ray toward the axis: the wedge is cut short a little off the axis, where a
        // piece of the tool reaching the cut is not closed by the body.
        // A contact nearer the axis than twice that has the cut at a quarter of its distance.
        if (inwards == 1) clip = 0.01 * r;
        for (const gp_Pnt& q : {s0.a, s0.b})
            if (double inward = -gp_Vec(s0.c, q).Dot(out); inward > 0) {
                const double off = gp_Vec(circle->Location(), q).Dot(out);
                if (clip > 0 && off <= 2 * clip) {
                    if (off <= 1e3 * tol) return KIT_BLEND_FAILED;
                    clip = 0.25 * off;
                }
                if (clip == 0) factor = std::min(factor, 0.9 * from / inward);
            }
        if (factor <= 1 + 1e-3) return KIT_BLEND_FAILED;
    }

    // The wedge, its far side and the ball's sweep along the path; what lies past a fill's
    // ends.
    TopoDS_Shape wedge, ball, far, turned_tool;
    const bool exact = round && free_round(t1, t2);
    // What a made shape must hold to be taken: valid, as many solids, the material between the
    // ball and the body taken or added, the volume changed the right way.
    auto sound = [&](const TopoDS_Shape& made) {
        if (made.IsNull() || !BRepCheck_Analyzer(made).IsValid()) return false;
        if (count(made, TopAbs_SOLID) != count(shape, TopAbs_SOLID)) return false;
        return !exact || holds_between(body, made, spine, t1, t2, convexity, r);
    };
    auto changed = [&](const TopoDS_Shape& made) {
        double before = volume(shape), after = volume(made);
        // The kernel's quick rule strays by a thousandth over a rational B-spline face, more than a
        // fill on a large body adds: where it finds nothing added or the wrong way, asked again by
        // Gauss-Kronrod.
        if ((convexity == 1) != (after < before) || std::abs(after - before) <= 1e-9 * std::abs(before)) {
            before = kit::close_volume(shape), after = kit::close_volume(made);
        }
        if (std::abs(after - before) <= 1e-9 * std::abs(before)) return false;  // nothing taken or added
        return (convexity == 1) == (after < before);
    };
    // A fill once round that covers a wall whole is made face by face; where it cannot be, or
    // what it makes does not hold, by the Booleans.
    if (way != PairWay::booleans && exact && convexity != 1) {
        TopoDS_Shape made;
        Handle(BRepTools_History) made_history;
        if (direct_fill(forward_solids(shape), t1, t2, r, spine, made, made_history) && sound(made) && changed(made)) {
            result = made;
            history = made_history;
            return 0;
        }
    }
    if (way == PairWay::direct) return KIT_BLEND_FAILED;
    Handle(Geom_Surface) far_surface;  // an exact wedge's far side
    Bnd_Box far_box;
    double swept_from = spine.first, swept_to = spine.last;
    BRep_Builder builder;
    TopoDS_Compound beyond;
    builder.MakeCompound(beyond);
    std::vector<EndSurface> curved_ends;
    TopoDS_Face section = wedge_section(s0, factor);
    TopoDS_Edge far_edge = BRepBuilderAPI_MakeEdge(s0.c.Translated(gp_Vec(s0.c, s0.a) * factor),
                                                   s0.c.Translated(gp_Vec(s0.c, s0.b) * factor))
                               .Edge();
    if (auto line = Handle(Geom_Line)::DownCast(path)) {
        gp_Vec along(s0.c, s1.c);
        if (gp_Vec(s0.a, s1.a).Subtracted(along).Magnitude() > tol ||
            gp_Vec(s0.b, s1.b).Subtracted(along).Magnitude() > tol)
            return KIT_BLEND_FAILED;  // the section changes along a straight path
        // The path ends where the ball stops standing, a hair past a plane end face: run on
        // past it by a thousandth of the radius, what lies past the face cut off, so that the
        // round ends in the face's plane (a hair's sliver the kernel would take for the face and
        // join moving it or its vertices).
        double on[2] = {0, 0};
        if (!round)
            for (const Station* end : {&s0, &s1}) {
                gp_Pnt at;
                const int way = end == &s1;
                TopoDS_Face face = stopped[way] ? TopoDS_Face() : end_face(body, t1, t2, *end, r, at);
                if (face.IsNull() || BRepAdaptor_Surface(face).GetType() != GeomAbs_Plane) continue;
                builder.Add(beyond, beyond_plane(body, face, at, r));
                on[way] = 1e-3 * r;
            }
        const gp_Dir way(along);
        const gp_Vec back = -gp_Vec(way) * on[0];
        along += gp_Vec(way) * (on[0] + on[1]);
        gp_Trsf shift;
        shift.SetTranslation(back);
        wedge = BRepPrimAPI_MakePrism(section.Moved(TopLoc_Location(shift)), along).Shape();
        far = BRepPrimAPI_MakePrism(far_edge.Moved(TopLoc_Location(shift)), along).Shape();
        ball = BRepPrimAPI_MakeCylinder(gp_Ax2(s0.c.Translated(back), way), r, along.Magnitude()).Shape();
    } else if (circle) {
        double turn = span;  // a trimmed circle keeps its basis's parameters
        gp_Ax1 axis = circle->Axis();
        gp_Trsf rotation;
        rotation.SetRotation(axis, turn);
        if (s0.a.Transformed(rotation).Distance(s1.a) > tol || s0.b.Transformed(rotation).Distance(s1.b) > tol)
            return KIT_BLEND_FAILED;
        TopoDS_Shape far_side = far_edge;
        if (clip > 0) clipped_section(s0, factor, circle->Location(), outward, clip, section, far_side);
        if (section.IsNull()) return KIT_BLEND_FAILED;
        wedge = BRepPrimAPI_MakeRevol(section, axis, turn).Shape();
        far = BRepPrimAPI_MakeRevol(far_side, axis, turn).Shape();
        gp_Ax2 frame(circle->Location(), axis.Direction(), gp_Dir(gp_Vec(circle->Location(), s0.c)));
        if (circle->Radius() >= r - tol) ball = BRepPrimAPI_MakeTorus(frame, circle->Radius(), r, turn).Shape();
        // About a circle no wider than the ball, the tool is the section less the ball's disc,
        // turned: the kernel cannot take the ball's sweep out of the turned wedge where the cone
        // of a ray has its apex at the sweep's pole.
        else {
            gp_Dir across = gp_Dir(axis.Direction()).Crossed(gp_Dir(outward));
            TopoDS_Face disc = BRepBuilderAPI_MakeFace(
                                   BRepBuilderAPI_MakeWire(
                                       BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(s0.c, across), r)).Edge())
                                       .Wire(),
                                   Standard_True)
                                   .Face();
            BRepAlgoAPI_Cut flat(section, disc);
            if (!flat.IsDone() || flat.HasErrors()) return KIT_BLEND_FAILED;
            // Copied, so that no face of the tool is the section itself.
            turned_tool = BRepBuilderAPI_Copy(BRepPrimAPI_MakeRevol(flat.Shape(), axis, turn).Shape()).Shape();
        }
    } else {
        // The wedge lofted through its sections, which lie in the path's normal planes, and
        // the ball's tube about the path.
        // A path once round closes the loft on its first section. The wedge reaches a few
        // radii, each of its two rays short of the path's centre of curvature.
        // A path with ends runs on each way until the wedge's section and the ball are out of
        // the body, which the cut then trims.
        const int stations = 32;
        // A fill with ends stops at the end faces its ball leaves the body across: past a plane
        // by a block, past any other face by the face's surface.
        if (!round && convexity != 1)
            for (const Station* end : {&s0, &s1}) {
                if (stopped[end == &s1]) continue;
                gp_Pnt at;
                TopoDS_Face face = end_face(body, t1, t2, *end, r, at);
                if (face.IsNull()) return KIT_BLEND_OPEN_CURVE;
                if (BRepAdaptor_Surface(face).GetType() == GeomAbs_Plane) {
                    builder.Add(beyond, beyond_plane(body, face, at, r));
                    continue;
                }
                EndSurface e;
                if (!end_surface(body, face, r, e)) return KIT_BLEND_OPEN_CURVE;
                curved_ends.push_back(e);
            }
        double reach = std::min(factor, 4 / std::cos(half));
        const double step = span / stations;
        int runs[2] = {0, 0};  // the stations added before the path's first and after its last
        auto station_at = [&](int k) {
            if (k < runs[0]) return spine.first - (runs[0] - k) * step;
            if (k > runs[0] + stations) return spine.last + (k - runs[0] - stations) * step;
            return spine.first + span * (k - runs[0]) / stations;
        };
        auto free_station = [&](double t, Station& st) {
            st.c = spine.curve->Value(t);
            return touch_unbounded(t1, st.c, r, st.a) && touch_unbounded(t2, st.c, r, st.b) &&
                   st.a.Distance(st.b) > 1e-7 * (1 + r);
        };
        auto out_of_body = [&](const Station& st) {
            if (state_in(body, st.c) != TopAbs_OUT) return false;
            gp_Pnt a = st.c.Translated(gp_Vec(st.c, st.a) * reach), b = st.c.Translated(gp_Vec(st.c, st.b) * reach);
            TopoDS_Face tri =
                BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakePolygon(st.c, a, b, Standard_True).Wire(), Standard_True)
                    .Face();
            BRepExtrema_DistShapeShape d(tri, body.solid);
            BRepExtrema_DistShapeShape e(BRepBuilderAPI_MakeVertex(st.c).Vertex(), body.solid);
            return d.IsDone() && e.IsDone() && d.Value() > tol && e.Value() > r + tol;
        };
        if (!round)
            for (int way : {0, 1}) {
                if (stopped[way]) continue;
                bool out = false;
                for (int k = 1; k <= 4 * stations && !out; ++k) {
                    double t = way ? spine.last + k * step : spine.first - k * step;
                    if (!spine.curve->IsPeriodic() &&
                        (t < spine.curve->FirstParameter() || t > spine.curve->LastParameter()))
                        return KIT_BLEND_OPEN_CURVE;
                    Station st;
                    if (!free_station(t, st)) return KIT_BLEND_OPEN_CURVE;
                    runs[way] = k;
                    out = out_of_body(st);
                }
                if (!out) return KIT_BLEND_OPEN_CURVE;
            }
        const double from = station_at(0), to = station_at(runs[0] + stations + runs[1]);
        swept_from = from;
        swept_to = to;
        double rays[2] = {reach, reach};  // the reach through the first contact and through the second
        // Where neighbouring rulings through a contact meet, as a share of the way to it: the
        // least over the stations of the path's bend there and half a step either side.
        double meet[2] = {1e300, 1e300};
        std::vector<Station> at(round ? stations : runs[0] + stations + runs[1] + 1);
        for (int k = 0; k < int(at.size()); ++k) {
            double t = station_at(k);
            bool standing = k >= runs[0] && k <= runs[0] + stations;
            if (standing ? !stands(body, t1, t2, convexity, r, spine.curve->Value(t), at[k]) : !free_station(t, at[k]))
                return standing ? KIT_BLEND_FAILED : KIT_BLEND_OPEN_CURVE;
            GeomLProp_CLProps bend(spine.curve, t, 2, 1e-12);
            if (!bend.IsTangentDefined()) return KIT_BLEND_FAILED;
            if (double k2 = bend.Curvature(); k2 > 1e-12) {
                gp_Dir normal;
                bend.Normal(normal);
                double most = k2;
                for (double d : {-0.5, -0.25, 0.25, 0.5})
                    if (GeomLProp_CLProps near(spine.curve, t + d * step, 2, 1e-12); near.IsTangentDefined())
                        most = std::max(most, near.Curvature());
                for (int i : {0, 1})
                    if (double inward = gp_Vec(at[k].c, i ? at[k].b : at[k].a).Dot(gp_Vec(normal)); inward > 0) {
                        rays[i] = std::min(rays[i], 0.5 / (k2 * inward));
                        meet[i] = std::min(meet[i], 1 / (most * inward));
                    }
            }
        }
        // A ray held to half the way there by a tight bend may end so near its contact (within
        // half the way past it) that the far side between the rays crosses the material between
        // the ball and the body: it goes on to four fifths of the way.
        for (int i : {0, 1})
            if (rays[i] < 1.5) rays[i] = std::min(reach, std::max(rays[i], 0.8 * meet[i]));
        if (std::min(rays[0], rays[1]) <= 1 + 1e-3) return KIT_BLEND_FAILED;
        if (exact) {
            if (!exact_wedge(spine, t1, t2, at[0], rays, wedge, far_surface)) return KIT_BLEND_FAILED;
            BRepBndLib::Add(BRepBuilderAPI_MakeFace(far_surface, 1e-7).Face(), far_box);
            far_box.Enlarge(tol);
        } else {
            BRepOffsetAPI_ThruSections loft(Standard_True, Standard_False, 1e-7);
            BRepOffsetAPI_ThruSections side(Standard_False, Standard_False, 1e-7);
            std::vector<TopoDS_Wire> sections, sides;
            for (const Station& st : at) {
                gp_Pnt a = st.c.Translated(gp_Vec(st.c, st.a) * rays[0]);
                gp_Pnt b = st.c.Translated(gp_Vec(st.c, st.b) * rays[1]);
                sections.push_back(BRepBuilderAPI_MakePolygon(st.c, a, b, Standard_True).Wire());
                sides.push_back(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(a, b).Edge()).Wire());
            }
            if (round) {
                sections.push_back(sections.front());
                sides.push_back(sides.front());
            }
            for (const TopoDS_Wire& w : sections) loft.AddWire(w);
            for (const TopoDS_Wire& w : sides) side.AddWire(w);
            loft.CheckCompatibility(Standard_False);
            side.CheckCompatibility(Standard_False);
            loft.Build();
            side.Build();
            if (!loft.IsDone() || !side.IsDone()) return KIT_BLEND_FAILED;
            wedge = loft.Shape();
            far = side.Shape();
        }
        Handle(Geom_Curve) piece = new Geom_TrimmedCurve(spine.curve, from, round ? spine.last : to);
        TopoDS_Wire along = exact ? path_wire(spine.curve, from, spine.last)
                                  : BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(piece).Edge()).Wire();
        if (along.IsNull()) return KIT_BLEND_FAILED;
        gp_Pnt c0;
        gp_Vec d0;
        spine.curve->D1(from, c0, d0);
        if (d0.Magnitude() < 1e-12) return KIT_BLEND_FAILED;
        Handle(Geom_Circle) rim = new Geom_Circle(gp_Ax2(c0, gp_Dir(d0)), r);
        BRepOffsetAPI_MakePipeShell tube(along);
        tube.SetMode(Standard_False);
        // Along a path in a plane's offset the section turns about the plane's normal only, and
        // comes round to itself; along any other closed path it keeps to the path's principal
        // normal, which comes round to itself too, and the tube's ends are sewn together.
        gp_Dir normal;
        const bool planar = exact && plane_normal(t1, t2, normal);
        if (planar) tube.SetMode(normal);
        else if (exact) {
            if (!bends_throughout(spine.curve, from, spine.last)) return KIT_BLEND_FAILED;
            tube.SetMode(Standard_True);
        }
        tube.SetTolerance(1e-8, 1e-8, 1e-8);
        swept = true;
        if (low) tube.SetMaxDegree(low_degree);
        tube.Add(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(rim).Edge()).Wire());
        tube.Build();
        if (!tube.IsDone()) return KIT_BLEND_FAILED;
        if (exact && !planar) {
            ball = closed_tube(tube.Shape(), 1e-6 * (1 + r));
            if (ball.IsNull()) return KIT_BLEND_FAILED;
        } else {
            if (!tube.MakeSolid()) return KIT_BLEND_FAILED;
            ball = tube.Shape();
        }
        // At a stop the half of the ball's sphere past its last disc, so that no disc of the
        // sweep lies on the wedge's end.
        for (int way : {0, 1}) {
            if (!stopped[way]) continue;
            gp_Pnt c;
            gp_Vec d;
            spine.curve->D1(way ? to : from, c, d);
            if (d.Magnitude() < 1e-12) return KIT_BLEND_FAILED;
            gp_Dir out(way ? d : -d);
            TopoDS_Shape cap = BRepPrimAPI_MakeSphere(gp_Ax2(c, out), r, 0, 0.5 * M_PI).Shape();
            auto closed = boolean_of<BRepAlgoAPI_Fuse>(ball, cap);
            if (!closed) return KIT_BLEND_FAILED;
            closed->SimplifyResult();
            ball = closed->Shape();
        }
    }

    TopoDS_Shape trimmed = turned_tool;
    if (trimmed.IsNull()) {
        auto tool = boolean_of<BRepAlgoAPI_Cut>(wedge, ball);
        if (!tool) return KIT_BLEND_FAILED;
        trimmed = tool->Shape();
    }
    if (TopoDS_Iterator(beyond).More()) {
        auto ends = boolean_of<BRepAlgoAPI_Cut>(trimmed, beyond);
        if (!ends) return KIT_BLEND_FAILED;
        trimmed = ends->Shape();
    }
    for (const EndSurface& e : curved_ends) {
        trimmed = short_of(trimmed, e, tol);
        if (trimmed.IsNull()) return KIT_BLEND_OPEN_CURVE;
    }
    // The material between the ball and the body: the pieces of the tool out of the body (a
    // fill) or in it (a cut) that the ball's sweep bounds; one reaching the wedge's far side is
    // not closed by the body.
    TopoDS_Shape solids = forward_solids(shape);
    std::unique_ptr<BRepAlgoAPI_BooleanOperation> split;
    auto split_by = [&](const TopoDS_Shape& by) {
        split = convexity == 1 ? boolean_of<BRepAlgoAPI_Common>(trimmed, by) : boolean_of<BRepAlgoAPI_Cut>(trimmed, by);
        return split != nullptr;
    };
    // Once round on a sphere or a torus, a copy of the body split and joined with that face on
    // the surface of revolution of the same parameters, put back after: the kernel splits a
    // sphere's face wrongly where the ball's sweep touches it, and the join loses the body so.
    BRepBuilderAPI_Copy copy;
    std::vector<std::pair<Handle(Geom_Surface), Handle(Geom_Surface)>> turned;  // the form taken, the surface
    TopoDS_Shape work = solids;
    for (const Toucher* t : {&t1, &t2}) {
        if (!exact || t->f.IsNull()) continue;
        TopLoc_Location where;
        Handle(Geom_Surface) own = BRep_Tool::Surface(t->f, where);
        if (turned_form(own).IsNull()) continue;
        if (turned.empty()) {
            copy.Perform(solids, Standard_False);
            work = copy.Shape();
        }
        const TopoDS_Face face = TopoDS::Face(copy.ModifiedShape(t->f));
        Handle(Geom_Surface) form = turned_form(BRep_Tool::Surface(face, where));
        put_on(face, form);
        turned.emplace_back(form, own);
    }
    // By the body holding its faces' lines where it can, else by the body itself.
    const TopoDS_Shape on_lines = turned.empty() ? on_iso_lines(solids, t1, t2) : TopoDS_Shape();
    if ((on_lines.IsNull() || !split_by(on_lines)) && !split_by(work)) return KIT_BLEND_FAILED;
    TopoDS_Compound between;
    builder.MakeCompound(between);
    int pieces = 0;
    for (TopExp_Explorer x(split->Shape(), TopAbs_SOLID); x.More(); x.Next()) {
        bool bounded = false;
        for (TopExp_Explorer f(x.Current(), TopAbs_FACE); f.More() && !bounded; f.Next())
            bounded = on_ball(TopoDS::Face(f.Current()), path, r, swept_from, swept_to);
        if (!bounded) continue;
        if (exact ? face_on(x.Current(), far_surface, far_box, tol) : reaches(x.Current(), far, tol))
            return KIT_BLEND_FAILED;
        builder.Add(between, x.Current());
        ++pieces;
    }
    if (!pieces) return KIT_BLEND_FAILED;
    const TopoDS_Shape material =
        pieces == 1 ? TopoDS_Shape(TopoDS_Iterator(between).Value()) : TopoDS_Shape(between);
    // The material meets the body only along its faces on the body's, so the join is glued
    // first, the kernel meeting no face with another; where that fails or its result does not
    // hold, joined again as any Boolean.
    auto joined = [&](bool glued) -> int {
        std::unique_ptr<BRepAlgoAPI_BooleanOperation> op;
        double fuzzy = 1e-7;
        auto join = [&] {
            const BOPAlgo_GlueEnum glue = glued ? BOPAlgo_GlueShift : BOPAlgo_GlueOff;
            op = convexity == 1 ? boolean_of<BRepAlgoAPI_Cut>(work, material, fuzzy, glue)
                                : boolean_of<BRepAlgoAPI_Fuse>(work, material, fuzzy, glue);
            return op != nullptr;
        };
        if (!join()) return KIT_BLEND_FAILED;
        // Where the kernel loses the body along the contacts, where the ball's sweep meets a face
        // tangentially, joined again with a looser fuzz; what comes of it is checked as any other.
        if (count(op->Shape(), TopAbs_SOLID) != count(shape, TopAbs_SOLID)) {
            fuzzy = 1e-5 * (1 + r);
            if (!join()) return KIT_BLEND_FAILED;
        }
        // Faces of one surface merged where the kernel can; where it fails, left as made.
        try {
            op->SimplifyResult(Standard_True, Standard_True);
        } catch (const Standard_Failure&) {
            if (!join()) return KIT_BLEND_FAILED;
        }
        TopoDS_Shape made = op->Shape();
        if (!sound(made)) return KIT_BLEND_FAILED;
        Handle(BRepTools_History) made_history = kit::history_of(op->Arguments(), *op);
        // The faces on a form taken put back on their surface, and the body's sub-shapes followed
        // through their copies.
        if (!turned.empty()) {
            for (TopExp_Explorer f(made, TopAbs_FACE); f.More(); f.Next()) {
                TopLoc_Location where;
                const Handle(Geom_Surface) on = BRep_Tool::Surface(TopoDS::Face(f.Current()), where);
                for (const auto& [form, own] : turned)
                    if (on == form) put_on(TopoDS::Face(f.Current()), own);
            }
            if (!BRepCheck_Analyzer(made).IsValid()) return KIT_BLEND_FAILED;
            Handle(BRepTools_History) through = new BRepTools_History();
            TopTools_IndexedMapOfShape inputs, in_made;
            TopExp::MapShapes(made, in_made);
            for (TopAbs_ShapeEnum type : {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_FACE, TopAbs_SOLID})
                TopExp::MapShapes(solids, type, inputs);
            for (int i = 1; i <= inputs.Extent(); ++i) {
                const TopoDS_Shape& c = copy.ModifiedShape(inputs(i));
                bool imaged = false;
                if (in_made.Contains(c)) through->AddModified(inputs(i), c), imaged = true;
                else
                    for (const TopoDS_Shape& m : made_history->Modified(c))
                        if (in_made.Contains(m)) through->AddModified(inputs(i), m), imaged = true;
                if (!imaged) through->Remove(inputs(i));
            }
            made_history = through;
        }
        if (!changed(made)) return KIT_BLEND_FAILED;
        result = made;
        history = made_history;
        return 0;
    };
    if (turned.empty() && joined(true) == 0) return 0;
    return joined(false);
}

int pair_round_shape(const TopoDS_Shape& shape, const TopoDS_Shape& first, const TopoDS_Shape& second,
                     int convexity, double radius, const PairSpine& spine, TopoDS_Shape& result,
                     Handle(BRepTools_History)& history, PairWay way, PairSweep sweep) {
    // The kernel's sweep of the ball along a free path, of few spans of degree 11 by default,
    // costs the Booleans that meet it far more than one of more spans of lower degree within
    // the same tolerance; where the round fails on that one, it is made on the default (face
    // by face having failed already, by the Booleans).
    bool swept = false;
    int err = round_shape(shape, first, second, convexity, radius, spine, result, history, way,
                          sweep != PairSweep::kernel, swept);
    if (err == 0 || !swept || sweep != PairSweep::low_first) return err;
    return round_shape(shape, first, second, convexity, radius, spine, result, history,
                       way == PairWay::any ? PairWay::booleans : way, false, swept);
}

TopoDS_Shape pair_entity_at(const TopoDS_Shape& shape, bool face, const gp_Pnt& p) {
    TopoDS_Shape best;
    double nearest = 0;
    TopoDS_Vertex v = BRepBuilderAPI_MakeVertex(p).Vertex();
    for (TopExp_Explorer x(shape, face ? TopAbs_FACE : TopAbs_EDGE); x.More(); x.Next()) {
        BRepExtrema_DistShapeShape d(v, x.Current());
        if (!d.IsDone()) continue;
        if (best.IsNull() || d.Value() < nearest) {
            best = x.Current();
            nearest = d.Value();
        }
    }
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    double size = box.IsVoid() ? 1 : std::sqrt(box.SquareExtent());
    return nearest <= 1e-6 * (1 + size) ? best : TopoDS_Shape();
}

}  // namespace kit
