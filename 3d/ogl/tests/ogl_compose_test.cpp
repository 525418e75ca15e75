// Composers of model objects on a real element table, drawn under GL_FEEDBACK and compared with
// the geometry computed here and with GLU called directly.
#include "ogl_test.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_elr.h"
#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_obs.h"
#include "bd_pla.h"
#include "ge_blo_mat.h"
#include "kit.h"
#include "ogl_compose.h"
#include "ogl_int.h"
#include "x11_pal.h"
#include "zvacis.h"

#include <GL/glu.h>
#include <dlfcn.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace ogltest;

namespace {

// Polygons with their colours, under GL_3D_COLOR (RGBA: seven floats a vertex).
struct PolyCouleur {
    std::vector<P> pts;
    std::array<float, 3> rgb;
};
std::vector<PolyCouleur> feedback_couleur(const std::function<void()>& dessin)
{
    std::vector<GLfloat> buf(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D_COLOR, buf.data());
    glRenderMode(GL_FEEDBACK);
    dessin();
    const int n = glRenderMode(GL_RENDER);
    std::vector<PolyCouleur> out;
    for (int i = 0; i < n;) {
        if (static_cast<int>(buf[i++]) != GL_POLYGON_TOKEN)
            break;
        const int k = static_cast<int>(buf[i++]);
        PolyCouleur p{};
        for (int j = 0; j < k; j++, i += 7) {
            p.pts.push_back(modele({buf[i], buf[i + 1], buf[i + 2]}));
            p.rgb = {buf[i + 3], buf[i + 4], buf[i + 5]};
        }
        out.push_back(p);
    }
    return out;
}

class Composers : public OglBdd {
protected:
    void TearDown() override
    {
        for (BODY* b : corps_)
            api_delent(b);
        OglBdd::TearDown();
    }
    int solide(BODY* b, int type = 150)
    {
        corps_.push_back(b);
        int n = element(type);
        cre_aci_elt(n);
        ACISBODY a{b};
        e_struct_aci_elt(&a, n);
        return n;
    }
    std::vector<BODY*> corps_;
};

TEST_F(Composers, KindsWithoutACompositionDrawNothing)
{
    const int seg = element(2, {0, 0, 0, 1, 1, 1});
    const int cadre = bloc(0, 0, 0, 1, 1, 1, -1, 201);
    const int vide = element(150);
    struct Cas {
        const char* nom;
        int elt, b332, attendu;
    } cas[] = {
        {"segment", seg, 1, -1},
        {"door frame with frames hidden", cadre, 0, -1},
        {"solid without body", vide, 0, 0},
        {"door frame shown without obstacle", cadre, 1, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        bstate[BS_TRIHUI] = c.b332;
        int r = 99;
        EXPECT_EQ(feedback([&] { r = ogl_compose_objet_ogl(c.elt); }).size(), 0u);
        EXPECT_EQ(r, c.attendu);
    }
}

TEST_F(Composers, GroupDrawsOnlyItsBlocks)
{
    const int b = bloc(0, 0, 0, 2, 3, 1);
    const int s = element(2, {0, 0, 0, 5, 5, 5});
    const int g = element(50);
    ASSERT_TRUE(cre_grp(3, g));
    ASSERT_TRUE(e_eltgrp(0, s, g));
    ASSERT_TRUE(e_eltgrp(1, b, g));
    ASSERT_TRUE(e_eltgrp(2, s, g));
    const auto seul = triangles([&] { ogl_compose_bloc(b, -1); });
    const auto groupe = triangles([&] { EXPECT_EQ(ogl_compose_objet_ogl(g), 0); });
    EXPECT_EQ(seul.size(), 12u);
    EXPECT_EQ(groupe, seul);
}

// A sphere of the solid kit, its faceting read directly and through the composer.
TEST_F(Composers, SolidFacetsLieOnTheBodyAndMatchItsDecomposition)
{
    BODY* sphere = nullptr;
    ASSERT_TRUE(api_solid_sphere(position(1, -2, 0.5), 4, sphere).ok());
    const int n = solide(sphere);
    int comptes[3] = {};
    for (int i = 0; i < 3; i++) {
        const int p = i * 50;
        istate[IS_PRECISION_OGL] = p;
        SCOPED_TRACE(p);
        const double tol = std::max((100 - p) * 50 * tolC, 10 * tolC);
        int nbg = 0, nbfg = 0, nbfn = 0, *npg = nullptr, *npn = nullptr;
        double *pol = nullptr, *nor = nullptr;
        ASSERT_EQ(decompose_objet_acis_poly(n, tol, 1, &nbg, &nbfg, &nbfn, &npg, &npn, &pol, &nor), 0);
        ASSERT_GT(nbg, 0);
        EXPECT_EQ(nbfg, nbfn);
        int attendus = 0, k = 0;
        for (int g = 0; g < nbg; g++) {
            EXPECT_EQ(npn[g], npg[g]);
            attendus += npg[g] - 2;
            for (int v = 0; v < npg[g]; v++, k++) {
                const double d[3] = {pol[3 * k] - 1, pol[3 * k + 1] + 2, pol[3 * k + 2] - 0.5};
                const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                EXPECT_NEAR(r, 4, 1e-6);
                // The normals are the sphere's, outward (averaged where the surface's vanishes).
                const double dot = (d[0] * nor[3 * k] + d[1] * nor[3 * k + 1] + d[2] * nor[3 * k + 2]) / r;
                EXPECT_GT(dot, 0.98);
            }
        }
        freeC(npg, nbg * sizeof(int));
        freeC(npn, nbg * sizeof(int));
        freeC(pol, nbfg * sizeof(double));
        freeC(nor, nbfn * sizeof(double));
        // Through the composer: the same triangles, on the sphere within the window's precision.
        int r = 9;
        const auto t = triangles([&] { r = ogl_compose_objet_ogl(n); });
        EXPECT_EQ(r, 0);
        EXPECT_EQ(static_cast<int>(t.size()), attendus);
        for (const auto& tri : t)
            for (const P& q : tri)
                EXPECT_NEAR(std::hypot(q[0] - 1, q[1] + 2, q[2] - 0.5), 4, 2e-3);
        comptes[i] = attendus;
    }
    EXPECT_LE(comptes[0], comptes[1]);
    EXPECT_LT(comptes[1], comptes[2]);
    // Not a solid: -2, nothing drawn.
    const int seg = element(2, {0, 0, 0, 1, 1, 1});
    int r = 0;
    EXPECT_EQ(feedback([&] { r = ogl_compose_objet_acis(seg, 0); }).size(), 0u);
    EXPECT_EQ(r, -2);
}

// A quadratic Bezier patch over x, y in [0, 2]: z = 2x - x^2, in the frame of work plane plan.
int parabolique(int e, int plan = 1)
{
    SURF s;
    init_surface(&s);
    s.nbcu = s.nbcv = 1, s.cas = 1, s.nb = 6, s.nbu = s.nbv = 1;
    EXPECT_EQ(e_struct_surface(&s, e), 1);
    CARREAU c;
    init_carreau(&c);
    c.nplan = plan, c.cas = 1, c.nbpu = 3, c.nbpv = 2, c.nb = 6, c.nbu = c.nbv = 1;
    EXPECT_EQ(alloue_adpts_car(3, 2, 0, &c.adrpts), 1);
    const double p[18] = {0, 0, 0, 1, 0, 2, 2, 0, 0, 0, 2, 0, 1, 2, 2, 2, 2, 0};
    std::memcpy(c.adrpts, p, sizeof p);
    for (int k = 0; k < 3; k++) {
        c.mincar[k] = 0;
        c.maxcar[k] = 2;
    }
    EXPECT_EQ(e_carreau_surface(&c, 0, 0, e), 1);
    return e;
}

TEST_F(Composers, PatchTrianglesLieOnTheSurfaceAndCoverIt)
{
    const int e = element(110, {0, 0, 0});
    ASSERT_TRUE(cre_sur(e));
    parabolique(e);
    bstate[BS_OGL_CARREAU_NURBS] = 0;
    istate[IS_PRECISION_OGL] = 95;
    const auto t = triangles([&] { EXPECT_EQ(ogl_compose_objet_ogl(e), 0); });
    ASSERT_GT(t.size(), 2u);
    double aire = 0;
    for (const auto& tri : t) {
        ASSERT_EQ(tri.size(), 3u);
        for (const P& q : tri) {
            EXPECT_NEAR(q[2], 2 * q[0] - q[0] * q[0], 2e-3);
            EXPECT_GT(q[0], -1e-3);
            EXPECT_LT(q[0], 2 + 1e-3);
        }
        aire += std::fabs((tri[1][0] - tri[0][0]) * (tri[2][1] - tri[0][1]) -
                          (tri[2][0] - tri[0][0]) * (tri[1][1] - tri[0][1])) / 2;
    }
    EXPECT_NEAR(aire, 4, 1e-3);
    // A finer precision gives more triangles.
    istate[IS_PRECISION_OGL] = 100;
    EXPECT_GT(triangles([&] { ogl_compose_carreau(e, 0); }).size(), t.size());
}

// The same patch on work plane 2, whose axes x, y, z are the model's z, x, y and whose origin is
// (-3, 2, -4): its triangles come in model coordinates, on the surface taken through that frame.
TEST_F(Composers, PatchOnAnotherWorkPlaneIsDrawnInTheModelFrame)
{
    const double plan2[14] = {0, 0, 1, 1, 0, 0, 0, 1, 0, -3, 2, -4, 1, 1};
    const int ep = element(11);
    e_snom("P2", ep);
    e_plan(2, ep);
    ASSERT_EQ(e_tabfca(1, 14, plan2, ep), 1);
    for (int k = 0; k < 4; k++)
        e_plan(2, element(k == 0 ? 1 : 5));
    maj_pla();
    const int e = element(110, {0, 0, 0});
    e_plan(2, e);
    ASSERT_TRUE(cre_sur(e));
    parabolique(e, 2);
    bstate[BS_OGL_CARREAU_NURBS] = 0;
    istate[IS_PRECISION_OGL] = 95;
    const auto t = triangles([&] { EXPECT_EQ(ogl_compose_objet_ogl(e), 0); });
    ASSERT_GT(t.size(), 2u);
    double aire = 0;
    for (const auto& tri : t) {
        ASSERT_EQ(tri.size(), 3u);
        std::array<P, 3> l;
        for (int k = 0; k < 3; k++) {
            const P& q = tri[static_cast<size_t>(k)];
            l[static_cast<size_t>(k)] = {q[2] + 4, q[0] + 3, q[1] - 2};  // in the plane's frame
            const P& m = l[static_cast<size_t>(k)];
            EXPECT_NEAR(m[2], 2 * m[0] - m[0] * m[0], 2e-3);
            EXPECT_GT(m[0], -1e-3);
            EXPECT_LT(m[0], 2 + 1e-3);
            EXPECT_GT(m[1], -1e-3);
            EXPECT_LT(m[1], 2 + 1e-3);
        }
        aire += std::fabs((l[1][0] - l[0][0]) * (l[2][1] - l[0][1]) - (l[2][0] - l[0][0]) * (l[1][1] - l[0][1])) / 2;
    }
    EXPECT_NEAR(aire, 4, 1e-3);
    // The frame is rigid: the twin on plane 1 is cut into as many triangles.
    const int jumeau = element(110, {0, 0, 0});
    ASSERT_TRUE(cre_sur(jumeau));
    parabolique(jumeau);
    EXPECT_EQ(triangles([&] { ogl_compose_objet_ogl(jumeau); }).size(), t.size());
}

// Obstacle "SYM": a quadrilateral with its normals in colour 3, a triangle without normals of fce 0,
// a quadrilateral of fce -5 and a triangle of fce 0.
void obstacle_symbole()
{
    std::vector<int16_t> fce{-3, 0, -5, 0};
    std::vector<int32_t> npg{4, 3, 4, 3}, npn{4, 0, 0, 0};
    std::vector<double> pol{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,   2, 0, 0, 3, 0, 0, 2, 1, 0,
                            4, 0, 0, 5, 0, 0, 5, 1, 0, 4, 1, 0,   6, 0, 0, 7, 0, 0, 6, 1, 0};
    std::vector<double> nor{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    OBSTACLE o;
    init_obstacle(&o);
    std::strcpy(o.nom, "SYM");
    o.typ = 2;
    o.nbg = 4;
    o.fce = fce.data();
    o.npg = npg.data();
    o.npn = npn.data();
    o.pol = pol.data();
    o.nor = nor.data();
    ASSERT_GE(maj_obstacle_env(&o), 0);
}

std::array<float, 3> rgb(int couleur)
{
    int c[3];
    grx_recup_rgb(couleur, c);
    return {static_cast<float>(c[0] / 255.0), static_cast<float>(c[1] / 255.0), static_cast<float>(c[2] / 255.0)};
}

TEST_F(Composers, SymbolPolygonsTakeTheirColoursAndThePlacement)
{
    obstacle_symbole();
    // A symbol is placed at corner 3 (2, 2, 3) of its block, its X axis towards corner 2 (+y), its
    // Y axis towards corner 0 (-x).
    const int s = bloc(1, 2, 3, 2, 3, 4, -1, 202);
    ASSERT_TRUE(e_snom("SYM", s));
    glDisable(GL_LIGHTING);
    bstate[BS_TRIHUI] = 0;  // a symbol is drawn whatever the frames flag says
    int r = 9;
    const auto p = feedback_couleur([&] { r = ogl_compose_objet_ogl(s); });
    EXPECT_EQ(r, 0);
    // Quadrilaterals come back as two triangles each.
    ASSERT_EQ(p.size(), 6u);
    const std::array<float, 3> attendu[6] = {rgb(3), rgb(3), rgb(3), rgb(5), rgb(5), rgb(5)};
    for (size_t i = 0; i < p.size(); i++)
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(p[i].rgb[k], attendu[i][k], 1e-3) << "polygon " << i;
    // The triangle of fce 0 after colour 3: (2, 0, 0), (3, 0, 0), (2, 1, 0) of the symbol.
    ASSERT_EQ(p[2].pts.size(), 3u);
    const P t[3] = {{2, 4, 3}, {2, 5, 3}, {1, 4, 3}};
    for (int k = 0; k < 3; k++)
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(p[2].pts[k][c], t[k][c], 1e-3);
    // Failures: another type, no obstacle of the name.
    const int b = bloc(0, 0, 0, 1, 1, 1);
    EXPECT_EQ(ogl_compose_symbole(b, -1), -2);
    const int autre = bloc(0, 0, 0, 1, 1, 1, -1, 202);
    ASSERT_TRUE(e_snom("NONE", autre));
    EXPECT_EQ(feedback([&] { r = ogl_compose_symbole(autre, -1); }).size(), 0u);
    EXPECT_EQ(r, 2);
}

// A symbol polygon without normals is lit by its face normal: seen from +z with the light on the
// eye, a face turned to the viewer is bright whatever the order its corners are given in.
TEST_F(Composers, SymbolFaceNormalFromTheFirstCorners)
{
    obstacle_symbole();
    const int s = bloc(0, 0, 0, 1, 1, 1, -1, 202);
    ASSERT_TRUE(e_snom("SYM", s));
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat pos[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, pos);
    const auto p = feedback_couleur([&] { ogl_compose_symbole(s, -1); });
    glDisable(GL_LIGHTING);
    ASSERT_EQ(p.size(), 6u);
    // Counter-clockwise corners seen from +z: normal +z, the diffuse colour at full strength.
    for (size_t i : {2u, 3u, 4u, 5u}) {
        const auto c = rgb(i == 2 ? 3 : 5);
        EXPECT_GT(p[i].rgb[0] + p[i].rgb[1] + p[i].rgb[2], 0.9f * (c[0] + c[1] + c[2])) << i;
    }
}

// Points inside a closed triangle mesh by the parity of crossings along one ray.
bool dedans(const std::vector<std::vector<P>>& tris, const P& o)
{
    const P d = {0.3127, 0.6451, 0.7193};
    int n = 0;
    for (const auto& t : tris) {
        const P e1 = {t[1][0] - t[0][0], t[1][1] - t[0][1], t[1][2] - t[0][2]};
        const P e2 = {t[2][0] - t[0][0], t[2][1] - t[0][1], t[2][2] - t[0][2]};
        const P h = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
        const double a = e1[0] * h[0] + e1[1] * h[1] + e1[2] * h[2];
        if (std::fabs(a) < 1e-12)
            continue;
        const P s = {o[0] - t[0][0], o[1] - t[0][1], o[2] - t[0][2]};
        const double u = (s[0] * h[0] + s[1] * h[1] + s[2] * h[2]) / a;
        if (u < 0 || u > 1)
            continue;
        const P q = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
        const double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / a;
        if (v < 0 || u + v > 1)
            continue;
        if ((e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / a > 0)
            n++;
    }
    return n % 2 == 1;
}

// The turning stock of a stepped shaft (radius 3 over x 0..2, a cone to radius 1.5 at x 4,
// radius 1.5 to x 6) with its end and step discs encloses the solid of revolution: the voxels
// inside the drawn mesh and those inside the analytic solid agree.
TEST_F(Composers, StockSegmentsEncloseTheSolidOfRevolution)
{
    istate[IS_PRECISION_OGL] = 100;
    const double seg[][9] = {
        {0, 0, 0, 0, 3, 0, 0, 0, 0}, {0, 3, 0, 2, 3, 0, 0, 0, 0}, {2, 3, 0, 4, 1.5, 0, 0, 0, 0},
        {4, 1.5, 0, 6, 1.5, 0, 0, 0, 0}, {6, 1.5, 0, 6, 0, 0, 0, 0, 0},
    };
    glTranslated(-3, 0, 0);
    const auto t = triangles([&] { ogl_trace_segments_brut(5, &seg[0][0]); });
    glLoadIdentity();
    ASSERT_GT(t.size(), 100u);
    auto rayon = [](double x) { return x < 2 ? 3 : x < 4 ? 3 - 0.75 * (x - 2) : 1.5; };
    int n_maillage = 0, n_solide = 0;
    const double h = 0.2;
    for (double x = -3 + h / 2; x < 3; x += h)
        for (double y = -3.1 + h / 2; y < 3.1; y += h)
            for (double z = -3.1 + h / 2; z < 3.1; z += h) {
                n_maillage += dedans(t, {x, y, z});
                n_solide += std::hypot(y, z) < rayon(x + 3);
            }
    // 32 slices: the inscribed polygons lose under 1% of the area of their circles.
    EXPECT_NEAR(static_cast<double>(n_maillage) / n_solide, 0.994, 0.01);
    // The contour cutting of this system gives no segment: nothing is drawn.
    int r = 9;
    EXPECT_EQ(feedback([&] { r = ogl_compose_brut(0, nullptr, nullptr); }).size(), 0u);
    EXPECT_EQ(r, 0);
}

// Slices of the discs and cones by precision, against gluCylinder called directly.
TEST_F(Composers, SlicesFollowThePrecision)
{
    const double cone[9] = {0, 1, 0, 3, 2, 0, 0, 0, 0};
    const std::pair<int, int> cas[] = {{0, 4}, {50, 16}, {100, 32}, {10, 4}};
    for (auto [p, tranches] : cas) {
        SCOPED_TRACE(p);
        istate[IS_PRECISION_OGL] = p;
        const size_t n = feedback([&] { ogl_trace_segments_brut(1, cone); }).size();
        const size_t direct = feedback([&] {
            GLUquadric* q = gluNewQuadric();
            glPushMatrix();
            glRotated(90, 0, 1, 0);
            gluCylinder(q, 1, 2, 3, tranches, 2);
            glPopMatrix();
            gluDeleteQuadric(q);
        }).size();
        EXPECT_EQ(n, direct);
        EXPECT_EQ(n, static_cast<size_t>(4 * tranches));
    }
}

PG3 profil(int genre, const std::vector<P>& pts)
{
    PG3 pg;
    pg.close = genre;
    pg.n = static_cast<int>(pts.size());
    pg.p = new P3[pts.size()];
    for (size_t i = 0; i < pts.size(); i++)
        pg.p[i] = {pts[i][0], pts[i][1], pts[i][2]};
    return pg;
}

TEST_F(Composers, ToolOutlinesByKind)
{
    // A square prism between heights 1 and 3 (the last point), its three drawn sides.
    const std::vector<P> carre = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {3, 1, 0}};
    // A solid of revolution: radii 1 and 2 over x 1..4.
    const std::vector<P> rev = {{0, 0, 0}, {1, 1, 0}, {4, 2, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    istate[IS_PRECISION_OGL] = 50;
    // Two discs and a cone of 16 slices as GLU draws them.
    const size_t revolution = feedback([] {
        GLUquadric* q = gluNewQuadric();
        gluDisk(q, 0, 1, 16, 2);
        gluCylinder(q, 1, 2, 3, 16, 2);
        gluDisk(q, 0, 2, 16, 2);
        gluDeleteQuadric(q);
    }).size();
    struct Cas {
        const char* nom;
        int genre;
        std::vector<P> pts;
        int resultat;
        size_t triangles;
        std::array<float, 3> couleur;
    } cas[] = {
        {"prism", 0, carre, 0, 2 + 2 + 3 * 2, {0.3f, 0.3f, 0.5f}},
        {"lifted prism", 1, carre, 0, 10, {1, 1, 0}},
        {"revolution", 10, rev, 0, revolution, {0.3f, 0.3f, 0.5f}},
        {"revolution of 6 points", 11, {rev.begin(), rev.end() - 1}, 0, 0, {1, 1, 0}},
        {"other kind", 5, carre, -1, 0, {1, 0, 0}},
    };
    glDisable(GL_LIGHTING);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        LPG3 l{1, new PG3[1]};
        l.l[0] = profil(c.genre, c.pts);
        int r = 9;
        const auto p = feedback_couleur([&] { r = ogl_compose_outil(l); });
        EXPECT_EQ(r, c.resultat);
        EXPECT_EQ(p.size(), c.triangles);
        GLfloat cur[4];
        glGetFloatv(GL_CURRENT_COLOR, cur);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(cur[k], c.couleur[k], 1e-6);
        // Every vertex within the profile's heights, lifted for kind 1, or on the revolution.
        const double lift = c.genre == 1 ? 10 * tolC : 0;
        for (const auto& t : p) {
            for (const P& q : t.pts) {
                if (c.genre == 10) {
                    EXPECT_GT(q[0], 1 - 1e-3);
                    EXPECT_LT(q[0], 4 + 1e-3);
                    EXPECT_LT(std::hypot(q[1], q[2]), 2 + 1e-3);
                } else {
                    EXPECT_TRUE(std::fabs(q[2] - 1 - lift) < 2e-3 || std::fabs(q[2] - 3 - lift) < 2e-3) << q[2];
                }
            }
        }
        delete[] l.l[0].p;
        delete[] l.l;
    }
}

// A decomposition of a triangle with normals, a quadrilateral without and a triangle with them.
std::vector<int> faux_npg, faux_npn;
std::vector<double> faux_pol, faux_nor;
bool faux_actif = false;

TEST_F(Composers, APolygonWithoutNormalsIsSkippedAndTheNextKeepsItsVertices)
{
    faux_npg = {3, 4, 3};
    faux_npn = {3, 0, 3};
    faux_pol = {0, 0, 0, 1, 0, 0, 0, 1, 0,   5, 5, 5, 6, 5, 5, 6, 6, 5, 5, 6, 5,   2, 2, 1, 3, 2, 1, 2, 3, 1};
    faux_nor = {0, 0, 1, 0, 0, 1, 0, 0, 1,   0, 0, 1, 0, 0, 1, 0, 0, 1};
    BODY* cube = nullptr;
    ASSERT_TRUE(api_solid_sphere(position(0, 0, 0), 1, cube).ok());
    const int n = solide(cube);
    faux_actif = true;
    const auto t = triangles([&] { EXPECT_EQ(ogl_compose_objet_acis(n, 0), 0); });
    faux_actif = false;
    ASSERT_EQ(t.size(), 2u);
    const std::vector<P> second = {{2, 2, 1}, {3, 2, 1}, {2, 3, 1}};
    for (int k = 0; k < 3; k++)
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(t[1][k][c], second[k][c], 1e-3);
}

}  // namespace

// In front of the solid bridge's: the decomposition above while a test asks for it.
int decompose_objet_acis_poly(int ind, double tol, int mode, int* nbg, int* nbfg, int* nbfn, int** t_npg, int** t_npn,
                              double** t_pol, double** t_nor)
{
    if (!faux_actif) {
        using F = int (*)(int, double, int, int*, int*, int*, int**, int**, double**, double**);
        // The bridge's own, by its C++ name.
        static F vrai = reinterpret_cast<F>(dlsym(RTLD_NEXT, "_Z25decompose_objet_acis_polyidiPiS_S_PS_S0_PPdS2_"));
        return vrai(ind, tol, mode, nbg, nbfg, nbfn, t_npg, t_npn, t_pol, t_nor);
    }
    auto copie = [](const auto& v) {
        using T = typename std::decay_t<decltype(v)>::value_type;
        auto* p = static_cast<T*>(mallocC(static_cast<unsigned>(v.size() * sizeof(T))));
        std::copy(v.begin(), v.end(), p);
        return p;
    };
    *nbg = static_cast<int>(faux_npg.size());
    *nbfg = static_cast<int>(faux_pol.size());
    *nbfn = static_cast<int>(faux_nor.size());
    *t_npg = copie(faux_npg);
    *t_npn = copie(faux_npn);
    *t_pol = copie(faux_pol);
    *t_nor = copie(faux_nor);
    return 0;
}
