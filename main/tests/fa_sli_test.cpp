// Display records of limited surfaces read from a real element database: every patch's
// boundary, then every line of constant v, then every line of constant u, in the flat arrays of
// the display cache; a failing patch leaves no record and nothing allocated.
#include "su_test.h"

#include "ba_alloc_test.h"
#include "ba_dra_test.h"
#include "bdd.h"
#include "fa_iso.h"
#include "fa_sli.h"
#include "tk.h"
#include "zvsu.h"

namespace {

using sutest::Patch;

class SurfLim : public batest::Piece {
protected:
    // A surface of nbcu x nbcv patches; patch (row j, column i) is p moved by (2i, 3j), each
    // limited by a triangle when lim is set; patch number mauvais (rational p) has zero weights.
    int surface(const Patch& p, int nb, int nbu, int nbv, int nbcu, int nbcv, bool lim, int mauvais = -1)
    {
        const int n = element(110, {0, 0, 0});
        EXPECT_TRUE(cre_sur(n));
        SURF s;
        init_surface(&s);
        s.nbcu = nbcu, s.nbcv = nbcv, s.cas = p.cas, s.rat = p.width() == 4, s.nb = nb, s.nbu = nbu, s.nbv = nbv;
        EXPECT_EQ(e_struct_surface(&s, n), 1);
        for (int j = 0; j < nbcv; j++)
            for (int i = 0; i < nbcu; i++) {
                CARREAU c = p.c();
                c.nb = nb, c.nbu = nbu, c.nbv = nbv;
                EXPECT_EQ(alloue_adpts_car(p.nbpu, p.nbpv, c.rat, &c.adrpts), 1);
                const size_t w = p.width();
                for (size_t k = 0; k < p.poles.size(); k++) {
                    const double wk = w == 4 ? p.poles[k - k % 4 + 3] : 1.0;
                    c.adrpts[k] = p.poles[k] + (k % w == 0 ? 2 * i * wk : k % w == 1 ? 3 * j * wk : 0);
                    if (j * nbcu + i == mauvais)
                        c.adrpts[k] = 0;
                }
                c.adrnou = c.adrnov = nullptr;
                c.nbnu = c.nbnv = 0;
                if (lim) {
                    c.nbcl = 1;
                    c.adrnbp = static_cast<int32_t*>(mallocC(sizeof(int32_t)));
                    c.adrlim = static_cast<double**>(mallocC(sizeof(double*)));
                    c.adrnbp[0] = 4;
                    c.adrlim[0] = static_cast<double*>(mallocC(8 * sizeof(double)));
                    const double t[8] = {0.1, 0.1, 0.9, 0.1, 0.5, 0.9, 0.1, 0.1};
                    std::memcpy(c.adrlim[0], t, sizeof t);
                }
                EXPECT_EQ(e_carreau_surface(&c, j, i, n), 1);
            }
        return n;
    }
    using Record = sutest::Record;
    std::mt19937 rng_{152};
};

Patch bezier(std::mt19937& rng, int nbpu, int nbpv, int cas = 1)
{
    Patch p;
    p.cas = cas;
    p.nbpu = nbpu;
    p.nbpv = nbpv;
    std::uniform_real_distribution<double> z(-0.3, 0.3);
    for (int j = 0; j < nbpv; j++)
        for (int i = 0; i < nbpu; i++)
            if (cas == 2)
                p.poles.insert(p.poles.end(), {i / (nbpu - 1.0), j / (nbpv - 1.0), z(rng), 1.0});
            else
                p.poles.insert(p.poles.end(), {i / (nbpu - 1.0), j / (nbpv - 1.0), z(rng)});
    return p;
}

// The polylines of one family of every patch as carreau_lim_pg gives them, patch by patch in
// the reading order (column i, then row j).
std::vector<std::vector<double>> attendues(int n, int nbcu, int nbcv, int famille)
{
    std::vector<std::vector<double>> r;
    for (int i = 0; i < nbcu; i++)
        for (int j = 0; j < nbcv; j++) {
            CARREAU c;
            init_carreau(&c);
            EXPECT_TRUE(l_carreau_surface(&c, j, i, n));
            LPG3 l[3] = {PG3lpg0, PG3lpg0, PG3lpg0};
            const double pas = 1.0 / c.nb;
            EXPECT_EQ(carreau_lim_pg(c, 1.0 / c.nbu, c.nbpu == 2 ? 1 : pas, 1.0 / c.nbv, c.nbpv == 2 ? 1 : pas, &l[1],
                                     &l[2], &l[0]),
                      0);
            for (int k = 0; k < l[famille].n; k++) {
                std::vector<double> v;
                for (int m = 0; m < l[famille].l[k].n; m++)
                    v.insert(v.end(), {l[famille].l[k].p[m].x, l[famille].l[k].p[m].y, l[famille].l[k].p[m].z});
                r.push_back(v);
            }
            for (auto& x : l)
                PG3lpgfree(&x);
        }
    return r;
}

TEST_F(SurfLim, AllPatchesBoundariesThenLinesOfConstantVThenOfConstantU)
{
    const Patch p = bezier(rng_, 4, 3);
    for (bool lim : {true, false}) {
        const int n = surface(p, 8, 4, 3, 2, 3, lim);
        Record r;
        ASSERT_EQ(decompose_surface_bdd_dra(-1, n, &r.nbc, &r.nbp, &r.pts, &r.pol), 0);
        std::vector<std::vector<double>> toutes;
        for (int f = 0; f < 3; f++) {
            const auto a = attendues(n, 2, 3, f);
            EXPECT_GE(a.size(), 6u) << f;
            toutes.insert(toutes.end(), a.begin(), a.end());
        }
        ASSERT_EQ(r.nbc, (int)toutes.size());
        const double* q = r.pts;
        for (int i = 0; i < r.nbc; i++) {
            ASSERT_EQ(3 * r.nbp[i], (int)toutes[i].size()) << i;
            EXPECT_EQ(std::vector<double>(q, q + 3 * r.nbp[i]), toutes[i]) << i;
            q += 3 * r.nbp[i];
        }
        // Each of the six patches shows up: every point lies in its patch's own box.
        std::set<std::pair<int, int>> vus;
        for (int k = 0; k < r.total(); k++)
            vus.insert({(int)std::floor(r.pts[3 * k] / 2 + 1e-9), (int)std::floor(r.pts[3 * k + 1] / 3 + 1e-9)});
        EXPECT_EQ(vus.size(), 6u);
        r.libere();
    }
}

// Two poles each way: the steps along both families are 1, so an iso-line has its two ends.
TEST_F(SurfLim, BilinearPatchesHaveTwoPointIsoLines)
{
    const Patch p = bezier(rng_, 2, 2);
    const int n = surface(p, 10, 4, 4, 1, 1, true);
    Record r;
    ASSERT_EQ(decompose_surflim_bdd_dra(-1, n, &r.nbc, &r.nbp, &r.pts, &r.pol), 0);
    const int bords = (int)attendues(n, 1, 1, 0).size();
    ASSERT_GT(r.nbc, bords);
    for (int i = bords; i < r.nbc; i++)
        EXPECT_EQ(r.nbp[i], 2) << i;
    r.libere();
}

// A patch that fails: no record, the outputs as they were, the allocator as before.
TEST_F(SurfLim, AFailingPatchLeavesNoRecordAndNothingAllocated)
{
    const Patch p = bezier(rng_, 3, 3, 2);
    const int n = surface(p, 8, 4, 4, 2, 2, true, 3);
    const int seg = element(2, {0, 0, 0, 1, 1, 1});
    const auto avant = batest::etat_allocateur();
    int nbc = 77, *nbp = reinterpret_cast<int*>(0x10);
    double* pts = reinterpret_cast<double*>(0x20);
    GRX_POINT_POLY* pol = reinterpret_cast<GRX_POINT_POLY*>(0x30);
    EXPECT_EQ(decompose_surflim_bdd_dra(-1, n, &nbc, &nbp, &pts, &pol), 0);
    EXPECT_EQ(nbc, 77);
    EXPECT_EQ(nbp, reinterpret_cast<int*>(0x10));
    EXPECT_EQ(pts, reinterpret_cast<double*>(0x20));
    EXPECT_EQ(pol, reinterpret_cast<GRX_POINT_POLY*>(0x30));
    EXPECT_TRUE(batest::etat_allocateur() == avant);
    // An element that is no surface leaves everything as well.
    EXPECT_EQ(decompose_surflim_bdd_dra(-1, seg, &nbc, &nbp, &pts, &pol), 0);
    EXPECT_EQ(nbc, 77);
    EXPECT_TRUE(batest::etat_allocateur() == avant);
}

}  // namespace
