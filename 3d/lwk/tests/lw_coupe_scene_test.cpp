// Sections of the scene, of surfaces and facades on a real database over the shared X server:
// walls and Open CASCADE boxes cut through the section command's dispatch against the test's own
// plane/box intersection; the rendered section's front slab and main pass on boxes each side of
// every limit, seen in the lines the kit draws; a recorded section saved and read back; the plane
// elements of the band copied, and a failed copy reported; sphere and cylinder patches cut by a
// series of planes against closed-form circles and lines; facades of a cube against its
// orthographic outline; the facade vector from typed points and from the compass table.
#include "lw_ecran.h"
#include "lw_mur.h"

#include "lw_cmd.h"
#include "lw_rnd.h"
#include "lw_tab.h"

#include "agc_bdd.h"
#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_dem.h"
#include "ba_fen.h"
#include "io_fme.h"
#include "gr_ent.h"
#include "ba_eta.h"
#include "ba_ini.h"
#include "ba_mem.h"
#include "ba_ord.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_elr.h"
#include "bd_his.h"
#include "ai_att.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "gr_fen.h"
#include "internal/kit_occt.h"
#include "x11_xt.h"
#include "zvacis.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

std::vector<std::string>& erreurs();

namespace {

using namespace lwtest::geo;
namespace fs = std::filesystem;

struct Trait {
    int type;
    std::vector<double> p;
    bool operator==(const Trait&) const = default;
};

// Every valid element of database `base` above element `apres` and above the reserved ones: its
// type and points.
std::vector<Trait> releve(int base, int apres = 0)
{
    passerelle_bdd(base);
    std::vector<Trait> r;
    for (int n = std::max(apres + 1, 12); n <= dernier_elt(); n++) {
        if (!valid_elt(n))
            continue;
        double* t = nullptr;
        int32_t nb = 0;
        Trait q{l_type(n), {}};
        if (l_adrfca(3, &nb, &t, n) && t)
            q.p.assign(t, t + 3 * nb);
        r.push_back(q);
    }
    passerelle_bdd(0);
    return r;
}

V3 pt3(const double* p) { return {p[0], p[1], p[2]}; }

double longueur(const Trait& t) { return std::hypot(t.p[3] - t.p[0], t.p[4] - t.p[1], t.p[5] - t.p[2]); }

// The test's own cut of an axis-aligned box by the plane z = h: its rectangle, or none.
struct Boite {
    double x0, y0, z0, x1, y1, z1;
    bool coupee(double h) const { return z0 < h && h < z1; }
    bool sur_bord(const double* p, double tol) const
    {
        const bool dedans = p[0] > x0 - tol && p[0] < x1 + tol && p[1] > y0 - tol && p[1] < y1 + tol;
        const bool bord = std::fabs(p[0] - x0) < tol || std::fabs(p[0] - x1) < tol || std::fabs(p[1] - y0) < tol ||
                          std::fabs(p[1] - y1) < tol;
        return dedans && bord;
    }
    bool contient_xy(const double* p, double tol) const
    {
        return p[0] > x0 - tol && p[0] < x1 + tol && p[1] > y0 - tol && p[1] < y1 + tol;
    }
    double perimetre() const { return 2 * (x1 - x0 + y1 - y0); }
    Coins coins() const
    {
        const double c[24] = {x0, y1, z0, x1, y1, z0, x1, y0, z0, x0, y0, z0,
                              x0, y1, z1, x1, y1, z1, x1, y0, z1, x0, y0, z1};
        Coins r{};
        std::copy(c, c + 24, r.begin());
        return r;
    }
};

class SceneSections : public lwtest::DisplayDriver {
protected:
    void SetUp() override
    {
        DisplayDriver::SetUp();
        if (HasFatalFailure())
            return;
        // Room for the segments of a finely faceted sphere.
        std::ofstream(dir_ / "INI_MBDD.MAX") << "MAXELT 20000\n";
        initialise_globales_bdd(dir_.c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        ASSERT_EQ(ouvre_acis(), 0);
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        tolc_bdd_uni_gen[0] = tolC;
        coef_bdd_uni_gen[0] = 1;
        reinit_tout_etat();
        while (dernier_elt() < 11)
            ASSERT_GE(aj_bdd_elt(), 0);
        fen_ = open_fenetre(200, 600, 200, 500);
        ASSERT_GT(fen_, 0);
        select_fenetre(fen_);
        istate[IS_NB_FENETRES] = 1, ordfen[1] = fen_, istate[IS_MODE_FENETRE_UNIQUE] = 0, istate[IS_ENTREE_SPLINE] = 1;
        istate[IS_FENETRE_ACTIVE] = fen_, istate[IS_PLAN_ACTIF] = 1, istate[IS_COULEUR_FONCTION] = 2;
        bd[fen_] = 0;
        np[fen_] = 1;
        bf[fen_] = gl[fen_] = gi[fen_] = di[fen_] = cl[fen_] = ax[fen_] = 1;
        ba[fen_] = 0, bp[fen_] = 0;
        std::memset(ma[fen_], 0, sizeof ma[fen_]);
        ma[fen_][0] = ma[fen_][4] = ma[fen_][8] = 1;
        put_xut_min(fen_, -200.0), put_xut_max(fen_, 600.0), put_yut_min(fen_, -150.0), put_yut_max(fen_, 450.0);
        bstate[BS_FILTRE_FENETRES] = bstate[BS_TRIHUI] = 0;
        bstate[BS_COUPE_VERS_DESSIN] = bstate[BS_COUPE_DEUX_PASSES] = bstate[BS_COUPE_EPAISSEUR] = bstate[BS_COUPE_COPIE_PLAN] = 0;
        istate[IS_GENRE_COUPE] = 1;
        rstate[RS_COUPE_ALTITUDE] = 100, rstate[RS_COUPE_LOIN] = 80, rstate[RS_COUPE_PRES] = 50;
        sstate[65][0] = 0;
        std::snprintf(sstate[110], LONG_SSTATE, "%s/", dir_.c_str());
        ferme_multi_bdd_annexe(2);
        ouvre_multi_bdd_annexe(2);
        ASSERT_TRUE(test_passerelle_bdd(2));
        passerelle_bdd(2);
        tolc_bdd_uni_gen[2] = tolC;
        passerelle_bdd(0);
        erreurs().clear();
        settle();
    }
    void TearDown() override
    {
        ftracer = ptracer = 0;
        passerelle_bdd(0);
        for (int n = 0; !fin_elt(n); ++n) {
            ACISBODY a;
            if (valid_elt(n) && tes_aci_elt(n) && l_struct_aci_elt(&a, n) && a.pnt) {
                api_delent(static_cast<BODY*>(a.pnt));
                init_acisbody(&a);
                e_struct_aci_elt(&a, n);
            }
        }
        desalloue_ouvertures();
        ferme_acis();
        ferme_multi_bdd_annexe(2);
        fen_visu = -1;
        ferme_bdd();
        DisplayDriver::TearDown();
    }
    static int mur(const Boite& b) { return element(200, b.coins()); }
    static int solide(const Boite& b)
    {
        BODY* corps = kit::make_registered_body(
            BRepPrimAPI_MakeBox(gp_Pnt(b.x0, b.y0, b.z0), gp_Pnt(b.x1, b.y1, b.z1)).Shape());
        const int n = aj_bdd_elt();
        e_type(150, n);
        e_plan(0, n);
        e_exis(n);
        e_visu(n);
        cre_aci_elt(n);
        ACISBODY a;
        init_acisbody(&a);
        a.pnt = corps;
        e_struct_aci_elt(&a, n);
        const double box[6] = {b.x0, b.y0, b.z0, b.x1, b.y1, b.z1};
        e_tabfca(3, 2, box, n);
        return n;
    }
    static int segment(double x0, double y0, double x1, double y1, double z, int type = 2)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_plan(0, n);
        e_exis(n);
        e_visu(n);
        const double p[6] = {x0, y0, z, x1, y1, z};
        e_tabfca(3, 2, p, n);
        return n;
    }
    int fen_ = 0;
};

// A wall and a solid crossing the plane, a wall below it, an opening element and a surface
// element: the dispatch cuts the first two by their cutters, each into its own rectangle, and
// nothing else.
TEST_F(SceneSections, TheDispatchCutsEachKindByItsCutterAndNothingElse)
{
    const Boite a{0, 0, 0, 200, 40, 250}, b{300, 100, 20, 380, 160, 180}, bas{0, 200, 0, 100, 260, 60};
    mur(a);
    solide(b);
    mur(bas);
    element(201, Boite{50, 0, 0, 90, 40, 210}.coins());
    const int s = aj_bdd_elt();
    e_type(115, s), e_plan(0, s), e_exis(s), e_visu(s);
    const double box[6] = {0, 0, 0, 500, 500, 500};
    e_tabfca(3, 2, box, s);
    fen_visu = fen_;
    bstate[BS_COUPE_VERS_DESSIN] = 1;
    double o[3] = {0, 0, rstate[RS_COUPE_ALTITUDE]}, n[3] = {0, 0, 1};
    lwk_coupe_entites(fen_, 1, o, n, 0, 1);
    const std::vector<Trait> r = releve(2);
    double la = 0, lb = 0;
    for (const Trait& t : r) {
        if (t.type != 2)
            continue;
        const bool sur_a = a.sur_bord(&t.p[0], 1e-6) && a.sur_bord(&t.p[3], 1e-6);
        const bool sur_b = b.sur_bord(&t.p[0], 1e-6) && b.sur_bord(&t.p[3], 1e-6);
        EXPECT_TRUE(sur_a || sur_b) << t.p[0] << " " << t.p[1] << " " << t.p[3] << " " << t.p[4];
        (sur_a ? la : lb) += longueur(t);
        EXPECT_FALSE(bas.contient_xy(&t.p[0], 1e-6));
    }
    EXPECT_NEAR(la, a.perimetre(), 1e-6);
    EXPECT_NEAR(lb, b.perimetre(), 1e-6);
}

// A plane above everything, and an element outside the window's filter, cut nothing.
TEST_F(SceneSections, NothingReachesAPlaneAboveTheScene)
{
    mur({0, 0, 0, 200, 40, 250});
    solide({300, 100, 20, 380, 160, 180});
    fen_visu = fen_;
    bstate[BS_COUPE_VERS_DESSIN] = 1;
    rstate[RS_COUPE_ALTITUDE] = 400;
    double o[3] = {0, 0, 400}, n[3] = {0, 0, 1};
    EXPECT_EQ(lwk_coupe_entites(fen_, 1, o, n, 0, 1), 0);
    for (const Trait& t : releve(2))
        ADD_FAILURE() << t.type << ": " << testing::PrintToString(t.p);
}

// The rendered section in two passes: with the plane at 100, a slab of 50 in front and a depth
// of 80 behind, boxes wholly inside each zone are drawn and those beyond each limit are not. With
// one pass the slab is not drawn either.
TEST_F(SceneSections, TheRenderedSectionClipsAtTheSlabAndTheDepth)
{
    struct Cas {
        const char* quoi;
        Boite b;
        bool deux_passes, une_passe;
    };
    const Cas table[] = {
        {"above the slab", {-150, 0, 170, -100, 50, 190}, false, false},
        {"inside the slab", {-50, 0, 110, 0, 50, 140}, true, false},
        {"across the plane", {50, 0, 90, 100, 50, 110}, true, true},
        {"behind the plane, within the depth", {150, 0, 40, 200, 50, 60}, true, true},
        {"beyond the depth", {250, 0, 0, 300, 50, 10}, false, false},
    };
    for (const Cas& c : table)
        mur(c.b);
    istate[IS_GENRE_COUPE] = 2;
    bstate[BS_COUPE_VERS_DESSIN] = 1;
    for (bool deux : {true, false}) {
        SCOPED_TRACE(deux ? "two passes" : "one pass");
        bd[fen_] = 0, np[fen_] = 1;
        std::memset(ma[fen_], 0, sizeof ma[fen_]);
        ma[fen_][0] = ma[fen_][4] = ma[fen_][8] = 1;
        put_xut_min(fen_, -200.0), put_xut_max(fen_, 600.0), put_yut_min(fen_, -150.0), put_yut_max(fen_, 450.0);
        bstate[BS_COUPE_DEUX_PASSES] = deux;
        ASSERT_EQ(lwk_coupe(30316, fen_), 0);
        EXPECT_EQ(bd[fen_], 2);
        const std::vector<Trait> r = releve(2);
        for (const Cas& c : table) {
            int traits = 0;
            for (const Trait& t : r)
                if (t.type == 2 && c.b.contient_xy(&t.p[0], 2) && c.b.contient_xy(&t.p[3], 2))
                    traits++;
            EXPECT_EQ(traits > 0, deux ? c.deux_passes : c.une_passe) << c.quoi << ": " << traits;
        }
        passerelle_bdd(0);
    }
}

// A recorded outline section: the window shows database 2 flat, the file holds it and reads back
// equal; a second section of that window does nothing.
TEST_F(SceneSections, ARecordedSectionIsSavedAndReadsBackEqual)
{
    const Boite a{0, 0, 0, 200, 40, 250};
    mur(a);
    solide({300, 100, 20, 380, 160, 180});
    np[fen_] = 0;
    ma[fen_][0] = 1;
    bstate[BS_COUPE_VERS_DESSIN] = 1;
    std::snprintf(sstate[65], LONG_SSTATE, "  COUPE.PCE ");
    ASSERT_EQ(lwk_coupe(30316, fen_), 0);
    EXPECT_EQ(bd[fen_], 2);
    EXPECT_EQ(istate[IS_BDD_FENETRE], 3);
    EXPECT_EQ(np[fen_], 1);
    EXPECT_TRUE(erreurs().empty());
    const std::vector<Trait> coupe = releve(2);
    ASSERT_EQ(std::count_if(coupe.begin(), coupe.end(), [](const Trait& t) { return t.type == 2; }), 8);
    ASSERT_TRUE(fs::exists(dir_ / "COUPE.PCE"));
    const auto date = fs::last_write_time(dir_ / "COUPE.PCE");
    EXPECT_EQ(lwk_coupe(30316, fen_), 0);
    EXPECT_EQ(releve(2), coupe);
    EXPECT_EQ(fs::last_write_time(dir_ / "COUPE.PCE"), date);
    ferme_multi_bdd_annexe(2);
    ouvre_multi_bdd_annexe(2);
    passerelle_bdd(2);
    char lu[256] = {};
    ASSERT_EQ(lire_bdd_elt_general(0, dir_.c_str(), "COUPE.PCE", "", lu), 1);
    passerelle_bdd(0);
    EXPECT_EQ(releve(2), coupe);
}

// Outline only, not recorded: nothing is written anywhere.
TEST_F(SceneSections, AnOutlineWithoutRecordingWritesNothing)
{
    mur({0, 0, 0, 200, 40, 250});
    const std::vector<Trait> piece = releve(0), annexe = releve(2);
    EXPECT_EQ(lwk_coupe(30316, fen_), 0);
    EXPECT_EQ(releve(0), piece);
    EXPECT_EQ(releve(2), annexe);
    EXPECT_EQ(bd[fen_], 0);
}

// Plane elements of the band [-80, 50] are copied, those outside it, of other types or below
// element 12 are not.
TEST_F(SceneSections, ThePlaneElementsOfTheBandAreCopiedAndNothingElse)
{
    passerelle_bdd(0);
    const int bas = 5;
    e_type(2, bas), e_plan(0, bas), e_exis(bas), e_visu(bas);
    const double p[6] = {0, 0, 0, 10, 0, 0};
    e_tabfca(3, 2, p, bas);
    const int dedans = segment(0, 0, 100, 0, 0), dedans2 = segment(0, 0, 50, 70, -60);
    segment(0, 0, 100, 0, 200);
    segment(0, 0, 100, 0, -150);
    segment(0, 0, 100, 0, 10, 4);
    double n[3] = {0, 0, 1};
    ASSERT_EQ(recup_element_2d(fen_, n, 50, -80), 0);
    const std::vector<Trait> r = releve(2);
    auto de = [](int e) { return releve(0, e - 1).front(); };
    EXPECT_EQ(r, (std::vector<Trait>{de(dedans), de(dedans2)}));
}

// Mended: a plane element that cannot be copied stops the copy with 6, and the section command
// reports it instead of showing an incomplete section as done.
TEST_F(SceneSections, AFailedCopyIsReported)
{
    for (int k = 0; k < 40; k++)
        segment(0, 0, 100, k, 0);
    // An annex database of 20 elements holds the first few copies only.
    const int32_t garde = MAXELT_gen_bdd[2];
    ferme_multi_bdd_annexe(2);
    MAXELT_gen_bdd[2] = 20;
    ouvre_multi_bdd_annexe(2);
    bstate[BS_COUPE_VERS_DESSIN] = bstate[BS_COUPE_COPIE_PLAN] = 1;
    ASSERT_EQ(lwk_coupe(30316, fen_), 0);
    EXPECT_EQ(erreurs(), (std::vector<std::string>{"8 6"}));
    bd[fen_] = 0;
    double n[3] = {0, 0, 1};
    EXPECT_EQ(recup_element_2d(fen_, n, 50, -80), 6);
    ferme_multi_bdd_annexe(2);
    MAXELT_gen_bdd[2] = garde;
    ouvre_multi_bdd_annexe(2);
}

// Surface patches of the tests, one patch each, of plane 0.
int quadrique(int cas, const V3& p0, const V3& p1, const V3& p2)
{
    const int n = aj_bdd_elt();
    e_type(109 + cas, n);
    e_plan(0, n);
    e_exis(n);
    e_visu(n);
    EXPECT_TRUE(cre_sur(n));
    SURF s;
    init_surface(&s);
    s.nbcu = s.nbcv = 1, s.rat = 0, s.cas = cas, s.nb = 8, s.nbu = 5, s.nbv = 5;
    EXPECT_EQ(e_struct_surface(&s, n), 1);
    CARREAU c;
    init_carreau(&c);
    c.cas = cas, c.nbpu = 3, c.nbpv = 1;
    auto* q = static_cast<double*>(mallocC(9 * sizeof(double)));
    for (int k = 0; k < 3; k++)
        q[k] = p0[size_t(k)], q[3 + k] = p1[size_t(k)], q[6 + k] = p2[size_t(k)];
    c.adrpts = q;
    EXPECT_EQ(e_carreau_surface(&c, 0, 0, n), 1);
    e_stock(n);
    return n;
}

// A sphere (centre P0, radius 30) cut by four horizontal planes 7 apart (none through a row of
// facet vertices, whose edges would come once per triangle) gives, in each, segments
// whose ends lie on the circle of radius sqrt(900 - d^2) and whose lengths add up to it; a
// cylinder (axis z through P0, radius 30, height 15) cut by vertical planes gives two lines of
// length 15 at y = +-sqrt(900 - d^2), and by a horizontal one its circle of radius 30.
TEST_F(SceneSections, SpheresAndCylindersGiveClosedFormCirclesAndLines)
{
    const V3 p0 = {10, -20, 5}, p1 = {10, -5, 5}, p2 = {40, -20, 5};
    const double tol = 0.05;
    struct Cas {
        const char* quoi;
        int cas;
        V3 pt, vt;
        double pas;
        int nombre;
    };
    const Cas table[] = {
        {"sphere, horizontal planes", 11, {0, 0, -8}, {0, 0, 1}, 7, 4},
        {"cylinder, vertical planes", 12, {-5, 0, 0}, {1, 0, 0}, 6, 3},
        {"cylinder, one horizontal plane", 12, {0, 0, 0}, {0, 0, 1}, 12, 0},
    };
    bstate[BS_COUPE_VERS_DESSIN] = 1;
    for (const Cas& c : table) {
        SCOPED_TRACE(c.quoi);
        const int n = quadrique(c.cas, p0, p1, p2);
        const int avant = dernier_elt();
        V3 pt = c.pt, vt = c.vt;
        ASSERT_EQ(lwk_coupe_carreau(n, fen_, pt.data(), vt.data(), tol, c.pas, c.nombre, 1), 0);
        const std::vector<Trait> r = releve(0, avant);
        const int plans = c.nombre == 0 ? 1 : c.nombre;
        for (int k = 1; k <= plans; k++) {
            V3 o = add(pt, mul(vt, k * c.pas));
            const double d = dot(sub(o, p0), vt);
            const bool horizontal = vt[2] == 1;
            const double rayon = c.cas == 11 || !horizontal ? std::sqrt(900 - d * d) : 30;
            double total = 0;
            for (const Trait& t : r) {
                if (std::fabs(dot(sub(pt3(&t.p[0]), o), vt)) > 1e-6 || std::fabs(dot(sub(pt3(&t.p[3]), o), vt)) > 1e-6)
                    continue;
                EXPECT_EQ(t.type, 2);
                for (int e : {0, 3}) {
                    const V3 q = sub(pt3(&t.p[size_t(e)]), p0);
                    if (horizontal) {
                        const double rr = std::hypot(q[0], q[1]);
                        EXPECT_LE(rr, rayon + 1e-6);
                        EXPECT_GE(rr, rayon - 2 * tol);
                    } else {
                        EXPECT_NEAR(std::fabs(q[1]), rayon, 2 * tol);
                        EXPECT_GE(q[2], -1e-6);
                        EXPECT_LE(q[2], 15 + 1e-6);
                    }
                }
                total += longueur(t);
            }
            EXPECT_NEAR(total, horizontal ? 2 * M_PI * rayon : 30, horizontal ? 0.02 * 2 * M_PI * rayon : 1e-6)
                << "plane " << k;
        }
    }
}

// A surface element whose surface cannot be read adds nothing; without a selection the command
// asks for one first.
TEST_F(SceneSections, AnUnreadableSurfaceIsPassedOver)
{
    const int n = aj_bdd_elt();
    e_type(115, n), e_plan(0, n), e_exis(n), e_visu(n);
    bstate[BS_COUPE_VERS_DESSIN] = 1;
    const std::vector<Trait> avant = releve(0);
    V3 pt{0, 0, 0}, vt{0, 0, 1};
    EXPECT_EQ(lwk_coupe_carreau(n, fen_, pt.data(), vt.data(), 0.1, 1, 3, 1), 155);
    EXPECT_EQ(releve(0), avant);
    nofo_select = 0;
    EXPECT_EQ(lwk_coupe_surfaces(30340, 0), 500);
    EXPECT_EQ(nofo_select, 30340);
}

// The compass table digit by digit: a digit outside it leaves its coordinates.
TEST_F(SceneSections, TheCompassTableDigitByDigit)
{
    const double xy[10][2] = {{7, 8}, {-100, 100}, {0, 100}, {100, 100}, {-100, 0},
                              {0, 0}, {100, 0},    {-100, -100}, {0, -100}, {100, -100}};
    const double z[5] = {9, -100, 0, 100, 9};
    for (int h = 0; h <= 4; h++)
        for (int p = 0; p <= 9; p++) {
            rstate[RS_FACADE_X] = 7, rstate[RS_FACADE_Y] = 8, rstate[RS_FACADE_Z] = 9;
            EXPECT_EQ(calcul_vecteur_facade(p + 10 * h), 0);
            EXPECT_EQ(rstate[RS_FACADE_X], xy[p][0]) << p << " " << h;
            EXPECT_EQ(rstate[RS_FACADE_Y], xy[p][1]) << p << " " << h;
            EXPECT_EQ(rstate[RS_FACADE_Z], z[h]) << p << " " << h;
        }
}

// Facades of a cube of side 60, recorded: along an axis, its square; along a diagonal, the
// hexagon and the three edges meeting at the nearest corner, each seen sqrt(2/3) long. The
// drawing runs along the right and up vectors in drawing units, and is saved and read back.
TEST_F(SceneSections, FacadesOfACubeAreItsOrthographicOutline)
{
    const double s = 60;
    mur({0, 0, 0, s, s, s});
    struct Cas {
        const char* quoi;
        V3 v;
        double longueur;
    };
    const Cas table[] = {
        {"from the north", {0, 100, 0}, 4 * s},
        {"from above", {0, 0, 100}, 4 * s},
        {"from the north-east, above", {100, 100, 100}, 9 * s * std::sqrt(2.0 / 3)},
    };
    bstate[BS_COUPE_VERS_DESSIN] = 1;
    for (const Cas& c : table) {
        SCOPED_TRACE(c.quoi);
        bd[fen_] = 0;
        rstate[RS_FACADE_X] = c.v[0], rstate[RS_FACADE_Y] = c.v[1], rstate[RS_FACADE_Z] = c.v[2];
        ASSERT_EQ(lwk_facade(30318, 0), 0);
        EXPECT_EQ(bd[fen_], 2);
        EXPECT_EQ(istate[IS_BDD_FENETRE], 3);
        const double pixel = rstate[RS_ECHELLE_X_RENDU];
        EXPECT_GT(pixel, 0);
        const std::vector<Trait> r = releve(2);
        double total = 0;
        for (const Trait& t : r)
            if (t.type == 2)
                total += longueur(t);
        EXPECT_NEAR(total, c.longueur, 0.03 * c.longueur);
        passerelle_bdd(2);
        ASSERT_EQ(ecrit_bdd_elt_general(2, dir_.c_str(), "FACADE.PCE", "FACADE.SAT", "FACADE.PCE"), 1);
        ferme_multi_bdd_annexe(2);
        ouvre_multi_bdd_annexe(2);
        passerelle_bdd(2);
        char lu[256] = {};
        ASSERT_EQ(lire_bdd_elt_general(0, dir_.c_str(), "FACADE.PCE", "FACADE.SAT", lu), 1);
        EXPECT_EQ(releve(2), r);
        passerelle_bdd(0);
    }
}

} // namespace

namespace {

// Without a current window the section cuts the first window of the window order.
TEST_F(SceneSections, WithoutACurrentWindowTheFirstWindowIsCut)
{
    mur({0, 0, 0, 200, 40, 250});
    istate[IS_FENETRE_ACTIVE] = 0;
    bstate[BS_COUPE_VERS_DESSIN] = 1;
    ASSERT_EQ(lwk_coupe(30316, 0), 0);
    EXPECT_EQ(bd[fen_], 2);
    const std::vector<Trait> r = releve(2);
    EXPECT_EQ(std::count_if(r.begin(), r.end(), [](const Trait& t) { return t.type == 2; }), 4);
}

} // namespace

namespace {

// A null facade vector renders nothing: the recorded facade is empty.
TEST_F(SceneSections, ANullFacadeVectorRendersNothing)
{
    mur({0, 0, 0, 60, 60, 60});
    bstate[BS_COUPE_VERS_DESSIN] = 1;
    rstate[RS_FACADE_X] = rstate[RS_FACADE_Y] = rstate[RS_FACADE_Z] = 0;
    ASSERT_EQ(lwk_facade(30318, 0), 0);
    EXPECT_EQ(bd[fen_], 2);
    EXPECT_TRUE(releve(2).empty());
}

} // namespace

namespace {

// The facade vector typed as two points through the message band's entry field.
class FacadeInput : public SceneSections {
protected:
    void SetUp() override
    {
        SceneSections::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ouvre_messages((zvtest::source_dir() / "data" / "msg").string()));
        annule_double_clic();
        affecte_inter_clic(0);
        std::memcpy(separateur_, ckeys[67].ps, sizeof separateur_);
        std::snprintf(ckeys[67].ps, sizeof ckeys[67].ps, ";");
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
        ASSERT_GE(Zone_info.Bou_saisie.nobou, 0) << "no entry field";
        Widget shell = grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(fen_)));
        XRaiseWindow(XtDisplay(shell), XtWindow(shell));
        delai_script_ = std::chrono::milliseconds(400);
        settle();
    }
    void TearDown() override
    {
        ferme_fenetre_message();
        std::memcpy(ckeys[67].ps, separateur_, sizeof separateur_);
        SceneSections::TearDown();
    }
    char separateur_[CLC_LONG_NOM];
};

// Two typed points give the first minus the second; back at the second point asks the first
// again; Escape at the first point leaves the vector as it was.
TEST_F(FacadeInput, TwoTypedPointsGiveTheFirstMinusTheSecond)
{
    using namespace std::chrono_literals;
    const int retour = bouton_fonction(35);
    rstate[RS_FACADE_X] = 1, rstate[RS_FACADE_Y] = 2, rstate[RS_FACADE_Z] = 3;
    EXPECT_EQ(joue([&] { return lwk_saisie_facade(30322, 0); }, [&] { touche(XK_Escape); }), 0);
    EXPECT_EQ(std::vector<double>(rstate + 207, rstate + 210), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(joue([&] { return lwk_saisie_facade(30322, 0); }, [&] {
        saisit("5;5;5");
        std::this_thread::sleep_for(300ms);
        vers_bouton(retour), clic();
        std::this_thread::sleep_for(300ms);
        saisit("10;20;30");
        std::this_thread::sleep_for(300ms);
        saisit("1;2;3");
    }), 0);
    EXPECT_EQ(std::vector<double>(rstate + 207, rstate + 210), (std::vector<double>{9, 18, 27}));
}

} // namespace

namespace {

// The pieces carry their element's colour and layer, and the trait's thickness plus the extra
// thickness of the cut lines: a wall of trait 203 gives 200, then 300.
TEST_F(SceneSections, ThePiecesCarryTheAttributesAndTheExtraThickness)
{
    const int n = mur({0, 0, 0, 200, 40, 250});
    e_color(5, n), e_couche(7, n), e_trait(203, n);
    fen_visu = fen_;
    bstate[BS_COUPE_VERS_DESSIN] = 1;
    double o[3] = {0, 0, rstate[RS_COUPE_ALTITUDE]}, nn[3] = {0, 0, 1};
    for (int ep : {0, 1}) {
        SCOPED_TRACE(ep);
        ferme_multi_bdd_annexe(2);
        ouvre_multi_bdd_annexe(2);
        lwk_coupe_entites(fen_, 1, o, nn, ep, 1);
        EXPECT_EQ(epaisseur, ep);
        passerelle_bdd(2);
        int pieces = 0;
        for (int e = 12; e <= dernier_elt(); e++)
            if (valid_elt(e) && l_type(e) == 2) {
                pieces++;
                EXPECT_EQ(l_color(e), 5);
                EXPECT_EQ(l_couche(e), 7);
                EXPECT_EQ(l_trait(e), 200 + 100 * ep);
            }
        passerelle_bdd(0);
        EXPECT_EQ(pieces, 4);
    }
}

} // namespace

namespace {

// A batch of a facade and an outline section: each piece file it writes reads back into the
// drawing that the facade and the section commands record alone on the same walls. A batch
// facade is 500 x 500 pixels: the window is that size, so that the command renders alike.
TEST_F(SceneSections, BatchEntriesGiveTheDrawingsOfTheCommandsAlone)
{
    // The drawing area is the window less its two 15-pixel scroll bars.
    const int w = open_fenetre(100, 614, 100, 614);
    ASSERT_GT(w, 0);
    copietatfen(fen_, w);
    np[w] = np[fen_];
    std::memcpy(ma[w], ma[fen_], sizeof ma[w]);
    put_xut_min(w, -200.0), put_xut_max(w, 600.0), put_yut_min(w, -150.0), put_yut_max(w, 450.0);
    ordfen[1] = w, istate[IS_FENETRE_ACTIVE] = w;
    fen_ = w;
    mur({0, 0, 0, 200, 40, 250});
    mur({300, 100, 0, 360, 400, 180});
    mur({-150, 200, 0, -50, 260, 120});
    bstate[BS_COUPE_VERS_DESSIN] = 1;
    rstate[RS_FACADE_X] = 100, rstate[RS_FACADE_Y] = -60, rstate[RS_FACADE_Z] = 80;
    ASSERT_EQ(lwk_facade(30318, 0), 0);
    ASSERT_EQ(istate[IS_LARGEUR_IMAGE], 500);
    ASSERT_EQ(istate[IS_HAUTEUR_IMAGE], 500);
    const std::vector<Trait> facade = releve(2);
    bd[fen_] = 0, istate[IS_BDD_FENETRE] = 1;
    istate[IS_GENRE_COUPE] = 1;
    ASSERT_EQ(lwk_coupe(30316, fen_), 0);
    const std::vector<Trait> coupe = releve(2);
    bd[fen_] = 0, istate[IS_BDD_FENETRE] = 1;
    ASSERT_GT(std::count_if(facade.begin(), facade.end(), [](const Trait& t) { return t.type == 2; }), 8);
    // The plane at 100 crosses the three walls.
    ASSERT_EQ(std::count_if(coupe.begin(), coupe.end(), [](const Trait& t) { return t.type == 2; }), 12);

    lwk_init_batch();
    lwk_batch(30323, 0);
    bstate[BS_FACADE_COUPE] = 1;
    std::snprintf(sstate[65], LONG_SSTATE, "FACADE.PCE");
    lwk_aj_batch();
    bstate[BS_FACADE_COUPE] = 0, bstate[BS_GENRE_COUPE_2] = 0;
    std::snprintf(sstate[65], LONG_SSTATE, "COUPE.PCE");
    lwk_aj_batch();
    ASSERT_EQ(nb_batch, 2);
    ASSERT_EQ(lwk_calcul_batch(), 0);
    EXPECT_TRUE(erreurs().empty());
    const struct {
        const char* nom;
        const std::vector<Trait>& seul;
    } entrees[] = {{"FACADE.PCE", facade}, {"COUPE.PCE", coupe}};
    for (const auto& e : entrees) {
        SCOPED_TRACE(e.nom);
        ferme_multi_bdd_annexe(2);
        ouvre_multi_bdd_annexe(2);
        passerelle_bdd(2);
        char lu[256] = {};
        ASSERT_EQ(lire_bdd_elt_general(0, dir_.c_str(), e.nom, "", lu), 1);
        EXPECT_EQ(releve(2), e.seul);
    }
    lwk_init_batch();
}

} // namespace
