// The oracle of the limitation tests: plane regions as Open CASCADE faces, their Booleans and
// areas, and the region a limitation in the patch format stands for.
#pragma once

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <vector>

#include "tk_typ.h"

namespace occ {

using Pts = std::vector<P2>;

// A closed polygon (last point repeating the first) as a plane face.
inline TopoDS_Shape face(const Pts& p)
{
    BRepBuilderAPI_MakePolygon mp;
    for (size_t i = 0; i + 1 < p.size(); i++) mp.Add(gp_Pnt(p[i].x, p[i].y, 0));
    mp.Close();
    return BRepBuilderAPI_MakeFace(mp.Wire(), true).Face();
}

inline TopoDS_Shape fuse(const TopoDS_Shape& a, const TopoDS_Shape& b)
{
    if (a.IsNull()) return b;
    if (b.IsNull()) return a;
    return BRepAlgoAPI_Fuse(a, b).Shape();
}

inline TopoDS_Shape cut(const TopoDS_Shape& a, const TopoDS_Shape& b)
{
    if (a.IsNull() || b.IsNull()) return a;
    return BRepAlgoAPI_Cut(a, b).Shape();
}

inline TopoDS_Shape common(const TopoDS_Shape& a, const TopoDS_Shape& b)
{
    if (a.IsNull() || b.IsNull()) return TopoDS_Shape();
    return BRepAlgoAPI_Common(a, b).Shape();
}

inline double area(const TopoDS_Shape& s)
{
    if (s.IsNull()) return 0;
    GProp_GProps g;
    BRepGProp::SurfaceProperties(s, g);
    return std::fabs(g.Mass());
}

// The union of the outer contours minus the union of the holes.
inline TopoDS_Shape region(const std::vector<Pts>& ext, const std::vector<Pts>& trous)
{
    TopoDS_Shape e, t;
    for (const auto& p : ext) e = fuse(e, face(p));
    for (const auto& p : trous) t = fuse(t, face(p));
    return cut(e, t);
}

// A limitation as the patch format stores it, read back into zones: the open contours counted
// apart; each zone an outer contour, each hole after a unit square.
struct Lue {
    int ouverts = 0;
    std::vector<Pts> ext;
    std::vector<std::vector<Pts>> trous;
    bool carres_exacts = true;
};

inline bool est_unite(const Pts& p)
{
    static const double u[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    if (p.size() != 5) return false;
    for (int i = 0; i < 5; i++)
        if (p[i].x != u[i][0] || p[i].y != u[i][1]) return false;
    return true;
}

inline Lue lis(int nb, const int* nbp, double* const* lim)
{
    Lue r;
    std::vector<Pts> cs;
    for (int i = 0; i < nb; i++) {
        Pts p;
        for (int k = 0; k < nbp[i]; k++) p.push_back({lim[i][2 * k], lim[i][2 * k + 1]});
        cs.push_back(p);
    }
    size_t i = 0;
    for (; i < cs.size(); i++) {
        const Pts& p = cs[i];
        if (p.front().x == p.back().x && p.front().y == p.back().y) break;
        r.ouverts++;
    }
    for (; i < cs.size(); i++) {
        if (est_unite(cs[i]) && i + 1 < cs.size() && !r.ext.empty() && !est_unite(cs[i + 1])) {
            r.trous.back().push_back(cs[++i]);
            continue;
        }
        r.ext.push_back(cs[i]);
        r.trous.push_back({});
    }
    return r;
}

inline TopoDS_Shape region(const Lue& l)
{
    TopoDS_Shape s;
    for (size_t z = 0; z < l.ext.size(); z++) s = fuse(s, region({l.ext[z]}, l.trous[z]));
    return s;
}

}  // namespace occ
