// Three-axis projection over the grid, against testing every record.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <random>

#include "tk_ph_test.h"
#include "../tk_p3ain.h"

namespace {

class GridBase : public PolyBase {};
class GridEpuise : public PolyEpuise {};

// A height field of m x m squares over [0, 10]^2, two triangles each, random heights.
PH terrain(int m, unsigned graine)
{
    std::mt19937 g(graine);
    std::uniform_real_distribution<double> h(0, 2);
    std::vector<P3> v;
    std::vector<std::array<int, 3>> t;
    for (int i = 0; i <= m; i++)
        for (int j = 0; j <= m; j++) v.push_back({10.0 * i / m, 10.0 * j / m, h(g)});
    auto id = [&](int i, int j) { return i * (m + 1) + j; };
    for (int i = 0; i < m; i++)
        for (int j = 0; j < m; j++) {
            t.push_back({id(i, j), id(i + 1, j), id(i + 1, j + 1)});
            t.push_back({id(i, j), id(i + 1, j + 1), id(i, j + 1)});
        }
    return maillage(v, t);
}

// The list of one polyhedron with its normals; the offsets are left to the projection.
LLPH liste(PH ph)
{
    PH_MORE m;
    PHmoreinit(&m);
    EXPECT_EQ(PHmorefcnv(ph, &m), 0);
    LPH l;
    PHlphinit(&l);
    EXPECT_EQ(PHlphappend(ph, m, &l), 0);
    LLPH ll = PHllph0;
    EXPECT_EQ(PHllphappend(&l, &ll), 0);
    PHlphfree(&l);
    PHmorefree(&m);
    PHphfree(&ph);
    return ll;
}

void fenetre(DATA_PROJ_3AXE* d, double x0, double x1, double y0, double y1)
{
    d->xmin = x0;
    d->xmax = x1;
    d->ymin = y0;
    d->ymax = y1;
}

// Every record tested: the height the grid must give. The records work in the grid's frame.
bool force_brute(double x, double y, DATA_PROJ_3AXE* d, double* z)
{
    double best = infiniC;
    x -= d->xmin;
    y -= d->ymin;
    for (int f = 0; f < d->nfaces; f++) intersec_vertical_ray_face(x, y, &best, d, d->faces[f]);
    for (int e = 0; e < d->nedges; e++) intersec_vertical_ray_edge(x, y, &best, d, d->edges[e]);
    if (best == infiniC) return false;
    *z = d->zorigine - best;
    return true;
}

int testes(const DATA_PROJ_3AXE& d)
{
    int n = 0;
    for (int f = 0; f < d.nfaces; f++) n += d.tampons_faces[f] == d.tampon;
    for (int e = 0; e < d.nedges; e++) n += d.tampons_edges[e] == d.tampon;
    return n;
}


// A height field of m x m squares of side about cote / m with its corner near (x0, y0), heights
// z0 to z0 + dz; the vertices are also handed back for an independent computation.
PH terrain_loin(int m, unsigned graine, double x0, double y0, double cote, double z0, double dz,
                std::vector<P3>* v, std::vector<std::array<int, 3>>* t)
{
    std::mt19937 g(graine);
    std::uniform_real_distribution<double> h(z0, z0 + dz), bouge(-0.2, 0.2);
    v->clear();
    t->clear();
    // Each vertex moved by up to a fifth of a square, so that no coordinate falls on a round
    // value.
    const double pas = cote / m;
    for (int i = 0; i <= m; i++)
        for (int j = 0; j <= m; j++)
            v->push_back({x0 + pas * (i + bouge(g)), y0 + pas * (j + bouge(g)), h(g)});
    auto id = [&](int i, int j) { return i * (m + 1) + j; };
    for (int i = 0; i < m; i++)
        for (int j = 0; j < m; j++) {
            t->push_back({id(i, j), id(i + 1, j), id(i + 1, j + 1)});
            t->push_back({id(i, j), id(i + 1, j + 1), id(i, j + 1)});
        }
    return maillage(*v, *t);
}

// Exact drops in double precision, written apart from the grid: the height of the reference
// point of a tool of radius R lowered at q onto a triangle, false when the tool misses it.

// Inside the triangle in the plane (the border counts).
bool dans_triangle(const P3& a, const P3& b, const P3& c, double x, double y)
{
    auto cote = [&](const P3& p, const P3& r) { return (r.x - p.x) * (y - p.y) - (r.y - p.y) * (x - p.x); };
    double s1 = cote(a, b), s2 = cote(b, c), s3 = cote(c, a);
    double e = 1e-12 * (std::fabs(s1) + std::fabs(s2) + std::fabs(s3));
    return (s1 >= -e && s2 >= -e && s3 >= -e) || (s1 <= e && s2 <= e && s3 <= e);
}

// The part of the segment p0 p1 whose plane distance to q is at most R, as parameters.
bool sous_le_disque(const P3& p0, const P3& p1, double qx, double qy, double R, double* t0, double* t1)
{
    double dx = p1.x - p0.x, dy = p1.y - p0.y, wx = p0.x - qx, wy = p0.y - qy;
    double A = dx * dx + dy * dy, B = 2 * (dx * wx + dy * wy), C = wx * wx + wy * wy - R * R;
    if (A < 1e-300) {
        *t0 = 0, *t1 = 1;
        return C <= 0;
    }
    double disc = B * B - 4 * A * C;
    if (disc < 0) return false;
    double e = std::sqrt(disc);
    *t0 = std::max(0.0, (-B - e) / (2 * A));
    *t1 = std::min(1.0, (-B + e) / (2 * A));
    return *t0 <= *t1;
}

// The ball: centre height, the highest of the contacts with the face and with its edges.
bool chute_boule(const P3 s[3], double qx, double qy, double R, double* zc)
{
    bool touche = false;
    double best = -INFINITY;
    P3 u{s[1].x - s[0].x, s[1].y - s[0].y, s[1].z - s[0].z}, w{s[2].x - s[0].x, s[2].y - s[0].y, s[2].z - s[0].z};
    P3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    double ln = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (n.z < 0) n = P3{-n.x, -n.y, -n.z};
    if (n.z > 1e-9 * ln) {
        n = P3{n.x / ln, n.y / ln, n.z / ln};
        // The ball rests on the plane at q - R n (plane coordinates).
        double px = qx - R * n.x, py = qy - R * n.y;
        if (dans_triangle(s[0], s[1], s[2], px, py)) {
            double pz = s[0].z - (n.x * (px - s[0].x) + n.y * (py - s[0].y)) / n.z;
            best = pz + R * n.z;
            touche = true;
        }
    }
    for (int k = 0; k < 3; k++) {
        const P3 &p0 = s[k], &p1 = s[(k + 1) % 3];
        double t0, t1;
        if (!sous_le_disque(p0, p1, qx, qy, R, &t0, &t1)) continue;
        // Height of the centre touching the segment at t: concave in t.
        auto f = [&](double t) {
            double x = p0.x + t * (p1.x - p0.x) - qx, y = p0.y + t * (p1.y - p0.y) - qy;
            return p0.z + t * (p1.z - p0.z) + std::sqrt(std::max(0.0, R * R - x * x - y * y));
        };
        for (int it = 0; it < 200; it++) {
            double a = t0 + (t1 - t0) / 3, b = t1 - (t1 - t0) / 3;
            if (f(a) < f(b)) t0 = a; else t1 = b;
        }
        best = std::max(best, f((t0 + t1) / 2));
        touche = true;
    }
    *zc = best;
    return touche;
}

// The flat disk: tip height, the highest point of the triangle under the disk.
bool chute_disque(const P3 s[3], double qx, double qy, double R, double* zc)
{
    bool touche = false;
    double best = -INFINITY;
    auto garde = [&](double z) { best = std::max(best, z), touche = true; };
    for (int k = 0; k < 3; k++) {
        const P3 &p0 = s[k], &p1 = s[(k + 1) % 3];
        double t0, t1;
        if (!sous_le_disque(p0, p1, qx, qy, R, &t0, &t1)) continue;
        // Linear along the edge: the highest point is an end of the part under the disk.
        for (double t : {t0, t1}) garde(p0.z + t * (p1.z - p0.z));
    }
    P3 u{s[1].x - s[0].x, s[1].y - s[0].y, s[1].z - s[0].z}, w{s[2].x - s[0].x, s[2].y - s[0].y, s[2].z - s[0].z};
    P3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    if (std::fabs(n.z) > 1e-12) {
        // Inside the face: the rim point up the slope, or the centre on a level face.
        double gx = -n.x / n.z, gy = -n.y / n.z, g = std::sqrt(gx * gx + gy * gy);
        double px = g > 0 ? qx + R * gx / g : qx, py = g > 0 ? qy + R * gy / g : qy;
        if (dans_triangle(s[0], s[1], s[2], px, py)) garde(s[0].z + gx * (px - s[0].x) + gy * (py - s[0].y));
    }
    *zc = best;
    return touche;
}

}  // namespace

TEST_F(GridBase, BallOnAHorizontalTriangle)
{
    PH t = maillage({{0, 0, 10}, {8, 0, 10}, {0, 8, 10}}, {{{0, 1, 2}}});
    LLPH ll = liste(t);
    DATA_PROJ_3AXE d;
    init_data_proj_3axe(2, 2, &d);
    EXPECT_EQ(d.type_outil, 0);
    fenetre(&d, -3, 11, -3, 11);
    ASSERT_EQ(transf_llph_llpg(&ll, nullptr, &d), 0);
    EXPECT_EQ(ll.l[0].n, 0);   // consumed
    for (P2 q : {P2{2, 2}, P2{0, 0}, P2{8, 0}}) {
        double z = -1;
        ASSERT_EQ(calculer_z(q.x, q.y, &z, &d), 0);
        EXPECT_NEAR(z, 12, 1e-5);
        double z2 = -1;
        ASSERT_EQ(calculer_z(q.x, q.y, &z2, &d), 0);
        EXPECT_EQ(z2, z);
    }
    double z = -1;
    ASSERT_EQ(calculer_z(10.5, 10.5, &z, &d), 0);   // nothing within reach
    EXPECT_EQ(z, -1);
    EXPECT_EQ(calculer_z(11.5, 2, &z, &d), -1);     // outside the window: refused
    EXPECT_EQ(calculer_z(2, -3.5, &z, &d), -1);
    EXPECT_EQ(z, -1);
    desalloue_data_proj_3axe(&d);
    EXPECT_EQ(calculer_z(2, 2, &z, &d), -1);
    PHllphfree(&ll);
}

TEST_F(GridBase, WallsAndWiresAreFoundThroughTheirEdges)
{
    // A vertical wall x = 5 and a polyline; a one-point polyline adds a vertex only.
    PH mur = maillage({{5, 0, 0}, {5, 4, 0}, {5, 4, 3}, {5, 0, 3}}, {{{0, 1, 2}}, {{0, 2, 3}}});
    LLPH ll = liste(mur);
    LLPG3 fils = PG3llpg0;
    LPG3 lf = PG3lpg0;
    PG3 fil = pg3_de({{1, 1, 1}, {1, 3, 1}}), seul = pg3_de({{2, 2, 7}});
    PG3lpgappend(&fil, &lf);
    PG3lpgappend(&seul, &lf);
    PG3llpgappend(&lf, &fils);
    DATA_PROJ_3AXE d;
    init_data_proj_3axe(1, 0, &d);
    EXPECT_EQ(d.type_outil, 1);
    fenetre(&d, 0, 8, 0, 8);
    ASSERT_EQ(transf_llph_llpg(&ll, &fils, &d), 0);
    EXPECT_EQ(d.nvertices, 4 + 3);
    EXPECT_EQ(fils.l[0].l[0].p[0].z, 1);   // polylines restored
    double z = -9;
    ASSERT_EQ(calculer_z(5.5, 2, &z, &d), 0);
    EXPECT_NEAR(z, 3, 1e-6);
    ASSERT_EQ(calculer_z(1.8, 2, &z, &d), 0);
    EXPECT_NEAR(z, 1, 1e-6);
    z = -9;
    ASSERT_EQ(calculer_z(2, 6, &z, &d), 0);
    EXPECT_EQ(z, -9);
    desalloue_data_proj_3axe(&d);
    PHllphfree(&ll);
    PG3llpgfree(&fils);
    PG3lpgfree(&lf);
    PG3pgfree(&fil);
    PG3pgfree(&seul);
}

// Random terrains, every tool kind: the grid gives the heights of testing every record while
// testing far fewer records.
TEST_F(GridBase, GridAgreesWithTestingEveryRecord)
{
    struct Outil {
        double R, r;
    } outils[] = {{0.3, 0.3}, {0.3, 0}, {0.4, 0.1}};
    for (int o = 0; o < 3; o++) {
        LLPH ll = liste(terrain(100, 17 + o));
        DATA_PROJ_3AXE d;
        init_data_proj_3axe(outils[o].R, outils[o].r, &d);
        fenetre(&d, 0, 10, 0, 10);
        ASSERT_EQ(transf_llph_llpg(&ll, nullptr, &d), 0);
        EXPECT_GT(d.ncells, 9);
        std::mt19937 g(o);
        std::uniform_real_distribution<double> u(0, 10);
        long total = 0;
        const int N = 200;
        for (int q = 0; q < N; q++) {
            double x = u(g), y = u(g), z = -100, zb = -100;
            ASSERT_EQ(calculer_z(x, y, &z, &d), 0);
            total += testes(d);
            bool ok = force_brute(x, y, &d, &zb);
            ASSERT_TRUE(ok);
            EXPECT_EQ(z, zb) << "tool " << o << " at " << x << " " << y;
        }
        EXPECT_LT(total / N, (d.nfaces + d.nedges) / 10) << "records tested per query";
        // The stamp wraps without mixing queries up.
        d.tampon = INT_MAX - 1;
        for (int q = 0; q < 4; q++) {
            double z = -100, zb = -100;
            ASSERT_EQ(calculer_z(3.3 + q, 4.4, &z, &d), 0);
            force_brute(3.3 + q, 4.4, &d, &zb);
            EXPECT_EQ(z, zb);
        }
        EXPECT_LT(d.tampon, 0);
        desalloue_data_proj_3axe(&d);
        PHllphfree(&ll);
    }
}

TEST_F(GridBase, SmallDataGiveOneCell)
{
    PH t = maillage({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}});
    LLPH ll = liste(t);
    DATA_PROJ_3AXE d;
    init_data_proj_3axe(0.5, 0.1, &d);
    EXPECT_EQ(d.type_outil, 2);
    fenetre(&d, 0, 4, 0, 0.2);
    ASSERT_EQ(transf_llph_llpg(&ll, nullptr, &d), 0);
    EXPECT_EQ(d.ny, 1);
    EXPECT_NEAR(d.hauteur, std::sqrt(0.8) + tolmC, 1e-12);
    desalloue_data_proj_3axe(&d);
    PHllphfree(&ll);
}

TEST_F(GridBase, FailedBuildKeepsNothingAndLeavesTheInput)
{
    LLPH ll = liste(terrain(4, 1));
    DATA_PROJ_3AXE d;
    init_data_proj_3axe(0.3, 0.3, &d);
    fenetre(&d, 0, 10, 0, 10);
    // Use up the allocator, then build.
    std::vector<std::pair<void*, unsigned>> pris;
    testing::internal::CaptureStdout();
    for (unsigned t = 1 << 20; t >= 8; t /= 2)
        while (void* p = mallocC(t)) pris.push_back({p, t});
    EXPECT_EQ(transf_llph_llpg(&ll, nullptr, &d), 1);
    testing::internal::GetCapturedStdout();
    for (auto& p : pris) freeC(p.first, p.second);
    EXPECT_EQ(d.faces, nullptr);
    EXPECT_EQ(d.nfaces, 0);
    EXPECT_EQ(ll.l[0].n, 1);
    EXPECT_GT(ll.l[0].ph[0].lvert.p[0].z, -1e-12);   // heights not left negated
    desalloue_data_proj_3axe(&d);
    PHllphfree(&ll);
}

// Far from the origin, anywhere in a 10 m window: the heights of a ball and of a flat disk agree
// with exact drops computed in double precision from the input triangles.
TEST_F(GridBase, FarFromTheOriginHeightsAreExact)
{
    const struct {
        double x0, y0;          // terrain corner
        double fx, fy;          // window corner
        double z0;
    } cas[] = {
        {1000, 1000, 995, 995, 0},                        // near its window's corner
        {1000, 1000, 1200 - 10000, 1200 - 10000, 40},     // at the far end of a 10 m window
        {254321.7, -131072.3, 254321.7 - 9790, -131072.3 - 4000, 812.5},
    };
    const struct {
        double R, r;
    } outils[] = {{3, 3}, {2, 0}};
    double pire = 0;
    for (const auto& c : cas)
        for (const auto& o : outils) {
            std::vector<P3> v;
            std::vector<std::array<int, 3>> t;
            LLPH ll = liste(terrain_loin(40, 7, c.x0, c.y0, 200, c.z0, 6, &v, &t));
            DATA_PROJ_3AXE d;
            init_data_proj_3axe(o.R, o.r, &d);
            fenetre(&d, c.fx, c.fx + 10000, c.fy, c.fy + 10000);
            ASSERT_EQ(transf_llph_llpg(&ll, nullptr, &d), 0);
            std::mt19937 g(11);
            std::uniform_real_distribution<double> ux(c.x0, c.x0 + 200), uy(c.y0, c.y0 + 200);
            for (int q = 0; q < 300; q++) {
                double x = ux(g), y = uy(g);
                double exact = -INFINITY;
                for (const auto& tri : t) {
                    const P3 s[3] = {v[tri[0]], v[tri[1]], v[tri[2]]};
                    double lo = std::min({s[0].x, s[1].x, s[2].x}), hi = std::max({s[0].x, s[1].x, s[2].x});
                    double lo_y = std::min({s[0].y, s[1].y, s[2].y}), hi_y = std::max({s[0].y, s[1].y, s[2].y});
                    if (x < lo - o.R || x > hi + o.R || y < lo_y - o.R || y > hi_y + o.R) continue;
                    double zc;
                    if (o.r > 0 ? chute_boule(s, x, y, o.R, &zc) : chute_disque(s, x, y, o.R, &zc))
                        exact = std::max(exact, zc);
                }
                ASSERT_TRUE(std::isfinite(exact));
                double z = -1e9;
                ASSERT_EQ(calculer_z(x, y, &z, &d), 0);
                EXPECT_NEAR(z, exact, 1e-5) << "tool " << o.R << " " << o.r << " at " << x << " " << y;
                pire = std::max(pire, std::fabs(z - exact));
            }
            desalloue_data_proj_3axe(&d);
            PHllphfree(&ll);
        }
    RecordProperty("worst_difference", std::to_string(pire));
    std::printf("worst difference from the exact drops: %.3g mm\n", pire);
}
