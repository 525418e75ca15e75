// The oracle of the faceting tests: a patch trimmed by (u, v) polygons as an Open CASCADE face,
// its area, its mesh at a deflection, and the distance of points to the surface.
#pragma once

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <GCE2d_MakeSegment.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_Surface.hxx>
#include <Poly_Triangulation.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <array>
#include <vector>

namespace occfac {

using Contour = std::vector<std::array<double, 2>>;  // open: the last point joins the first

inline TopoDS_Wire fil(const Handle(Geom_Surface)& s, const Contour& c, bool inverse)
{
    BRepBuilderAPI_MakeWire w;
    const size_t n = c.size();
    for (size_t k = 0; k < n; k++) {
        size_t i = inverse ? n - 1 - k : k, j = inverse ? (n - 2 - k + n) % n : (k + 1) % n;
        Handle(Geom2d_TrimmedCurve) seg = GCE2d_MakeSegment(gp_Pnt2d(c[i][0], c[i][1]), gp_Pnt2d(c[j][0], c[j][1]));
        w.Add(BRepBuilderAPI_MakeEdge(seg, s));
    }
    return w.Wire();
}

// The face of s inside outer (counter-clockwise) less the holes.
inline TopoDS_Face face(const Handle(Geom_Surface)& s, const Contour& outer, const std::vector<Contour>& holes,
                        bool outer_ccw)
{
    BRepBuilderAPI_MakeFace mf(s, fil(s, outer, !outer_ccw), Standard_True);
    for (const Contour& h : holes)
        mf.Add(fil(s, h, true));
    TopoDS_Face f = mf.Face();
    BRepLib::BuildCurves3d(f);
    return f;
}

inline double aire(const TopoDS_Face& f)
{
    GProp_GProps g;
    BRepGProp::SurfaceProperties(f, g);
    return g.Mass();
}

inline int triangles(const TopoDS_Face& f, double deflection)
{
    BRepMesh_IncrementalMesh m(f, deflection);
    TopLoc_Location l;
    Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(f, l);
    return t.IsNull() ? 0 : t->NbTriangles();
}

inline double distance(const Handle(Geom_Surface)& s, const P3& p)
{
    GeomAPI_ProjectPointOnSurf pr(gp_Pnt(p.x, p.y, p.z), s);
    return pr.NbPoints() ? pr.LowerDistance() : 1e30;
}

}  // namespace occfac
