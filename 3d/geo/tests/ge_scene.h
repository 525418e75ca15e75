// Shared fixture of the geometry tests on the X server: a database opened in process, graphic
// windows in user units of one pixel that show it along plane 0, and elements written into it.
#pragma once

#include "gx_test.h"
#include "ba_vue.h"

#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_sta.h"
#include "bd_gen.h"
#include "bdd.h"
#include "zvtables.h"
#include "zvtest.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace getest {

class Scene : public gxtest::Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        dir_.write("INI_MBDD.MAX", "MAXELT " + std::to_string(maxelt()) + "\n");
        ASSERT_EQ(initialise_globales_bdd(dir_.path().c_str()), 0);
        ASSERT_EQ(ouvre_bdd(), 0);
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        // The default display state: every kind, colour, line type and thickness shown.
        reinit_tout_etat();
        istate[IS_NB_FENETRES] = 0;
        fen_ = fenetre(100, 700, 100, 500);
        istate[IS_MODE_FENETRE_UNIQUE] = 0;
        istate[IS_PLAN_ACTIF] = 0;
        bstate[BS_OUI_3D] = 1;
        bstate[BS_FILTRE_FENETRES] = 0;
        bstate[BS_COULEURS_PROPRES] = 1;  // elements in their own colours
        istate[IS_MODE_TRACE] = 0;
        settle();
    }
    void TearDown() override
    {
        ferme_bdd();
        zvtest::oublie_tables_allocateur();
        Graphics::TearDown();
    }
    virtual int maxelt() const { return 2000; }
    // A graphic window showing the database along plane 0, last in the drawing order.
    int fenetre(int x1, int x2, int y1, int y2)
    {
        const int n = open_fenetre(x1, x2, y1, y2);
        EXPECT_GT(n, 0);
        if (n <= 0)
            return n;
        select_fenetre(n);
        pixel_units(n);
        ordfen[++istate[IS_NB_FENETRES]] = n;
        indfen[n] = 0;
        bd[n] = indice_passerelle_bdd();
        np[n] = 0;
        bf[n] = gl[n] = gi[n] = di[n] = cl[n] = ax[n] = 1;
        bp[n] = 0;
        const double vue[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        memcpy(ma[n], vue, sizeof vue);
        return n;
    }
    static int element(int type, std::vector<double> fca, int couleur = 3)
    {
        const int n = aj_bdd_elt();
        EXPECT_GE(n, 0);
        e_type(type, n);
        e_color(couleur, n);
        e_exis(n);
        e_visu(n);
        e_plan(0, n);
        fca.resize(9, 0.0);
        e_tabfca(3, 3, fca.data(), n);
        return n;
    }
    static int segment(double x0, double y0, double x1, double y1, int couleur = 3)
    {
        return element(2, {x0, y0, 0, x1, y1, 0}, couleur);
    }
    static int point(double x, double y) { return element(1, {x, y, 0}); }
    // The window's pixels that are not its background, bottom-up coordinates of the drawable.
    int allumes(int n)
    {
        const auto im = grab(n);
        const unsigned long fond = im.empty() ? 0 : im[0];
        int k = 0;
        for (unsigned long p : im)
            k += p != fond;
        return k;
    }
    zvtest::TempDir dir_;
    int fen_ = 0;
};

}  // namespace getest
