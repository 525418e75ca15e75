// Profile buffer entries: appending, inserting, reading and rewriting; reversed, turned and
// mirrored copies; orientation, box, length, area, centre of gravity, chords and heights.
#include "ba_tam_test.h"

#include <cmath>
#include <cstdio>

#include "bd_pla.h"

using namespace tamtest;

namespace {

using TamEntrees = Tampon;
using TamMesures = Tampon;
using TamCopies = Tampon;
using TamCordes = Tampon;

// Unit square as four chained segments, each starting where the one before ends and the last
// returning to (0, 0). The default order runs counter-clockwise; horaire goes up the left side
// first and so runs clockwise.
std::vector<Entree> carre(bool horaire)
{
    std::vector<Entree> c = {segment(0, 0, 1, 0), segment(1, 0, 1, 1), segment(1, 1, 0, 1),
                             segment(0, 1, 0, 0)};
    if (horaire) {
        c = {segment(0, 0, 0, 1), segment(0, 1, 1, 1), segment(1, 1, 1, 0), segment(1, 0, 0, 0)};
    }
    return c;
}

TEST_F(TamEntrees, AppendGivesIndexKindLayerColourAndFullTableGivesSix)
{
    // Room for three entries, so the three appends below return 0, 1 and 2 and the fourth is
    // refused.
    ouvre(3);
    Entree e = arc(0, 0, 2, 0, 1, 0);
    e.couche = 4, e.couleur = 9;
    EXPECT_EQ(pose(e), 0);
    const Entree l = lit(0);
    EXPECT_EQ(l.type, 3);
    EXPECT_EQ(l.couche, 4);
    EXPECT_EQ(l.couleur, 9);
    EXPECT_EQ(l.trigo, 0);
    EXPECT_EQ(pose(segment(0, 0, 1, 1)), 1);
    EXPECT_EQ(pose(segment(1, 1, 2, 2)), 2);
    const auto avant = table();
    // No index is negative, so -7 still being there after the refusal shows that the index output
    // was not written.
    int n = -7;
    EXPECT_EQ(ajoute_elt_tam(2, 1, 1, &n), TAM_PLEIN);
    EXPECT_EQ(n, -7);
    EXPECT_EQ(table(), avant);
}

TEST_F(TamEntrees, InsertMovesTheFollowingEntriesUp)
{
    pose_tout({segment(0, 0, 1, 0), segment(1, 0, 2, 0)});
    // The coordinates of the new entry are loaded here, before the insertion, which itself
    // receives only kind, layer, colour and index.
    raz_tam();
    const double v[9] = {5, 5, 0, 6, 6, 0, 0, 0, 0};
    e_fcatam(v);
    EXPECT_EQ(insere_elt_tam(2, 7, 8, 1), 0);
    // The last index goes from 1 to 2. Entry 0 still ends at x = 1, the new entry sits at 1, and
    // the segment that started at x = 1 is now at 2.
    ASSERT_EQ(dernier_tam(), 2);
    EXPECT_EQ(lit(0).v[3], 1);
    const Entree i = lit(1);
    EXPECT_EQ(i.v[0], 5);
    EXPECT_EQ(i.couche, 7);
    EXPECT_EQ(i.couleur, 8);
    EXPECT_EQ(lit(2).v[0], 1);
    // A full table takes nothing and leaves the entry already at that index alone.
    ouvre(2);
    pose_tout({segment(0, 0, 1, 0), segment(1, 0, 2, 0)});
    const auto avant = table();
    EXPECT_EQ(insere_elt_tam(2, 7, 8, 1), TAM_PLEIN);
    EXPECT_EQ(table(), avant);
}

TEST_F(TamEntrees, CharacteristicsReadAndWrittenBack)
{
    pose(arc(0, 0, 1, 0, 1));
    int type = 0, sens = -1;
    double v[9];
    EXPECT_EQ(lit_caractam(0, &type, &sens, v), 0);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(sens, 1);
    EXPECT_DOUBLE_EQ(v[0], 1);
    // Nine values are three points: start (3, 0, 0), end (0, 3, 0) and centre (0, 0, 0), a quarter
    // circle of radius 3 whose direction is passed separately.
    const double w[9] = {3, 0, 0, 0, 3, 0, 0, 0, 0};
    EXPECT_EQ(ecrit_caractam(0, 3, 0, w), 0);
    EXPECT_EQ(lit_caractam(0, &type, &sens, v), 0);
    EXPECT_EQ(sens, 0);
    EXPECT_EQ(v[0], 3);
    // The table holds one entry, so index 5 can be neither read nor written, and both calls report
    // it with MAXTAM instead of 0.
    EXPECT_EQ(lit_caractam(5, &type, &sens, v), MAXTAM);
    EXPECT_EQ(ecrit_caractam(5, 2, 1, w), MAXTAM);
    // The 0 returned is a status and not an index, since the entry lands at 1. The third argument,
    // 12, is read back through l_plantam.
    EXPECT_EQ(ajout_caractam(3, 0, 12, 2, 5, w), 0);
    const Entree a = lit(1);
    EXPECT_EQ(a.type, 3);
    EXPECT_EQ(a.trigo, 0);
    EXPECT_EQ(a.couche, 2);
    EXPECT_EQ(a.couleur, 5);
    EXPECT_EQ(l_plantam(1), 12);
}

TEST_F(TamMesures, UnitSquareAreaAndOrientation)
{
    // The sign convention of surface_tam: a counter-clockwise square has area -1 and direction 1,
    // a clockwise one has area +1 and direction 0.
    struct Cas {
        bool horaire;
        double aire;
        int sens;
    } cas[] = {{false, -1, 1}, {true, 1, 0}};
    for (const Cas& c : cas) {
        ouvre(100);
        const int p = pose_tout(carre(c.horaire));
        double s = 0;
        EXPECT_EQ(surface_tam(p, p + 3, &s), 0);
        EXPECT_NEAR(s, c.aire, 1e-12);
        int ierr = 0;
        EXPECT_EQ(sens_prof(p, p + 3, &ierr), c.sens);
        // With an error already pending sens_prof answers 0. Only the counter-clockwise square
        // proves this, because the clockwise one gives 0 anyway.
        ierr = 6;
        EXPECT_EQ(sens_prof(p, p + 3, &ierr), 0);
        double x, y;
        // The centroid does not depend on the direction of travel, so both squares must give (0.5,
        // 0.5) although their areas have opposite signs.
        EXPECT_EQ(gravite_2d_tam(p, p + 3, &x, &y), 0);
        EXPECT_NEAR(x, 0.5, 1e-12);
        EXPECT_NEAR(y, 0.5, 1e-12);
    }
}

TEST_F(TamMesures, SeededProfilesAgainstShoelaceAndCircularSegments)
{
    for (unsigned seed = 1; seed <= 200; seed++) {
        std::mt19937 g(seed);
        std::uniform_real_distribution<double> u(-40, 40);
        const bool horaire = seed % 2;
        // The order in which the two u(g) arguments are drawn is up to the compiler, so a seed may
        // give different profiles on different builds. The checks still hold because the expected
        // values travel with the profile in pr.
        const Profil pr = profil_aleatoire(g, 3 + int(seed % 9), u(g), u(g), horaire);
        ouvre(200);
        const int p = pose_tout(pr.e);
        const int q = p + int(pr.e.size()) - 1;
        double s = 0, x = 0, y = 0;
        ASSERT_EQ(surface_tam(p, q, &s), 0) << "seed " << seed;
        // The tolerance grows with the area: 1e-9 near zero, 1e-6 for an area of 999. A fixed
        // bound would be too strict for large profiles.
        EXPECT_NEAR(s, pr.aire, 1e-9 * (1 + std::fabs(pr.aire))) << "seed " << seed;
        ASSERT_EQ(gravite_2d_tam(p, q, &x, &y), 0) << "seed " << seed;
        EXPECT_NEAR(x, pr.xg, 1e-8) << "seed " << seed;
        EXPECT_NEAR(y, pr.yg, 1e-8) << "seed " << seed;
        int ierr = 0;
        // A negative area means counter-clockwise, hence direction 1, the same convention as for
        // the unit square.
        EXPECT_EQ(sens_prof(p, q, &ierr), pr.aire < 0 ? 1 : 0) << "seed " << seed;
    }
}

TEST_F(TamMesures, OpenOrUnreadableProfilesGive120)
{
    // Three ways to fail: an end that misses the start by twice the tolerance, a kind 0 entry in
    // the middle of the chain, and a closed there-and-back path that encloses nothing.
    struct Cas {
        const char* nom;
        std::vector<Entree> e;
    } cas[] = {
        {"open by 2 tolC", {segment(0, 0, 1, 0), segment(1, 0, 1, 1), segment(1, 1, 0, 2 * caltest::kTol)}},
        {"a separator inside", {segment(0, 0, 1, 0), Entree{0}, segment(1, 0, 0, 0)}},
        {"no area", {segment(0, 0, 1, 0), segment(1, 0, 0, 0)}},
    };
    for (auto& c : cas) {
        ouvre(100);
        for (auto& e : c.e)
            if (e.type == 0)
                e.trigo = 1;
        const int p = pose_tout(c.e);
        const int q = p + int(c.e.size()) - 1;
        // The starting values tell the two functions apart on failure: surface_tam must reset s
        // from 5 to 0, while gravite_2d_tam must leave x at 7.
        double s = 5, x = 7, y = 7;
        // The flat profile does close, so it is left out of the area check; only the centroid,
        // which has no meaning for a zero area, must be refused.
        if (std::string(c.nom) != "no area") {
            EXPECT_EQ(surface_tam(p, q, &s), TAM_NON_FERME) << c.nom;
            EXPECT_EQ(s, 0) << c.nom;
        }
        EXPECT_EQ(gravite_2d_tam(p, q, &x, &y), TAM_NON_FERME) << c.nom;
        EXPECT_EQ(x, 7) << c.nom;
    }
    double s;
    // Nothing is stored at 50 to 53, and a range that cannot be read gives the same code as an
    // open profile.
    EXPECT_EQ(surface_tam(50, 53, &s), TAM_NON_FERME);
}

TEST_F(TamMesures, ArcClosingOnItselfIsAFullTurn)
{
    // The ends are a tenth of the tolerance apart, so they count as the same point. The entry must
    // be read as a whole circle of radius 1, area pi and negative because it runs
    // counter-clockwise, and not as a sliver of almost no area.
    Entree e = arc(2, 3, 1, 0.5, 0.5 + caltest::kTol / 10);
    const int p = pose(e);
    double s = 0;
    EXPECT_EQ(surface_tam(p, p, &s), 0);
    EXPECT_NEAR(s, -M_PI, 1e-3);
}

TEST_F(TamMesures, BoxAndLength)
{
    // The box is taken in the reference frame: here the identity.
    double m1[9], p1[3], m2[9], p2[3];
    // The frame is shared state that outlives this test, so it is saved here and put back on the
    // last line. The checks in between are EXPECT, which do not leave the function, so a failed
    // one cannot skip the restoring.
    lecture_repere_3d(m1, p1, m2, p2);
    const double id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, o[3] = {0, 0, 0};
    affecte_repere_3d(id, o, id, o);
    const int p = pose_tout({segment(0, 0, 4, 0, 1, 2), arc(4, 2, 2, -M_PI / 2, M_PI / 2),
                             segment(4, 4, 0, 0, -3, 0)});
    double lg = 0;
    EXPECT_EQ(longueur_tam(p, p + 2, &lg), 0);
    // Heights count in the length: the first segment covers 4 in x and 1 in z, the half circle of
    // radius 2 gives 2 pi, and the last segment covers 4, 4 and 3.
    EXPECT_NEAR(lg, std::sqrt(16 + 1) + 2 * M_PI + std::sqrt(32 + 9), 1e-9);
    double pmax[3], pmin[3];
    EXPECT_EQ(cal_max_min_profil_tam(p, p + 2, pmax, pmin), 0);
    EXPECT_NEAR(pmin[0], 0, 1e-9);
    // No end point reaches x = 6: it is the arc's bulge, centre 4 plus radius 2. A box built from
    // end points alone would stop at 4.
    EXPECT_NEAR(pmax[0], 6, 1e-9);
    EXPECT_NEAR(pmin[1], 0, 1e-9);
    EXPECT_NEAR(pmax[1], 4, 1e-9);
    EXPECT_NEAR(pmin[2], -3, 1e-9);
    EXPECT_NEAR(pmax[2], 2, 1e-9);
    // Only three entries exist, so p + 5 runs past the last one, which both functions report as
    // TAM_PLEIN.
    EXPECT_EQ(cal_max_min_profil_tam(p, p + 5, pmax, pmin), TAM_PLEIN);
    EXPECT_EQ(longueur_tam(p, p + 5, &lg), TAM_PLEIN);
    affecte_repere_3d(m1, p1, m2, p2);
}

TEST_F(TamMesures, HeightsByCase)
{
    // Expected results for an entry at height 1, called with 5, 2 and 7. Case 1 adds 2, case 3
    // subtracts it, case 4 gives 5 - 2, and case 2 gives 5 or 1 - 2 depending on balt. An unknown
    // case such as 9 changes nothing.
    struct Cas {
        int cas, balt;
        double z, r9, r12;
    } cas[] = {{1, 0, 1 + 2, 5, 7}, {2, 1, 5, 5, 7}, {2, 0, 1 - 2, 5, 7}, {3, 0, 1 - 2, 5, 7},
               {4, 0, 5 - 2, 0, 0}, {9, 0, 1, 0, 0}};
    for (const Cas& c : cas) {
        ouvre(10);
        Entree a = arc(0, 0, 1, 0, 1);
        // Indexes 2, 5 and 8 are the z of the start, the end and the centre; the three must move
        // together for the arc to stay level.
        a.v[2] = a.v[5] = a.v[8] = 1;
        pose(a);
        EXPECT_EQ(traite_profil_altitude(c.cas, c.balt, 5, 2, 7, 0, 0), 0);
        const Entree l = lit(0);
        for (int k = 2; k < 9; k += 3)
            EXPECT_DOUBLE_EQ(l.v[k], c.z) << "case " << c.cas;
        // Cases 1 to 3 also store 5 in r[9] to r[11] and 7 in r[12]; cases 4 and 9 leave these at
        // 0.
        for (int k = 9; k <= 11; k++)
            EXPECT_DOUBLE_EQ(l.r[k], c.r9) << "case " << c.cas;
        EXPECT_DOUBLE_EQ(l.r[12], c.r12) << "case " << c.cas;
        EXPECT_DOUBLE_EQ(l.v[0], 1) << "case " << c.cas;
    }
}

// The copies of a seeded profile measured again: reversed, the area changes sign; turned, the
// centroid turns; mirrored, the area changes sign and the centroid is mirrored.
TEST_F(TamCopies, ReversedTurnedAndMirroredCopiesOfSeededProfiles)
{
    for (unsigned seed = 1; seed <= 60; seed++) {
        std::mt19937 g(seed);
        std::uniform_real_distribution<double> u(-20, 20);
        const Profil pr = profil_aleatoire(g, 4 + int(seed % 7), u(g), u(g), seed % 2);
        ouvre(400);
        const int p = pose_tout(pr.e);
        const int q = p + int(pr.e.size()) - 1;
        const int n = int(pr.e.size());
        double s, x, y;

        // pos goes in as the place to write and comes back as the next free one, so the three
        // copies follow each other. With n = 6 and p = 0 they start at 6, 12 and 18.
        int pos = dernier_tam() + 1, ierr = 0;
        const int d1 = pos;
        // Here 1 means success, unlike rotate_prof and sym_prof, which return 0; errors come back
        // through ierr.
        ASSERT_EQ(inverse_prof(p, q, &pos, &ierr), 1) << seed;
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(pos, d1 + n);
        ASSERT_EQ(surface_tam(d1, d1 + n - 1, &s), 0) << seed;
        EXPECT_NEAR(s, -pr.aire, 1e-9 * (1 + std::fabs(pr.aire))) << seed;
        ASSERT_EQ(gravite_2d_tam(d1, d1 + n - 1, &x, &y), 0) << seed;
        EXPECT_NEAR(x, pr.xg, 1e-8) << seed;
        EXPECT_NEAR(y, pr.yg, 1e-8) << seed;

        const double c[3] = {u(g), u(g), 0}, a = u(g) / 7;
        const int d2 = pos;
        ASSERT_EQ(rotate_prof(p, q, a, c, &pos), 0) << seed;
        EXPECT_EQ(pos, d2 + n);
        ASSERT_EQ(surface_tam(d2, d2 + n - 1, &s), 0) << seed;
        EXPECT_NEAR(s, pr.aire, 1e-9 * (1 + std::fabs(pr.aire))) << seed;
        ASSERT_EQ(gravite_2d_tam(d2, d2 + n - 1, &x, &y), 0) << seed;
        // Expected centroid: its offset from the centre c, turned by a radians counter-clockwise,
        // then added back to c.
        const double dx = pr.xg - c[0], dy = pr.yg - c[1];
        EXPECT_NEAR(x, c[0] + std::cos(a) * dx - std::sin(a) * dy, 1e-8) << seed;
        EXPECT_NEAR(y, c[1] + std::sin(a) * dx + std::cos(a) * dy, 1e-8) << seed;

        // Mirror about the line x = k.
        const double k = u(g), axe[6] = {k, -3, 0, k, 9, 0};
        const int d3 = pos;
        ASSERT_EQ(sym_prof(p, q, axe, &pos), 0) << seed;
        EXPECT_EQ(pos, d3 + n);
        ASSERT_EQ(surface_tam(d3, d3 + n - 1, &s), 0) << seed;
        EXPECT_NEAR(s, -pr.aire, 1e-9 * (1 + std::fabs(pr.aire))) << seed;
        ASSERT_EQ(gravite_2d_tam(d3, d3 + n - 1, &x, &y), 0) << seed;
        EXPECT_NEAR(x, 2 * k - pr.xg, 1e-8) << seed;
        EXPECT_NEAR(y, pr.yg, 1e-8) << seed;
        for (int i = 0; i < n; i++) {
            // A mirrored copy keeps the order of the entries, so index i matches on both sides.
            // Arcs must swap direction, or they would bulge to the wrong side of their chord.
            const Entree o = lit(p + i), m = lit(d3 + i);
            EXPECT_EQ(m.type, o.type);
            EXPECT_EQ(m.couleur, o.couleur);
            if (o.type == 3) {
                EXPECT_NE(m.trigo, o.trigo);
            }
        }
    }
}

TEST_F(TamCopies, CopyFailures)
{
    const int p = pose_tout(carre(false));
    auto avant = table();
    // A null mirror axis would copy the profile unmirrored: refused.
    int pos = dernier_tam() + 1;
    // Both points of the axis are (1, 1, 0), so it has no direction.
    const double nul[6] = {1, 1, 0, 1, 1, 0};
    EXPECT_EQ(sym_prof(p, p + 3, nul, &pos), BA_INT_NUL);
    EXPECT_EQ(table(), avant);
    // Nothing when an error is pending or the range is backwards.
    int ierr = 3;
    EXPECT_EQ(inverse_prof(p, p + 3, &pos, &ierr), 0);
    EXPECT_EQ(ierr, 3);
    ierr = 0;
    EXPECT_EQ(inverse_prof(p + 3, p, &pos, &ierr), 0);
    EXPECT_EQ(table(), avant);
    // A full table: 6 in ierr, the entries appended before kept.
    ouvre(6);
    pose_tout(carre(false));
    pos = 4;
    EXPECT_EQ(inverse_prof(0, 3, &pos, &ierr), 0);
    EXPECT_EQ(ierr, TAM_PLEIN);
    EXPECT_EQ(dernier_tam(), 5);
    // The last side ran from (0, 1) to (0, 0); reversed it runs from (0, 0) to (0, 1).
    EXPECT_EQ(lit(4).v[1], 0);  // the last entry first, its ends swapped
    EXPECT_EQ(lit(4).v[4], 1);
    pos = 6;
    EXPECT_EQ(rotate_prof(0, 3, 1.0, nul, &pos), TAM_PLEIN);
    // An unreadable source entry ends the copy.
    ouvre(20);
    pose_tout(carre(false));
    // Reversing starts from the end of the range, here index 9, where nothing is stored. The copy
    // therefore stops before its first entry and the table still ends at 3, with no error raised.
    pos = 4, ierr = 0;
    EXPECT_EQ(inverse_prof(0, 9, &pos, &ierr), 0);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(dernier_tam(), 3);
}

TEST_F(TamCopies, MarkedEntriesReversed)
{
    std::vector<Entree> c = carre(false);
    // Colours 5 and 2 count as marked, 1 and 0 do not, so two of the four entries are copied.
    c[0].couleur = 1, c[1].couleur = 5, c[2].couleur = 0, c[3].couleur = 2;
    c[1] = arc(0, 0, 1, 0, 1, 1);
    c[1].couleur = 5;
    pose_tout(c);
    // d and f carry the range to search on the way in and the range of the copies, 4 to 5, on the
    // way out.
    int d = 0, f = 3;
    EXPECT_EQ(invers_part_tam(&d, &f), 0);
    EXPECT_EQ(d, 4);
    EXPECT_EQ(f, 5);
    const Entree a = lit(4), b = lit(5);
    EXPECT_EQ(a.v[0], 0);  // the last marked entry first, its ends swapped
    EXPECT_EQ(a.v[1], 0);
    EXPECT_EQ(a.v[4], 1);
    EXPECT_EQ(a.couleur, 7);
    EXPECT_EQ(b.type, 3);
    // The arc was stored counter-clockwise, so its reversed copy must be clockwise. Both copies
    // take colour 7 whatever mark they had.
    EXPECT_EQ(b.trigo, 0);
    EXPECT_EQ(b.couleur, 7);
    // Nothing marked.
    d = 0, f = 0;
    EXPECT_EQ(invers_part_tam(&d, &f), 0);
    EXPECT_EQ(d, MAXTAM);
    EXPECT_EQ(f, MAXTAM);
}

// Every chord's ends on the arc (radius and height by the angle), its middle within tol of it,
// and the chords end to end from the running start to the running end.
TEST_F(TamCordes, ChordsOfSeededArcsStayWithinTheTolerance)
{
    std::mt19937 g(7);
    std::uniform_real_distribution<double> u(0, 1);
    for (int k = 0; k < 150; k++) {
        ouvre(4000);
        // Sweeps lie between 0.1 and 6.1 radians, always short of a full turn, and radii between
        // 0.5 and 20.5. The tolerance below runs from 0.1 down to 0.0001.
        const double r = 0.5 + 20 * u(g), a0 = 6 * u(g), a1 = a0 + 0.1 + 6 * u(g);
        const double tol = std::pow(10, -1 - 3 * u(g));
        Entree e = arc(u(g), u(g), r, a0, a1, k % 2);
        e.v[2] = 1, e.v[5] = 4;
        e.couche = 3, e.couleur = 6;
        const int p = pose_tout({segment(9, 9, 10, 10), e});
        int d = -1, f = -1;
        ASSERT_EQ(decoupe_arcs_tam(p, p + 1, tol, &d, &f), 0);
        // Output starts after the two input entries. The segment is copied unchanged to d, so the
        // chords occupy d + 1 to f and f - d is their number.
        EXPECT_EQ(d, 2);
        EXPECT_EQ(lit(d).v[3], 10);
        // Arc ends are stored in counter-clockwise order, so a clockwise arc (k even) is travelled
        // from its stored end to its stored start, and its height falls from 4 to 1.
        const double* deb = k % 2 ? e.v : e.v + 3;
        const double* fin = k % 2 ? e.v + 3 : e.v;
        const double zs = k % 2 ? 1 : 4, ze = k % 2 ? 4 : 1;
        double prec[3] = {deb[0], deb[1], zs};
        for (int i = d + 1; i <= f; i++) {
            const Entree c = lit(i);
            ASSERT_EQ(c.type, 2);
            EXPECT_EQ(c.couche, 3);
            EXPECT_EQ(c.couleur, 6);
            for (int q = 0; q < 3; q++)
                EXPECT_NEAR(c.v[q], prec[q], 1e-9) << k;
            const double mx = (c.v[0] + c.v[3]) / 2 - e.v[6], my = (c.v[1] + c.v[4]) / 2 - e.v[7];
            // The gap between chord and arc is widest at the middle of the chord: the radius minus
            // the distance from the centre to that middle.
            EXPECT_LE(r - std::hypot(mx, my), tol * (1 + 1e-9)) << k;
            EXPECT_NEAR(std::hypot(c.v[3] - e.v[6], c.v[4] - e.v[7]), r, 1e-9);
            std::copy(c.v + 3, c.v + 6, prec);
        }
        EXPECT_NEAR(prec[0], fin[0], 1e-9) << k;
        EXPECT_NEAR(prec[1], fin[1], 1e-9) << k;
        EXPECT_NEAR(prec[2], ze, 1e-9) << k;
        const double sweep = a1 - a0 > 2 * M_PI ? a1 - a0 - 2 * M_PI : a1 - a0;
        // A chord spanning an angle t strays r(1 - cos(t/2)) from the arc, so the widest step
        // allowed is 2 acos(1 - tol/r). With r = 1, tol = 0.5 and a sweep of 3 the step is 2.09,
        // giving 2 chords. The 1e-9 stops rounding from adding one to an exact quotient.
        const int attendus = int(std::ceil(sweep / (2 * std::acos(1 - tol / r)) - 1e-9));
        EXPECT_NEAR(f - d, attendus, 1) << k;
    }
}

TEST_F(TamCordes, LargeToleranceGivesOneChordAndNonPositiveToleranceIsRefused)
{
    const int p = pose(arc(0, 0, 2, 0, M_PI / 2, 0));
    int d = -1, f = -1;
    // One chord across this quarter circle strays 2(1 - cos 45°), about 0.59, which is within the
    // tolerance of 2.
    ASSERT_EQ(decoupe_arcs_tam(p, p, 2, &d, &f), 0);
    ASSERT_EQ(f, d);
    const Entree c = lit(d);
    EXPECT_NEAR(c.v[0], 0, 1e-12);  // a clockwise arc from its stored end
    EXPECT_NEAR(c.v[1], 2, 1e-12);
    EXPECT_NEAR(c.v[3], 2, 1e-12);
    const auto avant = table();
    // NaN is listed apart because every ordered comparison with it is false, so a plain "tol <= 0"
    // would let it through.
    for (double tol : {0.0, -1.0, std::nan("")}) {
        d = f = -5;
        EXPECT_EQ(decoupe_arcs_tam(p, p, tol, &d, &f), TAM_VALEUR_NULLE) << tol;
        EXPECT_EQ(d, -5);
        EXPECT_EQ(table(), avant);
    }
    // A full table stops with its code.
    ouvre(3);
    // At this tolerance the half circle needs 16 chords, but only two places are free; the two
    // that fit remain in the table.
    pose(arc(0, 0, 2, 0, M_PI, 1));
    EXPECT_EQ(decoupe_arcs_tam(0, 0, 0.01, &d, &f), TAM_PLEIN);
    EXPECT_EQ(dernier_tam(), 2);
}

}  // namespace
