// The canonical form of a block and of an opening in the shipped canonical-form panels on the
// shared X server: a leaning wall's base points, heights, widths, length, lean angles and
// direction against the sizes it was built with; an opening's width and heights from its record.
#include "gx_test.h"

#include "ge_panels.h"

#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_fca.h"
#include "bd_elr.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "io_fic.h"
#include "io_pan.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

class FormeBloc : public gxtest::Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure()) return;
        initialise_globales_bdd(dir_.path().c_str());
        ASSERT_EQ(ouvre_bdd(), 0);
        indpiece_bdd = 0;
        affecte_tolc(1e-4, 1e-8, 4 * atan(1.0), 999999999.9);
        char t[256];
        f_mess_fcan_close();
        ASSERT_EQ(f_mess_fcan_open(zvtest::data_file("msg").c_str(), t), 0) << t;
        ASSERT_EQ(getest::charge_panels_livres(dir_.path(), true), 0);
        snprintf(sstate[6], LONG_SSTATE, "%s", zvtest::data_file("msg").c_str());
        ASSERT_EQ(config_calculatrice(), 0);
        istate[IS_UNITES_NOMBRES] = 1;
        istate[IS_DECIMALES_NOMBRES] = 4;
        istate[IS_PLAN_ACTIF] = 0;
    }
    void TearDown() override
    {
        if (Tab_pan) fin_panels();
        f_mess_fcan_close();
        ferme_bdd();
        Graphics::TearDown();
    }
    // The panel of the element's kind shown and filled by `remplit`.
    void montre(int n, int nofo, int (*remplit)(int))
    {
        EXPECT_EQ(trouve_nofo_panel_formes_canonique_elt(n), nofo);
        EXPECT_GE(affiche_panel_question_nofo(2, nofo), 0);
        EXPECT_EQ(remplit(n), 0);
        settle();
    }
    static std::string texte(int reference, int item) { return getest::texte_montre(reference, FAM_LABEL, item); }
    static double valeur(int reference, int item)
    {
        const std::string t = texte(reference, item);
        EXPECT_FALSE(t.empty() || t == "?") << "label " << item;
        return t.empty() || t == "?" ? std::nan("") : std::stod(t);
    }
    static std::string angle_montre(double degres)
    {
        char t[80] = "";
        clc_convert_to_string(degres, t, 2, istate[IS_UNITES_NOMBRES], 8, istate[IS_DECIMALES_NOMBRES]);
        return t;
    }
    zvtest::TempDir dir_;
};

}  // namespace

// A wall from (100, 200) along 30 degrees, 4000 long, 2500 then 2800 high, 500 thick, its face 0
// leaning 10 over 100 inwards and its end face 3 leaning -4 degrees.
TEST_F(FormeBloc, BlockValuesInThePanel)
{
    const double lean = std::atan(0.1) * 180 / M_PI, dir = 30 * M_PI / 180;
    double fca[6] = {100, 200, 0, 100 + 4000 * std::cos(dir), 200 + 4000 * std::sin(dir), 0};
    double ang[4] = {lean, 0, 0, -4};
    auto* c = static_cast<double*>(mallocC(24 * sizeof(double)));
    ASSERT_EQ(calcule_bloc(c, fca, 3, 2500, 2800, 500, 500, ang), 0);
    const int n = aj_bdd_elt();
    e_type(200, n);
    e_plan(0, n);
    e_exis(n);
    ASSERT_EQ(ecrit_specifiques_aretes_faces(c, n), 0);
    montre(n, 50218, formes_canonique_bloc);
    const double attendu[6] = {fca[0], fca[1], 0, fca[3], fca[4], 0};
    for (int i = 0; i < 6; i++) EXPECT_NEAR(valeur(518, 10 + i), attendu[i], 1e-3) << i;
    const double longueurs[5] = {2500, 2800, 500, 500, 4000};
    for (int i = 0; i < 5; i++) EXPECT_NEAR(valeur(518, 20 + i), longueurs[i], 1e-3) << i;
    const double angles[5] = {lean, 0, 0, -4, 30};
    for (int i = 0; i < 5; i++) EXPECT_EQ(texte(518, 25 + i), angle_montre(angles[i])) << i;
    screenshot("block_form");
}

// An opening's width, height, head and sill heights (its record's doubles 6, 4, 0 and 1).
TEST_F(FormeBloc, OpeningValuesInThePanel)
{
    const int n = aj_bdd_elt();
    e_type(201, n);
    e_plan(0, n);
    e_exis(n);
    cre_his(n);
    all_dou_his(11, n);
    const double d[11] = {2100, 900, 30, 0, 1200, 1200, 900, 0, 0, 0, 0};
    for (int i = 0; i < 11; i++) e_dou_his(i, d[i], n);
    montre(n, 50222, formes_canonique_ouverture);
    const double attendu[4] = {900, 1200, 2100, 900};
    for (int i = 0; i < 4; i++) EXPECT_NEAR(valeur(522, 20 + i), attendu[i], 1e-3) << i;
}
