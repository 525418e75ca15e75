/*
 * Builds solids one entity at a time, from points up to a body, and checks what the kit makes of
 * them. A test opens a frame with api_bb_begin, news the entities bottom up, then closes it with
 * api_bb_end, whose outcome tells whether the set was accepted. Successful bodies are measured
 * through their OCCT shape and released with api_delent. Failed frames must bring the live entity
 * counts back to where they stood before. build_block supplies the eight-corner body to the cube,
 * mirrored-cube and fault-sweep tests, while the wedge and the failing sets are wired by hand.
 */
#include "kit_fixture.h"

#include <BRepCheck_Analyzer.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <array>
#include <functional>

namespace {

using Corners = std::array<position, 8>;

// The block of eight corners as a hand-built body goes: points, planes, straights, vertices,
// edges, then each face's coedges and loop, the faces chained, the shell on the last face.
struct Block {
    BODY* body = nullptr;
    std::vector<ENTITY*> faces;  // faces 1 to 6
};

// Corners 0 to 3 run round one end and corner i + 4 lies opposite corner i. The winding decides
// which way the normals point: the order used by unit_cube, clockwise seen from above, turns them
// outward. Nothing here deletes on failure, so call it between api_bb_begin and api_bb_end.
Block build_block(const Corners& p) {
    auto normal = [&](int a, int b, int c, int d, int e, int f) {
        vector n = cross(p[b] - p[a], p[c] - p[a]);
        // The first cross product vanishes when two of its three corners coincide or all three are
        // collinear; the second triple takes the face's fourth corner and keeps the same sense.
        // One of the two must span a triangle, since the result is normalised unchecked.
        if (n.len() < 1e-9) n = cross(p[e] - p[d], p[f] - p[d]);
        return normalise(n);
    };
    // First estimates of the six faces (the second one when the first vanishes).
    unit_vector N[6] = {normal(0, 4, 1, 5, 1, 4), normal(0, 3, 4, 7, 4, 3), normal(2, 6, 3, 7, 3, 6),
                        normal(1, 5, 2, 6, 2, 5), normal(7, 6, 4, 5, 4, 6), normal(0, 1, 3, 2, 3, 1)};
    // One corner lying on each face, in face order: face 3 holds corners 2, 3, 6 and 7, so its
    // plane passes through corner 3.
    int through[6] = {0, 0, 3, 1, 4, 0};
    APOINT* pt[8];
    for (int i = 0; i < 8; ++i) pt[i] = new APOINT(p[i]);
    PLANE* plane[6];
    for (int k = 0; k < 6; ++k) plane[k] = new PLANE(p[through[k]], N[k]);
    int from[12] = {0, 0, 0, 1, 1, 2, 2, 3, 4, 4, 5, 6}, to[12] = {1, 4, 3, 2, 5, 6, 3, 7, 5, 7, 6, 7};
    STRAIGHT* line[12];
    // Each line starts at the edge's from corner and heads for its to corner, so the edges below
    // can all be FORWARD. The two corners must differ, or there is no direction to normalise.
    for (int e = 0; e < 12; ++e) line[e] = new STRAIGHT(p[from[e]], normalise(p[to[e]] - p[from[e]]));
    VERTEX* v[8];
    for (int i = 0; i < 8; ++i) v[i] = new VERTEX(pt[i]);
    EDGE* edge[12];
    for (int e = 0; e < 12; ++e) edge[e] = new EDGE(v[from[e]], v[to[e]], line[e], FORWARD);
    // Coedges per face: edge number, minus for a reversed use.
    int loops[6][4] = {{-1, 2, 9, -5}, {-2, 3, 8, -10}, {-8, -7, 6, 12}, {-6, -4, 5, 11}, {10, -12, -11, -9}, {-3, 1, 4, 7}};
    LOOP* loop[6];
    for (int k = 0; k < 6; ++k) {
        COEDGE* first = nullptr;
        COEDGE* before = nullptr;
        for (int j = 0; j < 4; ++j) {
            int e = std::abs(loops[k][j]) - 1;
            // Each coedge is tied to the one before it, and only the fourth is given the first as
            // its next, which closes the ring.
            COEDGE* c = new COEDGE(edge[e], loops[k][j] < 0 ? REVERSED : FORWARD, before, j == 3 ? first : nullptr);
            if (!first) first = c;
            before = c;
        }
        loop[k] = new LOOP(first, nullptr);
    }
    Block b;
    FACE* next = nullptr;
    for (int k = 0; k < 6; ++k) {
        // Each face takes the previously built one as its next, so the chain runs from face 6 down
        // to face 1, while the vector keeps building order.
        next = new FACE(loop[k], next, plane[k], FORWARD);
        b.faces.push_back(next);
    }
    SHELL* shell = new SHELL(next, nullptr, nullptr);
    LUMP* lump = new LUMP(shell, nullptr);
    b.body = new BODY(lump);
    return b;
}

Corners unit_cube() {
    return {position(0, 0, 0), position(0, 1, 0), position(1, 1, 0), position(1, 0, 0),
            position(0, 0, 1), position(0, 1, 1), position(1, 1, 1), position(1, 0, 1)};
}

// The map holds a shared subshape once, whatever its orientation. The cube's six loops use edges
// 24 times, yet the count is 12, which shows that the faces share their edges.
int count_of(BODY* b, TopAbs_ShapeEnum kind) {
    TopTools_IndexedMapOfShape m;
    TopExp::MapShapes(kit::shape_of(b), kind, m);
    return m.Extent();
}

class KitBuild : public Kit {};

TEST_F(KitBuild, TheUnitCubeBuiltEntityByEntity) {
    api_bb_begin();
    Block cube = build_block(unit_cube());
    ASSERT_TRUE(api_bb_end(outcome(0)).ok()) << find_err_mess(KIT_BAD_ARGUMENT);
    BODY* body = cube.body;
    EXPECT_EQ(count_of(body, TopAbs_FACE), 6);
    EXPECT_EQ(count_of(body, TopAbs_EDGE), 12);
    EXPECT_EQ(count_of(body, TopAbs_VERTEX), 8);
    EXPECT_TRUE(BRepCheck_Analyzer(kit::shape_of(body)).IsValid());
    EXPECT_NEAR(volume_of(body), 1, 1e-12);
    // The walk of the body reaches the very faces built, with their outward normals.
    Gathered g = gather(body);
    EXPECT_EQ(g.faces.count(), 6);
    EXPECT_EQ(g.edges.count(), 12);
    EXPECT_EQ(g.vertices.count(), 8);
    // Same order as the faces in build_block; reordering one means reordering the other.
    vector want[6] = {{-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int k = 0; k < 6; ++k) {
        FACE* f = static_cast<FACE*>(cube.faces[k]);
        EXPECT_GE(g.faces.lookup(f), 0) << k;
        EXPECT_EQ(f->owning_body(), body);
        const surface& s = f->geometry()->equation();
        unit_vector n = s.eval_normal(s.param(f->loop()->start()->edge()->start_pos()));
        EXPECT_NEAR(dot(n, want[k]), 1, 1e-12) << k;
        // The loop runs counter-clockwise seen from outside: its signed area about n is positive.
        vector area(0, 0, 0);
        COEDGE* c0 = f->loop()->start();
        COEDGE* c = c0;
        do {
            // A reversed coedge runs from its edge's end to its start, so the ends swap to follow
            // the loop.
            position a = c->sense() == FORWARD ? c->edge()->start_pos() : c->edge()->end_pos();
            position b = c->sense() == FORWARD ? c->edge()->end_pos() : c->edge()->start_pos();
            // Summed round a closed loop, these products give twice the area along the normal,
            // wherever the origin lies. For face 1 the sum is (-2, 0, 0), and its dot with (-1, 0,
            // 0) is 2.
            area = area + cross(a - position(0, 0, 0), b - position(0, 0, 0));
            c = c->next();
        } while (c != c0);
        EXPECT_GT(dot(area, want[k]), 0) << k;
    }
    api_delent(body);
}

TEST_F(KitBuild, CornersTheOtherWayGiveAnInwardBody) {
    Corners p = unit_cube();
    // Swapping 1 with 3 and 5 with 7 reverses the winding at both ends, so each computed normal
    // flips and the volume comes out as -1.
    std::swap(p[1], p[3]);
    std::swap(p[5], p[7]);
    api_bb_begin();
    Block cube = build_block(p);
    ASSERT_TRUE(api_bb_end(outcome(0)).ok()) << find_err_mess(KIT_BAD_ARGUMENT);
    EXPECT_NEAR(volume_of(cube.body), -1, 1e-12);
    api_delent(cube.body);
}

TEST_F(KitBuild, TheWedgeOfSixCorners) {
    // Wedge B on P0, P2, P3, P4, P6, P7 of the unit cube: half of it.
    position a[6] = {position(0, 0, 0), position(1, 1, 0), position(1, 0, 0), position(0, 0, 1), position(1, 1, 1), position(1, 0, 1)};
    api_bb_begin();
    APOINT* pt[6];
    VERTEX* v[6];
    for (int i = 0; i < 6; ++i) v[i] = new VERTEX(pt[i] = new APOINT(a[i]));
    int from[9] = {0, 0, 0, 1, 1, 2, 3, 3, 4}, to[9] = {1, 3, 2, 2, 4, 5, 4, 5, 5};
    EDGE* e[9];
    for (int k = 0; k < 9; ++k) e[k] = new EDGE(v[from[k]], v[to[k]], new STRAIGHT(a[from[k]], normalise(a[to[k]] - a[from[k]])), FORWARD);
    // Same signed numbering as in build_block, but the last two loops are triangles, so the ring
    // closes at the loop's own size instead of a fixed fourth coedge.
    std::vector<std::vector<int>> loops = {{-1, 2, 7, -5}, {-2, 3, 6, -8}, {-6, -4, 5, 9}, {8, -9, -7}, {-3, 1, 4}};
    unit_vector n[5] = {normalise(vector(-1, 1, 0)), unit_vector(0, -1, 0), unit_vector(1, 0, 0), unit_vector(0, 0, 1), unit_vector(0, 0, -1)};
    position through[5] = {a[0], a[0], a[1], a[4], a[0]};
    FACE* next = nullptr;
    for (int k = 0; k < 5; ++k) {
        COEDGE* first = nullptr;
        COEDGE* before = nullptr;
        for (std::size_t j = 0; j < loops[k].size(); ++j) {
            int i = std::abs(loops[k][j]) - 1;
            COEDGE* c = new COEDGE(e[i], loops[k][j] < 0 ? REVERSED : FORWARD, before, j + 1 == loops[k].size() ? first : nullptr);
            if (!first) first = c;
            before = c;
        }
        next = new FACE(new LOOP(first, nullptr), next, new PLANE(through[k], n[k]), FORWARD);
    }
    BODY* body = new BODY(new LUMP(new SHELL(next, nullptr, nullptr), nullptr));
    ASSERT_TRUE(api_bb_end(outcome(0)).ok()) << find_err_mess(KIT_BAD_ARGUMENT);
    EXPECT_EQ(count_of(body, TopAbs_FACE), 5);
    EXPECT_EQ(count_of(body, TopAbs_EDGE), 9);
    EXPECT_EQ(count_of(body, TopAbs_VERTEX), 6);
    EXPECT_NEAR(volume_of(body), 0.5, 1e-12);
    api_delent(body);
}

TEST_F(KitBuild, ASetThatMakesNoBodyFailsAndTheFrameFreesIt) {
    kit_counts before = kit_live_counts();
    struct Case {
        const char* what;
        std::function<void()> build;
    } cases[] = {
        {"an open cycle",
         [] {
             VERTEX* a = new VERTEX(new APOINT(position(0, 0, 0)));
             VERTEX* b = new VERTEX(new APOINT(position(1, 0, 0)));
             EDGE* e = new EDGE(a, b, new STRAIGHT(position(0, 0, 0), unit_vector(1, 0, 0)), FORWARD);
             // The only coedge gets neither neighbour, so its ring never closes.
             COEDGE* c = new COEDGE(e, FORWARD, nullptr, nullptr);
             new BODY(new LUMP(new SHELL(new FACE(new LOOP(c, nullptr), nullptr, new PLANE(position(0, 0, 0), unit_vector(0, 0, 1)), FORWARD), nullptr, nullptr), nullptr));
         }},
        {"a face without a surface",
         [] {
             VERTEX* a = new VERTEX(new APOINT(position(0, 0, 0)));
             VERTEX* b = new VERTEX(new APOINT(position(1, 0, 0)));
             VERTEX* c = new VERTEX(new APOINT(position(0, 1, 0)));
             EDGE* e[3] = {new EDGE(a, b, new STRAIGHT(position(0, 0, 0), unit_vector(1, 0, 0)), FORWARD),
                           new EDGE(b, c, new STRAIGHT(position(1, 0, 0), normalise(vector(-1, 1, 0))), FORWARD),
                           new EDGE(c, a, new STRAIGHT(position(0, 1, 0), unit_vector(0, -1, 0)), FORWARD)};
             COEDGE* c0 = new COEDGE(e[0], FORWARD, nullptr, nullptr);
             COEDGE* c1 = new COEDGE(e[1], FORWARD, c0, nullptr);
             // No variable is needed for the third coedge: it hangs on c1 and points on to c0.
             // With the ring closed, the null surface is the one thing missing.
             new COEDGE(e[2], FORWARD, c1, c0);
             new BODY(new LUMP(new SHELL(new FACE(new LOOP(c0, nullptr), nullptr, nullptr, FORWARD), nullptr, nullptr), nullptr));
         }},
        {"an edge whose curve misses its vertex",
         [] {
             VERTEX* a = new VERTEX(new APOINT(position(0, 0, 0)));
             VERTEX* b = new VERTEX(new APOINT(position(1, 1, 0)));
             // The line runs along the x axis, while the end vertex at (1, 1, 0) lies 1 away from
             // it. No body is made, so the edge alone has to fail the frame.
             new EDGE(a, b, new STRAIGHT(position(0, 0, 0), unit_vector(1, 0, 0)), FORWARD);
         }},
    };
    for (const Case& c : cases) {
        api_bb_begin();
        c.build();
        EXPECT_NE(api_bb_end(outcome(0)).error_number(), 0) << c.what;
        EXPECT_TRUE(kit_live_counts() == before) << c.what;
    }
}

TEST_F(KitBuild, TheFaultSweepOverTheHandBuiltCube) {
    kit_counts before = kit_live_counts();
    // Moves the injected fault one step later each round until a build finishes without meeting
    // it; that round must give a sound cube and ends the sweep. The bound has to stay above the
    // number of steps that can fail, or the final checks are not reached.
    for (long n = 1; n < 400; ++n) {
        api_bb_begin();
        kit_test_fail_at(n);
        Block cube = build_block(unit_cube());
        // Read before kit_test_fail_at(0) disarms the fault, and disarmed before the frame closes.
        // After a hit, cube.body must not be touched, as the frame has freed its entities.
        bool fired = kit_test_fault_fired();
        kit_test_fail_at(0);
        outcome o = api_bb_end(outcome(0));
        if (fired) {
            EXPECT_EQ(o.error_number(), KIT_INJECTED_FAULT) << n;
            EXPECT_TRUE(kit_live_counts() == before) << n;
            continue;
        }
        ASSERT_TRUE(o.ok());
        EXPECT_NEAR(volume_of(cube.body), 1, 1e-12);
        api_delent(cube.body);
        EXPECT_TRUE(kit_live_counts() == before);
        break;
    }
}

}  // namespace
