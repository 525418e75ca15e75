// Silhouettes of faces for a parallel view and the split of faces along them.
#include "kit_silhouette.h"
#include "internal/kit_attrib.h"
#include "internal/kit_geom.h"
#include "internal/kit_occt.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Contap_ContAna.hxx>
#include <Contap_Contour.hxx>
#include <ElCLib.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom2d_Curve.hxx>
#include <Adaptor3d_TopolTool.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <vector>

// Carries one split from trimming to cleanup: the first trim hands it the chain, and each trim
// refills pieces for the split that follows. Nothing else may delete a record of the chain once it
// is here. The destructor reads next before it deletes a record, since the link goes with it.
class ff_header {
  public:
    surf_surf_int* chain = nullptr;   // taken over: freed with the header
    std::vector<TopoDS_Edge> pieces;  // of the record trimmed last
    ~ff_header() {
        while (chain) {
            surf_surf_int* next = chain->next;
            delete chain;
            chain = next;
        }
    }
};

int ATTRIB_SYS_TYPE = -1;
int ATTRIB_INTEDGE_TYPE = -1;
int ATTRIB_SPLIT_TYPE = -1;
int ATTRIB_INTVERT_TYPE = -1;

namespace {

restore_def* ATTRIB_SYS_subclasses = nullptr;
restore_def* no_subclasses[3] = {nullptr, nullptr, nullptr};
// Both tables are indexed by the mark's number, which is also the template argument of
// restore_mark and the number sg_split_face passes. Reordering one without the others would save a
// mark under one name and restore it as another.
const char* const MARK_IDS[3] = {"intedge", "split", "intvert"};
int* const MARK_TYPES[3] = {&ATTRIB_INTEDGE_TYPE, &ATTRIB_SPLIT_TYPE, &ATTRIB_INTVERT_TYPE};

ATTRIB* restore_sys() { return new ATTRIB_SYS(nullptr); }
// Restoring takes a function without arguments, so the mark's number is fixed at compile time, one
// instance for each kind.
template <int W>
ATTRIB* restore_mark() {
    return new ATTRIB_SYS_MARK(nullptr, W);
}
restore_def sys_def(ATTRIB_subclasses, "sys", &ATTRIB_SYS_TYPE, restore_sys, ATTRIB_SYS_subclasses);
restore_def intedge_def(ATTRIB_SYS_subclasses, MARK_IDS[0], MARK_TYPES[0], restore_mark<0>, no_subclasses[0]);
restore_def split_def(ATTRIB_SYS_subclasses, MARK_IDS[1], MARK_TYPES[1], restore_mark<1>, no_subclasses[1]);
restore_def intvert_def(ATTRIB_SYS_subclasses, MARK_IDS[2], MARK_TYPES[2], restore_mark<2>, no_subclasses[2]);

constexpr double WIDEN = 1e-3, FIT_TOL = 1e-5;
// This counts intervals: the loops run from 0 to SAMPLES inclusive and visit 97 points.
constexpr int SAMPLES = 96;

gp_Dir dir_of(const vector& v) { return gp_Dir(v.x(), v.y(), v.z()); }

// The box's corners, for the extent of a line.
std::vector<gp_Pnt> corners(const box& b) {
    std::vector<gp_Pnt> c;
    // The low three bits of i choose high or low for x, y and z: i = 5 gives high x, low y, high
    // z.
    for (int i = 0; i < 8; ++i)
        c.emplace_back(i & 1 ? b.high().x() : b.low().x(), i & 2 ? b.high().y() : b.low().y(),
                       i & 4 ? b.high().z() : b.low().z());
    return c;
}

// A line cut to the stretch that crosses the box.
Handle(Geom_Curve) line_in(const gp_Lin& l, const box& b) {
    double lo = 1e300, hi = -1e300;
    for (const gp_Pnt& p : corners(b)) {
        double t = ElCLib::Parameter(l, p);
        lo = std::min(lo, t), hi = std::max(hi, t);
    }
    return new Geom_TrimmedCurve(new Geom_Line(l), lo - WIDEN, hi + WIDEN);
}

bool near_box(const gp_Pnt& p, const box& b) {
    return p.X() >= b.low().x() - WIDEN && p.X() <= b.high().x() + WIDEN && p.Y() >= b.low().y() - WIDEN &&
           p.Y() <= b.high().y() + WIDEN && p.Z() >= b.low().z() - WIDEN && p.Z() <= b.high().z() + WIDEN;
}

// Whether some point of the curve comes near the box.
bool meets_box(const Handle(Geom_Curve)& c, const box& b) {
    double a = c->FirstParameter(), z = c->LastParameter();
    for (int i = 0; i <= SAMPLES; ++i)
        if (near_box(c->Value(a + (z - a) * i / SAMPLES), b)) return true;
    return false;
}

// Every contour goes through here, so null curves and those with no sample near the box never
// reach the chain.
void push(std::vector<Handle(Geom_Curve)>& out, const Handle(Geom_Curve)& c, const box& b) {
    if (!c.IsNull() && meets_box(c, b)) out.push_back(c);
}

// The analytic contours; false when the kind or view is not one of them.
bool analytic(const GeomAdaptor_Surface& s, const gp_Dir& d, const box& b, std::vector<Handle(Geom_Curve)>& out) {
    Contap_ContAna ana;
    switch (s.GetType()) {
    case GeomAbs_Plane: return true;
    case GeomAbs_Cylinder:
        if (s.Cylinder().Axis().Direction().IsParallel(d, 1e-12)) return true;
        ana.Perform(s.Cylinder(), d);
        break;
    case GeomAbs_Cone:
        if (s.Cone().Axis().Direction().IsParallel(d, 1e-12)) return true;
        ana.Perform(s.Cone(), d);
        break;
    case GeomAbs_Sphere: ana.Perform(s.Sphere(), d); break;
    case GeomAbs_Torus: {
        gp_Torus t = s.Torus();
        if (!t.Axis().Direction().IsParallel(d, 1e-12)) return false;
        // The torus normal is square to the axis only on the circles in its middle plane. Radii 10
        // and 3 give circles of 13 and 7. When the minor radius reaches the major one the inner
        // circle has no positive radius and is left out.
        for (double r : {t.MajorRadius() + t.MinorRadius(), t.MajorRadius() - t.MinorRadius()})
            if (r > 1e-9) push(out, new Geom_Circle(gp_Ax2(t.Location(), t.Axis().Direction()), r), b);
        return true;
    }
    default: return false;
    }
    // Only the cylinder, cone and sphere cases come this far; the others have returned.
    if (!ana.IsDone()) return false;
    for (int i = 1; i <= ana.NbContours(); ++i) {
        if (ana.TypeContour() == GeomAbs_Circle) push(out, new Geom_Circle(ana.Circle()), b);
        else push(out, line_in(ana.Line(i), b), b);
    }
    return true;
}

// The kernel's walked contours, fitted.
void walked(const Handle(Geom_Surface)& g, const gp_Dir& d, const box& b, std::vector<Handle(Geom_Curve)>& out) {
    Handle(GeomAdaptor_Surface) s = new GeomAdaptor_Surface(g);
    Handle(Adaptor3d_TopolTool) domain = new Adaptor3d_TopolTool(s);
    Contap_Contour contour;
    contour.Perform(s, domain, gp_Vec(d));
    if (!contour.IsDone()) return;
    for (int i = 1; i <= contour.NbLines(); ++i) {
        const Contap_Line& l = contour.Line(i);
        if (l.TypeContour() == Contap_Lin) push(out, line_in(l.Line(), b), b);
        else if (l.TypeContour() == Contap_Circle) push(out, new Geom_Circle(l.Circle()), b);
        else if (l.TypeContour() == Contap_Walking && l.NbPnts() >= 2) {
            TColgp_Array1OfPnt pts(1, l.NbPnts());
            for (int k = 1; k <= l.NbPnts(); ++k) pts(k) = l.Point(k).Value();
            // The fit may use degrees 3 to 8 with C2 continuity. It starts from at least two
            // points, as shorter rows were passed over above.
            GeomAPI_PointsToBSpline fit(pts, 3, 8, GeomAbs_C2, FIT_TOL);
            if (fit.IsDone()) push(out, fit.Curve(), b);
        }
    }
}

// The stretches of the curve from a to z that run on the face: the runs of parameters whose
// points the face holds, boundary included, each with a point inside (a run along the
// boundary alone splits nothing).
std::vector<std::pair<double, double>> runs_inside(const TopoDS_Face& f, const Handle(Geom_Curve)& c, double a,
                                                   double z, bool periodic) {
    // The floor of 1e-7 keeps a face with a very small tolerance from classifying boundary points
    // as outside.
    double tol = std::max(BRep_Tool::Tolerance(f), 1e-7);
    auto state = [&](double t) {
        BRepClass_FaceClassifier k(f, c->Value(t), tol);
        return k.State();
    };
    std::vector<double> t(SAMPLES + 1);
    std::vector<TopAbs_State> st(SAMPLES + 1);
    bool any_out = false, any_in = false;
    for (int i = 0; i <= SAMPLES; ++i) {
        t[i] = a + (z - a) * i / SAMPLES;
        st[i] = state(t[i]);
        any_out = any_out || st[i] == TopAbs_OUT;
        any_in = any_in || st[i] == TopAbs_IN;
    }
    if (!any_in) return {};
    // With no sample outside, the full range is returned as it is, so a closed curve lying wholly
    // on the face stays closed and needs no joining.
    if (!any_out) return {{a, z}};
    // Bisection that keeps out_t outside and in_t on the face at every step, so the returned end
    // is a point the face holds. It works for both ends of a run because it does not care which
    // parameter is larger. Over a range of 96, neighbouring samples lie 1 apart and about 34
    // halvings bring the gap under 9.6e-11; the cap of 60 ends the loop in any case.
    auto edge_between = [&](double out_t, double in_t) {
        for (int k = 0; k < 60 && std::fabs(in_t - out_t) > 1e-12 * std::max(1.0, std::fabs(z - a)); ++k) {
            double m = (out_t + in_t) / 2;
            (state(m) != TopAbs_OUT ? in_t : out_t) = m;
        }
        return in_t;
    };
    std::vector<std::pair<double, double>> runs;
    std::vector<char> with_in;
    for (int i = 0; i <= SAMPLES;) {
        if (st[i] == TopAbs_OUT) {
            ++i;
            continue;
        }
        // The run grows from i to j over samples that are inside or on the boundary, and remembers
        // whether at least one was truly inside.
        int j = i;
        bool in = st[i] == TopAbs_IN;
        while (j < SAMPLES && st[j + 1] != TopAbs_OUT) {
            ++j;
            if (st[j] == TopAbs_IN) in = true;
        }
        // A run that begins at the first sample or ends at the last has no outside neighbour to
        // bisect against, so it takes the end of the range itself.
        double s = i == 0 ? a : edge_between(t[i - 1], t[i]);
        double e = j == SAMPLES ? z : edge_between(t[j + 1], t[j]);
        runs.emplace_back(s, e);
        with_in.push_back(in);
        i = j + 1;
    }
    // A periodic curve whose run wraps over its start is one run.
    if (periodic && runs.size() >= 2 && st[0] != TopAbs_OUT && st[SAMPLES] != TopAbs_OUT) {
        // The last run's start is moved back by one full range and becomes the start of the first.
        // On a circle from 0 to 6.283, runs 0 to 1 and 5 to 6.283 become one from -1.283 to 1.
        // Left apart, they would give two edges meeting at the curve's start and a needless vertex
        // there.
        runs.front().first = runs.back().first - (z - a);
        with_in.front() = with_in.front() || with_in.back();
        runs.pop_back();
        with_in.pop_back();
    }
    std::vector<std::pair<double, double>> kept;
    for (std::size_t k = 0; k < runs.size(); ++k)
        if (with_in[k]) kept.push_back(runs[k]);
    return kept;
}

// A transform that kit::to_trsf turns down becomes the identity, so callers always get a usable
// value.
gp_Trsf trsf_of(const transf& t) {
    gp_Trsf g;
    if (!kit::to_trsf(t, g)) g = gp_Trsf();
    return g;
}

// A null result means the failure is already recorded, so callers only need to leave. The body is
// required as well as the kind because sg_split_face works on the whole body behind the face.
const kit_node* face_node(FACE* face, const char* where) {
    const kit_node* n = kit::live(face, where);
    if (!n || n->kind != kit::Kind::face || !n->body) {
        kit::fail(KIT_BAD_ARGUMENT, where, "not a face of a body");
        return nullptr;
    }
    return n;
}

}  // namespace

// --- the system marks -----------------------------------------------------------------------

ATTRIB_SYS::~ATTRIB_SYS() { check_destroy(); }
// Level 0 asks for the object's most derived type, level 2 for sys and level 3 for the sub-type.
// An intedge mark answers ATTRIB_INTEDGE_TYPE at 0 and 3, ATTRIB_SYS_TYPE at 2 and -1 at 4. A
// plain ATTRIB_SYS has no sub-type, so it answers ATTRIB_SYS_TYPE at 0 and -1 at 3.
int ATTRIB_SYS::identity(int level) const {
    if (level == ATTRIB_SYS_LEVEL || (level == 0 && sub_type() < 0)) return ATTRIB_SYS_TYPE;
    if (level == 0 || level == ATTRIB_SYS_LEVEL + 1) return sub_type() < 0 ? -1 : sub_type();
    if (level < 0) return ATTRIB::identity(level + 1);
    if (level > ATTRIB_SYS_LEVEL + 1) return -1;
    return ATTRIB::identity(level);
}
ATTRIB* ATTRIB_SYS::make_copy() const { return new ATTRIB_SYS(nullptr); }
// Identifiers are written from the most derived level down: a split mark writes "split" at level
// 3, then "sys" at level 2. The marks need no save of their own because sub_id supplies their
// name; their number is not written separately, since the name alone selects the restore function.
void ATTRIB_SYS::save(ENTITY_LIST& list) const {
    save_begin();
    if (sub_id()) write_id_level(sub_id(), ATTRIB_SYS_LEVEL + 1);
    write_id_level("sys", ATTRIB_SYS_LEVEL);
    save_common(list);
    save_end(list);
}

ATTRIB_SYS_MARK::~ATTRIB_SYS_MARK() { check_destroy(); }
const char* ATTRIB_SYS_MARK::type_name() const { return MARK_IDS[which_]; }
ATTRIB* ATTRIB_SYS_MARK::make_copy() const { return new ATTRIB_SYS_MARK(nullptr, which_); }
// When a marked entity is divided, the new part receives its own mark of the same kind, and this
// one stays with the old owner.
void ATTRIB_SYS_MARK::split_owner(ENTITY* new_entity) { new ATTRIB_SYS_MARK(new_entity, which_); }
int ATTRIB_SYS_MARK::sub_type() const { return *MARK_TYPES[which_]; }
const char* ATTRIB_SYS_MARK::sub_id() const { return MARK_IDS[which_]; }

// --- boxes, surfaces and normals ------------------------------------------------------------

box get_face_box(FACE* face, const transf* t) {
    return kit::guarded_value<box>("get_face_box", box(), [&]() -> box {
        const kit_node* n = face_node(face, "get_face_box");
        if (!n) return box();
        Bnd_Box b;
        TopoDS_Shape f = n->shape;
        // The face is moved before it is measured, not the box afterwards. A disc of radius 1
        // turned by 45 degrees in its plane keeps a box 2 wide, while turning the box's corners
        // would give 2.83. Moved returns another shape, so the node's own stays in place.
        if (t) f = f.Moved(TopLoc_Location(trsf_of(*t)));
        // The two false flags leave out any triangulation and the shape's tolerances, so the box
        // follows the exact geometry.
        BRepBndLib::AddOptimal(f, b, Standard_False, Standard_False);
        if (b.IsVoid()) {
            kit::fail(KIT_EMPTY_BODY, "get_face_box");
            return box();
        }
        double x0, y0, z0, x1, y1, z1;
        b.Get(x0, y0, z0, x1, y1, z1);
        return box(position(x0, y0, z0), position(x1, y1, z1));
    });
}

surface* trans_surface(const surface& s, const transf& t, logical reverse) {
    return kit::guarded_value<surface*>("trans_surface", nullptr, [&]() -> surface* {
        if (!s.core()) {
            kit::fail(KIT_BAD_ARGUMENT, "trans_surface");
            return nullptr;
        }
        // Transformed builds a new geometry object, so the surface passed in is unchanged;
        // reversal is then applied to the copy only.
        Handle(Geom_Surface) g = Handle(Geom_Surface)::DownCast(s.core()->surface->Transformed(trsf_of(t)));
        surface* out = new surface(kit::make_surface(g));
        if (reverse) out->negate();
        return out;
    });
}

unit_vector coedge_mid_norm(COEDGE* coedge, const transf* t, FACE* face, logical) {
    return kit::guarded_value<unit_vector>("coedge_mid_norm", unit_vector(), [&]() -> unit_vector {
        const kit_node* n = kit::live(coedge, "coedge_mid_norm");
        if (!n || n->kind != kit::Kind::coedge) {
            kit::fail(KIT_BAD_ARGUMENT, "coedge_mid_norm");
            return unit_vector();
        }
        // A face given by the caller takes precedence over the coedge's own. The edge must have a
        // parameter curve on whichever is used, otherwise the result is the zero vector.
        TopoDS_Face f = face ? TopoDS::Face(kit::shape_of(face)) : TopoDS::Face(n->face);
        if (f.IsNull()) return unit_vector();
        const TopoDS_Edge& e = TopoDS::Edge(n->shape);
        double a = 0, z = 0;
        // The edge is passed with its orientation, which picks the right one of the two parameter
        // curves on a seam.
        Handle(Geom2d_Curve) p = BRep_Tool::CurveOnSurface(e, f, a, z);
        if (p.IsNull()) return unit_vector();
        gp_Pnt2d uv = p->Value((a + z) / 2);
        BRepAdaptor_Surface s(f, Standard_False);
        BRepLProp_SLProps props(s, uv.X(), uv.Y(), 1, 1e-9);
        if (!props.IsNormalDefined()) return unit_vector();
        gp_Dir d = props.Normal();
        // The computed normal comes from the surface and ignores the face's orientation, so a
        // reversed face needs the flip to point outward.
        if (f.Orientation() == TopAbs_REVERSED) d.Reverse();
        if (t) d.Transform(trsf_of(*t));
        return unit_vector(d.X(), d.Y(), d.Z());
    });
}

// --- silhouettes and splits -----------------------------------------------------------------

surf_surf_int* make_surf_parallel_sil(const surface& surf, const unit_vector& view, const box& region,
                                      surface*& sil_surf) {
    sil_surf = nullptr;
    return kit::guarded_value<surf_surf_int*>("make_surf_parallel_sil", nullptr, [&]() -> surf_surf_int* {
        // A unit vector has length 1 or, when unset, 0, so 0.5 separates the two. The test must
        // come before dir_of, because gp_Dir throws on a zero vector.
        if (!surf.core() || view.len() < 0.5) {
            kit::fail(KIT_BAD_ARGUMENT, "make_surf_parallel_sil");
            return nullptr;
        }
        const Handle(Geom_Surface)& g = surf.core()->surface;
        GeomAdaptor_Surface s(g);
        gp_Dir d = dir_of(view);
        std::vector<Handle(Geom_Curve)> curves;
        if (!analytic(s, d, region, curves)) walked(g, d, region, curves);
        surf_surf_int* head = nullptr;
        // Records are pushed on the front, so walking the curves backwards leaves the chain in
        // their order: for A and B, B is made first and A then points to it. With no curves the
        // head stays null, which is also what a failure returns.
        for (auto it = curves.rbegin(); it != curves.rend(); ++it) {
            surf_surf_int* r = new surf_surf_int;
            r->cur = kit::make_curve(*it, false);
            r->next = head;
            head = r;
        }
        return head;
    });
}

// Only the record at ss_list is trimmed. To handle a chain, call this for each record with the
// same ff_list, and split before the next call, since the pieces are replaced each time.
void sg_trim_curves_to_face(FACE* face, const transf& tr, const surface&, const surface*, surf_surf_int*& ss_list,
                            ff_header*& ff_list) {
    kit::guarded("sg_trim_curves_to_face", [&]() -> outcome {
        const kit_node* n = face_node(face, "sg_trim_curves_to_face");
        if (!n || !ss_list || !ss_list->cur.core()) return kit::fail(KIT_BAD_ARGUMENT, "sg_trim_curves_to_face");
        // The header is made on the first call and takes ss_list as the head of what it will free.
        // That call must therefore be given the start of the chain; later calls leave the stored
        // head alone.
        if (!ff_list) {
            ff_list = new ff_header;
            ff_list->chain = ss_list;
        }
        ff_list->pieces.clear();
        Handle(Geom_Curve) c = Handle(Geom_Curve)::DownCast(
            ss_list->cur.core()->curve->Transformed(trsf_of(tr).Inverted()));
        const TopoDS_Face& f = TopoDS::Face(n->shape);
        double a = c->FirstParameter(), z = c->LastParameter();
        // An unbounded line has a range so large that 97 even samples would step over the face
        // entirely. Its range is cut to the face's box before sampling.
        if (!c->IsPeriodic() && z - a > 1e6) {
            // A line: the stretch that crosses the face's box.
            Bnd_Box fb;
            BRepBndLib::Add(f, fb);
            double x0, y0, z0, x1, y1, z1;
            fb.Get(x0, y0, z0, x1, y1, z1);
            Handle(Geom_Line) line = Handle(Geom_Line)::DownCast(c);
            double lo = 1e300, hi = -1e300;
            for (int i = 0; line && i < 8; ++i) {
                double t = ElCLib::Parameter(line->Lin(), gp_Pnt(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0));
                lo = std::min(lo, t), hi = std::max(hi, t);
            }
            if (lo > hi) return outcome(0);
            a = std::max(a, lo - WIDEN), z = std::min(z, hi + WIDEN);
        }
        for (auto [s, e] : runs_inside(f, c, a, z, c->IsPeriodic())) {
            // A run this short is a mere touch and gives no usable edge.
            if (std::fabs(e - s) < 1e-9) continue;
            BRepBuilderAPI_MakeEdge make(c, s, e);
            if (make.IsDone()) ff_list->pieces.push_back(make.Edge());
        }
        return outcome(0);
    });
}

// Uses the pieces left by the latest sg_trim_curves_to_face, so that call has to come first.
// Having no pieces is a success that changes nothing, and face_list then stays as it was.
void sg_split_face(FACE* face, const transf&, const surface&, const surface*, surf_surf_int*, ff_header* ff_list,
                   ENTITY_LIST& face_list) {
    kit::guarded("sg_split_face", [&]() -> outcome {
        const kit_node* n = face_node(face, "sg_split_face");
        if (!n || !ff_list) return kit::fail(KIT_BAD_ARGUMENT, "sg_split_face");
        if (ff_list->pieces.empty()) return outcome(0);
        BODY* body = n->body;
        TopoDS_Shape whole = kit::data(body).shape;
        TopoDS_Shape taken = n->shape;
        BRepAlgoAPI_Splitter split;
        TopTools_ListOfShape objects, tools;
        objects.Append(whole);
        for (const TopoDS_Edge& e : ff_list->pieces) tools.Append(e);
        split.SetArguments(objects);
        split.SetTools(tools);
        split.SetRunParallel(false);
        split.Build();
        if (!split.IsDone() || split.HasErrors()) return kit::fail(KIT_KERNEL_FAILURE, "sg_split_face", "split failed");
        const TopTools_ListOfShape& pieces = split.Modified(taken);
        // An uncut face has no images, and a cut that does not divide it has fewer than two.
        // Returning here, before the result is carried over, leaves the body and its attributes
        // untouched.
        if (pieces.Extent() < 2) return outcome(0);
        // The old edges and vertices are recorded before the body takes its new shape; whatever is
        // missing from these maps afterwards is new and gets a mark. The maps compare shapes
        // without regard to orientation.
        TopTools_IndexedMapOfShape old_edges, old_vertices;
        TopExp::MapShapes(whole, TopAbs_EDGE, old_edges);
        TopExp::MapShapes(whole, TopAbs_VERTEX, old_vertices);
        TopTools_ListOfShape args;
        args.Append(whole);
        // TopoDS::Compound accepts only a compound, so a result of another type is wrapped in one
        // first. The history passed along is what ties the old entities to their images.
        outcome o = kit::carry_onto_blank(body, {}, TopoDS::Compound(split.Shape().ShapeType() == TopAbs_COMPOUND
                                                                         ? split.Shape()
                                                                         : kit::compound_of({split.Shape()})),
                                          kit::images_of(kit::history_of(args, split)));
        if (!o.ok()) return o;
        // The face is its first piece; the others follow it in the list.
        face_list.add(face);
        // The new faces are known only as shapes, so the body's faces are searched for those
        // matching a piece. The original face is skipped because it already heads the list.
        ENTITY_LIST all;
        api_get_faces(body, all);
        for (int i = 0; i < all.count(); ++i)
            for (const TopoDS_Shape& p : pieces)
                if (all[i] != face && kit::shape_of(all[i]).IsSame(p)) face_list.add(all[i]);
        // The marks of what the split made.
        TopTools_IndexedMapOfShape edges, vertices, cut;
        TopExp::MapShapes(kit::data(body).shape, TopAbs_EDGE, edges);
        TopExp::MapShapes(kit::data(body).shape, TopAbs_VERTEX, vertices);
        // Collects the images of the old edges, which tells a divided edge from one that the cut
        // itself created. Cutting a lone square face across the middle divides two sides into four
        // edges marked 1, while the edge along the cut is marked 0.
        for (int k = 1; k <= old_edges.Extent(); ++k)
            for (const TopoDS_Shape& im : split.Modified(old_edges(k))) cut.Add(im);
        for (int i = 1; i <= edges.Extent(); ++i)
            if (!old_edges.Contains(edges(i)))
                new ATTRIB_SYS_MARK(kit::entity_of(body, kit::Kind::edge, edges(i).Oriented(TopAbs_FORWARD)),
                                    cut.Contains(edges(i)) ? 1 : 0);
        // In the same square, the two points where the cut meets the sides are new and are marked
        // 2.
        for (int i = 1; i <= vertices.Extent(); ++i)
            if (!old_vertices.Contains(vertices(i)))
                new ATTRIB_SYS_MARK(kit::entity_of(body, kit::Kind::vertex, vertices(i)), 2);
        return outcome(0);
    });
}

// Also frees every record of the chain, so a pointer the caller still holds into it is dead
// afterwards. A null header is accepted, as delete does nothing with it.
void sg_delete_ff_header(ff_header* ff_list) { delete ff_list; }
