// Undo: the record a command prepares before it changes elements, the undo command, the undo
// file pair of a full undo, and the compaction of every open database.
#include "ba_dmo.h"

#include <cstring>

#include "ba_dem.h"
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

int32_t nofo_dapp, nofo_dmoins, f_dmoins, noel_dmoins, b_dmoins;

namespace {

const char PAIRE[] = "SAUV_ELT", PAIRE_SOLIDES[] = "SACI_ELT";
// The piece kept aside while an undo pair is read, to be put back if that read fails.
const char GARDE[] = "SAUV_GRD", GARDE_SOLIDES[] = "SACI_GRD";

void vide_record()
{
    f_dmoins = nofo_dapp = nofo_dmoins = noel_dmoins = 0;
}

// The windows showing a database whose plane count changed get a plane that exists.
void replace_plans(int indice)
{
    for (int k = istate[5]; k >= 1; --k) {
        const int f = ordfen[k];
        if (f < 0 || f >= NB_FENETRES_STATE || bd[f] != indice)
            continue;
        if (np[f] > lit_max_pla())
            np[f] = istate[4] == 1 ? test_revolution() : istate[4] == 4 ? test_axonometrique() : 0;
        if (np[f] == 0)
            np[f] = 1;
        const int ancien = tp[f];
        tp[f] = l_type(lire_pos_pla(np[f]));
        lire_coe_pla(np[f], &cf0[f], &cf1[f]);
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

int prep_dmoins(int nofo, int nofo_annule, int argument, int elt)
{
    affichenelt(0);
    f_dmoins = argument;
    nofo_dapp = nofo;
    nofo_dmoins = nofo_annule;
    noel_dmoins = elt;
    maj_occupations_listes(1);
    if (!bstate[498]) {
        bstate[498] = 1;
        affecte_nom_fenetre(ordfen[1]);
    }
    return 0;
}

int annule_dmoins(void)
{
    int suite = istate[11];
    const bool garde = bstate[11] && valid_elt(suite);
    if (garde) {
        i_compt(suite);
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
    istate[11] = garde ? suite : MAXELT_gen;
    istate[16] = 0;
    istate[17] = dernier_tra() + 1;
    maj_occupations_listes(1);
    return 0;
}

int traite_dmoins(int nofo, int)
{
    const int commande = nofo_dapp;
    allumefctm(nofo, istate[23]);
    b_dmoins = 1;
    if (nofo_dmoins == 1015)
        istate[15] = noel_dmoins;
    const int code = nofo_dmoins, argument = f_dmoins;
    f_dmoins = nofo_dmoins = nofo_dapp = b_dmoins = 0;
    const int r = agu_exec_fonction(code, argument);
    noel_dmoins = 0;
    compact(1);
    affichenelt(0);
    allumefctm(nofo, 15);
    if (r == 0)
        return commande;
    if (r > 0)
        dispe(r, 0, 1);
    else
        xerreur(r);
    return 0;
}

int undo_param(int, int argument) { return agu_exec_fonction(199, argument); }

int relit_bdd_dmoins(int, int)
{
    char nom_courant[LONG_SSTATE];
    strcpy(nom_courant, sstate[10]);
    char lu[TAILLE_NOM_FIC] = "";
    // The pair must be readable before the piece is cleared for it.
    if (test_fic_zor(sstate[1], PAIRE, 2) != 0)
        return 0;
    const bool autres = existe_elts_autres_que_vue();
    bool garde = false;
    if (autres) {
        garde = ecrit_bdd_elt_general(2, sstate[1], GARDE, GARDE_SOLIDES, "") == 1;
        if (!garde)
            return 0;
        suppression_bdd();
        strcpy(sstate[10], nom_courant);
    }
    const int lu_ok = lire_bdd_elt_general(8, sstate[1], PAIRE, PAIRE_SOLIDES, lu);
    if (!lu_ok && garde) {
        // The piece as it was comes back; the pair stays for another try.
        suppression_bdd();
        lire_bdd_elt_general(8, sstate[1], GARDE, GARDE_SOLIDES, lu);
        strcpy(sstate[10], nom_courant);
    }
    if (garde) {
        suppfic_zor(sstate[1], GARDE);
        suppfic_zor(sstate[1], GARDE_SOLIDES);
    }
    redessine_toutes_fenetres();
    if (lu_ok)
        unlink_bdd_dmoins();
    return 0;
}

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
    const int courant = indice_passerelle_bdd();
    dispm(429, 0);
    sysmire(3, 0, 0, 7);
    for (int i = 0; i < NB_BDD; ++i) {
        if (passerelle_bdd(i) == 0 && i != 0)
            continue;
        const int plans = lit_max_pla();
        demarre_alarme(1);
        int occupation = 0;
        if (utilite_compact_elt()) {
            compact_acis();
            memorise_bdd_dra();
            compact_elt();
            reaffecte_bdd_dra();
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
            if (occupation != 3 && redessine && !plans_changes)
                redessine_toutes_fenetres();
        }
    }
    passerelle_bdd(courant);
    return 0;
}
