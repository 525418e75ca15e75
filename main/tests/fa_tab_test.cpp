// Patch tables, and the poles of a surface's first patch seen in other work planes of a real
// database, against the frames computed here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "ba_alloc_test.h"
#include "ba_cal.h"
#include "bdd.h"
#include "fa_tab.h"
#include "tk_typ.h"
#include "zvtest.h"

namespace {

// Axes as rows, then the origin, as a plane element stores them.
struct Frame {
    double m[9];
    double o[3];
};

Frame random_frame(std::mt19937& g)
{
    std::uniform_real_distribution<double> u(-1, 1), far(-300, 300);
    Frame f;
    for (;;) {
        for (double& v : f.m) v = u(g);
        bool ok = true;
        for (int i = 0; i < 3 && ok; i++) {
            double* a = f.m + 3 * i;
            for (int k = 0; k < i; k++) {
                const double* b = f.m + 3 * k;
                const double d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
                for (int j = 0; j < 3; j++) a[j] -= d * b[j];
            }
            const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
            ok = l > 1e-3;
            for (int j = 0; j < 3 && ok; j++) a[j] /= l;
        }
        if (ok) break;
    }
    for (double& v : f.o) v = far(g);
    return f;
}

void to_base(const Frame& f, const double* p, double* q)
{
    for (int j = 0; j < 3; j++) q[j] = p[0] * f.m[j] + p[1] * f.m[3 + j] + p[2] * f.m[6 + j] + f.o[j];
}

void from_base(const Frame& f, const double* q, double* p)
{
    const double d[3] = {q[0] - f.o[0], q[1] - f.o[1], q[2] - f.o[2]};
    for (int i = 0; i < 3; i++) p[i] = d[0] * f.m[3 * i] + d[1] * f.m[3 * i + 1] + d[2] * f.m[3 * i + 2];
}

class PatchTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(ouvre_alloue_bdd(dir_.path().c_str()), 0);
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        std::mt19937 g(105);
        for (int p = 2; p <= 3; p++) {
            frames_[p] = random_frame(g);
            plane(p, frames_[p]);
        }
        maj_pla();
    }
    void TearDown() override { ferme_desalloue_bdd(); }

    // A plane element numbered num, followed by its origin and its three axes.
    static void plane(int num, const Frame& f)
    {
        const int e = aj_bdd_elt();
        e_type(11, e);
        e_snom(num == 2 ? "A" : "B", e);
        e_plan(num, e);
        std::vector<double> v(f.m, f.m + 9);
        v.insert(v.end(), f.o, f.o + 3);
        v.push_back(1.0);
        v.push_back(1.0);
        e_tabfca(1, (int)v.size(), v.data(), e);
        for (int k = 0; k < 4; k++) {
            const int a = aj_bdd_elt();
            e_type(k == 0 ? 1 : 5, a);
            e_plan(num, a);
        }
    }

    // A one-patch surface element of kind cas (1 Bezier, 2 rational) in plane pl, 3 x 2 poles.
    int surface(int cas, int pl, std::vector<double>* poles)
    {
        std::mt19937 g(cas * 10 + pl);
        std::uniform_real_distribution<double> c(-50, 50), w(0.3, 4);
        const int rat = cas == 2, nbpu = 3, nbpv = 2;
        poles->clear();
        for (int k = 0; k < nbpu * nbpv; k++) {
            const double W = rat ? w(g) : 1.0;
            for (int i = 0; i < 3; i++) poles->push_back(c(g) * W);
            if (rat) poles->push_back(W);
        }
        const int n = aj_bdd_elt();
        e_type(110, n);
        e_plan(pl, n);
        EXPECT_TRUE(cre_sur(n));
        SURF s;
        init_surface(&s);
        s.nbcu = s.nbcv = 1, s.cas = cas, s.rat = rat, s.nb = 4, s.nbu = s.nbv = 2;
        EXPECT_EQ(e_struct_surface(&s, n), 1);
        CARREAU k;
        init_carreau(&k);
        k.cas = cas, k.rat = rat, k.nbpu = nbpu, k.nbpv = nbpv;
        EXPECT_EQ(alloue_adpts_car(nbpu, nbpv, rat, &k.adrpts), 1);
        std::memcpy(k.adrpts, poles->data(), poles->size() * sizeof(double));
        EXPECT_EQ(e_carreau_surface(&k, 0, 0, n), 1);
        return n;
    }

    zvtest::TempDir dir_;
    Frame frames_[4];
};

TEST_F(PatchTables, TableOfRecords)
{
    for (auto [nu, nv] : {std::pair{3, 4}, {1, 1}, {7, 2}}) {
        const auto avant = batest::etat_allocateur();
        CARREAU* t = nullptr;
        ASSERT_EQ(tabadr_alloc(nu, nv, &t), 0);
        ASSERT_NE(t, nullptr);
        for (int k = 0; k < nu * nv; k++) init_carreau(&t[k]);  // every record is writable
        EXPECT_EQ(tabadr_free(nu, nv, t), 0);
        EXPECT_TRUE(batest::etat_allocateur() == avant) << nu << " x " << nv;
    }
}

// Whatever is asked, the poles come back as the frames computed here say, in a new array that
// the caller frees; the element keeps its own poles.
TEST_F(PatchTables, PolesInTheAskedPlane)
{
    const struct {
        int cas, de, vers;
    } cas[] = {{1, 2, 2}, {2, 2, 2}, {1, 2, 3}, {2, 3, 2}, {2, 2, 0}, {1, 0, 3}};
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.cas << " plane " << c.de << " -> " << c.vers);
        std::vector<double> poles;
        const int n = surface(c.cas, c.de, &poles);
        const auto avant = batest::etat_allocateur();
        CARREAU k;
        double* q = nullptr;
        ASSERT_EQ(trans_carreaux(n, -1, c.vers, &k, &q), 0);
        ASSERT_EQ(k.adrpts, q);
        CARREAU e;
        ASSERT_EQ(l_carreau_surface(&e, 0, 0, n), 1);
        EXPECT_NE(e.adrpts, q);
        EXPECT_EQ(std::memcmp(e.adrpts, poles.data(), poles.size() * sizeof(double)), 0);
        EXPECT_EQ(k.nbpu, 3);
        EXPECT_EQ(k.nbpv, 2);
        const int w = c.cas == 2 ? 4 : 3;
        for (int i = 0; i < 6; i++) {
            const double* p = &poles[w * i];
            const double W = w == 4 ? p[3] : 1.0;
            double x[3] = {p[0] / W, p[1] / W, p[2] / W}, b[3], r[3];
            if (c.de == c.vers) {
                EXPECT_EQ(std::memcmp(q + w * i, p, w * sizeof(double)), 0);
                continue;
            }
            if (c.de > 0) to_base(frames_[c.de], x, b);
            else std::memcpy(b, x, sizeof b);
            if (c.vers > 0) from_base(frames_[c.vers], b, r);
            else std::memcpy(r, b, sizeof r);
            for (int j = 0; j < 3; j++) EXPECT_NEAR(q[w * i + j] / W, r[j], 1e-9) << i;
            if (w == 4) {
                EXPECT_EQ(q[w * i + 3], p[3]);
            }
        }
        freeC(q, (unsigned)(w * 6 * sizeof(double)));
        EXPECT_TRUE(batest::etat_allocateur() == avant);
    }
}

// An element that is no surface, a member of no group, and a copy that cannot be allocated:
// the caller's record, its pole address and the allocator stay as they were.
TEST_F(PatchTables, FailuresChangeNothing)
{
    std::vector<double> poles;
    const int n = surface(1, 2, &poles);
    const int ligne = aj_bdd_elt();
    e_type(2, ligne);
    CARREAU k;
    std::memset(&k, 0x5a, sizeof k);
    const CARREAU garde = k;
    double* q = reinterpret_cast<double*>(&k);
    const auto avant = batest::etat_allocateur();
    EXPECT_EQ(trans_carreaux(ligne, -1, 3, &k, &q), 1);
    EXPECT_EQ(trans_carreaux(n, ligne, 3, &k, &q), 1);
    EXPECT_EQ(trans_carreaux(n, -2, 3, &k, &q), 1);
    EXPECT_TRUE(batest::etat_allocateur() == avant);

    // Every block the allocator can give is taken, then the copy is asked for.
    std::vector<std::pair<void*, unsigned>> pris;
    testing::internal::CaptureStdout();
    for (unsigned t = 1u << 20; t >= 8; t /= 2)
        while (void* b = mallocC(t)) pris.emplace_back(b, t);
    const auto plein = batest::etat_allocateur();
    EXPECT_EQ(trans_carreaux(n, -1, 3, &k, &q), TK_MEMOIRE);
    EXPECT_TRUE(batest::etat_allocateur() == plein);
    CARREAU* t = reinterpret_cast<CARREAU*>(&k);
    EXPECT_EQ(tabadr_alloc(2, 2, &t), TK_MEMOIRE);
    EXPECT_EQ(t, nullptr);
    testing::internal::GetCapturedStdout();
    for (auto [b, s] : pris) freeC(b, s);
    EXPECT_EQ(std::memcmp(&k, &garde, sizeof k), 0);
    EXPECT_EQ(q, reinterpret_cast<double*>(&k));
}

}  // namespace
