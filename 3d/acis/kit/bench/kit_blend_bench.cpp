// The blends group: rounds set, graphed and fixed by the kit against the kernel's fillet on
// the same edges and radii; both sides check the result: kit/blends-<case>/layer, /occt. The
// kinds the kernel cannot make (an elliptic or two-sided section, one edge of a chain alone,
// radii of their own along a chain, a fixed width, different blends along one chain, a fixed
// width among them, a law or a fixed width on a run of a chain, runs of one chain apart, a law
// between rounds on a run, a conic round fixed with rounds and chamfers, apart from them or
// meeting them at its ends, conic rounds of curved edges open or closed, kernel rounds on a chain
// that also holds a conic round, a curved conic round meeting a round, a closed chain but one
// edge, a chamfer and rounds on one chain, conic rounds of two lines of one chain, a ball rolled
// between an edge and a face, the top edge of an open spline profile, its section turned too,
// one changing elliptic law over a tangent chain through a spline edge, its section turned too,
// or over an open run of a rounded box's top chain, turned, circles on spheres, a cone cut
// aslant, a closed curve in pieces)
// are timed against its nearest round: the same edge's circular or variable round, the whole
// chain at one radius or law, the same edges' rounds, a round of the foot of the wall whose top
// edge the ball rolls on. Each repetition times one round, the user's wait for it.
#include "kit_plate.h"
#include "../tests/kit_marks.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <GeomConvert.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

// To a relative 1e-10: the kernel's fixed rule is off by 1e-4 of a B-spline body's volume.
double volume(const TopoDS_Shape& s) {
    GProp_GProps p;
    BRepGProp::VolumeProperties(s, p, 1e-10);
    return p.Mass();
}

double dome_boss_top();
double sphere_boss_top();

// The edges of the case, by their places in the shape's edge order.
std::vector<int> edge_indices(const TopoDS_Shape& s, int which) {
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(s, TopAbs_EDGE, edges);
    std::vector<int> out;
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(edges(i));
        gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(e)), b = BRep_Tool::Pnt(TopExp::LastVertex(e));
        if (which == 0) out.push_back(i);                                              // every edge
        else if (which == 1 && a.Distance(gp_Pnt(0, 0, 0)) * b.Distance(gp_Pnt(0, 0, 0)) < 1e-9) out.push_back(i);
        else if (which == 2 && std::abs(a.Z() - 10) < 1e-9 && std::abs(b.Z() - 10) < 1e-9 &&
                 !BRep_Tool::Degenerated(e))
            out.push_back(i);  // the top chain
        else if (which == 5 && std::abs(a.Z() - 10) + std::abs(b.Z() - 10) < 1e-9 &&
                 (std::abs(a.Y()) + std::abs(b.Y()) < 1e-9 || std::abs(a.X() - 10) + std::abs(b.X() - 10) < 1e-9 ||
                  BRepAdaptor_Curve(e).GetType() != GeomAbs_Line))
            out.push_back(i);  // the rounded corner's top chain
        else if (which == 3 && a.Distance(gp_Pnt(0, 0, 0)) + b.Distance(gp_Pnt(0, 0, 30)) < 1e-9)
            out.push_back(i);  // the box's edge along z at the origin
        else if (which == 6 && std::abs(a.Z() - 10) + std::abs(b.Z() - 10) < 1e-9 &&
                 BRepAdaptor_Curve(e).GetType() == GeomAbs_Circle)
            out.push_back(i);  // the cylinder's top circle
        else if (which == 7 && std::abs(a.Y()) + std::abs(b.Y()) + std::abs(a.Z() - 10) + std::abs(b.Z() - 10) < 1e-9 &&
                 BRepAdaptor_Curve(e).GetType() == GeomAbs_Line)
            out.push_back(i);  // the rounded corner's top line y = 0
        else if (which == 8 && std::abs(a.X() - b.X()) + std::abs(a.Y() - b.Y()) < 1e-9 &&
                 (std::abs(a.X()) + std::abs(a.Y()) < 1e-9 || std::abs(a.X() - 10) + std::abs(a.Y() - 20) < 1e-9 ||
                  std::abs(a.X() - 10) + std::abs(a.Y()) < 1e-9))
            out.push_back(i);  // the box's vertical edges at (0, 0), (10, 0) and (10, 20)
        else if (which == 9 && std::abs(a.X() - 5) + std::abs(b.X() - 5) + std::abs(a.Y()) + std::abs(b.Y()) < 1e-9 &&
                 a.Distance(b) > 9)
            out.push_back(i);  // the half cylinder's edge between its plane and its cylinder
        else if (which == 10 && TopExp::FirstVertex(e).IsSame(TopExp::LastVertex(e)) && !BRep_Tool::Degenerated(e) &&
                 BRepAdaptor_Curve(e).GetType() != GeomAbs_Line && BRepAdaptor_Curve(e).GetType() != GeomAbs_Circle)
            out.push_back(i);  // the aslant cylinder's ellipse
        else if (which == 14 && !TopExp::FirstVertex(e).IsSame(TopExp::LastVertex(e)) && !BRep_Tool::Degenerated(e) &&
                 BRepAdaptor_Curve(e).GetType() != GeomAbs_Line && BRepAdaptor_Curve(e).GetType() != GeomAbs_Circle)
            out.push_back(i);  // the half aslant cylinder's half ellipse
        else if (which == 15 && std::abs(a.X() - 10) + std::abs(b.X() - 10) + std::abs(a.Y() - 6) + std::abs(b.Y() - 6) < 1e-9)
            out.push_back(i);  // the spline block's edge between its side x = 10 and the spline side
        else if ((which == 19 || which == 20) && std::abs(a.Y() - (which == 19 ? 4 : 0)) < 1e-9 &&
                 std::abs(b.Y() - (which == 19 ? 4 : 0)) < 1e-9 && BRepAdaptor_Curve(e).GetType() == GeomAbs_Ellipse)
            out.push_back(i);  // the elliptic wall's top edge, or its foot
        else if (which == 4 && std::abs(a.Y()) + std::abs(b.Y()) + std::abs(a.Z() - 10) + std::abs(b.Z() - 10) < 1e-9 &&
                 std::abs(a.X() - b.X()) > 5)
            out.push_back(i);  // one top line of the rounded box
        else if (which == 13 && (a.Distance(gp_Pnt(0, 0, 0)) + b.Distance(gp_Pnt(0, 0, 30)) < 1e-9 ||
                                 a.Distance(gp_Pnt(0, 0, 30)) + b.Distance(gp_Pnt(10, 0, 30)) < 1e-9))
            out.push_back(i);  // the box's edge along z at the origin and the top edge along x from it
        else if ((which == 11 || which == 12 || which == 82 || which == 102 || which == 108) &&
                 std::abs(a.Z() - 10) + std::abs(b.Z() - 10) < 1e-9 &&
                 !BRep_Tool::Degenerated(e)) {
            bool line = BRepAdaptor_Curve(e).GetType() == GeomAbs_Line;
            double x0 = std::min(a.X(), b.X()), x1 = std::max(a.X(), b.X());
            double y0 = std::min(a.Y(), b.Y()), y1 = std::max(a.Y(), b.Y());
            bool first = line && y1 < 1e-9, arc = !line && x0 > 7.9 && y0 < 1e-9;
            // The rounded box's top line y = 0 and the arc after it, and the opposite pair (with
            // the line x = 10 between); or that line and arc and the line x = 10 after them.
            if ((which == 11 || which == 102 || which == 108) &&
                (first || arc || (line && y0 > 10 - 1e-9) || (!line && x1 < 2.1 && y1 > 10 - 1e-9) ||
                 (which == 108 && line && x0 > 10 - 1e-9)))
                out.push_back(i);
            if ((which == 12 || which == 82) && (first || arc || (line && x0 > 10 - 1e-9)))
                out.push_back(i);
        } else if (which == 16 && (a.Distance(gp_Pnt(0, 0, 10)) + b.Distance(gp_Pnt(7, 0, 10)) < 1e-9 ||
                                   a.Distance(gp_Pnt(0, 0, 0)) + b.Distance(gp_Pnt(0, 0, 10)) < 1e-9)) {
            out.push_back(i);  // the rounded corner's first top line and the vertical edge at the origin
        } else if (which == 17 && std::abs(a.Z() - 10) + std::abs(b.Z() - 10) < 1e-9 &&
                   BRepAdaptor_Curve(e).GetType() == GeomAbs_Line &&
                   (std::max(a.Y(), b.Y()) < 1e-9 || std::min(a.X(), b.X()) > 10 - 1e-9 ||
                    std::min(a.Y(), b.Y()) > 10 - 1e-9))
            out.push_back(i);  // the rounded box's top lines y = 0, x = 10 and y = 10
        else if (which == 18 && std::abs(a.Z() - 10) + std::abs(b.Z() - 10) < 1e-9 &&
                 (BRepAdaptor_Curve(e).GetType() == GeomAbs_Circle || std::abs(a.Y()) + std::abs(b.Y()) < 1e-9))
            out.push_back(i);  // the half cylinder's top half circle and the wall's top edge
        else if ((which == 83 || which == 103) && std::abs(a.Z() - 10) + std::abs(b.Z() - 10) < 1e-9 && !BRep_Tool::Degenerated(e))
            out.push_back(i);  // the rounded box's whole top chain
        else if (which == 40 && std::abs(a.Z() - 10) + std::abs(b.Z() - 10) < 1e-9 && !BRep_Tool::Degenerated(e) &&
                 !(BRepAdaptor_Curve(e).GetType() == GeomAbs_Line && std::max(a.Y(), b.Y()) < 1e-9))
            out.push_back(i);  // the rounded box's top chain but its line y = 0
        else if (which == 42 && !BRep_Tool::Degenerated(e) && BRepAdaptor_Curve(e).GetType() != GeomAbs_Line &&
                 BRepAdaptor_Curve(e).GetType() != GeomAbs_Circle && std::abs(std::hypot(a.X(), a.Y()) - 4) < 1e-7 &&
                 std::abs(std::hypot(b.X(), b.Y()) - 4) < 1e-7)
            out.push_back(i);  // the boss's foot, inside the wall
        else if ((which == 54 || which == 70 || which == 78 || which == 80 || which == 98) && std::abs(a.Z() - 10) + std::abs(b.Z() - 10) < 1e-9 && !BRep_Tool::Degenerated(e) &&
                 std::max(a.Y(), b.Y()) > 1e-9)
            out.push_back(i);  // the tangent spline (or bulged) block's top chain: its lines x = 10, x = 0 and the spline
        else if (which == 84 && std::abs(a.Z() - 10) + std::abs(b.Z() - 10) < 1e-9 &&
                 BRepAdaptor_Curve(e).GetType() == GeomAbs_BSplineCurve && std::min(a.Y(), b.Y()) > 6 - 1e-9)
            out.push_back(i);  // the bulged block's top edge along the spline
        else if (which == 41 && std::abs(a.Z() - 10) + std::abs(b.Z() - 10) < 1e-9 &&
                 BRepAdaptor_Curve(e).GetType() == GeomAbs_BSplineCurve)
            out.push_back(i);  // the spline block's top edge along the spline
        else if ((which == 50 || which == 51) && BRepAdaptor_Curve(e).GetType() == GeomAbs_Circle &&
                 std::abs(BRepAdaptor_Curve(e).Circle().Radius() - 7.5) < 1e-9 &&
                 std::abs(a.Z() - (which == 50 ? 2 : 0)) < 1e-9)
            out.push_back(i);  // the blind bore's top edge, or its foot
        else if ((which == 62 || which == 63) && !BRep_Tool::Degenerated(e) &&
                 std::abs(std::hypot(a.X(), a.Y()) - 10) < 1e-7 &&
                 (which == 62 ? BRepAdaptor_Curve(e).GetType() == GeomAbs_Circle && std::abs(a.Z() - 4) < 1e-9
                              : std::abs(a.Z() - 0.08 * a.X()) < 1e-7))
            out.push_back(i);  // the tilted boss's top edge, or its foot
        else if ((which == 74 || which == 75) && !BRep_Tool::Degenerated(e) &&
                 std::abs(std::hypot(a.X(), a.Y()) - 10) < 1e-7 && std::abs(std::hypot(b.X(), b.Y()) - 10) < 1e-7) {
            BRepAdaptor_Curve k(e);
            gp_Pnt m = k.Value(0.5 * (k.FirstParameter() + k.LastParameter()));
            if (m.Y() < -1 && (which == 74 ? k.GetType() == GeomAbs_Circle && std::abs(m.Z() - 4) < 1e-9
                                           : std::abs(m.Z() - 0.04 * m.X()) < 1e-7))
                out.push_back(i);  // the halved boss's top edge at y < 0, or its foot there
        }
        else if (which == 52 && TopExp::FirstVertex(e).IsSame(TopExp::LastVertex(e)) && !BRep_Tool::Degenerated(e) &&
                 std::abs(a.Z() - 20 - 0.3 * a.X() - 0.2 * a.Y()) < 1e-7)
            out.push_back(i);  // the ellipse of the aslant cylinder made B-splines
        else if (which == 53 && !TopExp::FirstVertex(e).IsSame(TopExp::LastVertex(e)) && !BRep_Tool::Degenerated(e)) {
            BRepAdaptor_Curve c(e);
            gp_Pnt m = c.Value(0.5 * (c.FirstParameter() + c.LastParameter()));
            bool on = true;
            for (const gp_Pnt& q : {a, b, m})
                on = on && std::abs(std::hypot(q.X(), q.Y()) - 10) < 1e-7 && std::abs(q.Z() - 20 - 0.3 * q.X() - 0.2 * q.Y()) < 1e-7;
            if (on) out.push_back(i);  // the half ellipse of the half aslant cylinder made B-splines
        }
        else if ((which == 64 || which == 86) && !TopExp::FirstVertex(e).IsSame(TopExp::LastVertex(e)) &&
                 !BRep_Tool::Degenerated(e)) {
            BRepAdaptor_Curve c(e);
            gp_Pnt m = c.Value(0.5 * (c.FirstParameter() + c.LastParameter()));
            bool on = true;
            for (const gp_Pnt& q : {a, b, m})
                on = on && std::abs(std::hypot(q.X(), q.Y()) - 4) < 1e-7 && std::abs(q.Z() + 0.2 * q.X() - 0.25 * q.Y()) < 1e-7;
            if (on) out.push_back(i);  // the boss's foot inside the curved wall, made B-splines
        }
        else if ((which == 60 || which == 61 || which == 92 || which == 93) && TopExp::FirstVertex(e).IsSame(TopExp::LastVertex(e)) &&
                 !BRep_Tool::Degenerated(e) && BRepAdaptor_Curve(e).GetType() == GeomAbs_BSplineCurve &&
                 std::abs(a.Z() - 4) < 1e-9)
            out.push_back(i);  // the lobed boss's top edge
        else if ((which == 88 || which == 89) && TopExp::FirstVertex(e).IsSame(TopExp::LastVertex(e)) &&
                 !BRep_Tool::Degenerated(e) && BRepAdaptor_Curve(e).GetType() == GeomAbs_BSplineCurve &&
                 std::abs(a.Z() - 4) < 1e-9)
            out.push_back(i);  // the cut lobed boss's top edge
        else if ((which == 96 || which == 97) && TopExp::FirstVertex(e).IsSame(TopExp::LastVertex(e)) &&
                 !BRep_Tool::Degenerated(e) && BRepAdaptor_Curve(e).GetType() == GeomAbs_BSplineCurve &&
                 std::abs(a.Z() - 4 + 0.04 * a.X() - 0.03 * a.Y()) < 1e-5)
            out.push_back(i);  // the lobed boss's top edge cut aslant
        else if ((which == 109 || which == 110) && TopExp::FirstVertex(e).IsSame(TopExp::LastVertex(e)) &&
                 !BRep_Tool::Degenerated(e) && BRepAdaptor_Curve(e).GetType() == GeomAbs_BSplineCurve &&
                 std::abs(a.Z() - 204 + std::sqrt(200 * 200 - a.Y() * a.Y())) < 1e-5)
            out.push_back(i);  // the lobed boss's top edge cut by the drum
        else if ((which == 76 || which == 77) && TopExp::FirstVertex(e).IsSame(TopExp::LastVertex(e)) &&
                 !BRep_Tool::Degenerated(e) && BRepAdaptor_Curve(e).GetType() == GeomAbs_BSplineCurve &&
                 std::abs(a.Z() - 82) < 1e-9)
            out.push_back(i);  // the lobed boss's top edge on the drum
        else if ((which == 94 || which == 95) && TopExp::FirstVertex(e).IsSame(TopExp::LastVertex(e)) &&
                 !BRep_Tool::Degenerated(e) && BRepAdaptor_Curve(e).GetType() == GeomAbs_BSplineCurve &&
                 std::abs(a.Z() - dome_boss_top()) < 1e-9)
            out.push_back(i);  // the lobed boss's top edge on the dome
        else if ((which == 104 || which == 105) && TopExp::FirstVertex(e).IsSame(TopExp::LastVertex(e)) &&
                 !BRep_Tool::Degenerated(e) && BRepAdaptor_Curve(e).GetType() == GeomAbs_BSplineCurve &&
                 std::abs(a.Z() - sphere_boss_top()) < 1e-9)
            out.push_back(i);  // the lobed boss's top edge on the sphere
        else if ((which == 90 || which == 91) && TopExp::FirstVertex(e).IsSame(TopExp::LastVertex(e)) &&
                 !BRep_Tool::Degenerated(e) && BRepAdaptor_Curve(e).GetType() == GeomAbs_BSplineCurve &&
                 std::abs(a.Z() + 4.6) < 1e-9)
            out.push_back(i);  // the lobed boss's top edge on the hill
        else if ((which == 113 || which == 114 || which == 115 || which == 116) && !TopExp::FirstVertex(e).IsSame(TopExp::LastVertex(e)) && !BRep_Tool::Degenerated(e) &&
                 BRepAdaptor_Curve(e).GetType() != GeomAbs_Line &&
                 a.Z() > 1 && b.Z() > 1 && a.Z() < 6 && b.Z() < 6 && std::hypot(a.X(), a.Y()) < 3 + 1e-6 &&
                 std::hypot(b.X(), b.Y()) < 3 + 1e-6)
            out.push_back(i);  // the pieces of the branch's foot on the pipe (free-form or not), under its seam's top
        else if ((which == 111 || which == 112) && BRepAdaptor_Curve(e).GetType() == GeomAbs_Circle &&
                 std::abs(a.Z() - (which == 111 ? 5 : 0)) + std::abs(b.Z() - (which == 111 ? 5 : 0)) < 1e-9)
            out.push_back(i);  // the ball's circle where the plane cuts it, or the dome's foot
        else if (which == 66 && TopExp::FirstVertex(e).IsSame(TopExp::LastVertex(e)) && !BRep_Tool::Degenerated(e) &&
                 BRepAdaptor_Curve(e).GetType() == GeomAbs_BSplineCurve && std::abs(a.Z() - 10) < 1e-9)
            out.push_back(i);  // the closed spline block's top edge
    }
    return out;
}

// A 10 box with the vertical edges the test takes rounded at r.
TopoDS_Shape box_rounded(bool (*taken)(const gp_Pnt&, const gp_Pnt&), double r) {
    TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    BRepFilletAPI_MakeFillet f(box);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(box, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(edges(i));
        gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(e)), b = BRep_Tool::Pnt(TopExp::LastVertex(e));
        if (taken(a, b)) f.Add(r, e);
    }
    return f.Shape();
}

// The vertical edge at (10, 0) rounded at 3: the top edges y = 0 and x = 10 and the arc
// between them form one open chain of 3.
TopoDS_Shape rounded_corner() {
    return box_rounded([](const gp_Pnt& a, const gp_Pnt& b) {
        return a.Distance(gp_Pnt(10, 0, 0)) + b.Distance(gp_Pnt(10, 0, 10)) < 1e-9;
    }, 3);
}

// Every vertical edge rounded at 2: the top edges form one chain of 8.
TopoDS_Shape rounded_box() {
    return box_rounded([](const gp_Pnt& a, const gp_Pnt& b) { return std::abs(a.Z() - b.Z()) > 1; }, 2);
}

// A cylinder of radius 5 and height 10.
TopoDS_Shape cylinder() { return BRepPrimAPI_MakeCylinder(5, 10).Shape(); }

// Its half on the side y >= 0: a plane and the cylinder meet along two lines.
TopoDS_Shape half_cylinder() {
    return BRepAlgoAPI_Common(cylinder(), BRepPrimAPI_MakeBox(gp_Pnt(-6, 0, -1), 12, 6, 12).Shape()).Shape();
}

// A cylinder of radius 10 cut aslant by the plane through (0, 0, 20) with normal
// (-0.3, -0.2, 1): their edge is a closed ellipse.
TopoDS_Shape aslant_cylinder() {
    TopoDS_Face f = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 20), gp_Dir(-0.3, -0.2, 1)), -50, 50, -50, 50).Face();
    TopoDS_Shape above = BRepPrimAPI_MakeHalfSpace(f, gp_Pnt(0, 0, 60)).Solid();
    return BRepAlgoAPI_Cut(BRepPrimAPI_MakeCylinder(10, 40).Shape(), above).Shape();
}

// It with every face and edge a B-spline.
TopoDS_Shape spline_aslant_cylinder() { return BRepBuilderAPI_NurbsConvert(aslant_cylinder()).Shape(); }

// Its half y >= 0: the half ellipse ends on the wall y = 0, inclined to it.
TopoDS_Shape half_aslant_cylinder() {
    return BRepAlgoAPI_Common(aslant_cylinder(), BRepPrimAPI_MakeBox(gp_Pnt(-20, 0, -1), 40, 20, 60).Shape()).Shape();
}

// It with every face and edge a B-spline.
TopoDS_Shape spline_half_aslant_cylinder() { return BRepBuilderAPI_NurbsConvert(half_aslant_cylinder()).Shape(); }

// A block elevated 10 from a profile with straight sides x = 10 and x = 0 from y = 0 to 6,
// its top the spline through the points from (10, 6) to (0, 6), starting and ending along the
// tangents given (none: free).
TopoDS_Shape spline_top_block(const std::vector<gp_Pnt>& points, const gp_Vec& start = gp_Vec(),
                              const gp_Vec& end = gp_Vec()) {
    Handle(TColgp_HArray1OfPnt) through = new TColgp_HArray1OfPnt(1, int(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) through->SetValue(int(i) + 1, points[i]);
    GeomAPI_Interpolate spline(through, Standard_False, 1e-9);
    if (start.Magnitude() > 0) spline.Load(start, end, Standard_False);
    spline.Perform();
    BRepBuilderAPI_MakeWire w;
    w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge());
    w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, 0), gp_Pnt(10, 6, 0)).Edge());
    w.Add(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(spline.Curve())).Edge());
    w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 6, 0), gp_Pnt(0, 0, 0)).Edge());
    return BRepBuilderAPI_Copy(
               BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w.Wire(), Standard_True).Face(), gp_Vec(0, 0, 10)).Shape())
        .Shape();
}

// Its top through (7, 8) and (3, 7.5).
TopoDS_Shape spline_block() { return spline_top_block({{10, 6, 0}, {7, 8, 0}, {3, 7.5, 0}, {0, 6, 0}}); }

// A block elevated 10 from a closed spline profile through six points round the origin.
TopoDS_Shape closed_spline_block() {
    const gp_Pnt through[] = {{8, 0, 0}, {5, 6, 0}, {-3, 7, 0}, {-8, 1, 0}, {-5, -6, 0}, {3, -7, 0}};
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, 6);
    for (int i = 0; i < 6; ++i) points->SetValue(i + 1, through[i]);
    GeomAPI_Interpolate spline(points, Standard_True, 1e-9);
    spline.Perform();
    TopoDS_Wire w = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(spline.Curve())).Edge()).Wire();
    return BRepBuilderAPI_Copy(
               BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w, Standard_True).Face(), gp_Vec(0, 0, 10)).Shape())
        .Shape();
}

// A block elevated 10 from a profile whose straight sides x = 10 and x = 0 run on tangent into
// its spline top from (10, 6) over (5, 11) to (0, 6): their top edges and the spline's one
// tangent chain.
TopoDS_Shape tangent_spline_block() {
    return spline_top_block({{10, 6, 0}, {8.6, 9.6, 0}, {5, 11, 0}, {1.4, 9.6, 0}, {0, 6, 0}}, gp_Vec(0, 1, 0),
                            gp_Vec(0, -1, 0));
}

// The tangent spline block's profile lofted through its copies 0, 5 and 10 up, the middle one
// scaled 1.05 about (5, 3, 5): its sides bulge between the bottom and the top.
TopoDS_Shape tangent_bulged_block() {
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, 5);
    const gp_Pnt through[] = {{10, 6, 0}, {8.6, 9.6, 0}, {5, 11, 0}, {1.4, 9.6, 0}, {0, 6, 0}};
    for (int i = 0; i < 5; ++i) points->SetValue(i + 1, through[i]);
    GeomAPI_Interpolate spline(points, Standard_False, 1e-9);
    spline.Load(gp_Vec(0, 1, 0), gp_Vec(0, -1, 0), Standard_False);
    spline.Perform();
    BRepOffsetAPI_ThruSections loft(Standard_True, Standard_False);
    for (double z : {0.0, 5.0, 10.0}) {
        gp_Trsf up;
        up.SetTranslation(gp_Vec(0, 0, z));
        if (z == 5) {
            gp_Trsf scale;
            scale.SetScale(gp_Pnt(5, 3, 5), 1.05);
            up = scale * up;
        }
        auto at = [&](double x, double y) { return gp_Pnt(x, y, 0).Transformed(up); };
        BRepBuilderAPI_MakeWire w;
        w.Add(BRepBuilderAPI_MakeEdge(at(0, 0), at(10, 0)).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(at(10, 0), at(10, 6)).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)::DownCast(spline.Curve()->Transformed(up))).Edge());
        w.Add(BRepBuilderAPI_MakeEdge(at(0, 6), at(0, 0)).Edge());
        loft.AddWire(w.Wire());
    }
    loft.Build();
    return BRepBuilderAPI_Copy(loft.Shape()).Shape();
}

// The tangent spline block with every face and edge a B-spline.
TopoDS_Shape tangent_nurbs_block() { return BRepBuilderAPI_NurbsConvert(tangent_spline_block()).Shape(); }

// The same block with its top the cubic Bezier curve from (10, 6) over (10, 10) and (0, 10) to
// (0, 6), tangent to the sides.
TopoDS_Shape tangent_bezier_block() {
    TColgp_Array1OfPnt poles(1, 4);
    poles(1) = gp_Pnt(10, 6, 0);
    poles(2) = gp_Pnt(10, 10, 0);
    poles(3) = gp_Pnt(0, 10, 0);
    poles(4) = gp_Pnt(0, 6, 0);
    BRepBuilderAPI_MakeWire w;
    w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(10, 0, 0)).Edge());
    w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, 0), gp_Pnt(10, 6, 0)).Edge());
    w.Add(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(new Geom_BezierCurve(poles))).Edge());
    w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 6, 0), gp_Pnt(0, 0, 0)).Edge());
    return BRepBuilderAPI_Copy(
               BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w.Wire(), Standard_True).Face(), gp_Vec(0, 0, 10)).Shape())
        .Shape();
}

// A boss of radius 4 on a plate whose top is the plane through the origin with normal
// (0.2, -0.25, 1).
TopoDS_Shape boss() {
    TopoDS_Face f = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0.2, -0.25, 1)), -60, 60, -60, 60).Face();
    TopoDS_Shape above = BRepPrimAPI_MakeHalfSpace(f, gp_Pnt(0, 0, 100)).Solid();
    TopoDS_Shape plate = BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(gp_Pnt(-20, -20, -30), 40, 40, 50).Shape(), above).Shape();
    TopoDS_Shape post = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -15), gp::DZ()), 4, 35).Shape();
    return BRepAlgoAPI_Fuse(plate, post).Shape();
}

// Its half y >= 0: the concave half ellipse at the boss's foot ends on the wall y = 0.
TopoDS_Shape half_boss() {
    return BRepAlgoAPI_Common(boss(), BRepPrimAPI_MakeBox(gp_Pnt(-30, 0, -40), 60, 30, 80).Shape()).Shape();
}

// Its part inside the cylinder of radius 12.5 about the line x = 0, y = 12: the concave edge
// at the boss's foot ends on that curved wall.
TopoDS_Shape boss_in_wall() {
    return BRepAlgoAPI_Common(boss(), BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 12, -80), gp::DZ()), 12.5, 160).Shape()).Shape();
}

// It with every face and edge a B-spline, the wall too.
TopoDS_Shape spline_boss_in_wall() { return BRepBuilderAPI_NurbsConvert(boss_in_wall()).Shape(); }

// The boss's part inside the cylinder of radius 10.4 about the line through (0, 10, 0) along
// (0.3, -0.2, 1), every face and edge made a B-spline: the wall leans so that the boss's face
// ends at its seam above the edge's end, the face beyond the seam going on up.
TopoDS_Shape spline_boss_in_leaning_wall() {
    gp_Ax1 axis(gp_Pnt(0, 10, 0), gp_Dir(0.3, -0.2, 1));
    gp_Pnt from = axis.Location().Translated(-80 * gp_Vec(axis.Direction()));
    TopoDS_Shape wall = BRepPrimAPI_MakeCylinder(gp_Ax2(from, axis.Direction()), 10.4, 160).Shape();
    return BRepBuilderAPI_NurbsConvert(BRepAlgoAPI_Common(boss(), wall).Shape()).Shape();
}

// A drum of radius 8 cut aslant at both ends: two closed ellipses.
TopoDS_Shape drum() {
    TopoDS_Shape c = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -20), gp::DZ()), 8, 80).Shape();
    TopoDS_Face up = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 35), gp_Dir(-0.2, 0.3, 1)), -60, 60, -60, 60).Face();
    TopoDS_Face down = BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 5), gp_Dir(0.25, 0.1, -1)), -60, 60, -60, 60).Face();
    c = BRepAlgoAPI_Cut(c, BRepPrimAPI_MakeHalfSpace(up, gp_Pnt(0, 0, 100)).Solid()).Shape();
    return BRepAlgoAPI_Cut(c, BRepPrimAPI_MakeHalfSpace(down, gp_Pnt(0, 0, -100)).Solid()).Shape();
}

enum class Kind {
    law, ellipse, two_sided, alone, stepped, fixed_width, mixed, alone_law, with_others, two_constant, mixed_width,
    runs_apart, between_rounds, conic_beside, law_apart, alone_beside, turned, chain_conic, curved_conic_beside, turning,
    pair_fill, chain_chamfer, chain_conics, chain_changing, chain_turning, chain_box_turning, chain_box_runs,
    chain_box_runs_round
};

struct Case {
    TopoDS_Shape (*make)();
    int which;
    double r0, r1;
    int edges;
    Kind kind = Kind::law;
    double removed = 0;  // the volume the blends remove, where known in closed form
    bool apart = false;  // blends apart from each other, fixed by their list
    bool fill = false;   // the blends add to the body (removed is then what they add)
    bool spans = false;  // volumes by Gauss-Kronrod over the surfaces' spans
    int arg = -1;        // the row's own number, else its place among the rows without one
};

constexpr double quarter = 1 - M_PI / 4;

TopoDS_Shape box() { return BRepPrimAPI_MakeBox(10, 20, 30).Shape(); }

// A ball of radius 10 cut by the plane z = 5; a dome of radius 8 about (0, 0, -4) on a plate
// 5 thick under z = 0; a cone of base radius 8 and apex at height 19.2 (its top 4 under the
// apex) cut by the plane through (0, 0, 6) square to (0.3, 0.1, 1).
TopoDS_Shape ball_cut_by_plane() {
    return BRepAlgoAPI_Common(BRepPrimAPI_MakeSphere(10).Shape(), BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -30), 60, 60, 35).Shape())
        .Shape();
}

TopoDS_Shape dome_on_plate() {
    return BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(gp_Pnt(-20, -20, -5), 40, 40, 5).Shape(),
                            BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, -4), 8).Shape())
        .Shape();
}

// A pipe of radius 5 along x and a branch of radius 3 up z from the origin, united.
TopoDS_Shape branch_on_pipe() {
    return BRepAlgoAPI_Fuse(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-20, 0, 0), gp::DX()), 5, 40).Shape(),
                            BRepPrimAPI_MakeCylinder(gp_Ax2(gp::Origin(), gp::DZ()), 3, 10).Shape())
        .Shape();
}

// The same, the branch made a B-spline first (a free-form face of the same shape).
TopoDS_Shape spline_branch_on_pipe() {
    return BRepAlgoAPI_Fuse(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-20, 0, 0), gp::DX()), 5, 40).Shape(),
                            BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeCylinder(gp_Ax2(gp::Origin(), gp::DZ()), 3, 10).Shape())
                                .Shape())
        .Shape();
}

// Its half y >= 0: the foot one open edge between the free-form branch and the pipe, ending
// on that wall.
TopoDS_Shape half_spline_branch_on_pipe() {
    return BRepAlgoAPI_Common(spline_branch_on_pipe(), BRepPrimAPI_MakeBox(gp_Pnt(-50, 0, -50), 100, 50, 100).Shape())
        .Shape();
}

// The same half, the branch a prism over its circle made a B-spline: its side a surface of
// linear extrusion, as the side of a profile elevated.
TopoDS_Shape half_swept_branch_on_pipe() {
    Handle(Geom_Curve) c = GeomConvert::CurveToBSplineCurve(
        new Geom_TrimmedCurve(new Geom_Circle(gp_Ax2(gp::Origin(), gp::DZ()), 3), 0, 2 * M_PI));
    TopoDS_Wire w = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(c).Edge()).Wire();
    TopoDS_Shape branch = BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(w, Standard_True).Face(), gp_Vec(0, 0, 10)).Shape();
    TopoDS_Shape tee =
        BRepAlgoAPI_Fuse(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-20, 0, 0), gp::DX()), 5, 40).Shape(), branch).Shape();
    return BRepAlgoAPI_Common(tee, BRepPrimAPI_MakeBox(gp_Pnt(-50, 0, -50), 100, 50, 100).Shape()).Shape();
}

TopoDS_Shape cone_cut_aslant() {
    const double apex = 19.2, height = apex - 1e-3 * apex - 4;
    TopoDS_Shape cone = BRepPrimAPI_MakeCone(gp_Ax2(gp::Origin(), gp::DZ()), 8, 8 * (1 - height / apex), height).Shape();
    gp_Pln cut(gp_Pnt(0, 0, 6), gp_Dir(0.3, 0.1, 1));
    return BRepAlgoAPI_Common(cone, BRepPrimAPI_MakeHalfSpace(BRepBuilderAPI_MakeFace(cut).Face(), gp_Pnt(0, 0, 0.5)).Solid())
        .Shape();
}

// A floor slab 20 square under y = 0 with a wall 4 high on it, from the arc of the ellipse
// x = 10.6 sin t, z = 10 + 40 cos t over z in [0, 20] out to x = 20.
TopoDS_Shape elliptic_step() {
    Handle(Geom_Ellipse) e = new Geom_Ellipse(gp_Ax2(gp_Pnt(0, 0, 10), gp::DY(), gp::DZ()), 40, 10.6);
    Handle(Geom_Curve) profile = new Geom_TrimmedCurve(e, std::acos(0.25), std::acos(-0.25));
    gp_Pnt a = profile->Value(profile->LastParameter()), b = profile->Value(profile->FirstParameter());
    TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(profile).Edge(),
                                               BRepBuilderAPI_MakeEdge(b, gp_Pnt(20, 0, 20)).Edge(),
                                               BRepBuilderAPI_MakeEdge(gp_Pnt(20, 0, 20), gp_Pnt(20, 0, 0)).Edge(),
                                               BRepBuilderAPI_MakeEdge(gp_Pnt(20, 0, 0), a).Edge())
                           .Wire();
    TopoDS_Shape wall =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(wire, Standard_True).Face(), gp_Vec(0, 4, 0)).Shape();
    BRepAlgoAPI_Fuse fuse(BRepPrimAPI_MakeBox(gp_Pnt(0, -10, 0), gp_Pnt(20, 0, 20)).Shape(), wall);
    fuse.SimplifyResult();
    return BRepBuilderAPI_Copy(fuse.Shape()).Shape();
}

// The elliptic step closed at both ends by blocks as high as the wall, 10 long: a pocket.
TopoDS_Shape elliptic_pocket() {
    TopoDS_Shape ends = BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(gp_Pnt(0, -10, -10), gp_Pnt(20, 4, 0)).Shape(),
                                         BRepPrimAPI_MakeBox(gp_Pnt(0, -10, 20), gp_Pnt(20, 4, 30)).Shape())
                            .Shape();
    BRepAlgoAPI_Fuse fuse(elliptic_step(), ends);
    fuse.SimplifyResult();
    return BRepBuilderAPI_Copy(fuse.Shape()).Shape();
}

// A plate 30 in radius from z = -10 to 2, a blind bore 7.5 in radius down to its floor at z = 0.
TopoDS_Shape blind_bore() {
    const std::pair<double, double> corners[] = {{0, -10}, {30, -10}, {30, 2}, {7.5, 2}, {7.5, 0}, {0, 0}};
    BRepBuilderAPI_MakePolygon poly;
    for (auto [x, z] : corners) poly.Add(gp_Pnt(x, 0, z));
    poly.Close();
    TopoDS_Face section = BRepBuilderAPI_MakeFace(poly.Wire(), Standard_True).Face();
    return BRepBuilderAPI_Copy(BRepPrimAPI_MakeRevol(section, gp::OZ(), 2 * M_PI).Shape()).Shape();
}

// The prism from z = `from` up by `height` over the periodic B-spline through 36 points of the
// lobed curve of radius 13 + 0.8 cos 3t about z.
TopoDS_Shape lobed_prism(double from, double height) {
    const int m = 36;
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, m);
    for (int i = 0; i < m; ++i) {
        double t = 2 * M_PI * i / m, rho = 13 + 0.8 * std::cos(3 * t);
        points->SetValue(i + 1, gp_Pnt(rho * std::cos(t), rho * std::sin(t), from));
    }
    GeomAPI_Interpolate fit(points, Standard_True, 1e-9);
    fit.Perform();
    TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(fit.Curve()).Edge()).Wire();
    return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(wire, Standard_True).Face(), gp_Vec(0, 0, height)).Shape();
}

// The lobed prism from z = -5 up to its top edge at z = 4 on the plate 60 square under z = 0.
TopoDS_Shape lobed_boss() {
    TopoDS_Shape boss = lobed_prism(-5, 9);
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 0)).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(plate, boss).Shape()).Shape();
}

// The same boss on the plate made B-splines all over, its top face a flat B-spline surface.
TopoDS_Shape lobed_boss_on_free_form() {
    TopoDS_Shape boss = lobed_prism(-5, 9);
    TopoDS_Shape plate =
        BRepBuilderAPI_NurbsConvert(BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 0)).Shape()).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(plate, boss).Shape()).Shape();
}

// The lobed boss standing on a hill, the cone z = -4 - rho / 5 about z out to rho = 30 over
// z = -10, from z = -9 up to its top edge at z = -4.6, 2 over the hill at rho = 13.
TopoDS_Shape lobed_boss_on_hill() {
    TopoDS_Shape boss = lobed_prism(-9, 4.4);
    TopoDS_Shape hill = BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, -10), gp::DZ()), 30, 10, 4).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(hill, boss).Shape()).Shape();
}

// The lobed boss taller, cut down to z = 4 by a block: its top edge the Boolean's section, a
// closed B-spline that is not periodic.
TopoDS_Shape lobed_cut_boss() {
    TopoDS_Shape boss = lobed_prism(-5, 14);
    boss = BRepAlgoAPI_Cut(boss, BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, 4), gp_Pnt(30, 30, 20)).Shape()).Shape();
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 0)).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(plate, boss).Shape()).Shape();
}

// The same cut by a block whose bottom is the plane through (0, 0, 4) with normal (0.04, -0.03, 1),
// aslant to the boss: its top edge the Boolean's section along no iso line of the wall.
TopoDS_Shape lobed_cut_boss_aslant() {
    TopoDS_Shape boss = lobed_prism(-5, 14);
    const gp_Dir top(0.04, -0.03, 1);
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 4), gp::DZ().Crossed(top)), gp::DZ().Angle(top));
    TopoDS_Shape block =
        BRepBuilderAPI_Transform(BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, 4), gp_Pnt(30, 30, 20)).Shape(), turn).Shape();
    boss = BRepAlgoAPI_Cut(boss, block).Shape();
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 0)).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(plate, boss).Shape()).Shape();
}

// The same cut by a drum of radius 200 about the line y = 0, z = 204: its top edge the
// Boolean's section by the drum, along no iso line of the wall and on no plane.
TopoDS_Shape lobed_cut_boss_by_drum() {
    TopoDS_Shape boss = lobed_prism(-5, 14);
    boss = BRepAlgoAPI_Cut(boss, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-30, 0, 204), gp::DX()), 200, 60).Shape()).Shape();
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 0)).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(plate, boss).Shape()).Shape();
}

// The spline through points of the dome z = -x^2 / 120 for x over [-45, 45] in the plane
// y = 0, and its parameter over x, its x rising along it.
Handle(Geom_Curve) dome_spline() {
    const int m = 37;
    Handle(TColgp_HArray1OfPnt) points = new TColgp_HArray1OfPnt(1, m);
    for (int i = 0; i < m; ++i) {
        const double x = -45 + 2.5 * i;
        points->SetValue(i + 1, gp_Pnt(x, 0, -x * x / 120));
    }
    GeomAPI_Interpolate fit(points, Standard_False, 1e-9);
    fit.Perform();
    return Handle(Geom_Curve)(fit.Curve());
}

double over_x(const Handle(Geom_Curve)& c, double x) {
    double lo = c->FirstParameter(), hi = c->LastParameter();
    for (int i = 0; i < 80; ++i) {
        const double mid = 0.5 * (lo + hi);
        (c->Value(mid).X() < x ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// 2 over the floor's highest point under the lobed boss's top edge, the floor's height at a point
// of its outline given.
double over_floor_under_lobes(const std::function<double(const gp_Pnt&)>& floor) {
    TopoDS_Shape prism = lobed_prism(0, 1);
    double high = -1e300;
    for (TopExp_Explorer x(prism, TopAbs_EDGE); x.More(); x.Next()) {
        double u0, u1;
        Handle(Geom_Curve) c = BRep_Tool::Curve(TopoDS::Edge(x.Current()), u0, u1);
        if (c.IsNull() || std::abs(c->Value(u0).Z()) > 1e-9 || !c->IsPeriodic()) continue;
        for (int k = 0; k < 360; ++k) high = std::max(high, floor(c->Value(u0 + (u1 - u0) * k / 360)));
        break;
    }
    return high + 2;
}

// The lobed boss's top edge on the dome: 2 over the dome's highest point under it.
double dome_boss_top() {
    static const double top = over_floor_under_lobes([](const gp_Pnt& p) {
        static const Handle(Geom_Curve) dome = dome_spline();
        return dome->Value(over_x(dome, std::hypot(p.X(), p.Y()))).Z();
    });
    return top;
}

// The lobed boss standing on a dome of revolution about z, the dome spline's turn out to
// rho = 30 over z = -10, from z = -9 up to its top edge.
TopoDS_Shape lobed_boss_on_dome() {
    const Handle(Geom_Curve) dome = dome_spline();
    const double a = over_x(dome, 0), b = over_x(dome, 30);
    const gp_Pnt e0 = dome->Value(a), e1 = dome->Value(b);
    BRepBuilderAPI_MakeWire wire(BRepBuilderAPI_MakeEdge(dome, a, b).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(e1, gp_Pnt(e1.X(), 0, -10)).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(e1.X(), 0, -10), gp_Pnt(e0.X(), 0, -10)).Edge());
    wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(e0.X(), 0, -10), e0).Edge());
    TopoDS_Face section = BRepBuilderAPI_MakeFace(wire.Wire(), Standard_True).Face();
    TopoDS_Shape floor = BRepPrimAPI_MakeRevol(section, gp_Ax1(gp::Origin(), gp::DZ()), 2 * M_PI).Shape();
    TopoDS_Shape boss = lobed_prism(-9, dome_boss_top() + 9);
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(floor, boss).Shape()).Shape();
}

// The lobed boss's top edge on the sphere of radius 100 about (0, 0, -100): 2 over the
// sphere's highest point under it.
double sphere_boss_top() {
    static const double top = over_floor_under_lobes(
        [](const gp_Pnt& p) { return std::sqrt(1e4 - p.X() * p.X() - p.Y() * p.Y()) - 100; });
    return top;
}

// The lobed boss standing on the sphere of radius 100 about (0, 0, -100), its cap in the box
// 60 square from z = -10 up (the sphere's poles and seam away from it), from z = -9 up to its
// top edge.
TopoDS_Shape lobed_boss_on_sphere() {
    TopoDS_Shape ball = BRepPrimAPI_MakeSphere(gp_Ax2(gp_Pnt(0, 0, -100), gp::DY(), -gp::DZ()), 100).Shape();
    TopoDS_Shape floor =
        BRepAlgoAPI_Common(BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 10)).Shape(), ball).Shape();
    TopoDS_Shape boss = lobed_prism(-9, sphere_boss_top() + 9);
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(floor, boss).Shape()).Shape();
}

// The lobed boss standing on a drum of radius 80 about y, 60 long, from z = 65 up to its top
// edge at z = 82, 2 over the drum's top.
TopoDS_Shape lobed_boss_on_drum() {
    TopoDS_Shape boss = lobed_prism(65, 17);
    // The drum's seam at its bottom, away from the boss.
    TopoDS_Shape drum = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, -30, 0), gp::DY(), -gp::DZ()), 80, 60).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(drum, boss).Shape()).Shape();
}

// A boss of radius 10 about z, its top edge at z = 4, on a floor through the origin tilted
// about y by 0.08 (z = 0.08 x), the plate 60 square under it.
TopoDS_Shape boss_on_tilted_floor() {
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 10)).Shape();
    TopoDS_Shape above = BRepPrimAPI_MakeHalfSpace(
                             BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp_Dir(-0.08, 0, 1))).Face(), gp_Pnt(0, 0, 5))
                             .Solid();
    TopoDS_Shape boss = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -5), gp::DZ()), 10, 9).Shape();
    return BRepBuilderAPI_Copy(BRepAlgoAPI_Fuse(BRepAlgoAPI_Cut(plate, above).Shape(), boss).Shape()).Shape();
}

// The same boss on a floor tilted by 0.04, made of two halves either side of y = 0: its top
// edge two half circles.
TopoDS_Shape halved_boss_on_tilted_floor() {
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(-30, -30, -10), gp_Pnt(30, 30, 10)).Shape();
    TopoDS_Shape above = BRepPrimAPI_MakeHalfSpace(
                             BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp_Dir(-0.04, 0, 1))).Face(), gp_Pnt(0, 0, 5))
                             .Solid();
    TopoDS_Shape base = BRepAlgoAPI_Cut(plate, above).Shape();
    for (double turn : {0.0, M_PI}) {
        gp_Ax2 frame(gp_Pnt(0, 0, -5), gp::DZ());
        frame.Rotate(gp::OZ(), turn);
        base = BRepAlgoAPI_Fuse(base, BRepPrimAPI_MakeCylinder(frame, 10, 9, M_PI).Shape()).Shape();
    }
    return BRepBuilderAPI_Copy(base).Shape();
}

// Rounds of radius r on a box's edges take quarter r^2 of each edge's length less the balls at
// its rounded ends, and r^3 (1 - pi/6) at each corner where three rounds meet in a ball.
const Case cases[] = {
    {box, 0, 1, 1, 12, Kind::law, quarter * (240 - 12 * 2) + 8 * (1 - M_PI / 6)},
    {rounded_corner, 5, 1, 2, 3},
    {box, 1, 1.5, 1.5, 3, Kind::law, quarter * 2.25 * (60 - 3 * 1.5) + 1.5 * 1.5 * 1.5 * (1 - M_PI / 6)},
    {box, 3, 3, 1.5, 1, Kind::ellipse},    // set-backs 3 and 1.5; the kernel's round 3
    {box, 3, 1, 3, 1, Kind::two_sided},    // 1 to 3 and 3 to 1; the kernel's round 1 to 3
    {rounded_box, 4, 1, 1, 1, Kind::alone},  // the kernel rounds the whole chain
    {rounded_box, 2, 1, 0.6, 8, Kind::stepped},  // lines 1, arcs 0.6; the kernel's 1 all round
    {rounded_corner, 5, 2, 2, 3, Kind::fixed_width},  // a chord of 2; the kernel's round of sqrt 2
    {cylinder, 6, 2, 1, 1, Kind::ellipse},  // set-backs 2 and 1 on the circle; the kernel's round 2
    // The first line at 1, then 1 to 2 over the arc and the last line; the kernel's 1 to 2 over all.
    {rounded_corner, 5, 1, 2, 3, Kind::mixed},
    // The first line alone, 1 to 2; the kernel's 1 to 2 over the whole chain.
    {rounded_corner, 7, 1, 2, 1, Kind::alone_law, quarter * 7 * (1 + 2 + 4) / 3},
    // Set-backs 3 and 1.5 at the origin, a round 1 at (10, 20), a chamfer 1 at (10, 0); the kernel's
    // rounds 1 of the three.
    {box, 8, 1, 1, 3, Kind::with_others, quarter * (3 * 1.5 + 1) * 30 + 0.5 * 30},
    {half_cylinder, 9, 2, 1, 1, Kind::ellipse},  // set-backs 2 and 1 along the cylinder; the kernel's round 2
    // Set-backs 1 on the cylinder (the edge's first face) and 2 on the plane round the ellipse,
    // then 2.5 and 1; the removed volumes are the sections' areas carried round their
    // centroids (worked out in the tests), the kernel's rounds 1 and 2.5.
    {aslant_cylinder, 10, 1, 2, 1, Kind::ellipse, 26.1081457},
    {aslant_cylinder, 10, 2.5, 1, 1, Kind::two_constant, 33.1255148},
    // A chord of 2 on the first line, rounds 1 after it; the kernel's round of sqrt 2 all along.
    {rounded_corner, 5, 2, 1, 3, Kind::mixed_width},
    // The arc alone, 1 to 1.5; the kernel's 1 to 1.5 over the whole chain.
    {rounded_corner, 6, 1, 1.5, 1},
    // The arc alone, a chord of 2 (a radius of sqrt 2 taking its section at its centroid round the
    // axis); the kernel's round of sqrt 2 over the whole chain.
    {rounded_corner, 6, 2, 2, 1, Kind::fixed_width,
     quarter * 2 * M_PI / 2 * (3 - std::sqrt(2.0) * (10 - 3 * M_PI) / (12 - 3 * M_PI))},
    // The rounded box's line y = 0 and the arc after it 1 to 1.5, the opposite pair a chord of
    // 1.2 sqrt 2, the rest of the chain left; the kernel's round 1 of the whole chain.
    {rounded_box, 11, 1, 1.5, 4, Kind::runs_apart},
    // Its line y = 0 at 1, the arc after it 1 to 1.5, the line x = 10 at 1.5, the rest left; the
    // kernel's round 1 of the whole chain.
    {rounded_box, 12, 1, 1.5, 3, Kind::between_rounds},
    // Set-backs 2 and 1 on the edge at the origin, a round 1 of the top edge meeting it (their
    // overlap worked out in the tests); the kernel's rounds 2 of both.
    {box, 13, 2, 1, 2, Kind::conic_beside, 14.895379478},
    // The half ellipse's round, run past its ends and cut by the wall: set-backs 1 on the
    // cylinder (the edge's first face) and 2 on the plane, then 1 to 2 and 2 to 1 along it; the
    // drum's two ellipses in one call, 1 on the cylinder and 2 on the plane. The removed
    // volumes are the sections' parts inside the wall carried along the edge and the sections
    // carried round (worked out in the tests); the kernel's rounds 1, 1 to 2 and 1.
    {half_aslant_cylinder, 14, 1, 2, 1, Kind::ellipse, 13.5475773},
    {half_aslant_cylinder, 14, 1, 2, 1, Kind::two_sided, 14.8371482},
    {drum, 10, 1, 2, 2, Kind::ellipse, 41.1736298, true},
    // The half boss's foot filled, its ends in the wall: set-backs 2 on the boss and 1 on the
    // plate; the kernel's round 2.
    {half_boss, 14, 2, 1, 1, Kind::ellipse, 6.07202919, false, true},
    // One radius 0.8 to 1.5 over the rounded box's top lines y = 0, x = 10 and y = 10 taken
    // together (18 long), the arcs and the line x = 0 left; the kernel's 0.8 to 1.5 over the
    // whole chain.
    {rounded_box, 17, 0.8, 1.5, 3, Kind::law_apart, quarter * 18 * (0.8 * 0.8 + 0.8 * 1.5 + 1.5 * 1.5) / 3, true},
    // The rounded corner's first top line alone, a round 1.2 stopping at its smooth vertex, and a
    // round 0.8 of the vertical edge at the origin meeting it there (their overlap worked out in
    // the tests); the kernel's rounds 1.2 of the whole top chain and of that edge.
    {rounded_corner, 16, 1.2, 0.8, 2, Kind::alone_beside, 3.448608006, true},
    // Set-backs 3 and 1.5 at the origin, the section turned 0.4 about its centre (its area
    // worked out in the tests); the kernel's round 3.
    {box, 3, 3, 1.5, 1, Kind::turned, 7.9552937545},
    // The spline block's edge between the side x = 10 (its first face) and the spline side:
    // set-backs 1.5 and 0.8 (the section worked out in the tests); the kernel's round 1.5.
    {spline_block, 15, 1.5, 0.8, 1, Kind::ellipse, 1.2451170},
    // The rounded corner's top chain: set-backs 1.5 and 1 on the line y = 0, a round 1 of the arc
    // and the line x = 10, stepping in the plane x = 7 (the round's section carried round the
    // corner's axis at its centroid); the kernel's round 1.5 of the whole chain.
    {rounded_corner, 5, 1.5, 1, 3, Kind::chain_conic,
     quarter * (1.5 * 7 + 7 + M_PI / 2 * (3 - (10 - 3 * M_PI) / (12 - 3 * M_PI))), true},
    // The half cylinder's top half circle, set-backs 1 on the top and 1.5 down the side, and a
    // round 0.8 of the wall's top edge meeting it at both ends (against the solid built directly
    // in the tests); the kernel's rounds 1 of both.
    {half_cylinder, 18, 1, 1.5, 2, Kind::curved_conic_beside, 6.0433546517, true},
    // Set-backs 2 and 1 at the origin, the section turned 0.2 at the edge's start to 0.5 at its
    // end (the sections' areas summed along it in the tests); the kernel's round 2.
    {box, 3, 2, 1, 1, Kind::turning, 4.2201726755},
    // A ball of radius 5 on the floor against the elliptic wall's top edge, the material under it
    // filled (worked out over a grid in the tests); the kernel's nearest, a round 3 of the wall's
    // foot.
    {elliptic_step, 19, 5, 3, 1, Kind::pair_fill, 98.6246, false, true},
    // The rounded box's closed top chain but its line y = 0, a round 1 stopping in the planes
    // x = 2 and x = 8 (its section carried round the arcs' axes at its centroid); the kernel's
    // round 1 of the whole chain.
    {rounded_box, 40, 1, 1, 7, Kind::law, quarter * (18 + 2 * M_PI * (2 - (10 - 3 * M_PI) / (12 - 3 * M_PI))), true},
    // The rounded corner's top chain: a chamfer 1 of the line y = 0, a round 1 of the arc and the
    // line x = 10, stepping in the plane x = 7; the kernel's round 1 of the whole chain.
    {rounded_corner, 5, 1, 1, 3, Kind::chain_chamfer,
     0.5 * 7 + quarter * (7 + M_PI / 2 * (3 - (10 - 3 * M_PI) / (12 - 3 * M_PI))), true},
    // The rounded corner's top chain: set-backs 1 and 0.5 on both lines, each made on its own, a
    // round 1 of the arc between, stepping in the planes x = 7 and y = 3; the kernel's round 1
    // of the whole chain.
    {rounded_corner, 5, 1, 0.5, 3, Kind::chain_conics,
     quarter * (2 * 0.5 * 7 + M_PI / 2 * (3 - (10 - 3 * M_PI) / (12 - 3 * M_PI))), true},
    // The spline block's top edge along the spline, ending on the sides x = 10 and x = 0:
    // set-backs 0.8 down the spline side (the edge's first face) and 1.5 on the top, run on
    // straight past the ends and cut by the sides (the bands taken away at each depth summed in
    // the tests); the kernel's round 0.8.
    {spline_block, 41, 0.8, 1.5, 1, Kind::ellipse, 2.9194728},
    // The same edge, set-backs 0.8 to 1.5 down the spline side and 1.5 to 0.8 on the top from
    // the edge's start to its end (the bands of each depth summed in the tests); the
    // kernel's round 0.8 to 1.5.
    {spline_block, 41, 0.8, 1.5, 1, Kind::two_sided, 3.1050276},
    // A ball of radius 5 on the blind bore's floor against its top edge, its centre running round
    // a circle 3.5 in radius, the material under it filled (the section's rectangle less the
    // ball's disc turned, worked out over a grid in the tests); the kernel's nearest, a round 1.5
    // of the bore's foot.
    {blind_bore, 50, 5, 1.5, 1, Kind::pair_fill, 99.0491859, false, true},
    // The rounded box's closed top chain, lines and arcs, set-backs 1 on the top (the side of
    // the first edge's first face, kept along the chain) and 0.5 down the sides, each edge made
    // on its own and the pieces meeting edge to edge (the arcs' section carried round their
    // axes at its centroid); the kernel's round 1 of the whole chain.
    {rounded_box, 2, 1, 0.5, 8, Kind::ellipse,
     quarter * 0.5 * (24 + 2 * M_PI * (2 - 0.5 * (10 - 3 * M_PI) / (12 - 3 * M_PI))), true},
    // The boss's foot inside the curved wall filled, run past its ends and ended in the wall's
    // surface: set-backs 2 on the boss and 1 on the plate (the sections' parts inside the wall
    // carried along the edge in the tests); the kernel's round 2.
    {boss_in_wall, 42, 2, 1, 1, Kind::ellipse, 5.86541906, false, true},
    // The elliptic step's ball in a pocket, stopping where it meets the end blocks' top edges,
    // the material under it filled up to there (worked out over a grid in the tests); the
    // kernel's nearest, a round 3 of the wall's foot.
    {elliptic_pocket, 19, 5, 3, 1, Kind::pair_fill, 51.5954, false, true},
    // The aslant cylinder with every face and edge a B-spline: set-backs 1 on the cylinder (the
    // edge's first face) and 2 on the plane round the ellipse, as for the exact faces; the
    // kernel's round 1 of the same edge.
    {spline_aslant_cylinder, 52, 1, 2, 1, Kind::ellipse, 26.1081457},
    // The half aslant cylinder with every face and edge a B-spline: set-backs 1 on the cylinder
    // (the edge's first face) and 2 on the plane, the round run past the ends on the faces'
    // surfaces carried on and cut by the wall, as for the exact faces; the kernel's round 1 of
    // the same edge.
    {spline_half_aslant_cylinder, 53, 1, 2, 1, Kind::ellipse, 13.5475773},
    // The tangent spline block's top chain, line, spline, line: set-backs 1.4 down the sides (the
    // first edge's first face, kept along the chain) and 0.9 on the top, the spline's round
    // stopping in the section planes at its vertices and meeting the lines' there (the
    // sections' area, less the curvature times their first moment, integrated along the chain
    // in the tests); the kernel's round 1.4 of the whole chain.
    {tangent_spline_block, 54, 1.4, 0.9, 3, Kind::ellipse, 7.3575057, false, false, true},
    // The spline block's top edge along the spline: set-backs 0.8 down the spline side (the
    // edge's first face) and 1.5 on the top, the section turned 0.2 at the edge's start to 0.5 at
    // its end, run on straight past the ends at their end values and cut by the sides (the bands
    // taken away at each depth summed in the tests); the kernel's round 0.8.
    {spline_block, 41, 0.8, 1.5, 1, Kind::turning, 7.2096957},
    // The half aslant cylinder's half ellipse, set-backs 1 on the cylinder (the edge's first
    // face) and 2 on the plane, the section turned 0.2 at the edge's start to 0.5 at its end,
    // run past the ends and cut by the wall (the turned sections' parts inside the wall carried
    // along the edge in the tests); the kernel's round 1 of the same edge.
    {half_aslant_cylinder, 14, 1, 2, 1, Kind::turning, 35.8306828},
    // A ball of radius 5 on the plate against the lobed boss's top edge, once round, the
    // material under it filled (the section's rectangle less the ball's disc carried along the
    // wall, worked out in the tests); the kernel's round 1.5 of the same edge.
    {lobed_boss, 60, 5, 1.5, 1, Kind::pair_fill, 440.2745, false, true, true},
    // The ball of 5 from the boss's top edge to the tilted floor, stopping either side where it
    // rests on the boss's side, the material under it filled between the stops (worked out over
    // a grid in the tests); the kernel's nearest, a round 3 of the boss's foot.
    {boss_on_tilted_floor, 62, 5, 3, 1, Kind::pair_fill, 270.6470224, false, true},
    // The tangent spline block's top chain, line, spline, line, in one elliptic law from (10, 0):
    // set-backs 1.4 to 0.8 down the sides (the first edge's first face) and 0.8 to 1.4 on the
    // top over the chain's length, each edge taking its part, the spline's round meeting the
    // lines' in the section planes (the sections integrated along the chain in the tests); the
    // kernel's round 1.4 to 0.8 of the whole chain.
    {tangent_spline_block, 70, 1.4, 0.8, 3, Kind::chain_changing, 6.85143323, false, false, true, 52},
    // The same chain in one turned elliptic law from (10, 0): set-backs 0.9 down the sides and
    // 1.2 on the top, the section turned 0.1 to 0.4 over the chain's length, each edge taking its
    // part, the lines' rounds stopping in the section planes (the turned sections integrated
    // along the chain in the tests); the kernel's round 0.9 of the whole chain.
    {tangent_spline_block, 80, 0.9, 1.2, 3, Kind::chain_turning, 8.54523388, false, false, true, 57},
    // The rounded box's top line y = 0, the arc after it and the line x = 10, an open run of its
    // closed chain, in one turned elliptic law from (2, 0): set-backs 1.2 on the top (the first
    // face) and 0.9 down the sides and the corner's cylinder, the section turned 0.1 to 0.4 over
    // the run's length, each edge taking its part, capped at the run's ends (the turned sections
    // integrated along the run in the tests); the kernel's variable round of the whole chain,
    // 1.2 falling to 0.9 halfway round and back.
    {rounded_box, 82, 1.2, 0.9, 3, Kind::chain_box_turning, 2.48536234, false, false, true, 58},
    // The rounded box's top line y = 0 and the arc after it, and the opposite line and arc: two
    // runs apart of its closed chain in one turned elliptic law from (2, 0), set-backs 1.2 on the
    // top (the first face) and 0.9 down the sides and the corners' cylinders, the section turned
    // 0.1 to 0.4 over the runs' lengths one after the other, each edge taking its part, each run
    // capped at its ends (the turned sections integrated along the edges in the tests); the
    // kernel's variable round of the whole chain, 1.2 falling to 0.9 halfway round and back.
    {rounded_box, 102, 1.2, 0.9, 4, Kind::chain_box_runs, 2.96382526, true, false, true, 67},
    // Those two runs in that law, and the line x = 10 between them rounded 0.5 by the kernel,
    // stopping with the first run in the section plane at their shared vertex, the step capped:
    // the runs' volume and the round's quarter section along the line, 6 (1 - pi / 4) 0.25. The
    // kernel's variable round of the whole chain as for the runs.
    {rounded_box, 108, 1.2, 0.9, 5, Kind::chain_box_runs_round, 3.285728015, true, false, true, 72},
    // The tangent block with its Bezier top: its chain, line, Bezier edge, line, as the spline's
    // (set-backs 1.4 down the sides, 0.9 on the top; the sections integrated along the chain in
    // the tests); the kernel's round 1.4 of the whole chain.
    {tangent_bezier_block, 54, 1.4, 0.9, 3, Kind::ellipse, 6.5565431, false, false, true, 51},
    // The tangent spline block made B-splines all over: its chain, line, spline, line, as the
    // exact block's (set-backs 1.4 down the sides, 0.9 on the top; the lines straight B-splines
    // between flat ones, their rounds made as between planes); the kernel's round 1.4 of the
    // whole chain.
    {tangent_nurbs_block, 78, 1.4, 0.9, 3, Kind::ellipse, 7.3575057, false, false, true, 56},
    // The boss in the curved wall with every face and edge a B-spline: its foot filled, the round
    // run past the ends on the faces' surfaces carried on, cut by the wall's surface and capped
    // on it, set-backs 2 on the boss and 1 on the plate, as for the exact faces (the sections'
    // parts inside the wall carried along the edge in the tests); the kernel's round 2 of the
    // same edge.
    {spline_boss_in_wall, 64, 2, 1, 1, Kind::ellipse, 5.86541906, false, true, false, 49},
    // The boss in the leaning wall, every face a B-spline: its foot filled, set-backs 1.5 on the
    // boss and 1 on the plate, the contact on the boss running on across its seam to the face
    // beyond before the wall, the round cut by the wall's surface and capped on it (the
    // sections' parts inside the wall carried along the edge in the tests); the kernel's round
    // 1.5 of the same edge.
    {spline_boss_in_leaning_wall, 86, 1.5, 1, 1, Kind::ellipse, 4.34722863, false, true, false, 60},
    // The ball of 5 from the halved boss's top edge at y < 0 to the floor, stopping where the
    // edge ends and the other half takes the ball on, the material under it filled between
    // there (half the whole edge's fill, worked out over a grid in the tests); the kernel's
    // nearest, a round 3 of the boss's foot.
    {halved_boss_on_tilted_floor, 74, 5, 3, 1, Kind::pair_fill, 169.9174642, false, true, false, 54},
    // A ball of radius 5 on the drum against the lobed boss's top edge, once round, the material
    // under it filled (summed over the path's normal planes in the tests); the kernel's round 1.5
    // of the same edge.
    {lobed_boss_on_drum, 76, 5, 1.5, 1, Kind::pair_fill, 243.8389618, false, true, true, 55},
    // The same ball on the hill against the lobed boss's top edge there, once round (the fill
    // summed over the path's normal planes in the tests); the kernel's round 1.5 of the edge.
    {lobed_boss_on_hill, 90, 5, 1.5, 1, Kind::pair_fill, 172.835591, false, true, true, 61},
    // The same ball against the cut lobed boss's top edge, the Boolean's section: the same fill
    // as the uncut boss's; the kernel's round 1.5 of the same edge.
    {lobed_cut_boss, 88, 5, 1.5, 1, Kind::pair_fill, 440.2745, false, true, true, 53},
    // The same ball against the top edge of the lobed boss cut aslant, the Boolean's section there
    // (the fill summed over the path's normal planes in the tests); the kernel's round 1.5 of the
    // same edge.
    {lobed_cut_boss_aslant, 96, 5, 1.5, 1, Kind::pair_fill, 434.0015351, false, true, true, 64},
    // The same ball against the lobed boss's top edge on the plate of B-spline faces: the same
    // fill as on the flat plate; the kernel's round 1.5 of the same edge.
    {lobed_boss_on_free_form, 92, 5, 1.5, 1, Kind::pair_fill, 440.2745, false, true, true, 62},
    // The same ball against the lobed boss's top edge on the dome of revolution, once round (the
    // fill summed over the path's normal planes in the tests); the kernel's round 1.5 of the edge.
    {lobed_boss_on_dome, 94, 5, 1.5, 1, Kind::pair_fill, 172.4866407, false, true, true, 63},
    // The same ball against the lobed boss's top edge on the sphere, once round (the fill summed
    // over the path's normal planes in the tests); the kernel's round 1.5 of the edge.
    {lobed_boss_on_sphere, 104, 5, 1.5, 1, Kind::pair_fill, 190.0684723, false, true, true, 68},
    // The closed spline block's top edge: set-backs 1.5 down the side (the edge's first face)
    // and 0.8 on the top, the section turned 0.4 all round (its area, less the curvature times
    // its first moment, carried round the spline in the tests); the kernel's round 1.5.
    {closed_spline_block, 66, 1.5, 0.8, 1, Kind::turned, 3.91142031, false, false, true, 50},
    // The bulged block's spline edge alone: set-backs 0.8 down the side (the edge's first face)
    // and 1.2 on the top, capped in the section planes at both its vertices, its contact running
    // on over the lines' sides near them (the body's own sections integrated along the spline in
    // the tests); the kernel's round 0.8 of the same edge.
    {tangent_bulged_block, 84, 0.8, 1.2, 1, Kind::ellipse, 2.9588044, false, false, true, 59},
    // The bulged block's whole top chain, the same set-backs: the spline's round capped first,
    // then each line's (its side swept along it, bulging up it) meeting it in the section plane
    // and run on to the bulging front face (the body's own sections square to the spline and to
    // the lines integrated in the tests); the kernel's round 0.8 of the same chain.
    {tangent_bulged_block, 98, 0.8, 1.2, 3, Kind::ellipse, 5.35186875, false, false, true, 65},
    // The same ball against the top edge of the lobed boss cut by a drum, the Boolean's section
    // there (the fill summed over the path's normal planes in the tests); the kernel's round 1.5
    // of the same edge.
    {lobed_cut_boss_by_drum, 109, 5, 1.5, 1, Kind::pair_fill, 453.8233375, false, true, true, 73},
    // The ball's circle cut by the plane: set-backs 1.5 down the sphere (the edge's first face)
    // and 1 on the plane, the section revolved (its area and centroid worked out in the
    // meridian plane in the tests); the kernel's round 1.5.
    {ball_cut_by_plane, 111, 1.5, 1, 1, Kind::ellipse, 12.885304, false, false, false, 74},
    // The dome's foot filled: set-backs 2 on the plate (the edge's first face) and 1 up the
    // dome; the kernel's round 2.
    {dome_on_plate, 112, 2, 1, 1, Kind::ellipse, 14.2303797, false, true, false, 75},
    // The cone's edge with the aslant plane: set-backs 1.5 on the cone (the edge's first face)
    // and 1 on the plane (the sections integrated round the edge in the tests); the kernel's
    // round 1.5.
    {cone_cut_aslant, 10, 1.5, 1, 1, Kind::ellipse, 9.17201256, false, false, false, 76},
    // The branch's foot, left by the kernel in two pieces split at the pipe's seam: set-backs
    // 1.2 on both faces all round, the pieces joined (the sections traced on both cylinders
    // and integrated round the foot in the tests); the kernel's round 1.2 of both pieces.
    {branch_on_pipe, 113, 1.2, 1.2, 2, Kind::ellipse, 5.58089584, false, true, false, 77},
    // The same foot with the branch free-form: both faces split along the contacts.
    {spline_branch_on_pipe, 114, 1.2, 1.2, 2, Kind::ellipse, 5.58089584, false, true, false, 78},
    // Half that foot, an open edge ending on the wall: the round run on past its ends along the
    // surfaces' intersection and cut by the wall, set-backs 1.5 on the pipe (the edge's first
    // face) and 1 up the branch, half the whole foot's fill (its sections traced on both
    // cylinders and integrated round the foot in the tests).
    {half_spline_branch_on_pipe, 115, 1.5, 1, 1, Kind::ellipse, 6.15019143 / 2, false, true, false, 79},
    // The same, the branch's side swept along its axis.
    {half_swept_branch_on_pipe, 116, 1.5, 1, 1, Kind::ellipse, 6.15019143 / 2, false, true, true, 80},
};

// A pair fill's floor, by a point of it, and the help point by the ball.
void pair_setting(const Case& c, gp_Pnt& floor, gp_Pnt& help) {
    floor = c.which == 50   ? gp_Pnt(2, 0, 0)
            : c.which == 60 || c.which == 88 || c.which == 92 || c.which == 96 || c.which == 109 ? gp_Pnt(25, 25, 0)
            : c.which == 76 ? gp_Pnt(0, 25, 80)
            : c.which == 90 ? gp_Pnt(0, 25, -9)
            : c.which == 94 ? gp_Pnt(0, 25, -625.0 / 120)
            : c.which == 104 ? gp_Pnt(0, 25, std::sqrt(1e4 - 625) - 100)
            : c.which == 62 ? gp_Pnt(20, 5, 1.6)
            : c.which == 74 ? gp_Pnt(20, 5, 0.8)
                            : gp_Pnt(3, 0, 10);
    help = c.which == 50   ? gp_Pnt(3.5, 0, -0.3)
           : c.which == 60 || c.which == 88 || c.which == 92 || c.which == 96 || c.which == 109
               ? gp_Pnt(13.8 + std::sqrt(24.0), 0, -0.3)
           : c.which == 76 ? gp_Pnt(18.7, 0, 82.9)
           : c.which == 90 ? gp_Pnt(18.37, 0, -2.58)
           : c.which == 94 ? gp_Pnt(18.2, 0, dome_boss_top() + 2.3)
           : c.which == 104 ? gp_Pnt(18.3, 0, sphere_boss_top() + 2.1)
           : c.which == 62 ? gp_Pnt(15, 0, 0.5)
           : c.which == 74 ? gp_Pnt(0, -15, 0.5)
                           : gp_Pnt(6, 1.5, 10);
}

// The kit's call that sets the case's blends on the list.
outcome set_case(const Case& c, ENTITY_LIST& list, const TopoDS_Shape& body) {
    switch (c.kind) {
    case Kind::ellipse:
    case Kind::turned:
    case Kind::turning: {
        double turn = c.kind == Kind::turned ? 0.4 : c.kind == Kind::turning ? 0.2 : 0;
        double end = c.kind == Kind::turning ? 0.5 : turn;
        var_radius* r = var_rad_rot_ellipse(c.r0, c.r1, c.r0, c.r1, turn, end, 1);
        outcome o = api_set_abh_blends(list, r, nullptr, nullptr, nullptr, nullptr, nullptr);
        delete r;
        return o;
    }
    case Kind::two_sided: {
        var_radius *r = var_rad_two_ends(c.r0, c.r1), *s = var_rad_two_ends(c.r1, c.r0);
        outcome o = api_set_abh_blends(list, r, s, nullptr, nullptr, nullptr, nullptr);
        delete r;
        delete s;
        return o;
    }
    case Kind::two_constant: {
        var_radius *r = var_rad_two_ends(c.r0, c.r0), *s = var_rad_two_ends(c.r1, c.r1);
        outcome o = api_set_abh_blends(list, r, s, nullptr, nullptr, nullptr, nullptr);
        delete r;
        delete s;
        return o;
    }
    case Kind::stepped:
        for (int i = 0; i < list.count(); ++i) {
            ENTITY_LIST one;
            one.add(list[i]);
            bool line = BRepAdaptor_Curve(TopoDS::Edge(kit::shape_of(list[i]))).GetType() == GeomAbs_Line;
            outcome o = api_set_const_rounds(one, line ? c.r0 : c.r1);
            if (!o.ok()) return o;
        }
        return outcome(0);
    case Kind::fixed_width: {
        var_radius* r = var_rad_fixed_width(c.r0);
        outcome o = api_set_abh_blends(list, r, nullptr, nullptr, nullptr, nullptr, nullptr);
        delete r;
        return o;
    }
    case Kind::mixed:
    case Kind::mixed_width: {
        ENTITY_LIST first, rest;
        for (int i = 0; i < list.count(); ++i) {
            const TopoDS_Edge& e = TopoDS::Edge(kit::shape_of(list[i]));
            gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(e)), b = BRep_Tool::Pnt(TopExp::LastVertex(e));
            (std::abs(a.Y()) + std::abs(b.Y()) < 1e-9 ? first : rest).add(list[i]);
        }
        if (c.kind == Kind::mixed_width) {
            var_radius* r = var_rad_fixed_width(c.r0);
            outcome o = api_set_abh_blends(first, r, nullptr, nullptr, nullptr, nullptr, nullptr);
            delete r;
            return o.ok() ? api_set_const_rounds(rest, c.r1) : o;
        }
        outcome o = api_set_const_rounds(first, c.r0);
        if (!o.ok()) return o;
        // From the arc, where the first line ends.
        EDGE* arc = nullptr;
        for (int i = 0; i < rest.count(); ++i)
            if (BRepAdaptor_Curve(TopoDS::Edge(kit::shape_of(rest[i]))).GetType() != GeomAbs_Line)
                arc = static_cast<EDGE*>(rest[i]);
        return api_set_var_blends(rest, c.r0, c.r1, 0, 0, nullptr, arc, nullptr);
    }
    case Kind::runs_apart:
    case Kind::between_rounds: {
        ENTITY_LIST first, second, third;
        EDGE* start = nullptr;
        for (int i = 0; i < list.count(); ++i) {
            const TopoDS_Edge& e = TopoDS::Edge(kit::shape_of(list[i]));
            gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(e)), b = BRep_Tool::Pnt(TopExp::LastVertex(e));
            bool line = BRepAdaptor_Curve(e).GetType() == GeomAbs_Line;
            if (std::max(a.Y(), b.Y()) > 5 && std::min(a.X(), b.X()) < 5) {
                third.add(list[i]);  // the opposite pair
            } else if (line && std::max(a.Y(), b.Y()) < 1e-9) {
                first.add(list[i]);
                start = static_cast<EDGE*>(list[i]);
            } else if (line) {
                third.add(list[i]);  // the line x = 10
            } else {
                second.add(list[i]);
            }
        }
        if (c.kind == Kind::runs_apart) {
            first.add(second[0]);
            outcome o = api_set_var_blends(first, c.r0, c.r1, 0, 0, nullptr, start, nullptr);
            var_radius* w = var_rad_fixed_width(1.2 * std::sqrt(2.0));
            if (o.ok()) o = api_set_abh_blends(third, w, nullptr, nullptr, nullptr, nullptr, nullptr);
            delete w;
            return o;
        }
        outcome o = api_set_const_rounds(first, c.r0);
        if (o.ok()) o = api_set_const_rounds(third, c.r1);
        if (!o.ok()) return o;
        // The arc's law from the line y = 0: one edge's law runs from its own start.
        auto* arc = static_cast<EDGE*>(second[0]);
        bool from_line = BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(arc)))).Y() < 1e-9;
        return api_set_var_blends(second, from_line ? c.r0 : c.r1, from_line ? c.r1 : c.r0, 0, 0, nullptr, arc, nullptr);
    }
    case Kind::conic_beside:
        for (int i = 0; i < list.count(); ++i) {
            ENTITY_LIST one;
            one.add(list[i]);
            const TopoDS_Edge& e = TopoDS::Edge(kit::shape_of(list[i]));
            gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(e)), b = BRep_Tool::Pnt(TopExp::LastVertex(e));
            outcome o(0);
            if (std::abs(a.X() - b.X()) < 1e-9) {
                var_radius* r = var_rad_rot_ellipse(c.r0, c.r1, c.r0, c.r1, 0, 0, 1);
                o = api_set_abh_blends(one, r, nullptr, nullptr, nullptr, nullptr, nullptr);
                delete r;
            } else {
                o = api_set_const_rounds(one, c.r1);
            }
            if (!o.ok()) return o;
        }
        return outcome(0);
    case Kind::with_others:
        for (int i = 0; i < list.count(); ++i) {
            ENTITY_LIST one;
            one.add(list[i]);
            gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(kit::shape_of(list[i]))));
            outcome o(0);
            if (std::abs(a.X()) + std::abs(a.Y()) < 1e-9) {
                var_radius* r = var_rad_rot_ellipse(3, 1.5, 3, 1.5, 0, 0, 1);
                o = api_set_abh_blends(one, r, nullptr, nullptr, nullptr, nullptr, nullptr);
                delete r;
            } else if (a.Y() > 1)
                o = api_set_const_rounds(one, c.r0);
            else
                o = api_set_const_chamfers(one, c.r0, c.r0);
            if (!o.ok()) return o;
        }
        return outcome(0);
    case Kind::law_apart: {
        // From the line y = 0.
        EDGE* start = nullptr;
        for (int i = 0; i < list.count(); ++i) {
            const TopoDS_Edge& e = TopoDS::Edge(kit::shape_of(list[i]));
            if (BRep_Tool::Pnt(TopExp::FirstVertex(e)).Y() + BRep_Tool::Pnt(TopExp::LastVertex(e)).Y() < 1e-9)
                start = static_cast<EDGE*>(list[i]);
        }
        return api_set_var_blends(list, c.r0, c.r1, 0, 0, nullptr, start, nullptr);
    }
    case Kind::alone_beside:
        for (int i = 0; i < list.count(); ++i) {
            ENTITY_LIST one;
            one.add(list[i]);
            const TopoDS_Edge& e = TopoDS::Edge(kit::shape_of(list[i]));
            bool vertical = std::abs(BRep_Tool::Pnt(TopExp::FirstVertex(e)).Z() - BRep_Tool::Pnt(TopExp::LastVertex(e)).Z()) > 1;
            outcome o = api_set_const_rounds(one, vertical ? c.r1 : c.r0);
            if (!o.ok()) return o;
        }
        return outcome(0);
    case Kind::chain_conic:
    case Kind::curved_conic_beside:
        for (int i = 0; i < list.count(); ++i) {
            ENTITY_LIST one;
            one.add(list[i]);
            const TopoDS_Edge& e = TopoDS::Edge(kit::shape_of(list[i]));
            bool line = BRepAdaptor_Curve(e).GetType() == GeomAbs_Line;
            bool front = std::abs(BRep_Tool::Pnt(TopExp::FirstVertex(e)).Y()) + std::abs(BRep_Tool::Pnt(TopExp::LastVertex(e)).Y()) < 1e-9;
            bool conic = c.kind == Kind::chain_conic ? line && front : !line;
            if (!conic) {
                outcome o = api_set_const_rounds(one, c.kind == Kind::chain_conic ? c.r1 : 0.8);
                if (!o.ok()) return o;
                continue;
            }
            double d1 = c.r0, d2 = c.r1;
            if (c.kind == Kind::curved_conic_beside) {
                // The first set-back goes on the edge's first face in the body's order: r0 on the top.
                TopTools_IndexedMapOfShape faces;
                TopExp::MapShapes(body, TopAbs_FACE, faces);
                TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
                TopExp::MapShapesAndUniqueAncestors(body, TopAbs_EDGE, TopAbs_FACE, edge_faces);
                const TopTools_ListOfShape& two = edge_faces.FindFromKey(e);
                const TopoDS_Shape& first =
                    faces.FindIndex(two.First()) < faces.FindIndex(two.Last()) ? two.First() : two.Last();
                if (BRepAdaptor_Surface(TopoDS::Face(first)).GetType() != GeomAbs_Plane) std::swap(d1, d2);
            }
            var_radius* r = var_rad_rot_ellipse(d1, d2, d1, d2, 0, 0, 1);
            outcome o = api_set_abh_blends(one, r, nullptr, nullptr, nullptr, nullptr, nullptr);
            delete r;
            if (!o.ok()) return o;
        }
        return outcome(0);
    case Kind::chain_chamfer:
        for (int i = 0; i < list.count(); ++i) {
            ENTITY_LIST one;
            one.add(list[i]);
            const TopoDS_Edge& e = TopoDS::Edge(kit::shape_of(list[i]));
            bool front = std::abs(BRep_Tool::Pnt(TopExp::FirstVertex(e)).Y()) + std::abs(BRep_Tool::Pnt(TopExp::LastVertex(e)).Y()) < 1e-9;
            outcome o = front ? api_set_const_chamfers(one, c.r0, c.r0) : api_set_const_rounds(one, c.r1);
            if (!o.ok()) return o;
        }
        return outcome(0);
    case Kind::chain_conics:
        for (int i = 0; i < list.count(); ++i) {
            ENTITY_LIST one;
            one.add(list[i]);
            if (BRepAdaptor_Curve(TopoDS::Edge(kit::shape_of(list[i]))).GetType() != GeomAbs_Line) {
                outcome o = api_set_const_rounds(one, c.r0);
                if (!o.ok()) return o;
                continue;
            }
            var_radius* r = var_rad_rot_ellipse(c.r0, c.r1, c.r0, c.r1, 0, 0, 1);
            outcome o = api_set_abh_blends(one, r, nullptr, nullptr, nullptr, nullptr, nullptr);
            delete r;
            if (!o.ok()) return o;
        }
        return outcome(0);
    case Kind::chain_box_turning:
    case Kind::chain_box_runs:
    case Kind::chain_box_runs_round: {
        // One law over the run (or the runs) from the line y = 0's free end; the line x = 10
        // between the runs rounded 0.5.
        EDGE* start = nullptr;
        ENTITY_LIST law, between;
        for (int i = 0; i < list.count(); ++i) {
            const TopoDS_Edge& e = TopoDS::Edge(kit::shape_of(list[i]));
            gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(e)), b = BRep_Tool::Pnt(TopExp::LastVertex(e));
            if (std::abs(a.Y()) + std::abs(b.Y()) < 1e-9) start = static_cast<EDGE*>(list[i]);
            bool round = c.kind == Kind::chain_box_runs_round && std::abs(a.X() - 10) + std::abs(b.X() - 10) < 1e-9;
            (round ? between : law).add(list[i]);
        }
        var_radius* r = var_rad_rot_ellipse(c.r0, c.r1, c.r0, c.r1, 0.1, 0.4, 1);
        outcome o = api_set_abh_blends(law, r, nullptr, nullptr, nullptr, start, nullptr);
        delete r;
        if (o.ok() && between.count() > 0) o = api_set_const_rounds(between, 0.5);
        return o;
    }
    case Kind::chain_changing:
    case Kind::chain_turning: {
        // One law over the chain from its line x = 10.
        EDGE* start = nullptr;
        for (int i = 0; i < list.count(); ++i) {
            const TopoDS_Edge& e = TopoDS::Edge(kit::shape_of(list[i]));
            gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(e)), b = BRep_Tool::Pnt(TopExp::LastVertex(e));
            if (std::abs(a.X() - 10) + std::abs(b.X() - 10) < 1e-9) start = static_cast<EDGE*>(list[i]);
        }
        var_radius* r = c.kind == Kind::chain_turning ? var_rad_rot_ellipse(c.r0, c.r1, c.r0, c.r1, 0.1, 0.4, 1)
                                                      : var_rad_rot_ellipse(c.r0, c.r1, c.r1, c.r0, 0, 0, 1);
        outcome o = api_set_abh_blends(list, r, nullptr, nullptr, nullptr, start, nullptr);
        delete r;
        return o;
    }
    case Kind::alone:
    case Kind::alone_law:
    case Kind::law:
    case Kind::pair_fill:
        break;
    }
    return c.r0 == c.r1 ? api_set_const_rounds(list, c.r0)
                        : api_set_var_blends(list, c.r0, c.r1, 0, 0, nullptr, static_cast<EDGE*>(list[0]), nullptr);
}

// Smaller than before, or larger for a fill.
bool changed(double before, double after, bool fill) { return fill ? after > before + 1e-3 : after < before - 1e-3; }

// The volume, over the surfaces' spans where the case asks: the rule's own error estimate
// passes 1e-4 of a swept B-spline face's volume.
double volume_of(const Case& c, const TopoDS_Shape& s) {
    if (!c.spans) return volume(s);
    GProp_GProps p;
    BRepGProp::VolumePropertiesGK(s, p, 1e-10, Standard_False, Standard_True);
    return p.Mass();
}

// The case of the row: the one carrying its number, else the one at its place among those
// carrying none; null when there is none.
const Case* case_of(benchmark::State& state) {
    for (const Case& c : cases)
        if (c.arg >= 0 && c.arg == state.range(0)) return &c;
    long at = 0;
    for (const Case& c : cases)
        if (c.arg < 0 && at++ == state.range(0)) return &c;
    state.SkipWithError("no such case");
    return nullptr;
}

// What every round of a row starts from, made once for the row: the input and its volume; and,
// from the row's first round, the places of the row's edges in the input's edge order and of a
// pair fill's floor among its faces. Each round takes a copy of the input of its own.
struct Start {
    const Case* row = nullptr;
    TopoDS_Shape shape;
    double volume = 0;
    bool placed = false;
    std::vector<int> edges;
    int floor = -1;
};

// The row's start, made when the row is not the one last made.
Start& start_of(const Case& c, Start& start, bool layer) {
    if (start.row == &c) return start;
    start = Start{};
    start.row = &c;
    start.shape = c.make();
    start.volume = layer ? volume_of(c, start.shape) : volume(start.shape);
    return start;
}

void BM_BlendsLayer(benchmark::State& state) {
    api_start_modeller(0);
    const Case* row = case_of(state);
    if (!row) return;
    const Case& c = *row;
    static Start made;
    Start& start = start_of(c, made, true);
    for (auto _ : state) {
        state.PauseTiming();
        BODY* body = kit::make_registered_body(BRepBuilderAPI_Copy(start.shape).Shape());
        const double before = start.volume;
        ENTITY_LIST all, list;
        api_get_edges(body, all);
        ENTITY_LIST faces;
        api_get_faces(body, faces);
        for (int i = 0; i < all.count(); ++i) new NUMBER(all[i], i + 1);
        for (int i = 0; i < faces.count(); ++i) new NUMBER(faces[i], all.count() + i + 1);
        gp_Pnt on_floor, help;
        pair_setting(c, on_floor, help);
        if (!start.placed) {
            start.edges = edge_indices(kit::shape_of(body), c.which);
            // The floor a pair fill's ball rolls on.
            for (int i = 0; i < faces.count() && c.kind == Kind::pair_fill && start.floor < 0; ++i) {
                BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(on_floor).Vertex(), kit::shape_of(faces[i]));
                if (d.IsDone() && d.Value() < 1e-9) start.floor = i;
            }
            start.placed = true;
        }
        for (int i : start.edges) list.add(all[i - 1]);
        ENTITY* floor = start.floor >= 0 && start.floor < faces.count() ? faces[start.floor] : nullptr;
        // An error is reported with the timing paused and ends the row: the library takes no
        // pause or resume after it.
        if (list.count() != c.edges) {
            api_delent(body);
            state.SkipWithError("wrong edges");
            break;
        }
        state.ResumeTiming();
        outcome o = c.kind == Kind::pair_fill
                        ? api_set_ee_cr_blend(body, list[0], floor, 2, position(help.X(), help.Y(), help.Z()), c.r0)
                        : set_case(c, list, kit::shape_of(body));
        ENTITY_LIST graph;
        // Blends apart from each other are fixed by their list, the others by their graph; an
        // entity-pair blend by its body.
        if (o.ok() && c.kind == Kind::pair_fill) {
            ENTITY_LIST whole;
            whole.add(body);
            o = api_fix_blends(whole);
        } else if (o.ok() && (c.kind == Kind::with_others || c.kind == Kind::runs_apart || c.kind == Kind::conic_beside || c.apart))
            o = api_fix_blends(list);
        else {
            if (o.ok()) o = api_blend_graph(list[0], graph);
            if (o.ok()) o = api_fix_blends(graph);
        }
        state.PauseTiming();
        const char* wrong = nullptr;
        double after = 0;
        if (!o.ok()) wrong = "blend failed";
        else if (!BRepCheck_Analyzer(kit::shape_of(body)).IsValid() ||
                 !changed(before, after = volume_of(c, kit::shape_of(body)), c.fill))
            wrong = "wrong blend";
        else if (c.removed > 0 && std::abs((before - after) * (c.fill ? -1 : 1) - c.removed) > 1e-6 * before)
            wrong = "wrong volume";
        api_delent(body);
        if (wrong) {
            state.SkipWithError(wrong);
            break;
        }
        state.ResumeTiming();
    }
}

void BM_BlendsOcct(benchmark::State& state) {
    const Case* row = case_of(state);
    if (!row) return;
    const Case& c = *row;
    static Start made;
    Start& start = start_of(c, made, false);
    for (auto _ : state) {
        state.PauseTiming();
        TopoDS_Shape shape = BRepBuilderAPI_Copy(start.shape).Shape();
        const double before = start.volume;
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(shape, TopAbs_EDGE, edges);
        if (!start.placed) {
            start.edges = edge_indices(
                shape, c.kind == Kind::chain_box_runs_round ? 103
                       : c.kind == Kind::pair_fill || c.kind == Kind::chain_box_turning || c.kind == Kind::chain_box_runs
                           ? c.which + 1
                           : c.which);
            start.placed = true;
        }
        const std::vector<int>& which = start.edges;
        state.ResumeTiming();
        BRepFilletAPI_MakeFillet f(shape);
        bool constant = c.r0 == c.r1 || c.kind == Kind::pair_fill || c.kind == Kind::ellipse || c.kind == Kind::turned || c.kind == Kind::turning ||
                        c.kind == Kind::stepped ||
                        c.kind == Kind::two_constant || c.kind == Kind::mixed_width || c.kind == Kind::runs_apart ||
                        c.kind == Kind::between_rounds || c.kind == Kind::conic_beside || c.kind == Kind::alone_beside ||
                        c.kind == Kind::chain_conic || c.kind == Kind::curved_conic_beside || c.kind == Kind::chain_chamfer ||
                        c.kind == Kind::chain_conics || c.kind == Kind::chain_turning;
        // Between faces square to each other a chord w is a radius w / sqrt 2.
        bool chord = c.kind == Kind::fixed_width || c.kind == Kind::mixed_width;
        double radius = chord ? c.r0 / std::sqrt(2.0) : c.kind == Kind::pair_fill ? c.r1 : c.r0;
        for (int i : which) {
            const TopoDS_Edge& e = TopoDS::Edge(edges(i));
            if (f.Contour(e) != 0) continue;
            if (constant) {
                f.Add(radius, e);
                continue;
            }
            f.Add(e);
            // The law along the contour by length, each edge given its own piece.
            int ic = f.NbContours();
            double total = f.Length(ic), before = 0;
            for (int j = 1; j <= f.NbEdges(ic); ++j) {
                BRepAdaptor_Curve a(f.Edge(ic, j));
                double length = GCPnts_AbscissaPoint::Length(a);
                const int n = 41;
                TColgp_Array1OfPnt2d ur(1, n);
                for (int k = 0; k < n; ++k) {
                    double u = double(k) / (n - 1), t = (before + u * length) / total;
                    // Round a closed chain rising to the far end halfway and back.
                    double along = c.kind == Kind::chain_box_turning || c.kind == Kind::chain_box_runs ||
                                           c.kind == Kind::chain_box_runs_round
                                       ? 1 - std::abs(2 * t - 1)
                                       : t;
                    ur.SetValue(k + 1, gp_Pnt2d(u, c.r0 + (c.r1 - c.r0) * along));
                }
                f.SetRadius(ur, ic, j);
                before += length;
            }
        }
        f.Build();
        state.PauseTiming();
        const char* wrong = nullptr;
        if (!f.IsDone() || !BRepCheck_Analyzer(f.Shape()).IsValid()) wrong = "fillet failed";
        // The lobed boss's anchor rounds the fill's convex edge itself, and takes material.
        else if (!changed(before, volume(f.Shape()),
                          c.fill && c.which != 60 && c.which != 76 && c.which != 88 && c.which != 90 && c.which != 92 &&
                              c.which != 94 && c.which != 96 && c.which != 104 && c.which != 109))
            wrong = "wrong fillet";
        if (wrong) {
            state.SkipWithError(wrong);
            break;
        }
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_BlendsLayer)->Name("kit/blends-box12/layer")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-box12/occt")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-chain3/layer")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-chain3/occt")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-corner/layer")->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-corner/occt")->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-ellipse/layer")->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-ellipse/occt")->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-two-sided/layer")->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-two-sided/occt")->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-alone/layer")->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-alone/occt")->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-stepped/layer")->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-stepped/occt")->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-fixed-width/layer")->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-fixed-width/occt")->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-circle-ellipse/layer")->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-circle-ellipse/occt")->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-mixed/layer")->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-mixed/occt")->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-alone-law/layer")->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-alone-law/occt")->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-with-others/layer")->Arg(11)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-with-others/occt")->Arg(11)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-cylinder-line-ellipse/layer")->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-cylinder-line-ellipse/occt")->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-aslant-ellipse/layer")->Arg(13)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-aslant-ellipse/occt")->Arg(13)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-aslant-two-sided/layer")->Arg(14)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-aslant-two-sided/occt")->Arg(14)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-mixed-width/layer")->Arg(15)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-mixed-width/occt")->Arg(15)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-run-law/layer")->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-run-law/occt")->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-run-width/layer")->Arg(17)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-run-width/occt")->Arg(17)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-runs-apart/layer")->Arg(18)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-runs-apart/occt")->Arg(18)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-law-between-rounds/layer")->Arg(19)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-law-between-rounds/occt")->Arg(19)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-conic-beside-round/layer")->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-conic-beside-round/occt")->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-half-aslant-ellipse/layer")->Arg(21)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-half-aslant-ellipse/occt")->Arg(21)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-half-aslant-changing/layer")->Arg(22)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-half-aslant-changing/occt")->Arg(22)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-drum-ellipses/layer")->Arg(23)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-drum-ellipses/occt")->Arg(23)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-half-boss-ellipse/layer")->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-half-boss-ellipse/occt")->Arg(24)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-law-over-runs-apart/layer")->Arg(25)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-law-over-runs-apart/occt")->Arg(25)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-alone-beside-round/layer")->Arg(26)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-alone-beside-round/occt")->Arg(26)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-turned-ellipse/layer")->Arg(27)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-turned-ellipse/occt")->Arg(27)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-spline-side-ellipse/layer")->Arg(28)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-spline-side-ellipse/occt")->Arg(28)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-chain-conic-step/layer")->Arg(29)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-chain-conic-step/occt")->Arg(29)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-curved-conic-beside-round/layer")->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-curved-conic-beside-round/occt")->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-turning-ellipse/layer")->Arg(31)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-turning-ellipse/occt")->Arg(31)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-pair-fill-elliptic-edge/layer")->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-pair-fill-elliptic-edge/occt")->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-closed-chain-but-one/layer")->Arg(33)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-closed-chain-but-one/occt")->Arg(33)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-chain-chamfer-step/layer")->Arg(34)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-chain-chamfer-step/occt")->Arg(34)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-chain-conics/layer")->Arg(35)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-chain-conics/occt")->Arg(35)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-spline-top-ellipse/layer")->Arg(36)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-spline-top-ellipse/occt")->Arg(36)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-spline-top-two-sided/layer")->Arg(37)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-spline-top-two-sided/occt")->Arg(37)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-pair-fill-narrow-circle/layer")->Arg(38)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-pair-fill-narrow-circle/occt")->Arg(38)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-chain-ellipse-arcs/layer")->Arg(39)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-chain-ellipse-arcs/occt")->Arg(39)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-boss-in-curved-wall/layer")->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-boss-in-curved-wall/occt")->Arg(40)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-pair-fill-pocket-stop/layer")->Arg(41)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-pair-fill-pocket-stop/occt")->Arg(41)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-spline-aslant-ellipse/layer")->Arg(42)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-spline-aslant-ellipse/occt")->Arg(42)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-open-spline-pair-ellipse/layer")->Arg(43)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-open-spline-pair-ellipse/occt")->Arg(43)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-chain-ellipse-spline/layer")->Arg(44)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-chain-ellipse-spline/occt")->Arg(44)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-turned-spline-top/layer")->Arg(45)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-turned-spline-top/occt")->Arg(45)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-turned-open-curved/layer")->Arg(46)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-turned-open-curved/occt")->Arg(46)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-pair-closed-spline/layer")->Arg(47)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-pair-closed-spline/occt")->Arg(47)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-pair-fill-tilted-stop/layer")->Arg(48)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-pair-fill-tilted-stop/occt")->Arg(48)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-chain-box-turn-changing/layer")->Arg(58)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-chain-box-turn-changing/occt")->Arg(58)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-chain-box-runs-apart/layer")->Arg(67)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-chain-box-runs-apart/occt")->Arg(67)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-chain-box-runs-round-between/layer")->Arg(72)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-chain-box-runs-round-between/occt")->Arg(72)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-chain-turn-changing/layer")->Arg(57)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-chain-turn-changing/occt")->Arg(57)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-chain-changing-spline/layer")->Arg(52)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-chain-changing-spline/occt")->Arg(52)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-chain-ellipse-curved/layer")->Arg(51)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-chain-ellipse-curved/occt")->Arg(51)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-open-free-curved-end/layer")->Arg(49)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-open-free-curved-end/occt")->Arg(49)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-pair-fill-arc-end/layer")->Arg(54)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-pair-fill-arc-end/occt")->Arg(54)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-pair-closed-spline-cylinder/layer")->Arg(55)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-pair-closed-spline-cylinder/occt")->Arg(55)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-pair-closed-spline-cone/layer")->Arg(61)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-pair-closed-spline-cone/occt")->Arg(61)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-pair-closed-spline-free-form/layer")->Arg(62)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-pair-closed-spline-free-form/occt")->Arg(62)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-pair-closed-spline-revolution/layer")->Arg(63)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-pair-closed-spline-revolution/occt")->Arg(63)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-pair-closed-spline-sphere/layer")->Arg(68)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-pair-closed-spline-sphere/occt")->Arg(68)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-turned-closed-spline-top/layer")->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-turned-closed-spline-top/occt")->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-chain-nurbs-block/layer")->Arg(56)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-chain-nurbs-block/occt")->Arg(56)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-chain-bulged-side/layer")->Arg(59)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-chain-bulged-side/occt")->Arg(59)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-chain-bulged-side-whole/layer")->Arg(65)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-chain-bulged-side-whole/occt")->Arg(65)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-open-free-contact-over-seam/layer")->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-open-free-contact-over-seam/occt")->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-pair-closed-boolean-spline/layer")->Arg(53)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-pair-closed-boolean-spline/occt")->Arg(53)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-pair-closed-boolean-aslant/layer")->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-pair-closed-boolean-aslant/occt")->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-pair-closed-boolean-drum/layer")->Arg(73)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-pair-closed-boolean-drum/occt")->Arg(73)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-circle-on-ball/layer")->Arg(74)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-circle-on-ball/occt")->Arg(74)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-dome-foot/layer")->Arg(75)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-dome-foot/occt")->Arg(75)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-cone-aslant/layer")->Arg(76)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-cone-aslant/occt")->Arg(76)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-branch-foot/layer")->Arg(77)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-branch-foot/occt")->Arg(77)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-free-form-branch-foot/layer")->Arg(78)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-free-form-branch-foot/occt")->Arg(78)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-free-form-half-foot/layer")->Arg(79)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-free-form-half-foot/occt")->Arg(79)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsLayer)->Name("kit/blends-swept-half-foot/layer")->Arg(80)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlendsOcct)->Name("kit/blends-swept-half-foot/occt")->Arg(80)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
