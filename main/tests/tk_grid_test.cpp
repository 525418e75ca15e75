// Three-axis projection over the grid, against testing every record.
#include <climits>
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

// Every record tested: the height the grid must give.
bool force_brute(double x, double y, DATA_PROJ_3AXE* d, double* z)
{
    double best = infiniC;
    for (int f = 0; f < d->nfaces; f++) intersec_vertical_ray_face(x, y, &best, d, d->faces[f]);
    for (int e = 0; e < d->nedges; e++) intersec_vertical_ray_edge(x, y, &best, d, d->edges[e]);
    if (best == infiniC) return false;
    *z = -best;
    return true;
}

int testes(const DATA_PROJ_3AXE& d)
{
    int n = 0;
    for (int f = 0; f < d.nfaces; f++) n += d.tampons_faces[f] == d.tampon;
    for (int e = 0; e < d.nedges; e++) n += d.tampons_edges[e] == d.tampon;
    return n;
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
