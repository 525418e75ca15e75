// The solid file's tests and benchmark: files in memory, the table of bodies, mutations.
#pragma once

#include "../bench/kit_plate.h"
#include "kit_file_fuzz.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <GeomConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Hyperbola.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_Parabola.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

// The text api_save_entity_list writes for the bodies, through a stream in memory.
inline std::string save_text(const std::vector<BODY*>& bodies, outcome* result = nullptr) {
    ENTITY_LIST list;
    for (BODY* b : bodies) list.add(b);
    // open_memstream owns and grows this buffer, and the values of buf and size can be relied on
    // only after a flush or a close. That is why the stream is closed before the text is copied
    // out.
    char* buf = nullptr;
    std::size_t size = 0;
    FILE* f = open_memstream(&buf, &size);
    outcome o = api_save_entity_list(f, 1, list);
    std::fclose(f);
    // Built from pointer and size, so zero bytes in the output survive. A failed save gives an
    // empty string, and the reason is found only through result.
    std::string text = o.ok() ? std::string(buf, size) : std::string();
    // The stream's buffer comes from malloc and outlives fclose, so it is released here on success
    // and failure alike.
    std::free(buf);
    if (result) *result = o;
    return text;
}

inline outcome restore_text(const std::string& text, ENTITY_LIST& list) { return kit_restore_text(text, list); }

struct FileCase {
    const char* name;
    // A builder, not a body: the shape is made when make is called, and each call makes a body of
    // its own.
    std::function<BODY*()> make;
    bool valid = true;  // the kernel's analyser takes the body
};

namespace file_cases_detail {

inline TopoDS_Compound compound(const std::vector<TopoDS_Shape>& parts) {
    TopoDS_Compound c;
    BRep_Builder b;
    // MakeCompound has to come first, since Add needs a shape that already exists. The parts are
    // only grouped and not joined, so they may lie apart.
    b.MakeCompound(c);
    for (const TopoDS_Shape& s : parts) b.Add(c, s);
    return c;
}

// A cubic with five poles over the parameters 0 to 1. Callers trim and bound it by that range, so
// changing the knots means changing their numbers too.
inline Handle(Geom_BSplineCurve) spline() {
    TColgp_Array1OfPnt p(1, 5);
    p(1) = gp_Pnt(0, 0, 0), p(2) = gp_Pnt(1, 2, 0), p(3) = gp_Pnt(2, -1, 1), p(4) = gp_Pnt(3, 1, 0),
    p(5) = gp_Pnt(4, 0, 0.5);
    TColStd_Array1OfReal k(1, 3);
    TColStd_Array1OfInteger m(1, 3);
    k(1) = 0, k(2) = 0.4, k(3) = 1;
    // The multiplicities must add up to poles + degree + 1: 4 + 1 + 4 = 9 = 5 + 3 + 1. The fours
    // at the ends make the curve start and finish on its end poles; the single knot at 0.4 keeps
    // it smooth enough to be offset.
    m(1) = 4, m(2) = 1, m(3) = 4;
    return new Geom_BSplineCurve(p, k, m, 3);
}

inline Handle(Geom_BSplineSurface) patch() {
    TColgp_Array2OfPnt p(1, 4, 1, 3);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j) p(i, j) = gp_Pnt(i, j, 0.3 * std::sin(i + 2.0 * j));
    TColStd_Array1OfReal uk(1, 2), vk(1, 2);
    TColStd_Array1OfInteger um(1, 2), vm(1, 2);
    uk(1) = 0, uk(2) = 1, vk(1) = 0, vk(2) = 1;
    // One span each way, by the same sum as in spline(): 4 + 4 = 4 poles + 3 + 1 in u, and 3 + 3 =
    // 3 poles + 2 + 1 in v.
    um(1) = um(2) = 4, vm(1) = vm(2) = 3;
    return new Geom_BSplineSurface(p, uk, vk, um, vm, 3, 2);
}

// Edges of every kind of curve in space.
inline TopoDS_Shape curves() {
    // The x direction is square to the normal, 0.3 * 1 + 0.866 * (-0.3 / 0.866) = 0, so the tilted
    // frame keeps it as given.
    gp_Ax2 a(gp_Pnt(1, 2, 3), gp_Dir(0.3, 0.4, 0.866), gp_Dir(1, 0, -0.3 / 0.866));
    // A circle turned into a spline carries weights, so this adds a rational, periodic curve
    // beside the plain one from spline().
    Handle(Geom_BSplineCurve) periodic = GeomConvert::CurveToBSplineCurve(new Geom_Circle(a, 2));
    periodic->SetPeriodic();
    TColgp_Array1OfPnt bp(1, 3);
    bp(1) = gp_Pnt(0, 0, 0), bp(2) = gp_Pnt(1, 1, 0), bp(3) = gp_Pnt(2, 0, 1);
    Handle(Geom_Curve) trimmed = new Geom_TrimmedCurve(spline(), 0.1, 0.9);
    // The line, hyperbola and parabola run to infinity and need explicit bounds. Curves given
    // without bounds use their whole range. The offset curve's 0.2 to 0.8 must stay inside the 0.1
    // to 0.9 of the trimmed curve under it.
    std::vector<TopoDS_Shape> edges = {
        BRepBuilderAPI_MakeEdge(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 2, 3)), 0, 5).Edge(),
        BRepBuilderAPI_MakeEdge(new Geom_Circle(a, 3), 0.5, 4).Edge(),
        BRepBuilderAPI_MakeEdge(new Geom_Ellipse(a, 5, 2)).Edge(),
        BRepBuilderAPI_MakeEdge(new Geom_Hyperbola(a, 3, 1), -1, 1.5).Edge(),
        BRepBuilderAPI_MakeEdge(new Geom_Parabola(a, 0.7), -2, 2).Edge(),
        BRepBuilderAPI_MakeEdge(spline()).Edge(),
        BRepBuilderAPI_MakeEdge(periodic).Edge(),
        BRepBuilderAPI_MakeEdge(new Geom_BezierCurve(bp)).Edge(),
        BRepBuilderAPI_MakeEdge(new Geom_OffsetCurve(trimmed, 0.2, gp_Dir(0, 0, 1)), 0.2, 0.8).Edge(),
    };
    return compound(edges);
}

// Edges on a plane by their curves in its parameters, one of every kind.
inline TopoDS_Shape pcurves() {
    Handle(Geom_Surface) plane = new Geom_Plane(gp_Ax3(gp_Pnt(0, 0, 1), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)));
    // The two directions are perpendicular unit vectors in right-handed order, so the conics are
    // turned in the plane but not mirrored.
    gp_Ax22d a(gp_Pnt2d(1, 1), gp_Dir2d(0.6, 0.8), gp_Dir2d(-0.8, 0.6));
    TColgp_Array1OfPnt2d p(1, 4);
    p(1) = gp_Pnt2d(0, 0), p(2) = gp_Pnt2d(1, 2), p(3) = gp_Pnt2d(2, -1), p(4) = gp_Pnt2d(3, 0);
    TColStd_Array1OfReal k(1, 2);
    TColStd_Array1OfInteger m(1, 2);
    // A single cubic span with full end knots has the same shape as the Bezier curve on the same
    // four poles, so the list below holds one shape in two representations.
    k(1) = 0, k(2) = 1, m(1) = m(2) = 4;
    Handle(Geom2d_Curve) bs = new Geom2d_BSplineCurve(p, k, m, 3);
    Handle(Geom2d_Curve) on[] = {
        new Geom2d_Line(gp_Pnt2d(0, 0), gp_Dir2d(1, 1)),
        new Geom2d_Circle(a, 2),
        new Geom2d_Ellipse(a, 3, 1),
        new Geom2d_Hyperbola(a, 2, 1),
        new Geom2d_Parabola(a, 0.5),
        bs,
        new Geom2d_BezierCurve(p),
        new Geom2d_OffsetCurve(new Geom2d_TrimmedCurve(bs, 0.1, 0.9), 0.1),
    };
    // Parameter bounds matched to the curves above by index; a new curve needs a row here and a
    // higher loop limit. The last row lies within the trim of 0.1 to 0.9.
    double range[][2] = {{0, 3}, {0, 5}, {0.5, 6}, {-1, 1}, {-1, 1}, {0, 1}, {0, 1}, {0.2, 0.8}};
    std::vector<TopoDS_Shape> edges;
    for (int i = 0; i < 8; ++i) {
        TopoDS_Edge e = BRepBuilderAPI_MakeEdge(on[i], plane, range[i][0], range[i][1]).Edge();
        // An edge made from a curve on a surface has no curve in space yet; this computes one from
        // the plane and stores it in the edge.
        BRepLib::BuildCurve3d(e);
        edges.push_back(e);
    }
    return compound(edges);
}

// Faces of every other kind of surface.
inline TopoDS_Shape surfaces() {
    // Only the middle pole is raised. Its weight at the centre of the patch is 0.5 * 0.5, so the
    // surface rises to 0.25 there, not to 1.
    TColgp_Array2OfPnt p(1, 3, 1, 3);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) p(i, j) = gp_Pnt(i, j, (i == 2 && j == 2) ? 1 : 0);
    Handle(Geom_Surface) cyl = new Geom_CylindricalSurface(gp_Ax3(gp::XOY()), 2);
    // The bounds are u first, then v. For the revolution u is the angle and v the spline's
    // parameter; for the extrusion u is the spline's parameter and v the length. The spline's
    // poles have y of -1 or more and the axis lies at y = -3, so the revolved face never touches
    // its axis.
    std::vector<TopoDS_Shape> faces = {
        BRepBuilderAPI_MakeFace(patch(), 1e-7).Face(),
        BRepBuilderAPI_MakeFace(new Geom_BezierSurface(p), 1e-7).Face(),
        BRepBuilderAPI_MakeFace(new Geom_OffsetSurface(patch(), 0.5), 1e-7).Face(),
        BRepBuilderAPI_MakeFace(new Geom_RectangularTrimmedSurface(cyl, 0.5, 2.0, 0.0, 3.0), 1e-7).Face(),
        BRepBuilderAPI_MakeFace(new Geom_SurfaceOfRevolution(spline(), gp_Ax1(gp_Pnt(0, -3, 0), gp_Dir(1, 0, 0))), 0,
                                1.5, 0, 1, 1e-7).Face(),
        BRepBuilderAPI_MakeFace(new Geom_SurfaceOfLinearExtrusion(spline(), gp_Dir(0, 0.6, 0.8)), 0, 1, 0, 2, 1e-7).Face(),
    };
    return compound(faces);
}

// A sheet: an ellipse with a round hole, its curves on the plane stored.
inline TopoDS_Shape sheet() {
    gp_Pln pln(gp::XOY());
    TopoDS_Wire outer = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Elips(gp::XOY(), 6, 3)).Edge()).Wire();
    TopoDS_Wire hole = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(1, 0, 0), gp::DZ()), 1)).Edge()).Wire();
    BRepBuilderAPI_MakeFace made(pln, outer);
    // Both wires are built running the same way round. The hole must run against the outer wire
    // for the material to lie outside it, hence the reversal.
    made.Add(TopoDS::Wire(hole.Reversed()));
    TopoDS_Face f = made.Face();
    TopTools_ListOfShape edges;
    for (TopExp_Explorer x(f, TopAbs_EDGE); x.More(); x.Next()) edges.Append(x.Current());
    // Edges on a plane normally go without stored parameter curves, because the kernel can work
    // them out; this call puts them into the edges.
    BRepLib::BuildPCurveForEdgesOnPlane(edges, f);
    TopoDS_Shell s;
    BRep_Builder b;
    // The single face goes into an open shell, so the shape bounds no volume.
    b.MakeShell(s);
    b.Add(s, f);
    return s;
}

// The transform is applied to the finished body through the API, while the "located" case puts its
// motion into the shape before the body is made.
inline BODY* moved(const TopoDS_Shape& s, const transf& t) {
    BODY* body = kit::make_registered_body(s);
    api_apply_transf(body, t);
    return body;
}

}  // namespace file_cases_detail

inline std::vector<FileCase> file_cases() {
    using namespace file_cases_detail;
    std::vector<FileCase> out;
    for (const Primitive& p : primitives()) {
        // Copied so that the lambda can hold it by value: the lambda outlives the loop and must
        // not refer to p.
        auto make = p.make;
        out.push_back({p.name, [make] { return kit::make_registered_body(make()); }});
    }
    out.push_back({"plate", [] { return kit::make_registered_body(plate()); }});
    out.push_back({"curves", [] { return kit::make_registered_body(curves()); }});
    out.push_back({"pcurves", [] { return kit::make_registered_body(pcurves()); }});
    out.push_back({"surfaces", [] { return kit::make_registered_body(surfaces()); }});
    out.push_back({"sheet with a hole", [] { return kit::make_registered_body(sheet()); }});
    // The boxes span x from 0 to 1 and from 3 to 4, so they share no face, edge or vertex.
    out.push_back({"two lumps", [] {
                       return kit::make_registered_body(compound(
                           {BRepPrimAPI_MakeBox(1, 1, 1).Shape(), BRepPrimAPI_MakeBox(gp_Pnt(3, 0, 0), 1, 2, 1).Shape()}));
                   }});
    // The final true closes the polygon. Its last point has z = 1 while the others have z = 0, so
    // no plane holds the wire.
    out.push_back({"wire", [] {
                       return kit::make_registered_body(
                           BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(4, 3, 0), gp_Pnt(0, 3, 1), true).Wire());
                   }});
    out.push_back({"pending", [] {
                       // The order of the factors matters because scaling does not commute with
                       // translation: the offset ends up as (1, -2, 3) or as (2.5, -5, 7.5).
                       transf t = rotate_transf(0.7, vector(1, 2, 3)) * scale_transf(2.5) * translate_transf(vector(1, -2, 3));
                       return moved(BRepPrimAPI_MakeBox(2, 3, 4).Shape(), t);
                   }});
    out.push_back({"mirrored", [] {
                       // The matrix has determinant -1, and the final 1 marks the transform as a
                       // reflection to agree with it. With the shift, x becomes 5 - x, so the
                       // cylinder moves from -2..2 to 3..7.
                       transf m = restore_transf(matrix(vector(-1, 0, 0), vector(0, 1, 0), vector(0, 0, 1)), vector(5, 0, 0), 1, 0, 1);
                       return moved(BRepPrimAPI_MakeCylinder(2, 5).Shape(), m);
                   }});
    out.push_back({"located", [] {
                       gp_Trsf t;
                       t.SetRotation(gp_Ax1(gp_Pnt(1, 0, 0), gp_Dir(0, 1, 1)), 0.4);
                       // Moved sets a location on the shape and leaves the torus surface's own
                       // coordinates as they were.
                       return kit::make_registered_body(BRepPrimAPI_MakeTorus(5, 1).Shape().Moved(TopLoc_Location(t)));
                   }});
    return out;
}

// One damage to the text: bytes flipped, cut or repeated, lines swapped, a field replaced.
inline std::string mutate(const std::string& text, std::mt19937& random) {
    // The result may equal the input, for instance when a digit is replaced by itself or a case
    // finds nothing to change. The generator is taken by reference, so successive calls continue
    // one sequence.
    std::string t = text;
    // Gives an index from 0 to n - 1, and 0 for n = 0, where the remainder would be undefined.
    auto pick = [&](std::size_t n) { return n ? std::size_t(random() % n) : 0; };
    int times = 1 + int(random() % 3);
    // An erase can use up the whole text, and the cases below index into it, so the loop stops
    // once it is empty.
    for (int k = 0; k < times && !t.empty(); ++k) {
        switch (random() % 6) {
        case 0: t[pick(t.size())] = char(random()); break;
        // Removes 1 to 8 bytes; erase stops at the end of the text if fewer remain.
        case 1: t.erase(pick(t.size()), 1 + pick(8)); break;
        case 2: {
            std::size_t at = pick(t.size());
            // substr returns a copy, so the insertion cannot disturb its own source even where the
            // two places overlap.
            t.insert(at, t.substr(pick(t.size()), 1 + pick(16)));
            break;
        }
        case 3: {
            // A digit changed: the commonest damage that keeps the syntax.
            std::size_t at = pick(t.size());
            while (at < t.size() && !(t[at] >= '0' && t[at] <= '9')) ++at;
            if (at < t.size()) t[at] = char('0' + random() % 10);
            break;
        }
        case 4: {
            // a and b are the newlines before the two chosen lines, so the first line of the text
            // is never swapped.
            std::size_t a = t.find('\n', pick(t.size())), b = t.find('\n', pick(t.size()));
            // This break leaves only the switch: the turn is spent and the text stays as it was.
            if (a == std::string::npos || b == std::string::npos || a == b) break;
            if (a > b) std::swap(a, b);
            std::size_t ae = t.find('\n', a + 1), be = t.find('\n', b + 1);
            // Both lines must end in a newline. For neighbouring lines ae equals b.
            if (ae == std::string::npos || be == std::string::npos || ae > b) break;
            std::string la = t.substr(a + 1, ae - a - 1), lb = t.substr(b + 1, be - b - 1);
            // With "h\nA\nB\n", a = 1, b = ae = 3 and be = 5; the pieces are "h\n", "B", "\n", "A"
            // and "\n", giving "h\nB\nA\n".
            t = t.substr(0, a + 1) + lb + t.substr(ae, b + 1 - ae) + la + t.substr(be);
            break;
        }
        default: {
            std::size_t at = t.find(' ', pick(t.size()));
            if (at == std::string::npos) break;
            std::size_t end = t.find_first_of(" \n", at + 1);
            const char* values[] = {"-1", "0", "1e300", "4294967296", "3", "-0", "1e-300", "abc"};
            // The field runs from after the space to the next space or newline, or to the end of
            // the text. In "a 12 b" at is 1 and end is 4, so two characters are replaced. After a
            // double space the length is 0 and the value is inserted.
            t.replace(at + 1, (end == std::string::npos ? t.size() : end) - at - 1, values[random() % 8]);
        }
        }
    }
    return t;
}
