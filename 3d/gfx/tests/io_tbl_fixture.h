// Shared fixture of the spreadsheet window tests: the message files and the calculator, the
// main window with its band, and the spreadsheet layouts of a file written here.
#pragma once

#include "gx_test.h"

#include "bd_loc.h"
#include "gr_ent.h"
#include "io_fic.h"
#include "io_fme.h"
#include "io_tbl.h"

#include <X11/Xutil.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include <sstream>
#include <string>
#include <vector>

namespace tbltest {

// Slot 0: every kind of column and three function buttons; slots 1 and 2: the 16 x 16 layer
// table of toggles; slot 3: one number column under 16 window rows.
inline std::string layouts()
{
    std::string s = R"(# spreadsheet layouts of the window tests
DEBUT
|TITRE|0|Parts|
|TAILLE|4|40|
|FONCTION|7|0|0|Insert|
|FONCTION|8|0|0|Delete|
|FONCTION|9|0|0|Sort|
|SSTATE|1|0|0|Name|10|
|ISTATE|2|0|0|Count|6|
|RSTATE|3|1|0|Length|9,2|
|ISTATE|4|1|0|Weight-light-medium-heavy|8|
|ISTATE|5|2|0|On|4|
|BSTATE|6|0|0|Flag|3|
FIN
)";
    for (const char* titre : {"Layer copy", "Layers"}) {
        s += std::string("DEBUT\n|TITRE|0|") + titre + "|\n|TAILLE|16|70|\n";
        for (int k = 1; k <= 16; ++k) s += "|ISTATE|" + std::to_string(k) + "|2|0|" + std::to_string(k) + "|3|\n";
        s += "FIN\n";
    }
    s += "DEBUT\n|TITRE|0|Numbers|\n|TAILLE|16|20|\n|ISTATE|1|0|0|N|5|\n|RSTATE|2|0|0|X|8,1|\nFIN\n";
    return s;
}

// Every field of the model and of the window record of slot t, as text.
inline std::string etat_slot(int t)
{
    std::ostringstream o;
    const TBL_TABLEUR& tb = Tableur[t];
    o << "slot " << t << " [" << tb.titre << "] " << tb.tx << ' ' << tb.ty << " idl " << Idl_aff[t] << " idx "
      << Idx_aff[t] << " lig " << tb.nb_lig << "\n";
    for (int m = 0; m < tb.nb_lig; ++m) {
        o << "  " << tb.lig[m].pos << ' ' << int(tb.lig[m].mar) << ':';
        for (int k = 0; k < tb.nb_col; ++k) {
            const TBL_CHAMP& c = tb.lig[m].cha[k];
            o << " {" << int(c.etat) << ' ' << c.ival << ' ' << c.rval << ' '
              << (c.cval ? "[" + std::string(c.cval) + "]" : std::string("-")) << '}';
        }
        o << "\n";
    }
    for (int k = 0; k < tb.nb_col; ++k) o << " col " << (tb.col[k].titre ? tb.col[k].titre : "-") << "\n";
    const TBL_TABLEUR_AFF& a = Taffiche[t];
    o << " fen " << a.nofen << ' ' << a.nb_col << ' ' << a.nb_lig << ' ' << a.nb_fonc << ' ' << a.nb_choix << ' '
      << a.nb_val_choix << ' ' << int(a.ichoix) << ' ' << a.nobou_scroll << ' ' << (void*)a.tproc << "\n";
    auto tab = [&](const char* nom, const int* p, int n) {
        o << "  " << nom << (p ? "" : " null") << ':';
        for (int i = 0; p && i < n; ++i) o << ' ' << p[i];
        o << "\n";
    };
    tab("tbou_col", a.tbou_col, a.nb_col);
    tab("ibdd_col", a.ibdd_col, a.nb_col);
    tab("tbou_lig", a.tbou_lig, a.nb_lig);
    tab("ibdd_lig", a.ibdd_lig, a.nb_lig);
    tab("tbou_champ", a.tbou_champ, a.nb_lig * a.nb_col);
    tab("tbou_fonc", a.tbou_fonc, a.nb_fonc);
    tab("ibdd_fonc", a.ibdd_fonc, a.nb_fonc);
    tab("tbou_choix", a.tbou_choix, a.nb_choix);
    for (int i = 0; i < TBL_NB_CHOIX; ++i)
        if (a.mchoix[i][0]) o << "  choix " << i << ' ' << a.mchoix[i] << "\n";
    return o.str();
}

// Buttons registered in the window layer.
inline int boutons_vivants()
{
    int n = 0;
    for (int i = 0; i < 1000; ++i)
        if (grx_recup_objet_bout(i)) ++n;
    return n;
}

class Feuilles : public gxtest::Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ouvre_messages((zvtest::source_dir() / "data" / "msg").string()));
        bstate[BS_FENETRE_LISTE_OUVERTE] = 1;
        ouvre_fenetre_message();
        ASSERT_GE(Zone_info.Bou_saisie.nobou, 0) << "no entry field";
        istate[IS_UNITES_NOMBRES] = 1;
        istate[IS_DECIMALES_NOMBRES] = 3;
        dir_.write("PAN_TABL.DAT", layouts());
        snprintf(sstate[15], LONG_SSTATE, "%s", dir_.path().c_str());
        ASSERT_EQ(alloue_bdd_tableur(), 0);
        ASSERT_EQ(Nb_tabl, 4);
        w_ = grx_recup_lar_carac_alpha();
        h_ = grx_recup_hau_carac_alpha();
        s_ = grx_recup_largeur_scrollbar();
        settle();
    }
    void TearDown() override
    {
        for (int t = 0; t < Nb_tabl; ++t) {
            tbl_select_tableur(t);
            tbl_detruit_fenetre_tableur();
        }
        desalloue_bdd_tableur();
        Nb_tabl = 0;
        ferme_fenetre_message();
        f_me_close();
        f_er_close();
        Graphics::TearDown();
    }

    // The server's geometry of a button, relative to its window.
    XWindowAttributes geometrie(int nobou)
    {
        settle();
        XWindowAttributes a{};
        Widget w = grx_recup_objet_bout(nobou);
        if (w && XtWindow(w)) XGetWindowAttributes(peer_, XtWindow(w), &a);
        return a;
    }
    bool visible(int nobou) { return geometrie(nobou).map_state == IsViewable; }
    // The text of a field, or the label of a button, as the toolkit holds it.
    std::string texte(int nobou)
    {
        Widget w = grx_recup_objet_bout(nobou);
        if (!w) return "<no widget>";
        if (XmIsTextField(w)) {
            char t[256] = "";
            grx_recup_texte_bouton(nobou, t);
            return t;
        }
        XmString s = nullptr;
        XtVaGetValues(w, XmNlabelString, &s, nullptr);
        char* t = nullptr;
        std::string r;
        if (s && XmStringGetLtoR(s, const_cast<char*>("tag1"), &t) && t) r = t;
        XtFree(t);
        if (s) XmStringFree(s);
        return r;
    }
    bool sensible(int nobou)
    {
        Widget w = grx_recup_objet_bout(nobou);
        return w && XtIsSensitive(w);
    }
    int cellule(int t, int r, int c) const { return Taffiche[t].tbou_champ[r * Taffiche[t].nb_col + c]; }
    // The X window of slot t's spreadsheet and of its shell.
    Window fenetre(int t) const
    {
        Widget w = grx_recup_objet_fen(Taffiche[t].nofen);
        return w ? XtWindow(w) : 0;
    }
    Window shell(int t) const
    {
        Widget w = grx_recup_objet_fen(Taffiche[t].nofen);
        return w ? XtWindow(grx_recherche_shell(w)) : 0;
    }

    zvtest::TempDir dir_;
    int w_ = 0, h_ = 0, s_ = 0;
};

}  // namespace tbltest
