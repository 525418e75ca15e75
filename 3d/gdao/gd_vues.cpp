// The view windows of the sheet shown and hidden, their scale set, two of them aligned on a common
// point, and the base window's moves, resizes and uncoverings.
#include "gd_vues.h"

#include "gd_document.h"
#include "gd_fen29.h"
#include "gd_fenetres.h"
#include "gd_int.h"
#include "gd_listes.h"
#include "gd_pages.h"
#include "gd_papier.h"
#include "gd_structure.h"
#include "zvgda.h"

#include "agc_dia.h"
#include "ba_clc.h"
#include "ba_mem.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "ba_zom.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "io_pan.h"
#include "x11_ope.h"

namespace {

bool base_ouverte() { return istate[IS_FENETRE_FEUILLE] > 0; }

// Window of the slot of element e (0 when none), the slot in *ind_fen.
int fenetre_elt(int e, int* ind_fen)
{
    *ind_fen = -1;
    gd_lit_indfen_fgx_gdao(e, ind_fen);
    int w = 0;
    if (*ind_fen != -1)
        gd_trouve_nofen_fgx_gdao(*ind_fen, &w);
    return w;
}

bool fenetre_29(int e) { return valid_elt(e) && l_type(e) == GD_TYPE_FEN_GDAO; }

void sauve_page() { gd_recup_attrib_fenetre(istate[IS_PAGE_DOCUMENT]); }

// A point of window w's elements caught near (x, y); true with it in pt.
bool attrape_point(int w, double x, double y, double* pt)
{
    passerelle_bdd(bd[w]);
    double trnum[NB_TABVN] = {};
    int trouve = 0, nplan = -1, i1 = 0, m0 = 0, i2 = 0, m1 = 0, typdef = 0, nbelt = 0;
    commun_point_mask(bstate[BS_ATTACHE], 10, w, MAXELT_gen, x, y, 0, trnum, pt, &trouve, &nplan, &i1, &m0, &i2, &m1,
                      &typdef, &nbelt);
    return trouve != 0;
}

// Each sheet window element of the sheet database with its slot (-1 none) and whether its view
// window is present; f answers false to stop. The sheet database is made current again after each.
template <class F>
void pour_fenetres(F f)
{
    passerelle_bdd(GD_BDD_FEUILLE);
    for (int e = 0; !fin_elt(e); e++) {
        if (!fenetre_29(e))
            continue;
        int slot = -1;
        const int w = fenetre_elt(e, &slot);
        const bool suite = f(e, slot, w, slot != -1 && gd_is_fenetre_presente(w));
        passerelle_bdd(GD_BDD_FEUILLE);
        if (!suite)
            return;
    }
}

void decale_extent(int w, double dx, double dy)
{
    select_fenetre(w);
    setscale(get_xut_min(w) + dx, get_xut_max(w) + dx, get_yut_min(w) + dy, get_yut_max(w) + dy);
    memozoom(w);
}

}  // namespace

int gd_is_petite_fenetre_ok(void)
{
    bool ok = true;
    pour_fenetres([&](int, int, int, bool presente) { return ok = presente; });
    return ok ? 1 : 0;
}

int gd_montre_petite_fenetre(int nofo, int)
{
    if (gd_is_petite_fenetre_ok())
        return 0;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    gd_init_remplissage();
    sauve_page();
    istate[IS_FENETRE_ACTIVE] = istate[IS_FENETRE_FEUILLE];
    bd[istate[IS_FENETRE_FEUILLE]] = GD_BDD_FEUILLE;
    pour_fenetres([](int e, int slot, int, bool presente) {
        if (presente)
            return true;
        int attach = 0, typ = 0, active = 0, w = 0;
        double cadre[9] = {};
        gd_recup_cadre_fenetre(e, &attach, cadre);
        gd_lit_typ_fen_gdao(e, &typ);
        gd_ouvre_fenetre_gdao(typ, cadre, 0, 0, 0, 0, &active, &w);
        passerelle_bdd(GD_BDD_FEUILLE);
        if (slot != -1) {
            gd_maj_indfen(slot, w);
        } else if (w != 0) {
            gd_trouve_indfen_libre(w, &slot);
            gd_ecrit_indfen_fgx_gdao(e, slot);
        }
        return true;
    });
    gd_affecte_fenetre_remplie(istate[IS_PAGE_DOCUMENT]);
    gd_redessine_toutes_fenetres();
    gd_select_fenetre_fiche();
    allumefctm(nofo, 15);
    return 0;
}

int gd_detruit_fen(int flag_fen_base)
{
    pour_fenetres([](int, int slot, int w, bool presente) {
        if (presente) {
            gd_kill_fenetre(w);
            gd_maj_indfen(slot, 0);
        }
        return true;
    });
    if (flag_fen_base != 0)
        gd_redessine_fenetre_base();
    gd_select_fenetre_fiche();
    return 0;
}

int gd_cache_petite_fenetre(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    gd_init_remplissage();
    sauve_page();
    gd_detruit_fen(0);
    allumefctm(nofo, 15);
    return 0;
}

int gd_replace_fenetre_gdao(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    gd_affecte_fenetre_remplie(istate[IS_PAGE_DOCUMENT]);
    int xb = 0, yb = 0;
    grx_recup_position_fenetre(get_nofen_systeme(istate[IS_FENETRE_FEUILLE]), &xb, &yb);
    pour_fenetres([&](int e, int slot, int w, bool presente) {
        if (slot == -1)
            return true;
        int attach = 0;
        double cadre[9] = {}, pix[9] = {};
        gd_recup_cadre_fenetre(e, &attach, cadre);
        gd_test_ouverture_fenetre(bstate[BS_GD_OUVERTURE_FENETRE], cadre, pix);
        if (presente) {
            const int sys = get_nofen_systeme(w);
            grx_deplace_fenetre(sys, int(xb + pix[0]), int(yb + pix[4]));
            grx_change_taille_fenetre(sys, int(pix[3] - pix[0]), int(pix[4] - pix[1]));
            remet_a_jour_taille_fenetre(w);
        }
        return true;
    });
    gd_affecte_fenetre_remplie(istate[IS_PAGE_DOCUMENT]);
    gd_redessine_toutes_fenetres();
    gd_select_fenetre_fiche();
    agt_allumefctm(nofo, 15);
    return 0;
}

int gd_echelle_gdao(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    gd_montre_petite_fenetre(0, 0);
    int r = 0, w = 0;
    bool choisie = false;
    for (;;) {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        double x = 0, y = 0;
        w = 0;
        r = entreed(58, 9, &mire, &w, &x, &y);
        if (r == RETOUR)
            continue;
        if (r != 0)
            break;
        if (w == istate[IS_FENETRE_FEUILLE])
            continue;
        const int e = gd_cherche_fen_bdd(w);
        if (e < 0) {
            dispe(6, 9, 0);
            continue;
        }
        int slot = -1, typ = 0;
        gd_lit_indfen_fgx_gdao(e, &slot);
        gd_lit_typ_fen_gdao(e, &typ);
        if (slot == -1 || typ == 10 || typ == 13) {
            dispe(23, 9, 0);
            continue;
        }
        gd_maj_combo_echelle(0);
        double ech = 0;
        // A window whose scale cannot be computed is proposed 1 / 1.
        if (!minmax2echelle(w, get_xut_min(w), get_xut_max(w), get_yut_min(w), get_yut_max(w), &ech))
            ech = 1;
        unsigned long num = 1, den = 1;
        decomp_nomi_denomi(ech, &num, &den);
        istate[IS_ECHELLE_FEUILLE_NUM] = num > 0 ? int(num) : 1;
        istate[IS_ECHELLE_FEUILLE_DEN] = den > 0 ? int(den) : 1;
        gd_affecte_echelle_libre(0);
        affiche_panel_ref(32);
        for (;;) {
            double v = 0;
            int nb = 0, f = 0;
            init_param_mire(&mire);
            r = entreedvn(813, 0, &mire, &f, &x, &y, &v, &nb);
            if (r != 0)
                break;
            if (recup_panel_validation() == 32) {
                choisie = true;
                break;
            }
        }
        supprime_panel_ref(32);
        break;
    }
    if (choisie) {
        double x1 = get_xut_min(w), x2 = get_xut_max(w), y1 = get_yut_min(w), y2 = get_yut_max(w);
        echelle2minmax(w, double(istate[IS_ECHELLE_FEUILLE_NUM]) / istate[IS_ECHELLE_FEUILLE_DEN], &x1, &x2, &y1, &y2);
        select_fenetre(w);
        setscale(x1, x2, y1, y2);
        memozoom(w);
        gd_set_flag_sauvegarde();
        gd_redessine_une_fenetre_bdd(w);
        sauve_page();
        r = nofo;
    }
    gd_select_fenetre_fiche();
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

int gd_aligne_gdao(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    gd_montre_petite_fenetre(0, 0);
    int etape = 1, r = 0, w1 = 0, w2 = 0;
    double p1[3] = {}, p2[3] = {};
    bool complet = false;
    while (!complet) {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        int w = 0;
        double x = 0, y = 0;
        r = entreed(etape == 1 ? 210 : 211, 9, &mire, &w, &x, &y);
        if (r == RETOUR) {
            etape = 1;
            continue;
        }
        if (r != 0)
            break;
        if (w == istate[IS_FENETRE_FEUILLE] || w <= 0 || (etape == 2 && w == w1))
            continue;
        double* p = etape == 1 ? p1 : p2;
        if (!attrape_point(w, x, y, p))
            continue;
        if (etape == 1) {
            w1 = w;
            etape = 2;
        } else {
            w2 = w;
            complet = true;
        }
    }
    if (complet) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        double s1x = 0, s1y = 0, s2x = 0, s2y = 0;
        select_fenetre(w1);
        usertosys(p1[0], p1[1], &s1x, &s1y);
        grx_recup_position_fenetre(get_nofen_systeme(w1), &x1, &y1);
        select_fenetre(w2);
        usertosys(p2[0], p2[1], &s2x, &s2y);
        grx_recup_position_fenetre(get_nofen_systeme(w2), &x2, &y2);
        s1x += x1, s1y += y1, s2x += x2, s2y += y2;
        if (nofo == 25163)
            s2y = s1y;
        else
            s2x = s1x;
        double ux = 0, uy = 0;
        systouser(s2x - x2, s2y - y2, &ux, &uy);
        decale_extent(w2, p2[0] - ux, p2[1] - uy);
        gd_set_flag_sauvegarde();
        gd_redessine_une_fenetre_bdd(w2);
        sauve_page();
        r = nofo;
    }
    gd_select_fenetre_fiche();
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

int gd_aligne_fenetre(int, int)
{
    if (istate[IS_ALIGNEMENT_FENETRE] == 1)
        return 25163;
    if (istate[IS_ALIGNEMENT_FENETRE] == 2)
        return 25164;
    return 0;
}

int gd_traite_resize_fen_gdao(int fen)
{
    if (!base_ouverte() || fen != istate[IS_FENETRE_FEUILLE])
        return 0;
    sauve_page();
    int x = 0, y = 0, w = 0, h = 0;
    const int sys = get_nofen_systeme(fen);
    grx_recup_position_fenetre(sys, &x, &y);
    grx_recup_taille_fenetre(sys, &w, &h);
    gd_format_papier_gdao(istate[IS_FENETRE_BASE_DOCUMENT] - 1, 0, x, x + w, y, y + h);
    gd_detruit_fen(1);
    return 0;
}

int gd_traite_deplace_fen_gdao(int fen)
{
    if (!base_ouverte() || fen != istate[IS_FENETRE_FEUILLE])
        return 0;
    sauve_page();
    gd_detruit_fen(0);
    return 0;
}

int gd_traite_devant_fen_gdao(int fen) { return gd_traite_deplace_fen_gdao(fen); }

int gd_traite_sursous_fen_gdao(int) { return 0; }
