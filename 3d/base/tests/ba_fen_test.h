// Fixture of the window and zoom command tests: the shared X server with the main window and
// its information band, an element database with its display cache, working windows opened at
// screen rectangles, and a user who picks, types and presses buttons through XTest.
#pragma once

#include "ba_dra_test.h"
#include "ba_fen.h"
#include "ba_zom.h"
#include "ba_clc.h"
#include "ba_svc.h"
#include "gr_ent.h"
#include "gr_fen_trav.h"
#include "io_fer.h"
#include "io_fme.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern int (*agu_exec_essai)(int code, int element);

namespace batest {

// A place the user can click: root pixel, and the user coordinates the engine will give there.
struct Clic {
    int rx = 0, ry = 0;
    double xu = 0, yu = 0;
};

// The extent of a window.
struct Ext {
    double x0, x1, y0, y1;
};

// Everything the window commands may change, compared whole before and after.
struct EtatFenetres {
    std::vector<double> v;
    bool operator==(const EtatFenetres&) const = default;
};

class Fenetres : public gxtest::Graphics, protected Base {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ouvre_messages((zvtest::source_dir() / "data" / "msg").string()));
        memcpy(separateur_, ckeys[67].ps, sizeof separateur_);
        snprintf(ckeys[67].ps, sizeof ckeys[67].ps, ";");
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
        ASSERT_GE(Zone_info.Bou_saisie.nobou, 0) << "no entry field";
        ouvre(400);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(ouvre_bdd_dra(), 0);
        annule_double_clic();
        affecte_inter_clic(0);
        delai_script_ = std::chrono::milliseconds(400);
        init_zoom();
        for (int k = -7; k <= 17; k++)
            ordfen[k] = k;
        istate[IS_NB_FENETRES] = 0;
        istate[IS_FENETRE_ACTIVE] = 0;
        istate[IS_MODE_FENETRE_UNIQUE] = 0;
        istate[IS_COULEUR_FONCTION] = 2;
        istate[IS_FENETRE_FEUILLE] = -1;
        istate[IS_COTE_FENETRE_AUXILIAIRE] = 2;
        bstate[BS_CACHE_AFFICHAGE] = 1;
        bstate[BS_REDESSIN_AUTO] = 1;
        bstate[BS_AXES_ORIGINE_PLANS] = 0;
        bstate[BS_MODE_FEUILLE] = 0;
        const double defaut[4] = {-80, 80, -80, 80};
        for (int i = 0; i < 4; i++)
            rstate[RS_ZONE_XMIN + i] = defaut[i];
        for (int k = 0; k < 6; k++)
            for (int i = 0; i < 4; i++)
                zstate[4 * k + i] = defaut[i];
        for (int w = 0; w < NB_FENETRES_STATE; w++) {
            memozi[w][0] = 1, memozi[w][1] = 0;
            for (int g = 0; g < 4; g++)
                for (int i = 0; i < 6; i++)
                    memozr[w][6 * g + i] = defaut[g];
            ec[w] = 1;
        }
        settle();
    }
    void TearDown() override
    {
        agu_exec_essai = nullptr;
        for (int w = 1; w <= FEN_TRAVAIL; w++)
            if (get_fenflag(w))
                close_fenetre(w);
        ferme_fenetre_liste();
        ferme_fenetre_message();
        memcpy(ckeys[67].ps, separateur_, sizeof separateur_);
        efface_question(0);
        ferme();
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }

    // A working window at the screen rectangle (y up), as a program caller opens one, showing
    // the database through every filter at the default extent.
    int ouvre_fen(int x1, int x2, int y1, int y2)
    {
        const int n = istate[IS_NB_FENETRES];
        EXPECT_EQ(def_fenetre_general(31, 0, 2, 0, x1, x2, y1, y2), 0);
        EXPECT_EQ(istate[IS_NB_FENETRES], n + 1);
        const int w = ordfen[1];
        tables(w);
        select_fenetre(w);
        setscale(-80, 80, -80, 80);
        settle();
        return w;
    }
    static void tables(int w)
    {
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
        // The element-type filter that item 308 applies shows every kind, colour and line.
        bstate[BS_FILTRE_FENETRES] = 1;
        for (int d : {8, 9, 306, 10, 307, 549, 122, 34, 38, 41, 59, 65, 144, 191, 192, 332, 333})
            bstate[d] = 1;
        memset(bits_filtre_couleur, '1', LONG_MASQUE_STATE);
        bstate[BS_COULEURS_PROPRES] = 1;
    }

    // Where the user clicks for the user point (xu, yu) of window w, and what the engine gives.
    Clic clic_user(int w, double xu, double yu)
    {
        select_fenetre(w);
        double px = 0, py = 0;
        usertosys(xu, yu, &px, &py);
        return clic_pixel(w, int(std::lround(px)), int(std::lround(py)));
    }
    // The same for pixel (px, py) of window w counted up from the bottom of its shell.
    Clic clic_pixel(int w, int px, int py)
    {
        Widget s = grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(w)));
        XWindowAttributes a;
        XGetWindowAttributes(peer_, XtWindow(s), &a);
        Clic c;
        Window e;
        XTranslateCoordinates(peer_, xwindow(w), DefaultRootWindow(peer_), px, a.height - py, &c.rx, &c.ry, &e);
        select_fenetre(w);
        systouser(px, py, &c.xu, &c.yu);
        return c;
    }
    // The root pixel of absolute screen point (x, y up).
    Clic clic_ecran(int x, int y) const
    {
        Clic c;
        c.rx = x;
        c.ry = DisplayHeight(peer_, DefaultScreen(peer_)) - y;
        return c;
    }
    void clique(const Clic& c)
    {
        zvtest::fake_motion(peer_, c.rx, c.ry);
        clic();
    }
    static void pause(int ms = 400) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    // Buttons with function codes in one auxiliary window, one beside the other.
    std::vector<int> boutons(const std::vector<int>& codes)
    {
        const int f = open_fenetre_negative(20, 1260, 880, 960, 4, 28, -1, 12, "Functions", "", 3);
        EXPECT_NE(f, FEN_NON_OUVERTE);
        aux_ = f;
        std::vector<int> nobou;
        int x = 4;
        for (int code : codes) {
            GRX_BOUTON b;
            grx_init_bouton(&b);
            b.type = 1;
            b.attrib = 0x11;
            b.x = x;
            b.y = 10;
            b.largeur = 90;
            b.hauteur = 30;
            b.no_fo = code;
            snprintf(b.titre, sizeof b.titre, "F%d", code);
            b.fen_mere = get_nofen_systeme(f);
            EXPECT_EQ(grx_cree_bouton(&b), 0);
            nobou.push_back(b.nobou);
            x += 94;
        }
        settle();
        return nobou;
    }

    // Waits (script side) until the error window is there, then dismisses it with a key; whether
    // it came.
    bool ferme_erreur()
    {
        for (int i = 0; i < 1000; i++) {
            if (gxtest::cherche_erreur(peer_)) {
                pause(200);
                touche(XK_Return);
                pause(300);
                return true;
            }
            pause(20);
        }
        return false;
    }

    bool visible(int w)
    {
        if (!get_fenflag(w))
            return false;
        Widget s = grx_recherche_shell(grx_recup_objet_fen(get_nofen_systeme(w)));
        if (!s)
            return false;
        XWindowAttributes a;
        return XGetWindowAttributes(peer_, XtWindow(s), &a) && a.map_state == IsViewable;
    }

    static Ext ext(int w) { return {get_xut_min(w), get_xut_max(w), get_yut_min(w), get_yut_max(w)}; }
    // What setscale makes of a rectangle in window w: one direction widened to the pixel
    // proportions of the window.
    static Ext proportions(int w, Ext e)
    {
        const double h = get_yfen_h(w) - get_yfen_b(w) + 1, l = get_xfen_d(w) - get_xfen_g(w) + 1;
        const double r = rstate[RS_RAPPORT_DISTANCE_LARGEUR] * h / l, dx = e.x1 - e.x0, dy = e.y1 - e.y0;
        if (dy / dx > r) {
            const double c = (e.x0 + e.x1) / 2;
            return {c - dy / r / 2, c + dy / r / 2, e.y0, e.y1};
        }
        const double c = (e.y0 + e.y1) / 2;
        return {e.x0, e.x1, c - dx * r / 2, c + dx * r / 2};
    }

    static EtatFenetres etat()
    {
        EtatFenetres e;
        for (int k = -7; k <= 17; k++)
            e.v.push_back(ordfen[k]);
        for (int i : {5, 159, 38, 197})
            e.v.push_back(istate[i]);
        e.v.push_back(bstate[BS_CACHE_AFFICHAGE]);
        e.v.push_back(nombinter);
        e.v.push_back(noetat_com);
        for (int w = 0; w < NB_FENETRES_STATE; w++) {
            e.v.insert(e.v.end(), {double(get_fenflag(w)), get_xut_min(w), get_xut_max(w), get_yut_min(w),
                                   get_yut_max(w), double(memozi[w][0]), double(memozi[w][1]), ec[w],
                                   double(np[w]), double(nc[w])});
            e.v.insert(e.v.end(), memozr[w], memozr[w] + NB_ZOOMS_STATE);
        }
        e.v.insert(e.v.end(), zstate, zstate + 24);
        return e;
    }

    char separateur_[CLC_LONG_NOM];
    int aux_ = FEN_NON_OUVERTE;
};

// The calls that the input routines run at once while a command waits, seen from the
// dispatcher: the guard before and after each.
struct AppelCommande {
    int code, niveau, courant;
    int resultat = -1, niveau_apres = -1, courant_apres = -1;
};
inline std::vector<AppelCommande>& appels()
{
    static std::vector<AppelCommande> a;
    return a;
}
inline int espion(int code, int elt)
{
    const size_t i = appels().size();
    appels().push_back({code, nombinter, noetat_com});
    const int r = exec_fonction(code, elt);
    appels()[i].resultat = r;
    appels()[i].niveau_apres = nombinter;
    appels()[i].courant_apres = noetat_com;
    return r;
}

// A command of the program waiting for a point, as a drawing command does.
inline int commande_en_attente()
{
    PARAM_MIRE_REDUIT m{0, 0, 0, 0};
    int f = 0;
    double x = 0, y = 0;
    return entid(1279, 0, &m, &f, &x, &y);
}

}  // namespace batest
