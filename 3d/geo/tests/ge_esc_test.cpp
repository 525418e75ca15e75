// Staircases: the three heights solved over the imposed quantities, the record written and loaded
// back, the parameter checks, composite layouts against closed forms (winders per quarter turn,
// steps per flight, tread heights and blocks, stringer heights), replays that replace the group
// and follow moved reference points, and failures that leave the piece as it was.
#include "ge_test.h"
#include "ge_pla_etat.h"

#include "ba_sta.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "ge_esc.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

class Staircase : public getest::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        ouverte_ = test_bdd_ouverte[indpiece_bdd];
        test_bdd_ouverte[indpiece_bdd] = 1;
        rstate[RS_COEF_UNITE] = 1;
        istate[IS_PLAN_ACTIF] = 0, istate[IS_COUCHE] = 3, istate[IS_COULEUR] = 5, istate[IS_TRAIT] = 1, istate[IS_GROUPE] = 0;
        esc_change_panel(93);
        // A straight stair of 16 steps, 280 high, 1200 wide, going 260, no nosing nor riser boards.
        rstate[RS_ESC_LONGM] = 1200, rstate[RS_ESC_DIAMETREEXT] = 3400, rstate[RS_ESC_DIAMETREINT] = 1000, rstate[RS_ESC_EPAISSEURM] = 40, rstate[RS_ESC_NEZM] = 0;
        rstate[RS_ESC_EPAISSEURCM] = 0, rstate[RS_ESC_EPAISSEURLIMON] = 40, rstate[RS_ESC_HAUTEURLIMON] = 300, rstate[RS_ESC_HAUTEURMAINC] = 900, rstate[RS_ESC_HAUTSOLSOL] = 2800;
        rstate[RS_ESC_HAUTM] = 175, rstate[RS_ESC_LARGM] = 260, rstate[RS_ESC_NBTOURS] = 1, rstate[RS_ALTITUDE] = 0;
        istate[IS_ESC_NBMARCHES_COMPO] = 16, istate[IS_ESC_NBMARCHES_SPIRHELIC] = 10, istate[IS_COMPOSANT_ESCALIER] = 1;
        for (int b : {281, 297, 294, 295, 296, 290, 291, 292, 293}) bstate[b] = 1;
        for (int b : {279, 286, 287, 289, 303, 302, 499, 500, 185}) bstate[b] = 0;
        compositem = 11, compositecm = 12, compositel = 13;
        desalloue_escaliers();
        esc_remplit_tab_elem(0, 0);
        for (TRIPLET* t : {&tri0, &tri1, &tri2}) {
            init_triplet(t);
            t->p0 = t->p1 = MAXELT_gen;
        }
        tri1.pt[0] = 1;
        tri2.pt[2] = 2800;
    }
    void TearDown() override
    {
        desalloue_escaliers();
        test_bdd_ouverte[indpiece_bdd] = ouverte_;
        Base::TearDown();
    }
    static void liste(std::vector<int> codes)
    {
        desalloue_escaliers();
        for (int c : codes) esc_remplit_tab_elem(c, 0);
    }
    static std::vector<int> liste_lue() { return std::vector<int>(elem, elem + nbelem); }
    // A new staircase from the state, replayed; 0 or the error, *n the staircase.
    static int escalier(int* n)
    {
        *n = MAXELT_gen;
        const int r = ecrit_escalier_depuis_state(1, nullptr, nullptr, 0, n);
        return r ? r : exec_escalier_geom_new(752, *n);
    }
    // The valid elements of the piece.
    static int valides()
    {
        int k = 0;
        for (int e = 0; !fin_elt(e); e++) k += valid_elt(e) != 0;
        return k;
    }
    // The eight corners of member i of group g.
    static std::vector<getest::P3> coins(int i, int g)
    {
        int nb = 0;
        double* p = nullptr;
        std::vector<getest::P3> c;
        if (lit_adr_liste_points_matiere_bloc_grp(&nb, &p, i, g) && p)
            for (int k = 0; k < nb && k < 8; k++) c.push_back({p[3 * k], p[3 * k + 1], p[3 * k + 2]});
        return c;
    }
    // Members of g by type and material: blocks of material m, or segments (-1).
    static std::vector<int> membres(int g, int m)
    {
        std::vector<int> v;
        for (int i = 0; i < tes_grp(g); i++) {
            GLOBALE* glo = nullptr;
            if (!l_eltgrp_glb(i, &glo, g) || !glo) continue;
            const bool bloc = !coins(i, g).empty();
            if ((m < 0 && !bloc) || (bloc && l_ngda_grp(i, g) == m)) v.push_back(i);
        }
        return v;
    }
    static std::string etat() { return getest::etat_plans() + " groups " + groupes(); }
    static std::string groupes()
    {
        std::string s;
        for (int e = 0; !fin_elt(e); e++)
            if (valid_elt(e)) s += std::to_string(tes_grp(e)) + " ";
        return s;
    }
    int32_t ouverte_ = 0;
};

double zmin(const std::vector<getest::P3>& c)
{
    double z = 1e300;
    for (const auto& p : c) z = std::min(z, p[2]);
    return z;
}
double zmax(const std::vector<getest::P3>& c)
{
    double z = -1e300;
    for (const auto& p : c) z = std::max(z, p[2]);
    return z;
}

// The heights over the imposed quantities (floor height, steps, riser): what is solved, what is
// refused, and the riser heights summing to the floor height whenever the height is imposed.
TEST_F(Staircase, HeightSolvingOverTheImposedQuantities)
{
    struct Cas {
        int h294, s295, h296;
        int n;
        double h, H;
        int accepte;
        double hautm, hautsolsol;
        int nbm;
    };
    const Cas cas[] = {
        {1, 1, 1, 16, 18, 280, 1, 17.5, 2800, 16},    // all three: riser from the height
        {0, 1, 1, 16, 18, 280, 1, 18, 288, 16},       // steps and riser: the height follows
        {1, 0, 1, 10, 17.5, 280, 1, 17.5, 2800, 16},  // height and riser: the steps follow
        {1, 0, 1, 10, 30, 280, 1, 280.0 / 9, 2800, 9},
        {1, 1, 0, 16, 0, 280, 1, 17.5, 2800, 16},     // height and steps
        {1, 1, 1, 0, 18, 280, 0, 175, 2800, 16},     // no step
        {1, 1, 1, 16, -1, 280, 0, 175, 2800, 16},    // negative riser
        {1, 1, 1, 16, 18, -1, 0, 175, 2800, 16},     // negative height
        {1, 1, 1, 400, 18, 280, 0, 175, 2800, 16},   // riser 0.7, thinner than the tread
        {1, 0, 1, 10, 0, 280, 0, 175, 2800, 16},     // a riser of 0 cannot divide the height
        {1, 0, 1, 10, 300, 280, 0, 175, 2800, 16},   // no whole step fits
    };
    for (const Cas& c : cas) {
        rstate[RS_ESC_EPAISSEURM] = 5;
        rstate[RS_ESC_HAUTSOLSOL] = 2800, rstate[RS_ESC_HAUTM] = 175, istate[IS_ESC_NBMARCHES_COMPO] = 16;
        bstate[BS_ESC_HAUTEURSOL] = c.h294, bstate[BS_ESC_NBM_COMPO] = c.s295, bstate[BS_ESC_HAUTEURM] = c.h296;
        EXPECT_EQ(calcul_composants(c.n, c.h, c.H), c.accepte) << c.n << " " << c.h << " " << c.H;
        EXPECT_NEAR(rstate[RS_ESC_HAUTM], c.hautm, 1e-9) << c.n << " " << c.h << " " << c.H;
        EXPECT_NEAR(rstate[RS_ESC_HAUTSOLSOL], c.hautsolsol, 1e-9) << c.n << " " << c.h;
        EXPECT_EQ(istate[IS_ESC_NBMARCHES_COMPO], c.nbm) << c.n << " " << c.h;
        if (c.accepte) {
            EXPECT_NEAR(rstate[RS_ESC_FOULEE], 2 * rstate[RS_ESC_HAUTM] + rstate[RS_ESC_LARGM], 1e-9);
            if (c.h294) {
                EXPECT_NEAR(rstate[RS_ESC_HAUTM] * (c.s295 ? c.n : istate[IS_ESC_NBMARCHES_COMPO]), c.H, 1e-9) << "risers sum to the height";
            }
        }
    }
    // A riser equal to the tread thickness only without riser boards.
    bstate[BS_ESC_HAUTEURSOL] = bstate[BS_ESC_NBM_COMPO] = bstate[BS_ESC_HAUTEURM] = 1;
    rstate[RS_ESC_EPAISSEURM] = 17.5;
    bstate[BS_ESC_CONTREMARCHE] = 0;
    EXPECT_EQ(calcul_composants(16, 18, 280), 1);
    bstate[BS_ESC_CONTREMARCHE] = 1;
    EXPECT_EQ(calcul_composants(16, 18, 280), 0);
    // The flag coupling: the steps follow an unset riser, the riser unset steps.
    for (int m = 0; m < 8; m++) {
        bstate[BS_ESC_HAUTEURSOL] = m & 1, bstate[BS_ESC_NBM_COMPO] = (m >> 1) & 1, bstate[BS_ESC_HAUTEURM] = (m >> 2) & 1;
        esc_couple_drapeaux();
        EXPECT_EQ(bstate[BS_ESC_NBM_COMPO], ((m >> 1) & 1) || !((m >> 2) & 1)) << m;
        EXPECT_EQ(bstate[BS_ESC_HAUTEURSOL], m & 1) << m;
        EXPECT_EQ(bstate[BS_ESC_HAUTEURM], (m >> 2) & 1) << m;
    }
}

// The element list: straight flights merge, the helical codes stand alone, deleting everything
// is refused with the list kept.
TEST_F(Staircase, ElementList)
{
    liste({0, 0, 1, 0});
    EXPECT_EQ(liste_lue(), (std::vector<int>{0, 1, 0}));
    esc_remplit_tab_elem(15, 0);
    EXPECT_EQ(liste_lue(), (std::vector<int>{15}));
    esc_remplit_tab_elem(1, 0);
    EXPECT_EQ(liste_lue(), (std::vector<int>{1}));
    liste({0, 1, 0, 6, 0});
    // The list's selection as the panels hand it over: the program's memory, which it releases.
    auto choisit = [](std::vector<int> c) {
        auto* p = static_cast<int*>(mallocC(unsigned(c.size() * sizeof(int))));
        std::copy(c.begin(), c.end(), p);
        lcstate[11] = p;
        listate[11] = int(c.size());
    };
    auto relache = [] {
        if (lcstate[11]) freeC(lcstate[11], unsigned(listate[11]) * unsigned(sizeof(int)));
        lcstate[11] = nullptr;
        listate[11] = 0;
    };
    choisit({0, 1, 2, 3, 4});
    EXPECT_EQ(esc_detruit_tab_elem(), 410);
    EXPECT_EQ(liste_lue(), (std::vector<int>{0, 1, 0, 6, 0}));
    relache();
    choisit({1});
    EXPECT_EQ(esc_detruit_tab_elem(), 0);
    EXPECT_EQ(liste_lue(), (std::vector<int>{0, 6, 0})) << "the two flights around the turn merge";
    relache();
    ASSERT_EQ(escalier_maj_lst(), 0);
    EXPECT_EQ(lnstate[11], 3);
}

// The parameter checks: each refusal with its message, the state unchanged but for the list that
// the composite check completes.
TEST_F(Staircase, ParameterChecks)
{
    struct Cas {
        int item;
        char genre;
        double valeur;
        int message;
    };
    const Cas cas[] = {{297, 'b', 0, 391}, {281, 'b', 0, 392}, {176, 'r', -1, 394}, {187, 'r', -1, 393},
                       {194, 'i', -1, 404}, {179, 'r', -1, 395}, {180, 'r', -1, 396}, {182, 'r', -1, 398},
                       {183, 'r', -1, 398}, {184, 'r', -1, 399}, {185, 'r', -1, 403}, {186, 'r', -1, 368}};
    EXPECT_EQ(control_params(751), 0);
    for (const Cas& c : cas) {
        const std::string avant = etat();
        double garde = 0;
        if (c.genre == 'b') garde = bstate[c.item], bstate[c.item] = int(c.valeur);
        if (c.genre == 'i') garde = istate[c.item], istate[c.item] = int(c.valeur);
        if (c.genre == 'r') garde = rstate[c.item], rstate[c.item] = c.valeur;
        EXPECT_EQ(control_params(751), c.message) << c.item;
        EXPECT_EQ(etat(), avant) << c.item;
        EXPECT_EQ(liste_lue(), (std::vector<int>{0}));
        if (c.genre == 'b') bstate[c.item] = int(garde);
        if (c.genre == 'i') istate[c.item] = int(garde);
        if (c.genre == 'r') rstate[c.item] = garde;
    }
    bstate[BS_ESC_CONTREMARCHE] = 1, rstate[RS_ESC_EPAISSEURCM] = -1;
    EXPECT_EQ(control_params(751), 397);
    desalloue_escaliers();
    bstate[BS_ESC_CONTREMARCHE] = 0;
    EXPECT_EQ(control_params(751), 0);
    EXPECT_EQ(liste_lue(), (std::vector<int>{0})) << "an empty list becomes one straight flight";
    bstate[BS_ESC_DIAMETRES_LIES] = 1, rstate[RS_ESC_DIAMETREEXT] = 900;
    EXPECT_EQ(control_params(753), 401);
    EXPECT_EQ(liste_lue(), (std::vector<int>{15}));
}

// The record written from the dialog state and loaded back restores every item; a damaged
// record (list count past its ints) is refused and changes nothing.
TEST_F(Staircase, RecordWrittenAndLoadedBack)
{
    liste({0, 2, 0, 5, 0});
    bstate[BS_ESC_SENS_INVERSE] = 1, bstate[BS_ESC_TYPE_CREATION] = 1, bstate[BS_ESC_JUSTIFICATION] = 1, bstate[BS_TYPE_ALTITUDE] = 1, bstate[BS_ESC_LIMON_BIT0] = 0, bstate[BS_ESC_MAINC_BIT1] = 0;
    bstate[BS_ESC_CONTREMARCHE] = 1, rstate[RS_ESC_EPAISSEURCM] = 25, rstate[RS_ALTITUDE] = 123;
    int n = MAXELT_gen;
    ASSERT_EQ(ecrit_escalier_depuis_state(1, nullptr, nullptr, 0, &n), 0);
    EXPECT_EQ(l_type(n), 50);
    int v = 0;
    l_ent_his(0, &v, n);
    EXPECT_EQ(v, 752);
    l_ent_his(3, &v, n);
    EXPECT_EQ(v, 2) << "left stringer only";
    l_ent_his(4, &v, n);
    EXPECT_EQ(v, 1) << "right handrail only";
    l_ent_his(22, &v, n);
    EXPECT_EQ(v, 0) << "direction stored inverted";
    const std::vector<int> b = {302, 499, 500, 185, 289, 290, 291, 292, 293, 294, 295, 296};
    const std::vector<int> r = {176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 2};
    std::map<int, int> bv;
    std::map<int, double> rv;
    for (int i : b) bv[i] = bstate[i];
    for (int i : r) rv[i] = rstate[i];
    const int cm = compositem;
    for (int i : b) bstate[i] = !bstate[i];
    for (int i : r) rstate[i] = -7;
    compositem = 0;
    desalloue_escaliers();
    affecte_state_escalier(n);
    for (int i : b) EXPECT_EQ(bstate[i], bv[i]) << "bstate " << i;
    for (int i : r) EXPECT_EQ(rstate[i], rv[i]) << "rstate " << i;
    EXPECT_EQ(compositem, cm);
    EXPECT_EQ(liste_lue(), (std::vector<int>{0, 2, 0, 5, 0}));
    EXPECT_EQ(escalier_edition, 1);
    // Changed in the dialog and written back.
    esc_remplit_tab_elem(6, 0);
    rstate[RS_ESC_LARGM] = 250;
    reinjecte_state_escalier(n);
    EXPECT_EQ(escalier_edition, 0);
    EXPECT_EQ(tes_ent_his(n), 26 + 6);
    double g = 0;
    l_dou_his(0, &g, n);
    EXPECT_EQ(g, 250);
    // A damaged record: the list count runs past the ints.
    e_ent_his(19, 40, n);
    const std::string avant = etat();
    const std::vector<int> l = liste_lue();
    rstate[RS_ESC_LARGM] = 1;
    EXPECT_EQ(affecte_state_escalier(n), 119);
    EXPECT_EQ(liste_lue(), l);
    EXPECT_EQ(rstate[RS_ESC_LARGM], 1);
    EXPECT_EQ(etat(), avant);
    EXPECT_NE(exec_escalier_geom_new(752, n), 0);
    EXPECT_FALSE(l_exis(n));
}

// Winders per quarter turn against pi/2 x r / going rounded (r half the width, at most 500) for
// one flight, a right turn and one flight of 16 steps: 6 and 7 straight steps, rising one
// riser per record but the second halves of split winders.
TEST_F(Staircase, QuarterTurnWinders)
{
    struct Cas {
        double largeur;
        int winders;  // 0: refused
    };
    for (const Cas& c : {Cas{1200, 3}, Cas{800, 2}, Cas{600, 2}, Cas{400, 0}}) {
        liste({0, 1, 0});
        rstate[RS_ESC_LONGM] = c.largeur;
        const int avant = valides();
        const std::string etat_avant = etat();
        int n = -1;
        const int r = escalier(&n);
        if (!c.winders) {
            EXPECT_EQ(r, 406) << c.largeur;
            EXPECT_FALSE(l_exis(n));
            EXPECT_EQ(valides(), avant + 1) << "no member left behind";
            sup_bdd_elt(n);
            continue;
        }
        ASSERT_EQ(r, 0) << c.largeur;
        EXPECT_EQ(valides(), avant + 1) << "only the staircase was added";
        const int rr = std::min(c.largeur / 2, 500.0);
        EXPECT_EQ(c.winders, int(M_PI / 2 * rr / 260 + 0.5));
        // Tread tops: 16 distinct heights, 175 apart.
        std::vector<int> t = membres(n, compositem);
        std::map<long, int> hauteurs;
        for (int i : t) hauteurs[std::lround(zmax(coins(i, n)))]++;
        EXPECT_EQ(hauteurs.size(), 16u) << c.largeur;
        long k = 1;
        for (auto& [z, nb] : hauteurs) EXPECT_EQ(z, 175 * k++) << c.largeur;
        // Records: 16 - winders straight treads, the winders, one more per winder that spans the corner.
        int straight = 0;
        for (int i : t) {
            const auto q = coins(i, n);
            double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
            for (auto& p : q) x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]), y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]);
            if (std::fabs((x1 - x0) - 260) < 1e-6 || std::fabs((y1 - y0) - 260) < 1e-6) straight++;
        }
        EXPECT_EQ(straight, 16 - c.winders) << c.largeur;
        EXPECT_GE(int(t.size()), 16);
        EXPECT_LE(int(t.size()), 16 + c.winders);
        sup_bdd_elt(n);
    }
    // The split of the straight steps: first flight 6 steps along x, second 7 along -y.
    liste({0, 1, 0});
    rstate[RS_ESC_LONGM] = 1200;
    int n = -1;
    ASSERT_EQ(escalier(&n), 0);
    int premier = 0, second = 0;
    for (int i : membres(n, compositem)) {
        const auto q = coins(i, n);
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (auto& p : q) x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]), y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]);
        if (std::fabs((x1 - x0) - 260) < 1e-6 && x1 <= 6 * 260 + 1e-6) premier++;
        if (std::fabs((y1 - y0) - 260) < 1e-6 && y1 <= -1200 + 1e-6) second++;
    }
    EXPECT_EQ(premier, 6);
    EXPECT_EQ(second, 7);
    // The footprints (shoelace of the bottom corners) tile the L between the stringers (40 thick):
    // two flights 1120 wide and the square of the turn from its outer corner to the inner lines,
    // within the 1-unit slivers kept between winders.
    double aire = 0;
    for (int i : membres(n, compositem)) {
        const auto q = coins(i, n);
        double a = 0;
        for (int k = 0; k < 4; k++) a += q[size_t(k)][0] * q[size_t((k + 1) % 4)][1] - q[size_t((k + 1) % 4)][0] * q[size_t(k)][1];
        aire += std::fabs(a) / 2;
    }
    const double attendu = 1120.0 * 6 * 260 + 1160.0 * 1160 + 1120.0 * 7 * 260;
    EXPECT_NEAR(aire / attendu, 1, 2e-3);
}

// Two and three straight flights joined by landings or winders, for every step count from 3
// to 30: every riser laid, the top tread at the floor height, or the count refused when the
// flights get no step.
TEST_F(Staircase, CompositeFlightsReachTheFloorForEveryStepCount)
{
    const std::vector<std::vector<int>> listes = {{0, 5, 0},       {0, 6, 0},       {0, 1, 0},       {0, 2, 0},
                                                  {0, 5, 0, 5, 0}, {0, 6, 0, 6, 0}, {0, 1, 0, 1, 0}, {0, 2, 0, 2, 0},
                                                  {0, 5, 0, 1, 0}, {0, 2, 0, 6, 0}};
    rstate[RS_ESC_LONGM] = 1200, rstate[RS_ESC_LARGM] = 260, rstate[RS_ESC_HAUTM] = 175;
    for (const auto& l : listes) {
        int droites = 0, paliers = 0, quarts = 0;
        for (int c : l) droites += c == 0, paliers += c == 5 || c == 6, quarts += c == 1 || c == 2;
        for (int nb = 3; nb <= 30; nb++) {
            const std::string nom = "list " + std::to_string(l.size()) + "/" + std::to_string(l[1]) + "/" +
                                    std::to_string(l.size() > 3 ? l[3] : -1) + " steps " + std::to_string(nb);
            liste(l);
            istate[IS_ESC_NBMARCHES_COMPO] = nb, rstate[RS_ESC_HAUTSOLSOL] = nb * 175.0;
            int n = -1;
            const int r = escalier(&n);
            // Three winders a quarter turn at this width.
            if (nb - paliers - 3 * quarts < droites) {
                EXPECT_EQ(r, 406) << nom;
                sup_bdd_elt(n);
                continue;
            }
            ASSERT_EQ(r, 0) << nom;
            std::set<long> hauteurs;
            for (int i : membres(n, compositem)) hauteurs.insert(std::lround(zmax(coins(i, n))));
            ASSERT_EQ(int(hauteurs.size()), nb) << nom;
            long k = 1;
            for (long z : hauteurs) EXPECT_EQ(z, 175 * k++) << nom;
            EXPECT_EQ(*hauteurs.rbegin(), std::lround(rstate[RS_ESC_HAUTSOLSOL])) << nom;
            sup_bdd_elt(n);
        }
    }
}

// A single flight of n steps: n treads of going x width x thickness, the top of the last at
// altitude + n x riser, the stringers lowered under the treads and cut at the base altitude.
TEST_F(Staircase, StraightFlightAgainstClosedForm)
{
    bstate[BS_ESC_LIMON_BIT1] = bstate[BS_ESC_LIMON_BIT0] = 0;
    std::mt19937 alea(5);
    std::uniform_real_distribution<double> u(0, 1);
    for (int essai = 0; essai < 6; essai++) {
        const int nb = 3 + int(u(alea) * 15);
        const double H = 1500 + 1500 * u(alea), going = 220 + 80 * u(alea), w = 700 + 900 * u(alea);
        const double alt = -500 + 1000 * u(alea), a = 2 * M_PI * u(alea);
        rstate[RS_ESC_LONGM] = w, rstate[RS_ESC_LARGM] = going, rstate[RS_ESC_HAUTSOLSOL] = H, istate[IS_ESC_NBMARCHES_COMPO] = nb;
        rstate[RS_ESC_HAUTM] = H / nb;
        tri0.pt[0] = 100 * u(alea), tri0.pt[1] = 100 * u(alea), tri0.pt[2] = alt;
        tri1.pt[0] = tri0.pt[0] + std::cos(a), tri1.pt[1] = tri0.pt[1] + std::sin(a), tri1.pt[2] = alt;
        liste({0});
        int n = -1;
        ASSERT_EQ(escalier(&n), 0) << essai;
        const std::vector<int> t = membres(n, compositem);
        ASSERT_EQ(int(t.size()), nb) << essai;
        double top = -1e300;
        for (int i : t) {
            const auto q = coins(i, n);
            ASSERT_EQ(q.size(), 8u);
            top = std::max(top, zmax(q));
            EXPECT_NEAR(zmax(q) - zmin(q), rstate[RS_ESC_EPAISSEURM], 1e-6);
            // Edges of the base: going along the axis, width across it.
            std::vector<double> e;
            for (int k = 0; k < 4; k++) e.push_back(std::hypot(q[size_t((k + 1) % 4)][0] - q[size_t(k)][0], q[size_t((k + 1) % 4)][1] - q[size_t(k)][1]));
            std::sort(e.begin(), e.end());
            EXPECT_NEAR(e[0], going, 1e-6) << essai;
            EXPECT_NEAR(e[1], going, 1e-6) << essai;
            EXPECT_NEAR(e[2], w, 1e-6) << essai;
            EXPECT_NEAR(e[3], w, 1e-6) << essai;
        }
        EXPECT_NEAR(top, alt + nb * H / nb, 1e-6) << essai;
        sup_bdd_elt(n);
    }
    // Stringers: lowered by (hauteurlimon - epaisseurm - hautm) / 2 + epaisseurm, cut at the base.
    bstate[BS_ESC_LIMON_BIT1] = bstate[BS_ESC_LIMON_BIT0] = 1;
    bstate[BS_ESC_MAINC_BIT1] = bstate[BS_ESC_MAINC_BIT0] = 0;
    tri0 = TRIPLET{}, tri0.p0 = tri0.p1 = MAXELT_gen;
    tri1 = tri0, tri1.pt[0] = 1;
    rstate[RS_ESC_LONGM] = 1200, rstate[RS_ESC_LARGM] = 260, rstate[RS_ESC_HAUTSOLSOL] = 2800, istate[IS_ESC_NBMARCHES_COMPO] = 16, rstate[RS_ESC_HAUTM] = 175;
    liste({0});
    int n = -1;
    ASSERT_EQ(escalier(&n), 0);
    const std::vector<int> s = membres(n, compositel);
    const double baisse = (300 - 40 - 175) / 2.0 + 40;
    int sloped = 0, flat = 0;
    for (int i : s) {
        const auto q = coins(i, n);
        if (std::fabs(zmin(q)) < 1e-6 && zmax(q) < 300 + 1e-6) {
            flat++;
            continue;
        }
        sloped++;
        // The top edge at the stair's end: the last tread top lowered, plus the stringer height.
        EXPECT_NEAR(zmax(q), 2800 - baisse + 300, 1e-6);
    }
    EXPECT_EQ(sloped, 2) << "one sloped block per side above the base";
    EXPECT_EQ(flat, 2) << "one block flattened at the base under each side";
}

// Replays replace the stair's group whole, keep the canonical box on the members' box and follow
// the reference points; a failed replay leaves the stair not existing and nothing else changed.
TEST_F(Staircase, ReplayFollowsReferencePoints)
{
    const int a = element(1, {0, 0, 0});
    const int b = element(1, {0, 1000, 0});
    tri0.p0 = a, tri0.m0 = 1;
    tri1.p0 = b, tri1.m0 = 1;
    liste({0, 2, 0});
    rstate[RS_ESC_LONGM] = 1000;
    const int avant = valides();
    int n = -1;
    ASSERT_EQ(escalier(&n), 0);
    EXPECT_EQ(valides(), avant + 1);
    const int nm = tes_grp(n);
    ASSERT_GT(nm, 16);
    auto boite = [&] {
        std::vector<double> m = {1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
        for (int i = 0; i < tes_grp(n); i++)
            for (const auto& p : coins(i, n))
                for (int j = 0; j < 3; j++) m[size_t(j)] = std::min(m[size_t(j)], p[size_t(j)]), m[size_t(3 + j)] = std::max(m[size_t(3 + j)], p[size_t(j)]);
        return m;
    };
    const std::vector<double> b0 = boite();
    const std::vector<double> fca = getest::coords(n);
    ASSERT_EQ(fca.size(), 6u);
    // Handrails are segments: the box covers them too.
    for (int j = 0; j < 3; j++) EXPECT_LE(fca[size_t(j)], b0[size_t(j)] + 1e-9);
    for (int j = 0; j < 3; j++) EXPECT_GE(fca[size_t(3 + j)], b0[size_t(3 + j)] - 1e-9);
    // Moved and turned: the members follow (translated by (500, -300, 100), turned a quarter).
    coords(a, {500, -300, 100});
    coords(b, {1500, -300, 100});
    ASSERT_EQ(exec_escalier_geom_new(752, n), 0);
    EXPECT_EQ(tes_grp(n), nm);
    EXPECT_EQ(valides(), avant + 1) << "the old members are replaced, none left loose";
    const std::vector<double> b1 = boite();
    // Turning (x, y) by -90 degrees about the origin: (y, -x).
    EXPECT_NEAR(b1[0], 500 + b0[1], 1e-6);
    EXPECT_NEAR(b1[3], 500 + b0[4], 1e-6);
    EXPECT_NEAR(b1[1], -300 - b0[3], 1e-6);
    EXPECT_NEAR(b1[4], -300 - b0[0], 1e-6);
    EXPECT_NEAR(b1[2], 100 + b0[2], 1e-6);
    EXPECT_NEAR(b1[5], 100 + b0[5], 1e-6);
    // A failing replay: too narrow for winders.
    e_dou_his(1, 400, n);
    const std::string avant_echec = getest::etat_plans();
    EXPECT_EQ(exec_escalier_geom_new(752, n), 406);
    EXPECT_FALSE(l_exis(n));
    EXPECT_EQ(valides(), avant + 1);
    // Only the existence flag of the staircase changed.
    e_exis(n);
    EXPECT_EQ(getest::etat_plans(), avant_echec);
}

// A member that cannot be written (no room in the piece) fails the replay: every member made is
// deleted and the staircase is left not existing; a turn at the origin keeps its stringer.
TEST_F(Staircase, MemberFailureAndTurnAtTheOrigin)
{
    liste({0, 1, 0});
    int n = -1;
    ASSERT_EQ(escalier(&n), 0);
    const int nm = tes_grp(n);
    const std::string avant = etat();
    const int garde = MAXELT_gen;
    MAXELT_gen = dernier_elt() + 5;
    const int r = exec_escalier_geom_new(752, n);
    MAXELT_gen = garde;
    EXPECT_EQ(r, 6);
    EXPECT_FALSE(l_exis(n));
    EXPECT_EQ(tes_grp(n), nm) << "the former group stays";
    e_exis(n);
    EXPECT_EQ(etat(), avant);
    // Flights along y from the origin: the left side runs on x = 0. Without a left stringer its
    // segment records lie wholly on x = 0 and still carry the left handrail.
    bstate[BS_ESC_LIMON_BIT1] = 0;
    tri1.pt[0] = 0, tri1.pt[1] = 1;
    for (const std::vector<int>& l : {std::vector<int>{0}, std::vector<int>{0, 1, 0}}) {
        liste(l);
        int m = -1;
        ASSERT_EQ(escalier(&m), 0);
        int sur_axe = 0;
        for (int i : membres(m, -1)) {
            int32_t nb = 0;
            double* e = nullptr;
            ASSERT_TRUE(l_adrfca_grp(3, &nb, &e, i, m));
            if (nb == 2 && std::fabs(e[0]) < 1e-9 && std::fabs(e[3]) < 1e-9) sur_axe++;
        }
        // The flight, and with the right turn the outer side's first segment of the turn too.
        EXPECT_EQ(sur_axe, int(l.size()) == 1 ? 1 : 2) << l.size();
        // Right stringer only: each flight's, the first cut at the base; the inner side of the
        // turn has no length.
        EXPECT_EQ(int(membres(m, compositel).size()), int(l.size()) == 1 ? 2 : 3) << l.size();
    }
}

// The bytes of a field block, nested blocks included (handles left out).
void octets(const GLOBALE* g, std::string& s)
{
    s += "[" + std::to_string(g->nbt) + "]";
    for (int k = 0; k < g->nbt; k++) {
        s += " " + std::to_string(g->typ[k]) + ":" + std::to_string(g->nbe[k]) + "=";
        if (!g->chp[k] || g->typ[k] == GLO_HANDLE) continue;
        if (g->typ[k] == GLO_GLOBALE) {
            for (int i = 0; i < g->nbe[k]; i++) octets(reinterpret_cast<const GLOBALE*>(g->chp[k]) + i, s);
            continue;
        }
        s.append(g->chp[k], size_t(determine_taille_globale(g->typ[k]) * g->nbe[k]));
    }
}

std::string octets_membre(int i, int g)
{
    GLOBALE* m = nullptr;
    std::string s;
    if (l_eltgrp_glb(i, &m, g) && m) octets(m, s);
    return s;
}

// Each tread and riser board of the group is, byte for byte, the group copy of the four-points
// block that the block writer and its replay make on the same base (given the other way round)
// and height, with the stair's attributes.
TEST_F(Staircase, MembersAreTheFourPointsBlocksOfTheirCorners)
{
    bstate[BS_ESC_CONTREMARCHE] = 1, rstate[RS_ESC_EPAISSEURCM] = 20, rstate[RS_ESC_NEZM] = 30;
    liste({0, 1, 0, 6, 0});
    int n = -1;
    ASSERT_EQ(escalier(&n), 0);
    std::vector<int> blocs = membres(n, compositem);
    const std::vector<int> contre = membres(n, compositecm);
    ASSERT_GT(contre.size(), 0u);
    blocs.insert(blocs.end(), contre.begin(), contre.end());
    const int copie = aj_bdd_elt();
    ASSERT_GT(copie, 0);
    for (int i : blocs) {
        const auto q = coins(i, n);
        ASSERT_EQ(q.size(), 8u);
        TRIPLET t[4];
        for (int k = 0; k < 4; k++) {
            init_triplet(&t[k]);
            t[k].p0 = t[k].p1 = MAXELT_gen;
            for (int j = 0; j < 3; j++) t[k].pt[j] = q[size_t((4 - k) % 4)][size_t(j)];
        }
        int b = MAXELT_gen;
        ASSERT_EQ(ecrit_bloc_4_pointsgeom(1, l_trait(n), l_couche(n), l_ngda_grp(i, n), l_groupe(n), l_color(n),
                                          l_plan(n), 0, t[0], t[1], t[2], t[3], q[4][2] - q[0][2], &b),
                  0);
        ASSERT_EQ(exec_bloc_4_pointsgeom(752, b), 0);
        ASSERT_TRUE(cre_grp(1, copie));
        ASSERT_TRUE(e_eltgrp(0, b, copie));
        sup_bdd_elt(b);
        EXPECT_EQ(octets_membre(i, n), octets_membre(0, copie)) << "member " << i;
    }
    sup_bdd_elt(copie);
}

}  // namespace

namespace {

// Every list with riser boards and nosing, built upward or downward, justified left or right:
// the replay succeeds, the treads rise one riser per step to altitude + n x riser, each riser
// board stands on the tread below and reaches the underside of its tread, and a stair built
// downward ends at its start point.
TEST_F(Staircase, LayoutsWithEveryOption)
{
    bstate[BS_ESC_CONTREMARCHE] = 1, rstate[RS_ESC_EPAISSEURCM] = 20, rstate[RS_ESC_NEZM] = 30;
    const std::vector<std::vector<int>> listes = {{0}, {0, 5, 0}, {0, 6, 0}, {0, 1, 0, 2, 0}, {0, 2, 0, 6, 0, 1, 0}};
    for (const auto& l : listes)
        for (int bas = 0; bas < 2; bas++)
            for (int just = 0; just < 2; just++) {
                liste(l);
                bstate[BS_ESC_TYPE_CREATION] = bas, bstate[BS_ESC_JUSTIFICATION] = just;
                tri0.pt[0] = 300, tri0.pt[1] = -200, tri0.pt[2] = 1000;
                tri1.pt[0] = 300, tri1.pt[1] = 800, tri1.pt[2] = 1000;
                const int nb = 10 + 4 * int(l.size());
                istate[IS_ESC_NBMARCHES_COMPO] = nb, rstate[RS_ESC_HAUTSOLSOL] = 175.0 * nb, rstate[RS_ESC_HAUTM] = 175;
                int n = -1;
                const std::string cas = std::to_string(l.size()) + " " + std::to_string(bas) + std::to_string(just);
                ASSERT_EQ(escalier(&n), 0) << cas;
                const double alt = 1000 - (bas ? 175.0 * nb : 0);
                const std::vector<int> t = membres(n, compositem), c = membres(n, compositecm);
                std::set<long> tops;
                double zhaut = -1e300;
                for (int i : t) {
                    const auto q = coins(i, n);
                    tops.insert(std::lround(zmax(q) - alt));
                    zhaut = std::max(zhaut, zmax(q));
                }
                EXPECT_EQ(int(tops.size()), nb) << cas;
                EXPECT_EQ(*tops.begin(), 175) << cas;
                EXPECT_EQ(*tops.rbegin(), 175L * nb) << cas;
                EXPECT_GE(int(c.size()), nb - 1) << cas;
                for (int i : c) {
                    const auto q = coins(i, n);
                    const double bas_c = zmin(q) - alt, haut_c = zmax(q) - alt;
                    EXPECT_NEAR(std::fmod(bas_c, 175.0), 0, 1e-6) << cas;
                    EXPECT_NEAR(haut_c - bas_c, 175 - rstate[RS_ESC_EPAISSEURM], 1e-6) << cas;
                }
                if (bas && l.size() == 1) {
                    // The top tread touches the start point's height and lies beside it.
                    EXPECT_NEAR(zhaut, 1000, 1e-6);
                }
                sup_bdd_elt(n);
            }
}

}  // namespace

namespace {

double angle_de(const double* p) { return std::atan2(p[1], p[0]); }
double rayon_de(const double* p) { return std::hypot(p[0], p[1]); }
// The plan area of a record by the shoelace formula.
double aire(const ESC_QUAD& q)
{
    double a = 0;
    for (int k = 0; k < 4; k++) a += q.p[k][0] * q.p[(k + 1) % 4][1] - q.p[(k + 1) % 4][0] * q.p[k][1];
    return std::fabs(a) / 2;
}
double ecart_angle(double a, double b)
{
    double d = std::fmod(a - b, 2 * M_PI);
    if (d > M_PI) d -= 2 * M_PI;
    if (d <= -M_PI) d += 2 * M_PI;
    return d;
}

// The circular layout against closed forms, both directions of rotation: 12 steps in one turn
// turn each third by -sens x 10 degrees; a step's thirds share one height, the stringers rise a
// third of a riser per third; the treads span the radii 500.1 to 1299.9 and their plan areas
// sum to (m / 2) sin(2 pi / m) (Ro^2 - Ri^2) for the m = 36 thirds; the nosing turns the front
// edge back by nosing / 900, 900 the walking radius (2600 + 1000) / 4.
TEST_F(Staircase, CircularHelixAgainstClosedForm)
{
    const double c[3] = {0, 0, 0}, acces[3] = {1300, 0, 500};
    for (int sens : {1, -1}) {
        ESC_DECOMPO d;
        ASSERT_EQ(esc_helice(c, acces, sens, 1000, 2600, 1, 175, 12, 0, 40, 0, 0.1, 0.1, {}, &d), 0);
        ASSERT_EQ(d.marche.size(), 36u);
        ASSERT_EQ(d.limong.size(), 36u);
        ASSERT_EQ(d.limond.size(), 36u);
        EXPECT_TRUE(d.cm.empty());
        const double Ri = 500.1, Ro = 1299.9, m = 36;
        double somme = 0;
        for (size_t k = 0; k < d.marche.size(); k++) {
            const ESC_QUAD& t = d.marche[k];
            somme += aire(t);
            const int h = int(k / 3);
            for (int j = 0; j < 4; j++) EXPECT_NEAR(t.p[j][2], 500 + (h + 1) * 175.0, 1e-9) << k;
            EXPECT_NEAR(rayon_de(t.p[0]), Ri, 1e-9);
            EXPECT_NEAR(rayon_de(t.p[3]), Ri, 1e-9);
            EXPECT_NEAR(rayon_de(t.p[1]), Ro, 1e-9);
            EXPECT_NEAR(rayon_de(t.p[2]), Ro, 1e-9);
            EXPECT_NEAR(ecart_angle(angle_de(t.p[3]), angle_de(t.p[0])), -sens * M_PI / 18, 1e-9) << k;
            EXPECT_NEAR(ecart_angle(angle_de(t.p[0]), -sens * double(k) * M_PI / 18), 0, 1e-9) << k;
        }
        EXPECT_NEAR(somme, m / 2 * std::sin(2 * M_PI / m) * (Ro * Ro - Ri * Ri), 1e-6);
        // The inner side is the one the stair turns toward: right for sens +1.
        const auto& inner = sens > 0 ? d.limond : d.limong;
        const auto& outer = sens > 0 ? d.limong : d.limond;
        for (size_t k = 0; k < 36; k++) {
            EXPECT_NEAR(rayon_de(inner[k].p[0]), 500, 1e-9);
            EXPECT_NEAR(rayon_de(inner[k].p[1]), 500.1, 1e-9);
            EXPECT_NEAR(rayon_de(outer[k].p[0]), 1300, 1e-9);
            EXPECT_NEAR(rayon_de(outer[k].p[1]), 1299.9, 1e-9);
            for (const auto* s : {&inner[k], &outer[k]}) {
                EXPECT_NEAR(s->p[0][2], 500 + k * 175.0 / 3, 1e-9);
                EXPECT_NEAR(s->p[3][2], 500 + (k + 1) * 175.0 / 3, 1e-9);
                EXPECT_EQ(s->vide, 0);
            }
        }
    }
    // The walking radius through the nosing's turn: 900, and capped at diamint / 2 + L + 500.
    struct Cas {
        double di, de, rg;
    };
    for (const Cas& k : {Cas{1000, 2600, 900}, Cas{200, 4000, 600.1}}) {
        ESC_DECOMPO d;
        ASSERT_EQ(esc_helice(c, acces, 1, k.di, k.de, 1, 175, 12, 0, 40, 30, 0.1, 0.1, {}, &d), 0);
        ASSERT_EQ(d.marche.size(), 48u) << "one nosing record per step";
        const ESC_QUAD& nez = d.marche[0];
        EXPECT_NEAR(ecart_angle(angle_de(nez.p[0]), angle_de(nez.p[3])), 30 / k.rg, 1e-12) << k.de;
    }
}

// Riser boards: one per step at the step's front, epaisseurcm / rg deep, standing on the step
// below, which is extended under it; the first step has no extension below it.
TEST_F(Staircase, HelicalRiserBoards)
{
    const double c[3] = {100, -50, 0}, acces[3] = {100, 1250, 0};
    ESC_DECOMPO d;
    ASSERT_EQ(esc_helice(c, acces, -1, 1000, 2600, 1, 175, 12, 20, 40, 0, 0.1, 0.1, {}, &d), 0);
    ASSERT_EQ(d.cm.size(), 12u);
    ASSERT_EQ(d.marche.size(), 36u + 11u);
    int au_depart = 0;
    for (const ESC_QUAD& t : d.marche) au_depart += std::fabs(t.p[0][2]) < 1e-9;
    EXPECT_EQ(au_depart, 0) << "no extension under the first step";
    for (size_t h = 0; h < d.cm.size(); h++) {
        const ESC_QUAD& r = d.cm[h];
        EXPECT_NEAR(r.p[0][2], (h + 1) * 175.0 - 40, 1e-9);
        const double a0 = std::atan2(r.p[0][1] + 50, r.p[0][0] - 100), a3 = std::atan2(r.p[3][1] + 50, r.p[3][0] - 100);
        EXPECT_NEAR(ecart_angle(a3, a0), 20.0 / 900, 1e-9) << h;
    }
}

// The outline variant: a square around the centre, run clockwise for sens +1 and cut where its
// last segment crosses the start ray; every member lies within the square, the treads within
// its offset, and each corner splits its third on the outer side while the inner side gets as
// many records marked empty. Two points are laid out uncut; an outline that the start ray does
// not cross is refused with 405.
TEST_F(Staircase, HelixInAnOutline)
{
    const double c[3] = {0, 0, 0}, acces[3] = {1000, 0, 0};
    const ESC_COTE carre = {{1500, 0, 0}, {1500, -1500, 0}, {-1500, -1500, 0}, {-1500, 1500, 0}, {1500, 1500, 0}, {1500, -300, 0}};
    ESC_DECOMPO d;
    ASSERT_EQ(esc_helice(c, acces, 1, 1000, 0, 1, 175, 12, 20, 40, 30, 40, 40, carre, &d), 0);
    EXPECT_EQ(d.limong.size(), 40u) << "36 thirds and one more piece at each of the 4 corners";
    EXPECT_EQ(d.limond.size(), 40u);
    int vides = 0;
    for (const ESC_QUAD& s : d.limond) vides += s.vide;
    EXPECT_EQ(vides, 4);
    for (const ESC_QUAD& s : d.limong) {
        EXPECT_EQ(s.vide, 0);
        for (int k = 0; k < 4; k++) EXPECT_LE(std::max(std::fabs(s.p[k][0]), std::fabs(s.p[k][1])), 1500 + 1e-6);
        for (int k : {1, 2}) EXPECT_NEAR(std::max(std::fabs(s.p[k][0]), std::fabs(s.p[k][1])), 1460, 1e-6);
    }
    // The last piece ends on the start ray, cut there: the outline's last point moved to (1500, 0).
    EXPECT_NEAR(d.limong.back().p[3][0], 1500, 1e-6);
    EXPECT_NEAR(d.limong.back().p[3][1], 0, 1e-6);
    for (const auto* v : {&d.marche, &d.cm})
        for (const ESC_QUAD& t : *v)
            for (int k = 0; k < 4; k++) {
                EXPECT_LE(std::max(std::fabs(t.p[k][0]), std::fabs(t.p[k][1])), 1460 + 1e-6);
                // Inner corners on the stringer's inner circle, or on its chord at a cut.
                EXPECT_GE(rayon_de(t.p[k]), 540 * std::cos(M_PI / 36) - 1e-6);
            }
    // Two points: a quarter of a turn along one side, not cut at its own start.
    ESC_DECOMPO d2;
    const ESC_COTE deux = {{1500, 0, 0}, {1500, -1500, 0}};
    ASSERT_EQ(esc_helice(c, acces, 1, 1000, 0, 0.1, 175, 3, 0, 40, 0, 0.1, 0.1, deux, &d2), 0);
    ASSERT_EQ(d2.limong.size(), 9u);
    EXPECT_NEAR(d2.limong[0].p[0][0], 1500, 1e-6);
    EXPECT_NEAR(d2.limong[0].p[0][1], 0, 1e-6);
    // The same two points given the other way round: turned in the stepping direction.
    ESC_DECOMPO d3;
    ASSERT_EQ(esc_helice(c, acces, 1, 1000, 0, 0.1, 175, 3, 0, 40, 0, 0.1, 0.1, {deux[1], deux[0]}, &d3), 0);
    ASSERT_EQ(d3.limong.size(), 9u);
    for (size_t k = 0; k < 9; k++)
        for (int j = 0; j < 4; j++) EXPECT_NEAR(d3.limong[k].p[j][1], d2.limong[k].p[j][1], 1e-6);
    ESC_DECOMPO d4;
    EXPECT_EQ(esc_helice(c, acces, 1, 1000, 0, 1, 175, 12, 0, 40, 0, 0.1, 0.1,
                         {{-1500, 1500, 0}, {-1500, -1500, 0}}, &d4), 405);
    // An outline that turns back on itself.
    EXPECT_EQ(esc_helice(c, acces, 1, 1000, 0, 1, 175, 12, 0, 40, 0, 0.1, 0.1,
                         {{1500, 0, 0}, {1500, -1500, 0}, {1500, 0, 0}}, &d4), 405);
}

// The helical replay: the outer diameter from the access point, too small for the stringers
// (369) and then right; the members grouped, the stringers cut at the access point's height;
// the stair centred at the origin and started on the y axis keeps every stringer piece.
TEST_F(Staircase, HelicalReplay)
{
    liste({15});
    bstate[BS_ESC_DIAMETRES_LIES] = 1, bstate[BS_ESC_DIAMEXT] = 0, bstate[BS_ESC_NBM_SPIRHELIC] = 1, bstate[BS_ESC_NBTOUR] = 1;
    istate[IS_ESC_NBMARCHES_SPIRHELIC] = 12, rstate[RS_ESC_NBTOURS] = 1, rstate[RS_ESC_DIAMETREINT] = 1000, rstate[RS_ESC_HAUTM] = 175, rstate[RS_ESC_HAUTSOLSOL] = 2100;
    bstate[BS_ESC_MAINC_BIT1] = bstate[BS_ESC_MAINC_BIT0] = 0;
    tri0.pt[0] = tri0.pt[1] = tri0.pt[2] = 0;
    tri1.pt[0] = 0, tri1.pt[1] = 520, tri1.pt[2] = 0;
    const int avant = valides();
    int n = -1;
    EXPECT_EQ(escalier(&n), 369) << "1040 across leaves no room for two stringers 40 thick";
    EXPECT_FALSE(l_exis(n));
    EXPECT_EQ(tes_grp(n), 0);
    sup_bdd_elt(n);
    EXPECT_EQ(valides(), avant);
    tri1.pt[1] = 1700;
    ASSERT_EQ(escalier(&n), 0);
    EXPECT_EQ(valides(), avant + 1);
    EXPECT_EQ(int(membres(n, compositem).size()), 36);
    // Per side: the first two thirds flattened at the base, the third cut (two blocks), 33 sloped.
    EXPECT_EQ(int(membres(n, compositel).size()), 2 * 37);
    std::set<long> hauts;
    for (int i : membres(n, compositem)) hauts.insert(std::lround(zmax(coins(i, n))));
    EXPECT_EQ(hauts.size(), 12u);
    EXPECT_EQ(*hauts.rbegin(), 12 * 175);
    // The direction stored inverted: item 302 set turns the stair the other way.
    const std::vector<double> fca = getest::coords(n);
    bstate[BS_ESC_SENS_INVERSE] = 1;
    int m = -1;
    ASSERT_EQ(escalier(&m), 0);
    const std::vector<double> fcb = getest::coords(m);
    ASSERT_EQ(fca.size(), 6u);
    ASSERT_EQ(fcb.size(), 6u);
    EXPECT_NEAR(fca[0], -fcb[3], 1e-6) << "mirrored across the y axis";
    EXPECT_NEAR(fca[3], -fcb[0], 1e-6);
}

}  // namespace
