// The sheet document: its base window laid on the paper format in the free screen area, the paper
// border, the switch between the sheet and the modeller's working windows, and the sheet state
// panel chain.
#include "gd_document.h"

#include "gd_commande_fen.h"
#include "gd_fenetres.h"
#include "gd_int.h"
#include "gd_pages.h"
#include "gd_papier.h"
#include "gd_structure.h"
#include "zvgda.h"

#include "agc_dia.h"
#include "ba_clc.h"
#include "ba_dem.h"
#include "ba_fen.h"
#include "ba_mem.h"
#include "ba_par.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_trc.h"
#include "ba_vue.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "ge_ecr.h"
#include "gr_fen.h"
#include "gr_fen_trav.h"
#include "io_fer.h"
#include "io_pan.h"
#include "x11_fen.h"
#include "x11_ini.h"
#include "x11_ope.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Settings borrowed while a sheet is open. memo_memo is 1 as long as they hold a saved set, which
// keeps a second save from overwriting it with the sheet's own values.
int memo_bstate6 = 0, memo_bstate374 = 0, memo_bstate375 = 0, memo_istate12 = 0;
int memo_piece_en_cours = 0, memo_memo = 0;
// The piece's changed mark while a sheet holds `bstate` item 498 for itself.
int memo_bstate498 = 0;
// The save question on the piece was answered for the sheet about to replace its windows.
bool piece_repondue = false;

// The title of every window shows the mark again.
void montre_marque()
{
    for (int k = 1; k <= istate[IS_NB_FENETRES]; k++)
        affecte_nom_fenetre(ordfen[k]);
}

// Both 0 and -1 mean that there is no base window; a failed opening and a close set -1.
bool base_ouverte() { return istate[IS_FENETRE_FEUILLE] > 0; }

// Kinds of the panel item services: 2 bstate, 3 istate, 4 rstate.
void reaffiche(int famille, int item) { reaffiche_un_item_panels(famille, item); }

}  // namespace

// Takes the border off all four sides and the title bar off the top. With a border of 4 and a
// title of 20, a height range of 0 to 1000 becomes 4 to 976.
int gd_espace_fenetre_libre(int* xgauche, int* xdroit, int* ybas, int* yhaut)
{
    caracs_fenetrepleine(xgauche, xdroit, ybas, yhaut);
    const int bord = grx_get_tabord();
    *xgauche += bord;
    *xdroit -= bord;
    *ybas += bord;
    *yhaut -= bord + grx_get_tatitre();
    return 0;
}

// Fits a window and the paper to each other. With typ_format 1 the window is trimmed to the
// paper's proportions; otherwise it keeps its size and the drawing range is widened around the
// paper, which stays centred on the origin.
int gd_calcul_format_papier_gdao(int typ_format, int* xgauche, int* xdroit, int* ybas, int* yhaut, double* z_xmin,
                                 double* z_xmax, double* z_ymin, double* z_ymax)
{
    const double W = rstate[RS_LARGEUR_PAPIER], H = rstate[RS_HAUTEUR_PAPIER];
    *z_xmin = -W / 2, *z_xmax = W / 2, *z_ymin = -H / 2, *z_ymax = H / 2;
    const double w = std::abs(*xdroit - *xgauche), h = std::abs(*yhaut - *ybas);
    // An empty window or paper would divide by zero below: the range then stays that of the paper
    // and the window is left alone.
    if (w == 0 || h == 0 || H == 0 || W == 0)
        return 0;
    const double rw = h / w, rp = H / W;
    // The window is flatter than the paper, so the excess is in width. For a 297 by 210 paper in a
    // 1000 by 600 window, the ratios are 0.6 and 0.707: trimming takes 75 pixels off each side,
    // while widening brings the range from 148.5 to 175 on each side.
    if (rw < rp) {
        if (typ_format == 1) {
            const int d = int((w - h / rp) / 2);
            // A margin below 2 pixels is not worth a change of size.
            if (d >= 2)
                *xgauche += d, *xdroit -= d;
        } else {
            *z_xmin = -(H / rw) / 2;
            *z_xmax = (H / rw) / 2;
        }
    } else {
        // The window is taller than the paper: the same reasoning applied to the height.
        if (typ_format == 1) {
            const int d = int((h - rp * w) / 2);
            if (d >= 2)
                *ybas += d, *yhaut -= d;
        } else {
            *z_ymin = -(W * rw) / 2;
            *z_ymax = (W * rw) / 2;
        }
    }
    return 0;
}

// Opens the base window and stores its number. Returns 1 on failure, with the number set to -1 so
// that base_ouverte answers no.
int gd_fenetre_base_gdao(int xgauche, int xdroite, int ybas, int yhaut)
{
    const int n = gd_def_fenetre_gdao(0, xgauche, xdroite, ybas, yhaut);
    if (n <= 0) {
        istate[IS_FENETRE_FEUILLE] = -1;
        return 1;
    }
    istate[IS_FENETRE_FEUILLE] = n;
    // Closed from the window manager, the base window stays until the sheet, asked, closes.
    STRUCTURE_FENETRE* s = nullptr;
    grx_recup_structure_fenetre(get_nofen_systeme(n), &s);
    if (s)
        s->ferme_par_application = 1;
    return 0;
}

int gd_init_plan_fenetre_base(void)
{
    if (!base_ouverte())
        return 0;
    const int b = istate[IS_FENETRE_FEUILLE];
    np[b] = 1;
    cf0[b] = cf1[b] = 1.0;
    tp[b] = 10;
    maj_matrice_fen(b);
    return 0;
}

// Chooses which levels the base window shows for a kind of work. Level 0 is shown for each kind,
// and kinds not listed get levels 6, 9 and 3.
int gd_couche_version_gdao(int type)
{
    if (!base_ouverte())
        return 0;
    char* c = qk[istate[IS_FENETRE_FEUILLE]];  // the levels shown
    // The mask holds characters, not bits: it is first filled with '0', then the wanted levels are
    // set to '1', so nothing remains of the previous kind.
    memset(c, '0', LONG_MASQUE_STATE);
    c[0] = '1';
    auto montre = [c](std::initializer_list<int> niveaux) {
        for (int n : niveaux)
            c[n] = '1';
    };
    switch (type) {
    case 1: montre({1, 7, 3}); break;
    case 2: montre({2, 8, 3}); break;
    case 4: montre({4, 5, 3}); break;
    case 8: montre({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}); break;
    case 9: montre({7, 8, 5, 9}); break;
    default: montre({6, 9, 3}); break;
    }
    return 0;
}

// Makes the sheet current in all respects at once: database, plane, active window and selection.
// Anything drawn or written afterwards goes to the sheet.
int gd_select_fenetre_fiche(void)
{
    if (!base_ouverte())
        return 0;
    passerelle_bdd(GD_BDD_FEUILLE);
    bd[istate[IS_FENETRE_FEUILLE]] = GD_BDD_FEUILLE;
    // This state counts databases from 1, while passerelle_bdd counts from 0, hence the added 1.
    istate[IS_BDD_FENETRE] = GD_BDD_FEUILLE + 1;
    istate[IS_PLAN_ACTIF] = 1;
    istate[IS_FENETRE_ACTIVE] = istate[IS_FENETRE_FEUILLE];
    select_fenetre(istate[IS_FENETRE_FEUILLE]);
    reaffiche_panels_complets_occupations();
    return 0;
}

// Makes the first window in display order that is not a sheet window active, along with database
// 0. Returns 1, with nothing changed, when there is no such window.
int gd_select_fenetre_zorvanc(void)
{
    for (int k = 1; k <= istate[IS_NB_FENETRES]; k++) {
        const int w = ordfen[k];
        if (is_fenetre_gdao(w))
            continue;
        istate[IS_FENETRE_ACTIVE] = w;
        istate[IS_BDD_FENETRE] = 1;
        passerelle_bdd(0);
        return 0;
    }
    return 1;
}

// Draws the paper border as four segments. With flag 1 they are created; with another flag the
// existing ones are rewritten in place, or created if none are found.
int gd_cree_cadre_fenetre_gdao(int flag_creat)
{
    const double W = rstate[RS_LARGEUR_PAPIER], H = rstate[RS_HAUTEUR_PAPIER];
    passerelle_bdd(GD_BDD_FEUILLE);
    int premier = -1;
    if (flag_creat != 1) {
        // The old border is recognised as four consecutive elements of type 2, the first one valid
        // and numbered 4 to 29. The end test comes before the type is read, so the search does not
        // read past the last element.
        for (int e = 4; e <= 29 && premier < 0; e++) {
            bool suite = valid_elt(e) != 0;
            for (int k = 0; k < 4 && suite; k++)
                suite = !fin_elt(e + k) && l_type(e + k) == 2;
            if (suite)
                premier = e;
        }
    }
    const int trait = istate[IS_TRAIT];
    // The border has its own line style. The segments read it from the state, so the user's style
    // is set aside and put back after the loop.
    istate[IS_TRAIT] = 101;
    // Five points for four sides: the last repeats the first to close the rectangle.
    const double c[5][3] = {{-W / 2, -H / 2, 0}, {W / 2, -H / 2, 0}, {W / 2, H / 2, 0}, {-W / 2, H / 2, 0},
                            {-W / 2, -H / 2, 0}};
    int noelt = premier;
    for (int k = 0; k < 4; k++) {
        ecrit_segmentgeom_s(premier < 0 ? 1 : 0, 1400, istate[IS_TRAIT], istate[IS_COUCHE], 0, 0, istate[IS_COULEUR], 1, 0, MAXELT_gen,
                            MAXELT_gen, 0, 0, c[k], c[k + 1], &noelt);
        // When rewriting, the element number is moved on by hand from one side to the next.
        if (premier >= 0)
            noelt++;
    }
    istate[IS_TRAIT] = trait;
    // The elements from number 4 to the last are executed again, so that what depends on the
    // border follows the new paper size.
    const int r = reexec_elt_elt_exec(4, dernier_elt(), -1, -1, -1);
    if (r < 0)
        xerreur(r);
    else if (r > 0)
        dispe(r, 0, 0);
    return 0;
}

// Opens the sheet database once: a second call finds it open and leaves its content alone. A
// nonzero fcadre also draws the border, and is passed on as its flag.
int gd_ouverture_bdd_fiche(int fcadre)
{
    if (test_passerelle_bdd(GD_BDD_FEUILLE))
        return 0;
    ouvre_multi_bdd_annexe(GD_BDD_FEUILLE);
    istate[IS_PLAN_ACTIF] = 1;
    if (fcadre != 0)
        gd_cree_cadre_fenetre_gdao(fcadre);
    return 0;
}

// Opens the base window in the given rectangle, or resizes it when it is already open. flag_dim 1
// forces the resize and redraws the border, as needed when the paper itself has changed.
int gd_format_papier_gdao(int typ_format, int flag_dim, int xgauche, int xdroit, int ybas, int yhaut)
{
    // The rectangle as requested is kept, because the coordinates are altered below and a second
    // pass must start from the same place.
    const int demande[4] = {xgauche, xdroit, ybas, yhaut};
    const int w0 = xdroit - xgauche, h0 = yhaut - ybas;
    // The toggle-box column on the left may be wider than a scroll bar.
    const int marge = grx_recup_largeur_scrollbar(), colonne = largeur_colonne_boites();
    // The column and the scroll bars are taken off before the fit and given back after it, so the
    // paper's proportions apply to the drawing area and not to the whole window. With a column of
    // 40 and a trim of 50, a left edge at 0 goes to 40, then 90, then back to 50.
    if (bstate[BS_COLONNE_BOITES])
        xgauche += colonne;
    if (bstate[BS_BARRES_DEFILEMENT])
        xdroit -= marge, ybas += marge;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    gd_calcul_format_papier_gdao(typ_format, &xgauche, &xdroit, &ybas, &yhaut, &x1, &x2, &y1, &y2);
    if (bstate[BS_COLONNE_BOITES])
        xgauche -= colonne;
    if (bstate[BS_BARRES_DEFILEMENT])
        xdroit += marge, ybas -= marge;
    if (!base_ouverte()) {
        // A failed opening still returns 0: callers must test base_ouverte to know whether there
        // is a sheet.
        if (gd_fenetre_base_gdao(xgauche, xdroit, ybas, yhaut) != 0)
            return 0;
        const int b = istate[IS_FENETRE_FEUILLE];
        select_fenetre(b);
        // The scale applies to the selected window, so the selection comes first; it is then
        // recorded as the window's zoom.
        setscale(x1, x2, y1, y2);
        memozoom(b);
        gd_init_fenetre_gdao(b);
        ax[b] = 0;
        gd_init_plan_fenetre_base();
        nc[b] = istate[IS_COUCHE];
        memset(pv[b] + 1, '1', LONG_MASQUE_PLAN_STATE - 1);
        gd_couche_version_gdao(istate[IS_GENRE_TRAVAIL]);
        // The database is opened after the window, and the border is drawn with it on the first
        // opening.
        gd_ouverture_bdd_fiche(1);
        gd_select_fenetre_fiche();
        // The scroll bars' and the column's widths are known once the window has them: laid
        // again on the measured ones, the drawing area gets the paper's proportions.
        if ((bstate[BS_COLONNE_BOITES] || bstate[BS_BARRES_DEFILEMENT]) &&
            (grx_recup_largeur_scrollbar() != marge || largeur_colonne_boites() != colonne))
            gd_format_papier_gdao(typ_format, 0, demande[0], demande[1], demande[2], demande[3]);
        redessine_c(b, 0);
        return 0;
    }
    const int b = istate[IS_FENETRE_FEUILLE];
    const int w = xdroit - xgauche, h = yhaut - ybas;
    // Without flag_dim, the window is touched only when the fit gave a size other than the one
    // requested. This is also the way taken by the second pass above.
    if (flag_dim == 1 || w != w0 || h != h0) {
        grx_change_taille_fenetre(get_nofen_systeme(b), w, h);
        // The new size must be taken over before the scale is set, since the scale depends on it.
        remet_a_jour_taille_fenetre(b);
        select_fenetre(b);
        setscale(x1, x2, y1, y2);
        memozoom(b);
        gd_init_plan_fenetre_base();
        gd_select_fenetre_fiche();
    }
    if (flag_dim == 1) {
        // Flag 2 makes the existing border follow the new paper instead of adding another.
        gd_cree_cadre_fenetre_gdao(2);
        redessine_c(b, 0);
    }
    return 0;
}

int gd_def_fenetre_base_gdao(int typ_format, int flag_dim)
{
    int xg = 0, xd = 0, yb = 0, yh = 0;
    gd_espace_fenetre_libre(&xg, &xd, &yb, &yh);
    return gd_format_papier_gdao(typ_format, flag_dim, xg, xd, yb, yh);
}

// The panel choice counts from 1 and typ_format from 0: choice 2 gives format 1, the window
// trimmed to the paper. Without a base window nothing happens, so paper settings can be changed
// before a sheet is opened.
int gd_fenetre_base_maxi_normale(void)
{
    if (base_ouverte())
        gd_def_fenetre_base_gdao(istate[IS_FENETRE_BASE_DOCUMENT] - 1, 1);
    return 0;
}

int gd_memorise_bstate(void)
{
    // A set already saved is kept: saving again would record the sheet's settings as if they were
    // the piece's.
    if (memo_memo == 1)
        return 0;
    memo_bstate6 = bstate[BS_REEXEC_APRES_SAUVEGARDE];
    memo_bstate374 = bstate[BS_COLONNE_BOITES];
    memo_bstate375 = bstate[BS_BARRES_DEFILEMENT];
    memo_istate12 = istate[IS_PERIODE_SAUVEGARDE_AUTO];
    memo_bstate498 = bstate[BS_PIECE_MODIFIEE];
    memo_piece_en_cours = 0;
    memo_memo = 1;
    return 0;
}

int gd_restitue_bstate(void)
{
    // The piece's changed mark comes back as the sheet found it: only a save clears it.
    if (memo_memo == 1)
        bstate[BS_PIECE_MODIFIEE] = memo_bstate498;
    bstate[BS_REEXEC_APRES_SAUVEGARDE] = memo_bstate6;
    bstate[BS_COLONNE_BOITES] = memo_bstate374;
    bstate[BS_BARRES_DEFILEMENT] = memo_bstate375;
    istate[IS_PERIODE_SAUVEGARDE_AUTO] = memo_istate12;
    memo_piece_en_cours = 0;
    memo_memo = 0;
    return 0;
}

// Puts the display in the state a sheet works in: no column, no scroll bars, no periodic save. The
// former values must have been kept by gd_memorise_bstate beforehand, or they are lost.
int gd_set_etat_fenetre(void)
{
    bstate[BS_REEXEC_APRES_SAUVEGARDE] = 0;
    bstate[BS_COLONNE_BOITES] = bstate[BS_BARRES_DEFILEMENT] = 0;
    reaffiche(2, 374);
    reaffiche(2, 375);
    istate[IS_PERIODE_SAUVEGARDE_AUTO] = 0;
    reaffecte_attributs_fenetres_graphiques();
    return 0;
}

int gd_set_etat_vocab(void)
{
    istate[IS_CHAMP_VOCAB] = 1;
    return 0;
}

namespace {

// The scales of the piece's windows, in window order, kept while a sheet takes their place.
struct Echelle {
    double xmin, xmax, ymin, ymax;
};
// Filled from index 1, like the window order table, which leaves room for 16 windows.
Echelle echelles_piece[17];
int nb_echelles_piece = 0;

// The windows of the piece made again take back the scales they had, in window order.
void remet_echelles_piece()
{
    // The number of windows may differ from the number kept: only those present on both sides get
    // a scale back.
    const int n = std::min(nb_echelles_piece, istate[IS_NB_FENETRES]);
    for (int k = 1; k <= n; k++) {
        const Echelle& e = echelles_piece[k];
        select_fenetre(ordfen[k]);
        setscale(e.xmin, e.xmax, e.ymin, e.ymax);
    }
    // The scales serve once; the next sheet must record its own.
    nb_echelles_piece = 0;
}

}  // namespace

// Asks whether to save the piece, if it needs saving. Returns 0 when the command may go on and
// nonzero on cancel. A yes is remembered so that gd_supprime_fenetres_zorvan does not ask again.
int gd_question_piece(void)
{
    passerelle_bdd(0);
    // The question concerns the piece, so sheet mode is lowered while it is asked and then put
    // back as it was.
    const int mode = bstate[BS_MODE_FEUILLE];
    bstate[BS_MODE_FEUILLE] = 0;
    const int r = utilite_sauvegarde() ? monit_fin_fichier_en_cours() : 0;
    bstate[BS_MODE_FEUILLE] = mode;
    piece_repondue = r == 0;
    return r;
}

// Closes the piece's windows to make room for the sheet, after keeping their scales. Returns
// nonzero, with no window closed, when the user cancels.
int gd_supprime_fenetres_zorvan(void)
{
    // A sheet that takes the place of another finds the piece's windows closed and their scales
    // kept: nothing to ask about, nothing to close.
    if (istate[IS_NB_FENETRES] == 0) {
        piece_repondue = false;
        passerelle_bdd(0);
        // Remembers that the piece has content besides its views, so that closing the sheet brings
        // its windows back.
        if (existe_elts_autres_que_vue())
            memo_piece_en_cours = 1;
        return 0;
    }
    nb_echelles_piece = std::min(istate[IS_NB_FENETRES], 16);
    for (int k = 1; k <= nb_echelles_piece; k++) {
        const int f = ordfen[k];
        // The scales can only be read while the windows still exist, so this comes before the
        // closing loop.
        echelles_piece[k] = {get_xut_min(f), get_xut_max(f), get_yut_min(f), get_yut_max(f)};
    }
    passerelle_bdd(0);
    if (existe_elts_autres_que_vue())
        memo_piece_en_cours = 1;
    // Cancel keeps the windows and the piece: the command stops. Unsaved, the piece keeps its
    // mark for the sheet to give back.
    const bool repondue = piece_repondue;
    const int r = repondue ? 0 : gd_question_piece();
    // An answer is good for one closing only, whether or not it was used.
    piece_repondue = false;
    if (r != 0)
        return r;
    // A save answered here cleared the mark; one answered before was kept with the settings.
    if (memo_memo == 1 && !repondue)
        memo_bstate498 = bstate[BS_PIECE_MODIFIEE];
    // From last to first, so that closing a window cannot shift those still to be closed.
    for (int k = istate[IS_NB_FENETRES]; k >= 1; k--)
        kill_fenetre(0, ordfen[k]);
    return 0;
}

// Opens a sheet, or lays out the present one again when there is one. The save of settings, the
// closing of the piece's windows and the initial lists concern a new sheet only.
int gd_cree_fenetre_base_gdao(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    bstate[BS_MODE_FEUILLE] = 1;
    const bool existait = base_ouverte();
    if (!existait) {
        gd_maj_combo_fmt_papier(0);
        sstate[87][0] = '\0';
        // The settings are saved before the windows are closed: the save resets the note that a
        // piece is waiting, which the closing then sets.
        gd_memorise_bstate();
        if (bstate[BS_DOCUMENT_FERME_FENETRES] && gd_supprime_fenetres_zorvan() != 0) {
            // On cancel, the settings and the mode go back to what they were and no sheet is
            // opened.
            gd_restitue_bstate();
            bstate[BS_MODE_FEUILLE] = 0;
            agt_allumefctm(nofo, 15);
            return 0;
        }
        // A new sheet is unchanged; the piece's mark waits for the sheet to close.
        bstate[BS_PIECE_MODIFIEE] = 0;
    }
    gd_def_fenetre_base_gdao(istate[IS_FENETRE_BASE_DOCUMENT] - 1, 1);
    gd_set_etat_fenetre();
    // The lists are set up only once the base window has really opened, since a failed opening
    // leaves nothing for them to describe.
    if (!existait && base_ouverte()) {
        gd_init_liste_bdd();
        gd_init_liste_fen();
        gd_init_liste_voc();
        gd_set_etat_vocab();
    }
    // Without a base window, sheet mode must not stay on.
    if (!base_ouverte())
        bstate[BS_MODE_FEUILLE] = 0;
    agt_allumefctm(nofo, 15);
    return 0;
}

namespace {

// Closes the sheet after asking, when it changed, whether to save it, as a piece does; false
// when the user cancelled (the sheet stays).
bool ferme_feuille()
{
    if (base_ouverte()) {
        // The sheet is made current first, so that the save question is about it and not about the
        // piece.
        gd_select_fenetre_fiche();
        if (utilite_sauvegarde() && monit_fin_fichier_en_cours() != 0)
            return false;
    }
    // Also reached without a base window, to release a sheet database that might still be open.
    gd_undef_fenetre_base_gdao(1);
    return true;
}

}  // namespace

int gd_detruit_fenetre_base_gdao(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    // The answer is not needed: after a cancel the sheet simply stays.
    ferme_feuille();
    agt_allumefctm(nofo, 15);
    return 0;
}

int gd_nouvelle_fenetre_base_gdao(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    // The piece's windows, given back by the sheet that goes, were closed and asked about for it:
    // the new sheet closes them again without asking, so that no Cancel comes after the old sheet
    // has gone.
    const bool fenetres_fermees = base_ouverte() && bstate[BS_DOCUMENT_FERME_FENETRES];
    if (ferme_feuille()) {
        // Set after the old sheet has closed, because gd_undef_fenetre_base_gdao clears this mark.
        piece_repondue = fenetres_fermees;
        gd_cree_fenetre_base_gdao(25050, 0);
    }
    agt_allumefctm(nofo, 15);
    return 0;
}

// Takes the sheet down without asking: window, lists and database, then the borrowed settings.
// With flag_cree_fen 1 the piece's windows are also made again; with another value that is left to
// the caller.
int gd_undef_fenetre_base_gdao(int flag_cree_fen)
{
    piece_repondue = false;
    const int base = istate[IS_FENETRE_FEUILLE];
    const bool existait = base > 0;
    if (existait) {
        // The number is withdrawn before the window is destroyed, so that base_ouverte already
        // answers no during the destruction.
        istate[IS_FENETRE_FEUILLE] = -1;
        gd_kill_fenetre(base);
    }
    // Tested apart from the window, since one can exist without the other. The lists are released
    // before the database is closed.
    if (test_passerelle_bdd(GD_BDD_FEUILLE)) {
        gd_libere_bdd();
        gd_libere_fen();
        gd_libere_voc();
        ferme_multi_bdd_annexe(GD_BDD_FEUILLE);
    }
    if (existait) {
        passerelle_bdd(0);
        sstate[87][0] = '\0';
        istate[IS_REFERENCE_FENETRE_GDAO] = istate[IS_CHAMP_VOCAB] = 1;
        supprime_panel_ref(190);
        // Read now because the next call resets it to 0.
        const int piece = memo_piece_en_cours;
        gd_restitue_bstate();
        reaffecte_attributs_fenetres_graphiques();
        // State and tables go back to window 1, database 0 and plane 1 at scale 1, so that nothing
        // still points to the sheet.
        istate[IS_BDD_FENETRE] = istate[IS_PLAN_ACTIF] = istate[IS_FENETRE_ACTIVE] = 1;
        bd[1] = 0;
        ax[1] = np[1] = 1;
        cf0[1] = cf1[1] = 1.0;
        tp[1] = 10;
        maj_matrice_fen(1);
        if (flag_cree_fen == 1) {
            // Three cases: a piece was waiting and its windows are made again; other windows are
            // still there and the first is selected; or nothing is left and the program starts
            // from an empty state.
            if (piece == 1) {
                // The piece comes back in as many windows as the sheet closed; in the number of
                // the start when it closed none.
                const int n = nb_echelles_piece > 0 ? nb_echelles_piece : istate[IS_NB_FENETRES_DEMARRAGE];
                // At least one window is made, even if the number at start is 0.
                istate[IS_NB_FENETRES] = n > 1 ? n : 1;
                init_menu_fenetres();
                change_type_version();
                for (int k = 1; k <= istate[IS_NB_FENETRES]; k++)
                    gere_plan_fen(ordfen[k]);
                // The scales come after the windows and their planes have been set up, and before
                // the general redraw that shows them.
                remet_echelles_piece();
                select_fenetre(1);
                reaffiche_panels_complets_occupations();
                redessine_toutes_fenetres();
            } else if (istate[IS_NB_FENETRES] > 0) {
                select_fenetre(1);
                change_type_version();
                gere_plan_fen(1);
                reaffiche_panels_complets_occupations();
            } else {
                // Sheet mode is lowered before the reset, which must not run as if a sheet were
                // open.
                bstate[BS_MODE_FEUILLE] = 0;
                suppression_bdd_reinit_trace();
            }
        }
        montre_marque();
    }
    bstate[BS_MODE_FEUILLE] = 0;
    return 0;
}

int gd_set_glgi(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    // Changes the column for the open sheet only: gd_restitue_bstate gives back the former choice
    // when the sheet closes.
    bstate[BS_COLONNE_BOITES] = !bstate[BS_COLONNE_BOITES];
    reaffiche(2, 374);
    reaffecte_attributs_fenetres_graphiques();
    agt_allumefctm(nofo, 15);
    return 0;
}

int gd_conf_document(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    passerelle_bdd(GD_BDD_FEUILLE);
    gd_maj_combo_fmt_papier(0);
    agt_allumefctm(nofo, 15);
    return 0;
}

// Handles the document and paper items. Type 1 is for bstate, 2 for istate and 3 for rstate. An
// item that changes the paper or the layout lays out the base window again at once.
int gd_maj_state_init(int type, int ind, int ival, double rval, char*, int lect, int*)
{
    // Claimed without being stored, so that no later handler in the chain sees it.
    if (type == 1 && ind == 546)
        return 1;
    if (type == 1 && ind == 548) {
        bstate[BS_DOCUMENT_FERME_FENETRES] = ival;
        return 1;
    }
    if (type == 2 && ind == 42) {
        istate[IS_FENETRE_BASE_DOCUMENT] = ival;
        gd_fenetre_base_maxi_normale();
        return 1;
    }
    if (type == 2 && ind == 195) {
        istate[IS_CHOIX_FORMAT_PAPIER] = ival;
        // The dimensions must follow the new format before the window is laid out on them.
        gd_maj_dim_fmt_papier(lect);
        gd_fenetre_base_maxi_normale();
        return 1;
    }
    if (type == 2 && ind == 196) {
        istate[IS_ORIENTATION_PAPIER] = ival;
        const double a = rstate[RS_HAUTEUR_PAPIER], b = rstate[RS_LARGEUR_PAPIER];
        // The two sides are sorted instead of swapped, so choosing the same orientation twice
        // changes nothing. Sides of 210 and 297 with orientation 2 give a height of 210 and a
        // width of 297.
        const double petit = a < b ? a : b, grand = a < b ? b : a;
        if (ival == 2)
            rstate[RS_HAUTEUR_PAPIER] = petit, rstate[RS_LARGEUR_PAPIER] = grand;
        else
            rstate[RS_HAUTEUR_PAPIER] = grand, rstate[RS_LARGEUR_PAPIER] = petit;
        if (!lect) {
            reaffiche(4, 192);
            reaffiche(4, 193);
        }
        gd_fenetre_base_maxi_normale();
        return 1;
    }
    if (type == 2 && ind == 197) {
        // With lect set, the number received is dropped though the item is claimed: the current
        // base window stays the reference.
        if (!lect)
            istate[IS_FENETRE_FEUILLE] = ival;
        return 1;
    }
    if (type == 3 && (ind == 192 || ind == 193)) {
        // A size of zero or less is ignored, which keeps the proportions computed for the window
        // defined.
        if (rval > 0) {
            rstate[ind] = rval;
            gd_fenetre_base_maxi_normale();
        }
        return 1;
    }
    return 0;
}

int gd_maj_state_visual(int type, int ind, int ival, double, char*, int lect, int*)
{
    if (type == 1 && ind == 44) {
        bstate[BS_GD_OUVERTURE_FENETRE] = ival;
        return 1;
    }
    if (type != 2)
        return 0;
    switch (ind) {
    case 39:
    case 331:
        istate[ind] = ival;
        return 1;
    case 40:
        // The page changes only on a direct request, not when lect is set.
        if (!lect)
            gd_modif_page(ival);
        return 1;
    case 268:
    case 269:
        // Neither term of the scale may be zero or negative: the first would make an empty scale,
        // the second a division by zero.
        if (ival > 0) {
            istate[ind] = ival;
            // The fraction is reduced once its second term arrives, so the first is expected
            // before it. A 2 followed by 100 becomes 1 over 50, and both items are shown again.
            if (ind == 269) {
                unsigned long n = 0, d = 0;
                // The conversion to double matters: an integer division of 1 by 50 would give 0.
                decomp_nomi_denomi(double(istate[IS_ECHELLE_FEUILLE_NUM]) / istate[IS_ECHELLE_FEUILLE_DEN], &n, &d);
                if (n > 0 && d > 0)
                    istate[IS_ECHELLE_FEUILLE_NUM] = int(n), istate[IS_ECHELLE_FEUILLE_DEN] = int(d);
                if (!lect) {
                    reaffiche(3, 268);
                    reaffiche(3, 269);
                }
            }
        }
        return 1;
    case 270:
        istate[IS_CHOIX_ECHELLE_PAPIER] = ival;
        gd_maj_echelle(lect);
        return 1;
    case 334:
    case 350:
        istate[ind] = ival;
        if (!lect)
            gd_affiche_tous_vocabulaires();
        return 0;
    }
    return 0;
}

int maj_state_gdao(int type, int ind, int ival, double rval, char* sval, int lect, int* inter)
{
    using Gestion = int (*)(int, int, int, double, char*, int, int*);
    // The first handler to answer nonzero ends the search. The same number can serve several
    // handlers as long as the type differs: item 196 is the orientation for type 2 and a window
    // size for type 3.
    const Gestion chaine[] = {gd_maj_state_init, gd_maj_state_fenetre, gd_maj_state_vocab, gd_maj_state_remplir,
                              gd_maj_state_visual};
    for (Gestion g : chaine)
        if (g(type, ind, ival, rval, sval, lect, inter))
            return 1;
    return 0;
}
