#include "kit_makers.h"

#include "internal/kit_attrib.h"
#include "internal/kit_geom.h"
#include "internal/kit_occt.h"
#include "internal/kit_spline.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRepFill.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Geom_Plane.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <ShapeAnalysis.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Wire.hxx>
#include <ShapeUpgrade_ShapeDivideClosed.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kit {

double volume(const TopoDS_Shape& s) {
    GProp_GProps g;
    BRepGProp::VolumeProperties(s, g);
    return g.Mass();
}

double close_volume(const TopoDS_Shape& s) {
    GProp_GProps g;
    BRepGProp::VolumePropertiesGK(s, g, 1e-9);
    return g.Mass();
}

TopoDS_Compound compound_of(const std::vector<TopoDS_Shape>& lumps) {
    TopoDS_Compound c;
    BRep_Builder b;
    b.MakeCompound(c);
    for (const TopoDS_Shape& s : lumps) b.Add(c, s);
    return c;
}

bool lumps_without_face(const TopoDS_Shape& whole, const TopoDS_Shape& face, std::vector<TopoDS_Shape>* lumps)
{
    bool found = false;
    for (TopoDS_Iterator l(whole); l.More(); l.Next()) {
        TopTools_IndexedMapOfShape in;
        TopExp::MapShapes(l.Value(), TopAbs_FACE, in);
        if (found || !in.Contains(face)) {
            lumps->push_back(l.Value());
            continue;
        }
        found = true;
        BRep_Builder b;
        TopoDS_Shell rest;
        b.MakeShell(rest);
        int others = 0;
        for (int i = 1; i <= in.Extent(); ++i)
            if (!in(i).IsSame(face)) b.Add(rest, in(i)), ++others;
        if (others) lumps->push_back(rest);
    }
    return found;
}

}  // namespace kit

namespace {

const double kTolerance = 1e-7;

outcome bad(const char* where, const char* why) { return kit::fail(KIT_BAD_ARGUMENT, where, why); }

bool finite(const position& p) { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()); }

// Coordinates and sizes the kernel builds on with the kit's tolerance: beyond this its
// analyser no longer accepts what it made.
constexpr double kRange = 1e7;

bool in_range(double v) { return std::fabs(v) <= kRange; }
bool in_range(const position& p) { return in_range(p.x()) && in_range(p.y()) && in_range(p.z()); }

// A shape the kit made from outside data goes out only when the kernel's analyser takes it.
bool checks(const TopoDS_Shape& s) { return !s.IsNull() && BRepCheck_Analyzer(s).IsValid(); }

// The points span no area: all within resabs of the line through the first point and the one
// farthest from it.
bool collinear(const std::vector<gp_Pnt>& p)
{
    if (p.empty()) return true;
    gp_Pnt far = p[0];
    for (const gp_Pnt& q : p)
        if (q.Distance(p[0]) > far.Distance(p[0])) far = q;
    const double l = far.Distance(p[0]);
    if (!(l > resabs)) return true;
    const gp_Vec d = gp_Vec(p[0], far) / l;
    for (const gp_Pnt& q : p)
        if (gp_Vec(p[0], q).Crossed(d).Magnitude() > resabs) return false;
    return true;
}

double radians(double degrees) { return degrees * M_PI / 180; }

gp_Dir dir_of(const vector& v) { return gp_Dir(v.x(), v.y(), v.z()); }

// Axes whose x direction is opposite to where the kit's angles start: the kit's angle is the
// kernel's less pi (the analytic table).
gp_Ax3 axes(const position& centre, const gp_Dir& z, const gp_Dir& kit_zero) {
    return gp_Ax3(kit::to_pnt(centre), z, kit_zero.Reversed());
}

// Any direction perpendicular to z.
gp_Dir perpendicular(const gp_Dir& z) { return gp_Ax2(gp::Origin(), z).XDirection(); }

outcome face_on(const char* where, const Handle(Geom_Surface)& s, double u0, double u1, double v0, double v1,
                FACE*& face) {
    BRepBuilderAPI_MakeFace make(s, u0, u1, v0, v1, kTolerance);
    if (!make.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, where, "face");
    if (kit::fault_point(where)) return outcome(KIT_INJECTED_FAULT);
    face = kit::make_loose_face(make.Face());
    return outcome(0);
}

BODY* body_of_entity(ENTITY* e) {
    kit_node* n = kit_access::node(e);
    if (!n) return nullptr;
    return n->kind == kit::Kind::body ? static_cast<BODY*>(e) : n->body;
}

using kit::compound_of;

// A wire of four edges that is not flat: the ruled surface between its first and third edges.
Handle(Geom_Surface) ruled_surface(const TopoDS_Wire& w) {
    std::vector<TopoDS_Edge> edges;
    for (BRepTools_WireExplorer x(w); x.More(); x.Next()) edges.push_back(x.Current());
    if (edges.size() != 4) return nullptr;
    TopoDS_Face f = BRepFill::Face(edges[0], TopoDS::Edge(edges[2].Reversed()));
    return f.IsNull() ? nullptr : BRep_Tool::Surface(f);
}

// The sheet of faces as a lump.
TopoDS_Shell shell_of(const std::vector<TopoDS_Face>& faces) {
    TopoDS_Shell shell;
    BRep_Builder b;
    b.MakeShell(shell);
    for (const TopoDS_Face& f : faces) b.Add(shell, f);
    return shell;
}

// Shapes by their TShape: an open table of the pointers, each with its number in the order
// they came. Built and dropped with every sweep, so it allocates only when it grows.
class ShapeNumbers {
  public:
    explicit ShapeNumbers(std::size_t expected) { grow(expected); }
    void reserve(std::size_t n) { grow(n); }

    // The number of p, -1 when it is not there.
    int find(const void* p) const {
        for (std::size_t i = slot(p);; i = (i + 1) & mask_) {
            if (slots_[i].p == p) return slots_[i].n;
            if (!slots_[i].p) return -1;
        }
    }
    // The number of p, given the next one when it is new; inserted tells which.
    int insert(const void* p, bool& inserted) {
        if (2 * (count_ + 1) > slots_.size()) grow(2 * count_ + 2);
        std::size_t i = slot(p);
        for (; slots_[i].p; i = (i + 1) & mask_)
            if (slots_[i].p == p) return inserted = false, slots_[i].n;
        inserted = true;
        slots_[i] = {p, int(count_)};
        return int(count_++);
    }
    std::size_t size() const { return count_; }

  private:
    struct Slot {
        const void* p = nullptr;
        int n = -1;
    };
    std::vector<Slot> slots_;
    std::size_t mask_ = 0, count_ = 0;

    std::size_t slot(const void* p) const {
        auto h = reinterpret_cast<std::uintptr_t>(p);
        h ^= h >> 17;
        h *= 0x9E3779B97F4A7C15ull;
        return std::size_t(h >> 20) & mask_;
    }
    // Room for n at most half full.
    void grow(std::size_t n) {
        std::size_t cap = 16;
        while (cap < 2 * n) cap *= 2;
        if (cap <= slots_.size()) return;
        std::vector<Slot> old(cap);
        old.swap(slots_);
        mask_ = cap - 1;
        for (const Slot& s : old)
            if (s.p) {
                std::size_t i = slot(s.p);
                while (slots_[i].p) i = (i + 1) & mask_;
                slots_[i] = s;
            }
    }
};

// The kernel's prism gives its top the very shapes of its bottom under a location. This gives
// the top shapes of its own, in place in the new solid: the top face, its wires, edges and
// vertices are copied (sharing their geometry) and put where the top used the bottom's. The
// bottom stays the swept face itself.
class TopOfItsOwn {
  public:
    // The bottom as the solid holds it.
    explicit TopOfItsOwn(const TopoDS_Shape& bottom) : bottom_(256), seen_(0) {
        note_bottom(bottom);
        // The top's copies are the bottom's shapes; the prism's new shapes are a face, a wire
        // and an edge for each edge of the bottom (about half its shapes), and the shell.
        copies_.resize(bottom_.size());
        seen_.reserve(3 * bottom_.size() / 2 + 8);
    }

    // The bottom's use of a shape of the swept face, as the solid holds it; null for any other.
    TopoDS_Shape bottom_use(const TopoDS_Shape& s) const {
        const int i = bottom_.find(s.TShape().get());
        return i >= 0 && uses_[std::size_t(i)].IsSame(s) ? uses_[std::size_t(i)] : TopoDS_Shape();
    }

    void apply(const TopoDS_Shape& solid) {
        bool fresh = false;
        seen_.insert(solid.TShape().get(), fresh);
        walk(solid);
    }

  private:
    ShapeNumbers bottom_;               // the bottom's shapes
    std::vector<TopoDS_Shape> uses_;    // the first use of each, as the solid holds it
    std::vector<TopoDS_Shape> copies_;  // the copy of each, null until made
    ShapeNumbers seen_;
    std::vector<TopoDS_Shape> old_, now_;
    BRep_Builder builder_;

    void note_bottom(const TopoDS_Shape& s) {
        bool fresh = false;
        bottom_.insert(s.TShape().get(), fresh);
        if (!fresh) return;
        uses_.push_back(s);
        for (TopoDS_Iterator k(s); k.More(); k.Next()) note_bottom(k.Value());
    }

    // A use of a bottom shape elsewhere than the bottom holds it: the top's.
    bool is_top(const TopoDS_Shape& use, bool& of_bottom) const {
        const int i = bottom_.find(use.TShape().get());
        of_bottom = i >= 0;
        return of_bottom && !use.Location().IsEqual(uses_[std::size_t(i)].Location());
    }

    // The copy of a shape of the bottom, unplaced, forward.
    const TopoDS_Shape& copy_of(const TopoDS_Shape& s) {
        TopoDS_Shape& c = copies_[std::size_t(bottom_.find(s.TShape().get()))];
        if (!c.IsNull()) return c;
        const TopoDS_Shape base = placed(s, TopLoc_Location(), TopAbs_FORWARD);
        TopoDS_Shape made = base.EmptyCopied();
        if (base.ShapeType() != TopAbs_VERTEX)
            for (TopoDS_Iterator k(base, Standard_False, Standard_False); k.More(); k.Next()) {
                const TopoDS_Shape& child = k.Value();
                builder_.Add(made, placed(copy_of(child), child));
            }
        made.Closed(base.Closed());
        made.Orientable(base.Orientable());
        made.Infinite(base.Infinite());
        made.Convex(base.Convex());
        made.Free(base.Free());
        // copies_ holds a place for every bottom shape from the start: c stays where it is.
        c = made;
        return c;
    }

    // The locations are the solid's own, already sound: the kernel's check of each is not made.
    static TopoDS_Shape placed(const TopoDS_Shape& s, const TopLoc_Location& at, TopAbs_Orientation o) {
        TopoDS_Shape out = s;
        out.Location(at, Standard_False);
        out.Orientation(o);
        return out;
    }
    static TopoDS_Shape placed(const TopoDS_Shape& copy, const TopoDS_Shape& as) {
        return placed(copy, as.Location(), as.Orientation());
    }

    // Only the prism's new shapes are walked and changed: the bottom's are the swept face's.
    void walk(const TopoDS_Shape& parent) {
        bool changes = false, of_bottom = false, fresh = false;
        for (TopoDS_Iterator k(parent); k.More(); k.Next()) {
            const TopoDS_Shape& child = k.Value();
            if (is_top(child, of_bottom)) changes = true;
            else if (!of_bottom && child.ShapeType() != TopAbs_VERTEX && (seen_.insert(child.TShape().get(), fresh), fresh))
                walk(child);
        }
        if (changes) replace_top_uses(parent);
    }

    // From its first top use on, the parent's children are taken off and put back changed,
    // so that their order stays.
    void replace_top_uses(const TopoDS_Shape& parent) {
        TopoDS_Shape p = placed(parent, TopLoc_Location(), TopAbs_FORWARD);
        old_.clear();
        now_.clear();
        bool of_bottom = false, from_here = false;
        // A parent in place holds its children where the solid does.
        const bool in_place = parent.Location().IsIdentity();
        TopoDS_Iterator held;
        if (!in_place) held.Initialize(parent);
        for (TopoDS_Iterator k(p, Standard_False, Standard_False); k.More(); k.Next()) {
            const TopoDS_Shape& child = k.Value();
            bool top = is_top(in_place ? child : held.Value(), of_bottom);
            if (!in_place) held.Next();
            from_here = from_here || top;
            if (!from_here) continue;
            old_.push_back(child);
            now_.push_back(top ? placed(copy_of(child), child) : child);
        }
        bool free = p.Free();
        p.Free(Standard_True);
        for (const TopoDS_Shape& c : old_) builder_.Remove(p, c);
        for (const TopoDS_Shape& c : now_) builder_.Add(p, c);
        p.Free(free);
    }
};

// The use of a face in a solid, as the solid holds it; null when it is not there.
TopoDS_Shape use_in(const TopoDS_Shape& solid, const TopoDS_Shape& face) {
    for (TopoDS_Iterator shell(solid); shell.More(); shell.Next())
        for (TopoDS_Iterator f(shell.Value()); f.More(); f.Next())
            if (f.Value().IsSame(face)) return f.Value();
    return TopoDS_Shape();
}

using kit::volume;

double area(const TopoDS_Shape& s) {
    GProp_GProps g;
    BRepGProp::SurfaceProperties(s, g);
    return g.Mass();
}

// The edge's curve is a straight line: the edge is the segment between its vertices.
bool straight(const TopoDS_Edge& e) {
    TopLoc_Location at;
    double first = 0, last = 0;
    const Handle(Geom_Curve)& c = BRep_Tool::Curve(e, at, first, last);
    if (c.IsNull() || BRep_Tool::Degenerated(e)) return false;
    const Geom_Curve* basis = c.get();
    if (basis->DynamicType() == STANDARD_TYPE(Geom_TrimmedCurve))
        basis = static_cast<const Geom_TrimmedCurve*>(basis)->BasisCurve().get();
    return basis->DynamicType() == STANDARD_TYPE(Geom_Line);
}

// The area of a face on a plane of unit normal n. Bounded by straight edges only, its loops
// are polygons: each edge, as the face uses it, adds its share of the shoelace sum (outer loop
// and holes run opposite ways round n). Any other face is integrated. While it reads the
// polygons' corners it tells whether they and their copies moved by v are within the range
// (*within set), so that the face's vertices need no second pass.
double plane_area(const TopoDS_Face& f, const gp_Dir& n, const gp_Vec& v, std::optional<bool>* within) {
    gp_XYZ twice(0, 0, 0);
    bool inside = true;
    auto in_range_moved = [&](const gp_Pnt& p) {
        return in_range(p.X()) && in_range(p.Y()) && in_range(p.Z()) && in_range(p.X() + v.X()) &&
               in_range(p.Y() + v.Y()) && in_range(p.Z() + v.Z());
    };
    // A vertex of the face's own, outside its wires, is read by the range check alone.
    for (TopoDS_Iterator w(f); w.More(); w.Next())
        if (w.Value().ShapeType() != TopAbs_WIRE) return area(f);
    for (TopExp_Explorer x(f, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(x.Current());
        const TopAbs_Orientation o = e.Orientation();
        if ((o != TopAbs_FORWARD && o != TopAbs_REVERSED) || !straight(e)) return area(f);
        TopoDS_Vertex a, b;
        TopExp::Vertices(e, a, b, Standard_True);
        if (a.IsNull() || b.IsNull()) return area(f);
        const gp_Pnt pa = BRep_Tool::Pnt(a), pb = BRep_Tool::Pnt(b);
        inside = inside && in_range_moved(pa) && in_range_moved(pb);
        twice += pa.XYZ().Crossed(pb.XYZ());
    }
    *within = inside;
    return std::fabs(twice.Dot(n.XYZ())) / 2;
}

// Every vertex of the face's prism along v within the range the kernel builds on: the
// prism's vertices are the face's and the face's moved by v.
bool prism_within_range(const TopoDS_Shape& face, const gp_Vec& v) {
    for (TopExp_Explorer x(face, TopAbs_VERTEX); x.More(); x.Next()) {
        const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(x.Current()));
        const gp_Pnt q(p.X() + v.X(), p.Y() + v.Y(), p.Z() + v.Z());
        for (const gp_Pnt& r : {p, q})
            if (!in_range(r.X()) || !in_range(r.Y()) || !in_range(r.Z())) return false;
    }
    return true;
}

}  // namespace

// --- faces --------------------------------------------------------------------------------------

outcome api_make_spface(const position& centre, double radius, const unit_vector& uvec, const unit_vector& vvec,
                        double start_longitude, double end_longitude, double start_latitude, double end_latitude,
                        FACE*& face) {
    return kit::guarded("api_make_spface", [&]() -> outcome {
        if (!finite(centre) || !(radius > 0) || uvec.len_sq() == 0 || vvec.len_sq() == 0 ||
            !(end_longitude > start_longitude) || !(end_latitude > start_latitude) || start_latitude < -M_PI / 2 - 1e-12 ||
            end_latitude > M_PI / 2 + 1e-12 || end_longitude - start_longitude > 2 * M_PI + 1e-12)
            return bad("api_make_spface", "centre, radius, axes or ranges");
        gp_Dir pole = dir_of(vvec);
        gp_Vec zero = gp_Vec(dir_of(uvec)) - gp_Vec(pole) * gp_Vec(dir_of(uvec)).Dot(gp_Vec(pole));
        if (zero.Magnitude() < 1e-12) return bad("api_make_spface", "the axes are parallel");
        Handle(Geom_SphericalSurface) s = new Geom_SphericalSurface(axes(centre, pole, gp_Dir(zero)), radius);
        return face_on("api_make_spface", s, start_longitude + M_PI, end_longitude + M_PI,
                       std::max(start_latitude, -M_PI / 2), std::min(end_latitude, M_PI / 2), face);
    });
}

outcome api_face_cylinder_cone(const position& centre, const vector& axis, double bottom_radius, double top_radius,
                               double start_angle, double end_angle, double ratio, const position* reference,
                               FACE*& face) {
    return kit::guarded("api_face_cylinder_cone", [&]() -> outcome {
        double h = axis.len();
        if (!finite(centre) || !(h > resabs) || !(bottom_radius >= 0) || !(top_radius >= 0) ||
            bottom_radius + top_radius <= resabs || !(end_angle > start_angle) || end_angle - start_angle > 360 + 1e-9)
            return bad("api_face_cylinder_cone", "axis, radii or angles");
        if (std::abs(ratio - 1) > 1e-12) return bad("api_face_cylinder_cone", "only circular sections are made");
        gp_Dir z = dir_of(axis);
        gp_Dir zero = perpendicular(z);
        if (reference) {
            gp_Vec r(kit::to_pnt(centre), kit::to_pnt(*reference));
            r -= gp_Vec(z) * r.Dot(gp_Vec(z));
            if (r.Magnitude() > resabs) zero = gp_Dir(r);
        }
        double u0 = radians(start_angle) + M_PI, u1 = radians(end_angle) + M_PI;
        if (std::abs(top_radius - bottom_radius) <= resabs) {
            Handle(Geom_CylindricalSurface) s = new Geom_CylindricalSurface(axes(centre, z, zero), bottom_radius);
            return face_on("api_face_cylinder_cone", s, u0, u1, 0, h, face);
        }
        // The generator runs from the bottom circle to the top one.
        double slant = std::hypot(h, top_radius - bottom_radius);
        double angle = std::atan2(top_radius - bottom_radius, h);
        Handle(Geom_ConicalSurface) s = new Geom_ConicalSurface(axes(centre, z, zero), angle, bottom_radius);
        return face_on("api_face_cylinder_cone", s, u0, u1, 0, slant, face);
    });
}

outcome api_face_torus(const position& centre, double major_radius, double minor_radius, double start_major,
                       double end_major, double start_minor, double end_minor, const unit_vector* normal,
                       FACE*& face) {
    return kit::guarded("api_face_torus", [&]() -> outcome {
        if (!finite(centre) || !(minor_radius > 0) || !(major_radius > minor_radius) || !(end_major > start_major) ||
            !(end_minor > start_minor) || end_major - start_major > 360 + 1e-9 || end_minor - start_minor > 360 + 1e-9)
            return bad("api_face_torus", "radii or angles");
        gp_Dir z = normal && normal->len_sq() > 0 ? dir_of(*normal) : gp::DZ();
        Handle(Geom_ToroidalSurface) s = new Geom_ToroidalSurface(axes(centre, z, perpendicular(z)), major_radius, minor_radius);
        // The kit's minor angle is the kernel's negated.
        return face_on("api_face_torus", s, radians(start_major) + M_PI, radians(end_major) + M_PI,
                       -radians(end_minor), -radians(start_minor), face);
    });
}

outcome api_mk_fa_spl_ctrlpts(int degree_u, logical rational_u, int, int, int num_u, int degree_v,
                              logical rational_v, int, int, int num_v, const position ctrlpts[],
                              const double weights[], double, int num_knots_u, const double knots_u[],
                              int num_knots_v, const double knots_v[], double knot_tol, FACE*& face) {
    return kit::guarded("api_mk_fa_spl_ctrlpts", [&]() -> outcome {
        const char* where = "api_mk_fa_spl_ctrlpts";
        std::vector<double> ku, kv;
        std::vector<int> mu, mv;
        if (degree_u < 1 || degree_v < 1 || degree_u > Geom_BSplineSurface::MaxDegree() ||
            degree_v > Geom_BSplineSurface::MaxDegree() || num_u < 2 || num_v < 2 || !ctrlpts ||
            !kit::split_knots(num_u, degree_u, num_knots_u, knots_u, knot_tol, ku, mu) ||
            !kit::split_knots(num_v, degree_v, num_knots_v, knots_v, knot_tol, kv, mv))
            return bad(where, "degrees, poles or knots");
        bool rational = rational_u || rational_v;
        TColgp_Array2OfPnt poles(1, num_u, 1, num_v);
        TColStd_Array2OfReal w(1, num_u, 1, num_v);
        std::vector<gp_Pnt> all;
        for (int i = 0; i < num_u; ++i)
            for (int j = 0; j < num_v; ++j) {
                const position& p = ctrlpts[std::size_t(i) * num_v + j];
                double wij = rational && weights ? weights[std::size_t(i) * num_v + j] : 1.0;
                if (!finite(p) || !in_range(p) || !std::isfinite(wij) || !in_range(wij))
                    return kit::fail(KIT_NOT_FINITE, where, "pole or weight");
                if (!(wij > 0)) return bad(where, "pole or weight");
                poles(i + 1, j + 1) = kit::to_pnt(p);
                w(i + 1, j + 1) = wij;
                all.push_back(kit::to_pnt(p));
            }
        if (collinear(all)) return kit::fail(KIT_DEGENERATE, where, "control points equal or on one line");
        TColStd_Array1OfReal aku(1, int(ku.size())), akv(1, int(kv.size()));
        TColStd_Array1OfInteger amu(1, int(mu.size())), amv(1, int(mv.size()));
        for (std::size_t i = 0; i < ku.size(); ++i) aku(int(i) + 1) = ku[i], amu(int(i) + 1) = mu[i];
        for (std::size_t i = 0; i < kv.size(); ++i) akv(int(i) + 1) = kv[i], amv(int(i) + 1) = mv[i];
        Handle(Geom_BSplineSurface) s = new Geom_BSplineSurface(poles, w, aku, akv, amu, amv, degree_u, degree_v);
        double u0, u1, v0, v1;
        s->Bounds(u0, u1, v0, v1);
        BRepBuilderAPI_MakeFace make(s, u0, u1, v0, v1, kTolerance);
        if (!make.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, where, "face");
        if (!checks(make.Face())) return kit::fail(KIT_INVALID_RESULT, where, "face");
        if (!(area(make.Face()) > resabs * resabs)) return kit::fail(KIT_DEGENERATE, where, "face of no area");
        return face_on(where, s, u0, u1, v0, v1, face);
    });
}

outcome api_mk_by_faces(BODY*, int num_faces, FACE* faces[], BODY*& body) {
    return kit::guarded("api_mk_by_faces", [&]() -> outcome {
        if (num_faces < 1 || !faces) return bad("api_mk_by_faces", "no faces");
        std::vector<TopoDS_Face> copies;
        for (int i = 0; i < num_faces; ++i) {
            const kit_node* n = kit::live(faces[i], "api_mk_by_faces");
            if (!n || n->kind != kit::Kind::face) return bad("api_mk_by_faces", "not a face");
            TopoDS_Face f = TopoDS::Face(n->shape);
            if (!TopoDS_Iterator(f).More()) {
                // A face stripped of its loops: its surface within its own bounds.
                BRepBuilderAPI_MakeFace make(BRep_Tool::Surface(f), kTolerance);
                if (!make.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, "api_mk_by_faces", "bounds");
                f = make.Face();
            } else {
                f = TopoDS::Face(BRepBuilderAPI_Copy(f).Shape());
            }
            copies.push_back(f);
        }
        if (kit::fault_point("api_mk_by_faces.commit")) return outcome(KIT_INJECTED_FAULT);
        body = kit::make_registered_body(compound_of({shell_of(copies)}));
        return outcome(0);
    });
}

outcome api_unhook_face(FACE* face, BODY*& body) {
    return kit::guarded("api_unhook_face", [&]() -> outcome {
        const kit_node* n = kit::live(face, "api_unhook_face");
        if (!n || n->kind != kit::Kind::face || !n->body || kit::is_carrier(n->body))
            return bad("api_unhook_face", "not a face of a body");
        BODY* from = n->body;
        TopoDS_Shape taken = n->shape;
        // The body without the face: every shell keeps its other faces.
        std::vector<TopoDS_Shape> lumps;
        BRep_Builder b;
        for (TopoDS_Iterator l(kit::data(from).shape); l.More(); l.Next()) {
            TopTools_IndexedMapOfShape faces;
            TopExp::MapShapes(l.Value(), TopAbs_FACE, faces);
            if (!faces.Contains(taken)) {
                lumps.push_back(l.Value());
                continue;
            }
            std::vector<TopoDS_Face> rest;
            for (int i = 1; i <= faces.Extent(); ++i)
                if (!faces(i).IsSame(taken)) rest.push_back(TopoDS::Face(faces(i)));
            if (!rest.empty()) lumps.push_back(shell_of(rest));
        }
        TopoDS_Face copy = TopoDS::Face(BRepBuilderAPI_Copy(taken).Shape());
        if (kit::fault_point("api_unhook_face.commit")) return outcome(KIT_INJECTED_FAULT);
        TopTools_IndexedMapOfShape present;
        TopoDS_Compound rest = compound_of(lumps);
        TopExp::MapShapes(rest, present);
        BODY* made = kit::make_registered_body(compound_of({shell_of({copy})}));
        // The face goes with its attributes: its copy takes them before the face leaves.
        if (kit::attrib_list(face, false)) {
            ENTITY_LIST faces;
            api_get_faces(made, faces);
            if (faces.count() == 1) kit::move_attributes(face, faces[0]);
        }
        kit::commit_shape(from, rest, [&](const TopoDS_Shape& old) { return present.Contains(old) ? old : TopoDS_Shape(); });
        body = made;
        (void)b;
        return outcome(0);
    });
}

// --- wires, covers and sweeps -----------------------------------------------------------------

outcome api_make_ewire(int num_edges, EDGE* edges[], BODY*& body) {
    return kit::guarded("api_make_ewire", [&]() -> outcome {
        if (num_edges < 1 || !edges) return bad("api_make_ewire", "no edges");
        BRepBuilderAPI_MakeWire make;
        gp_Pnt end;
        for (int i = 0; i < num_edges; ++i) {
            const kit_node* n = kit::live(edges[i], "api_make_ewire");
            if (!n || n->kind != kit::Kind::edge) return bad("api_make_ewire", "not an edge");
            const TopoDS_Edge& e = TopoDS::Edge(n->shape);
            // The edges follow each other: each must start where the one before ends.
            if (i > 0 && BRep_Tool::Pnt(TopExp::FirstVertex(e, Standard_True)).Distance(end) > 1e-6)
                return bad("api_make_ewire", "a gap between edges");
            end = BRep_Tool::Pnt(TopExp::LastVertex(e, Standard_True));
            make.Add(e);
            if (!make.IsDone()) return bad("api_make_ewire", "a gap between edges");
        }
        TopoDS_Wire wire = make.Wire();
        if (kit::fault_point("api_make_ewire.commit")) return outcome(KIT_INJECTED_FAULT);
        body = kit::make_registered_body(compound_of({wire}));
        // The loose edges are used up.
        for (int i = 0; i < num_edges; ++i) kit::delete_loose(edges[i]);
        return outcome(0);
    });
}

outcome api_cover_wires(BODY* body, const surface* surf, ENTITY_LIST& faces) {
    return kit::guarded("api_cover_wires", [&]() -> outcome {
        const kit_node* n = kit::live(body, "api_cover_wires");
        if (!n || n->kind != kit::Kind::body) return bad("api_cover_wires", "not a body");
        std::vector<TopoDS_Wire> wires;
        for (TopExp_Explorer w(kit::data(body).shape, TopAbs_WIRE); w.More(); w.Next())
            if (BRep_Tool::IsClosed(w.Current())) wires.push_back(TopoDS::Wire(w.Current()));
        if (wires.empty()) return bad("api_cover_wires", "no closed wire");
        // Each wire's own face, then nesting by containment, largest first.
        struct Cover {
            TopoDS_Wire wire;
            TopoDS_Face face;
            double area;
            int parent = -1, depth = 0;
        };
        std::vector<Cover> covers;
        for (const TopoDS_Wire& w : wires) {
            BRepBuilderAPI_MakeFace make = surf && surf->core() ? BRepBuilderAPI_MakeFace(surf->core()->surface, w)
                                                                 : BRepBuilderAPI_MakeFace(w, Standard_True);
            Handle(Geom_Surface) ruled;
            if (!make.IsDone() && !surf) ruled = ruled_surface(w);
            if (!make.IsDone() && ruled.IsNull())
                return kit::fail(KIT_KERNEL_FAILURE, "api_cover_wires", "the wire is not planar");
            TopoDS_Face f = make.IsDone() ? make.Face() : BRepBuilderAPI_MakeFace(ruled, w).Face();
            if (surf || !ruled.IsNull()) {
                // The wire is the caller's, already clean: its curves on the surface are
                // what the face needs, not a search for intersections.
                ShapeFix_Face fix(f);
                fix.FixIntersectingWiresMode() = 0;
                fix.FixLoopWiresMode() = 0;
                fix.FixSplitFaceMode() = 0;
                fix.FixWireTool()->FixSelfIntersectionMode() = 0;
                fix.FixWireTool()->FixSelfIntersectingEdgeMode() = 0;
                fix.FixWireTool()->FixIntersectingEdgesMode() = 0;
                fix.FixWireTool()->FixNonAdjacentIntersectingEdgesMode() = 0;
                fix.Perform();
                f = fix.Face();
                // On a closed surface the wire may bound the rest of it: the face takes it the
                // other way round.
                if (!ShapeAnalysis::IsOuterBound(f)) {
                    const Handle(Geom_Surface) on = BRep_Tool::Surface(f);
                    ShapeFix_Face again(BRepBuilderAPI_MakeFace(on, TopoDS::Wire(w.Reversed())).Face());
                    again.Perform();
                    f = again.Face();
                }
            }
            // The areas order the nesting: one wire alone needs none.
            covers.push_back({w, f, wires.size() > 1 ? area(f) : 0.0});
        }
        std::vector<int> order(covers.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return covers[a].area > covers[b].area; });
        for (std::size_t k = 0; k < order.size(); ++k) {
            Cover& c = covers[order[k]];
            gp_Pnt p = BRep_Tool::Pnt(TopExp::FirstVertex(TopoDS::Edge(TopoDS_Iterator(c.wire).Value())));
            for (std::size_t j = k; j-- > 0;) {
                Cover& outer = covers[order[j]];
                BRepClass_FaceClassifier inside(outer.face, p, 1e-6);
                if (inside.State() == TopAbs_IN) {
                    c.parent = order[j];
                    c.depth = outer.depth + 1;
                    break;
                }
            }
        }
        std::vector<TopoDS_Face> made;
        std::vector<int> outer_of(covers.size(), -1);
        for (int i : order) {
            Cover& c = covers[i];
            if (c.depth % 2 == 0) {
                outer_of[i] = int(made.size());
                made.push_back(c.face);
            } else {
                BRepBuilderAPI_MakeFace with_hole(made[outer_of[c.parent]]);
                with_hole.Add(TopoDS::Wire(c.wire.Reversed()));
                if (!with_hole.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, "api_cover_wires", "hole");
                made[outer_of[c.parent]] = with_hole.Face();
            }
        }
        if (kit::fault_point("api_cover_wires.commit")) return outcome(KIT_INJECTED_FAULT);
        TopoDS_Compound result = compound_of({shell_of(made)});
        TopTools_IndexedMapOfShape present;
        TopExp::MapShapes(result, present);
        kit::commit_shape(body, result, [&](const TopoDS_Shape& old) { return present.Contains(old) ? old : TopoDS_Shape(); });
        for (const TopoDS_Face& f : made) {
            ENTITY* e = kit::entity_of(body, kit::Kind::face, f);
            faces.add(e);
        }
        return outcome(0);
    });
}

outcome api_rsw_face_vec(FACE* face, logical, const vector& direction) {
    return kit::guarded("api_rsw_face_vec", [&]() -> outcome {
        const kit_node* n = kit::live(face, "api_rsw_face_vec");
        if (!n || n->kind != kit::Kind::face || !n->body || kit::is_carrier(n->body))
            return bad("api_rsw_face_vec", "not a face of a body");
        if (!std::isfinite(direction.x()) || !std::isfinite(direction.y()) || !std::isfinite(direction.z()) ||
            !(direction.len() <= kRange))
            return kit::fail(KIT_NOT_FINITE, "api_rsw_face_vec", "direction");
        if (!(direction.len() > resabs)) return bad("api_rsw_face_vec", "no direction");
        BODY* body = n->body;
        TopoDS_Shape swept = n->shape;
        // A plane face swept along its own plane sweeps no volume.
        if (Handle(Geom_Plane) pl = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(TopoDS::Face(swept))); !pl.IsNull()) {
            const gp_Dir nrm = pl->Pln().Axis().Direction();
            if (std::fabs(gp_Vec(direction.x(), direction.y(), direction.z()).Dot(gp_Vec(nrm))) <= resabs)
                return kit::fail(KIT_DEGENERATE, "api_rsw_face_vec", "direction in the face's plane");
        }
        // The lump of the face, and whether the face is all of it.
        TopoDS_Shape lump;
        std::vector<TopoDS_Face> rest;
        for (TopoDS_Iterator l(kit::data(body).shape); l.More() && lump.IsNull(); l.Next()) {
            TopTools_IndexedMapOfShape in;
            TopExp::MapShapes(l.Value(), TopAbs_FACE, in);
            if (!in.Contains(swept)) continue;
            lump = l.Value();
            for (int i = 1; i <= in.Extent(); ++i)
                if (!in(i).IsSame(swept)) rest.push_back(TopoDS::Face(in(i)));
        }
        if (lump.IsNull()) return bad("api_rsw_face_vec", "face not in its body");
        BRepPrimAPI_MakePrism prism(swept, gp_Vec(direction.x(), direction.y(), direction.z()));
        if (!prism.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, "api_rsw_face_vec", "prism");
        TopoDS_Shape solid = prism.Shape();
        if (solid.ShapeType() == TopAbs_COMPOUND) solid = TopoDS_Iterator(solid).Value();
        // A face alone in its sheet becomes the bottom as it is, and the top gets shapes of its
        // own. A face among others may share edges with them: the whole prism is copied.
        std::unique_ptr<BRepBuilderAPI_Copy> deep;
        TopoDS_Shape bottom_use = use_in(solid, swept);
        std::optional<TopOfItsOwn> top;
        if (rest.empty() && lump.ShapeType() == TopAbs_SHELL && !bottom_use.IsNull()) {
            top.emplace(bottom_use);
            top->apply(solid);
        } else {
            deep = std::make_unique<BRepBuilderAPI_Copy>(solid, Standard_False, Standard_False);
            solid = deep->Shape();
        }
        // The kernel's prism of a plane face points outward either way round (measured); any
        // other face is measured.
        const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(TopoDS::Face(swept)));
        const bool planar = !plane.IsNull();
        // A plane face's prism holds its area times the direction's height over the plane.
        const gp_Vec along(direction.x(), direction.y(), direction.z());
        std::optional<bool> within;
        const double swept_volume =
            planar ? plane_area(TopoDS::Face(swept), plane->Pln().Axis().Direction(), along, &within) *
                         std::fabs(along.Dot(gp_Vec(plane->Pln().Axis().Direction())))
                   : volume(solid);
        if (!planar && swept_volume < 0) solid.Reverse();
        if (!(std::fabs(swept_volume) > resabs * resabs * resabs))
            return kit::fail(KIT_DEGENERATE, "api_rsw_face_vec", "a sweep of no volume");
        // The prism's faces are the swept face, which the kit holds, its copy moved along a
        // finite direction out of its plane and one ruled face an edge: it is as sound as the
        // face while it stays within the range the kernel builds on. The analyser would cost
        // the square of its edges.
        if (!(within ? *within : prism_within_range(swept, along))) return kit::fail(KIT_INVALID_RESULT, "api_rsw_face_vec", "prism");
        // The face's lump gives way to the solid and the rest of its faces; the other lumps stay.
        std::vector<TopoDS_Shape> lumps;
        for (TopoDS_Iterator l(kit::data(body).shape); l.More(); l.Next()) {
            if (!l.Value().IsSame(lump)) lumps.push_back(l.Value());
            else if (!rest.empty()) lumps.push_back(shell_of(rest));
        }
        lumps.push_back(solid);
        if (kit::fault_point("api_rsw_face_vec.commit")) return outcome(KIT_INJECTED_FAULT);
        TopoDS_Compound result = compound_of(lumps);
        if (!deep) {
            // Only the lump and its shells are gone; the face and what it holds are the solid's
            // bottom, as the solid holds them.
            TopTools_IndexedMapOfShape gone;
            gone.Add(lump);
            for (TopoDS_Iterator k(lump); k.More(); k.Next())
                if (k.Value().ShapeType() == TopAbs_SHELL) gone.Add(k.Value());
            kit::commit_known_shape(body, result, [&](const TopoDS_Shape& old) {
                if (TopoDS_Shape b = top->bottom_use(old); !b.IsNull()) return b;
                return gone.Contains(old) ? TopoDS_Shape() : old;
            });
        } else {
            TopTools_IndexedMapOfShape present;
            TopExp::MapShapes(result, present);
            kit::commit_shape(body, result, [&](const TopoDS_Shape& old) {
                int i = present.FindIndex(old);
                if (i) return present(i);
                // The swept face and its edges are the bottom of the solid.
                TopoDS_Shape now;
                try {
                    now = deep->ModifiedShape(old);
                } catch (const Standard_Failure&) {
                    // Not a sub-shape of the swept face: gone.
                }
                i = now.IsNull() ? 0 : present.FindIndex(now);
                return i ? present(i) : TopoDS_Shape();
            });
        }
        kit::data(body).two_d = false;
        return outcome(0);
    });
}

// --- basic solids -----------------------------------------------------------------------------

namespace {

outcome solid(const char* where, const TopoDS_Shape& s, BODY*& body) {
    if (!checks(s)) return kit::fail(KIT_INVALID_RESULT, where, "solid");
    if (kit::fault_point(where)) return outcome(KIT_INJECTED_FAULT);
    body = kit::make_registered_body(s);
    return outcome(0);
}

}  // namespace

outcome api_solid_sphere(const position& centre, double radius, BODY*& body) {
    return kit::guarded("api_solid_sphere", [&]() -> outcome {
        if (!finite(centre) || !std::isfinite(radius) || !in_range(centre) || !in_range(radius))
            return kit::fail(KIT_NOT_FINITE, "api_solid_sphere", "centre or radius");
        if (!(radius > resabs)) return bad("api_solid_sphere", "radius");
        return solid("api_solid_sphere", BRepPrimAPI_MakeSphere(kit::to_pnt(centre), radius).Shape(), body);
    });
}

outcome api_solid_cylinder_cone(const position& bottom, const position& top, double major_radius,
                                double minor_radius, double top_radius, const position* reference, BODY*& body) {
    return kit::guarded("api_solid_cylinder_cone", [&]() -> outcome {
        vector axis = top - bottom;
        double h = axis.len();
        if (!finite(bottom) || !finite(top) || !in_range(bottom) || !in_range(top) || !std::isfinite(major_radius) ||
            !in_range(major_radius) || !std::isfinite(top_radius) || !in_range(top_radius))
            return kit::fail(KIT_NOT_FINITE, "api_solid_cylinder_cone", "axis or radii");
        if (!(h > resabs) || !(major_radius > resabs) || !(top_radius >= 0))
            return bad("api_solid_cylinder_cone", "axis or radii");
        if (std::abs(major_radius - minor_radius) > resabs)
            return bad("api_solid_cylinder_cone", "only circular sections are made");
        gp_Dir z = dir_of(axis);
        gp_Dir x = perpendicular(z);
        if (reference) {
            gp_Vec r(kit::to_pnt(bottom), kit::to_pnt(*reference));
            r -= gp_Vec(z) * r.Dot(gp_Vec(z));
            if (r.Magnitude() > resabs) x = gp_Dir(r);
        }
        gp_Ax2 a(kit::to_pnt(bottom), z, x);
        if (std::abs(top_radius - major_radius) <= resabs)
            return solid("api_solid_cylinder_cone", BRepPrimAPI_MakeCylinder(a, major_radius, h).Shape(), body);
        return solid("api_solid_cylinder_cone", BRepPrimAPI_MakeCone(a, major_radius, top_radius, h).Shape(), body);
    });
}

outcome api_solid_torus(const position& centre, double major_radius, double minor_radius, BODY*& body) {
    return kit::guarded("api_solid_torus", [&]() -> outcome {
        if (!finite(centre) || !in_range(centre) || !std::isfinite(major_radius) || !in_range(major_radius) ||
            !std::isfinite(minor_radius))
            return kit::fail(KIT_NOT_FINITE, "api_solid_torus", "centre or radii");
        if (!(minor_radius > resabs) || !(major_radius > minor_radius))
            return bad("api_solid_torus", "radii");
        gp_Ax2 a(kit::to_pnt(centre), gp::DZ());
        return solid("api_solid_torus", BRepPrimAPI_MakeTorus(a, major_radius, minor_radius).Shape(), body);
    });
}

// --- conversions ------------------------------------------------------------------------------

outcome api_split_periodic_faces(ENTITY* entity) {
    return kit::guarded("api_split_periodic_faces", [&]() -> outcome {
        BODY* body = body_of_entity(entity);
        if (!body || !kit::live(body, "api_split_periodic_faces")) return bad("api_split_periodic_faces", "no body");
        ShapeUpgrade_ShapeDivideClosed divide(kit::data(body).shape);
        divide.SetNbSplitPoints(1);
        divide.Perform();
        TopoDS_Shape result = divide.Result();
        if (kit::fault_point("api_split_periodic_faces.commit")) return outcome(KIT_INJECTED_FAULT);
        TopoDS_Compound c;
        if (result.ShapeType() == TopAbs_COMPOUND) c = TopoDS::Compound(result);
        else c = compound_of({result});
        TopTools_IndexedMapOfShape present;
        TopExp::MapShapes(c, present);
        kit::commit_shape(body, c, [&](const TopoDS_Shape& old) {
            int i = present.FindIndex(old);
            return i ? present(i) : TopoDS_Shape();
        });
        return outcome(0);
    });
}

outcome api_convert_to_spline(ENTITY* entity, BODY*& copy) {
    return kit::guarded("api_convert_to_spline", [&]() -> outcome {
        BODY* body = body_of_entity(entity);
        if (!body || !kit::live(body, "api_convert_to_spline")) return bad("api_convert_to_spline", "no body");
        BRepBuilderAPI_NurbsConvert convert(kit::data(body).shape, Standard_True);
        if (!convert.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, "api_convert_to_spline", "conversion");
        // The copy has copies of the attributes; the body keeps its own.
        return kit::copy_modified(body, convert, "api_convert_to_spline", copy);
    });
}
