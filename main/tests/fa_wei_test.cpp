// Weiler limitation of patches: the region written back is the common part of both regions, as
// Open CASCADE's plane Booleans compute it on the same polygons.
#include <random>

#include "bd_loc.h"
#include "fa_occ.h"
#include "fa_green.h"
#include "fa_lim_test.h"

namespace {

// Runs the clipping of patch limits on hand-made and random contours and compares the result with
// Open CASCADE's common part of the same regions. A Cas holds the contours as the clipper gets
// them and, separately, the outer contours and holes for the oracle; verifie feeds both sides and
// compares contour counts, orientation, area and overlap. Further tests add an area by Green's
// theorem, the clipping through point lists and a run with memory exhausted. In the input a hole
// follows a unite() contour, which separates it from the outer contour before it.
class Weiler : public PolyBase {};

// Owns what the clipper writes: nb contours, their point counts in nbp and their coordinates in
// lim. It starts out empty, so the destructor frees nothing after a call that wrote nothing.
struct Resultat {
    int nb = 0;
    int* nbp = nullptr;
    double** lim = nullptr;
    ~Resultat()
    {
        // Blocks are given back with their size in bytes, two doubles per point, so a five-point
        // contour is 80 bytes with 8-byte doubles. The contours must go before nbp, which holds
        // their sizes.
        for (int i = 0; i < nb; i++) freeC(lim[i], (unsigned)(2 * nbp[i] * sizeof(double)));
        if (nb) freeC(nbp, (unsigned)(nb * sizeof(int)));
        if (nb) freeC(lim, (unsigned)(nb * sizeof(double*)));
    }
};

struct Cas {
    const char* quoi;
    // The contours as passed to the clipper, with open ones and separators included. The four
    // lists below describe the same regions without them, so both descriptions must be kept in
    // step.
    std::vector<Pts> courants, nouveaux;
    std::vector<Pts> ext1, trous1, ext2, trous2;  // the oracle's regions
    int ouverts;
    int contours;  // -1: not checked
};

// The clipper joins a vertex to an edge of the other list within its contact tolerance (1e-4):
// the area may then move by that much along the edges in contact, not more.
double tolerance_contact(const Cas& c)
{
    constexpr double contact = 1e-4;
    // Half a unit of contact length, for instance, allows an area error of 5e-5; regions that do
    // not touch get no allowance.
    return contact * longueur_en_contact(c.courants, c.nouveaux, contact);
}

// Runs the limitation and checks the written format and its region against the oracle; the
// region's area.
double verifie(const Cas& c)
{
    SCOPED_TRACE(c.quoi);
    Contours k1(c.courants), k2(c.nouveaux);
    Resultat r;
    // The checks are EXPECT and not ASSERT because a gtest ASSERT can only be used in a function
    // that returns void.
    EXPECT_EQ(traite_limitation_weiler(k1.nb(), k1.pts(), k1.tab(), k2.nb(), k2.pts(), k2.tab(), &r.nb, &r.nbp, &r.lim), 0);
    if (c.contours >= 0) {
        EXPECT_EQ(r.nb, c.contours);
    }
    occ::Lue lu = occ::lis(r.nb, r.nbp, r.lim);
    EXPECT_EQ(lu.ouverts, c.ouverts);
    double a = 0;
    for (size_t z = 0; z < lu.ext.size(); z++) {
        EXPECT_LT(aire(lu.ext[z]), 0) << "outer contour " << z << " clockwise";
        // Outer contours have negative area and holes positive, so subtracting both gives the net
        // area. A 0.8 square with a 0.15 hole gives 0.64 - 0.0225 = 0.6175.
        a -= aire(lu.ext[z]);
        for (const auto& t : lu.trous[z]) {
            EXPECT_GT(aire(t), 0) << "hole of zone " << z << " counter-clockwise";
            a -= aire(t);
        }
    }
    // No outer contour means that this side sets no limit, so the whole unit square stands in for
    // it and the other region passes unchanged.
    TopoDS_Shape r1 = c.ext1.empty() ? occ::face(unite()) : occ::region(c.ext1, c.trous1);
    TopoDS_Shape r2 = c.ext2.empty() ? occ::face(unite()) : occ::region(c.ext2, c.trous2);
    const TopoDS_Shape attendu = occ::common(r1, r2);
    const double aa = occ::area(attendu);
    // The floor of 1e-3 keeps a margin of 1e-12 when the expected area is zero, as for disjoint
    // regions.
    const double tol = 1e-9 * std::max(aa, 1e-3) + tolerance_contact(c);
    EXPECT_NEAR(a, aa, tol);
    // Same region, not only the same area.
    if (!lu.ext.empty()) {
        // The overlap of both regions has to be as large as the expected region. Together with the
        // equal areas above this rules out a result of the right size in the wrong place. An empty
        // result is settled by the area check alone.
        const double commun = occ::area(occ::common(occ::region(lu), attendu));
        EXPECT_NEAR(commun, aa, tol);
    }
    return a;
}

TEST_F(Weiler, EdgeCasesOfTheLimitation)
{
    const Pts U = unite();
    const Pts A = carre(0.1, 0.1, 0.9, 0.9), h = carre(0.3, 0.3, 0.45, 0.45, false);
    const Pts h2 = carre(0.6, 0.6, 0.8, 0.7, false);
    // The last point differs from the first, which is what makes a contour open.
    const Pts ouvert = {{0.05, 0.05}, {0.5, 0.02}, {0.95, 0.3}};
    const Pts B = carre(0.4, 0.2, 0.95, 0.6), B1 = carre(0.2, 0.2, 0.6, 0.6), B2 = carre(0.4, 0.4, 0.8, 0.8);
    // The two holes overlap between 0.4 and 0.5 in both directions, so they merge into one and the
    // result is three contours.
    const Pts O = carre(0.15, 0.15, 0.85, 0.85), t1 = carre(0.2, 0.2, 0.5, 0.5, false), t2 = carre(0.4, 0.4, 0.7, 0.6, false);
    const Pts Z1 = carre(0.05, 0.1, 0.45, 0.9), Z2 = carre(0.55, 0.1, 0.95, 0.9), bande = carre(0.2, 0.4, 0.8, 0.6);
    const Pts interieur = carre(0.35, 0.35, 0.4, 0.4);
    const Pts bord = carre(0.5, 0.3, 0.9, 0.6);
    // Four corners with the first repeated at the end, so that the contour closes.
    const Pts tri = {{0.5, 0.05}, {0.98, 0.5}, {0.5, 0.98}, {0.02, 0.5}, {0.5, 0.05}};
    // A zone takes one contour plus two for each hole, the separator and the hole itself, and open
    // contours count one each. The first case is therefore 1 + 3 = 4. Cases with -1 leave the
    // count open and rely on the region check.
    const Cas cas[] = {
        {"no new contour: regrouped, open first", {ouvert, A, U, h}, {}, {A}, {h}, {}, {}, 1, 4},
        {"no closed current contour: the new region", {ouvert}, {B}, {}, {}, {B}, {}, 1, 2},
        {"new contours do not close: the current region back", {A, U, h}, {ouvert}, {A}, {h}, {}, {}, 1, 4},
        {"two overlapping new outer contours", {A}, {B1, B2}, {A}, {}, {B1, B2}, {}, 0, -1},
        {"two overlapping new holes", {A}, {O, U, t1, U, t2}, {A}, {}, {O}, {t1, t2}, 0, 3},
        {"a zone with two holes is five contours", {A, U, h, U, h2}, {carre(0.02, 0.02, 0.98, 0.98)}, {A}, {h, h2}, {}, {}, 0, 5},
        {"disjoint regions: nothing", {carre(0.1, 0.1, 0.3, 0.3)}, {carre(0.5, 0.5, 0.9, 0.9)}, {carre(0.1, 0.1, 0.3, 0.3)}, {},
         {carre(0.5, 0.5, 0.9, 0.9)}, {}, 0, 0},
        {"new region inside a hole: nothing", {A, U, h}, {interieur}, {A}, {h}, {interieur}, {}, 0, 0},
        {"two current zones cut by one band", {Z1, Z2}, {bande}, {Z1, Z2}, {}, {bande}, {}, 0, 2},
        {"an edge in common", {A}, {bord}, {A}, {}, {bord}, {}, 0, 1},
        {"the same region twice", {A, U, h}, {A, U, h}, {A}, {h}, {A}, {h}, 0, 3},
        {"a slanted square crossing the holes", {A, U, h, U, h2}, {tri}, {A}, {h, h2}, {tri}, {}, 0, -1},
        {"new vertices on a hole's edge", {A, U, carre(0.3, 0.3, 0.5, 0.5, false)}, {etoile(0.6, 0.5, 0.3, 0.2, 5, 0.4, 40, false)},
         {A}, {carre(0.3, 0.3, 0.5, 0.5, false)}, {etoile(0.6, 0.5, 0.3, 0.2, 5, 0.4, 40, false)}, {}, 0, -1},
        {"counter-clockwise input is oriented", {Pts(A.rbegin(), A.rend())}, {Pts(B.rbegin(), B.rend())}, {A}, {}, {B}, {}, 0, 1},
    };
    for (const auto& c : cas) verifie(c);
}

// Random star-shaped zones with and without holes, against the oracle.
TEST_F(Weiler, RandomRegionsAgainstTheOracle)
{
    std::mt19937 rng(2027);
    std::uniform_real_distribution<double> u(0, 1);
    auto etoile_au_hasard = [&](double cx, double cy, double r, int n) {
        return etoile(cx, cy, r, 0.1 + 0.15 * u(rng), 3 + (int)(5 * u(rng)), 6.28 * u(rng), n, u(rng) < 0.5);
    };
    for (int essai = 0; essai < 40; essai++) {
        const int n = 8 + (int)(70 * u(rng));
        const double cx = 0.35 + 0.3 * u(rng), cy = 0.35 + 0.3 * u(rng);
        // The number of pieces cannot be foreseen for random shapes, so the count is switched off
        // with -1; open contours are still expected to be zero.
        Cas c{"random", {}, {}, {}, {}, {}, {}, 0, -1};
        Pts a = etoile_au_hasard(cx, cy, 0.25, n);
        c.courants.push_back(a);
        c.ext1.push_back(a);
        // Odd trials have a hole in the current region, while the remainder by three chooses the
        // shape of the new one: a single contour, two contours or a contour with a hole. All six
        // combinations come round every six trials.
        if (essai % 2) {
            Pts t = cercle(cx, cy, 0.08 + 0.05 * u(rng), 5 + n / 3);
            c.courants.push_back(unite());
            c.courants.push_back(t);
            c.trous1.push_back(t);
        }
        // Shifts the new region by at most 0.15 each way, so that it stays near the current one
        // and the two can overlap.
        const double dx = 0.3 * (u(rng) - 0.5), dy = 0.3 * (u(rng) - 0.5);
        Pts b = etoile_au_hasard(cx + dx, cy + dy, 0.2, n + 3);
        c.nouveaux.push_back(b);
        c.ext2.push_back(b);
        if (essai % 3 == 1) {
            // A second outer contour overlapping the first.
            Pts b2 = etoile_au_hasard(cx - dx, cy - dy, 0.15, n);
            c.nouveaux.push_back(b2);
            c.ext2.push_back(b2);
        } else if (essai % 3 == 2) {
            Pts t = cercle(cx + dx + 0.02, cy + dy, 0.06, 7 + n / 4, true);
            c.nouveaux.push_back(unite());
            c.nouveaux.push_back(t);
            c.trous2.push_back(t);
        }
        const double aire_limitee = verifie(c);
        if (c.ext2.size() == 1 && c.trous2.empty()) {
            // One new contour: the exact area by Green's theorem as well.
            double e = green::commun(c.ext1[0], c.ext2[0]);
            // The hole lies inside the outer contour, so its share of the new region was counted
            // in the line above and is taken off again.
            for (const auto& t : c.trous1) e -= green::commun(t, c.ext2[0]);
            EXPECT_NEAR(aire_limitee, e, 1e-12 * e + tolerance_contact(c));
        }
        // Stops at the first failing trial and names it, since the contours come from the random
        // sequence and are not printed.
        if (HasFailure()) {
            ADD_FAILURE() << "random case " << essai;
            return;
        }
    }
}

// A patch's limits clipped by a window: the zones hold the common part, the open limits are
// dropped, the inputs stay as they were.
TEST_F(Weiler, LimitsClippedByAWindow)
{
    const Pts A = carre(0.1, 0.1, 0.9, 0.9), h = carre(0.3, 0.3, 0.5, 0.5, false);
    const Pts W = etoile(0.6, 0.52, 0.3, 0.2, 5, 0.4, 40, false);
    LPG3 limites = lpg3_de({A, unite(), h});
    PG3 ouvert = pg3_pts({{0.05, 0.05}, {0.2, 0.6}}, 0);
    // Inserting at the front shifts the others: the outer contour is now at 1, the separator at 2
    // and the hole at 3, the indices read below.
    PG3lpginsert(0, &ouvert, &limites);
    PG3pgfree(&ouvert);
    LPG3 fenetre = lpg3_de({W});
    const std::vector<Pts> avant = {pts_de(limites.l[1]), pts_de(limites.l[3])};
    LLPG3 z;
    ASSERT_EQ(lpgcl_lzon(&limites, &fenetre, &z), 0);
    EXPECT_EQ(pts_de(limites.l[1]), avant[0]);
    EXPECT_EQ(pts_de(limites.l[3]), avant[1]);
    EXPECT_EQ(limites.n, 4);
    // The same signed sum as in verifie, taken over all contours of the zones. It comes out right
    // only if no separator is left among them.
    double a = 0;
    for (int i = 0; i < z.n; i++)
        for (int j = 0; j < z.l[i].n; j++) a -= aire(z.l[i].l[j]);
    const double attendu = occ::area(occ::common(occ::region({A}, {h}), occ::face(W)));
    // No contact allowance is added here, so the window must not run along the limits within the
    // contact tolerance.
    EXPECT_NEAR(a, attendu, 1e-9 * attendu);
    double e = green::commun(A, W) - green::commun(h, W);
    EXPECT_NEAR(a, e, 1e-12 * e);
    PG3llpgfree(&z);
    PG3lpgfree(&limites);
    PG3lpgfree(&fenetre);
}

// Every allocation that fails on the way gives -12350 with nothing written and nothing kept;
// with enough memory the result is the one of a plain run.
TEST_F(Weiler, FailingAllocationLeavesNothing)
{
    Contours k1({carre(0.1, 0.1, 0.9, 0.9), unite(), carre(0.3, 0.3, 0.4, 0.4, false)});
    Contours k2({carre(0.2, 0.2, 0.6, 0.6), carre(0.4, 0.4, 0.8, 0.8), {{0.1, 0.1}, {0.2, 0.9}}});
    const auto uv1 = k1.uv, uv2 = k2.uv;
    Resultat ref;
    // The reference run has to come before the memory is taken.
    ASSERT_EQ(traite_limitation_weiler(k1.nb(), k1.pts(), k1.tab(), k2.nb(), k2.pts(), k2.tab(), &ref.nb, &ref.nbp, &ref.lim), 0);
    const occ::Lue lu_ref = occ::lis(ref.nb, ref.nbp, ref.lim);
    std::vector<std::pair<void*, unsigned>> pris;
    testing::internal::CaptureStdout();
    // Uses up the allocator from large blocks to small, so the smallest lie at the end of pris and
    // are given back first.
    for (unsigned t = 1 << 20; t >= 8; t /= 2)
        while (void* p = mallocC(t)) pris.push_back({p, t});
    int echecs = 0;
    for (;;) {
        // Measured anew in each round, because a block was given back since the last one. After a
        // failure the usage must be exactly this again.
        const long avant = usage();
        Resultat r;
        const int code = traite_limitation_weiler(k1.nb(), k1.pts(), k1.tab(), k2.nb(), k2.pts(), k2.tab(), &r.nb, &r.nbp, &r.lim);
        EXPECT_EQ(k1.uv, uv1);
        EXPECT_EQ(k2.uv, uv2);
        if (code == 0) {
            ASSERT_EQ(r.nb, ref.nb);
            const occ::Lue lu = occ::lis(r.nb, r.nbp, r.lim);
            EXPECT_EQ(lu.ouverts, lu_ref.ouverts);
            EXPECT_EQ(lu.ext, lu_ref.ext);
            // Success ends the loop, and the blocks still held are freed after it.
            break;
        }
        ASSERT_EQ(code, TK_MEMOIRE);
        EXPECT_EQ(r.nb, 0);
        EXPECT_EQ(r.nbp, nullptr);
        EXPECT_EQ(r.lim, nullptr);
        ASSERT_EQ(usage(), avant) << "blocks kept after a failure";
        echecs++;
        // If all blocks were given back and the call still failed, this ends the test instead of
        // looping for ever.
        ASSERT_FALSE(pris.empty());
        // One more block is available in the next round, so the call gets further before it fails
        // and other cleanup paths are run.
        freeC(pris.back().first, pris.back().second);
        pris.pop_back();
    }
    testing::internal::GetCapturedStdout();
    for (auto& p : pris) freeC(p.first, p.second);
    // More than five failures show that the call was interrupted at various stages and not just at
    // its first allocation.
    EXPECT_GT(echecs, 5);
}

}  // namespace

// Exact comparison without tolerance, used when whole contours are compared: unchanged inputs and
// repeated runs must agree to the last digit.
bool operator==(const P2& a, const P2& b) { return a.x == b.x && a.y == b.y; }
