// Sections read from a real element database into entries and made compatible: common break
// points, cuts, raised pole counts, markers, surface borders; every failure of the command's
// run gives back all it took.
#include "su_fit.h"

#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"

namespace {

using sufit::Entrees;
using sufit::Resultat;

// Chains of elements are built in the database and read as the sections of direction 0 into an
// Entrees, which then holds, for each section, the same number of entries with matching pole
// counts. The tests look at the entries through e.poles and fin, and compare the ends of the
// entries with breaks worked out by hand from the lengths. The last two tests run the whole
// command through sufit::multi_sections instead, and compare snapshots of the allocator taken
// before and after it. The entries keep a pointer into their own copy of the section list, so that
// copy must not be changed while they are in use.
class Lecture : public sufit::Base {
protected:
    // Reads the sections in mode cas into e.
    int lit(Entrees& e, const std::vector<int>& sections, int cas = 1, int rat = 0, int tiso1 = 0, int tiso2 = 0)
    {
        // Set first, since fin and e.poles later take the width of a pole from the entries and not
        // from the caller.
        e.rat = rat;
        if (int c = e.cree_adresses())
            return c;
        // Copied into e so that the pointer in e.deb stays valid after the caller's temporary list
        // is gone.
        e.deb0 = sections;
        e.cpt[0] = (int)sections.size();
        e.deb[0] = e.deb0.data();
        return alloue_entrees_surface(rat, cas, 0, 0, 0, 0.01, 0, 0, e.cpt, e.deb, tiso1, tiso2, 0, nullptr, nullptr,
                                      0, e.nbe, e.nbc, e.nbp, e.ent, e.lon);
    }
    // A polyline of segments through the points (3 doubles each).
    static int polyligne(const std::vector<std::vector<double>>& p)
    {
        std::vector<int> e;
        // Written as i + 1 < size because size() - 1 would wrap round on an empty list.
        for (size_t i = 0; i + 1 < p.size(); i++)
            e.push_back(seg(p[i].data(), p[i + 1].data()));
        return chaine(e);
    }
    // The last pole (Cartesian) of entry k of section c.
    static std::vector<double> fin(const Entrees& e, int c, int k)
    {
        const int w = e.rat + 3;
        // Poles of an entry lie one after another, w doubles each; the last starts at (count - 1)
        // * w.
        const double* p = e.poles(0, c, k) + (size_t)(e.nbp[0][c][k] - 1) * w;
        const double h = w == 4 ? p[3] : 1.0;
        return {p[0] / h, p[1] / h, p[2] / h};
    }
    // A surface element of two Bezier patches side by side (u), kind 1 or 2.
    static int surface(int cas)
    {
        // Kind 1 gives element type 110, without weights; kind 2 gives type 111, with a fourth
        // double per pole.
        const int n = element(110 + cas - 1, {0, 0, 0});
        EXPECT_TRUE(cre_sur(n));
        SURF s;
        init_surface(&s);
        s.nbcu = 2, s.nbcv = 1, s.rat = cas == 2, s.cas = cas;
        EXPECT_EQ(e_struct_surface(&s, n), 1);
        const int w = cas == 2 ? 4 : 3;
        for (int j = 0; j < 2; j++) {
            CARREAU c;
            init_carreau(&c);
            c.cas = cas, c.rat = cas == 2, c.nbpu = 3, c.nbpv = 3;
            EXPECT_EQ(alloue_adpts_car(3, 3, c.rat, &c.adrpts), 1);
            for (int b = 0; b < 3; b++)
                for (int a = 0; a < 3; a++) {
                    double* p = c.adrpts + ((size_t)b * 3 + a) * w;
                    const double h = cas == 2 ? 1.0 + 0.25 * a : 1.0;
                    // Patch j covers x from 2j to 2j + 2 and y from 0 to 2. Its v = 0 border (b =
                    // 0) has z = 0, and its v = 1 border (b = 2) climbs to z = 1.2, so the two
                    // borders can be told apart.
                    const double x[3] = {2.0 * j + a, 1.0 * b, 0.3 * a * b};
                    // Coordinates go in multiplied by the weight, which is 1, 1.25, 1.5 along u
                    // for kind 2.
                    for (int q = 0; q < 3; q++)
                        p[q] = x[q] * h;
                    if (w == 4)
                        p[3] = h;
                }
            EXPECT_EQ(e_carreau_surface(&c, 0, j, n), 1);
        }
        return n;
    }
};

TEST_F(Lecture, SectionsOfTwoAndThreePiecesShareFourBreaks)
{
    Entrees e;
    const int a = polyligne({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}});
    const int b = polyligne({{0, 5, 2}, {2, 5, 2}, {4, 5, 2}, {6, 5, 2}});
    ASSERT_EQ(lit(e, {a, b}), 0);
    ASSERT_EQ(e.nbe[0][0], 4);
    ASSERT_EQ(e.nbe[0][1], 4);
    // The first section breaks at 1/2 of its length, the second at 1/3 and 2/3. Together that
    // makes 1/3, 1/2, 2/3 and 1, which on a length of 6 are x = 2, 3, 4 and 6.
    const double x[4] = {2, 3, 4, 6};
    for (int k = 0; k < 4; k++)
        for (int c = 0; c < 2; c++) {
            EXPECT_NEAR(fin(e, c, k)[0], x[k], 1e-12) << c << " " << k;
            EXPECT_EQ(e.nbc[0][c][k], 1);
            EXPECT_EQ(e.nbp[0][c][k], 2);
        }
    // Each entry's end within the piece it was cut from.
    const double la[4] = {2.0 / 3, 1, 1.0 / 3, 1}, lb[4] = {1, 0.5, 1, 1};
    for (int k = 0; k < 4; k++) {
        EXPECT_NEAR(e.lon[0][0][k][0], la[k], 1e-12) << k;
        EXPECT_NEAR(e.lon[0][1][k][0], lb[k], 1e-12) << k;
    }
}

TEST_F(Lecture, PieceCountsAreRaisedToTheLargest)
{
    Entrees e;
    const double p0[3] = {0, 0, 0}, p1[3] = {3, 0, 0};
    const int s0 = chaine({seg(p0, p1)});
    const int s1 = chaine({courbe(1, {0, 4, 0, 1, 5, 1, 2, 3, 0, 3, 4, 0})});
    ASSERT_EQ(lit(e, {s0, s1}), 0);
    ASSERT_EQ(e.nbe[0][0], 1);
    ASSERT_EQ(e.nbe[0][1], 1);
    ASSERT_EQ(e.nbp[0][0][0], 4);
    ASSERT_EQ(e.nbp[0][1][0], 4);
    // Raising a line from two poles to four without changing it spaces the poles evenly: x = 0, 1,
    // 2, 3.
    for (int i = 0; i < 4; i++)
        EXPECT_NEAR(e.poles(0, 0, 0)[3 * i], i, 1e-12);
}

TEST_F(Lecture, BreaksCloserThanTheFractionToleranceAreOne)
{
    struct Cas {
        const char* name;
        double pli;  // where the second section breaks, of 10
        int entrees;
    };
    // As fractions of the length, 5.0005 is 0.50005, only 0.00005 from the other section's break,
    // so the two merge; 5.01 is 0.501, ten times the tolerance away, and adds a third entry.
    for (const Cas& c : std::vector<Cas>{{"same break", 5.0, 2}, {"within 1e-4", 5.0005, 2}, {"apart", 5.01, 3}}) {
        Entrees e;
        const int a = polyligne({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
        const int b = polyligne({{0, 3, 0}, {c.pli, 3, 0}, {10, 3, 0}});
        ASSERT_EQ(lit(e, {a, b}), 0);
        EXPECT_EQ(e.nbe[0][0], c.entrees) << c.name;
        EXPECT_EQ(e.nbe[0][1], c.entrees) << c.name;
    }
}

TEST_F(Lecture, AVeryShortPieceCountsAsTwiceTheFractionTolerance)
{
    Entrees e;
    // The last piece is 0.00005 long, less than 1e-4 of the whole. Counted as 0.0002 it makes the
    // total 1.0002, so the break falls at 1 / 1.0002 and stays clear of the end instead of merging
    // with it.
    const int a = polyligne({{0, 0, 0}, {1, 0, 0}, {1.00005, 0, 0}});
    const int b = polyligne({{0, 3, 0}, {1, 3, 0}});
    ASSERT_EQ(lit(e, {a, b}), 0);
    ASSERT_EQ(e.nbe[0][1], 2);
    EXPECT_NEAR(fin(e, 1, 0)[0], 1 / 1.0002, 1e-12);
}

TEST_F(Lecture, AMarkerGivesEachStretchAnEqualShare)
{
    // Lengths 1, 3, 1 with a marker after the second: breaks at 1/8 and 1/2 instead of 1/5, 4/5.
    for (bool marque : {true, false}) {
        Entrees e;
        const double p[4][3] = {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {5, 0, 0}};
        const int e1 = seg(p[0], p[1]), e2 = seg(p[1], p[2]), e3 = seg(p[2], p[3]);
        // The marker splits the section into two stretches worth 1/2 each. Within the first,
        // lengths 1 and 3 share that half as 1/8 and 3/8; the last segment gets the other half
        // although it is only 1 long.
        if (marque)
            marqueur(e2);
        const int a = chaine({e1, e2, e3});
        const int b = polyligne({{0, 3, 0}, {8, 3, 0}});
        ASSERT_EQ(lit(e, {a, b}), 0);
        ASSERT_EQ(e.nbe[0][1], 3);
        // The second section is 8 long, so its cuts show the fractions directly: 1/8 and 1/2 give
        // 1 and 4, while 1/5 and 4/5 give 1.6 and 6.4.
        const double x[3] = {marque ? 1.0 : 1.6, marque ? 4.0 : 6.4, 8.0};
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(fin(e, 1, k)[0], x[k], 1e-12) << marque << " " << k;
    }
}

TEST_F(Lecture, ReversedAndRationalPiecesKeepContinuousWeights)
{
    // A circle of four rational pieces against a reversed arc chain: one weight at each joint.
    Entrees e;
    const int a = chaine({cercle(0, 0, 0, 2)});
    // A negative number runs the element backwards. The first arc then ends at (2, 0, 3), where
    // the second, also reversed, begins, so the chain is continuous.
    const int b = chaine({-arc(0, 0, 3, 2, 0, M_PI), -arc(0, 0, 3, 2, M_PI, 2 * M_PI)});
    ASSERT_EQ(lit(e, {a, b}, 1, 1), 0);
    ASSERT_EQ(e.nbe[0][0], e.nbe[0][1]);
    for (int c = 0; c < 2; c++)
        for (int k = 1; k < e.nbe[0][c]; k++) {
            const double* prev = e.poles(0, c, k - 1) + (size_t)(e.nbp[0][c][k - 1] - 1) * 4;
            // Compared as stored, not only as points: two entries can meet at the same point with
            // different weights, and that would fail here.
            EXPECT_NEAR(e.poles(0, c, k)[3], prev[3], 1e-12) << c << " " << k;
            for (int q = 0; q < 3; q++)
                EXPECT_NEAR(e.poles(0, c, k)[q] / e.poles(0, c, k)[3], prev[q] / prev[3], 1e-12);
        }
    // Every entry of both sections lies on its circle.
    for (int c = 0; c < 2; c++)
        for (int k = 0; k < e.nbe[0][c]; k++) {
            double pt[3];
            for (double t : {0.0, 0.4, 1.0}) {
                // The evaluator takes a non-const pointer, hence the cast; the 2 selects poles
                // with weights, as in a reading with rat = 1.
                ASSERT_EQ(pt_courbe(const_cast<double*>(e.poles(0, c, k)), e.nbp[0][c][k], 0, nullptr, 0, 2, t, pt), 0);
                EXPECT_NEAR(std::hypot(pt[0], pt[1]), 2, 1e-12);
            }
        }
}

TEST_F(Lecture, SurfaceBordersAreReadAsOnePieceEntries)
{
    for (int cas : {1, 2}) {
        // Mode 8: the v = 0 border of the surface, then a segment.
        {
            Entrees e;
            const double a[3] = {0, 0, 5}, b[3] = {4, 0, 5};
            // In this mode the first section is the number of the surface itself, not of a chain.
            // Weights are asked for with both kinds, so the kind 1 surface is read into weighted
            // poles too.
            ASSERT_EQ(lit(e, {surface(cas), chaine({seg(a, b)})}, 8, 1, 0), 0) << cas;
            // One entry for each of the two patches along the border; the single segment is cut in
            // half to match.
            ASSERT_EQ(e.nbe[0][0], 2);
            ASSERT_EQ(e.nbe[0][1], 2);
            for (int k = 0; k < 2; k++) {
                const std::vector<double> f = fin(e, 0, k);
                EXPECT_NEAR(f[0], 2.0 * k + 2, 1e-12);
                EXPECT_NEAR(f[1], 0, 1e-12);
                EXPECT_NEAR(fin(e, 1, k)[0], 2.0 * k + 2, 1e-9);
            }
        }
        // Mode 9: both ends borders (v = 0 first, v = 1 last) with a segment between.
        {
            Entrees e;
            const double a[3] = {0, 1, 5}, b[3] = {4, 1, 5};
            // The last two arguments choose the borders: 0 takes v = 0 of the first surface, 2
            // takes v = 1 of the last.
            ASSERT_EQ(lit(e, {surface(cas), chaine({seg(a, b)}), surface(cas)}, 9, 1, 0, 2), 0) << cas;
            for (int c = 0; c < 3; c++)
                ASSERT_EQ(e.nbe[0][c], 2);
            // The far corner of the second patch, a = 2 and b = 2, is (4, 2, 1.2).
            EXPECT_NEAR(fin(e, 2, 1)[1], 2, 1e-12);
            EXPECT_NEAR(fin(e, 2, 1)[2], 0.3 * 2 * 2, 1e-12);
            Resultat res;
            ASSERT_EQ(sufit::ajuste(e, 0, 0.9, 0, res), 0);
            // Two entries per section give two patches in u, and three sections leave two
            // intervals in v.
            EXPECT_EQ(res.nb_u, 2);
            EXPECT_EQ(res.nb_v, 2);
        }
    }
}

TEST_F(Lecture, EveryFailureOfTheRunGivesBackAllItTook)
{
    const double o[3] = {0, 0, 0}, a[3] = {3, 0, 0}, b[3] = {0, 2, 1}, c[3] = {3, 2, 1};
    const int bon0 = chaine({seg(o, a)}), bon1 = chaine({seg(b, c)});
    const int efface = seg(o, c);
    // The segment is created and then deleted, so its number was valid once but no longer names an
    // element.
    sup_bdd_elt(efface);
    const int point = element(1, {1, 1, 1});
    e_prof(point, MAXELT_gen, MAXELT_gen);
    const int neuf = element(9, {0, 0, 0, 1, 1, 1});
    e_prof(neuf, MAXELT_gen, MAXELT_gen);
    // Its type is that of a surface, but no surface structure or patch is ever written for it.
    const int plat = element(110, {0, 0, 0});
    struct Cas {
        const char* name;
        std::vector<int> sections;
        int cas;
        int code;
    };
    const std::vector<Cas> cases = {
        {"deleted element", {bon0, efface}, 1, SU_FIT_INVALIDE},
        {"a point", {bon0, point}, 1, SU_FIT_ELEMENT},
        {"an element of four pieces it cannot make", {bon0, neuf}, 1, SU_FIT_ELEMENT},
        {"no surface for a border", {bon0, bon1}, 8, SU_FIT_INVALIDE},
        {"surface without patches", {plat, bon1}, 8, SU_FIT_INVALIDE},
    };
    for (const Cas& k : cases) {
        // Taken after the elements are built and before the result exists; the inner block
        // destroys the result before the second snapshot, so only memory kept by the run could
        // make them differ.
        const auto avant = bdtest::whole_allocator();
        {
            Resultat res;
            EXPECT_EQ(sufit::multi_sections(1, k.sections, res, 0, 0.9, 1, k.cas), k.code) << k.name;
            EXPECT_EQ(res.lis, nullptr);
        }
        EXPECT_EQ(bdtest::whole_allocator(), avant) << k.name;
    }
}

TEST_F(Lecture, NoMemoryAtAnyStepGivesBackAllItTook)
{
    std::vector<int> s;
    for (int k = 0; k < 2; k++)
        s.push_back(chaine({cercle(0, 0, 3.0 * k, 1.0 + k), arc(5, 0, 3.0 * k, 1, 0, 1)}));
    // A run with memory to spare gives the point that the first successful run on a budget must
    // reproduce.
    Resultat ref;
    ASSERT_EQ(sufit::multi_sections(1, s, ref, 0, 0.9, 1), 0);
    double ref_pt[3];
    sufit::point(ref, 0, 0, 0.3, 0.6, ref_pt);
    // The function given to the driver returns true once a run succeeds, which ends the search;
    // the driver's result is used as the number of budgets that failed.
    const int echecs = bdtest::failures_until_success(
        [&](unsigned budget) {
            int code;
            bool juste = false, vide = true;
            // Declared outside the block that limits memory, so the snapshots outlive it and the
            // checks that may need memory themselves run after the limit is lifted.
            std::vector<uintptr_t> avant, apres;
            {
                // Failures are told after the allocator's warnings are let go.
                bdtest::Exhaust dry(budget);
                // Both snapshots are taken under the same limit, so what the limiter itself holds
                // appears in both and cancels out.
                avant = bdtest::whole_allocator();
                {
                    Resultat res;
                    code = sufit::multi_sections(1, s, res, 0, 0.9, 1);
                    // A merging that ran short leaves the grid of Bezier patches to the caller.
                    vide = res.lis == nullptr || (res.type == 111 && res.nb_u * res.nb_v > 1);
                    if (code == 0) {
                        double p[3];
                        sufit::point(res, 0, 0, 0.3, 0.6, p);
                        // Exact equality is meant: the same steps on the same data must give the
                        // same bits, whatever the budget.
                        juste = p[0] == ref_pt[0] && p[1] == ref_pt[1] && p[2] == ref_pt[2];
                    }
                }
                apres = bdtest::whole_allocator();
            }
            EXPECT_EQ(apres, avant) << budget << " code " << code;
            if (code == 0) {
                EXPECT_TRUE(juste) << budget;
            } else {
                // The code of the step that ran short (a conversion of the curve library's own).
                EXPECT_TRUE(vide) << budget;
            }
            return code == 0;
        },
        256 * 1024);
    // More than ten failing budgets show that the shortage struck during the run many times and
    // not just at its first allocation.
    EXPECT_GT(echecs, 10);
}

}  // namespace
