// The check of entities against the kernel's analyser called directly on the same shapes: sound
// bodies list nothing, damaged ones list exactly the sub-shapes the analyser faults, by type name.
#include "kit_fixture.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Result.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <cstdio>
#include <set>
#include <string>

namespace {

class Check : public Kit {};

// The sub-shapes that the analyser gives any error, on their own or in a context.
std::set<const void*> analyser_faults(const TopoDS_Shape& shape) {
    std::set<const void*> out;
    BRepCheck_Analyzer a(shape);
    TopTools_IndexedMapOfShape all;
    TopExp::MapShapes(shape, all);
    for (int i = 1; i <= all.Extent(); ++i) {
        Handle(BRepCheck_Result) r = a.Result(all(i));
        for (r->InitContextIterator(); r->MoreShapeInContext(); r->NextShapeInContext())
            for (BRepCheck_Status s : r->StatusOnShape())
                if (s != BRepCheck_NoError) out.insert(all(i).TShape().get());
    }
    return out;
}

// A box of side 10 whose vertex nearest (10, 10, 10) is moved away from its three edges.
TopoDS_Shape damaged_box(TopoDS_Vertex* moved) {
    TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 10, 10).Shape();
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(box, TopAbs_VERTEX, vertices);
    for (int i = 1; i <= vertices.Extent(); ++i) {
        TopoDS_Vertex v = TopoDS::Vertex(vertices(i));
        if (BRep_Tool::Pnt(v).Distance(gp_Pnt(10, 10, 10)) < 1e-9) {
            BRep_Builder().UpdateVertex(v, gp_Pnt(12, 11, 10.5), 1e-7);
            *moved = v;
        }
    }
    return box;
}

TEST_F(Check, SoundBodiesListNothing) {
    for (const Primitive& p : primitives()) {
        BODY* body = kit::make_registered_body(p.make());
        ENTITY_LIST problems;
        EXPECT_TRUE(done(api_check_entity(body, &problems))) << p.name;
        EXPECT_EQ(problems.count(), 0) << p.name;
        api_delent(body);
    }
}

TEST_F(Check, ADamagedBodyListsWhatTheAnalyserFaults) {
    TopoDS_Vertex moved;
    TopoDS_Shape box = damaged_box(&moved);
    ASSERT_FALSE(moved.IsNull());
    const std::set<const void*> expected = analyser_faults(box);
    ASSERT_FALSE(expected.empty());
    BODY* body = kit::make_registered_body(box);
    ENTITY_LIST problems;
    ASSERT_TRUE(done(api_check_entity(body, &problems)));
    std::set<const void*> listed;
    bool vertex_listed = false;
    for (int i = 0; i < problems.count(); ++i) {
        ENTITY* e = problems[i];
        EXPECT_EQ(e->owning_body(), body);
        listed.insert(kit::shape_of(e).TShape().get());
        if (std::string(e->type_name()) == "vertex" && kit::shape_of(e).IsSame(moved)) vertex_listed = true;
    }
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(vertex_listed);
    // Lumps, shells, faces, loops, edges, vertices: never a kind after a later one.
    const std::vector<std::string> order = {"lump", "shell", "face", "loop", "edge", "vertex"};
    size_t at = 0;
    for (int i = 0; i < problems.count(); ++i) {
        size_t k = std::find(order.begin(), order.end(), problems[i]->type_name()) - order.begin();
        ASSERT_LT(k, order.size()) << problems[i]->type_name();
        EXPECT_GE(k, at);
        at = k;
    }
    // The same list again, and a report of one line per entity with its type name first.
    ENTITY_LIST again;
    char* text = nullptr;
    size_t size = 0;
    FILE* report = open_memstream(&text, &size);
    ASSERT_TRUE(done(api_check_entity(body, &again, report)));
    std::fclose(report);
    ASSERT_EQ(again.count(), problems.count());
    for (int i = 0; i < again.count(); ++i) EXPECT_EQ(again[i], problems[i]);
    std::string lines(text, size);
    std::free(text);
    size_t from = 0;
    for (int i = 0; i < problems.count(); ++i) {
        const std::string head = std::string(problems[i]->type_name()) + ": ";
        ASSERT_EQ(lines.compare(from, head.size(), head), 0) << lines;
        from = lines.find('\n', from) + 1;
    }
    EXPECT_EQ(from, lines.size());
    api_delent(body);
}

// A face of the damaged body answers for what it holds: the moved vertex when it is one of its
// corners, nothing otherwise; the list keeps what it held.
TEST_F(Check, AnEntityChecksWhatItHolds) {
    TopoDS_Vertex moved;
    BODY* body = kit::make_registered_body(damaged_box(&moved));
    ENTITY_LIST faces;
    ASSERT_TRUE(done(api_get_faces(body, faces)));
    ASSERT_EQ(faces.count(), 6);
    int touching = 0;
    for (int i = 0; i < faces.count(); ++i) {
        TopTools_IndexedMapOfShape corners;
        TopExp::MapShapes(kit::shape_of(faces[i]), TopAbs_VERTEX, corners);
        const bool holds = corners.Contains(moved);
        touching += holds;
        ENTITY_LIST problems;
        problems.add(body);
        ASSERT_TRUE(done(api_check_entity(faces[i], &problems)));
        EXPECT_EQ(problems[0], body);
        bool vertex = false;
        for (int k = 1; k < problems.count(); ++k) vertex |= kit::shape_of(problems[k]).IsSame(moved);
        EXPECT_EQ(vertex, holds) << i;
        if (!holds) {
            EXPECT_EQ(problems.count(), 1) << i;
        }
    }
    EXPECT_EQ(touching, 3);
    api_delent(body);
}

TEST_F(Check, BadArgumentsAreRefused) {
    ENTITY_LIST problems;
    EXPECT_EQ(api_check_entity(nullptr, &problems).error_number(), KIT_BAD_ARGUMENT);
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    // No list and no report: only the outcome.
    EXPECT_TRUE(done(api_check_entity(body)));
    EXPECT_EQ(problems.count(), 0);
    api_delent(body);
}

}  // namespace
