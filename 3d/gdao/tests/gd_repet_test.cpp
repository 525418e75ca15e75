// Zone repetition (25150) driven by the user on a real X server: the selected windows copied
// along a vector picked by two clicks into new zones above every zone in use, with their
// originals' attributes; no selection, a cancel, a run past zone 255 and a failing copy.
#include "gd_feuille_test.h"

#include "gd_cadre.h"
#include "gd_repet.h"

#include "ba_ord.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_geo.h"
#include "bd_his.h"

#include <X11/keysym.h>

#include <array>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

class ZoneRepetition : public gdtest::Document {
protected:
    void SetUp() override
    {
        Document::SetUp();
        if (HasFatalFailure())
            return;
        ouvre_zone_messages();
        if (HasFatalFailure())
            return;
        base_ = ouvre_base(100, 1100, 100, 600);
        ASSERT_GT(base_, 0);
        bstate[BS_ATTACHE] = 0, bstate[BS_GRILLE] = 0;
        istate[IS_PLAN_ACTIF] = 1;
        np[base_] = 1;
        put_rap_search(3 * get_xutsys(base_));
        delai_script_ = std::chrono::milliseconds(300);
        istate[IS_NB_REPETITIONS] = 2;
        // Zones 0 to 5, one window each, 20 units high, stacked from y 100 down.
        for (int z = 0; z <= 5; z++)
            fen_[z] = fenetre(1, -80, 100 - 25 * z, 20, 120 - 25 * z, z);
        passerelle_bdd(3);
    }
    void clique(int x, int y) { clique_dans(base_, x, y); }
    std::array<double, 2> point(int x, int y) { return point_dans(base_, x, y); }
    std::array<int, 2> pixel(double x, double y) { return pixel_dans(base_, x, y); }
    static int zone(int e)
    {
        int z = -1;
        gd_lit_no_zone_gdao(e, &z);
        return z;
    }
    static std::array<double, 4> cadre(int e)
    {
        int attach = 0;
        double c[9];
        gd_recup_cadre_fenetre(e, &attach, c);
        return {c[0], c[1], c[3], c[4]};
    }
    void selectionne(std::initializer_list<int> elts)
    {
        passerelle_bdd(3);
        for (int e : elts)
            e_manip(e);
    }
    // The two clicks of a vector from sheet point a to b; the vector the picks give.
    std::array<double, 2> vecteur(std::array<double, 2> a, std::array<double, 2> b, std::array<int, 2>& pa,
                                  std::array<int, 2>& pb)
    {
        pa = pixel(a[0], a[1]);
        pb = pixel(b[0], b[1]);
        const auto qa = point(pa[0], pa[1]), qb = point(pb[0], pb[1]);
        return {qb[0] - qa[0], qb[1] - qa[1]};
    }
    int base_ = 0;
    int fen_[6] = {};
};

TEST_F(ZoneRepetition, TwoZonesRepeatedTwiceDownwards)
{
    // The copies keep their originals' attributes whatever the current ones are.
    passerelle_bdd(3);
    e_color(5, fen_[2]);
    e_color(6, fen_[3]);
    bstate[BS_ATTRIBUTS_COURANTS_MANIP] = 1;
    istate[IS_TRAIT] = 9;
    selectionne({fen_[2], fen_[3]});
    const int avant = dernier_elt();
    std::array<int, 2> pa, pb;
    const auto v = vecteur({50, 50}, {50, 40}, pa, pb);
    EXPECT_NEAR(v[0], 0, 0.5);
    EXPECT_NEAR(v[1], -10, 0.5);
    const int r = joue([&] { return appel_gdao(25150, 0); }, [&] {
        clique(pa[0], pa[1]);
        clique(pb[0], pb[1]);
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(bstate[BS_ATTRIBUTS_COURANTS_MANIP], 1) << "put back";
    passerelle_bdd(3);
    ASSERT_EQ(dernier_elt(), avant + 4);
    struct Copie {
        int source, zone, fois;
    } copies[] = {{fen_[2], 8, 1}, {fen_[3], 9, 1}, {fen_[2], 10, 2}, {fen_[3], 11, 2}};
    for (int i = 0; i < 4; i++) {
        const int e = avant + 1 + i;
        const Copie& c = copies[i];
        SCOPED_TRACE(e);
        EXPECT_EQ(l_type(e), GD_TYPE_FEN_GDAO);
        EXPECT_EQ(zone(e), c.zone);
        EXPECT_EQ(l_color(e), l_color(c.source));
        EXPECT_EQ(l_couche(e), l_couche(c.source));
        const auto a = cadre(c.source), b = cadre(e);
        for (int k = 0; k < 4; k++)
            EXPECT_NEAR(b[k], a[k] + c.fois * v[k % 2], 1e-6) << k;
        EXPECT_FALSE(l_manip(e));
    }
    for (int z = 0; z <= 5; z++)
        EXPECT_EQ(zone(fen_[z]), z);
    EXPECT_FALSE(l_manip(fen_[2]) || l_manip(fen_[3])) << "selection cleared";
    bstate[BS_ATTRIBUTS_COURANTS_MANIP] = 0;
}

// Nothing selected: 500 for the selection command, nothing changed; a cancel keeps the marks.
TEST_F(ZoneRepetition, NoSelectionAndCancel)
{
    const std::string avant = etat_feuille();
    nofo_select = 0;
    EXPECT_EQ(appel_gdao(25150, 0), 500);
    EXPECT_EQ(nofo_select, 25150);
    EXPECT_EQ(etat_feuille(), avant);
    selectionne({fen_[1]});
    const int r = joue([&] { return appel_gdao(25150, 0); }, [&] { touche(XK_Escape); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(etat_feuille(), avant);
    passerelle_bdd(3);
    EXPECT_TRUE(l_manip(fen_[1]));
}

// A run that would pass zone 255 is refused before any copy; a copy that fails removes every
// copy of the run (deleted elements stay in the table until it is compacted). Either way the
// error is shown and the valid elements of the sheet are those it had.
std::string valides(const std::string& etat)
{
    std::string s;
    size_t debut = 0;
    while (debut < etat.size()) {
        const size_t fin = etat.find('\n', debut);
        const std::string ligne = etat.substr(debut, fin - debut);
        const size_t a = ligne.find(':'), b = ligne.find(':', a + 1);
        if (ligne.compare(b + 1, 1, "1") == 0)
            s += ligne + "\n";
        debut = fin + 1;
    }
    return s;
}

TEST_F(ZoneRepetition, FailuresLeaveTheSheetAsItWas)
{
    struct Cas {
        const char* nom;
        int nb;
        bool plein;
    } cas[] = {{"past zone 255", 200, false}, {"database full after two copies", 3, true}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        passerelle_bdd(3);
        if (c.plein)
            while (dernier_elt() < MAXELT_gen - 3 && aj_bdd_elt() > 0) {
            }
        const int dernier = dernier_elt();
        const std::string avant = etat_feuille();
        selectionne({fen_[2], fen_[3]});
        istate[IS_NB_REPETITIONS] = c.nb;
        std::array<int, 2> pa, pb;
        vecteur({50, 50}, {50, 40}, pa, pb);
        int largeur = 0;
        const int r = joue([&] { return appel_gdao(25150, 0); }, [&] {
            clique(pa[0], pa[1]);
            clique(pb[0], pb[1]);
            largeur = ferme_fenetre_erreur();
        });
        EXPECT_EQ(r, 0);
        EXPECT_GT(largeur, 0) << "the error is shown";
        passerelle_bdd(3);
        EXPECT_FALSE(l_manip(fen_[2]) || l_manip(fen_[3])) << "the run reached the copies";
        const std::string apres = etat_feuille();
        EXPECT_EQ(valides(apres), valides(avant));
        if (c.plein) {
            EXPECT_EQ(dernier_elt(), dernier + 2) << "two copies made, then deleted";
        } else {
            EXPECT_EQ(apres, avant) << "nothing copied";
        }
    }
}

TEST_F(ZoneRepetition, ZonesOfTheSelection)
{
    passerelle_bdd(3);
    int dern = 0, zmin = 0, zmax = 0;
    gd_recup_zone_manip(&dern, &zmin, &zmax);
    EXPECT_EQ((std::array<int, 3>{dern, zmin, zmax}), (std::array<int, 3>{5, 9999, -1}));
    selectionne({fen_[4], fen_[1]});
    gd_recup_zone_manip(&dern, &zmin, &zmax);
    EXPECT_EQ((std::array<int, 3>{dern, zmin, zmax}), (std::array<int, 3>{5, 1, 4}));
}

}  // namespace
