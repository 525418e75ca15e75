// The benchmarks' fixture for every group: the plate.
#pragma once

#include "../tests/kit_fixture.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

// The 100 cylinders of radius 3 on a 10 grid that the plate loses, through it and beyond.
inline TopoDS_Compound plate_holes() {
    TopoDS_Compound holes;
    BRep_Builder b;
    b.MakeCompound(holes);
    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 10; ++j)
            b.Add(holes, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10.0 * i, 10.0 * j, -1), gp::DZ()), 3, 7).Shape());
    return holes;
}

// The plate: 110 x 110 x 5 less its holes.
inline const TopoDS_Shape& plate() {
    static TopoDS_Shape shape = [] {
        BRepAlgoAPI_Cut cut(BRepPrimAPI_MakeBox(110, 110, 5).Shape(), plate_holes());
        return cut.Shape();
    }();
    return shape;
}

inline bool plate_counts(int faces, int edges, int vertices) { return faces == 106 && edges == 312 && vertices == 208; }

inline int map_count(const TopoDS_Shape& s, TopAbs_ShapeEnum kind) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(s, kind, map);
    return map.Extent();
}

