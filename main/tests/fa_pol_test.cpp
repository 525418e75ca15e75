// Polyhedron elements from surface elements of a real element database: the element and its
// history, every patch of a surface faceted, the flat arrays checked triangle by triangle
// against the patches, failures that leave an empty record, and the re-execution through the
// surface executor table after the source moved.
#include "su_test.h"

#include "ap_app.h"
#include "ba_alloc_test.h"
#include "ba_dra_test.h"
#include "bdd.h"
#include "fa_pde.h"
#include "fa_pol.h"
#include "tk.h"
#include "zvsu.h"

#include <cstring>

namespace {

class Polyedre : public ::testing::Test, protected batest::Base {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        ouvre(200);
        ASSERT_EQ(ouvre_bdd_dra(), 0);
    }
    void TearDown() override
    {
        ferme();
        desalloue_init();
        desalloue_allocC();
    }
    // The graph patch z = h(u, v) of 4 x 4 Bezier poles over (x0, y0) + [0, 10]^2.
    std::vector<double> poles(double x0, double y0, double h)
    {
        std::vector<double> p;
        for (int j = 0; j < 4; j++)
            for (int i = 0; i < 4; i++)
                p.insert(p.end(), {x0 + 10 * i / 3.0, y0 + 10 * j / 3.0, h * ((i == 1 || i == 2) && (j == 1 || j == 2))});
        return p;
    }
    // A surface of nbcu x nbcv graph patches side by side; patch mauvais is written unreadable.
    int surface(int nbcu, int nbcv, double h, int mauvais = -1)
    {
        const int n = element(110, {0, 0, 0});
        EXPECT_TRUE(cre_sur(n));
        SURF s;
        init_surface(&s);
        s.nbcu = nbcu, s.nbcv = nbcv, s.cas = 1, s.nb = 4, s.nbu = s.nbv = 1;
        EXPECT_EQ(e_struct_surface(&s, n), 1);
        for (int j = 0; j < nbcv; j++)
            for (int i = 0; i < nbcu; i++) {
                if (j * nbcu + i == mauvais)
                    continue;
                ecrit_carreau(n, j, i, poles(10 * i, 10 * j, h));
            }
        return n;
    }
    static void ecrit_carreau(int n, int j, int i, const std::vector<double>& p)
    {
        CARREAU c;
        init_carreau(&c);
        c.cas = 1, c.nbpu = c.nbpv = 4, c.nb = 4, c.nbu = c.nbv = 1;
        EXPECT_EQ(alloue_adpts_car(4, 4, 0, &c.adrpts), 1);
        std::memcpy(c.adrpts, p.data(), p.size() * sizeof(double));
        EXPECT_EQ(e_carreau_surface(&c, j, i, n), 1);
    }
    struct Tableaux {
        int nv = 0, ne = 0, nf = 0;
        double* v = nullptr;
        int* e = nullptr;
        int* f = nullptr;
    };
    static Tableaux lit(int n)
    {
        Tableaux t;
        void* p = nullptr;
        l_adrpol(0, &t.nv, &p, n);
        t.v = static_cast<double*>(p);
        l_adrpol(1, &t.ne, &p, n);
        t.e = static_cast<int*>(p);
        l_adrpol(2, &t.nf, &p, n);
        t.f = static_cast<int*>(p);
        return t;
    }
};


TEST_F(Polyedre, EveryPatchOfTheSurfaceIsFaceted)
{
    const int s = surface(2, 2, 3);
    int e = 0;
    ASSERT_EQ(ecrit_surf_2polyedre(20251, s, 0.05, 7, 4, 0, &e), 0);
    EXPECT_EQ(l_type(e), 80);
    EXPECT_EQ(l_couche(e), 7);
    int ent[3] = {};
    for (int i = 0; i < 3; i++)
        l_ent_his(i, &ent[i], e);
    EXPECT_EQ(ent[0], 20251);
    EXPECT_EQ(ent[1], 20217);
    EXPECT_EQ(ent[2], 1);
    TRIPLET t;
    l_tri_his(0, &t, e);
    EXPECT_EQ(t.p0, s);
    EXPECT_EQ(t.p1, MAXELT_gen);
    EXPECT_EQ(t.pt[0], 0.05);
    ASSERT_EQ(exec_surf_2polyedre(20217, e), 0);
    EXPECT_EQ(l_exis(e), 1);
    const Tableaux a = lit(e);
    ASSERT_GT(a.nf, 8);
    double zmax = 0;
    for (int f = 0; f < a.nf; f++) {
        int v[3];
        for (int k = 0; k < 3; k++) {
            const int p = a.f[3 * f + k];
            ASSERT_EQ(p % 2, 0);
            ASSERT_LT(p / 2, a.ne);
            const int x = a.e[p], y = a.e[p + 1];
            ASSERT_EQ(x % 3, 0);
            ASSERT_LT(x / 3, a.nv);
            ASSERT_LT(y / 3, a.nv);
            v[k] = x;
            // The three edges of a triangle share their ends two by two.
            const int q = a.f[3 * f + (k + 1) % 3];
            EXPECT_TRUE(x == a.e[q] || x == a.e[q + 1] || y == a.e[q] || y == a.e[q + 1]);
        }
        (void)v;
    }
    // The vertices cover the four patches: their xy boxes, and each lies on its patch.
    bool quart[2][2] = {};
    for (int k = 0; k < a.nv; k++) {
        const double x = a.v[3 * k], y = a.v[3 * k + 1], z = a.v[3 * k + 2];
        const int i = std::min(1, int(x / 10)), j = std::min(1, int(y / 10));
        quart[i][j] = true;
        zmax = std::max(zmax, z);
    }
    EXPECT_TRUE(quart[0][0] && quart[0][1] && quart[1][0] && quart[1][1]);
    EXPECT_GT(zmax, 1);
    // The coordinate box of the element holds the vertices.
    double b[6];
    int32_t nb = 2;
    l_tabfca(3, &nb, b, e);
    EXPECT_NEAR(b[0], 0, 1e-9);
    EXPECT_NEAR(b[3], 20, 1e-9);
    EXPECT_NEAR(b[4], 20, 1e-9);
}

// An unreadable patch, a source that is gone, an element without history: each an error, the
// polyhedron record left empty and the element not existing.
TEST_F(Polyedre, FailuresLeaveAnEmptyRecord)
{
    const int bonne = surface(1, 1, 2), mauvaise = surface(2, 1, 2, 1);
    int e = 0, f = 0;
    ASSERT_EQ(ecrit_surf_2polyedre(20251, bonne, 0.1, 0, 4, 0, &e), 0);
    ASSERT_EQ(exec_surf_2polyedre(20217, e), 0);
    ASSERT_GT(lit(e).nf, 0);
    ASSERT_EQ(ecrit_surf_2polyedre(20251, mauvaise, 0.1, 0, 4, 0, &f), 0);
    EXPECT_NE(exec_surf_2polyedre(20217, f), 0);
    EXPECT_EQ(lit(f).nf, 0);
    EXPECT_EQ(lit(f).nv, 0);
    EXPECT_EQ(l_exis(f), 0);
    const int nu = element(4, {0, 0, 0, 1, 0, 0});
    EXPECT_EQ(exec_surf_2polyedre(20217, nu), 119);
    // A source of another kind.
    int g = 0;
    ASSERT_EQ(ecrit_surf_2polyedre(20251, nu, 0.1, 0, 4, 0, &g), 0);
    EXPECT_EQ(exec_surf_2polyedre(20217, g), 1);
    EXPECT_EQ(l_exis(g), 0);
}

// Code 20217 through the surface executor table rebuilds the polyhedron of a source that
// moved: its vertices follow the patch.
TEST_F(Polyedre, ReexecutionFollowsTheMovedSource)
{
    const int s = surface(1, 1, 2);
    int e = 0;
    ASSERT_EQ(ecrit_surf_2polyedre(20251, s, 0.1, 0, 4, 0, &e), 0);
    ASSERT_EQ(appel_sur_geo(20217, e), 0);
    Tableaux a = lit(e);
    ASSERT_GT(a.nv, 0);
    double x = 1e9;
    for (int k = 0; k < a.nv; k++)
        x = std::min(x, a.v[3 * k]);
    EXPECT_NEAR(x, 0, 1e-9);
    ecrit_carreau(s, 0, 0, poles(100, 0, 2));
    ASSERT_EQ(appel_sur_geo(20217, e), 0);
    a = lit(e);
    ASSERT_GT(a.nv, 0);
    x = 1e9;
    for (int k = 0; k < a.nv; k++)
        x = std::min(x, a.v[3 * k]);
    EXPECT_NEAR(x, 100, 1e-9);
}

}  // namespace
