// Faces and bodies faceted into polyhedra, shading polygons and polyhedron arrays: every vertex
// on the body's surface, areas against the kernel's, the polygons' own plane for triangulation,
// normals pointing out, other work planes, and failures that hand back what they hold.
#include "ai_fac.h"
#include "ai_plan.h"
#include "ai_test.h"
#include "ba_dem.h"
#include "bd_cou.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <gp_Pln.hxx>
#include <sys/stat.h>

#include <array>
#include <vector>

namespace {

using aitest::boite;
using aitest::cylindre;

using V3 = std::array<double, 3>;

V3 moins(V3 a, V3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 vect(V3 a, V3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
double norme(V3 a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
// Half the length of the cross product of two sides, so the result has no sign: a triangle wound
// either way adds its area, and a sum over overlapping triangles comes out too large. For (0,0,0),
// (1,0,0), (0,1,0) the product is (0,0,1) and the area 0.5.
double aire_triangle(V3 a, V3 b, V3 c) { return norme(vect(moins(b, a), moins(c, a))) / 2; }
V3 v3(const P3& p) { return {p.x, p.y, p.z}; }

// The area of each face of a body by the kernel, in the kit's face order.
std::vector<double> aires_kernel(BODY* b)
{
    std::vector<double> out;
    ENTITY_LIST f;
    api_get_faces(b, f);
    for (int i = 0; i < f.count(); ++i) {
        GProp_GProps p;
        // With no density given, the mass of the surface properties is the plain area. Results are
        // pushed in the order of api_get_faces, which lets callers compare entry i with polyhedron
        // i.
        BRepGProp::SurfaceProperties(kit::shape_of(f[i]), p);
        out.push_back(p.Mass());
    }
    return out;
}

// The corners of a polyhedron's triangle, from its signed edge numbers.
std::array<V3, 3> coins(const PH& ph, const LI& boucle)
{
    std::array<V3, 3> c{};
    for (int k = 0; k < 3; ++k) {
        const int s = boucle.l[k];
        // Edge numbers count from 1 so that the sign can carry the direction. For s = -3 the edge
        // is ledge.e[2], walked backwards, and the corner taken is its iv2, where the walk starts.
        const PH_EDGE& e = ph.ledge.e[std::abs(s) - 1];
        c[k] = v3(ph.lvert.p[s > 0 ? e.iv1 : e.iv2]);
    }
    return c;
}

// Sums the triangle areas and checks on the way that each face has a single loop of three edges,
// which coins takes for granted when it reads three entries.
double aire_ph(const PH& ph)
{
    double a = 0;
    for (int f = 0; f < ph.nface; ++f) {
        EXPECT_EQ(ph.face[f].n, 1);
        EXPECT_EQ(ph.face[f].l[0].n, 3);
        const auto c = coins(ph, ph.face[f].l[0]);
        a += aire_triangle(c[0], c[1], c[2]);
    }
    return a;
}

// Each triangle's loop closes: every edge ends where the next starts.
void boucles_fermees(const PH& ph)
{
    for (int f = 0; f < ph.nface; ++f) {
        const LI& l = ph.face[f].l[0];
        for (int k = 0; k < 3; ++k) {
            // Gives the vertex at one end of a signed edge, the far end when fin is true. A
            // positive edge ends at iv2 and a negative one at iv1; asking for the start swaps the
            // two, hence the single comparison of both conditions.
            auto bout = [&](int s, bool fin) {
                const PH_EDGE& e = ph.ledge.e[std::abs(s) - 1];
                return (s > 0) == fin ? e.iv2 : e.iv1;
            };
            // The modulo brings the third edge back to the first, so the closing corner is tested
            // like the other two.
            EXPECT_EQ(bout(l.l[k], true), bout(l.l[(k + 1) % 3], false)) << "face " << f;
        }
    }
}

// Adds nothing to the base fixture; it gives the tests below one suite name.
class Facettes : public aitest::Base {};

// --- faces and bodies into polyhedra -------------------------------------------------------

TEST_F(Facettes, ABodyGivesOnePolyhedronPerFaceInFaceOrderCoveringEachFace)
{
    struct {
        const char* nom;
        BODY* corps;
        double tol;
    } const cas[] = {
        {"box", garde(boite(3, 2, 1)), 0.01},
        {"cylinder", garde(cylindre(1, 2)), 0.01},
        {"sphere", garde(kit::make_registered_body(BRepPrimAPI_MakeSphere(2).Shape())), 0.02},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::vector<double> aires = aires_kernel(c.corps);
        LPH l;
        PHlphinit(&l);
        ASSERT_EQ(facet_a_body(0, c.corps, c.tol, &l), 0);
        // Must stop the test on a mismatch, since the loop below indexes both aires and faces with
        // the polyhedron's number.
        ASSERT_EQ(l.n, int(aires.size()));
        ENTITY_LIST faces;
        api_get_faces(c.corps, faces);
        for (int i = 0; i < l.n; ++i) {
            const PH& ph = l.ph[i];
            // Triangles of the kit's mesh: three vertices and three edges each, nothing shared.
            EXPECT_EQ(ph.lvert.n, 3 * ph.nface);
            EXPECT_EQ(ph.ledge.n, 3 * ph.nface);
            boucles_fermees(ph);
            // Every vertex on face i: the face's surface through its nearest point.
            const surface& s = static_cast<FACE*>(faces[i])->geometry()->equation();
            for (int k = 0; k < ph.lvert.n; ++k) {
                const position p(ph.lvert.p[k].x, ph.lvert.p[k].y, ph.lvert.p[k].z);
                // A point on the surface comes back to itself when its parameters are evaluated
                // again. This tests the underlying surface, not the limits of the face on it.
                EXPECT_LT(distance(s.eval_position(s.param(p)), p), 1e-6);
            }
            // Chords lie inside a convex face: the area is at most the face's, and short of it
            // by no more than the tolerance allows.
            const double a = aire_ph(ph);
            // The small relative margin is for rounding: a flat face is covered exactly, so its
            // two areas may differ in the last digits in either direction.
            EXPECT_LE(a, aires[i] * (1 + 1e-9));
            // The permitted shortfall grows with the tolerance: 4% at 0.01 for the box and
            // cylinder, 8% at 0.02 for the sphere. The cylinder's side, 4 pi or about 12.57, must
            // therefore reach about 12.06.
            EXPECT_GE(a, aires[i] * (1 - 4 * c.tol));
        }
        PHlphfree(&l);
    }
}

TEST_F(Facettes, AFaceInParametersGivesTheSurfacesOwnParametersOfTheSameVertices)
{
    BODY* b = garde(cylindre(1, 2));
    ENTITY_LIST faces;
    api_get_faces(b, faces);
    for (int i = 0; i < faces.count(); ++i) {
        FACE* f = static_cast<FACE*>(faces[i]);
        PH espace, params;
        PHphinit(&espace);
        PHphinit(&params);
        // The same face is faceted twice at the same tolerance, and just the first argument
        // differs: 0 gives points in space, 1 gives surface parameters. Vertex k of one result is
        // then held against vertex k of the other.
        ASSERT_EQ(facet_a_face(0, f, 0.01, &espace), 0);
        ASSERT_EQ(facet_a_face(1, f, 0.01, &params), 0);
        ASSERT_EQ(espace.lvert.n, params.lvert.n);
        const surface& s = f->geometry()->equation();
        for (int k = 0; k < params.lvert.n; ++k) {
            // Parameters are a pair, u in x and v in y, so z has to stay 0.
            EXPECT_EQ(params.lvert.p[k].z, 0);
            const position p = s.eval_position(par_pos(params.lvert.p[k].x, params.lvert.p[k].y));
            EXPECT_LT(distance(p, position(espace.lvert.p[k].x, espace.lvert.p[k].y, espace.lvert.p[k].z)), 1e-6);
        }
        PHphfree(&espace);
        PHphfree(&params);
    }
}

// The polygons of a hand-made mesh: counts of the Part's rules and areas of the polygons.
TEST_F(Facettes, PolygonsOfAnyCountAreTriangulatedInTheirOwnPlane)
{
    using Pg = std::vector<position>;
    // A polygon of m corners, m at least 3, should give m vertices, m - 2 triangles and m + (m -
    // 3) edges, the last term being the diagonals. The L has 6 corners, so 9 edges and 4
    // triangles; its outline covers 3 in x and y, and the slope z = x stretches that by the square
    // root of 2. Two vertices keep their 2 edges but make no triangle.
    struct {
        const char* nom;
        std::vector<Pg> polygones;
        int sommets, aretes, faces;
        double aire;
    } const cas[] = {
        {"triangle", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, 3, 3, 1, 0.5},
        {"two vertices", {{{0, 0, 0}, {1, 0, 0}}}, 2, 2, 0, 0},
        // Upright: in the model's x and y it has no area at all.
        {"upright square", {{{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}}, 4, 5, 2, 1},
        {"L in a sloping plane",
         {{{0, 0, 0}, {2, 0, 2}, {2, 1, 2}, {1, 1, 1}, {1, 2, 1}, {0, 2, 0}}},
         6,
         9,
         4,
         3 * std::sqrt(2.0)},
        {"square then triangle",
         {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{5, 0, 0}, {6, 0, 0}, {5, 0, 1}}},
         7,
         8,
         3,
         1.5},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        POLYGON_POINT_MESH mesh(c.polygones);
        PH ph;
        ASSERT_EQ(acis_facets_ph(0, nullptr, &mesh, nullptr, nullptr, &ph), 0);
        EXPECT_EQ(ph.lvert.n, c.sommets);
        EXPECT_EQ(ph.ledge.n, c.aretes);
        EXPECT_EQ(ph.nface, c.faces);
        EXPECT_NEAR(aire_ph(ph), c.aire, 1e-9);
        boucles_fermees(ph);
        // The polygon's own edges come first, each from its vertex's predecessor.
        int b = 0, e = 0;
        for (const Pg& p : c.polygones) {
            const int m = int(p.size());
            for (int i = 0; i < m; ++i) {
                // Adding m before the modulo keeps the index from going negative at i = 0: in a
                // triangle starting at vertex 0, edge 0 runs from vertex 2 to vertex 0.
                EXPECT_EQ(ph.ledge.e[e + i].iv1, b + (i + m - 1) % m);
                EXPECT_EQ(ph.ledge.e[e + i].iv2, b + i);
            }
            b += m;
            // Skips the polygon's diagonals as well as its sides. After the square, e is 4 + 1 =
            // 5, where the triangle's edges begin; with three corners or fewer there is no
            // diagonal to skip.
            e += m + (m > 3 ? m - 3 : 0);
        }
        PHphfree(&ph);
    }
}

// A flat patch of 2 x 3 at z = 1.
CARREAU patch_plat()
{
    CARREAU c;
    init_carreau(&c);
    c.cas = 1, c.rat = 0, c.nbpu = 2, c.nbpv = 2;
    alloue_adpts_car(2, 2, 0, &c.adrpts);
    // Four corner points of three coordinates each, x changing first: (0,0,1), (2,0,1), (0,3,1),
    // (2,3,1). The array allocated just above belongs to the patch, so whoever calls this ends
    // with libere_carreau.
    const double p[12] = {0, 0, 1, 2, 0, 1, 0, 3, 1, 2, 3, 1};
    std::copy(p, p + 12, c.adrpts);
    for (int d = 0; d < 3; ++d) c.mincar[d] = -100, c.maxcar[d] = 100;
    return c;
}

TEST_F(Facettes, APatchIsFacetedThroughItsBodyAndWrittenOnlyUnderTheDebugWord)
{
    CARREAU c = patch_plat();
    char garde_debug[80];
    // The debug word is global and the loop overwrites it, so it is saved here and put back at the
    // end for the tests that follow.
    std::memcpy(garde_debug, debug_general, sizeof garde_debug);
    for (const char* mot : {"", "ACIS"}) {
        SCOPED_TRACE(mot);
        // Removes what an earlier pass or run left behind; otherwise the file's presence would not
        // show that this pass wrote it.
        std::remove("acisbody.sat");
        std::snprintf(debug_general, sizeof debug_general, "%s", mot);
        LPH l;
        ASSERT_EQ(get_acis_facets(&c, 0.01, &l), 0);
        ASSERT_EQ(l.n, 1);
        EXPECT_NEAR(aire_ph(l.ph[0]), 6, 1e-9);
        for (int k = 0; k < l.ph[0].lvert.n; ++k) EXPECT_NEAR(l.ph[0].lvert.p[k].z, 1, 1e-9);
        PHlphfree(&l);
        struct stat st;
        const bool ecrit = stat("acisbody.sat", &st) == 0;
        EXPECT_EQ(ecrit, mot[0] != 0);
        if (ecrit) {
            FILE* f = std::fopen("acisbody.sat", "r");
            char tete[256] = {};
            ASSERT_NE(f, nullptr);
            // At most 255 bytes go into a zeroed buffer of 256, so the text stays terminated for
            // strstr.
            std::fread(tete, 1, 255, f);
            std::fclose(f);
            EXPECT_NE(std::strstr(tete, "body"), nullptr);
        }
    }
    std::memcpy(debug_general, garde_debug, sizeof garde_debug);
    std::remove("acisbody.sat");
    libere_carreau(c);
}

TEST_F(Facettes, AFailedKitStepGivesOneAndLeavesNoMeshOrBody)
{
    BODY* b = garde(boite(1, 1, 1));
    for (const char* appel : {"api_facet_body", "api_get_face_facets", "api_create_refinement",
                              "api_set_body_refinement"}) {
        SCOPED_TRACE(appel);
        LPH l;
        // Arms a failure of the named kit function at its first call. The empty name with 0
        // disarms it again before anything else runs, so that the failure cannot leak into the
        // next case.
        kit_test_fail_call(appel, 1);
        EXPECT_EQ(facet_a_body(0, b, 0.01, &l), 1);
        kit_test_fail_call("", 0);
        PHlphfree(&l);
    }
    ENTITY_LIST faces;
    api_get_faces(b, faces);
    for (const char* appel : {"api_facet_face", "api_set_face_vertex_template", "api_get_face_facets"}) {
        SCOPED_TRACE(appel);
        PH ph;
        // Initialised before the call so that PHphfree has a valid polyhedron to release whichever
        // step fails.
        PHphinit(&ph);
        kit_test_fail_call(appel, 1);
        EXPECT_EQ(facet_a_face(0, static_cast<FACE*>(faces[0]), 0.01, &ph), 1);
        kit_test_fail_call("", 0);
        PHphfree(&ph);
    }
    CARREAU c = patch_plat();
    LPH l;
    PHlphinit(&l);
    kit_test_fail_call("api_facet_body", 1);
    EXPECT_EQ(get_acis_facets(&c, 0.01, &l), 1);
    kit_test_fail_call("", 0);
    PHlphfree(&l);
    libere_carreau(c);
}

// --- shading polygons ------------------------------------------------------------------------

struct Ombrage {
    // The starting values are ones no test expects from a successful call, so an output still at
    // -7 shows that the function returned without writing it.
    int r = 99, nbg = -7, nbfg = -7, nbfn = -7;
    int *npg = nullptr, *npn = nullptr;
    double *pol = nullptr, *nor = nullptr;
    void libere()
    {
        // freeC is told the size of each block, so the counts must still be those the call
        // returned. npg and npn hold one entry per polygon, while nbfg and nbfn count doubles, not
        // vertices.
        if (npg) freeC(npg, unsigned(nbg) * sizeof(int));
        if (npn) freeC(npn, unsigned(nbg) * sizeof(int));
        if (pol) freeC(pol, unsigned(nbfg) * sizeof(double));
        if (nor) freeC(nor, unsigned(nbfn) * sizeof(double));
        // Cleared so that a second call does nothing.
        npg = npn = nullptr;
        pol = nor = nullptr;
    }
    V3 point(int k) const { return {pol[3 * k], pol[3 * k + 1], pol[3 * k + 2]}; }
    V3 normale(int k) const { return {nor[3 * k], nor[3 * k + 1], nor[3 * k + 2]}; }
};

// The result is returned by value with bare pointers. The caller owns the arrays and must call
// libere on one copy only.
Ombrage ombrage(int elt, double tol, int mode)
{
    Ombrage o;
    o.r = decompose_objet_acis_poly(elt, tol, mode, &o.nbg, &o.nbfg, &o.nbfn, &o.npg, &o.npn, &o.pol, &o.nor);
    return o;
}

TEST_F(Facettes, ShadingNormalsGoWhereTheModeWantsThemAndPointOut)
{
    const int cube = solide(150, boite(2, 2, 2));
    const int cyl = solide(161, cylindre(1, 2));
    for (int mode : {0, 1})
        for (int elt : {cube, cyl}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + (elt == cube ? " box" : " cylinder"));
            Ombrage o = ombrage(elt, 0.01, mode);
            ASSERT_EQ(o.r, 0);
            // Vertices and normals need separate counters: a polygon without normals moves v
            // forward but leaves n where it is.
            int v = 0, n = 0, avec = 0;
            for (int g = 0; g < o.nbg; ++g) {
                ASSERT_TRUE(o.npn[g] == 0 || o.npn[g] == o.npg[g]);
                // A polygon of the cylinder's side: not all its vertices on one of the caps.
                bool bas = true, haut = true;
                for (int k = 0; k < o.npg[g]; ++k) {
                    const V3 p = o.point(v + k);
                    // Both flags start true and survive only if each vertex lies on that cap. A
                    // side polygon has vertices at different heights and so loses both.
                    bas &= std::fabs(p[2]) < 1e-9;
                    haut &= std::fabs(p[2] - 2) < 1e-9;
                }
                const bool cote = elt == cyl && !bas && !haut;
                // Mode 1 wants a normal at each vertex of any polygon. Mode 0 wants them just on
                // the curved side, so flat polygons must report 0.
                EXPECT_EQ(o.npn[g], mode == 1 || cote ? o.npg[g] : 0);
                for (int k = 0; k < o.npn[g]; ++k) {
                    const V3 nn = o.normale(n + k), p = o.point(v + k);
                    EXPECT_NEAR(norme(nn), 1, 1e-9);
                    // Out of the body: away from the centre, or from the axis on the side.
                    const V3 c = elt == cube ? V3{1, 1, 1} : V3{0, 0, cote ? p[2] : 1};
                    const V3 d = moins(p, c);
                    // The normal must lie within 60 degrees of the outward direction. The tightest
                    // case is a cube corner: from the centre d is (1,1,1), the product with a face
                    // normal is 1, and half of d's length is 0.87.
                    EXPECT_GT(nn[0] * d[0] + nn[1] * d[1] + nn[2] * d[2], 0.5 * norme(d) - 1e-9);
                }
                avec += o.npn[g] > 0;
                v += o.npg[g];
                n += o.npn[g];
            }
            EXPECT_EQ(3 * v, o.nbfg);
            EXPECT_EQ(3 * n, o.nbfn);
            // With no normals at all, no array is handed over, so the pointer keeps its null.
            if (elt == cube && mode == 0) {
                EXPECT_EQ(o.nor, nullptr);
            }
            if (elt == cyl) {
                // Makes sure the cylinder really had polygons with normals; without one, the
                // direction checks above would pass by never running.
                EXPECT_GT(avec, 0);
            }
            o.libere();
        }
}

TEST_F(Facettes, ASheetInOnePlaneIsShadedOnBothSides)
{
    const TopoDS_Shape f = BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp::DZ()), 0, 3, 0, 2).Face();
    const int n = solide(156, kit::make_registered_body(f));
    Ombrage o = ombrage(n, 0.01, 1);
    ASSERT_EQ(o.r, 0);
    ASSERT_EQ(o.nbg % 2, 0);
    double aire[2] = {0, 0};
    int v = 0;
    for (int g = 0; g < o.nbg; ++g) {
        // The first half of the polygons shades the side facing +z, the second half the side
        // facing -z.
        const int moitie = g < o.nbg / 2 ? 0 : 1;
        const double sens = moitie == 0 ? 1 : -1;
        ASSERT_GE(o.npg[g], 3);
        const V3 nn = vect(moins(o.point(v + 1), o.point(v)), moins(o.point(v + 2), o.point(v)));
        // The polygon turns about its normals: counter-clockwise seen from the side shaded.
        EXPECT_GT(nn[2] * sens, 0);
        // Normals can be indexed with the vertex counter here because mode 1 gives one to each
        // vertex.
        for (int k = 0; k < o.npg[g]; ++k) EXPECT_NEAR(o.normale(v + k)[2], sens, 1e-9);
        // Cuts the polygon into a fan from its first vertex: four corners give two triangles, at k
        // = 1 and k = 2. Each side must add up to 3 x 2 = 6.
        for (int k = 1; k + 1 < o.npg[g]; ++k) aire[moitie] += aire_triangle(o.point(v), o.point(v + k), o.point(v + k + 1));
        v += o.npg[g];
    }
    EXPECT_NEAR(aire[0], 6, 1e-9);
    EXPECT_NEAR(aire[1], 6, 1e-9);
    o.libere();
    // The element must still have its body once the decomposition is done.
    EXPECT_EQ(corps(n) != nullptr, true);
}

// Outside display mode the faceter's tolerance follows the body's size, not the argument.
TEST_F(Facettes, OutsideDisplayModeTheToleranceFollowsTheBodysSize)
{
    const int petit = solide(161, cylindre(1, 2));
    const int grand = solide(161, cylindre(2, 4));
    // In mode 0 the small cylinder is faceted with 0.001 and with 5.0, which must give identical
    // points; the large one shows how the result scales.
    Ombrage a = ombrage(petit, 0.001, 0), b = ombrage(petit, 5.0, 0), c = ombrage(grand, 0.001, 0);
    ASSERT_EQ(a.r, 0);
    ASSERT_EQ(b.r, 0);
    ASSERT_EQ(c.r, 0);
    // Has to stop the test if it fails, because std::equal reads a.nbfg doubles from b.pol.
    ASSERT_EQ(a.nbfg, b.nbfg);
    EXPECT_TRUE(std::equal(a.pol, a.pol + a.nbfg, b.pol));
    // Twice the size at twice the tolerance: the same distinct vertices, twice as far.
    auto tries = [](const Ombrage& o, double k) {
        std::vector<V3> v;
        for (int i = 0; i < o.nbfg / 3; ++i) v.push_back({std::round(k * o.pol[3 * i] * 1e6), std::round(k * o.pol[3 * i + 1] * 1e6), std::round(k * o.pol[3 * i + 2] * 1e6)});
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    };
    EXPECT_EQ(tries(a, 2), tries(c, 1));
    // In display mode the argument decides.
    Ombrage fin = ombrage(petit, 0.001, 1), gros = ombrage(petit, 0.1, 1);
    EXPECT_GT(fin.nbg, gros.nbg);
    // Goes through pointers so that the originals are cleared, not copies of them.
    for (Ombrage* o : {&a, &b, &c, &fin, &gros}) o->libere();
}

TEST_F(Facettes, EveryShadingFailureGivesItsCodeAndHandsOverWhatItHolds)
{
    const int n = solide(150, boite(1, 1, 1));
    const int sans = solide(150, nullptr);
    Ombrage o = ombrage(sans, 0.01, 1);
    EXPECT_EQ(o.r, -1);
    EXPECT_EQ(o.nbg, -7);
    EXPECT_EQ(o.npg, nullptr);
    // rang says which call of the function fails. A rank above 1 lets earlier calls succeed, so
    // the failure falls after some work has been done.
    const struct {
        const char* appel;
        int rang, code;
    } cas[] = {
        {"api_copy_body", 1, -1},
        {"api_create_refinement", 2, -2},
        {"api_facet_body", 1, -2},
        {"api_get_face_facets", 3, -2},
        {"api_get_faces", 2, -2},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.appel);
        kit_test_fail_call(c.appel, c.rang);
        Ombrage e = ombrage(n, 0.01, 1);
        kit_test_fail_call("", 0);
        EXPECT_EQ(e.r, c.code);
        // A failed copy comes before any output is written, so the counts keep their starting
        // values and there is nothing to free.
        if (c.code == -1) {
            EXPECT_EQ(e.nbg, -7);
            continue;
        }
        int v = 0;
        for (int g = 0; g < e.nbg; ++g) v += e.npg[g];
        // After a later failure the counts must describe what was handed over, since libere passes
        // them on as sizes. A count left at -7 would fail here too.
        EXPECT_EQ(3 * v, e.nbfg);
        e.libere();
    }
    // The element's body is the one it had, untouched.
    EXPECT_NEAR(aitest::volume(corps(n)), 1, 1e-9);
}

// --- polyhedron arrays -----------------------------------------------------------------------

struct Tableaux {
    int r = 99, nv = -7, ne = -7, nf = -7;
    double* v = nullptr;
    int *e = nullptr, *f = nullptr;
    void libere()
    {
        // Sizes follow the layout: three doubles per vertex, two ints per edge, three ints per
        // face. The counts are of items, unlike nbfg and nbfn in Ombrage.
        if (v) freeC(v, unsigned(nv) * 3 * sizeof(double));
        if (e) freeC(e, unsigned(ne) * 2 * sizeof(int));
        if (f) freeC(f, unsigned(nf) * 3 * sizeof(int));
        v = nullptr, e = f = nullptr;
    }
    // pos is an offset into v, already multiplied by 3, not a vertex number.
    V3 sommet(int pos) const { return {v[pos], v[pos + 1], v[pos + 2]}; }
    // The corners of face k in the order of its edges.
    std::array<V3, 3> coins(int k) const
    {
        // Face entries are offsets into e, and edges carry no direction, so the corners come from
        // the vertex the first two edges share. With a = {0,3} and b = {3,6}, the shared end is 3,
        // the first corner 0 and the third 6. The third edge adds nothing new.
        const int* a = e + f[3 * k];
        const int* b = e + f[3 * k + 1];
        const int troisieme = (b[0] == a[0] || b[0] == a[1]) ? b[1] : b[0];
        const int premier = (a[1] == b[0] || a[1] == b[1]) ? a[0] : a[1];
        const int second = premier == a[0] ? a[1] : a[0];
        return {sommet(premier), sommet(second), sommet(troisieme)};
    }
};

Tableaux tableaux(int elt, double tol, int plan)
{
    Tableaux t;
    t.r = polyedrisation_objet_acis(elt, tol, plan, &t.nv, &t.v, &t.ne, &t.e, &t.nf, &t.f);
    return t;
}

TEST_F(Facettes, PolyhedronArraysOfASquareAndOfACube)
{
    const TopoDS_Shape carre = BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp::DZ()), 0, 1, 0, 1).Face();
    const int s = solide(156, kit::make_registered_body(carre));
    Tableaux t = tableaux(s, 0.01, 1);
    ASSERT_EQ(t.r, 0);
    EXPECT_EQ(t.nv, 4);
    EXPECT_EQ(t.ne, 5);
    EXPECT_EQ(t.nf, 2);
    t.libere();

    const int c = solide(150, boite(1, 1, 1));
    t = tableaux(c, 0.01, 1);
    ASSERT_EQ(t.r, 0);
    // Six times the square's figures, 4 vertices, 5 edges with the diagonal and 2 triangles:
    // nothing is shared between faces.
    EXPECT_EQ(t.nv, 24);
    EXPECT_EQ(t.ne, 30);
    EXPECT_EQ(t.nf, 12);
    // Each face's block of four vertices holds the ends of its own edges only.
    for (int k = 0; k < t.nf; ++k) {
        const int bloc = k / 2;
        for (int j = 0; j < 3; ++j) {
            const int* a = t.e + t.f[3 * k + j];
            // Dividing by 3 turns the offset into a vertex number, and by 4 into a block. Triangle
            // 5 belongs to block 2, whose vertices 8 to 11 sit at offsets 24 to 35. Edges work
            // alike with 2 ints each and 5 per block: offsets 20 to 29.
            EXPECT_EQ(a[0] / 3 / 4, bloc);
            EXPECT_EQ(a[1] / 3 / 4, bloc);
            EXPECT_EQ((t.f[3 * k + j] / 2) / 5, bloc);
        }
    }
    double aire = 0;
    for (int k = 0; k < t.nf; ++k) {
        const auto q = t.coins(k);
        aire += aire_triangle(q[0], q[1], q[2]);
    }
    EXPECT_NEAR(aire, 6, 1e-9);
    t.libere();
}

TEST_F(Facettes, PolyhedronArraysCoverTheFacesWithinTheToleranceInTheTargetPlane)
{
    aitest::plan_2_tourne();
    BODY* b = cylindre(1, 2);
    const double aire_totale = [&] {
        double a = 0;
        for (double x : aires_kernel(b)) a += x;
        return a;
    }();
    const int sur1 = solide(161, b);
    BODY* b2 = nullptr;
    // The second element gets its own copy, so the two elements do not share one body.
    api_copy_body(b, b2);
    const int sur2 = solide(161, b2);
    e_plan(2, sur2);
    for (int elt : {sur1, sur2}) {
        SCOPED_TRACE(elt);
        Tableaux t = tableaux(elt, 0.01, 1);
        ASSERT_EQ(t.r, 0);
        double aire = 0;
        for (int k = 0; k < t.nf; ++k) {
            const auto q = t.coins(k);
            aire += aire_triangle(q[0], q[1], q[2]);
        }
        EXPECT_LE(aire, aire_totale * (1 + 1e-9));
        // Allows the same 4% as the single faces at this tolerance. The whole cylinder measures 6
        // pi, about 18.85, so at least about 18.10 must be covered.
        EXPECT_GE(aire, aire_totale * (1 - 0.04));
        // Every vertex on the cylinder seen in plane 1: plane 2 coordinates brought by the
        // piece's own frame change.
        for (int i = 0; i < t.nv; ++i) {
            double p[3] = {t.v[3 * i], t.v[3 * i + 1], t.v[3 * i + 2]};
            if (elt == sur2) {
                calcule_repere_3d(2, 1);
                proj_3d(1, p);
            }
            const double r = std::hypot(p[0], p[1]);
            // A vertex passes either on the side, at distance 1 from the axis, or on a cap, no
            // farther than 1 and at height 0 or 2. So (0.5,0,2) is accepted and (0.5,0,1) is not.
            EXPECT_TRUE(std::fabs(r - 1) < 1e-6 || (r < 1 + 1e-6 && (std::fabs(p[2]) < 1e-6 || std::fabs(p[2] - 2) < 1e-6)))
                << p[0] << " " << p[1] << " " << p[2];
        }
        t.libere();
    }
}

TEST_F(Facettes, PolyhedronArrayFailuresGiveTheirCodes)
{
    const int sans = solide(150, nullptr);
    Tableaux t = tableaux(sans, 0.01, 1);
    EXPECT_EQ(t.r, -1);
    EXPECT_EQ(t.nv, -7);
    const int n = solide(150, boite(1, 1, 1));
    kit_test_fail_call("api_copy_body", 1);
    t = tableaux(n, 0.01, 1);
    kit_test_fail_call("", 0);
    // A failed copy gives 1 here, while the shading call gives -1 for the same failure; -1 from
    // this function means the element has no body.
    EXPECT_EQ(t.r, 1);
    EXPECT_EQ(t.nv, -7);
    // The third face fails: the two before it stay.
    kit_test_fail_call("api_facet_face", 3);
    t = tableaux(n, 0.01, 1);
    kit_test_fail_call("", 0);
    EXPECT_EQ(t.r, -2);
    // Two finished faces of the cube leave 2 x 4 = 8 vertices and 2 x 2 = 4 triangles, and these
    // arrays are still the caller's to free.
    EXPECT_EQ(t.nv, 8);
    EXPECT_EQ(t.nf, 4);
    t.libere();
    // The failures must leave the element's own body whole: the unit cube still has volume 1.
    EXPECT_NEAR(aitest::volume(corps(n)), 1, 1e-9);
}

}  // namespace
