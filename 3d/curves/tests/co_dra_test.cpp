// The display decomposition of curve elements: the samples the display cache keeps, against
// Open CASCADE's curves at the same parameters, and the arrays handed to the caller.
#include "co_test.h"

#include "ba_dra.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "zvco.h"

namespace {

using cotest::Curve;

class DisplayDecomposition : public cotest::CurveTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(bdtest::open_db(dir_, "MAXELT 100\n"), 0);
        affecte_tolc(0.0001, 1e-08, 4 * std::atan(1.0), 999999999.9);
    }
    void TearDown() override { ferme_desalloue_bdd(); }

    // A curve element of type 99 + kind holding a copy of the curve, sampled nb times.
    int element(const Curve& c, int nb)
    {
        const int n = aj_bdd_elt();
        EXPECT_GT(n, 0);
        e_type(99 + c.kind, n);
        e_plan(0, n);
        e_exis(n);
        EXPECT_EQ(cre_cou(n), 1);
        COURBE k;
        init_courbe(&k);
        k.cas = c.kind, k.rat = c.dim() == 4, k.nbp = c.npoles(), k.deg = c.degree, k.nb = nb, k.nbn = c.nknots();
        EXPECT_EQ(alloue_adpts_cou(k.nbp, k.rat, &k.adrpts), 1);
        std::copy(c.poles.begin(), c.poles.end(), k.adrpts);
        if (k.nbn) {
            EXPECT_EQ(alloue_adnod_cou(k.nbn, &k.adrnod), 1);
            std::copy(c.knots.begin(), c.knots.end(), k.adrnod);
        }
        EXPECT_EQ(e_struct_courbe(&k, n), 1);
        return n;
    }

    zvtest::TempDir dir_;
};

struct Decomposee {
    int nbc = -1;
    int* nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pol = nullptr;
    int n() const { return nbp ? *nbp : 0; }
    void libere()
    {
        if (!nbp) return;
        const unsigned n = unsigned(*nbp);
        freeC(pts, n * 3u * sizeof(double));
        freeC(pol, n * unsigned(sizeof(GRX_POINT_POLY)));
        freeC(nbp, sizeof(int));
        nbp = nullptr;
    }
};

Decomposee decompose(int n)
{
    Decomposee d;
    EXPECT_EQ(decompose_courbe_bdd_dra(-1, n, &d.nbc, &d.nbp, &d.pts, &d.pol), 0);
    return d;
}

// Random curves of every kind: one polyline of nb + 1 samples (21 for nb 0, 2 for two poles)
// at equal steps, each the oracle's point at that parameter.
TEST_F(DisplayDecomposition, SamplesAtEqualStepsMatchTheOracle)
{
    for (int essai = 0; essai < 40; essai++) {
        const int kind = 1 + essai % 4;
        const Curve c = random_curve(kind);
        const int nb = essai % 3 == 0 ? 0 : ui(1, 30);
        SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << c.npoles() << " poles, nb " << nb);
        Decomposee d = decompose(element(c, nb));
        ASSERT_EQ(d.nbc, 1);
        const int pas = c.npoles() == 2 ? 1 : nb == 0 ? 20 : nb;
        ASSERT_EQ(d.n(), pas + 1);
        const Handle(Geom_BSplineCurve) o = cotest::oracle(c);
        for (int i = 0; i <= pas; i++) {
            const gp_Pnt p = o->Value(std::min(1.0, i * (1.0 / pas)));
            const double q[3] = {p.X(), p.Y(), p.Z()};
            EXPECT_LT(cotest::dist(d.pts + 3 * i, q), 1e-9 * (1 + cotest::norm(q))) << "sample " << i;
        }
        d.libere();
    }
}

// An element that is not a curve gives nothing and leaves the outputs as they were.
TEST_F(DisplayDecomposition, NotACurveGivesNothing)
{
    const int n = aj_bdd_elt();
    e_type(2, n);
    e_exis(n);
    int nbc = 7;
    int* nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pol = nullptr;
    EXPECT_EQ(decompose_courbe_bdd_dra(-1, n, &nbc, &nbp, &pts, &pol), 0);
    EXPECT_EQ(nbc, 7);
    EXPECT_EQ(nbp, nullptr);
    EXPECT_EQ(pts, nullptr);
    EXPECT_EQ(pol, nullptr);
}

}  // namespace
