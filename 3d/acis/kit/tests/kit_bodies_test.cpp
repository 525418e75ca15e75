/*
 * Tests the kit's entity layer over Open CASCADE shapes: topology counts, owner links, entity
 * lists, copying, deletion, error frames, options and message texts. The typical test turns a
 * kernel primitive into a BODY with make_registered_body, collects its entities with gather, runs
 * an api_ call, compares fingerprints or live counts with those taken before, and deletes what it
 * made. Failures are provoked through an injected-fault switch. That switch, the sharing check,
 * the options and the console hooks outlast a single call, so the tests that change them also set
 * them back. The closing guards look at the process environment and the recorded compile commands
 * instead of at bodies.
 */
#include "kit_fixture.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// The map holds a shape once whatever its orientation, so an edge met from both of its faces
// counts once: a box gives 12 edges, not the 24 uses a plain explorer would visit.
int kernel_count(const TopoDS_Shape& s, TopAbs_ShapeEnum kind) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(s, kind, map);
    return map.Extent();
}

TEST_F(Kit, PrimitivesGiveTheKernelsCountsAndTheirCopiesTheSameInTheSameOrder) {
    for (const Primitive& p : primitives()) {
        SCOPED_TRACE(p.name);
        BODY* body = kit::make_registered_body(p.make());
        Gathered g = gather(body);
        EXPECT_EQ(g.faces.count(), p.faces);
        EXPECT_EQ(g.edges.count(), p.edges);
        EXPECT_EQ(g.vertices.count(), p.vertices);
        EXPECT_EQ(g.degenerate, p.degenerate);
        const TopoDS_Shape& s = kit::shape_of(body);
        EXPECT_EQ(g.faces.count(), kernel_count(s, TopAbs_FACE));
        EXPECT_EQ(g.edges.count(), kernel_count(s, TopAbs_EDGE));
        EXPECT_EQ(g.vertices.count(), kernel_count(s, TopAbs_VERTEX));

        BODY* copy = nullptr;
        ASSERT_TRUE(api_copy_body(body, copy).ok());
        ASSERT_NE(copy, body);
        // Exact equality of the two vectors, with no tolerance: the copy must list its entities in
        // the source's order with identical numbers. The volume and area checks that follow allow
        // for integration error instead.
        EXPECT_EQ(fingerprint(copy), fingerprint(body));
        EXPECT_NEAR(volume_of(copy), p.volume, 1e-6 * p.volume);
        EXPECT_NEAR(volume_of(body), p.volume, 1e-6 * p.volume);
        EXPECT_NEAR(area_of(copy), area_of(body), 1e-9 * area_of(body));
        // Deep: the copy shares no sub-shape with its source.
        TopTools_IndexedMapOfShape a, b;
        // Without a kind, MapShapes records the shape itself and every sub-shape under it. Map
        // indices start at 1, so the loop below runs up to and including Extent().
        TopExp::MapShapes(kit::shape_of(body), a);
        TopExp::MapShapes(kit::shape_of(copy), b);
        for (int i = 1; i <= b.Extent(); ++i) EXPECT_FALSE(a.Contains(b(i)));
        EXPECT_TRUE(api_delent(copy).ok());
        EXPECT_TRUE(api_delent(body).ok());
    }
}

TEST_F(Kit, LoopsRunCounterClockwiseAboutTheOutwardNormal) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 4, 5, 6).Shape());
    // The box starts at (1, 2, 3) with sides 4, 5, 6, so its centre is (1 + 2, 2 + 2.5, 3 + 3).
    const double centre[3] = {3, 4.5, 6};
    Gathered g = gather(body);
    ASSERT_EQ(g.loops.count(), 6);
    for (int i = 0; i < g.loops.count(); ++i) {
        auto* loop = static_cast<LOOP*>(g.loops[i]);
        std::vector<position> pts;
        COEDGE* c = loop->start();
        // The coedges form a ring with no null at its end; the walk stops only when next() comes
        // back to the start, hence a do-while that handles the first coedge before testing.
        do {
            // A coedge that runs against its edge begins at the edge's end vertex, so the sense
            // decides which end is the start of the step.
            VERTEX* v = c->sense() == FORWARD ? c->edge()->start() : c->edge()->end();
            pts.push_back(v->geometry()->coords());
            // Each coedge ends where the next begins.
            VERTEX* end = c->sense() == FORWARD ? c->edge()->end() : c->edge()->start();
            COEDGE* n = c->next();
            EXPECT_EQ(end, n->sense() == FORWARD ? n->edge()->start() : n->edge()->end());
            EXPECT_EQ(n->previous(), c);
            EXPECT_EQ(c->loop(), loop);
            c = n;
        } while (c != loop->start());
        // An ASSERT, because the mean below divides by a fixed 4.
        ASSERT_EQ(pts.size(), 4u);
        // Newell's normal of the walk against the direction from the centre to the face.
        double nrm[3] = {0, 0, 0}, mid[3] = {0, 0, 0};
        for (std::size_t k = 0; k < pts.size(); ++k) {
            const position& a = pts[k];
            const position& b = pts[(k + 1) % pts.size()];
            // The sum comes to twice the loop's area along its normal. For the top face, walked
            // (1,2), (5,2), (5,7), (1,7) at z = 9, the z terms are -16, 0, 56 and 0, giving 40 for
            // an area of 20. Walked the other way it would be -40.
            nrm[0] += (a.y() - b.y()) * (a.z() + b.z());
            nrm[1] += (a.z() - b.z()) * (a.x() + b.x());
            nrm[2] += (a.x() - b.x()) * (a.y() + b.y());
            for (int j = 0; j < 3; ++j) mid[j] += a.coordinate(j) / 4;
        }
        double dot = 0;
        // For that top face the middle lies (0, 0, 3) from the centre, so the product is 40 * 3 =
        // 120. A loop running clockwise seen from outside would give a negative value.
        for (int j = 0; j < 3; ++j) dot += nrm[j] * (mid[j] - centre[j]);
        EXPECT_GT(dot, 0) << "loop " << i;
        // Pairs loops and faces by index, which works because each face of a box has exactly one
        // loop and gather lists both in the same order.
        EXPECT_EQ(loop->face(), g.faces[i]);
    }
    EXPECT_TRUE(api_delent(body).ok());
}

TEST_F(Kit, OwnerLinksAnswerForEntitiesReachedWithoutTheirParents) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeCylinder(5, 10).Shape());
    Gathered g = gather(body);
    // A cylinder has three faces, so index 2 is the last one.
    auto* face = static_cast<FACE*>(g.faces[2]);
    SHELL* shell = face->shell();
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->lump()->body(), body);
    EXPECT_EQ(face->owning_body(), body);
    // The body is the top of the owner chain: it answers null, not itself.
    EXPECT_EQ(body->owning_body(), nullptr);
    EXPECT_EQ(std::string(face->type_name()), "face");
    EXPECT_EQ(std::string(body->lump()->type_name()), "lump");
    EXPECT_TRUE(api_delent(body).ok());
}

// A plain TEST without the Kit fixture, so it has to start the modeller itself before making a
// body.
TEST(KitList, KeepsEachEntityOnceInOrder) {
    ASSERT_TRUE(api_start_modeller(0).ok());
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    Gathered g = gather(body);
    ENTITY_LIST list;
    // add returns the entity's index in the list. Null is turned away with -1, and an entity
    // already present gives back its first index without the list growing, which is why adding
    // faces[3] twice yields 0 both times.
    EXPECT_EQ(list.add(nullptr), -1);
    EXPECT_EQ(list.add(g.faces[3]), 0);
    EXPECT_EQ(list.add(g.faces[1]), 1);
    EXPECT_EQ(list.add(g.faces[3]), 0);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list[1], g.faces[1]);
    // An index outside the list, past the end or negative, answers null, so callers may probe
    // without checking count() first.
    EXPECT_EQ(list[2], nullptr);
    EXPECT_EQ(list[-1], nullptr);
    EXPECT_EQ(list.lookup(g.faces[1]), 1);
    EXPECT_EQ(list.lookup(g.faces[0]), -1);
    // init sets the cursor that next() moves. The walk follows the order of adding, faces[3] then
    // faces[1], not their order in the body, and ends with null.
    list.init();
    EXPECT_EQ(list.next(), g.faces[3]);
    EXPECT_EQ(list.next(), g.faces[1]);
    EXPECT_EQ(list.next(), nullptr);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    // After clear the indices begin again at 0, even for an entity that had index 1 before.
    EXPECT_EQ(list.add(g.faces[1]), 0);
    EXPECT_TRUE(api_delent(body).ok());
}

TEST_F(Kit, FacesSidesAndTwoDFlagFollowTheCopy) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeBox(2, 3, 4).Shape());
    Gathered g = gather(body);
    // Sides and cont go on different faces, so a copy that mixed up the two flags, or shifted the
    // faces by one, would fail the loop below. That loop depends on the copy's faces coming in the
    // source's order.
    static_cast<FACE*>(g.faces[1])->set_sides(1);
    static_cast<FACE*>(g.faces[4])->set_cont(1);
    ASSERT_TRUE(api_body_to_2d(body).ok());
    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(body, copy).ok());
    Gathered h = gather(copy);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(static_cast<FACE*>(h.faces[i])->sides(), i == 1 ? 1 : 0);
        EXPECT_EQ(static_cast<FACE*>(h.faces[i])->cont(), i == 4 ? 1 : 0);
    }
    EXPECT_TRUE(copy->is_2d());
    EXPECT_TRUE(api_delent(copy).ok());
    EXPECT_TRUE(api_delent(body).ok());
}

TEST_F(Kit, AFramePoisonedAtItsSecondCallKeepsTheLaterCallsAwayFromTheKernel) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeBox(1, 2, 3).Shape());
    std::vector<double> print = fingerprint(body);
    kit_counts counts = kit_live_counts();
    error_begin();
    api_bb_begin(1);
    outcome result(0);
    error_begin();
    // The count starts when the fault is armed: the 2d call passes as the first point, and the
    // copy's entry is the second, where it fails.
    kit_test_fail_at(2);
    EXPECT_TRUE(api_body_to_2d(body).ok());
    BODY* copy = nullptr;
    EXPECT_EQ(api_copy_body(body, copy).error_number(), KIT_INJECTED_FAULT);
    kit_test_fail_at(0);
    // The frame is poisoned: the third call fails at once and makes nothing.
    BODY* third = reinterpret_cast<BODY*>(0x1);
    result = api_copy_body(body, third);
    EXPECT_EQ(result.error_number(), KIT_INJECTED_FAULT);
    EXPECT_EQ(third, reinterpret_cast<BODY*>(0x1));
    EXPECT_EQ(body->lump(), nullptr);  // so do queries
    // Ends the inner error_begin only; the outer one encloses the whole bulletin frame and is
    // ended after api_bb_end, so the pairs stay nested.
    error_end();
    // The frame is closed with a successful outcome, yet returns the injected fault: the first
    // error is remembered by the frame, not taken from what the caller hands in.
    outcome end = api_bb_end(outcome(0), 1);
    error_end();
    EXPECT_EQ(end.error_number(), KIT_INJECTED_FAULT);
    EXPECT_TRUE(kit_live_counts() == counts);
    // Outside the frame the kit answers again.
    EXPECT_EQ(fingerprint(body), print);
    EXPECT_TRUE(api_delent(body).ok());
}

TEST_F(Kit, ErrorsOutsideAFrameReportThroughTheirOutcomeOnly) {
    struct Case {
        const char* what;
        std::function<outcome()> call;
        int error;
    };
    BODY* nobody = nullptr;
    const Case cases[] = {
        {"copy of null", [&] { return api_copy_body(nullptr, nobody); }, KIT_BAD_ARGUMENT},
        {"delete null", [] { return api_delent(nullptr); }, KIT_BAD_ARGUMENT},
        {"2d of null", [] { return api_body_to_2d(nullptr); }, KIT_BAD_ARGUMENT},
        {"unknown option", [] { return api_set_str_option("tight_cube_box", "on"); }, KIT_UNKNOWN_OPTION},
        {"bad value", [] { return api_set_str_option("trim_faces", "maybe"); }, KIT_BAD_OPTION_VALUE},
        {"null option", [] { return api_set_str_option(nullptr, "on"); }, KIT_BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call().error_number(), c.error);
        // The next call is not poisoned by it.
        BODY* b = nullptr;
        ASSERT_TRUE(api_body(b).ok());
        EXPECT_TRUE(api_delent(b).ok());
    }
    EXPECT_EQ(nobody, nullptr);
}

TEST_F(Kit, OptionsOfTheStartAreKeptAndAnUnknownOneChangesNothing) {
    const char* names[] = {"tight_sphere_box", "tight_torus_box", "trim_faces"};
    std::vector<std::string> before;
    // Kept as std::string copies so that the saved values do not depend on the pointers
    // kit_str_option returned.
    for (const char* n : names) before.push_back(kit_str_option(n));
    EXPECT_TRUE(api_set_str_option("tight_sphere_box", "on").ok());
    EXPECT_TRUE(api_set_str_option("trim_faces", "off").ok());
    EXPECT_STREQ(kit_str_option("tight_sphere_box"), "on");
    EXPECT_STREQ(kit_str_option("trim_faces"), "off");
    EXPECT_FALSE(api_set_str_option("trim_faces", "").ok());
    EXPECT_STREQ(kit_str_option("trim_faces"), "off");
    EXPECT_EQ(kit_str_option("colour"), nullptr);
    // Puts the starting values back for the tests that follow. The checks above are EXPECTs, which
    // do not leave the function, so this line is reached even when one of them fails.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(api_set_str_option(names[i], before[i].c_str()).ok());
}

TEST_F(Kit, ADeadEntityAnswersWithAnErrorAndGoesWithItsBody) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    Gathered g = gather(body);
    auto* gone = static_cast<FACE*>(g.faces[0]);
    auto* kept = static_cast<FACE*>(g.faces[1]);
    kept->set_sides(1);
    // An operation removes the first face: its entities die, the others follow their shapes.
    BRepTools_ReShape reshape;
    reshape.Remove(kit::shape_of(gone));
    TopoDS_Shape result = reshape.Apply(kit::shape_of(body));
    // commit_shape asks the callback what each old shape has become. A null answer means the shape
    // was removed and its entity dies; otherwise the entity goes on with the shape returned. The
    // TopoDS::Compound cast requires the rebuilt shape to be a compound still.
    kit::commit_shape(body, TopoDS::Compound(result), [&](const TopoDS_Shape& s) {
        return reshape.Value(s).IsNull() ? TopoDS_Shape() : reshape.Value(s);
    });
    EXPECT_TRUE(gone->is_dead());
    EXPECT_FALSE(kept->is_dead());
    // The face, its loop and the loop's four coedges; the edges stay with the neighbours.
    EXPECT_EQ(kit_live_counts().dead - before_.dead, 1 + 1 + 4);
    EXPECT_FALSE(static_cast<COEDGE*>(gather(body).coedges[0])->edge()->is_dead());
    EXPECT_EQ(kept->sides(), 1);
    Gathered h = gather(body);
    EXPECT_EQ(h.faces.count(), 5);
    // The kept face was at index 1 and moves up to 0 once the first face is gone; it is the same
    // entity at the same address.
    EXPECT_EQ(h.faces.lookup(kept), 0);
    api_bb_begin(1);
    EXPECT_EQ(gone->loop(), nullptr);
    EXPECT_EQ(api_bb_end(outcome(0), 1).error_number(), KIT_DEAD_ENTITY);
    EXPECT_TRUE(api_delent(body).ok());
}

TEST_F(Kit, EveryFaultOfACopyLeavesTheSourceAndTheCountsAsTheyWere) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeCylinder(2, 3).Shape());
    Gathered g = gather(body);
    static_cast<FACE*>(g.faces[0])->set_sides(1);
    std::vector<double> print = fingerprint(body);
    kit_counts counts = kit_live_counts();
    int faults = 0;
    // Arms the first fault point, then the second, and so on, until a run gets through without
    // reaching the armed one. With four points, n = 1 to 4 fail and n = 5 succeeds and leaves the
    // loop. The limit of 50 only keeps a fault that fires every time from looping without end.
    for (long n = 1; n < 50; ++n) {
        kit_test_fail_at(n);
        BODY* copy = nullptr;
        outcome o = api_copy_body(body, copy);
        bool fired = kit_test_fault_fired();
        // Disarmed before anything else is called, since the checks and deletions below go through
        // the kit too. Whether the fault fired is read first.
        kit_test_fail_at(0);
        if (!fired) {
            ASSERT_TRUE(o.ok());
            EXPECT_EQ(fingerprint(copy), print);
            EXPECT_TRUE(api_delent(copy).ok());
            break;
        }
        ++faults;
        EXPECT_EQ(o.error_number(), KIT_INJECTED_FAULT);
        EXPECT_EQ(copy, nullptr);
        EXPECT_TRUE(kit_live_counts() == counts);
        EXPECT_EQ(fingerprint(body), print);
    }
    EXPECT_EQ(faults, 4);  // the call and its three steps
    // Arms a fault by the name of a step instead of by its position in the count, here at the
    // step's first occurrence.
    kit_test_fail_call("api_copy_body.sides", 1);
    BODY* copy = nullptr;
    EXPECT_FALSE(api_copy_body(body, copy).ok());
    EXPECT_TRUE(kit_test_fault_fired());
    EXPECT_TRUE(kit_live_counts() == counts);
    EXPECT_TRUE(api_delent(body).ok());
}

TEST_F(Kit, AnEntityInsideABodyIsNotDeletedAlone) {
    BODY* body = kit::make_registered_body(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
    std::vector<double> print = fingerprint(body);
    Gathered g = gather(body);
    // Both deletion calls refuse an entity that belongs to a body, and the fingerprint shows that
    // the refusal changed nothing. The body itself, being top level, can be deleted.
    EXPECT_EQ(api_delent(g.faces[0]).error_number(), KIT_NOT_TOP_LEVEL);
    EXPECT_EQ(api_del_entity(g.edges[0]).error_number(), KIT_NOT_TOP_LEVEL);
    EXPECT_EQ(fingerprint(body), print);
    EXPECT_TRUE(api_del_entity(body).ok());
}

TEST_F(Kit, TheSharingCheckCatchesABodyUsingTheSameShapeTwice) {
    TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
    BODY* first = kit::make_registered_body(box);
    BODY* second = kit::make_registered_body(box);  // not a copy: shares every sub-shape
    BODY* copy = nullptr;
    // The copy itself is sound, but the check after it sees the shared box.
    EXPECT_EQ(api_copy_body(first, copy).error_number(), KIT_SHARED_SUBSHAPE);
    EXPECT_NE(std::string(find_err_mess(KIT_SHARED_SUBSHAPE)).find("api_copy_body"), std::string::npos);
    // The check is switched off so that the second body can be deleted while it still shares the
    // box with the first. Once it is gone nothing is shared, and the same copy succeeds with the
    // check on again.
    kit_test_check_sharing(0);
    EXPECT_TRUE(api_delent(second).ok());
    kit_test_check_sharing(1);
    BODY* again = nullptr;
    EXPECT_TRUE(api_copy_body(first, again).ok());
    EXPECT_TRUE(api_delent(again).ok());
    // The refused call still handed back its copy, so it has to be deleted here; deleting null
    // would give an error.
    EXPECT_TRUE(api_delent(copy).ok());
    EXPECT_TRUE(api_delent(first).ok());
}

// The number of distinct shapes under the shape (each once whatever its location) and of its
// sub-shapes as located.
std::pair<int, int> shapes_and_uses(const TopoDS_Shape& s) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(s, map);
    std::set<const void*> distinct;
    // The map tells shapes apart by underlying TShape and location, the set by TShape alone. A
    // vertex used at two places adds 2 to the map and 1 to the set, so the two counts are equal
    // only when nothing is used twice. The raw pointers stay valid because the map holds the
    // shapes.
    for (int i = 1; i <= map.Extent(); ++i) distinct.insert(map(i).TShape().get());
    return {int(distinct.size()), map.Extent()};
}

// A prism straight from its maker uses its base's shapes again, moved, for its top: the body is
// made on a copy, with its own face per face. A shape that shares nothing within itself is taken
// as it is.
TEST_F(Kit, AShapeHoldingASubShapeTwiceMakesABodyOfItsCopy) {
    TopoDS_Face base = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 4, 0, 3).Face();
    TopoDS_Shape prism = BRepPrimAPI_MakePrism(base, gp_Vec(0, 0, 2)).Shape();
    const auto [distinct, uses] = shapes_and_uses(prism);
    ASSERT_LT(distinct, uses);  // the maker's sharing
    BODY* body = kit::make_registered_body(prism);
    Gathered g = gather(body);
    EXPECT_EQ(g.faces.count(), 6);
    EXPECT_EQ(g.edges.count(), 12);
    EXPECT_EQ(g.vertices.count(), 8);
    const TopoDS_Shape& made = kit::shape_of(body);
    const auto [d2, u2] = shapes_and_uses(made);
    // Equal counts mean that each sub-shape of the body now occurs at one location only, unlike in
    // the prism it was made from.
    EXPECT_EQ(d2, u2);
    EXPECT_EQ(kernel_count(made, TopAbs_FACE), 6);
    EXPECT_TRUE(BRepCheck_Analyzer(made).IsValid());
    EXPECT_NEAR(volume_of(body), 24, 1e-12);
    // The sides are 4, 3 and 2, so the faces come in pairs of 12, 8 and 6, in all 52.
    EXPECT_NEAR(area_of(body), 2 * (12 + 8 + 6), 1e-12);
    EXPECT_TRUE(api_delent(body).ok());

    // Sound: the box's own shapes.
    TopoDS_Shape box = BRepPrimAPI_MakeBox(4, 3, 2).Shape();
    BODY* plain = kit::make_registered_body(box);
    TopTools_IndexedMapOfShape mine;
    TopExp::MapShapes(box, TopAbs_FACE, mine);
    Gathered h = gather(plain);
    ASSERT_EQ(h.faces.count(), 6);
    // Contains matches the very same TShape at the same location, so a body built on a copy of the
    // box would fail here even with equal geometry.
    for (int i = 0; i < h.faces.count(); ++i) EXPECT_TRUE(mine.Contains(kit::shape_of(h.faces[i])));
    EXPECT_TRUE(api_delent(plain).ok());
}

TEST_F(Kit, WarningTextsGoThroughTheConsoleHooks) {
    // Static because the hooks are plain function pointers: a lambda that captured a local could
    // not be converted to one.
    static std::string seen;
    kit_console_hooks hooks = {
        [](FILE*, const char* f, va_list a) {
            char buf[512];
            // vsnprintf returns the length the full text would have had, while at most 511
            // characters reach `seen`.
            int n = std::vsnprintf(buf, sizeof buf, f, a);
            seen += buf;
            return n;
        },
        [](FILE*) { return 0; }};
    kit_set_console(hooks);
    print_warnerr_mess("api_boolean()", KIT_UNKNOWN_OPTION, stdout);
    // The failing call comes between the two prints so that the second message can name the option
    // just refused; the first is printed for another call's name.
    EXPECT_EQ(api_set_str_option("no_such_option", "on").error_number(), KIT_UNKNOWN_OPTION);
    print_warnerr_mess("api_set_str_option()", KIT_UNKNOWN_OPTION, stdout);
    // Takes the hooks out before the checks, so that later output does not go on into `seen`.
    kit_set_console({nullptr, nullptr});
    EXPECT_NE(seen.find("api_boolean(): unknown option"), std::string::npos) << seen;
    EXPECT_NE(seen.find("no_such_option"), std::string::npos) << seen;
}

// The texts of the blend and face refusals, as the modeller prints them after the call's name:
// each its own, and short enough to read at once (under 30 words).
TEST(KitTexts, BlendAndFaceRefusalsAreSaidInUnderThirtyWords) {
    const int refusals[] = {KIT_BLEND_PAIR_KIND,   KIT_BLEND_PARTIAL_CHAIN, KIT_BLEND_ELLIPSE,   KIT_BLEND_TWO_SIDED,
                            KIT_BLEND_FAILED,      KIT_NO_PENDING_BLEND,    KIT_BLEND_BAD_EDGE,  KIT_BLEND_NO_PAIR,
                            KIT_BLEND_BAD_LAW,     KIT_BLEND_MIXED_CHAIN,   KIT_BLEND_APART,     KIT_LOCAL_FAILED,
                            KIT_LOCAL_TURN_ONLY,   KIT_LOCAL_TOPOLOGY,      KIT_BLEND_OPEN_CURVE};
    std::set<std::string> seen;
    for (int error : refusals) {
        // The kernel's message of the last such failure, if any, follows in parentheses.
        std::string text = find_err_mess(error);
        // When there is no parenthesis, find gives npos and substr keeps the whole text. Without
        // the cut, a kernel message left from an earlier failure would add to the word count and
        // could make two equal texts look different.
        text = text.substr(0, text.find(" ("));
        EXPECT_NE(text, "unknown error") << error;
        // insert reports false in `second` when the text is already there, which is how two errors
        // sharing one text are caught.
        EXPECT_TRUE(seen.insert(text).second) << error << ": " << text;
        std::istringstream words(text);
        int n = 0;
        for (std::string w; words >> w;) ++n;
        EXPECT_GT(n, 0) << error;
        EXPECT_LT(n, 30) << error << ": " << text;
    }
}

#ifdef ZV_SANITIZE
TEST(KitGuards, TheSanitizerBuildRefusesAnotherMemoryManager) {
    setenv("MMGT_OPT", "1", 1);
    EXPECT_EQ(api_start_modeller(0).error_number(), KIT_MEMORY_MANAGER);
    // The variable is changed within one process and the second start succeeds, so the setting is
    // judged at each start and an earlier refusal does not stick.
    setenv("MMGT_OPT", "0", 1);
    EXPECT_TRUE(api_start_modeller(0).ok());
    unsetenv("MMGT_OPT");
}
#endif

// The kernel's headers and directory definitions reach no library of the modeller.
TEST(KitGuards, NoKernelHeaderOrDefinitionInTheModellersLibraries) {
    std::ifstream in(std::string(ZV_BINARY_DIR) + "/compile_commands.json");
    ASSERT_TRUE(in) << "compile_commands.json";
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    int modeller = 0;
    // Searches the text instead of parsing the JSON. It relies on each member standing on a line
    // of its own and on "file" following "command" within an entry; with no "file" found, substr
    // would throw.
    for (std::size_t at = all.find("\"command\""); at != std::string::npos; at = all.find("\"command\"", at + 1)) {
        std::size_t end = all.find('\n', at);
        std::string command = all.substr(at, end - at);
        std::size_t file = all.find("\"file\"", at);
        std::string name = all.substr(file, all.find('\n', file) - file);
        bool inside = name.find("/3d/acis/kit/") != std::string::npos || name.find("/tests/") != std::string::npos ||
                      name.find("/bench/") != std::string::npos;
        // The kit, the tests and the benches may use the kernel directly, so their entries are
        // neither checked nor counted.
        if (inside) continue;
        ++modeller;
        EXPECT_EQ(command.find("OCC_CONVERT_SIGNALS"), std::string::npos) << name;
        EXPECT_EQ(command.find("HAVE_XLIB"), std::string::npos) << name;
        EXPECT_EQ(command.find("opencascade"), std::string::npos) << name;
    }
    // Keeps the test from passing on nothing: if the layout of the database changed and no entry
    // matched, none of the checks above would run.
    EXPECT_GT(modeller, 100);
}

}  // namespace
