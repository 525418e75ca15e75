// Fixture of the sheet document tests on a private X server: the piece in slot 0, slot 3 closed
// until the sheet opens it, the paper formats of the shipped resource file, a free annex slot for
// the blank database, and helpers that lay windows on the sheet and read its state back.
#pragma once

#include "gd_test.h"

#include "gd_document.h"
#include "gd_entree.h"
#include "gd_fen29.h"
#include "gd_fenetres.h"
#include "gd_pages.h"
#include "gd_structure.h"
#include "zvgda.h"

#include "ba_clc.h"
#include "ba_dra.h"
#include "ba_dem.h"
#include "ba_eta.h"
#include "ba_fen.h"
#include "ba_ini.h"
#include "ba_vue.h"
#include "bd_his.h"
#include "bd_max.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_plt.h"
#include "io_fer.h"
#include "x11_ope.h"
#include "x11_xt.h"

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace gdtest {

// The plotter writes HP-GL into directory d, on portrait paper, with pens 1 to 8.
inline void traceur_hpgl(const char* d)
{
    plot.language = LANG_HPGL2;
    plot.dim[2] = 10000;
    plot.dim[3] = 12000;
    plot.pas = 25;
    plot.nbpen = 8;
    plot.orient = 1;  // portrait paper: the page is not turned
    istate[IS_COULEURS_PERIPHERIQUE] = 8;
    snprintf(sstate[48], LONG_SSTATE, "%s", d);
    setenv("ZZCUR", "/tmp", 1);
    istate[IS_PORT_TRACEUR] = 0;
    istate[IS_OUVERTURE_TRACEUR] = 16;
    bstate[BS_SORTIE_TRACEUR] = 1;
}

class Document : public gxtest::Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        ouvre_bases(dir_, elements_piece());
        if (HasFatalFailure())
            return;
        // No sheet yet: its database closed, as the program starts.
        ferme_bdd_annexe(3);
        passerelle_bdd(0);
        std::filesystem::copy_file(zvtest::data_file("RES_GDAO.DAT"), dir_.file("RES_GDAO.DAT"));
        for (int k = -7; k <= 17; k++)
            ordfen[k] = k;
        istate[IS_NB_FENETRES] = 0;
        istate[IS_MODE_FENETRE_UNIQUE] = 1;
        istate[IS_FENETRE_FEUILLE] = -1;
        istate[IS_FENETRE_BASE_DOCUMENT] = 2;
        istate[IS_CHOIX_FORMAT_PAPIER] = 5;
        rstate[RS_HAUTEUR_PAPIER] = 297, rstate[RS_LARGEUR_PAPIER] = 210;
        bstate[BS_GD_OUVERTURE_FENETRE] = 1;
        bstate[BS_DOCUMENT_FERME_FENETRES] = 0;
        for (int b : {0, 3, 6})
            coef_bdd_uni_gen[b] = 1, tolc_bdd_uni_gen[b] = 0.0001;
        affecte_maxi_bdd_annexes(6, 120, 1, 10, 1);
        for (int w = 0; w < NB_FENETRES_STATE; w++)
            memozi[w][0] = 1, memozi[w][1] = 0;
        // Every kind, colour and line type shown and searched.
        reinit_tout_etat();
        settle();
    }
    // The messages and the message window with its entry field, values separated by ";"; the
    // screen's free area lies above it.
    void ouvre_zone_messages()
    {
        ASSERT_TRUE(ouvre_messages(zvtest::data_file("msg").string()));
        memcpy(separateur_, ckeys[67].ps, sizeof separateur_);
        snprintf(ckeys[67].ps, sizeof ckeys[67].ps, ";");
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
        message_ = true;
        ASSERT_GE(Zone_info.Bou_saisie.nobou, 0) << "no entry field";
    }
    // The size of the piece's element table.
    virtual int elements_piece() const { return 300; }
    void TearDown() override
    {
        if (message_) {
            ferme_fenetre_message();
            memcpy(ckeys[67].ps, separateur_, sizeof separateur_);
        }
        gd_undef_fenetre_base_gdao(0);
        istate[IS_FENETRE_FEUILLE] = -1;
        for (int k = istate[IS_NB_FENETRES]; k >= 1; k--)
            kill_fenetre(0, ordfen[k]);
        // The plane occupation that the panels' refresh took goes with this test's allocator.
        desalloue_typevue();
        ferme_bases();
        Graphics::TearDown();
    }
    // The base window laid in that screen rectangle (x left, x right, y bottom, y top).
    int ouvre_base(int xg, int xd, int yb, int yh, int typ_format = 1)
    {
        bstate[BS_MODE_FEUILLE] = 1;
        gd_format_papier_gdao(typ_format, 1, xg, xd, yb, yh);
        gd_init_liste_bdd();
        gd_init_liste_fen();
        settle();
        const int b = istate[IS_FENETRE_FEUILLE];
        if (b > 0)
            bf[b] = 1;
        return b;
    }
    // A click at the pixel (x, y counted down) of window w, as the user makes it.
    void clique_dans(int w, int x, int y)
    {
        int rx = 0, ry = 0;
        Window e;
        XTranslateCoordinates(peer_, xwindow(w), DefaultRootWindow(peer_), x, y, &rx, &ry, &e);
        zvtest::fake_motion(peer_, rx, ry);
        clic();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // The sheet point under a pixel (x, y counted down) of window w: its extent spread over its
    // drawable pixels, y up from the window's last row (the kernel's bottom bound); and back.
    std::array<double, 2> point_dans(int w, int x, int y)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(w), &a);
        const double xg = get_xfen_g(w), xd = get_xfen_d(w), yb = get_yfen_b(w), yh = get_yfen_h(w);
        const double x1 = get_xut_min(w), x2 = get_xut_max(w);
        const double y1 = get_yut_min(w), y2 = get_yut_max(w);
        return {x1 + (x - xg) * (x2 - x1) / (xd - xg), y1 + (a.height - 1 - y) * (y2 - y1) / (yh - yb)};
    }
    std::array<int, 2> pixel_dans(int w, double x, double y)
    {
        XWindowAttributes a;
        XGetWindowAttributes(peer_, xwindow(w), &a);
        const double xg = get_xfen_g(w), xd = get_xfen_d(w), yb = get_yfen_b(w), yh = get_yfen_h(w);
        const double x1 = get_xut_min(w), x2 = get_xut_max(w);
        const double y1 = get_yut_min(w), y2 = get_yut_max(w);
        return {int(std::lround(xg + (x - x1) * (xd - xg) / (x2 - x1))),
                int(std::lround(a.height - 1 - (y - y1) * (yh - yb) / (y2 - y1)))};
    }
    // A sheet window element of that type and zone with its frame in sheet units.
    static int fenetre(int type, double x1, double y1, double x2, double y2, int zone)
    {
        passerelle_bdd(3);
        double a[3] = {x1, y1, 0}, b[3] = {x2, y2, 0};
        int n = 0;
        EXPECT_EQ(gd_ecrit_fen_gdao(1, 3600, GD_NOFO_FEN_GDAO, nullptr, zone, 0, 0, 1, 0, 0, 1, type, 0, 0, a, b, 1, 0,
                                    0, -1, "f", &n),
                  0);
        EXPECT_EQ(gd_exec_fen_gdao(GD_NOFO_FEN_GDAO, n), 0);
        return n;
    }
    // The view window of a sheet window element, 0 when none.
    static int vue(int e)
    {
        int slot = -1, w = 0;
        gd_lit_indfen_fgx_gdao(e, &slot);
        if (slot != -1)
            gd_trouve_nofen_fgx_gdao(slot, &w);
        return w;
    }
    // The sheet database as text: every element's number, type, validity, coordinates and record.
    static std::string etat_feuille()
    {
        const int avant = indice_passerelle_bdd();
        passerelle_bdd(3);
        std::string s;
        for (int e = 0; !fin_elt(e); e++) {
            s += std::to_string(e) + ":" + std::to_string(l_type(e)) + ":" + std::to_string(valid_elt(e));
            double* t = nullptr;
            int32_t nb = 0;
            if (l_adrfca(3, &nb, &t, e) && t)
                for (int i = 0; i < 3 * nb; i++)
                    s += " " + std::to_string(t[i]);
            if (tes_his(e)) {
                int v = 0;
                l_ent_his(0, &v, e);
                s += " h" + std::to_string(v);
            }
            s += "\n";
        }
        passerelle_bdd(avant);
        return s;
    }
    // A segment of plane 1 in colour 3 added to the open database.
    static int segment(double x0, double y0, double x1, double y1)
    {
        const int n = aj_bdd_elt();
        const double p[6] = {x0, y0, 0, x1, y1, 0};
        e_type(2, n);
        e_plan(1, n);
        e_color(3, n);
        e_trait(1, n);
        e_tabfca(3, 2, const_cast<double*>(p), n);
        e_exis(n);
        e_stock(n);
        traitebdddra(n);
        return n;
    }
    zvtest::TempDir dir_;
    char separateur_[CLC_LONG_NOM] = {};
    bool message_ = false;
};

// A sheet on the base window with two view windows of type 5 that show the piece's two crossing
// segments (-50, -30)..(50, 30) and (-50, 30)..(50, -30), seen from above, at the extents
// -100..100 and -60..60.
class DeuxVues : public Document {
protected:
    void SetUp() override
    {
        Document::SetUp();
        if (HasFatalFailure())
            return;
        bstate[BS_COULEURS_PROPRES] = 1;  // elements in their own colours
        bstate[BS_TRACE_CONTENU] = 1;   // the elements drawn on a redraw
        istate[IS_COULEUR] = 5;
        base_ = ouvre_base(100, 1100, 100, 600);
        ASSERT_GT(base_, 0);
        passerelle_bdd(0);
        ouvre_bdd_dra();
        segment(-50, -30, 50, 30);
        segment(-50, 30, 50, -30);
        traite_bdd_dra(0, dernier_elt());
        passerelle_bdd(3);
        e_ = {fenetre(5, -90, 20, -10, 120, 1), fenetre(5, 10, -120, 90, -20, 2)};
        GD_SBDDGDAO m;
        gd_init_membre_liste_bdd(&m);
        m.famille = 1;
        m.no_bdd = 0;
        gd_set_controle_unicite_bdd();
        gd_append_membre_liste_bdd(&m);
        gd_init_remplissage();
        int nb = 0;
        ASSERT_EQ(gd_maj_liste_fen(1, 5, 1, 0, 0, m.ind_rep, 1, &nb), 0);
        ASSERT_EQ(gd_maj_liste_fen(1, 5, 2, 0, 0, m.ind_rep, 1, &nb), 0);
        gd_affecte_fenetre_remplie(1);
        w_ = {vue(e_[0]), vue(e_[1])};
        ASSERT_GT(w_[0], 0);
        ASSERT_GT(w_[1], 0);
        const double dessus[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        for (int w : w_)
            memcpy(ma[w], dessus, sizeof dessus);
        gd_ecrit_zoom_fenetre_gdao(w_[0], -100, 100, -100, 100);
        gd_ecrit_zoom_fenetre_gdao(w_[1], -60, 60, -60, 60);
        gd_recup_attrib_fenetre(1);
        gd_redessine_toutes_fenetres();
        settle();
    }
    // The screen pixel (y counted down) of user point (x, y) in window w.
    std::array<int, 2> ecran(int w, double x, double y)
    {
        const auto p = pixel_dans(w, x, y);
        int rx = 0, ry = 0;
        Window e;
        XTranslateCoordinates(peer_, xwindow(w), DefaultRootWindow(peer_), p[0], p[1], &rx, &ry, &e);
        return {rx, ry};
    }
    // The user extent of the base window and of both view windows, and the sheet's elements.
    std::string etat()
    {
        std::string s = etat_feuille();
        for (int w : {base_, w_[0], w_[1]})
            s += std::to_string(w) + ": " + std::to_string(get_xut_min(w)) + " " + std::to_string(get_xut_max(w)) +
                 " " + std::to_string(get_yut_min(w)) + " " + std::to_string(get_yut_max(w)) + "\n";
        return s;
    }
    int base_ = 0;
    std::array<int, 2> e_{}, w_{};
};

}  // namespace gdtest
