#include "kit_fixture.h"
#include "kit_marks.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools_History.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <cstring>
#include <map>
#include <random>

namespace {

class Attribs : public Kit {
  protected:
    void SetUp() override {
        Kit::SetUp();
        mark_calls().clear();
    }
};

BODY* box_at(double x, double y, double z, double dx, double dy, double dz) {
    return kit::make_registered_body(BRepPrimAPI_MakeBox(gp_Pnt(x, y, z), dx, dy, dz).Shape());
}

// Numbers the edges of the body in walk order, then its faces; base + 1 is the first number.
int number_body(BODY* body, int base) {
    Gathered g = gather(body);
    int n = base;
    for (int i = 0; i < g.edges.count(); ++i) new NUMBER(g.edges[i], ++n);
    for (int i = 0; i < g.faces.count(); ++i) new NUMBER(g.faces[i], ++n);
    return n;
}

BODY* numbered_box(double x, double y, double z, double dx, double dy, double dz, int base) {
    BODY* body = box_at(x, y, z, dx, dy, dz);
    number_body(body, base);
    return body;
}

// Every mark of the body by entity, in walk order: the whole attribute state.
std::vector<std::string> dump(BODY* body) {
    std::vector<std::string> out{"body " + marks_of(body)};
    Gathered g = gather(body);
    for (int i = 0; i < g.edges.count(); ++i) out.push_back("edge " + marks_of(g.edges[i]));
    for (int i = 0; i < g.faces.count(); ++i) out.push_back("face " + marks_of(g.faces[i]));
    for (int i = 0; i < g.vertices.count(); ++i) out.push_back("vertex " + marks_of(g.vertices[i]));
    return out;
}

// --- what the geometry says the carried marks must be ------------------------------------

gp_Pnt edge_middle(const TopoDS_Edge& e) {
    BRepAdaptor_Curve c(e);
    return c.Value((c.FirstParameter() + c.LastParameter()) / 2);
}

bool on_edge(const TopoDS_Edge& e, const gp_Pnt& p) {
    double first, last;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(e, first, last);
    if (curve.IsNull()) return false;
    GeomAPI_ProjectPointOnCurve proj(p, curve, first, last);
    return proj.NbPoints() > 0 && proj.LowerDistance() < 1e-7;
}

// A point inside the face: the middle of one of its triangles.
gp_Pnt inside(const TopoDS_Face& f) {
    TopLoc_Location loc;
    Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(f, loc);
    int a, b, c;
    t->Triangle(1).Get(a, b, c);
    gp_XYZ m = (t->Node(a).XYZ() + t->Node(b).XYZ() + t->Node(c).XYZ()) / 3;
    return gp_Pnt(m).Transformed(loc.Transformation());
}

bool on_face(const TopoDS_Face& f, const gp_Pnt& p) {
    GeomAPI_ProjectPointOnSurf proj(p, BRep_Tool::Surface(f));
    if (proj.NbPoints() == 0 || proj.LowerDistance() > 1e-7) return false;
    BRepClass_FaceClassifier in(f, p, 1e-7);
    return in.State() == TopAbs_IN;
}

// The number each entity of the result must carry: that of the first input entity (blank
// first) it lies on, none when it lies on none.
std::map<ENTITY*, std::string> expected_numbers(BODY* result, const std::vector<BODY*>& inputs,
                                                 const std::vector<std::vector<std::string>>& before) {
    BRepMesh_IncrementalMesh(kit::shape_of(result), 0.5);
    std::map<ENTITY*, std::string> out;
    Gathered g = gather(result);
    for (int i = 0; i < g.edges.count(); ++i) {
        gp_Pnt m = edge_middle(TopoDS::Edge(kit::shape_of(g.edges[i])));
        std::string want;
        for (std::size_t k = 0; k < inputs.size() && want.empty(); ++k) {
            Gathered in = gather(inputs[k]);
            for (int j = 0; j < in.edges.count() && want.empty(); ++j)
                if (on_edge(TopoDS::Edge(kit::shape_of(in.edges[j])), m)) want = before[k][1 + j].substr(5);
        }
        out[g.edges[i]] = want;
    }
    for (int i = 0; i < g.faces.count(); ++i) {
        gp_Pnt p = inside(TopoDS::Face(kit::shape_of(g.faces[i])));
        std::string want;
        for (std::size_t k = 0; k < inputs.size() && want.empty(); ++k) {
            Gathered in = gather(inputs[k]);
            for (int j = 0; j < in.faces.count() && want.empty(); ++j)
                if (on_face(TopoDS::Face(kit::shape_of(in.faces[j])), p))
                    want = before[k][1 + in.edges.count() + j].substr(5);
        }
        out[g.faces[i]] = want;
    }
    return out;
}

struct Counts {
    int faces, edges, vertices;
    double volume;
};

void expect_counts(BODY* body, const Counts& c) {
    Gathered g = gather(body);
    EXPECT_EQ(g.faces.count(), c.faces);
    EXPECT_EQ(g.edges.count(), c.edges);
    EXPECT_EQ(g.vertices.count(), c.vertices);
    EXPECT_NEAR(volume_of(body), c.volume, 1e-6 * c.volume);
}

// The fuse of blank and tool by the kernel, its result carrying the marks; null on failure.
BODY* fuse(BODY* blank, BODY* tool, bool glue = false) {
    BRepAlgoAPI_Fuse op;
    TopTools_ListOfShape args, tools;
    args.Append(kit::shape_of(blank));
    tools.Append(kit::shape_of(tool));
    op.SetArguments(args);
    op.SetTools(tools);
    if (glue) op.SetGlue(BOPAlgo_GlueShift);
    op.Build();
    if (!op.IsDone()) return nullptr;
    return kit::carry_to_new_body({blank, tool}, op.Shape(), kit::images_of(op));
}

// Checks every mark of the result against the geometry, then deletes the three bodies.
void expect_marks_follow_geometry(BODY* result, BODY* blank, BODY* tool,
                                  const std::vector<std::vector<std::string>>& before) {
    std::map<ENTITY*, std::string> want = expected_numbers(result, {blank, tool}, before);
    for (auto& [e, marks] : want) EXPECT_EQ(marks_of(e), marks) << e->type_name();
}

}  // namespace

// --- classes, levels and lookup -------------------------------------------------------------

TEST_F(Attribs, ClassesRegisteredWithTheirParentChainAnswerAtEveryLevel) {
    EXPECT_NE(MARK_TYPE, NUMBER_TYPE);
    EXPECT_NE(NUMBER_TYPE, PAIR_TYPE);
    EXPECT_GT(MARK_TYPE, ATTRIB_TYPE);
    BODY* body = box_at(0, 0, 0, 1, 1, 1);
    ATTRIB* mark = new MARK(body);
    ATTRIB* number = new NUMBER(body, 7);
    ATTRIB* pair = new PAIR(body, 1, 2);
    struct Case {
        ATTRIB* attrib;
        int level, type;
    };
    const Case cases[] = {
        {number, 0, NUMBER_TYPE}, {number, 3, NUMBER_TYPE}, {number, 2, MARK_TYPE},  {number, 1, ATTRIB_TYPE},
        {number, -1, MARK_TYPE},  {number, -2, ATTRIB_TYPE}, {number, -3, ENTITY_TYPE}, {number, 4, -1},
        {mark, 3, -1},            {mark, 2, MARK_TYPE},      {mark, -1, ATTRIB_TYPE},  {pair, 3, PAIR_TYPE},
        {pair, 4, -1},            {pair, 2, MARK_TYPE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.attrib->identity(c.level), c.type) << c.attrib->type_name() << c.level;
    EXPECT_EQ(body->identity(0), ENTITY_TYPE);
    EXPECT_EQ(body->identity(1), -1);
    // The type tests of the classes.
    EXPECT_FALSE(is_of_type(nullptr, NUMBER_TYPE, NUMBER_LEVEL));
    EXPECT_FALSE(is_of_type(mark, NUMBER_TYPE, NUMBER_LEVEL));
    EXPECT_TRUE(is_of_type(number, MARK_TYPE, MARK_LEVEL));
    EXPECT_TRUE(is_of_type(number, NUMBER_TYPE, NUMBER_LEVEL));
    // Lookup at each level, in attach order.
    EXPECT_EQ(find_attrib(body), mark);
    EXPECT_EQ(find_attrib(body, MARK_TYPE), mark);
    EXPECT_EQ(find_attrib(body, MARK_TYPE, NUMBER_TYPE), number);
    EXPECT_EQ(find_attrib(body, MARK_TYPE, PAIR_TYPE), pair);
    EXPECT_EQ(find_attrib(body, NUMBER_TYPE), nullptr);  // at the wrong level
    EXPECT_EQ(find_attrib(body, MARK_TYPE, NUMBER_TYPE, 0), nullptr);
    EXPECT_EQ(find_next_attrib(mark, MARK_TYPE), number);
    EXPECT_EQ(find_next_attrib(number, MARK_TYPE), pair);
    EXPECT_EQ(find_next_attrib(pair), nullptr);
    EXPECT_EQ(find_attrib(nullptr), nullptr);
    EXPECT_TRUE(api_delent(body).ok());
}

TEST_F(Attribs, RestoreDefinitionsAreFoundByTheirChainAndMakeTheirClass) {
    // The subclass lists in load order.
    bool mark_listed = false;
    for (restore_def* d = ATTRIB_subclasses; d; d = d->next()) mark_listed = mark_listed || d == &mark_def;
    EXPECT_TRUE(mark_listed);
    ASSERT_EQ(MARK_subclasses, &number_def);
    EXPECT_EQ(number_def.next(), &pair_def);
    EXPECT_EQ(pair_def.next(), nullptr);
    EXPECT_EQ(mark_def.subclasses(), &number_def);
    struct Case {
        std::vector<const char*> chain;  // most derived first, as written
        const restore_def* found;
    };
    const Case cases[] = {
        {{"NUMBER", "MARK"}, &number_def}, {{"PAIR", "MARK"}, &pair_def}, {{"MARK"}, &mark_def},
        {{"NUMBER"}, nullptr},             {{"MARK", "NUMBER"}, nullptr}, {{"LATER", "MARK"}, nullptr},
        {{}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find_restore_def(c.chain.data(), static_cast<int>(c.chain.size())), c.found);
    EXPECT_EQ(number_def.type(), NUMBER_TYPE);
    ATTRIB* made = number_def.restore()();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->identity(), NUMBER_TYPE);
    EXPECT_EQ(made->owner(), nullptr);
    EXPECT_EQ(static_cast<NUMBER*>(made)->value(), 0);
    made->lose();
    // A class that unloads leaves its parent's list.
    {
        int later_type = -1;
        restore_def* later_subclasses = nullptr;
        restore_def later(MARK_subclasses, "LATER", &later_type, restore_mark, later_subclasses);
        EXPECT_GT(later_type, PAIR_TYPE);
        EXPECT_EQ(pair_def.next(), &later);
    }
    EXPECT_EQ(pair_def.next(), nullptr);
}

TEST_F(Attribs, OwnersListTheirAttributesInAttachOrderAndMoveKeepsThatOrder) {
    BODY* body = box_at(0, 0, 0, 1, 1, 1);
    BODY* other = box_at(5, 0, 0, 1, 1, 1);
    Gathered g = gather(body), h = gather(other);
    ENTITY* edge = g.edges[0];
    auto* a = new NUMBER(edge, 1);
    auto* b = new NUMBER(edge, 2);
    auto* c = new PAIR(edge, 3, 4);
    EXPECT_EQ(a->owner(), edge);
    EXPECT_EQ(a->next(), b);
    EXPECT_EQ(c->previous(), b);
    EXPECT_EQ(marks_of(edge), "N1;N2;P3 4;");
    // An ownerless attribute belongs to nobody until moved.
    auto* loose = new NUMBER(nullptr, 9);
    EXPECT_EQ(loose->owner(), nullptr);
    loose->move(edge);
    EXPECT_EQ(marks_of(edge), "N1;N2;P3 4;N9;");
    // Onto another entity of another body, and back to the end of the first.
    b->move(h.faces[2]);
    EXPECT_EQ(marks_of(edge), "N1;P3 4;N9;");
    EXPECT_EQ(marks_of(h.faces[2]), "N2;");
    EXPECT_EQ(b->owner(), h.faces[2]);
    b->move(edge);
    EXPECT_EQ(marks_of(edge), "N1;P3 4;N9;N2;");
    EXPECT_EQ(find_attrib(h.faces[2]), nullptr);
    // The entity found again from its sub-shape carries the same list.
    EXPECT_EQ(marks_of(gather(body).edges[0]), "N1;P3 4;N9;N2;");
    // The body's own attributes stay apart from its entities'.
    new NUMBER(body, 5);
    EXPECT_EQ(marks_of(body), "N5;");
    EXPECT_EQ(kit_live_attribs() - before_.attribs, 5);
    EXPECT_EQ(NUMBER::list().live(), 4);
    EXPECT_TRUE(api_delent(body).ok());
    EXPECT_EQ(count_calls("lose"), 5);
    EXPECT_EQ(NUMBER::list().live(), 0);
    EXPECT_EQ(PAIR::list().live(), 0);
    EXPECT_TRUE(api_delent(other).ok());
}

TEST_F(Attribs, AttributesOnAnAttributeGoWithIt) {
    BODY* body = box_at(0, 0, 0, 1, 1, 1);
    auto* holder = new NUMBER(body, 1);
    new NUMBER(holder, 2);
    new PAIR(holder, 3, 4);
    EXPECT_EQ(marks_of(holder), "N2;P3 4;");
    EXPECT_EQ(kit_live_attribs() - before_.attribs, 3);
    EXPECT_TRUE(api_delent(body).ok());
    EXPECT_EQ(count_calls("lose"), 3);
    EXPECT_EQ(NUMBER::list().live() + PAIR::list().live(), 0);
}

TEST_F(Attribs, LoseWhileIteratingStepsOnInsideAFrameAndFreesAtItsEnd) {
    BODY* body = box_at(0, 0, 0, 1, 1, 1);
    ENTITY* face = gather(body).faces[0];
    for (int i = 1; i <= 6; ++i) {
        if (i % 2) new NUMBER(face, i);
        else new PAIR(face, i, i);
    }
    // Outside a frame: the next one taken before the current is lost.
    for (ATTRIB *a = find_attrib(face, MARK_TYPE, PAIR_TYPE), *next; a; a = next) {
        next = find_next_attrib(a, MARK_TYPE, PAIR_TYPE);
        a->lose();
    }
    EXPECT_EQ(marks_of(face), "N1;N3;N5;");
    EXPECT_EQ(PAIR::list().live(), 0);
    // Inside a frame the lost attribute still leads to the next.
    api_bb_begin();
    int seen = 0;
    for (ATTRIB* a = find_attrib(face, MARK_TYPE); a; a = find_next_attrib(a, MARK_TYPE)) {
        a->lose();
        ++seen;
    }
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(find_attrib(face), nullptr);
    EXPECT_EQ(NUMBER::list().live(), 3);  // held until the frame ends
    EXPECT_TRUE(api_bb_end(outcome(0)).ok());
    EXPECT_EQ(NUMBER::list().live(), 0);
    EXPECT_EQ(kit_live_attribs(), before_.attribs);
    EXPECT_TRUE(api_delent(body).ok());
}

TEST_F(Attribs, DeletingABodyLosesEachAttributeThenDestroysIt) {
    BODY* body = box_at(0, 0, 0, 1, 1, 1);
    number_body(body, 0);
    EXPECT_EQ(kit_live_attribs() - before_.attribs, 18);
    api_bb_begin();
    EXPECT_TRUE(api_delent(body).ok());
    EXPECT_EQ(count_calls("lose"), 18);
    EXPECT_EQ(NUMBER::list().live(), 18);  // destroyed when the frame ends
    api_bb_end(outcome(0));
    EXPECT_EQ(NUMBER::list().live(), 0);
}

namespace {

struct Offset : METHOD_ARGS {
    int by;
    explicit Offset(int b) : by(b) {}
    const char* type_name() const override { return "offset"; }
};

struct Other : METHOD_ARGS {
    const char* type_name() const override { return "other"; }
};

int add_offset(ATTRIB* a, const METHOD_ARGS& args) {
    return static_cast<NUMBER*>(a)->value() + static_cast<const Offset&>(args).by;
}

int mark_answer(ATTRIB*, const METHOD_ARGS&) { return -5; }

}  // namespace

TEST_F(Attribs, MethodsAreFoundInTheClassTableThenItsParents) {
    const METHOD_ID shifted("shifted", "offset");
    const METHOD_ID marked("marked", "offset");
    const METHOD_ID unknown("unknown", "offset");
    NUMBER::methods().add_method(shifted, add_offset);
    MARK::methods().add_method(marked, mark_answer);
    MARK::methods().add_method(marked, mark_answer);  // the same id once
    EXPECT_EQ(MARK::methods().count(), 1);
    auto* n = new NUMBER(nullptr, 40);
    auto* p = new PAIR(nullptr, 0, 0);
    struct Case {
        ATTRIB* attrib;
        const METHOD_ID* id;
        const METHOD_ARGS* args;
        int result;
    };
    const Offset two(2);
    const Other other;
    const Case cases[] = {
        {n, &shifted, &two, 42}, {n, &marked, &two, -5}, {n, &unknown, &two, 0},
        {n, &shifted, &other, 0}, {p, &shifted, &two, 0}, {p, &marked, &two, -5},
    };
    for (const Case& c : cases) EXPECT_EQ(c.attrib->call_method(*c.id, *c.args), c.result) << c.id->name();
    n->lose();
    p->lose();
}

TEST_F(Attribs, FreeListsCountTheirBlocksAndAreFoundByName) {
    kit_free_list list("TEST_BLOCKS", 24);
    EXPECT_EQ(kit_free_list::find("TEST_BLOCKS"), &list);
    EXPECT_EQ(kit_free_list::find("NONE"), nullptr);
    EXPECT_EQ(list.block_size(), 24u);
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i) {
        blocks.push_back(list.allocate());
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), i, 24);
    }
    EXPECT_EQ(list.live(), 100);
    for (int i = 0; i < 100; i += 2) list.release(blocks[i]);
    EXPECT_EQ(list.live(), 50);
    for (int i = 0; i < 100; i += 2) blocks[i] = list.allocate();
    EXPECT_EQ(list.live(), 100);
    // Blocks still out when the list goes are the caller's leak: all go back.
    for (void* b : blocks) list.release(b);
    EXPECT_EQ(list.live(), 0);
    auto* n = new NUMBER(nullptr, 1);
    EXPECT_EQ(kit_free_list::find("NUMBER")->live(), 1);
    n->lose();
    EXPECT_EQ(kit_free_list::find("NUMBER")->live(), 0);
}

// --- carrying through the kernel's history --------------------------------------------------

namespace {

class Carry : public Attribs {
  protected:
    // The result shares the sub-shapes it keeps with its inputs until those go.
    void SetUp() override {
        Attribs::SetUp();
        kit_test_check_sharing(0);
    }
};

// How many entities of the body carry the number.
int carriers(BODY* body, int number) {
    int n = 0;
    Gathered g = gather(body);
    for (ENTITY_LIST* list : {&g.edges, &g.faces})
        for (int i = 0; i < list->count(); ++i)
            for (ATTRIB* a = find_attrib((*list)[i], MARK_TYPE, NUMBER_TYPE); a;
                 a = find_next_attrib(a, MARK_TYPE, NUMBER_TYPE))
                n += static_cast<NUMBER*>(a)->value() == number;
    return n;
}

// The number of the input's edge or face through the point (an edge's middle, a face's inside).
int number_at(BODY* body, const gp_Pnt& p, bool face) {
    Gathered g = gather(body);
    ENTITY_LIST& list = face ? g.faces : g.edges;
    for (int i = 0; i < list.count(); ++i) {
        const TopoDS_Shape& s = kit::shape_of(list[i]);
        if (face ? on_face(TopoDS::Face(s), p) : on_edge(TopoDS::Edge(s), p)) return number_of(list[i])->value();
    }
    return 0;
}

void delete_all(std::initializer_list<BODY*> bodies) {
    for (BODY* b : bodies) EXPECT_TRUE(api_delent(b).ok());
}

}  // namespace

TEST_F(Carry, SplitEdgesAndFacesKeepTheirNumberOnEveryPiece) {
    BODY* blank = numbered_box(0, 0, 0, 10, 10, 10, 0);
    // A bar across the top, over the middle of two edges.
    BODY* tool = numbered_box(4, -1, 8, 2, 12, 4, 100);
    std::vector<std::vector<std::string>> before{dump(blank), dump(tool)};
    BRepMesh_IncrementalMesh(kit::shape_of(blank), 0.5);
    int front = number_at(blank, gp_Pnt(2, 0, 10), false), back = number_at(blank, gp_Pnt(2, 10, 10), false);
    int top = number_at(blank, gp_Pnt(2, 5, 10), true);
    BRepMesh_IncrementalMesh(kit::shape_of(tool), 0.5);
    int under = number_at(tool, gp_Pnt(5, -0.5, 8), true);
    // The face records follow by the same rules as the marks.
    Gathered blank_entities = gather(blank);
    for (int i = 0; i < blank_entities.faces.count(); ++i) {
        auto* f = static_cast<FACE*>(blank_entities.faces[i]);
        if (number_of(f)->value() == top) f->set_sides(1);
    }
    int left = number_at(tool, gp_Pnt(4, -0.5, 8), false), right = number_at(tool, gp_Pnt(6, -0.5, 8), false);
    BODY* result = fuse(blank, tool);
    ASSERT_NE(result, nullptr);
    Gathered g = gather(result);
    EXPECT_EQ(g.vertices.count() - g.edges.count() + g.faces.count(), 2);
    EXPECT_EQ(g.faces.count(), 14);
    EXPECT_NEAR(volume_of(result), 1000 + 2 * 12 * 4 - 2 * 10 * 2, 1e-6);
    // The blank's two top edges and top face, the bar's two lower edges across and its bottom.
    for (int n : {front, back, top, under, left, right}) EXPECT_EQ(carriers(result, n), 2) << n;
    int double_sided = 0;
    for (int i = 0; i < g.faces.count(); ++i)
        if (static_cast<FACE*>(g.faces[i])->sides()) {
            ++double_sided;
            EXPECT_EQ(number_of(g.faces[i])->value(), top);
        }
    EXPECT_EQ(double_sided, 2);
    EXPECT_EQ(count_calls("split_owner"), 6);
    expect_marks_follow_geometry(result, blank, tool, before);
    delete_all({blank, tool, result});
}

TEST_F(Carry, TrimmedEdgesOfAFuseKeepTheirNumbersOnce) {
    BODY* blank = numbered_box(0, 0, 0, 10, 10, 10, 0);
    BODY* tool = numbered_box(5, 5, 5, 10, 10, 10, 100);
    new NUMBER(blank, 1000);
    new NUMBER(tool, 2000);
    std::vector<std::vector<std::string>> before{dump(blank), dump(tool)};
    int entering[3] = {number_at(blank, gp_Pnt(7, 10, 10), false), number_at(blank, gp_Pnt(10, 7, 10), false),
                       number_at(blank, gp_Pnt(10, 10, 7), false)};
    BODY* result = fuse(blank, tool);
    ASSERT_NE(result, nullptr);
    expect_counts(result, {12, 30, 20, 1875});
    for (int n : entering) {
        EXPECT_GT(n, 0);
        EXPECT_EQ(carriers(result, n), 1) << n;
    }
    EXPECT_EQ(count_calls("split_owner"), 0);
    // Every input entity's number lands once, or not at all when the entity went inside.
    for (int n = 1; n <= 136; ++n) EXPECT_LE(carriers(result, n), 1) << n;
    // The blank's own mark goes to the result; the tool's is merged away.
    EXPECT_EQ(marks_of(result), "N1000;");
    EXPECT_EQ(count_calls("merge_owner 1 2000"), 1);
    EXPECT_EQ(count_calls("merge_owner 0 1000"), 1);
    EXPECT_EQ(count_calls("lose 2000"), 1);
    expect_marks_follow_geometry(result, blank, tool, before);
    // What moved left the inputs.
    EXPECT_EQ(find_attrib(blank), nullptr);
    for (const std::string& line : dump(blank)) EXPECT_EQ(line.find(';'), std::string::npos) << line;
    delete_all({blank, tool, result});
}

TEST_F(Carry, GluedBoxesGiveEachCoincidentEdgeTheFirstBoxsMarks) {
    BODY* blank = numbered_box(0, 0, 0, 10, 10, 10, 0);
    BODY* tool = numbered_box(10, 0, 0, 10, 10, 10, 100);
    for (BODY* b : {blank, tool}) {
        Gathered g = gather(b);
        for (int i = 0; i < g.edges.count(); ++i) new PAIR(g.edges[i], b == blank ? 1 : 2, i);
    }
    std::vector<std::vector<std::string>> before{dump(blank), dump(tool)};
    BODY* result = fuse(blank, tool, true);
    ASSERT_NE(result, nullptr);
    expect_counts(result, {10, 20, 12, 2000});
    Gathered g = gather(result);
    int shared = 0;
    for (int i = 0; i < g.edges.count(); ++i) {
        gp_Pnt m = edge_middle(TopoDS::Edge(kit::shape_of(g.edges[i])));
        if (std::fabs(m.X() - 10) > 1e-9) continue;
        ++shared;
        // The first box's number and pair; the second box's pair stayed with its own edge.
        ASSERT_NE(number_of(g.edges[i]), nullptr);
        EXPECT_LE(number_of(g.edges[i])->value(), 18);
        ASSERT_NE(pair_of(g.edges[i]), nullptr);
        EXPECT_EQ(pair_of(g.edges[i])->first(), 1);
        EXPECT_EQ(marks_of(g.edges[i]).find("P2"), std::string::npos);
    }
    EXPECT_EQ(shared, 4);
    EXPECT_EQ(count_calls("merge_owner 1"), 8);  // the tool's number and pair on each pair
    EXPECT_EQ(count_calls("merge_owner 0"), 8);
    expect_marks_follow_geometry(result, blank, tool, before);
    delete_all({blank, tool, result});
}

TEST_F(Carry, AFilletLosesTheEdgesMarkAndGivesTheNewFaceNone) {
    BODY* body = numbered_box(0, 0, 0, 10, 10, 10, 0);
    std::vector<std::vector<std::string>> before{dump(body)};
    Gathered g = gather(body);
    ENTITY* rounded = g.edges[0];
    int lost = number_of(rounded)->value();
    BRepFilletAPI_MakeFillet fillet(kit::shape_of(body));
    fillet.Add(2, TopoDS::Edge(kit::shape_of(rounded)));
    fillet.Build();
    ASSERT_TRUE(fillet.IsDone());
    BODY* result = kit::carry_to_new_body({body}, fillet.Shape(), kit::images_of(fillet));
    ASSERT_NE(result, nullptr);
    expect_counts(result, {7, 15, 10, 1000 - 4 * (1 - M_PI / 4) * 10});
    EXPECT_EQ(carriers(result, lost), 0);
    for (int n = 1; n <= 18; ++n)
        if (n != lost) {
            EXPECT_EQ(carriers(result, n), 1) << n;
        }
    int bare = 0;
    Gathered r = gather(result);
    for (int i = 0; i < r.faces.count(); ++i) bare += find_attrib(r.faces[i]) == nullptr;
    EXPECT_EQ(bare, 1);
    EXPECT_EQ(count_calls("lose " + std::to_string(lost)), 1);
    std::map<ENTITY*, std::string> want = expected_numbers(result, {body}, before);
    for (auto& [e, marks] : want) EXPECT_EQ(marks_of(e), marks) << e->type_name();
    delete_all({body, result});
}

TEST_F(Carry, EveryFaultOfACarriedFuseLeavesBothInputsAndTheCountsAsTheyWere) {
    BODY* blank = numbered_box(0, 0, 0, 10, 10, 10, 0);
    BODY* tool = numbered_box(5, 5, 5, 10, 10, 10, 100);
    new NUMBER(blank, 1000);
    std::vector<std::string> blank_marks = dump(blank), tool_marks = dump(tool);
    kit_counts counts = kit_live_counts();
    int faults = 0;
    for (long n = 1; n < 50; ++n) {
        mark_calls().clear();
        kit_test_fail_at(n);
        BODY* result = fuse(blank, tool);
        bool fired = kit_test_fault_fired();
        kit_test_fail_at(0);
        if (!fired) {
            ASSERT_NE(result, nullptr);
            expect_counts(result, {12, 30, 20, 1875});
            EXPECT_TRUE(api_delent(result).ok());
            break;
        }
        ++faults;
        EXPECT_EQ(result, nullptr);
        EXPECT_TRUE(mark_calls().empty());
        EXPECT_EQ(dump(blank), blank_marks);
        EXPECT_EQ(dump(tool), tool_marks);
        EXPECT_TRUE(kit_live_counts() == counts);
    }
    EXPECT_EQ(faults, 2);  // the call and the step before the marks move
    delete_all({blank, tool});
}

TEST_F(Carry, ABakedHistoryComposedWithMergeCarriesLikeTheAlgorithm) {
    BODY* blank = numbered_box(0, 0, 0, 10, 10, 10, 0);
    BODY* tool = numbered_box(5, 5, 5, 10, 10, 10, 100);
    std::vector<std::vector<std::string>> before{dump(blank), dump(tool)};
    TopTools_ListOfShape args;
    args.Append(kit::shape_of(blank));
    args.Append(kit::shape_of(tool));
    BRepAlgoAPI_Fuse op(kit::shape_of(blank), kit::shape_of(tool));
    ASSERT_TRUE(op.IsDone());
    Handle(BRepTools_History) history = new BRepTools_History(args, op);
    // A second step that changes nothing: the merged history is the first one.
    history->Merge(new BRepTools_History());
    BODY* result = kit::carry_to_new_body({blank, tool}, op.Shape(), kit::images_of(history));
    ASSERT_NE(result, nullptr);
    expect_marks_follow_geometry(result, blank, tool, before);
    delete_all({blank, tool, result});
}

// --- copies and transforms ------------------------------------------------------------------

TEST_F(Attribs, CopiesAndTransformsKeepEveryMarkOnTheSameEntity) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeCylinder(3, 5).Shape());
    int count = number_body(body, 0);
    Gathered g = gather(body);
    new PAIR(g.edges[1], 4, 5);
    new NUMBER(body, 99);
    ++count;
    ++count;
    std::vector<std::string> marks = dump(body);
    BODY* copy = nullptr;
    BODY* copy2 = nullptr;
    ASSERT_TRUE(api_copy_body(body, copy).ok());
    EXPECT_EQ(count_calls("make_copy"), count);
    ASSERT_TRUE(api_copy_body(copy, copy2).ok());
    EXPECT_EQ(count_calls("make_copy"), 2 * count);
    EXPECT_EQ(dump(copy), marks);
    EXPECT_EQ(dump(copy2), marks);
    EXPECT_EQ(dump(body), marks);
    matrix mirror(vector(-1, 0, 0), vector(0, 1, 0), vector(0, 0, 1));
    const transf moves[] = {translate_transf(vector(5, -2, 1)), rotate_transf(0.3, vector(1, 1, 0)),
                            restore_transf(mirror, vector(1, 0, 0), 1, 0, 1, 0)};
    int transforms = 0;
    for (const transf& t : moves) {
        ASSERT_TRUE(api_apply_transf(copy2, t).ok());
        EXPECT_EQ(count_calls("trans_owner"), ++transforms * count);
        EXPECT_EQ(dump(copy2), marks);
    }
    // Baked into the geometry, the entities and their marks stay.
    ASSERT_TRUE(api_change_body_trans(copy2, nullptr).ok());
    EXPECT_EQ(dump(copy2), marks);
    ASSERT_TRUE(api_reverse_body(copy2).ok());
    EXPECT_EQ(dump(copy2), marks);
    EXPECT_EQ(count_calls("trans_owner"), 3 * count);
    delete_all({body, copy, copy2});
}

// Every entity of the body, lumps to vertices, in walk order, each under its kind's name.
std::vector<std::pair<std::string, ENTITY*>> every_entity(BODY* body) {
    std::vector<std::pair<std::string, ENTITY*>> out{{"body", body}};
    Gathered g = gather(body);
    for (LUMP* l = body->lump(); l; l = l->next()) {
        out.emplace_back("lump", l);
        for (SHELL* s = l->shell(); s; s = s->next()) out.emplace_back("shell", s);
    }
    const std::pair<const char*, ENTITY_LIST*> lists[] = {
        {"face", &g.faces}, {"loop", &g.loops}, {"coedge", &g.coedges}, {"edge", &g.edges}, {"vertex", &g.vertices}};
    for (const auto& [kind, list] : lists)
        for (int i = 0; i < list->count(); ++i) out.emplace_back(kind, (*list)[i]);
    return out;
}

// Whether two entities of one kind are at the same place: the same point for vertices, each
// edge's middle on the other, the same centre of area (integrated adaptively, as the copy's
// faces are rational) for faces and for the faces loops and coedges run round.
bool same_place(ENTITY* a, ENTITY* b) {
    std::string kind = a->type_name();
    if (kind == "vertex")
        return BRep_Tool::Pnt(TopoDS::Vertex(kit::shape_of(a))).Distance(BRep_Tool::Pnt(TopoDS::Vertex(kit::shape_of(b)))) < 1e-9;
    if (kind == "edge") {
        const TopoDS_Edge& ea = TopoDS::Edge(kit::shape_of(a));
        const TopoDS_Edge& eb = TopoDS::Edge(kit::shape_of(b));
        return on_edge(ea, edge_middle(eb)) && on_edge(eb, edge_middle(ea));
    }
    auto face_of = [](ENTITY* e) -> ENTITY* {
        if (std::strcmp(e->type_name(), "coedge") == 0) e = static_cast<COEDGE*>(e)->loop();
        if (std::strcmp(e->type_name(), "loop") == 0) e = static_cast<LOOP*>(e)->face();
        return e;
    };
    auto centre = [](ENTITY* f) {
        GProp_GProps g;
        BRepGProp::SurfaceProperties(kit::shape_of(f), g, 1e-10);
        return g.CentreOfMass();
    };
    return centre(face_of(a)).Distance(centre(face_of(b))) < 1e-6;
}

TEST_F(Attribs, TheSplineCopyKeepsEveryMarkOfEveryEntity) {
    // Planes, a cylinder, its seam and its circles: every face and edge curve is converted.
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 3, 5).Shape());
    std::vector<std::pair<std::string, ENTITY*>> all = every_entity(body);
    // The body, a lump, a shell, 3 faces, 3 loops, 6 coedges (the seam twice), 3 edges, 2 vertices.
    ASSERT_EQ(all.size(), 20u);
    // A number on every entity, a pair on every second one and a bare mark on every third.
    for (std::size_t i = 0; i < all.size(); ++i) {
        new NUMBER(all[i].second, int(i) + 1);
        if (i % 2 == 0) new PAIR(all[i].second, int(i), -int(i));
        if (i % 3 == 0) new MARK(all[i].second);
    }
    auto marks = [](const std::vector<std::pair<std::string, ENTITY*>>& list) {
        std::vector<std::string> out;
        for (const auto& [kind, e] : list) out.push_back(kind + " " + marks_of(e));
        return out;
    };
    std::vector<std::string> before = marks(all);
    kit_counts counts = kit_live_counts();
    mark_calls().clear();
    BODY* copy = nullptr;
    ASSERT_TRUE(api_convert_to_spline(body, copy).ok());
    ASSERT_NE(copy, nullptr);
    std::vector<std::pair<std::string, ENTITY*>> converted = every_entity(copy);
    // The same entities in the same order with the same marks, and the source untouched.
    EXPECT_EQ(marks(converted), before);
    EXPECT_EQ(marks(every_entity(body)), before);
    EXPECT_EQ(kit_live_counts().attribs, 2 * counts.attribs);
    EXPECT_EQ(count_calls("make_copy"), counts.attribs);
    EXPECT_EQ(count_calls("lose"), 0);
    // Each mark sits on the entity at the same place: the copy's entity numbered n is where
    // the source's numbered n is.
    std::map<int, ENTITY*> source;
    for (const auto& [kind, e] : all) source[number_of(e)->value()] = e;
    int checked = 0;
    for (const auto& [kind, e] : converted) {
        ASSERT_NE(number_of(e), nullptr) << kind;
        ENTITY* original = source.at(number_of(e)->value());
        EXPECT_STREQ(e->type_name(), original->type_name());
        if (kind == "body" || kind == "lump" || kind == "shell") continue;
        EXPECT_TRUE(same_place(e, original)) << kind << " " << number_of(e)->value();
        ++checked;
    }
    EXPECT_EQ(checked, 17);
    for (TopExp_Explorer f(kit::shape_of(copy), TopAbs_FACE); f.More(); f.Next())
        EXPECT_FALSE(Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(f.Current()))).IsNull());
    delete_all({body, copy});
}

TEST_F(Attribs, EveryFaultOfACopyWithMarksLeavesTheCountsAsTheyWere) {
    BODY* body = box_at(0, 0, 0, 1, 2, 3);
    number_body(body, 0);
    std::vector<std::string> marks = dump(body);
    kit_counts counts = kit_live_counts();
    kit_test_fail_call("api_copy_body.attribs", 1);
    BODY* copy = nullptr;
    EXPECT_FALSE(api_copy_body(body, copy).ok());
    EXPECT_TRUE(kit_test_fault_fired());
    EXPECT_EQ(copy, nullptr);
    EXPECT_TRUE(kit_live_counts() == counts);
    EXPECT_EQ(dump(body), marks);
    EXPECT_EQ(api_delent(body).ok(), 1);
}

TEST_F(Carry, TwoStepsComposedWithMergeCarryOnceFromTheFirstInputs) {
    BODY* blank = numbered_box(0, 0, 0, 10, 10, 10, 0);
    BODY* tool = numbered_box(5, 5, 5, 10, 10, 10, 100);
    std::vector<std::vector<std::string>> before{dump(blank), dump(tool)};
    int bottom_front = number_at(blank, gp_Pnt(5, 0, 0), false);
    TopTools_ListOfShape args;
    args.Append(kit::shape_of(blank));
    args.Append(kit::shape_of(tool));
    BRepAlgoAPI_Fuse fused(kit::shape_of(blank), kit::shape_of(tool));
    ASSERT_TRUE(fused.IsDone());
    Handle(BRepTools_History) history = kit::history_of(args, fused);
    // Then a fillet on the fuse's image of the blank's bottom front edge, which the fuse kept.
    TopoDS_Edge edge;
    for (TopExp_Explorer x(fused.Shape(), TopAbs_EDGE); x.More(); x.Next())
        if (edge_middle(TopoDS::Edge(x.Current())).Distance(gp_Pnt(5, 0, 0)) < 1e-9) edge = TopoDS::Edge(x.Current());
    ASSERT_FALSE(edge.IsNull());
    BRepFilletAPI_MakeFillet fillet(fused.Shape());
    fillet.Add(1, edge);
    fillet.Build();
    ASSERT_TRUE(fillet.IsDone());
    TopTools_ListOfShape second;
    second.Append(fused.Shape());
    history->Merge(kit::history_of(second, fillet));
    BODY* result = kit::carry_to_new_body({blank, tool}, fillet.Shape(), kit::images_of(history));
    ASSERT_NE(result, nullptr);
    expect_counts(result, {13, 33, 22, 1875 - (1 - M_PI / 4) * 10});
    EXPECT_EQ(carriers(result, bottom_front), 0);
    // Every other mark lands by the geometry, through both steps at once.
    expect_marks_follow_geometry(result, blank, tool, before);
    delete_all({blank, tool, result});
}
