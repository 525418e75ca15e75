// Volumes of a box of eight corners (the corner numbering of the block record): by the divergence theorem
// over its six faces, and as Open CASCADE's solid of the same faces.
#pragma once

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <cmath>

namespace getest {

inline constexpr int FACES_BOITE[6][4] = {{3, 2, 6, 7}, {1, 0, 4, 5}, {0, 3, 7, 4}, {2, 1, 5, 6}, {2, 3, 0, 1}, {7, 6, 5, 4}};

// Volume of the six quadrilaterals by the divergence theorem (two triangles each).
inline double volume_divergence(const double* c)
{
    double v = 0;
    for (const auto& f : FACES_BOITE)
        for (int t = 1; t < 3; t++) {
            const double *a = c + 3 * f[0], *b = c + 3 * f[t], *d = c + 3 * f[t + 1];
            v += (a[0] * (b[1] * d[2] - b[2] * d[1]) - a[1] * (b[0] * d[2] - b[2] * d[0]) +
                  a[2] * (b[0] * d[1] - b[1] * d[0])) / 6;
        }
    return std::fabs(v);
}

// Open CASCADE's volume of the solid bounded by the six faces of the corners; negative when it
// cannot make the solid.
inline double volume_occt(const double* c)
{
    BRepBuilderAPI_Sewing couture(1e-6);
    for (const auto& f : FACES_BOITE) {
        BRepBuilderAPI_MakePolygon p;
        for (int k : f)
            p.Add(gp_Pnt(c[3 * k], c[3 * k + 1], c[3 * k + 2]));
        p.Close();
        if (!p.IsDone())
            return -1;
        BRepBuilderAPI_MakeFace face(p.Wire(), true);
        if (!face.IsDone())
            return -2;
        couture.Add(face.Face());
    }
    couture.Perform();
    TopExp_Explorer e(couture.SewedShape(), TopAbs_SHELL);
    if (!e.More())
        return -3;
    BRepBuilderAPI_MakeSolid solide(TopoDS::Shell(e.Current()));
    if (!solide.IsDone())
        return -1;
    TopoDS_Solid s = solide.Solid();
    BRepLib::OrientClosedSolid(s);
    GProp_GProps g;
    BRepGProp::VolumeProperties(s, g);
    return g.Mass();
}

}  // namespace getest
