// Pages of the sheet: created on demand, compacted, prepared for the view windows, and redrawn
// with each window's database or rendered image.
#include "gd_pages.h"

#include "gd_document.h"
#include "gd_fen29.h"
#include "gd_fenetres.h"
#include "gd_impression.h"
#include "gd_int.h"
#include "gd_listes.h"
#include "gd_structure.h"
#include "zvgda.h"

#include "agc_dia.h"
#include "ba_fen.h"
#include "ba_cal.h"
#include "ba_mem.h"
#include "ba_opt.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "ba_vue.h"
#include "ba_zom.h"
#include "bd_geo.h"
#include "fi_sel.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "io_fme.h"
#include "io_fmn.h"
#include "io_pan.h"
#include "x11_ini.h"
#include "x11_ope.h"
#include "zvlwk.h"

#include <cmath>
#include <cstdio>
#include <cstring>

int lwk_init_control_values(void);

namespace {

constexpr int PAGE_MAXI = 999;

bool base_ouverte() { return istate[IS_FENETRE_FEUILLE] > 0; }

// These two types can show a rendered image; the others are drawn from their database.
bool image(int typ_fen) { return typ_fen == 10 || typ_fen == 13; }

}  // namespace

// A result of 0 or more also serves as the sign that the sheet is already set up:
// gd_init_remplissage stops on it.
int gd_ind_bdd_vierge(void) { return gd_bdd_presente(0, GD_NOM_BDD_VIERGE); }

// Tells whether element e of the current database is a window that is present on screen. The
// caller must have made the sheet database current. For an element of another type the outputs are
// left as they were; for a window without a graphic index, no_fen is 0 and the result false.
bool gd_vue_presente(int e, int* no_fen, int* typ_fen, int* no_zone, int* ind_ref, int* ind_cre)
{
    if (!valid_elt(e) || l_type(e) != GD_TYPE_FEN_GDAO)
        return false;
    int ind_fen = -1;
    gd_recup_histo_fenetre_gdao(e, no_zone, typ_fen, ind_ref, ind_cre, &ind_fen);
    *no_fen = 0;
    if (ind_fen != -1)
        gd_trouve_nofen_fgx_gdao(ind_fen, no_fen);
    return ind_fen != -1 && gd_is_fenetre_presente(*no_fen) != 0;
}

// Can be called before any page operation: once the blank database exists, only the base window's
// plane is set again. The first time, the structures must be created before page 1 is prepared and
// drawn. The result is 0 in every case.
int gd_init_remplissage(void)
{
    gd_init_plan_fenetre_base();
    if (gd_ind_bdd_vierge() >= 0)
        return 0;
    gd_init_tab_ind_fen();
    gd_cree_fen_graphique();
    if (gd_cree_struct_fen() != 0 || gd_cree_struct_vocab() != 0)
        return 0;
    istate[IS_PAGE_DOCUMENT] = 1;
    reaffiche_un_item_panels(3, 40);
    gd_prepa_fenetre(1);
    gd_redessine_tout();
    return 0;
}

// Switches the page without drawing it; gd_modif_page and gd_gestion_page_gdao follow it with the
// redraw and the preview update.
int gd_change_page(int new_pg)
{
    // The attributes of the page being left are collected while IS_PAGE_DOCUMENT still names it.
    gd_recup_attrib_fenetre(istate[IS_PAGE_DOCUMENT]);
    const int derniere = gd_cherche_derniere_page();
    // Missing pages are added one by one from the blank database: with 3 as the last page and 5
    // asked for, k takes 3 and 4 and two pages are created.
    if (new_pg > istate[IS_PAGE_DOCUMENT] && new_pg > derniere)
        for (int k = derniere; k < new_pg; k++)
            gd_cree_page_supp(gd_ind_bdd_vierge());
    istate[IS_PAGE_DOCUMENT] = new_pg;
    reaffiche_un_item_panels(3, 40);
    gd_prepa_fenetre(new_pg);
    return 0;
}

int gd_modif_page(int new_pg)
{
    gd_init_remplissage();
    if (new_pg != istate[IS_PAGE_DOCUMENT]) {
        gd_change_page(new_pg);
        gd_redessine_tout();
        gd_change_page_apercu();
    }
    return 0;
}

int gd_prepa_fenetre(int page)
{
    gd_affecte_fenetre_remplie(page);
    // Framing changes the zooms, so the page's attributes are collected again, but only when at
    // least one window was framed.
    if (gd_cadrage_toutes_fenetres(0))
        gd_recup_attrib_fenetre(page);
    return 0;
}

// Returns 1 when at least one window was framed, otherwise 0.
int gd_cadrage_toutes_fenetres(int flag_force)
{
    int r = 0;
    passerelle_bdd(GD_BDD_FEUILLE);
    for (int e = 0; !fin_elt(e); e++) {
        int z = 0, t = 0, ref = 0, cre = 0, w = 0;
        if (!gd_vue_presente(e, &w, &t, &z, &ref, &cre))
            continue;
        const int c = gd_cadrage_une_fenetre(flag_force, t, w);
        r = c > r ? c : r;
        // Framing a window makes that window's database current, while the loop walks the sheet's
        // elements, so the sheet database must come back before the next index is tested.
        passerelle_bdd(GD_BDD_FEUILLE);
    }
    return r;
}

// With flag_force 1 the window is framed whatever its zoom; with 0 only when its four bounds are
// all within tolC of zero, which stands for a window not framed yet. Bounds 0, 100, 0, 50 are
// therefore kept with 0 and recalculated with 1. Any other flag does nothing. After framing,
// no_fen stays selected and active with its database current.
int gd_cadrage_une_fenetre(int flag_force, int, int no_fen)
{
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, e = 0;
    gd_lit_zoom_fenetre_gdao(no_fen, &x1, &x2, &y1, &y2, &e);
    const bool jamais = std::fabs(x1) < tolC && std::fabs(x2) < tolC && std::fabs(y1) < tolC && std::fabs(y2) < tolC;
    if (!(flag_force == 1 || (flag_force == 0 && jamais)))
        return 0;
    select_fenetre(no_fen);
    istate[IS_FENETRE_ACTIVE] = no_fen;
    passerelle_bdd(bd[no_fen]);
    // The state item counts databases from 1 while bd counts from 0, so database 0 is stored as 1.
    istate[IS_BDD_FENETRE] = bd[no_fen] + 1;
    reaffiche_panels_complets_occupations();
    maj_matrice_fen(no_fen);
    cadrage_fenetre(no_fen, &x1, &y1, &x2, &y2);
    return 1;
}

int gd_redessine_tout(void)
{
    gd_affecte_tous_vocabulaires();
    return gd_redessine_toutes_fenetres();
}

int gd_redessine_fenetre_base(void)
{
    if (!base_ouverte())
        return 0;
    passerelle_bdd(GD_BDD_FEUILLE);
    bd[istate[IS_FENETRE_FEUILLE]] = GD_BDD_FEUILLE;
    return gd_redessine_une_fenetre_bdd(istate[IS_FENETRE_FEUILLE]);
}

// The base window is drawn first, then the views that lie on it. The sheet database is selected
// again after each view because drawing one may change the current database.
int gd_redessine_toutes_fenetres(void)
{
    if (!base_ouverte())
        return 0;
    gd_redessine_fenetre_base();
    passerelle_bdd(GD_BDD_FEUILLE);
    for (int e = 0; !fin_elt(e); e++) {
        int z = 0, t = 0, ref = 0, cre = 0, w = 0;
        if (!gd_vue_presente(e, &w, &t, &z, &ref, &cre))
            continue;
        gd_trace_une_fenetre(z, t, ref, cre, w);
        passerelle_bdd(GD_BDD_FEUILLE);
    }
    return 0;
}

// Redraws one view found by its identity instead of its window number; an unknown or absent window
// is passed over and the result is still 0.
int gd_redessine_une_fenetre(int typ_fen, int no_zone, int ind_ref, int ind_cre)
{
    int ind_fen = -1, w = 0;
    gd_trouve_ind_fen_fgx(typ_fen, no_zone, ind_ref, ind_cre, &ind_fen);
    if (ind_fen == -1)
        return 0;
    gd_trouve_nofen_fgx_gdao(ind_fen, &w);
    if (gd_is_fenetre_presente(w))
        gd_trace_une_fenetre(no_zone, typ_fen, ind_ref, ind_cre, w);
    return 0;
}

int gd_place_image(int icadre, int W, int H, int* w, int* h, int* posx, int* posy)
{
    // Scaling applies only with icadre 1 and positive sizes, which also keeps the divisions away
    // from zero.
    if (icadre == 1 && *w > 0 && *h > 0) {
        // The smaller ratio wins, so the whole image fits and keeps its proportions. A 400 x 200
        // image in an 800 x 600 window has ratios 2 and 3: it becomes 800 x 400, placed at 0, 100.
        // An unscaled image larger than the window starts at 0 instead of a negative position.
        if (double(H) / *h < double(W) / *w) {
            *w = int(double(*w) * H / *h);
            *h = H;
        } else {
            *h = int(double(*h) * W / *w);
            *w = W;
        }
    }
    *posx = (W - *w) / 2 > 0 ? (W - *w) / 2 : 0;
    *posy = (H - *h) / 2 > 0 ? (H - *h) / 2 : 0;
    return 0;
}

// Shows the rendered image when the type allows one, the view has a named database other than the
// blank one, and the size of the image file can be read. If one of these fails, montre stays false
// and the view is drawn from its database.
int gd_trace_une_fenetre(int no_zone, int typ_fen, int ind_ref, int ind_cre, int no_fen)
{
    bool montre = false;
    if (image(typ_fen)) {
        int ind_bdd = -1;
        GD_SBDDGDAO m;
        gd_init_membre_liste_bdd(&m);
        if (gd_trouve_bdd2(typ_fen, istate[IS_PAGE_DOCUMENT], no_zone, ind_ref, ind_cre, &ind_bdd) == 0 && ind_bdd >= 0 &&
            gd_trouve_membre_liste_bdd(ind_bdd, &m) == 0 && m.nom_bdd.str && m.nom_bdd.str[0] &&
            strcmp(m.nom_bdd.str, GD_NOM_BDD_VIERGE) != 0) {
            int W = 0, H = 0, icadre = 0, w = 0, h = 0;
            grx_recup_taille_fenetre(get_nofen_systeme(no_fen), &W, &H);
            gd_get_att_ima_cadre(typ_fen, istate[IS_PAGE_DOCUMENT], no_zone, ind_ref, ind_cre, &icadre);
            char adrs[LONG_SSTATE] = "", fic[LONG_SSTATE] = "";
            gd_get_adrs_fic_rendu(m, adrs, fic);
            if (lwk_taille_fichier(adrs, fic, &w, &h) == 0) {
                // The size is first brought to the scale of the displayed sheet, and only then
                // fitted and centred in the window.
                gd_calc_taille_image_fct_ecran(&w, &h);
                int px = 0, py = 0;
                gd_place_image(icadre, W, H, &w, &h, &px, &py);
                select_fenetre(no_fen);
                // The image may leave margins, so the window is cleared before it is drawn.
                sysclearall_noir();
                gd_redessine_une_fenetre_lwk(no_fen, px, py, w, h, adrs, fic);
                montre = true;
            }
        }
    }
    if (!montre)
        gd_redessine_une_fenetre_bdd(no_fen);
    return 0;
}

int gd_redessine_une_fenetre_bdd(int fen)
{
    if (bstate[BS_COLONNE_BOITES]) {
        in_visugel(4, fen);
        in_visugei(5, fen);
        in_visudim(6, fen);
        in_visuclf(7, fen);
    }
    return gd_redess_une_fen_bdd(0, fen);
}

// Redraws with seven display switches off and grid kind 1, then restores them all. These are
// shared state, so a return added between the two loops would leave them changed. The size of memo
// and both loop limits must follow the number of entries in items.
int gd_redess_une_fen_bdd(int type, int fen)
{
    const int items[] = {1, 5, 18, 23, 25, 26, 29};
    int memo[7];
    for (int k = 0; k < 7; k++)
        memo[k] = bstate[items[k]], bstate[items[k]] = 0;
    const int memo9 = istate[IS_GENRE_GRILLE];
    istate[IS_GENRE_GRILLE] = 1;
    if (type == 1)
        plall_c(fen, 0);
    else if (type == 2)
        plall_color_c(fen, 0);
    else
        redessine_c(fen, 1);
    for (int k = 0; k < 7; k++)
        bstate[items[k]] = memo[k];
    istate[IS_GENRE_GRILLE] = memo9;
    return 0;
}

int gd_redessine_une_fenetre_lwk(int fen, int decalx, int decaly, int taillex, int tailley, char* adrs, char* fic)
{
    select_fenetre(fen);
    lwk_definition_palette(0);
    lwk_fenetre();
    // The defaults come first so that they do not overwrite the window, position and size set
    // next, which must be in place before the file is read.
    lwk_init_control_values();
    const int valeurs[][2] = {{0, fen}, {5, 0}, {6, decalx}, {7, decaly}, {4, 2}, {9, taillex}, {10, tailley}};
    for (const auto& v : valeurs)
        lwk_set_control_values(v[0], v[1]);
    lwk_lit_fichier(adrs, fic);
    lwk_libere_image();
    return 0;
}

// Scales the image by the ratio between the base window's size in pixels and the paper's size in
// screen pixels. With 4 pixels per millimetre, u = 1 and paper 297 wide, the paper takes 1188
// pixels; in a base window of 594 a width of 2000 becomes 1000. Height is treated separately, and
// without a base window the sizes stay unchanged.
int gd_calc_taille_image_fct_ecran(int* taimax, int* taimay)
{
    if (!base_ouverte())
        return 0;
    const int b = istate[IS_FENETRE_FEUILLE];
    const double cx = double(grx_recup_lar_ecran()) / grx_recup_lar_ecran_mm();
    const double cy = double(grx_recup_hau_ecran()) / grx_recup_hau_ecran_mm();
    const double u = gd_get_rstate9(b);
    const double lb = get_xfen_d(b) - get_xfen_g(b), hb = std::abs(get_yfen_h(b) - get_yfen_b(b));
    *taimax = int(*taimax * lb / ((rstate[RS_LARGEUR_PAPIER] / u) * cx));
    *taimay = int(*taimay * hb / ((rstate[RS_HAUTEUR_PAPIER] / u) * cy));
    return 0;
}

// Both buffers must hold LONG_SSTATE characters. With the link switch off and a name in
// sstate[87], that name is used with ind_rep as its extension, so 7 gives ".7", in the directory
// sstate[12]. Otherwise the member's own directory and name are copied, and a null one leaves an
// empty string.
int gd_get_adrs_fic_rendu(GD_SBDDGDAO membre, char* adrs, char* fic)
{
    adrs[0] = fic[0] = '\0';
    if (bstate[BS_LIEN_BASES_ANNEXES] == 0 && sstate[87][0] != '\0') {
        snprintf(adrs, LONG_SSTATE, "%s", sstate[12]);
        char ext[16];
        snprintf(ext, sizeof ext, "%d", membre.ind_rep);
        snprintf(fic, LONG_SSTATE, "%s", sstate[87]);
        nouvelle_extension(ext, fic);
        return 0;
    }
    if (membre.adrs.str)
        snprintf(adrs, LONG_SSTATE, "%s", membre.adrs.str);
    if (membre.nom_bdd.str)
        snprintf(fic, LONG_SSTATE, "%s", membre.nom_bdd.str);
    return 0;
}

int gd_set_flag_sauvegarde(void)
{
    // The flag changes before the window names are assigned again. ordfen is read from index 1 to
    // IS_NB_FENETRES.
    bstate[BS_PIECE_MODIFIEE] = 1;
    for (int k = 1; k <= istate[IS_NB_FENETRES]; k++)
        affecte_nom_fenetre(ordfen[k]);
    return 0;
}

int gd_unset_flag_sauvegarde(void)
{
    bstate[BS_PIECE_MODIFIEE] = 0;
    for (int k = 1; k <= istate[IS_NB_FENETRES]; k++)
        affecte_nom_fenetre(ordfen[k]);
    return 0;
}

int gd_compacte_nb_page(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    gd_init_remplissage();
    // The shown page's attributes are collected before the list is cleaned. The display then
    // returns to page 1, because the former number may no longer fit the compacted pages.
    gd_recup_attrib_fenetre(istate[IS_PAGE_DOCUMENT]);
    gd_nettoye_liste_zab(gd_ind_bdd_vierge());
    istate[IS_PAGE_DOCUMENT] = 1;
    reaffiche_un_item_panels(3, 40);
    gd_prepa_fenetre(1);
    gd_set_flag_sauvegarde();
    gd_redessine_tout();
    allumefctm(nofo, 15);
    return 0;
}

int gd_gestion_page_gdao(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    gd_init_remplissage();
    int page = istate[IS_PAGE_DOCUMENT], r = 0;
    switch (nofo) {
    case 25124: page = 1; break;
    case 25125: page = gd_cherche_derniere_page(); break;
    case 25126: page = istate[IS_PAGE_DOCUMENT] > 1 ? istate[IS_PAGE_DOCUMENT] - 1 : 1; break;
    // Going back stops at page 1, whereas going forward from the last page makes gd_change_page
    // create a new one.
    case 25127: page = istate[IS_PAGE_DOCUMENT] + 1; break;
    default: {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        int fen = 0, nb = 0;
        double x = 0, y = 0, v = 0;
        r = entreedvn(1, 9, &mire, &fen, &x, &y, &v, &nb);
        if (r == 0 && nb > 0) {
            // The value is truncated and limited while still a double, so a huge entry cannot
            // overflow the int: 3.7 gives 3, 0 gives 1 and 5000 gives 999.
            const double t = std::trunc(v);
            page = t < 1 ? 1 : t > PAGE_MAXI ? PAGE_MAXI : int(t);
        }
    }
    }
    if (r == 0 && page != istate[IS_PAGE_DOCUMENT] && page >= 1) {
        gd_change_page(page);
        gd_redessine_tout();
        gd_change_page_apercu();
    }
    allumefctm(nofo, 15);
    return r == ANNULE ? 0 : r;
}

int gd_page(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    affiche_panel_ref(190);
    allumefctm(nofo, 15);
    return 0;
}

int gd_choix_fenetre(int nofo, int fen)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    choix_fenetre(nofo, fen);
    // choix_fenetre may have changed the active window, so the current database and its panel item
    // are set from it afterwards.
    passerelle_bdd(bd[istate[IS_FENETRE_ACTIVE]]);
    istate[IS_BDD_FENETRE] = bd[istate[IS_FENETRE_ACTIVE]] + 1;
    reaffiche_panels_complets_occupations();
    allumefctm(nofo, 15);
    return 0;
}
