// Blocks and openings as rendering primitives on a real database: a table of walls (plain,
// pierced in the middle, at the bottom edge, twice, with a sloped top, with a varying
// thickness, randomly placed) read back from the kit against the walls' own geometry: surface
// area less the holes, every triangle on the pierced solid's surface, every hole open to a ray
// cast by Embree; refused openings; culling and sections; the edge-on test; the visible pieces
// of box edges against the line test of the sections; memory failing half way; the unlit image
// against Embree called directly.
#include "lw_ecran.h"
#include "lw_mur.h"

#include "lw_blo.h"
#include "lw_rnd.h"

#include "ba_alloc_test.h"
#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_dra.h"
#include "ba_eta.h"
#include "ba_fen.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_pce.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "ge_blo_mat.h"
#include "ge_rch.h"
#include "tk_typ.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using lwtest::DisplayDriver;
using namespace lwtest::geo;

// What the kit holds of a primitive.
struct Prim {
    LiPrimitive p;
    std::vector<V3> v;
    std::vector<uint32_t> t;
};

std::vector<Prim> primitives(LiReference l)
{
    std::vector<Prim> r;
    if (!l)
        return r;
    LiReference e = l;
    do {
        Prim q{LiPrimitiveReferenceGetPrimitive(e), {}, {}};
        const int n = rkit_primitive_vertices(q.p, nullptr, 0);
        std::vector<double> x(size_t(3 * std::max(n, 0)));
        rkit_primitive_vertices(q.p, x.data(), n);
        for (int k = 0; k < n; k++)
            q.v.push_back(pt(x.data(), k));
        const int nt = rkit_primitive_triangles(q.p, nullptr, 0);
        q.t.resize(size_t(3 * std::max(nt, 0)));
        rkit_primitive_triangles(q.p, q.t.data(), nt);
        r.push_back(std::move(q));
        e = LiPrimitiveReferenceGetNext(e);
    } while (e && e != l);
    return r;
}

// The outward plane of a face (four corners) of a hexahedron whose centre is m.
struct Plan {
    V3 n;
    double d;
    double dist(const V3& p) const { return dot(n, p) - d; }
};
Plan plan_de(const V3& a, const V3& b, const V3& c, const V3& d, const V3& m)
{
    V3 n = add(cross(sub(b, a), sub(c, a)), cross(sub(c, a), sub(d, a)));
    n = mul(n, 1 / len(n));
    Plan p{n, dot(n, a)};
    if (p.dist(m) > 0)
        p = Plan{mul(n, -1), -p.d};
    return p;
}

V3 centre(const Coins& c)
{
    V3 m{0, 0, 0};
    for (int k = 0; k < 8; k++)
        m = add(m, mul(pt(c.data(), k), 1.0 / 8));
    return m;
}

// The six faces of a hexahedron by corners, the four sides of an opening.
const int FACES[6][4] = {{3, 2, 6, 7}, {1, 0, 4, 5}, {0, 3, 7, 4}, {2, 1, 5, 6}, {2, 3, 0, 1}, {7, 6, 5, 4}};
std::array<int, 4> cote(int k) { return {k, (k + 1) % 4, (k + 1) % 4 + 4, k + 4}; }

// The surface of the wall pierced by its openings: its area, and whether a point lies on it.
struct Surface {
    Coins bloc;
    std::vector<Coins> trous;
    std::vector<Plan> faces;
    std::vector<std::array<Plan, 4>> cotes;
    double eps;

    Surface(const Coins& b, const std::vector<Coins>& t) : bloc(b), trous(t)
    {
        const V3 m = centre(b);
        for (const auto& f : FACES)
            faces.push_back(plan_de(pt(b.data(), f[0]), pt(b.data(), f[1]), pt(b.data(), f[2]), pt(b.data(), f[3]), m));
        for (const Coins& o : t) {
            std::array<Plan, 4> s;
            const V3 mo = centre(o);
            for (int k = 0; k < 4; k++) {
                const auto c = cote(k);
                s[size_t(k)] = plan_de(pt(o.data(), c[0]), pt(o.data(), c[1]), pt(o.data(), c[2]), pt(o.data(), c[3]), mo);
            }
            cotes.push_back(s);
        }
        eps = 1e-7 * len(sub(pt(b.data(), 0), pt(b.data(), 6)));
    }
    bool dans_bloc(const V3& p) const
    {
        for (const Plan& f : faces)
            if (f.dist(p) > eps)
                return false;
        return true;
    }
    bool dans_trou(size_t i, const V3& p, double marge) const
    {
        for (const Plan& s : cotes[i])
            if (s.dist(p) > -marge)
                return false;
        return true;
    }
    bool sur(const V3& p) const
    {
        if (!dans_bloc(p))
            return false;
        bool face = false;
        for (const Plan& f : faces)
            face = face || std::fabs(f.dist(p)) < eps;
        if (face) {
            for (size_t i = 0; i < trous.size(); i++)
                if (dans_trou(i, p, eps))
                    return false;
            return true;
        }
        // A reveal: on a side of an opening, within its other sides.
        for (size_t i = 0; i < trous.size(); i++)
            for (int k = 0; k < 4; k++) {
                if (std::fabs(cotes[i][size_t(k)].dist(p)) >= eps)
                    continue;
                bool dedans = true;
                for (int j = 0; j < 4; j++)
                    dedans = dedans && (j == k || cotes[i][size_t(j)].dist(p) < eps);
                if (dedans)
                    return true;
            }
        return false;
    }
    double aire() const
    {
        const double* b = bloc.data();
        double a = 0;
        for (const auto& f : FACES)
            a += aire4(pt(b, f[0]), pt(b, f[1]), pt(b, f[2]), pt(b, f[3]));
        for (const Coins& o : trous) {
            const double* q = o.data();
            a -= aire4(pt(q, 0), pt(q, 1), pt(q, 2), pt(q, 3)) + aire4(pt(q, 4), pt(q, 5), pt(q, 6), pt(q, 7));
            for (int k = 0; k < 4; k++) {
                const auto c = cote(k);
                const double s = aire4(pt(q, c[0]), pt(q, c[1]), pt(q, c[2]), pt(q, c[3]));
                // A side lying in a face of the wall takes that much off the face.
                bool dans_face = false;
                for (const Plan& f : faces) {
                    bool tous = true;
                    for (int j : c)
                        tous = tous && std::fabs(f.dist(pt(q, j))) < eps;
                    dans_face = dans_face || tous;
                }
                a += dans_face ? -s : s;
            }
        }
        return a;
    }
};

// An Embree scene of the primitives' triangles, called directly.
struct Rayons {
    RTCDevice dev = rtcNewDevice(nullptr);
    RTCScene scene = rtcNewScene(dev);
    explicit Rayons(const std::vector<Prim>& ps)
    {
        std::vector<float> v;
        std::vector<uint32_t> t;
        for (const Prim& p : ps) {
            const uint32_t base = uint32_t(v.size() / 3);
            for (const V3& x : p.v)
                v.insert(v.end(), {float(x[0]), float(x[1]), float(x[2])});
            for (uint32_t i : p.t)
                t.push_back(base + i);
        }
        RTCGeometry g = rtcNewGeometry(dev, RTC_GEOMETRY_TYPE_TRIANGLE);
        std::memcpy(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 12, v.size() / 3), v.data(),
                    v.size() * 4);
        std::memcpy(rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 12, t.size() / 3), t.data(),
                    t.size() * 4);
        rtcCommitGeometry(g);
        rtcAttachGeometry(scene, g);
        rtcReleaseGeometry(g);
        rtcCommitScene(scene);
    }
    ~Rayons()
    {
        rtcReleaseScene(scene);
        rtcReleaseDevice(dev);
    }
    bool touche(const V3& o, const V3& d) const
    {
        RTCIntersectContext ctx;
        rtcInitIntersectContext(&ctx);
        RTCRayHit rh{};
        rh.ray.org_x = float(o[0]), rh.ray.org_y = float(o[1]), rh.ray.org_z = float(o[2]);
        rh.ray.dir_x = float(d[0]), rh.ray.dir_y = float(d[1]), rh.ray.dir_z = float(d[2]);
        rh.ray.tnear = 0, rh.ray.tfar = std::numeric_limits<float>::infinity();
        rh.ray.mask = ~0u;
        rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
        rtcIntersect1(scene, &ctx, &rh);
        return rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
    }
};

// The outward side of a polygon's vertices (Newell normal).
V3 normale(const std::vector<V3>& v, size_t de, size_t n)
{
    V3 s{0, 0, 0};
    for (size_t k = 0; k < n; k++) {
        const V3& a = v[de + k];
        const V3& b = v[de + (k + 1) % n];
        s = add(s, {(a[1] - b[1]) * (a[2] + b[2]), (a[2] - b[2]) * (a[0] + b[0]), (a[0] - b[0]) * (a[1] + b[1])});
    }
    return s;
}

class BlockPrimitives : public DisplayDriver {
protected:
    void SetUp() override
    {
        DisplayDriver::SetUp();
        if (HasFatalFailure())
            return;
        initialise_globales_bdd(dir_.c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        reinit_tout_etat();
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        tolc_bdd_uni_gen[indice_passerelle_bdd()] = tolC;
        fenetre_des_blocs();
        while (dernier_elt() < 11)
            ASSERT_GE(aj_bdd_elt(), 0);
    }
    // Rendering palette entries for the ground colours.
    void before_application() override { grx_affecte_max_couleur_rendu(16); }
    void TearDown() override
    {
        desalloue_ouvertures();
        passerelle_bdd(0);
        // A piece emptied during the test opened the display cache: it goes before the tables.
        ferme_bdd_dra();
        ferme_bdd();
        DisplayDriver::TearDown();
    }
    // A block and its openings, the openings' table rebuilt.
    static int mur(const Coins& b, const std::vector<Coins>& trous)
    {
        const int n = element(200, b);
        EXPECT_GE(n, 0);
        for (const Coins& t : trous) {
            const int o = element(201, t);
            EXPECT_GE(o, 0);
            EXPECT_TRUE(cre_his(o) && all_tri_his(1, o));
            TRIPLET tr;
            init_triplet(&tr);
            tr.p0 = n;
            e_tri_his(0, tr, o);
        }
        creation_liste_ouvertures();
        return n;
    }
    static int convertit(int n, LiReference* l, int8_t dep = 0, int8_t coupe = 0, V3 dir = {0, 0, 0})
    {
        return transf_blocs_lwk(n, -1, l, 1, 0, dep, coupe, dir.data());
    }
};

struct Cas {
    const char* quoi;
    Mur m;
    std::vector<std::array<double, 4>> trous;  // x0, x1, z0, z1
    size_t quads, mailles;                     // polygons, meshes
    int boucles;                               // loops of each mesh
    size_t exterieur;                          // vertices of the outer loop
};

}  // namespace

// Each wall of the table against its own geometry, in its own frame and at random places.
TEST_F(BlockPrimitives, WallsAgainstTheirGeometry)
{
    const V3 o0{0, 0, 0};
    const Cas table[] = {
        {"plain box", {4000, 200, 200, 2500, 2500, 0, o0}, {}, 6, 0, 0, 0},
        {"one centred opening", {4000, 200, 200, 2500, 2500, 0, o0}, {{1500, 2500, 900, 2100}}, 8, 2, 2, 4},
        {"opening at the bottom edge", {4000, 200, 200, 2500, 2500, 0, o0}, {{1000, 1900, 0, 2100}}, 8, 2, 1, 8},
        {"two openings", {4000, 200, 200, 2500, 2500, 0, o0}, {{500, 1400, 0, 2100}, {2200, 3400, 900, 2000}}, 12, 2, 2,
         8},
        {"sloped top", {4000, 200, 200, 2500, 3300, 0, o0}, {{1500, 2500, 900, 2100}}, 8, 2, 2, 4},
        {"varying thickness", {4000, 200, 350, 2500, 2500, 0, o0}, {{1500, 2500, 900, 2100}}, 8, 2, 2, 4},
    };
    std::mt19937 alea(1207);
    std::uniform_real_distribution<double> u(-1, 1);
    for (const Cas& c0 : table)
        for (int tour = 0; tour < 4; tour++) {
            Cas c = c0;
            if (tour > 0) {
                c.m.angle = 3.2 * u(alea);
                c.m.o = {5000 * u(alea), 5000 * u(alea), 500 * u(alea)};
            }
            const std::string quoi = std::string(c.quoi) + " #" + std::to_string(tour);
            std::vector<Coins> trous;
            for (const auto& t : c.trous)
                trous.push_back(c.m.ouverture(t[0], t[1], t[2], t[3]));
            const int n = mur(c.m.coins(), trous);
            LiReference l = 0;
            const int nb0 = nb_pol;
            ASSERT_EQ(convertit(n, &l), 0) << quoi;
            const std::vector<Prim> ps = primitives(l);
            ASSERT_EQ(ps.size(), c.quads + c.mailles) << quoi;
            EXPECT_EQ(nb_pol - nb0, int(ps.size())) << quoi;
            // The polygons are quadrilaterals, the meshes come last.
            for (size_t k = 0; k < c.quads; k++)
                EXPECT_EQ(ps[k].v.size(), 4u) << quoi << " primitive " << k;
            const Surface s(c.m.coins(), trous);
            double aire = 0;
            for (size_t k = 0; k < ps.size(); k++) {
                const Prim& p = ps[k];
                for (size_t i = 0; i + 2 < p.t.size(); i += 3) {
                    const V3 &a = p.v[p.t[i]], &b = p.v[p.t[i + 1]], &d = p.v[p.t[i + 2]];
                    const V3 ct = mul(add(add(a, b), d), 1.0 / 3);
                    // Every triangle faces out of the solid.
                    const V3 nt = cross(sub(b, a), sub(d, a));
                    aire += len(nt) / 2;
                    EXPECT_TRUE(s.sur(ct) && s.sur(a) && s.sur(b) && s.sur(d)) << quoi << " primitive " << k;
                    EXPECT_FALSE(s.dans_bloc(add(ct, mul(nt, 1e-2 / len(nt)))) &&
                                 [&] {
                                     for (size_t h = 0; h < trous.size(); h++)
                                         if (s.dans_trou(h, add(ct, mul(nt, 1e-2 / len(nt))), -1e-9))
                                             return false;
                                     return true;
                                 }())
                        << quoi << " primitive " << k << " faces inwards";
                }
            }
            EXPECT_NEAR(aire, s.aire(), 1e-9 * s.aire()) << quoi;
            if (c.quads == 6) {
                // A plain block: the faces' corners in the order of the tables.
                const Coins b = c.m.coins();
                for (int f = 0; f < 6; f++)
                    for (int k = 0; k < 4; k++)
                        EXPECT_EQ(ps[size_t(f)].v[size_t(k)], pt(b.data(), face[f][k])) << quoi;
            }
            if (c.mailles) {
                // Loops: a polygon of V vertices and H holes cuts into V + 2H - 2 triangles; the
                // front loops run round the front's outward normal, the back's round the back's.
                const Prim &av = ps[c.quads], &ar = ps[c.quads + 1];
                const size_t V = av.v.size();
                EXPECT_EQ(av.t.size() / 3, V + 2 * size_t(c.boucles - 1) - 2) << quoi;
                EXPECT_EQ(ar.t.size() / 3, V + 2 * size_t(c.boucles - 1) - 2) << quoi;
                // The front outer loop runs round the front's outward normal, the holes the
                // other way; the back positions come in the same walk order (the mesh lists
                // them reversed), each behind its front vertex across the thickness.
                const V3 nav = s.faces[0].n;
                EXPECT_GT(dot(normale(av.v, 0, c.exterieur), nav), 0) << quoi;
                EXPECT_GT(dot(normale(ar.v, 0, c.exterieur), nav), 0) << quoi;
                for (size_t d = c.exterieur; d + 4 <= V; d += 4) {
                    EXPECT_LT(dot(normale(av.v, d, 4), nav), 0) << quoi;
                    EXPECT_LT(dot(normale(ar.v, d, 4), nav), 0) << quoi;
                }
                ASSERT_EQ(ar.v.size(), V) << quoi;
                const V3 y = sub(c.m.monde(0, 1, 0), c.m.monde(0, 0, 0));
                for (size_t k = 0; k < V; k++) {
                    EXPECT_LT(std::fabs(s.faces[0].dist(av.v[k])), s.eps) << quoi;
                    EXPECT_LT(std::fabs(s.faces[1].dist(ar.v[k])), s.eps) << quoi;
                    EXPECT_LT(len(cross(sub(ar.v[k], av.v[k]), y)), 1e-6) << quoi << " vertex " << k;
                }
            }
            // Every hole is open along its axis; the wall itself is hit.
            const Rayons r(ps);
            for (const Coins& t : trous) {
                const V3 ax = cross(sub(pt(t.data(), 1), pt(t.data(), 0)), sub(pt(t.data(), 3), pt(t.data(), 0)));
                const V3 d = mul(ax, 1 / len(ax));
                const V3 m = centre(t);
                EXPECT_FALSE(r.touche(add(m, mul(d, 10000)), mul(d, -1))) << quoi;
                EXPECT_FALSE(r.touche(add(m, mul(d, -10000)), d)) << quoi;
            }
            const V3 plein = c.m.monde(3900, 0, 2400), dans = c.m.monde(3900, 100, 2400);
            EXPECT_TRUE(r.touche(add(plein, sub(plein, dans)), sub(dans, plein))) << quoi;
            LiPrimitiveReferenceDestroy(l, 1);
        }
}

// Openings that can't be cut as a box with holes give -2 and nothing.
TEST_F(BlockPrimitives, RefusedOpeningsCreateNothing)
{
    const Mur m{4000, 200, 200, 2500, 2500, 0, {0, 0, 0}};
    // An opening turned about the vertical: parallel to no face of the wall.
    Mur tourne = m;
    tourne.angle = 0.4;
    tourne.o = {1500, -300, 0};
    const Coins oblique = tourne.ouverture(0, 800, 900, 2100);
    const struct {
        const char* quoi;
        std::vector<Coins> trous;
    } table[] = {
        {"an opening parallel to no face", {oblique}},
        {"two openings not parallel", {m.ouverture(300, 1200, 0, 2100), oblique}},
    };
    for (const auto& c : table) {
        const int n = mur(m.coins(), c.trous);
        const int vivantes = rkit_live(LI_KIND_PRIMITIVE), nb0 = nb_pol;
        LiReference l = 0;
        EXPECT_EQ(convertit(n, &l), -2) << c.quoi;
        EXPECT_EQ(l, 0u) << c.quoi;
        EXPECT_EQ(rkit_live(LI_KIND_PRIMITIVE), vivantes) << c.quoi;
        EXPECT_EQ(nb_pol, nb0) << c.quoi;
    }
    // A block without corners: 1.
    const int vide = aj_bdd_elt();
    e_type(200, vide);
    e_exis(vide);
    LiReference l = 0;
    EXPECT_EQ(convertit(vide, &l), 1);
    EXPECT_EQ(l, 0u);
}

// Faces turned away from the view are not made; in a section they come reversed; openings
// out of the section's altitude band are left uncut when seen edge-on.
TEST_F(BlockPrimitives, CullingAndSections)
{
    const Mur m{4000, 200, 200, 2500, 2500, 0, {0, 0, 0}};
    const V3 devant{0.3, 1, -0.2};  // looking at the front (y = 0) from in front, a little from the left and above
    const V3 dir = mul(devant, 1 / len(devant));
    {
        const int n = mur(m.coins(), {});
        LiReference l = 0;
        ASSERT_EQ(convertit(n, &l, 1, 0, dir), 0);
        const std::vector<Prim> ps = primitives(l);
        // Front, left end (x = 0) and top face the eye.
        ASSERT_EQ(ps.size(), 3u);
        for (const Prim& p : ps)
            EXPECT_LT(dot(normale(p.v, 0, 4), dir), 0);
        LiPrimitiveReferenceDestroy(l, 1);
        ASSERT_EQ(convertit(n, &l, 1, 1, dir), 0);
        const std::vector<Prim> qs = primitives(l);
        ASSERT_EQ(qs.size(), 6u);
        int inverses = 0;
        for (size_t f = 0; f < 6; f++) {
            // Every face faces the eye; the three away come reversed, in table order.
            EXPECT_LT(dot(normale(qs[f].v, 0, 4), dir), 0) << f;
            inverses += qs[f].v[0] == pt(m.coins().data(), face[f][3]);
        }
        EXPECT_EQ(inverses, 3);
        LiPrimitiveReferenceDestroy(l, 1);
    }
    {
        // A pierced wall from the front: outer quads and reveals facing the eye, both meshes.
        const Coins t = m.ouverture(1500, 2500, 900, 2100);
        const int n = mur(m.coins(), {t});
        LiReference l = 0;
        ASSERT_EQ(convertit(n, &l, 1, 0, dir), 0);
        const std::vector<Prim> ps = primitives(l);
        // Top, left end; the reveals seen: the right one (x = 2500) and the bottom (z = 900).
        ASSERT_EQ(ps.size(), 2u + 2u + 2u);
        for (size_t k = 0; k + 2 < ps.size(); k++)
            EXPECT_LT(dot(normale(ps[k].v, 0, 4), dir), 0) << k;
        LiPrimitiveReferenceDestroy(l, 1);
    }
    {
        // A plan section looking down: the opening is seen edge-on; out of the band it is not cut.
        const Coins t = m.ouverture(1500, 2500, 900, 2100);
        const int n = mur(m.coins(), {t});
        const int o = n + 1;
        const V3 bas{0, 0, -1};
        EXPECT_EQ(lwk_test_ouverture_vue(0, o, const_cast<double*>(bas.data())), 1);
        EXPECT_EQ(lwk_test_ouverture_vue(0, o, const_cast<double*>(dir.data())), 0);
        EXPECT_EQ(lwk_test_ouverture_vue(0, aj_bdd_elt(), const_cast<double*>(dir.data())), 1);
        for (const double altitude : {1500.0, 300.0}) {
            const int ba0 = ba[1];
            const double al0 = al[1];
            rstate[RS_COUPE_ALTITUDE] = altitude;
            LiReference l = 0;
            ASSERT_EQ(convertit(n, &l, 1, 1, bas), 0);
            const std::vector<Prim> ps = primitives(l);
            // Cut: 4 outer quads less the bottom edge-on ... the ends and the reveals are edge-on
            // (dropped); the top and bottom of the wall, the head and sill, and two meshes.
            // Uncut: the plain box's top and bottom.
            EXPECT_EQ(ps.size(), altitude == 1500.0 ? 6u : 2u) << altitude;
            EXPECT_EQ(ba[1], ba0);
            EXPECT_EQ(al[1], al0);
            LiPrimitiveReferenceDestroy(l, 1);
        }
    }
}

// The visible pieces of the box edges against the line test of the sections, on random
// visible extra edges lying on the box edges.
TEST_F(BlockPrimitives, VisibleEdgePiecesAgreeWithTheLineTest)
{
    std::mt19937 alea(77);
    const Mur m{4000, 200, 200, 2500, 2500, 0, {0, 0, 0}};
    for (int tour = 0; tour < 20; tour++) {
        const int n = element(200, m.coins());
        e_plan(1, n);
        int nbp = 0, nba = 0;
        double* p0 = nullptr;
        int16_t* x0 = nullptr;
        unsigned char* b0 = nullptr;
        ASSERT_TRUE(lit_adr_liste_points_matiere_bloc(&nbp, &p0, n));
        lit_adrs_aretes_bits_matiere_bloc(&nba, &x0, &b0, n);
        freeC(b0, unsigned(nba));
        // Box edge 0 (corners 3 and 2, the front bottom) hidden but for pieces.
        const int pieces = 1 + int(alea() % 3);
        std::vector<double> cuts;
        for (int k = 0; k < 2 * pieces; k++)
            cuts.push_back(double(100 + alea() % 3800));
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        if (cuts.size() % 2)
            cuts.pop_back();
        const int nbpts = 8 + int(cuts.size());
        auto* pts = static_cast<double*>(mallocC(unsigned(nbpts) * 3 * sizeof(double)));
        std::copy(p0, p0 + 24, pts);
        for (size_t k = 0; k < cuts.size(); k++) {
            pts[24 + 3 * k] = cuts[k], pts[25 + 3 * k] = 0, pts[26 + 3 * k] = 0;
        }
        const int ne = int(cuts.size() / 2);
        auto* ex = static_cast<int16_t*>(mallocC(unsigned(std::max(1, 2 * ne)) * sizeof(int16_t)));
        std::vector<size_t> ordre(static_cast<size_t>(ne), 0);
        for (int k = 0; k < ne; k++)
            ordre[size_t(k)] = size_t(k);
        std::shuffle(ordre.begin(), ordre.end(), alea);
        for (int k = 0; k < ne; k++) {
            // Each piece listed in a random order and direction.
            const int a = 8 + 2 * int(ordre[size_t(k)]), b = a + 1;
            const bool sens = alea() % 2;
            ex[2 * k] = int16_t(sens ? a : b), ex[2 * k + 1] = int16_t(sens ? b : a);
        }
        auto* bits = static_cast<unsigned char*>(mallocC(unsigned(12 + ne)));
        std::fill(bits, bits + 12 + ne, 1);
        bits[0] = 0;
        int nbf = 0;
        unsigned char* fb = nullptr;
        lit_adr_bits_faces_matiere_bloc(&nbf, &fb, n);
        remplace_caracs_matiere_bloc(nbpts, pts, 12 + ne, bits, ne, ex, nbf, fb, n);
        e_blov(0, n);
        short seg[12];
        short** ps = nullptr;
        double** sc = nullptr;
        ASSERT_EQ(dresse_table_aretes_visible(pts, 12 + ne, nbpts, ex, bits, seg, &ps, &sc), 0);
        for (int e = 1; e < 12; e++)
            EXPECT_EQ(seg[e], 0);
        ASSERT_EQ(seg[0], 2 * ne);
        // Sorted from corner 3 along the edge: the cuts in order.
        for (int k = 0; k < seg[0]; k++)
            EXPECT_EQ(pts[3 * ps[0][k]], cuts[size_t(k)]) << tour;
        // The line test of the sections, seen from the front (x right, z up): pieces between
        // the pairs are visible, the gaps between them are not.
        const double devant[12] = {1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0};
        std::memcpy(ma[1], devant, sizeof devant);
        np[1] = 0;
        for (int k = 0; k + 1 < seg[0]; k++) {
            const double a = pts[3 * ps[0][k]], b = pts[3 * ps[0][k + 1]];
            double ligne[6] = {a + 1, 0, 0, b - 1, 0, 0};
            EXPECT_EQ(lwk_test_segment_visible(1, n, ligne), k % 2 == 0 ? 1 : 0) << tour << " piece " << k;
        }
        std::memset(ma[1], 0, sizeof ma[1]);
        ma[1][0] = ma[1][4] = ma[1][8] = 1;
        for (int e = 0; e < 12; e++) {
            freeC(ps[e], unsigned(50 * std::max(1, (seg[e] + 49) / 50)) * sizeof(short));
            freeC(sc[e], unsigned(nbpts) * sizeof(double));
        }
        freeC(ps, 12 * sizeof(short*));
        freeC(sc, 12 * sizeof(double*));
    }
}

// Memory failing at every step of a pierced wall's conversion: either the whole block, or an
// error with nothing left in the list, no primitive alive and every scratch block given back,
// also when it fails in the hole search after the outer quads were made.
TEST_F(BlockPrimitives, MemoryFailingHalfWayLeavesNothing)
{
    const Mur m{4000, 200, 200, 2500, 2500, 0, {0, 0, 0}};
    std::vector<Coins> trous;
    for (int k = 0; k < 13; k++)
        for (const double z : {300.0, 1300.0})
            trous.push_back(m.ouverture(100 + 300 * k, 250 + 300 * k, z, z + 700));
    const int n = mur(m.coins(), trous);
    LiReference l = 0;
    ASSERT_EQ(convertit(n, &l), 0);
    const size_t attendu = primitives(l).size();
    LiPrimitiveReferenceDestroy(l, 1);
    // The allocator filled; one of its large blocks filled again with small ones, given back
    // one at a time from the end so that the room grows 64 bytes a step.
    std::vector<std::pair<void*, unsigned>> pris;
    testing::internal::CaptureStdout();
    for (unsigned t = 1u << 16; t >= 8; t /= 2)
        for (void* p; (p = mallocC(t));)
            pris.push_back({p, t});
    const auto grand = std::find_if(pris.begin(), pris.end(), [](const auto& b) { return b.second == 1u << 16; });
    ASSERT_NE(grand, pris.end());
    freeC(grand->first, grand->second);
    pris.erase(grand);
    std::vector<std::pair<void*, unsigned>> petits;
    for (void* p; (p = mallocC(64));)
        petits.push_back({p, 64});
    testing::internal::GetCapturedStdout();
    pris.insert(pris.end(), petits.begin(), petits.end());
    bool moitie = false, entier = false;
    while (!pris.empty() && !entier) {
        freeC(pris.back().first, pris.back().second);
        pris.pop_back();
        const batest::EtatAllocateur avant = batest::etat_allocateur();
        const int vivantes = rkit_live(LI_KIND_PRIMITIVE);
        testing::internal::CaptureStdout();
        rkit_journal(1);
        const int r = convertit(n, &l);
        int faits = 0;
        for (int j = 0; j < rkit_journal_size(); j++)
            faits += std::strcmp(rkit_journal_at(j), "LiPrimitiveCreatePolygon") == 0;
        rkit_journal(0);
        testing::internal::GetCapturedStdout();
        if (r == 0) {
            EXPECT_EQ(primitives(l).size(), attendu);
            LiPrimitiveReferenceDestroy(l, 1);
            entier = true;
        } else {
            EXPECT_TRUE(r == 1 || r == -73 || r == TK_MEMOIRE) << r;
            EXPECT_EQ(l, 0u) << r;
            EXPECT_EQ(rkit_live(LI_KIND_PRIMITIVE), vivantes) << r;
            // Failing after the outer quads were made: they are taken back.
            moitie = moitie || (r == -73 && faits > 0);
        }
        EXPECT_TRUE(batest::etat_allocateur() == avant);
    }
    for (const auto& [p, t] : pris)
        freeC(p, t);
    EXPECT_TRUE(entier);
    EXPECT_TRUE(moitie);
}

// A wall with a door and a window rendered unlit through the program's driver: every pixel
// shows the wall exactly where a ray that Embree casts through the pixel's centre meets the
// primitives, and the door and window show through.
TEST_F(BlockPrimitives, UnlitImageAgainstEmbree)
{
    const int W = 160, H = 120;
    ASSERT_TRUE(fenetre_rendu(W, H));
    const Mur m{4000, 200, 200, 2500, 2500, 0, {0, 0, 0}};
    const std::vector<Coins> trous = {m.ouverture(500, 1400, 0, 2100), m.ouverture(2200, 3400, 900, 2000)};
    const int n = mur(m.coins(), trous);
    LiReference l = 0;
    ASSERT_EQ(convertit(n, &l), 0);
    const double eye[3] = {2000, -20000, 1250}, target[3] = {2000, 0, 1250}, up[3] = {0, 0, 1};
    const double largeur = 3600;  // across the image's height, its shorter side
    ASSERT_EQ(LiViewSetPinhole(0, eye, target, up, LI_VIEW_PARALLEL, largeur), LI_STATUS_OK);
    ASSERT_EQ(LiViewSetResolution(0, W, H, 1.0), LI_STATUS_OK);
    LiPrimitiveListSet(l);
    ASSERT_EQ(LiViewAutoClipping(0), LI_STATUS_OK);
    ASSERT_EQ(LiExecute(LI_EXECUTE_UNLIT), LI_STATUS_OK);
    std::vector<uint8_t> rgb(size_t(W * H * 3));
    ASSERT_EQ(lwk_recup_image_rgb(rgb.data(), nullptr, H, W), 0);
    const Rayons r(primitives(l));
    const double s = largeur / H;
    int differents = 0, murs = 0;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            const V3 o{eye[0] + (x + 0.5 - W / 2.0) * s, eye[1], eye[2] + (H / 2.0 - y - 0.5) * s};
            const bool touche = r.touche(o, {0, 1, 0});
            const bool blanc = rgb[3 * size_t(y * W + x) + 1] > 128;
            differents += touche != blanc;
            murs += touche;
        }
    // Only pixels whose centre falls within rounding of an edge may differ.
    EXPECT_LE(differents, 2 * (W + H)) << murs;
    // The wall covers its area less the openings, as a fraction of the image.
    const double attendu = (4000.0 * 2500 - 900 * 2100 - 1200 * 1100) / (W * s * H * s);
    EXPECT_NEAR(double(murs) / (W * H), attendu, 0.02);
    // Through the door's and the window's middles the ground shows.
    for (const V3 p : {V3{950, 0, 1050}, V3{2800, 0, 1450}}) {
        const int x = int((p[0] - eye[0]) / s + W / 2.0), y = int(H / 2.0 - (p[2] - eye[2]) / s);
        EXPECT_LT(rgb[3 * size_t(y * W + x) + 1], 128) << x << " " << y;
    }
    std::vector<uint8_t> vu = rgb;
    for (size_t i = 0; i + 2 < vu.size(); i += 3)
        std::swap(vu[i], vu[i + 2]);
    EXPECT_TRUE(montre(vu, W, H));
    screenshot("pierced-wall-unlit");
    // Shaded by the light at the eye: the same pixels are wall, lit, and the ground stays.
    ASSERT_EQ(LiExecute(LI_EXECUTE_SMOOTH), LI_STATUS_OK);
    std::vector<uint8_t> lisse(size_t(W * H * 3));
    ASSERT_EQ(lwk_recup_image_rgb(lisse.data(), nullptr, H, W), 0);
    int eclaires = 0, blancs = 0;
    for (size_t i = 0; i < size_t(W * H); i++)
        if (rgb[3 * i + 1] > 128) {
            blancs++;
            eclaires += lisse[3 * i + 1] > 128;
        } else {
            EXPECT_EQ(lisse[3 * i + 1], rgb[3 * i + 1]) << i;
        }
    EXPECT_EQ(eclaires, blancs);
    vu = lisse;
    for (size_t i = 0; i + 2 < vu.size(); i += 3)
        std::swap(vu[i], vu[i + 2]);
    EXPECT_TRUE(montre(vu, W, H));
    screenshot("pierced-wall-smooth");
    lwk_libere_image();
    LiPrimitiveListSet(0);
    LiPrimitiveReferenceDestroy(l, 1);
}

// A wall with a door and a window saved as a piece file and read back into an emptied
// database converts into the same primitives. The wall lies on the work plane, its front
// facing up, 80 long and 50 high about the origin.
TEST_F(BlockPrimitives, WallReadBackFromItsPieceFile)
{
    const Mur m{80, 4, 4, 50, 50, 0, {-40, 0, 0}};
    // (x, y, z) to (x, z - 25, -y): the front up, the height along y.
    auto couche = [](Coins c) {
        for (int k = 0; k < 8; k++) {
            const double y = c[size_t(3 * k + 1)], z = c[size_t(3 * k + 2)];
            c[size_t(3 * k + 1)] = z - 25, c[size_t(3 * k + 2)] = -y;
        }
        return c;
    };
    const int n = mur(couche(m.coins()), {couche(m.ouverture(10, 28, 0, 42)), couche(m.ouverture(44, 68, 18, 40))});
    LiReference l = 0;
    ASSERT_EQ(convertit(n, &l), 0);
    std::vector<std::vector<V3>> avant;
    for (const Prim& p : primitives(l))
        avant.push_back(p.v);
    LiPrimitiveReferenceDestroy(l, 1);
    ASSERT_EQ(ecrit_bdd_elt(dir_.c_str(), "MUR.ZOR", "MUR.SAT", ""), 1);
    desalloue_ouvertures();
    suppression_bdd();
    char lu[256] = "";
    ASSERT_EQ(lire_bdd_elt(dir_.c_str(), "MUR.ZOR", "MUR.SAT", lu), 1);
    creation_liste_ouvertures();
    ASSERT_EQ(nbt_ouvertures, 2);
    int bloc = -1;
    for (int e = 0; !fin_elt(e); ++e)
        if (valid_elt(e) && l_type(e) == 200)
            bloc = e;
    ASSERT_GE(bloc, 0);
    ASSERT_EQ(convertit(bloc, &l), 0);
    std::vector<std::vector<V3>> apres;
    for (const Prim& p : primitives(l))
        apres.push_back(p.v);
    LiPrimitiveReferenceDestroy(l, 1);
    EXPECT_EQ(apres, avant);
}

// A wall of the program's own units, 60 long and 25 high, with two windows well above its
// bottom: each window is a hole of both meshes, so the meshes cover the wall's face less the
// windows and a ray through each window's middle goes through.
TEST_F(BlockPrimitives, WindowsOfASmallWallAreHolesOfBothMeshes)
{
    const Mur m{60, 4, 4, 25, 25, 0, {-70, -10, 0}};
    const std::vector<Coins> trous = {m.ouverture(10.5845, 19.5845, 8, 21), m.ouverture(40.6222, 49.6222, 8, 21)};
    const int n = mur(m.coins(), trous);
    LiReference l = 0;
    ASSERT_EQ(convertit(n, &l), 0);
    const std::vector<Prim> ps = primitives(l);
    ASSERT_EQ(ps.size(), 14u);
    for (size_t k = 12; k < 14; k++) {
        double aire = 0;
        const Prim& p = ps[k];
        for (size_t t = 0; t + 2 < p.t.size(); t += 3)
            aire += 0.5 * len(cross(sub(p.v[p.t[t + 1]], p.v[p.t[t]]), sub(p.v[p.t[t + 2]], p.v[p.t[t]])));
        EXPECT_NEAR(aire, 60.0 * 25 - 2 * 9 * 13, 1e-6) << k;
    }
    const Rayons r(ps);
    for (double x : {-70 + 15.0845, -70 + 45.1222})
        EXPECT_FALSE(r.touche({x, -20, 14.5}, {0, 1, 0})) << x;
    LiPrimitiveReferenceDestroy(l, 1);
}
