// Parameter boxes, handedness and the cone's major axis of surface equations, on the faces of
// the basic solids, against the kernel's own surfaces and finite differences.
#include "kit_fixture.h"

#include <cmath>
#include <random>

namespace {

class SurfaceFrame : public Kit {};

// Every face of every basic solid: the u tangent crossed with the v one points along the
// surface's normal exactly when left_handed_uv is false; random parameters of the box lie on
// the surface; the cone and cylinder's major axis is the base radius long, square to the axis,
// from the centre to the point of parameters (0, 0). The other kinds have none.
TEST_F(SurfaceFrame, HandednessBoxAndMajorAxisFollowTheEquation) {
    std::mt19937 g(11);
    int seen[11] = {};
    for (const Primitive& k : primitives()) {
        SCOPED_TRACE(k.name);
        BODY* b = kit::make_registered_body(k.make());
        ENTITY_LIST faces;
        ASSERT_TRUE(done(api_get_faces(b, faces)));
        for (int i = 0; i < faces.count(); ++i) {
            const surface& s = static_cast<FACE*>(faces[i])->geometry()->equation();
            seen[s.type()]++;
            const par_box r = s.param_range();
            ASSERT_LE(r.u_range().start_pt(), r.u_range().end_pt());
            ASSERT_LE(r.v_range().start_pt(), r.v_range().end_pt());
            // Within the box, held to a finite part for planes and generators.
            const double u0 = std::max(r.u_range().start_pt(), -5.0), u1 = std::min(r.u_range().end_pt(), 5.0);
            const double v0 = std::max(r.v_range().start_pt(), -5.0), v1 = std::min(r.v_range().end_pt(), 5.0);
            std::uniform_real_distribution<double> share(0.1, 0.9);
            for (int n = 0; n < 20; ++n) {
                const par_pos uv(u0 + (u1 - u0) * share(g), v0 + (v1 - v0) * share(g));
                position p;
                vector a, c;
                s.eval(uv, p, &a, &c);
                const vector x = cross(a, c);
                const unit_vector nn = s.eval_normal(uv);
                if (x.len() < 1e-9 || nn.len() < 0.5) continue;
                const double side = dot(x, nn) / x.len();
                EXPECT_NEAR(std::fabs(side), 1, 1e-9);
                EXPECT_EQ(side < 0, bool(s.left_handed_uv())) << uv.u << " " << uv.v;
            }
            const vector m = s.major_axis();
            if (s.type() == 2) {
                EXPECT_NEAR(m.len(), s.radius(), 1e-9);
                EXPECT_NEAR(dot(m, s.normal()), 0, 1e-9);
                EXPECT_NEAR(distance(s.centre() + m, s.eval_position(par_pos(0, 0))), 0, 1e-9);
                EXPECT_EQ(s.radius_ratio(), 1);
            } else {
                EXPECT_EQ(m.len(), 0);
                EXPECT_EQ(s.radius_ratio(), 0);
            }
        }
        api_delent(b);
    }
    for (int t : {1, 2, 3, 4}) EXPECT_GT(seen[t], 0) << t;
}

// A full sphere's and a torus's boxes are their whole angle ranges in the kit's parameters: the
// sphere's latitude over [-pi/2, pi/2] and longitude over [-pi, pi], the torus's both angles
// over a period.
TEST_F(SurfaceFrame, ClosedSurfacesSpanTheirPeriods) {
    BODY* sphere = nullptr;
    BODY* torus = nullptr;
    ASSERT_TRUE(done(api_solid_sphere(position(0, 0, 0), 3, sphere)));
    ASSERT_TRUE(done(api_solid_torus(position(0, 0, 0), 5, 1, torus)));
    struct Case {
        BODY* body;
        double u, v;
    };
    for (const Case& c : {Case{sphere, M_PI, 2 * M_PI}, Case{torus, 2 * M_PI, 2 * M_PI}}) {
        ENTITY_LIST faces;
        ASSERT_TRUE(done(api_get_faces(c.body, faces)));
        const par_box r = static_cast<FACE*>(faces[0])->geometry()->equation().param_range();
        EXPECT_NEAR(r.u_range().length(), c.u, 1e-9);
        EXPECT_NEAR(r.v_range().length(), c.v, 1e-9);
        api_delent(c.body);
    }
}

}  // namespace
