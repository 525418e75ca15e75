// The solid text file, written and read here, not by the kernel's own format.
//
// Text in the C locale, one record per line, fields parted by one space:
//   zvkit-solid 1
//   <n> body
// then each body bottom-up: geometry, points and vertices, edges, coedges, loops, faces,
// shells, lumps, the body. Its records are numbered from 0 and refer only to earlier ones:
//   curve <kind> ...        a curve in space: line, circle, ellipse, hyperbola, parabola,
//   pcurve <kind> ...       bspline, offset, trimmed; pcurve the same kinds in a face's (u, v)
//   surface <kind> ...      plane, cylinder, cone, sphere, torus, bspline, revolution,
//                           extrusion, offset, trimmed
//   point <x> <y> <z>
//   vertex <point> <tolerance>
//   edge <tolerance> <same parameter> <same range> <degenerate> <curve or -1> <first> <last>
//        <n> {<vertex> <orientation> <parameter>} <m> {<surface> <pcurve> <pcurve or -1>
//        <first> <last>}             (two pcurves on a seam; no curve when degenerate)
//   coedge <edge> <orientation>
//   loop <closed> <n> {<coedge>}
//   face <surface> <tolerance> <natural bounds> <n> {<loop or vertex> <orientation>}
//   shell <closed> <n> {<face> <orientation>}
//   solid <n> {<shell, edge or vertex> <orientation>}
//                            (a vertex in a face, an edge or vertex in a solid lies inside or
//                            outside it: the point where two lumps touch)
//   compound <n> {<record> <orientation>}
//   body <2d> <form> <scale> <matrix, 9 by rows> <translation, 3> <n> {<lump> <orientation>}
//   side <face> <sides> <containment>
//   attrib <owner> <n> {<identifier> <level>} <m> {i <int> | r <real> | s <text>}
//                            the identifiers as write_id_level gave them, most derived first;
//                            owners are vertices, points, edges, coedges, loops, faces,
//                            shells, lumps and the body, and a chain the reader does not know
//                            is kept as written
//   sum <16 hex digits>      FNV-1a of the body's lines before it, line ends included
// Orientations: 0 forward, 1 reversed, 2 internal, 3 external. Reals in their shortest exact
// form; NaN and infinity are refused. Identifiers and texts escape bytes outside '!'..'~'
// and '%' as %XX. Geometry is written with the shapes' locations applied, B-spline curves as
//   bspline <degree> <periodic> <rational> <poles> <knots> {<pole> [<weight>]} {<knot> <mult>}
// and B-spline surfaces with the poles in rows of v: bspline <u degree> <v degree>
// <u periodic> <v periodic> <rational> <u poles> <v poles> <u knots> <v knots> ...
// Bezier curves and surfaces are written as B-splines; meshes are not saved.
//
// Frames are written as origin, axis, x and y directions (x and y in the plane of a 2D
// curve). A straight edge from (0, 0, 0) to (10, 0, 0) as a body:
//   zvkit-solid 1
//   1 body
//   curve line 0 0 0 1 0 0
//   point 0 0 0
//   vertex 1 1e-07
//   point 10 0 0
//   vertex 3 1e-07
//   edge 1e-07 1 1 0 0 0 10 2 2 0 0 4 1 10 0
//   body 0 0 1 1 0 0 0 1 0 0 0 1 0 0 0 1 5 0
//   sum e4293095be8f17a6
//
// Reading checks every number and reference of the whole file before it builds anything, then
// checks each built body cheaply (vertices on their edges, pcurves on their edges' curves,
// loops closed); a body whose sum does not match is also checked by the kernel's analyser.
#include "internal/kit_attrib.h"
#include "internal/kit_occt.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_CurveRepresentation.hxx>
#include <BRep_GCurve.hxx>
#include <BRep_ListIteratorOfListOfCurveRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_TFace.hxx>
#include <BRep_TVertex.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_BezierCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Hyperbola.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_OffsetCurve.hxx>
#include <Geom2d_Parabola.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Dump.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Turns the bodies of a list into the text form described above and builds bodies back from such
// text. Saving collects each body's records in a Writer, sums them, reads the finished text back
// through the reader and then hands it to the stream. Restoring cuts the text into lines and
// fields, runs one pass that checks and a second that builds kernel shapes, then checks the
// shapes, makes the attributes and registers the bodies last. Attribute classes take part through
// the free write and read calls at the end, which find the current writer or values in two
// globals. Save and restore share one static set of reader buffers, so its text, lines and records
// must not be replaced while in use.
const char header[] = "zvkit-solid 1";
// The first line without its version number. read_lines uses it to report a file of another
// version as KIT_BAD_FILE and anything else as KIT_FOREIGN_FILE.
const char magic[] = "zvkit-solid";

// Can be chained: hashing "ab" gives the same result as hashing "a" and passing that result in as
// h for "b". The writer hashes a body's lines in one go while the reader goes line by line, and
// both arrive at the same sum because of this.
std::uint64_t fnv(std::uint64_t h, std::string_view s) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}
// The value of h before any byte. Writer::body and pass must both start from it, or every body
// would look edited.
const std::uint64_t fnv_start = 0xcbf29ce484222325ull;

// The codes are spelled out here and in orientation_of, so the numbers in the file do not hang on
// the kernel's enum values. The two must stay each other's inverse.
int orientation_code(TopAbs_Orientation o) {
    switch (o) {
    case TopAbs_FORWARD: return 0;
    case TopAbs_REVERSED: return 1;
    case TopAbs_INTERNAL: return 2;
    case TopAbs_EXTERNAL: return 3;
    }
    return 0;
}

// The code indexes the table unchecked. Codes read from a file come through Cursor::orientation,
// which refuses anything outside 0 to 3.
TopAbs_Orientation orientation_of(int code) {
    const TopAbs_Orientation all[] = {TopAbs_FORWARD, TopAbs_REVERSED, TopAbs_INTERNAL, TopAbs_EXTERNAL};
    return all[code];
}

// Appends to out, so that a caller can put a separating space in front. "a b" becomes "a%20b" and
// "50%" becomes "50%25": no space or line end is left inside a field, which is what lets the
// reader split lines at single spaces.
void escape(std::string& out, std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    if (text.empty()) out += '%';  // "%" alone is the empty text
    for (unsigned char c : text) {
        if (c > ' ' && c <= '~' && c != '%') {
            out += char(c);
        } else {
            out += '%';
            // The high half of the byte first: a space is 0x20, so c >> 4 gives '2' and c & 15
            // gives '0'.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

// The kernel's curves in space and in a surface's parameters, handled by the same code.
struct Space {
    using Curve = Geom_Curve;
    using Line = Geom_Line;
    using Circle = Geom_Circle;
    using Ellipse = Geom_Ellipse;
    using Hyperbola = Geom_Hyperbola;
    using Parabola = Geom_Parabola;
    using BSpline = Geom_BSplineCurve;
    using Offset = Geom_OffsetCurve;
    using Trimmed = Geom_TrimmedCurve;
    using Poles = TColgp_Array1OfPnt;
    using Pnt = gp_Pnt;
    static constexpr const char* word = "curve";
    // Coordinates per pole, used to work out how many fields a B-spline line must hold, and the
    // compile-time switch for what exists in one dimension alone, such as an offset curve's
    // direction.
    static constexpr std::size_t dim = 3;
    static Handle(BSpline) to_bspline(const Handle(Curve)& c) { return GeomConvert::CurveToBSplineCurve(c); }
};

// The counterpart of Space for curves in (u, v). Both must offer the same names, since
// Writer::curve_record and Reader::curve are written once against them; a kind added to one needs
// its match in the other.
struct Plane2d {
    using Curve = Geom2d_Curve;
    using Line = Geom2d_Line;
    using Circle = Geom2d_Circle;
    using Ellipse = Geom2d_Ellipse;
    using Hyperbola = Geom2d_Hyperbola;
    using Parabola = Geom2d_Parabola;
    using BSpline = Geom2d_BSplineCurve;
    using Offset = Geom2d_OffsetCurve;
    using Trimmed = Geom2d_TrimmedCurve;
    using Poles = TColgp_Array1OfPnt2d;
    using Pnt = gp_Pnt2d;
    static constexpr const char* word = "pcurve";
    static constexpr std::size_t dim = 2;
    static Handle(BSpline) to_bspline(const Handle(Curve)& c) { return Geom2dConvert::CurveToBSplineCurve(c); }
};

// --- writing --------------------------------------------------------------------------------

struct Writer;
Writer* saving = nullptr;  // the writer an attribute's save writes into

// Geometry already written, by the kernel's object and the location applied to it.
template <class H>
struct Seen {
    // Each object's address leads to the locations it was written under and their record numbers.
    // Locations are applied to the geometry on writing, so one curve used under two locations
    // needs two records, while two edges using it under the same location share one.
    std::unordered_map<const void*, std::vector<std::pair<TopLoc_Location, int>>> map;
    int find(const H& h, const TopLoc_Location& l) const {
        auto it = map.find(h.get());
        if (it != map.end())
            for (const auto& [loc, index] : it->second)
                if (loc.IsEqual(l)) return index;
        return -1;
    }
    void add(const H& h, const TopLoc_Location& l, int index) { map[h.get()].emplace_back(l, index); }
};

// Builds the text of one body after another. A record is put together field by field in line, and
// end() moves it to lines and gives it its number. There is a single line buffer, so whatever a
// record refers to must be finished before the record's own first word is written.
struct Writer {
    std::string file;
    std::string lines;  // the current body's records
    std::string line;
    // The number the next record will get, starting again at 0 for each body. It has to agree with
    // the position the reader gives the record, as references are these numbers.
    int next = 0;
    // Set when a NaN or an infinity was met anywhere, attribute values included.
    // api_save_entity_list looks at it once all bodies are done and then refuses the whole list.
    bool bad_value = false;
    Seen<Handle(Geom_Curve)> curves;
    Seen<Handle(Geom2d_Curve)> pcurves;
    Seen<Handle(Geom_Surface)> surfaces;
    std::unordered_map<const void*, int> shapes;  // points, vertices, edges, faces... by TShape
    // The attribute being saved: its owner's record, identifiers and values.
    int owner = -1;
    // True between save_begin and save_end. The write calls do nothing outside that span, so a
    // stray call cannot add fields to some other record.
    bool in_attrib = false;
    // Kept apart from line because each group is preceded by its count, which is not known until
    // the attribute has written its last identifier or value.
    std::string ids, values;
    int id_count = 0, value_count = 0;
    // The number of the body record, set as soon as that record ends. Attributes owned by the body
    // itself refer to it, which is why they are written after it.
    int body_record = -1;
    std::unordered_map<const void*, std::vector<int>> wire_uses;        // coedge records of a wire
    std::unordered_map<int, std::pair<const void*, int>> coedge_edges;  // a coedge's edge and orientation

    // Puts no space before the first word of a line. The number writers below do put one in front,
    // so every record must start with a word. A text such as "surface plane" passes as two fields
    // at once.
    void word(const char* w) {
        if (!line.empty()) line += ' ';
        line += w;
    }
    // Twenty characters are enough for the longest value, the smallest 64-bit number with its
    // sign, so the result of the conversion needs no check.
    void integer(long long v) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        line += ' ';
        line.append(buf, r.ptr);
    }
    // The target is a parameter because attribute values are gathered in a text of their own,
    // while geometry goes straight into the line.
    void real(double v, std::string& to) {
        if (!std::isfinite(v)) {
            bad_value = true;
            // The zero merely keeps the text well formed until the save is refused; it does not
            // reach the stream.
            v = 0;
        }
        char buf[32];
        // Without a format or precision to_chars gives the shortest text that reads back as the
        // same double, such as 0.1 or 1e-07. It does not depend on the locale. The longest result
        // has 24 characters.
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        to += ' ';
        to.append(buf, r.ptr);
    }
    void real(double v) { real(v, line); }
    void xyz(const gp_XYZ& p) {
        real(p.X());
        real(p.Y());
        real(p.Z());
    }
    void xy(const gp_XY& p) {
        real(p.X());
        real(p.Y());
    }
    // Closes the record being built and returns its number, which the caller stores to refer to it
    // later. Leaving this call out would run two records together on one line and shift all later
    // numbers.
    int end() {
        lines += line;
        lines += '\n';
        line.clear();
        return next++;
    }

    // The record of an attribute's owner, -1 for none.
    int owner_record(const ENTITY* e) const {
        // An entity without a node, or whose node is dead, has no place in the file. The caller
        // skips an attribute for which this returns -1.
        const kit_node* n = kit_access::node(e);
        if (!n || n->dead) return -1;
        if (n->kind == kit::Kind::body) return body_record;
        if (n->kind == kit::Kind::coedge) {
            // A coedge has no shape of its own in the kernel, it is one use of an edge in a wire.
            // So its record is looked up among the uses of its wire.
            auto uses = wire_uses.find(n->wire.TShape().get());
            if (uses == wire_uses.end()) return -1;
            for (int u : uses->second) {
                const auto& [edge, orientation] = coedge_edges.at(u);
                // Edge and orientation together pick the use. A seam edge occurs twice in the same
                // wire, once forward and once reversed, and the edge alone would find the first of
                // the two for both.
                if (edge == n->shape.TShape().get() && orientation == orientation_code(n->shape.Orientation()))
                    return u;
            }
            return -1;
        }
        auto it = shapes.find(n->shape.TShape().get());
        if (it == shapes.end()) return -1;
        switch (n->kind) {
        // vertex() writes a point and its vertex one right after the other, so the point's number
        // is one less: vertex record 4 has point record 3. Any record put between the two would
        // break this.
        case kit::Kind::point: return n->shape.ShapeType() == TopAbs_VERTEX ? it->second - 1 : -1;
        case kit::Kind::lump:
        case kit::Kind::shell:
        case kit::Kind::face:
        case kit::Kind::loop:
        case kit::Kind::edge:
        case kit::Kind::vertex: return it->second;
        default: return -1;
        }
    }

    // Frames: origin, axis, x and y directions.
    void ax2(const gp_Ax2& a) {
        // The order origin, axis, x, y is fixed by the reader's frame(), which takes the fields in
        // the same order. The y direction is written too, although it follows from the others, so
        // that its last bits come back unchanged.
        xyz(a.Location().XYZ());
        xyz(a.Direction().XYZ());
        xyz(a.XDirection().XYZ());
        xyz(a.YDirection().XYZ());
    }
    // Here y carries more than rounding: a gp_Ax3 can be left-handed, and without y a mirrored
    // frame would come back as a right-handed one.
    void ax3(const gp_Ax3& a) {
        xyz(a.Location().XYZ());
        xyz(a.Direction().XYZ());
        xyz(a.XDirection().XYZ());
        xyz(a.YDirection().XYZ());
    }
    // A 2D frame can be turned either way as well, and its y direction is what tells which.
    void ax22d(const gp_Ax22d& a) {
        xy(a.Location().XY());
        xy(a.XDirection().XY());
        xy(a.YDirection().XY());
    }

    // The put overloads let curve_record write a position without knowing whether it is an axis or
    // a frame, in space or in the plane.
    void put(const gp_Pnt& p) { xyz(p.XYZ()); }
    void put(const gp_Pnt2d& p) { xy(p.XY()); }
    void put(const gp_Ax1& a) {
        xyz(a.Location().XYZ());
        xyz(a.Direction().XYZ());
    }
    void put(const gp_Ax2d& a) {
        xy(a.Location().XY());
        xy(a.Direction().XY());
    }
    void put(const gp_Ax2& a) { ax2(a); }
    void put(const gp_Ax22d& a) { ax22d(a); }

    // Returns the number of the curve's record and writes the record if this curve under this
    // location is new. It may add lines, so it must not be called while a record is half built.
    int curve(const Handle(Geom_Curve)& c, const TopLoc_Location& l) {
        int found = curves.find(c, l);
        if (found >= 0) return found;
        // The file knows no locations, so the curve is moved first. With an identity location the
        // kernel's own object is used as it is and no copy is made.
        Handle(Geom_Curve) g = l.IsIdentity() ? c : Handle(Geom_Curve)::DownCast(c->Transformed(l.Transformation()));
        int index = curve_record<Space>(g);
        curves.add(c, l, index);
        return index;
    }

    // A pcurve lives in the parameters of its surface. Moving the face in space does not change
    // it, hence the empty location as the key.
    int pcurve(const Handle(Geom2d_Curve)& c) {
        int found = pcurves.find(c, TopLoc_Location());
        if (found >= 0) return found;
        int index = curve_record<Plane2d>(c);
        pcurves.add(c, TopLoc_Location(), index);
        return index;
    }

    // Overloads that let curve_record write the basis of a trimmed or offset curve in either
    // dimension. The location is empty because g had its location applied before it got here.
    int basis(const Handle(Geom_Curve)& c) { return curve(c, TopLoc_Location()); }
    int basis(const Handle(Geom2d_Curve)& c) { return pcurve(c); }

    template <class T>
    int curve_record(const Handle(typename T::Curve)& g) {
        if (auto t = Handle(typename T::Trimmed)::DownCast(g)) {
            // The basis comes first, since it writes whole records into the same line buffer and
            // its number has to be lower than this record's. The calls nest: a trimmed offset of a
            // line gives the line, the offset and then the trimmed record.
            int b = basis(t->BasisCurve());
            word(T::word);
            word("trimmed");
            integer(b);
            real(t->FirstParameter());
            real(t->LastParameter());
            return end();
        }
        if (auto o = Handle(typename T::Offset)::DownCast(g)) {
            int b = basis(o->BasisCurve());
            word(T::word);
            word("offset");
            integer(b);
            real(o->Offset());
            // The direction tells to which side a curve in space is offset. In the plane the sign
            // of the distance is enough, and the reader expects no more fields there.
            if constexpr (T::dim == 3) xyz(o->Direction().XYZ());
            return end();
        }
        word(T::word);
        if (auto x = Handle(typename T::Line)::DownCast(g)) {
            word("line");
            put(x->Position());
        } else if (auto x = Handle(typename T::Circle)::DownCast(g)) {
            word("circle");
            put(x->Position());
            real(x->Radius());
        } else if (auto x = Handle(typename T::Ellipse)::DownCast(g)) {
            word("ellipse");
            put(x->Position());
            real(x->MajorRadius());
            real(x->MinorRadius());
        } else if (auto x = Handle(typename T::Hyperbola)::DownCast(g)) {
            word("hyperbola");
            put(x->Position());
            real(x->MajorRadius());
            real(x->MinorRadius());
        } else if (auto x = Handle(typename T::Parabola)::DownCast(g)) {
            word("parabola");
            put(x->Position());
            real(x->Focal());
        } else {
            Handle(typename T::BSpline) b = Handle(typename T::BSpline)::DownCast(g);
            // Whatever is none of the kinds above, a Bezier curve for instance, is turned into a
            // B-spline and comes back as one.
            if (b.IsNull()) b = T::to_bspline(g);
            word("bspline");
            integer(b->Degree());
            integer(b->IsPeriodic() ? 1 : 0);
            integer(b->IsRational() ? 1 : 0);
            integer(b->NbPoles());
            integer(b->NbKnots());
            for (int i = 1; i <= b->NbPoles(); ++i) {
                put(b->Pole(i));
                // The weight follows its own pole, and just on a rational curve. The reader works
                // out the length of the line from the same flag: 4 poles and 2 knots in space take
                // 4 * 3 + 2 * 2 = 16 fields, or 20 with weights.
                if (b->IsRational()) real(b->Weight(i));
            }
            for (int i = 1; i <= b->NbKnots(); ++i) {
                real(b->Knot(i));
                integer(b->Multiplicity(i));
            }
        }
        return end();
    }

    // Does for surfaces what curve() does for curves in space: looks up object and location, and
    // writes a moved copy when they are new.
    int surface(const Handle(Geom_Surface)& s, const TopLoc_Location& l) {
        int found = surfaces.find(s, l);
        if (found >= 0) return found;
        Handle(Geom_Surface) g =
            l.IsIdentity() ? s : Handle(Geom_Surface)::DownCast(s->Transformed(l.Transformation()));
        int index = surface_record(g);
        surfaces.add(s, l, index);
        return index;
    }

    int surface_record(const Handle(Geom_Surface)& g) {
        if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(g)) {
            // As with curves, the basis is finished before this record's first word. The offset,
            // revolution and extrusion branches below keep to the same order.
            int basis = surface(t->BasisSurface(), TopLoc_Location());
            double u1, u2, v1, v2;
            t->Bounds(u1, u2, v1, v2);
            word("surface trimmed");
            integer(basis);
            real(u1);
            real(u2);
            real(v1);
            real(v2);
            return end();
        }
        if (auto o = Handle(Geom_OffsetSurface)::DownCast(g)) {
            int basis = surface(o->BasisSurface(), TopLoc_Location());
            word("surface offset");
            integer(basis);
            real(o->Offset());
            return end();
        }
        if (auto r = Handle(Geom_SurfaceOfRevolution)::DownCast(g)) {
            int basis = curve(r->BasisCurve(), TopLoc_Location());
            word("surface revolution");
            integer(basis);
            xyz(r->Axis().Location().XYZ());
            xyz(r->Axis().Direction().XYZ());
            return end();
        }
        if (auto e = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(g)) {
            int basis = curve(e->BasisCurve(), TopLoc_Location());
            word("surface extrusion");
            integer(basis);
            xyz(e->Direction().XYZ());
            return end();
        }
        if (auto x = Handle(Geom_Plane)::DownCast(g)) {
            word("surface plane");
            ax3(x->Position());
        } else if (auto x = Handle(Geom_CylindricalSurface)::DownCast(g)) {
            word("surface cylinder");
            ax3(x->Position());
            real(x->Radius());
        } else if (auto x = Handle(Geom_ConicalSurface)::DownCast(g)) {
            word("surface cone");
            ax3(x->Position());
            real(x->SemiAngle());
            real(x->RefRadius());
        } else if (auto x = Handle(Geom_SphericalSurface)::DownCast(g)) {
            word("surface sphere");
            ax3(x->Position());
            real(x->Radius());
        } else if (auto x = Handle(Geom_ToroidalSurface)::DownCast(g)) {
            word("surface torus");
            ax3(x->Position());
            real(x->MajorRadius());
            real(x->MinorRadius());
        } else {
            Handle(Geom_BSplineSurface) b = Handle(Geom_BSplineSurface)::DownCast(g);
            // Surfaces of other kinds, Bezier surfaces among them, go out converted to B-splines.
            if (b.IsNull()) b = GeomConvert::SurfaceToBSplineSurface(g);
            // One flag for both directions: if either is rational, each pole gets a weight. The
            // reader then builds a rational surface from the full grid.
            bool rational = b->IsURational() || b->IsVRational();
            word("surface bspline");
            integer(b->UDegree());
            integer(b->VDegree());
            integer(b->IsUPeriodic() ? 1 : 0);
            integer(b->IsVPeriodic() ? 1 : 0);
            integer(rational ? 1 : 0);
            integer(b->NbUPoles());
            integer(b->NbVPoles());
            integer(b->NbUKnots());
            integer(b->NbVKnots());
            // The u index runs outside and the v index inside, so all poles of the first u row
            // come first. The reader fills its grid with the same two nested loops.
            for (int i = 1; i <= b->NbUPoles(); ++i)
                for (int j = 1; j <= b->NbVPoles(); ++j) {
                    xyz(b->Pole(i, j).XYZ());
                    if (rational) real(b->Weight(i, j));
                }
            for (int i = 1; i <= b->NbUKnots(); ++i) {
                real(b->UKnot(i));
                integer(b->UMultiplicity(i));
            }
            for (int i = 1; i <= b->NbVKnots(); ++i) {
                real(b->VKnot(i));
                integer(b->VMultiplicity(i));
            }
        }
        return end();
    }

    // The shapes of a body by kind (vertex, edge, -, wire, face, shell, solid, compound of
    // solids, compound), each once, children first, located from the body's top.
    std::vector<TopoDS_Shape> by_kind[9];

    // The number is the place in by_kind, and body() goes through those lists from the parts up to
    // the wholes. Index 2 stays empty. Compsolids come before compounds, as a compound may hold
    // them.
    static int level(TopAbs_ShapeEnum t) {
        switch (t) {
        case TopAbs_VERTEX: return 0;
        case TopAbs_EDGE: return 1;
        case TopAbs_WIRE: return 3;
        case TopAbs_FACE: return 4;
        case TopAbs_SHELL: return 5;
        case TopAbs_SOLID: return 6;
        case TopAbs_COMPSOLID: return 7;
        default: return 8;
        }
    }

    std::unordered_map<const void*, bool> gathered;
    void gather(const TopoDS_Shape& s) {
        // Keyed by TShape, so an edge shared by two faces or a face shared by two solids is
        // collected the first time it is met and gets one record.
        if (!gathered.emplace(s.TShape().get(), true).second) return;
        // Locations add up on the way down, so that geometry can be written where it stands in the
        // body. Orientations do not, because a record keeps each child's orientation relative to
        // its own parent.
        for (TopoDS_Iterator it(s, Standard_False, Standard_True); it.More(); it.Next()) gather(it.Value());
        // Added after its children. That puts a compound inside another compound before the outer
        // one in their common list, as references may not point forward.
        by_kind[level(s.ShapeType())].push_back(s);
    }

    // Writes a count and then record number and orientation for each child. The children's records
    // must exist by now: at() throws for a shape that has none. Children are found by TShape, so
    // their locations play no part.
    void children(const TopoDS_Shape& s, bool with_orientation) {
        int n = 0;
        for (TopoDS_Iterator it(s, Standard_False, Standard_False); it.More(); it.Next()) ++n;
        integer(n);
        for (TopoDS_Iterator it(s, Standard_False, Standard_False); it.More(); it.Next()) {
            integer(shapes.at(it.Value().TShape().get()));
            if (with_orientation) integer(orientation_code(it.Value().Orientation()));
        }
    }

    // Writes two records, the point with the vertex's location applied and then the vertex. The
    // pair must stay together, as owner_record finds the point by subtracting one.
    void vertex(const TopoDS_Vertex& v) {
        word("point");
        xyz(BRep_Tool::Pnt(v).XYZ());
        int p = end();
        word("vertex");
        integer(p);
        real(BRep_Tool::Tolerance(v));
        shapes[v.TShape().get()] = end();
    }

    // The curves of an edge, written when new: the curve in space first, then those on faces
    // in the edge's order.
    struct On {
        // Record numbers of the surface and of its one or two pcurves. second is -1 except on a
        // seam, where the edge runs along both sides of a closed surface. f and l are the range on
        // these pcurves, which may differ from the range in space.
        int surface, first, second;
        double f, l;
    };
    struct EdgeCurves {
        // Stays -1 when the edge has no curve in space, which the reader accepts for a degenerate
        // edge alone.
        int c3 = -1;
        double f3 = 0, l3 = 0;
        std::vector<On> on;
    };
    // Called twice for each edge: early in body(), so that the geometry is written ahead of all
    // points, and again from edge(), where every curve is found as already written and the call
    // just returns the numbers.
    EdgeCurves curves_of(const TopoDS_Edge& e) {
        auto te = Handle(BRep_TEdge)::DownCast(e.TShape());
        EdgeCurves out;
        // The kernel keeps curves in space and on surfaces in one list, in no promised order. The
        // first pass takes the curve in space and the second the others, so the records come out
        // in the same order whichever way the list is sorted.
        for (int pass = 0; pass < 2; ++pass)
            for (BRep_ListIteratorOfListOfCurveRepresentation it(te->Curves()); it.More(); it.Next()) {
                const Handle(BRep_CurveRepresentation)& r = it.Value();
                auto gc = Handle(BRep_GCurve)::DownCast(r);
                if (gc.IsNull()) continue;  // meshes and regularity are not saved
                // Both the edge and the single representation can carry a location, and the
                // surface stands at the product of the two. face_surface builds its location in
                // the same way, so edge and face arrive at the same surface record.
                TopLoc_Location l = e.Location() * r->Location();
                if (pass == 0 && r->IsCurve3D() && !r->Curve3D().IsNull()) {
                    out.c3 = curve(r->Curve3D(), l);
                    gc->Range(out.f3, out.l3);
                } else if (pass == 1 && r->IsCurveOnSurface()) {
                    // Values in braces are evaluated from left to right, so the surface record is
                    // written before the pcurve's.
                    On o{surface(r->Surface(), l), pcurve(r->PCurve()), -1, 0, 0};
                    if (r->IsCurveOnClosedSurface()) o.second = pcurve(r->PCurve2());
                    gc->Range(o.f, o.l);
                    out.on.push_back(o);
                }
            }
        // A degenerate edge takes its range from its first pcurve. Its vertices need parameters at
        // the ends of some range, and the reader compares them with the two numbers on the edge's
        // line.
        if (out.c3 < 0 && !out.on.empty()) {
            out.f3 = out.on.front().f;
            out.l3 = out.on.front().l;
        }
        return out;
    }

    int face_surface(const TopoDS_Face& f) {
        auto tf = Handle(BRep_TFace)::DownCast(f.TShape());
        // A face without a surface gives -1, which the reader refuses. Such a body therefore fails
        // the read-back inside the save instead of leaving a bad file.
        return tf->Surface().IsNull() ? -1 : surface(tf->Surface(), f.Location() * tf->Location());
    }

    void edge(const TopoDS_Edge& e) {
        auto te = Handle(BRep_TEdge)::DownCast(e.TShape());
        // This must come before the word "edge", because a curve not yet written would otherwise
        // land in the middle of the edge's record.
        EdgeCurves g = curves_of(e);
        int c3 = g.c3;
        double f3 = g.f3, l3 = g.l3;
        const std::vector<On>& on = g.on;
        word("edge");
        real(te->Tolerance());
        integer(te->SameParameter() ? 1 : 0);
        integer(te->SameRange() ? 1 : 0);
        integer(te->Degenerated() ? 1 : 0);
        integer(c3);
        real(f3);
        real(l3);
        int n = 0;
        for (TopoDS_Iterator it(e, Standard_False, Standard_False); it.More(); it.Next()) ++n;
        integer(n);
        for (TopoDS_Iterator it(e, Standard_False, Standard_True); it.More(); it.Next()) {
            const TopoDS_Vertex& v = TopoDS::Vertex(it.Value());
            integer(shapes.at(v.TShape().get()));
            integer(orientation_code(v.Orientation()));
            // The ends sit at the range's ends; an inner vertex has its own parameter.
            double p = v.Orientation() == TopAbs_REVERSED ? l3 : f3;
            // An inner vertex is asked for its own parameter, on the forward edge so that the
            // edge's orientation does not enter. The parameter of an external vertex is written as
            // the start of the range, and the reader makes no use of it.
            if (c3 >= 0 && v.Orientation() == TopAbs_INTERNAL)
                p = BRep_Tool::Parameter(v, TopoDS::Edge(e.Oriented(TopAbs_FORWARD)));
            real(p);
        }
        // A count of zero is written too. The reader expects this field on every edge, and the
        // straight edge in the description above ends with it.
        integer(static_cast<long long>(on.size()));
        for (const On& o : on) {
            integer(o.surface);
            integer(o.first);
            integer(o.second);
            real(o.f);
            real(o.l);
        }
        shapes[e.TShape().get()] = end();
    }

    void face(const TopoDS_Face& f) {
        auto tf = Handle(BRep_TFace)::DownCast(f.TShape());
        // Looked up before the record starts, for the reason given for edges. By this time body()
        // has written the surface, so no new line comes of it.
        int s = face_surface(f);
        word("face");
        integer(s);
        real(tf->Tolerance());
        integer(tf->NaturalRestriction() ? 1 : 0);
        children(f, true);
        shapes[f.TShape().get()] = end();
    }

    // Writes one body from the geometry up and appends it, with its sum, to file. The order of the
    // steps is the order of references: each step may look up shapes stored by the ones before it,
    // and moving a step up makes shapes.at throw.
    void body(BODY* b) {
        const kit::BodyData& d = kit::data(b);
        lines.clear();
        next = 0;
        // Numbers start again with every body, so nothing found in an earlier body may be reused
        // here. A surface shared by two bodies is written once in each.
        curves.map.clear();
        pcurves.map.clear();
        surfaces.map.clear();
        shapes.clear();
        gathered.clear();
        for (auto& k : by_kind) k.clear();
        // The top compound itself is not gathered. Its children are the lumps, and the compound is
        // represented by the body record.
        for (TopoDS_Iterator it(d.shape, Standard_False, Standard_True); it.More(); it.Next()) gather(it.Value());
        // Geometry first, then points with their vertices.
        for (const TopoDS_Shape& s : by_kind[1]) curves_of(TopoDS::Edge(s));
        for (const TopoDS_Shape& s : by_kind[4]) face_surface(TopoDS::Face(s));
        for (const TopoDS_Shape& s : by_kind[0]) vertex(TopoDS::Vertex(s));
        for (const TopoDS_Shape& s : by_kind[1]) edge(TopoDS::Edge(s));
        // Coedges: one per edge use of each wire, in the wire's order.
        wire_uses.clear();
        coedge_edges.clear();
        for (const TopoDS_Shape& w : by_kind[3])
            for (TopoDS_Iterator it(w, Standard_False, Standard_False); it.More(); it.Next()) {
                word("coedge");
                integer(shapes.at(it.Value().TShape().get()));
                integer(orientation_code(it.Value().Orientation()));
                // The number is stored twice: by wire, to write the loop's list in the wire's
                // order, and by coedge, for owner_record to recognise the use by edge and
                // orientation.
                int index = end();
                wire_uses[w.TShape().get()].push_back(index);
                coedge_edges[index] = {it.Value().TShape().get(), orientation_code(it.Value().Orientation())};
            }
        for (const TopoDS_Shape& w : by_kind[3]) {
            // For a wire without edges this makes an empty list, and the loop is written with a
            // count of 0.
            const std::vector<int>& uses = wire_uses[w.TShape().get()];
            word("loop");
            integer(w.Closed() ? 1 : 0);
            integer(static_cast<long long>(uses.size()));
            for (int u : uses) integer(u);
            shapes[w.TShape().get()] = end();
        }
        for (const TopoDS_Shape& s : by_kind[4]) face(TopoDS::Face(s));
        for (const TopoDS_Shape& s : by_kind[5]) {
            word("shell");
            integer(s.Closed() ? 1 : 0);
            children(s, true);
            shapes[s.TShape().get()] = end();
        }
        // Solids first, then compsolids, then compounds. The last two share the word "compound",
        // so a compsolid comes back as a compound.
        for (int k = 6; k <= 8; ++k)
            for (const TopoDS_Shape& s : by_kind[k]) {
                word(k == 6 ? "solid" : "compound");
                children(s, true);
                shapes[s.TShape().get()] = end();
            }
        // The pending transform is stored beside the shape and not applied to it. The geometry
        // above was therefore written without it.
        const gp_Trsf& t = d.pending;
        word("body");
        integer(d.two_d ? 1 : 0);
        integer(int(t.Form()));
        real(t.ScaleFactor());
        // HVectorialPart is the matrix without the scale factor, which has its own field. For a
        // body scaled by 2 without turning, the file holds scale 2 and the unit matrix, not a
        // matrix with 2 on its diagonal.
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) real(t.HVectorialPart()(r, c));
        xyz(t.TranslationPart());
        children(d.shape, true);
        body_record = end();
        // Face sides, in record order.
        std::vector<std::pair<int, const kit::Side*>> sides;
        // The sides are kept by TShape address, whose order can change from run to run. Sorting by
        // record number makes the same body give the same text. A side whose face is no longer in
        // the body is left out.
        for (const auto& [tshape, side] : d.sides) {
            auto it = shapes.find(tshape);
            if (it != shapes.end()) sides.emplace_back(it->second, &side);
        }
        std::sort(sides.begin(), sides.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [index, side] : sides) {
            word("side");
            integer(index);
            integer(side->sides);
            integer(side->cont);
            // Sides and attributes take numbers here which the reader does not count. That does no
            // harm: they come after the body record and no reference points at them.
            end();
        }
        // Attributes, owners in the order of their first attribute; each writes itself.
        for (ATTRIB* a : kit::attributes_in_order(b)) {
            owner = owner_record(a->owner());
            if (owner < 0) continue;  // an owner the file does not hold, such as a curve
            ENTITY_LIST list;
            // The write calls take no writer as an argument and reach it through this global. An
            // attribute that does not call save_begin leaves no record, since save_end and the
            // write calls then do nothing.
            saving = this;
            in_attrib = false;
            a->save(list);
            saving = nullptr;
        }
        // Taken when sides and attributes have been added, so it covers every line of the body but
        // not the header, the count or the sum line itself.
        std::uint64_t sum = fnv(fnv_start, lines);
        // Sixteen digits and the closing null. The leading zeros are needed, as the reader refuses
        // a sum of any other length.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(sum));
        file += lines;
        file += "sum ";
        file += hex;
        file += '\n';
    }
};

// --- reading --------------------------------------------------------------------------------

struct Bad {
    // Thrown by the reading code for anything wrong in the text. It is caught in build(), which
    // turns it into KIT_BAD_FILE with this text as the reason.
    std::string what;
};

// The kinds a reference may point at. Side, attribute and sum lines have none because no record
// refers to them.
enum class R { curve, pcurve, surface, point, vertex, edge, coedge, loop, face, shell, solid, compound, body };

// One numbered line as read. Which fields are filled depends on the kind, and in the checking pass
// the handles and the shape stay null: that pass needs the kind and the position alone to check
// references.
struct Record {
    R kind;
    Handle(Geom_Curve) c3;
    Handle(Geom2d_Curve) c2;
    Handle(Geom_Surface) s;
    gp_Pnt p;
    TopoDS_Shape shape;
    int orientation = 0;  // a coedge's
    std::size_t point = 0;  // a vertex's point record
    std::size_t wire = 0;   // a coedge's loop record, once the loop is read
};

// The fields of one line.
struct Cursor {
    // Points into Fields::all, so a cursor is good until the fields are split again. The words it
    // returns are pieces of the file's text and are not copied.
    const std::string_view* t;
    std::size_t n;
    std::size_t i = 0;
    std::size_t left() const { return n - i; }
    // Running off the end of a line is an error here, so the functions that read fields need no
    // length checks of their own.
    std::string_view word() {
        if (i >= n) throw Bad{"a field is missing"};
        return t[i++];
    }
    // Reads one whole number and holds it to lo and hi, both included. Callers that then narrow it
    // to int depend on that range.
    long long integer(long long lo, long long hi) {
        std::string_view w = word();
        long long v = 0;
        auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        // The whole field must be used up: "12x" and "1.5" are refused, and so is a number too
        // large for 64 bits.
        if (r.ec != std::errc() || r.ptr != w.data() + w.size()) throw Bad{"a whole number is wrong"};
        if (v < lo || v > hi) throw Bad{"a number is out of range"};
        return v;
    }
    double real() {
        std::string_view w = word();
        double v = 0;
        auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        if (r.ec != std::errc() || r.ptr != w.data() + w.size()) throw Bad{"a real number is wrong"};
        // from_chars also accepts the words "nan" and "inf", hence a check of its own.
        if (!std::isfinite(v)) throw Bad{"a real number is not finite"};
        return v;
    }
    double positive() {
        double v = real();
        // Written as a negated comparison, so a value that compares false with everything would be
        // refused as well.
        if (!(v > 0)) throw Bad{"a value must be positive"};
        return v;
    }
    double nonnegative() {
        double v = real();
        if (!(v >= 0)) throw Bad{"a value must not be negative"};
        return v;
    }
    bool flag() { return integer(0, 1) != 0; }
    int orientation() { return int(integer(0, 3)); }
    // A count of items of `per` fields each that the line still holds.
    int count(std::size_t per, std::size_t after = 0) {
        // The upper limit keeps the product below from wrapping round in 64 bits.
        long long n = integer(0, 1 << 30);
        // Checked before the caller sizes a list, so a damaged count cannot ask for memory the
        // line could not fill. `after` is what must still follow the items: for the two vertices
        // of the sample edge 7 fields are left, and 2 * 3 + 1 for the next count is just enough.
        if (per * std::size_t(n) + after > left()) throw Bad{"a count is larger than the line"};
        return int(n);
    }
    void done() const {
        // To be called once the last field is read and before anything is built, so that surplus
        // fields are reported by the checking pass.
        if (i != n) throw Bad{"the line has too many fields"};
    }
};

gp_XYZ xyz(Cursor& c) {
    double x = c.real(), y = c.real(), z = c.real();
    return gp_XYZ(x, y, z);
}
gp_XY xy(Cursor& c) {
    double x = c.real(), y = c.real();
    return gp_XY(x, y);
}

// The kernel's directions and frames normalise what they are given, which moves the last
// bits: once checked, they are filled with the values read, so that they come back as saved.
template <class T, std::size_t N>
T exactly(const double (&v)[N]) {
    // Copying bytes into a kernel type works if its fields are plain doubles in a known order.
    // These conditions stop the build if the size or the nature of the type changes, but they do
    // not notice fields changing places.
    static_assert(sizeof(T) == sizeof v && std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T>);
    T out;
    std::memcpy(static_cast<void*>(&out), v, sizeof v);
    return out;
}

// The values are copied as they stand and not normalised, so the length has to be right already.
// The margin of 1e-9 covers rounding.
void unit(const gp_XYZ& v) {
    if (!(std::fabs(v.Modulus() - 1) < 1e-9)) throw Bad{"a direction is not of unit length"};
}
void unit(const gp_XY& v) {
    if (!(std::fabs(v.Modulus() - 1) < 1e-9)) throw Bad{"a direction is not of unit length"};
}
// Takes the dot product of two unit vectors, which is 0 for a right angle.
void square(double dot) {
    if (!(std::fabs(dot) < 1e-9)) throw Bad{"a frame is not square"};
}

gp_Dir dir(Cursor& c) {
    gp_XYZ v = xyz(c);
    unit(v);
    // Taken through an array so that the three values reach the kernel's object without its
    // constructor, which would divide them by their length.
    double d[3] = {v.X(), v.Y(), v.Z()};
    return exactly<gp_Dir>(d);
}
gp_Ax1 ax1(Cursor& c) {
    gp_XYZ p = xyz(c), n = xyz(c);
    unit(n);
    double d[6] = {p.X(), p.Y(), p.Z(), n.X(), n.Y(), n.Z()};
    return exactly<gp_Ax1>(d);
}
gp_Ax2d ax2d(Cursor& c) {
    gp_XY p = xy(c), n = xy(c);
    unit(n);
    double d[4] = {p.X(), p.Y(), n.X(), n.Y()};
    return exactly<gp_Ax2d>(d);
}
// Laid out as origin, axis, y, x; a gp_Ax2 turns right-handed.
template <class T>
T frame(Cursor& c, bool right_handed) {
    gp_XYZ p = xyz(c), n = xyz(c), x = xyz(c), y = xyz(c);
    unit(n), unit(x), unit(y);
    // All three pairs are tested. Two of them would still let x and y lie at a slant to each
    // other.
    square(n.Dot(x)), square(n.Dot(y)), square(x.Dot(y));
    // With n = (0, 0, 1) and x = (1, 0, 0), y = (0, 1, 0) gives +1 and passes, while y = (0, -1,
    // 0) gives -1. The second is allowed for a gp_Ax3 and refused for a gp_Ax2.
    if (right_handed && !(n.Dot(x.Crossed(y)) > 0)) throw Bad{"a frame is left-handed"};
    // The file gives x before y and the kernel's type holds y before x, so the two change places
    // here. Undoing the swap would turn circles and planes by a quarter and still pass the size
    // check.
    double d[12] = {p.X(), p.Y(), p.Z(), n.X(), n.Y(), n.Z(), y.X(), y.Y(), y.Z(), x.X(), x.Y(), x.Z()};
    return exactly<T>(d);
}
gp_Ax2 ax2(Cursor& c) { return frame<gp_Ax2>(c, true); }
gp_Ax3 ax3(Cursor& c) { return frame<gp_Ax3>(c, false); }
// Laid out as origin, y, x.
gp_Ax22d ax22d(Cursor& c) {
    gp_XY p = xy(c), x = xy(c), y = xy(c);
    unit(x), unit(y);
    square(x.Dot(y));
    // The same exchange of x and y as for the frames in space.
    double d[6] = {p.X(), p.Y(), y.X(), y.Y(), x.X(), x.Y()};
    return exactly<gp_Ax22d>(d);
}

// Knots increasing, multiplicities that fit the degree and the pole count.
void check_knots(const std::vector<double>& knots, const std::vector<int>& mults, int degree, bool periodic,
                 int poles) {
    // check_knots refuses what the kernel's constructors would throw on, so the fault is found in
    // the checking pass and has a clear text. The reader gives knots and mults the same length.
    if (knots.size() < 2) throw Bad{"too few knots"};
    long long sum = 0;
    for (std::size_t i = 0; i < knots.size(); ++i) {
        if (i > 0 && !(knots[i] > knots[i - 1])) throw Bad{"the knots do not increase"};
        bool end = i == 0 || i + 1 == knots.size();
        // The end knots of a curve that is not periodic may have one more than the degree, which
        // makes the curve start and end at its outer poles.
        int most = end && !periodic ? degree + 1 : degree;
        if (mults[i] < 1 || mults[i] > most) throw Bad{"a multiplicity does not fit the degree"};
        sum += mults[i];
    }
    // In a periodic curve the last knot is the first one again, so its multiplicity counts once:
    // degree 2 with multiplicities 2, 2, 2, 2 has 8 - 2 = 6 poles.
    if (periodic) {
        if (mults.front() != mults.back()) throw Bad{"periodic end multiplicities differ"};
        if (sum - mults.back() != poles) throw Bad{"the poles do not match the knots"};
    } else if (sum != poles + degree + 1) {
        throw Bad{"the poles do not match the knots"};
    }
}

// Turns the lines of all bodies into records kept in one list. The same code serves both passes:
// every function reads and checks its fields in full, and then either returns something empty or,
// with build set, the kernel's object.
struct Reader {
    std::vector<Record> rec;
    bool build = false;
    // The file counts records from 0 in each body while rec holds all bodies in a row. index()
    // adds this offset, so a reference cannot reach into another body.
    std::size_t first = 0;  // the body's first record in rec

    // A reference to an earlier record of the body, of one of the kinds.
    std::size_t index(Cursor& c, std::initializer_list<R> kinds) {
        long long i = c.integer(0, 1 << 30);
        // The record being read is not in rec yet, so it cannot refer to itself either. With 5
        // records of the body read, references 0 to 4 are good.
        if (std::size_t(i) >= rec.size() - first) throw Bad{"a reference points forward"};
        // From here on positions are absolute in rec. Stored positions, such as those in
        // AttribRead and BodyRead, are of this sort and not the numbers in the file.
        std::size_t at = first + std::size_t(i);
        for (R k : kinds)
            if (rec[at].kind == k) return at;
        throw Bad{"a reference points at the wrong kind"};
    }
    // The reference holds while one line is being read, because pass() adds to rec after the
    // line's record is complete.
    const Record& ref(Cursor& c, std::initializer_list<R> kinds) { return rec[index(c, kinds)]; }
    // -1 for none.
    long long ref_or_none(Cursor& c, std::initializer_list<R> kinds) {
        // The field is compared as text and stepped over by hand, since index() accepts no
        // negative number.
        if (c.left() && c.t[c.i] == "-1") {
            ++c.i;
            return -1;
        }
        return (long long)index(c, kinds);
    }

    // The unused pointer argument picks the overload: the curve template passes a null pointer of
    // its own type and gets 3D or 2D reading from the same call.
    static gp_Pnt point(Cursor& c, gp_Pnt*) { return gp_Pnt(xyz(c)); }
    static gp_Pnt2d point(Cursor& c, gp_Pnt2d*) { return gp_Pnt2d(xy(c)); }
    static gp_Ax1 line_axis(Cursor& c, Space*) { return ax1(c); }
    static gp_Ax2d line_axis(Cursor& c, Plane2d*) { return ax2d(c); }
    static gp_Ax2 conic_frame(Cursor& c, Space*) { return ax2(c); }
    static gp_Ax22d conic_frame(Cursor& c, Plane2d*) { return ax22d(c); }

    template <class T>
    Handle(typename T::Curve) curve(Cursor& c) {
        // The basis must be of the same dimension. A pcurve trimmed from a curve in space is
        // refused by its kind.
        const R kind_of_basis = T::dim == 3 ? R::curve : R::pcurve;
        auto basis = [&](const Record& r) -> const Handle(typename T::Curve)& {
            if constexpr (T::dim == 3) return r.c3;
            else return r.c2;
        };
        std::string_view kind = c.word();
        if (kind == "line") {
            auto a = line_axis(c, (T*)nullptr);
            c.done();
            if (build) return new typename T::Line(a);
        } else if (kind == "circle") {
            auto a = conic_frame(c, (T*)nullptr);
            double r = c.nonnegative();
            c.done();
            if (build) return new typename T::Circle(a, r);
        } else if (kind == "ellipse" || kind == "hyperbola") {
            auto a = conic_frame(c, (T*)nullptr);
            double big = c.nonnegative(), small = c.nonnegative();
            c.done();
            // Asked of the ellipse alone. A hyperbola's minor radius may well be larger than its
            // major one.
            if (kind == "ellipse" && big < small) throw Bad{"an ellipse's radii are swapped"};
            if (build) {
                if (kind == "ellipse") return new typename T::Ellipse(a, big, small);
                return new typename T::Hyperbola(a, big, small);
            }
        } else if (kind == "parabola") {
            auto a = conic_frame(c, (T*)nullptr);
            double f = c.nonnegative();
            c.done();
            if (build) return new typename T::Parabola(a, f);
        } else if (kind == "offset") {
            const Record& b = ref(c, {kind_of_basis});
            double d = c.real();
            if constexpr (T::dim == 3) {
                gp_Dir v = dir(c);
                c.done();
                if (build) return new Geom_OffsetCurve(basis(b), d, v);
            } else {
                c.done();
                if (build) return new Geom2d_OffsetCurve(basis(b), d);
            }
        } else if (kind == "trimmed") {
            const Record& b = ref(c, {kind_of_basis});
            double u1 = c.real(), u2 = c.real();
            c.done();
            if (!(u1 < u2)) throw Bad{"a trimmed range is empty"};
            // The last argument turns off the kernel's shifting of bounds into the basic period.
            // With it on, a trimmed circle could come back with other parameters than its edges
            // use.
            if (build) return new typename T::Trimmed(basis(b), u1, u2, Standard_True, Standard_False);
        } else if (kind == "bspline") {
            int degree = int(c.integer(1, T::BSpline::MaxDegree()));
            bool periodic = c.flag(), rational = c.flag();
            int poles = int(c.integer(2, 1 << 24)), knots = int(c.integer(2, 1 << 24));
            // The exact number of fields that must follow. A rational pcurve with 3 poles and 2
            // knots needs 3 * 3 + 2 * 2 = 13.
            std::size_t need = std::size_t(poles) * (T::dim + (rational ? 1 : 0)) + std::size_t(knots) * 2;
            // Must stand before the arrays are made. The counts may be as large as 16777216, and
            // this ties them to what the line really holds.
            if (need != c.left()) throw Bad{"the pole and knot counts do not match the line"};
            typename T::Poles p(1, poles);
            TColStd_Array1OfReal w(1, poles);
            for (int i = 1; i <= poles; ++i) {
                p(i) = point(c, (typename T::Pnt*)nullptr);
                // The 1.0 is a filler for curves without weights; the constructor used for those
                // does not get the array.
                w(i) = rational ? c.positive() : 1.0;
            }
            std::vector<double> k(knots);
            std::vector<int> m(knots);
            for (int i = 0; i < knots; ++i) {
                k[i] = c.real();
                m[i] = int(c.integer(1, 1 << 24));
            }
            c.done();
            // Done in both passes, ahead of the kernel's constructor. The knots are therefore read
            // into plain vectors first and copied into the kernel's arrays, which count from 1,
            // when building.
            check_knots(k, m, degree, periodic, poles);
            if (build) {
                TColStd_Array1OfReal ka(1, knots);
                TColStd_Array1OfInteger ma(1, knots);
                for (int i = 0; i < knots; ++i) ka(i + 1) = k[i], ma(i + 1) = m[i];
                if (rational) return new typename T::BSpline(p, w, ka, ma, degree, periodic);
                return new typename T::BSpline(p, ka, ma, degree, periodic);
            }
        } else {
            throw Bad{"unknown curve"};
        }
        // Reached when just checking: every field was good, but nothing was made. The caller
        // stores the null handle, and the record's kind is enough for later references.
        return nullptr;
    }

    // Works like curve(): the fields are read in the order Writer::surface_record gives them,
    // done() ends the line, the ranges are checked and an object is made if build is set.
    Handle(Geom_Surface) surface(Cursor& c) {
        std::string_view kind = c.word();
        if (kind == "plane") {
            gp_Ax3 a = ax3(c);
            c.done();
            if (build) return new Geom_Plane(a);
        } else if (kind == "cylinder" || kind == "sphere") {
            gp_Ax3 a = ax3(c);
            double r = c.nonnegative();
            c.done();
            if (build) {
                if (kind == "cylinder") return new Geom_CylindricalSurface(a, r);
                return new Geom_SphericalSurface(a, r);
            }
        } else if (kind == "cone") {
            gp_Ax3 a = ax3(c);
            double angle = c.real(), r = c.nonnegative();
            c.done();
            // A cone with angle 0 would be a cylinder and one with a right angle a plane, and
            // neither is a cone to the kernel. The angle may be negative: the cone then narrows
            // along its axis.
            if (!(std::fabs(angle) > 1e-12 && std::fabs(angle) < M_PI / 2 - 1e-12)) throw Bad{"a cone's angle"};
            if (build) return new Geom_ConicalSurface(a, angle, r);
        } else if (kind == "torus") {
            gp_Ax3 a = ax3(c);
            double big = c.nonnegative(), small = c.nonnegative();
            c.done();
            if (build) return new Geom_ToroidalSurface(a, big, small);
        } else if (kind == "trimmed") {
            const Record& basis = ref(c, {R::surface});
            double u1 = c.real(), u2 = c.real(), v1 = c.real(), v2 = c.real();
            c.done();
            if (!(u1 < u2 && v1 < v2)) throw Bad{"a trimmed range is empty"};
            if (build) return new Geom_RectangularTrimmedSurface(basis.s, u1, u2, v1, v2);
        } else if (kind == "offset") {
            const Record& basis = ref(c, {R::surface});
            double d = c.real();
            c.done();
            if (build) return new Geom_OffsetSurface(basis.s, d);
        } else if (kind == "revolution") {
            const Record& basis = ref(c, {R::curve});
            gp_Ax1 a = ax1(c);
            c.done();
            if (build) return new Geom_SurfaceOfRevolution(basis.c3, a);
        } else if (kind == "extrusion") {
            const Record& basis = ref(c, {R::curve});
            gp_Dir d = dir(c);
            c.done();
            if (build) return new Geom_SurfaceOfLinearExtrusion(basis.c3, d);
        } else if (kind == "bspline") {
            const int max = Geom_BSplineSurface::MaxDegree();
            int ud = int(c.integer(1, max)), vd = int(c.integer(1, max));
            bool up = c.flag(), vp = c.flag(), rational = c.flag();
            int nu = int(c.integer(2, 1 << 24)), nv = int(c.integer(2, 1 << 24));
            int nuk = int(c.integer(2, 1 << 24)), nvk = int(c.integer(2, 1 << 24));
            // A grid of 4 by 4 poles without weights and two knots each way needs 16 * 3 + 2 * 4 =
            // 56 fields. The product is taken in size_t, as two counts near their limits would not
            // fit an int.
            std::size_t need = std::size_t(nu) * std::size_t(nv) * (rational ? 4 : 3) + 2 * std::size_t(nuk + nvk);
            if (need != c.left()) throw Bad{"the pole and knot counts do not match the line"};
            TColgp_Array2OfPnt p(1, nu, 1, nv);
            TColStd_Array2OfReal w(1, nu, 1, nv);
            for (int i = 1; i <= nu; ++i)
                for (int j = 1; j <= nv; ++j) {
                    p(i, j) = gp_Pnt(xyz(c));
                    w(i, j) = rational ? c.positive() : 1.0;
                }
            std::vector<double> uk(nuk), vk(nvk);
            std::vector<int> um(nuk), vm(nvk);
            for (int i = 0; i < nuk; ++i) uk[i] = c.real(), um[i] = int(c.integer(1, 1 << 24));
            for (int i = 0; i < nvk; ++i) vk[i] = c.real(), vm[i] = int(c.integer(1, 1 << 24));
            c.done();
            // Each direction is checked by itself, against its own degree and its own number of
            // poles.
            check_knots(uk, um, ud, up, nu);
            check_knots(vk, vm, vd, vp, nv);
            if (build) {
                TColStd_Array1OfReal uka(1, nuk), vka(1, nvk);
                TColStd_Array1OfInteger uma(1, nuk), vma(1, nvk);
                for (int i = 0; i < nuk; ++i) uka(i + 1) = uk[i], uma(i + 1) = um[i];
                for (int i = 0; i < nvk; ++i) vka(i + 1) = vk[i], vma(i + 1) = vm[i];
                if (rational) return new Geom_BSplineSurface(p, w, uka, vka, uma, vma, ud, vd, up, vp);
                return new Geom_BSplineSurface(p, uka, vka, uma, vma, ud, vd, up, vp);
            }
        } else {
            throw Bad{"unknown surface"};
        }
        return nullptr;
    }

    // Reads the records that are not geometry. It sets out.kind and the extra fields in both
    // passes, because the checks of later lines need them, and returns an empty shape when not
    // building. A point returns an empty shape in both, as its position goes into out.p.
    TopoDS_Shape topology(std::string_view kind, Cursor& c, Record& out) {
        BRep_Builder b;
        if (kind == "point") {
            out.kind = R::point;
            out.p = gp_Pnt(xyz(c));
            c.done();
            return TopoDS_Shape();
        }
        if (kind == "vertex") {
            out.kind = R::vertex;
            // Remembered so that an attribute on the point can be traced to its vertex; the kernel
            // has no entity for a bare point here.
            out.point = index(c, {R::point});
            const Record& p = rec[out.point];
            double tol = c.nonnegative();
            c.done();
            if (!build) return TopoDS_Shape();
            TopoDS_Vertex v;
            b.MakeVertex(v, p.p, tol);
            // The kernel's update calls raise a tolerance but do not lower it. Setting it directly
            // brings back the number in the file, even one below the kernel's starting value.
            Handle(BRep_TVertex)::DownCast(v.TShape())->Tolerance(tol);
            return v;
        }
        if (kind == "edge") {
            out.kind = R::edge;
            double tol = c.nonnegative();
            bool same_parameter = c.flag(), same_range = c.flag(), degenerate = c.flag();
            long long c3 = ref_or_none(c, {R::curve});
            double f = c.real(), l = c.real();
            // Together with the next check this leaves two cases: an ordinary edge with a curve in
            // space, or a degenerate one without it.
            if (degenerate && c3 >= 0) throw Bad{"a degenerate edge has a curve"};
            // The kernel's analyser cannot check an edge with neither: it would crash.
            if (!degenerate && c3 < 0) throw Bad{"an edge without its curve in space"};
            if (c3 >= 0 && !(f < l)) throw Bad{"an edge's range is empty"};
            struct End {
                std::size_t vertex;
                int orientation;
                double parameter;
            };
            // Three fields for each vertex, and at least one more for the count of pcurves behind
            // them.
            std::vector<End> ends(std::size_t(c.count(3, 1)));
            for (End& e : ends) {
                e.vertex = index(c, {R::vertex});
                e.orientation = c.orientation();
                e.parameter = c.real();
                // An exact comparison of doubles is right here, as the writer puts the same number
                // in both places and the text form loses nothing. In the sample edge vertex 4 is
                // reversed with parameter 10, the end of the range 0 to 10.
                if ((e.orientation == 0 && e.parameter != f) || (e.orientation == 1 && e.parameter != l))
                    throw Bad{"a vertex is not at its end of the edge"};
            }
            struct On {
                std::size_t surface, first;
                long long second;
                double f, l;
            };
            std::vector<On> on(std::size_t(c.count(5)));
            for (On& o : on) {
                o.surface = index(c, {R::surface});
                o.first = index(c, {R::pcurve});
                o.second = ref_or_none(c, {R::pcurve});
                o.f = c.real();
                o.l = c.real();
                if (!(o.f < o.l)) throw Bad{"a pcurve's range is empty"};
            }
            c.done();
            // What is left for this check is a degenerate edge with no pcurve, which would have no
            // geometry to run along.
            if (on.empty() && c3 < 0) throw Bad{"an edge has no curve at all"};
            if (!build) return TopoDS_Shape();
            TopoDS_Edge e;
            b.MakeEdge(e);
            TopLoc_Location none;
            // The curves are attached before the ranges, since a range is stored with the curve it
            // belongs to.
            if (c3 >= 0) b.UpdateEdge(e, rec[std::size_t(c3)].c3, tol);
            for (const On& o : on) {
                const Handle(Geom_Surface)& s = rec[o.surface].s;
                // A seam needs both pcurves in one call, the first for the forward use of the
                // edge. Two separate calls on the same surface would replace the first curve by
                // the second.
                if (o.second >= 0) b.UpdateEdge(e, rec[o.first].c2, rec[std::size_t(o.second)].c2, s, none, tol);
                else b.UpdateEdge(e, rec[o.first].c2, s, none, tol);
                b.Range(e, s, none, o.f, o.l);
            }
            // The last argument limits this to the curve in space. Without it the pcurves' own
            // ranges, set just above, would be overwritten by this one.
            if (c3 >= 0) b.Range(e, f, l, Standard_True);
            for (const End& x : ends) {
                TopoDS_Vertex v = TopoDS::Vertex(rec[x.vertex].shape.Oriented(orientation_of(x.orientation)));
                b.Add(e, v);
                // End vertices take their parameter from the edge's range, so an inner one alone
                // needs it stored. The vertex must be in the edge already for its orientation to
                // be known.
                if (c3 >= 0 && x.orientation == 2) b.UpdateVertex(v, x.parameter, e, BRep_Tool::Tolerance(v));
            }
            b.SameParameter(e, same_parameter);
            b.SameRange(e, same_range);
            b.Degenerated(e, degenerate);
            // Set last, past the update calls above, so that the edge ends up with exactly the
            // tolerance it was saved with.
            Handle(BRep_TEdge)::DownCast(e.TShape())->Tolerance(tol);
            return e;
        }
        if (kind == "coedge") {
            out.kind = R::coedge;
            const Record& e = ref(c, {R::edge});
            out.orientation = c.orientation();
            c.done();
            // A coedge's shape is the edge itself with the orientation of this use, sharing the
            // edge's TShape. Neighbouring faces are joined by that sharing.
            return build ? e.shape.Oriented(orientation_of(out.orientation)) : TopoDS_Shape();
        }
        if (kind == "loop") {
            out.kind = R::loop;
            bool closed = c.flag();
            std::vector<std::size_t> uses(std::size_t(c.count(1)));
            for (std::size_t& u : uses) {
                u = index(c, {R::coedge});
                // The loop's own record is added after this line is read, so rec.size() is the
                // position it will get. owner_in needs it to know in which wire to look for a
                // coedge.
                rec[u].wire = rec.size();
            }
            c.done();
            if (!build) return TopoDS_Shape();
            TopoDS_Wire w;
            b.MakeWire(w);
            for (std::size_t u : uses) b.Add(w, rec[u].shape);
            // The flag is restored as written and not derived from the edges. Whether a face's
            // loop really closes is tested in check_body.
            w.Closed(closed);
            return w;
        }
        if (kind == "face") {
            out.kind = R::face;
            const Record& s = ref(c, {R::surface});
            double tol = c.nonnegative();
            bool natural = c.flag();
            auto loops = children(c, {R::loop, R::vertex});
            // Done before the test of build, so a wrongly placed vertex is reported in the
            // checking pass.
            inside_only(loops, {R::vertex});
            if (!build) return TopoDS_Shape();
            TopoDS_Face f;
            // The surface already stands in its final place, so the face gets an empty location.
            b.MakeFace(f, s.s, TopLoc_Location(), tol);
            Handle(BRep_TFace)::DownCast(f.TShape())->Tolerance(tol);
            b.NaturalRestriction(f, natural);
            add_children(f, loops);
            return f;
        }
        if (kind == "shell") {
            out.kind = R::shell;
            bool closed = c.flag();
            auto faces = children(c, {R::face});
            if (!build) return TopoDS_Shape();
            TopoDS_Shell sh;
            b.MakeShell(sh);
            add_children(sh, faces);
            sh.Closed(closed);
            return sh;
        }
        if (kind == "solid") {
            out.kind = R::solid;
            auto shells = children(c, {R::shell, R::edge, R::vertex});
            inside_only(shells, {R::edge, R::vertex});
            if (!build) return TopoDS_Shape();
            TopoDS_Solid so;
            b.MakeSolid(so);
            add_children(so, shells);
            return so;
        }
        if (kind == "compound") {
            out.kind = R::compound;
            auto parts = children(c, lumps);
            if (!build) return TopoDS_Shape();
            TopoDS_Compound co;
            b.MakeCompound(co);
            add_children(co, parts);
            return co;
        }
        throw Bad{"unknown record"};
    }

    // The kinds allowed in a compound and as a body's lumps. Coedges, points and geometry are
    // missing because they cannot stand alone as a shape in a body.
    static constexpr std::initializer_list<R> lumps = {R::vertex, R::edge, R::loop,  R::face,
                                                       R::shell,  R::solid, R::compound};

    // Reads the tail of a record, a count followed by reference and orientation pairs. It ends the
    // line itself, so no field can be read after it and callers do not call done().
    std::vector<std::pair<std::size_t, int>> children(Cursor& c, std::initializer_list<R> kinds) {
        std::vector<std::pair<std::size_t, int>> out(std::size_t(c.count(2)));
        for (auto& [at, o] : out) {
            at = index(c, kinds);
            o = c.orientation();
        }
        c.done();
        return out;
    }

    // A face holds loops and a solid shells, and either may hold edges or vertices of its
    // own (a point where two lumps touch); those lie inside or outside it.
    void inside_only(const std::vector<std::pair<std::size_t, int>>& parts, std::initializer_list<R> kinds) const {
        // Orientation codes 2 and 3 are internal and external. A lone vertex marked 0 or 1 would
        // count as part of the boundary, which a single point cannot be.
        for (const auto& [at, o] : parts)
            for (R k : kinds)
                if (rec[at].kind == k && o != 2 && o != 3) throw Bad{"a lone vertex or edge is neither inside nor outside"};
    }

    void add_children(TopoDS_Shape& to, const std::vector<std::pair<std::size_t, int>>& parts) {
        BRep_Builder b;
        // Adds the children in the file's order, each with its orientation in this parent. For use
        // when building alone: in the checking pass the shapes are empty.
        for (const auto& [at, o] : parts) b.Add(to, rec[at].shape.Oriented(orientation_of(o)));
    }
};

// gp_Trsf keeps its scale and matrix apart, and no setter takes them as they are: the pending
// transform is copied field by field so that it comes back bit for bit.
struct TrsfFields {
    // The fields must stand in the order gp_Trsf holds them, as trsf_of copies the bytes. The
    // check below compares sizes and would not notice two fields exchanged.
    double scale;
    gp_TrsfForm shape;
    gp_Mat matrix;
    gp_XYZ loc;
};
static_assert(sizeof(TrsfFields) == sizeof(gp_Trsf));
static_assert(std::is_trivially_copyable_v<gp_Trsf> && std::is_standard_layout_v<gp_Trsf>);

// Goes round the setters of gp_Trsf, so nothing is checked here. The caller has to make sure
// beforehand that the scale is not zero and the matrix is a rotation or a mirror.
gp_Trsf trsf_of(const TrsfFields& f) {
    gp_Trsf t;
    std::memcpy(static_cast<void*>(&t), static_cast<const void*>(&f), sizeof t);
    return t;
}

// An attribute as read: its owner's record, its chain and its values as written.
struct AttribRead {
    std::size_t owner = 0;
    std::vector<std::string> ids;
    std::vector<int> levels;
    // The fields are views into the text being read and are still escaped. An attribute that
    // outlives the restore has to copy them, as OPAQUE_ATTRIB does.
    std::vector<std::pair<char, std::string_view>> values;  // 'i', 'r' or 's' and the field
};

std::string unescape(std::string_view w) {
    // A percent sign on its own stands for the empty text. It cannot be confused with an escaped
    // byte, which takes three characters.
    if (w == "%") return std::string();
    std::string out;
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (w[i] != '%') {
            out += w[i];
            continue;
        }
        int v = 0;
        // Two more characters must follow the sign. Without the length test a text ending in "%4"
        // would be read past its end.
        auto r = w.size() - i >= 3 ? std::from_chars(w.data() + i + 1, w.data() + i + 3, v, 16)
                                   : std::from_chars_result{w.data(), std::errc::invalid_argument};
        if (r.ec != std::errc() || r.ptr != w.data() + i + 3) throw Bad{"a wrong escape"};
        out += char(v);
        // Skips the two digits, and the loop's own step skips the sign: "a%20b" goes on at 'b'.
        i += 2;
    }
    return out;
}

AttribRead attrib(Reader& r, Cursor& c) {
    AttribRead a;
    a.owner = r.index(c, {R::vertex, R::point, R::edge, R::coedge, R::loop, R::face, R::shell, R::solid,
                          R::compound, R::body});
    // Two fields per identifier, and one more for the count of values that follows.
    int n = c.count(2, 1);
    // The first identifier is the most derived class. OPAQUE_ATTRIB::type_name takes it without
    // asking whether there is one.
    if (n == 0) throw Bad{"an attribute without identifier"};
    for (int i = 0; i < n; ++i) {
        a.ids.push_back(unescape(c.word()));
        a.levels.push_back(int(c.integer(0, 1 << 20)));
    }
    int m = c.count(2);
    for (int i = 0; i < m; ++i) {
        std::string_view type = c.word();
        // The value's position is noted, the value is checked by reading it, and the field is then
        // stored as text. That is why read_int and read_real can convert later without checking
        // again.
        std::size_t at = c.i;
        if (type == "i") c.integer(INT32_MIN, INT32_MAX);
        else if (type == "r") c.real();
        else if (type == "s") unescape(c.word());
        else throw Bad{"an attribute value of unknown type"};
        a.values.emplace_back(type[0], c.t[at]);
    }
    c.done();
    return a;
}

// One body of the file as read.
struct BodyRead {
    // Positions in the reader's list, not numbers in the file. For the second body, first is the
    // number of records the first body had.
    std::size_t first = 0, body = 0;  // its first record and its body record
    // False for a body that was edited or damaged. That does not refuse the body, it makes build()
    // run the kernel's full check on it.
    bool sum_ok = false;
    bool two_d = false;
    gp_Trsf pending;
    std::vector<std::pair<std::size_t, int>> lumps;
    std::vector<std::tuple<std::size_t, int, int>> sides;
    std::vector<AttribRead> attribs;
};

// The entity of a record in the body made from it.
ENTITY* owner_in(BODY* body, const std::vector<Record>& rec, const BodyRead& read, std::size_t at) {
    const Record& r = rec[at];
    switch (r.kind) {
    case R::body: return body;
    case R::point:
        // The point of the vertex that refers to it.
        for (std::size_t i = at + 1; i < read.body; ++i)
            if (rec[i].kind == R::vertex && rec[i].point == at) return kit::entity_of(body, kit::Kind::point, rec[i].shape);
        return nullptr;
    case R::vertex: return kit::entity_of(body, kit::Kind::vertex, r.shape);
    case R::edge: return kit::entity_of(body, kit::Kind::edge, r.shape);
    case R::loop: return kit::entity_of(body, kit::Kind::loop, r.shape);
    case R::face: return kit::entity_of(body, kit::Kind::face, r.shape);
    case R::shell: return kit::entity_of(body, kit::Kind::shell, r.shape);
    case R::solid:
    case R::compound: return kit::entity_of(body, kit::Kind::lump, r.shape);
    case R::coedge:
        // Found on a walk of the loops: the use of the same edge the same way.
        for (LUMP* l = body->lump(); l; l = l->next())
            for (SHELL* s = l->shell(); s; s = s->next())
                for (FACE* f = s->face(); f; f = f->next())
                    for (LOOP* p = f->loop(); p; p = p->next()) {
                        // The loop's coedges form a ring, so the walk stops when it comes back to
                        // the first, or at a null should the ring be open.
                        COEDGE* first = p->start();
                        COEDGE* c = first;
                        do {
                            const TopoDS_Shape& use = kit_access::node(c)->shape;
                            // Compares the same things owner_record does when saving: edge,
                            // orientation and wire. The wire is needed because the same edge can
                            // be used the same way in another loop.
                            if (use.TShape() == r.shape.TShape() && use.Orientation() == r.shape.Orientation() &&
                                kit_access::node(c)->wire.TShape() == rec[r.wire].shape.TShape())
                                return c;
                            c = c->next();
                        } while (c && c != first);
                    }
        return nullptr;
    default: return nullptr;
    }
}

// The fields of every line, split once for both passes.
struct Fields {
    std::vector<std::string_view> all;
    // Line k has the fields from start[k] up to start[k + 1]. The extra entry at the end makes
    // this true of the last line as well.
    std::vector<std::size_t> start;  // of each line, and the end
    void split(const std::vector<std::string_view>& lines) {
        all.clear();
        start.clear();
        for (std::string_view line : lines) {
            start.push_back(all.size());
            std::size_t at = 0;
            while (at <= line.size()) {
                std::size_t sp = line.find(' ', at);
                if (sp == std::string_view::npos) sp = line.size();
                // Two spaces in a row, a space at either end of a line and an empty line all end
                // up here. The text must be laid out just as the writer does it.
                if (sp == at) throw Bad{"an empty field"};
                all.push_back(line.substr(at, sp - at));
                // After the last field this is one past the end of the line and stops the loop.
                // After a space at the end it equals the length, so the loop runs once more and
                // finds the empty field.
                at = sp + 1;
            }
        }
        start.push_back(all.size());
    }
    Cursor line(std::size_t k) const { return Cursor{all.data() + start[k], start[k + 1] - start[k]}; }
};

// One pass over the whole file: with build false it only checks.
std::vector<BodyRead> pass(Reader& r, const std::vector<std::string_view>& lines, const Fields& fields, bool build) {
    r.build = build;
    // The building pass starts from an empty list and reads everything again, so positions are the
    // same in both passes.
    r.rec.clear();
    std::vector<BodyRead> bodies;
    std::size_t at = 1;
    {
        Cursor c = fields.line(1);
        long long n = c.integer(0, 1 << 30);
        if (c.word() != "body") throw Bad{"the count of bodies is missing"};
        c.done();
        // A body takes at least its body line and its sum line, so the 10 lines of the sample
        // could hold (10 - 2) / 2 = 4 at most. This keeps a damaged count from sizing a huge list.
        if (std::size_t(n) > (lines.size() - 2) / 2) throw Bad{"more bodies than lines"};
        bodies.resize(std::size_t(n));
    }
    ++at;
    for (std::size_t k = 0; k < bodies.size(); ++k) {
        BodyRead& body = bodies[k];
        body.first = r.rec.size();
        // Must be set before the body's first record is read, as index() counts references from
        // it.
        r.first = body.first;
        bool have_body = false;
        std::uint64_t sum = fnv_start;
        for (;; ++at) {
            if (at >= lines.size()) throw Bad{"the file ends inside a body"};
            std::string_view line = lines[at];
            Cursor c = fields.line(at);
            std::string_view kind = c.word();
            if (kind == "sum") {
                // A body's lines come in a fixed order: records, the body record, then sides and
                // attributes in any mix, then the sum. have_body marks the step from the first
                // group to the second.
                if (!have_body) throw Bad{"a body without its body record"};
                std::string_view hex = c.word();
                c.done();
                std::uint64_t written = 0;
                auto res = std::from_chars(hex.data(), hex.data() + hex.size(), written, 16);
                if (hex.size() != 16 || res.ec != std::errc() || res.ptr != hex.data() + hex.size())
                    throw Bad{"a wrong sum"};
                // A sum that is well formed but does not match is noted and not refused, so a file
                // may be edited by hand. A sum that is no number at all is an error.
                body.sum_ok = written == sum;
                ++at;
                break;
            }
            // The line end was cut off with the lines and is put back here, since the writer's sum
            // includes it. The sum line does not get this far and so stays out of its own sum.
            sum = fnv(fnv(sum, line), "\n");
            if (kind == "side") {
                if (!have_body) throw Bad{"a side before its body"};
                std::size_t owner = r.index(c, {R::face});
                int sides = c.flag(), cont = c.flag();
                c.done();
                body.sides.emplace_back(owner, sides, cont);
                continue;
            }
            if (kind == "attrib") {
                if (!have_body) throw Bad{"an attribute before its body"};
                body.attribs.push_back(attrib(r, c));
                continue;
            }
            if (have_body) throw Bad{"a record after its body"};
            Record rec;
            if (kind == "curve") {
                rec.kind = R::curve;
                rec.c3 = r.curve<Space>(c);
            } else if (kind == "pcurve") {
                rec.kind = R::pcurve;
                rec.c2 = r.curve<Plane2d>(c);
            } else if (kind == "surface") {
                rec.kind = R::surface;
                rec.s = r.surface(c);
            } else if (kind == "body") {
                rec.kind = R::body;
                body.body = r.rec.size();
                body.two_d = c.flag();
                TrsfFields f{};
                // Limited to the kernel's named forms below gp_Other, because the number becomes
                // an enum value that trsf_of copies in unchecked.
                f.shape = gp_TrsfForm(c.integer(gp_Identity, gp_Other - 1));
                f.scale = c.real();
                for (int i = 1; i <= 3; ++i)
                    for (int j = 1; j <= 3; ++j) f.matrix(i, j) = c.real();
                f.loc = xyz(c);
                if (!(std::fabs(f.scale) > 1e-100)) throw Bad{"a pending scale is null"};
                // A matrix times its transpose is the unit matrix for rotations and mirrors. The
                // scale is kept apart, so a uniformly scaled body passes this too, while a
                // stretched or sheared one does not.
                gp_Mat p = f.matrix * f.matrix.Transposed();
                for (int i = 1; i <= 3; ++i)
                    for (int j = 1; j <= 3; ++j)
                        if (!(std::fabs(p(i, j) - (i == j ? 1 : 0)) < 1e-9)) throw Bad{"a pending transform is not rigid"};
                body.pending = trsf_of(f);
                body.lumps = r.children(c, Reader::lumps);
                have_body = true;
            } else {
                rec.shape = r.topology(kind, c, rec);
            }
            // Added once the line has been read and checked, so its place in the list is the
            // record's number in the file plus the body's first position.
            r.rec.push_back(rec);
        }
    }
    // The count at the top is binding: text after the last counted body is refused and not
    // skipped.
    if (at != lines.size()) throw Bad{"lines after the last body"};
    return bodies;
}

double distance_to(const gp_Pnt& p, const TopoDS_Vertex& v) { return p.Distance(BRep_Tool::Pnt(v)); }

// The cheap checks of a built body: vertices at their edges' ends, pcurves on their edges'
// curves at three parameters, face loops closed.
void check_body(const std::vector<Record>& rec, std::size_t first, std::size_t last) {
    // The range covers one body's records. Edges and faces are looked at; wires are tested as part
    // of their faces.
    for (std::size_t i = first; i < last; ++i) {
        const Record& r = rec[i];
        if (r.kind == R::edge) {
            const TopoDS_Edge& e = TopoDS::Edge(r.shape);
            double tol = BRep_Tool::Tolerance(e);
            double f3, l3;
            Handle(Geom_Curve) c = BRep_Tool::Curve(e, f3, l3);
            for (TopoDS_Iterator it(e); it.More(); it.Next()) {
                const TopoDS_Vertex& v = TopoDS::Vertex(it.Value());
                if (v.Orientation() == TopAbs_EXTERNAL || c.IsNull()) continue;
                // Twice the two tolerances and a little for rounding: with both at 1e-07 a vertex
                // may lie 4.01e-07 from the point on the curve.
                double slack = 2 * (tol + BRep_Tool::Tolerance(v)) + 1e-9;
                if (distance_to(c->Value(BRep_Tool::Parameter(v, e)), v) > slack)
                    throw Bad{"a vertex is off its edge"};
            }
            auto te = Handle(BRep_TEdge)::DownCast(e.TShape());
            for (BRep_ListIteratorOfListOfCurveRepresentation it(te->Curves()); it.More(); it.Next()) {
                const Handle(BRep_CurveRepresentation)& cr = it.Value();
                if (!cr->IsCurveOnSurface()) continue;
                double f, l;
                Handle(BRep_GCurve)::DownCast(cr)->Range(f, l);
                const Handle(Geom_Surface)& s = cr->Surface();
                // The list has two entries in either case. Off a seam the same pcurve is simply
                // tested twice.
                for (const Handle(Geom2d_Curve)& pc : {cr->PCurve(), cr->IsCurveOnClosedSurface() ? cr->PCurve2() : cr->PCurve()}) {
                    for (double t : {f, 0.5 * (f + l), l}) {
                        gp_Pnt2d uv = pc->Value(t);
                        gp_Pnt on = s->Value(uv.X(), uv.Y());
                        // With a shared parameter the pcurve, carried through the surface, must
                        // meet the curve in space at the same t. Start, middle and end are
                        // compared, so this is a sample and no proof for the whole length.
                        if (!c.IsNull() && te->SameParameter()) {
                            if (on.Distance(c->Value(t)) > 2 * tol + 1e-9) throw Bad{"a pcurve is off its edge"};
                        } else if (t != 0.5 * (f + l)) {
                            // Without a shared parameter: the ends at the edge's vertices.
                            bool near = false;
                            // Any vertex of the edge will do. On a degenerate edge, as at the pole
                            // of a sphere, both ends fall on the same one.
                            for (TopoDS_Iterator v(e); v.More(); v.Next())
                                near = near || distance_to(on, TopoDS::Vertex(v.Value())) <=
                                                   2 * (tol + BRep_Tool::Tolerance(TopoDS::Vertex(v.Value()))) + 1e-9;
                            if (!near) throw Bad{"a pcurve's end is off its edge"};
                        }
                    }
                }
            }
        } else if (r.kind == R::face) {
            const TopoDS_Face& face = TopoDS::Face(r.shape);
            // On a plane the kernel finds the curves itself; on any other surface they are stored.
            bool plane = !Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face)).IsNull();
            for (TopoDS_Iterator w(r.shape); w.More(); w.Next()) {
                // How often each vertex is an end of an edge in this loop. A lone vertex among the
                // face's children has no parts of its own and leaves this empty, so it passes.
                std::unordered_map<const void*, int> ends;
                for (TopoDS_Iterator e(w.Value()); e.More(); e.Next()) {
                    double f, l;
                    if (!plane && BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Value()), face, f, l).IsNull())
                        throw Bad{"an edge has no curve on its face"};
                    // Edges lying inside or outside the face do not bound it, so their ends do not
                    // count.
                    if (e.Value().Orientation() != TopAbs_FORWARD && e.Value().Orientation() != TopAbs_REVERSED)
                        continue;
                    for (TopoDS_Iterator v(e.Value()); v.More(); v.Next())
                        if (v.Value().Orientation() == TopAbs_FORWARD || v.Value().Orientation() == TopAbs_REVERSED)
                            ++ends[v.Value().TShape().get()];
                }
                // In a closed loop the ends pair up: each corner of a square is met by two edges,
                // and a full circle counts its one vertex twice. An odd count means the chain
                // stops there.
                for (const auto& [v, n] : ends)
                    if (n % 2) throw Bad{"a loop is open"};
            }
        }
    }
}

// The values of the attribute being restored.
struct Restoring {
    const std::vector<std::pair<char, std::string_view>>* values = nullptr;
    // Values are handed out strictly in order. restore_attributes compares this with their number
    // afterwards, to find a class that reads fewer than were written.
    std::size_t next = 0;
    bool failed = false;
    // Returns the next value if it has the type asked for. A wrong type or none left sets failed
    // and moves nothing on, so for an integer followed by a real, asking for the real first spoils
    // the restore.
    const std::pair<char, std::string_view>* take(char type) {
        if (!values || next >= values->size() || (*values)[next].first != type) {
            failed = true;
            return nullptr;
        }
        return &(*values)[next++];
    }
};
// What read_int, read_real and read_string draw from. It is null outside a class's restore
// function, and they then return zero or an empty text.
Restoring* restoring = nullptr;

// An attribute of a class this program does not know: kept as written, written back unchanged
// and copied onto both pieces of a split.
class OPAQUE_ATTRIB : public ATTRIB {
  public:
    OPAQUE_ATTRIB(ENTITY* owner, const AttribRead& from) : ATTRIB(owner), ids_(from.ids), levels_(from.levels) {
        // The fields are copied since the views point into the buffer of the file's text, which
        // the next restore overwrites.
        for (const auto& [type, field] : from.values) values_.emplace_back(type, std::string(field));
    }
    // The name comes from the file. The pointer is good as long as the attribute is, and there is
    // at least one identifier because attrib() refuses an empty chain.
    const char* type_name() const override { return ids_.front().c_str(); }
    int identity(int level) const override {
        if (level == ATTRIB_LEVEL) return ATTRIB_TYPE;
        if (level == ENTITY_LEVEL - 1 || level < 0) return ATTRIB::identity(level + 1);
        return level == 0 ? -2 : -1;  // a type no class has
    }
    // Made without an owner; whoever asked for the copy attaches it.
    ATTRIB* make_copy() const override { return new OPAQUE_ATTRIB(nullptr, *this); }
    void split_owner(ENTITY* piece) override { new OPAQUE_ATTRIB(piece, *this); }
    void save(ENTITY_LIST&) const override;

  private:
    OPAQUE_ATTRIB(ENTITY* owner, const OPAQUE_ATTRIB& from)
        : ATTRIB(owner), ids_(from.ids_), levels_(from.levels_), values_(from.values_) {}
    ~OPAQUE_ATTRIB() override { check_destroy(); }
    std::vector<std::string> ids_;
    std::vector<int> levels_;
    std::vector<std::pair<char, std::string>> values_;
};

void OPAQUE_ATTRIB::save(ENTITY_LIST& list) const {
    save_begin();
    // The identifiers were unescaped on reading and are escaped again by write_id_level.
    for (std::size_t i = 0; i < ids_.size(); ++i) write_id_level(ids_[i].c_str(), levels_[i]);
    // The values were kept escaped, so they are joined on as they stand. Passing the texts through
    // write_string would escape them twice and turn "%20" into "%2520".
    if (saving && saving->in_attrib)
        for (const auto& [type, field] : values_) {
            saving->values += ' ';
            saving->values += type;
            saving->values += ' ';
            saving->values += field;
            ++saving->value_count;
        }
    save_end(list);
}

// The attributes of the file made with no owner, by their class's restore function or kept
// opaque; false when a class's restore does not take its values as written.
bool restore_attributes(const std::vector<AttribRead>& read, std::vector<ATTRIB*>& made) {
    for (const AttribRead& a : read) {
        // Pointers into the strings of a.ids, most derived class first, which are good for this
        // one lookup.
        std::vector<const char*> chain;
        for (const std::string& id : a.ids) chain.push_back(id.c_str());
        const restore_def* def = find_restore_def(chain.data(), int(chain.size()));
        // Both an unknown class and a known one without a restore function end up opaque, so
        // nothing in the file is dropped.
        if (!def || !def->restore()) {
            made.push_back(new OPAQUE_ATTRIB(nullptr, a));
            continue;
        }
        Restoring context;
        context.values = &a.values;
        restoring = &context;
        ATTRIB* attrib = def->restore()();
        restoring = nullptr;
        // Stored before the check, so that an attribute whose values did not fit is given up by
        // the caller's lose_all like the others.
        if (attrib) made.push_back(attrib);
        // The class must have read each value, with the right type and in order. Anything left
        // over means its save and restore no longer agree.
        if (!attrib || context.failed || context.next != a.values.size()) return false;
    }
    return true;
}

// Takes back attributes which have no owner yet when a restore is given up part of the way.
void lose_all(std::vector<ATTRIB*>& made) {
    for (ATTRIB* a : made) a->lose();
    made.clear();
}

void read_all(FILE* file, std::string& text) {
    text.clear();
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) text.append(buf, n);
}

// The buffers of a restore, kept from one call to the next: the modeller reads piece after
// piece, and fresh large blocks would cost a page fault each.
struct Buffers {
    // The lines are views into this text and the fields are views too. Reading another file into
    // it while they are in use would leave them pointing at other or freed memory.
    std::string text;
    std::vector<std::string_view> lines;
    Fields fields;
    Reader reader;
    ~Buffers() = default;
};
Buffers& buffers() {
    static Buffers b;
    return b;
}

// `all` cut into lines; false when its last line has no end, unless `partial` keeps that line.
bool cut_lines(std::string_view all, std::vector<std::string_view>& lines, bool partial) {
    lines.clear();
    for (std::size_t at = 0; at < all.size();) {
        std::size_t end = all.find('\n', at);
        if (end == std::string_view::npos) {
            if (!partial) return false;
            end = all.size();
        }
        lines.push_back(all.substr(at, end - at));
        // A text that ends with a line end therefore gives no empty line after it.
        at = end + 1;
    }
    return true;
}

// Declared ahead because saving needs the reader's check, which is defined further down.
std::string unreadable(const std::string& text);

}  // namespace

// Writes all bodies of the list or refuses them together. The whole text is put together and read
// back in memory first, so every error but a failing write leaves the stream as it was.
outcome api_save_entity_list(FILE* file, logical text_mode, const ENTITY_LIST& list) {
    return kit::guarded("api_save_entity_list", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_save_entity_list");
        if (!file || text_mode != 1) return kit::fail(KIT_BAD_ARGUMENT, "api_save_entity_list");
        std::vector<BODY*> bodies;
        for (int i = 0; i < list.count(); ++i) {
            kit_node* n = kit_access::node(list[i]);
            // Every entry is tested before the first is written, and one that is no body refuses
            // the list.
            if (!n || n->kind != kit::Kind::body) return kit::fail(KIT_BAD_ARGUMENT, "api_save_entity_list");
            bodies.push_back(static_cast<BODY*>(list[i]));
        }
        Writer w;
        w.file = header;
        w.file += '\n';
        w.file += std::to_string(bodies.size()) + " body\n";
        for (BODY* b : bodies) w.body(b);
        // Tested ahead of the read-back, because the zeros put in place of bad numbers could well
        // be readable.
        if (w.bad_value) return kit::fail(KIT_BAD_VALUE, "api_save_entity_list");
        // Nothing is written that would not read back.
        std::string why = unreadable(w.file);
        if (!why.empty()) return kit::fail(KIT_UNREADABLE_BODY, "api_save_entity_list", why);
        if (kit::fault_point("api_save_entity_list.write")) return outcome(KIT_INJECTED_FAULT);
        // The flush is part of the test: with a buffered stream a full disk may not show until
        // then.
        if (std::fwrite(w.file.data(), 1, w.file.size(), file) != w.file.size() || std::fflush(file) != 0)
            return kit::fail(KIT_WRITE_FAILED, "api_save_entity_list");
        return outcome(0);
    });
}

namespace {

// The bodies of the lines built and checked into `shapes`, nothing registered; the records
// stay in the reader until `clear` goes.
struct Built {
    Reader& r;
    std::vector<BodyRead> bodies;
    std::vector<TopoDS_Compound> shapes;
    explicit Built(Reader& r) : r(r) {}
    // The reader lives on in the static buffers. Without this the shapes of the last file would
    // stay in memory until the next call, also after an error or an exception.
    ~Built() { r.rec.clear(); }  // the records hold the kernel's objects
};

// 0, or the error and in `why` what is wrong; `restoring` lets a test's fault in.
int build(const std::vector<std::string_view>& lines, Fields& fields, Built& out, bool restoring, std::string& why) {
    if (lines.size() < 2) {
        why = "the count of bodies is missing";
        return KIT_BAD_FILE;
    }
    Reader& r = out.r;
    try {
        fields.split(lines);
        // The result is dropped. This pass is run for the errors it throws, so that a fault on the
        // last line is found before a single kernel object exists.
        pass(r, lines, fields, false);
        if (restoring && kit::fault_point("api_restore_entity_list.build")) return KIT_INJECTED_FAULT;
        out.bodies = pass(r, lines, fields, true);
        for (std::size_t k = 0; k < out.bodies.size(); ++k) {
            // A body's records end where the next body's begin, and the last body's at the end of
            // the list.
            std::size_t last = k + 1 < out.bodies.size() ? out.bodies[k + 1].first : r.rec.size();
            check_body(r.rec, out.bodies[k].first, last);
        }
    } catch (const Bad& bad) {
        why = bad.what;
        return KIT_BAD_FILE;
    } catch (const Standard_Failure& x) {
        // A record the checks let through and the kernel refused.
        why = x.GetMessageString() ? x.GetMessageString() : "";
        return KIT_BAD_FILE;
    }
    // The records stay as they are and a new compound is put round each body's lumps. This is the
    // shape the body is registered with.
    out.shapes.resize(out.bodies.size());
    BRep_Builder b;
    for (std::size_t k = 0; k < out.bodies.size(); ++k) {
        b.MakeCompound(out.shapes[k]);
        for (const auto& [at, o] : out.bodies[k].lumps)
            b.Add(out.shapes[k], r.rec[at].shape.Oriented(orientation_of(o)));
        // An edited or damaged body gets the kernel's full check.
        if (!out.bodies[k].sum_ok && !BRepCheck_Analyzer(out.shapes[k]).IsValid()) {
            why = "an edited body is not valid";
            return KIT_BAD_FILE;
        }
    }
    return 0;
}

// Empty when the text written reads back, else what the reader finds wrong in it.
std::string unreadable(const std::string& text) {
    std::vector<std::string_view> lines;
    if (!cut_lines(text, lines, false)) return "the last line has no end";
    Buffers& buf = buffers();
    Built built(buf.reader);
    std::string why;
    // Runs the same two passes and checks as a real restore and throws the shapes away. The false
    // keeps a fault meant for a restore test from failing a save.
    if (build(lines, buf.fields, built, false, why) == 0) return std::string();
    return why.empty() ? std::string("the kernel refused it") : why;
}

// The lines of a file whose first line is the header, read into the list; all or nothing.
outcome restore_lines(const std::vector<std::string_view>& lines, ENTITY_LIST& list) {
    Buffers& buf = buffers();
    // Stays alive to the end of the function, because the sides and the attributes' owners are
    // looked up in the reader's records when the bodies exist.
    Built built(buf.reader);
    std::string why;
    if (int error = build(lines, buf.fields, built, true, why)) {
        if (error == KIT_INJECTED_FAULT) return outcome(error);
        return kit::fail(error, "api_restore_entity_list", why);
    }
    Reader& r = built.r;
    const std::vector<BodyRead>& bodies = built.bodies;
    std::vector<TopoDS_Compound>& shapes = built.shapes;
    // For each body its attributes in file order, one for each entry of the body's attribs. The
    // commit below matches the two by index.
    std::vector<std::vector<ATTRIB*>> attribs(bodies.size());
    try {
        for (std::size_t k = 0; k < bodies.size(); ++k)
            if (!restore_attributes(bodies[k].attribs, attribs[k])) {
                for (auto& made : attribs) lose_all(made);
                return kit::fail(KIT_BAD_FILE, "api_restore_entity_list", "an attribute's values do not fit its class");
            }
    } catch (...) {
        // A restore function that throws skips the line in restore_attributes that clears this,
        // and the pointer would be left on a local that is gone. The attributes made so far are
        // given up before the exception goes on.
        restoring = nullptr;
        for (auto& made : attribs) lose_all(made);
        throw;
    }
    if (kit::fault_point("api_restore_entity_list.commit")) {
        for (auto& made : attribs) lose_all(made);
        return outcome(KIT_INJECTED_FAULT);
    }
    // Commit: nothing above made a body.
    for (std::size_t k = 0; k < bodies.size(); ++k) {
        // The body has to exist first: owner_in asks it for the entities of its shapes.
        BODY* body = kit::make_registered_body(shapes[k]);
        kit::BodyData& d = kit::data(body);
        d.pending = bodies[k].pending;
        d.two_d = bodies[k].two_d;
        for (const auto& [at, sides, cont] : bodies[k].sides) {
            // Keyed by the face's TShape, just as Writer::body looks the sides up when saving.
            kit::Side& side = d.sides[r.rec[at].shape.TShape().get()];
            side.shape = r.rec[at].shape;
            side.sides = sides;
            side.cont = cont;
        }
        // The attributes were made without an owner and now go onto the entities that belong to
        // their records, in the order they had in the file.
        for (std::size_t i = 0; i < attribs[k].size(); ++i)
            attribs[k][i]->move(owner_in(body, r.rec, bodies[k], bodies[k].attribs[i].owner));
        list.add(body);
    }
    return outcome(0);
}

// The file's text with its header checked, cut into lines (a last line without its end kept
// when `partial`).
outcome read_lines(FILE* file, std::vector<std::string_view>& lines, bool partial) {
    Buffers& buf = buffers();
    std::string& text = buf.text;
    read_all(file, text);
    std::string_view all(text);
    // If there is no line end at all, the whole text is taken as the first line.
    std::size_t eol = all.find('\n');
    std::string_view first = all.substr(0, eol);
    if (first != header) {
        if (first.substr(0, sizeof magic - 1) == magic && eol != std::string_view::npos)
            return kit::fail(KIT_BAD_FILE, "api_restore_entity_list", "an unknown version");
        return kit::fail(KIT_FOREIGN_FILE, "api_restore_entity_list");
    }
    if (!cut_lines(all, lines, partial)) return kit::fail(KIT_BAD_FILE, "api_restore_entity_list", "the last line has no end");
    return outcome(0);
}

}  // namespace

outcome api_restore_entity_list(FILE* file, logical text_mode, ENTITY_LIST& list) {
    return kit::guarded("api_restore_entity_list", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_restore_entity_list");
        if (!file || text_mode != 1) return kit::fail(KIT_BAD_ARGUMENT, "api_restore_entity_list");
        std::vector<std::string_view>& lines = buffers().lines;
        // Complete lines are demanded here. A file cut short is refused as a whole, whereas
        // kit_restore_bodies saves what it can.
        outcome o = read_lines(file, lines, false);
        return o.ok() ? restore_lines(lines, list) : o;
    });
}

outcome kit_restore_bodies(FILE* file, ENTITY_LIST& list, std::vector<int>& positions, int& lost) {
    return kit::guarded("kit_restore_bodies", [&]() -> outcome {
        positions.clear();
        // Both results are reset before anything can fail, so the caller finds no values from an
        // earlier call.
        lost = 0;
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "kit_restore_bodies");
        if (!file) return kit::fail(KIT_BAD_ARGUMENT, "kit_restore_bodies");
        std::vector<std::string_view>& lines = buffers().lines;
        outcome o = read_lines(file, lines, true);
        if (!o.ok()) return o;
        // Each body's lines end with its sum: read on their own, under the header and a count of
        // one. A damaged sum joins two bodies, which are then lost together.
        static const char one[] = "1 body";
        // The number of bodies the file claims to hold. It serves to count losses alone and does
        // not steer the reading.
        std::size_t written = 0;
        bool counted = false;
        if (lines.size() >= 2) {
            std::string_view n = lines[1];
            std::size_t sp = n.find(' ');
            counted = sp != std::string_view::npos && n.substr(sp) == " body" &&
                      std::from_chars(n.data(), n.data() + sp, written).ptr == n.data() + sp;
        }
        std::vector<std::string_view> piece;
        std::size_t found = 0;
        for (std::size_t at = 2; at < lines.size();) {
            // Each piece is made to look like a complete file with one body. The lines still point
            // into the shared text, so nothing in this loop may read another file.
            piece.assign({std::string_view(header), std::string_view(one)});
            bool ended = false;
            for (; at < lines.size() && !ended; ++at) {
                piece.push_back(lines[at]);
                // The word and its space decide. A sum with wrong digits still ends its body,
                // which is then judged by its own checks.
                ended = lines[at].substr(0, 4) == "sum ";
            }
            // A list for each piece, as restore_lines is all or nothing: a body that fails leaves
            // nothing behind and the next one starts afresh.
            ENTITY_LIST one_body;
            if (restore_lines(piece, one_body).ok()) {
                list.add(one_body[0]);
                positions.push_back(int(found));
            } else {
                ++lost;
            }
            // Counts pieces, good or bad. If the file says 3 and the second is damaged, positions
            // becomes 0 and 2 and lost 1. If the first sum line is unreadable, two bodies form one
            // bad piece: found is 2, and lost is 1 + (3 - 2) = 2.
            ++found;
        }
        // A count that is no count, or that does not tell the bodies found, is damage; the bodies
        // a larger count names are lost.
        if (!counted)
            lost = std::max(lost, 1);
        else if (written > found)
            lost += int(written - found);
        else if (written < found)
            lost = std::max(lost, 1);
        // Losses are no failure of the call; the caller has to look at lost.
        return outcome(0);
    });
}

// --- the calls of an attribute's save and restore ------------------------------------------

void save_begin() {
    if (!saving) return;
    // Opens the record and empties the lists, so identifiers and values of the attribute before do
    // not carry over.
    saving->in_attrib = true;
    saving->ids.clear();
    saving->values.clear();
    saving->id_count = saving->value_count = 0;
}

void save_end(ENTITY_LIST&) {
    // Without a save_begin there is nothing to write, and a second save_end writes no second
    // record.
    if (!saving || !saving->in_attrib) return;
    Writer& w = *saving;
    w.word("attrib");
    w.integer(w.owner);
    w.integer(w.id_count);
    // Each identifier and value was gathered with a space in front, so the groups can be joined to
    // the line directly.
    w.line += w.ids;
    w.integer(w.value_count);
    w.line += w.values;
    w.end();
    w.in_attrib = false;
}

void write_id_level(const char* save_id, int level) {
    if (!saving || !saving->in_attrib) return;
    saving->ids += ' ';
    // A null identifier is written like an empty one, so the field is there in either case.
    escape(saving->ids, save_id ? save_id : "");
    saving->ids += ' ';
    saving->ids += std::to_string(level);
    ++saving->id_count;
}

void write_int(int value) {
    if (!saving || !saving->in_attrib) return;
    saving->values += " i " + std::to_string(value);
    ++saving->value_count;
}

void write_real(double value) {
    if (!saving || !saving->in_attrib) return;
    saving->values += " r";
    // Goes through the writer's own number format, so a NaN or an infinity in an attribute makes
    // the save fail just as one in the geometry does.
    saving->real(value, saving->values);
    ++saving->value_count;
}

void write_string(const char* text) {
    if (!saving || !saving->in_attrib) return;
    saving->values += " s ";
    escape(saving->values, text ? text : "");
    ++saving->value_count;
}

int read_int() {
    const auto* v = restoring ? restoring->take('i') : nullptr;
    // The zero lets the class's restore function run on to its end. Where a restore is going on,
    // take() has noted the failure and the file is refused afterwards.
    if (!v) return 0;
    int out = 0;
    // The field passed a full check in attrib(), range included, so the result needs no second
    // test.
    std::from_chars(v->second.data(), v->second.data() + v->second.size(), out);
    return out;
}

double read_real() {
    const auto* v = restoring ? restoring->take('r') : nullptr;
    if (!v) return 0;
    double out = 0;
    std::from_chars(v->second.data(), v->second.data() + v->second.size(), out);
    return out;
}

std::string read_string() {
    const auto* v = restoring ? restoring->take('s') : nullptr;
    // The field is still escaped here; "%" gives an empty text and "a%20b" gives "a b".
    return v ? unescape(v->second) : std::string();
}

// The base class has nothing of its own to put in the file. The owner is written by save_end, and
// restore_lines attaches the attribute to it.
void ATTRIB::save_common(ENTITY_LIST&) const {}
void ATTRIB::restore_common() {}
