// Filling and clearing: one window, the document, a catalogue over pages, one vocabulary field
// or the page's user fields; the two menus, the window and field picks, the file prompts, the
// fill dispatch by window kind and the release of databases no window uses.
#include "gd_remplir.h"

#include "gd_charge.h"
#include "gd_document.h"
#include "gd_fenetres.h"
#include "gd_entree.h"
#include "gd_fen29.h"
#include "gd_int.h"
#include "gd_pages.h"
#include "gd_vocab.h"
#include "gd_vues.h"
#include "zvgda.h"

#include "agc_dia.h"
#include "ba_dem.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_vue.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "fi_abs.h"
#include "fi_sel.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gr_sym.h"
#include "io_fer.h"
#include "io_pan.h"
#include "x11_ini.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Carries out the commands that tie databases to the windows of the sheet. Most fill commands
// follow one path: a window is picked or found, a file is chosen, gd_charge_bdd turns it into an
// index in the database list, and gd_remp_fen gives that database to the window before the page is
// prepared and redrawn. Clearing a window takes the same path with the blank database in place of
// a file. The steps share the current database, the document page in istate and the use counts of
// the list, so the page must be set before a fill and databases are released only after it.
constexpr int PANEL_REMPLIR = 289, PANEL_RAZ = 290;
// The prompt while a panel waits: "Fill in the panel and validate it".
constexpr int INVITE_PANNEAU = 813;

// Steps 1 to 3 of the fill commands; false when the windows were all open already.
bool debut_commande(int nofo, bool retrace)
{
    // The commands that start here light their function with 2 and set it to 15 on their way out,
    // also after a cancel.
    agt_allumefctm(nofo, 2);
    // Read before the next call, so that the answer tells the state on entry and not the one that
    // call leaves.
    const bool ouvertes = gd_is_petite_fenetre_ok() != 0;
    gd_montre_petite_fenetre(0, 0);
    if (retrace && !ouvertes && indice_panel_ref(PANEL_REMPLIR) >= 0)
        retrace_panel_ref(PANEL_REMPLIR);
    return ouvertes;
}

// Identity of one window of the sheet. elt is its element number in the sheet database; -1 in elt
// or ind_fen means none is known yet.
struct Fenetre {
    int elt = -1, zone = 0, typ = 0, ref = 0, cre = 0, ind_fen = -1;
};

// Reads the identity from the element's own record, so the sheet database must be the one in which
// elt was found.
void identite(int elt, Fenetre* f)
{
    f->elt = elt;
    gd_recup_histo_fenetre_gdao(elt, &f->zone, &f->typ, &f->ref, &f->cre, &f->ind_fen);
}

// The base window and the changed window, or every window.
void redessine(int nb_fen_modif, const Fenetre& f)
{
    // A count of 0 or 1 means that f alone needs redrawing beside the base window; from 2 on the
    // other windows touched are not known here, so all are redrawn.
    if (nb_fen_modif < 2) {
        gd_redessine_fenetre_base();
        gd_redessine_une_fenetre(f.typ, f.zone, f.ref, f.cre);
    } else
        gd_redessine_toutes_fenetres();
}

void apres_remplissage(int nb_fen_modif, const Fenetre& f)
{
    // The order matters: the page is prepared and the fields get their values first, and the
    // redraw comes last so that it shows them.
    gd_set_flag_sauvegarde();
    gd_prepa_fenetre(istate[IS_PAGE_DOCUMENT]);
    gd_affecte_tous_vocabulaires();
    redessine(nb_fen_modif, f);
}

}  // namespace

// The test is on the blank database's presence in the list, not on the windows themselves. Zone
// repetition relies on it to refuse a sheet already in use.
int gd_is_fiche_remplie(void) { return gd_bdd_presente(0, GD_NOM_BDD_VIERGE) >= 0 ? 1 : 0; }

// Turns a window kind into the database kind used for the file prompt and the load. Kinds 1 to 13
// stay as they are, 14 to 18 share 14, and the rest fall back to 7: 16 gives 14, 19 gives 7.
int gd_conv_typ_fen(int typ_fen)
{
    switch (typ_fen) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
    case 10: case 11: case 12: case 13: return typ_fen;
    case 14: case 15: case 16: case 17: case 18: return 14;
    default: return 7;
    }
}

// Chooses the prompt, the extension and the start address for a database kind. *adr points into
// sstate itself, so a caller must copy it before changing it. On ANNULE *adr is left unset. ext
// needs room for three letters and the final zero.
int gd_prepa_select_fichier(int typ_bdd, int* typ_saisie, char* ext, char** adr)
{
    *typ_saisie = 0;
    ext[0] = 0;
    // Kinds 1, 4, 5 and 14 keep this start address; the other accepted kinds replace it below.
    int item = 4;
    switch (typ_bdd) {
    // A typ_saisie of 1 sends the callers to the gd_saisie_outil prompts instead of the plain file
    // selector.
    case 1: case 5: *typ_saisie = 1; break;
    case 4: case 14: break;
    case 10: item = 83; break;
    case 11: item = 61, strcpy(ext, "SYM"); break;
    case 12: item = 62, strcpy(ext, "HUI"); break;
    case 13: item = 21, *typ_saisie = 1; break;
    case 3: case 6: case 8: return ANNULE;
    default: item = 2, strcpy(ext, "PCE"); break;
    }
    *adr = sstate[item];
    return 0;
}

int gd_saisie_fic(int* typ_fic, char* adrs, char* ext, char* nom)
{
    int err = 0;
    *typ_fic = 0;
    // Only an answer of 1 counts as a chosen file; any other becomes ANNULE.
    return select_un_fic(0, sstate[21], adrs, ext, nom, &err) == 1 ? 0 : ANNULE;
}

// Multiple choice of files. The result stays in sfic, which the caller initialises before the call
// and releases afterwards, while the default and the filter live only for this call. adrs must
// hold LONG_SSTATE characters, because the chosen address is written back into it.
int gd_saisie_fic_mult(int* typ_fic, char* adrs, char* ext, STRUCT_FICHIER* sfic)
{
    *typ_fic = 0;
    STRUCT_FICHIER defaut;
    STRUCT_SFILTRE filtre;
    init_sfichier(&defaut);
    init_sfiltre(&filtre);
    string_alloc(&defaut.adrs, adrs, -1);
    // With an empty extension no filter is added.
    if (ext[0])
        ajout_sfiltre(ext, &filtre);
    int err = 0;
    select_multiple_fic(0, 1, sstate[21], defaut, filtre, sfic, &err);
    desalloc_sfichier(&defaut);
    desalloc_sfiltre(&filtre);
    // Leaving the selector without a file is treated as a cancel, and adrs then keeps its value.
    if (sfic->nb_fics < 1)
        return ANNULE;
    if (sfic->adrs.str)
        snprintf(adrs, LONG_SSTATE, "%s", sfic->adrs.str);
    return 0;
}

// Asks for one file in the way the database kind requires. A kind that takes no file returns
// ANNULE before any prompt, with an empty name and adrs untouched.
int gd_saisie_fichier(int typ_bdd, int* typ_fic, char* adrs, char* nom_fic)
{
    nom_fic[0] = 0;
    *typ_fic = 0;
    int typ_saisie = 0;
    char ext[8];
    char* adr = nullptr;
    if (gd_prepa_select_fichier(typ_bdd, &typ_saisie, ext, &adr) != 0)
        return ANNULE;
    annule_param_mire();
    char dir[LONG_SSTATE];
    // The prompt works on a copy, since adr points to the shared start address and the prompt
    // writes its answer into the buffer it is given.
    snprintf(dir, sizeof dir, "%s", adr);
    const int r = typ_saisie == 0 ? gd_saisie_fic(typ_fic, dir, ext, nom_fic)
                                  : gd_saisie_outil(typ_fic, dir, ext, nom_fic);
    // Written back whatever the answer, so after a cancel in the prompt adrs may hold another
    // address than before; callers must look at the result first.
    snprintf(adrs, LONG_SSTATE, "%s", dir);
    return r;
}

// Same path as gd_saisie_fichier, but the names come back in sfic, which remains the caller's to
// release.
int gd_saisie_fichier_multiples(int typ_bdd, int* typ_fic, char* adrs, STRUCT_FICHIER* sfic)
{
    *typ_fic = 0;
    int typ_saisie = 0;
    char ext[8];
    char* adr = nullptr;
    if (gd_prepa_select_fichier(typ_bdd, &typ_saisie, ext, &adr) != 0)
        return ANNULE;
    annule_param_mire();
    char dir[LONG_SSTATE];
    snprintf(dir, sizeof dir, "%s", adr);
    const int r = typ_saisie == 0 ? gd_saisie_fic_mult(typ_fic, dir, ext, sfic)
                                  : gd_saisie_outil_mult(typ_fic, dir, ext, sfic);
    snprintf(adrs, LONG_SSTATE, "%s", dir);
    return r;
}

// Asks until a window that has an element in the sheet is picked. *fen receives the window number
// and *fen_bdd its element; both are left alone when the input ends with another answer, which is
// returned as it is.
int gd_saisie_fenetre(int* fen, int* fen_bdd)
{
    for (;;) {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        double x = 0, y = 0;
        int w = 0;
        const int r = entreed(223, 0, &mire, &w, &x, &y);
        // RETOUR has no earlier step to go back to here, so the question is simply asked again.
        if (r == RETOUR)
            continue;
        if (r != 0)
            return r;
        const int e = gd_cherche_fen_bdd(w);
        if (e >= 0) {
            *fen = w;
            *fen_bdd = e;
            return 0;
        }
    }
}

// Asks until a usable field is picked in the sheet window. *ind_voc and *type_voc are set only
// when 0 is returned.
int gd_saisie_vocab(int* ind_voc, int* type_voc)
{
    for (;;) {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        double x = 0, y = 0;
        int w = 0;
        const int r = entreed(2, 9, &mire, &w, &x, &y);
        if (r == RETOUR)
            continue;
        if (r != 0)
            return r;
        if (w != istate[IS_FENETRE_FEUILLE])
            continue;
        int type = 0, elt = -1, ext = 0;
        // The search runs on the current database, so the sheet must be made current first. It is
        // still current on return.
        passerelle_bdd(GD_BDD_FEUILLE);
        if (!search_3d_c(0, x, y, 35, 4, w, &type, &elt, &ext) || elt < 0)
            continue;
        int t = 0;
        gd_verifie_vocab_reponse(&elt, &t);
        // The check can refuse the element by setting it to -1; message 30 is then shown and
        // another pick is awaited.
        if (elt == -1) {
            dispe(30, 9, 0);
            continue;
        }
        *ind_voc = elt;
        *type_voc = t;
        return 0;
    }
}

// Looks for the first window element with this zone, kind and reference; page and creation index
// are not compared. Returns 0 when found and 1 otherwise, with *ind_bdd at 0, a value
// gd_trace_cadre_fenetre takes as no window. The caller's current database is put back.
int gd_cherche_fenetre(int no_zone, int typ_fen, int ind_ref, int* ind_bdd)
{
    const int avant = indice_passerelle_bdd();
    passerelle_bdd(GD_BDD_FEUILLE);
    *ind_bdd = 0;
    int r = 1;
    for (int e = 0; !fin_elt(e) && r; e++) {
        if (!valid_elt(e) || l_type(e) != GD_TYPE_FEN_GDAO)
            continue;
        Fenetre f;
        identite(e, &f);
        if (f.zone == no_zone && f.typ == typ_fen && f.ref == ind_ref)
            *ind_bdd = e, r = 0;
    }
    passerelle_bdd(avant);
    return r;
}

// Places a mark beside a window of the sheet. c holds three points of three coordinates, so c[0],
// c[3] and c[6] are x values and c[1], c[4] and c[7] are y values.
int gd_indique_elt_gdao(double* c)
{
    const int b = istate[IS_FENETRE_FEUILLE];
    if (b <= 0)
        return 0;
    const double xmin = get_xut_min(b), xmax = get_xut_max(b);
    // The gap is a fiftieth of the visible width: limits 0 and 500 give 10.
    const double w = (xmax - xmin) / 50;
    double x = 0, y = 0;
    int sens = 1;
    // The mark goes on the side with more room. With limits 0 and 500, c[0] = 100, c[3] = 80 and
    // c[6] = 160 give x = 160 + 10 = 170. With c[0] = 400, c[3] = 380 and c[6] = 460, x = 400 - 80
    // - 10 = 310 and the direction is reversed.
    if ((xmin + xmax) / 2 > c[0]) {
        x = std::max(c[6], c[3]) + w;
        y = (c[4] + c[7]) / 2;
    } else {
        x = c[6] > c[3] ? c[0] - (c[6] - c[3]) - w : c[0] - w;
        y = c[1] + std::fabs(c[4] - c[7]) / 2;
        sens = -1;
    }
    select_fenetre(b);
    sysattribut_tracer(2048, recup_couleur_mire(), 0, 1, 0);
    xretour(x, y, sens);
    return 0;
}

// Marks the window being worked on: the callers pass 0 before a file prompt and 1 once it is over.
// An itab that is not a window element is ignored, so the 0 of a failed gd_cherche_fenetre can be
// passed as it is.
int gd_trace_cadre_fenetre(int itab, int flag)
{
    const int avant = indice_passerelle_bdd();
    passerelle_bdd(GD_BDD_FEUILLE);
    if (itab <= 0 || fin_elt(itab) || l_type(itab) != GD_TYPE_FEN_GDAO) {
        passerelle_bdd(avant);
        return 0;
    }
    // The trace mode is shared by all drawing, so it is changed for this one element and put back
    // at once.
    const int mode = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = flag == 0 ? 16 : -16;
    pleltgeo_c(istate[IS_FENETRE_FEUILLE], itab, 0, 0);
    istate[IS_MODE_TRACE] = mode;
    int slot = -1, w = 0;
    gd_lit_indfen_fgx_gdao(itab, &slot);
    // The graphic window is filled only if the element has a slot, the slot leads to a window
    // number and that window is present.
    if (slot != -1 && gd_trouve_nofen_fgx_gdao(slot, &w) == 0 && w > 0 && gd_is_fenetre_presente(w)) {
        select_fenetre(w);
        sysattribut_tracer(0, recup_couleur_mire(), 0, 1, 0);
        sysfill(get_xfen_g(w), get_yfen_b(w), get_xfen_d(w), get_yfen_h(w));
        sysattribut_tracer(0, istate[IS_COULEUR], 0, 1, 0);
    }
    double c[9] = {};
    // Three points are asked for, which is what c has room for and what gd_indique_elt_gdao reads.
    int32_t nb = 3;
    l_tabfca(3, &nb, c, itab);
    gd_indique_elt_gdao(c);
    passerelle_bdd(avant);
    return 0;
}

// Removes from the list the databases that no window uses any more and closes their slots. Without
// a blank database nothing is done. With a flag other than 1, the blank database and the members
// whose ind_rep refers to it are kept.
int gd_maj_bdd_et_detruit_bdd(int flag_bdd_vierge)
{
    const int vierge = gd_bdd_presente(0, GD_NOM_BDD_VIERGE);
    if (vierge < 0)
        return 0;
    GD_SBDDGDAO v;
    gd_trouve_membre_liste_bdd(vierge, &v);
    // Kept apart before the loop, because the blank member itself may be deleted during it.
    const int slot_vierge = v.no_bdd;
    for (int i = 0;;) {
        GD_SBDDGDAO m;
        if (gd_get_membre_liste_bdd(i, &m) != 0)
            break;
        // A member goes only if it was opened for this module, its use count is 0, and it does not
        // depend on the blank database unless that one goes too.
        const bool part = m.flag_gdao == 1 && m.nb_util == 0 && (m.ind_rep != vierge || flag_bdd_vierge == 1);
        if (!part) {
            i++;
            continue;
        }
        // After a deletion i does not advance, since the next member is then found at the same
        // index.
        const int slot = m.no_bdd;
        gd_delete_membre_liste_bdd(i);
        // The sheet's own database is never closed here, whatever the list says, and the blank one
        // only on request.
        if (slot > 0 && test_passerelle_bdd(slot) && (slot != slot_vierge || flag_bdd_vierge == 1) &&
            slot != GD_BDD_FEUILLE)
            ferme_multi_bdd_annexe(slot);
    }
    return 0;
}

// Gives database ind_bdd to one window. Kind 1, and kind 2 when a technical window is present, go
// through fillers of their own; the others go straight to gd_maj_liste_fen. *nb_fen_modif is
// raised when more windows are touched and is never reset here, so callers start it at 0 and may
// keep it over several fills.
int gd_remp_fen(int ope, int flag_auto, int mode_remp, int page, int typ_fen, int no_zone, int ind_ref, int ind_cre,
                int ind_bdd, int* nb_fen_modif)
{
    const int b = gd_ind_bdd_vierge();
    bool technique = false;
    // One window of any of these kinds is enough to send kind 2 through the technical filler.
    for (int k : {3, 1, 4, 5, 14, 15, 16, 17, 18, 13})
        technique = technique || gd_fen_presente(k) >= 0;
    // The fillers are run with their database current. An index that is not in the list leaves the
    // current one unchanged.
    auto courant = [](int ind) {
        GD_SBDDGDAO m;
        if (gd_trouve_membre_liste_bdd(ind, &m) >= 0)
            passerelle_bdd(m.no_bdd);
    };
    if ((typ_fen == 2 && technique) || typ_fen == 1) {
        int n = 0;
        auto filler = [&](int o, int ind, int* nb) {
            return typ_fen == 2
                       ? gd_remp_fen_piece(o, flag_auto, mode_remp, page, typ_fen, no_zone, ind_ref, ind_cre, ind, nb)
                       : gd_remp_fen_outil(o, flag_auto, page, typ_fen, no_zone, ind_ref, ind_cre, ind, nb);
        };
        int actuelle = -1;
        // A window that already holds a real database is first run with operation 1 against the
        // blank one, while its old database is current, so that the old content is dealt with
        // before the new one arrives.
        if (ope == 0 && gd_trouve_bdd2(typ_fen, page, no_zone, ind_ref, ind_cre, &actuelle) == 0 && actuelle >= 0 &&
            actuelle != b) {
            courant(actuelle);
            filler(1, b, &n);
            if (n > *nb_fen_modif)
                *nb_fen_modif = n;
            if (typ_fen == 2)
                gd_remp_voc_piece(1, flag_auto, mode_remp);
        }
        // Reset so that the test on n below concerns the new database alone. The total keeps the
        // larger count, not the sum: 1 and then 3 give 3.
        n = 0;
        // When the new database is the blank one, as in gd_raz_fenetre, the first pass was the
        // whole work.
        if (ind_bdd != b) {
            courant(ind_bdd);
            filler(ope, ind_bdd, &n);
            if (n > *nb_fen_modif)
                *nb_fen_modif = n;
            if (typ_fen == 2)
                gd_remp_voc_piece(ope, flag_auto, mode_remp);
        }
        // The technical filler of this system changes no window: the piece window is filled
        // as any other, never counted as filled with nothing done.
        if (typ_fen == 2 && n == 0)
            gd_maj_liste_fen(page, typ_fen, no_zone, ind_ref, ind_cre, ope == 1 ? b : ind_bdd, 1, nb_fen_modif);
        // The fillers leave a window database current, while the callers go on with the elements
        // of the sheet.
        passerelle_bdd(GD_BDD_FEUILLE);
        gd_nettoye_liste_zab(b);
    } else
        gd_maj_liste_fen(page, typ_fen, no_zone, ind_ref, ind_cre, ind_bdd, 1, nb_fen_modif);
    // Done last: a database that this fill replaced may only now have a use count of 0.
    gd_maj_bdd_et_detruit_bdd(0);
    return 0;
}

// Fills one picked window from one chosen file. Returns nofo after a fill, and 0 if the window or
// the file was not given.
int gd_remplir_fenetre(int nofo, int)
{
    debut_commande(nofo, true);
    int fen = 0, elt = -1, nb = 0;
    int r = gd_saisie_fenetre(&fen, &elt);
    bool rempli = false;
    Fenetre f;
    if (r == 0) {
        gd_trace_cadre_fenetre(elt, 0);
        identite(elt, &f);
        const int typ_bdd = gd_conv_typ_fen(f.typ);
        const int flag_auto = f.typ == 2 ? 1 : 0;
        int typ_fic = 0;
        char adrs[LONG_SSTATE] = "", nom[LONG_SSTATE] = "";
        r = gd_saisie_fichier(typ_bdd, &typ_fic, adrs, nom);
        // The mark is taken off whatever the answer, before anything is loaded or redrawn.
        gd_trace_cadre_fenetre(elt, 1);
        if (r != 0)
            gd_redessine_une_fenetre(f.typ, f.zone, f.ref, f.cre);
        else {
            // Kind 2 is filled from page 1. The change must come before the page number is read
            // for gd_remp_fen.
            if (f.typ == 2)
                gd_change_page(1);
            int ind = -1;
            gd_charge_bdd(1, typ_bdd, typ_fic, adrs, nom, 1, &ind);
            gd_remp_fen(0, flag_auto, istate[IS_MODE_REMPLISSAGE], istate[IS_PAGE_DOCUMENT], f.typ, f.zone, f.ref, f.cre, ind, &nb);
            rempli = true;
        }
    }
    if (rempli)
        apres_remplissage(nb, f);
    agt_allumefctm(nofo, 15);
    return rempli ? nofo : 0;
}

// Fills a first window, then goes on to each empty window of the page until none is left or a
// prompt is cancelled. The first one is kind 2 if present, else the first of kind 7, else one
// picked by the user. Returns 0 in every case.
int gd_remplir_document(int nofo, int)
{
    debut_commande(nofo, true);
    char adrs[LONG_SSTATE], nom[LONG_SSTATE];
    snprintf(adrs, sizeof adrs, "%s", sstate[2]);
    snprintf(nom, sizeof nom, "%s", sstate[10]);
    Fenetre f;
    f.typ = 2;
    int flag_auto = 1, typ_fic = 0, nb = 0;
    // choisir asks for a window and demander for a file; the cases below switch them off as the
    // answers become known.
    bool choisir = true, demander = true;
    int r = 0;
    if (gd_fen_presente(2) >= 0)
        choisir = false;
    else if (gd_fen_presente(7) >= 0) {
        f.typ = 7;
        gd_trouve_premiere_fen(7, &f.zone, &f.ref, &f.cre);
        flag_auto = 0;
        choisir = false;
    }
    // SAUV_BDD counts as no name, just like an empty string.
    auto sans_nom = [](const char* n) { return n[0] == 0 || strcmp(n, "SAUV_BDD") == 0; };
    // With this option on, the piece already open serves as the source and no file is asked for.
    // If it has no name but has contents, function 1033 is run first to obtain one.
    if (!choisir && bstate[BS_REMPLIR_PIECE_COURANTE] == 1) {
        if (!sans_nom(nom))
            demander = false;
        else if (gd_select_fenetre_zorvanc() == 0 && existe_elts_autres_que_vue()) {
            dispe(28, 9, 0);
            const int garde = bstate[BS_MODE_FEUILLE];
            // Switched off only while the function runs, then put back to its former value.
            bstate[BS_MODE_FEUILLE] = 0;
            exec_fonction(1033, 0);
            bstate[BS_MODE_FEUILLE] = garde;
            // Read again because the function works on the shared strings, not on these copies.
            // Still no name means a cancel.
            snprintf(adrs, sizeof adrs, "%s", sstate[2]);
            snprintf(nom, sizeof nom, "%s", sstate[10]);
            if (sans_nom(nom))
                r = ANNULE;
            else
                demander = false;
            gd_select_fenetre_zorvanc();
            reaffiche_panels_complets_occupations();
        }
    }
    if (r == 0 && choisir) {
        int fen = 0, elt = -1;
        r = gd_saisie_fenetre(&fen, &elt);
        if (r == 0) {
            identite(elt, &f);
            flag_auto = f.typ == 2 ? 1 : 0;
            demander = true;
        }
    }
    if (r == 0 && demander) {
        // A window found by kind has no element number yet, and the mark needs one.
        gd_cherche_fenetre(f.zone, f.typ, f.ref, &f.elt);
        gd_trace_cadre_fenetre(f.elt, 0);
        r = gd_saisie_fichier(gd_conv_typ_fen(f.typ), &typ_fic, adrs, nom);
        if (r != 0) {
            gd_trace_cadre_fenetre(f.elt, 1);
            gd_redessine_une_fenetre(f.typ, f.zone, f.ref, f.cre);
        }
    } else if (r == 0)
        gd_cherche_fenetre(f.zone, f.typ, f.ref, &f.elt);
    if (r == 0) {
        const int b = gd_ind_bdd_vierge();
        // 0 only when the open piece is used without a prompt; the later passes always come from a
        // chosen file.
        int flag_fichier = demander ? 1 : 0;
        for (;;) {
            gd_trace_cadre_fenetre(f.elt, 1);
            if (f.typ == 2)
                gd_change_page(1);
            int ind = -1;
            gd_charge_bdd(flag_fichier, gd_conv_typ_fen(f.typ), typ_fic, adrs, nom, 1, &ind);
            gd_remp_fen(0, flag_auto, istate[IS_MODE_REMPLISSAGE], istate[IS_PAGE_DOCUMENT], f.typ, f.zone, f.ref, f.cre, ind, &nb);
            Fenetre s;
            // The fill just done is already in the list, so the search moves on to the next window
            // that still has the blank database.
            if (gd_premiere_fenetre_vide(istate[IS_PAGE_DOCUMENT], b, &s.typ, &s.zone, &s.ref, &s.cre) != 0)
                break;
            gd_cherche_fenetre(s.zone, s.typ, s.ref, &s.elt);
            f = s;
            gd_trace_cadre_fenetre(f.elt, 0);
            flag_auto = 0;
            flag_fichier = 1;
            // A cancel here ends the loop but keeps the windows already filled; the fields are
            // still filled below.
            if (gd_saisie_fichier(gd_conv_typ_fen(f.typ), &typ_fic, adrs, nom) != 0)
                break;
        }
        // Also takes the mark off the window whose prompt was cancelled.
        gd_trace_cadre_fenetre(f.elt, 1);
        gd_remplir_vocab_systeme();
        gd_remplir_vocab_gdao();
        gd_remplir_vocab_constants();
        gd_remplir_vocab_utilisateur();
        gd_set_flag_sauvegarde();
        gd_prepa_fenetre(istate[IS_PAGE_DOCUMENT]);
        gd_force_mode_apercu_voc();
        gd_affecte_tous_vocabulaires();
        redessine(nb, f);
    }
    agt_allumefctm(nofo, 15);
    return 0;
}

// Spreads several files over the zones of successive pages, one file per zone. The picked window
// gives kind, reference and creation index, but its zone is not used: filling starts at zone 0 of
// page 1. Kind 2 is refused.
int gd_remplir_catalogue(int nofo, int)
{
    debut_commande(nofo, false);
    int fen = 0, elt = -1, nb = 0;
    int r = gd_saisie_fenetre(&fen, &elt);
    Fenetre f;
    if (r == 0) {
        identite(elt, &f);
        if (f.typ == 2)
            r = ANNULE;
    }
    STRUCT_FICHIER sfic;
    // Initialised before any cancel can occur, so the release at the end is valid on every path.
    init_sfichier(&sfic);
    int typ_fic = 0;
    char adrs[LONG_SSTATE] = "";
    if (r == 0)
        r = gd_saisie_fichier_multiples(gd_conv_typ_fen(f.typ), &typ_fic, adrs, &sfic);
    if (r == 0 && sfic.nb_fics > 0) {
        int dern = 0;
        gd_recup_dern_zone(&dern);
        gd_change_page(1);
        const int b = gd_ind_bdd_vierge();
        int z = 0, derniere = 0;
        for (int i = 0; i < sfic.nb_fics; i++) {
            // Zones run from 0 to dern on each page. With dern = 3 and 10 files, page 1 takes
            // four, page 2 four and page 3 two, so derniere ends at 1.
            if (z > dern) {
                istate[IS_PAGE_DOCUMENT]++;
                reaffiche_un_item_panels(3, 40);
                // The page number is raised first and the new page is created on the blank
                // database, so that its windows exist before one is filled.
                gd_cree_page_supp(b);
                z = 0;
            }
            int ind = -1;
            gd_charge_bdd(1, gd_conv_typ_fen(f.typ), typ_fic, adrs, sfic.fics[i].str, 1, &ind);
            gd_remp_fen(0, 0, istate[IS_MODE_REMPLISSAGE], istate[IS_PAGE_DOCUMENT], f.typ, z, f.ref, f.cre, ind, &nb);
            derniere = z++;
        }
        gd_set_flag_sauvegarde();
        gd_prepa_fenetre(istate[IS_PAGE_DOCUMENT]);
        if (nb < 2) {
            gd_affecte_tous_vocabulaires();
            gd_redessine_fenetre_base();
            gd_redessine_une_fenetre(f.typ, derniere, f.ref, f.cre);
        } else {
            // When several windows changed, the display goes back to page 1; otherwise it stays on
            // the last page filled.
            gd_change_page(1);
            gd_affecte_tous_vocabulaires();
            gd_redessine_toutes_fenetres();
        }
    }
    desalloc_sfichier(&sfic);
    agt_allumefctm(nofo, 15);
    return 0;
}

// Fills one picked field. The fill comes before the display, and a cancelled pick changes nothing
// and returns 0.
int gd_remplir_vocab(int nofo, int)
{
    debut_commande(nofo, true);
    int ind = -1, type = 0;
    const int r = gd_saisie_vocab(&ind, &type);
    if (r == 0) {
        gd_remplir_vocab_simple(type, ind);
        gd_affiche_tous_vocabulaires();
        gd_set_flag_sauvegarde();
    }
    agt_allumefctm(nofo, 15);
    return r == 0 ? nofo : 0;
}

int gd_raz_vocab(int nofo, int)
{
    debut_commande(nofo, true);
    int ind = -1, type = 0;
    if (gd_saisie_vocab(&ind, &type) == 0) {
        gd_raz_vocab_simple(type, ind);
        gd_affiche_tous_vocabulaires();
    }
    agt_allumefctm(nofo, 15);
    return 0;
}

int gd_remplir_vocab_page(int nofo, int)
{
    debut_commande(nofo, true);
    gd_remplir_vocab_utilisateur();
    gd_affiche_tous_vocabulaires();
    agt_allumefctm(nofo, 15);
    return 0;
}

// Clears a window by filling it with the blank database. Returns nofo if that was done, otherwise
// 0.
int gd_raz_fenetre(int nofo, int)
{
    debut_commande(nofo, false);
    int fen = 0, elt = -1, nb = 0, res = 0;
    if (gd_saisie_fenetre(&fen, &elt) == 0) {
        Fenetre f;
        identite(elt, &f);
        const int b = gd_ind_bdd_vierge();
        // A window with no ind_fen, or a sheet with no blank database, has nothing to clear.
        if (f.ind_fen != -1 && b >= 0) {
            if (f.typ == 2)
                gd_change_page(1);
            if (gd_remp_fen(0, 1, istate[IS_MODE_REMPLISSAGE], istate[IS_PAGE_DOCUMENT], f.typ, f.zone, f.ref, f.cre, b, &nb) == 0) {
                apres_remplissage(nb, f);
                res = nofo;
            }
            gd_maj_bdd_et_detruit_bdd(0);
        }
    }
    agt_allumefctm(nofo, 15);
    return res;
}

// Empties the whole sheet without asking; the question is put by gd_raz_fiche_gdao. The order is
// strict, as each step reads what a later one frees.
int gd_raz_contenu_fiche_gdao(void)
{
    gd_detruit_fen(0);
    gd_free_liste_fen();
    // The release below takes only members with a use count of 0, so the counts are cleared first.
    gd_raz_nb_util();
    // Must come before the list is freed, since the list is what gives the slots to close. The 1
    // lets the blank database go as well.
    gd_maj_bdd_et_detruit_bdd(1);
    gd_free_liste_bdd();
    gd_free_liste_voc();
    sstate[87][0] = 0;
    gd_unset_flag_sauvegarde();
    istate[IS_PAGE_DOCUMENT] = 1;
    reaffiche_un_item_panels(3, 40);
    gd_force_mode_tous_voc();
    gd_affecte_tous_vocabulaires();
    gd_redessine_tout();
    return 0;
}

int gd_raz_fiche_gdao(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    int fen = 0, rep = 0;
    // Only answer 2 empties the sheet; a failed question or another answer leaves it as it is.
    if (question_mess(1, 0, &fen, &rep) == 0 && rep == 2)
        gd_raz_contenu_fiche_gdao();
    agt_allumefctm(nofo, 15);
    return 0;
}

int gd_centre_ou_cadre_fen(int nofo, int)
{
    agt_allumefctm(nofo, 2);
    int fen = 0, elt = -1;
    if (gd_saisie_fenetre(&fen, &elt) == 0) {
        Fenetre f;
        identite(elt, &f);
        // Only these two kinds have the attribute. It is switched over: 1 becomes 0, and any other
        // value becomes 1.
        if (f.typ == 10 || f.typ == 13) {
            int ima = 0;
            gd_get_att_ima_cadre(f.typ, istate[IS_PAGE_DOCUMENT], f.zone, f.ref, f.cre, &ima);
            gd_put_att_ima_cadre(f.typ, istate[IS_PAGE_DOCUMENT], f.zone, f.ref, f.cre, ima != 1 ? 1 : 0);
            gd_redessine_une_fenetre(f.typ, f.zone, f.ref, f.cre);
            gd_set_flag_sauvegarde();
        }
    }
    agt_allumefctm(nofo, 15);
    return 0;
}

int gd_conf_remplissage(int nofo, int)
{
    affiche_panel_nofo(nofo);
    return 0;
}

namespace {

// The menu of a panel: the chosen command's code, or the input's result.
int menu(int panel, int item, const int* codes, int nb)
{
    if (indice_panel_ref(panel) >= 0)
        affiche_panel_ref(panel);
    int r = 0;
    for (;;) {
        AGT_ENTREE e;
        init_entrees(&e);
        // Set again on each turn, just before the input that uses it.
        bufi[0] = INVITE_PANNEAU;
        r = agt_entree(4, &e);
        if (r != 0)
            break;
        // Validating another panel does not end the wait.
        if (recup_panel_validation() == panel)
            break;
    }
    if (r != 0) {
        supprime_panel_ref(panel);
        return r;
    }
    // The choice counts from 1: in the fill menu 2 gives 25122 and 4 gives 25142. A value outside
    // the table gives 0, so no command is started.
    const int c = istate[item];
    return c >= 1 && c <= nb ? codes[c - 1] : 0;
}

}  // namespace

int gd_remplir(int, int)
{
    static const int codes[] = {25121, 25122, 25140, 25142, 25143};
    return menu(PANEL_REMPLIR, 329, codes, 5);
}

int gd_raz(int, int)
{
    static const int codes[] = {25120, 25129, 25130};
    return menu(PANEL_RAZ, 330, codes, 3);
}

// Stores a panel value in the shared state, type 1 in bstate and type 2 in istate, and answers 1
// for an item handled here. Items 329 and 330 in istate are the choices that the two menus read
// after validation.
int gd_maj_state_remplir(int type, int ind, int ival, double, char*, int, int*)
{
    if (type == 1 && (ind == 47 || ind == 329)) {
        bstate[ind] = ival;
        return 1;
    }
    if (type == 2) {
        if (ind == 43 || ind == 215 || ind == 329 || ind == 330) {
            istate[ind] = ival;
            return 1;
        }
        if (ind == 347)
            istate[ind] = ival;
    }
    return 0;
}
