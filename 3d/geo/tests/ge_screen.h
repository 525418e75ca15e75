// Support of the geometry tests: a piece database on the shared X server with graphic window 1
// in user units of one pixel, elements written into it, the whole database as the bytes of its
// own piece file, and the history record of an element as the database holds it.
#pragma once

#include "po_con.h"
#include "gx_test.h"
#include "ba_vue.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ba_cal.h"
#include "ba_eta.h"
#include "ba_sta.h"
#include "bd_eta.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "zvtables.h"
#include "zvtest.h"

namespace getest {

struct Record {
    std::vector<int> ent, mod, pnt;
    std::vector<TRIPLET> tri;
    std::vector<double> dou;
};

inline Record record(int n)
{
    Record h;
    for (int i = 0; i < tes_ent_his(n); i++) {
        int v = 0;
        l_ent_his(i, &v, n);
        h.ent.push_back(v);
    }
    for (int i = 0; i < tes_mod_his(n); i++) {
        int v = 0;
        l_mod_his(i, &v, n);
        h.mod.push_back(v);
    }
    for (int i = 0; i < tes_pnt_his(n); i++) {
        int v = 0;
        l_pnt_his(i, &v, n);
        h.pnt.push_back(v);
    }
    for (int i = 0; i < tes_tri_his(n); i++) {
        TRIPLET t;
        l_tri_his(i, &t, n);
        h.tri.push_back(t);
    }
    for (int i = 0; i < tes_dou_his(n); i++) {
        double v = 0;
        l_dou_his(i, &v, n);
        h.dou.push_back(v);
    }
    return h;
}

inline std::vector<double> coords(int n)
{
    double* fca = nullptr;
    int32_t nb = 0;
    if (!l_adrfca(1, &nb, &fca, n) || !fca) return {};
    return std::vector<double>(fca, fca + nb);
}

class Screen : public gxtest::Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure()) return;
        dir_.write("INI_MBDD.MAX", limits());
        ASSERT_EQ(initialise_globales_bdd(dir_.path().c_str()), 0);
        ASSERT_EQ(ouvre_bdd(), 0);
        // The contour geometry's stores, as the start-up takes them.
        ASSERT_EQ(alloue_trav_poc(), 0);
        ASSERT_EQ(alloue_cree_poc_(), 0);
        affecte_tolc(0.0001, 1e-8, M_PI, 999999999.9);
        // The default display state: every kind, colour, line type and thickness shown.
        reinit_tout_etat();
        // Undo pieces and settings files go to this test's own directory, never a shared one.
        snprintf(sstate[1], LONG_SSTATE, "%s", dir_.path().c_str());
        istate[IS_NB_FENETRES] = 0;
        bstate[BS_COULEURS_PROPRES] = 1;  // elements in their own colours
        istate[IS_MODE_TRACE] = 0;
        before_window();
        if (HasFatalFailure()) return;
        fen_ = open_fenetre(200, 800, 200, 600);
        ASSERT_GT(fen_, 0);
        select_fenetre(fen_);
        pixel_units(fen_);
        istate[IS_NB_FENETRES] = 1;
        ordfen[1] = fen_;
        indfen[fen_] = 0;
        istate[IS_MODE_FENETRE_UNIQUE] = 0;
        istate[IS_ENTREE_SPLINE] = 1;
        istate[IS_PLAN_ACTIF] = 0;
        bd[fen_] = indice_passerelle_bdd();
        np[fen_] = 0;
        bf[fen_] = gl[fen_] = gi[fen_] = di[fen_] = cl[fen_] = ax[fen_] = 1;
        bp[fen_] = 0;
        const double vue[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        memcpy(ma[fen_], vue, sizeof vue);
        settle();
    }
    void TearDown() override
    {
        desalloue_cree_poc_();
        desalloue_trav_poc();
        if (fen_ > 0) ferme_bdd();
        zvtest::oublie_tables_allocateur();
        Graphics::TearDown();
    }
    virtual std::string limits() const { return "MAXELT 1000\n"; }
    // Runs before the graphic window opens (windows opened here lie under it).
    virtual void before_window() {}

    // The user's pointer to pixel (x, y counted down) of the graphic window; a click there.
    void vers(int x, int y)
    {
        int rx, ry;
        Window e;
        XTranslateCoordinates(peer_, xwindow(fen_), DefaultRootWindow(peer_), x, y, &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
    }
    void clique(int x, int y) { vers(x, y), clic(); }
    // From a script: waits up to 10 s, reading the server only through the second client (the
    // application's events stay with the command), until a window of that name is viewable.
    bool question_posee(const char* nom)
    {
        for (int i = 0; i < 1000; i++) {
            if (gxtest::cherche(peer_, DefaultRootWindow(peer_), nom)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // An element of that type and points in plane 0, existing and stored.
    static int element(int type, std::vector<double> fca)
    {
        int n = aj_bdd_elt();
        EXPECT_GE(n, 12);
        e_type(type, n);
        e_plan(0, n);
        const int32_t nb = (int32_t)fca.size();
        e_tabfca(1, nb, fca.data(), n);
        e_exis(n);
        e_stock(n);
        return n;
    }
    static int segment(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        return element(2, {x0, y0, z0, x1, y1, z1});
    }
    static int point(double x, double y, double z) { return element(1, {x, y, z}); }

    // The whole database as the bytes of the piece file it writes of itself.
    std::string state()
    {
        GLOBALE h{};
        alloue_stucture_globale(1, &h);
        h.typ[0] = GLO_GLOBALE;
        alloue_champs_globale(1, GLO_GLOBALE, &h.chp[0]);
        h.nbe[0] = 1;
        GLOBALE* v = reinterpret_cast<GLOBALE*>(h.chp[0]);
        alloue_stucture_globale(3, v);
        v->typ[0] = GLO_INT2;
        alloue_champs_globale(1, GLO_INT2, &v->chp[0]);
        v->nbe[0] = 1;
        *reinterpret_cast<int16_t*>(v->chp[0]) = FIC_VERSION_COURANTE;
        int r = ecrit_bdd_bin(snap_.path().c_str(), "state.bin", &h);
        desalloue_stucture_globale(&h);
        EXPECT_EQ(r, 0);
        std::string s = zvtest::read_file(snap_.file("state.bin"));
        EXPECT_FALSE(s.empty());
        return s;
    }

    zvtest::TempDir dir_, snap_;
    int fen_ = 0;
};

}  // namespace getest
