// The sheet benchmarks' fixture: the sheet tests' document on a private X server, with a piece
// table of 20,000 elements, started afresh for each benchmark, which lays a sheet of its own on it.
#pragma once

#include "gd_feuille_test.h"

#include "gx_bench.h"
#include "zvacis.h"

#include <memory>

namespace gdbench {

class Banc : public gdtest::Document {
public:
    void TestBody() override {}
    int elements_piece() const override { return 20000; }
    bool demarre()
    {
        SetUp();
        return !::testing::Test::HasFailure();
    }
    void arrete()
    {
        for (int s = 6; s < NB_BDD; s++)
            if (test_passerelle_bdd(s))
                ferme_multi_bdd_annexe(s);
        TearDown();
    }
    // No sheet and no window left from an earlier benchmark: the annex slots closed, the sheet's
    // database closed and the sheet model new; the piece stays.
    void vide()
    {
        gd_undef_fenetre_base_gdao(0);
        istate[IS_FENETRE_FEUILLE] = -1;
        for (int n = 1; n <= FEN_TRAVAIL; n++)
            if (get_fenflag(n))
                close_fenetre(n);
        istate[IS_NB_FENETRES] = 0;
        for (int s = 6; s < NB_BDD; s++)
            if (test_passerelle_bdd(s))
                ferme_multi_bdd_annexe(s);
        if (test_passerelle_bdd(3))
            ferme_bdd_annexe(3);
        gd_free_liste_bdd();
        gd_free_liste_fen();
        gd_init_liste_bdd();
        gd_init_liste_fen();
        gd_init_tab_ind_fen();
        // The window order and the display filters as the document starts them.
        for (int k = -7; k <= 17; k++)
            ordfen[k] = k;
        reinit_tout_etat();
        settle();
    }
    // The base window over most of the screen, as the sheet tests lay it.
    int base() { return ouvre_base(100, 1100, 100, 600); }
    using Document::clique_dans;
    using Document::fenetre;
    using Document::joue;
    using Document::settle;
    using Document::vue;
    using Document::xwindow;
    using Document::dir_;
    using Document::peer_;
};

// A new fixture for each caller (a sheet's end leaves state that the next sheet would see; the
// tests start each sheet afresh too), or null, said on the error output, when it could not start.
inline Banc* banc()
{
    static std::unique_ptr<Banc> b;
    static int acis = 0;
    if (b)
        b->arrete();
    b = std::make_unique<Banc>();
    if (!b->demarre()) {
        fprintf(stderr, "the sheet fixture did not start\n");
        return nullptr;
    }
    // The solid modeller started once, as the program starts it, so that pieces write their solids.
    if (acis == 0)
        acis = ouvre_acis() == 0 ? 1 : -1;
    return acis > 0 ? b.get() : nullptr;
}

}  // namespace gdbench
