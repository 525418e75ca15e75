// Local face operations on the kernel's offsets and drafts.
//
// Decisions kept here (and in kit_local.h):
// - The kernel's classes: the body's offset is BRepOffsetAPI_MakeOffsetShape by join with arc
//   joins; faces' offsets BRepOffset_MakeOffset with the body at offset 0 and an offset on each
//   face, joined by intersection (arc joins with null offsets beside fail in the kernel);
//   hollowing BRepOffsetAPI_MakeThickSolid by join, the wall inside; tapers and turns
//   BRepOffsetAPI_DraftAngle.
// - Hollowing: an open face's entity goes; the rim left of it is a new face, like the walls.
//   With no face open the kernel answers the inner offset alone, a solid of the wrong volume;
//   the layer makes of it the void of the body, the wall between.
// - The faces the kernel makes from a face (an offset, a draft) are its images whether it
//   reports them as modified or generated; shapes made from shapes of another kind are new.
// - A turn of a plane face about a line in its plane is that face's draft: the neutral plane
//   holds the line, the direction lies in the face across the line, pointing into the face.
//   Every other rigid motion of faces, whatever their surfaces, is the layer's own
//   modification (kit_motion.cpp).
#include "internal/kit_attrib.h"
#include "internal/kit_geom.h"
#include "internal/kit_motion.h"
#include "kit_curves.h"
#include "kit_local.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeShape.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

constexpr double kernel_tolerance = 1e-7;

bool live_body(BODY* body, const char* where) {
    const kit_node* n = kit::live(body, where);
    return n && n->kind == kit::Kind::body && !kit::is_carrier(body);
}

bool zero_box(const position& low, const position& high) {
    for (int i = 0; i < 3; ++i)
        if (low.coordinate(i) != 0 || high.coordinate(i) != 0) return false;
    return true;
}

bool measurable(double value) { return std::abs(value) >= resabs; }

// The listed faces, live and of one body, as the body holds them (oriented), each once.
bool faces_of(int count, FACE* faces[], const char* where, std::vector<TopoDS_Face>& out, BODY*& body) {
    body = nullptr;
    if (count < 0 || (count > 0 && !faces)) return false;
    for (int i = 0; i < count; ++i) {
        const kit_node* n = kit::live(faces[i], where);
        if (!n || n->kind != kit::Kind::face || !n->body || (body && n->body != body)) return false;
        body = n->body;
        bool again = false;
        for (const TopoDS_Face& f : out) again = again || f.IsSame(n->shape);
        if (!again) out.push_back(TopoDS::Face(n->shape));
    }
    return true;
}

// What the kernel works on: the body's one lump, or the compound of its lumps.
TopoDS_Shape work_shape(BODY* body) {
    const TopoDS_Compound& lumps = kit::data(body).shape;
    TopoDS_Iterator it(lumps);
    if (!it.More()) return lumps;
    TopoDS_Shape first = it.Value();
    it.Next();
    return it.More() ? TopoDS_Shape(lumps) : first;
}

// Model space to the body's own: its pending similarity taken off.
const gp_Trsf& pending(BODY* body) { return kit::data(body).pending; }
double local_length(BODY* body, double length) { return length / std::abs(pending(body).ScaleFactor()); }

// What the kernel reports an input sub-shape became: its modified or its generated shapes
// (offset and drafted faces are reported as generated).
using Report = std::function<const TopTools_ListOfShape&(const TopoDS_Shape&)>;

const TopTools_ListOfShape& nothing(const TopoDS_Shape&) {
    static const TopTools_ListOfShape none;
    return none;
}

// An operation's images read as a shape maker, for the history of the carrying: an input
// sub-shape becomes what the kernel reports of the same kind, a removed face (a hollow's open
// faces) nothing, and the body's one solid the result's one solid.
class ImageMaker : public BRepBuilderAPI_MakeShape {
  public:
    ImageMaker(const TopoDS_Shape& result, Report modified, Report generated, const TopTools_IndexedMapOfShape& removed)
        : modified_(std::move(modified)), generated_(std::move(generated)), removed_(removed) {
        myShape = result;
        Done();
        for (TopExp_Explorer x(result, TopAbs_SOLID); x.More(); x.Next()) solids_.Append(x.Current());
    }
    const TopTools_ListOfShape& Modified(const TopoDS_Shape& s) override {
        images_.Clear();
        if (removed_.Contains(s)) return images_;
        for (const Report* r : {&modified_, &generated_})
            for (const TopoDS_Shape& i : (*r)(s))
                if (i.ShapeType() == s.ShapeType()) images_.Append(i);
        if (images_.IsEmpty() && s.ShapeType() == TopAbs_SOLID && solids_.Extent() == 1) images_.Append(solids_.First());
        return images_;
    }

  private:
    Report modified_, generated_;
    const TopTools_IndexedMapOfShape& removed_;
    TopTools_ListOfShape solids_, images_;
};

// The result with each shell's faces in the order of the input faces they come from, the
// faces the operation made after them: the faces that remain keep the body's order.
TopoDS_Shape in_input_order(const TopoDS_Shape& input, const TopoDS_Shape& result, const Report& modified,
                            const Report& generated) {
    TopTools_IndexedMapOfShape faces, kept;
    TopExp::MapShapes(input, TopAbs_FACE, faces);
    TopExp::MapShapes(result, TopAbs_FACE, kept);
    std::unordered_map<const void*, int> rank;  // by the face's TShape
    for (int i = 1; i <= faces.Extent(); ++i) {
        auto note = [&](const TopoDS_Shape& f) {
            if (kept.Contains(f)) rank.emplace(f.TShape().get(), i);
        };
        note(faces(i));
        for (const Report* r : {&modified, &generated})
            for (const TopoDS_Shape& f : (*r)(faces(i))) note(f);
    }
    BRep_Builder b;
    std::function<TopoDS_Shape(const TopoDS_Shape&)> rebuilt = [&](const TopoDS_Shape& s) -> TopoDS_Shape {
        TopoDS_Shape out;
        switch (s.ShapeType()) {
        case TopAbs_COMPOUND: {
            TopoDS_Compound c;
            b.MakeCompound(c);
            for (TopoDS_Iterator it(s); it.More(); it.Next()) b.Add(c, rebuilt(it.Value()));
            out = c;
            break;
        }
        case TopAbs_SOLID: {
            TopoDS_Solid so;
            b.MakeSolid(so);
            for (TopoDS_Iterator it(s, Standard_False); it.More(); it.Next()) b.Add(so, rebuilt(it.Value()));
            out = so;
            break;
        }
        case TopAbs_SHELL: {
            std::vector<std::pair<int, TopoDS_Shape>> order;
            for (TopoDS_Iterator it(s, Standard_False); it.More(); it.Next()) {
                auto r = rank.find(it.Value().TShape().get());
                order.emplace_back(r == rank.end() ? faces.Extent() + 1 : r->second, it.Value());
            }
            std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
            TopoDS_Shell sh;
            b.MakeShell(sh);
            for (const auto& [k, f] : order) b.Add(sh, f);
            sh.Closed(s.Closed());
            out = sh;
            break;
        }
        default: return s;
        }
        out.Orientation(s.Orientation());
        out.Location(s.Location());
        return out;
    };
    return rebuilt(result);
}

// The body takes the result in place, its faces in the body's order and its attributes
// carried (kit_local.h). The result is checked.
outcome take_result(const char* name, BODY* body, const TopoDS_Shape& input, const TopoDS_Shape& made,
                    const Report& modified, const Report& generated,
                    const TopTools_IndexedMapOfShape& removed = TopTools_IndexedMapOfShape()) {
    if (made.IsNull() || !TopExp_Explorer(made, TopAbs_FACE).More()) return kit::fail(KIT_LOCAL_FAILED, name);
    TopoDS_Shape result = in_input_order(input, made, modified, generated);
    if (!BRepCheck_Analyzer(result).IsValid()) return kit::fail(KIT_LOCAL_FAILED, name);
    ImageMaker images(result, modified, generated, removed);
    TopTools_ListOfShape arguments;
    arguments.Append(input);
    Handle(BRepTools_History) history = kit::history_of(arguments, images);
    std::vector<TopoDS_Shape> lumps;
    if (result.ShapeType() == TopAbs_COMPOUND)
        for (TopoDS_Iterator it(result); it.More(); it.Next()) lumps.push_back(it.Value());
    else lumps.push_back(result);
    if (kit::fault_point("kit.local.result")) return outcome(KIT_INJECTED_FAULT);
    return kit::carry_onto_blank(body, {}, kit::compound_of(lumps), kit::images_of(history));
}

// The reports of a maker.
template <class Maker>
Report modified_by(Maker& m) {
    return [&m](const TopoDS_Shape& s) -> const TopTools_ListOfShape& { return m.Modified(s); };
}
template <class Maker>
Report generated_by(Maker& m) {
    return [&m](const TopoDS_Shape& s) -> const TopTools_ListOfShape& { return m.Generated(s); };
}

using kit::volume;

int count_of(const TopoDS_Shape& s, TopAbs_ShapeEnum kind) {
    int n = 0;
    for (TopExp_Explorer x(s, kind); x.More(); x.Next()) ++n;
    return n;
}

// The solid less the inner offset the kernel answered for a hollow with no face open: its
// shells, and the offset's shell turned inward. Null when the answer is not one inner solid.
TopoDS_Shape closed_void(const TopoDS_Shape& solid, const TopoDS_Shape& inner) {
    if (solid.ShapeType() != TopAbs_SOLID || count_of(inner, TopAbs_SOLID) != 1 || count_of(inner, TopAbs_SHELL) != 1)
        return TopoDS_Shape();
    double outside = volume(solid), inside = volume(inner);
    if (!(inside > 0 && inside < outside)) return TopoDS_Shape();
    BRep_Builder b;
    TopoDS_Solid out;
    b.MakeSolid(out);
    for (TopoDS_Iterator it(solid); it.More(); it.Next()) b.Add(out, it.Value());
    b.Add(out, TopExp_Explorer(inner, TopAbs_SHELL).Current().Reversed());
    return out;
}

// A rotation's axis, its point nearest the origin, and its angle; false for any other move.
bool turn_of(const gp_Trsf& t, gp_Pnt& at, gp_Dir& axis, double& angle) {
    if (std::abs(t.ScaleFactor() - 1) > 1e-12) return false;
    gp_XYZ u;
    if (!t.GetRotation(u, angle) || u.Modulus() < 0.5 || !measurable(angle)) return false;
    axis = gp_Dir(u);
    // The fixed points x = R x + c solve ((I - R) + u u^T) x = c on the plane u.x = 0.
    gp_Mat m = gp_Mat(1, 0, 0, 0, 1, 0, 0, 0, 1) - t.VectorialPart();
    gp_XYZ a = axis.XYZ();
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) m(i, j) += a.Coord(i) * a.Coord(j);
    if (std::abs(m.Determinant()) < 1e-18) return false;
    gp_XYZ x = t.TranslationPart();
    x.Multiply(m.Inverted());
    gp_XYZ image = x;
    t.Transforms(image);
    if ((image - x).Modulus() > resabs * (1 + x.Modulus())) return false;  // a screw or a translation
    at = gp_Pnt(x);
    return true;
}

// The draft that turns the plane face about the axis by the angle: 0, KIT_LOCAL_TURN_ONLY when
// the face is not a plane holding the axis, KIT_LOCAL_FAILED when the kernel refuses the draft.
int turn_as_draft(const TopoDS_Face& face, const gp_Pnt& at, const gp_Dir& axis, double angle,
                  BRepOffsetAPI_DraftAngle& draft) {
    BRepAdaptor_Surface s(face);
    if (s.GetType() != GeomAbs_Plane) return KIT_LOCAL_TURN_ONLY;
    gp_Pln plane = s.Plane();
    gp_Dir n = plane.Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
    if (std::abs(n.Dot(axis)) > 1e-9 || plane.Distance(at) > resabs) return KIT_LOCAL_TURN_ONLY;
    // Across the line, into the face.
    gp_Dir across = n.Crossed(axis);
    GProp_GProps p;
    BRepGProp::SurfaceProperties(face, p);
    if (gp_Vec(at, p.CentreOfMass()).Dot(gp_Vec(across)) < 0) across.Reverse();
    // A positive draft leans the face away from its outward side along the direction; the turn
    // leans it outward as (axis x across).n is positive.
    double sense = axis.Crossed(across).Dot(n) > 0 ? 1 : -1;
    draft.Add(face, across, -sense * angle, gp_Pln(at, across));
    return draft.AddDone() ? 0 : KIT_LOCAL_FAILED;
}

}  // namespace

outcome api_offset_body(BODY* body, double distance, const position& box_low, const position& box_high) {
    const char* name = "api_offset_body";
    return kit::guarded(name, [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, name);
        if (!live_body(body, name) || !zero_box(box_low, box_high) || !measurable(distance))
            return kit::fail(KIT_BAD_ARGUMENT, name);
        TopoDS_Shape input = work_shape(body);
        BRepOffsetAPI_MakeOffsetShape offset;
        offset.PerformByJoin(input, local_length(body, distance), kernel_tolerance, BRepOffset_Skin, Standard_False,
                             Standard_False, GeomAbs_Arc);
        if (!offset.IsDone()) return kit::fail(KIT_LOCAL_FAILED, name);
        return take_result(name, body, input, offset.Shape(), modified_by(offset), generated_by(offset));
    });
}

outcome api_offset_faces(int count, FACE* faces[], double distance, const position& box_low,
                         const position& box_high) {
    const char* name = "api_offset_faces";
    return kit::guarded(name, [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, name);
        std::vector<TopoDS_Face> listed;
        BODY* body = nullptr;
        if (!faces_of(count, faces, name, listed, body) || !body || !zero_box(box_low, box_high) || !measurable(distance))
            return kit::fail(KIT_BAD_ARGUMENT, name);
        TopoDS_Shape input = work_shape(body);
        BRepOffset_MakeOffset offset;
        offset.Initialize(input, 0, kernel_tolerance, BRepOffset_Skin, Standard_False, Standard_False,
                          GeomAbs_Intersection);
        for (const TopoDS_Face& f : listed) offset.SetOffsetOnFace(f, local_length(body, distance));
        offset.MakeOffsetShape();
        if (!offset.IsDone()) return kit::fail(KIT_LOCAL_FAILED, name);
        return take_result(name, body, input, offset.Shape(), modified_by(offset), generated_by(offset));
    });
}

outcome api_hollow_body(BODY* body, int count, FACE* open[], double thickness, const position& box_low,
                        const position& box_high) {
    const char* name = "api_hollow_body";
    return kit::guarded(name, [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, name);
        std::vector<TopoDS_Face> listed;
        BODY* of = nullptr;
        if (!live_body(body, name) || !faces_of(count, open, name, listed, of) || (of && of != body) ||
            !zero_box(box_low, box_high) || !measurable(thickness))
            return kit::fail(KIT_BAD_ARGUMENT, name);
        TopoDS_Shape input = work_shape(body);
        TopTools_ListOfShape closing;
        for (const TopoDS_Face& f : listed) closing.Append(f);
        BRepOffsetAPI_MakeThickSolid thick;
        thick.MakeThickSolidByJoin(input, closing, -local_length(body, thickness), kernel_tolerance, BRepOffset_Skin,
                                   Standard_False, Standard_False, GeomAbs_Arc);
        if (!thick.IsDone()) return kit::fail(KIT_LOCAL_FAILED, name);
        TopTools_IndexedMapOfShape removed;
        for (const TopoDS_Face& f : listed) removed.Add(f);
        if (!closing.IsEmpty() || count_of(thick.Shape(), TopAbs_SHELL) > 1)
            return take_result(name, body, input, thick.Shape(), modified_by(thick), generated_by(thick), removed);
        TopoDS_Shape hollow = closed_void(input, thick.Shape());
        if (hollow.IsNull()) return kit::fail(KIT_LOCAL_FAILED, name);
        return take_result(name, body, input, hollow, nothing, nothing);
    });
}

outcome api_taper_faces(int count, FACE* faces[], const position& point, const unit_vector& direction, double angle,
                        const position& box_low, const position& box_high) {
    const char* name = "api_taper_faces";
    return kit::guarded(name, [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, name);
        std::vector<TopoDS_Face> listed;
        BODY* body = nullptr;
        if (!faces_of(count, faces, name, listed, body) || !body || !zero_box(box_low, box_high) ||
            !measurable(angle) || !(direction.len() > 0.5))
            return kit::fail(KIT_BAD_ARGUMENT, name);
        gp_Trsf back = pending(body).Inverted();
        gp_Pnt p = kit::to_pnt(point).Transformed(back);
        gp_Dir d = gp_Dir(direction.x(), direction.y(), direction.z()).Transformed(back);
        TopoDS_Shape input = work_shape(body);
        BRepOffsetAPI_DraftAngle draft(input);
        for (const TopoDS_Face& f : listed) {
            draft.Add(f, d, angle, gp_Pln(p, d));
            if (!draft.AddDone()) return kit::fail(KIT_LOCAL_FAILED, name);
        }
        draft.Build();
        if (!draft.IsDone()) return kit::fail(KIT_LOCAL_FAILED, name);
        return take_result(name, body, input, draft.Shape(), modified_by(draft), generated_by(draft));
    });
}

outcome api_move_faces(int count, FACE* faces[], const transf& move, const position& box_low,
                       const position& box_high) {
    const char* name = "api_move_faces";
    return kit::guarded(name, [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, name);
        std::vector<TopoDS_Face> listed;
        BODY* body = nullptr;
        if (!faces_of(count, faces, name, listed, body) || !body || !zero_box(box_low, box_high))
            return kit::fail(KIT_BAD_ARGUMENT, name);
        gp_Trsf t;
        gp_Pnt at;
        gp_Dir axis;
        double angle = 0;
        if (!kit::to_trsf(move, t)) return kit::fail(KIT_LOCAL_TURN_ONLY, name);
        if (t.Form() == gp_Identity) return kit::fail(KIT_BAD_ARGUMENT, name);
        t = pending(body).Inverted().Multiplied(t.Multiplied(pending(body)));
        if (std::abs(t.ScaleFactor() - 1) > 1e-12 || t.IsNegative()) return kit::fail(KIT_LOCAL_TURN_ONLY, name);
        gp_XYZ u;
        double turned = 0;
        if (t.TranslationPart().Modulus() < resabs && (!t.GetRotation(u, turned) || !measurable(turned)))
            return kit::fail(KIT_BAD_ARGUMENT, name);  // no motion
        TopoDS_Shape input = work_shape(body);
        if (turn_of(t, at, axis, angle)) {
            // Plane faces turned about a line in them: the kernel's draft.
            BRepOffsetAPI_DraftAngle draft(input);
            bool drafts = true;
            for (const TopoDS_Face& f : listed)
                if (int e = turn_as_draft(f, at, axis, angle, draft)) {
                    if (e != KIT_LOCAL_TURN_ONLY) return kit::fail(e, name);
                    drafts = false;
                    break;
                }
            if (drafts) {
                draft.Build();
                if (!draft.IsDone()) return kit::fail(KIT_LOCAL_FAILED, name);
                return take_result(name, body, input, draft.Shape(), modified_by(draft), generated_by(draft));
            }
        }
        // Any other rigid motion, any surface: the faces' own modification.
        TopoDS_Shape moved;
        Report images;
        if (!kit::move_faces(input, listed, t, moved, images)) return kit::fail(KIT_LOCAL_TOPOLOGY, name);
        return take_result(name, body, input, moved, images, nothing);
    });
}
