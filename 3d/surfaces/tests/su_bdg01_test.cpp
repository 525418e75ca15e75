// Display records of surface elements read from a real element database: the borders first,
// then the interior iso-curves, every point on its patch; several or limited patches go to the
// limited-surface records.
#include "su_test.h"

#include "ba_alloc_test.h"
#include "ba_dra_test.h"
#include "ba_sta.h"
#include "bdd.h"
#include "fa_sli.h"
#include "zvsu.h"

namespace {

using sutest::Patch;

// Builds on the test database piece of batest, so each surface is stored as a real element and
// read back by the display code through its element number.
class Enregistrement : public batest::Piece {
protected:
    // A surface element of nbcu x nbcv copies of the patch p, with the densities given.
    int surface(const Patch& p, int nb, int nbu, int nbv, int nbcu = 1, int nbcv = 1, int nbcl = 0)
    {
        // The element must exist and have its surface created before the header can be stored, and
        // the header gives the patch counts before any patch is stored.
        const int n = element(110, {0, 0, 0});
        EXPECT_TRUE(cre_sur(n));
        SURF s;
        init_surface(&s);
        // Kinds 2 and 4 are the rational ones, with four doubles a pole instead of three.
        s.nbcu = nbcu, s.nbcv = nbcv, s.rat = p.cas == 2 || p.cas == 4, s.cas = p.cas;
        s.nb = nb, s.nbu = nbu, s.nbv = nbv;
        EXPECT_EQ(e_struct_surface(&s, n), 1);
        for (int j = 0; j < nbcv; j++)
            for (int i = 0; i < nbcu; i++) {
                // Each patch gets its own copy of the poles, allocated here, so the element never
                // points into the vector of p. The knots are dropped, which makes this helper fit
                // only for nets without knots, such as those of bezier().
                CARREAU c = p.c();
                EXPECT_EQ(alloue_adpts_car(p.nbpu, p.nbpv, c.rat, &c.adrpts), 1);
                std::memcpy(c.adrpts, p.poles.data(), p.poles.size() * sizeof(double));
                c.adrnou = c.adrnov = nullptr;
                c.nbnu = c.nbnv = 0;
                // The element takes the limit arrays over.
                if (nbcl) {
                    // One limit of three (u, v) pairs, hence 6 doubles for a count of 3: the
                    // triangle (0.1, 0.1), (0.9, 0.1), (0.5, 0.9) inside the unit square.
                    c.nbcl = 1;
                    c.adrnbp = static_cast<int32_t*>(mallocC(sizeof(int32_t)));
                    c.adrlim = static_cast<double**>(mallocC(sizeof(double*)));
                    c.adrnbp[0] = 3;
                    c.adrlim[0] = static_cast<double*>(mallocC(6 * sizeof(double)));
                    const double lim[6] = {0.1, 0.1, 0.9, 0.1, 0.5, 0.9};
                    std::memcpy(c.adrlim[0], lim, sizeof lim);
                }
                EXPECT_EQ(e_carreau_surface(&c, j, i, n), 1);
            }
        return n;
    }
    using Record = sutest::Record;
    // The fixed seed gives each test the same nets at every run.
    std::mt19937 rng_{7};
};

// Starts from a random net of kind 1 and forces its pole counts. The resize keeps the first random
// values and fills with zeros if the net grows, so the poles always match nbpu x nbpv.
Patch bezier(std::mt19937& rng, int nbpu, int nbpv)
{
    Patch p = sutest::random_patch(rng, 1);
    p.nbpu = nbpu;
    p.nbpv = nbpv;
    p.poles.resize((size_t)nbpu * nbpv * 3);
    return p;
}

TEST_F(Enregistrement, BordersThenIsoCurvesOnThePatch)
{
    const struct {
        int nbpu, nbpv, nb, nbu, nbv;
        // Expected points of each polyline, in record order. A direction with two poles is
        // straight and takes 2 points, the others nb + 1. For 3 x 2 poles with nb 4, nbu 2, nbv 3:
        // borders at constant u 2, 2, borders at constant v 5, 5, then u = 1/2 with 2 and v = 1/3,
        // 2/3 with 5, 5.
        std::vector<int> counts;
    } cas[] = {
        {2, 2, 8, 1, 1, {2, 2, 2, 2}},
        {4, 4, 10, 4, 2, {11, 11, 11, 11, 11, 11, 11, 11}},
        {3, 2, 4, 2, 3, {2, 2, 5, 5, 2, 5, 5}},
        // Counts of 0 stand for 1: borders only, one step a curve.
        {4, 3, 0, 0, 0, {2, 2, 2, 2}},
    };
    for (const auto& e : cas) {
        SCOPED_TRACE(testing::Message() << e.nbpu << " x " << e.nbpv << " nb " << e.nb);
        const Patch p = bezier(rng_, e.nbpu, e.nbpv);
        const int n = surface(p, e.nb, e.nbu, e.nbv);
        Record r;
        ASSERT_EQ(decompose_surface_bdd_dra(-1, n, &r.nbc, &r.nbp, &r.pts, &r.pol), 0);
        ASSERT_EQ(std::vector<int>(r.nbp, r.nbp + r.nbc), e.counts);
        // Each polyline's points, recomputed from the polyline order.
        const int nbu = e.nbu ? e.nbu : 1, nbv = e.nbv ? e.nbv : 1;
        // True means that u is held at the second value while v runs; false holds v. The four
        // borders come first, so nbu 4 and nbv 2 give 4 + 3 + 1 = 8 polylines.
        std::vector<std::pair<bool, double>> isos = {{true, 0}, {true, 1}, {false, 0}, {false, 1}};
        for (int k = 1; k < nbu; k++)
            isos.push_back({true, (double)k / nbu});
        for (int k = 1; k < nbv; k++)
            isos.push_back({false, (double)k / nbv});
        ASSERT_EQ((int)isos.size(), r.nbc);
        const double* q = r.pts;
        for (int i = 0; i < r.nbc; i++)
            for (int k = 0; k < r.nbp[i]; k++, q += 3) {
                // Points are evenly spaced in the parameter: 5 points fall at 0, 0.25, 0.5, 0.75
                // and 1.
                const double t = (double)k / (r.nbp[i] - 1);
                double a[3];
                ASSERT_EQ(point_carreau(p.c(), isos[i].first ? isos[i].second : t, isos[i].first ? t : isos[i].second,
                                        a),
                          1);
                EXPECT_TRUE(sutest::near3(q, a, 1e-12)) << "polyline " << i << " point " << k;
            }
        r.libere();
    }
}

TEST_F(Enregistrement, SeveralOrLimitedPatchesGoToTheLimitedRecords)
{
    const Patch p = bezier(rng_, 3, 3);
    // Two patches without limits, then a single patch with one limit: either condition alone must
    // be enough to leave the plain records.
    for (auto [nbcu, nbcv, nbcl] : {std::tuple{2, 1, 0}, std::tuple{1, 1, 1}}) {
        const int n = surface(p, 4, 2, 2, nbcu, nbcv, nbcl);
        Record r, l;
        ASSERT_EQ(decompose_surface_bdd_dra(-1, n, &r.nbc, &r.nbp, &r.pts, &r.pol), 0);
        ASSERT_EQ(decompose_surflim_bdd_dra(-1, n, &l.nbc, &l.nbp, &l.pts, &l.pol), 0);
        // Without this, two empty records would compare equal and prove nothing.
        ASSERT_GT(r.nbc, 0);
        ASSERT_EQ(r.nbc, l.nbc);
        EXPECT_EQ(std::vector<int>(r.nbp, r.nbp + r.nbc), std::vector<int>(l.nbp, l.nbp + l.nbc));
        EXPECT_EQ(std::vector<double>(r.pts, r.pts + 3 * r.total()), std::vector<double>(l.pts, l.pts + 3 * l.total()));
        r.libere();
        l.libere();
    }
}

TEST_F(Enregistrement, AnElementThatIsNoSurfaceLeavesTheRecordEmpty)
{
    const int n = element(2, {0, 0, 0, 1, 1, 1});
    // Taken after the element is made, since only the decomposition itself must leave the
    // allocator unchanged.
    const auto avant = batest::etat_allocateur();
    Record r;
    EXPECT_EQ(decompose_surface_bdd_dra(-1, n, &r.nbc, &r.nbp, &r.pts, &r.pol), 0);
    EXPECT_EQ(r.nbc, 0);
    EXPECT_EQ(r.nbp, nullptr);
    EXPECT_TRUE(batest::etat_allocateur() == avant);
}

}  // namespace
