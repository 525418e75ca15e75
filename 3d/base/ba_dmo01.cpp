// Undo: the record a command prepares before it changes elements, the undo command, the undo
// file pair of a full undo, and the compaction of every open database.
#include "ba_dmo.h"

#include <cstring>

#include "ba_dem.h"
#include "ba_dra.h"
#include "ba_fic.h"
#include "ba_pce.h"
#include "ba_sta.h"
#include "ba_svc.h"
#include "ba_tour.h"
#include "ba_vue.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bd_max.h"
#include "bd_pla.h"
#include "bd_pro.h"
#include "bd_tra.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "zvacis.h"

// The undo record: the command done, the function that undoes it, that function's argument and the
// element concerned. prep_dmoins fills it and vide_record empties it.
int32_t nofo_dapp, nofo_dmoins, f_dmoins, noel_dmoins, b_dmoins;

namespace {

const char PAIRE[] = "SAUV_ELT", PAIRE_SOLIDES[] = "SACI_ELT";
// The piece kept aside while another is read in its place. The names hold the undo pair's, so
// that no companion file is written for it and reading it back keeps the current file's name.
const char GARDE[] = "SAUV_ELT.GRD", GARDE_SOLIDES[] = "SACI_ELT.GRD";

// b_dmoins is not part of what is cleared; init_undo resets it separately.
void vide_record()
{
    f_dmoins = nofo_dapp = nofo_dmoins = noel_dmoins = 0;
}

// The windows showing a database whose plane count changed get a plane that exists.
void replace_plans(int indice)
{
    // Windows are taken through the order table, and those showing another database are passed
    // over.
    for (int k = istate[IS_NB_FENETRES]; k >= 1; --k) {
        const int f = ordfen[k];
        if (f < 0 || f >= NB_FENETRES_STATE || bd[f] != indice)
            continue;
        // The plane number is past the last one left, so one is chosen by the working mode; a 0
        // then falls back to plane 1.
        if (np[f] > lit_max_pla())
            np[f] = istate[IS_GENRE_TRAVAIL] == 1 ? test_revolution() : istate[IS_GENRE_TRAVAIL] == 4 ? test_axonometrique() : 0;
        if (np[f] == 0)
            np[f] = 1;
        const int ancien = tp[f];
        tp[f] = l_type(lire_pos_pla(np[f]));
        lire_coe_pla(np[f], &cf0[f], &cf1[f]);
        // The matrix is redone only when the type of the window's plane has changed.
        if (tp[f] != ancien)
            maj_matrice_fen(f);
    }
}

}  // namespace

int init_undo(void)
{
    vide_record();
    b_dmoins = 0;
    return 0;
}

// Called before a command changes elements; the last call wins, since there is a single record.
int prep_dmoins(int nofo, int nofo_annule, int argument, int elt)
{
    affichenelt(0);
    f_dmoins = argument;
    nofo_dapp = nofo;
    nofo_dmoins = nofo_annule;
    noel_dmoins = elt;
    maj_occupations_listes(1);
    // The window name is set again only on the first change, when the piece goes from unmodified
    // to modified.
    if (!bstate[BS_PIECE_MODIFIEE]) {
        bstate[BS_PIECE_MODIFIEE] = 1;
        affecte_nom_fenetre(ordfen[1]);
    }
    return 0;
}

int annule_dmoins(void)
{
    int suite = istate[IS_ELEMENT_SUITE];
    const bool garde = bstate[BS_SUITE] && valid_elt(suite);
    if (garde) {
        i_compt(suite);
        // Compaction can move elements to other numbers, so the element is held by its noenr_elt
        // value across compact and turned back by posno_elt afterwards.
        suite = noenr_elt(suite);
    } else {
        suite = MAXELT_gen;
    }
    compact(0);
    affichenelt(0);
    vide_record();
    if (garde && suite < MAXELT_gen) {
        suite = posno_elt(suite);
        d_compt(suite);
    }
    istate[IS_ELEMENT_SUITE] = garde ? suite : MAXELT_gen;
    istate[IS_DMOINS_ANNEXE] = 0;
    istate[IS_TRAJET_SUIVANT] = dernier_tra() + 1;
    maj_occupations_listes(1);
    return 0;
}

int traite_dmoins(int nofo, int)
{
    const int commande = nofo_dapp;
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    b_dmoins = 1;
    if (nofo_dmoins == 1015)
        istate[IS_NOEL_DMOINS] = noel_dmoins;
    // Copied out before the record is cleared, because the function run next may itself prepare a
    // new record.
    const int code = nofo_dmoins, argument = f_dmoins;
    f_dmoins = nofo_dmoins = nofo_dapp = b_dmoins = 0;
    const int r = agu_exec_fonction(code, argument);
    noel_dmoins = 0;
    compact(1);
    affichenelt(0);
    allumefctm(nofo, 15);
    // Success returns the number of the command undone. Otherwise a positive code goes to dispe, a
    // negative one to xerreur, and the result is 0.
    if (r == 0)
        return commande;
    if (r > 0)
        dispe(r, 0, 1);
    else
        xerreur(r);
    return 0;
}

int undo_param(int, int argument) { return agu_exec_fonction(199, argument); }

// Saves the piece to the set-aside files with its names, modified flag, undo record and list of
// files read. Returns 0 if the write fails; the piece in memory is not cleared here.
int garde_piece(PIECE_GARDEE* g)
{
    // A piece with nothing but views is not written; `ecrite` tells the two calls below whether
    // the files exist.
    g->ecrite = existe_elts_autres_que_vue();
    if (g->ecrite && ecrit_bdd_elt_general(2, sstate[1], GARDE, GARDE_SOLIDES, "") != 1)
        return 0;
    memcpy(g->nom, sstate[10], LONG_SSTATE);
    memcpy(g->repertoire, sstate[2], LONG_SSTATE);
    g->change = bstate[BS_PIECE_MODIFIEE];
    g->dapp = nofo_dapp;
    g->dmoins = nofo_dmoins;
    g->argument = f_dmoins;
    g->elt = noel_dmoins;
    g->nb_lus = istate[IS_NB_PIECES_LUES];
    for (int k = 0; k < NB_FICHIERS_LUS; ++k)
        memcpy(g->lus[k], cstate[k], LONG_SSTATE);
    return 1;
}

// Undoes a replacement: clears what is loaded, reads the set-aside piece back and restores the
// rest of what garde_piece noted.
int remet_piece(const PIECE_GARDEE* g)
{
    suppression_bdd();
    char lu[TAILLE_NOM_FIC] = "";
    // When nothing was written the cleared piece is already the right one, so this counts as
    // success.
    const int r = g->ecrite ? lire_bdd_elt_general(8, sstate[1], GARDE, GARDE_SOLIDES, lu) : 1;
    // Restored after the read, so that the saved values are the ones that remain.
    memcpy(sstate[10], g->nom, LONG_SSTATE);
    memcpy(sstate[2], g->repertoire, LONG_SSTATE);
    bstate[BS_PIECE_MODIFIEE] = g->change;
    nofo_dapp = g->dapp;
    nofo_dmoins = g->dmoins;
    f_dmoins = g->argument;
    noel_dmoins = g->elt;
    istate[IS_NB_PIECES_LUES] = g->nb_lus;
    for (int k = 0; k < NB_FICHIERS_LUS; ++k)
        memcpy(cstate[k], g->lus[k], LONG_SSTATE);
    affecte_nom_fenetre(0);
    return r;
}

// Deletes the set-aside files; call it after remet_piece, which still needs them.
int oublie_piece_gardee(const PIECE_GARDEE* g)
{
    if (g->ecrite) {
        suppfic_zor(sstate[1], GARDE);
        suppfic_zor(sstate[1], GARDE_SOLIDES);
    }
    return 0;
}

int relit_bdd_dmoins(int, int)
{
    // The pair must be readable before the piece is cleared for it.
    if (test_fic_zor(sstate[1], PAIRE, 2) != 0)
        return 0;
    PIECE_GARDEE garde;
    // If the piece cannot be set aside the command stops here, with nothing cleared.
    if (!garde_piece(&garde))
        return 0;
    char lu[TAILLE_NOM_FIC] = "";
    if (garde.ecrite)
        suppression_bdd();
    const int lu_ok = lire_bdd_elt_general(8, sstate[1], PAIRE, PAIRE_SOLIDES, lu);
    if (lu_ok) {
        // The pair holds the elements, but the piece keeps the name it had before the read.
        memcpy(sstate[10], garde.nom, LONG_SSTATE);
        affecte_nom_fenetre(0);
    } else if (garde.ecrite) {
        // The piece as it was comes back; the pair stays for another try.
        remet_piece(&garde);
    }
    oublie_piece_gardee(&garde);
    redessine_toutes_fenetres();
    // The pair is deleted only once it has been read; after a failure it remains.
    if (lu_ok)
        unlink_bdd_dmoins();
    return 0;
}

// Returns 1 only when the pair was written, and 0 when there was nothing to save or the write
// failed.
int sauv_bdd_dmoins(int, int)
{
    if (!existe_elts_autres_que_vue())
        return 0;
    sauv_config_bdd_elt();
    if (ecrit_bdd_elt_general(0, sstate[1], PAIRE, PAIRE_SOLIDES, "") != 1)
        return 0;
    dec_compteur_sauve_bdd();
    return 1;
}

// Each buffer needs at least nine characters, eight for the name and one for the final zero.
int nom_bdd_dmoins(char* nom, char* nom_solides)
{
    strcpy(nom, PAIRE);
    strcpy(nom_solides, PAIRE_SOLIDES);
    return 0;
}

int unlink_bdd_dmoins(void)
{
    suppfic_zor(sstate[1], PAIRE);
    suppfic_zor(sstate[1], PAIRE_SOLIDES);
    return 0;
}

int undo(void) { return b_dmoins ? noel_dmoins : 0; }
int fenetre_dmoins(void) { return f_dmoins; }

int compact(int redessine)
{
    // The loop switches from one database to the next, so the current one is noted here and
    // selected again at the end.
    const int courant = indice_passerelle_bdd();
    dispm(429, 0);
    sysmire(3, 0, 0, 7);
    for (int i = 0; i < NB_BDD; ++i) {
        // Database 0 is handled whatever the switch returns; the others are skipped when it
        // returns 0.
        if (passerelle_bdd(i) == 0 && i != 0)
            continue;
        // Compared after the compaction: a different count means window plane numbers may no
        // longer exist.
        const int plans = lit_max_pla();
        demarre_alarme(1);
        // The code for maj_occupations_listes: 2 when only the elements were compacted, 3 when
        // only the second table was, 1 for both. It stays 0 for databases other than the current
        // one.
        int occupation = 0;
        if (utilite_compact_elt()) {
            compact_acis();
            compact_elt_dra();
            if (i == courant)
                occupation = 2;
        }
        if (utilite_compact_pro()) {
            compact_pro();
            if (i == courant)
                occupation = occupation ? 1 : 3;
        }
        if (utilite_compact_tra())
            compact_tra();
        if (i == 0)
            creation_liste_ouvertures();
        arrete_alarme();
        sysmire(0, 0, 0, 7);
        const bool plans_changes = lit_max_pla() != plans;
        if (plans_changes)
            replace_plans(i);
        if (i == courant && occupation) {
            maj_occupations_listes(occupation);
            // Redraws only if asked and if elements were compacted, not when the plane count
            // changed.
            if (occupation != 3 && redessine && !plans_changes)
                redessine_toutes_fenetres();
        }
    }
    passerelle_bdd(courant);
    return 0;
}
