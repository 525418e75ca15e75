// Reorientation of patches, parallel, link and merged surfaces on a real database: the offset
// against exact distances and the oracle's offset surface, the link against the borders it
// joins, the merge against each of its pieces, and the failures that leave the element marked
// not existing.
#include "ge_dialogue.h"
#include "su_cmd_test.h"
#include "su_test.h"

#include <cstring>
#include <Geom_OffsetSurface.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <gp_Pnt.hxx>

#include "agc_his.h"
#include "ap_app.h"

namespace {

using sucmd::P3;

// A patch of the test's own arrays.
sutest::Patch bezier(int nu, int nv, const std::function<P3(int, int)>& f)
{
    sutest::Patch p;
    p.cas = 1, p.nbpu = nu, p.nbpv = nv, p.degu = nu - 1, p.degv = nv - 1;
    for (int j = 0; j < nv; j++)
        for (int i = 0; i < nu; i++) {
            const P3 q = f(i, j);
            p.poles.insert(p.poles.end(), q.begin(), q.end());
        }
    return p;
}

P3 en(const CARREAU& c, double u, double v)
{
    P3 p{};
    EXPECT_EQ(point_carreau(c, u, v, p.data()), 1);
    return p;
}

class Lies : public getest::Dialogue {
protected:
    std::mt19937 rng_{4242};
    double r(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
    static int surface(const sutest::Patch& p) { return sucmd::surface_element(p); }
    // An element created through the programming interface as the commands create theirs.
    static int cree(int code, int histoire, const std::vector<int>& sources, int poi0, int mod0, int poi1, int mod1,
                    double v6, int* e)
    {
        AGC_ELT x;
        agc_init_elt(&x);
        AGC_HISTOGEO h;
        agc_alloue_init_histo_geo(int(sources.size()), &h);
        h.typdef = code, h.nofo = histoire, h.libre = 0;
        for (size_t k = 0; k < sources.size(); k++) {
            init_triplet(&h.tri[k]);
            h.tri[k].p0 = sources[k], h.tri[k].p1 = MAXELT_gen;
        }
        h.poi0 = poi0, h.mod0 = mod0, h.poi1 = poi1, h.mod1 = mod1;
        h.vec[6] = v6;
        x.type = 113, x.plan = 0, x.couleur = 3;
        x.tsur = 1;
        init_surface(&x.sur);
        x.sur.nb = 8, x.sur.nbu = 5, x.sur.nbv = 5;
        x.histo = &h;
        const int r = agc_cree_element(&x);
        *e = x.pos_bdd;
        return r;
    }
    static int parallele(int source, int cote, double d)
    {
        int e = 0;
        EXPECT_EQ(ecrit_surf_parallele(1, 2, 3, 4, 8, 5, 5, 0, 0, source, cote, d, 0.9, 0, 0.01, 0, 0, &e), 0);
        return e;
    }
};

// Every border and side of the table: the reoriented patch is the source at the mapped
// parameters, its chosen border is on the column of its side and runs as signed; weights stay
// with their poles; a mirrored knot array.
TEST_F(Lies, ReorientationOfEveryBorderAndSide)
{
    for (int cas : {1, 2, 3, 4}) {
        const sutest::Patch p = sutest::random_patch(rng_, cas);
        const CARREAU s = p.c();
        for (int cote : {0, 1})
            for (int bord : {1, 2, 3, 4, -1, -2, -3, -4}) {
                SCOPED_TRACE(testing::Message() << cas << " side " << cote << " border " << bord);
                CARREAU t;
                init_carreau(&t);
                ASSERT_EQ(reoriente_surface(cote, s, bord, &t), 0);
                const int b = std::abs(bord);
                const bool transpose = b <= 2;
                const bool inverse_u = cote == 0 ? (b == 1 || b == 3) : (b == 2 || b == 4);
                for (int m = 0; m < 12; m++) {
                    const double u = r(0, 1), v = r(0, 1);
                    const double u1 = inverse_u ? 1 - u : u, v1 = bord < 0 ? 1 - v : v;
                    const P3 x = en(t, u, v), y = transpose ? en(s, v1, u1) : en(s, u1, v1);
                    EXPECT_TRUE(sutest::near3(x.data(), y.data(), 1e-9));
                    // The border itself, as the source shows it.
                    const double w = bord < 0 ? 1 - v : v, f = b == 1 || b == 3 ? 0 : 1;
                    const P3 z = en(t, cote == 0 ? 1 : 0, v), o = b <= 2 ? en(s, w, f) : en(s, f, w);
                    EXPECT_TRUE(sutest::near3(z.data(), o.data(), 1e-9));
                }
                libere_carreau(t);
            }
    }
    sutest::Patch k = bezier(5, 2, [](int i, int j) { return P3{double(i), double(j), double(i * j)}; });
    k.cas = 3, k.degu = 3, k.degv = 1;
    k.ku = {0, 0, 0, 0, 0.25, 1, 1, 1, 1};
    k.kv = {0, 0, 1, 1};
    CARREAU t;
    init_carreau(&t);
    ASSERT_EQ(reoriente_surface(0, k.c(), 3, &t), 0);
    EXPECT_EQ(std::vector<double>(t.adrnou, t.adrnou + 9), (std::vector<double>{0, 0, 0, 0, 0.75, 1, 1, 1, 1}));
    libere_carreau(t);
}

// A flat patch offset both ways lies at exactly the distance; a sphere octant (its pole row has
// no normal: the frame is taken next to it) stays at radius + d; a random patch's offset lies on
// the oracle's offset surface.
TEST_F(Lies, ParallelSurfaceStaysAtItsDistance)
{
    const sutest::Patch plat = bezier(4, 4, [&](int i, int j) { return P3{10.0 * i + r(-2, 2), 10.0 * j + r(-2, 2), 0}; });
    const int a = surface(plat);
    for (int cote : {0, 1}) {
        const int e = parallele(a, cote, 7);
        ASSERT_EQ(exec_surf_parallele(0, e), 0);
        EXPECT_TRUE(l_type(e) == 112 || l_type(e) == 113);
        const getest::Record h = getest::record(e);
        EXPECT_EQ(h.ent, (std::vector<int>{20216, 20216, 1, 0}));
        double n[3], q[3];
        point_normale_carreau(plat.c(), 0.5, 0.5, q, n);
        for (int m = 0; m < 40; m++) {
            const P3 x = sucmd::point_element(e, r(0, 1), r(0, 1));
            EXPECT_NEAR(x[2], (cote == 0 ? 7 : -7) * (n[2] > 0 ? 1 : -1), 1e-9);
        }
    }
    const double s2 = std::sqrt(0.5), R = 20;
    const double cx[3][3] = {{1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, wx[3] = {1, s2, 1};
    const double cy[3][2] = {{1, 0}, {1, 1}, {0, 1}}, wy[3] = {1, s2, 1};
    sutest::Patch sphere;
    sphere.cas = 2, sphere.nbpu = sphere.nbpv = 3, sphere.degu = sphere.degv = 2;
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++) {
            const double w = wx[j] * wy[i];
            const double p[3] = {R * cx[j][0] * cy[i][0], R * cx[j][0] * cy[i][1], R * cx[j][2]};
            for (int c = 0; c < 3; c++) sphere.poles.push_back(p[c] * w);
            sphere.poles.push_back(w);
        }
    const int b = surface(sphere);
    const int e = parallele(b, 0, 5);
    ASSERT_EQ(exec_surf_parallele(0, e), 0);
    double pire = 0;
    for (int m = 0; m < 200; m++) {
        const P3 x = sucmd::point_element(e, r(0, 1), r(0, 1));
        pire = std::max(pire, std::fabs(std::hypot(x[0], x[1], x[2]) - (R + 5)));
    }
    // Between the samples the cubic cells stay within 1 % of the radius; at the samples, the
    // pole row among them, the offset is exact.
    EXPECT_LT(pire, 0.25) << "an offset sphere of radius 25 sampled 3 x 3";
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            const P3 x = sucmd::point_element(e, i / 2.0, j / 2.0);
            EXPECT_NEAR(std::hypot(x[0], x[1], x[2]), R + 5, 1e-4) << i << " " << j;
        }
    const sutest::Patch libre = bezier(4, 4, [&](int i, int j) {
        return P3{10.0 * i, 10.0 * j, 4 * std::sin(i + 0.5 * j) + r(-1, 1)};
    });
    const int c = surface(libre);
    const int f = parallele(c, 0, 3);
    ASSERT_EQ(exec_surf_parallele(0, f), 0);
    Handle(Geom_OffsetSurface) o = new Geom_OffsetSurface(sutest::oracle(libre), 3);
    double n[3], q[3];
    point_normale_carreau(libre.c(), 0.5, 0.5, q, n);
    gp_Pnt op;
    gp_Vec du, dv;
    sutest::oracle(libre)->D1(0.5, 0.5, op, du, dv);
    const bool meme = (du.Crossed(dv).Z() > 0) == (n[2] > 0);
    if (!meme) o = new Geom_OffsetSurface(sutest::oracle(libre), -3);
    pire = 0;
    for (int m = 0; m < 100; m++) {
        const P3 x = sucmd::point_element(f, r(0.05, 0.95), r(0.05, 0.95));
        GeomAPI_ProjectPointOnSurf pr(gp_Pnt(x[0], x[1], x[2]), o);
        ASSERT_GT(pr.NbPoints(), 0);
        pire = std::max(pire, pr.LowerDistance());
    }
    EXPECT_LT(pire, 0.05) << "offset of a 30 x 30 patch by 3";
    // A re-execution follows the distance recorded, the source moved.
    CARREAU propre;
    init_carreau(&propre);
    ASSERT_EQ(l_carreau_surface(&propre, 0, 0, a), 1);
    for (int k = 0; k < 16; k++) propre.adrpts[3 * k + 2] += 5;
    const int g = parallele(a, 0, 2);
    appel_sur_geo(20216, g);
    EXPECT_TRUE(l_exis(g));
    EXPECT_NEAR(std::fabs(sucmd::point_element(g, 0.3, 0.4)[2] - 5), 2, 1e-9);
}

// The kinds without a pole net are refused (303), a missing source is 158, a patch without any
// normal 100, a record gone 119: the
// element is marked not existing each time and keeps its other records.
TEST_F(Lies, ParallelRefusals)
{
    const int sphere = sucmd::sphere(20);
    sutest::Patch coons = bezier(2, 2, [](int i, int j) { return P3{double(i), double(j), 0}; });
    coons.cas = 5, coons.nbpu = coons.nbpv = 0, coons.poles.clear();
    const int k = aj_bdd_elt();
    e_type(114, k), e_plan(0, k), e_exis(k), cre_sur(k);
    SURF s;
    init_surface(&s);
    s.nbcu = s.nbcv = 1, s.cas = 5;
    e_struct_surface(&s, k);
    // Four straight borders of two poles each, one after the other.
    CARREAU c;
    init_carreau(&c);
    c.cas = 5;
    for (int q = 0; q < 4; q++) c.casi[q] = 1, c.nbpi[q] = 2, c.degi[q] = 1;
    const double bords[24] = {0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0};
    ASSERT_EQ(alloue_adpts_car(8, 1, 0, &c.adrpts), 1);
    std::memcpy(c.adrpts, bords, sizeof bords);
    e_carreau_surface(&c, 0, 0, k);
    e_stock(k);
    // A patch shrunk to one point has no normal anywhere, not even next to a sample: 100.
    const int point = surface(bezier(4, 4, [](int, int) { return P3{5, 5, 5}; }));
    struct {
        int source, attendu;
    } cas[] = {{sphere, 303}, {k, 303}, {MAXELT_gen - 1, 158}, {point, 100}};
    for (const auto& x : cas) {
        const int e = parallele(x.source, 0, 4);
        const getest::Record avant = getest::record(e);
        EXPECT_EQ(exec_surf_parallele(0, e), x.attendu) << x.source;
        EXPECT_FALSE(l_exis(e));
        EXPECT_EQ(getest::record(e).ent, avant.ent);
    }
    const int e = parallele(sphere, 0, 4);
    sup_his(e);
    EXPECT_EQ(exec_surf_parallele(0, e), 119);
    EXPECT_FALSE(l_exis(e));
}

// Two flat patches across a gap: the strip starts on the first border and ends on the second,
// leaving each along its surface; the surface through both passes their points; reversing the
// second border twists the strip. Sources gone: the strip fails (158), the joined surface keeps
// its patches.
TEST_F(Lies, LinkJoinsTheTwoBorders)
{
    // A: x 0..30 (border 4 at x = 30), B: x 50..80 (border 3 at x = 50); both in z = 0.
    const sutest::Patch A = bezier(4, 3, [](int i, int j) { return P3{10.0 * i, 15.0 * j, 0}; });
    const sutest::Patch B = bezier(3, 4, [](int i, int j) { return P3{50 + 15.0 * i, 10.0 * j, 2.0 * i}; });
    const int a = surface(A), b = surface(B);
    int e = 0;
    ASSERT_EQ(cree(20265, 20212, {}, a, 4, b, 3, 0.9, &e), 0);
    for (int m = 0; m <= 10; m++) {
        const double t = m / 10.0;
        EXPECT_TRUE(sutest::near3(sucmd::point_element(e, 0, t).data(), en(A.c(), 1, t).data(), 1e-7)) << t;
        EXPECT_TRUE(sutest::near3(sucmd::point_element(e, 1, t).data(), en(B.c(), 0, t).data(), 1e-7)) << t;
    }
    // The strip leaves A along +x and enters B along its u direction (flat: along x).
    CARREAU lien;
    init_carreau(&lien);
    ASSERT_EQ(l_carreau_surface(&lien, 0, 0, e), 1);
    SURF h;
    init_surface(&h);
    l_struct_surface(&h, e);
    lien.cas = h.cas, lien.rat = h.rat;
    for (double t : {0.2, 0.5, 0.8})
        for (double u : {1e-6, 1 - 1e-6}) {
            double p[3], tu[3], tv[3];
            ASSERT_EQ(point_tangent_carreau(lien, u, t, p, tu, tv), 0);
            const double l = std::hypot(tu[0], tu[1], tu[2]);
            EXPECT_NEAR(tu[0] / l, u < 0.5 ? 1 : std::cos(std::atan2(2, 15)), 1e-3) << u << " " << t;
        }
    // Through both: A's and B's own points lie on it.
    int f = 0;
    ASSERT_EQ(cree(20263, 20212, {}, a, 4, b, 3, 0.9, &f), 0);
    EXPECT_TRUE(sutest::near3(sucmd::point_element(f, 0, 0).data(), en(A.c(), 0, 0).data(), 1e-7));
    EXPECT_TRUE(sutest::near3(sucmd::point_element(f, 1, 1).data(), en(B.c(), 1, 1).data(), 1e-7));
    // Reversed second border: the strip's end runs B's border backwards.
    int g = 0;
    ASSERT_EQ(cree(20265, 20212, {}, a, 4, b, -3, 0.9, &g), 0);
    EXPECT_TRUE(sutest::near3(sucmd::point_element(g, 1, 0).data(), en(B.c(), 0, 1).data(), 1e-7));
    const sucmd::P3 garde = sucmd::point_element(f, 0.4, 0.6);
    sup_bdd_elt(b);
    EXPECT_EQ(exec_surf_lien(0, e), 158);
    EXPECT_FALSE(l_exis(e));
    EXPECT_EQ(exec_surf_lien(0, f), 0);
    EXPECT_TRUE(l_exis(f));
    EXPECT_TRUE(sutest::near3(sucmd::point_element(f, 0.4, 0.6).data(), garde.data(), 1e-12));
}

// Two pieces sharing a border, the second turned and reversed: the merge is each piece at its
// half of the parameter square; a row of three and a column of two; a gap is refused (310) and
// a single surface (314); the merge keeps its patches once its sources are gone.
TEST_F(Lies, MergeEvaluatesLikeEachPiece)
{
    const sutest::Patch A = bezier(4, 4, [&](int i, int j) { return P3{10.0 * i, 10.0 * j, r(-3, 3)}; });
    sutest::Patch B = bezier(4, 4, [&](int i, int j) { return P3{30 + 10.0 * i, 10.0 * j, r(-3, 3)}; });
    for (int j = 0; j < 4; j++)
        for (int c = 0; c < 3; c++) B.poles[size_t(12 * j + c)] = A.poles[size_t(12 * j + 9 + c)];
    // B stored transposed and reversed: its shared border is its border -1.
    sutest::Patch Bt = bezier(4, 4, [&](int i, int j) {
        const size_t k = size_t(3 * (j + 4 * (3 - i)));
        return P3{B.poles[k], B.poles[k + 1], B.poles[k + 2]};
    });
    const int a = surface(A), b = surface(Bt);
    // The first piece carries a limitation contour of the database: the merge's working copy
    // must neither own nor free it.
    {
        CARREAU c = A.c();
        ASSERT_EQ(alloue_adpts_car(4, 4, 0, &c.adrpts), 1);
        std::memcpy(c.adrpts, A.poles.data(), A.poles.size() * sizeof(double));
        c.nbcl = 1;
        c.adrnbp = static_cast<int32_t*>(mallocC(4));
        c.adrlim = static_cast<double**>(mallocC(8));
        c.adrnbp[0] = 5;
        c.adrlim[0] = static_cast<double*>(mallocC(16 * 5));
        const double carre[10] = {0.2, 0.2, 0.8, 0.2, 0.8, 0.8, 0.2, 0.8, 0.2, 0.2};
        std::memcpy(c.adrlim[0], carre, sizeof carre);
        ASSERT_EQ(e_carreau_surface(&c, 0, 0, a), 1);
    }
    int e = 0;
    ASSERT_EQ(cree(20264, 20211, {a, b}, MAXELT_gen, 2, MAXELT_gen, 1, 0, &e), 0);
    {
        CARREAU c;
        ASSERT_EQ(l_carreau_surface(&c, 0, 0, a), 1);
        ASSERT_EQ(c.nbcl, 1);
        EXPECT_EQ(c.adrnbp[0], 5);
        EXPECT_EQ(c.adrlim[0][2], 0.8) << "the source keeps its contour";
        EXPECT_EQ(exec_surf_unique(0, e), 0) << "and a second merge reads it again";
    }
    EXPECT_EQ(l_type(e), 112);
    for (int m = 0; m < 40; m++) {
        const double u = r(0, 1), v = r(0, 1);
        EXPECT_TRUE(sutest::near3(sucmd::point_element(e, u / 2, v).data(), en(A.c(), u, v).data(), 1e-9));
        EXPECT_TRUE(sutest::near3(sucmd::point_element(e, 0.5 + u / 2, v).data(), en(B.c(), u, v).data(), 1e-9));
    }
    // The same two as a column: taken as a row.
    int f = 0;
    ASSERT_EQ(cree(20264, 20211, {a, b}, MAXELT_gen, 1, MAXELT_gen, 2, 0, &f), 0);
    EXPECT_TRUE(sutest::near3(sucmd::point_element(f, 0.75, 0.3).data(), en(B.c(), 0.5, 0.3).data(), 1e-9));
    // A piece moved away: no shared border.
    const sutest::Patch C = bezier(4, 4, [&](int i, int j) { return P3{100 + 10.0 * i, 10.0 * j, 0}; });
    const int c = surface(C);
    int g = 0;
    EXPECT_EQ(cree(20264, 20211, {a, c}, MAXELT_gen, 2, MAXELT_gen, 1, 0, &g), 310);
    EXPECT_FALSE(l_exis(g));
    EXPECT_EQ(cree(20264, 20211, {a}, MAXELT_gen, 1, MAXELT_gen, 1, 0, &g), 314);
    const sucmd::P3 garde = sucmd::point_element(e, 0.3, 0.7);
    sup_bdd_elt(a);
    sup_bdd_elt(b);
    EXPECT_EQ(exec_surf_unique(0, e), 0);
    EXPECT_TRUE(l_exis(e));
    EXPECT_TRUE(sutest::near3(sucmd::point_element(e, 0.3, 0.7).data(), garde.data(), 1e-12));
}

}  // namespace
