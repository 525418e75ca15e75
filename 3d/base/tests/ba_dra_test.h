// Shared fixtures of the element display tests: a fresh element database with its display cache,
// on its own or with a graphic window of the shared X server at one user unit per pixel.
#pragma once

#include "ba_alloc_test.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bdd.h"
#include "gr_sym_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace batest {

// Elements 0 to 3 are the database's own; the tests add theirs from 4.
struct Base {
    int ancien = 0;
    void ouvre(int maxelt)
    {
        ancien = MAXELT_gen;
        MAXELT_gen = maxelt;
        ASSERT_NE(alloue_glo_elt(), 0);
        for (int n = 0; n < 4; n++)
            ASSERT_EQ(aj_bdd_elt(), n);
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = 0.01;  // the chord tolerance of sampled arcs
    }
    void ferme()
    {
        desalloue_bdd_dra();
        desalloue_glo_elt();
        MAXELT_gen = ancien;
    }
    static int element(int type, std::vector<double> p, int plan = 0, int couleur = 3)
    {
        const int n = aj_bdd_elt();
        e_type(type, n);
        e_tabfca(3, int32_t(p.size() / 3), p.data(), n);
        e_color(couleur, n);
        e_plan(plan, n);
        return n;
    }
};

// A fresh element database of 200 elements with its allocator and state, no window.
class Piece : public ::testing::Test, protected Base {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT), 0);
        ASSERT_EQ(alloue_init(nullptr), 0);
        ouvre(200);
    }
    void TearDown() override
    {
        ferme();
        desalloue_init();
        desalloue_allocC();
    }
};

// The window table of window w: open alone, showing the current database along plane 0 with the
// base view, every filter open.
inline void fenetre_ouverte(int w)
{
    istate[IS_NB_FENETRES] = 1;
    ordfen[1] = w;
    indfen[w] = 0;
    bd[w] = indice_passerelle_bdd();
    bf[w] = 1;
    gl[w] = gi[w] = di[w] = cl[w] = ax[w] = 1;
    np[w] = 0;
    bp[w] = bc[w] = bn[w] = bt[w] = 0;
    const double I[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    memcpy(ma[w], I, sizeof I);
    memset(cv[w], '1', LONG_MASQUE_STATE);
    memset(fc[w], '1', LONG_MASQUE_STATE);
    memset(qk[w], '1', LONG_MASQUE_STATE);
    memset(fn[w], '1', LONG_MASQUE_STATE);
    memset(pv[w], '1', LONG_MASQUE_PLAN_STATE);
    memset(fp[w], '1', LONG_MASQUE_PLAN_STATE);
    istate[IS_MODE_FENETRE_UNIQUE] = 0;
}

class Display : public gxtest::Figures, protected Base {
protected:
    void SetUp() override
    {
        Figures::SetUp();
        if (HasFatalFailure())
            return;
        ouvre(400);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(ouvre_bdd_dra(), 0);
        fenetre_ouverte(n_);
        bstate[BS_FILTRE_FENETRES] = 1;
        // The element-type filter that item 308 applies shows every kind, colour and line.
        for (int d : {8, 9, 306, 10, 307, 549, 122, 34, 38, 41, 59, 65, 144, 191, 192, 332, 333})
            bstate[d] = 1;
        memset(bits_filtre_couleur, '1', LONG_MASQUE_STATE);
        istate[IS_MODE_TRACE] = 0;
        istate[IS_COULEUR] = 5;
        rstate[RS_CONSTANTE_CROIX] = 0.005;
    }
    void TearDown() override
    {
        ferme();
        Figures::TearDown();
    }
    // The colour of the pixels lit within two pixels of (x, y); kNone when none is lit.
    static constexpr unsigned long kNone = ~0ul;
    unsigned long colour_near(int x, int y)
    {
        for (int dx = -2; dx <= 2; dx++)
            for (int dy = -2; dy <= 2; dy++)
                if (on(x + dx, y + dy))
                    return at(x + dx, y + dy);
        return kNone;
    }
    // The lit pixels after a clear and a drawing.
    template <class F>
    std::set<std::pair<int, int>> trace(F f)
    {
        sysattribut_tracer(0, 5, 0, 0, 0);
        sysclearall();
        settle();
        sysattribut_tracer(0, 3, 0, 0, 0);
        f();
        settle();
        return lit();
    }
};

}  // namespace batest
