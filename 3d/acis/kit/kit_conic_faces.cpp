// Conic rounds, points on the faces: projections onto the faces' surfaces (one kept per
// B-spline surface), whether a point lies inside a face, outward normals, pieces of a face's
// surface about a point.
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

thread_local std::vector<Projection> kit::conic::held;

namespace {

GeomAPI_ProjectPointOnSurf& projector(const Handle(Geom_Surface)& s) {
    for (std::size_t i = 0; i < held.size(); ++i)
        if (held[i].surface == s) {
            std::rotate(held.begin() + i, held.begin() + i + 1, held.end());
            return *held.back().on;
        }
    if (held.size() >= 16) held.erase(held.begin());
    double u0, u1, v0, v1;
    s->Bounds(u0, u1, v0, v1);
    auto on = std::make_unique<GeomAPI_ProjectPointOnSurf>();
    on->Init(s, u0, u1, v0, v1, Extrema_ExtAlgo_Tree);
    held.push_back({s, std::move(on)});
    return *held.back().on;
}

}  // namespace

namespace kit::conic {

bool on_surface(const TopoDS_Face& f, const gp_Pnt& p, gp_Pnt2d& uv, double& distance) {
    TopLoc_Location at;
    const Handle(Geom_Surface)& base = BRep_Tool::Surface(f, at);
    std::optional<GeomAPI_ProjectPointOnSurf> own;
    GeomAPI_ProjectPointOnSurf* on;
    double scale = 1;
    if (!base.IsNull() && base->IsKind(STANDARD_TYPE(Geom_BSplineSurface))) {
        on = &projector(base);
        if (at.IsIdentity()) on->Perform(p);
        else {
            const gp_Trsf& placed = at.Transformation();
            scale = std::abs(placed.ScaleFactor());
            on->Perform(p.Transformed(placed.Inverted()));
        }
    } else
        on = &own.emplace(p, BRep_Tool::Surface(f));
    if (on->NbPoints() == 0) return false;
    double u, v;
    on->LowerDistanceParameters(u, v);
    uv.SetCoord(u, v);
    distance = scale * on->LowerDistance();
    return true;
}

Seams::Seams(const Handle(Geom_Surface)& s) {
    s->Bounds(u0, u1, v0, v1);
    round_u = !s->IsUPeriodic() && s->IsUClosed();
    round_v = !s->IsVPeriodic() && s->IsVClosed();
}

void Seams::wrap(double& x, double& y) const {
    if (round_u && x < u0) x += u1 - u0;
    if (round_u && x > u1) x -= u1 - u0;
    if (round_v && y < v0) y += v1 - v0;
    if (round_v && y > v1) y -= v1 - v0;
}

double foot_near(const Handle(Geom_Surface)& s, const gp_Pnt& p, double& x, double& y, gp_Pnt& q, gp_Vec& normal) {
    gp_Vec su, sv;
    const Seams seams(s);
    for (int k = 0; k < 30; ++k) {
        s->D1(x, y, q, su, sv);
        gp_Vec r(q, p);
        double a11 = su.Dot(su), a12 = su.Dot(sv), a22 = sv.Dot(sv), det = a11 * a22 - a12 * a12;
        if (!(std::abs(det) > 1e-300)) break;
        double dx = (a22 * r.Dot(su) - a12 * r.Dot(sv)) / det, dy = (a11 * r.Dot(sv) - a12 * r.Dot(su)) / det;
        x += dx;
        y += dy;
        seams.wrap(x, y);
        if (std::abs(dx) + std::abs(dy) < 1e-15 * (1 + std::abs(x) + std::abs(y))) break;
    }
    s->D1(x, y, q, su, sv);
    normal = su.Crossed(sv);
    return q.Distance(p);
}

bool on_extended(const TopoDS_Face& f, const gp_Pnt& p, gp_Pnt2d& uv, double& distance) {
    if (!on_surface(f, p, uv, distance)) return false;
    Handle(Geom_Surface) s = BRep_Tool::Surface(f);
    if (!(s->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) || s->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion))) ||
        distance < 1e-12)
        return true;
    double x = uv.X(), y = uv.Y();
    gp_Pnt q;
    gp_Vec normal;
    const double off = foot_near(s, p, x, y, q, normal);
    if (off < distance) {
        uv.SetCoord(x, y);
        distance = off;
    }
    return true;
}

}  // namespace kit::conic

namespace {

// Whether the point lies on a seam of the face, which runs inside it.
bool on_seam(const TopoDS_Face& f, const gp_Pnt& p) {
    for (TopExp_Explorer x(f, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(x.Current());
        if (!BRep_Tool::IsClosed(e, f) || BRep_Tool::Degenerated(e)) continue;
        double a, b;
        Handle(Geom_Curve) c = BRep_Tool::Curve(e, a, b);
        if (c.IsNull()) continue;
        GeomAPI_ProjectPointOnCurve on(p, c, a, b);
        if (on.NbPoints() > 0 && on.LowerDistance() < 1e-7) return true;
    }
    return false;
}

}  // namespace

namespace kit::conic {

bool inside(const TopoDS_Face& f, const gp_Pnt& p, double near) {
    gp_Pnt2d uv;
    double d;
    if (!on_surface(f, p, uv, d) || d > near) return false;
    TopAbs_State state = BRepClass_FaceClassifier(f, uv, 1e-9).State();
    return state == TopAbs_IN || (state == TopAbs_ON && on_seam(f, p));
}

gp_Vec outward(const TopoDS_Face& f, const gp_Pnt& p, bool extended) {
    gp_Pnt2d uv;
    double d;
    if (!(extended ? on_extended(f, p, uv, d) : on_surface(f, p, uv, d))) return gp_Vec();
    gp_Pnt q;
    gp_Vec du, dv;
    BRep_Tool::Surface(f)->D1(uv.X(), uv.Y(), q, du, dv);
    gp_Vec n = du.Crossed(dv);
    if (n.Magnitude() < 1e-300) return gp_Vec();
    if (f.Orientation() == TopAbs_REVERSED) n.Reverse();
    return n.Normalized();
}

double beyond_surface(const TopoDS_Face& f, const gp_Pnt& p) {
    GeomAPI_ProjectPointOnSurf project(p, BRep_Tool::Surface(f));
    if (project.NbPoints() == 0) return 0;
    gp_Vec n = outward(f, p);
    return gp_Vec(project.NearestPoint(), p).Dot(n);
}

TopoDS_Face surface_piece(const TopoDS_Face& f, const gp_Pnt& p, double half) {
    BRepAdaptor_Surface a(f);
    if (a.GetType() == GeomAbs_Plane) {
        gp_Pln at = a.Plane();
        at.SetLocation(p);
        TopoDS_Face piece = BRepBuilderAPI_MakeFace(at, -half, half, -half, half).Face();
        if (gp_Vec(at.Axis().Direction()).Dot(outward(f, p)) < 0) piece.Reverse();
        return piece;
    }
    gp_Pnt2d uv;
    double d;
    if (!on_surface(f, p, uv, d)) return TopoDS_Face();
    Handle(Geom_Surface) g = BRep_Tool::Surface(f);
    gp_Pnt q;
    gp_Vec su, sv;
    g->D1(uv.X(), uv.Y(), q, su, sv);
    if (!(su.Magnitude() > 0) || !(sv.Magnitude() > 0)) return TopoDS_Face();
    double lo[2], hi[2], u0, u1, v0, v1;
    g->Bounds(u0, u1, v0, v1);
    const double at[2] = {uv.X(), uv.Y()}, speed[2] = {su.Magnitude(), sv.Magnitude()};
    const double bound_lo[2] = {u0, v0}, bound_hi[2] = {u1, v1};
    for (int i = 0; i < 2; ++i) {
        double reach = half / speed[i];
        bool periodic = i == 0 ? g->IsUPeriodic() : g->IsVPeriodic();
        if (periodic) reach = std::min(reach, 0.45 * (i == 0 ? g->UPeriod() : g->VPeriod()));
        lo[i] = at[i] - reach;
        hi[i] = at[i] + reach;
        if (!periodic) {
            lo[i] = std::max(lo[i], bound_lo[i]);
            hi[i] = std::min(hi[i], bound_hi[i]);
        }
    }
    // On a surface of its own: sharing the face's, an edge the piece came to share with a face
    // split along the surface's seam took the piece's side of the period on that face too.
    BRepBuilderAPI_MakeFace make(Handle(Geom_Surface)::DownCast(g->Copy()), lo[0], hi[0], lo[1], hi[1],
                                 Precision::Confusion());
    if (!make.IsDone()) return TopoDS_Face();
    TopoDS_Face piece = make.Face();
    if (f.Orientation() == TopAbs_REVERSED) piece.Reverse();
    return piece;
}

bool smooth_across(const TopoDS_Face& f, const TopoDS_Face& g, const TopoDS_Edge& e) {
    BRepAdaptor_Curve c(e);
    const double a = c.FirstParameter(), b = c.LastParameter();
    for (int j = 1; j < 8; ++j) {
        gp_Pnt q = c.Value(a + (b - a) * j / 8);
        gp_Vec m = outward(f, q), n = outward(g, q);
        if (!(m.Magnitude() > 0) || !(n.Magnitude() > 0) || m.Dot(n) < 1 - 1e-10) return false;
    }
    return true;
}

}  // namespace kit::conic
