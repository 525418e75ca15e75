// Shared steps of the kit's tests: the modeller started, the live counts checked at the end,
// bodies made by the kernel directly, and walks over a body's links.
#pragma once

#include "internal/kit_occt.h"

#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <GProp_GProps.hxx>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Brackets each test with two snapshots of the live counts, so a test that leaves behind a body it
// made fails at the end. The helpers below feed the tests: the table supplies kernel shapes with
// known counts and volumes, and one walk over a body's links collects its entities. The
// fingerprint is built on that walk, while volume and area go to the kernel through the body's
// shape. Tests therefore have to delete the bodies they register before returning.
class Kit : public ::testing::Test {
  public:
    // An outcome as an assertion that shows the error's number and text.
    static ::testing::AssertionResult done(outcome o) {
        if (o.ok()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << o.error_number() << " " << find_err_mess(o.error_number());
    }

  protected:
    void SetUp() override {
        ASSERT_TRUE(api_start_modeller(0).ok());
        kit_test_check_sharing(1);
        before_ = kit_live_counts();
    }
    void TearDown() override {
        // Disarmed before anything else, as a test that stops at a fatal assertion may leave a
        // fault armed.
        kit_test_fail_at(0);
        kit_test_check_sharing(0);
        kit_counts after = kit_live_counts();
        EXPECT_TRUE(after == before_) << "bodies " << after.bodies << " entities " << after.entities
                                      << " dead " << after.dead;
    }
    // Zeroed because gtest still runs TearDown after a fatal failure in SetUp, before the snapshot
    // is taken.
    kit_counts before_{};
};

struct Primitive {
    const char* name;
    std::function<TopoDS_Shape()> make;
    // Degenerate edges are those without a curve, and they are included in edges: the sphere's 3
    // are its seam and one at each pole.
    int faces, edges, vertices, degenerate;
    double volume;
};

inline std::vector<Primitive> primitives() {
    return {
        {"box", [] { return BRepPrimAPI_MakeBox(10, 10, 10).Shape(); }, 6, 12, 8, 0, 1000},
        {"cylinder", [] { return BRepPrimAPI_MakeCylinder(5, 10).Shape(); }, 3, 3, 2, 0, 250 * M_PI},
        {"sphere", [] { return BRepPrimAPI_MakeSphere(10).Shape(); }, 1, 3, 2, 2, 4000 * M_PI / 3},
        {"cone", [] { return BRepPrimAPI_MakeCone(5, 0, 10).Shape(); }, 2, 3, 2, 1, 250 * M_PI / 3},
        {"torus", [] { return BRepPrimAPI_MakeTorus(10, 2).Shape(); }, 1, 2, 1, 0, 2 * M_PI * M_PI * 10 * 4},
    };
}

// What a walk of the links gathers: faces, loops, coedges, edges and vertices once each.
struct Gathered {
    ENTITY_LIST faces, loops, coedges, edges, vertices;
    int degenerate = 0;
    int empty_loops = 0;  // loops holding no coedge
};

inline Gathered gather(BODY* body) {
    Gathered g;
    for (LUMP* l = body->lump(); l; l = l->next())
        for (SHELL* s = l->shell(); s; s = s->next())
            for (FACE* f = s->face(); f; f = f->next()) {
                g.faces.add(f);
                for (LOOP* p = f->loop(); p; p = p->next()) {
                    g.loops.add(p);
                    COEDGE* first = p->start();
                    // Such a loop still counts among the loops, but the do loop below would
                    // dereference null.
                    if (!first) {
                        ++g.empty_loops;
                        continue;
                    }
                    COEDGE* c = first;
                    do {
                        g.coedges.add(c);
                        EDGE* e = c->edge();
                        // The lookup has to precede the add, or the edge would always be found and
                        // none counted; a seam, reached by two coedges, is looked at once.
                        if (g.edges.lookup(e) < 0 && !e->has_curve()) ++g.degenerate;
                        g.edges.add(e);
                        g.vertices.add(e->start());
                        g.vertices.add(e->end());
                        c = c->next();
                    } while (c && c != first);
                }
            }
    return g;
}

// The positions of the vertices in walk order: a fingerprint of topology, order and geometry.
inline std::vector<double> fingerprint(BODY* body) {
    std::vector<double> out;
    Gathered g = gather(body);
    for (int i = 0; i < g.coedges.count(); ++i) {
        auto* c = static_cast<COEDGE*>(g.coedges[i]);
        // The vertex where the coedge begins: on an edge from P to Q, a reversed coedge gives Q.
        VERTEX* v = c->sense() == FORWARD ? c->edge()->start() : c->edge()->end();
        position p = v->geometry()->coords();
        // Four numbers per coedge, then three per face below: a box gives 24 * 4 + 6 * 3 = 114.
        // Callers compare them exactly, without a tolerance.
        out.insert(out.end(), {p.x(), p.y(), p.z(), double(c->sense())});
    }
    for (int i = 0; i < g.faces.count(); ++i) {
        auto* f = static_cast<FACE*>(g.faces[i]);
        out.insert(out.end(), {double(f->sides()), double(f->cont()), double(f->sense())});
    }
    return out;
}

inline double volume_of(BODY* body) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(kit::shape_of(body), props);
    // With the default unit density the mass is the volume, in the body's own space: for a body
    // held scaled by 2, the model's volume is 8 times this.
    return props.Mass();
}

inline double area_of(BODY* body) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(kit::shape_of(body), props);
    return props.Mass();
}
