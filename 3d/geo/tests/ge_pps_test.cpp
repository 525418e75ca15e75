// Profile-on-profile moves: points along open and closed guides, an open profile laid chord by
// chord against the test's own placement, the refusals, the panel items and the record.
#include "ge_screen.h"
#include "ge_cycles.h"

#include "agc_pro.h"
#include "ba_eta.h"
#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "ge_cyc.h"
#include "ge_pps.h"

#include <cmath>
#include <vector>

namespace {

using getest::coords;

// Lays an object profile along a guide profile and checks where the copies land, which moves are
// refused and what the record keeps. A test draws its geometry, has `tete` write the move into a
// head element, runs it from that head alone, then reads the created elements back in order
// through `getest::cycle_en_ordre`. The panel test moves the same settings between the head's
// record and the global `bstate`, `istate` and `rstate` arrays.
class OnProfile : public getest::Screen {
protected:
    void SetUp() override
    {
        Screen::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so the failure has
        // to be tested here before going on.
        if (HasFatalFailure())
            return;
        bstate[BS_OUI_3D] = 1;
        bstate[BS_FILTRE_FENETRES] = 0;
    }
    // A chain of segments through the points.
    std::vector<int> ligne(const std::vector<std::array<double, 2>>& p)
    {
        // n points give n - 1 segments, listed in order of travel, so `front()` and `back()` are
        // the two ends of the profile that the tests pass on. A closed profile repeats its first
        // point at the end.
        std::vector<int> s;
        for (std::size_t i = 0; i + 1 < p.size(); i++)
            s.push_back(segment(p[i][0], p[i][1], 0, p[i + 1][0], p[i + 1][1], 0));
        getest::chaine_profil(s);
        return s;
    }
    // Writes the move and returns its head element. A profile reference holds the first element,
    // its reversed flag, the last element and its flag. `casori` is an orientation case, plus 10
    // when `pas` is a number of positions instead of a distance.
    int tete(AGC_REF_PROFIL objet, AGC_REF_PROFIL guide, double pas, int casori)
    {
        AGC_SAISIE_PROFIL p1{}, p2{};
        agc_init_cree_profil(&p1);
        agc_init_cree_profil(&p2);
        initialise_etats_a_t(1, 0, &p1.eta);
        p1.nbprof = p2.nbprof = 1;
        // These point at the by-value parameters, so they are valid only until this function
        // returns.
        p1.lprof = &objet;
        p2.lprof = &guide;
        int h = MAXELT_gen;
        EXPECT_EQ(ecrit_deplace_prof_sur_prof(1, GE_CYCLE, 1225, 3, 0, pas, casori, &p1, &p2, 0, 5, &h), 0);
        return h;
    }
};

TEST_F(OnProfile, PointsAlongOpenAndClosedGuides)
{
    struct Cas {
        const char* quoi;
        std::vector<std::array<double, 2>> guide;
        double pas;
        int casori;
        std::vector<std::array<double, 2>> attendu;
    };
    // Both count cases run over a length of 100. The open line has 4 gaps of 25 for 5 positions;
    // the closed square has 5 gaps of 20, because its end is its start: length 40 falls 15 up the
    // second side, at (25, 15). In distance mode a remainder is left over: steps of 30 stop at 90.
    const Cas cas[] = {
        {"open line, 5 positions", {{0, 0}, {100, 0}}, 5, 13, {{0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}}},
        {"closed square, 5 positions", {{0, 0}, {25, 0}, {25, 25}, {0, 25}, {0, 0}}, 5, 13,
         {{0, 0}, {20, 0}, {25, 15}, {15, 25}, {0, 20}}},
        {"open line, distance 30", {{0, 0}, {100, 0}}, 30, 3, {{0, 0}, {30, 0}, {60, 0}, {90, 0}}},
        {"two elements, distance 40", {{0, 0}, {50, 0}, {50, 50}}, 40, 3, {{0, 0}, {40, 0}, {50, 30}}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const int p = point(200, 200, 0);
        const auto g = ligne(c.guide);
        // A single point serves as a profile by being both its first and last element.
        const int h = tete({p, 0, p, 0}, {g.front(), 0, g.back(), 0}, c.pas, c.casori);
        ASSERT_EQ(exec_deplace_prof_sur_prof(293, h), 0);
        const auto k = getest::cycle_en_ordre(h);
        ASSERT_EQ(k.size(), c.attendu.size());
        for (std::size_t i = 0; i < k.size(); i++) {
            EXPECT_EQ(l_type(k[i]), 1);
            const auto f = coords(k[i]);
            EXPECT_NEAR(f[0], c.attendu[i][0], 1e-9) << i;
            EXPECT_NEAR(f[1], c.attendu[i][1], 1e-9) << i;
        }
        a_profil();
    }
}

// A profile whose chord is 10 laid on a straight guide of 35: copies at 0, 10 and 20, each
// turned so that its chord lies along the guide.
TEST_F(OnProfile, AProfileIsLaidChordByChord)
{
    const double S[2] = {0, 50}, M[2] = {3, 60}, E[2] = {6, 58};
    const auto o = ligne({{S[0], S[1]}, {M[0], M[1]}, {E[0], E[1]}});
    const auto g = ligne({{0, 0}, {35, 0}});
    // A step of 0 makes the chord itself the step: from (0, 50) to (6, 58) it is 10, so three
    // copies fit in 35 and 5 is left over.
    const int h = tete({o.front(), 0, o.back(), 0}, {g.front(), 0, g.back(), 0}, 0, 3);
    ASSERT_EQ(exec_deplace_prof_sur_prof(293, h), 0);
    const auto k = getest::cycle_en_ordre(h);
    ASSERT_EQ(k.size(), 6u) << "three copies of two segments";
    // The chord rises at atan2(8, 6), and turning by the opposite angle lays it along +x. M, at
    // (3, 10) from S, goes to (9.8, 3.6), and E to (10, 0).
    const double rot = -std::atan2(E[1] - S[1], E[0] - S[0]);
    auto place = [&](const double* p, int copie, double* out) {
        const double x = p[0] - S[0], y = p[1] - S[1];
        out[0] = x * std::cos(rot) - y * std::sin(rot) + 10 * copie;
        out[1] = x * std::sin(rot) + y * std::cos(rot);
    };
    for (int c = 0; c < 3; c++)
        for (int s = 0; s < 2; s++) {
            const double* a = s == 0 ? S : M;
            const double* b = s == 0 ? M : E;
            double pa[2], pb[2];
            place(a, c, pa);
            place(b, c, pb);
            // Copies follow one another, each with its S-M segment before M-E, hence 2c + s.
            // Values 0 and 1 are the first end's x and y, 3 and 4 the second's.
            const auto f = coords(k[std::size_t(2 * c + s)]);
            EXPECT_NEAR(f[0], pa[0], 1e-9);
            EXPECT_NEAR(f[1], pa[1], 1e-9);
            EXPECT_NEAR(f[3], pb[0], 1e-9);
            EXPECT_NEAR(f[4], pb[1], 1e-9);
        }
}

TEST_F(OnProfile, TheGuideStartFollowsItsFirstElementsDirection)
{
    const int a = segment(30, 0, 0, 0, 0, 0);  // stored towards the start, run reversed
    const int b = segment(30, 0, 0, 30, 30, 0);
    getest::chaine_profil({a, b});
    e_sinv(a);
    const int p = point(100, 100, 0);
    // With flag 1, `a` is run from its stored end (0, 0). Three positions over a length of 60 give
    // steps of 30; ignoring the flag would start the copies at (30, 0).
    const int h = tete({p, 0, p, 0}, {a, 1, b, 0}, 3, 13);
    ASSERT_EQ(exec_deplace_prof_sur_prof(293, h), 0);
    const auto k = getest::cycle_en_ordre(h);
    ASSERT_EQ(k.size(), 3u);
    const double attendu[3][2] = {{0, 0}, {30, 0}, {30, 30}};
    for (int i = 0; i < 3; i++) {
        const auto f = coords(k[std::size_t(i)]);
        EXPECT_NEAR(f[0], attendu[i][0], 1e-9) << i;
        EXPECT_NEAR(f[1], attendu[i][1], 1e-9) << i;
    }
}

// Each refusal gives 120 and leaves the database as it was.
TEST_F(OnProfile, RefusalsChangeNothing)
{
    const auto g = ligne({{0, 0}, {100, 0}});
    const int p = point(5, 5, 0);
    const auto ferme = ligne({{0, 50}, {10, 50}, {10, 60}, {0, 50}});
    const auto droit = ligne({{0, 80}, {10, 80}});
    const int courbe = element(100, {0, 90, 0, 5, 95, 0, 10, 90, 0});
    // The curve is linked to the segment by hand, since `ligne` chains segments only.
    e_prof(droit.back(), droit.front(), courbe);
    e_prof(courbe, droit.back(), MAXELT_gen);
    struct Cas {
        const char* quoi;
        AGC_REF_PROFIL objet;
        double pas;
        int casori;
    };
    // 100.5 is just over the guide's 100. A point has no chord to replace a step of 0, and a
    // closed profile's chord has no length.
    const Cas cas[] = {
        {"a step longer than the guide", {p, 0, p, 0}, 100.5, 3},
        {"a step of 0", {p, 0, p, 0}, 0, 3},
        {"a closed profile", {ferme.front(), 0, ferme.back(), 0}, 0, 3},
        {"a curve in the profile", {droit.front(), 0, courbe, 0}, 0, 3},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const int h = tete(c.objet, {g.front(), 0, g.back(), 0}, c.pas, c.casori);
        // Taken after `tete`, which itself stores the head, so that the comparison covers the run
        // alone.
        const std::string avant = state();
        EXPECT_EQ(exec_deplace_prof_sur_prof(293, h), 120);
        EXPECT_EQ(state(), avant);
    }
    // A plain point carries no move, which gives a different code from a refused one.
    const int nue = point(1, 1, 0);
    EXPECT_EQ(exec_deplace_prof_sur_prof(293, nue), 119);
}

TEST_F(OnProfile, RecordAndPanelItems)
{
    const int p = point(5, 5, 0);
    const auto g = ligne({{0, 0}, {100, 0}});
    // Count mode with 5 positions, orientation case 2.
    const int h = tete({p, 0, p, 0}, {g.front(), 0, g.back(), 0}, 5.0, 2 + 10);
    double d = 0;
    int v = 0;
    l_dou_his(0, &d, h);
    l_ent_his(3, &v, h);
    EXPECT_EQ(d, 5.0);
    EXPECT_EQ(v, 12);
    // The stored 12 splits into the count flag and case 2, shown as 3 because the panel counts
    // cases from 1. The step of the mode not in use is set to 1.
    affecte_state_profil_sur_profil(h);
    EXPECT_EQ(bstate[BS_PROFIL_SUR_PROFIL_NOMBRE], 1);
    EXPECT_EQ(istate[IS_PAS_PROFIL_SUR_PROFIL], 5);
    EXPECT_EQ(rstate[RS_PAS_PROFIL_SUR_PROFIL], 1.0);
    EXPECT_EQ(istate[IS_CAS_PROFIL_SUR_PROFIL], 3);
    // Distance 12.5 written back and read again.
    bstate[BS_PROFIL_SUR_PROFIL_NOMBRE] = 0;
    rstate[RS_PAS_PROFIL_SUR_PROFIL] = 12.5;
    istate[IS_CAS_PROFIL_SUR_PROFIL] = 1;
    // Distance mode adds no 10, so panel case 1 is stored as 0.
    reinjecte_state_profil_sur_profil(h);
    l_dou_his(0, &d, h);
    l_ent_his(3, &v, h);
    EXPECT_EQ(d, 12.5);
    EXPECT_EQ(v, 0);
    affecte_state_profil_sur_profil(h);
    EXPECT_EQ(rstate[RS_PAS_PROFIL_SUR_PROFIL], 12.5);
    EXPECT_EQ(istate[IS_PAS_PROFIL_SUR_PROFIL], 1);
    // The older form keeps the case in the second point reference.
    const int vieux = point(6, 6, 0);
    // Only three integers are allocated, so this record has no integer 3. Its 14 reads as count
    // mode with panel case 5, and panel case 3 goes back as 3 - 1 + 10 = 12 in the same point
    // reference.
    cre_his(vieux);
    all_ent_his(3, vieux);
    all_dou_his(1, vieux);
    all_pnt_his(2, vieux);
    e_dou_his(0, 7.0, vieux);
    e_pnt_his(1, 14, vieux);
    affecte_state_profil_sur_profil(vieux);
    EXPECT_EQ(bstate[BS_PROFIL_SUR_PROFIL_NOMBRE], 1);
    EXPECT_EQ(istate[IS_PAS_PROFIL_SUR_PROFIL], 7);
    EXPECT_EQ(istate[IS_CAS_PROFIL_SUR_PROFIL], 5);
    istate[IS_CAS_PROFIL_SUR_PROFIL] = 3;
    reinjecte_state_profil_sur_profil(vieux);
    l_pnt_his(1, &v, vieux);
    EXPECT_EQ(v, 12);

    // The panel: a count below 2 is refused, a distance of 0 becomes the curve tolerance.
    int inter = 0;
    istate[IS_PAS_PROFIL_SUR_PROFIL] = 4;
    // The return is 1 even though the value is refused; only the unchanged 4 shows the refusal.
    EXPECT_EQ(maj_state_prof_s_prof(2, 328, 1, 0, nullptr, 0, &inter), 1);
    EXPECT_EQ(istate[IS_PAS_PROFIL_SUR_PROFIL], 4);
    EXPECT_EQ(maj_state_prof_s_prof(2, 328, 6, 0, nullptr, 0, &inter), 1);
    EXPECT_EQ(istate[IS_PAS_PROFIL_SUR_PROFIL], 6);
    rstate[RS_TOLERANCE_COURBE] = 0.1;
    EXPECT_EQ(maj_state_prof_s_prof(3, 135, 0, 0.0, nullptr, 0, &inter), 1);
    EXPECT_EQ(rstate[RS_PAS_PROFIL_SUR_PROFIL], 0.1);
    bstate[BS_PROFIL_SUR_PROFIL_NOMBRE] = 0;
    EXPECT_EQ(maj_state_prof_s_prof(1, 541, 1, 0, nullptr, 1, &inter), 1);
    EXPECT_EQ(bstate[BS_PROFIL_SUR_PROFIL_NOMBRE], 0) << "a read leaves the flag";
    EXPECT_EQ(maj_state_prof_s_prof(1, 541, 1, 0, nullptr, 0, &inter), 1);
    EXPECT_EQ(bstate[BS_PROFIL_SUR_PROFIL_NOMBRE], 1);
    // Item 134 is not handled here, hence 0.
    EXPECT_EQ(maj_state_prof_s_prof(3, 134, 0, 1.0, nullptr, 0, &inter), 0);
}

class OnProfileFull : public OnProfile {
protected:
    // A table of 40 elements can be filled with a few additions.
    std::string limits() const override { return "MAXELT 40\n"; }
};

TEST_F(OnProfileFull, AFullTableDeletesWhatTheRunStored)
{
    const int p = point(5, 5, 0);
    const auto g = ligne({{0, 0}, {100, 0}});
    // A distance of 1 along 100 asks for 101 copies, far more than the table holds.
    const int h = tete({p, 0, p, 0}, {g.front(), 0, g.back(), 0}, 1.0, 3);
    // Stops a few places short of the limit, leaving the run some room before the table is full.
    while (dernier_elt() < MAXELT_gen - 5 && aj_bdd_elt() > 0) {
    }
    const int fin = dernier_elt();
    EXPECT_EQ(exec_deplace_prof_sur_prof(293, h), 6);
    EXPECT_EQ(getest::lien_cycle(h), MAXELT_gen);
    // `dernier_elt` may still count places used by the run, so each one past `fin` is checked as
    // invalid; if it fell back to `fin`, the loop has nothing to check.
    for (int e = fin + 1; e <= dernier_elt(); e++)
        EXPECT_FALSE(valid_elt(e)) << e;
}

}  // namespace
