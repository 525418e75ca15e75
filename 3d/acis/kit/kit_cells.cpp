// Cells of non-regular bodies made solid, regularisation and cleaning; single copies and the
// API's checking.
#include "kit_cells.h"
#include "internal/kit_attrib.h"
#include "internal/kit_geom.h"
#include "internal/kit_occt.h"

#include <BOPAlgo_MakerVolume.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Builder.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <unordered_map>
#include <vector>

// Makes noted voids of a body solid, merges and cleans its shape, gives one body another's content
// and copies single edges. A void takes two calls: api_enclose_void stores faces in a map shared
// by this code, and api_regularise_entity reads them and then erases the entry. Notes carry the
// generation of the body's shape, so those taken on an earlier shape are ignored. The operations
// that rebuild a body work out the new shape first and hand it over last, through commit_shape or
// carry_onto_blank, with a lookup from old sub-shapes to their images.
const kit_error_module api_errmod{};

// The index is ignored: whichever is asked for, the general failure's number comes back.
int kit_error_module::message_code(int) const { return KIT_API_FAILED; }

namespace {

// Only stored and handed back here; check_body runs the analyser whether it is set or not.
bool checking = false;

// The faces noted by api_enclose_void, with the generation of the body's shape they were
// noted on.
struct Enclosure {
    // The faces count only while this equals the body's generation. A fresh entry has 0 and no
    // faces, so it is harmless even if the body's number is 0 too.
    long generation = 0;
    std::vector<TopoDS_Shape> faces;  // oriented as in the body: outward
};
std::unordered_map<const BODY*, Enclosure>& enclosures() {
    static std::unordered_map<const BODY*, Enclosure> e;
    return e;
}

// Raises no KIT_BAD_ARGUMENT itself: callers do that, so each can name its own operation.
bool live_body(BODY* body, const char* where) {
    const kit_node* n = kit::live(body, where);
    return n && n->kind == kit::Kind::body && !kit::is_carrier(body);
}

// Follows a list of shapes through one step: an image where the step made some, the shape
// itself where it is still in the step's result, nothing otherwise.
void step(const Handle(BRepTools_History)& h, const TopTools_IndexedMapOfShape& result, TopTools_ListOfShape& list) {
    TopTools_ListOfShape out;
    for (const TopoDS_Shape& s : list) {
        // Presence is tested before the history, since a shape a step left alone has no
        // modification recorded. The map compares by IsSame, so orientation plays no part.
        if (result.Contains(s)) {
            out.Append(s);
            continue;
        }
        if (h.IsNull()) continue;
        // A face F split into F1 and F2 turns the list {F} into {F1, F2}; if the next step merges
        // both into G, each is replaced by G in its turn.
        for (const TopoDS_Shape& im : h->Modified(s)) out.Append(im);
    }
    list = out;
}

// The cells that lie on the inner side of a noted face.
std::vector<TopoDS_Shape> enclosed_cells(const TopoDS_Shape& cells, const std::vector<TopoDS_Shape>& noted) {
    std::vector<TopoDS_Shape> kept;
    for (TopExp_Explorer c(cells, TopAbs_SOLID); c.More(); c.Next()) {
        // A face between two cells appears in both, with opposite orientations, so IsSame alone
        // would pick both. The cell whose copy is oriented as the noted one is on the inner side.
        // The flag also ends the search, so a cell bounded by two noted faces is kept once.
        bool inner = false;
        for (TopExp_Explorer f(c.Current(), TopAbs_FACE); f.More() && !inner; f.Next())
            for (const TopoDS_Shape& n : noted)
                if (f.Current().IsSame(n) && f.Current().Orientation() == n.Orientation()) {
                    inner = true;
                    break;
                }
        if (inner) kept.push_back(c.Current());
    }
    return kept;
}

}  // namespace

logical api_check_on() { return checking; }
void api_set_check_on(logical on) { checking = on != 0; }

logical check_body(BODY* body) {
    return kit::guarded_value<logical>("check_body", 0, [&]() -> logical {
        if (!live_body(body, "check_body")) {
            kit::fail(KIT_BAD_ARGUMENT, "check_body");
            return 0;
        }
        // The stored shape is examined, without the body's pending transform.
        BRepCheck_Analyzer a(kit::data(body).shape);
        if (!a.IsValid()) {
            kit::fail(KIT_BAD_ARGUMENT, "check_body", "an invalid body");
            return 0;
        }
        return 1;
    });
}

transf get_body_transf(BODY* body) {
    return kit::guarded_value<transf>("get_body_transf", transf(), [&]() -> transf {
        if (!live_body(body, "get_body_transf")) {
            kit::fail(KIT_BAD_ARGUMENT, "get_body_transf");
            return transf();
        }
        return kit::from_trsf(kit::data(body).pending);
    });
}

ENTITY* copy_single_entity(ENTITY* entity) {
    return kit::guarded_value<ENTITY*>("copy_single_entity", nullptr, [&]() -> ENTITY* {
        const kit_node* n = kit::live(entity, "copy_single_entity");
        if (!n || n->kind != kit::Kind::edge) {
            kit::fail(KIT_BAD_ARGUMENT, "copy_single_entity", "not an edge");
            return nullptr;
        }
        // Taken forward, the copy runs along its curve whichever way the body's edge was oriented.
        // The copy has geometry of its own, so changing it leaves the body alone.
        TopoDS_Shape copy = BRepBuilderAPI_Copy(n->shape.Oriented(TopAbs_FORWARD)).Shape();
        return kit::make_loose_edge(copy);
    });
}

outcome api_enclose_void(FACE* face, int, int) {
    return kit::guarded("api_enclose_void", [&]() -> outcome {
        const kit_node* n = kit::live(face, "api_enclose_void");
        if (!n || n->kind != kit::Kind::face || !n->body) return kit::fail(KIT_BAD_ARGUMENT, "api_enclose_void");
        Enclosure& e = enclosures()[n->body];
        long g = kit::data(n->body).generation;
        // Faces noted at generation 5 are dropped when the body is at 6, and the list starts again
        // with this face; at the same generation faces add up.
        if (e.generation != g) e = Enclosure{g, {}};
        // The orientation is stored with the face, as enclosed_cells needs it to tell the two
        // sides apart.
        e.faces.push_back(n->shape);
        return outcome(0);
    });
}

outcome api_clean_body(BODY* body) {
    return kit::guarded("api_clean_body", [&]() -> outcome {
        if (!live_body(body, "api_clean_body")) return kit::fail(KIT_BAD_ARGUMENT, "api_clean_body");
        const TopoDS_Compound& whole = kit::data(body).shape;
        std::vector<TopoDS_Shape> lumps;
        bool dropped = false;
        for (TopoDS_Iterator l(whole); l.More(); l.Next()) {
            if (TopExp_Explorer(l.Value(), TopAbs_FACE).More()) lumps.push_back(l.Value());
            else dropped = true;
        }
        // With nothing to drop, commit_shape is not called and the body stays untouched; a body
        // without lumps ends here too.
        if (!dropped) return outcome(0);
        TopoDS_Compound rest = kit::compound_of(lumps);
        TopTools_IndexedMapOfShape present;
        TopExp::MapShapes(rest, present);
        // A surviving sub-shape is its own image; a null shape says it is gone.
        kit::commit_shape(body, rest, [&](const TopoDS_Shape& s) { return present.Contains(s) ? s : TopoDS_Shape(); });
        return outcome(0);
    });
}

outcome api_regularise_entity(ENTITY* entity) {
    BODY* body = static_cast<BODY*>(entity);
    outcome o = kit::guarded("api_regularise_entity", [&]() -> outcome {
        const kit_node* n = kit::live(entity, "api_regularise_entity");
        if (!n || n->kind != kit::Kind::body || kit::is_carrier(body))
            return kit::fail(KIT_BAD_ARGUMENT, "api_regularise_entity");
        kit::BodyData& d = kit::data(body);
        const TopoDS_Compound whole = d.shape;
        std::vector<TopoDS_Shape> noted;
        auto it = enclosures().find(body);
        // A note of another generation is passed over, and the body is then treated as one without
        // notes.
        if (it != enclosures().end() && it->second.generation == d.generation) noted = it->second.faces;
        // The map holds a face shared by two cells once, so the volume maker gets it once.
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(whole, TopAbs_FACE, faces);
        std::vector<Handle(BRepTools_History)> steps;
        std::vector<TopTools_IndexedMapOfShape> results;
        // Keeps steps and results in parallel: entry k of both belongs to the same operation, and
        // the image loop below relies on that.
        auto note = [&](const Handle(BRepTools_History)& h, const TopoDS_Shape& r) {
            steps.push_back(h);
            results.emplace_back();
            TopExp::MapShapes(r, results.back());
        };
        std::vector<TopoDS_Shape> kept;
        if (!noted.empty()) {
            BOPAlgo_MakerVolume mv;
            TopTools_ListOfShape args;
            for (int i = 1; i <= faces.Extent(); ++i) args.Append(faces(i));
            mv.SetArguments(args);
            // Nothing is intersected, so the faces must already be split where they meet and share
            // their edges there.
            mv.SetIntersect(Standard_False);
            mv.SetRunParallel(Standard_False);
            mv.Perform();
            if (mv.HasErrors()) return kit::fail(KIT_KERNEL_FAILURE, "api_regularise_entity", "no cells");
            note(mv.History(), mv.Shape());
            kept = enclosed_cells(mv.Shape(), noted);
            if (kept.empty()) return kit::fail(KIT_API_FAILED, "api_regularise_entity", "no cell enclosed");
        } else {
            for (TopExp_Explorer s(whole, TopAbs_SOLID); s.More(); s.Next()) kept.push_back(s.Current());
            // A body of sheets or wires alone has no solid to keep: a success, the shape
            // unchanged.
            if (kept.empty()) return outcome(0);
        }
        TopoDS_Shape solid = kept.front();
        if (kept.size() > 1) {
            BRepAlgoAPI_Fuse fuse;
            TopTools_ListOfShape a, t;
            a.Append(kept.front());
            // The first cell is the argument and the rest are tools, so three cells give one
            // argument and two tools. A single cell skips the fuse, which needs both lists filled.
            for (std::size_t k = 1; k < kept.size(); ++k) t.Append(kept[k]);
            fuse.SetArguments(a);
            fuse.SetTools(t);
            fuse.SetRunParallel(Standard_False);
            fuse.Build();
            if (!fuse.IsDone() || fuse.HasErrors())
                return kit::fail(KIT_KERNEL_FAILURE, "api_regularise_entity", "cells not united");
            solid = fuse.Shape();
            note(fuse.History(), solid);
        }
        // Edges and faces are merged, B-spline curves not joined: two cells side by side with
        // coplanar tops end with one top face.
        ShapeUpgrade_UnifySameDomain unify(solid, Standard_True, Standard_True, Standard_False);
        unify.Build();
        solid = unify.Shape();
        note(unify.History(), solid);
        // Where each sub-shape of the body went, through every step.
        TopTools_DataMapOfShapeListOfShape images;
        TopTools_IndexedMapOfShape old;
        // Shells, wires and compounds are not tracked; the lookup below gives an empty list for
        // them.
        for (TopAbs_ShapeEnum k : {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_FACE, TopAbs_SOLID})
            TopExp::MapShapes(whole, k, old);
        for (int i = 1; i <= old.Extent(); ++i) {
            TopTools_ListOfShape l;
            l.Append(old(i));
            // Two noted cells go through three steps: volumes, fuse, unify. A face of a cell not
            // kept is still in the first result, but missing from the next, where its list
            // empties.
            for (std::size_t k = 0; k < steps.size(); ++k) step(steps[k], results[k], l);
            images.Bind(old(i), l);
        }
        outcome r = kit::carry_onto_blank(body, {}, kit::compound_of({solid}),
                                          [&images](const TopoDS_Shape& s) -> const TopTools_ListOfShape& {
                                              // Static because the lambda returns a reference,
                                              // which must outlive the call.
                                              static const TopTools_ListOfShape none;
                                              const TopTools_ListOfShape* l = images.Seek(s);
                                              return l ? *l : none;
                                          });
        if (r.ok()) d.two_d = false;
        return r;
    });
    // Done outside the guarded part, so the note goes after a failure as well; another try needs
    // its faces noted again.
    enclosures().erase(body);
    return o;
}

outcome api_replace_body(BODY* body, BODY* from) {
    return kit::guarded("api_replace_body", [&]() -> outcome {
        if (!live_body(body, "api_replace_body") || !live_body(from, "api_replace_body") || body == from)
            return kit::fail(KIT_BAD_ARGUMENT, "api_replace_body");
        const kit::BodyData& f = kit::data(from);
        const gp_Trsf& p = kit::data(body).pending;
        // If the body's pending transform shifts x by 10 and the other's by 25, the content is
        // shifted by 15, and the body's own 10 then brings it to 25, where it was.
        gp_Trsf relative = p.Inverted().Multiplied(f.pending);
        TopoDS_Shape moved = relative.Form() == gp_Identity ? TopoDS_Shape(f.shape) : f.shape.Moved(TopLoc_Location(relative));
        std::vector<TopoDS_Shape> lumps;
        // The iterator passes the compound's location on to its children, so the lumps come out
        // already moved.
        for (TopoDS_Iterator l(moved); l.More(); l.Next()) lumps.push_back(l.Value());
        // Read beforehand, because f refers to data of a body that carry_onto_blank is given to
        // use up.
        bool two_d = f.two_d;
        outcome o = kit::carry_onto_blank(body, {from}, kit::compound_of(lumps),
                                          [](const TopoDS_Shape&) -> const TopTools_ListOfShape& {
                                              static const TopTools_ListOfShape none;
                                              return none;
                                          });
        if (o.ok()) kit::data(body).two_d = two_d;
        return o;
    });
}
