// Shared helpers of the profile tests: an element database opened in process with the state
// blocks, segments and arcs written into it, and a snapshot of every element's chain links.
#pragma once

#include "gx_test.h"

#include <cmath>
#include <cstring>
#include <cstdint>
#include <tuple>
#include <vector>

#include "agc_bdd.h"
#include "agc_pro.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "zvtest.h"

namespace agpro {

// Profile links of one element: in a chain, previous, next, reversed.
using Lien = std::tuple<int, int, int, int>;

inline std::vector<Lien> liens()
{
    std::vector<Lien> v;
    for (int n = 0; n <= pos_fin_elt_gen; ++n)
        v.emplace_back(l_prof(n), l_propr(n), l_prosu(n), l_sinv(n));
    return v;
}

// Segments and arcs written into the current database, in plane 0.
struct Elements {
    // An element of that type with the given construction reals.
    static int element(int type, std::vector<double> fca)
    {
        int n = aj_bdd_elt();
        EXPECT_GE(n, NB_ELT_RESERVES);
        e_type(type, n);
        // Shown, as the commands write them: the chaining takes only what a window shows.
        e_exis(n);
        e_visu(n);
        fca.resize(12, 0.0);
        e_tabfca(1, 12, fca.data(), n);
        return n;
    }
    static int segment(double x0, double y0, double x1, double y1)
    {
        return element(2, {x0, y0, 0, x1, y1, 0});
    }
    // Arc of centre (cx, cy) and radius r from angle a0 counter-clockwise to a1 (radians):
    // start, end, centre.
    static int arc(double cx, double cy, double r, double a0, double a1)
    {
        return element(3, {cx + r * std::cos(a0), cy + r * std::sin(a0), 0, cx + r * std::cos(a1),
                           cy + r * std::sin(a1), 0, cx, cy, 0});
    }
};

// A database opened in process with the state blocks, no display.
class Base : public ::testing::Test, public Elements {
protected:
    void SetUp() override
    {
        dir_.write("INI_MBDD.MAX", "MAXELT 1000\n");
        ASSERT_EQ(ouvre_alloue_bdd(dir_.path().c_str()), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        agc_raz_buf();
    }
    void TearDown() override
    {
        agc_raz_buf();
        desalloue_init();
        ferme_desalloue_bdd();
    }
    zvtest::TempDir dir_;
};

// The same database on the shared X server, with graphic window 1 in user units of one pixel.
class Screen : public gxtest::Graphics, public Elements {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure()) return;
        dir_.write("INI_MBDD.MAX", "MAXELT 1000\n");
        ASSERT_EQ(initialise_globales_bdd(dir_.path().c_str()), 0);
        ASSERT_EQ(ouvre_bdd(), 0);
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        fen_ = open_fenetre(100, 700, 100, 500);
        ASSERT_GT(fen_, 0);
        select_fenetre(fen_);
        pixel_units(fen_);
        // The window alone on the screen, showing the database along plane 0 in the base view:
        // the display's marks reach it.
        istate[IS_NB_FENETRES] = 1;
        ordfen[1] = fen_;
        indfen[fen_] = 0;
        istate[IS_MODE_FENETRE_UNIQUE] = 0;
        bd[fen_] = indice_passerelle_bdd();
        np[fen_] = 0;
        const double vue[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        memcpy(ma[fen_], vue, sizeof vue);
        // Open, every class, layer, level, plane, kind, colour and line shown and searched.
        bf[fen_] = gl[fen_] = gi[fen_] = di[fen_] = cl[fen_] = ax[fen_] = 1;
        // The working area, window 0, is open too: the walk along a chain searches through it.
        bf[0] = 1;
        bp[fen_] = bc[fen_] = bn[fen_] = bt[fen_] = 0;
        for (auto* m : {cv, fc, qk, fn})
            memset(m[fen_], '1', LONG_MASQUE_STATE);
        for (auto* m : {pv, fp})
            memset(m[fen_], '1', LONG_MASQUE_PLAN_STATE);
        for (int d : {8, 9, 306, 10, 307, 549, 122, 34, 38, 41, 59, 65, 144, 191, 192, 332, 333})
            bstate[d] = 1;
        memset(bits_filtre_couleur, '1', LONG_MASQUE_STATE);
        bstate[BS_COULEURS_PROPRES] = 1;  // elements in their own colours
        istate[IS_STYLE_TRACE] = 4;   // the profile colour, a visible one
        agc_raz_buf();
        settle();
    }
    void TearDown() override
    {
        agc_raz_buf();
        ferme_bdd();
        Graphics::TearDown();
    }
    zvtest::TempDir dir_;
    int fen_ = 0;
};

}  // namespace agpro
