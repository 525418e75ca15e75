// Patches as trimmed NURBS surfaces: GLU's tessellation read through its tessellator callbacks,
// the trimming loops as handed to GLU, and the compiled list read back in feedback.
#include "ogl_test.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "ogl_int.h"
#include "ogl_nurbs.h"

#include <GL/glu.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

using namespace ogltest;

namespace {

// Stores a quarter cylinder as a rational patch in the database, has ogl_compose_carreau_nurbs
// draw it, and measures the resulting triangles against the exact circle and the parameter square.
// The fixture replaces the function table ogl_glu_nurbs, so renderer creation, trimming loops and
// deletion pass through the functions here, which record into the shared ts and still call GLU.
// Each test builds its element with cylindre, sets the precision if it matters, then calls
// tessellation. Tests that need real GL output put the saved table back first.
constexpr double R = 3, H = 4;

// What the tessellator gave and the loops the patch drawing handed over.
struct Tessellation {
    std::vector<std::vector<P>> triangles;
    std::vector<std::vector<std::pair<float, float>>> boucles;
    GLenum genre = 0;
    std::vector<P> prim;
    bool refuse = false;
    int crees = 0, detruits = 0;  // renderers
};
// Global because the GLU callbacks used here carry no user pointer. SetUp resets it for every
// test.
Tessellation ts;

void GLAPIENTRY debut(GLenum g)
{
    ts.genre = g;
    // One surface arrives as many primitives, so the vertices are gathered afresh for each; the
    // triangles keep accumulating.
    ts.prim.clear();
}
// Copies the coordinates, so nothing depends on how long GLU keeps its buffer.
void GLAPIENTRY sommet(GLfloat* v) { ts.prim.push_back({v[0], v[1], v[2]}); }
// Breaks the finished primitive into separate triangles. Bounds are written as i + 2 < n because n
// is unsigned and n - 2 would wrap for a primitive of fewer than two vertices. Alternate strip
// triangles keep their reversed winding, which the area sum ignores.
void GLAPIENTRY fin()
{
    const auto& v = ts.prim;
    const size_t n = v.size();
    auto tri = [](const P& a, const P& b, const P& c) { ts.triangles.push_back({a, b, c}); };
    if (ts.genre == GL_TRIANGLES)
        for (size_t i = 0; i + 2 < n; i += 3) tri(v[i], v[i + 1], v[i + 2]);
    else if (ts.genre == GL_TRIANGLE_STRIP)
        for (size_t i = 0; i + 2 < n; i++) tri(v[i], v[i + 1], v[i + 2]);
    else if (ts.genre == GL_TRIANGLE_FAN)
        for (size_t i = 1; i + 1 < n; i++) tri(v[0], v[i], v[i + 1]);
    else if (ts.genre == GL_QUAD_STRIP)
        for (size_t i = 0; i + 3 < n; i += 2) {
            // Quad strip vertices come in pairs across the strip: 0, 1, 2, 3 form the outline 0,
            // 1, 3, 2, split here along the diagonal 0-3.
            tri(v[i], v[i + 1], v[i + 3]);
            tri(v[i], v[i + 3], v[i + 2]);
        }
}

GLUnurbs* tessellateur()
{
    // Simulates a renderer that cannot be created; it is not counted, so crees matches only real
    // ones.
    if (ts.refuse)
        return nullptr;
    GLUnurbs* r = gluNewNurbsRenderer();
    ts.crees++;
    // In this mode GLU hands vertices to the callbacks instead of sending them to GL.
    gluNurbsProperty(r, GLU_NURBS_MODE, GLU_NURBS_TESSELLATOR);
    gluNurbsCallback(r, GLU_NURBS_BEGIN, reinterpret_cast<_GLUfuncptr>(debut));
    gluNurbsCallback(r, GLU_NURBS_VERTEX, reinterpret_cast<_GLUfuncptr>(sommet));
    gluNurbsCallback(r, GLU_NURBS_END, reinterpret_cast<_GLUfuncptr>(fin));
    return r;
}

void detruit(GLUnurbs* r)
{
    ts.detruits++;
    gluDeleteNurbsRenderer(r);
}

void trace_boucle(GLUnurbs* r, GLint n, GLfloat* pts, GLint pas, GLenum type)
{
    std::vector<std::pair<float, float>> b;
    // The stride pas counts floats, so point i starts at pts[i * pas].
    for (GLint i = 0; i < n; i++) b.emplace_back(pts[i * pas], pts[i * pas + 1]);
    ts.boucles.push_back(b);
    // The loop is still passed on, otherwise the recorded triangles would not be trimmed.
    gluPwlCurve(r, n, pts, pas, type);
}

// The arc of the rational quarter circle at u: its angle.
double angle(double u)
{
    // Quadratic Bernstein terms, the middle one scaled by its weight. The angle is not linear in
    // u: u = 0.5 gives 45 degrees, but u = 0.25 gives about 21.6 rather than 22.5.
    const double w = std::sqrt(0.5), b0 = (1 - u) * (1 - u), b1 = 2 * u * (1 - u) * w, b2 = u * u;
    const double d = b0 + b1 + b2;
    return std::atan2((b1 * R + b2 * R) / d, (b0 * R + b1 * R) / d);
}

// (u, v) of a point of the quarter cylinder, u found by bisection on the angle.
std::pair<double, double> parametres(const P& p)
{
    const double t = std::atan2(p[1], p[0]);
    double a = 0, b = 1;
    for (int i = 0; i < 60; i++) {
        // The angle grows with u, so the lower bound moves up while the midpoint falls short of t.
        // Sixty halvings exhaust double precision.
        const double m = (a + b) / 2;
        (angle(m) < t ? a : b) = m;
    }
    // Both rows of poles have the same weights and v is of degree 1, so height is simply H times
    // v.
    return {(a + b) / 2, p[2] / H};
}

using Contour = std::vector<std::pair<double, double>>;

Contour carre(double u0, double v0, double u1, double v1)
{
    // Five points: the first is repeated to close the contour.
    return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, {u0, v0}};
}

class NurbsPatches : public OglBdd {
protected:
    void SetUp() override
    {
        OglBdd::SetUp();
        ts = Tessellation{};
        // Saved before being replaced, since the table outlives the test; some tests also restore
        // it midway.
        avant_ = ogl_glu_nurbs;
        ogl_glu_nurbs = {tessellateur, trace_boucle, detruit};
    }
    void TearDown() override
    {
        ogl_glu_nurbs = avant_;
        OglBdd::TearDown();
    }
    // A surface element of one rational quarter cylinder of radius R and height H about z,
    // limited by the contours.
    // On work plane `plan`, with `noeuds_en_plus` knots along u beyond those of its poles.
    int cylindre(const std::vector<Contour>& lim = {}, int plan = 1, int noeuds_en_plus = 0)
    {
        const int e = element(110);
        e_plan(plan, e);
        EXPECT_TRUE(cre_sur(e));
        SURF s;
        init_surface(&s);
        s.nbcu = s.nbcv = 1, s.rat = 1, s.cas = 4, s.nb = 6, s.nbu = s.nbv = 1;
        EXPECT_EQ(e_struct_surface(&s, e), 1);
        CARREAU c;
        init_carreau(&c);
        // Knots must number poles + degree + 1: 3 + 2 + 1 = 6 along u and 2 + 1 + 1 = 4 along v. A
        // non-zero noeuds_en_plus breaks this on purpose.
        c.nplan = plan, c.nbpu = 3, c.nbpv = 2, c.degu = 2, c.degv = 1, c.nbnu = 6 + noeuds_en_plus, c.nbnv = 4;
        c.nb = 6;
        c.nbu = c.nbv = 1;
        EXPECT_EQ(alloue_adpts_car(3, 2, 1, &c.adrpts), 1);
        const double w = std::sqrt(0.5);
        // Poles are homogeneous, coordinates already multiplied by the weight: the middle one
        // stands for (R, R), where the end tangents meet. The u index varies fastest, one row for
        // each v.
        const double p[2][3][4] = {{{R, 0, 0, 1}, {R * w, R * w, 0, w}, {0, R, 0, 1}},
                                   {{R, 0, H, 1}, {R * w, R * w, H * w, w}, {0, R, H, 1}}};
        std::memcpy(c.adrpts, p, sizeof p);
        EXPECT_EQ(alloue_adnod_car(c.nbnu, &c.adrnou), 1);
        EXPECT_EQ(alloue_adnod_car(4, &c.adrnov), 1);
        // Repeated end knots make the patch start and end exactly on its corner poles.
        const double nu[6] = {0, 0, 0, 1, 1, 1}, nv[4] = {0, 0, 1, 1};
        std::memcpy(c.adrnou, nu, sizeof nu);
        for (int k = 6; k < c.nbnu; k++)
            c.adrnou[k] = 1;
        std::memcpy(c.adrnov, nv, sizeof nv);
        c.nbcl = static_cast<int>(lim.size());
        if (c.nbcl) {
            c.adrnbp = static_cast<int32_t*>(mallocC(c.nbcl * sizeof(int32_t)));
            c.adrlim = static_cast<double**>(mallocC(c.nbcl * sizeof(double*)));
            for (int k = 0; k < c.nbcl; k++) {
                c.adrnbp[k] = static_cast<int32_t>(lim[k].size());
                c.adrlim[k] = static_cast<double*>(mallocC(2 * lim[k].size() * sizeof(double)));
                for (size_t i = 0; i < lim[k].size(); i++) {
                    // Each contour is a flat array of u, v pairs, with its point count in adrnbp.
                    c.adrlim[k][2 * i] = lim[k][i].first;
                    c.adrlim[k][2 * i + 1] = lim[k][i].second;
                }
            }
        }
        c.mincar[0] = c.mincar[1] = c.mincar[2] = 0;
        c.maxcar[0] = c.maxcar[1] = R;
        c.maxcar[2] = H;
        EXPECT_EQ(e_carreau_surface(&c, 0, 0, e), 1);
        return e;
    }
    // The patch tessellated afresh; its result.
    int tessellation(int e)
    {
        // Triangles and loops would otherwise add up over successive calls. The renderer counters
        // are left alone, so a test that checks them resets them itself.
        ts.triangles.clear();
        ts.boucles.clear();
        return ogl_compose_carreau_nurbs(e);
    }
    // Area in the parameter square of what was tessellated.
    static double aire_uv()
    {
        double a = 0;
        for (const auto& t : ts.triangles) {
            const auto p0 = parametres(t[0]), p1 = parametres(t[1]), p2 = parametres(t[2]);
            // Half the cross product, taken as absolute so winding does not matter. A gap lowers
            // the sum and an overlap raises it.
            a += std::fabs((p1.first - p0.first) * (p2.second - p0.second) -
                           (p2.first - p0.first) * (p1.second - p0.second)) / 2;
        }
        return a;
    }
    OglGluNurbs avant_{};
};

TEST_F(NurbsPatches, RationalQuarterCylinderLiesOnItsCircleAndReachesItsCornerPoles)
{
    const int e = cylindre();
    EXPECT_EQ(tessellation(e), 0);
    ASSERT_GT(ts.triangles.size(), 4u);
    EXPECT_TRUE(ts.boucles.empty()) << "no limitation: no trimming loop";
    const P coins[4] = {{R, 0, 0}, {0, R, 0}, {R, 0, H}, {0, R, H}};
    double proche[4] = {1e9, 1e9, 1e9, 1e9};
    for (const auto& t : ts.triangles)
        for (const P& q : t) {
            // Only vertices are tested: the flat triangles between them cut inside the circle.
            EXPECT_NEAR(q[0] * q[0] + q[1] * q[1], R * R, 1e-4);
            EXPECT_GT(q[2], -1e-5);
            EXPECT_LT(q[2], H + 1e-5);
            for (int k = 0; k < 4; k++)
                proche[k] = std::min(proche[k], std::hypot(q[0] - coins[k][0], q[1] - coins[k][1], q[2] - coins[k][2]));
        }
    for (double d : proche)
        EXPECT_LT(d, 1e-5);
    EXPECT_NEAR(aire_uv(), 1, 1e-3);
}

TEST_F(NurbsPatches, TrianglesRiseWithThePrecision)
{
    const int e = cylindre();
    size_t n[3];
    for (int i = 0; i < 3; i++) {
        // Precisions 0, 50 and 100. The first two may give equal counts, but the last must give
        // strictly more.
        istate[IS_PRECISION_OGL] = 50 * i;
        tessellation(e);
        n[i] = ts.triangles.size();
    }
    EXPECT_LE(n[0], n[1]);
    EXPECT_LT(n[1], n[2]);
    EXPECT_LT(n[0], n[2]);
}

// The outer contour carries 9n - 8 points, holes their own; no triangle within a hole.
TEST_F(NurbsPatches, HolesAreTrimmedAway)
{
    const Contour t1 = carre(0.2, 0.2, 0.4, 0.4), t2 = carre(0.6, 0.3, 0.8, 0.5);
    const int e = cylindre({carre(0, 0, 1, 1), t1, t2});
    istate[IS_PRECISION_OGL] = 100;
    EXPECT_EQ(tessellation(e), 0);
    ASSERT_EQ(ts.boucles.size(), 3u);
    // Five points close four segments; nine points for each plus the closing one make 37.
    EXPECT_EQ(ts.boucles[0].size(), 9u * 5 - 8);
    EXPECT_EQ(ts.boucles[1].size(), 5u);
    EXPECT_EQ(ts.boucles[2].size(), 5u);
    ASSERT_FALSE(ts.triangles.empty());
    for (const auto& t : ts.triangles) {
        // The centroid lies slightly inside the cylinder, but parametres uses only its angle and
        // height, so u and v are still found.
        const P c = {(t[0][0] + t[1][0] + t[2][0]) / 3, (t[0][1] + t[1][1] + t[2][1]) / 3,
                     (t[0][2] + t[1][2] + t[2][2]) / 3};
        const auto [u, v] = parametres(c);
        const bool dans1 = u > 0.2 + 1e-3 && u < 0.4 - 1e-3 && v > 0.2 + 1e-3 && v < 0.4 - 1e-3;
        const bool dans2 = u > 0.6 + 1e-3 && u < 0.8 - 1e-3 && v > 0.3 + 1e-3 && v < 0.5 - 1e-3;
        EXPECT_FALSE(dans1 || dans2) << u << ", " << v;
    }
    // Each hole is 0.2 by 0.2, leaving 0.92 of the square.
    EXPECT_NEAR(aire_uv(), 1 - 0.04 - 0.04, 2e-3);
}

// Only the unit square itself is the whole patch: a diamond whose corner sums are the square's
// is a real limitation.
TEST_F(NurbsPatches, FullPatchTestComparesTheCorners)
{
    // The corners of both the square and the diamond sum to (2, 2), so a test on sums would take
    // the diamond for the whole patch and lose its trimming. The diamond covers half the square.
    const struct {
        const char* nom;
        Contour c;
        size_t boucles;
        double aire;
    } cas[] = {
        {"unit square", carre(0, 0, 1, 1), 0, 1},
        {"unit square from another corner", {{1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}}, 0, 1},
        {"diamond", {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}, {0.5, 0}}, 1, 0.5},
    };
    istate[IS_PRECISION_OGL] = 100;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const int e = cylindre({c.c});
        EXPECT_EQ(tessellation(e), 0);
        EXPECT_EQ(ts.boucles.size(), c.boucles);
        if (c.boucles) {
            EXPECT_EQ(ts.boucles[0].size(), 9u * 5 - 8);
        }
        EXPECT_NEAR(aire_uv(), c.aire, 2e-3);
    }
}

// The tracked allocator as a whole: its figures and every hole.
using Tas = std::vector<std::uintptr_t>;
// Flattens the allocator's state into one vector so two snapshots compare with ==. Hole addresses
// and sizes are included, so a block left behind shows even if the totals happen to agree.
Tas tas()
{
    ETAT_ALLOC e{};
    lit_etat_allocC(&e);
    Tas t = {static_cast<std::uintptr_t>(e.nb_incr), e.reste, reinterpret_cast<std::uintptr_t>(e.frontiere),
             static_cast<std::uintptr_t>(e.nb_trous), e.plus_grand_trou, static_cast<std::uintptr_t>(e.nb_blocs_desc),
             static_cast<std::uintptr_t>(e.nb_desc_libres)};
    char* a = nullptr;
    uint32_t n = 0;
    for (int i = 0; lit_trou_allocC(i, &a, &n); i++) {
        t.push_back(reinterpret_cast<std::uintptr_t>(a));
        t.push_back(n);
    }
    return t;
}

// Every return gives back the renderer, the converted copy, the arrays and the zones.
TEST_F(NurbsPatches, EveryReturnReleasesWhatTheCallTook)
{
    // The last two cases fail with 2, one for 7 knots where 6 are needed, the other for its work
    // plane.
    const struct {
        const char* nom;
        std::vector<Contour> lim;
        int plan, noeuds_en_plus, resultat;
        bool surface;
    } cas[] = {
        {"drawn with two holes", {carre(0, 0, 1, 1), carre(0.2, 0.2, 0.4, 0.4), carre(0.6, 0.3, 0.8, 0.5)}, 1, 0, 0,
         true},
        {"drawn whole", {}, 1, 0, 0, true},
        {"knots that do not match the poles", {}, 1, 1, 2, false},
        {"a work plane that cannot be projected", {carre(0.2, 0.2, 0.4, 0.4)}, -1, 0, 2, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const int e = cylindre(c.lim, c.plan, c.noeuds_en_plus);
        ts.crees = ts.detruits = 0;
        // Taken after the element is built, so that the element's own storage belongs to the
        // reference state.
        const Tas avant = tas();
        EXPECT_EQ(tessellation(e), c.resultat);
        EXPECT_EQ(tas(), avant);
        // Exactly one renderer is expected in the failing cases too, and it must be deleted on
        // those paths as well.
        EXPECT_EQ(ts.crees, 1);
        EXPECT_EQ(ts.detruits, 1);
        EXPECT_EQ(ts.triangles.empty(), !c.surface);
    }
}

TEST_F(NurbsPatches, NoRendererIsOneAndNothingDrawn)
{
    const int e = cylindre();
    ts.refuse = true;
    EXPECT_EQ(tessellation(e), 1);
    EXPECT_TRUE(ts.triangles.empty());
    ogl_glu_nurbs = avant_;
    // Starts at a value the call must overwrite, so the final 0 can only come from it.
    int r = 9;
    EXPECT_GT(feedback([&] { r = ogl_compose_carreau_nurbs(e); }).size(), 0u) << "GLU's own renderer draws";
    EXPECT_EQ(r, 0);
}

// GLU tessellates when the list is compiled: the list drawn in a view zoomed four times gives
// the same triangles, while the patch drawn directly there gives more.
TEST_F(NurbsPatches, ListIsTessellatedOnceWhenCompiled)
{
    // The recording renderer sends triangles to callbacks, which would leave the display list
    // empty.
    ogl_glu_nurbs = avant_;
    const int e = cylindre();
    istate[IS_PRECISION_OGL] = 90;
    const GLuint l = glGenLists(1);
    glNewList(l, GL_COMPILE);
    ASSERT_EQ(ogl_compose_carreau_nurbs(e), 0);
    glEndList();
    const size_t ici = feedback([&] { glCallList(l); }).size();
    const size_t direct_ici = feedback([&] { ogl_compose_carreau_nurbs(e); }).size();
    // Same extent over four times the pixels. The list must be compiled before this change for the
    // comparison to mean anything.
    vue_ortho(4 * VUE_TAILLE, VUE_DEMI);
    const size_t zoom = feedback([&] { glCallList(l); }).size();
    const size_t direct_zoom = feedback([&] { ogl_compose_carreau_nurbs(e); }).size();
    glDeleteLists(l, 1);
    EXPECT_GT(ici, 0u);
    EXPECT_EQ(zoom, ici);
    EXPECT_EQ(direct_ici, ici);
    // The direct call tessellates again for the current view, so the larger one needs more
    // triangles.
    EXPECT_GT(direct_zoom, direct_ici);
}

}  // namespace
