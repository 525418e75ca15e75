// The blank database and the default window structure, the release of the sheet's databases and
// windows, scale arithmetic, and the filling of zones with their exchange with the open windows.
#include "gd_structure.h"

#include "gd_fen29.h"
#include "gd_fenetres.h"
#include "gd_int.h"

#include "ba_cal.h"
#include "ba_dem.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_txt.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "ge_pts.h"
#include "gr_fen.h"
#include "io_fic.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Blank database and default structure.

int gd_cree_texte_vierge(void)
{
    // The text goes into whichever database is current, so the caller switches to its target
    // first. Zeroing the record leaves the fields not set below at zero.
    TXT t;
    memset(&t, 0, sizeof t);
    t.type_texte = 26;
    t.typdef = 8000;
    t.nofo_exec = 492;
    t.trait = istate[IS_TRAIT];
    t.couleur = istate[IS_COULEUR];
    t.groupe = istate[IS_GROUPE];
    t.couche = istate[IS_COUCHE];
    t.niveau = 0;
    t.nplan = 1;
    snprintf(t.nom_font, sizeof t.nom_font, "%s", sstate[86]);
    t.nb_triplet = 1;
    init_triplet(&t.t0);
    t.t0.m0 = t.t0.m1 = 0;
    encode_modalt(0, 1, &t.balt);
    t.hautc = rstate[RS_HAUTEUR_TEXTE_COTE];
    t.ratiot = rstate[RS_RAPPORT_TEXTE_COTE];
    t.anglet = 45.0;
    t.mod_attache = 5;
    char texte[256] = "";
    litmess(207, 9, texte);
    // The record only points at the local buffer, so it must be written before this function
    // returns; the length counts the terminating zero.
    t.texte = texte;
    t.len_texte = static_cast<int>(strlen(texte)) + 1;
    int n = 0;
    if (ecrit_texte(1, &t, &n) == 0)
        exec_texte(480, n);
    return 0;
}

// Opens a free slot and puts the blank text in it. The result is 0 even without a free slot, so
// callers test *nolibre, negative in that case. On success the new database is left current.
int gd_bdd_annexe_vierge(int* nolibre)
{
    *nolibre = gd_recup_bdd_libre();
    if (*nolibre < 0)
        return 0;
    gd_affecte_maxi_bdd_libre(*nolibre, 20, -1, -1, -1);
    ouvre_multi_bdd_annexe(*nolibre);
    passerelle_bdd(*nolibre);
    gd_cree_texte_vierge();
    return 0;
}

// Lists a freshly opened database under the blank name. The index handed back is the list's
// (ind_rep), not the slot, which is kept in no_bdd. Returns 1 when no slot is free.
int gd_cree_bdd_vierge(int* ind_bdd)
{
    int slot = -1;
    gd_bdd_annexe_vierge(&slot);
    if (slot < 0)
        return 1;
    passerelle_bdd(GD_BDD_FEUILLE);
    GD_SBDDGDAO m;
    gd_init_membre_liste_bdd(&m);
    m.famille = 0;
    string_alloc(&m.nom_bdd, GD_NOM_BDD_VIERGE, -1);
    m.no_bdd = static_cast<int16_t>(slot);
    // Once appended, the name belongs to the list entry; it is released here only when the append
    // fails.
    if (gd_append_membre_liste_bdd(&m) != 0)
        string_desalloc(&m.nom_bdd);
    *ind_bdd = m.ind_rep;
    return 0;
}

// Gives each valid window element of the sheet a default structure on the blank database. That
// database comes first because its index goes into the structures; if it fails, none is made.
int gd_cree_struct_fen(void)
{
    int vierge = -1;
    if (int r = gd_cree_bdd_vierge(&vierge))
        return r;
    passerelle_bdd(GD_BDD_FEUILLE);
    for (int e = 0; !fin_elt(e); e++) {
        if (!valid_elt(e) || l_type(e) != GD_TYPE_FEN_GDAO)
            continue;
        int zone = 0, typ = 0, ref = 0, cre = 0, slot = -1;
        gd_recup_histo_fenetre_gdao(e, &zone, &typ, &ref, &cre, &slot);
        gd_cree_sfen_default(typ, zone, ref, cre, slot, vierge);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Release and lookup.

int gd_libere_bdd(void)
{
    // The slots to close are read from the list, so this pass must come before the list is freed.
    for (int i = 0;; i++) {
        GD_SBDDGDAO m;
        if (gd_get_membre_liste_bdd(i, &m) != 0)
            break;
        if (m.flag_gdao == 1 && test_passerelle_bdd(m.no_bdd))
            ferme_multi_bdd_annexe(m.no_bdd);
    }
    return gd_free_liste_bdd();
}

int gd_libere_fen(void)
{
    gd_detruit_fen_graphique();
    return gd_free_liste_fen();
}

// Goes from element to slot and from slot to window number until nofgx is met. The result is an
// element number, and the sheet's database stays current on return.
int gd_cherche_fen_bdd(int nofgx)
{
    passerelle_bdd(GD_BDD_FEUILLE);
    for (int e = 0; !fin_elt(e); e++) {
        if (!valid_elt(e) || l_type(e) != GD_TYPE_FEN_GDAO)
            continue;
        int slot = -1, no_fen = 0;
        gd_lit_indfen_fgx_gdao(e, &slot);
        if (slot == -1)
            return -1;
        gd_trouve_nofen_fgx_gdao(slot, &no_fen);
        if (no_fen == nofgx)
            return e;
    }
    return -1;
}

double gd_get_rstate9(int no_fen)
{
    // rstate is read for the current database, so the function switches to the window's database,
    // reads, and switches back to leave the caller's selection unchanged.
    const int avant = indice_passerelle_bdd();
    // The sheet window does not go through bd. A number outside the window table switches nothing
    // and gives the current database's coefficient.
    if (no_fen == istate[IS_FENETRE_FEUILLE])
        passerelle_bdd(GD_BDD_FEUILLE);
    else if (no_fen >= 0 && no_fen < NB_FENETRES_STATE)
        passerelle_bdd(bd[no_fen]);
    const double v = rstate[RS_COEF_UNITE];
    passerelle_bdd(avant);
    return v;
}

// ---------------------------------------------------------------------------------------------
// Scale arithmetic: the paper length P of one direction over the base window's pixels dB, the
// window's pixels dF, the user length dU, with the unit coefficients G (base) and H (window).

namespace {

struct Echelle {
    bool vertical;
    double P, dB, dF, G, H;
};

// Both scale functions start here, so one choice of direction serves the scale and its inverse. A
// window 100 wide and 200 high compares -200 with -100 and works vertically; a square one works
// horizontally.
Echelle echelle_fenetre(int no_fen)
{
    const int b = istate[IS_FENETRE_FEUILLE];
    Echelle e;
    // The kernel counts y upwards: a window taller than wide works vertically.
    e.vertical = (get_yfen_b(no_fen) - get_yfen_h(no_fen)) < (get_xfen_g(no_fen) - get_xfen_d(no_fen));
    if (e.vertical) {
        e.P = rstate[RS_HAUTEUR_PAPIER];
        e.dB = get_yfen_h(b) - get_yfen_b(b);
        e.dF = get_yfen_h(no_fen) - get_yfen_b(no_fen);
    } else {
        e.P = rstate[RS_LARGEUR_PAPIER];
        e.dB = get_xfen_d(b) - get_xfen_g(b);
        e.dF = get_xfen_d(no_fen) - get_xfen_g(no_fen);
    }
    e.G = gd_get_rstate9(b);
    e.H = gd_get_rstate9(no_fen);
    return e;
}

}  // namespace

// Returns 1 with *echelle set, or 0 with it untouched; in echelle2minmax 0 is success. With P 420,
// G and H 1, dF 500, dB 1000 and dU 2100, the scale is 420 * 500 / 1000 / 2100 = 0.1.
int minmax2echelle(int no_fen, double xmin, double xmax, double ymin, double ymax, double* echelle)
{
    const Echelle e = echelle_fenetre(no_fen);
    const double dU = e.vertical ? ymax - ymin : xmax - xmin;
    if (std::fabs(e.dB) < tolmC || e.H == 0 || std::fabs(dU / e.H) < tolmC || e.G == 0)
        return 0;
    *echelle = (e.P / e.G) * e.dF / e.dB / dU * e.H;
    return 1;
}

// No extent gives a scale of 0, nor a window without pixels or present extent in its direction.
int echelle2minmax(int no_fen, double echelle, double* xmin, double* xmax, double* ymin, double* ymax)
{
    const Echelle e = echelle_fenetre(no_fen);
    const double x1 = get_xut_min(no_fen), x2 = get_xut_max(no_fen);
    const double y1 = get_yut_min(no_fen), y2 = get_yut_max(no_fen);
    const double present = e.vertical ? y2 - y1 : x2 - x1;
    if (std::fabs(echelle) < tolmC || std::fabs(e.dB) < tolmC || std::fabs(present) < tolmC || e.G == 0)
        return 1;
    // The formula of minmax2echelle solved for the extent: with P 420, G and H 1, dF 500, dB 1000
    // and scale 0.1, L is 2100.
    const double L = (e.P / e.G) * e.dF / e.dB / echelle * e.H;
    if (e.vertical) {
        *ymin = (y1 + y2 - L) / 2;
        *ymax = (y1 + y2 + L) / 2;
        // The other direction is stretched by the same ratio about its own centre, so the
        // proportions of the view are kept. If y goes from 0..100 to 25..75, r is 0.5 and x 0..40
        // becomes 10..30.
        const double r = (*ymax - *ymin) / (y2 - y1), c = (x1 + x2) / 2;
        *xmin = (x1 - c) * r + c;
        *xmax = (x2 - c) * r + c;
    } else {
        *xmin = (x1 + x2 - L) / 2;
        *xmax = (x1 + x2 + L) / 2;
        const double r = (*xmax - *xmin) / (x2 - x1), c = (y1 + y2) / 2;
        *ymin = (y1 - c) * r + c;
        *ymax = (y2 - c) * r + c;
    }
    return 0;
}

int gd_affiche_liste(void)
{
    const long b = gd_taille_liste_bdd(), f = gd_taille_liste_fen();
    printf("******************************************\n");
    printf("1) Taille prise par la liste BDD = %ld\n", b);
    printf("2) Taille prise par la liste FEN = %ld\n", f);
    printf("                     Total 1 + 2 = %ld\n", b + f);
    printf("******************************************\n");
    gd_print_liste_bdd();
    gd_print_liste_fen();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Filling zones.

int gd_maj_une_fen(int ind_typ, int ind_bdd, int no_zab, GD_SZAB* mzab_def, int* nb_fen_modif)
{
    GD_FEN_TYP* t = gd_entree_liste_fen(ind_typ);
    if (!t)
        return 0;
    // The old zone is read before it is overwritten, because its database index is needed to
    // update the use count of the database the window leaves.
    GD_SZAB ancien;
    gd_get_membre_liste_zab(&t->fen_zab, no_zab, &ancien);
    gd_maj_nb_util(1, ancien.ind_bdd);
    GD_SZAB z = *mzab_def;
    z.ind_bdd = static_cast<int16_t>(ind_bdd);
    gd_put_membre_liste_zab(&t->fen_zab, no_zab, &z);
    gd_maj_nb_util(0, ind_bdd);
    (*nb_fen_modif)++;
    return 0;
}

// Fills one zone of a page, then repeats it in the type's other views with the same zone number
// and reference. Returns 1, with no window changed, when the zone has no position or its path
// cannot be set.
int gd_maj_liste_fen(int page, int type_fen, int no_zone, int ind_ref, int ind_cre, int ind_bdd, int no_plan,
                     int* nb_fen_modif)
{
    int ind_typ = 0, no_zab = 0;
    if (gd_position_zone_page(type_fen, page, no_zone, ind_ref, ind_cre, &ind_typ, &no_zab) != 0)
        return 1;
    GD_FEN_TYP* t = gd_entree_liste_fen(ind_typ);
    const int nb_fgx = t->fen_fgx.nb_fgx;
    // Zones are stored page after page, nb_fgx to a page. With 4 views, page 2 and no_zab 6, the
    // view is 6 - 4 * 1 = 2.
    const int no_fgx = no_zab - nb_fgx * (page - 1);
    GD_SZAB modele;
    if (gd_trouve_bdd(ind_typ, ind_bdd, &modele) != 0)
        gd_init_membre_liste_zab(&modele);
    gd_affecte_att_fct_fen(type_fen, &modele.att_fen);
    int tp_plan = 10;
    double c0 = 1, c1 = 1;
    gd_param_plan_gdao(no_plan, &tp_plan, &c0, &c1);
    gd_maj_plan_att_fen(&modele.att_fen, no_plan, tp_plan, c0, c1);
    int niveau = 10;
    // Type 3 windows get one level per zone and page. With a largest zone of 4, page 1 uses 11 to
    // 15 for zones 0 to 4 and page 2 uses 16 to 20, so the pages do not overlap.
    if (type_fen == 3) {
        int max_zone = 0;
        gd_trouve_max_zone(ind_typ, &max_zone);
        niveau = 10 + no_zone + (page - 1) * (max_zone + 1) + 1;
    }
    // A path past 254 has no bit: the window is not filled rather than shown on no path.
    if (gd_maj_trajet_att_fen(&modele.att_fen, niveau) != 0)
        return 1;
    gd_maj_une_fen(ind_typ, ind_bdd, no_zab, &modele, nb_fen_modif);
    // The model is read back from the list so that the repeated views receive the zone as stored.
    gd_get_membre_liste_zab(&t->fen_zab, no_zab, &modele);
    int k = 0;
    for (const GD_SFGX* v = t->fen_fgx.fgx; v; v = v->suiv, k++)
        if (k != no_fgx && v->no_zone == no_zone && v->ind_ref == ind_ref)
            gd_maj_une_fen(ind_typ, ind_bdd, nb_fgx * (page - 1) + k, &modele, nb_fen_modif);
    return 0;
}

namespace {

// The slot a zone's database is shown from; a database missing from the list shows the blank
// database, and without one the window keeps its slot (-1 then).
int slot_zone(const GD_SZAB& z)
{
    GD_SBDDGDAO m;
    int no = gd_trouve_membre_liste_bdd(z.ind_bdd, &m);
    if (no < 0) {
        const int vierge = gd_bdd_presente(0, GD_NOM_BDD_VIERGE);
        if (vierge >= 0)
            no = gd_trouve_membre_liste_bdd(vierge, &m);
    }
    return no;
}

// Every view of every type with its zone on that page; visite(window, zone) for each view whose
// graphic window exists. 1 when a type has fewer pages (the later types are left alone).
template <class F>
int parcours_page(int page, F visite)
{
    for (int i = 0; i < gd_nb_liste_fen_type(); i++) {
        GD_FEN_TYP* t = gd_entree_liste_fen(i);
        if (gd_pages_type(*t) < page || page < 1)
            return 1;
        // j must advance with every view, even a skipped one, since it is the view's rank in the
        // page.
        int j = 0;
        for (const GD_SFGX* v = t->fen_fgx.fgx; v; v = v->suiv, j++) {
            GD_SZAB* z = gd_zone_page(i, page, j);
            if (!z || v->ind_fen == -1)
                continue;
            int no_fen = 0;
            gd_trouve_nofen_fgx_gdao(v->ind_fen, &no_fen);
            if (no_fen > 0 && no_fen < NB_FENETRES_STATE && gd_is_fenetre_presente(no_fen))
                visite(no_fen, *z);
        }
    }
    return 0;
}

}  // namespace

int gd_put_attrib_fenetre(int page)
{
    return parcours_page(page, [](int w, GD_SZAB& z) {
        // The window is set from a copy, so the stored zone's attributes are not the ones handed
        // over.
        GD_SZAB copie = z;
        gd_att_fgx_copie_fen(w, &copie.att_fen);
        const int slot = slot_zone(z);
        if (slot >= 0)
            bd[w] = slot;
    });
}

int gd_get_attrib_fenetre(int page)
{
    return parcours_page(page, [](int w, GD_SZAB& z) { gd_fen_copie_att_fgx(w, &z.att_fen); });
}

int gd_affecte_fenetre_remplie(int page)
{
    gd_put_attrib_fenetre(page);
    return 0;
}

int gd_recup_attrib_fenetre(int page)
{
    // The page must be read back from its windows first, as the next call spreads those stored
    // zones to other pages.
    gd_get_attrib_fenetre(page);
    gd_copie_attrib_fenetre_piece(page);
    return 0;
}

// For type 2 windows, carries each zone of the page to the same view of the other pages, provided
// both show the same database.
int gd_copie_attrib_fenetre_piece(int page)
{
    const int i = gd_fen_presente(2);
    if (i < 0)
        return 0;
    const GD_FEN_TYP* t = gd_entree_liste_fen(i);
    const int pages = gd_pages_type(*t);
    for (int p = 1; p <= pages; p++) {
        if (p == page)
            continue;
        for (int j = 0; j < t->fen_fgx.nb_fgx; j++) {
            GD_SZAB* zp = gd_zone_page(i, page, j);
            GD_SZAB* zi = gd_zone_page(i, p, j);
            if (zp && zi && zi->ind_bdd == zp->ind_bdd) {
                // The whole record is copied, list link included, so the destination's own link is
                // saved and put back; otherwise the zone list would jump between pages.
                GD_SZAB* suiv = zi->suiv;
                *zi = *zp;
                zi->suiv = suiv;
            }
        }
    }
    return 0;
}

int gd_maj_att_ima_cadre(int typ_fen, int ope, int page, int no_zone, int ind_ref, int ind_cre, int* ima_cadre)
{
    int ind_typ = 0, no_zab = 0;
    if (gd_position_zone_page(typ_fen, page, no_zone, ind_ref, ind_cre, &ind_typ, &no_zab) != 0)
        return 1;
    GD_FEN_TYP* t = gd_entree_liste_fen(ind_typ);
    GD_SZAB z;
    gd_get_membre_liste_zab(&t->fen_zab, no_zab, &z);
    if (ope == 1) {
        gd_maj_ima_att_fen(&z.att_fen, *ima_cadre);
        gd_put_membre_liste_zab(&t->fen_zab, no_zab, &z);
    } else {
        *ima_cadre = z.att_fen.ima_cadre;
    }
    return 0;
}

int gd_put_att_ima_cadre(int typ_fen, int page, int no_zone, int ind_ref, int ind_cre, int ima_cadre)
{
    return gd_maj_att_ima_cadre(typ_fen, 1, page, no_zone, ind_ref, ind_cre, &ima_cadre);
}

int gd_get_att_ima_cadre(int typ_fen, int page, int no_zone, int ind_ref, int ind_cre, int* ima_cadre)
{
    *ima_cadre = 0;
    return gd_maj_att_ima_cadre(typ_fen, 0, page, no_zone, ind_ref, ind_cre, ima_cadre);
}
