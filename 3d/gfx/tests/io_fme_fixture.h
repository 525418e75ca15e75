// Fixture of the main-window tests: a private X server with mwm, the message files of data/msg,
// the main window with its band opened on demand, widgets read back from the X server.
#pragma once

#include "gx_test.h"

#include "ba_msg.h"
#include "io_fer.h"
#include "io_fic.h"
#include "io_fme.h"
#include "io_fmn.h"

#include "ba_clc.h"

#include <Xm/TextF.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <string>

namespace gxtest {

// The text of a label or push button, or of a text field, from its widget.
inline std::string texte_bouton(int nobou)
{
    Widget w = grx_recup_objet_bout(nobou);
    if (!w)
        return "<none>";
    if (XmIsTextField(w)) {
        char t[256] = "";
        grx_recup_texte_bouton(nobou, t, sizeof t);
        return t;
    }
    XmString s = nullptr;
    XtVaGetValues(w, XmNlabelString, &s, nullptr);
    char* c = nullptr;
    std::string r;
    if (s && XmStringGetLtoR(s, const_cast<char*>("tag1"), &c) && c) {
        r = c;
        XtFree(c);
    }
    if (s)
        XmStringFree(s);
    return r;
}

class MainWindow : public Graphics {
protected:
    bool window_manager() const override { return true; }
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        std::string msg = (zvtest::source_dir() / "data" / "msg").string();
        char t[TAILLE_TEXTE_MSG];
        init_msg_std();
        ASSERT_EQ(f_er_open(msg.c_str(), t), 0);
        ASSERT_EQ(f_me_open(msg.c_str(), t), 0);
        ASSERT_EQ(f_mess_pane_open(msg.c_str(), t), 0);
        snprintf(sstate[8], LONG_SSTATE, "ZORVAN");
        snprintf(sstate[6], LONG_SSTATE, "%s", msg.c_str());
        // The calculator's separators, which lengths are written with.
        initcompilst();
        ASSERT_EQ(config_calculatrice(), 0);
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        bstate[BS_AFFICHAGE_COORDONNEES] = 1;
    }
    void TearDown() override
    {
        ferme_fenetre_message();
        // The menu bar of the main window is the shutdown's to release.
        grx_fin_menu_bar();
        memo_mess[0] = memo_fonction[0] = 0;
        f_mess_pane_close();
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }

    // Opens the main window over an application area of that size at the screen's corner.
    void ouvre(int largeur = 1200, int hauteur = 900)
    {
        grx_set_pos_appli_x(20);
        grx_set_pos_appli_y(40);
        grx_put_nbr_xpel_crt(largeur);
        grx_put_nbr_ypel_crt(hauteur);
        ASSERT_EQ(ouvre_fenetre_message(), 0);
        ASSERT_NE(No_fen_mess, FEN_NON_OUVERTE);
        settle();
    }

    static Window xbouton(int nobou)
    {
        Widget w = grx_recup_objet_bout(nobou);
        return w ? XtWindow(w) : 0;
    }
    struct Geo {
        int x, y, l, h;
    };
    // Geometry of a button's X window in its parent, from the second client.
    Geo geometrie(int nobou)
    {
        settle();
        XWindowAttributes a{};
        Window w = xbouton(nobou);
        if (!w || !XGetWindowAttributes(peer_, w, &a))
            return Geo{-1, -1, -1, -1};
        return Geo{a.x, a.y, a.width, a.height};
    }
    bool visible(int nobou)
    {
        settle();
        XWindowAttributes a{};
        Window w = xbouton(nobou);
        return w && XGetWindowAttributes(peer_, w, &a) && a.map_state == IsViewable;
    }
    static std::string texte(int nobou) { return texte_bouton(nobou); }
    // Root coordinates of the centre of a button.
    void centre_bouton(int nobou, int* x, int* y)
    {
        settle();
        XWindowAttributes a{};
        Window w = xbouton(nobou), e;
        XGetWindowAttributes(peer_, w, &a);
        XTranslateCoordinates(peer_, w, DefaultRootWindow(peer_), a.width / 2, a.height / 2, x, y, &e);
    }
};

}  // namespace gxtest
