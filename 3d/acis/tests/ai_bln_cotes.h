// Which face of an edge a blend took which distance from: the edge's two faces by their planes,
// the first in the body's face order first, and the area the body keeps in each plane.
#pragma once

#include "ai_dessin_test.h"

#include <BRepAdaptor_Surface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <array>
#include <cmath>

namespace aitest {

// The planes of the edge's two plane faces, the first in the body's face order first.
inline std::array<gp_Pln, 2> plans_arete(BODY* b, EDGE* e)
{
    ENTITY_LIST tout, deux;
    api_get_faces(b, tout);
    api_get_faces(e, deux);
    ENTITY* f0 = deux[0];
    ENTITY* f1 = deux[1];
    if (tout.lookup(f1) < tout.lookup(f0)) std::swap(f0, f1);
    return {BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(f0))).Plane(),
            BRepAdaptor_Surface(TopoDS::Face(kit::shape_of(f1))).Plane()};
}

// The area of the body's plane faces lying in the plane.
inline double aire_dans(BODY* b, const gp_Pln& p)
{
    double a = 0;
    for (TopExp_Explorer x(kit::shape_of(b), TopAbs_FACE); x.More(); x.Next()) {
        BRepAdaptor_Surface s(TopoDS::Face(x.Current()));
        if (s.GetType() != GeomAbs_Plane) continue;
        const gp_Pln q = s.Plane();
        if (q.Axis().Direction().IsParallel(p.Axis().Direction(), 1e-12) && p.Distance(q.Location()) < 1e-9)
            a += aire(x.Current());
    }
    return a;
}

}  // namespace aitest
