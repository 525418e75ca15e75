// Transforms of bodies: a pending similarity, geometry changed only when asked or needed.
#include "internal/kit_geom.h"
#include "internal/kit_attrib.h"

#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Mat.hxx>

#include <cmath>

namespace kit {

// The column form of p·L + V is L transposed.
bool to_trsf(const transf& t, gp_Trsf& out) {
    matrix l = t.affine();
    double s = t.scaling();
    // The matrix keeps its scale apart, so the determinant of the whole map is det L · s³. Its
    // cube root k is negative for a mirror; the test below uses only k².
    double det = l.determinant() * s * s * s;
    if (!(std::fabs(det) > 1e-300)) return false;
    double k = std::cbrt(det);
    // A similarity: L·Lt = k² I.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Factors 1, 2 and 3 give det = 6 and k² ≈ 3.30, but the first row's square is 1, so
            // the call returns false with out untouched.
            double e = dot(l.row(i), l.row(j)) * s * s - (i == j ? k * k : 0);
            if (std::fabs(e) > 1e-9 * k * k) return false;
        }
    const vector& v = t.translation();
    // Swapping the indices gives the column form, and the scale is folded in because SetValues
    // works out its own scale factor from the nine values.
    auto a = [&](int r, int c) { return l.element(c, r) * s; };
    out.SetValues(a(0, 0), a(0, 1), a(0, 2), v.x(), a(1, 0), a(1, 1), a(1, 2), v.y(), a(2, 0), a(2, 1), a(2, 2),
                  v.z());
    return true;
}

// Transposes as to_trsf does but tests nothing, so unequal scales and shears pass, and so does a
// singular matrix, which bake refuses later.
gp_GTrsf to_gtrsf(const transf& t) {
    matrix l = t.affine();
    double s = t.scaling();
    gp_Mat m(l.element(0, 0) * s, l.element(1, 0) * s, l.element(2, 0) * s, l.element(0, 1) * s,
             l.element(1, 1) * s, l.element(2, 1) * s, l.element(0, 2) * s, l.element(1, 2) * s,
             l.element(2, 2) * s);
    gp_GTrsf g;
    g.SetVectorialPart(m);
    g.SetTranslationPart(gp_XYZ(t.translation().x(), t.translation().y(), t.translation().z()));
    return g;
}

// HVectorialPart leaves the scale factor out, so the scale is passed separately and not counted
// twice. The rotate flag is set even for a pure translation.
transf from_trsf(const gp_Trsf& t) {
    gp_Mat m = t.HVectorialPart();
    gp_XYZ v = t.TranslationPart();
    matrix rows(vector(m(1, 1), m(2, 1), m(3, 1)), vector(m(1, 2), m(2, 2), m(3, 2)),
                vector(m(1, 3), m(2, 3), m(3, 3)));
    return restore_transf(rows, vector(v.X(), v.Y(), v.Z()), t.ScaleFactor(), 1, t.IsNegative(), 0);
}

}  // namespace kit

namespace {

// The kind is checked first because the static_cast itself would accept any entity. On a null
// return, kit::fail has already been called with the caller's name.
BODY* body_arg(ENTITY* e, const char* where) {
    kit_node* n = kit_access::node(e);
    if (!n || n->kind != kit::Kind::body) {
        kit::fail(KIT_BAD_ARGUMENT, where);
        return nullptr;
    }
    return static_cast<BODY*>(e);
}

// Every sub-shape of a result, as it is met there (with its orientation); mapped on the first
// look, so a body with nothing to follow costs nothing.
struct Present {
    TopoDS_Shape shape;
    TopTools_IndexedMapOfShape map;
    bool mapped = false;
    explicit Present(const TopoDS_Shape& s) : shape(s) {}
    TopoDS_Shape find(const TopoDS_Shape& s) {
        if (!mapped) {
            TopExp::MapShapes(shape, map);
            mapped = true;
        }
        // The map ignores orientation when comparing and numbers from 1, so 0 means not found. The
        // shape returned is the map's own, oriented as in the result, rather than s.
        int i = s.IsNull() ? 0 : map.FindIndex(s);
        return i ? map(i) : TopoDS_Shape();
    }
};

TopoDS_Compound as_compound(const TopoDS_Shape& s) {
    if (s.ShapeType() == TopAbs_COMPOUND) return TopoDS::Compound(s);
    TopoDS_Compound c;
    BRep_Builder b;
    b.MakeCompound(c);
    b.Add(c, s);
    return c;
}

// Puts the kernel's transformed shape in the body; entities follow through its history.
template <class Maker>
void commit_made(BODY* body, Maker& made) {
    TopoDS_Compound result = as_compound(made.Shape());
    Present present(result);
    kit::commit_shape(body, result, [&](const TopoDS_Shape& old) { return present.find(made.ModifiedShape(old)); });
}

// Geometry moved by t: a similarity through BRepBuilderAPI_Transform, anything else through
// BRepBuilderAPI_GTransform. Nothing of the body changes before the commit.
bool similarity(const gp_GTrsf& g);

// Leaves d.pending alone: callers fold it into g beforehand and replace it only once this
// succeeds.
outcome bake(BODY* body, const gp_GTrsf& g, const char* where) {
    kit::BodyData& d = kit::data(body);
    bool identity = true;
    // Compared exactly, translation column included, so a map that is off the identity by mere
    // rounding is still baked.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 4; ++c) identity = identity && g.Value(r, c) == (r == c ? 1.0 : 0.0);
    if (identity) return outcome(0);
    if (std::fabs(g.VectorialPart().Determinant()) < 1e-300) return kit::fail(KIT_BAD_TRANSFORM, where);
    if (similarity(g)) {
        gp_Trsf t;
        t.SetValues(g.Value(1, 1), g.Value(1, 2), g.Value(1, 3), g.Value(1, 4), g.Value(2, 1), g.Value(2, 2),
                    g.Value(2, 3), g.Value(2, 4), g.Value(3, 1), g.Value(3, 2), g.Value(3, 3), g.Value(3, 4));
        // Standard_True asks for new geometry. Without it a rigid move would only change the
        // shape's location, leaving the curves and surfaces unmoved.
        BRepBuilderAPI_Transform made(d.shape, t, Standard_True);
        if (!made.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, where);
        if (kit::fault_point("kit.bake")) return outcome(KIT_INJECTED_FAULT);
        commit_made(body, made);
        return outcome(0);
    }
    // This builder turns the geometry into splines, since unequal scaling does not keep circles
    // and cylinders; similarities therefore take the branch above.
    BRepBuilderAPI_GTransform made(d.shape, g, Standard_True);
    if (!made.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, where);
    if (kit::fault_point("kit.bake")) return outcome(KIT_INJECTED_FAULT);
    commit_made(body, made);
    return outcome(0);
}

gp_GTrsf general(const gp_Trsf& t) { return gp_GTrsf(t); }

bool similarity(const gp_GTrsf& g) {
    gp_Mat m = g.VectorialPart();
    gp_Mat mt = m.Transposed();
    gp_Mat p = m * mt;
    // The square of the scale, not the scale itself as in to_trsf: scaling by 3 puts 9 on the
    // diagonal. Mirrors pass, as squaring hides the sign.
    double k = p(1, 1);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            if (std::fabs(p(i, j) - (i == j ? k : 0)) > 1e-9 * std::max(1.0, k)) return false;
    return k > 0;
}

}  // namespace

outcome api_apply_transf(ENTITY* entity, const transf& t) {
    return kit::guarded("api_apply_transf", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_apply_transf");
        BODY* body = body_arg(entity, "api_apply_transf");
        if (!body) return outcome(KIT_BAD_ARGUMENT);
        kit::BodyData& d = kit::data(body);
        gp_Trsf similar;
        if (kit::to_trsf(t, similar)) {
            if (kit::fault_point("api_apply_transf.pending")) return outcome(KIT_INJECTED_FAULT);
            // Multiplied applies its argument first, so the old pending move runs before t: a
            // pending shift of 5 along x, then a doubling, takes the origin to 10. The shape stays
            // as it is.
            d.pending = similar.Multiplied(d.pending);
            d.has_bound = false;
            kit::transform_attributes(body, t);
            return outcome(0);
        }
        // A false from to_trsf may just mean unequal scales or shear, so degenerate transforms are
        // sorted out here.
        if (t.affine().determinant() == 0 || t.scaling() == 0) return kit::fail(KIT_BAD_TRANSFORM, "api_apply_transf");
        // The pending move first, then t, both made part of the geometry.
        gp_GTrsf g = kit::to_gtrsf(t).Multiplied(general(d.pending));
        outcome o = bake(body, g, "api_apply_transf");
        if (!o.ok()) return o;
        // The geometry now contains the old pending move, so keeping it would apply it twice.
        // After a failed bake it must stay.
        d.pending = gp_Trsf();
        kit::transform_attributes(body, t);
        return o;
    });
}

// Shifts the split between geometry and pending transform while the body keeps its place, so
// attributes are not told of a move. A null t bakes everything pending.
outcome api_change_body_trans(BODY* body, const TRANSFORM* t, logical negate) {
    return kit::guarded("api_change_body_trans", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_change_body_trans");
        if (!body_arg(body, "api_change_body_trans")) return outcome(KIT_BAD_ARGUMENT);
        kit::BodyData& d = kit::data(body);
        gp_Trsf keep;
        if (t) {
            transf wanted = negate ? t->transform().inverse() : t->transform();
            if (!kit::to_trsf(wanted, keep)) return kit::fail(KIT_BAD_TRANSFORM, "api_change_body_trans");
        }
        // The geometry takes what the new pending transform does not do.
        gp_GTrsf g = general(keep.Inverted()).Multiplied(general(d.pending));
        if (!similarity(g)) return kit::fail(KIT_BAD_TRANSFORM, "api_change_body_trans");
        outcome o = bake(body, g, "api_change_body_trans");
        if (!o.ok()) return o;
        // Applying keep after g gives the old pending transform again: with a shift of 5 pending
        // and 3 wanted, the geometry has moved by 2.
        d.pending = keep;
        d.has_bound = false;
        return outcome(0);
    });
}

// Discards the pending transform instead of baking it, so the body returns to where its stored
// geometry lies; moves baked earlier remain.
outcome api_remove_transf(BODY* body) {
    return kit::guarded("api_remove_transf", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_remove_transf");
        if (!body_arg(body, "api_remove_transf")) return outcome(KIT_BAD_ARGUMENT);
        kit::data(body).pending = gp_Trsf();
        kit::data(body).has_bound = false;
        return outcome(0);
    });
}

outcome api_reverse_body(BODY* body) {
    return kit::guarded("api_reverse_body", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_reverse_body");
        if (!body_arg(body, "api_reverse_body")) return outcome(KIT_BAD_ARGUMENT);
        kit::BodyData& d = kit::data(body);
        TopoDS_Compound result;
        BRep_Builder b;
        b.MakeCompound(result);
        // Orientation composes down the shape tree, so reversing the top-level children flips the
        // faces beneath them without copying geometry.
        for (TopoDS_Iterator it(d.shape); it.More(); it.Next()) b.Add(result, it.Value().Reversed());
        if (kit::fault_point("api_reverse_body.shape")) return outcome(KIT_INJECTED_FAULT);
        Present present(result);
        // No history is needed: a reversed shape shares its data with the old one and the lookup
        // ignores orientation, so an old face finds itself, now flipped.
        kit::commit_shape(body, result, [&](const TopoDS_Shape& old) { return present.find(old); });
        return outcome(0);
    });
}
