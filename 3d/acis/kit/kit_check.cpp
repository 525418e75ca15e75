// The check of an entity by the kernel's analyser, faulty entities listed.
#include "internal/kit_occt.h"

#include <BRepCheck.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>

#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The sub-shapes of `shape` that the analyser found faulty, with the names of their statuses.
std::unordered_map<const void*, std::string> faulty_shapes(const TopoDS_Shape& shape)
{
    // Keyed by the address of the underlying TShape, so neither location nor orientation matters
    // when an entity's shape is looked up.
    std::unordered_map<const void*, std::string> faulty;
    BRepCheck_Analyzer analyser(shape, Standard_True);
    TopTools_IndexedMapOfShape all;
    TopExp::MapShapes(shape, all);
    for (int i = 1; i <= all.Extent(); ++i) {
        const TopoDS_Shape& s = all(i);
        Handle(BRepCheck_Result) result;
        try {
            result = analyser.Result(s);
        } catch (const Standard_Failure&) {
            continue;  // a shape the analyser did not reach
        }
        if (result.IsNull()) continue;
        std::string text;
        // The contexts are walked one by one, so an edge with the same fault in two faces has its
        // status named twice.
        for (result->InitContextIterator(); result->MoreShapeInContext(); result->NextShapeInContext())
            for (BRepCheck_Status status : result->StatusOnShape())
                if (status != BRepCheck_NoError) {
                    // The kernel ends each name with a line feed.
                    std::ostringstream name;
                    BRepCheck::Print(status, name);
                    std::string n = name.str();
                    while (!n.empty() && (n.back() == '\n' || n.back() == ' ')) n.pop_back();
                    text += (text.empty() ? "" : ", ") + n;
                }
        // Only shapes with a fault get an entry, so an empty map means none was found.
        if (!text.empty()) faulty[s.TShape().get()] = text;
    }
    return faulty;
}

// The entities inside `entity` (itself included), lumps first and vertices last.
std::vector<ENTITY*> entities_in(ENTITY* entity)
{
    std::vector<ENTITY*> out;
    const kit_node* n = kit_access::node(entity);
    if (n->kind == kit::Kind::body)
        for (LUMP* l = static_cast<BODY*>(entity)->lump(); l; l = l->next()) out.push_back(l);
    if (n->kind == kit::Kind::lump) out.push_back(entity);
    // The count is taken before shells are appended to the same list. With two lumps the loop
    // visits indices 0 and 1 only; going on to index 2 would cast a shell to a lump.
    const std::size_t lumps = out.size();
    for (std::size_t i = 0; i < lumps; ++i)
        for (SHELL* s = static_cast<LUMP*>(out[i])->shell(); s; s = s->next()) out.push_back(s);
    if (n->kind == kit::Kind::shell) out.push_back(entity);
    ENTITY_LIST faces, edges, vertices;
    api_get_faces(entity, faces);
    api_get_edges(entity, edges);
    api_get_vertices(entity, vertices);
    for (int i = 0; i < faces.count(); ++i) out.push_back(faces[i]);
    // A second pass over the faces, so that every face comes before the first loop.
    for (int i = 0; i < faces.count(); ++i)
        for (LOOP* l = static_cast<FACE*>(faces[i])->loop(); l; l = l->next()) out.push_back(l);
    if (n->kind == kit::Kind::loop) out.push_back(entity);
    for (int i = 0; i < edges.count(); ++i) out.push_back(edges[i]);
    for (int i = 0; i < vertices.count(); ++i) out.push_back(vertices[i]);
    return out;
}

}  // namespace

outcome api_check_entity(ENTITY* entity, ENTITY_LIST* problems, FILE* report)
{
    return kit::guarded("api_check_entity", [&]() -> outcome {
        if (!kit::started()) return kit::fail(KIT_NOT_STARTED, "api_check_entity");
        const kit_node* n = kit::live(entity, "api_check_entity");
        // An error already set in the frame goes out first; KIT_BAD_ARGUMENT stands in when there
        // is none.
        if (!n) return outcome(kit::frame_error() ? kit::frame_error() : KIT_BAD_ARGUMENT);
        if (n->kind == kit::Kind::coedge || n->kind == kit::Kind::point || n->kind == kit::Kind::curve ||
            n->kind == kit::Kind::surface || n->kind == kit::Kind::pcurve || !kit::body_of(entity))
            return kit::fail(KIT_BAD_ARGUMENT, "api_check_entity");
        const TopoDS_Shape& shape = n->kind == kit::Kind::body ? TopoDS_Shape(kit::data(static_cast<BODY*>(entity)).shape)
                                                                : kit::shape_of(entity);
        const auto faulty = faulty_shapes(shape);
        // Spares the walk through the entities when the analyser found no fault.
        if (faulty.empty()) return outcome(0);
        // Walking the entities, not the unordered map, is what fixes the order of the list and the
        // report. The body itself is not among them, so a fault on its compound alone names no
        // entity.
        for (ENTITY* e : entities_in(entity)) {
            auto it = faulty.find(kit::shape_of(e).TShape().get());
            if (it == faulty.end()) continue;
            // List and report are independent: either may be null, and with both null the faults
            // leave no trace in the outcome.
            if (problems) problems->add(e);
            if (report) std::fprintf(report, "%s: %s\n", e->type_name(), it->second.c_str());
        }
        // An error raised in the frame during the walk turns the outcome into a failure, though
        // entities found before it stay in the list. Faults in the shape alone do not.
        if (int e = kit::frame_error()) return outcome(e);
        return outcome(0);
    });
}
